/*
 * Supplies the edit list with a one-column list view and edits its labels in place. The base class
 * reaches items through the methods here, which return neutral values when the list window is
 * gone. EditItem puts m_wndEdit over the list view's own label editor and disables the buttons;
 * OnEndLabelEdit hands the text to the base class and enables them. Keys come in by two paths,
 * OnKeyDown and PreTranslateMessage, and both look for a button first. PreTranslateMessage also
 * turns a click on an already selected label into an edit.
 */
#include "ui/controls/RuzaEditListBox.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaListCtrl.h"
#include "ui/foundation/RuzaWindowGuard.h"

IMPLEMENT_DYNAMIC(CRuzaEditListBox, CRuzaEditListBase)

namespace {
// The ON_NOTIFY entries below match this id, so it must stay apart from the button ids, which
// begin at 2.
constexpr UINT kEditListListId = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaEditListBox, CRuzaEditListBase)
    ON_NOTIFY(LVN_KEYDOWN, kEditListListId, &CRuzaEditListBox::OnKeyDown)
    ON_NOTIFY(NM_DBLCLK, kEditListListId, &CRuzaEditListBox::OnDblClk)
    ON_NOTIFY(LVN_GETDISPINFO, kEditListListId, &CRuzaEditListBox::OnGetDispInfo)
    ON_NOTIFY(LVN_ENDLABELEDIT, kEditListListId, &CRuzaEditListBox::OnEndLabelEdit)
    ON_NOTIFY(LVN_ITEMCHANGED, kEditListListId, &CRuzaEditListBox::OnItemChanged)
END_MESSAGE_MAP()

CRuzaEditListBox::CRuzaEditListBox() : m_pWndList(NULL), m_ptClick(-1, -1) {}

CRuzaEditListBox::~CRuzaEditListBox() {
    if (m_pWndList != NULL) {
        // The list window is destroyed before its object is deleted.
        if (m_pWndList->GetSafeHwnd() != NULL) m_pWndList->DestroyWindow();
        delete m_pWndList;
        m_pWndList = NULL;
    }
    if (m_wndEdit.GetSafeHwnd() != NULL) m_wndEdit.UnsubclassWindow();
}

// The pointer alone proves nothing: the list object can outlive its window, so both handles are
// checked.
BOOL CRuzaEditListBox::HasList() const {
    return GetSafeHwnd() != NULL && m_pWndList != NULL && m_pWndList->GetSafeHwnd() != NULL;
}

HWND CRuzaEditListBox::GetListHwnd() const { return m_pWndList != NULL ? m_pWndList->GetSafeHwnd() : NULL; }

CWnd* CRuzaEditListBox::OnCreateList() {
    if (GetSafeHwnd() == NULL) return NULL;
    // A list whose window went with an earlier window of this object goes.
    if (m_pWndList != NULL && m_pWndList->GetSafeHwnd() == NULL) {
        delete m_pWndList;
        m_pWndList = NULL;
    }
    // A live list is kept, and NULL tells Init that there is nothing new to lay out.
    if (m_pWndList != NULL) return NULL;
    m_pWndList = new CRuzaListCtrl;
    m_pWndList->SetVisualManagerStyle(m_bVisualManagerStyle);
    // LVS_EDITLABELS is needed for LVM_EDITLABEL to work, and LVS_SINGLESEL lets GetSelItem stand
    // for the whole selection. LVS_SHOWSELALWAYS keeps the selection visible while the focus is
    // elsewhere.
    if (!m_pWndList->CWnd::CreateEx(WS_EX_CLIENTEDGE, _T("SysListView32"), _T(""),
                                    WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_EDITLABELS |
                                  LVS_NOCOLUMNHEADER,
                              CRect(0, 0, 0, 0), this, kEditListListId)) {
        delete m_pWndList;
        m_pWndList = NULL;
        return NULL;
    }
    m_pWndList->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The width is settled later by OnSizeList, when the layout runs.
    m_pWndList->InsertColumn(0, _T(""), LVCFMT_LEFT, -1);
    return m_pWndList;
}

void CRuzaEditListBox::OnSizeList() {
    if (!HasList()) return;
    CRect client;
    GetClientRect(client);
    // Room is left for both borders and a vertical scroll bar, so that its appearing does not
    // force a horizontal one. With a client width of 200, edges of 2 and a bar of 17, the column
    // is 200 - 4 - 17 = 179.
    m_pWndList->SetColumnWidth(0, client.Width() - 2 * ::GetSystemMetrics(SM_CXEDGE) -
                                      ::GetSystemMetrics(SM_CXVSCROLL));
}

// ---------------------------------------------------------------- items

