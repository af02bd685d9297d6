// The program's windows on an X11 display.
//
// A program that wants to be seen calls TavStartDisplay() once from the
// thread that runs its message loop; without DISPLAY, or when the server
// cannot be reached, it stays headless and the call answers FALSE. From
// then on every visible top-level window of the platform is an X window of
// its own at the same place and size, showing its surface; the pointer,
// the keyboard (through the X input method), focus, the clipboard text and
// the screen's geometry come back from the server. A server that goes away
// ends the message loop with WM_QUIT.
#pragma once

#include "user/user.h"

BOOL TavStartDisplay();
// Takes the windows off the server and closes the connection (headless
// again). Called on the thread that started the display.
void TavStopDisplay();
BOOL TavIsDisplayRunning();
// The X window that shows a top-level window, 0 when it has none (tests and
// tools read pixels back through it). On the display's thread.
unsigned long TavGetDisplayWindow(HWND hwnd);
