// The menu model: building, querying and changing menus, item info, default
// items, and menus loaded from MENU and MENUEX templates.
#include "user/user.h"

#include "resources/resources.h"

#include "data/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Builds the string from the returned length rather than from a terminator, so a lookup that
// answers 0 (a separator, an unknown id) gives an empty string even though buf starts
// uninitialised. Texts are cut to 63 characters by the 64-element buffer, so a longer expected
// text could not match.
std::wstring Text(HMENU m, UINT id, UINT flags) {
    wchar_t buf[64];
    int n = GetMenuStringW(m, id, buf, 64, flags);
    return std::wstring(buf, (size_t)n);
}

// File: Open, Save, separator, Recent > (One, Two); then a top-level Help.
struct Sample {
    // Member initialisers run before the constructor body, so all three menus exist by the time
    // the body links them together.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    Sample() {
        AppendMenuW(recent, MF_STRING, 31, L"One");
        AppendMenuW(recent, MF_STRING | MF_CHECKED, 32, L"Two");
        AppendMenuW(file, MF_STRING, 11, L"&Open");
        AppendMenuW(file, MF_STRING | MF_GRAYED, 12, L"&Save");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        // With MF_POPUP the id argument carries the submenu's handle instead of a command. Linking
        // also hands over ownership: recent now goes with file, and file goes with bar once it is
        // linked below.
        AppendMenuW(file, MF_POPUP, (UINT_PTR)recent, L"&Recent");
        AppendMenuW(bar, MF_POPUP, (UINT_PTR)file, L"&File");
        AppendMenuW(bar, MF_STRING | MF_HELP, 21, L"&Help");
    }
    // Destroying the bar destroys the linked submenus too, so file and recent need no call of
    // their own. A test that unlinks a submenu has to destroy it itself.
    ~Sample() { DestroyMenu(bar); }
};

