// The base look of the planner: day captions and their text, time slots,
// appointment colours, bars, headers and the planner colour set.
#include "BaseLookTest.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/planner/RuzaPlannerColors.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "PlannerLookView.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"

using namespace baselooktest;

namespace {

// The high byte is set, which RGB() leaves at zero, so this value can't equal a real colour. The
// tests hand it in to mean "no colour set" and expect it back where the look leaves an entry
// alone.
constexpr COLORREF kNoPlannerColor = 0xFF000000;
constexpr COLORREF kDefaultItem = RGB(255, 255, 0);

// Views of each kind over a planner control a test sets up.
template <typename View>
using TestView = PlannerLookView<View>;

using OtherView = PlannerLookView<CRuzaPlannerView>;

// The tests build their views over m_planner and steer the look through its type and background
// colour. Each test gets a new fixture object, so a type or colour set in one test doesn't reach
// the next.
class PlannerLook : public BaseLookTest {
protected:
    CRuzaPlannerManagerCtrl m_planner;
};

// The caption leaves a margin of 10 pixels on the 100 by 40 canvas, so paint that spills over an
// edge shows. Right and bottom are exclusive, which makes (89, 29) its last pixel.
const CRect kCaption(10, 10, 90, 30);

}  // namespace

TEST_F(PlannerLook, PlainMonthDayCaptionIsLeftUnpainted) {
    TestView<CRuzaPlannerViewMonth> month(&m_planner);
    ProbeCanvas canvas(100, 40);
    EXPECT_EQ(ButtonText(), m_vm->OnFillPlannerCaption(canvas.DC(), &month, kCaption, FALSE, FALSE));
    // The rectangle is the whole canvas, so this also rules out a stray bottom line. The text
    // colour is returned although nothing is painted.
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 100, 40)));
}

TEST_F(PlannerLook, CaptionFillsAndBottomLine) {
    TestView<CRuzaPlannerViewDay> day(&m_planner);
    struct Case {
        BOOL today, selected, noBottomLine;
        COLORREF text, line;
    };
    // The last two rows differ only in today, and with it the expected line: noBottomLine removes
    // the line from an ordinary day but not from today's caption.
    const Case cases[] = {
        {FALSE, FALSE, FALSE, ButtonText(), Shadow()},
        {FALSE, TRUE, FALSE, SelectionText(), Shadow()},
        {FALSE, FALSE, TRUE, ButtonText(), kSentinel},
        {TRUE, FALSE, TRUE, ButtonText(), Shadow()},  // today keeps its line
    };
    for (const Case& c : cases) {
        ProbeCanvas canvas(100, 40);
        EXPECT_EQ(c.text, m_vm->OnFillPlannerCaption(canvas.DC(), &day, kCaption, c.today, c.selected, c.noBottomLine));
        EXPECT_EQ(kSentinel, canvas.At(10, 10)) << "shrunk by one";
        // Today's caption is filled with a two-colour dither, so a single pixel has no fixed
        // colour to compare here. The next test compares it with a reference drawing.
        if (!c.today) {
            EXPECT_EQ(c.selected ? Selection() : Face(), canvas.At(40, 20));
        }
        // Shrinking kCaption by one gives (11, 11, 89, 29), whose last filled row is 28. The line
        // is drawn on row 29, below the fill but still inside kCaption, so the sentinel expected
        // there with noBottomLine also shows where the fill ends.
        EXPECT_EQ(c.line, canvas.At(40, 29));  // the shrunk rectangle's bottom
        EXPECT_TRUE(canvas.UntouchedOutside(kCaption));
    }
}

