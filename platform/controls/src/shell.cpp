// Shell services: item lists, file information and icons, special folders
// and app bars.
#include "controls/shell.h"
#include "shell_internal.h"

#include "core/path.h"
#include "gdi/image.h"
#include "user/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <mutex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------- item lists
namespace {

// One item: cb, the tag, the path's characters and a terminator; then the
// list's closing zero cb.
constexpr BYTE kTag[4] = {'T', 'P', 'I', 'D'};
// Two bytes of cb and four of tag, so the path starts at byte 6. The fields are copied with memcpy
// because nothing guarantees their alignment.
constexpr size_t kHeader = sizeof(USHORT) + sizeof kTag;

}  // namespace

namespace tavshell {

// The list comes from CoTaskMemAlloc and belongs to the caller, who releases it with ILFree. A
// path that is too long and a failed allocation both give null.
PIDLIST_ABSOLUTE MakeIdList(const std::wstring& path) {
    size_t item = kHeader + (path.size() + 1) * sizeof(wchar_t);
    // cb has only 16 bits; a larger item would wrap around to a short length that no longer
    // matches its contents.
    if (item > 0xFFFF) return nullptr;
    // The extra USHORT holds the closing zero cb. It lies behind the item and is not counted in
    // the item's own cb.
    auto* p = (BYTE*)::CoTaskMemAlloc(item + sizeof(USHORT));
    if (p == nullptr) return nullptr;
    USHORT cb = (USHORT)item;
    std::memcpy(p, &cb, sizeof cb);
    std::memcpy(p + sizeof(USHORT), kTag, sizeof kTag);
    std::memcpy(p + kHeader, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    USHORT end = 0;
    std::memcpy(p + item, &end, sizeof end);
    return (PIDLIST_ABSOLUTE)p;
}

// Reads back what MakeIdList wrote. A null list, or one without the tag, returns false and leaves
// out as it was.
bool PathOf(PCIDLIST_ABSOLUTE pidl, std::wstring& out) {
    if (pidl == nullptr) return false;
    const BYTE* p = (const BYTE*)pidl;
    USHORT cb;
    std::memcpy(&cb, p, sizeof cb);
    // The size is tested before the tag, so for an empty list, whose cb is 0, the tag bytes behind
    // it are not read. The smallest accepted item holds just a terminator.
    if (cb < kHeader + sizeof(wchar_t) || std::memcmp(p + sizeof(USHORT), kTag, sizeof kTag) != 0) return false;
    size_t chars = (cb - kHeader) / sizeof(wchar_t);
    out.assign((const wchar_t*)(p + kHeader), chars);
    // The count taken from cb includes the terminator: for C:\a it is 5, the zero is found at
    // index 4, and the string is cut to 4 characters.
    size_t nul = out.find(L'\0');
    if (nul != std::wstring::npos) out.resize(nul);
    return true;
}

}  // namespace tavshell

PIDLIST_ABSOLUTE ILCreateFromPathW(LPCWSTR pszPath) {
    if (pszPath == nullptr || !*pszPath) return nullptr;
    std::wstring full;
    if (!TavFullWindowsPath(pszPath, full)) return nullptr;
    if (full.size() > 3 && (full.back() == L'\\')) full.pop_back();
    return tavshell::MakeIdList(full);
}

void ILFree(PIDLIST_ABSOLUTE pidl) { ::CoTaskMemFree(pidl); }

PIDLIST_ABSOLUTE ILClone(PCIDLIST_ABSOLUTE pidl) {
    std::wstring path;
    // Copies by decoding and encoding again, so the clone is a separate allocation, and a list
    // that PathOf refuses cannot be cloned.
    if (!tavshell::PathOf(pidl, path)) return nullptr;
    return tavshell::MakeIdList(path);
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath) {
    if (pszPath == nullptr) return FALSE;
    std::wstring path;
    // The caller's buffer is taken to hold MAX_PATH characters, so the longest path that fits has
    // 259 plus the terminator. On failure the buffer holds an empty string.
    if (!tavshell::PathOf(pidl, path) || path.size() >= MAX_PATH) {
        pszPath[0] = L'\0';
        return FALSE;
    }
    std::memcpy(pszPath, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    return TRUE;
}

HRESULT SHParseDisplayName(LPCWSTR pszName, void* pbc, PIDLIST_ABSOLUTE* ppidl, ULONG sfgaoIn, ULONG* psfgaoOut) {
    if (ppidl == nullptr) return E_INVALIDARG;
    *ppidl = nullptr;
    // Both outputs are cleared before any check on the name, so a failing call leaves no stale
    // value in them.
    if (psfgaoOut != nullptr) *psfgaoOut = 0;
    if (pszName == nullptr) return E_INVALIDARG;
    PIDLIST_ABSOLUTE p = ILCreateFromPathW(pszName);
    if (p == nullptr) return E_INVALIDARG;
    // The list is built before the file is looked up, so it has to be freed when the name does not
    // exist.
    if (::GetFileAttributesW(pszName) == INVALID_FILE_ATTRIBUTES) {
        ILFree(p);
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    *ppidl = p;
    return S_OK;
}

// ---------------------------------------------------------------- icons
namespace {

// Positions in the system image lists.
const int kSysIcons[] = {TAVICON_DOCUMENT, TAVICON_FOLDER, TAVICON_PDF, TAVICON_DRIVE, TAVICON_APPLICATION};

// Each list is created on first request and then kept, so every caller shares the same handle and
// must not destroy it. The lock keeps two threads from both creating one.
HIMAGELIST SystemList(bool small) {
    static std::mutex lock;
    static HIMAGELIST lists[2] = {nullptr, nullptr};
    std::lock_guard<std::mutex> guard(lock);
    HIMAGELIST& l = lists[small ? 1 : 0];
    if (l == nullptr) {
        int size = small ? 16 : 32;
        l = ::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 4);
        // An index of -1 appends, so each icon lands at its position in kSysIcons. IndexOf relies
        // on that same order.
        for (int which : kSysIcons) ::ImageList_ReplaceIcon(l, -1, TavGetStockIcon(which, size));
    }
    return l;
}

int IndexOf(int which) {
    for (int i = 0; i < (int)(sizeof kSysIcons / sizeof kSysIcons[0]); ++i)
        if (kSysIcons[i] == which) return i;
    // An icon outside the table falls back to position 0, the document.
    return 0;
}

bool IsDriveRoot(const std::wstring& p) {
    return p.size() == 3 && std::iswalpha(p[0]) && p[1] == L':' && (p[2] == L'\\' || p[2] == L'/');
}

std::wstring Extension(const std::wstring& name) {
    size_t dot = name.find_last_of(L'.');
    // A leading dot starts a name, not an extension: .profile gives an empty string, while
    // a.tar.gz gives GZ. Callers compare with upper-case literals, so the result is raised to
    // upper case. Pass a bare name, or a dot in a folder's name could be found.
    if (dot == std::wstring::npos || dot == 0) return std::wstring();
    std::wstring ext = name.substr(dot + 1);
    for (auto& c : ext) c = (wchar_t)std::towupper(c);
    return ext;
}

std::wstring NameOf(const std::wstring& path) {
    std::wstring p = path;
    while (p.size() > 1 && (p.back() == L'\\' || p.back() == L'/')) p.pop_back();
    size_t slash = p.find_last_of(L"\\/");
    return slash == std::wstring::npos ? p : p.substr(slash + 1);
}

void CopyTo(WCHAR* dst, size_t size, const std::wstring& s) {
    // Longer text is cut to size - 1 characters to leave room for the terminator; size must be at
    // least 1.
    size_t n = std::min(s.size(), size - 1);
    std::memcpy(dst, s.c_str(), n * sizeof(WCHAR));
    dst[n] = L'\0';
}

bool IsHostExecutable(const std::string& posix) {
    struct stat st;
    // stat follows symbolic links, so a link to a program counts as well. Only the owner's execute
    // bit is looked at.
    return !posix.empty() && ::stat(posix.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

bool IsHostFile(const std::string& posix) {
    struct stat st;
    return ::stat(posix.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The Icon key of a desktop entry's [Desktop Entry] group; empty when none.
std::string DesktopEntryIcon(const std::string& posix) {
    FILE* f = std::fopen(posix.c_str(), "rb");
    if (f == nullptr) return std::string();
    std::string line, icon, group;
    // Entries are small: a line longer than this is no key we read.
    constexpr size_t kMaxLine = 4096;
    // c outlives the inner loop so that the end of the file is noticed only after the last line
    // has been examined; an Icon key on a final line without a newline is still found.
    for (int c = 0;;) {
        line.clear();
        // Characters beyond the limit are still read, only not stored. Otherwise the tail of a
        // long line would be taken for a line of its own.
        while ((c = std::fgetc(f)) != EOF && c != '\n')
            if (line.size() < kMaxLine) line.push_back((char)c);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A group header replaces the current group, so an Icon key in a later group, such as one
        // for an action, is not picked up.
        if (!line.empty() && line[0] == '[') {
            group = line;
        } else if (group == "[Desktop Entry]" && line.compare(0, 5, "Icon=") == 0) {
            icon = line.substr(5);
            while (!icon.empty() && (icon.back() == ' ' || icon.back() == '\t')) icon.pop_back();
            // The first match wins. Localised keys such as Icon[de]= do not match the prefix and
            // are passed over.
            break;
        }
        if (c == EOF) break;
    }
    std::fclose(f);
    return icon;
}

// The picture file an icon name of a desktop entry stands for: a path as it
// is, a name looked up in the icon theme's and the pixmaps folders of the
// data folders (XDG_DATA_DIRS), at the size asked for first.
std::string IconPictureFile(const std::string& icon, int size) {
    if (icon.empty()) return std::string();
    if (icon[0] == '/') return IsHostFile(icon) ? icon : std::string();
    // A relative path has no folder to start from here, so only bare names go on to the search.
    if (icon.find('/') != std::string::npos) return std::string();
    const char* data = std::getenv("XDG_DATA_DIRS");
    std::string dirs = data != nullptr && *data ? data : "/usr/local/share:/usr/share";
    // A name without a dot gets .png added: viewer becomes viewer.png. A name with a dot is taken
    // as a complete file name.
    const bool named = icon.find('.') == std::string::npos;
    const std::string file = named ? icon + ".png" : icon;
    const std::string sizes[] = {std::to_string(size) + "x" + std::to_string(size), "32x32", "48x48", "24x24",
                                 "16x16",  "64x64", "128x128", "256x256"};
    // For /a:/b, of length 5, the first round ends at 2 and continues at 3; the second ends at 5
    // and sets start to 6, which stops the loop.
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir[0] != '/') continue;
        // The folder order outweighs the size: any match in an earlier data folder is returned
        // before the exact size in a later one is tried. Within one folder, pixmaps comes last.
        for (const std::string& s : sizes) {
            const std::string p = dir + "/icons/hicolor/" + s + "/apps/" + file;
            if (IsHostFile(p)) return p;
        }
        if (IsHostFile(dir + "/pixmaps/" + file)) return dir + "/pixmaps/" + file;
    }
    return std::string();
}

// An icon of size x size from a picture file (PNG, JPEG or BMP), its
// transparency kept; NULL when the file is no picture.
HICON IconFromPicture(const std::string& posix, int size) {
    CImage picture;
    if (posix.empty() || FAILED(picture.Load(TavPathFromPosix(posix).c_str())) || picture.GetWidth() <= 0 ||
        picture.GetHeight() <= 0)
        return nullptr;
    // Nearest pixels (BGRA); a 32-bit picture gives its alpha, a picture
    // whose alpha is all zero is opaque.
    std::vector<BYTE> pixels((size_t)size * size * 4);
    bool anyAlpha = false;
    const bool withAlpha = picture.GetBPP() == 32;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer scaling keeps the source position inside the picture, because x stays below
            // size. From a width of 48 to a size of 16, x = 5 reads column 15 and x = 15 reads
            // column 45.
            const int sx = x * picture.GetWidth() / size, sy = y * picture.GetHeight() / size;
            BYTE* px = pixels.data() + ((size_t)y * size + x) * 4;
            const COLORREF c = picture.GetPixel(sx, sy);
            px[0] = GetBValue(c);
            px[1] = GetGValue(c);
            px[2] = GetRValue(c);
            // A COLORREF has no alpha, so it is read from the fourth byte of the raw pixel, which
            // exists only at 32 bits.
            px[3] = withAlpha ? ((const BYTE*)picture.GetPixelAddress(sx, sy))[3] : 0xFF;
            anyAlpha = anyAlpha || px[3] != 0;
        }
    }
    if (!anyAlpha)
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xFF;
    // The mask has one bit per pixel, with rows padded to 16 bits: size 16 needs 2 bytes a row,
    // size 32 needs 4. All zero bits mask nothing out and leave transparency to the alpha channel.
    const std::vector<BYTE> mask((size_t)((size + 15) / 16 * 2) * size, 0);
    return ::CreateIcon(nullptr, size, size, 1, 32, mask.data(), pixels.data());
}

// The icon a user of this system expects for a file beside the kind its
// name gives: a desktop entry's own icon, else the application icon for a
// desktop entry or an executable file. NULL with `which` unchanged for
// other files, and NULL when no picture is wanted (only `which` then).
HICON HostFileIcon(const std::wstring& path, const std::wstring& ext, int size, bool wantPicture, int& which) {
    const std::string posix = TavPathToPosix(path.c_str());
    if (posix.empty()) return nullptr;
    // ext must come from Extension, whose upper case these comparisons expect.
    if (ext == L"DESKTOP" && IsHostFile(posix)) {
        which = TAVICON_APPLICATION;
        // which is already set, so when the entry has no usable picture the caller still shows the
        // application icon.
        return wantPicture ? IconFromPicture(IconPictureFile(DesktopEntryIcon(posix), size), size) : nullptr;
    }
    // Every file of some file systems has the execute bit: only programs'
    // kinds of name count.
    const bool programName = ext.empty() || ext == L"SH" || ext == L"RUN" || ext == L"APPIMAGE" || ext == L"BIN";
    // Such a file has no picture of its own, so only the kind changes and the result stays null.
    if (programName && IsHostExecutable(posix)) which = TAVICON_APPLICATION;
    return nullptr;
}

}  // namespace

namespace tavshell {
int FolderIconIndex() { return IndexOf(TAVICON_FOLDER); }
}  // namespace tavshell

DWORD_PTR SHGetFileInfoW(LPCWSTR pszPath, DWORD dwFileAttributes, SHFILEINFOW* psfi, UINT cbFileInfo, UINT uFlags) {
    if (pszPath == nullptr) return 0;
    std::wstring path;
    if (uFlags & SHGFI_PIDL) {
        // With SHGFI_PIDL the first argument is really an item list, not a string, and must be
        // decoded before any use as a path.
        if (!tavshell::PathOf((PCIDLIST_ABSOLUTE)pszPath, path)) return 0;
    } else {
        path = pszPath;
    }
    DWORD attrs;
    const bool drive = IsDriveRoot(path);
    if (uFlags & SHGFI_USEFILEATTRIBUTES) {
        // The caller's attributes stand in for a lookup, so the path need not exist.
        attrs = dwFileAttributes;
    } else {
        attrs = ::GetFileAttributesW(path.c_str());
        // A drive root is described as a drive even when no folder maps it.
        if (attrs == INVALID_FILE_ATTRIBUTES && drive) attrs = FILE_ATTRIBUTE_DIRECTORY;
        if (attrs == INVALID_FILE_ATTRIBUTES) return 0;
    }
    // A drive root also has the directory attribute; leaving it out here keeps drive and folder
    // mutually exclusive for the choices below.
    const bool folder = !drive && (attrs & FILE_ATTRIBUTE_DIRECTORY);
    std::wstring ext = Extension(NameOf(path));
    int which = drive ? TAVICON_DRIVE
                : folder ? TAVICON_FOLDER
                : ext == L"PDF" ? TAVICON_PDF
                : (ext == L"EXE" || ext == L"COM") ? TAVICON_APPLICATION
                                                   : TAVICON_DOCUMENT;
    const bool small = (uFlags & SHGFI_SMALLICON) != 0;
    // The file's own picture is read only when its icon is handed back.
    const bool iconAnswered = (uFlags & SHGFI_ICON) && psfi != nullptr && cbFileInfo >= sizeof(SHFILEINFOW);
    HICON own = nullptr;
    // This must run before the index and icon are filled in, because it may change which. It is
    // skipped when the caller supplied the attributes, since the file may then not exist.
    if (!drive && !folder && !(uFlags & SHGFI_USEFILEATTRIBUTES) && (uFlags & (SHGFI_ICON | SHGFI_SYSICONINDEX)))
        own = HostFileIcon(path, ext, small ? 16 : 32, iconAnswered, which);
    // A null psfi is allowed and still lets the caller ask for the system list. A structure that
    // is too small makes the call fail.
    if (psfi != nullptr && cbFileInfo >= sizeof(SHFILEINFOW)) {
        // The index refers to the system lists, so a file with a picture of its own still gets the
        // index of its kind.
        if (uFlags & (SHGFI_ICON | SHGFI_SYSICONINDEX)) psfi->iIcon = IndexOf(which);
        // The caller destroys the icon it receives. The stock icon is therefore copied, while a
        // picture icon was made for this call and is handed over as it is.
        if (uFlags & SHGFI_ICON)
            psfi->hIcon = own != nullptr ? own : ::CopyIcon(TavGetStockIcon(which, small ? 16 : 32));
        if (uFlags & SHGFI_DISPLAYNAME) {
            std::wstring name = drive ? L"Local Disk (" + path.substr(0, 2) + L")" : NameOf(path);
            CopyTo(psfi->szDisplayName, MAX_PATH, name);
        }
        if (uFlags & SHGFI_TYPENAME) {
            std::wstring type = drive ? L"Local Disk"
                                : folder ? L"File folder"
                                : ext == L"PDF" ? L"PDF Document"
                                : ext.empty() ? L"File"
                                              : ext + L" File";
            CopyTo(psfi->szTypeName, 80, type);
        }
        if (uFlags & SHGFI_ATTRIBUTES) {
            DWORD a = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANLINK;
            if (folder || drive) a |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
            if (!drive) a |= SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
            if (attrs & FILE_ATTRIBUTE_READONLY) a |= SFGAO_READONLY;
            if (attrs & FILE_ATTRIBUTE_HIDDEN) a |= SFGAO_HIDDEN;
            // With SHGFI_ATTR_SPECIFIED, dwAttributes is also an input: it names the bits the
            // caller wants, and the others are cleared.
            psfi->dwAttributes = (uFlags & SHGFI_ATTR_SPECIFIED) ? (a & psfi->dwAttributes) : a;
        }
    } else if (psfi != nullptr) {
        return 0;
    }
    // Here the return value is the list handle that iIcon indexes, instead of the plain 1 for
    // success.
    if (uFlags & SHGFI_SYSICONINDEX) return (DWORD_PTR)SystemList(small);
    return 1;
}

// ---------------------------------------------------------------- special folders
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

std::string Home() {
    std::string h = Env("HOME");
    return h.empty() ? std::string("/") : h;
}

bool IsDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirs(const std::string& p) {
    if (p.empty() || IsDir(p)) return true;
    size_t slash = p.find_last_of('/');
    // Parents are made first: for /a/b/c the recursion goes to /a/b, then /a, and stops where the
    // only slash is at position 0.
    if (slash != std::string::npos && slash > 0 && !MakeDirs(p.substr(0, slash))) return false;
    // mkdir also fails when another process has made the folder in the meantime; the second test
    // counts that as success.
    return ::mkdir(p.c_str(), 0755) == 0 || IsDir(p);
}

// The host folder of a CSIDL; empty when unknown.
std::string HostFolder(int csidl) {
    std::string home = Home();
    // A variable counts only when it holds an absolute path; an empty or relative value gives the
    // fallback below the home folder.
    auto xdg = [&](const char* var, const char* fallback) {
        std::string v = Env(var);
        return !v.empty() && v[0] == '/' ? v : home + fallback;
    };
    switch (csidl) {
    case CSIDL_PROFILE: return home;
    // Without a Documents folder this is the home folder itself, so the create flag does not lead
    // to a new Documents.
    case CSIDL_PERSONAL: return IsDir(home + "/Documents") ? home + "/Documents" : home;
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return home + "/Desktop";
    case CSIDL_TEMPLATES: return home + "/Templates";
    case CSIDL_MYPICTURES: return home + "/Pictures";
    case CSIDL_MYMUSIC: return home + "/Music";
    case CSIDL_MYVIDEO: return home + "/Videos";
    case CSIDL_APPDATA: return xdg("XDG_CONFIG_HOME", "/.config");
    case CSIDL_LOCAL_APPDATA: return xdg("XDG_DATA_HOME", "/.local/share");
    case CSIDL_COMMON_APPDATA: return "/etc/xdg";
    case CSIDL_FONTS: return xdg("XDG_DATA_HOME", "/.local/share") + "/fonts";
    case CSIDL_PROGRAM_FILES:
    case CSIDL_PROGRAM_FILES_COMMON: {
        WCHAR exe[MAX_PATH * 4];
        DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH * 4);
        // A result as large as the buffer means the path was cut off, and a cut path would name
        // the wrong folder.
        if (n == 0 || n >= MAX_PATH * 4) return std::string();
        std::string host = TavPathToPosix(exe);
        size_t slash = host.find_last_of('/');
        // Both program folders are the one that holds the running executable. A program directly
        // in the root gives / instead of an empty string.
        return slash == std::string::npos ? std::string() : host.substr(0, slash == 0 ? 1 : slash);
    }
    case CSIDL_WINDOWS:
    case CSIDL_SYSTEM: {
        WCHAR dir[MAX_PATH];
        UINT n = csidl == CSIDL_WINDOWS ? ::GetWindowsDirectoryW(dir, MAX_PATH) : ::GetSystemDirectoryW(dir, MAX_PATH);
        // A return value of MAX_PATH or more is the size needed, not a length written, so dir may
        // not be read then.
        return n > 0 && n < MAX_PATH ? TavPathToPosix(dir) : std::string();
    }
    default: return std::string();
    }
}

}  // namespace

HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath) {
    if (pszPath == nullptr) return E_INVALIDARG;
    pszPath[0] = L'\0';
    // The flags travel in the same integer as the folder number. They are masked off for the
    // lookup and tested on the full value below.
    std::string host = HostFolder(csidl & ~CSIDL_FLAG_MASK);
    if (host.empty()) return E_INVALIDARG;
    // A missing folder is created with CSIDL_FLAG_CREATE, reported as not found by default, and
    // accepted unseen with CSIDL_FLAG_DONT_VERIFY.
    if (!IsDir(host)) {
        if (csidl & CSIDL_FLAG_CREATE) {
            if (!MakeDirs(host)) return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
        } else if (!(csidl & CSIDL_FLAG_DONT_VERIFY)) {
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        }
    }
    std::wstring path = TavPathFromPosix(host);
    if (path.size() > 3 && path.back() == L'\\') path.pop_back();
    // The output was emptied at the start, so the caller finds an empty string here too, not a
    // shortened path.
    if (path.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    std::memcpy(pszPath, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
    return S_OK;
}

BOOL SHGetSpecialFolderPathW(HWND hwnd, LPWSTR pszPath, int csidl, BOOL fCreate) {
    return SUCCEEDED(SHGetFolderPathW(hwnd, csidl | (fCreate ? CSIDL_FLAG_CREATE : 0), nullptr, 0, pszPath));
}

HRESULT SHGetSpecialFolderLocation(HWND hwnd, int csidl, PIDLIST_ABSOLUTE* ppidl) {
    if (ppidl == nullptr) return E_INVALIDARG;
    *ppidl = nullptr;
    WCHAR path[MAX_PATH];
    // Without a create flag in csidl the folder must already exist. The list returned belongs to
    // the caller, who frees it with ILFree.
    HRESULT hr = SHGetFolderPathW(hwnd, csidl, nullptr, 0, path);
    if (FAILED(hr)) return hr;
    *ppidl = ILCreateFromPathW(path);
    return *ppidl != nullptr ? S_OK : E_OUTOFMEMORY;
}

// ---------------------------------------------------------------- app bars
// The desktop's app bar host: registered bars, the strips they reserve on
// the primary monitor (its work area shrinks by them), one auto-hide bar per
// edge, and the taskbar's state that tests set.
namespace {

// edge and rc describe a strip only while reserved is true. A new bar has an empty rectangle, and
// a bar that turns to auto-hide keeps its old one.
struct AppBarEntry {
    HWND hwnd;
    UINT callback;
    UINT edge;
    RECT rc;
    bool reserved;
};

// bars holds the registered windows, and autoHide is indexed by edge. baseWork is valid only while
// haveBase is true, from the first reserved strip until the last one goes.
struct AppBarHost {
    std::vector<AppBarEntry> bars;
    HWND autoHide[4] = {};
    bool haveBase = false;  // the work area before any strip was reserved
    RECT baseWork{};
    bool taskbarOnTop = false;
};

int g_autoHideTaskbarEdge = -1;  // -1: no auto-hide taskbar

AppBarHost& Host() {
    static AppBarHost host;
    return host;
}

// The pointer leads into the vector, so it must not be used after a bar is added or removed, nor
// after messages to other bars, which may do either.
AppBarEntry* FindBar(HWND hwnd) {
    for (auto& bar : Host().bars)
        if (bar.hwnd == hwnd) return &bar;
    return nullptr;
}

// The edges run from ABE_LEFT, 0, to ABE_BOTTOM, 3. This must pass before an edge is used as an
// index into autoHide.
bool ValidEdge(UINT edge) { return edge <= ABE_BOTTOM; }

// The desktop keeps a bar's reserved strip free from other programs too.
void TellDesktop(const AppBarEntry& bar) { ::TavSetDesktopStrip(bar.hwnd, bar.edge, bar.reserved ? &bar.rc : nullptr); }

// The base work area less every reserved strip but skip's.
RECT WorkAreaWithout(HWND skip) {
    AppBarHost& host = Host();
    RECT work = host.baseWork;
    // With no base saved, no strip is in force, so the current system work area is the base.
    if (!host.haveBase) ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    for (const auto& bar : host.bars) {
        if (!bar.reserved || bar.hwnd == skip) continue;
        // Each strip moves its side up to its inner edge, and the furthest one wins; widths are
        // not added. Left bars ending at 30 and 40 give a left side of 40, not 70.
        switch (bar.edge) {
        case ABE_LEFT: work.left = std::max(work.left, bar.rc.right); break;
        case ABE_TOP: work.top = std::max(work.top, bar.rc.bottom); break;
        case ABE_RIGHT: work.right = std::min(work.right, bar.rc.left); break;
        default: work.bottom = std::min(work.bottom, bar.rc.top); break;
        }
    }
    return work;
}

// The primary monitor's work area follows the reserved strips; without any
// it goes back to what it was.
void ApplyWorkArea() {
    AppBarHost& host = Host();
    bool anyReserved = false;
    for (const auto& bar : host.bars) anyReserved = anyReserved || bar.reserved;
    if (!anyReserved) {
        // The saved area is put back and then forgotten, so the next reservation starts from
        // whatever the system's work area is by then.
        if (host.haveBase) ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &host.baseWork, 0);
        host.haveBase = false;
        return;
    }
    // Always computed from the base and not from the current area, so a strip that moves or
    // shrinks gives its old space back.
    RECT work = WorkAreaWithout(NULL);
    ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0);
}

// Tells every registered bar but skip.
void NotifyBars(HWND skip, UINT code, LPARAM lParam) {
    const std::vector<AppBarEntry> bars = Host().bars;  // a bar may leave meanwhile
    // The loop runs over a copy, so each bar is looked up again before sending: an earlier message
    // may have led it to unregister or to destroy its window.
    for (const auto& bar : bars)
        if (bar.hwnd != skip && ::IsWindow(bar.hwnd) && FindBar(bar.hwnd) != nullptr)
            ::SendMessageW(bar.hwnd, bar.callback, code, lParam);
}

// A bar's rectangle kept inside the work area left by the other bars: its
// outer edge and its two ends.
void QueryPos(APPBARDATA& data) {
    // The bar's own strip is left out; otherwise its current position would push it inwards each
    // time it asked again.
    const RECT work = WorkAreaWithout(data.hWnd);
    RECT& rc = data.rc;
    // Only the outer edge is moved, and the inner one stays as asked. With a work area starting at
    // 30, a left bar asking for 0 to 40 gets 30 to 40, and the caller may widen it again.
    switch (data.uEdge) {
    case ABE_LEFT: rc.left = std::max(rc.left, work.left); break;
    case ABE_TOP: rc.top = std::max(rc.top, work.top); break;
    case ABE_RIGHT: rc.right = std::min(rc.right, work.right); break;
    default: rc.bottom = std::min(rc.bottom, work.bottom); break;
    }
    // A vertical bar is limited at its top and bottom, a horizontal one at its left and right, so
    // that it does not run over bars on the neighbouring edges.
    if (data.uEdge == ABE_LEFT || data.uEdge == ABE_RIGHT) {
        rc.top = std::max(rc.top, work.top);
        rc.bottom = std::min(rc.bottom, work.bottom);
    } else {
        rc.left = std::max(rc.left, work.left);
        rc.right = std::min(rc.right, work.right);
    }
}

bool RemoveBar(HWND hwnd) {
    AppBarHost& host = Host();
    for (size_t i = 0; i < host.bars.size(); ++i) {
        if (host.bars[i].hwnd != hwnd) continue;
        // Remembered before the erase, because afterwards index i stands for another bar or none.
        const bool reserved = host.bars[i].reserved;
        ::TavSetDesktopStrip(hwnd, 0, nullptr);
        ::TavSetDesktopBar(hwnd, FALSE);
        host.bars.erase(host.bars.begin() + (long)i);
        // A bar that leaves also gives up its auto-hide edges, so the slot does not keep a window
        // that is no longer registered.
        for (HWND& slot : host.autoHide)
            if (slot == hwnd) slot = NULL;
        // A bar without a strip changes nothing for the others, so the work area and the messages
        // are left out.
        if (reserved) {
            ApplyWorkArea();
            NotifyBars(hwnd, ABN_POSCHANGED, 0);
        }
        return true;
    }
    return false;
}

}  // namespace

