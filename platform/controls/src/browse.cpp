// The folder browser.
#include "shell_internal.h"
#include "stddlg_internal.h"

#include <algorithm>

#include "controls/treeview.h"
#include "core/path.h"

namespace {

// Lets the user pick a folder in a tree, by typed path or through an outside responder, and hands
// the choice back as an ID list. SHBrowseForFolderW keeps this state on its stack and BrowseProc
// reaches it through DWLP_USER. Tree items carry an index into paths and loaded, and their
// sub-folders are read when first needed. A selection passes through Selected, which updates
// current, the edit box and the caller's callback. OK, Cancel or an answer from the responder sets
// ended; an empty chosen then means that nothing was picked.
struct BrowseDlg {
    LPBROWSEINFOW bi = nullptr;
    TAVSTDDIALOG request;
    std::wstring root;     // the top of the tree ("" for the whole file system)
    std::wstring home;     // the home folder, offered on top
    std::wstring current;  // the folder selected
    // Runs parallel to loaded. Entries are appended and not removed or moved, because the tree
    // items hold their positions.
    std::vector<std::wstring> paths;  // the folder of each tree item (its lParam)
    std::vector<bool> loaded;         // whether the item's sub-folders are in the tree
    HTREEITEM top = nullptr;          // the top of the file-system tree
    bool quiet = false;               // selecting the first folder: no BFFM_SELCHANGED
    // Ends the message loop in SHBrowseForFolderW, which destroys the window afterwards; the
    // dialog procedure does not destroy it.
    bool ended = false;
    std::wstring chosen;
};

std::wstring FullFolderPath(const std::wstring& path) {
    std::wstring out;
    if (!TavFullWindowsPath(path.c_str(), out)) return std::wstring();
    if (out.size() > 3 && out.back() == L'\\') out.pop_back();
    return out;
}

using tavdlg::IsFolderPath;

std::wstring Parent(const std::wstring& p) {
    if (p.size() <= 3) return std::wstring();
    size_t slash = p.find_last_of(L'\\');
    if (slash == std::wstring::npos) return std::wstring();
    return slash <= 2 ? p.substr(0, 3) : p.substr(0, slash);
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    return folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

// A drive root has no last part and stands as its own name.
std::wstring FolderName(const std::wstring& p) {
    if (p.size() <= 3) return p;
    return p.substr(p.find_last_of(L'\\') + 1);
}

// Whether p lies at or below the root.
bool InsideRoot(const BrowseDlg& d, const std::wstring& p) {
    if (d.root.empty()) return true;
    if (TavCompareNamesNoCase(p, d.root) == 0) return true;
    // The separator belongs to the prefix, so the root Z:\home takes in Z:\home\ann but not
    // Z:\homework, whose first eight characters are Z:\homew.
    std::wstring prefix = d.root.back() == L'\\' ? d.root : d.root + L"\\";
    return p.size() > prefix.size() && TavCompareNamesNoCase(p.substr(0, prefix.size()), prefix) == 0;
}

// Gives bare names in case-blind order, not paths. A folder that cannot be read gives the same
// empty list as one without sub-folders.
std::vector<std::wstring> SubFolders(const std::wstring& folder) {
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW(Join(folder, L"*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        std::wstring name = fd.cFileName;
        // Hidden folders stay out of the list; ItemOf still adds one when its path is asked for.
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

// Drops the callback's answer. OnOK calls the callback directly for BFFM_VALIDATEFAILEDW because
// there the answer decides what happens.
void Notify(HWND hDlg, BrowseDlg& d, UINT msg, LPARAM arg) {
    if (d.bi->lpfn != nullptr) d.bi->lpfn(hDlg, msg, arg, d.bi->lParam);
}

HWND Tree(HWND hDlg) { return ::GetDlgItem(hDlg, TAV_ID_BROWSE_TREE); }

HTREEITEM AddItem(HWND tree, BrowseDlg& d, HTREEITEM parent, const std::wstring& text, const std::wstring& path) {
    // The path is stored before the item is inserted, so that the index in lParam is valid if the
    // tree sends a notice during the insertion.
    d.paths.push_back(path);
    d.loaded.push_back(false);
    std::wstring label = text;
    TVINSERTSTRUCTW is{};
    is.hParent = parent;
    // Keeps the order of the calls, which for LoadChildren is the sorted order of SubFolders.
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    is.item.pszText = label.data();
    is.item.lParam = (LPARAM)(d.paths.size() - 1);
    is.item.cChildren = 1;  // until the folder is looked into
    is.item.iImage = is.item.iSelectedImage = tavshell::FolderIconIndex();
    return (HTREEITEM)::SendMessageW(tree, TVM_INSERTITEMW, 0, (LPARAM)&is);
}

// The folder of an item; -1 for none.
int IndexOf(HWND tree, HTREEITEM item) {
    if (item == nullptr) return -1;
    TVITEMW it{};
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    if (!::SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&it)) return -1;
    return (int)it.lParam;
}

// Puts the item's sub-folders under it, once.
void LoadChildren(HWND tree, BrowseDlg& d, HTREEITEM item) {
    int i = IndexOf(tree, item);
    if (i < 0 || (size_t)i >= d.paths.size() || d.loaded[(size_t)i]) return;
    // Marked before the items are added, so a nested call for the same item returns at once and
    // cannot add them twice.
    d.loaded[(size_t)i] = true;
    // A copy, not a reference: AddItem appends to d.paths, which may move its strings while the
    // loop still needs this one.
    std::wstring folder = d.paths[(size_t)i];
    std::vector<std::wstring> subs = SubFolders(folder);
    for (const std::wstring& name : subs) AddItem(tree, d, item, name, Join(folder, name));
    // Takes back the child count of 1 that AddItem assumed, so that the empty folder no longer
    // offers to expand.
    if (subs.empty()) {
        TVITEMW it{};
        it.mask = TVIF_CHILDREN | TVIF_HANDLE;
        it.hItem = item;
        it.cChildren = 0;
        ::SendMessageW(tree, TVM_SETITEMW, 0, (LPARAM)&it);
    }
}

// Looks at direct children and compares stored paths, not labels, since the label of the home item
// differs from its folder name.
HTREEITEM FindChild(HWND tree, const BrowseDlg& d, HTREEITEM parent, const std::wstring& path) {
    for (auto h = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)parent); h != nullptr;
         h = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)h)) {
        int i = IndexOf(tree, h);
        if (i >= 0 && TavCompareNamesNoCase(d.paths[(size_t)i], path) == 0) return h;
    }
    return nullptr;
}

