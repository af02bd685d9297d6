// Every drawing operation of the base look's bars, captions, small
// controls, tabs, grid, planner, lists and auxiliary drawing gives the DC
// back as it found it, in each condition the bodies branch on: 32 and 8
// bits per pixel, high contrast, drawing on glass, the flat looks and the
// themed branches of the fake theme module.
#include "BaseLookTest.h"

#include "PlannerLookView.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaGroup.h"
#include "ui/controls/RuzaHeaderCtrl.h"
#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/panes/RuzaTabInfo.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/planner/RuzaPlannerColors.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <functional>
#include <memory>
#include <vector>

using namespace baselooktest;
using vmtest::NamedOperation;

namespace {

// A tab control set up through its members, with no window created for it. Its two tabs take
// different routes: the second has a background colour of its own, while the first has a close
// button rectangle.
class StateTabs : public CRuzaTabWnd {
public:
    StateTabs(Style style, Location location) {
        ModifyTabStyle(style);
        SetLocation(location);
        // The area ends at y = 40 and x = 160. The drawing operations rely on this: they place
        // bottom tabs at y = 40 to 60, right below it, and one tab at x = 150 to 230, across its
        // right edge.
        m_rectWndArea.SetRect(0, 0, 160, 40);
        m_nTabsHeight = 20;
        AddTab(NULL, L"First");
        AddTab(NULL, L"Second");
        SetTabBkColor(1, RGB(120, 160, 200));
        EnableActiveTabCloseButton(TRUE);
        // The rectangle is placed by hand inside (20, 40, 100, 60), the tab rectangle that the
        // content operation passes. Move one and the other has to follow.
        static_cast<CRuzaTabInfo*>(m_arTabs[0])->m_rectClose.SetRect(60, 44, 72, 56);
    }
};

template <typename View>
class StateView : public PlannerLookView<View> {
public:
    explicit StateView(CRuzaPlannerManagerCtrl* planner) : PlannerLookView<View>(planner) {}
};

// Focus is passed in as a flag, so a focused and an unfocused grid can exist side by side without
// either being the real focus window. The alternate row colour and control bar colours are set for
// both.
class StateGrid : public CRuzaGridCtrl {
public:
    explicit StateGrid(BOOL focused) {
        SetFocused(focused);
        SetControlBarColors(TRUE);
        SetAlternateRowColor(RGB(240, 240, 240));
    }
};

// The objects the operations draw with.
struct Elements {
    // The constructor puts the objects into states that lead the drawing code into its branches:
    // pushed, highlighted, checked, coloured or titled. The operations then borrow them by
    // reference, so this object has to outlive the list that Operations returns.
    Elements()
        : gridFocused(TRUE), gridUnfocused(FALSE), dayView(&planner), monthView(&planner) {
        bar.SetBarStyle(CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM);
        checked.m_nStyle = CRuzaToolbarButton::kStyleChecked;
        menuItem.m_pWndParent = &menuBar;
        captionButton.m_ptOrigin = CPoint(10, 10);
        captionButton.m_bPushed = TRUE;
        captionButton.m_bHighlighted = TRUE;
        scrollButton.m_rect.SetRect(30, 10, 45, 27);
        captionBar.SetBackgroundColor(RGB(200, 100, 50));
        // Two groups with the same rectangle but different owners, a tasks pane and a toolbox, let
        // the caption operation draw a group of each kind.
        group.SetPane(&pane);
        group.SetName(L"Group");
        group.SetRect(CRect(5, 5, 150, 30));
        toolGroup.SetPane(&toolbox);
        toolGroup.SetName(L"Tools");
        toolGroup.SetRect(CRect(5, 5, 150, 30));
        task.SetGroup(&group);
        // The line break gives the task a name of two lines.
        task.SetName(L"Open\nfile");
        task.SetCommandID(3);
        task.SetRect(CRect(5, 40, 150, 60));
        item.m_strText = L"Item";
        item.m_rect.SetRect(5, 5, 80, 30);
        pushed.SetPushed(TRUE);
        pushed.SetHighlighted(TRUE);
        pushed.SetChecked(TRUE);
        planner.m_Type = CRuzaPlannerManagerCtrl::TypeDay;
        RUZA_GRID_COLOR_DATA colors;
        colors.m_clrHLine = RGB(1, 2, 3);
        // Only the focused grid gets a colour theme; the other keeps its default colours, so the
        // grid operations run both with and without one.
        GridPeer::SetColorTheme(gridFocused, colors);
        // Six styles in two locations give twelve tab controls. The bottom location comes first
        // within each style, so tabs[0] is the 3D style at the bottom and tabs[1] the same style
        // at the top. Operations picks them by these indexes, so a change of order here changes
        // what it draws.
        for (auto style : {CRuzaTabWnd::STYLE_3D, CRuzaTabWnd::STYLE_FLAT, CRuzaTabWnd::STYLE_3D_NOTEBOOK,
                           CRuzaTabWnd::STYLE_3D_SLANTED, CRuzaTabWnd::STYLE_3D_TRAPEZOID_SCROLLED,
                           CRuzaTabWnd::STYLE_POINTER}) {
            for (auto location : {CRuzaBaseTabWnd::LOCATION_BOTTOM, CRuzaBaseTabWnd::LOCATION_TOP}) {
                tabs.push_back(std::make_unique<StateTabs>(style, location));
            }
        }
    }

