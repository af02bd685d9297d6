// Menus and accelerator tables.
//
// A menu is a list of items kept by the window system under an HMENU; an item
// has a type (text, bitmap, owner-drawn, separator, breaks), a state
// (grayed, checked, default, highlighted), a command id, an optional submenu,
// check-mark bitmaps and application data. Menus belong to no thread; any
// thread may read or change them.
//
// Functions that take an item with MF_BYCOMMAND look for the command in the
// menu and, depth first, in its submenus; with MF_BYPOSITION the item is the
// zero-based position in the menu itself.
#pragma once

#include "user/winuser.h"

// ---------------------------------------------------------------- item flags
#ifndef MF_INSERT
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L
#endif

#ifndef MFT_STRING
#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
#endif

#ifndef MFS_GRAYED
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT
#endif

#ifndef MIIM_STATE
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100
#endif

#ifndef GMDI_USEDISABLED
#define GMDI_USEDISABLED 0x0001L
#define GMDI_GOINTOPOPUPS 0x0002L
#endif

#ifndef ERROR_INVALID_ACCEL_HANDLE
#define ERROR_INVALID_ACCEL_HANDLE 1403L
#endif
#ifndef ERROR_MENU_ITEM_NOT_FOUND
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#endif
#ifndef ERROR_RESOURCE_DATA_NOT_FOUND
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#endif

typedef struct tagMENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
} MENUITEMINFOW, *LPMENUITEMINFOW;
typedef const MENUITEMINFOW* LPCMENUITEMINFOW;
typedef MENUITEMINFOW MENUITEMINFO;
typedef LPMENUITEMINFOW LPMENUITEMINFO;
typedef LPCMENUITEMINFOW LPCMENUITEMINFO;

// Menu templates (the MENU and MENUEX resource layouts) are read as bytes.
typedef void MENUTEMPLATEW;
typedef void* LPMENUTEMPLATEW;
typedef MENUTEMPLATEW MENUTEMPLATE;
typedef LPMENUTEMPLATEW LPMENUTEMPLATE;

// ---------------------------------------------------------------- menus
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and every submenu it holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// MF_POPUP: id is the submenu's HMENU. MF_BITMAP: item is the HBITMAP.
// MF_OWNERDRAW: item is the application data. MF_STRING: item is the text.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR item);
// Inserts before the given item; by position, -1 or the item count appends.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR item);
// Replaces the item; a submenu it opened that the new item does not keep is
// destroyed.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR item);
// DeleteMenu destroys a submenu the item opens; RemoveMenu leaves it alive.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);

int GetMenuItemCount(HMENU menu);
// -1 for an item that opens a submenu or a position out of range.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's MF_ type and state flags; for a submenu MF_POPUP and the
// submenu's item count in the high byte. -1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
// Copies at most cch - 1 characters and a NUL; answers the number copied, or
// with a null buffer the length of the text.
int GetMenuStringW(HMENU menu, UINT id, LPWSTR buffer, int cch, UINT flags);

// Each answers the previous state (MF_CHECKED/MF_UNCHECKED, or MF_ENABLED,
// MF_GRAYED and MF_DISABLED) or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable);
// Checks one item of the range as a radio item and clears the others.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);

// MENU and MENUEX templates as the resource compiler writes them.
HMENU LoadMenuIndirectW(const MENUTEMPLATEW* tmpl);
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);

inline BOOL AppendMenu(HMENU m, UINT f, UINT_PTR id, LPCWSTR s) { return AppendMenuW(m, f, id, s); }
inline BOOL InsertMenu(HMENU m, UINT p, UINT f, UINT_PTR id, LPCWSTR s) { return InsertMenuW(m, p, f, id, s); }
inline BOOL ModifyMenu(HMENU m, UINT p, UINT f, UINT_PTR id, LPCWSTR s) { return ModifyMenuW(m, p, f, id, s); }
inline BOOL InsertMenuItem(HMENU m, UINT i, BOOL b, LPCMENUITEMINFOW mi) { return InsertMenuItemW(m, i, b, mi); }
inline BOOL GetMenuItemInfo(HMENU m, UINT i, BOOL b, LPMENUITEMINFOW mi) { return GetMenuItemInfoW(m, i, b, mi); }
inline BOOL SetMenuItemInfo(HMENU m, UINT i, BOOL b, LPCMENUITEMINFOW mi) { return SetMenuItemInfoW(m, i, b, mi); }
inline int GetMenuString(HMENU m, UINT id, LPWSTR s, int n, UINT f) { return GetMenuStringW(m, id, s, n, f); }
inline HMENU LoadMenuIndirect(const MENUTEMPLATEW* t) { return LoadMenuIndirectW(t); }
inline HMENU LoadMenu(HINSTANCE i, LPCWSTR n) { return LoadMenuW(i, n); }

