// The survival guard and the window base's notify call: what a sender may
// still touch after its owner handled a notification (run under
// AddressSanitizer: a sender deleted by its owner is never read).
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaWnd.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr UINT kNotice = WM_APP + 7;
constexpr LRESULT kOwnerAnswer = 42;

// The owner runs the test's handler for each notice and answers kOwnerAnswer.
class CGuardOwnerWnd : public CWnd {
public:
    std::function<void()> onNotice;

protected:
    LRESULT OnNotice(WPARAM, LPARAM) {
        if (onNotice) onNotice();
        return kOwnerAnswer;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGuardOwnerWnd, CWnd)
    ON_MESSAGE(kNotice, &CGuardOwnerWnd::OnNotice)
END_MESSAGE_MAP()

// A sender holding rows: the counter changes when they are replaced.
class CSenderWnd : public CRuzaWnd {
public:
    DWORD dwRowSetVersion = 0;
};

// What the owner does with the sender while it handles the notice.
enum class OwnerDoes { Nothing, ReplacesTheRows, DestroysAndDeletesTheSender, HandsTheWindowToAnotherObject };
// How the sender notifies: the window base's call, or the guard's own send
// (for senders that are not of the window base, as the layer's buttons).
enum class SentBy { NotifyOwner, GuardSend };

class WindowGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                   nullptr, nullptr));
    }
    void TearDown() override { owner.DestroyWindow(); }

    CGuardOwnerWnd owner;
};

