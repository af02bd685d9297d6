// CListBox, CCheckListBox and CComboBox.
#include "afx/lbcombo.h"

#include <algorithm>

// Wraps the list and combo box controls and adds a list whose rows carry check boxes. Drawing,
// measuring, comparing and deleting requests come back to the control through OnChildNotify, where
// the message map is tried before the virtual methods. The check list keeps the check and enabled
// state of its rows in m_items, in row order, beside the strings held by the control. Its handlers
// for the list box messages let the control act and then move the states to match, with SyncCount
// as the fallback. Mouse and keyboard input changes the states and then tells the parent once.
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// The owner-draw requests a list or combo box answers itself: reflected
// message-map entries of a derived class come first, then the virtuals.
template <class T>
BOOL OwnerDrawNotify(T* self, UINT message, LPARAM lParam, LRESULT* pResult) {
    // TRUE is the answer for the requests without a result of their own; a comparison replaces it
    // with its sort order.
    LRESULT r = TRUE;
    switch (message) {
    case WM_DRAWITEM: self->DrawItem((LPDRAWITEMSTRUCT)lParam); break;
    case WM_MEASUREITEM: self->MeasureItem((LPMEASUREITEMSTRUCT)lParam); break;
    case WM_COMPAREITEM: r = self->CompareItem((LPCOMPAREITEMSTRUCT)lParam); break;
    case WM_DELETEITEM: self->DeleteItem((LPDELETEITEMSTRUCT)lParam); break;
    default: return FALSE;
    }
    if (pResult) *pResult = r;
    return TRUE;
}

bool IsOwnerDrawMessage(UINT message) {
    return message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_COMPAREITEM ||
           message == WM_DELETEITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
}

}  // namespace

// ---------------------------------------------------------------- CListBox
void CListBox::GetText(int nIndex, CString& rString) const {
    int n = GetTextLen(nIndex);
    // A bad index gives a negative length and leaves the string empty, so the buffer is never
    // sized from an error code.
    if (n < 0) {
        rString.Empty();
        return;
    }
    GetText(nIndex, rString.GetBufferSetLength(n));
    rString.ReleaseBuffer(n);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    // One value carries both results: the item in the low word and the outside flag in the high
    // word.
    DWORD r = (DWORD)SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    bOutside = HIWORD(r) != 0;
    return LOWORD(r);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (!IsOwnerDrawMessage(message)) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult)) return TRUE;
    if (message == WM_VKEYTOITEM || message == WM_CHARTOITEM) {
        // The caret arrives as 16 bits, so "no caret" reads as 65535 and must be widened to -1
        // before the virtuals see it.
        UINT caret = HIWORD(wParam) == 0xFFFF ? (UINT)-1 : HIWORD(wParam);
        int r = message == WM_VKEYTOITEM ? VKeyToItem(LOWORD(wParam), caret) : CharToItem(LOWORD(wParam), caret);
        if (pResult) *pResult = r;
        return TRUE;
    }
    return OwnerDrawNotify(this, message, lParam, pResult);
}

// ---------------------------------------------------------------- CComboBox
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    int n = GetLBTextLen(nIndex);
    if (n < 0) {
        rString.Empty();
        return;
    }
    GetLBText(nIndex, rString.GetBufferSetLength(n));
    rString.ReleaseBuffer(n);
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The key requests that IsOwnerDrawMessage also accepts are left out here and go to the base
    // class.
    if (message != WM_DRAWITEM && message != WM_MEASUREITEM && message != WM_COMPAREITEM && message != WM_DELETEITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult)) return TRUE;
    return OwnerDrawNotify(this, message, lParam, pResult);
}

// ---------------------------------------------------------------- CCheckListBox
BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_MESSAGE(LB_ADDSTRING, &CCheckListBox::OnLBAddString)
    ON_MESSAGE(LB_INSERTSTRING, &CCheckListBox::OnLBInsertString)
    ON_MESSAGE(LB_DELETESTRING, &CCheckListBox::OnLBDeleteString)
    ON_MESSAGE(LB_RESETCONTENT, &CCheckListBox::OnLBResetContent)
