// Help requests: the help file's pages are unpacked into the user's cache
// and the page of the topic asked for opens in the desktop's viewer.
#include "afx_internal.h"

#include "core/path.h"
#include "core/process.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
TAVHELPREQUEST& LastRequest() {
    static TAVHELPREQUEST request;
    return request;
}

void Record(HWND hWnd, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData, BOOL bHtml) {
    TAVHELPREQUEST& r = LastRequest();
    r.hWnd = hWnd;
    r.strHelpFile = lpszHelp != nullptr ? lpszHelp : L"";
    r.nCmd = uCommand;
    r.dwData = dwData;
    r.bHtml = bHtml;
    r.strPage.Empty();
    r.nCount++;
}

void Trace(LPCWSTR lpszFile, LPCWSTR what) {
    CString text;
    text.Format(_T("Help file \"%s\": %s"), lpszFile != nullptr ? lpszFile : L"", what);
    TavAfxTrace(text);
}

// ---------------------------------------------------------------- the file
// A help file is read whole; a larger one is refused as damaged.
constexpr size_t kMaxHelpFileBytes = 16u << 20;
constexpr size_t kMaxHelpPages = 4096;
constexpr size_t kMaxPageName = 64;
constexpr char kHelpMagic[] = "TAVIRO-HELP 1";

struct HelpBook {
    std::string defaultPage;
    std::map<DWORD, std::string> contexts;
    std::map<std::string, std::pair<size_t, size_t>> pages;  // name: offset and size in the file
};

// Page names go into a folder as they stand: letters, digits, '.', '-' and
// '_' only, not starting with a dot.
bool IsPageName(const std::string& name) {
    if (name.empty() || name.size() > kMaxPageName || name[0] == '.') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            return false;
    return true;
}

bool ParseCount(const std::string& text, uint64_t limit, uint64_t& value) {
    if (text.empty() || text.size() > 10) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (uint64_t)(c - '0');
    }
    return value <= limit;
}

// The words of a header line, split at single blanks.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        const size_t blank = line.find(' ', start);
        words.push_back(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) return words;
        start = blank + 1;
    }
}

// Checks the whole file before anything is written; false: damaged.
bool ParseHelpBook(const std::string& bytes, HelpBook& book) {
    size_t at = 0;
    auto nextLine = [&](std::string& line) {
        const size_t end = bytes.find('\n', at);
        if (end == std::string::npos) return false;
        line = bytes.substr(at, end - at);
        at = end + 1;
        return true;
    };
    std::string line;
    if (!nextLine(line) || line != kHelpMagic) return false;
    std::vector<std::pair<DWORD, std::string>> contexts;
    while (at < bytes.size()) {
        if (!nextLine(line)) return false;
        const std::vector<std::string> w = Words(line);
        uint64_t number = 0;
        if (w.size() == 2 && w[0] == "default" && IsPageName(w[1]) && book.defaultPage.empty()) {
            book.defaultPage = w[1];
        } else if (w.size() == 3 && w[0] == "context" && ParseCount(w[1], 0xFFFFFFFFu, number) && IsPageName(w[2])) {
            contexts.emplace_back((DWORD)number, w[2]);
        } else if (w.size() == 3 && w[0] == "page" && IsPageName(w[1]) &&
                   ParseCount(w[2], bytes.size() - at, number)) {
            if (book.pages.count(w[1]) != 0 || book.pages.size() >= kMaxHelpPages) return false;
            // The page's bytes, then the line feed that ends them.
            if (at + number >= bytes.size() || bytes[at + number] != '\n') return false;
            book.pages[w[1]] = {at, (size_t)number};
            at += number + 1;
        } else {
            return false;
        }
    }
    if (book.defaultPage.empty() || book.pages.count(book.defaultPage) == 0) return false;
    for (const auto& [id, page] : contexts) {
        if (book.pages.count(page) == 0 || book.contexts.count(id) != 0) return false;
        book.contexts[id] = page;
    }
    return true;
}

// Reads a regular file whole, without waiting on a pipe or a device.
DWORD ReadHelpFile(const std::string& host, std::string& bytes) {
    const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    struct stat st;
    DWORD error = ERROR_SUCCESS;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
        error = ERROR_FILE_NOT_FOUND;
    else if (!S_ISREG(st.st_mode) || (uint64_t)st.st_size > kMaxHelpFileBytes)
        error = ERROR_BAD_FORMAT;
    else {
        bytes.assign((size_t)st.st_size, '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += (size_t)n;
        }
        // A file that changed size while read is not what was checked.
        char extra;
        if (done != bytes.size() || ::read(fd, &extra, 1) != 0) error = ERROR_BAD_FORMAT;
    }
    ::close(fd);
    return error;
}

