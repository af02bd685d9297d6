// The planner control's own views: creation and its failure, switching the
// type, moving the date and the interval, the ends of the calendar, the
// hours and the setters that lay the view out again.
#include "PlannerTestCtrl.h"
#include "PlannerTestSupport.h"

#include "afx/wnd.h"
#include "core/datetime.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerResourceInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace {
// Stands in for the parent window that hears the control's notifications. Tests read back what was
// sent, in what order, and can act in the middle of a notification.
class PlannerCtrlViewsOwner : public CWnd {
public:
    struct Heard {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Kept in order of arrival, so back() is the latest message. Tests clear it right before the
    // step they check, which drops the messages of their own preparation.
    std::vector<Heard> heard;
    // Runs inside the sender's call, so whatever it does happens while the control is still in the
    // middle of its operation. An empty function is skipped.
    std::function<void(UINT)> onMessage;
    // Gives the numbers alone, so that a test can compare the whole sequence: an equal vector
    // shows what was sent and also that nothing else was.
    std::vector<UINT> Messages() const {
        std::vector<UINT> out;
        for (const Heard& h : heard) out.push_back(h.message);
        return out;
    }
    size_t Count(UINT message) const {
        size_t n = 0;
        for (const Heard& h : heard) n += h.message == message;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Registered window messages start at 0xC000. Those are recorded and answered with 0 here;
        // ordinary window messages below that go on to CWnd, which the owner needs to live and be
        // destroyed normally.
        if (message >= 0xC000) {
            heard.push_back({message, wParam, lParam});
            // The message is recorded before the callback runs, so a callback looking at heard
            // finds its own message there.
            if (onMessage) onMessage(message);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The status is compared first, and m_dt only for valid dates: two invalid dates are equal
// whatever number they carry. Valid dates must match exactly, with no tolerance for rounding.
BOOL PlannerCtrlViewsSame(const COleDateTime& a, const COleDateTime& b) {
    return a.GetStatus() == b.GetStatus() && (a.GetStatus() != COleDateTime::valid || a.m_dt == b.m_dt);
}

// On a failure both arguments are evaluated again for the text, so they must be free of side
// effects. The macro ends in an open stream, which lets callers append a case name with <<. The
// cast applies to the result of Format, since the member call binds tighter.
#define EXPECT_PLANNER_DATE(expected, actual)                                                             \
    EXPECT_TRUE(PlannerCtrlViewsSame(expected, actual)) << (LPCTSTR)(expected).Format(_T("%Y-%m-%d %H:%M:%S")) \
                                                        << " != " << (LPCTSTR)(actual).Format(_T("%Y-%m-%d %H:%M:%S"))

// A resource whose working day runs 7:30 .. 16:00.
class PlannerCtrlViewsInfo : public CRuzaPlannerResourceInfo {
public:
    CString GetDescription() const override { return _T("r"); }
    // The tests read only 7 and 30 back from this value, and 16 and 0 from the end; the date is
    // just a carrier for the time of day.
    COleDateTime GetWorkStart() const override { return COleDateTime(2000, 1, 1, 7, 30, 0); }
    COleDateTime GetWorkEnd() const override { return COleDateTime(2000, 1, 1, 16, 0, 0); }
};

// Every test starts with a fresh visible owner and a child control in it, on the storage that a
// NULL class gives. Tests that need several resources call Make again with another storage class.
struct PlannerCtrlViewsFixture : ::testing::Test {
    PlannerCtrlViewsOwner owner;
    // Owned by the fixture. A test that deletes the control itself must set this back to NULL, or
    // the next Make or TearDown would delete it a second time.
    PlannerTestCtrl* ctrl = NULL;

    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                                   nullptr, nullptr));
        Make(NULL);
    }
    // Replaces the control, so pointers to the former one, its views or its storage must not be
    // used after this call. The class passed in decides the storage, and with it whether several
    // resources can be shown.
    void Make(CRuntimeClass* pStorage) {
        // Deleting NULL does nothing, which covers the first call from SetUp and a test that has
        // already removed the control.
        delete ctrl;
        ctrl = new PlannerTestCtrl(pStorage);
        ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 380), &owner, 5));
        // Whatever creation sent is dropped, so a test's first look at heard shows only its own
        // actions.
        owner.heard.clear();
    }
    void TearDown() override {
        // The control goes before its parent. Both checks are needed: one test deletes the control
        // itself, and another destroys only the window and leaves the object to be deleted here.
        if (ctrl != NULL) {
            if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
            delete ctrl;
        }
        owner.DestroyWindow();
    }
    // Gives the record of one view type, 0 to 4, in which tests find the dates and intervals
    // handed to that view and how often it was deactivated.
    PlannerRangeRecord* Record(int type) const { return ctrl->Record(type); }
};
}  // namespace