END_MESSAGE_MAP()

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The boxes are drawn beside owner-drawn items.
    if (!(dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) dwStyle |= LBS_OWNERDRAWFIXED;
    // LBS_HASSTRINGS is not added here, and DrawItem paints nothing without it.
    return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

// Other styles are ignored and the current one stays. With BS_CHECKBOX and BS_3STATE, clicks and
// Space do not change a box; the program must call SetCheck.
void CCheckListBox::SetCheckStyle(UINT nStyle) {
    if (nStyle == BS_CHECKBOX || nStyle == BS_AUTOCHECKBOX || nStyle == BS_3STATE || nStyle == BS_AUTO3STATE)
        m_nStyle = nStyle;
}

// Resizing works at the end of the array, so it cannot tell which row came or went. The message
// handlers therefore insert or erase at the right place first. A failed count leaves the states as
// they are.
void CCheckListBox::SyncCount() {
    int n = m_hWnd ? GetCount() : 0;
    if (n >= 0) m_items.resize((size_t)n);
}

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
    if (nIndex < 0 || nIndex >= (int)m_items.size()) return;
    // Out-of-range values are pulled in: 5 becomes 2, the undetermined state, and -1 becomes 0.
    nCheck = std::clamp(nCheck, 0, 2);
    if (m_items[(size_t)nIndex].nCheck == nCheck) return;
    m_items[(size_t)nIndex].nCheck = nCheck;
    InvalidateCheck(nIndex);
}

int CCheckListBox::GetCheck(int nIndex) const {
    if (nIndex < 0 || nIndex >= (int)m_items.size()) return 0;
    return m_items[(size_t)nIndex].nCheck;
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) {
    if (nIndex < 0 || nIndex >= (int)m_items.size()) return;
    m_items[(size_t)nIndex].bEnabled = bEnabled != FALSE;
    CRect r;
    // The whole row is redrawn, since its text greys along with the box.
    if (m_hWnd && GetItemRect(nIndex, &r) != LB_ERR) InvalidateRect(&r, FALSE);
}

BOOL CCheckListBox::IsEnabled(int nIndex) const {
    if (nIndex < 0 || nIndex >= (int)m_items.size()) return FALSE;
    return m_items[(size_t)nIndex].bEnabled;
}

CRect CCheckListBox::OnGetCheckPosition(CRect rectItem, CRect rectCheckBox) {
    const int w = rectCheckBox.Width(), h = rectCheckBox.Height();
    // The passed box counts for its size alone. A 13-pixel box in a 20-pixel row with its top at
    // 40 starts at 43, one pixel in from the left.
    const int left = rectItem.left + 1, top = rectItem.top + (rectItem.Height() - h) / 2;
    return CRect(left, top, left + w, top + h);
}

CRect CCheckListBox::CheckRect(int nIndex) const {
    CRect item;
    if (GetItemRect(nIndex, &item) == LB_ERR) return CRect(0, 0, 0, 0);
    // The cast is needed because the position hook is not const. Asking it here keeps the click
    // area in step with an override that moves the box.
    return const_cast<CCheckListBox*>(this)->OnGetCheckPosition(item, CRect(0, 0, CheckSize(), CheckSize()));
}

void CCheckListBox::InvalidateCheck(int nIndex) {
    if (!m_hWnd) return;
    CRect r = CheckRect(nIndex);
    if (!r.IsRectEmpty()) InvalidateRect(&r, FALSE);
}

// Returns the row under the point, or -1 for an empty list or a point outside the rows. bInCheck
// then tells whether the point is on the box; the strip that counts takes the row's full height.
int CCheckListBox::CheckFromPoint(CPoint point, BOOL& bInCheck) const {
    bInCheck = FALSE;
    if (GetCount() <= 0) return -1;
    BOOL outside = FALSE;
    int i = (int)ItemFromPoint(point, outside);
    if (outside) return -1;
    CRect item;
    GetItemRect(i, &item);
    CRect box = CheckRect(i);
    // The box answers from the item's left edge to a pixel past it.
    CRect hit(item.left, item.top, box.right + 1, item.bottom);
    bInCheck = hit.PtInRect(point);
    return i;
}

int CCheckListBox::NextCheck(int nCheck) const {
    // Three-state boxes go 0, 1, 2, 0. With two states, a box left at 2 goes back to 0.
    if (m_nStyle == BS_AUTO3STATE || m_nStyle == BS_3STATE) return (nCheck + 1) % 3;
    return nCheck == 0 ? 1 : 0;
}

