// An in-place activation in one process: the layer's in-place frames take
// the container's frame over with their own wrapper, dock the server's bars
// into it, re-negotiate the server's border when the container is resized,
// and leave the container whole when the activation ends or either side
// goes mid-activation. Then the in-place frames' own handling: the bars
// menu commands, presses and releases, commands while customizing, help on
// nothing and an open popup menu on deactivation.
#include "../controls/ControlsTestSupport.h"

#include "afx/oleframes.h"
#include "afx/preview.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/frames/RuzaOleCntrFrameWnd.h"
#include "ui/frames/RuzaOleDocIPFrameWnd.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr UINT kOleInPlaceOwnMessage = WM_APP + 21;  // answered by the container's own procedure
constexpr UINT kOleInPlaceCommand = 0x8301;

// The container window's own procedure: it counts its private message.
int g_oleInPlaceOwnMessages = 0;
LRESULT CALLBACK OleInPlaceContainerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kOleInPlaceOwnMessage) {
        ++g_oleInPlaceOwnMessages;
        return 0x5A;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The container's frame interface: only its identity is looked at.
class COleInPlaceFrameSite : public IOleInPlaceFrame {
public:
    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHOD_(ULONG, AddRef)() override { return 1; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(GetWindow)(HWND*) override { return E_NOTIMPL; }
    STDMETHOD(ContextSensitiveHelp)(BOOL) override { return E_NOTIMPL; }
    STDMETHOD(GetBorder)(LPRECT) override { return E_NOTIMPL; }
    STDMETHOD(RequestBorderSpace)(LPCRECT) override { return E_NOTIMPL; }
    STDMETHOD(SetBorderSpace)(LPCRECT) override { return E_NOTIMPL; }
    STDMETHOD(SetActiveObject)(IUnknown*, LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHOD(InsertMenus)(HMENU, void*) override { return E_NOTIMPL; }
    STDMETHOD(SetMenu)(HMENU, HANDLE, HWND) override { return E_NOTIMPL; }
    STDMETHOD(RemoveMenus)(HMENU) override { return E_NOTIMPL; }
    STDMETHOD(SetStatusText)(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHOD(EnableModeless)(BOOL) override { return E_NOTIMPL; }
    STDMETHOD(TranslateAccelerator)(LPMSG, WORD) override { return E_NOTIMPL; }
};

// A server document that keeps every border negotiation it is asked for.
class COleInPlaceServerDoc : public COleServerDoc {
public:
    COleInPlaceServerDoc() { m_bAutoDelete = FALSE; }  // the fixture's
    struct Resize {
        LPCRECT border;
        LPOLEINPLACEUIWINDOW window;
        BOOL frame;
    };
    std::vector<Resize> resizes;
    void OnResizeBorder(LPCRECT lpRectBorder, LPOLEINPLACEUIWINDOW lpUIWindow, BOOL bFrame) override {
        resizes.push_back({lpRectBorder, lpUIWindow, bFrame});
    }
};

class COleInPlaceView : public CView {
public:
    void OnDraw(CDC*) override {}
};

// A view of three pages for a preview.
class COleInPlacePagesView : public CView {
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(3);
        return DoPreparePrinting(pInfo);
    }
};

// A bar of a fixed size: 120 x 26 along a horizontal edge.
class COleInPlaceBar : public CRuzaBaseToolBar {
public:
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override { return horizontal ? CSize(120, 26) : CSize(26, 120); }
};

// A platform in-place frame that refuses to make its bars.
class COleInPlaceRefusingFrame : public COleIPFrameWnd {
public:
    BOOL OnCreateControlBars(CFrameWnd*, CFrameWnd*) override { return FALSE; }
};

// In-place frames that keep the commands reaching the platform's routing
// and what help on nothing saw while its mode ran.
template <class Base>
class COleInPlaceProbe : public Base {
public:
    std::vector<UINT> commands;
    BOOL helpSeen = FALSE, hookSeen = FALSE;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (nID == kOleInPlaceCommand && nCode == CN_COMMAND && pHandlerInfo == nullptr) {
            commands.push_back(nID);
            return TRUE;
        }
        return Base::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP + 7) {
            helpSeen = this->IsInContextHelp();
            hookSeen = CRuzaToolBar::IsHotTrackingHookInstalled();
            return 0;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
};

// In-place frames that count the popups they are asked about and may
// refuse them.
template <class Base>
class COleInPlaceMenuProbe : public Base {
public:
    int asked = 0;
    BOOL refuse = FALSE;
    BOOL OnShowingPopupMenu(CRuzaPopupMenu*) override {
        ++asked;
        return !refuse;
    }
};

// A window that keeps the idle updates it gets (their wParam).
class COleInPlaceIdleProbe : public CWnd {
public:
    std::vector<WPARAM> idle;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_IDLEUPDATECMDUI) idle.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The update of a command: the check mark given, if any.
class COleInPlaceCmdUI : public CCmdUI {
public:
    int check = -1;
    void SetCheck(int nCheck) override { check = nCheck; }
};

class OleInPlace : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        savedTopLevel = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
        savedAnimation = CRuzaPopupMenu::GetAnimationType(TRUE);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        g_oleInPlaceOwnMessages = 0;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &OleInPlaceContainerProc;
        wc.lpszClassName = L"OleInPlaceContainer";
        ::RegisterClassW(&wc);  // a second registration fails harmlessly
        container = ::CreateWindowExW(0, L"OleInPlaceContainer", L"container", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500,
                                      100, 600, 400, NULL, NULL, NULL, NULL);
        ASSERT_NE(container, nullptr);
        ownChild = ::CreateWindowExW(0, L"OleInPlaceContainer", L"own", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50,
                                     container, NULL, NULL, NULL);
        ASSERT_NE(ownChild, nullptr);
    }
    void TearDown() override {
        if (::IsWindow(container)) ::DestroyWindow(container);
        ctltest::Pump();
        CRuzaPopupMenu::SetAnimationType(savedAnimation);
        CRuzaPopupMenu::m_pGlobalTopLevelFrame = savedTopLevel;
        ControlsTest::TearDown();
    }
public:
    // An in-place frame with a view of a server document (deletes itself
    // with its window; the document is the fixture's).
    template <class Frame>
    Frame* MakeFrame() {
        auto* frame = new Frame;
        EXPECT_TRUE(frame->Create(NULL, _T("in place"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 440, 340)));
        auto* view = new COleInPlaceView;  // deletes itself with its window
        doc.AddView(view);
        EXPECT_TRUE(view->Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame,
                                 AFX_IDW_PANE_FIRST));
        frame->SetActiveView(view);
        ctltest::Pump();
        return frame;
    }
protected:
    // A popup menu of one item opened over the frame (it deletes itself
    // with its window), the messages of its opening run. A popup the frame
    // refuses is the caller's to delete, as for every failed Create.
    static CRuzaPopupMenu* OpenMenu(CFrameWnd* frame, UINT id, LPCTSTR text) {
        HMENU items = ::CreatePopupMenu();
        ::AppendMenu(items, MF_STRING, id, text);
        auto* menu = new CRuzaPopupMenu;
        const BOOL made = menu->Create(frame, 60, 60, items, FALSE, FALSE);
        ::DestroyMenu(items);
        if (!made) {
            delete menu;
            return nullptr;
        }
        ctltest::Pump();
        return menu;
    }
    COleInPlaceBar* MakeBar(CFrameWnd* site, UINT id) {
        auto made = std::make_unique<COleInPlaceBar>();
        if (!made->Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 120, 26), site, id,
                          RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE))
            return nullptr;
        made->EnableDocking(CBRS_ALIGN_ANY);
        bars.push_back(std::move(made));
        return bars.back().get();
    }
    static WNDPROC ProcOf(HWND hwnd) { return (WNDPROC)::GetWindowLongPtrW(hwnd, GWLP_WNDPROC); }
    // The container as it was before the activation.
    void ExpectContainerLeftWhole(const char* what) {
        EXPECT_TRUE(::IsWindow(container)) << what;
        EXPECT_TRUE(::IsWindow(ownChild)) << what << ": the container's own window stays";
        EXPECT_EQ(CWnd::FromHandlePermanent(container), nullptr) << what;
        EXPECT_EQ(ProcOf(container), &OleInPlaceContainerProc) << what;
        const int before = g_oleInPlaceOwnMessages;
        EXPECT_EQ(::SendMessageW(container, kOleInPlaceOwnMessage, 0, 0), 0x5A) << what;
        EXPECT_EQ(g_oleInPlaceOwnMessages, before + 1) << what;
    }

    HWND container = NULL;
    HWND ownChild = NULL;
    COleInPlaceServerDoc doc;
    COleInPlaceFrameSite site;
    std::vector<std::unique_ptr<COleInPlaceBar>> bars;
    CWnd* savedTopLevel = NULL;
    CRuzaPopupMenu::ANIMATION_TYPE savedAnimation = CRuzaPopupMenu::NO_ANIMATION;
};

