// The styles we make, drawn by the controls themselves with the style's own
// colours and pictures, in every Office style: texts read on what lies under
// them (each label's strongest pixel stands out from the fill beside it by
// 4.5:1, a disabled one by 3:1); progress bars show their fill.
#include "LookDraw.h"

#include "controls/controls.h"
#include "tests/ui/ribbon/RibbonBarTestPeer.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaListBox.h"
#include "ui/controls/RuzaProgressCtrl.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaTabWnd.h"
#include "tests/ui/ribbon/RibbonButtonTestPeer.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using looksdraw::DrawCanvas;
using looksdraw::kOfficeStyles;
using looksdraw::LookDrawTest;
using looksdraw::Contrast;
using looksdraw::Distance;

// How far the text inside `area` stands out from the fill at `back`: the
// contrast of the area's pixel farthest from that fill.
double TextContrast(DrawCanvas& canvas, const CRect& area, CPoint back) {
    return looksdraw::MostApartIn(canvas, area, canvas.At(back.x, back.y));
}

// The words centred in the rectangle, in Arial of that pixel height.
void DrawWords(DrawCanvas& canvas, CRect rect, COLORREF text, LPCTSTR words, int height) {
    LOGFONT lf{};
    lf.lfHeight = -height;
    lstrcpy(lf.lfFaceName, _T("Arial"));
    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old = canvas.dc.SelectObject(&font);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(text);
    canvas.dc.DrawText(words, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    canvas.dc.SelectObject(old);
}

class StyleProbeTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        static const BOOL registered = TavRegisterControlClasses();
        (void)registered;
    }
    // Makes the style's look the active one and answers it.
    CRuzaVisualManager2007* UseStyle(const looksdraw::OfficeStyle& style) {
        if (style.is2010) return Load2010(style.style);
        return Load(style.style);
    }
    // A visible popup of that size for the controls under test.
    static void MakeHost(CWnd& host, int w, int h) {
        host.CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP | WS_VISIBLE, CRect(0, 0, w, h), NULL, 0);
    }
};

// The selected item of a list box: the system highlight and its text, as
// the style gives them.
TEST_F(StyleProbeTest, SelectedListItem) {
    for (const auto& style : kOfficeStyles) {
        SCOPED_TRACE(style.name);
        UseStyle(style);
        CWnd host;
        MakeHost(host, 120, 60);
        CRuzaListBox list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 120, 60), &host, 1));
        list.AddString(_T("First"));
        list.AddString(_T("Selected"));
        list.SetCurSel(1);
        DrawCanvas canvas;
        list.DoPaint(&canvas.dc);
        CRect item;
        list.GetItemRect(1, item);
        EXPECT_GE(TextContrast(canvas, item, CPoint(item.right - 8, item.CenterPoint().y)), 4.5);
        list.DestroyWindow();
        host.DestroyWindow();
    }
}

// Tab labels, active and not, in the tab styles the look draws itself.
TEST_F(StyleProbeTest, TabLabels) {
    const int kinds[] = {CRuzaTabWnd::STYLE_3D, CRuzaTabWnd::STYLE_FLAT, CRuzaTabWnd::STYLE_3D_SLANTED,
                         CRuzaTabWnd::STYLE_3D_TRAPEZOID};
    for (const auto& style : kOfficeStyles)
        for (const int kind : kinds) {
            SCOPED_TRACE(testing::Message() << style.name << " tab style " << kind);
            UseStyle(style);
            CWnd host;
            MakeHost(host, 300, 120);
            CRuzaTabWnd tabs;
            ASSERT_TRUE(tabs.Create((CRuzaTabWnd::Style)kind, CRect(0, 0, 300, 120), &host, 1));
            for (const TCHAR* label : {_T("WWWW"), _T("MMMM")}) {
                CWnd* page = new CWnd;
                page->Create(AfxRegisterWndClass(0), _T(""), WS_CHILD, CRect(0, 0, 10, 10), &tabs, 100);
                tabs.AddTab(page, label, (UINT)-1, FALSE);
            }
            tabs.SetActiveTab(1);
            CDC dc;
            dc.CreateCompatibleDC(NULL);
            CBitmap bitmap;
            bitmap.CreateBitmap(300, 120, 1, 32, NULL);
            CBitmap* previous = dc.SelectObject(&bitmap);
            tabs.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
            for (int tab = 0; tab < 2; ++tab) {
                SCOPED_TRACE(tab == 1 ? "active" : "inactive");
                CRect rect;
                ASSERT_TRUE(tabs.GetTabRect(tab, rect));
                // The label's middle third; the fill just inside the tab's
                // right part, clear of a slanted edge.
                const CRect label(rect.left + rect.Width() / 3, rect.top + 2, rect.right - rect.Width() / 3,
                                  rect.bottom - 2);
                const COLORREF fill = dc.GetPixel(rect.CenterPoint().x, rect.top + 3);
                double best = 1.0;
                for (int y = label.top; y < label.bottom; ++y)
                    for (int x = label.left; x < label.right; ++x)
                        best = std::max(best, Contrast(dc.GetPixel(x, y), fill));
                EXPECT_GE(best, 4.5);
            }
            dc.SelectObject(previous);
            tabs.DestroyWindow();
            host.DestroyWindow();
        }
}

