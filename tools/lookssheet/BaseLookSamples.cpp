// The base look's elements on the sample sheet: bars and menus, captions
// and panes, small controls, tabs, the grid, the planner, lists and the
// auxiliary drawing, each in the states it draws differently.
#include "SheetSample.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaGroup.h"
#include "ui/controls/RuzaHeaderCtrl.h"
#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/panes/RuzaTabInfo.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/planner/RuzaPlannerClockIcons.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace {

// The position in this array is the state number used by the check box samples: there index 1 sets
// the hot flag, 2 the pressed flag and 3 clears the enabled flag, while 0 matches none of them.
// Reordering the names would put wrong titles over correct drawings.
const wchar_t* const kStateNames[] = {L"normal", L"hot", L"pressed", L"disabled"};

// SheetTabs adds one tab per label, and the two width functions measure the same strings, so the
// drawn text and the measured widths agree. The number three is also fixed in widths[3], rects[3]
// and the loops over them; a fourth label needs those changed too.
const wchar_t* const kTabLabels[] = {L"Output", L"Tasks", L"Errors"};

// A tab window for the sheet: three tabs, the second coloured, a close
// button on the first; the page area above or below the tab row.
class SheetTabs : public CRuzaTabWnd {
public:
    // Sets up a tab control without creating a window, so nothing runs a layout pass: the page
    // rectangle and the row height are written straight into the members a layout would fill. The
    // height of 20 has to match the row height in AddTabs and kRow in the width functions. The
    // tabs are added before the colour and the active tab are set, because both calls name a tab
    // by index. The caller switches the close button on.
    SheetTabs(Style style, Location location, const CRect& page) {
        ModifyTabStyle(style);
        SetLocation(location);
        m_rectWndArea = page;
        m_nTabsHeight = 20;
        for (const wchar_t* label : kTabLabels) AddTab(NULL, label);
        SetTabBkColor(1, RGB(150, 190, 230));
        SetActiveTab(0);
    }
    // An unchecked downcast into the tab array: the index must be 0, 1 or 2, the tabs added by the
    // constructor. AddTabs uses it to store the close button's rectangle, which no layout pass
    // works out here.
    CRuzaTabInfo& Info(int tab) { return *static_cast<CRuzaTabInfo*>(m_arTabs[tab]); }
};

// A grid that is never given a window by this code, so it cannot gain real keyboard focus; whether
// it counts as focused is set by hand. That lets one sheet show both forms side by side.
class SheetGrid : public CRuzaGridCtrl {
public:
    // The focus and colour flags are set before the look is asked for the alternate row colour,
    // since the look receives this grid and can consult them. The colour is read once, at
    // construction, and stored in the grid.
    SheetGrid(BOOL focused, CRuzaVisualManager& vm) {
        SetFocused(focused);
        SetControlBarColors(TRUE);
        SetAlternateRowColor(vm.GetGridAlternateRowColor(this));
    }
};

// A bare control bar for the look's bar functions to inspect. Its four border flags are set, so
// the border sample asks for a frame on all four sides.
class SheetBar : public CRuzaBaseControlBar {
public:
    SheetBar() { SetBarStyle(CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM); }
};

// Draws one line of text, vertically centred; DT_VCENTER has an effect only together with
// DT_SINGLELINE, so the two flags stay paired. Callers often pass a fill function's result as the
// colour: arguments are evaluated before the body runs, so the background is painted first and the
// text lands on top of it. The font is whatever the DC holds, and the transparent mode and text
// colour stay set afterwards.
void Text(CDC* dc, const CString& text, const CRect& rect, COLORREF color, UINT flags = DT_LEFT) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    // DrawText takes a rectangle it may write to, while the parameter is const, so it gets a copy.
    CRect r = rect;
    dc->DrawText(text, r, flags | DT_VCENTER | DT_SINGLELINE);
}

// Four cells of a row of states, side by side in one sample.
CRect Slot(const CRect& area, int index, int count, int height = 24) {
    // Integer division, so leftover pixels stay empty at the right. For an area 158 wide and a
    // count of 4 the step is (158 - 8) / 4 = 37; cell 1 runs from left + 41 to left + 74, which is
    // 33 wide with a gap of 4 before the next. The count sets the cell width, not how many cells
    // get used: some callers ask for more cells than they fill. It must not be zero.
    const int width = (area.Width() - 8) / count;
    return CRect(area.left + 4 + index * width, area.top + 10, area.left + 4 + (index + 1) * width - 4,
                 area.top + 10 + height);
}

// Appends the bar, menu and toolbar button samples. Nothing is drawn here: each entry pairs a
// title with a lambda that paints into the area it is handed later. The lambdas hold the visual
// manager by reference, so it must outlive the vector; loop variables such as flat and checked are
// captured by value because they are gone by then. The other Add functions follow the same scheme.
void AddBars(std::vector<Sample>& s, CRuzaVisualManager& vm) {
    // Static because the lambdas below use the bar after this function has returned; an ordinary
    // local would be destroyed by then.
    static SheetBar bar;
    s.push_back({L"Bar background, border", [&vm](CDC* dc, CRect a) {
                     CRect rect(a.left + 8, a.top + 8, a.right - 8, a.bottom - 8);
                     vm.OnFillBarBackground(dc, &bar, rect, rect);
                     vm.OnDrawBarBorder(dc, &bar, rect);
                 }});
    for (BOOL flat : {FALSE, TRUE}) {
        s.push_back({flat ? L"Grippers, flat look" : L"Grippers", [&vm, flat](CDC* dc, CRect a) {
                         // The look flag belongs to the visual manager that all samples share. It
                         // is saved and put back around the drawing, or the samples painted after
                         // this one would take over the flat or non-flat setting.
                         const BOOL lookBefore = vm.m_bLook2000;
                         vm.m_bLook2000 = flat;
                         // The orientation flag goes with the shape of the rectangle: the TRUE
                         // calls, for gripper and separator alike, get tall narrow rectangles and
                         // the FALSE calls wide low ones. A new call should keep the two in step.
                         vm.OnDrawBarGripper(dc, CRect(a.left + 10, a.top + 8, a.left + 20, a.bottom - 8), TRUE, &bar);
                         vm.OnDrawBarGripper(dc, CRect(a.left + 40, a.top + 20, a.right - 10, a.top + 30), FALSE, &bar);
                         vm.OnDrawSeparator(dc, &bar, CRect(a.left + 24, a.top + 8, a.left + 32, a.bottom - 8), TRUE);
                         vm.OnDrawSeparator(dc, &bar, CRect(a.left + 40, a.top + 40, a.right - 10, a.top + 48), FALSE);
                         vm.m_bLook2000 = lookBefore;
                     }});
    }
    s.push_back({L"Menu border, shadow", [&vm](CDC* dc, CRect a) {
                     // The margins are uneven on purpose: 30 at the right and 14 at the bottom
                     // against 10 and 6 on the other sides, which leaves room for the shadow
                     // inside the sample's own area. The face is filled first, so that border and
                     // shadow surround a solid menu body.
                     CRect rect(a.left + 10, a.top + 6, a.right - 30, a.bottom - 14);
                     dc->FillSolidRect(rect, GetGlobalData().colorBarFace);
                     vm.OnDrawMenuBorder(dc, NULL, rect);
                     vm.OnDrawMenuShadow(dc, rect, rect, 6, 100, 50, NULL, NULL, FALSE);
                 }});
    s.push_back({L"Menu label, tear-off", [&vm](CDC* dc, CRect a) {
                     CRect label(a.left + 6, a.top + 6, a.right - 6, a.top + 26);
                     // OnDrawMenuLabel paints the label's background and returns the text colour;
                     // being an argument, it runs before Text draws anything.
                     Text(dc, L"Recent", label, vm.OnDrawMenuLabel(dc, label));
                     vm.OnDrawTearOffCaption(dc, CRect(a.left + 6, a.top + 34, a.right - 6, a.top + 42), TRUE);
                     vm.OnDrawTearOffCaption(dc, CRect(a.left + 6, a.top + 48, a.right - 6, a.top + 56), FALSE);
                 }});
    s.push_back({L"Resize bar, corner grippers", [&vm](CDC* dc, CRect a) {
                     vm.OnDrawMenuResizeBar(dc, CRect(a.left + 6, a.top + 6, a.right - 6, a.top + 18), 0);
                     vm.OnDrawMenuResizeBar(dc, CRect(a.left + 6, a.top + 26, a.right - 6, a.top + 40), 1);
                     vm.OnDrawMenuResizeBar(dc, CRect(a.left + 6, a.top + 46, a.right - 6, a.top + 60), 3);
                 }});
    s.push_back({L"Menu scroll down/up, hot", [&vm](CDC* dc, CRect a) {
                     for (int i = 0; i < 4; ++i) {
                         // One index yields two independent flags, so four cells cover the four
                         // combinations: cells 0 and 1 show both directions plain, cells 2 and 3
                         // the same two directions hot.
                         vm.OnDrawMenuScrollButton(dc, Slot(a, i, 4, 14), i % 2 == 0, i >= 2, FALSE, FALSE);
                     }
                 }});
    s.push_back({L"MDI min, restore, close", [&vm](CDC* dc, CRect a) {
                     // SC_CLOSE is listed twice because the fourth cell repeats the close button
                     // with the disabled style; the first three are drawn with style 0.
                     const UINT commands[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE, SC_CLOSE};
                     for (int i = 0; i < 4; ++i) {
                         const UINT style = i == 3 ? CRuzaToolbarButton::kStyleDisabled : 0;
                         vm.OnDrawMenuSystemButton(dc, Slot(a, i, 4, 16), commands[i], style, FALSE);
                     }
                 }});
    s.push_back({L"Status panes, size box", [&vm](CDC* dc, CRect a) {
                     vm.OnDrawStatusBarPaneBorder(dc, NULL, Slot(a, 0, 3), 0, 0);
                     vm.OnDrawStatusBarPaneBorder(dc, NULL, Slot(a, 1, 3), 0, SBPS_POPOUT);
                     // No Text call in this sample sets the background mode, so it is set here
                     // before the size box is drawn over the sample's background.
                     dc->SetBkMode(TRANSPARENT);
                     vm.OnDrawStatusBarSizeBox(dc, NULL, CRect(a.right - 24, a.bottom - 24, a.right - 4, a.bottom - 4));
                 }});
    // Toolbar buttons: interior and border in each state, checked.
    for (int checked = 0; checked < 2; ++checked) {
        // Both samples divide the area into four cells although there are three states. The
        // unchecked one puts an Outlook button in the fourth cell, which shows how the same border
        // function treats that class; the checked one leaves the cell empty.
        s.push_back({checked ? L"Checked buttons 0/1/2" : L"Buttons 0/1/2, outlook", [&vm, checked](CDC* dc, CRect a) {
                         for (int state = 0; state < 3; ++state) {
                             // A new button for each state, so nothing the drawing functions might
                             // change on it carries over to the next cell. Interior, border and
                             // text follow in that order because each is painted over the one
                             // before.
                             CRuzaToolbarButton button;
                             button.m_nStyle = checked ? CRuzaToolbarButton::kStyleChecked : 0;
                             CRect rect = Slot(a, state, 4, 28);
                             vm.OnFillButtonInterior(dc, &button, rect, state);
                             vm.OnDrawButtonBorder(dc, &button, rect, state);
                             Text(dc, L"B", rect, vm.GetToolbarButtonTextColor(&button, state), DT_CENTER);
                         }
                         if (!checked) {
                             CRuzaOutlookButton outlook;
                             vm.OnDrawButtonBorder(dc, &outlook, Slot(a, 3, 4, 28), 2);
                         }
                     }});
    }
    s.push_back({L"Menu items: hot, checks, rare", [&vm](CDC* dc, CRect a) {
                     CRuzaToolbarMenuButton item;
                     CBrush* brush = NULL;
                     CRect hot(a.left + 4, a.top + 4, a.right - 4, a.top + 22);
                     vm.OnFillHighlightedMenuItem(dc, &item, hot, brush);
                     Text(dc, L"  Open", hot, vm.GetHighlightedMenuItemTextColor(&item));
                     CRect check(a.left + 4, a.top + 26, a.left + 24, a.top + 44);
                     // Fill, border and check mark share one rectangle and are layered in this
                     // order: filling later would wipe out the frame and the mark. The two further
                     // marks to the right are drawn without that backing.
                     vm.OnFillMenuImageRect(dc, &item, check, 1);
                     vm.OnDrawMenuImageRectBorder(dc, &item, check, 1);
                     vm.OnDrawMenuCheck(dc, &item, check, FALSE, FALSE);
                     vm.OnDrawMenuCheck(dc, &item, CRect(a.left + 28, a.top + 26, a.left + 48, a.top + 44), FALSE, TRUE);
                     // The style change must come after the highlighted row and the first two
                     // marks, which are meant to show the item in its normal state. It stays in
                     // force for the rest of the sample, so the vertical separator also receives a
                     // disabled item.
                     item.m_nStyle = CRuzaToolbarButton::kStyleDisabled;
                     vm.OnDrawMenuCheck(dc, &item, CRect(a.left + 52, a.top + 26, a.left + 72, a.top + 44), FALSE, FALSE);
                     vm.OnDrawMenuItemVertSeparator(dc, &item, CRect(a.left + 80, a.top + 26, a.left + 90, a.top + 44),
                                                    FALSE, FALSE);
                     vm.OnHighlightRarelyUsedMenuItems(dc, CRect(a.left + 4, a.top + 48, a.right - 4, a.top + 62));
                     vm.OnDrawShowAllMenuItems(dc, CRect(a.right - 40, a.top + 26, a.right - 4, a.top + 44), 0);
                 }});
    s.push_back({L"Customize list: item, selected", [&vm](CDC* dc, CRect a) {
                     for (BOOL selected : {FALSE, TRUE}) {
                         // The BOOL doubles as a row number: FALSE gives top + 6 to top + 28, TRUE
                         // gives top + 34 to top + 56. This relies on TRUE being 1. The arrow is
                         // drawn after the fill and the text, since it lies in the same rectangle.
                         CRect rect(a.left + 4, a.top + 6 + selected * 28, a.right - 4, a.top + 28 + selected * 28);
                         Text(dc, L"  File", rect, vm.OnFillCommandsListItem(dc, rect, selected));
                         vm.OnDrawMenuArrowOnCustomizeList(dc, rect, selected);
                     }
                 }});
    s.push_back({L"Floating toolbar border", [&vm](CDC* dc, CRect a) {
                     vm.OnDrawFloatingToolbarBorder(dc, NULL, CRect(a.left + 10, a.top + 8, a.right - 10, a.bottom - 8),
                                                    CRect(3, 3, 3, 3));
                 }});
}