// Both in-place frames: the platform's wrapper is replaced once by the
// layer's, whose dock manager takes the server's bars into the container's
// window; resizing the container re-negotiates the server's border; the end
// of the activation takes the bars away and hands the container back.
TEST_F(OleInPlace, TheLayersWrapperTakesTheContainerOverDocksTheBarsAndHandsItBack) {
    const struct Case {
        const char* what;
        std::function<COleIPFrameWnd*(OleInPlace*)> make;
    } cases[] = {
        {"in-place frame", [](OleInPlace* t) -> COleIPFrameWnd* { return t->MakeFrame<CRuzaOleIPFrameWnd>(); }},
        {"document in-place frame",
         [](OleInPlace* t) -> COleIPFrameWnd* { return t->MakeFrame<CRuzaOleDocIPFrameWnd>(); }},
    };
    for (const Case& c : cases) {
        COleIPFrameWnd* frame = c.make(this);
        ASSERT_TRUE(frame->ActivateInPlace(container, &site)) << c.what;
        auto* wrapper = DYNAMIC_DOWNCAST(CRuzaOleCntrFrameWnd, frame->m_pMainFrame);
        ASSERT_NE(wrapper, nullptr) << c.what;
        EXPECT_EQ(wrapper->GetSafeHwnd(), container) << c.what;
        EXPECT_EQ(CWnd::FromHandlePermanent(container), wrapper) << c.what;
        EXPECT_EQ(wrapper->GetDockManager()->m_pParentWnd, wrapper) << c.what;
        // Asked again in the same activation: no second wrapper.
        EXPECT_TRUE(frame->OnCreateControlBars(wrapper, NULL)) << c.what;
        EXPECT_EQ(frame->m_pMainFrame, wrapper) << c.what;
        // What the wrapper leaves reaches the container's own procedure.
        EXPECT_EQ(::SendMessageW(container, kOleInPlaceOwnMessage, 0, 0), 0x5A) << c.what;

        ASSERT_TRUE(wrapper->EnableDocking(CBRS_ALIGN_ANY)) << c.what;
        COleInPlaceBar* bar = MakeBar(wrapper, 0xEB01);
        ASSERT_NE(bar, nullptr) << c.what;
        wrapper->DockControlBar(bar);
        const HWND hwndBar = bar->GetSafeHwnd();
        EXPECT_TRUE(::IsChild(container, hwndBar)) << c.what;
        EXPECT_EQ(wrapper->GetControlBar(0xEB01), bar) << c.what;

        doc.resizes.clear();
        CRect placed;
        ::GetWindowRect(container, placed);
        ::SetWindowPos(container, NULL, 0, 0, placed.Width() + 40, placed.Height() + 20,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ctltest::Pump();
        ASSERT_FALSE(doc.resizes.empty()) << c.what << ": the server's border follows the container";
        for (const auto& r : doc.resizes) {
            EXPECT_EQ(r.border, nullptr) << c.what;
            EXPECT_EQ(r.window, static_cast<LPOLEINPLACEUIWINDOW>(&site)) << c.what;
            EXPECT_TRUE(r.frame) << c.what;
        }

        // A proposed size while the user drags the container's border: only
        // a different one re-negotiates.
        ::GetWindowRect(container, placed);
        const struct {
            int grow;
            bool negotiates;
        } sizing[] = {{0, false}, {25, true}};
        for (const auto& z : sizing) {
            doc.resizes.clear();
            RECT proposed = {placed.left, placed.top, placed.right + z.grow, placed.bottom};
            ::SendMessageW(container, WM_SIZING, WMSZ_RIGHT, (LPARAM)&proposed);
            EXPECT_EQ(!doc.resizes.empty(), z.negotiates) << c.what << " grown by " << z.grow;
        }

        frame->DeactivateInPlace();
        EXPECT_EQ(frame->m_pMainFrame, nullptr) << c.what;
        EXPECT_FALSE(::IsWindow(hwndBar)) << c.what << ": the server's bar goes with the activation";
        ExpectContainerLeftWhole(c.what);
        frame->DestroyWindow();
        ctltest::Pump();
    }
    bars.clear();
}

// The platform's frame keeps the platform's wrapper; an activation is
// refused over a window object's window, a second one while active, and
// when the frame refuses to make its bars (nothing stays wrapped then).
TEST_F(OleInPlace, ActivationIsRefusedWhereItCannotWrapTheContainer) {
    auto* plain = MakeFrame<COleIPFrameWnd>();
    ASSERT_TRUE(plain->ActivateInPlace(container));
    ASSERT_NE(plain->m_pMainFrame, nullptr);
    EXPECT_FALSE(plain->m_pMainFrame->IsKindOf(RUNTIME_CLASS(CRuzaOleCntrFrameWnd)));
    EXPECT_FALSE(plain->ActivateInPlace(container)) << "in place already";
    plain->DeactivateInPlace();
    ExpectContainerLeftWhole("plain");
    plain->DestroyWindow();

    auto* frame = MakeFrame<CRuzaOleIPFrameWnd>();
    EXPECT_FALSE(frame->ActivateInPlace(parent.GetSafeHwnd())) << "a window object's window";
    EXPECT_FALSE(frame->ActivateInPlace(NULL));
    EXPECT_EQ(frame->m_pMainFrame, nullptr);
    frame->DestroyWindow();

    auto* refusing = MakeFrame<COleInPlaceRefusingFrame>();
    EXPECT_FALSE(refusing->ActivateInPlace(container));
    EXPECT_EQ(refusing->m_pMainFrame, nullptr);
    ExpectContainerLeftWhole("refused");
    refusing->DestroyWindow();
    ctltest::Pump();
}

// Either side going mid-activation: the in-place frame destroyed takes its
// wrapper and bars with it; the container destroyed leaves a wrapper
// without a window that the end of the activation deletes.
TEST_F(OleInPlace, EitherSideGoingMidActivationFreesTheWrapperOnce) {
    auto* frame = MakeFrame<CRuzaOleIPFrameWnd>();
    ASSERT_TRUE(frame->ActivateInPlace(container, &site));
    auto* wrapper = static_cast<CRuzaOleCntrFrameWnd*>(frame->m_pMainFrame);
    ASSERT_TRUE(wrapper->EnableDocking(CBRS_ALIGN_ANY));
    COleInPlaceBar* bar = MakeBar(wrapper, 0xEB02);
    ASSERT_NE(bar, nullptr);
    wrapper->DockControlBar(bar);
    const HWND hwndBar = bar->GetSafeHwnd();
    frame->DestroyWindow();  // deletes the frame, then its wrapper
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(hwndBar));
    ExpectContainerLeftWhole("in-place frame destroyed");
    bars.clear();

    auto* doc2 = MakeFrame<CRuzaOleDocIPFrameWnd>();
    ASSERT_TRUE(doc2->ActivateInPlace(container, &site));
    ::DestroyWindow(container);
    ctltest::Pump();
    ASSERT_NE(doc2->m_pMainFrame, nullptr) << "the in-place frame owns the wrapper";
    EXPECT_EQ(doc2->m_pMainFrame->GetSafeHwnd(), nullptr);
    doc2->DeactivateInPlace();
    EXPECT_EQ(doc2->m_pMainFrame, nullptr);
    doc2->DestroyWindow();
    ctltest::Pump();
}

// ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR and ID_VIEW_REBAR: checked exactly
// while the bar of that id shows, and toggling it; without such a bar the
// update is left to others.
TEST_F(OleInPlace, TheBarsMenuCommandsCheckAndToggleTheBarOfTheirId) {
    const struct Case {
        const char* what;
        std::function<CFrameWnd*(OleInPlace*)> make;
        std::function<void(CFrameWnd*, CRuzaBaseControlBar*)> dock;
    } frames[] = {
        {"in-place frame",
         [](OleInPlace* t) -> CFrameWnd* {
             auto* f = t->MakeFrame<CRuzaOleIPFrameWnd>();
             f->EnableDocking(CBRS_ALIGN_ANY);
             return f;
         },
         [](CFrameWnd* f, CRuzaBaseControlBar* bar) { static_cast<CRuzaOleIPFrameWnd*>(f)->DockControlBar(bar); }},
        {"document in-place frame",
         [](OleInPlace* t) -> CFrameWnd* {
             auto* f = t->MakeFrame<CRuzaOleDocIPFrameWnd>();
             f->EnableDocking(CBRS_ALIGN_ANY);
             return f;
         },
         [](CFrameWnd* f, CRuzaBaseControlBar* bar) {
             static_cast<CRuzaOleDocIPFrameWnd*>(f)->DockControlBar(bar);
         }},
    };
    const UINT ids[] = {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_REBAR};
    for (const Case& c : frames) {
        CFrameWnd* frame = c.make(this);
        for (UINT id : ids) {
            COleInPlaceCmdUI before;
            before.m_nID = id;
            before.DoUpdate(frame, FALSE);
            EXPECT_EQ(before.check, -1) << c.what << " " << id << ": no bar of that id";

            COleInPlaceBar* bar = MakeBar(frame, id);
            ASSERT_NE(bar, nullptr);
            c.dock(frame, bar);
            for (int shown : {1, 0, 1}) {
                COleInPlaceCmdUI ui;
                ui.m_nID = id;
                ui.DoUpdate(frame, FALSE);
                EXPECT_EQ(ui.check, shown) << c.what << " " << id;
                EXPECT_EQ((bar->GetStyle() & WS_VISIBLE) != 0, shown == 1) << c.what << " " << id;
                frame->SendMessage(WM_COMMAND, id);
                ctltest::Pump();
            }
            bar->DestroyWindow();
        }
        frame->DestroyWindow();
        ctltest::Pump();
        bars.clear();
    }
}