// Today's caption: button face, then the dithered fill of the light brush.
TEST_F(PlannerLook, TodaysCaptionIsTheDitheredFill) {
    TestView<CRuzaPlannerViewDay> day(&m_planner);
    // The second canvas is the reference: it gets the expected steps directly, and sample points
    // are then compared pixel by pixel.
    ProbeCanvas canvas(100, 40), dithered(100, 40);
    m_vm->OnFillPlannerCaption(canvas.DC(), &day, kCaption, TRUE, FALSE, FALSE);
    CRect inner = kCaption;
    inner.DeflateRect(1, 1);
    dithered.DC()->FillRect(inner, &GetGlobalData().brushButtonFace);
    CRuzaToolBarImages::FillDitheredRect(dithered.DC(), inner);
    // The dither alternates between neighbours, so side-by-side points such as (11, 11) and (12,
    // 11) check its phase as well as its colours. Column 88 is the last one inside the shrunk
    // rectangle, and row 27 keeps clear of the bottom line on row 29.
    for (const CPoint& at : {CPoint(11, 11), CPoint(12, 11), CPoint(40, 20), CPoint(41, 20), CPoint(88, 27)})
        EXPECT_EQ(dithered.At(at.x, at.y), canvas.At(at.x, at.y)) << at.x << "," << at.y;
}

TEST_F(PlannerLook, CaptionTextHighlightBoxFollowsTheAlignment) {
    ProbeCanvas canvas(200, 40);
    // In opaque mode GDI paints the background colour behind each character cell, which could
    // cover highlight pixels that are read below.
    canvas.DC()->SetBkMode(TRANSPARENT);
    const CRect rect(10, 10, 190, 30);
    const CString text = L"Mon";
    // The box is four pixels wider than the text, measured with the font selected in this DC.
    const int width = canvas.DC()->GetTextExtent(text).cx + 4;
    struct Case {
        int alignment;
        int left;
    };
    // The shrunk rectangle runs from 11 to 189, with its centre at 100. If the box were 30 wide,
    // the left edges would be 11, 85 and 159, and the last box would end at column 188, the last
    // one inside.
    const Case cases[] = {{0, 11}, {1, 100 - width / 2}, {2, 189 - width}};
    for (const Case& c : cases) {
        // One canvas serves all the alignments, so the box of the previous round has to go before
        // the sentinel pixels beside the new one are read.
        canvas.Clear();
        m_vm->OnDrawPlannerCaptionText(canvas.DC(), NULL, rect, text, RGB(1, 1, 1), c.alignment, TRUE);
        // The first and last columns of the box must be highlighted and the columns just outside
        // must not, which pins both its position and its width.
        EXPECT_EQ(Selection(), canvas.At(c.left, 11)) << c.alignment;
        EXPECT_EQ(Selection(), canvas.At(c.left + width - 1, 11)) << c.alignment;
        EXPECT_EQ(kSentinel, canvas.At(c.left - 1, 11)) << c.alignment;
        EXPECT_EQ(kSentinel, canvas.At(c.left + width, 11)) << c.alignment;
        // RGB(1, 1, 1) is the text colour passed in. With highlighting on it must not appear
        // anywhere, because the selection text colour takes its place.
        EXPECT_EQ(0, canvas.Count(rect, RGB(1, 1, 1))) << "the text is in highlight text";
        EXPECT_GT(canvas.Count(rect, SelectionText()), 0);
    }
    // A text wider than the rectangle: the box is the whole shrunk rectangle.
    ProbeCanvas narrow(60, 40);
    narrow.DC()->SetBkMode(TRANSPARENT);
    // Shrinking this rectangle by one gives (11, 11, 29, 29), so the last highlighted pixel is
    // (28, 28) and (10, 10) stays untouched.
    m_vm->OnDrawPlannerCaptionText(narrow.DC(), NULL, CRect(10, 10, 30, 30), L"Wednesday", RGB(1, 1, 1), 1, TRUE);
    EXPECT_EQ(Selection(), narrow.At(11, 11));
    EXPECT_EQ(Selection(), narrow.At(28, 28));
    EXPECT_EQ(kSentinel, narrow.At(10, 10));
}

