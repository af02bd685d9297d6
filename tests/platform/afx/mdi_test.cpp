// MDI: children created by a multi-document template inside the client
// window, activation (WM_MDIACTIVATE, MDINEXT), command routing to the
// active child, tiling, and closing children.
#include "afx/afx.h"
#include "tests/platform/afx/report_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum { IDR_MAINFRAME = 128, IDR_REPORT = 129 };

class CChildFrame : public CMDIChildWnd {
    // The template creates its child frames from the runtime class, which needs this dynamic
    // creation support.
    DECLARE_DYNCREATE(CChildFrame)
protected:
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
        CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
        // A child may have no document at the time of the message; it is then logged as "?"
        // instead of dereferencing null.
        CDocument* pDoc = GetActiveDocument();
        g_log.push_back(CString(bActivate ? _T("+") : _T("-")) + (pDoc ? pDoc->GetTitle() : CString(_T("?"))));
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
};
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(_T("Viewer")) {}
};
// The framework expects a single application object, built as a global before the tests run.
CTestApp theApp;

// Goes from the document to its first view and on to the frame around it, so the document must
// have at least one view. GetNextView also advances pos, which isn't used again.
CFrameWnd* FrameOf(CDocument* pDoc) {
    POSITION pos = pDoc->GetFirstViewPosition();
    return pDoc->GetNextView(pos)->GetParentFrame();
}

CString TitleOf(CWnd* pWnd) {
    CString s;
    pWnd->GetWindowText(s);
    return s;
}

TEST(Mdi, ChildrenAreActivatedRoutedTiledAndClosed) {
    // The application takes over the template made here, so the test doesn't delete it.
    theApp.AddDocTemplate(new CMultiDocTemplate(IDR_REPORT, RUNTIME_CLASS(CReportDoc), RUNTIME_CLASS(CChildFrame),
                                                RUNTIME_CLASS(CReportView)));
    CMainFrame* pMain = new CMainFrame;
    ASSERT_TRUE(pMain->LoadFrame(IDR_MAINFRAME));
    // Set before any document is opened; the last check of the test expects it to be null again
    // once the frame is destroyed.
    theApp.m_pMainWnd = pMain;
    pMain->MoveWindow(0, 0, 640, 480);
    pMain->ShowWindow(SW_SHOW);
    ASSERT_NE(pMain->m_hWndMDIClient, nullptr);
    EXPECT_EQ(TitleOf(pMain), _T("Viewer"));
    EXPECT_EQ(pMain->MDIGetActive(), nullptr);

    CDocument* docs[3];
    for (CDocument*& d : docs) {
        // A null file name makes a new untitled document, and the template numbers them Report1,
        // Report2 and Report3.
        d = theApp.OpenDocumentFile(nullptr);
        ASSERT_NE(d, nullptr);
    }
    EXPECT_EQ(docs[2]->GetTitle(), _T("Report3"));
    // Each new child first deactivates the one before it, hence "-" ahead of the next "+". The
    // first has no predecessor, so the log starts with a lone "+Report1".
    std::vector<CString> want = {_T("+Report1"), _T("-Report1"), _T("+Report2"), _T("-Report2"), _T("+Report3")};
    EXPECT_EQ(g_log, want);

    // Starts as TRUE so that the FALSE expected below can only come from the call writing to it.
    BOOL maximized = TRUE;
    CMDIChildWnd* pActive = pMain->MDIGetActive(&maximized);
    ASSERT_NE(pActive, nullptr);
    EXPECT_FALSE(maximized);
    EXPECT_EQ(pActive->GetActiveDocument(), docs[2]);
    EXPECT_EQ(::GetParent(pActive->m_hWnd), pMain->m_hWndMDIClient);
    EXPECT_EQ(pActive->GetMDIFrame(), pMain);
    EXPECT_EQ(TitleOf(pMain), _T("Report3 - Viewer"));
    EXPECT_EQ(TitleOf(pActive), _T("Report3"));

    // Commands from the main frame reach the active child's view.
    g_log.clear();
    pMain->SendMessage(WM_COMMAND, ID_WHO, 0);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0], _T("view of Report3"));

    // MDINEXT activates the next child and sends the old one to the bottom;
    // going back returns to it.
    g_log.clear();
    pMain->MDINext();
    EXPECT_EQ(pMain->MDIGetActive()->GetActiveDocument(), docs[1]);
    pMain->MDIPrev();
    EXPECT_EQ(pMain->MDIGetActive()->GetActiveDocument(), docs[2]);
    // With Report3 on top of Report2 and Report1, next moves to Report2 and previous returns to
    // Report3. Each move logs one deactivation and then one activation.
    want = {_T("-Report3"), _T("+Report2"), _T("-Report2"), _T("+Report3")};
    EXPECT_EQ(g_log, want);
    EXPECT_EQ(TitleOf(pMain), _T("Report3 - Viewer"));

    // Direct activation of a given child.
    CWnd* pFirst = FrameOf(docs[0]);
    pMain->MDIActivate(pFirst);
    EXPECT_EQ(pMain->MDIGetActive(), pFirst);

    // Tiling side by side fills the client.
    pMain->MDITile(MDITILE_VERTICAL);
    CRect rcClient;
    ::GetClientRect(pMain->m_hWndMDIClient, &rcClient);
    int totalWidth = 0;
    for (CDocument* d : docs) {
        CRect rc;
        // These are screen coordinates and the client rectangle is not, but only widths and
        // heights are compared, so no conversion is needed.
        FrameOf(d)->GetWindowRect(&rc);
        EXPECT_EQ(rc.Height(), rcClient.Height());
        totalWidth += rc.Width();
    }
    // The sum must match exactly, so when the client's width isn't a multiple of three the
    // leftover pixels still have to go to some child.
    EXPECT_EQ(totalWidth, rcClient.Width());

    // Closing the active child closes its document; another child becomes active.
    g_log.clear();
    pMain->MDIGetActive()->SendMessage(WM_CLOSE);
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 2);
    CMDIChildWnd* pNow = pMain->MDIGetActive();
    ASSERT_NE(pNow, nullptr);
    EXPECT_NE(pNow->GetActiveDocument(), nullptr);
    // Only the sign of the last entry is checked, which leaves open which of the two remaining
    // children takes over.
    EXPECT_EQ(g_log.back().Left(1), _T("+"));

    // MDIDestroy of the others leaves no active child.
    while (CMDIChildWnd* p = pMain->MDIGetActive()) p->MDIDestroy();
    // Destroying the child frames also closed their documents, although no WM_CLOSE was sent to
    // them.
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 0);
    EXPECT_EQ(TitleOf(pMain), _T("Viewer"));

    pMain->DestroyWindow();
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