// A press is offered to the frame implementation (an open popup menu
// closes on a press outside it); a release is not.
TEST_F(OleInPlace, APressClosesAnOpenMenuThroughTheFrameAReleaseLeavesItOpen) {
    auto* frame = MakeFrame<CRuzaOleIPFrameWnd>();
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(150, 150, 250, 170), frame, 7));
    HMENU items = ::CreatePopupMenu();
    ::AppendMenu(items, MF_STRING, 0x8201, _T("&First"));
    auto* menu = new CRuzaPopupMenu;  // deletes itself with its window
    ASSERT_TRUE(menu->Create(frame, 60, 60, items, FALSE, FALSE));
    ::DestroyMenu(items);
    ctltest::Pump();
    ASSERT_EQ(CRuzaPopupMenu::GetActiveMenu(), menu);
    const struct {
        UINT msg;
        bool closes;
    } cases[] = {{WM_LBUTTONUP, false}, {WM_LBUTTONDOWN, true}};
    for (const auto& c : cases) {
        edit.PostMessage(c.msg, c.msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(5, 5));
        ctltest::Pump();
        EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu() == nullptr, c.closes) << c.msg;
    }
    edit.DestroyWindow();
    frame->DestroyWindow();
    ctltest::Pump();
}

// While toolbars are customized a command is dropped before the
// platform's routing; afterwards it gets there again.
TEST_F(OleInPlace, WhileToolbarsAreCustomizedNoCommandReachesTheRouting) {
    auto* frame = MakeFrame<COleInPlaceProbe<CRuzaOleIPFrameWnd>>();
    auto* twin = MakeFrame<COleInPlaceProbe<CRuzaOleDocIPFrameWnd>>();
    CRuzaToolBar::SetCustomizeMode(TRUE);
    frame->SendMessage(WM_COMMAND, kOleInPlaceCommand);
    twin->SendMessage(WM_COMMAND, kOleInPlaceCommand);
    CRuzaToolBar::SetCustomizeMode(FALSE);
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_TRUE(twin->commands.empty());
    frame->SendMessage(WM_COMMAND, kOleInPlaceCommand);
    twin->SendMessage(WM_COMMAND, kOleInPlaceCommand);
    EXPECT_EQ(frame->commands, std::vector<UINT>{kOleInPlaceCommand});
    EXPECT_EQ(twin->commands, std::vector<UINT>{kOleInPlaceCommand});
    frame->DestroyWindow();
    twin->DestroyWindow();
    ctltest::Pump();
}

