// An app bar on a real screen under a window manager: docked at a side, the
// manager keeps its strip out of every other window's work area; floating,
// it keeps none.
#include "ui/frames/RuzaAppBarWnd.h"

#include "tests/ui/frames/desktop/FramesDesktopTest.h"

#include <vector>

namespace {

class AppBarOnADesktop : public FramesDesktopTest {
protected:
    AppBarOnADesktop() : FramesDesktopTest(5) {}
    void TearDown() override {
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        Pump();
        FramesDesktopTest::TearDown();
    }
    // Pumps until the manager's work area is (left, top, width, height).
    bool WorkAreaBecomes(long left, long top, long width, long height) {
        const std::vector<long> wanted{left, top, width, height};
        return PumpUntil([&] { return WindowManager::WorkArea(x) == wanted; });
    }

    CRuzaAppBarWnd bar;
};

}  // namespace

TEST_F(AppBarOnADesktop, TheManagerKeepsTheDockedStripOutOfTheWorkArea) {
    // As an application makes it: a popup without frame or caption, above
    // the other windows, shown, then docked.
    ASSERT_TRUE(bar.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), _T("bar"), WS_POPUP | WS_VISIBLE,
                             CRect(200, 200, 400, 300), nullptr, 0));
    bar.SetAlwaysOnTop(TRUE);
    Pump();
    ASSERT_TRUE(bar.SetSide(CRuzaAppBarWnd::Side_Top));
    EXPECT_TRUE(WorkAreaBecomes(0, 60, 800, 540)) << "docked at the top, 60 high";
    CRect placed;
    bar.GetWindowRect(placed);
    EXPECT_EQ(placed, CRect(0, 0, 800, 60)) << "the manager leaves it on its edge";

    ASSERT_TRUE(bar.SetSide(CRuzaAppBarWnd::Side_Left));
    EXPECT_TRUE(WorkAreaBecomes(80, 0, 720, 600)) << "docked at the left, 80 wide";

    bar.SetFloatRect(CRect(300, 200, 500, 320));
    ASSERT_TRUE(bar.Float());
    EXPECT_TRUE(WorkAreaBecomes(0, 0, 800, 600)) << "floating keeps nothing";
}
