// Help requests: the help file opens in the desktop's viewer for its type.
#include "afx_internal.h"

#include "core/process.h"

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
    r.nCount++;
}

void Trace(LPCWSTR lpszFile, LPCWSTR what) {
    CString text;
    text.Format(_T("Help file \"%s\": %s"), lpszFile != nullptr ? lpszFile : L"", what);
    TavAfxTrace(text);
}

// The file of an HTML help path, which may name a topic inside the file
// ("help.chm::/topic.htm") or a window of the viewer ("help.chm>main").
CString HelpFileOf(LPCWSTR lpszHelp) {
    CString file = lpszHelp != nullptr ? lpszHelp : L"";
    const int topic = file.Find(_T("::"));
    if (topic >= 0) file = file.Left(topic);
    const int window = file.Find(_T('>'));
    if (window >= 0) file = file.Left(window);
    return file;
}

// Hands the help file to the desktop's opener, never running it.
// A missing file, a folder or no opener fail with the reason set.
BOOL OpenHelpFile(const CString& file) {
    if (file.IsEmpty()) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        Trace(file, L"no help file");
        return FALSE;
    }
    const DWORD attributes = ::GetFileAttributesW(file);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        Trace(file, L"not found");
        return FALSE;
    }
    if (!::TavOpenWithDesktop(file)) {
        Trace(file, L"no viewer could open it");
        return FALSE;
    }
    return TRUE;
}
}  // namespace

BOOL WinHelpW(HWND hWndMain, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    Record(hWndMain, lpszHelp, uCommand, dwData, FALSE);
    // The viewer is the desktop's: it closes itself.
    if (uCommand == HELP_QUIT) return TRUE;
    return OpenHelpFile(HelpFileOf(lpszHelp));
}

HWND HtmlHelpW(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
    Record(hwndCaller, pszFile, uCommand, dwData, TRUE);
    switch (uCommand) {
    case HH_CLOSE_ALL:
    case HH_INITIALIZE:
    case HH_UNINITIALIZE: return nullptr;
    default: break;
    }
    OpenHelpFile(HelpFileOf(pszFile));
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
