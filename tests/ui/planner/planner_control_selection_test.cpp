// The planner control's query array and selection: filling and clearing,
// selecting with the owner's questions, owners that re-query or destroy the
// control while asked, the selection kept across a re-query, removing all,
// changing the storage, resources.
#include "PlannerTestCtrl.h"
#include "PlannerTestView.h"
#include "PlannerSeries.h"
#include "PlannerStorageSupport.h"

#include "afx/wnd.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerView.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <functional>
#include <vector>

namespace {
// A view that shows a fixed range.
class PlannerCtrlSelView : public PlannerTestView {
public:
    // Writes the range straight into the view's fields, so a query covers exactly these dates
    // instead of ones worked out from a view type.
    void Show(const COleDateTime& from, const COleDateTime& to) {
        m_Date = from;
        m_DateStart = from;
        m_DateEnd = to;
    }
};

// Logs the control's messages, then runs onMessage, then answers. Since the control waits for the
// answer, onMessage can change or destroy the control while one of its methods is still running.
class PlannerCtrlSelOwner : public CWnd {
public:
    struct Heard {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Heard> heard;
    // Used only for the question before a selection and only while reply is empty; non-zero
    // refuses.
    LRESULT beforeSelectReply = 0;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;
    // When set, it answers everything and beforeSelectReply is ignored, so it has to return 0 for
    // messages it does not care about.
    std::function<LRESULT(UINT, WPARAM, LPARAM)> reply;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0xC000) {
            heard.push_back({message, wParam, lParam});
            if (onMessage) onMessage(message, wParam, lParam);
            if (reply) return reply(message, wParam, lParam);
            return message == RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT ? beforeSelectReply : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void PlannerCtrlNotifyPumpSel() {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
}

// A control showing Monday 6 to Sunday 12 May 2024, with one plain appointment on Monday and a
// daily series from 1 May. The storage owns monday and master, so both pointers are valid only as
// long as they stay stored there. The view belongs to the fixture and is detached before the
// control goes.
struct PlannerCtrlSelFixture : ::testing::Test {
    PlannerCtrlSelOwner owner;
    PlannerTestCtrl* ctrl = NULL;
    PlannerCtrlSelView view;
    CRuzaAppointment* monday = NULL;
    CRuzaAppointment* master = NULL;

    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        ctrl = new PlannerTestCtrl;
        ASSERT_TRUE(ctrl->CreateEx(0, AfxRegisterWndClass(0), _T("planner"), WS_CHILD, 0, 0, 40, 40,
                                   owner.GetSafeHwnd(), nullptr));
        // The end is the last second of Sunday, so that day's occurrence is in the range too.
        view.Show(PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 12, 23, 59, 59));
        ctrl->SetCurrentView(&view);
        monday = new CRuzaAppointment;
        monday->SetInterval(PlannerDate(2024, 5, 6, 9), PlannerDate(2024, 5, 6, 10));
        ASSERT_TRUE(ctrl->GetStorage()->Add(monday));
        master = PlannerNewDailyMaster(PlannerDate(2024, 5, 1));
        ASSERT_TRUE(ctrl->GetStorage()->Add(master));
        ctrl->QueryAppointments();
        // Drops what the setup caused, so each test reads a log that starts with its own calls.
        owner.heard.clear();
    }
    void TearDown() override {
        if (ctrl != NULL) {
            // The view is a member of the fixture, so the control must let go of it before being
            // destroyed.
            ctrl->SetCurrentView(NULL);
            if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
            delete ctrl;
        }
        owner.DestroyWindow();
    }
    // The queried occurrence of a date, NULL when none.
    CRuzaAppointment* Occurrence(int day) {
        // Occurrences are clones that a re-query frees and makes anew, so a result is good only
        // until the next query; the tests look it up again each time. Each entry is read here, so
        // after a removal without a re-query the array has to be queried again first. The clone
        // check keeps monday from passing for the occurrence of 6 May.
        for (CRuzaAppointment* p : Queried())
            if (p->IsRecurrenceClone() && OleDateTimeEquals(RuzaPlannerDateOnly(p->GetStart()), PlannerDate(2024, 5, day)))
                return p;
        return NULL;
    }
    std::vector<CRuzaAppointment*> Queried() const {
        const auto& ar = ctrl->GetQueryedAppointments();
        // Copies the pointers, not the appointments: the list keeps its length when the control
        // re-queries, but its clones are then gone.
        return std::vector<CRuzaAppointment*>(ar.GetData(), ar.GetData() + ar.GetSize());
    }
    std::vector<CRuzaAppointment*> Selected() const {
        std::vector<CRuzaAppointment*> out;
        // GetNextSelectedAppointment returns the entry at pos and moves pos on; NULL ends the
        // list. The order is the order of selection.
        for (POSITION pos = ctrl->GetFirstSelectedAppointment(); pos != NULL;)
            out.push_back(ctrl->GetNextSelectedAppointment(pos));
        return out;
    }
    std::vector<UINT> Messages() const {
        std::vector<UINT> out;
        for (const auto& h : owner.heard) out.push_back(h.message);
        return out;
    }
};
}  // namespace

