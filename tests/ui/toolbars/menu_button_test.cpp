// The toolbar menu button: menus in and out, its archive (palette fields
// gated alike both ways, sub-items checked and bounded), copies and
// accessibility, and pixel probes of its drawing as a menu item and on a bar.
#include "MenuButtonProbe.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include "../foundation/StripTestSupport.h"
#include "core/file.h"
#include "ole/oleacc.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "afx/docview.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

// A serialisable record that is no menu button.
class CMenuForeignRecord : public CObject {
    // The runtime class data added here lets an archive store the record and create it again by
    // class name. That makes it a well-formed entry in a byte stream, so a button that refuses it
    // does so because of its class and not because the bytes are broken.
    DECLARE_SERIAL(CMenuForeignRecord)
public:
    CMenuForeignRecord() = default;
};
IMPLEMENT_SERIAL(CMenuForeignRecord, CObject, 1)

namespace {

using striptest::Canvas;
using striptest::kSentinel;
using MenuBytes = std::vector<BYTE>;

// The test commands have different ids, so an id found in a menu or a sub-item tells which entry
// it came from. They lie below 0xF000, where the SC_ system commands begin, and so do not collide
// with the glyph tests.
constexpr UINT kMenuCmdNew = 0x7F01;
constexpr UINT kMenuCmdOpen = 0x7F02;
constexpr UINT kMenuCmdBold = 0x7F03;
constexpr UINT kMenuCmdLeft = 0x7F04;

// Runs the writer against a storing archive over a memory file and returns the bytes it produced.
// The tests use it both for whole buttons and for hand-made sub-item lists.
MenuBytes MenuStore(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        // The archive buffers what is written. It is closed, and its scope left, before the length
        // is taken; measuring the file earlier could miss bytes still held in the buffer.
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    MenuBytes bytes((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Reads a button from the bytes and turns a thrown CException into FALSE. The bytes are taken by
// value because the memory file works directly on the buffer it is given and needs it writable and
// alive until the load is over.
BOOL MenuLoad(CRuzaToolbarMenuButton& button, MenuBytes bytes) {
    CMemFile file(bytes.data(), (UINT)bytes.size());
    try {
        // The file is declared outside the try block, so it outlives the archive. When Serialize
        // throws, unwinding destroys the archive first, while its file still exists.
        CArchive ar(&file, CArchive::load);
        button.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // An MFC exception is thrown as a pointer and belongs to whoever catches it, so it has to
        // be deleted here or it leaks.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// Fetches a sub-item by position. The index must exist, since FindIndex gives NULL past the end
// and GetAt cannot take that, which is why the tests assert the count first. The cast is
// unchecked, and the returned item still belongs to its button.
CRuzaToolbarMenuButton* MenuSub(const CRuzaToolbarMenuButton& button, int index) {
    return static_cast<CRuzaToolbarMenuButton*>(button.GetCommands().GetAt(button.GetCommands().FindIndex(index)));
}

// File, separator, Recent (a sub-menu with one disabled item), a checked
// radio item starting a new column, and New as the default item.
HMENU MenuSample() {
    HMENU recent = ::CreatePopupMenu();
    ::AppendMenu(recent, MF_STRING | MF_GRAYED, kMenuCmdOpen, L"&Open\tCtrl+O");
    // The positions matter to the callers: 0 is New, 1 the separator, 2 Recent and 3 Left. The
    // radio call below addresses Left by position, while the default item is set by command id
    // because its last argument is FALSE.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, kMenuCmdNew, L"&New");
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_POPUP, (UINT_PTR)recent, L"&Recent");
    ::AppendMenu(menu, MF_STRING | MF_MENUBREAK, kMenuCmdLeft, L"&Left");
    ::CheckMenuRadioItem(menu, 3, 3, 3, MF_BYPOSITION);
    ::SetMenuDefaultItem(menu, kMenuCmdNew, FALSE);
    // The caller owns the returned menu. Recent was attached with MF_POPUP, so destroying the
    // outer menu destroys it too, and it must not be destroyed separately.
    return menu;
}

// Puts a workspace with the given version in place for as long as the object lives. Serialize is
// not handed the workspace, so a test controls the version by having one of these alive, or none,
// around the call.
struct MenuWorkspace {
    MenuWorkspace(int major, int minor) {
        ws.m_nMajorVersion = major;
        ws.m_nMinorVersion = minor;
    }
    CRuzaAppWorkspace ws;
};

}  // namespace

// Takes the sample menu through a whole round: a Windows menu into sub-items, the sub-items back
// into a new menu, and the button into a copy. States are checked after each step, so a failure
// shows which direction lost them.
TEST(MenuButtonModel, MenusComeInAndGoOutWithTheirStates) {
    HMENU menu = MenuSample();
    CRuzaToolbarMenuButton button((UINT)-1, menu, -1, L"&File");
    ASSERT_EQ(4, (int)button.GetCommands().GetCount());
    EXPECT_EQ(kMenuCmdNew, MenuSub(button, 0)->m_nID);
    EXPECT_TRUE(MenuSub(button, 0)->IsDefaultItem());
    // A separator is recognised by command id 0, and an entry that opens a sub-menu by id -1. The
    // same two ids are used when the tests build buttons by hand.
    EXPECT_EQ(0u, MenuSub(button, 1)->m_nID);
    EXPECT_EQ((UINT)-1, MenuSub(button, 2)->m_nID);
    ASSERT_EQ(1, (int)MenuSub(button, 2)->GetCommands().GetCount());
    const CRuzaToolbarMenuButton* open = MenuSub(*MenuSub(button, 2), 0);
    // The tab and the accelerator stay part of the item's text; they are not split off when the
    // menu is read.
    EXPECT_EQ(CString(L"&Open\tCtrl+O"), open->m_strText);
    EXPECT_NE(0u, open->m_nStyle & CRuzaToolbarButton::kStyleDisabled);
    const CRuzaToolbarMenuButton* left = MenuSub(button, 3);
    EXPECT_NE(0u, left->m_nStyle & CRuzaToolbarButton::kStyleChecked);
    EXPECT_NE(0u, left->m_nStyle & CRuzaToolbarMenuButton::kStyleColumnBreak);
    EXPECT_TRUE(left->IsRadio());
    // Each item gets its own text, the separator none, and only New is the
    // default.
    const struct {
        int index;
        const wchar_t* text;
    } texts[] = {{0, L"&New"}, {1, L""}, {2, L"&Recent"}, {3, L"&Left"}};
    for (const auto& t : texts) {
        EXPECT_EQ(CString(t.text), MenuSub(button, t.index)->m_strText) << t.index;
        // IsDefaultItem returns a BOOL, so it is compared with FALSE first. That way two real
        // bools are matched, whatever non-zero value stands for true.
        EXPECT_EQ(t.index == 0, MenuSub(button, t.index)->IsDefaultItem() != FALSE) << t.index;
    }
    EXPECT_FALSE(left->m_nStyle & CRuzaToolbarButton::kStyleDisabled);
    // Recent stands beside a checked item and holds a disabled one. Neither state may leak to it
    // from its neighbour or from its child.
    EXPECT_FALSE(MenuSub(button, 2)->m_nStyle & (CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStyleDisabled));

    // The new menu belongs to the test, which destroys it separately from the sample it was
    // derived from.
    HMENU out = button.CreateMenu();
    ASSERT_NE((HMENU)NULL, out);
    ASSERT_EQ(4, ::GetMenuItemCount(out));
    // FALSE asks for the command id instead of the position, and GMDI_USEDISABLED makes a disabled
    // default item count as well.
    EXPECT_EQ(kMenuCmdNew, ::GetMenuDefaultItem(out, FALSE, GMDI_USEDISABLED));
    EXPECT_EQ(0u, ::GetMenuItemID(out, 1));
    HMENU sub = ::GetSubMenu(out, 2);
    ASSERT_NE((HMENU)NULL, sub);
    EXPECT_EQ(kMenuCmdOpen, ::GetMenuItemID(sub, 0));
    // Either flag is accepted, because both MF_DISABLED and MF_GRAYED mean that the item cannot be
    // chosen.
    EXPECT_NE(0u, ::GetMenuState(sub, 0, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED));
    const UINT leftState = ::GetMenuState(out, 3, MF_BYPOSITION);
    EXPECT_NE(0u, leftState & MF_CHECKED);
    EXPECT_NE(0u, leftState & MF_MENUBREAK);
    EXPECT_NE(0u, leftState & MFT_RADIOCHECK) << "the radio mark goes out too";
    ::DestroyMenu(out);
    ::DestroyMenu(menu);

    // A copy keeps the default item and owns sub-items of its own.
    CRuzaToolbarMenuButton copy;
    copy.CopyFrom(button);
    EXPECT_TRUE(copy.CompareWith(button));
    EXPECT_TRUE(MenuSub(copy, 0)->IsDefaultItem());
    EXPECT_NE(MenuSub(copy, 0), MenuSub(button, 0));
    // Changing an id in the copy must make the two unequal. This shows that CompareWith looks into
    // the sub-items, and the differing pointers above show that the change did not also reach the
    // original.
    MenuSub(copy, 2)->m_nID = kMenuCmdBold;
    EXPECT_FALSE(copy.CompareWith(button));
    EXPECT_FALSE(CRuzaToolbarMenuButton((UINT)-1, NULL, -1).CompareWith(CRuzaToolbarButton((UINT)-1)))
        << "a button of another kind is not equal";

    // A text longer than the read limit is cut one short of it.
    HMENU longMenu = ::CreatePopupMenu();
    // 1500 characters go in and 1023 come out: a limit of 1024 less one place for the terminating
    // null.
    const CString longText(L'x', 1500);
    ::AppendMenu(longMenu, MF_STRING, kMenuCmdNew, longText);
    CRuzaToolbarMenuButton longButton((UINT)-1, longMenu, -1, L"Long");
    ASSERT_EQ(1, (int)longButton.GetCommands().GetCount());
    EXPECT_EQ(longText.Left(1023), MenuSub(longButton, 0)->m_strText);
    ::DestroyMenu(longMenu);

    // A command without sub-items makes no menu; an invalid handle no items.
    EXPECT_EQ((HMENU)NULL, CRuzaToolbarMenuButton(kMenuCmdNew, NULL, -1).CreateMenu());
    CRuzaToolbarMenuButton invalid;
    EXPECT_EQ(0, invalid.CreateFromMenu((HMENU)(UINT_PTR)0x7777));
}

// A sub-menu kind whose menus the test watches; a broken one hands out a
// handle that is no menu.
class CWatchedMenuButton : public CRuzaToolbarMenuButton {
    DECLARE_SERIAL(CWatchedMenuButton)
public:
    // Stands in for the sub-menu maker of another button kind. Normally it returns a real menu and
    // notes its handle; when broken it returns a value that is not a menu, which makes attaching
    // it to the parent menu fail.
    HMENU CreateMenu() const override {
        if (m_bBroken) return (HMENU)(UINT_PTR)0x5EED;
        m_hMade = ::CreatePopupMenu();
        ::AppendMenu(m_hMade, MF_STRING, 0x7F09, L"Made");
        return m_hMade;
    }
    BOOL m_bBroken = FALSE;
    // Notes the last menu made, without owning it. It is not cleared when that menu is destroyed,
    // which is what lets the test ask IsMenu about it afterwards. It is mutable because CreateMenu
    // is const.
    mutable HMENU m_hMade = NULL;
};
IMPLEMENT_SERIAL(CWatchedMenuButton, CRuzaToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

TEST(MenuButtonModel, SubMenusComeFromEachKindAndAFailedAppendLeavesNothing) {
    CRuzaToolbarMenuButton top((UINT)-1, NULL, -1, L"Top");
    // The sub-items are handed over to the top button, which owns them from then on; the test
    // keeps the pointer just to look at the recorded handle.
    auto* good = new CWatchedMenuButton;
    good->m_nID = (UINT)-1;
    good->m_strText = L"Good";
    top.AddSubItem(good);
    HMENU out = top.CreateMenu();
    ASSERT_NE((HMENU)NULL, out);
    EXPECT_EQ(good->m_hMade, ::GetSubMenu(out, 0)) << "the item's own kind made its sub-menu";
    ::DestroyMenu(out);

    // The broken item is added after the good one, so the good item's sub-menu already hangs in
    // the half-built menu when the failure comes. A failed CreateMenu has to return NULL and take
    // that part down as well.
    auto* broken = new CWatchedMenuButton;
    broken->m_nID = (UINT)-1;
    broken->m_bBroken = TRUE;
    top.AddSubItem(broken);
    EXPECT_EQ((HMENU)NULL, top.CreateMenu());
    ASSERT_NE((HMENU)NULL, good->m_hMade);
    EXPECT_FALSE(::IsMenu(good->m_hMade)) << "the sub-menu made before the failure is destroyed with its menu";
}

TEST(MenuButtonModel, NestedMenusStopAtTheDepthLimit) {
    // Forty menus, each the only item of the one above.
    HMENU inner = ::CreatePopupMenu();
    ::AppendMenu(inner, MF_STRING, kMenuCmdNew, L"Deep");
    // The chain is built from the inside out: each round wraps the menu so far in a new one that
    // owns it. With the innermost menu that makes 41, and destroying the last outer one frees the
    // whole chain.
    HMENU top = inner;
    for (int i = 0; i < 40; ++i) {
        HMENU outer = ::CreatePopupMenu();
        ::AppendMenu(outer, MF_POPUP, (UINT_PTR)top, L"Level");
        top = outer;
    }
    CRuzaToolbarMenuButton button((UINT)-1, top, -1);
    int depth = 0;
    // Counts the buttons that have sub-items, starting with the outermost, and stops at the first
    // one without. The emptiness check comes before MenuSub, which needs an existing index 0.
    // Menus nested deeper than the limit were left out when the button was filled.
    for (const CRuzaToolbarMenuButton* item = &button; !item->GetCommands().IsEmpty(); item = MenuSub(*item, 0))
        ++depth;
    EXPECT_EQ(CRuzaToolbarMenuButton::kMaxMenuDepth, depth);
    // The shortened tree must still give a usable menu; cutting off the deep levels is not a
    // failure.
    HMENU out = button.CreateMenu();
    ASSERT_NE((HMENU)NULL, out);
    ::DestroyMenu(out);
    ::DestroyMenu(top);
}

// Writes and reads the same palette button under several workspace versions. The palette fields
// are in the archive just for some versions, so writer and reader must decide alike, or the reader
// takes the wrong bytes for what follows.
TEST(MenuButtonModel, PaletteFieldsAreGatedAlikeForWritingAndReading) {
    CRuzaToolbarMenuButton source((UINT)-1, NULL, -1, L"Palette");
    // Three rows differ from the one row a freshly made button reports, so a 3 after loading can
    // only have come out of the archive.
    source.SetPalette(TRUE, 3);
    source.AddSubItem(new CRuzaToolbarMenuButton(kMenuCmdNew, NULL, -1, L"Child"));
    // The version is compared as one number, major in the high word and minor in the low. 6.51 is
    // 0x60033 and has no palette fields, 6.52 is 0x60034 and has them; 7.0 is exactly 0x70000 and
    // lacks them again, while 7.1, 0x70001, has them.
    const struct {
        int major, minor;  // -1: no workspace
        BOOL palette;
    } cases[] = {
        {-1, -1, FALSE}, {6, 51, FALSE}, {6, 52, TRUE}, {7, 0, FALSE} /* 0x70000 */, {7, 1, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minor);
        // The workspace stays alive through both the store and the load, so both see the same
        // version. It goes at the end of the round, before the next case sets up its own or, as in
        // the first case, runs without one.
        std::unique_ptr<MenuWorkspace> workspace;
        if (c.major >= 0) workspace = std::make_unique<MenuWorkspace>(c.major, c.minor);
        MenuBytes bytes;
        CRuzaToolbarMenuButton loaded;
        bytes = MenuStore([&](CArchive& ar) { source.Serialize(ar); });
        ASSERT_TRUE(MenuLoad(loaded, bytes));
        EXPECT_EQ(c.palette, loaded.IsPaletteMode());
        EXPECT_EQ(c.palette ? 3 : 1, loaded.GetPaletteRows());
        // The sub-item count follows the palette fields. If one side handled those fields and the
        // other did not, the count would be read from the wrong place and this child would not
        // come back.
        ASSERT_EQ(1, (int)loaded.GetCommands().GetCount()) << "the sub-items are read from their own bytes";
        EXPECT_EQ(CString(L"Child"), MenuSub(loaded, 0)->m_strText);
    }
}

TEST(MenuButtonModel, SubItemsOfTheWrongKindTooDeepOrSharedAreRefused) {
    const MenuBytes head = MenuStore([](CArchive& ar) { CRuzaToolbarMenuButton((UINT)-1, NULL, -1, L"Top").Serialize(ar); });
    // The button's own part without its sub-item count (the last two bytes).
    const MenuBytes prefix(head.begin(), head.end() - 2);
    // Joins the button's own part to a list written by a separate archive. Repeated objects are
    // stored as numbers that count from the start of an archive, so the joined bytes stay readable
    // as long as the button's own part contains no objects.
    auto withItems = [&](const std::function<void(CArchive&)>& items) {
        MenuBytes bytes = prefix;
        const MenuBytes tail = MenuStore(items);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    CMenuForeignRecord foreign;
    CRuzaToolbarMenuButton child(kMenuCmdNew, NULL, -1, L"Child");
    // Each list is well formed up to the point named, so the load has to fail for that reason. The
    // huge count has no entries behind it at all, and the truncated list announces three entries
    // but holds one.
    const struct {
        const char* what;
        MenuBytes bytes;
    } cases[] = {
        {"a record of another class", withItems([&](CArchive& ar) {
             ar.WriteCount(1);
             ar.WriteObject(&foreign);
         })},
        {"a null entry", withItems([&](CArchive& ar) {
             ar.WriteCount(1);
             ar.WriteObject(NULL);
         })},
        {"the same object twice", withItems([&](CArchive& ar) {
             // The second write of an object is stored as a reference to the first, so reading
             // returns the same pointer twice. A list that accepted both would own one object
             // twice and delete it twice.
             ar.WriteCount(2);
             ar.WriteObject(&child);
             ar.WriteObject(&child);
         })},
        {"a huge count", withItems([&](CArchive& ar) { ar.WriteCount(0x7FFFFFFF); })},
        {"a truncated list", withItems([&](CArchive& ar) {
             ar.WriteCount(3);
             ar.WriteObject(&child);
         })},
    };
    for (const auto& c : cases) {
        // The target starts with a sub-item of its own, so the test can tell a refused load from
        // one that emptied or half filled the list first. New sub-items may replace the old ones
        // only once the whole list has been read.
        CRuzaToolbarMenuButton target((UINT)-1, NULL, -1, L"Kept");
        target.AddSubItem(new CRuzaToolbarMenuButton(kMenuCmdOpen, NULL, -1, L"Old"));
        EXPECT_FALSE(MenuLoad(target, c.bytes)) << c.what;
        ASSERT_EQ(1, (int)target.GetCommands().GetCount()) << c.what;
        EXPECT_EQ(kMenuCmdOpen, MenuSub(target, 0)->m_nID) << c.what << ": the old sub-items stay";
    }

    // Forty levels are written but refused past the limit; 32 are read.
    auto chain = [](int levels) {
        // Builds a chain of the given number of buttons, the last one without sub-items: 32 levels
        // are the top button and 31 below it. This count includes the leaf, unlike the depth loop
        // for menus above, which counts only buttons that have sub-items. The caller owns the top
        // button and through it the rest.
        auto* top = new CRuzaToolbarMenuButton((UINT)-1, NULL, -1, L"L");
        CRuzaToolbarMenuButton* at = top;
        for (int i = 1; i < levels; ++i) {
            auto* next = new CRuzaToolbarMenuButton((UINT)-1, NULL, -1, L"L");
            at->AddSubItem(next);
            at = next;
        }
        return top;
    };
    // 32 and 33 lie on either side of the limit, so a check that is off by one fails here; 40 is
    // well beyond it. Storing has no such limit, which is how the test gets bytes that are too
    // deep.
    for (int levels : {32, 33, 40}) {
        std::unique_ptr<CRuzaToolbarMenuButton> deep(chain(levels));
        const MenuBytes bytes = MenuStore([&](CArchive& ar) { deep->Serialize(ar); });
        CRuzaToolbarMenuButton target;
        EXPECT_EQ(levels <= CRuzaToolbarMenuButton::kMaxMenuDepth, MenuLoad(target, bytes)) << levels;
    }
}

TEST(MenuButtonModel, ACheckedDisabledItemIsAnnouncedAsSuch) {
    CRuzaToolbarMenuButton item(kMenuCmdNew, NULL, -1, L"&New");
    item.m_nStyle = CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStyleDisabled;
    CRuzaAccessibilityData data;
    ASSERT_TRUE(item.SetAccessibleData(NULL, data));
    // The sum is unavailable 0x1, checked 0x10 and focusable 0x100000. Focused would add 0x4.
    EXPECT_EQ(0x100011u, (UINT)data.m_dwAccState) << "focusable, not focused: no bar highlights it";
    EXPECT_EQ(ROLE_SYSTEM_MENUITEM, data.m_nAccRole);
    EXPECT_EQ(CString(L"Open"), data.m_strAccDefAction) << "not in a menu";
    EXPECT_EQ(CString(L"RuzaToolbarMenuButton"), data.m_strAccHelp);
}

// ---------------------------------------------------------------- drawing

namespace {

class MenuItemDraw : public striptest::StripTest {
protected:
    // Draws the item into (0, 0, 200, 22) without backgrounds: only glyphs,
    // images and texts leave ink.
    void Draw(CRuzaToolbarMenuButton& item, Canvas& canvas, BOOL highlight = FALSE) {
        // The rectangle is stored in the item as well as passed on, so both agree. The font has to
        // be selected beforehand, and the previous one is put back because the canvas must not be
        // left with a borrowed font.
        item.m_rect = CRect(0, 0, 200, 22);
        CFont* previous = canvas.Dc()->SelectObject(&GetGlobalData().fontRegular);
        item.DrawMenuItem(canvas.Dc(), item.m_rect, NULL, FALSE, highlight, FALSE, TRUE);
        canvas.Dc()->SelectObject(previous);
    }
    // Counts the pixels that no longer have the sentinel colour. The rectangle must lie inside the
    // canvas, and its right and bottom edges are not counted, as usual for a CRect.
    static int Ink(Canvas& canvas, CRect rect) {
        int ink = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                ink += canvas.At(x, y) != kSentinel ? 1 : 0;
        return ink;
    }
    // The image column, and where the text starts.
    static CRect ImageColumn() {
        // The column starts one margin in and is one margin wider than the image. With a margin of
        // 3 and images 16 wide it runs from 3 to 22, 19 pixels, and a centred image starts at 3 +
        // 1 = 4.
        const int m = CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
        return CRect(m, 0, m + CRuzaToolBar::GetMenuImageSize().cx + m, 22);
    }
    static int RightmostInk(Canvas& canvas) {
        // Searches columns from the right edge of a 200 x 22 canvas and stops at the first one
        // with ink. The result is -1 if nothing was drawn, so a "greater than" check also proves
        // that there was some drawing.
        for (int x = 199; x >= 0; --x)
            for (int y = 0; y < 22; ++y)
                if (canvas.At(x, y) != kSentinel) return x;
        return -1;
    }
};

}  // namespace

TEST_F(MenuItemDraw, CheckAndRadioMarksFillTheImageColumn) {
    const CRect column = ImageColumn();
    Canvas plain(200, 22), check(200, 22), radio(200, 22);
    CRuzaToolbarMenuButton item(kMenuCmdNew, NULL, -1, L"");
    Draw(item, plain);
    item.m_nStyle = CRuzaToolbarButton::kStyleChecked;
    Draw(item, check);
    // The checked style set above stays on; SetRadio merely changes which mark stands for it.
    item.SetRadio();
    EXPECT_TRUE(item.IsRadio());
    Draw(item, radio);
    EXPECT_EQ(0, Ink(plain, column));
    EXPECT_GT(Ink(check, column), 0);
    EXPECT_GT(Ink(radio, column), 0);
    BOOL differ = FALSE;
    for (int y = 0; y < 22; ++y)
        for (int x = column.left; x < column.right; ++x)
            differ |= check.At(x, y) != radio.At(x, y);
    EXPECT_TRUE(differ) << "the radio dot is not the check mark";
    // The count starts one pixel after the column, so the edge of the frame around the mark is not
    // taken for text.
    for (Canvas* canvas : {&plain, &check, &radio})
        EXPECT_EQ(0, Ink(*canvas, CRect(column.right + 1, 0, 200, 22))) << "no text, no arrow";
}

TEST_F(MenuItemDraw, SystemCommandsWithoutImagesShowTheirGlyphs) {
    const CRect column = ImageColumn();
    // Keeps the image column of each command drawn so far. Each new one is compared with those
    // before it, so the four glyphs are checked in six pairs.
    std::vector<std::vector<COLORREF>> seen;
    for (UINT id : {(UINT)SC_CLOSE, (UINT)SC_MINIMIZE, (UINT)SC_MAXIMIZE, (UINT)SC_RESTORE}) {
        Canvas canvas(200, 22);
        CRuzaToolbarMenuButton item(id, NULL, -1, L"");
        Draw(item, canvas);
        EXPECT_GT(Ink(canvas, column), 0) << id;
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 22; ++y)
            for (int x = column.left; x < column.right; ++x)
                pixels.push_back(canvas.At(x, y));
        for (const auto& other : seen)
            EXPECT_NE(other, pixels) << id << ": each command has its own glyph";
        seen.push_back(pixels);
    }
    Canvas other(200, 22);
    // A system command without a glyph must leave the column empty and not borrow one of the other
    // four.
    CRuzaToolbarMenuButton item(SC_SIZE, NULL, -1, L"");
    Draw(item, other);
    EXPECT_EQ(0, Ink(other, column)) << "other system commands have none";
}

TEST_F(MenuItemDraw, DrawingLeavesTheDcAsItWas) {
    Canvas canvas(200, 22);
    CDC* dc = canvas.Dc();
    CFont* font = dc->SelectObject(&GetGlobalData().fontRegular);
    // An unusual text colour and the opaque mode are set first, so a drawing routine that changes
    // either one and does not put it back is noticed.
    dc->SetTextColor(RGB(1, 2, 3));
    dc->SetBkMode(OPAQUE);
    // The ids lead through different ways of drawing: a plain command, an entry with a sub-menu
    // arrow, a label and a system command with its glyph. Each must restore the DC by itself.
    for (UINT id : {(UINT)kMenuCmdNew, (UINT)-1, (UINT)-2, (UINT)SC_CLOSE}) {
        CRuzaToolbarMenuButton item(id, NULL, -1, L"&Item\tCtrl+I");
        item.m_nStyle = CRuzaToolbarButton::kStyleChecked;
        item.m_rect = CRect(0, 0, 200, 22);
        // Unlike Draw, this passes FALSE last and TRUE for the highlight, so the background and
        // highlight drawing are covered too.
        item.DrawMenuItem(dc, item.m_rect, NULL, FALSE, TRUE, FALSE, FALSE);
        EXPECT_EQ(RGB(1, 2, 3), dc->GetTextColor()) << id;
        EXPECT_EQ(OPAQUE, dc->GetBkMode()) << id;
        // The fonts are compared by handle because GetCurrentFont may return a temporary wrapper
        // object.
        EXPECT_EQ(GetGlobalData().fontRegular.GetSafeHandle(), dc->GetCurrentFont()->GetSafeHandle()) << id;
    }
    dc->SelectObject(font);
}

TEST_F(MenuItemDraw, TextAcceleratorArrowAndDefaultItem) {
    Canvas plain(200, 22);
    CRuzaToolbarMenuButton item(kMenuCmdNew, NULL, -1, L"New");
    Draw(item, plain);
    // Runs from the end of the image column to x = 120. The short text is checked to end before
    // that, so the ink counted here is the whole text and can be compared with the bold one
    // further down.
    const CRect text(ImageColumn().right, 0, 120, 22);
    const int plainInk = Ink(plain, text);
    EXPECT_GT(plainInk, 0);
    EXPECT_LT(RightmostInk(plain), 120);

    Canvas accel(200, 22);
    CRuzaToolbarMenuButton withKey(kMenuCmdNew, NULL, -1, L"New\tCtrl+N");
    Draw(withKey, accel);
    const int glyph = CRuzaMenuGlyphImages::GetSize().cx;
    EXPECT_GT(RightmostInk(accel), 150) << "the accelerator is right-aligned";
    // Text has to stop where the arrow column begins, even though this item has no arrow. With a
    // glyph 9 wide the last inked pixel may be at 200 - 9 - 3 = 188; the arrow checked below must
    // go past that.
    EXPECT_LT(RightmostInk(accel), 200 - glyph - 3 + 1) << "left of the arrow column";

    Canvas arrow(200, 22);
    CRuzaToolbarMenuButton sub((UINT)-1, NULL, -1, L"New");
    Draw(sub, arrow);
    EXPECT_GT(RightmostInk(arrow), 200 - glyph - 3) << "the sub-menu arrow sits at the right edge";

    // The bar's default item is drawn in the bold font: more ink.
    CRuzaPopupMenuBar bar;
    // The item does not know that it is the default one. It finds that out by comparing its id
    // with the one set in the bar it is attached to, so the attachment has to come before the
    // drawing.
    bar.m_uiDefaultMenuCmdId = kMenuCmdNew;
    CRuzaToolbarMenuButton bold(kMenuCmdNew, NULL, -1, L"New");
    bold.OnChangeParentWnd(&bar);
    Canvas boldCanvas(200, 22);
    Draw(bold, boldCanvas);
    EXPECT_GT(Ink(boldCanvas, text), plainInk);
    bold.OnChangeParentWnd(NULL);
}

TEST_F(MenuItemDraw, LabelsEllipsisAndKeyboardCues) {
    // A label fills its whole rectangle and writes no image column.
    Canvas label(200, 22);
    CRuzaToolbarMenuButton title((UINT)-2, NULL, -1, L"Recent");
    Draw(title, label);
    // 200 x 22 is 4400, so not one pixel keeps the sentinel colour. A label paints its own
    // background even though Draw asks for none.
    EXPECT_EQ(200 * 22, Ink(label, CRect(0, 0, 200, 22)));

    // A text that does not fit ends in "..." inside the rectangle.
    CRuzaToolbarMenuButton longItem(kMenuCmdNew, NULL, -1,
                                    L"A very long menu text that cannot fit into two hundred pixels at all");
    Canvas full(400, 22);
    longItem.m_rect = CRect(0, 0, 400, 22);
    // Set by hand because nothing in this test measures the text beforehand. The flag tells the
    // drawing to shorten the text; the 200 pixel rectangle comes from Draw.
    longItem.m_bTextFits = FALSE;
    Canvas cut(200, 22);
    Draw(longItem, cut);
    EXPECT_GT(RightmostInk(cut), 150);
    EXPECT_LT(RightmostInk(cut), 200);

    // "&Open" shows no underline until the keyboard cues are on.
    CRuzaSystemData& data = GetGlobalData();
    // The cue setting is global, so it is saved here and put back as soon as the three drawings
    // are done, before the checks. Otherwise later tests would draw with this test's setting.
    const BOOL cues = data.showKeyboardCues;
    CRuzaToolbarMenuButton open(kMenuCmdOpen, NULL, -1, L"&Open");
    CRuzaToolbarMenuButton bare(kMenuCmdOpen, NULL, -1, L"Open");
    data.showKeyboardCues = FALSE;
    Canvas hidden(200, 22), plainCanvas(200, 22);
    Draw(open, hidden);
    Draw(bare, plainCanvas);
    data.showKeyboardCues = TRUE;
    Canvas shown(200, 22);
    Draw(open, shown);
    data.showKeyboardCues = cues;
    const CRect all(0, 0, 200, 22);
    // The bare "Open" has the same letters without the ampersand. Equal ink therefore means that
    // the marked text shows neither an underline nor the ampersand itself.
    EXPECT_EQ(Ink(plainCanvas, all), Ink(hidden, all)) << "no underline without cues";
    EXPECT_GT(Ink(shown, all), Ink(hidden, all)) << "the underline shows with cues";
}

// An item without a shown image tries its images, and keeps what it found:
// it shows that image from now on. Without any image its flags stay.
TEST_F(MenuItemDraw, PaintingKeepsTheImageAnItemFoundAndClearsAPalettesCheck) {
    const struct {
        const char* what;
        UINT id;
        int userImage, image;
        BOOL shown, user;
    } cases[] = {
        {"a user image", 0x7F41, 2, -1, TRUE, TRUE},
        {"a default image", 0x7F42, -1, 3, TRUE, FALSE},
        {"no image", 0x7F43, -1, -1, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        CRuzaToolbarMenuButton item(c.id, NULL, c.image, L"New");
        item.m_iUserImage = c.userImage;
        // Both flags start off, so one that is on afterwards was set by the drawing. A user image
        // must turn on both, a default image only m_bImage.
        item.m_bImage = FALSE;
        item.m_bUserButton = FALSE;
        ASSERT_EQ(c.image, item.m_iImage) << c.what;
        Canvas canvas(200, 22);
        Draw(item, canvas);
        EXPECT_EQ(c.shown, item.m_bImage) << c.what;
        EXPECT_EQ(c.user, item.m_bUserButton) << c.what;
    }

    // A checked palette drop-down painted on a bar loses its check for good.
    CRuzaToolbarMenuButton palette(kMenuCmdBold, NULL, -1, L"Bold");
    palette.SetPalette(TRUE);
    palette.m_nStyle = CRuzaToolbarButton::kStyleChecked;
    Canvas bar(60, 24);
    // OnDraw is the way an item is drawn on a bar, in contrast to DrawMenuItem. The style is read
    // afterwards because the drawing itself takes the check away.
    palette.OnDraw(bar.Dc(), CRect(0, 0, 60, 24), NULL);
    EXPECT_EQ(0u, palette.m_nStyle & CRuzaToolbarButton::kStyleChecked);
}

namespace {
// Notes the states the menu buttons ask their borders in.
class CMenuBorderNotingLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CMenuBorderNotingLook)
public:
    // Notes the state and then lets the base class draw, so the picture is the same as with the
    // ordinary manager.
    void OnDrawMenuButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state, BOOL horz) override {
        dividers.push_back(state);
        CRuzaVisualManager::OnDrawMenuButtonBorder(pDC, button, rect, state, horz);
    }
    void OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override {
        borders.push_back({rect, state});
        CRuzaVisualManager::OnDrawButtonBorder(pDC, button, rect, state);
    }
    // The manager object is created from its runtime class and the tests hold no pointer to it.
    // The notes are therefore static, and a test has to clear them before the drawing it wants to
    // look at.
    static std::vector<int> dividers;
    static std::vector<std::pair<CRect, int>> borders;
};
IMPLEMENT_DYNCREATE(CMenuBorderNotingLook, CRuzaVisualManager)
std::vector<int> CMenuBorderNotingLook::dividers;
std::vector<std::pair<CRect, int>> CMenuBorderNotingLook::borders;
}  // namespace

// The divider between a split button's parts is pressed with the command
// part, never after a click on the arrow.
TEST_F(MenuItemDraw, TheSplitDividerIsNotPressedAfterAClickOnTheArrow) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CMenuBorderNotingLook));
    // The last field lists the states in which the divider is expected to be asked for, in order.
    // An empty list means that no divider is drawn at all, which differs from {0}, a divider drawn
    // in the unpressed state.
    const struct {
        const char* what;
        BOOL onArrow;
        BOOL highlight;
        UINT style;
        std::vector<int> dividers;
    } cases[] = {
        {"hot", FALSE, TRUE, 0, {1}},
        {"pressed on the command", FALSE, FALSE, CRuzaToolbarButton::kStylePressed, {1}},
        {"pressed on the arrow: only the arrow is pressed", TRUE, FALSE, CRuzaToolbarButton::kStylePressed, {}},
        {"hot, clicked on the arrow", TRUE, TRUE, 0, {0}},
    };
    for (const auto& c : cases) {
        CMenuButtonProbe button(kMenuCmdBold, NULL, -1, L"Bold");
        button.AddSubItem(new CRuzaToolbarMenuButton(kMenuCmdLeft, NULL, -1, L"Left"));
        button.SetDrawArrow(TRUE);
        button.SetClickedOnArrow(c.onArrow);
        button.m_nStyle = c.style;
        CMenuBorderNotingLook::dividers.clear();
        Canvas canvas(60, 24);
        button.OnDraw(canvas.Dc(), CRect(0, 0, 60, 24), NULL, TRUE, FALSE, c.highlight);
        EXPECT_EQ(CMenuBorderNotingLook::dividers, c.dividers) << c.what;
    }
    // Puts the default manager back. It is global, so the noting one would otherwise draw in the
    // tests that follow.
    CRuzaVisualManager::SetDefaultManager(NULL);
}

