// Drops on the planner control from elsewhere and on its attached calendar:
// where the appointments land, the drop operation and its notifications,
// refusals, damaged data and owners that change things while asked.
#include "PlannerBlockCases.h"
#include "PlannerDragData.h"
#include "PlannerTestCtrl.h"
#include "PlannerTestSupport.h"

#include "afx/oledataobject.h"
#include "afx/oledatasource.h"
#include "afx/wnd.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

// An appointment that counts its deletions (read back from blocks too).
class PlannerDropCountedApp : public CRuzaAppointment {
    // Serial support lets the archive create this class again when a dropped block is read, so the
    // copies made by a drop are counted as well.
    DECLARE_SERIAL(PlannerDropCountedApp)
public:
    ~PlannerDropCountedApp() override { ++s_nDeleted; }
    // One count for the whole run, so a test sets it to zero just before the step it measures.
    static int s_nDeleted;
};
int PlannerDropCountedApp::s_nDeleted = 0;
IMPLEMENT_SERIAL(PlannerDropCountedApp, CRuzaAppointment, VERSIONABLE_SCHEMA | 1)

namespace {
// The control's parent window. It records the notifications it gets and lets a test answer them
// through reply; without a reply each one is answered with 0, which the drops here take as
// consent.
class PlannerDropOwner : public CWnd {
public:
    std::vector<std::pair<UINT, LPARAM>> heard;
    std::function<LRESULT(UINT, WPARAM, LPARAM)> reply;
    size_t Count(UINT message) const {
        size_t n = 0;
        for (const auto& h : heard) n += h.first == message;
        return n;
    }
    // Searches from the newest message back, so a repeated notification gives its latest lParam.
    LPARAM LastParam(UINT message) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->first == message) return it->second;
        // Neither TRUE nor FALSE, so a notification that never came fails a comparison with
        // either.
        return -99;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Registered window messages have numbers from 0xC000 up; the planner's notifications are
        // heard there, while ordinary window messages go on to CWnd.
        if (message >= 0xC000) {
            // Recorded before reply runs, so the message counts even when the reply destroys the
            // control.
            heard.push_back({message, lParam});
            if (reply) return reply(message, wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Dispatches whatever waits in the thread's queue, so notifications that were posted rather than
// sent reach the owner before a test counts them.
void PlannerDropPump() {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
}

// Hosts a week view around Wednesday 8 May 2024 in a visible owner window. The tests call the
// control's drop methods directly, then look at the storage and at what the owner heard.
struct PlannerDropFixture : ::testing::Test {
    PlannerDropOwner owner;
    PlannerTestCtrl* ctrl = NULL;

    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 760, 420,
                                   nullptr, nullptr));
        Make();
    }
    // Separate from SetUp because a test whose owner destroys the control calls it again for a new
    // one.
    void Make() {
        ctrl = new PlannerTestCtrl;
        ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 720, 400), &owner, 5));
        ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWeek);
        ctrl->SetDate(PlannerDate(2024, 5, 8));
        ctrl->AdjustLayout(FALSE);
        // Forgets what creation and setup sent, so the counts start with the test's own actions.
        owner.heard.clear();
    }
    void TearDown() override {
        // A reply may capture locals of the test body, which are gone by now, so it must not run
        // for messages sent while the windows are destroyed.
        owner.reply = nullptr;
        // NULL when an owner's reply has already destroyed and deleted the control.
        if (ctrl != NULL) {
            if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
            delete ctrl;
        }
        owner.DestroyWindow();
    }
    // The middle of the day's rectangle in the current view; useful only for a day that view
    // shows, after its layout is done.
    CPoint At(const COleDateTime& day) const {
        return ctrl->GetCurrentView()->GetRectFromDate(day).CenterPoint();
    }
    // Sorted by start, so tests can index the result without relying on the storage's order. The
    // pointers are only borrowed.
    std::vector<CRuzaAppointment*> Stored() const {
        CArray<CRuzaAppointment*, CRuzaAppointment*> all;
        ctrl->GetStorage()->QueryAll(all);
        std::vector<CRuzaAppointment*> out(all.GetData(), all.GetData() + all.GetSize());
        std::sort(out.begin(), out.end(),
                  [](CRuzaAppointment* a, CRuzaAppointment* b) { return a->GetStart() < b->GetStart(); });
        return out;
    }
    // Two appointments on consecutive days, 2 April 10:30 and 3 April 14:00. The gap of a day
    // shows whether a drop moves them together.
    static std::vector<BYTE> TwoBlock() {
        return PlannerClipBlock({PlannerClipApp(PlannerDate(2024, 4, 2, 10, 30), PlannerDate(2024, 4, 2, 11), _T("a")),
                                 PlannerClipApp(PlannerDate(2024, 4, 3, 14), PlannerDate(2024, 4, 3, 15), _T("b"))});
    }
};
}  // namespace

