/*
 * Shows one side of a window's shadow in a layered popup of its own and lets the user size the
 * owner by dragging it. A position change leads to UpdateLayer, which has RebuildImage draw this
 * side's part of the frame when the size is new and then hands the bitmap to the system with the
 * manager's alpha. Mouse input goes through HitTest, which names the sizing zone for both the
 * cursor shape and the button press passed on to the owner. The shadow manager supplies the
 * renderer, thickness, alpha and owner, so it has to outlive the window.
 */
#include "ui/foundation/RuzaShadowSideWnd.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "user/user.h"

CRuzaShadowSideWnd::CRuzaShadowSideWnd(CRuzaShadowManager* manager, int side)
    : m_pManager(manager), m_nSide(side), m_sizeImage(0, 0), m_sizeBitmap(0, 0), m_sizeLayer(0, 0) {
}

CRuzaShadowSideWnd::~CRuzaShadowSideWnd() = default;

BEGIN_MESSAGE_MAP(CRuzaShadowSideWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_MOUSEACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CRuzaShadowSideWnd::Create() {
    CRuzaSystemData& sys = GetGlobalData();
    // Per-pixel alpha needs layered windows and more than 8 bits per pixel; without them no window
    // is made and the caller gets FALSE.
    if (!sys.HasLayeredWindows() || sys.bitsPerPixel <= 8) return FALSE;
    CWnd* owner = m_pManager->GetOwner();
    const CString strClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW),
                                                 (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, strClass, _T(""), WS_POPUP, CRect(0, 0, 0, 0), owner, 0))
        return FALSE;
    // For a popup this attribute is the owner, not a parent.
    if (owner != nullptr) ::SetWindowLongPtr(GetSafeHwnd(), GWLP_HWNDPARENT, (LONG_PTR)owner->GetSafeHwnd());
    // Forgets the size of an earlier image, so the first real size makes UpdateLayer build one.
    m_sizeImage = CSize(0, 0);
    return TRUE;
}

// Draws the side into a bitmap that is replaced only when it is too small in one direction. An 8 x
// 300 bitmap serves an 8 x 200 window as it is; 8 x 400 needs a new one.
void CRuzaShadowSideWnd::RebuildImage() {
    if (m_sizeImage.cx == 0 || m_sizeImage.cy == 0) return;
    if (m_bmpImage.GetSafeHandle() == NULL || m_sizeBitmap.cx < m_sizeImage.cx || m_sizeBitmap.cy < m_sizeImage.cy) {
        void* bits = nullptr;
        HBITMAP bitmap = CRuzaDrawManager::CreateBitmap32(m_sizeImage, &bits);
        if (bitmap == NULL) return;  // left as it was until a later size works
        m_bmpImage.DeleteObject();
        m_bmpImage.Attach(bitmap);
        m_sizeBitmap = m_sizeImage;
    }
    CClientDC screen(this);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* old = dc.SelectObject(&m_bmpImage);
    CRect rect(0, 0, m_sizeImage.cx, m_sizeImage.cy);
    // A reused bitmap still holds the previous drawing, so the part in use is cleared before the
    // frame is blended in.
    dc.FillRect(rect, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)));
    // Widened beyond the window so that this side's part of the frame
    // falls inside it.
    const CSize s = m_pManager->GetShadowSize();
    // With a thickness of 5, the left side's rect reaches 11 pixels past its right edge and 5 past
    // its top and bottom. The ends of the frame thus fall outside the vertical sides, while the
    // top and bottom sides keep their full width and show them.
    switch (m_nSide) {
    case CRuzaShadowManager::sideLeft:
        rect.right += 2 * s.cx + 1;
        rect.top -= s.cy;
        rect.bottom += s.cy;
        break;
    case CRuzaShadowManager::sideTop:
        rect.bottom += 2 * s.cy + 1;
        break;
    case CRuzaShadowManager::sideRight:
        rect.left -= 2 * s.cx + 1;
        rect.top -= s.cy;
        rect.bottom += s.cy;
        break;
    case CRuzaShadowManager::sideBottom:
        rect.top -= 2 * s.cy + 1;
        break;
    }
    // The nine-part frame on every side, not the drop shadow's own pieces.
    m_pManager->GetRenderer().CRuzaControlRenderer::DrawFrame(&dc, rect, 0, 255);
    dc.SelectObject(old);
}

