// Which window the queue gives WM_PAINT to: windows hidden with an update
// region wait until they show, whichever way they are shown, and several
// windows waiting come parents first, in z-order, through any filter.

#include "tests/platform/user/window_fixture.h"
#include "platform/user/src/user_internal.h"

#include <functional>
#include <string>

using namespace wtest;

namespace {

class PaintSearchTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        OnMessage() = [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (m != WM_PAINT) return false;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            painted.push_back(h);
            EndPaint(h, &ps);
            return true;
        };
    }
    // The windows painted since the last call, in order.
    std::vector<HWND> Painted() {
        std::vector<HWND> out;
        out.swap(painted);
        return out;
    }
    std::vector<HWND> painted;
};

// A pane invalidated, with a child invalidated too, then hidden: neither
// is painted while hidden, nor does the queue report painting; once shown
// (with or without a redraw of its own) both are, the pane first.
TEST_F(PaintSearchTest, HiddenWindowsArePaintedOnceShown) {
    const struct {
        const char* name;
        std::function<void(HWND)> show;
    } ways[] = {
        {"ShowWindow", [](HWND h) { ShowWindow(h, SW_SHOWNA); }},
        {"SetWindowPos without redrawing",
         [](HWND h) {
             SetWindowPos(h, nullptr, 0, 0, 0, 0,
                          SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"the style", [](HWND h) { SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) | WS_VISIBLE); }},
        {"redrawing on", [](HWND h) { SendMessageW(h, WM_SETREDRAW, TRUE, 0); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, WS_EX_NOACTIVATE);
        HWND pane = Make(WS_CHILD | WS_VISIBLE, 20, 20, 100, 100, top);
        HWND inner = Make(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, pane);
        HWND other = Make(WS_CHILD | WS_VISIBLE, 130, 20, 50, 50, top);
        Pump();
        Painted();
        RECT corner{0, 0, 5, 5};
        InvalidateRect(pane, &corner, FALSE);
        InvalidateRect(inner, nullptr, FALSE);
        ShowWindow(pane, SW_HIDE);
        Pump();
        Painted();  // the top window where the pane was
        EXPECT_NE(GetUpdateRect(inner, nullptr, FALSE), FALSE);
        EXPECT_EQ(GetQueueStatus(QS_PAINT) & QS_PAINT, 0u);
        // Other windows are painted meanwhile, the hidden ones are not.
        for (int round = 0; round < 2; ++round) {
            InvalidateRect(other, nullptr, FALSE);
            EXPECT_NE(GetQueueStatus(QS_PAINT) & QS_PAINT, 0u);
            Pump();
            EXPECT_EQ(Painted(), std::vector<HWND>{other});
        }
        way.show(pane);
        ASSERT_TRUE(IsWindowVisible(inner));
        Pump();
        const std::vector<HWND> shown = Painted();
        const auto paneAt = std::find(shown.begin(), shown.end(), pane);
        EXPECT_NE(paneAt, shown.end());
        EXPECT_NE(std::find(paneAt, shown.end(), inner), shown.end());
        EXPECT_EQ(GetQueueStatus(QS_PAINT) & QS_PAINT, 0u);
        DestroyWindow(top);
        Pump();
    }
}

// Windows waiting at once: each window before its children and theirs,
// siblings from the top of the z-order; a window filter takes that window
// (or its children) and leaves the rest waiting.
TEST_F(PaintSearchTest, WaitingWindowsComeInTreeOrderThroughFilters) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, WS_EX_NOACTIVATE);
    HWND low = Make(WS_CHILD | WS_VISIBLE, 0, 0, 80, 80, top);
    HWND high = Make(WS_CHILD | WS_VISIBLE, 100, 0, 80, 80, top);
    HWND lowChild = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, low);
    SetWindowPos(high, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(GetWindow(top, GW_CHILD), high);
    Pump();
    Painted();
    auto invalidateAll = [&] {
        for (HWND h : {lowChild, low, high, top}) InvalidateRect(h, nullptr, FALSE);
    };
    invalidateAll();
    Pump();
    EXPECT_EQ(Painted(), (std::vector<HWND>{top, high, low, lowChild}));
    // Again with the siblings' order turned.
    SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
    Painted();
    invalidateAll();
    Pump();
    EXPECT_EQ(Painted(), (std::vector<HWND>{top, low, lowChild, high}));

    invalidateAll();
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, low, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(m.hwnd, low);
    DispatchMessageW(&m);
    ASSERT_TRUE(PeekMessageW(&m, low, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(m.hwnd, lowChild);
    DispatchMessageW(&m);
    EXPECT_FALSE(PeekMessageW(&m, low, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_FALSE(PeekMessageW(&m, lowChild, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    Pump();
    EXPECT_EQ(Painted(), (std::vector<HWND>{low, lowChild, top, high}));
}

// Windows destroyed with something to paint, shown or waiting hidden, are
// no longer looked at for painting, though no message was taken between:
// a thread that makes and destroys windows without a pump keeps no list of
// the dead.
TEST_F(PaintSearchTest, DestroyedWindowsLeaveThePaintSearchAtOnce) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, WS_EX_NOACTIVATE);
    Pump();
    const size_t before = tuser::PaintCandidates(GetCurrentThreadId());
    for (int round = 0; round < 3; ++round) {
        std::vector<HWND> made;
        for (int i = 0; i < 20; ++i) made.push_back(Make(WS_CHILD | WS_VISIBLE, i * 9, 0, 8, 8, top));
        HWND hidden = made.back();
        ShowWindow(hidden, SW_HIDE);
        InvalidateRect(hidden, nullptr, FALSE);
        // The search puts the hidden one aside.
        EXPECT_NE(GetQueueStatus(QS_PAINT) & QS_PAINT, 0u);
        EXPECT_GT(tuser::PaintCandidates(GetCurrentThreadId()), before);
        for (HWND h : made) DestroyWindow(h);
        // At most the top-level window is left: what they covered is its to paint.
        EXPECT_LE(tuser::PaintCandidates(GetCurrentThreadId()), before + 1) << "round " << round;
    }
    Pump();
    EXPECT_TRUE(Painted() == std::vector<HWND>{top} || Painted().empty());
}

}  // namespace