TEST_F(PlannerCtrlSelFixture, TheQueryArrayHoldsTheViewsRangeInThePlannerOrder) {
    ASSERT_EQ(8, ctrl->GetQueryedAppointmentsCount()) << "Monday's appointment and seven occurrences";
    PlannerAppArray ar;
    ar.Copy(ctrl->GetQueryedAppointments());
    EXPECT_TRUE(PlannerIsSorted(ar));
    PlannerOccurrences mine;
    // This form fills the caller's array and leaves the control's own alone. For 6 May it finds
    // two: monday and that day's occurrence.
    ctrl->QueryAppointments(mine.items, PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 6, 23, 59, 59));
    EXPECT_EQ(2, mine.Count());
    // Empties only the control's array; the entries in mine are still read below.
    ctrl->ClearQuery();
    EXPECT_EQ(0, ctrl->GetQueryedAppointmentsCount());
    // The clones made for this call are the caller's, but monday still belongs to the storage. Its
    // place is emptied so that it is not freed along with them.
    for (INT_PTR i = 0; i < mine.Count(); ++i)
        if (!mine.items[i]->IsRecurrenceClone()) mine.items[i] = NULL;  // the storage's
}

TEST_F(PlannerCtrlSelFixture, SelectingAsksThenTellsAndClearingTellsBackwards) {
    CRuzaAppointment* wednesday = Occurrence(8);
    ASSERT_NE(nullptr, wednesday);
    ctrl->SelectAppointment(monday, TRUE);
    ctrl->SelectAppointment(wednesday, TRUE);
    ctrl->SelectAppointment(monday, TRUE);  // already: nothing
    EXPECT_EQ((std::vector<CRuzaAppointment*>{monday, wednesday}), Selected());
    EXPECT_TRUE(monday->IsSelected());
    EXPECT_EQ((std::vector<UINT>{RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT, RUZA_PLANNER_SELECT_APPOINTMENT,
                                 RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT, RUZA_PLANNER_SELECT_APPOINTMENT}),
              Messages());
    // Entries 0 and 1 are monday's question and notice, 2 and 3 Wednesday's. The notice carries
    // the new state in wParam and the appointment in lParam.
    EXPECT_EQ((LPARAM)wednesday, owner.heard[3].lParam);
    EXPECT_EQ((WPARAM)TRUE, owner.heard[3].wParam);

    // A refusal changes nothing.
    owner.heard.clear();
    // Any non-zero reply would do as a refusal; here it stops a deselection, so both appointments
    // stay selected.
    owner.beforeSelectReply = 1;
    ctrl->SelectAppointment(monday, FALSE);
    EXPECT_EQ(2, ctrl->GetSelectedAppointmentsCount());
    EXPECT_EQ(std::vector<UINT>{RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT}, Messages());

    // Clearing asks nothing and goes from the last selected back.
    owner.heard.clear();
    ctrl->ClearAppointmentSelection();
    EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());
    EXPECT_EQ(nullptr, ctrl->GetFirstSelected());
    ASSERT_EQ(2u, owner.heard.size());
    EXPECT_EQ((LPARAM)wednesday, owner.heard[0].lParam);
    EXPECT_EQ((LPARAM)monday, owner.heard[1].lParam);
    EXPECT_EQ((WPARAM)FALSE, owner.heard[1].wParam);
    EXPECT_FALSE(monday->IsSelected());

    // A re-query deselects everything it held.
    owner.beforeSelectReply = 0;
    ctrl->SelectAppointment(monday, TRUE);
    owner.heard.clear();
    ctrl->QueryAppointments();
    // Only the notice, no question: the owner cannot keep a selection through a re-query.
    EXPECT_EQ(std::vector<UINT>{RUZA_PLANNER_SELECT_APPOINTMENT}, Messages());
    EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());
}

