// The view base's drawing of one appointment piece, read back pixel by
// pixel with every system colour tagged: fills, frames, rounded ends,
// shadows, times as text and as clock icons, the recurrence and image
// icons, the record's rectangles and tooltip flag, and the DC kept.
#include "PlannerSeries.h"
#include "PlannerHostedView.h"
#include "PlannerTestSupport.h"
#include "VisualManagerHarness.h"

#include "afx/wnd.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDrawStruct.h"
#include "ui/planner/RuzaPlannerClockIcons.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using vmtest::kSentinel;
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

// A month-like view whose time settings the test chooses.
class PlannerPieceView : public PlannerTestViewOf<CRuzaPlannerViewMonth> {
public:
    BOOL icons = FALSE;
    BOOL finish = TRUE;
    BOOL shadow = FALSE;
    BOOL IsDrawTimeAsIcons() const override { return icons; }
    BOOL IsDrawTimeFinish() const override { return finish; }
    BOOL IsDrawShadow() const override { return shadow; }
};

struct PlannerPieceFixture : PlannerHostedViewFixture<PlannerPieceView> {
    void SetUp() override {
        SysColorTags::Apply();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
        Host(500, 300);
    }
    void TearDown() override {
        PlannerHostedViewFixture<PlannerPieceView>::TearDown();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
        SysColorTags::Restore();
    }
    // Draws the piece of app at rect with the border bits and the control's
    // drawing flags; answers the record as the drawing left it.
    CRuzaAppointmentDrawStructEx Draw(CDC* pDC, CRuzaAppointment& app, const CRect& rect, DWORD border,
                                      DWORD flags) {
        ctrl->SetDrawFlags(flags, FALSE);
        CRuzaAppointmentDrawStructEx record;
        record.SetRect(rect);
        record.SetBorder(border);
        record.SetVisible(TRUE);
        view.DrawAppointment(pDC, &app, &record);
        return record;
    }
    static COLORREF Tag(int index) { return SysColorTags::Tag(index); }
};

std::unique_ptr<CRuzaAppointment> PlannerPiece(const COleDateTime& from, const COleDateTime& to,
                                               const CString& text = CString(), BOOL allDay = FALSE) {
    std::unique_ptr<CRuzaAppointment> app(new CRuzaAppointment);
    app->SetInterval(from, to);
    app->SetAllDay(allDay);
    app->SetDescription(text);
    return app;
}

const CRect kPieceRect(20, 10, 220, 30);

TEST_F(PlannerPieceFixture, TimedPiecesFillOnlyWithTheirOwnColourAndFrameOnlyWhenSelected) {
    ProbeCanvas canvas(260, 50);
    auto app = PlannerPiece(PlannerDate(2024, 5, 6, 9), PlannerDate(2024, 5, 6, 10));
    view.finish = FALSE;

    // No colour, not selected, plain flags: nothing but the time text.
    Draw(canvas.DC(), *app, kPieceRect, 3, 0);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(120, 10, 220, 30)));
    EXPECT_TRUE(canvas.UntouchedOutside(kPieceRect));

    // Its own colour fills the piece narrowed by 5 pixels on each side.
    canvas.Clear();
    app->SetBackgroundColor(RGB(200, 100, 50));
    Draw(canvas.DC(), *app, kPieceRect, 3, 0);
    EXPECT_EQ(kSentinel, canvas.At(24, 20));
    EXPECT_EQ(RGB(200, 100, 50), canvas.At(25, 11));
    EXPECT_EQ(RGB(200, 100, 50), canvas.At(214, 28));
    EXPECT_EQ(kSentinel, canvas.At(215, 20));

    // Selected without the selection-frame flag: the selection colour over
    // the whole piece, no frame.
    canvas.Clear();
    app->SetSelected(TRUE);
    Draw(canvas.DC(), *app, kPieceRect, 3, 0);
    EXPECT_EQ(Tag(COLOR_HIGHLIGHT), canvas.At(20, 10));
    EXPECT_EQ(Tag(COLOR_HIGHLIGHT), canvas.At(219, 29));
    EXPECT_TRUE(canvas.UntouchedOutside(kPieceRect));

    // With it: the own fill stays and a double frame goes round it.
    canvas.Clear();
    Draw(canvas.DC(), *app, kPieceRect, 3, 0x4);
    EXPECT_EQ(RGB(200, 100, 50), canvas.At(30, 11));
    EXPECT_EQ(Tag(COLOR_WINDOWFRAME), canvas.At(24, 20));  // inner frame
    EXPECT_EQ(Tag(COLOR_WINDOWFRAME), canvas.At(23, 20));  // outer frame
    EXPECT_EQ(Tag(COLOR_WINDOWFRAME), canvas.At(100, 9));  // one pixel above
    EXPECT_EQ(kSentinel, canvas.At(22, 20));
}

