// The frames' own handling through real input and messages: Escape in full
// screen, accelerators with and without an open popup menu, a popup menu
// that deletes itself on the key the frame forwards, presses on a menu's
// shadow and outside it, a close refused and one that destroys the frame,
// children that take others with them as the frame goes, user-defined
// toolbars to the limit and deleted docked and floating, the ID_VIEW_
// toggles and the MDI frame's Window menu.
#include "../controls/ControlsTestSupport.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "afx/mdi.h"
#include "ui/controls/RuzaComboBox.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaPrintPreviewView.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "user/menu.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "tests/ui/frames/FrameMenuTestSupport.h"
#include "tests/ui/frames/FrameTestPeer.h"

namespace {

constexpr UINT kFrameInputCommand = 0x8101;
constexpr UINT kFrameInputFullScreen = 0x8102;

// A frame that keeps the commands it gets.
class CFrameInputProbe : public CRuzaFrameWnd {
public:
    std::vector<UINT> commands;
    // What a message dispatched in the context-help mode saw.
    BOOL helpSeen = FALSE, hookSeen = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP + 7) {
            helpSeen = IsInContextHelp();
            hookSeen = CRuzaToolBar::IsHotTrackingHookInstalled();
            return 0;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT id = LOWORD(wParam);
        if (id == kFrameInputCommand || id == kFrameInputFullScreen) {
            commands.push_back(id);
            return TRUE;
        }
        return CRuzaFrameWnd::OnCommand(wParam, lParam);
    }
};

// A popup menu that destroys itself (and is deleted) on the first key.
class CFrameInputDoomedMenu : public CRuzaPopupMenu {
public:
    static int keys;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN) {
            ++keys;
            DestroyWindow();  // deletes this
            return 0;
        }
        return CRuzaPopupMenu::WindowProc(message, wParam, lParam);
    }
};
int CFrameInputDoomedMenu::keys = 0;

class FrameInput : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        saved = CRuzaPopupMenu::GetAnimationType(TRUE);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        frame = new CFrameInputProbe;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        hwnd = frame->GetSafeHwnd();
        ACCEL accel = {FVIRTKEY | FCONTROL, 'N', (WORD)kFrameInputCommand};
        frame->m_hAccelTable = ::CreateAcceleratorTable(&accel, 1);
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 200, 100, 220), frame, 7));
        frame->SetActiveWindow();
        edit.SetFocus();
        ctltest::Pump();
    }
    void TearDown() override {
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        ctltest::Pump();
        CRuzaPopupMenu::SetAnimationType(saved);
        ControlsTest::TearDown();
    }
    void CtrlKey(WORD vk) {
        TavKeyInput(VK_CONTROL, TRUE);
        ctltest::Pump();
        ctltest::Key(vk);
        TavKeyInput(VK_CONTROL, FALSE);
        ctltest::Pump();
    }
    // A popup menu of the frame with two items, at a screen point.
    CRuzaPopupMenu* OpenMenu(CRuzaPopupMenu* menu, CPoint at) {
        CRuzaPopupMenu* shown =
            FrameTestShowMenu(frame, menu, at, {{0x8201, _T("&First")}, {0x8202, _T("&Second")}});
        EXPECT_NE(shown, nullptr) << "the frame refused the menu";
        return shown;
    }

    CRuzaPopupMenu::ANIMATION_TYPE saved = CRuzaPopupMenu::NO_ANIMATION;
    CFrameInputProbe* frame = nullptr;
    HWND hwnd = NULL;
    CEdit edit;
};

}  // namespace

TEST_F(FrameInput, HelpOnNothingRunsContextHelpWithTheHotTrackingHookAndAClickAsksForHelp) {
    frame->m_nIDHelp = 0x80;
    CPoint at(20, 5);
    edit.ClientToScreen(&at);
    frame->PostMessage(WM_APP + 7);
    TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, at.x, at.y);
    const int before = TavGetLastHelpRequest().nCount;
    frame->WinHelp(0);
    EXPECT_TRUE(frame->helpSeen) << "the flag is up while the mode runs";
    EXPECT_TRUE(frame->hookSeen) << "the toolbars track the mouse in the mode";
    EXPECT_FALSE(frame->IsInContextHelp());
    EXPECT_FALSE(CRuzaToolBar::IsHotTrackingHookInstalled());
    ASSERT_EQ(before + 1, TavGetLastHelpRequest().nCount);
    EXPECT_EQ((DWORD_PTR)(HID_BASE_RESOURCE + 0x80), TavGetLastHelpRequest().dwData)
        << "the edit has no id of its own: the frame's";
    EXPECT_EQ((UINT)HELP_CONTEXT, TavGetLastHelpRequest().nCmd);
    TavMouseInput(MOUSEEVENTF_LEFTUP, at.x, at.y);
    ctltest::Pump();

    // Help on something goes to the help viewer at once (an Escape queued
    // would end a mode that ran instead).
    TavKeyInput(VK_ESCAPE, TRUE);
    frame->HtmlHelp(0x1234);
    EXPECT_EQ(before + 2, TavGetLastHelpRequest().nCount);
    EXPECT_EQ((DWORD_PTR)0x1234, TavGetLastHelpRequest().dwData);
    TavKeyInput(VK_ESCAPE, FALSE);
    ctltest::Pump();
}

