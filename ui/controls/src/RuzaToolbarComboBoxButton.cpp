/*
 * Puts a combo box into a toolbar button. The button keeps the items and their data in two
 * parallel lists, and creates a combo window when it gets a parent window. That window is kept
 * hidden and supplies the drop-down list, while OnDraw paints the field and, for the drop-down
 * style, a separate edit window lies over it. OnChangeParentWnd builds and fills the windows and
 * AdjustWindowRects places them. Notices reach NotifyCommand, which updates text and selection and
 * repeats them in other buttons with the same command. CopyFrom and Serialize carry the contents
 * without the windows.
 */
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/controls/RuzaHelpComboBoxButton.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "ole/oleacc.h"
#include "ui/controls/RuzaComboBox.h"
#include "ui/controls/RuzaComboEdit.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/RuzaArchiveGate.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/controls/src/ToolbarButtonWindows.h"

#include <algorithm>
#include <cwchar>
#include <vector>

// The plain schema number makes MFC reject a stored object with another number. The help combo
// below adds VERSIONABLE_SCHEMA, which leaves the handling of other numbers to the class.
IMPLEMENT_SERIAL(CRuzaToolbarComboBoxButton, CRuzaToolbarButton, 1)
IMPLEMENT_SERIAL(CRuzaHelpComboBoxButton, CRuzaToolbarComboBoxButton, VERSIONABLE_SCHEMA | 1)

BOOL CRuzaToolbarComboBoxButton::m_bFlat = TRUE;

namespace {
// The list blocks of the items and their data.
constexpr INT_PTR kItemBlockSize = 10;
// Data versions from which the context menu id is stored (above 0x6040F).
constexpr int kDataVersionComboMenuId = 0x60410;
// Saved major versions above this one carry the prompt and its colour.
constexpr int kMajorVersionComboPrompt = 20;

// Either owner-drawn flag is enough. OnDraw then has the combo window paint the selected item
// instead of writing the text itself.
BOOL IsOwnerDrawnStyle(DWORD style) { return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
// The low two bits hold a value and not separate flags: 1 is simple, 2 is drop-down and 3 is
// drop-down list. Testing the CBS_DROPDOWN bit alone would accept 3 as well, and a drop-down list
// would get an edit window it must not have.
BOOL IsDropDownStyle(DWORD style) { return (style & 0x3) == CBS_DROPDOWN; }
// Set while a change is repeated in the copies: their windows' own change
// notices are not repeated again.
BOOL g_bUpdatingComboCopies = FALSE;

// Setting a text that is already there would still move the caret of an edit and raise a change
// notice, so the current text is compared first. A missing window is passed over.
void SetWindowTextIfOther(CWnd* wnd, const CString& text) {
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL)
        return;
    CString current;
    wnd->GetWindowText(current);
    if (current != text)
        wnd->SetWindowText(text);
}

// The first item stored fills an empty edit text, and its window.
void RuzaComboButtonTakeFirstText(CString& edit, CWnd* editWnd, LPCTSTR item) {
    // Only an empty text is filled, so adding more items later leaves the shown or typed text
    // alone.
    if (!edit.IsEmpty())
        return;
    edit = item;
    if (editWnd != NULL && editWnd->GetSafeHwnd() != NULL)
        editWnd->SetWindowText(edit);
}
}  // namespace

// ---------------------------------------------------------------- construction

CRuzaToolbarComboBoxButton::CRuzaToolbarComboBoxButton()
    : m_lstItems(kItemBlockSize), m_lstItemData(kItemBlockSize) {
    m_dwStyle = kDefaultComboStyle;
    m_iWidth = kDefaultWidth;
    Initialize();
}

// The caller's style is joined with kComboWindowBits, and a width of 0 asks for the default width.
// Both members are set here because Initialize does not touch them.
CRuzaToolbarComboBoxButton::CRuzaToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth)
    : CRuzaToolbarButton(uiID, iImage), m_lstItems(kItemBlockSize), m_lstItemData(kItemBlockSize) {
    m_dwStyle = dwStyle | kComboWindowBits;
    m_iWidth = iWidth == 0 ? kDefaultWidth : iWidth;
    Initialize();
}

// Shared by the constructors. It must run before anything that tests the window pointers, as it is
// what sets them to NULL.
void CRuzaToolbarComboBoxButton::Initialize() {
    m_bIsStandalone = FALSE;
    m_bIsRibbonPushLook = FALSE;
    m_bIsRibbonEditColors = FALSE;
    m_bAlternateNormalImage = FALSE;
    m_pWndCombo = NULL;
    m_pWndEdit = NULL;
    m_iSelIndex = -1;
    m_bHorizontal = TRUE;
    m_nDropDownHeight = kDefaultDropDownHeight;
    m_bIsHotEdit = FALSE;
    // Zero stands for no context menu; a colour of -1 on the next line makes OnDraw ask the visual
    // manager for the prompt colour.
    m_uiMenuResID = 0;
    m_clrPrompt = (COLORREF)-1;
}

// The button owns both windows. The edit was constructed with a reference to this button, so it
// has to go before the button does.
CRuzaToolbarComboBoxButton::~CRuzaToolbarComboBoxButton() {
    toolbarwindows::DestroyButtonWindow(m_pWndEdit);
    toolbarwindows::DestroyButtonWindow(m_pWndCombo);
}

// ---------------------------------------------------------------- items

int CRuzaToolbarComboBoxButton::FindItem(LPCTSTR lpszText) const {
    // The comparison below is exact and case-sensitive, and the first match wins. Null or unknown
    // text gives -1.
    if (lpszText == NULL)
        return -1;
    int index = 0;
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != NULL; ++index)
        if (m_lstItems.GetNext(pos) == lpszText)
            return index;
    return -1;
}

// Stores the item unless its text is in the list already, then brings the window in line and makes
// the item current there. The two lists must grow together, since position n in one belongs to
// position n in the other.
INT_PTR CRuzaToolbarComboBoxButton::AddItem(LPCTSTR lpszItem, DWORD_PTR dwData) {
    if (lpszItem == NULL)
        return -1;
    RuzaComboButtonTakeFirstText(m_strEdit, m_pWndEdit, lpszItem);
    int index = FindItem(lpszItem);
    if (index < 0) {
        m_lstItems.AddTail(lpszItem);
        m_lstItemData.AddTail(dwData);
        index = (int)m_lstItems.GetCount() - 1;
    }
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL) {
        const HWND combo = m_pWndCombo->GetSafeHwnd();
        // A start of -1 searches the window's whole list, so a text that the window already holds
        // is reused and not added twice.
        LRESULT entry = ::SendMessage(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)lpszItem);
        if (entry == CB_ERR)
            entry = ::SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)lpszItem);
        ::SendMessage(combo, CB_SETCURSEL, (WPARAM)entry, 0);
        ::SendMessage(combo, CB_SETITEMDATA, (WPARAM)entry, (LPARAM)dwData);
        ::SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
    }
    // The index of the text, also when it was stored already (the count
    // less one would name another item then).
    return index;
}

