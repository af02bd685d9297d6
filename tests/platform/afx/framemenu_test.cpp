// A frame loaded from its resources: menu, accelerators, icon and title;
// an accelerator and a tracked menu reaching the view's handler; command
// update of an opening popup; the status prompts of menu items.
#include "afx/afx.h"
#include "afx/menu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// These numbers must equal those in the menu and accelerator resources. The view has no handler of
// any kind for ID_NOBODY and ID_SUB_TWO, and only an update handler for ID_SUB_ONE.
enum {
    IDR_MAINFRAME = 128,
    ID_SHOW = 0x8100,
    ID_NOBODY,
    ID_CHECKED,
    ID_RADIO,
    ID_RENAMED,
    ID_SUB_ONE,
    ID_SUB_TWO,
};

std::vector<CString> g_log;

class CDoc : public CDocument {
    DECLARE_DYNCREATE(CDoc)
};
IMPLEMENT_DYNCREATE(CDoc, CDocument)

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) override {}

protected:
    void OnShow() { g_log.push_back(_T("show")); }
    // An empty handler is enough to keep a menu item enabled, since the frame greys commands that
    // nobody handles.
    void OnAny() {}
    void OnUpdateChecked(CCmdUI* p) { p->SetCheck(1); }
    void OnUpdateRadio(CCmdUI* p) { p->SetRadio(TRUE); }
    void OnUpdateRenamed(CCmdUI* p) { p->SetText(_T("New name")); }
    void OnUpdateSubOne(CCmdUI* p) { p->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_SHOW, &CTestView::OnShow)
    ON_COMMAND(ID_CHECKED, &CTestView::OnAny)
    ON_COMMAND(ID_RADIO, &CTestView::OnAny)
    ON_COMMAND(ID_RENAMED, &CTestView::OnAny)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, &CTestView::OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(ID_RADIO, &CTestView::OnUpdateRadio)
    ON_UPDATE_COMMAND_UI(ID_RENAMED, &CTestView::OnUpdateRenamed)
    ON_UPDATE_COMMAND_UI(ID_SUB_ONE, &CTestView::OnUpdateSubOne)
END_MESSAGE_MAP()

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
};
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(_T("Viewer")) {}
};
CTestApp theApp;

class FrameMenus : public ::testing::Test {
protected:
    // The template, document, frame and view are made by the first test and shared by later ones
    // in the process. A test that changes the frame has to put it back; only the input state and
    // the log start fresh.
    void SetUp() override {
        TavResetInput();
        g_log.clear();
        if (theApp.GetFirstDocTemplatePosition() == nullptr)
            theApp.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CDoc),
                                                         RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CTestView)));
        if (theApp.m_pMainWnd == nullptr) theApp.OnFileNew();
        frame = DYNAMIC_DOWNCAST(CMainFrame, theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->SetFocus();
        Pump();
    }
    // The peek leaves the message in the queue for PumpMessage, which fetches it and lets the
    // frame translate accelerators before dispatch. Without the peek it would block on an empty
    // queue; a FALSE result means WM_QUIT.
    static void Pump() {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            if (!theApp.PumpMessage()) break;
    }
    // Ctrl goes down before the key and up after it, so that it counts as held when the key is
    // translated. Nothing is handled until Pump runs or a menu loop reads the input.
    static void Key(WORD vk, BOOL ctrl = FALSE) {
        if (ctrl) TavKeyInput(VK_CONTROL, TRUE);
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
        if (ctrl) TavKeyInput(VK_CONTROL, FALSE);
    }
    HMENU FilePopup() const { return ::GetSubMenu(::GetMenu(frame->m_hWnd), 0); }
    CMainFrame* frame = nullptr;
};

TEST_F(FrameMenus, LoadFrameTakesMenuAcceleratorsIconAndTitle) {
    HMENU hMenu = ::GetMenu(frame->m_hWnd);
    ASSERT_NE(hMenu, nullptr);
    EXPECT_EQ(hMenu, frame->m_hMenuDefault);
    EXPECT_EQ(frame->GetMenu()->m_hMenu, hMenu);
    wchar_t text[32] = {0};
    ::GetMenuStringW(hMenu, 0, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&File");
    // The bar takes room from the client area.
    CRect window, client;
    frame->GetWindowRect(&window);
    frame->GetClientRect(&client);
    CRect expect = client;
    ::AdjustWindowRectEx(&expect, frame->GetStyle(), TRUE, frame->GetExStyle());
    // AdjustWindowRectEx with TRUE adds one menu row to the frame's borders, so the heights agree
    // only if the client area has given up that room.
    EXPECT_EQ(expect.Height(), window.Height());

    ASSERT_NE(frame->m_hAccelTable, nullptr);
    ACCEL accel{};
    ASSERT_EQ(::CopyAcceleratorTableW(frame->m_hAccelTable, &accel, 1), 1);
    EXPECT_EQ(accel.cmd, ID_SHOW);
    EXPECT_EQ(accel.key, 'O');

    // LR_SHARED hands out the same handle for the same resource, so comparing it with the class
    // icon is meaningful.
    HICON hIcon = (HICON)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 0, 0,
                                      LR_DEFAULTSIZE | LR_SHARED);
    ASSERT_NE(hIcon, nullptr);
    EXPECT_EQ((HICON)::GetClassLongPtrW(frame->m_hWnd, GCLP_HICON), hIcon);

    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, _T("Report - Viewer"));
    // The window text puts the document's title first; GetTitle keeps the frame's part alone.
    EXPECT_EQ(frame->GetTitle(), _T("Viewer"));
}