// ---------------------------------------------------------------- unpacking
uint64_t Fnv1a64(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The user's own folder for unpacked help: $XDG_CACHE_HOME/taviro/help, or
// ~/.cache/taviro/help; empty when there is no home.
std::string HelpCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (cache != nullptr && cache[0] == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return std::string();
    return base + "/taviro/help";
}

bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        struct stat st;
        if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

bool WriteWhole(const std::string& path, const char* data, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    const bool ok = done == size && ::close(fd) == 0;
    if (done != size) ::close(fd);
    return ok;
}

void RemoveFlatFolder(const std::string& folder) {
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlink((folder + "/" + entry->d_name).c_str());
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

DWORD ErrorOfErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    default: return ERROR_CANNOT_MAKE;
    }
}

// The folder holding the book's pages, one per content: unpacked into a
// fresh folder beside it and renamed into place, so that a folder of that
// name is always whole.
DWORD UnpackHelpBook(const std::string& bytes, const HelpBook& book, std::string& folder) {
    const std::string cache = HelpCacheFolder();
    if (cache.empty()) return ERROR_PATH_NOT_FOUND;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", (unsigned long long)Fnv1a64(bytes));
    folder = cache + "/" + name;
    struct stat st;
    if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_SUCCESS;
    if (!MakeFolders(cache)) return ErrorOfErrno(errno);
    std::string work = cache + "/.unpack-XXXXXX";
    if (::mkdtemp(work.data()) == nullptr) return ErrorOfErrno(errno);
    for (const auto& [page, place] : book.pages) {
        if (!WriteWhole(work + "/" + page, bytes.data() + place.first, place.second)) {
            const int error = errno;
            RemoveFlatFolder(work);
            return ErrorOfErrno(error);
        }
    }
    if (::rename(work.c_str(), folder.c_str()) != 0) {
        const int error = errno;
        RemoveFlatFolder(work);
        // Another call unpacked the same book first.
        if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_SUCCESS;
        return ErrorOfErrno(error);
    }
    return ERROR_SUCCESS;
}

// ---------------------------------------------------------------- opening
// A file address of a host path, its bytes outside the unreserved ones
// written as %XX.
std::wstring FileUrl(const std::string& host) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : host) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("/-._~", c)) {
            url += (char)c;
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return std::wstring(url.begin(), url.end());
}

// How long the viewer is watched for a failure it reports at once (the
// desktop's opener ends with an error when nothing opens web pages).
constexpr DWORD kViewerFailureWaitMs = 700;

// Hands the page to the desktop's opener as a file address, so that it is
// never run as a program. FALSE with ERROR_NO_ASSOCIATION when there is no
// opener or it reports that nothing could show the page.
BOOL OpenPage(const std::string& host) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    const std::wstring url = FileUrl(host);
    info.lpFile = url.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) {
        ::SetLastError(ERROR_NO_ASSOCIATION);
        return FALSE;
    }
    BOOL opened = TRUE;
    if (info.hProcess != nullptr) {
        DWORD code = 0;
        if (::WaitForSingleObject(info.hProcess, kViewerFailureWaitMs) == WAIT_OBJECT_0 &&
            ::GetExitCodeProcess(info.hProcess, &code) && code != 0)
            opened = FALSE;
        ::CloseHandle(info.hProcess);
    }
    ::SetLastError(opened ? ERROR_SUCCESS : ERROR_NO_ASSOCIATION);
    return opened;
}

// What a request names: a page, a context number, or nothing (the book's
// default page).
struct HelpTopic {
    std::string page;
    bool hasContext = false;
    DWORD context = 0;
};

// The file of an HTML help path, which may name a topic inside the file
// ("help.chm::/topic.htm") or a window of the viewer ("help.chm>main").
CString HelpFileOf(LPCWSTR lpszHelp, HelpTopic* topic) {
    CString file = lpszHelp != nullptr ? lpszHelp : L"";
    const int window = file.Find(_T('>'));
    if (window >= 0) file = file.Left(window);
    const int inside = file.Find(_T("::"));
    if (inside >= 0) {
        if (topic != nullptr) {
            CString page = file.Mid(inside + 2);
            page.TrimLeft(_T("/\\"));
            topic->page = TavNarrowUtf8(std::wstring((LPCWSTR)page));
        }
        file = file.Left(inside);
    }
    return file;
}

