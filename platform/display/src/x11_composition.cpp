// Composition: a compositing manager owns the selection _NET_WM_CM_S<n> of
// the screen while it runs. With one, and a 32-bit visual with an alpha
// channel, windows that want it (glass frames, translucent layered
// windows) get that visual and their pixels with alpha, and the manager
// blends them with whatever lies beneath, other programs' windows too.
#include "platform/display/src/x11_internal.h"

#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrender.h>

#include <cstdio>

namespace tx11 {

namespace {

Visual* FindArgbVisual(Conn& c) {
    XVisualInfo want{};
    want.screen = c.screen;
    want.depth = 32;
    want.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(c.dpy, VisualScreenMask | VisualDepthMask | VisualClassMask, &want, &count);
    Visual* visual = nullptr;
    for (int i = 0; found && i < count && !visual; ++i) {
        // The pixels go as they are: alpha in the top byte, then red,
        // green and blue, as the surfaces hold them.
        XRenderPictFormat* format = XRenderFindVisualFormat(c.dpy, found[i].visual);
        if (format && format->type == PictTypeDirect && format->direct.alphaMask == 0xFF &&
            format->direct.alpha == 24 && found[i].red_mask == 0xFF0000 && found[i].green_mask == 0xFF00 &&
            found[i].blue_mask == 0xFF)
            visual = found[i].visual;
    }
    if (found) XFree(found);
    return visual;
}

void ReadComposition(Conn& c) {
    const bool composed = c.argbVisual && XGetSelectionOwner(c.dpy, c.atoms.compositor) != None;
    if (composed == c.composed) return;
    c.composed = composed;
    // Going off ends the windows' glass; their X windows are made again
    // with the plain visual at the next flush (and with alpha when it
    // comes back and they ask for it).
    TavSetDisplayComposition(composed ? TRUE : FALSE);
    if (!c.dirty.exchange(true)) TavMarkDisplayPending();
}

}  // namespace

void StartComposition(Conn& c) {
    char name[32];
    snprintf(name, sizeof name, "_NET_WM_CM_S%d", c.screen);
    c.atoms.compositor = XInternAtom(c.dpy, name, False);
    if (c.render) c.argbVisual = FindArgbVisual(c);
    if (c.argbVisual) c.argbColormap = XCreateColormap(c.dpy, c.root, c.argbVisual, AllocNone);
    // A manager that starts or ends later is followed.
    if (c.xfixesEvent >= 0)
        XFixesSelectSelectionInput(c.dpy, c.root, c.atoms.compositor,
                                   XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
    ReadComposition(c);
}

void StopComposition(Conn& c) {
    if (c.composed) TavSetDisplayComposition(FALSE);
    c.composed = false;
    if (c.dead) return;  // the server has let go of everything already
    if (c.argbGc) XFreeGC(c.dpy, c.argbGc);
    c.argbGc = nullptr;
    if (c.argbColormap) XFreeColormap(c.dpy, c.argbColormap);
    c.argbColormap = 0;
    c.argbVisual = nullptr;
}

bool HandleCompositionEvent(Conn& c, XEvent& ev) {
    if (c.xfixesEvent < 0 || ev.type != c.xfixesEvent + XFixesSelectionNotify) return false;
    if (((XFixesSelectionNotifyEvent&)ev).selection != c.atoms.compositor) return false;
    ReadComposition(c);
    return true;
}

bool WantsAlpha(Conn& c, HWND hwnd) {
    if (!c.composed) return false;
    return TavGetWindowGlass(hwnd, nullptr, nullptr) || TavGetLayeredLook(hwnd, nullptr, nullptr) != 0;
}

}  // namespace tx11
