// Internals shared by the input side's sources: the clock, internal timers,
// the hook chains, the caret and the settings the router reads.
#pragma once

#include "platform/user/src/user_internal.h"
#include "user/clipboard.h"
#include "user/cursor.h"
#include "user/input.h"
#include "user/sysparams.h"
#include "user/timers.h"

namespace tuser::in {

// ---------------------------------------------------------------- timers
// Timer kinds: ordinary timers give WM_TIMER; the others are the input
// side's own (hover tracking gives WM_MOUSEHOVER/WM_NCMOUSEHOVER, the caret
// blink toggles the caret and gives nothing).
enum class TimerKind { Normal, Hover, Caret };
// Starts or moves an internal timer of the calling thread.
void SetInternalTimer(TimerKind kind, HWND hwnd, UINT elapse);
void KillInternalTimer(TimerKind kind, DWORD threadId);
// Drops every timer of a window (it is being destroyed).
void KillWindowTimers(HWND hwnd);
// Timers of the window system: see input_side.cpp.
bool TakeTimer(Queue& q, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, MSG* out);
DWORD TimerWait(Queue& q);
bool TimerMayBeDue();

// ---------------------------------------------------------------- hooks
// Runs the chain of a hook type for the calling thread; `handled` tells
// whether any hook ran. Answers the first hook's result (0 without hooks).
LRESULT RunHooks(int idHook, int code, WPARAM wParam, LPARAM lParam, bool* any = nullptr);
// Hooks installed of each type (any thread's), read without a lock: every
// message asks for its hooks, and most programs install none.
extern std::atomic<size_t> g_hooksOfType[WH_MAX - WH_MIN + 1];
inline bool AnyHookOfType(int idHook) {
    return g_hooksOfType[idHook - WH_MIN].load(std::memory_order_acquire) != 0;
}
// Whether a hook of the type applies to the calling thread (out of line).
bool ChainHolds(int idHook);
// Whether the calling thread holds a creation hook aside from the list
// (TavSetCreationHook): a WH_CBT hook the counts above leave out.
bool CreationHookHeld();
inline bool HasHooks(int idHook) {
    if (idHook == WH_CBT && CreationHookHeld()) return true;
    return idHook >= WH_MIN && idHook <= WH_MAX && AnyHookOfType(idHook) && ChainHolds(idHook);
}

// ---------------------------------------------------------------- the caret
// A blink tick for the thread's caret (called by its internal timer).
void CaretBlink();
// The caret's window is going away.
void CaretWindowGone(HWND hwnd);
// The caret of a thread: its window, rectangle (client coordinates) and
// whether it shows.
bool CaretInfo(DWORD thread, HWND* hwnd, RECT* rc, bool* blinking);
// The window of the calling thread's caret, without a lock (null: none).
HWND ThreadCaretWindow();

// ---------------------------------------------------------------- input
// Called when a mouse-hover timer fires: the message to give, if any.
bool HoverDue(HWND hwnd, bool remove, MSG* out);
// Routing after focus, capture or windows changed.
void InputWindowGone(Window* w, bool destroying);
void ActivateWindow(Window* w, bool byMouse);
// A window was disabled: capture and focus inside it go.
void WindowDisabled(Window* w);
// Input fed in on another thread for this thread's windows: routed here
// when the message is removed (it then reads as WM_NULL). False for any
// other message.
bool TakeForwardedInput(MSG& msg, bool remove);
// Key state update when a thread takes an input message from its queue.
void ThreadSawInput(const MSG& msg);
// Clipboard: the window is being destroyed.
void ClipboardWindowGone(HWND hwnd);

// ---------------------------------------------------------------- settings
int MetricValue(int index);
UINT DoubleClickTime();
SIZE DoubleClickSize();
UINT HoverTime();
SIZE HoverSize();
bool ButtonsSwapped();
// Sends a message to every top-level window (SendNotifyMessage).
void Broadcast(UINT msg, WPARAM wParam, LPARAM lParam);
// The primary monitor's rectangle (the screen).
RECT PrimaryRect();
// The rectangle around every monitor (the virtual screen).
RECT VirtualScreenRect();

// ---------------------------------------------------------------- helpers
// The calling thread's input state, made on first use.
struct ThreadInput;
ThreadInput& CurrentInput();
bool IsAncestorOrSelf(const Window* ancestor, const Window* w);

}  // namespace tuser::in
