// The popup menu bar in a popup window: items imported from menus (the
// wizard's menu 128 with its always-shown commands), hiding of rarely used
// commands, palette rows, export, sizes, columns and the menu delay. Its own
// program: the always-shown list and the usage counts live for the process.
#include "PopupMenuBarTestSupport.h"

#include "res/quillon.h"
#include "ui/toolbars/RuzaCmdUsageCount.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "afx/menu.h"

#include <memory>
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "user/menu.h"
#include "registry/registry.h"
#include "../foundation/StripTestSupport.h"

namespace {

using pmbtest::PopupMenuBarTest;

// The commands the wizard marks always shown.
const UINT kWizardBasicCommands[] = {57600, 57601, 57603, 57607, 57665, 57635, 57637, 57643, 57664, 59393, 59392,
                                     213,   214,   215,   217,   216,   218,   146,   147,   148,   145};

// The list belongs to the process and not to a bar, so each test that relies on hiding marks the
// commands itself and does not depend on the order of the tests.
void MarkWizardBasicCommands() {
    for (UINT id : kWizardBasicCommands)
        CRuzaToolBar::AddAlwaysShownCommand(id);
}

// The ids of the bar's items, in order (0 for a separator).
std::vector<UINT> ItemIds(const CRuzaPopupMenuBar& bar) {
    // A separator gives 0 whatever id it carries; items that open a sub-menu appear as (UINT)-1.
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back((bar.GetButton(i)->m_nStyle & TBBS_SEPARATOR) ? 0 : bar.GetButton(i)->m_nID);
    return ids;
}

// Builds a popup menu from ids, with 0 for a separator. The mnemonic is the last decimal digit of
// the id: 0x7101 is 28929, so its text is "Item &9". The caller owns the menu unless it is
// appended to another one.
HMENU MenuOf(std::initializer_list<UINT> ids) {
    HMENU menu = ::CreatePopupMenu();
    for (UINT id : ids) {
        if (id == 0) {
            ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
        } else {
            CString text;
            text.Format(_T("Item &%u"), id % 10);
            ::AppendMenu(menu, MF_STRING, id, text);
        }
    }
    return menu;
}

}  // namespace

TEST_F(PopupMenuBarTest, TheWizardsMenusHideRarelyUsedCommandsUntilExpanded) {
    HMENU main = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(nullptr, main);
    MarkWizardBasicCommands();
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    CRuzaMenuBar::SetRecentlyUsedMenus(TRUE);
    // A command that has been used may be shown again, so the lists expected below hold only while
    // nothing has been counted.
    ASSERT_EQ(0u, g_RuzaCmdUsageCount.GetTotal()) << "a fresh run";

    // These handles belong to the main menu and are valid until it is destroyed at the end.
    HMENU file = ::GetSubMenu(main, 0);
    HMENU view = ::GetSubMenu(main, 1);
    HMENU looks = ::GetSubMenu(view, 1);
    HMENU help = ::GetSubMenu(main, 2);
    const struct {
        HMENU menu;
        std::vector<UINT> shown;
        // An item that opens a sub-menu does not count as hidden: the view menu is fully shown
        // although its second entry holds hidden commands of its own.
        BOOL allShown;
    } cases[] = {
        {file, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_APP_EXIT}, TRUE},
        {view, {ID_VIEW_STATUS_BAR, (UINT)-1}, TRUE},
        {looks, {ID_VIEW_APPLOOK_OFF_2003, ID_VIEW_APPLOOK_VS_2005, (UINT)-1}, FALSE},
        {help, {ID_APP_ABOUT}, FALSE},
    };
    for (const auto& c : cases) {
        // One bar takes the menus one after another; each import must replace the items of the one
        // before.
        ASSERT_TRUE(bar.ImportFromMenu(c.menu, FALSE));
        EXPECT_EQ(c.shown, ItemIds(bar));
        EXPECT_EQ(c.allShown, bar.AreAllCommandsShown());
    }

    // The hidden items' mnemonics still choose them.
    ASSERT_TRUE(bar.ImportFromMenu(looks, FALSE));
    // The answers belong to the last import, which is why the looks menu was imported again after
    // the loop had ended with the help menu.
    EXPECT_EQ((UINT)ID_VIEW_APPLOOK_WIN_2000, bar.GetHiddenMnemonicCommand(_T('2')));
    EXPECT_EQ((UINT)ID_VIEW_APPLOOK_OFF_XP, bar.GetHiddenMnemonicCommand(_T('X')));
    EXPECT_EQ((UINT)ID_VIEW_APPLOOK_WIN_XP, bar.GetHiddenMnemonicCommand(_T('W')));
    ASSERT_TRUE(bar.ImportFromMenu(help, FALSE));
    EXPECT_EQ(0u, bar.GetHiddenMnemonicCommand(_T('S'))) << "\"Software Help\" has no mnemonic";

    // A hidden item's mnemonic runs its command and closes the menu.
    ASSERT_TRUE(bar.ImportFromMenu(looks, FALSE));
    EXPECT_TRUE(bar.OnKey('X'));
    // Lets waiting messages run before the command and the closed popup are checked.
    ctltest::Pump();
    ASSERT_EQ(1u, notify.commands.size());
    EXPECT_EQ((UINT)WM_COMMAND, notify.commands[0].first);
    EXPECT_EQ((WPARAM)ID_VIEW_APPLOOK_OFF_XP, notify.commands[0].second);
    EXPECT_FALSE(::IsWindow(popupHwnd));
    // The popup closed with the command, so the bar gets a new window, this time directly below
    // the fixture's parent, for the imports that follow.
    ASSERT_TRUE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, 1));

    // Expanded, everything shows.
    ASSERT_TRUE(bar.ImportFromMenu(help, TRUE));
    EXPECT_EQ((std::vector<UINT>{ID_SOFTWARE_HELP, ID_VISIT_HOMEPAGE, ID_APP_ABOUT}), ItemIds(bar));
    EXPECT_TRUE(bar.AreAllCommandsShown());
    ASSERT_TRUE(bar.ImportFromMenu(looks, TRUE));
    EXPECT_EQ(6, bar.GetCount());

    // The menu bar's show-all setting and the switch of personalised menus
    // show them too.
    CRuzaMenuBar::SetShowAllCommands(TRUE);
    // Imported with FALSE, so it is the setting and not the caller that expands the menu. The two
    // settings are tried one at a time, each put back before the next step.
    ASSERT_TRUE(bar.ImportFromMenu(help, FALSE));
    EXPECT_EQ(3, bar.GetCount());
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    CRuzaMenuBar::SetRecentlyUsedMenus(FALSE);
    ASSERT_TRUE(bar.ImportFromMenu(help, FALSE));
    EXPECT_EQ(3, bar.GetCount());
    CRuzaMenuBar::SetRecentlyUsedMenus(TRUE);

    // A command used often enough comes back.
    CRuzaToolBar::AddCommandUsage(ID_SOFTWARE_HELP);
    // One use is enough while nothing else has been counted. The homepage command, still unused,
    // stays hidden.
    ASSERT_TRUE(bar.ImportFromMenu(help, FALSE));
    EXPECT_EQ((std::vector<UINT>{ID_SOFTWARE_HELP, ID_APP_ABOUT}), ItemIds(bar));
    // The counts live as long as the process; without the reset this command would be shown in
    // later tests that expect it hidden.
    g_RuzaCmdUsageCount.Reset();
    ::DestroyMenu(main);
}

