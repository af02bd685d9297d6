/*
 * Builds and runs the control that lets the user move between the pages of a property sheet: an
 * Outlook-style pane, a tree with categories, a list or a tab window, chosen by m_look.
 * CreateNavigationControl makes the control and AddNavigationItem fills it page by page, reading
 * labels from the platform's tab row. A user's choice comes back through OnClick, OnListSelChange
 * or OnTreeSelChanged, which activate the page either with a transition or plainly followed by
 * FollowPlainPage. The flags m_bFollowingPage and m_bSelectingTreeItem keep a page change and a
 * selection change from driving each other in circles. RemoveNavigationItem takes a page out again
 * and clears what the categories remember of it.
 */
#include "ui/frames/RuzaPropertySheet.h"
#include "ui/frames/RuzaPropertySheetNav.h"

#include "ui/controls/RuzaPropertyPage.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/panes/RuzaOutlookWnd.h"
#include "user/user.h"

#include <algorithm>

// The runtime class matters here: tree items carry either a page or a category as a CObject
// pointer, and DYNAMIC_DOWNCAST tells them apart.
IMPLEMENT_DYNAMIC(CRuzaPropSheetCategory, CObject)
IMPLEMENT_SERIAL(CRuzaPropSheetPane, CRuzaOutlookBarPane, 1)
IMPLEMENT_DYNCREATE(CRuzaPropSheetBtn, CRuzaButton)