// A progress bar at 40 %, along and across: the filled part differs
// plainly from the empty one; a fresh marquee shows its block at the
// bar's start.
TEST_F(StyleProbeTest, ProgressBarsShowTheirFill) {
    for (const auto& style : kOfficeStyles) {
        SCOPED_TRACE(style.name);
        UseStyle(style);
        CWnd host;
        MakeHost(host, 120, 60);
        const struct {
            DWORD style;
            CRect rect;
            CPoint filled, empty;
        } bars[] = {{0, CRect(0, 0, 100, 16), CPoint(20, 8), CPoint(70, 8)},
                    {PBS_VERTICAL, CRect(0, 0, 16, 50), CPoint(8, 45), CPoint(8, 10)},
                    {PBS_MARQUEE, CRect(0, 0, 100, 16), CPoint(10, 8), CPoint(-1, -1)}};
        for (const auto& bar : bars) {
            SCOPED_TRACE(bar.style);
            CRuzaProgressCtrl progress, empty;
            ASSERT_TRUE(progress.Create(WS_CHILD | bar.style, bar.rect, &host, 1));
            ASSERT_TRUE(empty.Create(WS_CHILD, bar.rect, &host, 2));
            progress.SetPos(40);
            DrawCanvas canvas, blank;
            progress.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.dc.GetSafeHdc(), PRF_CLIENT);
            empty.SendMessage(WM_PRINTCLIENT, (WPARAM)blank.dc.GetSafeHdc(), PRF_CLIENT);
            const COLORREF back = bar.empty.x < 0 ? blank.At(bar.filled.x, bar.filled.y)
                                                  : canvas.At(bar.empty.x, bar.empty.y);
            const COLORREF fill = canvas.At(bar.filled.x, bar.filled.y);
            EXPECT_GE(Distance(fill, back), 60) << std::hex << fill << " on " << back;
            progress.DestroyWindow();
            empty.DestroyWindow();
        }
        host.DestroyWindow();
    }
}