// Works like AddItem but keeps the order given by Compare, which holds only if the earlier items
// were put in by the same order. A text already present stays where it is.
INT_PTR CRuzaToolbarComboBoxButton::AddSortedItem(LPCTSTR lpszItem, DWORD_PTR dwData) {
    if (lpszItem == NULL)
        return -1;
    RuzaComboButtonTakeFirstText(m_strEdit, m_pWndEdit, lpszItem);
    int index = FindItem(lpszItem);
    BOOL appended = FALSE;
    if (index < 0) {
        index = 0;
        POSITION pos = m_lstItems.GetHeadPosition();
        POSITION posData = m_lstItemData.GetHeadPosition();
        // Walks past the items that are not greater and stops at the first greater one. With "a"
        // and "c" stored, "b" passes "a", stops at "c" with index 1, and goes in before it. Both
        // positions move in step so that the data lands in the same place.
        while (pos != NULL && Compare(lpszItem, m_lstItems.GetAt(pos)) >= 0) {
            m_lstItems.GetNext(pos);
            m_lstItemData.GetNext(posData);
            ++index;
        }
        if (pos == NULL) {
            m_lstItems.AddTail(lpszItem);
            m_lstItemData.AddTail(dwData);
            appended = TRUE;
        } else {
            m_lstItems.InsertBefore(pos, lpszItem);
            m_lstItemData.InsertBefore(posData, dwData);
        }
    }
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL) {
        const HWND combo = m_pWndCombo->GetSafeHwnd();
        LRESULT entry = ::SendMessage(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)lpszItem);
        // CB_INSERTSTRING puts the text at the given index without sorting, so the window follows
        // the order of the list. An item that went to the end of the list is added instead.
        if (entry == CB_ERR)
            entry = appended ? ::SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)lpszItem)
                             : ::SendMessage(combo, CB_INSERTSTRING, (WPARAM)index, (LPARAM)lpszItem);
        ::SendMessage(combo, CB_SETCURSEL, (WPARAM)entry, 0);
        ::SendMessage(combo, CB_SETITEMDATA, (WPARAM)entry, (LPARAM)dwData);
        ::SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
    }
    return index;
}

// Orders by character code, not by language rules, so "Z" comes before "a". Null counts as an
// empty text.
int CRuzaToolbarComboBoxButton::Compare(LPCTSTR lpszItem1, LPCTSTR lpszItem2) {
    return std::wcscmp(lpszItem1 != NULL ? lpszItem1 : L"", lpszItem2 != NULL ? lpszItem2 : L"");
}

// An index of -1 means the current selection, asked from the window if there is one and otherwise
// from m_iSelIndex. The result points into the stored string, so it stays good only until that
// item is changed or removed; no such item gives NULL.
LPCTSTR CRuzaToolbarComboBoxButton::GetItem(int iIndex) const {
    if (iIndex == -1) {
        if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL)
            iIndex = (int)::SendMessage(m_pWndCombo->GetSafeHwnd(), CB_GETCURSEL, 0, 0);
        else
            iIndex = m_iSelIndex;
        if (iIndex < 0)
            return NULL;
    }
    POSITION pos = iIndex >= 0 ? m_lstItems.FindIndex(iIndex) : NULL;
    return pos != NULL ? (LPCTSTR)m_lstItems.GetAt(pos) : NULL;
}

// Takes -1 as the current selection, as GetItem does. While the window exists its data are used
// and not those of the list, and an index without an item gives 0.
DWORD_PTR CRuzaToolbarComboBoxButton::GetItemData(int iIndex) const {
    const BOOL window = m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL;
    if (iIndex == -1) {
        iIndex = window ? (int)::SendMessage(m_pWndCombo->GetSafeHwnd(), CB_GETCURSEL, 0, 0) : m_iSelIndex;
        if (iIndex < 0)
            return 0;
    }
    if (window) {
        const LRESULT data = ::SendMessage(m_pWndCombo->GetSafeHwnd(), CB_GETITEMDATA, (WPARAM)iIndex, 0);
        return data == CB_ERR ? 0 : (DWORD_PTR)data;
    }
    POSITION pos = iIndex >= 0 ? m_lstItemData.FindIndex(iIndex) : NULL;
    return pos != NULL ? m_lstItemData.GetAt(pos) : 0;
}

// Negative indexes clear the selection and indexes past the last item are refused. Without a
// window the index is just remembered, the text stays as it is, and OnChangeParentWnd applies the
// selection when it creates the combo.
BOOL CRuzaToolbarComboBoxButton::SelectItem(int iIndex, BOOL bNotify) {
    if (iIndex >= (int)m_lstItems.GetCount())
        return FALSE;
    m_iSelIndex = std::max(iIndex, -1);
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL)
        return TRUE;
    const HWND combo = m_pWndCombo->GetSafeHwnd();
    if (m_iSelIndex >= 0) {
        const int length = (int)::SendMessage(combo, CB_GETLBTEXTLEN, (WPARAM)m_iSelIndex, 0);
        // The reported length leaves out the terminator, so a text of 3 characters needs a buffer
        // of 4. An error comes back as -1 and yields a buffer of 1 that holds an empty text.
        std::vector<wchar_t> text((size_t)std::max(length, 0) + 1, 0);
        if (length >= 0)
            ::SendMessage(combo, CB_GETLBTEXT, (WPARAM)m_iSelIndex, (LPARAM)text.data());
        m_strEdit = text.data();
    } else {
        m_strEdit.Empty();
    }
    SetWindowTextIfOther(m_pWndEdit, m_strEdit);
    // The text was refreshed above, so when the window already has this selection there is nothing
    // left to set or to announce.
    if ((int)::SendMessage(combo, CB_GETCURSEL, 0, 0) == m_iSelIndex)
        return TRUE;
    if (::SendMessage(combo, CB_SETCURSEL, (WPARAM)m_iSelIndex, 0) == CB_ERR)
        return FALSE;
    // CB_SETCURSEL sends no notice of its own. Passing the code by hand runs the same steps as a
    // choice made by the user, including the update of the copies.
    if (bNotify)
        NotifyCommand(CBN_SELENDOK);
    return TRUE;
}

