// Help requests are recorded with the top-level window and the
// application's help file, which opens in the desktop's viewer; the web
// view stand-in is a form view that
// navigates nowhere.
#include "afx/afx.h"
#include "core/path.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(_T("Helped")) { m_pszHelpFilePath = _T("Z:\\opt\\helped\\helped.hlp"); }
};
CTestApp theApp;

TEST(Help, ChildWindowAsksForHelpOfItsTopLevelWindow) {
    CWnd top, child;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), _T("top"), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr));
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), _T("child"), WS_CHILD, CRect(0, 0, 20, 20), &top, 7));
    int before = TavGetLastHelpRequest().nCount;
    child.WinHelp(0x10007, HELP_CONTEXTPOPUP);
    const TAVHELPREQUEST& r = TavGetLastHelpRequest();
    EXPECT_EQ(r.nCount, before + 1);
    EXPECT_EQ(r.hWnd, top.m_hWnd);
    EXPECT_EQ(r.strHelpFile, _T("Z:\\opt\\helped\\helped.hlp"));
    EXPECT_EQ(r.nCmd, (UINT)HELP_CONTEXTPOPUP);
    EXPECT_EQ(r.dwData, 0x10007u);
    EXPECT_FALSE(r.bHtml);
    top.HtmlHelp(5);
    EXPECT_TRUE(TavGetLastHelpRequest().bHtml);
    EXPECT_EQ(TavGetLastHelpRequest().nCmd, (UINT)HH_HELP_CONTEXT);
}

// A folder first on PATH whose "xdg-open" appends its argument to a file
// (without the script nothing opens), and a help file beside it.
class FakeViewer {
public:
    explicit FakeViewer(bool bInstall) {
        char dir[] = "/tmp/winhelpXXXXXX";
        m_dir = mkdtemp(dir);
        m_out = m_dir + "/opened.txt";
        m_help = m_dir + "/the help.chm";
        std::ofstream(m_help) << "help";
        mkdir((m_dir + "/folder.chm").c_str(), 0755);
        if (bInstall) {
            std::ofstream(m_dir + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_out << "'\n";
            chmod((m_dir + "/xdg-open").c_str(), 0755);
        }
        const char* path = getenv("PATH");
        m_oldPath = path != nullptr ? path : "";
        setenv("PATH", m_dir.c_str(), 1);
    }
    ~FakeViewer() {
        setenv("PATH", m_oldPath.c_str(), 1);
        for (const char* name : {"/opened.txt", "/xdg-open", "/the help.chm"}) unlink((m_dir + name).c_str());
        rmdir((m_dir + "/folder.chm").c_str());
        rmdir(m_dir.c_str());
    }
    const std::string& HelpHost() const { return m_help; }
    CString Win(const char* name) const { return TavPathFromPosix(m_dir + name).c_str(); }
    // What the viewer was given so far, waiting up to two seconds for
    // `lines` lines.
    std::string Opened(int lines) const {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(m_out);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (std::count(text.begin(), text.end(), '\n') >= lines) break;
            usleep(10000);
        }
        return text;
    }

private:
    std::string m_dir, m_out, m_help, m_oldPath;
};

TEST(Help, TheHelpFileOpensInTheDesktopsViewer) {
    FakeViewer viewer(true);
    const CString file = viewer.Win("/the help.chm");
    const std::string expect = viewer.HelpHost() + "\n";
    EXPECT_TRUE(::WinHelpW(nullptr, file, HELP_CONTEXT, 42));
    EXPECT_EQ(viewer.Opened(1), expect);
    // A topic or a window of the viewer named after the file is no part of it.
    EXPECT_EQ(::HtmlHelpW(nullptr, file + _T("::/topic.htm>main"), HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_EQ(viewer.Opened(2), expect + expect);

    // Nothing opens for these, and a missing file or a folder fails.
    EXPECT_TRUE(::WinHelpW(nullptr, file, HELP_QUIT, 0));
    ::HtmlHelpW(nullptr, file, HH_CLOSE_ALL, 0);
    const struct {
        const char* name;
        CString path;
        DWORD error;
    } failures[] = {
        {"missing", viewer.Win("/gone.chm"), ERROR_FILE_NOT_FOUND},
        {"a folder", viewer.Win("/folder.chm"), ERROR_FILE_NOT_FOUND},
        {"no file", CString(), ERROR_INVALID_PARAMETER},
    };
    for (const auto& f : failures) {
        ::SetLastError(0);
        EXPECT_FALSE(::WinHelpW(nullptr, f.path.IsEmpty() ? nullptr : (LPCWSTR)f.path, HELP_CONTENTS, 0)) << f.name;
        EXPECT_EQ(f.error, ::GetLastError()) << f.name;
    }
    // The application's help file, asked for by a window.
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), _T("top"), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr));
    const CString helpPath = file;
    LPCTSTR old = theApp.m_pszHelpFilePath;
    theApp.m_pszHelpFilePath = helpPath;
    top.WinHelp(7);
    theApp.m_pszHelpFilePath = old;
    top.DestroyWindow();
    EXPECT_EQ(viewer.Opened(3), expect + expect + expect);
}