TEST(Menu, BuiltMenuAnswersCountsIdsSubmenusAndStates) {
    Sample s;
    EXPECT_TRUE(IsMenu(s.bar));
    EXPECT_EQ(GetMenuItemCount(s.bar), 2);
    EXPECT_EQ(GetMenuItemCount(s.file), 4);
    EXPECT_EQ(GetSubMenu(s.bar, 0), s.file);
    EXPECT_EQ(GetSubMenu(s.file, 3), s.recent);
    // Null is the answer both for a plain command, which has no submenu, and for a position past
    // the end.
    EXPECT_EQ(GetSubMenu(s.file, 0), nullptr);
    EXPECT_EQ(GetSubMenu(s.file, 9), nullptr);

    // A separator reports the id 0 it was appended with. A popup has no command id and reports -1,
    // the same answer as a position past the end or below zero.
    struct Case {
        HMENU menu;
        int pos;
        UINT id;
    } ids[] = {{s.file, 0, 11}, {s.file, 1, 12}, {s.file, 2, 0}, {s.file, 3, (UINT)-1},
               {s.bar, 0, (UINT)-1}, {s.bar, 1, 21}, {s.bar, 2, (UINT)-1}, {s.bar, -1, (UINT)-1}};
    for (const Case& c : ids) EXPECT_EQ(GetMenuItemID(c.menu, c.pos), c.id) << c.pos;

    // By command the whole tree is searched; by position only the menu itself.
    EXPECT_EQ(GetMenuState(s.bar, 12, MF_BYCOMMAND), (UINT)MF_GRAYED);
    // Item 32 lies two levels below the bar, so finding it takes a search through File and then
    // Recent.
    EXPECT_EQ(GetMenuState(s.bar, 32, MF_BYCOMMAND), (UINT)MF_CHECKED);
    EXPECT_EQ(GetMenuState(s.bar, 1, MF_BYPOSITION), (UINT)MF_HELP);
    EXPECT_EQ(GetMenuState(s.file, 2, MF_BYPOSITION), (UINT)MF_SEPARATOR);
    // A popup's state carries its submenu's item count in the high byte. File has four items, so
    // the value is 0x10 | 0x400 = 0x410.
    EXPECT_EQ(GetMenuState(s.bar, 0, MF_BYPOSITION), (UINT)(MF_POPUP | (4 << 8)));
    EXPECT_EQ(GetMenuState(s.file, 3, MF_BYPOSITION), (UINT)(MF_POPUP | (2 << 8)));
    // A missing item answers all ones, which keeps it apart from 0, the state of a plain enabled
    // item.
    EXPECT_EQ(GetMenuState(s.bar, 99, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(GetMenuState(s.bar, 2, MF_BYPOSITION), (UINT)-1);
}

TEST(Menu, GetMenuStringCopiesTruncatesAndMeasures) {
    Sample s;
    EXPECT_EQ(Text(s.bar, 31, MF_BYCOMMAND), L"One");
    EXPECT_EQ(Text(s.bar, 0, MF_BYPOSITION), L"&File");
    EXPECT_EQ(Text(s.file, 2, MF_BYPOSITION), L"");  // separator
    EXPECT_EQ(Text(s.bar, 99, MF_BYCOMMAND), L"");
    // With no buffer the call measures: "&Open" is 5, counting the ampersand but no terminator.
    EXPECT_EQ(GetMenuStringW(s.bar, 11, nullptr, 0, MF_BYCOMMAND), 5);
    // Prefilled so that a terminator left out would show up. Four elements hold three characters
    // and the terminator, hence "&Op" and the answer 3.
    wchar_t small[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(GetMenuStringW(s.bar, 11, small, 4, MF_BYCOMMAND), 3);
    EXPECT_EQ(std::wstring(small), L"&Op");
}

// The rows run in order on one menu, so each expected position includes the earlier inserts. File
// grows from 4 items to 5 with 40 in front, to 6 with 41 at position 2, and 42 is then appended at
// position 6, which makes 7.
TEST(Menu, InsertByPositionAndByCommand) {
    Sample s;
    struct Case {
        UINT pos;
        UINT flags;
        UINT id;
        HMENU where;
        int at;
    } cases[] = {
        {0, MF_BYPOSITION, 40, s.file, 0},
        {2, MF_BYPOSITION, 41, s.file, 2},
        {(UINT)-1, MF_BYPOSITION, 42, s.file, 6},  // appends
        {32, MF_BYCOMMAND, 43, s.recent, 1},        // before "Two", in the submenu
    };
    for (const Case& c : cases) {
        // For the by-command row the call goes to the bar although the item belongs in Recent: the
        // new item must land in whichever menu holds item 32, pushing "Two" from position 1 to 2.
        ASSERT_TRUE(InsertMenuW(c.where == s.recent ? s.bar : s.file, c.pos, c.flags | MF_STRING, c.id, L"new"))
            << c.id;
        EXPECT_EQ(GetMenuItemID(c.where, c.at), c.id);
    }
    EXPECT_EQ(GetMenuItemCount(s.file), 7);
    EXPECT_EQ(GetMenuItemID(s.recent, 2), 32u);
    // No menu in the tree has an item 777, so there is no place to insert before and the call must
    // fail instead of appending.
    EXPECT_FALSE(InsertMenuW(s.bar, 777, MF_BYCOMMAND, 44, L"x"));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MENU_ITEM_NOT_FOUND);
    // A popup must be a menu.
    EXPECT_FALSE(AppendMenuW(s.bar, MF_POPUP, 0x1234, L"bad"));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_MENU_HANDLE);
}

// Both rows take the popup at position 0 off the bar. Deleting destroys sub and, through it,
// inner; removing only unlinks them, so both handles stay valid and the test has to give sub an
// owner again.
TEST(Menu, DeleteDestroysTheSubmenuRemoveKeepsIt) {
    struct Case {
        bool remove;
        UINT pos;
        UINT flags;
    } cases[] = {{false, 0, MF_BYPOSITION}, {true, 0, MF_BYPOSITION}};
    for (const Case& c : cases) {
        HMENU bar = CreateMenu();
        HMENU sub = CreatePopupMenu();
        HMENU inner = CreatePopupMenu();
        AppendMenuW(inner, MF_STRING, 5, L"in");
        AppendMenuW(sub, MF_POPUP, (UINT_PTR)inner, L"inner");
        AppendMenuW(bar, MF_POPUP, (UINT_PTR)sub, L"sub");
        AppendMenuW(bar, MF_STRING, 7, L"seven");
        BOOL ok = c.remove ? RemoveMenu(bar, c.pos, c.flags) : DeleteMenu(bar, c.pos, c.flags);
        EXPECT_TRUE(ok);
        EXPECT_EQ(GetMenuItemCount(bar), 1);
        // The remove flag doubles as the expected answer: the menus live on exactly when the item
        // was removed and not deleted.
        EXPECT_EQ(IsMenu(sub), c.remove);
        EXPECT_EQ(IsMenu(inner), c.remove);
        // By command, an item of a submenu.
        if (c.remove) {
            // Linking sub again makes the bar its owner once more. Without this, DestroyMenu(bar)
            // would leave sub and inner alive and the last check of the loop would fail.
            EXPECT_TRUE(AppendMenuW(bar, MF_POPUP, (UINT_PTR)sub, L"again"));
            // Item 5 sits in inner, two levels down. Deleting it empties inner, but the menu
            // itself stays, since the item was a command and not a popup.
            EXPECT_TRUE(DeleteMenu(bar, 5, MF_BYCOMMAND));
            EXPECT_EQ(GetMenuItemCount(inner), 0);
            EXPECT_TRUE(IsMenu(inner));
        }
        EXPECT_FALSE(DeleteMenu(bar, 99, MF_BYCOMMAND));
        EXPECT_FALSE(RemoveMenu(bar, 5, MF_BYPOSITION));
        EXPECT_TRUE(DestroyMenu(bar));
        EXPECT_FALSE(IsMenu(bar));
        EXPECT_FALSE(IsMenu(sub));
    }
}

TEST(Menu, ModifyReplacesTheItemAndDestroysADroppedSubmenu) {
    Sample s;
    // Made-up handle values are enough here, because the test only stores and compares them and
    // never draws the menu.
    HBITMAP on = (HBITMAP)(ULONG_PTR)0x111, off = (HBITMAP)(ULONG_PTR)0x222;
    // The unchecked bitmap comes before the checked one in this call, hence off, on.
    ASSERT_TRUE(SetMenuItemBitmaps(s.bar, 11, MF_BYCOMMAND, off, on));
    // The item gets a new id, text and state in one call, so from here it is found as 15 and no
    // longer as 11. Its check mark bitmaps are not part of the call and must survive it.
    ASSERT_TRUE(ModifyMenuW(s.bar, 11, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 15, L"&Open again"));
    EXPECT_EQ(Text(s.file, 15, MF_BYCOMMAND), L"&Open again");
    EXPECT_EQ(GetMenuState(s.file, 0, MF_BYPOSITION), (UINT)MF_CHECKED);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_CHECKMARKS;
    ASSERT_TRUE(GetMenuItemInfoW(s.file, 0, TRUE, &mi));
    EXPECT_EQ(mi.hbmpChecked, on);
    EXPECT_EQ(mi.hbmpUnchecked, off);

    // The Recent popup becomes a plain command: the submenu goes.
    ASSERT_TRUE(ModifyMenuW(s.file, 3, MF_BYPOSITION | MF_STRING, 16, L"Plain"));
    EXPECT_FALSE(IsMenu(s.recent));
    EXPECT_EQ(GetMenuItemID(s.file, 3), 16u);
    // Keeping the same submenu keeps it alive.
    ASSERT_TRUE(ModifyMenuW(s.bar, 0, MF_BYPOSITION | MF_POPUP, (UINT_PTR)s.file, L"F&ile"));
    EXPECT_TRUE(IsMenu(s.file));
    EXPECT_EQ(Text(s.bar, 0, MF_BYPOSITION), L"F&ile");
    EXPECT_FALSE(ModifyMenuW(s.bar, 99, MF_BYCOMMAND, 1, L"x"));
}

// Both tables run in order on the same menus, so a row's "before" is the state that earlier rows
// left. Item 11, for example, is unchecked before the first row and already checked before the
// second.
TEST(Menu, CheckAndEnableAnswerThePreviousState) {
    Sample s;
    struct Case {
        UINT id;
        UINT flags;
        DWORD before;
        DWORD after;
    } checks[] = {
        {11, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
        {11, MF_BYCOMMAND | MF_CHECKED, MF_CHECKED, MF_CHECKED},
        {32, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, MF_UNCHECKED},
        {1, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
        {99, MF_BYCOMMAND | MF_CHECKED, (DWORD)-1, (DWORD)-1},
    };
    for (const Case& c : checks) {
        // By-position rows address File directly, as positions are not searched for in submenus;
        // by-command rows start from the bar to go through the tree search.
        HMENU m = (c.flags & MF_BYPOSITION) ? s.file : s.bar;
        EXPECT_EQ(CheckMenuItem(m, c.id, c.flags), c.before) << c.id;
        if (c.after != (DWORD)-1) {
            // MF_BYCOMMAND is 0, so masking with MF_BYPOSITION leaves the right lookup mode for
            // both kinds of row and strips the check bits.
            EXPECT_EQ(GetMenuState(m, c.id, c.flags & MF_BYPOSITION) & MF_CHECKED, c.after);
        }
    }
    EXPECT_EQ(GetMenuState(s.file, 1, MF_BYPOSITION), (UINT)(MF_CHECKED | MF_GRAYED));  // check kept the grey

    // Item 12 is the one the checks table reached by position 1, so it is still checked and
    // MF_CHECKED appears in its "after" values. Grayed and disabled are separate bits: a call
    // replaces both, and the answer is the pair as it stood before.
    struct Enable {
        UINT id;
        UINT flags;
        BOOL before;
        UINT after;
    } enables[] = {
        {12, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, MF_CHECKED},
        {12, MF_BYCOMMAND | MF_DISABLED, MF_ENABLED, MF_CHECKED | MF_DISABLED},
        {12, MF_BYCOMMAND | MF_GRAYED, MF_DISABLED, MF_CHECKED | MF_GRAYED},
        {31, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED, MF_ENABLED, MF_GRAYED | MF_DISABLED},
        {99, MF_BYCOMMAND | MF_GRAYED, -1, 0},
    };
    for (const Enable& e : enables) {
        EXPECT_EQ(EnableMenuItem(s.bar, e.id, e.flags), e.before) << e.id;
        // An item that was not found has no state to compare.
        if (e.before != -1) {
            EXPECT_EQ(GetMenuState(s.bar, e.id, MF_BYCOMMAND), e.after) << e.id;
        }
    }
}

// The ids are 1, 2, 0 for the separator, 4 and 5 at positions 0 to 4, then the checked item 6 at
// position 5, outside the range the first two calls use.
TEST(Menu, RadioItemsCheckOneOfARange) {
    HMENU m = CreatePopupMenu();
    for (UINT id = 1; id <= 5; ++id) AppendMenuW(m, id == 3 ? MF_SEPARATOR : MF_STRING, id == 3 ? 0 : id, L"r");
    AppendMenuW(m, MF_STRING | MF_CHECKED, 6, L"outside");
    // Two calls in a row show that the second clears the mark of the first: item 2 must be
    // unchecked again once item 4 is chosen.
    ASSERT_TRUE(CheckMenuRadioItem(m, 1, 5, 2, MF_BYCOMMAND));
    ASSERT_TRUE(CheckMenuRadioItem(m, 1, 5, 4, MF_BYCOMMAND));
    // The separator inside the range keeps its plain state, and item 6 keeps an ordinary check
    // without the radio type, since a call touches nothing outside its range.
    struct Want {
        UINT pos;
        UINT state;
    } want[] = {{0, 0}, {1, 0}, {2, MF_SEPARATOR}, {3, MF_CHECKED | MFT_RADIOCHECK}, {4, 0}, {5, MF_CHECKED}};
    for (const Want& w : want) EXPECT_EQ(GetMenuState(m, w.pos, MF_BYPOSITION), w.state) << w.pos;
    ASSERT_TRUE(CheckMenuRadioItem(m, 0, 1, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION), (UINT)(MF_CHECKED | MFT_RADIOCHECK));
    EXPECT_EQ(GetMenuState(m, 3, MF_BYPOSITION), (UINT)(MF_CHECKED | MFT_RADIOCHECK));  // outside that range
    // The checked item must lie in the range, and the range in the menu.
    EXPECT_FALSE(CheckMenuRadioItem(m, 0, 1, 4, MF_BYPOSITION));
    // Position 9 lies past the last item, at 5, so the call fails even though the item to check
    // exists.
    EXPECT_FALSE(CheckMenuRadioItem(m, 4, 9, 4, MF_BYPOSITION));
    EXPECT_FALSE(CheckMenuRadioItem(m, 1, 77, 1, MF_BYCOMMAND));
    DestroyMenu(m);
}

TEST(Menu, ItemInfoRoundTrip) {
    HMENU m = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    // An array rather than a literal pointer, because dwTypeData is not const.
    wchar_t text[] = L"&Properties";
    MENUITEMINFOW in{};
    // The size tells the call which version of the structure it was given, so it has to be set
    // before each structure is used.
    in.cbSize = sizeof in;
    in.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA |
               MIIM_BITMAP;
    in.fType = MFT_RADIOCHECK | MFT_MENUBREAK;
    in.fState = MFS_CHECKED | MFS_GRAYED;
    in.wID = 77;
    in.hSubMenu = sub;
    in.hbmpChecked = (HBITMAP)(ULONG_PTR)0x10;
    in.hbmpUnchecked = (HBITMAP)(ULONG_PTR)0x20;
    in.dwItemData = 0xABCDEF;
    in.dwTypeData = text;
    in.hbmpItem = (HBITMAP)(ULONG_PTR)0x30;
    // TRUE means the second argument is a position. The insert also makes m the owner of sub,
    // which the last check of this test relies on.
    ASSERT_TRUE(InsertMenuItemW(m, 0, TRUE, &in));

    wchar_t buf[32] = {};
    MENUITEMINFOW out{};
    out.cbSize = sizeof out;
    out.fMask = in.fMask;
    out.dwTypeData = buf;
    // cch goes in as the buffer's capacity and comes back as the text length: 32 in, 11 out for
    // "&Properties".
    out.cch = 32;
    ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &out));
    EXPECT_EQ(out.fType, in.fType);
    EXPECT_EQ(out.fState, in.fState);
    EXPECT_EQ(out.wID, 77u);
    EXPECT_EQ(out.hSubMenu, sub);
    EXPECT_EQ(out.hbmpChecked, in.hbmpChecked);
    EXPECT_EQ(out.hbmpUnchecked, in.hbmpUnchecked);
    EXPECT_EQ(out.dwItemData, in.dwItemData);
    EXPECT_EQ(out.hbmpItem, in.hbmpItem);
    EXPECT_EQ(std::wstring(buf), L"&Properties");
    EXPECT_EQ(out.cch, 11u);

    // The text: measured with no buffer, cut to the buffer otherwise.
    struct Case {
        bool buffer;
        UINT cch;
        UINT answer;
        const wchar_t* text;
    } cases[] = {{false, 0, 11, L""}, {true, 0, 11, L""}, {true, 5, 4, L"&Pro"}, {true, 12, 11, L"&Properties"}};
    for (const Case& c : cases) {
        // Zeroed so that an untouched buffer compares equal to the empty text the measuring rows
        // expect.
        wchar_t b[16] = {};
        MENUITEMINFOW q{};
        q.cbSize = sizeof q;
        q.fMask = MIIM_STRING;
        q.dwTypeData = c.buffer ? b : nullptr;
        q.cch = c.cch;
        // Found by id 77 although it is a popup: an item inserted with MIIM_ID keeps a command id
        // beside its submenu.
        ASSERT_TRUE(GetMenuItemInfoW(m, 77, FALSE, &q));
        EXPECT_EQ(q.cch, c.answer) << c.cch;
        EXPECT_EQ(std::wstring(b), c.text) << c.cch;
    }

    // MIIM_FTYPE changes the type and keeps the text; MIIM_STATE replaces.
    MENUITEMINFOW set{};
    set.cbSize = sizeof set;
    set.fMask = MIIM_FTYPE | MIIM_STATE;
    set.fType = MFT_STRING;
    set.fState = MFS_DEFAULT;
    ASSERT_TRUE(SetMenuItemInfoW(m, 77, FALSE, &set));
    MENUITEMINFOW now{};
    now.cbSize = sizeof now;
    now.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &now));
    EXPECT_EQ(now.fType, (UINT)MFT_STRING);
    EXPECT_EQ(now.fState, (UINT)MFS_DEFAULT);
    // A popup's state keeps only its low byte beside the item count.
    EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION), (UINT)MF_POPUP);
    EXPECT_EQ(Text(m, 0, MF_BYPOSITION), L"&Properties");

    // The older structure without hbmpItem is accepted; other sizes are not.
    MENUITEMINFOW old{};
    // The offset of the last member is the size of the structure without it.
    old.cbSize = offsetof(MENUITEMINFOW, hbmpItem);
    old.fMask = MIIM_ID;
    EXPECT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &old));
    EXPECT_EQ(old.wID, 77u);
    old.cbSize = 12;
    EXPECT_FALSE(GetMenuItemInfoW(m, 0, TRUE, &old));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(GetMenuItemInfoW(m, 5, TRUE, &out));
    DestroyMenu(m);
    EXPECT_FALSE(IsMenu(sub));
}

