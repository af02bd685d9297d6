// The palette messages: a palette realised on a screen of a palette that
// places new colours tells every window of the thread (WM_PALETTECHANGED
// with the realising window), nothing when nothing changed or at more
// bits; an activated window on a palette screen asks itself and its
// children to realise their palettes (WM_QUERYNEWPALETTE).

#include "tests/platform/user/window_fixture.h"

using namespace wtest;

namespace {

// The screen at 8 or 32 bits for one test; the depth it had comes back.
class PaletteMessagesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        TavGetScreenSettings(&width, &height, &bitsPerPixel, &dpi);
    }
    void TearDown() override {
        TavSetScreenSettings(width, height, bitsPerPixel, dpi);
        WindowTest::TearDown();
    }
    void SetDepth(int bits) { TavSetScreenSettings(width, height, bits, dpi); }

    // A palette of the given colours realised in the foreground on a DC of
    // the window; what RealizePalette placed.
    static UINT RealizeOn(HWND hwnd, std::initializer_list<COLORREF> colours) {
        std::vector<BYTE> storage(sizeof(LOGPALETTE) + colours.size() * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = (WORD)colours.size();
        int i = 0;
        for (COLORREF c : colours) lp->palPalEntry[i++] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
        HPALETTE palette = CreatePalette(lp);
        HDC dc = GetDC(hwnd);
        HPALETTE old = SelectPalette(dc, palette, FALSE);
        const UINT placed = RealizePalette(dc);
        SelectPalette(dc, old, FALSE);
        ReleaseDC(hwnd, dc);
        DeleteObject(palette);
        return placed;
    }

    int width = 0, height = 0, bitsPerPixel = 32, dpi = 96;
};

}  // namespace

TEST_F(PaletteMessagesTest, ANewColourInTheSystemPaletteIsToldToEveryWindowWithTheRealisingOne) {
    SetDepth(8);
    HWND first = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, first);
    HWND second = Make(WS_POPUP | WS_VISIBLE, 300, 10, 100, 100);
    const struct {
        const char* name;
        int bits;
        COLORREF colour;
        bool told;
    } cases[] = {
        {"a new colour", 8, RGB(11, 22, 33), true},
        {"the same colour again", 8, RGB(11, 22, 33), false},
        {"a static colour", 8, RGB(255, 255, 255), false},
        {"at more bits", 32, RGB(44, 55, 66), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetDepth(c.bits);
        Log().clear();
        RealizeOn(second, {c.colour});
        for (HWND h : {first, child, second}) {
            EXPECT_EQ(Count(h, WM_PALETTECHANGED), c.told ? 1 : 0);
            if (c.told) {
                ASSERT_NE(Last(h, WM_PALETTECHANGED), nullptr);
                EXPECT_EQ((HWND)Last(h, WM_PALETTECHANGED)->wParam, second);
            }
        }
    }
}

TEST_F(PaletteMessagesTest, AWindowRealisingItsPaletteInAnswerStartsNoSecondRound) {
    SetDepth(8);
    HWND first = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    HWND second = Make(WS_POPUP | WS_VISIBLE, 200, 10, 100, 100);
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (m != WM_PALETTECHANGED || h != first) return false;
        // Answered with a colour of its own: placed, but told to nobody.
        EXPECT_GT(RealizeOn(first, {RGB(77, 88, 99)}), 0u);
        *r = 0;
        return true;
    };
    RealizeOn(second, {RGB(12, 34, 56)});
    OnMessage() = nullptr;
    EXPECT_EQ(Count(first, WM_PALETTECHANGED), 1);
    EXPECT_EQ(Count(second, WM_PALETTECHANGED), 1);
}

TEST_F(PaletteMessagesTest, AnActivatedWindowAndItsChildrenAreAskedForTheirPalettesOnAPaletteScreen) {
    HWND other = Make(WS_POPUP | WS_VISIBLE, 300, 10, 100, 100);
    for (int bits : {8, 32}) {
        SCOPED_TRACE(bits);
        SetDepth(bits);
        HWND top = Make(WS_POPUP | WS_VISIBLE, 10, 10, 200, 150);
        HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, top);
        SetActiveWindow(other);
        Log().clear();
        SetActiveWindow(top);
        const int expected = bits == 8 ? 1 : 0;
        EXPECT_EQ(Count(top, WM_QUERYNEWPALETTE), expected);
        EXPECT_EQ(Count(child, WM_QUERYNEWPALETTE), expected);
        EXPECT_EQ(Count(other, WM_QUERYNEWPALETTE), 0) << "the window losing activation is not asked";
        if (bits == 8) {
            // After the activation itself.
            std::vector<UINT> order = Seen(top, {WM_ACTIVATE, WM_QUERYNEWPALETTE});
            EXPECT_EQ(order, (std::vector<UINT>{WM_ACTIVATE, WM_QUERYNEWPALETTE}));
        }
        DestroyWindow(top);
    }
}
