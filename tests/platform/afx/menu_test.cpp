// CMenu: the handle map, loading, the item wrappers and tracking.
#include "afx/afx.h"

#include <gtest/gtest.h>

namespace {

// Exercises CMenu over real menu handles: which object answers for a handle and who destroys it,
// edits to a menu loaded from resources, and a popup tracked with queued keys. The loaded menu is
// worked through two wrappers, the bar and the submenu GetSubMenu returns, so a change made
// through one can be read back through the other. Each test run to its end clears the temporary
// map it may have filled.
enum { IDM_APP = 300, ID_OPEN = 301, ID_CLOSE = 302, ID_ABOUT = 303 };

TEST(CMenuTest, HandleMapAttachDetach) {
    HMENU h = ::CreatePopupMenu();
    // Without an owner: one temporary per handle, until the map is cleared.
    CMenu* t1 = CMenu::FromHandle(h);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->m_hMenu, h);
    EXPECT_EQ(CMenu::FromHandle(h), t1);
    EXPECT_EQ(CMenu::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);
    // Deletes the temporary wrappers, so t1 must not be used past this call.
    CMenu::DeleteTempMap();
    EXPECT_TRUE(::IsMenu(h));  // a temporary never destroys its menu
    {
        CMenu owner;
        ASSERT_TRUE(owner.Attach(h));
        EXPECT_EQ(CMenu::FromHandle(h), &owner);
        EXPECT_EQ(CMenu::FromHandlePermanent(h), &owner);
        EXPECT_EQ((HMENU)owner, h);
        // Detach hands the handle back and leaves the map, so the destructor at the end of the
        // scope finds nothing to destroy.
        EXPECT_EQ(owner.Detach(), h);
        EXPECT_EQ(owner.GetSafeHmenu(), nullptr);
        EXPECT_EQ(CMenu::FromHandlePermanent(h), nullptr);
    }
    EXPECT_TRUE(::IsMenu(h));  // detached before the object went
    {
        CMenu owner;
        owner.Attach(h);
    }
    EXPECT_FALSE(::IsMenu(h));  // the object destroyed what it held
    CMenu::DeleteTempMap();
}

TEST(CMenuTest, LoadedMenuRoundTrip) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_APP));
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemID(0), (UINT)ID_OPEN);
    EXPECT_EQ(menu.GetMenuItemID(0), (UINT)-1);
    CString text;
    // Twelve characters: five for "&Open", one tab and six for "Ctrl+O".
    EXPECT_EQ(file->GetMenuString(ID_OPEN, text, MF_BYCOMMAND), 12);
    EXPECT_EQ(text, CString(L"&Open\tCtrl+O"));
    EXPECT_NE(menu.GetMenuState(ID_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // The bar finds ID_CLOSE inside its submenu because a search by command goes down the tree.
    // The call returns the state from before the change, hence MF_GRAYED.
    EXPECT_EQ(menu.EnableMenuItem(ID_CLOSE, MF_ENABLED), (UINT)MF_GRAYED);
    EXPECT_EQ(menu.CheckMenuItem(ID_OPEN, MF_CHECKED), (UINT)MF_UNCHECKED);
    EXPECT_NE(file->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, 0u);
    ASSERT_TRUE(file->SetDefaultItem(ID_CLOSE));
    EXPECT_EQ(file->GetDefaultItem(0), (UINT)ID_CLOSE);
    ASSERT_TRUE(file->AppendMenu(MF_STRING, 304, L"&Print"));
    ASSERT_TRUE(file->InsertMenu(0, MF_BYPOSITION | MF_STRING, 305, L"&New"));
    // Changes the item in place, id included, so position 0 holds 306 and no longer 305.
    ASSERT_TRUE(file->ModifyMenu(305, MF_BYCOMMAND | MF_STRING, 306, L"N&ew"));
    EXPECT_EQ(file->GetMenuItemID(0), 306u);
    // The group runs by id from 301 to 304, and the check goes to ID_CLOSE as a radio mark.
    ASSERT_TRUE(file->CheckMenuRadioItem(ID_OPEN, 304, ID_CLOSE, MF_BYCOMMAND));
    MENUITEMINFO mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(file->GetMenuItemInfo(ID_CLOSE, &mii));
    EXPECT_NE(mii.fType & MFT_RADIOCHECK, 0u);
    EXPECT_NE(mii.fState & MFS_CHECKED, 0u);
    ASSERT_TRUE(file->RemoveMenu(304, MF_BYCOMMAND));
    ASSERT_TRUE(file->DeleteMenu(0, MF_BYPOSITION));
    EXPECT_EQ(file->GetMenuItemCount(), 2u);
    // Destroying the bar destroys its submenus.
    HMENU sub = file->GetSafeHmenu();
    ASSERT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(::IsMenu(sub));
    EXPECT_EQ(menu.m_hMenu, nullptr);
    EXPECT_FALSE(menu.LoadMenu(999));
    CMenu::DeleteTempMap();
}

TEST(CMenuTest, TracksForAWindow) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"CMenuTestOwner";
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, L"CMenuTestOwner", L"o", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 41, L"&First");
    menu.AppendMenu(MF_STRING, 42, L"&Second");
    // The keys are queued first because TrackPopupMenu does not return until a choice is made. The
    // first Down selects 41, the second 42, and Return picks it; TPM_RETURNCMD makes the id the
    // return value.
    for (WORD vk : {(WORD)VK_DOWN, (WORD)VK_DOWN, (WORD)VK_RETURN}) {
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
    }
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, 80, 80, CWnd::FromHandle(h)), 42);
    DestroyWindow(h);
    CWnd::DeleteTempMap();
}

}  // namespace