// Selects the first item with this data value. The argument type picks the overload: an int is a
// position, a DWORD_PTR is item data.
BOOL CRuzaToolbarComboBoxButton::SelectItem(DWORD_PTR dwData) {
    int index = 0;
    for (POSITION pos = m_lstItemData.GetHeadPosition(); pos != NULL; ++index)
        if (m_lstItemData.GetNext(pos) == dwData)
            return SelectItem(index);
    return FALSE;
}

BOOL CRuzaToolbarComboBoxButton::SelectItem(LPCTSTR lpszText) {
    const int index = FindItem(lpszText);
    return index >= 0 && SelectItem(index);
}

// Both positions are looked up before anything is removed, so a bad index leaves the two lists
// equally long and returns FALSE.
BOOL CRuzaToolbarComboBoxButton::DeleteItem(int iIndex) {
    POSITION pos = iIndex >= 0 ? m_lstItems.FindIndex(iIndex) : NULL;
    POSITION posData = iIndex >= 0 ? m_lstItemData.FindIndex(iIndex) : NULL;
    if (pos == NULL || posData == NULL)
        return FALSE;
    m_lstItems.RemoveAt(pos);
    m_lstItemData.RemoveAt(posData);
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL)
        ::SendMessage(m_pWndCombo->GetSafeHwnd(), CB_DELETESTRING, (WPARAM)iIndex, 0);
    // Keeps the selection on the same item. With item 3 selected, deleting item 1 moves the
    // selection to 2, deleting item 3 clears it, and deleting item 5 leaves it alone.
    if (m_iSelIndex == iIndex)
        m_iSelIndex = -1;
    else if (m_iSelIndex > iIndex)
        --m_iSelIndex;
    return TRUE;
}

// Empties the text as well as the lists, so the next item added supplies the text again through
// RuzaComboButtonTakeFirstText.
void CRuzaToolbarComboBoxButton::RemoveAllItems() {
    m_lstItems.RemoveAll();
    m_lstItemData.RemoveAll();
    m_iSelIndex = -1;
    m_strEdit.Empty();
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL)
        ::SendMessage(m_pWndCombo->GetSafeHwnd(), CB_RESETCONTENT, 0, 0);
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->SetWindowText(_T(""));
}

// Changes the shown text alone: the items are not searched and m_iSelIndex keeps its value. Null
// clears the text.
void CRuzaToolbarComboBoxButton::SetText(LPCTSTR lpszText) {
    m_strEdit = lpszText != NULL ? lpszText : _T("");
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL)
        m_pWndCombo->SetWindowText(m_strEdit);
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->SetWindowText(m_strEdit);
}

// The height takes effect through OnMove, since AdjustWindowRects passes it to the combo window as
// the window height.
void CRuzaToolbarComboBoxButton::SetDropDownHeight(int nHeight) {
    if (m_nDropDownHeight == nHeight)
        return;
    m_nDropDownHeight = nHeight;
    OnMove();
}

// Without an edit window the prompt is just stored; CreateEdit hands it over when the edit is
// made, and OnDraw paints it for a combo that has no edit.
void CRuzaToolbarComboBoxButton::SetPrompt(LPCTSTR lpszPrompt, COLORREF clrPrompt) {
    m_strPrompt = lpszPrompt != NULL ? lpszPrompt : _T("");
    m_clrPrompt = clrPrompt;
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->SetPrompt(m_strPrompt, m_clrPrompt, TRUE);
}

// The flag makes OnDraw paint the field highlighted whatever the toolbar asks for. An unchanged
// value costs no redraw.
void CRuzaToolbarComboBoxButton::SetOptionAndRedraw(BOOL bHot) {
    if (m_bIsHotEdit == bHot)
        return;
    m_bIsHotEdit = bHot;
    RedrawComboRect(TRUE);
}

// The field is painted by OnDraw on the parent, not by the hidden combo window, so it is the
// parent's area that has to be invalidated. UpdateWindow paints it at once.
void CRuzaToolbarComboBoxButton::RedrawComboRect(BOOL erase) {
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL)
        return;
    CWnd* parent = m_pWndCombo->GetParent();
    if (parent == NULL || parent->GetSafeHwnd() == NULL)
        return;
    parent->InvalidateRect(m_rectCombo, erase);
    parent->UpdateWindow();
}

