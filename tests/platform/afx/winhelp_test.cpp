// Help requests are recorded with the top-level window and the
// application's help file, whose page of the topic asked for opens in the
// desktop's viewer; the web
// view stand-in is a form view that
// navigates nowhere.
#include "afx/afx.h"
#include "core/path.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class CTestApp : public CWinApp {
public:
    // The member is a plain pointer, so whatever it points to must outlive its use; a literal
    // does.
    CTestApp() : CWinApp(_T("Helped")) { m_pszHelpFilePath = _T("Z:\\opt\\helped\\helped.hlp"); }
};
// The framework finds the application through this one global object, which is constructed before
// the tests run.
CTestApp theApp;

TEST(Help, ChildWindowAsksForHelpOfItsTopLevelWindow) {
    CWnd top, child;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), _T("top"), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr));
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), _T("child"), WS_CHILD, CRect(0, 0, 20, 20), &top, 7));
    // The count runs on through the whole process and other tests add to it, so it is compared
    // with its value before the call.
    int before = TavGetLastHelpRequest().nCount;
    child.WinHelp(0x10007, HELP_CONTEXTPOPUP);
    const TAVHELPREQUEST& r = TavGetLastHelpRequest();
    EXPECT_EQ(r.nCount, before + 1);
    EXPECT_EQ(r.hWnd, top.m_hWnd);
    EXPECT_EQ(r.strHelpFile, _T("Z:\\opt\\helped\\helped.hlp"));
    EXPECT_EQ(r.nCmd, (UINT)HELP_CONTEXTPOPUP);
    EXPECT_EQ(r.dwData, 0x10007u);
    EXPECT_FALSE(r.bHtml);
    // No command is passed, so the request must carry the default one, HH_HELP_CONTEXT.
    top.HtmlHelp(5);
    EXPECT_TRUE(TavGetLastHelpRequest().bHtml);
    EXPECT_EQ(TavGetLastHelpRequest().nCmd, (UINT)HH_HELP_CONTEXT);
}