// Gives the selected rows the same value instead of toggling each, so a mixed selection ends up
// uniform. This happens when the list allows several selections and the given row is one of them;
// otherwise just that row changes. Disabled rows in the selection are passed over.
void CCheckListBox::SetSelectionCheck(int nIndex, int nCheck) {
    SetCheck(nIndex, nCheck);
    if (!(GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) || GetSel(nIndex) <= 0) return;
    int n = GetSelCount();
    if (n <= 0) return;
    std::vector<int> sel((size_t)n);
    // The count is taken again from the answer, and an error, being negative, ends the loop before
    // it starts.
    n = GetSelItems(n, sel.data());
    for (int k = 0; k < n; ++k)
        if (IsEnabled(sel[(size_t)k])) SetCheck(sel[(size_t)k], nCheck);
}

void CCheckListBox::NotifyCheckChange() {
    HWND parent = ::GetParent(m_hWnd);
    // Sent, not posted, so the parent's handler runs before this returns and may change the list.
    // The callers make it their last step. SetCheck itself does not notify.
    if (parent) ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), (LPARAM)m_hWnd);
}

// Leaves a pixel above and below the centred box: a 13-pixel box needs 15.
int CCheckListBox::MinItemHeight() const { return CheckSize() + 2; }

void CCheckListBox::PreSubclassWindow() {
    CListBox::PreSubclassWindow();
    // A control attached after its creation has already had WM_CREATE, so OnCreate will not run
    // for it and its existing rows get their states here.
    SyncCount();
    if ((GetStyle() & LBS_OWNERDRAWFIXED) && GetItemHeight(0) > 0 && GetItemHeight(0) < MinItemHeight())
        SetItemHeight(0, (UINT)MinItemHeight());
}

int CCheckListBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The control must create itself first; the count and item height are asked of it below.
    int r = (int)Default();
    if (r == -1) return -1;
    SyncCount();
    if ((GetStyle() & LBS_OWNERDRAWFIXED) && GetItemHeight(0) < MinItemHeight())
        SetItemHeight(0, (UINT)MinItemHeight());
    return r;
}

void CCheckListBox::PreMeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    MeasureItem(lpMeasureItemStruct);
    // The size from MeasureItem is kept unless the box would not fit in it.
    if ((int)lpMeasureItemStruct->itemHeight < MinItemHeight()) lpMeasureItemStruct->itemHeight = (UINT)MinItemHeight();
}

