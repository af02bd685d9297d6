// Painting the work-week view (30-minute rows, base look) holding 1,000
// timed and 100 all-day appointments, against filling the same rectangles
// (its cells, band cells, hours, appointment pieces and their strips) with
// FillRect and drawing the same texts (descriptions, times, hour labels, day
// captions) with
// DrawText into a memory DC of the same size, side by side in one run.
// Goal: the view at most 4 times the plain drawing.
#include "afx/app.h"
#include "afx/wnd.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerViewWorkWeek.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "../BenchCanvas.h"
#include "../BenchTiming.h"

#include <cstdio>
#include <vector>

namespace {
constexpr int kDayPaintBenchRuns = 15;
const CSize kDayPaintBenchSize(1280, 1024);

void DayPaintBenchFill(CRuzaPlannerManagerCtrl& ctrl, const COleDateTime& monday) {
    static const wchar_t* const texts[] = {L"Review of the quarterly figures", L"Call", L"Lunch with the team",
                                           L"Planning the next release with everyone involved"};
    for (int i = 0; i < 1000; ++i) {
        auto* app = new CRuzaAppointment;
        const COleDateTime start =
            monday + COleDateTimeSpan(i % 5, 7 + (i / 5) % 12, (i * 13) % 60, 0);
        app->SetInterval(start, start + COleDateTimeSpan(0, 0, 20 + (i * 7) % 90, 0));
        app->SetDescription(texts[i % 4]);
        if (i % 3 == 0) app->SetDurationColor(RGB(40, 90, 200));
        ctrl.GetStorage()->Add(app);
    }
    for (int i = 0; i < 100; ++i) {
        auto* app = new CRuzaAppointment;
        const COleDateTime day = monday + COleDateTimeSpan(i % 5, 0, 0, 0);
        app->SetInterval(day, day + COleDateTimeSpan(i % 2, 0, 0, 0));
        app->SetAllDay(TRUE);
        app->SetDescription(texts[i % 4]);
        ctrl.GetStorage()->Add(app);
    }
}

// What the view paints, as plain rectangles and texts.
struct DayPaintBenchScene {
    std::vector<CRect> rects;
    std::vector<std::pair<CString, CRect>> texts;
};

DayPaintBenchScene DayPaintBenchCollect(CRuzaPlannerViewWorkWeek& view, CRuzaPlannerManagerCtrl& ctrl) {
    DayPaintBenchScene scene;
    const auto& days = view.GetDayRects();
    const int h = view.GetRowHeight();
    const CRect bar = view.GetTimeBarRect();
    // The time area's first fill, the time bar, its corner and the header.
    scene.rects.push_back(view.GetAppsRect());
    scene.rects.push_back(bar);
    scene.rects.push_back(CRect(bar.left, bar.top, bar.right, view.GetAppsRect().top));
    scene.rects.push_back(CRect(view.GetAppsRect().left, 0, view.GetAppsRect().right, view.GetHeaderHeight()));
    for (INT_PTR d = 0; d < days.GetSize(); ++d) {
        scene.rects.push_back(CRect(days[d].left, days[d].top, days[d].left + 6, days[d].bottom));
        for (int y = days[d].top; y + h <= days[d].bottom; y += h)
            scene.rects.push_back(CRect(days[d].left + 7, y, days[d].right, y + h - 1));
        scene.rects.push_back(CRect(days[d].left, days[d].top - view.GetAllDayHeight(), days[d].right, days[d].top));
        scene.texts.push_back({L"Monday 6 May", CRect(days[d].left, 0, days[d].right, view.GetHeaderHeight())});
    }
    for (int hour = 0; hour < 24; ++hour) {
        const CRect r(bar.left + 5, days[0].top + hour * 2 * h, bar.right - 5, days[0].top + (hour + 1) * 2 * h);
        scene.rects.push_back(r);
        CString label;
        label.Format(L"%d", hour);
        scene.texts.push_back({label, r});
    }
    // Each piece: its body, and for a timed one the strip's ground and the
    // strip; its description, and the times of one off the rows.
    auto piece = [&](const CRuzaAppointment* app, const CRect& r) {
        scene.rects.push_back(r);
        scene.texts.push_back({app->GetDescription(), r});
        if (app->IsAllDay() || app->IsMultiDay()) return;
        scene.rects.push_back(CRect(r.left, r.top, r.left + 6, r.bottom));
        scene.rects.push_back(CRect(r.left, r.top + 2, r.left + 6, r.bottom - 2));
        if (app->GetStart().GetMinute() % 30 != 0 || app->GetFinish().GetMinute() % 30 != 0)
            scene.texts.push_back({app->GetStartTimeText() + L"-" + app->GetFinishTimeText(), r});
    };
    const auto& list = ctrl.GetQueryedAppointments();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CRuzaAppointmentDSExMap& map = list[i]->GetDSDraw();
        if (map.GetCount() == 0) {
            if (list[i]->IsVisibleDraw()) piece(list[i], list[i]->GetRectDraw());
            continue;
        }
        for (INT_PTR k = 0; k < map.GetCount(); ++k)
            if (map.GetByIndex(k)->IsVisible()) piece(list[i], map.GetByIndex(k)->GetRect());
    }
    return scene;
}
}  // namespace

