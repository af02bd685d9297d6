// The thread's message loop, the application object, its registry profile,
// the recent-file list and the command line.
#include "afx_internal.h"
#include "controls/controls.h"
#include "controls/stddlg.h"
#include "afx/commdlg.h"
#include "afx/docview.h"
#include "afx/menu.h"
#include "afx/olemsgfilter.h"

#include "registry/registry.h"

#include <cstring>
#include <vector>

// Runs a program from start to end: AfxWinMain fills in the application object, calls
// InitInstance, and Run alternates between idle work and PumpMessage until WM_QUIT arrives. A
// fetched message passes PreTranslateMessage first and is dispatched only if it is not taken
// there. The first CWinApp constructed becomes g_pApp, which the global access functions, the
// message boxes and the recent-file list rely on. Settings live under the current user's registry
// key, so SetRegistryKey has to be called before LoadStdProfileSettings reads them. Command-line
// arguments are gathered in a CCommandLineInfo, which ProcessShellCommand then acts on.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
// Set by the first CWinApp constructed and cleared by its destructor, so it is null before and
// after that object's life. The functions below test for this.
CWinApp* g_pApp = nullptr;
// Null means that message boxes go to the platform's MessageBoxW.
TAVMESSAGEBOXPROC g_pfnMessageBox = nullptr;
}  // namespace

// ---------------------------------------------------------------- global access
CWinApp* AfxGetApp() { return g_pApp; }

// A thread without a thread object of its own gets the application object, and null if there is
// none either.
CWinThread* AfxGetThread() {
    CWinThread* p = AfxGetThreadState()->pThread;
    return p != nullptr ? p : g_pApp;
}

CWnd* AfxGetMainWnd() {
    CWinThread* t = AfxGetThread();
    return t != nullptr ? t->GetMainWnd() : nullptr;
}

// Both come from the module state current on the thread (AFX_MANAGE_STATE).
HINSTANCE AfxGetInstanceHandle() {
    // The fallbacks chain: no resource handle means the instance handle, and no instance handle
    // means the program's own instance.
    HINSTANCE h = AfxGetModuleState()->m_hCurrentInstanceHandle;
    return h != nullptr ? h : TAV_EXE_INSTANCE;
}
HINSTANCE AfxGetResourceHandle() {
    HINSTANCE h = AfxGetModuleState()->m_hCurrentResourceHandle;
    return h != nullptr ? h : AfxGetInstanceHandle();
}
// Setting null makes AfxGetResourceHandle fall back to the instance handle again.
void AfxSetResourceHandle(HINSTANCE hInstResource) { AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource; }
LPCTSTR AfxGetAppName() { return g_pApp != nullptr ? g_pApp->m_pszAppName : _T(""); }

// Returns the previous procedure so that a caller can put it back later.
TAVMESSAGEBOXPROC TavSetMessageBoxProc(TAVMESSAGEBOXPROC proc) {
    TAVMESSAGEBOXPROC old = g_pfnMessageBox;
    g_pfnMessageBox = proc;
    return old;
}

