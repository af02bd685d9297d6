/*
 * Paints a drop shadow for an owner window into a separate layered popup that lies behind the
 * owner, shifted by the depth. Create makes that popup with no size, and Repos later places it
 * from the owner's rectangle. The size change arrives in OnSize, which calls UpdateImage to render
 * the shadow into a 32-bit bitmap and hand it to the system. For square corners UpdateImage first
 * tries UpdateBand, which sends two narrow strips. m_sizeImage links the two paths: it holds the
 * size of the last accepted picture, and (0, 0) while there is none.
 */
#include "ui/toolbars/RuzaShadowWnd.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CRuzaShadowWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CRuzaShadowWnd, CMiniFrameWnd)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CRuzaShadowWnd::CRuzaShadowWnd(CWnd* owner, int depth, int rendererDepth, CSize corner)
    : m_pOwner(owner),
      m_nDepth(std::abs(depth)),
      m_nRendererDepth(rendererDepth != 0 ? std::abs(rendererDepth) : std::abs(depth)),
      m_sizeCorner(corner),
      m_bIsRTL(FALSE),
      m_nAlpha(0),
      m_sizeImage(0, 0) {}

// Fails without a change when layered windows are not available, the screen has 8 bits per pixel
// or fewer, or there is no owner. An owner that has no handle yet counts as left to right and
// gives the popup no parent.
BOOL CRuzaShadowWnd::Create() {
    CRuzaSystemData& data = GetGlobalData();
    if (!data.HasLayeredWindows() || data.bitsPerPixel <= 8 || m_pOwner == NULL) return FALSE;
    static CString cls;
    if (cls.IsEmpty())
        cls = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    // Read once and stored: Repos shifts the popup by this flag and both drawing paths choose the
    // visible side by it, so the three have to agree.
    m_bIsRTL = m_pOwner->GetSafeHwnd() != NULL && (m_pOwner->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CWnd* parent = m_pOwner->GetSafeHwnd() != NULL ? m_pOwner->GetParent() : NULL;
    if (!CMiniFrameWnd::CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, cls, _T(""), WS_POPUP, CRect(0, 0, 0, 0),
                                 parent))
        return FALSE;
    m_nAlpha = 255;
    // The reset size tells UpdateBand that the new window has no picture, so its first drawing may
    // already use the strips.
    m_sizeImage = CSize(0, 0);
    m_Shadow.CreateShadow(m_nRendererDepth, CRuzaVisualManager::GetInstance()->GetPopupShadowColor(), 0, 35, FALSE,
                          1.0, 0.25);
    return TRUE;
}

// With square corners the shadow is two strips beside the owner: the side
// strip and the bottom one. A window that holds a picture of its size, or
// none yet (transparent), takes just those; the rest stays as it is.
BOOL CRuzaShadowWnd::UpdateBand(const CRect& window) {
    const CSize size = window.Size();
    // FALSE sends UpdateImage on to the full picture. A 200x100 picture in a window that is now
    // 200x120 ends here, because its old bottom strip would stay visible inside the larger window.
    if (m_sizeCorner != CSize(0, 0) || (m_sizeImage != size && m_sizeImage != CSize(0, 0))) return FALSE;
    // The cap keeps the strips inside a window smaller than the depth. With depth 4 and a 200x100
    // window the side strip is x 196..200 over the full height and the bottom one x 0..196, y
    // 96..100, so the corner is drawn once.
    const int d = std::min(m_nDepth, (int)std::min(size.cx, size.cy));
    const CRect area(CPoint(0, 0), size);
    CRect strips[2] = {area, area};
    if (m_bIsRTL) {
        strips[0].right = d;
        strips[1].left = d;
    } else {
        strips[0].left = size.cx - d;
        strips[1].right = size.cx - d;
    }
    strips[1].top = size.cy - d;
    CClientDC screen(NULL);
    for (const CRect& strip : strips) {
        if (strip.IsRectEmpty()) continue;
        void* bits = NULL;
        HBITMAP bitmap = CRuzaDrawManager::CreateBitmap32(strip.Size(), &bits);
        if (bitmap == NULL) return FALSE;
        CDC dc;
        BOOL done = dc.CreateCompatibleDC(&screen);
        if (done) {
            HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
            // The shadow is drawn for the whole area, and the moved origin brings the strip's part
            // to the corner of the small bitmap: for a strip starting at x 196, column 196 lands
            // in column 0.
            dc.SetViewportOrg(-strip.left, -strip.top);
            m_Shadow.Draw(&dc, area, 0, m_nAlpha);
            dc.SetViewportOrg(0, 0);
            // The strip rectangle passed as the dirty area is in window coordinates, so the source
            // point is negative: window column 196 with source -196 reads bitmap column 0.
            POINT source = {-strip.left, -strip.top};
            POINT place = window.TopLeft();
            SIZE extent = size;
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            UPDATELAYEREDWINDOWINFO info = {sizeof(info), NULL, &place, &extent, dc.GetSafeHdc(), &source, 0,
                                            &blend, ULW_ALPHA, &strip};
            done = ::UpdateLayeredWindowIndirect(GetSafeHwnd(), &info);
            ::SelectObject(dc.GetSafeHdc(), old);
        }
        ::DeleteObject(bitmap);
        if (!done) return FALSE;
    }
    // Recorded after both strips went through. A failure before this leaves the old size, and the
    // caller draws the full picture over whatever was sent.
    m_sizeImage = size;
    return TRUE;
}

