// The day, work-week, multi-resource, week and month views of a real
// control painted in each look (the Office 2007 one from its blue style): every part read
// back where the look says what it is, so a view that paints a part by
// itself instead of asking the look goes wrong in some look.
#include "PlannerTestSupport.h"
#include "VisualManagerHarness.h"
#include "tests/ui/EveryLook.h"

#include "afx/wnd.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/looks/RuzaVisualManager2010.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDrawStruct.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerResourceInfo.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaPlannerViewMulti.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vmtest::kSentinel;
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

constexpr int kLookWidth = 760;
constexpr int kLookHeight = 1400;

struct PlannerLook {
    const char* name;
    CRuntimeClass* look;
    bool office2007;
};
const PlannerLook kPlannerLooks[] = {
    {"base", RUNTIME_CLASS(CRuzaVisualManager), false},
    {"XP", RUNTIME_CLASS(CRuzaVisualManagerXP), false},
    {"2003", RUNTIME_CLASS(CRuzaVisualManager2003), false},
    {"2007", RUNTIME_CLASS(CRuzaVisualManager2007), true},
};

struct PlannerLooksFixture : ::testing::Test {
    CWnd owner;
    CRuzaPlannerManagerCtrl* ctrl = NULL;
    const COleDateTime kMonday = PlannerDate(2024, 5, 6);

    void SetUp() override {
        SysColorTags::Apply();
        CRuzaVisualManager2007::CleanStyle();
        // Monday is today, early: its caption is today's.
        ASSERT_TRUE(TavSetLocalNow(PlannerLocalTime(2024, 5, 6, 3, 0)));
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP, 0, 0, kLookWidth + 40,
                                   kLookHeight + 40, nullptr, nullptr));
    }
    void TearDown() override {
        Drop();
        owner.DestroyWindow();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
        CRuzaVisualManager2010::CleanStyle();
        SysColorTags::Restore();
        TavClearNow();
    }
    void Drop() {
        if (ctrl == NULL) return;
        if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
        delete ctrl;
        ctrl = NULL;
    }
    void Use(const PlannerLook& look) {
        if (look.office2007) {
            CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
            CRuzaVisualManager::GetInstance();
            CRuzaVisualManager2007::SetStyle(CRuzaVisualManager2007::VS2007_LunaBlue);
        }
        CRuzaVisualManager::SetDefaultManager(look.look);
        if (look.office2007) {
            auto* vm = DYNAMIC_DOWNCAST(CRuzaVisualManager2007, CRuzaVisualManager::GetInstance());
            ASSERT_NE(nullptr, vm);
            ASSERT_TRUE(vm->IsStyleLoaded());
        }
    }
    // A control of the type on Monday, 30-minute rows, every row shown; the
    // multi-resource one with an early resource (07:00-12:00) and one of
    // the control's hours (09:00-18:00).
    CRuzaPlannerViewDay* Make(int type) {
        CRuzaPlannerView* view = MakeView(type);
        auto* day = DYNAMIC_DOWNCAST(CRuzaPlannerViewDay, view);
        if (day != NULL) day->AdjustLayout(FALSE);
        return day;
    }
    CRuzaPlannerView* MakeView(int type) {
        Drop();
        ctrl = new CRuzaPlannerManagerCtrl;
        if (!ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kLookWidth, kLookHeight), &owner, 5)) return NULL;
        ctrl->SetScrollBarVisible(FALSE, FALSE);
        if (type == CRuzaPlannerManagerCtrl::TypeMulti) {
            ctrl->SetStorage(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
            auto* storage = static_cast<CRuzaAppointmentMultiStorage*>(ctrl->GetStorage());
            storage->AddStorage(1, new CRuzaAppointmentStorage, new PlannerResourceHours(_T("r"), 7, 12), TRUE);
            storage->AddStorage(2, new CRuzaAppointmentStorage, NULL, TRUE);
            storage->SetCurrentResourceID(0);
        }
        ctrl->SetTimeDelta(1, FALSE);
        ctrl->SetType(type, FALSE);
        ctrl->SetDate(kMonday, FALSE);
        return ctrl->GetCurrentView();
    }
    // Each look, and in it each day view (day, work week, resources) made
    // anew, handed to check.
    template <typename Check>
    void ForEachLookAndDayView(Check&& check) {
        for (const PlannerLook& look : kPlannerLooks) {
            SCOPED_TRACE(look.name);
            Use(look);
            if (HasFatalFailure()) return;
            for (int type : {CRuzaPlannerManagerCtrl::TypeDay, CRuzaPlannerManagerCtrl::TypeWorkWeek,
                             CRuzaPlannerManagerCtrl::TypeMulti}) {
                SCOPED_TRACE(type);
                CRuzaPlannerViewDay* view = Make(type);
                ASSERT_NE(nullptr, view);
                check(view, type);
            }
        }
    }
};

