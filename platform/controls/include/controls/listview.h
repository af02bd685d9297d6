// The list view control ("SysListView32"): items with sub-items shown in
// columns under a header, selection and focus states, sorting, in-place
// label editing and custom drawing.
#pragma once

#include "controls/commctrl.h"
#include "controls/header.h"

#define WC_LISTVIEWW L"SysListView32"
#define WC_LISTVIEW WC_LISTVIEWW

#ifndef ODT_LISTVIEW
#define ODT_LISTVIEW 102
#endif

// Styles.
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDRAWFIXED 0x0400
#define LVS_ALIGNTOP 0x0000
#define LVS_ALIGNLEFT 0x0800
#define LVS_ALIGNMASK 0x0c00
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000
#define LVS_TYPESTYLEMASK 0xfc00

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_TWOCLICKACTIVATE 0x00000080
#define LVS_EX_FLATSB 0x00000100
#define LVS_EX_REGIONAL 0x00000200
#define LVS_EX_INFOTIP 0x00000400
#define LVS_EX_UNDERLINEHOT 0x00000800
#define LVS_EX_UNDERLINECOLD 0x00001000
#define LVS_EX_MULTIWORKAREAS 0x00002000
#define LVS_EX_LABELTIP 0x00004000
#define LVS_EX_BORDERSELECT 0x00008000
#define LVS_EX_DOUBLEBUFFER 0x00010000
#define LVS_EX_HIDELABELS 0x00020000
#define LVS_EX_SINGLEROW 0x00040000
#define LVS_EX_SNAPTOGRID 0x00080000
#define LVS_EX_SIMPLESELECT 0x00100000

// Item states.
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_GLOW 0x0010
#define LVIS_ACTIVATING 0x0020
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)
#define INDEXTOOVERLAYMASK(i) ((i) << 8)

// LVITEM masks.
#define LVIF_TEXT 0x00000001
#define LVIF_IMAGE 0x00000002
#define LVIF_PARAM 0x00000004
#define LVIF_STATE 0x00000008
#define LVIF_INDENT 0x00000010
#define LVIF_GROUPID 0x00000100
#define LVIF_COLUMNS 0x00000200
#define LVIF_NORECOMPUTE 0x00000800
#define LVIF_DI_SETITEM 0x00001000

#ifndef LPSTR_TEXTCALLBACKW
#define LPSTR_TEXTCALLBACKW ((LPWSTR)(INT_PTR)-1)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW
#endif
#ifndef I_IMAGECALLBACK
#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)
#endif
#define I_INDENTCALLBACK (-1)

typedef struct tagLVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
    int iGroupId;
    UINT cColumns;
    UINT* puColumns;
} LVITEMW, *LPLVITEMW;
typedef LVITEMW LVITEM;
typedef LPLVITEMW LPLVITEM;
typedef LVITEMW LV_ITEM;

// Columns.
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003
#define LVCFMT_IMAGE 0x0800
#define LVCFMT_BITMAP_ON_RIGHT 0x1000
#define LVCFMT_COL_HAS_IMAGES 0x8000

typedef struct tagLVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
} LVCOLUMNW, *LPLVCOLUMNW;
typedef LVCOLUMNW LVCOLUMN;
typedef LPLVCOLUMNW LPLVCOLUMN;
typedef LVCOLUMNW LV_COLUMN;

#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

// Image lists.
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

// LVM_GETNEXTITEM flags.
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_STATEMASK (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED)
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800
#define LVNI_DIRECTIONMASK (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)

// LVM_FINDITEM.
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_SUBSTRING 0x0004
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
#define LVFI_NEARESTXY 0x0040

typedef struct tagLVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
} LVFINDINFOW, *LPFINDINFOW;
typedef LVFINDINFOW LVFINDINFO;
typedef LVFINDINFOW LV_FINDINFO;

// LVM_GETITEMRECT / LVM_GETSUBITEMRECT.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

// Hit testing.
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

typedef struct tagLVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
    int iGroup;
} LVHITTESTINFO, *LPLVHITTESTINFO;
typedef LVHITTESTINFO LV_HITTESTINFO;

// LVM_SETITEMCOUNT flags.
#define LVSICF_NOINVALIDATEALL 0x00000001
#define LVSICF_NOSCROLL 0x00000002

// Views (LVM_SETVIEW).
#define LV_VIEW_ICON 0x0000
#define LV_VIEW_DETAILS 0x0001
#define LV_VIEW_SMALLICON 0x0002
#define LV_VIEW_LIST 0x0003

