// The menu bar of an MDI frame carries the maximized child's system menu
// and caption buttons, however the child came to be maximized or restored.
#include "../controls/ControlsTestSupport.h"
#include "afx/mdi.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolbarSystemMenuButton.h"

#include <functional>

// One bar must follow three ways of maximizing the same child, and then the loss of that child
// while it is still maximized. The queue is pumped after each change, so the checks see the bar
// after posted work has run as well.
TEST(MDIMenuBarMaximize, AChildMaximizedOrRestoredByAnyPathBringsOrTakesItsButtons) {
    ASSERT_TRUE(TavRegisterControlClasses());
    HMENU frameMenu = ::CreateMenu();
    ::AppendMenu(frameMenu, MF_POPUP, (UINT_PTR)::CreatePopupMenu(), _T("&File"));
    auto* frame = new CRuzaMDIFrameWnd;
    frame->m_hMenuDefault = frameMenu;
    ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    ::SetMenu(frame->GetSafeHwnd(), frameMenu);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CRuzaMenuBar bar;
    ASSERT_TRUE(bar.Create(frame));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar);
    auto* child = new CRuzaMDIChildWnd;
    ASSERT_TRUE(child->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 310, 210),
                              frame));
    ctltest::Pump();
    // Maximize mode alone is not enough: the system menu button must be the first button. GetCount
    // is tested before GetButton(0), so an empty bar gives false.
    auto carriesChild = [&bar] {
        return bar.IsMaximizeMode() && bar.GetCount() > 0 &&
               bar.GetButton(0)->IsKindOf(RUNTIME_CLASS(CRuzaToolbarSystemMenuButton));
    };
    ASSERT_FALSE(carriesChild());
    struct Path {
        const char* what;
        std::function<void()> maximize, restore;
    } paths[] = {
        {"system commands", [&] { child->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE); },
         [&] { child->SendMessage(WM_SYSCOMMAND, SC_RESTORE); }},
        {"the frame's MDI calls", [&] { frame->MDIMaximize(child); }, [&] { frame->MDIRestore(child); }},
        {"shown maximized and restored", [&] { child->ShowWindow(SW_SHOWMAXIMIZED); },
         [&] { child->ShowWindow(SW_RESTORE); }},
    };
    for (const Path& path : paths) {
        // The second round starts from what the first restore left behind, so a bar that follows
        // only the first maximize fails here.
        for (int round = 0; round < 2; ++round) {
            path.maximize();
            ctltest::Pump();
            // The child's own state is asserted: a path that does not maximize it ends the test,
            // while a wrong bar is recorded and the run goes on.
            ASSERT_TRUE(child->IsZoomed()) << path.what;
            EXPECT_TRUE(carriesChild()) << path.what << ", round " << round;
            path.restore();
            ctltest::Pump();
            ASSERT_FALSE(child->IsZoomed()) << path.what;
            EXPECT_FALSE(bar.IsMaximizeMode()) << path.what << ", round " << round;
        }
    }
    // Closing the maximized child takes its buttons away.
    frame->MDIMaximize(child);
    ctltest::Pump();
    // No restore comes before the close, so the bar has to leave maximize mode because the child
    // goes away.
    child->SendMessage(WM_CLOSE);
    ctltest::Pump();
    EXPECT_FALSE(bar.IsMaximizeMode());
    frame->DestroyWindow();
    ctltest::Pump();
}