TEST_F(PlannerCtrlSelFixture, AnOwnerThatChangesThingsWhileAskedIsSurvived) {
    // Re-querying frees the occurrence being selected: it is left alone.
    CRuzaAppointment* wednesday = Occurrence(8);
    // The question is sent from within SelectAppointment, so the clone passed to it is freed
    // before the reply arrives. The method has to find that out without reading the clone, and the
    // test does not use the pointer again either.
    owner.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message == RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT) ctrl->QueryAppointments();
    };
    ctrl->SelectAppointment(wednesday, TRUE);
    EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());
    for (CRuzaAppointment* p : Queried()) EXPECT_FALSE(p->IsSelected());

    // Clearing the selection while a deselection is asked.
    owner.onMessage = nullptr;
    ctrl->SelectAppointment(monday, TRUE);
    ctrl->SelectAppointment(Occurrence(9), TRUE);
    // Clearing asks no question, so this callback does not call itself. It empties the selection,
    // and the deselection that was waiting for the reply must then cope with finding nothing to
    // remove.
    owner.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message == RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT) ctrl->ClearAppointmentSelection(FALSE);
    };
    ctrl->SelectAppointment(monday, FALSE);
    EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());

    // Destroying the control while it tells: nothing is touched after.
    owner.onMessage = nullptr;
    ctrl->SelectAppointment(monday, TRUE);
    ctrl->SelectAppointment(Occurrence(10), TRUE);
    // Clearing starts from the last selected, so the notice for 10 May destroys the control and
    // monday's turn never comes. The pointer is checked because destroying the window sends the
    // owner another message.
    owner.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message == RUZA_PLANNER_SELECT_APPOINTMENT && ctrl != NULL) {
            // TearDown skips its clean-up once the pointer is NULL, so the view is detached here.
            ctrl->SetCurrentView(NULL);
            ctrl->DestroyWindow();
            delete ctrl;
            ctrl = NULL;
        }
    };
    owner.heard.clear();
    ctrl->ClearAppointmentSelection();
    EXPECT_EQ(nullptr, ctrl);
    // The window empties the storage as it goes (and says so); nothing after.
    EXPECT_EQ((std::vector<UINT>{RUZA_PLANNER_SELECT_APPOINTMENT, RUZA_PLANNER_REMOVE_ALL_APPOINTMENTS}), Messages());
}

TEST_F(PlannerCtrlSelFixture, OccurrencesAreSelectedAgainBySeriesAndDate) {
    ctrl->SelectAppointment(monday, TRUE);
    ctrl->SelectAppointment(Occurrence(8), TRUE);
    // Taken before the re-query, while the selected occurrences still exist. A key holds enough to
    // find an occurrence again after its clone has been freed.
    std::vector<CRuzaPlannerManagerCtrl::XSelectionKey> keys = ctrl->GetSelectionKeys();
    ASSERT_EQ(2u, keys.size());
    ctrl->QueryAppointments();
    // A new occurrence may take a freed one's address: here Friday's stands
    // where Wednesday's key points.
    keys[1].pApp = Occurrence(10);
    // The second key now points to Friday's clone but still names the series and 8 May.
    // Wednesday's being selected shows that the pointer does not decide for an occurrence.
    ctrl->RestoreAppointmentSelection(keys, FALSE);
    EXPECT_EQ((std::vector<CRuzaAppointment*>{monday, Occurrence(8)}), Selected());
    EXPECT_FALSE(Occurrence(10)->IsSelected());

    // The list form, for appointments that still exist.
    CRuzaPlannerManagerCtrl::XAppointmentList list;
    list.AddTail(Occurrence(11));
    ctrl->RestoreAppointmentSelection(list, TRUE);
    // The list takes the place of the earlier selection: monday and 8 May's occurrence are no
    // longer selected.
    EXPECT_EQ(std::vector<CRuzaAppointment*>{Occurrence(11)}, Selected());

    // The list form compares addresses only: an entry whose appointment a
    // re-query freed is never read (here one on a page nothing may read).
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // PROT_NONE makes any read of the page fault, so a single look into this entry would end the
    // test program instead of passing unnoticed.
    ASSERT_NE(MAP_FAILED, page);
    // Put at the head, so it is met before the valid entry; the restore must pass over it and
    // still reach 11 May's.
    list.AddHead(static_cast<CRuzaAppointment*>(page));
    ctrl->RestoreAppointmentSelection(list, FALSE);
    EXPECT_EQ(std::vector<CRuzaAppointment*>{Occurrence(11)}, Selected());
    ::munmap(page, 4096);
}

