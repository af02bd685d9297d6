// The connection: starting and stopping, the watcher that wakes the message
// loop when the server sent something, the loop procedure that reads events
// and shows changes, errors and a server that goes away.
#include "platform/display/src/x11_internal.h"
#include "platform/display/src/x11_transfer.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>
#include <X11/extensions/Xrandr.h>

#include "a11y/atspi.h"
#include "core/unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace tx11 {

namespace {
Conn* g_conn = nullptr;

// Requests on windows that went away meanwhile, or focus given to a window
// not yet viewable, fail harmlessly; nothing ends the program for them.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

int OnIoError(::Display*) {
    if (g_conn) g_conn->dead = true;
    return 0;
}
// Called instead of exit(): the calls that noticed return and the loop
// ends the program in order.
void OnIoExit(::Display*, void*) {
    if (g_conn) g_conn->dead = true;
}

void Watch(Conn* c) {
    pollfd fds[2] = {{ConnectionNumber(c->dpy), POLLIN, 0}, {c->stopFd, POLLIN, 0}};
    for (;;) {
        {
            std::unique_lock<std::mutex> g(c->watchLock);
            c->watchCv.wait(g, [&] { return c->armed || c->stopping; });
            if (c->stopping) return;
        }
        fds[0].revents = fds[1].revents = 0;
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (fds[0].revents) {
            {
                std::lock_guard<std::mutex> g(c->watchLock);
                c->armed = false;
            }
            TavMarkDisplayPending();
        }
    }
}

void Rearm(Conn& c) {
    {
        std::lock_guard<std::mutex> g(c.watchLock);
        c.armed = true;
    }
    c.watchCv.notify_one();
}

void StopWatcher(Conn& c) {
    if (!c.watcher.joinable()) return;
    {
        std::lock_guard<std::mutex> g(c.watchLock);
        c.stopping = true;
    }
    c.watchCv.notify_one();
    uint64_t one = 1;
    if (write(c.stopFd, &one, sizeof one) < 0) {
    }
    c.watcher.join();
}

Atom Intern(::Display* dpy, const char* name) { return XInternAtom(dpy, name, False); }

void InternAtoms(Conn& c) {
    Atoms& a = c.atoms;
    ::Display* d = c.dpy;
    a.wmProtocols = Intern(d, "WM_PROTOCOLS");
    a.wmDeleteWindow = Intern(d, "WM_DELETE_WINDOW");
    a.wmTransientFor = XA_WM_TRANSIENT_FOR;
    a.netWmName = Intern(d, "_NET_WM_NAME");
    a.netWmIcon = Intern(d, "_NET_WM_ICON");
    a.netWmPid = Intern(d, "_NET_WM_PID");
    a.netWmWindowType = Intern(d, "_NET_WM_WINDOW_TYPE");
    a.typeNormal = Intern(d, "_NET_WM_WINDOW_TYPE_NORMAL");
    a.typeDialog = Intern(d, "_NET_WM_WINDOW_TYPE_DIALOG");
    a.typePopupMenu = Intern(d, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
    a.typeTooltip = Intern(d, "_NET_WM_WINDOW_TYPE_TOOLTIP");
    a.typeDropdownMenu = Intern(d, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
    a.typeDock = Intern(d, "_NET_WM_WINDOW_TYPE_DOCK");
    a.motifWmHints = Intern(d, "_MOTIF_WM_HINTS");
    a.netWorkarea = Intern(d, "_NET_WORKAREA");
    a.netActiveWindow = Intern(d, "_NET_ACTIVE_WINDOW");
    a.utf8String = Intern(d, "UTF8_STRING");
    a.clipboard = Intern(d, "CLIPBOARD");
    a.targets = Intern(d, "TARGETS");
    a.text = Intern(d, "TEXT");
    a.incr = Intern(d, "INCR");
    a.timestamp = Intern(d, "TIMESTAMP");
    a.transfer = Intern(d, "TAVIRO_TRANSFER");
    a.xkbRulesNames = Intern(d, "_XKB_RULES_NAMES");
    a.netWmState = Intern(d, "_NET_WM_STATE");
    a.stateMaxVert = Intern(d, "_NET_WM_STATE_MAXIMIZED_VERT");
    a.stateMaxHorz = Intern(d, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

// Shared memory works only with a server on this machine: try it once.
bool ShmWorks(Conn& c) {
    if (getenv("TAVIRO_NO_SHM") || !XShmQueryExtension(c.dpy)) return false;
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(c.dpy, c.visual, c.depth, ZPixmap, nullptr, &info, 1, 1);
    if (!image) return false;
    bool ok = false;
    info.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * image->height, IPC_CREAT | 0600);
    if (info.shmid >= 0) {
        info.shmaddr = image->data = (char*)shmat(info.shmid, nullptr, 0);
        if (info.shmaddr != (char*)-1) {
            info.readOnly = False;
            // A failed attach shows as an error event, which IgnoreError
            // swallows; the segment answers whether the server got it.
            ok = XShmAttach(c.dpy, &info) != 0;
            XSync(c.dpy, False);
            struct shmid_ds ds;
            ok = ok && shmctl(info.shmid, IPC_STAT, &ds) == 0 && ds.shm_nattch >= 2;
            if (ok) XShmDetach(c.dpy, &info);
            XSync(c.dpy, False);
            shmdt(info.shmaddr);
        }
        shmctl(info.shmid, IPC_RMID, nullptr);
    }
    image->data = nullptr;
    XDestroyImage(image);
    return ok;
}

void Dispatch(Conn& c, XEvent& ev, bool* fed) {
    if (HandleCompositionEvent(c, ev)) return;
    if (ev.type == c.xfixesEvent + XFixesSelectionNotify || (ev.type >= SelectionClear && ev.type <= SelectionNotify)) {
        HandleClipboardEvent(c, ev);
        return;
    }
    if (ev.type == ClientMessage && HandleDndEvent(c, ev)) return;
    if (ev.type == c.randrEvent + RRScreenChangeNotify) {
        XRRUpdateConfiguration(&ev);
        ReadScreen(c);
        return;
    }
    switch (ev.type) {
    case MappingNotify:
        if (ev.xmapping.request != MappingPointer) {
            XRefreshKeyboardMapping(&ev.xmapping);
            // Fetched now, while the keys that follow still mean what the
            // change says (tools that bind a key for one stroke undo it
            // right after).
            XKeysymToKeycode(c.dpy, XK_space);
            ReadKeyPlaces(c);
        }
        return;
    case PropertyNotify:
        if (ev.xproperty.window == c.root && ev.xproperty.atom == c.atoms.netWorkarea) ReadScreen(c);
        else if (ev.xproperty.window == c.root && ev.xproperty.atom == c.atoms.xkbRulesNames) ReadLayout(c);
        else if (ev.xproperty.atom == c.atoms.netWmState) HandleWindowEvent(c, ev);
        else HandleClipboardEvent(c, ev);
        return;
    default:
        break;
    }
    if (HandleInputEvent(c, ev)) {
        *fed = true;
        return;
    }
    HandleWindowEvent(c, ev);
}

void GoneAway(Conn& c);

// Reads what the server sent. Input is fed one event at a time: the
// messages of a click are handled (focus moved, a menu opened) before the
// next key is routed, as a person's input would be.
void ReadEvents(Conn& c) {
    if (c.reading) return;
    c.reading = true;
    bool fed = false;
    while (!c.dead && !fed && XPending(c.dpy)) {
        XEvent ev;
        XNextEvent(c.dpy, &ev);
        if (ev.type != KeyPress && ev.type != KeyRelease && XFilterEvent(&ev, None)) continue;
        Dispatch(c, ev, &fed);
    }
    c.reading = false;
    if (c.dead) return;
    Rearm(c);
}

void Loop(BOOL idle, void*) {
    Conn* c = g_conn;
    if (!c) return;
    if (!c->dead) {
        RingAskedBells(*c);
        if (idle) {
            Flush(*c);
            ApplyStrips(*c);
            ApplySelectedText(*c);
        } else {
            ReadEvents(*c);
        }
    }
    if (c->dead) {
        GoneAway(*c);
        return;
    }
    // Replies waited for meanwhile may have brought events along.
    MarkTakenEvents(*c);
}

void Release(Conn* c) {
    StopBell();
    ForgetStrips();
    TavSetSurfaceMaker(nullptr);
    TavSetDisplayListener(nullptr, nullptr);
    TavSetDisplayLoop(c->thread, nullptr, nullptr);
    StopWatcher(*c);
    if (c->stopFd >= 0) close(c->stopFd);
    g_conn = nullptr;
}

// The server went away: the windows stay (headless), and the loop ends.
void GoneAway(Conn& c) {
    fprintf(stderr, "taviro: the X display went away; ending the program\n");
    StopComposition(c);
    Release(&c);
    StopInput(c);
    // Closing a broken connection frees it; its errors end in OnIoExit.
    if (c.gc) XFreeGC(c.dpy, c.gc);
    XCloseDisplay(c.dpy);
    delete &c;
    PostQuitMessage(1);
}
}  // namespace

Conn* Current() { return g_conn; }

void MarkTakenEvents(Conn& c) {
    // Reading asks the library for what it holds of its own as well.
    if (!c.dead && XEventsQueued(c.dpy, QueuedAfterReading) > 0) TavMarkDisplayPending();
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t ch : text) TavAppendUtf8(out, (uint32_t)ch);
    return out;
}

std::wstring FromUtf8(const char* bytes, size_t length) {
    std::wstring out;
    out.reserve(length);
    const auto* p = (const unsigned char*)bytes;
    size_t i = 0;
    while (i < length) {
        uint32_t c = p[i];
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) {
            out += (wchar_t)0xFFFD;
            ++i;
            continue;
        }
        uint32_t v = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        int k = 1;
        for (; k <= extra; ++k) {
            if (i + k >= length || (p[i + k] & 0xC0) != 0x80) break;
            v = (v << 6) | (p[i + k] & 0x3F);
        }
        if (k <= extra) {
            // A sequence cut short is one replacement character.
            out += (wchar_t)0xFFFD;
            i += k;
            continue;
        }
        static const uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
        if (v < least[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
            out += (wchar_t)0xFFFD;
            ++i;
            continue;
        }
        out += (wchar_t)v;
        i += extra + 1;
    }
    return out;
}

bool WaitForEvent(Conn& c, XEvent* out, int ms, bool (*accept)(const XEvent&, void*), void* data) {
    struct Match {
        bool (*accept)(const XEvent&, void*);
        void* data;
    } match{accept, data};
    auto predicate = [](::Display*, XEvent* ev, XPointer arg) -> Bool {
        auto* m = (Match*)arg;
        return m->accept(*ev, m->data) ? True : False;
    };
    const ULONGLONG deadline = GetTickCount64() + (ULONGLONG)ms;
    for (;;) {
        if (c.dead) return false;
        if (XCheckIfEvent(c.dpy, out, predicate, (XPointer)&match)) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        pollfd fd{ConnectionNumber(c.dpy), POLLIN, 0};
        poll(&fd, 1, (int)std::min<ULONGLONG>(deadline - now, 50));
        // Reads whatever arrived into Xlib's queue.
        XEventsQueued(c.dpy, QueuedAfterReading);
    }
}

}  // namespace tx11

using namespace tx11;

BOOL TavStartDisplay() {
    if (g_conn) return TRUE;
    const char* name = getenv("DISPLAY");
    if (!name || !*name) return FALSE;
    ::Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        fprintf(stderr, "taviro: cannot open the X display \"%s\"; running without it\n", name);
        return FALSE;
    }
    auto* c = new Conn;
    c->dpy = dpy;
    c->screen = DefaultScreen(dpy);
    c->root = RootWindow(dpy, c->screen);
    // The surfaces are 32-bit BGRX: a true-colour visual of 24 bits with
    // the usual masks takes their rows as they are.
    XVisualInfo want{};
    want.screen = c->screen;
    want.depth = 24;
    want.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(dpy, VisualScreenMask | VisualDepthMask | VisualClassMask, &want, &count);
    for (int i = 0; found && i < count; ++i) {
        if (found[i].red_mask == 0xFF0000 && found[i].green_mask == 0xFF00 && found[i].blue_mask == 0xFF) {
            c->visual = found[i].visual;
            break;
        }
    }
    if (found) XFree(found);
    if (!c->visual || ImageByteOrder(dpy) != LSBFirst) {
        fprintf(stderr, "taviro: the X display has no 24-bit true-colour visual; running without it\n");
        XCloseDisplay(dpy);
        delete c;
        return FALSE;
    }
    c->depth = 24;
    c->colormap = c->visual == DefaultVisual(dpy, c->screen) ? DefaultColormap(dpy, c->screen)
                                                             : XCreateColormap(dpy, c->root, c->visual, AllocNone);
    c->thread = GetCurrentThreadId();
    XSetErrorHandler(IgnoreError);
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(dpy, OnIoExit, nullptr);
    InternAtoms(*c);
    c->shm = ShmWorks(*c);
    g_conn = c;

