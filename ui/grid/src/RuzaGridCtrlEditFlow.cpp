// The grid's side of in-place editing: starting and ending an edit, the
// keys and mouse messages routed to the open editor, the editors' focus and
// notifications, the click on an item's value, the begin and end
// notifications to the owner, and the grid's own focus.
#include "ui/grid/RuzaGridCtrl.h"

#include "afx/editctrl.h"
#include "afx/lbcombo.h"
#include "ui/foundation/RuzaToolTipRelay.h"
#include "ui/grid/RuzaGridColumnChooser.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridView.h"

#include <list>
#include <memory>

namespace {

// End reasons of the keys inside an editor.
constexpr DWORD kEndByEnter = 0x11;
// The key reasons carry one bit per key, which GetEditReasonCode looks for: 0x20 here, 0x40 for
// Left, 0x80 for Right, and so on.
constexpr DWORD kEndByTab = 0x21;
constexpr DWORD kEndByEscape = 0x402;
constexpr DWORD kEndByLeft = 0x41;
constexpr DWORD kEndByRight = 0x81;
constexpr DWORD kEndByUp = 0x101;
constexpr DWORD kEndByDown = 0x201;
constexpr DWORD kEndByHome = 0x4001;
constexpr DWORD kEndByEnd = 0x8001;
// End reasons of the grid's own handlers.
constexpr DWORD kEndByFocusLoss = 0x10004;
constexpr DWORD kEndByClickOutside = 0x20004;
// Begin reasons.
constexpr DWORD kBeginByClick = 0x8000;
// Combined in PreTranslateMessage with 0x200 for Down or 0x80 for Right, the bits the end reasons
// use for those keys. Begin and end reasons overlap in value (0x8000 is both the click and the End
// key's bit), so the two must not be mixed.
constexpr DWORD kBeginByAltKey = 0x40000;

// An end-of-edit notification posted to an owner: a copy of the grid's
// record that lives until the message has been handled, so the next edit
// cannot overwrite it. Copies are freed in posting order when the grid's
// own follow-up message (posted right after) arrives; the item pointer is
// cleared when the item dies first.
struct CPostedEditNotification {
    // The posted message's lParam points at this member, so the object must stay at its address
    // until the message has been handled.
    RUZA_GRID_NOTIFICATION record;
    // Grows by one with each posting, which keeps the list sorted by it.
    unsigned long long nSerial;
};

// One list shared by all grids, so that copies outlive the grid that posted them. It has no lock:
// posting and freeing must stay on one thread.
std::list<std::unique_ptr<CPostedEditNotification>>& PostedEditNotifications() {
    static std::list<std::unique_ptr<CPostedEditNotification>> posted;
    return posted;
}

unsigned long long g_nLastEditNotificationSerial = 0;

// The record of an edit notification: the item, its row id (-1 without a
// row), its column and the reason.
RUZA_GRID_NOTIFICATION EditRecordOf(CRuzaGridItem* pItem, DWORD dwReason) {
    RUZA_GRID_NOTIFICATION record = {pItem, -1, -1, (LPARAM)dwReason};
    if (pItem != NULL) {
        record.nRow = pItem->GetOwnerRow() != NULL ? pItem->GetOwnerRow()->GetRowId() : -1;
        record.nColumn = pItem->GetColumnId();
    }
    return record;
}

// The window is the grid or one of its children.
BOOL IsInsideGrid(const CWnd* pGrid, HWND hwnd) {
    // IsChild does not count a window as its own child, hence the separate comparison with the
    // grid.
    return hwnd != NULL && (hwnd == pGrid->GetSafeHwnd() || ::IsChild(pGrid->GetSafeHwnd(), hwnd));
}

}  // namespace

// A registered message has a number that does not clash with the private messages of other window
// classes.
const UINT CRuzaGridCtrl::m_msgEditNotifyDelivered = ::RegisterWindowMessage(_T("RuzaGridEditNotifyDelivered"));

// ---------------------------------------------------------------- begin and end notifications