int CRuzaEditListBox::AddItem(const CString& text, DWORD_PTR data, int index) {
    if (!HasList()) return -1;
    // A negative index appends; otherwise the item goes in before the one now at that index.
    if (index < 0) index = m_pWndList->GetItemCount();
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    item.iItem = index;
    item.pszText = const_cast<LPTSTR>((LPCTSTR)text);
    item.lParam = (LPARAM)data;
    item.state = 0;
    const int added = (int)m_pWndList->SendMessage(LVM_INSERTITEM, 0, (LPARAM)&item);
    // Kept as the layer always did: the first item becomes selected.
    if (added >= 0) m_pWndList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return added;
}

// TRUE means that the selected item was removed and the selection passed to a neighbour. FALSE
// also comes back when an unselected or the last remaining item was removed, so it is no sign of
// failure.
BOOL CRuzaEditListBox::RemoveItem(int index) {
    if (!HasList()) return FALSE;
    // Asked before the deletion, as the index means another item afterwards.
    const BOOL wasSelected = GetSelItem() == index;
    if (!m_pWndList->DeleteItem(index)) return FALSE;
    const int count = GetCount();
    if (!wasSelected || count <= 0) return FALSE;
    // The item that slid into the gap is selected, or the new last one. Of three items, removing 1
    // selects the new item 1, and removing 2 selects 1.
    SelectItem(index < count ? index : count - 1);
    return TRUE;
}

// Without a list the count is -1, not 0.
int CRuzaEditListBox::GetCount() const { return HasList() ? m_pWndList->GetItemCount() : -1; }

int CRuzaEditListBox::GetSelItem() const {
    // The search starts at -1, before the first item, and yields -1 if nothing is selected.
    return HasList() ? (int)m_pWndList->SendMessage(LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED) : -1;
}

BOOL CRuzaEditListBox::SelectItem(int index) {
    if (!HasList()) return FALSE;
    // Selection and focus are set together, since PreTranslateMessage wants both before a click on
    // the label starts an edit.
    if (!m_pWndList->SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED)) return FALSE;
    m_pWndList->EnsureVisible(index, FALSE);
    return TRUE;
}

CString CRuzaEditListBox::GetItemText(int index) const {
    return HasList() ? m_pWndList->GetItemText(index, 0) : CString();
}

void CRuzaEditListBox::SetItemText(int index, const CString& text) {
    if (HasList()) m_pWndList->SetItemText(index, 0, text);
}

DWORD_PTR CRuzaEditListBox::GetItemData(int index) const { return HasList() ? m_pWndList->GetItemData(index) : 0; }

void CRuzaEditListBox::SetItemData(int index, DWORD_PTR data) {
    if (HasList()) m_pWndList->SetItemData(index, data);
}

// Opens the label editor for one item and dresses it as m_wndEdit. FALSE means that no editor was
// opened, and the buttons then stay as they were.
BOOL CRuzaEditListBox::EditItem(int index) {
    m_wndEdit.SetParentList(NULL, FALSE);
    if (!HasList()) return FALSE;
    // The list view needs the focus to open a label editor.
    m_pWndList->SetFocus();
    const HWND editor = (HWND)m_pWndList->SendMessage(LVM_EDITLABEL, (WPARAM)index);
    if (editor == NULL || !::IsWindow(editor)) return FALSE;
    // The object may still be attached to the previous editor, and it can subclass one window at a
    // time.
    if (m_wndEdit.GetSafeHwnd() != NULL) m_wndEdit.UnsubclassWindow();
    m_wndEdit.SubclassWindow(editor);
    m_wndEdit.EnableBrowseButton(FALSE, _T("..."));
    m_wndEdit.m_bVisualManagerStyle = m_bVisualManagerStyle;
    CRect label, window;
    m_pWndList->GetItemRect(index, label, LVIR_LABEL);
    m_wndEdit.GetWindowRect(window);
    // The editor gets the full label width with its own height. This comes before
    // SetParentList(this, TRUE), because CRuzaEditListEdit refuses size changes once it is locked.
    m_wndEdit.SetWindowPos(NULL, -1, -1, label.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndEdit.SetParentList(this, TRUE);
    // Keeps New, Delete and the moves from being clicked while a label is open; OnEndLabelEdit
    // turns the buttons on again.
    EnableButtons(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- list notifications

void CRuzaEditListBox::OnKeyDown(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(header);
    BYTE modifiers = 0;
    // The notification carries no modifier state, so the keys are asked directly; the high bit
    // means down now.
    if (::GetAsyncKeyState(VK_CONTROL) & 0x8000) modifiers |= FCONTROL;
    if (::GetAsyncKeyState(VK_MENU) & 0x8000) modifiers |= FALT;
    if (::GetAsyncKeyState(VK_SHIFT) & 0x8000) modifiers |= FSHIFT;
    const int button = FindButtonByKey(key->wVKey, modifiers);
    if (button >= 0)
        OnClickButton(button);
    else
        OnKey(key->wVKey, modifiers);
}

void CRuzaEditListBox::OnDblClk(NMHDR*, LRESULT* result) {
    *result = 0;
    const int sel = GetSelItem();
    // A double click with nothing selected adds an item, provided the New button is there;
    // otherwise the selected item is edited.
    if ((m_uiStandardButtons & kButtonNew) != 0 && sel < 0)
        CreateNewItem();
    else if (sel >= 0)
        EditItem(sel);
}

void CRuzaEditListBox::OnGetDispInfo(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    if ((info->item.mask & LVIF_IMAGE) != 0) info->item.iImage = OnGetImage(&info->item);
}

void CRuzaEditListBox::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    // OnEndEditLabel calls hooks such as OnAfterRenameItem, whose code may destroy this window;
    // the buttons are then not touched.
    const CRuzaWindowGuard guard(this);
    m_wndEdit.SetParentList(NULL, FALSE);
    // The text is NULL when the edit was cancelled. The result stays 0, so the list view does not
    // store the text itself and SetItemText in the base class does it.
    OnEndEditLabel(info->item.pszText);
    if (guard.IsAlive()) EnableButtons(TRUE);
}

void CRuzaEditListBox::OnItemChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // The XOR keeps changes of the selected bit and drops the rest: an item that just gains the
    // focus while already selected is not reported.
    if ((change->uChanged & LVIF_STATE) != 0 &&
        ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) != 0)
        OnSelectionChanged();
}

