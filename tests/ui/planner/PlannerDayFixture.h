// The day views hosted on a control, painted into probe canvases: a host
// that answers the cell colours as the test says, layouts of given days and
// heights, appointments added to the control's storage.
#pragma once

#include "PlannerHostedView.h"
#include "PlannerTestSupport.h"
#include "VisualManagerHarness.h"

#include "core/datetime.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vmtest::kSentinel;
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

const COLORREF kWork = RGB(10, 200, 30);
const COLORREF kOff = RGB(40, 50, 160);

// The day view as the control would make it, with a host answering the
// cell colours as the test says.
template <typename Base>
class PlannerPaintViewOf : public Base {
public:
    int mode = -1;  // -1: the view's own answer
    int asked = 0;
    int GetCellColors(UINT nResourceID, const COleDateTime& start, const COleDateTime& finish,
                      XRuzaPlannerCellColors& colors) override {
        const int own = Base::GetCellColors(nResourceID, start, finish, colors);
        ++asked;
        if (mode < 0) return own;
        colors.clrWorking = kWork;
        colors.clrNonWorking = kOff;
        return mode;
    }
    void Show(const COleDateTime& from, int days) {
        this->m_DateStart = from;
        this->m_DateEnd = from + COleDateTimeSpan(days - 1, 23, 59, 59);
        CRuzaPlannerView::SetDate(from);
    }
};
using PlannerPaintView = PlannerPaintViewOf<CRuzaPlannerViewDay>;

template <typename View>
struct PlannerPaintFixtureOf : PlannerHostedViewFixture<View> {
    void SetUp() override {
        SysColorTags::Apply();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
        this->Host(700, 300);
        if (this->HasFatalFailure()) return;
        this->ctrl->SetScrollBarVisible(FALSE, FALSE);
    }
    void TearDown() override {
        PlannerHostedViewFixture<View>::TearDown();
        SysColorTags::Restore();
        TavClearNow();
    }
    // Every row shown (a tall client), the days from `from`.
    void Layout(const COleDateTime& from, int days, int height = 1000) {
        this->ctrl->SetWindowPos(NULL, 0, 0, 700, height, SWP_NOZORDER | SWP_NOMOVE);
        this->view.Show(from, days);
        this->view.AdjustLayout(FALSE);
    }
    // A point well inside the cell of a time (away from the day strip).
    CPoint Cell(const COleDateTime& t) const {
        const CRect r = this->view.GetRectFromDate(t);
        return CPoint(r.left + 20, r.top + r.Height() / 2);
    }
    CRuzaAppointment* Add(const COleDateTime& from, const COleDateTime& to, BOOL allDay = FALSE) {
        auto* app = new CRuzaAppointment;
        app->SetInterval(from, to);
        app->SetAllDay(allDay);
        EXPECT_TRUE(this->ctrl->GetStorage()->Add(app));
        return app;
    }
};
using PlannerDayPaintFixture = PlannerPaintFixtureOf<PlannerPaintView>;

// The same second (sums of spans may differ in the last bits).
inline bool SameSecond(const COleDateTime& a, const COleDateTime& b) {
    return a.GetStatus() == COleDateTime::valid && b.GetStatus() == COleDateTime::valid &&
           std::llround(a.m_dt * 86400.0) == std::llround(b.m_dt * 86400.0);
}

}  // namespace