TEST_F(PlannerLook, TimeSlotsOfDayAndWorkWeekPlannersAreAChecker) {
    m_planner.m_Type = CRuzaPlannerManagerCtrl::TypeDay;
    m_planner.SetBackgroundColor(RGB(10, 200, 30));
    TestView<CRuzaPlannerViewDay> day(&m_planner);
    for (BOOL working : {TRUE, FALSE}) {
        ProbeCanvas canvas(40, 40);
        const CRect rect(4, 4, 20, 20);
        m_vm->OnDrawAppointment(canvas.DC(), &day, rect, working);
        const COLORREF second = working ? RGB(255, 255, 255) : RGB(128, 128, 128);
        // The slot is 16 by 16, so 256 pixels split evenly into 128 of each colour. Equal counts
        // would also fit two solid halves, so the comparison of neighbours below is needed to show
        // that the colours alternate.
        EXPECT_EQ(128, canvas.Count(rect, RGB(10, 200, 30)));
        EXPECT_EQ(128, canvas.Count(rect, second));
        EXPECT_NE(canvas.At(4, 4), canvas.At(5, 4));
        EXPECT_TRUE(canvas.UntouchedOutside(rect));
    }
    // Without a colour of its own the default item colour.
    m_planner.SetBackgroundColor(kNoPlannerColor);
    // The planner still has TypeDay, so only the source of the first colour has changed and the
    // count stays at 128.
    ProbeCanvas canvas(40, 40);
    m_vm->OnDrawAppointment(canvas.DC(), &day, CRect(4, 4, 20, 20), TRUE);
    EXPECT_EQ(128, canvas.Count(CRect(4, 4, 20, 20), kDefaultItem));
}

TEST_F(PlannerLook, TimeSlotsOfOtherPlannersAreSolid) {
    m_planner.m_Type = CRuzaPlannerManagerCtrl::TypeWeek;
    TestView<CRuzaPlannerViewMonth> month(&m_planner);
    struct Case {
        COLORREF background;
        BOOL working;
        COLORREF fill;
    };
    const Case cases[] = {
        {RGB(10, 200, 30), TRUE, RGB(10, 200, 30)},
        {RGB(10, 200, 30), FALSE, Face()},  // outside working time even with a colour
        {kNoPlannerColor, TRUE, Window()},
        {kNoPlannerColor, FALSE, Face()},
    };
    for (const Case& c : cases) {
        m_planner.SetBackgroundColor(c.background);
        ProbeCanvas canvas(40, 40);
        m_vm->OnDrawAppointment(canvas.DC(), &month, CRect(4, 4, 20, 20), c.working);
        // All 256 pixels of the 16 by 16 slot must have the one colour, so a leftover checker
        // would fail.
        EXPECT_EQ(256, canvas.Count(CRect(4, 4, 20, 20), c.fill));
    }
    // High contrast ignores the planner's colour.
    SetHighContrast(TRUE);
    // The loop ended with no planner colour, where a working slot is window-coloured anyway.
    // Setting a colour again makes the result depend on high contrast.
    m_planner.SetBackgroundColor(RGB(10, 200, 30));
    ProbeCanvas canvas(40, 40);
    m_vm->OnDrawAppointment(canvas.DC(), &month, CRect(4, 4, 20, 20), TRUE);
    EXPECT_EQ(256, canvas.Count(CRect(4, 4, 20, 20), Window()));
}