TEST_F(PlannerCtrlSelFixture, RemovingAllTellsOnlyWhenSomethingWasStored) {
    ctrl->SelectAppointment(monday, TRUE);
    owner.heard.clear();
    EXPECT_TRUE(ctrl->RemoveAllAppointments());
    // Monday's appointment was selected, yet no separate deselection is told: the one message
    // stands for everything.
    EXPECT_EQ(std::vector<UINT>{RUZA_PLANNER_REMOVE_ALL_APPOINTMENTS}, Messages());
    EXPECT_EQ(0, ctrl->GetQueryedAppointmentsCount());
    EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());
    owner.heard.clear();
    // An empty storage still counts as success; only the message is left out.
    EXPECT_TRUE(ctrl->RemoveAllAppointments());
    EXPECT_TRUE(owner.heard.empty()) << "the storage was empty";
}

TEST_F(PlannerCtrlSelFixture, ANewStorageLeavesNothingPointingIntoTheOldOne) {
    ctrl->SelectAppointment(monday, TRUE);
    ctrl->SelectAppointment(Occurrence(8), TRUE);
    // TRUE deletes the old storage with its appointments, so monday and master must not be used
    // from here on.
    ctrl->SetStorage(RUNTIME_CLASS(CRuzaAppointmentStorage), TRUE);
    EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());
    EXPECT_EQ(0, ctrl->GetQueryedAppointmentsCount()) << "queried again from the empty storage";
    CRuzaAppointment* tuesday = new CRuzaAppointment;
    tuesday->SetInterval(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    ASSERT_TRUE(ctrl->GetStorage()->Add(tuesday));
    ctrl->QueryAppointments();
    // Only the new appointment: the daily series went with the old storage and adds no
    // occurrences.
    EXPECT_EQ(std::vector<CRuzaAppointment*>{tuesday}, Queried());
}