TEST_F(FrameInput, HelpOnSomethingOpensItsTopicOfTheApplicationsHelpFileInTheDesktopsViewer) {
    // An opener first on PATH that writes down what it was given.
    char dir[] = "/tmp/framehelpXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string folder = dir, out = folder + "/opened.txt", help = folder + "/frame help.chm";
    std::ofstream(folder + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << out << "'\n";
    chmod((folder + "/xdg-open").c_str(), 0755);
    // Two topics, one for each context asked for below.
    std::ofstream(help) << "TAVIRO-HELP 1\ndefault a.htm\ncontext 4660 a.htm\ncontext 4661 b.htm\n"
                           "page a.htm 1\na\npage b.htm 1\nb\n";
    const char* cache = getenv("XDG_CACHE_HOME");
    const std::string oldCache = cache != nullptr ? cache : "";
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    const char* path = getenv("PATH");
    const std::string oldPath = path != nullptr ? path : "";
    setenv("PATH", folder.c_str(), 1);
    std::unique_ptr<CWinApp> ownApp;
    if (AfxGetApp() == nullptr) ownApp = std::make_unique<CWinApp>(_T("FrameHelp"));
    CWinApp* app = AfxGetApp();
    const CString helpFile = TavPathFromPosix(help).c_str();
    LPCTSTR oldHelp = app->m_pszHelpFilePath;
    app->m_pszHelpFilePath = helpFile;

    frame->WinHelp(0x1234);
    frame->HtmlHelp(0x1235);
    std::string opened;
    for (int i = 0; i < 200 && std::count(opened.begin(), opened.end(), '\n') < 2; ++i) {
        usleep(10000);
        std::ifstream in(out);
        opened.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    app->m_pszHelpFilePath = oldHelp;
    setenv("PATH", oldPath.c_str(), 1);
    if (cache != nullptr)
        setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    // Each call's topic, unpacked into the cache.
    const size_t first = opened.find('\n');
    ASSERT_NE(first, std::string::npos) << opened;
    const std::string a = opened.substr(0, first), b = opened.substr(first + 1);
    EXPECT_EQ(0u, a.find("file://" + folder + "/cache/taviro/help/")) << a;
    EXPECT_EQ("/a.htm", a.substr(a.size() - 6)) << a;
    EXPECT_EQ(a.substr(0, a.size() - 6) + "/b.htm\n", b);
    EXPECT_EQ(0, system(("rm -rf '" + folder + "'").c_str()));
}

TEST_F(FrameInput, AnAcceleratorRunsOnlyWithoutAnOpenPopupMenu) {
    CtrlKey('N');
    EXPECT_EQ(frame->commands, std::vector<UINT>{kFrameInputCommand});
    frame->commands.clear();
    CRuzaPopupMenu* menu = OpenMenu(new CRuzaPopupMenu, CPoint(200, 200));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(CRuzaPopupMenu::GetActiveMenu(), menu);
    CtrlKey('N');
    EXPECT_TRUE(frame->commands.empty()) << "the open menu takes the key";
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr) << "Escape closes the menu";
    CtrlKey('N');
    EXPECT_EQ(frame->commands, std::vector<UINT>{kFrameInputCommand});
}

// The popup goes inside the key the frame hands it; nothing of it is read
// afterwards (the sanitizer build sees a read of the freed menu).
TEST_F(FrameInput, APopupMenuDeletingItselfOnTheForwardedKeyIsNotReadAgain) {
    CFrameInputDoomedMenu::keys = 0;
    OpenMenu(new CFrameInputDoomedMenu, CPoint(200, 200));
    ASSERT_NE(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    ctltest::Key(VK_DOWN);
    EXPECT_EQ(CFrameInputDoomedMenu::keys, 1);
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_TRUE(::IsWindow(hwnd));
    CtrlKey('N');
    EXPECT_EQ(frame->commands, std::vector<UINT>{kFrameInputCommand}) << "keys reach the frame again";
}

TEST_F(FrameInput, APressOnAMenusShadowClosesItAndGoesNoFurtherOneOutsideGoesOn) {
    CRuzaPopupMenu::SetForceShadow(TRUE);
    struct Case {
        const char* what;
        bool onShadow;
        bool frameGetsFocus;  // else the edit pressed has it
    } cases[] = {
        {"on the shadow", true, true},
        {"outside", false, false},
    };
    for (const Case& c : cases) {
        edit.SetFocus();
        ctltest::Pump();
        CRuzaPopupMenu* menu = OpenMenu(new CRuzaPopupMenu, CPoint(300, 150));
        ASSERT_NE(menu, nullptr) << c.what;
        ASSERT_EQ(CRuzaPopupMenu::GetActiveMenu(), menu) << c.what;
        CRect client;
        menu->GetClientRect(client);
        CPoint target = c.onShadow ? CPoint(client.right - 1, client.CenterPoint().y) : CPoint(-1, -1);
        if (c.onShadow) {
            menu->ClientToScreen(&target);
            ASSERT_EQ(menu->HitTestArea(target), CRuzaPopupMenu::SHADOW_RIGHT) << c.what;
            TavAdvanceClock(1000);
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, target.x, target.y);
            ctltest::Pump();
            TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
            ctltest::Pump();
        } else {
            ctltest::Click(edit, CPoint(5, 5));
        }
        EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr) << c.what;
        EXPECT_EQ(::GetFocus(), c.frameGetsFocus ? hwnd : edit.GetSafeHwnd()) << c.what;
    }
    CRuzaPopupMenu::SetForceShadow(FALSE);
}

TEST_F(FrameInput, EscapeInFullScreenSendsTheFullScreenCommand) {
    ctltest::Key(VK_ESCAPE);
    EXPECT_TRUE(frame->commands.empty()) << "not in full screen";
    CRect placed;
    frame->GetWindowRect(placed);
    CRuzaFrameTestPeer::Impl(*frame).GetFullScreen().SetFullScreen(kFrameInputFullScreen, placed, placed, _T(""));
    // A print preview shown in full screen keeps Escape.
    frame->GetDockManager()->SetPrintPreviewMode(TRUE, NULL);
    ctltest::Key(VK_ESCAPE);
    EXPECT_TRUE(frame->commands.empty()) << "in print preview";
    frame->GetDockManager()->SetPrintPreviewMode(FALSE, NULL);
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(frame->commands, std::vector<UINT>{kFrameInputFullScreen});
    CRuzaFrameTestPeer::Impl(*frame).GetFullScreen().RestoreState(frame);
    EXPECT_FALSE(frame->GetFrameImpl().IsFullScreen());
}

