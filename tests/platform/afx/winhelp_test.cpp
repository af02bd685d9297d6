// Help requests are recorded with the top-level window and the
// application's help file; the web view stand-in is a form view that
// navigates nowhere.
#include "afx/afx.h"
#include "user/input.h"

#include <gtest/gtest.h>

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
