// A compositing manager (xcompmgr) on a virtual X server, for tests that
// read what the composed screen shows: the manager as a child process,
// another program's window of one colour, and a pixel of the root window.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class Compositor {
public:
    bool Start(const std::string& display) {
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            execlp("xcompmgr", "xcompmgr", "-d", display.c_str(), (char*)nullptr);
            _exit(127);
        }
        return pid_ > 0;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    ~Compositor() { Stop(); }

    // Another program's window of one colour (0xRRGGBB), beneath the others.
    static ::Window Foreign(::Display* x, int left, int top, int width, int height, unsigned long rgb) {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = rgb;
        ::Window w = XCreateWindow(x, DefaultRootWindow(x), left, top, width, height, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XMapWindow(x, w);
        XLowerWindow(x, w);
        XSync(x, False);
        return w;
    }
    static void Recolour(::Display* x, ::Window w, unsigned long rgb) {
        XSetWindowBackground(x, w, rgb);
        XClearWindow(x, w);
        XSync(x, False);
    }
    // What the screen shows at a point (the root window, as composed), as
    // 0xRRGGBB; ~0 when it cannot be read.
    static unsigned long ScreenAt(::Display* x, int sx, int sy) {
        XImage* image = XGetImage(x, DefaultRootWindow(x), sx, sy, 1, 1, AllPlanes, ZPixmap);
        if (!image) return ~0ul;
        const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return p;
    }
    // Whether `shown` (0xBBGGRR) is `top` at `alpha` (0..255) over `under`,
    // channel by channel, within 3.
    static bool Blended(unsigned long shown, unsigned long top, unsigned alpha, unsigned long under) {
        auto ch = [&](int shift) {
            const int t = (top >> shift) & 0xFF, u = (under >> shift) & 0xFF, s = (shown >> shift) & 0xFF;
            return std::abs(s - (int)((t * alpha + u * (255 - alpha)) / 255)) <= 3;
        };
        return ch(0) && ch(8) && ch(16);
    }

private:
    pid_t pid_ = -1;
};