namespace {

// A toolbar that keeps the left presses it gets instead of handling them.
class CFrameInputPressBar : public CRuzaToolBar {
public:
    std::vector<CPoint> presses;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LBUTTONDOWN) {
            presses.emplace_back(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        }
        return CRuzaToolBar::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

// A letter with Alt alone runs the button of a visible toolbar of the frame
// that carries it; in print preview only the preview's own bars are asked.
TEST_F(FrameInput, ALetterWithAltRunsAVisibleToolbarsButtonInPreviewOnlyThePreviewsBars) {
    CRuzaToolBar plain;
    CRuzaPrintPreviewToolBar preview;
    const struct {
        CRuzaToolBar* bar;
        UINT id;
        LPCTSTR text;
    } bars[] = {{&plain, 0x7003, _T("&Go")}, {&preview, 0x7004, _T("&Print")}};
    for (const auto& b : bars) {
        ASSERT_TRUE(b.bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, b.id));
        CRuzaToolbarButton button(kFrameInputCommand, -1, b.text);
        button.m_bText = TRUE;
        b.bar->InsertButton(button);
        b.bar->CalcFixedLayout(FALSE, TRUE);
    }
    ctltest::Pump();
    const struct {
        const char* what;
        UINT key;
        bool ctrl, hidden, inPreview;
        BOOL consumed;
    } cases[] = {
        {"Alt+G", 'G', false, false, false, TRUE},
        {"Alt+P", 'P', false, false, false, TRUE},
        {"Alt+Q, no button carries it", 'Q', false, false, false, FALSE},
        {"Ctrl+Alt+G", 'G', true, false, false, FALSE},
        {"Alt+G, the toolbar hidden", 'G', false, true, false, FALSE},
        {"Alt+G in print preview", 'G', false, false, true, FALSE},
        {"Alt+P in print preview", 'P', false, false, true, TRUE},
    };
    for (const auto& c : cases) {
        edit.SetFocus();
        if (c.hidden) plain.ShowWindow(SW_HIDE);
        if (c.inPreview) frame->GetDockManager()->SetPrintPreviewMode(TRUE, NULL);
        frame->commands.clear();
        TavKeyInput(VK_MENU, TRUE);
        if (c.ctrl) TavKeyInput(VK_CONTROL, TRUE);
        EXPECT_EQ(CRuzaFrameTestPeer::Impl(*frame).ProcessKeyboard(c.key), c.consumed) << c.what;
        if (c.ctrl) TavKeyInput(VK_CONTROL, FALSE);
        TavKeyInput(VK_MENU, FALSE);
        ctltest::Pump();
        // (the frame in preview routes no commands of its own)
        if (!c.inPreview) EXPECT_EQ(frame->commands.size(), c.consumed ? 1u : 0u) << c.what;
        frame->GetDockManager()->SetPrintPreviewMode(FALSE, NULL);
        plain.ShowWindow(SW_SHOW);
        ctltest::Pump();
    }
    plain.DestroyWindow();
    preview.DestroyWindow();
}

// A left press on a toolbar button's control, in customize mode or with
// Alt down, goes to the toolbar at the same point, so that the button can
// be dragged, and no further.
TEST_F(FrameInput, ALeftPressOnAToolbarControlInCustomizeModeOrWithAltGoesToItsToolbar) {
    CFrameInputPressBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7003));
    ::MoveWindow(bar.GetSafeHwnd(), 0, 0, 400, 40, TRUE);
    auto* combo = new CRuzaToolbarComboBoxButton(0x8401, -1, CBS_DROPDOWN, 110);
    ASSERT_GE(bar.InsertButtonObject(combo), 0);
    bar.AdjustLocations();
    ctltest::Pump();
    ASSERT_NE(combo->GetComboBox(), nullptr);
    const HWND control = combo->GetComboBox()->GetSafeHwnd();
    const CPoint inButton = combo->GetRect().CenterPoint();
    const struct {
        const char* what;
        UINT message;
        bool customize, alt, onControl;
        BOOL toBar;
    } cases[] = {
        {"left press", WM_LBUTTONDOWN, false, false, true, FALSE},
        {"left press in customize mode", WM_LBUTTONDOWN, true, false, true, TRUE},
        {"left press with Alt", WM_LBUTTONDOWN, false, true, true, TRUE},
        {"right press in customize mode", WM_RBUTTONDOWN, true, false, true, FALSE},
        {"left press in customize mode, on the toolbar itself", WM_LBUTTONDOWN, true, false, false, FALSE},
    };
    for (const auto& c : cases) {
        bar.presses.clear();
        if (c.customize) CRuzaToolBar::SetCustomizeMode(TRUE);
        if (c.alt) TavKeyInput(VK_MENU, TRUE);
        EXPECT_EQ(CRuzaFrameTestPeer::Impl(*frame).ProcessMouseClick(c.message, ctltest::ToScreen(bar, inButton),
                                                                     c.onControl ? control : bar.GetSafeHwnd()),
                  c.toBar)
            << c.what;
        if (c.alt) TavKeyInput(VK_MENU, FALSE);
        if (c.customize) CRuzaToolBar::SetCustomizeMode(FALSE);
        ctltest::Pump();
        EXPECT_EQ(bar.presses, c.toBar ? std::vector<CPoint>{inButton} : std::vector<CPoint>{}) << c.what;
    }
    bar.DestroyWindow();
}

namespace {
// A document that refuses to let its frame close (a save prompt cancelled).
class CFrameInputStubbornDoc : public CDocument {
public:
    BOOL CanCloseFrame(CFrameWnd*) override { return FALSE; }
};
class CFrameInputView : public CView {
protected:
    void OnDraw(CDC*) override {}
};
// A child whose destruction takes a sibling with it; each notes its going.
class CFrameInputChild : public CWnd {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    CWnd* takes = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY) {
            log->push_back(name);
            if (takes != nullptr && takes->GetSafeHwnd() != NULL) takes->DestroyWindow();
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
class CFrameInputSlider : public CRuzaSlider {
public:
    std::vector<std::string>* log = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY) log->push_back("slider");
        return CRuzaSlider::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST_F(FrameInput, ARefusedCloseLeavesTheFrameNotClosing) {
    CFrameInputStubbornDoc doc;
    doc.m_bAutoDelete = FALSE;  // it lives on the stack
    auto* view = new CFrameInputView;
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    ASSERT_TRUE(view->Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, AFX_IDW_PANE_FIRST,
                             &context));
    frame->SetActiveView(view);
    frame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(hwnd)) << "the document said no";
    EXPECT_FALSE(frame->IsClosing()) << "the bars lay the frame out again";
    frame->SetActiveView(NULL);
    view->DestroyWindow();
}

TEST_F(FrameInput, ChildrenTakingOthersWithThemGoOnceAndSlidersLast) {
    std::vector<std::string> log;
    auto* first = new CFrameInputChild;
    auto* second = new CFrameInputChild;
    auto* third = new CFrameInputChild;
    auto* slider = new CFrameInputSlider;  // deletes itself with its window
    slider->log = &log;
    // The slider is made first: it comes first among the children.
    ASSERT_TRUE(slider->CreateEx(0, WS_CHILD | WS_VISIBLE, CRect(0, 0, 4, 100), frame, 0x7001, 0));
    const std::pair<CFrameInputChild*, const char*> children[] = {{first, "first"}, {second, "second"},
                                                                   {third, "third"}};
    for (const auto& [child, name] : children) {
        child->log = &log;
        child->name = name;
        ASSERT_TRUE(child->Create(NULL, CString(name), WS_CHILD, CRect(0, 0, 5, 5), frame, 0x7100));
    }
    first->takes = second;
    frame->DestroyWindow();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third", "slider"}));
    for (const auto& [child, name] : children) delete child;
}