TEST_F(PopupMenuBarTest, AHiddenItemsMnemonicSkipsDoubledAmpersands) {
    MarkWizardBasicCommands();
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    CRuzaMenuBar::SetRecentlyUsedMenus(TRUE);
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, ID_APP_ABOUT, _T("&About"));
    ::AppendMenu(menu, MF_STRING, 0x7C01, _T("Save && &Quit"));
    ::AppendMenu(menu, MF_STRING, 0x7C02, _T("Fish && chips"));
    ASSERT_TRUE(bar.ImportFromMenu(menu, FALSE));
    // The other two commands are not marked as always shown, so they are hidden and their
    // mnemonics come into play.
    EXPECT_EQ((std::vector<UINT>{ID_APP_ABOUT}), ItemIds(bar));
    // A doubled ampersand is a literal one and has to be skipped as a pair. In "Save && &Quit" a
    // search that stopped at the first mark would answer to '&' instead of Q.
    EXPECT_EQ(0x7C01u, bar.GetHiddenMnemonicCommand(_T('Q')));
    EXPECT_EQ(0u, bar.GetHiddenMnemonicCommand(_T('&')));
    EXPECT_EQ(0u, bar.GetHiddenMnemonicCommand(_T('C')));
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuBarTest, ImportDropsExtraSeparatorsAndKeepsItemStates) {
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_STRING | MF_CHECKED, 0x7101, _T("&Checked"));
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_STRING | MF_GRAYED, 0x7102, _T("&Grayed\tCtrl+G"));
    ::AppendMenu(menu, MF_STRING | MF_MENUBREAK, 0x7103, _T("&Broken"));
    // AppendMenu cannot give a text item its own data, so this one goes in through the structure.
    // cbSize has to be set or the call is refused, and position 99 lies past the end, which
    // appends the item.
    MENUITEMINFO radio = {};
    radio.cbSize = sizeof(radio);
    radio.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_DATA;
    radio.fType = MFT_RADIOCHECK;
    radio.fState = MFS_CHECKED;
    radio.wID = 0x7104;
    radio.dwTypeData = const_cast<LPWSTR>(L"&Radio");
    radio.dwItemData = 0xABCD;
    ::InsertMenuItem(menu, 99, TRUE, &radio);
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::SetMenuDefaultItem(menu, 0x7102, FALSE);

    ASSERT_TRUE(bar.ImportFromMenu(menu, TRUE));
    // The separators at the start and the end are gone and the two in the middle have become one,
    // so the grayed item is at index 2.
    EXPECT_EQ((std::vector<UINT>{0x7101, 0, 0x7102, 0x7103, 0x7104}), ItemIds(bar));
    // Gives NULL for a button of another class, such as the separator at index 1.
    auto item = [this](int i) { return DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, bar.GetButton(i)); };
    ASSERT_NE(nullptr, item(0));
    EXPECT_TRUE(item(0)->m_nStyle & TBBS_CHECKED);
    // A check mark alone makes no radio item; that takes the MFT_RADIOCHECK type, which the last
    // item has.
    EXPECT_FALSE(item(0)->IsRadio());
    EXPECT_TRUE(item(2)->m_nStyle & TBBS_DISABLED);
    EXPECT_TRUE(item(3)->m_nStyle & CRuzaToolbarMenuButton::kStyleColumnBreak);
    EXPECT_TRUE(item(4)->IsRadio());
    EXPECT_EQ((DWORD_PTR)0xABCD, item(4)->m_dwdItemData);
    EXPECT_EQ(0x7102u, bar.m_uiDefaultMenuCmdId);
    EXPECT_TRUE(item(2)->IsMenuMode()) << "items of the bar are menu items";

    // A menu without a default item leaves none: sub-menu items (id -1)
    // are never taken for it.
    HMENU plain = MenuOf({0x7105});
    ::AppendMenu(plain, MF_POPUP, (UINT_PTR)MenuOf({0x7106}), _T("&Sub"));
    ASSERT_TRUE(bar.ImportFromMenu(plain, TRUE));
    // Windows reports a missing default item as (UINT)-1, the same value sub-menu items carry as
    // their id, so the two must not be matched.
    EXPECT_EQ(0u, bar.m_uiDefaultMenuCmdId);
    ::DestroyMenu(plain);
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuBarTest, PaletteRowsWrapTheItemsAndZeroRowsCountAsOne) {
    const struct {
        int items, rows;
        // The indexes of the buttons that end a row. With n per row these are n-1, 2n-1 and so on:
        // 6 items in 3 rows give 2 per row and wrap at 1, 3 and 5.
        std::vector<int> wrapped;
    } cases[] = {
        {7, 2, {3}},        // 7 / 2 = 3.5, plus 0.5: 4 per row
        {6, 3, {1, 3, 5}},  // 2 per row
        {5, 0, {4}},        // rows of 0 count as 1
        {5, -3, {4}},
        {3, 9, {1, 2}},     // more rows than items: 1 per row (the first never wraps)
    };
    for (const auto& c : cases) {
        HMENU menu = ::CreatePopupMenu();
        for (int i = 0; i < c.items; ++i)
            ::AppendMenu(menu, MF_STRING, 0x7200 + i, _T("P"));
        // Palette mode is set before the import because the import decides which class of button
        // it creates.
        bar.SetPaletteMode(TRUE, c.rows);
        ASSERT_TRUE(bar.ImportFromMenu(menu, FALSE));
        ASSERT_EQ(c.items, bar.GetCount()) << c.items << " items in " << c.rows << " rows";
        std::vector<int> wrapped;
        for (int i = 0; i < bar.GetCount(); ++i) {
            // Palette entries are plain toolbar buttons, not menu items.
            EXPECT_FALSE(bar.GetButton(i)->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)));
            if (bar.GetButton(i)->m_bWrap)
                wrapped.push_back(i);
        }
        EXPECT_EQ(c.wrapped, wrapped) << c.items << " items in " << c.rows << " rows";
        ::DestroyMenu(menu);
    }
    // Palettes show no separators.
    HMENU separated = MenuOf({0x7210, 0, 0x7211});
    // The separator is left out altogether, so the two commands end up next to each other.
    bar.SetPaletteMode(TRUE, 1);
    ASSERT_TRUE(bar.ImportFromMenu(separated, FALSE));
    EXPECT_EQ((std::vector<UINT>{0x7210, 0x7211}), ItemIds(bar));
    ::DestroyMenu(separated);
    bar.SetPaletteMode(FALSE);
}

