#include "app/RepairRun.h"

#include "afx/afx.h"
#include "core/fs.h"
#include "core/path.h"
#include "core/process.h"
#include "core/sync.h"
#include "pdf/BrevantPdfParser.h"
#include "pdf/imagepdf/ImagePdfWriter.h"
#include "user/user.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The wait for the rasteriser looks at the stop flag at least this often; a
// message that arrives ends the wait at once (the window paints, a screen
// reader's question is answered while the rasteriser works).
constexpr DWORD kRunRasteriserWaitMs = 500;
// Names tried for a fresh work folder before giving up.
constexpr int kRunWorkFolderAttempts = 8;
// The longest name the host's file systems keep, in bytes.
constexpr size_t kRunNameLimitBytes = 255;
// A work folder's name: this, the process id in decimal, "-", a GUID name.
constexpr LPCWSTR kRunWorkPrefix = L"Taviro-";

// The longest verdict of the rasteriser that is kept, in bytes.
constexpr size_t kRunVerdictLimit = 1000;
// What is read of the rasteriser's messages, at most (its verdict is last).
constexpr off_t kRunOutputLimit = 64 * 1024;

// Standard output and error for a child process: an anonymous file that the
// child inherits in place of this process's own, read once it has ended.
class RunChildOutput {
public:
    RunChildOutput() : m_fd(::memfd_create("child-output", MFD_CLOEXEC)) {}
    ~RunChildOutput() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RunChildOutput(const RunChildOutput&) = delete;
    RunChildOutput& operator=(const RunChildOutput&) = delete;

    // Calls `start` with descriptors 1 and 2 on the file (a child started
    // in it keeps them), then puts this process's own back.
    template <typename Starter>
    BOOL Start(const Starter& start) {
        // Without the file the child is still started, its output unread.
        if (m_fd < 0) return start();
        std::fflush(stdout);
        std::fflush(stderr);
        int saved[2];
        for (int i = 0; i < 2; ++i) {
            saved[i] = ::fcntl(i + 1, F_DUPFD_CLOEXEC, 3);
            ::dup2(m_fd, i + 1);
        }
        const BOOL bStarted = start();
        for (int i = 0; i < 2; ++i) {
            if (saved[i] >= 0) {
                ::dup2(saved[i], i + 1);
                ::close(saved[i]);
            } else {
                ::close(i + 1);
            }
        }
        return bStarted;
    }

    // The last part of what was written.
    std::string Read() const {
        std::string text;
        if (m_fd < 0) return text;
        const off_t size = ::lseek(m_fd, 0, SEEK_END);
        if (size <= 0) return text;
        const off_t from = size > kRunOutputLimit ? size - kRunOutputLimit : 0;
        text.resize((size_t)(size - from));
        const ssize_t n = ::pread(m_fd, text.data(), text.size(), from);
        text.resize(n > 0 ? (size_t)n : 0);
        return text;
    }

private:
    int m_fd;
};

bool RunIsLink(DWORD dwAttributes) { return (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

bool RunIsDots(LPCWSTR name) { return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0; }

// The text after the last backslash.
CString RunFileNameOf(const CString& strPath) { return strPath.Mid(strPath.ReverseFind(L'\\') + 1); }

bool RunExists(const CString& strPath) { return ::GetFileAttributesW(strPath) != INVALID_FILE_ATTRIBUTES; }

CString RunNumberedName(int n, const CString& strName) {
    CString strNumbered;
    strNumbered.Format(L"(%d)%s", n, (LPCWSTR)strName);
    return strNumbered;
}

// The user's temporary folder with its backslash; empty when unknown.
CString RunTempFolder() {
    WCHAR szTemp[MAX_PATH + 1] = {0};
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, szTemp);
    if (n == 0 || n > MAX_PATH) return CString();
    return WithTrailingBackslash(CString(szTemp));
}

// "Temp" beside the program, with its backslash; empty without a program
// folder.
CString RunProgramTempFolder(const CString& strProgramFolder) {
    if (strProgramFolder.IsEmpty()) return CString();
    return WithTrailingBackslash(strProgramFolder) + L"Temp\\";
}

bool RunIsHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'); }

// "Taviro-<digits>-{8-4-4-4-12 upper-case hex}" and nothing else.
bool RunParseWorkFolderName(const std::wstring& name, DWORD& dwProcessId) {
    const size_t nPrefix = wcslen(kRunWorkPrefix);
    if (name.compare(0, nPrefix, kRunWorkPrefix) != 0) return false;
    size_t i = nPrefix;
    unsigned long long id = 0;
    while (i < name.size() && name[i] >= L'0' && name[i] <= L'9' && i - nPrefix < 10) id = id * 10 + (name[i++] - L'0');
    if (i == nPrefix || id == 0 || id > 0xFFFFFFFFull || i >= name.size() || name[i] != L'-') return false;
    const std::wstring guid = name.substr(i + 1);
    static const wchar_t kShape[] = L"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (guid.size() != wcslen(kShape)) return false;
    for (size_t k = 0; k < guid.size(); ++k)
        if (kShape[k] == L'x' ? !RunIsHexDigit(guid[k]) : guid[k] != kShape[k]) return false;
    dwProcessId = (DWORD)id;
    return true;
}

}  // namespace

