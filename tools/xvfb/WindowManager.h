// A window manager of the system's (openbox) on a virtual X server, for
// tests of what a managing desktop does with the program's windows: the
// manager as a child process, ready once it manages a window.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class WindowManager {
public:
    bool Start(const std::string& display) {
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            setenv("DISPLAY", display.c_str(), 1);
            execlp("openbox", "openbox", "--sm-disable", (char*)nullptr);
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
    ~WindowManager() { Stop(); }

    // The root's property of 32-bit items of a type (empty when missing).
    static std::vector<long> RootItems(::Display* x, const char* name, Atom type) {
        Atom got = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        XSync(x, False);
        if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, name, False), 0, 64, False, type, &got,
                               &format, &count, &after, &data) == Success &&
            got == type && format == 32)
            out.assign((long*)data, (long*)data + count);
        if (data) XFree(data);
        return out;
    }
    // The work area of the first desktop (x, y, width, height; empty while
    // the manager has not said).
    static std::vector<long> WorkArea(::Display* x) {
        std::vector<long> area = RootItems(x, "_NET_WORKAREA", XA_CARDINAL);
        if (area.size() > 4) area.resize(4);
        return area.size() == 4 ? area : std::vector<long>{};
    }
    // A window of the caller's own, mapped; whether the manager manages it
    // (in its client list) yet.
    static ::Window Probe(::Display* x) {
        const ::Window w = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(x, w);
        XSync(x, False);
        return w;
    }
    static bool Manages(::Display* x, ::Window w) {
        const std::vector<long> managed = RootItems(x, "_NET_CLIENT_LIST", XA_WINDOW);
        return std::find(managed.begin(), managed.end(), (long)w) != managed.end();
    }

private:
    pid_t pid_ = -1;
};