TEST_F(PopupMenuBarTest, ExportGivesBackTheImportedMenu) {
    // Appended to the outer menu below, which then owns it and destroys it.
    HMENU sub = MenuOf({0x7301, 0, 0x7302});
    ::CheckMenuItem(sub, 0x7302, MF_CHECKED);
    HMENU menu = MenuOf({0x7303});
    ::AppendMenu(menu, MF_POPUP | MF_MENUBREAK, (UINT_PTR)sub, _T("&Sub"));
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_STRING | MF_MENUBREAK, 0x7304, _T("&Plain break"));
    ::SetMenuDefaultItem(menu, 0x7303, FALSE);
    ASSERT_TRUE(bar.ImportFromMenu(menu, TRUE));

    // The exported menu is a new handle that the caller has to destroy, apart from the one that
    // was imported.
    HMENU exported = bar.ExportToMenu();
    ASSERT_NE(nullptr, exported);
    ASSERT_EQ(4, ::GetMenuItemCount(exported));
    EXPECT_EQ(0x7303u, ::GetMenuItemID(exported, 0));
    EXPECT_EQ(0x7303u, ::GetMenuDefaultItem(exported, FALSE, 0));
    // The break flag of an item comes back only where the item opens a sub-menu; both items had it
    // in the source.
    EXPECT_TRUE(::GetMenuState(exported, 1, MF_BYPOSITION) & MF_MENUBREAK) << "a sub-menu keeps its break";
    EXPECT_FALSE(::GetMenuState(exported, 3, MF_BYPOSITION) & MF_MENUBREAK) << "a plain item keeps none";
    HMENU exportedSub = ::GetSubMenu(exported, 1);
    ASSERT_NE(nullptr, exportedSub);
    ASSERT_EQ(3, ::GetMenuItemCount(exportedSub));
    // The separator at position 1 survives the round trip, so the checked command is still at 2.
    EXPECT_EQ(0x7302u, ::GetMenuItemID(exportedSub, 2));
    EXPECT_TRUE(::GetMenuState(exportedSub, 2, MF_BYPOSITION) & MF_CHECKED);
    TCHAR text[64] = {};
    ::GetMenuString(exported, 1, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(_T("&Sub"), text);
    ::DestroyMenu(exported);
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuBarTest, TheInitMenuPopupReceiverMayFillOrDestroyTheMenu) {
    HMENU menu = MenuOf({0x7401});
    int calls = 0;
    // Runs inside ImportFromMenu, before the bar reads the items. What it does to the menu must
    // therefore show in the result.
    notify.onInit = [&](HMENU m, LPARAM) {
        ++calls;
        ::AppendMenu(m, MF_STRING, 0x7402, _T("Added"));
    };
    ASSERT_TRUE(bar.ImportFromMenu(menu, TRUE));
    EXPECT_EQ(1, calls);
    EXPECT_EQ((std::vector<UINT>{0x7401, 0x7402}), ItemIds(bar)) << "the receiver fills the menu first";

    // The handle was valid when the import began, so the bar has to check it again after the call.
    // The receiver has destroyed the menu here, which is why the test does not.
    notify.onInit = [&](HMENU m, LPARAM) { ::DestroyMenu(m); };
    EXPECT_FALSE(bar.ImportFromMenu(menu, TRUE)) << "the menu is gone";
    EXPECT_EQ(0, bar.GetCount());
    EXPECT_FALSE(::IsMenu(menu));
}