void CRuzaGridCtrl::OnBeginInplaceEdit(CRuzaGridItem* pItem) {
    CWnd* pOwner = GetOwnerWindow();
    if (pOwner == NULL || pOwner->GetSafeHwnd() == NULL) return;
    // SendMessage returns after the owner has handled the message, so the member can serve as the
    // record here; the posted end notification needs a copy.
    m_editNotify = EditRecordOf(pItem, m_dwBeginEditReason);
    pOwner->SendMessage(RUZA_GRID_ITEM_BEGININPLACEEDIT, GetDlgCtrlID(), (LPARAM)&m_editNotify);
}

void CRuzaGridCtrl::OnEndInplaceEdit(CRuzaGridItem* pItem) {
    CWnd* pOwner = GetOwnerWindow();
    if (pOwner == NULL || pOwner->GetSafeHwnd() == NULL) return;
    // Taken before the reasons are reset below, so that the next edit starts without them.
    m_editNotify = EditRecordOf(pItem, m_dwEndEditReason);
    m_dwBeginEditReason = 0;
    m_dwEndEditReason = 0;
    auto posted = std::make_unique<CPostedEditNotification>();
    posted->record = m_editNotify;
    posted->nSerial = ++g_nLastEditNotificationSerial;
    // Moving the unique_ptr into the list leaves the object where it is, so this address stays
    // valid.
    const LPARAM lParam = (LPARAM)&posted->record;
    PostedEditNotifications().push_back(std::move(posted));
    pOwner->PostMessage(RUZA_GRID_ITEM_ENDINPLACEEDIT, GetDlgCtrlID(), lParam);
    // Must follow the owner's message: it carries the serial up to which OnEditNotifyDelivered may
    // free copies.
    PostMessage(m_msgEditNotifyDelivered, 0, (LPARAM)g_nLastEditNotificationSerial);
}

LRESULT CRuzaGridCtrl::OnEditNotifyDelivered(WPARAM, LPARAM lParam) {
    // Posted after the owner's message: every copy posted up to then has
    // been handled (a grid that died left its copies for this one).
    const unsigned long long nSerial = (unsigned long long)lParam;
    // Frees from the front. With serials 4, 5 and 6 waiting, a message carrying 5 frees 4 and 5
    // and keeps 6 for its own message.
    auto& posted = PostedEditNotifications();
    while (!posted.empty() && posted.front()->nSerial <= nSerial) posted.pop_front();
    return 0;
}

// Clears the pointer in the records but withdraws no message: the owner still gets the row, column
// and reason, with a NULL item.
void CRuzaGridCtrl::ForgetEditNotifications(CRuzaGridItem* pItem) {
    if (m_editNotify.pItem == pItem) m_editNotify.pItem = NULL;
    for (const auto& posted : PostedEditNotifications())
        if (posted->record.pItem == pItem) posted->record.pItem = NULL;
}

// ---------------------------------------------------------------- reasons and keys

BOOL CRuzaGridCtrl::IsSelectionKey(UINT nChar, UINT, UINT) {
    if (nChar == 0x29) return IsCtrlDown();
    // Space alone is no selection key and may therefore start an edit; with Shift or Ctrl it may
    // not.
    if (nChar == VK_SPACE) return IsShiftDown() || IsCtrlDown();
    return FALSE;
}

BOOL CRuzaGridCtrl::CanBeginInplaceEditOnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Asked first, because Shift+Space or Ctrl+Space would pass the range test below as 0x20.
    if (IsSelectionKey(nChar, nRepCnt, nFlags)) return FALSE;
    // Control characters (Ctrl+A, Ctrl+C ..., Escape, Tab) start no edit:
    // the editor would open emptied and the cell's value be lost. Backspace
    // and Enter do.
    return nChar >= 0x20 || nChar == VK_BACK || nChar == VK_RETURN;
}