// Labels on the fills the look draws for them: each case fills the canvas
// in `rect` and answers the label's colour; the label is drawn over the
// fill and must stand out by the case's ratio (3:1 for disabled ones).
TEST_F(StyleProbeTest, LabelsOnTheLooksFills) {
    using Fill = std::function<COLORREF(CRuzaVisualManager2007*, CDC*, CRect)>;
    // The gradient of docking and mini-frame captions.
    auto caption = [](BOOL active) {
        return [active](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
            if (auto* probe = dynamic_cast<looksdraw::LookProbe2010*>(vm))
                return probe->FillCaptionGradient(dc, rect, active);
            return static_cast<looksdraw::LookProbe*>(vm)->FillCaptionGradient(dc, rect, active);
        };
    };
    auto calculatorKey = [](UINT id, BOOL user) {
        return [id, user](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
            CRuzaToolbarButton key(id);
            vm->OnFillCalculatorButton(dc, rect, &key, 0, id, NULL);
            return vm->GetCalculatorButtonTextColor(user, id);
        };
    };
    auto outlookButton = [](BOOL hot, BOOL down) {
        return [hot, down](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
            COLORREF text = 0;
            vm->OnFillOutlookScrollButton(dc, rect, hot, down, text);
            return text;
        };
    };
    auto captionBar = [](BOOL message) {
        return [message](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
            CRuzaCaptionBar bar;
            bar.SetMessageBarMode(message);
            vm->OnDrawCaptionBarBorder(dc, &bar, rect, (COLORREF)-1, FALSE);
            return vm->GetCaptionBarTextColor(&bar);
        };
    };
    // The calendar's days in the look's own colours: its body, the days of
    // other months and the selected day.
    auto calendarDays = [](BOOL selected) {
        return [selected](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
            CRuzaCalendar calendar;
            calendar.m_bVisualManagerStyle = TRUE;
            RUZA_CALENDAR_PALETTE colours;
            vm->GetCalendarColors(&calendar, colours);
            dc->FillSolidRect(rect, selected ? colours.clrSelected : colours.clrBackground);
            return selected ? colours.clrSelectedText : colours.clrInactiveText;
        };
    };
    // The ribbon's idle category tabs lie on the frame's caption border.
    auto ribbonTab = [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
        lookstest::Member border;
        if (auto* probe = dynamic_cast<looksdraw::LookProbe2010*>(vm))
            border = probe->Find("MAINWND/CAPTION/BORDER");
        else
            border = static_cast<looksdraw::LookProbe*>(vm)->Find("MAINWND/CAPTION/BORDER");
        if (auto* renderer = std::get_if<CRuzaControlRenderer*>(&border)) (*renderer)->FillInteriorStretched(dc, rect, 0);
        return vm->GetRibbonHighlightedTextColor(FALSE);
    };
    const struct {
        const char* name;
        Fill fill;
        double ratio;
    } labels[] = {
        {"ribbon tab", ribbonTab, 4.5},
        {"active caption", caption(TRUE), 4.5},
        {"inactive caption", caption(FALSE), 4.5},
        {"menu label", [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) { return vm->OnDrawMenuLabel(dc, rect); },
         4.5},
        {"calculator number key", calculatorKey(20, FALSE), 4.5},
        {"calculator operator key", calculatorKey(5, FALSE), 4.5},
        {"calculator memory key", calculatorKey(52, FALSE), 4.5},
        {"calculator user key", calculatorKey(120, TRUE), 4.5},
        {"outlook button", outlookButton(FALSE, FALSE), 4.5},
        {"outlook button hot", outlookButton(TRUE, FALSE), 4.5},
        {"outlook button down", outlookButton(FALSE, TRUE), 4.5},
        {"outlook button down hot", outlookButton(TRUE, TRUE), 4.5},
        {"outlook caption", [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
             COLORREF text = 0;
             vm->OnFillOutlookCaption(dc, rect, text);
             return text;
         }, 4.5},
        {"caption bar", captionBar(FALSE), 4.5},
        {"message bar", captionBar(TRUE), 4.5},
        {"auto-hide tab", [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
             CRuzaAutoHideButton tab;
             vm->OnFillAutoHideButton(dc, rect, &tab);
             return vm->GetAutoHideButtonTextColor(&tab);
         }, 4.5},
        {"tooltip", [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
             CRuzaToolTipParams params;
             vm->GetToolTipParams(params);
             CRuzaToolTipCtrl tip;
             tip.SetParams(&params);
             COLORREF text = tip.GetParams().m_clrText, border = 0;
             tip.OnFillBackground(dc, rect, text, border);
             return text;
         }, 4.5},
        {"disabled push button", [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
             CWnd host;
             MakeHost(host, 120, 40);
             CRuzaButton button;
             button.Create(_T("Apply"), WS_CHILD | BS_PUSHBUTTON | WS_DISABLED, rect, &host, 1);
             COLORREF text = 0;
             vm->OnDrawPushButton(dc, rect, &button, text);
             button.DestroyWindow();
             host.DestroyWindow();
             return text;
         }, 3.0},
        {"calendar selected day", calendarDays(TRUE), 4.5},
        {"calendar other month's day", calendarDays(FALSE), 3.0},
    };
    for (const auto& style : kOfficeStyles)
        for (const auto& label : labels) {
            SCOPED_TRACE(testing::Message() << style.name << ", " << label.name);
            CRuzaVisualManager2007* vm = UseStyle(style);
            DrawCanvas canvas;
            const CRect rect(0, 0, 120, 40);
            const COLORREF text = label.fill(vm, &canvas.dc, rect);
            const COLORREF back = canvas.At(6, 20);
            DrawWords(canvas, rect, text, _T("WMWM"), 14);
            EXPECT_GE(TextContrast(canvas, CRect(30, 10, 90, 30), CPoint(6, 20)), label.ratio)
                << std::hex << text << " on " << back;
        }
}

