// Alt on a real screen under a window manager: a tap alone puts the frame's
// menu bar in keyboard mode; Alt held for a gesture of the manager (moving
// the window with Alt and the pointer, its window menu with Alt+Space) does
// not, and the next letter goes to the focused control.
#include "afx/app.h"
#include "controls/controls.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include "tests/ui/frames/desktop/FramesDesktopTest.h"

#include <X11/Xatom.h>

#include <string>
#include <vector>

namespace {

// Waits far beyond what a loaded machine needs; the waits end on the event.
constexpr int kAltGestureWait = 60;

class MenuBarAltOnADesktop : public FramesDesktopTest {
protected:
    MenuBarAltOnADesktop() : FramesDesktopTest(kAltGestureWait, "xdotool") {}
    void SetUp() override {
        FramesDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(TavRegisterControlClasses());
        saved = CRuzaPopupMenu::GetAnimationType(TRUE);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        menu = ::CreateMenu();
        HMENU file = ::CreatePopupMenu();
        ::AppendMenu(file, MF_STRING, 0x8801, _T("&New"));
        ::AppendMenu(menu, MF_POPUP, (UINT_PTR)file, _T("&File"));
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        frame->m_hMenuDefault = menu;
        ASSERT_TRUE(frame->Create(NULL, _T("alt gestures"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CRect(100, 100, 500, 400)));
        hwnd = frame->GetSafeHwnd();
        ::SetMenu(hwnd, menu);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(bar.Create(frame));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&bar);
        frame->RecalcLayout();
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 100, 200, 124), frame, 7));
        // Shown, managed and given the focus by the manager.
        ::Window xwin = 0;
        ASSERT_TRUE(PumpUntil([&] {
            if ((xwin = TavGetDisplayWindow(hwnd)) == 0) return false;
            XWindowAttributes a{};
            return XGetWindowAttributes(x, xwin, &a) && a.map_state == IsViewable;
        }));
        xid = std::to_string((unsigned long)xwin);
        Run("xdotool windowactivate --sync " + xid + " windowfocus --sync " + xid);
        edit.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == edit.GetSafeHwnd(); }));
    }
    void TearDown() override {
        if (CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
        Pump();
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        if (menu != NULL) ::DestroyMenu(menu);
        Pump();
        CRuzaPopupMenu::SetAnimationType(saved);
        FramesDesktopTest::TearDown();
    }

    // Counts the left presses the program is given; the frame's keys go
    // through its pre-translation.
    void Pump() override {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_LBUTTONDOWN || m.message == WM_NCLBUTTONDOWN) ++presses;
            if (CWnd::WalkPreTranslateTree(NULL, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }

    static void Run(const std::string& command) { EXPECT_EQ(std::system(command.c_str()), 0) << command; }

    // Whether the manager has taken in that the frame is active (it sets
    // its grabs of the pointer for a focused window then).
    bool ManagerSeesActive() {
        const std::vector<long> active = WindowManager::RootItems(x, "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return !active.empty() && std::to_string((unsigned long)active[0]) == xid;
    }

    // A point of the frame's client area below the bar, on the screen.
    std::string ClientPoint() {
        CPoint p(300, 250);
        ::ClientToScreen(hwnd, &p);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }

    // Pumps until Alt's release is in, then types a letter.
    void ReleasedThenType(const char* letter) {
        ASSERT_TRUE(PumpUntil([] { return ::GetAsyncKeyState(VK_MENU) >= 0; }))
            << "Alt's release did not arrive";
        Pump();
        Run(std::string("xdotool key ") + letter);
    }

    std::string EditText() {
        wchar_t text[32] = {};
        ::GetWindowTextW(edit.GetSafeHwnd(), text, 32);
        std::string out;
        for (const wchar_t* p = text; *p; ++p) out += (char)*p;
        return out;
    }

    // Left presses the program was given.
    int presses = 0;
    CRuzaPopupMenu::ANIMATION_TYPE saved = CRuzaPopupMenu::NO_ANIMATION;
    HMENU menu = NULL;
    CRuzaFrameWnd* frame = nullptr;
    HWND hwnd = NULL;
    std::string xid;
    CRuzaMenuBar bar;
    CEdit edit;
};

}  // namespace

TEST_F(MenuBarAltOnADesktop, AnAltTapAloneSelectsTheBar) {
    Run("xdotool keydown alt");
    Run("xdotool keyup alt");
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == bar.GetSafeHwnd(); }))
        << "the bar is not in keyboard mode";
    Run("xdotool key Escape");
}

TEST_F(MenuBarAltOnADesktop, AltHeldForAManagersGestureLeavesTheBarAlone) {
    const struct {
        const char* name;
        std::string during;  // what the manager takes while Alt is down
    } cases[] = {
        {"moving the window with Alt and the pointer",
         "xdotool mousemove " + ClientPoint() +
             " mousedown 1 mousemove_relative --sync 20 10 mousemove_relative --sync 20 10 mouseup 1"},
        {"the manager's window menu (Alt+Space), closed with Escape", "xdotool key space key Escape"},
        // Alt's release goes to the manager's grab: the program, which saw
        // the press, learns of it when the grab ends.
        {"Alt released while the manager's window menu is open", "xdotool key space keyup alt key Escape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetWindowText(_T(""));
        Run("xdotool windowactivate --sync " + xid);
        edit.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == edit.GetSafeHwnd() && ManagerSeesActive(); }));
        Run("xdotool keydown alt");
        ASSERT_TRUE(PumpUntil([] { return ::GetAsyncKeyState(VK_MENU) < 0; })) << "Alt did not arrive";
        presses = 0;
        Run(c.during);
        Run("xdotool keyup alt");
        ReleasedThenType("x");
        EXPECT_EQ(presses, 0) << "the manager did not take the press";
        EXPECT_TRUE(PumpUntil([&] { return EditText() == "x"; }))
            << "the letter did not reach the edit: \"" << EditText() << "\"";
        EXPECT_NE(::GetFocus(), bar.GetSafeHwnd()) << "the bar is in keyboard mode";
        EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
        if (::GetFocus() == bar.GetSafeHwnd()) Run("xdotool key Escape");
        if (CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
        Pump();
    }
}
