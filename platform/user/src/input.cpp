// Mouse and keyboard routing, capture, focus, activation, key state, mouse
// tracking and message translation.
#include "platform/user/src/input_internal.h"
#include "user/focuswatch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace tuser::in {
namespace {

struct Track {
    HWND hwnd = nullptr;
    DWORD flags = 0;   // TME_HOVER | TME_LEAVE | TME_NONCLIENT
    DWORD hoverTime = 0;
    RECT hoverRect{};  // screen coordinates
};

struct Click {
    HWND hwnd = nullptr;
    UINT msg = 0;      // the button-down message (client form)
    bool nc = false;
    ULONGLONG time = 0;
    POINT pt{0, 0};
    bool armed = false;  // a first click waits for its second
};

// A thread's key state as its reading of input leaves it. Written under the
// state's lock; its own thread reads it without (GetKeyState). `fresh`: the
// table starts again, with the lock keys as they are, at its next use.
struct KeyTable {
    std::array<BYTE, 256> keys{};
    std::atomic<bool> fresh{true};
};

// The input state's lock: see SpinLock.
using StateLock = SpinLock;
using Hold = std::lock_guard<StateLock>;

struct State {
    StateLock m;
    POINT cursor{0, 0};
    // The cursor again, packed for readers that take no lock; written with
    // `cursor`, under the lock.
    std::atomic<uint64_t> cursorWord{0};
    BYTE async[256] = {};
    // The mouse-message keys (MK_*) of `async`, kept with it by SetAsyncKey.
    WPARAM asyncMouseKeys = 0;
    std::map<DWORD, KeyTable> sync;  // per thread; entries stay for good
    // Written under the lock; input routing reads it without.
    std::atomic<HWND> foreground{nullptr};
    bool clipped = false;
    RECT clip{};
    Click click;
    std::map<DWORD, Track> tracks;  // per thread
    // The cursor as the fed events leave it, packed as `cursorWord`.
    std::atomic<uint64_t> fedCursor{0};
    // Events handed to another thread and not yet taken there: later
    // events follow them to that thread so that none overtakes them.
    DWORD forwardThread = 0;
    // Changed under the lock; read without it to see that none waits.
    std::atomic<int> forwardPending{0};
};
// The state, made on first use; after that a load, in line.
constinit std::atomic<State*> gState{nullptr};
__attribute__((noinline)) State& MakeState() {
    static State* s = new State;
    gState.store(s, std::memory_order_release);
    return *s;
}
inline State& St() {
    if (State* s = gState.load(std::memory_order_acquire)) return *s;
    return MakeState();
}

const LPARAM kNcOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

bool IsDown(UINT msg) {
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_XBUTTONDOWN;
}

int ButtonVk(UINT msg, WPARAM xbutton) {
    switch (msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return VK_LBUTTON;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return VK_RBUTTON;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return VK_MBUTTON;
    case WM_XBUTTONDOWN: case WM_XBUTTONUP: case WM_XBUTTONDBLCLK:
        return HIWORD(xbutton) == XBUTTON2 ? VK_XBUTTON2 : VK_XBUTTON1;
    default: return 0;
    }
}

WPARAM MouseKeys(const BYTE* keys) {
    WPARAM w = 0;
    if (keys[VK_LBUTTON] & 0x80) w |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) w |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) w |= MK_MBUTTON;
    if (keys[VK_XBUTTON1] & 0x80) w |= MK_XBUTTON1;
    if (keys[VK_XBUTTON2] & 0x80) w |= MK_XBUTTON2;
    if (keys[VK_SHIFT] & 0x80) w |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) w |= MK_CONTROL;
    return w;
}

