// Messages, notifications and structures of the standard controls
// ("Button", "Static", "Edit", "ListBox", "ComboBox", "ScrollBar").
// Their styles are in user/winuser.h.
#pragma once

#include "user/winuser.h"

// ---------------------------------------------------------------- owner drawing
#ifndef ODT_BUTTON
#define ODT_MENU 1
// These values go in the CtlType field of the owner-draw structures below, so one handler in the
// owner window can tell which kind of control is asking before it reads the other fields.
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#endif
#ifndef ODA_DRAWENTIRE
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#endif
#ifndef ODS_SELECTED
// Bits that combine in itemState, so test them with & and not with ==. A selected item that also
// has the focus arrives as 0x0001 | 0x0010 = 0x0011.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#endif
#ifndef TAV_HAVE_DRAWITEMSTRUCT
#define TAV_HAVE_DRAWITEMSTRUCT
// Passed by pointer in the lParam of WM_DRAWITEM. The owner must leave hDC as it found it, with
// its own objects selected out again. itemID is unsigned, so the "no item" value of an empty list
// box reads as 0xFFFFFFFF and has to be checked before it is used as an index.
typedef struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
} DRAWITEMSTRUCT, *PDRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;
#endif
#ifndef TAV_HAVE_MEASUREITEMSTRUCT
#define TAV_HAVE_MEASUREITEMSTRUCT
// Travels with WM_MEASUREITEM, and the owner answers by writing itemWidth and itemHeight into it.
// Unlike the drawing record it carries no window handle, so the owner has to tell controls apart
// by CtlID.
typedef struct tagMEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *PMEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;
#endif

// ---------------------------------------------------------------- Button
#define WC_BUTTONW L"Button"
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
// The check state is a value in the low two bits, while BST_PUSHED and BST_FOCUS are flags above
// it. A BM_GETSTATE answer of 0x0005 is a checked button held down; mask with 0x0003 before
// comparing with BST_CHECKED.
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
// Notification codes reach the parent in the high word of WM_COMMAND's wParam, with the control's
// id in the low word. The codes overlap between classes (0 is also STN_CLICKED), so they mean
// something only once the sending control is known.
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// ---------------------------------------------------------------- Static
#define WC_STATICW L"Static"
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3

// ---------------------------------------------------------------- Edit
#define WC_EDITW L"Edit"
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SETRECT 0x00B3
#define EM_SETRECTNP 0x00B4
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_SETHANDLE 0x00BC
#define EM_GETHANDLE 0x00BD
#define EM_GETTHUMB 0x00BE
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_FMTLINES 0x00C8
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETTABSTOPS 0x00CB
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_SETWORDBREAKPROC 0x00D0
#define EM_GETWORDBREAKPROC 0x00D1
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_SETMARGINS 0x00D3
#define EM_GETMARGINS 0x00D4
// The same message under a second name, so a switch cannot have a case for both names: the labels
// would be duplicates.
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7
#define EM_SETIMESTATUS 0x00D8
#define EM_GETIMESTATUS 0x00D9
#define EC_LEFTMARGIN 0x0001
#define EC_RIGHTMARGIN 0x0002
// Not a further flag: 0xffff also contains both margin bits, so code that tests EC_LEFTMARGIN with
// & matches it too. Compare for equality with this value first.
#define EC_USEFONTINFO 0xffff
#ifndef ECM_FIRST
#define ECM_FIRST 0x1500
#endif
#define EM_SETCUEBANNER (ECM_FIRST + 1)
#define EM_GETCUEBANNER (ECM_FIRST + 2)
#define EM_SHOWBALLOONTIP (ECM_FIRST + 3)
#define EM_HIDEBALLOONTIP (ECM_FIRST + 4)
#ifndef TAV_HAVE_EDITBALLOONTIP
#define TAV_HAVE_EDITBALLOONTIP
// The caller puts sizeof of this record in cbStruct. With 8-byte pointers there is padding after
// cbStruct and after ttiIcon, so the size must not be summed by hand from the fields.
typedef struct tagEDITBALLOONTIP {
    DWORD cbStruct;
    LPCWSTR pszTitle;
    LPCWSTR pszText;
    INT ttiIcon;
} EDITBALLOONTIP, *PEDITBALLOONTIP;
#endif