TEST_F(MenuItemDraw, AButtonClickedOnItsArrowLooksPressedOnlyThere) {
    CMenuButtonProbe button(kMenuCmdBold, NULL, -1, L"Bold");
    button.AddSubItem(new CRuzaToolbarMenuButton(kMenuCmdLeft, NULL, -1, L"Left"));
    button.OnChangeParentWnd(NULL);
    button.SetDrawArrow(TRUE);
    button.m_nStyle = CRuzaToolbarButton::kStylePressed;
    const CRect rect(0, 0, 60, 24);
    Canvas arrowClick(60, 24), commandClick(60, 24);
    button.SetClickedOnArrow(TRUE);
    // The two drawings share rectangle, style and sub-items and differ just in where the click
    // was. A difference at (0, 0), which lies in the command part, must therefore come from that.
    button.OnDraw(arrowClick.Dc(), rect, NULL);
    const CRect arrowPart = button.GetArrowRect();
    ASSERT_FALSE(arrowPart.IsRectEmpty());
    button.SetClickedOnArrow(FALSE);
    button.OnDraw(commandClick.Dc(), rect, NULL);
    // Pressed borders put the shadow colour on the top-left edge; the
    // command part's edge differs between the two clicks.
    EXPECT_NE(arrowClick.At(0, 0), commandClick.At(0, 0));
    EXPECT_EQ(CRuzaToolbarButton::kStylePressed, button.m_nStyle) << "the style is the button's own again";
}

