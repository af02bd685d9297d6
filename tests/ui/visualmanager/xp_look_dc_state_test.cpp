// Every drawing operation of the flat look gives the caller's DC back as it
// found it: objects, colours, modes, alignment, ROP2, origins and the clip
// region, in rich colour, on glass and in the fall-back scheme.
#include "XPLookTest.h"

#include "PlannerLookView.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalendarBar.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "ui/docking/RuzaFrameCaptionButton.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/panes/RuzaTaskPaneMiniFrameWnd.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonColorButton.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "tests/ui/ribbon/RibbonButtonTestPeer.h"

#include <vector>

using namespace xplooktest;

namespace {

// The fixture keeps ready-made bars, buttons, tabs, tasks and ribbon elements as members. SetUp
// puts many of them into a pushed, highlighted or named state, and Operations() wraps the drawing
// calls on them into a list of named callables. The three tests hand that same list to the harness
// and differ only in the global drawing settings they switch beforehand, so an operation added to
// the list is checked in all three settings.
class XPDCState : public XPLookTest {
protected:
    // Runs the base SetUp first, because the look under test (m_xp) comes from there. An ASSERT
    // that fails here ends SetUp and GoogleTest skips the test body, yet TearDown still runs, so
    // TearDown has to cope with a fixture that is only partly built.
    void SetUp() override {
        XPLookTest::SetUp();
        // Windows for the operations that read window rectangles: a bar
        // with a dropped menu button, its popup menu and a docking bar.
        ASSERT_TRUE(m_dropped.Create());
        // The popup menu belongs to m_dropped and is only borrowed here. It has to be fetched
        // after Create() has succeeded, since m_menu is null until this line.
        m_menu = m_dropped.menu;
        // Shows the menu without activating it, so the run does not take the activation from
        // another window.
        m_menu->ShowWindow(SW_SHOWNOACTIVATE);
        // The docking bar is a child of m_dropped.bar, so that bar must already have its window.
        // WS_VISIBLE is left out: the bar gets a real window rectangle of 100 by 20 pixels but is
        // not shown by this call.
        ASSERT_TRUE(m_docking.Create(AfxRegisterWndClass(0), L"Pane", WS_CHILD, CRect(0, 0, 100, 20), &m_dropped.bar,
                                     1));

        // Same type as m_toolbar; the dialog flag is what sets the two apart. Operations() draws a
        // gripper for both, with the same rectangle and orientation.
        m_dialogToolbar.SetDialog(TRUE);
        // 20 by 18 pixels, the same place as the rectangle named small in Operations(). The button
        // carries its own rectangle because OnDrawCaptionButton is given the button and no
        // rectangle.
        m_captionButton.m_rect.SetRect(5, 5, 25, 23);
        // Pushed and highlighted are set together: the panes tests show that this pair gives the
        // pressed fill and a frame, while an idle button gets a glyph alone and would exercise far
        // less drawing.
        m_captionButton.m_bPushed = TRUE;
        m_captionButton.m_bHighlighted = TRUE;
        m_scrollButton.m_rect.SetRect(5, 5, 25, 23);
        m_messageBar.SetMessageBarMode(TRUE);
        // Two tabs are needed because the list draws index 0 as the active tab and index 1 as an
        // inactive one. Which of them is active comes from the argument of OnDrawTab there, not
        // from a call to SetActiveTab.
        for (const wchar_t* label : {L"one", L"two"}) {
            m_tabs.AddTab(NULL, label);
        }
        // The task below is attached to this group and the group to m_pane, so the task has a
        // complete chain up to a pane. m_toolGroup gets a tool box as its pane instead, which
        // gives the group caption a second kind of owner.
        m_group.SetPane(&m_pane);
        m_group.SetRect(CRect(5, 5, 150, 30));
        m_group.SetName(L"Group");
        m_toolGroup.SetPane(&m_toolBox);
        // Copies the rectangle of m_group, so it must stay below the SetRect call on that group.
        m_toolGroup.SetRect(m_group.GetRect());
        m_toolGroup.SetName(L"Tools");
        m_task.SetGroup(&m_group);
        // A nonzero command makes this a command task. With command 0 the task would be a plain
        // label, which takes its colours differently, as the task colour test of the panes shows.
        m_task.SetCommandID(1);
        m_task.SetRect(CRect(5, 35, 150, 55));
        // The name contains a line break so that drawing has to deal with it. The pane does not
        // have text wrapping switched on here, so this covers the case where the breaks are
        // removed.
        m_task.SetName(L"Task\nwith break");
        m_pushButton.SetHighlighted(TRUE);
        // Without this flag OnDrawBrowseButton keeps the base look for the edit, and the list
        // would check the base drawing instead of the flat one.
        m_edit.m_bVisualManagerStyle = TRUE;
        m_ribbonButton.SetRect(CRect(5, 5, 100, 60));
        // The menu part is the rightmost 20 pixels (80 to 100) of a button that spans 5 to 100, so
        // the two parts can be highlighted separately. The peer sets the rectangle directly
        // because no layout pass runs in this fixture.
        CRuzaRibbonButtonTestPeer::SetMenuRect(m_ribbonButton, CRect(80, 5, 100, 60));
        m_ribbonButton.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        CRuzaRibbonButtonTestPeer::SetMenuHighlighted(m_ribbonButton, TRUE);
        // Pressed comes on top of the two highlights set above, so both the fill and the border
        // operations meet a button that has several states at once.
        m_ribbonButton.SetState(CRuzaBaseRibbonElement::StatePressed, TRUE);
        m_ribbonEdit.SetRect(CRect(5, 5, 100, 30));
        // The command rectangle lies inside the element: 40 to 98 of 5 to 100 across, 7 to 28 of 5
        // to 30 down. This leaves the first 35 pixels outside the edit part.
        CRuzaRibbonButtonTestPeer::SetCommandRect(m_ribbonEdit, CRect(40, 7, 98, 28));
        m_scroll.SetRect(CRect(5, 5, 25, 40));
        m_scroll.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        m_tab.SetRect(CRect(5, 5, 80, 25));
        m_tab.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        // OnDrawRibbonPanel gets the panel alone, so the state of its default button has to be
        // prepared through the panel before the list runs.
        m_panel.GetDefaultButton().SetRect(CRect(5, 5, 60, 90));
        m_panel.GetDefaultButton().SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
    }
    // The docking bar was created as a child of a window in m_dropped, so it is destroyed first,
    // while its parent still exists, and the base fixture is taken down last.
    void TearDown() override {
        m_docking.DestroyWindow();
        XPLookTest::TearDown();
    }