// The separators between status bar panes: a groove that shows on the
// bar's back, far quieter than the panes' text.
TEST_F(StyleProbeTest, StatusBarSeparatorsAreLight) {
    for (const auto& style : kOfficeStyles) {
        SCOPED_TRACE(style.name);
        CRuzaVisualManager2007* vm = UseStyle(style);
        CRuzaStatusBar bar;
        DrawCanvas canvas;
        const CRect rect(0, 0, 120, 40);
        vm->OnFillBarBackground(&canvas.dc, &bar, rect, rect, FALSE);
        const COLORREF back = canvas.At(20, 20);
        ASSERT_NE(back, looksdraw::kDrawSentinel);
        vm->OnDrawStatusBarPaneBorder(&canvas.dc, &bar, CRect(10, 0, 50, 40), 1, 0);
        double strongest = 1.0;
        for (int x = 45; x < 60; ++x) strongest = std::max(strongest, Contrast(canvas.At(x, 20), back));
        EXPECT_GT(strongest, 1.1) << "the separator shows";
        EXPECT_LT(strongest, 2.0) << "and stays light";
    }
}

// A toolbar's edit box gets its frame on the ring the toolbar gives around
// the edit window (which covers everything inside), quiet until the edit
// is hot.
TEST_F(StyleProbeTest, ToolbarEditFrameShowsAroundTheEdit) {
    for (const auto& style : kOfficeStyles) {
        SCOPED_TRACE(style.name);
        CRuzaVisualManager2007* vm = UseStyle(style);
        const CRect edit(11, 11, 59, 29);
        CRect ring = edit;
        ring.InflateRect(1, 1);
        COLORREF frame[2];
        for (const BOOL hot : {FALSE, TRUE}) {
            DrawCanvas canvas;
            vm->OnDrawEditBorder(&canvas.dc, ring, NULL, TRUE, hot);
            frame[hot] = canvas.At(ring.left, ring.CenterPoint().y);
            EXPECT_NE(frame[hot], looksdraw::kDrawSentinel);
            EXPECT_EQ(canvas.At(ring.CenterPoint().x, ring.top), frame[hot]);
        }
        EXPECT_NE(frame[FALSE], frame[TRUE]) << "the hot edit stands out";
    }
}

// The panels of a context category (2010 styles) carry a tint of their
// colour, never a strong one: no more colourful than the light styles' pale
// panels.
TEST_F(StyleProbeTest, ContextPanelsAreATint) {
    for (const auto& style : kOfficeStyles) {
        if (!style.is2010) continue;
        SCOPED_TRACE(style.name);
        looksdraw::LookProbe2010* vm = Load2010(style.style);
        for (int colour = 0; colour < CRuzaVisualManager2010::kContextColors; ++colour) {
            SCOPED_TRACE(colour);
            DrawCanvas canvas;
            vm->m_ctrlRibbonContextCategory2010[colour].m_ctrlPanel.Draw(&canvas.dc, CRect(0, 0, 120, 60), 0);
            const COLORREF middle = canvas.At(60, 30);
            const int saturation = std::max({GetRValue(middle), GetGValue(middle), GetBValue(middle)}) -
                                   std::min({GetRValue(middle), GetGValue(middle), GetBValue(middle)});
            EXPECT_GT(saturation, 8) << "the tint shows";
            EXPECT_LE(saturation, 70) << std::hex << middle;
        }
    }
}

