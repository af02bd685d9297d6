// Wrappers of the "SysHeader32" and "SysListView32" window classes. The
// classes themselves live in platform_controls: programs that create these
// controls call TavRegisterControlClasses() first.
#pragma once

#include "afx/defs.h"
#include "afx/wnd.h"
#include "controls/listview.h"

#include "afx/editctrl.h"

// Puts typed C++ methods over two control windows: an inline method packs its arguments into
// WPARAM and LPARAM, sends one HDM_ or LVM_ message and casts the LRESULT back. Items, columns and
// selection are not mirrored in the objects, so a query answers what the control holds at that
// moment, and a window has to exist before the methods are of use. The list object's own state is
// two mutable wrapper objects for its child windows, the header and the label editor, which const
// methods can hand out.
class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    CHeaderCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(WC_HEADERW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::CreateEx(dwExStyle, WC_HEADERW, nullptr, dwStyle, rect, pParentWnd, nID);
    }

    int GetItemCount() const { return (int)SendMessage(HDM_GETITEMCOUNT); }
    // The caller sets pHeaderItem->mask first, since it selects the fields to fill; for HDI_TEXT
    // the caller also supplies the buffer and its size in pszText and cchTextMax.
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const {
        return (BOOL)SendMessage(HDM_GETITEMW, (WPARAM)nPos, (LPARAM)pHeaderItem);
    }
    BOOL SetItem(int nPos, HDITEM* pHeaderItem) {
        return (BOOL)SendMessage(HDM_SETITEMW, (WPARAM)nPos, (LPARAM)pHeaderItem);
    }
    // Answers the index of the new item, or -1 on failure. Items at nPos and after it move up by
    // one.
    int InsertItem(int nPos, HDITEM* phdi) { return (int)SendMessage(HDM_INSERTITEMW, (WPARAM)nPos, (LPARAM)phdi); }
    // Later items move down by one, so a loop that deletes several must run from the highest index
    // to the lowest.
    BOOL DeleteItem(int nPos) { return (BOOL)SendMessage(HDM_DELETEITEM, (WPARAM)nPos); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
        return (BOOL)SendMessage(HDM_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
    }
    // The caller fills in pt in the header's client coordinates; the control writes flags and
    // iItem into the same structure.
    int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo) {
        return (int)SendMessage(HDM_HITTEST, 0, (LPARAM)pHeaderHitTestInfo);
    }
    // Computes a placement without applying it: the caller sets prc and pwpos, and must then pass
    // the WINDOWPOS values on to SetWindowPos.
    BOOL Layout(HDLAYOUT* pHeaderLayout) { return (BOOL)SendMessage(HDM_LAYOUT, 0, (LPARAM)pHeaderLayout); }
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    // nCount -1 takes the item count.
    BOOL GetOrderArray(LPINT piArray, int nCount = -1) const;
    // piArray[i] is the index of the item shown at place i, counted from the left: {2, 0, 1} shows
    // item 2 first, then 0, then 1. nSize must equal the item count.
    BOOL SetOrderArray(int nSize, LPINT piArray) {
        return (BOOL)SendMessage(HDM_SETORDERARRAY, (WPARAM)nSize, (LPARAM)piArray);
    }
    // Turns a place on screen into an item index: with the order {2, 0, 1}, OrderToIndex(0)
    // answers 2.
    int OrderToIndex(int nOrder) const { return (int)SendMessage(HDM_ORDERTOINDEX, (WPARAM)nOrder); }
    // TRUE in WPARAM marks LPARAM as a packed point, FALSE in the overload below marks it as a
    // divider index. MAKELPARAM keeps 16 bits of each coordinate.
    int SetHotDivider(CPoint pt) { return (int)SendMessage(HDM_SETHOTDIVIDER, TRUE, MAKELPARAM(pt.x, pt.y)); }
    int SetHotDivider(int nIndex) { return (int)SendMessage(HDM_SETHOTDIVIDER, FALSE, (LPARAM)nIndex); }
    int GetBitmapMargin() const { return (int)SendMessage(HDM_GETBITMAPMARGIN); }
    int SetBitmapMargin(int nWidth) { return (int)SendMessage(HDM_SETBITMAPMARGIN, (WPARAM)nWidth); }
    // Column -1 stands for every column, so ClearFilter(-1) sends the very same message.
    BOOL ClearAllFilters() { return (BOOL)SendMessage(HDM_CLEARFILTER, (WPARAM)-1); }
    BOOL ClearFilter(int nColumn) { return (BOOL)SendMessage(HDM_CLEARFILTER, (WPARAM)nColumn); }

    // Items with HDF_OWNERDRAW are drawn here; the parent's WM_DRAWITEM comes back to the header.
    void DrawItem(tagDRAWITEMSTRUCT* lpDrawItemStruct) override {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The text, image and state of a row are addressed by item and subitem, with subitem 0 being the
// item itself. Indexes are positions, so inserting, deleting or sorting makes stored ones stale.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(WC_LISTVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::CreateEx(dwExStyle, WC_LISTVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
    }

    // ---- columns
    int InsertColumn(int nCol, const LVCOLUMN* pColumn) {
        return (int)SendMessage(LVM_INSERTCOLUMNW, (WPARAM)nCol, (LPARAM)pColumn);
    }
    // nWidth and nSubItem -1 leave them out.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return (BOOL)SendMessage(LVM_DELETECOLUMN, (WPARAM)nCol); }
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const {
        return (BOOL)SendMessage(LVM_GETCOLUMNW, (WPARAM)nCol, (LPARAM)pColumn);
    }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) {
        return (BOOL)SendMessage(LVM_SETCOLUMNW, (WPARAM)nCol, (LPARAM)pColumn);
    }
    int GetColumnWidth(int nCol) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, (WPARAM)nCol); }
    // The width travels in the low 16 bits of LPARAM, so LVSCW_AUTOSIZE (-1) goes out as 0xFFFF
    // and larger widths than 16 bits hold are cut.
    BOOL SetColumnWidth(int nCol, int cx) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)nCol, MAKELPARAM(cx, 0)); }
    BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1) const;
    // Same layout as the header's order array: the entry at place i is the column index shown
    // there.
    BOOL SetColumnOrderArray(int iCount, LPINT piArray) {
        return (BOOL)SendMessage(LVM_SETCOLUMNORDERARRAY, (WPARAM)iCount, (LPARAM)piArray);
    }
    // The header's own object when it has one, else a wrapper the list keeps.
    CHeaderCtrl* GetHeaderCtrl() const;

    // ---- items
    int InsertItem(const LVITEM* pItem) { return (int)SendMessage(LVM_INSERTITEMW, 0, (LPARAM)pItem); }
    // The mask names just the text, so the zeros passed for state, image and lParam are
    // placeholders that the control does not read.
    int InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
        return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
    }
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    // Later items move down by one; delete a set of items from the last to the first.
    BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(LVM_DELETEITEM, (WPARAM)nItem); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
    int GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
    void SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, (WPARAM)nItems); }
    // Meant for LVS_OWNERDATA lists, where it sets how many virtual items exist. The default flag
    // avoids repainting the whole list, whereas SetItemCount sends no flags.
    BOOL SetItemCountEx(int iCount, DWORD dwFlags = LVSICF_NOINVALIDATEALL) {
        return (BOOL)SendMessage(LVM_SETITEMCOUNT, (WPARAM)iCount, (LPARAM)dwFlags);
    }
    BOOL GetItem(LVITEM* pItem) const { return (BOOL)SendMessage(LVM_GETITEMW, 0, (LPARAM)pItem); }
    BOOL SetItem(const LVITEM* pItem) { return (BOOL)SendMessage(LVM_SETITEMW, 0, (LPARAM)pItem); }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    // With LVIF_PARAM alone in the mask, text, image and state stay untouched. Subitem is 0
    // because the data value belongs to the whole row.
    BOOL SetItemData(int nItem, DWORD_PTR dwData) {
        return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, (LPARAM)dwData);
    }
    UINT GetItemState(int nItem, UINT nMask) const {
        return (UINT)SendMessage(LVM_GETITEMSTATE, (WPARAM)nItem, (LPARAM)nMask);
    }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // The bits to change come from pItem->stateMask, and the row from nItem rather than from
    // pItem->iItem.
    BOOL SetItemState(int nItem, LVITEM* pItem) {
        return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)nItem, (LPARAM)pItem);
    }
    BOOL GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) > 0; }
    // The check box is a state image: 2 is checked, 1 is unchecked. INDEXTOSTATEIMAGEMASK(2) is 2
    // << 12 = 0x2000, and the mask confines the change to the state image bits, so selection and
    // focus survive.
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE) {
        return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
    }
    // The search starts after nItem, which is itself left out; pass -1 to begin at the first item.
    // It answers -1 when nothing matches, so feeding each answer back in walks all matches.
    int GetNextItem(int nItem, int nFlags) const {
        return (int)SendMessage(LVM_GETNEXTITEM, (WPARAM)nItem, MAKELPARAM(nFlags, 0));
    }
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    UINT GetSelectedCount() const { return (UINT)SendMessage(LVM_GETSELECTEDCOUNT); }
    int GetSelectionMark() const { return (int)SendMessage(LVM_GETSELECTIONMARK); }
    int SetSelectionMark(int iIndex) { return (int)SendMessage(LVM_SETSELECTIONMARK, 0, (LPARAM)iIndex); }
    // The item nStart is excluded from the search, and -1 starts at the beginning. Answers -1 when
    // nothing is found.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const {
        return (int)SendMessage(LVM_FINDITEMW, (WPARAM)nStart, (LPARAM)pFindInfo);
    }
    // The comparison function receives the lParam values of two items, not their indexes, so
    // SetItemData must have given the rows values it can tell apart. dwData arrives as its third
    // argument.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
        return (BOOL)SendMessage(LVM_SORTITEMS, (WPARAM)dwData, (LPARAM)pfnCompare);
    }
    // Here the comparison function receives the current indexes of two items, which lets it read
    // their texts; it must not alter the list while the sort runs.
    BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
        return (BOOL)SendMessage(LVM_SORTITEMSEX, (WPARAM)dwData, (LPARAM)pfnCompare);
    }
    UINT GetCallbackMask() const { return (UINT)SendMessage(LVM_GETCALLBACKMASK); }
    BOOL SetCallbackMask(UINT nMask) { return (BOOL)SendMessage(LVM_SETCALLBACKMASK, (WPARAM)nMask); }

    // ---- label editing
    // The editor's own object when it has one, else a wrapper the list keeps.
    CEdit* EditLabel(int nItem) { return EditOf((HWND)SendMessage(LVM_EDITLABELW, (WPARAM)nItem)); }
    CEdit* GetEditControl() const { return EditOf((HWND)SendMessage(LVM_GETEDITCONTROL)); }
    void CancelEditLabel() { SendMessage(LVM_CANCELEDITLABEL); }

    // ---- geometry
    int HitTest(LVHITTESTINFO* pHitTestInfo) const { return (int)SendMessage(LVM_HITTEST, 0, (LPARAM)pHitTestInfo); }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int SubItemHitTest(LPLVHITTESTINFO pInfo) { return (int)SendMessage(LVM_SUBITEMHITTEST, 0, (LPARAM)pInfo); }
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const {
        return (BOOL)SendMessage(LVM_GETITEMPOSITION, (WPARAM)nItem, (LPARAM)lpPoint);
    }
    BOOL GetViewRect(LPRECT lpRect) const { return (BOOL)SendMessage(LVM_GETVIEWRECT, 0, (LPARAM)lpRect); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) {
        return (BOOL)SendMessage(LVM_ENSUREVISIBLE, (WPARAM)nItem, (LPARAM)bPartialOK);
    }
    // The size is a distance to scroll by, not a position to scroll to.
    BOOL Scroll(CSize size) { return (BOOL)SendMessage(LVM_SCROLL, (WPARAM)size.cx, (LPARAM)size.cy); }
    int GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
    int GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
    // Marks the range, nLast included, for repainting; the drawing happens at the next WM_PAINT,
    // or at once if UpdateWindow follows.
    BOOL RedrawItems(int nFirst, int nLast) {
        return (BOOL)SendMessage(LVM_REDRAWITEMS, (WPARAM)nFirst, (LPARAM)nLast);
    }
    BOOL Update(int nItem) { return (BOOL)SendMessage(LVM_UPDATE, (WPARAM)nItem); }
    BOOL Arrange(UINT nCode) { return (BOOL)SendMessage(LVM_ARRANGE, (WPARAM)nCode); }
    int GetStringWidth(LPCTSTR lpsz) const { return (int)SendMessage(LVM_GETSTRINGWIDTHW, 0, (LPARAM)lpsz); }

    // ---- look
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
    // WPARAM 0 means no mask, so the whole extended style is replaced. To add one bit, pass
    // GetExtendedStyle() | LVS_EX_FULLROWSELECT. Answers the previous style.
    DWORD SetExtendedStyle(DWORD dwNewStyle) {
        return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)dwNewStyle);
    }
    CImageList* GetImageList(int nImageList) const {
        return CImageList::FromHandle((HIMAGELIST)SendMessage(LVM_GETIMAGELIST, (WPARAM)nImageList));
    }
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    COLORREF GetBkColor() const { return (COLORREF)SendMessage(LVM_GETBKCOLOR); }
    BOOL SetBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, (LPARAM)cr); }
    COLORREF GetTextColor() const { return (COLORREF)SendMessage(LVM_GETTEXTCOLOR); }
    BOOL SetTextColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, (LPARAM)cr); }
    COLORREF GetTextBkColor() const { return (COLORREF)SendMessage(LVM_GETTEXTBKCOLOR); }
    BOOL SetTextBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, (LPARAM)cr); }
    DWORD GetView() const { return (DWORD)SendMessage(LVM_GETVIEW); }
    // LVM_SETVIEW answers 1 for success and -1 for failure, so compare with 1 instead of testing
    // for nonzero.
    int SetView(int iView) { return (int)SendMessage(LVM_SETVIEW, (WPARAM)iView); }

private:
    // Shared by EditLabel and GetEditControl; it is const for the latter, which is why the wrapper
    // it may use is mutable.
    CEdit* EditOf(HWND hWnd) const;
    // Wrappers (not attached) of the child windows that have no object of their own.
    mutable CHeaderCtrl m_headerWrapper;
    // One wrapper serves every label edit of this list, so a CEdit pointer should not be kept once
    // the edit ends.
    mutable CEdit m_editWrapper;
};
