// A test setting or clearing the platform's "now" tells the top-level
// windows with WM_TIMECHANGE, as the system does when its clock is set.
#include "window_fixture.h"

#include "core/datetime.h"
#include "core/nowchanged.h"

using namespace wtest;

namespace {
class TimeChangeTest : public WindowTest {
protected:
    void TearDown() override {
        TavClearNow();
        WindowTest::TearDown();
    }
};
}  // namespace

TEST_F(TimeChangeTest, SettingAndClearingNowReachTopLevelWindowsOnly) {
    HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top);
    Log().clear();
    TavSetNow(1700000000);
    EXPECT_EQ(1, Count(top, WM_TIMECHANGE));
    SYSTEMTIME local = {};
    local.wYear = 2024;
    local.wMonth = 3;
    local.wDay = 31;
    local.wHour = 12;
    ASSERT_TRUE(TavSetLocalNow(local));
    EXPECT_EQ(2, Count(top, WM_TIMECHANGE));
    TavClearNow();
    EXPECT_EQ(3, Count(top, WM_TIMECHANGE));
    EXPECT_EQ(0, Count(child, WM_TIMECHANGE));
    // A day that does not exist sets nothing and tells nobody.
    local.wMonth = 2;
    local.wDay = 31;
    EXPECT_FALSE(TavSetLocalNow(local));
    EXPECT_EQ(3, Count(top, WM_TIMECHANGE));
}
