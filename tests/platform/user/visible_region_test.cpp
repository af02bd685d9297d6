// DCs taken one after another follow every change to what clips their
// window, client area and whole window alike; the visible regions kept
// between DCs while the window tree stays the same never show.

#include "tests/platform/user/window_fixture.h"
#include "user/display.h"
#include "user/screenpeek.h"

#include <cstdint>
#include <functional>
#include <string>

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

// A window that clips its children keeps the frame and scroll bar a child
// reaches over: the child shows only within the client area, so the
// window DC draws there, and the client DC still not under the child.
TEST_F(VisibleRegionTest, AChildOverTheFrameLeavesTheFrameToItsParent) {
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_CLIPCHILDREN, 300, 600, 120, 100, nullptr,
                    WS_EX_NOACTIVATE);
    ASSERT_TRUE(top);
    RECT client;
    GetClientRect(top, &client);
    MapWindowPoints(top, nullptr, (POINT*)&client, 2);
    // The child hangs over the scroll bar and the bottom and right borders.
    HWND k = Make(WS_CHILD | WS_VISIBLE, 20, 20, 200, 200, top);
    ASSERT_TRUE(k);
    Pump();
    const COLORREF whole = RGB(30, 120, 40), inner = RGB(30, 200, 40);
    FillThrough(top, true, whole);
    for (const POINT p : {POINT{client.left + 40, client.bottom + 2}, POINT{client.left + 40, 699},
                          POINT{419, client.top + 40}})
        EXPECT_EQ(TavGetScreenPixel(p.x, p.y), whole) << p.x << "," << p.y;
    EXPECT_NE(TavGetScreenPixel(client.left + 40, client.top + 40), whole) << "under the child";
    FillThrough(top, false, inner);
    EXPECT_EQ(TavGetScreenPixel(client.left + 5, client.top + 5), inner);
    EXPECT_NE(TavGetScreenPixel(client.left + 40, client.top + 40), inner) << "under the child";
    EXPECT_EQ(TavGetScreenPixel(client.left + 40, client.bottom + 2), whole) << "the scroll bar";
}

// How a DC is taken.
enum class DCTake { Client, Whole, Clipping, Paint };
constexpr DCTake kDCTakes[] = {DCTake::Client, DCTake::Whole, DCTake::Clipping, DCTake::Paint};

const char* DCTakeName(DCTake t) {
    switch (t) {
    case DCTake::Client: return "GetDC";
    case DCTake::Whole: return "GetWindowDC";
    case DCTake::Clipping: return "GetDCEx clipping children and siblings";
    case DCTake::Paint: return "BeginPaint of a part";
    }
    return "";
}