// The tree: the home folder on top, then the file system from the root.
void Fill(HWND hDlg, BrowseDlg& d) {
    HWND tree = Tree(hDlg);
    SHFILEINFOW fi{};
    // With SHGFI_USEFILEATTRIBUTES the name x need not exist: the attribute alone selects the
    // folder icon, and the return value is the system's small image list.
    auto icons = (HIMAGELIST)SHGetFileInfoW(L"x", FILE_ATTRIBUTE_DIRECTORY, &fi, sizeof fi,
                                            SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    ::SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, (LPARAM)icons);
    // The home item is a shortcut beside the file-system tree. It is left out when a root is set
    // that does not contain it, and ItemOf does not search below it.
    if (!d.home.empty() && InsideRoot(d, d.home)) AddItem(tree, d, TVI_ROOT, L"Home (" + d.home + L")", d.home);
    std::wstring top = d.root.empty() ? std::wstring(L"Z:\\") : d.root;
    d.top = AddItem(tree, d, TVI_ROOT, top, top);
}

// The folder's item, made along the path from the top of the tree.
HTREEITEM ItemOf(HWND tree, BrowseDlg& d, const std::wstring& path) {
    // Climbs from the path to the top, putting each folder in front. With the top Z:\, the path
    // Z:\home\ann gives Z:\, Z:\home, Z:\home\ann, which the second loop then walks downwards.
    std::vector<std::wstring> chain;
    for (std::wstring p = path; !p.empty(); p = Parent(p)) {
        chain.insert(chain.begin(), p);
        if (TavCompareNamesNoCase(p, d.paths[(size_t)IndexOf(tree, d.top)]) == 0) break;
    }
    // The climb ran out of parents without meeting the top, so the path lies outside this tree.
    if (chain.empty() || TavCompareNamesNoCase(chain[0], d.paths[(size_t)IndexOf(tree, d.top)]) != 0) return nullptr;
    HTREEITEM item = d.top;
    for (size_t i = 1; i < chain.size(); ++i) {
        LoadChildren(tree, d, item);
        HTREEITEM child = FindChild(tree, d, item, chain[i]);
        // This also covers a folder created after its parent was loaded, since LoadChildren reads
        // a folder once.
        if (child == nullptr) child = AddItem(tree, d, item, FolderName(chain[i]), chain[i]);  // a hidden folder
        ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)item);
        item = child;
    }
    return item;
}