// ---------------------------------------------------------------- menu bars
// The menu of a window without WS_CHILD is shown as a bar at the top of its
// non-client area, below the caption; the window destroys it when it is
// destroyed. Child windows have no menu (their "menu" is their id).
HMENU GetMenu(HWND hwnd);
// Replaces the window's menu (the old one is not destroyed) and recomputes
// the frame.
BOOL SetMenu(HWND hwnd, HMENU menu);
// Draws the bar again after its items changed.
BOOL DrawMenuBar(HWND hwnd);
// The screen rectangle of an item of the window's bar, or of an item of a
// popup menu that is open.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, LPRECT rc);
// The position of the item under a screen point, -1 when none.
int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen);
// Highlights (MF_HILITE) or clears an item of the window's bar.
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);

typedef struct tagMENUBARINFO {
    DWORD cbSize;
    RECT rcBar;
    HMENU hMenu;
    HWND hwndMenu;
    BOOL fBarFocused : 1;
    BOOL fFocused : 1;
    BOOL fUnused : 30;
} MENUBARINFO, *PMENUBARINFO, *LPMENUBARINFO;
// OBJID_MENU (the bar) or OBJID_SYSMENU; item 0 is the whole bar, n the
// n-th item (one-based). Rectangles are in screen coordinates.
BOOL GetMenuBarInfo(HWND hwnd, LONG object, LONG item, PMENUBARINFO info);

// The window's system menu: with revert FALSE a copy of the standard one
// (Restore, Move, Size, Minimize, Maximize, Close) that the window keeps
// and may change; with revert TRUE the copy goes back to the standard
// menu and the answer is null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// ---------------------------------------------------------------- popup menus
#ifndef TPM_LEFTBUTTON
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L
#define TPM_HORPOSANIMATION 0x0400L
#define TPM_HORNEGANIMATION 0x0800L
#define TPM_VERPOSANIMATION 0x1000L
#define TPM_VERNEGANIMATION 0x2000L
#define TPM_NOANIMATION 0x4000L
#define TPM_LAYOUTRTL 0x8000L
#define TPM_WORKAREA 0x10000L
#endif

// WM_MENUCHAR answers (high word).
#ifndef MNC_IGNORE
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3
#endif

typedef struct tagTPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

// Shows a popup menu at a screen point and tracks it until the user
// chooses an item or cancels: a modal loop on the calling thread. The owner
// gets WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP
// and WM_EXITMENULOOP (none with TPM_NONOTIFY), WM_ENTERIDLE while the loop
// waits, and the chosen command as a posted WM_COMMAND (WM_SYSCOMMAND for
// the system menu). With TPM_RETURNCMD nothing is posted and the answer is
// the command (0 when cancelled); otherwise TRUE. FALSE when the menu is no
// menu, the owner no window, or a menu is already tracked (unless
// TPM_RECURSE).
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rcIgnored);
// rcExclude of params (screen coordinates) is kept free of the menu.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
// Ends the menu tracked by the calling thread (as if cancelled).
BOOL EndMenu();

// ---------------------------------------------------------------- accelerators
#ifndef FVIRTKEY
#define FVIRTKEY TRUE
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
#endif

typedef struct tagACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
} ACCEL, *LPACCEL;

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count);
// With a null destination answers the number of entries; otherwise copies at
// most count of them and answers how many it copied.
int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Loading the same resource again answers the same table.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
// A WM_KEYDOWN or WM_SYSKEYDOWN that matches a virtual-key entry with the
// present Shift, Ctrl and Alt state, or a WM_CHAR or WM_SYSCHAR that matches
// a character entry, sends WM_COMMAND (HIWORD of wParam 1) to the window, or
// WM_SYSCOMMAND for a system command (0xF000 and up), and answers TRUE.
int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg);

inline HACCEL CreateAcceleratorTable(LPACCEL e, int n) { return CreateAcceleratorTableW(e, n); }
inline int CopyAcceleratorTable(HACCEL t, LPACCEL e, int n) { return CopyAcceleratorTableW(t, e, n); }
inline HACCEL LoadAccelerators(HINSTANCE i, LPCWSTR n) { return LoadAcceleratorsW(i, n); }
inline int TranslateAccelerator(HWND h, HACCEL t, LPMSG m) { return TranslateAcceleratorW(h, t, m); }
