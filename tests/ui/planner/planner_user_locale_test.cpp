// The planner under the user's locale as the environment names it: the
// week's first day, 24-hour times and the date texts, with the day and month
// views drawn for a person to look at.
#include "PlannerWholeDaySupport.h"
#include "VisualManagerHarness.h"

#include "../../TestLocales.h"

#include "core/nlsenv.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PlannerLocaleCase {
    const char* lang;
    int firstDay;             // the control's, 0 = Sunday
    const wchar_t* time;      // 15:04 without seconds
    const wchar_t* range;     // 16 Dec 2026 15:04 to 16:30
};

const PlannerLocaleCase kPlannerLocales[] = {
    {"de_DE.UTF-8", 1, L"15:04", L"16 Dez   15:04 - 16:30"},
    {"fr_FR.UTF-8", 1, L"15:04", L"16 d\u00E9c.   15:04 - 16:30"},
    {"ja_JP.UTF-8", 0, L"15:04", L"12\u6708 16   15:04 - 16:30"},
    {"en_GB.UTF-8", 1, L"15:04", L"16 Dec   15:04 - 16:30"},
};

struct PlannerUserLocale : PlannerWholeDayFixture {
    static void SetUpTestSuite() {
        ASSERT_TRUE(taviro_test::MakeTestLocales({"de_DE", "fr_FR", "ja_JP", "en_GB"}));
    }
    void Draw(const std::wstring& name) {
        CRect client;
        ctrl->GetClientRect(client);
        vmtest::ProbeCanvas canvas(client.Width(), client.Height());
        ctrl->SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
        canvas.Save(name);
    }
};

}  // namespace

TEST_F(PlannerUserLocale, WeeksTimesAndDatesFollowTheEnvironmentsLocale) {
    for (const PlannerLocaleCase& c : kPlannerLocales) {
        SCOPED_TRACE(c.lang);
        taviro_test::ScopedLocaleEnv env(c.lang);
        TavLoadUserLocale();
        const COleDateTime start(2026, 12, 16, 15, 4, 0), finish(2026, 12, 16, 16, 30, 0);
        Make(CRuzaPlannerManagerCtrl::TypeMonth, 700, 500, start);
        EXPECT_EQ(CRuzaPlannerManagerCtrl::GetFirstDayOfWeek(), c.firstDay);
        // The month view's rows start on that day (on Monday when Sunday is
        // first: the weekend shares a column).
        EXPECT_EQ(View()->GetDateStart().GetDayOfWeek(), 2);
        EXPECT_TRUE(IsLocale24Hour());
        EXPECT_EQ(std::wstring(FormatTime(start, TIME_NOSECONDS, FALSE)), c.time);
        EXPECT_EQ(std::wstring(CRuzaPlannerView::FormatDateRange(start, finish)), c.range);
        const std::wstring tag(c.lang, c.lang + 5);
        Add(start, finish, FALSE, _T("Termin"));
        Draw(L"planner_month_" + tag);
        Destroy();
        Make(CRuzaPlannerManagerCtrl::TypeDay, 700, 900, start);
        Add(start, finish, FALSE, _T("Termin"));
        Draw(L"planner_day_" + tag);
        Destroy();
    }
}