namespace {

// Does nothing for a control that was not created, so callers need not ask which look is in use.
void PropSheetNavRedraw(CWnd& wnd) {
    if (wnd.GetSafeHwnd() != NULL) wnd.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The label of a tab of the platform's tab row.
CString PropSheetNavTabLabel(CWnd* tabs, int index) {
    // The buffer is zeroed and one character longer than the size given to the control, so the
    // text stays terminated even if 255 characters are filled in.
    WCHAR text[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 255;
    if (tabs == nullptr || !tabs->SendMessage(TCM_GETITEMW, (WPARAM)index, (LPARAM)&item)) return CString();
    return CString(text);
}

}  // namespace

// ------------------------------------------------------------ category

CRuzaPropSheetCategory::CRuzaPropSheetCategory(LPCTSTR name, int image, int expandedImage,
                                               CRuzaPropSheetCategory* parent)
    : m_strName(name != nullptr ? name : _T("")),
      m_nIcon(image),
      m_nSelectedIcon(expandedImage),
      m_pParentCategory(parent),
      m_hTreeItem(nullptr),
      m_hLastSelectedItem(nullptr) {}

// A category owns its subcategories but not its pages. Subcategories are deleted; a page just
// loses its back pointer, and only if it still names this category, since it may have moved to
// another one.
CRuzaPropSheetCategory::~CRuzaPropSheetCategory() {
    while (!m_lstSubCategories.IsEmpty()) delete m_lstSubCategories.RemoveHead();
    for (POSITION pos = m_lstPages.GetHeadPosition(); pos != NULL;) {
        CRuzaPropertyPage* page = m_lstPages.GetNext(pos);
        if (page != nullptr && page->GetCategory() == this) CRuzaPropertySheet::ForgetPageCategory(page);
    }
}

// Drops both traces of a page: the remembered tree item and the list entries. A null item leaves
// the remembered selection alone.
void CRuzaPropSheetCategory::Access::ForgetPage(CRuzaPropSheetCategory& c, const CPropertyPage* page,
                                                _TREEITEM* item) {
    if (item != nullptr && c.m_hLastSelectedItem == item) c.m_hLastSelectedItem = nullptr;
    for (POSITION pos = c.m_lstPages.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos on before the entry is removed, so the walk never continues from a
        // removed position.
        const POSITION at = pos;
        if (static_cast<const CPropertyPage*>(c.m_lstPages.GetNext(pos)) == page) c.m_lstPages.RemoveAt(at);
    }
}

// ------------------------------------------------------------ outlook pane

CRuzaPropSheetPane::CRuzaPropSheetPane() : m_pSheet(nullptr) {}

// FALSE means that no live sheet is attached. A button without a page, or the one of the active
// page, counts as handled and changes nothing.
BOOL CRuzaPropSheetPane::OnClick(CRuzaToolbarButton* button) {
    if (m_pSheet == nullptr || m_pSheet->GetSafeHwnd() == NULL) return FALSE;
    // The button's index is used directly as the page index, so buttons must stay in page order.
    const int index = ButtonToIndex(button);
    if (index < 0 || index >= m_pSheet->GetPageCount() || index == m_pSheet->GetActiveIndex()) return TRUE;
    if (m_pSheet->IsAnimated()) {
        m_pSheet->SetActivePageWithTransition(index);
        OnCancelMode();
        return TRUE;
    }
    CWaitCursor wait;
    // The qualified call runs the base class's activation, and the sheet catches up through
    // FollowPlainPage only when the page change was accepted.
    if (m_pSheet->CPropertySheet::SetActivePage(index)) m_pSheet->FollowPlainPage();
    return TRUE;
}

BOOL CRuzaPropSheetPane::OnDrawButtonImage(CDC* pDC, CRuzaOutlookButton* button, CRuzaToolBarImages* images,
                                           int image, const CRect& imageRect) {
    if (m_pSheet == nullptr) return FALSE;
    return m_pSheet->OnDrawPaneIcon(pDC, ButtonToIndex(button), images, image, imageRect);
}

// Scrolls step by step until the button lies inside the client area. With a client area of 0 to
// 100, a button at 130 to 160 and steps of 20, three calls to ScrollDown bring it to 70 to 100,
// where the second loop stops.
void CRuzaPropSheetPane::EnsureButtonVisible(int index) {
    if (GetSafeHwnd() == NULL || index < 0 || index >= GetCount()) return;
    CRect button, client;
    GetItemRect(index, button);
    GetClientRect(client);
    // A button as tall as the client area or taller is left where it is, as no scroll position
    // could satisfy both loops with room to spare.
    if (button.Height() >= client.Height()) return;
    while (button.top < client.top) {
        const int before = GetScrollOffset();
        ScrollUp();
        GetItemRect(index, button);
        // An unchanged offset means the end of the scroll range; without this test the loop would
        // not end.
        if (GetScrollOffset() == before) break;
    }
    while (client.bottom < button.bottom) {
        const int before = GetScrollOffset();
        ScrollDown();
        GetItemRect(index, button);
        if (GetScrollOffset() == before) break;
    }
}

// ------------------------------------------------------------ Back button

BEGIN_MESSAGE_MAP(CRuzaPropSheetBtn, CRuzaButton)
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

int CRuzaPropSheetBtn::GetStateImage() const {
    // The order of the tests sets the priority: disabled gives image 0 whatever else holds. A
    // pushed button that is not highlighted does not get image 3 but falls to 2 with the focus and
    // 1 without it.
    if (!IsWindowEnabled()) return 0;
    if (IsPushed() && IsHighlighted()) return 3;
    if (IsHighlighted() || GetFocus() == this) return 2;
    return 1;
}

void CRuzaPropSheetBtn::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    CRuzaMemDC memory(paint, client);
    CDC& dc = memory.GetDC();
    // The background comes first, so the button's area is painted even when one of the returns
    // below leaves it without an image.
    GetGlobalData().DrawParentBackground(this, &dc);
    auto* sheet = DYNAMIC_DOWNCAST(CRuzaPropertySheet, GetParent());
    if (sheet == nullptr) return;
    const CRuzaSystemData& data = GetGlobalData();
    CRuzaToolBarImages* images = &sheet->GetBackImages();
    // The low-colour images are used only if some are loaded; otherwise the normal ones serve on
    // such displays too.
    if ((data.bitsPerPixel <= 8 || data.IsHighContrast()) && sheet->GetBackImagesLowColor().GetCount() > 0)
        images = &sheet->GetBackImagesLowColor();
    if (images->GetCount() == 0) return;
    images->DrawAligned(&dc, client, GetStateImage(), CRuzaToolBarImages::alignCentre,
                        CRuzaToolBarImages::alignCentre, CRect(), 255);
}

void CRuzaPropSheetBtn::OnSetFocus(CWnd*) {
    // The window's own focus handling runs first; the redraw is needed because GetStateImage
    // depends on the focus.
    Default();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ------------------------------------------------------------ the sheet's navigation

void CRuzaPropertySheet::ForgetPageCategory(CRuzaPropertyPage* page) {
    // Used by the category's destructor to clear the page's back pointer, so the page does not
    // keep the address of a deleted category.
    if (page != nullptr) page->m_pCategory = nullptr;
}

// Returns a window that is a member of the sheet, so the caller must not delete it. A null result
// covers wizards and plain tabs, where no control of the sheet's own is made, as well as a failed
// creation.
CWnd* CRuzaPropertySheet::CreateNavigationControl() {
    if (m_psh.dwFlags & PSH_WIZARD) return nullptr;
    CWnd* tabs = GetTabControl();
    // The tab row decides how many pages are entered, so the pages must already be in it.
    const int count = tabs != nullptr ? (int)tabs->SendMessage(TCM_GETITEMCOUNT) : 0;
    const BOOL styled = m_Impl.IsVisualManagerStyle();
    const BOOL child = (GetStyle() & WS_CHILD) != 0;

    if (m_look == PropSheetLook_OutlookBar) {
        if (!m_wndOutlookBar.Create(_T(""), this, CRect(0, 0, 100, 100), AFX_IDW_CONTROLBAR_FIRST,
                                    WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 0))
            return nullptr;
        if (CRuzaOutlookWnd* outlook = m_wndOutlookBar.GetOutlookWnd()) {
            outlook->EnablePageLine(FALSE);
            outlook->HideSingleTab(TRUE);
        }
        m_wndPane.SetOwnImageList(TRUE);
        if (!m_wndPane.Create(&m_wndOutlookBar, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, 1,
                              0))
            return nullptr;
        // OnClick and OnDrawButtonImage refuse to work without this pointer, so it is set before
        // the first button is added.
        m_wndPane.m_pSheet = this;
        // The bar's own AddTab wants a page there already: the first page
        // goes in as a page.
        m_wndOutlookBar.AddPage(&m_wndPane);
        m_wndPane.EnableTextLabels(TRUE);
        m_wndPane.SetOwner(this);
        for (int i = 0; i < count; ++i) AddNavigationItem(i);
        return &m_wndOutlookBar;
    }
    if (m_look == PropSheetLook_Tree) {
        DWORD style = WS_CHILD | WS_VISIBLE;
        // With single expansion the buttons and lines are left out, and OnTreeSelChanged opens and
        // closes the branches itself.
        if (!s_bTreeSingleExpansion)
            style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_TRACKSELECT;
        if (!m_wndTree.CreateEx(styled ? 0 : WS_EX_CLIENTEDGE, style, CRect(0, 0, 0, 0), this, kTreeId))
            return nullptr;
        if (styled) m_wndTree.SetVisualManagerStyle(TRUE);
        m_wndTree.SetFont(&GetGlobalData().fontRegular, FALSE);
        if (m_Icons.GetSafeHandle() != NULL) {
            m_wndTree.SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, (LPARAM)m_Icons.GetSafeHandle());
            m_wndTree.SendMessage(TVM_SETIMAGELIST, TVSIL_STATE, (LPARAM)m_Icons.GetSafeHandle());
        }
        // Categories go in before pages, because a page is inserted under its category's item and
        // would land at the root if that item did not exist yet.
        for (POSITION pos = m_lstTreeCategories.GetHeadPosition(); pos != NULL;)
            InsertCategoryItems(m_lstTreeCategories.GetNext(pos));
        for (int i = 0; i < count; ++i) AddNavigationItem(i);
        return &m_wndTree;
    }
    if (m_look == PropSheetLook_List) {
        m_wndList.m_bPropertySheetNavigator = TRUE;
        // There is no sort style, so entries keep the order in which they are added; the image
        // index worked out in AddNavigationItem relies on that.
        if (!m_wndList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                  LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                              CRect(0, 0, 0, 0), this, kListId))
            return nullptr;
        // The frame change flag makes the window recompute its border, which a changed extended
        // style alone would not do.
        if (!child) m_wndList.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
        m_wndList.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        m_wndList.SetFont(&GetGlobalData().fontRegular, FALSE);
        if (m_bBackstageMode) m_wndList.SendMessage(RUZA_ONSETCONTROBACKSTAGEMMODE);
        if (m_Icons.GetSafeHandle() != NULL) m_wndList.SetImageList(m_Icons.GetSafeHandle(), 2);
        for (int i = 0; i < count; ++i) AddNavigationItem(i);
        return &m_wndList;
    }
    const BOOL tabLook = m_look == PropSheetLook_OneNoteTabs || m_look == PropSheetLook_PointerTabs;
    // Here the platform's own tab row stays in use. If there are icons, tab i gets image i.
    if (!tabLook && !styled) {
        if (m_look == PropSheetLook_Tabs && m_Icons.GetSafeHandle() != NULL && tabs != nullptr) {
            tabs->SendMessage(TCM_SETIMAGELIST, 0, (LPARAM)m_Icons.GetSafeHandle());
            for (int i = 0; i < count; ++i) {
                TCITEMW item{};
                item.mask = TCIF_IMAGE;
                item.iImage = i;
                tabs->SendMessage(TCM_SETITEMW, (WPARAM)i, (LPARAM)&item);
            }
        }
        return nullptr;
    }
    // The active page is noted before the tabs are filled in and set again afterwards, so filling
    // the control leaves the sheet on the page it had.
    CPropertyPage* active = GetActivePage();
    // The two tab looks win over m_bScrolledTabs, which only matters when the tab window is used
    // because of the visual manager style.
    const int style = m_look == PropSheetLook_PointerTabs  ? CRuzaTabWnd::STYLE_POINTER
                      : m_look == PropSheetLook_OneNoteTabs ? CRuzaTabWnd::STYLE_3D_NOTEBOOK
                      : m_bScrolledTabs                     ? CRuzaTabWnd::STYLE_3D_SCROLLED
                                                            : CRuzaTabWnd::STYLE_3D;
    m_wndTab.m_pSheet = this;
    if (!m_wndTab.Create(style, CRect(0, 0, 0, 0), this, kTabId, CRuzaBaseTabWnd::LOCATION_TOP, FALSE)) return nullptr;
    m_wndTab.SetAutoDestroyWindow(FALSE);
    // Tabs must not be reordered by the user, since they are entered in page order with the page
    // index as image index.
    m_wndTab.EnableTabSwap(FALSE);
    if (m_Icons.GetSafeHandle() != NULL) m_wndTab.SetImageList(m_Icons.GetSafeHandle());
    // The flag is up only while the code itself adds tabs, just as RemoveNavigationItem raises it
    // around RemoveTab.
    m_wndTab.m_bFollowOnly = TRUE;
    for (int i = 0; i < count; ++i) AddNavigationItem(i);
    m_wndTab.m_bFollowOnly = FALSE;
    if (active != nullptr) CPropertySheet::SetActivePage(active);
    return &m_wndTab;
}