BOOL DispatchPendingMessages(const std::function<BOOL(MSG&)>& preDispatch) {
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The loop around the run ends the program; it must see this too.
            ::PostQuitMessage((int)msg.wParam);
            return FALSE;
        }
        if (preDispatch && preDispatch(msg)) continue;
        // The windows' own pre-translation first, as the program's loop
        // gives it (Tab, the Alt keys, the frame's accelerators).
        CWinThread* pThread = AfxGetThread();
        if (pThread != NULL && pThread->PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

namespace {

// What arrived, dispatched; kept out of the callback's own path.
[[gnu::noinline]] void RunPumpPending(const RunPumpContext* pContext) {
    static const std::function<BOOL(MSG&)> s_none;
    if (!DispatchPendingMessages(pContext != NULL ? pContext->preDispatch : s_none) && pContext != NULL &&
        pContext->onQuit)
        pContext->onQuit();
}

}  // namespace

BOOLEAN PumpMessages(LPVOID user, int value) {
    const RunPumpContext* pContext = static_cast<const RunPumpContext*>(user);
    // Called at every examined byte: while nothing has arrived, the look at
    // the queue costs a read of one word.
    MSG msg;
    if (::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE)) RunPumpPending(pContext);
    return pContext != NULL && pContext->bStop ? 1 : 0;
}

BOOL FitsNameLimit(const CString& strPath) {
    return TavNarrowUtf8((LPCWSTR)RunFileNameOf(strPath)).size() <= kRunNameLimitBytes;
}

CString CompletionText(int nRepaired, int nFailed, RunEnd end, int nStopped, int nNotProcessed) {
    CString strText;
    if (end == RunEnd::Stopped) {
        CString strCounts;
        const struct {
            int n;
            LPCWSTR what;
        } counts[] = {{nRepaired, L"repaired"}, {nFailed, L"failed"}, {nStopped, L"stopped"},
                      {nNotProcessed, L"not processed"}};
        for (const auto& c : counts) {
            if (c.n <= 0) continue;
            CString strOne;
            strOne.Format(L"%d file(s) %s", c.n, c.what);
            strCounts += (strCounts.IsEmpty() ? L"" : L", ") + strOne;
        }
        if (nRepaired > 0)
            strText = L"File repair process was stopped. " + strCounts +
                      L". Repaired file(s) have been saved to the following location:";
        else if (!strCounts.IsEmpty())
            strText = L"File repair process was stopped. No file was repaired: " + strCounts + L". Target location:";
        else
            strText = L"File repair process was stopped. Target location:";
        return strText;
    }
    if (nFailed <= 0) return strText;
    if (nRepaired <= 0)
        strText.Format(L"File repair process is completed. No file could be repaired: %d file(s) failed. "
                       L"Target location:",
                       nFailed);
    else
        strText.Format(L"File repair process is completed. %d file(s) repaired, %d file(s) failed. Repaired "
                       L"file(s) have been saved to the following location:",
                       nRepaired, nFailed);
    return strText;
}

CString WithTrailingBackslash(const CString& strPath) {
    if (!strPath.IsEmpty() && strPath[strPath.GetLength() - 1] == L'\\') return strPath;
    return strPath + L"\\";
}

CString MakeUniqueFolderName(const CString& strTargetFolder, const CString& strSource) {
    CString strName = RunFileNameOf(strSource);
    strName.MakeUpper();
    CString strFolder = strTargetFolder + strName;
    for (int n = 1; RunExists(strFolder); ++n) strFolder = strTargetFolder + RunNumberedName(n, strName);
    return strFolder;
}

CString CreateOutputFolder(const CString& strTargetFolder, const CString& strSource, DWORD& dwError) {
    CString strName = RunFileNameOf(strSource);
    strName.MakeUpper();
    dwError = ERROR_SUCCESS;
    for (int n = 0; n < INT_MAX; ++n) {
        const CString strFolder = strTargetFolder + (n == 0 ? strName : RunNumberedName(n, strName));
        if (RunExists(strFolder)) continue;
        if (::CreateDirectoryW(strFolder, NULL)) return strFolder;
        dwError = ::GetLastError();
        // Someone made it between the test and the creation: the next name.
        if (dwError != ERROR_ALREADY_EXISTS && dwError != ERROR_FILE_EXISTS) return CString();
    }
    return CString();
}

