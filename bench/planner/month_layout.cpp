// Laying out a month view of 35 days (AdjustAppointments) holding 5,000
// appointments, a tenth of them lasting several days, against a baseline
// that sorts the same appointments by start in a std::vector and then, for
// each of the 35 days, walks it collecting that day's appointments with the
// view's date test; then 10,000 appointments against 5,000, side by side.
// Goals: the layout at most 3 times the baseline; 10,000 at most 2.2 times
// 5,000.
#include "afx/wnd.h"
#include "controls/controls.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerView.h"

#include "../BenchTiming.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kMonthBenchRuns = 21;
constexpr int kMonthDays = 35;

using MonthBenchCtrl = CRuzaPlannerManagerCtrl;

// A month of the given number of appointments on a control of its own.
struct MonthBenchSetup {
    CWnd owner;
    std::unique_ptr<MonthBenchCtrl> ctrl;
    COleDateTime first;

    bool Make(int count) {
        if (!owner.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, nullptr,
                            nullptr))
            return false;
        ctrl.reset(new MonthBenchCtrl);
        if (!ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 780), &owner, 1)) return false;
        ctrl->SetDate(COleDateTime(2024, 5, 8, 0, 0, 0), FALSE);
        ctrl->SetType(CRuzaPlannerManagerCtrl::TypeMonth, FALSE);
        first = ctrl->GetDateStart();
        unsigned seed = 12345;
        auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        for (int i = 0; i < count; ++i) {
            auto* app = new CRuzaAppointment;
            const COleDateTime s = first + COleDateTimeSpan((int)next(kMonthDays), (int)next(24), (int)next(4) * 15, 0);
            const BOOL multi = i % 10 == 0;
            app->SetInterval(s, s + (multi ? COleDateTimeSpan(1 + (int)next(5), (int)next(24), 0, 0)
                                           : COleDateTimeSpan(0, 0, 30 + (int)next(4) * 30, 0)));
            if (!ctrl->GetStorage()->Add(app)) return false;
        }
        ctrl->QueryAppointments();
        ctrl->AdjustLayout(FALSE);
        return ctrl->GetQueryedAppointmentsCount() == count;
    }
    ~MonthBenchSetup() {
        if (ctrl && ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
        ctrl.reset();
        if (owner.GetSafeHwnd() != NULL) owner.DestroyWindow();
    }
};

// The baseline: sort by start, then collect each day's appointments.
size_t SortAndCollect(const CArray<CRuzaAppointment*, CRuzaAppointment*>& queried, const COleDateTime& first) {
    std::vector<CRuzaAppointment*> sorted(queried.GetData(), queried.GetData() + queried.GetSize());
    std::sort(sorted.begin(), sorted.end(),
              [](const CRuzaAppointment* a, const CRuzaAppointment* b) { return a->GetStart() < b->GetStart(); });
    std::vector<CRuzaAppointment*> day;
    size_t found = 0;
    for (int i = 0; i < kMonthDays; ++i) {
        const COleDateTime d = first + COleDateTimeSpan(i, 0, 0, 0);
        day.clear();
        for (CRuzaAppointment* app : sorted)
            if (CRuzaPlannerView::IsAppointmentInDate(app, d)) day.push_back(app);
        found += day.size();
    }
    return found;
}
}  // namespace

int main(int, char**) {
    if (!TavRegisterControlClasses()) return 1;
    MonthBenchSetup five, ten;
    if (!five.Make(5000) || !ten.Make(10000)) {
        std::printf("set-up failed\n");
        return 1;
    }
    CRuzaPlannerView* fiveView = five.ctrl->GetCurrentView();
    CRuzaPlannerView* tenView = ten.ctrl->GetCurrentView();
    size_t found = 0;
    const auto [layoutMs, baselineMs] = benchtiming::MedianPairMs(
        kMonthBenchRuns, [&] { fiveView->AdjustAppointments(); },
        [&] { found = SortAndCollect(five.ctrl->GetQueryedAppointments(), five.first); });
    const auto [fiveMs, tenMs] = benchtiming::MedianPairMs(
        kMonthBenchRuns, [&] { fiveView->AdjustAppointments(); }, [&] { tenView->AdjustAppointments(); });
    int shown = 0;
    const auto& apps = five.ctrl->GetQueryedAppointments();
    for (INT_PTR i = 0; i < apps.GetSize(); ++i)
        shown += apps[i]->GetDSDraw().GetCount() > 0 || !apps[i]->GetRectDraw().IsRectEmpty();
    const double ratio = layoutMs / baselineMs, doubling = tenMs / fiveMs;
    std::printf("5,000 appointments: %d laid out, %zu day entries in the baseline\n", shown, found);
    std::printf("month layout %.2f ms, sort and collect %.2f ms, layout/baseline %.2f (goal <= 3.00)\n", layoutMs,
                baselineMs, ratio);
    std::printf("10,000 %.2f ms against 5,000 %.2f ms: %.2f (goal <= 2.20)\n", tenMs, fiveMs, doubling);
    return shown == 5000 && ratio <= 3.0 && doubling <= 2.2 ? 0 : 1;
}
