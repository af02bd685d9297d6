// Internals of the X11 display shared by its sources: the connection, the
// X windows of the top-level windows, and the calls between the loop
// (x11_display.cpp), the windows and their pixels (x11_windows.cpp), the
// surfaces in shared memory (x11_surface.cpp), input (x11_input.cpp), the
// clipboard (x11_clipboard.cpp) and the screen (x11_screen.cpp).
//
// Threads: every Xlib call happens on the thread that started the display
// (its message loop reads the connection when the watcher says it has
// data). Changes of windows that belong to other threads are queued and
// applied by that thread.
#pragma once

#include "display/xdisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tx11 {

struct Atoms {
    Atom wmProtocols, wmDeleteWindow, wmTransientFor, netWmName, netWmIcon, netWmPid, netWmWindowType;
    Atom typeNormal, typeDialog, typePopupMenu, typeTooltip, typeDropdownMenu, typeDock;
    Atom motifWmHints, netWorkarea, netActiveWindow, utf8String;
    Atom clipboard, targets, text, incr, timestamp, transfer;
    Atom xkbRulesNames;
    Atom compositor;  // _NET_WM_CM_S<screen>: owned while a compositing manager runs
    Atom netWmState, stateMaxVert, stateMaxHorz;
};

// One top-level window on the server.
struct XSurface {
    HWND hwnd = nullptr;
    ::Window xwin = 0;
    RECT rect{0, 0, 0, 0};        // the window's screen rectangle
    RECT shown{0, 0, 0, 0};       // the part of it the X window shows, last asked of the server
    RECT hidden{0, 0, 0, 0};      // how far a maximized window, as the program placed it, lies
                                  // beyond that part on each side
    // A place asked of the server and the request's serial number.
    struct Request {
        RECT rect;
        unsigned long serial;
    };
    std::deque<Request> requested;  // requests in flight: their ConfigureNotify is no news
    bool mapped = false;          // asked to be mapped
    bool viewable = false;        // the server mapped it
    bool overrideRedirect = false;
    bool dock = false;            // a desktop bar, managed as a dock
    bool reparented = false;      // inside a window manager's frame
    std::vector<RECT> damage;     // window coordinates, not yet on screen
    // The image puts go through: shared memory when the server offers it.
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    std::wstring title;
    bool titleSet = false;
    HICON icon = nullptr;
    bool iconSet = false;
    std::vector<RECT> shape;      // window region given to the server (empty: none)
    POINT minSize{0, 0};          // the smallest size told to the manager (0: none)
    std::vector<uint32_t> blended;  // a layered window's pixels as composed with those beneath,
                                    // or the pixels with their alpha of a window shown with it
    bool argb = false;            // made with the visual that has an alpha channel
    bool zoomed = false;          // maximized, as last told to the manager or seen of it
};

// A change reported on a thread other than the display's.
struct ForeignChange {
    HWND hwnd;
    UINT event;
    RECT rc;
    bool hasRect;
};

struct Conn {
    ::Display* dpy = nullptr;
    int screen = 0;
    ::Window root = 0;
    Visual* visual = nullptr;
    int depth = 24;
    Colormap colormap = 0;
    GC gc = nullptr;
    bool shm = false;
    bool shape = false;           // the server cuts windows to regions
    bool render = false;          // the server makes cursors of images
    int xfixesEvent = -1;
    int randrEvent = -1;
    int xkbEvent = -1;            // the keyboard extension's events (lock lights, layouts)
    // Windows shown with their alpha, while a compositing manager runs:
    // glass frames and translucent layered windows.
    Visual* argbVisual = nullptr;  // 32-bit true colour with alpha (none: never)
    Colormap argbColormap = 0;
    GC argbGc = nullptr;
    bool composed = false;        // a compositing manager runs and the visual exists
    // The virtual key of each key code by its place on the keyboard, for
    // keys whose symbol is no Latin letter, digit or mark.
    WORD placeKeys[256] = {};
    DWORD thread = 0;
    Atoms atoms{};
    XIM im = nullptr;
    XIC ic = nullptr;
    Time lastTime = CurrentTime;  // of the last event with a time stamp

    std::map<HWND, XSurface> windows;
    std::map<::Window, HWND> byX;

    std::mutex m;                 // guards `foreign`
    std::vector<ForeignChange> foreign;
    std::atomic<bool> dirty{false};
    bool reading = false;         // inside the event reader
    bool dead = false;            // the connection broke

    // The watcher thread turns data on the connection into a mark on the
    // display thread's queue, then waits until that thread has read it.
    std::thread watcher;
    int stopFd = -1;
    std::mutex watchLock;
    std::condition_variable watchCv;
    bool armed = true;
    bool stopping = false;