TEST(PlannerCtrlResources, TheCurrentResourceAndSeriesOfAMultiStorage) {
    CRuzaPlannerManagerCtrl single;
    EXPECT_EQ(0u, single.GetCurrentResourceID());
    EXPECT_FALSE(single.SetCurrentResourceID(1)) << "a single storage";

    CRuzaPlannerManagerCtrl ctrl(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
    auto* multi = static_cast<CRuzaAppointmentMultiStorage*>(ctrl.GetStorage());
    ASSERT_TRUE(multi->AddStorage(1, new CRuzaAppointmentStorage, NULL, TRUE));
    ASSERT_TRUE(multi->AddStorage(2, new CRuzaAppointmentStorage, NULL, TRUE));
    // The control refuses 0 as a resource, though the storage itself accepts it further down.
    EXPECT_FALSE(ctrl.SetCurrentResourceID(0));
    EXPECT_FALSE(ctrl.SetCurrentResourceID(3)) << "not a resource";
    EXPECT_TRUE(ctrl.SetCurrentResourceID(2));
    EXPECT_EQ(2u, ctrl.GetCurrentResourceID());
    CRuzaAppointment* master = PlannerNewDailyMaster(PlannerDate(2024, 5, 1));
    ASSERT_TRUE(multi->Add(master));
    // No resource was given to the series; adding it filed it under the storage's current one, 2.
    EXPECT_EQ(2u, master->GetResourceID());
    // The storage shows every resource: the series is looked up under the
    // control's resource, and the storage goes back to every resource.
    ASSERT_TRUE(multi->SetCurrentResourceID(0));
    // With 0 as its current resource the storage does not find the series by its ID, although it
    // is still stored under resource 2.
    EXPECT_EQ(nullptr, multi->GetRecurrence(master->GetRecurrenceID()));
    EXPECT_EQ(0u, ctrl.GetCurrentResourceID());
    ASSERT_TRUE(ctrl.SetCurrentResourceID(2));
    // Changing the resource on the storage changes it for the control as well, since the control
    // reports the storage's.
    ASSERT_TRUE(multi->SetCurrentResourceID(0));
    EXPECT_EQ(nullptr, ctrl.GetRecurrence(master->GetRecurrenceID())) << "the control's resource is the storage's: 0";
    ASSERT_TRUE(multi->SetCurrentResourceID(2));
    EXPECT_EQ(master, ctrl.GetRecurrence(master->GetRecurrenceID()));
    EXPECT_EQ(2u, multi->GetCurrentResourceID());
}

// Another resource shows other appointments: the attached calendar marks
// that resource's days.
TEST(PlannerCtrlResources, AnotherResourceMarksItsOwnDaysInTheCalendar) {
    PlannerCtrlSelOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    PlannerTestCtrl ctrl(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
    auto* multi = static_cast<CRuzaAppointmentMultiStorage*>(ctrl.GetStorage());
    ASSERT_TRUE(multi->AddStorage(1, new CRuzaAppointmentStorage, NULL, TRUE));
    ASSERT_TRUE(multi->AddStorage(2, new CRuzaAppointmentStorage, NULL, TRUE));
    ASSERT_TRUE(ctrl.CreateEx(0, AfxRegisterWndClass(0), _T("planner"), WS_CHILD, 0, 0, 40, 40, owner.GetSafeHwnd(),
                              nullptr));
    PlannerCtrlSelView view;
    view.Show(PlannerDate(2024, 7, 1), PlannerDate(2024, 7, 31, 23, 59, 59));
    ctrl.SetCurrentView(&view);
    // Resource 1 gets an appointment on 3 July and resource 2 one on 9 July, so a single mark
    // tells which resource the calendar shows.
    for (const auto& [resource, day] : {std::pair<UINT, int>{1, 3}, {2, 9}}) {
        auto* p = new CRuzaAppointment;
        p->SetInterval(PlannerDate(2024, 7, day, 9), PlannerDate(2024, 7, day, 10));
        // Set before adding, because it decides which of the two storages the appointment goes to.
        p->SetResourceID(resource);
        ASSERT_TRUE(multi->Add(p));
    }
    ASSERT_TRUE(ctrl.SetCurrentResourceID(1, FALSE));
    CRuzaCalendar calendar;
    ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &owner, 7));
    calendar.RecalcLayout(FALSE);
    // The calendar is laid out and moved to July before it is attached, so both days are among
    // those it shows when the marks are made.
    calendar.SetDate(PlannerDate(2024, 7, 10));
    ctrl.AttachCalendar(&calendar);
    EXPECT_TRUE(calendar.IsDateMarked(2024, 7, 3));
    EXPECT_FALSE(calendar.IsDateMarked(2024, 7, 9));

    // Nobody asks the calendar to refresh: the change of resource alone has to drop the mark on
    // the 3rd and set the one on the 9th.
    ASSERT_TRUE(ctrl.SetCurrentResourceID(2, FALSE));
    EXPECT_FALSE(calendar.IsDateMarked(2024, 7, 3));
    EXPECT_TRUE(calendar.IsDateMarked(2024, 7, 9));

    // The calendar and the view are locals, so the control lets go of both before they end.
    ctrl.AttachCalendar(NULL);
    calendar.DestroyWindow();
    ctrl.SetCurrentView(NULL);
    ctrl.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(PlannerCtrlSelFixture, AddingAsksAndAnOccurrenceBecomesAnException) {
    CRuzaAppointment* refused = new CRuzaAppointment;
    refused->SetInterval(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    owner.reply = [](UINT message, WPARAM, LPARAM) { return message == RUZA_PLANNER_ADD_APPOINTMENT ? -1 : 0; };
    // After a refusal the appointment is still the caller's and unharmed; the same object is added
    // below.
    EXPECT_FALSE(ctrl->AddAppointment(refused));
    EXPECT_EQ(8, ctrl->GetQueryedAppointmentsCount()) << "not filed";
    owner.reply = nullptr;
    EXPECT_TRUE(ctrl->AddAppointment(refused));
    // The eight from the setup and the new one, so adding has already queried again.
    EXPECT_EQ(9, ctrl->GetQueryedAppointmentsCount());

    // An occurrence handed back is recorded and freed by the storage.
    CRuzaAppointment* friday = CRuzaAppointment::CreateRecurrenceClone(master, PlannerDate(2024, 5, 10));
    friday->SetDescription(_T("moved"));
    EXPECT_TRUE(ctrl->AddAppointment(friday, TRUE, TRUE));
    EXPECT_TRUE(master->GetRecurrence()->ExceptionExists(PlannerDate(2024, 5, 10)));
    // Looked up afresh: the new clone for that day carries the changed text, so the change is kept
    // with the series.
    EXPECT_EQ(CString(_T("moved")), Occurrence(10)->GetDescription());
}

TEST_F(PlannerCtrlSelFixture, UpdatingReFilesAndTellsTheOwner) {
    // Monday's appointment moves to Tuesday.
    const COleDateTime old = monday->GetStart();
    // The object is changed first and the update receives its former start, since the object
    // itself no longer tells which day it was filed under.
    monday->SetInterval(PlannerDate(2024, 5, 7, 15), PlannerDate(2024, 5, 7, 16));
    owner.reply = [](UINT message, WPARAM, LPARAM) { return message == RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT ? -1 : 0; };
    // The refusal stops the re-filing but does not undo the new interval. That is why the same
    // call with the same old start can succeed next.
    EXPECT_FALSE(ctrl->UpdateAppointment(monday, old));
    owner.reply = nullptr;
    owner.heard.clear();
    EXPECT_TRUE(ctrl->UpdateAppointment(monday, old, FALSE, FALSE));
    PlannerAppArray tuesday;
    // The same date as start and end covers the whole day; the moved appointment at 15:00 is
    // found.
    ctrl->GetStorage()->Query(tuesday, PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 7));
    EXPECT_EQ(2, tuesday.GetSize()) << "Tuesday's occurrence and the moved one";
    // Clones from a direct storage query are the caller's to free; the moved appointment is the
    // storage's.
    for (INT_PTR i = 0; i < tuesday.GetSize(); ++i)
        if (tuesday[i]->IsRecurrenceClone()) delete tuesday[i];
    PlannerAppArray queried;
    queried.Copy(ctrl->GetQueryedAppointments());
    EXPECT_TRUE(PlannerIsSorted(queried)) << "sorted again without a re-query";
    // Delivers whatever was posted, so the log compared below holds sent and posted notifications
    // alike.
    PlannerCtrlNotifyPumpSel();
    EXPECT_EQ((std::vector<UINT>{RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT, RUZA_PLANNER_UPDATE_APPOINTMENT,
                                 RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS}),
              Messages());
    // A plain appointment survives the update, so the owner gets the real pointer, unlike for an
    // occurrence below.
    EXPECT_EQ((LPARAM)monday, owner.heard[1].lParam);

    // An occurrence updated with a re-query is announced as NULL: the
    // re-query frees it.
    owner.heard.clear();
    CRuzaAppointment* wednesday = Occurrence(8);
    wednesday->SetDescription(_T("changed"));
    EXPECT_TRUE(ctrl->UpdateAppointment(wednesday, COleDateTime(0.0)));
    ASSERT_GE(owner.heard.size(), 2u);
    EXPECT_EQ(0, owner.heard[1].lParam);
    // The clone that was edited is gone; its text has to come from the exception recorded in the
    // series.
    EXPECT_EQ(CString(_T("changed")), Occurrence(8)->GetDescription());
}

TEST_F(PlannerCtrlSelFixture, RemovingTheSelectionAsksOncePerSeries) {
    CRuzaAppointment* tuesday = Occurrence(7);
    ctrl->SelectAppointment(monday, TRUE);
    ctrl->SelectAppointment(tuesday, TRUE);
    ctrl->SelectAppointment(Occurrence(9), TRUE);
    // The ID is kept in a local because the master will be gone when the series is looked up
    // again.
    const DWORD series = master->GetRecurrenceID();
    // Keep Monday's; remove the whole series through Tuesday's occurrence.
    owner.reply = [&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        if (message != RUZA_PLANNER_REMOVE_APPOINTMENT) return 0;
        // The reply has three meanings for a removal: -1 keeps the appointment, 1 on an occurrence
        // removes its whole series, and 0 removes just what was asked about.
        return (CRuzaAppointment*)lParam == monday ? -1 : 1;
    };
    owner.heard.clear();
    ctrl->RemoveSelectedAppointments(FALSE, FALSE);
    int asked = 0;
    for (const auto& h : owner.heard) asked += h.message == RUZA_PLANNER_REMOVE_APPOINTMENT;
    // Three are selected, but the reply for 7 May already removes the series, so 9 May's
    // occurrence must be passed over without being asked about or read.
    EXPECT_EQ(2, asked) << "Monday's, then the series once";
    EXPECT_EQ(nullptr, ctrl->GetStorage()->GetRecurrence(series));
    EXPECT_EQ(std::vector<CRuzaAppointment*>{monday}, Selected()) << "the refused one stays selected";
    // Without a re-query the array keeps its places; every reader skips the
    // empty ones.
    EXPECT_EQ(8, ctrl->GetQueryedAppointmentsCount());
    // The new query drops the emptied places: of eight entries only monday is left.
    ctrl->QueryAppointments();
    EXPECT_EQ(std::vector<CRuzaAppointment*>{monday}, Queried());

    // A plain removal of an occurrence records a deleted one.
    CRuzaAppointment* again = PlannerNewDailyMaster(PlannerDate(2024, 5, 1));
    ASSERT_TRUE(ctrl->GetStorage()->Add(again));
    ctrl->QueryAppointments();
    ctrl->SelectAppointment(Occurrence(11), TRUE);
    owner.reply = nullptr;
    ctrl->RemoveSelectedAppointments();
    // The series stays and only notes that 11 May is deleted, which is why later queries leave
    // that day out.
    EXPECT_TRUE(again->GetRecurrence()->GetException(PlannerDate(2024, 5, 11))->m_bDeleted);
    EXPECT_EQ(nullptr, Occurrence(11));
    EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());
}

