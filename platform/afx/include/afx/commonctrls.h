// Wrappers of the "tooltips_class32", "SysTabControl32" and "SysTreeView32"
// window classes. The classes themselves live in platform_controls:
// programs that create these controls call TavRegisterControlClasses() first.
#pragma once

#include "afx/defs.h"
#include "afx/wnd.h"
#include "controls/tab.h"
#include "controls/tooltip.h"
#include "controls/treeview.h"
#include "core/cstring.h"
#include "gdi/afxgdi.h"

#ifndef INDEXTOSTATEIMAGEMASK
// Moves a state image index into the item state bits that TVIS_STATEIMAGEMASK covers: index 2
// becomes 0x2000. Index 0 leaves those bits clear, which means no state image, so usable images
// start at 1.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)
#endif

// A TOOLINFO with room for the text GetToolInfo copies back.
class CToolInfo : public TTTOOLINFOW {
public:
    // The buffer is part of the object, so an lpszText that points here dies with it. A copied
    // CToolInfo keeps the pointer to the first object's buffer until it is set again.
    TCHAR szText[256];
};

// The class holds no data of its own: tools, delays and colours live in the window, and the inline
// methods turn each call into one TTM_ message. The window must therefore exist before they are
// used. A tool is known by the pair of window and id, so later calls must name the same pair that
// AddTool was given.
class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;
    // A popup owned by the parent window.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle = 0, DWORD dwStyleEx = 0);

    // Tools: nIDTool 0 makes the window itself the tool (TTF_IDISHWND, owner = its parent);
    // otherwise the tool is nIDTool of pWnd, over lpRectTool.
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    // LPSTR_TEXTCALLBACK is a marker and not a readable string: the control asks for the text by
    // notification when it needs it. AddTool(pWnd) alone resolves to this overload. A literal 0 as
    // second argument is ambiguous between the two overloads, so cast it.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    BOOL GetToolInfo(CToolInfo& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    // Takes the structure as the message defines it: the caller fills cbSize, hwnd and uId to name
    // the tool, and points lpszText at a buffer if it wants the text. wParam is 0, so the buffer's
    // size is not passed along.
    BOOL GetToolInfo(LPTOOLINFO lpToolInfo) const { return (BOOL)SendMessage(TTM_GETTOOLINFOW, 0, (LPARAM)lpToolInfo); }
    void SetToolInfo(LPTOOLINFO lpToolInfo) { SendMessage(TTM_SETTOOLINFOW, 0, (LPARAM)lpToolInfo); }
    BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const;
    int GetToolCount() const { return (int)SendMessage(TTM_GETTOOLCOUNT); }
    // iTool is a zero-based position below GetToolCount(), not a tool id. Set cbSize before the
    // call.
    BOOL EnumTools(UINT iTool, LPTOOLINFO lpToolInfo) const {
        return (BOOL)SendMessage(TTM_ENUMTOOLSW, iTool, (LPARAM)lpToolInfo);
    }
    BOOL GetCurrentTool(LPTOOLINFO lpToolInfo) const {
        return (BOOL)SendMessage(TTM_GETCURRENTTOOLW, 0, (LPARAM)lpToolInfo);
    }
    void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;

    // Showing.
    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, (WPARAM)bActivate); }
    // The tip learns of mouse movement only through messages passed on here, unless the tool has
    // TTF_SUBCLASS. The usual place to call it is the parent's PreTranslateMessage, before the
    // message is dispatched.
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)lpMsg); }
    void Pop() { SendMessage(TTM_POP); }
    void Popup() { SendMessage(TTM_POPUP); }
    void Update() { SendMessage(TTM_UPDATE); }
    // For tools added with TTF_TRACK, whose tip is shown and hidden by the program and not by the
    // mouse. lpToolInfo names the tool through cbSize, hwnd and uId; TrackPosition places the tip.
    void TrackActivate(BOOL bActivate, LPTOOLINFO lpToolInfo) {
        SendMessage(TTM_TRACKACTIVATE, (WPARAM)bActivate, (LPARAM)lpToolInfo);
    }
    // Screen coordinates, each cut to 16 bits by MAKELPARAM. A position left of the primary
    // monitor such as -10 travels as 0xFFF6 and must be read back as signed.
    void TrackPosition(int xPos, int yPos) { SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(xPos, yPos)); }

    // Delays: one value sets all three (TTDT_AUTOMATIC); or one of them.
    void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, (LPARAM)(INT)nDelay); }
    // dwDuration selects the delay (TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW or TTDT_AUTOMATIC) and
    // iTime is the time in milliseconds. MAKELPARAM keeps only the low 16 bits of the time: 70000
    // would arrive as 4464.
    void SetDelayTime(DWORD dwDuration, int iTime) {
        SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
    }
    // dwDuration is again the TTDT_ selector; the result is in milliseconds.
    int GetDelayTime(DWORD dwDuration) const { return (int)SendMessage(TTM_GETDELAYTIME, dwDuration); }

    // Looks.
    int SetMaxTipWidth(int iWidth) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth); }
    // -1 means that no maximum is set. Setting one is also what lets a tip break its text over
    // several lines.
    int GetMaxTipWidth() const { return (int)SendMessage(TTM_GETMAXTIPWIDTH); }
    // The four members are distances between text and border, not the corners of a rectangle.
    void SetMargin(LPRECT lprc) { SendMessage(TTM_SETMARGIN, 0, (LPARAM)lprc); }
    void GetMargin(LPRECT lprc) const { SendMessage(TTM_GETMARGIN, 0, (LPARAM)lprc); }
    BOOL SetTitle(UINT uIcon, LPCTSTR lpstrTitle) {
        return (BOOL)SendMessage(TTM_SETTITLEW, uIcon, (LPARAM)lpstrTitle);
    }
    // The caller sets dwSize, pszTitle and cch first, as the title is copied into the caller's
    // buffer.
    void GetTitle(PTTGETTITLE pTTGetTitle) const { SendMessage(TTM_GETTITLE, 0, (LPARAM)pTTGetTitle); }
    // The tooltip messages carry the colour in wParam, while the tree's colour messages further
    // down carry it in lParam.
    void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr); }
    void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr); }
    COLORREF GetTipBkColor() const { return (COLORREF)SendMessage(TTM_GETTIPBKCOLOR); }
    COLORREF GetTipTextColor() const { return (COLORREF)SendMessage(TTM_GETTIPTEXTCOLOR); }
    CSize GetBubbleSize(LPTOOLINFO lpToolInfo) const {
        // The size comes back packed, width in the low word and height in the high word:
        // 0x00140064 is 100 wide and 20 high.
        LRESULT r = SendMessage(TTM_GETBUBBLESIZE, 0, (LPARAM)lpToolInfo);
        return CSize(LOWORD(r), HIWORD(r));
    }
    // With bLarger TRUE a text rectangle grows to the window rectangle that holds it; with FALSE a
    // window rectangle shrinks to its text area. The rectangle is changed in place.
    BOOL AdjustRect(LPRECT lprc, BOOL bLarger = TRUE) {
        return (BOOL)SendMessage(TTM_ADJUSTRECT, (WPARAM)bLarger, (LPARAM)lprc);
    }
};