class KeptVisibleTest : public WindowTest {
protected:
    // The pixels of top's surface that a fill through a DC of h reaches, a
    // character a pixel ('#' reached), rows one after another.
    std::string Reach(HWND top, HWND h, DCTake take) {
        HBITMAP surface = TavGetWindowSurface(top);
        BITMAP bm{};
        if (!surface || !GetObjectW(surface, sizeof(bm), &bm)) return "no surface";
        std::vector<uint32_t> px((size_t)bm.bmWidth * bm.bmHeight, 0);
        SetBitmapBits(surface, (DWORD)(px.size() * 4), px.data());
        const RECT all{-1000, -1000, 1000, 1000};
        HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
        if (take == DCTake::Paint) {
            ValidateRect(h, nullptr);
            const RECT part{4, 3, 31, 26};
            InvalidateRect(h, &part, FALSE);
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            FillRect(dc, &all, white);
            EndPaint(h, &ps);
        } else {
            HDC dc = take == DCTake::Client  ? GetDC(h)
                     : take == DCTake::Whole ? GetWindowDC(h)
                                           : GetDCEx(h, nullptr, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
            FillRect(dc, &all, white);
            ReleaseDC(h, dc);
        }
        GetBitmapBits(surface, (LONG)(px.size() * 4), px.data());
        std::string mask(px.size(), '.');
        for (size_t i = 0; i < px.size(); ++i)
            if (px[i] & 0xFFFFFFu) mask[i] = '#';
        return std::to_string(bm.bmWidth) + "x" + std::to_string(bm.bmHeight) + ":" + mask;
    }

    // What every DC of every watched window reaches.
    std::vector<std::string> ReachAll(HWND top, const std::vector<HWND>& watched) {
        std::vector<std::string> out;
        for (HWND h : watched)
            for (DCTake t : kDCTakes) out.push_back(IsWindow(h) ? Reach(top, h, t) : "gone");
        return out;
    }
};

// Each step changes one thing in the tree between DCs; the DCs after it
// must reach what DCs reach once a window made and destroyed in the tree
// has made every region be worked out again, and differ from those before
// it when the change shows.
TEST_F(KeptVisibleTest, EveryDCAfterAChangeInTheTreeIsClippedAsAFreshOne) {
    // top holds cover above mid, and side; mid holds leaf above under;
    // leaf holds dot.
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 500, 200, 150, nullptr, WS_EX_NOACTIVATE);
    HWND cover = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 90, 20, 40, 40, top);
    HWND mid = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 10, 10, 150, 120, top);
    HWND side = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 170, 10, 25, 100, top);
    HWND leaf = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 20, 20, 60, 50, mid);
    HWND under = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU, 50, 40, 70, 60, mid);
    HWND dot = Make(WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, leaf);
    ASSERT_TRUE(top && cover && mid && side && leaf && under && dot);
    Pump();
    const std::vector<HWND> watched{top, cover, mid, side, leaf, under, dot};
    auto style = [&](HWND h, DWORD on, DWORD off) {
        SetWindowLongW(h, GWL_STYLE, (LONG)((GetWindowLongW(h, GWL_STYLE) | on) & ~off));
    };
    const UINT keep = SWP_NOACTIVATE | SWP_NOZORDER;
    const UINT stay = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool shows;  // some DC reaches other pixels than before
    };
    const Step steps[] = {
        {"a grandchild moves", [&] { MoveWindow(dot, 30, 25, 10, 10, TRUE); }, true},
        {"a child is hidden", [&] { ShowWindow(leaf, SW_HIDE); }, true},
        {"a child is shown", [&] { ShowWindow(leaf, SW_SHOWNA); }, true},
        {"a sibling of the parent moves over it", [&] { SetWindowPos(cover, nullptr, 60, 30, 0, 0, keep | SWP_NOSIZE); },
         true},
        {"the parent stops clipping its siblings", [&] { style(mid, 0, WS_CLIPSIBLINGS); }, true},
        {"the parent clips its siblings again", [&] { style(mid, WS_CLIPSIBLINGS, 0); }, true},
        {"the parent stops clipping its children", [&] { style(mid, 0, WS_CLIPCHILDREN); }, true},
        {"the parent clips its children again", [&] { style(mid, WS_CLIPCHILDREN, 0); }, true},
        {"a child stops clipping its siblings", [&] { style(under, 0, WS_CLIPSIBLINGS); }, true},
        {"the parent is shaped", [&] { SetWindowRgn(mid, CreateEllipticRgn(0, 0, 150, 120), FALSE); }, true},
        {"the parent is unshaped", [&] { SetWindowRgn(mid, nullptr, FALSE); }, true},
        {"a sibling is shaped", [&] { SetWindowRgn(cover, CreateRectRgn(0, 0, 20, 40), TRUE); }, true},
        {"a batch moves two windows",
         [&] {
             HDWP batch = BeginDeferWindowPos(2);
             batch = DeferWindowPos(batch, leaf, nullptr, 30, 15, 0, 0, keep | SWP_NOSIZE);
             batch = DeferWindowPos(batch, under, nullptr, 0, 0, 90, 70, keep | SWP_NOMOVE);
             EndDeferWindowPos(batch);
         },
         true},
        {"a child is raised", [&] { SetWindowPos(under, HWND_TOP, 0, 0, 0, 0, stay); }, true},
        {"a child is lowered", [&] { SetWindowPos(under, HWND_BOTTOM, 0, 0, 0, 0, stay); }, true},
        {"a child is minimized", [&] { ShowWindow(under, SW_SHOWMINNOACTIVE); }, true},
        {"a child is restored", [&] { ShowWindow(under, SW_SHOWNOACTIVATE); }, true},
        {"a child is maximized", [&] { ShowWindow(under, SW_SHOWMAXIMIZED); }, true},
        {"a maximized child is restored", [&] { ShowWindow(under, SW_RESTORE); }, true},
        {"the parent scrolls its children",
         [&] { ScrollWindowEx(mid, 7, 9, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN); }, true},
        {"a window is taken into another parent", [&] { SetParent(dot, under); }, true},
        {"a window is made over others", [&] { Make(WS_CHILD | WS_VISIBLE, 0, 0, 45, 35, mid); }, true},
        {"a window is destroyed", [&] { DestroyWindow(cover); }, true},
        // Shown on its way out, it is seen by a DC of its parent before it
        // leaves the tree.
        {"a window shows itself as it is destroyed", [&] {
             HWND gone = Make(WS_CHILD, 105, 5, 30, 20, mid);
             OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
                 if (h == gone && m == WM_DESTROY) {
                     ShowWindow(gone, SW_SHOWNA);
                     ReleaseDC(mid, GetDC(mid));
                 }
                 return false;
             };
             DestroyWindow(gone);
             OnMessage() = nullptr;
         }, false},
        {"a frame is added", [&] {
             style(leaf, WS_BORDER, 0);
             SetWindowPos(leaf, nullptr, 0, 0, 0, 0, stay | SWP_NOZORDER | SWP_FRAMECHANGED);
         }, true},
        {"redraw is turned off in the parent", [&] { SendMessageW(mid, WM_SETREDRAW, FALSE, 0); }, true},
        {"redraw is turned on again", [&] { SendMessageW(mid, WM_SETREDRAW, TRUE, 0); }, true},
        {"updates are locked", [&] { LockWindowUpdate(leaf); }, true},
        {"updates are unlocked", [&] { LockWindowUpdate(nullptr); }, true},
        // Its visible region stays; the part painted counts from the right.
        {"the parent is laid out right to left", [&] {
             SetWindowLongW(mid, GWL_EXSTYLE, GetWindowLongW(mid, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
         }, true},
        {"the right-to-left parent narrows", [&] { SetWindowPos(mid, nullptr, 0, 0, 120, 120, keep | SWP_NOMOVE); },
         true},
        {"the top-level window is sized", [&] { SetWindowPos(top, nullptr, 0, 0, 150, 110, keep | SWP_NOMOVE); },
         true},
        {"the top-level window gains a frame", [&] {
             style(top, WS_BORDER, 0);
             SetWindowPos(top, nullptr, 0, 0, 0, 0, stay | SWP_NOZORDER | SWP_FRAMECHANGED);
         }, true},
        {"the top-level window moves", [&] { SetWindowPos(top, nullptr, 80, 520, 0, 0, keep | SWP_NOSIZE); }, false},
        {"the top-level window is restacked", [&] { SetWindowPos(top, HWND_BOTTOM, 0, 0, 0, 0, stay); }, false},
    };
    std::vector<std::string> before = ReachAll(top, watched);
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        const std::vector<std::string> after = ReachAll(top, watched);
        // A window made and destroyed: every region is worked out anew.
        DestroyWindow(Make(WS_CHILD, 0, 0, 1, 1, top));
        const std::vector<std::string> fresh = ReachAll(top, watched);
        for (size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "window " << i / std::size(kDCTakes) << ", "
                                            << DCTakeName(kDCTakes[i % std::size(kDCTakes)]));
            EXPECT_EQ(after[i], fresh[i]);
        }
        EXPECT_EQ(st.shows, after != before);
        before = after;
    }
}