// ---------------------------------------------------------------- ListBox
#define WC_LISTBOXW L"ListBox"
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_DIR 0x018D
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETCOLUMNWIDTH 0x0195
#define LB_ADDFILE 0x0196
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETANCHORINDEX 0x019C
#define LB_GETANCHORINDEX 0x019D
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_SETLOCALE 0x01A5
#define LB_GETLOCALE 0x01A6
#define LB_SETCOUNT 0x01A7
#define LB_INITSTORAGE 0x01A8
#define LB_ITEMFROMPOINT 0x01A9
#define LB_GETLISTBOXINFO 0x01B2
#define LB_OKAY 0
// Index 0 is a valid item, so failure has to be tested against the negative values and not against
// zero. LB_GETITEMDATA returns the stored value itself, which makes an item whose data is -1 look
// the same as an error.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
// Sent as a 16-bit code, so HIWORD(wParam) yields 0xFFFE, which does not equal -2 as an int. Cast
// to short before comparing.
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5
#ifndef ODS_COMBOBOXEDIT
// Guarded apart from the first ODS_ group, so a header that defined just the basic states still
// gets these.
#define ODS_HOTLIGHT 0x0040
#define ODS_INACTIVE 0x0080
#define ODS_NOACCEL 0x0100
#define ODS_NOFOCUSRECT 0x0200
#define ODS_COMBOBOXEDIT 0x1000
#endif
#ifndef TAV_HAVE_COMPAREITEMSTRUCT
#define TAV_HAVE_COMPAREITEMSTRUCT
// Sent with WM_COMPAREITEM when a sorted owner-drawn list without strings places an item. The
// owner returns -1, 0 or 1 as item 1 sorts before, equal to or after item 2.
typedef struct tagCOMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    ULONG_PTR itemData1;
    UINT itemID2;
    ULONG_PTR itemData2;
    DWORD dwLocaleId;
} COMPAREITEMSTRUCT, *PCOMPAREITEMSTRUCT, *LPCOMPAREITEMSTRUCT;
#endif
#ifndef TAV_HAVE_DELETEITEMSTRUCT
#define TAV_HAVE_DELETEITEMSTRUCT
// Sent with WM_DELETEITEM as an item goes away, which is the owner's chance to free what itemData
// points to. The handle comes right after itemID here, so the record is not a prefix of
// DRAWITEMSTRUCT and must not be cast to it.
typedef struct tagDELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    ULONG_PTR itemData;
} DELETEITEMSTRUCT, *PDELETEITEMSTRUCT, *LPDELETEITEMSTRUCT;
#endif

// ---------------------------------------------------------------- ComboBox
#define WC_COMBOBOXW L"ComboBox"
// There is no constant offset between these and the LB_ messages: the ADDSTRING pair differs by
// 0x3D, the INSERTSTRING pair by 0x37. Passing a request on to the list needs a mapping for each
// message.
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_DIR 0x0145
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_SETEXTENDEDUI 0x0155
#define CB_GETEXTENDEDUI 0x0156
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_SETLOCALE 0x0159
#define CB_GETLOCALE 0x015A
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C
#define CB_GETHORIZONTALEXTENT 0x015D
#define CB_SETHORIZONTALEXTENT 0x015E
#define CB_GETDROPPEDWIDTH 0x015F
#define CB_SETDROPPEDWIDTH 0x0160
#define CB_INITSTORAGE 0x0161
#define CB_GETCOMBOBOXINFO 0x0164
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
// Differs from LBN_ERRSPACE, which is -2. The focus codes differ as well: 4 is CBN_KILLFOCUS here
// but LBN_SETFOCUS for a list box, so handlers for the two classes cannot share a switch.
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
#ifndef STATE_SYSTEM_PRESSED
#define STATE_SYSTEM_PRESSED 0x00000008
#endif
#ifndef STATE_SYSTEM_INVISIBLE
#define STATE_SYSTEM_INVISIBLE 0x00008000
#endif
// The caller sets cbSize before asking. stateButton holds STATE_SYSTEM_ values, with 0 for a
// button that is present and not pressed.
typedef struct tagCOMBOBOXINFO {
    DWORD cbSize;
    RECT rcItem;
    RECT rcButton;
    DWORD stateButton;
    HWND hwndCombo;
    HWND hwndItem;
    HWND hwndList;
} COMBOBOXINFO, *PCOMBOBOXINFO, *LPCOMBOBOXINFO;
BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi);

