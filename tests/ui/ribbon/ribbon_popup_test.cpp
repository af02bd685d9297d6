// Ribbon popups through the platform's input: a button's drop-down of
// copies, clicks that close the popup they come from, popups that cannot
// be made, containers emptied while their popup shows, delayed sub-menus,
// auto-repeat, keys, the wheel, key tips and a collapsed panel's popup.
#include "RibbonTestSupport.h"

#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "tests/ui/ribbon/RibbonButtonTestPeer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

using ribbontest::CDeletionButton;
using ribbontest::RibbonPopupTest;

namespace {

// An element that repeats while it is held.
class CRepeatButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRepeatButton)
public:
    // DYNCREATE builds objects from the runtime class through this constructor, so it has to stay
    // even though the tests call only the one with an id.
    CRepeatButton() = default;
    CRepeatButton(UINT id, LPCTSTR text) : CRuzaRibbonButton(id, text) {}
    // The 50 written to `delay` is the figure the held-element test counts on: its 260 ms wait
    // spans five repeats.
    BOOL IsAutoRepeatMode(int& delay) const override {
        delay = 50;
        return TRUE;
    }
    BOOL OnAutoRepeat() override {
        ++repeats;
        return TRUE;
    }
    // Static, so the count is the same whether the sub-item the test made or its copy in the popup
    // is the one that repeats. It outlives a test, so the test sets it to 0 before pressing.
    static int repeats;
};
IMPLEMENT_DYNCREATE(CRepeatButton, CRuzaRibbonButton)
int CRepeatButton::repeats = 0;

// A button that records what its popup tells it about the highlight.
class CHighlightWatchButton : public CRuzaRibbonButton {
public:
    CHighlightWatchButton(UINT id, LPCTSTR text) : CRuzaRibbonButton(id, text) {}
    using Told = std::pair<CRuzaRibbonPanelMenuBar*, CRuzaBaseRibbonElement*>;
    // Stores each call as a pair of pointers. The tests look at the last pair and compare
    // addresses, so repeated calls for one element do no harm.
    void OnPopupHighlightChanged(CRuzaRibbonPanelMenuBar* pMenuBar, CRuzaBaseRibbonElement* pHighlighted) override {
        told.push_back({pMenuBar, pHighlighted});
    }
    std::vector<Told> told;
};

// DYNAMIC_DOWNCAST gives null for no popup and also for a popup of another class, so a null result
// alone doesn't tell the two apart.
CRuzaRibbonPanelMenu* RibbonPopupOf(CRuzaBaseRibbonElement& element) {
    return DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, element.GetPopupMenu());
}

// The centre of a copy in the popup's bar.
CPoint CentreOf(CRuzaRibbonPanelMenu* popup, int index) {
    // The point is in the bar's client coordinates and has to go through ClientToScreen before it
    // can serve as a cursor position. The index isn't checked here, so the caller must know the
    // panel holds that many elements.
    return popup->GetRibbonMenuBar().GetPanel()->GetElement(index)->GetLayoutRect().CenterPoint();
}

// Builds the menus from the outside in, one per level, and returns the outermost. NestedMenu(2)
// makes three menus, with items 502, 501 and 500, and the last has no "Deeper" entry. Each submenu
// belongs to the menu it is appended to, so destroying the returned handle destroys them all.
HMENU NestedMenu(int depth) {
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, 500 + depth, L"Item");
    if (depth > 0) ::AppendMenu(menu, MF_POPUP, (UINT_PTR)NestedMenu(depth - 1), L"Deeper");
    return menu;
}