    // State last given to the server.
    HWND focused = nullptr;       // window the server's focus is on
    bool focusLeft = false;       // the focus left a window of ours: see where it went
    HWND focusAsked = nullptr;    // window the display last gave the server's focus to
    unsigned long focusSerial = 0;  // the request that did
    HWND grabbed = nullptr;       // capture the pointer grab is for
    HCURSOR cursor = nullptr;
    std::map<HCURSOR, Cursor> cursors;
    bool cursorHidden = false;

    // The clipboard bridge.
    HWND bridge = nullptr;
    ::Window bridgeX = 0;
};

// The running connection (null when there is none).
Conn* Current();

// ---------------------------------------------------------------- windows (x11_windows.cpp)
// The display listener of the window system.
void OnWindowEvent(HWND hwnd, UINT event, const RECT* rc, void* data);
// Applies what other threads reported, puts the damaged parts of every
// window on screen and gives the server the focus, grab, cursor, titles
// and icons the window system has now.
void Flush(Conn& c);
// Shows every top-level window that is visible already.
void ShowExisting(Conn& c);
void DestroyWindows(Conn& c);
XSurface* FindSurface(Conn& c, ::Window xwin);
// Window events of the server: exposure, mapping, geometry, closing.
void HandleWindowEvent(Conn& c, XEvent& ev);

// Whether a window is shown with its alpha now.
bool WantsAlpha(Conn& c, HWND hwnd);

// ---------------------------------------------------------------- composition (x11_composition.cpp)
// Finds the visual with an alpha channel, follows the compositing
// manager's selection and tells the window system whether windows are
// composed.
void StartComposition(Conn& c);
// Composition ends with the connection (also a broken one).
void StopComposition(Conn& c);
// The manager's selection changed hands; true when the event was that.
bool HandleCompositionEvent(Conn& c, XEvent& ev);

// ---------------------------------------------------------------- shared surfaces (x11_surface.cpp)
// The surface maker of the window system: a bitmap whose pixels live in a
// shared-memory segment (null when the server takes none).
HBITMAP MakeSharedSurface(HWND hwnd, int width, int height);
// Puts parts of such a bitmap on a window without copying, less `offset`
// (where the window shows only a part of it); false for any other bitmap.
bool PutShared(Conn& c, HBITMAP bitmap, ::Window xwin, const std::vector<RECT>& rects, POINT offset);
// Tells the server to let go of the segments of bitmaps deleted since.
void DetachGoneSurfaces(Conn& c);

// ---------------------------------------------------------------- input (x11_input.cpp)
void StartInput(Conn& c);
void StopInput(Conn& c);
// Pointer, key and focus events; true when something was fed in.
bool HandleInputEvent(Conn& c, XEvent& ev);
// The keyboard's layout (the group in use among the layouts the rules name)
// given to the window system, and the keys' places read again.
void ReadLayout(Conn& c);
void ReadKeyPlaces(Conn& c);
void ReadKeyCharacters(Conn& c);

// ---------------------------------------------------------------- clipboard (x11_clipboard.cpp)
void StartClipboard(Conn& c);
void StopClipboard(Conn& c);
// Selection events; true when the event was one.
bool HandleClipboardEvent(Conn& c, XEvent& ev);
// Takes the PRIMARY selection for text the user selected since.
void ApplySelectedText(Conn& c);

// ---------------------------------------------------------------- screen (x11_screen.cpp)
// Screen size, monitors, work areas and DPI into the system settings.
void ReadScreen(Conn& c);

// ---------------------------------------------------------------- bell (x11_bell.cpp)
// The sound calls' bell: asked for on any thread, rung by the loop.
void StartBell();
void StopBell();
void RingAskedBells(Conn& c);

// ---------------------------------------------------------------- struts (x11_strut.cpp)
// Gives the X windows of the windows that keep a strip of the screen free
// their struts, and takes back those given up.
void ApplyStrips(Conn& c);
// The connection is closing: nothing is given any more.
void ForgetStrips();

// ---------------------------------------------------------------- helpers
// Events the X library has taken in (while it wrote a large request or
// waited for a reply) are no longer on the connection, where the watcher
// looks: the loop is marked to read them. After any talk with the server
// outside the loop's own reading.
void MarkTakenEvents(Conn& c);
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const char* bytes, size_t length);
// Waits (up to `ms`) for an event the predicate accepts, leaving the others
// queued; false on time-out or a broken connection.
bool WaitForEvent(Conn& c, XEvent* out, int ms, bool (*accept)(const XEvent&, void*), void* data);

}  // namespace tx11