int TavShowMessageBox(HWND hWnd, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    if (g_pfnMessageBox != nullptr) return g_pfnMessageBox(hWnd, lpszText, lpszCaption, nType);
    return ::MessageBoxW(hWnd, lpszText, lpszCaption, nType);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    // Only a null caption is replaced by the application's name; an empty one is shown as it is.
    if (lpszCaption == nullptr) lpszCaption = AfxGetAppName();
    return TavShowMessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    // With an application object its DoMessageBox supplies the caption and the owner window.
    // Without one the box has no owner and an empty caption.
    if (g_pApp != nullptr) return g_pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return TavShowMessageBox(nullptr, lpszText, _T(""), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    // -1 means that no help id was given; the prompt's own id then serves as one.
    if (nIDHelp == (UINT)-1) nIDHelp = nIDPrompt;
    return AfxMessageBox(text, nType, nIDHelp);
}

void AfxEnableControlContainer() {
    if (g_pApp != nullptr) g_pApp->m_bControlContainer = TRUE;
}
BOOL AfxOleGetUserCtrl() { return TRUE; }

// ---------------------------------------------------------------- CWinThread
CWinThread::CWinThread() {
    // This is the id of the thread that runs the constructor.
    m_nThreadID = ::GetCurrentThreadId();
}

CWinThread::~CWinThread() {
    delete m_pMessageFilter;
    AFX_THREAD_STATE* state = AfxGetThreadState();
    // Another thread object may have been made current since, so the pointer is cleared only if it
    // still names this one.
    if (state->pThread == this) state->pThread = nullptr;
}

CWnd* CWinThread::GetMainWnd() {
    // An active window, when set, takes precedence over the main window, so this can differ from
    // m_pMainWnd.
    if (m_pActiveWnd != nullptr) return m_pActiveWnd;
    return m_pMainWnd;
}

int CWinThread::ExitInstance() {
    // PumpMessage leaves WM_QUIT in m_msgCur, so wParam is the code given to PostQuitMessage:
    // PostQuitMessage(3) makes this return 3.
    return (int)m_msgCur.wParam;
}

// TRUE means that idle work should start over after this message. Run asks once the message has
// been handled.
BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // Mouse moves that do not move, and the caret's blink, do not restart idle work.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // Position and message must both match the last mouse move. A WM_NCMOUSEMOVE at the point
        // of an earlier WM_MOUSEMOVE therefore still counts as new.
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

// TRUE means that the message is used up and PumpMessage must not dispatch it.
BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd == nullptr) {
        // Thread messages go to the thread's own message map.
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(pMsg->message, 0, 0);
        // A thread message has no window to be dispatched to, so its handler is called here and
        // its result decides whether the message is used up.
        if (e != nullptr) {
            AFX_MSGCALL call;
            call.nMsg = pMsg->message;
            call.wParam = pMsg->wParam;
            call.lParam = pMsg->lParam;
            return e->pfn(this, call);
        }
        return FALSE;
    }
    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(AfxHwndOf(pMainWnd), pMsg)) return TRUE;
    // Messages of windows outside the main window's tree (modeless
    // dialogs, floating frames) still reach the main window.
    if (pMainWnd != nullptr) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd != nullptr && pWnd->GetTopLevelParent() != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    // A reference, not a copy: the fetched message stays in m_msgCur, where Run, IsIdleMessage and
    // ExitInstance read it.
    MSG& msg = m_msgCur;
    // GetMessage returns 0 for WM_QUIT; the FALSE passed on here is what ends Run.
    if (!::GetMessageW(&msg, nullptr, 0, 0)) return FALSE;
    // Stored before the message is handled, so that code running during its handling finds it in
    // the thread state.
    AfxGetThreadState()->msgCur = msg;
    // WM_KICKIDLE is fetched but goes no further. Its use is to wake the loop: IsIdleMessage
    // answers TRUE for it, so idle work starts again.
    if (msg.message != WM_KICKIDLE && !PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

namespace {

// The command update of one visible window and everything in it.
void IdleUpdateWindowTree(CWnd* pWnd) {
    // The window itself is updated first, since the call after it covers only the windows below
    // it.
    AfxCallWndProc(pWnd, pWnd->m_hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
    pWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
}

// The thread's other top-level frames (floating frames, popup menus):
// their commands are updated as the main window's are.
BOOL CALLBACK CollectThreadFrame(HWND hwnd, LPARAM lParam) {
    // Looks up without making a temporary object, so a window that has no lasting window object is
    // passed over.
    CWnd* pWnd = CWnd::FromHandlePermanent(hwnd);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    // TRUE keeps the enumeration going, also after a window that was not collected.
    return TRUE;
}

}  // namespace

BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        // Update the commands of the main window and of every other
        // visible frame of the thread.
        CWnd* pMainWnd = m_pMainWnd;
        const HWND hwndMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
        if (hwndMain != nullptr && pMainWnd->IsWindowVisible()) IdleUpdateWindowTree(pMainWnd);
        // Handles are collected first and updated afterwards, because an update can run handlers
        // that create or destroy windows while the enumeration is still under way.
        std::vector<HWND> frames;
        ::EnumThreadWindows(::GetCurrentThreadId(), &CollectThreadFrame, reinterpret_cast<LPARAM>(&frames));
        for (HWND hwnd : frames) {
            // An update may close other frames: each is looked up again.
            CWnd* pFrame = CWnd::FromHandlePermanent(hwnd);
            // The main window has had its update above. The other tests drop frames that an
            // earlier update destroyed, detached or hid.
            if (hwnd == hwndMain || pFrame == nullptr || !::IsWindow(hwnd) || !::IsWindowVisible(hwnd)) continue;
            IdleUpdateWindowTree(pFrame);
        }
    } else if (lCount >= 0) {
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }
    return lCount < 0;
}