TEST_F(PlannerLook, AppointmentColours) {
    TestView<CRuzaPlannerViewDay> day(&m_planner);
    TestView<CRuzaPlannerViewMonth> month(&m_planner);
    struct Result {
        COLORREF fill, fill2, frame, frame2, text;
    };
    // The fill and text colours go in as well as out, so a caller can pass them and see whether
    // they were replaced. By default both start as "no colour", which shows up in the result if
    // the look leaves them alone.
    auto run = [this](CRuzaPlannerView* view, BOOL selected, BOOL keep, DWORD flags, COLORREF fill = kNoPlannerColor,
                      COLORREF text = kNoPlannerColor) {
        Result r{fill, 0, 0, 0, text};
        m_vm->GetAppointmentColors(view, selected, keep, flags, r.fill, r.fill2, r.frame, r.frame2, r.text);
        return r;
    };
    const COLORREF white = RGB(255, 255, 255);

    // Not selected, gradient on, no planner colour: white second fill and
    // a frame of the default colour mixed 75 per cent with black.
    Result r = run(&month, FALSE, FALSE, 0x1);
    EXPECT_EQ(kDefaultItem, r.fill);
    EXPECT_EQ(white, r.fill2);
    EXPECT_EQ(CRuzaDrawManager::MixColors(kDefaultItem, RGB(0, 0, 0), 75), r.frame);
    EXPECT_EQ(r.frame, r.frame2);
    EXPECT_EQ(WindowText(), r.text);

    // The planner's own colour: a quarter of it over white.
    m_planner.SetBackgroundColor(RGB(100, 40, 200));
    // The planner keeps this colour until the test ends. The highlight, button face and window
    // fills expected further down therefore also show that those cases pass over it.
    r = run(&month, FALSE, FALSE, 0x1);
    EXPECT_EQ(RGB(100, 40, 200), r.fill);
    EXPECT_EQ(CRuzaDrawManager::MixColors(RGB(100, 40, 200), white, 25), r.fill2);

    // Selected outside a day view: highlight; the second frame stays window frame.
    r = run(&month, TRUE, FALSE, 0x1);
    EXPECT_EQ(Selection(), r.fill);
    EXPECT_EQ(Selection(), r.fill2);
    EXPECT_EQ(SelectionText(), r.text);
    EXPECT_EQ(CRuzaDrawManager::MixColors(Selection(), RGB(0, 0, 0), 75), r.frame);
    EXPECT_EQ(WindowFrame(), r.frame2);

    // Selected in a day view: button face, unless it keeps its own colours.
    r = run(&day, TRUE, FALSE, 0);
    EXPECT_EQ(Face(), r.fill);
    EXPECT_EQ(ButtonText(), r.text);
    r = run(&day, TRUE, TRUE, 0, RGB(5, 6, 7), RGB(8, 9, 10));
    EXPECT_EQ(RGB(5, 6, 7), r.fill);
    EXPECT_EQ(RGB(8, 9, 10), r.text);
    // Flag 0x4 turns the selected look off.
    r = run(&month, TRUE, FALSE, 0x4);
    // Without the gradient flag the unselected look is a plain window fill, so this result can't
    // be confused with the highlight that the selected look would give.
    EXPECT_EQ(Window(), r.fill);

    // Without gradient the fill is window, or stays unset for a view that
    // keeps its own colours outside a day view.
    r = run(&month, FALSE, FALSE, 0);
    EXPECT_EQ(Window(), r.fill);
    EXPECT_EQ(WindowFrame(), r.frame);
    r = run(&month, FALSE, TRUE, 0);
    EXPECT_EQ(kNoPlannerColor, r.fill);
    // The second fill went in as 0, so finding "no colour" here means that the call did write it.
    EXPECT_EQ(kNoPlannerColor, r.fill2);

    // No gradient at 8 bits per pixel.
    SetScreenBits(8);
    // These are the arguments of the first case, yet the result is that of the call without the
    // gradient flag: the colour depth overrides the flag.
    r = run(&month, FALSE, FALSE, 0x1);
    EXPECT_EQ(Window(), r.fill);
    EXPECT_EQ(WindowFrame(), r.frame);
}