    // Building the list draws nothing; each entry is a lambda that the harness calls later with a
    // DC. The rectangles and xp are captured by value, so they outlive this function, but entries
    // that use members hold the fixture pointer and must not be kept longer than the fixture.
    // Member state is read when the entry runs, not when the list is built.
    std::vector<vmtest::NamedOperation> Operations() {
        // A local copy of the pointer lets entries that need no other member capture it by value
        // with [=] and do without the fixture pointer.
        CRuzaVisualManagerXP* xp = m_xp;
        // Starts at 5, 5 rather than at the origin, so a drawing operation that confuses a
        // position with a size does not work by coincidence.
        const CRect r(5, 5, 100, 60);
        const CRect small(5, 5, 25, 23);
        return {
            // bars, menus and toolbar buttons
            {"OnFillBarBackground toolbar", [=, this](CDC* dc) { xp->OnFillBarBackground(dc, &m_toolbar, r, CRect()); }},
            {"OnFillBarBackground popup menu bar", [=, this](CDC* dc) { xp->OnFillBarBackground(dc, &m_popupBar, r, CRect()); }},
            {"OnFillBarBackground calendar", [=, this](CDC* dc) { xp->OnFillBarBackground(dc, &m_calendar, r, CRect()); }},
            {"OnFillBarBackground colour bar", [=, this](CDC* dc) { xp->OnFillBarBackground(dc, &m_colorBar, r, CRect()); }},
            {"OnFillBarBackground auto-hide", [=, this](CDC* dc) { xp->OnFillBarBackground(dc, &m_autoHide, r, CRect()); }},
            {"OnFillBarBackground menu bar", [=, this](CDC* dc) { xp->OnFillBarBackground(dc, &m_menuBar, r, CRect()); }},
            {"OnDrawBarBorder",
             [=, this](CDC* dc) {
                 // The border style is set when the entry runs and stays on m_toolbar, so later
                 // entries that use the same toolbar see it too. Setting it again is harmless if
                 // the entry runs more than once.
                 m_toolbar.SetBarStyle(CBRS_BORDER_ANY);
                 // The captured r is const inside the lambda, so the call gets a copy of its own
                 // that it may change.
                 CRect rect = r;
                 xp->OnDrawBarBorder(dc, &m_toolbar, rect);
             }},
            {"OnDrawMenuBorder", [=, this](CDC* dc) { xp->OnDrawMenuBorder(dc, m_menu, CRect(0, 0, 150, 100)); }},
            {"OnDrawMenuShadow",
             [=](CDC* dc) { xp->OnDrawMenuShadow(dc, r, CRect(100, 10, 104, 20), 4, 100, 50, NULL, NULL, FALSE); }},
            {"OnDrawBarGripper toolbar", [=, this](CDC* dc) { xp->OnDrawBarGripper(dc, CRect(5, 5, 15, 40), TRUE, &m_toolbar); }},
            {"OnDrawBarGripper docking bar",
             [=, this](CDC* dc) { xp->OnDrawBarGripper(dc, CRect(5, 5, 150, 25), TRUE, &m_docking); }},
            {"OnDrawBarGripper docking bar, vertical",
             [=, this](CDC* dc) { xp->OnDrawBarGripper(dc, CRect(5, 5, 25, 100), FALSE, &m_docking); }},
            {"OnDrawBarGripper dialog toolbar",
             [=, this](CDC* dc) { xp->OnDrawBarGripper(dc, CRect(5, 5, 15, 40), TRUE, &m_dialogToolbar); }},
            {"OnDrawSeparator", [=, this](CDC* dc) { xp->OnDrawSeparator(dc, &m_toolbar, CRect(10, 5, 16, 40), TRUE); }},
            {"OnDrawSeparator menu", [=, this](CDC* dc) { xp->OnDrawSeparator(dc, &m_popupBar, CRect(5, 20, 100, 26), FALSE); }},
            {"OnDrawMenuLabel", [=](CDC* dc) { xp->OnDrawMenuLabel(dc, r); }},
            {"OnDrawMenuSystemButton", [=](CDC* dc) { xp->OnDrawMenuSystemButton(dc, small, SC_CLOSE, 0, TRUE); }},
            {"OnDrawComboDropButton", [=](CDC* dc) { xp->OnDrawComboDropButton(dc, small, FALSE, TRUE, TRUE, NULL); }},
            {"OnDrawComboDropButton idle", [=](CDC* dc) { xp->OnDrawComboDropButton(dc, small, FALSE, FALSE, FALSE, NULL); }},
            {"OnDrawComboBorder", [=](CDC* dc) { xp->OnDrawComboBorder(dc, r, FALSE, TRUE, FALSE, NULL); }},
            {"OnDrawEditBorder", [=](CDC* dc) { xp->OnDrawEditBorder(dc, r, NULL, TRUE, FALSE); }},
            {"OnDrawTearOffCaption", [=](CDC* dc) { xp->OnDrawTearOffCaption(dc, CRect(5, 5, 150, 15), TRUE); }},
            {"OnDrawMenuResizeBar", [=](CDC* dc) { xp->OnDrawMenuResizeBar(dc, CRect(5, 5, 150, 15), 1); }},
            {"OnDrawMenuScrollButton", [=](CDC* dc) { xp->OnDrawMenuScrollButton(dc, small, TRUE, TRUE, FALSE, FALSE); }},
            {"OnFillButtonInterior", [=, this](CDC* dc) { xp->OnFillButtonInterior(dc, &m_button, small, 2); }},
            {"OnFillButtonInterior dropped menu button",
             [=, this](CDC* dc) { xp->OnFillButtonInterior(dc, &m_menuButton, m_menuButton.m_rect, 2); }},
            {"OnDrawButtonBorder", [=, this](CDC* dc) { xp->OnDrawButtonBorder(dc, &m_button, small, 1); }},
            {"OnDrawButtonBorder dropped menu button",
             [=, this](CDC* dc) { xp->OnDrawButtonBorder(dc, &m_menuButton, m_menuButton.m_rect, 2); }},
            {"OnDrawMenuButtonBorder", [=, this](CDC* dc) { xp->OnDrawMenuButtonBorder(dc, &m_button, small, 2, TRUE); }},
            {"OnFillHighlightedMenuItem",
             [=, this](CDC* dc) {
                 // The brush is handed over as a variable for the call to fill in if it wants to.
                 // Nothing here uses or deletes it afterwards, because only the state of the DC
                 // matters to this list.
                 CBrush* brush = NULL;
                 xp->OnFillHighlightedMenuItem(dc, &m_button, r, brush);
             }},
            {"OnHighlightRarelyUsedMenuItems", [=](CDC* dc) { xp->OnHighlightRarelyUsedMenuItems(dc, r); }},
            {"OnFillCommandsListItem", [=](CDC* dc) { xp->OnFillCommandsListItem(dc, r, TRUE); }},
            {"OnFillCommandsListItem idle", [=](CDC* dc) { xp->OnFillCommandsListItem(dc, r, FALSE); }},
            {"OnDrawMenuArrowOnCustomizeList", [=](CDC* dc) { xp->OnDrawMenuArrowOnCustomizeList(dc, r, TRUE); }},
            {"OnFillMiniFrameCaption", [=, this](CDC* dc) { xp->OnFillMiniFrameCaption(dc, r, &m_taskFrame, TRUE); }},
            {"OnDrawMiniFrameBorder", [=, this](CDC* dc) { xp->OnDrawMiniFrameBorder(dc, &m_taskFrame, r, CRect(3, 3, 3, 3)); }},
            {"OnDrawFloatingToolbarBorder",
             [=](CDC* dc) { xp->OnDrawFloatingToolbarBorder(dc, NULL, r, CRect(3, 3, 3, 3)); }},
            {"OnDrawAppBarBorder", [=](CDC* dc) { xp->OnDrawAppBarBorder(dc, NULL, r, CRect(3, 3, 3, 3)); }},
            // captions, status bar and caption bar
            {"OnFillDockingBarCaption", [=](CDC* dc) { xp->OnFillDockingBarCaption(dc, NULL, TRUE, r, CRect()); }},
            {"OnDrawCaptionButton", [=, this](CDC* dc) { xp->OnDrawCaptionButton(dc, &m_captionButton, TRUE, TRUE, FALSE, FALSE); }},
            {"OnDrawDockingBarScrollButton", [=, this](CDC* dc) { xp->OnDrawDockingBarScrollButton(dc, &m_scrollButton); }},
            {"OnDrawStatusBarPaneBorder", [=](CDC* dc) { xp->OnDrawStatusBarPaneBorder(dc, NULL, r, 1, 0x200); }},
            {"OnDrawCaptionBarInfoArea", [=, this](CDC* dc) { xp->OnDrawCaptionBarInfoArea(dc, &m_messageBar, r); }},
            {"OnFillCaptionBarButton",
             [=, this](CDC* dc) { xp->OnFillCaptionBarButton(dc, &m_messageBar, r, FALSE, TRUE, FALSE, FALSE, FALSE); }},
            {"OnDrawCaptionBarButtonBorder",
             [=, this](CDC* dc) { xp->OnDrawCaptionBarButtonBorder(dc, &m_messageBar, r, FALSE, TRUE, FALSE, FALSE, FALSE); }},
            // tabs
            {"OnEraseTabsArea", [=, this](CDC* dc) { xp->OnEraseTabsArea(dc, r, &m_tabs); }},
            {"OnDrawTab", [=, this](CDC* dc) { xp->OnDrawTab(dc, CRect(5, 5, 60, 25), 0, TRUE, &m_tabs); }},
            {"OnDrawTab inactive", [=, this](CDC* dc) { xp->OnDrawTab(dc, CRect(60, 5, 120, 25), 1, FALSE, &m_tabs); }},
            {"OnFillTab", [=, this](CDC* dc) { xp->OnFillTab(dc, r, &GetGlobalData().brushBarFace, 0, TRUE, &m_tabs); }},
            {"OnDrawTabButton", [=, this](CDC* dc) { xp->OnDrawTabButton(dc, small, &m_tabs, 5, TRUE, TRUE, FALSE); }},
            {"OnFillTabButton", [=, this](CDC* dc) { xp->OnFillTabButton(dc, small, &m_pushButton); }},
            {"OnDrawTabButtonBorder",
             [=, this](CDC* dc) {
                 CRect rect = small;
                 xp->OnDrawTabButtonBorder(dc, rect, &m_pushButton, 0, &m_tabs);
             }},
            // tasks pane, lists and small controls
            {"OnDrawTasksPaneGroupCaption",
             [=, this](CDC* dc) { xp->OnDrawTasksPaneGroupCaption(dc, &m_group, TRUE, FALSE, TRUE); }},
            {"OnDrawTasksPaneGroupCaption tool box",
             [=, this](CDC* dc) { xp->OnDrawTasksPaneGroupCaption(dc, &m_toolGroup, TRUE, FALSE, TRUE); }},
            {"OnDrawTasksPaneSeparator", [=](CDC* dc) { xp->OnDrawTasksPaneSeparator(dc, NULL, r); }},
            {"OnDrawTasksPaneTask", [=, this](CDC* dc) { xp->OnDrawTasksPaneTask(dc, &m_task, NULL, TRUE, FALSE); }},
            {"OnDrawTasksPaneScrollButton", [=](CDC* dc) { xp->OnDrawTasksPaneScrollButton(dc, small, 2, 0, TRUE); }},
            {"OnDrawTasksPaneGroupFrame", [=](CDC* dc) { xp->OnDrawTasksPaneGroupFrame(dc, r, FALSE, FALSE); }},
            {"OnFillListBoxItem", [=](CDC* dc) { xp->OnFillListBoxItem(dc, NULL, 0, r, TRUE, TRUE); }},
            {"OnFillComboBoxItem", [=](CDC* dc) { xp->OnFillComboBoxItem(dc, NULL, 0, r, FALSE, FALSE); }},
            {"OnDrawSpinButtons", [=](CDC* dc) { xp->OnDrawSpinButtons(dc, CRect(5, 5, 25, 45), 0x05, FALSE, NULL); }},
            {"OnDrawDateTimeDropButton",
             [=](CDC* dc) { xp->OnDrawDateTimeDropButton(dc, small, FALSE, FALSE, TRUE, NULL); }},
            {"OnFillCalculatorButton", [=](CDC* dc) { xp->OnFillCalculatorButton(dc, small, NULL, 2, 0, NULL); }},
            {"OnDrawCalculatorDisplay", [=](CDC* dc) { xp->OnDrawCalculatorDisplay(dc, r, L"12", FALSE, NULL); }},
            {"OnDrawBrowseButton", [=, this](CDC* dc) { COLORREF text = RGB(0, 0, 0); xp->OnDrawBrowseButton(dc, small, &m_edit, 1, text); }},
            {"OnDrawClearButton", [=, this](CDC* dc) { xp->OnDrawClearButton(dc, &m_pushButton, small); }},
            {"OnDrawPushButton",
             [=, this](CDC* dc) {
                 // The text colour is returned through this variable, not through the DC. Its
                 // value is ignored here; the panes tests check it.
                 COLORREF text = 0;
                 xp->OnDrawPushButton(dc, r, &m_pushButton, text);
             }},
            {"OnFillSpinButton", [=](CDC* dc) { xp->OnFillSpinButton(dc, NULL, small, FALSE); }},
            // auxiliary frames and fills
            {"OnDrawAuxSunkenFrame", [=](CDC* dc) { xp->OnDrawAuxSunkenFrame(dc, NULL, r); }},
            {"OnDrawAuxRaisedFrame", [=](CDC* dc) { xp->OnDrawAuxRaisedFrame(dc, NULL, r); }},
            {"OnFillAuxButton", [=](CDC* dc) { xp->OnFillAuxButton(dc, r); }},
            {"OnDrawAuxDoubleFrame", [=](CDC* dc) { xp->OnDrawAuxDoubleFrame(dc, r); }},
            {"OnDrawAuxRoundFrame", [=](CDC* dc) { xp->OnDrawAuxRoundFrame(dc, r, 4); }},
            {"OnFillAuxCheckedButton", [=, this](CDC* dc) { xp->OnFillAuxCheckedButton(dc, r, &m_pushButton); }},
            {"OnDrawAuxParentBackground", [=, this](CDC* dc) { xp->OnDrawAuxParentBackground(dc, r, &m_pushButton); }},
            {"OnDrawAuxPressedFrame", [=, this](CDC* dc) { xp->OnDrawAuxPressedFrame(dc, r, &m_pushButton); }},
            {"OnFillAuxBar", [=](CDC* dc) { xp->OnFillAuxBar(dc, NULL, NULL, r, 1, RGB(0, 0, 0)); }},
            {"OnDrawAuxBarText", [=](CDC* dc) { xp->OnDrawAuxBarText(dc, NULL, NULL, r, 64, RGB(0, 0, 0)); }},
            {"OnFillAuxBarEdge", [=](CDC* dc) { xp->OnFillAuxBarEdge(dc, NULL, NULL, r, 2048, RGB(0, 0, 0)); }},
            {"OnDrawAuxArrowHead", [=](CDC* dc) { xp->OnDrawAuxArrowHead(dc, NULL, NULL, r, 64, RGB(0, 0, 0)); }},
            {"OnFillAuxBarSpecial", [=](CDC* dc) { xp->OnFillAuxBarSpecial(dc, NULL, r, 64, RGB(0, 0, 0)); }},
            {"OnDrawAuxArrowDots", [=](CDC* dc) { xp->OnDrawAuxArrowDots(dc, NULL, r, 1, RGB(0, 0, 0)); }},
            {"DrawAuxBarFace", [=](CDC* dc) { xp->DrawAuxBarFace(dc, r, 2048); }},
            {"OnFillFramedBarArea", [=](CDC* dc) { xp->OnFillFramedBarArea(dc, r); }},
            {"OnDrawCaptionButtonIcon",
             [=, this](CDC* dc) { xp->OnDrawCaptionButtonIcon(dc, &m_captionButton, 5, TRUE, FALSE, CPoint(10, 10)); }},
            {"OnFillHighlightedArea", [=](CDC* dc) { xp->OnFillHighlightedArea(dc, r, &xp->m_brHighlight, NULL); }},
            // ribbon
            {"OnFillRibbonButton", [=, this](CDC* dc) { xp->OnFillRibbonButton(dc, &m_ribbonButton); }},
            {"OnFillRibbonButton edit", [=, this](CDC* dc) { xp->OnFillRibbonButton(dc, &m_ribbonEdit); }},
            {"OnDrawRibbonButtonBorder", [=, this](CDC* dc) { xp->OnDrawRibbonButtonBorder(dc, &m_ribbonButton); }},
            {"OnFillRibbonRecentFileButton",
             [=, this](CDC* dc) {
                 // Receives an answer of the call and is ignored, since only the DC is compared.
                 BOOL dark = FALSE;
                 xp->OnFillRibbonRecentFileButton(dc, &m_ribbonButton, &dark);
             }},
            {"OnDrawRibbonRecentFileButtonBorder",
             [=, this](CDC* dc) { xp->OnDrawRibbonRecentFileButtonBorder(dc, &m_ribbonButton); }},
            {"OnDrawRibbonCategoryScroll", [=, this](CDC* dc) { xp->OnDrawRibbonCategoryScroll(dc, &m_scroll); }},
            {"OnDrawRibbonMenuCheckFrame", [=, this](CDC* dc) { xp->OnDrawRibbonMenuCheckFrame(dc, &m_ribbonButton, small); }},
            {"OnFillRibbonMainPanelMenu", [=](CDC* dc) { xp->OnFillRibbonMainPanelMenu(dc, NULL, r); }},
            {"OnFillRibbonMainPanelButtonsArea",
             [=, this](CDC* dc) { xp->OnFillRibbonMainPanelButtonsArea(dc, &m_mainPanel, r); }},
            {"OnDrawRibbonContextCategoryTab", [=, this](CDC* dc) { xp->OnDrawRibbonContextCategoryTab(dc, 2, &m_tab); }},
            {"OnDrawRibbonSeparator", [=, this](CDC* dc) { xp->OnDrawRibbonSeparator(dc, &m_separator, r); }},
            {"OnDrawRibbonColorPaletteBox",
             [=, this](CDC* dc) {
                 xp->OnDrawRibbonColorPaletteBox(dc, &m_colors, NULL, RGB(1, 2, 3), small, FALSE, TRUE, TRUE, TRUE, FALSE);
             }},
            {"OnDrawRibbonPanel", [=, this](CDC* dc) { xp->OnDrawRibbonPanel(dc, &m_panel, r, CRect()); }},
            // grid and planner
            {"OnDrawGridHeaderMenuButton",
             [=, this](CDC* dc) { xp->OnDrawGridHeaderMenuButton(&m_grid, dc, small, TRUE, FALSE, FALSE); }},
            {"OnDrawGridColumnChooserItem", [=, this](CDC* dc) { xp->OnDrawGridColumnChooserItem(&m_grid, dc, r, TRUE); }},
            {"OnDrawGridSelectAllAreaMarker",
             [=, this](CDC* dc) { xp->OnDrawGridSelectAllAreaMarker(&m_grid, dc, r, FALSE, TRUE); }},
            {"OnFillPlannerCaption", [=, this](CDC* dc) { xp->OnFillPlannerCaption(dc, &m_view, r, TRUE, FALSE); }},
            {"OnFillPlannerCaption other day", [=, this](CDC* dc) { xp->OnFillPlannerCaption(dc, &m_view, r, FALSE, TRUE); }},
            {"OnFillPlannerHeader", [=, this](CDC* dc) { xp->OnFillPlannerHeader(dc, &m_view, r); }},
        };
    }

