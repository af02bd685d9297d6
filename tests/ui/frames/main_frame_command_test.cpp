// The main frames' commands and their own overridables: what a command from
// an accelerator, a menu or a user tool does with a popup menu open and in
// customize mode, the frame's own handlers before the bars menu's, a new
// window of a maximized child, the popup-start hook, the bars hidden in
// place as a group and the SDI view's place among the frame's children.
#include "../controls/ControlsTestSupport.h"

#include "afx/docview.h"
#include "afx/mdi.h"
#include "ole/winevents.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaCmdUsageCount.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "tests/ui/frames/FrameMenuTestSupport.h"
#include "tests/ui/frames/FrameTestPeer.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// The table of factories runs the same checks against an SDI and an MDI frame: each factory makes
// a probe frame whose message map records the ids that reach it. Tests send WM_COMMAND straight to
// a frame and compare that record, the use counter and the tool runs with what a case expects.
// Tests on layout, hiding and MDI children build their frames directly. Customize mode, menu
// animation, accessibility support and the use counter outlive a single frame, so tests put the
// switches back and compare counts as differences.
constexpr UINT kMainCmdPlain = 0x8111;
constexpr UINT kMainCmdTool = 0x8121;
// This id plays two parts: it is the toolbar's control id and also a command in the probe's
// message map, which makes the two claims on it collide.
constexpr UINT kMainCmdBar = 0x7013;
constexpr UINT kMainCmdBarsEntry = 0x8131;

// The commands that reach the frame's routing, and a toolbar id the frame
// handles itself as well.
#define MAIN_CMD_PROBE(Name, Base)                                                               \
    class Name : public Base {                                                                   \
    public:                                                                                      \
        std::vector<UINT> commands;                                                              \
        int showingAsked = 0;                                                                    \
        BOOL showingAnswer = TRUE;                                                               \
        BOOL OnShowingPopupMenu(CRuzaPopupMenu* menu) override {                                 \
            ++showingAsked;                                                                      \
            return Base::OnShowingPopupMenu(menu) && showingAnswer;                              \
        }                                                                                        \
                                                                                                 \
    protected:                                                                                   \
        afx_msg void OnPlain() { commands.push_back(kMainCmdPlain); }                            \
        afx_msg void OnTool() { commands.push_back(kMainCmdTool); }                              \
        afx_msg void OnBar() { commands.push_back(kMainCmdBar); }                                \
        DECLARE_MESSAGE_MAP()                                                                    \
    };                                                                                           \
    BEGIN_MESSAGE_MAP(Name, Base)                                                                \
        ON_COMMAND(kMainCmdPlain, &Name::OnPlain)                                                \
        ON_COMMAND(kMainCmdTool, &Name::OnTool)                                                  \
        ON_COMMAND(kMainCmdBar, &Name::OnBar)                                                    \
    END_MESSAGE_MAP()

// The message map names its base class, so each base needs its own expansion. A command taken
// before the map leaves `commands` empty, which is how a test sees that it did not run. The popup
// hook calls the base first, so the base's own work happens even when `showingAnswer` is FALSE.
MAIN_CMD_PROBE(CMainCmdSDIProbe, CRuzaFrameWnd)
MAIN_CMD_PROBE(CMainCmdMDIProbe, CRuzaMDIFrameWnd)

// A tools manager whose tool of kMainCmdTool runs by being counted.
class CMainCmdTools : public CRuzaUserToolsManager {
public:
    // No test hands this object to a frame; constructing it is all the set-up it gets, so it must
    // be alive while the commands are sent.
    CMainCmdTools() : CRuzaUserToolsManager(0, kMainCmdTool, kMainCmdTool + 4) {}
    // Only the first id of the manager's ids counts as a run; for another id the FALSE reports
    // that no tool ran.
    BOOL InvokeTool(UINT cmd) override {
        if (cmd != kMainCmdTool) return FALSE;
        ++runs;
        return TRUE;
    }
    int runs = 0;
};