// The earliest appointment goes to the day under the point and the others move by the same number
// of days: 2 April to 10 May is 38 days, so 3 April becomes 11 May.
TEST_F(PlannerDropFixture, ADropFromElsewhereLandsOnTheDayUnderThePoint) {
    ASSERT_FALSE(ctrl->GetCurrentView()->GetRectFromDate(PlannerDate(2024, 5, 10)).IsRectEmpty());
    PlannerDragData drag(TwoBlock());
    const CPoint friday = At(PlannerDate(2024, 5, 10));
    EXPECT_NE((DROPEFFECT)DROPEFFECT_NONE, ctrl->OnDragOver(&drag.data, 0, friday));
    ASSERT_TRUE(ctrl->OnDrop(&drag.data, DROPEFFECT_COPY, friday));
    const std::vector<CRuzaAppointment*> stored = Stored();
    ASSERT_EQ(2u, stored.size());
    // Whole days in the week view, the times kept.
    EXPECT_TRUE(PlannerClipSameSecond(PlannerDate(2024, 5, 10, 10, 30), stored[0]->GetStart()));
    EXPECT_TRUE(PlannerClipSameSecond(PlannerDate(2024, 5, 11, 14), stored[1]->GetStart()));
    // Both days lie in the week shown, so the view has picked up both.
    EXPECT_EQ(2, ctrl->GetQueryedAppointmentsCount());
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 5, 10), ctrl->GetLastDropDate()));
    PlannerDropPump();
    // One question for each appointment, but a single begin, drop and update for the whole
    // operation.
    EXPECT_EQ(2u, owner.Count(RUZA_PLANNER_ADD_APPOINTMENT));
    EXPECT_EQ(1u, owner.Count(RUZA_PLANNER_BEGIN_CHANGE_OPERATION));
    EXPECT_EQ(1u, owner.Count(RUZA_PLANNER_DROP_APPOINTMENTS));
    EXPECT_EQ(1u, owner.Count(RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS));
    EXPECT_EQ(TRUE, owner.LastParam(RUZA_PLANNER_END_CHANGE_OPERATION));
    EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation());
}