// Help on nothing runs the context-help mode with the hot-tracking hook,
// the frame's flag up meanwhile; a click ends it.
TEST_F(OleInPlace, HelpOnNothingRunsTheContextHelpModeOnce) {
    auto* frame = MakeFrame<COleInPlaceProbe<CRuzaOleIPFrameWnd>>();
    frame->m_nIDHelp = 0x81;
    frame->PostMessage(WM_APP + 7);
    TavMouseInput(MOUSEEVENTF_MOVE, 200, 200);
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, 200, 200);
    const int before = TavGetLastHelpRequest().nCount;
    frame->WinHelp(0);
    EXPECT_TRUE(frame->helpSeen);
    EXPECT_TRUE(frame->hookSeen);
    EXPECT_FALSE(frame->IsInContextHelp());
    EXPECT_FALSE(CRuzaToolBar::IsHotTrackingHookInstalled());
    EXPECT_EQ(before + 1, TavGetLastHelpRequest().nCount);
    TavMouseInput(MOUSEEVENTF_LEFTUP, 200, 200);
    ctltest::Pump();
    frame->DestroyWindow();
    ctltest::Pump();
}

// Deactivating either in-place frame closes the layer's open popup menu.
TEST_F(OleInPlace, DeactivationClosesAnOpenPopupMenu) {
    CFrameWnd* frames[] = {MakeFrame<CRuzaOleIPFrameWnd>(), MakeFrame<CRuzaOleDocIPFrameWnd>()};
    for (CFrameWnd* frame : frames) {
        CRuzaPopupMenu* menu = OpenMenu(frame, 0x8201, _T("&First"));
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(CRuzaPopupMenu::GetActiveMenu(), menu);
        frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
        ctltest::Pump();
        EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
        frame->DestroyWindow();
        ctltest::Pump();
    }
}

