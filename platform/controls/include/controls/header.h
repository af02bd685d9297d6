// The header control ("SysHeader32"): a row of column headings above a list,
// sized by dragging the dividers, reordered by dragging the items.
#pragma once

#include "controls/commctrl.h"

#define WC_HEADERW L"SysHeader32"
#define WC_HEADER WC_HEADERW

#ifndef LPSTR_TEXTCALLBACKW
// A marker, not text: it must be compared with and never read through. It says that the parent
// supplies the text on request, by HDN_GETDISPINFO. The guard lets another control's header define
// it first.
#define LPSTR_TEXTCALLBACKW ((LPWSTR)(INT_PTR)-1)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW
#endif

#ifndef ODT_HEADER
#define ODT_HEADER 100
#endif

// Styles.
#define HDS_HORZ 0x0000
#define HDS_BUTTONS 0x0002
#define HDS_HOTTRACK 0x0004
#define HDS_HIDDEN 0x0008
#define HDS_DRAGDROP 0x0040
#define HDS_FULLDRAG 0x0080
#define HDS_FILTERBAR 0x0100
#define HDS_FLAT 0x0200

// HDITEM masks.
#define HDI_WIDTH 0x0001
// Width and height share one bit because HDITEMW has a single size field, cxy.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_DI_SETITEM 0x0040
#define HDI_ORDER 0x0080
#define HDI_FILTER 0x0100

// Item formats.
#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
// Alignment is a two-bit value, not separate flags, so mask before comparing: 0x4002 & 0x0003 is
// 2, a centred item that shows a string.
#define HDF_JUSTIFYMASK 0x0003
#define HDF_RTLREADING 0x0004
#define HDF_SORTDOWN 0x0200
#define HDF_SORTUP 0x0400
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000

// Filter types (HDITEM::type).
#define HDFT_ISSTRING 0x0000
#define HDFT_ISNUMBER 0x0001
// Separates the kind from the no-value flag: 0x8001 & 0x000F is 1, a number filter, while the
// 0x8000 bit says that it holds no value.
#define HDFT_TYPEMASK 0x000F
#define HDFT_HASNOVALUE 0x8000

#define HDSIL_NORMAL 0
#define HDSIL_STATE 1

typedef struct _HD_TEXTFILTERW {
    LPWSTR pszText;
    INT cchTextMax;
} HD_TEXTFILTERW, *LPHD_TEXTFILTERW;
typedef HD_TEXTFILTERW HD_TEXTFILTER;

// The HDI_ bits in mask tell which other fields count, so a field filled in without its bit is
// ignored. When text is read back, pszText must point to a buffer of cchTextMax characters. iOrder
// is the place on screen, which dragging can change while the item's index stays the same.
typedef struct _HD_ITEMW {
    UINT mask;
    int cxy;
    LPWSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
    UINT type;
    void* pvFilter;
} HDITEMW, *LPHDITEMW;
typedef HDITEMW HDITEM;
typedef LPHDITEMW LPHDITEM;
typedef HDITEMW HD_ITEM;

// Both pointers are supplied by the caller: prc is the area to lay out in, which is reduced by the
// header's height, and pwpos receives the placement for the header window.
typedef struct _HD_LAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
} HDLAYOUT, *LPHDLAYOUT;
typedef HDLAYOUT HD_LAYOUT;

// Hit test flags.
#define HHT_NOWHERE 0x0001
#define HHT_ONHEADER 0x0002
#define HHT_ONDIVIDER 0x0004
#define HHT_ONDIVOPEN 0x0008
#define HHT_ONFILTER 0x0010
#define HHT_ONFILTERBUTTON 0x0020
#define HHT_ABOVE 0x0100
#define HHT_BELOW 0x0200
#define HHT_TORIGHT 0x0400
#define HHT_TOLEFT 0x0800

typedef struct _HD_HITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
} HDHITTESTINFO, *LPHDHITTESTINFO;
typedef HDHITTESTINFO HD_HITTESTINFO;