// Messages. Text travels in UTF-32 wchar_t: the W forms are the ones that work.
#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_INSERTITEMA (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETCALLBACKMASK (LVM_FIRST + 10)
#define LVM_SETCALLBACKMASK (LVM_FIRST + 11)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_FINDITEMA (LVM_FIRST + 13)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_SETITEMPOSITION (LVM_FIRST + 15)
#define LVM_GETITEMPOSITION (LVM_FIRST + 16)
#define LVM_GETSTRINGWIDTHA (LVM_FIRST + 17)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_ARRANGE (LVM_FIRST + 22)
#define LVM_EDITLABELA (LVM_FIRST + 23)
#define LVM_GETEDITCONTROL (LVM_FIRST + 24)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_SETCOLUMNA (LVM_FIRST + 26)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_CREATEDRAGIMAGE (LVM_FIRST + 33)
#define LVM_GETVIEWRECT (LVM_FIRST + 34)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_GETORIGIN (LVM_FIRST + 41)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_SETITEMPOSITION32 (LVM_FIRST + 49)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_GETITEMSPACING (LVM_FIRST + 51)
#define LVM_GETISEARCHSTRINGA (LVM_FIRST + 52)
#define LVM_SETICONSPACING (LVM_FIRST + 53)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_SETCOLUMNORDERARRAY (LVM_FIRST + 58)
#define LVM_GETCOLUMNORDERARRAY (LVM_FIRST + 59)
#define LVM_SETHOTITEM (LVM_FIRST + 60)
#define LVM_GETHOTITEM (LVM_FIRST + 61)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_SORTITEMSEX (LVM_FIRST + 81)
#define LVM_FINDITEMW (LVM_FIRST + 83)
#define LVM_GETSTRINGWIDTHW (LVM_FIRST + 87)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVM_GETISEARCHSTRINGW (LVM_FIRST + 117)
#define LVM_EDITLABELW (LVM_FIRST + 118)
#define LVM_SETSELECTEDCOLUMN (LVM_FIRST + 140)
#define LVM_SETVIEW (LVM_FIRST + 142)
#define LVM_GETVIEW (LVM_FIRST + 143)
#define LVM_CANCELEDITLABEL (LVM_FIRST + 179)
#define LVM_GETITEM LVM_GETITEMW
#define LVM_SETITEM LVM_SETITEMW
#define LVM_INSERTITEM LVM_INSERTITEMW
#define LVM_FINDITEM LVM_FINDITEMW
#define LVM_GETSTRINGWIDTH LVM_GETSTRINGWIDTHW
#define LVM_GETCOLUMN LVM_GETCOLUMNW
#define LVM_SETCOLUMN LVM_SETCOLUMNW
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNW
#define LVM_GETITEMTEXT LVM_GETITEMTEXTW
#define LVM_SETITEMTEXT LVM_SETITEMTEXTW
#define LVM_GETISEARCHSTRING LVM_GETISEARCHSTRINGW
#define LVM_EDITLABEL LVM_EDITLABELW

// Notifications (WM_NOTIFY to the parent).
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_BEGINLABELEDITA (LVN_FIRST - 5)
#define LVN_ENDLABELEDITA (LVN_FIRST - 6)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_BEGINRDRAG (LVN_FIRST - 11)
#define LVN_ODCACHEHINT (LVN_FIRST - 13)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_ODSTATECHANGED (LVN_FIRST - 15)
#define LVN_HOTTRACK (LVN_FIRST - 21)
#define LVN_GETDISPINFOA (LVN_FIRST - 50)
#define LVN_SETDISPINFOA (LVN_FIRST - 51)
#define LVN_ODFINDITEMA (LVN_FIRST - 52)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVN_MARQUEEBEGIN (LVN_FIRST - 56)
#define LVN_GETINFOTIPA (LVN_FIRST - 57)
#define LVN_GETINFOTIPW (LVN_FIRST - 58)
#define LVN_BEGINLABELEDITW (LVN_FIRST - 75)
#define LVN_ENDLABELEDITW (LVN_FIRST - 76)
#define LVN_GETDISPINFOW (LVN_FIRST - 77)
#define LVN_SETDISPINFOW (LVN_FIRST - 78)
#define LVN_ODFINDITEMW (LVN_FIRST - 79)
#define LVN_BEGINSCROLL (LVN_FIRST - 80)
#define LVN_ENDSCROLL (LVN_FIRST - 81)
#define LVN_BEGINLABELEDIT LVN_BEGINLABELEDITW
#define LVN_ENDLABELEDIT LVN_ENDLABELEDITW
#define LVN_GETDISPINFO LVN_GETDISPINFOW
#define LVN_SETDISPINFO LVN_SETDISPINFOW
#define LVN_ODFINDITEM LVN_ODFINDITEMW
#define LVN_GETINFOTIP LVN_GETINFOTIPW

