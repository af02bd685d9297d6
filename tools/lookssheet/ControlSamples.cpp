// Tabs, header items, grid headers, check boxes, radio buttons, push
// buttons, group boxes, scroll bars, spins, sliders, list items, the
// calculator and planner views, drawn through the active look: the base,
// XP and 2003 looks in the first rows, an Office style in each row after
// them.
#include "ControlSamples.h"
#include "StyleSamples.h"
#include "SheetSample.h"

#include "afx/docview.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaGroup.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/controls/RuzaSliderCtrl.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonLaunchButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The cell sizes that WriteControlPage lays the page out with. Twelve columns of 110 make a page
// 1320 wide, and a sample gets 108 by 56 of its cell. The samples place their parts at fixed
// offsets from the area's corner, up to 108 across, so a smaller cell would cut parts off and a
// larger one would not spread them.
constexpr int kControlCellWidth = 110;
constexpr int kControlCellHeight = 56;
constexpr int kControlLabelHeight = 14;
// Height of the band above each look's samples that carries the look's name; it is counted once
// per row, while the 14-pixel label height is counted for each line of cells.
constexpr int kControlRowLabel = 18;
constexpr int kControlColumns = 12;

// A tab window whose kind and state the page sets.
class CControlSampleTabs : public CRuzaTabWnd {
public:
    // pages: the page area beside the tabs (a tab beyond it is not drawn).
    void Set(BOOL flat, BOOL bottom, int highlighted, const CRect& pages) {
        // The state is written straight into the members, so the window is never created or laid
        // out. One object serves all four tab samples, and for that reason each draw sets every
        // value again before the look reads any of them.
        ModifyTabStyle(flat ? CRuzaTabWnd::STYLE_FLAT : CRuzaTabWnd::STYLE_3D);
        m_rectWndArea = pages;
        m_location = bottom ? LOCATION_BOTTOM : LOCATION_TOP;
        m_iHighlighted = highlighted;
        // Matches the 22-pixel height of the tab rectangles in ControlSamples; change both
        // together.
        m_nTabsHeight = 22;
    }
};

// One cell of the page. The draw function runs once for each look and gets the manager as an
// argument, so it must not keep one from an earlier row. The label is a bare pointer and has to
// outlive the list, which holds for the string literals used here.
struct ControlSample {
    const wchar_t* label;
    std::function<void(CRuzaVisualManager*, CDC*, CRect)> draw;
};