// A help file of three pages (index.htm first, context 42 on a.htm), a
// folder first on PATH whose "xdg-open" appends its argument to a file and
// exits with `exitCode` (without the script nothing opens), and the user's
// cache in the same folder.
class FakeViewer {
public:
    explicit FakeViewer(bool bInstall, int exitCode = 0) {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char dir[] = "/tmp/winhelpXXXXXX";
        m_dir = mkdtemp(dir);
        m_out = m_dir + "/opened.txt";
        m_help = m_dir + "/the help.chm";
        // The file is a signature line, the name of the default page, the context numbers with
        // their pages, then the pages, each headed by its length in bytes.
        WriteHelp(m_help, "TAVIRO-HELP 1\ndefault index.htm\ncontext 42 a.htm\n" + Page("index.htm", "<p>first") +
                              Page("a.htm", "<p>topic a") + Page("b.htm", "<p>topic b"));
        mkdir((m_dir + "/folder.chm").c_str(), 0755);
        if (bInstall) {
            // The stream is a temporary and closes at the end of the statement, so the script is
            // complete before it is made executable. It names /bin/sh in full, because PATH is
            // about to hold this folder alone.
            std::ofstream(m_dir + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_out << "'\nexit "
                                               << exitCode << "\n";
            chmod((m_dir + "/xdg-open").c_str(), 0755);
        }
        // The old value is copied before setenv, which may invalidate the pointer from getenv. The
        // new PATH is the test's folder and nothing else, so an opener installed on the machine
        // cannot be found.
        const char* path = getenv("PATH");
        m_oldPath = path != nullptr ? path : "";
        setenv("PATH", m_dir.c_str(), 1);
        const char* cache = getenv("XDG_CACHE_HOME");
        // Tells an unset variable from an empty one, so that the destructor can unset it again.
        m_hadCache = cache != nullptr;
        m_oldCache = cache != nullptr ? cache : "";
        setenv("XDG_CACHE_HOME", (m_dir + "/cache").c_str(), 1);
    }
    ~FakeViewer() {
        // PATH must come back before the system call below, since the shell looks up rm through
        // it.
        setenv("PATH", m_oldPath.c_str(), 1);
        if (m_hadCache)
            setenv("XDG_CACHE_HOME", m_oldCache.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        const std::string remove = "rm -rf '" + m_dir + "'";
        EXPECT_EQ(0, system(remove.c_str()));
    }
    static std::string Page(const std::string& name, const std::string& body) {
        // Page("b.htm", "<p>topic b") gives "page b.htm 10", a line break, the 10 bytes of the
        // body and a closing line break that is not counted.
        return "page " + name + " " + std::to_string(body.size()) + "\n" + body + "\n";
    }
    static void WriteHelp(const std::string& host, const std::string& bytes) {
        // Binary mode keeps the bytes as given, so the lengths in the page headers stay right.
        std::ofstream(host, std::ios::binary | std::ios::trunc) << bytes;
    }
    const std::string& Dir() const { return m_dir; }
    const std::string& HelpHost() const { return m_help; }
    // The name is appended directly to the folder, so it has to begin with a slash.
    CString Win(const char* name) const { return TavPathFromPosix(m_dir + name).c_str(); }
    // What the viewer was given so far, one line a request, waiting up to
    // two seconds for `lines` lines.
    std::vector<std::string> Opened(size_t lines) const {
        // Up to 200 rounds of 10 ms. Each round reads the file again from its start, because the
        // viewer is another process that may still be writing. After the last round the lines
        // found so far are returned, so callers check the count; asking for 0 lines returns after
        // one read.
        std::vector<std::string> opened;
        for (int i = 0; i < 200; ++i) {
            opened.clear();
            std::ifstream in(m_out);
            for (std::string line; std::getline(in, line);) opened.push_back(line);
            if (opened.size() >= lines) break;
            usleep(10000);
        }
        return opened;
    }

private:
    std::string m_dir, m_out, m_help, m_oldPath, m_oldCache;
    bool m_hadCache = false;
};

// The text of the page a file address names.
std::string PageAt(const std::string& url) {
    // rfind from position 0 matches at the start or not at all. The message is returned as the
    // page text, so a failed comparison shows the address.
    if (url.rfind("file://", 0) != 0) return "(not a file address: " + url + ")";
    std::string host;
    for (size_t i = 7; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            host += (char)std::stoi(url.substr(i + 1, 2), nullptr, 16);
            i += 2;
        } else {
            host += url[i];
        }
    }
    // A file that cannot be opened gives an empty string, which no expected page equals.
    std::ifstream in(host);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Help, TheTopicTheCallNamesOpensInTheDesktopsViewer) {
    FakeViewer viewer(true);
    const CString file = viewer.Win("/the help.chm");
    // A call below passes this string as a bare pointer inside an integer, so it must live until
    // the calls have run.
    const CString topicB(_T("b.htm"));
    // Context 42 is listed for a.htm. Context 7 is not listed, so the default page opens and the
    // call still succeeds. In "::/b.htm>main" the part after ">" names a help window and is no
    // part of the topic.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* page;
    } calls[] = {
        {"WinHelp's context", [&] { EXPECT_TRUE(::WinHelpW(nullptr, file, HELP_CONTEXT, 42)); }, "<p>topic a"},
        {"a popup's context", [&] { EXPECT_TRUE(::WinHelpW(nullptr, file, HELP_CONTEXTPOPUP, 42)); }, "<p>topic a"},
        {"the contents", [&] { EXPECT_TRUE(::WinHelpW(nullptr, file, HELP_FINDER, 0)); }, "<p>first"},
        {"a context the file lacks", [&] { EXPECT_TRUE(::WinHelpW(nullptr, file, HELP_CONTEXT, 7)); }, "<p>first"},
        {"a topic in the path", [&] { ::HtmlHelpW(nullptr, file + _T("::/b.htm>main"), HH_DISPLAY_TOPIC, 0); },
         "<p>topic b"},
        {"a topic named apart", [&] { ::HtmlHelpW(nullptr, file, HH_DISPLAY_TOPIC, (DWORD_PTR)(LPCWSTR)topicB); },
         "<p>topic b"},
        {"HTML help's context", [&] { ::HtmlHelpW(nullptr, file, HH_HELP_CONTEXT, 42); }, "<p>topic a"},
    };
    size_t requests = 0;
    for (const auto& c : calls) {
        c.call();
        // Each call must add exactly one line: waiting for the new total gives the viewer time,
        // and the comparison below also catches a call that opened two pages.
        const std::vector<std::string> opened = viewer.Opened(++requests);
        ASSERT_EQ(requests, opened.size()) << c.name;
        EXPECT_EQ(c.page, PageAt(opened.back())) << c.name << ": " << opened.back();
        // The recorded page and the address handed to the viewer must be the same file.
        EXPECT_EQ(opened.back(), TavNarrowUtf8(L"file://") + TavPathToPosix(TavGetLastHelpRequest().strPage))
            << c.name;
    }
    // The pages lie in the user's cache, once for the file's content.
    EXPECT_EQ(0u, PageAt(viewer.Opened(1)[0]).find("<p>"));
    // Read after all seven calls, so the page of the first request must still be in place.
    EXPECT_EQ(0u, viewer.Opened(1)[0].find("file://" + viewer.Dir() + "/cache/taviro/help/"));

