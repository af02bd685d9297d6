// A ribbon that takes the frame's caption, on a real screen: while a
// compositing manager runs, its caption lies on glass and shows another
// program's window beneath; without one it is painted.
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"

#include "display/xdisplay.h"
#include "tools/xvfb/XvfbServer.h"

#include <gtest/gtest.h>

#include "tools/xvfb/Compositor.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Pumps until `done`, at most `seconds`.
bool PumpUntil(const std::function<bool()>& done, int seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

class CGlassFrame : public CRuzaFrameWnd {
public:
    void PostNcDestroy() override {}
};

class RibbonGlassCaption : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbServer::Installed("Xvfb") || !XvfbServer::Installed("xcompmgr"))
            GTEST_SKIP() << "Xvfb or xcompmgr is not installed (tools/deps.sh installs them)";
        ASSERT_TRUE(server.Start());
        setenv("DISPLAY", server.Name().c_str(), 1);
        ASSERT_TRUE(TavStartDisplay());
        x = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(x, nullptr);
    }
    void TearDown() override {
        StopCompositor();
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (frame.GetSafeHwnd() != NULL) frame.DestroyWindow();
        Pump();
        if (x != nullptr) {
            if (under) XDestroyWindow(x, under);
            XCloseDisplay(x);
        }
        TavStopDisplay();
        server.Stop();
    }

    // The frame at (100, 100), 500 x 400, of `style`, its ribbon taking the
    // caption.
    void OpenFrame(DWORD style) {
        ASSERT_TRUE(frame.Create(NULL, _T("Glass"), style | WS_VISIBLE, CRect(100, 100, 600, 500)));
        ASSERT_TRUE(bar.Create(&frame));
        frame.AddControlBar(&bar);
        bar.SetReplaceFrameCaption(TRUE);
        bar.AddCategory(new CRuzaRibbonCategory(&bar, L"Home"));
        frame.RecalcLayout();
        Pump();
    }

    bool StartCompositor() { return compositor.Start(server.Name()); }
    void StopCompositor() { compositor.Stop(); }
    static BOOL Composed() {
        BOOL on = FALSE;
        return DwmIsCompositionEnabled(&on) == S_OK && on;
    }

    // Another program's window of one colour, beneath ours.
    void Beneath(int left, int top, int width, int height, unsigned long rgb) {
        under = Compositor::Foreign(x, left, top, width, height, rgb);
    }
    void Recolour(unsigned long rgb) { Compositor::Recolour(x, under, rgb); }
    // What the screen shows there (the root window, as composed).
    COLORREF ScreenAt(int sx, int sy) {
        const unsigned long p = Compositor::ScreenAt(x, sx, sy);
        return p == ~0ul ? CLR_INVALID : RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // `top` at `alpha` over `beneath`, channel by channel, within 3.
    static bool Near(COLORREF shown, COLORREF top, unsigned alpha, COLORREF beneath) {
        return shown != CLR_INVALID && Compositor::Blended(shown, top, alpha, beneath);
    }

    XvfbServer server;
    Display* x = nullptr;
    ::Window under = 0;
    Compositor compositor;
    CGlassFrame frame;
    CRuzaRibbonBar bar;
};

}  // namespace

TEST_F(RibbonGlassCaption, TheCaptionIsGlassWhileAManagerComposesAndPaintedWithoutOne) {
    // The frame at (100, 100), 500 x 400, over another program's red window.
    Beneath(100, 100, 500, 400, 0xFF0000);
    ASSERT_NO_FATAL_FAILURE(OpenFrame(WS_POPUP));
    CRect caption = bar.GetCaptionRect();
    ASSERT_GT(caption.Height(), 4);
    // In the caption, clear of its centred title; and below it, in the
    // bar's panels.
    const CPoint inCaption(100 + caption.right - 20, 100 + caption.top + 2);
    CRect window;
    bar.GetWindowRect(window);
    const CPoint belowCaption(inCaption.x, window.bottom - 4);
    const COLORREF face = GetGlobalData().colorBarFace;

    // No manager: the caption is painted.
    EXPECT_FALSE(Composed());
    EXPECT_TRUE(PumpUntil([&] { return ScreenAt(inCaption.x, inCaption.y) == face; }))
        << std::hex << ScreenAt(inCaption.x, inCaption.y);
    EXPECT_FALSE(bar.IsOnGlass());
    const COLORREF panels = ScreenAt(belowCaption.x, belowCaption.y);

    // A manager starts: the frame's top becomes glass down to the caption's
    // bottom, and the window beneath shows through it.
    ASSERT_TRUE(StartCompositor());
    ASSERT_TRUE(PumpUntil(Composed, 20));
    const COLORREF glass = GetSysColor(COLOR_ACTIVECAPTION);
    EXPECT_TRUE(PumpUntil([&] { return Near(ScreenAt(inCaption.x, inCaption.y), glass, 0x80, RGB(255, 0, 0)); }))
        << std::hex << ScreenAt(inCaption.x, inCaption.y);
    EXPECT_TRUE(bar.IsOnGlass());
    Recolour(0x0000FF);
    EXPECT_TRUE(PumpUntil([&] { return Near(ScreenAt(inCaption.x, inCaption.y), glass, 0x80, RGB(0, 0, 255)); }))
        << std::hex << ScreenAt(inCaption.x, inCaption.y);
    EXPECT_EQ(ScreenAt(belowCaption.x, belowCaption.y), panels);

    // The manager ends: the caption is painted again.
    StopCompositor();
    EXPECT_TRUE(PumpUntil([&] { return !Composed() && ScreenAt(inCaption.x, inCaption.y) == face; }))
        << std::hex << ScreenAt(inCaption.x, inCaption.y);
    EXPECT_FALSE(bar.IsOnGlass());
    EXPECT_EQ(ScreenAt(belowCaption.x, belowCaption.y), panels);
}