// Messages. Text travels in UTF-32 wchar_t: the W forms are the ones that work.
#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEMA (HDM_FIRST + 1)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMA (HDM_FIRST + 3)
#define HDM_SETITEMA (HDM_FIRST + 4)
#define HDM_LAYOUT (HDM_FIRST + 5)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_SETIMAGELIST (HDM_FIRST + 8)
#define HDM_GETIMAGELIST (HDM_FIRST + 9)
#define HDM_INSERTITEMW (HDM_FIRST + 10)
#define HDM_GETITEMW (HDM_FIRST + 11)
#define HDM_SETITEMW (HDM_FIRST + 12)
#define HDM_ORDERTOINDEX (HDM_FIRST + 15)
#define HDM_CREATEDRAGIMAGE (HDM_FIRST + 16)
#define HDM_GETORDERARRAY (HDM_FIRST + 17)
#define HDM_SETORDERARRAY (HDM_FIRST + 18)
#define HDM_SETHOTDIVIDER (HDM_FIRST + 19)
#define HDM_SETBITMAPMARGIN (HDM_FIRST + 20)
#define HDM_GETBITMAPMARGIN (HDM_FIRST + 21)
#define HDM_SETFILTERCHANGETIMEOUT (HDM_FIRST + 22)
#define HDM_EDITFILTER (HDM_FIRST + 23)
#define HDM_CLEARFILTER (HDM_FIRST + 24)
#define HDM_INSERTITEM HDM_INSERTITEMW
#define HDM_GETITEM HDM_GETITEMW
#define HDM_SETITEM HDM_SETITEMW

// Notifications (WM_NOTIFY to the parent).
#define HDN_ITEMCHANGINGA (HDN_FIRST - 0)
#define HDN_ITEMCHANGEDA (HDN_FIRST - 1)
#define HDN_ITEMCLICKA (HDN_FIRST - 2)
#define HDN_ITEMDBLCLICKA (HDN_FIRST - 3)
#define HDN_DIVIDERDBLCLICKA (HDN_FIRST - 5)
#define HDN_BEGINTRACKA (HDN_FIRST - 6)
#define HDN_ENDTRACKA (HDN_FIRST - 7)
#define HDN_TRACKA (HDN_FIRST - 8)
#define HDN_GETDISPINFOA (HDN_FIRST - 9)
// The drag and filter codes carry no item text, so they have no A and W pair.
#define HDN_BEGINDRAG (HDN_FIRST - 10)
#define HDN_ENDDRAG (HDN_FIRST - 11)
#define HDN_FILTERCHANGE (HDN_FIRST - 12)
#define HDN_FILTERBTNCLICK (HDN_FIRST - 13)
#define HDN_ITEMCHANGINGW (HDN_FIRST - 20)
#define HDN_ITEMCHANGEDW (HDN_FIRST - 21)
#define HDN_ITEMCLICKW (HDN_FIRST - 22)
#define HDN_ITEMDBLCLICKW (HDN_FIRST - 23)
#define HDN_DIVIDERDBLCLICKW (HDN_FIRST - 25)
#define HDN_BEGINTRACKW (HDN_FIRST - 26)
#define HDN_ENDTRACKW (HDN_FIRST - 27)
#define HDN_TRACKW (HDN_FIRST - 28)
#define HDN_GETDISPINFOW (HDN_FIRST - 29)
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGW
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDW
#define HDN_ITEMCLICK HDN_ITEMCLICKW
#define HDN_ITEMDBLCLICK HDN_ITEMDBLCLICKW
#define HDN_DIVIDERDBLCLICK HDN_DIVIDERDBLCLICKW
#define HDN_BEGINTRACK HDN_BEGINTRACKW
#define HDN_ENDTRACK HDN_ENDTRACKW
#define HDN_TRACK HDN_TRACKW
#define HDN_GETDISPINFO HDN_GETDISPINFOW