// Appends the docking, caption bar, Outlook, mini frame, tasks pane and auto-hide samples. Where
// the look wants a control, the lambdas keep a static one or build a local one for a single
// painting; the choice matters when a sample changes the control's state, because a static object
// still has its last state at the next painting.
void AddPanes(std::vector<Sample>& s, CRuzaVisualManager& vm) {
    for (BOOL active : {TRUE, FALSE}) {
        s.push_back({active ? L"Docking caption, active" : L"Docking caption", [&vm, active](CDC* dc, CRect a) {
                         CRect caption(a.left + 4, a.top + 8, a.right - 4, a.top + 28);
                         // The fill returns the title's colour for the active or inactive caption.
                         // It covers the whole caption rectangle, so the buttons have to be drawn
                         // after this line.
                         Text(dc, L" Solution", caption, vm.OnFillDockingBarCaption(dc, NULL, active, caption, CRect()));
                         for (int i = 0; i < 3; ++i) {
                             CRuzaCaptionButton button(i == 0 ? 20 : i == 1 ? 9 : 8);
                             // Buttons are placed from the right edge inwards, 16 pixels apart:
                             // the first at right - 16, the second at right - 32, the third at
                             // right - 48. Just the origin is given, as the button supplies its
                             // own size. The middle one is highlighted so that it can be compared
                             // with its plain neighbours.
                             button.m_ptOrigin = CPoint(caption.right - 16 * (i + 1), caption.top + 2);
                             button.m_bHighlighted = i == 1;
                             vm.OnDrawCaptionButton(dc, &button, active, TRUE, FALSE, FALSE);
                         }
                     }});
    }
    s.push_back({L"Caption buttons: hot, pushed, off", [&vm](CDC* dc, CRect a) {
                     for (int i = 0; i < 4; ++i) {
                         CRuzaCaptionButton button(20);
                         button.m_ptOrigin = Slot(a, i, 4, 17).TopLeft();
                         // The flags build up from cell to cell: cell 0 has none, cell 1 is
                         // highlighted, cell 2 highlighted and pushed, and cell 3 highlighted with
                         // the last argument set, the state the title calls off. The last cell
                         // thus tests that state against a highlight that is still on.
                         button.m_bHighlighted = i >= 1;
                         button.m_bPushed = i == 2;
                         vm.OnDrawCaptionButton(dc, &button, FALSE, TRUE, FALSE, i == 3);
                     }
                 }});
    s.push_back({L"Docking scroll arrows", [&vm](CDC* dc, CRect a) {
                     for (int i = 0; i < 4; ++i) {
                         CRuzaDockingBarScrollButton button(29 + i);
                         // The rectangle is written directly into the button, because no docking
                         // bar lays it out. It has to be set before the draw call, which receives
                         // nothing but the button.
                         button.m_rect = Slot(a, i, 4, 17);
                         vm.OnDrawDockingBarScrollButton(dc, &button);
                     }
                 }});
    for (BOOL message : {FALSE, TRUE}) {
        s.push_back({message ? L"Message bar" : L"Caption bar", [&vm, message](CDC* dc, CRect a) {
                         // Both samples come from the same lambda expression, so they share this
                         // single static bar. Its mode is therefore set at every painting, before
                         // any look function sees the bar; setting it once when the sample is
                         // added would leave both samples with the last mode.
                         static CRuzaCaptionBar bar;
                         bar.SetMessageBarMode(message);
                         CRect rect(a.left + 2, a.top + 4, a.right - 2, a.bottom - 6);
                         vm.OnDrawCaptionBarBorder(dc, &bar, rect, (COLORREF)-1, FALSE);
                         // The border is drawn on the full rectangle, then the background fills
                         // the part one pixel further in. Without the deflation the fill would
                         // cover the border just drawn.
                         rect.DeflateRect(1, 1);
                         vm.OnFillBarBackground(dc, &bar, rect, rect);
                         CRect info(rect.left + 4, rect.top + 4, rect.right - 40, rect.bottom - 4);
                         // The info area is a message bar feature, so the plain caption bar skips
                         // it. The text goes into the same rectangle either way, which keeps the
                         // two samples comparable.
                         if (message) {
                             vm.OnDrawCaptionBarInfoArea(dc, &bar, info);
                         }
                         Text(dc, L" Saved.", info, vm.GetCaptionBarTextColor(&bar));
                         CRect button(rect.right - 36, rect.top + 8, rect.right - 6, rect.top + 26);
                         // Fill before border, on the same rectangle; the flags passed to the two
                         // calls must match, or one button would be drawn in two different states.
                         vm.OnFillCaptionBarButton(dc, &bar, button, FALSE, TRUE, FALSE, FALSE, FALSE);
                         vm.OnDrawCaptionBarButtonBorder(dc, &bar, button, FALSE, TRUE, FALSE, FALSE, FALSE);
                         vm.OnDrawCaptionBarCloseButton(dc, &bar, CRect(rect.right - 20, rect.bottom - 20, rect.right - 6,
                                                                        rect.bottom - 6),
                                                        FALSE, FALSE, GetGlobalData().colorBarText);
                     }});
    }
    s.push_back({L"Outlook: scroll, splitter, caption", [&vm](CDC* dc, CRect a) {
                     for (int i = 0; i < 3; ++i) {
                         // The three cells are normal, hot, and hot while pressed. The fill
                         // function takes the hot flag alone from the index; the pressed flag goes
                         // to the border.
                         CRect rect = Slot(a, i, 3, 20);
                         COLORREF text = 0;
                         vm.OnFillOutlookScrollButton(dc, rect, i > 0, TRUE, text);
                         vm.OnDrawOutlookScrollButtonBorder(dc, rect, i > 0, i == 2);
                     }
                     vm.OnDrawOutlookSplitter(dc, CRect(a.left + 4, a.top + 38, a.right - 4, a.top + 46));
                     // This variable hides nothing from the loop above, whose own colour ended
                     // with each pass. It starts at black so that it has a defined value, is
                     // handed to the caption fill, and is then used for the title.
                     COLORREF text = 0;
                     CRect caption(a.left + 4, a.top + 50, a.right - 4, a.top + 66);
                     vm.OnFillOutlookCaption(dc, caption, text);
                     Text(dc, L" Mail", caption, text);
                 }});
    for (int mode : {0, 1, 2}) {
        s.push_back({L"Mini frame, mode " + std::to_wstring(mode), [&vm, mode](CDC* dc, CRect a) {
                         // One frame serves the three mode samples, because they share this
                         // lambda's code. The mode is assigned at each painting so that the order
                         // in which the samples are painted does not matter.
                         static CRuzaMiniFrameWnd frame;
                         frame.m_nMode = mode;
                         CRect border(a.left + 8, a.top + 4, a.right - 8, a.bottom - 4);
                         vm.OnDrawMiniFrameBorder(dc, &frame, border, CRect(4, 4, 4, 4));
                         // The caption is inset by 4 pixels, the same figure passed as the
                         // border's size on the line above, so its fill starts where the border
                         // ends. If one changes, the other has to follow.
                         CRect caption(border.left + 4, border.top + 4, border.right - 4, border.top + 20);
                         Text(dc, L" Properties", caption, vm.OnFillMiniFrameCaption(dc, caption, &frame, mode == 0));
                     }});
    }
    s.push_back({L"Tasks pane: groups", [&vm](CDC* dc, CRect a) {
                     static CRuzaTasksPane pane;
                     vm.OnFillTasksPaneBackground(dc, a);
                     // Not static, unlike the pane: the code below turns this group special and
                     // collapsed. A group kept between paintings would begin the next one with
                     // both flags set, and the first caption would no longer show an ordinary,
                     // expanded group.
                     CRuzaTasksPaneGroup group;
                     group.SetPane(&pane);
                     group.SetName(L"File tasks");
                     group.SetRect(CRect(a.left + 4, a.top + 2, a.right - 4, a.top + 27));
                     vm.OnDrawTasksPaneGroupCaption(dc, &group, TRUE, FALSE, TRUE);
                     group.SetSpecial(TRUE);
                     group.SetCollapsed(TRUE);
                     // Moves the same group down for its second appearance. The first caption
                     // takes top + 2 to top + 27; shifted by 32 it takes top + 34 to top + 59, and
                     // the frame drawn below starts at exactly top + 59, so caption and frame
                     // touch.
                     group.SetRect(group.GetRect() + CPoint(0, 32));
                     vm.OnDrawTasksPaneGroupCaption(dc, &group, FALSE, FALSE, TRUE);
                     vm.OnDrawTasksPaneGroupFrame(dc, CRect(a.left + 4, a.top + 59, a.right - 4, a.bottom - 1), TRUE, FALSE);
                 }});
    s.push_back({L"Tasks: normal, hot, off, label", [&vm](CDC* dc, CRect a) {
                     static CRuzaTasksPane pane;
                     static CRuzaTasksPaneGroup group;
                     group.SetPane(&pane);
                     vm.OnFillTasksPaneBackground(dc, a);
                     const wchar_t* names[] = {L"Open file", L"Save file", L"Print file", L"Recent"};
                     for (int i = 0; i < 4; ++i) {
                         // One task per pass, with its role derived from the index: 0 is plain, 1
                         // is drawn with the hot flag, 2 is disabled, and 3 is a bold label with
                         // command 0, meaning no command is attached. The hot state is an argument
                         // of the draw call, while the others are properties of the task and must
                         // be set before it.
                         CRuzaTasksPaneTask task;
                         task.SetGroup(&group);
                         task.SetName(names[i]);
                         task.SetCommandID(i == 3 ? 0 : 1);
                         task.SetEnabled(i != 2);
                         task.SetBold(i == 3);
                         // Rows are 16 pixels high and follow without a gap: the first covers top
                         // + 2 to top + 18, the fourth top + 50 to top + 66.
                         task.SetRect(CRect(a.left + 8, a.top + 2 + i * 16, a.right - 4, a.top + 18 + i * 16));
                         dc->SetBkMode(TRANSPARENT);
                         vm.OnDrawTasksPaneTask(dc, &task, NULL, i == 1, FALSE);
                     }
                 }});
    s.push_back({L"Toolbox group, scroll", [&vm](CDC* dc, CRect a) {
                     static CRuzaToolBoxEx toolbox;
                     CRuzaTasksPaneGroup group;
                     // The group is the same class as in the tasks pane samples and goes through
                     // the same caption function. The toolbox given as its pane is what lets the
                     // look tell the two apart, so this must be set before the caption is drawn.
                     group.SetPane(&toolbox);
                     group.SetName(L"Controls");
                     group.SetRect(CRect(a.left + 4, a.top + 4, a.right - 4, a.top + 26));
                     vm.OnDrawTasksPaneGroupCaption(dc, &group, FALSE, FALSE, TRUE);
                     vm.OnDrawTasksPaneScrollButton(dc, CRect(a.left + 4, a.top + 36, a.left + 70, a.top + 50), 2, 7, TRUE);
                     vm.OnDrawTasksPaneScrollButton(dc, CRect(a.left + 80, a.top + 36, a.right - 4, a.top + 50), 2, 0, FALSE);
                     // Drawn last so that the group caption and the scroll buttons inside it
                     // cannot paint over the frame.
                     vm.OnDrawTasksPaneBorder(dc, CRect(a.left + 2, a.top + 2, a.right - 2, a.bottom - 2));
                 }});
    s.push_back({L"Docking slider edges", [&vm](CDC* dc, CRect a) {
                     // The slider's style is a member that outside code cannot set, hence this
                     // small derived class. Align assigns the style instead of adding to it: with
                     // an OR, the second cell would have both the left and the right alignment.
                     class Slider : public CRuzaSlider {
                     public:
                         void Align(DWORD alignment) { m_dwStyle = alignment; }
                     };
                     static Slider slider;
                     const DWORD alignments[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
                     for (int i = 0; i < 4; ++i) {
                         // The one static slider is realigned before each drawing, as the look
                         // reads the edge from the object and not from an argument.
                         slider.Align(alignments[i]);
                         vm.OnDrawDockingSlider(dc, &slider, Slot(a, i, 4, 40), TRUE);
                     }
                 }});
    s.push_back({L"Auto-hide buttons, property sheet", [&vm](CDC* dc, CRect a) {
                     // The property sheet background starts at top + 44, below the auto-hide
                     // buttons, which end at top + 34. The two subjects share a sample without
                     // overlapping.
                     vm.OnErasePropertySheetBackground(dc, NULL, CRect(a.left, a.top + 44, a.right, a.bottom));
                     // A group as the auto-hide bar shows it: the active member
                     // with its image and title, the others with their image.
                     static CRuzaAutoHideButton button;
                     // A running left edge, because the buttons differ in width. The active one is
                     // 76 wide and the others 24, with a gap of 2, so they start at left + 4, left
                     // + 82 and left + 108, and the last ends at left + 132.
                     int left = a.left + 4;
                     for (int i = 0; i < 3; ++i) {
                         const CRect rect(left, a.top + 10, left + (i == 0 ? 76 : 24), a.top + 34);
                         vm.OnFillAutoHideButton(dc, rect, &button);
                         // The second rectangle holds small numbers per side, not a position. The
                         // comparisons turn into 0 or 1: the left value is 1 for the first button
                         // alone, the bottom value for the third alone.
                         vm.OnDrawAutoHideButtonBorder(dc, rect, CRect(i == 0, 1, 1, i == 2), &button);
                         CRect content = rect;
                         // Taking 4 off each side leaves a height of 24 - 8 = 16, so the image is
                         // a square of 16. In a button 24 wide that uses the whole content width.
                         // In the first, the content is 76 - 8 = 68 wide, and after the image and
                         // a gap of 4 there remain 48 pixels for the title.
                         content.DeflateRect(4, 4);
                         const CRect image(content.left, content.top, content.left + content.Height(), content.bottom);
                         vm.OnDrawDefaultRibbonImage(dc, image);
                         if (i == 0)
                             Text(dc, L"Output", CRect(image.right + 4, content.top, content.right, content.bottom),
                                  vm.GetAutoHideButtonTextColor(&button));
                         left = rect.right + 2;
                     }
                 }});
    s.push_back({L"Desktop bar border, caption", [&vm](CDC* dc, CRect a) {
                     CRect border(a.left + 4, a.top + 4, a.right - 4, a.bottom - 4);
                     vm.OnDrawAppBarBorder(dc, NULL, border, CRect(4, 4, 4, 4));
                     vm.OnDrawAppBarCaption(dc, NULL, CRect(border.left + 4, border.top + 4, border.right - 4, border.top + 22),
                                            L"Desktop bar");
                 }});
}

// Appends the samples of small controls: combo boxes, headers, check boxes, spin buttons,
// calculator keys and the item list. They mostly put a state index into comparisons such as i ==
// 2, so that one loop produces a row of states. The position of each comparison in the argument
// list matters, as these are plain flags the compiler cannot tell apart.
void BaseLookSamplesAddControls(std::vector<Sample>& s, CRuzaVisualManager& vm) {
    s.push_back({L"Combo drop: normal, hot, pressed, off", [&vm](CDC* dc, CRect a) {
                     for (int i = 0; i < 4; ++i) {
                         CRect rect = Slot(a, i, 4, 20);
                         vm.OnFillComboInterior(dc, rect, i == 3, FALSE, i == 1, NULL);
                         vm.OnDrawComboBorder(dc, rect, i == 3, i == 1, i == 2, NULL);
                         // The rectangle is reused for the drop button: its right 14 pixels, then
                         // one less at top, right and bottom. From a cell 20 high this leaves a
                         // button of 13 by 18 that stays inside the border already drawn on three
                         // sides. Interior and border need the full rectangle, so they come first.
                         rect.left = rect.right - 14;
                         rect.DeflateRect(0, 1, 1, 1);
                         vm.OnDrawComboDropButton(dc, rect, i == 3, i == 2, i == 1, NULL);
                     }
                     CRect edit(a.left + 4, a.top + 40, a.right - 4, a.top + 60);
                     vm.OnDrawEditBorder(dc, edit, NULL, TRUE, FALSE);
                 }});
    s.push_back({L"Header items, sort arrows", [&vm](CDC* dc, CRect a) {
                     static CRuzaHeaderCtrl header;
                     // The strip has the same vertical range as the cells below: Slot begins 10
                     // pixels down, and with a height of 20 it ends at top + 30. If one is moved,
                     // the items would no longer sit on the header background.
                     CRect strip(a.left + 4, a.top + 10, a.right - 4, a.top + 30);
                     vm.OnFillHeaderCtrlBackground(&header, dc, strip);
                     for (int i = 0; i < 3; ++i) {
                         CRect item = Slot(a, i, 3, 20);
                         vm.OnDrawHeaderCtrlBorder(&header, dc, item, i == 2, i == 1);
                         CRect arrow(item.right - 16, item.top, item.right - 2, item.bottom);
                         // Two arrows are enough to show both sort directions: the first cell
                         // passes TRUE, the second FALSE. The third cell is left without one to
                         // show a header item that is not sorted.
                         if (i < 2) {
                             vm.OnDrawHeaderCtrlSortArrow(&header, dc, arrow, i == 0);
                         }
                     }
                 }});
    // One sample per interaction state, each showing the three check values and both radio values.
    // The index is captured by value, so every lambda keeps the state its title names.
    for (int i = 0; i < 4; ++i) {
        s.push_back({std::wstring(L"Check boxes, ") + kStateNames[i], [&vm, i](CDC* dc, CRect a) {
                         // Cuts a cell down to a square of 15 pixels at its left. The area is
                         // captured by reference, which is fine because this helper is used and
                         // discarded within the same painting.
                         auto box = [&a](int index) {
                             CRect rect = Slot(a, index, 4, 15);
                             rect.right = rect.left + 15;
                             return rect;
                         };
                         for (int state = 0; state < 3; ++state) {
                             // The last flag is the enabled one, so it is written as i != 3, while
                             // the hot and pressed flags are true on a match. For i = 0 the result
                             // is neither hot nor pressed, but enabled.
                             vm.OnDrawCheckBoxEx(dc, box(state), state, i == 1, i == 2, i != 3);
                         }
                         vm.OnDrawRadioButton(dc, box(3), FALSE, i == 1, i == 2, i != 3);
                         CRect on = box(3);
                         // The selected radio button is put under the unselected one in the fourth
                         // column. The offset of 24 leaves 9 pixels between the two boxes of 15.
                         on.OffsetRect(0, 24);
                         vm.OnDrawRadioButton(dc, on, TRUE, i == 1, i == 2, i != 3);
                     }});
    }
    s.push_back({L"Spin: none, up, down, off", [&vm](CDC* dc, CRect a) {
                     // Four values in the order the title lists them: none, up, down, off. The
                     // same value is then used twice, for the upright spin control and for the
                     // sideways one below it.
                     const int states[] = {0, 1, 2, 0x10};
                     for (int i = 0; i < 4; ++i) {
                         CRect rect = Slot(a, i, 4, 30);
                         rect.right = rect.left + 16;
                         vm.OnDrawSpinButtons(dc, rect, states[i], FALSE, NULL);
                         // Derived from the upright rectangle, so it stays in its column: that one
                         // is 16 by 30 and ends at top + 40, and this one is 28 by 14, from top +
                         // 44 to top + 58.
                         CRect horz(rect.left, rect.bottom + 4, rect.left + 28, rect.bottom + 18);
                         vm.OnDrawSpinButtons(dc, horz, states[i], TRUE, NULL);
                     }
                 }});
    s.push_back({L"Date-time drop, calendar colours", [&vm](CDC* dc, CRect a) {
                     for (int i = 0; i < 3; ++i) {
                         // Asking for six cells but filling three gives narrow buttons in the left
                         // half of the area, closer to the shape of a drop button than a third of
                         // the width would be.
                         CRect rect = Slot(a, i, 6, 18);
                         vm.OnDrawDateTimeDropButton(dc, rect, i == 2, i == 1, FALSE, NULL);
                     }
                     RUZA_CALENDAR_PALETTE colors;
                     // The palette is not initialised above, so this call has to fill it before
                     // the swatches copy from it. The swatches show the colours themselves, as no
                     // calendar is drawn.
                     vm.GetCalendarColors(NULL, colors);
                     const COLORREF swatches[] = {colors.clrCaption, colors.clrCaptionText, colors.clrSelected,
                                                  colors.clrSelectedText, colors.clrTodayBorder};
                     for (int i = 0; i < 5; ++i) {
                         // Squares of 20 at a step of 24: the first spans left + 6 to left + 26,
                         // the fifth left + 102 to left + 122.
                         dc->FillSolidRect(CRect(a.left + 6 + i * 24, a.top + 40, a.left + 26 + i * 24, a.top + 60),
                                           swatches[i]);
                     }
                 }});
    s.push_back({L"Expand boxes, control borders", [&vm](CDC* dc, CRect a) {
                     vm.OnDrawExpandingBox(dc, CRect(a.left + 6, a.top + 10, a.left + 15, a.top + 19), FALSE,
                                           GetGlobalData().colorBarShadow);
                     vm.OnDrawExpandingBox(dc, CRect(a.left + 20, a.top + 10, a.left + 29, a.top + 19), TRUE,
                                           GetGlobalData().colorBarShadow);
                     vm.OnDrawControlBorder(dc, CRect(a.left + 40, a.top + 6, a.left + 90, a.top + 30), NULL, FALSE);
                     vm.OnDrawCalculatorBorder(dc, CRect(a.left + 100, a.top + 6, a.right - 6, a.top + 30), NULL, FALSE);
                 }});
    s.push_back({L"Calculator keys, display", [&vm](CDC* dc, CRect a) {
                     CRect display(a.left + 4, a.top + 4, a.right - 4, a.top + 22);
                     // The display is painted before its number, since both use the same
                     // rectangle. The text is right aligned, and its trailing space keeps the
                     // digits off the frame.
                     vm.OnDrawCalculatorDisplay(dc, display, L"12", FALSE, NULL);
                     Text(dc, L"12 ", display, GetGlobalData().colorWindowText, DT_RIGHT);
                     const wchar_t* keys[] = {L"7", L"+", L"C"};
                     const UINT commands[] = {0, 5, 11};
                     // One index selects the key's label, its command and its button state
                     // together. Three buttons thus cover three kinds of key and three states, but
                     // not every pairing of them. The arrays of labels and commands must stay in
                     // the same order.
                     for (int state = 0; state < 3; ++state) {
                         CRect key(a.left + 4 + state * 40, a.top + 30, a.left + 38 + state * 40, a.top + 52);
                         vm.OnFillCalculatorButton(dc, key, NULL, state, 0, NULL);
                         Text(dc, keys[state], key, vm.GetCalculatorButtonTextColor(FALSE, commands[state]), DT_CENTER);
                     }
                 }});
    s.push_back({L"Browse, clear buttons", [&vm](CDC* dc, CRect a) {
                     static CRuzaEdit edit;
                     static CRuzaButton button;
                     for (int i = 0; i < 2; ++i) {
                         COLORREF text = 0;
                         vm.OnDrawBrowseButton(dc, Slot(a, i, 4, 20), &edit, i, text);
                         // The button is static and keeps its flags between paintings. Both are
                         // assigned in each pass, so the first cell is reset to normal even after
                         // an earlier painting left the button pushed and highlighted.
                         button.SetPushed(i == 1);
                         button.SetHighlighted(i == 1);
                         vm.OnDrawClearButton(dc, &button, Slot(a, 2 + i, 4, 20));
                     }
                 }});
    s.push_back({L"Aux: sunken, raised, caption", [&vm](CDC* dc, CRect a) {
                     // Each background is filled before its frame on the same cell; in the other
                     // order the fill would erase the frame.
                     vm.OnFillAuxBackground(dc, NULL, Slot(a, 0, 3, 30));
                     vm.OnDrawAuxSunkenFrame(dc, NULL, Slot(a, 0, 3, 30));
                     vm.OnFillAuxLightBackground(dc, NULL, Slot(a, 1, 3, 30));
                     vm.OnDrawAuxRaisedFrame(dc, NULL, Slot(a, 1, 3, 30));
                     CRect caption = Slot(a, 2, 3, 30);
                     Text(dc, L"Cap", caption, vm.OnFillAuxCaption(dc, caption), DT_CENTER);
                 }});
    s.push_back({L"Item list: group, names, marker", [&vm](CDC* dc, CRect a) {
                     static CRuzaItemListCtrl list;
                     COLORREF back = 0;
                     vm.OnFillItemListBackground(dc, &list, a, back);
                     CRect group(a.left + 2, a.top + 2, a.right - 2, a.top + 16);
                     vm.OnFillItemListGroup(dc, &list, group);
                     for (BOOL selected : {FALSE, TRUE}) {
                         // The selected flag again serves as the row number: the rows cover top +
                         // 18 to top + 32 and top + 34 to top + 48, with a gap of 2. The command
                         // cell next to it takes its top and bottom from this rectangle, so the
                         // two stay level.
                         CRect name(a.left + 2, a.top + 18 + selected * 16, a.left + 80, a.top + 32 + selected * 16);
                         Text(dc, L" Name", name, vm.OnFillItemListItemName(dc, &list, name, selected, TRUE));
                         CRect commands(a.left + 82, name.top, a.right - 20, name.bottom);
                         vm.OnFillItemListCommands(dc, &list, commands);
                     }
                     vm.OnDrawItemListMarker(dc, &list, CRect(a.right - 18, a.top + 18, a.right - 2, a.top + 34), FALSE);
                     vm.OnDrawItemListButton(dc, &list, CRect(a.right - 18, a.top + 38, a.right - 2, a.top + 52), TRUE, FALSE);
                     vm.OnDrawItemListThemedButton(dc, &list, CRect(a.left + 2, a.top + 52, a.left + 60, a.top + 66), FALSE,
                                                   TRUE, FALSE);
                 }});
}

// The tab styles whose slanted sides take room of their own.
BOOL IsSlantedTabStyle(CRuzaTabWnd::Style style) {
    // Decides two things in AddTabs: whether SlantedTabWidths replaces the default widths, and
    // whether a tab that does not fit in the row is left out instead of clipped. Flat tabs are not
    // in the list, as they have their own width function.
    return style == CRuzaTabWnd::STYLE_3D_NOTEBOOK || style == CRuzaTabWnd::STYLE_3D_SLANTED ||
           style == CRuzaTabWnd::STYLE_3D_TRAPEZOID_SCROLLED;
}

// The sheet tabs' widths as the tab window measures them in a slanted
// style: the label and its margins, the slant, and the close button on
// the active first tab; answers how far each tab runs under the next.
int SlantedTabWidths(CDC* dc, CRuzaTabWnd::Style style, int (&widths)[3]) {
    // The row height, which must equal the 20 that SheetTabs and AddTabs use, because the slant
    // and the close button are sized from it.
    constexpr int kRow = 20;
    const int image = CRuzaTabWnd::TAB_IMAGE_MARGIN;
    for (int i = 0; i < 3; ++i) {
        // The measurement uses the font selected in the DC, so the caller has to select the tab
        // font before calling. The full row height is added for the slant; the notebook style gets
        // two more image margins.
        widths[i] = image + dc->GetTextExtent(kTabLabels[i]).cx + 2 * CRuzaTabWnd::TAB_TEXT_MARGIN + kRow;
        if (style == CRuzaTabWnd::STYLE_3D_NOTEBOOK)
            widths[i] += 2 * image;
        // Tab 0 is the active one in SheetTabs and carries the close button, so it alone is
        // widened, by 18 pixels.
        if (i == 0)
            widths[i] += kRow - 2;
    }
    // The overlap is the row height less one or two image margins. If the margin were 4, for
    // example, the trapezoid style would give 20 - 8 - 1 = 11 and the others 20 - 4 - 1 = 15. The
    // result is then -10 or -14: negative, because the caller adds it to a tab's width to find
    // where the next tab starts.
    const int overlap = style == CRuzaTabWnd::STYLE_3D_TRAPEZOID_SCROLLED ? kRow - 2 * image - 1 : kRow - image - 1;
    return 1 - overlap;
}

// Flat tabs as the tab window lays them out: the label and its margins,
// the active tab widened for its close button, each tab reaching half a
// row into the next one's slanted side. Returns the advance past a width.
int FlatTabWidths(CDC* dc, int (&widths)[3]) {
    constexpr int kRow = 20;
    for (int i = 0; i < 3; ++i) {
        // Here half the row height stands for the slanted side. A label 30 wide gives 40 plus the
        // two text margins, and 18 more for the first tab. As in the slanted case, the right font
        // has to be selected beforehand.
        widths[i] = dc->GetTextExtent(kTabLabels[i]).cx + 2 * CRuzaTabWnd::TAB_TEXT_MARGIN + kRow / 2;
        if (i == 0)
            widths[i] += kRow - 2;
    }
    // With a row of 20 this is -9, so the next tab starts 9 pixels before the right edge of the
    // previous one.
    return 1 - kRow / 2;
}

// The close button as the tab window places it: a square at the tab's
// right end, moved left by the look's tab offset and, for flat and rounded
// tabs, off the slanted side by half the row; a glyph's size plus 6.
CRect CloseRectAsTabWindow(CRuzaVisualManager& vm, const SheetTabs& tabs, const CRect& tab) {
    // The numbers in this function can be followed with a glyph 9 high, a tab 20 high and no look
    // offset: the size is 15, and the starting rectangle is the 20 by 20 square at the tab's right
    // end.
    const int size = CRuzaMenuGlyphImages::GetSize().cy + 6;
    CRect rect(tab.right - tab.Height(), tab.top, tab.right, tab.bottom);
    rect.DeflateRect(0, 1);
    rect.bottom = rect.top + size;
    // Centres the button vertically: (20 - 2 - 15 + 2) / 2 gives 2, so with the deflation above it
    // starts 3 pixels below the tab's top. The maximum with 0 stops a button taller than the tab
    // from being moved up beyond it.
    rect.OffsetRect(-vm.GetTabHorzOffset(&tabs), std::max(0, (tab.Height() - 2 - size + 2) / 2));
    if (tabs.IsFlatTab() || tabs.IsTrapezoidStyle()) rect.OffsetRect(-tab.Height() / 2, 0);
    // The rectangle is still as wide as the tab is high, so it is narrowed around its centre. In
    // the example the centre is right - 10 and the result runs from right - 17 to right - 2; for
    // flat or trapezoid tabs it is 10 further left.
    const int left = rect.CenterPoint().x - size / 2;
    return CRect(left, rect.top, left + size, rect.bottom);
}

// Appends twelve tab samples, six styles with the tab row above and below the page, and then the
// tab buttons and borders. The drawing goes through fixed stages: select the pen, brush and font,
// erase the row, measure the tabs, place them, draw them under a clip, and restore the DC.
void AddTabs(std::vector<Sample>& s, CRuzaVisualManager& vm) {
    struct Style {
        const wchar_t* name;
        CRuzaTabWnd::Style style;
    };
    const Style styles[] = {{L"3D", CRuzaTabWnd::STYLE_3D},
                            {L"flat", CRuzaTabWnd::STYLE_FLAT},
                            {L"style 4", CRuzaTabWnd::STYLE_3D_NOTEBOOK},
                            {L"style 5", CRuzaTabWnd::STYLE_3D_SLANTED},
                            {L"rounded", CRuzaTabWnd::STYLE_3D_TRAPEZOID_SCROLLED},
                            {L"style 8", CRuzaTabWnd::STYLE_POINTER}};
    for (const Style& style : styles) {
        for (auto location : {CRuzaBaseTabWnd::LOCATION_TOP, CRuzaBaseTabWnd::LOCATION_BOTTOM}) {
            const std::wstring name = std::wstring(L"Tabs ") + style.name +
                                      (location == CRuzaBaseTabWnd::LOCATION_TOP ? L", above" : L", below");
            // The style entry is captured by value, because the array it comes from is a local of
            // this function.
            s.push_back({name, [&vm, style, location](CDC* dc, CRect a) {
                             const BOOL above = location == CRuzaBaseTabWnd::LOCATION_TOP;
                             // The row and the page are computed so that they touch. Above, the
                             // row starts at top + 14 and the page 20 pixels below that; below,
                             // the row starts at bottom - 30 and the page ends there.
                             const int row = above ? a.top + 14 : a.bottom - 30;
                             CRect page(a.left + 2, above ? row + 20 : a.top + 6, a.right - 2, above ? a.bottom - 4 : row);
                             SheetTabs tabs(style.style, location, page);
                             tabs.EnableActiveTabCloseButton(TRUE);
                             dc->FillSolidRect(page, GetGlobalData().colorWindow);
                             COLORREF shadow, text, highlight, face, dark, light;
                             CBrush* faceBrush = NULL;
                             CBrush* darkBrush = NULL;
                             // Supplies the colours and brushes for this tab window, so it has to
                             // run before the pen is built from the shadow colour and the face
                             // brush is selected.
                             vm.GetTabFrameColors(&tabs, shadow, text, highlight, face, dark, light, faceBrush, darkBrush);
                             CPen pen(PS_SOLID, 1, shadow);
                             CPen* oldPen = dc->SelectObject(&pen);
                             CBrush* oldBrush = dc->SelectObject(faceBrush);
                             // The font must be in place before the widths are measured further
                             // down; otherwise the tabs would be sized for a different font than
                             // the one they are drawn in.
                             CFont* oldFont = dc->SelectObject(&GetGlobalData().fontRegular);
                             dc->SetBkMode(TRANSPARENT);
                             dc->SetTextColor(text);
                             CRect rectTabs(a.left + 2, row, a.right - 2, row + 20);
                             vm.OnEraseTabsArea(dc, rectTabs, &tabs);
                             if (style.style == CRuzaTabWnd::STYLE_POINTER) {
                                 CRect active(a.left + 8, row, a.left + 58, row + 20);
                                 vm.OnDrawTabsPointer(dc, &tabs, rectTabs, 6, &active);
                             }
                             // Inactive tabs first, the active one last and on top.
                             int widths[] = {62, 48, 48};
                             int advance = tabs.IsFlatTab() ? FlatTabWidths(dc, widths) : 0;
                             if (IsSlantedTabStyle(style.style))
                                 advance = SlantedTabWidths(dc, style.style, widths);
                             int x = a.left + 8;
                             CRect rects[3];
                             for (int i = 0; i < 3; ++i) {
                                 rects[i].SetRect(x, row, x + widths[i], row + 20);
                                 x += widths[i] + advance;
                             }
                             // As a scrolled tab row: a slanted tab the strip cannot
                             // hold whole is left out.
                             const int saved = dc->SaveDC();
                             dc->IntersectClipRect(rectTabs);
                             // A tab window would work this out during layout; here it must be
                             // stored before the active tab is drawn, as the look finds the close
                             // button's place in the tab's own data.
                             tabs.Info(0).m_rectClose = CloseRectAsTabWindow(vm, tabs, rects[0]);
                             // Drawn from right to left, so that tab 1 covers the part of tab 2 it
                             // overlaps, and the active tab then covers tab 1. Counting upwards
                             // would turn the overlaps round.
                             for (int i = 2; i >= 1; --i) {
                                 if (rects[i].right <= rectTabs.right || !IsSlantedTabStyle(style.style))
                                     vm.OnDrawTab(dc, rects[i], i, FALSE, &tabs);
                             }
                             vm.OnDrawTab(dc, rects[0], 0, TRUE, &tabs);
                             // This has to come before the objects are put back. RestoreDC selects
                             // again whatever was selected at the time of SaveDC, including the
                             // local pen; done last, it would leave the DC holding a pen that is
                             // destroyed at the end of the lambda.
                             dc->RestoreDC(saved);
                             dc->SelectObject(oldFont);
                             dc->SelectObject(oldBrush);
                             dc->SelectObject(oldPen);
                         }});
        }
    }
    s.push_back({L"Tab buttons: close, pin, scroll", [&vm](CDC* dc, CRect a) {
                     // Each column shows one combination of flags for three kinds of button,
                     // stacked at a distance of 22: the rows of 16 pixels start at top + 10, top +
                     // 32 and top + 54. Column 0 is plain, 1 is hot, and 2 hot and pressed; column
                     // 3 repeats the hot state, and for the pin it shows the other pin position.
                     for (int i = 0; i < 4; ++i) {
                         CRect rect = Slot(a, i, 4, 16);
                         rect.right = rect.left + 16;
                         vm.OnDrawTabCloseButton(dc, rect, NULL, i >= 1, i == 2, FALSE);
                         rect.OffsetRect(0, 22);
                         vm.OnDrawTabPinButton(dc, rect, NULL, i % 2 == 0, i >= 1, i == 2);
                         rect.OffsetRect(0, 22);
                         vm.OnDrawTabButton(dc, rect, NULL, 14, i >= 1, i == 2, FALSE);
                     }
                 }});
    s.push_back({L"Tab area edge, window border", [&vm](CDC* dc, CRect a) {
                     SheetTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM, a);
                     // This pen is passed to the look by pointer and is not selected into the DC
                     // here, so there is nothing to put back before it is destroyed.
                     CPen pen(PS_SOLID, 1, GetGlobalData().colorBarDarkShadow);
                     vm.OnDrawTabWndBorder(dc, &tabs, CRect(a.left + 4, a.top + 4, a.right - 4, a.bottom - 20),
                                           GetGlobalData().colorBarShadow, &pen);
                     vm.OnDrawTabsAreaEdge(dc, &tabs, FALSE, CRect(a.left + 4, a.bottom - 16, a.right - 4, a.bottom - 4),
                                           &GetGlobalData().brushBarFace, &pen);
                     static CRuzaButton button;
                     CRect rect(a.left + 10, a.top + 10, a.left + 30, a.top + 30);
                     vm.OnFillTabButton(dc, rect, &button);
                     vm.OnDrawTabButtonBorder(dc, rect, &button, 0, NULL);
                 }});
}

