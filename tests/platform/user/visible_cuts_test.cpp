// A window's visible region cut by stacks of siblings above it: every pixel
// its DC reaches is one no sibling covers.

#include "tests/platform/user/window_fixture.h"

#include <vector>

using namespace wtest;

namespace {

class VisibleCutsTest : public WindowTest {};

// Builds the expected region by subtracting the siblings one by one, then asks the DC about each
// pixel of the window. Only the area counts, not how the region is split into rectangles.
TEST_F(VisibleCutsTest, StackedSiblingsCutExactlyWhatTheyCover) {
    struct Case {
        const char* what;
        std::vector<RECT> siblings;  // top first, in the parent's client area
    };
    // The window lies at (10,10)-(70,70).
    const Case cases[] = {
        {"one in the middle", {{30, 30, 50, 50}}},
        {"a second inside the hole of the first", {{30, 30, 50, 50}, {35, 35, 45, 45}}},
        {"one over the hole's edges", {{30, 30, 50, 50}, {25, 35, 55, 45}}},
        {"one touching the frame from outside", {{30, 30, 50, 50}, {70, 10, 90, 70}, {0, 0, 10, 80}}},
        {"bands, then one touching a band's edge", {{10, 30, 70, 40}, {40, 10, 50, 70}, {50, 40, 60, 50}}},
        {"bands, then one over all that is left", {{10, 30, 70, 40}, {40, 10, 50, 70}, {5, 5, 75, 75}}},
        {"bands, then one over the box but one pixel", {{10, 30, 70, 40}, {40, 10, 50, 70}, {10, 10, 70, 69}}},
        {"the same place twice", {{20, 20, 60, 60}, {20, 20, 60, 60}, {15, 50, 30, 65}, {15, 50, 30, 65}}},
    };
    int y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND top = Make(WS_POPUP | WS_VISIBLE, 600, y, 100, 100, nullptr, WS_EX_NOACTIVATE);
        // Steps of 110 for windows 100 high keep the places of the cases from overlapping.
        y += 110;
        for (const RECT& s : c.siblings)
            Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, s.left, s.top, s.right - s.left, s.bottom - s.top, top);
        // Made last, so it lies below the siblings listed, and WS_CLIPSIBLINGS is what makes them
        // cut its DC.
        HWND w = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 60, 60, top);
        ASSERT_TRUE(w);
        // What shows, in w's client coordinates.
        HRGN shows = CreateRectRgn(0, 0, 60, 60);
        // The window sits at (10,10) in the parent, so {30,30,50,50} cuts (20,20)-(40,40). A
        // sibling at {70,10,90,70} becomes (60,0)-(80,60), just outside the 60x60, and cuts
        // nothing.
        for (const RECT& s : c.siblings) {
            HRGN cut = CreateRectRgn(s.left - 10, s.top - 10, s.right - 10, s.bottom - 10);
            CombineRgn(shows, shows, cut, RGN_DIFF);
            DeleteObject(cut);
        }
        HDC dc = GetDC(w);
        int wrong = 0;
        // Both calls promise only nonzero for a hit, so each is turned into a bool before
        // comparing. Mismatches are counted to give one failure per case.
        for (int py = 0; py < 60; ++py)
            for (int px = 0; px < 60; ++px)
                if ((PtVisible(dc, px, py) != FALSE) != (PtInRegion(shows, px, py) != FALSE)) ++wrong;
        ReleaseDC(w, dc);
        DeleteObject(shows);
        EXPECT_EQ(wrong, 0);
        DestroyWindow(top);
    }
}

}  // namespace