BOOL CRuzaToolbarComboBoxButton::IsDroppedDownCombo() const {
    return m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL &&
           ::SendMessage(m_pWndCombo->GetSafeHwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// In customize mode the disabled style does not count; there the button is usable as long as it is
// editable.
BOOL CRuzaToolbarComboBoxButton::IsDisabledNow() const {
    return CRuzaToolBar::IsCustomizeMode() ? !IsEditable() : (m_nStyle & kStyleDisabled) != 0;
}

int CRuzaToolbarComboBoxButton::GetCommandButtons(UINT uiCmd, CObList& listButtons) {
    return CRuzaToolBar::GetCommandButtonsOfKind(uiCmd, listButtons, RUNTIME_CLASS(CRuzaToolbarComboBoxButton));
}

// Runs the step on the other buttons with the same command that are of this button's class or
// derived from it. The static_cast relies on GetCommandButtons asking for combo buttons alone.
void CRuzaToolbarComboBoxButton::ForEachCopy(const std::function<void(CRuzaToolbarComboBoxButton&)>& step) {
    CObList buttons;
    GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        auto* other = static_cast<CRuzaToolbarComboBoxButton*>(buttons.GetNext(pos));
        if (other != this && other->IsKindOf(GetRuntimeClass()))
            step(*other);
    }
}

// ---------------------------------------------------------------- windows

CRuzaComboBox* CRuzaToolbarComboBoxButton::CreateCombo(CWnd* pWndParent, const CRect& rect) {
    auto* combo = new CRuzaComboBox;
    if (!combo->Create(m_dwStyle, rect, pWndParent, m_nID)) {
        delete combo;
        return NULL;
    }
    return combo;
}

// Gives the edit a reference to this button and any prompt that was set before the edit existed.
// As with the combo, a failed creation frees the object and returns NULL.
CRuzaComboEdit* CRuzaToolbarComboBoxButton::CreateEdit(CWnd* pWndParent, const CRect& rect, DWORD dwEditStyle) {
    auto* edit = new CRuzaComboEdit(*this);
    if (!edit->Create(dwEditStyle, rect, pWndParent, m_nID)) {
        delete edit;
        return NULL;
    }
    if (!m_strPrompt.IsEmpty())
        edit->SetPrompt(m_strPrompt, m_clrPrompt, FALSE);
    return edit;
}

HWND CRuzaToolbarComboBoxButton::GetHwnd() { return m_pWndCombo != NULL ? m_pWndCombo->GetSafeHwnd() : NULL; }

// Makes the window the source and rebuilds both lists from it, so they end up with the same
// length. The combo window must exist; the callers check that first.
void CRuzaToolbarComboBoxButton::ReadListsFromWindow() {
    const HWND combo = m_pWndCombo->GetSafeHwnd();
    m_lstItems.RemoveAll();
    OnAfterItemsCopied();
    m_lstItemData.RemoveAll();
    const int count = (int)::SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (int index = 0; index < count; ++index) {
        const int length = (int)::SendMessage(combo, CB_GETLBTEXTLEN, (WPARAM)index, 0);
        std::vector<wchar_t> text((size_t)std::max(length, 0) + 1, 0);
        if (length >= 0)
            ::SendMessage(combo, CB_GETLBTEXT, (WPARAM)index, (LPARAM)text.data());
        m_lstItems.AddTail(text.data());
        m_lstItemData.AddTail((DWORD_PTR)::SendMessage(combo, CB_GETITEMDATA, (WPARAM)index, 0));
    }
}

// A button that keeps its parent keeps its windows, with the text and selection in them. For a new
// parent the old windows are destroyed and fresh ones are filled from the lists, and for no parent
// the button is left with its lists alone.
void CRuzaToolbarComboBoxButton::OnChangeParentWnd(CWnd* pWndParent) {
    CRuzaToolbarButton::OnChangeParentWnd(pWndParent);
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL) {
        CWnd* current = m_pWndCombo->GetParent();
        if (current != NULL && pWndParent != NULL && current->GetSafeHwnd() == pWndParent->GetSafeHwnd())
            return;
    }
    toolbarwindows::DestroyButtonWindow(m_pWndCombo);
    toolbarwindows::DestroyButtonWindow(m_pWndEdit);
    if (pWndParent == NULL || pWndParent->GetSafeHwnd() == NULL)
        return;

    const BOOL disabled = CRuzaToolBar::IsCustomizeMode() || (m_nStyle & kStyleDisabled) != 0;
    // A provisional rectangle for the creation. AdjustWindowRects sets the final place below, once
    // both windows exist.
    CRect rect = m_rect;
    rect.DeflateRect(2, 0);
    rect.bottom = rect.top + m_nDropDownHeight;
    if ((m_pWndCombo = CreateCombo(pWndParent, rect)) == NULL)
        return;
    m_pWndCombo->EnableWindow(!disabled);
    m_pWndCombo->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    CRuzaSystemData& data = GetGlobalData();
    // A drop-down list takes no typing, so it gets no edit and OnDraw writes its text.
    if (IsDropDownStyle(m_dwStyle)) {
        DWORD editStyle = kEditStyle;
        if ((m_dwStyle & WS_TABSTOP) != 0)
            editStyle |= WS_TABSTOP;
        if ((m_pWndEdit = CreateEdit(pWndParent, rect, editStyle)) == NULL)
            return;
        m_pWndEdit->SendMessage(WM_SETFONT, (WPARAM)data.fontRegular.GetSafeHandle(), TRUE);
        if (CWnd* owner = pWndParent->GetOwner())
            m_pWndEdit->SetOwner(owner);
        m_pWndEdit->EnableWindow(!disabled);
        m_pWndEdit->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    AdjustWindowRects();
    m_pWndCombo->SendMessage(WM_SETFONT, (WPARAM)data.fontRegular.GetSafeHandle());

    const HWND combo = m_pWndCombo->GetSafeHwnd();
    // An empty window is filled from the lists, item and data side by side, and then takes over
    // the remembered selection.
    if (::SendMessage(combo, CB_GETCOUNT, 0, 0) <= 0) {
        ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
        POSITION posData = m_lstItemData.GetHeadPosition();
        for (POSITION pos = m_lstItems.GetHeadPosition(); pos != NULL && posData != NULL;) {
            const CString& item = m_lstItems.GetNext(pos);
            const LRESULT entry = ::SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)(LPCTSTR)item);
            ::SendMessage(combo, CB_SETITEMDATA, (WPARAM)entry, (LPARAM)m_lstItemData.GetNext(posData));
        }
        if (m_iSelIndex != -1)
            ::SendMessage(combo, CB_SETCURSEL, (WPARAM)m_iSelIndex, 0);
    } else {
        // A kind that fills its window while creating it: the window holds.
        ReadListsFromWindow();
        m_iSelIndex = (int)::SendMessage(combo, CB_GETCURSEL, 0, 0);
    }
    // The index is checked against the window's count, as a remembered selection need not fit what
    // the window now holds. The text of the selected item then replaces the earlier one in the
    // member and in both windows.
    if (m_iSelIndex >= 0 && m_iSelIndex < (int)::SendMessage(combo, CB_GETCOUNT, 0, 0)) {
        if (LPCTSTR text = GetItem(m_iSelIndex))
            m_strEdit = text;
        m_pWndCombo->SetWindowText(m_strEdit);
        if (m_pWndEdit != NULL)
            m_pWndEdit->SetWindowText(m_strEdit);
    }
}