void CCheckListBox::PreDrawItem(LPDRAWITEMSTRUCT dis) {
    const int i = (int)dis->itemID;
    // An empty list that has the focus can ask for item -1, which has no row or state.
    if (i < 0 || i >= GetCount()) return;
    if ((int)m_items.size() != GetCount()) SyncCount();
    const bool enabled = IsEnabled(i) && ::IsWindowEnabled(m_hWnd);
    CRect item(dis->rcItem);
    CRect box = OnGetCheckPosition(item, CRect(0, 0, CheckSize(), CheckSize()));
    // The margin is filled in the window colour even for a selected row, so the highlight starts
    // after the box. In a row starting at 0, a 13-pixel box spans 1 to 14 and the margin ends at
    // 16.
    CRect margin(item.left, item.top, box.right + 2, item.bottom);
    ::FillRect(dis->hDC, &margin, ::GetSysColorBrush(COLOR_WINDOW));
    const int check = GetCheck(i);
    UINT state = check == 2 ? (DFCS_BUTTON3STATE | DFCS_CHECKED) : (DFCS_BUTTONCHECK | (check ? DFCS_CHECKED : 0));
    if (!enabled) state |= DFCS_INACTIVE;
    ::DrawFrameControl(dis->hDC, &box, DFC_BUTTON, state);

    // Works on a copy, so the caller's structure stays as it was while DrawItem gets a rectangle
    // without the margin.
    DRAWITEMSTRUCT rest = *dis;
    rest.rcItem.left = margin.right;
    // Selection is dropped for a disabled row, so its grey text is not put on the highlight
    // colour.
    if (!enabled) rest.itemState = (rest.itemState & ~(UINT)ODS_SELECTED) | ODS_DISABLED;
    DrawItem(&rest);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    // Without stored strings there is no text to fetch, so a derived class has to draw the rows
    // itself.
    if (!(GetStyle() & LBS_HASSTRINGS) || (int)dis->itemID < 0) return;
    HDC dc = dis->hDC;
    const bool sel = (dis->itemState & ODS_SELECTED) != 0;
    const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    ::FillRect(dc, &dis->rcItem, ::GetSysColorBrush(sel ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    COLORREF old = ::SetTextColor(
        dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    CString text;
    GetText((int)dis->itemID, text);
    RECT r = dis->rcItem;
    r.left += 2;
    ::DrawTextW(dc, text, text.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, old);
    if (dis->itemState & ODS_FOCUS) ::DrawFocusRect(dc, &dis->rcItem);
}

BOOL CCheckListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Taken before CListBox sees them, because its path would call DrawItem and MeasureItem
    // directly, without the box or the minimum height.
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
        if (CWnd::OnChildNotify(message, wParam, lParam, pResult)) return TRUE;
        if (message == WM_DRAWITEM)
            PreDrawItem((LPDRAWITEMSTRUCT)lParam);
        else
            PreMeasureItem((LPMEASUREITEMSTRUCT)lParam);
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CCheckListBox::OnLButtonDown(UINT nFlags, CPoint point) {
    // Done first, because a click on a disabled row returns without the default handling that
    // would otherwise take the focus.
    SetFocus();
    BOOL inCheck = FALSE;
    const int i = CheckFromPoint(point, inCheck);
    if (i >= 0 && !IsEnabled(i)) return;  // a disabled item takes no click
    if (i >= 0 && inCheck && (m_nStyle == BS_AUTOCHECKBOX || m_nStyle == BS_AUTO3STATE)) {
        const int next = NextCheck(GetCheck(i));
        // The default handling would change a multiple selection, so it is skipped when the
        // clicked row belongs to it.
        if ((GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) && GetSel(i) > 0) {
            SetSelectionCheck(i, next);  // the selection stays
        } else {
            SetCheck(i, next);
            Default();  // the click selects the item too
        }
        // Comes after the selection is settled, so that the parent's handler sees the new state of
        // both.
        NotifyCheckChange();
        return;
    }
    Default();
}

void CCheckListBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
    BOOL inCheck = FALSE;
    const int i = CheckFromPoint(point, inCheck);
    // The parent gets no double-click notification for a disabled row, as the default handling is
    // skipped.
    if (i >= 0 && !IsEnabled(i)) return;
    if (i >= 0 && inCheck && (m_nStyle == BS_AUTOCHECKBOX || m_nStyle == BS_AUTO3STATE)) {
        // The second click of a double click on a box toggles it again.
        SetSelectionCheck(i, NextCheck(GetCheck(i)));
        NotifyCheckChange();
        return;
    }
    Default();
}

void CCheckListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Space is handled here just for the automatic styles; otherwise the control gets the key.
    if (nChar != VK_SPACE || GetCount() <= 0 || (m_nStyle != BS_AUTOCHECKBOX && m_nStyle != BS_AUTO3STATE)) {
        Default();
        return;
    }
    const int caret = GetCaretIndex();
    if (caret < 0 || caret >= GetCount()) {
        Default();
        return;
    }
    // The key is swallowed on a disabled row, so Space cannot select it either.
    if (!IsEnabled(caret)) return;
    SetSelectionCheck(caret, NextCheck(GetCheck(caret)));
    // A single-selection list may have a caret but no selection; the row just checked then becomes
    // the selected one.
    if (!(GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) && GetCurSel() < 0) SetCurSel(caret);
    NotifyCheckChange();
}

LRESULT CCheckListBox::OnLBAddString(WPARAM wParam, LPARAM lParam) {
    const size_t before = m_items.size();
    LRESULT r = Default();
    // The result is the row's final position, which a sorted list chooses. Adding at row 1 of
    // three finds before at 3 and the count at 4, so a blank state goes in at 1 and the old states
    // 1 and 2 become 2 and 3. A failed call, or a count that did not grow by exactly one, falls
    // back to SyncCount.
    if (r >= 0 && (int)before == GetCount() - 1 && (size_t)r <= before)
        m_items.insert(m_items.begin() + (ptrdiff_t)r, CheckItem{});
    else
        SyncCount();
    return r;
}

// Can share the code because it relies on the returned position, not on the index asked for.
LRESULT CCheckListBox::OnLBInsertString(WPARAM wParam, LPARAM lParam) { return OnLBAddString(wParam, lParam); }

LRESULT CCheckListBox::OnLBDeleteString(WPARAM wParam, LPARAM lParam) {
    LRESULT r = Default();
    // Erasing at the deleted row keeps the later states with their strings; SyncCount alone would
    // drop the last state instead.
    if (r != LB_ERR && (size_t)wParam < m_items.size()) m_items.erase(m_items.begin() + (ptrdiff_t)wParam);
    SyncCount();
    return r;
}

LRESULT CCheckListBox::OnLBResetContent(WPARAM wParam, LPARAM lParam) {
    // Cleared before the control empties itself, so requests sent meanwhile find no old states.
    m_items.clear();
    return Default();
}