TEST_F(PlannerPieceFixture, BarPiecesAreSquareAndOpenWhereTheyContinue) {
    ProbeCanvas canvas(260, 50);
    auto app = PlannerPiece(PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 8), CString(), TRUE);
    const COLORREF frame = Tag(COLOR_WINDOWFRAME);
    const COLORREF window = Tag(COLOR_WINDOW);
    struct Case {
        DWORD border;
        BOOL leftLine, rightLine;
    } cases[] = {{3, TRUE, TRUE}, {1, TRUE, FALSE}, {2, FALSE, TRUE}, {0, FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.border);
        canvas.Clear();
        Draw(canvas.DC(), *app, kPieceRect, c.border, 0);
        // Narrowed by 3: the frame lines run along the rest.
        EXPECT_EQ(kSentinel, canvas.At(22, 20));
        EXPECT_EQ(frame, canvas.At(100, 10));
        EXPECT_EQ(frame, canvas.At(100, 29));
        EXPECT_EQ(window, canvas.At(100, 20));
        EXPECT_EQ(c.leftLine ? frame : window, canvas.At(23, 20));
        EXPECT_EQ(c.rightLine ? frame : window, canvas.At(216, 20));
    }
    // Selected bars take two more lines, past an open end by a pixel.
    canvas.Clear();
    app->SetSelected(TRUE);
    Draw(canvas.DC(), *app, kPieceRect, 1, 0);
    EXPECT_EQ(frame, canvas.At(100, 9));
    EXPECT_EQ(frame, canvas.At(100, 30));
    EXPECT_EQ(frame, canvas.At(217, 9));
    EXPECT_EQ(kSentinel, canvas.At(218, 9));

    // Rounded: the corners stay outside, an open end is square.
    canvas.Clear();
    app->SetSelected(FALSE);
    Draw(canvas.DC(), *app, kPieceRect, 1, 0x2);
    EXPECT_EQ(kSentinel, canvas.At(23, 10));   // rounded start corner
    EXPECT_EQ(frame, canvas.At(23, 20));       // its frame
    EXPECT_EQ(frame, canvas.At(219, 10));      // square end
    EXPECT_EQ(window, canvas.At(218, 20));     // no line across the open end
}

TEST_F(PlannerPieceFixture, GradientsShadowsAndTheCallersClip) {
    ProbeCanvas canvas(260, 50);
    auto app = PlannerPiece(PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 8), CString(), TRUE);
    app->SetBackgroundColor(RGB(40, 80, 160));
    Draw(canvas.DC(), *app, kPieceRect, 3, 0x1);
    const COLORREF top = canvas.At(100, 12), bottom = canvas.At(100, 27);
    const COLORREF left = canvas.At(26, 20), right = canvas.At(213, 20);
    EXPECT_TRUE(top != bottom || left != right);
    EXPECT_EQ(kSentinel, canvas.At(222, 20));

    // A shadow only under unselected pieces.
    view.shadow = TRUE;
    canvas.Clear();
    Draw(canvas.DC(), *app, kPieceRect, 3, 0);
    EXPECT_NE(kSentinel, canvas.At(219, 25));
    canvas.Clear();
    app->SetSelected(TRUE);
    Draw(canvas.DC(), *app, kPieceRect, 3, 0);
    EXPECT_EQ(kSentinel, canvas.At(219, 25));

    // A rounded piece stays inside a clip the caller set, which it keeps.
    canvas.Clear();
    view.shadow = FALSE;
    CRgn clip;
    clip.CreateRectRgn(0, 0, 100, 50);
    canvas.DC()->SelectClipRgn(&clip);
    Draw(canvas.DC(), *app, kPieceRect, 3, 0x2);
    CRect box;
    canvas.DC()->GetClipBox(&box);
    EXPECT_EQ(CRect(0, 0, 100, 50), box);
    canvas.DC()->SelectClipRgn(NULL);  // the probes read the whole canvas
    EXPECT_FALSE(canvas.UntouchedInside(CRect(20, 0, 100, 50)));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(100, 0, 260, 50)));
}