// Like the tooltip wrapper, this keeps nothing itself and needs a created window. Tabs are named
// by zero-based index, which shifts when tabs before them are inserted or deleted, so a stored
// index does not stay with its tab.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(WC_TABCONTROLW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::CreateEx(dwExStyle, WC_TABCONTROLW, nullptr, dwStyle, rect, pParentWnd, nID);
    }

    CImageList* GetImageList() const {
        return CImageList::FromHandle((HIMAGELIST)SendMessage(TCM_GETIMAGELIST));
    }
    // Returns the list used before. The control does not destroy image lists, so the caller keeps
    // the new one alive while the control uses it and disposes of the old one.
    CImageList* SetImageList(CImageList* pImageList) {
        return CImageList::FromHandle(
            (HIMAGELIST)SendMessage(TCM_SETIMAGELIST, 0, (LPARAM)pImageList->GetSafeHandle()));
    }
    int GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
    // The mask in pTabCtrlItem must be set first, since only the fields it names are filled. For
    // TCIF_TEXT, pszText and cchTextMax must describe a buffer as well.
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const {
        return (BOOL)SendMessage(TCM_GETITEMW, nItem, (LPARAM)pTabCtrlItem);
    }
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem) {
        return (BOOL)SendMessage(TCM_SETITEMW, nItem, (LPARAM)pTabCtrlItem);
    }
    // Returns the index of the new tab, or -1 on failure.
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem) {
        return (LONG)SendMessage(TCM_INSERTITEMW, nItem, (LPARAM)pTabCtrlItem);
    }
    // The short overloads lead to the longest one, adding a mask and zeros. The zeros have no
    // effect of their own, because the mask leaves out TCIF_IMAGE and TCIF_PARAM.
    LONG InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0); }
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
        return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0);
    }
    // In this form the mask comes first and the index second, unlike the shorter ones. The final
    // zeros are an empty state and an empty state mask, so no state bits are asked for.
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
        return InsertItem(nMask, nItem, lpszItem, nImage, lParam, 0, 0);
    }
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam, DWORD dwState,
                    DWORD dwStateMask);
    // Tabs after nItem move down by one, so a loop that deletes several should run from the
    // highest index to the lowest.
    BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(TCM_DELETEITEM, nItem); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const {
        return (BOOL)SendMessage(TCM_GETITEMRECT, nItem, (LPARAM)lpRect);
    }
    int GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
    // Returns the previously selected index, or -1. The message sends no TCN_SELCHANGING or
    // TCN_SELCHANGE, so the caller has to switch the visible page itself.
    int SetCurSel(int nItem) { return (int)SendMessage(TCM_SETCURSEL, nItem); }
    int GetCurFocus() const { return (int)SendMessage(TCM_GETCURFOCUS); }
    // With TCS_BUTTONS only the focus moves. Without it the tab is selected too, and the parent
    // gets the selection notifications that SetCurSel does not cause.
    void SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, nItem); }
    // The point is in client coordinates. The result is the tab's index, or -1 when the point is
    // on no tab.
    int HitTest(TCHITTESTINFO* pHitTestInfo) const { return (int)SendMessage(TCM_HITTEST, 0, (LPARAM)pHitTestInfo); }
    // FALSE turns the control's window rectangle into the area left for a page; TRUE gives the
    // window rectangle needed around a page of the given size.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) { SendMessage(TCM_ADJUSTRECT, (WPARAM)bLarger, (LPARAM)lpRect); }
    CSize SetItemSize(CSize size) {
        // Width and height travel as 16-bit halves in both directions, and the reply is the size
        // that applied before.
        LRESULT r = SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
        return CSize(LOWORD(r), HIWORD(r));
    }
    void SetPadding(CSize size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
    int GetRowCount() const { return (int)SendMessage(TCM_GETROWCOUNT); }
    // Passing -1 brings back the default minimum; the result is the previous one.
    int SetMinTabWidth(int cx) { return (int)SendMessage(TCM_SETMINTABWIDTH, 0, cx); }
    // The control adjusts the image indexes of its tabs, so the others keep their pictures after
    // the list closes up.
    void RemoveImage(int nImage) { SendMessage(TCM_REMOVEIMAGE, nImage); }
    void DeselectAll(BOOL fExcludeFocus) { SendMessage(TCM_DESELECTALL, (WPARAM)fExcludeFocus); }
    // idItem is the tab's index, despite its name. Highlighting is separate from selection.
    BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE) {
        return (BOOL)SendMessage(TCM_HIGHLIGHTITEM, idItem, MAKELPARAM(fHighlight, 0));
    }
    DWORD GetItemState(int nItem, DWORD dwMask) const;
    BOOL SetItemState(int nItem, DWORD dwMask, DWORD dwState);
    HWND GetToolTips() const { return (HWND)SendMessage(TCM_GETTOOLTIPS); }
    void SetToolTips(HWND hWndTip) { SendMessage(TCM_SETTOOLTIPS, (WPARAM)hWndTip); }

    // Owner-drawn tabs (TCS_OWNERDRAWFIXED) draw here; the parent's WM_DRAWITEM comes back to the control.
    void DrawItem(tagDRAWITEMSTRUCT* lpDrawItemStruct) override {}
    // DrawItem is empty in this class, so owner-drawn tabs stay without content until a derived
    // class overrides it.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Items are named by HTREEITEM handles, which stay valid until the item is deleted. The short