TEST_F(RibbonGlassCaption, AFrameWithACaptionShowsTheRibbonsCaptionAloneOnGlass) {
    // An ordinary frame with a caption, its ribbon taking the caption.
    ASSERT_NO_FATAL_FAILURE(OpenFrame(WS_OVERLAPPEDWINDOW));
    ASSERT_TRUE(StartCompositor());
    ASSERT_TRUE(PumpUntil(Composed, 20));
    // The frame's top is the ribbon's: no caption of the window system's
    // above it, and the ribbon's caption at the frame's top on glass.
    CRect window, client;
    const auto clientTop = [&] {
        frame.GetWindowRect(window);
        frame.GetClientRect(client);
        frame.ClientToScreen(client);
        return client.top;
    };
    EXPECT_TRUE(PumpUntil([&] { return clientTop() == window.top; }))
        << "client top " << client.top << ", window top " << window.top;
    EXPECT_TRUE(bar.IsOnGlass());
    CRect barWindow;
    bar.GetWindowRect(barWindow);
    EXPECT_EQ(barWindow.top, window.top);
}

namespace {

// The ribbon's own caption buttons (minimize, maximize, close), found by
// their place along the caption.
std::vector<CRuzaBaseRibbonElement*> CaptionButtonsOf(CRuzaRibbonBar& bar) {
    std::vector<CRuzaBaseRibbonElement*> found;
    const CRect caption = bar.GetCaptionRect();
    for (int x = caption.right - 1; x >= caption.left; --x) {
        CRuzaBaseRibbonElement* hit = bar.HitTest(CPoint(x, caption.CenterPoint().y));
        if (hit != NULL && hit->IsKindOf(RUNTIME_CLASS(CRuzaRibbonCaptionButton)) &&
            std::find(found.begin(), found.end(), hit) == found.end())
            found.push_back(hit);
    }
    return found;
}

}  // namespace

// The base look draws the caption buttons' signs in black; on glass they
// keep their ink instead of turning into glass themselves.
TEST_F(RibbonGlassCaption, TheCaptionButtonsKeepTheirSignsOnGlass) {
    Beneath(100, 100, 500, 400, 0xFF0000);
    ASSERT_NO_FATAL_FAILURE(OpenFrame(WS_OVERLAPPEDWINDOW));
    ASSERT_TRUE(StartCompositor());
    ASSERT_TRUE(PumpUntil([&] { return Composed() && bar.IsOnGlass(); }, 20));
    const std::vector<CRuzaBaseRibbonElement*> buttons = CaptionButtonsOf(bar);
    ASSERT_EQ(buttons.size(), 3u);
    // Dark ink somewhere in each button, where the glass alone (the caption
    // colour over red) is nowhere that dark.
    auto inked = [&](const CRect& rect) {
        CRect screen = rect;
        bar.ClientToScreen(screen);
        for (int y = screen.top; y < screen.bottom; ++y)
            for (int x = screen.left; x < screen.right; ++x) {
                const COLORREF p = ScreenAt(x, y);
                if (p != CLR_INVALID && GetRValue(p) < 64 && GetGValue(p) < 64 && GetBValue(p) < 64) return true;
            }
        return false;
    };
    for (CRuzaBaseRibbonElement* button : buttons)
        EXPECT_TRUE(PumpUntil([&] { return inked(button->GetRect()); }, 20))
            << "no sign on button " << std::hex << button->GetID();
    // So do the caption toolbar's customize arrow and the frame's title
    // (plain text here: no theme services), centred in the caption.
    EXPECT_TRUE(PumpUntil([&] { return inked(bar.GetQuickAccessToolbar().GetRect()); }, 20));
    CRect title = bar.GetCaptionRect();
    title.DeflateRect(title.Width() / 3, 0);
    EXPECT_TRUE(PumpUntil([&] { return inked(title); }, 20));
}

// Without a compositing manager the base look draws no caption: the ribbon's
// caption is the frame's only one, at the frame's top.
TEST_F(RibbonGlassCaption, WithoutAManagerTheRibbonsCaptionIsTheOnlyOne) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame(WS_OVERLAPPEDWINDOW));
    ASSERT_FALSE(Composed());
    ASSERT_FALSE(bar.GetCaptionRect().IsRectEmpty());
    EXPECT_EQ(CaptionButtonsOf(bar).size(), 3u);
    CRect window, barWindow;
    frame.GetWindowRect(window);
    bar.GetWindowRect(barWindow);
    // Only the frame's border above the ribbon: no caption of the window
    // system's with buttons of its own.
    EXPECT_NE(frame.GetStyle() & WS_CAPTION, (DWORD)WS_CAPTION);
    EXPECT_LT(barWindow.top - window.top, ::GetSystemMetrics(SM_CYCAPTION))
        << "window top " << window.top << ", ribbon top " << barWindow.top;
}