// The in-place frame's idle update reaches the controls of the bars the
// server docked into the container (with wParam TRUE), through the layer's
// wrapper.
TEST_F(OleInPlace, TheIdleUpdateReachesTheBarsDockedInTheContainer) {
    auto* frame = MakeFrame<CRuzaOleIPFrameWnd>();
    ASSERT_TRUE(frame->ActivateInPlace(container, &site));
    auto* wrapper = static_cast<CRuzaOleCntrFrameWnd*>(frame->m_pMainFrame);
    ASSERT_TRUE(wrapper->EnableDocking(CBRS_ALIGN_ANY));
    COleInPlaceBar* bar = MakeBar(wrapper, 0xEB03);
    ASSERT_NE(bar, nullptr);
    wrapper->DockControlBar(bar);
    COleInPlaceIdleProbe control;
    ASSERT_TRUE(control.Create(NULL, _T("control"), WS_CHILD | WS_VISIBLE, CRect(2, 2, 20, 20), bar, 5));
    frame->SendMessage(WM_IDLEUPDATECMDUI);
    ASSERT_FALSE(control.idle.empty());
    EXPECT_EQ(control.idle.back(), (WPARAM)TRUE);
    control.DestroyWindow();
    frame->DestroyWindow();
    ctltest::Pump();
    bars.clear();
}

