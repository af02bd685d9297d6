// The wizard on a virtual X server with the test as its window manager: the
// restored frame's smallest size is in its size hints, and a smaller size the
// manager gives anyway is taken: the frame is laid out at it, its caption
// buttons at the top right corner and its status bar along the bottom as
// at its first size, and it asks the manager for no other size.
#include "tests/app/AppTestSupport.h"

// The test framework before the X headers, whose macros (None, Bool) would
// break it.
#include <gtest/gtest.h>

#include "tests/app/OnScreenSupport.h"

#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string ResizeOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof(buffer), pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The pixels of a window's corner, w0 x h0 inside its border at its top
// right (top) or bottom right, as 0xRRGGBB rows; a maximized frame's border
// lies off the screen.
std::vector<unsigned long> Corner(Display* x, Window w, int w0, int h0, bool top) {
    constexpr int kInset = 8;
    XWindowAttributes a{};
    std::vector<unsigned long> out;
    if (!XGetWindowAttributes(x, w, &a) || a.width < w0 + 2 * kInset || a.height < h0 + 2 * kInset) return out;
    XImage* image = XGetImage(x, w, a.width - kInset - w0, top ? kInset : a.height - kInset - h0, w0, h0, AllPlanes,
                              ZPixmap);
    if (image == nullptr) return out;
    for (int py = 0; py < h0; ++py)
        for (int px = 0; px < w0; ++px) out.push_back(XGetPixel(image, px, py) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

template <typename Condition>
bool ResizeWaitUntil(Condition condition) {
    return apptest::WaitPatiently(condition);
}

// The wizard on a virtual X server, its file selection closed and its frame,
// started maximized, given its own size by a double click on its caption,
// with its smallest size in the size hints.
class WizardOutsideResize : public ::testing::Test {
protected:
    void StartRestored(const char* scratch) {
        if (!onscreen::XToolsInstalled()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(screen.Start());
        x = screen.X();
        dir.emplace(scratch);
        child.pid = onscreen::StartWizardProgram(*dir, false);
        ASSERT_GT(child.pid, 0);
        auto find = [](const std::string& name) {
            return ResizeOutput(apptest::PatientTimeout() + "xdotool search --sync --onlyvisible --name '^" + name +
                                "$' 2>/dev/null | head -1");
        };
        ASSERT_NE(find("Select file\\(s\\) to repair"), "");
        ResizeOutput("xdotool key Escape");
        id = find("Taviro for PDF Repair - Ver 15.01");
        ASSERT_NE(id, "");
        frame = (Window)strtoul(id.c_str(), nullptr, 10);
        XSetErrorHandler(IgnoreXErrors);
        XWindowAttributes maximized{};
        ASSERT_TRUE(XGetWindowAttributes(x, frame, &maximized));
        ResizeOutput("xdotool mousemove " + std::to_string(maximized.x + maximized.width / 2) + " " +
                     std::to_string(maximized.y + 14) + " click --repeat 2 --delay 100 1");
        ASSERT_TRUE(ResizeWaitUntil([&] {
            XWindowAttributes now{};
            return XGetWindowAttributes(x, frame, &now) && now.width < maximized.width;
        })) << "the frame stays maximized";
        long supplied = 0;
        ASSERT_TRUE(ResizeWaitUntil([&] {
            return XGetWMNormalHints(x, frame, &hints, &supplied) && (hints.flags & PMinSize) &&
                   hints.min_width > 200 && hints.min_height > 200;
        })) << "no smallest size in the hints";
    }

    onscreen::Screen screen;
    Display* x = nullptr;
    std::optional<apptest::ScratchDir> dir;
    apptest::ChildProcess child;
    std::string id;  // the frame's, as xdotool names it
    Window frame = 0;
    XSizeHints hints{};
};

}  // namespace

TEST_F(WizardOutsideResize, TheManagerKnowsTheSmallestSizeAndASmallerOneIsLaidOut) {
    ASSERT_NO_FATAL_FAILURE(StartRestored("outside-resize"));
    if (IsSkipped()) return;
    XWindowAttributes first{};
    ASSERT_TRUE(XGetWindowAttributes(x, frame, &first));
    EXPECT_LE(hints.min_width, first.width);
    EXPECT_LE(hints.min_height, first.height);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int cornerWidth = 120, cornerHeight = 16;
    const std::vector<unsigned long> topBefore = Corner(x, frame, cornerWidth, cornerHeight, true);
    const std::vector<unsigned long> bottomBefore = Corner(x, frame, cornerWidth, cornerHeight, false);
    ASSERT_FALSE(topBefore.empty());

    // The test manages the windows from here: the program's requests come
    // to it and are not carried out.
    XSelectInput(x, DefaultRootWindow(x), SubstructureRedirectMask);
    XSync(x, False);
    const int width = hints.min_width - 150, height = hints.min_height - 120;
    XMoveResizeWindow(x, frame, first.x, first.y, width, height);
    XSync(x, False);
    // Pixels that differ by more than a shade (the caption's gradient
    // follows the width); -1 when a corner could not be read.
    auto differ = [](const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
        if (a.size() != b.size() || a.empty()) return -1;
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift : {0, 8, 16})
                if (std::abs((int)((a[i] >> shift) & 0xFF) - (int)((b[i] >> shift) & 0xFF)) > 16) {
                    ++n;
                    break;
                }
        return n;
    };
    std::vector<unsigned long> topAfter, bottomAfter;
    const bool laidOut = ResizeWaitUntil([&] {
        topAfter = Corner(x, frame, cornerWidth, cornerHeight, true);
        bottomAfter = Corner(x, frame, cornerWidth, cornerHeight, false);
        const int top = differ(topAfter, topBefore), bottom = differ(bottomAfter, bottomBefore);
        return top >= 0 && top <= 10 && bottom >= 0 && bottom <= 10;
    });
    EXPECT_TRUE(laidOut) << "the caption buttons or the status bar are not at the corners of " << width << " x "
                         << height << ": " << differ(topAfter, topBefore) << " and " << differ(bottomAfter, bottomBefore)
                         << " pixels differ";
    int asked = 0;
    while (XPending(x)) {
        XEvent ev;
        XNextEvent(x, &ev);
        if (ev.type == ConfigureRequest && ev.xconfigurerequest.window == frame) ++asked;
    }
    EXPECT_EQ(asked, 0) << "the wizard asked the manager for another size";
}

// Without a window manager nobody keeps the wizard at its smallest size but
// the wizard: sized below it from outside, it takes its smallest size again.
TEST_F(WizardOutsideResize, WithoutAManagerTheSmallestSizeIsKept) {
    ASSERT_NO_FATAL_FAILURE(StartRestored("outside-resize-kept"));
    if (IsSkipped()) return;
    ResizeOutput("xdotool windowsize " + id + " " + std::to_string(hints.min_width - 150) + " " +
                 std::to_string(hints.min_height - 120));
    XWindowAttributes now{};
    EXPECT_TRUE(ResizeWaitUntil([&] {
        return XGetWindowAttributes(x, frame, &now) && now.width >= hints.min_width && now.height >= hints.min_height;
    })) << now.width << " x " << now.height << ", the smallest " << hints.min_width << " x " << hints.min_height;
}

// The X headers' macros end with this file: the sources compiled after it in
// one batch use these names.
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Success
#undef Always