// A control without flags of its own draws by the look's planner drawing
// flags: in the Office look the month view shows its week bar and bold
// captions, in the others neither. Flags of its own replace the look's
// until it takes the look's again.
TEST_F(PlannerLooksFixture, TheViewsDrawByTheLooksFlagsUntilTheControlHasItsOwn) {
    auto weight = [](HFONT font) {
        LOGFONT lf = {};
        return font != NULL && ::GetObject(font, sizeof(lf), &lf) != 0 ? (int)lf.lfWeight : -1;
    };
    for (const PlannerLook& look : kPlannerLooks) {
        SCOPED_TRACE(look.name);
        Use(look);
        if (HasFatalFailure()) return;
        auto* month = DYNAMIC_DOWNCAST(CRuzaPlannerViewMonth, MakeView(CRuzaPlannerManagerCtrl::TypeMonth));
        ASSERT_NE(nullptr, month);
        const DWORD lookFlags = CRuzaVisualManager::GetInstance()->GetPlannerDrawFlags();
        EXPECT_EQ(look.office2007 ? 0x6F1Fu : 0u, lookFlags);
        struct Step {
            const char* name;
            std::function<void()> change;
            DWORD flags;
        } steps[] = {
            {"the look's", [] {}, lookFlags},
            {"its own", [&] { ctrl->SetDrawFlags(CRuzaPlannerView::DrawCaptionBold, FALSE); },
             DWORD(CRuzaPlannerView::DrawCaptionBold)},
            {"the look's again", [&] { ctrl->SetLookDrawFlags(TRUE, FALSE); }, lookFlags},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change();
            ctrl->AdjustLayout(FALSE);
            EXPECT_EQ(step.flags, ctrl->GetDrawFlags());
            const bool bar = (step.flags & CRuzaPlannerViewMonth::DrawWeekBar) != 0;
            EXPECT_EQ(bar, month->GetWeekBarRects().GetSize() > 0);
            const bool bold = (step.flags & CRuzaPlannerView::DrawCaptionBold) != 0;
            EXPECT_EQ(bold, weight(month->GetFont(TRUE)) >= FW_BOLD);
        }
    }
}

// Where a part of the view stands, and what the look paints there.
struct PlannerLookPart {
    const char* name;
    CPoint at;
    COLORREF expected;
};

// The pixel the look's own fill leaves at a point of a rectangle.
template <typename Fill>
COLORREF PlannerLookFillAt(const CRect& rect, const CPoint& at, Fill&& fill) {
    ProbeCanvas reference(kLookWidth, kLookHeight);
    fill(reference.DC(), rect);
    return reference.At(at.x, at.y);
}