// Gives each test a placed button with three sub-items, ids 101 to 103, at indexes 0 to 2. Tests
// go from index to command by adding 101, so the order of the sub-items matters.
class RibbonButtonPopup : public RibbonPopupTest {
protected:
    void SetUp() override {
        RibbonPopupTest::SetUp();
        Place(button, CRect(10, 10, 60, 100));
        for (int i = 0; i < 3; ++i) {
            // The mnemonics must differ: "Two" already takes T, so the third text marks its H,
            // which the key test presses.
            static const wchar_t* const texts[] = {L"&One", L"&Two", L"T&hree"};
            ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonButton(101 + i, texts[i])));
        }
    }
    void TearDown() override {
        // The popup is closed and its messages are pumped before the base class tears down, while
        // the button and the bar it belongs to still exist.
        button.ClosePopupMenu();
        ctltest::Pump();
        RibbonPopupTest::TearDown();
    }
    // Calls the button's press handler directly, with a point inside the rectangle SetUp gave it,
    // so the real cursor stays where it is. Returns null when no popup came up; callers assert on
    // that before using the result.
    CRuzaRibbonPanelMenu* Open() {
        button.OnLButtonDown(CPoint(20, 20));
        ctltest::Pump();
        return RibbonPopupOf(button);
    }
    // `watched` beside the button, an item for each of `ids`, its popup
    // opened.
    CRuzaRibbonPanelMenu* OpenWatched(CHighlightWatchButton& watched, std::initializer_list<UINT> ids) {
        // Starts ten pixels to the right of the fixture's button, which ends at 60, so the two
        // don't overlap.
        Place(watched, CRect(70, 10, 120, 100));
        for (UINT id : ids) {
            const BOOL added = watched.AddSubItem(new CRuzaRibbonButton(id, L"Item"));
            // An ASSERT macro can be used only in a function returning void, so a failure is
            // recorded here and null is returned for the caller's own assert to stop on.
            EXPECT_TRUE(added) << id;
            if (!added) return nullptr;
        }
        watched.OnShowPopupMenu();
        ctltest::Pump();
        return RibbonPopupOf(watched);
    }
    CRuzaRibbonButton button{1, L"Paste", 0, 0};
};

}  // namespace

TEST_F(RibbonButtonPopup, ClickedCopySendsTheCommandAndTheClickClosesItsOwnPopup) {
    CRuzaRibbonPanelMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(button.IsDroppedDown());
    CRuzaRibbonPanelMenuBar& bar = popup->GetRibbonMenuBar();
    ASSERT_EQ(bar.GetPanel()->GetCount(), 3);
    // The panel holds copies, each pointing back to the sub-item it was made from at the same
    // index.
    EXPECT_EQ(bar.GetPanel()->GetElement(1)->GetOriginal(), button.GetSubItem(1));
    EXPECT_TRUE(bar.IsButtonMenu());
    CRect rectBar;
    bar.GetClientRect(&rectBar);
    EXPECT_TRUE(rectBar.PtInRect(CentreOf(popup, 2))) << "every copy is laid out in the bar";

    // The handle is saved because the popup object can't be used once the click has closed it,
    // while IsWindow can still be asked about an old handle.
    const HWND hwndPopup = popup->GetSafeHwnd();
    const CPoint at = CentreOf(popup, 1);
    ctltest::MouseMove(bar, at);
    ctltest::MouseMove(bar, at + CPoint(1, 0));
    EXPECT_TRUE(bar.GetPanel()->GetElement(1)->IsHighlighted());
    // The click destroys the popup, its bar, its panel and the clicked copy
    // while their handlers run.
    ctltest::Click(bar, at);
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_FALSE(button.IsDroppedDown());
    EXPECT_EQ(button.GetPopupMenu(), nullptr);
    // The command is checked only after draining. Index 1 was clicked, so the one command expected
    // is 101 + 1 = 102.
    Drain();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{102}));
}