TEST_F(PopupMenuBarTest, AnInitMenuPopupReceiverDestroyingTheBarEndsTheImport) {
    // A bar that goes with its window, as the popup's own bar goes with
    // the popup.
    class CSelfDeletingBar : public CRuzaPopupMenuBar {
        // Called once the window is gone; from then on no member of the bar may be used.
        void PostNcDestroy() override { delete this; }
    };
    auto* doomed = new CSelfDeletingBar;
    ASSERT_TRUE(doomed->CreateEx(0, AfxRegisterWndClass(0), NULL, WS_CHILD, CRect(0, 0, 100, 100), popup, 2));
    // Taken beforehand, because the bar no longer exists when the import returns and cannot be
    // asked for its handle.
    const HWND hwnd = doomed->GetSafeHwnd();
    HMENU menu = MenuOf({0x7501, 0x7502});
    notify.onInit = [&](HMENU, LPARAM) { ::DestroyWindow(hwnd); };
    // The receiver destroys the window in the middle of the import, and with it the object. The
    // import has to notice this and return FALSE without touching its members again.
    EXPECT_FALSE(doomed->ImportFromMenu(menu, TRUE));
    EXPECT_FALSE(::IsWindow(hwnd));
    // The menu is still the caller's and is destroyed below.
    EXPECT_TRUE(::IsMenu(menu));
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuBarTest, ANullOrDestroyedMenuLeavesTheBarEmpty) {
    ASSERT_TRUE(bar.ImportFromMenu(MenuOf({0x7601}), TRUE));
    EXPECT_EQ(1, bar.GetCount());
    // A failed import does not keep the earlier items: the one from the line above is gone.
    EXPECT_FALSE(bar.ImportFromMenu(NULL, TRUE));
    EXPECT_EQ(0, bar.GetCount());
    HMENU gone = MenuOf({0x7602});
    ::DestroyMenu(gone);
    EXPECT_FALSE(bar.ImportFromMenu(gone, TRUE));
    EXPECT_EQ(0, bar.GetCount());
    // Without buttons there is nothing to measure, so the bar falls back to its fixed empty size.
    EXPECT_EQ(bar.GetEmptyMenuSize(), bar.CalcButtonsExtent());
    EXPECT_EQ(CSize(50, 20), bar.CalcButtonsExtent());
}

