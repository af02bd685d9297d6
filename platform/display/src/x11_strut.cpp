// Strips of the screen kept free by app bars, told to the desktop as the
// struts of their X windows, which the window manager keeps other
// programs' windows off.
#include "platform/display/src/x11_internal.h"

#include <X11/Xatom.h>

#include <array>

namespace tx11 {
namespace {

typedef std::array<long, 12> Strut;

// What each window's X window was last given.
struct StrutGiven {
    ::Window xwin;
    Strut strut;
};
std::map<HWND, StrutGiven> g_given;

// left, right, top, bottom, then the ends of each: left_start_y,
// left_end_y, right_start_y, right_end_y, top_start_x, top_end_x,
// bottom_start_x, bottom_end_x (root coordinates, ends included).
Strut StrutOf(Conn& c, UINT edge, const RECT& rc) {
    const long width = DisplayWidth(c.dpy, c.screen), height = DisplayHeight(c.dpy, c.screen);
    Strut s{};
    const long x0 = std::max(0L, (long)rc.left), x1 = std::max(x0, (long)rc.right - 1);
    const long y0 = std::max(0L, (long)rc.top), y1 = std::max(y0, (long)rc.bottom - 1);
    switch (edge) {
    case 0: s[0] = std::max(0L, (long)rc.right), s[4] = y0, s[5] = y1; break;
    case 1: s[2] = std::max(0L, (long)rc.bottom), s[8] = x0, s[9] = x1; break;
    case 2: s[1] = std::max(0L, width - rc.left), s[6] = y0, s[7] = y1; break;
    default: s[3] = std::max(0L, height - rc.top), s[10] = x0, s[11] = x1; break;
    }
    return s;
}

void GiveStrut(Conn& c, ::Window xwin, const Strut& s) {
    const Atom partial = XInternAtom(c.dpy, "_NET_WM_STRUT_PARTIAL", False);
    const Atom plain = XInternAtom(c.dpy, "_NET_WM_STRUT", False);
    XChangeProperty(c.dpy, xwin, partial, XA_CARDINAL, 32, PropModeReplace, (const unsigned char*)s.data(), 12);
    XChangeProperty(c.dpy, xwin, plain, XA_CARDINAL, 32, PropModeReplace, (const unsigned char*)s.data(), 4);
}

void TakeStrutBack(Conn& c, ::Window xwin) {
    XDeleteProperty(c.dpy, xwin, XInternAtom(c.dpy, "_NET_WM_STRUT_PARTIAL", False));
    XDeleteProperty(c.dpy, xwin, XInternAtom(c.dpy, "_NET_WM_STRUT", False));
}

}  // namespace

void ApplyStrips(Conn& c) {
    std::map<HWND, std::pair<UINT, RECT>> wanted;
    TavEnumDesktopStrips(
        [](HWND hwnd, UINT edge, const RECT* rc, void* data) {
            (*(std::map<HWND, std::pair<UINT, RECT>>*)data)[hwnd] = {edge, *rc};
        },
        &wanted);
    if (wanted.empty() && g_given.empty()) return;
    bool changed = false;
    for (auto it = g_given.begin(); it != g_given.end();) {
        auto surface = c.windows.find(it->first);
        const bool same = surface != c.windows.end() && surface->second.xwin == it->second.xwin;
        if (same && wanted.count(it->first) == 0) {
            TakeStrutBack(c, it->second.xwin);
            changed = true;
        }
        if (!same || wanted.count(it->first) == 0) it = g_given.erase(it);
        else ++it;
    }
    for (const auto& [hwnd, strip] : wanted) {
        if (!IsWindow(hwnd)) {
            // Destroyed without giving its strip back: a later window with
            // the same handle keeps none.
            TavSetDesktopStrip(hwnd, 0, nullptr);
            continue;
        }
        auto surface = c.windows.find(hwnd);
        if (surface == c.windows.end() || surface->second.xwin == 0) continue;  // given once it has one
        const Strut s = StrutOf(c, strip.first, strip.second);
        auto given = g_given.find(hwnd);
        if (given != g_given.end() && given->second.strut == s) continue;
        GiveStrut(c, surface->second.xwin, s);
        g_given[hwnd] = StrutGiven{surface->second.xwin, s};
        changed = true;
    }
    if (changed) XFlush(c.dpy);
}

void ForgetStrips() { g_given.clear(); }

}  // namespace tx11
