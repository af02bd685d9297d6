// Composition with a real compositing manager (xcompmgr) on the test's own
// server: the composition queries follow it as it starts and ends, a frame
// extended into its client area shows glass over another program's window,
// and translucent layered windows blend with other programs' windows while
// it runs and with the desktop colour when none does.
#include "tests/platform/display/display_fixture.h"

#include "user/dwmapi.h"
#include "tools/xvfb/Compositor.h"

#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using dtest::Pump;
using dtest::PumpUntil;

int g_compositionChanges = 0;

// Paints a black band 40 pixels high with a green square in it (drawn
// without alpha, as plain drawing is), and white below with a black square.
LRESULT CALLBACK GlassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DWMCOMPOSITIONCHANGED) ++g_compositionChanges;
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        RECT band{0, 0, rc.right, 40}, body{0, 40, rc.right, rc.bottom}, square{150, 10, 170, 30};
        RECT dark{20, 100, 60, 140};
        FillRect(dc, &band, (HBRUSH)GetStockObject(BLACK_BRUSH));
        FillRect(dc, &body, (HBRUSH)GetStockObject(WHITE_BRUSH));
        FillRect(dc, &dark, (HBRUSH)GetStockObject(BLACK_BRUSH));
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(dc, &square, green);
        DeleteObject(green);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class Composition : public dtest::DisplayTest {
protected:
    void SetUp() override {
        if (!XvfbServer::Installed("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed (tools/deps.sh installs it)";
        DisplayTest::SetUp();
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = GlassProc;
            wc.lpszClassName = L"CompositionGlass";
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        g_compositionChanges = 0;
    }
    void TearDown() override {
        compositor.Stop();
        for (::Window w : foreign) XDestroyWindow(x, w);
        DisplayTest::TearDown();
    }

    static BOOL Composed() {
        BOOL on = 2;
        return DwmIsCompositionEnabled(&on) == S_OK ? on : 2;
    }
    // A manager takes a while to start on a busy machine: up to twenty
    // seconds.
    static bool PumpLong(const std::function<bool()>& done) {
        for (int i = 0; i < 4; ++i)
            if (PumpUntil(done)) return true;
        return false;
    }
    bool StartCompositor() { return compositor.Start(server.Name()) && PumpLong([] { return Composed() == TRUE; }); }

    // Another program's window of one colour, above ours until lowered.
    ::Window Foreign(int left, int top, int width, int height, unsigned long rgb) {
        const ::Window w = Compositor::Foreign(x, left, top, width, height, rgb);
        foreign.push_back(w);
        return w;
    }
    void Recolour(::Window w, unsigned long rgb) { Compositor::Recolour(x, w, rgb); }
    // What the screen shows (the root window, as composed).
    COLORREF ScreenAt(int sx, int sy) {
        const unsigned long p = Compositor::ScreenAt(x, sx, sy);
        return p == ~0ul ? CLR_INVALID : RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    int Depth(HWND h) {
        XWindowAttributes a{};
        const ::Window w = (::Window)TavGetDisplayWindow(h);
        return w && XGetWindowAttributes(x, w, &a) ? a.depth : 0;
    }
    bool Viewable(HWND h) {
        XWindowAttributes a{};
        const ::Window w = (::Window)TavGetDisplayWindow(h);
        return w && XGetWindowAttributes(x, w, &a) && a.map_state == IsViewable;
    }
    // `top` at `alpha` (0..255) over `under`, channel by channel, within 3.
    static bool Near(COLORREF shown, COLORREF top, unsigned alpha, COLORREF under) {
        return shown != CLR_INVALID && Compositor::Blended(shown, top, alpha, under);
    }

    Compositor compositor;
    std::vector<::Window> foreign;
};

TEST_F(Composition, GlassShowsAnotherProgramsWindowThroughItWhileAManagerComposes) {
    ::Window under = Foreign(100, 100, 300, 200, 0xFF0000);
    HWND h = Make(WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, 0, L"CompositionGlass");
    ASSERT_TRUE(h);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(h) && ScreenAt(110, 110) == RGB(0, 0, 0); }));
    // No manager: composition is off, the frame cannot be extended and the
    // band shows as painted.
    EXPECT_EQ(Composed(), FALSE);
    const MARGINS band{0, 0, 40, 0};
    EXPECT_EQ(DwmExtendFrameIntoClientArea(h, &band), DWM_E_COMPOSITIONDISABLED);
    EXPECT_EQ(Depth(h), 24);

    // A manager starts: the windows hear of it and the band becomes glass.
    ASSERT_TRUE(StartCompositor());
    ASSERT_TRUE(PumpUntil([] { return g_compositionChanges == 1; }));
    ASSERT_EQ(DwmExtendFrameIntoClientArea(h, &band), S_OK);
    const COLORREF glass = GetSysColor(COLOR_ACTIVECAPTION);
    EXPECT_TRUE(PumpUntil([&] { return Depth(h) == 32 && Near(ScreenAt(110, 110), glass, 0x80, RGB(255, 0, 0)); }))
        << std::hex << ScreenAt(110, 110);
    // What is drawn on the glass, and the rest of the window, stay opaque.
    EXPECT_EQ(ScreenAt(100 + 160, 100 + 20), RGB(0, 255, 0));
    EXPECT_EQ(ScreenAt(110, 100 + 60), RGB(255, 255, 255));
    EXPECT_EQ(ScreenAt(100 + 40, 100 + 120), RGB(0, 0, 0));
    // The window beneath changes: the glass follows it.
    Recolour(under, 0x0000FF);
    EXPECT_TRUE(PumpUntil([&] { return Near(ScreenAt(110, 110), glass, 0x80, RGB(0, 0, 255)); }))
        << std::hex << ScreenAt(110, 110);
    // The whole client area as glass: the black square in the body is
    // glass too; white and green stay opaque.
    const MARGINS sheet{-1, -1, -1, -1};
    ASSERT_EQ(DwmExtendFrameIntoClientArea(h, &sheet), S_OK);
    EXPECT_TRUE(PumpUntil([&] { return Near(ScreenAt(100 + 40, 100 + 120), glass, 0x80, RGB(0, 0, 255)); }))
        << std::hex << ScreenAt(100 + 40, 100 + 120);
    EXPECT_EQ(ScreenAt(110, 100 + 60), RGB(255, 255, 255));
    EXPECT_EQ(ScreenAt(100 + 160, 100 + 20), RGB(0, 255, 0));
    ASSERT_EQ(DwmExtendFrameIntoClientArea(h, &band), S_OK);
    EXPECT_TRUE(PumpUntil([&] { return ScreenAt(100 + 40, 100 + 120) == RGB(0, 0, 0); }));

    // The manager ends: composition is off again, the glass is gone and
    // the band shows as painted.
    compositor.Stop();
    ASSERT_TRUE(PumpLong([] { return Composed() == FALSE && g_compositionChanges == 2; }));
    EXPECT_TRUE(PumpUntil([&] { return Depth(h) == 24 && ScreenAt(110, 110) == RGB(0, 0, 0); }))
        << std::hex << ScreenAt(110, 110);
    EXPECT_EQ(DwmExtendFrameIntoClientArea(h, &band), DWM_E_COMPOSITIONDISABLED);
}