TEST_F(RibbonButtonPopup, BadMenuHandlesAndAPopupThatCannotBeMadeLeaveTheButtonClosed) {
    frame.refuse = TRUE;
    EXPECT_EQ(Open(), nullptr);
    EXPECT_FALSE(button.IsDroppedDown());
    EXPECT_EQ(button.GetPopupMenu(), nullptr);
    // Has to be reset before the menu cases below, or the frame would go on refusing their popups
    // too.
    frame.refuse = FALSE;

    // Menu handles: destroyed, empty, nested past the menu depth.
    CRuzaRibbonButton plain(2, L"Menu");
    Place(plain, CRect(70, 10, 120, 40));
    HMENU destroyed = ::CreatePopupMenu();
    ::DestroyMenu(destroyed);
    plain.SetMenu(destroyed);
    plain.OnShowPopupMenu();
    EXPECT_FALSE(plain.IsDroppedDown()) << "destroyed handle";
    EXPECT_EQ(plain.GetPopupMenu(), nullptr);

    HMENU empty = ::CreatePopupMenu();
    plain.SetMenu(empty);
    // Whether an empty menu shows anything is left open; what is checked is that the button ends
    // up closed after ClosePopupMenu. The button doesn't own this handle, so the test destroys it
    // itself.
    plain.OnShowPopupMenu();
    ctltest::Pump();
    plain.ClosePopupMenu();
    ctltest::Pump();
    EXPECT_FALSE(plain.IsDroppedDown());
    ::DestroyMenu(empty);

    // Goes eight levels past the limit, so a walk over the whole menu has to stop at the limit and
    // still leave a usable first level.
    HMENU nested = NestedMenu(CRuzaToolbarMenuButton::kMaxMenuDepth + 8);
    plain.SetMenu(nested);
    // Hands the whole nested tree to the button, which is why no DestroyMenu call follows as it
    // does for the empty menu.
    CRuzaRibbonButtonTestPeer::SetOwnsMenu(plain, TRUE);
    plain.OnShowPopupMenu();
    ctltest::Pump();
    ASSERT_NE(plain.GetPopupMenu(), nullptr) << "the first level opens";
    EXPECT_GT(plain.GetPopupMenu()->GetMenuItemCount(), 0);
    plain.ClosePopupMenu();
    ctltest::Pump();
}

// Each way of emptying is run with the popup open, and the window is checked straight after the
// call, before any pumping. The popup must therefore be gone when the call returns, not at some
// later message.
TEST_F(RibbonButtonPopup, EmptyingAContainerClosesThePopupShowingItsCopies) {
    struct Case {
        const char* name;
        std::function<void(CRuzaRibbonButton&)> empty;
    };
    const Case cases[] = {
        {"RemoveAllSubItems", [](CRuzaRibbonButton& b) { b.RemoveAllSubItems(); }},
        {"CopyFrom", [](CRuzaRibbonButton& b) { b.CopyFrom(CRuzaRibbonButton(9, L"Other")); }},
        {"ReplaceSubitemByID", [](CRuzaRibbonButton& b) { b.ReplaceSubitemByID(102, new CRuzaRibbonButton, TRUE); }},
    };
    for (const Case& c : cases) {
        // The cases share one button, so what an earlier case removed is put back first. After
        // RemoveAllSubItems the count is 0 and items 101 to 103 are added again; the last case
        // needs this, since it looks for id 102.
        if (button.GetSubItemCount() < 3) {
            button.RemoveAllSubItems();
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonButton(101 + i, L"Item")));
        }
        CRuzaRibbonPanelMenu* popup = Open();
        ASSERT_NE(popup, nullptr) << c.name;
        const HWND hwndPopup = popup->GetSafeHwnd();
        c.empty(button);
        EXPECT_FALSE(::IsWindow(hwndPopup)) << c.name;
        EXPECT_FALSE(button.IsDroppedDown()) << c.name;
        ctltest::Pump();
    }

    // A panel and a group emptied while an element's popup is open.
    auto* inPanel = new CRuzaRibbonButton(30, L"In panel");
    ASSERT_TRUE(inPanel->AddSubItem(new CRuzaRibbonButton(31, L"Sub")));
    auto* panel = new CRuzaRibbonPanel(L"Panel");
    ASSERT_TRUE(panel->Add(inPanel));
    Place(*inPanel, CRect(10, 10, 60, 40));
    inPanel->OnShowPopupMenu();
    ctltest::Pump();
    ASSERT_NE(inPanel->GetPopupMenu(), nullptr);
    // Taken before RemoveAll, because neither the popup nor `inPanel` is touched after that call.
    HWND hwndPopup = inPanel->GetPopupMenu()->GetSafeHwnd();
    panel->RemoveAll();
    EXPECT_FALSE(::IsWindow(hwndPopup)) << "panel";
    delete panel;

    CRuzaRibbonButtonsGroup group;
    auto* inGroup = new CRuzaRibbonButton(40, L"In group");
    ASSERT_TRUE(inGroup->AddSubItem(new CRuzaRibbonButton(41, L"Sub")));
    ASSERT_TRUE(group.AddButton(inGroup));
    Place(*inGroup, CRect(10, 10, 60, 40));
    inGroup->OnShowPopupMenu();
    ctltest::Pump();
    ASSERT_NE(inGroup->GetPopupMenu(), nullptr);
    hwndPopup = inGroup->GetPopupMenu()->GetSafeHwnd();
    group.RemoveAll();
    EXPECT_FALSE(::IsWindow(hwndPopup)) << "group";
    ctltest::Pump();
}

