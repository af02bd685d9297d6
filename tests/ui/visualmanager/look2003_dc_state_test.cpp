// Every drawing operation of the gradient look gives the caller's DC back as
// it found it: objects, colours, modes, alignment, ROP2, origins and the
// clip region, under a standard scheme and without a theme, on glass, on
// 8-bit screens and in high contrast.
#include "Look2003Test.h"
#include "tests/ui/ribbon/RibbonBarTestPeer.h"

#include "controls/commctrl.h"
#include "PlannerLookView.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaHeaderCtrl.h"
#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaGridColorData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaToolBox.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/planner/RuzaPlannerColors.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/foundation/RuzaToolTipParams.h"

#include <vector>

using namespace look2003test;

namespace {

// Feeds a table of named drawing calls on the 2003 look to a shared checker that compares the DC
// before and after them. SetUp first gives the windows, bars, tabs, tasks groups and ribbon
// elements the states that make the calls draw something, since many of them return early for idle
// or unlinked objects. Each test then changes one condition, such as scheme, glass, colour depth
// or contrast, and runs the whole table. The table copies the look pointer when it is built, so
// the condition has to be set before that.
class Look2003DCState : public Look2003Test {
protected:
    void SetUp() override {
        Look2003Test::SetUp();
        InitCommonControls();
        MakeLook(Scheme::Blue);
        // Windows for the operations that read window rectangles.
        ASSERT_TRUE(CreateDockedToolBar(m_dockBar, m_toolbar));
        // Set after the dock bar exists and before the table runs, so that the "right dock bar"
        // entry gets a bar aligned to the right.
        m_dockBar.SetBarStyle(CBRS_ALIGN_RIGHT);
        // The button is handed to the toolbar below; the fixture keeps only the pointer, because
        // the customize entry needs this same object and its rectangle.
        auto* customize = new CCustomizeButton;
        // Set by hand because the customize entry draws in m_rect. It is 26 by 26 pixels and lies
        // inside the 200 by 30 area that the rounded toolbar entry fills.
        customize->m_rect.SetRect(170, 2, 196, 28);
        customize->m_bIsEnd = TRUE;
        customize->m_iCustomizeCmdId = 1;
        customize->m_pWndParentToolbar = &m_toolbar;
        m_customize = customize;
        m_toolbar.AddButton(customize);
        // Makes the menu that OnDrawMenuBorder receives as m_dropped.menu, so it must succeed
        // before the table runs.
        ASSERT_TRUE(m_dropped.Create());
        // A real window, without WS_VISIBLE and so never shown: the tab button needs a parent, and
        // the fill of an idle tab button depends on where the button lies in that parent.
        ASSERT_TRUE(m_tabWindow.CreateEx(0, AfxRegisterWndClass(0), L"tabs", WS_POPUP, 0, 0, 200, 100, NULL, NULL));
        // In this style a hot or pressed tab button has gradients of its own, so the style decides
        // which fill OnFillTabButton reaches.
        m_tabWindow.ModifyTabStyle(CRuzaTabWnd::STYLE_3D_NOTEBOOK);
        // The page area starts at y = 25, which leaves the 25 pixels above it as the tab strip.
        // The button created next spans y = 3 to 19 and so lies wholly in the strip.
        m_tabWindow.m_rectWndArea.SetRect(0, 25, 200, 100);
        // Needs m_tabWindow to exist already. The button measures 16 by 16, the same size as the
        // rectangle the OnFillTabButton entry passes.
        ASSERT_TRUE(m_tabButton.Create(L"", WS_CHILD | BS_PUSHBUTTON, CRect(150, 3, 166, 19), &m_tabWindow, 1));

        // Gives the menu item a popup menu bar as its parent, so that the menu item entry of
        // OnFillHighlightedArea has a bar to look at.
        m_menuItem.m_pWndParent = &m_popupBar;
        m_captionBar.SetMessageBarMode(TRUE);
        // Stores the address of another member. m_docking is declared before m_autoHide, so it is
        // destroyed after it and the pointer stays valid for the button's whole life.
        m_autoHide.m_pAutoHideWindow = &m_docking;
        m_docking.SetCaptionActive(TRUE);
        m_header.m_bVisualManagerStyle = TRUE;
        // m_plainEdit keeps the value from its constructor, so the two OnDrawBrowseButton entries
        // differ in this flag as well as in the button state they pass.
        m_edit.m_bVisualManagerStyle = TRUE;
        // Highlighted, checked and pushed all at once, because the auxiliary frames and the tab
        // button border draw nothing for an idle button. Without these states their entries would
        // pass without touching the DC.
        m_pushButton.SetHighlighted(TRUE);
        m_pushButton.SetChecked(TRUE);
        m_pushButton.SetPushed(TRUE);
        // These two tab controls never get a window; the tab operations need only their tabs,
        // style and page area.
        for (TestTabWnd* tabs : {&m_tabs4, &m_tabs3d}) {
            for (int i = 0; i < 3; ++i) {
                tabs->AddTab(NULL, L"tab");
            }
            // The right edge at 120 is chosen against the entries. The inactive style 4 tab spans
            // x = 60 to 130, so it runs 10 pixels past the page area and is cut and closed by a
            // line, while the active one, from 5 to 60, fits whole.
            tabs->m_rectWndArea.SetRect(0, 25, 120, 100);
        }
        // Only m_tabs4 is changed; m_tabs3d keeps its constructed style and serves the 3D entries.
        m_tabs4.ModifyTabStyle(CRuzaTabWnd::STYLE_3D_NOTEBOOK);
        // Tab 1 is the one the inactive style 4 entry draws, so that entry takes the hot accent
        // fill instead of the toolbar pair.
        m_tabs4.SetHot(1);
        m_group.SetPane(&m_pane);
        m_group.SetRect(CRect(5, 5, 150, 25));
        m_group.SetName(L"Group");
        // The kind of pane decides how a group caption is drawn: a group in the tool box gets an
        // expand box drawn through the tree theme, unlike one in a plain tasks pane.
        m_toolGroup.SetPane(&m_toolBox);
        // Copies the rectangle of m_group, so it has to come after that one is set.
        m_toolGroup.SetRect(m_group.GetRect());
        m_toolGroup.SetName(L"Tools");
        m_separatorTask.SetGroup(&m_group);
        // As a separator the task is drawn as a single line across its middle, here at y = 35 for
        // a rectangle from 30 to 40. The group set before it decides the colours of
        // OnDrawTasksPaneSeparator.
        m_separatorTask.SetSeparator(TRUE);
        m_separatorTask.SetRect(CRect(5, 30, 150, 40));
        // The category has to know the bar, and its tab has to know both, because the tab drawing
        // reads the truncation ratio from the bar.
        m_category.LinkToRibbonBar(&m_ribbonBar);
        m_category.GetTab().LinkToCategory(&m_category);
        m_category.GetTab().SetParentRibbonBar(&m_ribbonBar);
        m_category.GetTab().SetRect(CRect(5, 0, 60, 25));
        // The entry draws this tab as active, so being highlighted too adds the inner outline in
        // the hot colour.
        m_category.GetTab().SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        // A ratio above zero makes the tab drawing add its truncation column at the right edge, so
        // that this step is covered as well.
        CRuzaRibbonBarTestPeer::SetTabTruncateRatio(m_ribbonBar, 40);
        // Allocated on the heap because the buttons group takes ownership in AddButton; it must
        // not be deleted here.
        auto* element = new CZOROZevuziReparator;
        // A buttons group draws its frame only when its first element is shown. Without this call
        // the entry would leave the DC untouched and prove nothing.
        element->SetAllowedByRibbonBar(TRUE);
        m_group2.AddButton(element);
        // A context caption without a colour is not drawn at all, so one has to be set.
        m_caption.SetColor(3);
        m_caption.SetRect(CRect(5, 5, 60, 25));
        m_contextTab.SetRect(CRect(5, 5, 60, 25));
        // An idle context tab draws nothing; the highlight makes its frame appear.
        m_contextTab.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        // A list that is not flat is passed on to the base look, so this flag keeps the entry on
        // the 2003 code.
        m_itemList.m_bFlat = TRUE;
    }
    // Destroys child windows before their parents, the button before the tab window and the
    // toolbar before the dock bar, and does so while all members are still alive. The base fixture
    // is torn down last, as it was set up first.
    void TearDown() override {
        m_tabButton.DestroyWindow();
        m_tabWindow.DestroyWindow();
        m_toolbar.DestroyWindow();
        m_dockBar.DestroyWindow();
        Look2003Test::TearDown();
    }

