/*
 * Runs a property sheet whose pages are reached through tabs, an outlook bar, a tree, a list or
 * wizard buttons, on top of the platform's CPropertySheet. OnInitDialog creates the navigation and
 * picks one of three layouts around the platform's tab control, which stays the keeper of the
 * pages even when hidden. OnActivatePage marks the active page in the navigation and places it for
 * the look. An animated change parks its target in m_nPendingPage until OnTransitionFinished
 * activates it. Resizes run through AdjustLayout, which measures growth against the client size of
 * its previous pass.
 */
#include "ui/frames/RuzaPropertySheet.h"

#include "res/ruza_propsheet.h"
#include "res/ruza_tasks.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/controls/RuzaControlsLayout.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/user.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaPropertySheet, CPropertySheet)

BOOL CRuzaPropertySheet::s_bTreeSingleExpansion = FALSE;

namespace {

// Posted to the sheet: work that waits for the current message.
constexpr UINT kMsgPropSheetNavRefresh = WM_USER + 1001;
// The message map spells these three values out again as WM_USER + 1001 to 1003, so a change here
// has to be made there too.
constexpr UINT kMsgPropSheetRefreshButtons = WM_USER + 1002;
constexpr UINT kMsgPropSheetWizardResize = WM_USER + 1003;
// The colour around the Back button's pictures.
constexpr COLORREF kPropSheetArtKey = RGB(255, 0, 255);

// These looks put a navigation pane beside the pages; for the others GetNavigationWidth gives 0
// whatever width is stored.
BOOL PropSheetIsSideLook(int look) {
    return look == CRuzaPropertySheet::PropSheetLook_OutlookBar || look == CRuzaPropertySheet::PropSheetLook_Tree ||
           look == CRuzaPropertySheet::PropSheetLook_List;
}

void PropSheetRedraw(CWnd& wnd, UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW) {
    if (wnd.GetSafeHwnd() != NULL) wnd.RedrawWindow(NULL, NULL, flags);
}

}  // namespace

// In m_nBarHighlighted and m_nPendingPage, -1 stands for none, because 0 is a valid page index.
// m_bIsInitialized stays off until OnInitDialog has finished, which keeps AdjustLayout from acting
// on a half-built sheet.
CRuzaPropertySheet::CRuzaPropertySheet(LPCTSTR caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage),
      m_look(PropSheetLook_Tabs),
      m_nNavigationWidth(100),
      m_nBarHighlighted(-1),
      m_bAlphaBlendIcons(FALSE),
      m_nPageHeaderHeight(0),
      m_nHeaderHeight(0),
      m_bDrawPageHeaderInHeader(FALSE),
      m_bWasMaximized(FALSE),
      m_bDrawPageSeparator(FALSE),
      m_bGlassHeader(FALSE),
      m_bGlassAllowed(TRUE),
      m_bIsInitialized(FALSE),
      m_sizeLastClient(0, 0),
      m_sizeInitialClient(0, 0),
      m_sizeInitialPage(0, 0),
      m_bInLayout(FALSE),
      m_bBackstageMode(FALSE),
      m_bScrolledTabs(FALSE),
      m_nPendingPage(-1),
      m_bSelectingTreeItem(FALSE),
      m_Impl(*this),
      m_bFollowingPage(FALSE) {
}

CRuzaPropertySheet::~CRuzaPropertySheet() {
    // The animation ends before the members it works with go. The list below holds only categories
    // without a parent, since AddTreeCategory files each of the others in its parent's own list.
    StopTransition();
    while (!m_lstTreeCategories.IsEmpty()) delete m_lstTreeCategories.RemoveHead();
}

BEGIN_MESSAGE_MAP(CRuzaPropertySheet, CPropertySheet)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_GETMINMAXINFO()
    ON_WM_NCHITTEST()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCMOUSEMOVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_NCLBUTTONUP()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_ACTIVATE()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_USER + 1001, &CRuzaPropertySheet::OnNavigationRefresh)
    ON_MESSAGE(WM_USER + 1002, &CRuzaPropertySheet::OnRefreshWizardButtons)
    ON_MESSAGE(WM_USER + 1003, &CRuzaPropertySheet::OnWizardPageResize)
    ON_MESSAGE(WM_SETTEXT, &CRuzaPropertySheet::OnSetText)
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_NCACTIVATE, &CRuzaPropertySheet::OnNcActivate)
    ON_WM_ENABLE()
    ON_MESSAGE(WM_DWMCOMPOSITIONCHANGED, &CRuzaPropertySheet::OnDWMCompositionChanged)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaPropertySheet::OnChangeVisualManager)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROBACKSTAGEMMODE, &CRuzaPropertySheet::OnSetBackstageMode)
END_MESSAGE_MAP()

// ------------------------------------------------------------ configuration

void CRuzaPropertySheet::SetLook(int look, int navigationWidth, BOOL glassAllowed) {
    m_look = look;
    m_nNavigationWidth = navigationWidth;
    m_bGlassAllowed = glassAllowed;
    // The platform reads this flag when it creates the sheet, so the look has to be chosen before
    // the window exists.
    if (look == PropSheetLook_Wizard || look == PropSheetLook_AeroWizard) m_psh.dwFlags |= PSH_WIZARD;
    if (look != PropSheetLook_Tabs) EnableStackedTabs(FALSE);
    if (look == PropSheetLook_AeroWizard) {
        // The search keeps a repeated call from listing the id twice. OnInitDialog hands the list
        // to m_Impl, and PlaceBackButton attaches m_btnBack to that control itself.
        if (m_lstExcludedIds.Find(ID_WIZBACK) == NULL) m_lstExcludedIds.AddTail(ID_WIZBACK);
        LoadBackButtonImages();
    }
}

void CRuzaPropertySheet::LoadBackButtonImages() {
    CRuzaLocalResource local;
    const CRuzaSystemData& data = GetGlobalData();
    // A scale of 1.25 at 32 bits per pixel gives 32 by 32 pictures; the same scale in high
    // contrast, or at 8 bits, gives 25 by 25.
    const BOOL large = data.dpiScale >= 1.2 && data.bitsPerPixel > 8 && !data.IsHighContrast();
    const CSize size = large ? CSize(32, 32) : CSize(25, 25);
    m_imagesBackLow.Clear();
    m_imagesBackLow.SetImageSize(size);
    // The low-colour strip stands on the 3D face, mapped to the button face
    // as it loads: that colour is cut out.
    m_imagesBackLow.SetTransparentColor(GetGlobalData().colorButtonFace);
    m_imagesBackLow.Load(IDB_RUZA_PROPSHEET_BACK_LOWCOLOR);
    m_imagesBack.Clear();
    m_imagesBack.SetImageSize(size);
    m_imagesBack.SetTransparentColor(kPropSheetArtKey);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    m_imagesBack.Load(look != nullptr ? look->GetPropertySheetNavImageId(large)
                                      : (large ? IDB_RUZA_PROPSHEET_BACK_LARGE : IDB_RUZA_PROPSHEET_BACK));
    // The header band is one and a half pictures high, rounded down: 37 for a picture 25 high, 48
    // for one of 32.
    m_nHeaderHeight = m_imagesBack.GetImageSize().cy * 3 / 2;
}

void CRuzaPropertySheet::AddPage(CPropertyPage* page) {
    CPropertySheet::AddPage(page);
    if (auto* ruzaPage = DYNAMIC_DOWNCAST(CRuzaPropertyPage, page)) {
        ruzaPage->EnableVisualManagerStyle(m_Impl.IsVisualManagerStyle(), NULL);
        if (m_bBackstageMode) ruzaPage->GetImpl().EnableBackstageMode();
    }
    // Before the window exists nothing is added here, as OnInitDialog builds the navigation for
    // the pages present by then. Afterwards the platform has just appended the page to its tab
    // control, so the new item's index is the count less one: with four items it is 3.
    if (GetSafeHwnd() != NULL && page != nullptr && (m_look != PropSheetLook_Tabs || m_Impl.IsVisualManagerStyle())) {
        CWnd* tabs = GetTabControl();
        if (tabs != nullptr) AddNavigationItem((int)tabs->SendMessage(TCM_GETITEMCOUNT) - 1);
    }
}