// A scroll bar as the platform draws it, for the looks that leave scroll
// bars to it: arrows, a page track and a raised thumb.
void DrawPlatformScrollBar(CDC* dc, const CRect& rect) {
    // The arrows are square, so their width follows the bar's height: a bar 17 high gets arrows 17
    // wide.
    const int arrow = rect.Height();
    // The brush belongs to the system and must not be deleted; FromHandle only wraps it for the
    // call.
    dc->FillRect(rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_SCROLLBAR)));
    CRect first(rect.left, rect.top, rect.left + arrow, rect.bottom);
    CRect last(rect.right - arrow, rect.top, rect.right, rect.bottom);
    dc->DrawFrameControl(first, DFC_SCROLL, DFCS_SCROLLLEFT);
    dc->DrawFrameControl(last, DFC_SCROLL, DFCS_SCROLLRIGHT);
    // The thumb is a fixed 40 pixels wide, 8 past the left arrow, and stands for no scroll
    // position. In the 100 by 17 bar drawn here it covers 25 to 65 and the right arrow starts at
    // 83, so a much narrower bar would make them overlap.
    CRect thumb(first.right + 8, rect.top, first.right + 48, rect.bottom);
    dc->DrawEdge(thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// A collapsed panel's button.
class CSamplePanelButton : public CRuzaRibbonButton {
public:
    // Lets a look that asks the button take its branch for panel buttons, without a panel having
    // to be laid out and collapsed first.
    BOOL IsDefaultPanelButton() const override { return TRUE; }
};

// The ribbon's parts: tabs, category and panel backs, launch buttons,
// split, group and collapsed-panel buttons, the progress bar and key tips.
template <class Add>
void AddRibbonSamples(Add add) {
    // The bar, categories and panels are static because the draw functions run long after this
    // function has returned. Being static, they are also usable inside the lambdas without a
    // capture.
    static CRuzaRibbonBar bar;
    // The initialiser runs on the first call only, so calling the function again would not add a
    // second Home category to the bar.
    static CRuzaRibbonCategory* home = [] {
        auto* category = new CRuzaRibbonCategory(&bar, L"Home");
        bar.AddCategory(category);
        category->GetTab().SetParentCategory(category);
        return category;
    }();
    static CRuzaRibbonCategory* context = [] {
        auto* category = new CRuzaRibbonCategory(&bar, L"Format");
        bar.AddCategory(category);
        category->GetTab().SetParentCategory(category);
        // Keeps the context ID the category already has and changes only the second value. The 3
        // is the same one the caption gets through SetColor below, so that the tab and its caption
        // are painted as one context.
        category->SetContext(category->GetContextID(), 3);
        return category;
    }();
    static CRuzaRibbonPanel panel(L"Clipboard");
    static CRuzaRibbonPanel contextPanel(L"Shape");
    // The panel samples paint the back of the panel's parent category first, so each panel needs
    // its parent before any of them is drawn.
    panel.SetParentCategory(home);
    contextPanel.SetParentCategory(context);
    // Draws one tab: places the category's own tab object, sets its hot state, lets the look paint
    // it, then writes the name in the colour the look returned. The tab object is shared by the
    // samples, so its highlight is cleared at the end, but its rectangle stays where this call put
    // it.
    auto tab = [](CRuzaVisualManager* vm, CDC* dc, CRuzaRibbonCategory* category, CRect rect, BOOL active, BOOL hot) {
        CRuzaRibbonTab& t = category->GetTab();
        t.SetRect(rect);
        t.SetState(CRuzaBaseRibbonElement::StateHighlighted, hot);
        const COLORREF clr = vm->OnDrawRibbonCategoryTab(dc, &t, active);
        // A look returns (COLORREF)-1 when it names no text colour, and the name is then written
        // in black. Any other value is used as it is.
        const COLORREF previous = dc->SetTextColor(clr == (COLORREF)-1 ? RGB(0, 0, 0) : clr);
        dc->DrawText(CString(category->GetName()), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc->SetTextColor(previous);
        t.SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
    };
    // The helper is captured by value: the lambda is stored in the sample list and runs after this
    // function's locals are gone.
    add(L"ribbon tabs", [tab](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        // The category's tab where its active tab is drawn before the
        // category back, which some looks open under that tab; else the
        // back takes the place the previous look's sample left it.
        const CRect active(area.left + 2, area.top + 4, area.left + 34, area.top + 24);
        home->GetTab().SetRect(active);
        // The category back starts at 24, where the tabs end, and is painted before them so that
        // the active tab can cover its upper edge.
        vm->OnDrawRibbonCategory(dc, home, CRect(area.left, area.top + 24, area.right, area.bottom));
        // The third tab a little wider, for its longer name.
        tab(vm, dc, home, active, TRUE, FALSE);
        // The tabs are 32, 32 and 38 wide with gaps of 2, and the last one ends at 108, exactly
        // the right edge of the sample's area. The hot tab uses the same tab object as the active
        // one, moved along.
        tab(vm, dc, home, CRect(area.left + 36, area.top + 4, area.left + 68, area.top + 24), FALSE, TRUE);
        tab(vm, dc, context, CRect(area.left + 70, area.top + 4, area.left + 108, area.top + 24), FALSE, FALSE);
    });
    add(L"context tabs, caption", [tab](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        // Static, so it keeps its values from row to row; the rectangle is set on each draw
        // because every row lies lower on the page.
        static CRuzaRibbonContextCaption caption;
        caption.SetColor(3);
        caption.SetRect(CRect(area.left + 2, area.top + 2, area.right - 2, area.top + 18));
        vm->OnDrawRibbonContextCategoryCaption(dc, &caption);
        const CRect active(area.left + 2, area.top + 18, area.left + 52, area.top + 38);
        // Set again before the category back is painted, since the last tab drawn from this
        // category, here or in the sample before, left the rectangle elsewhere.
        context->GetTab().SetRect(active);
        vm->OnDrawRibbonCategory(dc, context, CRect(area.left, area.top + 38, area.right, area.bottom));
        tab(vm, dc, context, active, TRUE, FALSE);
        // The same tab once more, also active but hot, to show both states next to each other.
        tab(vm, dc, context, CRect(area.left + 54, area.top + 18, area.left + 104, area.top + 38), TRUE, TRUE);
    });
    // Kind 0 is the plain panel, 1 the same panel hot and 2 the panel of the context category.
    for (int kind = 0; kind < 3; ++kind) {
        add(kind == 0 ? L"ribbon panel" : kind == 1 ? L"panel hot" : L"context panel",
            [kind](CRuzaVisualManager* vm, CDC* dc, CRect area) {
                CRuzaRibbonPanel& p = kind == 2 ? contextPanel : panel;
                // The point (-1, -1) lies off the page, so the highlight concerns the panel as a
                // whole and no spot inside it.
                p.Highlight(kind == 1, CPoint(-1, -1));
                const CRect rect(area.left + 4, area.top + 2, area.right - 4, area.bottom - 2);
                const CRect caption(rect.left, rect.bottom - 14, rect.right, rect.bottom);
                // Painted from the back to the front: category, panel, caption, launch button. The
                // panel is inset by 4 and 2 pixels, which leaves a rim of the category back
                // visible around it.
                vm->OnDrawRibbonCategory(dc, p.GetParentCategory(), area);
                vm->OnDrawRibbonPanel(dc, &p, rect, caption);
                // Selected here so that the caption's text does not depend on the font the caller
                // or the look left in the device context.
                CFont* old = dc->SelectObject(&GetGlobalData().fontRegular);
                vm->OnDrawRibbonPanelCaption(dc, &p, caption);
                dc->SelectObject(old);
                static CRuzaRibbonLaunchButton launch;
                // A 13-pixel square that fits into the right end of the 14-pixel caption strip.
                launch.SetRect(CRect(rect.right - 14, rect.bottom - 14, rect.right - 1, rect.bottom - 1));
                launch.SetState(CRuzaBaseRibbonElement::StateHighlighted, kind == 1);
                vm->OnDrawRibbonLaunchButton(dc, &launch, &p);
                // The plain and hot samples share one panel, and the split button samples paint it
                // as their back. Left highlighted, it would show hot in those and in the next row.
                p.Highlight(FALSE, CPoint(-1, -1));
            });
    }
    // The array goes away with this function, but the labels stored in the samples point at the
    // literals themselves, which remain.
    const wchar_t* const splitNames[] = {L"split hot command", L"split hot menu", L"split dropped"};
    for (int state = 0; state < 3; ++state) {
        add(splitNames[state], [state](CRuzaVisualManager* vm, CDC* dc, CRect area) {
            // A split button (a command with a default action), the pointer
            // over its command or its menu part.
            CRuzaRibbonButton button;
            button.SetID(1);
            button.SetDefaultCommand();
            const CRect rect(area.left + 20, area.top + 4, area.left + 60, area.bottom - 4);
            button.SetRect(rect);
            // The button runs from 4 to 52 in a cell 56 high and is split at 30: the upper 26
            // pixels are the command, the lower 22 the menu.
            const CRect command(rect.left, rect.top, rect.right, area.top + 30);
            const CRect menu(rect.left, area.top + 30, rect.right, rect.bottom);
            button.SetSplitParts(command, menu, TRUE);
            button.SetState(CRuzaBaseRibbonElement::StateHighlighted, state < 2);
            // The button is told where the pointer is, not which part is hot. This comes after
            // SetSplitParts, so that both parts are known when the position arrives. The dropped
            // state gets no pointer at all.
            if (state < 2) button.OnMouseMove((state == 0 ? command : menu).CenterPoint());
            button.SetState(CRuzaBaseRibbonElement::StateDroppedDown, state == 2);
            // The caption rectangle has no height, so the panel fills the whole cell as a back for
            // the button, without a caption strip.
            vm->OnDrawRibbonPanel(dc, &panel, area, CRect(area.left, area.bottom, area.right, area.bottom));
            vm->OnFillRibbonButton(dc, &button);
            vm->OnDrawRibbonButtonBorder(dc, &button);
        });
    }
    add(L"group buttons", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        for (int i = 0; i < 4; ++i) {
            CRuzaRibbonButton button;
            button.SetRect(CRect(area.left + 4 + i * 24, area.top + 10, area.left + 28 + i * 24, area.top + 32));
            // Four buttons of 24 pixels touch one another, from 4 to 100. The first gets location
            // 2, the last 3 and the two between them 4, so that a look can shape the ends of the
            // run differently from its middle.
            button.SetLocation(i == 0 ? 2 : i == 3 ? 3 : 4);
            button.SetState(CRuzaBaseRibbonElement::StateHighlighted, i == 1);
            button.SetState(CRuzaBaseRibbonElement::StateChecked, i == 2);
            vm->OnFillRibbonButton(dc, &button);
            vm->OnDrawRibbonButtonBorder(dc, &button);
        }
    });
    add(L"collapsed panels", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        for (int i = 0; i < 2; ++i) {
            CSamplePanelButton button;
            // Two buttons 48 wide with a gap of 4: 4 to 52 and 56 to 104.
            button.SetRect(CRect(area.left + 4 + i * 52, area.top + 2, area.left + 52 + i * 52, area.bottom - 2));
            button.SetParentCategory(i == 0 ? home : context);
            button.SetState(CRuzaBaseRibbonElement::StateHighlighted, i == 1);
            vm->OnFillRibbonButton(dc, &button);
            vm->OnDrawRibbonButtonBorder(dc, &button);
            // The button is destroyed at the end of this pass while the categories live on, so the
            // link is cut first.
            button.SetParentCategory(NULL);
        }
    });
    add(L"progress, key tip", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        static CRuzaRibbonProgressBar progress(1, 100);
        progress.SetRange(0, 100);
        progress.SetPos(60, FALSE);
        const CRect rect(area.left + 4, area.top + 4, area.right - 4, area.top + 18);
        CRect chunk = rect;
        chunk.DeflateRect(1, 1);
        // The filled part is worked out by hand, not taken from the progress bar: in an area 108
        // wide the bar is 100, its inside 98, and 98 * 60 / 100 gives 58. Change the 60 here
        // together with the one given to SetPos.
        chunk.right = chunk.left + chunk.Width() * 60 / 100;
        vm->OnDrawRibbonProgressBar(dc, &progress, rect, chunk, FALSE);
        vm->OnDrawRibbonProgressBar(dc, &progress, CRect(rect.left, rect.top + 18, rect.right, rect.bottom + 18),
                                    CRect(), TRUE);
        CRuzaRibbonButton button;
        vm->OnDrawRibbonKeyTip(dc, &button, CRect(area.left + 40, area.top + 40, area.left + 58, area.top + 54), L"h");
    });
}

