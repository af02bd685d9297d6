// The pieces a menu item reads beside its own fields: the drop-down list
// that draws and measures its items, the sub-menu id pool, the menu bar's
// settings, the tab window's icons by command, the frames' menu-image hook
// and user-defined toolbar range, and where an item's arrow comes from.
#include "ui/toolbars/RuzaDropDownList.h"
#include "ui/toolbars/RuzaSubMenuIDs.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/foundation/RuzaGlobalUIntMap.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/menu.h"

#include "../foundation/StripTestSupport.h"

#include <gtest/gtest.h>

namespace {

using striptest::Canvas;
using striptest::kSentinel;

constexpr UINT kPartsCmdA = 0x7F41;
constexpr UINT kPartsCmdB = 0x7F42;

// Counts the pixels that no longer have the fill colour, leaving out the right and bottom edges as
// CRect does. The canvas must still be filled with kSentinel wherever nothing was drawn.
int PartsInk(Canvas& canvas, CRect rect) {
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            ink += canvas.At(x, y) != kSentinel ? 1 : 0;
    return ink;
}

// A drop-down list that records what it was asked.
class CRecordingList : public CRuzaDropDownList {
public:
    void OnDrawItem(CDC* pDC, CRuzaToolbarMenuButton* item, BOOL highlighted) override {
        m_pDrawn = item;
        m_bHighlighted = highlighted;
        // Passes the call on, so the item is still drawn while the arguments are recorded.
        CRuzaDropDownList::OnDrawItem(pDC, item, highlighted);
    }
    CSize OnGetItemSize(CDC*, CRuzaToolbarMenuButton*, CSize sizeDefault) override {
        m_sizeAsked = sizeDefault;
        // A fixed size that differs from the default the test passes in, so the caller's result
        // shows whose answer was used.
        return CSize(77, 19);
    }
    CRuzaToolbarMenuButton* m_pDrawn = NULL;
    BOOL m_bHighlighted = FALSE;
    CSize m_sizeAsked;
};

class CImageFrame : public CRuzaFrameWnd {
public:
    BOOL OnDrawMenuImage(CDC* pDC, const CRuzaToolbarMenuButton* item, const CRect& rect) override {
        m_pAsked = item;
        // A colour of its own, by which the test recognises the frame's drawing in the image
        // column.
        CBrush brush(RGB(200, 0, 200));
        pDC->FillRect(rect, &brush);
        return TRUE;
    }
    const CRuzaToolbarMenuButton* m_pAsked = NULL;
};

}  // namespace

TEST(MenuParts, ADropDownListDrawsAndMeasuresItsItems) {
    // A frame window deletes itself when its window is destroyed.
    CRecordingList& list = *new CRecordingList;
    // The list turns its mode on by itself; the plain popup bar below needs the flag set by hand.
    EXPECT_TRUE(list.m_bDropDownListMode);
    ASSERT_TRUE(list.CreateEx(0, AfxRegisterWndClass(0), L"list", WS_POPUP, CRect(0, 0, 200, 100), NULL, 0));
    CRuzaPopupMenuBar bar;
    ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), NULL, WS_CHILD, CRect(0, 0, 200, 100), &list, 1));
    CRuzaToolbarMenuButton item(kPartsCmdA, NULL, -1, L"Courier & Co");
    // The item reaches the list through its parent: the bar is the list's child window. The link
    // is made before the first drawing, so that the missing mode flag is what keeps the list from
    // being asked.
    item.OnChangeParentWnd(&bar);
    item.m_rect = CRect(0, 0, 200, 20);

    Canvas canvas(200, 20);
    CFont* font = canvas.Dc()->SelectObject(&GetGlobalData().fontRegular);
    item.DrawMenuItem(canvas.Dc(), item.m_rect, NULL, FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(NULL, list.m_pDrawn) << "only a bar in drop-down list mode hands its items to the list";
    bar.m_bDropDownListMode = TRUE;
    item.DrawMenuItem(canvas.Dc(), item.m_rect, NULL, FALSE, TRUE, FALSE, FALSE);
    EXPECT_EQ(&item, list.m_pDrawn);
    EXPECT_TRUE(list.m_bHighlighted);
    EXPECT_EQ(item.OnCalculateSize(canvas.Dc(), CSize(23, 22), TRUE), CSize(77, 19));

    // The list's own drawing: the text 6 pixels in, no image column.
    Canvas plain(200, 20);
    plain.Dc()->SelectObject(&GetGlobalData().fontRegular);
    // With an opaque background the box behind the text would be painted too and count as ink.
    plain.Dc()->SetBkMode(TRANSPARENT);
    // The qualified call goes past the recording override to the base drawing; the size check
    // below does the same, or it would get 77 by 19.
    list.CRuzaDropDownList::OnDrawItem(plain.Dc(), &item, FALSE);
    EXPECT_EQ(0, PartsInk(plain, CRect(0, 0, 6, 20)));
    EXPECT_GT(PartsInk(plain, CRect(6, 0, 40, 20)), 0);
    EXPECT_EQ(list.CRuzaDropDownList::OnGetItemSize(plain.Dc(), &item, CSize(5, 6)), CSize(5, 6));
    canvas.Dc()->SelectObject(font);
    // Undone from the inside out: the item lets go of the bar, the bar's window goes before its
    // parent's, and the list deletes itself with its window and must not be touched afterwards.
    item.OnChangeParentWnd(NULL);
    bar.DestroyWindow();
    list.DestroyWindow();
}