TEST(Menu, TypeDataOfBitmapOwnerDrawAndSeparatorItems) {
    HMENU m = CreatePopupMenu();
    HBITMAP bmp = (HBITMAP)(ULONG_PTR)0x4242;
    // With MF_BITMAP or MF_OWNERDRAW the text argument is not a string: it carries the bitmap
    // handle, or a value of the program's own that comes back as the item data.
    AppendMenuW(m, MF_BITMAP, 1, (LPCWSTR)bmp);
    AppendMenuW(m, MF_OWNERDRAW, 2, (LPCWSTR)(ULONG_PTR)0x5151);
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    // MIIM_TYPE asks for type and content together, so for a bitmap item the handle comes back in
    // dwTypeData.
    mi.fMask = MIIM_TYPE | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &mi));
    EXPECT_EQ(mi.fType, (UINT)MFT_BITMAP);
    EXPECT_EQ((HBITMAP)mi.dwTypeData, bmp);
    // Starts from zeros again so that nothing left by the bitmap query can satisfy the owner-draw
    // checks.
    mi = MENUITEMINFOW{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_TYPE | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(m, 1, TRUE, &mi));
    EXPECT_EQ(mi.fType, (UINT)MFT_OWNERDRAW);
    EXPECT_EQ(mi.dwItemData, (ULONG_PTR)0x5151);
    EXPECT_EQ(mi.cch, 0u);
    EXPECT_EQ(GetMenuState(m, 1, MF_BYPOSITION), (UINT)MF_OWNERDRAW);
    // A separator is not found by its command 0.
    EXPECT_EQ(GetMenuState(m, 0, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(GetMenuStringW(m, 0, nullptr, 0, MF_BYPOSITION), 0);
    DestroyMenu(m);
}

TEST(Menu, DefaultItem) {
    Sample s;
    EXPECT_EQ(GetMenuDefaultItem(s.file, FALSE, 0), (UINT)-1);
    // The last argument of the setter says how the item is named, FALSE for an id and TRUE for a
    // position. In the getter the same choice decides the form of the answer, so item 11 is read
    // back as 11 and as position 0.
    ASSERT_TRUE(SetMenuDefaultItem(s.file, 11, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(s.file, FALSE, 0), 11u);
    EXPECT_EQ(GetMenuDefaultItem(s.file, TRUE, 0), 0u);
    EXPECT_EQ(GetMenuState(s.file, 11, MF_BYCOMMAND), (UINT)MF_DEFAULT);
    // One default per menu; a grayed one counts only with GMDI_USEDISABLED.
    ASSERT_TRUE(SetMenuDefaultItem(s.file, 1, TRUE));
    EXPECT_EQ(GetMenuState(s.file, 11, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetMenuDefaultItem(s.file, FALSE, 0), (UINT)-1);
    EXPECT_EQ(GetMenuDefaultItem(s.file, FALSE, GMDI_USEDISABLED), 12u);
    // Into popups: the submenu's default when it has one.
    ASSERT_TRUE(SetMenuDefaultItem(s.file, 3, TRUE));
    // Recent has no default of its own yet, so the search falls back to the popup item at position
    // 3. Once 32 is set in Recent, the same flag answers 32, while a search without it still stops
    // at 3.
    EXPECT_EQ(GetMenuDefaultItem(s.file, TRUE, GMDI_GOINTOPOPUPS), 3u);
    ASSERT_TRUE(SetMenuDefaultItem(s.recent, 32, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(s.file, FALSE, GMDI_GOINTOPOPUPS), 32u);
    EXPECT_EQ(GetMenuDefaultItem(s.file, TRUE, 0), 3u);
    // By command only the menu's own items; -1 clears.
    EXPECT_FALSE(SetMenuDefaultItem(s.bar, 11, FALSE));
    ASSERT_TRUE(SetMenuDefaultItem(s.file, (UINT)-1, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(s.file, TRUE, GMDI_USEDISABLED), (UINT)-1);
}

TEST(Menu, InvalidHandles) {
    HMENU m = CreatePopupMenu();
    // A handle that was valid once tests more than an invented number: the calls must notice that
    // the menu is gone.
    ASSERT_TRUE(DestroyMenu(m));
    // Cleared so that the error code checked below can come only from the next call.
    SetLastError(0);
    EXPECT_EQ(GetMenuItemCount(m), -1);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(DestroyMenu(m));
    EXPECT_FALSE(AppendMenuW(m, MF_STRING, 1, L"x"));
    EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION), (UINT)-1);
    EXPECT_EQ(CheckMenuItem(m, 0, MF_BYPOSITION), (DWORD)-1);
    EXPECT_FALSE(IsMenu(nullptr));
}

TEST(Menu, MenusBelongToNoThread) {
    HMENU made = nullptr;
    // Joining at once means the creating thread has ended before the handle is used, so the menu
    // has to outlive it, and made is never touched by two threads at a time.
    std::thread([&] {
        made = CreatePopupMenu();
        AppendMenuW(made, MF_STRING, 3, L"from a worker");
    }).join();
    ASSERT_TRUE(IsMenu(made));
    EXPECT_EQ(Text(made, 3, MF_BYCOMMAND), L"from a worker");
    BOOL destroyed = FALSE;
    std::thread([&] { destroyed = DestroyMenu(made); }).join();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(IsMenu(made));
}

// ---------------------------------------------------------------- templates
void ExpectLoadedMain(HMENU bar) {
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the handle
    // it has.
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    HMENU file = GetSubMenu(bar, 0), view = GetSubMenu(bar, 1);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Text(bar, 0, MF_BYPOSITION), L"&File");
    EXPECT_EQ(Text(bar, ID_FILE_OPEN, MF_BYCOMMAND), L"&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuItemCount(file), 4);
    struct Want {
        HMENU menu;
        int pos;
        UINT id;
        UINT state;
    } want[] = {
        {file, 0, ID_FILE_OPEN, 0},
        {file, 1, ID_FILE_SAVE, MF_GRAYED},
        {file, 2, 0, MF_SEPARATOR},
        {file, 3, ID_FILE_EXIT, 0},
        {view, 0, ID_VIEW_BAR, MF_CHECKED},
        {bar, 2, ID_HELP_ABOUT, MF_HELP},
    };
    for (const Want& w : want) {
        EXPECT_EQ(GetMenuItemID(w.menu, w.pos), w.id) << w.id;
        EXPECT_EQ(GetMenuState(w.menu, w.pos, MF_BYPOSITION), w.state) << w.id;
    }
    HMENU zoom = GetSubMenu(view, 1);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(Text(view, 1, MF_BYPOSITION), L"&Zoom");
    // The zoom items are looked up from the bar, two levels above them, so this also checks that
    // the nested popup was linked into the tree.
    EXPECT_EQ(GetMenuState(bar, ID_VIEW_ZOOM_IN, MF_BYCOMMAND), (UINT)MF_MENUBARBREAK);
    EXPECT_EQ(GetMenuState(bar, ID_VIEW_ZOOM_OUT, MF_BYCOMMAND), (UINT)MF_DISABLED);
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), (UINT)(MF_POPUP | (2 << 8)));
}

TEST(MenuTemplate, LoadMenuReadsTheMenuLayout) {
    HMENU bar = LoadMenuW(TAV_EXE_INSTANCE, MAKEINTRESOURCEW(IDM_MAIN));
    ExpectLoadedMain(bar);
    // The bytes of the resource load the same way through LoadMenuIndirect.
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(IDM_MAIN), RT_MENU);
    ASSERT_NE(res, nullptr);
    // The locked pointer refers to the module's own resource data, so there is nothing to free
    // after loading.
    HMENU again = LoadMenuIndirectW(LockResource(LoadResource(nullptr, res)));
    ExpectLoadedMain(again);
    EXPECT_NE(again, bar);
    // Fetched before the bar is destroyed, because a dead bar can no longer answer for its
    // submenus.
    HMENU file = GetSubMenu(bar, 0);
    DestroyMenu(bar);
    EXPECT_FALSE(IsMenu(file));
    DestroyMenu(again);
}

