/*
 * Shows the small window that pictures a column while it is being dragged. Create sizes it from
 * the column's header rectangle, or from the column's name when the drag began in the group-by box
 * or the column chooser. OnPaint asks the grid for the same drag source again, so the source must
 * be set before Create and stay unchanged while the window is up. The object deletes itself with
 * its window and must be allocated with new.
 */
#include "ui/grid/RuzaHeaderItemDragWnd.h"

#include "afx/cmdtarget.h"
#include "gdi/afxgdi.h"
#include "ui/grid/RuzaGridColumnChooser.h"
#include "ui/grid/RuzaGridCtrl.h"

IMPLEMENT_DYNAMIC(CRuzaHeaderItemDragWnd, CWnd)

BEGIN_MESSAGE_MAP(CRuzaHeaderItemDragWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

// What a name-sized image adds to the name: for a group-by box item and a
// chooser entry, and in height for both.
constexpr int kGroupByItemExtraWidth = 52;
constexpr int kChooserEntryExtraWidth = 20;
constexpr int kNameExtraHeight = 10;
constexpr int kDragTextMargin = 5;

}  // namespace

// Starts as over a target, so the normal cursor shows until the flag is cleared.
CRuzaHeaderItemDragWnd::CRuzaHeaderItemDragWnd() : m_pGrid(NULL), m_nColumn(-1), m_bOverTarget(TRUE) {}

CRuzaHeaderItemDragWnd::~CRuzaHeaderItemDragWnd() = default;

BOOL CRuzaHeaderItemDragWnd::Create(CRuzaGridCtrl* pGrid, int nColumn) {
    if (pGrid == NULL) return FALSE;
    m_pGrid = pGrid;
    m_nColumn = nColumn;
    CRect rect;
    pGrid->GetColumnsInfo().GetColumnRect(nColumn, rect);
    // A popup window is placed in screen coordinates, while the column rectangle is in the grid's.
    pGrid->ClientToScreen(&rect);
    if (pGrid->IsDragFromGroupByBox() || pGrid->IsDragFromColumnChooser()) {
        CClientDC dc(pGrid);
        // The name is measured in the grid's own font, the one OnPaint draws with; the old font
        // goes back before the DC is released.
        HFONT hOld = pGrid->SetCurrFont(&dc);
        const CString strName = pGrid->GetColumnName(nColumn);
        CSize size(0, 0);
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), strName, strName.GetLength(), &size);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        int nWidth = size.cx + kGroupByItemExtraWidth;
        if (pGrid->IsDragFromColumnChooser()) {
            CRuzaGridColumnChooser* pChooser = pGrid->GetColumnChooser();
            // A name 60 wide gives 80 here, but a chooser list 150 wide widens the image to 150;
            // from the group-by box it would be 112.
            nWidth = std::max<int>(size.cx + kChooserEntryExtraWidth, pChooser != NULL ? pChooser->GetListWidth() : 0);
        }
        rect.right = rect.left + nWidth;
        rect.bottom = rect.top + size.cy + kNameExtraHeight;
    }
    const CString strClass =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    // WS_DISABLED keeps mouse input away from the window, and without WS_VISIBLE it starts hidden.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, strClass, NULL, WS_POPUP | WS_DISABLED, rect, NULL, 0);
}

void CRuzaHeaderItemDragWnd::PostNcDestroy() {
    // The grid is told while the object still exists; after the delete no pointer to it may be
    // used.
    if (m_pGrid != NULL) m_pGrid->OnAuxWindowDestroyed(this);
    delete this;
}

// OnPaint fills the whole client area, so erasing first would only flicker.
BOOL CRuzaHeaderItemDragWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CRuzaHeaderItemDragWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(rect);
    dc.FillRect(rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_BTNFACE)));
    if (m_pGrid == NULL) return;
    HFONT hOld = m_pGrid->SetCurrFont(&dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    if (m_pGrid->IsDragFromGroupByBox() || m_pGrid->IsDragFromColumnChooser()) {
        CRect rectText = rect;
        rectText.DeflateRect(kDragTextMargin, 0);
        dc.DrawText(m_pGrid->GetColumnName(m_nColumn), rectText,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        dc.Draw3dRect(rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    } else {
        // Drag-image mode: the item's look, image and text, without sort
        // arrow or filter button.
        CRuzaGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
        columns.SetDragImageImage(TRUE);
        columns.DrawColumn(&dc, m_nColumn, rect, kDragTextMargin, kDragTextMargin, FALSE, TRUE, TRUE);
        // The columns object is the grid's own, so the mode is switched off at once, or the real
        // header would be drawn in it too.
        columns.SetDragImageImage(FALSE);
    }
    ::SelectObject(dc.GetSafeHdc(), hOld);
}

BOOL CRuzaHeaderItemDragWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Away from a target the cursor is hidden.
    if (m_bOverTarget) return CWnd::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(NULL);
    return TRUE;
}
