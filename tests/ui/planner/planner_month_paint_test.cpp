// The month and week views' painting through the control, read back by
// colour-tagged probes and the caption texts painted: month names and years
// in wide, narrow and compact cells, odd and even month fills, today's
// caption at the test's "now" around midnight and summer-time changes, the
// day names, the week bar's upward text and its short form, the DC state;
// then bad data: a crowded cell and the calendar's first and last months.
#include "PlannerWholeDaySupport.h"
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

// The base look, keeping the today and selected flags each cell hands it.
class PlannerMonthFlagsLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(PlannerMonthFlagsLook)
public:
    std::vector<std::pair<BOOL, BOOL>> flags;
    void OnBeginPlannerDraw(CDC* pDC, CRuzaPlannerView* view, BOOL today, BOOL selected) override {
        flags.push_back({today, selected});
        CRuzaVisualManager::OnBeginPlannerDraw(pDC, view, today, selected);
    }
};
IMPLEMENT_DYNCREATE(PlannerMonthFlagsLook, CRuzaVisualManager)

namespace {
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;


struct PlannerMonthPaintFixture : PlannerWholeDayFixture {
    void SetUp() override {
        PlannerWholeDayFixture::SetUp();
        SysColorTags::Apply();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    }
    void TearDown() override {
        PlannerWholeDayFixture::TearDown();
        SysColorTags::Restore();
    }
    // The control painted into a canvas of its client's size.
    void Paint(ProbeCanvas& canvas) {
        canvas.Clear();
        if (ctrl->Month() != NULL) ctrl->Month()->texts.clear(), ctrl->Month()->todayFills.clear();
        if (ctrl->Week() != NULL) ctrl->Week()->texts.clear(), ctrl->Week()->todayFills.clear();
        ctrl->SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
    }
    // The caption text painted in the cell of a day.
    CString CaptionOf(const COleDateTime& day) const {
        const CRect cell = DayRect(day);
        for (const PlannerCaptionCall& c : ctrl->Month()->texts)
            if (c.rect.left == cell.left && c.rect.top == cell.top) return c.text;
        return _T("<none>");
    }
    // Width of a text in the view's regular font, or the layer's upward one.
    int TextWidth(const CString& text, bool upward = false) const {
        CClientDC dc(ctrl);
        HFONT hOld = (HFONT)::SelectObject(
            dc.GetSafeHdc(), upward ? (HFONT)GetGlobalData().fontVerticalCaption.GetSafeHandle() : View()->GetFont(FALSE));
        SIZE size = {};
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), text, text.GetLength(), &size);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        return size.cx;
    }
    // The bounding box of the pixels of a colour inside rect.
    static CRect Box(const ProbeCanvas& canvas, const CRect& rect, COLORREF colour) {
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (canvas.At(x, y) == colour) box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y),
                                                            std::max<int>(box.right, x + 1), std::max<int>(box.bottom, y + 1));
        return box.left == INT_MAX ? CRect(0, 0, 0, 0) : box;
    }
};
}  // namespace

