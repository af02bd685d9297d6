// The planner control's storage and clock icons by class, and its
// notifications: the one route to the owner, the notify flag and window,
// and change operations.
#include "PlannerTestCtrl.h"
#include "PlannerTestSupport.h"

#include "afx/wnd.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerClockIcons.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

// Checks how the planner control picks its storage and clock icons from runtime classes, and how
// its notifications travel to an owner window. The fixture makes a hidden owner with the control
// as its child; a question the control sends runs straight into the owner's WindowProc, which logs
// it, may run a callback and returns a chosen reply. Posted notifications reach that log only once
// the queue is pumped. A counter in a storage's destructor shows who frees a storage, and counted
// WM_PAINT messages show when a new colour is painted.
class PlannerCtrlNotifyStorage : public CRuzaAppointmentStorage {
    DECLARE_DYNCREATE(PlannerCtrlNotifyStorage)
public:
    ~PlannerCtrlNotifyStorage() override { ++s_nDeleted; }
    static int s_nDeleted;
};
IMPLEMENT_DYNCREATE(PlannerCtrlNotifyStorage, CRuzaAppointmentStorage)
int PlannerCtrlNotifyStorage::s_nDeleted = 0;

// Adds nothing but a runtime class of its own, which is enough for GetRuntimeClass to tell it from
// the default icons.
class PlannerCtrlNotifyIcons : public CRuzaPlannerClockIcons {
    DECLARE_DYNCREATE(PlannerCtrlNotifyIcons)
};
IMPLEMENT_DYNCREATE(PlannerCtrlNotifyIcons, CRuzaPlannerClockIcons)

namespace {
// An owner that records the planner's messages and answers from a table.
class PlannerCtrlNotifyOwner : public CWnd {
public:
    struct Heard {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Heard> heard;
    // A message without an entry is answered 0, so a test lists just the replies that matter to
    // it.
    std::map<UINT, LRESULT> replies;
    // Runs inside the control's own send, before the reply is looked up, so a test can destroy the
    // control in the middle of its question.
    std::function<void(UINT)> onMessage;

