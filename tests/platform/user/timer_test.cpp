// Timers under the manual clock.
#include "input_fixture.h"
#include "core/datetime.h"
#include "core/oledate.h"

#include <chrono>
#include <thread>

using namespace itest;

namespace {

class TimerTest : public InputTest {
protected:
    // The timer messages `h` gets when the clock moves on by `ms`.
    static size_t TimersAfter(HWND h, DWORD ms) {
        Log().clear();
        TavAdvanceClock(ms);
        Pump();
        return Got(h, WM_TIMER).size();
    }
};

std::vector<std::pair<UINT_PTR, DWORD>>& ProcCalls() {
    static std::vector<std::pair<UINT_PTR, DWORD>> c;
    return c;
}
VOID CALLBACK RecordTimer(HWND, UINT msg, UINT_PTR id, DWORD time) {
    EXPECT_EQ(msg, (UINT)WM_TIMER);
    ProcCalls().push_back({id, time});
}

TEST_F(TimerTest, WindowTimerFiresOncePerDueTimeAndStopsWhenKilled) {
    HWND h = Top(100, 100, 200, 100);
    Pump();
    EXPECT_EQ(SetTimer(h, 7, 100, nullptr), 7u);
    TavAdvanceClock(99);
    Log().clear();
    Pump();
    EXPECT_TRUE(Got(h, WM_TIMER).empty());
    TavAdvanceClock(1);
    Pump();
    auto t = Got(h, WM_TIMER);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].wParam, 7u);
    // Late by several periods: still one message, then the next period.
    TavAdvanceClock(350);
    Pump();
    EXPECT_EQ(Got(h, WM_TIMER).size(), 2u);
    TavAdvanceClock(99);
    Pump();
    EXPECT_EQ(Got(h, WM_TIMER).size(), 2u);
    TavAdvanceClock(1);
    Pump();
    EXPECT_EQ(Got(h, WM_TIMER).size(), 3u);
    // Peeking without removing leaves the timer due.
    TavAdvanceClock(100);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, h, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.time, (DWORD)TavClockNow());
    EXPECT_TRUE(KillTimer(h, 7));
    EXPECT_FALSE(KillTimer(h, 7));
    TavAdvanceClock(1000);
    Log().clear();
    Pump();
    EXPECT_TRUE(Got(h, WM_TIMER).empty());
}

TEST_F(TimerTest, SettingTheSameIdAgainRestartsTheTimer) {
    HWND h = Top(100, 100, 200, 100);
    SetTimer(h, 1, 100, nullptr);
    TavAdvanceClock(80);
    SetTimer(h, 1, 100, nullptr);
    EXPECT_EQ(TimersAfter(h, 80), 0u);
    EXPECT_EQ(TimersAfter(h, 20), 1u);
    // Elapse below the minimum is raised to it.
    SetTimer(h, 2, 1, nullptr);
    EXPECT_EQ(TimersAfter(h, USER_TIMER_MINIMUM - 1), 0u);
    EXPECT_EQ(TimersAfter(h, 1), 1u);
}

TEST_F(TimerTest, TimerProcsAndThreadTimers) {
    ProcCalls().clear();
    UINT_PTR a = SetTimer(nullptr, 0, 50, RecordTimer);
    UINT_PTR b = SetTimer(nullptr, 0, 70, RecordTimer);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    TavAdvanceClock(70);
    Pump();
    ASSERT_EQ(ProcCalls().size(), 2u);
    EXPECT_EQ(ProcCalls()[0].first, a);  // earliest due first
    EXPECT_EQ(ProcCalls()[1].first, b);
    EXPECT_EQ(ProcCalls()[0].second, GetTickCount());
    // A thread timer set again with its id is replaced, not added.
    EXPECT_EQ(SetTimer(nullptr, a, 500, RecordTimer), a);
    TavAdvanceClock(100);
    Pump();
    EXPECT_EQ(ProcCalls().size(), 3u);  // b only
    KillTimer(nullptr, a);
    KillTimer(nullptr, b);
}

TEST_F(TimerTest, TickCountFollowsTheClock) {
    ULONGLONG before = GetTickCount64();
    TavAdvanceClock(12345);
    EXPECT_EQ(GetTickCount64() - before, 12345u);
    EXPECT_EQ(GetTickCount(), (DWORD)TavClockNow());
}