namespace {

// The probes look for exactly this colour, so it must differ from the sentinel and from what else
// is drawn. A picture in a single colour also keeps that colour when it is scaled, so it can still
// be found and measured.
constexpr COLORREF kMenuImageColour = RGB(20, 200, 40);

// The smallest rectangle holding every pixel of the image colour on a
// canvas of the given size.
CRect MenuImageInk(const Canvas& canvas, CSize size) {
    // Starts inside out, so the first matching pixel sets all four edges. One pixel at (5, 7)
    // gives (5, 7, 6, 8), a size of 1 x 1. With no match the size comes out negative and cannot
    // equal a real image size.
    CRect ink(size.cx, size.cy, -1, -1);
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if (canvas.At(x, y) == kMenuImageColour) {
                ink.left = std::min<int>(ink.left, x);
                ink.top = std::min<int>(ink.top, y);
                ink.right = std::max<int>(ink.right, x + 1);
                ink.bottom = std::max<int>(ink.bottom, y + 1);
            }
    return ink;
}

// A strip of one 8 x 8 image in a single colour.
class MenuItemImageDraw : public MenuItemDraw {
protected:
    void SetUp() override {
        MenuItemDraw::SetUp();
        // The image size is set before the bitmap is added, because it determines how a strip is
        // divided into images. One 8 x 8 bitmap then makes exactly one image, with index 0, and
        // the bitmap can be deleted at once.
        ASSERT_TRUE(images.SetImageSize(CSize(8, 8)));
        HBITMAP bitmap = striptest::SolidBitmap(8, 8, kMenuImageColour);
        ASSERT_EQ(images.AddImage(bitmap), 0);
        ::DeleteObject(bitmap);
    }
    void DrawWithImages(CRuzaToolbarMenuButton& item, Canvas& canvas, BOOL highlight = FALSE) {
        item.m_rect = CRect(0, 0, 200, 22);
        // The drawing must take place between BeginDraw and EndDraw, both with the same scope
        // object. Otherwise this does the same as Draw, except that it passes the image strip.
        CRuzaImageDrawScope scope;
        ASSERT_TRUE(images.BeginDraw(scope));
        CFont* previous = canvas.Dc()->SelectObject(&GetGlobalData().fontRegular);
        item.DrawMenuItem(canvas.Dc(), item.m_rect, &images, FALSE, highlight, FALSE, TRUE);
        canvas.Dc()->SelectObject(previous);
        images.EndDraw(scope);
    }
    // Counts pixels of one exact colour, while Ink counts whatever is not the sentinel. The
    // difference between the two is the ink that does not belong to the image.
    static int Count(Canvas& canvas, CRect rect, COLORREF colour) {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                n += canvas.At(x, y) == colour ? 1 : 0;
        return n;
    }
    CRuzaToolBarImages images;
};

}  // namespace

