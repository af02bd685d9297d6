// The stamp of a top-level window's tree: it changes with every change of
// a screen place in the tree and with no change in another tree.

#include "tests/platform/user/window_fixture.h"
#include "user/treestamp.h"

#include <functional>

using namespace wtest;

namespace {

// The cases run in order on the same windows, so each starts from what the earlier ones left
// behind: leaf and hidden end up under other, and spare and hiddenToo are gone. A case that is
// added or moved must fit the tree as it stands at that point.
TEST_F(WindowTest, ATreesStampChangesWithEveryScreenPlaceInItAndNoOther) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    HWND holder = Make(WS_CHILD | WS_VISIBLE, 10, 10, 200, 200, top);
    HWND leaf = Make(WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, holder);
    HWND other = Make(WS_POPUP | WS_VISIBLE, 600, 100, 200, 200);
    HWND spare = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    // Made without WS_VISIBLE: the later cases show that a window which is not on screen still
    // counts in its tree's stamp.
    HWND hidden = Make(WS_CHILD, 0, 0, 10, 10, top);
    HWND hiddenToo = Make(WS_CHILD, 0, 0, 10, 10, top);
    // Zero is the answer for the desktop and for null, so this check comes first. Without it the
    // equality below could pass as 0 == 0.
    ASSERT_NE(0u, TavGetWindowTreeStamp(top));
    EXPECT_EQ(TavGetWindowTreeStamp(top), TavGetWindowTreeStamp(leaf)) << "one stamp for the whole tree";
    EXPECT_NE(TavGetWindowTreeStamp(top), TavGetWindowTreeStamp(other)) << "trees never share a stamp";
    EXPECT_EQ(0u, TavGetWindowTreeStamp(GetDesktopWindow()));
    EXPECT_EQ(0u, TavGetWindowTreeStamp(nullptr));

    // SWP_NOZORDER makes SetWindowPos ignore the null insert-after handle, which would otherwise
    // mean HWND_TOP and restack the window as well.
    const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
    const struct {
        const char* name;
        // Building the table changes nothing; a lambda runs only when the loop calls it, and it
        // works on the handles above by reference.
        std::function<void()> change;
        bool topChanges, otherChanges;
    } cases[] = {
        {"the top-level window moves", [&] { SetWindowPos(top, nullptr, 120, 90, 0, 0, keep | SWP_NOSIZE); }, true,
         false},
        {"an inner window moves", [&] { SetWindowPos(holder, nullptr, 30, 20, 0, 0, keep | SWP_NOSIZE); }, true,
         false},
        {"a leaf is sized", [&] { SetWindowPos(leaf, nullptr, 0, 0, 60, 40, keep | SWP_NOMOVE); }, true, false},
        {"another tree moves", [&] { SetWindowPos(other, nullptr, 650, 90, 0, 0, keep | SWP_NOSIZE); }, false, true},
        {"a window is taken into another tree", [&] { SetParent(leaf, other); }, true, true},
        {"a hidden window is taken into another tree", [&] { SetParent(hidden, other); }, true, true},
        {"a window is destroyed", [&] { DestroyWindow(spare); }, true, false},
        {"a hidden window is destroyed", [&] { DestroyWindow(hiddenToo); }, true, false},
        {"a window is made", [&] { Make(WS_CHILD, 0, 0, 5, 5, holder); }, true, false},
    };
    for (const auto& c : cases) {
        // Both stamps are read just before the change, so a case is judged by its own step and not
        // by an earlier one.
        const ULONGLONG topBefore = TavGetWindowTreeStamp(top), otherBefore = TavGetWindowTreeStamp(other);
        c.change();
        // The flag is compared with the outcome, so false is a demand too: the stamp must then
        // stay exactly as it was.
        EXPECT_EQ(c.topChanges, TavGetWindowTreeStamp(top) != topBefore) << c.name;
        EXPECT_EQ(c.otherChanges, TavGetWindowTreeStamp(other) != otherBefore) << c.name;
        // SetParent changes both stamps in one step, and even then the two trees may not arrive at
        // the same value.
        EXPECT_NE(TavGetWindowTreeStamp(top), TavGetWindowTreeStamp(other)) << c.name;
    }
    EXPECT_EQ(TavGetWindowTreeStamp(other), TavGetWindowTreeStamp(leaf)) << "the leaf follows its new tree";
}

// A watch reads the stamp of the tree its window was in without looking the
// window up: it follows every change of that tree, the window leaving it
// included, and ends once any window is freed.
TEST_F(WindowTest, AWatchedTreesStampFollowsTheTreeUntilAWindowIsFreed) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    HWND leaf = Make(WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, top);
    HWND other = Make(WS_POPUP | WS_VISIBLE, 600, 100, 200, 200);
    // A top-level window of its own, outside both trees, so that freeing it later touches neither
    // top's tree nor other's.
    HWND spare = Make(WS_POPUP, 0, 0, 10, 10);
    TAVTREEWATCH watch;
    TavWatchWindowTree(leaf, &watch);
    EXPECT_EQ(leaf, watch.hwnd);
    EXPECT_EQ(TavGetWindowTreeStamp(top), TavWatchedTreeStamp(&watch));
    SetWindowPos(leaf, nullptr, 9, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The stamp is asked for again after the move, so the watch has to read the current value and
    // not one kept when it was set.
    EXPECT_EQ(TavGetWindowTreeStamp(top), TavWatchedTreeStamp(&watch)) << "it follows its tree";
    const ULONGLONG before = TavWatchedTreeStamp(&watch);
    SetWindowPos(other, nullptr, 640, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(before, TavWatchedTreeStamp(&watch)) << "another tree changes nothing";
    SetParent(leaf, other);
    EXPECT_NE(before, TavWatchedTreeStamp(&watch)) << "the window left the tree";
    // Not zero: the watch goes on reading the tree the leaf has left. A changed value and an ended
    // watch are thus told apart.
    EXPECT_NE(0u, TavWatchedTreeStamp(&watch));
    DestroyWindow(spare);
    EXPECT_EQ(0u, TavWatchedTreeStamp(&watch)) << "a window was freed";
    // A watch that has ended is set again by the same call, which now finds the leaf under other.
    TavWatchWindowTree(leaf, &watch);
    EXPECT_EQ(TavGetWindowTreeStamp(other), TavWatchedTreeStamp(&watch)) << "set again, on its new tree";

    // A watch set on null or on the desktop reads zero from the start, and so does a null watch
    // pointer.
    TavWatchWindowTree(nullptr, &watch);
    EXPECT_EQ(0u, TavWatchedTreeStamp(&watch));
    TavWatchWindowTree(GetDesktopWindow(), &watch);
    EXPECT_EQ(0u, TavWatchedTreeStamp(&watch));
    EXPECT_EQ(0u, TavWatchedTreeStamp(nullptr));
}

}  // namespace