void ListFilesInFolder(CStringList& names, CString strFolder) {
    const CString strPrefix = WithTrailingBackslash(strFolder);
    WIN32_FIND_DATAW fd;
    HANDLE hFind = ::FindFirstFileW(strPrefix + L"*", &fd);
    if (hFind == INVALID_HANDLE_VALUE) return;
    do {
        if (RunIsDots(fd.cFileName) || (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const CString strPath = strPrefix + fd.cFileName;
        if (!RunExists(strPath) && !RunIsLink(fd.dwFileAttributes)) continue;
        // Changing a link's attributes would change what it leads to.
        if (!RunIsLink(fd.dwFileAttributes)) ::SetFileAttributesW(strPath, FILE_ATTRIBUTE_NORMAL);
        names.AddTail(CString(fd.cFileName));
    } while (::FindNextFileW(hFind, &fd));
    ::FindClose(hFind);
}

BOOL DeleteFolderTree(CString strFolder) {
    if (strFolder.IsEmpty()) return FALSE;
    while (strFolder.GetLength() > 1 && strFolder[strFolder.GetLength() - 1] == L'\\')
        strFolder = strFolder.Left(strFolder.GetLength() - 1);
    const DWORD dwAttributes = ::GetFileAttributesW(strFolder);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY) || RunIsLink(dwAttributes))
        return FALSE;
    const CString strPrefix = strFolder + L"\\";
    WIN32_FIND_DATAW fd;
    HANDLE hFind = ::FindFirstFileW(strPrefix + L"*", &fd);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            if (RunIsDots(fd.cFileName)) continue;
            const CString strPath = strPrefix + fd.cFileName;
            if (RunIsLink(fd.dwFileAttributes)) {
                ::DeleteFileW(strPath);  // the link itself
            } else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DeleteFolderTree(strPath);
            } else {
                ::SetFileAttributesW(strPath, FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(strPath);
            }
        } while (::FindNextFileW(hFind, &fd));
        ::FindClose(hFind);
    }
    return ::RemoveDirectoryW(strFolder);
}

BOOL RemoveWorkFolder(const CString& strWorkFolder, const CString& strProgramFolder) {
    const BOOL bRemoved = DeleteFolderTree(strWorkFolder);
    const CString strProgramTemp = RunProgramTempFolder(strProgramFolder);
    // Only an empty "Temp" goes: another run, or what else lies there, keeps it.
    if (!strProgramTemp.IsEmpty() && strWorkFolder.Left(strProgramTemp.GetLength()) == strProgramTemp)
        ::RemoveDirectoryW(strProgramTemp.Left(strProgramTemp.GetLength() - 1));
    return bRemoved;
}

CString CreateWorkFolder(const CString& strProgramFolder) {
    CString strName;
    strName.Format(L"%s%u-", (LPCWSTR)kRunWorkPrefix, (unsigned)::GetCurrentProcessId());
    const CString strProgramTemp = RunProgramTempFolder(strProgramFolder);
    if (!strProgramTemp.IsEmpty()) {
        for (int i = 0; i < kRunWorkFolderAttempts; ++i) {
            // Made again should another run have removed it meanwhile.
            ::CreateDirectoryW(strProgramTemp.Left(strProgramTemp.GetLength() - 1), NULL);
            const CString strFolder = strProgramTemp + strName + NewGuidName();
            if (::CreateDirectoryW(strFolder, NULL)) return strFolder + L"\\";
            const DWORD dwError = ::GetLastError();
            if (dwError != ERROR_ALREADY_EXISTS && dwError != ERROR_PATH_NOT_FOUND) break;
        }
    }
    // "Temp" cannot be written (an installed program's folder often cannot).
    const CString strParent = RunTempFolder();
    if (strParent.IsEmpty()) return CString();
    for (int i = 0; i < kRunWorkFolderAttempts; ++i) {
        const CString strFolder = strParent + strName + NewGuidName();
        if (::CreateDirectoryW(strFolder, NULL)) return strFolder + L"\\";
    }
    return CString();
}