TEST_F(FrameInput, UserToolbarsUpToTheLimitThenAMessageAndDeletingDockedAndFloating) {
    static std::vector<std::wstring> boxes;
    static std::vector<UINT> boxTypes;
    boxes.clear();
    boxTypes.clear();
    const TAVMESSAGEBOXPROC previous = TavSetMessageBoxProc([](HWND, LPCTSTR text, LPCTSTR, UINT type) {
        boxes.push_back(text);
        boxTypes.push_back(type);
        return IDOK;
    });
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->SetUserToolbarIds(0xE800, 0xE803);
    std::vector<CRuzaToolBar*> bars;
    for (int i = 0; i < 4; ++i) {
        const CString name = CString(_T("Mine ")) + CString((TCHAR)('1' + i));
        auto* bar = reinterpret_cast<CRuzaToolBar*>(frame->SendMessage(VERUDAVODU_CREATE, 0, (LPARAM)(LPCTSTR)name));
        ASSERT_NE(bar, nullptr) << i;
        EXPECT_EQ(bar->GetDlgCtrlID(), 0xE800 + i);
        EXPECT_TRUE(bar->IsFloating()) << i;
        // A new bar floats in one open row: docked later, it takes the whole
        // row's length.
        EXPECT_EQ(bar->GetMRUWidth(), 32767) << i;
        EXPECT_TRUE(frame->GetFrameImpl().IsUserDefinedToolbar(bar));
        bars.push_back(bar);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(frame->SendMessage(VERUDAVODU_CREATE, 0, (LPARAM)_T("Fifth")), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"You can't create more than 4 user-defined toolbars!");
    EXPECT_EQ(boxTypes[0] & MB_ICONMASK, (UINT)MB_ICONINFORMATION);

    // One docked, one floating go; their ids are free again.
    frame->DockControlBar(bars[1]);
    ASSERT_FALSE(bars[1]->IsFloating());
    EXPECT_TRUE(frame->SendMessage(VERUDAVODU_DELETE, 0, (LPARAM)bars[1]));
    EXPECT_TRUE(frame->SendMessage(VERUDAVODU_DELETE, 0, (LPARAM)bars[2]));
    EXPECT_EQ(frame->GetFrameImpl().GetUserToolbars().GetCount(), 2);
    EXPECT_EQ(frame->GetControlBar(0xE801), nullptr);
    auto* again = reinterpret_cast<CRuzaToolBar*>(frame->SendMessage(VERUDAVODU_CREATE, 0, (LPARAM)_T("Again")));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetDlgCtrlID(), 0xE801);
    // A bar that is no user toolbar is refused.
    CRuzaToolBar other;
    ASSERT_TRUE(other.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7002));
    EXPECT_FALSE(frame->SendMessage(VERUDAVODU_DELETE, 0, (LPARAM)&other));
    EXPECT_TRUE(::IsWindow(other.GetSafeHwnd()));
    other.DestroyWindow();
    TavSetMessageBoxProc(previous);
}

// A menu that holds the frame's bars command shows the frame's toolbars
// in place of its own items (and the bars' checks follow); in customize
// mode it is not shown, nor is any menu during a smart-docking drag;
// other menus keep their items.
TEST_F(FrameInput, TheBarsCommandsMenuListsTheToolbarsAndMenusWaitForCustomizeModeAndDrags) {
    constexpr UINT kBarsCommand = 0x8400;
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CRuzaToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7003));
    bar.SetWindowText(_T("Standard"));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar);
    CRuzaFrameTestPeer::Impl(*frame).m_uiControlbarsMenuEntryID = kBarsCommand;
    auto texts = [](CRuzaPopupMenu* menu) {
        std::vector<std::wstring> texts;
        for (int i = 0; i < menu->GetMenuBar()->GetCount(); ++i)
            texts.push_back((LPCTSTR)menu->GetMenuBar()->GetButton(i)->m_strText);
        return texts;
    };
    auto open = [&](UINT first) {
        return FrameTestShowMenu(frame, new CRuzaPopupMenu, CPoint(200, 200),
                                 {{first, _T("Bars")}, {0x8401, _T("Other")}});
    };
    CRuzaPopupMenu* menu = open(kBarsCommand);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), std::vector<std::wstring>{L"Standard"});
    EXPECT_TRUE(frame->GetDockManager()->IsControlBarsMenuShown());
    menu->SendMessage(WM_CLOSE);
    ctltest::Pump();

    CRuzaToolBar::SetCustomizeMode(TRUE);
    CRuzaPopupMenu* refused = open(kBarsCommand);
    CRuzaToolBar::SetCustomizeMode(FALSE);
    EXPECT_EQ(refused, nullptr);
    if (refused != nullptr) refused->SendMessage(WM_CLOSE);

    // Nor while a smart-docking drag runs.
    CRuzaSmartDockingManager* smart = frame->GetDockManager()->GetSmartDockingManager();
    ASSERT_NE(smart, nullptr);
    smart->Start(&bar);
    ASSERT_TRUE(smart->IsStarted());
    CRuzaPopupMenu* duringDrag = open(0x8402);
    smart->Stop();
    EXPECT_EQ(duringDrag, nullptr);
    if (duringDrag != nullptr) duringDrag->SendMessage(WM_CLOSE);

    CRuzaPopupMenu* plain = open(0x8402);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(texts(plain), (std::vector<std::wstring>{L"Bars", L"Other"}));
    plain->SendMessage(WM_CLOSE);
    ctltest::Pump();
    bar.DestroyWindow();
}

TEST_F(FrameInput, ViewCommandsToggleTheirBar) {
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CRuzaToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_VIEW_TOOLBAR));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar);
    for (const bool shown : {false, true, false}) {
        frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
        ctltest::Pump();
        EXPECT_EQ((bar.GetStyle() & WS_VISIBLE) != 0, shown);
        int check = -1;
        ASSERT_TRUE(CRuzaFrameTestPeer::Impl(*frame).OnUpdateViewBar(ID_VIEW_TOOLBAR, check));
        EXPECT_EQ(check != 0, shown);
    }
    int check = -1;
    EXPECT_FALSE(CRuzaFrameTestPeer::Impl(*frame).OnUpdateViewBar(ID_VIEW_STATUS_BAR, check)) << "no status bar";
    bar.DestroyWindow();
}

// The view takes the room of a status bar the command hides, and gives it
// back when the bar shows again.
TEST_F(FrameInput, TheViewFollowsTheStatusBarItsCommandToggles) {
    CRuzaStatusBar status;
    ASSERT_TRUE(status.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    const UINT indicators[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(indicators, 1));
    CWnd view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                            AFX_IDW_PANE_FIRST));
    frame->RecalcLayout();
    CRect client, statusRect;
    frame->GetClientRect(client);
    status.GetWindowRect(statusRect);
    frame->ScreenToClient(statusRect);
    ASSERT_GT(statusRect.Height(), 0);
    for (const bool shown : {false, true}) {
        frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
        ctltest::Pump();
        EXPECT_EQ((status.GetStyle() & WS_VISIBLE) != 0, shown);
        CRect place;
        view.GetWindowRect(place);
        frame->ScreenToClient(place);
        EXPECT_EQ(place.bottom, shown ? statusRect.top : client.bottom) << shown;
    }
    view.DestroyWindow();
    status.DestroyWindow();
}