TEST_F(PlannerMonthPaintFixture, CellCaptionsNameTheMonthAndTheYearAsTheCellsAllow) {
    // Six weeks from Monday 4 December 2023: the first cell, a plain day and
    // the first of January (a Monday, in the first column).
    struct Case {
        const char* name;
        BOOL compact;
        const wchar_t* room;  // the widest caption that must fit; null: wide cells
        int extraRoom;        // pixels beyond it
        const wchar_t* first;
        const wchar_t* plain;
        const wchar_t* newYear;
    } cases[] = {
        {"wide", FALSE, nullptr, 0, L"December 4", L"5", L"January 1 2024"},
        {"narrow: the short year", FALSE, L"Jan 1 24", 1, nullptr, L"5", L"Jan 1 24"},
        {"too narrow for a day alone", FALSE, L"", -2, L"Dec 4", L"Dec 5", L"Jan 1 24"},
        {"compact, wide", TRUE, nullptr, 0, L"Dec 4", L"5", L"Jan 1 24"},
        {"compact, no room for the year", TRUE, L"Jan 1", 1, nullptr, L"5", L"Jan 1"},
        {"compact, the day alone", TRUE, L"1", 1, nullptr, L"5", L"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 1400;
        if (c.room != nullptr) {
            Make(kPlannerMonth);
            // Cells of width w hold a caption of up to w - 4 pixels.
            const int w = TextWidth(c.room) + c.extraRoom + 4;
            width = 6 * (w + 1);
        }
        Make(kPlannerMonth, width, 600, PlannerDate(2023, 12, 20));
        ctrl->SetDrawFlags(c.compact ? CRuzaPlannerView::DrawShortCaptions : 0, FALSE);
        View()->SetDateInterval(PlannerDate(2023, 12, 4), PlannerDate(2024, 1, 14));
        ASSERT_EQ(42, View()->GetViewDuration());
        ProbeCanvas canvas(width, 600);
        Paint(canvas);
        if (c.first != nullptr) {
            EXPECT_STREQ(c.first, (LPCTSTR)CaptionOf(PlannerDate(2023, 12, 4)));
        }
        EXPECT_STREQ(c.plain, (LPCTSTR)CaptionOf(PlannerDate(2023, 12, 5)));
        EXPECT_STREQ(c.newYear, (LPCTSTR)CaptionOf(PlannerDate(2024, 1, 1)));
        for (const PlannerCaptionCall& call : ctrl->Month()->texts)
            if (call.rect.top > ctrl->Month()->GetHeaderHeight()) {
                EXPECT_EQ(c.compact ? DT_LEFT : DT_RIGHT, call.align);
            }
    }
    // A day-first locale puts the day before the month.
    FirstDay(0x0407);
    Make(kPlannerMonth, 1400, 600, PlannerDate(2024, 5, 8));
    ProbeCanvas canvas(1400, 600);
    Paint(canvas);
    EXPECT_STREQ(L"29 April", (LPCTSTR)CaptionOf(PlannerDate(2024, 4, 29)));
    EXPECT_STREQ(L"1 Mai", (LPCTSTR)CaptionOf(PlannerDate(2024, 5, 1)));
}

TEST_F(PlannerMonthPaintFixture, DaysOfOddAndEvenMonthsAreFilledApartAndWeekCellsAlike) {
    Make(kPlannerMonth, 700, 600, PlannerDate(2024, 5, 8));
    ProbeCanvas canvas(700, 600);
    Paint(canvas);
    const COLORREF window = SysColorTags::Tag(COLOR_WINDOW);
    const COLORREF face = SysColorTags::Tag(COLOR_BTNFACE);
    auto inside = [&](const COleDateTime& day) {
        const CRect r = DayRect(day);
        return canvas.At(r.left + 3, r.bottom - 3);
    };
    EXPECT_EQ(face, inside(PlannerDate(2024, 4, 30)));   // April
    EXPECT_EQ(window, inside(PlannerDate(2024, 5, 20)));  // May
    EXPECT_EQ(face, inside(PlannerDate(2024, 6, 1)));    // June
    // The grid line below a row and between Saturday and Sunday.
    const COLORREF grid = SysColorTags::Tag(COLOR_WINDOWFRAME);
    const CRect sat = DayRect(PlannerDate(2024, 5, 11));
    EXPECT_EQ(grid, canvas.At(sat.left + 5, sat.bottom));
    EXPECT_EQ(grid, canvas.At(DayRect(PlannerDate(2024, 5, 14)).left - 1, DayRect(PlannerDate(2024, 5, 14)).CenterPoint().y));

    Make(kPlannerWeek, 700, 600, PlannerDate(2024, 5, 28));  // May and June in one week
    Paint(canvas);
    EXPECT_EQ(window, inside(PlannerDate(2024, 5, 28)));
    EXPECT_EQ(window, inside(PlannerDate(2024, 6, 1)));
}

TEST_F(PlannerMonthPaintFixture, TodaysCaptionFollowsTheLocalDateAroundMidnightAndSummerTime) {
    struct Case {
        const char* zone;
        int y, m, d, h, mi;
        int minutesLater;
        int before, after;  // today's day of the month, then after the minutes
    } cases[] = {
        {"Europe/Berlin", 2024, 3, 30, 23, 59, 2, 30, 31},     // the night before the clocks go on
        {"Europe/Berlin", 2024, 3, 31, 3, 0, 60, 31, 31},      // just after they did
        {"America/New_York", 2024, 3, 10, 3, 30, 60, 10, 10},
        {"America/New_York", 2024, 11, 3, 23, 59, 2, 3, 4},   // the day the clocks go back
    };
    const COLORREF window = SysColorTags::Tag(COLOR_WINDOW);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.m << "/" << c.d);
        PlannerZoneScope zone;
        zone.Set(c.zone);
        ASSERT_TRUE(TavSetLocalNow(PlannerLocalTime(c.y, c.m, c.d, c.h, c.mi)));
        // The selection on another day than today.
        Make(kPlannerMonth, 700, 600, PlannerDate(c.y, c.m, 15));
        ProbeCanvas canvas(700, 600);
        const int H = View()->GetRowHeight();
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) ::TavAdvanceClock((DWORD)c.minutesLater * 60000);
            Paint(canvas);
            const int today = pass == 0 ? c.before : c.after;
            int todays = 0;
            for (const auto& fill : ctrl->Month()->todayFills) {
                if (!fill.second) continue;
                ++todays;
                const CRect cell = DayRect(PlannerDate(c.y, c.m, today));
                EXPECT_EQ(cell.left, fill.first.left);
                EXPECT_EQ(cell.top, fill.first.top);
                // One pixel less high than the other captions.
                EXPECT_EQ(cell.top + H, fill.first.bottom);
            }
            EXPECT_EQ(1, todays);
            // Odd months: only today's caption strip is filled over the
            // cell's window colour.
            auto strip = [&](int d) {
                const CRect cell = DayRect(PlannerDate(c.y, c.m, d));
                return canvas.Count(CRect(cell.left + 2, cell.top + 2, cell.right - 2, cell.top + H - 1), window);
            };
            EXPECT_EQ(0, strip(today));
            EXPECT_GT(strip(today == 20 ? 21 : 20), 0);
        }
    }
}

