// The folder browser.
#include "shell_internal.h"
#include "stddlg_internal.h"

#include <algorithm>

#ifndef LB_RESETCONTENT
#define LB_RESETCONTENT 0x0184
#endif
#ifndef LBN_SELCHANGE
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#endif
#ifndef LBS_NOINTEGRALHEIGHT
#define LBS_NOINTEGRALHEIGHT 0x0100L
#endif

namespace {

struct BrowseDlg {
    LPBROWSEINFOW bi = nullptr;
    TAVSTDDIALOG request;
    std::wstring root;     // the top of the tree ("" for the whole file system)
    std::wstring home;     // the home folder, offered on top
    std::wstring current;  // the folder selected
    std::vector<std::wstring> lines;  // the folder of each line of the tree
    bool ended = false;
    std::wstring chosen;
};

std::wstring Full(const std::wstring& path) {
    std::wstring out;
    if (!TavFullWindowsPath(path.c_str(), out)) return std::wstring();
    if (out.size() > 3 && out.back() == L'\\') out.pop_back();
    return out;
}

bool IsFolder(const std::wstring& p) {
    DWORD a = ::GetFileAttributesW(p.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring Parent(const std::wstring& p) {
    if (p.size() <= 3) return std::wstring();
    size_t slash = p.find_last_of(L'\\');
    if (slash == std::wstring::npos) return std::wstring();
    return slash <= 2 ? p.substr(0, 3) : p.substr(0, slash);
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    return folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

std::wstring NameOf(const std::wstring& p) {
    if (p.size() <= 3) return p;
    return p.substr(p.find_last_of(L'\\') + 1);
}

// Whether p lies at or below the root.
bool InsideRoot(const BrowseDlg& d, const std::wstring& p) {
    if (d.root.empty()) return true;
    if (TavCompareNamesNoCase(p, d.root) == 0) return true;
    std::wstring prefix = d.root.back() == L'\\' ? d.root : d.root + L"\\";
    return p.size() > prefix.size() && TavCompareNamesNoCase(p.substr(0, prefix.size()), prefix) == 0;
}

std::vector<std::wstring> SubFolders(const std::wstring& folder) {
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW(Join(folder, L"*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        std::wstring name = fd.cFileName;
        if (name == L"." || name == L".." || !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            continue;
        out.push_back(name);
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    std::sort(out.begin(), out.end(),
              [](const std::wstring& a, const std::wstring& b) { return TavCompareNamesNoCase(a, b) < 0; });
    return out;
}

void Notify(HWND hDlg, BrowseDlg& d, UINT msg, LPARAM arg) {
    if (d.bi->lpfn != nullptr) d.bi->lpfn(hDlg, msg, arg, d.bi->lParam);
}

// Fills the tree: the home folder, the chain from the top to the folder,
// then the folder's sub-folders.
void Fill(HWND hDlg, BrowseDlg& d) {
    d.lines.clear();
    std::vector<std::wstring> texts;
    if (!d.home.empty() && InsideRoot(d, d.home)) {
        d.lines.push_back(d.home);
        texts.push_back(L"Home (" + d.home + L")");
    }
    std::vector<std::wstring> chain;
    for (std::wstring p = d.current; !p.empty(); p = Parent(p)) {
        chain.insert(chain.begin(), p);
        if (!d.root.empty() && TavCompareNamesNoCase(p, d.root) == 0) break;
    }
    int selected = -1;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (i + 1 == chain.size()) selected = (int)d.lines.size();
        d.lines.push_back(chain[i]);
        texts.push_back(std::wstring(i * 2, L' ') + NameOf(chain[i]));
    }
    for (const std::wstring& name : SubFolders(d.current)) {
        d.lines.push_back(Join(d.current, name));
        texts.push_back(std::wstring(chain.size() * 2, L' ') + name);
    }
    HWND list = ::GetDlgItem(hDlg, TAV_ID_BROWSE_TREE);
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (auto& t : texts) ::SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)t.c_str());
    ::SendMessageW(list, LB_SETCURSEL, (WPARAM)selected, 0);
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
    ::SetDlgItemTextW(hDlg, TAV_ID_BROWSE_EDIT, d.current.c_str());
}

void Select(HWND hDlg, BrowseDlg& d, const std::wstring& folder) {
    std::wstring p = Full(folder);
    if (p.empty() || !IsFolder(p) || !InsideRoot(d, p)) return;
    d.current = p;
    Fill(hDlg, d);
    PIDLIST_ABSOLUTE pidl = tavshell::MakeIdList(p);
    Notify(hDlg, d, BFFM_SELCHANGED, (LPARAM)pidl);
    ILFree(pidl);
}

void OnOK(HWND hDlg, BrowseDlg& d) {
    HWND edit = ::GetDlgItem(hDlg, TAV_ID_BROWSE_EDIT);
    std::wstring chosen = d.current;
    if (edit != nullptr && ::IsWindowVisible(edit)) {
        std::wstring typed = tavdlg::WindowText(edit);
        if (!typed.empty() && typed != d.current) {
            bool absolute = typed[0] == L'\\' || typed[0] == L'/' || (typed.size() >= 2 && typed[1] == L':');
            std::wstring p = Full(absolute ? typed : Join(d.current, typed));
            if (p.empty() || !IsFolder(p) || !InsideRoot(d, p)) {
                if ((d.bi->ulFlags & BIF_VALIDATE) && d.bi->lpfn != nullptr) {
                    if (d.bi->lpfn(hDlg, BFFM_VALIDATEFAILEDW, (LPARAM)typed.c_str(), d.bi->lParam) == 0)
                        d.ended = true;  // the callback closes the dialog: nothing chosen
                } else {
                    ::MessageBeep(MB_ICONEXCLAMATION);
                }
                return;
            }
            chosen = p;
        }
    }
    d.chosen = chosen;
    d.ended = true;
}

void NewFolder(HWND hDlg, BrowseDlg& d) {
    for (int n = 1; n < 1000; ++n) {
        std::wstring name = n == 1 ? L"New Folder" : L"New Folder (" + std::to_wstring(n) + L")";
        std::wstring p = Join(d.current, name);
        if (::GetFileAttributesW(p.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (::CreateDirectoryW(p.c_str(), nullptr)) Select(hDlg, d, p);
        return;
    }
}

BrowseDlg* StateOf(HWND h) { return (BrowseDlg*)::GetWindowLongPtrW(h, DWLP_USER); }

INT_PTR CALLBACK BrowseProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* d = (BrowseDlg*)lParam;
        ::SetWindowLongPtrW(hDlg, DWLP_USER, (LONG_PTR)d);
        Fill(hDlg, *d);
        Notify(hDlg, *d, BFFM_INITIALIZED, 0);
        return TRUE;
    }
    case tavdlg::kShownMessage:
        if (BrowseDlg* d = StateOf(hDlg)) {
            tavdlg::FocusControl(hDlg, TAV_ID_BROWSE_TREE);
            tavdlg::Shown(d->request, hDlg);
        }
        return TRUE;
    case BFFM_SETSELECTIONW:
    case BFFM_SETEXPANDED:
        if (BrowseDlg* d = StateOf(hDlg)) {
            std::wstring path;
            if (wParam) {
                if (lParam != 0) path = (LPCWSTR)lParam;
            } else {
                tavshell::PathOf((PCIDLIST_ABSOLUTE)lParam, path);
            }
            if (!path.empty()) Select(hDlg, *d, path);
        }
        return TRUE;
    case BFFM_ENABLEOK:
        ::EnableWindow(::GetDlgItem(hDlg, IDOK), lParam != 0);
        return TRUE;
    case BFFM_SETSTATUSTEXTW:
        ::SetDlgItemTextW(hDlg, TAV_ID_BROWSE_STATUS, (LPCWSTR)lParam);
        return TRUE;
    case BFFM_SETOKTEXT:
        ::SetDlgItemTextW(hDlg, IDOK, (LPCWSTR)lParam);
        return TRUE;
    case WM_COMMAND: {
        BrowseDlg* d = StateOf(hDlg);
        if (d == nullptr) return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK:
            OnOK(hDlg, *d);
            return TRUE;
        case IDCANCEL:
            d->ended = true;
            return TRUE;
        case TAV_ID_BROWSE_NEWFOLDER:
            NewFolder(hDlg, *d);
            return TRUE;
        case TAV_ID_BROWSE_TREE:
            if (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK) {
                LRESULT i = ::SendDlgItemMessageW(hDlg, TAV_ID_BROWSE_TREE, LB_GETCURSEL, 0, 0);
                if (i >= 0 && (size_t)i < d->lines.size()) Select(hDlg, *d, d->lines[(size_t)i]);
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

LPCDLGTEMPLATE BuildTemplate(tavdlg::TemplateBuilder& t, UINT flags, const std::wstring& title) {
    const DWORD vis = WS_VISIBLE;
    short y = 6;
    t.Add(L"Static", title, TAV_ID_BROWSE_TITLE, SS_LEFT | SS_NOPREFIX | vis, 6, y, 212, 18);
    y += 20;
    if (flags & BIF_STATUSTEXT) {
        t.Add(L"Static", L"", TAV_ID_BROWSE_STATUS, SS_LEFT | SS_NOPREFIX | vis, 6, y, 212, 9);
        y += 11;
    }
    t.Add(L"ListBox", L"", TAV_ID_BROWSE_TREE,
          LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | vis, 6, y, 212, 120);
    y += 124;
    if (flags & BIF_EDITBOX) {
        t.Add(L"Static", L"F&older:", 0xFFFF, SS_LEFT | vis, 6, (short)(y + 2), 30, 9);
        t.Add(L"Edit", L"", TAV_ID_BROWSE_EDIT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | vis, 38, y, 180, 12);
        y += 17;
    }
    if ((flags & BIF_NEWDIALOGSTYLE) && !(flags & BIF_NONEWFOLDERBUTTON))
        t.Add(L"Button", L"&Make New Folder", TAV_ID_BROWSE_NEWFOLDER, BS_PUSHBUTTON | WS_TABSTOP | vis, 6, y, 74, 14);
    t.Add(L"Button", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | vis, 114, y, 50, 14);
    t.Add(L"Button", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | vis, 168, y, 50, 14);
    return t.Get();
}

short Height(UINT flags) {
    short h = 6 + 20 + 124 + 14 + 6;
    if (flags & BIF_STATUSTEXT) h += 11;
    if (flags & BIF_EDITBOX) h += 17;
    return h;
}

}  // namespace

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW bi) {
    if (bi == nullptr) return nullptr;
    BrowseDlg d;
    d.bi = bi;
    if (bi->pidlRoot != nullptr) {
        std::wstring root;
        if (tavshell::PathOf(bi->pidlRoot, root)) d.root = Full(root);
    }
    WCHAR home[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, 0, home))) d.home = home;
    d.current = !d.root.empty() ? d.root : !d.home.empty() ? d.home : L"Z:\\";

    TavRegisterControlClasses();
    std::wstring title = bi->lpszTitle != nullptr ? bi->lpszTitle : L"";
    tavdlg::TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_NOFAILCREATE |
                                  DS_CENTER,
                              WS_EX_DLGMODALFRAME, 224, Height(bi->ulFlags), L"Browse For Folder");
    HWND owner = tavdlg::OwnerTop(bi->hwndOwner);
    // The dialog is made hidden first: the callback's BFFM_INITIALIZED may
    // choose the folder the responder is told about.
    HWND hDlg = ::CreateDialogIndirectParamW(nullptr, BuildTemplate(t, bi->ulFlags, title), owner, &BrowseProc,
                                             (LPARAM)&d);
    if (hDlg == nullptr) return nullptr;

    TAVSTDDIALOG& rq = d.request;
    rq.kind = TAVSD_FOLDER;
    rq.hwndOwner = bi->hwndOwner;
    rq.caption = L"Browse For Folder";
    rq.text = title;
    rq.flags = bi->ulFlags;
    rq.initialDir = d.current;
    TAVSTDANSWER answer;
    if (tavdlg::Ask(rq, answer)) {
        d.ended = true;
        if (answer.result == IDOK && !answer.folder.empty()) {
            std::wstring p = Full(answer.folder);
            if (!p.empty() && InsideRoot(d, p) && (IsFolder(p) || !(bi->ulFlags & BIF_RETURNONLYFSDIRS)))
                d.chosen = p;
        }
    } else {
        BOOL ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner);
        if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
        ::ShowWindow(hDlg, SW_SHOWNORMAL);
        ::PostMessageW(hDlg, tavdlg::kShownMessage, 0, 0);
        MSG msg;
        while (!d.ended && ::IsWindow(hDlg)) {
            if (!::GetMessageW(&msg, nullptr, 0, 0)) {
                ::PostQuitMessage((int)msg.wParam);
                break;
            }
            if (!::IsDialogMessageW(hDlg, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    }
    if (::IsWindow(hDlg)) ::DestroyWindow(hDlg);
    if (d.chosen.empty()) return nullptr;
    if (bi->pszDisplayName != nullptr) {
        std::wstring name = NameOf(d.chosen);
        size_t n = std::min(name.size(), (size_t)MAX_PATH - 1);
        std::copy(name.begin(), name.begin() + (ptrdiff_t)n, bi->pszDisplayName);
        bi->pszDisplayName[n] = L'\0';
    }
    bi->iImage = tavshell::FolderIconIndex();
    return tavshell::MakeIdList(d.chosen);
}
