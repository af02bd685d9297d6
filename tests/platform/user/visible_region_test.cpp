// DCs taken one after another follow every change to what clips their
// window, client area and whole window alike.

#include "tests/platform/user/window_fixture.h"
#include "user/screenpeek.h"

#include <functional>

using namespace wtest;

namespace {

// Fills all a DC of the window lets through with one colour; gives what
// GetClipBox said of the DC.
int FillThrough(HWND h, bool whole, COLORREF c) {
    HDC dc = whole ? GetWindowDC(h) : GetDC(h);
    RECT rc{-1000, -1000, 1000, 1000}, box;
    const int kind = GetClipBox(dc, &box);
    HBRUSH br = CreateSolidBrush(c);
    FillRect(dc, &rc, br);
    DeleteObject(br);
    ReleaseDC(h, dc);
    return kind;
}

class VisibleRegionTest : public WindowTest {};

// Each step changes one thing between two DCs of w; the DC after it must
// reach `in` and not `out` (screen points). A step without `in` expects
// the window to draw nowhere.
TEST_F(VisibleRegionTest, DCsFollowEveryChangeThatClips) {
    // top (300,600) 200x160 holds s above w, and p; w holds k.
    HWND top = Make(WS_POPUP | WS_VISIBLE, 300, 600, 200, 160, nullptr, WS_EX_NOACTIVATE);
    HWND s = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 20, 20, 30, 30, top);
    HWND w = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 100, 100, top);
    HWND p = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 120, 10, 70, 100, top);
    HWND k = Make(WS_CHILD | WS_VISIBLE, 60, 60, 20, 20, w);
    ASSERT_TRUE(top && s && w && p && k);
    Pump();
    const POINT none{-1, -1};
    const POINT inS{335, 635}, inK{380, 680}, corner{405, 705}, beside{415, 620}, origin{310, 610};
    const UINT keep = SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER;
    auto style = [&](HWND h, DWORD on, DWORD off, bool frame = false) {
        SetWindowLongW(h, GWL_STYLE, (LONG)((GetWindowLongW(h, GWL_STYLE) | on) & ~off));
        if (frame) SetWindowPos(h, nullptr, 0, 0, 0, 0, keep | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        POINT in, out;
        bool wholeReachesOut;  // the window DC, not the client one, reaches `out`
    };
    const Step steps[] = {
        {"start", [] {}, corner, inS, false},
        {"sibling clipping off", [&] { style(w, 0, WS_CLIPSIBLINGS); }, inS, beside, false},
        {"sibling clipping on", [&] { style(w, WS_CLIPSIBLINGS, 0); }, corner, inS, false},
        {"child clipping on", [&] { style(w, WS_CLIPCHILDREN, 0); }, corner, inK, false},
        {"child clipping off", [&] { style(w, 0, WS_CLIPCHILDREN); }, inK, inS, false},
        {"sibling hidden", [&] { ShowWindow(s, SW_HIDE); }, inS, beside, false},
        {"sibling shown", [&] { ShowWindow(s, SW_SHOWNA); }, corner, inS, false},
        {"sibling lowered", [&] { SetWindowPos(s, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE); },
         inS, beside, false},
        {"sibling raised", [&] { SetWindowPos(s, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE); },
         corner, inS, false},
        {"sibling moved", [&] { SetWindowPos(s, nullptr, 70, 70, 0, 0, keep | SWP_NOSIZE); }, inS, inK, false},
        {"sibling shaped", [&] { SetWindowRgn(s, CreateRectRgn(0, 0, 5, 5), FALSE); }, inK, POINT{372, 672}, false},
        {"sibling unshaped", [&] { SetWindowRgn(s, nullptr, FALSE); }, corner, inK, false},
        {"sibling destroyed", [&] { DestroyWindow(s); }, inK, beside, false},
        {"window shaped", [&] { SetWindowRgn(w, CreateRectRgn(0, 0, 50, 50), FALSE); }, POINT{330, 630}, inK, false},
        {"window unshaped", [&] { SetWindowRgn(w, nullptr, FALSE); }, inK, beside, false},
        {"window moved", [&] { SetWindowPos(w, nullptr, 20, 20, 0, 0, keep | SWP_NOSIZE); }, POINT{415, 715}, origin, false},
        {"window shrunk", [&] { SetWindowPos(w, nullptr, 0, 0, 50, 50, keep | SWP_NOMOVE); }, POINT{330, 630}, inK, false},
        {"window put back", [&] { SetWindowPos(w, nullptr, 10, 10, 100, 100, keep); }, inK, beside, false},
        {"parent shrunk", [&] { SetWindowPos(top, nullptr, 0, 0, 60, 60, keep | SWP_NOMOVE); }, POINT{330, 630}, inK, false},
        {"parent grown", [&] { SetWindowPos(top, nullptr, 0, 0, 200, 160, keep | SWP_NOMOVE); }, inK, beside, false},
        {"frame added", [&] { style(w, WS_BORDER, 0, true); }, corner, origin, true},
        {"frame removed", [&] { style(w, 0, WS_BORDER, true); }, origin, beside, false},
        {"redraw off", [&] { SendMessageW(top, WM_SETREDRAW, FALSE, 0); }, none, corner, false},
        {"redraw on", [&] { SendMessageW(top, WM_SETREDRAW, TRUE, 0); }, corner, beside, false},
        {"updates locked", [&] { LockWindowUpdate(top); }, none, corner, false},
        {"updates unlocked", [&] { LockWindowUpdate(nullptr); }, corner, beside, false},
        {"parent changed", [&] { SetParent(w, p); }, POINT{440, 630}, corner, false},
        // A right-to-left parent keeps its children's places from its right
        // edge: narrowing it moves w left.
        {"parent mirrored and narrowed",
         [&] {
             SetWindowLongW(p, GWL_EXSTYLE, GetWindowLongW(p, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
             SetWindowPos(p, nullptr, 0, 0, 60, 100, keep | SWP_NOMOVE);
         },
         POINT{425, 630}, beside, false},
    };
    int n = 0;
    FillThrough(w, false, RGB(1, 1, 1));  // the first DCs are made before any change
    FillThrough(w, true, RGB(2, 2, 2));
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        for (bool whole : {false, true}) {
            SCOPED_TRACE(whole ? "window DC" : "client DC");
            const COLORREF mine = RGB(10 + 4 * n, whole ? 120 : 200, 40);
            ++n;
            const int kind = FillThrough(w, whole, mine);
            if (st.in.x >= 0) {
                EXPECT_EQ(TavGetScreenPixel(st.in.x, st.in.y), mine);
            } else {
                EXPECT_EQ(kind, NULLREGION);
            }
            if (whole && st.wholeReachesOut) {
                EXPECT_EQ(TavGetScreenPixel(st.out.x, st.out.y), mine);
            } else {
                EXPECT_NE(TavGetScreenPixel(st.out.x, st.out.y), mine);
            }
        }
    }
}

}  // namespace
