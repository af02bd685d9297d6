// The common dialogs: file open and save, colour, find and replace.
// Each is answerable through the responder of controls/stddlg.h.
#pragma once

#include "controls/stddlg.h"
#include "gdi/wingdi.h"
#include "gdi/printers.h"

// ---------------------------------------------------------------- errors
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define CDERR_REGISTERMSGFAIL 0x000C
#define FNERR_FILENAMECODES 0x3000
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
#define FRERR_FINDREPLACECODES 0x4000
#define FRERR_BUFFERLENGTHZERO 0x4001
#define CCERR_CHOOSECOLORCODES 0x5000
#define PDERR_PRINTERCODES 0x1000
#define PDERR_SETUPFAILURE 0x1001
#define PDERR_RETDEFFAILURE 0x1003
#define PDERR_NODEVICES 0x1007
#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_CREATEICFAILURE 0x100A

// The error of the last common dialog of the thread that failed or was
// cancelled (0 after a cancel).
DWORD CommDlgExtendedError();

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPFRHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// ---------------------------------------------------------------- file open and save
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_NOLONGNAMES 0x00040000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLEINCLUDENOTIFY 0x00400000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000
#define OFN_EX_NOPLACESBAR 0x00000001

typedef struct tagOFNW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;  // pairs of description and patterns ("a;b"), each ending in \0, then \0
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1-based; 0 takes the custom filter (or the first)
    LPWSTR lpstrFile;    // in: the initial name; out: the chosen path(s)
    DWORD nMaxFile;      // characters, terminators included
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;     // of the name in lpstrFile
    WORD nFileExtension;  // of the extension after the dot (the end when there is none)
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEW, *LPOPENFILENAMEW;
typedef OPENFILENAMEW OPENFILENAME;
typedef LPOPENFILENAMEW LPOPENFILENAME;

// The dialog shows the folder's entries (folders first, files matching the
// current filter), a name field, the filter list, the folder list with an
// up button, Open/Save and Cancel. The result is a full Windows-form path;
// with OFN_ALLOWMULTISELECT | OFN_EXPLORER and several files it is
// "folder\0name1\0name2\0\0" (without OFN_EXPLORER the names follow the
// folder separated by spaces). A result longer than nMaxFile fails with
// FNERR_BUFFERTOOSMALL and the needed size, in characters, in lpstrFile[0].
// The current directory is never changed.
BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn);
// Functions rather than macros: class members share these names.
inline BOOL GetOpenFileName(LPOPENFILENAMEW lpofn) { return GetOpenFileNameW(lpofn); }
inline BOOL GetSaveFileName(LPOPENFILENAMEW lpofn) { return GetSaveFileNameW(lpofn); }
// The name part of a path (after the last separator) into buf; the size
// needed when buf is too small, 0 when it fits, -1 for a bad name.
short GetFileTitleW(LPCWSTR lpszFile, LPWSTR buf, WORD cchSize);
inline short GetFileTitle(LPCWSTR lpszFile, LPWSTR buf, WORD cchSize) { return GetFileTitleW(lpszFile, buf, cchSize); }

// Control ids of the file dialog.
#define chx1 0x0410
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define lst1 0x0460
#define cmb1 0x0470
#define cmb2 0x0471
#define edt1 0x0480
#define TAV_ID_FOLDERUP 0x04A0

// ---------------------------------------------------------------- colour
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

typedef struct tagCHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 colours, updated on OK
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
} CHOOSECOLORW, *LPCHOOSECOLORW;
typedef CHOOSECOLORW CHOOSECOLOR;
typedef LPCHOOSECOLORW LPCHOOSECOLOR;

// 48 basic colours, the 16 custom colours and, when open, red, green and
// blue fields; the chosen colour shows in a sample. Without CC_RGBINIT the
// choice starts at black.
BOOL ChooseColorW(LPCHOOSECOLORW lpcc);
inline BOOL ChooseColor(LPCHOOSECOLORW lpcc) { return ChooseColorW(lpcc); }

// Control ids of the colour dialog.
#define COLOR_RED 0x02C2
#define COLOR_GREEN 0x02C3
#define COLOR_BLUE 0x02C4
#define COLOR_CURRENT 0x02C5
#define COLOR_ADD 0x02C8
#define COLOR_MIX 0x02CF
#define COLOR_BOX1 0x02D0     // the 48 basic colours: COLOR_BOX1 + 0..47
#define COLOR_CUSTOM1 0x0300  // the 16 custom colours: COLOR_CUSTOM1 + 0..15