// The time texts as the drawing lays them out: right-aligned in the width
// of the locale's widest time, a space apart.
struct PlannerPieceTimes {
    int sw = 0;
    int bw = 0;
    explicit PlannerPieceTimes(CDC* pDC) {
        CString picture = _T("%H") + GetLocaleTimeSeparator() + _T("%M");
        if (!IsLocale24Hour()) picture += _T("%p");
        CString sample = COleDateTime(2005, 1, 1, 23, 59, 0).Format(picture);
        sample.MakeLower();
        sw = pDC->GetTextExtent(sample).cx;
        bw = pDC->GetTextExtent(CString(_T(" "))).cx;
    }
    // The texts drawn where the timed piece's would be, on a fresh canvas.
    void Expected(ProbeCanvas& canvas, int left, const CRect& rect, const CString& a, const CString& b) const {
        canvas.Clear();
        canvas.DC()->SetBkMode(TRANSPARENT);
        canvas.DC()->SetTextColor(SysColorTags::Tag(COLOR_WINDOWTEXT));
        const UINT format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        CRect t(left, rect.top, left + sw, rect.bottom - 1);
        canvas.DC()->DrawText(a, t, format);
        if (!b.IsEmpty()) {
            t.OffsetRect(sw + bw, 0);
            canvas.DC()->DrawText(b, t, format);
        }
    }
};

// Where two canvases first differ; empty when they do not.
std::string PlannerPiecesDiffer(const ProbeCanvas& a, const ProbeCanvas& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y))
                return testing::PrintToString(x) + "," + testing::PrintToString(y);
    return std::string();
}

TEST_F(PlannerPieceFixture, TimedPiecesAcrossMidnightShowMidnightAtTheirOpenEnd) {
    ProbeCanvas canvas(360, 50), expected(360, 50);
    const CRect kPieceRect(20, 10, 320, 30);
    PlannerPieceTimes times(canvas.DC());
    auto app = PlannerPiece(PlannerDate(2024, 5, 6, 22), PlannerDate(2024, 5, 7, 2));
    CString midnight = FormatTime(PlannerDate(2024, 5, 7), TIME_NOSECONDS, FALSE);
    midnight.MakeLower();
    ASSERT_FALSE(midnight.IsEmpty());

    Draw(canvas.DC(), *app, kPieceRect, 1, 0);
    times.Expected(expected, kPieceRect.left + 5, kPieceRect, app->GetStartTimeText(), midnight);

    EXPECT_EQ("", PlannerPiecesDiffer(canvas, expected));

    canvas.Clear();
    Draw(canvas.DC(), *app, kPieceRect, 2, 0);
    times.Expected(expected, kPieceRect.left + 5, kPieceRect, midnight, app->GetFinishTimeText());
    EXPECT_EQ("", PlannerPiecesDiffer(canvas, expected));

    // Without the finish setting only the start, and the tooltip is needed.
    canvas.Clear();
    view.finish = FALSE;
    const auto record = Draw(canvas.DC(), *app, kPieceRect, 1, 0);
    times.Expected(expected, kPieceRect.left + 5, kPieceRect, app->GetStartTimeText(), CString());
    EXPECT_EQ("", PlannerPiecesDiffer(canvas, expected));
    EXPECT_TRUE(record.IsToolTipNeeded());
}