TEST(MenuParts, SubMenuIdsAreWrittenIntoTextsCountedAndFreed) {
    // The pool holds four ids, 0x9000 to 0x9003 with both ends included.
    CRuzaSubMenuIDs ids(0x9000, 0x9003);
    CString text = L"&Tools";
    ids.EncodeMenuText(0x9001, text);
    // 0x9001 is 36865 in decimal, written between two \x01 marks before the text. The literal is
    // split because a hex escape would otherwise swallow the digits that follow it.
    EXPECT_EQ(CString(L"\x01" L"36865" L"\x01" L"&Tools"), text);
    EXPECT_EQ(0x9001u, ids.DecodeMenuText(text));
    EXPECT_EQ(CString(L"&Tools"), text);
    // In turn: no text, a lone mark, no digits between the marks, no closing mark, a letter among
    // the digits, and a number too large for a UINT. Each must give 0 and leave the text as it
    // was.
    for (const wchar_t* bad : {L"", L"\x01", L"\x01\x01x", L"\x01" L"12", L"\x01" L"1a\x01x", L"\x01" L"99999999999\x01x"}) {
        CString kept = bad;
        EXPECT_EQ(0u, ids.DecodeMenuText(kept)) << (const wchar_t*)bad;
        EXPECT_EQ(CString(bad), kept);
    }

    HMENU inner = ::CreatePopupMenu();
    ::AppendMenu(inner, MF_STRING, kPartsCmdA, L"A");
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(sub, MF_POPUP | MF_MENUBARBREAK, (UINT_PTR)inner, L"Inner");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_POPUP | MF_GRAYED | MF_MENUBARBREAK, (UINT_PTR)sub, L"Sub");
    ::AppendMenu(menu, MF_STRING, kPartsCmdB, L"B");
    // The walk goes into sub-menus: the item that opens sub gets the first free id, 0x9000, and
    // the one inside it that opens inner gets 0x9001.
    ids.AssignMenuIDs(menu);
    wchar_t buffer[64] = {};
    ::GetMenuString(menu, 0, buffer, 64, MF_BYPOSITION);
    // Decoding strips the id from the string it is given, so it works on a copy and the menu's own
    // text keeps its id.
    CString first = buffer;
    const UINT firstId = ids.DecodeMenuText(first);
    EXPECT_EQ(0x9000u, firstId);
    EXPECT_EQ(CString(L"Sub"), first);
    EXPECT_EQ(sub, ::GetSubMenu(menu, 0)) << "the item still opens its sub-menu";
    EXPECT_NE(0u, ::GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED) << "and keeps its state";
    ::GetMenuString(sub, 0, buffer, 64, MF_BYPOSITION);
    CString second = buffer;
    EXPECT_EQ(0x9001u, ids.DecodeMenuText(second));
    ::GetMenuString(menu, 1, buffer, 64, MF_BYPOSITION);
    EXPECT_EQ(CString(L"B"), CString(buffer)) << "commands get no id";
    EXPECT_EQ(1, ids.GetUseCount(0x9000));
    ids.AssignMenuIDs(menu);
    EXPECT_EQ(1, ids.GetUseCount(0x9000)) << "an item that has an id keeps it";

    // Raises the count to 2. The release below must still bring it to 0, so releasing a menu frees
    // its ids completely and does not just take one use away.
    ids.AddRefID(0x9000, TRUE);
    EXPECT_EQ(2, ids.GetUseCount(0x9000));
    ids.ReleaseMenuIDs(menu);
    EXPECT_EQ(0, ids.GetUseCount(0x9000));
    EXPECT_EQ(0, ids.GetUseCount(0x9001));
    ids.AddRefID(0x9002, TRUE);
    // No menu carries 0x9002, yet it is freed: NULL stands for the pool's ids without regard to a
    // menu.
    ids.ReleaseMenuIDs(NULL);
    EXPECT_EQ(0, ids.GetUseCount(0x9002));
    ::DestroyMenu(menu);

    // A menu button's tear-off id is counted in the pool while it lives.
    EXPECT_EQ(NULL, GetSubMenuIDs()) << "nothing in the system makes a pool";
    // Buttons find the pool through this global pointer. The pool is a local, so the pointer is
    // cleared at the end, after the buttons below are gone and have returned their ids.
    SetSubMenuIDs(&ids);
    {
        CRuzaToolbarMenuButton button((UINT)-1, NULL, -1, L"Tear");
        button.SetTearOff(0x9003);
        EXPECT_TRUE(button.IsTearOffMenu());
        EXPECT_EQ(1, ids.GetUseCount(0x9003));
        CRuzaToolbarMenuButton copy;
        copy.CopyFrom(button);
        EXPECT_EQ(2, ids.GetUseCount(0x9003));
        // A new tear-off id gives the old one back first: 0x9003 falls from 2 uses to the copy's
        // 1, and 0x9002 gets its first.
        button.SetTearOff(0x9002);
        EXPECT_EQ(1, ids.GetUseCount(0x9003));
        EXPECT_EQ(1, ids.GetUseCount(0x9002));
    }
    EXPECT_EQ(0, ids.GetUseCount(0x9002));
    EXPECT_EQ(0, ids.GetUseCount(0x9003));
    SetSubMenuIDs(NULL);
}