// Builds the list of cells in page order, left to right and then down; nothing is painted yet. The
// windows below are static since the stored draw functions use them after this function has
// returned, and as they are shared, a draw must set whatever state it depends on. The list comes
// to 37 samples, the last 11 of them from the ribbon.
std::vector<ControlSample> ControlSamples() {
    static CControlSampleTabs tabs;
    static SheetView<CRuzaPlannerViewDay> day;
    static SheetView<CRuzaPlannerViewMonth> month;
    static CRuzaGroup group;
    static CRuzaScrollBar scroll;
    static CRuzaSpinButtonCtrl spin;
    std::vector<ControlSample> samples;
    // Holds the list by reference. That is sound because it is called only while this function
    // runs; the copy handed to AddRibbonSamples still fills the same list.
    auto add = [&samples](const wchar_t* label, std::function<void(CRuzaVisualManager*, CDC*, CRect)> draw) {
        samples.push_back({label, std::move(draw)});
    };
    for (BOOL flat : {FALSE, TRUE}) {
        for (BOOL bottom : {FALSE, TRUE}) {
            add(flat ? (bottom ? L"flat tabs, bottom" : L"flat tabs, top") : (bottom ? L"3D tabs, bottom" : L"3D tabs, top"),
                [flat, bottom](CRuzaVisualManager* vm, CDC* dc, CRect area) {
                    CRect strip(area.left, area.top + 14, area.right, area.top + 38);
                    // The whole cell is the page area, and tab 1 is the highlighted one, while tab
                    // 0 is drawn as the active one below.
                    tabs.Set(flat, bottom, 1, CRect(area.left, area.top, area.right, area.bottom));
                    vm->OnEraseTabsArea(dc, strip, &tabs);
                    // The tabs are 22 high in a strip of 24. Top tabs start 2 lower and so reach
                    // the strip's bottom edge; bottom tabs hang from its top edge.
                    const int y = bottom ? strip.top : strip.top + 2;
                    for (int tab = 0; tab < 3; ++tab) {
                        // Tabs follow each other every 34 pixels. A flat tab is 44 wide, so it
                        // runs 10 pixels into the next one, as slanted ends need.
                        CRect rect(strip.left + 2 + tab * 34, y, strip.left + 2 + tab * 34 + 34 + (flat ? 10 : 0),
                                   y + 22);
                        // Only the 3D tabs have their inside filled by a separate call, which must
                        // come before the tab is drawn over it.
                        if (!flat) vm->OnFillTab(dc, rect, NULL, tab, tab == 0, &tabs);
                        vm->OnDrawTab(dc, rect, tab, tab == 0, &tabs);
                    }
                });
        }
    }
    for (int state = 0; state < 3; ++state) {
        add(state == 0 ? L"header normal" : state == 1 ? L"header hot" : L"header pressed",
            [state](CRuzaVisualManager* vm, CDC* dc, CRect area) {
                CRect rect(area.left + 8, area.top + 14, area.right - 8, area.top + 36);
                vm->OnDrawHeaderCtrlBorder(NULL, dc, rect, state == 2, state == 1);
            });
    }
    for (BOOL pressed : {FALSE, TRUE}) {
        add(pressed ? L"grid headers pressed" : L"grid headers", [pressed](CRuzaVisualManager* vm, CDC* dc, CRect area) {
            const CRect corner(area.left + 4, area.top + 8, area.left + 24, area.top + 28);
            // The corner is filled first, then gets its marker, 4 pixels in from each side, and
            // last its border, so that neither fill nor marker covers the frame.
            vm->OnFillGridSelectAllAreaBackground(NULL, dc, corner, pressed);
            vm->OnDrawGridSelectAllAreaMarker(NULL, dc, CRect(corner.left + 4, corner.top + 4, corner.right - 4, corner.bottom - 4), FALSE, pressed);
            vm->OnDrawGridSelectAllAreaBorder(NULL, dc, corner, pressed);
            vm->OnDrawGridHeaderItemBorder(NULL, dc, CRect(corner.right, corner.top, corner.right + 40, corner.bottom), pressed);
            // Never pressed, so that the pressed sample also shows how a pressed header meets a
            // normal neighbour.
            vm->OnDrawGridHeaderItemBorder(NULL, dc, CRect(corner.right + 40, corner.top, area.right - 4, corner.bottom), FALSE);
            vm->OnDrawGridRowHeaderItemBorder(NULL, dc, CRect(corner.left, corner.bottom, corner.right, corner.bottom + 18), pressed);
        });
    }
    add(L"group-by box, group row", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        vm->OnFillGridGroupByBoxBackground(dc, CRect(area.left + 4, area.top + 6, area.right - 4, area.top + 20));
        vm->OnFillGridGroupRow(NULL, dc, CRect(area.left + 4, area.top + 22, area.right - 4, area.top + 34), FALSE);
        vm->OnDrawGridDataBar(NULL, dc, CRect(area.left + 4, area.top + 36, area.right - 30, area.top + 48));
    });
    add(L"check boxes", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        int x = area.left + 4;
        for (int check = 0; check < 3; ++check) {
            // One column for each check value 0, 1 and 2. The lower box differs in its flags, and
            // for the value 2 its last flag is off as well.
            vm->OnDrawCheckBoxEx(dc, CRect(x, area.top + 8, x + 16, area.top + 24), check, FALSE, FALSE, TRUE);
            vm->OnDrawCheckBoxEx(dc, CRect(x, area.top + 28, x + 16, area.top + 44), check, TRUE, FALSE, check != 2);
            x += 20;
        }
        // The radio buttons go on at the x the check boxes ended with: three columns of 20 from 4
        // leave x at 64, and the second radio ends at 100, inside the cell.
        for (BOOL checked : {FALSE, TRUE}) {
            vm->OnDrawRadioButton(dc, CRect(x, area.top + 8, x + 16, area.top + 24), checked, FALSE, FALSE, TRUE);
            vm->OnDrawRadioButton(dc, CRect(x, area.top + 28, x + 16, area.top + 44), checked, TRUE, TRUE, TRUE);
            x += 20;
        }
    });
    // The order must match the tests on the state in the loop below: 1 is hot, 2 pressed, 3
    // checked and 4 default.
    const wchar_t* const pushStates[] = {L"push normal", L"push hot", L"push pressed", L"push checked",
                                         L"push default"};
    for (int state = 0; state < 5; ++state) {
        add(pushStates[state], [state](CRuzaVisualManager* vm, CDC* dc, CRect area) {
            CRuzaButton button;
            // A pressed button is also highlighted, as it would be with the pointer still over it.
            button.SetHighlighted(state == 1 || state == 2);
            button.SetPushed(state == 2);
            button.SetChecked(state == 3);
            button.SetDefaultButton(state == 4);
            // Starts as the global button text colour, which stands where a look puts no other
            // colour into it.
            COLORREF text = GetGlobalData().colorButtonText;
            const CRect rect(area.left + 10, area.top + 10, area.right - 10, area.top + 34);
            vm->OnDrawPushButton(dc, rect, &button, text);
            dc->SetTextColor(text);
            dc->SetBkMode(TRANSPARENT);
            // The copy is needed because DrawText takes a rectangle it may write to, and rect is
            // const.
            dc->DrawText(_T("Repair"), CRect(rect), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        });
    }
    add(L"group box, etched line", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        vm->OnDrawGroup(dc, &group, CRect(area.left + 4, area.top + 2, area.right - 4, area.top + 30), _T("Options"));
        vm->OnDrawStaticFrame(dc, NULL, CRect(area.left + 4, area.top + 34, area.right - 4, area.top + 40), TRUE);
    });
    for (int variant : {1, 2}) {
        add(variant == 2 ? L"scroll bar (style 2)" : L"scroll bar", [variant](CRuzaVisualManager* vm, CDC* dc, CRect area) {
            // Both scroll bar samples share one object, so the style is set on every draw;
            // otherwise the second sample's style would carry over into the next row's first.
            scroll.SetVisualStyle(variant, FALSE);
            const int top = area.top + 12;
            // Such a look has no scroll bar painting of its own to show, so the platform's bar is
            // drawn in the same place and at the same size.
            if (!vm->IsOwnerDrawScrollBar()) {
                DrawPlatformScrollBar(dc, CRect(area.left + 4, top, area.right - 4, top + 17));
                return;
            }
            // The track covers the full length and goes first; the arrows, 17 pixels square at
            // both ends, and the thumb between them are painted over it.
            vm->OnFillScrollBarBackground(dc, &scroll, CRect(area.left + 4, top, area.right - 4, top + 17), TRUE, FALSE, FALSE, FALSE, FALSE);
            vm->OnDrawScrollBarButton(dc, &scroll, CRect(area.left + 4, top, area.left + 21, top + 17), TRUE, FALSE, FALSE, TRUE, FALSE);
            vm->OnDrawScrollBarThumb(dc, &scroll, CRect(area.left + 30, top, area.left + 70, top + 17), TRUE, TRUE, FALSE, FALSE);
            vm->OnDrawScrollBarButton(dc, &scroll, CRect(area.right - 21, top, area.right - 4, top + 17), TRUE, TRUE, TRUE, FALSE, FALSE);
        });
    }
    add(L"spin, date-time button", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        vm->OnDrawSpinButtons(dc, CRect(area.left + 8, area.top + 4, area.left + 24, area.top + 36), 4, FALSE, &spin);
        vm->OnDrawSpinButtons(dc, CRect(area.left + 30, area.top + 4, area.left + 46, area.top + 36), 2, FALSE, &spin);
        vm->OnDrawDateTimeDropButton(dc, CRect(area.left + 56, area.top + 8, area.left + 74, area.top + 28), FALSE, FALSE, TRUE, NULL);
        vm->OnDrawDateTimeDropButton(dc, CRect(area.left + 80, area.top + 8, area.left + 98, area.top + 28), FALSE, TRUE, FALSE, NULL);
    });
    add(L"slider", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        // The channel is 4 high and centred on the same line, 22 below the top, as the 20-pixel
        // thumbs, which are painted after it and cover it.
        vm->OnDrawSliderChannel(dc, NULL, FALSE, CRect(area.left + 6, area.top + 20, area.right - 6, area.top + 24), FALSE);
        vm->OnDrawSliderThumb(dc, NULL, CRect(area.left + 30, area.top + 12, area.left + 41, area.top + 32), TRUE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE);
        vm->OnDrawSliderThumb(dc, NULL, CRect(area.left + 70, area.top + 12, area.left + 81, area.top + 32), FALSE, FALSE, FALSE, FALSE, TRUE, TRUE, FALSE);
    });
    add(L"list and combo items", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        vm->OnFillListBoxItem(dc, NULL, 0, CRect(area.left + 4, area.top + 2, area.right - 4, area.top + 20), TRUE, FALSE);
        vm->OnFillListBoxItem(dc, NULL, 1, CRect(area.left + 4, area.top + 20, area.right - 4, area.top + 38), TRUE, TRUE);
        vm->OnFillComboBoxItem(dc, NULL, 2, CRect(area.left + 4, area.top + 38, area.right - 4, area.top + 46), FALSE, TRUE);
    });
    add(L"calculator", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        vm->OnDrawCalculatorDisplay(dc, CRect(area.left + 4, area.top + 2, area.right - 4, area.top + 16), _T("0."), FALSE, NULL);
        const UINT commands[] = {7, 3, 50, 120};
        for (int i = 0; i < 4; ++i) {
            // The button and the call get the same command, so a look that asks either one finds
            // the same key.
            CRuzaToolbarButton button(commands[i], 0);
            const CRect rect(area.left + 4 + i * 25, area.top + 20, area.left + 26 + i * 25, area.top + 40);
            vm->OnFillCalculatorButton(dc, rect, &button, i == 3 ? 2 : 0, commands[i], NULL);
        }
    });
    for (BOOL today : {FALSE, TRUE}) {
        add(today ? L"planner captions today" : L"planner captions", [today](CRuzaVisualManager* vm, CDC* dc, CRect area) {
            // On the planner's own back, with the captions' texts.
            dc->FillSolidRect(CRect(area.left + 2, area.top, area.right - 2, area.top + 40), GetGlobalData().colorWindow);
            const CRect dayRect(area.left + 4, area.top + 2, area.right - 4, area.top + 18);
            const CRect monthRect(area.left + 4, area.top + 22, area.right - 4, area.top + 38);
            // The caption is filled first because the fill returns the colour its text is then
            // written in.
            const COLORREF dayText = vm->OnFillPlannerCaption(dc, &day, dayRect, today, FALSE, FALSE, TRUE);
            vm->OnDrawPlannerCaptionText(dc, &day, dayRect, L"Monday", dayText, 1, FALSE);
            const COLORREF monthText = vm->OnFillPlannerCaption(dc, &month, monthRect, today, FALSE, FALSE, FALSE);
            vm->OnDrawPlannerCaptionText(dc, &month, monthRect, L"June 6", monthText, 2, FALSE);
        });
    }
    add(L"planner bars and cells", [](CRuzaVisualManager* vm, CDC* dc, CRect area) {
        COLORREF line = 0;
        vm->OnFillPlannerTimeBar(dc, &day, CRect(area.left + 4, area.top + 2, area.left + 30, area.top + 40), line);
        CBrush working(vm->GetPlannerHourLineColor(&day, TRUE, FALSE));
        dc->FillRect(CRect(area.left + 32, area.top + 2, area.right - 4, area.top + 20), &working);
        // The shadow area is painted before the window area, which lies inside it and would
        // otherwise be covered.
        vm->OnFillPlannerShadowArea(dc, &day, CRect(area.left + 32, area.top + 20, area.right - 4, area.top + 40));
        vm->OnFillPlannerWindowArea(dc, &day, CRect(area.left + 60, area.top + 24, area.right - 8, area.top + 36), TRUE, TRUE);
    });
    AddRibbonSamples(add);
    return samples;
}

}  // namespace