TEST_F(PlannerPieceFixture, NarrowPiecesDropTheirTimesAndAskForATooltip) {
    ProbeCanvas canvas(260, 50);
    PlannerPieceTimes times(canvas.DC());
    auto app = PlannerPiece(PlannerDate(2024, 5, 6, 9), PlannerDate(2024, 5, 6, 10));
    // Room for two times and their gaps after the 5-pixel insets, and a pixel less.
    const int room = 2 * (times.sw + times.bw) + 10;
    CRect wide(20, 10, 20 + room, 30), narrow(20, 10, 19 + room, 30);
    view.finish = FALSE;
    auto record = Draw(canvas.DC(), *app, wide, 3, 0);
    EXPECT_FALSE(canvas.UntouchedInside(wide));
    canvas.Clear();
    record = Draw(canvas.DC(), *app, narrow, 3, 0);
    EXPECT_TRUE(canvas.UntouchedInside(narrow));
    EXPECT_TRUE(record.IsToolTipNeeded());

    // A zero-length appointment shows no finish.
    ProbeCanvas expected(260, 50);
    auto zero = PlannerPiece(PlannerDate(2024, 5, 6, 9), PlannerDate(2024, 5, 6, 9));
    view.finish = TRUE;
    canvas.Clear();
    Draw(canvas.DC(), *zero, kPieceRect, 3, 0);
    times.Expected(expected, kPieceRect.left + 5, kPieceRect, zero->GetStartTimeText(), CString());
    EXPECT_EQ("", PlannerPiecesDiffer(canvas, expected));
}

TEST_F(PlannerPieceFixture, ClockIconsForBarsUnlessFlag8AndAlwaysATooltipForTimedPieces) {
    const CSize icon = view.GetClockIconSize();
    ASSERT_GT(icon.cx, 0);
    ProbeCanvas canvas(260, 50), face(icon.cx, icon.cy);
    const COleDateTime nine = PlannerDate(2024, 5, 6, 9, 30);
    face.Clear(Tag(COLOR_WINDOW));
    ctrl->GetClockIcons()->DrawIcon(face.DC(), CPoint(0, 0), nine);
    const auto iconAt = [&](int x0, int y0) {
        for (int y = 0; y < icon.cy; ++y)
            for (int x = 0; x < icon.cx; ++x)
                if (canvas.At(x0 + x, y0 + y) != face.At(x, y)) return false;
        return true;
    };
    // A bar from 9:30 over two days: its start as a clock at the inset.
    auto bar = PlannerPiece(nine, PlannerDate(2024, 5, 8, 12));
    const int y = kPieceRect.top + (kPieceRect.Height() - icon.cy) / 2;
    Draw(canvas.DC(), *bar, kPieceRect, 1, 0);
    EXPECT_TRUE(iconAt(kPieceRect.left + 3 + 1, y));
    canvas.Clear();
    Draw(canvas.DC(), *bar, kPieceRect, 1, 0x8);
    EXPECT_FALSE(iconAt(kPieceRect.left + 3 + 1, y));

    // A timed piece with the view's icon setting: the clock, and a tooltip.
    auto timed = PlannerPiece(nine, PlannerDate(2024, 5, 6, 11));
    timed->SetBackgroundColor(Tag(COLOR_WINDOW));
    view.icons = TRUE;
    canvas.Clear();
    const auto record = Draw(canvas.DC(), *timed, kPieceRect, 3, 0);
    EXPECT_TRUE(iconAt(kPieceRect.left + 5 + 1, y));
    EXPECT_TRUE(record.IsToolTipNeeded());
}