// Enters one page in whichever control has a window. The label comes from the tab row, so the page
// must be there before this is called.
void CRuzaPropertySheet::AddNavigationItem(int index) {
    CWnd* tabs = GetTabControl();
    if (tabs == nullptr || index < 0) return;
    const CString label = PropSheetNavTabLabel(tabs, index);
    CPropertyPage* plain = GetPage(index);
    if (m_wndPane.GetSafeHwnd() != NULL) {
        // ExtractIcon makes a new icon that the caller has to destroy, which happens below once
        // the button is added.
        HICON icon = m_Icons.GetSafeHandle() != NULL ? m_Icons.ExtractIcon(index) : NULL;
        m_wndPane.AddButtonWithIcon(icon, label, 0, -1, m_bAlphaBlendIcons);
        if (icon != NULL) ::DestroyIcon(icon);
        m_wndPane.AdjustLocations();
    }
    // The pane above accepts a page of a different class; the tree, the list and the tab window
    // take only CRuzaPropertyPage.
    auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, plain);
    if (page == nullptr) return;
    if (m_wndTree.GetSafeHwnd() != NULL) {
        // A page without a category, or with one that has no tree item yet, goes to the root.
        HTREEITEM parent = page->m_pCategory != nullptr && page->m_pCategory->m_hTreeItem != nullptr
                               ? page->m_pCategory->m_hTreeItem
                               : TVI_ROOT;
        // The callback image makes the tree ask for the icon when it draws, so OnTreeGetDispInfo
        // can answer by the current state. The page is cast to CObject before it is stored because
        // readers cast the value back to CObject.
        HTREEITEM item = m_wndTree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, label,
                                              I_IMAGECALLBACK, I_IMAGECALLBACK, 0, 0, (LPARAM)(CObject*)page, parent,
                                              TVI_LAST);
        page->m_hTreeNode = item;
    }
    if (m_wndList.GetSafeHwnd() != NULL) {
        // Counts the caption rows above this entry, since captions take up list positions but have
        // no icon. With captions before pages 0 and 2, page 2 is added as entry 4 with two
        // captions above it, so it gets image 2.
        int captionsAbove = 0;
        for (INT_PTR i = 0; i < m_arListCaptions.GetSize(); ++i) {
            // A caption is added just before the page it belongs to, so it stands directly above
            // it.
            if (m_arListCaptionPages[i] == index) m_wndList.AddCaption(m_arListCaptions[i]);
            if (m_arListCaptionPages[i] <= index && m_arListCaptionPages[i] < m_wndList.GetCount()) ++captionsAbove;
        }
        const int entry = m_wndList.AddString(label);
        if (entry >= 0) {
            m_wndList.SetItemData(entry, (DWORD_PTR)(CObject*)page);
            m_wndList.SetItemImageIndex(entry, entry - captionsAbove);
        }
    }
    // Without icons the image index is -1, meaning none.
    if (m_wndTab.GetSafeHwnd() != NULL)
        m_wndTab.AddTab(page, label, m_Icons.GetSafeHandle() != NULL ? (UINT)index : (UINT)-1, FALSE);
}