void CRuzaPropertySheet::EnableVisualManagerStyle(BOOL enable, BOOL ncArea) {
    if (enable) EnableStackedTabs(FALSE);
    // The frame is styled only together with the dialog, so ncArea has no effect when enable is
    // off. The list of excluded ids is not given here; OnInitDialog calls again with it.
    m_Impl.EnableVisualManagerStyle(enable, enable && ncArea, NULL);
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, GetPage(i))) page->EnableVisualManagerStyle(enable, NULL);
}

BOOL CRuzaPropertySheet::SetIconsList(HIMAGELIST icons) {
    if (icons == NULL) return FALSE;
    m_Icons.DeleteImageList();
    // The sheet attaches a duplicate, so the caller's list is not taken over. The former icons are
    // already gone at this point, and a failed copy leaves the sheet without icons.
    HIMAGELIST copy = ImageList_Duplicate(icons);
    return copy != NULL && m_Icons.Attach(copy);
}

BOOL CRuzaPropertySheet::SetIconsList(UINT bitmapId, int width, COLORREF transparent) {
    CBitmap bitmap;
    if (width <= 0 || !bitmap.LoadBitmap(bitmapId)) return FALSE;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    m_Icons.DeleteImageList();
    // The bitmap is one row of icons as tall as the bitmap itself: 64 pixels across with a width
    // of 16 gives four icons. The list starts empty and grows as the strip is added.
    if (!m_Icons.Create(width, info.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 0)) return FALSE;
    return m_Icons.Add(&bitmap, transparent) >= 0;
}

CRuzaPropSheetCategory* CRuzaPropertySheet::AddTreeCategory(LPCTSTR name, int image, int expandedImage,
                                                            CRuzaPropSheetCategory* parent) {
    auto* category = new CRuzaPropSheetCategory(name, image, expandedImage, parent);
    if (parent != nullptr) parent->m_lstSubCategories.AddTail(category);
    else m_lstTreeCategories.AddTail(category);
    return category;
}

void CRuzaPropertySheet::AddPageToTree(CRuzaPropSheetCategory* category, CRuzaPropertyPage* page, int image,
                                       int selectedImage) {
    if (page == nullptr) return;
    // Category and pictures are set before AddPage, because on an open sheet AddPage creates the
    // navigation item at once and the item depends on them. A null category leaves the page
    // outside any category.
    page->m_pCategory = category;
    page->SetNavigationImages(image, selectedImage);
    if (category != nullptr) category->m_lstPages.AddTail(page);
    AddPage(page);
}

void CRuzaPropertySheet::AddListCaption(LPCTSTR caption, int beforePage) {
    // Captions and their page indexes sit in two parallel arrays, so both must grow together. A
    // null caption is stored as empty text to keep the positions in step.
    m_arListCaptions.Add(caption != nullptr ? caption : _T(""));
    m_arListCaptionPages.Add(beforePage);
}

void CRuzaPropertySheet::SetActiveMenu(CRuzaPopupMenu* menu) { m_Impl.SetActiveMenu(menu); }

int CRuzaPropertySheet::GetNavigationWidth() const { return PropSheetIsSideLook(m_look) ? m_nNavigationWidth : 0; }

BOOL CRuzaPropertySheet::SetWindowPlacementEx(WINDOWPLACEMENT& placement) {
    return m_Impl.SetWindowPlacement(placement);
}

// ------------------------------------------------------------ initialisation

BOOL CRuzaPropertySheet::OnInitDialog() {
    if (AfxGetMainWnd() == this) {
        // A sheet that is the application's main window sets the reading direction for the whole
        // program from its own style, before the base class initialises the dialog.
        GetGlobalData().isRTL = GetExStyle() & WS_EX_LAYOUTRTL;
        CRuzaToolBarImages::SetRightToLeft(GetGlobalData().isRTL != 0);
    }
    const BOOL result = CPropertySheet::OnInitDialog();
    const DWORD style = GetStyle();
    m_Impl.SetBorderAndCaption((style & WS_BORDER) != 0, (style & WS_CAPTION) != 0);

    CWnd* navigation = CreateNavigationControl();

    if (m_Impl.IsVisualManagerStyle()) {
        if (m_psh.dwFlags & PSH_WIZARD97) m_Impl.ExcludeClassName(_T("Static"));
        m_Impl.EnableVisualManagerStyle(TRUE, m_Impl.IsVisualManagerNCArea(), &m_lstExcludedIds);
    }
    if (m_look != PropSheetLook_AeroWizard) m_bDrawPageHeaderInHeader = FALSE;
    // A styled plain wizard without a header gets a height of 1. That is enough for the tests on a
    // height above 0, which choose the layout, grow the page and draw the separator, while the
    // header itself is drawn only for heights above 1.
    if (m_nPageHeaderHeight == 0 && (m_psh.dwFlags & PSH_WIZARD) && !(m_psh.dwFlags & PSH_WIZARD97) &&
        m_Impl.IsVisualManagerStyle())
        m_nPageHeaderHeight = 1;

    // The three layouts exclude each other, and the tab window is tested first. A sheet with none
    // of these traits keeps the platform's own layout.
    if (m_wndTab.GetSafeHwnd() != NULL) LayoutWithTabWindow();
    else if (navigation != nullptr) LayoutWithSideNavigation(navigation);
    else if (m_nPageHeaderHeight > 0 || m_look == PropSheetLook_AeroWizard) LayoutWithoutNavigation();

    CRect client;
    GetClientRect(client);
    // Recorded after the layout, which changes the window's size. AdjustLayout measures each
    // resize from the last client size, and OnWizardPageResize measures from the initial one, so
    // recording earlier would count the layout's own growth as a resize.
    m_sizeLastClient = m_sizeInitialClient = client.Size();
    if (CPropertyPage* page = GetActivePage(); page != nullptr && page->GetSafeHwnd() != NULL) {
        CRect rect;
        page->GetWindowRect(rect);
        m_sizeInitialPage = rect.Size();
    }
    if (CRuzaControlsLayout* layout = m_Impl.GetLayout()) {
        CRect window;
        GetWindowRect(window);
        // With a controls layout the sheet's first size is also its smallest: the window size
        // limits the dragging, the client size limits the layout.
        m_Impl.SetMinTrackSize(window.Size());
        layout->SetMinSize(client.Size());
    }
    m_bIsInitialized = TRUE;
    return result;
}

