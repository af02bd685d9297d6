// Timers and the clock that drives them.
//
// Every timer, the tick count (GetTickCount), message times, hover
// tracking, caret blinking and double clicks read one clock. It follows
// the monotonic clock of the machine unless a test makes it manual: then
// it moves only by TavAdvanceClock, and a thread that would block in
// GetMessage/WaitMessage/MsgWaitForMultipleObjects with nothing queued but
// timers jumps it to the next timer due (so that modal loops under a
// manual clock never hang). GetQueueStatus asks the same question and
// jumps it too. The caret's blinking never makes it jump.
#pragma once

#include "user/winuser.h"

typedef VOID(CALLBACK* TIMERPROC)(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);

#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

// A window timer (hwnd given) replaces the window's timer of the same id
// and answers the id (1 for id 0); a thread timer (hwnd null) gets a new
// id. WM_TIMER is made by the owning thread's message loop when no other
// message waits, at most one per timer and due time; its lParam is the
// TIMERPROC, which DispatchMessage calls instead of the window procedure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
UINT_PTR SetCoalescableTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, ULONG tolerance);

// ---------------------------------------------------------------- the clock
// Milliseconds of the clock (what GetTickCount64 answers).
ULONGLONG TavClockNow();
// Makes the clock manual, starting at `start` ms, or (FALSE) follow the
// machine again from where it stands.
void TavSetManualClock(BOOL manual, ULONGLONG start = 0);
BOOL TavIsManualClock();
// Moves a manual clock forward and wakes every thread with timers.
void TavAdvanceClock(DWORD ms);
// Timers of a thread (0 = the calling thread) due at the clock's time.
int TavPendingTimers(DWORD threadId);
