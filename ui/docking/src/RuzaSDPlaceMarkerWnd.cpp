/*
 * Shows where a dragged bar would land, as a popup over the target rectangle or, for a tabbed
 * target, as a popup cut to the joined shape of body and tab. Where layering is supported and the
 * colour depth allows it, the popup is translucent; otherwise it inverts the pixels beneath it.
 * Create comes first. Both show methods hide the previous preview before they place the new one,
 * and HidePreview clears the rectangles they compare with.
 */
#include "ui/docking/RuzaSDPlaceMarkerWnd.h"

#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"

namespace {
constexpr COLORREF kRuzaSDPreviewColor = RGB(47, 103, 190);
constexpr BYTE kRuzaSDPreviewAlpha = 100;
constexpr UINT kRuzaSDPreviewShowFlags = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOREDRAW;
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaSDPlaceMarkerWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CRuzaSDPlaceMarkerWnd::IsTranslucent() const {
    return CRuzaSmartDockingParams::IsLayeredSupported() && GetGlobalData().bitsPerPixel > 8;
}

BOOL CRuzaSDPlaceMarkerWnd::Create(CWnd* dockSite) {
    m_hwndDockSite = dockSite != NULL ? dockSite->GetSafeHwnd() : NULL;
    const BOOL layered = IsTranslucent();
    LPCTSTR cls = AfxRegisterWndClass(0);
    if (!CreateEx(layered ? WS_EX_LAYERED : 0, cls, L"", WS_POPUP, CRect(0, 0, 0, 0), dockSite, 0)) return FALSE;
    if (layered) GetGlobalData().SetLayeredWindowAttributes(m_hWnd, 0, kRuzaSDPreviewAlpha, LWA_ALPHA);
    m_bUseThemeColor = SmartDockingParams.m_bUseThemeColorInShading;
    return TRUE;
}

void CRuzaSDPlaceMarkerWnd::ShowPreview(CRect rect) {
    if (GetSafeHwnd() == NULL) return;
    // An unchanged rectangle returns early, which spares a hide and show for repeated calls with
    // the same target.
    if (!m_bTabbed && m_bShown && rect == m_rectLast) return;
    HidePreview();
    if (m_bTabbed) {
        // The region of a tabbed preview would still clip the plain rectangle.
        SetWindowRgn(NULL, FALSE);
        m_bTabbed = FALSE;
    }
    SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), kRuzaSDPreviewShowFlags);
    m_rectLast = rect;
    m_bShown = TRUE;
    // The window was placed with SWP_NOREDRAW, so the painting is forced here.
    RedrawWindow(NULL, NULL, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CRuzaSDPlaceMarkerWnd::HidePreview() {
    if (!m_bShown || GetSafeHwnd() == NULL) return;
    ShowWindow(SW_HIDE);
    m_bShown = FALSE;
    // The windows underneath repaint at once, because the inverting mode works on whatever pixels
    // are on screen when the next preview is painted.
    for (HWND window : {m_hwndDockSite, m_hwndDragged}) {
        if (window != NULL && ::IsWindow(window)) ::UpdateWindow(window);
    }
    m_rectLast.SetRectEmpty();
    m_rectTab.SetRectEmpty();
}

void CRuzaSDPlaceMarkerWnd::ShowTabbedPreview(CRect body, CRect tab) {
    if (GetSafeHwnd() == NULL) return;
    if (m_bTabbed && m_bShown && body == m_rectLast && tab == m_rectTab) return;
    HidePreview();
    const BOOL onTop = CRuzaSmartDockingParams::AreTabsOnTop();
    const int tabHeight = onTop ? tab.Height() : 0;
    // Region coordinates start at the window's corner. With tabs on top, a body of 200 by 100 and
    // a tab 20 high, the body part runs from y = 20 to 120 and the window is 120 high.
    CRect bodyPart(0, tabHeight, body.Width(), body.Height() + tabHeight);
    CRect tabPart = onTop ? CRect(tab.left, 0, tab.right, tabHeight) : tab;
    HRGN region = ::CreateRectRgnIndirect(bodyPart);
    HRGN tabRegion = ::CreateRectRgnIndirect(tabPart);
    ::CombineRgn(region, region, tabRegion, RGN_OR);
    ::DeleteObject(tabRegion);
    // After a successful call the system owns the region, so only the tab's region is deleted
    // here.
    SetWindowRgn(region, FALSE);
    m_bTabbed = TRUE;
    m_rectLast = body;
    m_rectTab = tab;
    const int height = body.Height() + (onTop ? tabHeight : tab.Height());
    SetWindowPos(&CWnd::wndTop, body.left, onTop ? tab.top : body.top, body.Width(), height, kRuzaSDPreviewShowFlags);
    m_bShown = TRUE;
    RedrawWindow(NULL, NULL, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

COLORREF CRuzaSDPlaceMarkerWnd::GetFillColor() const {
    const COLORREF colour = m_bUseThemeColor ? GetGlobalData().colorActiveCaption : kRuzaSDPreviewColor;
    if (IsTranslucent()) return CRuzaDrawManager::ScaleColor(colour, 105);
    // Xor with an inverse turns white into the colour itself: 47 gives 208, and 255 xor 208 is 47
    // again. The scaling is applied after that.
    const COLORREF inverse = RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
    return CRuzaDrawManager::ScaleColor(inverse, 50);
}

void CRuzaSDPlaceMarkerWnd::DrawPreview(CDC* dc) {
    CRect client;
    GetClientRect(client);
    if (IsTranslucent()) {
        dc->FillSolidRect(client, GetFillColor());
        return;
    }
    CBrush brush(GetFillColor());
    CBrush* old = dc->SelectObject(&brush);
    dc->PatBlt(client.left, client.top, client.Width(), client.Height(), PATINVERT);
    dc->SelectObject(old);
}

void CRuzaSDPlaceMarkerWnd::OnPaint() {
    // The paint DC is made even when nothing is drawn, since it validates the window; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (m_bShown) DrawPreview(&dc);
}

void CRuzaSDPlaceMarkerWnd::OnClose() {
    // Not closed by the user; the manager destroys it.
}

BOOL CRuzaSDPlaceMarkerWnd::OnEraseBkgnd(CDC*) {
    // Nothing is erased, so the inverting mode still finds the screen's pixels underneath.
    return TRUE;
}
