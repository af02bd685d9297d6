// Samples of the elements outside the ribbon: bars, menus, toolbar buttons,
// captions, tabs, panes, small controls, grid, planner and auxiliary bars.
#include "LookSample.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTask.h"
#include "ui/panes/RuzaTasksGroup.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/visualmanager/RuzaVisualManager.h"

namespace {

// Passed on as plain numbers to the manager's toolbar button calls, so they must keep the values
// those calls use. They do not rise with the strength of the state: hot is 2 and pressed 1.
constexpr int kNormal = 0;
constexpr int kPressed = 1;
constexpr int kHot = 2;

// Writes one line of text at the left, centred in height. Callers pass on the colour a look's fill
// returned; (COLORREF)-1 means the look named none, and the global bar text colour is used. The
// context is saved around it, so no mode or colour leaks into the next call.
void Label(CDC* dc, const CRect& rect, const wchar_t* text, COLORREF color) {
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color == (COLORREF)-1 ? GetGlobalData().colorBarText : color);
    // The cast only satisfies the parameter's type: DrawText changes the rectangle when asked to
    // measure with DT_CALCRECT, which is not passed here.
    dc->DrawText(text, -1, const_cast<CRect*>(&rect), DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc->RestoreDC(saved);
}

}  // namespace

// Builds the list of samples for one look. Each draw function holds the manager by reference, so
// the list must not be used after the manager is gone or replaced. The controls are made afresh
// inside each draw, without windows, and only the members that the sample sets differ from their
// defaults, so no state passes from one sample to another.
std::vector<Sample> ElementSamples(CRuzaVisualManager& vm) {
    std::vector<Sample> samples;
    // Takes the label and function by value and moves them into the list, which it refers to only
    // while this function is running.
    auto add = [&samples](std::wstring label, std::function<void(CDC*, CRect)> draw) {
        samples.push_back({std::move(label), std::move(draw)});
    };

    add(L"Toolbar: gripper, buttons", [&vm](CDC* dc, CRect area) {
        CRuzaToolBar bar;
        const CRect rectBar(area.left + 4, area.top + 8, area.right - 4, area.top + 34);
        vm.OnFillBarBackground(dc, &bar, rectBar, rectBar);
        vm.OnDrawBarGripper(dc, CRect(rectBar.left, rectBar.top, rectBar.left + 8, rectBar.bottom), TRUE, &bar);
        // Pressed and checked share the state kPressed and are told apart by the button's style
        // alone, so a look has to read both to paint them differently.
        const struct {
            int state;
            UINT style;
        } buttons[] = {{kNormal, 0}, {kHot, 0}, {kPressed, CRuzaToolbarButton::kStylePressed},
                       {kPressed, CRuzaToolbarButton::kStyleChecked}};
        // The buttons begin 10 from the bar's left, just past the 8-pixel gripper, and step by 28
        // with a width of 24. After four of them x is 122 from the bar's left, where the separator
        // goes.
        int x = rectBar.left + 10;
        for (const auto& b : buttons) {
            CRuzaToolbarButton button;
            button.m_nStyle = b.style;
            const CRect rect(x, rectBar.top + 2, x + 24, rectBar.bottom - 2);
            vm.OnFillButtonInterior(dc, &button, rect, b.state);
            vm.OnDrawButtonBorder(dc, &button, rect, b.state);
            x += 28;
        }
        vm.OnDrawSeparator(dc, &bar, CRect(x, rectBar.top + 2, x + 6, rectBar.bottom - 2), TRUE);
        CRuzaToolBar vertical;
        const CRect rectVert(area.left + 4, area.top + 40, area.right - 4, area.top + 62);
        vm.OnFillBarBackground(dc, &vertical, rectVert, rectVert);
        // For the second bar the flag is FALSE and the gripper lies across the top, 8 high and as
        // wide as the bar, instead of down the left side.
        vm.OnDrawBarGripper(dc, CRect(rectVert.left, rectVert.top, rectVert.right, rectVert.top + 8), FALSE, &vertical);
    });

    add(L"Popup menu", [&vm](CDC* dc, CRect area) {
        CRuzaPopupMenuBar menuBar;
        const CRect rectMenu(area.left + 4, area.top + 2, area.right - 4, area.bottom - 2);
        // The back is painted first and the border after it on the same rectangle; the other way
        // round the back would cover the border.
        vm.OnFillBarBackground(dc, &menuBar, rectMenu, rectMenu);
        vm.OnDrawMenuBorder(dc, NULL, rectMenu);
        CRuzaToolbarMenuButton item;
        // Gives a look that starts from the item a way to its menu. The menu is declared first and
        // so outlives the item that points to it.
        item.m_pWndParent = &menuBar;
        CRect rectItem(rectMenu.left + 2, rectMenu.top + 4, rectMenu.right - 2, rectMenu.top + 22);
        CBrush* brush = NULL;
        vm.OnFillHighlightedMenuItem(dc, &item, rectItem, brush);
        // The text colour is asked for separately, because the fill call's result is not used
        // here. The 30 pixels on the left stay free, as a column for images would.
        Label(dc, CRect(rectItem.left + 30, rectItem.top, rectItem.right, rectItem.bottom), L"Repair",
              vm.GetHighlightedMenuItemTextColor(&item));
        vm.OnDrawSeparator(dc, &menuBar, CRect(rectMenu.left + 2, rectMenu.top + 24, rectMenu.right - 2,
                                               rectMenu.top + 30), FALSE);
        vm.OnHighlightRarelyUsedMenuItems(dc, CRect(rectMenu.left + 2, rectMenu.top + 32, rectMenu.right - 2,
                                                    rectMenu.top + 48));
        // The -1 turns into (COLORREF)-1, so Label falls back to the bar text colour.
        Label(dc, CRect(rectMenu.left + 30, rectMenu.top + 32, rectMenu.right, rectMenu.top + 48), L"Options", -1);
        vm.OnDrawMenuScrollButton(dc, CRect(rectMenu.left + 2, rectMenu.bottom - 14, rectMenu.right - 2,
                                            rectMenu.bottom - 2), TRUE, TRUE, FALSE, FALSE);
    });

    add(L"Menu label, tear-off, resize", [&vm](CDC* dc, CRect area) {
        const COLORREF text = vm.OnDrawMenuLabel(dc, CRect(area.left + 4, area.top + 4, area.right - 4, area.top + 20));
        // The text's rectangle ends 2 pixels above the label's, which lifts the centred text by
        // one pixel, clear of a line along the bottom edge.
        Label(dc, CRect(area.left + 8, area.top + 4, area.right - 4, area.top + 18), L"Label", text);
        vm.OnDrawTearOffCaption(dc, CRect(area.left + 4, area.top + 24, area.right - 4, area.top + 34), FALSE);
        vm.OnDrawTearOffCaption(dc, CRect(area.left + 4, area.top + 38, area.right - 4, area.top + 48), TRUE);
        vm.OnDrawMenuResizeBar(dc, CRect(area.left + 4, area.top + 52, area.right - 4, area.top + 62), 1);
    });

    add(L"Docking captions", [&vm](CDC* dc, CRect area) {
        for (BOOL active : {FALSE, TRUE}) {
            // The flag serves as a number too: FALSE puts the caption at 6 and TRUE at 36, one
            // below the other.
            const CRect rect(area.left + 4, area.top + 6 + active * 30, area.right - 4, area.top + 26 + active * 30);
            const COLORREF text = vm.OnFillDockingBarCaption(dc, NULL, active, rect, CRect());
            Label(dc, CRect(rect.left + 6, rect.top, rect.right, rect.bottom), active ? L"Active" : L"Pane", text);
            CRuzaCaptionButton close(20);
            // No layout runs for a button without a pane, so its rectangle is set by hand: 16
            // wide, 4 in from the caption's right end and 2 from its top and bottom.
            close.m_rect.SetRect(rect.right - 20, rect.top + 2, rect.right - 4, rect.bottom - 2);
            // The button in the active caption is also the focused one, so the lower caption shows
            // both states together.
            close.m_bFocused = active;
            vm.OnDrawCaptionButton(dc, &close, active, TRUE, FALSE, FALSE);
        }
    });

    add(L"Caption buttons: idle, hot, pushed", [&vm](CDC* dc, CRect area) {
        for (int i = 0; i < 3; ++i) {
            CRuzaCaptionButton button(20);
            button.m_rect.SetRect(area.left + 8 + i * 30, area.top + 10, area.left + 28 + i * 30, area.top + 28);
            // The column number stands for the state: 0 is idle, 1 focused, and 2 focused and
            // pushed, since a pushed button has the pointer on it too. The scroll buttons in the
            // lower line follow the same order.
            button.m_bFocused = i >= 1;
            button.m_bPushed = i == 2;
            vm.OnDrawCaptionButton(dc, &button, FALSE, TRUE, FALSE, FALSE);
            CRuzaDockingBarScrollButton scroll(CRuzaDockingBarScrollButton::kHitDown);
            scroll.m_rect.SetRect(area.left + 8 + i * 30, area.top + 36, area.left + 28 + i * 30, area.top + 50);
            scroll.m_bFocused = i >= 1;
            scroll.m_bPushed = i == 2;
            vm.OnDrawDockingBarScrollButton(dc, &scroll);
        }
    });

    add(L"3D tabs", [&vm](CDC* dc, CRect area) {
        CRuzaTabWnd tabs;
        for (const wchar_t* label : {L"Files", L"Log", L"Help"}) {
            tabs.AddTab(NULL, label);
        }
        // Comes after the tabs are added, as index 1 has to exist. The loop below passes tab == 1
        // as the active one, and the two must agree, because a look may read either.
        tabs.SetActiveTabIndex(1);
        tabs.SetLocation(CRuzaBaseTabWnd::LOCATION_TOP);
        // Set by hand in place of a layout, and as large as the whole cell so that the three tabs
        // lie within it.
        tabs.m_rectWndArea.SetRect(area.left, area.top, area.right, area.bottom);
        const CRect rectTabs(area.left + 2, area.top + 10, area.right - 2, area.top + 32);
        vm.OnEraseTabsArea(dc, rectTabs, &tabs);
        for (int tab = 0; tab < 3; ++tab) {
            // Tabs are 44 wide and placed every 46 pixels, which leaves a gap of 2 between them.
            vm.OnDrawTab(dc, CRect(rectTabs.left + 4 + tab * 46, rectTabs.top + 2, rectTabs.left + 48 + tab * 46,
                                   rectTabs.bottom), tab, tab == 1, &tabs);
        }
        vm.OnDrawTabButton(dc, CRect(area.right - 40, area.top + 40, area.right - 24, area.top + 56), &tabs, 5, TRUE,
                           FALSE, FALSE);
        vm.OnDrawTabButton(dc, CRect(area.right - 20, area.top + 40, area.right - 4, area.top + 56), &tabs, 5, TRUE,
                           TRUE, FALSE);
    });

    add(L"Status panes, info area", [&vm](CDC* dc, CRect area) {
        // The two panes differ only in the last argument, so any difference between them on the
        // sheet comes from that value.
        vm.OnDrawStatusBarPaneBorder(dc, NULL, CRect(area.left + 4, area.top + 6, area.left + 74, area.top + 24), 1, 0);
        vm.OnDrawStatusBarPaneBorder(dc, NULL, CRect(area.left + 80, area.top + 6, area.right - 4, area.top + 24), 1,
                                     0x200);
        CRuzaCaptionBar bar;
        vm.OnDrawCaptionBarInfoArea(dc, &bar, CRect(area.left + 4, area.top + 32, area.right - 4, area.top + 60));
    });

    add(L"Message bar buttons", [&vm](CDC* dc, CRect area) {
        CRuzaCaptionBar bar;
        // Set before the loop, so that a look that asks the bar for its mode paints the buttons as
        // those of a message bar.
        bar.m_bIsMessageBarMode = TRUE;
        for (int i = 0; i < 3; ++i) {
            const CRect rect(area.left + 6 + i * 50, area.top + 16, area.left + 50 + i * 50, area.top + 40);
            // Fill and border get the same flags and must be kept alike: the first button has none
            // set, the second one of them, the third both.
            const COLORREF text = vm.OnFillCaptionBarButton(dc, &bar, rect, i == 2, i >= 1, FALSE, FALSE, FALSE);
            vm.OnDrawCaptionBarButtonBorder(dc, &bar, rect, i == 2, i >= 1, FALSE, FALSE, FALSE);
            Label(dc, CRect(rect.left + 6, rect.top, rect.right, rect.bottom), L"Fix", text);
        }
    });

    add(L"Tasks pane", [&vm](CDC* dc, CRect area) {
        // These items are painted on the window colour, so the cell is filled with it first; a
        // look may leave an idle task without a back.
        dc->FillSolidRect(area, GetGlobalData().colorWindow);
        CRuzaTasksPane pane;
        CRuzaTasksGroup group;
        // A task points to its group and the group to its pane, so a look can climb from any of
        // them. The declarations run from pane to task, which means that nothing is destroyed
        // while something still points to it.
        group.m_pPane = &pane;
        group.m_strName = L"Repair";
        group.m_rect.SetRect(area.left + 4, area.top + 2, area.right - 4, area.top + 22);
        vm.OnDrawTasksPaneGroupCaption(dc, &group, TRUE, FALSE, TRUE);
        const wchar_t* names[] = {L"Add files", L"Start", L"Stop"};
        for (int i = 0; i < 3; ++i) {
            CRuzaTask task;
            task.m_pGroup = &group;
            task.m_uiCommandID = 100 + i;
            // The third task is disabled, and the second is the one drawn highlighted, so each of
            // the three shows a different state.
            task.m_bEnabled = i != 2;
            task.m_strName = names[i];
            // Tasks are 16 high and placed every 18 pixels from 26 on, which is 4 below the end of
            // the group's caption.
            task.m_rect.SetRect(area.left + 12, area.top + 26 + i * 18, area.right - 4, area.top + 42 + i * 18);
            vm.OnDrawTasksPaneTask(dc, &task, NULL, i == 1, FALSE);
        }
    });

    add(L"List items: hot, selected, both", [&vm](CDC* dc, CRect area) {
        dc->FillSolidRect(area, GetGlobalData().colorWindow);
        for (int i = 0; i < 3; ++i) {
            const CRect rect(area.left + 4, area.top + 4 + i * 20, area.right - 4, area.top + 22 + i * 20);
            // Item 0 gets only the hot flag, item 1 only the selected flag and item 2 both, in the
            // order the sample's label gives.
            const COLORREF text = vm.OnFillListBoxItem(dc, NULL, i, rect, i != 1, i >= 1);
            Label(dc, CRect(rect.left + 4, rect.top, rect.right, rect.bottom), L"document.pdf", text);
        }
    });

    add(L"Combo, spin, date buttons", [&vm](CDC* dc, CRect area) {
        vm.OnDrawComboDropButton(dc, CRect(area.left + 6, area.top + 6, area.left + 22, area.top + 26), FALSE, FALSE,
                                 FALSE, NULL);
        vm.OnDrawComboDropButton(dc, CRect(area.left + 26, area.top + 6, area.left + 42, area.top + 26), FALSE, FALSE,
                                 TRUE, NULL);
        vm.OnDrawComboBorder(dc, CRect(area.left + 46, area.top + 6, area.left + 110, area.top + 26), FALSE, TRUE, FALSE,
                             NULL);
        vm.OnDrawSpinButtons(dc, CRect(area.left + 6, area.top + 34, area.left + 22, area.top + 62), 0, FALSE, NULL);
        vm.OnDrawSpinButtons(dc, CRect(area.left + 28, area.top + 34, area.left + 44, area.top + 62), 0x05, FALSE, NULL);
        // The only spin here with the flag TRUE; its rectangle is wider than it is high, 32 by 16,
        // where the others are 16 by 28.
        vm.OnDrawSpinButtons(dc, CRect(area.left + 50, area.top + 40, area.left + 82, area.top + 56), 0x08, TRUE, NULL);
        vm.OnDrawDateTimeDropButton(dc, CRect(area.left + 90, area.top + 36, area.left + 106, area.top + 56), FALSE,
                                    FALSE, TRUE, NULL);
        vm.OnDrawDateTimeDropButton(dc, CRect(area.left + 110, area.top + 36, area.left + 126, area.top + 56), FALSE,
                                    FALSE, FALSE, NULL);
    });

    add(L"Push buttons", [&vm](CDC* dc, CRect area) {
        for (int i = 0; i < 3; ++i) {
            CRuzaButton button;
            button.m_bHighlighted = i >= 1;
            button.m_bPushed = i == 2;
            const CRect rect(area.left + 6 + i * 50, area.top + 16, area.left + 52 + i * 50, area.top + 40);
            COLORREF text = GetGlobalData().colorBarText;
            // The call reports whether the look painted the button itself. If it did not, a plain
            // face with a raised 3D edge is drawn, so the cell never shows a bare text; the text
            // colour then stays the one set above.
            if (!vm.OnDrawPushButton(dc, rect, &button, text)) {
                dc->FillSolidRect(rect, GetGlobalData().colorButtonFace);
                dc->Draw3dRect(rect, GetGlobalData().colorButtonHighlight, GetGlobalData().colorButtonShadow);
            }
            Label(dc, CRect(rect.left + 12, rect.top, rect.right, rect.bottom), L"OK", text);
        }
    });

    add(L"Calculator, browse, clear", [&vm](CDC* dc, CRect area) {
        for (int state = 0; state < 3; ++state) {
            vm.OnFillCalculatorButton(dc, CRect(area.left + 6 + state * 24, area.top + 8, area.left + 28 + state * 24,
                                                area.top + 28), NULL, state, FALSE, FALSE);
        }
        CRuzaEdit edit;
        // Set on the edit control before the looks are asked to draw its button. One control
        // serves all three passes, and only the state handed to the call changes.
        edit.m_bVisualManagerStyle = TRUE;
        for (int state = 0; state < 3; ++state) {
            vm.OnDrawBrowseButton(dc, CRect(area.left + 84 + state * 24, area.top + 8, area.left + 104 + state * 24,
                                            area.top + 28), &edit, state, 0);
        }
        for (int i = 0; i < 2; ++i) {
            CRuzaButton button;
            button.m_bHighlighted = i == 1;
            vm.OnDrawClearButton(dc, &button, CRect(area.left + 6 + i * 30, area.top + 36, area.left + 30 + i * 30,
                                                    area.top + 58));
        }
    });

    add(L"Floating frame, caption", [&vm](CDC* dc, CRect area) {
        const CRect rect(area.left + 6, area.top + 4, area.right - 6, area.bottom - 4);
        // The four 3s are the border's widths, and the caption below is inset by the same 3
        // pixels; change them together, or the caption will cover the border or leave a gap.
        vm.OnDrawFloatingToolbarBorder(dc, NULL, rect, CRect(3, 3, 3, 3));
        const CRect caption(rect.left + 3, rect.top + 3, rect.right - 3, rect.top + 20);
        const COLORREF text = vm.OnFillMiniFrameCaption(dc, caption, NULL, TRUE);
        Label(dc, CRect(caption.left + 4, caption.top, caption.right, caption.bottom), L"Floating", text);
    });

    add(L"Commands list", [&vm](CDC* dc, CRect area) {
        for (BOOL selected : {FALSE, TRUE}) {
            // The flag serves as the line number here as well: the unselected item starts at 8,
            // the selected one at 32, with 4 pixels between them.
            const CRect rect(area.left + 4, area.top + 8 + selected * 24, area.right - 4, area.top + 28 + selected * 24);
            const COLORREF text = vm.OnFillCommandsListItem(dc, rect, selected);
            Label(dc, CRect(rect.left + 30, rect.top, rect.right, rect.bottom), L"Repair all", text);
            // Drawn after the text and given the item's whole rectangle, so the look decides where
            // in it the arrow goes.
            vm.OnDrawMenuArrowOnCustomizeList(dc, rect, selected);
        }
    });

    add(L"Grid header, chooser, marker", [&vm](CDC* dc, CRect area) {
        CRuzaGridCtrl grid;
        vm.OnFillGridHeaderItem(&grid, dc, CRect(area.left + 4, area.top + 6, area.right - 4, area.top + 26));
        // Takes the last 20 pixels of the header item painted just before, and must follow it or
        // the header's fill would cover the button.
        vm.OnDrawGridHeaderMenuButton(&grid, dc, CRect(area.right - 24, area.top + 6, area.right - 4, area.top + 26),
                                      TRUE, FALSE, FALSE);
        const COLORREF text =
            vm.OnDrawGridColumnChooserItem(&grid, dc, CRect(area.left + 4, area.top + 30, area.right - 40, area.top + 50), TRUE);
        Label(dc, CRect(area.left + 10, area.top + 30, area.right - 40, area.top + 50), L"Status", text);
        vm.OnDrawGridSelectAllAreaMarker(&grid, dc, CRect(area.right - 34, area.top + 32, area.right - 6, area.top + 60),
                                         FALSE, TRUE);
    });

    add(L"Planner: today, header", [&vm](CDC* dc, CRect area) {
        CRuzaPlannerViewDay view;
        const CRect today(area.left + 4, area.top + 6, area.right - 4, area.top + 26);
        // The fill returns the colour for the text, so it has to run before the label is written.
        // The second caption has its flag for today off and carries no text, which leaves its
        // plain fill to be compared.
        const COLORREF text = vm.OnFillPlannerCaption(dc, &view, today, TRUE, FALSE);
        Label(dc, CRect(today.left + 6, today.top, today.right, today.bottom), L"Today", text);
        vm.OnFillPlannerCaption(dc, &view, CRect(area.left + 4, area.top + 30, area.right - 4, area.top + 48), FALSE,
                                FALSE);
        vm.OnFillPlannerHeader(dc, &view, CRect(area.left + 4, area.top + 52, area.right - 4, area.top + 64));
    });

    add(L"Auxiliary bars 1, 64, 2048", [&vm](CDC* dc, CRect area) {
        const int kinds[] = {1, 64, 2048};
        for (int i = 0; i < 3; ++i) {
            // All three bars have the same size and are given no colour of their own,
            // (COLORREF)-1, so the kind is the only thing that can make them differ.
            vm.OnFillAuxBar(dc, NULL, NULL, CRect(area.left + 6, area.top + 6 + i * 20, area.right - 6,
                                                  area.top + 22 + i * 20), kinds[i], (COLORREF)-1);
        }
    });

    add(L"Auxiliary frames", [&vm](CDC* dc, CRect area) {
        vm.OnDrawAuxSunkenFrame(dc, NULL, CRect(area.left + 6, area.top + 8, area.left + 46, area.top + 32));
        vm.OnDrawAuxDoubleFrame(dc, CRect(area.left + 54, area.top + 8, area.left + 94, area.top + 32));
        // The last argument, 6, goes only to the round frame; the frames stand side by side at the
        // same height so that their edges can be compared.
        vm.OnDrawAuxRoundFrame(dc, CRect(area.left + 102, area.top + 8, area.left + 150, area.top + 32), 6);
        vm.OnFillAuxButton(dc, CRect(area.left + 6, area.top + 40, area.left + 46, area.top + 60));
    });
    return samples;
}