// Places the combo from m_rect, reads back the size the window really took, and derives the other
// rectangles from it. On a vertical bar, or without a window or an area, the rectangles are
// emptied so that nothing is drawn or hit there.
void CRuzaToolbarComboBoxButton::AdjustWindowRects() {
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL || m_rect.IsRectEmpty() || !m_bHorizontal) {
        m_rectCombo.SetRectEmpty();
        m_rectButton.SetRectEmpty();
        return;
    }
    // The height passed includes the opened list, but for the drop-down styles GetWindowRect
    // reports just the closed field. That is why m_rectCombo is read from the window and not
    // computed.
    m_pWndCombo->SetWindowPos(NULL, m_rect.left + 1, m_rect.top, m_rect.Width() - 2, m_nDropDownHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndCombo->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
    m_pWndCombo->GetWindowRect(&m_rectCombo);
    if (CWnd* parent = m_pWndCombo->GetParent())
        parent->ScreenToClient(&m_rectCombo);

    m_rectButton = m_rectCombo;
    // With a glyph 9 wide and a combo from 101 to 249, the button starts at 231 and shrinks to
    // 233-247.
    m_rectButton.left = m_rectButton.right - CRuzaMenuGlyphImages::GetSize().cx * 2;
    m_rectButton.DeflateRect(2, 2);

    // The combo was set one pixel inside m_rect, so one pixel is given back on each side. Height
    // follows the combo unless a label below needs the rest.
    m_rect.left = m_rectCombo.left - 1;
    m_rect.right = m_rectCombo.right + 1;
    if (!m_bTextBelow || m_strText.IsEmpty()) {
        m_rect.top = m_rectCombo.top;
        m_rect.bottom = m_rectCombo.bottom;
    }
    // The edit fills the field up to the drop button. For m_rect from 100 to 250 and the 14 wide
    // button above, it starts at 104 and is 150 - 14 - 8 = 128 wide, so it ends at 232, one pixel
    // before the button.
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->SetWindowPos(NULL, m_rect.left + 4, m_rect.top + 3,
                                 m_rect.Width() - m_rectButton.Width() - 8, m_rectCombo.Height() - 6,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRuzaToolbarComboBoxButton::OnMove() { AdjustWindowRects(); }

// The new width goes into m_rect first because AdjustWindowRects takes its measures from there.
void CRuzaToolbarComboBoxButton::OnSize(int iSize) {
    m_iWidth = iSize;
    m_rect.right = m_rect.left + m_iWidth;
    AdjustWindowRects();
}

// The combo window is hidden even when the button is shown, since OnDraw paints the field and the
// window serves for the list. The edit is shown without taking the activation from the current
// window.
void CRuzaToolbarComboBoxButton::OnShow(BOOL bShow) {
    const BOOL shown = bShow && m_bHorizontal;
    if (shown)
        OnMove();
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL)
        m_pWndCombo->ShowWindow(SW_HIDE);
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->ShowWindow(shown ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// The style is stored before IsDisabledNow is asked, because that reads m_nStyle outside customize
// mode.
void CRuzaToolbarComboBoxButton::SetStyle(UINT nStyle) {
    m_nStyle = nStyle;
    const BOOL disabled = IsDisabledNow();
    for (CWnd* wnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        if (wnd == NULL || wnd->GetSafeHwnd() == NULL)
            continue;
        wnd->EnableWindow(!disabled);
        wnd->RedrawWindow(NULL, NULL, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
}

// Acts on the windows alone. The painted field follows m_nStyle, so a lasting change of state goes
// through SetStyle.
void CRuzaToolbarComboBoxButton::EnableWindow(BOOL bEnable) {
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL)
        m_pWndCombo->EnableWindow(bEnable);
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->EnableWindow(bEnable);
}

BOOL CRuzaToolbarComboBoxButton::IsWindowVisible() {
    // Tests each window's own WS_VISIBLE bit, so a window counts as visible even if its parent is
    // hidden. ::IsWindowVisible would check the parents too.
    for (CWnd* wnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)})
        if (wnd != NULL && wnd->GetSafeHwnd() != NULL && (wnd->GetStyle() & WS_VISIBLE) != 0)
            return TRUE;
    return FALSE;
}

BOOL CRuzaToolbarComboBoxButton::IsOwnerOf(HWND hwnd) {
    if (hwnd == NULL)
        return FALSE;
    // The edit is a child of the toolbar and not of the combo, so both windows and their children
    // have to be tested.
    for (CWnd* wnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        const HWND own = wnd != NULL ? wnd->GetSafeHwnd() : NULL;
        if (own != NULL && (own == hwnd || ::IsChild(own, hwnd)))
            return TRUE;
    }
    return FALSE;
}

// An open list counts as focus, wherever the keyboard focus is at that moment. Otherwise the focus
// must be in the combo, the edit or a child of either.
BOOL CRuzaToolbarComboBoxButton::HasFocus() const {
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL)
        return FALSE;
    if (IsDroppedDownCombo())
        return TRUE;
    const HWND focus = ::GetFocus();
    if (focus == NULL)
        return FALSE;
    for (const CWnd* wnd : {static_cast<const CWnd*>(m_pWndCombo), static_cast<const CWnd*>(m_pWndEdit)}) {
        const HWND own = wnd != NULL ? wnd->GetSafeHwnd() : NULL;
        if (own != NULL && (own == focus || ::IsChild(own, focus)))
            return TRUE;
    }
    return FALSE;
}

void CRuzaToolbarComboBoxButton::OnCancelMode() {
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL)
        return;
    // The list is closed first: while it is open HasFocus returns TRUE in any case, and the frame
    // would take the focus even if it was elsewhere.
    if (IsDroppedDownCombo())
        m_pWndCombo->SendMessage(CB_SHOWDROPDOWN, FALSE);
    if (HasFocus()) {
        if (CWnd* frame = m_pWndCombo->GetTopLevelFrame())
            frame->SetFocus();
    }
}

// WM_SETFONT passes a handle and the control makes no copy of the font, so a rebuilt global font
// has to be sent to both windows again.
void CRuzaToolbarComboBoxButton::OnGlobalFontsChanged() {
    const WPARAM font = (WPARAM)GetGlobalData().fontRegular.GetSafeHandle();
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->SendMessage(WM_SETFONT, font, TRUE);
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL)
        m_pWndCombo->SendMessage(WM_SETFONT, font, TRUE);
}

void CRuzaToolbarComboBoxButton::SetOnGlass(BOOL bOnGlass) {
    CRuzaToolbarButton::SetOnGlass(bOnGlass);
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->SendMessage(RUZA_ONSETCONTROLAERO, (WPARAM)bOnGlass, 0);
}

// Gives the focus to the edit where there is one, so typing can go on while the list is open.
// Without a window or on a vertical bar nothing opens and the result is FALSE.
BOOL CRuzaToolbarComboBoxButton::OnClick(CWnd* pWnd, BOOL) {
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL || !m_bHorizontal)
        return FALSE;
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->SetFocus();
    else
        m_pWndCombo->SetFocus();
    m_pWndCombo->SendMessage(CB_SHOWDROPDOWN, TRUE);
    if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL)
        pWnd->InvalidateRect(m_rectCombo, TRUE);
    return TRUE;
}

// ---------------------------------------------------------------- notifications