BOOL CRuzaGridCtrl::CanEndInplaceEditOnChar(UINT nChar, UINT, UINT) {
    // The keyboard alone: the ignore flags play no part here.
    const BOOL bShift = (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    // The high bit tells whether the key is down at this moment.
    const BOOL bCtrl = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    if (nChar == VK_RETURN) return !bShift && !bCtrl;
    // Tab, the arrows, Home and End get FALSE here, so OnInplaceEditKeyDown does not end the edit
    // on them and they stay with the editor.
    return nChar == VK_ESCAPE || nChar == VK_F4;
}

// Turns an end reason into a code by its key bit; the first match wins. 0x21 (Tab) gives 0x22, or
// 0x11 when 0x1000 is set too, and 0x41 (Left) gives 0x4. Enter (0x11), Escape (0x402) and the
// grid's own reasons have none of the tested bits and give 0.
DWORD CRuzaGridCtrl::GetEditReasonCode(CRuzaGridItem*, DWORD dwEndReason) {
    if (dwEndReason & 0x20) return (dwEndReason & 0x1000) ? 0x11 : 0x22;
    if (dwEndReason & 0x80) return 0x8;
    if (dwEndReason & 0x40) return 0x4;
    if (dwEndReason & 0x100) return 0x1;
    if (dwEndReason & 0x200) return 0x2;
    if (dwEndReason & 0x4000) return 0x400;
    if (dwEndReason & 0x8000) return 0x800;
    return 0;
}

// Gives the item a string value through ChangeType, whose answer is returned.
BOOL CRuzaGridCtrl::PrepareEmptyItemForEdit(int, int, CRuzaGridItem* pItem) {
    if (pItem == NULL) return FALSE;
    VARIANT empty;
    VariantInit(&empty);
    empty.vt = VT_BSTR;
    empty.bstrVal = SysAllocString(_T(""));
    // Throws a _com_error, so running out of memory reaches the caller as an exception and not as
    // FALSE.
    if (empty.bstrVal == NULL) _com_issue_error(E_OUTOFMEMORY);
    const BOOL bResult = pItem->ChangeType(empty);
    VariantClear(&empty);
    return bResult;
}

// Called from PreTranslateMessage, so TRUE swallows the key and FALSE lets it be dispatched to the
// editor.
BOOL CRuzaGridCtrl::OnInplaceEditKeyDown(CRuzaGridRow* pRow, MSG* pMsg) {
    const UINT nKey = (UINT)pMsg->wParam;
    const BOOL bEnd = CanEndInplaceEditOnChar(nKey, LOWORD(pMsg->lParam), HIWORD(pMsg->lParam));
    CComboBox* pCombo = pRow != NULL ? (CComboBox*)pRow->GetInPlaceComboWnd() : NULL;
    // An open list changes the meaning of keys: Enter picks the entry, F4 is left to the combo
    // box, and Up and Down move in the list.
    const BOOL bDropped = pCombo != NULL && pCombo->GetSafeHwnd() != NULL && pCombo->GetDroppedState();
    // Ends the edit taking the value; a refused value keeps it, with a beep.
    auto leave = [this](DWORD dwReason) {
        // Copied because ending the edit tells the owner, who may destroy the grid; after
        // EndEditItem the lambda works with this handle and no longer with members.
        const HWND hwnd = GetSafeHwnd();
        SetEndEditReason(dwReason, IsShiftDown(), IsCtrlDown());
        if (!EndEditItem(TRUE)) ::MessageBeep((UINT)-1);
        if (::IsWindow(hwnd)) ::SetFocus(hwnd);
        return TRUE;
    };

    switch (nKey) {
    case VK_TAB:
        if (bEnd) return leave(kEndByTab);
        break;
    case VK_RETURN:
        // Enter with Shift or Ctrl goes on to the editor.
        if (!bEnd) return FALSE;
        if (bDropped) {
            // Takes the chosen entry but keeps the edit open, with the selection set and the focus
            // back in the edit field. A second Enter then ends the edit.
            pRow->OnSelectCombo();
            CRuzaGridItem* pItem = GetCurSelItem();
            SetInplaceEditSel(GetInplaceEditSelFlags(pItem, kReasonSelectAll));
            if (CWnd* pEdit = pRow->GetInPlaceEditWnd()) pEdit->SetFocus();
            return TRUE;
        }
        return leave(kEndByEnter);
    case VK_ESCAPE:
        if (bEnd) {
            const HWND hwnd = GetSafeHwnd();
            SetEndEditReason(kEndByEscape, IsShiftDown(), IsCtrlDown());
            // FALSE discards what was typed, so no value can be refused here.
            EndEditItem(FALSE);
            if (::IsWindow(hwnd)) ::SetFocus(hwnd);
        }
        return TRUE;
    case VK_F4:
        if (bEnd && pRow != NULL && pRow->m_bEditable) {
            CRuzaGridItem* pItem = GetCurSelItem();
            if (pItem != NULL && (pItem->m_dwItemFlags & (CRuzaGridItem::kHasList | CRuzaGridItem::kHasEllipsis))) {
                if (bDropped) return FALSE;
                // The button is pressed by key, without a mouse position; Alt+Down passes the same
                // point.
                pItem->DoClickButton(CPoint(-1, -1));
            }
            return TRUE;
        }
        break;
    case VK_LEFT:
        if (bEnd) return leave(kEndByLeft);
        break;
    case VK_RIGHT:
        if (bEnd) return leave(kEndByRight);
        break;
    case VK_UP:
        if (bEnd && !bDropped) return leave(kEndByUp);
        break;
    case VK_DOWN:
        if (bEnd && !bDropped) return leave(kEndByDown);
        break;
    case VK_HOME:
        if (bEnd) return leave(kEndByHome);
        break;
    case VK_END:
        if (bEnd) return leave(kEndByEnd);
        break;
    default:
        break;
    }
    if (pRow != NULL && !pRow->m_bIsEnabled) {
        pRow->PushChar(nKey);
        return TRUE;
    }
    // What is left is tried as a clipboard shortcut; for other keys the answer is FALSE and the
    // editor gets them.
    return OnInplaceEditClipboardKey(nKey);
}

// ---------------------------------------------------------------- starting and ending

BOOL CRuzaGridCtrl::EditItem(CRuzaGridRow* pRow, LPPOINT lptClick) {
    const CRuzaWindowGuard guard = GuardRowSet();
    ClearEndEditReason();
    // A refused value keeps the old editor open, and the new edit does not start.
    if (!EndEditItem(TRUE)) return FALSE;
    // Ending the last edit told the owner of a changed value: the row
    // asked for may be gone.
    if (!guard.Survived() || pRow == NULL) return FALSE;
    if (!pRow->HasValueField()) return FALSE;
    // OnEdit may reach the owner too, so the rows are checked again before pRow is used.
    if (!pRow->OnEdit(lptClick) || !guard.Survived()) return FALSE;
    pRow->Redraw();
    // A boolean answers without an editor: the mouse stays free.
    if (pRow->m_bEditing && GetSafeHwnd() != NULL) SetCapture();
    return TRUE;
}

// TRUE means that no edit stands in the way any more, also when none was open or the grid is gone;
// FALSE means that the value or the row refused and the edit stays open. Callers must check their
// guard after TRUE as well, since the owner may have been told of a change.
BOOL CRuzaGridCtrl::EndEditItem(BOOL bUpdateData) {
    CRuzaGridRow* pRow = GetCurSel();
    if (pRow == NULL || !pRow->m_bEditing) return TRUE;
    const CRuzaWindowGuard guard = GuardRowSet();
    // Holds m_bEndingEdit set on every way out of this method. Without it, the editor losing the
    // focus while it is taken down would make OnEditKillFocus end the edit a second time.
    struct CEndingEditScope {
        const CRuzaWindowGuard& guard;
        BOOL& bEnding;
        // A nested call finds TRUE here and puts TRUE back, so the flag falls only when the
        // outermost call returns.
        const BOOL bWas;
        CEndingEditScope(const CRuzaWindowGuard& g, BOOL& b) : guard(g), bEnding(b), bWas(b) { bEnding = TRUE; }
        ~CEndingEditScope() {
            // bEnding refers to a member of the grid and must not be written once the grid is
            // destroyed.
            if (guard.IsAlive()) bEnding = bWas;
        }
    } ending(guard, m_bEndingEdit);
    if (!bUpdateData) {
        // In force while OnEndEdit runs below, then set back to TRUE whether the row agrees or
        // not.
        m_bEndEditUpdate = FALSE;
    } else if (!CanAcceptEditValue(pRow) || !pRow->OnUpdateValue()) {
        // The reason belonged to this attempt; left in place, it would be reported for a later
        // end.
        if (guard.IsAlive()) ClearEndEditReason();
        return FALSE;
    }
    if (!guard.Survived()) {
        // The owner, told of the new value, removed rows: the edit is
        // looked for again.
        if (!guard.IsAlive()) return TRUE;
        // The old pointer may refer to a removed row, so only a fresh lookup can be used from
        // here.
        pRow = GetCurSel();
        if (pRow == NULL || !pRow->m_bEditing) {
            m_bEndEditUpdate = TRUE;
            ReleaseEditCapture();
            return TRUE;
        }
    }
    if (!pRow->OnEndEdit()) {
        m_bEndEditUpdate = TRUE;
        ClearEndEditReason();
        return FALSE;
    }
    m_bEndEditUpdate = TRUE;
    ReleaseEditCapture();
    pRow->Redraw();
    return TRUE;
}

void CRuzaGridCtrl::ReleaseEditCapture() {
    // Leaves the capture alone when another window holds it.
    if (GetSafeHwnd() != NULL && ::GetCapture() == GetSafeHwnd()) ReleaseMouseCapture();
}

void CRuzaGridCtrl::OnClickButton(CPoint pt) {
    CRuzaGridRow* pRow = GetCurSel();
    if (pRow == NULL) return;
    const CRuzaWindowGuard guard = GuardRowSet();
    // The editor's text is taken over before the button acts. A refused value, or rows changed by
    // the owner, cancels the click.
    if (!pRow->OnUpdateValue() || !guard.Survived()) return;
    CRuzaGridItem* pItem = GetCurSelItem(pRow);
    if (pItem != NULL) pItem->DoClickButton(pt);
}

BOOL CRuzaGridCtrl::DoClickValue(CRuzaGridItem* pItem, UINT uiMsg, CPoint pt, BOOL bNotLastSel, BOOL bOnButton) {
    CRuzaGridRow* pRow = GetCurSel();
    if (pRow == NULL || pItem == NULL) return FALSE;
    const CRuzaWindowGuard guard = GuardRowSet();
    // The click that first selects a cell does not open the editor unless CanEditOnFirstClick
    // allows it.
    if (IsEditable() && pItem->m_bEditable && (!bNotLastSel || CanEditOnFirstClick())) {
        SetEditReason(kBeginByClick, FALSE, FALSE);
        POINT ptClick = pt;
        EditItem(pRow, &ptClick);
        // The owner, told that editing began, may have removed the item.
        if (!guard.Survived()) return FALSE;
        SetInplaceEditSel(GetInplaceEditSelFlags(pItem, kBeginByClick));
    }
    if (bOnButton) {
        // Lets whatever the button opens take the mouse.
        if (pRow->m_bEditing) ReleaseEditCapture();
        pItem->DoClickButton(pt);
        return TRUE;
    }
    return pItem->OnClickValue(uiMsg, pt);
}

// ---------------------------------------------------------------- messages for the editor

BOOL CRuzaGridCtrl::PreTranslateMessage(MSG* pMsg) {
    // While dragging, neither tooltips nor the editor get a share of the messages.
    if (IsInDragMode()) return CWnd::PreTranslateMessage(pMsg);
    const UINT message = pMsg->message;

    if (RuzaIsToolTipClientRelayMessage(message)) RuzaRelayToolTipMessage(m_pToolTip, pMsg);

    // Client and non-client button messages without the left and right double clicks: the range
    // 0x201 to 0x208, for example, has 0x203 and 0x206 cut out.
    const BOOL bButtonOrKey = message == WM_KEYDOWN || message == WM_SYSKEYDOWN ||
                              (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONUP && message != WM_LBUTTONDBLCLK &&
                               message != WM_RBUTTONDBLCLK) ||
                              (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONUP &&
                               message != WM_NCLBUTTONDBLCLK && message != WM_NCRBUTTONDBLCLK);
    // The press that hides the tip skips the editor routing below and is handled as an ordinary
    // message.
    if (bButtonOrKey && m_ToolTip.GetSafeHwnd() != NULL && m_ToolTip.IsWindowVisible()) {
        m_ToolTip.Hide();
        ReleaseEditCapture();
        return CWnd::PreTranslateMessage(pMsg);
    }
    // wParam 0 means that no button, Shift or Ctrl is held during the move.
    if (message == WM_MOUSEMOVE && pMsg->wParam == 0) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        TrackToolTip(pt);
    }

    CRuzaGridRow* pRow = GetCurSel();
    // Alt+Down and Alt+Right open the editor and its list in one step. The key is swallowed even
    // when the item has no list.
    if (message == WM_SYSKEYDOWN && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_RIGHT) && pRow != NULL &&
        pRow->m_bIsEnabled) {
        const DWORD dwReason = kBeginByAltKey | (pMsg->wParam == VK_DOWN ? 0x200 : 0x80);
        SetEditReason(dwReason, FALSE, FALSE);
        CRuzaGridItem* pItem = GetCurSelItem(pRow);
        if (pItem != NULL && (pItem->m_dwItemFlags & CRuzaGridItem::kHasList)) {
            const CRuzaWindowGuard guard = GuardRowSet();
            // pItem was fetched before the edit began, so it may be used only if the rows
            // survived.
            if (EditItem(pRow, NULL) && guard.Survived()) {
                pItem->DoClickButton(CPoint(-1, -1));
                SetInplaceEditSel(GetInplaceEditSelFlags(pItem, dwReason));
            }
        }
        return TRUE;
    }

    if (pRow != NULL && pRow->m_bEditing && pRow->m_bIsEnabled) {
        if (message == WM_KEYDOWN) return OnInplaceEditKeyDown(pRow, pMsg);
        if (message >= WM_MOUSEMOVE && message <= 0x20E) return RouteMouseToEditor(pRow, pMsg);
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// Decides who gets a mouse message during an edit: first the spin buttons, then the edit field. A
// left click outside both ends the edit, unless it hits the item's drop button. TRUE means that
// the message is used up.
BOOL CRuzaGridCtrl::RouteMouseToEditor(CRuzaGridRow* pRow, MSG* pMsg) {
    const UINT message = pMsg->message;
    // The position in the message is relative to the window it was addressed to, which may be a
    // child, so the cursor is read and converted to grid coordinates.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // Converts the point for the receiver: grid point (120, 50) becomes (20, 10) in a window
    // placed at (100, 40). Returning TRUE keeps the original message from being dispatched too.
    auto sendTo = [&](CWnd* pWnd) {
        CPoint ptWnd = pt;
        MapWindowPoints(pWnd, &ptWnd, 1);
        pWnd->SendMessage(message, pMsg->wParam, MAKELPARAM(ptWnd.x, ptWnd.y));
        return TRUE;
    };

    CWnd* pSpin = pRow->GetInPlaceSpinWnd();
    if (pSpin != NULL && pSpin->GetSafeHwnd() != NULL) {
        CRect rectSpin;
        pSpin->GetWindowRect(rectSpin);
        ScreenToClient(rectSpin);
        if (rectSpin.PtInRect(pt)) return sendTo(pSpin);
    }
    CWnd* pEdit = pRow->GetInPlaceEditWnd();
    if (pEdit == NULL || pEdit->GetSafeHwnd() == NULL) return CWnd::PreTranslateMessage(pMsg);
    // A read-only row's editor shows no caret.
    if (!pRow->m_bEditable) pEdit->HideCaret();

    CRect rectEdit;
    pEdit->GetClientRect(rectEdit);
    pEdit->MapWindowPoints(this, rectEdit);
    const BOOL bInside = rectEdit.PtInRect(pt);
    // The row may use the double click itself; if it does not, the message goes on to the editor,
    // provided the rows are still there.
    if (bInside && message == WM_LBUTTONDBLCLK) {
        const CRuzaWindowGuard guard = GuardRowSet();
        if (pRow->OnDblClk(pt)) return TRUE;
        if (!guard.Survived()) return TRUE;
    }
    // Swallowed, so a read-only editor does not see the right button press.
    if (bInside && message == WM_RBUTTONDOWN && !pRow->m_bEditable) return TRUE;
    // Moves and button releases outside the field also go to the editor, so a text selection begun
    // inside it can continue and finish there.
    if (bInside || message != WM_LBUTTONDOWN) return sendTo(pEdit);

    CRuzaGridItem* pItem = GetCurSelItem(pRow);
    if (pItem != NULL && pItem->m_rectDropButton.PtInRect(pt)) {
        pItem->DoClickButton(pt);
        return TRUE;
    }
    SetEndEditReason(kEndByClickOutside, FALSE, FALSE);
    const CRuzaWindowGuard guard = GuardRowSet();
    if (!EndEditItem(TRUE)) {
        if (guard.IsAlive()) m_bNoUpdateWindow = FALSE;
        // The value was refused: the click is used up, so the selection stays on the cell being
        // edited.
        return TRUE;
    }
    // The click goes on to the grid's own handler.
    return guard.IsAlive() ? CWnd::PreTranslateMessage(pMsg) : TRUE;
}

// ---------------------------------------------------------------- focus

void CRuzaGridCtrl::OnSetFocus(CWnd* pOldWnd) {
    CRuzaWnd::OnSetFocus(pOldWnd);
    m_bFocused = TRUE;
    // The focus is already in the colour editor then, and the rest does not apply.
    if (PassFocusToColorEditor()) return;
    // -1 stands for no active filter column.
    if (m_filtering.m_bFilterBar && m_filtering.m_nFilterBarActiveColumn != -1) {
        CWnd* pFilterEdit = m_Columns.GetColumnWnd(m_filtering.m_nFilterBarActiveColumn);
        if (pFilterEdit != NULL && pFilterEdit->GetSafeHwnd() != NULL && pFilterEdit->IsWindowVisible())
            pFilterEdit->SetFocus();
    }
    CRuzaGridRow* pRow = GetCurSel();
    if (pRow == NULL) return;
    // The current row and the selection are painted again for the change of m_bFocused.
    InvalidateRect(pRow->m_rectRow, TRUE);
    InvalidateSelection();
    if (!m_bNoUpdateWindow) UpdateWindow();
}

void CRuzaGridCtrl::InvalidateSelection() {
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;)
        InvalidateRange(*m_selection.GetNext(pos));
}

