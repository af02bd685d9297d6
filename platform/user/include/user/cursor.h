// Cursors, the caret and the sounds.
#pragma once

#include "user/winuser.h"

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZE MAKEINTRESOURCEW(32640)
#define IDC_ICON MAKEINTRESOURCEW(32641)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

// System cursors (inst null and an IDC_ id) are shared handles that
// DestroyCursor leaves alone; other names load cursor resources.
HCURSOR LoadCursorW(HINSTANCE inst, LPCWSTR name);
HCURSOR LoadCursorFromFileW(LPCWSTR path);
#define LoadCursor LoadCursorW
#define LoadCursorFromFile LoadCursorFromFileW
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Display counter: the cursor shows while it is 0 or more (it starts at 0).
int ShowCursor(BOOL show);
HCURSOR CopyCursor(HCURSOR cursor);

#define CURSOR_SHOWING 0x00000001
typedef struct tagCURSORINFO {
    DWORD cbSize;
    DWORD flags;
    HCURSOR hCursor;
    POINT ptScreenPos;
} CURSORINFO, *PCURSORINFO, *LPCURSORINFO;
BOOL GetCursorInfo(PCURSORINFO info);

// ---------------------------------------------------------------- caret
// One caret per thread, owned by a window. It is created hidden; ShowCaret
// and HideCaret nest; while shown it blinks by the clock, inverting its
// rectangle in the owner's client area. A bitmap caret (not 0 or 1) takes
// its size from the bitmap; (HBITMAP)1 makes a grey caret.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT pt);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);
// Whether the caret's rectangle is inverted on screen now (tests).
BOOL TavIsCaretDrawn();

// ---------------------------------------------------------------- sounds
// Sounds are the desktop's sound theme (the default theme's event names:
// "MenuPopup" is menu-popup, "MenuCommand" menu-click, the system aliases
// and MessageBeep's types dialog-information, dialog-warning, dialog-error,
// dialog-question and bell), played by the first player program on PATH
// that plays it: canberra-gtk-play, which follows the user's theme, then
// paplay, pw-play or (wave files) aplay with the default theme's file.
// Where none played and the default sound is allowed (no SND_NODEFAULT),
// the display's bell rings; with neither the call fails quietly. A player
// that runs past ten seconds is stopped.
// MessageBeep plays asynchronously; 0xFFFFFFFF rings the bell alone. It
// answers FALSE when nothing can sound at all (no player, no display).
BOOL MessageBeep(UINT type);
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_ALIAS_ID 0x00110000L
#define SND_FILENAME 0x00020000L
#define SND_RESOURCE 0x00040004L
#define SND_PURGE 0x0040
#define SND_APPLICATION 0x0080
// SND_ALIAS names a sound above; SND_FILENAME a file (a Windows or host
// path); neither tries the name as an alias, then as a file. An unknown
// name or a missing file plays the default sound (the bell) unless
// SND_NODEFAULT, which answers FALSE. Synchronous calls answer whether the
// sound played; SND_ASYNC answers whether anything can sound. A null sound
// or SND_PURGE stops the players still running; SND_NOSTOP answers FALSE
// while one runs. SND_MEMORY, SND_RESOURCE, SND_ALIAS_ID and SND_LOOP are
// not supported (FALSE, ERROR_NOT_SUPPORTED).
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
#define PlaySound PlaySoundW