TEST_F(TimerTest, DestroyedWindowsLoseTheirTimers) {
    HWND h = Top(100, 100, 200, 100);
    HWND c = Child(h, 0, 0, 10, 10);
    SetTimer(h, 1, 10, nullptr);
    SetTimer(c, 2, 10, nullptr);
    DestroyWindow(h);
    TavAdvanceClock(100);
    EXPECT_EQ(TavPendingTimers(0), 0);
    EXPECT_FALSE(KillTimer(c, 2));
    // Another thread's window is refused.
    HWND mine = Top(100, 100, 200, 100);
    UINT_PTR r = 1;
    std::thread([&] { r = SetTimer(mine, 1, 10, nullptr); }).join();
    EXPECT_EQ(r, 0u);
}

TEST_F(TimerTest, WaitingUnderTheManualClockSkipsToTheNextTimer) {
    HWND h = Top(100, 100, 200, 100);
    Pump();
    // A modal loop that only a timer can end: GetMessage jumps the clock.
    int ticks = 0;
    OnMessage() = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (w == h && m == WM_TIMER && ++ticks == 3) PostQuitMessage(5);
        return false;
    };
    ULONGLONG start = TavClockNow();
    SetTimer(h, 9, 250, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(TavClockNow() - start, 750u);
    KillTimer(h, 9);
}

TEST_F(TimerTest, RealClockTimersFireWithoutStepping) {
    HWND h = Top(100, 100, 200, 100);
    TavSetManualClock(FALSE);
    SetTimer(h, 3, 20, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessageW(&m, h, WM_TIMER, WM_TIMER));
    EXPECT_EQ(m.wParam, 3u);
    KillTimer(h, 3);
    TavSetManualClock(TRUE, 1000000);
}

// Polls the queue the way an idle loop does, dispatching what it finds,
// until the timer `id` of `h` comes or `limit` passes.
bool PollForTimer(HWND h, UINT_PTR id, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.hwnd == h && m.message == WM_TIMER && m.wParam == id) return true;
            DispatchMessageW(&m);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Nothing but the clock tells an idle PeekMessage that a timer is due:
// timers set after the real clock runs again, a sooner one set while the
// clock waits for a far one, and one set under the manual clock, still
// come on time.
TEST_F(TimerTest, RealClockTimersReachAPollingLoop) {
    HWND h = Top(100, 100, 200, 100);
    Pump();
    // The clock waited out under the manual clock, then no timer left.
    SetTimer(h, 1, 20, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    KillTimer(h, 1);
    TavSetManualClock(FALSE);
    SetTimer(h, 1, 60000, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SetTimer(h, 2, 20, nullptr);
    EXPECT_TRUE(PollForTimer(h, 2, std::chrono::seconds(5)));
    KillTimer(h, 2);

    TavSetManualClock(TRUE, 1000000);
    SetTimer(h, 3, 20, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    TavSetManualClock(FALSE);
    EXPECT_TRUE(PollForTimer(h, 3, std::chrono::seconds(5)));
    KillTimer(h, 1);
    KillTimer(h, 3);
    TavSetManualClock(TRUE, 1000000);
}

// Restarting the manual clock at an earlier time brings pending timers
// forward with it.
TEST_F(TimerTest, ManualClockRestartedEarlierKeepsTimersDue) {
    HWND h = Top(100, 100, 200, 100);
    SetTimer(h, 4, 100, nullptr);
    Pump();
    TavSetManualClock(TRUE, 5000);
    EXPECT_EQ(TimersAfter(h, 99), 0u);
    EXPECT_EQ(TimersAfter(h, 1), 1u);
    KillTimer(h, 4);
}

}  // namespace

// A date set by a test advances with the manual clock, and only with it.
TEST(TestClockNow, SetNowAdvancesWithTheManualClock) {
    TavSetManualClock(TRUE, 1000);
    TavSetNow(1700000000);
    const COleDateTime before = COleDateTime::GetCurrentTime();
    TavAdvanceClock(61 * 1000);
    const COleDateTime after = COleDateTime::GetCurrentTime();
    EXPECT_NEAR((after - before).GetTotalSeconds(), 61.0, 0.5);
    SYSTEMTIME st{};
    GetSystemTime(&st);
    EXPECT_EQ(st.wMinute, 14);
    EXPECT_EQ(st.wSecond, 21);
    TavClearNow();
    TavSetManualClock(FALSE);
}
