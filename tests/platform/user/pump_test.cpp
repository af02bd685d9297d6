// A thread that only ever peeks (never waits) still sees everything that
// arrives: posts and sends from other threads, painting, timers coming due
// by the machine's clock, and its display's marks; a filtered peek leaves
// the rest for the next one.

#include "tests/platform/user/window_fixture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace wtest;

namespace {

using Clock = std::chrono::steady_clock;

// Peeks (removing and dispatching) until `done` or two seconds pass.
template <class Done>
bool SpinUntil(Done done) {
    const auto end = Clock::now() + std::chrono::seconds(2);
    MSG m;
    while (Clock::now() < end) {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        if (done()) return true;
    }
    return false;
}

class PumpTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        TavSetManualClock(FALSE);
    }
};

TEST_F(PumpTest, PostsAndSendsFromAnotherThreadReachAPeekingThread) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    std::atomic<LRESULT> sent{0};
    std::thread other([&] {
        PostMessageW(h, WM_USER + 1, 7, 0);
        sent = SendMessageW(h, WM_USER + 2, 0, 0);
    });
    OnMessage() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_USER + 2) return false;
        *r = 42;
        return true;
    };
    EXPECT_TRUE(SpinUntil([&] { return sent.load() == 42; }));
    other.join();
    EXPECT_EQ(Count(h, WM_USER + 1), 1);
}

// Several threads post while this one peeks and takes: every message
// arrives once, each thread's in the order it posted them, and a post is
// seen by the first peek after it.
TEST_F(PumpTest, PostsFromSeveralThreadsWhileThisOnePeeksArriveOnceAndInTheirOrder) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    constexpr int kThreads = 4;
    constexpr int kPosts = 3000;
    std::atomic<int> started{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            ++started;
            while (started.load() < kThreads) std::this_thread::yield();
            for (int i = 0; i < kPosts; ++i) PostMessageW(h, WM_USER + 3, (WPARAM)i, (LPARAM)t);
        });
    int next[kThreads] = {};
    int taken = 0;
    bool inOrder = true;
    MSG m;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (taken < kThreads * kPosts && Clock::now() < end) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) continue;
        if (m.message != WM_USER + 3) continue;
        const int t = (int)m.lParam;
        ASSERT_TRUE(t >= 0 && t < kThreads);
        if ((int)m.wParam != next[t]) inOrder = false;
        next[t] = (int)m.wParam + 1;
        ++taken;
    }
    for (auto& p : posters) p.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(taken, kThreads * kPosts);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPosts) << t;
    // All taken: nothing is left, and a post from elsewhere now is found by
    // the very next peek.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    std::thread([&] { PostMessageW(h, WM_USER + 4, 0, 0); }).join();
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 4);
}

TEST_F(PumpTest, AWindowTimerComesDueWhileTheThreadOnlyPeeks) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    const ULONGLONG start = TavClockNow();
    SetTimer(h, 3, 30, nullptr);
    ULONGLONG first = 0, second = 0;
    EXPECT_TRUE(SpinUntil([&] {
        const int n = Count(h, WM_TIMER);
        if (n >= 1 && !first) first = TavClockNow();
        if (n >= 2 && !second) second = TavClockNow();
        return n >= 2;
    }));
    KillTimer(h, 3);
    // Never early. The second is due a period after the first was due, so a
    // first message seen late on a busy machine may be followed sooner.
    EXPECT_GE(first - start, 30u);
    EXPECT_GE(second - start, 60u);
}

// A loop that waits for a process or a message and then peeks: each wake
// for a due timer is followed by the timer's message, so the loop sleeps
// until the next one instead of spinning while the timer thread catches up.
TEST_F(PumpTest, AWakeForADueTimerIsFollowedByItsMessage) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetTimer(h, 4, 20, nullptr);
    int wakes = 0, empty = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(400);
    MSG m;
    while (Clock::now() < end) {
        if (MsgWaitForMultipleObjects(1, &event, FALSE, 50, QS_ALLINPUT) != WAIT_OBJECT_0 + 1) continue;
        ++wakes;
        bool any = false;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            any = true;
            DispatchMessageW(&m);
        }
        if (!any) ++empty;
    }
    KillTimer(h, 4);
    CloseHandle(event);
    EXPECT_GE(Count(h, WM_TIMER), 5);
    EXPECT_EQ(empty, 0) << wakes << " wakes";
}

