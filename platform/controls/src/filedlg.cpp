// File open and save dialogs.
#include "stddlg_internal.h"
#include "controls/commdlg.h"
#include "core/fs.h"

#include <algorithm>
#include <cstddef>
#include <cwctype>

#ifndef LB_RESETCONTENT
// These fallbacks apply when the included headers do not define the list box and combo box
// constants; the values must equal the Windows ones, because they are sent to the controls or
// compared with their notifications.
#define LB_RESETCONTENT 0x0184
#endif
#ifndef LB_GETSELCOUNT
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#endif
#ifndef LBN_SELCHANGE
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#endif
#ifndef LBS_EXTENDEDSEL
#define LBS_EXTENDEDSEL 0x0800L
#endif
#ifndef LBS_NOINTEGRALHEIGHT
#define LBS_NOINTEGRALHEIGHT 0x0100L
#endif
#ifndef CB_RESETCONTENT
#define CB_RESETCONTENT 0x014B
#endif
#ifndef CBN_SELCHANGE
#define CBN_SELCHANGE 1
#endif

namespace {

// Kept per thread, so a failure in a dialog on one thread does not show up in CommDlgExtendedError
// on another.
thread_local DWORD t_commDlgError = 0;

// One row of the file list. The name is stored as the folder holds it, without the brackets that
// Fill puts round a folder for display.
struct Entry {
    std::wstring name;
    bool folder;
};

// The state of one open or save call. It lives on Run's stack and the window holds a plain pointer
// to it, which works because the dialog is modal and ends before Run returns.
struct FileDlg {
    LPOPENFILENAMEW ofn = nullptr;
    bool save = false;
    TAVSTDDIALOG request;
    std::wstring folder;  // the folder shown, with a trailing backslash
    std::vector<std::pair<std::wstring, std::wstring>> filters;
    int filterIndex = 1;  // 1-based; 0 when there are no filters
    // Takes precedence over the selected filter in CurrentPattern until the user picks another
    // file type, which clears it.
    std::wstring typedPattern;  // a wildcard typed in the name field
    // Runs parallel to the rows of lst1: row i shows entries[i]. Selected and its callers index by
    // row number, so a sorted list box or a skipped row would open the wrong file.
    std::vector<Entry> entries;
    // Root first and the shown folder last, in the same order as the rows of cmb2; the Up button
    // takes the last but one.
    std::vector<std::wstring> ancestors;  // the folder list's entries
    bool multi = false;
    // The files chosen in the list and the name field's text that shows
    // them: while the field still holds that text, the names are taken as
    // they are, whatever characters they hold.
    std::vector<std::wstring> listed;
    // Compared with the field's text in OnOK. One edit by the user makes the two differ, and the
    // text is then parsed as typed input.
    std::wstring listedText;
};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Folders are joined to names by plain concatenation, so a folder has to pass through here first.
// An empty string becomes a lone backslash.
std::wstring WithSlash(std::wstring s) {
    if (s.empty() || !IsSeparator(s.back())) s += L'\\';
    return s;
}

// An empty result means that the path could not be converted; callers test for that instead of a
// separate status.
std::wstring Full(const std::wstring& path) {
    std::wstring out;
    if (!TavFullWindowsPath(path.c_str(), out)) return std::wstring();
    return out;
}

// A leading separator or a colon in second place counts as absolute, so "\a" and "Z:a" are both
// passed to Full without the shown folder in front.
bool IsAbsolute(const std::wstring& s) {
    return (!s.empty() && IsSeparator(s[0])) || (s.size() >= 2 && s[1] == L':');
}

// A name typed or answered, against the folder shown.
std::wstring Resolve(const std::wstring& folder, const std::wstring& name) {
    return Full(IsAbsolute(name) ? name : folder + name);
}

using tavdlg::IsFolderPath;
bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Index of the first character after the last separator: 5 for "Z:\a\b.txt", 0 when there is no
// separator, and the string's length when the path ends in one.
size_t NameOffset(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? 0 : slash + 1;
}

// "Z:\a\b.txt" gives "Z:\a", while "Z:\b.txt" gives "Z:\" because a root without its separator
// would no longer name the root. A bare name gives an empty string.
std::wstring FolderOf(const std::wstring& path) {
    size_t off = NameOffset(path);
    std::wstring f = path.substr(0, off);
    if (f.size() > 3 && IsSeparator(f.back())) f.pop_back();  // "Z:\" keeps its separator
    return f;
}

bool HasWildcard(const std::wstring& s) { return s.find_first_of(L"*?") != std::wstring::npos; }

// The filter text is a run of null-terminated strings, description then pattern, closed by an
// empty string. "Text\0*.txt\0\0" yields the one pair ("Text", "*.txt"). The caller must supply
// that closing empty string, since nothing else bounds the walk.
std::vector<std::pair<std::wstring, std::wstring>> ParseFilters(LPCWSTR p) {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    if (p == nullptr) return out;
    while (*p) {
        std::wstring desc = p;
        p += desc.size() + 1;
        // A description with no pattern after it ends the list and is dropped.
        if (!*p) break;
        std::wstring pattern = p;
        p += pattern.size() + 1;
        out.emplace_back(desc, pattern);
    }
    return out;
}

// A typed wildcard wins over the chosen filter, and "*" serves when there is neither. The filter
// index is 1-based, hence the subtraction.
std::wstring CurrentPattern(const FileDlg& d) {
    if (!d.typedPattern.empty()) return d.typedPattern;
    if (d.filterIndex >= 1 && d.filterIndex <= (int)d.filters.size()) return d.filters[(size_t)d.filterIndex - 1].second;
    return L"*";
}

// Tries the semicolon-separated patterns in turn, ignoring spaces round them, so "*.txt; *.log"
// takes both kinds. Empty pieces match nothing.
bool Matches(const std::wstring& patterns, const std::wstring& name) {
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(L';', start);
        // The last piece runs to the end of the string; start then becomes size + 1, which ends
        // the loop.
        if (end == std::wstring::npos) end = patterns.size();
        std::wstring one = patterns.substr(start, end - start);
        while (!one.empty() && one.front() == L' ') one.erase(0, 1);
        while (!one.empty() && one.back() == L' ') one.pop_back();
        // "*.*" is taken as everything, so that names without a dot, such as "Makefile", match as
        // well.
        if (!one.empty() && (one == L"*.*" ? true : TavWildcardMatch(one, name))) return true;
        start = end + 1;
    }
    return false;
}