    CRuzaBaseControlBar bar;
    CRuzaCaptionBar captionBar;
    CRuzaOutlookBarPane outlookPane;
    CRuzaPopupMenuBar menuBar;
    CRuzaToolbarButton button;
    CRuzaToolbarButton checked;
    CRuzaToolbarMenuButton menuItem;
    CRuzaShowAllButton showAll;
    CRuzaCaptionButton captionButton{20};
    CRuzaDockingBarScrollButton scrollButton{30};
    CRuzaMiniFrameWnd miniFrame;
    CRuzaSlider slider;
    CRuzaTasksPane pane;
    CRuzaToolBoxEx toolbox;
    CRuzaTasksPaneGroup group;
    CRuzaTasksPaneGroup toolGroup;
    CRuzaTasksPaneTask task;
    CRuzaHeaderCtrl header;
    CRuzaEdit edit;
    CRuzaButton pushed;
    CRuzaGroup groupBox;
    CRuzaItemListCtrl itemList;
    CRuzaToolbarButton item;
    StateGrid gridFocused;
    StateGrid gridUnfocused;
    // Members are built in the order of declaration, so the planner has to stay above the two
    // views, whose constructors take its address. On destruction the views go first for the same
    // reason.
    CRuzaPlannerManagerCtrl planner;
    StateView<CRuzaPlannerViewDay> dayView;
    StateView<CRuzaPlannerViewMonth> monthView;
    // Held by pointer, so the vector can grow without moving a tab control, and the raw pointers
    // taken from it stay good.
    std::vector<std::unique_ptr<StateTabs>> tabs;
};

// Every drawing operation of these looks, with arguments that reach their
// branches.
std::vector<NamedOperation> Operations(CRuzaVisualManager& vm, Elements& e) {
    // The list is only built here; the drawing happens later, when the caller runs the entries.
    // Each entry refers to the manager and the elements by reference, and both belong to the
    // caller.
    std::vector<NamedOperation> ops;
    // A new entry may use vm, e and the static rectangle, but not another local variable of this
    // function by reference: the variable would be gone by the time the entry runs.
    auto add = [&ops](const char* name, std::function<void(CDC*)> run) { ops.push_back({name, std::move(run)}); };
    // Being static, the rectangle isn't captured at all; the lambdas name it directly. It is 60 by
    // 30, and operations that need other proportions pass their own.
    static const CRect r(10, 10, 70, 40);  // the lambdas outlive this function

    // Bars, menus, toolbar buttons.
    add("OnFillBarBackground", [&](CDC* dc) {
        // The base look can fill a bar according to its kind, so one entry goes through several
        // kinds. The casts give the braced list a single element type, which the loop needs.
        for (CRuzaBaseControlBar* bar :
             {&e.bar, (CRuzaBaseControlBar*)&e.captionBar, (CRuzaBaseControlBar*)&e.outlookPane,
              (CRuzaBaseControlBar*)&e.menuBar}) {
            vm.OnFillBarBackground(dc, bar, CRect(0, 0, 100, 50), r);
        }
    });
    add("OnDrawBarBorder", [&](CDC* dc) {
        // The call takes a rectangle it may change, while r is constant and shared by the other
        // entries. A copy keeps such changes inside this one, and the same pattern returns in
        // later entries.
        CRect rect = r;
        vm.OnDrawBarBorder(dc, &e.bar, rect);
    });
    add("OnDrawMenuBorder", [&](CDC* dc) { vm.OnDrawMenuBorder(dc, NULL, r); });
    add("OnDrawMenuShadow", [&](CDC* dc) { vm.OnDrawMenuShadow(dc, r, r, 4, 100, 50, NULL, NULL, FALSE); });
    add("OnDrawBarGripper", [&](CDC* dc) {
        // Both orientations run within the entry, as they do for the separator below.
        vm.OnDrawBarGripper(dc, r, TRUE, &e.bar);
        vm.OnDrawBarGripper(dc, r, FALSE, &e.bar);
    });
    add("OnDrawSeparator", [&](CDC* dc) {
        vm.OnDrawSeparator(dc, &e.bar, r, TRUE);
        vm.OnDrawSeparator(dc, &e.bar, r, FALSE);
    });
    add("OnDrawMenuLabel", [&](CDC* dc) { vm.OnDrawMenuLabel(dc, r); });
    add("OnDrawMenuSystemButton", [&](CDC* dc) { vm.OnDrawMenuSystemButton(dc, r, SC_CLOSE, 0, TRUE); });
    add("OnDrawStatusBarPaneBorder", [&](CDC* dc) { vm.OnDrawStatusBarPaneBorder(dc, NULL, r, 0, 0); });
    add("OnDrawStatusBarSizeBox", [&](CDC* dc) { vm.OnDrawStatusBarSizeBox(dc, NULL, r); });
    add("OnDrawTearOffCaption", [&](CDC* dc) { vm.OnDrawTearOffCaption(dc, r, TRUE); });
    add("OnDrawMenuResizeBar", [&](CDC* dc) {
        vm.OnDrawMenuResizeBar(dc, r, 1);
        vm.OnDrawMenuResizeBar(dc, r, 0);
    });
    add("OnDrawMenuScrollButton", [&](CDC* dc) { vm.OnDrawMenuScrollButton(dc, r, TRUE, TRUE, FALSE, FALSE); });
    add("OnFillButtonInterior", [&](CDC* dc) {
        // The checked button and the "show all" button stand for two kinds of interior, each with
        // a different state value.
        vm.OnFillButtonInterior(dc, &e.checked, r, 1);
        vm.OnFillButtonInterior(dc, &e.showAll, r, 2);
    });
    add("OnDrawButtonBorder", [&](CDC* dc) {
        vm.OnDrawButtonBorder(dc, &e.button, r, 1);
        vm.OnDrawButtonBorder(dc, &e.button, r, 2);
    });
    add("OnDrawMenuButtonBorder", [&](CDC* dc) { vm.OnDrawMenuButtonBorder(dc, &e.menuItem, r, 2, TRUE); });
    add("OnFillHighlightedMenuItem", [&](CDC* dc) {
        // The brush is an output of the call. It starts as null so that no stray pointer goes in.
        CBrush* brush = NULL;
        vm.OnFillHighlightedMenuItem(dc, &e.menuItem, r, brush);
    });
    add("OnHighlightRarelyUsedMenuItems", [&](CDC* dc) { vm.OnHighlightRarelyUsedMenuItems(dc, r); });
    add("OnDrawMenuCheck", [&](CDC* dc) {
        vm.OnDrawMenuCheck(dc, &e.menuItem, r, TRUE, FALSE);
        vm.OnDrawMenuCheck(dc, &e.menuItem, r, TRUE, TRUE);
    });
    add("OnDrawMenuItemVertSeparator", [&](CDC* dc) { vm.OnDrawMenuItemVertSeparator(dc, &e.menuItem, r, TRUE, FALSE); });
    add("OnFillCommandsListItem", [&](CDC* dc) {
        vm.OnFillCommandsListItem(dc, r, TRUE);
        vm.OnFillCommandsListItem(dc, r, FALSE);
    });
    add("OnDrawMenuArrowOnCustomizeList", [&](CDC* dc) { vm.OnDrawMenuArrowOnCustomizeList(dc, r, TRUE); });
    add("OnDrawFloatingToolbarBorder", [&](CDC* dc) { vm.OnDrawFloatingToolbarBorder(dc, NULL, r, CRect(3, 3, 3, 3)); });
    add("OnDrawShowAllMenuItems", [&](CDC* dc) { vm.OnDrawShowAllMenuItems(dc, r, 0); });

    // Captions and panes.
    add("OnFillDockingBarCaption", [&](CDC* dc) { vm.OnFillDockingBarCaption(dc, NULL, TRUE, r, CRect()); });
    // Caption text is drawn through a selected font and a text colour, both of which are part of
    // the DC state that has to come back.
    add("OnDrawCaptionText", [&](CDC* dc) {
        CRect rect = r;
        vm.OnDrawCaptionText(dc, NULL, TRUE, L"Caption", rect);
    });
    add("OnDrawCaptionButton", [&](CDC* dc) { vm.OnDrawCaptionButton(dc, &e.captionButton, TRUE, TRUE, FALSE, FALSE); });
    add("OnDrawDockingBarScrollButton", [&](CDC* dc) { vm.OnDrawDockingBarScrollButton(dc, &e.scrollButton); });
    add("OnDrawCaptionBarBorder", [&](CDC* dc) { vm.OnDrawCaptionBarBorder(dc, &e.captionBar, r, RGB(5, 5, 5), FALSE); });
    add("OnDrawCaptionBarInfoArea", [&](CDC* dc) { vm.OnDrawCaptionBarInfoArea(dc, &e.captionBar, r); });
    add("OnFillCaptionBarButton", [&](CDC* dc) {
        vm.OnFillCaptionBarButton(dc, &e.captionBar, r, TRUE, TRUE, FALSE, FALSE, FALSE);
    });
    add("OnDrawCaptionBarButtonBorder", [&](CDC* dc) {
        vm.OnDrawCaptionBarButtonBorder(dc, &e.captionBar, r, TRUE, TRUE, FALSE, FALSE, FALSE);
    });
    add("OnDrawCaptionBarCloseButton", [&](CDC* dc) {
        vm.OnDrawCaptionBarCloseButton(dc, &e.captionBar, r, FALSE, TRUE, RGB(0, 0, 0));
    });
    add("OnFillOutlookScrollButton", [&](CDC* dc) {
        CRect rect = r;
        COLORREF text = 0;
        vm.OnFillOutlookScrollButton(dc, rect, TRUE, TRUE, text);
    });
    add("OnDrawOutlookScrollButtonBorder", [&](CDC* dc) {
        CRect rect = r;
        vm.OnDrawOutlookScrollButtonBorder(dc, rect, TRUE, TRUE);
    });
    add("OnDrawOutlookSplitter", [&](CDC* dc) { vm.OnDrawOutlookSplitter(dc, r); });
    add("OnFillOutlookCaption", [&](CDC* dc) {
        COLORREF text = 0;
        vm.OnFillOutlookCaption(dc, r, text);
    });
    add("OnDrawOutlookBorder", [&](CDC* dc) { vm.OnDrawOutlookBorder(dc, r); });
    add("OnFillMiniFrameCaption", [&](CDC* dc) { vm.OnFillMiniFrameCaption(dc, r, &e.miniFrame, FALSE); });
    add("OnDrawMiniFrameBorder", [&](CDC* dc) { vm.OnDrawMiniFrameBorder(dc, &e.miniFrame, r, CRect(4, 4, 4, 4)); });
    add("OnFillTasksPaneBackground", [&](CDC* dc) { vm.OnFillTasksPaneBackground(dc, r); });
    add("OnDrawTasksPaneGroupCaption", [&](CDC* dc) {
        // The two calls differ only in the group, one owned by the tasks pane and one by the
        // toolbox.
        vm.OnDrawTasksPaneGroupCaption(dc, &e.group, TRUE, FALSE, TRUE);
        vm.OnDrawTasksPaneGroupCaption(dc, &e.toolGroup, TRUE, FALSE, TRUE);
    });
    add("OnDrawTasksPaneGroupIcon", [&](CDC* dc) { vm.OnDrawTasksPaneGroupIcon(dc, &e.group, 5, FALSE, FALSE, FALSE); });
    add("OnDrawTasksPaneGroupFrame", [&](CDC* dc) { vm.OnDrawTasksPaneGroupFrame(dc, r, TRUE, FALSE); });
    add("OnDrawTasksPaneTask", [&](CDC* dc) {
        vm.OnDrawTasksPaneTask(dc, &e.task, NULL, TRUE, FALSE);
        // The task is shared, so the separator flag is turned on for the second drawing and off
        // again afterwards. Without the reset, another run of this entry would draw the separator
        // both times and miss the ordinary task.
        e.task.SetSeparator(TRUE);
        vm.OnDrawTasksPaneTask(dc, &e.task, NULL, TRUE, FALSE);
        e.task.SetSeparator(FALSE);
    });
    add("OnDrawTasksPaneScrollButton", [&](CDC* dc) { vm.OnDrawTasksPaneScrollButton(dc, r, 2, 0, TRUE); });
    add("OnDrawTasksPaneBorder", [&](CDC* dc) { vm.OnDrawTasksPaneBorder(dc, r); });
    add("OnDrawTasksPaneFocusRect", [&](CDC* dc) { vm.OnDrawTasksPaneFocusRect(dc, r); });
    add("OnErasePropertySheetBackground", [&](CDC* dc) { vm.OnErasePropertySheetBackground(dc, NULL, r); });
    add("OnDrawDockingSlider", [&](CDC* dc) { vm.OnDrawDockingSlider(dc, &e.slider, r, TRUE); });
    add("OnFillAutoHideButton", [&](CDC* dc) { vm.OnFillAutoHideButton(dc, r, NULL); });
    add("OnDrawAutoHideButtonBorder", [&](CDC* dc) { vm.OnDrawAutoHideButtonBorder(dc, r, CRect(1, 1, 1, 1), NULL); });
    add("OnDrawAppBarBorder", [&](CDC* dc) { vm.OnDrawAppBarBorder(dc, NULL, r, CRect(4, 4, 4, 4)); });
    add("OnDrawAppBarCaption", [&](CDC* dc) { vm.OnDrawAppBarCaption(dc, NULL, r, L"Desktop"); });

    // Small controls.
    add("OnDrawComboDropButton", [&](CDC* dc) { vm.OnDrawComboDropButton(dc, r, FALSE, TRUE, TRUE, NULL); });
    add("OnDrawComboBorder", [&](CDC* dc) { vm.OnDrawComboBorder(dc, r, FALSE, TRUE, FALSE, NULL); });
    add("OnFillComboInterior", [&](CDC* dc) { vm.OnFillComboInterior(dc, r, TRUE, FALSE, FALSE, NULL); });
    add("OnDrawEditBorder", [&](CDC* dc) { vm.OnDrawEditBorder(dc, r, NULL, TRUE, FALSE); });
    add("OnFillHeaderCtrlBackground", [&](CDC* dc) { vm.OnFillHeaderCtrlBackground(&e.header, dc, r); });
    add("OnDrawHeaderCtrlBorder", [&](CDC* dc) {
        CRect rect = r;
        vm.OnDrawHeaderCtrlBorder(&e.header, dc, rect, TRUE, FALSE);
    });
    add("OnDrawHeaderCtrlSortArrow", [&](CDC* dc) {
        CRect rect = r;
        vm.OnDrawHeaderCtrlSortArrow(&e.header, dc, rect, TRUE);
    });
    add("OnDrawCheckBoxEx", [&](CDC* dc) {
        // The state is a number rather than a flag here, so all of 0, 1 and 2 are drawn. The older
        // two-state call follows in the same entry.
        for (int state : {0, 1, 2}) {
            vm.OnDrawCheckBoxEx(dc, r, state, TRUE, FALSE, TRUE);
        }
        vm.OnDrawCheckBox(dc, r, FALSE, TRUE, FALSE);
    });
    add("OnDrawRadioButton", [&](CDC* dc) { vm.OnDrawRadioButton(dc, r, TRUE, TRUE, FALSE, TRUE); });
    add("OnDrawSpinButtons", [&](CDC* dc) {
        // The second call changes both the state value and the following flag, so the pair covers
        // two different combinations.
        vm.OnDrawSpinButtons(dc, r, 1, FALSE, NULL);
        vm.OnDrawSpinButtons(dc, r, 0x12, TRUE, NULL);
    });
    add("OnDrawDateTimeDropButton", [&](CDC* dc) { vm.OnDrawDateTimeDropButton(dc, r, FALSE, TRUE, FALSE, NULL); });
    add("OnDrawExpandingBox", [&](CDC* dc) { vm.OnDrawExpandingBox(dc, CRect(10, 10, 19, 19), FALSE, RGB(1, 1, 1)); });
    add("OnDrawControlBorder", [&](CDC* dc) {
        vm.OnDrawControlBorder(dc, r, NULL, FALSE);
        vm.OnDrawCalculatorBorder(dc, r, NULL, FALSE);
    });
    add("OnFillCalculatorButton", [&](CDC* dc) { vm.OnFillCalculatorButton(dc, r, NULL, 1, 0, NULL); });
    add("OnDrawCalculatorDisplay", [&](CDC* dc) { vm.OnDrawCalculatorDisplay(dc, r, L"0", FALSE, NULL); });
    add("OnDrawBrowseButton", [&](CDC* dc) { COLORREF text = 0; vm.OnDrawBrowseButton(dc, r, &e.edit, 1, text); });
    add("OnDrawClearButton", [&](CDC* dc) { vm.OnDrawClearButton(dc, &e.pushed, r); });
    add("OnDrawAuxSunkenFrame", [&](CDC* dc) { vm.OnDrawAuxSunkenFrame(dc, NULL, r); });
    add("OnDrawAuxRaisedFrame", [&](CDC* dc) { vm.OnDrawAuxRaisedFrame(dc, NULL, r); });
    add("OnFillAuxBackground", [&](CDC* dc) { vm.OnFillAuxBackground(dc, NULL, r); });
    add("OnFillAuxCaption", [&](CDC* dc) { vm.OnFillAuxCaption(dc, r); });
    add("OnFillAuxLightBackground", [&](CDC* dc) { vm.OnFillAuxLightBackground(dc, NULL, r); });
    add("OnFillItemListBackground", [&](CDC* dc) {
        COLORREF back = 0;
        // The background colour is an output; only the DC matters to this test, so its value isn't
        // looked at.
        vm.OnFillItemListBackground(dc, &e.itemList, r, back);
    });
    add("OnFillItemListGroup", [&](CDC* dc) { vm.OnFillItemListGroup(dc, &e.itemList, r); });
    add("OnFillItemListItemName", [&](CDC* dc) { vm.OnFillItemListItemName(dc, &e.itemList, r, TRUE, TRUE); });
    add("OnFillItemListDescription", [&](CDC* dc) {
        vm.OnFillItemListDescription(dc, &e.itemList, r);
        vm.OnFillItemListCommands(dc, &e.itemList, r);
    });
    add("OnDrawItemListMarker", [&](CDC* dc) { vm.OnDrawItemListMarker(dc, &e.itemList, r, FALSE); });
    add("OnDrawItemListButton", [&](CDC* dc) { vm.OnDrawItemListButton(dc, &e.itemList, r, TRUE, TRUE); });
    add("OnDrawItemListThemedButton", [&](CDC* dc) {
        vm.OnDrawItemListThemedButton(dc, &e.itemList, r, FALSE, TRUE, TRUE);
    });

    // Tabs.
    add("OnEraseTabsArea", [&](CDC* dc) { vm.OnEraseTabsArea(dc, r, NULL); });
    add("OnDrawTab", [&](CDC* dc) {
        // Each of the twelve controls draws three tabs: the first as active, the second as
        // inactive with its own colour, and the second again at the far right.
        for (auto& tabs : e.tabs) {
            // The rectangle has to suit the location. Top tabs lie in the strip from y = 0 to 20,
            // bottom tabs in the one from 40 to 60 below the window area, which ends at 40.
            const BOOL above = tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_TOP;
            const CRect tab = above ? CRect(20, 0, 100, 20) : CRect(20, 40, 100, 60);
            vm.OnDrawTab(dc, tab, 0, TRUE, tabs.get());
            vm.OnDrawTab(dc, tab, 1, FALSE, tabs.get());
            // The window area ends at x = 160, so of this tab's 80 pixels only the first 10 lie
            // within its width.
            vm.OnDrawTab(dc, CRect(150, 40, 230, 60), 1, FALSE, tabs.get());  // cut at the page area
        }
    });
    add("OnFillTab", [&](CDC* dc) {
        // The brush lives only as long as this entry runs. A drawing call that left it selected
        // would leave the DC holding an object that is about to be deleted.
        CBrush brush(RGB(1, 2, 3));
        vm.OnFillTab(dc, r, &brush, 0, TRUE, e.tabs[0].get());
    });
    add("OnDrawTabContent", [&](CDC* dc) {
        for (auto& tabs : e.tabs) {
            // The content always goes at the bottom position, whatever the control's location,
            // because the close button rectangle was placed for it.
            vm.OnDrawTabContent(dc, CRect(20, 40, 100, 60), 0, TRUE, tabs.get(), (COLORREF)-1);
        }
    });
    add("OnDrawTabButton", [&](CDC* dc) {
        vm.OnDrawTabButton(dc, r, NULL, 14, TRUE, TRUE, FALSE);
        vm.OnDrawTabCloseButton(dc, r, NULL, TRUE, FALSE, FALSE);
        vm.OnDrawTabPinButton(dc, r, NULL, TRUE, TRUE, FALSE);
    });
    add("OnFillTabButton", [&](CDC* dc) { vm.OnFillTabButton(dc, r, &e.pushed); });
    add("OnDrawTabButtonBorder", [&](CDC* dc) {
        CRect rect = r;
        vm.OnDrawTabButtonBorder(dc, rect, &e.pushed, 0, NULL);
    });
    add("OnDrawTabsAreaEdge", [&](CDC* dc) {
        // Both objects belong to the entry and are deleted when it returns, so the call has to
        // select the DC's former pen and brush back before then.
        CPen pen(PS_SOLID, 1, RGB(1, 1, 1));
        CBrush brush(RGB(2, 2, 2));
        vm.OnDrawTabsAreaEdge(dc, e.tabs[0].get(), TRUE, r, &brush, &pen);
    });
    add("OnDrawTabsPointer", [&](CDC* dc) {
        CRect area = r;
        CRect active(20, 10, 40, 30);
        // One call points at an active tab from x = 20 to 40 and the other has none, so the
        // pointer is drawn both with and without a gap to mark.
        vm.OnDrawTabsPointer(dc, e.tabs[0].get(), area, 10, &active);
        vm.OnDrawTabsPointer(dc, e.tabs[1].get(), area, 10, NULL);
    });
    add("OnDrawTabWndBorder", [&](CDC* dc) {
        CPen pen(PS_SOLID, 1, RGB(1, 1, 1));
        vm.OnDrawTabWndBorder(dc, e.tabs[1].get(), r, RGB(2, 2, 2), &pen);
    });
    add("OnEraseTabsFrame", [&](CDC* dc) { vm.OnEraseTabsFrame(dc, r, e.tabs[0].get()); });

    // Grid.
    for (StateGrid* grid : {&e.gridFocused, &e.gridUnfocused}) {
        // The grid is captured by value and the manager by reference. The loop variable is gone
        // when the entries run, so capturing it by reference would leave a dangling pointer
        // variable. Each name appears twice in the list, first for the focused grid and then for
        // the unfocused one.
        add("grid fills and frames", [&vm, grid](CDC* dc) {
            vm.OnFillGridHeaderBackground(grid, dc, r);
            vm.OnFillGridRowHeaderBackground(grid, dc, r);
            vm.OnFillGridSelectAllAreaBackground(grid, dc, r, TRUE);
            vm.OnDrawGridHeaderItemBorder(grid, dc, r, TRUE);
            vm.OnDrawGridRowHeaderItemBorder(grid, dc, r, FALSE);
            vm.OnDrawGridSelectAllAreaBorder(grid, dc, r, FALSE);
            vm.OnFillGridHeaderItem(grid, dc, r);
            vm.OnFillGridEmptyArea(grid, dc, r);
            vm.OnFillGridLine(grid, dc, r);
            vm.OnDrawGridHeaderMenuButton(grid, dc, r, TRUE, FALSE, FALSE);
            vm.OnDrawGridSelectionBorder(grid, dc, r);
            vm.OnDrawGridColumnChooserItem(grid, dc, r, TRUE);
        });
        add("OnDrawGridSelectAllAreaMarker", [&vm, grid](CDC* dc) {
            vm.OnDrawGridSelectAllAreaMarker(grid, dc, r, FALSE, FALSE);
        });
        add("OnDrawGridHeaderSortArrow", [&vm, grid](CDC* dc) {
            vm.OnDrawGridHeaderSortArrow(grid, dc, r, TRUE);
            // The second arrow gets a 10 by 10 rectangle instead of the wide one, so the sizing of
            // the arrow meets a small square as well.
            vm.OnDrawGridHeaderSortArrow(grid, dc, CRect(10, 10, 20, 20), FALSE);
        });
        add("grid rows", [&vm, grid](CDC* dc) {
            vm.OnFillGridGroupRow(grid, dc, r, TRUE);
            vm.OnFillAuxGroupRow(grid, dc, r, TRUE, TRUE);
            // The loop draws an ordinary and a selected cell; the call after it keeps the
            // selection but swaps the two remaining flags.
            for (BOOL selected : {FALSE, TRUE}) {
                vm.OnFillGridItemSelection(grid, dc, r, selected, FALSE, TRUE);
            }
            vm.OnFillGridItemSelection(grid, dc, r, TRUE, TRUE, FALSE);
        });
        add("OnFillGridCaptionRow", [&vm, grid](CDC* dc) { vm.OnFillGridCaptionRow(grid, dc, r); });
    }
    add("group-by box", [&](CDC* dc) {
        vm.OnFillGridGroupByBoxBackground(dc, r);
        vm.OnFillGridGroupByBoxTitleBackground(dc, r);
    });
    add("OnDrawGridDataBar", [&](CDC* dc) { vm.OnDrawGridDataBar(NULL, dc, r); });
    add("OnDrawGridExpandingBox", [&](CDC* dc) { vm.OnDrawGridExpandingBox(dc, CRect(10, 10, 19, 19), TRUE, 0); });
    add("OnFillGridBackground", [&](CDC* dc) { vm.OnFillGridBackground(dc, r); });

    // Planner.
    add("OnFillPlannerCaption", [&](CDC* dc) {
        // The day view is drawn as today, which uses the dithered fill. The month view is passed
        // as selected, because a plain month caption paints nothing in the base look and would
        // leave nothing to check.
        vm.OnFillPlannerCaption(dc, &e.dayView, r, TRUE, FALSE);
        vm.OnFillPlannerCaption(dc, &e.monthView, r, FALSE, TRUE);
    });
    add("OnDrawPlannerCaptionText", [&](CDC* dc) {
        // The three alignments place the highlight box at the left, in the centre and at the
        // right, each through its own calculation.
        for (int alignment : {0, 1, 2}) {
            vm.OnDrawPlannerCaptionText(dc, &e.dayView, r, L"Monday", RGB(1, 1, 1), alignment, TRUE);
        }
    });
    add("OnDrawAppointment", [&](CDC* dc) {
        for (auto type : {CRuzaPlannerManagerCtrl::TypeDay, CRuzaPlannerManagerCtrl::TypeMonth}) {
            // The planner's type is changed on the shared object and stays at TypeMonth
            // afterwards. The entry sets the type before each pair of drawings, so it doesn't
            // depend on the value it finds. With TypeDay the slots are a checker built from two
            // colours.
            e.planner.m_Type = type;
            vm.OnDrawAppointment(dc, &e.dayView, r, TRUE);
            vm.OnDrawAppointment(dc, &e.dayView, r, FALSE);
        }
    });
    add("planner bars and headers", [&](CDC* dc) {
        // The time bar hands back a line colour, which is ignored here.
        COLORREF line = 0;
        vm.OnFillPlannerTimeBar(dc, &e.dayView, r, line);
        vm.OnFillPlannerHeader(dc, &e.dayView, r);
        vm.OnFillPlannerWeekBar(dc, &e.dayView, r);
        vm.OnFillPlannerHeaderItem(dc, &e.dayView, r);
        vm.OnDrawPlannerHeaderItemBorder(dc, &e.dayView, r);
        vm.OnFillPlannerShadowArea(dc, &e.dayView, r);
        vm.OnFillPlannerWindowArea(dc, &e.dayView, r, 0, TRUE);
        // No drawing is expected from this call, which resets the manager's planner state; it is
        // included because it is handed the DC.
        vm.OnBeginPlannerDraw(dc, &e.dayView);
    });

    // Lists, dialogs, tooltips, groups, sliders, auxiliary drawing.
    add("list and combo items", [&](CDC* dc) {
        vm.OnFillListBox(dc, NULL, r);
        vm.OnFillListBoxItem(dc, NULL, 0, r, TRUE, TRUE);
        vm.OnFillComboBoxItem(dc, NULL, 0, r, TRUE, FALSE);
    });
    add("OnDrawPinButton", [&](CDC* dc) { vm.OnDrawPinButton(dc, r, TRUE, TRUE, FALSE, FALSE, TRUE); });
    add("dialogs and content", [&](CDC* dc) {
        vm.OnFillDialogBackground(dc, NULL, r);
        vm.OnDrawDialogSizeBox(dc, NULL, r);
        vm.OnFillContentBackground(dc, r);
        vm.OnDrawAuxLinedArea(dc, NULL, r);
    });
    add("OnFillToolTip", [&](CDC* dc) {
        COLORREF text = 0, border = 0;
        vm.OnFillToolTip(dc, NULL, r, text, border);
    });
    add("OnDrawGroup", [&](CDC* dc) {
        // The second call has neither a control nor a caption, so the frame is drawn once with a
        // gap for text and once without any text to place.
        vm.OnDrawGroup(dc, &e.groupBox, r, L"Options");
        vm.OnDrawGroup(dc, NULL, r, CString());
    });
    add("sliders", [&](CDC* dc) {
        vm.OnDrawSliderChannel(dc, NULL, FALSE, CRect(10, 10, 70, 12), FALSE);
        vm.OnDrawSliderThumb(dc, NULL, r, TRUE, FALSE, FALSE, FALSE, TRUE, TRUE, FALSE);
        vm.OnDrawSliderThumb(dc, NULL, r, FALSE, FALSE, TRUE, TRUE, FALSE, FALSE, FALSE);
        vm.OnDrawSliderTic(dc, NULL, CRect(10, 10, 11, 15), FALSE, FALSE, TRUE);
        vm.OnDrawSliderSelectionMarker(dc, NULL, CRect(10, 10, 20, 20), TRUE, FALSE, FALSE, FALSE);
        vm.OnDrawSliderSelectionMarker(dc, NULL, CRect(10, 10, 20, 20), FALSE, FALSE, TRUE, FALSE);
    });
    add("auxiliary frames", [&](CDC* dc) {
        // Some of these calls take a pointer to a rectangle, which can't point at the constant r.
        // They share this one copy.
        CRect rect = r;
        vm.OnDrawAuxCheckedFrame(dc, r, &e.pushed);
        vm.OnDrawAuxButtonBorder(dc, &rect, &e.pushed);
        vm.OnFillAuxButton(dc, r);
        vm.OnDrawAuxDoubleFrame(dc, r);
        vm.OnDrawAuxRoundFrame(dc, r, 4);
        vm.OnFillAuxCheckedButton(dc, r, &e.pushed);
        vm.OnDrawAuxPressedFrame(dc, r, &e.pushed);
        vm.OnFillAuxSolidRect(NULL, dc, r, RGB(1, 1, 1));
        vm.OnFillAuxSolidRect2(NULL, dc, r, RGB(1, 1, 1));
        vm.OnFillAuxSolidRectByFlag(NULL, dc, r, RGB(1, 1, 1), RGB(2, 2, 2), TRUE);
        vm.OnDrawAuxRaisedBox(NULL, dc, &rect);
        vm.OnFillAuxWindowArea(dc, NULL, r);
    });
    add("OnDrawAuxItemText", [&](CDC* dc) {
        // The text is passed by pointer, so it needs a variable that lives through the call.
        CString text = L"Item";
        vm.OnDrawAuxItemText(NULL, dc, &e.item, &text, TRUE);
    });
    add("auxiliary bars", [&](CDC* dc) {
        // Each kind has a different single bit set, and the three fill functions run for each of
        // them, giving nine fills in the entry.
        for (int kind : {1, 64, 2048}) {
            vm.OnFillAuxBar(dc, NULL, &e.item, r, kind, RGB(1, 2, 3));
            vm.OnFillAuxBarEdge(dc, NULL, &e.item, r, kind, RGB(1, 2, 3));
            vm.OnFillAuxBarSpecial(dc, NULL, r, kind, RGB(1, 2, 3));
        }
        vm.OnDrawAuxArrowHead(dc, NULL, &e.item, r, 1, RGB(1, 2, 3));
        vm.OnDrawAuxArrowHead(dc, NULL, &e.item, r, 0, RGB(1, 2, 3));
        vm.OnDrawAuxArrowDots(dc, NULL, r, 1, RGB(1, 2, 3));
    });
    // Only the entries leave this function. The helper that added them refers to the local list
    // and isn't captured by any of them.
    return ops;
}

// Each test first puts the system data, the platform or the manager into one condition, then calls
// CheckAll. That builds the elements, turns them into a list of operations and lets the shared
// checker run each with a DC. What is drawn doesn't matter here, only the state of the DC
// afterwards.
class BaseLookState : public BaseLookTest {
protected:
    void TearDown() override {
        // High contrast is a setting of the platform, not of the fixture, so it would carry over
        // into later tests. Turning it off here also covers a test that an ASSERT ended early,
        // since TearDown still runs then. It comes first so that the base class tears down with
        // the normal setting.
        TavSetHighContrast(FALSE);
        BaseLookTest::TearDown();
    }
    // The manager is a parameter because the themed test brings its own instead of m_vm.
    void CheckAll(CRuzaVisualManager& vm) {
        // New elements are built for each pass, after the condition is in force, so nothing an
        // earlier pass changed in them carries over. They are declared before the list is made and
        // so outlive the lambdas that refer to them.
        Elements elements;
        vmtest::ExpectEveryOperationKeepsDCState(Operations(vm, elements));
    }
};

}  // namespace