TEST_F(PlannerCtrlViewsFixture, CreationMakesEveryViewAndShowsTodayAtTheFirstViewTime) {
    // The order counts too: the views are asked for by rising type number, which the creation
    // failure test relies on when it counts them.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), ctrl->created);
    for (int type = 0; type < 5; ++type) {
        ASSERT_NE(nullptr, ctrl->GetView(type));
        // IsKindOf also accepts derived classes, which is needed here because the test control
        // makes PlannerTestViewOf classes on top of the real views.
        EXPECT_TRUE(ctrl->GetView(type)->IsKindOf(CRuzaPlannerManagerCtrl::GetViewClass(type)));
    }
    EXPECT_EQ(nullptr, ctrl->GetView(5));
    EXPECT_EQ(nullptr, ctrl->GetView(-1));
    // The qualified name runs the base class's own function even where the test control overrides
    // it, so this checks the base answer for a type past the last one.
    EXPECT_EQ(nullptr, ctrl->CRuzaPlannerManagerCtrl::OnCreateView(5));
    EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeDay, ctrl->GetType());
    EXPECT_EQ(ctrl->GetView(0), ctrl->GetCurrentView());
    EXPECT_TRUE(ctrl->GetCurrentView()->IsActive());
    EXPECT_FALSE(ctrl->GetView(2)->IsActive());

    // The expected times are built from the date alone plus nine hours, 9:00 being the start of
    // the control's own working day until a test sets another. Start and end are equal, so the
    // selection is a single point.
    const COleDateTime today = RuzaPlannerDateOnly(COleDateTime::GetCurrentTime());
    EXPECT_PLANNER_DATE(today, ctrl->GetDate());
    EXPECT_PLANNER_DATE(today + COleDateTimeSpan(0, 9, 0, 0), ctrl->GetSelectionStart());
    EXPECT_PLANNER_DATE(today + COleDateTimeSpan(0, 9, 0, 0), ctrl->GetSelectionEnd());

    TCHAR name[128] = {};
    ::GetClassName(ctrl->GetSafeHwnd(), name, 128);
    // The prefix is 23 characters long including the colon; what follows it in the class name is
    // left open.
    EXPECT_EQ(0, _tcsncmp(name, _T("RuzaPlannerManagerCtrl:"), 23)) << (LPCTSTR)name;

    // The window takes the views with it; the storage is emptied, with word.
    CRuzaAppointment* app = new CRuzaAppointment;
    app->SetInterval(PlannerDate(2024, 5, 6, 10), PlannerDate(2024, 5, 6, 11));
    // The test never deletes the appointment: from here on it is the storage's. Adding straight to
    // the storage also sends the owner nothing, as the message list at the end shows.
    ASSERT_TRUE(ctrl->GetStorage()->Add(app));
    ctrl->DestroyWindow();
    // Only the window is gone; the C++ object lives until TearDown, so its getters can still be
    // asked and must answer NULL instead of a destroyed view.
    EXPECT_EQ(nullptr, ctrl->GetView(0));
    EXPECT_EQ(nullptr, ctrl->GetCurrentView());
    EXPECT_TRUE(ctrl->GetStorage()->IsEmpty());
    EXPECT_EQ(std::vector<UINT>{RUZA_PLANNER_REMOVE_ALL_APPOINTMENTS}, owner.Messages());
}

// Created at the test's "now": today's day view with the 09:00 selection,
// whatever the time of day, just before and after midnight and around the
// summer-time changes of two zones.
TEST_F(PlannerCtrlViewsFixture, CreationShowsTheDayOfTheTestsNowInEveryZone) {
    struct Case {
        // A POSIX zone rule: M3.5.0 is the last Sunday of March and M10.5.0 the last Sunday of
        // October, changing at 2:00 unless a slash gives another hour, as /3 does.
        const char* zone;
        // SYSTEMTIME puts the weekday before the day of the month, so {2024, 3, 6, 30, 23, 59, 59,
        // 0} is Saturday, 30 March, 23:59:59.
        SYSTEMTIME local;
    } cases[] = {
        // The last second before midnight, the night before the spring change.
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 6, 30, 23, 59, 59, 0}},
        // Midnight of the day of the change; then just after the skipped hour.
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 0, 31, 0, 0, 0, 0}},
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 0, 31, 3, 0, 0, 0}},
        // Inside the hour that comes twice in autumn; the last second of that day.
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 10, 0, 27, 2, 30, 0, 0}},
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 10, 0, 27, 23, 59, 59, 0}},
        {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 6, 9, 23, 59, 59, 0}},
        {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 0, 10, 3, 0, 0, 0}},
        {"EST5EDT,M3.2.0,M11.1.0", {2024, 11, 0, 3, 1, 30, 0, 0}},
        {"EST5EDT,M3.2.0,M11.1.0", {2024, 11, 1, 4, 0, 0, 0, 0}},
    };
    PlannerZoneScope zone;
    for (const Case& c : cases) {
        // The order matters: the time of the case is a local one, so its zone has to be in force
        // first, and the control must be created last because it takes its date from the clock
        // during creation.
        zone.Set(c.zone);
        ASSERT_TRUE(TavSetLocalNow(c.local)) << c.zone << " " << c.local.wMonth << "/" << c.local.wDay;
        Make(NULL);
        // The expected day comes from the case's own fields, not from the clock. A conversion one
        // hour off would turn 30 March 23:59:59 into 31 March and fail here.
        const COleDateTime day = PlannerDate(c.local.wYear, c.local.wMonth, c.local.wDay);
        const std::string name = std::string(c.zone) + " " + std::to_string(c.local.wMonth) + "/" +
                                 std::to_string(c.local.wDay) + " " + std::to_string(c.local.wHour);
        EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeDay, ctrl->GetType()) << name;
        EXPECT_PLANNER_DATE(day, ctrl->GetDate()) << name;
        EXPECT_PLANNER_DATE(day + COleDateTimeSpan(0, 9, 0, 0), ctrl->GetSelectionStart()) << name;
        EXPECT_PLANNER_DATE(day + COleDateTimeSpan(0, 9, 0, 0), ctrl->GetSelectionEnd()) << name;
    }
    // Ends the test's own time, so that tests after this one do not start on 4 November 2024.
    TavClearNow();
}