TEST_F(PlannerLooksFixture, DayViewsPaintCellsLinesSelectionAndTimeBarAsEachLookSays) {
    const int types[] = {CRuzaPlannerManagerCtrl::TypeDay, CRuzaPlannerManagerCtrl::TypeWorkWeek,
                         CRuzaPlannerManagerCtrl::TypeMulti};
    std::set<std::vector<COLORREF>> signatures;
    for (const PlannerLook& look : kPlannerLooks) {
        SCOPED_TRACE(look.name);
        std::vector<COLORREF> signature;
        Use(look);
        if (HasFatalFailure()) return;
        for (int type : types) {
            SCOPED_TRACE(type);
            CRuzaPlannerViewDay* view = Make(type);
            ASSERT_NE(nullptr, view);
            CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
            const int h = view->GetRowHeight();
            ASSERT_EQ(30, view->GetMinutesPerRow());
            ASSERT_GT(h, 2);
            // Monday 11:00-11:59 selected: a partial selection.
            view->SetSelection(kMonday + COleDateTimeSpan(0, 11, 0, 0), kMonday + COleDateTimeSpan(0, 11, 59, 59),
                               FALSE);
            // The first (or only) column of Monday; rows from its top.
            const bool multi = type == CRuzaPlannerManagerCtrl::TypeMulti;
            CRuzaPlannerViewMulti* multiView = multi ? DYNAMIC_DOWNCAST(CRuzaPlannerViewMulti, view) : NULL;
            if (multi) {
                ASSERT_EQ(2, multiView->GetResourceCount());
                multiView->SetCurrentResourceID(2, FALSE, FALSE);
                view->SetSelection(kMonday + COleDateTimeSpan(0, 11, 0, 0),
                                   kMonday + COleDateTimeSpan(0, 11, 59, 59), FALSE);
            }
            const CRect column = multi ? multiView->GetResource(1).m_Rects[0] : view->GetDayRects()[0];
            auto row = [&](int hour, int minute) {
                const int top = column.top + (hour * 2 + minute / 30) * h;
                return CRect(column.left + 7, top, column.right, top + h - 1);
            };
            auto inside = [](const CRect& r) { return CPoint(r.left + 20, r.top + r.Height() / 2); };
            const CRect work = row(10, 0), off = row(20, 0), selected = row(11, 30);
            ProbeCanvas canvas(kLookWidth, kLookHeight);
            view->OnPaint(canvas.DC(), CRect(0, 0, kLookWidth, kLookHeight));

            std::vector<PlannerLookPart> parts = {
                {"working cell", inside(work), PlannerLookFillAt(work, inside(work), [&](CDC* pDC, const CRect& r) {
                     vm->OnBeginPlannerDraw(pDC, view, FALSE, FALSE);
                     vm->OnDrawAppointment(pDC, view, r, TRUE);
                 })},
                {"off cell", inside(off),
                 PlannerLookFillAt(view->GetAppsRect(), inside(off), [&](CDC* pDC, const CRect& r) {
                     vm->OnBeginPlannerDraw(pDC, view, FALSE, FALSE);
                     vm->OnDrawAppointment(pDC, view, r, FALSE);
                 })},
                {"selection", inside(selected), vm->GetPlannerSelectionColor(view)},
                {"half-hour line", CPoint(work.left + 20, work.bottom), vm->GetPlannerHourLineColor(view, TRUE, FALSE)},
                {"hour line", CPoint(work.left + 20, row(10, 30).bottom), vm->GetPlannerHourLineColor(view, TRUE, TRUE)},
                {"off hour line", CPoint(off.left + 20, row(20, 30).bottom),
                 vm->GetPlannerHourLineColor(view, FALSE, TRUE)},
                {"time bar", CPoint(view->GetTimeBarRect().left + 2, work.top + 1),
                 PlannerLookFillAt(view->GetTimeBarRect(), CPoint(view->GetTimeBarRect().left + 2, work.top + 1),
                                   [&](CDC* pDC, const CRect& r) {
                                       COLORREF line = 0;
                                       vm->OnFillPlannerTimeBar(pDC, view, r, line);
                                   })},
            };
            if (!multi) {
                // Monday's caption, today's, away from its text.
                const CRect caption(view->GetDayRects()[0].left, 0, view->GetDayRects()[0].right,
                                    view->GetHeaderHeight());
                const CPoint corner(caption.left + 3, caption.top + 3);
                parts.push_back({"caption", corner, PlannerLookFillAt(caption, corner, [&](CDC* pDC, const CRect& r) {
                                     vm->SetPlannerDrawOption(1);
                                     vm->OnFillPlannerCaption(pDC, view, r, TRUE, FALSE, FALSE, TRUE);
                                 })});
            }
            if (multi) {
                // 08:00 is working time for the early resource only.
                const CRect early = multiView->GetResource(0).m_Rects[0];
                const int top = early.top + 16 * h;
                const CRect eight(early.left + 7, top, early.right, top + h - 1);
                parts.push_back({"early resource's 08:00", inside(eight), parts[0].expected});
                parts.push_back({"other resource's 08:00", inside(row(8, 0)), PlannerLookFillAt(
                    view->GetAppsRect(), inside(row(8, 0)), [&](CDC* pDC, const CRect& r) {
                        vm->OnBeginPlannerDraw(pDC, view, FALSE, FALSE);
                        vm->OnDrawAppointment(pDC, view, r, FALSE);
                    })});
            }
            for (const PlannerLookPart& part : parts) {
                SCOPED_TRACE(part.name);
                EXPECT_NE(kSentinel, canvas.At(part.at.x, part.at.y));
                EXPECT_EQ(part.expected, canvas.At(part.at.x, part.at.y));
            }
            for (const PlannerLookPart& part : parts) signature.push_back(part.expected);
            // The look's DC is left as it was found.
            vmtest::DCStateCheck check;
            const std::string diff =
                check.Run([&](CDC* pDC) { view->OnPaint(pDC, CRect(0, 0, kLookWidth, kLookHeight)); });
            EXPECT_TRUE(diff.empty()) << diff;
        }
        signatures.insert(signature);
    }
    // No two looks paint these parts alike, so the probes tell a view
    // that paints by itself from one that asks the look.
    EXPECT_EQ(std::size(kPlannerLooks), signatures.size());
}