    // Nothing opens for these.
    EXPECT_TRUE(::WinHelpW(nullptr, file, HELP_QUIT, 0));
    ::HtmlHelpW(nullptr, file, HH_CLOSE_ALL, 0);
    // The application's help file, asked for by a window with a context.
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), _T("top"), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr));
    // The application holds only a pointer to this text, so it has to outlive the WinHelp call,
    // and the old pointer is put back before the text goes.
    const CString helpPath = file;
    LPCTSTR old = theApp.m_pszHelpFilePath;
    theApp.m_pszHelpFilePath = helpPath;
    top.WinHelp(42);
    theApp.m_pszHelpFilePath = old;
    top.DestroyWindow();
    // Seven calls opened pages, so this must be line eight. A page opened by HELP_QUIT or
    // HH_CLOSE_ALL would have made the total larger.
    const std::vector<std::string> opened = viewer.Opened(requests + 1);
    ASSERT_EQ(requests + 1, opened.size());
    EXPECT_EQ("<p>topic a", PageAt(opened.back()));
}

TEST(Help, ABadHelpFileFailsByNameAndOpensNothing) {
    FakeViewer viewer(true);
    const std::string dir = viewer.Dir();
    const std::string pages = FakeViewer::Page("index.htm", "<p>first");
    // The loop runs to 4096 inclusive and makes 4097 one-byte pages. Each is well formed and the
    // default p0 exists, so what stands out is their number.
    std::string dense = "TAVIRO-HELP 1\ndefault p0\n";
    for (int i = 0; i <= 4096; ++i) dense += FakeViewer::Page("p" + std::to_string(i), "x");
    // Each row makes its file on the host and names the error the call must leave. The pipe has no
    // writer, and a plain open for reading would wait for one forever, so that row also shows that
    // the call returns.
    const struct {
        const char* name;
        std::function<void(const std::string& host)> make;
        DWORD error;
    } cases[] = {
        {"missing", [](const std::string&) {}, ERROR_FILE_NOT_FOUND},
        {"a folder", [](const std::string& h) { mkdir(h.c_str(), 0755); }, ERROR_FILE_NOT_FOUND},
        {"empty", [](const std::string& h) { FakeViewer::WriteHelp(h, ""); }, ERROR_BAD_FORMAT},
        {"not a help file", [](const std::string& h) { FakeViewer::WriteHelp(h, "help"); }, ERROR_BAD_FORMAT},
        {"truncated", [&](const std::string& h) {
             // Cutting 4 bytes removes the closing line break and "rst": the header promises 8
             // bytes and 5 are left.
             FakeViewer::WriteHelp(h, "TAVIRO-HELP 1\ndefault index.htm\n" + pages.substr(0, pages.size() - 4));
         }, ERROR_BAD_FORMAT},
        {"its first page missing", [&](const std::string& h) {
             FakeViewer::WriteHelp(h, "TAVIRO-HELP 1\ndefault other.htm\n" + pages);
         }, ERROR_BAD_FORMAT},
        {"a page outside its folder", [&](const std::string& h) {
             // The good first page does not save the file: one name that leads out of the folder
             // refuses the whole of it.
             FakeViewer::WriteHelp(h, "TAVIRO-HELP 1\ndefault index.htm\n" + pages +
                                          FakeViewer::Page("../escaped.htm", "x"));
         }, ERROR_BAD_FORMAT},
        {"dense", [&](const std::string& h) { FakeViewer::WriteHelp(h, dense); }, ERROR_BAD_FORMAT},
        {"huge", [&](const std::string& h) {
             FakeViewer::WriteHelp(h, "TAVIRO-HELP 1\ndefault index.htm\n" + pages);
             // truncate lengthens the file with zero bytes to 17 MiB behind a valid beginning,
             // without writing them out.
             EXPECT_EQ(0, truncate(h.c_str(), 17 << 20));
         }, ERROR_BAD_FORMAT},
        {"a pipe", [](const std::string& h) { mkfifo(h.c_str(), 0600); }, ERROR_BAD_FORMAT},
        {"its cache folder taken by a file", [&](const std::string& h) {
             FakeViewer::WriteHelp(h, "TAVIRO-HELP 1\ndefault index.htm\n" + pages);
             // WriteHelp serves as a plain file writer here. With a file at that path, the cache
             // folder cannot be created.
             FakeViewer::WriteHelp(dir + "/cache", "in the way");
         }, ERROR_CANNOT_MAKE},
    };
    // A new name for each row, so that "missing" is truly missing and no row finds the file of
    // another.
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "/case" + std::to_string(n++) + ".chm";
        c.make(dir + name);
        ::SetLastError(0);
        EXPECT_FALSE(::WinHelpW(nullptr, viewer.Win(name.c_str()), HELP_CONTENTS, 0)) << c.name;
        // The last error was set to 0 before the call, so a value left by an earlier row cannot
        // pass for this one's.
        EXPECT_EQ(c.error, ::GetLastError()) << c.name;
        // Clears the file the last row puts in the way; unlink does not remove a folder, so a real
        // cache folder would stay.
        unlink((dir + "/cache").c_str());
    }
    ::SetLastError(0);
    EXPECT_FALSE(::WinHelpW(nullptr, nullptr, HELP_CONTENTS, 0));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, ::GetLastError());
    // An opener started by mistake gets 100 ms to write its line. The wait has to be here, because
    // Opened(0) does not wait.
    usleep(100000);
    EXPECT_TRUE(viewer.Opened(0).empty());
}

