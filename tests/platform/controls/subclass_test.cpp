// Window subclass chains: order, data, removal while handling a message,
// and a window destroyed from inside its chain.

#include "controls/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Trail() {
    static std::vector<std::string> t;
    return t;
}

constexpr UINT kPing = WM_APP + 1;

LRESULT CALLBACK Base(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kPing) {
        Trail().push_back("base");
        return 1;
    }
    return DefWindowProcW(h, m, w, l);
}

// Records its data, adds its id to the answer and passes the message on;
// data 1 takes itself out on the way, data 2 destroys the window.
LRESULT CALLBACK Link(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR ref) {
    if (m != kPing) return DefSubclassProc(h, m, w, l);
    Trail().push_back("link " + std::to_string(id) + "/" + std::to_string(ref));
    if (ref == 1) RemoveWindowSubclass(h, Link, id);
    if (ref == 2) {
        DestroyWindow(h);
        return 0;
    }
    return DefSubclassProc(h, m, w, l) + (LRESULT)id;
}

class SubclassTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Base;
        wc.lpszClassName = L"SubclassTestBase";
        RegisterClassW(&wc);
        h = CreateWindowExW(0, L"SubclassTestBase", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        Trail().clear();
    }
    void TearDown() override {
        if (IsWindow(h)) DestroyWindow(h);
    }
    HWND h = nullptr;
};

TEST_F(SubclassTest, NewestSeesMessagesFirstAndTheBaseLast) {
    ASSERT_TRUE(SetWindowSubclass(h, Link, 10, 0));
    ASSERT_TRUE(SetWindowSubclass(h, Link, 20, 0));
    ASSERT_TRUE(SetWindowSubclass(h, Link, 10, 7));  // the same link: new data only
    DWORD_PTR ref = 0;
    EXPECT_TRUE(GetWindowSubclass(h, Link, 10, &ref));
    EXPECT_EQ(ref, 7u);
    EXPECT_EQ(SendMessageW(h, kPing, 0, 0), 1 + 10 + 20);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"link 20/0", "link 10/7", "base"}));

    EXPECT_TRUE(RemoveWindowSubclass(h, Link, 20));
    EXPECT_FALSE(RemoveWindowSubclass(h, Link, 20));
    EXPECT_TRUE(RemoveWindowSubclass(h, Link, 10));
    EXPECT_EQ((WNDPROC)GetWindowLongPtrW(h, GWLP_WNDPROC), Base);  // the window has its procedure back
    Trail().clear();
    EXPECT_EQ(SendMessageW(h, kPing, 0, 0), 1);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"base"}));
}

TEST_F(SubclassTest, LinkRemovingItselfStillPassesThisMessageOn) {
    ASSERT_TRUE(SetWindowSubclass(h, Link, 10, 0));
    ASSERT_TRUE(SetWindowSubclass(h, Link, 20, 1));
    EXPECT_EQ(SendMessageW(h, kPing, 0, 0), 1 + 10 + 20);
    Trail().clear();
    EXPECT_EQ(SendMessageW(h, kPing, 0, 0), 1 + 10);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"link 10/0", "base"}));
}

TEST_F(SubclassTest, WindowDestroyedInsideItsChainTakesTheChainWithIt) {
    ASSERT_TRUE(SetWindowSubclass(h, Link, 10, 0));
    ASSERT_TRUE(SetWindowSubclass(h, Link, 20, 2));
    EXPECT_EQ(SendMessageW(h, kPing, 0, 0), 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(Trail(), (std::vector<std::string>{"link 20/2"}));
    // The leak checker of the sanitizer build sees whether the chain went.
}

}  // namespace