BOOL CRuzaToolbarComboBoxButton::NotifyCommand(int iNotifyCode) {
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL)
        return FALSE;
    if (iNotifyCode == 0)
        return TRUE;
    RedrawComboRect(TRUE);
    const HWND combo = m_pWndCombo->GetSafeHwnd();
    const BOOL edit = m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL;

    switch (iNotifyCode) {
    case CBN_SELCHANGE: {
        // Fires while the user moves through the list. Just the edit previews the item; m_strEdit,
        // m_iSelIndex and the copies wait for CBN_SELENDOK.
        const int selected = (int)::SendMessage(combo, CB_GETCURSEL, 0, 0);
        if (edit && selected >= 0) {
            CString text;
            m_pWndCombo->GetLBText(selected, text);
            m_pWndEdit->SetWindowText(text);
        }
        return TRUE;
    }
    case CBN_SETFOCUS:
        if (edit)
            m_pWndEdit->SetFocus();
        return TRUE;
    case CBN_KILLFOCUS:
    case CBN_EDITUPDATE:
        return TRUE;
    case CBN_EDITCHANGE: {
        // A copy being brought in step notifies nothing.
        if (g_bUpdatingComboCopies)
            return TRUE;
        CString typed;
        if (edit) {
            m_pWndEdit->GetWindowText(typed);
            // The search starts behind the current entry and wraps round. An exact match is tried
            // first, so with "Tab" and "Table" stored, typing "Tab" selects "Tab"; a beginning
            // such as "Tabl" falls to the prefix search and selects "Table".
            const int start = (int)::SendMessage(combo, CB_GETCURSEL, 0, 0);
            LRESULT found = ::SendMessage(combo, CB_FINDSTRINGEXACT, (WPARAM)start, (LPARAM)(LPCTSTR)typed);
            if (found == CB_ERR)
                found = ::SendMessage(combo, CB_FINDSTRING, (WPARAM)start, (LPARAM)(LPCTSTR)typed);
            if (found != CB_ERR)
                ::SendMessage(combo, CB_SETCURSEL, (WPARAM)found, 0);
            // Selecting an entry puts its full text into the combo window, so what was typed is
            // written back afterwards. Otherwise "Tabl" would turn into "Table" there.
            SetWindowTextIfOther(m_pWndCombo, typed);
            m_strEdit = typed;
        } else {
            m_pWndCombo->GetWindowText(m_strEdit);
        }
        const CString text = m_strEdit;
        // The flag has to be set before the copies' windows get the text and cleared after the
        // last one, as each of them may report the change back to this method.
        g_bUpdatingComboCopies = TRUE;
        ForEachCopy([&text](CRuzaToolbarComboBoxButton& other) {
            other.m_strEdit = text;
            SetWindowTextIfOther(other.m_pWndCombo, text);
            SetWindowTextIfOther(other.m_pWndEdit, text);
        });
        g_bUpdatingComboCopies = FALSE;
        return TRUE;
    }
    case CBN_SELENDOK: {
        m_iSelIndex = (int)::SendMessage(combo, CB_GETCURSEL, 0, 0);
        if (m_iSelIndex < 0)
            return FALSE;
        m_pWndCombo->GetLBText(m_iSelIndex, m_strEdit);
        if (edit)
            m_pWndEdit->SetWindowText(m_strEdit);
        const int selected = m_iSelIndex;
        // The copies get the index and not the text, so they are expected to hold the same items
        // in the same order. FALSE stops each copy from starting a round of its own.
        ForEachCopy([selected](CRuzaToolbarComboBoxButton& other) {
            other.SelectItem(selected, FALSE);
            if (other.m_pWndCombo != NULL && other.m_pWndCombo->GetSafeHwnd() != NULL &&
                other.m_pWndParent != NULL && other.m_pWndParent->GetSafeHwnd() != NULL) {
                other.m_pWndParent->InvalidateRect(other.m_rectCombo, TRUE);
                other.m_pWndParent->UpdateWindow();
            }
        });
        if (edit)
            m_pWndEdit->SetFocus();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// A button fresh on the customize page takes its contents from the first other button with the
// same command. The class must match exactly here, whereas ForEachCopy also accepts derived
// classes.
void CRuzaToolbarComboBoxButton::OnAddToCustomizePage() {
    CObList buttons;
    GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        auto* other = static_cast<CRuzaToolbarComboBoxButton*>(buttons.GetNext(pos));
        if (other != this && other->GetRuntimeClass() == GetRuntimeClass()) {
            CopyFrom(*other);
            return;
        }
    }
}

// Sets the text and background colours on the DC and returns the brush for the area around the
// text, as a control colour handler must.
HBRUSH toolbarwindows::ButtonEditColors(CDC* pDC, CRuzaToolbarComboBoxButton* combo) {
    CRuzaSystemData& data = GetGlobalData();
    COLORREF clrText = data.colorWindowText;
    COLORREF clrBack = data.colorWindow;
    HBRUSH brush = CRuzaVisualManager::GetInstance()->GetComboEditColors(combo, clrText, clrBack);
    pDC->SetTextColor(clrText);
    pDC->SetBkColor(clrBack);
    return brush;
}

HBRUSH CRuzaToolbarComboBoxButton::OnCtlColor(CDC* pDC, UINT) { return toolbarwindows::ButtonEditColors(pDC, this); }

BOOL CRuzaToolbarComboBoxButton::OnUpdateToolTip(CWnd* pWndParent, int iButtonIndex, CToolTipCtrl& wndToolTip,
                                                 CString& str) {
    if (!m_bHorizontal || !CRuzaToolBar::m_bShowTooltips)
        return FALSE;
    CString custom;
    if (GetCustomToolTipText(custom))
        str = custom;
    // The edit covers the field and receives the mouse there, so the tip is tied to that window.
    // Without an edit the tip belongs to the button's rectangle on the toolbar, and its identifier
    // is the index plus one because a rectangle tool must not have the identifier 0.
    if (IsDropDownStyle(m_dwStyle)) {
        if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
            wndToolTip.AddTool(m_pWndEdit, str);
    } else if (pWndParent != NULL) {
        wndToolTip.AddTool(pWndParent, str, m_rect, (UINT_PTR)iButtonIndex + 1);
    }
    return TRUE;
}

// The base fills in the common data first; role, state, action and value are then replaced by
// those of a combo box.
BOOL CRuzaToolbarComboBoxButton::SetAccessibleData(CWnd* pParent, CRuzaAccessibilityData& data) {
    CRuzaToolbarButton::SetAccessibleData(pParent, data);
    data.m_nAccRole = (m_dwStyle & 0x3) == CBS_DROPDOWNLIST ? ROLE_SYSTEM_DROPLIST : ROLE_SYSTEM_COMBOBOX;
    data.m_dwAccState = STATE_SYSTEM_FOCUSABLE;
    if (HasFocus())
        data.m_dwAccState |= STATE_SYSTEM_FOCUSED;
    data.m_strAccDefAction = _T("Open");
    data.m_strAccValue = m_strEdit;
    return TRUE;
}

BOOL CRuzaToolbarComboBoxButton::ExportToMenuButton(CRuzaToolbarMenuButton& menuButton) const {
    CString prompt;
    // The string resource follows the form "status text\ntip", so "Opens a file\nOpen" gives the
    // menu text "Open". Without a line feed, or without a command or string, the menu text is left
    // alone.
    if (m_nID != 0 && m_nID != (UINT)-1 && prompt.LoadString(m_nID)) {
        const int lineFeed = prompt.Find(_T('\n'));
        if (lineFeed >= 0)
            menuButton.m_strText = prompt.Mid(lineFeed + 1);
    }
    return TRUE;
}

// ---------------------------------------------------------------- copies and archive

void CRuzaToolbarComboBoxButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarButton::CopyFrom(src);
    const auto* other = DYNAMIC_DOWNCAST(CRuzaToolbarComboBoxButton, const_cast<CRuzaToolbarButton*>(&src));
    // A copy onto itself must stop here, because the lists are emptied before they are filled from
    // the source.
    if (other == NULL || other == this)
        return;
    m_lstItems.RemoveAll();
    m_lstItems.AddTail(const_cast<CStringList*>(&other->m_lstItems));
    OnAfterItemsCopied();
    m_lstItemData.RemoveAll();
    m_lstItemData.AddTail(const_cast<CList<DWORD_PTR, DWORD_PTR>*>(&other->m_lstItemData));
    OnAfterItemDataCopied();
    m_dwStyle = other->m_dwStyle;
    m_iWidth = other->m_iWidth;
    // The selection is copied as an index without touching windows. The text m_strEdit is not
    // copied here.
    m_iSelIndex = other->m_iSelIndex;
    m_nDropDownHeight = other->m_nDropDownHeight;
    m_uiMenuResID = other->m_uiMenuResID;
    m_strPrompt = other->m_strPrompt;
    m_clrPrompt = other->m_clrPrompt;
    m_bIsStandalone = other->m_bIsStandalone;
    m_bIsRibbonPushLook = other->m_bIsRibbonPushLook;
    m_bIsRibbonEditColors = other->m_bIsRibbonEditColors;
    m_bAlternateNormalImage = other->m_bAlternateNormalImage;
}