// Sees messages before the list view does, to catch Alt shortcuts and to start an edit when an
// already selected label is pressed and released in place.
BOOL CRuzaEditListBox::PreTranslateMessage(MSG* pMsg) {
    // Our own: Alt with a key arrives as WM_SYSKEYDOWN, which the list view
    // does not report as LVN_KEYDOWN; the buttons' Alt keys are found here.
    if (pMsg->message == WM_SYSKEYDOWN && HasList() && pMsg->hwnd == m_pWndList->GetSafeHwnd()) {
        // The message itself stands for Alt, so just Ctrl and Shift are asked for.
        BYTE modifiers = FALT;
        if (::GetAsyncKeyState(VK_CONTROL) & 0x8000) modifiers |= FCONTROL;
        if (::GetAsyncKeyState(VK_SHIFT) & 0x8000) modifiers |= FSHIFT;
        const int button = FindButtonByKey((WORD)pMsg->wParam, modifiers);
        if (button >= 0) {
            OnClickButton(button);
            return TRUE;
        }
    }
    // With an editor open, or when the click is what brings the focus to the list, the press is
    // left to the list view.
    if (pMsg->message == WM_LBUTTONDOWN && HasList() && m_pWndList->SendMessage(LVM_GETEDITCONTROL) == 0 &&
        ::GetFocus() == m_pWndList->GetSafeHwnd()) {
        m_ptClick = CPoint(-1, -1);
        // The casts to short keep negative coordinates, which occur when the mouse is left of or
        // above the window.
        CPoint point((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
        ::MapWindowPoints(pMsg->hwnd, m_pWndList->GetSafeHwnd(), &point, 1);
        LVHITTESTINFO hit{};
        hit.pt = point;
        const int item = (int)m_pWndList->SendMessage(LVM_HITTEST, 0, (LPARAM)&hit);
        // The item must be selected and focused already, so a first click selects and a second one
        // edits.
        if (item >= 0 && (hit.flags & LVHT_ONITEMLABEL) != 0 &&
            (m_pWndList->GetItemState(item, LVIS_SELECTED | LVIS_FOCUSED) & (LVIS_SELECTED | LVIS_FOCUSED)) ==
                (LVIS_SELECTED | LVIS_FOCUSED)) {
            m_ptClick = point;
            // With the capture here, the release arrives even if the mouse has left the list. It
            // then carries this window's handle, which is why points are mapped from pMsg->hwnd.
            SetCapture();
            return TRUE;
        }
    } else if (pMsg->message == WM_LBUTTONUP && m_ptClick != CPoint(-1, -1)) {
        ReleaseCapture();
        CPoint point((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
        if (HasList()) {
            ::MapWindowPoints(pMsg->hwnd, m_pWndList->GetSafeHwnd(), &point, 1);
            LVHITTESTINFO hit{};
            hit.pt = point;
            const int item = (int)m_pWndList->SendMessage(LVM_HITTEST, 0, (LPARAM)&hit);
            const CPoint press = m_ptClick;
            // Cleared before EditItem, so no press is pending while the editor opens.
            m_ptClick = CPoint(-1, -1);
            // Moving as far as the drag threshold cancels the edit: with a threshold of 4, a shift
            // of 3 still edits and 4 does not.
            if (item >= 0 && abs(point.x - press.x) < ::GetSystemMetrics(SM_CXDRAG) &&
                abs(point.y - press.y) < ::GetSystemMetrics(SM_CYDRAG))
                EditItem(item);
        }
        m_ptClick = CPoint(-1, -1);
        return TRUE;
    }
    return CRuzaEditListBase::PreTranslateMessage(pMsg);
}
