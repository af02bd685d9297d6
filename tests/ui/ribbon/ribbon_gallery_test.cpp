// Galleries: the in-ribbon rows with their scroll and menu icons, the popup
// of several columns through the platform's input, the selection kept for
// every copy, check boxes, groups, resizing, the wheel, and the popup
// closed before the icons its copies lead to go.
#include "RibbonPaletteIconTestPeer.h"
#include "RibbonTestSupport.h"
#include "../EveryLook.h"

#include "ui/ribbon/RuzaRibbonGalleryCtrl.h"
#include "ui/ribbon/RuzaRibbonLabel.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "tests/ui/ribbon/RibbonPaletteButtonTestPeer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>
#include "tests/ui/frames/FrameTestPeer.h"

using ribbontest::FillStrip;
using ribbontest::RibbonPopupTest;

namespace {

// A gallery that counts the check-box changes the user makes.
class CGalleryCheckCounter : public CRuzaRibbonPaletteButton {
    // The macro gives the class its own runtime class and a CreateObject that calls the default
    // constructor, which is why that constructor has to stay although no test calls it directly.
    DECLARE_DYNCREATE(CGalleryCheckCounter)
public:
    CGalleryCheckCounter() = default;
    CGalleryCheckCounter(UINT id, LPCTSTR text) : CRuzaRibbonPaletteButton(id, text) {}
    // Counts the notifications that reach this very object. Two counters of the same command can
    // thus tell which of them was told about a change and which was only updated.
    void OnIconCheckChanged(CRuzaRibbonPaletteIcon*) override { ++changes; }
    int changes = 0;
};
IMPLEMENT_DYNCREATE(CGalleryCheckCounter, CRuzaRibbonPaletteButton)

class RibbonGalleryTest : public RibbonPopupTest {
protected:
    // The last selected items are kept per command id in static state that outlives a gallery.
    // Without the clearing, an item chosen under id 60 in one test would already be checked in the
    // next test's popup for id 60.
    void SetUp() override {
        RibbonPopupTest::SetUp();
        CRuzaRibbonPaletteButton::ClearLastSelectedItems();
    }
    // The popup is closed first, while the gallery it hangs from and the base fixture's windows
    // still exist, and the pump lets pending messages run before the base class takes its part
    // down. The static selections are cleared again so that nothing leaks into other tests.
    void TearDown() override {
        gallery.ClosePopupMenu();
        ctltest::Pump();
        CRuzaRibbonPaletteButton::ClearLastSelectedItems();
        RibbonPopupTest::TearDown();
    }
    // `count` images of `size` as the gallery's items.
    void Fill(CRuzaRibbonPaletteButton& target, int count, CSize size) {
        // The strip is a local that is gone when Fill returns, so a test that needs the images
        // later has to ask the gallery for them with GetImages().
        CRuzaToolBarImages images;
        FillStrip(images, size, count);
        target.SetImages(images);
    }
    // The popup hangs from the gallery itself in the button view and from its menu icon in the
    // in-ribbon view. GetDroppedDown() gives whichever it is, so the tests need not know. The
    // result is NULL when nothing is dropped down or the popup is of another class.
    CRuzaRibbonPanelMenu* PopupOf(CRuzaBaseRibbonElement& element) {
        CRuzaBaseRibbonElement* dropped = element.GetDroppedDown();
        return DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, dropped != NULL ? dropped->GetPopupMenu() : NULL);
    }
    // Pumps before looking, so that messages posted while the popup opens are handled. The result
    // can be NULL, and callers assert on it before using it.
    CRuzaRibbonPanelMenu* Open(CRuzaRibbonPaletteButton& target) {
        target.OnShowPopupMenu();
        ctltest::Pump();
        return PopupOf(target);
    }
    // The copies of the item icons in the popup, by item index.
    static std::vector<CRuzaRibbonPaletteIcon*> Items(CRuzaRibbonPanelMenu* popup) {
        std::vector<CRuzaRibbonPaletteIcon*> items;
        CRuzaRibbonPanel* panel = popup->GetRibbonMenuBar().GetPanel();
        // Captions fail the cast and the scroll and menu icons have negative indexes (-1, -2, -3),
        // so only real items are left, in the panel's order. The pointers belong to the open
        // popup: after it closes and another opens they have to be fetched again.
        for (int i = 0; i < panel->GetCount(); ++i)
            if (auto* icon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, panel->GetElement(i)))
                if (icon->GetItemIndex() >= 0) items.push_back(icon);
        return items;
    }
    // Icons in the popup's first row.
    static int FirstRowColumns(CRuzaRibbonPanelMenu* popup) {
        // Icons of one row share the same top, so counting those level with the first icon gives
        // the columns. With 30 items in 4 columns, items 0 to 3 match and the result is 4. An
        // empty popup gives 0, as front() is only reached inside the loop.
        const std::vector<CRuzaRibbonPaletteIcon*> items = Items(popup);
        int columns = 0;
        for (CRuzaRibbonPaletteIcon* icon : items)
            if (icon->GetLayoutRect().top == items.front()->GetLayoutRect().top) ++columns;
        return columns;
    }
    // The gallery as a resizable button of 200 large items in 4 columns,
    // its popup opened.
    CRuzaRibbonPanelMenu* OpenLongGallery() {
        // 200 items in 4 columns make 50 rows. At 32 pixels or more each, a bar 200 pixels high
        // can show six of them at most, so there is always something to scroll. The options are
        // set before Open because the popup is built from them.
        Fill(gallery, 200, CSize(32, 32));
        gallery.SetButtonMode(TRUE);
        gallery.SetMenuColumns(4);
        gallery.EnableMenuResize(TRUE);
        Place(gallery, CRect(10, 10, 60, 40));
        return Open(gallery);
    }
    // The popup's bar made `narrower` than it is and `height` high, as the
    // user's drag of the gripper does.
    static void ResizeMenuBar(CRuzaRibbonPanelMenuBar& menuBar, int narrower, int height) {
        // Only the bar's size changes; its position, z-order and activation are left alone, so the
        // popup stays open during the resize.
        CRect client;
        menuBar.GetClientRect(&client);
        menuBar.SetWindowPos(NULL, 0, 0, client.Width() - narrower, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The layout is marked stale before the locations are adjusted, so that the icons are
        // arranged for the new client size and not left where the old width put them.
        menuBar.InvalidateLayout();
        menuBar.AdjustLocations();
    }
    // Lays the in-ribbon view out in `columns` x `rows` cells of a small-icon
    // gallery (no cell margin).
    void LayOut(CRuzaRibbonPaletteButton& target, int columns, int rows) {
        // The width is the wanted columns, the strip for the scroll and menu icons, and half a
        // cell to spare. For 5 columns of 16 pixels that is 80 + control + 8: the spare 8 pixels
        // absorb rounding but are too few for a sixth column. The height is exact, 32 pixels for
        // two such rows.
        const CSize cell = target.GetIconSize();
        const int control = target.GetDropDownImageWidth() + 6;
        Place(target, CRect(CPoint(10, 10), CSize(cell.cx * columns + control + cell.cx / 2, cell.cy * rows)));
        CClientDC dc(&bar);
        // Has to run before OnAfterChangeRect: the icon size decided here determines the cells
        // into which that call places the icons.
        target.GetRegularSize(&dc);  // decides small icons
        target.OnAfterChangeRect(&dc);
    }

    // A 300 x 200 memory canvas like the bar's client area.
    struct Canvas {
        explicit Canvas(CWnd& wnd) {
            CClientDC client(&wnd);
            dc.CreateCompatibleDC(&client);
            bitmap.CreateCompatibleBitmap(&client, 300, 200);
            old = dc.SelectObject(&bitmap);
        }
        // The members are destroyed in reverse order, the bitmap before the DC. GDI does not
        // delete a bitmap that is still selected, so the old one has to go back in first.
        ~Canvas() { dc.SelectObject(old); }
        CDC dc;
        CBitmap bitmap;
        CBitmap* old = nullptr;
    };

    // Command 60 is what the tests look for in frame.commands. As a fixture member the gallery is
    // still alive when TearDown closes its popup.
    CRuzaRibbonPaletteButton gallery{60, L"Styles"};
};

}  // namespace