TEST_F(PlannerCtrlSelFixture, OwnersThatRequeryOrDestroyWhileRemovalIsAsked) {
    for (int round = 0; round < 2; ++round) {
        ctrl->SelectAppointment(monday, TRUE);
        ctrl->SelectAppointment(Occurrence(8), TRUE);
        ctrl->SelectAppointment(Occurrence(9), TRUE);
        // The first round re-queries inside the question, which frees the selected clones and
        // empties the selection; the second destroys the control itself. Destroying has to come
        // last, as no new control is made. The second round also selects monday again, so it
        // relies on the first having left it stored.
        owner.onMessage = [&, round](UINT message, WPARAM, LPARAM) {
            if (message != RUZA_PLANNER_REMOVE_APPOINTMENT || ctrl == NULL) return;
            if (round == 0) {
                ctrl->QueryAppointments();
            } else {
                ctrl->SetCurrentView(NULL);
                ctrl->DestroyWindow();
                delete ctrl;
                ctrl = NULL;
            }
        };
        owner.heard.clear();
        ctrl->RemoveSelectedAppointments();
        owner.onMessage = nullptr;
        int asked = 0;
        for (const auto& h : owner.heard) asked += h.message == RUZA_PLANNER_REMOVE_APPOINTMENT;
        // Three were selected, but after the first question nothing of the old selection may be
        // used, so the other two are never asked about.
        EXPECT_EQ(1, asked) << "nothing freed is asked about or removed";
    }
    EXPECT_EQ(nullptr, ctrl);
}