// The selected time rows are painted with the selection also while an
// appointment is selected, in every look and day view.
TEST_F(PlannerLooksFixture, TheTimeRowsShowTheSelectionAlsoWhileAnAppointmentIsSelected) {
    ForEachLookAndDayView([&](CRuzaPlannerViewDay* view, int type) {
        auto* app = new CRuzaAppointment;
        app->SetInterval(kMonday + COleDateTimeSpan(0, 14, 0, 0), kMonday + COleDateTimeSpan(0, 15, 0, 0));
        if (type == CRuzaPlannerManagerCtrl::TypeMulti) app->SetResourceID(2);
        ASSERT_TRUE(ctrl->AddAppointment(app, TRUE, FALSE));
        ctrl->QueryAppointments();
        ASSERT_EQ(1, ctrl->GetQueryedAppointments().GetSize());
        ctrl->SelectAppointment(ctrl->GetQueryedAppointments()[0], TRUE, FALSE);
        view->AdjustLayout(FALSE);
        auto* multi = DYNAMIC_DOWNCAST(CRuzaPlannerViewMulti, view);
        if (multi != NULL) multi->SetCurrentResourceID(2, FALSE, FALSE);
        view->SetSelection(kMonday + COleDateTimeSpan(0, 11, 0, 0), kMonday + COleDateTimeSpan(0, 11, 59, 59), FALSE);
        const CRect column = multi != NULL ? multi->GetResource(1).m_Rects[0] : view->GetDayRects()[0];
        const int h = view->GetRowHeight(), top = column.top - view->GetFirstVisibleRow() * h;
        const COLORREF selection = CRuzaVisualManager::GetInstance()->GetPlannerSelectionColor(view);
        const int whole = 50 * (h - 3);
        // The selection's pixels in a row (0 = midnight), away from its lines.
        auto shown = [&](int row) {
            const CRect r(column.left + 10, top + row * h + 1, column.left + 60, top + row * h + h - 2);
            ProbeCanvas canvas(kLookWidth, kLookHeight);
            view->OnPaint(canvas.DC(), CRect(0, 0, kLookWidth, kLookHeight));
            int n = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) n += canvas.At(x, y) == selection;
            return n;
        };
        EXPECT_EQ(whole, shown(23));  // 11:30
        // The keys move the time selection.
        EXPECT_TRUE(view->OnKeyDown(VK_DOWN, 1, 0));
        EXPECT_EQ(whole, shown(24));  // 12:00
        EXPECT_EQ(0, shown(23));
        // Without the appointment the rows show the selection all the same.
        ctrl->ClearAppointmentSelection(FALSE);
        EXPECT_EQ(whole, shown(24));
    });
}