// The folder's entries: folders first, then the files the pattern takes,
// each group by name; hidden entries are left out.
std::vector<Entry> List(const std::wstring& folder, const std::wstring& pattern) {
    // The folder must already end in a separator, because the search mask is made by appending
    // "*". A folder that cannot be read gives an empty list, not an error.
    std::vector<Entry> out;
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW((folder + L"*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) continue;
        bool dir = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The pattern is applied to files alone; folders stay visible under every filter so that
        // the user can still move through them.
        if (!dir && !Matches(pattern, name)) continue;
        out.push_back(Entry{name, dir});
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        // Deciding on the folder flag first keeps the ordering consistent: names are compared only
        // between two entries of the same kind.
        if (a.folder != b.folder) return a.folder;
        return TavCompareNamesNoCase(a.name, b.name) < 0;
    });
    return out;
}

// ---------------------------------------------------------------- choosing
HWND PromptOwner(const FileDlg& d, HWND hDlg) { return hDlg != nullptr ? hDlg : d.ofn->hwndOwner; }

std::wstring Title(const FileDlg& d) {
    if (d.ofn->lpstrTitle != nullptr && *d.ofn->lpstrTitle) return d.ofn->lpstrTitle;
    return d.save ? L"Save As" : L"Open";
}

// Adds lpstrDefExt to a name that has no dot: with "txt", "notes" becomes "notes.txt" and
// "notes.old" stays. The dot is sought in the name part, so a dot in a folder's name does not
// count.
std::wstring WithDefaultExtension(const FileDlg& d, const std::wstring& path) {
    if (d.ofn->lpstrDefExt == nullptr || !*d.ofn->lpstrDefExt) return path;
    std::wstring name = path.substr(NameOffset(path));
    if (name.find(L'.') != std::wstring::npos) return path;
    // When opening, a file that really exists without an extension is taken as it is. When saving,
    // the extension is added regardless.
    if (!d.save && Exists(path)) return path;
    return path + L"." + d.ofn->lpstrDefExt;
}

