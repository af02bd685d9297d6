// Wrappers of the "ListBox" and "ComboBox" window classes and the check
// list box. The classes live in platform_controls: programs that create
// these controls call TavRegisterControlClasses() first.
//
// Owner drawing comes back to the control: the parent's WM_DRAWITEM,
// WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM, WM_VKEYTOITEM and
// WM_CHARTOITEM reach DrawItem, MeasureItem, CompareItem, DeleteItem,
// VKeyToItem and CharToItem through OnChildNotify.
#pragma once

#include "afx/defs.h"
#include "afx/wnd.h"

#include <vector>

// The check list box tells its parent that the user changed a check
// (WM_COMMAND, notification code in the high word of wParam).
#define CLBN_CHKCHANGE 40

// Drives list boxes and combo boxes through window messages, and routes their owner-draw and
// keyboard requests back into virtual methods. CListBox and CComboBox add no data members here:
// calls go out through SendMessage, and the parent's messages come back through OnChildNotify to
// handlers whose defaults do nothing special. CCheckListBox builds on the list box with a vector
// of check states that has to match the items by index, so it handles the messages that add,
// insert, delete and reset items. Failures mostly arrive as negative results, LB_ERR or CB_ERR
// (-1) and LB_ERRSPACE or CB_ERRSPACE (-2).
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;
    // Virtual because the check list box replaces it.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(L"ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
    }

    // ---- items
    int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
    // Answers the index where the item landed, which in a sorted list need not be the last. An
    // owner-drawn list without LBS_HASSTRINGS stores the pointer value itself as item data.
    int AddString(LPCTSTR lpszItem) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)lpszItem); }
    // Index -1 appends. The item goes exactly where asked, even in a sorted list.
    int InsertString(int nIndex, LPCTSTR lpszItem) {
        return (int)SendMessage(LB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszItem);
    }
    // Answers the number of items left. Later items move down by one, so delete several from the
    // highest index downwards: once 2 is gone, the old 5 is at 4.
    int DeleteString(UINT nIndex) { return (int)SendMessage(LB_DELETESTRING, nIndex); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int Dir(UINT attr, LPCTSTR lpszWildCard) { return (int)SendMessage(LB_DIR, attr, (LPARAM)lpszWildCard); }
    // Only reserves memory ahead of a large fill; no items are added. nBytes covers the text of
    // all nItems together.
    int InitStorage(int nItems, UINT nBytes) { return (int)SendMessage(LB_INITSTORAGE, (WPARAM)nItems, nBytes); }
    // No capacity is passed, so the buffer must hold GetTextLen(nIndex) + 1 characters.
    int GetText(int nIndex, LPTSTR lpszBuffer) const {
        return (int)SendMessage(LB_GETTEXT, (WPARAM)nIndex, (LPARAM)lpszBuffer);
    }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return (int)SendMessage(LB_GETTEXTLEN, (WPARAM)nIndex); }
    // A bad index answers LB_ERR, which cannot be told from a stored value of -1.
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, (WPARAM)nIndex); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) {
        return (int)SendMessage(LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData);
    }
    // On failure the result is -1 turned into a pointer, not null, so a null test does not catch
    // it.
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    // Matches the beginning of an item, ignoring case. The search starts after nStartAfter and
    // wraps round to it; -1 starts at the top. FindStringExact needs the whole text to match.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const {
        return (int)SendMessage(LB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem);
    }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
        return (int)SendMessage(LB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind);
    }
    int SelectString(int nStartAfter, LPCTSTR lpszItem) {
        return (int)SendMessage(LB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem);
    }

    // ---- selection
    int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
    // For single-selection lists. Passing -1 clears the selection and answers LB_ERR although
    // nothing failed.
    int SetCurSel(int nSelect) { return (int)SendMessage(LB_SETCURSEL, (WPARAM)nSelect); }
    int GetSel(int nIndex) const { return (int)SendMessage(LB_GETSEL, (WPARAM)nIndex); }
    // For multiple-selection lists. The flag goes in wParam and the index in lParam, and index -1
    // applies the flag to all items.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)SendMessage(LB_SETSEL, (WPARAM)bSelect, nIndex); }
    int GetSelCount() const { return (int)SendMessage(LB_GETSELCOUNT); }
    // Size the array from GetSelCount(), which answers LB_ERR for a single-selection list; check
    // that before allocating.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const {
        return (int)SendMessage(LB_GETSELITEMS, (WPARAM)nMaxItems, (LPARAM)rgIndex);
    }
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) {
        // Both ends share one parameter as 16-bit halves: items 3 to 7 travel as 0x00070003.
        // Indices above 65535 do not fit.
        return (int)SendMessage(LB_SELITEMRANGE, (WPARAM)bSelect, MAKELPARAM(nFirstItem, nLastItem));
    }
    void SetAnchorIndex(int nIndex) { SendMessage(LB_SETANCHORINDEX, (WPARAM)nIndex); }
    int GetAnchorIndex() const { return (int)SendMessage(LB_GETANCHORINDEX); }
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) {
        // In this message TRUE is satisfied when the item is partly visible, while FALSE scrolls
        // until it is fully visible.
        return (int)SendMessage(LB_SETCARETINDEX, (WPARAM)nIndex, MAKELPARAM(bScroll, 0));
    }
    int GetCaretIndex() const { return (int)SendMessage(LB_GETCARETINDEX); }

    // ---- geometry
    int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX); }
    int SetTopIndex(int nIndex) { return (int)SendMessage(LB_SETTOPINDEX, (WPARAM)nIndex); }
    int GetItemRect(int nIndex, LPRECT lpRect) const {
        return (int)SendMessage(LB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
    }
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight) {
        // Heights differ by item only with LBS_OWNERDRAWVARIABLE; in other lists pass index 0 to
        // set the height for all of them.
        return (int)SendMessage(LB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELPARAM(cyItemHeight, 0));
    }
    int GetItemHeight(int nIndex) const { return (int)SendMessage(LB_GETITEMHEIGHT, (WPARAM)nIndex); }
    int GetHorizontalExtent() const { return (int)SendMessage(LB_GETHORIZONTALEXTENT); }
    // The list box does not measure its strings, so the caller supplies the widest width in
    // pixels. Without it there is no horizontal scrolling, even with WS_HSCROLL.
    void SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, (WPARAM)cxExtent); }
    void SetColumnWidth(int cxWidth) { SendMessage(LB_SETCOLUMNWIDTH, (WPARAM)cxWidth); }
    // Tabs expand only in a list created with LBS_USETABSTOPS. Positions are in dialog units and
    // must ascend.
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops) {
        return (BOOL)SendMessage(LB_SETTABSTOPS, (WPARAM)nTabStops, (LPARAM)rgTabStops);
    }
    void SetTabStops() { SendMessage(LB_SETTABSTOPS); }
    BOOL SetTabStops(const int& cxEachStop) { return (BOOL)SendMessage(LB_SETTABSTOPS, 1, (LPARAM)&cxEachStop); }
    LCID GetLocale() const { return (LCID)SendMessage(LB_GETLOCALE); }
    // The locale decides the order used when strings are added to a sorted list. Answers the
    // previous one.
    LCID SetLocale(LCID nNewLocale) { return (LCID)SendMessage(LB_SETLOCALE, (WPARAM)nNewLocale); }
    DWORD GetListBoxInfo() const { return (DWORD)SendMessage(LB_GETLISTBOXINFO); }

    // ---- owner drawing and keyboard requests
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {}
    // The empty body leaves the height already in the structure unchanged.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override {}
    // 0 means equal, so a sorted owner-drawn list without strings needs an override that answers
    // -1, 0 or 1 to get a real order.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override { return 0; }
    // Override this to free whatever the item data points to when an item goes away.
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override {}
    // -1: the list box's own handling; -2: handled; an index: go there.
    virtual int VKeyToItem(UINT nKey, UINT nIndex) { return -1; }
    // Follows the same answers as VKeyToItem, for character input instead of key presses.
    virtual int CharToItem(UINT nKey, UINT nIndex) { return -1; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// An owner-drawn list box with a check box before each item. The check
// states and the enabled flags live beside the items (the item data stays
// the caller's). A click on a box or Space toggles it and the parent hears
// CLBN_CHKCHANGE; disabled items take neither clicks nor toggles.
class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    CCheckListBox() = default;
    // The style must have LBS_OWNERDRAWFIXED or LBS_OWNERDRAWVARIABLE.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    // BS_CHECKBOX, BS_AUTOCHECKBOX (the default), BS_3STATE or BS_AUTO3STATE;
    // only the automatic styles toggle on a click.
    void SetCheckStyle(UINT nStyle);
    UINT GetCheckStyle() const { return m_nStyle; }
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;
    void Enable(int nIndex, BOOL bEnabled = TRUE);
    BOOL IsEnabled(int nIndex) const;
    // The item at a client point (-1 for none) and whether the point is on its box.
    int CheckFromPoint(CPoint point, BOOL& bInCheck) const;
    // The box's place in an item's rectangle.
    virtual CRect OnGetCheckPosition(CRect rectItem, CRect rectCheckBox);

    // Draws the item part after the box (the text with LBS_HASSTRINGS).
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void PreSubclassWindow() override;
    void PreDrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    void PreMeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // A constant, so the box does not grow with the font or the item height.
    int CheckSize() const { return 13; }
    int MinItemHeight() const;
    CRect CheckRect(int nIndex) const;
    void InvalidateCheck(int nIndex);
    // The new state of a toggle from `nCheck`.
    int NextCheck(int nCheck) const;
    // Sets the state of nIndex and, when it is selected in a multiple- or
    // extended-selection list, of every selected enabled item.
    void SetSelectionCheck(int nIndex, int nCheck);
    void NotifyCheckChange();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    // Windows sends a double-click message in place of the second button press, so two quick
    // clicks on a box need this handler as well as OnLButtonDown.
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Working on the messages rather than on CListBox::AddString, which is not virtual, also
    // covers code that sends LB_ADDSTRING directly.
    afx_msg LRESULT OnLBAddString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBInsertString(WPARAM wParam, LPARAM lParam);
    // The entry must leave m_items at the same index as its item. After deleting item 1, the state
    // of old item 2 has to be found at 1, or checks would move to the wrong items.
    afx_msg LRESULT OnLBDeleteString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBResetContent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The initial values make a new item unchecked and enabled.
    struct CheckItem {
        int nCheck = 0;
        BOOL bEnabled = TRUE;
    };
    // Entry i belongs to list item i, so its order and length must follow the list.
    std::vector<CheckItem> m_items;
    UINT m_nStyle = BS_AUTOCHECKBOX;
    void SyncCount();
};