TEST_F(RibbonGalleryTest, InRibbonRowsScrollOneRowAtATimeAndTheirTooltipsCountTheRows) {
    // The expected total is the number of rows the items need less the rows in view: 20 items in 5
    // columns need 4 rows, so 2 visible rows leave 2 and 1 visible row leaves 3. Three items need
    // 1 row, and 1 - 2 gives -1, so the total can be negative and callers have to clamp it. The
    // tooltip's upper row is not clamped either, hence "Row 1-2 of 1".
    struct Case {
        int items, columns, rows;
        int total;
        const wchar_t* tipAtTop;
        const wchar_t* tipAtEnd;
    };
    // 16 x 16 items in a category of 16 x 16 small images: small icons.
    const Case cases[] = {
        {20, 5, 2, 2, L"Row 1-2 of 4", L"Row 3-4 of 4"},
        {20, 5, 1, 3, L"Row 1 of 4", L"Row 4 of 4"},
        {7, 5, 2, 0, L"Row 1-2 of 2", L"Row 1-2 of 2"},
        {3, 5, 2, -1, L"Row 1-2 of 1", L"Row 1-2 of 1"},
    };
    for (const Case& c : cases) {
        // Makes a readable and unique number of each case: 2002, 2001, 702 and 302.
        SCOPED_TRACE(c.items * 100 + c.rows);
        // A new gallery for each case, so that every one starts at scroll offset 0.
        CRuzaRibbonPaletteButton target(61, L"Shapes");
        Fill(target, c.items, CSize(16, 16));
        LayOut(target, c.columns, c.rows);
        ASSERT_TRUE(CRuzaRibbonPaletteButtonTestPeer::HasSmallIcons(target));
        EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::IconsInRow(target), c.columns);
        EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::VisibleRows(target), c.rows);
        EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::ScrollTotal(target), c.total);
        // The control icons are reached through negative indexes: -1 scrolls up, -2 scrolls down
        // and -3 opens the menu. They exist even when there is nothing to scroll; they are merely
        // disabled.
        CRuzaRibbonPaletteIcon* up = target.GetIcon(-1);
        CRuzaRibbonPaletteIcon* down = target.GetIcon(-2);
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(up->GetToolTipText(), CString(c.tipAtTop));
        EXPECT_TRUE(up->IsDisabled());
        EXPECT_EQ(down->IsDisabled(), c.total <= 0) << "nothing below: the down icon is off";
        // One click more than there are rows to scroll. A total of 0 still gives one click on the
        // disabled icon, which has to change nothing, while a total of -1 gives none.
        for (int i = 0; i < c.total + 1; ++i) target.OnClickIcon(down);
        EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::ScrollOffset(target), std::max(0, c.total))
            << "one more click stays at the last row";
        EXPECT_EQ(down->GetToolTipText(), CString(c.tipAtEnd));
        // Exactly the visible rows' items have rectangles, inside the view.
        int shown = 0;
        // An item scrolled out of view keeps its icon but has an empty rectangle, so counting the
        // others gives what is visible. The right edge is compared with the up icon to show that
        // the items never run under the control icons.
        for (int i = 0; i < c.items; ++i) {
            CRuzaRibbonPaletteIcon* icon = target.GetIcon(i);
            if (icon->GetLayoutRect().IsRectEmpty()) continue;
            ++shown;
            EXPECT_GE(icon->GetLayoutRect().left, target.GetLayoutRect().left) << i;
            EXPECT_LE(icon->GetLayoutRect().bottom, target.GetLayoutRect().bottom) << i;
            EXPECT_LE(icon->GetLayoutRect().right, up->GetLayoutRect().left) << i;
        }
        // At the end of the scrolling the rows above are gone, and the last row may be short. Case
        // one leaves min(20 - 2 * 5, 10) = 10, case two min(20 - 3 * 5, 5) = 5, and the cases
        // without scrolling show all 7 and all 3 items.
        EXPECT_EQ(shown, std::min(c.items - std::max(0, c.total) * c.columns, c.columns * c.rows));
        target.OnClickIcon(up);
        EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::ScrollOffset(target), std::max(0, c.total - 1));
    }
}

TEST_F(RibbonGalleryTest, ScrollIconsInAPopupRepeatWhileHeldAndStopAtTheLastRow) {
    auto* panel = new CRuzaRibbonPanel(L"Styles");
    category->AddPanel(panel);
    auto* inPanel = new CRuzaRibbonPaletteButton(62, L"Quick styles");
    Fill(*inPanel, 60, CSize(16, 16));
    ASSERT_TRUE(panel->Add(inPanel));
    // The popup is opened directly and not by a click on a collapsed panel, so the panel's default
    // button gets by hand the bar and the rectangle that the popup is opened from.
    CRuzaRibbonButton& collapsed = panel->GetDefaultButton();
    collapsed.SetParentRibbonBar(&bar);
    collapsed.SetRect(CRect(100, 10, 150, 100));
    CRuzaRibbonPanelMenu* popup = panel->ShowPopup();
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanelMenuBar& menuBar = popup->GetRibbonMenuBar();
    // The popup shows a copy of the gallery, with a scroll offset of its own. Input and checks
    // therefore go to this copy and not to inPanel, and the checks below make sure it is the
    // in-ribbon view and has enough rows for the repeat to be seen.
    auto* copy = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteButton, menuBar.GetPanel()->GetElement(0));
    ASSERT_NE(copy, nullptr);
    ASSERT_FALSE(copy->IsButtonMode());
    ASSERT_GT(CRuzaRibbonPaletteButtonTestPeer::ScrollTotal(*copy), 2) << "more rows than the view shows";
    CRuzaRibbonPaletteIcon* down = copy->GetIcon(-2);
    ASSERT_NE(down, nullptr);
    ASSERT_FALSE(down->GetLayoutRect().IsRectEmpty());

    // A click scrolls one row.
    ctltest::MouseMove(menuBar, down->GetLayoutRect().CenterPoint());
    // Press and release together scroll one row. The press further down shows that the step comes
    // with the release or with the repeat, not with the press itself.
    ctltest::Click(menuBar, down->GetLayoutRect().CenterPoint());
    EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::ScrollOffset(*copy), 1);
    // Held: a row every repeat until the last one, then it stops.
    ctltest::MouseDown(menuBar, down->GetLayoutRect().CenterPoint());
    EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::ScrollOffset(*copy), 1) << "a press alone scrolls nothing";
    // Only a lower bound is checked after this short hold, so the test does not depend on the
    // exact repeat interval. The longer hold that follows is enough to run into the last row,
    // whatever the total is.
    ctltest::Advance(150);
    EXPECT_GE(CRuzaRibbonPaletteButtonTestPeer::ScrollOffset(*copy), 2) << "repeats while held";
    ctltest::Advance(2000);
    EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::ScrollOffset(*copy),
              CRuzaRibbonPaletteButtonTestPeer::ScrollTotal(*copy));
    EXPECT_TRUE(down->IsDisabled());
    EXPECT_FALSE(menuBar.IsAutoRepeating()) << "a disabled icon ends the repeat";
    // The button is released before going on, as the capture and pressed state of the hold would
    // otherwise mix with the click on the up icon.
    ctltest::MouseUp(menuBar, down->GetLayoutRect().CenterPoint());
    // Up again, one click.
    CRuzaRibbonPaletteIcon* up = copy->GetIcon(-1);
    ctltest::MouseMove(menuBar, up->GetLayoutRect().CenterPoint());
    ctltest::Click(menuBar, up->GetLayoutRect().CenterPoint());
    EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::ScrollOffset(*copy),
              CRuzaRibbonPaletteButtonTestPeer::ScrollTotal(*copy) - 1);
    EXPECT_TRUE(::IsWindow(popup->GetSafeHwnd())) << "scrolling closes nothing";
    // The popup is closed through the button it hangs from, while the panel that its copies were
    // made from is still there.
    collapsed.ClosePopupMenu();
    ctltest::Pump();
}