void TavSetAutoHideTaskbar(int edge) {
    // Any value outside the four edges switches the auto-hide taskbar off.
    g_autoHideTaskbarEdge = edge >= ABE_LEFT && edge <= ABE_BOTTOM ? edge : -1;
}

void TavSetTaskbarAlwaysOnTop(BOOL onTop) { Host().taskbarOnTop = onTop != FALSE; }

void TavAppBarNotify(UINT code, LPARAM lParam) { NotifyBars(NULL, code, lParam); }

void TavResetAppBars() {
    AppBarHost& host = Host();
    // The desktop is told first, while the list still knows which windows are registered.
    for (const auto& bar : host.bars) {
        ::TavSetDesktopStrip(bar.hwnd, 0, nullptr);
        ::TavSetDesktopBar(bar.hwnd, FALSE);
    }
    host.bars.clear();
    for (HWND& slot : host.autoHide) slot = NULL;
    // The list is empty by now, so this finds no strip and restores the saved work area. The bars
    // themselves get no message.
    ApplyWorkArea();
    host.taskbarOnTop = false;
}

UINT_PTR SHAppBarMessage(DWORD dwMessage, PAPPBARDATA pData) {
    if (pData == nullptr) return 0;
    AppBarHost& host = Host();
    switch (dwMessage) {
    case ABM_GETAUTOHIDEBAR:
        if (!ValidEdge(pData->uEdge)) return 0;
        // A registered window goes before the taskbar state. The taskbar has no window of its own
        // here, so the desktop window stands for it.
        if (host.autoHide[pData->uEdge] != NULL) return (UINT_PTR)host.autoHide[pData->uEdge];
        return g_autoHideTaskbarEdge >= 0 && (int)pData->uEdge == g_autoHideTaskbarEdge
                   ? (UINT_PTR)::GetDesktopWindow()
                   : 0;
    case ABM_GETSTATE:
        return (g_autoHideTaskbarEdge >= 0 ? ABS_AUTOHIDE : 0) | (host.taskbarOnTop ? ABS_ALWAYSONTOP : 0);
    case ABM_GETTASKBARPOS: {
        if (g_autoHideTaskbarEdge < 0) return FALSE;
        const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
        pData->uEdge = (UINT)g_autoHideTaskbarEdge;
        // A hidden taskbar is reported as a two-pixel strip along its edge: at the bottom of a
        // 1080-pixel screen it covers 1078 to 1080.
        switch (g_autoHideTaskbarEdge) {
        case ABE_LEFT: pData->rc = RECT{0, 0, 2, cy}; break;
        case ABE_TOP: pData->rc = RECT{0, 0, cx, 2}; break;
        case ABE_RIGHT: pData->rc = RECT{cx - 2, 0, cx, cy}; break;
        default: pData->rc = RECT{0, cy - 2, cx, cy}; break;
        }
        return TRUE;
    }
    case ABM_NEW:
        // A window can register only once; a second attempt fails and keeps the first entry and
        // its callback message.
        if (!::IsWindow(pData->hWnd) || FindBar(pData->hWnd) != nullptr) return FALSE;
        // A new bar takes no space yet. The edge is only a starting value until ABM_SETPOS stores
        // a real one.
        host.bars.push_back(AppBarEntry{pData->hWnd, pData->uCallbackMessage, ABE_TOP, RECT{}, false});
        ::TavSetDesktopBar(pData->hWnd, TRUE);
        return TRUE;
    case ABM_REMOVE: return RemoveBar(pData->hWnd) ? TRUE : FALSE;
    case ABM_QUERYPOS:
        if (FindBar(pData->hWnd) == nullptr || !ValidEdge(pData->uEdge)) return FALSE;
        // Only the caller's rectangle is adjusted; nothing is stored or reserved until ABM_SETPOS.
        QueryPos(*pData);
        return TRUE;
    case ABM_SETPOS: {
        AppBarEntry* bar = FindBar(pData->hWnd);
        if (bar == nullptr || !ValidEdge(pData->uEdge)) return FALSE;
        QueryPos(*pData);
        // Compared after QueryPos has adjusted the rectangle and before the entry is overwritten.
        // A repeated position then sends no messages, so bars that answer ABN_POSCHANGED by
        // setting the same place do not keep waking each other.
        const bool changed = !bar->reserved || bar->edge != pData->uEdge || !::EqualRect(&bar->rc, &pData->rc);
        // The base must be read before the first strip is applied, or it would already contain the
        // shrunken area and could not be restored.
        if (!host.haveBase) {
            ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &host.baseWork, 0);
            host.haveBase = true;
        }
        bar->edge = pData->uEdge;
        bar->rc = pData->rc;
        bar->reserved = true;
        TellDesktop(*bar);
        if (changed) {
            ApplyWorkArea();
            // Sent last, when the entry and the work area are up to date, because the receivers
            // may query or set their own positions at once.
            NotifyBars(pData->hWnd, ABN_POSCHANGED, 0);
        }
        return TRUE;
    }
    case ABM_SETAUTOHIDEBAR: {
        if (!ValidEdge(pData->uEdge)) return FALSE;
        // A reference, so the assignments below change the host's slot itself.
        HWND& slot = host.autoHide[pData->uEdge];
        if (pData->lParam != 0) {
            const bool taskbar = g_autoHideTaskbarEdge == (int)pData->uEdge;
            // An edge has room for one auto-hide bar, and the taskbar counts as one. The window
            // that already holds the slot may ask again and succeeds.
            if ((slot != NULL && slot != pData->hWnd) || taskbar || !::IsWindow(pData->hWnd)) return FALSE;
            slot = pData->hWnd;
            // An auto-hide bar reserves nothing.
            if (AppBarEntry* bar = FindBar(pData->hWnd); bar != nullptr && bar->reserved) {
                bar->reserved = false;
                TellDesktop(*bar);
                ApplyWorkArea();
                NotifyBars(pData->hWnd, ABN_POSCHANGED, 0);
            }
            return TRUE;
        }
        // Only the holder can clear the slot; a request from any other window fails and changes
        // nothing.
        if (slot != pData->hWnd) return FALSE;
        slot = NULL;
        return TRUE;
    }
    case ABM_ACTIVATE:
    // These two change no state; the answer only says whether the window is registered.
    case ABM_WINDOWPOSCHANGED: return FindBar(pData->hWnd) != nullptr;
    default: return FALSE;
    }
}