// Each in-place frame records its border size when activated.
TEST_F(OleInPlace, ActivationRecordsTheFramesBorderSize) {
    auto* frame = MakeFrame<CRuzaOleIPFrameWnd>();
    auto* twin = MakeFrame<CRuzaOleDocIPFrameWnd>();
    const CSize border = GetGlobalUtils().GetWindowFrameSize(frame);
    ASSERT_NE(border, CSize(0, 0)) << "a sizing frame has a border";
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    twin->SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(frame->GetFrameSize(), border);
    EXPECT_EQ(twin->GetFrameSize(), GetGlobalUtils().GetWindowFrameSize(twin));
    frame->DestroyWindow();
    twin->DestroyWindow();
    ctltest::Pump();
}

// A preview in either in-place frame: the dock manager hides the docked
// bar, the preview view takes the frame's client area, and closing the
// preview brings the bar and the printing view back.
TEST_F(OleInPlace, APreviewHidesTheDockedBarsTakesTheAreaAndGivesThemBack) {
    const struct Case {
        const char* what;
        std::function<CFrameWnd*(OleInPlace*)> make;
        std::function<void(CFrameWnd*, CRuzaBaseControlBar*)> dock;
    } frames[] = {
        {"in-place frame",
         [](OleInPlace* t) -> CFrameWnd* {
             auto* f = t->MakeFrame<CRuzaOleIPFrameWnd>();
             f->EnableDocking(CBRS_ALIGN_ANY);
             return f;
         },
         [](CFrameWnd* f, CRuzaBaseControlBar* bar) { static_cast<CRuzaOleIPFrameWnd*>(f)->DockControlBar(bar); }},
        {"document in-place frame",
         [](OleInPlace* t) -> CFrameWnd* {
             auto* f = t->MakeFrame<CRuzaOleDocIPFrameWnd>();
             f->EnableDocking(CBRS_ALIGN_ANY);
             return f;
         },
         [](CFrameWnd* f, CRuzaBaseControlBar* bar) {
             static_cast<CRuzaOleDocIPFrameWnd*>(f)->DockControlBar(bar);
         }},
    };
    for (const Case& c : frames) {
        CFrameWnd* frame = c.make(this);
        COleInPlaceBar* bar = MakeBar(frame, 0xEB04);
        ASSERT_NE(bar, nullptr);
        c.dock(frame, bar);
        // The printing view replaces the document's view as the main pane.
        frame->GetActiveView()->DestroyWindow();
        auto* view = new COleInPlacePagesView;  // deletes itself with its window
        ASSERT_TRUE(view->Create(NULL, _T("pages"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                                 AFX_IDW_PANE_FIRST));
        frame->SetActiveView(view);
        frame->RecalcLayout();
        ASSERT_TRUE(bar->IsWindowVisible()) << c.what;

        CPrintPreviewState state;
        ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state)) << c.what;
        ctltest::Pump();
        auto* preview = DYNAMIC_DOWNCAST(CPreviewView, frame->GetActiveView());
        ASSERT_NE(preview, nullptr) << c.what;
        EXPECT_FALSE(bar->IsWindowVisible()) << c.what << ": the layer's bar hides";
        CRect client, placed;
        frame->GetClientRect(client);
        preview->GetWindowRect(placed);
        frame->ScreenToClient(placed);
        EXPECT_EQ(placed, client) << c.what << ": the preview takes the area the hidden bar left";

        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        ctltest::Pump();
        EXPECT_EQ(frame->GetActiveView(), view) << c.what;
        EXPECT_TRUE(bar->IsWindowVisible()) << c.what << ": the layer's bar is back";
        frame->DestroyWindow();
        ctltest::Pump();
        bars.clear();
    }
}