// A category of its own on a ribbon bar, its tab at (20, 10) - (70, 30).
struct BarTab {
    explicit BarTab(LPCTSTR name) : category(new CRuzaRibbonCategory(&bar, name)) {  // the bar owns it
        bar.AddCategory(category);
        Tab().SetParentCategory(category);
        Tab().SetRect(CRect(20, 10, 70, 30));
    }
    CRuzaRibbonTab& Tab() { return category->GetTab(); }
    CRuzaRibbonBar bar;
    CRuzaRibbonCategory* category;
};

// The 2010 styles' ribbon tabs: a hot tab shows a frame and leaves its
// inside to the bar (its text colour is made for that); the active tab is
// another picture, as light as the category it opens into.
TEST_F(StyleProbeTest, RibbonTabsOf2010ShowHotAndActiveApart) {
    for (const auto& style : kOfficeStyles) {
        if (!style.is2010) continue;
        SCOPED_TRACE(style.name);
        CRuzaVisualManager2007* vm = UseStyle(style);
        BarTab home(L"Home");
        CRuzaRibbonTab& tab = home.Tab();
        DrawCanvas hot, active, back;
        tab.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        vm->OnDrawRibbonCategoryTab(&hot.dc, &tab, FALSE);
        tab.SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
        vm->OnDrawRibbonCategoryTab(&active.dc, &tab, TRUE);
        vm->OnDrawRibbonCategory(&back.dc, home.category, CRect(0, 30, 120, 60));
        EXPECT_NE(hot.At(20, 20), looksdraw::kDrawSentinel) << "the hot tab's frame";
        EXPECT_EQ(hot.At(45, 20), looksdraw::kDrawSentinel) << "the hot tab's inside";
        EXPECT_LE(Distance(active.At(45, 29), back.At(45, 32)), 30)
            << std::hex << active.At(45, 29) << " " << back.At(45, 32);
    }
}

// The 2010 styles' context tabs, under the mouse or active, in every
// context colour: the text the look answers reads on the tab's fill.
TEST_F(StyleProbeTest, ContextTabTextsOf2010ReadOnTheirTabs) {
    for (const auto& style : kOfficeStyles) {
        if (!style.is2010) continue;
        SCOPED_TRACE(style.name);
        CRuzaVisualManager2007* vm = UseStyle(style);
        BarTab format(L"Format");
        CRuzaRibbonCategory* category = format.category;
        CRuzaRibbonTab& tab = format.Tab();
        for (int colour = 1; colour <= CRuzaVisualManager2010::kContextColors; ++colour) {
            category->SetContext(category->GetContextID(), colour);
            for (const BOOL active : {FALSE, TRUE}) {
                SCOPED_TRACE(testing::Message() << "colour " << colour << (active ? " active" : " hot"));
                tab.SetState(CRuzaBaseRibbonElement::StateHighlighted, !active);
                DrawCanvas canvas;
                const COLORREF text = vm->OnDrawRibbonCategoryTab(&canvas.dc, &tab, active);
                EXPECT_GE(Contrast(text, canvas.At(45, 20)), 4.5) << std::hex << text << " " << canvas.At(45, 20);
            }
        }
    }
}

// How far a colour is from a grey: the warm hot accent stands out from the
// light and grey fills.
int Saturation(COLORREF c) {
    return std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) - std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
}

// A split button of the 2010 styles outside a group: the part under the
// mouse shows the hot accent, the other part a paler one.
TEST_F(StyleProbeTest, SplitButtonOf2010ShowsTheHotPart) {
    for (const auto& style : kOfficeStyles) {
        if (!style.is2010) continue;
        SCOPED_TRACE(style.name);
        CRuzaVisualManager2007* vm = UseStyle(style);
        for (const BOOL commandHot : {TRUE, FALSE}) {
            SCOPED_TRACE(commandHot ? "command hot" : "menu hot");
            CRuzaRibbonButton button;
            button.SetRect(CRect(10, 4, 50, 56));
            CRuzaRibbonButtonTestPeer::SetCommandRect(button, CRect(10, 4, 50, 30));
            CRuzaRibbonButtonTestPeer::SetMenuRect(button, CRect(10, 30, 50, 56));
            button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
            CRuzaRibbonButtonTestPeer::SetCommandHighlighted(button, commandHot);
            CRuzaRibbonButtonTestPeer::SetMenuHighlighted(button, !commandHot);
            DrawCanvas canvas;
            vm->OnFillRibbonButton(&canvas.dc, &button);
            const COLORREF command = canvas.At(30, 17), menu = canvas.At(30, 43);
            const COLORREF hot = commandHot ? command : menu, other = commandHot ? menu : command;
            EXPECT_GT(Saturation(hot), Saturation(other)) << std::hex << hot << " " << other;
        }
    }
}

