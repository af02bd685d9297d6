// Internals of the window system shared by its sources: the window and
// class objects, the per-thread message queues and the calls between the
// window core (windows, messages, painting) and the input side (input
// routing, focus, activation, capture, timers, hooks, settings).
//
// Threads: a window belongs to the thread that created it and only that
// thread changes its tree links, rectangles and paint state. The handle
// table and the queues are safe from any thread (Lock() guards the table,
// each queue has its own lock). Window procedures are never called with
// a lock held.
#pragma once

#include <climits>

#include "user/user.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tuser {

// A window's far edge from its origin and extent, held to the int range
// (stored records and callers may give any values).
inline LONG FarEdge(int origin, long long extent) {
    const long long edge = (long long)origin + extent;
    return (LONG)(edge < INT_MIN ? INT_MIN : edge > INT_MAX ? INT_MAX : edge);
}

// Banded rectangles as the drawing layer keeps them (tgdi::rgn helpers).
using Region = std::vector<RECT>;

// ---------------------------------------------------------------- classes
struct WndClass {
    ATOM atom = 0;
    std::wstring name;            // as registered (compared without case)
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0, wndExtra = 0;
    HINSTANCE inst = nullptr;
    HICON icon = nullptr, iconSm = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;  // a brush or COLOR_xxx + 1
    std::wstring menuName;
    ULONG_PTR menuId = 0;         // MAKEINTRESOURCE menu names
    std::vector<BYTE> extra;      // class extra bytes
    bool system = false;          // built-in classes (desktop, message-only)
    int windows = 0;              // live windows of the class
};

// Finds a class by name or atom (MAKEINTATOM) for an instance; global and
// system classes match any instance.
WndClass* FindClass(LPCWSTR name, HINSTANCE inst);

// ---------------------------------------------------------------- queues
struct Window;

// A message sent from another thread, waiting for its result.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;            // result is set (or the receiver failed)
    bool notify = false;          // SendNotifyMessage: nobody waits
    SENDASYNCPROC callback = nullptr;
    ULONG_PTR callbackData = 0;
    struct Queue* sender = nullptr;
};

// Bits of Queue::pending.
constexpr unsigned kPendingQueue = 1;    // messages, painting, timers
constexpr unsigned kPendingDisplay = 2;  // the display has events or changes to show
constexpr unsigned kPendingDisplayIdle = 4;  // the display shows its changes once the queue is empty

// A lock held for a few loads, stores and list operations at a time, never
// across a call that waits, sends or runs a window procedure: a waiter
// spins, giving way meanwhile, rather than sleep, and taking it free is one
// exchange. Each queue has one (every message posted or taken takes it);
// so has the input side's state.
class SpinLock {
public:
    __attribute__((always_inline)) void lock() {
        if (held_.exchange(true, std::memory_order_acquire)) Wait();
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    __attribute__((noinline)) void Wait();
    std::atomic<bool> held_{false};
};

// One per thread that uses windows or messages.
struct Queue {
    DWORD threadId = 0;
    SpinLock m;
    std::condition_variable_any cv;
    std::deque<MSG> posted;       // PostMessage, PostThreadMessage
    std::deque<MSG> input;        // mouse and keyboard messages from the input side
    std::deque<std::shared_ptr<SentMessage>> sent;     // from other threads, not yet handled
    std::deque<std::shared_ptr<SentMessage>> replies;  // SendMessageCallback results to deliver
    bool quit = false;            // PostQuitMessage pending
    int quitCode = 0;
    bool wake = false;            // something arrived since the last wait
    // Whether Get/PeekMessage must look at the queue at all: set (with
    // MarkPending) whenever something arrives that may give a message
    // (posting, sending, input, quit, painting, a timer coming due, the
    // display) and cleared when a look found the queue empty. Other threads
    // write it only under the queue's lock (see Signal). Nothing pending
    // makes PeekMessage a load of this word.
    std::atomic<unsigned> pending{kPendingQueue};
    bool dead = false;            // the thread has ended: sends to it fail at once
    // Handling of sent messages (innermost last): InSendMessage, ReplyMessage.
    std::vector<std::shared_ptr<SentMessage>> receiving;
    // The last message retrieved (GetMessagePos, GetMessageTime).
    DWORD lastTime = 0;
    POINT lastPos{0, 0};
    LPARAM extraInfo = 0;
    // Per-thread input state: kept by the input side, cleared by it when
    // windows go (InputWindowGone).
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    void* inputState = nullptr;   // owned by the input side
};

Queue& CurrentQueue();            // the calling thread's queue (made on first use)
Queue* FindQueue(DWORD threadId); // null when that thread has none
// q is the calling thread's and no other thread has ever had a queue:
// every window belongs to the calling thread.
bool OnlyQueue(const Queue& q);
// Adds a mouse or keyboard message to a thread's input and wakes it.
void PostInput(Queue& q, const MSG& msg);
// Wakes a thread waiting in GetMessage/WaitMessage (after a timer or the
// clock changed, for instance).
void Wake(Queue& q);
// Marks the queue as having something to look at (bits of kPending...)
// and wakes its thread. Takes the queue's mutex: never call it with that
// mutex held.
void MarkPending(Queue& q, unsigned bits);
// A window's update region grew or it may need painting: its thread
// must look for WM_PAINT.
void MarkPaint(Window* w);
// w became visible: windows of any thread that wait hidden with something
// to paint (w's descendants among them) are looked at again.
void MarkShown(Window* w);
// w is going away: its thread stops looking at it for painting. Under
// Lock().
void ForgetPaint(Window* w);
// How many windows of the thread are looked at for painting (open and
// aside).
size_t PaintCandidates(DWORD threadId);

// ---------------------------------------------------------------- windows
struct Window {
    HWND handle = nullptr;
    // The live windows in the order they were made (the table's list).
    Window* madeBefore = nullptr;
    Window* madeAfter = nullptr;
    WndClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;              // GWLP_ID (child) or the menu (top-level)
    LONG_PTR userData = 0;
    HINSTANCE inst = nullptr;
    std::wstring text;
    std::vector<BYTE> extra;      // window extra bytes
    std::map<std::wstring, HANDLE> props;  // atoms as "#<n>"