// A new selection: the field, then the callback.
void Selected(HWND hDlg, BrowseDlg& d, const std::wstring& path) {
    // Set before the callback runs, so that a callback which selects another folder is compared
    // with the new state.
    d.current = path;
    ::SetDlgItemTextW(hDlg, TAV_ID_BROWSE_EDIT, path.c_str());
    if (d.quiet) return;
    // The ID list is freed as soon as the callback returns, so a callback that wants to keep it
    // has to copy it.
    PIDLIST_ABSOLUTE pidl = tavshell::MakeIdList(path);
    Notify(hDlg, d, BFFM_SELCHANGED, (LPARAM)pidl);
    ILFree(pidl);
}

// Ignores a path that does not resolve, is no folder or lies outside the root, and leaves the
// selection as it was.
void Select(HWND hDlg, BrowseDlg& d, const std::wstring& folder) {
    std::wstring p = FullFolderPath(folder);
    if (p.empty() || !IsFolderPath(p) || !InsideRoot(d, p)) return;
    HWND tree = Tree(hDlg);
    HTREEITEM item = ItemOf(tree, d, p);
    if (item != nullptr) {
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
        // The sub-folders have to be in the tree before it is told to expand, or there would be
        // nothing to open.
        LoadChildren(tree, d, item);
        ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)item);
        ::SendMessageW(tree, TVM_ENSUREVISIBLE, 0, (LPARAM)item);
    }
    // The tree tells about a change of item; a folder already selected is told here.
    if (TavCompareNamesNoCase(d.current, p) != 0 || item == nullptr) Selected(hDlg, d, p);
}

// Why a typed folder cannot be used.
enum class FolderProblem { None, NotAPath, TooLong, IsFile, Missing, OutsideRoot };

// The full path of typed text (relative to the selected folder) and what
// stops it from being chosen.
FolderProblem CheckTypedFolder(const BrowseDlg& d, const std::wstring& typed, std::wstring& full) {
    full.clear();
    for (wchar_t c : typed)
        if (c < 0x20 || c == 0x7F) return FolderProblem::NotAPath;
    // With Z:\home selected, docs becomes Z:\home\docs, while /home, \home and Z:\home are
    // resolved without the selected folder.
    const bool absolute = typed[0] == L'\\' || typed[0] == L'/' || (typed.size() >= 2 && typed[1] == L':');
    // Relative text needs a folder to start from, and Join may not be given an empty one.
    if (!absolute && d.current.empty()) return FolderProblem::NotAPath;
    full = FullFolderPath(absolute ? typed : Join(d.current, typed));
    // UNC names and drive letters that name no folder of this computer.
    if (full.empty() || TavPathToPosix(full.c_str()).empty()) return FolderProblem::NotAPath;
    // Callers read the chosen path into MAX_PATH characters; a host name is
    // at most 255 bytes.
    if (full.size() >= MAX_PATH) return FolderProblem::TooLong;
    // Starts at 3 to skip the drive and its backslash, then measures each part in UTF-8 bytes. A
    // name of 130 letters that take two bytes each is 260 bytes long and is refused, though its
    // character count is well below MAX_PATH.
    for (size_t start = 3; start < full.size();) {
        size_t end = full.find(L'\\', start);
        if (end == std::wstring::npos) end = full.size();
        const std::wstring_view name = std::wstring_view(full).substr(start, end - start);
        if (TavNarrowUtf8(name).size() > 255) return FolderProblem::TooLong;
        start = end + 1;
    }
    // Tested before existence, so that a missing folder outside the root is not offered for
    // creation.
    if (!InsideRoot(d, full)) return FolderProblem::OutsideRoot;
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FolderProblem::Missing;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FolderProblem::IsFile;
    return FolderProblem::None;
}