void CRuzaPropertySheet::LayoutWithTabWindow() {
    CWnd* tabs = GetTabControl();
    // The window and the tab window both grow by this amount, and the buttons then move down to
    // the new bottom edge. A pointer area of 4 and a page header of 20 make both 24 taller.
    const int grow = m_wndTab.GetPointerAreaHeight() + m_nPageHeaderHeight;
    if (grow > 0) {
        CRect window;
        GetWindowRect(window);
        SetWindowPos(NULL, 0, 0, window.Width(), window.Height() + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (tabs != nullptr) {
        CRect rect;
        tabs->GetWindowRect(rect);
        ScreenToClient(rect);
        rect.InflateRect(2, 0);
        rect.bottom += grow;
        m_wndTab.SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        PropSheetRedraw(m_wndTab);
        // The platform's tab control is hidden but not destroyed, because it still holds the page
        // items; AddPage, for one, reads its count.
        tabs->ModifyStyle(WS_TABSTOP, 0);
        tabs->ShowWindow(SW_HIDE);
    }
    const int tab = m_wndTab.FindTab(GetActivePage());
    if (tab >= 0) m_wndTab.SetActiveTab(tab);
    if (grow > 0) RepositionButtons(FALSE);
}

void CRuzaPropertySheet::LayoutWithSideNavigation(CWnd* navigation) {
    CWnd* tabs = GetTabControl();
    if (tabs == nullptr) return;
    tabs->ModifyStyle(WS_TABSTOP, 0);
    CRect item(0, 0, 0, 0);
    tabs->SendMessage(TCM_GETITEMRECT, 0, (LPARAM)&item);
    tabs->MapWindowPoints(this, item);
    const BOOL child = (GetStyle() & WS_CHILD) != 0;
    const int margin = child ? 0 : 5;
    // The tab control is moved up by this height so that its row of tabs lies above the visible
    // client area. For a top-level sheet with tabs 20 high it is 25, so the control starts at -25,
    // and the window's new height is the client height less 25 plus 20 plus the page header. A
    // child sheet has no margin and keeps its size.
    const int tabHeight = item.Height() + margin;
    // A negative width asks for a measured one. It has to be settled here, because the sizes below
    // all build on it.
    if (m_nNavigationWidth < 0) m_nNavigationWidth = CalcNavigationWidth();

    CRect client;
    GetClientRect(client);
    if (!child) {
        // Measured on the client, set as the window's size.
        SetWindowPos(NULL, 0, 0, client.Width() + m_nNavigationWidth,
                     client.Height() - tabHeight + 4 * margin + m_nPageHeaderHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(client);
    }
    // As wide as the client: the pages reach past its right edge by the
    // navigation's width, which page transitions and page layouts leave out.
    tabs->SetWindowPos(NULL, m_nNavigationWidth, -tabHeight, client.right,
                       client.bottom - 2 * margin, SWP_NOZORDER | SWP_NOACTIVATE);
    PropSheetRedraw(*tabs);
    if (m_Impl.IsVisualManagerStyle()) {
        tabs->ShowWindow(SW_HIDE);
        // With the tab control hidden, its border no longer parts the page from the buttons, so
        // OnEraseBkgnd draws a line there. Backstage mode goes without it.
        if (!m_bBackstageMode) m_bDrawPageSeparator = TRUE;
    }

    CRect rect = client;
    rect.right = rect.left + m_nNavigationWidth;
    if (!child) {
        CRect tabRect;
        tabs->GetWindowRect(tabRect);
        ScreenToClient(tabRect);
        // In a top-level sheet the navigation ends where the pages end and leaves the button row
        // free; in a child sheet it takes the full height.
        rect.bottom = tabRect.bottom;
    }
    rect.DeflateRect(kNavigationEdge, kNavigationEdge);
    if (m_look == PropSheetLook_List && !child && m_Impl.IsVisualManagerStyle()) rect.bottom -= 1;
    if (m_look == PropSheetLook_Tree) {
        if (m_Impl.IsVisualManagerStyle()) {
            rect.bottom -= 1;
            rect.DeflateRect(1, 1);
        } else {
            rect.bottom += 1;
        }
    }
    if (m_look == PropSheetLook_OutlookBar && m_Impl.IsVisualManagerStyle()) rect.bottom -= 2;
    if (m_bBackstageMode) rect.left += kBackstageNavigationIndent;
    navigation->SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);

    ReactivatePage();
    RepositionButtons(FALSE);
}

void CRuzaPropertySheet::LayoutWithoutNavigation() {
    int extra = m_nPageHeaderHeight;
    if (m_look == PropSheetLook_AeroWizard) {
        if (m_bDrawPageHeaderInHeader && m_nPageHeaderHeight > 0) {
            // When the page header is drawn inside the band, the band only has to be tall enough
            // for both: 37 and 60 give 60. Drawn apart, the two heights add up to 97.
            m_nHeaderHeight = std::max(m_nHeaderHeight, m_nPageHeaderHeight);
            extra = m_nHeaderHeight;
        } else {
            extra = m_nPageHeaderHeight + m_nHeaderHeight;
        }
        CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
        if (look != nullptr && look->IsDwmCompositionEnabled() && m_bGlassAllowed &&
            GetGlobalData().DwmIsCompositionEnabled()) {
            // The third value is the top margin, so the glass reaches down over the header band
            // only. m_bGlassHeader is set from the call's result, and it later decides how the
            // band and the Back button are painted.
            MARGINS margins{0, 0, m_nHeaderHeight, 0};
            m_bGlassHeader = GetGlobalData().DwmExtendFrameIntoClientArea(GetSafeHwnd(), &margins);
        }
    }
    const int m = m_look == PropSheetLook_AeroWizard ? 5 : 0;
    if (!(GetStyle() & WS_CHILD)) {
        CRect window;
        GetWindowRect(window);
        SetWindowPos(NULL, 0, 0, window.Width(), window.Height() + extra - 2 * m,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (CWnd* tabs = GetTabControl()) {
        if (m_look == PropSheetLook_AeroWizard) {
            tabs->ShowWindow(SW_HIDE);
        } else if (!(m_psh.dwFlags & PSH_WIZARD)) {
            // A wizard's pages take the hidden tab control's rectangle and
            // grow by the header band themselves as they become active:
            // the control growing too would give them the band twice.
            CRect rect;
            tabs->GetWindowRect(rect);
            ScreenToClient(rect);
            tabs->SetWindowPos(NULL, 0, 0, rect.Width(), rect.Height() + m_nPageHeaderHeight,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    ReactivatePage();
    RepositionButtons(FALSE);
}

// ------------------------------------------------------------ buttons

int CRuzaPropertySheet::RepositionButtons(BOOL redraw) {
    // Works in two passes. The first sets each button 5 pixels above the bottom edge and finds the
    // right-most edge; the second shifts the whole row by one amount so that this edge ends 5
    // pixels from the right. With a client 400 wide and a right-most edge at 350, the row moves by
    // 45 to end at 395. The result is the tallest button's height, or 0 without a window.
    static const int kButtons[] = {IDOK, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL, ID_APPLY_NOW, IDHELP};
    if (GetSafeHwnd() == NULL) return 0;
    CRect client;
    GetClientRect(client);
    int rightMost = 0;
    int tallest = 0;
    // A button switched off by the flags can still exist as a window. Counting it would leave a
    // gap at the right of the row. The Back button is left out once a header band exists, because
    // it sits there.
    auto skipped = [&](int id) {
        if (id == IDHELP && !(m_psh.dwFlags & PSH_HASHELP)) return true;
        if (id == ID_APPLY_NOW && (m_psh.dwFlags & PSH_NOAPPLYNOW)) return true;
        return id == ID_WIZBACK && m_nHeaderHeight > 0;
    };
    for (int id : kButtons) {
        HWND button = ::GetDlgItem(GetSafeHwnd(), id);
        if (button == NULL) continue;
        if (id == ID_WIZBACK && m_nHeaderHeight > 0) {
            PlaceBackButton();
            continue;
        }
        if (skipped(id)) continue;
        CRect rect;
        ::GetWindowRect(button, rect);
        ScreenToClient(rect);
        rightMost = std::max(rightMost, (int)rect.right);
        tallest = std::max(tallest, rect.Height());
        ::SetWindowPos(button, NULL, rect.left, client.bottom - rect.Height() - 5, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (int id : kButtons) {
        HWND button = ::GetDlgItem(GetSafeHwnd(), id);
        if (button == NULL || skipped(id)) continue;
        CRect rect;
        ::GetWindowRect(button, rect);
        ScreenToClient(rect);
        ::SetWindowPos(button, NULL, rect.left + client.right - rightMost - 5, rect.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (redraw) ::RedrawWindow(button, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return tallest;
}

void CRuzaPropertySheet::PlaceBackButton() {
    HWND button = ::GetDlgItem(GetSafeHwnd(), ID_WIZBACK);
    if (button == NULL) return;
    // The control is subclassed only on the first call; later calls merely update and move it. The
    // text is cleared because the button shows a picture, and the tooltip carries the name
    // instead.
    if (m_btnBack.GetSafeHwnd() == NULL) {
        if (!m_btnBack.SubclassWindow(button)) return;
        CString tip;
        {
            CRuzaLocalResource local;
            if (!tip.LoadString(IDS_RUZA_TASKS_BACK)) tip = _T("Back");
        }
        m_btnBack.SetTooltip(tip);
        m_btnBack.SetWindowText(_T(""));
    }
    m_btnBack.SetOnGlass(m_bGlassHeader);
    const CSize image = m_imagesBack.GetImageSize();
    // The button is centred in the height of the band: a 25 pixel picture in a band of 37 stands
    // at left 6, top 6.
    m_btnBack.SetWindowPos(NULL, image.cx / 4, (m_nHeaderHeight - image.cy) / 2, image.cx, image.cy,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    m_btnBack.ModifyStyle(BS_DEFPUSHBUTTON, BS_OWNERDRAW);
}

void CRuzaPropertySheet::RefreshWizardButtons() {
    if (GetSafeHwnd() == NULL) return;
    // Posted and not done at once, because the message that changes the buttons may still be
    // waiting to be dispatched when this is called.
    if (m_Impl.IsVisualManagerStyle() || m_bDrawPageHeaderInHeader) PostMessage(kMsgPropSheetRefreshButtons, 0, 0);
}

LRESULT CRuzaPropertySheet::OnRefreshWizardButtons(WPARAM wParam, LPARAM) {
    // A non-zero wParam asks for the Back button alone, as posted by PreTranslateMessage on a
    // system key; zero refreshes the whole row.
    if (wParam != 0) {
        PropSheetRedraw(m_btnBack);
        return 0;
    }
    static const int kButtons[] = {ID_APPLY_NOW, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, IDCANCEL, IDHELP};
    for (int id : kButtons) {
        CWnd* wnd = CWnd::FromHandlePermanent(::GetDlgItem(GetSafeHwnd(), id));
        if (wnd == nullptr || !wnd->IsKindOf(RUNTIME_CLASS(CRuzaButton))) continue;
        // Default button and owner drawn are values of the same type bits, so when the platform
        // makes a button the default one, its owner drawing is lost. It is put back here before
        // the repaint.
        wnd->ModifyStyle(BS_DEFPUSHBUTTON, BS_OWNERDRAW);
        wnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // The band shows the header of the active page, so it has to be erased and drawn again after a
    // page change.
    if (m_bDrawPageHeaderInHeader) {
        CRect band;
        GetClientRect(band);
        band.bottom = band.top + m_nPageHeaderHeight;
        RedrawWindow(band, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
    } else {
        RedrawWindow(NULL, NULL, RDW_UPDATENOW | RDW_FRAME);
    }
    return 0;
}

LRESULT CRuzaPropertySheet::OnWizardPageResize(WPARAM, LPARAM) {
    if (!(m_psh.dwFlags & PSH_WIZARD)) return 0;
    CPropertyPage* page = GetActivePage();
    if (page == nullptr || page->GetSafeHwnd() == NULL) return 0;
    CRect client;
    GetClientRect(client);
    // The growth starts from the page's first size, not from the size it
    // has: a page that stayed (it refused to go on, or its button was off)
    // or that was grown already would grow a second time.
    CSize size = m_sizeInitialPage;
    if (size.cx == 0 && size.cy == 0) {
        CRect rect;
        page->GetWindowRect(rect);
        size = rect.Size();
    }
    // The page takes the sheet's total growth since the start: a page first 300 by 200, in a
    // client that went from 400 by 300 to 500 by 350, becomes 400 by 250. Without a recorded first
    // size the page's present size is the base.
    page->SetWindowPos(NULL, 0, 0, size.cx + client.Width() - m_sizeInitialClient.cx,
                       size.cy + client.Height() - m_sizeInitialClient.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
}

// ------------------------------------------------------------ commands and keys

BOOL CRuzaPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The list's messages are recognised by its handle and end here, whatever their code; only a
    // selection change has an effect.
    if (m_wndList.GetSafeHwnd() != NULL && (HWND)lParam == m_wndList.GetSafeHwnd()) {
        if (HIWORD(wParam) == LBN_SELCHANGE) OnListSelChange();
        return TRUE;
    }
    if (m_Impl.OnCommand(wParam, lParam)) return TRUE;
    const UINT id = LOWORD(wParam);
    // With an effect chosen, the sheet runs the wizard step itself in place of the platform, so it
    // has to ask the page as the platform would. An answer of 0 moves one page on or back; other
    // answers leave the page where it is.
    if (m_nEffect != effectNone && (id == ID_WIZNEXT || id == ID_WIZBACK) && HIWORD(wParam) == BN_CLICKED) {
        HWND button = ::GetDlgItem(GetSafeHwnd(), (int)id);
        // The command is swallowed for a disabled button, so that the page is not asked about a
        // step it has switched off.
        if (button != NULL && !::IsWindowEnabled(button)) return TRUE;
        CPropertyPage* page = GetActivePage();
        if (page != nullptr) {
            const LRESULT answer = id == ID_WIZNEXT ? page->OnWizardNext() : page->OnWizardBack();
            if (answer == 0) SetActivePageWithTransition(GetActiveIndex() + (id == ID_WIZNEXT ? 1 : -1));
        }
        // A page changed at once (no animation ran) takes the sheet's growth
        // as well; an animation's end gives it.
        if (!IsRunning()) PostWizardPageResize();
        return TRUE;
    }
    const BOOL result = CPropertySheet::OnCommand(wParam, lParam);
    // The platform has already changed the page by now, so the new page can be fitted to the
    // sheet's present size.
    if (id == ID_WIZNEXT || id == ID_WIZBACK) PostWizardPageResize();
    return result;
}

BOOL CRuzaPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kTreeId && m_wndTree.GetSafeHwnd() != NULL &&
        header->hwndFrom == m_wndTree.GetSafeHwnd()) {
        // Both the ANSI and the Unicode codes are accepted, since the tree may send either.
        if (header->code == TVN_SELCHANGEDA || header->code == TVN_SELCHANGEDW) {
            OnTreeSelChanged();
            if (result != nullptr) *result = 0;
            return TRUE;
        }
        if (header->code == TVN_GETDISPINFOA || header->code == TVN_GETDISPINFOW) {
            OnTreeGetDispInfo(header);
            if (result != nullptr) *result = 0;
            return TRUE;
        }
    }
    return CPropertySheet::OnNotify(wParam, lParam, result);
}

BOOL CRuzaPropertySheet::PreTranslateMessage(MSG* msg) {
    if (m_Impl.PreTranslateMessage(msg)) return TRUE;
    // The message has not been dispatched yet at this point. RefreshWizardButtons only posts, so
    // the repaint comes after the platform has updated the buttons.
    if (msg->hwnd == GetSafeHwnd() && (msg->message == PSM_SETWIZBUTTONS || msg->message == PSM_SETFINISHTEXTW))
        RefreshWizardButtons();
    if (msg->message == WM_SYSKEYDOWN && m_btnBack.GetSafeHwnd() != NULL)
        PostMessage(kMsgPropSheetRefreshButtons, 1, 0);
    // With dragging by the client area on, a press on an empty part of the navigation is turned
    // into a press on the caption, in screen coordinates, and the window moves. The control itself
    // never sees such a press. A press on an item leaves the target null and goes its normal way.
    if (msg->message == WM_LBUTTONDOWN && m_Impl.IsDragClientArea()) {
        const CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        CWnd* target = nullptr;
        if (m_wndTree.GetSafeHwnd() != NULL && msg->hwnd == m_wndTree.GetSafeHwnd()) {
            UINT flags = 0;
            if (m_wndTree.HitTest(point, &flags) == NULL) target = &m_wndTree;
        } else if (m_wndList.GetSafeHwnd() != NULL && msg->hwnd == m_wndList.GetSafeHwnd()) {
            if (m_wndList.HitTest(point) < 0) target = &m_wndList;
        } else if (m_wndTab.GetSafeHwnd() != NULL && msg->hwnd == m_wndTab.GetSafeHwnd()) {
            CPoint probe = point;
            if (m_wndTab.GetTabFromPoint(probe) < 0) target = &m_wndTab;
        } else if (m_wndPane.GetSafeHwnd() != NULL && msg->hwnd == m_wndPane.GetSafeHwnd()) {
            if (m_wndPane.HitTest(point) < 0) target = &m_wndPane;
        }
        if (target != nullptr) {
            CPoint screen = point;
            target->ClientToScreen(&screen);
            SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
            return TRUE;
        }
    }
    return CPropertySheet::PreTranslateMessage(msg);
}

// ------------------------------------------------------------ pages

void CRuzaPropertySheet::OnActivatePage(CPropertyPage* page) {
    if (page == nullptr || page->GetSafeHwnd() == NULL) return;
    // During AdjustLayout the active page stays the same, so the navigation is left alone and only
    // the placing below is done.
    if (!m_bInLayout) {
        // Raised while the sheet itself moves the selection, to set these changes apart from the
        // user's choices.
        m_bFollowingPage = TRUE;
        const int index = GetPageIndex(page);
        if (m_wndPane.GetSafeHwnd() != NULL) {
            // The stored index is checked against the count, because buttons may have gone since
            // it was set. The new button's look is refreshed by the posted message.
            if (m_nBarHighlighted >= 0 && m_nBarHighlighted < m_wndPane.GetCount())
                m_wndPane.SetButtonStyle(m_nBarHighlighted, 0);
            m_nBarHighlighted = index;
            PostMessage(kMsgPropSheetNavRefresh);
        }
        if (m_wndTree.GetSafeHwnd() != NULL) SelectTreeItemOfPage(page);
        if (m_wndList.GetSafeHwnd() != NULL) {
            m_wndList.SetCurSel(FindListEntry(page));
            PostMessage(kMsgPropSheetNavRefresh);
        }
        if (m_wndTab.GetSafeHwnd() != NULL) {
            const int tab = m_wndTab.FindTab(page);
            if (tab >= 0) {
                // Without this flag SetActiveTab would ask the sheet to change its page from
                // inside that very change. It is lowered right after, so that clicks reach the
                // sheet again.
                m_wndTab.m_bFollowOnly = TRUE;
                m_wndTab.SetActiveTab(tab);
                m_wndTab.m_bFollowOnly = FALSE;
                m_wndTab.EnsureTabVisible(tab);
                CRect area;
                m_wndTab.GetWndArea(area);
                m_wndTab.MapWindowPoints(this, area);
                page->SetWindowPos(NULL, area.left, area.top, area.Width(), area.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        m_bFollowingPage = FALSE;
    }
    if (m_psh.dwFlags & PSH_WIZARD) {
        if (m_nPageHeaderHeight > 0 || m_nHeaderHeight > 0) {
            CRect rect;
            page->GetWindowRect(rect);
            ScreenToClient(rect);
            // With no header band and a page header of 30, the page only grows by 30. With a band
            // of 37 it moves down by 37 and grows by 30, unless the header is drawn in the band.
            // Both steps start from the page's present rectangle, so the platform must have put
            // the page back first; a second call without that would shift it again.
            if (m_nHeaderHeight < 1) {
                rect.bottom += m_nPageHeaderHeight;
            } else {
                rect.OffsetRect(0, m_nHeaderHeight);
                rect.bottom += m_bDrawPageHeaderInHeader ? 0 : m_nPageHeaderHeight;
            }
            page->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
            // DrawWizardSeparatorAndHeader paints its own line, at a place that fits the moved
            // page.
            if (HWND separator = ::GetDlgItem(GetSafeHwnd(), AFX_IDC_WIZARD_LINE)) ::ShowWindow(separator, SW_HIDE);
        }
        RefreshWizardButtons();
        return;
    }
    if ((GetStyle() & WS_CHILD) && GetNavigationWidth() > 0) {
        // Beside the navigation, reaching past the right edge by its width.
        CRect client;
        GetClientRect(client);
        client.OffsetRect(GetNavigationWidth(), 0);
        page->SetWindowPos(NULL, client.left, client.top, client.Width(), client.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        m_bIsInitialized = TRUE;
    }
}

void CRuzaPropertySheet::ReactivatePage() {
    // The platform only puts the active page back in its place; the sheet
    // then places it for its look.
    CPropertyPage* active = GetActivePage();
    if (active == nullptr) return;
    CPropertySheet::SetActivePage(active);
    OnActivatePage(active);
}

void CRuzaPropertySheet::FollowPlainPage() {
    // Plain platform pages do not tell the sheet they became active.
    CPropertyPage* active = GetActivePage();
    if (active != nullptr && !active->IsKindOf(RUNTIME_CLASS(CRuzaPropertyPage))) OnActivatePage(active);
}

BOOL CRuzaPropertySheet::ActivateAdjacentPage(CPropertyPage* page, BOOL next) {
    const int index = GetPageIndex(page);
    if (index < 0) return FALSE;
    // There is no wrap-around: next on the last page and back on the first both give FALSE.
    const int target = index + (next ? 1 : -1);
    if (target < 0 || target >= GetPageCount()) return FALSE;
    return SetActivePageWithTransition(target);
}

BOOL CRuzaPropertySheet::SetActivePageWithTransition(int target) {
    CPropertyPage* active = GetActivePage();
    // Without a window, an active page, an effect or a real change of page there is nothing to
    // animate, and the platform changes the page directly.
    if (GetSafeHwnd() == NULL || active == nullptr || !IsAnimated() || target < 0 || target >= GetPageCount() ||
        target == GetActiveIndex())
        return CPropertySheet::SetActivePage(target);
    const int current = GetActiveIndex();
    int offset = 0;
    if (CWnd* side = GetSideNavigation()) {
        CRect rect;
        side->GetWindowRect(rect);
        offset = rect.Width();
    }
    // The page must agree to be left before anything moves.
    if (!active->OnKillActive()) return FALSE;
    SendMessage(WM_SETREDRAW, FALSE);
    // The pictures run from the lower page to the higher one; going back
    // the effect starts at the end of the row, on the page that is left.
    CArray<HWND, HWND> windows;
    // The slide effects pass over each page in between, the others use just the two ends. From
    // page 1 to page 4 a slide collects 1, 2, 3 and 4, another effect only 1 and 4.
    const BOOL all = m_nEffect == effectSlide || m_nEffect == effectVertSlide;
    const int first = std::min(current, target), last = std::max(current, target);
    for (int i = first; i <= last; ++i) {
        if (all || i == current || i == target) {
            CPropertyPage* page = GetPage(i);
            if (page->GetSafeHwnd() == NULL) {
                // A page gets its window only when it is first activated, so it is activated
                // briefly and the current page is then put back. Redrawing is off meanwhile, which
                // hides the switch.
                CPropertySheet::SetActivePage(i);
                CPropertySheet::SetActivePage(current);
            }
            if (page->GetSafeHwnd() != NULL) windows.Add(page->GetSafeHwnd());
        }
    }
    active->ShowWindow(SW_HIDE);
    // With fewer than two windows, or when the animation does not start, redrawing is switched on
    // again and the page changes at once.
    if (windows.GetSize() < 2 || !StartTransition(GetSafeHwnd(), windows, target < current,
                                                  CSize(m_nEffect == effectZoom ? 0 : offset, 0))) {
        SendMessage(WM_SETREDRAW, TRUE);
        const BOOL done = CPropertySheet::SetActivePage(target);
        // A page that stays (the target refused) shows again.
        if (CPropertyPage* shown = GetActivePage(); shown != nullptr && shown->GetSafeHwnd() != NULL)
            shown->ShowWindow(SW_SHOW);
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return done;
    }
    PropSheetRedraw(m_wndTab);
    // Until the animation ends the platform still has the old page active, so GetActiveIndex gives
    // the old index. TRUE here means that the change has begun.
    m_nPendingPage = target;
    return TRUE;
}

void CRuzaPropertySheet::OnTransitionFinished() {
    if (GetSafeHwnd() == NULL) return;
    if (m_nPendingPage != -1) {
        const int pending = m_nPendingPage;
        // Cleared before the page is activated, so that a call that leads back here does not
        // activate it a second time.
        m_nPendingPage = -1;
        CPropertySheet::SetActivePage(pending);
        FollowPlainPage();
    }
    CPropertyPage* page = GetActivePage();
    // The start of the animation hid the page being left. If that page is still the active one,
    // because the change did not happen, it has to be shown again.
    if (page != nullptr && page->GetSafeHwnd() != NULL && !page->IsWindowVisible()) page->ShowWindow(SW_SHOW);
    if (m_wndTab.GetSafeHwnd() != NULL) PropSheetRedraw(m_wndTab);
    else if (m_wndTree.GetSafeHwnd() != NULL) PropSheetRedraw(m_wndTree);
    else if (m_wndList.GetSafeHwnd() != NULL) PropSheetRedraw(m_wndList);
    PostWizardPageResize();
}

void CRuzaPropertySheet::PostWizardPageResize() {
    // Only a wizard with a controls layout needs this. The work is posted so that it runs once the
    // page change has settled.
    if ((m_psh.dwFlags & PSH_WIZARD) && m_Impl.GetLayout() != nullptr && GetSafeHwnd() != NULL)
        PostMessage(kMsgPropSheetWizardResize, 0, 0);
}

void CRuzaPropertySheet::RemovePage(int index) {
    CPropertyPage* page = GetPage(index);
    if (page == nullptr) return;
    if (GetSafeHwnd() == NULL) {
        // Its category must not keep a page that may be freed next.
        ForgetPageInCategories(page);
        CPropertySheet::RemovePage(index);
        return;
    }
    // A running transition holds page images and the page to show at its
    // end: it ends now, before the page goes.
    const BOOL wasRunning = IsRunning();
    if (wasRunning) StopTransition();
    // Later pages move down by one. With page 4 pending, removing page 2 makes it 3, and removing
    // page 4 itself leaves none pending.
    if (m_nPendingPage == index) m_nPendingPage = -1;
    else if (m_nPendingPage > index) --m_nPendingPage;
    // The active page hands over to a neighbour, so every look follows a
    // live page.
    if (index == GetActiveIndex() && GetPageCount() > 1) {
        // The next page takes over, or the previous one when the last page goes: of pages 0 to 3,
        // removing 3 hands over to 2.
        const int neighbour = index + 1 < GetPageCount() ? index + 1 : index - 1;
        CPropertySheet::SetActivePage(neighbour);
    }
    // Done while the page is still in the sheet, because removing it shifts the indexes after it.
    RemoveNavigationItem(page);
    CPropertySheet::RemovePage(index);
    if (m_nBarHighlighted == index) m_nBarHighlighted = -1;
    else if (m_nBarHighlighted > index) --m_nBarHighlighted;
    // The stopped animation is completed here, so a pending page that survived is still activated,
    // under its corrected index.
    if (wasRunning) OnTransitionFinished();
    else if (CPropertyPage* active = GetActivePage(); active != nullptr && active->GetSafeHwnd() != NULL)
        OnActivatePage(active);
}

void CRuzaPropertySheet::DrawActivePageBackground(CDC* dc, CWnd* child) {
    if (dc == nullptr || child == nullptr || child->GetSafeHwnd() == NULL) return;
    auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, GetActivePage());
    if (page == nullptr || page->GetSafeHwnd() == NULL) return;
    CRuzaToolBarImages* image = page->GetBackgroundImage();
    CRect rect = page->GetBackgroundImageRect();
    // The picture's rectangle is given in the page's coordinates and is mapped to the child's
    // below, so what the child paints lines up with the page's own background.
    if (image == nullptr || rect.IsRectEmpty()) return;
    ::MapWindowPoints(page->GetSafeHwnd(), child->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
    image->DrawAligned(dc, rect, 0, CRuzaToolBarImages::alignNear, CRuzaToolBarImages::alignNear, CRect(), 255);
}

// ------------------------------------------------------------ window

int CRuzaPropertySheet::OnCreate(LPCREATESTRUCT) {
    if (Default() == -1) return -1;
    return m_Impl.OnCreate();
}

void CRuzaPropertySheet::OnDestroy() {
    StopTransition();
    // Forgotten before the window goes, so no late end of an animation tries to activate a page.
    m_nPendingPage = -1;
    m_Impl.ClearOwnedWrappers();
    Default();
}

void CRuzaPropertySheet::OnSize(UINT type, int, int) {
    // The running pictures were made for the old size, so the animation ends now and its target
    // page is shown before anything is laid out.
    if (IsRunning()) {
        StopTransition();
        OnTransitionFinished();
    }
    if (m_Impl.IsOwnerDrawCaption()) {
        // A size message brings no WINDOWPOS, so one is filled in from the present window. The
        // frame-changed flag marks it as a change of the frame.
        WINDOWPOS pos{};
        CRect window;
        GetWindowRect(window);
        pos.hwnd = GetSafeHwnd();
        pos.cx = window.Width();
        pos.cy = window.Height();
        pos.flags = SWP_FRAMECHANGED;
        m_Impl.UpdateWindowRegion(&pos);
        // The buttons are laid out again for the new width.
        m_Impl.UpdateCaption();
        m_Impl.UpdateCaptionButtons();
    }
    // The flag remembers the maximised state for one more size message, so the step back from
    // maximised also reaches the platform's handler.
    if (type == SIZE_MINIMIZED || type == SIZE_MAXIMIZED || m_bWasMaximized) {
        Default();
        m_bWasMaximized = type == SIZE_MAXIMIZED;
    }
    AdjustLayout();
}

CWnd* CRuzaPropertySheet::GetSideNavigation() {
    if (m_wndOutlookBar.GetSafeHwnd() != NULL) return &m_wndOutlookBar;
    if (m_wndTree.GetSafeHwnd() != NULL) return &m_wndTree;
    if (m_wndList.GetSafeHwnd() != NULL) return &m_wndList;
    return nullptr;
}

void CRuzaPropertySheet::AdjustLayout() {
    m_Impl.AdjustControlsLayout();
    // A sheet without a controls layout keeps its controls where they are. Before the end of
    // OnInitDialog there is no valid earlier size to measure from.
    if (m_Impl.GetLayout() == nullptr || !m_bIsInitialized) return;
    m_bInLayout = TRUE;
    RepositionButtons(TRUE);
    CRect client;
    GetClientRect(client);
    // The change since the previous pass is added to the controls: a client going from 400 to 450
    // wide gives 50. The side navigation takes only the change in height, as its width is fixed.
    const int dx = client.Width() - m_sizeLastClient.cx;
    const int dy = client.Height() - m_sizeLastClient.cy;
    if (CWnd* side = GetSideNavigation(); side != nullptr && dy != 0) {
        CRect rect;
        side->GetWindowRect(rect);
        side->SetWindowPos(NULL, 0, 0, rect.Width(), rect.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The tab window's own visibility: a placement restored at the first
    // show resizes the sheet while it is still hidden.
    CWnd* host = GetTabControl();
    if (m_wndTab.GetSafeHwnd() != NULL && (m_wndTab.GetStyle() & WS_VISIBLE)) host = &m_wndTab;
    // Only one window can be locked against drawing at a time, so the call can fail, and the lock
    // is lifted below only if it was obtained here.
    const BOOL locked = LockWindowUpdate();
    CPropertyPage* active = GetActivePage();
    // For a child sheet this makes a nested AdjustLayout, set off by moving its windows, return
    // early. OnActivatePage or the end of this method raises it again.
    if (active != nullptr && (GetStyle() & WS_CHILD)) m_bIsInitialized = FALSE;
    if ((m_psh.dwFlags & PSH_WIZARD) && m_Impl.GetLayout() != nullptr) {
        // The page first returns to the platform's place and gets its header offset, and then
        // takes the sheet's growth. The resize is called directly and not posted, so both happen
        // under the same drawing lock.
        ReactivatePage();
        OnWizardPageResize(0, 0);
    } else {
        if (host != nullptr) {
            CRect rect;
            host->GetWindowRect(rect);
            host->SetWindowPos(NULL, 0, 0, rect.Width() + dx, rect.Height() + dy,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (active != nullptr) {
            const int tab = m_wndTab.GetSafeHwnd() != NULL ? m_wndTab.FindTab(active) : -1;
            if (tab >= 0) {
                // The tab only has to follow here, since the page is active already; the call must
                // not go back to the sheet.
                m_wndTab.m_bFollowOnly = TRUE;
                m_wndTab.SetActiveTab(tab);
                m_wndTab.m_bFollowOnly = FALSE;
                CRect area;
                m_wndTab.GetWndArea(area);
                m_wndTab.MapWindowPoints(this, area);
                active->SetWindowPos(NULL, area.left, area.top, area.Width(), area.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                ReactivatePage();
            }
        }
    }
    if (locked) UnlockWindowUpdate();
    m_bIsInitialized = TRUE;
    m_sizeLastClient = client.Size();
    // The separator belongs to the background, so the strip that held it has to be erased. After a
    // growth of 20 with the page now ending at 300, the repaint starts at 280, which covers the
    // old line as well as the new one.
    if (m_bDrawPageSeparator && active != nullptr && active->GetSafeHwnd() != NULL) {
        CRect page;
        active->GetWindowRect(page);
        ScreenToClient(page);
        CRect band = client;
        band.top = page.bottom - dy;
        RedrawWindow(band, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
        page.InflateRect(5, 5);
        RedrawWindow(page, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
    }
    m_bInLayout = FALSE;
}

void CRuzaPropertySheet::OnShowWindow(BOOL, UINT) {
    // A restored placement can resize the sheet before it is visible. If AdjustLayout has already
    // dealt with that, the last client size equals the present one and the tab window grows by
    // nothing; otherwise it takes the difference here.
    if (m_Impl.LoadPlacement(NULL)) {
        CRect client;
        GetClientRect(client);
        CPropertyPage* active = GetActivePage();
        if (m_wndTab.GetSafeHwnd() != NULL) {
            CRect rect;
            m_wndTab.GetWindowRect(rect);
            m_wndTab.SetWindowPos(NULL, 0, 0, rect.Width() + client.Width() - m_sizeLastClient.cx,
                                  rect.Height() + client.Height() - m_sizeLastClient.cy,
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            const int tab = m_wndTab.FindTab(active);
            if (tab >= 0) m_wndTab.SetActiveTab(tab);
        } else if (m_Impl.GetLayout() != nullptr && active != nullptr && PropSheetIsSideLook(m_look)) {
            ReactivatePage();
        }
    }
    Default();
}

void CRuzaPropertySheet::OnGetMinMaxInfo(MINMAXINFO* info) {
    m_Impl.OnGetMinMaxInfo(info);
    Default();
}

LRESULT CRuzaPropertySheet::OnNcHitTest(CPoint point) {
    const LRESULT hit = m_Impl.OnNcHitTest(point);
    // A result of 0 means that m_Impl claims nothing at this point, and the platform decides.
    return hit != 0 ? hit : Default();
}

void CRuzaPropertySheet::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    if (!m_Impl.OnNcCalcSize(calcValidRects, params)) Default();
}

void CRuzaPropertySheet::OnNcPaint() {
    // A styled child sheet has no caption to draw, only a border, so the visual manager paints
    // that alone.
    if ((GetStyle() & WS_CHILD) && (GetStyle() & WS_BORDER) && m_Impl.IsVisualManagerStyle()) {
        if (CRuzaVisualManager* look = CRuzaVisualManager::GetInstance()) {
            look->OnDrawControlNcBorder(this);
            return;
        }
    }
    if (!m_Impl.OnNcPaint()) Default();
}

void CRuzaPropertySheet::OnNcMouseMove(UINT hit, CPoint point) {
    m_Impl.OnNcMouseMove(hit, point);
    Default();
}

void CRuzaPropertySheet::OnMouseMove(UINT, CPoint point) {
    m_Impl.OnMouseMove(point);
    Default();
}

void CRuzaPropertySheet::OnLButtonUp(UINT, CPoint point) {
    m_Impl.OnLButtonUp(point);
    Default();
}

void CRuzaPropertySheet::OnNcLButtonDown(UINT hit, CPoint point) {
    if (!m_Impl.OnNcLButtonDown(hit, point)) Default();
}

// A second click soon after the first is a click of its own on a caption button.
void CRuzaPropertySheet::OnNcLButtonDblClk(UINT hit, CPoint point) {
    if (!m_Impl.OnNcLButtonDown(hit, point)) Default();
}

void CRuzaPropertySheet::OnNcLButtonUp(UINT hit, CPoint point) {
    if (!m_Impl.OnNcLButtonUp(hit, point)) Default();
}

void CRuzaPropertySheet::OnWindowPosChanged(WINDOWPOS* pos) {
    // The region depends on the frame, so a plain move leaves it alone. The shadow is moved after
    // the default handling, when the window has its final place.
    if (pos != nullptr && (pos->flags & SWP_FRAMECHANGED)) m_Impl.UpdateWindowRegion(pos);
    Default();
    if (CRuzaShadowManager* shadow = m_Impl.GetShadow()) shadow->UpdatePosition();
}

void CRuzaPropertySheet::OnLButtonDown(UINT, CPoint point) {
    // The header band stands in for a caption: a press there is sent on as a caption press in
    // screen coordinates, so the window can be dragged by it. m_Impl is not asked about it.
    if (m_nHeaderHeight > 0) {
        CRect band;
        GetClientRect(band);
        band.bottom = band.top + m_nHeaderHeight;
        if (band.PtInRect(point)) {
            CPoint screen = point;
            ClientToScreen(&screen);
            SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
            return;
        }
    }
    m_Impl.OnLButtonDown(point);
    Default();
}

void CRuzaPropertySheet::OnSysColorChange() {
    Default();
    // The shared colours serve the whole program, so the sheet refreshes them only when it is the
    // main window.
    if (AfxGetMainWnd() == this) GetGlobalData().UpdateSysColors();
}

void CRuzaPropertySheet::OnSettingChange(UINT, LPCTSTR) {
    Default();
    if (AfxGetMainWnd() == this) GetGlobalData().UpdateSystemSettings();
}

void CRuzaPropertySheet::OnActivate(UINT state, CWnd* other, BOOL) {
    Default();
    m_Impl.OnActivate(state, other);
}

void CRuzaPropertySheet::OnSysCommand(UINT id, LPARAM) {
    m_Impl.OnSysCommand(id);
    Default();
}

LRESULT CRuzaPropertySheet::OnSetText(WPARAM, LPARAM) {
    const LRESULT result = Default();
    // The default handling may paint the system's caption over the styled one, so the frame is
    // drawn again afterwards.
    if (result && m_Impl.IsVisualManagerStyle() && m_Impl.IsVisualManagerNCArea())
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    return result;
}

HBRUSH CRuzaPropertySheet::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType) {
    if (m_bDrawPageHeaderInHeader) {
        if (HBRUSH brush = m_Impl.OnCtlColor(dc, control, ctlType)) return brush;
    }
    return CPropertySheet::OnCtlColor(dc, control, ctlType);
}

LRESULT CRuzaPropertySheet::OnNcActivate(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProc(WM_NCACTIVATE, wParam, lParam);
    // A result of 0 means that the change of activation was refused, and the painted caption must
    // then keep its state.
    if (result != 0) {
        BOOL active = (BOOL)wParam;
        m_Impl.OnNcActivate(active);
    }
    return result;
}

void CRuzaPropertySheet::OnEnable(BOOL enable) {
    Default();
    m_Impl.OnNcActivate(enable);
}

LRESULT CRuzaPropertySheet::OnDWMCompositionChanged(WPARAM, LPARAM) {
    m_Impl.OnDWMCompositionChanged();
    return 0;
}

LRESULT CRuzaPropertySheet::OnChangeVisualManager(WPARAM, LPARAM) {
    m_Impl.OnChangeVisualManager();
    // The outlook pane starts again from its first button.
    if (m_wndPane.GetSafeHwnd() != NULL) {
        m_wndPane.ResetScroll();
        PropSheetRedraw(m_wndPane);
    }
    return 0;
}

LRESULT CRuzaPropertySheet::OnSetBackstageMode(WPARAM, LPARAM) {
    // This handler only switches the mode on. Pages added later are covered by AddPage, which
    // tests the same flag.
    m_bBackstageMode = TRUE;
    m_bDrawPageSeparator = FALSE;
    if (m_wndList.GetSafeHwnd() != NULL) m_wndList.SendMessage(RUZA_ONSETCONTROBACKSTAGEMMODE);
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, GetPage(i))) page->GetImpl().EnableBackstageMode();
    return 0;
}

// ------------------------------------------------------------ painting

BOOL CRuzaPropertySheet::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(client);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    BOOL filled = FALSE;
    // Backstage filling comes first, then the visual manager's dialog background. If neither
    // filled the area, the platform erases it, and only the wizard's line and header are added on
    // top.
    if (m_bBackstageMode && look != nullptr) {
        look->OnFillContentBackground(dc, client);
        DrawActivePageBackground(dc, this);
        filled = TRUE;
    } else if (m_Impl.IsVisualManagerStyle() && look != nullptr) {
        filled = look->OnFillDialogBackground(dc, this, client);
    }
    if (!filled) {
        const BOOL result = (BOOL)Default();
        DrawWizardSeparatorAndHeader(dc);
        return result;
    }
    CPropertyPage* active = GetActivePage();
    if (m_bDrawPageSeparator && active != nullptr && active->GetSafeHwnd() != NULL) {
        CRect page;
        active->GetWindowRect(page);
        ScreenToClient(page);
        dc->FillSolidRect(CRect(client.left, page.bottom + 1, client.right, page.bottom + 2),
                          GetGlobalData().colorBarShadow);
        if (m_look == PropSheetLook_Tree && m_wndTree.GetSafeHwnd() != NULL) {
            CRect tree;
            m_wndTree.GetWindowRect(tree);
            ScreenToClient(tree);
            // LayoutWithSideNavigation shrank the styled tree by one pixel on each side, which is
            // the room this frame is drawn in.
            tree.InflateRect(1, 1);
            CBrush brush(GetGlobalData().colorBarShadow);
            dc->FrameRect(tree, &brush);
        }
    }
    DrawWizardSeparatorAndHeader(dc);
    return TRUE;
}

void CRuzaPropertySheet::DrawWizardSeparatorAndHeader(CDC* dc) {
    CRect client;
    GetClientRect(client);
    const CRuzaSystemData& data = GetGlobalData();
    const BOOL styled = m_Impl.IsVisualManagerStyle();
    CPropertyPage* active = GetActivePage();
    if ((m_psh.dwFlags & PSH_WIZARD) && m_nPageHeaderHeight + m_nHeaderHeight > 0 && active != nullptr &&
        active->GetSafeHwnd() != NULL) {
        CRect page;
        active->GetWindowRect(page);
        ScreenToClient(page);
        // The gap between band and page is repeated below the page: with a band of 37, a page from
        // 47 to 300 gets its line at 310. If the button row starts at 305, the line would fall
        // into it, and the halfway rule below puts it at 301.
        int y = page.bottom + page.top - m_nHeaderHeight;
        // The line stays above the row of buttons under the page: when the
        // page's margin would put it in the row, it goes halfway between.
        int rowTop = client.bottom;
        for (int id : {ID_WIZNEXT, ID_WIZFINISH, IDCANCEL, IDHELP}) {
            HWND button = ::GetDlgItem(GetSafeHwnd(), id);
            if (button == NULL || !::IsWindowVisible(button)) continue;
            CRect rect;
            ::GetWindowRect(button, rect);
            ScreenToClient(rect);
            if (rect.top >= page.bottom) rowTop = std::min(rowTop, (int)rect.top);
        }
        if (y + 2 > rowTop) y = (page.bottom + rowTop) / 2 - 1;
        int left = page.left, right = page.right;
        // In the plain look the page area gets the white wizard background down to the line, and
        // the line runs across the whole client. The header band is painted over the top of it
        // afterwards.
        if (!styled && !data.IsHighContrast() && m_nHeaderHeight > 0) {
            left = client.left;
            right = client.right;
            dc->FillSolidRect(CRect(client.left, client.top, client.right, y), RGB(255, 255, 255));
        }
        dc->FillSolidRect(CRect(left, y, right, y + 1), styled ? data.colorBarShadow : data.colorButtonShadow);
        dc->FillSolidRect(CRect(left, y + 1, right, y + 2), styled ? data.colorBarHighlight : data.colorButtonHighlight);
    }
    if (m_nHeaderHeight < 1) return;
    CRect band = client;
    band.bottom = band.top + m_nHeaderHeight;
    BOOL separator = TRUE;
    if (m_bGlassHeader) {
        // Black is the colour that desktop composition shows as glass in an extended frame. A
        // separator would show as a solid line on it, so none is drawn.
        dc->FillSolidRect(band, RGB(0, 0, 0));
        separator = FALSE;
    } else if (styled && CRuzaVisualManager::GetInstance() != nullptr) {
        CRuzaVisualManager::GetInstance()->OnErasePropertySheetBackground(dc, this, band);
    } else {
        dc->FillRect(band, &GetGlobalData().brushButtonFace);
    }
    if (separator) {
        dc->FillSolidRect(CRect(band.left, band.bottom, band.right, band.bottom + 1),
                          styled ? data.colorBarShadow : data.colorButtonShadow);
        dc->FillSolidRect(CRect(band.left, band.bottom + 1, band.right, band.bottom + 2),
                          styled ? data.colorBarHighlight : data.colorButtonHighlight);
    }
    if (m_nPageHeaderHeight > 1 && m_bDrawPageHeaderInHeader) {
        CRect header = band;
        if (m_btnBack.GetSafeHwnd() != NULL) {
            CRect back;
            m_btnBack.GetWindowRect(back);
            ScreenToClient(back);
            // The header starts 4 pixels after the Back button: in a left-to-right layout, a
            // button from 6 to 31 puts its left edge at 35.
            header.left = back.right + 4 + ((GetExStyle() & WS_EX_LAYOUTRTL) ? back.Width() : 0);
        }
        OnDrawPageHeader(dc, GetActiveIndex(), header);
    }
}

void CRuzaPropertySheet::OnPaint() {
    // An empty rectangle means that no animation is running, and painting is the platform's.
    const CRect rect = GetTransitionRect();
    if (rect.IsRectEmpty()) {
        Default();
        return;
    }
    CPaintDC paint(this);
    if (m_look == PropSheetLook_Wizard) {
        CWnd* tabs = GetTabControl();
        // A visible tab control would paint over the moving pictures, as it is a child window in
        // the same area.
        if (tabs != nullptr && tabs->IsWindowVisible()) tabs->ShowWindow(SW_HIDE);
    }
    // Background and pictures are put together in memory and reach the screen in one step, which
    // keeps the animation from flickering.
    CRuzaMemDC memory(paint, rect);
    CDC& dc = memory.GetDC();
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (m_bBackstageMode && look != nullptr) {
        look->OnFillContentBackground(&dc, rect);
    } else if (!m_Impl.IsVisualManagerStyle() || look == nullptr || !look->OnFillDialogBackground(&dc, this, rect)) {
        dc.FillRect(rect, &GetGlobalData().brushBarFace);
    }
    DrawTransition(&dc, FALSE);
}
