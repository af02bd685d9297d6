// Mouse and keyboard input: the one entry point at screen coordinates,
// routing with capture, focus and activation, key state, mouse tracking,
// message translation and the thread hooks.
//
// Input is routed when it is fed in, on the calling thread: the target
// window is found (capture, else the window under the point after
// WM_NCHITTEST), the synchronous messages of the platform are sent
// (WM_MOUSEACTIVATE and the activation it asks for, WM_SETCURSOR) and the
// mouse or keyboard message is queued to the target's thread. The hooks
// WH_MOUSE and WH_KEYBOARD run, and GetKeyState changes, when that thread
// takes the message from its queue; GetAsyncKeyState changes at once.
// Input for windows of another thread (the window under the point, the
// capture, the foreground window's thread for keys) is handed to that
// thread and routed there when its message loop next takes a message.
#pragma once

#include "user/winuser.h"

// ---------------------------------------------------------------- feeding input
#define INPUT_MOUSE 0
#define INPUT_KEYBOARD 1
#define INPUT_HARDWARE 2

#define MOUSEEVENTF_MOVE 0x0001
#define MOUSEEVENTF_LEFTDOWN 0x0002
#define MOUSEEVENTF_LEFTUP 0x0004
#define MOUSEEVENTF_RIGHTDOWN 0x0008
#define MOUSEEVENTF_RIGHTUP 0x0010
#define MOUSEEVENTF_MIDDLEDOWN 0x0020
#define MOUSEEVENTF_MIDDLEUP 0x0040
#define MOUSEEVENTF_XDOWN 0x0080
#define MOUSEEVENTF_XUP 0x0100
#define MOUSEEVENTF_WHEEL 0x0800
#define MOUSEEVENTF_HWHEEL 0x1000
#define MOUSEEVENTF_MOVE_NOCOALESCE 0x2000
#define MOUSEEVENTF_VIRTUALDESK 0x4000
#define MOUSEEVENTF_ABSOLUTE 0x8000

#define KEYEVENTF_EXTENDEDKEY 0x0001
#define KEYEVENTF_KEYUP 0x0002
#define KEYEVENTF_UNICODE 0x0004
#define KEYEVENTF_SCANCODE 0x0008

typedef struct tagMOUSEINPUT {
    LONG dx;
    LONG dy;
    DWORD mouseData;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
} MOUSEINPUT, *PMOUSEINPUT, *LPMOUSEINPUT;

typedef struct tagKEYBDINPUT {
    WORD wVk;
    WORD wScan;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
} KEYBDINPUT, *PKEYBDINPUT, *LPKEYBDINPUT;

typedef struct tagHARDWAREINPUT {
    DWORD uMsg;
    WORD wParamL;
    WORD wParamH;
} HARDWAREINPUT, *PHARDWAREINPUT, *LPHARDWAREINPUT;

typedef struct tagINPUT {
    DWORD type;
    union {
        MOUSEINPUT mi;
        KEYBDINPUT ki;
        HARDWAREINPUT hi;
    };
} INPUT, *PINPUT, *LPINPUT;

// The entry point used by tests, tools and the display: mouse positions are
// screen pixels (MOUSEEVENTF_ABSOLUTE is implied; without MOUSEEVENTF_MOVE
// the event happens where the cursor is). Returns the events taken.
UINT TavSendInput(UINT count, const INPUT* inputs);
// Shorthands over TavSendInput.
BOOL TavMouseInput(DWORD flags, int x, int y, DWORD mouseData = 0);
BOOL TavKeyInput(WORD vk, BOOL down, DWORD flags = 0);
// Types text as KEYEVENTF_UNICODE key strokes (VK_PACKET, WM_CHAR after
// TranslateMessage).
BOOL TavTypeText(LPCWSTR text);
// Clears the key and button state, the double-click memory and tracking
// (tests start from a known state).
void TavResetInput();
// Sets whether a lock key (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL) is on, as the
// keyboard's lights say: the display reads them at start and whenever they
// change outside the program. Key presses the program sees toggle it anyway,
// so a state that already agrees is left alone.
void TavSetKeyToggled(int vk, BOOL on);

