// The screen as the server has it: the root window's size, the monitors of
// the RandR extension, the window manager's work area and the resolution
// from the X resources (Xft.dpi) or the screen's size in millimetres.
#include "platform/display/src/x11_internal.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tx11 {

namespace {

// Resolutions the platform's metrics scale by: the nearest step of 24.
int Dpi(Conn& c) {
    double dpi = 0;
    if (const char* resources = XResourceManagerString(c.dpy)) {
        if (const char* at = strstr(resources, "Xft.dpi:")) dpi = atof(at + 8);
    }
    if (dpi <= 0) {
        const int mm = DisplayWidthMM(c.dpy, c.screen);
        if (mm > 0) dpi = DisplayWidth(c.dpy, c.screen) * 25.4 / mm;
    }
    if (dpi < 96 || dpi > 480) return 96;
    return (int)std::lround(dpi / 24.0) * 24;
}

bool WorkArea(Conn& c, RECT* out) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.dpy, c.root, c.atoms.netWorkarea, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) != Success)
        return false;
    bool ok = type == XA_CARDINAL && format == 32 && count >= 4;
    if (ok) {
        const long* v = (const long*)data;
        *out = RECT{(LONG)v[0], (LONG)v[1], (LONG)(v[0] + v[2]), (LONG)(v[1] + v[3])};
        ok = out->right > out->left && out->bottom > out->top;
    }
    if (data) XFree(data);
    return ok;
}

}  // namespace

void ReadScreen(Conn& c) {
    const int width = DisplayWidth(c.dpy, c.screen), height = DisplayHeight(c.dpy, c.screen);
    TavSetScreen(width, height, 32, Dpi(c));

    std::vector<RECT> monitors;
    int count = 0;
    if (c.randrEvent >= 0) {
        if (XRRMonitorInfo* info = XRRGetMonitors(c.dpy, c.root, True, &count)) {
            for (int i = 0; i < count; ++i) {
                RECT r{info[i].x, info[i].y, info[i].x + info[i].width, info[i].y + info[i].height};
                if (r.right <= r.left || r.bottom <= r.top) continue;
                // The monitor at the origin is the platform's primary one.
                if (r.left <= 0 && r.top <= 0 && r.right > 0 && r.bottom > 0) monitors.insert(monitors.begin(), r);
                else monitors.push_back(r);
            }
            XRRFreeMonitors(info);
        }
    }
    if (monitors.empty() || !(monitors[0].left <= 0 && monitors[0].top <= 0)) monitors.assign(1, RECT{0, 0, width, height});
    std::vector<RECT> work = monitors;
    RECT area;
    if (WorkArea(c, &area)) {
        for (RECT& w : work) {
            RECT cut;
            if (IntersectRect(&cut, &w, &area)) w = cut;
        }
    }
    TavSetMonitors((int)monitors.size(), monitors.data(), work.data());
}

}  // namespace tx11