// Idle calls happen only while the queue is empty and get the counts 0, 1, 2 and so on until
// OnIdle returns FALSE. After that PumpMessage waits in GetMessage, so a quiet program uses no
// processor time.
int CWinThread::Run() {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    MSG msg;
    for (;;) {
        // PM_NOREMOVE only looks; the message stays in the queue for PumpMessage to fetch.
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        // Handles messages until the queue is empty before idle work gets another turn. WM_QUIT
        // leaves both loops through ExitInstance.
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                // Counting from 0 again makes the next idle call repeat the command update, since
                // the message may have changed what the commands depend on.
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

// For loops nested inside a handler: going through the thread object keeps PreTranslateMessage in
// effect there. FALSE means that WM_QUIT has been taken off the queue, so an outer loop will not
// see it unless it is posted again.
BOOL AfxInternalPumpMessage() {
    CWinThread* t = AfxGetThread();
    if (t != nullptr) return t->PumpMessage();
    MSG msg;
    if (!::GetMessageW(&msg, nullptr, 0, 0)) return FALSE;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return TRUE;
}

// ---------------------------------------------------------------- CWinApp
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

// A copy of a global block; NULL for none.
HGLOBAL CopyGlobal(HGLOBAL block) {
    if (block == nullptr) return nullptr;
    const SIZE_T size = ::GlobalSize(block);
    // An empty block is treated like none. GHND gives a movable, zero-filled block, which
    // GlobalLock must turn into a pointer before use.
    HGLOBAL copy = size > 0 ? ::GlobalAlloc(GHND, size) : nullptr;
    if (copy == nullptr) return nullptr;
    void* to = ::GlobalLock(copy);
    const void* from = ::GlobalLock(block);
    if (to != nullptr && from != nullptr) std::memcpy(to, from, size);
    if (from != nullptr) ::GlobalUnlock(block);
    if (to != nullptr) ::GlobalUnlock(copy);
    return copy;
}

// Replaces a block with a copy of another (keeps it when there is none).
void TakeCopy(HGLOBAL& mine, HGLOBAL theirs) {
    if (theirs == nullptr) return;
    // The copy is made before the old block is freed, so running out of memory leaves the old
    // settings in place.
    HGLOBAL copy = CopyGlobal(theirs);
    if (copy == nullptr) return;
    if (mine != nullptr) ::GlobalFree(mine);
    mine = copy;
}

}  // namespace

// The printer choice is carried from one dialog to the next: in as copies before DoModal, and back
// out only on IDOK, so a cancelled dialog leaves the application's settings unchanged.
INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    if (pPD == nullptr) return IDCANCEL;
    // The dialog frees its own blocks: it gets copies of ours.
    TakeCopy(pPD->m_pd.hDevMode, m_hDevMode);
    TakeCopy(pPD->m_pd.hDevNames, m_hDevNames);
    const INT_PTR result = pPD->DoModal();
    if (result == IDOK) {
        TakeCopy(m_hDevMode, pPD->m_pd.hDevMode);
        TakeCopy(m_hDevNames, pPD->m_pd.hDevNames);
    }
    return result;
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) {
    if (pPrintDlg == nullptr) return FALSE;
    // The system is asked only while one of the blocks is missing; later calls answer from the
    // stored pair, including a choice made in DoPrintDialog.
    if (m_hDevMode == nullptr || m_hDevNames == nullptr) {
        PRINTDLG defaults{};
        defaults.lStructSize = sizeof defaults;
        // PD_RETURNDEFAULT fills in the default printer without showing a dialog. It requires both
        // handles to be null on entry, which the zeroed structure provides.
        defaults.Flags = PD_RETURNDEFAULT;
        if (!::PrintDlgW(&defaults)) return FALSE;
        TakeCopy(m_hDevMode, defaults.hDevMode);
        TakeCopy(m_hDevNames, defaults.hDevNames);
        // PrintDlg hands these blocks to the caller. The application has its own copies by now, so
        // the originals are freed.
        if (defaults.hDevMode != nullptr) ::GlobalFree(defaults.hDevMode);
        if (defaults.hDevNames != nullptr) ::GlobalFree(defaults.hDevNames);
    }
    // The caller's structure gets copies of its own, and a block it already held is freed when it
    // is replaced.
    TakeCopy(pPrintDlg->hDevMode, m_hDevMode);
    TakeCopy(pPrintDlg->hDevNames, m_hDevNames);
    return m_hDevMode != nullptr && m_hDevNames != nullptr;
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog dialog(TRUE);
    dialog.m_pd.Flags &= ~(DWORD)PD_RETURNDC;  // setup makes no printer DC
    DoPrintDialog(&dialog);
}

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    // The pointer is kept without copying, so the string must outlive the application object. A
    // null name is filled in later by AfxWinInit.
    m_pszAppName = lpszAppName;
    // The application object is the process's one; a second one (or a
    // temporary one) does not replace the first.
    if (g_pApp == nullptr) {
        g_pApp = this;
        AfxGetThreadState()->pThread = this;
    }
}