// A frame of either kind, made and destroyed with the test.
struct MainCmdFrame {
    const char* name;
    std::function<CFrameWnd*()> make;
    // Gives the record by reference, and the vector lives inside the frame, so the reference must
    // not be used once the frame's window is destroyed.
    std::function<std::vector<UINT>&(CFrameWnd*)> commands;
};

// Both lambdas belong to the same Probe. The static_cast in the second is valid only for a frame
// made by the first, so never pair entries of different kinds.
template <class Probe>
MainCmdFrame MainCmdFrameOf(const char* name) {
    return {name,
            [] {
                auto* frame = new Probe;  // deletes itself with its window
                // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not
                // compile in a lambda that returns a pointer.
                EXPECT_TRUE(
                    frame->Create(NULL, _T("main"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 660, 460)));
                return static_cast<CFrameWnd*>(frame);
            },
            [](CFrameWnd* frame) -> std::vector<UINT>& { return static_cast<Probe*>(frame)->commands; }};
}

std::vector<MainCmdFrame> MainCmdFrames() {
    return {MainCmdFrameOf<CMainCmdSDIProbe>("SDI"), MainCmdFrameOf<CMainCmdMDIProbe>("MDI")};
}

class MainFrameCommand : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Read before the next line overwrites it; TearDown puts this value back for the tests
        // that follow.
        saved = CRuzaPopupMenu::GetAnimationType(TRUE);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
    }
    void TearDown() override {
        // Ends customize mode even when a test left early, and the pump then handles waiting
        // messages while animation is still off.
        CRuzaToolBar::SetCustomizeMode(FALSE);
        ctltest::Pump();
        CRuzaPopupMenu::SetAnimationType(saved);
        ControlsTest::TearDown();
    }
    // A popup menu of the frame with two items; nullptr where it refuses it.
    static CRuzaPopupMenu* OpenMenu(CFrameWnd* frame, UINT first = 0x8201) {
        // Only the first item's id varies, so that a caller can place the entry of the bars menu
        // there.
        return FrameTestShowMenu(frame, new CRuzaPopupMenu, CPoint(200, 200),
                                 {{first, _T("&First")}, {0x8202, _T("&Second")}});
    }

    CRuzaPopupMenu::ANIMATION_TYPE saved = CRuzaPopupMenu::NO_ANIMATION;
};

}  // namespace

// A command from an accelerator counts as a use and, with a popup menu
// open, only closes the menu; a user tool's command runs the tool; in
// customize mode no command runs. A menu's command is not counted.
TEST_F(MainFrameCommand, CommandsFromAcceleratorsCountCloseAnOpenMenuOrRunAToolAndNoneRunsWhileCustomizing) {
    // One manager serves both frames, so its run count is set back to zero for each case.
    CMainCmdTools tools;
    for (const MainCmdFrame& kind : MainCmdFrames()) {
        SCOPED_TRACE(kind.name);
        CFrameWnd* frame = kind.make();
        std::vector<UINT>& commands = kind.commands(frame);
        // The counter keeps its total across both frames and all cases, so only the rise from this
        // value means something.
        const UINT before = g_RuzaCmdUsageCount.GetCount(kMainCmdPlain);

        struct Case {
            const char* what;
            UINT id;
            // The high word of WM_COMMAND's wParam: 1 marks an accelerator, 0 a menu. The first
            // two cases differ in nothing else, and only the accelerator raises the count.
            WORD code;
            bool menuOpen, customizing;
            std::vector<UINT> ran;
            // The expected rise of the use count, not its total. It is 1 for the accelerator over
            // an open menu although no handler runs: the use is counted even when the command only
            // closes the menu.
            UINT counted;
            int toolRuns;
        } cases[] = {
            {"accelerator", kMainCmdPlain, 1, false, false, {kMainCmdPlain}, 1, 0},
            {"menu", kMainCmdPlain, 0, false, false, {kMainCmdPlain}, 0, 0},
            {"accelerator over an open menu", kMainCmdPlain, 1, true, false, {}, 1, 0},
            {"user tool", kMainCmdTool, 1, false, false, {}, 0, 1},
            {"customizing", kMainCmdPlain, 0, false, true, {}, 0, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            commands.clear();
            tools.runs = 0;
            const UINT counted = g_RuzaCmdUsageCount.GetCount(c.id);
            CRuzaPopupMenu* menu = c.menuOpen ? OpenMenu(frame) : nullptr;
            if (c.menuOpen) ASSERT_EQ(CRuzaPopupMenu::GetActiveMenu(), menu);
            // Switched on after the menu is open and just around the send. SendMessage returns
            // only when the frame has handled the command, so the mode can end right after it.
            CRuzaToolBar::SetCustomizeMode(c.customizing);
            // For the first case wParam is 0x00018111: code 1 above id 0x8111. The zero lParam
            // says that no control sent it.
            frame->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, c.code), 0);
            CRuzaToolBar::SetCustomizeMode(FALSE);
            ctltest::Pump();
            EXPECT_EQ(commands, c.ran);
            // Checked for the plain command only; the tool case's count is left out of the
            // comparison.
            if (c.id == kMainCmdPlain) EXPECT_EQ(g_RuzaCmdUsageCount.GetCount(c.id), counted + c.counted);
            EXPECT_EQ(tools.runs, c.toolRuns);
            EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr) << "the menu closes";
        }
        // The two accelerator cases add 1 each, with and without the open menu; the menu and
        // customizing cases add 0, which gives 2 per frame.
        EXPECT_EQ(g_RuzaCmdUsageCount.GetCount(kMainCmdPlain), before + 2);
        frame->DestroyWindow();
        ctltest::Pump();
    }
}

