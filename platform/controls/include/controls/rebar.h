// The "ReBarWindow32" control: bands, each holding a child window, stacked
// one under the other across the control's width. Bands are inserted,
// deleted, counted and read back (child, child sizes, ideal width).
#pragma once

#include "controls/commctrl.h"

#define REBARCLASSNAMEW L"ReBarWindow32"
#define REBARCLASSNAME REBARCLASSNAMEW

// Band fields (fMask).
#define RBBIM_STYLE 0x0001
#define RBBIM_COLORS 0x0002
#define RBBIM_TEXT 0x0004
#define RBBIM_IMAGE 0x0008
#define RBBIM_CHILD 0x0010
#define RBBIM_CHILDSIZE 0x0020
#define RBBIM_SIZE 0x0040
#define RBBIM_BACKGROUND 0x0080
#define RBBIM_ID 0x0100
#define RBBIM_IDEALSIZE 0x0200
#define RBBIM_LPARAM 0x0400
#define RBBIM_HEADERSIZE 0x0800

// Messages.
#define RB_DELETEBAND (WM_USER + 2)
#define RB_INSERTBANDW (WM_USER + 10)
#define RB_SETBANDINFOW (WM_USER + 11)
#define RB_GETBANDCOUNT (WM_USER + 12)
#define RB_GETROWCOUNT (WM_USER + 13)
#define RB_GETBANDINFOW (WM_USER + 28)
#define RB_INSERTBAND RB_INSERTBANDW
#define RB_SETBANDINFO RB_SETBANDINFOW
#define RB_GETBANDINFO RB_GETBANDINFOW

typedef struct tagREBARBANDINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fStyle;
    COLORREF clrFore;
    COLORREF clrBack;
    LPWSTR lpText;
    UINT cch;
    int iImage;
    HWND hwndChild;
    UINT cxMinChild;
    UINT cyMinChild;
    UINT cx;
    HBITMAP hbmBack;
    UINT wID;
    UINT cyChild;
    UINT cyMaxChild;
    UINT cyIntegral;
    UINT cxIdeal;
    LPARAM lParam;
    UINT cxHeader;
    RECT rcChevronLocation;
    UINT uChevronState;
} REBARBANDINFOW, *LPREBARBANDINFOW, REBARBANDINFO, *LPREBARBANDINFO;
typedef const REBARBANDINFOW* LPCREBARBANDINFOW;