TEST_F(MenuItemImageDraw, ACheckedItemWithAnImageShowsTheImageNotTheCheck) {
    const CRect column = ImageColumn();
    CRuzaToolbarMenuButton item(0x7F31, NULL, 0, L"");
    item.m_bImage = TRUE;
    Canvas plain(200, 22);
    DrawWithImages(item, plain);
    // 8 x 8 is 64. Fewer would mean that the image is clipped or partly painted over, more that it
    // was stretched.
    EXPECT_EQ(64, Count(plain, column, kMenuImageColour)) << "the whole image, centred in the column";

    item.m_nStyle = CRuzaToolbarButton::kStyleChecked;
    Canvas checked(200, 22);
    DrawWithImages(item, checked);
    EXPECT_EQ(64, Count(checked, column, kMenuImageColour));
    // Without the image the same item draws a check mark where the image was.
    CRuzaToolbarMenuButton bare(0x7F32, NULL, -1, L"");
    bare.m_nStyle = CRuzaToolbarButton::kStyleChecked;
    Canvas check(200, 22);
    DrawWithImages(bare, check);
    EXPECT_EQ(0, Count(check, column, kMenuImageColour));
    // The pressed frame is drawn in both; the check mark only without the image.
    const int frameAndImage = Ink(checked, column) - Count(checked, column, kMenuImageColour);
    EXPECT_GT(frameAndImage, 0) << "a checked image sits in a pressed frame";
    EXPECT_LT(frameAndImage, Ink(check, column)) << "no check mark beside the image";
}