// No window unless every view is made, of its type's class; the control's
// own views cannot be made while their drawing is open.
TEST_F(PlannerCtrlViewsFixture, CreationFailsCleanlyWithoutEveryView) {
    // Each of the five types is tried twice, once with its view missing and once with a view of
    // the wrong class. Both must end the same way: no window and no current view.
    for (int fail = 0; fail < 5; ++fail) {
        for (BOOL wrong : {FALSE, TRUE}) {
            PlannerTestCtrl made;
            made.failType = fail;
            made.wrongClass = wrong;
            EXPECT_FALSE(made.Create(WS_CHILD, CRect(0, 0, 100, 100), &owner, 6)) << fail << " " << wrong;
            EXPECT_EQ(nullptr, made.GetSafeHwnd());
            EXPECT_EQ(nullptr, made.GetCurrentView());
            // Types are asked for from 0 upwards, so a failure at type 2 means that 0, 1 and 2
            // were requested, which is three, and that 3 and 4 were not.
            EXPECT_EQ(fail + 1, (int)made.created.size()) << "stops at the first missing view";
        }
    }
    // The control's own: made exactly when every view class can be made,
    // each view of its type's class.
    BOOL every = TRUE;
    for (int nType = 0; nType < 5; ++nType) {
        // CreateObject returns NULL for a class that is not declared as dynamically creatable.
        // Asking each class first gives the answer expected from the control, and deleting a NULL
        // result is harmless.
        CObject* made = CRuzaPlannerManagerCtrl::GetViewClass(nType)->CreateObject();
        every = every && made != nullptr;
        delete made;
    }
    CRuzaPlannerManagerCtrl plain;
    // BOOL is an int, so this compares numbers: a successful Create has to return exactly TRUE,
    // not just something other than zero.
    EXPECT_EQ(every, plain.Create(WS_CHILD, CRect(0, 0, 100, 100), &owner, 6));
    EXPECT_EQ(every, plain.GetSafeHwnd() != nullptr);
    for (int nType = 0; nType < 5; ++nType) {
        CRuzaPlannerView* view = plain.GetView(nType);
        EXPECT_EQ(every, view != nullptr) << nType;
        if (view != nullptr) {
            // Here the class must match exactly, unlike in the test control, because the plain
            // control makes the library's own view classes.
            EXPECT_EQ(CRuzaPlannerManagerCtrl::GetViewClass(nType), view->GetRuntimeClass()) << nType;
        }
    }
    if (plain.GetSafeHwnd() != nullptr) plain.DestroyWindow();
    // Failed creations send no word, and neither does a plain control that comes and goes with an
    // empty storage.
    EXPECT_TRUE(owner.heard.empty());
}

TEST_F(PlannerCtrlViewsFixture, TheViewHoursFollowTheWorkingAndShownHours) {
    struct Case {
        // Hours are written as hour.minute, not as fractions: 7.30 is half past seven and 16.45 a
        // quarter to five.
        double workFirst, workLast, viewFirst, viewLast;
        int firstHour, firstMinute, lastHour, lastMinute;
    } cases[] = {
        {9.0, 18.0, 0.0, 23.0, 9, 0, 18, 0},
        {6.0, 18.0, 7.30, 17.0, 7, 30, 18, 0},
        {8.15, 16.45, 0.0, 23.0, 8, 15, 16, 45},
        {5.0, 23.30, 6.0, 22.20, 6, 0, 23, 20},
    };
    // The first view time is the later of the working and the shown start. The last is the earlier
    // of the working end and one hour after the last shown hour. With work 5.0 to 23.30 and view
    // 6.0 to 22.20 that gives 6:00, and 23:20 because 22:20 plus an hour comes before 23:30.
    for (const Case& c : cases) {
        ASSERT_TRUE(ctrl->SetWorkingHourInterval(c.workFirst, c.workLast));
        ASSERT_TRUE(ctrl->SetViewHourInterval(c.viewFirst, c.viewLast));
        EXPECT_EQ(c.firstHour, ctrl->GetFirstViewHour()) << c.workFirst;
        EXPECT_EQ(c.firstMinute, ctrl->GetFirstViewMinute()) << c.workFirst;
        EXPECT_EQ(c.lastHour, ctrl->GetLastViewHour()) << c.workLast;
        EXPECT_EQ(c.lastMinute, ctrl->GetLastViewMinute()) << c.workLast;
    }
    // The first view time rounds its minutes down to the time scale.
    ASSERT_TRUE(ctrl->SetWorkingHourInterval(7.50, 18.0));
    // Opening the shown hours fully leaves the working start of 7:50 as the one limit, so the
    // steps below see only the rounding.
    ASSERT_TRUE(ctrl->SetViewHourInterval(0.0, 23.0));
    const COleDateTime day = PlannerDate(2024, 5, 6);
    // Each minute is 50 cut down to a whole number of rows: with 15 minutes a row three rows fit,
    // giving 45, while 60 minutes a row leaves 0.
    const struct {
        int delta, minute;
    } steps[] = {{0, 0}, {1, 30}, {3, 45}, {4, 50}, {10, 50}};  // 60, 30, 15, 10 and 1 minutes a row
    for (const auto& step : steps) {
        ASSERT_TRUE(ctrl->SetTimeDelta(step.delta));
        // The time of day passed in is ignored: 15:00 goes in and, at step 3, 7:45 of the same day
        // comes out.
        EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 6, 7, step.minute), ctrl->GetFirstViewTime(day + COleDateTimeSpan(0, 15, 0, 0)));
    }
    // The loop ended on 10; a known value is set again so that the refused steps below can be seen
    // to leave it alone.
    ASSERT_TRUE(ctrl->SetTimeDelta(3));

    // Values the setters refuse leave the hours as they were.
    const double bad[][2] = {{-1.0, 9.0}, {9.0, 24.0}, {10.0, 9.0}, {9.0, 9.0}, {9.60, 18.0}, {0.0, 1e300}};
    // The pairs cover a negative start, an end of 24, a reversed and an empty interval, 60 as
    // minutes, and a number far too large for an int. All three setters must refuse each of them.
    for (const auto& b : bad) {
        EXPECT_FALSE(ctrl->SetWorkingHourInterval(b[0], b[1])) << b[0] << " " << b[1];
        EXPECT_FALSE(ctrl->SetViewHourInterval(b[0], b[1])) << b[0] << " " << b[1];
        EXPECT_FALSE(ctrl->SetPrintHourInterval(b[0], b[1])) << b[0] << " " << b[1];
    }
    // TRUE asks for the control's own hours, which are still the 7.50 set before the refused
    // calls.
    EXPECT_EQ(7, ctrl->GetFirstWorkingHour(TRUE));
    EXPECT_EQ(50, ctrl->GetFirstWorkingMinute(TRUE));
    // The numbers on either side of the steps from 0 to 10 are refused, and the scale stays at 3.
    EXPECT_FALSE(ctrl->SetTimeDelta(11));
    EXPECT_FALSE(ctrl->SetTimeDelta(-1));
    EXPECT_EQ(3, ctrl->GetTimeDelta());
    EXPECT_TRUE(ctrl->SetPrintHourInterval(6.0, 20.0));
    // Printed hours are handed back as the same hour.minute number, not split into hour and minute
    // like the others.
    EXPECT_EQ(6.0, ctrl->GetFirstPrintHour());
    EXPECT_EQ(20.0, ctrl->GetLastPrintHour());
}

