// Shared by the standard dialogs: in-memory dialog templates, the
// responder and small text helpers.
#pragma once

#include "controls/controls.h"
#include "controls/commdlg.h"
#include "controls/stddlg.h"
#include "core/fs.h"

#include <string>
#include <vector>

namespace tavdlg {

// Posted to a standard dialog once it is up: it tells the responder.
constexpr UINT kShownMessage = WM_USER + 0x3F0;

// Builds a DLGTEMPLATE with its items (dialog units, DS_SETFONT with the
// dialog font).
class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, DWORD exStyle, short cx, short cy, const std::wstring& title);
    void Add(LPCWSTR cls, const std::wstring& text, WORD id, DWORD style, short x, short y, short cx, short cy,
             DWORD exStyle = 0);
    LPCDLGTEMPLATE Get();

private:
    void Word(WORD w) { m_words.push_back(w); }
    void Dword(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void String(const std::wstring& s);
    void Align() {
        if (m_words.size() % 2) Word(0);
    }
    std::vector<WORD> m_words;
    std::vector<DWORD> m_block;
    WORD m_count = 0;
};

// Asks the responder. TRUE when it answered.
BOOL Ask(TAVSTDDIALOG& request, TAVSTDANSWER& answer);
// The second call, once the dialog is up (from the kShownMessage handler).
void Shown(TAVSTDDIALOG& request, HWND hDlg);

// Sets what CommDlgExtendedError answers on this thread.
void SetCommDlgError(DWORD error);

// Clears the thread's CommDlgExtendedError and checks the caller's structure:
// false, with the error set, when it is missing or of another size than T's
// (or than `olderSize`, when given).
template <class T>
bool CheckStruct(const T* p, DWORD olderSize = 0) {
    SetCommDlgError(0);
    if (p == nullptr) {
        SetCommDlgError(CDERR_INITIALIZATION);
        return false;
    }
    if (p->lStructSize != sizeof(T) && (olderSize == 0 || p->lStructSize != olderSize)) {
        SetCommDlgError(CDERR_STRUCTSIZE);
        return false;
    }
    return true;
}

// Gives the focus to a dialog's control; from WM_INITDIALOG, which then
// answers FALSE so that the dialog manager keeps it.
void FocusControl(HWND hDlg, int controlId);

// Window text as a string.
std::wstring WindowText(HWND h);
// The top-level window that owns dialogs for hWnd (null stays null).
HWND OwnerTop(HWND hWnd);

// Whether the path names an existing folder.
inline bool IsFolderPath(const std::wstring& path) {
    DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace tavdlg