CWinApp::~CWinApp() {
    if (m_hDevMode != nullptr) ::GlobalFree(m_hDevMode);
    if (m_hDevNames != nullptr) ::GlobalFree(m_hDevNames);
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    while (!m_templateList.IsEmpty()) delete (CDocTemplate*)m_templateList.RemoveHead();
    if (g_pApp == this) g_pApp = nullptr;
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->pThread == this) state->pThread = nullptr;
    // These strings come from DupString, which uses malloc, so they go back through free and not
    // delete.
    auto freeString = [](LPCTSTR& p) {
        free((void*)p);
        p = nullptr;
    };
    // A name may also point to a string the application does not own, such as a literal; the flags
    // tell which ones to free. m_pszExeName can share m_pszAppName's memory and is not freed
    // separately.
    if (m_bOwnsRegistryKey) freeString(m_pszRegistryKey);
    if (m_bOwnsProfileName) freeString(m_pszProfileName);
    if (m_bOwnsAppName) freeString(m_pszAppName);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    // The list exists only after LoadStdProfileSettings was called with a nonzero count.
    if (m_pRecentFileList != nullptr) SaveStdProfileSettings();
    AfxOleTerm();  // what AfxOleInit started
    return (int)m_msgCur.wParam;
}

int CWinApp::Run() {
    if (m_pMainWnd == nullptr) {
        // Nothing to run without a main window.
        ::PostQuitMessage(0);
    }
    // Entered without a main window too: the quit message posted above then ends the loop with
    // code 0, and ExitInstance still runs.
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return CWinThread::PreTranslateMessage(pMsg); }

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
    // An empty caption stands in for a null one, because MessageBox titles the box "Error" when
    // the caption is null.
    LPCTSTR caption = (m_pszAppName != nullptr && *m_pszAppName) ? m_pszAppName : _T("");
    CWnd* pOwner = CWnd::GetSafeOwner(nullptr);
    return TavShowMessageBox(AfxHwndOf(pOwner), lpszPrompt, caption, nType);
}

void CWinApp::OnAppExit() {
    // Sends WM_CLOSE instead of destroying the window, so that its close handling can still ask
    // the user or refuse.
    if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    CWnd* pMainWnd = AfxGetMainWnd();
    // A main window object without a window handle cannot own the help request, so help is then
    // opened with no owner and the application's help file.
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) pMainWnd->WinHelp(dwData, nCmd);
    else ::WinHelpW(nullptr, m_pszHelpFilePath, nCmd, dwData);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const { return ::LoadCursorW(AfxGetResourceHandle(), lpszResourceName); }
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}
// A null instance selects the system's predefined cursors instead of the program's resources.
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursorW(nullptr, lpszCursorName); }

// ---------------------------------------------------------------- registry profile
static LPCTSTR DupString(LPCTSTR s) {
    if (s == nullptr) return nullptr;
    // The extra place holds the terminator: "abc" takes 4 characters, which wmemcpy copies in one
    // go.
    size_t n = wcslen(s) + 1;
    wchar_t* p = (wchar_t*)malloc(n * sizeof(wchar_t));
    if (p == nullptr) AfxThrowMemoryException();
    wmemcpy(p, s, n);
    return p;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    // The old key is freed only if it is ours; one set directly by the program is left alone.
    if (m_bOwnsRegistryKey) free((void*)m_pszRegistryKey);
    m_pszRegistryKey = DupString(lpszRegistryKey);
    m_bOwnsRegistryKey = TRUE;
    // The profile is named after the application.
    if (m_bOwnsProfileName) free((void*)m_pszProfileName);
    // The application's name is copied as it is now. A later change of m_pszAppName does not move
    // the profile.
    m_pszProfileName = DupString(m_pszAppName != nullptr ? m_pszAppName : _T(""));
    m_bOwnsProfileName = TRUE;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey((LPCTSTR)key);
}