void CRuzaShadowWnd::UpdateImage() {
    CRect rect;
    GetWindowRect(&rect);
    const CSize size = rect.Size();
    if (size.cx <= 0 || size.cy <= 0) return;
    if (UpdateBand(rect)) return;
    void* bits = NULL;
    HBITMAP bitmap = CRuzaDrawManager::CreateBitmap32(size, &bits);
    if (bitmap == NULL) return;
    CClientDC screen(NULL);
    CDC dc;
    if (dc.CreateCompatibleDC(&screen)) {
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        const CRect area(CPoint(0, 0), size);
        // Only the band beside the owner is drawn: under the owner the
        // shadow stays clear (hidden there, and a large popup's shadow
        // would otherwise blend its whole area). Rounded corners of the
        // owner stay clear too.
        CRect owner = area;
        // The popup sits one depth right of and below the owner, so in popup coordinates the owner
        // starts at (-depth, -depth). For 200x100 and depth 4 it covers up to (196, 96), which
        // leaves a band of 4 pixels at the right and the bottom; right to left mirrors the side.
        owner.OffsetRect(m_bIsRTL ? m_nDepth : -m_nDepth, -m_nDepth);
        CRgn clip, under;
        clip.CreateRectRgnIndirect(area);
        if (m_sizeCorner != CSize(0, 0))
            under.CreateRoundRectRgn(owner.left, owner.top, owner.right + 1, owner.bottom + 1, m_sizeCorner.cx,
                                     m_sizeCorner.cy);
        else
            under.CreateRectRgnIndirect(owner);
        clip.CombineRgn(&clip, &under, RGN_DIFF);
        const int saved = dc.SaveDC();
        dc.SelectClipRgn(&clip);
        m_Shadow.Draw(&dc, area, 0, m_nAlpha);
        if (saved != 0) dc.RestoreDC(saved);
        POINT source = {0, 0};
        POINT place = rect.TopLeft();
        SIZE extent = size;
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // The size is stored on success alone, since UpdateBand trusts it to describe what the
        // window holds.
        if (GetGlobalData().UpdateLayeredWindow(GetSafeHwnd(), NULL, &place, &extent, dc.GetSafeHdc(), &source, 0,
                                                &blend, ULW_ALPHA))
            m_sizeImage = size;
        ::SelectObject(dc.GetSafeHdc(), old);
    }
    ::DeleteObject(bitmap);
}

void CRuzaShadowWnd::OnSize(UINT nType, int cx, int cy) {
    CMiniFrameWnd::OnSize(nType, cx, cy);
    if (cx > 0 && cy > 0) UpdateImage();
}

// The alpha goes into the drawn shadow, not into the blend constant, which stays 255. A change
// therefore needs a new picture; with an empty window UpdateImage returns and the value waits for
// the next drawing.
void CRuzaShadowWnd::SetTransparency(BYTE alpha) {
    if (alpha == m_nAlpha) return;
    m_nAlpha = alpha;
    UpdateImage();
}

// Does nothing until both windows have handles. A move that keeps the size brings no size message,
// so the existing picture simply travels along.
void CRuzaShadowWnd::Repos() {
    if (GetSafeHwnd() == NULL || m_pOwner == NULL || m_pOwner->GetSafeHwnd() == NULL) return;
    CRect rect;
    m_pOwner->GetWindowRect(&rect);
    rect.OffsetRect(m_bIsRTL ? -m_nDepth : m_nDepth, m_nDepth);
    SendMessage(WM_SETREDRAW, FALSE);
    if (IsWindowVisible()) {
        SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        ShowWindow(SW_SHOWNOACTIVATE);
        SetWindowPos(&wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
        // The owner goes to the top after the shadow did, which leaves the shadow beneath it. The
        // -1 values are ignored because of the no-move and no-size flags.
        m_pOwner->SetWindowPos(&wndTop, -1, -1, -1, -1, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