TEST_F(PlannerPieceFixture, RecurrenceAndImageIconsFollowFlags40And80) {
    CRuzaPlannerManagerCtrl::EnsureViewImages();
    const CSize image = CRuzaPlannerManagerCtrl::GetViewImageSize();
    ASSERT_GT(image.cx, 0);
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(2024, 5, 1));
    auto master = PlannerMakeMaster(rule, COleDateTimeSpan(0, 0, 0, 0), COleDateTimeSpan(1, 0, 0, 0));
    std::unique_ptr<CRuzaAppointment> clone(CRuzaAppointment::CreateRecurrenceClone(master.get(), PlannerDate(2024, 5, 6)));
    ASSERT_TRUE(clone != nullptr);
    clone->SetAllDay(TRUE);
    clone->SetDescription(CString());
    ProbeCanvas canvas(260, 50);
    const CRect inner(kPieceRect.left + 5, kPieceRect.top + 2, kPieceRect.right - 5, kPieceRect.bottom - 2);
    const COLORREF window = Tag(COLOR_WINDOW);
    const auto marks = [&] { return inner.Width() * inner.Height() - canvas.Count(inner, window); };

    Draw(canvas.DC(), *clone, kPieceRect, 3, 0);
    const int recurrence = marks();
    EXPECT_GT(recurrence, 0);
    canvas.Clear();
    Draw(canvas.DC(), *clone, kPieceRect, 3, 0x80);
    EXPECT_EQ(0, marks());

    CList<int, int> images;
    images.AddTail(0);
    images.AddTail(1);
    clone->SetImages(images);
    canvas.Clear();
    Draw(canvas.DC(), *clone, kPieceRect, 3, 0x80);
    const int withImages = marks();
    EXPECT_GT(withImages, 0);
    canvas.Clear();
    Draw(canvas.DC(), *clone, kPieceRect, 3, 0x80 | 0x40);
    EXPECT_EQ(0, marks());

    // An exception shows the other recurrence image.
    clone->SetImages(CList<int, int>());
    ProbeCanvas plain(260, 50);
    Draw(plain.DC(), *clone, kPieceRect, 3, 0);
    clone->SetRecurrenceException(TRUE);
    canvas.Clear();
    Draw(canvas.DC(), *clone, kPieceRect, 3, 0);
    EXPECT_NE("", PlannerPiecesDiffer(canvas, plain));
}

TEST_F(PlannerPieceFixture, DescriptionsAreCentredInBarsAndCutWithATooltip) {
    ProbeCanvas canvas(260, 50);
    auto bar = PlannerPiece(PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 6), _T("Off"), TRUE);
    const COLORREF text = Tag(COLOR_WINDOWTEXT);
    auto record = Draw(canvas.DC(), *bar, kPieceRect, 3, 0);
    EXPECT_FALSE(record.IsToolTipNeeded());
    EXPECT_EQ(0, canvas.Count(CRect(24, 11, 90, 29), text));
    EXPECT_GT(canvas.Count(CRect(100, 11, 140, 29), text), 0);

    bar->SetDescription(CString(_T("A description far too long for the room it has got here")));
    canvas.Clear();
    record = Draw(canvas.DC(), *bar, CRect(20, 10, 80, 30), 3, 0);
    EXPECT_TRUE(record.IsToolTipNeeded());
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(20, 10, 80, 30)));

    // The record's rectangles: text and editor inside the piece.
    EXPECT_EQ(CRect(23 + 1, 10, 77 - 1, 30), record.GetRectText());
    EXPECT_EQ(CRect(23 + 1, 9, 77 - 1, 31), record.GetRectEdit());
}

TEST_F(PlannerPieceFixture, NoDCAppointmentOrRecordDrawsNothing) {
    ProbeCanvas canvas(60, 40);
    auto app = PlannerPiece(PlannerDate(2024, 5, 6, 9), PlannerDate(2024, 5, 6, 10), _T("x"));
    CRuzaAppointmentDrawStructEx record;
    record.SetRect(CRect(0, 0, 60, 40));
    view.DrawAppointment(NULL, app.get(), &record);
    view.DrawAppointment(canvas.DC(), NULL, &record);
    view.DrawAppointment(canvas.DC(), app.get(), NULL);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 40)));
}

TEST_F(PlannerPieceFixture, EveryKindOfPieceKeepsTheCallersDCInEachLook) {
    auto timed = PlannerPiece(PlannerDate(2024, 5, 6, 9), PlannerDate(2024, 5, 6, 10), _T("Meeting"));
    auto bar = PlannerPiece(PlannerDate(2024, 5, 6, 9), PlannerDate(2024, 5, 9, 10), _T("Trip"));
    CRuntimeClass* looks[] = {RUNTIME_CLASS(CRuzaVisualManager), RUNTIME_CLASS(CRuzaVisualManagerXP),
                              RUNTIME_CLASS(CRuzaVisualManager2003)};
    std::vector<vmtest::NamedOperation> operations;
    for (DWORD flags : {0x0u, 0x1u, 0x2u, 0x4u, 0x7u, 0x8u}) {
        for (BOOL selected : {FALSE, TRUE}) {
            for (DWORD border : {1u, 3u}) {
                operations.push_back({"piece", [=, this, &timed, &bar](CDC* pDC) {
                                          for (CRuzaAppointment* app : {timed.get(), bar.get()}) {
                                              app->SetSelected(selected);
                                              Draw(pDC, *app, CRect(10, 10, 150, 30), border, flags);
                                          }
                                      }});
            }
        }
    }
    for (CRuntimeClass* look : looks) {
        SCOPED_TRACE(look->m_lpszClassName);
        CRuzaVisualManager::SetDefaultManager(look);
        vmtest::ExpectEveryOperationKeepsDCState(operations);
    }
}