    // Tree: children in z-order, topmost first. Top-level windows are
    // children of the desktop window.
    Window* parent = nullptr;
    Window* owner = nullptr;
    bool owns = false;            // some window was given this one as owner
    std::vector<Window*> children;

    // Rectangles relative to the parent's client origin (the screen for
    // top-level windows).
    RECT rcWindow{0, 0, 0, 0};
    RECT rcClient{0, 0, 0, 0};
    // On a top-level window: changes whenever a window of its tree moves,
    // is sized, or joins or leaves the tree (winpos.cpp).
    ULONGLONG treeStamp = 0;
    // On a top-level window: changes whenever the visible region of a
    // window of its tree may have changed (TouchVisibility).
    ULONGLONG visStamp = 0;
    // Visible regions worked out before (surface coordinates, paint.cpp),
    // each under the visStamp of its tree at the time and for one kind of
    // DC; good while the stamp is unchanged.
    struct KeptVisible {
        ULONGLONG stamp = 0;  // 0: nothing kept
        unsigned kind = 0;
        Region rgn;
    };
    KeptVisible kept[2];

    DWORD threadId = 0;
    Queue* queue = nullptr;

    bool created = false;         // WM_NCCREATE/WM_CREATE succeeded
    bool destroying = false;      // DestroyWindow running
    bool destroySent = false;     // WM_DESTROY sent
    bool messageOnly = false;     // HWND_MESSAGE parent

    // Placement.
    RECT normalRect{0, 0, 0, 0};  // restored position (parent client coordinates)
    POINT minPos{-1, -1}, maxPos{-1, -1};
    bool restoreToMaximized = false;

    // Painting. The update region is in window coordinates (origin at the
    // window rectangle's top-left).
    Region update;
    bool erase = false;           // WM_ERASEBKGND due with the next BeginPaint
    bool ncPaint = false;         // WM_NCPAINT due
    bool internalPaint = false;   // RDW_INTERNALPAINT
    bool inPaint = false;
    bool paintHidCaret = false;   // BeginPaint hid the caret; EndPaint shows it
    HWND lastActivePopup = nullptr;  // kept by the input side's activation
    HWND focusToGiveBack = nullptr;  // the control that had the focus when this top-level window left it to a window it owns or was disabled

    // Window region (window coordinates) and layering.
    std::optional<Region> region;
    HRGN regionHandle = nullptr;  // owned by the system after SetWindowRgn
    bool layeredAttrs = false;    // SetLayeredWindowAttributes called
    COLORREF layeredKey = 0;
    BYTE layeredAlpha = 255;
    DWORD layeredFlags = 0;
    bool layeredUpdate = false;   // contents from UpdateLayeredWindow (per-pixel alpha)
    // Top-level windows: the client strips shown as glass while windows
    // are composed (DwmExtendFrameIntoClientArea; a negative side: all).
    bool glass = false;
    RECT glassMargins{0, 0, 0, 0};  // left, top, right, bottom

