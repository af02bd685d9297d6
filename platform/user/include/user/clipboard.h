// The clipboard of the process.
//
// Data lives in global memory blocks (CF_BITMAP and CF_PALETTE hold drawing
// objects) that belong to the clipboard once set. CF_UNICODETEXT holds
// UTF-16LE code units as the platform stores them, not wchar_t: use
// TavAllocClipboardText/TavReadClipboardText to go between the two.
// CF_TEXT, CF_OEMTEXT and CF_UNICODETEXT are made from one another, and
// CF_LOCALE from any of them, when asked for.
#pragma once

#include "core/memory.h"
#include "user/winuser.h"

#include <string>

#ifndef CF_TEXT
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_DIBV5 17
#define CF_MAX 18
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_DSPMETAFILEPICT 0x0083
#define CF_DSPENHMETAFILE 0x008E
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF
#endif

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// A null handle promises the data: the owner gets WM_RENDERFORMAT when
// someone asks for it (WM_RENDERALLFORMATS when it is destroyed).
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);
int GetPriorityClipboardFormat(UINT* formats, int count);
// Names share one table with RegisterWindowMessage (0xC000 upwards).
UINT RegisterClipboardFormatW(LPCWSTR name);
int GetClipboardFormatNameW(UINT format, LPWSTR name, int count);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();
// Listeners get WM_CLIPBOARDUPDATE (posted) when the contents change.
BOOL AddClipboardFormatListener(HWND hwnd);
BOOL RemoveClipboardFormatListener(HWND hwnd);
#define RegisterClipboardFormat RegisterClipboardFormatW
#define GetClipboardFormatName GetClipboardFormatNameW

// The text the user selected last (an edit's selection), which the
// display offers other programs as their selection of the moment. An
// offer replaces the one before; TavDropSelectedText forgets it (another
// program's selection took its place).
void TavOfferSelectedText(HWND owner, LPCWSTR text, int len);
void TavDropSelectedText();
// The owner's selection is gone (emptied, or the window destroyed): its
// offer is withdrawn; another window's offer stays.
void TavWithdrawSelectedText(HWND owner);
// The text on offer (empty when none) and a number that changes with every
// offer and drop.
DWORD TavGetSelectedText(std::wstring* text);

// A moveable block holding text as UTF-16LE with its terminating zero
// (len -1: up to the text's own zero).
HGLOBAL TavAllocClipboardText(LPCWSTR text, int len = -1);
// The UTF-16LE text of a block as wchar_t (up to its first zero); false
// for a bad handle.
bool TavReadClipboardText(HGLOBAL block, std::wstring* text);
// Tests: a filter that answers FALSE makes SetClipboardData refuse the data
// (NULL, ERROR_NOT_ENOUGH_MEMORY), as a system short of memory does; the
// data then stays the caller's. NULL removes it. Answers the previous one.
typedef BOOL (*TAVCLIPBOARDFILTER)(UINT format, HANDLE data);
TAVCLIPBOARDFILTER TavSetClipboardFilter(TAVCLIPBOARDFILTER filter);
// Tests: while refusing, OpenClipboard fails (FALSE, ERROR_ACCESS_DENIED)
// as it does while another program holds the clipboard; the contents stay
// as they are. Answers the previous setting.
BOOL TavSetClipboardOpenRefused(BOOL refuse);
// Forgets all contents, owners, listeners, open state and the refusal
// (tests).
void TavResetClipboard();