TEST_F(RibbonButtonPopup, SubMenusOpenAndCloseAfterTheDelay) {
    // Added before the popup opens so that a copy of it is among those shown; it comes fourth,
    // hence index 3 below.
    auto* more = new CRuzaRibbonButton(104, L"More");
    ASSERT_TRUE(more->AddSubItem(new CRuzaRibbonButton(201, L"Deep")));
    ASSERT_TRUE(button.AddSubItem(more));
    CRuzaRibbonPanelMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanelMenuBar& bar = popup->GetRibbonMenuBar();
    CRuzaBaseRibbonElement* moreCopy = bar.GetPanel()->GetElement(3);
    ctltest::MouseMove(bar, CentreOf(popup, 3));
    ctltest::MouseMove(bar, CentreOf(popup, 3) + CPoint(1, 0));
    // Pending and closing elements are the copies in the bar, not the sub-items the test created,
    // so the comparison is with `moreCopy`.
    EXPECT_EQ(bar.GetPendingElement(), moreCopy);
    EXPECT_EQ(moreCopy->GetPopupMenu(), nullptr) << "not before the delay";
    // The delay is read from the menu bar rather than written as a number, and 50 ms more puts the
    // wait clearly past it.
    ctltest::Advance(CRuzaPopupMenuBar::GetMenuShowDelay() + 50);
    ASSERT_NE(moreCopy->GetPopupMenu(), nullptr) << "after the delay";
    const HWND hwndSub = moreCopy->GetPopupMenu()->GetSafeHwnd();

    // Away to another item: the sub-menu waits the delay, then closes.
    ctltest::MouseMove(bar, CentreOf(popup, 0));
    // Moving away only marks the sub-menu's owner as closing. The window is still there until the
    // same delay has run out.
    EXPECT_EQ(bar.GetClosingElement(), moreCopy);
    EXPECT_TRUE(::IsWindow(hwndSub));
    ctltest::Advance(CRuzaPopupMenuBar::GetMenuShowDelay() + 50);
    EXPECT_FALSE(::IsWindow(hwndSub));
    EXPECT_TRUE(::IsWindow(popup->GetSafeHwnd())) << "the popup itself stays";
}

TEST_F(RibbonButtonPopup, KeysOpenNavigateAndRunMnemonics) {
    // A drop-down of sub-items answers FALSE, of a menu handle TRUE.
    EXPECT_FALSE(button.OnKey(FALSE));
    CRuzaRibbonPanelMenu* popup = RibbonPopupOf(button);
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanel* panel = popup->GetRibbonMenuBar().GetPanel();
    EXPECT_TRUE(panel->GetElement(0)->IsHighlighted()) << "Home highlighted the first item";
    popup->SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_TRUE(panel->GetElement(1)->IsHighlighted());
    // Two steps up from index 1: the first reaches 0, the second wraps round to 2.
    popup->SendMessage(WM_KEYDOWN, VK_UP);
    popup->SendMessage(WM_KEYDOWN, VK_UP);
    EXPECT_TRUE(panel->GetElement(2)->IsHighlighted()) << "wraps to the last";
    const HWND hwndPopup = popup->GetSafeHwnd();
    // The mnemonic alone runs the item and closes the popup, whichever item is highlighted. Index
    // 2 gives command 101 + 2 = 103.
    popup->SendMessage(WM_KEYDOWN, 'H');  // T&hree
    EXPECT_FALSE(::IsWindow(hwndPopup));
    Drain();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{103}));

    CRuzaRibbonButton plain(2, L"Menu");
    Place(plain, CRect(70, 10, 120, 40));
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, 300, L"Item");
    plain.SetMenu(menu);
    CRuzaRibbonButtonTestPeer::SetOwnsMenu(plain, TRUE);
    EXPECT_TRUE(plain.OnKey(FALSE));
    EXPECT_TRUE(plain.IsDroppedDown());
    plain.ClosePopupMenu();
    ctltest::Pump();
}