TEST_F(PlannerCtrlViewsFixture, AResourceWithWorkingHoursOverridesTheControls) {
    Make(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
    // This check makes the static_cast on the next line valid; with a storage for a single
    // resource the cast would be wrong.
    ASSERT_TRUE(ctrl->IsStorageMultiResource());
    auto* multi = static_cast<CRuzaAppointmentMultiStorage*>(ctrl->GetStorage());
    ASSERT_TRUE(multi->AddStorage(3, new CRuzaAppointmentStorage, new PlannerCtrlViewsInfo, TRUE));
    ASSERT_TRUE(ctrl->SetCurrentResourceID(3, FALSE));
    // Without the flag the hours of the current resource, 3, win over the control's: 7:30 to 16:00
    // instead of 9:00 to 18:00.
    EXPECT_EQ(7, ctrl->GetFirstWorkingHour());
    EXPECT_EQ(30, ctrl->GetFirstWorkingMinute());
    EXPECT_EQ(16, ctrl->GetLastWorkingHour());
    EXPECT_EQ(0, ctrl->GetLastWorkingMinute());
    EXPECT_EQ(9, ctrl->GetFirstWorkingHour(TRUE)) << "the control's own";
    EXPECT_EQ(18, ctrl->GetLastWorkingHour(TRUE));
}

// The day views read the control's time scale, working hours (the current
// resource's, or the control's own) and view hours through their own
// accessors; a view without a control answers the control's defaults.
TEST_F(PlannerCtrlViewsFixture, DayViewsReadTheControlsHoursThroughTheirAccessors) {
    // Never given a window or any setting, so it supplies the defaults to compare with, without
    // writing their numbers down here.
    const CRuzaPlannerManagerCtrl fresh;
    // Belongs to no control, so its accessors have nothing to forward to and must fall back on the
    // defaults.
    CRuzaPlannerViewDay unbound;
    Make(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
    auto* multi = static_cast<CRuzaAppointmentMultiStorage*>(ctrl->GetStorage());
    ASSERT_TRUE(multi->AddStorage(3, new CRuzaAppointmentStorage, new PlannerCtrlViewsInfo, TRUE));
    ASSERT_TRUE(ctrl->SetCurrentResourceID(3, FALSE));
    ASSERT_TRUE(ctrl->SetTimeDelta(3));
    // Chosen to differ from the resource's 7:30 to 16:00 and from the default 9:00 to 18:00, so a
    // view reading from the wrong place gives a different number.
    ASSERT_TRUE(ctrl->SetWorkingHourInterval(8.15, 17.45));
    ASSERT_TRUE(ctrl->SetViewHourInterval(8.0, 16.0));
    for (int type : {CRuzaPlannerManagerCtrl::TypeDay, CRuzaPlannerManagerCtrl::TypeWorkWeek,
                     CRuzaPlannerManagerCtrl::TypeMulti}) {
        ctrl->SetType(type, FALSE);
        // The current view changes with each type, so it is fetched again after every switch. The
        // cast succeeds for all three types because their views build on the day view.
        const auto* view = dynamic_cast<const CRuzaPlannerViewDay*>(ctrl->GetCurrentView());
        ASSERT_NE(nullptr, view) << type;
        // All values are read at the moment this array is built, so it has to come after the
        // setters and the switch of type.
        const struct {
            const char* name;
            int viewValue, ctrlValue, unboundValue, freshValue;
        } cases[] = {
            {"time delta", view->GetTimeDelta(), ctrl->GetTimeDelta(), unbound.GetTimeDelta(), fresh.GetTimeDelta()},
            {"first working hour", view->GetFirstWorkingHour(), ctrl->GetFirstWorkingHour(),
             unbound.GetFirstWorkingHour(), fresh.GetFirstWorkingHour()},
            {"first working minute", view->GetFirstWorkingMinute(), ctrl->GetFirstWorkingMinute(),
             unbound.GetFirstWorkingMinute(), fresh.GetFirstWorkingMinute()},
            {"last working hour", view->GetLastWorkingHour(), ctrl->GetLastWorkingHour(),
             unbound.GetLastWorkingHour(), fresh.GetLastWorkingHour()},
            {"last working minute", view->GetLastWorkingMinute(), ctrl->GetLastWorkingMinute(),
             unbound.GetLastWorkingMinute(), fresh.GetLastWorkingMinute()},
            {"own first working hour", view->GetFirstWorkingHour(TRUE), ctrl->GetFirstWorkingHour(TRUE),
             unbound.GetFirstWorkingHour(TRUE), fresh.GetFirstWorkingHour(TRUE)},
            {"own first working minute", view->GetFirstWorkingMinute(TRUE), ctrl->GetFirstWorkingMinute(TRUE),
             unbound.GetFirstWorkingMinute(TRUE), fresh.GetFirstWorkingMinute(TRUE)},
            {"own last working hour", view->GetLastWorkingHour(TRUE), ctrl->GetLastWorkingHour(TRUE),
             unbound.GetLastWorkingHour(TRUE), fresh.GetLastWorkingHour(TRUE)},
            {"own last working minute", view->GetLastWorkingMinute(TRUE), ctrl->GetLastWorkingMinute(TRUE),
             unbound.GetLastWorkingMinute(TRUE), fresh.GetLastWorkingMinute(TRUE)},
            {"first view hour", view->GetFirstViewHour(), ctrl->GetFirstViewHour(), unbound.GetFirstViewHour(),
             fresh.GetFirstViewHour()},
            {"first view minute", view->GetFirstViewMinute(), ctrl->GetFirstViewMinute(),
             unbound.GetFirstViewMinute(), fresh.GetFirstViewMinute()},
            {"last view hour", view->GetLastViewHour(), ctrl->GetLastViewHour(), unbound.GetLastViewHour(),
             fresh.GetLastViewHour()},
            {"last view minute", view->GetLastViewMinute(), ctrl->GetLastViewMinute(), unbound.GetLastViewMinute(),
             fresh.GetLastViewMinute()},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(c.ctrlValue, c.viewValue) << type << " " << c.name;
            // The view without a control must match the untouched control, not the one configured
            // above, whichever type is being shown.
            EXPECT_EQ(c.freshValue, c.unboundValue) << c.name;
        }
    }
    // The resource's hours and the control's own differ, so the flag shows.
    EXPECT_EQ(7, ctrl->GetFirstWorkingHour());
    // These are the control's own 8.15 and 17.45, while the line before read the resource's 7:30.
    EXPECT_EQ(8, ctrl->GetFirstWorkingHour(TRUE));
    EXPECT_EQ(45, ctrl->GetLastWorkingMinute(TRUE));
}

// Each setter lays the current view out again; one that changes nothing
// or is refused does not.
TEST_F(PlannerCtrlViewsFixture, SettersLayTheViewOutAgain) {
    // The layout counter exists only in the test's view class, hence the cast. The pointer stays
    // good for the whole test, since the type is never switched.
    auto* view = dynamic_cast<PlannerTestViewOf<CRuzaPlannerViewDay>*>(ctrl->GetCurrentView());
    ASSERT_NE(nullptr, view);
    // The changes run in the order listed and build on each other: "same time scale" changes
    // nothing only because the row before it has already set 2.
    struct Case {
        const char* name;
        // Setters without a result return TRUE only to fit this signature; the loop looks at the
        // layouts and ignores the value.
        std::function<BOOL()> change;
        bool lays;
    } cases[] = {
        {"working hours", [&] { return ctrl->SetWorkingHourInterval(8.0, 17.0); }, true},
        {"shown hours", [&] { return ctrl->SetViewHourInterval(6.0, 20.0); }, true},
        {"time scale", [&] { return ctrl->SetTimeDelta(2); }, true},
        {"same time scale", [&] { return ctrl->SetTimeDelta(2); }, false},
        {"refused hours", [&] { return ctrl->SetWorkingHourInterval(12.0, 11.0); }, false},
        {"drawing flags", [&] { ctrl->SetDrawFlags(0x40); return TRUE; }, true},
        {"scroll bars", [&] { ctrl->SetScrollBarVisible(FALSE); return TRUE; }, true},
        {"header bar", [&] { ctrl->SetHeaderScrollingEnabled(FALSE); return TRUE; }, true},
        {"printed hours", [&] { return ctrl->SetPrintHourInterval(1.0, 2.0); }, false},
    };
    for (const Case& c : cases) {
        const int before = view->layouts;
        c.change();
        // Any increase counts as laying out, so a setter may do it more than once and still pass.
        EXPECT_EQ(c.lays, view->layouts > before) << c.name;
    }
}

TEST_F(PlannerCtrlViewsFixture, TheWorkWeekLengthReRangesTheWorkWeekView) {
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWorkWeek);
    ctrl->SetDate(PlannerDate(2024, 5, 8));  // a Wednesday
    ASSERT_EQ(5, ctrl->GetViewDuration());
    // 8 May is a Wednesday, and the range starts on the Monday of its week, 6 May.
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 6), ctrl->GetDateStart());
    EXPECT_TRUE(ctrl->SetWorkWeekLength(3));
    EXPECT_EQ(3, ctrl->GetViewDuration());
    // The new length applies at once and counts from the same Monday: 6, 7 and 8 May. The end of a
    // range is the last second of its last day, not the next midnight.
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 8, 23, 59, 59), ctrl->GetDateEnd());
    // A length runs from 1 to 7 days; anything else is refused and the 3 set above stays.
    for (int bad : {0, 8, -3}) EXPECT_FALSE(ctrl->SetWorkWeekLength(bad)) << bad;
    EXPECT_EQ(3, ctrl->GetWorkWeekLength());
}

