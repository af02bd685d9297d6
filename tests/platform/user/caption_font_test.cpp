// The standard caption's font: it follows the non-client metrics and the
// resolution between paints, and repeated paints keep one font.

#include "platform/user/src/nonclient.h"
#include "tests/platform/user/window_fixture.h"

#include <algorithm>
#include <cstring>

using namespace wtest;
using tuser::CaptionFont;

namespace {

// Width and height of the caption text's ink, the frame printed into a
// bitmap. The caption's gradient runs across, so ink is whatever differs
// from the caption's first row in its column.
SIZE CaptionInk(HWND h, int w, int hgt) {
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(w, hgt, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(h, WM_PRINT, (WPARAM)mem, PRF_NONCLIENT);
    RECT wr;
    GetWindowRect(h, &wr);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    const int border = o.x - wr.left;
    const int top = border;
    const int bottom = o.y - wr.top - 1;
    int x0 = w, x1 = -1, y0 = hgt, y1 = -1;
    for (int x = border; x < w - border; ++x) {
        const COLORREF ground = GetPixel(mem, x, top);
        for (int y = top + 1; y < bottom; ++y)
            if (GetPixel(mem, x, y) != ground) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return x1 < 0 ? SIZE{0, 0} : SIZE{x1 - x0 + 1, y1 - y0 + 1};
}

class CaptionFontTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        TavGetScreenSettings(&width, &height, &bits, &dpi);
        saved.cbSize = sizeof(saved);
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(saved), &saved, 0));
    }
    void TearDown() override {
        // The resolution first: the metrics are given at the one they were read at.
        TavSetScreen(width, height, bits, dpi);
        SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(saved), &saved, 0);
        WindowTest::TearDown();
    }
    int width = 0, height = 0, bits = 0, dpi = 0;
    NONCLIENTMETRICSW saved{};
};

TEST_F(CaptionFontTest, CaptionTextFollowsTheMetricsBetweenPaints) {
    HWND h = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 400, 120, nullptr, WS_EX_NOACTIVATE, 0, L"iiiiii");
    const SIZE before = CaptionInk(h, 400, 120);
    ASSERT_GT(before.cx, 0);
    struct Case {
        const char* name;
        const wchar_t* face;  // null: unchanged
        int height;           // 0: unchanged
        bool wider, taller;
    };
    const Case cases[] = {
        {"a taller font", nullptr, -24, true, true},
        {"a fixed-pitch face", L"Courier New", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NONCLIENTMETRICSW n = saved;
        n.iCaptionHeight = 34;
        if (c.face) wcsncpy(n.lfCaptionFont.lfFaceName, c.face, LF_FACESIZE - 1);
        if (c.height) n.lfCaptionFont.lfHeight = c.height;
        ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(n), &n, 0));
        SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        const SIZE after = CaptionInk(h, 400, 120);
        if (c.wider) {
            EXPECT_GT(after.cx, before.cx + 2);
        }
        if (c.taller) {
            EXPECT_GT(after.cy, before.cy + 2);
        }
        // Back to the old metrics, back to the old text.
        ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(saved), &saved, 0));
        SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        const SIZE back = CaptionInk(h, 400, 120);
        EXPECT_EQ(back.cx, before.cx);
        EXPECT_EQ(back.cy, before.cy);
    }
    // A new resolution scales the font with it.
    TavSetScreen(width, height, bits, dpi * 2);
    SetWindowPos(h, nullptr, 0, 0, 400, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    const SIZE scaled = CaptionInk(h, 400, 120);
    EXPECT_GT(scaled.cx, before.cx + 2);
    EXPECT_GT(scaled.cy, before.cy + 2);
}

TEST_F(CaptionFontTest, PaintsKeepOneFontUntilTheMetricsChange) {
    HWND h = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 100, nullptr, WS_EX_NOACTIVATE, 0, L"Title");
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const HFONT first = CaptionFont(false);
    ASSERT_EQ(GetObjectType(first), (DWORD)OBJ_FONT);
    for (int i = 0; i < 50; ++i) RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_EQ(CaptionFont(false), first);
    EXPECT_EQ(GetObjectType(first), (DWORD)OBJ_FONT);
    // The font is the metrics' own.
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(first, sizeof(lf), &lf), (int)sizeof(lf));
    EXPECT_EQ(lf.lfHeight, saved.lfCaptionFont.lfHeight);
    EXPECT_STREQ(lf.lfFaceName, saved.lfCaptionFont.lfFaceName);
    // Tool windows take the small caption font.
    LOGFONTW sm{};
    ASSERT_EQ(GetObjectW(CaptionFont(true), sizeof(sm), &sm), (int)sizeof(sm));
    EXPECT_STREQ(sm.lfFaceName, saved.lfSmCaptionFont.lfFaceName);
    // New metrics: a new font, the old one gone.
    NONCLIENTMETRICSW n = saved;
    n.lfCaptionFont.lfHeight = -20;
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(n), &n, 0));
    const HFONT second = CaptionFont(false);
    ASSERT_EQ(GetObjectW(second, sizeof(lf), &lf), (int)sizeof(lf));
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(GetObjectType(first), 0u);
}

}  // namespace
