// The application object: profile values in the registry, the recent-file
// list, the command line, the message loop with idle work, and a second
// instance refused through a named mutex.
#include "afx/afx.h"
#include "controls/stddlg.h"

#include "registry/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The instance mutex is named per test process, so that test processes run
// side by side do not see each other; a child started as the second instance
// is given its parent's name.
CString MutexName() {
    TCHAR owner[32] = {0};
    CString id;
    if (::GetEnvironmentVariableW(L"TAV_AFX_MUTEX_OWNER", owner, 32) != 0) id = owner;
    else id.Format(_T("%lu"), (unsigned long)::GetCurrentProcessId());
    return _T("Global\\{0A4C2B91-7F1E-4E55-9C61-AFC0FFEE0006}-") + id;
}

// No person answers these tests: every message box is answered as cancelled.
std::vector<std::wstring> g_boxTexts;
int CancelEveryBox(const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void*) {
    if (rq->hwndDialog != nullptr || rq->kind != TAVSD_MESSAGEBOX) return TAVSD_SHOW;
    g_boxTexts.push_back(rq->caption + L": " + rq->text);
    a->result = IDCANCEL;
    return TAVSD_ANSWERED;
}
const bool g_boxesAnswered = (TavSetStdDialogResponder(&CancelEveryBox, nullptr), true);

class CIdleWnd : public CWnd {
public:
    int idleUpdates = 0;
    int pokes = 0;

protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM) {
        ++idleUpdates;
        return 0;
    }
    LRESULT OnPoke(WPARAM, LPARAM) {
        if (++pokes == 3) DestroyWindow();  // the main window's end ends the loop
        return 0;
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIdleWnd::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_APP, &CIdleWnd::OnPoke)
END_MESSAGE_MAP()

const UINT WM_THREAD_PING = WM_APP + 20;

class CTestApp : public CWinApp {
public:
    int threadPings = 0;
    void OnThreadPing(WPARAM w, LPARAM) { threadPings += (int)w; }
    DECLARE_MESSAGE_MAP()

public:
    CTestApp() : CWinApp(_T("AfxTest")) {}
    HANDLE hMutex = nullptr;
    DWORD mutexError = 0;
    int idleCalls = 0;
    int pokesSeen = 0;
    int idleUpdatesSeen = 0;
    int exitCalls = 0;
    BOOL refused = FALSE;

