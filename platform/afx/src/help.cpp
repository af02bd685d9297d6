// Help requests: recorded, since no help viewer exists here.
#include "afx_internal.h"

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
    CString text;
    text.Format(_T("Help request (no help viewer): file \"%s\", command 0x%x, data 0x%llx"), (LPCTSTR)r.strHelpFile,
                uCommand, (unsigned long long)dwData);
    TavAfxTrace(text);
}
}  // namespace

BOOL WinHelpW(HWND hWndMain, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    Record(hWndMain, lpszHelp, uCommand, dwData, FALSE);
    return TRUE;
}

HWND HtmlHelpW(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
    Record(hwndCaller, pszFile, uCommand, dwData, TRUE);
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