// The text a message shows for what was typed: a long text is cut.
std::wstring Shown(const std::wstring& text) {
    // The ellipsis comes on top, so a cut text is 81 characters long.
    constexpr size_t kMostShown = 80;
    return text.size() <= kMostShown ? text : text.substr(0, kMostShown) + L"\u2026";
}

// Makes the folder with the folders above it that are missing.
bool CreateFolderChain(const std::wstring& path) {
    // Collected from the deepest folder up and created in reverse. If only Z:\a exists, Z:\a\b\c
    // collects c and then b, and b is made first because c needs it.
    std::vector<std::wstring> missing;
    for (std::wstring p = path; !p.empty() && ::GetFileAttributesW(p.c_str()) == INVALID_FILE_ATTRIBUTES;
         p = Parent(p))
        missing.push_back(p);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!::CreateDirectoryW(it->c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    // An entry that already exists was accepted above and might be a file, so the result is
    // checked once more.
    return IsFolderPath(path);
}

// Codes without a text of their own appear as a number, for example "Error 123."
std::wstring CreateErrorText(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return L"Access is denied.";
    case ERROR_WRITE_PROTECT:
        return L"The file system is read-only.";
    case ERROR_PATH_NOT_FOUND:
        return L"A part of the path is not a folder.";
    case ERROR_DISK_FULL:
        return L"There is not enough space on the disk.";
    default:
        return L"Error " + std::to_wstring(error) + L".";
    }
}

constexpr LPCWSTR kBrowseCaption = L"Browse For Folder";