// Inserts the category first and its subcategories afterwards, because each child looks up its
// parent's m_hTreeItem.
void CRuzaPropertySheet::InsertCategoryItems(CRuzaPropSheetCategory* category) {
    if (category == nullptr || m_wndTree.GetSafeHwnd() == NULL) return;
    HTREEITEM parent = category->m_pParentCategory != nullptr && category->m_pParentCategory->m_hTreeItem != nullptr
                           ? category->m_pParentCategory->m_hTreeItem
                           : TVI_ROOT;
    category->m_hTreeItem = m_wndTree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                                                 category->m_strName, I_IMAGECALLBACK, I_IMAGECALLBACK, 0, 0,
                                                 (LPARAM)(CObject*)category, parent, TVI_LAST);
    for (POSITION pos = category->m_lstSubCategories.GetHeadPosition(); pos != NULL;)
        InsertCategoryItems(category->m_lstSubCategories.GetNext(pos));
}

// The result is the widest label plus one icon, or the widest caption if that is larger, plus a
// margin. Labels of 60 and 90, an icon of 16 and a caption of 100 give 106, then 116 with the
// margin of 10 or 188 with 82. Without a tab row or window it is 10.
int CRuzaPropertySheet::CalcNavigationWidth() {
    CWnd* tabs = GetTabControl();
    if (tabs == nullptr || GetSafeHwnd() == NULL) return 10;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
    int width = 0;
    const int count = (int)tabs->SendMessage(TCM_GETITEMCOUNT);
    for (int i = 0; i < count; ++i) width = std::max(width, (int)dc.GetTextExtent(PropSheetNavTabLabel(tabs, i)).cx);
    if (m_Icons.GetSafeHandle() != NULL && m_Icons.GetImageCount() > 0) {
        IMAGEINFO info{};
        // The first image is enough, as the images of a list share one size. The width is added
        // before captions are compared because captions are measured without an icon.
        if (m_Icons.GetImageInfo(0, &info)) width += CRect(info.rcImage).Width();
    }
    dc.SelectObject(&GetGlobalData().fontLarge);
    for (INT_PTR i = 0; i < m_arListCaptions.GetSize(); ++i)
        width = std::max(width, (int)dc.GetTextExtent(m_arListCaptions[i]).cx);
    width += m_bBackstageMode ? 82 : 10;
    // The old font goes back before the device context is released, so no shared font stays
    // selected in it.
    dc.SelectObject(old);
    return width;
}

