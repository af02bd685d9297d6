// The rich edit control ("RichEdit20W"): messages, notifications and
// structures. Text is wide everywhere; a paragraph ends with one CR.
#pragma once

#include "user/ctrldefs.h"
#include "user/winuser.h"

// Sets the contract between a program and the rich edit window class: message numbers, flag values
// and the records that go with them. A caller fills a record, sends it with an EM_ message and
// reads the outcome from the return value or from the same record. Character positions travel as
// CHARRANGE, which the print, text and find records embed. Format records pair a mask with values,
// so a field counts when its mask bit is set. Events come back as EN_ codes, chosen beforehand
// through the ENM_ mask.
#define RICHEDIT_CLASSW L"RichEdit20W"
#define RICHEDIT_CLASS RICHEDIT_CLASSW

// ---------------------------------------------------------------- messages
#define EM_CANPASTE (WM_USER + 50)
#define EM_DISPLAYBAND (WM_USER + 51)
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_FINDTEXT (WM_USER + 56)
#define EM_FORMATRANGE (WM_USER + 57)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETOLEINTERFACE (WM_USER + 60)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_PASTESPECIAL (WM_USER + 64)
#define EM_REQUESTRESIZE (WM_USER + 65)
#define EM_SELECTIONTYPE (WM_USER + 66)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_SETOLECALLBACK (WM_USER + 70)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
// Numbers from WM_USER up are private to a window class: WM_USER + 75 is also TB_GETBUTTONTEXTW
// for a toolbar, so check the target window's class before sending.
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_FINDWORDBREAK (WM_USER + 76)
#define EM_SETOPTIONS (WM_USER + 77)
#define EM_GETOPTIONS (WM_USER + 78)
#define EM_FINDTEXTEX (WM_USER + 79)
#define EM_SETUNDOLIMIT (WM_USER + 82)
#define EM_REDO (WM_USER + 84)
#define EM_CANREDO (WM_USER + 85)
#define EM_STOPGROUPTYPING (WM_USER + 88)
#define EM_SETTEXTMODE (WM_USER + 89)
#define EM_GETTEXTMODE (WM_USER + 90)
#define EM_GETTEXTEX (WM_USER + 94)
#define EM_GETTEXTLENGTHEX (WM_USER + 95)
#define EM_SETTEXTEX (WM_USER + 97)
#define EM_FINDTEXTW (WM_USER + 123)
#define EM_FINDTEXTEXW (WM_USER + 124)

// ---------------------------------------------------------------- notifications
#define EN_MSGFILTER 0x0700
#define EN_REQUESTRESIZE 0x0701
#define EN_SELCHANGE 0x0702
#define EN_DROPFILES 0x0703
#define EN_PROTECTED 0x0704
#define EN_CORRECTTEXT 0x0705
#define EN_STOPNOUNDO 0x0706
#define EN_IMECHANGE 0x0707
#define EN_SAVECLIPBOARD 0x0708
#define EN_OLEOPFAILED 0x0709
#define EN_OBJECTPOSITIONS 0x070a
#define EN_LINK 0x070b
#define EN_DRAGDROPDONE 0x070c

// Event mask (EM_SETEVENTMASK).
#define ENM_NONE 0x00000000
// The bits are not computed from the EN_ codes: EN_SELCHANGE is 0x0702, its bit 0x00080000.
// EM_SETEVENTMASK replaces the whole mask, so OR a new bit into what EM_GETEVENTMASK returns.
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004
#define ENM_SCROLLEVENTS 0x00000008
#define ENM_DRAGDROPDONE 0x00000010
#define ENM_PARAGRAPHEXPANDED 0x00000020
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_REQUESTRESIZE 0x00040000
#define ENM_SELCHANGE 0x00080000
#define ENM_DROPFILES 0x00100000
#define ENM_PROTECTED 0x00200000
#define ENM_CORRECTTEXT 0x00400000
#define ENM_IMECHANGE 0x00800000
#define ENM_LINK 0x04000000

// ---------------------------------------------------------------- character formats
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_SIZE 0x80000000
#define CFM_COLOR 0x40000000
#define CFM_FACE 0x20000000
#define CFM_OFFSET 0x10000000
#define CFM_CHARSET 0x08000000
#define CFM_WEIGHT 0x00400000
#define CFM_BACKCOLOR 0x04000000
#define CFM_EFFECTS (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK)
// Works out to 0xF800003F. CFM_ALL2 adds CFM_BACKCOLOR and CFM_WEIGHT, giving 0xFC40003F; those
// two need CHARFORMAT2W, as CHARFORMATW has no field for them.
#define CFM_ALL (CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET)
#define CFM_EFFECTS2 (CFM_EFFECTS | CFM_BACKCOLOR)
#define CFM_ALL2 (CFM_ALL | CFM_EFFECTS2 | CFM_WEIGHT)

// An effect has the same bit as its mask. To turn bold off, set CFM_BOLD in dwMask and leave
// CFE_BOLD clear in dwEffects; without the mask bit, bold stays as it was.
#define CFE_BOLD 0x00000001
#define CFE_ITALIC 0x00000002
#define CFE_UNDERLINE 0x00000004
#define CFE_STRIKEOUT 0x00000008
#define CFE_PROTECTED 0x00000010
#define CFE_LINK 0x00000020
// Shares its bit with CFM_COLOR: with the mask bit set, this effect picks the system text colour
// and crTextColor is ignored.
#define CFE_AUTOCOLOR 0x40000000
#define CFE_AUTOBACKCOLOR CFM_BACKCOLOR

// EM_SETCHARFORMAT: what to format.
#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004

#define LF_FACESIZE_RE 32