// A look that gives the times a fixed colour, as the 2007 looks give a
// shade of the view's colour.
COLORREF g_pieceTimeColour = RGB(103, 106, 112);
class PlannerTimeColourLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(PlannerTimeColourLook)
public:
    COLORREF GetAppointmentTextColor(CRuzaPlannerView*, CRuzaAppointment*, BOOL, DWORD) override {
        return g_pieceTimeColour;
    }
};
IMPLEMENT_DYNCREATE(PlannerTimeColourLook, CRuzaVisualManager)

// The look's time colour is darkened, its hue kept, only where it reads
// below 3:1 on the item's own fill, and only to 3:1; a colour that reaches
// 3:1 already, or times over the day cell, keep it.
TEST_F(PlannerPieceFixture, TimesInTheLooksColourReadOnTheItemsFill) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(PlannerTimeColourLook));
    struct Case {
        const char* what;
        COLORREF time, fill;
        BOOL darkened;
    } cases[] = {
        {"grey on orange, 4.1:1", RGB(103, 106, 112), RGB(255, 220, 140), FALSE},
        {"light grey on orange", RGB(150, 152, 160), RGB(255, 220, 140), TRUE},
        {"blue-grey on pale yellow", RGB(120, 140, 170), RGB(255, 236, 180), TRUE},
        {"dark grey on orange", RGB(60, 62, 66), RGB(255, 220, 140), FALSE},
        {"grey over the cell", RGB(103, 106, 112), (COLORREF)0xFF000000, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_pieceTimeColour = c.time;
        ProbeCanvas canvas(260, 50);
        auto app = PlannerPiece(PlannerDate(2024, 5, 6, 11), PlannerDate(2024, 5, 6, 12), _T("Lunch"));
        app->SetBackgroundColor(c.fill);
        Draw(canvas.DC(), *app, kPieceRect, 3, 0);
        // The darkest pixel of the start time is its colour.
        const int timeRight = kPieceRect.left + 5 + PlannerPieceTimes(canvas.DC()).sw;
        COLORREF darkest = CLR_INVALID;
        int darkestSum = 3 * 256;
        BOOL timeColourSeen = FALSE;
        for (int y = kPieceRect.top; y < kPieceRect.bottom; ++y)
            for (int x = kPieceRect.left; x < timeRight; ++x) {
                const COLORREF at = canvas.At(x, y);
                const int sum = GetRValue(at) + GetGValue(at) + GetBValue(at);
                timeColourSeen |= at == c.time;
                if (at != kSentinel && sum < darkestSum) darkestSum = sum, darkest = at;
            }
        ASSERT_NE(darkest, CLR_INVALID);
        EXPECT_EQ(timeColourSeen, !c.darkened);
        if (!c.darkened) continue;
        EXPECT_GE(CRuzaVisualManager::ContrastRatio(darkest, c.fill), 3.0);
        EXPECT_LT(CRuzaVisualManager::ContrastRatio(darkest, c.fill), 3.5);  // no darker than needed
        // The hue kept: the channels keep their order and proportions.
        EXPECT_NEAR(GetRValue(darkest) * 1.0 / GetBValue(darkest), GetRValue(c.time) * 1.0 / GetBValue(c.time), 0.04);
        EXPECT_NEAR(GetGValue(darkest) * 1.0 / GetBValue(darkest), GetGValue(c.time) * 1.0 / GetBValue(c.time), 0.04);
    }
}

}  // namespace