TEST_F(RibbonButtonPopup, AHeldElementRepeatsWhileTheCursorStaysOnIt) {
    // Leaves the repeating element as the only item, so it sits at index 0.
    button.RemoveAllSubItems();
    ASSERT_TRUE(button.AddSubItem(new CRepeatButton(110, L"Repeat")));
    CRuzaRibbonPanelMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanelMenuBar& bar = popup->GetRibbonMenuBar();
    CRepeatButton::repeats = 0;
    const CPoint at = CentreOf(popup, 0);
    ctltest::MouseMove(bar, at);
    ctltest::MouseMove(bar, at + CPoint(1, 0));
    ctltest::MouseDown(bar, at);
    EXPECT_TRUE(bar.IsAutoRepeating());
    // At 50 ms a repeat, 260 ms holds five, at 50, 100, 150, 200 and 250. The bounds of 4 and 6
    // allow one either way for timing.
    ctltest::Advance(260);
    EXPECT_GE(CRepeatButton::repeats, 4);
    EXPECT_LE(CRepeatButton::repeats, 6);
    // Off the element: no more repeats.
    const int before = CRepeatButton::repeats;
    // Moves the cursor to the screen's corner with the button still held, so it is leaving the
    // element, not a release, that has to stop the repeats.
    TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
    ctltest::Advance(200);
    EXPECT_EQ(CRepeatButton::repeats, before);
    EXPECT_FALSE(bar.IsAutoRepeating());
    // Releases the button at last, so that it isn't still down when the next test starts.
    TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
    ctltest::Pump();
}

TEST_F(RibbonButtonPopup, TheWheelScrollsWholeNotchesAndStopsAtTheTop) {
    CRuzaRibbonElementArray items;
    // The test owns these 40 buttons. The popup shows copies, so the originals are deleted only
    // after it is destroyed.
    for (int i = 0; i < 40; ++i) items.Add(new CRuzaRibbonButton(400 + i, L"Line"));
    auto* popup = new CRuzaRibbonPanelMenu(&bar, items, FALSE);
    popup->GetRibbonMenuBar().SetButtonMenu(TRUE);
    // Set before Create, so the popup is made with the limit; 40 lines don't fit into 200 pixels,
    // which makes it scrollable.
    popup->SetMaxHeight(200);
    ASSERT_TRUE(popup->Create(&bar, 200, 200, (HMENU)NULL, FALSE, TRUE));
    ctltest::Pump();
    ASSERT_TRUE(popup->IsScrollable());
    CRuzaRibbonPanelMenuBar& menuBar = popup->GetRibbonMenuBar();
    // The wheel distance is a signed value in the high word, and the casts keep its bits: -100
    // travels as 0xFF9C. A notch is 120, so this one doesn't scroll.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-100), 0);
    EXPECT_EQ(menuBar.GetScrollOffset(), 0) << "less than a notch";
    // Two whole notches down give offset 2. The result is the same if the earlier -100 is carried
    // over, since 340 / 120 still holds only two whole notches.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), 0);
    EXPECT_EQ(menuBar.GetScrollOffset(), 2);
    // Five notches up from offset 2 would give -3, so the offset has to be held at 0.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)600), 0);
    EXPECT_EQ(menuBar.GetScrollOffset(), 0) << "never above the top";
    popup->DestroyWindow();
    ctltest::Pump();
    // The originals outlive the copies that forward to them.
    for (INT_PTR i = 0; i < items.GetSize(); ++i) delete items[i];
}

// The element that opened a popup hears from the popup's bar which of its
// elements the mouse highlights, and when none is.
TEST_F(RibbonButtonPopup, TheOpenerHearsTheBarAndEachHighlightedElement) {
    CHighlightWatchButton watched(5, L"Watched");
    CRuzaRibbonPanelMenu* popup = OpenWatched(watched, {301u, 302u});
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanelMenuBar& bar = popup->GetRibbonMenuBar();
    CRuzaRibbonPanel* shown = bar.GetPanel();
    using Told = CHighlightWatchButton::Told;
    ctltest::MouseMove(bar, CentreOf(popup, 0));
    ctltest::MouseMove(bar, CentreOf(popup, 0) + CPoint(1, 0));
    ASSERT_FALSE(watched.told.empty());
    // The element reported is the copy shown in the popup, not the sub-item it was made from.
    EXPECT_EQ(watched.told.back(), Told(&bar, shown->GetElement(0)));
    ctltest::MouseMove(bar, CentreOf(popup, 1));
    EXPECT_EQ(watched.told.back(), Told(&bar, shown->GetElement(1)));
    ctltest::MouseMove(bar, CPoint(-200, -200));
    ctltest::Advance(200);  // the leave is seen by the tracking timer
    EXPECT_EQ(watched.told.back(), Told(&bar, nullptr)) << "the mouse left the popup";
    // `watched` is local to the test and TearDown closes only the fixture's own button, so its
    // popup has to be closed before it goes out of scope.
    watched.ClosePopupMenu();
    ctltest::Pump();
}