// Sets a key's state in a table: the generic and the sided keys follow each other.
void SetKey(BYTE* keys, int vk, bool down) {
    auto set = [&](int k) {
        if (down) {
            if (!(keys[k] & 0x80)) keys[k] ^= 0x01;  // toggles on each press
            keys[k] |= 0x80;
        } else {
            keys[k] &= (BYTE)~0x80;
        }
    };
    set(vk);
    auto pair = [&](int generic, int left, int right) {
        if (vk == left || vk == right) {
            if (down)
                keys[generic] |= 0x80;
            else if (!(keys[left == vk ? right : left] & 0x80))
                keys[generic] &= (BYTE)~0x80;
        } else if (vk == generic) {
            if (down)
                keys[left] |= 0x80;
            else
                keys[left] &= (BYTE)~0x80, keys[right] &= (BYTE)~0x80;
        }
    };
    pair(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    pair(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    pair(VK_MENU, VK_LMENU, VK_RMENU);
}

// Sets a key of the asynchronous state, under the state's lock.
void SetAsyncKey(State& st, int vk, bool down) {
    SetKey(st.async, vk, down);
    st.asyncMouseKeys = MouseKeys(st.async);
}

int GenericVk(int vk) {
    switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
    }
}

Queue* ForegroundQueue() {
    const HWND fg = St().foreground.load(std::memory_order_acquire);
    Window* w = FromHandle(fg);
    return w ? w->queue : nullptr;
}

// The queue whose focus, active window and capture input follows.
Queue& InputQueue() {
    if (Queue* q = ForegroundQueue()) return *q;
    return CurrentQueue();
}

Window* Live(HWND h) { return h ? FromHandle(h) : nullptr; }

uint64_t PackPoint(POINT pt) { return (uint64_t)(uint32_t)pt.x | ((uint64_t)(uint32_t)pt.y << 32); }
POINT UnpackPoint(uint64_t word) { return POINT{(LONG)(int32_t)(uint32_t)word, (LONG)(int32_t)(uint32_t)(word >> 32)}; }

// The input queue and its capture as an event found them when it was fed:
// its first routing needs not look them up again.
struct Found {
    Queue* queue;
    Window* capture;
};

// The input queue and its capture as the feeding thread last found them: a
// drag feeds move after move to the same capture. They stand while the
// foreground handle, that queue's capture and the handle table do.
struct FoundMemo {
    unsigned generation = 0;  // of the handle table; 0: nothing kept
    HWND foreground = nullptr;
    HWND capture = nullptr;
    Found found{nullptr, nullptr};
};
thread_local FoundMemo tFound;

__attribute__((noinline)) Found LookUpInput(HWND fg, unsigned generation) {
    FoundMemo& memo = tFound;
    Window* w = FromHandle(fg);
    Queue* q = w && w->queue ? w->queue : &CurrentQueue();
    const HWND capture = q->capture;
    const Found found{q, Live(capture)};
    // The desktop is looked up each time: that keeps its size current.
    if (!IsDesktop(w) && !IsDesktop(found.capture)) memo = FoundMemo{generation, fg, capture, found};
    return found;
}

__attribute__((always_inline)) inline Found FindInput(const State& st) {
    const HWND fg = st.foreground.load(std::memory_order_acquire);
    const unsigned generation = g_handleTableGeneration.load(std::memory_order_acquire);
    const FoundMemo& memo = tFound;
    if (memo.generation == generation && memo.foreground == fg && memo.found.queue &&
        memo.found.queue->capture == memo.capture)
        return memo.found;
    return LookUpInput(fg, generation);
}

void PostTo(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, DWORD time, POINT pt) {
    MSG m{w->handle, msg, wParam, lParam, time, pt};
    PostInput(*w->queue, m);
}

// A move while a capture holds the mouse and nothing is tracked: straight
// to the capture, in its client coordinates, nobody asked.
__attribute__((always_inline)) inline void PostCapturedMove(Window* cap, POINT pt, WPARAM keys, DWORD time) {
    const POINT c = ScreenToClientPoint(cap, pt);
    PostTo(cap, WM_MOUSEMOVE, keys, MAKELPARAM(c.x, c.y), time, pt);
}

// ---------------------------------------------------------------- tracking
void EndTracking(DWORD thread, bool postLeave) {
    Track t;
    {
        Hold g(St().m);
        auto it = St().tracks.find(thread);
        if (it == St().tracks.end()) return;
        t = it->second;
        St().tracks.erase(it);
    }
    KillInternalTimer(TimerKind::Hover, thread);
    if (postLeave && (t.flags & TME_LEAVE) && IsWindow(t.hwnd))
        PostMessageW(t.hwnd, (t.flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// Where the cursor is for tracking: the window and whether it is in its
// client area.
void UpdateTracking(POINT pt, Window* under, int ht) {
    std::vector<std::pair<DWORD, Track>> tracks;
    {
        Hold g(St().m);
        if (St().tracks.empty()) return;
        tracks.assign(St().tracks.begin(), St().tracks.end());
    }
    for (auto& [thread, t] : tracks) {
        Window* w = Live(t.hwnd);
        if (!w) {
            EndTracking(thread, false);
            continue;
        }
        bool nc = (t.flags & TME_NONCLIENT) != 0;
        bool inside = under == w && (nc ? ht != HTCLIENT : ht == HTCLIENT);
        if (!inside) {
            // A window holding the capture keeps its tracking until it lets go.
            if (w->queue && w->queue->capture == t.hwnd) continue;
            EndTracking(thread, true);
            continue;
        }
        if ((t.flags & TME_HOVER) && !PtInRect(&t.hoverRect, pt)) {
            SIZE hs = HoverSize();
            RECT r{pt.x - hs.cx / 2, pt.y - hs.cy / 2, pt.x + (hs.cx + 1) / 2, pt.y + (hs.cy + 1) / 2};
            {
                Hold g(St().m);
                auto it = St().tracks.find(thread);
                if (it != St().tracks.end()) it->second.hoverRect = r;
            }
            if (thread == GetCurrentThreadId()) SetInternalTimer(TimerKind::Hover, t.hwnd, t.hoverTime);
        }
    }
}

// The window under the cursor as tracking sees it, without hit testing
// while a capture holds the mouse.
Window* UnderCursor(POINT pt, bool capture, int* ht) {
    if (!capture) return WindowAtPoint(pt, true, ht);
    Window* w = WindowAtPoint(pt, false, ht);
    if (w) {
        RECT c = ScreenClientRect(w);
        *ht = PtInRect(&c, pt) ? HTCLIENT : HTBORDER;
    }
    return w;
}

// ---------------------------------------------------------------- the mouse
// What routing reads of the input state under its lock: whether any thread
// tracks the mouse, and the keys as the event leaves them (before any
// window answers).
struct RouteState {
    bool tracking = false;
    WPARAM keys = 0;
};

RouteState ReadRouteState(const State& st) { return RouteState{!st.tracks.empty(), st.asyncMouseKeys}; }

// `read`: the state read under the lock the event already held, if any;
// `found`: the input queue and capture, if nothing ran since they were read.
void RouteMouse(UINT msg, POINT pt, DWORD time, WPARAM xbutton, const RouteState* read = nullptr,
                const Found* found = nullptr) {
    Queue& iq = found ? *found->queue : InputQueue();
    Window* cap = found ? found->capture : Live(iq.capture);
    int ht = HTNOWHERE;
    RouteState state;
    if (read) {
        state = *read;
    } else {
        State& st = St();
        Hold g(st.m);
        state = ReadRouteState(st);
    }
    const bool tracking = state.tracking;
    const WPARAM keys = state.keys;
    if (cap && !tracking && msg == WM_MOUSEMOVE) {
        PostCapturedMove(cap, pt, keys, time);
        return;
    }
    // Under a capture the window under the cursor matters to tracking alone.
    Window* under = cap && !tracking ? nullptr : UnderCursor(pt, cap != nullptr, &ht);
    if (tracking) UpdateTracking(pt, under, ht);

    Window* target = cap ? cap : under;
    if (!target) return;
    if (cap) ht = HTCLIENT;
    HWND h = target->handle;

    if (!cap && (target->style & WS_DISABLED)) {
        // A disabled window (the owner of a modal window) takes no mouse
        // input; it is only asked for the cursor.
        Send(target, WM_SETCURSOR, (WPARAM)h, MAKELPARAM((WORD)(short)HTERROR, msg));
        return;
    }
    bool eat = false;
    if (IsDown(msg) && !cap) {
        Window* top = TopLevelOf(target);
        if (top && top->queue && top->queue->active != top->handle) {
            LRESULT ma = Send(target, WM_MOUSEACTIVATE, (WPARAM)top->handle, MAKELPARAM(ht, msg));
            if (!IsWindow(h)) return;
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) {
                if (IsWindow(top->handle) && !(top->style & WS_DISABLED) && !(top->exStyle & WS_EX_NOACTIVATE))
                    ActivateWindow(top, true);
            }
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) eat = true;
            target = FromHandle(h);
            if (!target) return;
        }
    }
    if (!cap) {
        Send(target, WM_SETCURSOR, (WPARAM)h, MAKELPARAM(ht, msg));
        target = FromHandle(h);
        if (!target) return;
    }
    if (eat) return;

    bool nc = ht != HTCLIENT;
    UINT out = msg;
    if (IsDown(msg)) {
        // Double clicks: the same button on the same window, soon enough
        // and near enough to an unanswered first click.
        UINT dblTime = DoubleClickTime();
        SIZE dbl = DoubleClickSize();
        Hold g(St().m);
        Click& c = St().click;
        bool second = c.armed && c.hwnd == h && c.msg == msg && c.nc == nc && time - c.time <= dblTime &&
                      std::abs(pt.x - c.pt.x) <= dbl.cx / 2 && std::abs(pt.y - c.pt.y) <= dbl.cy / 2;
        bool wants = nc || (target->cls && (target->cls->style & CS_DBLCLKS));
        if (second && wants) {
            out = msg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
            c.armed = false;
        } else {
            c = Click{h, msg, nc, time, pt, true};
        }
    }
    if (nc) {
        WPARAM w = (WPARAM)ht;
        if (out >= WM_XBUTTONDOWN && out <= WM_XBUTTONDBLCLK) w = MAKEWPARAM(ht, HIWORD(xbutton));
        PostTo(target, out - (UINT)kNcOffset, w, MAKELPARAM(pt.x, pt.y), time, pt);
    } else {
        const POINT c = ScreenToClientPoint(target, pt);
        WPARAM w = keys;
        if (out >= WM_XBUTTONDOWN && out <= WM_XBUTTONDBLCLK) w = MAKEWPARAM(keys, HIWORD(xbutton));
        PostTo(target, out, w, MAKELPARAM(c.x, c.y), time, pt);
    }
}

void RouteWheel(UINT msg, int delta, POINT pt, DWORD time) {
    Queue& iq = InputQueue();
    Window* target = Live(iq.focus);
    if (!target) target = Live(iq.active);
    if (!target) return;
    WPARAM keys;
    {
        Hold g(St().m);
        keys = MouseKeys(St().async);
    }
    PostTo(target, msg, MAKEWPARAM(keys, (WORD)(short)delta), MAKELPARAM(pt.x, pt.y), time, pt);
}

void MouseButtons(const MOUSEINPUT& mi, POINT pt, DWORD time);

// Where a move takes the cursor: onto the screen and into the clip
// rectangle. Under the state's lock.
__attribute__((always_inline)) inline POINT CursorTo(const State& st, POINT to, RECT screen) {
    RECT lim = screen;
    if (st.clipped) IntersectRect(&lim, &lim, &st.clip);
    return POINT{std::clamp(to.x, lim.left, std::max(lim.left, lim.right - 1)),
                 std::clamp(to.y, lim.top, std::max(lim.top, lim.bottom - 1))};
}

void MouseEvent(const MOUSEINPUT& mi, const Found* found = nullptr) {
    DWORD time = mi.time ? mi.time : (DWORD)TavClockNow();
    POINT pt;
    bool moved = false;
    State& st = St();
    RouteState read;
    {
        Hold g(st.m);
        pt = st.cursor;
        if (mi.dwFlags & MOUSEEVENTF_MOVE) {
            const POINT np = CursorTo(st, POINT{mi.dx, mi.dy}, VirtualScreenRect());
            moved = np.x != pt.x || np.y != pt.y;
            st.cursor = pt = np;
            st.cursorWord.store(PackPoint(np), std::memory_order_release);
            // The move's routing reads the rest under the same hold.
            if (moved) read = ReadRouteState(st);
        }
    }
    if (moved) {
        if (found && found->capture && !read.tracking)
            PostCapturedMove(found->capture, pt, read.keys, time);
        else
            RouteMouse(WM_MOUSEMOVE, pt, time, 0, &read, found);
    }
    const DWORD buttonFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP |
                              MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_MIDDLEUP | MOUSEEVENTF_XDOWN | MOUSEEVENTF_XUP;
    if (mi.dwFlags & buttonFlags) MouseButtons(mi, pt, time);
    if (mi.dwFlags & MOUSEEVENTF_WHEEL) RouteWheel(WM_MOUSEWHEEL, (int)(short)(mi.mouseData & 0xFFFF), pt, time);
    if (mi.dwFlags & MOUSEEVENTF_HWHEEL) RouteWheel(WM_MOUSEHWHEEL, (int)(short)(mi.mouseData & 0xFFFF), pt, time);
}

// Whether q is the calling thread's queue: its pending word is the one the
// thread's PeekMessage reads (a thread with no queue yet reads another).
inline bool IsOwnQueue(const Queue& q) { return tavPendingWord == reinterpret_cast<const unsigned*>(&q.pending); }

// A drag's move: a move alone while a capture holds the mouse, fed on the
// capture's own thread with nothing forwarded ahead of it, and no thread
// tracking the mouse. The cursor moves and the capture is told, in one hold
// of the lock. False, with nothing done, for any other event.
__attribute__((always_inline)) inline bool CapturedMove(State& st, const Found& found, DWORD flags, POINT to,
                                                        DWORD time) {
    const DWORD notMoves = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP |
                           MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_MIDDLEUP | MOUSEEVENTF_XDOWN | MOUSEEVENTF_XUP |
                           MOUSEEVENTF_WHEEL | MOUSEEVENTF_HWHEEL;
    Window* cap = found.capture;
    if (!cap || (flags & (MOUSEEVENTF_MOVE | notMoves)) != MOUSEEVENTF_MOVE ||
        st.forwardPending.load(std::memory_order_acquire) != 0 || !IsOwnQueue(*found.queue))
        return false;
    if (!time) time = (DWORD)TavClockNow();
    const RECT screen = VirtualScreenRect();
    POINT pt;
    WPARAM keys;
    {
        Hold g(st.m);
        if (!st.tracks.empty()) return false;
        pt = CursorTo(st, to, screen);
        if (pt.x == st.cursor.x && pt.y == st.cursor.y) return true;
        st.cursor = pt;
        st.cursorWord.store(PackPoint(pt), std::memory_order_release);
        keys = st.asyncMouseKeys;
    }
    PostCapturedMove(cap, pt, keys, time);
    return true;
}

// The buttons an event presses or lets go, in their order.
void MouseButtons(const MOUSEINPUT& mi, POINT pt, DWORD time) {
    bool swap = ButtonsSwapped();
    struct B {
        DWORD flag;
        UINT msg;
        bool down;
    };
    static const B buttons[] = {
        {MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN, true},    {MOUSEEVENTF_LEFTUP, WM_LBUTTONUP, false},
        {MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN, true},   {MOUSEEVENTF_RIGHTUP, WM_RBUTTONUP, false},
        {MOUSEEVENTF_MIDDLEDOWN, WM_MBUTTONDOWN, true},  {MOUSEEVENTF_MIDDLEUP, WM_MBUTTONUP, false},
        {MOUSEEVENTF_XDOWN, WM_XBUTTONDOWN, true},       {MOUSEEVENTF_XUP, WM_XBUTTONUP, false},
    };
    for (auto& b : buttons) {
        if (!(mi.dwFlags & b.flag)) continue;
        UINT msg = b.msg;
        if (swap && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP))
            msg += WM_RBUTTONDOWN - WM_LBUTTONDOWN;
        else if (swap && (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP))
            msg -= WM_RBUTTONDOWN - WM_LBUTTONDOWN;
        WPARAM x = (msg == WM_XBUTTONDOWN || msg == WM_XBUTTONUP) ? MAKEWPARAM(0, mi.mouseData & XBUTTON2 ? XBUTTON2 : XBUTTON1) : 0;
        {
            // The asynchronous state is that of the physical buttons.
            State& st = St();
            Hold g(st.m);
            SetAsyncKey(st, ButtonVk(b.msg, x), b.down);
        }
        RouteMouse(msg, pt, time, x);
    }
}

// ---------------------------------------------------------------- the keyboard
struct KeyInfo {
    BYTE vk;
    BYTE scan;
    bool extended;
};
const KeyInfo kKeys[] = {
    {VK_ESCAPE, 0x01, false}, {'1', 0x02, false}, {'2', 0x03, false}, {'3', 0x04, false}, {'4', 0x05, false},
    {'5', 0x06, false}, {'6', 0x07, false}, {'7', 0x08, false}, {'8', 0x09, false}, {'9', 0x0A, false},
    {'0', 0x0B, false}, {VK_OEM_MINUS, 0x0C, false}, {VK_OEM_PLUS, 0x0D, false}, {VK_BACK, 0x0E, false},
    {VK_TAB, 0x0F, false}, {'Q', 0x10, false}, {'W', 0x11, false}, {'E', 0x12, false}, {'R', 0x13, false},
    {'T', 0x14, false}, {'Y', 0x15, false}, {'U', 0x16, false}, {'I', 0x17, false}, {'O', 0x18, false},
    {'P', 0x19, false}, {VK_OEM_4, 0x1A, false}, {VK_OEM_6, 0x1B, false}, {VK_RETURN, 0x1C, false},
    {VK_CONTROL, 0x1D, false}, {VK_LCONTROL, 0x1D, false}, {VK_RCONTROL, 0x1D, true}, {'A', 0x1E, false},
    {'S', 0x1F, false}, {'D', 0x20, false}, {'F', 0x21, false}, {'G', 0x22, false}, {'H', 0x23, false},
    {'J', 0x24, false}, {'K', 0x25, false}, {'L', 0x26, false}, {VK_OEM_1, 0x27, false}, {VK_OEM_7, 0x28, false},
    {VK_OEM_3, 0x29, false}, {VK_SHIFT, 0x2A, false}, {VK_LSHIFT, 0x2A, false}, {VK_OEM_5, 0x2B, false},
    {'Z', 0x2C, false}, {'X', 0x2D, false}, {'C', 0x2E, false}, {'V', 0x2F, false}, {'B', 0x30, false},
    {'N', 0x31, false}, {'M', 0x32, false}, {VK_OEM_COMMA, 0x33, false}, {VK_OEM_PERIOD, 0x34, false},
    {VK_OEM_2, 0x35, false}, {VK_RSHIFT, 0x36, false}, {VK_MULTIPLY, 0x37, false}, {VK_MENU, 0x38, false},
    {VK_LMENU, 0x38, false}, {VK_RMENU, 0x38, true}, {VK_SPACE, 0x39, false}, {VK_CAPITAL, 0x3A, false},
    {VK_F1, 0x3B, false}, {VK_F2, 0x3C, false}, {VK_F3, 0x3D, false}, {VK_F4, 0x3E, false}, {VK_F5, 0x3F, false},
    {VK_F6, 0x40, false}, {VK_F7, 0x41, false}, {VK_F8, 0x42, false}, {VK_F9, 0x43, false}, {VK_F10, 0x44, false},
    {VK_NUMLOCK, 0x45, true}, {VK_SCROLL, 0x46, false}, {VK_NUMPAD7, 0x47, false}, {VK_NUMPAD8, 0x48, false},
    {VK_NUMPAD9, 0x49, false}, {VK_SUBTRACT, 0x4A, false}, {VK_NUMPAD4, 0x4B, false}, {VK_NUMPAD5, 0x4C, false},
    {VK_NUMPAD6, 0x4D, false}, {VK_ADD, 0x4E, false}, {VK_NUMPAD1, 0x4F, false}, {VK_NUMPAD2, 0x50, false},
    {VK_NUMPAD3, 0x51, false}, {VK_NUMPAD0, 0x52, false}, {VK_DECIMAL, 0x53, false}, {VK_F11, 0x57, false},
    {VK_F12, 0x58, false}, {VK_HOME, 0x47, true}, {VK_UP, 0x48, true}, {VK_PRIOR, 0x49, true},
    {VK_LEFT, 0x4B, true}, {VK_RIGHT, 0x4D, true}, {VK_END, 0x4F, true}, {VK_DOWN, 0x50, true},
    {VK_NEXT, 0x51, true}, {VK_INSERT, 0x52, true}, {VK_DELETE, 0x53, true}, {VK_DIVIDE, 0x35, true},
    {VK_LWIN, 0x5B, true}, {VK_RWIN, 0x5C, true}, {VK_APPS, 0x5D, true}, {VK_SNAPSHOT, 0x37, true},
    {VK_PAUSE, 0x45, false},
};

const KeyInfo* KeyByVk(int vk) {
    for (auto& k : kKeys)
        if (k.vk == vk) return &k;
    return nullptr;
}

// The character of a key on the US layout: 0 when it has none.
// The layout's characters of the character keys, by virtual key: the
// character alone in the low 16 bits, with Shift in the next 16; bit 32
// marks a table set (then keys left out give none).
std::array<std::atomic<uint64_t>, 256>& LayoutChars() {
    static std::array<std::atomic<uint64_t>, 256> chars{};
    return chars;
}
constexpr uint64_t kLayoutSet = 1ull << 32;

// Whether the key is one whose character the layout gives.
bool IsLayoutKey(UINT vk) {
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= VK_OEM_1 && vk <= VK_OEM_3) ||
           (vk >= VK_OEM_4 && vk <= VK_OEM_8) || vk == VK_OEM_102;
}