// The week and the month views: a day's cell and its caption, the grid
// line, and the month's header and week bar, each where the look says.
TEST_F(PlannerLooksFixture, WeekAndMonthViewsPaintCellsCaptionsAndGridAsEachLookSays) {
    for (const PlannerLook& look : kPlannerLooks) {
        SCOPED_TRACE(look.name);
        Use(look);
        if (HasFatalFailure()) return;
        for (int type : {CRuzaPlannerManagerCtrl::TypeWeek, CRuzaPlannerManagerCtrl::TypeMonth}) {
            SCOPED_TRACE(type);
            CRuzaPlannerView* view = MakeView(type);
            ASSERT_NE(nullptr, view);
            ctrl->SetDrawFlags(CRuzaPlannerViewMonth::DrawWeekBar, FALSE);
            view->AdjustLayout(FALSE);
            CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
            const bool month = type == CRuzaPlannerManagerCtrl::TypeMonth;
            // Wednesday of the third row in the month, of the week else:
            // neither today nor selected.
            const int index = month ? 7 * 2 + 2 : 2;
            ASSERT_GT(view->GetDayRects().GetSize(), index);
            const CRect cell = view->GetDayRects()[index];
            const COleDateTime day = RuzaPlannerDateOnly(view->GetDateStart()) + COleDateTimeSpan(index, 0, 0, 0);
            ProbeCanvas canvas(kLookWidth, kLookHeight);
            view->OnPaint(canvas.DC(), CRect(0, 0, kLookWidth, kLookHeight));

            const CPoint body(cell.CenterPoint().x, cell.bottom - 4);
            const CPoint corner(cell.left + 2, cell.top + 2);
            const BOOL working = month ? day.GetMonth() % 2 : TRUE;
            std::vector<PlannerLookPart> parts = {
                {"cell", body, PlannerLookFillAt(cell, body, [&](CDC* pDC, const CRect& r) {
                     vm->OnBeginPlannerDraw(pDC, view, FALSE, FALSE);
                     vm->OnDrawAppointment(pDC, view, r, working);
                 })},
                {"caption", corner, PlannerLookFillAt(cell, corner, [&](CDC* pDC, const CRect& r) {
                     vm->OnBeginPlannerDraw(pDC, view, FALSE, FALSE);
                     vm->OnDrawAppointment(pDC, view, r, working);
                     vm->SetPlannerDrawOption(0);
                     // The caption strip as high as the view makes it: its shades
                     // run over its height.
                     const int bottom = r.top + (month ? 1 : 0) + view->GetRowHeight();
                     vm->OnFillPlannerCaption(pDC, view, CRect(r.left, r.top, r.right, bottom), FALSE, FALSE,
                                              FALSE, TRUE);
                 })},
            };
            if (month) {
                auto* monthView = DYNAMIC_DOWNCAST(CRuzaPlannerViewMonth, view);
                ASSERT_NE(nullptr, monthView);
                const CRect header(cell.left, 0, cell.right, monthView->GetHeaderHeight());
                const CPoint inHeader(header.left + 3, header.top + 2);
                parts.push_back({"header", inHeader, PlannerLookFillAt(header, inHeader, [&](CDC* pDC, const CRect& r) {
                                     vm->OnFillPlannerHeaderItem(pDC, view, r);
                                 })});
                ASSERT_GT(monthView->GetWeekBarRects().GetSize(), 2);
                // A week's part of the bar is filled as a caption without border.
                const CRect bar = monthView->GetWeekBarRects()[2];
                const CPoint inBar(bar.left + 2, bar.top + 3);
                parts.push_back({"week bar", inBar, PlannerLookFillAt(bar, inBar, [&](CDC* pDC, const CRect& r) {
                                     vm->SetPlannerDrawOption(0);
                                     vm->OnFillPlannerWeekBar(pDC, view, r);
                                     vm->OnFillPlannerCaption(pDC, view, r, FALSE, FALSE, TRUE, FALSE);
                                 })});
            } else {
                parts.push_back({"column line", CPoint(view->GetDayRects()[0].right, cell.CenterPoint().y),
                                 vm->GetPlannerGridLineColor(view)});
            }
            for (const PlannerLookPart& part : parts) {
                SCOPED_TRACE(part.name);
                EXPECT_NE(kSentinel, canvas.At(part.at.x, part.at.y));
                EXPECT_EQ(part.expected, canvas.At(part.at.x, part.at.y));
            }
        }
    }
}

using everylook::kOfficeStyles;
using everylook::OfficeStyle;
using everylook::UseOfficeStyle;