TEST(MenuTemplate, LoadMenuReadsTheMenuExLayout) {
    HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDM_MAINEX));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    // One structure serves three queries. Each successful call writes the four fields named here,
    // so no value from the query before remains.
    mi.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
    ASSERT_TRUE(GetMenuItemInfoW(bar, 0, TRUE, &mi));
    EXPECT_EQ(mi.wID, 500u);  // popups of MENUEX have ids
    EXPECT_EQ(mi.hSubMenu, file);
    ASSERT_TRUE(GetMenuItemInfoW(file, ID_FILE_OPEN, FALSE, &mi));
    EXPECT_EQ(mi.fType, (UINT)MFT_RADIOCHECK);
    EXPECT_EQ(mi.fState, (UINT)(MFS_CHECKED | MFS_DEFAULT));
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), (UINT)MF_SEPARATOR);
    ASSERT_TRUE(GetMenuItemInfoW(file, 2, TRUE, &mi));
    EXPECT_EQ(mi.wID, 501u);
    EXPECT_EQ(mi.fState, (UINT)MFS_GRAYED);
    EXPECT_EQ(Text(bar, 2001, MF_BYCOMMAND), L"One");
    EXPECT_EQ(Text(bar, 1, MF_BYPOSITION), L"&Tools");
    EXPECT_EQ(GetMenuItemID(bar, 1), (UINT)ID_VIEW_BAR);
    // The default is never set by a call in this test; it comes from the state word in the
    // template.
    EXPECT_EQ(GetMenuDefaultItem(file, FALSE, 0), (UINT)ID_FILE_OPEN);
    DestroyMenu(bar);
}