TEST_F(PlannerCtrlViewsFixture, SwitchingTheTypeMovesTheSelectionAndTells) {
    ctrl->SetDate(PlannerDate(2024, 5, 8));
    owner.heard.clear();
    // The same type, or several resources without such a storage: nothing.
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeDay);
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeMulti);
    // 7 lies past the last type, 4, and is ignored in the same way, without a message.
    ctrl->SetType(7);
    EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeDay, ctrl->GetType());
    EXPECT_TRUE(owner.heard.empty());

    // A selection inside the new range stays.
    ctrl->GetCurrentView()->SetSelection(PlannerDate(2024, 5, 8, 10), PlannerDate(2024, 5, 8, 11, 30), FALSE);
    // 8 May lies within the work week of 6 to 10 May, so 10:00 to 11:30 can stay selected.
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWorkWeek);
    EXPECT_EQ(ctrl->GetView(1), ctrl->GetCurrentView());
    // Exactly one, so the three ignored calls above did not deactivate the day view and bring it
    // back.
    EXPECT_EQ(1, Record(0)->deactivations);
    EXPECT_FALSE(ctrl->GetView(0)->IsActive());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 8, 10), ctrl->GetSelectionStart());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 8, 11, 30), ctrl->GetSelectionEnd());
    ASSERT_EQ(1u, owner.Count(RUZA_PLANNER_TYPE_CHANGED));
    EXPECT_EQ(0u, owner.heard.back().wParam);
    // The new type travels in lParam, here 1 for the work week; wParam is zero.
    EXPECT_EQ(1, (int)owner.heard.back().lParam);

    // Leaving the week view: the selection starts the new range.
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWeek);
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeDay);
    // The hours selected earlier are not restored: the day view starts again at the first view
    // time of its first day, with nothing stretched between start and end.
    EXPECT_PLANNER_DATE(ctrl->GetFirstViewTime(ctrl->GetDateStart()), ctrl->GetSelectionStart());
    EXPECT_PLANNER_DATE(ctrl->GetSelectionStart(), ctrl->GetSelectionEnd());
    // One for each real change, to work week, week and day; the ignored calls added none.
    EXPECT_EQ(3u, owner.Count(RUZA_PLANNER_TYPE_CHANGED));
}