// The platform's forms: absolute coordinates are normalised to 0..65535
// over the primary screen, relative ones are pixels.
UINT SendInput(UINT count, LPINPUT inputs, int size);
void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extra);
void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra);

// ---------------------------------------------------------------- capture, focus, activation
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL LockSetForegroundWindow(UINT code);
BOOL AllowSetForegroundWindow(DWORD processId);

typedef struct tagGUITHREADINFO {
    DWORD cbSize;
    DWORD flags;
    HWND hwndActive;
    HWND hwndFocus;
    HWND hwndCapture;
    HWND hwndMenuOwner;
    HWND hwndMoveSize;
    HWND hwndCaret;
    RECT rcCaret;
} GUITHREADINFO, *PGUITHREADINFO, *LPGUITHREADINFO;
#define GUI_CARETBLINKING 0x00000001
#define GUI_INMOVESIZE 0x00000002
#define GUI_INMENUMODE 0x00000004
#define GUI_SYSTEMMENUMODE 0x00000008
#define GUI_POPUPMENUMODE 0x00000010
// threadId 0: the foreground thread.
BOOL GetGUIThreadInfo(DWORD threadId, PGUITHREADINFO info);

// ---------------------------------------------------------------- keys and the cursor position
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(PBYTE state);
BOOL SetKeyboardState(LPBYTE state);
#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3
UINT MapVirtualKeyW(UINT code, UINT mapType);
SHORT VkKeyScanW(WCHAR ch);
int ToUnicode(UINT vk, UINT scan, const BYTE* state, LPWSTR buf, int cch, UINT flags);
// The keyboard layout the user runs: United States English (0x04090409)
// until the display reads the X keyboard's layout. The characters of the
// functions above (and of TranslateMessage) follow the layout's characters
// the display sets with TavSetKeyboardCharacters; the US layout's until then.
DECLARE_HANDLE(HKL);
HKL GetKeyboardLayout(DWORD threadId);
#define KL_NAMELENGTH 9
// The layout's identifier as eight hexadecimal digits ("00000419").
BOOL GetKeyboardLayoutNameW(LPWSTR name);
#define GetKeyboardLayoutName GetKeyboardLayoutNameW
// Sets the layout (the display calls it at start and when the X layout
// changes); a change is announced to the foreground window with
// WM_INPUTLANGCHANGE (the character set of its language, the layout), which
// DefWindowProc passes to the window's children.
void TavSetKeyboardLayout(HKL layout);
// The characters the character keys of the layout give, alone and with
// Shift, by the key's virtual key (the display sets them with the layout);
// count 0 goes back to the US layout's. A key the table leaves out gives
// no character.
typedef struct TAVKEYCHARS {
    WORD vk;
    WCHAR plain, shifted;
} TAVKEYCHARS;
void TavSetKeyboardCharacters(const TAVKEYCHARS* keys, int count);
UINT MapVirtualKeyExW(UINT code, UINT mapType, HKL layout);
int ToUnicodeEx(UINT vk, UINT scan, const BYTE* state, LPWSTR buf, int cch, UINT flags, HKL layout);
// The name of a key from a key message's lParam (scan code in bits 16-23,
// extended-key flag in bit 24), such as "Ctrl", "Page Up" or "Num 7".
int GetKeyNameTextW(LONG lParam, LPWSTR buf, int cch);
#define MapVirtualKey MapVirtualKeyW
#define MapVirtualKeyEx MapVirtualKeyExW
#define GetKeyNameText GetKeyNameTextW
#define VkKeyScan VkKeyScanW

#define KF_EXTENDED 0x0100
#define KF_DLGMODE 0x0800
#define KF_MENUMODE 0x1000
#define KF_ALTDOWN 0x2000
#define KF_REPEAT 0x4000
#define KF_UP 0x8000

BOOL GetCursorPos(LPPOINT pt);
// Moves the cursor; the window under it gets the mouse move.
BOOL SetCursorPos(int x, int y);
BOOL ClipCursor(const RECT* rc);
BOOL GetClipCursor(LPRECT rc);
BOOL SwapMouseButton(BOOL swap);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);

// ---------------------------------------------------------------- mouse tracking and dragging
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_NONCLIENT 0x00000010
#define TME_QUERY 0x40000000
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