// A command the frame handles itself is the frame's even when the bars
// menu lists a bar of that id.
TEST_F(MainFrameCommand, TheFramesOwnHandlerComesBeforeTheBarsMenu) {
    for (const MainCmdFrame& kind : MainCmdFrames()) {
        SCOPED_TRACE(kind.name);
        CFrameWnd* frame = kind.make();
        CRuzaDockManager* manager = CRuzaFrameImpl::FindImpl(frame)->m_pDockManager;
        ASSERT_NE(manager, nullptr);
        manager->EnableDocking(CBRS_ALIGN_ANY);
        CRuzaToolBar bar;
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kMainCmdBar));
        bar.SetWindowText(_T("Standard"));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        manager->DockControlBar(&bar);
        manager->EnableControlBarsMenu(TRUE);
        // Must match the first item of the menu opened next: the manager then reports the bars
        // menu as shown, and the command has two possible takers.
        CRuzaFrameImpl::FindImpl(frame)->m_uiControlbarsMenuEntryID = kMainCmdBarsEntry;
        CRuzaPopupMenu* menu = OpenMenu(frame, kMainCmdBarsEntry);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(manager->IsControlBarsMenuShown());
        // The high word is 0, so the id arrives as a menu command would.
        frame->SendMessage(WM_COMMAND, kMainCmdBar, 0);
        EXPECT_EQ(kind.commands(frame), std::vector<UINT>{kMainCmdBar});
        // The bar was created visible, so a toggle by the bars menu would have hidden it.
        EXPECT_TRUE(bar.IsVisible()) << "the bars menu did not toggle the bar";
        if (CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
        ctltest::Pump();
        // The bar is a local object and a child of the frame, so its window goes first, while both
        // the object and the parent still exist.
        bar.DestroyWindow();
        frame->DestroyWindow();
        ctltest::Pump();
    }
}