// Opens HKEY_CURRENT_USER\Software\registry key\profile name and creates the levels that are
// missing. The caller closes the result, which is null when SetRegistryKey was not called or a
// step fails.
HKEY CWinApp::GetAppRegistryKey() {
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr) return nullptr;
    HKEY hSoftKey = nullptr, hCompanyKey = nullptr, hAppKey = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, _T("Software"), 0, KEY_WRITE | KEY_READ, &hSoftKey) == ERROR_SUCCESS) {
        DWORD dw;
        if (::RegCreateKeyExW(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                              nullptr, &hCompanyKey, &dw) == ERROR_SUCCESS) {
            ::RegCreateKeyExW(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE | KEY_READ, nullptr, &hAppKey, &dw);
        }
    } else if (::RegCreateKeyExW(HKEY_CURRENT_USER, _T("Software"), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_WRITE | KEY_READ, nullptr, &hSoftKey, nullptr) == ERROR_SUCCESS) {
        DWORD dw;
        if (::RegCreateKeyExW(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                              nullptr, &hCompanyKey, &dw) == ERROR_SUCCESS) {
            ::RegCreateKeyExW(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE | KEY_READ, nullptr, &hAppKey, &dw);
        }
    }
    // Closing the parents does not affect hAppKey; an open key does not depend on the handles it
    // was reached through.
    if (hSoftKey != nullptr) ::RegCloseKey(hSoftKey);
    if (hCompanyKey != nullptr) ::RegCloseKey(hCompanyKey);
    return hAppKey;
}

// Creates the section if it is missing, even when the caller only wants to read. The caller closes
// the returned key.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr) return nullptr;
    HKEY hSectionKey = nullptr;
    DWORD dw;
    ::RegCreateKeyExW(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                      &hSectionKey, &dw);
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

// Without a registry key the profile is not kept anywhere: reads answer the
// defaults and writes report failure (there is no initialisation file here).
UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return (UINT)nDefault;
    // dwCount goes in as the buffer's size and comes back as the value's size. A longer value
    // makes the query fail, so the default is returned.
    DWORD dwValue = 0, dwType = 0, dwCount = sizeof(DWORD);
    LONG lResult = ::RegQueryValueExW(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)&dwValue, &dwCount);
    ::RegCloseKey(hSecKey);
    // Type and size must both fit, so a string stored under the same name also yields the default.
    if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD)) return (UINT)dwValue;
    return (UINT)nDefault;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return FALSE;
    // Negative numbers keep their bits: -1 is stored as 0xFFFFFFFF and is -1 again once
    // GetProfileInt's result is cast to int.
    DWORD v = (DWORD)nValue;
    LONG lResult = ::RegSetValueExW(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&v, sizeof(v));
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    CString def = lpszDefault != nullptr ? CString(lpszDefault) : CString();
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return def;
    DWORD dwType = 0, dwCount = 0;
    // A null data pointer asks for type and size only; the second query then reads into a buffer
    // of that size.
    LONG lResult = ::RegQueryValueExW(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    CString strValue;
    if (lResult == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ)) {
        // The registry counts bytes, terminator included: "abc" is stored as 8 bytes, which gives
        // 4 characters here.
        DWORD nChars = dwCount / sizeof(TCHAR);
        LPTSTR buf = strValue.GetBufferSetLength((int)nChars);
        lResult = ::RegQueryValueExW(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)buf, &dwCount);
        strValue.ReleaseBuffer();  // stops at the terminator
    } else if (lResult == ERROR_SUCCESS) {
        // A value of another type is treated as an error, so the caller gets the default.
        lResult = ERROR_INVALID_DATA;
    }
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS ? strValue : def;
}