// A client with MDIS_ALLCHILDSTYLES, as the frame makes its own, keeps the
// styles a child is made with; without it every child gets the full frame.
TEST(Mdi, TheClientKeepsAChildsOwnStylesOnlyWithAllChildStyles) {
    // The client class has to be registered before CreateWindowExW can find it by name in the loop
    // below.
    ASSERT_TRUE(TavRegisterMDIClientClass());
    WNDCLASSW wc{};
    // The children here are plain windows without a wrapper object, so the default MDI child
    // procedure handles all their messages.
    wc.lpfnWndProc = ::DefMDIChildProcW;
    wc.lpszClassName = L"TavMdiStyleChild";
    ::RegisterClassW(&wc);
    CMDIFrameWnd* pMain = new CMDIFrameWnd;
    ASSERT_TRUE(pMain->Create(nullptr, _T("styles"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
    EXPECT_NE(::GetWindowLongW(pMain->m_hWndMDIClient, GWL_STYLE) & MDIS_ALLCHILDSTYLES, 0);
    // Masks out the style bits that don't matter here, such as WS_CHILD and WS_VISIBLE, before the
    // comparison below.
    constexpr DWORD kFull = WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    for (const bool allStyles : {true, false}) {
        CLIENTCREATESTRUCT ccs{nullptr, 0xFF00};
        const HWND client = ::CreateWindowExW(0, TAV_MDICLIENT_CLASS, nullptr,
                                              WS_CHILD | WS_VISIBLE | (allStyles ? MDIS_ALLCHILDSTYLES : 0), 0, 0,
                                              400, 300, pMain->m_hWnd, nullptr, nullptr, &ccs);
        ASSERT_NE(client, nullptr);
        // The child asks for WS_CAPTION alone. With MDIS_ALLCHILDSTYLES it must end up with just
        // that out of kFull; without it, with all of kFull.
        MDICREATESTRUCTW mcs{L"TavMdiStyleChild", L"child", nullptr, 10, 10, 200, 100, WS_CAPTION, 0};
        const HWND child = (HWND)::SendMessageW(client, WM_MDICREATE, 0, (LPARAM)&mcs);
        ASSERT_NE(child, nullptr) << allStyles;
        EXPECT_EQ((DWORD)::GetWindowLongW(child, GWL_STYLE) & kFull, allStyles ? (DWORD)WS_CAPTION : kFull)
            << allStyles;
        ::SendMessageW(client, WM_MDIDESTROY, (WPARAM)child, 0);
        ::DestroyWindow(client);
    }
    pMain->DestroyWindow();
}

}  // namespace