// The last hook before a popup shows announces it to accessibility and may
// refuse it; a popup shown again is not asked about again.
TEST_F(MainFrameCommand, APopupIsAnnouncedBeforeItShowsAndTheFrameMayRefuseIt) {
    // Static, so that the listener below can reach it without a capture.
    static std::vector<std::pair<DWORD, HWND>> heard;
    TavSetWinEventListener([](DWORD event, HWND hwnd, LONG, LONG, void*) { heard.emplace_back(event, hwnd); },
                           nullptr);
    GetGlobalData().EnableAccessibilitySupport(TRUE);
    for (const MainCmdFrame& kind : MainCmdFrames()) {
        SCOPED_TRACE(kind.name);
        CFrameWnd* frame = kind.make();
        // Drops the events of the frame's creation and of the previous frame, so a match can only
        // come from what follows.
        heard.clear();
        CRuzaPopupMenu* menu = OpenMenu(frame);
        ASSERT_NE(menu, nullptr);
        const HWND hwnd = menu->GetSafeHwnd();
        EXPECT_NE(std::find(heard.begin(), heard.end(), std::make_pair((DWORD)EVENT_SYSTEM_MENUPOPUPSTART, hwnd)),
                  heard.end());
        menu->SendMessage(WM_CLOSE);
        ctltest::Pump();

        // CFrameWnd has no `showingAnswer`, so the frame is tried as both probes; one cast gives
        // NULL and is skipped. The argument is the hook's answer: FALSE refuses the popup, TRUE
        // lets it show.
        auto refuse = [&](BOOL answer) {
            if (auto* sdi = dynamic_cast<CMainCmdSDIProbe*>(frame)) sdi->showingAnswer = answer;
            if (auto* mdi = dynamic_cast<CMainCmdMDIProbe*>(frame)) mdi->showingAnswer = answer;
        };
        refuse(FALSE);
        EXPECT_EQ(OpenMenu(frame), nullptr) << "the frame refused it";
        refuse(TRUE);
        frame->DestroyWindow();
        ctltest::Pump();
    }
    GetGlobalData().EnableAccessibilitySupport(FALSE);
    TavSetWinEventListener(nullptr, nullptr);
}