// Null arguments delete: a null entry removes the section and a null value removes the entry.
// Deleting what is not there counts as success.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    LONG lResult;
    if (lpszEntry == nullptr) {
        // Removes the whole section.
        HKEY hAppKey = GetAppRegistryKey();
        if (hAppKey == nullptr) return FALSE;
        // DelRegTree removes subkeys as well.
        lResult = DelRegTree(hAppKey, lpszSection);
        ::RegCloseKey(hAppKey);
        return lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND;
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return FALSE;
    if (lpszValue == nullptr) {
        lResult = ::RegDeleteValueW(hSecKey, lpszEntry);
        if (lResult == ERROR_FILE_NOT_FOUND) lResult = ERROR_SUCCESS;
    } else {
        // The size is in bytes and includes the terminator: "abc" gives (3 + 1) * 2 = 8.
        lResult = ::RegSetValueExW(hSecKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                   (DWORD)((wcslen(lpszValue) + 1) * sizeof(TCHAR)));
    }
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

// On success the caller owns the buffer and releases it with delete[]. On failure the pointer is
// null and the count 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    if (ppData == nullptr || pBytes == nullptr) return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return FALSE;
    DWORD dwType = 0, dwCount = 0;
    LONG lResult = ::RegQueryValueExW(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    if (lResult == ERROR_SUCCESS && dwType == REG_BINARY) {
        *ppData = new BYTE[dwCount > 0 ? dwCount : 1];
        // An empty value still gets a buffer of one byte, so success always comes with a pointer
        // that is not null, and the count is then 0.
        lResult = ::RegQueryValueExW(hSecKey, lpszEntry, nullptr, &dwType, *ppData, &dwCount);
        *pBytes = dwCount;
    } else if (lResult == ERROR_SUCCESS) {
        lResult = ERROR_INVALID_DATA;
    }
    ::RegCloseKey(hSecKey);
    // Also reached when no buffer was allocated; delete[] on null does nothing.
    if (lResult != ERROR_SUCCESS) {
        delete[] * ppData;
        *ppData = nullptr;
        *pBytes = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return FALSE;
    LONG lResult = ::RegSetValueExW(hSecKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

// Deletes from the bottom up, because RegDeleteKey refuses a key that still has subkeys. A missing
// key returns ERROR_FILE_NOT_FOUND, which WriteProfileString accepts.
LONG CWinApp::DelRegTree(HKEY hParentKey, const CString& strKeyName) {
    HKEY hKey;
    LONG r = ::RegOpenKeyExW(hParentKey, strKeyName, 0, KEY_ALL_ACCESS, &hKey);
    if (r != ERROR_SUCCESS) return r;
    for (;;) {
        // Key names have at most 255 characters, so 256 leaves room for the terminator. The count
        // is set again on each pass because the call overwrites it.
        TCHAR name[256];
        DWORD cch = 256;
        // The index stays 0: once the first subkey is deleted, the next one takes its place.
        if (::RegEnumKeyExW(hKey, 0, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        r = DelRegTree(hKey, CString(name));
        // Without this stop a subkey that cannot be deleted would be found at index 0 again and
        // again.
        if (r != ERROR_SUCCESS) break;
    }
    ::RegCloseKey(hKey);
    return ::RegDeleteKeyW(hParentKey, strKeyName);
}

// ---------------------------------------------------------------- standard settings and the recent files
static const TCHAR kFileSection[] = _T("Recent File List");
static const TCHAR kFileEntry[] = _T("File%d");
static const TCHAR kPreviewSection[] = _T("Settings");
static const TCHAR kPreviewEntry[] = _T("PreviewPages");

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    // There are 16 menu commands for recent files, ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE16, so a
    // longer list could not be reached.
    if (nMaxMRU > 16) nMaxMRU = 16;
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    // With 0 there is no list at all, and the functions that use it test for null.
    if (nMaxMRU != 0) {
        m_pRecentFileList = new CRecentFileList(0, kFileSection, kFileEntry, (int)nMaxMRU);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt(kPreviewSection, kPreviewEntry, 0);
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList != nullptr) m_pRecentFileList->WriteList();
    // 0 is also the default when loading, so it is not written.
    if (m_nNumPreviewPages != 0) WriteProfileInt(kPreviewSection, kPreviewEntry, (int)m_nNumPreviewPages);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList != nullptr) m_pRecentFileList->Add(lpszPathName);
}

// Returning FALSE leaves the command unhandled, so that routing can go on to other handlers.
BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (m_pRecentFileList == nullptr) return FALSE;
    // The command id gives the place in the list: ID_FILE_MRU_FILE1 + 2 is index 2, the third
    // file.
    int nIndex = (int)(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[nIndex].IsEmpty()) return FALSE;
    // A file that cannot be opened leaves the list. The command still counts as handled.
    if (OpenDocumentFile((*m_pRecentFileList)[nIndex]) == nullptr) m_pRecentFileList->Remove(nIndex);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (m_pRecentFileList == nullptr) pCmdUI->Enable(FALSE);
    else m_pRecentFileList->UpdateMenu(pCmdUI);
}

// A negative size becomes 0. One string is allocated even then, so the array pointer is valid, but
// the methods go by m_nSize and do not use it.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nSize(nSize < 0 ? 0 : nSize),
      m_arrNames(new CString[nSize > 0 ? nSize : 1]),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen) {}

CRecentFileList::~CRecentFileList() { delete[] m_arrNames; }

void CRecentFileList::Add(LPCTSTR lpszPathName) {
    if (lpszPathName == nullptr || *lpszPathName == 0 || m_nSize == 0) return;
    // Copied first because the argument may point to a string of this very list, which the moves
    // below overwrite.
    CString path(lpszPathName);
    int iMRU;
    // Stops one short of the end, so without a match iMRU is the last place and that entry drops
    // out. With A B C D, adding C stops at 2 and gives C A B D; adding E stops at 3 and gives E A
    // B C.
    for (iMRU = 0; iMRU < m_nSize - 1; iMRU++) {
        if (m_arrNames[iMRU].CompareNoCase(path) == 0) break;
    }
    // Move the entries before it down one place; the new one goes first.
    for (; iMRU > 0; iMRU--) m_arrNames[iMRU] = m_arrNames[iMRU - 1];
    m_arrNames[0] = path;
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nSize) return;
    m_arrNames[nIndex].Empty();
    int iMRU;
    for (iMRU = nIndex; iMRU < m_nSize - 1; iMRU++) m_arrNames[iMRU] = m_arrNames[iMRU + 1];
    // The loop ends at the last place, which still holds a duplicate of the entry before it.
    // Removing index 1 from A B C D gives A C D D, and then A C D and an empty place.
    m_arrNames[iMRU].Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
    // FALSE means that there is nothing to show, and strName is left as it was.
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty()) return FALSE;
    const CString& path = m_arrNames[nIndex];
    strName = path;
    // The folder is compared by length and without regard to case, so lpszCurDir need not end at
    // nCurDir.
    if (lpszCurDir != nullptr && nCurDir > 0 && path.GetLength() > nCurDir &&
        path.Left(nCurDir).CompareNoCase(CString(lpszCurDir, nCurDir)) == 0) {
        // In the current folder itself: the name alone.
        CString rest = path.Mid(nCurDir);
        // The folder may be given with or without its final backslash. With C:\Docs, the path
        // C:\Docs\a.txt leaves \a.txt and shows a.txt; C:\Docs\Old\a.txt still holds a backslash
        // and stays whole.
        if (!rest.IsEmpty() && rest[0] == '\\') rest = rest.Mid(1);
        if (rest.Find('\\') < 0) strName = rest;
    }
    // A limit of zero or less means no limit.
    if (m_nMaxDisplayLength > 0 && strName.GetLength() > m_nMaxDisplayLength) {
        // Shorten as "C:\...\name": the root, an ellipsis and as much of the tail as fits.
        int slash = strName.ReverseFind('\\');
        CString title = slash >= 0 ? strName.Mid(slash + 1) : strName;
        if (bAtLeastName && title.GetLength() >= m_nMaxDisplayLength) {
            strName = title;
        } else {
            int root = strName.Find('\\');
            CString head = root >= 0 ? strName.Left(root + 1) : CString();
            CString shortened = head + _T("...\\") + title;
            strName = shortened.GetLength() <= m_nMaxDisplayLength || bAtLeastName ? shortened : title;
        }
    }
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    // The menu items come with the menus; here the command is enabled when
    // the list has an entry.
    pCmdUI->Enable(m_nSize > 0 && !m_arrNames[0].IsEmpty());
}