TEST_F(RibbonGalleryTest, AnItemChosenInThePopupIsSelectedInEveryCopyAndSendsOneCommand) {
    Fill(gallery, 20, CSize(16, 16));
    LayOut(gallery, 5, 2);
    CRuzaRibbonPanelMenu* popup = Open(gallery);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(gallery.GetDroppedDown(), gallery.GetIcon(-3)) << "the in-ribbon view opens from its menu icon";
    std::vector<CRuzaRibbonPaletteIcon*> items = Items(popup);
    ASSERT_EQ(items.size(), 20u);
    CRuzaRibbonPanelMenuBar& menuBar = popup->GetRibbonMenuBar();
    // The handle is kept because choosing an item destroys the popup: afterwards the popup,
    // menuBar and items pointers must not be touched, but IsWindow may still be asked about the
    // handle.
    const HWND hwndPopup = popup->GetSafeHwnd();
    ctltest::MouseMove(menuBar, items[17]->GetLayoutRect().CenterPoint());
    // A second move, one pixel on, makes the pointer really change its position over the same item
    // before the click.
    ctltest::MouseMove(menuBar, items[17]->GetLayoutRect().CenterPoint() + CPoint(1, 0));
    ctltest::Click(menuBar, items[17]->GetLayoutRect().CenterPoint());
    EXPECT_FALSE(::IsWindow(hwndPopup));
    Drain();
    // The whole list is compared and not just its last entry, so a command sent twice, by the copy
    // and by the gallery, would fail here.
    EXPECT_EQ(frame.commands, (std::vector<UINT>{60}));
    EXPECT_EQ(gallery.GetSelectedItem(), 17);
    EXPECT_TRUE(gallery.GetIcon(17)->IsChecked());
    EXPECT_FALSE(gallery.GetIcon(0)->IsChecked()) << "one item checked";
    EXPECT_EQ(CRuzaRibbonPaletteButton::GetLastSelectedItem(60), 17);
    // Chosen while scrolled out of the ribbon rows: its row comes into view,
    // limited by the last row.
    EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::ScrollOffset(gallery), 2);
    // Item 17 is in row 3, counted from 0 (17 / 5). Four rows with two in view allow an offset of
    // 2 at most, so rows 2 and 3 are shown and the item lies in the lower one.
    EXPECT_FALSE(gallery.GetIcon(17)->GetLayoutRect().IsRectEmpty());

    // Another gallery of the command (the quick access toolbar's, say),
    // which never saw the choice, opens on it.
    CRuzaRibbonPaletteButton copy(60, L"Styles");
    Fill(copy, 20, CSize(16, 16));
    copy.SetButtonMode(TRUE);
    // The new gallery still has its own default selection, item 0. That item 17 is checked in its
    // popup can therefore only come from the selection kept for command 60.
    ASSERT_EQ(copy.GetSelectedItem(), 0);
    Place(copy, CRect(200, 10, 240, 40));
    popup = Open(copy);
    ASSERT_NE(popup, nullptr);
    items = Items(popup);
    ASSERT_EQ(items.size(), 20u);
    EXPECT_TRUE(items[17]->IsChecked());
    EXPECT_FALSE(items[0]->IsChecked());
    copy.ClosePopupMenu();
    ctltest::Pump();

    // With a palette id the choice is sent as that id, once.
    gallery.SetPaletteID(66);
    popup = Open(gallery);
    ASSERT_NE(popup, nullptr);
    // The icons are fetched again because the earlier ones went away with the first popup.
    items = Items(popup);
    ctltest::MouseMove(popup->GetRibbonMenuBar(), items[3]->GetLayoutRect().CenterPoint());
    ctltest::Click(popup->GetRibbonMenuBar(), items[3]->GetLayoutRect().CenterPoint());
    Drain();
    // The frame's list keeps growing through the test: 60 is from the first choice, and only 66
    // was added by this one.
    EXPECT_EQ(frame.commands, (std::vector<UINT>{60, 66}));
    EXPECT_EQ(gallery.GetID(), 60u) << "the palette id is sent once";
    EXPECT_EQ(CRuzaRibbonPaletteButton::GetLastSelectedItem(66), 3) << "kept under the palette id";
}