TEST_F(FrameMenus, AcceleratorReachesTheViewThroughTheRoutingChain) {
    ASSERT_TRUE(frame->GetActiveView()->IsChild(CWnd::GetFocus()) || CWnd::GetFocus() == frame->GetActiveView());
    Key('O', TRUE);
    Pump();
    EXPECT_EQ(g_log, std::vector<CString>{_T("show")});
    // Without Ctrl the key is only a key.
    g_log.clear();
    Key('O');
    Pump();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(FrameMenus, OpeningPopupRunsTheUpdateHandlers) {
    HMENU hFile = FilePopup();
    // Start from a state the handlers must change.
    ::EnableMenuItem(hFile, ID_NOBODY, MF_ENABLED);
    ::CheckMenuItem(hFile, ID_CHECKED, MF_UNCHECKED);
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hFile, MAKELPARAM(0, FALSE));

    EXPECT_EQ(::GetMenuState(hFile, ID_SHOW, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(::GetMenuState(hFile, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED, 0u);  // no handler
    EXPECT_NE(::GetMenuState(hFile, ID_CHECKED, MF_BYCOMMAND) & MF_CHECKED, 0u);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    // The bullet is part of the item's type while the mark is part of its state, so both fields
    // are asked for.
    mii.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(::GetMenuItemInfoW(hFile, ID_RADIO, FALSE, &mii));
    EXPECT_TRUE(mii.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(mii.fState & MFS_CHECKED);
    wchar_t text[32] = {0};
    ::GetMenuStringW(hFile, ID_RENAMED, text, 32, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"New name");
    // The submenu's item follows its first command's update but is not
    // disabled by it.
    int nMore = ::GetMenuItemCount(hFile) - 1;
    HMENU hMore = ::GetSubMenu(hFile, nMore);
    ASSERT_NE(hMore, nullptr);
    EXPECT_EQ(::GetMenuState(hFile, (UINT)nMore, MF_BYPOSITION) & MF_GRAYED, 0u);

    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hMore, MAKELPARAM(nMore, FALSE));
    EXPECT_NE(::GetMenuState(hMore, ID_SUB_ONE, MF_BYCOMMAND) & MF_GRAYED, 0u);  // its handler said so
    EXPECT_NE(::GetMenuState(hMore, ID_SUB_TWO, MF_BYCOMMAND) & MF_GRAYED, 0u);  // no handler

    // Without automatic disabling an item without handler is left alone.
    frame->m_bAutoMenuEnable = FALSE;
    ::EnableMenuItem(hFile, ID_NOBODY, MF_ENABLED);
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hFile, MAKELPARAM(0, FALSE));
    EXPECT_EQ(::GetMenuState(hFile, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // The frame outlives this test, so the flag goes back to TRUE for the tests that follow.
    frame->m_bAutoMenuEnable = TRUE;
}

TEST_F(FrameMenus, MenuSelectionShowsThePromptInTheStatusBar) {
    // A plain window serves as status bar: the frame finds it by the child id AFX_IDW_STATUS_BAR
    // and writes the prompt as its window text.
    CWnd bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), _T(""), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                           AFX_IDW_STATUS_BAR));
    auto status = [&] {
        CString s;
        bar.GetWindowText(s);
        return s;
    };
    HMENU hFile = FilePopup();
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_SHOW, MF_STRING), (LPARAM)hFile);
    EXPECT_EQ(status(), _T("Show the report"));  // the text before "\n"
    // With MF_POPUP the low word is a position in the bar, not a command, so there is no prompt to
    // show.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), (LPARAM)::GetMenu(frame->m_hWnd));
    EXPECT_EQ(status(), _T(""));
    // Selecting the item again puts a prompt in the bar, so that the return to "Waiting" is a
    // visible change.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_SHOW, MF_STRING), (LPARAM)hFile);
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);  // the menu closed
    EXPECT_EQ(status(), _T("Waiting"));
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_SHOW, MF_STRING), (LPARAM)hFile);
    frame->SendMessage(WM_EXITMENULOOP, FALSE, 0);
    EXPECT_EQ(status(), _T("Waiting"));
    bar.DestroyWindow();
}

TEST_F(FrameMenus, TrackedMenuCommandChosenByKeyboardReachesTheView) {
    // Down to the first item and Enter; the command comes as WM_COMMAND.
    Key(VK_DOWN);
    // The keys are queued before the menu opens, because TrackPopupMenu runs its own message loop
    // and returns only when the menu has closed.
    Key(VK_RETURN);
    CRect r;
    frame->GetWindowRect(&r);
    ASSERT_TRUE(::TrackPopupMenu(FilePopup(), 0, r.left + 20, r.top + 40, 0, frame->m_hWnd, nullptr));
    // Without TPM_RETURNCMD the call yields only success; the chosen command is waiting in the
    // queue as WM_COMMAND.
    Pump();
    EXPECT_EQ(g_log, std::vector<CString>{_T("show")});
    // The item without handler was disabled when the popup opened.
    EXPECT_NE(::GetMenuState(FilePopup(), ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(FrameMenus, FrameMenuSwitchesAndComesBack) {
    HMENU hOther = ::CreateMenu();
    ::AppendMenuW(hOther, MF_STRING, ID_SHOW, L"Other");
    frame->OnUpdateFrameMenu(hOther);
    EXPECT_EQ(::GetMenu(frame->m_hWnd), hOther);
    // A null menu stands for the default one. The switch is only remembered here and carried out
    // when WM_IDLEUPDATECMDUI arrives, by which time hOther is off the frame and can be destroyed.
    frame->DelayUpdateFrameMenu(nullptr);
    EXPECT_EQ(::GetMenu(frame->m_hWnd), hOther);  // not yet
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(::GetMenu(frame->m_hWnd), frame->m_hMenuDefault);
    ::DestroyMenu(hOther);
}

}  // namespace
