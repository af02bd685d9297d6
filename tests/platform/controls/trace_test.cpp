// Control messages a control does not implement are named when tracing is on.

#include "controls/controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ControlTrace, UnimplementedControlMessagesAreNamedWhenTracing) {
    ASSERT_TRUE(TavRegisterControlClasses());
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    const UINT unknown = LVM_FIRST + 0x1F0;

    unsetenv("TAVIRO_TRACE");
    testing::internal::CaptureStderr();
    SendMessageW(list, unknown, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // tracing off: quiet

    setenv("TAVIRO_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);  // implemented
    SendMessageW(list, WM_APP + 5, 0, 0);        // not a control message
    SendMessageW(list, unknown, 0, 0);
    std::string said = testing::internal::GetCapturedStderr();
    unsetenv("TAVIRO_TRACE");
    EXPECT_EQ(said, "SysListView32: message 0x11F0 (WM_USER+3568) is not implemented\n");
    DestroyWindow(list);
}

}  // namespace