// A split button in a buttons group of the 2010 styles: both parts show
// when one is under the mouse, and both when the button has the focus.
TEST_F(StyleProbeTest, GroupedSplitButtonOf2010ShowsBothParts) {
    for (const auto& style : kOfficeStyles) {
        if (!style.is2010) continue;
        SCOPED_TRACE(style.name);
        CRuzaVisualManager2007* vm = UseStyle(style);
        for (const BOOL focused : {FALSE, TRUE}) {
            SCOPED_TRACE(focused ? "focused" : "command hot");
            CRuzaRibbonButton button;
            button.SetLocation(4);  // in the middle of a group
            button.SetRect(CRect(10, 10, 60, 34));
            CRuzaRibbonButtonTestPeer::SetCommandRect(button, CRect(10, 10, 44, 34));
            CRuzaRibbonButtonTestPeer::SetMenuRect(button, CRect(44, 10, 60, 34));
            button.SetState(CRuzaBaseRibbonElement::StateHighlighted, !focused);
            button.SetState(CRuzaBaseRibbonElement::StateFocused, focused);
            CRuzaRibbonButtonTestPeer::SetCommandHighlighted(button, !focused);
            DrawCanvas canvas;
            vm->OnFillRibbonButton(&canvas.dc, &button);
            EXPECT_NE(canvas.At(27, 22), looksdraw::kDrawSentinel) << "the command part";
            EXPECT_NE(canvas.At(52, 22), looksdraw::kDrawSentinel) << "the menu part";
        }
    }
}

}  // namespace

// How a label's strokes stand out from the fill under them (`blank`, the
// same fill without the label): the contrast that a quarter of its ink
// pixels reach. Thin smoothed strokes reach their colour in a few pixels
// only; this is what a person reads.
double StrokeContrast(DrawCanvas& canvas, DrawCanvas& blank, const CRect& area) {
    std::vector<double> ink;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.At(x, y) != blank.At(x, y)) ink.push_back(Contrast(canvas.At(x, y), blank.At(x, y)));
    if (ink.empty()) return 1.0;
    std::sort(ink.begin(), ink.end(), std::greater<double>());
    return ink[ink.size() / 4];
}

// Fills a 120 x 40 canvas as the look does under a label and answers the
// label's colour.
using LabelFill = std::function<COLORREF(CRuzaVisualManager2007*, CDC*, CRect)>;

// The words in a dialog's small font over the fill: how their strokes
// stand out.
double SmallLabelStrokes(CRuzaVisualManager2007* vm, const LabelFill& fill, LPCTSTR words) {
    DrawCanvas canvas, blank;
    const CRect rect(0, 0, 120, 40);
    const COLORREF text = fill(vm, &canvas.dc, rect);
    fill(vm, &blank.dc, rect);
    DrawWords(canvas, rect, text, words, 11);
    return StrokeContrast(canvas, blank, CRect(10, 5, 110, 35));
}

struct LabelCase {
    const char* name;
    LabelFill fill;
    double ratio;
};

// Quiet labels of the light styles, drawn in a dialog's small font:
// the calculator's operator and memory keys read as text, disabled texts
// read as disabled text, on the fills they are drawn on.
TEST_F(StyleProbeTest, QuietLabelsReadInTheirStrokes) {
    auto calculatorKey = [](UINT id) {
        return [id](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
            CRuzaToolbarButton key(id);
            vm->OnFillCalculatorButton(dc, rect, &key, 0, id, NULL);
            return vm->GetCalculatorButtonTextColor(FALSE, id);
        };
    };
    const LabelCase labels[] = {
        {"calculator operator key", calculatorKey(5), 4.5},
        {"calculator memory key", calculatorKey(52), 4.5},
        {"disabled text in a dialog", [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
             vm->OnFillDialogBackground(dc, NULL, rect);
             return vm->GetDisabledTextColor();
         }, 3.0},
        {"disabled menu item", [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
             dc->FillSolidRect(rect, RGB(255, 255, 255));
             return vm->GetMenuItemTextColor(NULL, FALSE, TRUE);
         }, 3.0},
    };
    for (const auto& style : kOfficeStyles) {
        if (std::strstr(style.name, "black") != nullptr) continue;
        for (const auto& label : labels) {
            SCOPED_TRACE(testing::Message() << style.name << ", " << label.name);
            EXPECT_GE(SmallLabelStrokes(UseStyle(style), label.fill, _T("Sqrt MR 1/x")), label.ratio);
        }
    }
}

