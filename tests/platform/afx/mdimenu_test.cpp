// MDI menus: the active child's template menu in the frame, the Window
// popup listing the children with the active one checked, the list's
// commands activating children, accelerators of the active child's
// template, and the frame's own menu when the last child closes.
#include "afx/afx.h"
#include "tests/platform/afx/report_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum { IDR_MAINFRAME = 128, IDR_REPORT = 129, ID_FRAME_CMD = 0x8201 };

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
};
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
protected:
    void OnFrameCmd() { g_log.push_back(_T("frame")); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_FRAME_CMD, &CMainFrame::OnFrameCmd)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(_T("Viewer")) {}
};
CTestApp theApp;

void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
        if (!theApp.PumpMessage()) break;
}

void CtrlKey(WORD vk) {
    TavKeyInput(VK_CONTROL, TRUE);
    TavKeyInput(vk, TRUE);
    TavKeyInput(vk, FALSE);
    TavKeyInput(VK_CONTROL, FALSE);
}

// The texts of a popup's items, a "*" before checked ones.
std::vector<CString> Items(HMENU hMenu) {
    std::vector<CString> out;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++) {
        wchar_t text[64] = {0};
        ::GetMenuStringW(hMenu, (UINT)i, text, 64, MF_BYPOSITION);
        UINT state = ::GetMenuState(hMenu, (UINT)i, MF_BYPOSITION);
        CString s = (state & MF_SEPARATOR) ? CString(_T("-")) : CString(text);
        if (state & MF_CHECKED) s = _T("*") + s;
        out.push_back(s);
    }
    return out;
}

TEST(MdiMenus, ChildMenusWindowListAndAccelerators) {
    TavResetInput();
    CMultiDocTemplate* pTemplate = new CMultiDocTemplate(IDR_REPORT, RUNTIME_CLASS(CReportDoc),
                                                         RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CReportView));
    theApp.AddDocTemplate(pTemplate);
    ASSERT_NE(pTemplate->m_hMenuShared, nullptr);
    ASSERT_NE(pTemplate->m_hAccelTable, nullptr);
    HMENU hWindow = ::GetSubMenu(pTemplate->m_hMenuShared, 1);

    CMainFrame* pMain = new CMainFrame;
    ASSERT_TRUE(pMain->LoadFrame(IDR_MAINFRAME));
    theApp.m_pMainWnd = pMain;
    pMain->MoveWindow(0, 0, 640, 480);
    pMain->ShowWindow(SW_SHOW);
    EXPECT_EQ(::GetMenu(pMain->m_hWnd), pMain->m_hMenuDefault);

    // Each child brings its template's menu; the Window popup lists them.
    CDocument* pFirst = theApp.OpenDocumentFile(nullptr);
    CDocument* pSecond = theApp.OpenDocumentFile(nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(::GetMenu(pMain->m_hWnd), pTemplate->m_hMenuShared);
    std::vector<CString> want = {_T("&Cascade"), _T("&Tile"), _T("-"), _T("&1 Report1"), _T("*&2 Report2")};
    EXPECT_EQ(Items(hWindow), want);

    // Choosing a child in the list activates it.
    pMain->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    ASSERT_NE(pMain->MDIGetActive(), nullptr);
    EXPECT_EQ(pMain->MDIGetActive()->GetActiveDocument(), pFirst);
    want = {_T("&Cascade"), _T("&Tile"), _T("-"), _T("*&1 Report1"), _T("&2 Report2")};
    EXPECT_EQ(Items(hWindow), want);

    // The numbers keep the order of creation after activation changes.
    pMain->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 1);
    EXPECT_EQ(pMain->MDIGetActive()->GetActiveDocument(), pSecond);

    // The template's accelerators act for its children, the frame's own
    // for the frame; both reach their handlers from the view with the focus.
    pMain->MDIGetActive()->GetActiveView()->SetFocus();
    g_log.clear();
    CtrlKey('R');
    CtrlKey('F');
    Pump();
    std::vector<CString> wantLog = {_T("view of Report2"), _T("frame")};
    EXPECT_EQ(g_log, wantLog);

    // Ctrl+F4 closes the active child.
    CtrlKey(VK_F4);
    Pump();
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 1);
    want = {_T("&Cascade"), _T("&Tile"), _T("-"), _T("*&1 Report1")};
    EXPECT_EQ(Items(hWindow), want);

    // The last child gone, the frame shows its own menu again and the
    // template's menu no longer lists children.
    pMain->MDIGetActive()->MDIDestroy();
    EXPECT_EQ(::GetMenu(pMain->m_hWnd), pMain->m_hMenuDefault);
    want = {_T("&Cascade"), _T("&Tile")};
    EXPECT_EQ(Items(hWindow), want);

    // Destroying the frame while it shows the shared menu leaves that menu
    // to its template.
    theApp.OpenDocumentFile(nullptr);
    EXPECT_EQ(::GetMenu(pMain->m_hWnd), pTemplate->m_hMenuShared);
    pMain->DestroyWindow();
    EXPECT_TRUE(::IsMenu(pTemplate->m_hMenuShared));
}

}  // namespace