// Combines a list with an edit or static field. The item methods mirror those of CListBox with CB_
// messages, but some also change the field's text.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(L"ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
    }

    // ---- items
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    // With CBS_SORT the answer is the sorted position, so use it for a following SetItemData
    // rather than GetCount() - 1.
    int AddString(LPCTSTR lpszString) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)lpszString); }
    int InsertString(int nIndex, LPCTSTR lpszString) {
        return (int)SendMessage(CB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszString);
    }
    int DeleteString(UINT nIndex) { return (int)SendMessage(CB_DELETESTRING, nIndex); }
    // Empties the edit field as well as the list.
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int Dir(UINT attr, LPCTSTR lpszWildCard) { return (int)SendMessage(CB_DIR, attr, (LPARAM)lpszWildCard); }
    int InitStorage(int nItems, UINT nBytes) { return (int)SendMessage(CB_INITSTORAGE, (WPARAM)nItems, nBytes); }
    // The buffer must hold GetLBTextLen(nIndex) + 1 characters, as the message carries no
    // capacity.
    int GetLBText(int nIndex, LPTSTR lpszText) const {
        return (int)SendMessage(CB_GETLBTEXT, (WPARAM)nIndex, (LPARAM)lpszText);
    }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return (int)SendMessage(CB_GETLBTEXTLEN, (WPARAM)nIndex); }
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, (WPARAM)nIndex); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) {
        return (int)SendMessage(CB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData);
    }
    // A failed lookup gives -1 as a pointer, not null.
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const {
        return (int)SendMessage(CB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString);
    }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
        return (int)SendMessage(CB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind);
    }
    // A match is selected and also copied into the edit field; without a match the selection stays
    // as it was.
    int SelectString(int nStartAfter, LPCTSTR lpszString) {
        return (int)SendMessage(CB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString);
    }

    // ---- selection and the edit
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    // -1 removes the selection and clears the edit field. The parent gets no CBN_SELCHANGE for a
    // selection made this way.
    int SetCurSel(int nSelect) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)nSelect); }
    // The low word is the start and the high word the position just after the last selected
    // character.
    DWORD GetEditSel() const { return (DWORD)SendMessage(CB_GETEDITSEL); }
    BOOL SetEditSel(int nStartChar, int nEndChar) {
        // Positions are packed into 16 bits each. A range of 0 to -1 travels as 0xFFFF0000 and
        // selects all the text.
        return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar));
    }
    BOOL LimitText(int nMaxChars) { return (BOOL)SendMessage(CB_LIMITTEXT, (WPARAM)nMaxChars); }
    // The clipboard methods work on the edit field, so they have no effect on a CBS_DROPDOWNLIST
    // combo box, which has none.
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }

    // ---- the drop-down list
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, (WPARAM)bShowIt); }
    BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
    // The rectangle is in screen coordinates; convert it before using it with child windows.
    void GetDroppedControlRect(LPRECT lprect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect); }
    int GetDroppedWidth() const { return (int)SendMessage(CB_GETDROPPEDWIDTH); }
    // Sets a minimum: the dropped list is never narrower than the combo box itself.
    int SetDroppedWidth(UINT nWidth) { return (int)SendMessage(CB_SETDROPPEDWIDTH, nWidth); }
    // Success is CB_OKAY, which is 0, so the result must not be tested as a BOOL.
    int SetExtendedUI(BOOL bExtended = TRUE) { return (int)SendMessage(CB_SETEXTENDEDUI, (WPARAM)bExtended); }
    BOOL GetExtendedUI() const { return (BOOL)SendMessage(CB_GETEXTENDEDUI); }
    // A system function rather than a message. The leading :: is needed because the member hides
    // the global name, and the caller must set pcbi->cbSize first.
    BOOL GetComboBoxInfo(PCOMBOBOXINFO pcbi) const { return ::GetComboBoxInfo(m_hWnd, pcbi); }

    // ---- geometry
    int SetItemHeight(int nIndex, UINT cyItemHeight) {
        // Index -1 addresses the selection field instead of a list item. Without
        // CBS_OWNERDRAWVARIABLE, index 0 sets the height for the whole list.
        return (int)SendMessage(CB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELPARAM(cyItemHeight, 0));
    }
    int GetItemHeight(int nIndex) const { return (int)SendMessage(CB_GETITEMHEIGHT, (WPARAM)nIndex); }
    int GetTopIndex() const { return (int)SendMessage(CB_GETTOPINDEX); }
    int SetTopIndex(int nIndex) { return (int)SendMessage(CB_SETTOPINDEX, (WPARAM)nIndex); }
    UINT GetHorizontalExtent() const { return (UINT)SendMessage(CB_GETHORIZONTALEXTENT); }
    // Width in pixels that the dropped list can scroll; it needs WS_HSCROLL to show a scroll bar.
    void SetHorizontalExtent(UINT nExtent) { SendMessage(CB_SETHORIZONTALEXTENT, nExtent); }
    LCID GetLocale() const { return (LCID)SendMessage(CB_GETLOCALE); }
    LCID SetLocale(LCID nNewLocale) { return (LCID)SendMessage(CB_SETLOCALE, (WPARAM)nNewLocale); }

    // ---- owner drawing
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {}
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override {}
    // Treats all items as equal, so a sorted owner-drawn combo box without strings must override
    // it.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override { return 0; }
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override {}
    // Unlike the list box, this class declares no key or character methods, so owner drawing is
    // what comes back here.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
