// CHeaderCtrl and CListCtrl.
#include "afx/listctrl.h"

#include <vector>

// Wraps the Win32 header and list-view controls by turning method calls into control messages sent
// to the window. Longer parameter lists are packed into a zeroed LVCOLUMN or LVITEM, whose mask
// tells the control which fields to read. Lookups of a child window prefer the program's own
// permanent object and otherwise lend a wrapper member pointed at the handle. The selection is
// walked with a POSITION that encodes an item index.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

// ---------------------------------------------------------------- CHeaderCtrl

CImageList* CHeaderCtrl::GetImageList() const {
    return CImageList::FromHandle((HIMAGELIST)SendMessage(HDM_GETIMAGELIST));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList) {
    return CImageList::FromHandle(
        (HIMAGELIST)SendMessage(HDM_SETIMAGELIST, HDSIL_NORMAL, (LPARAM)pImageList->GetSafeHandle()));
}

BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int nCount) const {
    // With -1 the whole order is requested, so piArray must have room for GetItemCount() integers.
    if (nCount == -1) nCount = GetItemCount();
    return (BOOL)SendMessage(HDM_GETORDERARRAY, (WPARAM)nCount, (LPARAM)piArray);
}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    // For an owner-draw message lParam points to the draw structure; returning TRUE reports the
    // message as handled.
    DrawItem((tagDRAWITEMSTRUCT*)lParam);
    if (pResult) *pResult = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------- CListCtrl

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN col{};
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.pszText = (LPTSTR)lpszColumnHeading;
    col.fmt = nFormat;
    // -1 means not given: the mask bit stays off, so the control ignores cx instead of taking it
    // as a width of zero.
    if (nWidth != -1) {
        col.mask |= LVCF_WIDTH;
        col.cx = nWidth;
    }
    if (nSubItem != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &col);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    HWND h = (HWND)SendMessage(LVM_GETHEADER);
    if (h == nullptr) return nullptr;
    CWnd* own = CWnd::FromHandlePermanent(h);
    if (own && own->IsKindOf(RUNTIME_CLASS(CHeaderCtrl))) return static_cast<CHeaderCtrl*>(own);
    // The wrapper is a member shared by later calls, so the returned pointer belongs to this list
    // and must not be deleted or kept beyond it.
    m_headerWrapper.m_hWnd = h;
    return &m_headerWrapper;
}

// Resolves an edit handle as GetHeaderCtrl does for the header; a later call with another handle
// repoints the same wrapper.
CEdit* CListCtrl::EditOf(HWND hWnd) const {
    if (hWnd == nullptr) return nullptr;
    CWnd* own = CWnd::FromHandlePermanent(hWnd);
    if (own && own->IsKindOf(RUNTIME_CLASS(CEdit))) return static_cast<CEdit*>(own);
    m_editWrapper.m_hWnd = hWnd;
    return &m_editWrapper;
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const {
    if (iCount == -1) {
        CHeaderCtrl* header = GetHeaderCtrl();
        // Without a header there is no column count to ask for, and piArray is left untouched.
        if (!header || !header->GetSafeHwnd()) return FALSE;
        iCount = header->GetItemCount();
    }
    return (BOOL)SendMessage(LVM_GETCOLUMNORDERARRAY, (WPARAM)iCount, (LPARAM)piArray);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = (LPTSTR)lpszItem;
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = (LPTSTR)lpszItem;
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // Grows the buffer until the text fits.
    std::vector<TCHAR> buf(256);
    for (;;) {
        LVITEM item{};
        item.iSubItem = nSubItem;
        item.pszText = buf.data();
        item.cchTextMax = (int)buf.size();
        int n = (int)SendMessage(LVM_GETITEMTEXTW, (WPARAM)nItem, (LPARAM)&item);
        // A result of size - 1 may mean truncated text, so it is retried: with 256 characters of
        // room, 254 are accepted, while 255 double the buffer to 512 and ask again.
        if (n < (int)buf.size() - 1) return CString(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return (int)SendMessage(LVM_GETITEMTEXTW, (WPARAM)nItem, (LPARAM)&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = (LPTSTR)lpszText;
    return (BOOL)SendMessage(LVM_SETITEMTEXTW, (WPARAM)nItem, (LPARAM)&item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed lookup returns 0, which looks the same as a stored value of 0.
    if (!GetItem(&item)) return 0;
    return (DWORD_PTR)item.lParam;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item{};
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

// A position is the selected index plus one; null ends the walk.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    // The added one keeps item 0 distinct from the end: index 0 becomes position 1, and "none
    // found" (-1) becomes null.
    return (POSITION)(INT_PTR)(GetNextItem(-1, LVNI_SELECTED) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    // Position 4 yields index 3, and the search for the following position starts after item 3. A
    // null position must not be passed, as it decodes to -1 and restarts the walk.
    int index = (int)(INT_PTR)pos - 1;
    pos = (POSITION)(INT_PTR)(GetNextItem(index, LVNI_SELECTED) + 1);
    return index;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO hit{};
    hit.pt = pt;
    int index = HitTest(&hit);
    if (pFlags) *pFlags = hit.flags;
    return index;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    if (!lpRect) return FALSE;
    // The message reads the wanted part of the item from left before it overwrites the rectangle.
    lpRect->left = (LONG)nCode;
    return (BOOL)SendMessage(LVM_GETITEMRECT, (WPARAM)nItem, (LPARAM)lpRect);
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
    RECT rc{};
    // On input top carries the subitem index and left the area; ref changes only if the call
    // succeeds.
    rc.top = iSubItem;
    rc.left = nArea;
    BOOL ok = (BOOL)SendMessage(LVM_GETSUBITEMRECT, (WPARAM)iItem, (LPARAM)&rc);
    if (ok) ref = rc;
    return ok;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    return CImageList::FromHandle((HIMAGELIST)SendMessage(LVM_SETIMAGELIST, (WPARAM)nImageListType,
                                                          (LPARAM)pImageList->GetSafeHandle()));
}