// setters go through the long SetItem, whose mask decides which arguments count, the walking
// methods go through GetNextItem, and the selecting ones through Select.
class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(WC_TREEVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::CreateEx(dwExStyle, WC_TREEVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
    }

    // Items.
    HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
        return (HTREEITEM)SendMessage(TVM_INSERTITEMW, 0, (LPARAM)lpInsertStruct);
    }
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                         UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST) {
        return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
    }
    // InsertItem(text, 0, 0) picks this overload, because a literal 0 matches int better than a
    // handle. Use TVI_ROOT or nullptr where a parent is meant.
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST) {
        return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                          hParent, hInsertAfter);
    }
    // The item's whole subtree goes with it, so handles to its descendants become invalid too.
    BOOL DeleteItem(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)hItem); }
    // TVI_ROOT in place of an item makes the delete message clear the tree.
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT); }
    // hItem and mask must be set before the call; for TVIF_TEXT, pszText and cchTextMax as well.
    BOOL GetItem(TVITEM* pItem) const { return (BOOL)SendMessage(TVM_GETITEMW, 0, (LPARAM)pItem); }
    BOOL SetItem(TVITEM* pItem) { return (BOOL)SendMessage(TVM_SETITEMW, 0, (LPARAM)pItem); }
    BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
        return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
    }
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    // The value is only stored. If it is a pointer, the program has to free what it points to, for
    // example on TVN_DELETEITEM.
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
        return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, (LPARAM)dwData);
    }
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    // Both images are written. To change one, read the pair with GetItemImage and pass the other
    // back.
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
        return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
    }
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const {
        return (UINT)SendMessage(TVM_GETITEMSTATE, (WPARAM)hItem, (LPARAM)nStateMask);
    }
    // Only bits set in nStateMask change: nState 0 with TVIS_BOLD in the mask clears bold and
    // leaves the rest alone.
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
        return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
    }
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    // Check boxes are state images 1 (clear) and 2 (checked).
    BOOL GetCheck(HTREEITEM hItem) const { return ((GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    // Checking stores 2 << 12 = 0x2000; GetCheck shifts that back to 2, subtracts 1 and finds 1,
    // so TRUE. Clearing stores 0x1000, which ends as 0. An item without a state image gives 0 - 1,
    // which wraps in UINT and is not 1, so it counts as unchecked.
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE) {
        return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
    }

    // Walking.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const {
        // The relation goes in wParam and the starting item in lParam. Null means there is no such
        // item, which ends a walk.
        return (HTREEITEM)SendMessage(TVM_GETNEXTITEM, nCode, (LPARAM)hItem);
    }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    // To visit children, start with GetChildItem and repeat this until null. Fetch the next
    // sibling before deleting the current item, as its handle is useless afterwards.
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
    // This is the last item shown by the current expansion, which may be scrolled out of the
    // window; GetFirstVisibleItem, in contrast, is the top item in the window.
    HTREEITEM GetLastVisibleItem() const { return GetNextItem(nullptr, TVGN_LASTVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    // The first top-level item; further ones follow as its next siblings.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }

    // Acting.
    BOOL Expand(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_EXPAND, nCode, (LPARAM)hItem); }
    BOOL Select(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_SELECTITEM, nCode, (LPARAM)hItem); }
    // Null clears the selection. The parent is notified of the change during this call, so its
    // handler must not assume that the caller has finished.
    BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
    // Marks a drop target without moving the selection; pass null to remove the mark when the drag
    // ends.
    BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
    // Expands collapsed parents where needed. FALSE does not mean failure: the result is nonzero
    // only if the tree scrolled and nothing was expanded.
    BOOL EnsureVisible(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)hItem); }
    // wParam 0 limits the sort to the direct children of hItem.
    BOOL SortChildren(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_SORTCHILDREN, 0, (LPARAM)hItem); }
    // The callback receives the lParam values of two items, not their handles, so each item's data
    // must be enough to compare by.
    BOOL SortChildrenCB(LPTVSORTCB pSort) { return (BOOL)SendMessage(TVM_SORTCHILDRENCB, 0, (LPARAM)pSort); }

    // Geometry.
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // The caller sets pt in client coordinates; the control fills in flags and hItem. The result
    // is null when no item is hit.
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const {
        return (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)pHitTestInfo);
    }
    UINT GetCount() const { return (UINT)SendMessage(TVM_GETCOUNT); }
    // The number of items that fit fully in the window, not the number that exist; GetCount gives
    // that.
    UINT GetVisibleCount() const { return (UINT)SendMessage(TVM_GETVISIBLECOUNT); }
    UINT GetIndent() const { return (UINT)SendMessage(TVM_GETINDENT); }
    void SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent); }
    SHORT GetItemHeight() const { return (SHORT)SendMessage(TVM_GETITEMHEIGHT); }
    // Returns the previous height. -1 restores the default, and the signed type lets it reach the
    // message unchanged.
    SHORT SetItemHeight(SHORT cyHeight) { return (SHORT)SendMessage(TVM_SETITEMHEIGHT, (WPARAM)cyHeight); }

    // Looks.
    CImageList* GetImageList(int nImageList) const {
        return CImageList::FromHandle((HIMAGELIST)SendMessage(TVM_GETIMAGELIST, (WPARAM)nImageList));
    }
    // TVSIL_NORMAL holds the item pictures and TVSIL_STATE the state images, such as check boxes,
    // whose picture 0 is not used. The previous list is returned, and both lists remain the
    // caller's to destroy.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType) {
        return CImageList::FromHandle((HIMAGELIST)SendMessage(TVM_SETIMAGELIST, (WPARAM)nImageListType,
                                                              (LPARAM)pImageList->GetSafeHandle()));
    }
    // A colour of -1 returns the control to the system's window colour.
    COLORREF SetBkColor(COLORREF clr) { return (COLORREF)SendMessage(TVM_SETBKCOLOR, 0, (LPARAM)clr); }
    COLORREF GetBkColor() const { return (COLORREF)SendMessage(TVM_GETBKCOLOR); }
    COLORREF SetTextColor(COLORREF clr) { return (COLORREF)SendMessage(TVM_SETTEXTCOLOR, 0, (LPARAM)clr); }
    COLORREF GetTextColor() const { return (COLORREF)SendMessage(TVM_GETTEXTCOLOR); }
    COLORREF SetLineColor(COLORREF clrNew = CLR_DEFAULT) {
        return (COLORREF)SendMessage(TVM_SETLINECOLOR, 0, (LPARAM)clrNew);
    }
    COLORREF GetLineColor() const { return (COLORREF)SendMessage(TVM_GETLINECOLOR); }
    HWND GetToolTips() const { return (HWND)SendMessage(TVM_GETTOOLTIPS); }
    HWND SetToolTips(HWND hWndTip) { return (HWND)SendMessage(TVM_SETTOOLTIPS, (WPARAM)hWndTip); }
};