    // Builds the table afresh on each call. The lambdas hold a copy of the look pointer and, where
    // they use members, of this, so a table must not be kept across MakeLook or beyond the
    // fixture. Entries share the fixture's objects, so one that changed an object would affect
    // those after it. To cover a new operation, add an entry whose objects make it really draw.
    std::vector<vmtest::NamedOperation> Operations() {
        // A local copy, so that lambdas which need only the look and the rectangles can capture by
        // value without capturing this.
        CRuzaVisualManager2003* vm = m_look;
        // 95 by 55 pixels, for areas and frames; the one below, 20 by 18, is for button-sized
        // parts. Neither starts at the origin.
        const CRect r(5, 5, 100, 60);
        const CRect small(5, 5, 25, 23);
        return {
            // bars
            {"OnFillBarBackground without a bar", [=](CDC* dc) { vm->OnFillBarBackground(dc, NULL, r, CRect()); }},
            {"OnFillBarBackground rounded toolbar",
             [=, this](CDC* dc) { vm->OnFillBarBackground(dc, &m_toolbar, CRect(0, 0, 200, 30), CRect(), TRUE); }},
            {"OnFillBarBackground toolbar client",
             [=, this](CDC* dc) { vm->OnFillBarBackground(dc, &m_toolbar, r, CRect(), FALSE); }},
            {"OnFillBarBackground right dock bar",
             [=, this](CDC* dc) { vm->OnFillBarBackground(dc, &m_dockBar, r, CRect(), FALSE); }},
            {"OnFillBarBackground popup menu bar",
             [=, this](CDC* dc) { vm->OnFillBarBackground(dc, &m_popupBar, r, CRect()); }},
            {"OnFillBarBackground caption bar",
             [=, this](CDC* dc) { vm->OnFillBarBackground(dc, &m_captionBar, r, CRect()); }},
            {"OnFillBarBackground status bar", [=, this](CDC* dc) { vm->OnFillBarBackground(dc, &m_statusBar, r, CRect()); }},
            {"OnFillBarBackground calculator", [=, this](CDC* dc) { vm->OnFillBarBackground(dc, &m_calculator, r, CRect()); }},
            {"OnFillBarBackground toolbox", [=, this](CDC* dc) { vm->OnFillBarBackground(dc, &m_toolbox, r, CRect()); }},
            {"OnDrawToolbarCustomizeArea",
             [=](CDC* dc) { vm->OnDrawToolbarCustomizeArea(dc, CRect(5, 5, 30, 40), TRUE, TRUE, TRUE, TRUE); }},
            {"OnDrawToolbarCustomizeArea vertical",
             [=](CDC* dc) { vm->OnDrawToolbarCustomizeArea(dc, CRect(5, 5, 60, 30), FALSE, FALSE, TRUE, TRUE); }},
            {"OnFillButtonInterior customize",
             [=, this](CDC* dc) { vm->OnFillButtonInterior(dc, m_customize, m_customize->m_rect, 2); }},
            {"OnFillButtonInterior", [=, this](CDC* dc) { vm->OnFillButtonInterior(dc, &m_button, small, 2); }},
            {"OnDrawButtonBorder", [=, this](CDC* dc) { vm->OnDrawButtonBorder(dc, &m_button, small, 1); }},
            {"OnDrawBarBorder",
             [=, this](CDC* dc) {
                 // The captured rectangle is const. A local copy can be passed where the operation
                 // may change it, and each run starts again from the same values.
                 CRect rect = r;
                 vm->OnDrawBarBorder(dc, &m_toolbar, rect);
             }},
            {"OnDrawBarGripper", [=, this](CDC* dc) { vm->OnDrawBarGripper(dc, CRect(5, 5, 15, 40), TRUE, &m_toolbar); }},
            {"OnDrawSeparator", [=, this](CDC* dc) { vm->OnDrawSeparator(dc, &m_toolbar, CRect(10, 5, 16, 40), TRUE); }},
            {"OnDrawSeparator menu",
             [=, this](CDC* dc) { vm->OnDrawSeparator(dc, &m_popupBar, CRect(5, 20, 100, 26), FALSE); }},
            {"OnFillHighlightedArea menu item",
             [=, this](CDC* dc) { vm->OnFillHighlightedArea(dc, r, &vm->m_brHighlight, &m_menuItem); }},
            {"OnFillHighlightedArea", [=](CDC* dc) { vm->OnFillHighlightedArea(dc, r, &vm->m_brHighlightPressed, NULL); }},
            {"OnDrawMenuBorder", [=, this](CDC* dc) { vm->OnDrawMenuBorder(dc, m_dropped.menu, CRect(0, 0, 150, 100)); }},
            {"OnDrawTearOffCaption", [=](CDC* dc) { vm->OnDrawTearOffCaption(dc, CRect(5, 5, 150, 15), TRUE); }},
            {"OnDrawShowAllMenuItems", [=](CDC* dc) { vm->OnDrawShowAllMenuItems(dc, CRect(5, 5, 100, 25), 0); }},
            {"OnHighlightRarelyUsedMenuItems", [=](CDC* dc) { vm->OnHighlightRarelyUsedMenuItems(dc, r); }},
            {"OnFillCommandsListItem", [=](CDC* dc) { vm->OnFillCommandsListItem(dc, r, TRUE); }},
            {"OnFillCommandsListItem idle", [=](CDC* dc) { vm->OnFillCommandsListItem(dc, r, FALSE); }},
            // small controls
            {"OnDrawComboBorder", [=](CDC* dc) { vm->OnDrawComboBorder(dc, r, TRUE, FALSE, FALSE, NULL); }},
            {"OnDrawComboDropButton", [=, this](CDC* dc) { vm->OnDrawComboDropButton(dc, small, FALSE, TRUE, FALSE, &m_combo); }},
            {"OnDrawComboDropButton idle",
             [=, this](CDC* dc) { vm->OnDrawComboDropButton(dc, small, FALSE, FALSE, FALSE, &m_combo); }},
            {"OnDrawControlBorder", [=](CDC* dc) { vm->OnDrawControlBorder(dc, r, NULL, FALSE); }},
            {"OnDrawBrowseButton", [=, this](CDC* dc) { COLORREF text = RGB(0, 0, 0); vm->OnDrawBrowseButton(dc, small, &m_edit, 1, text); }},
            {"OnDrawBrowseButton plain", [=, this](CDC* dc) { COLORREF text = RGB(0, 0, 0); vm->OnDrawBrowseButton(dc, small, &m_plainEdit, 2, text); }},
            {"OnFillCalculatorButton", [=, this](CDC* dc) { vm->OnFillCalculatorButton(dc, small, &m_button, 0, 0, NULL); }},
            {"OnDrawCalculatorDisplay", [=](CDC* dc) { vm->OnDrawCalculatorDisplay(dc, r, L"12", FALSE, NULL); }},
            {"OnDrawCheckBoxEx", [=](CDC* dc) { vm->OnDrawCheckBoxEx(dc, small, 1, TRUE, FALSE, TRUE); }},
            {"OnDrawRadioButton", [=](CDC* dc) { vm->OnDrawRadioButton(dc, small, TRUE, TRUE, FALSE, TRUE); }},
            {"OnDrawHeaderCtrlBorder",
             [=, this](CDC* dc) {
                 CRect rect = r;
                 vm->OnDrawHeaderCtrlBorder(&m_header, dc, rect, TRUE, TRUE);
             }},
            {"OnDrawHeaderCtrlSortArrow",
             [=, this](CDC* dc) {
                 CRect rect = small;
                 vm->OnDrawHeaderCtrlSortArrow(&m_header, dc, rect, TRUE);
             }},
            {"OnDrawExpandingBox", [=](CDC* dc) { vm->OnDrawExpandingBox(dc, small, TRUE, RGB(0, 0, 0)); }},
            // status bar, captions, outlook bars, auto-hide buttons
            {"OnDrawStatusBarPaneBorder", [=](CDC* dc) { vm->OnDrawStatusBarPaneBorder(dc, NULL, r, 1, 0); }},
            {"OnDrawStatusBarProgress",
             [=](CDC* dc) {
                 // The value -1 becomes 0xFFFFFFFF, which RGB() cannot produce because it leaves
                 // the top byte zero. The entry after this one passes 0 for both numbers, to cover
                 // a bar with no range to divide by.
                 vm->OnDrawStatusBarProgress(dc, NULL, r, 100, 40, RGB(0, 0, 255), (COLORREF)-1, (COLORREF)-1, TRUE);
             }},
            {"OnDrawStatusBarProgress empty range",
             [=](CDC* dc) { vm->OnDrawStatusBarProgress(dc, NULL, r, 0, 0, RGB(0, 0, 255), (COLORREF)-1, (COLORREF)-1, TRUE); }},
            {"OnDrawStatusBarSizeBox", [=](CDC* dc) { vm->OnDrawStatusBarSizeBox(dc, NULL, small); }},
            {"OnFillDockingBarCaption", [=](CDC* dc) { vm->OnFillDockingBarCaption(dc, NULL, TRUE, r, CRect()); }},
            {"OnDrawCaptionBarBorder",
             [=, this](CDC* dc) { vm->OnDrawCaptionBarBorder(dc, &m_captionBar, r, (COLORREF)-1, FALSE); }},
            {"OnFillOutlookScrollButton",
             [=](CDC* dc) {
                 CRect rect = r;
                 // Receives the text colour from the operation. The table ignores it, since only
                 // the state of the DC is checked here.
                 COLORREF text = 0;
                 vm->OnFillOutlookScrollButton(dc, rect, TRUE, TRUE, text);
             }},
            {"OnDrawOutlookScrollButtonBorder",
             [=](CDC* dc) {
                 CRect rect = r;
                 vm->OnDrawOutlookScrollButtonBorder(dc, rect, TRUE, FALSE);
             }},
            {"OnDrawOutlookSplitter", [=](CDC* dc) { vm->OnDrawOutlookSplitter(dc, CRect(5, 5, 100, 14)); }},
            {"OnFillOutlookCaption",
             [=](CDC* dc) {
                 COLORREF text = 0;
                 vm->OnFillOutlookCaption(dc, r, text);
             }},
            {"OnFillAutoHideButton", [=, this](CDC* dc) { vm->OnFillAutoHideButton(dc, r, &m_autoHide); }},
            {"OnDrawAutoHideButtonBorder",
             [=, this](CDC* dc) { vm->OnDrawAutoHideButtonBorder(dc, r, CRect(1, 1, 1, 1), &m_autoHide); }},
            {"OnFillFramedBarArea", [=](CDC* dc) { vm->OnFillFramedBarArea(dc, r); }},
            // tabs
            {"OnEraseTabsArea", [=, this](CDC* dc) { vm->OnEraseTabsArea(dc, r, &m_tabs3d); }},
            {"OnEraseTabsFrame", [=, this](CDC* dc) { vm->OnEraseTabsFrame(dc, r, &m_tabs3d); }},
            {"OnFillTabButton", [=, this](CDC* dc) { vm->OnFillTabButton(dc, CRect(0, 0, 16, 16), &m_tabButton); }},
            {"OnDrawTabButtonBorder",
             [=, this](CDC* dc) {
                 CRect rect = small;
                 // m_pushButton is pushed and highlighted, which this border needs in order to be
                 // drawn at all.
                 vm->OnDrawTabButtonBorder(dc, rect, &m_pushButton, 0, &m_tabs3d);
             }},
            {"OnFillTab", [=, this](CDC* dc) { vm->OnFillTab(dc, r, NULL, 0, TRUE, &m_tabs3d); }},
            {"OnDrawTab style 4", [=, this](CDC* dc) { vm->OnDrawTab(dc, CRect(60, 2, 130, 24), 1, FALSE, &m_tabs4); }},
            {"OnDrawTab style 4 active", [=, this](CDC* dc) { vm->OnDrawTab(dc, CRect(5, 2, 60, 24), 0, TRUE, &m_tabs4); }},
            {"OnDrawTab 3D", [=, this](CDC* dc) { vm->OnDrawTab(dc, CRect(5, 2, 60, 24), 0, TRUE, &m_tabs3d); }},
            // tasks pane
            {"OnFillTasksPaneBackground", [=](CDC* dc) { vm->OnFillTasksPaneBackground(dc, r); }},
            {"OnDrawTasksPaneGroupCaption",
             [=, this](CDC* dc) { vm->OnDrawTasksPaneGroupCaption(dc, &m_group, TRUE, FALSE, TRUE); }},
            {"OnDrawTasksPaneGroupCaption tool box",
             [=, this](CDC* dc) { vm->OnDrawTasksPaneGroupCaption(dc, &m_toolGroup, TRUE, FALSE, TRUE); }},
            {"OnDrawTasksPaneSeparator", [=, this](CDC* dc) { vm->OnDrawTasksPaneSeparator(dc, &m_separatorTask, r); }},
            {"OnDrawTasksPaneGroupFrame", [=](CDC* dc) { vm->OnDrawTasksPaneGroupFrame(dc, r, FALSE, FALSE); }},
            {"OnDrawTasksPaneTask", [=, this](CDC* dc) { vm->OnDrawTasksPaneTask(dc, &m_separatorTask, NULL, TRUE, FALSE); }},
            {"OnDrawTasksPaneScrollButton", [=](CDC* dc) { vm->OnDrawTasksPaneScrollButton(dc, small, 2, 0, TRUE); }},
            // grid
            {"OnFillGridLine", [=, this](CDC* dc) { vm->OnFillGridLine(&m_lookGrid, dc, CRect(5, 5, 100, 6)); }},
            {"OnDrawGridSelectionBorder", [=, this](CDC* dc) { vm->OnDrawGridSelectionBorder(&m_grid, dc, r); }},
            {"OnDrawGridExpandingBox", [=](CDC* dc) { vm->OnDrawGridExpandingBox(dc, CRect(5, 5, 14, 14), FALSE, 0); }},
            {"OnFillGridRowHeaderBackground", [=, this](CDC* dc) { vm->OnFillGridRowHeaderBackground(&m_grid, dc, r); }},
            {"OnDrawGridHeaderItemBorder", [=, this](CDC* dc) { vm->OnDrawGridHeaderItemBorder(&m_grid, dc, r, FALSE); }},
            {"OnDrawGridRowHeaderItemBorder",
             [=, this](CDC* dc) { vm->OnDrawGridRowHeaderItemBorder(&m_grid, dc, r, FALSE); }},
            {"OnFillGridSelectAllAreaBackground",
             [=, this](CDC* dc) { vm->OnFillGridSelectAllAreaBackground(&m_grid, dc, r, FALSE); }},
            {"OnDrawGridSelectAllAreaMarker",
             [=, this](CDC* dc) { vm->OnDrawGridSelectAllAreaMarker(&m_grid, dc, r, FALSE, TRUE); }},
            {"OnDrawGridSelectAllAreaBorder",
             [=, this](CDC* dc) { vm->OnDrawGridSelectAllAreaBorder(&m_grid, dc, r, FALSE); }},
            // planner
            {"OnFillPlannerCaption", [=, this](CDC* dc) { vm->OnFillPlannerCaption(dc, &m_view, r, TRUE, FALSE); }},
            {"OnFillPlannerHeader", [=, this](CDC* dc) { vm->OnFillPlannerHeader(dc, &m_view, r); }},
            {"OnDrawAppointment", [=, this](CDC* dc) { vm->OnDrawAppointment(dc, &m_view, r, FALSE); }},
            // ribbon
            {"OnDrawRibbonCategoryTab", [=, this](CDC* dc) { vm->OnDrawRibbonCategoryTab(dc, &m_category.GetTab(), TRUE); }},
            {"OnDrawRibbonButtonsGroup", [=, this](CDC* dc) { vm->OnDrawRibbonButtonsGroup(dc, &m_group2, r); }},
            {"OnDrawRibbonContextCategoryCaption",
             [=, this](CDC* dc) { vm->OnDrawRibbonContextCategoryCaption(dc, &m_caption); }},
            {"OnDrawRibbonContextCategoryTab",
             [=, this](CDC* dc) { vm->OnDrawRibbonContextCategoryTab(dc, 2, &m_contextTab); }},
            {"OnDrawRibbonProgressBar",
             [=, this](CDC* dc) { vm->OnDrawRibbonProgressBar(dc, &m_progress, r, CRect(5, 5, 40, 60), FALSE); }},
            {"OnDrawRibbonSeparator", [=, this](CDC* dc) { vm->OnDrawRibbonSeparator(dc, &m_separator, r); }},
            {"OnFillRibbonPanelCaption", [=, this](CDC* dc) { vm->OnFillRibbonPanelCaption(dc, &m_panel, r); }},
            // item list and auxiliary drawing
            {"OnFillItemListItemName", [=, this](CDC* dc) { vm->OnFillItemListItemName(dc, &m_itemList, r, TRUE, TRUE); }},
            {"OnDrawAuxCheckedFrame", [=, this](CDC* dc) { vm->OnDrawAuxCheckedFrame(dc, r, &m_pushButton); }},
            {"OnDrawAuxButtonBorder",
             [=, this](CDC* dc) {
                 CRect rect = r;
                 vm->OnDrawAuxButtonBorder(dc, &rect, &m_pushButton);
             }},
            {"OnFillAuxButton", [=](CDC* dc) { vm->OnFillAuxButton(dc, r); }},
            {"OnDrawAuxDoubleFrame", [=](CDC* dc) { vm->OnDrawAuxDoubleFrame(dc, r); }},
            {"OnDrawAuxRoundFrame", [=](CDC* dc) { vm->OnDrawAuxRoundFrame(dc, r, 4); }},
            {"OnFillAuxCheckedButton", [=, this](CDC* dc) { vm->OnFillAuxCheckedButton(dc, r, &m_pushButton); }},
            {"OnDrawAuxParentBackground", [=, this](CDC* dc) { vm->OnDrawAuxParentBackground(dc, r, &m_pushButton); }},
            {"OnDrawAuxPressedFrame", [=, this](CDC* dc) { vm->OnDrawAuxPressedFrame(dc, r, &m_pushButton); }},
            {"OnDrawAuxRaisedBox",
             [=](CDC* dc) {
                 CRect rect = r;
                 vm->OnDrawAuxRaisedBox(NULL, dc, &rect);
             }},
            {"OnFillAuxSolidRect2", [=](CDC* dc) { vm->OnFillAuxSolidRect2(NULL, dc, r, RGB(40, 120, 200), 0.4); }},
        };
    }