int main(int, char**) {
    CWinApp app;
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    // The view on a control given a plain window (the control makes its own
    // views only once every view class can be made).
    HWND hwnd = ::CreateWindowExW(0, AfxRegisterWndClass(0), L"bench", WS_POPUP, 0, 0, kDayPaintBenchSize.cx,
                                  kDayPaintBenchSize.cy, NULL, NULL, NULL, NULL);
    CRuzaPlannerManagerCtrl ctrl;
    if (hwnd == NULL || !ctrl.Attach(hwnd)) {
        std::printf("no window for the control\n");
        return 1;
    }
    app.m_pMainWnd = &ctrl;
    ctrl.SetTimeDelta(1, FALSE);
    CRuzaPlannerViewWorkWeek view;
    ctrl.SetCurrentView(&view);
    view.OnActivate(&ctrl, NULL);
    const COleDateTime monday(2024, 5, 6, 0, 0, 0);
    DayPaintBenchFill(ctrl, monday);
    view.SetDate(monday);
    ctrl.QueryAppointments();
    view.AdjustLayout(FALSE);

    benchcanvas::CPageCanvas viewCanvas(kDayPaintBenchSize);
    benchcanvas::CPageCanvas plainCanvas(kDayPaintBenchSize);
    const CRect client(CPoint(0, 0), kDayPaintBenchSize);
    view.OnPaint(&viewCanvas.dc, client);  // the pieces' text rectangles and tooltips settle
    const DayPaintBenchScene scene = DayPaintBenchCollect(view, ctrl);

    CBrush brush(RGB(230, 236, 245));
    auto paintView = [&] { view.OnPaint(&viewCanvas.dc, client); };
    auto paintPlain = [&] {
        for (const CRect& r : scene.rects) plainCanvas.dc.FillRect(r, &brush);
        for (const auto& t : scene.texts) {
            CRect r = t.second;
            plainCanvas.dc.DrawText(t.first, r, DT_NOPREFIX | DT_WORDBREAK);
        }
    };
    const auto [viewMs, plainMs] = benchtiming::MedianPairMs(kDayPaintBenchRuns, paintView, paintPlain);
    const double ratio = viewMs / plainMs;
    std::printf("work week, 30-minute rows, %d queried (1,000 timed, 100 all-day): view %.2f ms, "
                "FillRect and DrawText of %zu rectangles and %zu texts %.2f ms\n",
                (int)ctrl.GetQueryedAppointments().GetSize(), viewMs, scene.rects.size(), scene.texts.size(),
                plainMs);
    std::printf("view/plain %.2f (goal <= 4.00)\n", ratio);

    ctrl.SetCurrentView(NULL);
    view.OnDeactivate(&ctrl);
    const bool ok = ctrl.GetQueryedAppointments().GetSize() == 1100 && ratio <= 4.0;
    app.m_pMainWnd = nullptr;
    ::DestroyWindow(ctrl.Detach());
    return ok ? 0 : 1;
}