TEST(FrameInputMDI, TheWindowMenuListsTheChildrenTheActiveOneChecked) {
    ASSERT_TRUE(TavRegisterControlClasses());
    HMENU menuBar = ::CreateMenu();
    HMENU window = ::CreatePopupMenu();
    ::AppendMenu(window, MF_STRING, 0xE132, _T("&Cascade"));
    ::AppendMenu(window, MF_STRING, 0xE133, _T("&Tile"));
    ::AppendMenu(menuBar, MF_POPUP, (UINT_PTR)window, _T("&Window"));
    auto* frame = new CRuzaMDIFrameWnd;
    frame->m_hMenuDefault = menuBar;
    ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    EXPECT_EQ(frame->GetWindowMenu(), window);
    std::vector<CMDIChildWnd*> children;
    for (int i = 0; i < 4; ++i) {
        auto* child = new CMDIChildWnd;
        ASSERT_TRUE(child->Create(NULL, CString(_T("Doc ")) + CString((TCHAR)('1' + i)),
                                  WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150), frame));
        children.push_back(child);
    }
    ctltest::Pump();
    // The menu as a menu bar keeps it: the commands only.
    HMENU copy = ::CreatePopupMenu();
    ::AppendMenu(copy, MF_STRING, 0xE132, _T("&Cascade"));
    ::AppendMenu(copy, MF_STRING, 0xE133, _T("&Tile"));
    auto* popup = new CRuzaPopupMenu;
    ASSERT_TRUE(popup->Create(frame, 100, 100, copy, FALSE, FALSE));
    ::DestroyMenu(copy);
    ctltest::Pump();
    CRuzaPopupMenuBar* bar = popup->GetMenuBar();
    std::vector<std::wstring> items;
    std::vector<bool> checked;
    for (int i = 0; i < bar->GetCount(); ++i) {
        CRuzaToolbarButton* button = bar->GetButton(i);
        items.push_back((button->m_nStyle & TBBS_SEPARATOR) ? L"-" : std::wstring((LPCTSTR)button->m_strText));
        checked.push_back((button->m_nStyle & TBBS_CHECKED) != 0);
    }
    // The commands, one separator, then a line per child; only the active
    // child's is checked.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0], L"&Cascade");
    EXPECT_EQ(items[1], L"&Tile");
    EXPECT_EQ(items[2], L"-");
    CString active;
    frame->MDIGetActive()->GetWindowText(active);
    int checks = 0;
    for (size_t i = 3; i < items.size(); ++i) {
        EXPECT_EQ(items[i].substr(0, 1), L"&") << i;
        EXPECT_NE(items[i].find(L"Doc "), std::wstring::npos) << i;
        if (checked[i]) {
            ++checks;
            EXPECT_NE(items[i].find((LPCTSTR)active), std::wstring::npos);
        }
    }
    EXPECT_EQ(checks, 1);
    for (int i = 0; i < 4; ++i) {
        const std::wstring title = L"Doc " + std::to_wstring(i + 1);
        EXPECT_EQ(std::count_if(items.begin(), items.end(),
                                [&](const std::wstring& item) { return item.find(title) != std::wstring::npos; }),
                  1)
            << i;
    }
    popup->SendMessage(WM_CLOSE);
    frame->DestroyWindow();
    ctltest::Pump();
}

// With more than nine children the system's Window menu ends with its
// more-windows line; a frame with a windows-dialog command shows its own
// command there instead.
TEST(FrameInputMDI, TheMoreWindowsLineGivesWayToTheFramesWindowsCommand) {
    ASSERT_TRUE(TavRegisterControlClasses());
    struct Case {
        const char* what;
        UINT dialogCommand;
        UINT lastCommand;
        std::wstring lastText;
    } cases[] = {
        {"the system's line", 0, 0xFF09, L"&More Windows..."},
        {"the frame's command", 0x8300, 0x8300, L"&Windows..."},
    };
    for (const Case& c : cases) {
        HMENU menuBar = ::CreateMenu();
        HMENU window = ::CreatePopupMenu();
        ::AppendMenu(window, MF_STRING, 0xE132, _T("&Cascade"));
        ::AppendMenu(menuBar, MF_POPUP, (UINT_PTR)window, _T("&Window"));
        auto* frame = new CRuzaMDIFrameWnd;
        frame->m_hMenuDefault = menuBar;
        if (c.dialogCommand != 0) frame->SetWindowsDialogCommand(c.dialogCommand, _T("&Windows..."));
        ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        for (int i = 0; i < 11; ++i) {
            auto* child = new CMDIChildWnd;
            ASSERT_TRUE(child->Create(NULL, _T("Doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                      CRect(0, 0, 200, 150), frame));
        }
        ctltest::Pump();
        HMENU copy = ::CreatePopupMenu();
        ::AppendMenu(copy, MF_STRING, 0xE132, _T("&Cascade"));
        auto* popup = new CRuzaPopupMenu;
        ASSERT_TRUE(popup->Create(frame, 100, 100, copy, FALSE, FALSE));
        ::DestroyMenu(copy);
        ctltest::Pump();
        CRuzaPopupMenuBar* bar = popup->GetMenuBar();
        // The command, a separator, nine children, the last line.
        ASSERT_EQ(bar->GetCount(), 12) << c.what;
        CRuzaToolbarButton* last = bar->GetButton(bar->GetCount() - 1);
        EXPECT_EQ(last->m_nID, c.lastCommand) << c.what;
        EXPECT_EQ(std::wstring((LPCTSTR)last->m_strText), c.lastText) << c.what;
        popup->SendMessage(WM_CLOSE);
        frame->DestroyWindow();
        ctltest::Pump();
    }
}

namespace {
// An MDI frame that keeps the commands it gets.
class CFrameInputMDIProbe : public CRuzaMDIFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kFrameInputCommand) {
            commands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CRuzaMDIFrameWnd::OnCommand(wParam, lParam);
    }
};
}  // namespace

// A window that keeps the idle updates it gets (their wParam).
class CFrameInputIdleProbe : public CWnd {
public:
    std::vector<WPARAM> idle;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_IDLEUPDATECMDUI) idle.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A floating bar lives in a window of its own, no child of the frame: the
// main frame's idle update reaches its controls through the dock manager.
TEST(FrameInputIdle, TheMainFramesIdleUpdateReachesTheirFloatingBars) {
    ASSERT_TRUE(TavRegisterControlClasses());
    for (const bool sdi : {true, false}) {
        CFrameWnd* frame = sdi ? static_cast<CFrameWnd*>(new CFrameInputProbe)
                               : static_cast<CFrameWnd*>(new CFrameInputMDIProbe);
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        auto owned = std::make_unique<CRuzaToolBar>();  // a floating bar does not delete itself
        CRuzaToolBar* bar = owned.get();
        ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7004));
        if (sdi) {
            static_cast<CFrameInputProbe*>(frame)->EnableDocking(CBRS_ALIGN_ANY);
        } else {
            static_cast<CFrameInputMDIProbe*>(frame)->EnableDocking(CBRS_ALIGN_ANY);
        }
        bar->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(bar->FloatControlBar(CRect(200, 200, 300, 240), RUZA_DM_PLAIN));
        ASSERT_TRUE(bar->IsFloating()) << sdi;
        CFrameInputIdleProbe control;
        ASSERT_TRUE(control.Create(NULL, _T("control"), WS_CHILD | WS_VISIBLE, CRect(2, 2, 20, 20), bar, 5));
        ASSERT_FALSE(::IsChild(frame->GetSafeHwnd(), control.GetSafeHwnd()));
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        ASSERT_FALSE(control.idle.empty()) << sdi;
        EXPECT_EQ(control.idle.back(), (WPARAM)TRUE) << sdi;
        control.DestroyWindow();
        frame->DestroyWindow();
        ctltest::Pump();
    }
}