// hdr must stay first: WM_NOTIFY hands over a pointer to NMHDR, which the parent casts to this
// type after checking the code.
typedef struct tagNMHEADERW {
    NMHDR hdr;
    int iItem;
    int iButton;  // 0 left, 1 right, 2 middle
    HDITEMW* pitem;
} NMHEADERW, *LPNMHEADERW;
typedef NMHEADERW NMHEADER;
typedef LPNMHEADERW LPNMHEADER;
typedef NMHEADERW HD_NOTIFY;

typedef struct tagNMHDFILTERBTNCLICK {
    NMHDR hdr;
    INT iItem;
    RECT rc;
} NMHDFILTERBTNCLICK, *LPNMHDFILTERBTNCLICK;

// Message wrappers.
inline int Header_GetItemCount(HWND h) { return (int)SendMessageW(h, HDM_GETITEMCOUNT, 0, 0); }
// SendMessageW returns only after the message is handled, so the item may be a local of the
// caller. The answer is the new item's index, or -1 on failure.
inline int Header_InsertItem(HWND h, int i, const HDITEMW* phdi) {
    return (int)SendMessageW(h, HDM_INSERTITEMW, (WPARAM)i, (LPARAM)phdi);
}
inline BOOL Header_DeleteItem(HWND h, int i) { return (BOOL)SendMessageW(h, HDM_DELETEITEM, (WPARAM)i, 0); }
inline BOOL Header_GetItem(HWND h, int i, HDITEMW* phdi) {
    return (BOOL)SendMessageW(h, HDM_GETITEMW, (WPARAM)i, (LPARAM)phdi);
}
inline BOOL Header_SetItem(HWND h, int i, const HDITEMW* phdi) {
    return (BOOL)SendMessageW(h, HDM_SETITEMW, (WPARAM)i, (LPARAM)phdi);
}
inline BOOL Header_Layout(HWND h, HDLAYOUT* playout) { return (BOOL)SendMessageW(h, HDM_LAYOUT, 0, (LPARAM)playout); }
inline BOOL Header_GetItemRect(HWND h, int i, RECT* prc) {
    return (BOOL)SendMessageW(h, HDM_GETITEMRECT, (WPARAM)i, (LPARAM)prc);
}
// Addresses the normal list only; the HDSIL_STATE list needs the message sent directly. The answer
// is the list used before.
inline HIMAGELIST Header_SetImageList(HWND h, HIMAGELIST himl) {
    return (HIMAGELIST)SendMessageW(h, HDM_SETIMAGELIST, HDSIL_NORMAL, (LPARAM)himl);
}
inline HIMAGELIST Header_GetImageList(HWND h) { return (HIMAGELIST)SendMessageW(h, HDM_GETIMAGELIST, 0, 0); }
inline int Header_OrderToIndex(HWND h, int i) { return (int)SendMessageW(h, HDM_ORDERTOINDEX, (WPARAM)i, 0); }
// The array needs room for n indexes, listed from left to right: {2, 0, 1} means that item 2 is
// shown first, and Header_OrderToIndex(h, 0) then gives 2.
inline BOOL Header_GetOrderArray(HWND h, int n, int* a) {
    return (BOOL)SendMessageW(h, HDM_GETORDERARRAY, (WPARAM)n, (LPARAM)a);
}
inline BOOL Header_SetOrderArray(HWND h, int n, const int* a) {
    return (BOOL)SendMessageW(h, HDM_SETORDERARRAY, (WPARAM)n, (LPARAM)a);
}
// fPos decides how dw is read: when TRUE it is a point with x in the low word and y in the high
// word, otherwise the index of a divider.
inline int Header_SetHotDivider(HWND h, BOOL fPos, DWORD dw) {
    return (int)SendMessageW(h, HDM_SETHOTDIVIDER, (WPARAM)fPos, (LPARAM)dw);
}
inline BOOL Header_ClearFilter(HWND h, int i) { return (BOOL)SendMessageW(h, HDM_CLEARFILTER, (WPARAM)i, 0); }
// The index -1 stands for all items, so Header_ClearFilter called with -1 sends the very same
// message.
inline BOOL Header_ClearAllFilters(HWND h) { return (BOOL)SendMessageW(h, HDM_CLEARFILTER, (WPARAM)-1, 0); }
