// How fast a repaint of a whole 1280×1024 window reaches an X server.
//
//   bench_display [--frames N]
//
// Starts a virtual X server of its own (Xvfb, a screen wide enough for both
// windows side by side) and, in one run, alternately:
//  - repairs a 1280×1024 top-level window of the platform: invalidates it
//    all, lets it paint (one fill) and runs the message loop until the
//    display has put the damage on the server and the server has it;
//  - puts a plain image of the same size on an X window of its own and
//    waits for the server (shared memory where the server offers it, as the
//    display does).
// Prints frames per second of each and their ratio of times; the goals are
// at least 100 repairs a second and a ratio of at most 1.5 (exit status 1
// when one is missed).
#include "display/xdisplay.h"
#include "tools/xvfb/XvfbServer.h"
#include "../BenchTiming.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;
constexpr int kWidth = 1280, kHeight = 1024;

int g_frame = 0;

LRESULT CALLBACK PaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // A new colour each frame, so every pixel changes.
        HBRUSH brush = CreateSolidBrush(RGB(g_frame * 7 & 0xFF, g_frame * 13 & 0xFF, 128));
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Handles everything queued; the last look found the queue empty, so the
// display has put its changes on the server and waited for it.
void Settle() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

double RepairOnce(HWND hwnd) {
    const auto start = Clock::now();
    ++g_frame;
    InvalidateRect(hwnd, nullptr, FALSE);
    Settle();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A plain put of the same size through a connection of its own.
class PlainPut {
public:
    bool Open() {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) return false;
        const int screen = DefaultScreen(dpy_);
        XSetWindowAttributes attrs{};
        attrs.override_redirect = True;
        // Beside the program's window, so that neither hides the other.
        win_ = XCreateWindow(dpy_, RootWindow(dpy_, screen), kWidth, 0, kWidth, kHeight, 0, 24, InputOutput,
                             DefaultVisual(dpy_, screen), CWOverrideRedirect, &attrs);
        XMapWindow(dpy_, win_);
        gc_ = XCreateGC(dpy_, win_, 0, nullptr);
        shm_ = XShmQueryExtension(dpy_);
        if (shm_) {
            image_ = XShmCreateImage(dpy_, DefaultVisual(dpy_, screen), 24, ZPixmap, nullptr, &info_, kWidth, kHeight);
            info_.shmid = shmget(IPC_PRIVATE, (size_t)image_->bytes_per_line * kHeight, IPC_CREAT | 0600);
            info_.shmaddr = image_->data = (char*)shmat(info_.shmid, nullptr, 0);
            info_.readOnly = True;
            XShmAttach(dpy_, &info_);
            XSync(dpy_, False);
            shmctl(info_.shmid, IPC_RMID, nullptr);
        } else {
            pixels_.assign((size_t)kWidth * kHeight, 0);
            image_ = XCreateImage(dpy_, DefaultVisual(dpy_, screen), 24, ZPixmap, 0, (char*)pixels_.data(), kWidth,
                                  kHeight, 32, kWidth * 4);
        }
        XSync(dpy_, False);
        return image_ != nullptr;
    }
    double Once(int frame) {
        const auto start = Clock::now();
        memset(image_->data, frame & 0xFF, (size_t)image_->bytes_per_line * kHeight);
        if (shm_) XShmPutImage(dpy_, win_, gc_, image_, 0, 0, 0, 0, kWidth, kHeight, False);
        else XPutImage(dpy_, win_, gc_, image_, 0, 0, 0, 0, kWidth, kHeight);
        XSync(dpy_, False);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    bool Shared() const { return shm_; }
    ~PlainPut() {
        if (!dpy_) return;
        if (shm_ && image_) XShmDetach(dpy_, &info_);
        if (image_) {
            if (!shm_) image_->data = nullptr;
            else shmdt(info_.shmaddr);
            XDestroyImage(image_);
        }
        XCloseDisplay(dpy_);
    }

private:
    Display* dpy_ = nullptr;
    Window win_ = 0;
    GC gc_ = nullptr;
    bool shm_ = false;
    XImage* image_ = nullptr;
    XShmSegmentInfo info_{};
    std::vector<uint32_t> pixels_;
};

}  // namespace

int main(int argc, char** argv) {
    int frames = 200;
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--frames") == 0) frames = std::max(10, atoi(argv[++i]));
    if (!XvfbServer::Installed()) {
        fprintf(stderr, "Xvfb is not installed (tools/deps.sh installs it)\n");
        return 2;
    }
    XvfbServer server;
    if (!server.Start("2560x1024x24")) {
        fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    setenv("DISPLAY", server.Name().c_str(), 1);
    if (!TavStartDisplay()) return 2;

    WNDCLASSW wc{};
    wc.lpfnWndProc = PaintProc;
    wc.lpszClassName = L"DisplayBench";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, L"DisplayBench", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
    PlainPut plain;
    if (!hwnd || !plain.Open()) return 2;
    Settle();
    for (int i = 0; i < 10; ++i) {  // warm up both
        RepairOnce(hwnd);
        plain.Once(i);
    }
    std::vector<double> ours, theirs;
    for (int i = 0; i < frames; ++i) {
        ours.push_back(RepairOnce(hwnd));
        theirs.push_back(plain.Once(i));
    }
    DestroyWindow(hwnd);
    Settle();
    TavStopDisplay();

    const double a = Median(ours), b = Median(theirs);
    const double ratio = a / b;
    const double perSecond = 1.0 / a;
    const bool met = perSecond >= 100 && ratio <= 1.5;
    printf("1280x1024 window repaired and on the server: %.2f ms (%.0f a second); plain %s put: %.2f ms; "
           "ratio %.2f (goals at least 100 a second and at most 1.50: %s)\n",
           a * 1e3, perSecond, plain.Shared() ? "shared-memory" : "image", b * 1e3, ratio, met ? "met" : "missed");
    return met ? 0 : 1;
}
