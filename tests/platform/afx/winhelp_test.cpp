// Help requests are recorded with the top-level window and the
// application's help file; the web view stand-in is a form view that
// navigates nowhere.
#include "afx/afx.h"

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