// Images kept at their own size on a scaled screen: the item's image sits
// in the middle of the wider image column, not at its corner.
TEST_F(MenuItemImageDraw, AnUnscaledImageOnAScaledScreenSitsInTheMiddleOfItsColumn) {
    // Saves three global settings when it is created and puts them back in its destructor. That
    // also works when the ASSERT below leaves the test early.
    struct Scale {
        double dpi = GetGlobalData().dpiScale;
        BOOL scaling = GetGlobalData().imageScaling;
        BOOL noScale = CRuzaToolBar::m_bDontScaleImages;
        ~Scale() {
            GetGlobalData().dpiScale = dpi;
            GetGlobalData().imageScaling = scaling;
            CRuzaToolBar::m_bDontScaleImages = noScale;
        }
    } saved;
    GetGlobalData().dpiScale = 1.5;
    GetGlobalData().imageScaling = TRUE;
    CRuzaToolBar::m_bDontScaleImages = TRUE;
    const CRect column = ImageColumn();
    // The column must be wide enough for the middle and the corner to be different places. At 13
    // pixels, the smallest width that passes, a centred image is already (13 - 8) / 2 = 2 pixels
    // in.
    ASSERT_GT(column.Width(), 8 + 4) << "the column is wider than the image";
    CRuzaToolbarMenuButton item(0x7F33, NULL, 0, L"");
    item.m_bImage = TRUE;
    Canvas canvas(200, 22);
    DrawWithImages(item, canvas);
    const CRect ink = MenuImageInk(canvas, CSize(200, 22));
    EXPECT_EQ(CSize(8, 8), ink.Size()) << "drawn at its own size";
    EXPECT_EQ(column.left + (column.Width() - 8) / 2, ink.left);
    // (22 - 8) / 2 is 7, so the image has to be centred from top to bottom as well.
    EXPECT_EQ((22 - 8) / 2, ink.top);
}

