/*
 * Paints one docking marker in a popup window: its bitmap, then for some styles an outline and a
 * bevel. Alpha styles are also drawn into a 32-bit bitmap that is handed to a layered window.
 * OnPaint remembers what the surface shows, so an unchanged marker is not painted again, even when
 * it is shown after being hidden. Code that may change the surface therefore has to forget that
 * picture.
 */
#include "ui/docking/RuzaMarkerBmpWnd.h"

#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <atomic>

namespace {
// The outline of a highlighted marker.
constexpr COLORREF kRuzaMarkerBmpHighlight = RGB(65, 112, 202);
// The frame round a style-3 alpha marker.
constexpr COLORREF kRuzaMarkerBmpStyle3Frame = RGB(99, 104, 113);
}  // namespace

RUZA_MARKER_WND_MESSAGE_MAP(CRuzaMarkerBmpWnd)

int CRuzaMarkerBmpWnd::OnCreate(LPCREATESTRUCT create) {
    CountPlacing();
    ForgetPicture();
    return CWnd::OnCreate(create);
}

void CRuzaMarkerBmpWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    CountPlacing();
    // A surface of a new size may start blank.
    if ((pos->flags & SWP_NOSIZE) == 0) ForgetPicture();
    CWnd::OnWindowPosChanged(pos);
}

// The region belongs to this call: the window takes it over, or it is deleted here when creation
// fails. The bitmap is only noted by its handle.
BOOL CRuzaMarkerBmpWnd::Create(LPCRECT rect, HBITMAP bitmap, HRGN region, CWnd* parent, BOOL outline,
                               BOOL verticalBevel) {
    m_hbmp = bitmap;
    m_bOutline = outline;
    m_bVertBevel = verticalBevel;
    LPCTSTR cls = AfxRegisterWndClass(CS_SAVEBITS | CS_OWNDC);
    const BOOL created = CreateEx(0, cls, L"", WS_POPUP, *rect, parent, 0);
    if (created && region != NULL) {
        SetWindowRgn(region, FALSE);
    } else if (region != NULL) {
        ::DeleteObject(region);
    }
    COLORREF face = 0, border = 0;
    if (CRuzaVisualManager* look = CRuzaVisualManager::GetInstance()) look->GetSmartDockingMarkerColors(face, border);
    m_clrBorder = border;
    return created;
}