// The character of a character key from the layout's table; false when no
// table is set (the US layout's then).
bool LayoutKeyChar(UINT vk, bool shift, bool caps, wchar_t& out) {
    if (vk >= 256 || !IsLayoutKey(vk) || !(LayoutChars()[0].load(std::memory_order_acquire) & kLayoutSet)) return false;
    const uint64_t entry = LayoutChars()[vk].load(std::memory_order_relaxed);
    const wchar_t plain = (wchar_t)(entry & 0xFFFF), shifted = (wchar_t)((entry >> 16) & 0xFFFF);
    // Caps Lock shifts letters: keys whose two characters differ as a
    // letter's cases do (Latin letters, or two letters beyond ASCII).
    const bool letter = plain != shifted && plain != 0 && shifted != 0 &&
                        ((plain >= L'a' && plain <= L'z') || (plain >= 0xC0 && shifted >= 0xC0));
    out = (shift != (caps && letter)) ? shifted : plain;
    return true;
}

wchar_t KeyChar(UINT vk, const BYTE* keys, bool ignoreCtrl = false) {
    bool shift = keys[VK_SHIFT] & 0x80;
    bool ctrl = !ignoreCtrl && (keys[VK_CONTROL] & 0x80);
    bool alt = keys[VK_MENU] & 0x80;
    bool caps = keys[VK_CAPITAL] & 0x01;
    if (ctrl && alt) return 0;  // no AltGr characters on this layout
    if (wchar_t c = 0; !ctrl && LayoutKeyChar(vk, shift, caps, c)) return c;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return (wchar_t)(vk - 'A' + 1);
        return (wchar_t)((shift != caps) ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9') {
        if (ctrl) return vk == '2' && shift ? 0 : 0;
        static const wchar_t shifted[] = L")!@#$%^&*(";
        return shift ? shifted[vk - '0'] : (wchar_t)vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return (keys[VK_NUMLOCK] & 0x01) ? (wchar_t)('0' + vk - VK_NUMPAD0) : 0;
    switch (vk) {
    case VK_SPACE: return L' ';
    case VK_RETURN: return ctrl ? L'\n' : L'\r';
    case VK_BACK: return ctrl ? 0x7F : L'\b';
    case VK_TAB: return ctrl ? 0 : L'\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return L'*';
    case VK_ADD: return L'+';
    case VK_SUBTRACT: return L'-';
    case VK_DECIMAL: return (keys[VK_NUMLOCK] & 0x01) ? L'.' : 0;
    case VK_DIVIDE: return L'/';
    }
    struct O {
        UINT vk;
        wchar_t plain, shifted, control;
    };
    static const O oem[] = {
        {VK_OEM_1, L';', L':', 0},     {VK_OEM_PLUS, L'=', L'+', 0},   {VK_OEM_COMMA, L',', L'<', 0},
        {VK_OEM_MINUS, L'-', L'_', 0}, {VK_OEM_PERIOD, L'.', L'>', 0}, {VK_OEM_2, L'/', L'?', 0},
        {VK_OEM_3, L'`', L'~', 0},     {VK_OEM_4, L'[', L'{', 0x1B},   {VK_OEM_5, L'\\', L'|', 0x1C},
        {VK_OEM_6, L']', L'}', 0x1D},  {VK_OEM_7, L'\'', L'"', 0},
    };
    for (auto& o : oem)
        if (o.vk == vk) return ctrl ? o.control : (shift ? o.shifted : o.plain);
    return 0;
}

void KeyEvent(const KEYBDINPUT& ki, wchar_t wide = 0) {
    DWORD time = ki.time ? ki.time : (DWORD)TavClockNow();
    bool up = ki.dwFlags & KEYEVENTF_KEYUP;
    UINT vk = ki.wVk;
    UINT scan = ki.wScan & 0xFF;
    bool extended = ki.dwFlags & KEYEVENTF_EXTENDEDKEY;
    WPARAM wParam;
    if (ki.dwFlags & KEYEVENTF_UNICODE) {
        vk = VK_PACKET;
        scan = 0;
        wParam = (WPARAM)VK_PACKET | ((WPARAM)(wide ? (DWORD)wide : ki.wScan) << 16);
    } else {
        if (ki.dwFlags & KEYEVENTF_SCANCODE) {
            for (auto& k : kKeys)
                if (k.scan == scan && k.extended == extended && k.vk != VK_CONTROL && k.vk != VK_SHIFT &&
                    k.vk != VK_MENU) {
                    vk = k.vk;
                    break;
                }
        } else if (const KeyInfo* k = KeyByVk((int)vk)) {
            if (!scan) scan = k->scan;
            extended = extended || k->extended;
        }
        wParam = (WPARAM)GenericVk((int)vk);
    }
    bool wasDown, alt, ctrl;
    {
        Hold g(St().m);
        wasDown = St().async[vk] & 0x80;
        if (vk != VK_PACKET) SetAsyncKey(St(), (int)vk, !up);
        alt = St().async[VK_MENU] & 0x80;
        ctrl = St().async[VK_CONTROL] & 0x80;
    }
    Queue& iq = InputQueue();
    Window* target = Live(iq.focus);
    bool sys = (alt && !ctrl) || GenericVk((int)vk) == VK_F10 || (GenericVk((int)vk) == VK_MENU && !ctrl);
    if (!target) {
        // Without a focus the active window gets every key as a system key.
        target = Live(iq.active);
        sys = true;
    }
    if (!target) return;
    UINT msg = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
    LPARAM lParam = 1 | ((LPARAM)scan << 16) | (extended ? (1L << 24) : 0) | (alt ? (1L << 29) : 0) |
                    ((up || wasDown) ? (1L << 30) : 0) | (up ? (1L << 31) : 0);
    lParam &= 0xFFFFFFFF;
    POINT pt;
    GetCursorPos(&pt);
    PostTo(target, msg, wParam, lParam, time, pt);
}

// The calling thread's key table once found: tables are never taken away.
thread_local KeyTable* tKeys = nullptr;

// The calling thread's key table, under the state's lock; a new one starts
// with the lock keys as they are.
std::array<BYTE, 256>& OwnKeys() {
    State& st = St();
    KeyTable* t = tKeys;
    if (!t) t = tKeys = &st.sync[GetCurrentThreadId()];
    if (t->fresh.load(std::memory_order_relaxed)) {
        t->keys.fill(0);
        for (int vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) t->keys[vk] = st.async[vk] & 0x01;
        t->fresh.store(false, std::memory_order_release);
    }
    return t->keys;
}

}  // namespace