// A toolbar's combo box with the focus: the SDI frame leaves the key to
// the combo (no accelerator), the MDI frame translates it.
TEST(FrameInputCombo, AFocusedToolbarComboKeepsTheAcceleratorFromTheSDIFrameOnly) {
    ASSERT_TRUE(TavRegisterControlClasses());
    TavSetManualClock(TRUE, 1000000);
    TavResetInput();
    for (const bool sdi : {true, false}) {
        CFrameWnd* frame = sdi ? static_cast<CFrameWnd*>(new CFrameInputProbe)
                               : static_cast<CFrameWnd*>(new CFrameInputMDIProbe);
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        ACCEL accel = {FVIRTKEY | FCONTROL, 'N', (WORD)kFrameInputCommand};
        frame->m_hAccelTable = ::CreateAcceleratorTable(&accel, 1);
        CRuzaToolBar bar;
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7003));
        ::MoveWindow(bar.GetSafeHwnd(), 0, 0, 400, 40, TRUE);
        auto* combo = new CRuzaToolbarComboBoxButton(0x8401, -1, CBS_DROPDOWN, 110);
        ASSERT_GE(bar.InsertButtonObject(combo), 0);
        bar.AdjustLocations();
        bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        ctltest::Pump();
        ASSERT_NE(combo->GetComboBox(), nullptr);
        frame->SetActiveWindow();
        combo->GetComboBox()->SetFocus();
        ctltest::Pump();
        ASSERT_TRUE(combo->HasFocus()) << sdi;
        TavKeyInput(VK_CONTROL, TRUE);
        ctltest::Pump();
        ctltest::Key('N');
        TavKeyInput(VK_CONTROL, FALSE);
        ctltest::Pump();
        const std::vector<UINT>& commands = sdi ? static_cast<CFrameInputProbe*>(frame)->commands
                                                : static_cast<CFrameInputMDIProbe*>(frame)->commands;
        EXPECT_EQ(commands.size(), sdi ? 0u : 1u) << (sdi ? "SDI" : "MDI");
        bar.DestroyWindow();
        frame->DestroyWindow();
        ctltest::Pump();
    }
    TavResetInput();
    TavSetManualClock(FALSE);
}

// An item active in place asks the frame for the room it may take for its
// own bars: it gets what the frame's docked bars leave, not the whole
// client area under them.
TEST(FrameInputBorderSpace, AnInPlaceItemIsOfferedWhatTheDockedBarsLeave) {
    for (const bool mdi : {false, true}) {
        SCOPED_TRACE(mdi ? "MDI frame" : "SDI frame");
        CFrameWnd* frame = mdi ? static_cast<CFrameWnd*>(new CRuzaMDIFrameWnd) : new CRuzaFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        CRuzaToolBar bar;
        auto dock = [&](auto* site) {
            site->EnableDocking(CBRS_ALIGN_ANY);
            ASSERT_TRUE(bar.Create(site, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_VIEW_TOOLBAR));
            bar.EnableDocking(CBRS_ALIGN_ANY);
            site->DockControlBar(&bar);
        };
        if (mdi) dock(static_cast<CRuzaMDIFrameWnd*>(frame));
        else dock(static_cast<CRuzaFrameWnd*>(frame));
        frame->RecalcLayout();
        ctltest::Pump();
        CRect barRect, client;
        bar.GetWindowRect(barRect);
        frame->ScreenToClient(barRect);
        frame->GetClientRect(client);
        ASSERT_GT(barRect.Height(), 0);
        CRect room;
        EXPECT_TRUE(frame->NegotiateBorderSpace(CFrameWnd::borderGet, room));
        EXPECT_EQ(room, CRect(client.left, barRect.bottom, client.right, client.bottom));
        bar.DestroyWindow();
        frame->DestroyWindow();
        ctltest::Pump();
    }
}

namespace {
// A window that counts the cancel-mode messages it gets.
class CFrameInputCancelProbe : public CWnd {
public:
    int cancels = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CANCELMODE) ++cancels;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

// The MDI frame's cancel mode reaches the window it names, and nothing
// happens for no window.
TEST(FrameInputMDI, CancelModeSendsTheWindowItsCancelMessage) {
    ASSERT_TRUE(TavRegisterControlClasses());
    auto* frame = new CRuzaMDIFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    CFrameInputCancelProbe probe;
    ASSERT_TRUE(probe.Create(AfxRegisterWndClass(0), _T("probe"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), frame, 0x7101));
    frame->CancelMode(&probe);
    EXPECT_EQ(probe.cancels, 1);
    frame->CancelMode(NULL);
    EXPECT_EQ(probe.cancels, 1);
    probe.DestroyWindow();
    frame->DestroyWindow();
    ctltest::Pump();
}

// A docked menu bar whose menu the mouse opens takes the focus from the
// window that had it; a press elsewhere gives it to the frame.
TEST(FrameInputMenuBar, TheBarThatOpensAMenuTakesTheFocusAndAPressElsewhereGivesItToTheFrame) {
    ASSERT_TRUE(TavRegisterControlClasses());
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
    HMENU menu = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenu(file, MF_STRING, 0x8601, _T("&New"));
    ::AppendMenu(menu, MF_POPUP, (UINT_PTR)file, _T("&File"));
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    frame->m_hMenuDefault = menu;
    ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    ::SetMenu(frame->GetSafeHwnd(), menu);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CRuzaMenuBar bar;
    ASSERT_TRUE(bar.Create(frame));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar);
    frame->RecalcLayout();
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 200, 100, 220), frame, 7));
    frame->SetActiveWindow();
    edit.SetFocus();
    ctltest::Pump();
    ASSERT_EQ(::GetFocus(), edit.GetSafeHwnd());
    const CPoint item = bar.GetButton(0)->GetRect().CenterPoint();
    ctltest::MouseMove(bar, item);
    ctltest::Click(bar, item);
    ASSERT_NE(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(::GetFocus(), bar.GetSafeHwnd());
    // A press elsewhere in the frame closes the menu; the frame takes the
    // focus the bar had.
    ctltest::Click(*frame, CPoint(300, 300));
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(::GetFocus(), frame->GetSafeHwnd());
    if (CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
    ctltest::Pump();
    bar.DestroyWindow();
    frame->m_hMenuDefault = NULL;
    frame->DestroyWindow();
    ::DestroyMenu(menu);
    ctltest::Pump();
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
}

namespace {

// A frame with a docked menu bar in auto-hide mode and an edit.
class FrameInputAutoHideMenuBar : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        saved = CRuzaPopupMenu::GetAnimationType(TRUE);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        menu = ::CreateMenu();
        for (LPCTSTR title : {_T("&File"), _T("&View")}) {
            HMENU items = ::CreatePopupMenu();
            ::AppendMenu(items, MF_STRING, 0x8700 + title[1], _T("&Item"));
            ::AppendMenu(menu, MF_POPUP, (UINT_PTR)items, title);
        }
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        frame->m_hMenuDefault = menu;
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        hwnd = frame->GetSafeHwnd();
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 200, 100, 220), frame, 7));
        ASSERT_TRUE(bar.Create(frame));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&bar);
        frame->RecalcLayout();
        ASSERT_TRUE(inBar.Create(WS_CHILD | WS_VISIBLE, CRect(300, 2, 340, 18), &bar, 8));
        bar.SetAutoHideMode(TRUE);
        frame->SetActiveWindow();
        edit.SetFocus();
        ctltest::Pump();
    }
    void TearDown() override {
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        ctltest::Pump();
        CRuzaPopupMenu::SetAnimationType(saved);
        ControlsTest::TearDown();
    }
    CRuzaFrameImpl& Impl() { return *CRuzaFrameImpl::FindImpl(frame); }

    CRuzaPopupMenu::ANIMATION_TYPE saved = CRuzaPopupMenu::NO_ANIMATION;
    HMENU menu = NULL;
    CRuzaFrameWnd* frame = nullptr;
    HWND hwnd = NULL;
    CEdit edit, inBar;
    CRuzaMenuBar bar;
};

}  // namespace