namespace {
// A locked toolbar whose own strip holds one 24 x 24 image.
class CLockedImagesBar : public CRuzaToolBar {
public:
    CLockedImagesBar() {
        m_bLocked = TRUE;
        // Locked bars have sizes of their own, here 30 x 30 buttons with 24 x 24 images. The strip
        // below is given the same image size, so its bitmap counts as a single image.
        SetLockedSizes(CSize(30, 30), CSize(24, 24), TRUE);
        m_ImagesLocked.SetImageSize(CSize(24, 24));
        HBITMAP bitmap = striptest::SolidBitmap(24, 24, kMenuImageColour);
        m_ImagesLocked.AddImage(bitmap);
        ::DeleteObject(bitmap);
    }
};
}  // namespace

// Items of a popup whose related toolbar is locked draw that bar's images
// in the menu's image column, scaled to the menu image size.
TEST_F(MenuItemDraw, ALockedRelatedBarsImagesAreScaledToTheMenuImageSize) {
    CLockedImagesBar locked;
    ASSERT_EQ(locked.m_ImagesLocked.GetCount(), 1);
    CRuzaPopupMenuBar bar;
    bar.m_pRelatedToolbar = &locked;
    CRuzaToolbarMenuButton item(0x7F34, NULL, 0, L"");
    item.m_bImage = TRUE;
    item.OnChangeParentWnd(&bar);
    Canvas canvas(200, 30);
    item.m_rect = CRect(0, 0, 200, 30);
    // No image strip is passed, so image 0 can only come from the related bar that the popup
    // points to.
    item.DrawMenuItem(canvas.Dc(), item.m_rect, NULL, FALSE, FALSE, FALSE, TRUE);
    item.OnChangeParentWnd(NULL);
    const CSize menuImage = CRuzaToolBar::GetMenuImageSize();
    // If both sizes were equal, an image drawn without scaling would pass the check below.
    ASSERT_NE(menuImage, CSize(24, 24));
    const CRect ink = MenuImageInk(canvas, CSize(200, 30));
    EXPECT_EQ(menuImage, ink.Size());
    const int margin = CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
    // The column begins at the margin and is one margin wider than the image, so half of that
    // margin lies to the left of the image. A margin of 3 gives 3 + 1 = 4.
    EXPECT_EQ(margin + margin / 2, ink.left) << "centred in a column of the menu image size";
}

