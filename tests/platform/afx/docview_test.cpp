// A small single-document application in process: the template creates
// document, frame and view; commands route view, document, frame,
// application; update handlers disable commands; titles and status text.
#include "afx/afx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The commands count up from 0x8100 to 0x8105, and the routing test sends all six.
enum {
    IDR_VIEWER = 128,
    ID_PROMPT = 0x8001,
    ID_VIEW_CMD = 0x8100,
    ID_DOC_CMD,
    ID_FRAME_CMD,
    ID_APP_CMD,
    ID_DISABLED_CMD,
    ID_NOBODY_CMD,
};

// Command handlers of view, document, frame and application append here, so the contents show who
// handled a command and in which order.
std::vector<CString> g_log;
// The counters run on for the whole process. A test that may follow others has to compare with a
// value saved before.
int g_docsDeleted = 0;
int g_initialUpdates = 0;

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    // Counted per object, so a value of 2 shows that the same document was used again.
    int newCalls = 0;
    ~CTestDoc() override { ++g_docsDeleted; }
    BOOL OnNewDocument() override {
        ++newCalls;
        return CDocument::OnNewDocument();
    }

protected:
    void OnDocCmd() { g_log.push_back(_T("doc")); }
    // Must not run: the view handles this command first. An entry in the log would mean that
    // routing went on or began at the wrong place.
    void OnViewCmd() { g_log.push_back(_T("doc saw the view's command")); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_DOC_CMD, &CTestDoc::OnDocCmd)
    ON_COMMAND(ID_VIEW_CMD, &CTestDoc::OnViewCmd)
END_MESSAGE_MAP()

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override {
        ++g_initialUpdates;
        CView::OnInitialUpdate();
    }

protected:
    void OnViewCmd() { g_log.push_back(_T("view")); }
    // The application has a handler for this command, but the view is asked earlier and its answer
    // counts.
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_VIEW_CMD, &CTestView::OnViewCmd)
    ON_UPDATE_COMMAND_UI(ID_DISABLED_CMD, &CTestView::OnUpdateDisabled)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
