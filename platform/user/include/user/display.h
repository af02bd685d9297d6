// The seam between the window system and a real display.
//
// Every top-level window draws into a surface of its own (a 32-bit bitmap
// the size of its window rectangle). The virtual screen is the composition
// of the visible top-level windows, bottom to top, over the desktop colour;
// layered windows blend with their constant alpha, colour key or per-pixel
// alpha, and window regions cut the surface. A display shows the surfaces
// (or the composed screen) and feeds input back through the input entry
// point at screen coordinates; nothing here needs a display.
#pragma once

#include "core/types.h"
#include "gdi/wingdi.h"

// What a display is told about a top-level window.
#define TAV_DISPLAY_SHOWN 1      // became visible (rc = window rectangle)
#define TAV_DISPLAY_HIDDEN 2     // hidden
#define TAV_DISPLAY_MOVED 3      // moved or resized (rc = new window rectangle)
#define TAV_DISPLAY_DAMAGED 4    // pixels changed (rc = part of the surface, window coordinates)
#define TAV_DISPLAY_DESTROYED 5  // about to be destroyed
#define TAV_DISPLAY_ZORDER 6     // stacking order changed
#define TAV_DISPLAY_CURSOR 7     // the program put the cursor (hwnd null; rc->left, rc->top = the point)

typedef void (*TAVDISPLAYPROC)(HWND hwnd, UINT event, const RECT* rc, void* data);

// Installs the one display listener (null removes it); returns the previous.
TAVDISPLAYPROC TavSetDisplayListener(TAVDISPLAYPROC proc, void* data);
// Whether a display shows the windows (a listener is installed). Without
// one nobody can answer a modal window.
BOOL TavIsDisplayAttached();
// The surface of a top-level window (null for child windows): its pixels
// as the window last drew them, in window coordinates.
HBITMAP TavGetWindowSurface(HWND hwnd);
// Composes the visible top-level windows onto the virtual screen bitmap
// (TavGetScreenBitmap) and returns it. `rc` limits the work (null = all).
HBITMAP TavComposeScreen(const RECT* rc);
// The colour of one pixel of the composed screen (composes first).
COLORREF TavGetScreenPixel(int x, int y);

// The display's part in the message loop of the thread that shows it. When
// the display has marked that thread (TavMarkDisplayPending), the thread's
// next Get/PeekMessage calls `proc` with idle FALSE before it reads its
// queue (the display takes its events in and feeds them as input), and
// with idle TRUE once the queue has nothing to give (the display puts its
// changes on screen). A thread with nothing marked pays nothing for it.
typedef void (*TAVDISPLAYLOOPPROC)(BOOL idle, void* data);
// Installs the display's loop procedure for one thread (null removes it).
void TavSetDisplayLoop(DWORD threadId, TAVDISPLAYLOOPPROC proc, void* data);
// Any thread: the display has something for its thread's loop; wakes it.
void TavMarkDisplayPending();

// A display may give top-level windows surfaces whose memory it shares
// with its server: `proc` returns a 32-bit bitmap of the window's size (or
// null for an ordinary one). Null removes it.
typedef HBITMAP (*TAVSURFACEPROC)(HWND hwnd, int width, int height);
void TavSetSurfaceMaker(TAVSURFACEPROC proc);

// The display's bell, rung by the sound calls when no player could sound:
// `proc` (called on any thread) asks the display to ring it and answers
// whether it could. Null removes it.
typedef BOOL (*TAVBELLPROC)();

// Window composition as the display finds it: TRUE while a compositing
// manager shows windows with an alpha channel. A change is posted to every
// top-level window as WM_DWMCOMPOSITIONCHANGED; going off ends every
// window's glass.
void TavSetDisplayComposition(BOOL on);
// The glass of a top-level window (DwmExtendFrameIntoClientArea), in window
// coordinates: the client area and the part of it that stays opaque (empty
// when all of it is glass). FALSE when the window has no glass.
BOOL TavGetWindowGlass(HWND hwnd, RECT* client, RECT* opaque);
// How a layered top-level window lets what lies beneath show: 0 when it
// does not, else TAV_LAYERED_* flags with its key colour and constant alpha.
#define TAV_LAYERED_ALPHA 1     // every pixel at the constant alpha
#define TAV_LAYERED_KEY 2       // pixels of the key colour show through
#define TAV_LAYERED_PERPIXEL 4  // the pixels' own premultiplied alpha, times the constant
UINT TavGetLayeredLook(HWND hwnd, COLORREF* key, BYTE* alpha);
void TavSetDisplayBell(TAVBELLPROC proc);

// A strip of the screen that a top-level window keeps free for itself (an
// app bar docked to an edge): `edge` 0 left, 1 top, 2 right, 3 bottom, and
// the strip in screen coordinates; a null strip gives it back. The display
// tells the desktop, whose other programs' windows then keep off it too.
void TavSetDesktopStrip(HWND hwnd, UINT edge, const RECT* strip);
// The strip a window keeps; FALSE when none.
BOOL TavGetDesktopStrip(HWND hwnd, UINT* edge, RECT* strip);
// Calls `proc` for every strip kept (not under the table's lock).
typedef void (*TAVSTRIPPROC)(HWND hwnd, UINT edge, const RECT* strip, void* data);
void TavEnumDesktopStrips(TAVSTRIPPROC proc, void* data);
// Whether a window is a desktop bar (an app bar the shell took on, docked
// or auto-hidden): the desktop manages it as a dock.
void TavSetDesktopBar(HWND hwnd, BOOL bar);
BOOL TavIsDesktopBar(HWND hwnd);
