#include "app/RepairRun.h"

#include "app/QuillonView.h"
#include "core/fs.h"
#include "core/process.h"
#include "core/sync.h"
#include "pdf/imagepdf/ImagePdfWriter.h"
#include "user/user.h"


namespace {

// The wait for the rasteriser looks at the queue and the stop flag this often.
constexpr DWORD kRunRasteriserWaitMs = 500;
// Names tried for a fresh work folder before giving up.
constexpr int kRunWorkFolderAttempts = 8;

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

}  // namespace

BOOL DispatchPendingMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The loop around the run ends the program; it must see this too.
            ::PostQuitMessage((int)msg.wParam);
            return FALSE;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

BOOLEAN PumpMessages(LPVOID user, int value) {
    CQuillonView* pView = static_cast<CQuillonView*>(user);
    // Called at every examined byte: while nothing has arrived, the look at
    // the queue costs a read of one word.
    MSG msg;
    if (::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE) && !DispatchPendingMessages() && pView != NULL)
        pView->RequestStop();
    return pView != NULL && pView->IsStopRequested() ? 1 : 0;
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

CString CreateWorkFolder() {
    WCHAR szTemp[MAX_PATH + 1] = {0};
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, szTemp);
    if (n == 0 || n > MAX_PATH) return CString();
    const CString strParent = WithTrailingBackslash(CString(szTemp));
    for (int i = 0; i < kRunWorkFolderAttempts; ++i) {
        const CString strFolder = strParent + L"Taviro-" + NewGuidName();
        if (::CreateDirectoryW(strFolder, NULL)) return strFolder + L"\\";
    }
    return CString();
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
                            HWND hwndOwner, const std::function<BOOL()>& pumpAndAskStop) {
    const CString strParameters = RasteriserParameters(strInput, strOutputFolder);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = hwndOwner;
    info.lpFile = strProgram;
    info.lpParameters = strParameters;
    info.nShow = SW_HIDE;
    if (!::ShellExecuteExW(&info) || info.hProcess == NULL) return RasteriserEnd::NotStarted;
    RasteriserEnd end = RasteriserEnd::Exited;
    for (;;) {
        if (pumpAndAskStop()) {
            ::TerminateProcess(info.hProcess, 1);
            ::WaitForSingleObject(info.hProcess, INFINITE);
            end = RasteriserEnd::Stopped;
            break;
        }
        if (::WaitForSingleObject(info.hProcess, kRunRasteriserWaitMs) != WAIT_TIMEOUT) break;
    }
    ::CloseHandle(info.hProcess);
    return end;
}