protected:
    void OnFrameCmd() { g_log.push_back(_T("frame")); }
    // Must not run either, since the document comes before the frame in the chain.
    void OnDocCmd() { g_log.push_back(_T("frame saw the document's command")); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(ID_FRAME_CMD, &CTestFrame::OnFrameCmd)
    ON_COMMAND(ID_DOC_CMD, &CTestFrame::OnDocCmd)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    // The name given here is the second half of the frame's title.
    CTestApp() : CWinApp(_T("Viewer")) {}

protected:
    void OnAppCmd() { g_log.push_back(_T("app")); }
    // Before a command is routed, its update handler is asked. The view disables this one, so the
    // entry must not appear in the log.
    void OnDisabledCmd() { g_log.push_back(_T("disabled command ran")); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_APP_CMD, &CTestApp::OnAppCmd)
    ON_COMMAND(ID_DISABLED_CMD, &CTestApp::OnDisabledCmd)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
END_MESSAGE_MAP()

CTestApp theApp;

// A bar at the bottom of its frame, 20 pixels high.
class CBar : public CWnd {
public:
    // The frame passes one rectangle to its bars, and what they leave goes to the view. With a
    // bottom edge of 300, it is lowered to 280 and the bar takes 280 to 300.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam) {
        AFX_SIZEPARENTPARAMS* p = (AFX_SIZEPARENTPARAMS*)lParam;
        p->rect.bottom -= 20;
        // Without a handle the frame is only measuring, and no window may move. DeferWindowPos can
        // return a different handle, so the result has to be stored for the next window.
        if (p->hDWP != nullptr)
            p->hDWP = ::DeferWindowPos(p->hDWP, m_hWnd, nullptr, p->rect.left, p->rect.bottom,
                                       p->rect.right - p->rect.left, 20, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CBar::OnSizeParent)
END_MESSAGE_MAP()

// Each test may run in a process of its own.
void AddTemplateOnce() {
    // The template list belongs to the application object and outlives a test, so a second call in
    // the same process must add nothing.
    if (theApp.GetFirstDocTemplatePosition() != nullptr) return;
    // The application owns the template from here on, so no test deletes it.
    theApp.AddDocTemplate(new CSingleDocTemplate(IDR_VIEWER, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                                 RUNTIME_CLASS(CTestView)));
}

TEST(DocView, TemplateBuildsFrameViewAndDocumentAndRoutesCommands) {
    AddTemplateOnce();
    CCommandLineInfo cmdInfo;  // no arguments: a new document
    // Without arguments this takes the path of File New: the template makes the document, the
    // frame and the view, and the frame becomes the main window.
    ASSERT_TRUE(theApp.ProcessShellCommand(cmdInfo));

    CTestFrame* pFrame = DYNAMIC_DOWNCAST(CTestFrame, theApp.m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    CTestView* pView = DYNAMIC_DOWNCAST(CTestView, pFrame->GetActiveView());
    ASSERT_NE(pView, nullptr);
    CTestDoc* pDoc = DYNAMIC_DOWNCAST(CTestDoc, pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pFrame->GetActiveDocument(), pDoc);
    EXPECT_EQ(pView->GetParentFrame(), pFrame);
    EXPECT_EQ(pView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    // An absolute count, so no earlier test in the same process may have caused an initial update.
    EXPECT_EQ(g_initialUpdates, 1);
    EXPECT_EQ(pDoc->newCalls, 1);
    EXPECT_TRUE(pFrame->IsWindowVisible());

    // Title: the document's name before the application's.
    CString title;
    pFrame->GetWindowText(title);
    EXPECT_EQ(title, _T("Report - Viewer"));
    pDoc->SetTitle(_T("a.pdf"));
    pFrame->GetWindowText(title);
    EXPECT_EQ(title, _T("a.pdf - Viewer"));

    // The view fills the frame's client area.
    CRect rcClient, rcView;
    pFrame->GetClientRect(&rcClient);
    pView->GetWindowRect(&rcView);
    // GetWindowRect gives screen coordinates, while the client rectangle starts at 0, 0; they can
    // be compared only after this.
    pFrame->ScreenToClient(&rcView);
    EXPECT_EQ(rcView, rcClient);

    // Routing: each command reaches the first handler on the chain.
    g_log.clear();
    for (UINT id : {ID_VIEW_CMD, ID_DOC_CMD, ID_FRAME_CMD, ID_APP_CMD, ID_DISABLED_CMD, ID_NOBODY_CMD})
        pFrame->SendMessage(WM_COMMAND, id, 0);
    // Six commands leave four entries: the disabled one is stopped before routing, and the last
    // one has no handler.
    std::vector<CString> want = {_T("view"), _T("doc"), _T("frame"), _T("app")};
    EXPECT_EQ(g_log, want);

    // Update of commands asks the same chain.
    struct Case {
        UINT id;
        BOOL enabled;
    } cases[] = {{ID_VIEW_CMD, TRUE}, {ID_APP_CMD, TRUE}, {ID_DISABLED_CMD, FALSE}, {ID_NOBODY_CMD, FALSE}};
    for (const Case& c : cases) {
        class CProbe : public CCmdUI {
        public:
            // Neither TRUE nor FALSE, so the comparison also fails if Enable is not called at all.
            BOOL enabled = -1;
            void Enable(BOOL b) override {
                enabled = b;
                // Records that a handler has decided. Otherwise DoUpdate would go on to enable or
                // disable by whether a command handler exists.
                m_bEnableChanged = TRUE;
            }
        } probe;
        probe.m_nID = c.id;
        // TRUE disables a command nobody handles. ID_VIEW_CMD has no update handler, but its
        // command handler is enough to enable it.
        probe.DoUpdate(pFrame, TRUE);
        EXPECT_EQ(probe.enabled, c.enabled) << c.id;
    }

    // The status message goes to the status bar's window, which takes its
    // height from the bottom of the frame when the layout is recalculated.
    CBar status;
    // The frame finds its status bar by this id. The rectangle of 10 by 10 is provisional and is
    // replaced by the layout.
    ASSERT_TRUE(status.Create(nullptr, _T(""), WS_VISIBLE, CRect(0, 0, 10, 10), pFrame, AFX_IDW_STATUS_BAR));
    pFrame->RecalcLayout();
    pView->GetWindowRect(&rcView);
    pFrame->ScreenToClient(&rcView);
    EXPECT_EQ(rcView, CRect(0, 0, rcClient.right, rcClient.bottom - 20));
    CRect rcBar;
    status.GetWindowRect(&rcBar);
    pFrame->ScreenToClient(&rcBar);
    EXPECT_EQ(rcBar, CRect(0, rcClient.bottom - 20, rcClient.right, rcClient.bottom));
    pFrame->SetMessageText(ID_PROMPT);
    CString text;
    status.GetWindowText(text);
    EXPECT_EQ(text, _T("Open a file"));
    pFrame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    status.GetWindowText(text);
    EXPECT_EQ(text, _T("Ready"));
    // The bar is a local object, so its window is destroyed here rather than left to the frame.
    status.DestroyWindow();

    // A second new document reuses the document and its frame.
    pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    EXPECT_EQ(theApp.m_pMainWnd, pFrame);
    EXPECT_EQ(pFrame->GetActiveDocument(), pDoc);
    EXPECT_EQ(pDoc->newCalls, 2);
    EXPECT_EQ(g_initialUpdates, 2);
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 1);

    // Closing the main frame closes the document with it.
    HWND hFrame = pFrame->m_hWnd, hView = pView->m_hWnd;
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_FALSE(::IsWindow(hView));
    EXPECT_EQ(g_docsDeleted, 1);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 0);
    MSG msg;
    // Taking WM_QUIT out of the queue also keeps it from ending a message loop of a later test.
    EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // the loop would end
}

TEST(DocView, ModifiedDocumentIsKeptWhenNobodyAnswersTheQuestion) {
    AddTemplateOnce();
    // A null path asks for a new, empty document.
    CDocument* pDoc = theApp.OpenDocumentFile(nullptr);
    ASSERT_NE(pDoc, nullptr);
    CFrameWnd* pFrame = (CFrameWnd*)theApp.m_pMainWnd;
    ASSERT_NE(pFrame, nullptr);
    pDoc->SetModifiedFlag();
    // Saved because other tests may already have deleted documents in this process.
    int deleted = g_docsDeleted;
    // "Cancel" refuses the close, so the frame and the document must both survive. The old
    // procedure is put back right after the message.
    TAVMESSAGEBOXPROC old = TavSetMessageBoxProc([](HWND, LPCTSTR, LPCTSTR, UINT) { return IDCANCEL; });
    pFrame->SendMessage(WM_CLOSE);  // the question is answered "cancel"
    TavSetMessageBoxProc(old);
    EXPECT_TRUE(::IsWindow(pFrame->m_hWnd));
    EXPECT_EQ(g_docsDeleted, deleted);
    // An unmodified document raises no question, so this second close goes through.
    pDoc->SetModifiedFlag(FALSE);
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_docsDeleted, deleted + 1);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

TEST(DocView, ClosingTheMainFrameEndsEvenWhenTheDocumentStays) {
    AddTemplateOnce();
    CDocument* pDoc = theApp.OpenDocumentFile(nullptr);
    ASSERT_NE(pDoc, nullptr);
    // The frame and the view go, but the document stays in the template's list without a view. It
    // is still counted as open until the delete below takes it off.
    pDoc->m_bAutoDelete = FALSE;  // its owner deletes it
    theApp.m_pMainWnd->SendMessage(WM_CLOSE);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(pDoc->GetFirstViewPosition(), nullptr);
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 1);
    delete pDoc;
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 0);
}

}  // namespace