TEST(MenuParts, TheMenuBarSettingsAndWhereArrowsComeFrom) {
    EXPECT_FALSE(CRuzaMenuBar::IsShowAllCommands());
    EXPECT_TRUE(CRuzaMenuBar::IsRecentlyUsedMenus());
    // These settings are static, so each change is taken back before the test ends; other tests
    // would see it otherwise.
    CRuzaMenuBar::SetShowAllCommands(TRUE);
    CRuzaMenuBar::SetRecentlyUsedMenus(FALSE);
    EXPECT_TRUE(CRuzaMenuBar::IsShowAllCommands());
    EXPECT_FALSE(CRuzaMenuBar::IsRecentlyUsedMenus());
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    CRuzaMenuBar::SetRecentlyUsedMenus(TRUE);
    EXPECT_FALSE(CRuzaMenuBar::IsHighlightDisabledItems());
    CRuzaMenuBar::SetHighlightDisabledItems(TRUE);
    EXPECT_TRUE(CRuzaMenuBar::IsHighlightDisabledItems());
    CRuzaMenuBar::SetHighlightDisabledItems(FALSE);

    // None of the three bars gets a window. The arrow and the menu mode have to follow from the
    // kind of parent alone.
    CRuzaMenuBar menuBar;
    CRuzaPopupMenuBar popupBar;
    CRuzaToolBar toolbar;
    CRuzaToolbarMenuButton withItems(kPartsCmdA, NULL, -1, L"A");
    withItems.AddSubItem(new CRuzaToolbarMenuButton(kPartsCmdB, NULL, -1, L"B"));
    CRuzaToolbarMenuButton command(kPartsCmdA, NULL, -1, L"A");
    CRuzaToolbarMenuButton noCommand(0, NULL, -1, L"Menu");
    const struct {
        CWnd* parent;
        CRuzaToolbarMenuButton* button;
        // Sub-items give an arrow on each bar and a plain command gives none. A button with id 0
        // and no items has one on the toolbar and the popup bar but not on the menu bar.
        BOOL arrow, menuMode;
    } cases[] = {
        {&menuBar, &withItems, TRUE, FALSE}, {&menuBar, &command, FALSE, FALSE}, {&menuBar, &noCommand, FALSE, FALSE},
        {&toolbar, &withItems, TRUE, FALSE}, {&toolbar, &command, FALSE, FALSE}, {&toolbar, &noCommand, TRUE, FALSE},
        {&popupBar, &withItems, TRUE, TRUE}, {&popupBar, &command, FALSE, TRUE}, {&popupBar, &noCommand, TRUE, TRUE},
    };
    for (const auto& c : cases) {
        c.button->OnChangeParentWnd(c.parent);
        EXPECT_EQ(c.arrow, c.button->IsDrawArrow()) << c.parent->GetRuntimeClass()->m_lpszClassName << " "
                                                   << c.button->m_nID;
        EXPECT_EQ(c.menuMode, c.button->IsMenuMode());
    }
    menuBar.SetShowAllArrows(TRUE);
    // The loop left this button on the popup bar, so it has to be moved back before the menu bar's
    // option can apply to it.
    command.OnChangeParentWnd(&menuBar);
    EXPECT_TRUE(command.IsDrawArrow()) << "the bar's show-arrows option";
    EXPECT_TRUE(command.m_bText);
    EXPECT_FALSE(command.m_bImage);
    for (CRuzaToolbarMenuButton* button : {&withItems, &command, &noCommand})
        button->OnChangeParentWnd(NULL);
}

