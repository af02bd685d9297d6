// CToolTipCtrl, CTabCtrl and CTreeCtrl.
#include "afx/commonctrls.h"
#include "afx/app.h"

// Turns method calls into messages for the tooltip, tab and tree controls of the platform. Each
// call builds a zeroed item structure, fills in the fields it needs and sends it; the mask in a
// tab or tree item says which fields count. The tooltip methods share FillInToolInfo, so a tool
// added with a given window and id is found again later by the same pair. The controls keep the
// state, and these wrappers cache nothing.
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

// ---------------------------------------------------------------- CToolTipCtrl
BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    return CreateEx(pParentWnd, dwStyle, 0);
}

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx) {
    return CWnd::CreateEx(dwStyleEx, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), nullptr);
}

// Builds the key by which the tooltip knows a tool: the pair hwnd and uId. An id of 0 makes the
// whole window the tool, so its parent becomes hwnd and its own handle the uId. Any other id names
// an area inside pWnd. Adding and later calls must therefore pass the same window and id.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
    ti = TOOLINFO{};
    // The V2 size leaves out the last member, which older versions of the common controls do not
    // know; they reject a structure size they do not recognise.
    ti.cbSize = (UINT)TTTOOLINFOW_V2_SIZE;
    HWND hwnd = pWnd->GetSafeHwnd();
    if (nIDTool == 0) {
        ti.hwnd = ::GetParent(hwnd);
        // Without TTF_SUBCLASS the tooltip does not watch the mouse by itself, so mouse messages
        // have to be relayed to it.
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)hwnd;
    } else {
        ti.hwnd = hwnd;
        ti.uFlags = 0;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // The rectangle is in pWnd's client coordinates and matters for a tool with an id. Without one
    // it stays empty.
    if (lpRectTool) ti.rect = *lpRectTool;
    // The text is a string resource here: hinst names the module and lpszText carries the id
    // instead of a pointer.
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = MAKEINTRESOURCEW(nIDText);
    return (BOOL)SendMessage(TTM_ADDTOOLW, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRectTool) ti.rect = *lpRectTool;
    ti.lpszText = const_cast<LPTSTR>(lpszText);
    return (BOOL)SendMessage(TTM_ADDTOOLW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOLW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // A null rectangle sends an empty one, which leaves the tool no area to react in.
    if (lpRect) ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECTW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPTSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = MAKEINTRESOURCEW(nIDText);
    SendMessage(TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
}

// Gets at most 255 characters plus the terminator. The buffer starts zeroed, so a tool that is not
// found or has no text gives an empty string.
void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    TCHAR buf[256] = {};
    ti.lpszText = buf;
    SendMessage(TTM_GETTEXTW, 256, (LPARAM)&ti);
    str = buf;
}

BOOL CToolTipCtrl::GetToolInfo(CToolInfo& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
    FillInToolInfo(ToolInfo, pWnd, nIDTool);
    ToolInfo.szText[0] = 0;
    // The control writes the text through this pointer, which leads into the caller's own
    // ToolInfo.
    ToolInfo.lpszText = ToolInfo.szText;
    // The cast passes the address of the base structure, the part the control knows.
    return (BOOL)SendMessage(TTM_GETTOOLINFOW, 0, (LPARAM)static_cast<TOOLINFO*>(&ToolInfo));
}

// The caller must set lpszText and cbSize before the call, as both are read. lpszText is handed to
// the control as its text pointer, and on a miss lpToolInfo is left unchanged.
BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const {
    TTHITTESTINFO hi{};
    hi.hwnd = pWnd->GetSafeHwnd();
    hi.pt = pt;
    hi.ti.cbSize = (UINT)TTTOOLINFOW_V2_SIZE;
    if (lpToolInfo) hi.ti.lpszText = lpToolInfo->lpszText;
    if (!SendMessage(TTM_HITTESTW, 0, (LPARAM)&hi)) return FALSE;
    if (lpToolInfo) {
        UINT size = lpToolInfo->cbSize;
        *lpToolInfo = hi.ti;
        // The copy above overwrote cbSize, so the caller's own size is put back. If that was 0,
        // the size used for the query stays.
        lpToolInfo->cbSize = size ? size : hi.ti.cbSize;
    }
    return TRUE;
}

// ---------------------------------------------------------------- CTabCtrl
LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam, DWORD dwState,
                          DWORD dwStateMask) {
    TCITEM item{};
    item.mask = nMask;
    item.iImage = nImage;
    item.lParam = lParam;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.dwState = dwState;
    item.dwStateMask = dwStateMask;
    return InsertItem(nItem, &item);
}