TEST_F(PlannerMonthPaintFixture, EachCellTellsTheLookWhetherItIsTodayAndSelected) {
    ASSERT_TRUE(TavSetLocalNow(PlannerLocalTime(2024, 5, 20, 10, 0)));
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(PlannerMonthFlagsLook));
    auto* look = dynamic_cast<PlannerMonthFlagsLook*>(CRuzaVisualManager::GetInstance());
    ASSERT_TRUE(look != NULL);
    struct Case {
        int type;
        int cells;
    } cases[] = {{kPlannerMonth, 35}, {kPlannerWeek, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Make(c.type, 700, 500, PlannerDate(2024, 5, 22));
        look->flags.clear();
        ProbeCanvas canvas(700, 500);
        Paint(canvas);
        ASSERT_EQ((size_t)c.cells, look->flags.size());
        const int first = (int)std::lround((PlannerDate(2024, 5, 20) - RuzaPlannerDateOnly(View()->GetDateStart())).m_span);
        for (int i = 0; i < c.cells; ++i) {
            EXPECT_EQ(i == first, look->flags[(size_t)i].first) << i;
            EXPECT_EQ(i == first + 2, look->flags[(size_t)i].second) << i;
        }
    }
}

TEST_F(PlannerMonthPaintFixture, TheHeaderNamesTheDaysAndTheSharedWeekend) {
    struct Case {
        int width;
        BOOL compress;
        const wchar_t* first;
        const wchar_t* last;
        size_t count;
    } cases[] = {
        {1000, TRUE, L"Monday", L"Sat/Sun", 6},
        {300, TRUE, L"Mon", L"Sat/Sun", 6},
        // Too narrow for any picture: the last one all the same.
        {90, TRUE, L"Mon", L"Sat/Sun", 6},
        {1000, FALSE, L"Sunday", L"Saturday", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Make(kPlannerMonth, c.width, 500);
        View()->SetCompressWeekend(c.compress);
        ProbeCanvas canvas(c.width, 500);
        Paint(canvas);
        std::vector<CString> names;
        for (const PlannerCaptionCall& call : ctrl->Month()->texts)
            if (call.rect.top == 0) {
                names.push_back(call.text);
                EXPECT_EQ(DT_CENTER, call.align);
            }
        ASSERT_EQ(c.count, names.size());
        EXPECT_STREQ(c.first, (LPCTSTR)names.front());
        EXPECT_STREQ(c.last, (LPCTSTR)names.back());
    }
}

TEST_F(PlannerMonthPaintFixture, TheWeekBarWritesItsRangeUpwardsAndShortensItInShortBars) {
    // The first week runs from 29 April to 5 May.
    Make(kPlannerMonth);
    const int H = View()->GetRowHeight();
    const int sample = TextWidth(_T("AAA 00 - AAA 00"));
    // A control without a font of its own writes with the layer's upward font.
    const int longText = TextWidth(_T("Apr 29 - May 5"), true);
    const int shortText = TextWidth(_T("4/29 - 5/5"), true);
    ASSERT_LT(shortText + 6, sample * 3 / 2);
    struct Case {
        const char* name;
        int bar;  // the height of the bars wanted
        int text;
    } cases[] = {
        {"tall bars: month names", sample * 3 / 2 + 40, longText},
        {"short bars: month numbers", (shortText + 6 + sample * 3 / 2) / 2, shortText},
    };
    const COLORREF text = SysColorTags::Tag(COLOR_BTNTEXT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int height = H + 5 * (c.bar + H);
        Make(kPlannerMonth, 700, height);
        ctrl->SetDrawFlags(CRuzaPlannerViewMonth::DrawWeekBar, FALSE);
        ctrl->AdjustLayout(FALSE);
        const CRect bar = ctrl->Month()->GetWeekBarRects()[0];
        ProbeCanvas canvas(700, height);
        Paint(canvas);
        EXPECT_EQ(SysColorTags::Tag(COLOR_WINDOWFRAME), canvas.At(bar.left, bar.top + 3));
        CRect inner = bar;
        inner.DeflateRect(1, 1);
        const CRect box = Box(canvas, inner, text);
        ASSERT_FALSE(box.IsRectEmpty());
        // Upwards: as long as the text is wide, centred in the bar.
        EXPECT_NEAR(c.text, box.Height(), 3);
        EXPECT_LT(box.Width(), box.Height());
        EXPECT_NEAR(inner.CenterPoint().y, box.CenterPoint().y, 3);
    }
}

TEST_F(PlannerMonthPaintFixture, PaintingGivesTheDCBackAsItFoundIt) {
    struct Case {
        int type;
        DWORD flags;
    } cases[] = {
        {kPlannerMonth, 0},
        {kPlannerMonth, (DWORD)CRuzaPlannerViewMonth::DrawWeekBar | (DWORD)CRuzaPlannerView::DrawCaptionBold},
        {kPlannerMonth, CRuzaPlannerView::DrawShortCaptions},
        {kPlannerWeek, CRuzaPlannerView::DrawCaptionBold},
        {kPlannerWeek, CRuzaPlannerView::DrawShortCaptions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.flags);
        Make(c.type, 700, 500, PlannerDate(2024, 5, 8));
        Add(PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 9), TRUE, _T("bar"));
        ctrl->SetDrawFlags(c.flags, FALSE);
        ctrl->AdjustLayout(FALSE);
        CRect client;
        ctrl->GetClientRect(client);
        vmtest::DCStateCheck check;
        const std::string diff = check.Run([&](CDC* pDC) { View()->OnPaint(pDC, client); });
        EXPECT_TRUE(diff.empty()) << diff;
    }
}