TEST(Help, WithoutAViewerHelpFailsAndRunsNothing) {
    {
        // No opener is installed in this folder, and PATH holds nothing else. The block ends
        // before the second viewer is made, so that one saves the real PATH and not this one.
        FakeViewer viewer(false);
        // An executable page is still no program to run.
        const std::string ran = viewer.Dir() + "/ran";
        // The page is a shell script that would leave a file behind if anything ran it. Context 1
        // is not listed, so this default page is the one chosen.
        FakeViewer::WriteHelp(viewer.HelpHost(), "TAVIRO-HELP 1\ndefault index.htm\n" +
                                                     FakeViewer::Page("index.htm", "#!/bin/sh\ntouch '" + ran + "'"));
        ::SetLastError(0);
        EXPECT_FALSE(::WinHelpW(nullptr, viewer.Win("/the help.chm"), HELP_CONTEXT, 1));
        EXPECT_EQ((DWORD)ERROR_NO_ASSOCIATION, ::GetLastError());
        const CString page = TavGetLastHelpRequest().strPage;
        // Position 0 means the path begins with the cache folder: the page was written and
        // recorded although nothing could show it.
        EXPECT_EQ(0, page.Find(viewer.Win("/cache/taviro/help/"))) << (LPCWSTR)page;
        usleep(200000);
        EXPECT_NE(0, access(ran.c_str(), F_OK)) << "the page was run";
    }
    // An opener that finds nothing to show web pages with says so at once.
    FakeViewer viewer(true, 3);
    ::SetLastError(0);
    EXPECT_FALSE(::WinHelpW(nullptr, viewer.Win("/the help.chm"), HELP_FINDER, 0));
    EXPECT_EQ((DWORD)ERROR_NO_ASSOCIATION, ::GetLastError());
    // The opener did run and wrote its line, so the failure comes from its exit status of 3 and
    // not from a missing program.
    EXPECT_EQ(1u, viewer.Opened(1).size());
}