// Compares item data by address and returns -1 if the page has no entry, a value that can be
// passed to SetCurSel to clear the selection.
int CRuzaPropertySheet::FindListEntry(CWnd* page) const {
    if (m_wndList.GetSafeHwnd() == NULL || page == nullptr) return -1;
    for (int i = 0; i < m_wndList.GetCount(); ++i)
        if ((CWnd*)(CObject*)m_wndList.GetItemData(i) == page) return i;
    return -1;
}

void CRuzaPropertySheet::SelectTreeItemOfPage(CPropertyPage* page) {
    auto* ruzaPage = DYNAMIC_DOWNCAST(CRuzaPropertyPage, page);
    if (ruzaPage == nullptr || ruzaPage->m_hTreeNode == nullptr) return;
    // When the change started in the tree, OnTreeSelChanged holds the flag and the caret is left
    // alone. A clicked category therefore keeps the caret while one of its pages opens.
    if (!m_bSelectingTreeItem) m_wndTree.Select(ruzaPage->m_hTreeNode, TVGN_CARET);
    m_wndTree.SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)ruzaPage->m_hTreeNode);
    PropSheetNavRedraw(m_wndTree);
}

// Repainting makes the tree ask OnTreeGetDispInfo again, which is how an icon follows a change of
// the active page. An item hidden in a collapsed branch has no rectangle and is skipped.
void CRuzaPropertySheet::InvalidateTreeItem(CPropertyPage* page) {
    auto* ruzaPage = DYNAMIC_DOWNCAST(CRuzaPropertyPage, page);
    if (ruzaPage == nullptr || ruzaPage->m_hTreeNode == nullptr) return;
    CRect rect;
    if (m_wndTree.GetItemRect(ruzaPage->m_hTreeNode, rect, FALSE)) m_wndTree.InvalidateRect(rect);
}