// Appends the grid samples, which share two grids, one marked as focused and one not. The look
// functions are called directly, part by part, since no grid window exists to paint itself:
// header, corner, columns, row headers, cells.
void AddGrid(std::vector<Sample>& s, CRuzaVisualManager& vm) {
    // Static because the lambdas use both grids after this function has returned. The loop's
    // pointer is captured by value and stays valid for the same reason.
    static SheetGrid focused(TRUE, vm);
    static SheetGrid unfocused(FALSE, vm);
    for (SheetGrid* grid : {&focused, &unfocused}) {
        s.push_back({grid == &focused ? L"Grid rows, focused" : L"Grid rows, unfocused", [&vm, grid](CDC* dc, CRect a) {
                         CRect header(a.left + 2, a.top + 2, a.right - 2, a.top + 18);
                         vm.OnFillGridHeaderBackground(grid, dc, header);
                         // The corner takes the first 16 pixels of the header. Columns start at
                         // its right edge and are 64 wide, and the row headers further down use
                         // its right edge too, so this width fixes the layout of the whole sample.
                         CRect corner(header.left, header.top, header.left + 16, header.bottom);
                         vm.OnFillGridSelectAllAreaBackground(grid, dc, corner, FALSE);
                         vm.OnDrawGridSelectAllAreaMarker(grid, dc, corner, FALSE, FALSE);
                         vm.OnDrawGridSelectAllAreaBorder(grid, dc, corner, FALSE);
                         for (int column = 0; column < 2; ++column) {
                             CRect item(corner.right + column * 64, header.top, corner.right + (column + 1) * 64,
                                        header.bottom);
                             vm.OnDrawGridHeaderItemBorder(grid, dc, item, FALSE);
                             Text(dc, column ? L" Status" : L" File", item, GetGlobalData().colorBarText);
                             vm.OnDrawGridHeaderSortArrow(grid, dc, CRect(item.right - 14, item.top, item.right - 2,
                                                                          item.bottom),
                                                          column == 0);
                         }
                         for (int row = 0; row < 4; ++row) {
                             // Rows are 16 high and start directly under the header, which ends at
                             // top + 18: row 0 covers 18 to 34, row 3 covers 66 to 82. The cell
                             // takes the rest of the width from the row header's right edge.
                             CRect rowHeader(header.left, header.bottom + row * 16, corner.right, header.bottom + 16 + row * 16);
                             vm.OnFillGridRowHeaderBackground(grid, dc, rowHeader);
                             vm.OnDrawGridRowHeaderItemBorder(grid, dc, rowHeader, FALSE);
                             CRect cell(rowHeader.right, rowHeader.top, header.right, rowHeader.bottom);
                             // The four rows show different flags: row 0 has none, row 1 the
                             // first, row 2 the first and second, and row 3 the third alone. The
                             // result is kept in a variable because it is not always a usable
                             // colour.
                             COLORREF text = vm.OnFillGridItemSelection(grid, dc, cell, row == 1 || row == 2, row == 2,
                                                                        row == 3);
                             // A result of -1 is treated as the look giving no text colour of its
                             // own, and the window's text colour is used in its place. Passing -1
                             // on to SetTextColor would not name a real colour.
                             Text(dc, L" C:\\pdf\\report.pdf", cell,
                                  text == (COLORREF)-1 ? GetGlobalData().colorWindowText : text);
                             if (row == 2) {
                                 vm.OnDrawGridSelectionBorder(grid, dc, cell);
                             }
                         }
                     }});
    }
    s.push_back({L"Group-by box, group rows", [&vm](CDC* dc, CRect a) {
                     CRect box(a.left + 2, a.top + 2, a.right - 2, a.top + 26);
                     vm.OnFillGridGroupByBoxBackground(dc, box);
                     CRect title(box.left + 6, box.top + 4, box.left + 70, box.bottom - 4);
                     Text(dc, L" Status", title, vm.OnFillGridGroupByBoxTitleBackground(dc, title));
                     for (int i = 0; i < 2; ++i) {
                         CRect row(a.left + 2, a.top + 30 + i * 18, a.right - 2, a.top + 46 + i * 18);
                         // The first group row belongs to the focused grid and the second to the
                         // unfocused one, so both selection colours can be compared. The label
                         // begins with spaces to leave room for the expand box, which is drawn
                         // over the row afterwards.
                         Text(dc, L"     Done (3)", row, vm.OnFillGridGroupRow(i ? &unfocused : &focused, dc, row, TRUE));
                         vm.OnDrawGridExpandingBox(dc, CRect(row.left + 3, row.top + 3, row.left + 12, row.top + 12), i == 0,
                                                   GetGlobalData().colorBarShadow);
                         // Rows are 16 high at a step of 18, so two pixels remain free below each.
                         // The line takes the first of them, at top + 46 for the first row, and
                         // the next row starts at top + 48 without covering it.
                         vm.OnFillGridLine(&focused, dc, CRect(row.left, row.bottom, row.right, row.bottom + 1));
                     }
                 }});
    s.push_back({L"Caption row, data bars, empty", [&vm](CDC* dc, CRect a) {
                     CRect caption(a.left + 2, a.top + 2, a.right - 2, a.top + 20);
                     Text(dc, L" Page 1", caption, vm.OnFillGridCaptionRow(&focused, dc, caption));
                     vm.OnDrawGridDataBar(NULL, dc, CRect(a.left + 4, a.top + 26, a.left + 100, a.top + 36));
                     vm.OnDrawGridDataBar(NULL, dc, CRect(a.left + 4, a.top + 40, a.left + 60, a.top + 50));
                     vm.OnFillGridEmptyArea(&focused, dc, CRect(a.left + 110, a.top + 26, a.right - 2, a.bottom - 2));
                     COLORREF low, middle, high;
                     // Fills the three colours, which have no value before this call. They are
                     // shown as adjoining squares of 20 pixels, so the steps of the scale can be
                     // seen next to each other.
                     vm.GetGridColorScaleColors(NULL, low, middle, high);
                     dc->FillSolidRect(CRect(a.left + 4, a.top + 54, a.left + 24, a.top + 64), low);
                     dc->FillSolidRect(CRect(a.left + 24, a.top + 54, a.left + 44, a.top + 64), middle);
                     dc->FillSolidRect(CRect(a.left + 44, a.top + 54, a.left + 64, a.top + 64), high);
                 }});
    s.push_back({L"Header item, chooser, menu button", [&vm](CDC* dc, CRect a) {
                     vm.OnFillGridHeaderItem(&focused, dc, Slot(a, 0, 3, 20));
                     CRect selected = Slot(a, 1, 3, 20);
                     Text(dc, L" Size", selected, vm.OnDrawGridColumnChooserItem(&focused, dc, selected, TRUE));
                     CRect button = Slot(a, 2, 3, 20);
                     // The menu button is drawn on top of a header item, so its background has to
                     // be painted first in the same cell.
                     vm.OnFillGridHeaderItem(&focused, dc, button);
                     vm.OnDrawGridHeaderMenuButton(&focused, dc, button, TRUE, FALSE, FALSE);
                     vm.OnFillAuxGroupRow(&focused, dc, CRect(a.left + 4, a.top + 40, a.right - 4, a.top + 56), TRUE, FALSE);
                 }});
}

