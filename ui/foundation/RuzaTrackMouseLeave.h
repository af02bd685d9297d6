// WM_MOUSELEAVE for a window without the system's mouse tracking: a 100 ms
// timer watches whether the cursor is still over the window.
#pragma once

#include "user/user.h"

// TRUE when tracking started (cbSize of at least 16, a window, TME_LEAVE).
BOOL TrackMouseLeave(TRACKMOUSEEVENT* tme);

// Starts leave tracking for hwnd unless bTracked says it runs, and sets the
// flag; the window clears it when WM_MOUSELEAVE comes.
void TrackMouseLeaveOnce(HWND hwnd, BOOL& bTracked);

// The id of the tracking timer in the window; an id of its own, so that
// the window's timers keep running.
constexpr UINT_PTR kRuzaMouseLeaveTimerId = 0xE0A7;