    // Top-level windows: the surface they draw into.
    HBITMAP surface = nullptr;

    HICON iconBig = nullptr, iconSmall = nullptr;  // WM_SETICON
    UINT uiState = 0;             // UISF_ bits
    bool ncActive = false;        // caption drawn active (WM_NCACTIVATE)
    int ncButtonDown = 0;         // caption button pressed (HT code), 0 = none

    void* inputState = nullptr;   // per-window data of the input side
};

std::recursive_mutex& Lock();
Window* FromHandle(HWND hwnd);    // live window or null (the desktop included)
// Bumped whenever a window leaves the handle table: the windows known
// before a call are all still there when it has not moved.
extern std::atomic<unsigned> g_handleTableGeneration;
Window* Desktop();
// The last handle the lock-free index of windows covers, null for all it
// can (for tests: windows made past it are found through the table; lower
// it only to the newest window, and raise it again only once the windows
// made past it are gone).
void SetWindowIndexReach(HWND last);
bool IsDesktop(const Window* w);  // w is the desktop (without bringing its size up to date)
bool IsTopLevel(const Window* w); // a child of the desktop
// How a layered window lets what lies beneath show (TAV_LAYERED_* flags of
// user/display.h): as the virtual screen and the display compose it.
UINT LayeredLook(const Window* w);
Window* TopLevelOf(Window* w);    // the top-level window that holds w
// On a screen of a palette, asks an activated top-level window and its
// descendants to realise their palettes (WM_QUERYNEWPALETTE).
void QueryNewPalette(Window* top);
bool IsChildStyle(const Window* w);

// Geometry (screen coordinates).
RECT ScreenWindowRect(const Window* w);
RECT ScreenClientRect(const Window* w);
POINT ClientOrigin(const Window* w);
// Right-to-left layout (WS_EX_LAYOUTRTL): the window's client x axis runs
// from its client area's right edge leftwards. Rectangles stay stored
// left-to-right; the calls that take or give client coordinates mirror.
inline bool IsMirrored(const Window* w) { return w && (w->exStyle & WS_EX_LAYOUTRTL) != 0 && w->parent; }
// The vertical scroll bar stands left of the client area: asked for, or by
// a right-to-left window (which asking for it puts back on the right).
inline bool VScrollOnLeft(const Window* w) { return ((w->exStyle & WS_EX_LEFTSCROLLBAR) != 0) != IsMirrored(w); }
// A child window whose parent is mirrored: its position in the parent's
// client coordinates is measured from the parent's right edge.
bool MirroredInParent(const Window* w);
// A rectangle in w's parent's client area between stored and parent
// coordinates (the same in both directions).
RECT MirrorInParent(const Window* w, RECT r);
// A screen point in w's client coordinates, mirrored or not.
POINT ScreenToClientPoint(const Window* w, POINT screen);
// The stored window rectangle's left and top in the parent's client
// coordinates (CreateWindowEx, WM_MOVE, WINDOWPOS).
POINT LogicalClientPos(const Window* w);
// SetWindowPos with x in stored (left-to-right) parent coordinates.
BOOL PlaceWindow(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
// The screen or its work areas changed: maximized top-level windows fill
// the work area they are on now.
void RefitMaximized();
// w and all its ancestors are WS_VISIBLE.
bool ReallyVisible(const Window* w);
// The window under a screen point for input: the deepest visible, enabled
// window (disabled child windows end the search at their parent), skipping
// windows that answer WM_NCHITTEST with HTTRANSPARENT when `hitTest`; the
// hit test code through `ht`.
Window* WindowAtPoint(POINT screen, bool hitTest, int* ht);

// Sends a message to a window (any thread), as SendMessage.
LRESULT Send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window procedure directly (the window's own thread).
LRESULT CallProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);

// Something that may change visible regions changed in w's tree (a place,
// a size, a style that clips or shows, a window region, the links): the
// visible regions kept for its windows are dropped. Called after the
// change is made.
void TouchVisibility(Window* w);

// Tree links: inserts w among parent's children after `after` (HWND_TOP,
// HWND_BOTTOM or a sibling; topmost top-level windows stay above the rest)
// and removes it.
void LinkChild(Window* parent, Window* w, HWND after);
void UnlinkChild(Window* w);
// Client rectangle of a window rectangle under the standard frame.
RECT StandardClient(const Window* w, const RECT& window);
// Removes a window's posted and input messages from its queue.
void PurgeMessages(Window* w);
void FreeWindow(Window* w);

// Default cursor of a class for WM_SETCURSOR, and the like.
HCURSOR ClassCursor(const Window* w);

// ---------------------------------------------------------------- the input side
// Calls into the input side. They are weak: the input side defines them,
// and the window library asks the linker for `TavUserInputSide` so that
// the file holding them is always linked. Each call site checks for null.
#define TUSER_WEAK __attribute__((weak))
namespace input {
// w is being hidden or destroyed: move focus, activation and capture away
// from it and its descendants, end mouse tracking over it.
void WindowGone(Window* w, bool destroying) TUSER_WEAK;
// Activation asked for by SetWindowPos/ShowWindow (without SWP_NOACTIVATE):
// as SetActiveWindow on the top-level window w.
void Activate(Window* w) TUSER_WEAK;
// The next due WM_TIMER for the thread within the filter, or false.
bool TakeTimer(Queue& q, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, MSG* out) TUSER_WEAK;
// Milliseconds until the thread's next timer is due; INFINITE when none.
DWORD TimerWait(Queue& q) TUSER_WEAK;
// Whether a timer of some thread may be due now (false only when none is).
bool TimerMayBeDue() TUSER_WEAK;
// An input message is about to be returned by Get/PeekMessage: run the
// mouse and keyboard hooks and update the key state. False drops it.
bool FilterInput(Queue& q, MSG& msg, bool remove) TUSER_WEAK;
// WH_GETMESSAGE for a message that Get/PeekMessage returns.
void GetMessageHook(MSG& msg, UINT remove) TUSER_WEAK;
// WH_CALLWNDPROC before a sent message reaches the window procedure.
void CallWndProcHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) TUSER_WEAK;
// WH_CBT (HCBT_CREATEWND, HCBT_DESTROYWND, HCBT_MINMAX, HCBT_MOVESIZE):
// true when a hook refuses.
bool CbtHook(int code, WPARAM wParam, LPARAM lParam) TUSER_WEAK;
// A window was disabled: focus and capture inside it go.
void Disabled(Window* w) TUSER_WEAK;
// The work area of the monitor that holds `rc` (screen coordinates).
bool WorkArea(const RECT& rc, RECT* work) TUSER_WEAK;
// DefWindowProc's defaults that need the input side: WM_ACTIVATE gives
// the focus to the window; WM_SETCURSOR sets the class cursor over the
// client area (`classCursor`, may be null) or the system cursor of the
// hit-test code elsewhere, true when it set one; WM_CANCELMODE ends a
// capture that the window holds.
void SetFocusTo(HWND hwnd) TUSER_WEAK;
bool DefaultCursor(Window* w, HCURSOR classCursor, int hitTest) TUSER_WEAK;
void CancelMode(Window* w) TUSER_WEAK;
// The clock of messages and timers (milliseconds) and the cursor position,
// stamped on every posted message.
DWORD Now() TUSER_WEAK;
POINT CursorPos() TUSER_WEAK;
}  // namespace input

// The same with defaults when the input side is absent.
DWORD MessageClock();
POINT MessageCursorPos();

// GetSystemMetrics.
int Metric(int index);

// Next message of a mouse drag hwnd has captured, waiting when none is
// queued. False, taking nothing, once the left button is up or the capture
// gone; false on WM_QUIT too, posted again for the outer loop.
bool NextDragMessage(HWND hwnd, MSG* m);

// ---------------------------------------------------------------- painting
// Adds to (invalidate) or removes from (validate) the update region: `rgn`
// in window coordinates.
void AddUpdate(Window* w, const Region& rgn, bool erase);
// What a sibling uncovered: `rgn` (window coordinates) invalidated and
// erased in w and its children.
void AddExposed(Window* w, const Region& rgn);
// Cuts from `area` (window coordinates of kids[i]) what the visible
// siblings above kids[i] cover, each by its window region if it has one.
void CutSiblingsAbove(const std::vector<Window*>& kids, size_t i, Region& area);
// Visible region of a window DC in the surface coordinates of its
// top-level window: the window (or its client area), cut by the parents'
// client areas, clipped siblings and clipped children; with `within`
// (surface coordinates too) no more than that.
Region VisibleRegion(Window* w, bool client, DWORD dcxFlags, const Region* within = nullptr);
// Tells the display listener about a top-level window.
void NotifyDisplay(Window* top, UINT event, const RECT* rc);
// The display puts its pointer where the program put the cursor.
void NotifyDisplayCursor(POINT pt);
// Resizes (keeping pixels) or drops the surface of a top-level window.
void SyncSurface(Window* top);

}  // namespace tuser