TEST_F(PlannerCtrlSelFixture, TheAttachedCalendarMarksTheDaysAppointmentsTouch) {
    CRuzaCalendar calendar;
    ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &owner, 7));
    calendar.RecalcLayout(FALSE);
    calendar.SetDate(PlannerDate(2024, 7, 10));
    // July: a long one ending at midnight, one ending later, an all-day one.
    auto add = [&](const COleDateTime& s, const COleDateTime& f, BOOL allDay) {
        CRuzaAppointment* p = new CRuzaAppointment;
        p->SetInterval(s, f);
        p->SetAllDay(allDay);
        EXPECT_TRUE(ctrl->GetStorage()->Add(p));
    };
    // From 3 July 22:00 to midnight on the 5th marks the 3rd and 4th. The next, from the 8th 22:00
    // to 01:00 on the 10th, marks the 8th, 9th and 10th, as one hour is enough for a day. The
    // all-day one adds no mark.
    add(PlannerDate(2024, 7, 3, 22), PlannerDate(2024, 7, 5), FALSE);
    add(PlannerDate(2024, 7, 8, 22), PlannerDate(2024, 7, 10, 1), FALSE);
    add(PlannerDate(2024, 7, 15), PlannerDate(2024, 7, 17), TRUE);
    ctrl->AttachCalendar(&calendar);
    EXPECT_EQ(ctrl, calendar.GetPlanner());
    const COleDateTime first = calendar.GetFirstShownDate(), last = calendar.GetLastShownDate();
    // A day outside the shown range could not be told from an unmarked one, so the calendar has to
    // show all of July for the checks below to mean anything.
    ASSERT_TRUE(first <= PlannerDate(2024, 7, 1) && last >= PlannerDate(2024, 7, 31));
    // The daily series from 1 May marks every shown day from then on.
    std::vector<int> unmarked;
    for (int d = 1; d <= 31; ++d)
        if (!calendar.IsDateMarked(2024, 7, d)) unmarked.push_back(d);
    EXPECT_TRUE(unmarked.empty()) << "the series marks every day";

    // Without the series: only what the appointments touch.
    CRuzaAppointment* series = ctrl->GetStorage()->GetRecurrence(master->GetRecurrenceID());
    ASSERT_TRUE(ctrl->GetStorage()->Remove(series));
    // The series was removed from the storage directly, behind the control's back, so the marks
    // have to be refreshed by hand.
    ctrl->UpdateCalendarsState();
    std::vector<int> marked;
    for (int d = 1; d <= 31; ++d)
        if (calendar.IsDateMarked(2024, 7, d)) marked.push_back(d);
    EXPECT_EQ((std::vector<int>{3, 4, 8, 9, 10}), marked) << "not the midnight finish's day, nothing all-day";

    // Adding with a re-query brings the calendar up to date.
    CRuzaAppointment* later = new CRuzaAppointment;
    later->SetInterval(PlannerDate(2024, 7, 20, 9), PlannerDate(2024, 7, 20, 10));
    ASSERT_TRUE(ctrl->AddAppointment(later));
    // 20 July lies far outside the control's own week in May: the marks follow the days the
    // calendar shows, not the view's range.
    EXPECT_TRUE(calendar.IsDateMarked(2024, 7, 20));
    ASSERT_TRUE(ctrl->RemoveAllAppointments());
    EXPECT_FALSE(calendar.IsDateMarked(2024, 7, 20));
    EXPECT_FALSE(calendar.IsDateMarked(2024, 7, 3));
    // The calendar is a local, so both sides forget each other before its window goes.
    ctrl->AttachCalendar(NULL);
    EXPECT_EQ(nullptr, calendar.GetPlanner());
    calendar.DestroyWindow();
}