TEST_F(WindowGuardTest, TheGuardAnswersWhatTheOwnersHandlerLeftOfTheSender) {
    const struct {
        OwnerDoes does;
        BOOL bAlive;     // the sender's window lives and is still its own
        BOOL bSurvived;  // ... and its rows are the ones it held
    } cases[] = {
        {OwnerDoes::Nothing, TRUE, TRUE},
        {OwnerDoes::ReplacesTheRows, TRUE, FALSE},
        {OwnerDoes::DestroysAndDeletesTheSender, FALSE, FALSE},
        {OwnerDoes::HandsTheWindowToAnotherObject, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        for (SentBy by : {SentBy::NotifyOwner, SentBy::GuardSend}) {
            SCOPED_TRACE(::testing::Message() << "owner does " << (int)c.does << ", sent by " << (int)by);
            CSenderWnd* sender = new CSenderWnd;
            ASSERT_TRUE(sender->Create(nullptr, _T("sender"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &owner, 1));
            const HWND hwndSender = sender->GetSafeHwnd();
            CWnd other;
            owner.onNotice = [&] {
                switch (c.does) {
                case OwnerDoes::Nothing:
                    break;
                case OwnerDoes::ReplacesTheRows:
                    ++sender->dwRowSetVersion;
                    break;
                case OwnerDoes::DestroysAndDeletesTheSender:
                    sender->DestroyWindow();
                    delete sender;
                    sender = nullptr;
                    break;
                case OwnerDoes::HandsTheWindowToAnotherObject:
                    other.Attach(sender->Detach());
                    break;
                }
            };

            const CRuzaWindowGuard guard(sender, &sender->dwRowSetVersion);
            LRESULT lResult = -1;
            const BOOL bAnswer = by == SentBy::NotifyOwner
                                     ? sender->NotifyOwner(kNotice, 0, 0, &lResult)
                                     : CRuzaWindowGuard::Send(sender, owner.GetSafeHwnd(), kNotice, 0, 0, &lResult);
            owner.onNotice = nullptr;

            EXPECT_EQ(c.bAlive, bAnswer);
            EXPECT_EQ(c.bAlive, guard.IsAlive());
            EXPECT_EQ(c.bSurvived, guard.Survived());
            // The guard's send hands on the answer in any case; the window
            // base's call only to a sender that lives.
            EXPECT_EQ(c.bAlive || by == SentBy::GuardSend ? kOwnerAnswer : 0, lResult);
            EXPECT_EQ(c.does != OwnerDoes::DestroysAndDeletesTheSender, ::IsWindow(hwndSender));

            other.DestroyWindow();
            if (sender != nullptr) {
                sender->DestroyWindow();
                delete sender;
            }
        }
    }
}

// The grid is used and tested without a window: there is then no window to
// lose and nothing to send to (our own rule, kept from the grid's checks).
TEST_F(WindowGuardTest, AnObjectWithoutAWindowIsTakenToLiveAndHasNoOwnerToTell) {
    CSenderWnd sender;
    const CRuzaWindowGuard guard(&sender, &sender.dwRowSetVersion);
    EXPECT_TRUE(guard.IsAlive());
    EXPECT_TRUE(guard.Survived());
    ++sender.dwRowSetVersion;
    EXPECT_TRUE(guard.IsAlive());
    EXPECT_FALSE(guard.Survived());

    EXPECT_EQ(nullptr, sender.GetOwnerWindow());
    EXPECT_TRUE(sender.NotifyOwner(kNotice, 0, 0));
    // Asked for an answer it cannot have, it says so.
    LRESULT lResult = -1;
    EXPECT_FALSE(sender.NotifyOwner(kNotice, 0, 0, &lResult));
    EXPECT_EQ(0, lResult);

    EXPECT_FALSE(CRuzaWindowGuard(nullptr).IsAlive());
}

TEST_F(WindowGuardTest, TheOwnerOrElseTheParentIsToldAndAnOrphanTellsNobody) {
    int nTold = 0;
    owner.onNotice = [&] { ++nTold; };
    const CString strClass = AfxRegisterWndClass(0);

    CSenderWnd child;
    ASSERT_TRUE(child.Create(nullptr, _T("child"), WS_CHILD, CRect(0, 0, 10, 10), &owner, 1));
    CSenderWnd owned;
    ASSERT_TRUE(owned.CreateEx(0, strClass, _T("owned"), WS_POPUP, 0, 0, 50, 50, owner.GetSafeHwnd(), nullptr));
    for (CSenderWnd* pSender : {&child, &owned}) {
        EXPECT_EQ(&owner, pSender->GetOwnerWindow());
        const int nBefore = nTold;
        LRESULT lResult = -1;
        EXPECT_TRUE(pSender->NotifyOwner(kNotice, 0, 0, &lResult));
        EXPECT_EQ(nBefore + 1, nTold);
        EXPECT_EQ(kOwnerAnswer, lResult);
    }

    // A top-level window with no owner: nothing is sent, the window lives.
    CSenderWnd orphan;
    ASSERT_TRUE(orphan.CreateEx(0, strClass, _T("orphan"), WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(nullptr, orphan.GetOwnerWindow());
    const int nBefore = nTold;
    LRESULT lResult = -1;
    EXPECT_TRUE(orphan.NotifyOwner(kNotice, 0, 0, &lResult));
    EXPECT_EQ(0, lResult);
    EXPECT_EQ(nBefore, nTold);
    owner.onNotice = nullptr;
    orphan.DestroyWindow();
    owned.DestroyWindow();
    child.DestroyWindow();
}

}  // namespace

// A window of another class, only attached to its object, can go without
// its object hearing of it: the object still holds the handle, yet the
// guard must see the window gone.
TEST_F(WindowGuardTest, AWindowDestroyedBehindItsAttachedObjectIsSeenGone) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = _T("GuardTestForeignClass");
    ::RegisterClass(&wc);
    const HWND hwnd = ::CreateWindowEx(0, wc.lpszClassName, _T("attached"), WS_CHILD, 0, 0, 40, 20, owner.GetSafeHwnd(),
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hwnd);
    CWnd attached;
    ASSERT_TRUE(attached.Attach(hwnd));
    const CRuzaWindowGuard guard(&attached);
    EXPECT_TRUE(guard.IsAlive());
    EXPECT_EQ(&attached, guard.GetLiveWindow());

    ::DestroyWindow(hwnd);
    EXPECT_FALSE(guard.IsAlive());
    EXPECT_FALSE(guard.Survived());
    EXPECT_EQ(nullptr, guard.GetLiveWindow());
    EXPECT_FALSE(CRuzaWindowGuard::HasLiveWindow(&attached, hwnd));
    attached.Detach();
}