// The calculator's operator and memory keys stand apart from its digit
// keys in every style: a fill of their own, plainly another tone.
TEST_F(StyleProbeTest, CalculatorOperatorKeysStandApartFromDigits) {
    const CRect rect(0, 0, 40, 30);
    const struct {
        const char* name;
        UINT command;
    } operators[] = {{"memory MC", 3}, {"plus", 6}, {"clear", 2}, {"function", 52}};
    for (const auto& style : kOfficeStyles) {
        CRuzaVisualManager2007* vm = UseStyle(style);
        DrawCanvas digit;
        CCalculatorButton digitKey(7);
        vm->OnFillCalculatorButton(&digit.dc, rect, &digitKey, 0, 0, NULL);
        for (const auto& op : operators) {
            SCOPED_TRACE(testing::Message() << style.name << ", " << op.name);
            DrawCanvas key;
            CCalculatorButton operatorKey(_T(""), op.command, 0, 0, FALSE, FALSE, FALSE);
            vm->OnFillCalculatorButton(&key.dc, rect, &operatorKey, 0, op.command, NULL);
            EXPECT_GE(Distance(key.At(20, 15), digit.At(20, 15)), 40);
        }
    }
}

// The dark styles' menus are white and their bars grey: a hot menu item,
// a disabled edit on a bar and a vertical toolbar's label read as plainly
// as in the light styles.
TEST_F(StyleProbeTest, HotMenuItemDisabledEditAndVerticalToolbarLabelRead) {
    const LabelCase labels[] = {
        {"hot menu item", [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
             CRuzaToolbarButton item(1);
             CBrush* brush = NULL;
             vm->OnFillHighlightedMenuItem(dc, &item, rect, brush);
             return vm->GetHighlightedMenuItemTextColor(&item);
         }, 7.0},
        // The platform draws a disabled edit's text in the system's grey
        // text colour on the back the look gives the edit.
        {"disabled edit", [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
             CWnd host;
             MakeHost(host, 120, 40);
             CEdit edit;
             edit.Create(WS_CHILD | WS_DISABLED, CRect(0, 0, 80, 20), &host, 1);
             ::FillRect(dc->GetSafeHdc(), rect, vm->GetEditBackgroundBrush(&edit));
             edit.DestroyWindow();
             host.DestroyWindow();
             return ::GetSysColor(COLOR_GRAYTEXT);
         }, 3.0},
        // The label of a text button, over the gradient running across a
        // vertical toolbar.
        {"vertical toolbar label", [](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
             CRuzaToolBar bar;
             bar.SetBarStyle(CBRS_ALIGN_LEFT);
             vm->OnFillBarBackground(dc, &bar, rect, rect, FALSE);
             CRuzaToolbarButton button(1);
             return vm->GetToolbarButtonTextColor(&button, 0);
         }, 4.5},
    };
    for (const auto& style : kOfficeStyles)
        for (const auto& label : labels) {
            SCOPED_TRACE(testing::Message() << style.name << ", " << label.name);
            EXPECT_GE(SmallLabelStrokes(UseStyle(style), label.fill, _T("Hot item Off")), label.ratio);
        }
}