// ---------------------------------------------------------------- seam calls
void ThreadSawInput(const MSG& msg) {
    UINT m = msg.message;
    // Moves, the most of the input, change no key.
    if (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE) return;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP) {
        int vk = (int)(msg.wParam & 0xFFFF);
        if (vk == VK_PACKET) return;
        bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
        Hold g(St().m);
        SetKey(OwnKeys().data(), vk, down);
        return;
    }
    UINT client = m;
    if (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK) client = m + (UINT)kNcOffset;
    WPARAM x = (client >= WM_XBUTTONDOWN && client <= WM_XBUTTONDBLCLK) ? msg.wParam : 0;
    int vk = ButtonVk(client, x);
    // Nor do the wheels: nothing to take the lock for.
    if (!vk) return;
    bool down = client == WM_LBUTTONDOWN || client == WM_RBUTTONDOWN || client == WM_MBUTTONDOWN ||
                client == WM_XBUTTONDOWN || client == WM_LBUTTONDBLCLK || client == WM_RBUTTONDBLCLK ||
                client == WM_MBUTTONDBLCLK || client == WM_XBUTTONDBLCLK;
    Hold g(St().m);
    SetKey(OwnKeys().data(), vk, down);
}

bool HoverDue(HWND hwnd, bool remove, MSG* out) {
    DWORD thread = GetCurrentThreadId();
    Track t;
    POINT pt;
    WPARAM keys;
    {
        Hold g(St().m);
        auto it = St().tracks.find(thread);
        if (it == St().tracks.end() || it->second.hwnd != hwnd || !(it->second.flags & TME_HOVER)) return false;
        t = it->second;
        if (remove) {
            it->second.flags &= ~(DWORD)TME_HOVER;
            if (!(it->second.flags & TME_LEAVE)) St().tracks.erase(it);
        }
        pt = St().cursor;
        keys = MouseKeys(St().async);
    }
    Window* w = FromHandle(hwnd);
    if (!w) return false;
    MSG m{};
    m.hwnd = hwnd;
    m.time = (DWORD)TavClockNow();
    m.pt = pt;
    if (t.flags & TME_NONCLIENT) {
        m.message = WM_NCMOUSEHOVER;
        m.wParam = (WPARAM)Send(w, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        m.lParam = MAKELPARAM(pt.x, pt.y);
    } else {
        const POINT c = ScreenToClientPoint(w, pt);
        m.message = WM_MOUSEHOVER;
        m.wParam = keys;
        m.lParam = MAKELPARAM(c.x, c.y);
    }
    *out = m;
    return true;
}

bool IsAncestorOrSelf(const Window* ancestor, const Window* w) {
    for (; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

namespace {
void SendFocusChange(Queue& q, HWND old, HWND now) {
    if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, (WPARAM)now, 0);
    if (now && q.focus == now && IsWindow(now)) SendMessageW(now, WM_SETFOCUS, (WPARAM)old, 0);
}

struct FocusListener {
    std::atomic<TAVFOCUSPROC> proc{nullptr};
    void* data = nullptr;
};
constinit FocusListener gFocusListener;

void SetFocusRaw(Queue& q, HWND now) {
    HWND old = q.focus;
    if (old == now) return;
    q.focus = now;
    SendFocusChange(q, old, now);
    if (TAVFOCUSPROC proc = gFocusListener.proc.load(std::memory_order_acquire))
        if (q.focus == now) proc(now, gFocusListener.data);
}

void SendActivateApp(DWORD thread, BOOL active, DWORD otherThread) {
    std::vector<HWND> tops;
    EnumThreadWindows(
        thread, [](HWND h, LPARAM lp) -> BOOL { ((std::vector<HWND>*)lp)->push_back(h); return TRUE; }, (LPARAM)&tops);
    for (HWND h : tops)
        if (IsWindow(h)) SendMessageW(h, WM_ACTIVATEAPP, (WPARAM)active, (LPARAM)otherThread);
}

// A window that leaves the focus to a window it owns (its dialog) gives it
// back to the same control when it is active again.
void RememberFocus(Queue& q, Window* w, HWND next) {
    Window* f = Live(q.focus);
    if (!f || f == w || !IsAncestorOrSelf(w, f)) return;
    for (Window* o = Live(next); o; o = o->owner)
        if (o->owner == w) {
            w->focusToGiveBack = q.focus;
            return;
        }
}

void Deactivate(Queue& q, Window* w, HWND next) {
    HWND h = w->handle;
    RememberFocus(q, w, next);
    SendMessageW(h, WM_NCACTIVATE, FALSE, 0);
    if (IsWindow(h)) SendMessageW(h, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(h) ? 1 : 0), (LPARAM)next);
}
// The thread's active window deactivates with nothing after it: the
// application leaves the foreground.
void DeactivateAll(Queue& q, Window* active) {
    HWND h = active->handle;
    q.active = nullptr;
    Deactivate(q, active, nullptr);
    bool wasForeground;
    {
        Hold g(St().m);
        wasForeground = St().foreground == h;
        if (wasForeground) St().foreground = nullptr;
    }
    if (wasForeground) SendActivateApp(q.threadId, FALSE, 0);
    if (Window* f = Live(q.focus); f && IsWindow(h) && IsAncestorOrSelf(FromHandle(h), f)) SetFocusRaw(q, nullptr);
}
}  // namespace

void ActivateWindow(Window* top, bool byMouse) {
    if (!top) return;
    HWND h = top->handle;
    Queue& q = *top->queue;
    if (top->threadId != GetCurrentThreadId()) {
        Hold g(St().m);
        St().foreground = h;
        return;
    }
    HWND old = q.active;
    HWND oldFg;
    {
        Hold g(St().m);
        oldFg = St().foreground;
    }
    if (old == h) {
        Hold g(St().m);
        St().foreground = h;
        return;
    }
    CBTACTIVATESTRUCT cas{byMouse ? TRUE : FALSE, old};
    if (RunHooks(WH_CBT, HCBT_ACTIVATE, (WPARAM)h, (LPARAM)&cas)) return;
    if (!(top->style & WS_CHILD))
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!IsWindow(h)) return;
    q.active = h;
    {
        Hold g(St().m);
        St().foreground = h;
    }
    if (Window* o = Live(old)) Deactivate(q, o, h);
    if (!IsWindow(h) || q.active != h) return;
    Window* fgw = Live(oldFg);
    DWORD oldThread = fgw ? fgw->threadId : 0;
    if (!fgw || oldThread != top->threadId) {
        if (fgw) SendActivateApp(oldThread, FALSE, top->threadId);
        SendActivateApp(top->threadId, TRUE, oldThread);
        if (!IsWindow(h) || q.active != h) return;
    }
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Window* root = top;
        while (root->owner) root = root->owner;
        root->lastActivePopup = h;
    }
    SendMessageW(h, WM_NCACTIVATE, TRUE, 0);
    if (!IsWindow(h) || q.active != h) return;
    SendMessageW(h, WM_ACTIVATE, MAKEWPARAM(byMouse ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(h) ? 1 : 0), (LPARAM)old);
    if (!IsWindow(h) || q.active != h) return;
    QueryNewPalette(top);
    if (!IsWindow(h) || q.active != h) return;
    // The focus stays only inside the active window.
    Window* f = Live(q.focus);
    if (f && !IsAncestorOrSelf(top, f)) SetFocusRaw(q, nullptr);
}