TEST_F(BaseLookState, EveryOperationKeepsTheDCStateIn32Bits) {
    CheckAll(*m_vm);
}

TEST_F(BaseLookState, EveryOperationKeepsTheDCStateIn8BitsAndHighContrast) {
    // The 8-bit pass runs on its own, and the depth returns to 32 before high contrast is turned
    // on, so each condition is checked without the other.
    SetScreenBits(8);
    CheckAll(*m_vm);
    SetScreenBits(32);
    // The platform's high-contrast scheme, with the light colour the
    // system data recognises a black scheme by.
    TavSetHighContrast(TRUE);
    const INT indexes[] = {COLOR_BTNFACE, COLOR_3DLIGHT};
    const COLORREF colors[] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    // The two arrays run in parallel: the button face becomes black and the 3D light colour white.
    TavSetSysColors(2, indexes, colors);
    // The system data keeps its own copy of the colours and the contrast state, so it has to be
    // refreshed after both settings have changed and before anything is drawn.
    GetGlobalData().UpdateSysColors();
    // An ASSERT stops the test here if the scheme wasn't recognised. Going on would repeat the
    // normal-contrast pass and succeed without having tested high contrast.
    ASSERT_TRUE(GetGlobalData().IsHighContrast());
    CheckAll(*m_vm);
}