void CRuzaShadowSideWnd::UpdateLayer(BOOL force) {
    CRect window;
    GetWindowRect(window);
    BOOL rebuilt = FALSE;
    // An empty window keeps the previous image and size, so coming back at the same size needs no
    // new drawing.
    if (window.Size() != m_sizeImage && window.Width() != 0 && window.Height() != 0) {
        m_sizeImage = window.Size();
        RebuildImage();
        rebuilt = TRUE;
    }
    if (!rebuilt && !force) return;
    if (m_sizeImage.cx == 0 || m_sizeImage.cy == 0 || m_bmpImage.GetSafeHandle() == NULL) return;
    // A larger bitmap that could not be made leaves the smaller one: its
    // size is not handed over the old image, and the side shows nothing
    // new until a size fits again.
    if (m_sizeBitmap.cx < m_sizeImage.cx || m_sizeBitmap.cy < m_sizeImage.cy) return;
    CClientDC screen(this);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* old = dc.SelectObject(&m_bmpImage);
    SIZE size = m_sizeImage;
    POINT source{0, 0};
    // The manager's alpha scales the alpha stored in each pixel, so the strength of the shadow can
    // change without drawing the image again.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, m_pManager->GetAlpha(), AC_SRC_ALPHA};
    // The NULL position leaves the window where it is. The size is recorded only after the system
    // took the image.
    if (GetGlobalData().UpdateLayeredWindow(GetSafeHwnd(), NULL, NULL, &size, dc.GetSafeHdc(), &source, 0, &blend,
                                            ULW_ALPHA))
        m_sizeLayer = m_sizeImage;
    dc.SelectObject(old);
}

UINT CRuzaShadowSideWnd::HitTest(CPoint screen) const {
    if (!IsWindowVisible()) return HTNOWHERE;
    CRect w;
    GetWindowRect(w);
    if (!w.PtInRect(screen)) return HTNOWHERE;
    // A fixed-size owner gets no sizing code; OnSetCursor then falls through to the default
    // cursor.
    if (!m_pManager->IsResizable()) return HTBORDER;
    const CSize s = m_pManager->GetShadowSize();
    switch (m_nSide) {
    case CRuzaShadowManager::sideLeft:
    case CRuzaShadowManager::sideRight: {
        const BOOL left = m_nSide == CRuzaShadowManager::sideLeft;
        // Corner zones four thicknesses tall, both ends included.
        if (screen.y <= w.top + 4 * s.cy) return left ? HTTOPLEFT : HTTOPRIGHT;
        if (screen.y >= w.bottom - 4 * s.cy) return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        return left ? HTLEFT : HTRIGHT;
    }
    default: {
        const BOOL top = m_nSide == CRuzaShadowManager::sideTop;
        // Corner zones five thicknesses wide.
        if (screen.x <= w.left + 5 * s.cx) return top ? HTTOPLEFT : HTBOTTOMLEFT;
        if (screen.x >= w.right - 5 * s.cx) return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
        return top ? HTTOP : HTBOTTOM;
    }
    }
}

LRESULT CRuzaShadowSideWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The client point becomes a screen point, as WM_NCLBUTTONDOWN expects. Posting lets this
    // handler return before the owner enters its sizing loop.
    if (message == WM_LBUTTONDOWN) {
        // The owner's own non-client handling starts the sizing.
        CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ClientToScreen(&point);
        if (CWnd* owner = m_pManager->GetOwner())
            owner->PostMessage(WM_NCLBUTTONDOWN, HitTest(point), MAKELPARAM(point.x, point.y));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// There is nothing to erase: the picture comes from UpdateLayeredWindow.
BOOL CRuzaShadowSideWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CRuzaShadowSideWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    Default();
    // A pure move re-applies the image; a resize rebuilds it.
    UpdateLayer(pos != nullptr && (pos->flags & SWP_NOSIZE) != 0);
}

// The click does not activate the window but is still delivered, so WindowProc receives the button
// press.
int CRuzaShadowSideWnd::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// FALSE is passed whatever the real state, so the default handling treats the window as inactive.
BOOL CRuzaShadowSideWnd::OnNcActivate(BOOL) { return (BOOL)DefWindowProc(WM_NCACTIVATE, FALSE, 0); }

BOOL CRuzaShadowSideWnd::OnSetCursor(CWnd*, UINT, UINT) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    LPCTSTR shape = NULL;
    // Opposite corners share one diagonal cursor. HTBORDER and HTNOWHERE take the default branch.
    switch (HitTest(cursor)) {
    case HTTOP:
    case HTBOTTOM:
        shape = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        shape = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        shape = IDC_SIZENESW;
        break;
    case HTLEFT:
    case HTRIGHT:
        shape = IDC_SIZEWE;
        break;
    default:
        return (BOOL)Default();
    }
    ::SetCursor(::LoadCursor(NULL, shape));
    return TRUE;
}