void CRuzaGridCtrl::OnKillFocus(CWnd* pNewWnd) {
    const HWND hwndNew = pNewWnd != NULL ? pNewWnd->GetSafeHwnd() : NULL;
    // The hosting view hands the focus straight back; a child or the column
    // chooser keeps it inside.
    CWnd* pParent = GetParent();
    const BOOL bToView = hwndNew != NULL && pParent != NULL && pParent->GetSafeHwnd() == hwndNew &&
                         pParent->IsKindOf(RUNTIME_CLASS(CRuzaGridView));
    const BOOL bKeepEditing =
        bToView || (hwndNew != NULL && (::IsChild(GetSafeHwnd(), hwndNew) ||
                                        (m_pColumnChooser != NULL && m_pColumnChooser->GetSafeHwnd() == hwndNew)));
    if (!bKeepEditing) {
        CRuzaGridRow* pRow = GetCurSel();
        const CRuzaWindowGuard guard = GuardRowSet();
        // A row may refuse, which leaves the edit open. Otherwise the edit ends without taking the
        // value; on the way through OnEditKillFocus it has been taken already.
        if (pRow == NULL || pRow->OnKillFocus(pNewWnd)) {
            SetEndEditReason(kEndByFocusLoss, FALSE, FALSE);
            EndEditItem(FALSE);
            if (!guard.IsAlive()) return;
            m_bFocused = FALSE;
            InvalidateSelection();
            // Looked up again, because ending the edit may have changed the rows.
            pRow = GetCurSel();
            if (pRow != NULL) pRow->Redraw();
        }
    }
    CRuzaWnd::OnKillFocus(pNewWnd);
}