void InputWindowGone(Window* w, bool destroying) {
    HWND h = w->handle;
    Queue& q = *w->queue;
    auto inside = [&](HWND x) {
        Window* xw = Live(x);
        return xw && IsAncestorOrSelf(w, xw);
    };
    if (inside(q.capture)) {
        HWND old = q.capture;
        q.capture = nullptr;
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
        // Destroyed in answer: its own destruction did the rest.
        if (!IsWindow(h)) return;
    }
    if (inside(q.focus)) {
        Window* parent = w->parent;
        bool child = (w->style & WS_CHILD) && parent && parent != Desktop() && !parent->destroying;
        SetFocusRaw(q, child ? parent->handle : nullptr);
    }
    if (IsWindow(h) && inside(q.active)) {
        // Activation moves to the owner, else to the next top-level window.
        Window* active = Live(q.active);
        Window* next = nullptr;
        std::vector<HWND> candidates;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            if (active->owner) candidates.push_back(active->owner->handle);
            for (Window* c : Desktop()->children) candidates.push_back(c->handle);
        }
        for (HWND c : candidates) {
            Window* cw = Live(c);
            if (!cw || cw == active || cw->destroying || IsAncestorOrSelf(w, cw)) continue;
            if (cw->threadId != w->threadId || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED)) continue;
            if (cw->exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) continue;
            bool ownedByGone = false;
            for (Window* o = cw->owner; o; o = o->owner)
                if (o == active) ownedByGone = true;
            if (ownedByGone) continue;
            next = cw;
            break;
        }
        if (next) {
            ActivateWindow(next, false);
        } else {
            DeactivateAll(q, active);
        }
    }
    if (!IsWindow(h)) return;  // destroyed by what the focus and activation told
    // Tracking over the window ends.
    std::vector<DWORD> ending;
    {
        Hold g(St().m);
        for (auto& [thread, t] : St().tracks)
            if (inside(t.hwnd)) ending.push_back(thread);
        if (inside(St().click.hwnd)) St().click.armed = false;
    }
    for (DWORD t : ending) EndTracking(t, !destroying);
    if (destroying) {
        std::vector<HWND> all;
        std::function<void(Window*)> collect = [&](Window* x) {
            all.push_back(x->handle);
            for (Window* c : x->children) collect(c);
        };
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            collect(w);
        }
        for (HWND x : all) {
            KillWindowTimers(x);
            CaretWindowGone(x);
            ClipboardWindowGone(x);
        }
    }
}

void WindowDisabled(Window* w) {
    Queue& q = *w->queue;
    auto inside = [&](HWND x) {
        Window* xw = Live(x);
        return xw && IsAncestorOrSelf(w, xw);
    };
    if (inside(q.capture)) {
        HWND old = q.capture;
        q.capture = nullptr;
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    }
    if (inside(q.focus)) {
        // A window disabled for a modal dialog gives the focus back to that
        // control when it is active again.
        if (IsTopLevel(w) && q.focus != w->handle) w->focusToGiveBack = q.focus;
        SetFocusRaw(q, nullptr);
    }
}

}  // namespace tuser::in

using namespace tuser;
using namespace tuser::in;