void CRuzaMarkerBmpWnd::SetHighlight(BOOL on) {
    m_bHighlighted = on;
    if (GetSafeHwnd() != NULL) {
        RedrawWindow(NULL, NULL, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        RenderLayered();
    }
}

BOOL CRuzaMarkerBmpWnd::SetBitmap(HBITMAP bitmap, BOOL erase) {
    if (bitmap != NULL) m_hbmp = bitmap;
    ForgetPicture();  // the bitmap's pixels may be new under the same handle
    if (GetSafeHwnd() != NULL) InvalidateRect(NULL, erase);
    RenderLayered();
    return TRUE;
}

// Draws into a 32-bit bitmap and makes it the window's picture, with alpha applied on top of the
// bitmap's own per-pixel alpha. An empty client area is skipped, as there is nothing to build a
// bitmap from.
void CRuzaMarkerBmpWnd::UpdateLayeredPicture(CWnd& wnd, BYTE alpha,
                                             const std::function<void(CDC& dc, const CRect& client)>& draw) {
    CRect client;
    wnd.GetClientRect(client);
    if (client.IsRectEmpty()) return;
    CClientDC windowDC(&wnd);
    CDC memDC;
    memDC.CreateCompatibleDC(&windowDC);
    HBITMAP dib = CRuzaDrawManager::CreateBitmap32(client.Size(), NULL);
    if (dib == NULL) return;
    // The old bitmap has to be selected back before the new one is deleted, since GDI does not
    // delete a selected bitmap.
    HGDIOBJ old = ::SelectObject(memDC.GetSafeHdc(), dib);
    draw(memDC, client);
    SIZE size = {client.Width(), client.Height()};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    GetGlobalData().UpdateLayeredWindow(wnd.GetSafeHwnd(), NULL, NULL, &size, memDC.GetSafeHdc(), &source, 0, &blend,
                                        ULW_ALPHA);
    ::SelectObject(memDC.GetSafeHdc(), old);
    ::DeleteObject(dib);
}

void CRuzaMarkerBmpWnd::RenderLayered() {
    if (GetSafeHwnd() == NULL || !CRuzaSmartDockingParams::IsAlphaStyle(m_nDrawStyle)) return;
    ForgetPicture();  // the layered picture goes over the painted one
    // A marker at rest is about three quarters opaque, 192 of 255; a highlighted one is fully
    // opaque.
    UpdateLayeredPicture(*this, (BYTE)(m_bHighlighted ? 255 : 192), [this](CDC& memDC, const CRect& client) {
        if (m_hbmp != NULL) memDC.DrawState(CPoint(0, 0), client.Size(), m_hbmp, DST_BITMAP);
        if (m_nDrawStyle == 3) {
            CRuzaDrawManager draw(memDC);
            draw.DrawRect(client, (COLORREF)-1, kRuzaMarkerBmpStyle3Frame);
        }
    });
}

void CRuzaMarkerBmpWnd::DrawMarker(CDC* dc) {
    CRect client;
    GetClientRect(client);
    if (m_hbmp != NULL) dc->DrawState(CPoint(0, 0), client.Size(), m_hbmp, DST_BITMAP);
    if (!m_bOutline || (m_nDrawStyle >= 2 && m_nDrawStyle <= 4)) return;
    const COLORREF frame = m_bHighlighted ? kRuzaMarkerBmpHighlight : m_clrBorder;
    dc->Draw3dRect(client, frame, frame);
    if (m_nDrawStyle == 1) DrawMarkerBevel(dc, client, m_bVertBevel);
}

void CRuzaMarkerBmpWnd::DrawMarkerBevel(CDC* dc, CRect box, BOOL vertical) {
    // Steps inside the outline: for a box starting at 0, the two shades fall on pixels 1 and 2.
    box.DeflateRect(1, 1);
    CPen first(PS_SOLID, 1, RGB(198, 198, 198));
    CPen second(PS_SOLID, 1, RGB(206, 206, 206));
    CPen* old = dc->SelectObject(&first);
    if (vertical) {
        dc->MoveTo(box.left, box.top);
        dc->LineTo(box.left, box.bottom);
        dc->SelectObject(&second);
        dc->MoveTo(box.left + 1, box.top);
        dc->LineTo(box.left + 1, box.bottom);
    } else {
        dc->MoveTo(box.left, box.top);
        dc->LineTo(box.right, box.top);
        dc->SelectObject(&second);
        dc->MoveTo(box.left, box.top + 1);
        dc->LineTo(box.right, box.top + 1);
    }
    dc->SelectObject(old);
}

BOOL CRuzaMarkerBmpWnd::PaintsWholeClient(CWnd& wnd) {
    CRgn update;
    update.CreateRectRgn(0, 0, 0, 0);
    // Only a plain rectangle equal to the client area counts; an empty, complex or partial update
    // region gives FALSE.
    if (wnd.GetUpdateRgn(&update, FALSE) != SIMPLEREGION) return FALSE;
    CRect box, client;
    update.GetRgnBox(box);
    wnd.GetClientRect(client);
    return box == client;
}

CRuzaMarkerBmpWnd::Picture CRuzaMarkerBmpWnd::CurrentPicture() const {
    CRect client;
    GetClientRect(client);
    return Picture{m_hbmp, m_bHighlighted, m_bOutline, m_bVertBevel, m_clrBorder, m_nDrawStyle, client.Size()};
}

BOOL CRuzaMarkerBmpWnd::ShowKeptPicture(const CPoint* at) {
    // Works only for a hidden window whose kept picture still matches its present look; otherwise
    // the caller has to show the marker in the ordinary way.
    if (!m_bPictureKept || GetSafeHwnd() == NULL || (GetStyle() & WS_VISIBLE) != 0 ||
        !(CurrentPicture() == m_keptPicture))
        return FALSE;
    // Shown as a plain show would show it.
    if (at != NULL)
        return SetWindowPos(&CWnd::wndTopMost, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOREDRAW);
    return SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOREDRAW);
}

void CRuzaMarkerBmpWnd::OnPaint() {
    const Picture picture = CurrentPicture();
    if (m_bPictureKept && picture == m_keptPicture) {
        // Constructing the paint DC validates the update region; without it WM_PAINT would keep
        // coming.
        CPaintDC dc(this);  // the surface shows it already
        return;
    }
    // Asked before the paint DC exists, because BeginPaint empties the update region.
    const BOOL whole = PaintsWholeClient(*this);
    CPaintDC dc(this);
    DrawMarker(&dc);
    // A partial paint says nothing about the rest of the surface, so it does not count as kept.
    m_bPictureKept = whole;
    m_keptPicture = picture;
}

void CRuzaMarkerBmpWnd::OnClose() {
    // A marker is not closed by the user; its manager destroys it.
}

BOOL CRuzaMarkerBmpWnd::OnEraseBkgnd(CDC*) {
    // Claims the erase so that no background brush touches a surface OnPaint may leave as it is.
    return TRUE;
}
