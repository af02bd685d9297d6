// The grid's messages to its owner and the small handlers of its own: the
// layout request it posts to itself, header tooltips, printing into a given
// DC, the visual-manager mode, the pending-click timer and the per-column
// icon sets and colour blocks.
#include "ui/grid/RuzaGridCtrl.h"

#include "controls/tooltip.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/toolbars/RuzaPopupMenu.h"

namespace {

// The record after the NMHDR of the cell-change notifications.
struct GridItemChangeNotify {
    // Has to stay the first field: only its address is sent, and the receiver casts that back to
    // the whole record.
    NMHDR hdr;
    int nTop;
    int nLeft;
    int nBottom;
    int nRight;
    // Carries bSelect: nonzero when the range is being selected, zero when the selection is taken
    // from it.
    int nState;
};

constexpr int kItemChangingCode = -100;
constexpr int kItemChangedCode = -101;
// Room given to a header tooltip's text.
constexpr int kGridTipMaxWidth = 640;
}  // namespace

// The record is on the stack, so the owner may read it only while the call lasts.
void CRuzaGridCtrl::OnItemChanged(CRuzaGridItem* pItem, int nRow, int nColumn) {
    RUZA_GRID_NOTIFICATION notification = {pItem, nRow, nColumn, 0};
    NotifyOwner(RUZA_GRID_ITEM_CHANGED, GetDlgCtrlID(), (LPARAM)&notification);
}

// The drag needs consent: an owner that does not handle the message, or answers 0, stops it.
// MAKELPARAM keeps 16 bits of each coordinate, so the owner must read them back as signed values.
BOOL CRuzaGridCtrl::OnBeginDrag(CPoint pt) {
    LRESULT lResult = 0;
    if (!NotifyOwner(RUZA_GRID_BEGINDRAG, GetDlgCtrlID(), MAKELPARAM(pt.x, pt.y), &lResult)) return FALSE;
    return lResult != 0;
}

void CRuzaGridCtrl::OnColumnClick(int nColumn) { NotifyOwner(RUZA_GRID_COLUMN_CLICK, GetDlgCtrlID(), nColumn); }


void CRuzaGridCtrl::OnHideColumnChooser() { NotifyOwner(RUZA_GRID_ON_HIDE_COLUMNCHOOSER, 0, 0); }

// Fills in the header for its callers, which leave it zeroed. The result is the owner's answer, or
// 0 when there is no owner window to ask.
LRESULT CRuzaGridCtrl::SendNotifyMessage(NMHDR* pHeader, int nCode) {
    pHeader->hwndFrom = GetSafeHwnd();
    pHeader->idFrom = GetDlgCtrlID();
    pHeader->code = (UINT)nCode;
    CWnd* pOwner = GetOwnerWindow();
    if (pOwner == NULL || !::IsWindow(pOwner->GetSafeHwnd())) return 0;
    return pOwner->SendMessage(WM_NOTIFY, GetDlgCtrlID(), (LPARAM)pHeader);
}

// Asks before the change and passes the owner's answer back for the caller to judge.
LRESULT CRuzaGridCtrl::SendItemChangingNotify(const CRuzaGridRange& range, BOOL bSelect) {
    GridItemChangeNotify record = {{}, range.m_nTop, range.m_nLeft, range.m_nBottom, range.m_nRight, bSelect};
    return SendNotifyMessage(&record.hdr, kItemChangingCode);
}

void CRuzaGridCtrl::SendItemChangedNotify(const CRuzaGridRange& range, BOOL bSelect) {
    // Without a window nothing was sent and there is nothing to redraw.
    if (GetSafeHwnd() == NULL) return;
    // The owner may destroy the grid while handling the message, and the layout read below would
    // go with it.
    const CRuzaWindowGuard guard(this);
    GridItemChangeNotify record = {{}, range.m_nTop, range.m_nLeft, range.m_nBottom, range.m_nRight, bSelect};
    SendNotifyMessage(&record.hdr, kItemChangedCode);
    if (!guard.IsAlive()) return;
    InvalidateRect(m_layout.GetHeaderRect());
    InvalidateRect(m_layout.GetRowHeaderRect());
}

// ---------------------------------------------------------------- handlers

LRESULT CRuzaGridCtrl::OnGridAdjustLayout(WPARAM, LPARAM) {
    // The flag is cleared after the layout, so code that looks at it meanwhile still sees the
    // request as outstanding.
    AdjustLayout();
    m_bPostAdjustLayout = FALSE;
    return 0;
}

void CRuzaGridCtrl::OnAdjustLayoutCommand() { AdjustLayout(); }

LRESULT CRuzaGridCtrl::OnPrintClient(CDC* pDC, UINT nFlags) {
    // Only a request for the client area draws, and it uses the same OnDraw with the DC that was
    // passed in.
    if ((nFlags & PRF_CLIENT) != 0 && pDC != NULL) OnDraw(pDC);
    return 0;
}

LRESULT CRuzaGridCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVMMode = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaGridCtrl::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    // The parameter is a set of tooltip types, and a change that does not concern grids leaves the
    // tooltip alone.
    if ((wParam & RUZA_TOOLTIP_TYPE_GRID) == 0) return 0;
    if (CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_GRID)) {
        m_pToolTip->SetMaxTipWidth(kGridTipMaxWidth);
        // A new tooltip knows no tools, so the header is registered again. It starts with an empty
        // rectangle and gets the header's real one next. The text is a callback, which brings each
        // request to OnNeedToolTipText.
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, CRect(0, 0, 0, 0), kHeaderToolId);
        m_pToolTip->SetToolRect(this, kHeaderToolId, m_layout.GetHeaderRect());
    }
    return 0;
}

BOOL CRuzaGridCtrl::OnNeedToolTipText(UINT, NMHDR* pNMH, LRESULT*) {
    // The text lives until the tooltip has copied it.
    static CString strTipText;
    strTipText.Empty();
    if (m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL || pNMH == NULL) return FALSE;
    // Requests from other tooltips and other tools are declined, as is any request while a popup
    // menu is open.
    if (pNMH->hwndFrom != m_pToolTip->GetSafeHwnd()) return FALSE;
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) return FALSE;
    if (pNMH->idFrom != kHeaderToolId) return FALSE;
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    int nArea = 0;
    // The tolerance is 0 because no divider is being looked for. Area 2 is the header button and
    // area 0 the column's body.
    const int nColumn = m_Columns.HitTestColumn(pt, FALSE, 0, &nArea);
    if (nColumn < 0) return FALSE;
    if (nArea == 2 && IsFilterEnabled(nColumn))
        GetHeaderTooltipText(nColumn, strTipText);
    else if (nArea == 0)
        GetColumnTooltip(nColumn, pt, strTipText);
    // FALSE leaves the request unanswered, so an empty text shows no tip.
    if (strTipText.IsEmpty()) return FALSE;
    NMTTDISPINFO* pInfo = (NMTTDISPINFO*)pNMH;
    // Points into the static string, so the pointer holds only until the next request empties it.
    pInfo->lpszText = const_cast<LPTSTR>((LPCTSTR)strTipText);
    return TRUE;
}

void CRuzaGridCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kClickTimerId) {
        // Windows timers repeat, so this one is stopped at its first tick. The press was held too
        // long to be a click, but the selection drag goes on. With the press point at (0, 0), a
        // press at (200, 150) that moves just to (201, 150) is now far beyond the threshold and
        // extends the selection.
        KillTimer(kClickTimerId);
        m_bClickTimerSet = FALSE;
        m_ptClickDown = CPoint(0, 0);
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    }
    CRuzaWnd::OnTimer(nIDEvent);
}