LRESULT CRuzaPropertySheet::OnNavigationRefresh(WPARAM, LPARAM) {
    // The highlighted index is checked against the current button count, as buttons may have been
    // removed since it was set.
    if (m_nBarHighlighted >= 0 && m_wndPane.GetSafeHwnd() != NULL && m_nBarHighlighted < m_wndPane.GetCount()) {
        m_wndPane.SetButtonStyle(m_nBarHighlighted, TBBS_CHECKED);
        m_wndPane.EnsureButtonVisible(m_nBarHighlighted);
    }
    PropSheetNavRedraw(m_wndList);
    return 0;
}

// Returns FALSE when the page change is refused, which the list and tree handlers use to put their
// selection back.
BOOL CRuzaPropertySheet::ActivatePageFromNavigation(int index) {
    if (IsAnimated()) return SetActivePageWithTransition(index);
    CWaitCursor wait;
    if (!CPropertySheet::SetActivePage(index)) return FALSE;
    FollowPlainPage();
    return TRUE;
}

void CRuzaPropertySheet::OnListSelChange() {
    // The selection is being moved to follow a page change, so it must not start another one.
    if (m_bFollowingPage) return;
    const int selected = m_wndList.GetCurSel();
    if (selected < 0) return;
    auto* page = (CPropertyPage*)(CObject*)m_wndList.GetItemData(selected);
    if (page == nullptr || page == GetActivePage()) return;
    const int index = GetPageIndex(page);
    // If the page is unknown or the change is refused, the selection returns to the active page's
    // entry, so list and sheet agree again.
    if (index < 0 || !ActivatePageFromNavigation(index)) m_wndList.SetCurSel(FindListEntry(GetActivePage()));
    PropSheetNavRedraw(m_wndList);
}

// Supplies the icon for items inserted with a callback image. Pages choose by whether they are
// active, categories by whether they are expanded.
void CRuzaPropertySheet::OnTreeGetDispInfo(NMHDR* header) {
    auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
    auto* object = (CObject*)info->item.lParam;
    if (object == nullptr) return;
    int image = -1;
    if (auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, object)) {
        image = page == GetActivePage() ? page->m_nSelIconNum : page->m_nIcon;
    } else if (auto* category = DYNAMIC_DOWNCAST(CRuzaPropSheetCategory, object)) {
        image = (info->item.state & TVIS_EXPANDED) ? category->m_nSelectedIcon : category->m_nIcon;
    } else {
        return;
    }
    // Both fields get the same image, because the tree's selection is not what decides: the caret
    // may sit on a category while its page is the active one.
    info->item.iImage = image;
    info->item.iSelectedImage = image;
}