// A window that shows itself while it is being made, and takes DCs then:
// its places as the making goes on (sized to its limits, its client area
// worked out) clip its next DCs.
TEST_F(KeptVisibleTest, AWindowShownWhileItIsMadeIsClippedAsItsMakingGoesOn) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 60, 500, 200, 150, nullptr, WS_EX_NOACTIVATE);
    ASSERT_TRUE(top);
    Pump();
    std::vector<RECT> boxes;  // what its client DCs reach (GetClipBox)
    auto box = [&](HWND h) {
        HDC dc = GetDC(h);
        RECT rc{};
        GetClipBox(dc, &rc);
        ReleaseDC(h, dc);
        boxes.push_back(rc);
    };
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (h == top) return false;
        if (m == WM_GETMINMAXINFO) {
            // Shown at the size asked for, then held to another.
            ShowWindow(h, SW_SHOWNA);
            box(h);
            auto* mmi = (MINMAXINFO*)l;
            mmi->ptMinTrackSize = mmi->ptMaxTrackSize = POINT{110, 90};
        } else if (m == WM_NCCREATE) {
            box(h);
        }
        return false;
    };
    HWND h = Make(WS_CHILD | WS_THICKFRAME, 10, 10, 80, 60, top);
    OnMessage() = nullptr;
    ASSERT_TRUE(h);
    box(h);
    ASSERT_EQ(boxes.size(), 3u);
    RECT client{};
    GetClientRect(h, &client);
    ASSERT_LT(client.right, 110) << "the frame takes its part";
    EXPECT_EQ(boxes[0].right, 80) << "shown at the size asked for";
    EXPECT_EQ(boxes[1].right, 110) << "held to its limits";
    EXPECT_EQ(boxes[1].bottom, 90);
    EXPECT_EQ(boxes[2].right, client.right) << "its client area";
    EXPECT_EQ(boxes[2].bottom, client.bottom);
}

}  // namespace
