/*
 * Adds a check value per item to a list box and changes it by a click on the check box or by the
 * space key. Both handlers refuse disabled items, take the following value from NextCheck, store
 * it through SetCheck and then send CLBN_CHKCHANGE to the parent. The parent may destroy the list
 * while handling it, so work goes on afterwards only if NotifyCheckChange returns TRUE.
 */
#include "ui/controls/RuzaCheckListBox.h"

#include "ui/foundation/RuzaWindowGuard.h"

IMPLEMENT_DYNAMIC(CRuzaCheckListBox, CRuzaListBox)

BEGIN_MESSAGE_MAP(CRuzaCheckListBox, CRuzaListBox)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CRuzaCheckListBox::CRuzaCheckListBox() { m_bHasCheckBoxes = TRUE; }

int CRuzaCheckListBox::GetCheck(int nIndex) const {
    const CRuzaListBoxItemInfo* info = FindItemInfo(nIndex);
    return info != nullptr ? info->m_nCheck : 0;
}

void CRuzaCheckListBox::SetCheck(int nIndex, int nCheck, BOOL bRedraw) {
    CRuzaListBoxItemInfo* info = GetItemInfo(nIndex);
    if (info == nullptr) return;
    info->m_nCheck = nCheck;
    if (bRedraw) RedrawItem(nIndex);
}

int CRuzaCheckListBox::GetCheckCount() const {
    int count = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (GetCheck(i) != 0) ++count;
    return count;
}

void CRuzaCheckListBox::SetSelectedItemsCheck(int nCheck) {
    const int selCount = GetSelCount();
    if (selCount <= 0) return;
    CArray<int, int> selected;
    selected.SetSize(selCount);
    GetSelItems(selCount, selected.GetData());
    for (int i = 0; i < selCount; ++i)
        if (IsItemEnabled(selected[i])) SetCheck(selected[i], nCheck, TRUE);
}

BOOL CRuzaCheckListBox::NotifyCheckChange() {
    CWnd* parent = GetParent();
    // With no parent nothing was sent, so the caller may go on.
    if (parent == NULL) return TRUE;
    return CRuzaWindowGuard::Send(this, parent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE),
                                  (LPARAM)m_hWnd);
}

void CRuzaCheckListBox::OnLButtonDown(UINT nFlags, CPoint point) {
    SetFocus();
    BOOL onCheck = FALSE;
    const int index = HitTest(point, nullptr, &onCheck);
    if (index >= 0 && !IsItemEnabled(index)) return;
    if (!onCheck) {
        CRuzaListBox::OnLButtonDown(nFlags, point);
        return;
    }
    const int check = NextCheck(GetCheck(index));
    SetCheck(index, check, TRUE);
    const DWORD style = GetStyle();
    // A click on the check box of a selected item spreads the new value over the enabled selected
    // items. The base press is withheld here, as it could change that selection.
    if ((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) && GetSel(index) > 0) {
        SetSelectedItemsCheck(check);
    } else {
        // The base handler may run code that destroys this window; the guard keeps the
        // notification from using a dead one.
        CRuzaWindowGuard guard(this);
        CRuzaListBox::OnLButtonDown(nFlags, point);
        if (!guard.IsAlive()) return;
    }
    NotifyCheckChange();
}

void CRuzaCheckListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const int caret = GetCaretIndex();
    if (nChar != VK_SPACE || caret == LB_ERR) {
        CRuzaListBox::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (!IsItemEnabled(caret)) return;
    const DWORD style = GetStyle();
    if (style & LBS_MULTIPLESEL) {
        // Space toggles the check of a selected caret item, then its
        // selection.
        if (GetSel(caret) > 0) {
            SetCheck(caret, NextCheck(GetCheck(caret)), TRUE);
            if (!NotifyCheckChange()) return;
        }
        // An unselected caret item skips the block above and is just selected here; a second space
        // changes its check and deselects it.
        SetSel(caret, GetSel(caret) <= 0);
        return;
    }
    const int check = NextCheck(GetCheck(caret));
    SetCheck(caret, check, TRUE);
    // The caret item's new value goes to the enabled items of the whole extended selection, so
    // mixed checks end up equal.
    if (style & LBS_EXTENDEDSEL)
        SetSelectedItemsCheck(check);
    else if (GetCurSel() < 0)
        SetCurSel(caret);
    NotifyCheckChange();
}
