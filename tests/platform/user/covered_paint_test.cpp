// Windows covered by siblings that they clip: what an invalidation of their
// parent leaves them, and how they paint once uncovered.

#include "tests/platform/user/window_fixture.h"
#include "user/screenpeek.h"

using namespace wtest;

namespace {

class CoveredPaintTest : public WindowTest {
protected:
    // A parent holding `front` over `back`, both clipping their siblings, and
    // `inner`, a child of `back`; `front` covers the left 60 pixels of `back`.
    void MakeTree(int x, int y) {
        at = POINT{x, y};
        top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, 120, 80, nullptr, WS_EX_NOACTIVATE);
        back = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100, 80, top);
        inner = Make(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, back);
        front = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 60, 80, top);
        SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Colours() = {{top, grey}, {back, blue}, {inner, green}, {front, red}};
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        Pump();
    }
    COLORREF Pixel(int x, int y) const { return TavGetScreenPixel(at.x + x, at.y + y); }

    const COLORREF grey = RGB(128, 128, 128), blue = RGB(0, 0, 255), green = RGB(0, 255, 0), red = RGB(255, 0, 0);
    POINT at{};
    HWND top = nullptr, back = nullptr, inner = nullptr, front = nullptr;
};

TEST_F(CoveredPaintTest, AParentsInvalidationLeavesWhatSiblingsCoverUnpainted) {
    MakeTree(500, 100);
    ASSERT_EQ(Pixel(20, 20), red);
    ASSERT_EQ(Pixel(80, 20), blue);
    // The part of `back` that shows is its update region; `inner`, all
    // covered, gets none.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(back, &update, FALSE));
    EXPECT_EQ(update.left, 60);
    EXPECT_EQ(update.right, 100);
    EXPECT_FALSE(GetUpdateRect(inner, nullptr, FALSE));
    EXPECT_TRUE(GetUpdateRect(front, nullptr, FALSE));
    Pump();
    Log().clear();
    // A covering sibling with a window region covers only its region.
    HRGN half = CreateRectRgn(0, 0, 60, 25);
    SetWindowRgn(front, half, TRUE);
    Pump();
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    EXPECT_TRUE(GetUpdateRect(back, &update, FALSE));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.top, 0);
    EXPECT_TRUE(GetUpdateRect(inner, &update, FALSE));
    EXPECT_EQ(update.top, 15);  // below the region, in `inner`'s coordinates
    Pump();
}

// However the cover goes, the covered window and its child paint whole.
TEST_F(CoveredPaintTest, AnUncoveredWindowAndItsChildrenPaintWhole) {
    struct Uncover {
        const char* what;
        std::function<void(HWND front, HWND back)> run;
    };
    const UINT keep = SWP_NOACTIVATE | SWP_NOZORDER;
    const Uncover ways[] = {
        {"hidden", [](HWND f, HWND) { ShowWindow(f, SW_HIDE); }},
        {"moved away", [&](HWND f, HWND) { SetWindowPos(f, nullptr, 100, 0, 0, 0, keep | SWP_NOSIZE); }},
        {"shrunk", [&](HWND f, HWND) { SetWindowPos(f, nullptr, 0, 0, 5, 5, keep | SWP_NOMOVE); }},
        {"destroyed", [](HWND f, HWND) { DestroyWindow(f); }},
        {"back raised", [](HWND, HWND b) { SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
        {"front lowered", [](HWND f, HWND) { SetWindowPos(f, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
        {"region", [](HWND f, HWND) { SetWindowRgn(f, CreateRectRgn(50, 0, 60, 80), TRUE); }},
    };
    int y = 100;
    for (const Uncover& way : ways) {
        SCOPED_TRACE(way.what);
        MakeTree(700, y);
        y += 90;
        // Invalidated while covered, as a move of the parent does.
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        Pump();
        ASSERT_EQ(Pixel(20, 20), red);
        way.run(front, back);
        Pump();
        EXPECT_EQ(Pixel(20, 20), green);  // inner
        EXPECT_EQ(Pixel(5, 60), blue);    // back
        EXPECT_EQ(Pixel(45, 5), blue);
    }
}

}  // namespace