    BOOL Make(CWnd* pParent = NULL) {
        return CreateEx(0, AfxRegisterWndClass(0), _T("owner"), pParent ? WS_CHILD : WS_POPUP, 0, 0, 50, 50,
                        pParent ? pParent->GetSafeHwnd() : nullptr, nullptr);
    }
    std::vector<UINT> Messages() const {
        std::vector<UINT> out;
        for (const Heard& h : heard) out.push_back(h.message);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Registered window messages start at 0xC000. Anything from there up is answered here and
        // never reaches CWnd; the rest is handled as usual.
        if (message >= 0xC000) {
            // Logged before the callback runs, so the message is on record even when the callback
            // destroys its sender.
            heard.push_back({message, wParam, lParam});
            if (onMessage) onMessage(message);
            auto it = replies.find(message);
            return it != replies.end() ? it->second : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Dispatches whatever is queued for this thread's windows and returns once nothing is left; it
// does not wait for messages still to come.
void PlannerCtrlNotifyPump() {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
}

struct PlannerCtrlNotifyFixture : ::testing::Test {
    PlannerCtrlNotifyOwner owner;
    PlannerTestCtrl* ctrl = NULL;
    void SetUp() override {
        ASSERT_TRUE(owner.Make());
        ctrl = new PlannerTestCtrl;
        ASSERT_TRUE(ctrl->CreateEx(0, AfxRegisterWndClass(0), _T("planner"), WS_CHILD, 0, 0, 40, 40,
                                   owner.GetSafeHwnd(), nullptr));
    }
    void TearDown() override {
        // A test may have destroyed the control already and set the pointer to NULL.
        if (ctrl != NULL) {
            if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
            delete ctrl;
        }
        // Notifications a test left in the queue are delivered while the owner's window still
        // exists.
        PlannerCtrlNotifyPump();
        if (owner.GetSafeHwnd() != NULL) owner.DestroyWindow();
    }
};
}  // namespace

TEST(PlannerCtrlStorage, TheStorageAndTheClockIconsFollowTheirClass) {
    struct Case {
        CRuntimeClass* pClass;
        BOOL bMultiMode;
        CRuntimeClass* pExpected;
        const char* what;
    };
    const Case cases[] = {
        {NULL, FALSE, RUNTIME_CLASS(CRuzaAppointmentStorage), "the default"},
        {NULL, TRUE, RUNTIME_CLASS(CRuzaAppointmentMultiStorage), "the default in multi-resource mode"},
        {RUNTIME_CLASS(CRuzaPlannerClockIcons), FALSE, RUNTIME_CLASS(CRuzaAppointmentStorage), "not a storage"},
        {RUNTIME_CLASS(CRuzaAppointment), TRUE, RUNTIME_CLASS(CRuzaAppointmentMultiStorage), "not a storage, multi"},
        {RUNTIME_CLASS(PlannerCtrlNotifyStorage), TRUE, RUNTIME_CLASS(PlannerCtrlNotifyStorage), "a storage class"},
        {RUNTIME_CLASS(CRuzaAppointmentMultiStorage), FALSE, RUNTIME_CLASS(CRuzaAppointmentMultiStorage), "multi"},
    };
    for (const Case& c : cases) {
        CRuzaPlannerManagerCtrl ctrl;
        // The mode comes before the storage because it decides the fallback: NULL gives
        // CRuzaAppointmentStorage with FALSE and CRuzaAppointmentMultiStorage with TRUE. A class
        // that is a storage is used as given, whatever the mode.
        ctrl.SetMultiResourceMode(c.bMultiMode);
        ctrl.SetStorage(c.pClass);
        ASSERT_NE(nullptr, ctrl.GetStorage()) << c.what;
        EXPECT_EQ(c.pExpected, ctrl.GetStorage()->GetRuntimeClass()) << c.what;
        // The answer follows the storage held, not the mode: PlannerCtrlNotifyStorage in multi
        // mode gives FALSE, CRuzaAppointmentMultiStorage without that mode gives TRUE.
        EXPECT_EQ(ctrl.GetStorage()->IsKindOf(RUNTIME_CLASS(CRuzaAppointmentBaseMultiStorage)),
                  ctrl.IsStorageMultiResource())
            << c.what;
    }
    // Through the constructor.
    CRuzaPlannerManagerCtrl made(RUNTIME_CLASS(CRuzaAppointmentMultiStorage), RUNTIME_CLASS(PlannerCtrlNotifyIcons));
    EXPECT_TRUE(made.IsStorageMultiResource());
    EXPECT_EQ(RUNTIME_CLASS(PlannerCtrlNotifyIcons), made.GetClockIcons()->GetRuntimeClass());
    // Both arguments are classes of the wrong kind, a control as the storage and a storage as the
    // icons, so each falls back to its default.
    CRuzaPlannerManagerCtrl plain(RUNTIME_CLASS(CRuzaPlannerManagerCtrl), RUNTIME_CLASS(CRuzaAppointmentStorage));
    EXPECT_EQ(RUNTIME_CLASS(CRuzaAppointmentStorage), plain.GetStorage()->GetRuntimeClass());
    EXPECT_EQ(RUNTIME_CLASS(CRuzaPlannerClockIcons), plain.GetClockIcons()->GetRuntimeClass());
    EXPECT_FALSE(plain.IsStorageMultiResource());
}

TEST(PlannerCtrlStorage, TheOldStorageIsDeletedOnlyWhenAsked) {
    // The counter is static and outlives the objects it counts, so the test starts it from 0.
    PlannerCtrlNotifyStorage::s_nDeleted = 0;
    PlannerCtrlNotifyStorage* kept = NULL;
    {
        CRuzaPlannerManagerCtrl ctrl(RUNTIME_CLASS(PlannerCtrlNotifyStorage));
        kept = static_cast<PlannerCtrlNotifyStorage*>(ctrl.GetStorage());
        // FALSE hands the first storage over to the test: two now exist and neither has been
        // deleted.
        ctrl.SetStorage(RUNTIME_CLASS(PlannerCtrlNotifyStorage), FALSE);
        EXPECT_EQ(0, PlannerCtrlNotifyStorage::s_nDeleted) << "left to the caller";
        EXPECT_NE(kept, ctrl.GetStorage());
        ctrl.SetStorage(RUNTIME_CLASS(PlannerCtrlNotifyStorage), TRUE);
        // The second storage went when the third took its place; the first is still alive in kept.
        EXPECT_EQ(1, PlannerCtrlNotifyStorage::s_nDeleted);
    }
    EXPECT_EQ(2, PlannerCtrlNotifyStorage::s_nDeleted) << "the control deletes the one it holds";
    // The control has let go of this one, so it is freed here or not at all.
    delete kept;
}

TEST_F(PlannerCtrlNotifyFixture, NotificationsGoToTheNotifyWindowOrTheParent) {
    owner.replies[RUZA_PLANNER_ADD_APPOINTMENT] = 7;
    // Sent, not posted: the owner's 7 comes back as the return value, and the log is complete as
    // soon as the call returns.
    EXPECT_EQ(7, ctrl->NotifyParent(RUZA_PLANNER_ADD_APPOINTMENT, 1, 2, FALSE));
    ASSERT_EQ(1u, owner.heard.size());
    EXPECT_EQ(1u, owner.heard[0].wParam);
    EXPECT_EQ(2, owner.heard[0].lParam);
    // Posted: it arrives later.
    EXPECT_NE(0, ctrl->NotifyParent(RUZA_PLANNER_DATE_CHANGED, 0, 0, TRUE));
    EXPECT_EQ(1u, owner.heard.size());
    PlannerCtrlNotifyPump();
    EXPECT_EQ((std::vector<UINT>{RUZA_PLANNER_ADD_APPOINTMENT, RUZA_PLANNER_DATE_CHANGED}), owner.Messages());

    // A notify window takes the parent's place.
    PlannerCtrlNotifyOwner* other = new PlannerCtrlNotifyOwner;
    ASSERT_TRUE(other->Make());
    other->replies[RUZA_PLANNER_ADD_APPOINTMENT] = -1;
    ctrl->SetNotifyWindow(other);
    EXPECT_EQ(other, ctrl->GetNotifyWindow());
    EXPECT_EQ(-1, ctrl->NotifyParent(RUZA_PLANNER_ADD_APPOINTMENT, 0, 0, FALSE));
    EXPECT_EQ(1u, other->heard.size());
    // The two the owner heard before the notify window was set; the last call added none.
    EXPECT_EQ(2u, owner.heard.size());
    // Gone: nothing is sent to it nor to the parent, and the reply is 0.
    other->DestroyWindow();
    delete other;
    EXPECT_EQ(nullptr, ctrl->GetNotifyWindow());
    // A destroyed notify window does not bring the parent back. That takes SetNotifyWindow(NULL),
    // after which the owner's 7 is returned again.
    EXPECT_EQ(0, ctrl->NotifyParent(RUZA_PLANNER_ADD_APPOINTMENT, 0, 0, FALSE));
    EXPECT_EQ(2u, owner.heard.size());
    ctrl->SetNotifyWindow(NULL);
    EXPECT_EQ(7, ctrl->NotifyParent(RUZA_PLANNER_ADD_APPOINTMENT, 0, 0, FALSE));

    // Without the control's window nothing goes anywhere.
    CRuzaPlannerManagerCtrl windowless;
    windowless.SetNotifyWindow(&owner);
    // Even an explicit notify window is not used while the control has no window of its own. The
    // owner's count stays at 3: add, date change and the add sent after the reset.
    EXPECT_EQ(0, windowless.NotifyParent(RUZA_PLANNER_ADD_APPOINTMENT, 0, 0, FALSE));
    EXPECT_EQ(3u, owner.heard.size());
}

TEST_F(PlannerCtrlNotifyFixture, ChangeOperationsStartOnceAndEndPosted) {
    EXPECT_TRUE(ctrl->StartChangeOperation(CRuzaPlannerManagerCtrl::ChangePaste));
    EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangePaste, ctrl->GetChangeOperation());
    ASSERT_EQ(1u, owner.heard.size());
    EXPECT_EQ(RUZA_PLANNER_BEGIN_CHANGE_OPERATION, owner.heard[0].message);
    // The operation travels in wParam; the same 2 comes back in the end message below.
    EXPECT_EQ(2u, owner.heard[0].wParam);
    // No nesting, no repeat: nothing asked.
    EXPECT_FALSE(ctrl->StartChangeOperation(CRuzaPlannerManagerCtrl::ChangeCut));
    EXPECT_FALSE(ctrl->StartChangeOperation(CRuzaPlannerManagerCtrl::ChangePaste));
    EXPECT_EQ(1u, owner.heard.size());
    // The end is posted with the running operation and the result.
    EXPECT_FALSE(ctrl->StartChangeOperation(CRuzaPlannerManagerCtrl::ChangeNone, FALSE));
    // The state is cleared at once, while the end message still waits in the queue. FALSE from
    // this call is no failure: TRUE is returned only when an operation starts.
    EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation());
    EXPECT_EQ(1u, owner.heard.size());
    PlannerCtrlNotifyPump();
    ASSERT_EQ(2u, owner.heard.size());
    EXPECT_EQ(RUZA_PLANNER_END_CHANGE_OPERATION, owner.heard[1].message);
    EXPECT_EQ(2u, owner.heard[1].wParam);
    // The second argument of the ending call, passed on as lParam.
    EXPECT_EQ(FALSE, owner.heard[1].lParam);
    // Ending with nothing running says nothing.
    EXPECT_FALSE(ctrl->StartChangeOperation(CRuzaPlannerManagerCtrl::ChangeNone));
    PlannerCtrlNotifyPump();
    EXPECT_EQ(2u, owner.heard.size());