// The bars that hide in place go as a group through the frame's own
// overridable, which answers what the dock manager answers.
TEST_F(MainFrameCommand, ShowControlBarsIsTheFramesOwnAndHidesAndShowsTheBarsThatHideInPlace) {
    struct CountingSDI : CRuzaFrameWnd {
        int calls = 0;
        BOOL ShowControlBars(BOOL show) override {
            ++calls;
            return CRuzaFrameWnd::ShowControlBars(show);
        }
    };
    struct CountingMDI : CRuzaMDIFrameWnd {
        int calls = 0;
        BOOL ShowControlBars(BOOL show) override {
            ++calls;
            return CRuzaMDIFrameWnd::ShowControlBars(show);
        }
    };
    auto* sdi = new CountingSDI;
    auto* mdi = new CountingMDI;
    ASSERT_TRUE(sdi->Create(NULL, _T("sdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 660, 460)));
    ASSERT_TRUE(mdi->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 660, 460)));
    // `calls` points into the frame, which deletes itself with its window, so both frames stay
    // alive until the loop is done. `show` calls through the library class, so the count rises
    // only if the function is virtual there.
    struct Kind {
        CFrameWnd* frame;
        std::function<BOOL(BOOL)> show;
        const int* calls;
    } kinds[] = {{sdi, [sdi](BOOL show) { return static_cast<CRuzaFrameWnd*>(sdi)->ShowControlBars(show); },
                  &sdi->calls},
                 {mdi, [mdi](BOOL show) { return static_cast<CRuzaMDIFrameWnd*>(mdi)->ShowControlBars(show); },
                  &mdi->calls}};
    for (const Kind& kind : kinds) {
        CRuzaDockManager* manager = CRuzaFrameImpl::FindImpl(kind.frame)->m_pDockManager;
        manager->EnableDocking(CBRS_ALIGN_ANY);
        CRuzaToolBar bar;
        ASSERT_TRUE(bar.Create(kind.frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_HIDE_INPLACE, kMainCmdBar));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        manager->DockControlBar(&bar);
        kind.frame->RecalcLayout();
        // Hiding comes first because the bar starts visible; that way both steps change its state.
        for (BOOL show : {FALSE, TRUE}) {
            SCOPED_TRACE(show);
            // The answer is FALSE for hiding and for showing alike, so it does not tell whether a
            // bar changed; the next line checks that.
            EXPECT_FALSE(kind.show(show)) << "the dock manager's answer";
            EXPECT_EQ(bar.IsVisible() != FALSE, show != FALSE);
        }
        // One call for each value of `show`; a higher number would mean that the override was
        // entered again from within.
        EXPECT_EQ(*kind.calls, 2);
        bar.DestroyWindow();
    }
    sdi->DestroyWindow();
    mdi->DestroyWindow();
    ctltest::Pump();
}

// The SDI view clips its siblings and children and lies under every other
// child of the frame; a print-preview view does not clip its children.
TEST_F(MainFrameCommand, TheSDIViewClipsAndLiesUnderTheFramesOtherChildren) {
    auto* frame = new CRuzaFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, _T("sdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 660, 460)));
    CWnd* view = new CWnd;
    // The styles given here hold neither clip flag, so finding both later shows that they were
    // added. AFX_IDW_PANE_FIRST is the id by which the frame knows its view.
    ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                             AFX_IDW_PANE_FIRST));
    CWnd other;
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), _T("other"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), frame,
                             0x7100));
    ::SetWindowPos(view->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The view was just raised to the top, so the layout itself has to move it below the other
    // child.
    frame->RecalcLayout();
    EXPECT_EQ(view->GetStyle() & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), (DWORD)(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    // GW_CHILD gives the topmost child, and GW_HWNDLAST on the next line the lowest of its
    // siblings; together they fix the order of the two.
    EXPECT_EQ(::GetWindow(frame->GetSafeHwnd(), GW_CHILD), other.GetSafeHwnd());
    EXPECT_EQ(::GetWindow(other.GetSafeHwnd(), GW_HWNDLAST), view->GetSafeHwnd()) << "the view is last";
    CRect client;
    frame->GetClientRect(client);
    CRect placed;
    // GetWindowRect answers in screen coordinates, so the rectangle is converted before the
    // comparison. With no bars docked, the view must grow from 10 by 10 to the whole client area.
    view->GetWindowRect(placed);
    frame->ScreenToClient(placed);
    EXPECT_EQ(placed, client);
    other.DestroyWindow();
    view->DestroyWindow();
    // A plain CWnd does not delete itself with its window, unlike the frame, so the test frees it.
    delete view;
    frame->DestroyWindow();
    ctltest::Pump();
}

// A new window of a maximized child's document: the child is restored for
// the command and maximized again after it; a restored child stays so.
TEST_F(MainFrameCommand, ANewWindowOfAMaximizedChildLeavesItMaximized) {
    struct SizeProbe : CRuzaMDIChildWnd {
        std::vector<UINT> sizes;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            // Noted before the base class handles the message, so a size change made within that
            // handling is listed after the one that led to it.
            if (message == WM_SIZE) sizes.push_back((UINT)wParam);
            return CRuzaMDIChildWnd::WindowProc(message, wParam, lParam);
        }
    };
    auto* frame = new CRuzaMDIFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 660, 460)));
    auto* child = new SizeProbe;
    ASSERT_TRUE(
        child->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), frame));
    ctltest::Pump();
    // The maximized round comes first and ends by restoring the child, so the second round starts
    // from a restored one.
    for (BOOL maximized : {TRUE, FALSE}) {
        SCOPED_TRACE(maximized ? "maximized" : "restored");
        if (maximized) frame->MDIMaximize(child);
        ctltest::Pump();
        // Cleared after the pump, so the WM_SIZE from maximizing the child above is not taken for
        // one caused by the command.
        child->sizes.clear();
        frame->SendMessage(WM_COMMAND, ID_WINDOW_NEW, 0);
        ctltest::Pump();
        BOOL nowMaximized = FALSE;
        EXPECT_EQ(frame->MDIGetActive(&nowMaximized), child);
        EXPECT_EQ(nowMaximized, maximized);
        if (maximized) {
            ASSERT_FALSE(child->sizes.empty());
            // Only the first and last entries are fixed, so further WM_SIZE messages between them
            // do no harm.
            EXPECT_EQ(child->sizes.front(), (UINT)SIZE_RESTORED) << "restored for the command";
            EXPECT_EQ(child->sizes.back(), (UINT)SIZE_MAXIMIZED);
        } else {
            // Not a single WM_SIZE may come: a restore and maximize that ended in the right state
            // would still fail here.
            EXPECT_TRUE(child->sizes.empty());
        }
        if (maximized) frame->MDIRestore(child);
    }
    frame->DestroyWindow();
    ctltest::Pump();
}
