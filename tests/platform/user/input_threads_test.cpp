// The cursor read on another thread while the mouse moves: each read is
// one whole position, never half of two.
#include "input_fixture.h"

#include <atomic>
#include <thread>

using namespace itest;

namespace {

class InputThreadsTest : public InputTest {};

TEST_F(InputThreadsTest, TheCursorReadElsewhereIsAlwaysOnePositionOfThePath) {
    // The path keeps y - x at 100: a position made of two moves breaks it.
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, mixed{0};
    std::thread reader([&] {
        while (!done.load()) {
            POINT pt{};
            GetCursorPos(&pt);
            if (pt.x != 0 && pt.y - pt.x != 100) mixed.fetch_add(1);
            reads.fetch_add(1);
        }
    });
    // The moves start once the reader runs and go on, in whole rounds out and
    // back, until it has read a thousand times beside them: on a busy
    // machine the reader may get its core only late.
    while (reads.load() == 0) std::this_thread::yield();
    const int before = reads.load();
    for (int round = 0; round < 120 || round % 2 != 0 || (reads.load() - before < 1000 && round < 20000); ++round)
        for (int i = 0; i < 600; ++i) {
            const int x = 1 + (round % 2 ? 599 - i : i);
            TavMouseInput(MOUSEEVENTF_MOVE, x, x + 100);
        }
    done = true;
    reader.join();
    EXPECT_GE(reads.load() - before, 1000);
    EXPECT_EQ(mixed.load(), 0);
    POINT last{};
    GetCursorPos(&last);
    EXPECT_EQ(last.x, 1);
    EXPECT_EQ(last.y, 101);
}

}  // namespace