void CRuzaGridCtrl::OnEditKillFocus() {
    CRuzaGridRow* pRow = GetCurSel();
    // m_bEndingEdit is set while EndEditItem takes the editor down; the focus lost in that way
    // must not end the edit again.
    if (m_bEndingEdit || pRow == NULL || !pRow->m_bEditing || !pRow->m_bIsEnabled) return;
    // Only a child of the grid keeps the edit; the grid itself is none.
    const HWND hwndFocus = ::GetFocus();
    if ((hwndFocus != NULL && ::IsChild(GetSafeHwnd(), hwndFocus)) || !pRow->OnEditKillFocus()) return;
    const CRuzaWindowGuard guard = GuardRowSet();
    SetEndEditReason(kEndByFocusLoss, FALSE, FALSE);
    if (EndEditItem(TRUE)) {
        // The editor had the focus, not the grid, so the grid's own focus handler is called by
        // hand to clear m_bFocused and repaint the selection.
        if (guard.IsAlive()) OnKillFocus(CWnd::FromHandle(::GetFocus()));
    } else if (guard.Survived()) {
        // The value was refused: the user is put back into the editor to correct it.
        if (CWnd* pEdit = pRow->GetInPlaceEditWnd()) pEdit->SetFocus();
    }
}

void CRuzaGridCtrl::OnComboKillFocus() {
    CRuzaGridRow* pRow = GetCurSel();
    if (pRow == NULL || !pRow->m_bIsEnabled || pRow->GetInPlaceComboWnd() == NULL) return;
    const HWND hwndFocus = ::GetFocus();
    // Here the grid itself counts as inside, unlike in OnEditKillFocus, where only its children
    // do.
    if (IsInsideGrid(this, hwndFocus)) return;
    const CRuzaWindowGuard guard = GuardRowSet();
    SetEndEditReason(kEndByFocusLoss, FALSE, FALSE);
    if (!EndEditItem(TRUE) && guard.Survived()) {
        if (CWnd* pCombo = pRow->GetInPlaceComboWnd()) pCombo->SetFocus();
    }
    // Called after a refusal too: the focus is then back on the combo box, a child of the grid,
    // and OnKillFocus keeps the edit.
    if (guard.IsAlive()) OnKillFocus(CWnd::FromHandle(::GetFocus()));
}