TEST_F(PlannerMonthPaintFixture, BadDataACrowdedCellAndTheCalendarsEndsPaintWithoutAFault) {
    // 2,000 appointments on one day, some reversed or of no length.
    Make(kPlannerMonth, 700, 500, PlannerDate(2024, 5, 8));
    const COleDateTime day = PlannerDate(2024, 5, 15);
    for (int i = 0; i < 2000; ++i) {
        auto* app = new CRuzaAppointment;
        const COleDateTime s = day + COleDateTimeSpan(0, 0, i % 1440, 0);
        app->SetInterval(s, i % 7 == 0 ? s - COleDateTimeSpan(0, 1, 0, 0) : i % 5 == 0 ? s : s + COleDateTimeSpan(0, 0, 30, 0));
        app->SetAllDay(i % 11 == 0);
        ASSERT_TRUE(ctrl->GetStorage()->Add(app));
    }
    ctrl->QueryAppointments();
    ctrl->AdjustLayout(FALSE);
    ProbeCanvas canvas(700, 500);
    Paint(canvas);
    // The crowded day (and the next, which some reach past midnight) show
    // the down icon.
    const CRect crowded = DayRect(day);
    bool iconThere = false;
    for (INT_PTR i = 0; i < View()->GetDownRects().GetSize(); ++i)
        iconThere = iconThere || View()->GetDownRects()[i].BottomRight() == crowded.BottomRight();
    EXPECT_TRUE(iconThere);
    EXPECT_LE(View()->GetDownRects().GetSize(), 2);
    for (int y = 0; y < 500; y += 9)
        for (int x = 0; x < 700; x += 11) View()->HitTest(CPoint(x, y));

    // A control too small for its cells: the header's dividers have no
    // step to take.
    Make(kPlannerMonth, 3, 300, PlannerDate(2024, 5, 8));
    View()->SetCompressWeekend(FALSE);
    ASSERT_LT(View()->GetDayRects()[0].Width(), 0);
    ProbeCanvas tiny(3, 300);
    Paint(tiny);

    // The calendar's first and last months: keys and scrolling stay in it.
    struct Case {
        COleDateTime date;
        WORD keys[4];
        UINT scroll;
    } cases[] = {
        {PlannerDate(100, 1, 15), {VK_UP, VK_PRIOR, VK_HOME, VK_LEFT}, SB_TOP},
        {PlannerDate(9999, 12, 15), {VK_DOWN, VK_NEXT, VK_END, VK_RIGHT}, SB_BOTTOM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.GetYear());
        for (int type : {kPlannerMonth, kPlannerWeek}) {
            Make(type, 700, 500, c.date);
            for (int pass = 0; pass < 3; ++pass) {
                for (WORD vk : c.keys) Key(vk);
                ctrl->SendMessage(WM_VSCROLL, MAKEWPARAM(c.scroll, 0), 0);
                Paint(canvas);
            }
            EXPECT_EQ(COleDateTime::valid, View()->GetDateStart().GetStatus());
            EXPECT_EQ(COleDateTime::valid, View()->GetDateEnd().GetStatus());
            EXPECT_GE(View()->GetDateStart(), CRuzaPlannerManagerCtrl::GetMinDate());
            EXPECT_LE(View()->GetDateEnd(), CRuzaPlannerManagerCtrl::GetMaxDate());
            EXPECT_EQ(c.date.GetYear(), ctrl->GetDate().GetYear());
        }
    }
}