void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    for (int i = 0; i < m_nSize; i++) {
        CString entry;
        // Entries are numbered from 1 in the registry: index 0 is read from File1.
        entry.Format(m_strEntryFormat, i + 1);
        // A missing entry comes back empty, which marks a free place.
        m_arrNames[i] = app->GetProfileString(m_strSectionName, entry, _T(""));
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    // The section is rewritten from scratch.
    app->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; i++) {
        // Empty places are skipped without renumbering, so each file keeps its place: index 2 is
        // written as File3 even if File2 is missing.
        if (m_arrNames[i].IsEmpty()) continue;
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        app->WriteProfileString(m_strSectionName, entry, m_arrNames[i]);
    }
}

// ---------------------------------------------------------------- command line
CCommandLineInfo::CCommandLineInfo() : m_nShellCommand(FileNew) {}

// Called once for each argument, in order; a flag arrives without its leading dash or slash. Later
// arguments are read in the light of the command set by earlier ones.
void CCommandLineInfo::ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast) {
    if (bFlag) {
        CStringA flag(pszParam);
        ParseParamFlag(flag);
    } else {
        ParseParamNotFlag(pszParam);
    }
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam) {
    CStringA p(pszParam);
    // Whole words are compared without regard to case, so "pt" is not mistaken for "p". A flag
    // that matches nothing here is ignored.
    if (p.CompareNoCase("pt") == 0) m_nShellCommand = FilePrintTo;
    else if (p.CompareNoCase("p") == 0) m_nShellCommand = FilePrint;
    else if (p.CompareNoCase("Register") == 0 || p.CompareNoCase("Regserver") == 0) m_nShellCommand = AppRegister;
    else if (p.CompareNoCase("Unregister") == 0 || p.CompareNoCase("Unregserver") == 0)
        m_nShellCommand = AppUnregister;
    else if (p.CompareNoCase("dde") == 0) m_nShellCommand = FileDDE;
    else if (p.CompareNoCase("Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (p.CompareNoCase("Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const TCHAR* pszParam) {
    // Plain arguments fill the fields in order, and the printer fields only once /pt has been
    // seen. "/pt a.txt Laser drv LPT1:" sets file, printer, driver and port; anything further is
    // dropped.
    if (m_strFileName.IsEmpty()) m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty()) m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty()) m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
    // Decided only at the last argument, since a flag may still follow the file name. "a.txt"
    // alone becomes FileOpen, while "a.txt /p" is FilePrint by then and stays so.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    int argc = 0;
    // The array and its strings are one block, which LocalFree releases at the end, so an override
    // of ParseParam must copy what it keeps.
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argv == nullptr) return;
    // Argument 0 is the program itself. With no further arguments nothing is parsed and the
    // command stays FileNew.
    for (int i = 1; i < argc; i++) {
        LPCTSTR pszParam = argv[i];
        BOOL bFlag = FALSE;
        BOOL bLast = (i == argc - 1);
        if (pszParam[0] == '-' || pszParam[0] == '/') {
            bFlag = TRUE;
            ++pszParam;
        }
        rCmdInfo.ParseParam(pszParam, bFlag, bLast);
    }
    ::LocalFree(argv);
}