// ---------------------------------------------------------------- ScrollBar
#ifndef WC_SCROLLBARW
#define WC_SCROLLBARW L"ScrollBar"
#define WC_SCROLLBAR WC_SCROLLBARW
#endif
// Which bar: the window's own bars or a scroll bar control.
#ifndef SB_HORZ
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
// An enumerated value and not a mask: SB_HORZ | SB_VERT is 1, which is just SB_VERT.
#define SB_BOTH 3
#endif
// Scroll codes of WM_HSCROLL/WM_VSCROLL.
#ifndef SB_LINEUP
#define SB_LINEUP 0
// The horizontal names repeat the vertical numbers, so the message (WM_HSCROLL or WM_VSCROLL) is
// what tells the direction.
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
// Both thumb codes carry the position in the high word of wParam, which holds 16 bits. For larger
// ranges, read nTrackPos through SIF_TRACKPOS instead.
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#endif
#ifndef SIF_RANGE
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
// Comes to 0x0017. SIF_DISABLENOSCROLL is left out because it changes how a set call treats an
// unneeded bar and selects no field.
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
#endif
#ifndef ESB_ENABLE_BOTH
// Zero, so it cannot be detected with &; the other values are the bits of the arrows to turn off,
// and left/up and right/down share them.
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
#define ESB_DISABLE_LEFT 0x0001
#define ESB_DISABLE_RIGHT 0x0002
#define ESB_DISABLE_UP 0x0001
#define ESB_DISABLE_DOWN 0x0002
#define ESB_DISABLE_LTUP ESB_DISABLE_LEFT
#define ESB_DISABLE_RTDN ESB_DISABLE_RIGHT
#endif
#ifndef SBM_SETPOS
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA
#define SBM_GETSCROLLBARINFO 0x00EB
#endif
#ifndef TAV_HAVE_SCROLLINFO
#define TAV_HAVE_SCROLLINFO
// fMask says which fields take part in a call. The range includes both ends, and the largest
// position the thumb can reach is nMax - nPage + 1 when a page is set: with 0 to 99 and a page of
// 10 that is 90.
typedef struct tagSCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;
// Seven 4-byte fields and no pointer, so the size is the same on 32-bit and 64-bit builds.
static_assert(sizeof(SCROLLINFO) == 28, "SCROLLINFO is 28 bytes");

#define CCHILDREN_SCROLLBAR 5
// rgstate: 0 the bar, 1 the first arrow, 2 the page area before the thumb,
// 3 the thumb, 4 the page area after it, 5 the second arrow.
typedef struct tagSCROLLBARINFO {
    DWORD cbSize;
    RECT rcScrollBar;  // screen coordinates
    int dxyLineButton;
    int xyThumbTop;    // from the bar's start
    int xyThumbBottom;
    int reserved;
    // One more than the number of parts, because element 0 is the bar itself; valid indexes run
    // from 0 to 5. Each element combines STATE_SYSTEM_ bits.
    DWORD rgstate[CCHILDREN_SCROLLBAR + 1];
} SCROLLBARINFO, *PSCROLLBARINFO, *LPSCROLLBARINFO;
#endif
#ifndef STATE_SYSTEM_UNAVAILABLE
#define STATE_SYSTEM_UNAVAILABLE 0x00000001
#endif
#ifndef STATE_SYSTEM_OFFSCREEN
#define STATE_SYSTEM_OFFSCREEN 0x00010000
#endif