// Paints every sample once under every look onto one bitmap in memory and returns whether it was
// saved as a PNG. The look is switched for the whole program, so the global colours and the
// manager are read again in each row, and the 2003 look is put in place at the end.
BOOL WriteControlPage(const wchar_t* path) {
    const std::vector<ControlSample> samples = ControlSamples();
    const int rows = (int)(sizeof(kSheetLooks) / sizeof(kSheetLooks[0]));
    // Rounds up to full lines: 37 samples give (37 + 11) / 12 = 4. With lines of 70 and the look's
    // name above them, a row is then 18 + 4 * 70 = 298 high.
    const int lines = ((int)samples.size() + kControlColumns - 1) / kControlColumns;
    const int width = kControlColumns * kControlCellWidth;
    const int lineHeight = kControlLabelHeight + kControlCellHeight;
    const int rowHeight = kControlRowLabel + lines * lineHeight;
    CDC page;
    page.CreateCompatibleDC(NULL);
    CBitmap sheet;
    CClientDC screen(NULL);
    // Made compatible with the screen, not with the memory context: a new memory context holds a
    // one-pixel monochrome bitmap, and a bitmap made to match it would have no colours.
    sheet.CreateCompatibleBitmap(&screen, width, rows * rowHeight);
    CBitmap* old = page.SelectObject(&sheet);
    page.FillSolidRect(CRect(0, 0, width, rows * rowHeight), RGB(255, 255, 255));
    CFont* oldFont = page.SelectObject(&GetGlobalData().fontRegular);
    for (int row = 0; row < rows; ++row) {
        UseSheetLook(kSheetLooks[row]);
        // Fetched after the switch, as the manager of the row before belongs to another look.
        CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
        const int top = row * rowHeight;
        page.SetBkMode(TRANSPARENT);
        page.SetTextColor(RGB(0, 0, 0));
        page.TextOut(4, top + 2, kSheetLooks[row].name, (int)wcslen(kSheetLooks[row].name));
        for (size_t i = 0; i < samples.size(); ++i) {
            const int left = (int)i % kControlColumns * kControlCellWidth;
            const int labelTop = top + kControlRowLabel + (int)i / kControlColumns * lineHeight;
            page.SetTextColor(RGB(0, 0, 0));
            page.DrawText(samples[i].label, CRect(left + 2, labelTop, left + kControlCellWidth, labelTop + kControlLabelHeight),
                          DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
            const CRect area(left + 1, labelTop + kControlLabelHeight, left + kControlCellWidth - 1,
                             labelTop + kControlLabelHeight + kControlCellHeight);
            page.FillSolidRect(area, GetGlobalData().colorBarFace);
            // Saved before the clip is set, so that RestoreDC takes away the clip along with any
            // font, colour or mode the sample left behind. The clip keeps a look that paints past
            // its rectangle out of the neighbouring cells.
            const int saved = page.SaveDC();
            CRgn clip;
            clip.CreateRectRgnIndirect(area);
            // The device context takes a copy of the region, so the local one may go at the end of
            // the pass.
            page.SelectClipRgn(&clip);
            samples[i].draw(vm, &page, area);
            page.RestoreDC(saved);
        }
    }
    // Otherwise the look of the last row would stay in force for whatever is drawn after this
    // page.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    page.SelectObject(oldFont);
    // The bitmap has to be out of the context before its bits are read for the file, and before it
    // is destroyed, which happens ahead of the context because it was declared later.
    page.SelectObject(old);
    return TavSaveBitmapToPng((HBITMAP)sheet.GetSafeHandle(), path);
}