TEST_F(Composition, ADisplayStartedWhereAManagerRunsComposesAtOnceAndHeadlessDoesNot) {
    ASSERT_TRUE(StartCompositor());
    TavStopDisplay();
    EXPECT_EQ(Composed(), FALSE);
    ASSERT_TRUE(TavStartDisplay());
    EXPECT_EQ(Composed(), TRUE);
}

TEST_F(Composition, TranslucentWindowsBlendWithOtherProgramsOnlyWhileAManagerComposes) {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"CompositionRed";
        wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
        return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    // A desktop colour of its own, that neither window has.
    const INT index = COLOR_DESKTOP;
    const COLORREF saved = GetSysColor(COLOR_DESKTOP), desktop = RGB(0, 200, 0);
    ASSERT_TRUE(SetSysColors(1, &index, &desktop));
    struct Restore {
        INT index;
        COLORREF colour;
        ~Restore() { SetSysColors(1, &index, &colour); }
    } restore{index, saved};
    // A fade (one alpha for the window) and a shadow (pixels with their
    // own alpha), each over another program's blue window.
    struct Case {
        const char* name;
        bool perPixel;
        bool composed;
    };
    const Case cases[] = {
        {"fade, no manager", false, false},
        {"shadow, no manager", true, false},
        {"fade, composed", false, true},
        {"shadow, composed", true, true},
    };
    Foreign(100, 100, 200, 100, 0x0000FF);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.composed && Composed() != TRUE) ASSERT_TRUE(StartCompositor());
        HWND h = Make(WS_POPUP, 120, 120, 60, 40, nullptr, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED,
                      L"CompositionRed");
        ASSERT_TRUE(h);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        if (k.perPixel) {
            // Red at alpha 0x80, premultiplied.
            HDC screen = GetDC(nullptr);
            HDC mem = CreateCompatibleDC(screen);
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bi.bmiHeader.biWidth = 60;
            bi.bmiHeader.biHeight = -40;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
            ASSERT_TRUE(dib);
            for (int i = 0; i < 60 * 40; ++i) ((uint32_t*)bits)[i] = 0x80800000u;
            HGDIOBJ old = SelectObject(mem, dib);
            POINT at{120, 120}, from{0, 0};
            SIZE size{60, 40};
            BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            ASSERT_TRUE(UpdateLayeredWindow(h, screen, &at, &size, mem, &from, 0, &blend, ULW_ALPHA));
            SelectObject(mem, old);
            DeleteObject(dib);
            DeleteDC(mem);
            ReleaseDC(nullptr, screen);
        } else {
            ASSERT_TRUE(SetLayeredWindowAttributes(h, 0, 0x80, LWA_ALPHA));
        }
        // With a manager the blue window shows through; without one the
        // program cannot see it and blends with the desktop colour.
        const COLORREF beneath = k.composed ? RGB(0, 0, 255) : desktop;
        EXPECT_TRUE(PumpUntil([&] { return Viewable(h) && Near(ScreenAt(130, 130), RGB(255, 0, 0), 0x80, beneath); }))
            << std::hex << ScreenAt(130, 130);
        EXPECT_EQ(Depth(h), k.composed ? 32 : 24);
        DestroyWindow(h);
        Pump();
    }
}

}  // namespace
