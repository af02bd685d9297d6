// The "Static" class: notification, images and default painting.
#include "controls/controls.h"
#include "resources/resources.h"
#include "tests/platform/user/input_fixture.h"

namespace {

using itest::Log;
using itest::OnMessage;

// Drives static controls inside a parent window: the tests send messages or clicks, then check the
// answers, the messages logged for the parent, or pixels on the screen. OnMessage is a shared hook
// that lets a test answer for the parent; the tests that install it clear it before they end,
// since it refers to their local variables. Log is shared too and is emptied once the parent
// exists. Pixels are read from the screen, so UpdateWindow comes before those checks.
class StaticTest : public itest::InputTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        itest::InputTest::SetUp();
        parent = Top(100, 100, 400, 300);
        Pump();
        Log().clear();
    }
    HWND Static(DWORD style, int x, int y, int cx, int cy, int id, const wchar_t* text = L"") {
        HWND h = CreateWindowExW(0, WC_STATICW, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                                 (HMENU)(INT_PTR)id, nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        return h;
    }
    COLORREF Pixel(HWND h, int x, int y) {
        POINT p = At(h, x, y);
        return TavGetScreenPixel(p.x, p.y);
    }
    // Whether any pixel of the client area has the colour.
    bool Has(HWND h, COLORREF c) {
        RECT rc;
        GetClientRect(h, &rc);
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x)
                if (Pixel(h, x, y) == c) return true;
        return false;
    }
    HWND parent = nullptr;
};

TEST_F(StaticTest, NotifyStyleDecidesWhoGetsTheClick) {
    HWND quiet = Static(SS_LEFT, 10, 10, 100, 20, 5, L"quiet");
    HWND loud = Static(SS_LEFT | SS_NOTIFY, 10, 50, 100, 20, 6, L"loud");
    Click(At(quiet, 5, 5));
    Pump();
    // Without SS_NOTIFY the click passes through to the parent.
    EXPECT_EQ(Got(parent, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(Got(parent, WM_COMMAND).empty());
    // Drops the click the parent received through quiet, so the next check sees what loud caused.
    Log().clear();
    Click(At(loud, 5, 5));
    Pump();
    EXPECT_TRUE(Got(parent, WM_LBUTTONDOWN).empty());
    auto cmds = Got(parent, WM_COMMAND);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].wParam, MAKEWPARAM(6, STN_CLICKED));
    EXPECT_EQ((HWND)cmds[0].lParam, loud);
}

TEST_F(StaticTest, ImagesAreKeptByKindAndTheOldOneReturned) {
    HWND s = Static(SS_BITMAP, 10, 10, 40, 40, 7);
    HBITMAP a = CreateBitmap(8, 8, 1, 32, nullptr), b = CreateBitmap(8, 8, 1, 32, nullptr);
    EXPECT_EQ(SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)a), 0);
    // Setting hands back the previous handle instead of freeing it, so both bitmaps remain the
    // test's to delete.
    EXPECT_EQ(SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)b), (LRESULT)a);
    EXPECT_EQ(SendMessageW(s, STM_GETIMAGE, IMAGE_BITMAP, 0), (LRESULT)b);
    EXPECT_EQ(SendMessageW(s, STM_GETIMAGE, IMAGE_ICON, 0), 0);
    DestroyWindow(s);
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(StaticTest, BitmapIsDrawnAtTheTopLeft) {
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 10, 10);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    RECT all{0, 0, 10, 10};
    FillRect(mem, &all, green);
    // A bitmap can be selected into one device context at a time, so it is released here before
    // the control draws it.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);

    HWND s = Static(SS_BITMAP, 10, 10, 40, 40, 8);
    SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bmp);
    UpdateWindow(s);
    // The 10 x 10 bitmap covers 0 to 9 each way. Were it centred in the 40 x 40 control it would
    // cover 15 to 24, and the pixel at 20, 20 would be green.
    EXPECT_EQ(Pixel(s, 5, 5), RGB(0, 160, 0));
    EXPECT_NE(Pixel(s, 20, 20), RGB(0, 160, 0));
    DestroyWindow(s);
    DeleteObject(bmp);
    DeleteObject(green);
}

TEST_F(StaticTest, IconIsDrawnFromStmSetIcon) {
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, cx, cy);
    HBITMAP mask = CreateBitmap(cx, cy, 1, 1, nullptr);  // all zero: every pixel opaque
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, colour);
    HBRUSH magenta = CreateSolidBrush(RGB(200, 0, 200));
    RECT all{0, 0, cx, cy};
    FillRect(mem, &all, magenta);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    ICONINFO ii{TRUE, 0, 0, mask, colour};
    // CreateIconIndirect copies the bitmaps, so colour and mask are still owned by the test and
    // deleted at the end.
    HICON icon = CreateIconIndirect(&ii);
    ASSERT_NE(icon, nullptr);

    HWND s = Static(SS_ICON, 10, 10, cx + 20, cy + 20, 12);
    EXPECT_EQ(SendMessageW(s, STM_SETICON, (WPARAM)icon, 0), 0);
    EXPECT_EQ(SendMessageW(s, STM_GETICON, 0, 0), (LRESULT)icon);
    EXPECT_EQ(SendMessageW(s, STM_GETIMAGE, IMAGE_ICON, 0), (LRESULT)icon);
    UpdateWindow(s);
    // The control is made 20 pixels larger than the icon each way: the first point is the icon's
    // middle, the second lies 10 pixels past its lower right corner.
    EXPECT_EQ(Pixel(s, cx / 2, cy / 2), RGB(200, 0, 200));
    EXPECT_NE(Pixel(s, cx + 10, cy + 10), RGB(200, 0, 200));
    DestroyWindow(s);
    DestroyIcon(icon);
    DeleteObject(colour);
    DeleteObject(mask);
    DeleteObject(magenta);
}