TEST_F(PopupMenuBarTest, SizesFollowTheTextsAndTheWidthLimits) {
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, 0x7701, _T("Wide\tCtrl+W"));
    ::AppendMenu(menu, MF_STRING, 0x7702, _T("\tOnly a tab first"));
    ASSERT_TRUE(bar.ImportFromMenu(menu, TRUE));
    // Each item alone, measured as the bar measures.
    auto widthOf = [this](int index) {
        CClientDC dc(&bar);
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        CSize image = CRuzaToolBar::GetMenuImageSize();
        // The same default the bar must use, or the widths would not agree: the image plus 2 each
        // way, with the text height taking over where it is larger.
        const CSize defaultSize(image.cx + 2, std::max((int)image.cy + 2, GetGlobalData().textHeight));
        const int cx = bar.GetButton(index)->OnCalculateSize(&dc, defaultSize, TRUE).cx;
        dc.SelectObject(old);
        return cx;
    };
    // A tab between label and shortcut adds 10 pixels to the item's own width.
    const int wide = widthOf(0) + 10;  // the accelerator column
    const int tabFirst = widthOf(1);   // a tab as the first character adds nothing
    const CSize size = bar.CalcButtonsExtent();
    // The widest item decides, plus 2 for the bar itself.
    EXPECT_EQ(std::max(wide, tabFirst) + 2, size.cx);
    EXPECT_EQ(2 * bar.GetRowHeight() + 2, size.cy);
    EXPECT_TRUE(bar.GetButton(0)->m_bTextFits);

    // A maximum width cuts the bar and clears the text-fits flag of wider
    // items (the width must stay 2 below the maximum); a minimum widens it.
    bar.SetWidthLimits(-1, wide + 1);
    // The item needs wide + 2, so a maximum of wide + 1 is one pixel short: the bar is cut and the
    // flag cleared. At wide + 2 it fits exactly.
    EXPECT_EQ(wide + 1, bar.CalcButtonsExtent().cx);
    EXPECT_FALSE(bar.GetButton(0)->m_bTextFits);
    bar.SetWidthLimits(-1, wide + 2);
    // Called for its effect: the text-fits flags are worked out again along with the size.
    bar.CalcButtonsExtent();
    EXPECT_TRUE(bar.GetButton(0)->m_bTextFits);
    // A limit of -1 is no limit, so the earlier maximum no longer holds the bar below 500.
    bar.SetWidthLimits(500, -1);
    EXPECT_EQ(500, bar.CalcButtonsExtent().cx);
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuBarTest, ColumnBreaksPlaceItemsInColumns) {
    HMENU menu = MenuOf({0x7801, 0x7802});
    ::AppendMenu(menu, MF_STRING | MF_MENUBREAK, 0x7803, _T("Second column"));
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_STRING, 0x7804, _T("Last"));
    ASSERT_TRUE(bar.ImportFromMenu(menu, TRUE));
    // The size has to be worked out first, because it also determines the columns. AdjustLocations
    // then places the items into them once the window has its size.
    const CSize size = bar.CalcButtonsExtent();
    ::SetWindowPos(bar.GetSafeHwnd(), NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    bar.AdjustLocations();
    // One right edge per column; the last is the full width of the bar.
    ASSERT_EQ(2, bar.GetColumnEdges().GetSize());
    const int firstEdge = (int)bar.GetColumnEdges()[0];
    EXPECT_EQ(size.cx, (int)bar.GetColumnEdges()[1]);
    const CRect a = bar.GetButton(0)->m_rect, b = bar.GetButton(1)->m_rect, c = bar.GetButton(2)->m_rect;
    const CRect sep = bar.GetButton(3)->m_rect, d = bar.GetButton(4)->m_rect;
    EXPECT_EQ(1, a.top);
    EXPECT_EQ(a.bottom, b.top);
    EXPECT_EQ(firstEdge, a.right);
    EXPECT_EQ(a.top, c.top) << "the break starts a new column at the top";
    // One pixel is left free between two columns.
    EXPECT_EQ(firstEdge + 1, c.left);
    EXPECT_EQ(size.cx, c.right);
    EXPECT_EQ(c.bottom, sep.top);
    // A separator has a fixed height of 8, less than a row.
    EXPECT_EQ(8, sep.Height());
    int left = 0, right = 0;
    CRuzaToolbarMenuButton::GetSeparatorInsets(&left, &right);
    EXPECT_EQ(c.left + left, sep.left);
    EXPECT_EQ(size.cx - right, sep.right);
    EXPECT_EQ(sep.bottom, d.top);
    // The first column has two rows; the second has two rows and the separator. With rows of 20
    // the height is 40 + 8 + 2 = 50.
    EXPECT_EQ(2 * a.Height() + 8 + 2, size.cy) << "the taller column gives the height";
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuBarTest, ABreakAfterAColumnOfSeparatorsStaysInsideTheStoredColumns) {
    // A column holding only a separator has no width, so the size
    // calculation starts no column for the break after it.
    bar.AddItem(new CRuzaToolbarMenuButton(0x7901, NULL, -1, _T("First")));
    auto* separator = new CRuzaToolbarButton;
    separator->m_nStyle = TBBS_SEPARATOR | CRuzaToolbarMenuButton::kStyleColumnBreak;
    bar.AddItem(separator);
    auto* last = new CRuzaToolbarMenuButton(0x7902, NULL, -1, _T("Last"));
    last->m_nStyle |= CRuzaToolbarMenuButton::kStyleColumnBreak;
    bar.AddItem(last);
    const CSize size = bar.CalcButtonsExtent();
    // Two breaks among three items would make three columns, yet two are stored. Placing the items
    // must keep to that number and not move past the last edge.
    ASSERT_EQ(2, bar.GetColumnEdges().GetSize());
    ::SetWindowPos(bar.GetSafeHwnd(), NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    bar.AdjustLocations();
    const CRect sepRect = bar.GetButton(1)->m_rect;
    const CRect lastRect = bar.GetButton(2)->m_rect;
    EXPECT_EQ(sepRect.bottom, lastRect.top) << "the last item stays in the separator's column";
    EXPECT_EQ(size.cx, lastRect.right);
    EXPECT_LE(lastRect.right, size.cx);
}

TEST_F(PopupMenuBarTest, TheMenuDelayComesFromTheDesktopSettings) {
    const struct {
        const wchar_t* value;  // NULL: no value
        // Values above 5000 are cut to 5000, a negative one also gives 5000 and not 0, and without
        // a value the delay is 500. The case without a value comes last, so the test leaves none
        // behind.
        int delay;
    } cases[] = {
        {L"0", 0}, {L"400", 400}, {L"99999", 5000}, {L"-1", 5000}, {L"5000", 5000}, {nullptr, 500},
    };
    for (const auto& c : cases) {
        HKEY key = NULL;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                                                   KEY_ALL_ACCESS, nullptr, &key, nullptr));
        if (c.value != nullptr)
            ::RegSetValueExW(key, L"MenuShowDelay", 0, REG_SZ, (const BYTE*)c.value,
                             (DWORD)((wcslen(c.value) + 1) * sizeof(wchar_t)));
        else
            ::RegDeleteValueW(key, L"MenuShowDelay");
        ::RegCloseKey(key);
        // The delay is held for the class and not per bar; without the reset the value of an
        // earlier case could stay in use.
        CRuzaPopupMenuBar::ResetMenuShowDelay();
        CRuzaPopupMenuBar other;
        ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), NULL, WS_CHILD, CRect(0, 0, 10, 10), popup, 3));
        EXPECT_EQ(c.delay, CRuzaPopupMenuBar::GetMenuShowDelay()) << (c.value ? c.value : L"(none)");
        other.DestroyWindow();
    }
}

