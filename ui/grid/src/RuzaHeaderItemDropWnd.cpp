/*
 * Marks the place where a dragged column would land with two red arrows, one above and one below
 * the header. Create builds the hidden window once for a header height and cuts it to the arrows'
 * shape; Show and Hide then only move and toggle it. The object deletes itself when its window is
 * destroyed.
 */
#include "ui/grid/RuzaHeaderItemDropWnd.h"

#include "afx/cmdtarget.h"
#include "gdi/afxgdi.h"
#include "ui/grid/RuzaGridCtrl.h"

IMPLEMENT_DYNAMIC(CRuzaHeaderItemDropWnd, CWnd)

BEGIN_MESSAGE_MAP(CRuzaHeaderItemDropWnd, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int kDropMarkerWidth = 9;
// The marker is this much taller than the header: an arrow above and one
// below.
constexpr int kDropMarkerExtraHeight = 18;
constexpr COLORREF kDropMarkerColor = RGB(255, 0, 0);

}  // namespace

CRuzaHeaderItemDropWnd::CRuzaHeaderItemDropWnd() = default;

CRuzaHeaderItemDropWnd::~CRuzaHeaderItemDropWnd() = default;

void CRuzaHeaderItemDropWnd::GetArrowPoints(int h, POINT (&upper)[8], POINT (&lower)[8]) {
    const POINT up[8] = {{3, 0}, {3, 4}, {0, 4}, {5, 9}, {5, 8}, {9, 4}, {6, 4}, {6, 0}};
    // For a header 20 high the window is 38 high: the upper tip is at 9, the lower one at 28, and
    // the header shows between them.
    const POINT down[8] = {{3, h + 18}, {3, h + 14}, {-1, h + 14}, {5, h + 8},
                           {5, h + 9},  {9, h + 14}, {6, h + 14},  {6, h + 18}};
    for (int i = 0; i < 8; ++i) {
        upper[i] = up[i];
        lower[i] = down[i];
    }
}

BOOL CRuzaHeaderItemDropWnd::Create(int nHeaderHeight) {
    const CRect rect(0, 0, kDropMarkerWidth, nHeaderHeight + kDropMarkerExtraHeight);
    const CString strClass =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    if (!CreateEx(WS_EX_TOOLWINDOW, strClass, NULL, WS_POPUP | WS_DISABLED, rect, NULL, 0)) return FALSE;
    POINT upper[8], lower[8];
    GetArrowPoints(nHeaderHeight, upper, lower);
    CRgn rgnUpper, rgnLower, rgnMarker;
    rgnUpper.CreatePolygonRgn(upper, 8, ALTERNATE);
    rgnLower.CreatePolygonRgn(lower, 8, ALTERNATE);
    // CombineRgn needs an existing region as its target, so an empty one is made first.
    rgnMarker.CreateRectRgn(0, 0, 0, 0);
    rgnMarker.CombineRgn(&rgnUpper, &rgnLower, RGN_OR);
    // The window owns the region from here on.
    SetWindowRgn((HRGN)rgnMarker.Detach(), FALSE);
    return TRUE;
}

void CRuzaHeaderItemDropWnd::Show(int x, int y) {
    CRect rect;
    GetWindowRect(rect);
    // The point is the marker's centre: at width 9 the left edge is x - 4. The drag keeps its
    // activation.
    SetWindowPos(&CWnd::wndTop, x - rect.Width() / 2, y - rect.Height() / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CRuzaHeaderItemDropWnd::Hide() { ShowWindow(SW_HIDE); }

void CRuzaHeaderItemDropWnd::PostNcDestroy() {
    if (m_pOwnerGrid != NULL) m_pOwnerGrid->OnAuxWindowDestroyed(this);
    delete this;
}

BOOL CRuzaHeaderItemDropWnd::OnEraseBkgnd(CDC* pDC) {
    CRect rect;
    GetClientRect(rect);
    // Fills the full rectangle; the window region leaves only the arrows visible.
    pDC->FillSolidRect(rect, kDropMarkerColor);
    return TRUE;
}