TEST_F(RibbonGalleryTest, PopupColumnsFollowTheOptionsAndAHugeCountStaysOnTheScreen) {
    // The rule behind the table: a menu column count that was asked for wins, and -1 leaves it to
    // the gallery. Small icons then get 10 columns and large ones in the button view 4. In the
    // in-ribbon view the large icons follow the panel's columns, but never with fewer than 4, so 6
    // stays 6 and 3 becomes 4.
    struct Case {
        const char* name;
        CSize item;
        BOOL buttonMode;
        int menuColumns;
        int panelColumns;
        int expected;
    };
    const Case cases[] = {
        {"asked for five", CSize(16, 16), TRUE, 5, 6, 5},
        {"small icons", CSize(16, 16), TRUE, -1, 6, 10},
        {"large icons, button view", CSize(40, 40), TRUE, -1, 6, 4},
        {"large icons, in-ribbon view", CSize(40, 40), FALSE, -1, 6, 6},
        {"large icons, narrow panel", CSize(40, 40), FALSE, -1, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaRibbonPaletteButton target(63, L"Shapes");
        Fill(target, 30, c.item);
        target.SetButtonMode(c.buttonMode);
        target.SetMenuColumns(c.menuColumns);
        Place(target, CRect(10, 10, 300, 90));
        {
            // Sizing decides between small and large icons, on which the expected columns depend.
            // The block releases the DC before a popup is opened.
            CClientDC dc(&bar);
            target.GetRegularSize(&dc);
        }
        // Set after the sizing, so that nothing decided there replaces the case's value.
        CRuzaRibbonPaletteButtonTestPeer::SetPanelColumns(target, c.panelColumns);
        CRuzaRibbonPanelMenu* popup = Open(target);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(FirstRowColumns(popup), c.expected);
        target.ClosePopupMenu();
        ctltest::Pump();
    }
    // A column count far beyond the screen: the popup stays within it.
    CRuzaRibbonPaletteButton wide(64, L"Wide");
    Fill(wide, 30, CSize(16, 16));
    wide.SetButtonMode(TRUE);
    // The count itself fits in an int, but multiplied by a 16-pixel cell it would be
    // 32,000,000,000, far beyond the 2,147,483,647 an int can hold. The popup's width thus has to
    // be limited before the multiplication and not after it.
    wide.SetMenuColumns(2000000000);
    Place(wide, CRect(10, 10, 60, 40));
    CRuzaRibbonPanelMenu* popup = Open(wide);
    ASSERT_NE(popup, nullptr);
    CRect rect;
    popup->GetWindowRect(&rect);
    // The 64 pixels are an allowance for what the popup window adds around its items. The 30 items
    // need only 30 * 16 = 480 pixels, so the limit on the width must not break them into rows.
    EXPECT_LE(rect.Width(), ::GetSystemMetrics(SM_CXSCREEN) + 64);
    EXPECT_EQ(FirstRowColumns(popup), 30) << "every item fits in one row";
    wide.ClosePopupMenu();
    ctltest::Pump();
}

TEST_F(RibbonGalleryTest, APopupTallerThanItsWindowScrollsItsRowsWithTheBarAndTheWheel) {
    CRuzaRibbonPanelMenu* popup = OpenLongGallery();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->GetGripperRect().IsRectEmpty()) << "a resizable gallery's popup has a gripper";
    CRuzaRibbonPanelMenuBar& menuBar = popup->GetRibbonMenuBar();
    // The user makes the popup smaller: the rows reflow into its width and
    // the scroll bar takes what does not fit.
    ResizeMenuBar(menuBar, 40, 200);
    CScrollBar* scroll = menuBar.GetPaletteScrollBar();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->IsWindowEnabled());
    // Losing 40 pixels costs one of the four columns. The 200 items then need 67 rows where 50
    // were enough before, so the scroll range has to be worked out from the new column count.
    EXPECT_EQ(FirstRowColumns(popup), 3) << "one column fewer in the narrower popup";
    std::vector<CRuzaRibbonPaletteIcon*> items = Items(popup);
    const int top = items[0]->GetLayoutRect().top;
    const int step = gallery.GetMenuRowHeight();
    ASSERT_GT(step, 0);

    // The wheel delta is in the high word of wParam. The cast to short and then to WORD keeps the
    // bits of the negative value, 0xFF10 for -240, which the receiver reads back as signed. At 120
    // to a notch this is two notches down.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), 0);
    EXPECT_EQ(menuBar.GetPanel()->GetPaletteScrollPos(), 2 * step) << "two notches, two rows";
    // The icons' rectangles themselves move with the scrolling, so hit testing needs no offset.
    // The panel's position and the scroll bar's thumb have to agree with that movement.
    EXPECT_EQ(items[0]->GetLayoutRect().top, top - 2 * step);
    EXPECT_EQ(scroll->GetScrollPos(), 2 * step);
    // A delta of 100 is short of the 120 of a notch. It points upwards, where there is room to
    // scroll, so an unchanged position really means that it was not enough.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 100), 0);
    EXPECT_EQ(menuBar.GetPanel()->GetPaletteScrollPos(), 2 * step) << "less than a notch scrolls nothing";
    menuBar.SendMessage(WM_VSCROLL, SB_BOTTOM, (LPARAM)scroll->GetSafeHwnd());
    // The end position is read and not computed, because it depends on the height of the gallery's
    // area. The line down that follows then has to leave it as it is.
    const int bottom = menuBar.GetPanel()->GetPaletteScrollPos();
    EXPECT_GT(bottom, 2 * step);
    menuBar.SendMessage(WM_VSCROLL, SB_LINEDOWN, (LPARAM)scroll->GetSafeHwnd());
    EXPECT_EQ(menuBar.GetPanel()->GetPaletteScrollPos(), bottom) << "never past the end";
    // Allows one row of tolerance below the gallery's area, as this is about the last row being
    // reached and not about its exact alignment.
    EXPECT_LE(items.back()->GetLayoutRect().bottom, menuBar.GetPanel()->GetGalleryRect().bottom + step);
    menuBar.SendMessage(WM_VSCROLL, SB_TOP, (LPARAM)scroll->GetSafeHwnd());
    EXPECT_EQ(items[0]->GetLayoutRect().top, top);
}

TEST_F(RibbonGalleryTest, CheckBoxesToggleByClickOrSpaceAndEveryGalleryOfTheCommandShowsThem) {
    auto* panel = new CRuzaRibbonPanel(L"Layers");
    category->AddPanel(panel);
    auto* first = new CGalleryCheckCounter(65, L"Layers");
    auto* second = new CGalleryCheckCounter(65, L"Layers");
    // Both galleries carry command 65 and get the same items, because the state of the check boxes
    // is shared by command. Only the first is given a rectangle below, since only it opens a
    // popup.
    for (CGalleryCheckCounter* target : {first, second}) {
        Fill(*target, 6, CSize(32, 32));
        target->SetShowCheckBoxes(TRUE);
        target->SetButtonMode(TRUE);
        ASSERT_TRUE(panel->Add(target));
        target->SetParentRibbonBar(&bar);
    }
    first->SetRect(CRect(10, 10, 60, 90));
    CRuzaRibbonPanelMenu* popup = Open(*first);
    ASSERT_NE(popup, nullptr);
    std::vector<CRuzaRibbonPaletteIcon*> items = Items(popup);
    ASSERT_EQ(items.size(), 6u);
    ASSERT_FALSE(items[2]->GetCheckBoxRect().IsRectEmpty());
    // The default corner is the bottom right, inside the icon.
    EXPECT_GT(items[2]->GetCheckBoxRect().left, items[2]->GetLayoutRect().CenterPoint().x);
    EXPECT_GT(items[2]->GetCheckBoxRect().top, items[2]->GetLayoutRect().CenterPoint().y);
    CRuzaRibbonPanelMenuBar& menuBar = popup->GetRibbonMenuBar();
    const HWND hwndPopup = popup->GetSafeHwnd();
    // The point is taken inside the box and not just inside the icon: a click elsewhere on the
    // icon would choose the item, send the command and close the popup.
    const CPoint box = items[2]->GetCheckBoxRect().CenterPoint();
    ctltest::MouseMove(menuBar, box);
    ctltest::Click(menuBar, box);
    EXPECT_TRUE(::IsWindow(hwndPopup)) << "a check box click chooses nothing";
    Drain();
    EXPECT_TRUE(frame.commands.empty());
    // The state is checked in three places: on the icon in the popup, on the gallery that opened
    // it and on the other gallery of the command. Item 1 shows that only the clicked index was
    // changed.
    EXPECT_TRUE(items[2]->IsCheckBoxChecked());
    EXPECT_TRUE(first->IsIconCheckBoxChecked(2));
    EXPECT_TRUE(second->IsIconCheckBoxChecked(2)) << "the other gallery of the command follows";
    EXPECT_FALSE(second->IsIconCheckBoxChecked(1));
    // Only the gallery whose popup was clicked is notified; the other one is brought up to date
    // silently. A handler that reacts to the change thus runs once for a click, not once for each
    // gallery.
    EXPECT_EQ(first->changes, 1);
    EXPECT_EQ(second->changes, 0);
    // Space on the highlighted item toggles it back, without the change call.
    ctltest::MouseMove(menuBar, items[2]->GetLayoutRect().CenterPoint());
    // The pointer goes to the middle of the icon, away from the box in its corner, to highlight
    // the item. Space acts on the highlighted item.
    ctltest::MouseMove(menuBar, items[2]->GetLayoutRect().CenterPoint() + CPoint(1, 0));
    ctltest::Key(VK_SPACE);
    EXPECT_FALSE(first->IsIconCheckBoxChecked(2));
    EXPECT_FALSE(second->IsIconCheckBoxChecked(2));
    EXPECT_EQ(first->changes, 1);
    first->ClosePopupMenu();
    ctltest::Pump();

    // An icon too small for a box gets none; a copy keeps the boxes.
    CRuzaRibbonPaletteButton small(66, L"Small");
    Fill(small, 4, CSize(8, 8));
    small.SetShowCheckBoxes(TRUE);
    small.SetButtonMode(TRUE);
    Place(small, CRect(10, 10, 60, 40));
    popup = Open(small);
    ASSERT_NE(popup, nullptr);
    for (CRuzaRibbonPaletteIcon* icon : Items(popup)) EXPECT_TRUE(icon->GetCheckBoxRect().IsRectEmpty());
    small.ClosePopupMenu();
    ctltest::Pump();
    // Set from code this time, with the popup closed. The copy starts as a default gallery, so
    // both its items and its boxes have to come from CopyFrom, and item 3 shows that not every box
    // was simply turned on.
    first->SetIconCheckBox(4, TRUE);
    CRuzaRibbonPaletteButton copy;
    copy.CopyFrom(*first);
    EXPECT_TRUE(copy.IsIconCheckBoxChecked(4));
    EXPECT_FALSE(copy.IsIconCheckBoxChecked(3));
}