// Turns a new tree selection into a page change. A page item opens its page, a category item opens
// the page last used in it or else its first one, and then the branches are folded to match.
void CRuzaPropertySheet::OnTreeSelChanged() {
    if (m_bFollowingPage) return;
    HTREEITEM selected = m_wndTree.GetSelectedItem();
    if (selected == nullptr) return;
    CPropertyPage* before = GetActivePage();
    auto* activeRuza = DYNAMIC_DOWNCAST(CRuzaPropertyPage, before);
    // Read before anything is activated, since afterwards the active page is already the new one.
    CRuzaPropSheetCategory* oldCategory = activeRuza != nullptr ? activeRuza->m_pCategory : nullptr;
    CRuzaPropSheetCategory* newCategory = nullptr;
    m_bSelectingTreeItem = TRUE;
    auto* object = (CObject*)m_wndTree.GetItemData(selected);
    // The active page's own item was selected, so there is nothing to change.
    if (object != nullptr && object == before) {
        m_bSelectingTreeItem = FALSE;
        return;
    }
    if (auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, object)) {
        const int index = GetPageIndex(page);
        // On refusal the caret goes back to the old page. Should that raise the selection notice
        // again, the nested call finds the active page's item and ends at once.
        if (index < 0 || !ActivatePageFromNavigation(index)) {
            if (activeRuza != nullptr && activeRuza->m_hTreeNode != nullptr)
                m_wndTree.Select(activeRuza->m_hTreeNode, TVGN_CARET);
            m_bSelectingTreeItem = FALSE;
            return;
        }
        // Leaves a trail from the page up to the top category. For page P in category B inside A,
        // B remembers the item of P and A remembers the item of B, so a later click on A leads
        // through B back to P.
        HTREEITEM item = page->m_hTreeNode;
        for (CRuzaPropSheetCategory* category = page->m_pCategory; category != nullptr;
             category = category->m_pParentCategory) {
            category->m_hLastSelectedItem = item;
            item = category->m_hTreeItem;
        }
        InvalidateTreeItem(before);
        newCategory = page->m_pCategory;
    } else if (auto* category = DYNAMIC_DOWNCAST(CRuzaPropSheetCategory, object)) {
        // The walk goes down the categories last chosen in, and the category
        // it ends in is the one that opens (the page's own, not the one
        // clicked).
        BOOL activated = FALSE;
        while (category->m_hLastSelectedItem != nullptr && !activated) {
            auto* data = (CObject*)m_wndTree.GetItemData(category->m_hLastSelectedItem);
            if (auto* sub = DYNAMIC_DOWNCAST(CRuzaPropSheetCategory, data)) {
                category = sub;
                continue;
            }
            if (auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, data)) {
                const int index = GetPageIndex(page);
                if (index >= 0 && ActivatePageFromNavigation(index)) InvalidateTreeItem(page);
                // Set even if the page refused to open, so that a remembered page is not replaced
                // by the first page below.
                activated = TRUE;
            }
            break;
        }
        // Nothing is remembered here, so the walk takes the first subcategory at each level and
        // opens the first page of the last one. If that category has no pages, the active page
        // stays.
        if (!activated) {
            while (!category->m_lstSubCategories.IsEmpty()) category = category->m_lstSubCategories.GetHead();
            if (!category->m_lstPages.IsEmpty()) {
                CRuzaPropertyPage* first = category->m_lstPages.GetHead();
                const int index = GetPageIndex(first);
                if (index >= 0 && ActivatePageFromNavigation(index)) InvalidateTreeItem(first);
            }
        }
        newCategory = category;
    }
    // Collapsing comes before expanding because the two branches can share ancestors. Going from
    // A/B to A/C closes B and A, then opens C and A, which leaves the shared A open.
    if (newCategory != oldCategory) {
        if (s_bTreeSingleExpansion && oldCategory != nullptr)
            for (HTREEITEM item = oldCategory->m_hTreeItem; item != nullptr; item = m_wndTree.GetParentItem(item))
                m_wndTree.Expand(item, TVE_COLLAPSE);
        if (newCategory != nullptr)
            for (HTREEITEM item = newCategory->m_hTreeItem; item != nullptr; item = m_wndTree.GetParentItem(item))
                m_wndTree.Expand(item, TVE_EXPAND);
    }
    m_bSelectingTreeItem = FALSE;
}