TEST(MenuTemplate, IndirectTemplateInMemory) {
    // MENU layout: one item whose text has a character outside the BMP.
    std::vector<WORD> t = {0, 0, MF_END | MF_CHECKED, 9, L'A', 0xD83D, 0xDE00, L'B', 0};
    // The words are version 0, header size 0, the item's flags, its id 9 and then the text up to
    // the 0. MF_END on the first item makes it the last, so exactly one item is expected.
    HMENU m = LoadMenuIndirectW(t.data());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetMenuItemCount(m), 1);
    EXPECT_EQ(GetMenuState(m, 9, MF_BYCOMMAND), (UINT)MF_CHECKED);
    // The pair 0xD83D, 0xDE00 must be joined into one character: 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. This relies on a wchar_t wide enough to hold that value in one element.
    EXPECT_EQ(Text(m, 9, MF_BYCOMMAND), std::wstring(L"A") + (wchar_t)0x1F600 + L"B");
    DestroyMenu(m);
    // An unknown version is refused.
    std::vector<WORD> bad = {7, 0, MF_END, 1, 0};
    EXPECT_EQ(LoadMenuIndirectW(bad.data()), nullptr);
}

TEST(MenuTemplate, MissingResource) {
    SetLastError(0);
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(4321)), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_NAME_NOT_FOUND);
    // An accelerator table is not a menu.
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(IDA_MAIN)), nullptr);
}

}  // namespace