TEST_F(RibbonGalleryTest, GroupsGetCaptionsAndBadCountsIndexesAndEmptyGalleriesAreRefused) {
    CRuzaRibbonPaletteButton owner(67, L"Owner");
    owner.SetOwnerDrawItems(3, CSize(20, 20));
    owner.AddGroup(L"", 2);
    owner.AddGroup(L"Recent", 4);
    // The items given to SetOwnerDrawItems form the first group, so there are 3 + 2 + 4 = 9 items
    // in 3 groups.
    EXPECT_EQ(owner.GetItemCount(), 9);
    struct Bad {
        const char* name;
        int count;
    };
    // The limit has to hold for the sum: kMaxItems on top of the nine items already there is too
    // much, and 0x7FFFFFFF + 9 would overflow an int if it were added before being checked. A
    // refused group must leave the group count alone as well as the item count.
    for (const Bad& bad : {Bad{"negative", -1}, Bad{"huge", CRuzaRibbonPaletteButton::kMaxItems},
                           Bad{"int limit", 0x7FFFFFFF}}) {
        owner.AddGroup(L"Bad", bad.count);
        EXPECT_EQ(owner.GetItemCount(), 9) << bad.name;
        EXPECT_EQ(owner.GetGroupCount(), 3) << bad.name;
    }
    CRuzaRibbonElementArray menuItems;
    owner.GetMenuItems(menuItems);
    std::vector<CString> captions;
    // The menu holds captions and items in one list, and the cast picks out the captions. Of the
    // three groups only the last has a name, and its caption is indented by three spaces.
    for (INT_PTR i = 0; i < menuItems.GetSize(); ++i)
        if (auto* label = DYNAMIC_DOWNCAST(CRuzaRibbonLabel, menuItems[i])) {
            captions.push_back(label->GetText());
            EXPECT_TRUE(label->IsPaletteGroup());
        }
    EXPECT_EQ(captions, (std::vector<CString>{L"   Recent"})) << "unnamed groups get no caption";
    EXPECT_EQ(menuItems.GetSize(), 10) << "nine items and one caption, no control icons";

    // An image gallery adds no owner-drawn groups.
    Fill(gallery, 4, CSize(16, 16));
    gallery.AddGroup(L"Ignored", 5);
    EXPECT_EQ(gallery.GetItemCount(), 4);
    // Nothing is drawn for an image index beyond the strip.
    Place(gallery, CRect(10, 10, 60, 40));
    CRuzaRibbonPaletteIcon* icon = NULL;
    {
        CRuzaRibbonElementArray items;
        gallery.GetMenuItems(items);
        icon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, items[0]);
    }
    ASSERT_NE(icon, nullptr);
    // A 24-pixel square leaves exactly 16 pixels for the image inside a margin of 4 on each side.
    icon->SetRect(CRect(0, 0, 24, 24));
    // Item 0 is the default selection. Its checked state is cleared so that the mark of a selected
    // item cannot be mistaken for image pixels.
    icon->SetState(CRuzaBaseRibbonElement::StateChecked, FALSE);
    CRuzaRibbonPaletteButtonTestPeer::SetSmallIcons(gallery, FALSE);
    CClientDC screen(NULL);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 40, 40);
    CBitmap* old = dc.SelectObject(&bitmap);
    const COLORREF paper = RGB(1, 2, 3);
    // The image area (inside the 4-pixel margin) after drawing an index.
    auto imageInked = [&](int index) {
        CRuzaRibbonPaletteIconTestPeer::SetImageIndex(*icon, index);
        // The paper is laid anew for each index, or the ink of the valid image would still be
        // there when the invalid ones are examined. The image covers pixels 4 to 19, and reading 6
        // to 17 keeps two pixels away from its edges and from any frame.
        dc.FillSolidRect(0, 0, 40, 40, paper);
        icon->OnDraw(&dc);
        BOOL touched = FALSE;
        for (int y = 6; y < 18; ++y)
            for (int x = 6; x < 18; ++x) touched |= dc.GetPixel(x, y) != paper;
        return touched;
    };
    EXPECT_TRUE(imageInked(1));
    EXPECT_FALSE(imageInked(40)) << "beyond the strip";
    EXPECT_FALSE(imageInked(-7));
    // Taken out of the DC before the bitmap, declared after the DC, is destroyed.
    dc.SelectObject(old);

    // No items: a plain button without a menu.
    CRuzaRibbonPaletteButton empty(68, L"Empty");
    EXPECT_TRUE(empty.IsButtonMode());
    EXPECT_FALSE(empty.HasMenu());
    CRuzaToolBarImages none;
    empty.SetImages(none);
    EXPECT_EQ(empty.GetItemCount(), 0);
    // One zero dimension is enough for refusal. Five items of no width would otherwise leave the
    // layout with a cell width of 0.
    empty.SetOwnerDrawItems(5, CSize(0, 10));
    EXPECT_EQ(empty.GetItemCount(), 0) << "items of no size";
    empty.SetItemToolTip(-1, L"refused");
    // A tooltip may be set for an index that has no item yet: the gallery is empty here and still
    // keeps the text for index 2. Reading beyond the stored texts, as for index 9, gives an empty
    // string, and a negative index is refused when it is set.
    empty.SetItemToolTip(2, L"third");
    CRuzaRibbonPaletteIcon third(&empty, 2);
    CRuzaRibbonPaletteIcon beyond(&empty, 9);
    EXPECT_EQ(third.GetToolTipText(), CString(L"third"));
    EXPECT_TRUE(beyond.GetToolTipText().IsEmpty());
}