// The Office looks' styles: the time grid, the off hours, the other months
// and the selected day show beside the white working hours.
TEST_F(PlannerLooksFixture, OfficeLooksDrawTheTimeGridAndShadesOnTheirWhiteWorkColour) {
    for (const OfficeStyle& look : kOfficeStyles) {
        SCOPED_TRACE(look.name);
        UseOfficeStyle(look);
        auto* vm = DYNAMIC_DOWNCAST(CRuzaVisualManager2007, CRuzaVisualManager::GetInstance());
        ASSERT_NE(nullptr, vm);
        ASSERT_TRUE(vm->IsStyleLoaded());

        // The day view: Monday's column, 30-minute rows from its top.
        CRuzaPlannerViewDay* view = Make(CRuzaPlannerManagerCtrl::TypeDay);
        ASSERT_NE(nullptr, view);
        const int h = view->GetRowHeight();
        const CRect column = view->GetDayRects()[0];
        auto row = [&](int hour, int minute) {
            const int top = column.top + (hour * 2 + minute / 30) * h;
            return CRect(column.left + 7, top, column.right, top + h - 1);
        };
        {
            ProbeCanvas canvas(kLookWidth, kLookHeight);
            view->OnPaint(canvas.DC(), CRect(0, 0, kLookWidth, kLookHeight));
            auto at = [&](int x, int y) { return canvas.At(x, y); };
            const int x = column.left + 40;
            const COLORREF work = at(x, row(10, 0).CenterPoint().y), off = at(x, row(20, 0).CenterPoint().y);
            EXPECT_EQ(RGB(255, 255, 255), work);
            EXPECT_NE(work, off) << "off hours";
            EXPECT_NE(work, at(x, row(10, 0).bottom)) << "half-hour line";
            EXPECT_NE(work, at(x, row(10, 30).bottom)) << "hour line";
            EXPECT_NE(off, at(x, row(20, 30).bottom)) << "off hour line";
            EXPECT_NE(off, at(x, row(20, 0).bottom)) << "off half-hour line";
        }

        // The month view: days of the other month and the selected day.
        CRuzaPlannerView* month = MakeView(CRuzaPlannerManagerCtrl::TypeMonth);
        ASSERT_NE(nullptr, month);
        month->AdjustLayout(FALSE);
        ProbeCanvas canvas(kLookWidth, kLookHeight);
        month->OnPaint(canvas.DC(), CRect(0, 0, kLookWidth, kLookHeight));
        const COleDateTime first = RuzaPlannerDateOnly(month->GetDateStart());
        const auto& cells = month->GetDayRects();
        auto body = [&](int i) { return canvas.At(cells[i].CenterPoint().x, cells[i].bottom - 4); };
        int april = -1, may = -1, selected = -1;
        for (int i = 0; i < (int)cells.GetSize(); ++i) {
            const COleDateTime d = first + COleDateTimeSpan(i, 0, 0, 0);
            if (IsOneDay(d, kMonday)) selected = i;
            else if (d.GetMonth() == 4 && april < 0) april = i;
            else if (d.GetMonth() == 5 && may < 0 && d.GetDayOfWeek() == 4) may = i;
        }
        ASSERT_GE(april, 0);
        ASSERT_GE(may, 0);
        ASSERT_GE(selected, 0);
        EXPECT_NE(body(april), body(may)) << "other month";
        EXPECT_NE(body(selected), body(may)) << "selected day";
    }
}