TEST(Help, WithoutAViewerHelpFailsAndRunsNothing) {
    FakeViewer viewer(false);
    // The help file may be executable: it is still no program to run.
    const std::string ran = viewer.HelpHost() + ".ran";
    std::ofstream(viewer.HelpHost()) << "#!/bin/sh\ntouch '" << ran << "'\n";
    chmod(viewer.HelpHost().c_str(), 0755);
    ::SetLastError(0);
    EXPECT_FALSE(::WinHelpW(nullptr, viewer.Win("/the help.chm"), HELP_CONTEXT, 1));
    EXPECT_EQ((DWORD)ERROR_NO_ASSOCIATION, ::GetLastError());
    usleep(200000);
    EXPECT_NE(0, access(ran.c_str(), F_OK)) << "the help file was run";
    unlink(ran.c_str());
}

// A child window that answers the help hit test with a fixed id.
class CHelpTestChild : public CWnd {
public:
    LRESULT answer = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HELPHITTEST) return answer;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A frame that notes its help mode while the mode runs.
class CHelpTestFrame : public CFrameWnd {
public:
    int modeSeen = -1;
    BOOL appModeSeen = FALSE;

protected:
    void PostNcDestroy() override {}  // on the test's stack
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP + 1) {
            modeSeen = m_bHelpMode;
            appModeSeen = AfxGetApp()->m_bHelpMode;
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(Help, ContextHelpModeAsksTheWindowUnderAClickOrEndsWithoutHelp) {
    enum Ending { kClick, kEscape, kRightClick };
    const struct {
        const char* name;
        Ending ending;
        LRESULT childAnswer;
        bool asks;
        DWORD_PTR id;
    } cases[] = {
        {"a child with its own id", kClick, 0x10042, true, 0x10042},
        {"a child without one: the frame's", kClick, 0, true, HID_BASE_RESOURCE + 128},
        {"a child that helped itself", kClick, -1, false, 0},
        {"Escape", kEscape, 0x10042, false, 0},
        {"a right click", kRightClick, 0x10042, false, 0},
    };
    for (const auto& c : cases) {
        CHelpTestFrame frame;
        ASSERT_TRUE(frame.Create(nullptr, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 400, 300)));
        frame.m_nIDHelp = 128;
        CHelpTestChild child;
        child.answer = c.childAnswer;
        ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), _T("child"), WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60),
                                 &frame, 9));
        MSG drain;
        while (::PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&drain);
        CPoint at(50, 30);
        child.ClientToScreen(&at);
        // Queued before the mode starts: a message it dispatches, then the input.
        frame.PostMessage(WM_APP + 1);
        TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
        if (c.ending == kClick) TavMouseInput(MOUSEEVENTF_LEFTDOWN, at.x, at.y);
        if (c.ending == kRightClick) TavMouseInput(MOUSEEVENTF_RIGHTDOWN, at.x, at.y);
        if (c.ending == kEscape) TavKeyInput(VK_ESCAPE, TRUE);
        const int before = TavGetLastHelpRequest().nCount;
        frame.OnContextHelp();
        EXPECT_EQ((int)CFrameWnd::HELP_ACTIVE, frame.modeSeen) << c.name;
        EXPECT_TRUE(frame.appModeSeen) << c.name;
        EXPECT_EQ((int)CFrameWnd::HELP_INACTIVE, frame.m_bHelpMode) << c.name;
        EXPECT_FALSE(theApp.m_bHelpMode) << c.name;
        EXPECT_NE(frame.m_hWnd, ::GetCapture()) << c.name;
        const TAVHELPREQUEST& r = TavGetLastHelpRequest();
        EXPECT_EQ(c.asks ? before + 1 : before, r.nCount) << c.name;
        if (c.asks) {
            EXPECT_EQ((UINT)HELP_CONTEXT, r.nCmd) << c.name;
            EXPECT_EQ(c.id, r.dwData) << c.name;
            EXPECT_EQ(frame.m_hWnd, r.hWnd) << c.name;
        }
        if (c.ending == kClick) TavMouseInput(MOUSEEVENTF_LEFTUP, at.x, at.y);
        if (c.ending == kRightClick) TavMouseInput(MOUSEEVENTF_RIGHTUP, at.x, at.y);
        if (c.ending == kEscape) TavKeyInput(VK_ESCAPE, FALSE);
        while (::PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&drain);
        // A frame answers its own help id.
        EXPECT_EQ((LRESULT)(HID_BASE_RESOURCE + 128), frame.SendMessage(WM_HELPHITTEST)) << c.name;
        frame.DestroyWindow();
    }
}

TEST(Help, WebViewIsAFormViewThatNavigatesNowhere) {
    CObject* p = RUNTIME_CLASS(CHtmlView)->CreateObject();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CFormView)));
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CView)));
    CHtmlView* pView = (CHtmlView*)p;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                nullptr));
    ASSERT_TRUE(pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 50, 50), &parent, AFX_IDW_PANE_FIRST));
    EXPECT_FALSE(pView->Navigate(_T("https://example.invalid/")));
    EXPECT_EQ(pView->GetHtmlDocument(), nullptr);
    pView->DestroyWindow();  // a view deletes itself with its window
}

}  // namespace