int RemoveStaleWorkFolders(const CString& strProgramFolder) {
    CStringList stale;
    for (const CString& strParent : {RunProgramTempFolder(strProgramFolder), RunTempFolder()}) {
        if (strParent.IsEmpty()) continue;
        WIN32_FIND_DATAW fd;
        HANDLE hFind = ::FindFirstFileW(strParent + kRunWorkPrefix + L"*", &fd);
        if (hFind == INVALID_HANDLE_VALUE) continue;
        do {
            DWORD dwOwner = 0;
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || RunIsLink(fd.dwFileAttributes) ||
                !RunParseWorkFolderName(fd.cFileName, dwOwner) || dwOwner == ::GetCurrentProcessId())
                continue;
            // A process of that number still running keeps its folder, whoever
            // it is.
            if (HANDLE hProcess = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwOwner)) {
                ::CloseHandle(hProcess);
                continue;
            }
            stale.AddTail(strParent + fd.cFileName);
        } while (::FindNextFileW(hFind, &fd));
        ::FindClose(hFind);
    }
    int nRemoved = 0;
    for (POSITION pos = stale.GetHeadPosition(); pos != NULL;) {
        const CString strFolder = stale.GetNext(pos);
        // What the engine noted it had made outside the folder goes first.
        RemoveRepairLeftovers(strFolder + L"\\");
        nRemoved += RemoveWorkFolder(strFolder, strProgramFolder) ? 1 : 0;
    }
    return nRemoved;
}

CString GetExecutableFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(NULL, buffer.data(), (DWORD)buffer.size());
        if (n == 0) return CString();
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const size_t slash = buffer.rfind(L'\\');
    return slash == std::wstring::npos ? CString() : CString(buffer.substr(0, slash + 1).c_str());
}

CString RasteriserParameters(const CString& strInput, const CString& strOutputFolder) {
    std::wstring text = L"ostrelposter ";
    text += TavQuoteArgument((LPCWSTR)strInput);
    text += L"  ";
    text += TavQuoteArgument((LPCWSTR)strOutputFolder);
    return CString(text.c_str());
}

RasteriserEnd RunRasteriser(const CString& strProgram, const CString& strInput, const CString& strOutputFolder,
                            HWND hwndOwner, const std::function<BOOL()>& pumpAndAskStop, CString* pstrFailure) {
    if (pstrFailure != NULL) pstrFailure->Empty();
    const CString strParameters = RasteriserParameters(strInput, strOutputFolder);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | TAV_SEE_MASK_END_WITH_CALLER;
    info.hwnd = hwndOwner;
    info.lpFile = strProgram;
    info.lpParameters = strParameters;
    info.nShow = SW_HIDE;
    // What the rasteriser and the programs it runs say is read here, never
    // passed on to the terminal.
    RunChildOutput output;
    if (!output.Start([&] { return ::ShellExecuteExW(&info); }) || info.hProcess == NULL)
        return RasteriserEnd::NotStarted;
    RasteriserEnd end = RasteriserEnd::Exited;
    for (;;) {
        if (pumpAndAskStop()) {
            ::TerminateProcess(info.hProcess, 1);
            ::WaitForSingleObject(info.hProcess, INFINITE);
            end = RasteriserEnd::Stopped;
            break;
        }
        const DWORD dwWait =
            ::MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, kRunRasteriserWaitMs, QS_ALLINPUT);
        if (dwWait == WAIT_OBJECT_0 || dwWait == WAIT_FAILED) break;
    }
    DWORD dwExit = 0;
    ::GetExitCodeProcess(info.hProcess, &dwExit);
    ::CloseHandle(info.hProcess);
    if (end == RasteriserEnd::Exited && dwExit != 0 && pstrFailure != NULL)
        *pstrFailure = RasteriserFailure(output.Read());
    return end;
}

CString RasteriserFailure(const std::string& strOutput) {
    // Its own lines start with its name; the tools it runs are relayed as
    // "Halvex: tool: ..." and only its verdict, the last own line, counts.
    static const std::string kOwn = "Halvex: ";
    std::string verdict;
    size_t start = 0;
    while (start < strOutput.size()) {
        size_t end = strOutput.find('\n', start);
        if (end == std::string::npos) end = strOutput.size();
        const std::string line = strOutput.substr(start, end - start);
        start = end + 1;
        if (line.compare(0, kOwn.size(), kOwn) != 0) continue;
        const std::string rest = line.substr(kOwn.size());
        const size_t colon = rest.find(": ");
        const bool relayed = colon != std::string::npos && colon > 0 &&
                             rest.find_first_of(" /", 0) >= colon;  // "tool: ..."
        if (!relayed) verdict = rest;
    }
    if (verdict.empty()) verdict = "the page rasteriser failed";
    if (verdict.size() > kRunVerdictLimit) verdict.resize(kRunVerdictLimit);
    return CString(TavWidenUtf8(verdict).c_str());
}