// ---------------------------------------------------------------- feeding input
namespace tuser::in {
namespace {

// Input for windows of another thread travels into that thread's input
// queue and is routed by that thread when its reading reaches it.
struct Forwarded {
    INPUT in;
    wchar_t wide;
};

UINT ForwardMessage() {
    static UINT msg = RegisterWindowMessageW(L"TavForwardedInput");
    return msg;
}

// The thread whose windows an event is for, given the input queue and its
// capture.
DWORD OwningThread(const INPUT& in, const Queue& iq, const Window* cap) {
    if (in.type == INPUT_KEYBOARD) return iq.threadId;
    if (cap) return iq.threadId;
    if (in.mi.dwFlags & (MOUSEEVENTF_WHEEL | MOUSEEVENTF_HWHEEL)) return iq.threadId;
    // Where the cursor will be once the events fed before this one are
    // routed (some may still wait in another thread's queue).
    State& st = St();
    POINT pt;
    if (in.mi.dwFlags & MOUSEEVENTF_MOVE) {
        pt = POINT{in.mi.dx, in.mi.dy};
        st.fedCursor.store(PackPoint(pt), std::memory_order_release);
    } else {
        pt = UnpackPoint(st.fedCursor.load(std::memory_order_acquire));
    }
    // With one thread in the process every window is its own.
    if (OnlyQueue(CurrentQueue())) return GetCurrentThreadId();
    int ht;
    Window* w = WindowAtPoint(pt, false, &ht);
    return w ? w->threadId : GetCurrentThreadId();
}

void Route(const INPUT& in, wchar_t wide) {
    State& st = St();
    const Found found = FindInput(st);
    if (in.type == INPUT_MOUSE && CapturedMove(st, found, in.mi.dwFlags, POINT{in.mi.dx, in.mi.dy}, in.mi.time))
        return;
    Queue& iq = *found.queue;
    Window* cap = found.capture;
    DWORD thread = OwningThread(in, iq, cap);
    DWORD pendingAt = 0;
    if (st.forwardPending.load(std::memory_order_acquire) > 0) {
        Hold g(st.m);
        if (st.forwardPending > 0) pendingAt = st.forwardThread;
    }
    if (pendingAt) {
        // Routing reads the state that the earlier events leave (the
        // cursor, capture, focus): they must be routed first.
        Queue* q = FindQueue(pendingAt);
        bool alive = false;
        if (q) {
            std::lock_guard<SpinLock> qg(q->m);
            alive = !q->dead;
        }
        if (alive) {
            thread = pendingAt;
        } else {
            Hold g(St().m);
            if (St().forwardThread == pendingAt) St().forwardPending = 0;
        }
    }
    if ((thread != GetCurrentThreadId() || thread == pendingAt) && FindQueue(thread)) {
        auto* f = new Forwarded{in, wide};
        {
            Hold g(St().m);
            St().forwardThread = thread;
            ++St().forwardPending;
        }
        // Into the thread's input: it routes the event when it reads that
        // far, after the messages of the events before it are taken.
        MSG m{nullptr, ForwardMessage(), 0, (LPARAM)f, 0, POINT{0, 0}};
        if (Queue* q = FindQueue(thread)) {
            PostInput(*q, m);
            return;
        }
        {
            Hold g(St().m);
            if (St().forwardPending > 0) --St().forwardPending;
        }
        delete f;
    }
    if (in.type == INPUT_MOUSE) {
        // Routed here and now: the queue and capture found above still hold.
        MouseEvent(in.mi, &found);
    } else {
        KeyEvent(in.ki, wide);
    }
}

}  // namespace

bool TakeForwardedInput(MSG& msg, bool remove) {
    if (msg.hwnd || msg.message != ForwardMessage() || !msg.lParam) return false;
    if (remove) {
        auto* f = (Forwarded*)msg.lParam;
        if (f->in.type == INPUT_MOUSE)
            MouseEvent(f->in.mi);
        else
            KeyEvent(f->in.ki, f->wide);
        delete f;
        // Routed: later events may take their own way again.
        Hold g(St().m);
        if (St().forwardPending > 0 && St().forwardThread == GetCurrentThreadId()) --St().forwardPending;
    }
    msg.message = WM_NULL;
    msg.lParam = 0;
    return true;
}

}  // namespace tuser::in

UINT TavSendInput(UINT count, const INPUT* inputs) {
    if (!inputs) return 0;
    UINT done = 0;
    for (UINT i = 0; i < count; ++i) {
        const INPUT& in = inputs[i];
        if (in.type != INPUT_MOUSE && in.type != INPUT_KEYBOARD) continue;
        Route(in, 0);
        ++done;
    }
    return done;
}

BOOL TavMouseInput(DWORD flags, int x, int y, DWORD mouseData) {
    // A drag's move takes its short way before any INPUT is made for it.
    State& st = St();
    if (CapturedMove(st, FindInput(st), flags, POINT{x, y}, 0)) return TRUE;
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = x;
    in.mi.dy = y;
    in.mi.mouseData = mouseData;
    in.mi.dwFlags = flags;
    return TavSendInput(1, &in) == 1;
}

BOOL TavKeyInput(WORD vk, BOOL down, DWORD flags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = flags | (down ? 0 : KEYEVENTF_KEYUP);
    return TavSendInput(1, &in) == 1;
}

BOOL TavTypeText(LPCWSTR text) {
    if (!text) return FALSE;
    for (; *text; ++text) {
        INPUT in[2]{};
        for (int i = 0; i < 2; ++i) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wScan = (WORD)*text;
            in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        // Characters beyond 16 bits travel whole in the message.
        Route(in[0], *text);
        Route(in[1], *text);
    }
    return TRUE;
}

void TavSetKeyToggled(int vk, BOOL on) {
    if (vk != VK_CAPITAL && vk != VK_NUMLOCK && vk != VK_SCROLL) return;
    Hold g(St().m);
    if (((St().async[vk] & 0x01) != 0) == (on != FALSE)) return;
    St().async[vk] ^= 0x01;
    for (auto& kv : St().sync) {
        // Other threads read their tables without the lock.
        std::atomic_ref<BYTE> key(kv.second.keys[(size_t)vk]);
        key.store((BYTE)((key.load(std::memory_order_relaxed) & ~0x01) | (St().async[vk] & 0x01)),
                  std::memory_order_relaxed);
    }
}

void TavResetInput() {
    std::vector<DWORD> threads;
    {
        Hold g(St().m);
        memset(St().async, 0, sizeof(St().async));
        St().asyncMouseKeys = 0;
        // Each table starts again at its next use (threads keep theirs).
        for (auto& kv : St().sync) kv.second.fresh.store(true, std::memory_order_release);
        St().click = Click{};
        St().clipped = false;
        for (auto& kv : St().tracks) threads.push_back(kv.first);
        St().tracks.clear();
    }
    for (DWORD t : threads) KillInternalTimer(TimerKind::Hover, t);
}

UINT SendInput(UINT count, LPINPUT inputs, int size) {
    if (!inputs || size != (int)sizeof(INPUT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UINT done = 0;
    for (UINT i = 0; i < count; ++i) {
        INPUT in = inputs[i];
        if (in.type == INPUT_MOUSE && (in.mi.dwFlags & MOUSEEVENTF_MOVE)) {
            POINT cur;
            GetCursorPos(&cur);
            if (in.mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
                RECT r = (in.mi.dwFlags & MOUSEEVENTF_VIRTUALDESK)
                             ? RECT{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                    GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                    GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)}
                             : PrimaryRect();
                in.mi.dx = r.left + (LONG)(((long long)in.mi.dx * (r.right - r.left)) / 65536);
                in.mi.dy = r.top + (LONG)(((long long)in.mi.dy * (r.bottom - r.top)) / 65536);
            } else {
                in.mi.dx += cur.x;
                in.mi.dy += cur.y;
            }
        }
        done += TavSendInput(1, &in);
    }
    return done;
}

void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extra) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (LONG)dx;
    in.mi.dy = (LONG)dy;
    in.mi.mouseData = data;
    in.mi.dwFlags = flags;
    in.mi.dwExtraInfo = extra;
    SendInput(1, &in, sizeof(in));
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = scan;
    in.ki.dwFlags = flags;
    in.ki.dwExtraInfo = extra;
    SendInput(1, &in, sizeof(in));
}

// ---------------------------------------------------------------- capture
HWND SetCapture(HWND hwnd) {
    Queue& q = CurrentQueue();
    Window* w = Live(hwnd);
    if (hwnd && (!w || w->threadId != GetCurrentThreadId())) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND old = q.capture;
    q.capture = hwnd;
    if (old && old != hwnd && IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, (LPARAM)hwnd);
    return old;
}

