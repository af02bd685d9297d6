// The month and week views in each look: a month with its week bar, bars
// across days and a crowded day with its down icon, and the week of it;
// saved as one PNG beside the planner sheet for a person to look at. The
// selected day is Wednesday 8 May, today the day after.
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerViewMonth.h"

#include "../sheetcommon/LookSheets.h"

#include <string>

namespace {

constexpr int kPlannermonthpagePageWidth = 1140;
constexpr int kPageHeight = 440;
constexpr int kPageTitle = 20;
constexpr int kMonthWidth = 640;

using CPagePlanner = CRuzaPlannerManagerCtrl;

class CMonthWeekPage : public CWnd {
public:
    BOOL Build() {
        if (!CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_WINDOW + 1)), _T("month and week"),
                      WS_POPUP | WS_VISIBLE, 0, 0, kPlannermonthpagePageWidth, kPageHeight, nullptr, nullptr))
            return FALSE;
        if (!Make(m_month, CRect(0, 0, kMonthWidth, kPageHeight), CRuzaPlannerManagerCtrl::TypeMonth, 1)) return FALSE;
        if (!Make(m_week, CRect(kMonthWidth + 10, 0, kPlannermonthpagePageWidth, kPageHeight), CRuzaPlannerManagerCtrl::TypeWeek, 2))
            return FALSE;
        m_month.SetDrawFlags(m_month.GetDrawFlags() | CRuzaPlannerViewMonth::DrawWeekBar, FALSE);
        m_month.AdjustLayout(FALSE);
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return TRUE;
    }
    void PostNcDestroy() override {}

private:
    BOOL Make(CPagePlanner& planner, const CRect& rect, int type, UINT id) {
        if (!planner.Create(WS_CHILD | WS_VISIBLE, rect, this, id)) return FALSE;
        const COleDateTime day(2024, 5, 6, 0, 0, 0);
        planner.SetDate(day + COleDateTimeSpan(2, 0, 0, 0), FALSE);
        planner.SetType(type, FALSE);
        auto add = [&](const COleDateTimeSpan& from, const COleDateTimeSpan& to, LPCTSTR text, BOOL allDay,
                       COLORREF colour) {
            auto* app = new CRuzaAppointment;
            app->SetInterval(day + from, day + to);
            app->SetDescription(text);
            app->SetAllDay(allDay);
            if (colour != 0xFF000000) app->SetBackgroundColor(colour);
            planner.GetStorage()->Add(app);
        };
        add(COleDateTimeSpan(1, 0, 0, 0), COleDateTimeSpan(1, 0, 0, 0), _T("Holiday"), TRUE, RGB(200, 230, 255));
        add(COleDateTimeSpan(1, 10, 0, 0), COleDateTimeSpan(8, 9, 0, 0), _T("Trip"), FALSE, 0xFF000000);
        add(COleDateTimeSpan(3, 9, 0, 0), COleDateTimeSpan(3, 10, 0, 0), _T("Review"), FALSE, 0xFF000000);
        add(COleDateTimeSpan(3, 11, 0, 0), COleDateTimeSpan(3, 12, 0, 0), _T("Lunch"), FALSE, RGB(255, 220, 140));
        for (int i = 0; i < 8; ++i)
            add(COleDateTimeSpan(9, 8 + i, 0, 0), COleDateTimeSpan(9, 8 + i, 30, 0), _T("Call"), FALSE, 0xFF000000);
        planner.QueryAppointments();
        planner.AdjustLayout(FALSE);
        return TRUE;
    }

    CPagePlanner m_month;
    CPagePlanner m_week;
};

}  // namespace

// The page's PNG beside the sheet's: "<sheet>-month.png".
int PlannerMonthWeekPage(const std::wstring& sheetPath) {
    std::wstring path = sheetPath;
    const size_t dot = path.rfind(L".png");
    path = (dot == std::wstring::npos ? path : path.substr(0, dot)) + L"-month.png";
    // Today is Thursday 9 May 2024, the day after the selected one: both
    // markings show.
    SYSTEMTIME today{};
    today.wYear = 2024;
    today.wMonth = 5;
    today.wDay = 9;
    today.wDayOfWeek = 4;
    today.wHour = 12;
    TavSetLocalNow(today);
    const int result =
        looksheets::CaptureInAllLooks<CMonthWeekPage>(path, kPlannermonthpagePageWidth, kPageHeight, kPageTitle);
    TavClearNow();
    return result;
}