// Says why the typed folder cannot be used, or offers to make a missing one.
// The folder to choose; empty when the person must choose again.
std::wstring AcceptTypedFolder(HWND owner, const BrowseDlg& d, const std::wstring& typed) {
    std::wstring full;
    const FolderProblem problem = CheckTypedFolder(d, typed, full);
    // Returns the empty string that means "choose again", so a case can show its message and
    // refuse in one statement.
    auto say = [&](const std::wstring& text) {
        ::MessageBoxW(owner, text.c_str(), kBrowseCaption, MB_OK | MB_ICONEXCLAMATION);
        return std::wstring();
    };
    switch (problem) {
    case FolderProblem::None:
        return full;
    case FolderProblem::NotAPath:
        return say(Shown(typed) + L"\nThe folder name is not valid.\nType a path such as Z:\\home or /home.");
    case FolderProblem::TooLong:
        return say(Shown(typed) + L"\nThe path is too long.\nChoose a folder with a shorter path.");
    case FolderProblem::IsFile:
        return say(Shown(full) + L"\nThis is a file, not a folder.\nChoose a folder and try again.");
    case FolderProblem::OutsideRoot:
        return say(Shown(full) + L"\nThis folder lies outside " + d.root + L".\nChoose a folder inside it.");
    case FolderProblem::Missing:
        // Closing the question or answering No counts as a refusal without a further message.
        if (::MessageBoxW(owner, (Shown(full) + L"\nThis folder does not exist.\nDo you want to create it?").c_str(),
                          kBrowseCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return std::wstring();
        if (!CreateFolderChain(full))
            return say(Shown(full) + L"\nThe folder could not be created.\n" + CreateErrorText(::GetLastError()));
        return full;
    }
    return std::wstring();
}

void OnOK(HWND hDlg, BrowseDlg& d) {
    HWND edit = ::GetDlgItem(hDlg, TAV_ID_BROWSE_EDIT);
    // Stays the answer when there is no visible edit box or its text is empty or unchanged.
    std::wstring chosen = d.current;
    if (edit != nullptr && ::IsWindowVisible(edit)) {
        std::wstring typed = tavdlg::WindowText(edit);
        if (typed.empty() && d.current.empty()) {
            ::MessageBoxW(hDlg, L"Type the path of a folder or choose one in the list.", kBrowseCaption,
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // Selected writes the current folder into the box, so equal text was not edited and needs
        // no check.
        if (!typed.empty() && typed != d.current) {
            std::wstring full;
            // With BIF_VALIDATE and a callback, any problem goes to the callback instead of the
            // message boxes, a missing folder too, so no offer to create it appears. A nonzero
            // answer keeps the dialog open.
            if (CheckTypedFolder(d, typed, full) != FolderProblem::None && (d.bi->ulFlags & BIF_VALIDATE) &&
                d.bi->lpfn != nullptr) {
                // The caller's callback says what happens.
                if (d.bi->lpfn(hDlg, BFFM_VALIDATEFAILEDW, (LPARAM)typed.c_str(), d.bi->lParam) == 0)
                    d.ended = true;  // the callback closes the dialog: nothing chosen
                return;
            }
            chosen = AcceptTypedFolder(hDlg, d, typed);
            // Refused: the dialog stays open with the whole text selected, ready to be typed over.
            if (chosen.empty()) {
                ::SetFocus(edit);
                ::SendMessageW(edit, EM_SETSEL, 0, -1);
                return;
            }
        }
    }
    d.chosen = chosen;
    d.ended = true;
}

// Ctrl+A in the edit box selects its whole text (the character it makes
// is not typed).
LRESULT CALLBACK EditKeys(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // Alt must be up because AltGr arrives as Ctrl+Alt, and a character typed with it should still
    // reach the box.
    const bool ctrlOnly = ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0;
    if (msg == WM_KEYDOWN && wParam == 'A' && ctrlOnly) {
        ::SendMessageW(hWnd, EM_SETSEL, 0, -1);
        return 0;
    }
    // TranslateMessage has already queued this character when the key message is handled, so it
    // must be swallowed separately.
    if (msg == WM_CHAR && wParam == 0x01) return 0;
    // The last message the window gets, so the subclass is taken off here and the message still
    // passed on.
    if (msg == WM_NCDESTROY) ::RemoveWindowSubclass(hWnd, &EditKeys, 0);
    return ::DefSubclassProc(hWnd, msg, wParam, lParam);
}

// Takes the first free name: New Folder, then New Folder (2) up to New Folder (999). There is one
// attempt to create it, and the tree changes only if that succeeds.
void NewFolder(HWND hDlg, BrowseDlg& d) {
    for (int n = 1; n < 1000; ++n) {
        std::wstring name = n == 1 ? L"New Folder" : L"New Folder (" + std::to_wstring(n) + L")";
        std::wstring p = Join(d.current, name);
        if (::GetFileAttributesW(p.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (::CreateDirectoryW(p.c_str(), nullptr)) {
            HWND tree = Tree(hDlg);
            HTREEITEM parent = ItemOf(tree, d, d.current);
            if (parent != nullptr) {
                int i = IndexOf(tree, parent);
                // If the parent's sub-folders are not loaded yet, the Select below reads them from
                // disk with the new one among them; adding it here as well would show it twice.
                if (i >= 0 && d.loaded[(size_t)i]) AddItem(tree, d, parent, name, p);
            }
            Select(hDlg, d, p);
        }
        return;
    }
}

// Null until WM_INITDIALOG has stored the pointer, so handlers of messages that can come earlier
// test it.
BrowseDlg* BrowseStateOf(HWND h) { return (BrowseDlg*)::GetWindowLongPtrW(h, DWLP_USER); }

INT_PTR CALLBACK BrowseProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* d = (BrowseDlg*)lParam;
        ::SetWindowLongPtrW(hDlg, DWLP_USER, (LONG_PTR)d);
        Fill(hDlg, *d);
        if (HWND edit = ::GetDlgItem(hDlg, TAV_ID_BROWSE_EDIT)) ::SetWindowSubclass(edit, &EditKeys, 0, 0);
        std::wstring start = d->current;
        // Cleared so that Select sees the first folder as a change and fills the edit box even if
        // the tree sends no notice.
        d->current.clear();
        d->quiet = true;
        Select(hDlg, *d, start);
        d->quiet = false;
        // Comes after quiet is switched off, so that a folder the callback selects in answer is
        // reported to it like any other.
        Notify(hDlg, *d, BFFM_INITIALIZED, 0);
        tavdlg::FocusControl(hDlg, TAV_ID_BROWSE_TREE);
        return FALSE;  // the focus is set
    }
    case tavdlg::kShownMessage:
        if (BrowseDlg* d = BrowseStateOf(hDlg)) tavdlg::Shown(d->request, hDlg);
        return TRUE;
    case BFFM_SETSELECTIONW:
    case BFFM_SETEXPANDED:
        if (BrowseDlg* d = BrowseStateOf(hDlg)) {
            std::wstring path;
            // A nonzero wParam means lParam is a path string, zero that it is an ID list.
            // BFFM_SETEXPANDED takes the same way, so it selects the folder as well as opening it.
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
    case WM_NOTIFY: {
        BrowseDlg* d = BrowseStateOf(hDlg);
        auto* nm = (NMTREEVIEWW*)lParam;
        if (d == nullptr || nm == nullptr || nm->hdr.idFrom != TAV_ID_BROWSE_TREE) return FALSE;
        HWND tree = nm->hdr.hwndFrom;
        // Sub-folders are read just before the item opens, so folders nobody opens cost nothing.
        if (nm->hdr.code == TVN_ITEMEXPANDINGW && (nm->action & TVE_EXPAND)) {
            LoadChildren(tree, *d, nm->itemNew.hItem);
        } else if (nm->hdr.code == TVN_SELCHANGEDW) {
            int i = IndexOf(tree, nm->itemNew.hItem);
            if (i >= 0 && (size_t)i < d->paths.size()) Selected(hDlg, *d, d->paths[(size_t)i]);
        }
        return FALSE;
    }
    case WM_COMMAND: {
        BrowseDlg* d = BrowseStateOf(hDlg);
        if (d == nullptr) return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK:
            OnOK(hDlg, *d);
            return TRUE;
        case IDCANCEL:
            // Leaves chosen empty, which SHBrowseForFolderW returns as null.
            d->ended = true;
            return TRUE;
        case TAV_ID_BROWSE_NEWFOLDER:
            NewFolder(hDlg, *d);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

// Stacks the rows downwards in dialog units, y being the top of the next row. Without optional
// rows the tree starts at 26 and the buttons at 150; with their 14 units and a margin of 6 that
// ends at 170, the base value of Height. A changed row has to be changed in both functions.
LPCDLGTEMPLATE BuildBrowseTemplate(tavdlg::TemplateBuilder& t, UINT flags, const std::wstring& title) {
    const DWORD vis = WS_VISIBLE;
    short y = 6;
    t.Add(L"Static", title, TAV_ID_BROWSE_TITLE, SS_LEFT | SS_NOPREFIX | vis, 6, y, 212, 18);
    y += 20;
    if (flags & BIF_STATUSTEXT) {
        t.Add(L"Static", L"", TAV_ID_BROWSE_STATUS, SS_LEFT | SS_NOPREFIX | vis, 6, y, 212, 9);
        y += 11;
    }
    t.Add(WC_TREEVIEWW, L"", TAV_ID_BROWSE_TREE,
          TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | vis, 6, y,
          212, 120);
    y += 124;
    if (flags & BIF_EDITBOX) {
        // Stands directly before the edit box, because the dialog manager passes the label's Alt+F
        // on to the next control that takes the focus.
        t.Add(L"Static", L"&Folder:", 0xFFFF, SS_LEFT | vis, 6, (short)(y + 2), 30, 9);
        t.Add(L"Edit", L"", TAV_ID_BROWSE_EDIT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | vis, 38, y, 180, 12);
        y += 17;
    }
    if ((flags & BIF_NEWDIALOGSTYLE) && !(flags & BIF_NONEWFOLDERBUTTON))
        t.Add(L"Button", L"&Make New Folder", TAV_ID_BROWSE_NEWFOLDER, BS_PUSHBUTTON | WS_TABSTOP | vis, 6, y, 74, 14);
    t.Add(L"Button", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | vis, 114, y, 50, 14);
    t.Add(L"Button", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | vis, 168, y, 50, 14);
    return t.Get();
}

// Must add the same amounts for the optional rows as BuildBrowseTemplate: 11 for the status text
// and 17 for the edit box, so 198 with both.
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
        // A root that has no file-system path leaves d.root empty, and the whole file system is
        // shown.
        if (tavshell::PathOf(bi->pidlRoot, root)) d.root = FullFolderPath(root);
    }
    WCHAR home[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, 0, home))) d.home = home;
    d.current = !d.root.empty() ? d.root : !d.home.empty() ? d.home : L"Z:\\";

    // The tree's class has to be registered before the dialog creates its controls.
    TavRegisterControlClasses();
    std::wstring title = bi->lpszTitle != nullptr ? bi->lpszTitle : L"";
    tavdlg::TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_NOFAILCREATE |
                                  DS_CENTER,
                              WS_EX_DLGMODALFRAME, 224, Height(bi->ulFlags), L"Browse For Folder");
    HWND owner = tavdlg::OwnerTop(bi->hwndOwner);
    // The dialog is made hidden first: the callback's BFFM_INITIALIZED may
    // choose the folder the responder is told about.
    HWND hDlg = ::CreateDialogIndirectParamW(nullptr, BuildBrowseTemplate(t, bi->ulFlags, title), owner, &BrowseProc,
                                             (LPARAM)&d);
    if (hDlg == nullptr) return nullptr;

    TAVSTDDIALOG& rq = d.request;
    rq.kind = TAVSD_FOLDER;
    rq.hwndOwner = bi->hwndOwner;
    rq.caption = L"Browse For Folder";
    rq.text = title;
    rq.flags = bi->ulFlags;
    // Read after the dialog was created, so it includes a folder chosen by the callback during
    // BFFM_INITIALIZED.
    rq.initialDir = d.current;
    TAVSTDANSWER answer;
    // When the request is answered this way, the hidden dialog is not shown and the message loop
    // is skipped.
    if (tavdlg::Ask(rq, answer)) {
        d.ended = true;
        // The answer is checked as a typed folder is; a refused one cancels.
        if (answer.result == IDOK && !answer.folder.empty()) d.chosen = AcceptTypedFolder(owner, d, answer.folder);
    } else {
        // The dialog was created modeless, so the modal behaviour is made here by disabling the
        // owner. An owner that was disabled before stays so afterwards.
        BOOL ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner);
        if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
        ::ShowWindow(hDlg, SW_SHOWNORMAL);
        ::PostMessageW(hDlg, tavdlg::kShownMessage, 0, 0);
        MSG msg;
        // The window test also ends the loop if a callback destroys the dialog without setting
        // ended.
        while (!d.ended && ::IsWindow(hDlg)) {
            // WM_QUIT is meant for the program's own loop, so it is posted again for that loop to
            // find.
            if (!::GetMessageW(&msg, nullptr, 0, 0)) {
                ::PostQuitMessage((int)msg.wParam);
                break;
            }
            if (!::IsDialogMessageW(hDlg, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        // Done before the dialog is destroyed: with the owner still disabled, Windows would
        // activate some other window.
        if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    }
    if (::IsWindow(hDlg)) ::DestroyWindow(hDlg);
    if (d.chosen.empty()) return nullptr;
    if (bi->pszDisplayName != nullptr) {
        std::wstring name = FolderName(d.chosen);
        // The caller's buffer holds MAX_PATH characters, so at most 259 are copied and the last
        // place is left for the terminator.
        size_t n = std::min(name.size(), (size_t)MAX_PATH - 1);
        std::copy(name.begin(), name.begin() + (ptrdiff_t)n, bi->pszDisplayName);
        bi->pszDisplayName[n] = L'\0';
    }
    bi->iImage = tavshell::FolderIconIndex();
    // The caller owns the returned ID list and has to free it.
    return tavshell::MakeIdList(d.chosen);
}