TEST_F(MenuItemDraw, EllipsisAloneWhenNoPrefixFits) {
    CRuzaToolbarMenuButton item(kMenuCmdNew, NULL, -1, L"Wide text");
    item.m_bTextFits = FALSE;
    Canvas canvas(200, 22);
    CFont* previous = canvas.Dc()->SelectObject(&GetGlobalData().fontRegular);
    const CRect column = ImageColumn();
    // The text starts 2 + margin + 3 pixels right of the image frame.
    const int textLeft = column.right + 1 + 2 + CRuzaVisualManager::GetInstance()->GetMenuImageMargin() + 3;
    const int dots = canvas.Dc()->GetTextExtent(_T("...")).cx;
    // Leaves room for the dots and a single pixel more, so no letter of the text fits in front of
    // them.
    item.m_rect = CRect(0, 0, textLeft + dots + 1, 22);
    item.DrawMenuItem(canvas.Dc(), item.m_rect, NULL, FALSE, FALSE, FALSE, TRUE);
    // The expected picture is drawn directly with the same font, colour and vertical centring.
    // Comparing the whole canvas, not just the place of the dots, also shows that no part of a
    // letter was drawn anywhere else.
    Canvas reference(200, 22);
    reference.Dc()->SelectObject(&GetGlobalData().fontRegular);
    reference.Dc()->SetBkMode(TRANSPARENT);
    reference.Dc()->SetTextColor(CRuzaVisualManager::GetInstance()->GetMenuItemTextColor(&item, FALSE, FALSE));
    CRect dotsRect(textLeft, 0, 200, 22);
    reference.Dc()->DrawText(_T("..."), dotsRect, DT_SINGLELINE | DT_VCENTER);
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(reference.At(x, y), canvas.At(x, y)) << x << "," << y;
    canvas.Dc()->SelectObject(previous);
}