typedef struct tagNMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;
typedef NMLISTVIEW NM_LISTVIEW;

#define LVKF_ALT 0x0001
#define LVKF_CONTROL 0x0002
#define LVKF_SHIFT 0x0004

typedef struct tagNMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

typedef struct tagLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
} NMLVDISPINFOW, *LPNMLVDISPINFOW;
typedef NMLVDISPINFOW NMLVDISPINFO;
typedef NMLVDISPINFOW LV_DISPINFO;

typedef struct tagLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMLVKEYDOWN, *LPNMLVKEYDOWN;
typedef NMLVKEYDOWN LV_KEYDOWN;

typedef struct tagNMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
    DWORD dwItemType;
    COLORREF clrFace;
    int iIconEffect;
    int iIconPhase;
    int iPartId;
    int iStateId;
    RECT rcText;
    UINT uAlign;
} NMLVCUSTOMDRAW, *LPNMLVCUSTOMDRAW;

typedef struct tagNMLVFINDITEMW {
    NMHDR hdr;
    int iStart;
    LVFINDINFOW lvfi;
} NMLVFINDITEMW, *LPNMLVFINDITEMW;
typedef NMLVFINDITEMW NMLVFINDITEM;

typedef struct tagNMLVCACHEHINT {
    NMHDR hdr;
    int iFrom;
    int iTo;
} NMLVCACHEHINT, *LPNMLVCACHEHINT;

typedef struct tagNMLVODSTATECHANGE {
    NMHDR hdr;
    int iFrom;
    int iTo;
    UINT uNewState;
    UINT uOldState;
} NMLVODSTATECHANGE, *LPNMLVODSTATECHANGE;

typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

