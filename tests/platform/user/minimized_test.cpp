// Minimized windows: tall enough for their caption between two dialog
// frames, with an empty client area at the window's own top-left corner, so
// that client and window coordinates agree in either layout.
#include "window_fixture.h"

namespace {

using wtest::Log;
using wtest::Rec;
using wtest::WindowTest;

TEST_F(WindowTest, AMinimizedWindowIsItsCaptionWithAnEmptyClientAtItsCorner) {
    struct Case {
        const char* name;
        bool child;
        DWORD exStyle;  // of the window, or of the parent for a child
    };
    const Case cases[] = {
        {"top-level", false, 0},
        {"top-level, right to left", false, WS_EX_LAYOUTRTL},
        {"child", true, 0},
        {"child of a right-to-left parent", true, WS_EX_LAYOUTRTL},
    };
    const int captionHeight = GetSystemMetrics(SM_CYCAPTION);
    ASSERT_GE(GetSystemMetrics(SM_CYMINIMIZED), captionHeight + 2 * GetSystemMetrics(SM_CYDLGFRAME));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = nullptr;
        if (c.child) {
            HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400, nullptr, c.exStyle);
            h = Make(WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, parent);
        } else {
            h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr, c.exStyle);
        }
        ASSERT_NE(h, nullptr);
        const bool rtl = (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        ASSERT_EQ(rtl, c.exStyle != 0);
        RECT before{};
        GetClientRect(h, &before);
        ASSERT_FALSE(IsRectEmpty(&before));

        Log().clear();
        ShowWindow(h, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(h));
        RECT window{};
        GetWindowRect(h, &window);
        EXPECT_EQ(window.bottom - window.top, GetSystemMetrics(SM_CYMINIMIZED));
        RECT client{};
        GetClientRect(h, &client);
        EXPECT_TRUE(IsRectEmpty(&client));
        const Rec* size = Last(h, WM_SIZE);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->wParam, (WPARAM)SIZE_MINIMIZED);
        EXPECT_EQ(size->lParam, 0);

        // Client point (0, 0) is the window's first pixel: its top-left on
        // screen, or right to left its top-right.
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        EXPECT_EQ(origin.x, rtl ? window.right - 1 : window.left);
        EXPECT_EQ(origin.y, window.top);
        POINT inCaption{rtl ? window.right - 1 - 30 : window.left + 30, window.top + 10};
        ScreenToClient(h, &inCaption);
        EXPECT_EQ(inCaption.x, 30);
        EXPECT_EQ(inCaption.y, 10);

        ShowWindow(h, SW_RESTORE);
        RECT after{};
        GetClientRect(h, &after);
        EXPECT_TRUE(EqualRect(&after, &before));
    }
}

}  // namespace