typedef struct _charformatw {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;   // twips
    LONG yOffset;   // twips
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    WCHAR szFaceName[LF_FACESIZE_RE];
} CHARFORMATW;
typedef CHARFORMATW CHARFORMAT;

typedef struct _charformat2w {
    // The fields up to szFaceName repeat CHARFORMATW in the same order, so cbSize tells the two
    // records apart; set it to the size of the one passed.
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    WCHAR szFaceName[LF_FACESIZE_RE];
    WORD wWeight;
    SHORT sSpacing;
    COLORREF crBackColor;
    LCID lcid;
    DWORD dwReserved;
    SHORT sStyle;
    WORD wKerning;
    BYTE bUnderlineType;
    BYTE bAnimation;
    BYTE bRevAuthor;
    BYTE bReserved1;
} CHARFORMAT2W;
typedef CHARFORMAT2W CHARFORMAT2;

// ---------------------------------------------------------------- paragraph formats
#define PFM_ALIGNMENT 0x00000008
#define PFA_LEFT 1
#define PFA_RIGHT 2
// Alignments are plain values, not bits: 3 equals PFA_LEFT | PFA_RIGHT, so compare with == rather
// than &.
#define PFA_CENTER 3
#define MAX_TAB_STOPS 32
typedef struct _paraformat {
    UINT cbSize;
    DWORD dwMask;
    WORD wNumbering;
    WORD wEffects;
    LONG dxStartIndent;
    LONG dxRightIndent;
    LONG dxOffset;
    WORD wAlignment;
    // Number of rgxTabs entries in use, at most MAX_TAB_STOPS.
    SHORT cTabCount;
    LONG rgxTabs[MAX_TAB_STOPS];
} PARAFORMAT;

// ---------------------------------------------------------------- ranges, text, finding
typedef struct _charrange {
    // Half-open: cpMin is included, cpMax is not, so {3, 8} covers five characters. {0, -1} stands
    // for the whole text.
    LONG cpMin;
    LONG cpMax;
} CHARRANGE;

// EM_FORMATRANGE: the characters chrg (cpMax -1: to the end) laid out in
// rc, in twips of hdc's resolution (LOGPIXELSX, LOGPIXELSY). rcPage is the
// page the band lies on; hdcTarget is not used (text is measured on hdc).
typedef struct _formatrange {
    HDC hdc;
    HDC hdcTarget;
    RECT rc;
    RECT rcPage;
    CHARRANGE chrg;
} FORMATRANGE;

typedef struct _textrangew {
    CHARRANGE chrg;
    // The record carries no buffer size, so the caller must provide room for cpMax - cpMin
    // characters and a terminator: six for {3, 8}.
    LPWSTR lpstrText;
} TEXTRANGEW;
typedef TEXTRANGEW TEXTRANGE;

typedef struct _findtextw {
    CHARRANGE chrg;
    LPCWSTR lpstrText;
} FINDTEXTW;
typedef FINDTEXTW FINDTEXT;

typedef struct _findtextexw {
    CHARRANGE chrg;
    LPCWSTR lpstrText;
    // Filled in with the range of the match; chrg stays the range to search.
    CHARRANGE chrgText;
} FINDTEXTEXW;
typedef FINDTEXTEXW FINDTEXTEX;

// Search flags (the find dialog's FR_ values).
#ifndef FR_DOWN
#define FR_DOWN 0x00000001
// Guarded by FR_DOWN alone, so a header that defines FR_DOWN first must define these two as well.
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004
#endif

// EM_SETTEXTEX
#define ST_DEFAULT 0
#define ST_KEEPUNDO 1
#define ST_SELECTION 2
#define ST_NEWCHARS 4
typedef struct _settextex {
    DWORD flags;
    UINT codepage;  // 1200: the text is wide; otherwise bytes of that code page
} SETTEXTEX;

// EM_GETTEXTEX
#define GT_DEFAULT 0
// Each CR becomes CR LF, so "a\rb" grows from three characters to four. Size the buffer with
// GTL_USECRLF, or the text can be cut short.
#define GT_USECRLF 1
#define GT_SELECTION 2
#define GT_RAWTEXT 4
#define GT_NOHIDDENTEXT 8
typedef struct _gettextex {
    DWORD cb;  // bytes of the buffer
    DWORD flags;
    UINT codepage;
    LPCSTR lpDefaultChar;
    LPBOOL lpUsedDefChar;
} GETTEXTEX;

// EM_GETTEXTLENGTHEX
#define GTL_DEFAULT 0
#define GTL_USECRLF 1
#define GTL_PRECISE 2
#define GTL_CLOSE 4
#define GTL_NUMCHARS 8
#define GTL_NUMBYTES 16
typedef struct _gettextlengthex {
    DWORD flags;
    UINT codepage;
} GETTEXTLENGTHEX;

// EM_SETTEXTMODE
#define TM_PLAINTEXT 1
#define TM_RICHTEXT 2
#define TM_SINGLELEVELUNDO 4
#define TM_MULTILEVELUNDO 8
#define TM_SINGLECODEPAGE 16
// Take one value from each pair: rich text, multilevel undo and several code pages make 2 | 8 | 32
// = 42.
#define TM_MULTICODEPAGE 32

// EM_SELECTIONTYPE
#define SEL_EMPTY 0x0000
#define SEL_TEXT 0x0001
// Added to SEL_TEXT when more than one character is selected, giving 5; test bits, not equality.
#define SEL_MULTICHAR 0x0004

// EN_SELCHANGE (WM_NOTIFY)
typedef struct _selchange {
    // Must stay first: WM_NOTIFY passes an NMHDR pointer, which the receiver casts to SELCHANGE
    // once the code is known.
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp;
} SELCHANGE;

#ifndef TAV_HAVE_POINTL
#define TAV_HAVE_POINTL
typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL, *PPOINTL;
#endif