TEST_F(PlannerCtrlViewsFixture, SwitchingKeepsTheSelectedAppointments) {
    ctrl->SetDate(PlannerDate(2024, 5, 8));
    CRuzaAppointment* app = new CRuzaAppointment;
    app->SetInterval(PlannerDate(2024, 5, 8, 10), PlannerDate(2024, 5, 8, 11));
    ASSERT_TRUE(ctrl->AddAppointment(app));
    ASSERT_EQ(1, ctrl->GetQueryedAppointmentsCount());
    ctrl->SelectAppointment(app, TRUE);
    // The month shows a different range that also contains 8 May, so the appointment is shown
    // again and has to come back selected.
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeMonth);
    ASSERT_EQ(1, ctrl->GetSelectedAppointmentsCount());
    EXPECT_EQ(app, ctrl->GetFirstSelected());
    // The view's list of selected items and the appointment's own flag have to agree after the
    // switch.
    EXPECT_TRUE(app->IsSelected());
}

TEST_F(PlannerCtrlViewsFixture, DayAndSeveralResourcesShareTheirInterval) {
    Make(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
    ctrl->SetDateInterval(PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 9));
    // Both ends are included: 7, 8 and 9 May make three days.
    ASSERT_EQ(3, ctrl->GetViewDuration());
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeMulti);
    // The entry comes from the switch of type, which hands the day view's interval on. The check
    // also protects back(), which is undefined on an empty vector.
    ASSERT_FALSE(Record(4)->intervals.empty());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 7), Record(4)->intervals.back().first);
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 9, 23, 59, 59), Record(4)->intervals.back().second);
    EXPECT_EQ(3, ctrl->GetViewDuration());
    // An interval of days stays with several resources.
    ctrl->SetDateInterval(PlannerDate(2024, 6, 3), PlannerDate(2024, 6, 4));
    // Two days would lead to the day view from another type, but the view of several resources
    // shows days itself and is kept.
    EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeMulti, ctrl->GetType());
    EXPECT_EQ(2, ctrl->GetViewDuration());
}

TEST_F(PlannerCtrlViewsFixture, SetDateMovesTheSelectionWithItsTimeOfDay) {
    ctrl->SetDate(PlannerDate(2024, 5, 8));
    owner.heard.clear();
    // The day it shows, at any time: nothing, no word.
    ctrl->SetDate(PlannerDate(2024, 5, 8, 17, 5));
    EXPECT_TRUE(owner.heard.empty());

    ctrl->GetCurrentView()->SetSelection(PlannerDate(2024, 5, 8, 10), PlannerDate(2024, 5, 8, 11, 30), FALSE);
    // The 15:00 is dropped from the date and does not reach the selection, which takes only the
    // new day and keeps its own 10:00 to 11:30.
    ctrl->SetDate(PlannerDate(2024, 5, 20, 15));
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 20), ctrl->GetDate());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 20, 10), ctrl->GetSelectionStart());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 20, 11, 30), ctrl->GetSelectionEnd());
    // One message in all, so moving the selection along with the date is not reported separately.
    EXPECT_EQ(std::vector<UINT>{RUZA_PLANNER_DATE_CHANGED}, owner.Messages());

    // Days shown together: the range stays; a selection leaving it collapses.
    ctrl->SetDateInterval(PlannerDate(2024, 5, 20), PlannerDate(2024, 5, 22));
    // Crosses midnight on purpose: moved to 22 May it would run from 23:00 to 1:00 on 23 May, past
    // the end of the shown days, so it falls back to a point at 9:00.
    ctrl->GetCurrentView()->SetSelection(PlannerDate(2024, 5, 20, 23), PlannerDate(2024, 5, 21, 1), FALSE);
    // Counts the dates handed to the view. An unchanged count after SetDate means that the control
    // moved its date without asking the view for a new range.
    const size_t dates = Record(0)->dates.size();
    ctrl->SetDate(PlannerDate(2024, 5, 22));
    EXPECT_EQ(dates, Record(0)->dates.size()) << "the view keeps its range";
    EXPECT_EQ(3, ctrl->GetViewDuration());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 22), ctrl->GetDate());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 22, 9), ctrl->GetSelectionStart());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 22, 9), ctrl->GetSelectionEnd());
}

TEST_F(PlannerCtrlViewsFixture, SetDateInWeekLikeViews) {
    // The work week: a Saturday after Monday .. Friday moves the range and
    // takes its Monday.
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWorkWeek);
    ctrl->SetDate(PlannerDate(2024, 5, 8));
    ctrl->SetDate(PlannerDate(2024, 5, 11));
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 6), ctrl->GetDateStart());
    // The date has to be a day the view shows. 11 May is not among 6 to 10 May, so it becomes the
    // Monday and not the day asked for.
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 6), ctrl->GetDate());

    // The week: a day of the shown week changes the date only.
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWeek);
    ctrl->SetDate(PlannerDate(2024, 5, 14));
    // Taken after the week of 13 to 19 May is on show, so the next call, to another day of that
    // week, must leave it as it is.
    const size_t dates = Record(2)->dates.size();
    owner.heard.clear();
    ctrl->SetDate(PlannerDate(2024, 5, 16));
    EXPECT_EQ(dates, Record(2)->dates.size());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 13), ctrl->GetDateStart());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 16), ctrl->GetDate());
    // The selection starts at midnight, not at 9:00 as in the day view, because here whole days
    // are selected.
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 16), ctrl->GetSelectionStart());
    EXPECT_EQ(std::vector<UINT>{RUZA_PLANNER_DATE_CHANGED}, owner.Messages());
    // Another week is the view's to show.
    ctrl->SetDate(PlannerDate(2024, 6, 1));
    // Exactly one request, even though 1 June is in another month: it is a Saturday, and its week
    // starts on Monday, 27 May.
    EXPECT_EQ(dates + 1, Record(2)->dates.size());
    EXPECT_PLANNER_DATE(PlannerDate(2024, 5, 27), ctrl->GetDateStart());
}