BOOL ReleaseCapture() {
    Queue& q = CurrentQueue();
    HWND old = q.capture;
    if (!old) return TRUE;
    q.capture = nullptr;
    if (IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    // Tracking held back by the capture sees where the cursor is now.
    POINT pt;
    GetCursorPos(&pt);
    int ht = HTNOWHERE;
    Window* under = UnderCursor(pt, Live(q.capture) != nullptr, &ht);
    UpdateTracking(pt, under, ht);
    return TRUE;
}

HWND GetCapture() { return CurrentQueue().capture; }

// ---------------------------------------------------------------- focus and activation
HWND SetFocus(HWND hwnd) {
    Queue& q = CurrentQueue();
    HWND old = q.focus;
    if (hwnd) {
        Window* w = Live(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (w->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        if (hwnd == old) return old;
        // A window inside a disabled or minimized window cannot take the focus.
        for (Window* p = w; p && p != Desktop(); p = (p->style & WS_CHILD) ? p->parent : nullptr)
            if (p->style & (WS_DISABLED | WS_MINIMIZE)) return nullptr;
        if (RunHooks(WH_CBT, HCBT_SETFOCUS, (WPARAM)hwnd, (LPARAM)old)) return nullptr;
        Window* top = TopLevelOf(w);
        if (top && q.active != top->handle) {
            ActivateWindow(top, false);
            if (!IsWindow(hwnd)) return nullptr;
            old = q.focus;
            if (old == hwnd) return old;
        }
    } else {
        if (!old) return nullptr;
        if (RunHooks(WH_CBT, HCBT_SETFOCUS, 0, (LPARAM)old)) return nullptr;
    }
    SetFocusRaw(q, hwnd);
    return old;
}

HWND GetFocus() { return CurrentQueue().focus; }

HWND SetActiveWindow(HWND hwnd) {
    Queue& q = CurrentQueue();
    HWND old = q.active;
    if (!hwnd) {
        if (Window* a = Live(old)) DeactivateAll(q, a);
        return old;
    }
    Window* w = Live(hwnd);
    if (!w || w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    ActivateWindow(TopLevelOf(w), false);
    return old;
}

HWND GetActiveWindow() { return CurrentQueue().active; }

BOOL SetForegroundWindow(HWND hwnd) {
    Window* w = Live(hwnd);
    if (!w) return FALSE;
    ActivateWindow(TopLevelOf(w), false);
    return TRUE;
}

HWND GetForegroundWindow() {
    HWND fg;
    {
        Hold g(St().m);
        fg = St().foreground;
    }
    return IsWindow(fg) ? fg : nullptr;
}

BOOL LockSetForegroundWindow(UINT) { return TRUE; }
BOOL AllowSetForegroundWindow(DWORD) { return TRUE; }

BOOL GetGUIThreadInfo(DWORD threadId, PGUITHREADINFO info) {
    if (!info || info->cbSize != sizeof(GUITHREADINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Queue* q = threadId ? FindQueue(threadId) : ForegroundQueue();
    if (!q) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD size = info->cbSize;
    memset(info, 0, sizeof(*info));
    info->cbSize = size;
    info->hwndActive = q->active;
    info->hwndFocus = q->focus;
    info->hwndCapture = q->capture;
    HWND caret = nullptr;
    RECT rc{};
    bool blinking = false;
    if (CaretInfo(q->threadId, &caret, &rc, &blinking)) {
        info->hwndCaret = caret;
        info->rcCaret = rc;
        if (blinking) info->flags |= GUI_CARETBLINKING;
    }
    return TRUE;
}

// ---------------------------------------------------------------- keys
namespace {
// A key of the thread's table that is yet to be made or to start again.
__attribute__((noinline)) BYTE KeyUnderLock(int vk) {
    Hold g(St().m);
    return OwnKeys()[(size_t)vk];
}
}  // namespace

SHORT GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    BYTE b;
    // The thread's own table, read without the lock once it stands: only
    // the thread itself writes it but for the lock keys' toggles.
    if (KeyTable* t = tKeys; t && !t->fresh.load(std::memory_order_acquire))
        b = std::atomic_ref<BYTE>(t->keys[(size_t)vk]).load(std::memory_order_relaxed);
    else
        b = KeyUnderLock(vk);
    return (SHORT)(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    Hold g(St().m);
    return (St().async[vk] & 0x80) ? (SHORT)0x8000 : 0;
}

BOOL GetKeyboardState(PBYTE state) {
    if (!state) return FALSE;
    Hold g(St().m);
    memcpy(state, OwnKeys().data(), 256);
    return TRUE;
}

BOOL SetKeyboardState(LPBYTE state) {
    if (!state) return FALSE;
    Hold g(St().m);
    memcpy(OwnKeys().data(), state, 256);
    return TRUE;
}

UINT MapVirtualKeyW(UINT code, UINT mapType) {
    switch (mapType) {
    case MAPVK_VK_TO_VSC: {
        const KeyInfo* k = KeyByVk((int)code);
        return k ? k->scan : 0;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX:
        for (auto& k : kKeys) {
            if (k.scan != code || k.extended) continue;
            if (mapType == MAPVK_VSC_TO_VK) return (UINT)GenericVk(k.vk);
            if (k.vk == VK_SHIFT || k.vk == VK_CONTROL || k.vk == VK_MENU) continue;
            return k.vk;
        }
        return 0;
    case MAPVK_VK_TO_CHAR: {
        // The key's character alone, a letter's as a capital.
        BYTE keys[256] = {};
        wchar_t c = KeyChar(code, keys);
        keys[VK_CAPITAL] = 0x01;
        if (c >= L'a' && c <= L'z') c = (wchar_t)(c - L'a' + L'A');
        else if (c >= 0xC0) c = KeyChar(code, keys);
        return (UINT)c;
    }
    default:
        return 0;
    }
}

SHORT VkKeyScanW(WCHAR ch) {
    for (int shift = 0; shift < 2; ++shift) {
        BYTE keys[256] = {};
        if (shift) keys[VK_SHIFT] = 0x80;
        for (UINT vk = 1; vk < 256; ++vk)
            if (vk != VK_PACKET && KeyChar(vk, keys) == ch && (vk < VK_NUMPAD0 || vk > VK_DIVIDE))
                return (SHORT)(vk | (shift ? 0x100 : 0));
    }
    if (ch >= 1 && ch <= 26) return (SHORT)(('A' + ch - 1) | 0x200);
    return -1;
}

int ToUnicode(UINT vk, UINT scan, const BYTE* state, LPWSTR buf, int cch, UINT) {
    if (!state || !buf || cch <= 0 || (scan & 0x8000)) return 0;
    wchar_t c = KeyChar(vk, state);
    if (!c) return 0;
    buf[0] = c;
    if (cch > 1) buf[1] = 0;
    return 1;
}

namespace {
std::atomic<ULONG_PTR>& Layout() {
    static std::atomic<ULONG_PTR> layout{0x04090409};
    return layout;
}

// The character set of a language's script, by primary language.
BYTE CharsetOfLanguage(WORD lang) {
    static const struct {
        WORD primary;
        BYTE charset;
    } kScripts[] = {
        {0x19, RUSSIAN_CHARSET},  {0x22, RUSSIAN_CHARSET},  {0x23, RUSSIAN_CHARSET},  {0x02, RUSSIAN_CHARSET},
        {0x2F, RUSSIAN_CHARSET},  {0x3F, RUSSIAN_CHARSET},  {0x08, GREEK_CHARSET},    {0x0D, HEBREW_CHARSET},
        {0x01, ARABIC_CHARSET},   {0x29, ARABIC_CHARSET},   {0x20, ARABIC_CHARSET},   {0x1F, TURKISH_CHARSET},
        {0x1E, THAI_CHARSET},     {0x05, EASTEUROPE_CHARSET}, {0x15, EASTEUROPE_CHARSET}, {0x0E, EASTEUROPE_CHARSET},
        {0x1B, EASTEUROPE_CHARSET}, {0x24, EASTEUROPE_CHARSET}, {0x18, EASTEUROPE_CHARSET}, {0x27, BALTIC_CHARSET},
        {0x26, BALTIC_CHARSET},   {0x25, BALTIC_CHARSET},   {0x2A, VIETNAMESE_CHARSET}, {0x11, SHIFTJIS_CHARSET},
        {0x12, HANGEUL_CHARSET},
    };
    const WORD primary = lang & 0x3FF;
    if (primary == 0x04) return (lang >> 10) == 0x01 ? CHINESEBIG5_CHARSET : GB2312_CHARSET;
    for (const auto& s : kScripts)
        if (s.primary == primary) return s.charset;
    return ANSI_CHARSET;
}
}  // namespace

HKL GetKeyboardLayout(DWORD) { return (HKL)Layout().load(); }

BOOL GetKeyboardLayoutNameW(LPWSTR name) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    swprintf(name, KL_NAMELENGTH, L"%08X", (unsigned)LOWORD(Layout().load()));
    return TRUE;
}

void TavSetKeyboardCharacters(const TAVKEYCHARS* keys, int count) {
    auto& chars = LayoutChars();
    for (auto& c : chars) c.store(0, std::memory_order_relaxed);
    if (!keys || count <= 0) return;
    for (int i = 0; i < count; ++i)
        if (keys[i].vk > 0 && keys[i].vk < 256)
            chars[keys[i].vk].store((uint64_t)keys[i].plain | ((uint64_t)keys[i].shifted << 16), std::memory_order_relaxed);
    chars[0].store(chars[0].load(std::memory_order_relaxed) | kLayoutSet, std::memory_order_release);
}

void TavSetKeyboardLayout(HKL layout) {
    if (!layout || Layout().exchange((ULONG_PTR)layout) == (ULONG_PTR)layout) return;
    if (HWND top = GetForegroundWindow())
        SendMessageW(top, WM_INPUTLANGCHANGE, CharsetOfLanguage(LOWORD((ULONG_PTR)layout)), (LPARAM)layout);
}

UINT MapVirtualKeyExW(UINT code, UINT mapType, HKL) { return MapVirtualKeyW(code, mapType); }

int ToUnicodeEx(UINT vk, UINT scan, const BYTE* state, LPWSTR buf, int cch, UINT flags, HKL) {
    return ToUnicode(vk, scan, state, buf, cch, flags);
}

int GetKeyNameTextW(LONG lParam, LPWSTR buf, int cch) {
    if (!buf || cch <= 0) return 0;
    UINT scan = (lParam >> 16) & 0xFF;
    bool extended = (lParam >> 24) & 1;
    const KeyInfo* key = nullptr;
    for (auto& k : kKeys) {
        if (k.scan != scan || k.extended != extended) continue;
        // The generic keys name the left ones.
        if (k.vk == VK_LCONTROL || k.vk == VK_LSHIFT || k.vk == VK_LMENU) continue;
        key = &k;
        break;
    }
    std::wstring name;
    if (key) {
        UINT vk = key->vk;
        static const struct {
            UINT vk;
            const wchar_t* name;
        } names[] = {
            {VK_ESCAPE, L"Esc"},          {VK_BACK, L"Backspace"},     {VK_TAB, L"Tab"},
            {VK_RETURN, L"Enter"},        {VK_CONTROL, L"Ctrl"},       {VK_RCONTROL, L"Right Ctrl"},
            {VK_SHIFT, L"Shift"},         {VK_RSHIFT, L"Right Shift"}, {VK_MENU, L"Alt"},
            {VK_RMENU, L"Right Alt"},     {VK_SPACE, L"Space"},        {VK_CAPITAL, L"Caps Lock"},
            {VK_NUMLOCK, L"Num Lock"},    {VK_SCROLL, L"Scroll Lock"}, {VK_PAUSE, L"Pause"},
            {VK_MULTIPLY, L"Num *"},      {VK_SUBTRACT, L"Num -"},     {VK_ADD, L"Num +"},
            {VK_DECIMAL, L"Num Del"},     {VK_DIVIDE, L"Num /"},       {VK_HOME, L"Home"},
            {VK_END, L"End"},             {VK_PRIOR, L"Page Up"},      {VK_NEXT, L"Page Down"},
            {VK_LEFT, L"Left"},           {VK_RIGHT, L"Right"},        {VK_UP, L"Up"},
            {VK_DOWN, L"Down"},           {VK_INSERT, L"Insert"},      {VK_DELETE, L"Delete"},
            {VK_LWIN, L"Left Windows"},   {VK_RWIN, L"Right Windows"}, {VK_APPS, L"Application"},
            {VK_SNAPSHOT, L"Prnt Scrn"},
        };
        for (auto& n : names)
            if (n.vk == vk) name = n.name;
        if (name.empty() && vk >= VK_F1 && vk <= VK_F12) name = L"F" + std::to_wstring(vk - VK_F1 + 1);
        if (name.empty() && vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) name = L"Num " + std::to_wstring(vk - VK_NUMPAD0);
        if (name.empty()) {
            BYTE keys[256] = {};
            wchar_t c = KeyChar(vk, keys);
            if (c >= L'a' && c <= L'z') c = (wchar_t)(c - L'a' + L'A');
            if (c) name.assign(1, c);
        }
    }
    int n = std::min((int)name.size(), cch - 1);
    wmemcpy(buf, name.c_str(), (size_t)n);
    buf[n] = 0;
    return n;
}

namespace {
// A key press's character, posted after it. Out of line: most messages are
// not key presses.
__attribute__((noinline)) void PostKeyChar(const MSG* msg) {
    const UINT m = msg->message;
    UINT vk = (UINT)(msg->wParam & 0xFFFF);
    wchar_t c;
    if (vk == VK_PACKET) {
        c = (wchar_t)(msg->wParam >> 16);
    } else {
        BYTE keys[256];
        GetKeyboardState(keys);
        // Alt with a key gives the plain character as WM_SYSCHAR.
        c = KeyChar(vk, keys, false);
        if (!c && m == WM_SYSKEYDOWN) {
            keys[VK_MENU] = 0;
            c = KeyChar(vk, keys);
        }
    }
    if (c) PostMessageW(msg->hwnd, m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, (WPARAM)c, msg->lParam);
}
}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    const UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP) return FALSE;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) PostKeyChar(msg);
    return TRUE;
}

// ---------------------------------------------------------------- the cursor position
BOOL GetCursorPos(LPPOINT pt) {
    if (!pt) return FALSE;
    *pt = UnpackPoint(St().cursorWord.load(std::memory_order_acquire));
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    if (!TavMouseInput(MOUSEEVENTF_MOVE, x, y)) return FALSE;
    // A real display moves its pointer there too.
    tuser::NotifyDisplayCursor(POINT{x, y});
    return TRUE;
}

BOOL ClipCursor(const RECT* rc) {
    POINT pt;
    {
        Hold g(St().m);
        St().clipped = rc != nullptr;
        if (rc) St().clip = *rc;
        pt = St().cursor;
    }
    if (rc && !PtInRect(rc, pt)) SetCursorPos(pt.x, pt.y);
    return TRUE;
}

BOOL GetClipCursor(LPRECT rc) {
    if (!rc) return FALSE;
    Hold g(St().m);
    if (St().clipped) {
        *rc = St().clip;
    } else {
        int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
        *rc = RECT{vx, vy, vx + GetSystemMetrics(SM_CXVIRTUALSCREEN), vy + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    return TRUE;
}

// ---------------------------------------------------------------- tracking and dragging
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
    if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD thread = GetCurrentThreadId();
    if (tme->dwFlags & TME_QUERY) {
        Hold g(St().m);
        auto it = St().tracks.find(thread);
        if (it == St().tracks.end()) {
            tme->dwFlags = 0;
            tme->hwndTrack = nullptr;
            tme->dwHoverTime = 0;
        } else {
            tme->dwFlags = it->second.flags;
            tme->hwndTrack = it->second.hwnd;
            tme->dwHoverTime = it->second.hoverTime;
        }
        return TRUE;
    }
    Window* w = Live(tme->hwndTrack);
    if (!w || w->threadId != thread) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    DWORD want = tme->dwFlags & (TME_HOVER | TME_LEAVE);
    bool nc = tme->dwFlags & TME_NONCLIENT;
    if (tme->dwFlags & TME_CANCEL) {
        bool killHover = false;
        {
            Hold g(St().m);
            auto it = St().tracks.find(thread);
            if (it != St().tracks.end() && it->second.hwnd == tme->hwndTrack &&
                ((it->second.flags & TME_NONCLIENT) != 0) == nc) {
                it->second.flags &= ~want;
                killHover = want & TME_HOVER;
                if (!(it->second.flags & (TME_HOVER | TME_LEAVE))) St().tracks.erase(it);
            }
        }
        if (killHover) KillInternalTimer(TimerKind::Hover, thread);
        return TRUE;
    }
    POINT pt;
    GetCursorPos(&pt);
    int ht = HTNOWHERE;
    Window* under = UnderCursor(pt, Live(CurrentQueue().capture) != nullptr, &ht);
    bool inside = under == w && (nc ? ht != HTCLIENT : ht == HTCLIENT);
    if (!inside) {
        // Not over the window: the leave is due at once.
        if (want & TME_LEAVE) PostMessageW(tme->hwndTrack, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    DWORD hoverTime = tme->dwHoverTime == HOVER_DEFAULT || tme->dwHoverTime == 0 ? HoverTime() : tme->dwHoverTime;
    {
        Hold g(St().m);
        Track& t = St().tracks[thread];
        if (t.hwnd != tme->hwndTrack || ((t.flags & TME_NONCLIENT) != 0) != nc) t = Track{};
        t.hwnd = tme->hwndTrack;
        t.flags |= want | (nc ? TME_NONCLIENT : 0);
        if (want & TME_HOVER) {
            t.hoverTime = hoverTime;
            SIZE hs = HoverSize();
            t.hoverRect = RECT{pt.x - hs.cx / 2, pt.y - hs.cy / 2, pt.x + (hs.cx + 1) / 2, pt.y + (hs.cy + 1) / 2};
        }
    }
    if (want & TME_HOVER) SetInternalTimer(TimerKind::Hover, tme->hwndTrack, hoverTime);
    return TRUE;
}

BOOL DragDetect(HWND hwnd, POINT pt) {
    if (!IsWindow(hwnd)) return FALSE;
    int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
    RECT rc{pt.x - cx, pt.y - cy, pt.x + cx + 1, pt.y + cy + 1};
    SetCapture(hwnd);
    BOOL result = FALSE;
    for (;;) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
            PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            if (msg.message == WM_LBUTTONUP) break;
            if (msg.message == WM_MOUSEMOVE && !PtInRect(&rc, msg.pt)) {
                result = TRUE;
                break;
            }
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
            continue;
        }
        if (GetCapture() != hwnd) break;
        WaitMessage();
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    return result;
}

void TavSetFocusListener(TAVFOCUSPROC proc, void* data) {
    tuser::in::gFocusListener.proc.store(nullptr, std::memory_order_release);
    tuser::in::gFocusListener.data = data;
    tuser::in::gFocusListener.proc.store(proc, std::memory_order_release);
}