// The checks a choice passes before the dialog ends; false keeps the dialog.
bool Accept(const FileDlg& d, const std::vector<std::wstring>& paths, HWND hDlg) {
    DWORD f = d.ofn->Flags;
    // When the answer came from Ask there is no dialog window, so the messages are parented to the
    // caller's window instead.
    HWND owner = PromptOwner(d, hDlg);
    std::wstring title = Title(d);
    for (const std::wstring& p : paths) {
        std::wstring name = p.substr(NameOffset(p));
        // Refused without a message: there is no file name here, or the path names a folder.
        if (name.empty() || IsFolderPath(p)) return false;
        // OFN_FILEMUSTEXIST also brings in the folder check, so a missing folder is reported as
        // such before the file itself is looked for.
        if ((f & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolderPath(FolderOf(p))) {
            ::MessageBoxW(owner, (p + L"\nPath does not exist.\nCheck the path and try again.").c_str(), title.c_str(),
                          MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        bool exists = Exists(p);
        if (!d.save && (f & OFN_FILEMUSTEXIST) && !exists) {
            ::MessageBoxW(owner, (name + L"\nFile not found.\nCheck the file name and try again.").c_str(),
                          title.c_str(), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // Reached for a missing file only when OFN_FILEMUSTEXIST is not set, since that check has
        // already returned.
        if (!d.save && (f & OFN_CREATEPROMPT) && !exists) {
            if (::MessageBoxW(owner, (name + L"\nThis file does not exist.\nDo you want to create it?").c_str(),
                              title.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
        }
        if (d.save && (f & OFN_OVERWRITEPROMPT) && exists) {
            if (::MessageBoxW(owner, (name + L" already exists.\nDo you want to replace it?").c_str(), title.c_str(),
                              MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return false;
        }
    }
    return true;
}

// Writes the choice into the structure; false (and the error set) when
// it does not fit.
bool WriteResult(FileDlg& d, const std::vector<std::wstring>& paths) {
    OPENFILENAMEW* ofn = d.ofn;
    std::wstring out;
    // Length in characters including the terminators, compared with nMaxFile before the path is
    // copied.
    size_t needed;
    WORD offset = 0, extension = 0;
    bool explorer = (ofn->Flags & OFN_EXPLORER) != 0;
    if (paths.size() == 1) {
        out = paths[0];
        needed = out.size() + 1;
        offset = (WORD)NameOffset(out);
        size_t dot = out.find_last_of(L'.');
        // For "Z:\a\b.txt" the name starts at 5, the dot is at 6 and the extension offset is 7.
        // With no dot in the name, the offset points at the terminator; a dot at the very end
        // gives 0. A dot before the name belongs to a folder and is ignored.
        if (dot == std::wstring::npos || dot < offset) extension = (WORD)out.size();
        else extension = dot + 1 == out.size() ? 0 : (WORD)(dot + 1);
        if (explorer && d.multi) needed += 1;  // the list's closing terminator
    } else {
        std::wstring dir = FolderOf(paths[0]);
        // Several files share one folder string in the result, so names from different folders
        // cannot be expressed and the whole choice is rejected.
        for (auto& p : paths)
            if (TavCompareNamesNoCase(FolderOf(p), dir) != 0) {
                t_commDlgError = FNERR_INVALIDFILENAME;
                return false;
            }
        out = dir;
        offset = (WORD)(dir.size() + 1);
        for (auto& p : paths) {
            // Explorer style separates the parts with nulls, the older style with spaces. Files b
            // and c in "Z:\a" become "Z:\a\0b\0c" plus two terminators: 8 characters in out, 10
            // needed, and the first name at offset 5.
            out += explorer ? L'\0' : L' ';
            out += p.substr(NameOffset(p));
        }
        needed = out.size() + (explorer ? 2 : 1);
    }
    if (ofn->nMaxFile < needed) {
        // On overflow the first character of the buffer carries the required size, capped at what
        // 16 bits can hold, so the caller can allocate more and call again.
        if (ofn->nMaxFile >= 1) ofn->lpstrFile[0] = (wchar_t)(needed <= 0xFFFF ? needed : 0xFFFF);
        t_commDlgError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::copy(out.begin(), out.end(), ofn->lpstrFile);
    ofn->lpstrFile[out.size()] = L'\0';
    // The second null that closes an Explorer-style list; the size check above has already
    // reserved room for it.
    if (needed > out.size() + 1) ofn->lpstrFile[out.size() + 1] = L'\0';
    ofn->nFileOffset = offset;
    ofn->nFileExtension = paths.size() == 1 ? extension : 0;
    if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > 0 && paths.size() == 1) {
        std::wstring title = paths[0].substr(offset);
        // A title that does not fit with its terminator is not copied, and the caller's title
        // buffer is left as it was.
        if (title.size() < ofn->nMaxFileTitle) std::copy(title.c_str(), title.c_str() + title.size() + 1, ofn->lpstrFileTitle);
    }
    if (d.filterIndex > 0) ofn->nFilterIndex = (DWORD)d.filterIndex;
    // Both are output flags here, so values left from the caller's input are cleared. The template
    // has no read-only box that could set OFN_READONLY again.
    ofn->Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (ofn->lpstrDefExt != nullptr && paths.size() == 1) {
        // An offset of 0 or one at the terminator both mean no extension, which compares as an
        // empty string and so differs from a non-empty lpstrDefExt.
        std::wstring ext = extension && extension < out.size() ? out.substr(extension) : std::wstring();
        if (TavCompareNamesNoCase(ext, ofn->lpstrDefExt) != 0) ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    }
    return true;
}

// ---------------------------------------------------------------- the window
void Fill(HWND hDlg, FileDlg& d) {
    // Reads the folder again and rebuilds both lists, so it must follow a change to folder,
    // typedPattern or filterIndex. Redrawing is off while the rows are added, to avoid repainting
    // for each one.
    d.entries = List(d.folder, CurrentPattern(d));
    HWND list = ::GetDlgItem(hDlg, lst1);
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const Entry& e : d.entries) {
        // The brackets are display only. Names are read back from entries, not from the row's
        // text.
        std::wstring text = e.folder ? L"[" + e.name + L"]" : e.name;
        ::SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)text.c_str());
    }
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);

    // The folder list: the folder and its ancestors, root first.
    d.ancestors.clear();
    // Walks up from the shown folder, inserting at the front: "Z:\a\b\" gives "Z:\", "Z:\a\",
    // "Z:\a\b\". The trailing separator is cut before FolderOf, which would otherwise return the
    // same folder again.
    std::wstring f = d.folder;
    while (true) {
        d.ancestors.insert(d.ancestors.begin(), f);
        if (f.size() <= 3) break;
        std::wstring parent = WithSlash(FolderOf(f.substr(0, f.size() - 1)));
        // Guards against an endless loop should a step up make no progress.
        if (parent == f) break;
        f = parent;
    }
    HWND combo = ::GetDlgItem(hDlg, cmb2);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& a : d.ancestors) ::SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)a.c_str());
    ::SendMessageW(combo, CB_SETCURSEL, d.ancestors.size() - 1, 0);
    ::EnableWindow(::GetDlgItem(hDlg, TAV_ID_FOLDERUP), d.ancestors.size() > 1);
}

void Navigate(HWND hDlg, FileDlg& d, const std::wstring& folder) {
    // The argument may refer to an element of d.ancestors, which Fill clears, so it has to be
    // copied into d.folder before Fill runs.
    d.folder = WithSlash(folder);
    // The listed names belong to the folder being left; if kept, OnOK would join them to the new
    // one.
    d.listed.clear();
    d.listedText.clear();
    Fill(hDlg, d);
}

std::vector<int> Selected(HWND hDlg, const FileDlg& d) {
    HWND list = ::GetDlgItem(hDlg, lst1);
    std::vector<int> out;
    if (list == nullptr) return out;
    // d.multi must agree with the LBS_EXTENDEDSEL style chosen in the template, because the two
    // kinds of list box answer different selection messages.
    if (d.multi) {
        LRESULT n = ::SendMessageW(list, LB_GETSELCOUNT, 0, 0);
        if (n > 0) {
            out.resize((size_t)n);
            n = ::SendMessageW(list, LB_GETSELITEMS, (WPARAM)n, (LPARAM)out.data());
            // Shrinks to the number of items actually returned; an error, which is negative,
            // leaves no selection.
            out.resize(n > 0 ? (size_t)n : 0);
        }
    } else {
        LRESULT i = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (i >= 0) out.push_back((int)i);
    }
    // Drops indices outside entries, so callers can subscript with the result without checking it.
    out.erase(std::remove_if(out.begin(), out.end(), [&](int i) { return i < 0 || i >= (int)d.entries.size(); }),
              out.end());
    return out;
}

// The names of the name field: several quoted names when multiple
// selection is on, else the whole text.
std::vector<std::wstring> SplitNames(const std::wstring& text, bool multi) {
    std::vector<std::wstring> out;
    // With "a.txt" "b.txt" in quotes, two names come out; text outside the quotes is skipped and
    // empty quotes are dropped. With multiple selection off, quotes stay part of the name.
    if (multi && text.find(L'"') != std::wstring::npos) {
        size_t i = 0;
        while (i < text.size()) {
            size_t open = text.find(L'"', i);
            if (open == std::wstring::npos) break;
            size_t close = text.find(L'"', open + 1);
            // A missing closing quote takes the rest of the text as the last name.
            if (close == std::wstring::npos) close = text.size();
            std::wstring name = text.substr(open + 1, close - open - 1);
            if (!name.empty()) out.push_back(name);
            i = close + 1;
        }
        return out;
    }
    std::wstring t = text;
    while (!t.empty() && std::iswspace(t.back())) t.pop_back();
    while (!t.empty() && std::iswspace(t.front())) t.erase(0, 1);
    if (!t.empty()) out.push_back(t);
    return out;
}

// A refused choice leaves the dialog open. An accepted one ends it, and if the result cannot be
// written it ends as cancelled, with the error code already set by WriteResult.
void Finish(HWND hDlg, FileDlg& d, const std::vector<std::wstring>& paths) {
    if (!Accept(d, paths, hDlg)) return;
    ::EndDialog(hDlg, WriteResult(d, paths) ? IDOK : IDCANCEL);
}

// A listed name that a Windows-form path cannot carry (a backslash is a
// separator there); the first one, or empty.
std::wstring UncarriedName(const std::vector<std::wstring>& names) {
    for (const auto& n : names)
        if (n.find(L'\\') != std::wstring::npos) return n;
    return std::wstring();
}

void OnOK(HWND hDlg, FileDlg& d) {
    std::wstring text = tavdlg::WindowText(::GetDlgItem(hDlg, edt1));
    // The untouched list choice bypasses SplitNames, the wildcard test and Resolve, so a name
    // holding a quote, an asterisk or outer spaces is not reinterpreted.
    if (!d.listed.empty() && text == d.listedText) {
        // Chosen in the list: the names exactly as the folder holds them.
        const std::wstring bad = UncarriedName(d.listed);
        if (!bad.empty()) {
            ::MessageBoxW(hDlg,
                          (bad + L"\nThis file name holds a backslash and cannot be opened.\nRename the file and try "
                                 L"again.")
                              .c_str(),
                          Title(d).c_str(), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        std::vector<std::wstring> paths;
        for (const auto& n : d.listed) {
            std::wstring p = Full(d.folder + n);
            if (p.empty()) return;
            paths.push_back(WithDefaultExtension(d, p));
        }
        Finish(hDlg, d, paths);
        return;
    }
    std::vector<std::wstring> names = SplitNames(text, d.multi);
    // With an empty name field the list selection decides: one folder is entered, otherwise the
    // selected files become the names. With nothing selected, OK does nothing.
    if (names.empty()) {
        std::vector<int> sel = Selected(hDlg, d);
        if (sel.size() == 1 && d.entries[(size_t)sel[0]].folder) {
            Navigate(hDlg, d, d.folder + d.entries[(size_t)sel[0]].name);
            return;
        }
        for (int i : sel)
            if (!d.entries[(size_t)i].folder) names.push_back(d.entries[(size_t)i].name);
        if (names.empty()) return;
    }
    if (names.size() == 1) {
        // A lone wildcard filters the list instead of choosing a file. It is tested before
        // Resolve, so it is not treated as a path.
        if (HasWildcard(names[0])) {
            d.typedPattern = names[0];
            Fill(hDlg, d);
            return;
        }
        std::wstring p = Resolve(d.folder, names[0]);
        // Naming a folder moves into it and clears the field, so that the next OK does not act on
        // the same text again.
        if (!p.empty() && IsFolderPath(p)) {
            Navigate(hDlg, d, p);
            ::SetDlgItemTextW(hDlg, edt1, L"");
            return;
        }
    }
    std::vector<std::wstring> paths;
    for (auto& n : names) {
        std::wstring p = Resolve(d.folder, n);
        if (p.empty()) {
            ::MessageBoxW(hDlg, (n + L"\nThe file name is not valid.").c_str(), Title(d).c_str(),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        paths.push_back(WithDefaultExtension(d, p));
    }
    Finish(hDlg, d, paths);
}

void OnSelChange(HWND hDlg, FileDlg& d) {
    std::vector<std::wstring> files;
    // Selected folders are skipped. If no file is left, the field and the remembered names stay as
    // they were.
    for (int i : Selected(hDlg, d))
        if (!d.entries[(size_t)i].folder) files.push_back(d.entries[(size_t)i].name);
    if (files.empty()) return;
    std::wstring text;
    if (files.size() == 1) {
        text = files[0];
    } else {
        // Two files give "a.txt" "b.txt", each in quotes, which is the form SplitNames takes apart
        // if the user then edits the text.
        for (auto& f : files) text += (text.empty() ? L"\"" : L" \"") + f + L"\"";
    }
    ::SetDlgItemTextW(hDlg, edt1, text.c_str());
    d.listed = files;
    // Read back from the control instead of copied from text, so the comparison in OnOK holds even
    // if the control stored it differently.
    d.listedText = tavdlg::WindowText(::GetDlgItem(hDlg, edt1));
}

// Null until WM_INITDIALOG has stored the pointer, so handlers for messages that can arrive
// earlier test the result.
FileDlg* FileDlgStateOf(HWND h) { return (FileDlg*)::GetWindowLongPtrW(h, DWLP_USER); }

INT_PTR CALLBACK FileProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* d = (FileDlg*)lParam;
        ::SetWindowLongPtrW(hDlg, DWLP_USER, (LONG_PTR)d);
        HWND types = ::GetDlgItem(hDlg, cmb1);
        for (auto& f : d->filters) ::SendMessageW(types, CB_ADDSTRING, 0, (LPARAM)f.first.c_str());
        if (d->filterIndex > 0) ::SendMessageW(types, CB_SETCURSEL, (WPARAM)(d->filterIndex - 1), 0);
        ::SetDlgItemTextW(hDlg, edt1, d->request.fileName.c_str());
        Fill(hDlg, *d);
        // The focus is set here, and returning FALSE keeps the dialog manager from moving it
        // elsewhere.
        if (HWND edit = ::GetDlgItem(hDlg, edt1)) ::SetFocus(edit);
        ::PostMessageW(hDlg, tavdlg::kShownMessage, 0, 0);
        return FALSE;
    }
    // Posted from WM_INITDIALOG rather than called there, so that tavdlg::Shown runs after
    // initialisation has finished.
    case tavdlg::kShownMessage:
        if (FileDlg* d = FileDlgStateOf(hDlg)) tavdlg::Shown(d->request, hDlg);
        return TRUE;
    case WM_COMMAND: {
        FileDlg* d = FileDlgStateOf(hDlg);
        if (d == nullptr) return FALSE;
        WORD id = LOWORD(wParam), code = HIWORD(wParam);
        switch (id) {
        case IDOK:
            OnOK(hDlg, *d);
            return TRUE;
        case IDCANCEL:
            ::EndDialog(hDlg, IDCANCEL);
            return TRUE;
        case TAV_ID_FOLDERUP:
            if (d->ancestors.size() > 1) Navigate(hDlg, *d, d->ancestors[d->ancestors.size() - 2]);
            return TRUE;
        case lst1:
            if (code == LBN_SELCHANGE) {
                OnSelChange(hDlg, *d);
            } else if (code == LBN_DBLCLK) {
                std::vector<int> sel = Selected(hDlg, *d);
                if (sel.size() == 1 && d->entries[(size_t)sel[0]].folder) {
                    Navigate(hDlg, *d, d->folder + d->entries[(size_t)sel[0]].name);
                } else if (!sel.empty()) {
                    // The name field and listed are refreshed first, so OnOK takes the
                    // double-clicked file by its exact name.
                    OnSelChange(hDlg, *d);
                    OnOK(hDlg, *d);
                }
            }
            return TRUE;
        case cmb1:
            if (code == CBN_SELCHANGE) {
                LRESULT i = ::SendDlgItemMessageW(hDlg, cmb1, CB_GETCURSEL, 0, 0);
                if (i >= 0) {
                    // The combo box counts from 0 and filterIndex from 1. The typed wildcard must
                    // go too, or it would keep overriding the new filter.
                    d->filterIndex = (int)i + 1;
                    d->typedPattern.clear();
                    Fill(hDlg, *d);
                }
            }
            return TRUE;
        case cmb2:
            if (code == CBN_SELCHANGE) {
                LRESULT i = ::SendDlgItemMessageW(hDlg, cmb2, CB_GETCURSEL, 0, 0);
                if (i >= 0 && (size_t)i < d->ancestors.size()) Navigate(hDlg, *d, d->ancestors[(size_t)i]);
            }
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

// Controls are tabbed in the order added, and a label's access key moves to the control after it,
// so every label has to stay directly before its field.
LPCDLGTEMPLATE BuildFileDlgTemplate(tavdlg::TemplateBuilder& t, const FileDlg& d) {
    const DWORD vis = WS_VISIBLE;
    t.Add(L"Static", L"Look &in:", stc4, SS_LEFT | vis, 7, 8, 42, 9);
    t.Add(L"ComboBox", L"", cmb2, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | vis, 50, 6, 198, 150);
    t.Add(L"Button", L"&Up", TAV_ID_FOLDERUP, BS_PUSHBUTTON | WS_TABSTOP | vis, 252, 5, 41, 14);
    t.Add(L"ListBox", L"", lst1,
          LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | vis |
              (d.multi ? LBS_EXTENDEDSEL : 0),
          7, 24, 286, 108);
    t.Add(L"Static", L"File &name:", stc3, SS_LEFT | vis, 7, 140, 52, 9);
    t.Add(L"Edit", L"", edt1, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | vis, 60, 138, 174, 12);
    t.Add(L"Button", d.save ? L"&Save" : L"&Open", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | vis, 240, 137, 53, 14);
    t.Add(L"Static", L"Files of &type:", stc2, SS_LEFT | vis, 7, 158, 52, 9);
    t.Add(L"ComboBox", L"", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | vis, 60, 156, 174, 100);
    t.Add(L"Button", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | vis, 240, 155, 53, 14);
    return t.Get();
}

// Shared by both entry points. It settles the starting folder, name and filter, offers the request
// to tavdlg::Ask, and shows the window if Ask does not answer. Both routes finish through Accept
// and WriteResult.
BOOL Run(LPOPENFILENAMEW ofn, bool save) {
    if (!tavdlg::CheckStruct(ofn, offsetof(OPENFILENAMEW, pvReserved))) return FALSE;
    // lpstrFile is both the initial name and the output buffer, so the call cannot proceed without
    // it.
    if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        t_commDlgError = CDERR_INITIALIZATION;
        return FALSE;
    }
    FileDlg d;
    d.ofn = ofn;
    d.save = save;
    // Multiple selection is honoured for opening only; the flag has no effect on the save dialog.
    d.multi = !save && (ofn->Flags & OFN_ALLOWMULTISELECT);
    d.filters = ParseFilters(ofn->lpstrFilter);
    if (ofn->nFilterIndex == 0 && ofn->lpstrCustomFilter != nullptr && *ofn->lpstrCustomFilter) {
        // The custom filter: its description, then its pattern.
        LPCWSTR p = ofn->lpstrCustomFilter;
        std::wstring desc = p;
        std::wstring pattern = p + desc.size() + 1;
        if (!pattern.empty()) d.typedPattern = pattern;
    }
    // An index outside 1 to the number of filters falls back to the first filter; 0 records that
    // there are none.
    d.filterIndex = d.filters.empty() ? 0
                    : (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= d.filters.size()) ? (int)ofn->nFilterIndex
                                                                                         : 1;

    // The initial folder and name: a path in lpstrFile, else lpstrInitialDir,
    // else the current directory.
    std::wstring initial(ofn->lpstrFile, std::find(ofn->lpstrFile, ofn->lpstrFile + ofn->nMaxFile, L'\0'));
    std::wstring name = initial;
    std::wstring folder;
    // A text with no separator stays a plain name and leaves the folder to the later choices.
    if (!initial.empty() && initial.find_first_of(L"\\/") != std::wstring::npos) {
        std::wstring full = Full(initial);
        if (!full.empty()) {
            // A path to an existing folder sets the folder and empties the name. Otherwise it is
            // split if its parent exists: "Z:\a\b.txt" gives "Z:\a" and "b.txt". If neither holds,
            // name keeps the whole text.
            if (IsFolderPath(full)) {
                folder = full;
                name.clear();
            } else if (IsFolderPath(FolderOf(full))) {
                folder = FolderOf(full);
                name = full.substr(NameOffset(full));
            }
        }
    }
    if (folder.empty() && ofn->lpstrInitialDir != nullptr && *ofn->lpstrInitialDir) {
        std::wstring full = Full(ofn->lpstrInitialDir);
        if (!full.empty() && IsFolderPath(full)) folder = full;
    }
    if (folder.empty()) {
        wchar_t cwd[MAX_PATH * 4];
        DWORD n = ::GetCurrentDirectoryW(MAX_PATH * 4, cwd);
        // GetCurrentDirectoryW returns 0 on failure and the required size when the buffer is too
        // small, so n counts as a length only between those bounds.
        folder = n > 0 && n < MAX_PATH * 4 ? std::wstring(cwd, n) : L"Z:\\";
    }
    d.folder = WithSlash(folder);
    // An initial name such as "*.txt" becomes the list's pattern, and the name field starts empty.
    if (HasWildcard(name)) {
        d.typedPattern = name;
        name.clear();
    }

    TAVSTDDIALOG& rq = d.request;
    rq.kind = save ? TAVSD_FILESAVE : TAVSD_FILEOPEN;
    rq.hwndOwner = ofn->hwndOwner;
    rq.caption = Title(d);
    rq.flags = ofn->Flags;
    rq.filters = d.filters;
    rq.filterIndex = d.filterIndex;
    rq.initialDir = d.folder;
    rq.fileName = name;
    rq.defExt = ofn->lpstrDefExt != nullptr ? ofn->lpstrDefExt : L"";

    TAVSTDANSWER answer;
    // An answer replaces the window entirely, but it passes through the same name resolution,
    // checks and prompts as a choice made by hand.
    if (tavdlg::Ask(rq, answer)) {
        if (answer.result != IDOK || answer.files.empty()) return FALSE;
        if (answer.files.size() > 1 && !d.multi) {
            t_commDlgError = FNERR_INVALIDFILENAME;
            return FALSE;
        }
        if (answer.filterIndex >= 1 && answer.filterIndex <= (int)d.filters.size()) d.filterIndex = answer.filterIndex;
        std::vector<std::wstring> paths;
        for (auto& f : answer.files) {
            std::wstring p = Resolve(d.folder, f);
            if (p.empty()) {
                t_commDlgError = FNERR_INVALIDFILENAME;
                return FALSE;
            }
            paths.push_back(WithDefaultExtension(d, p));
        }
        // With no dialog to return to, a refused check or prompt ends the call like a cancel.
        if (!Accept(d, paths, nullptr)) return FALSE;
        return WriteResult(d, paths);
    }

    TavRegisterControlClasses();
    tavdlg::TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_NOFAILCREATE |
                                  DS_CENTER,
                              WS_EX_DLGMODALFRAME, 300, 176, rq.caption);
    INT_PTR r = ::DialogBoxIndirectParamW(ofn->hInstance, BuildFileDlgTemplate(t, d), tavdlg::OwnerTop(ofn->hwndOwner),
                                          &FileProc, (LPARAM)&d);
    if (r == -1) {
        t_commDlgError = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    // Finish has already filled the structure before ending the dialog with IDOK, so nothing is
    // left to copy here.
    return r == IDOK;
}

}  // namespace

DWORD CommDlgExtendedError() { return t_commDlgError; }

namespace tavdlg {
// Lets the other dialogs store their errors in the variable that CommDlgExtendedError reads.
void SetCommDlgError(DWORD error) { t_commDlgError = error; }
}  // namespace tavdlg

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn) { return Run(lpofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn) { return Run(lpofn, true); }

// Returns 0 when the title was copied, -1 for an unusable name, or the size needed. For
// "Z:\a\b.txt" a buffer under 6 characters gets 6 back and is not written.
short GetFileTitleW(LPCWSTR lpszFile, LPWSTR buf, WORD cchSize) {
    if (lpszFile == nullptr || !*lpszFile) return -1;
    std::wstring path = lpszFile;
    std::wstring title = path.substr(NameOffset(path));
    // The title is empty when the path ends in a separator.
    if (title.empty() || title.find_first_of(L"*?\"<>|") != std::wstring::npos) return -1;
    if (buf == nullptr || cchSize < title.size() + 1) return (short)(title.size() + 1);
    std::copy(title.c_str(), title.c_str() + title.size() + 1, buf);
    return 0;
}