// A popup is asked about once: shown again (its sub-menu closed), it is let
// through without the frame's hook, which may refuse new popups only.
TEST_F(OleInPlace, APopupShownAgainIsNotAskedAboutAgain) {
    const std::function<CFrameWnd*(OleInPlace*, int*&, BOOL*&)> makers[] = {
        [](OleInPlace* t, int*& asked, BOOL*& refuse) -> CFrameWnd* {
            auto* f = t->MakeFrame<COleInPlaceMenuProbe<CRuzaOleIPFrameWnd>>();
            asked = &f->asked;
            refuse = &f->refuse;
            return f;
        },
        [](OleInPlace* t, int*& asked, BOOL*& refuse) -> CFrameWnd* {
            auto* f = t->MakeFrame<COleInPlaceMenuProbe<CRuzaOleDocIPFrameWnd>>();
            asked = &f->asked;
            refuse = &f->refuse;
            return f;
        },
    };
    for (const auto& make : makers) {
        int* asked = nullptr;
        BOOL* refuse = nullptr;
        CFrameWnd* frame = make(this, asked, refuse);
        frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);  // the layer's active frame
        *asked = 0;
        CRuzaPopupMenu* menu = OpenMenu(frame, 0x8201, _T("&First"));
        ASSERT_NE(menu, nullptr);
        const HWND hwnd = menu->GetSafeHwnd();
        ASSERT_TRUE(menu->IsShown());
        EXPECT_EQ(*asked, 1);
        *refuse = TRUE;
        EXPECT_TRUE(CRuzaPopupMenu::ActivatePopupMenu(frame, menu));
        EXPECT_EQ(*asked, 1);
        EXPECT_TRUE(::IsWindow(hwnd)) << "the menu stays open";
        if (::IsWindow(hwnd)) menu->SendMessage(WM_CLOSE);
        ctltest::Pump();
        // A new popup is asked about and refused.
        OpenMenu(frame, 0x8202, _T("&Second"));
        EXPECT_EQ(*asked, 2);
        EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
        frame->DestroyWindow();
        ctltest::Pump();
    }
}

// While the wrapper's dock manager is in print preview, the wrapper's own
// layout puts the active preview on the dock manager's client area.
TEST_F(OleInPlace, TheWrapperPlacesAnActivePreviewOnItsDockArea) {
    auto* frame = MakeFrame<CRuzaOleIPFrameWnd>();
    ASSERT_TRUE(frame->ActivateInPlace(container, &site));
    auto* wrapper = DYNAMIC_DOWNCAST(CRuzaOleCntrFrameWnd, frame->m_pMainFrame);
    ASSERT_NE(wrapper, nullptr);
    auto* view = new COleInPlacePagesView;  // deletes itself with its window
    ASSERT_TRUE(view->Create(NULL, _T("pages"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), wrapper,
                             AFX_IDW_PANE_FIRST));
    wrapper->SetActiveView(view);
    CPrintPreviewState state;
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));
    ctltest::Pump();
    auto* preview = DYNAMIC_DOWNCAST(CPreviewView, wrapper->GetActiveView());
    ASSERT_NE(preview, nullptr);
    const struct {
        BOOL inPreview;
        bool placed;
    } cases[] = {{FALSE, false}, {TRUE, true}};
    for (const auto& c : cases) {
        wrapper->GetDockManager()->SetPrintPreviewMode(c.inPreview, &state);
        preview->SetWindowPos(NULL, 3, 3, 20, 20, SWP_NOZORDER | SWP_NOACTIVATE);
        wrapper->RecalcLayout();
        CRect client, placed;
        wrapper->GetClientRect(client);
        preview->GetWindowRect(placed);
        wrapper->ScreenToClient(placed);
        EXPECT_EQ(placed == client, c.placed) << "in preview " << c.inPreview;
    }
    wrapper->GetDockManager()->SetPrintPreviewMode(FALSE, &state);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    ctltest::Pump();
    frame->DeactivateInPlace();
    frame->DestroyWindow();
    ctltest::Pump();
}

}  // namespace