typedef struct tagTRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme);
#define _TrackMouseEvent TrackMouseEvent
// Runs a small loop until the mouse leaves the drag rectangle (SM_CXDRAG
// by SM_CYDRAG around pt) with the button down (TRUE), or the button is
// released, or Esc is pressed (FALSE).
BOOL DragDetect(HWND hwnd, POINT pt);

// ---------------------------------------------------------------- translation
// WM_KEYDOWN/WM_SYSKEYDOWN of a character key posts WM_CHAR/WM_SYSCHAR
// (from the US layout, with Shift, Caps Lock and Ctrl applied).
BOOL TranslateMessage(const MSG* msg);

// ---------------------------------------------------------------- hooks
#define WH_MSGFILTER (-1)
#define WH_JOURNALRECORD 0
#define WH_JOURNALPLAYBACK 1
#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_CBT 5
#define WH_SYSMSGFILTER 6
#define WH_MOUSE 7
#define WH_DEBUG 9
#define WH_SHELL 10
#define WH_FOREGROUNDIDLE 11
#define WH_CALLWNDPROCRET 12
#define WH_KEYBOARD_LL 13
#define WH_MOUSE_LL 14
#define WH_MIN (-1)
#define WH_MAX 14

#define HC_ACTION 0
#define HC_GETNEXT 1
#define HC_SKIP 2
#define HC_NOREMOVE 3
#define HC_NOREM HC_NOREMOVE
#define HC_SYSMODALON 4
#define HC_SYSMODALOFF 5

#define HCBT_MOVESIZE 0
#define HCBT_MINMAX 1
#define HCBT_QS 2
#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4
#define HCBT_ACTIVATE 5
#define HCBT_CLICKSKIPPED 6
#define HCBT_KEYSKIPPED 7
#define HCBT_SYSCOMMAND 8
#define HCBT_SETFOCUS 9

#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2
#define MSGF_SCROLLBAR 5
#define MSGF_NEXTWINDOW 6
#define MSGF_MAX 8
#define MSGF_USER 4096

typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

typedef struct tagMOUSEHOOKSTRUCT {
    POINT pt;
    HWND hwnd;
    UINT wHitTestCode;
    ULONG_PTR dwExtraInfo;
} MOUSEHOOKSTRUCT, *LPMOUSEHOOKSTRUCT, *PMOUSEHOOKSTRUCT;

typedef struct tagMOUSEHOOKSTRUCTEX {
    MOUSEHOOKSTRUCT base;
    DWORD mouseData;
} MOUSEHOOKSTRUCTEX, *LPMOUSEHOOKSTRUCTEX, *PMOUSEHOOKSTRUCTEX;

typedef struct tagCBT_CREATEWNDW {
    CREATESTRUCTW* lpcs;
    HWND hwndInsertAfter;
} CBT_CREATEWNDW, *LPCBT_CREATEWNDW;
typedef CBT_CREATEWNDW CBT_CREATEWND;
typedef LPCBT_CREATEWNDW LPCBT_CREATEWND;

typedef struct tagCBTACTIVATESTRUCT {
    BOOL fMouse;
    HWND hWndActive;
} CBTACTIVATESTRUCT, *LPCBTACTIVATESTRUCT;

typedef struct tagCWPSTRUCT {
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
} CWPSTRUCT, *PCWPSTRUCT, *LPCWPSTRUCT;

typedef struct tagCWPRETSTRUCT {
    LRESULT lResult;
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
} CWPRETSTRUCT, *PCWPRETSTRUCT, *LPCWPRETSTRUCT;

// Hooks are kept per thread: threadId 0 hooks every thread of the process
// (there is no other process to reach).
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE inst, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// A WH_CBT hook of the calling thread for the span of a window creation: it
// runs as one installed now with SetWindowsHookExW would, and while no other
// hook of the type is installed it is held without entering the shared list.
// The same thread removes it with UnhookWindowsHookEx.
HHOOK TavSetCreationHook(HOOKPROC proc);
// Runs WH_SYSMSGFILTER then WH_MSGFILTER for a modal loop's message; TRUE
// when a hook handled it.
BOOL CallMsgFilterW(LPMSG msg, int code);
#define SetWindowsHookEx SetWindowsHookExW
#define CallMsgFilter CallMsgFilterW