    // Every operation, in the condition the test set.
    void ExpectEveryOperationKeepsTheDCState() {
        // Built here and not in SetUp, so that the entries use the look that is current after the
        // test has set its condition.
        const std::vector<vmtest::NamedOperation> operations = Operations();
        vmtest::ExpectEveryOperationKeepsDCState(operations);
    }

    CRuzaDockBar m_dockBar;
    TestToolBar m_toolbar;
    // Points to the button given to m_toolbar in SetUp; it is null until then.
    CCustomizeButton* m_customize = nullptr;
    DroppedMenu m_dropped;
    TestTabWnd m_tabWindow;
    CRuzaButton m_tabButton;
    CRuzaToolbarButton m_button;
    CRuzaToolbarMenuButton m_menuItem;
    TestBar<CRuzaPopupMenuBar> m_popupBar;
    TestBar<CRuzaCaptionBar> m_captionBar;
    TestBar<CRuzaStatusBar> m_statusBar;
    TestBar<CRuzaCalculator> m_calculator;
    // Differs from m_toolBox below only in the case of one letter. This one is the bar whose
    // background is filled, the other is the pane that holds m_toolGroup.
    CRuzaToolBox m_toolbox;
    CRuzaToolbarComboBoxButton m_combo;
    CRuzaEdit m_edit;
    CRuzaEdit m_plainEdit;
    CRuzaHeaderCtrl m_header;
    CRuzaDockingControlBar m_docking;
    CRuzaAutoHideButton m_autoHide;
    CRuzaButton m_pushButton;
    TestTabWnd m_tabs4;
    TestTabWnd m_tabs3d;
    // Declared before the groups, as is m_toolBox, so that both panes outlive the groups that
    // refer to them.
    CRuzaTasksPane m_pane;
    CRuzaToolBoxEx m_toolBox;
    CRuzaTasksPaneGroup m_group;
    CRuzaTasksPaneGroup m_toolGroup;
    CRuzaTasksPaneTask m_separatorTask;
    CRuzaGridCtrl m_grid;
    // Used for the grid line entry alone; the other entries that take a grid use m_grid.
    LookModeGrid m_lookGrid;
    PlannerLookView<CRuzaPlannerViewDay> m_view;
    CRuzaRibbonBar m_ribbonBar;
    CRuzaRibbonCategory m_category;
    // A ribbon buttons group, unrelated to the tasks pane group m_group despite the name.
    CRuzaRibbonButtonsGroup m_group2;
    CRuzaRibbonContextCaption m_caption;
    CRuzaRibbonTab m_contextTab;
    CRuzaRibbonProgressBar m_progress;
    // Drawn by the ribbon separator entry. It is a different object from the heap element that
    // SetUp adds to m_group2.
    CZOROZevuziReparator m_separator;
    CRuzaRibbonPanel m_panel;
    CRuzaItemListCtrl m_itemList;
};

}  // namespace

// SetUp has already made the blue look, so nothing needs changing before the table runs.
TEST_F(Look2003DCState, UnderAStandardScheme) {
    ExpectEveryOperationKeepsTheDCState();
}

TEST_F(Look2003DCState, WithoutATheme) {
    // Replaces the look from SetUp but keeps the windows and controls made there. It must come
    // before the table is built, or the entries would still hold the earlier look.
    MakeLook(Scheme::None);
    ExpectEveryOperationKeepsTheDCState();
}

TEST_F(Look2003DCState, OnGlass) {
    // A static switch on the image class, so the look need not be made again for the drawing to
    // see it.
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    ExpectEveryOperationKeepsTheDCState();
}

TEST_F(Look2003DCState, OnEightBitScreens) {
    // At 8 bits some operations take another path; OnFillAuxSolidRect2, for one, fills solid
    // instead of with two gradients. Both paths have to restore the DC.
    SetScreenBits(8);
    ExpectEveryOperationKeepsTheDCState();
}

TEST_F(Look2003DCState, InHighContrast) {
    // Switched on after SetUp, so the controls and their states are the same as in the other tests
    // and only the contrast setting differs.
    SetHighContrast(TRUE, FALSE);
    ExpectEveryOperationKeepsTheDCState();
}
