// The standard dialogs' shared parts: the message box and the test entry
// point through which a program answers any standard dialog instead of a
// person.
//
// Every standard dialog (message box, file open and save, folder browser,
// colour, find and replace) first describes itself to the responder set with
// TavSetStdDialogResponder. The responder either answers (TAVSD_ANSWERED:
// the dialog takes the answer as the person's choice and no window is
// shown) or lets the dialog run (TAVSD_SHOW). A dialog that runs calls the
// responder a second time, once its window is up and its modal loop is
// running, with hwndDialog set: the responder may then feed input
// (TavKeyInput, TavTypeText, TavMouseInput) or send messages to the window;
// the return value of that second call is ignored. Without a responder every
// dialog runs when a display is attached (TavIsDisplayAttached); without
// either, it ends at once as cancelled (IDCANCEL) and says so on standard
// error, so that a program without a display never waits for ever.
//
// Answers are checked as the dialog checks a person's choice: a file that
// must exist but does not, or a save over an existing file with
// OFN_OVERWRITEPROMPT, asks through a message box (itself described to the
// responder); when the check refuses the answer the dialog ends as
// cancelled.
#pragma once

#include "user/user.h"

#include <string>
#include <utility>
#include <vector>

enum TavStdDialogKind {
    TAVSD_MESSAGEBOX = 1,
    TAVSD_FILEOPEN,
    TAVSD_FILESAVE,
    TAVSD_FOLDER,
    TAVSD_COLOR,
    TAVSD_FIND,
    TAVSD_REPLACE,
    TAVSD_PRINT,
};

// What a dialog shows. Fields that a kind does not use stay empty or zero.
struct TAVSTDDIALOG {
    TavStdDialogKind kind = TAVSD_MESSAGEBOX;
    HWND hwndOwner = nullptr;
    HWND hwndDialog = nullptr;  // null on the first call; the live window on the second
    std::wstring caption;       // the window title
    // Message box: its text. Folder browser: the title above the tree.
    // Find and replace: the text to find.
    std::wstring text;
    // MB_ style (message box), OFN_ (file), BIF_ (folder), CC_ (colour), FR_
    // (find) or PD_ (print) flags. Print: the printer's name is in text.
    DWORD flags = 0;
    std::vector<int> buttons;  // message box: the button ids, left to right
    int defaultButton = 0;     // message box: the id Enter chooses
    std::vector<std::pair<std::wstring, std::wstring>> filters;  // file: (description, patterns)
    int filterIndex = 0;       // file: 1-based index of the filter in use
    std::wstring initialDir;   // file and folder: the folder first shown (Windows form)
    std::wstring fileName;     // file: the initial name
    std::wstring defExt;       // file: the default extension (without the dot)
    std::wstring replaceWith;  // replace: the replacement text
    COLORREF color = 0;        // colour: the initial colour
    // Print: the page range offered and chosen, and the copies.
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0, copies = 1;
    // Print: the printers offered (the one chosen is in text) and the papers
    // of the chosen one, with the paper chosen.
    std::vector<std::wstring> printers;
    std::vector<std::wstring> papers;
    std::wstring paper;
};

// The choice a responder makes for the person.
struct TAVSTDANSWER {
    int result = IDCANCEL;  // message box: the button id; others IDOK or IDCANCEL
    // File: the chosen files, each a full path (Windows or POSIX form) or a
    // name relative to the initial folder. Several only with OFN_ALLOWMULTISELECT.
    std::vector<std::wstring> files;
    int filterIndex = 0;      // file: the filter chosen (0: as given)
    std::wstring folder;      // folder browser: the chosen folder
    COLORREF color = 0;       // colour: the chosen colour
    // Find and replace: the request (FR_FINDNEXT, FR_REPLACE, FR_REPLACEALL or
    // FR_DIALOGTERM) with the options (FR_DOWN, FR_MATCHCASE, FR_WHOLEWORD).
    // Print: the range (PD_ALLPAGES, PD_PAGENUMS or PD_SELECTION) and PD_COLLATE.
    DWORD flags = 0;
    int fromPage = 0, toPage = 0, copies = 1;  // print: the pages and copies chosen
    std::wstring printer, paper;               // print: the printer and paper chosen ("": as offered)
    std::wstring findWhat;     // find and replace: the texts sent with the request
    std::wstring replaceWith;
};

#define TAVSD_SHOW 0
#define TAVSD_ANSWERED 1
typedef int (*TAVSTDDIALOGPROC)(const TAVSTDDIALOG* request, TAVSTDANSWER* answer, void* data);

// Installs the responder for the whole process (null removes it); answers
// the one it replaces.
TAVSTDDIALOGPROC TavSetStdDialogResponder(TAVSTDDIALOGPROC proc, void* data);

// ---------------------------------------------------------------- the message box
typedef void(CALLBACK* MSGBOXCALLBACK)(LPHELPINFO lpHelpInfo);

typedef struct tagMSGBOXPARAMSW {
    UINT cbSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpszText;
    LPCWSTR lpszCaption;
    DWORD dwStyle;
    LPCWSTR lpszIcon;  // with MB_USERICON: an icon resource of hInstance
    DWORD_PTR dwContextHelpId;
    MSGBOXCALLBACK lpfnMsgBoxCallback;
    DWORD dwLanguageId;
} MSGBOXPARAMSW, *LPMSGBOXPARAMSW;
typedef MSGBOXPARAMSW MSGBOXPARAMS;

// A modal box with the text, an icon and the buttons of uType. The owner
// (its top-level window) is disabled while the box is up; without an owner
// MB_TASKMODAL disables the thread's top-level windows. Answers the id of
// the button chosen; 0 when the box could not be shown.
int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
int MessageBoxExW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD wLanguageId);
int MessageBoxIndirectW(const MSGBOXPARAMSW* lpmbp);
inline int MessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    return MessageBoxW(hWnd, lpText, lpCaption, uType);
}
#define MessageBoxEx MessageBoxExW
#define MessageBoxIndirect MessageBoxIndirectW