void AddPlanner(std::vector<Sample>& s, CRuzaVisualManager& vm) {
    // The planner is declared before the two views because they are constructed with its address.
    // Static objects are destroyed in reverse order, so the views also go before the planner they
    // refer to. The samples below share all three, and a setting changed on the planner remains
    // until it is changed again.
    static CRuzaPlannerManagerCtrl planner;
    static SheetView<CRuzaPlannerViewDay> day(&planner);
    static SheetView<CRuzaPlannerViewMonth> month(&planner);
    s.push_back({L"Planner captions: plain, today, sel.", [&vm](CDC* dc, CRect a) {
                     for (int i = 0; i < 3; ++i) {
                         CRect rect = Slot(a, i, 3, 22);
                         // Cell 0 is plain, cell 1 carries the today flag and cell 2 the selected
                         // flag. The fill returns the colour that the caption text is then drawn
                         // with, so the two calls belong together.
                         const COLORREF text = vm.OnFillPlannerCaption(dc, &day, rect, i == 1, i == 2);
                         vm.OnDrawPlannerCaptionText(dc, &day, rect, L"Mon 3", text, 1, FALSE);
                     }
                     CRect highlight(a.left + 4, a.top + 40, a.right - 4, a.top + 60);
                     vm.OnFillPlannerCaption(dc, &month, highlight, FALSE, FALSE);
                     vm.OnDrawPlannerCaptionText(dc, &month, highlight, L"June", GetGlobalData().colorBarText, 2, TRUE);
                 }});
    for (auto type : {CRuzaPlannerManagerCtrl::TypeDay, CRuzaPlannerManagerCtrl::TypeWeek}) {
        s.push_back({type == CRuzaPlannerManagerCtrl::TypeDay ? L"Day slots: working, other" : L"Week slots: working, other",
                     [&vm, type](CDC* dc, CRect a) {
                         // The type is set at painting time, not when the sample is added, because
                         // the day and week samples share one planner and would both see the type
                         // set last.
                         planner.m_Type = type;
                         planner.SetBackgroundColor(RGB(255, 220, 140));
                         COLORREF line = 0;
                         CRect bar(a.left + 2, a.top + 2, a.left + 30, a.bottom - 2);
                         Text(dc, L"9", bar, vm.OnFillPlannerTimeBar(dc, &day, bar, line), DT_CENTER);
                         vm.OnDrawAppointment(dc, &day, CRect(a.left + 32, a.top + 2, a.right - 2, a.top + 30), TRUE);
                         vm.OnDrawAppointment(dc, &day, CRect(a.left + 32, a.top + 32, a.right - 2, a.bottom - 2), FALSE);
                         // The hour line is drawn with a local pen, so the old pen is selected
                         // again before this one is destroyed. The line lies at top + 31, between
                         // the first slot, which ends at top + 30, and the second, which starts at
                         // top + 32.
                         CPen pen(PS_SOLID, 1, vm.GetPlannerHourLineColor(&day, TRUE, TRUE));
                         CPen* old = dc->SelectObject(&pen);
                         dc->MoveTo(a.left + 32, a.top + 31);
                         dc->LineTo(a.right - 2, a.top + 31);
                         dc->SelectObject(old);
                         // Replaces the background colour chosen for this sample, so that it does
                         // not show up in other samples drawn with the same planner.
                         planner.SetBackgroundColor(0xFF000000);
                     }});
    }
    s.push_back({L"Appointments: plain, selected", [&vm](CDC* dc, CRect a) {
                     for (int i = 0; i < 2; ++i) {
                         COLORREF fill = 0xFF000000, fill2 = 0, frame = 0, frame2 = 0, text = 0xFF000000;
                         vm.GetAppointmentColors(&month, i == 1, FALSE, 0x1, fill, fill2, frame, frame2, text);
                         CRect rect(a.left + 6, a.top + 8 + i * 28, a.right - 6, a.top + 30 + i * 28);
                         // The two fill colours split the appointment into an upper and a lower
                         // half. The rectangle is 22 high, which gives 11 and 11; an odd height
                         // would leave its last row unpainted, because the division rounds down.
                         // The frame comes afterwards, since both fills reach the edges.
                         dc->FillSolidRect(rect.left, rect.top, rect.Width(), rect.Height() / 2, fill);
                         dc->FillSolidRect(rect.left, rect.top + rect.Height() / 2, rect.Width(), rect.Height() / 2, fill2);
                         dc->Draw3dRect(rect, frame, frame2);
                         Text(dc, L" Review", rect, text);
                     }
                 }});
    // The 288 clock icons, two hours a cell, a half hour a row.
    static CRuzaPlannerClockIcons clocks;
    // Twelve samples of 4 rows with 6 icons each make up the 288. The title needs 23 characters
    // and its terminator, which fits the buffer of 32.
    for (int hour = 0; hour < 24; hour += 2) {
        wchar_t label[32];
        swprintf(label, 32, L"Clock icons %02d:00-%02d:55", hour, hour + 1);
        s.push_back({label, [hour](CDC* dc, CRect a) {
                         const CSize size = clocks.GetIconSize();
                         for (int row = 0; row < 4; ++row)
                             for (int step = 0; step < 6; ++step) {
                                 // Odd rows hold the second half of an hour, and row / 2 moves on
                                 // to the next hour. In the sample that starts at 8, row 3 and
                                 // step 2 give hour 8 + 1 = 9 and minute 30 + 10 = 40, so the icon
                                 // for 9:40 is drawn.
                                 const int minute = (row % 2) * 30 + step * 5;
                                 // The spacing comes from the icon's own size, plus 2 across and 3
                                 // down, so neighbouring icons do not touch even if their size
                                 // changes.
                                 clocks.DrawIcon(dc, CPoint(a.left + 4 + step * (size.cx + 2), a.top + 3 + row * (size.cy + 3)),
                                                 hour + row / 2, minute);
                             }
                     }});
    }
    s.push_back({L"Planner header, items, areas", [&vm](CDC* dc, CRect a) {
                     vm.OnFillPlannerHeader(dc, &day, CRect(a.left + 2, a.top + 2, a.right - 2, a.top + 16));
                     vm.OnFillPlannerHeaderItem(dc, &day, Slot(a, 0, 3, 16));
                     vm.OnDrawPlannerHeaderItemBorder(dc, &day, Slot(a, 1, 3, 16));
                     vm.OnFillPlannerWeekBar(dc, &day, Slot(a, 2, 3, 16));
                     vm.OnFillPlannerShadowArea(dc, &day, CRect(a.left + 4, a.top + 40, a.left + 70, a.bottom - 4));
                     vm.OnFillPlannerWindowArea(dc, &day, CRect(a.left + 74, a.top + 40, a.right - 4, a.bottom - 4), 0, TRUE);
                 }});
}

