// The focus listener (the screen reader bridge's ear for focus moves): told
// of every move after the window has its WM_SETFOCUS, not of a move that a
// window refused or that went nowhere. A focus taken away is told as null.
#include "input_fixture.h"
#include "user/focuswatch.h"

#include <vector>

using namespace itest;

namespace {

class FocusListenerTest : public InputTest {
protected:
    void TearDown() override {
        TavSetFocusListener(nullptr, nullptr);
        InputTest::TearDown();
    }
};

struct Told {
    std::vector<HWND> windows;
    std::vector<HWND> focusWhenTold;
};

TEST_F(FocusListenerTest, EveryMoveIsToldOnceTheWindowHasTheFocus) {
    HWND top = Top(0, 0, 300, 200);
    HWND a = Child(top, 10, 10, 50, 20, 1);
    HWND b = Child(top, 70, 10, 50, 20, 2);
    SetFocus(a);
    Told told;
    TavSetFocusListener(
        [](HWND hwnd, void* data) {
            auto* t = static_cast<Told*>(data);
            t->windows.push_back(hwnd);
            t->focusWhenTold.push_back(GetFocus());
        },
        &told);
    SetFocus(b);
    SetFocus(b);  // no move
    SetFocus(a);
    EnableWindow(top, FALSE);
    SetFocus(b);  // refused: inside a disabled window
    EnableWindow(top, TRUE);
    TavSetFocusListener(nullptr, nullptr);
    SetFocus(b);
    // Disabling the window takes the focus away: told as null.
    EXPECT_EQ(told.windows, (std::vector<HWND>{b, a, nullptr}));
    EXPECT_EQ(told.focusWhenTold, told.windows);
}

}  // namespace
