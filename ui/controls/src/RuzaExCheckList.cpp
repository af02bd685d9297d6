/*
 * Keeps an enabled flag for the check box of each list item and blocks the input that would toggle
 * a disabled one. The flags live in m_arCheckData, index for index with the items. The add, insert
 * and delete handlers let the base class change the list first and then change the flags to match,
 * while a reset clears the flags before the list. The mouse and key handlers read the flags and
 * answer input on a disabled box with a beep instead of passing it to the base class.
 */
#include "ui/controls/RuzaExCheckList.h"

IMPLEMENT_DYNAMIC(CRuzaExCheckList, CCheckListBox)

BEGIN_MESSAGE_MAP(CRuzaExCheckList, CCheckListBox)
    ON_WM_CREATE()
    ON_MESSAGE(LB_ADDSTRING, &CRuzaExCheckList::OnLBAddString)
    ON_MESSAGE(LB_INSERTSTRING, &CRuzaExCheckList::OnLBInsertString)
    ON_MESSAGE(LB_DELETESTRING, &CRuzaExCheckList::OnLBDeleteString)
    ON_MESSAGE(LB_RESETCONTENT, &CRuzaExCheckList::OnLBResetContent)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CRuzaExCheckList::EnableCheck(int nIndex, BOOL bEnable) { m_arCheckData.SetAt(nIndex, bEnable); }

// nIndex must be the index of an existing item; the range is left to the caller.
BOOL CRuzaExCheckList::IsCheckEnabled(int nIndex) const { return (BOOL)m_arCheckData.GetAt(nIndex); }

int CRuzaExCheckList::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CCheckListBox::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

// Runs after the item is in the list, so GetCount is already the new size. Flags move from the end
// down, so none is overwritten before it is copied: with {1,0,1} and a new item at 1, the array
// grows to 4, slots 3 and 2 take 1 and 0, and slot 1 becomes TRUE, giving {1,1,0,1}.
void CRuzaExCheckList::InsertCheckState(int nIndex) {
    // LB_ERR and LB_ERRSPACE are negative: a failed insertion leaves the flags as they were.
    if (nIndex < 0) return;
    const int count = GetCount();
    m_arCheckData.SetSize(count);
    for (int i = count - 1; i > nIndex; --i) m_arCheckData[i] = m_arCheckData[i - 1];
    if (nIndex < count) m_arCheckData[nIndex] = TRUE;
}

LRESULT CRuzaExCheckList::OnLBAddString(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CCheckListBox::OnLBAddString(wParam, lParam);
    InsertCheckState((int)result);
    return result;
}

LRESULT CRuzaExCheckList::OnLBInsertString(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CCheckListBox::OnLBInsertString(wParam, lParam);
    InsertCheckState((int)result);
    return result;
}

LRESULT CRuzaExCheckList::OnLBDeleteString(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CCheckListBox::OnLBDeleteString(wParam, lParam);
    // The flag goes only when the item really went, or later flags would slip by one against their
    // items.
    if (result != LB_ERR && (INT_PTR)wParam < m_arCheckData.GetSize()) m_arCheckData.RemoveAt((INT_PTR)wParam);
    return result;
}

LRESULT CRuzaExCheckList::OnLBResetContent(WPARAM wParam, LPARAM lParam) {
    m_arCheckData.RemoveAll();
    return CCheckListBox::OnLBResetContent(wParam, lParam);
}

BOOL CRuzaExCheckList::IsOnDisabledCheck(CPoint point) const {
    BOOL inCheck = FALSE;
    const int index = CheckFromPoint(point, inCheck);
    // Only the box itself counts: a click on the text of an item with a disabled box still reaches
    // the base class and selects it.
    return inCheck && index >= 0 && index < m_arCheckData.GetSize() && !m_arCheckData[index];
}

void CRuzaExCheckList::OnLButtonDown(UINT nFlags, CPoint point) {
    // Taken before the test, so that a click on a disabled box still gives the list the focus.
    SetFocus();
    if (IsOnDisabledCheck(point)) {
        ::MessageBeep((UINT)-1);
        return;
    }
    CCheckListBox::OnLButtonDown(nFlags, point);
}

void CRuzaExCheckList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const int caret = GetCaretIndex();
    // The space bar toggles the caret item, so that item's flag decides; other keys pass through
    // even on a disabled box.
    if (nChar == VK_SPACE && caret != LB_ERR && caret < m_arCheckData.GetSize() && !m_arCheckData[caret]) {
        ::MessageBeep((UINT)-1);
        return;
    }
    CCheckListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CRuzaExCheckList::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (IsOnDisabledCheck(point)) {
        ::MessageBeep((UINT)-1);
        return;
    }
    // The base class handles the double-click first, so a parent that queries the list from the
    // notification below sees the state after it.
    CCheckListBox::OnLButtonDblClk(nFlags, point);
    CWnd* parent = GetParent();
    if (parent != NULL)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), (LPARAM)m_hWnd);
}