// A highlight the keys move is told to the opener as a mouse highlight is.
TEST_F(RibbonButtonPopup, TheOpenerHearsEachElementTheKeysHighlight) {
    CHighlightWatchButton watched(6, L"Watched");
    CRuzaRibbonPanelMenu* popup = OpenWatched(watched, {311u, 312u, 313u});
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanelMenuBar& bar = popup->GetRibbonMenuBar();
    CRuzaRibbonPanel* shown = bar.GetPanel();
    using Told = CHighlightWatchButton::Told;
    // Nothing is highlighted at first, so the first Down lands on 0 rather than 1. The last Up
    // starts from 0 and wraps to 2, the last of the three items.
    const struct {
        UINT key;
        int highlighted;
    } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_UP, 0}, {VK_UP, 2}};
    for (const auto& step : steps) {
        // Cleared for each step, so that a pair left by the step before can't satisfy the checks.
        watched.told.clear();
        popup->SendMessage(WM_KEYDOWN, step.key);
        ASSERT_TRUE(shown->GetElement(step.highlighted)->IsHighlighted()) << step.highlighted;
        ASSERT_FALSE(watched.told.empty()) << step.highlighted;
        EXPECT_EQ(watched.told.back(), Told(&bar, shown->GetElement(step.highlighted)));
    }
    watched.ClosePopupMenu();
    ctltest::Pump();
}