TEST_F(MenuItemDraw, TheSubMenuArrowPointsLeftInMirroredMenusAndDownWhenAligned) {
    CRuzaPopupMenuBar ltr, rtl;
    CWnd& host = *new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 300, 100, NULL, NULL));
    // Real windows are needed here because the mirroring comes from the window's extended style.
    // The two bars are alike except for WS_EX_LAYOUTRTL.
    ASSERT_TRUE(ltr.CreateEx(0, AfxRegisterWndClass(0), NULL, WS_CHILD, CRect(0, 0, 200, 22), &host, 1));
    ASSERT_TRUE(rtl.CreateEx(WS_EX_LAYOUTRTL, AfxRegisterWndClass(0), NULL, WS_CHILD, CRect(0, 0, 200, 22), &host, 2));
    // Draws an item without text on the given bar and returns the 30 x 22 pixels at the right
    // edge, where the arrow sits. The canvas itself is not mirrored, so a difference between the
    // two bars comes from the choice of arrow.
    auto arrowPixels = [&](CRuzaPopupMenuBar& bar, BOOL aligned) {
        CRuzaToolbarMenuButton item((UINT)-1, NULL, -1, L"");
        item.OnChangeParentWnd(&bar);
        item.SetMenuOpensDown(aligned);
        Canvas canvas(200, 22);
        Draw(item, canvas);
        item.OnChangeParentWnd(NULL);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 22; ++y)
            for (int x = 170; x < 200; ++x)
                pixels.push_back(canvas.At(x, y));
        return pixels;
    };
    const auto right = arrowPixels(ltr, FALSE);
    const auto left = arrowPixels(rtl, FALSE);
    const auto down = arrowPixels(ltr, TRUE);
    EXPECT_NE(right, left);
    EXPECT_NE(right, down);
    EXPECT_NE(left, down);
    EXPECT_EQ(down, arrowPixels(rtl, TRUE)) << "aligned sub-menus point down either way";
    // The child windows go first, while their parent still exists. The host comes last because
    // destroying its window also deletes the object, and the reference is not valid after that.
    ltr.DestroyWindow();
    rtl.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(MenuItemDraw, TheCustomizeListMarksEntriesThatOpenMenus) {
    const CRect rect(0, 0, 200, 22);
    // Draws the entry as the customize list shows it and returns the strip at the right edge, one
    // menu glyph wide, where the mark for a menu appears. It also checks the reported width on the
    // way.
    auto rightEdge = [&](CRuzaToolbarMenuButton& button) {
        Canvas canvas(200, 22);
        CFont* previous = canvas.Dc()->SelectObject(&GetGlobalData().fontRegular);
        EXPECT_EQ(200, button.OnDrawOnCustomizeList(canvas.Dc(), rect, FALSE)) << "the whole width";
        canvas.Dc()->SelectObject(previous);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 22; ++y)
            for (int x = 200 - CRuzaMenuGlyphImages::GetSize().cx; x < 200; ++x)
                pixels.push_back(canvas.At(x, y));
        return pixels;
    };
    CRuzaToolbarMenuButton command(kMenuCmdNew, NULL, -1, L"New");
    // This has the same id and text as the plain command, so a difference at the right edge can
    // only come from the sub-item.
    CRuzaToolbarMenuButton menu(kMenuCmdNew, NULL, -1, L"New");
    menu.AddSubItem(new CRuzaToolbarMenuButton(kMenuCmdOpen, NULL, -1, L"Open"));
    CRuzaToolbarMenuButton newMenu(0, NULL, -1, L"New Menu");
    const auto plain = rightEdge(command);
    EXPECT_NE(plain, rightEdge(menu));
    EXPECT_NE(plain, rightEdge(newMenu)) << "command 0 is a new, empty menu";
}