// The cases share one control and its storage carries over: it stays empty until one of the two
// counted appointments is filed, and the 1 expected after the last refusal is that same one.
TEST_F(PlannerDropFixture, DropsTheControlOrTheOwnerRefuse) {
    PlannerDragData drag(TwoBlock());
    const CPoint friday = At(PlannerDate(2024, 5, 10));
    // Effects other than copy and move, another format, read-only.
    EXPECT_FALSE(ctrl->OnDrop(&drag.data, DROPEFFECT_LINK, friday));
    PlannerDragData text(std::vector<BYTE>{'h', 0, 0, 0}, CF_UNICODETEXT);
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, ctrl->OnDragOver(&text.data, 0, friday));
    EXPECT_FALSE(ctrl->OnDrop(&text.data, DROPEFFECT_COPY, friday));
    ctrl->SetReadOnly(TRUE);
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, ctrl->OnDragOver(&drag.data, 0, friday));
    EXPECT_FALSE(ctrl->OnDrop(&drag.data, DROPEFFECT_COPY, friday));
    ctrl->SetReadOnly(FALSE);
    // The refusals so far are decided before the owner is asked anything.
    EXPECT_TRUE(owner.heard.empty());
    // The owner refuses the operation: nothing read, nothing added.
    owner.reply = [](UINT message, WPARAM, LPARAM) -> LRESULT {
        // Any answer but 0 is meant as a refusal here; 1 stops the operation before appointments
        // are offered.
        return message == RUZA_PLANNER_BEGIN_CHANGE_OPERATION ? 1 : 0;
    };
    EXPECT_FALSE(ctrl->OnDrop(&drag.data, DROPEFFECT_MOVE, friday));
    EXPECT_TRUE(Stored().empty());
    // The owner refuses one appointment: it is deleted, the other filed.
    PlannerDropCountedApp* a = new PlannerDropCountedApp;
    a->SetInterval(PlannerDate(2024, 4, 2, 9), PlannerDate(2024, 4, 2, 10));
    PlannerDropCountedApp* b = new PlannerDropCountedApp;
    b->SetInterval(PlannerDate(2024, 4, 2, 11), PlannerDate(2024, 4, 2, 12));
    PlannerDragData counted(PlannerClipBlock({a, b}));
    // Reset once the block is built, so only deletions from here on count, such as that of a
    // refused copy read from the block.
    PlannerDropCountedApp::s_nDeleted = 0;
    int asked = 0;
    owner.reply = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
        // The counter rises only for add questions, since && stops at other messages: the first
        // add gets -1, the second 0.
        return message == RUZA_PLANNER_ADD_APPOINTMENT && ++asked == 1 ? -1 : 0;
    };
    ASSERT_TRUE(ctrl->OnDrop(&counted.data, DROPEFFECT_COPY, friday));
    EXPECT_EQ(1u, Stored().size());
    EXPECT_EQ(1, PlannerDropCountedApp::s_nDeleted);
    // Every appointment refused: none filed, the selection still goes to
    // the day of the last one.
    owner.reply = [](UINT message, WPARAM, LPARAM) -> LRESULT {
        return message == RUZA_PLANNER_ADD_APPOINTMENT ? -1 : 0;
    };
    PlannerDragData refused(
        PlannerClipBlock({PlannerClipApp(PlannerDate(2024, 4, 2, 9), PlannerDate(2024, 4, 2, 10), _T("r"))}));
    // The drop still succeeds although its only appointment was refused.
    ASSERT_TRUE(ctrl->OnDrop(&refused.data, DROPEFFECT_COPY, At(PlannerDate(2024, 5, 7))));
    EXPECT_EQ(1u, Stored().size());
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 5, 7), ctrl->GetSelectionStart()));
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 5, 7), ctrl->GetSelectionEnd()));
    // Nowhere near a day: nothing.
    owner.reply = nullptr;
    EXPECT_FALSE(ctrl->OnDrop(&drag.data, DROPEFFECT_COPY, CPoint(-50, -50)));
}

// Damaged and foreign drag data, dropped on the control and on its
// calendar: FALSE, nothing added, the operation ended with FALSE.
TEST_F(PlannerDropFixture, BadDragDataIsDroppedAsNothing) {
    CRuzaCalendar calendar;
    ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &owner, 7));
    calendar.RecalcLayout(FALSE);
    ctrl->AttachCalendar(&calendar);
    const CPoint friday = At(PlannerDate(2024, 5, 10));
    for (const PlannerBlockCase& c : PlannerBadBlockCases()) {
        PlannerDragData drag(c.bytes);
        // Cleared for each case, so the two end notifications expected below are one from the
        // control's drop and one from the calendar's.
        owner.heard.clear();
        EXPECT_FALSE(ctrl->OnDrop(&drag.data, DROPEFFECT_COPY, friday)) << c.name;
        EXPECT_FALSE(ctrl->OnDropAppointmentToCalendar(&drag.data, DROPEFFECT_MOVE, PlannerDate(2024, 5, 20)))
            << c.name;
        PlannerDropPump();
        EXPECT_TRUE(Stored().empty()) << c.name;
        EXPECT_EQ(0u, owner.Count(RUZA_PLANNER_ADD_APPOINTMENT)) << c.name;
        EXPECT_EQ(FALSE, owner.LastParam(RUZA_PLANNER_END_CHANGE_OPERATION)) << c.name;
        EXPECT_EQ(2u, owner.Count(RUZA_PLANNER_END_CHANGE_OPERATION)) << c.name;
    }
    // The calendar is a local that goes before TearDown destroys the control, so it is detached
    // first.
    ctrl->AttachCalendar(NULL);
    calendar.DestroyWindow();
}