void CRuzaGridCtrl::OnSelectCombo() {
    if (CRuzaGridRow* pRow = GetCurSel()) pRow->OnSelectCombo();
}

void CRuzaGridCtrl::OnCloseCombo() {
    if (CRuzaGridRow* pRow = GetCurSel()) pRow->OnCloseCombo();
}

HBRUSH CRuzaGridCtrl::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The default brush stands unless the asking window is the current item's own editor and the
    // item supplies a brush.
    HBRUSH hbr = (HBRUSH)Default();
    CRuzaGridItem* pItem = GetCurSelItem();
    if (pItem != NULL && pItem->m_pEditWnd != NULL && pWnd != NULL &&
        pItem->m_pEditWnd->GetSafeHwnd() == pWnd->GetSafeHwnd()) {
        HBRUSH hbrItem = pItem->OnCtlColor(pDC, nCtlColor);
        if (hbrItem != NULL) hbr = hbrItem;
    }
    return hbr;
}

// ---------------------------------------------------------------- the editor's clipboard keys

BOOL CRuzaGridCtrl::OnInplaceEditClipboardKey(UINT nKey) {
    CRuzaGridItem* pItem = GetCurSelItem();
    if (pItem == NULL || pItem->m_pEditWnd == NULL || pItem->m_pEditWnd->GetSafeHwnd() == NULL) return FALSE;
    CWnd* pEdit = pItem->m_pEditWnd;
    const BOOL bCtrl = IsCtrlDown();
    const BOOL bShift = IsShiftDown();
    if ((bCtrl && nKey == 'C') || (bCtrl && nKey == VK_INSERT)) {
        pEdit->SendMessage(WM_COPY);
        return TRUE;
    }
    if ((bCtrl && nKey == 'V') || (bShift && nKey == VK_INSERT)) {
        pEdit->SendMessage(WM_PASTE);
        return TRUE;
    }
    // Must be tested before the plain Delete below, which would take Shift+Delete and remove the
    // text without copying it.
    if ((bCtrl && nKey == 'X') || (bShift && nKey == VK_DELETE)) {
        pEdit->SendMessage(WM_CUT);
        return TRUE;
    }
    if (bCtrl && nKey == 'Z') {
        pEdit->SendMessage(WM_UNDO);
        return TRUE;
    }
    if (bCtrl && nKey == 'A') {
        // From 0 to -1 selects the whole text.
        pEdit->SendMessage(EM_SETSEL, 0, -1);
        return TRUE;
    }
    if (nKey == VK_DELETE) {
        // Sent directly; the TRUE that follows keeps the original key from deleting a second
        // character.
        pEdit->SendMessage(WM_KEYDOWN, VK_DELETE);
        return TRUE;
    }
    return FALSE;
}