// ---------------------------------------------------------------- find and replace
#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004
#define FR_FINDNEXT 0x00000008
#define FR_REPLACE 0x00000010
#define FR_REPLACEALL 0x00000020
#define FR_DIALOGTERM 0x00000040
#define FR_SHOWHELP 0x00000080
#define FR_ENABLEHOOK 0x00000100
#define FR_ENABLETEMPLATE 0x00000200
#define FR_NOUPDOWN 0x00000400
#define FR_NOMATCHCASE 0x00000800
#define FR_NOWHOLEWORD 0x00001000
#define FR_ENABLETEMPLATEHANDLE 0x00002000
#define FR_HIDEUPDOWN 0x00004000
#define FR_HIDEMATCHCASE 0x00008000
#define FR_HIDEWHOLEWORD 0x00010000

#define FINDMSGSTRINGW L"commdlg_FindReplace"
#define FINDMSGSTRING FINDMSGSTRINGW
#define HELPMSGSTRINGW L"commdlg_help"
#define HELPMSGSTRING HELPMSGSTRINGW

typedef struct tagFINDREPLACEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    DWORD Flags;
    LPWSTR lpstrFindWhat;
    LPWSTR lpstrReplaceWith;
    WORD wFindWhatLen;  // characters of the buffers
    WORD wReplaceWithLen;
    LPARAM lCustData;
    LPFRHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
} FINDREPLACEW, *LPFINDREPLACEW;
typedef FINDREPLACEW FINDREPLACE;
typedef LPFINDREPLACEW LPFINDREPLACE;

// Modeless: answers the dialog window (the owner passes its messages
// through IsDialogMessage). Each request reaches the owner as the
// registered message FINDMSGSTRING with the structure as lParam, its Flags
// telling the request (FR_FINDNEXT, FR_REPLACE, FR_REPLACEALL or
// FR_DIALOGTERM when the dialog closes) and the options, and the texts in
// the buffers. The structure must live as long as the dialog.
HWND FindTextW(LPFINDREPLACEW lpfr);
HWND ReplaceTextW(LPFINDREPLACEW lpfr);
inline HWND FindText(LPFINDREPLACEW lpfr) { return FindTextW(lpfr); }
inline HWND ReplaceText(LPFINDREPLACEW lpfr) { return ReplaceTextW(lpfr); }

// Control ids of the find and replace dialogs: edt1 the text to find, edt2
// the replacement, chx1 whole word, chx2 match case, rad1 up, rad2 down,
// IDOK Find Next, psh1 Replace, psh2 Replace All, IDCANCEL closes.
#define chx2 0x0411
#define rad1 0x0420
#define rad2 0x0421
#define edt2 0x0481
#define psh1 0x0400
#define psh2 0x0401

// ---------------------------------------------------------------- print
#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000
#define PD_NONETWORKBUTTON 0x00200000

typedef UINT_PTR(CALLBACK* LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagPDW {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;   // a DEVMODEW; made when null, the caller frees it (GlobalFree)
    HGLOBAL hDevNames;  // a DEVNAMES; likewise
    HDC hDC;            // with PD_RETURNDC or PD_RETURNIC
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCWSTR lpPrintTemplateName;
    LPCWSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
} PRINTDLGW, *LPPRINTDLGW;
typedef PRINTDLGW PRINTDLG;
typedef LPPRINTDLGW LPPRINTDLG;

typedef struct tagDEVNAMES {
    WORD wDriverOffset;  // character offsets from the start of the structure
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
} DEVNAMES, *LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// The printers are those of the printing system (gdi/printers.h), the
// default first; with TAVIRO_PRINTING=pages the page printer alone, named
// TAV_PRINTER_NAME. The dialog offers the printers with the papers of the
// one chosen, all pages, a page range (unless PD_NOPAGENUMS), the selection
// (unless PD_NOSELECTION), the copies and collation. PD_RETURNDEFAULT answers
// the default printer without a dialog. With no printer, or no printing
// system, the dialog says so in a message box and fails with
// PDERR_NODEFAULTPRN (PD_RETURNDEFAULT fails so without a word).
#define TAV_PRINTER_NAME TAV_PAGE_PRINTER_NAME
#define TAV_PRINTER_DRIVER L"winspool"
#define TAV_PRINTER_PORT L"PAGES:"
BOOL PrintDlgW(LPPRINTDLGW lppd);
inline BOOL PrintDlg(LPPRINTDLGW lppd) { return PrintDlgW(lppd); }

// Control ids of the print dialog: rad1 all, rad2 selection, rad3 pages,
// edt1 from, edt2 to, edt3 copies, chx2 collate, cmb4 the printers, cmb2 the
// papers of the printer chosen.
#define rad3 0x0422
#define edt3 0x0482
#define stc1 0x0440
#define cmb4 0x0473