    // Keys that repeat give presses only.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(dpy, True, &detectable);
    int evBase = 0, errBase = 0;
    if (XRRQueryExtension(dpy, &evBase, &errBase)) {
        c->randrEvent = evBase;
        XRRSelectInput(dpy, c->root, RRScreenChangeNotifyMask);
    }
    if (XFixesQueryExtension(dpy, &evBase, &errBase)) c->xfixesEvent = evBase;
    c->shape = XShapeQueryExtension(dpy, &evBase, &errBase);
    c->render = XRenderQueryExtension(dpy, &evBase, &errBase);
    XSelectInput(dpy, c->root, PropertyChangeMask);
    ReadScreen(*c);
    StartComposition(*c);
    StartInput(*c);

    // The loop is in place before the watcher can mark it.
    TavSetDisplayLoop(c->thread, Loop, nullptr);
    c->stopFd = eventfd(0, EFD_CLOEXEC);
    c->watcher = std::thread(Watch, c);
    TavSetDisplayListener(OnWindowEvent, nullptr);
    TavSetSurfaceMaker(MakeSharedSurface);
    StartClipboard(*c);
    StartDnd(*c);
    StartBell();
    ShowExisting(*c);
    Flush(*c);
    // Screen readers reach the windows shown here (when the desktop has an
    // accessibility bus; nothing waits for it).
    TavStartAccessibility();
    return TRUE;
}

void TavStopDisplay() {
    Conn* c = g_conn;
    if (!c || c->thread != GetCurrentThreadId()) return;
    TavStopAccessibility();
    StopDnd(*c);
    StopClipboard(*c);
    DestroyWindows(*c);
    StopComposition(*c);
    StopInput(*c);
    ::Display* dpy = c->dpy;
    Release(c);
    XCloseDisplay(dpy);
    delete c;
}

BOOL TavIsDisplayRunning() { return g_conn && !g_conn->dead ? TRUE : FALSE; }

unsigned long TavGetDisplayWindow(HWND hwnd) {
    Conn* c = g_conn;
    if (!c || c->thread != GetCurrentThreadId()) return 0;
    auto it = c->windows.find(hwnd);
    return it == c->windows.end() ? 0 : it->second.xwin;
}