// How far apart two colours are: the sum of their channels' differences.
int PlannerColourDistance(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

// Every look and Office style marks today (Monday) in the month and week
// views so that it stands clear of the other days (the base look's own
// mark, its light dither, at least differs from them); the older looks also
// mark the selected day (Wednesday) and shade the day view's off hours
// apart from the working hours. The Office looks do neither: their
// captions do not read the selection and their shades follow the back
// colour's factors, all but white for a white one.
TEST_F(PlannerLooksFixture, MarkedDaysAndOffHoursStandClearInEveryLook) {
    constexpr int kClear = 32;
    // The platform's own colours: a mark must read on them, not on tags.
    SysColorTags::Restore();
    const COleDateTime wednesday = kMonday + COleDateTimeSpan(2, 0, 0, 0);
    struct MarkedLook {
        std::string name;
        std::function<void()> use;
        bool office;
    };
    std::vector<MarkedLook> looks;
    for (const PlannerLook& look : kPlannerLooks)
        if (!look.office2007) looks.push_back({look.name, [this, &look] { Use(look); }, false});
    for (const OfficeStyle& style : kOfficeStyles)
        looks.push_back({style.name, [&style] { UseOfficeStyle(style); }, true});
    for (const auto& [name, use, office] : looks) {
        SCOPED_TRACE(name);
        use();
        if (HasFatalFailure()) return;
        for (int type : {CRuzaPlannerManagerCtrl::TypeMonth, CRuzaPlannerManagerCtrl::TypeWeek}) {
            SCOPED_TRACE(type);
            CRuzaPlannerView* view = MakeView(type);
            ASSERT_NE(nullptr, view);
            view->AdjustLayout(FALSE);
            view->SetSelection(wednesday, wednesday + COleDateTimeSpan(0, 23, 59, 0), FALSE);
            ProbeCanvas canvas(kLookWidth, kLookHeight);
            view->OnPaint(canvas.DC(), CRect(0, 0, kLookWidth, kLookHeight));
            const COleDateTime first = RuzaPlannerDateOnly(view->GetDateStart());
            const auto& cells = view->GetDayRects();
            auto index = [&](const COleDateTime& d) { return (int)(d - first).GetDays(); };
            // Amid the caption strip, clear of its right-aligned text.
            auto caption = [&](int i) {
                return canvas.At(cells[i].CenterPoint().x, cells[i].top + view->GetRowHeight() / 2);
            };
            const int plain = index(kMonday + COleDateTimeSpan(1, 0, 0, 0));
            if (!office)
                EXPECT_GE(PlannerColourDistance(caption(index(wednesday)), caption(plain)), kClear) << "selected";
            // The base look marks today with the light dither over the face:
            // a mark of its own, however faint on the platform's colours.
            const int todayClear = name == "base" ? 1 : kClear;
            EXPECT_GE(PlannerColourDistance(caption(index(kMonday)), caption(plain)), todayClear) << "today";
            if (type == CRuzaPlannerManagerCtrl::TypeMonth && !office) {
                ASSERT_EQ(4, first.GetMonth());
                const COLORREF april = canvas.At(cells[0].CenterPoint().x, cells[0].bottom - 4);
                EXPECT_GE(PlannerColourDistance(caption(index(wednesday)), april), kClear) << "other month";
            }
        }
        if (office) continue;
        CRuzaPlannerViewDay* day = Make(CRuzaPlannerManagerCtrl::TypeDay);
        ASSERT_NE(nullptr, day);
        ProbeCanvas canvas(kLookWidth, kLookHeight);
        day->OnPaint(canvas.DC(), CRect(0, 0, kLookWidth, kLookHeight));
        const CRect column = day->GetDayRects()[0];
        const int h = day->GetRowHeight(), x = column.left + 40;
        EXPECT_GE(PlannerColourDistance(canvas.At(x, column.top + 20 * h + h / 2),
                                        canvas.At(x, column.top + 40 * h + h / 2)),
                  24)
            << "off hours";
    }
}

// Each Office style gives the day views colours of its own: the off hours,
// the hour and grid lines and the time selection as painted differ from
// style to style, and tint the blue and aqua styles.
TEST_F(PlannerLooksFixture, OfficeStylesGiveTheDayViewsColoursOfTheirOwn) {
    std::set<std::vector<COLORREF>> signatures;
    for (const OfficeStyle& look : kOfficeStyles) {
        SCOPED_TRACE(look.name);
        ASSERT_NE(nullptr, UseOfficeStyle(look));
        std::vector<COLORREF> signature;
        for (int type : {CRuzaPlannerManagerCtrl::TypeDay, CRuzaPlannerManagerCtrl::TypeWorkWeek}) {
            CRuzaPlannerViewDay* view = Make(type);
            ASSERT_NE(nullptr, view);
            view->SetSelection(kMonday + COleDateTimeSpan(0, 11, 0, 0), kMonday + COleDateTimeSpan(0, 11, 59, 59),
                               FALSE);
            const CRect column = view->GetDayRects()[0];
            const int h = view->GetRowHeight(), top = column.top - view->GetFirstVisibleRow() * h;
            const int x = column.left + 40;
            ProbeCanvas canvas(kLookWidth, kLookHeight);
            view->OnPaint(canvas.DC(), CRect(0, 0, kLookWidth, kLookHeight));
            const COLORREF off = canvas.At(x, top + 40 * h + h / 2);  // 20:00
            const COLORREF parts[] = {off, canvas.At(x, top + 22 * h - 1), canvas.At(x, top + 23 * h + h / 2),
                                      canvas.At(column.right, top + 20 * h + h / 2)};
            signature.insert(signature.end(), std::begin(parts), std::end(parts));
            if (std::string(look.name).find("blue") != std::string::npos ||
                std::string(look.name).find("aqua") != std::string::npos)
                EXPECT_GT(GetBValue(off), GetRValue(off)) << "off hours tinted";
        }
        signatures.insert(signature);
    }
    EXPECT_EQ(std::size(kOfficeStyles), signatures.size());
}

}  // namespace