// The bar that Alt showed for the moment hides again on a non-client left
// press or release anywhere, and on any other press or release outside its
// window (its children are inside), unless one of its menus is dropped
// down. The presses are handed to the frame directly: a real one on the
// caption would start the move loop.
TEST_F(FrameInputAutoHideMenuBar, AClickOutsideOrANonClientLeftClickHidesTheBarShownForTheMoment) {
    enum class Where { Caption, Edit, Bar, InBar };
    const struct {
        const char* what;
        UINT message;
        Where where;
        bool hides;
    } cases[] = {
        {"non-client left press on the caption", WM_NCLBUTTONDOWN, Where::Caption, true},
        {"non-client left release on the caption", WM_NCLBUTTONUP, Where::Caption, true},
        {"non-client right press on the caption", WM_NCRBUTTONDOWN, Where::Caption, true},
        {"left press on the edit", WM_LBUTTONDOWN, Where::Edit, true},
        {"right release on the edit", WM_RBUTTONUP, Where::Edit, true},
        {"middle release on the edit", WM_MBUTTONUP, Where::Edit, true},
        {"left press on the bar", WM_LBUTTONDOWN, Where::Bar, false},
        {"left press on the bar's child", WM_LBUTTONDOWN, Where::InBar, false},
        {"non-client left press on the bar", WM_NCLBUTTONDOWN, Where::Bar, true},
    };
    CRect window;
    frame->GetWindowRect(window);
    for (const auto& c : cases) {
        edit.SetFocus();
        ctltest::Key(VK_MENU);
        ASSERT_TRUE(bar.IsWindowVisible()) << c.what;
        ASSERT_TRUE(bar.IsShownTemporarily()) << c.what;
        CPoint at;
        HWND target = NULL;
        switch (c.where) {
        case Where::Caption:
            at = CPoint(window.left + 100, window.top + 8);
            target = hwnd;
            break;
        case Where::Edit:
            at = ctltest::ToScreen(edit, CPoint(5, 5));
            target = edit.GetSafeHwnd();
            break;
        case Where::Bar:
            at = ctltest::ToScreen(bar, bar.GetButton(1)->GetRect().CenterPoint());
            target = bar.GetSafeHwnd();
            break;
        case Where::InBar:
            at = ctltest::ToScreen(inBar, CPoint(5, 5));
            target = inBar.GetSafeHwnd();
            break;
        }
        EXPECT_FALSE(Impl().ProcessMouseClick(c.message, at, target)) << c.what;
        ctltest::Pump();
        EXPECT_EQ(!bar.IsWindowVisible(), c.hides) << c.what;
        if (bar.IsWindowVisible()) bar.HideAfterTemporaryShow();
        ctltest::Pump();
    }
    // With a menu dropped down a press elsewhere leaves the bar shown.
    edit.SetFocus();
    ctltest::Key(VK_MENU);
    ASSERT_TRUE(bar.IsWindowVisible());
    ctltest::Click(bar, bar.GetButton(0)->GetRect().CenterPoint());
    ASSERT_NE(bar.GetDroppedDownMenu(), nullptr);
    Impl().ProcessMouseClick(WM_RBUTTONDOWN, ctltest::ToScreen(edit, CPoint(5, 5)), edit.GetSafeHwnd());
    ctltest::Pump();
    EXPECT_TRUE(bar.IsWindowVisible());
    if (CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
    ctltest::Pump();
}

// Alt and a letter of the hidden bar show it for the moment with that menu
// open, except in full screen; in print preview the bar takes no letters.
TEST_F(FrameInputAutoHideMenuBar, AltAndALetterShowTheBarWithItsMenuOpenExceptInFullScreenOrPreview) {
    const struct {
        const char* what;
        WORD letter;
        bool fullScreen, preview;
        bool opens;
    } cases[] = {
        {"Alt+F", 'F', false, false, true},
        {"Alt+V", 'V', false, false, true},
        {"Alt+Q, no menu carries it", 'Q', false, false, false},
        {"Alt+F in full screen", 'F', true, false, false},
        {"Alt+F in print preview", 'F', false, true, false},
    };
    CRect placed;
    frame->GetWindowRect(placed);
    for (const auto& c : cases) {
        if (c.fullScreen) Impl().GetFullScreen().SetFullScreen(0x8102, placed, placed, _T(""));
        if (c.preview) frame->GetDockManager()->SetPrintPreviewMode(TRUE, NULL);
        edit.SetFocus();
        ctltest::Pump();
        TavKeyInput(VK_MENU, TRUE);
        ctltest::Pump();
        ctltest::Key(c.letter);
        TavKeyInput(VK_MENU, FALSE);
        ctltest::Pump();
        EXPECT_EQ(bar.IsWindowVisible() != FALSE, c.opens) << c.what;
        EXPECT_EQ(bar.IsShownTemporarily() != FALSE, c.opens) << c.what;
        CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu();
        EXPECT_EQ(open != nullptr, c.opens) << c.what;
        if (open != nullptr && c.opens) {
            ASSERT_NE(bar.GetDroppedDownMenu(), nullptr) << c.what;
            EXPECT_EQ(bar.GetDroppedDownMenu()->m_strText[1], (TCHAR)c.letter) << c.what;
        }
        if (open != nullptr) open->SendMessage(WM_CLOSE);
        ctltest::Pump();
        if (bar.IsWindowVisible()) bar.HideAfterTemporaryShow();
        if (c.preview) frame->GetDockManager()->SetPrintPreviewMode(FALSE, NULL);
        if (c.fullScreen) Impl().GetFullScreen().RestoreState(frame);
        ctltest::Pump();
    }
}

namespace {

// A menu that asks that the press closing it reach no view.
class CFrameInputKeepMenu : public CRuzaPopupMenu {
public:
    BOOL DefaultMouseClickOnClose() const override { return FALSE; }
};

}  // namespace

// A press outside an open popup menu closes it and goes on, except to a
// view when the menu keeps its closing press from the view.
TEST_F(FrameInput, APressOutsideAMenuClosesItAndReachesAllButAViewTheMenuKeepsItFrom) {
    auto* view = new CFrameInputView;  // deletes itself with its window
    ASSERT_TRUE(view->Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE, CRect(300, 200, 400, 300), frame, 9, NULL));
    const struct {
        const char* what;
        bool keeping, onView;
        BOOL consumed;
    } cases[] = {
        {"a menu on the edit", false, false, FALSE},
        {"a menu on the view", false, true, FALSE},
        {"a keeping menu on the edit", true, false, FALSE},
        {"a keeping menu on the view", true, true, TRUE},
    };
    for (const auto& c : cases) {
        OpenMenu(c.keeping ? new CFrameInputKeepMenu : new CRuzaPopupMenu, CPoint(100, 100));
        ASSERT_NE(CRuzaPopupMenu::GetActiveMenu(), nullptr) << c.what;
        CWnd& target = c.onView ? static_cast<CWnd&>(*view) : static_cast<CWnd&>(edit);
        EXPECT_EQ(CRuzaFrameTestPeer::Impl(*frame).ProcessMouseClick(
                      WM_LBUTTONDOWN, ctltest::ToScreen(target, CPoint(5, 5)), target.GetSafeHwnd()),
                  c.consumed)
            << c.what;
        ctltest::Pump();
        EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr) << c.what;
        if (CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
        ctltest::Pump();
    }
}