TEST(MenuParts, AnItemWithoutImageShowsTheTabIconOrAsksTheFrame) {
    Canvas canvas(200, 22);
    CFont* font = canvas.Dc()->SelectObject(&GetGlobalData().fontRegular);
    const int m = CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
    // The column starts after the left margin and takes in the right one: with a margin of 2 and
    // images 16 wide it would span 2 to 20.
    const CRect column(m, 0, m + CRuzaToolBar::GetMenuImageSize().cx + m, 22);

    // The text is empty, so ink in the image column can come only from an image.
    CRuzaToolbarMenuButton item(kPartsCmdA, NULL, -1, L"");
    item.m_rect = CRect(0, 0, 200, 22);
    item.DrawMenuItem(canvas.Dc(), item.m_rect, NULL, FALSE, FALSE, FALSE, TRUE);
    EXPECT_EQ(0, PartsInk(canvas, column));

    CImageFrame frame;
    CRuzaPopupMenu::m_pGlobalTopLevelFrame = &frame;
    item.DrawMenuItem(canvas.Dc(), item.m_rect, NULL, FALSE, FALSE, FALSE, TRUE);
    EXPECT_EQ(&item, frame.m_pAsked);
    EXPECT_EQ(RGB(200, 0, 200), canvas.At(column.CenterPoint().x, 11));
    // The pointer is static and the frame a local. Clearing it also keeps the frame's hook out of
    // the icon check below.
    CRuzaPopupMenu::m_pGlobalTopLevelFrame = NULL;

    // The frame's fill is still on the canvas and would count as ink.
    canvas.Fill(kSentinel);
    HICON icon = ::LoadIcon(NULL, IDI_APPLICATION);
    ASSERT_NE((HICON)NULL, icon);
    SetInGlobalUIntMap(kPartsCmdA, icon);
    EXPECT_EQ(icon, LookupInGlobalUIntMap(kPartsCmdA));
    item.DrawMenuItem(canvas.Dc(), item.m_rect, NULL, FALSE, FALSE, FALSE, TRUE);
    EXPECT_GT(PartsInk(canvas, column), 0) << "the document tab's icon";
    // The map is global; an icon left in it would turn up for this command in later tests.
    ClearGlobalUIntMap();
    EXPECT_EQ((HICON)NULL, LookupInGlobalUIntMap(kPartsCmdA));
    canvas.Dc()->SelectObject(font);
}

TEST(MenuParts, UserDefinedToolbarsLieInTheFramesRange) {
    CFrameWnd& host = *new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    CWnd bar;
    ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), NULL, WS_CHILD, CRect(0, 0, 10, 10), &host, 0xE805));
    // No frame is needed, since the check compares the bar's control id, 0xE805, with the range.
    CRuzaFrameImpl impl(NULL);
    EXPECT_FALSE(impl.IsUserDefinedToolbar(&bar)) << "no range set";
    impl.SetUserToolbarIds(0xE800, 0xE80F);
    EXPECT_TRUE(impl.IsUserDefinedToolbar(&bar));
    // The range now begins one above the bar's id.
    impl.SetUserToolbarIds(0xE806, 0xE80F);
    EXPECT_FALSE(impl.IsUserDefinedToolbar(&bar));
    EXPECT_FALSE(impl.IsUserDefinedToolbar(NULL));
    bar.DestroyWindow();
    host.DestroyWindow();
}