void CRuzaToolbarComboBoxButton::Serialize(CArchive& ar) {
    // The base part comes first in both directions, and the fields below must be read in the very
    // order in which they are written.
    CRuzaToolbarButton::Serialize(ar);
    // The optional fields have one gate each, asked by the writer and the
    // reader alike, so a stored image always reads back.
    const BOOL menuId = RuzaArchiveFieldPresent(kDataVersionComboMenuId);
    const BOOL prompt = RuzaArchiveSavedMajorAbove(kMajorVersionComboPrompt);
    if (ar.IsStoring()) {
        // The window may hold changes the lists do not have, so it is read back before storing.
        // This also makes both lists equally long, which the reader depends on.
        if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL)
            ReadListsFromWindow();
        ar << (LONG)m_iWidth << (DWORD)m_dwStyle << (LONG)m_iSelIndex << m_strEdit << (LONG)m_nDropDownHeight;
        if (menuId)
            ar << (DWORD)m_uiMenuResID;
        m_lstItems.Serialize(ar);
        // Item data go as 4 bytes each, whatever the width in memory.
        for (POSITION pos = m_lstItemData.GetHeadPosition(); pos != NULL;)
            ar << (DWORD)m_lstItemData.GetNext(pos);
        if (prompt)
            ar << m_strPrompt << (DWORD)m_clrPrompt;
        return;
    }
    LONG width = 0, selected = 0, dropDownHeight = 0;
    // Fields that the image may lack start from the present members, so a missing menu id or
    // prompt leaves the old value in place.
    DWORD style = 0, menuResId = m_uiMenuResID;
    CString text;
    ar >> width >> style >> selected >> text >> dropDownHeight;
    if (menuId)
        ar >> menuResId;
    // The items go into lists of their own first: a broken image changes
    // nothing.
    CStringList items(kItemBlockSize);
    items.Serialize(ar);
    CList<DWORD_PTR, DWORD_PTR> itemData(kItemBlockSize);
    // No separate count is stored for the data. The reader takes one value for each item.
    for (INT_PTR index = 0; index < items.GetCount(); ++index) {
        DWORD value = 0;
        ar >> value;
        itemData.AddTail((DWORD_PTR)value);
    }
    CString promptText = m_strPrompt;
    DWORD promptColor = (DWORD)m_clrPrompt;
    if (prompt)
        ar >> promptText >> promptColor;

    m_iWidth = (int)width;
    // The right edge must follow the loaded width, since AdjustWindowRects measures m_rect and not
    // m_iWidth.
    m_rect.right = m_rect.left + m_iWidth;
    m_dwStyle = style;
    m_strEdit = text;
    m_nDropDownHeight = (int)dropDownHeight;
    m_uiMenuResID = (UINT)menuResId;
    m_lstItems.RemoveAll();
    m_lstItems.AddTail(&items);
    OnAfterItemsCopied();
    m_lstItemData.RemoveAll();
    m_lstItemData.AddTail(&itemData);
    OnAfterItemDataCopied();
    m_strPrompt = promptText;
    m_clrPrompt = (COLORREF)promptColor;
    // A stored selection beyond the items selects nothing.
    m_iSelIndex = -1;
    // An index out of range is refused by SelectItem, which leaves the -1 set just before. Without
    // a window the loaded text stays as it is.
    SelectItem((int)selected);
}

// ---------------------------------------------------------------- size and drawing

CSize CRuzaToolbarComboBoxButton::OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) {
    // The direction is remembered first, as placing, showing, clicking and tooltips all depend on
    // it.
    m_bHorizontal = horz;
    // Cleared so that a label measured earlier adds no height when there is none now.
    m_sizeText = CSize(0, 0);
    const BOOL combo = m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL;
    const BOOL edit = m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL;
    if (!m_bVisible) {
        if (combo)
            m_pWndCombo->ShowWindow(SW_HIDE);
        if (edit)
            m_pWndEdit->ShowWindow(SW_HIDE);
        return CSize(0, 0);
    }
    if (combo && (m_pWndCombo->GetStyle() & WS_VISIBLE) != 0)
        m_pWndCombo->ShowWindow(SW_HIDE);
    // A vertical bar has no room for a field, so the edit goes too and the button is measured like
    // a plain one.
    if (!horz) {
        if (edit && (m_pWndEdit->GetStyle() & WS_VISIBLE) != 0)
            m_pWndEdit->ShowWindow(SW_HIDE);
        return CRuzaToolbarButton::OnCalculateSize(pDC, defaultSize, horz);
    }
    MeasureLabelBelow(pDC, m_iWidth, defaultSize.cy);
    // The real window height replaces the default. A width of 150, a window 22 high and a label 13
    // high give 150 by 35.
    int height = defaultSize.cy;
    if (combo) {
        CRect window;
        m_pWndCombo->GetWindowRect(&window);
        height = window.Height();
    }
    if (edit && !m_bIsHidden && (m_pWndCombo == NULL || (m_pWndCombo->GetStyle() & WS_VISIBLE) == 0))
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    return CSize(m_iWidth, height + m_sizeText.cy);
}

