// Menu bars in the non-client area and the system menu.
#include "tests/platform/user/input_fixture.h"

#include <string>

using namespace itest;

namespace {

class MenuBarTest : public InputTest {
protected:
    // File (Open, Exit), Edit (Undo), Help: a bar of three items.
    static HMENU Bar() {
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, 101, L"&Open");
        AppendMenuW(file, MF_STRING, 102, L"E&xit");
        HMENU edit = CreatePopupMenu();
        AppendMenuW(edit, MF_STRING, 201, L"&Undo");
        AppendMenuW(bar, MF_POPUP, (UINT_PTR)file, L"&File");
        AppendMenuW(bar, MF_POPUP, (UINT_PTR)edit, L"&Edit");
        AppendMenuW(bar, MF_STRING, 301, L"&Help");
        return bar;
    }
    static RECT ClientInWindow(HWND h) {
        RECT wr, cr;
        GetWindowRect(h, &wr);
        GetClientRect(h, &cr);
        MapWindowPoints(h, nullptr, (POINT*)&cr, 2);
        OffsetRect(&cr, -wr.left, -wr.top);
        return cr;
    }
};

TEST_F(MenuBarTest, BarTakesItsHeightFromTheClientArea) {
    HWND h = Top(50, 50, 400, 300);
    RECT before = ClientInWindow(h);
    HMENU bar = Bar();
    ASSERT_TRUE(SetMenu(h, bar));
    EXPECT_EQ(GetMenu(h), bar);
    RECT after = ClientInWindow(h);
    EXPECT_EQ(after.top - before.top, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(after.bottom, before.bottom);
    // The same frame as AdjustWindowRect with a menu.
    RECT adj{0, 0, after.right - after.left, after.bottom - after.top};
    AdjustWindowRect(&adj, WS_OVERLAPPEDWINDOW, TRUE);
    EXPECT_EQ(adj.right - adj.left, 400);
    EXPECT_EQ(adj.bottom - adj.top, 300);

    // DrawMenuBar computes the frame again only when the bar's height changes.
    AppendMenuW(bar, MF_STRING, 305, L"&More");
    Log().clear();
    DrawMenuBar(h);
    EXPECT_TRUE(Got(h, WM_NCCALCSIZE).empty());
    for (int i = 0; i < 12; ++i) AppendMenuW(bar, MF_STRING, 310 + i, L"&Another");
    DrawMenuBar(h);
    EXPECT_FALSE(Got(h, WM_NCCALCSIZE).empty());
    EXPECT_GT(ClientInWindow(h).top, after.top);
    for (int i = 0; i < 12; ++i) DeleteMenu(bar, 310 + i, MF_BYCOMMAND);
    DeleteMenu(bar, 305, MF_BYCOMMAND);
    DrawMenuBar(h);
    EXPECT_EQ(ClientInWindow(h).top, after.top);

    // A window too narrow for the items wraps them onto a second row.
    AppendMenuW(bar, MF_STRING, 302, L"&Window");
    AppendMenuW(bar, MF_STRING, 303, L"&Options");
    SetWindowPos(h, nullptr, 0, 0, 150, 300, SWP_NOMOVE | SWP_NOZORDER);
    RECT narrow = ClientInWindow(h);
    EXPECT_EQ(narrow.top - before.top, 2 * (GetSystemMetrics(SM_CYMENU) - 1) + 1);
    RECT r0, r4;
    ASSERT_TRUE(GetMenuItemRect(h, bar, 0, &r0));
    ASSERT_TRUE(GetMenuItemRect(h, bar, 4, &r4));
    EXPECT_GT(r4.top, r0.top);

    // Without a menu the client area comes back; the old menu lives on.
    ASSERT_TRUE(SetMenu(h, nullptr));
    EXPECT_EQ(ClientInWindow(h).top, before.top);
    EXPECT_TRUE(IsMenu(bar));
    // Child windows have no menu.
    HWND child = Child(h, 0, 0, 50, 50, 7);
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_EQ(GetMenu(child), nullptr);
    // A window destroys the menu it has.
    SetMenu(h, bar);
    DestroyWindow(h);
    EXPECT_FALSE(IsMenu(bar));
}

TEST_F(MenuBarTest, BarIsHitAndDrawn) {
    HWND h = Top(60, 40, 400, 300);
    HMENU bar = Bar();
    SetMenu(h, bar);
    Pump();
    RECT file, help;
    ASSERT_TRUE(GetMenuItemRect(h, bar, 0, &file));
    ASSERT_TRUE(GetMenuItemRect(h, bar, 2, &help));
    EXPECT_LT(file.right, help.left);
    POINT mid{(file.left + file.right) / 2, (file.top + file.bottom) / 2};
    EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(mid.x, mid.y)), HTMENU);
    EXPECT_EQ(MenuItemFromPoint(h, bar, mid), 0);
    EXPECT_EQ(MenuItemFromPoint(h, bar, POINT{help.left + 2, help.top + 2}), 2);
    EXPECT_EQ(MenuItemFromPoint(h, bar, POINT{0, 0}), -1);
    // Caption above, client below.
    EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(mid.x, file.top - 3)), HTCAPTION);
    EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(mid.x, file.bottom + 3)), HTCLIENT);

    MENUBARINFO mbi{};
    mbi.cbSize = sizeof(mbi);
    ASSERT_TRUE(GetMenuBarInfo(h, OBJID_MENU, 0, &mbi));
    EXPECT_EQ(mbi.hMenu, bar);
    EXPECT_EQ(mbi.rcBar.bottom - mbi.rcBar.top, GetSystemMetrics(SM_CYMENU));
    ASSERT_TRUE(GetMenuBarInfo(h, OBJID_MENU, 3, &mbi));
    EXPECT_TRUE(EqualRect(&mbi.rcBar, &help));

    // Bar colour past the last item; highlight colour on a lit item; the
    // text of an item in the menu text colour.
    RECT barRc;
    mbi.cbSize = sizeof(mbi);
    GetMenuBarInfo(h, OBJID_MENU, 0, &mbi);
    barRc = mbi.rcBar;
    EXPECT_EQ(TavGetScreenPixel(barRc.right - 5, barRc.top + 5), GetSysColor(COLOR_MENUBAR));
    EXPECT_EQ(TavGetScreenPixel(file.left + 1, file.top + 1), GetSysColor(COLOR_MENUBAR));
    auto hasColour = [](const RECT& r, COLORREF c) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (TavGetScreenPixel(x, y) == c) return true;
        return false;
    };
    EXPECT_TRUE(hasColour(file, GetSysColor(COLOR_MENUTEXT)));
    ASSERT_TRUE(HiliteMenuItem(h, bar, 0, MF_BYPOSITION | MF_HILITE));
    EXPECT_EQ(TavGetScreenPixel(file.left + 1, file.top + 1), GetSysColor(COLOR_MENUHILIGHT));
    EXPECT_NE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE, 0u);
    HiliteMenuItem(h, bar, 0, MF_BYPOSITION | MF_UNHILITE);
    EXPECT_EQ(TavGetScreenPixel(file.left + 1, file.top + 1), GetSysColor(COLOR_MENUBAR));

    // A grayed item is drawn in the gray text colour once the bar is redrawn.
    EnableMenuItem(bar, 301, MF_GRAYED);
    DrawMenuBar(h);
    EXPECT_TRUE(hasColour(help, GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_FALSE(hasColour(help, GetSysColor(COLOR_MENUTEXT)));

    // A printed frame has the bar too.
    RECT wr;
    GetWindowRect(h, &wr);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, wr.right - wr.left, wr.bottom - wr.top);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(h, WM_PRINT, (WPARAM)mem, PRF_NONCLIENT);
    EXPECT_EQ(GetPixel(mem, barRc.right - 5 - wr.left, barRc.top + 5 - wr.top), GetSysColor(COLOR_MENUBAR));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);

    // A right-justified (help) item and those after it go to the bar's end.
    AppendMenuW(bar, MF_STRING | MF_HELP, 304, L"&?");
    DrawMenuBar(h);
    RECT q;
    ASSERT_TRUE(GetMenuItemRect(h, bar, 3, &q));
    EXPECT_EQ(q.right, barRc.right);
    EXPECT_EQ(q.top, barRc.top);
}