TEST_F(StaticTest, TemplateTextNamesTheImageAndSizesTheControl) {
    struct Case {
        const char* name;
        DWORD style;
        const wchar_t* text;
        UINT kind;
        SIZE size;
    };
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    // The control is made 50 x 60 and takes the size of its image, as 2 x 2 for bitmap 2;
    // SS_CENTERIMAGE or a missing image leaves the size alone.
    const Case cases[] = {
        {"bitmap by ordinal", SS_BITMAP, L"#2", IMAGE_BITMAP, {2, 2}},
        {"icon by ordinal", SS_ICON, L"#1", IMAGE_ICON, {cx, cy}},
        {"centred icon keeps its size", SS_ICON | SS_CENTERIMAGE, L"#1", IMAGE_ICON, {50, 60}},
        {"missing image", SS_BITMAP, L"#77", IMAGE_BITMAP, {50, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created directly rather than through Static, because the text is looked up in the
        // resources of the instance passed here.
        HWND s = CreateWindowExW(0, WC_STATICW, c.text, WS_CHILD | WS_VISIBLE | c.style, 10, 10, 50, 60, parent,
                                 (HMENU)13, TavGetResourceInstance(), nullptr);
        ASSERT_NE(s, nullptr);
        bool missing = c.text == std::wstring(L"#77");
        EXPECT_EQ(SendMessageW(s, STM_GETIMAGE, c.kind, 0) == 0, missing);
        RECT rc;
        GetClientRect(s, &rc);
        EXPECT_EQ(rc.right, c.size.cx);
        EXPECT_EQ(rc.bottom, c.size.cy);
        DestroyWindow(s);
    }
}

TEST_F(StaticTest, RectanglesUseSystemColours) {
    struct Case {
        DWORD style;
        int colour;
        bool filled;
    };
    const Case cases[] = {
        {SS_BLACKRECT, COLOR_WINDOWFRAME, true},
        {SS_WHITERECT, COLOR_WINDOW, true},
        {SS_GRAYRECT, COLOR_BACKGROUND, true},
        {SS_BLACKFRAME, COLOR_WINDOWFRAME, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND s = Static(c.style, 10, 10, 30, 30, 9);
        UpdateWindow(s);
        // The corner belongs to the border of a frame as well as to a filled rectangle; the middle
        // of the 30 x 30 control, at 15, 15, tells the two apart.
        EXPECT_EQ(Pixel(s, 0, 0), GetSysColor(c.colour));
        EXPECT_EQ(Pixel(s, 15, 15) == GetSysColor(c.colour), c.filled);
        DestroyWindow(s);
        Pump();
    }
}

TEST_F(StaticTest, TextTakesTheParentsColoursUnlessDisabled) {
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (h != parent || m != WM_CTLCOLORSTATIC) return false;
        // The parent sets the text colour on the control's device context and returns the
        // background brush as the message result.
        SetTextColor((HDC)w, RGB(0, 0, 255));
        *r = (LRESULT)yellow;
        return true;
    };
    HWND s = Static(SS_LEFT, 10, 10, 120, 30, 10, L"WWW HHH");
    UpdateWindow(s);
    // Near the lower right corner, clear of the short text, so the brush shows.
    EXPECT_EQ(Pixel(s, 115, 25), RGB(255, 255, 0));
    EXPECT_TRUE(Has(s, RGB(0, 0, 255)));
    EnableWindow(s, FALSE);
    UpdateWindow(s);
    // The hook still asks for blue; a disabled control must draw in the system's gray regardless.
    EXPECT_FALSE(Has(s, RGB(0, 0, 255)));
    EXPECT_TRUE(Has(s, GetSysColor(COLOR_GRAYTEXT)));
    OnMessage() = nullptr;
    DestroyWindow(s);
    DeleteObject(yellow);
}

TEST_F(StaticTest, AlignmentStylesPlaceTheText) {
    struct Case {
        DWORD style;
        bool leftHalf, rightHalf;
    };
    // Four letters take less than half of the 300 pixels, so left and right text stay on one side
    // of x = 150 while centred text crosses it.
    const Case cases[] = {{SS_LEFT, true, false}, {SS_RIGHT, false, true}, {SS_CENTER, true, true}};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (h != parent || m != WM_CTLCOLORSTATIC) return false;
        SetTextColor((HDC)w, RGB(0, 0, 0));
        *r = (LRESULT)white;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND s = Static(c.style, 10, 10, 300, 20, 11, L"WWWW");
        UpdateWindow(s);
        bool left = false, right = false;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 300; ++x)
                if (Pixel(s, x, y) != RGB(255, 255, 255)) (x < 150 ? left : right) = true;
        EXPECT_EQ(left, c.leftHalf);
        EXPECT_EQ(right, c.rightHalf);
        DestroyWindow(s);
        Pump();
    }
    OnMessage() = nullptr;
    DeleteObject(white);
}

// A parent that destroys the control when asked for its colours stops the drawing there.
TEST_F(StaticTest, ParentMayDestroyTheControlWhileItPaints) {
    HWND s = Static(SS_LEFT, 10, 10, 100, 20, 5, L"text");
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        // IsWindow guards against a second request arriving after the control is gone. Returning
        // false leaves the message to its default handling.
        if (h == parent && m == WM_CTLCOLORSTATIC && IsWindow(s)) DestroyWindow(s);
        return false;
    };
    InvalidateRect(s, nullptr, TRUE);
    // UpdateWindow paints before it returns, so the control is destroyed in the middle of its own
    // paint.
    UpdateWindow(s);
    OnMessage() = nullptr;
    EXPECT_FALSE(IsWindow(s));
}

}  // namespace
