// The property sheet of the layer: a platform property sheet drawn by the
// visual manager whose pages cooperate with it (header band, navigation,
// white content, resizing together, dragging by a page's empty area). Its
// look replaces the tab row by a tab strip, an outlook bar of page buttons,
// a tree with categories or a list with captions, or makes it a wizard
// (the aero wizard with a header band and a drawn Back button). Page
// changes may be animated.
#pragma once

#include "afx/propsheet.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/controls/RuzaListBox.h"
#include "ui/controls/RuzaPropertySheetSite.h"
#include "ui/controls/RuzaTreeCtrl.h"
#include "ui/foundation/RuzaPageTransitionManager.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/frames/RuzaPropSheetTab.h"
#include "ui/frames/RuzaPropertySheetNav.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/toolbars/RuzaPopupMenuHost.h"

class CRuzaPopupMenu;
class CRuzaPropertyPage;

class CRuzaPropertySheet : public CPropertySheet,
                           public CRuzaPageTransitionManager,
                           public CRuzaPopupMenuHost,
                           public CRuzaPropertySheetSite {
    DECLARE_DYNAMIC(CRuzaPropertySheet)
public:
    // Looks (SetLook): the site's PropSheetLook_ values.
    // Control ids of the navigation controls.
    enum : UINT { kTreeId = 101, kTabId = 102, kListId = 103 };

    explicit CRuzaPropertySheet(LPCTSTR caption = _T(""), CWnd* parent = NULL, UINT firstPage = 0);
    ~CRuzaPropertySheet() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Takes the page's navigation entry away too; an active page hands
    // over to a neighbour first, a running transition stops.
    void RemovePage(int page) override;
    using CPropertySheet::RemovePage;

    // ---- introduced here
    // Lays out again after a size change.
    virtual void AdjustLayout();
    // A page becomes active: the navigation follows and the page is placed.
    void OnActivatePage(CPropertyPage* page) override;
    // Creates the look's navigation control (NULL: the look has none).
    virtual CWnd* CreateNavigationControl();
    // Takes a page out of the tree look.
    virtual BOOL OnRemoveTreePage(CPropertyPage* page);
    // Paints a page's header area; nothing in the base sheet.
    void OnDrawPageHeader(CDC* dc, int page, CRect rect) override {}
    // Turns to the page after (next) or before the given one.
    virtual BOOL ActivateAdjacentPage(CPropertyPage* page, BOOL next);
    // TRUE: the application drew the outlook pane's icon of the page.
    virtual BOOL OnDrawPaneIcon(CDC* dc, int page, CRuzaToolBarImages* images, int image, CRect rect) {
        return FALSE;
    }
    // Moves the standard buttons to the bottom right; the tallest height.
    virtual int RepositionButtons(BOOL redraw);
    // Applies a restored placement through the dialog implementation.
    BOOL SetWindowPlacementEx(WINDOWPLACEMENT& placement) override;

    // ---- configuration, before the window exists
    void SetLook(int look, int navigationWidth = 100, BOOL glassAllowed = TRUE);
    void AddPage(CPropertyPage* page);
    void EnableVisualManagerStyle(BOOL enable = TRUE, BOOL ncArea = FALSE);
    // One icon per page, by page index (copied).
    BOOL SetIconsList(HIMAGELIST icons);
    BOOL SetIconsList(UINT bitmapId, int width, COLORREF transparent = RGB(255, 0, 255));
    void EnablePaneIconsAlpha(BOOL alpha = TRUE) { m_bAlphaBlendIcons = alpha; }
    void EnableScrolledTabs(BOOL scrolled = TRUE) { m_bScrolledTabs = scrolled; }
    // Tree categories: a root category when parent is NULL. The sheet owns
    // them; attach pages before the window exists.
    CRuzaPropSheetCategory* AddTreeCategory(LPCTSTR name, int image = -1, int expandedImage = -1,
                                            CRuzaPropSheetCategory* parent = NULL);
    // Adds the page to the sheet and files it under the category.
    void AddPageToTree(CRuzaPropSheetCategory* category, CRuzaPropertyPage* page, int image = -1,
                       int selectedImage = -1);
    // A caption of the list look shown before the page of that index.
    void AddListCaption(LPCTSTR caption, int beforePage);
    // The tree's single expansion: one category open at a time (all sheets).
    static void SetTreeSingleExpansion(BOOL single) { s_bTreeSingleExpansion = single; }
    static BOOL IsTreeSingleExpansion() { return s_bTreeSingleExpansion; }
    // A category going away lets go of its page.
    static void ForgetPageCategory(CRuzaPropertyPage* page);

    // ---- operations
    // The popup menu shown from the sheet (NULL: none any more).
    void SetActiveMenu(CRuzaPopupMenu* menu);
    void SetHostActiveMenu(CRuzaPopupMenu* menu) override { SetActiveMenu(menu); }
    // Activates a page, animated when an effect is set.
    BOOL SetActivePageWithTransition(int page);
    // Paints the active page's background image into child's DC, at the
    // place the image has on the page.
    void DrawActivePageBackground(CDC* dc, CWnd* child) override;
    // Repaints the wizard buttons and the active page after the current
    // message (pages call it after changing the buttons).
    void RefreshWizardButtons() override;
    // The width of the side navigation (looks 1, 2 and 4), else 0.
    int GetNavigationWidth() const override;
    // The automatic width of a side navigation.
    int CalcNavigationWidth();
    // Adds the navigation entry of one page (its label from the tab row).
    void AddNavigationItem(int page);
    // The list entry of a page; -1 when none.
    int FindListEntry(CWnd* page) const;
    // Page changes go through the transition (an effect and the look's style).
    BOOL IsAnimated() const { return m_nEffect != effectNone && m_Impl.IsVisualManagerStyle(); }

    int GetLook() const override { return m_look; }
    int GetPageHeaderHeight() const override { return m_nPageHeaderHeight; }
    void SetPageHeaderHeight(int height) { m_nPageHeaderHeight = height; }
    // The header band at the top of the sheet (the aero wizard's).
    int GetHeaderHeight() const override { return m_nHeaderHeight; }
    void SetHeaderHeight(int height) { m_nHeaderHeight = height; }
    BOOL IsPageHeaderInHeader() const override { return m_bDrawPageHeaderInHeader; }
    void SetPageHeaderInHeader(BOOL inHeader) { m_bDrawPageHeaderInHeader = inHeader; }
    BOOL IsInitialized() const override { return m_bIsInitialized; }
    BOOL IsVisualManagerStyle() const { return m_Impl.IsVisualManagerStyle(); }
    BOOL IsBackstageMode() const { return m_bBackstageMode; }
    BOOL IsGlassHeader() const { return m_bGlassHeader; }
    BOOL IsDrawPageSeparator() const { return m_bDrawPageSeparator; }
    void SetDrawPageSeparator(BOOL draw) { m_bDrawPageSeparator = draw; }
    int GetPendingPage() const { return m_nPendingPage; }
    // The site's window and page index: the sheet's own.
    CWnd* GetSheetWnd() override { return this; }
    int GetSheetPageIndex(CPropertyPage* page) override { return GetPageIndex(page); }
    CRuzaDlgImpl& GetImpl() override { return m_Impl; }
    const CRuzaDlgImpl& GetImpl() const { return m_Impl; }
    CImageList& GetIconsList() { return m_Icons; }
    // The navigation controls (no window when the look has none).
    CRuzaPropSheetTab& GetTab() { return m_wndTab; }
    CRuzaTreeCtrl& GetTree() { return m_wndTree; }
    CRuzaListBox& GetList() { return m_wndList; }
    CRuzaOutlookBar& GetOutlookBar() { return m_wndOutlookBar; }
    CRuzaPropSheetPane& GetPane() { return m_wndPane; }
    CRuzaPropSheetBtn& GetBackButton() { return m_btnBack; }
    int GetHighlightedPaneButton() const { return m_nBarHighlighted; }
    const CList<CRuzaPropSheetCategory*, CRuzaPropSheetCategory*>& GetCategories() const { return m_lstTreeCategories; }
    // The Back button's strips: the look's and the low-colour one.
    CRuzaToolBarImages& GetBackImages() { return m_imagesBack; }
    CRuzaToolBarImages& GetBackImagesLowColor() { return m_imagesBackLow; }

protected:
    void OnTransitionFinished() override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg void OnNcMouseMove(UINT hit, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT hit, CPoint point);
    afx_msg void OnNcLButtonUp(UINT hit, CPoint point);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg LRESULT OnNavigationRefresh(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshWizardButtons(WPARAM, LPARAM);
    afx_msg LRESULT OnWizardPageResize(WPARAM, LPARAM);
    afx_msg LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    afx_msg LRESULT OnSetBackstageMode(WPARAM, LPARAM);
    afx_msg LRESULT OnSetText(WPARAM, LPARAM);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    afx_msg LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEnable(BOOL enable);
    afx_msg LRESULT OnDWMCompositionChanged(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    friend class CRuzaPropSheetPane;
    // A side navigation sits this far inside its strip, and in backstage
    // mode this much further right.
    static constexpr int kNavigationEdge = 1;
    static constexpr int kBackstageNavigationIndent = 10;
    void LayoutWithTabWindow();
    void LayoutWithSideNavigation(CWnd* navigation);
    void LayoutWithoutNavigation();
    void InsertCategoryItems(CRuzaPropSheetCategory* category);
    void OnTreeSelChanged();
    void OnTreeGetDispInfo(NMHDR* header);
    void OnListSelChange();
    BOOL ActivatePageFromNavigation(int page);
    void SelectTreeItemOfPage(CPropertyPage* page);
    void InvalidateTreeItem(CPropertyPage* page);
    void RemoveNavigationItem(CPropertyPage* page);
    void ForgetPageInCategories(CPropertyPage* page, _TREEITEM* item = nullptr);
    _TREEITEM* FindTreeItem(_TREEITEM* item, const CObject* data) const;
    void DrawWizardSeparatorAndHeader(CDC* dc);
    CWnd* GetSideNavigation();
    void LoadBackButtonImages();
    void ReactivatePage();
    void FollowPlainPage();
    // A resizable wizard's active page takes the sheet's growth after the
    // current message.
    void PostWizardPageResize();
    void PlaceBackButton();

    int m_look;
    CRuzaOutlookBar m_wndOutlookBar;
    CRuzaPropSheetPane m_wndPane;
    CRuzaPropSheetTab m_wndTab;
    CRuzaTreeCtrl m_wndTree;
    CRuzaListBox m_wndList;
    int m_nNavigationWidth;
    int m_nBarHighlighted;
    CImageList m_Icons;
    BOOL m_bAlphaBlendIcons;
    int m_nPageHeaderHeight;
    int m_nHeaderHeight;
    BOOL m_bDrawPageHeaderInHeader;
    BOOL m_bWasMaximized;
    BOOL m_bDrawPageSeparator;
    CRuzaPropSheetBtn m_btnBack;
    CRuzaToolBarImages m_imagesBack;
    CRuzaToolBarImages m_imagesBackLow;
    BOOL m_bGlassHeader;
    BOOL m_bGlassAllowed;
    BOOL m_bIsInitialized;
    CSize m_sizeLastClient;
    CSize m_sizeInitialClient;
    // A wizard page's size as the sheet first placed it: the size the page
    // grows from when the sheet does.
    CSize m_sizeInitialPage;
    BOOL m_bInLayout;
    BOOL m_bBackstageMode;
    BOOL m_bScrolledTabs;
    int m_nPendingPage;
    CList<CRuzaPropSheetCategory*, CRuzaPropSheetCategory*> m_lstTreeCategories;
    BOOL m_bSelectingTreeItem;
    CRuzaDlgImpl m_Impl;
    BOOL m_bFollowingPage;  // the navigation is being moved to the active page
    CStringArray m_arListCaptions;
    CArray<int, int> m_arListCaptionPages;
    CList<UINT> m_lstExcludedIds;
    static BOOL s_bTreeSingleExpansion;
};