// Adding, updating or removing without redraw lays nothing out: a bulk
// change lays out once, after. An update without re-query places the
// appointments again, and once more with the redraw.
TEST_F(PlannerCtrlSelFixture, ChangingWithoutRedrawLaysNothingOut) {
    // The two counters are added up throughout, so it does not matter which kind of placing a
    // change causes, only how often.
    view.layouts = view.appointments = 0;
    for (int i = 0; i < 50; ++i) {
        auto* app = new CRuzaAppointment;
        app->SetInterval(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
        // Every other call re-queries as well, which shows that a query alone does not place
        // anything.
        ASSERT_TRUE(ctrl->AddAppointment(app, i % 2 == 0, FALSE));
    }
    EXPECT_EQ(0, view.layouts + view.appointments);
    auto* app = new CRuzaAppointment;
    app->SetInterval(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10));
    ASSERT_TRUE(ctrl->AddAppointment(app, TRUE, TRUE));
    EXPECT_EQ(1, view.layouts + view.appointments);

    // One placing for going without a re-query plus one for the redraw: TRUE, FALSE gives 0,
    // FALSE, TRUE gives 2.
    const struct {
        BOOL bQuery, bRedraw;
        int placed;
    } updates[] = {{TRUE, FALSE, 0}, {TRUE, TRUE, 1}, {FALSE, FALSE, 1}, {FALSE, TRUE, 2}};
    for (const auto& c : updates) {
        view.layouts = view.appointments = 0;
        ASSERT_TRUE(ctrl->UpdateAppointment(monday, COleDateTime(0.0), c.bQuery, c.bRedraw));
        EXPECT_EQ(c.placed, view.layouts + view.appointments) << "update " << c.bQuery << c.bRedraw;
    }
    for (const BOOL bRedraw : {FALSE, TRUE}) {
        ctrl->QueryAppointments();
        // FALSE is 0 and TRUE is 1, so the rounds take 7 and 8 May; the first round has already
        // deleted the occurrence of the 7th.
        ctrl->SelectAppointment(Occurrence(7 + bRedraw), TRUE, FALSE);
        // Reset only after the query and the selection, so the count holds nothing but the
        // removal's own placing.
        view.layouts = view.appointments = 0;
        ctrl->RemoveSelectedAppointments(TRUE, bRedraw);
        EXPECT_EQ(bRedraw ? 1 : 0, view.layouts + view.appointments) << "removal " << bRedraw;
    }
}