TEST_F(PlannerCtrlViewsFixture, AnIntervalChoosesTheView) {
    const int first = CRuzaPlannerManagerCtrl::GetFirstDayOfWeek() + 1;
    // The start of the week depends on the control's setting, so the cases are built from it
    // instead of from fixed dates.
    const COleDateTime weekStart = GetWeekStart(PlannerDate(2024, 5, 8), first);
    // The week view starts on a Monday whatever day the week is set to start on. GetDayOfWeek
    // gives 2 for Monday, so a week starting on Sunday, 5 May, moves on to 6 May, and one starting
    // on Monday stays.
    COleDateTime monday = weekStart;
    while (monday.GetDayOfWeek() != 2) monday += COleDateTimeSpan(1, 0, 0, 0);
    // Seven days go to the week view only if they start on the first day of the week and that view
    // is not turned off. Other intervals of up to seven days stay in the day view, and eight days,
    // 8 to 15 May, need the month view, type 3.
    struct Case {
        const char* name;
        COleDateTime from, to;
        BOOL noWeekView;
        int type;
        COleDateTime start;
        int days;
    } cases[] = {
        {"a whole week", weekStart, weekStart + COleDateTimeSpan(6, 0, 0, 0), FALSE, 2, monday, 7},
        {"a week not starting the week", weekStart + COleDateTimeSpan(1, 0, 0, 0),
         weekStart + COleDateTimeSpan(7, 0, 0, 0), FALSE, 0, weekStart + COleDateTimeSpan(1, 0, 0, 0), 7},
        {"a whole week without the week view", weekStart, weekStart + COleDateTimeSpan(6, 0, 0, 0), TRUE, 0,
         weekStart, 7},
        {"eight days", PlannerDate(2024, 5, 8), PlannerDate(2024, 5, 15), FALSE, 3, PlannerDate(2024, 5, 8), 8},
        {"three days", PlannerDate(2024, 5, 8), PlannerDate(2024, 5, 10), FALSE, 0, PlannerDate(2024, 5, 8), 3},
        {"one day", PlannerDate(2024, 5, 8), PlannerDate(2024, 5, 8), FALSE, 0, PlannerDate(2024, 5, 8), 1},
    };
    for (const Case& c : cases) {
        // Every case starts from the day view, so the result of the one before cannot decide its
        // type. The messages of this reset are cleared before the interval is set.
        ctrl->SetType(CRuzaPlannerManagerCtrl::TypeDay);
        ctrl->SetNoWeekViewForWeekInterval(c.noWeekView);
        owner.heard.clear();
        ctrl->SetDateInterval(c.from, c.to);
        EXPECT_EQ(c.type, ctrl->GetType()) << c.name;
        EXPECT_PLANNER_DATE(c.start, ctrl->GetDateStart()) << c.name;
        EXPECT_EQ(c.days, ctrl->GetViewDuration()) << c.name;
        // One message about the date even when the type changes as well; the type's own message is
        // not counted here.
        EXPECT_EQ(1u, owner.Count(RUZA_PLANNER_DATE_CHANGED)) << c.name;
    }
    ctrl->SetNoWeekViewForWeekInterval(FALSE);
}

// At either end of the calendar every view shows dates that exist, a day
// at least, and a valid selection.
TEST_F(PlannerCtrlViewsFixture, TheEndsOfTheCalendarInEveryView) {
    // COleDateTime runs from 1 January 100 to 31 December 9999. The two dates a few days inside
    // matter because the range around them can pass the end: the week of 28 December 9999, a
    // Tuesday, would run into the year 10000.
    const COleDateTime ends[] = {PlannerDate(100, 1, 1), PlannerDate(9999, 12, 31, 12), PlannerDate(100, 1, 3),
                                 PlannerDate(9999, 12, 28)};
    // Type 4 is left out because this storage has no several resources, so switching to it would
    // be ignored.
    for (int type = 0; type < 4; ++type) {
        ctrl->SetType(type);
        for (const COleDateTime& d : ends) {
            ctrl->SetDate(d);
            const CString what = d.Format(_T("%Y-%m-%d"));
            EXPECT_EQ(COleDateTime::valid, ctrl->GetDateStart().GetStatus()) << type << " " << (LPCTSTR)what;
            EXPECT_EQ(COleDateTime::valid, ctrl->GetDateEnd().GetStatus()) << type << " " << (LPCTSTR)what;
            EXPECT_EQ(COleDateTime::valid, ctrl->GetSelectionStart().GetStatus()) << type << " " << (LPCTSTR)what;
            EXPECT_EQ(COleDateTime::valid, ctrl->GetSelectionEnd().GetStatus()) << type << " " << (LPCTSTR)what;
            EXPECT_GE(ctrl->GetViewDuration(), 1);
            // The date asked for is kept and only its time of day goes: noon on the last day
            // becomes its midnight.
            EXPECT_PLANNER_DATE(RuzaPlannerDateOnly(d), ctrl->GetDate());
            ctrl->GetCurrentView()->AdjustLayout(FALSE);
            // Paints at once whatever is waiting to be drawn, so drawing also runs with each of
            // these dates before the next one is set.
            ctrl->UpdateWindow();
        }
    }
    // Intervals reaching past the ends are cut to them.
    ctrl->SetDateInterval(PlannerDate(9999, 12, 29), PlannerDate(9999, 12, 31));
    EXPECT_EQ(3, ctrl->GetViewDuration());
    ctrl->SetDateInterval(PlannerDate(9999, 12, 20), PlannerDate(9999, 12, 31));
    EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeMonth, ctrl->GetType());
    EXPECT_EQ(COleDateTime::valid, ctrl->GetDateEnd().GetStatus());
    // Twelve days need the month view, whose range would otherwise go on past 31 December 9999.
    EXPECT_TRUE(ctrl->GetDateEnd() <= CRuzaPlannerManagerCtrl::GetMaxDate());
    // Dates that are not valid change nothing.
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    const COleDateTime before = ctrl->GetDate();
    ctrl->SetDate(bad);
    // One invalid end is enough to refuse the whole interval, even though the other date is a good
    // one.
    ctrl->SetDateInterval(bad, PlannerDate(2024, 1, 1));
    EXPECT_PLANNER_DATE(before, ctrl->GetDate());
}