TEST_F(PumpTest, PaintingComesAfterTheQueueWasFoundEmpty) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, WS_EX_NOACTIVATE);
    Pump();
    MSG m;
    ASSERT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    InvalidateRect(h, nullptr, FALSE);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_PAINT);
    DispatchMessageW(&m);
    ASSERT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    // Redrawing turned back on with an update region pending.
    InvalidateRect(h, nullptr, FALSE);
    SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    Pump();
    ASSERT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_PAINT);
    DispatchMessageW(&m);
}

TEST_F(PumpTest, AFilteredPeekLeavesTheOthersForTheNext) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    PostMessageW(h, WM_USER + 1, 0, 0);
    PostMessageW(h, WM_USER + 2, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 1);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

struct LoopCalls {
    std::atomic<int> reads{0}, idles{0};
};
void CountLoop(BOOL idle, void* data) {
    auto* calls = (LoopCalls*)data;
    (idle ? calls->idles : calls->reads)++;
    // The display feeds what it read as a message.
    if (!idle) PostThreadMessageW(GetCurrentThreadId(), WM_USER + 9, 0, 0);
}

TEST_F(PumpTest, TheDisplayLoopRunsOnlyWhenTheDisplayMarkedTheThread) {
    Pump();
    LoopCalls calls;
    TavSetDisplayLoop(GetCurrentThreadId(), CountLoop, &calls);
    MSG m;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(calls.reads, 0);
    EXPECT_EQ(calls.idles, 0);
    std::thread([] { TavMarkDisplayPending(); }).join();
    // Events are read before the queue, the changes shown once it is empty.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 9);
    EXPECT_EQ(calls.reads, 1);
    EXPECT_EQ(calls.idles, 0);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(calls.idles, 1);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(calls.reads, 1);
    EXPECT_EQ(calls.idles, 1);
    // A thread waiting in GetMessage wakes for the mark.
    std::thread marker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        TavMarkDisplayPending();
    });
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_USER + 9);
    marker.join();
    TavSetDisplayLoop(GetCurrentThreadId(), nullptr, nullptr);
    Pump();
}

// A thread that installs its display loop before it ever looked at its
// queue (the display starts first): a mark from another thread reaches it.
TEST_F(PumpTest, AMarkReachesAThreadThatNeverLookedAtItsQueue) {
    LoopCalls calls;
    std::thread shower([&] {
        TavSetDisplayLoop(GetCurrentThreadId(), CountLoop, &calls);
        std::thread([] { TavMarkDisplayPending(); }).join();
        MSG m;
        EXPECT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        TavSetDisplayLoop(GetCurrentThreadId(), nullptr, nullptr);
    });
    shower.join();
    EXPECT_EQ(calls.reads, 1);
}

// The display marks the thread again while its events are read (more came
// meanwhile): the thread's wait ends for that mark, not only for a message.
struct MarkedWhileReading {
    std::atomic<int> reads{0};
};
void MarkWhileReading(BOOL idle, void* data) {
    auto* calls = (MarkedWhileReading*)data;
    if (idle) return;
    if (++calls->reads == 1) std::thread([] { TavMarkDisplayPending(); }).join();
    else PostThreadMessageW(GetCurrentThreadId(), WM_USER + 9, 0, 0);
}

TEST_F(PumpTest, AMarkWhileTheDisplayReadsIsNotLost) {
    Pump();
    MarkedWhileReading calls;
    TavSetDisplayLoop(GetCurrentThreadId(), MarkWhileReading, &calls);
    std::thread([] { TavMarkDisplayPending(); }).join();
    // Only a message of last resort ends a wait that missed the mark.
    const DWORD self = GetCurrentThreadId();
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread rescue([&] {
        std::unique_lock<std::mutex> g(m);
        if (!cv.wait_for(g, std::chrono::seconds(5), [&] { return done; }))
            PostThreadMessageW(self, WM_USER + 10, 0, 0);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    {
        std::lock_guard<std::mutex> g(m);
        done = true;
    }
    cv.notify_one();
    rescue.join();
    EXPECT_EQ(msg.message, (UINT)WM_USER + 9);
    EXPECT_EQ(calls.reads, 2);
    TavSetDisplayLoop(GetCurrentThreadId(), nullptr, nullptr);
    Pump();
}

}  // namespace