DWORD CTabCtrl::GetItemState(int nItem, DWORD dwMask) const {
    TCITEM item{};
    item.mask = TCIF_STATE;
    item.dwStateMask = dwMask;
    // The result is not checked: the item starts zeroed, so an index the control rejects reads as
    // no state bits set.
    GetItem(nItem, &item);
    return item.dwState;
}

// Only the bits in dwMask change. With a mask of 3 and a state of 1, bit 0 is set, bit 1 is
// cleared and the others stay as they were.
BOOL CTabCtrl::SetItemState(int nItem, DWORD dwMask, DWORD dwState) {
    TCITEM item{};
    item.mask = TCIF_STATE;
    item.dwState = dwState;
    item.dwStateMask = dwMask;
    return SetItem(nItem, &item);
}

// An owner-drawn tab gets its parent's WM_DRAWITEM back here and paints in DrawItem. TRUE ends the
// handling, so the parent does not draw as well.
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((tagDRAWITEMSTRUCT*)lParam);
    if (pResult) *pResult = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------- CTreeCtrl
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCT is{};
    // The parent and the sibling to follow lie outside the item, so nMask does not govern them.
    is.hParent = hParent;
    is.hInsertAfter = hInsertAfter;
    is.item.mask = nMask;
    is.item.pszText = const_cast<LPTSTR>(lpszItem);
    is.item.iImage = nImage;
    is.item.iSelectedImage = nSelectedImage;
    is.item.state = nState;
    is.item.stateMask = nStateMask;
    is.item.lParam = lParam;
    return InsertItem(&is);
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = nMask;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    // Grows the buffer until the text fits.
    for (int size = 256;; size *= 2) {
        CString s;
        TVITEM item{};
        item.hItem = hItem;
        item.mask = TVIF_TEXT;
        item.pszText = s.GetBufferSetLength(size);
        // An empty text up front gives ReleaseBuffer a terminator to find if the control writes
        // nothing.
        item.pszText[0] = 0;
        item.cchTextMax = size;
        BOOL ok = GetItem(&item);
        s.ReleaseBuffer();
        // A text that fills the buffer may have been cut, so it is read again at twice the size.
        // For 300 characters the first pass yields 255, which equals 256 - 1, and the pass with
        // 512 yields all 300. At 1 << 20 the loop stops and returns what it has; a failed read
        // returns an empty string.
        if (!ok || s.GetLength() < size - 1 || size >= (1 << 20)) return ok ? s : CString();
    }
}

// A result of 0 can mean a stored 0 or a failed read.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // On failure both output arguments keep their old values.
    if (!GetItem(&item)) return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_CHILDREN;
    return GetItem(&item) && item.cChildren != 0;
}

// The message takes its input and output in the same memory: the item handle goes into the first
// bytes of the rectangle, and the control overwrites it with the result. A 64-bit handle covers
// left and top and still fits. The result is FALSE for an item that is not visible, such as one
// under a collapsed parent.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    if (!lpRect) return FALSE;
    *(HTREEITEM*)lpRect = hItem;
    return (BOOL)SendMessage(TVM_GETITEMRECT, (WPARAM)bTextOnly, (LPARAM)lpRect);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    TVHITTESTINFO hi{};
    hi.pt = pt;
    HTREEITEM h = (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)&hi);
    // The flags are worth reading even when no item is returned, since they tell where the point
    // lies.
    if (pFlags) *pFlags = hi.flags;
    return h;
}