namespace {

class CBigView : public CScrollView {
public:
    void OnDraw(CDC*) override {}
    // The view is a local variable, so it must not delete itself with its window.
    void PostNcDestroy() override {}  // a member of the test
};

TEST(DocView, ScrollViewKeepsItsPositionWithinTheTotalSize) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
    CBigView view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 1));
    // Total size, then the page step of 100 by 50 and the line step of 10 by 5, which the rows
    // below add up.
    view.SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 50), CSize(10, 5));

    // The rows build on each other, so their order matters. Line down gives 5, page down adds 50
    // for 55, and a thumb at 5000 is held at the largest position, 717.
    struct Step {
        UINT msg;
        WPARAM wParam;
        CPoint expect;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, {0, 5}},
        {WM_VSCROLL, SB_PAGEDOWN, {0, 55}},
        {WM_HSCROLL, SB_PAGERIGHT, {100, 55}},
        {WM_VSCROLL, SB_BOTTOM, {100, 717}},  // 800 minus the client's 83 (100 less the bottom bar)
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5000), {100, 717}},
        {WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 250), {250, 717}},
        {WM_HSCROLL, SB_LINELEFT, {240, 717}},
        {WM_VSCROLL, SB_TOP, {240, 0}},
        {WM_HSCROLL, SB_RIGHT, {817, 0}},  // 1000 minus the client's 183
    };
    for (const Step& s : steps) {
        view.SendMessage(s.msg, s.wParam, 0);
        EXPECT_EQ(view.GetScrollPosition(), s.expect) << s.msg << " " << s.wParam;
    }
    // One wheel notch towards the user is -120. Three lines of 5 move the position from 0 to 15.
    view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);  // three lines down
    EXPECT_EQ(view.GetScrollPosition(), CPoint(817, 15));

    // Drawing sees the document moved by the scroll position.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    view.OnPrepareDC(&dc);
    // The origin moves by the negative scroll position, so document point 817, 15 lands in the top
    // left corner of the client.
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-817, -15));

    // A larger window needs less scrolling.
    view.MoveWindow(0, 0, 300, 300);
    // The scroll bars take 17 pixels, which leaves 283 of 300. The limit across falls to 1000 -
    // 283 = 717, so 817 is pulled back; downwards it is 517, and 15 stays.
    EXPECT_EQ(view.GetScrollPosition(), CPoint(717, 15));
    view.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace

namespace {

class CPrintingView : public CView {
public:
    std::vector<CString> calls;
    void OnDraw(CDC*) override { calls.push_back(_T("draw")); }
    // The last page has to be set before DoPreparePrinting. The call is logged even when no
    // printer is found and the result is FALSE.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(3);
        calls.push_back(_T("prepare"));
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { calls.push_back(_T("begin")); }
    // Replaces the base version, which would call OnDraw, so "draw" must not appear in the log.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        CString s;
        s.Format(_T("page %u"), pInfo->m_nCurPage);
        calls.push_back(s);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { calls.push_back(_T("end")); }
};

TEST(DocView, PrintingHooksRunPageByPage) {
    CPrintingView view;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPrintInfo info;
    EXPECT_FALSE(view.OnPreparePrinting(&info));  // no printer to ask
    // Drops the "prepare" logged by the direct call above; PrintTo makes that call again itself.
    view.calls.clear();
    // Runs all the hooks on the given DC, with one OnPrint for each page from 1 to the maximum of
    // 3. The view needs no window for this.
    ASSERT_TRUE(view.PrintTo(&dc, &info));
    std::vector<CString> want = {_T("prepare"), _T("begin"), _T("page 1"), _T("page 2"), _T("page 3"), _T("end")};
    EXPECT_EQ(view.calls, want);
}

}  // namespace

namespace {

class CPaneView : public CView {
    // The splitter creates its panes from the runtime class alone, which requires dynamic
    // creation.
    DECLARE_DYNCREATE(CPaneView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CPaneView, CView)

TEST(DocView, StaticSplitterLaysOutItsPanes) {
    CWnd parent;
    // The width is chosen to come out even: 150 for the left pane, 7 for the bar and 250 for the
    // right pane.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_POPUP, 0, 0, 407, 300, nullptr, nullptr));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&parent, 1, 2));
    EXPECT_TRUE(splitter.IsKindOf(RUNTIME_CLASS(CSplitterWnd)));
    CCreateContext context;
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(150, 0), &context));
    // The width of 0 has no effect on the result, because the last column takes what is left.
    ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(CPaneView), CSize(0, 0), &context));
    EXPECT_FALSE(splitter.CreateView(0, 1, RUNTIME_CLASS(CPaneView), CSize(0, 0), &context));  // taken
    CWnd* left = splitter.GetPane(0, 0);
    CWnd* right = splitter.GetPane(0, 1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Pane ids count up along the row, so column 1 follows directly on the first id.
    EXPECT_EQ(right->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + 1);
    CRect rl, rr;
    left->GetWindowRect(&rl);
    right->GetWindowRect(&rr);
    splitter.ScreenToClient(&rl);
    splitter.ScreenToClient(&rr);
    EXPECT_EQ(rl, CRect(0, 0, 150, 300));
    EXPECT_EQ(rr, CRect(157, 0, 407, 300));  // the rest after a 7-pixel bar
    int cur = 0, min = 0;
    splitter.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 250);
    splitter.DestroyWindow();  // the panes delete themselves
    parent.DestroyWindow();
}

// A frame's erase of its client, read back from a memory DC filled with a
// marker first: without a view the class's brush shows, with an active
// view the frame leaves the client to it.
TEST(DocView, FrameErasesItsClientOnlyWithoutAView) {
    // Two clearly different colours, so the pixel tells whether the frame painted or left the
    // bitmap alone.
    const COLORREF brushColour = RGB(20, 140, 60), marker = RGB(200, 10, 200);
    CBrush brush(brushColour);
    for (const bool withView : {false, true}) {
        SCOPED_TRACE(withView ? "with a view" : "without a view");
        CTestFrame* frame = new CTestFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)brush.GetSafeHandle()), _T("f"),
                                  WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150)));
        if (withView) {
            // The view covers just 50 by 50 pixels. The pixel tested at 100, 100 lies outside it,
            // so an untouched marker there is due to the frame, not to the view's place.
            CTestView* view = new CTestView;
            ASSERT_TRUE(view->Create(nullptr, _T("v"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame,
                                     AFX_IDW_PANE_FIRST));
            frame->SetActiveView(view);
        }
        CClientDC screen(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        // Made to match the screen, because a bitmap compatible with a new memory DC would be
        // monochrome and lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, 200, 150);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 200, 150, marker);
        frame->SendMessage(WM_ERASEBKGND, (WPARAM)dc.GetSafeHdc());
        EXPECT_EQ(dc.GetPixel(100, 100), withView ? marker : brushColour);
        // The bitmap is taken out of the DC before both are destroyed at the end of the round.
        dc.SelectObject(old);
        frame->DestroyWindow();
    }
}

}  // namespace
