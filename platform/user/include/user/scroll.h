// Scroll bars: the bars of windows with WS_HSCROLL/WS_VSCROLL (drawn in the
// non-client area) and the state of "ScrollBar" controls (SB_CTL).
//
// A window bar whose range fits in its page is hidden (its WS_ style bit
// goes) unless SIF_DISABLENOSCROLL asks for it to stay, disabled. A press
// on a bar runs a modal loop: arrows and page areas scroll at once, then
// again after a delay and repeatedly (timers, so the test clock drives
// them); the thumb sends SB_THUMBTRACK while it moves and SB_THUMBPOSITION
// when released; every press ends with SB_ENDSCROLL.
#pragma once

#include "user/winuser.h"
#include "user/ctrldefs.h"

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi);
int SetScrollPos(HWND hwnd, int nBar, int nPos, BOOL redraw);
int GetScrollPos(HWND hwnd, int nBar);
BOOL SetScrollRange(HWND hwnd, int nBar, int nMinPos, int nMaxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
BOOL ShowScrollBar(HWND hwnd, int wBar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT wSBflags, UINT wArrows);
BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO psbi);

// ---------------------------------------------------------------- for the "ScrollBar" control
// The control's procedure keeps its state here and shares the drawing and
// tracking of window bars. `vert` is the control's SBS_VERT.
//
// The SBM_ messages on the control's own state (no message is sent).
LRESULT TavScrollBarMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Draws a bar into `rc` of `hdc` (SB_HORZ/SB_VERT of hwnd, or the control).
void TavDrawScrollBar(HWND hwnd, int nBar, HDC hdc, const RECT* rc);
// The press of the left button at a screen point on a bar: runs the
// tracking loop until the button goes up. FALSE when the point is on no
// part that reacts (a disabled bar, for instance).
BOOL TavTrackScrollBar(HWND hwnd, int nBar, POINT screen);
// Forgets the state of a control that is going away.
void TavScrollBarDestroyed(HWND hwnd);