// A press on the menu bar's button whose menu is open closes the menu and
// goes no further.
TEST_F(FrameInputAutoHideMenuBar, APressOnTheButtonThatOpenedTheMenuClosesItAndGoesNoFurther) {
    bar.SetAutoHideMode(FALSE);
    ctltest::Pump();
    ASSERT_TRUE(bar.IsWindowVisible());
    const CPoint onFile = bar.GetButton(0)->GetRect().CenterPoint();
    ctltest::Click(bar, onFile);
    ASSERT_NE(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_TRUE(Impl().ProcessMouseClick(WM_LBUTTONDOWN, ctltest::ToScreen(bar, onFile), bar.GetSafeHwnd()));
    ctltest::Pump();
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    if (CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
    ctltest::Pump();
}

// With a popup menu open a move elsewhere goes no further; one over the
// menu, or with no menu or in customize mode, goes on.
TEST_F(FrameInput, AMoveAwayFromAnOpenMenuGoesNoFurther) {
    const CPoint away = ctltest::ToScreen(edit, CPoint(5, 5));
    EXPECT_FALSE(CRuzaFrameTestPeer::Impl(*frame).ProcessMouseMove(away)) << "no menu";
    OpenMenu(new CRuzaPopupMenu, CPoint(300, 100));
    CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(menu, nullptr);
    CRect rect;
    menu->GetWindowRect(rect);
    EXPECT_FALSE(CRuzaFrameTestPeer::Impl(*frame).ProcessMouseMove(rect.CenterPoint())) << "over the menu";
    EXPECT_TRUE(CRuzaFrameTestPeer::Impl(*frame).ProcessMouseMove(away)) << "away";
    CRuzaToolBar::SetCustomizeMode(TRUE);
    EXPECT_FALSE(CRuzaFrameTestPeer::Impl(*frame).ProcessMouseMove(away)) << "customize mode";
    CRuzaToolBar::SetCustomizeMode(FALSE);
    menu->SendMessage(WM_CLOSE);
    ctltest::Pump();
}

// The first steps of a key: a disabled frame takes none and leaves the
// processed flag alone; an iconic one takes every key; customize mode
// takes none; a toolbar control with the focus clears the flag.
TEST_F(FrameInput, ADisabledFrameTakesNoKeyAnIconicOneEveryKeyAFocusedToolbarControlClearsTheFlag) {
    CRuzaFrameImpl& impl = CRuzaFrameTestPeer::Impl(*frame);
    BOOL processed = 7;
    frame->EnableWindow(FALSE);
    EXPECT_FALSE(impl.ProcessKeyboard('A', &processed));
    EXPECT_EQ(processed, 7) << "disabled";
    frame->EnableWindow(TRUE);
    EXPECT_FALSE(impl.ProcessKeyboard('A', &processed));
    EXPECT_EQ(processed, TRUE);
    CRuzaToolBar::SetCustomizeMode(TRUE);
    EXPECT_FALSE(impl.ProcessKeyboard(VK_ESCAPE)) << "customize mode";
    CRuzaToolBar::SetCustomizeMode(FALSE);
    frame->ShowWindow(SW_MINIMIZE);
    ctltest::Pump();
    ASSERT_TRUE(frame->IsIconic());
    EXPECT_TRUE(impl.ProcessKeyboard('A')) << "iconic";
    frame->ShowWindow(SW_RESTORE);
    ctltest::Pump();

    CRuzaToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7003));
    ::MoveWindow(bar.GetSafeHwnd(), 0, 0, 400, 40, TRUE);
    auto* combo = new CRuzaToolbarComboBoxButton(0x8401, -1, CBS_DROPDOWN, 110);
    ASSERT_GE(bar.InsertButtonObject(combo), 0);
    bar.AdjustLocations();
    ctltest::Pump();
    combo->GetComboBox()->SetFocus();
    ctltest::Pump();
    ASSERT_TRUE(combo->HasFocus());
    processed = 7;
    EXPECT_FALSE(impl.ProcessKeyboard('A', &processed));
    EXPECT_EQ(processed, FALSE) << "a toolbar control has the focus";
    bar.DestroyWindow();
}
