// Timers of two threads under the manual clock: one thread's look for its
// own due timers leaves the other's due timers to be found.
#include "input_fixture.h"

#include <atomic>
#include <thread>

using namespace itest;

namespace {

class TimerThreadsTest : public InputTest {};

// Messages of the thread's queue until it is empty: how many WM_TIMER.
int TimersInQueue() {
    int timers = 0;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message == WM_TIMER) ++timers;
    return timers;
}

TEST_F(TimerThreadsTest, AThreadsLookLeavesAnotherThreadsDueTimer) {
    std::atomic<int> step{0};
    std::atomic<int> otherTimers{-1};
    std::thread other([&] {
        const UINT_PTR id = SetTimer(nullptr, 0, 100, nullptr);
        TimersInQueue();
        step = 1;
        while (step.load() != 2) std::this_thread::yield();
        otherTimers = TimersInQueue();
        KillTimer(nullptr, id);
    });
    while (step.load() != 1) std::this_thread::yield();
    // This thread's timers: one killed before it came due, one due after
    // the other thread's. Looking for them while the other's is due must
    // not hide that one.
    const UINT_PTR killed = SetTimer(nullptr, 0, 150, nullptr);
    const UINT_PTR mine = SetTimer(nullptr, 0, 500, nullptr);
    KillTimer(nullptr, killed);
    TavAdvanceClock(200);
    EXPECT_EQ(TimersInQueue(), 0);
    step = 2;
    other.join();
    EXPECT_EQ(otherTimers.load(), 1);
    TavAdvanceClock(400);
    EXPECT_EQ(TimersInQueue(), 1);
    KillTimer(nullptr, mine);
}

}  // namespace