// Message wrappers.
inline int ListView_GetItemCount(HWND h) { return (int)SendMessageW(h, LVM_GETITEMCOUNT, 0, 0); }
inline int ListView_InsertItem(HWND h, const LVITEMW* item) {
    return (int)SendMessageW(h, LVM_INSERTITEMW, 0, (LPARAM)item);
}
inline BOOL ListView_DeleteItem(HWND h, int i) { return (BOOL)SendMessageW(h, LVM_DELETEITEM, (WPARAM)i, 0); }
inline BOOL ListView_DeleteAllItems(HWND h) { return (BOOL)SendMessageW(h, LVM_DELETEALLITEMS, 0, 0); }
inline BOOL ListView_GetItem(HWND h, LVITEMW* item) { return (BOOL)SendMessageW(h, LVM_GETITEMW, 0, (LPARAM)item); }
inline BOOL ListView_SetItem(HWND h, const LVITEMW* item) {
    return (BOOL)SendMessageW(h, LVM_SETITEMW, 0, (LPARAM)item);
}
inline int ListView_GetNextItem(HWND h, int i, UINT flags) {
    return (int)SendMessageW(h, LVM_GETNEXTITEM, (WPARAM)i, MAKELPARAM(flags, 0));
}
inline int ListView_FindItem(HWND h, int start, const LVFINDINFOW* fi) {
    return (int)SendMessageW(h, LVM_FINDITEMW, (WPARAM)start, (LPARAM)fi);
}
inline BOOL ListView_GetItemRect(HWND h, int i, RECT* rc, int code) {
    if (!rc) return FALSE;
    rc->left = code;
    return (BOOL)SendMessageW(h, LVM_GETITEMRECT, (WPARAM)i, (LPARAM)rc);
}
inline BOOL ListView_GetSubItemRect(HWND h, int i, int sub, int code, RECT* rc) {
    if (!rc) return FALSE;
    rc->top = sub;
    rc->left = code;
    return (BOOL)SendMessageW(h, LVM_GETSUBITEMRECT, (WPARAM)i, (LPARAM)rc);
}
inline int ListView_HitTest(HWND h, LVHITTESTINFO* info) { return (int)SendMessageW(h, LVM_HITTEST, 0, (LPARAM)info); }
inline int ListView_SubItemHitTest(HWND h, LVHITTESTINFO* info) {
    return (int)SendMessageW(h, LVM_SUBITEMHITTEST, 0, (LPARAM)info);
}
inline BOOL ListView_EnsureVisible(HWND h, int i, BOOL partial) {
    return (BOOL)SendMessageW(h, LVM_ENSUREVISIBLE, (WPARAM)i, (LPARAM)partial);
}
inline BOOL ListView_Scroll(HWND h, int dx, int dy) { return (BOOL)SendMessageW(h, LVM_SCROLL, (WPARAM)dx, (LPARAM)dy); }
inline BOOL ListView_RedrawItems(HWND h, int first, int last) {
    return (BOOL)SendMessageW(h, LVM_REDRAWITEMS, (WPARAM)first, (LPARAM)last);
}
inline HWND ListView_EditLabel(HWND h, int i) { return (HWND)SendMessageW(h, LVM_EDITLABELW, (WPARAM)i, 0); }
inline HWND ListView_GetEditControl(HWND h) { return (HWND)SendMessageW(h, LVM_GETEDITCONTROL, 0, 0); }
inline void ListView_CancelEditLabel(HWND h) { SendMessageW(h, LVM_CANCELEDITLABEL, 0, 0); }
inline BOOL ListView_GetColumn(HWND h, int i, LVCOLUMNW* col) {
    return (BOOL)SendMessageW(h, LVM_GETCOLUMNW, (WPARAM)i, (LPARAM)col);
}
inline BOOL ListView_SetColumn(HWND h, int i, const LVCOLUMNW* col) {
    return (BOOL)SendMessageW(h, LVM_SETCOLUMNW, (WPARAM)i, (LPARAM)col);
}
inline int ListView_InsertColumn(HWND h, int i, const LVCOLUMNW* col) {
    return (int)SendMessageW(h, LVM_INSERTCOLUMNW, (WPARAM)i, (LPARAM)col);
}
inline BOOL ListView_DeleteColumn(HWND h, int i) { return (BOOL)SendMessageW(h, LVM_DELETECOLUMN, (WPARAM)i, 0); }
inline int ListView_GetColumnWidth(HWND h, int i) { return (int)SendMessageW(h, LVM_GETCOLUMNWIDTH, (WPARAM)i, 0); }
inline BOOL ListView_SetColumnWidth(HWND h, int i, int cx) {
    return (BOOL)SendMessageW(h, LVM_SETCOLUMNWIDTH, (WPARAM)i, MAKELPARAM(cx, 0));
}
inline HWND ListView_GetHeader(HWND h) { return (HWND)SendMessageW(h, LVM_GETHEADER, 0, 0); }
inline HIMAGELIST ListView_GetImageList(HWND h, int which) {
    return (HIMAGELIST)SendMessageW(h, LVM_GETIMAGELIST, (WPARAM)which, 0);
}
inline HIMAGELIST ListView_SetImageList(HWND h, HIMAGELIST himl, int which) {
    return (HIMAGELIST)SendMessageW(h, LVM_SETIMAGELIST, (WPARAM)which, (LPARAM)himl);
}
inline COLORREF ListView_GetBkColor(HWND h) { return (COLORREF)SendMessageW(h, LVM_GETBKCOLOR, 0, 0); }
inline BOOL ListView_SetBkColor(HWND h, COLORREF c) { return (BOOL)SendMessageW(h, LVM_SETBKCOLOR, 0, (LPARAM)c); }
inline COLORREF ListView_GetTextColor(HWND h) { return (COLORREF)SendMessageW(h, LVM_GETTEXTCOLOR, 0, 0); }
inline BOOL ListView_SetTextColor(HWND h, COLORREF c) { return (BOOL)SendMessageW(h, LVM_SETTEXTCOLOR, 0, (LPARAM)c); }
inline COLORREF ListView_GetTextBkColor(HWND h) { return (COLORREF)SendMessageW(h, LVM_GETTEXTBKCOLOR, 0, 0); }
inline BOOL ListView_SetTextBkColor(HWND h, COLORREF c) {
    return (BOOL)SendMessageW(h, LVM_SETTEXTBKCOLOR, 0, (LPARAM)c);
}
inline int ListView_GetTopIndex(HWND h) { return (int)SendMessageW(h, LVM_GETTOPINDEX, 0, 0); }
inline int ListView_GetCountPerPage(HWND h) { return (int)SendMessageW(h, LVM_GETCOUNTPERPAGE, 0, 0); }
inline BOOL ListView_Update(HWND h, int i) { return (BOOL)SendMessageW(h, LVM_UPDATE, (WPARAM)i, 0); }
inline BOOL ListView_SetItemState(HWND h, int i, UINT state, UINT mask) {
    LVITEMW lvi{};
    lvi.stateMask = mask;
    lvi.state = state;
    return (BOOL)SendMessageW(h, LVM_SETITEMSTATE, (WPARAM)i, (LPARAM)&lvi);
}
inline UINT ListView_GetItemState(HWND h, int i, UINT mask) {
    return (UINT)SendMessageW(h, LVM_GETITEMSTATE, (WPARAM)i, (LPARAM)mask);
}
inline UINT ListView_GetCheckState(HWND h, int i) {
    return (((UINT)SendMessageW(h, LVM_GETITEMSTATE, (WPARAM)i, LVIS_STATEIMAGEMASK)) >> 12) - 1;
}
inline BOOL ListView_SetCheckState(HWND h, int i, BOOL check) {
    return ListView_SetItemState(h, i, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}
inline int ListView_GetItemText(HWND h, int i, int sub, LPWSTR text, int max) {
    LVITEMW lvi{};
    lvi.iSubItem = sub;
    lvi.cchTextMax = max;
    lvi.pszText = text;
    return (int)SendMessageW(h, LVM_GETITEMTEXTW, (WPARAM)i, (LPARAM)&lvi);
}
inline BOOL ListView_SetItemText(HWND h, int i, int sub, LPCWSTR text) {
    LVITEMW lvi{};
    lvi.iSubItem = sub;
    lvi.pszText = (LPWSTR)text;
    return (BOOL)SendMessageW(h, LVM_SETITEMTEXTW, (WPARAM)i, (LPARAM)&lvi);
}
inline void ListView_SetItemCount(HWND h, int n) { SendMessageW(h, LVM_SETITEMCOUNT, (WPARAM)n, 0); }
inline void ListView_SetItemCountEx(HWND h, int n, DWORD flags) {
    SendMessageW(h, LVM_SETITEMCOUNT, (WPARAM)n, (LPARAM)flags);
}
inline BOOL ListView_SortItems(HWND h, PFNLVCOMPARE pfn, LPARAM param) {
    return (BOOL)SendMessageW(h, LVM_SORTITEMS, (WPARAM)param, (LPARAM)pfn);
}
inline BOOL ListView_SortItemsEx(HWND h, PFNLVCOMPARE pfn, LPARAM param) {
    return (BOOL)SendMessageW(h, LVM_SORTITEMSEX, (WPARAM)param, (LPARAM)pfn);
}
inline UINT ListView_GetSelectedCount(HWND h) { return (UINT)SendMessageW(h, LVM_GETSELECTEDCOUNT, 0, 0); }
inline DWORD ListView_SetExtendedListViewStyle(HWND h, DWORD style) {
    return (DWORD)SendMessageW(h, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)style);
}
inline DWORD ListView_SetExtendedListViewStyleEx(HWND h, DWORD mask, DWORD style) {
    return (DWORD)SendMessageW(h, LVM_SETEXTENDEDLISTVIEWSTYLE, (WPARAM)mask, (LPARAM)style);
}
inline DWORD ListView_GetExtendedListViewStyle(HWND h) {
    return (DWORD)SendMessageW(h, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
}
inline int ListView_GetStringWidth(HWND h, LPCWSTR text) {
    return (int)SendMessageW(h, LVM_GETSTRINGWIDTHW, 0, (LPARAM)text);
}
inline BOOL ListView_SetCallbackMask(HWND h, UINT mask) {
    return (BOOL)SendMessageW(h, LVM_SETCALLBACKMASK, (WPARAM)mask, 0);
}
inline UINT ListView_GetCallbackMask(HWND h) { return (UINT)SendMessageW(h, LVM_GETCALLBACKMASK, 0, 0); }
inline int ListView_GetSelectionMark(HWND h) { return (int)SendMessageW(h, LVM_GETSELECTIONMARK, 0, 0); }
inline int ListView_SetSelectionMark(HWND h, int i) { return (int)SendMessageW(h, LVM_SETSELECTIONMARK, 0, (LPARAM)i); }
inline BOOL ListView_GetColumnOrderArray(HWND h, int n, int* a) {
    return (BOOL)SendMessageW(h, LVM_GETCOLUMNORDERARRAY, (WPARAM)n, (LPARAM)a);
}
inline BOOL ListView_SetColumnOrderArray(HWND h, int n, const int* a) {
    return (BOOL)SendMessageW(h, LVM_SETCOLUMNORDERARRAY, (WPARAM)n, (LPARAM)a);
}