// Paints the field in place of the hidden window. Without a window or on a vertical bar the base
// draws a plain button instead.
void CRuzaToolbarComboBoxButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz,
                                        BOOL customizeMode, BOOL highlight, BOOL drawBorder,
                                        BOOL grayDisabledButtons) {
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL || !horz) {
        CRuzaToolbarButton::OnDraw(pDC, rect, images, horz, customizeMode, highlight, drawBorder,
                                   grayDisabledButtons);
        return;
    }
    CRuzaSystemData& data = GetGlobalData();
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const BOOL disabled = customizeMode ? !IsEditable() : (m_nStyle & kStyleDisabled) != 0;
    const COLORREF clrSaved = pDC->SetTextColor(disabled    ? data.colorGrayText
                                                : highlight ? CRuzaToolBar::GetHotTextColor()
                                                            : data.colorBarText);
    if (m_bIsHotEdit)
        highlight = TRUE;
    const BOOL dropped = IsDroppedDownCombo();

    // Border, interior and drop button.
    look->OnDrawComboBorder(pDC, m_rectCombo, disabled, highlight, dropped, this);
    CRect interior = m_rectCombo;
    interior.DeflateRect(2, 2);
    look->OnFillComboInterior(pDC, interior, disabled, dropped, highlight, this);
    CRect dropButton = m_rectButton;
    if (data.isBlackHighContrast)
        dropButton.DeflateRect(1, 1);
    // In a very narrow combo the drop button would cover the whole interior, so it is left out.
    if (dropButton.left > interior.left + 1)
        look->OnDrawComboDropButton(pDC, dropButton, disabled, dropped, highlight, this);
    pDC->SetTextColor(clrSaved);

    // The text, unless the edit paints its own.
    if ((m_pWndEdit == NULL || m_pWndEdit->GetSafeHwnd() == NULL) && (!m_strEdit.IsEmpty() || !m_strPrompt.IsEmpty())) {
        CRect text = interior;
        text.right = m_rectButton.left;
        text.DeflateRect(2, 2);
        // The window is asked to draw its selected item into the toolbar's DC, with
        // ODS_COMBOBOXEDIT telling it that this is the field and not a line of the list. With no
        // selection CB_GETCURSEL gives -1, which marks an empty field.
        if (IsOwnerDrawnStyle(m_dwStyle)) {
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ODT_COMBOBOX;
            draw.CtlID = m_nID;
            draw.itemID = (UINT)::SendMessage(m_pWndCombo->GetSafeHwnd(), CB_GETCURSEL, 0, 0);
            draw.itemState = ODS_COMBOBOXEDIT | (disabled ? ODS_DISABLED : 0);
            draw.hwndItem = m_pWndCombo->GetSafeHwnd();
            draw.hDC = pDC->GetSafeHdc();
            draw.rcItem = text;
            draw.itemData = (ULONG_PTR)GetItemData(-1);
            m_pWndCombo->DrawItem(&draw);
        } else {
            // The text's colour goes on the DC: off glass the text is drawn
            // in the DC's colour, not in the bar's. On glass the same colour
            // goes (a disabled combo greys there too).
            const BOOL prompt = m_strEdit.IsEmpty();
            const COLORREF clrText =
                !prompt ? look->GetComboTextColor(this, disabled, dropped, highlight)
                : m_clrPrompt == (COLORREF)-1 ? look->GetEditPromptColor(m_pWndCombo)
                                              : m_clrPrompt;
            const COLORREF clrPrevious = pDC->SetTextColor(clrText);
            DrawButtonText(pDC, prompt ? m_strPrompt : m_strEdit, text, DT_SINGLELINE | DT_VCENTER, clrText, 0);
            pDC->SetTextColor(clrPrevious);
        }
    }

    // The label under the combo.
    if (m_bTextBelow) DrawLabelBelow(pDC, m_rectCombo.bottom, highlight);
}

// Draws a sample of the combo behind what the base has drawn and claims the full width of the row.
int CRuzaToolbarComboBoxButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    const int used = CRuzaToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    CRuzaSystemData& data = GetGlobalData();
    // At least 20 wide, even if that overlaps the text. A row of 200 with 80 used leaves 200 - 90
    // = 110, so the sample runs from 90 to 200 and shrinks by one pixel on each side.
    const int width = std::max(20, (int)rect.Width() - (used + 10));
    CRect combo(rect.right - width, rect.top, rect.right, rect.bottom);
    combo.DeflateRect(1, 1);
    pDC->FillRect(combo, &data.brushWindow);
    pDC->Draw3dRect(combo, data.colorBarShadow, data.colorBarShadow);
    CRect button = combo;
    // Nearly square: for a frame from 91 to 199 and 20 high it starts at 181, and ends up as 182
    // to 198 after the deflation.
    button.left = button.right - button.Height() + 2;
    button.DeflateRect(1, 1);
    CRuzaVisualManager::GetInstance()->OnDrawComboDropButton(pDC, button, FALSE, FALSE, FALSE, this);
    return rect.Width();
}

// ---------------------------------------------------------------- help combo

CRuzaHelpComboBoxButton::CRuzaHelpComboBoxButton(UINT uiID, int iWidth, LPCTSTR lpszPrompt)
    : CRuzaToolbarComboBoxButton(uiID, -1, CBS_DROPDOWN, iWidth) {
    m_strPrompt = lpszPrompt != NULL ? lpszPrompt : _T("");
}

void CRuzaHelpComboBoxButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarComboBoxButton::CopyFrom(src);
    if (const auto* other = DYNAMIC_DOWNCAST(CRuzaHelpComboBoxButton, const_cast<CRuzaToolbarButton*>(&src)))
        m_strPrompt = other->m_strPrompt;
}

// The prompt follows everything the base class stores, in both directions. It is stored here
// without a version gate, unlike the one in the base.
void CRuzaHelpComboBoxButton::Serialize(CArchive& ar) {
    CRuzaToolbarComboBoxButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strPrompt;
    } else {
        CString prompt;
        ar >> prompt;
        m_strPrompt = prompt;
    }
}