TEST_F(PopupMenuBarTest, RunsOfRarelyUsedItemsAreShaded) {
    MarkWizardBasicCommands();
    CRuzaMenuBar::SetRecentlyUsedMenus(TRUE);
    // Shading is for menus opened from a button.
    CRuzaToolbarMenuButton opener(0, NULL, -1, _T("Look"));
    // The popup keeps a plain pointer to a local button, so it is cleared again right after
    // painting.
    popup->m_pParentBtn = &opener;
    // 213 and 214 are on the always-shown list, 210, 211 and 212 are not. Added directly instead
    // of imported, the rarely used ones are present, as they are in an expanded menu.
    for (UINT id : {213u, 210u, 0u, 211u, 214u, 212u}) {
        if (id == 0) {
            auto* separator = new CRuzaToolbarButton;
            separator->m_nStyle = TBBS_SEPARATOR;
            bar.AddItem(separator);
        } else {
            bar.AddItem(new CRuzaToolbarMenuButton(id, NULL, -1, _T("Look")));
        }
    }
    const CSize size = bar.CalcButtonsExtent();
    ::SetWindowPos(bar.GetSafeHwnd(), NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    bar.AdjustLocations();
    // As large as the bar, so the item rectangles can be used directly as pixel positions.
    striptest::Canvas canvas(size.cx, size.cy);
    bar.DoPaint(canvas.Dc());
    popup->m_pParentBtn = NULL;
    // The base look frames each run: its top-left corner in the shadow
    // colour. 210, the separator and 211 make one run; 212, the last item,
    // another that ends at the bar's last item.
    const COLORREF shadow = GetGlobalData().colorBarShadow;
    auto rect = [this](int i) { return bar.GetButton(i)->m_rect; };
    // Index 1 is 210, the first item of the run, so the frame's corner lies on its top-left pixel.
    EXPECT_EQ(shadow, canvas.At(rect(1).left, rect(1).top));
    EXPECT_EQ(shadow, canvas.At(rect(1).left, rect(2).top + 4)) << "the run goes on over the separator";
    // The row just above item 4 is the last of the run and carries the highlight colour of the
    // frame's bottom edge.
    EXPECT_EQ(GetGlobalData().colorBarHighlight, canvas.At(rect(1).left + 5, rect(4).top - 1))
        << "it ends above the next shown item";
    EXPECT_NE(shadow, canvas.At(rect(4).left, rect(4).top + 2)) << "a shown item ends the run";
    EXPECT_NE(shadow, canvas.At(rect(0).left, rect(0).top + 2));
    // A run at the end has no shown item after it to close it, so the painting has to finish it
    // after the last button.
    EXPECT_EQ(shadow, canvas.At(rect(5).left, rect(5).top));
}

TEST_F(PopupMenuBarTest, AListsKeysStopAtItsEndsAndPageByItsPageSize) {
    bar.m_bDropDownListMode = TRUE;
    for (UINT id = 0x7C01; id <= 0x7C06; ++id)
        bar.AddItem(new CRuzaToolbarMenuButton(id, NULL, -1, _T("Entry")));
    const CSize size = bar.CalcButtonsExtent();
    ::SetWindowPos(bar.GetSafeHwnd(), NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    bar.AdjustLocations();
    // A page is 4 items here, fewer than the 6 in the list, so one page key moves within the list
    // and a second one meets its end.
    bar.SetPageSize(4);
    const struct {
        UINT key;
        // Each step starts where the one before it stopped. From 0, VK_NEXT goes to 4; the next
        // would reach 8 and stops at 5, the last index. VK_PRIOR then gives 5 - 4 = 1.
        int hot;
    } steps[] = {
        {VK_DOWN, 0}, {VK_UP, 0},  // the first item stays
        {VK_NEXT, 4}, {VK_NEXT, 5}, {VK_DOWN, 5},  // the last one too
        {VK_PRIOR, 1}, {VK_HOME, 0}, {VK_END, 5},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(bar.OnKey(step.key)) << step.key;
        EXPECT_EQ(step.hot, bar.GetHotIndex()) << step.key;
    }
    bar.m_bDropDownListMode = FALSE;
    // VK_END left item 5 hot, so in an ordinary menu one step down has to wrap to 0.
    EXPECT_TRUE(bar.OnKey(VK_DOWN));
    EXPECT_EQ(0, bar.GetHotIndex()) << "a menu goes round";
}

TEST_F(PopupMenuBarTest, OnlySeparatorsAndLabelsBesideTheHotItemLeaveItWhereItIs) {
    // A label, marked by the id (UINT)-2, cannot become hot, and neither can the separator. That
    // leaves index 1 as the one choice.
    bar.AddItem(new CRuzaToolbarMenuButton((UINT)-2, NULL, -1, _T("Label")));
    bar.AddItem(new CRuzaToolbarMenuButton(0x7C11, NULL, -1, _T("Only")));
    auto* separator = new CRuzaToolbarButton;
    separator->m_nStyle = TBBS_SEPARATOR;
    bar.AddItem(separator);
    const CSize size = bar.CalcButtonsExtent();
    ::SetWindowPos(bar.GetSafeHwnd(), NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    bar.AdjustLocations();
    bar.SetHot(1);
    // For each key the search passes over the other two entries and has to stop back at the hot
    // item, without running on and without clearing it.
    for (UINT key : {VK_UP, VK_DOWN, VK_HOME, VK_END}) {
        EXPECT_TRUE(bar.OnKey(key));
        EXPECT_EQ(1, bar.GetHotIndex()) << key;
    }
}

TEST_F(PopupMenuBarTest, TheDropIndexFollowsThePointerBetweenItems) {
    CRect marker;
    EXPECT_EQ(0, bar.FindDropIndex(CPoint(10, 50), marker)) << "an empty menu";
    // The marker is 6 pixels high and centred on the line where the item would go: at 0 it runs
    // from -3 to 3.
    EXPECT_EQ(-3, marker.top);
    EXPECT_EQ(6, marker.Height());
    for (UINT id : {0x7D01u, 0x7D02u, 0x7D03u})
        bar.AddItem(new CRuzaToolbarMenuButton(id, NULL, -1, _T("Drop")));
    const CSize size = bar.CalcButtonsExtent();
    ::SetWindowPos(bar.GetSafeHwnd(), NULL, 0, 0, size.cx, size.cy + 40, SWP_NOZORDER | SWP_NOMOVE);
    bar.AdjustLocations();
    // The window was made 40 pixels taller than the items need, which leaves free room below them
    // for the last case.
    const CRect first = bar.GetButton(0)->m_rect, second = bar.GetButton(1)->m_rect;
    const struct {
        int y;
        int index;
        // The line the marker is centred on, so its top is expected 3 pixels above. Below the
        // items it follows the window's height, 6 pixels from the bottom, and not the edge of the
        // last item.
        int markerAt;
    } cases[] = {
        {-20, 0, first.top},                    // above everything: y counts as 0
        {first.top + 2, 0, first.top},          // upper half: before the item
        {first.bottom - 2, 1, first.bottom},    // lower half: after it
        {second.top + 3, 1, second.top},
        {size.cy + 30, 3, size.cy + 40 - 6},    // below the items: the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.index, bar.FindDropIndex(CPoint(10, c.y), marker)) << c.y;
        EXPECT_EQ(c.markerAt - 3, marker.top) << c.y;
        EXPECT_EQ(6, marker.Height());
    }
    bar.SetPaletteMode(TRUE);
    // -1 says that nothing can be dropped here, which differs from 0, the answer for an empty
    // menu.
    EXPECT_EQ(-1, bar.FindDropIndex(CPoint(10, 10), marker)) << "palettes take no drops";
    bar.SetPaletteMode(FALSE);
}

TEST_F(PopupMenuBarTest, ADroppedToolbarButtonBecomesAMenuItem) {
    // A button with a text becomes an item with its command and image.
    auto* plain = new CRuzaToolbarButton(0x7E01, 3, _T("&Plain"), FALSE, FALSE);
    // The call takes the button over, so the test does not delete it and must not use it again;
    // the new item belongs to the caller.
    std::unique_ptr<CRuzaToolbarMenuButton> item(CRuzaPopupMenuBar::MakeMenuItemFrom(plain));
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(0x7E01u, item->m_nID);
    EXPECT_EQ(CString(_T("&Plain")), item->m_strText);
    EXPECT_EQ(3, item->GetImage());
    EXPECT_TRUE(item->m_bText);
    EXPECT_TRUE(item->m_bImage);
    // A button without a text gives no item (and is not leaked).
    EXPECT_EQ(nullptr, CRuzaPopupMenuBar::MakeMenuItemFrom(new CRuzaToolbarButton(0x7E02, 1, NULL, FALSE, FALSE)));
    // A menu item stays what it is.
    auto* menuItem = new CRuzaToolbarMenuButton(0x7E03, NULL, -1, _T("Item"));
    // The very same object comes back, so the smart pointer becomes its sole owner and menuItem is
    // used below just for comparison.
    std::unique_ptr<CRuzaToolbarMenuButton> same(CRuzaPopupMenuBar::MakeMenuItemFrom(menuItem));
    EXPECT_EQ(menuItem, same.get());
    EXPECT_EQ(nullptr, CRuzaPopupMenuBar::MakeMenuItemFrom(NULL));
}

TEST_F(PopupMenuBarTest, TheCustomizeMenuOfAnItemOffersTextOrImageAndText) {
    CMenu menu;
    menu.CreatePopupMenu();
    for (UINT id : {16914u, 16915u, 16916u})
        menu.AppendMenu(MF_STRING, id, _T("x"));
    CRuzaToolbarMenuButton item(0x7E11, NULL, -1, _T("Item"));
    // Starts without its text, so the check after the second call shows that the call itself
    // switches the text on.
    item.m_bText = FALSE;
    EXPECT_FALSE(bar.EnableCustomizeMenuItems(&item, &menu));
    EXPECT_FALSE(item.m_bText) << "only in customize mode";

    // Customize mode is static; it is switched off again straight after the call, before the
    // results are looked at.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    // The setting belongs to the command and is kept by the one shared manager, so the last line
    // of the test turns the image on again.
    CRuzaCommandManager::GetInstance()->EnableMenuItemImage(0x7E11, FALSE);
    EXPECT_TRUE(bar.EnableCustomizeMenuItems(&item, &menu));
    CRuzaToolBar::SetCustomizeMode(FALSE);
    EXPECT_TRUE(item.m_bText);
    EXPECT_TRUE(menu.GetMenuState(16914, MF_BYCOMMAND) & MF_GRAYED);
    // With the image off for this command, 16915 is available and checked while 16916 is not;
    // 16914 is grayed in this mode.
    EXPECT_FALSE(menu.GetMenuState(16915, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(16915, MF_BYCOMMAND) & MF_CHECKED) << "the command shows no image";
    EXPECT_FALSE(menu.GetMenuState(16916, MF_BYCOMMAND) & MF_CHECKED);
    CRuzaCommandManager::GetInstance()->EnableMenuItemImage(0x7E11, TRUE);
}

TEST_F(PopupMenuBarTest, TheWizardsHelpMenuOpensFromItsButtonWithoutItsRarelyUsedCommands) {
    HMENU main = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(nullptr, main);
    MarkWizardBasicCommands();
    // Uses counted by an earlier test could bring a hidden command back and change the number of
    // items expected below.
    g_RuzaCmdUsageCount.Reset();
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    CRuzaMenuBar::SetRecentlyUsedMenus(TRUE);
    CRuzaToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1240));
    ::MoveWindow(toolbar.GetSafeHwnd(), 0, 0, 300, 30, FALSE);
    auto* help = new CRuzaToolbarMenuButton(0, ::GetSubMenu(main, 2), -1, _T("&Help"));
    help->m_bText = TRUE;
    // An index of -1 appends the button. From here on it belongs to the toolbar and is not deleted
    // by the test.
    ASSERT_GE(toolbar.InsertButtonObject(help, -1), 0);
    // The button needs its place on the toolbar before it opens, as the popup is positioned by it.
    toolbar.AdjustLocations();

    ASSERT_TRUE(help->OpenPopupMenu(&toolbar));
    CRuzaPopupMenuBar* menuBar = help->GetPopupMenu()->GetMenuBar();
    // The shown command, then the show-all item the popup appends.
    ASSERT_EQ(2, menuBar->GetCount());
    // The help menu has three commands, of which the marked one alone is shown; the second entry
    // is therefore not from the menu.
    EXPECT_EQ((UINT)ID_APP_ABOUT, menuBar->GetButton(0)->m_nID);
    EXPECT_TRUE(menuBar->GetButton(1)->IsKindOf(RUNTIME_CLASS(CRuzaShowAllButton)));
    EXPECT_FALSE(menuBar->AreAllCommandsShown());
    // Expanded in place, the popup shows the hidden commands.
    help->GetPopupMenu()->ShowAllCommands();
    // Fetched again instead of reusing the pointer from before the expansion.
    menuBar = help->GetPopupMenu()->GetMenuBar();
    // The three commands of the menu; the show-all item has gone, since nothing is left to show.
    EXPECT_EQ(3, menuBar->GetCount());
    EXPECT_TRUE(menuBar->AreAllCommandsShown());
    // Closes the popup while its button still exists; the toolbar and then the menu that the popup
    // was filled from go after it.
    help->OnCancelMode();
    // Static like the other menu settings, so it is switched off again for the tests that follow.
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    ctltest::Pump();
    toolbar.DestroyWindow();
    ::DestroyMenu(main);
}
