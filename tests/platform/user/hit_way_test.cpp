// The point's way down a window tree, taken again at the next move: what
// changed since (a window shown, hidden, moved, disabled, given a region,
// made, or answering HTTRANSPARENT now) sends the point where a fresh walk
// would, and each window is asked once.
#include "input_fixture.h"

#include <functional>

using namespace itest;

namespace {

class HitWayTest : public InputTest {};

// A top-level window holds `lower`, which holds `under` and above it
// `inner`, both under the two points; `beside` lies above `inner` where
// only the second point is, hidden unless a case shows it. The first point
// is asked twice, then the second after the change.
TEST_F(HitWayTest, ThePointGoesWhereAFreshWalkWouldAfterEachChange) {
    struct Windows {
        HWND top, lower, under, inner, beside;
    };
    enum Taker { kInner, kLower, kUnder, kBeside, kTop, kMade };
    struct Case {
        const char* name;
        std::function<void(const Windows&, HWND* made)> change;
        Taker taker;
        bool innerTransparent = false;
        bool besideShown = false;  // from the start
    };
    const Case cases[] = {
        {"nothing", [](const Windows&, HWND*) {}, kInner},
        {"a sibling above shown over the point", [](const Windows& w, HWND*) { ShowWindow(w.beside, SW_SHOWNA); },
         kBeside},
        {"the window disabled", [](const Windows& w, HWND*) { EnableWindow(w.inner, FALSE); }, kLower},
        {"its parent disabled", [](const Windows& w, HWND*) { EnableWindow(w.lower, FALSE); }, kTop},
        {"the window disabled by its style",
         [](const Windows& w, HWND*) {
             SetWindowLongPtrW(w.inner, GWL_STYLE, GetWindowLongPtrW(w.inner, GWL_STYLE) | WS_DISABLED);
         },
         kLower},
        {"the window hidden", [](const Windows& w, HWND*) { ShowWindow(w.inner, SW_HIDE); }, kUnder},
        {"the window moved away",
         [](const Windows& w, HWND*) {
             SetWindowPos(w.inner, nullptr, 150, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         },
         kUnder},
        {"the window clipped by a region",
         [](const Windows& w, HWND*) { SetWindowRgn(w.inner, CreateRectRgn(0, 0, 4, 4), FALSE); }, kUnder},
        {"a child made over the point",
         [](const Windows& w, HWND* made) {
             *made = CreateWindowExW(0, kDbl, L"m", WS_CHILD | WS_VISIBLE, 0, 0, 100, 80, w.lower,
                                     (HMENU)9, nullptr, nullptr);
             SetWindowPos(*made, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
         },
         kMade},
        {"a sibling above, shown from the start", [](const Windows&, HWND*) {}, kBeside, false, true},
        {"the window transparent now", [](const Windows&, HWND*) {}, kUnder, true},
        {"the window transparent over nothing beneath",
         [](const Windows& w, HWND*) { ShowWindow(w.under, SW_HIDE); }, kLower, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows w;
        w.top = Top(100, 100, 400, 300);
        w.lower = Child(w.top, 10, 10, 300, 200, 1);
        // Each child made lies beneath those made before.
        w.beside = Child(w.lower, 50, 20, 40, 40, 4);
        w.inner = Child(w.lower, 20, 20, 60, 40, 3);
        w.under = Child(w.lower, 10, 10, 120, 100, 2);
        if (!c.besideShown) ShowWindow(w.beside, SW_HIDE);
        const POINT first = At(w.inner, 5, 5), second = At(w.inner, 40, 10);
        bool transparent = false;
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            if (m != WM_NCHITTEST || h != w.inner || !transparent) return false;
            *r = HTTRANSPARENT;
            return true;
        };
        EXPECT_EQ(WindowFromPoint(first), w.inner);
        EXPECT_EQ(WindowFromPoint(first), w.inner);
        HWND made = nullptr;
        c.change(w, &made);
        transparent = c.innerTransparent;
        Log().clear();
        const HWND takers[] = {w.inner, w.lower, w.under, w.beside, w.top, made};
        EXPECT_EQ(WindowFromPoint(second), takers[c.taker]);
        // Every window is asked once at most, from the deepest up.
        std::vector<HWND> asked;
        for (const Rec& r : Log())
            if (r.msg == WM_NCHITTEST) asked.push_back(r.hwnd);
        for (size_t i = 0; i < asked.size(); ++i)
            for (size_t j = i + 1; j < asked.size(); ++j) EXPECT_NE(asked[i], asked[j]);
        if (c.innerTransparent) {
            EXPECT_EQ(asked.front(), w.inner);
        }
        // A mouse move goes there as well.
        Move(second);
        Pump();
        Log().clear();
        Move(POINT{second.x + 1, second.y});
        Pump();
        EXPECT_EQ(Got(takers[c.taker], WM_MOUSEMOVE).size(), 1u);
        OnMessage() = nullptr;
        DestroyWindow(w.top);
        Pump();
    }
}

}  // namespace