// FALSE tells the caller that there is nothing to go on with, and InitInstance normally returns
// FALSE in turn.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        // OnFileNew's outcome is judged by its effect: a main window must exist afterwards.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        if (OpenDocumentFile(rCmdInfo.m_strFileName) == nullptr) return FALSE;
        return TRUE;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
        return FALSE;  // no registration here: the application ends
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------- start-up
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    AfxGetAppModuleState()->m_hCurrentInstanceHandle = hInstance != nullptr ? hInstance : TAV_EXE_INSTANCE;
    // Every control class of the platform, as the system provides them.
    TavRegisterControlClasses();
    // Without an application object the start-up still succeeds; AfxWinMain makes its own test for
    // that case.
    if (CWinApp* app = AfxGetApp()) {
        app->m_hInstance = AfxGetInstanceHandle();
        app->m_lpCmdLine = lpCmdLine;
        app->m_nCmdShow = nCmdShow;
        if (app->m_pszAppName == nullptr) {
            // The executable's name without its extension.
            TCHAR path[MAX_PATH];
            ::GetModuleFileNameW(nullptr, path, MAX_PATH);
            CString name(path);
            int slash = name.ReverseFind('\\');
            if (slash >= 0) name = name.Mid(slash + 1);
            int dot = name.ReverseFind('.');
            // "C:\Apps\Edit.exe" gives "Edit". A dot in first place is kept, since cutting there
            // would leave an empty name.
            if (dot > 0) name = name.Left(dot);
            app->m_pszAppName = DupString(name);
            // Marks the copy as ours, so that the destructor frees it.
            app->m_bOwnsAppName = TRUE;
        }
        // Shares the same string and does not own it.
        app->m_pszExeName = app->m_pszAppName;
    }
    return TRUE;
}

void AfxWinTerm() {
    CWnd::DeleteTempMap();
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    int nReturnCode = -1;
    CWinApp* pApp = AfxGetApp();
    if (!AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) || pApp == nullptr) return -1;
    // A program that declines to start still goes through ExitInstance, after its main window is
    // destroyed. In the other branch Run calls ExitInstance itself, so it must not be called again
    // here.
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd != nullptr) pApp->m_pMainWnd->DestroyWindow();
        nReturnCode = pApp->ExitInstance();
    } else {
        nReturnCode = pApp->Run();
    }
    AfxWinTerm();
    return nReturnCode;
}