// Returns TRUE if the tree item was deleted or the page was taken off its category's list. On
// FALSE, RemoveNavigationItem searches the tree by item data instead.
BOOL CRuzaPropertySheet::OnRemoveTreePage(CPropertyPage* plain) {
    auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, plain);
    if (page == nullptr) return FALSE;
    BOOL deleted = FALSE;
    if (m_wndTree.GetSafeHwnd() != NULL && page->m_hTreeNode != nullptr) {
        HTREEITEM item = page->m_hTreeNode;
        // A category's last selected item must not outlive the item.
        for (CRuzaPropSheetCategory* category = page->m_pCategory; category != nullptr;
             category = category->m_pParentCategory)
            if (category->m_hLastSelectedItem == item) category->m_hLastSelectedItem = nullptr;
        deleted = m_wndTree.DeleteItem(item);
    }
    // Cleared even if no item was deleted, so the page does not keep a stale handle.
    page->m_hTreeNode = nullptr;
    if (CRuzaPropSheetCategory* category = page->m_pCategory) {
        if (POSITION pos = category->m_lstPages.Find(page)) {
            category->m_lstPages.RemoveAt(pos);
            page->m_pCategory = nullptr;
            return TRUE;
        }
    }
    return deleted;
}

// Searches depth first: the item, then its children, then its next sibling. The data is compared
// as an address and not dereferenced, so a page under destruction can be looked for.
HTREEITEM CRuzaPropertySheet::FindTreeItem(HTREEITEM item, const CObject* data) const {
    for (; item != nullptr; item = m_wndTree.GetNextSiblingItem(item)) {
        if ((const CObject*)m_wndTree.GetItemData(item) == data) return item;
        if (HTREEITEM found = FindTreeItem(m_wndTree.GetChildItem(item), data)) return found;
    }
    return nullptr;
}

namespace {

// Visits the whole category tree rather than the page's own category, since reading that from the
// page would mean touching the object.
void PropSheetNavForgetPage(CList<CRuzaPropSheetCategory*, CRuzaPropSheetCategory*>& categories,
                            const CPropertyPage* page, HTREEITEM item) {
    for (POSITION pos = categories.GetHeadPosition(); pos != NULL;) {
        CRuzaPropSheetCategory* category = categories.GetNext(pos);
        CRuzaPropSheetCategory::Access::ForgetPage(*category, page, item);
        PropSheetNavForgetPage(CRuzaPropSheetCategory::Access::SubCategories(*category), page, item);
    }
}

}  // namespace

// The item may be null, in which case only the page lists are cleared.
void CRuzaPropertySheet::ForgetPageInCategories(CPropertyPage* page, HTREEITEM item) {
    // Compared by address only: the page may be half destroyed.
    PropSheetNavForgetPage(m_lstTreeCategories, page, item);
}

// Takes the page out of whichever control exists. The pane is matched by index, so its button goes
// only while GetPageIndex still finds the page; the tree's fallback search, the list and the tabs
// go by pointer.
void CRuzaPropertySheet::RemoveNavigationItem(CPropertyPage* page) {
    const int index = GetPageIndex(page);
    if (m_wndPane.GetSafeHwnd() != NULL && index >= 0 && index < m_wndPane.GetCount()) {
        m_wndPane.RemoveButton(index);
        m_wndPane.AdjustLocations();
        PropSheetNavRedraw(m_wndPane);
    }
    // Stays null when OnRemoveTreePage did the work, as it clears the remembered handles itself.
    HTREEITEM item = nullptr;
    if (m_wndTree.GetSafeHwnd() != NULL && !OnRemoveTreePage(page)) {
        // A page being destroyed is no longer known as one of the layer's
        // pages: its item is found by its data.
        item = FindTreeItem(m_wndTree.GetRootItem(), page);
        if (item != nullptr) m_wndTree.DeleteItem(item);
    }
    ForgetPageInCategories(page, item);
    if (m_wndList.GetSafeHwnd() != NULL) {
        const int entry = FindListEntry(page);
        if (entry >= 0) m_wndList.DeleteString(entry);
    }
    if (m_wndTab.GetSafeHwnd() != NULL) {
        const int tab = m_wndTab.FindTab(page);
        if (tab >= 0) {
            m_wndTab.m_bFollowOnly = TRUE;
            m_wndTab.RemoveTab(tab);
            m_wndTab.m_bFollowOnly = FALSE;
        }
    }
}