TEST_F(RibbonGalleryTest, ClearingRegroupingOrCopyingOverAGalleryClosesItsOpenPopupFirst) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // gallery to change as its argument.
        void (*change)(CRuzaRibbonPaletteButton&);
    };
    const Case cases[] = {
        {"Clear", [](CRuzaRibbonPaletteButton& g) { g.Clear(); }},
        {"AddGroup", [](CRuzaRibbonPaletteButton& g) { g.AddGroup(L"More", 3); }},
        {"CopyFrom", [](CRuzaRibbonPaletteButton& g) {
             // The source is gone when the lambda returns, so the target must not depend on it
             // afterwards.
             CRuzaRibbonPaletteButton other(69, L"Other");
             other.SetOwnerDrawItems(2, CSize(16, 16));
             g.CopyFrom(other);
         }},
    };
    for (const Case& c : cases)
        for (BOOL buttonView : {TRUE, FALSE}) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(buttonView ? "button view" : "in-ribbon view");
        CRuzaRibbonPaletteButton target(70, L"Target");
        target.SetOwnerDrawItems(12, CSize(16, 16));
        // Laid out in both views, since the in-ribbon view needs a placed menu icon for its popup
        // to hang from.
        LayOut(target, 4, 2);
        target.SetButtonMode(buttonView);
        CRuzaRibbonPanelMenu* popup = Open(target);
        ASSERT_NE(popup, nullptr);
        const HWND hwndPopup = popup->GetSafeHwnd();
        const CPoint at = Items(popup)[5]->GetLayoutRect().CenterPoint();
        // The point is converted to screen coordinates before the change: afterwards neither the
        // icon nor the menu bar it is relative to exists any more.
        const CPoint screenAt = ctltest::ToScreen(popup->GetRibbonMenuBar(), at);
        c.change(target);
        // There is no pump between the change and this check. The popup has to be gone when the
        // call returns, because its copies lead to icons that the call destroys.
        EXPECT_FALSE(::IsWindow(hwndPopup));
        EXPECT_EQ(target.GetDroppedDown(), nullptr);
        // A click where a copy was reaches nothing freed.
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screenAt.x, screenAt.y);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screenAt.x, screenAt.y);
        ctltest::Pump();
        }
    EXPECT_TRUE(frame.commands.empty());
}

// The gallery's key tip opens its popup with the keyboard on the first item,
// whichever element the popup hangs from; typed again while the popup is
// open it opens no second one.
TEST_F(RibbonGalleryTest, ItsKeyTipOpensThePopupOnTheFirstItemInBothViews) {
    Fill(gallery, 8, CSize(16, 16));
    gallery.SetMenuColumns(4);
    for (BOOL buttonView : {TRUE, FALSE}) {
        SCOPED_TRACE(buttonView ? "button view" : "in-ribbon view");
        // The view is set before the layout, so that the rectangles are those of the view in which
        // the key tip is used.
        gallery.SetButtonMode(buttonView);
        LayOut(gallery, 4, 2);
        gallery.OnKey(FALSE);
        ctltest::Pump();
        CRuzaRibbonPanelMenu* popup = PopupOf(gallery);
        ASSERT_NE(popup, nullptr);
        // In the button view the gallery itself is dropped down, in the in-ribbon view its menu
        // icon. The keyboard has to reach the first item either way.
        ASSERT_EQ(gallery.GetDroppedDown() == &gallery, buttonView);
        CRuzaRibbonPanel* shown = popup->GetRibbonMenuBar().GetPanel();
        const std::vector<CRuzaRibbonPaletteIcon*> items = Items(popup);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(shown->GetFocused(), items.front()) << "Home reached the popup";
        const HWND hwndPopup = popup->GetSafeHwnd();
        EXPECT_TRUE(gallery.OnKey(FALSE)) << "already open";
        ctltest::Pump();
        EXPECT_EQ(PopupOf(gallery), popup) << "the same popup";
        EXPECT_TRUE(::IsWindow(hwndPopup));
        // Closed through the element that really owns the popup, which is not the gallery in the
        // in-ribbon view, so that the next round starts with nothing dropped down.
        gallery.GetDroppedDown()->ClosePopupMenu();
        ctltest::Pump();
    }
}

TEST_F(RibbonGalleryTest, APopupThatCannotOpenLeavesTheGalleryNotDroppedDown) {
    Fill(gallery, 8, CSize(16, 16));
    LayOut(gallery, 4, 1);
    // The frame turns the popup down from here on. Everything noted before the attempt has to be
    // undone: the gallery's dropped-down element, the menu icon's state and its popup pointer. A
    // leftover in one of them would make a later attempt believe that a popup is open.
    frame.refuse = TRUE;
    gallery.OnShowPopupMenu();
    ctltest::Pump();
    EXPECT_EQ(gallery.GetDroppedDown(), nullptr);
    EXPECT_FALSE(gallery.GetIcon(-3)->IsDroppedDown());
    EXPECT_EQ(gallery.GetIcon(-3)->GetPopupMenu(), nullptr);
    frame.refuse = FALSE;
    CRuzaRibbonPanelMenu* popup = Open(gallery);
    ASSERT_NE(popup, nullptr) << "it opens once the frame allows it";
    EXPECT_TRUE(gallery.GetIcon(-3)->IsDroppedDown());
}

TEST_F(RibbonGalleryTest, AHostedGalleryOpensOnlyWithTheMainWindowsRibbonBar) {
    CRuzaRibbonGalleryCtrl host;
    // The window is 200 x 60 pixels (220 - 20 by 260 - 200) and has no border style, so its client
    // area is the same size. The gallery takes over this rectangle as soon as it gets its parent
    // control.
    ASSERT_TRUE(host.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(20, 200, 220, 260), &frame, 7));
    CRuzaRibbonPaletteButton hosted(90, L"Hosted");
    Fill(hosted, 12, CSize(16, 16));
    hosted.SetButtonMode(TRUE);
    hosted.SetParentControl(&host);
    EXPECT_EQ(hosted.GetParentWnd(), &host);
    EXPECT_EQ(hosted.GetRect(), CRect(0, 0, 200, 60)) << "the host's client area";

    // No main window with a ribbon bar: nothing opens.
    hosted.OnShowPopupMenu();
    ctltest::Pump();
    EXPECT_EQ(hosted.GetPopupMenu(), nullptr);

    // Constructing a CWinApp makes it the application that AfxGetApp returns. With the frame as
    // its main window and the bar entered in the frame, the hosted gallery can now find a ribbon
    // bar.
    CWinApp app;
    app.m_pMainWnd = &frame;
    CRuzaFrameTestPeer::Impl(frame).m_pRibbonBar = &bar;
    hosted.OnShowPopupMenu();
    ctltest::Pump();
    auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, hosted.GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    CRect rectPopup;
    popup->GetWindowRect(&rectPopup);
    CRect rectHost;
    host.GetWindowRect(&rectHost);
    EXPECT_EQ(rectPopup.top, rectHost.bottom) << "under the host window";
    EXPECT_EQ(hosted.GetTopLevelRibbonBar(), &bar);
    hosted.ClosePopupMenu();
    ctltest::Pump();

    // Showing its rows in the host, the gallery's popup covers them as on
    // the ribbon: from the host's top-left corner, 3 pixels down.
    hosted.SetButtonMode(FALSE);
    hosted.OnShowPopupMenu();
    ctltest::Pump();
    // In the in-ribbon view the popup hangs from the gallery's menu icon, so asking the gallery
    // itself for its popup, as above, would not find it. rectHost is still valid because the host
    // has not moved.
    popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, hosted.GetDroppedDown() != NULL ? hosted.GetDroppedDown()->GetPopupMenu() : NULL);
    ASSERT_NE(popup, nullptr);
    popup->GetWindowRect(&rectPopup);
    EXPECT_EQ(rectPopup.TopLeft(), rectHost.TopLeft() + CPoint(0, 3)) << "over the host's rows";
    CRuzaBaseRibbonElement* owner = hosted.GetDroppedDown();
    owner->ClosePopupMenu();
    ctltest::Pump();
    // Both pointers were only lent for the test. They are taken back before the local application
    // object is destroyed and the fixture takes down the frame and the bar.
    CRuzaFrameTestPeer::Impl(frame).m_pRibbonBar = NULL;
    app.m_pMainWnd = NULL;
    host.DestroyWindow();
}