// A disabled push button reads as disabled: its label stands out from its
// face plainly less than an enabled button's does, and still reads.
TEST_F(StyleProbeTest, DisabledPushButtonIsQuieterThanAnEnabledOne) {
    auto pushButton = [](BOOL disabled) {
        return [disabled](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
            CWnd host;
            MakeHost(host, 120, 40);
            CRuzaButton button;
            button.Create(_T("Apply"), WS_CHILD | BS_PUSHBUTTON | (disabled ? WS_DISABLED : 0), rect, &host, 1);
            COLORREF text = 0;
            vm->OnDrawPushButton(dc, rect, &button, text);
            button.DestroyWindow();
            host.DestroyWindow();
            return text;
        };
    };
    for (const auto& style : kOfficeStyles) {
        SCOPED_TRACE(style.name);
        CRuzaVisualManager2007* vm = UseStyle(style);
        const double enabled = SmallLabelStrokes(vm, pushButton(FALSE), _T("Apply Apply"));
        const double disabled = SmallLabelStrokes(vm, pushButton(TRUE), _T("Apply Apply"));
        EXPECT_GE(disabled, 3.0) << "the disabled label reads";
        EXPECT_LE(disabled * 1.25, enabled) << "enabled " << enabled << ", disabled " << disabled;
    }
}

// The disabled labels of a toolbar, the menu bar and a ribbon panel, on
// the back the look paints there, beside the enabled ones: they still read
// and are plainly quieter, in the dark styles' middle greys as in the light
// styles.
TEST_F(StyleProbeTest, DisabledBarLabelsAreQuieterThanEnabledOnes) {
    auto barButton = [](bool menu, BOOL disabled) {
        return [menu, disabled](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
            CRuzaToolBar toolbar;
            CRuzaMenuBar menuBar;
            CRuzaToolBar& bar = menu ? menuBar : toolbar;
            bar.SetBarStyle(CBRS_ALIGN_TOP);
            vm->OnFillBarBackground(dc, &bar, rect, rect, FALSE);
            CRuzaToolbarButton button(1, 0);
            button.m_nStyle = disabled ? TBBS_DISABLED : 0;
            button.m_pWndParent = &bar;
            return vm->GetToolbarButtonTextColor(&button, 0);
        };
    };
    auto ribbonButton = [](BOOL disabled) {
        return [disabled](CRuzaVisualManager2007* vm, CDC* dc, CRect rect) {
            CRuzaRibbonBar bar;
            auto* category = new CRuzaRibbonCategory(&bar, L"Home");  // the bar owns it
            bar.AddCategory(category);
            CRuzaRibbonBarTestPeer::SetKeyTipLevel(bar, -1);
            CRuzaRibbonPanel panel(L"Clipboard");
            panel.SetParentCategory(category);
            vm->OnDrawRibbonPanel(dc, &panel, CRect(rect.left, rect.top, rect.right, rect.bottom + 20),
                                  CRect(rect.left, rect.bottom + 6, rect.right, rect.bottom + 20));
            CRuzaRibbonButton button;
            button.SetText(_T("Paste"));
            button.SetRect(CRect(10, 5, 110, 35));
            button.SetState(CRuzaBaseRibbonElement::StateDisabled, disabled);
            return vm->OnFillRibbonButton(dc, &button);
        };
    };
    const struct {
        const char* name;
        LabelFill enabled, disabled;
    } labels[] = {
        {"toolbar", barButton(false, FALSE), barButton(false, TRUE)},
        {"menu bar", barButton(true, FALSE), barButton(true, TRUE)},
        {"ribbon panel", ribbonButton(FALSE), ribbonButton(TRUE)},
    };
    for (const auto& style : kOfficeStyles)
        for (const auto& label : labels) {
            SCOPED_TRACE(testing::Message() << style.name << ", " << label.name);
            CRuzaVisualManager2007* vm = UseStyle(style);
            // The disabled label's colour reads on the back where it stands:
            // its top, middle and bottom rows.
            DrawCanvas back;
            const COLORREF text = label.disabled(vm, &back.dc, CRect(0, 0, 120, 40));
            for (const int y : {15, 20, 25}) EXPECT_GE(Contrast(text, back.At(60, y)), 3.0) << "row " << y;
            // Its strokes stand out by about two thirds of the enabled
            // label's at most: the two stand apart at a glance.
            const double enabled = SmallLabelStrokes(vm, label.enabled, _T("Cmd 7 Off"));
            const double disabled = SmallLabelStrokes(vm, label.disabled, _T("Cmd 7 Off"));
            EXPECT_GE(enabled, disabled * 1.45) << "enabled " << enabled << ", disabled " << disabled;
        }
}