namespace {

// WCAG relative luminance of a colour, and the contrast of two.
double PlannerLuminance(COLORREF c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
}
double PlannerContrast(COLORREF a, COLORREF b) {
    double la = PlannerLuminance(a), lb = PlannerLuminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// Text on a fill in a rectangle of a canvas: the fill is the commonest
// colour there, the text the colour of most contrast with it (a few pixels
// are edges); answers that contrast, the fill out.
double PlannerTextContrastIn(const ProbeCanvas& canvas, const CRect& rect, COLORREF& fill) {
    std::map<COLORREF, int> seen;
    for (int x = rect.left; x < rect.right; ++x)
        for (int y = rect.top; y < rect.bottom; ++y) ++seen[canvas.At(x, y)];
    fill = 0;
    int most = 0;
    for (const auto& [c, n] : seen)
        if (n > most) most = n, fill = c;
    double text = 1.0;
    for (const auto& [c, n] : seen)
        if (n >= 8 && c != fill) text = std::max(text, PlannerContrast(c, fill));
    return text;
}

// A selected appointment of the month view in every Office style: its
// text reads on the selection fill (at least 4.5:1).
TEST_F(PlannerLooksFixture, SelectedAppointmentTextReadsOnTheSelectionInEveryOfficeStyle) {
    for (const OfficeStyle& look : kOfficeStyles) {
        SCOPED_TRACE(look.name);
        UseOfficeStyle(look);
        ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CRuzaVisualManager2007, CRuzaVisualManager::GetInstance()));

        CRuzaPlannerView* month = MakeView(CRuzaPlannerManagerCtrl::TypeMonth);
        ASSERT_NE(nullptr, month);
        for (DWORD flags : {DWORD(0), DWORD(1)}) {
            SCOPED_TRACE(flags);
            ctrl->SetDrawFlags(flags, FALSE);
            CRuzaAppointment app;
            app.SetInterval(kMonday + COleDateTimeSpan(0, 14, 0, 0), kMonday + COleDateTimeSpan(0, 15, 0, 0));
            app.SetDescription(_T("MMMMMMMM"));
            app.SetSelected(TRUE);
            CRuzaAppointmentDrawStructEx record;
            const CRect piece(10, 10, 250, 30);
            record.SetRect(piece);
            record.SetBorder(3);
            record.SetVisible(TRUE);
            ProbeCanvas canvas(300, 40);
            canvas.DC()->SelectObject(&GetGlobalData().fontRegular);
            month->DrawAppointment(canvas.DC(), &app, &record);
            COLORREF fill = 0;
            CRect inside = piece;
            inside.DeflateRect(2, 2);
            const double text = PlannerTextContrastIn(canvas, inside, fill);
            EXPECT_GE(text, 4.5) << std::hex << "fill " << fill;
        }
    }
}

// The day view's time bar in every Office style: its hour labels read on
// its fill (at least 4.5:1).
TEST_F(PlannerLooksFixture, TimeBarLabelsReadOnTheTimeBarInEveryOfficeStyle) {
    for (const OfficeStyle& look : kOfficeStyles) {
        SCOPED_TRACE(look.name);
        ASSERT_NE(nullptr, UseOfficeStyle(look));
        CRuzaPlannerViewDay* view = Make(CRuzaPlannerManagerCtrl::TypeDay);
        ASSERT_NE(nullptr, view);
        ProbeCanvas canvas(kLookWidth, kLookHeight);
        view->OnPaint(canvas.DC(), CRect(0, 0, kLookWidth, kLookHeight));
        const CRect bar = view->GetTimeBarRect();
        ASSERT_FALSE(bar.IsRectEmpty());
        COLORREF fill = 0;
        const CRect labels(bar.left + 6, view->GetAppsRect().top, bar.right - 6, view->GetAppsRect().top + 300);
        const double text = PlannerTextContrastIn(canvas, labels, fill);
        EXPECT_GE(text, 4.5) << std::hex << "fill " << fill;
    }
}

}  // namespace