// A child window that answers the help hit test with a fixed id.
class CHelpTestChild : public CWnd {
public:
    // What the frame makes of it: 0 means no id of its own, so the frame's is used; -1 means the
    // child has dealt with the help itself; other values are the help id.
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
    // The base class would delete the object here, which must not happen to one that is a local
    // variable.
    void PostNcDestroy() override {}  // on the test's stack
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Both flags are copied while the mode's own loop dispatches this message; after
        // OnContextHelp returns they are already reset.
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
        // For the frame's own help the id is its m_nIDHelp on top of the resource base: 0x20000 +
        // 128 = 0x20080.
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
        // Takes out the messages left from creating the windows, so the mode's loop meets those
        // queued below.
        MSG drain;
        while (::PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&drain);
        // The child is 100 by 50, so (50, 30) lies inside it. Mouse input is in screen
        // coordinates, hence the conversion.
        CPoint at(50, 30);
        child.ClientToScreen(&at);
        // Queued before the mode starts: a message it dispatches, then the input.
        frame.PostMessage(WM_APP + 1);
        TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
        if (c.ending == kClick) TavMouseInput(MOUSEEVENTF_LEFTDOWN, at.x, at.y);
        if (c.ending == kRightClick) TavMouseInput(MOUSEEVENTF_RIGHTDOWN, at.x, at.y);
        if (c.ending == kEscape) TavKeyInput(VK_ESCAPE, TRUE);
        const int before = TavGetLastHelpRequest().nCount;
        // Runs a message loop of its own until a click or Escape ends it. The ending input must
        // already be queued, since nothing else would bring the call to an end.
        frame.OnContextHelp();
        EXPECT_EQ((int)CFrameWnd::HELP_ACTIVE, frame.modeSeen) << c.name;
        EXPECT_TRUE(frame.appModeSeen) << c.name;
        EXPECT_EQ((int)CFrameWnd::HELP_INACTIVE, frame.m_bHelpMode) << c.name;
        EXPECT_FALSE(theApp.m_bHelpMode) << c.name;
        // The mode must have given up the mouse capture, or later clicks would still go to the
        // frame.
        EXPECT_NE(frame.m_hWnd, ::GetCapture()) << c.name;
        const TAVHELPREQUEST& r = TavGetLastHelpRequest();
        EXPECT_EQ(c.asks ? before + 1 : before, r.nCount) << c.name;
        if (c.asks) {
            EXPECT_EQ((UINT)HELP_CONTEXT, r.nCmd) << c.name;
            EXPECT_EQ(c.id, r.dwData) << c.name;
            EXPECT_EQ(frame.m_hWnd, r.hWnd) << c.name;
        }
        // Releases what was pressed, so that the next row does not start with a button or key held
        // down.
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
    // The view has to be on the heap, as CreateObject makes it, because it deletes itself; pView
    // is dangling after the DestroyWindow below.
    ASSERT_TRUE(pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 50, 50), &parent, AFX_IDW_PANE_FIRST));
    EXPECT_FALSE(pView->Navigate(_T("https://example.invalid/")));
    EXPECT_EQ(pView->GetHtmlDocument(), nullptr);
    pView->DestroyWindow();  // a view deletes itself with its window
}

}  // namespace