    // Must stay above m_menuButton, which is bound to a part of it: members are initialised in the
    // order of their declaration. Being first among the members here, it is also destroyed after
    // the others.
    DroppedMenu m_dropped;
    CRuzaPopupMenu* m_menu = nullptr;
    // An alias of the button inside m_dropped, not a second button, so its m_rect is the one that
    // belongs to the dropped menu.
    CRuzaToolbarMenuButton& m_menuButton = m_dropped.button;
    CRuzaToolbarButton m_button;
    // Of the TestBar members only this one gets a window in SetUp. The others are drawn as plain
    // objects, so an entry that needs a window rectangle has to use this bar or m_dropped.
    TestBar<CRuzaDockingControlBar> m_docking;
    TestBar<CRuzaToolBar> m_toolbar;
    TestBar<CRuzaToolBar> m_dialogToolbar;
    TestBar<CRuzaPopupMenuBar> m_popupBar;
    TestBar<CRuzaCalendarBar> m_calendar;
    TestBar<CRuzaColorBar> m_colorBar;
    TestBar<CRuzaAutoHideDockBar> m_autoHide;
    TestBar<CRuzaMenuBar> m_menuBar;
    CRuzaTaskPaneMiniFrameWnd m_taskFrame;
    // The argument is a hit code. The panes tests use the same value, 20, for the button whose
    // glyph is the close glyph.
    CRuzaFrameCaptionButton m_captionButton{20};
    CRuzaDockingBarScrollButton m_scrollButton{CRuzaDockingBarScrollButton::kHitUp};
    CRuzaCaptionBar m_messageBar;
    CRuzaTabWnd m_tabs;
    // The panes are declared before the groups, and the groups before the task. Destruction runs
    // the other way round, so an object whose address was handed to another in SetUp is still
    // alive when that other one goes.
    CRuzaTasksPane m_pane;
    CRuzaToolBoxEx m_toolBox;
    CRuzaTasksPaneGroup m_group;
    CRuzaTasksPaneGroup m_toolGroup;
    CRuzaTasksPaneTask m_task;
    CRuzaButton m_pushButton;
    CRuzaEdit m_edit;
    CRuzaRibbonButton m_ribbonButton;
    CRuzaRibbonEdit m_ribbonEdit;
    CRuzaRibbonCategoryScroll m_scroll;
    CRuzaRibbonTab m_tab;
    CZOROZevuziReparator m_separator;
    CRuzaRibbonColorButton m_colors;
    CRuzaRibbonPanel m_panel;
    CRuzaRibbonMainPanel m_mainPanel;
    CRuzaGridCtrl m_grid;
    PlannerLookView<CRuzaPlannerViewDay> m_view;
};

}  // namespace

// The plain run: nothing is switched here, so the operations draw with the settings that the base
// fixture leaves.
TEST_F(XPDCState, EveryOperationKeepsTheCallersDCState) {
    const std::vector<vmtest::NamedOperation> operations = Operations();
    vmtest::ExpectEveryOperationKeepsDCState(operations);
}

TEST_F(XPDCState, EveryOperationKeepsTheCallersDCStateOnGlass) {
    // The glass flag is static, shared by all toolbar image drawing rather than held by the look.
    // It has to be set before the harness runs the entries, because they read it while they draw.
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    const std::vector<vmtest::NamedOperation> operations = Operations();
    vmtest::ExpectEveryOperationKeepsDCState(operations);
}

TEST_F(XPDCState, EveryOperationKeepsTheCallersDCStateInTheFallbackScheme) {
    // In the panes tests either low colour depth or high contrast alone is enough to make a
    // caption button draw like the base class. Here both are set, and before the harness runs, so
    // the list goes through the fall-back branches.
    SetScreenBits(8);
    SetHighContrast(TRUE, FALSE);
    const std::vector<vmtest::NamedOperation> operations = Operations();
    vmtest::ExpectEveryOperationKeepsDCState(operations);
}