    BOOL InitInstance() override {
        hMutex = ::CreateMutexW(nullptr, FALSE, MutexName());
        mutexError = ::GetLastError();
        if (mutexError == ERROR_ALREADY_EXISTS) {
            refused = TRUE;
            AfxMessageBox(_T("Another instance is running"));
            return FALSE;
        }
        SetRegistryKey(_T("Taviro Tests"));
        CIdleWnd* pWnd = new CIdleWnd;
        if (!pWnd->CreateEx(0, AfxRegisterWndClass(0), _T("main"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                            nullptr, nullptr)) {
            delete pWnd;
            return FALSE;
        }
        m_pMainWnd = pWnd;
        PostThreadMessage(WM_THREAD_PING, 2, 0);  // no window: the thread's own map takes it
        return TRUE;
    }
    // Each idle time pokes the main window once more; the third poke closes it.
    BOOL OnIdle(LONG lCount) override {
        ++idleCalls;
        BOOL more = CWinApp::OnIdle(lCount);
        if (CIdleWnd* w = (CIdleWnd*)m_pMainWnd) {
            pokesSeen = w->pokes;
            idleUpdatesSeen = w->idleUpdates;
            if (lCount == 0) w->PostMessage(WM_APP);
        }
        return more;
    }
    int ExitInstance() override {
        ++exitCalls;
        if (hMutex != nullptr) ::CloseHandle(hMutex);
        hMutex = nullptr;
        return CWinApp::ExitInstance();
    }
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_THREAD_MESSAGE(WM_THREAD_PING, &CTestApp::OnThreadPing)
END_MESSAGE_MAP()

CTestApp theApp;

TEST(App, TheApplicationObjectIsTheProcesssOne) {
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_EQ(AfxGetThread(), &theApp);
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
    EXPECT_STREQ(AfxGetAppName(), _T("AfxTest"));
}

TEST(App, RunsTheLoopWithIdleUpdatesUntilTheMainWindowCloses) {
    int code = AfxWinMain(nullptr, nullptr, (LPTSTR)_T(""), SW_SHOW);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(theApp.refused);
    EXPECT_EQ(theApp.exitCalls, 1);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_GE(theApp.idleCalls, 3);
    EXPECT_EQ(theApp.pokesSeen, 2);  // seen at idle time before the third
    EXPECT_GE(theApp.idleUpdatesSeen, 2);  // command update reaches the main window
    EXPECT_EQ(theApp.threadPings, 2);
}

// A frame or a child window that counts its command updates.
template <class Base>
class CIdleCounting : public Base {
public:
    int idleUpdates = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_IDLEUPDATECMDUI) {
            ++idleUpdates;
            return 0;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
};
using CIdleFrame = CIdleCounting<CFrameWnd>;
using CIdleChild = CIdleCounting<CWnd>;

TEST(App, IdleTimeUpdatesEveryVisibleFrameOfTheThreadAndWhatItHolds) {
    // A popup frame outside the main window (as a popup menu is) and a
    // hidden one; no main window at all. Frames delete themselves.
    auto* shown = new CIdleFrame;
    auto* hidden = new CIdleFrame;
    ASSERT_TRUE(shown->CreateEx(0, AfxRegisterWndClass(0), _T("popup"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 80, 60),
                                nullptr, 0));
    ASSERT_TRUE(hidden->CreateEx(0, AfxRegisterWndClass(0), _T("hidden"), WS_POPUP, CRect(0, 0, 80, 60), nullptr, 0));
    CIdleChild inShown, inHidden;
    ASSERT_TRUE(inShown.Create(nullptr, _T("in"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), shown, 1));
    ASSERT_TRUE(inHidden.Create(nullptr, _T("in"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), hidden, 1));
    CWnd* const mainWnd = theApp.m_pMainWnd;
    theApp.m_pMainWnd = nullptr;
    theApp.OnIdle(0);
    EXPECT_EQ(shown->idleUpdates, 1);
    EXPECT_EQ(inShown.idleUpdates, 1);
    EXPECT_EQ(hidden->idleUpdates, 0);
    EXPECT_EQ(inHidden.idleUpdates, 0);
    // Later idle calls of the same quiet time do other work.
    theApp.OnIdle(1);
    EXPECT_EQ(shown->idleUpdates, 1);
    // The main window's frame is updated once, not again as one of the thread's frames.
    theApp.m_pMainWnd = shown;
    theApp.OnIdle(0);
    EXPECT_EQ(shown->idleUpdates, 2);
    EXPECT_EQ(inShown.idleUpdates, 2);
    theApp.m_pMainWnd = mainWnd;
    inShown.DestroyWindow();
    inHidden.DestroyWindow();
    shown->DestroyWindow();
    hidden->DestroyWindow();
}

TEST(App, SecondInstanceIsRefusedThroughTheNamedMutex) {
    HANDLE first = ::CreateMutexW(nullptr, FALSE, MutexName());  // the running instance
    ASSERT_NE(first, nullptr);
    theApp.exitCalls = 0;
    AfxWinMain(nullptr, nullptr, (LPTSTR)_T(""), SW_SHOW);
    EXPECT_TRUE(theApp.refused);
    EXPECT_EQ(theApp.mutexError, (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_EQ(theApp.exitCalls, 1);
    ::CloseHandle(first);
    theApp.refused = FALSE;
}

// Run in a child process by the next test: this program as a second
// instance. Its exit code says whether it was refused.
TEST(App, ChildProcessRunsAsSecondInstance) {
    TCHAR flag[8] = {0};
    if (::GetEnvironmentVariableW(L"TAV_AFX_SECOND_INSTANCE", flag, 8) == 0) GTEST_SKIP() << "run by the next test";
    AfxWinMain(nullptr, nullptr, (LPTSTR)_T(""), SW_SHOW);
    std::exit(theApp.refused ? 3 : 4);
}

TEST(App, SecondProcessIsRefusedThroughTheNamedMutex) {
    HANDLE first = ::CreateMutexW(nullptr, FALSE, MutexName());  // this process is the running instance
    ASSERT_NE(first, nullptr);
    TCHAR exe[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
    CString cmd;
    cmd.Format(_T("\"%s\" --gtest_filter=App.ChildProcessRunsAsSecondInstance"), exe);
    ::SetEnvironmentVariableW(L"TAV_AFX_SECOND_INSTANCE", L"1");
    CString self;
    self.Format(_T("%lu"), (unsigned long)::GetCurrentProcessId());
    ::SetEnvironmentVariableW(L"TAV_AFX_MUTEX_OWNER", self);
    // The child runs its one test whatever shard of the program this is.
    TCHAR shards[16] = {}, shard[16] = {};
    const BOOL sharded = ::GetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", shards, 16) > 0 &&
                         ::GetEnvironmentVariableW(L"GTEST_SHARD_INDEX", shard, 16) > 0;
    ::SetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", nullptr);
    ::SetEnvironmentVariableW(L"GTEST_SHARD_INDEX", nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    BOOL started = ::CreateProcessW(nullptr, cmd.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    cmd.ReleaseBuffer();
    ::SetEnvironmentVariableW(L"TAV_AFX_SECOND_INSTANCE", nullptr);
    ::SetEnvironmentVariableW(L"TAV_AFX_MUTEX_OWNER", nullptr);
    if (sharded) {
        ::SetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", shards);
        ::SetEnvironmentVariableW(L"GTEST_SHARD_INDEX", shard);
    }
    ASSERT_TRUE(started);
    EXPECT_EQ(::WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 3u);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(first);
}

TEST(App, ProfileValuesGoToTheRegistryUnderTheKey) {
    theApp.SetRegistryKey(_T("Taviro Tests"));
    EXPECT_TRUE(theApp.WriteProfileInt(_T("Settings"), _T("Count"), -5));
    EXPECT_EQ((int)theApp.GetProfileInt(_T("Settings"), _T("Count"), 1), -5);
    EXPECT_EQ(theApp.GetProfileInt(_T("Settings"), _T("Missing"), 9), 9u);
    EXPECT_TRUE(theApp.WriteProfileString(_T("Settings"), _T("Name"), _T("Grüße 😀")));
    EXPECT_EQ(theApp.GetProfileString(_T("Settings"), _T("Name")), _T("Grüße 😀"));
    EXPECT_EQ(theApp.GetProfileString(_T("Settings"), _T("Nope"), _T("dflt")), _T("dflt"));
    BYTE bytes[] = {1, 2, 0, 255};
    EXPECT_TRUE(theApp.WriteProfileBinary(_T("Settings"), _T("Blob"), bytes, 4));
    LPBYTE pData = nullptr;
    UINT n = 0;
    ASSERT_TRUE(theApp.GetProfileBinary(_T("Settings"), _T("Blob"), &pData, &n));
    ASSERT_EQ(n, 4u);
    EXPECT_EQ(memcmp(pData, bytes, 4), 0);
    delete[] pData;
    // A value of another type is not taken for the one asked for.
    EXPECT_EQ(theApp.GetProfileInt(_T("Settings"), _T("Name"), 3), 3u);
    EXPECT_FALSE(theApp.GetProfileBinary(_T("Settings"), _T("Count"), &pData, &n));
    EXPECT_EQ(pData, nullptr);

    // The values are where the registry says: HKCU\Software\<key>\<app>\<section>.
    HKEY hKey;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, _T("Software\\Taviro Tests\\AfxTest\\Settings"), 0, KEY_READ, &hKey),
              ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = sizeof(value);
    EXPECT_EQ(::RegQueryValueExW(hKey, _T("Count"), nullptr, &type, (LPBYTE)&value, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ(value, (DWORD)-5);
    ::RegCloseKey(hKey);

    // Removing an entry and a section.
    EXPECT_TRUE(theApp.WriteProfileString(_T("Settings"), _T("Name"), nullptr));
    EXPECT_EQ(theApp.GetProfileString(_T("Settings"), _T("Name"), _T("gone")), _T("gone"));
    EXPECT_TRUE(theApp.WriteProfileString(_T("Settings"), nullptr, nullptr));
    EXPECT_EQ(theApp.GetProfileInt(_T("Settings"), _T("Count"), 8), 8u);
}

TEST(App, RecentFileListKeepsTheMostRecentFirstAndPersists) {
    theApp.SetRegistryKey(_T("Taviro Tests"));
    theApp.LoadStdProfileSettings(4);
    ASSERT_NE(theApp.m_pRecentFileList, nullptr);
    CRecentFileList& mru = *theApp.m_pRecentFileList;
    EXPECT_EQ(mru.GetSize(), 4);
    for (LPCTSTR f : {_T("Z:\\a.pdf"), _T("Z:\\b.pdf"), _T("Z:\\c.pdf"), _T("Z:\\d.pdf"), _T("Z:\\e.pdf")})
        theApp.AddToRecentFileList(f);
    theApp.AddToRecentFileList(_T("z:\\C.PDF"));  // the same file again, other case
    EXPECT_EQ(mru[0], _T("z:\\C.PDF"));
    EXPECT_EQ(mru[1], _T("Z:\\e.pdf"));
    EXPECT_EQ(mru[2], _T("Z:\\d.pdf"));
    EXPECT_EQ(mru[3], _T("Z:\\b.pdf"));
    theApp.SaveStdProfileSettings();
    EXPECT_EQ(theApp.GetProfileString(_T("Recent File List"), _T("File1")), _T("z:\\C.PDF"));
    EXPECT_EQ(theApp.GetProfileString(_T("Recent File List"), _T("File4")), _T("Z:\\b.pdf"));

    mru.Remove(1);
    EXPECT_EQ(mru[1], _T("Z:\\d.pdf"));
    EXPECT_TRUE(mru[3].IsEmpty());
    CString name;
    EXPECT_TRUE(mru.GetDisplayName(name, 1, _T("Z:"), 2));
    EXPECT_EQ(name, _T("d.pdf"));
    EXPECT_FALSE(mru.GetDisplayName(name, 3, nullptr, 0));

    theApp.LoadStdProfileSettings(4);  // read back what was saved
    EXPECT_EQ((*theApp.m_pRecentFileList)[0], _T("z:\\C.PDF"));
    EXPECT_EQ((*theApp.m_pRecentFileList)[3], _T("Z:\\b.pdf"));
}

TEST(App, CommandLineParameters) {
    struct Case {
        std::vector<std::pair<LPCTSTR, BOOL>> params;
        int shell;
        LPCTSTR file;
        BOOL embedded;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, _T(""), FALSE},
        {{{_T("Z:\\x.pdf"), FALSE}}, CCommandLineInfo::FileOpen, _T("Z:\\x.pdf"), FALSE},
        {{{_T("p"), TRUE}, {_T("Z:\\x.pdf"), FALSE}}, CCommandLineInfo::FilePrint, _T("Z:\\x.pdf"), FALSE},
        {{{_T("Embedding"), TRUE}}, CCommandLineInfo::FileNew, _T(""), TRUE},
        {{{_T("Unregserver"), TRUE}}, CCommandLineInfo::AppUnregister, _T(""), FALSE},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        for (size_t i = 0; i < c.params.size(); i++)
            info.ParseParam(c.params[i].first, c.params[i].second, i + 1 == c.params.size());
        EXPECT_EQ((int)info.m_nShellCommand, c.shell);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
    }
}

TEST(App, MessageBoxGoesToThePlatformsBox) {
    g_boxTexts.clear();
    EXPECT_EQ(AfxMessageBox(_T("hello"), MB_YESNO), IDCANCEL);
    EXPECT_EQ(g_boxTexts, std::vector<std::wstring>{L"AfxTest: hello"});
    static CString seen;
    TAVMESSAGEBOXPROC old = TavSetMessageBoxProc([](HWND, LPCTSTR text, LPCTSTR caption, UINT) {
        seen = CString(caption) + _T(": ") + text;
        return IDYES;
    });
    EXPECT_EQ(AfxMessageBox(_T("hello"), MB_YESNO), IDYES);
    EXPECT_EQ(seen, _T("AfxTest: hello"));
    CWnd wnd;
    EXPECT_EQ(wnd.MessageBox(_T("from a window"), _T("Title")), IDYES);
    EXPECT_EQ(seen, _T("Title: from a window"));
    TavSetMessageBoxProc(old);
}

}  // namespace