// The 15:00 in the target date is ignored: 2 April moves 76 days to 17 June and keeps its 10:30,
// and 3 April becomes 18 June.
TEST_F(PlannerDropFixture, ACalendarDropMovesByWholeDaysAndShowsTheDay) {
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeDay);
    owner.heard.clear();
    PlannerDragData drag(TwoBlock());
    ASSERT_TRUE(ctrl->OnDropAppointmentToCalendar(&drag.data, DROPEFFECT_MOVE, PlannerDate(2024, 6, 17, 15)));
    const std::vector<CRuzaAppointment*> stored = Stored();
    ASSERT_EQ(2u, stored.size());
    EXPECT_TRUE(PlannerClipSameSecond(PlannerDate(2024, 6, 17, 10, 30), stored[0]->GetStart()));
    EXPECT_TRUE(PlannerClipSameSecond(PlannerDate(2024, 6, 18, 14), stored[1]->GetStart()));
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 6, 17), ctrl->GetDate()));
    // The day view shows 17 June only, so it holds one of the two stored appointments.
    EXPECT_EQ(1, ctrl->GetQueryedAppointmentsCount());
    PlannerDropPump();
    EXPECT_EQ(1u, owner.Count(RUZA_PLANNER_DROP_APPOINTMENTS));
    EXPECT_EQ(1u, owner.Count(RUZA_PLANNER_DATE_CHANGED));
    EXPECT_EQ(TRUE, owner.LastParam(RUZA_PLANNER_END_CHANGE_OPERATION));
    // Read-only, or an effect other than copy and move: nothing.
    EXPECT_FALSE(ctrl->OnDropAppointmentToCalendar(&drag.data, DROPEFFECT_LINK, PlannerDate(2024, 6, 20)));
    ctrl->SetReadOnly(TRUE);
    EXPECT_FALSE(ctrl->OnDropAppointmentToCalendar(&drag.data, DROPEFFECT_COPY, PlannerDate(2024, 6, 20)));
    EXPECT_EQ(2u, Stored().size());
}

// Owners that re-query, remove everything or destroy the control while a
// drop asks them: nothing freed is touched, a survivor still takes drops.
TEST_F(PlannerDropFixture, OwnersThatChangeThingsInsideDropNotifications) {
    enum Action { Requery, RemoveAll, Destroy };
    // Four questions, three actions and two kinds of drop give 24 rounds. A question that a kind
    // of drop never asks simply leaves the action undone.
    for (UINT question : {RUZA_PLANNER_BEGIN_CHANGE_OPERATION, RUZA_PLANNER_ADD_APPOINTMENT,
                          RUZA_PLANNER_DROP_APPOINTMENTS, RUZA_PLANNER_DATE_CHANGED}) {
        for (Action action : {Requery, RemoveAll, Destroy}) {
            for (bool calendarDrop : {false, true}) {
                if (ctrl == NULL) Make();
                PlannerDragData drag(TwoBlock());
                owner.reply = [&, question, action](UINT message, WPARAM, LPARAM) -> LRESULT {
                    // Once the control is gone, later questions get a plain 0 instead of a second
                    // deletion.
                    if (message != question || ctrl == NULL) return 0;
                    if (action == Requery) ctrl->QueryAppointments();
                    if (action == RemoveAll) ctrl->RemoveAllAppointments(FALSE);
                    if (action == Destroy) {
                        // The drop that asked is still running on this object, so it has to notice
                        // the loss before it touches a member again. Setting ctrl to NULL tells
                        // the loop and TearDown.
                        ctrl->DestroyWindow();
                        delete ctrl;
                        ctrl = NULL;
                    }
                    return 0;
                };
                // The result is not checked, as it depends on the action; what counts is that the
                // call returns.
                if (calendarDrop)
                    ctrl->OnDropAppointmentToCalendar(&drag.data, DROPEFFECT_COPY, PlannerDate(2024, 5, 9));
                else
                    ctrl->OnDrop(&drag.data, DROPEFFECT_COPY, At(PlannerDate(2024, 5, 9)));
                // Removed before pumping, so messages still queued are recorded without setting
                // off the action again.
                owner.reply = nullptr;
                PlannerDropPump();
                if (ctrl == NULL) continue;
                // A drop on the calendar can change the date shown, so the week of 9 May is
                // restored before At looks for that day.
                ctrl->SetDate(PlannerDate(2024, 5, 8));
                ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWeek);
                ctrl->AdjustLayout(FALSE);
                // Storage is not emptied between rounds and the actions leave different numbers
                // behind, so only the growth by 2 is checked.
                const size_t before = Stored().size();
                PlannerDragData again(TwoBlock());
                EXPECT_TRUE(ctrl->OnDrop(&again.data, DROPEFFECT_COPY, At(PlannerDate(2024, 5, 9))))
                    << question << " " << action << " " << calendarDrop;
                EXPECT_EQ(before + 2, Stored().size());
            }
        }
    }
}