// Unpacks the help file and opens the topic's page; the reason of a failure
// is left in GetLastError.
BOOL ShowHelp(const CString& file, const HelpTopic& topic) {
    if (file.IsEmpty()) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        Trace(file, L"no help file");
        return FALSE;
    }
    const std::string host = TavPathToPosix(file);
    std::string bytes;
    DWORD error = host.empty() ? ERROR_FILE_NOT_FOUND : ReadHelpFile(host, bytes);
    HelpBook book;
    if (error == ERROR_SUCCESS && !ParseHelpBook(bytes, book)) error = ERROR_BAD_FORMAT;
    std::string folder;
    if (error == ERROR_SUCCESS) error = UnpackHelpBook(bytes, book, folder);
    if (error != ERROR_SUCCESS) {
        ::SetLastError(error);
        Trace(file, error == ERROR_FILE_NOT_FOUND ? L"not found"
                    : error == ERROR_BAD_FORMAT   ? L"not a help file, or damaged"
                                                  : L"its pages could not be unpacked");
        return FALSE;
    }
    std::string page = book.defaultPage;
    if (topic.hasContext) {
        const auto found = book.contexts.find(topic.context);
        if (found != book.contexts.end())
            page = found->second;
        else
            Trace(file, L"no such context: its first page is shown");
    } else if (!topic.page.empty()) {
        if (book.pages.count(topic.page) != 0)
            page = topic.page;
        else
            Trace(file, L"no such topic: its first page is shown");
    }
    const std::string pageHost = folder + "/" + page;
    LastRequest().strPage = TavPathFromPosix(pageHost).c_str();
    if (!OpenPage(pageHost)) {
        Trace(file, L"no viewer could open it");
        return FALSE;
    }
    return TRUE;
}

HelpTopic ContextTopic(DWORD context) {
    HelpTopic topic;
    topic.hasContext = true;
    topic.context = context;
    return topic;
}

// The context of a control in a WM_HELP or WM_CONTEXTMENU request: the
// pairs of control id and context end with a zero id.
HelpTopic ControlTopic(HWND control, ULONG_PTR dwData) {
    const DWORD* pairs = (const DWORD*)dwData;
    const int id = control != nullptr ? ::GetDlgCtrlID(control) : 0;
    for (; pairs != nullptr && pairs[0] != 0; pairs += 2)
        if ((int)pairs[0] == id) return ContextTopic(pairs[1]);
    return HelpTopic();
}
}  // namespace

BOOL WinHelpW(HWND hWndMain, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    Record(hWndMain, lpszHelp, uCommand, dwData, FALSE);
    // The viewer is the desktop's: it closes itself.
    if (uCommand == HELP_QUIT) return TRUE;
    HelpTopic topic;
    switch (uCommand) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP: topic = ContextTopic((DWORD)dwData); break;
    case HELP_WM_HELP:
    case HELP_CONTEXTMENU: topic = ControlTopic(hWndMain, dwData); break;
    default: break;  // contents, index, keywords: the first page
    }
    return ShowHelp(HelpFileOf(lpszHelp, nullptr), topic);
}

HWND HtmlHelpW(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
    Record(hwndCaller, pszFile, uCommand, dwData, TRUE);
    HelpTopic topic;
    switch (uCommand) {
    case HH_CLOSE_ALL:
    case HH_INITIALIZE:
    case HH_UNINITIALIZE: return nullptr;
    case HH_HELP_CONTEXT: topic = ContextTopic((DWORD)dwData); break;
    case HH_DISPLAY_TOPIC: {
        const CString file = HelpFileOf(pszFile, &topic);
        if (topic.page.empty() && dwData != 0) topic.page = TavNarrowUtf8((LPCWSTR)dwData);
        ShowHelp(file, topic);
        return nullptr;
    }
    default: break;
    }
    ShowHelp(HelpFileOf(pszFile, nullptr), topic);
    return nullptr;
}

const TAVHELPREQUEST& TavGetLastHelpRequest() { return LastRequest(); }

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    CWinApp* pApp = AfxGetApp();
    CWnd* pTop = GetTopLevelParent();
    ::WinHelpW(AfxHwndOf(pTop != nullptr ? pTop : this), pApp != nullptr ? pApp->m_pszHelpFilePath : nullptr, nCmd,
               dwData);
}

void CWnd::HtmlHelp(DWORD_PTR dwData, UINT nCmd) {
    CWinApp* pApp = AfxGetApp();
    CWnd* pTop = GetTopLevelParent();
    ::HtmlHelpW(AfxHwndOf(pTop != nullptr ? pTop : this), pApp != nullptr ? pApp->m_pszHelpFilePath : nullptr, nCmd,
                dwData);
}
