// The X bell, rung for the sound calls when no player could sound. They may
// ask on any thread; the display's loop rings it.
#include "platform/display/src/x11_internal.h"

namespace tx11 {
namespace {
std::atomic<int> g_bellsAsked{0};

BOOL AskForBell() {
    g_bellsAsked++;
    TavMarkDisplayPending();
    return TRUE;
}
}  // namespace

void StartBell() { TavSetDisplayBell(AskForBell); }

void StopBell() {
    TavSetDisplayBell(nullptr);
    g_bellsAsked = 0;
}

void RingAskedBells(Conn& c) {
    // Bells asked for together ring once.
    if (g_bellsAsked.exchange(0) == 0) return;
    XBell(c.dpy, 0);
    XFlush(c.dpy);
}

}  // namespace tx11