TEST(MenuTemplate, ClassMenuIsLoadedForTopLevelWindowsOnly) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = TAV_EXE_INSTANCE;
    wc.lpszMenuName = MAKEINTRESOURCEW(IDM_MAIN);
    wc.lpszClassName = L"MenuTemplateClassMenu";
    ASSERT_NE(RegisterClassW(&wc), 0);
    // No menu is passed, so the window has to load the one named by its class.
    HWND top = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, nullptr, nullptr,
                               TAV_EXE_INSTANCE, nullptr);
    ASSERT_NE(top, nullptr);
    HMENU bar = GetMenu(top);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), GetMenuItemCount(LoadMenuW(TAV_EXE_INSTANCE, MAKEINTRESOURCEW(IDM_MAIN))));
    // A menu given at creation wins; a child's "menu" is its id.
    HMENU own = CreateMenu();
    HWND second = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, nullptr, own,
                                  TAV_EXE_INSTANCE, nullptr);
    EXPECT_EQ(GetMenu(second), own);
    // The same argument means something else with WS_CHILD: 7 is stored as the control id and no
    // menu is loaded or attached.
    HWND child = CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD, 0, 0, 20, 20, top, (HMENU)7, TAV_EXE_INSTANCE,
                                 nullptr);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    DestroyWindow(second);
    DestroyWindow(top);
    EXPECT_FALSE(IsMenu(bar));  // destroyed with its window
}

TEST(MenuTemplate, MenusGoWithTheWindowEvenIfItsProcedureKeepsNcDestroy) {
    WNDCLASSW wc{};
    // Swallowing WM_NCDESTROY keeps it from DefWindowProc, so the menus can be freed only if
    // destroying the window does it without help from the procedure.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_NCDESTROY) return 0;  // never reaches DefWindowProc
        return DefWindowProcW(h, m, w, l);
    };
    wc.lpszClassName = L"MenuTemplateKeepsNcDestroy";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HMENU bar = CreateMenu();
    HWND top = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, nullptr, bar, nullptr,
                               nullptr);
    ASSERT_NE(top, nullptr);
    // Asking for the system menu gives the window its own copy, so that there are two menus, bar
    // and sys, to be cleaned up.
    HMENU sys = GetSystemMenu(top, FALSE);
    ASSERT_NE(sys, nullptr);
    DestroyWindow(top);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(sys));
}