// Appends the samples for lists, group boxes, tooltips, sliders, pins and the auxiliary frames and
// bars. Many of the calls pass NULL where the look expects a control, so these samples also
// exercise the look without a window behind the drawing.
void AddLists(std::vector<Sample>& s, CRuzaVisualManager& vm) {
    s.push_back({L"List and combo items", [&vm](CDC* dc, CRect a) {
                     vm.OnFillListBox(dc, NULL, a);
                     for (int i = 0; i < 3; ++i) {
                         CRect item(a.left + 2, a.top + 2 + i * 16, a.left + 78, a.top + 18 + i * 16);
                         // Row 0 has no flag, row 1 the second flag and row 2 both. A returned -1
                         // is replaced by the window's text colour, just as for the grid cells.
                         const COLORREF text = vm.OnFillListBoxItem(dc, NULL, i, item, i == 2, i >= 1);
                         Text(dc, L" Item", item, text == (COLORREF)-1 ? GetGlobalData().colorWindowText : text);
                         CRect combo(a.left + 80, item.top, a.right - 2, item.bottom);
                         Text(dc, L" Entry", combo, vm.OnFillComboBoxItem(dc, NULL, i, combo, i == 2, i >= 1));
                     }
                 }});
    s.push_back({L"Group boxes", [&vm](CDC* dc, CRect a) {
                     dc->SelectObject(&GetGlobalData().fontRegular);
                     dc->SetTextColor(GetGlobalData().colorBarText);
                     dc->SetBkMode(TRANSPARENT);
                     vm.OnDrawGroup(dc, NULL, CRect(a.left + 4, a.top + 2, a.left + 90, a.bottom - 4), L"Options");
                     vm.OnDrawGroup(dc, NULL, CRect(a.left + 96, a.top + 2, a.right - 4, a.bottom - 4), CString());
                 }});
    s.push_back({L"Tooltip, link colours", [&vm](CDC* dc, CRect a) {
                     // Both colours start with a usable value and are handed to the fill. The
                     // frame and the text are drawn with whatever they hold afterwards, so the
                     // fill must come first; it would also cover the frame otherwise.
                     COLORREF text = GetGlobalData().colorWindowText, border = GetGlobalData().colorWindowText;
                     CRect tip(a.left + 4, a.top + 4, a.right - 4, a.top + 28);
                     vm.OnFillToolTip(dc, NULL, tip, text, border);
                     dc->Draw3dRect(tip, border, border);
                     Text(dc, L" Repairs the file", tip, text);
                     Text(dc, L" link", CRect(a.left + 4, a.top + 34, a.left + 60, a.top + 50), vm.GetURLLinkColor(NULL, FALSE));
                     Text(dc, L" hover", CRect(a.left + 64, a.top + 34, a.right, a.top + 50), vm.GetURLLinkColor(NULL, TRUE));
                 }});
    s.push_back({L"Sliders: channel, thumbs, tics", [&vm](CDC* dc, CRect a) {
                     vm.OnDrawSliderChannel(dc, NULL, FALSE, CRect(a.left + 8, a.top + 20, a.right - 8, a.top + 24), FALSE);
                     for (int i = 0; i < 4; ++i) {
                         // Thumb and tic share this position, 34 pixels further for each state.
                         // The thumb is 10 wide and the tic one pixel wide at x + 4, close to the
                         // thumb's middle. The thumb spans top + 12 to top + 32 and the channel
                         // top + 20 to top + 24, so both are centred on top + 22; the channel is
                         // drawn first and passes behind the thumbs.
                         const int x = a.left + 16 + i * 34;
                         vm.OnDrawSliderThumb(dc, NULL, CRect(x, a.top + 12, x + 10, a.top + 32), i == 1, i == 2, i == 3,
                                              FALSE, FALSE, FALSE, FALSE);
                         vm.OnDrawSliderTic(dc, NULL, CRect(x + 4, a.top + 36, x + 5, a.top + 40), FALSE, FALSE, FALSE);
                     }
                     vm.OnDrawSliderSelectionMarker(dc, NULL, CRect(a.left + 20, a.top + 46, a.left + 26, a.top + 52), TRUE,
                                                    FALSE, FALSE, FALSE);
                     vm.OnDrawSliderSelectionMarker(dc, NULL, CRect(a.left + 40, a.top + 46, a.left + 46, a.top + 52), FALSE,
                                                    FALSE, FALSE, FALSE);
                     vm.OnDrawSliderChannel(dc, NULL, TRUE, CRect(a.right - 16, a.top + 8, a.right - 12, a.bottom - 8), FALSE);
                 }});
    s.push_back({L"Pins, dialog, content, size box", [&vm](CDC* dc, CRect a) {
                     vm.OnFillDialogBackground(dc, NULL, CRect(a.left + 2, a.top + 2, a.left + 70, a.bottom - 2));
                     vm.OnFillContentBackground(dc, CRect(a.left + 72, a.top + 2, a.right - 2, a.bottom - 2));
                     // Pinned and not, dark; and the light pin of a highlighted row, on
                     // the highlight it is made for.
                     for (int i = 0; i < 3; ++i) {
                         const CRect pin(a.left + 6 + i * 20, a.top + 8, a.left + 22 + i * 20, a.top + 24);
                         // Has to precede the pin, which would otherwise be covered by the
                         // highlight.
                         if (i == 2) dc->FillSolidRect(pin, GetGlobalData().colorHighlight);
                         vm.OnDrawPinButton(dc, pin, i == 0, i != 2, FALSE, FALSE, FALSE);
                     }
                     dc->SetBkMode(TRANSPARENT);
                     vm.OnDrawDialogSizeBox(dc, NULL, CRect(a.right - 20, a.bottom - 20, a.right - 4, a.bottom - 4));
                     vm.OnDrawAuxLinedArea(dc, NULL, CRect(a.left + 2, a.top + 40, a.left + 70, a.bottom - 2));
                 }});
    s.push_back({L"Aux frames: double, round, pressed", [&vm](CDC* dc, CRect a) {
                     static CRuzaButton pressed;
                     vm.OnDrawAuxDoubleFrame(dc, Slot(a, 0, 4, 24));
                     vm.OnDrawAuxRoundFrame(dc, Slot(a, 1, 4, 24), 4);
                     // The look reads the state from the button object, so the order of setters
                     // and draw calls decides what each cell shows: cell 2 is drawn pushed and
                     // highlighted, cell 3 highlighted but no longer pushed.
                     pressed.SetPushed(TRUE);
                     pressed.SetHighlighted(TRUE);
                     vm.OnDrawAuxPressedFrame(dc, Slot(a, 2, 4, 24), &pressed);
                     pressed.SetPushed(FALSE);
                     vm.OnDrawAuxPressedFrame(dc, Slot(a, 3, 4, 24), &pressed);
                     CRect box(a.left + 4, a.top + 40, a.left + 40, a.top + 60);
                     vm.OnDrawAuxRaisedBox(NULL, dc, &box);
                     pressed.SetChecked(TRUE);
                     pressed.SetHighlighted(FALSE);
                     CRect checked(a.left + 50, a.top + 40, a.left + 90, a.top + 60);
                     Text(dc, L"On", checked, vm.OnFillAuxCheckedButton(dc, checked, &pressed), DT_CENTER);
                     vm.OnDrawAuxCheckedFrame(dc, CRect(a.left + 100, a.top + 40, a.left + 140, a.top + 60), &pressed);
                     vm.OnDrawAuxButtonBorder(dc, &box, &pressed);
                 }});
    s.push_back({L"Aux bars 1/64/2048, arrows", [&vm](CDC* dc, CRect a) {
                     CRuzaToolbarButton item(1, -1, L"Done");
                     const int kinds[] = {1, 64, 2048};
                     const COLORREF colors[] = {RGB(90, 160, 90), RGB(90, 120, 200), RGB(200, 120, 60)};
                     for (int i = 0; i < 3; ++i) {
                         // Bars are 16 high at a step of 18. The edge piece is attached at the
                         // bar's right end, 6 wide and one pixel shorter, and the text is drawn
                         // last so that it stays on top of the fill. The kinds and colours are
                         // parallel arrays read with the same index.
                         CRect bar(a.left + 4, a.top + 4 + i * 18, a.left + 110, a.top + 20 + i * 18);
                         vm.OnFillAuxBar(dc, NULL, &item, bar, kinds[i], colors[i]);
                         vm.OnFillAuxBarEdge(dc, NULL, &item, CRect(bar.right, bar.top, bar.right + 6, bar.bottom - 1), kinds[i],
                                             RGB(60, 60, 60));
                         vm.OnDrawAuxBarText(dc, NULL, &item, bar, kinds[i], RGB(255, 255, 255));
                     }
                     vm.OnDrawAuxArrowHead(dc, NULL, &item, CRect(a.right - 36, a.top + 4, a.right - 20, a.top + 20), 1,
                                           RGB(0, 0, 0));
                     vm.OnDrawAuxArrowHead(dc, NULL, &item, CRect(a.right - 20, a.top + 4, a.right - 4, a.top + 20), 0,
                                           RGB(0, 0, 0));
                     vm.OnDrawAuxArrowDots(dc, NULL, CRect(a.right - 36, a.top + 30, a.right - 4, a.top + 46), 0, RGB(0, 0, 0));
                 }});
}

}  // namespace

// The single entry point of this code, as everything above is local to it. It appends to the
// vector and leaves existing entries alone, and the order of the calls is the order of the samples
// in the vector. The manager is kept by reference in the stored lambdas, so it must stay alive for
// as long as they may be run.
void AddBaseLookSamples(std::vector<Sample>& samples, CRuzaVisualManager& vm) {
    AddBars(samples, vm);
    AddPanes(samples, vm);
    BaseLookSamplesAddControls(samples, vm);
    AddTabs(samples, vm);
    AddGrid(samples, vm);
    AddPlanner(samples, vm);
    AddLists(samples, vm);
}