    // A refusal leaves nothing running and brings no end.
    owner.replies[RUZA_PLANNER_BEGIN_CHANGE_OPERATION] = 1;
    EXPECT_FALSE(ctrl->StartChangeOperation(CRuzaPlannerManagerCtrl::ChangeCut));
    EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation());
    EXPECT_FALSE(ctrl->StartChangeOperation(CRuzaPlannerManagerCtrl::ChangeNone));
    PlannerCtrlNotifyPump();
    // The two from before and the refused question. The ChangeNone call found nothing running and
    // posted no end.
    EXPECT_EQ(3u, owner.heard.size());

    // Kept: with the notify flag off nothing is asked and nothing may start.
    ctrl->SetNotifyParent(FALSE);
    // With the refusing reply gone, the FALSE below can come only from the notify flag.
    owner.replies.clear();
    EXPECT_FALSE(ctrl->StartChangeOperation(CRuzaPlannerManagerCtrl::ChangeDrop));
    CRuzaAppointment* app = new CRuzaAppointment;
    ASSERT_TRUE(ctrl->GetStorage()->Add(app));
    // The flag works differently here: an update goes ahead unasked, while a change operation is
    // refused.
    EXPECT_TRUE(ctrl->UpdateAppointment(app, COleDateTime(0.0)));
    PlannerCtrlNotifyPump();
    EXPECT_EQ(3u, owner.heard.size());
}

TEST_F(PlannerCtrlNotifyFixture, WithoutAnOwnerEveryQuestionIsAllowed) {
    PlannerTestCtrl lonely;
    ASSERT_TRUE(lonely.CreateEx(0, AfxRegisterWndClass(0), _T("lonely"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // With neither parent nor notify window nobody can refuse, so the operation starts. This is
    // not the same as the notify flag being off, which stops it.
    EXPECT_TRUE(lonely.StartChangeOperation(CRuzaPlannerManagerCtrl::ChangeDrag));
    EXPECT_FALSE(lonely.StartChangeOperation(CRuzaPlannerManagerCtrl::ChangeNone));
    CRuzaAppointment* app = new CRuzaAppointment;
    EXPECT_TRUE(lonely.AddAppointment(app));
    EXPECT_TRUE(lonely.UpdateAppointment(app, COleDateTime(0.0)));
    lonely.DestroyWindow();
}

TEST_F(PlannerCtrlNotifyFixture, AnOwnerThatDestroysTheControlInsideAQuestion) {
    // The begin question and the update question each destroy the window.
    for (UINT question : {RUZA_PLANNER_BEGIN_CHANGE_OPERATION, RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT}) {
        // The first round left the pointer NULL, so the second needs a new control.
        if (ctrl == NULL) {
            ctrl = new PlannerTestCtrl;
            ASSERT_TRUE(ctrl->CreateEx(0, AfxRegisterWndClass(0), _T("planner"), WS_CHILD, 0, 0, 40, 40,
                                       owner.GetSafeHwnd(), nullptr));
        }
        owner.heard.clear();
        // The question is captured by value because the callback is stored outside the loop
        // variable's scope. The NULL check keeps a second delivery from deleting the control
        // twice.
        owner.onMessage = [&, question](UINT message) {
            if (message == question && ctrl != NULL) {
                ctrl->DestroyWindow();
                delete ctrl;
                ctrl = NULL;
            }
        };
        // On the stack and in no storage, so it outlives the control that is deleted during the
        // update.
        CRuzaAppointment app;
        // Both calls return into a method whose object has been deleted. They must notice that,
        // touch no member afterwards and report FALSE.
        if (question == RUZA_PLANNER_BEGIN_CHANGE_OPERATION)
            EXPECT_FALSE(ctrl->StartChangeOperation(CRuzaPlannerManagerCtrl::ChangeCut));
        else
            EXPECT_FALSE(ctrl->UpdateAppointment(&app, COleDateTime(0.0)));
        EXPECT_EQ(nullptr, ctrl);
        EXPECT_EQ(std::vector<UINT>{question}, owner.Messages()) << "nothing after the control went";
        // Detached so that messages delivered later, such as those TearDown pumps, no longer run
        // it.
        owner.onMessage = nullptr;
    }
}

namespace {
class PlannerCtrlNotifyPaintCounter : public PlannerTestCtrl {
public:
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        return CRuzaPlannerManagerCtrl::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST(PlannerCtrlSetters, TheBackgroundColourRepaintsOnlyWhenAsked) {
    PlannerCtrlNotifyPaintCounter ctrl;
    ctrl.SetBackgroundColor(RGB(1, 2, 3));  // no window yet
    EXPECT_EQ(RGB(1, 2, 3), ctrl.GetBackgroundColor());
    // Visible, because a hidden window gets no WM_PAINT to count.
    ASSERT_TRUE(ctrl.CreateEx(0, AfxRegisterWndClass(0), _T("planner"), WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                              nullptr));
    // Gets the first paint of the new window out of the way, so that the count taken next is a
    // steady base.
    ctrl.UpdateWindow();
    const int before = ctrl.paints;
    ctrl.SetBackgroundColor(RGB(4, 5, 6), FALSE);
    EXPECT_EQ(before, ctrl.paints);
    ctrl.SetBackgroundColor(0xFF000000);
    // Nothing is pumped in between, so the one paint has to happen inside the setter.
    EXPECT_EQ(before + 1, ctrl.paints);
    EXPECT_EQ((COLORREF)0xFF000000, ctrl.GetBackgroundColor());
    ctrl.DestroyWindow();
}