TEST_F(MenuBarTest, SystemMenuIsACopyPerWindow) {
    HWND a = Top(10, 10, 200, 150);
    HWND b = Top(30, 30, 200, 150);
    HMENU sa = GetSystemMenu(a, FALSE);
    HMENU sb = GetSystemMenu(b, FALSE);
    ASSERT_TRUE(IsMenu(sa));
    ASSERT_NE(sa, sb);
    EXPECT_EQ(GetSystemMenu(a, FALSE), sa);
    const UINT standard[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    for (UINT id : standard) EXPECT_NE(GetMenuState(sa, id, MF_BYCOMMAND), (UINT)-1) << id;
    EXPECT_EQ(GetMenuDefaultItem(sa, FALSE, 0), (UINT)SC_CLOSE);
    // Changes stay with the window until it reverts.
    ASSERT_TRUE(DeleteMenu(sa, SC_SIZE, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(sa, SC_SIZE, MF_BYCOMMAND), (UINT)-1);
    EXPECT_NE(GetMenuState(sb, SC_SIZE, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(GetSystemMenu(a, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(sa));
    HMENU again = GetSystemMenu(a, FALSE);
    EXPECT_NE(GetMenuState(again, SC_SIZE, MF_BYCOMMAND), (UINT)-1);
    DestroyWindow(b);
    EXPECT_FALSE(IsMenu(sb));
}

}  // namespace