TEST_F(BaseLookState, EveryOperationKeepsTheDCStateOnGlassAndInTheFlatLooks) {
    // The glass flag belongs to the toolbar images class as a whole, not to this manager. It is
    // turned off after its pass so that the flat looks are checked without glass and later tests
    // don't inherit it.
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    CheckAll(*m_vm);
    CRuzaToolBarImages::SetDrawOnGlass(FALSE);
    // The four switches are set together and checked in one pass, so this covers the flat looks in
    // combination rather than one by one. They are members of the fixture's manager and need no
    // global reset.
    m_vm->m_bLook2000 = TRUE;
    m_vm->m_bMenuFlatLook = TRUE;
    m_vm->m_bAlwaysFillTab = TRUE;
    m_vm->m_b3DTabWideBorder = FALSE;
    CheckAll(*m_vm);
}

TEST_F(BaseLookState, EveryOperationKeepsTheDCStateWithAThemeInForce) {
    // Declared before the manager, so the fake theme is in force when the manager is built and is
    // taken away only after the manager has been destroyed.
    ThemeScope scope;
    // A separate manager is built here because m_vm already exists when the test body starts,
    // before the theme scope.
    CRuzaVisualManager themed(TRUE);
    CRuzaSystemData& sys = GetGlobalData();
    // Setting the flag by hand makes the branches for this system version run whatever system the
    // test is run on.
    sys.isWindows7OrLater = TRUE;
    CheckAll(themed);
}