TEST_F(PlannerLook, BarsHeadersAndAreas) {
    const CRect rect(10, 10, 60, 30);
    ProbeCanvas canvas(80, 40);
    COLORREF line = 0;
    EXPECT_EQ(ButtonText(), m_vm->OnFillPlannerTimeBar(canvas.DC(), NULL, rect, line));
    EXPECT_EQ(Shadow(), line);
    EXPECT_EQ(Face(), canvas.At(30, 20));

    m_vm->OnFillPlannerHeader(canvas.DC(), NULL, rect);
    EXPECT_EQ(ActiveCaption(), canvas.At(30, 20));
    // The rectangle's bottom is exclusive, so row 30 is just below it. That is why the outside
    // check further down allows a rectangle reaching to 31.
    EXPECT_EQ(Shadow(), canvas.At(30, 30)) << "the line under the header";

    // Clearing removes the header's fill and line, so the frame checks and the later outside check
    // see only what is drawn from here on.
    canvas.Clear();
    m_vm->OnFillPlannerHeaderItem(canvas.DC(), NULL, rect);
    EXPECT_TRUE(IsFrame3d(canvas, rect, Hilite3d(), Shadow()));
    EXPECT_EQ(Face(), canvas.At(30, 20));
    m_vm->OnDrawPlannerHeaderItemBorder(canvas.DC(), NULL, rect);
    // The border goes over the same edge as the frame from the item's fill, with highlight and
    // shadow exchanged.
    EXPECT_TRUE(IsFrame3d(canvas, rect, Shadow(), Hilite3d()));

    m_vm->OnFillPlannerShadowArea(canvas.DC(), NULL, rect);
    // These areas are painted over one another, so the order carries meaning: shadow, then face,
    // then face again because the first window-area call must paint nothing, and window only after
    // the last call.
    EXPECT_EQ(Shadow(), canvas.At(30, 20));
    m_vm->OnFillPlannerWeekBar(canvas.DC(), NULL, rect);
    EXPECT_EQ(Face(), canvas.At(30, 20));
    m_vm->OnFillPlannerWindowArea(canvas.DC(), NULL, rect, 0, FALSE);
    EXPECT_EQ(Face(), canvas.At(30, 20)) << "only the matching day is filled";
    m_vm->OnFillPlannerWindowArea(canvas.DC(), NULL, rect, 0, TRUE);
    EXPECT_EQ(Window(), canvas.At(30, 20));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(10, 10, 60, 31)));

    // These queries get no view, so the base look has to answer them from its own colours.
    EXPECT_EQ(RGB(128, 128, 128), m_vm->GetPlannerHourLineColor(NULL, TRUE, FALSE));
    EXPECT_EQ(Selection(), m_vm->GetPlannerSelectionColor(NULL));
    EXPECT_EQ(WindowFrame(), m_vm->GetPlannerGridLineColor(NULL));
    EXPECT_EQ(kNoPlannerColor, m_vm->GetAppointmentTextColor(NULL, NULL, TRUE, 0));
}

TEST_F(PlannerLook, DrawingStateAndOption) {
    // Non-zero values make the reset visible, and the call below gets neither a DC nor a view
    // because only the stored state matters.
    m_vm->m_nPlannerDrawState[0] = 5;
    m_vm->m_nPlannerDrawState[1] = 6;
    m_vm->OnBeginPlannerDraw(NULL, NULL);
    EXPECT_EQ(0, m_vm->m_nPlannerDrawState[0]);
    EXPECT_EQ(0, m_vm->m_nPlannerDrawState[1]);
    m_vm->SetPlannerDrawOption(3);
    EXPECT_EQ(3, m_vm->m_nPlannerDrawOption);
}

TEST_F(PlannerLook, ColourSetOverridesTheDerivedEntries) {
    RUZA_PLANNER_COLORS colors;
    // Entry 4 is set before the call, since the point is that a caller's value there survives
    // while other entries are overwritten.
    colors.clr[4] = RGB(4, 4, 4);
    EXPECT_EQ(Selection(), m_vm->GetAuxItemColors(NULL, colors, RGB(200, 100, 50)));
    RUZA_PLANNER_COLORS derived;
    // The same base colour run through the plain derivation gives the reference. Entries 2 and 8
    // must match it, while entries such as 0, 3 and 6 are replaced by fixed or system colours.
    PlannerColorsFromBase(RGB(200, 100, 50), derived);
    EXPECT_EQ(Window(), colors.clr[0]);
    EXPECT_EQ(Window(), colors.clr[1]);
    EXPECT_EQ(derived.clr[2], colors.clr[2]);
    EXPECT_EQ(RGB(0, 0, 255), colors.clr[3]);
    EXPECT_EQ(RGB(4, 4, 4), colors.clr[4]) << "left as the caller set it";
    EXPECT_EQ(RGB(0, 255, 0), colors.clr[5]);
    EXPECT_EQ(Shadow(), colors.clr[6]);
    EXPECT_EQ(Light(), colors.clr[7]);
    EXPECT_EQ(derived.clr[8], colors.clr[8]);
    EXPECT_EQ((COLORREF)-1, colors.clr[9]) << "the popup shadow colour, not set";
    EXPECT_EQ(Selection(), colors.clr[10]);
    EXPECT_EQ(Selection(), colors.clr[11]);
    // The "no colour" base is window.
    RUZA_PLANNER_COLORS fromWindow;
    m_vm->GetAuxItemColors(NULL, fromWindow, kNoPlannerColor);
    PlannerColorsFromBase(Window(), derived);
    EXPECT_EQ(derived.clr[2], fromWindow.clr[2]);
}