TEST_F(PlannerCtrlViewsFixture, AddingLaysOutByTheKindOfAppointment) {
    ctrl->SetDate(PlannerDate(2024, 5, 8));
    auto* view = dynamic_cast<PlannerTestViewOf<CRuzaPlannerViewDay>*>(ctrl->GetCurrentView());
    ASSERT_NE(nullptr, view);
    // A timed appointment within one day is only placed, while an all-day one or one over several
    // days also makes the view lay itself out again. The field full tells which is expected.
    struct Case {
        const char* name;
        COleDateTime from, to;
        BOOL allDay;
        bool full;
    } cases[] = {
        {"timed", PlannerDate(2024, 5, 8, 10), PlannerDate(2024, 5, 8, 11), FALSE, false},
        {"all-day", PlannerDate(2024, 5, 8), PlannerDate(2024, 5, 8), TRUE, true},
        {"several days", PlannerDate(2024, 5, 7, 10), PlannerDate(2024, 5, 9, 11), FALSE, true},
    };
    for (const Case& c : cases) {
        CRuzaAppointment* app = new CRuzaAppointment;
        app->SetInterval(c.from, c.to);
        app->SetAllDay(c.allDay);
        // Both counters are read just before adding, because the appointments of earlier cases
        // stay in the storage and the totals keep growing.
        const int layouts = view->layouts, placed = view->appointments;
        ASSERT_TRUE(ctrl->AddAppointment(app));
        EXPECT_EQ(c.full, view->layouts > layouts) << c.name;
        EXPECT_GT(view->appointments, placed) << c.name;
    }
}

TEST_F(PlannerCtrlViewsFixture, TheAttachedCalendarSelectsTheShownDays) {
    CRuzaCalendar calendar;
    ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &owner, 7));
    // Needed for the interval below, which has to select three days at the same time.
    calendar.EnableMultipleSelection(TRUE, 42);
    calendar.RecalcLayout(FALSE);
    calendar.SetDate(PlannerDate(2024, 5, 1));
    ctrl->AttachCalendar(&calendar);
    // Sorts the dates, so the tests do not depend on the order in which the calendar lists them.
    auto selected = [&] {
        CList<DATE, DATE> dates;
        calendar.GetSelectedDates(dates);
        std::vector<DATE> out;
        // GetNext returns the current entry and moves pos on, leaving NULL after the last one,
        // which ends the loop.
        for (POSITION pos = dates.GetHeadPosition(); pos != NULL;) out.push_back(dates.GetNext(pos));
        std::sort(out.begin(), out.end());
        return out;
    };
    ctrl->SetDate(PlannerDate(2024, 5, 8));
    // The comparison is exact: the day that was selected before must be gone, and the entry is the
    // midnight of its day.
    EXPECT_EQ(std::vector<DATE>{PlannerDate(2024, 5, 8).m_dt}, selected());
    ctrl->SetDateInterval(PlannerDate(2024, 5, 14), PlannerDate(2024, 5, 16));
    EXPECT_EQ((std::vector<DATE>{PlannerDate(2024, 5, 14).m_dt, PlannerDate(2024, 5, 15).m_dt,
                                 PlannerDate(2024, 5, 16).m_dt}),
              selected());
    // Detached first, so the control does not keep a pointer to a calendar that ends with this
    // function.
    ctrl->AttachCalendar(NULL);
    calendar.DestroyWindow();
}

// The control and its calendar each hold the other: whichever goes first,
// the other lets go of it, also while the control sets a date interval.
TEST_F(PlannerCtrlViewsFixture, EitherSideOfAnAttachedCalendarMayGoFirst) {
    enum Order { ControlFirst, CalendarFirst, CalendarGoesWhileAnIntervalIsSet };
    for (Order order : {ControlFirst, CalendarFirst, CalendarGoesWhileAnIntervalIsSet}) {
        SCOPED_TRACE(order);
        Make(NULL);
        // Made with new because each order deletes it at a different moment, once even from inside
        // a message.
        CRuzaCalendar* calendar = new CRuzaCalendar;
        ASSERT_TRUE(calendar->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &owner, 7));
        calendar->RecalcLayout(FALSE);
        calendar->SetDate(PlannerDate(2024, 5, 1));
        ctrl->AttachCalendar(calendar);
        ASSERT_EQ(ctrl, calendar->GetPlanner());
        // Captures the pointer by reference, so setting it to NULL is seen by the test and by the
        // message callback, which both use it to tell whether the calendar still exists.
        auto dropCalendar = [&calendar] {
            calendar->DestroyWindow();
            delete calendar;
            calendar = NULL;
        };
        if (order == ControlFirst) {
            ctrl->DestroyWindow();
            delete ctrl;
            // Keeps the next Make and TearDown from deleting the control again.
            ctrl = NULL;
            EXPECT_EQ(nullptr, calendar->GetPlanner());
            // Keys are no longer handed to the control.
            MSG key = {calendar->GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 0, 0, {0, 0}};
            // A calendar still holding its planner would pass this key to a deleted object; FALSE
            // shows that nobody took it.
            EXPECT_FALSE(calendar->PreTranslateMessage(&key));
            dropCalendar();
            // The checks after this need a control, which this order no longer has.
            continue;
        }
        if (order == CalendarFirst) {
            dropCalendar();
        } else {
            owner.onMessage = [&](UINT message) {
                // Deletes the calendar while SetDateInterval is still running, so the control must
                // not go on using a pointer it read before sending the message. The NULL check
                // stops a second change of type from deleting it twice.
                if (message == RUZA_PLANNER_TYPE_CHANGED && calendar != NULL) dropCalendar();
            };
            // 6 to 26 May is 21 days, more than the day and week views take, so the type changes
            // to the month view and the message above is certain to come.
            ctrl->SetDateInterval(PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 26));
            // The callback refers to locals of this pass through the loop and must be gone before
            // they are, or a later message would use them.
            owner.onMessage = nullptr;
            ASSERT_EQ(nullptr, calendar) << "the type changed";
        }
        EXPECT_EQ(nullptr, ctrl->GetCalendar());
        // The control goes on without it.
        ctrl->SetDate(PlannerDate(2024, 6, 3));
        // Both calls now have no calendar to work on and must simply return.
        ctrl->UpdateCalendars();
        ctrl->UpdateCalendarsState();
        // Asks the view and not the control, which shows that the new date got all the way
        // through.
        EXPECT_PLANNER_DATE(PlannerDate(2024, 6, 3), ctrl->GetCurrentView()->GetDate());
    }
}