TEST_F(RibbonButtonPopup, APopupOpenedUnderTheCursorHighlightsNothingUntilItMovedTenPixels) {
    // Where the first item will be: opened once to learn the place.
    CRuzaRibbonPanelMenu* probe = Open();
    ASSERT_NE(probe, nullptr);
    CPoint at = CentreOf(probe, 0);
    // Kept as a screen point because the probe and its bar are gone by the time it is used. It
    // stays right for the second popup, as the button hasn't moved in between.
    probe->GetRibbonMenuBar().ClientToScreen(&at);
    button.ClosePopupMenu();
    ctltest::Pump();

    // The cursor must be in place before the popup opens, since the distance is measured from
    // where it was at that time.
    TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
    ctltest::Pump();
    CRuzaRibbonPanelMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanelMenuBar& bar = popup->GetRibbonMenuBar();
    CRuzaRibbonPanel* panel = bar.GetPanel();
    // These are distances from the starting point, not single steps. Each move is only 3 pixels,
    // and the total of 9 is still below ten.
    for (int dx : {3, 6, 9}) {
        TavMouseInput(MOUSEEVENTF_MOVE, at.x + dx, at.y);
        ctltest::Pump();
        EXPECT_EQ(panel->GetHighlighted(), nullptr) << dx;
    }
    // A move of one pixel from the last position, yet it highlights, which shows that the total
    // distance counts and not the length of a single move.
    TavMouseInput(MOUSEEVENTF_MOVE, at.x + 10, at.y);
    ctltest::Pump();
    EXPECT_EQ(panel->GetHighlighted(), panel->GetElement(0)) << "ten pixels away";

    // The accessible children are the copies.
    long count = 0;
    EXPECT_EQ(bar.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    VARIANT child;
    VariantInit(&child);
    EXPECT_EQ(bar.accHitTest(at.x + 10, at.y, &child), S_OK);
    EXPECT_EQ(child.vt, VT_I4);
    // Accessible child ids start at 1, because 0 stands for the object itself, so the element at
    // index 0 is child 1. For the same reason 3 is the last valid id below and 4 is refused.
    EXPECT_EQ(child.lVal, 1);
    EXPECT_TRUE(bar.UpdateAccChildData(3));
    EXPECT_FALSE(bar.UpdateAccChildData(4));
    EXPECT_EQ(bar.get_accChildCount(NULL), E_INVALIDARG);
}

TEST_F(RibbonButtonPopup, ACollapsedPanelOpensACopyOfItselfAndItsHiddenElementsRunThroughIt) {
    auto* panel = new CRuzaRibbonPanel(L"Clipboard");
    category->AddPanel(panel);
    auto* cut = new CRuzaRibbonButton(120, L"Cut", 0, -1);
    auto* copy = new CRuzaRibbonButton(121, L"Copy", 1, -1);
    ASSERT_TRUE(panel->Add(cut));
    ASSERT_TRUE(panel->Add(copy));
    CRuzaRibbonButton& collapsed = panel->GetDefaultButton();
    // The collapsed panel is represented by its default button, which gets a bar and a rectangle
    // here so that a popup can open from it.
    collapsed.SetParentRibbonBar(&bar);
    collapsed.SetRect(CRect(100, 10, 150, 100));
    ASSERT_TRUE(panel->IsCollapsed());

    CRuzaRibbonPanelMenu* popup = panel->ShowPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(collapsed.IsDroppedDown());
    CRuzaRibbonPanel* shown = popup->GetRibbonMenuBar().GetPanel();
    ASSERT_NE(shown, panel);
    ASSERT_EQ(shown->GetCount(), 2);
    EXPECT_EQ(shown->GetElement(0)->GetOriginal(), cut);
    // FindByOriginal goes from an element of the real panel to its copy in the popup.
    EXPECT_EQ(popup->GetRibbonMenuBar().FindByOriginal(copy), shown->GetElement(1));
    // Closed again so that the key below has to open the popup itself instead of finding one
    // already showing.
    collapsed.ClosePopupMenu();
    ctltest::Pump();
    EXPECT_FALSE(collapsed.IsDroppedDown());

    // A hidden element's key tip opens the popup and runs its copy there.
    EXPECT_TRUE(copy->OnKey(FALSE));
    Drain();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{121}));
    ctltest::Pump();
}

TEST_F(RibbonButtonPopup, KeyTipsSitUnderLargeButtonsAndBesideMenuItems) {
    CClientDC dc(&bar);
    // The tip is measured with the font selected into this DC, so it is set before any size is
    // asked for. The old font is put back at the end, before the DC is released.
    CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
    button.SetKeys(L"V", L"P");
    const CSize size = button.GetKeyTipSize(&dc);
    ASSERT_NE(size, CSize(0, 0));
    CRuzaRibbonButtonTestPeer::SetLargeImage(button, TRUE);
    const CRect main = button.GetKeyTipRect(&dc, FALSE);
    EXPECT_EQ(main.Size(), size);
    EXPECT_EQ(main.CenterPoint().x, button.GetLayoutRect().CenterPoint().x) << "centred under a large image";
    const CRect menu = button.GetKeyTipRect(&dc, TRUE);
    // The drop-down's tip straddles the button's right edge. With the edge at 60 and a tip 16
    // wide, it would start at 60 - 8 = 52.
    EXPECT_EQ(menu.left, button.GetLayoutRect().right - size.cx / 2);
    const CRect saved = button.GetLayoutRect();
    button.SetRect(CRect(0, 0, 0, 0));
    EXPECT_TRUE(button.GetKeyTipRect(&dc, FALSE).IsRectEmpty()) << "hidden: no key tip";
    // The rectangle is restored because the popup opened next needs the button to be visible and
    // in its place.
    button.SetRect(saved);

    // In a menu: at the item's vertical centre.
    CRuzaRibbonPanelMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonButton* item = DYNAMIC_DOWNCAST(CRuzaRibbonButton, popup->GetRibbonMenuBar().GetPanel()->GetElement(1));
    ASSERT_NE(item, nullptr);
    const CRect tip = item->GetKeyTipRect(&dc, FALSE);
    // It is the tip's top edge that lies on the centre line, so the tip hangs below the middle of
    // the item.
    EXPECT_EQ(tip.top, item->GetLayoutRect().CenterPoint().y);
    dc.SelectObject(old);
}
