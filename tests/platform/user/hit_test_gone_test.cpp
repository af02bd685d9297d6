// Windows that go while they are asked where the cursor is: the point
// passes to the windows beneath them, never to a window that is gone.
#include "input_fixture.h"

using namespace itest;

namespace {

class HitTestGoneTest : public InputTest {};

// A top-level window holding `lower`, which holds `inner` under the point.
// Asked for the hit test, `inner` destroys itself or its parent, answering
// HTCLIENT or HTTRANSPARENT.
TEST_F(HitTestGoneTest, AWindowDestroyedWhileAskedLeavesThePointToTheOneBeneath) {
    struct Case {
        const char* name;
        bool destroysParent;  // else itself
        int answer;
        bool lowerTakesIt;  // else the top-level window
    };
    const Case cases[] = {
        {"destroys itself", false, HTCLIENT, true},
        {"destroys itself, transparent", false, HTTRANSPARENT, true},
        {"destroys its parent", true, HTCLIENT, false},
        {"destroys its parent, transparent", true, HTTRANSPARENT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked by WindowFromPoint, then by a mouse move, each time afresh.
        for (const bool byMove : {false, true}) {
            SCOPED_TRACE(byMove ? "a mouse move" : "WindowFromPoint");
            HWND top = Top(100, 100, 400, 300);
            HWND lower = Child(top, 10, 10, 200, 150, 1);
            HWND inner = Child(lower, 20, 20, 50, 40, 2);
            const POINT point = At(inner, 5, 5);
            if (byMove) {
                Move(POINT{0, 0});
                Pump();
            }
            Log().clear();
            OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
                if (m != WM_NCHITTEST || h != inner) return false;
                DestroyWindow(c.destroysParent ? lower : inner);
                *r = c.answer;
                return true;
            };
            const HWND taker = c.lowerTakesIt ? lower : top;
            if (byMove) {
                Move(point);
                Pump();
                EXPECT_EQ(Got(taker, WM_MOUSEMOVE).size(), 1u);
            } else {
                EXPECT_EQ(WindowFromPoint(point), taker);
            }
            EXPECT_FALSE(IsWindow(inner));
            EXPECT_EQ(IsWindow(lower) != FALSE, !c.destroysParent);
            // A window gone is asked nothing more.
            for (const Rec& r : Log())
                EXPECT_TRUE(r.hwnd == top || r.hwnd == lower || r.hwnd == inner) << std::hex << r.msg;
            for (const HWND gone : {inner, lower}) {
                bool destroyed = false;
                for (const Rec& r : Log()) {
                    EXPECT_FALSE(destroyed && r.hwnd == gone) << std::hex << r.msg;
                    destroyed = destroyed || (r.hwnd == gone && r.msg == WM_NCDESTROY);
                }
            }
            OnMessage() = nullptr;
            DestroyWindow(top);
            Pump();
        }
    }
}

}  // namespace