TEST_F(RibbonGalleryTest, IconsDescribeThemselvesToAccessibilityAndTheirTooltips) {
    Fill(gallery, 10, CSize(16, 16));
    gallery.SetItemToolTip(1, L"Heading 1");
    LayOut(gallery, 5, 1);
    // Each row checks only what it names: a role of -1 or a NULL action is skipped, and stateBits
    // are the bits that have to be set while others may be. An item is named by its tooltip and
    // the menu icon by its gallery's text.
    struct Case {
        int index;
        int role;
        DWORD stateBits;
        const wchar_t* name;
        const wchar_t* action;
    };
    const Case cases[] = {
        {1, 34, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE, L"Heading 1", L"DoubleClick"},
        {-3, 58, STATE_SYSTEM_HASPOPUP, L"Styles", L"Open"},
        {-1, -1, 0, L"Scroll Up", NULL},
        {-2, -1, 0, L"Scroll Down", NULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CRuzaAccessibilityData data;
        ASSERT_TRUE(gallery.GetIcon(c.index)->GetAccData(&bar, data));
        if (c.role >= 0) {
            EXPECT_EQ(data.m_nAccRole, c.role);
        }
        EXPECT_EQ(data.m_dwAccState & c.stateBits, c.stateBits);
        EXPECT_EQ(data.m_strAccName, CString(c.name));
        if (c.action != NULL) {
            EXPECT_EQ(data.m_strAccDefAction, CString(c.action));
        }
    }
    CRuzaAccessibilityData galleryData;
    ASSERT_TRUE(gallery.GetAccData(&bar, galleryData));
    EXPECT_EQ(galleryData.m_nAccRole, 58);
    EXPECT_EQ(gallery.GetIcon(-3)->GetToolTipText(), CString(L"More"));
    // Ten items in 5 columns make two rows and one is visible, so the tooltip names a single row
    // and not a range.
    EXPECT_EQ(gallery.GetIcon(-2)->GetToolTipText(), CString(L"Row 1 of 2"));
    // While the popup is open the menu icon says it closes.
    ASSERT_NE(Open(gallery), nullptr);
    // The same icon is asked again, this time with the popup open: the default action and the
    // pressed state are derived from the current state and not fixed when the icon is made.
    CRuzaAccessibilityData open;
    ASSERT_TRUE(gallery.GetIcon(-3)->GetAccData(&bar, open));
    EXPECT_EQ(open.m_strAccDefAction, CString(L"Close"));
    EXPECT_TRUE(open.m_dwAccState & STATE_SYSTEM_PRESSED);
}

TEST_F(RibbonGalleryTest, TheStripsDerivedCopiesAreRemadeWhenTheButtonFaceChanges) {
    // One item of a single colour: its shadow copy keeps the pixels of the
    // face colour and paints every other pixel.
    Fill(gallery, 1, CSize(16, 16));
    LayOut(gallery, 1, 1);
    const COLORREF item = RGB(40, 90, 200);
    const COLORREF oldFace = ::GetSysColor(COLOR_BTNFACE);
    // If the system's face colour were already the item's colour, switching to it would change
    // nothing and the test would prove nothing.
    ASSERT_NE(oldFace, item);
    CRuzaToolBarImages& strip = gallery.GetImages();
    // Reads one pixel inside the first 16 x 16 image of the derived bitmap through a DC of its
    // own, or gives (COLORREF)-1 when there is no such copy. The bitmap stays the strip's: it is
    // deselected afterwards but not deleted.
    auto shadowPixel = [&strip]() {
        HBITMAP copy = strip.GetDerivedBitmap(CRuzaToolBarImages::derivedShadow);
        if (copy == NULL) return (COLORREF)-1;
        HDC dc = ::CreateCompatibleDC(NULL);
        HGDIOBJ old = ::SelectObject(dc, copy);
        const COLORREF pixel = ::GetPixel(dc, 3, 3);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        return pixel;
    };
    // Drawing is what makes the gallery look at the face colour, so every step of the test goes
    // through it. The canvas is thrown away, as only the strip's derived copy is examined.
    auto draw = [this]() {
        Canvas canvas(bar);
        gallery.OnDraw(&canvas.dc);
    };
    draw();
    ASSERT_TRUE(strip.CreateDerivedImages(CRuzaToolBarImages::derivedShadow));
    const COLORREF shadowed = shadowPixel();
    ASSERT_NE(shadowed, item) << "made for the old face, the item's pixels are shadowed";
    draw();
    EXPECT_EQ(shadowPixel(), shadowed) << "the same face: nothing remade";

    const INT indexes[] = {COLOR_BTNFACE};
    const COLORREF faces[] = {item};
    TavSetSysColors(1, indexes, faces);
    GetGlobalData().UpdateSysColors();
    draw();
    // The pixel is read first and checked only after the system colour is restored. Nothing
    // between the change and the restoring can leave the test early, so the altered colour does
    // not reach other tests.
    const COLORREF remade = shadowPixel();
    const COLORREF restore[] = {oldFace};
    TavSetSysColors(1, indexes, restore);
    GetGlobalData().UpdateSysColors();
    EXPECT_EQ(remade, item) << "remade for the new face, which the item's pixels now match";
}

// Small items whose images fill their cells: the selected and the hot item
// show the one frame of a button on the cell's edge, and the image inside
// it stays whole, in the looks that mark an item with a button's frame.
TEST_F(RibbonGalleryTest, ASelectedAndAHotItemShowTheOneFrameOfAButtonAroundTheirImage) {
    for (const everylook::Look& look : everylook::kLooks) {
        // The look can be NULL, which stands for the default manager, so it is tested before its
        // runtime class is used.
        if (look.look != NULL && look.look->IsDerivedFrom(RUNTIME_CLASS(CRuzaVisualManager2007))) continue;
        SCOPED_TRACE(look.name);
        CRuzaVisualManager::SetDefaultManager(look.look);
        CRuzaRibbonPaletteButton target(61, L"Styles");
        Fill(target, 6, CSize(24, 24));
        LayOut(target, 3, 2);
        // Takes the selection away from item 0, the default one, which serves as the unmarked item
        // for comparison. Items 0 to 2 are all in the first row of three, so none of them is
        // scrolled out.
        target.SelectItem(1);
        CRuzaRibbonPaletteIcon* hot = target.GetIcon(2);
        ASSERT_NE(hot, nullptr);
        hot->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);

        Canvas canvas(bar);
        CDC& dc = canvas.dc;
        dc.FillSolidRect(0, 0, 300, 200, RGB(250, 250, 250));
        target.OnDraw(&dc);
        // The cell's edge, the pixel inside it on the left and right, and
        // the image's own colour at the cell's middle.
        struct Probe {
            COLORREF edge, left, right, image;
        };
        // A rectangle's right side is exclusive: right - 1 is the edge and right - 2 the pixel
        // just inside it. In a cell 24 pixels wide the samples are at offsets 0, 1, 22 and the
        // middle.
        auto probe = [&dc](const CRect& cell) {
            const int y = cell.CenterPoint().y;
            return Probe{dc.GetPixel(cell.left, y), dc.GetPixel(cell.left + 1, y), dc.GetPixel(cell.right - 2, y),
                         dc.GetPixel(cell.CenterPoint())};
        };
        const Probe plain = probe(target.GetIcon(0)->GetRect());
        const Probe selected = probe(target.GetIcon(1)->GetRect());
        const Probe hover = probe(hot->GetRect());

        EXPECT_EQ(plain.left, plain.image) << "the image fills the cell inside its edge";
        for (const Probe& marked : {selected, hover}) {
            EXPECT_NE(marked.edge, plain.edge) << "the mark is the frame on the cell's edge";
            EXPECT_EQ(marked.left, marked.image) << "and no second ring over the image on the left";
            EXPECT_EQ(marked.right, marked.image) << "nor on the right";
        }
    }
    // The visual manager is global, so the default one is put back for the tests that follow.
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// A large-icon gallery asks its panel for six columns, three in a popup's
// bar; a category shown in a popup is laid out as on the ribbon.
TEST_F(RibbonGalleryTest, ALargeIconGalleryAsksForThreeColumnsInAPopupAndSixInACategory) {
    auto* panel = new CRuzaRibbonPanel(L"Styles");
    category->AddPanel(panel);
    // The three bars are only constructed and never shown. They serve as parents that tell the
    // gallery what kind of popup it is in.
    CRuzaRibbonPanelMenuBar panelPopup(panel);
    CRuzaRibbonElementArray none;
    CRuzaRibbonPanelMenuBar buttonPopup(&bar, none, FALSE);
    CRuzaRibbonPanelMenuBar categoryPopup(category, CSize(480, 100));
    struct Case {
        const char* name;
        CRuzaRibbonPanelMenuBar* shownBy;
        int columns;
    };
    const Case cases[] = {{"on the ribbon", NULL, 6},
                          {"in a collapsed panel's popup", &panelPopup, 3},
                          {"in a button's popup", &buttonPopup, 3},
                          {"in a category's popup", &categoryPopup, 6}};
    CClientDC dc(&bar);
    for (const Case& c : cases) {
        CRuzaRibbonPaletteButton target(900, L"Styles");
        Fill(target, 12, CSize(32, 32));
        target.SetParentCategory(category);
        // The parent menu is set before the sizing, because the column count depends on who shows
        // the gallery. NULL stands for the ribbon itself.
        target.SetParentMenu(c.shownBy);
        target.SetInitialMode(FALSE);
        target.GetRegularSize(&dc);
        // The column counts hold for large icons only, so the case is stopped if 32-pixel images
        // were taken for small ones.
        ASSERT_FALSE(CRuzaRibbonPaletteButtonTestPeer::HasSmallIcons(target)) << c.name;
        EXPECT_EQ(CRuzaRibbonPaletteButtonTestPeer::PanelColumns(target), c.columns) << c.name;
    }
}

// A gallery's popup runs in the popup menu's scroll-bar mode: a popup
// taller than the screen gets a scroll bar, never scroll buttons.
TEST_F(RibbonGalleryTest, ItsPopupRunsInTheScrollBarMode) {
    for (const BOOL resizable : {FALSE, TRUE}) {
        CRuzaRibbonPaletteButton tall(65, L"Tall");
        // One column of 4000 items is at least 4000 * 32 = 128,000 pixels high, so the popup
        // cannot fit whatever the screen. Both settings are tried, as a resizable popup has a
        // gripper as well and must still come without scroll buttons.
        Fill(tall, 4000, CSize(32, 32));
        tall.SetButtonMode(TRUE);
        tall.SetMenuColumns(1);
        tall.EnableMenuResize(resizable);
        Place(tall, CRect(10, 10, 60, 40));
        CRuzaRibbonPanelMenu* popup = Open(tall);
        ASSERT_NE(popup, nullptr) << resizable;
        EXPECT_TRUE(popup->m_bDropDownListMode) << resizable;
        EXPECT_TRUE(popup->GetScrollUpRect().IsRectEmpty()) << resizable;
        EXPECT_TRUE(popup->GetScrollDownRect().IsRectEmpty()) << resizable;
        // The mode's page keys leave the popup open and working.
        for (const UINT key : {VK_NEXT, VK_PRIOR}) popup->SendMessage(WM_KEYDOWN, key);
        // Comparing with the popup that was opened shows that the keys neither closed it nor
        // replaced it by another.
        EXPECT_EQ(PopupOf(tall), popup) << resizable;
        tall.ClosePopupMenu();
        ctltest::Pump();
    }
}

// A key that moves the highlight onto an icon out of sight scrolls the
// gallery to it; the scroll bar's position is left to the gallery's own
// keyboard scrolling and the bar.
TEST_F(RibbonGalleryTest, AKeyThatJumpsToAnIconOutOfSightScrollsTheGalleryToIt) {
    CRuzaRibbonPanelMenu* popup = OpenLongGallery();
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanelMenuBar& menuBar = popup->GetRibbonMenuBar();
    // The width is kept, so the four columns and their 50 rows stay; only the height is cut, which
    // puts the last row far out of sight.
    ResizeMenuBar(menuBar, 0, 200);
    CScrollBar* scroll = menuBar.GetPaletteScrollBar();
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(menuBar.GetPanel()->GetPaletteScrollPos(), 0);
    // Nothing highlighted: Up goes to the last icon, at the gallery's end.
    popup->SendMessage(WM_KEYDOWN, VK_UP);
    std::vector<CRuzaRibbonPaletteIcon*> items = Items(popup);
    ASSERT_TRUE(items.back()->IsHighlighted());
    EXPECT_GT(menuBar.GetPanel()->GetPaletteScrollPos(), 0);
    EXPECT_LE(items.back()->GetLayoutRect().bottom, menuBar.GetPanel()->GetGalleryRect().bottom);
    // The panel's scroll position and the scroll bar's thumb are separate values. The jump moves
    // the first, as checked above, and leaves the second at 0.
    EXPECT_EQ(scroll->GetScrollPos(), 0);
}
