// The tab list of a tab window: which tab is active after insertion,
// removal, showing and hiding; lookups; reordering with bad indexes;
// automatic colours; accessibility; and windows or the tab window going
// away from inside their own destruction or a notification.
#include "TabTestParent.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTabInfo.h"

#include <gtest/gtest.h>

#include <new>

using namespace tabtest;

namespace {

// Drives a real tab window through its public calls and compares the resulting tab order, active
// index, page visibility and the notices its parent recorded. The fixture gives each test a fresh
// parent window and tab window; the lifetime tests build their own pair so that either can go away
// in the middle of a call. Tabs are mostly checked by label, because inserting, removing and
// moving shift the indexes. The page classes further down re-enter or outlive the tab window from
// their own destruction, so the order in which windows and objects end matters there.
class TabModelTest : public ::testing::Test {
protected:
    // The parent window has to exist before the tab window can be created as its child. A failed
    // ASSERT in SetUp keeps GoogleTest from running the test body, so tests can use both windows
    // without checking them.
    void SetUp() override {
        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 380, 180), &parent, 1));
    }
    // Some tests destroy the tab window themselves, so each handle is tested first. The child goes
    // before its parent, which leaves the parent alive to receive whatever the tab window sends
    // while it ends.
    void TearDown() override {
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
    }
    CWnd* Page(int tab) { return tabs.GetTabWnd(tab); }

    // Members are destroyed in reverse order, so the tab window object ends before the parent
    // object it was created on. Keep this order.
    CTabTestParent parent;
    CRuzaTabWnd tabs;
};

TEST_F(TabModelTest, InsertingActivatesOnlyTheFirstTabOrOneInsertedAtTheActiveIndex) {
    tabs.AddTab(CTabTestPage::Make(&tabs), L"A");
    EXPECT_EQ(0, tabs.GetActiveTab()) << "the first tab is activated";
    tabs.AddTab(CTabTestPage::Make(&tabs), L"B");
    EXPECT_EQ(0, tabs.GetActiveTab());
    EXPECT_FALSE(Page(1)->IsWindowVisible()) << "a tab inserted elsewhere keeps its window hidden";
    // Only the difference counts: whatever the first two insertions sent is already in this
    // number, so the comparison below concerns the insertion at index 0 alone.
    const size_t before = parent.notices.size();
    // Inserted at the active index: the new tab takes over, silently.
    tabs.InsertTab(CTabTestPage::Make(&tabs), L"N", 0);
    EXPECT_EQ(0, tabs.GetActiveTab());
    EXPECT_EQ(CString(L"N A B"), TabOrderOf(tabs));
    EXPECT_TRUE(Page(0)->IsWindowVisible());
    EXPECT_FALSE(Page(1)->IsWindowVisible());
    // A was active at index 0; N takes index 0 and pushes A to 1. The recorded previous index has
    // to be the shifted one, or going back would land on N itself.
    EXPECT_EQ(1, tabs.GetPreviousActiveTab()) << "the formerly active tab moved one to the right";
    EXPECT_EQ(before, parent.notices.size()) << "insertion sends nothing";
    // Out-of-range positions append.
    tabs.InsertTab(CTabTestPage::Make(&tabs), L"Z", 99);
    // A negative position is not clamped to the front: with N A B Z present, -5 puts Y behind Z,
    // just as 99 put Z behind B.
    tabs.InsertTab(CTabTestPage::Make(&tabs), L"Y", -5);
    EXPECT_EQ(CString(L"N A B Z Y"), TabOrderOf(tabs));
}

TEST_F(TabModelTest, MDITabsDoNotActivateTheirFirstTab) {
    // The mode has to be on before the first insertion, since that insertion is where an ordinary
    // tab window activates its tab.
    tabs.SetMDITabsMode(TRUE);
    tabs.AddTab(CTabTestPage::Make(&tabs), L"A");
    EXPECT_EQ(-1, tabs.GetActiveTab());
}

TEST_F(TabModelTest, TheNewTabPlaceholderStaysLast) {
    // Switched on while the list is empty, so both pages are inserted with the placeholder already
    // there and must land in front of it. Two pages and the placeholder make three tabs, with the
    // placeholder at index 2.
    tabs.EnableNewTab(TRUE);
    AddTestPages(tabs, 2);
    ASSERT_EQ(3, tabs.GetTabsNum());
    EXPECT_TRUE(tabs.IsNewTabPlaceholder(2));
    // The trailing space comes from the placeholder, which takes part in the joined order with an
    // empty label.
    EXPECT_EQ(CString(L"T0 T1 "), TabOrderOf(tabs));
    // Activating the placeholder activates the tab before it.
    EXPECT_TRUE(tabs.SetActiveTab(2));
    EXPECT_EQ(1, tabs.GetActiveTab());
    tabs.EnableNewTab(FALSE);
    EXPECT_EQ(2, tabs.GetTabsNum());
}

// Which tab is active after a removal (4 tabs T0..T3).
TEST_F(TabModelTest, RemovalActivationRules) {
    struct Case {
        const char* name;
        // Both are indexes in the full row T0..T3, before the removal shifts anything.
        int active, remove;
        BOOL prevOnRemove, lastVisible;
        int previous;      // tab activated before `active` (-1: none)
        // A label, because the index of the surviving tab may change. With T2 active and T0
        // removed, T1 now stands at the removed position 0 and is activated; with the previous tab
        // kept, T2 stays active although its index drops from 2 to 1.
        const wchar_t* expectActive;
    } cases[] = {
        {"after the active tab: nothing changes", 1, 3, FALSE, FALSE, -1, L"T1"},
        {"before the active tab: the first tab from the removed position", 2, 0, FALSE, FALSE, -1, L"T1"},
        {"before the active tab, previous kept: the same tab stays", 2, 0, TRUE, FALSE, 1, L"T2"},
        {"the active tab: the next one", 1, 1, FALSE, FALSE, -1, L"T2"},
        {"the active last tab: the one before", 3, 3, FALSE, FALSE, -1, L"T2"},
        {"the active tab with activate-last-visible", 0, 0, FALSE, TRUE, -1, L"T3"},
        {"the active tab, previous kept: the previous one", 3, 3, TRUE, FALSE, 1, L"T1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list, so the labels are T0..T3 again and no active or
        // previous tab is carried over from the case before.
        tabs.RemoveAllTabs();
        AddTestPages(tabs, 4);
        tabs.EnableActivatePrevOnRemove(c.prevOnRemove);
        tabs.EnableActivateLastVisible(c.lastVisible);
        // A click records the previous tab; a program activation does not.
        if (c.previous >= 0) {
            tabs.SetActiveTab(c.previous);
            CRect rect;
            tabs.GetTabRect(c.active, rect);
            // The point lies two pixels inside the tab's corner, in client coordinates as mouse
            // messages carry them. Press and release are both sent, so no press is left open when
            // the tab is removed.
            tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.left + 2, rect.top + 2));
            tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.left + 2, rect.top + 2));
            ASSERT_EQ(c.previous, tabs.GetPreviousActiveTab());
        } else {
            tabs.SetActiveTab(c.active);
        }
        ASSERT_EQ(c.active, tabs.GetActiveTab());
        // Setting up the case activates tabs too; clearing here means the notice found below can
        // only come from the removal.
        parent.notices.clear();
        EXPECT_TRUE(tabs.RemoveTab(c.remove));
        ASSERT_GE(tabs.GetActiveTab(), 0);
        EXPECT_EQ(CString(c.expectActive), TabLabelOf(tabs, tabs.GetActiveTab()));
        EXPECT_TRUE(tabs.GetActiveWnd()->IsWindowVisible());
        ASSERT_NE(nullptr, parent.Last(RUZA_ONCHANGE_ACTIVE_TAB));
        // The notice carries the index after the removal, so it has to agree with what
        // GetActiveTab answers now.
        EXPECT_EQ((WPARAM)tabs.GetActiveTab(), parent.Last(RUZA_ONCHANGE_ACTIVE_TAB)->wParam);
    }
    tabs.EnableActivatePrevOnRemove(FALSE);
    tabs.EnableActivateLastVisible(FALSE);
}

TEST_F(TabModelTest, RemovingTheOnlyTabStartsTheIdsAgainAndAnnouncesNoTab) {
    AddTestPages(tabs, 3);
    // Ids count from 1 in order of insertion, so the third tab has id 3.
    EXPECT_EQ(3, tabs.GetTabID(2));
    EXPECT_TRUE(tabs.RemoveTab(2));
    EXPECT_TRUE(tabs.RemoveTab(1));
    parent.notices.clear();
    EXPECT_TRUE(tabs.RemoveTab(0));
    EXPECT_EQ(0, tabs.GetTabsNum());
    EXPECT_EQ(-1, tabs.GetActiveTab());
    ASSERT_NE(nullptr, parent.Last(RUZA_ONCHANGE_ACTIVE_TAB));
    // The index -1 travels in an unsigned WPARAM, so the expected value needs the same cast to
    // compare equal.
    EXPECT_EQ((WPARAM)-1, parent.Last(RUZA_ONCHANGE_ACTIVE_TAB)->wParam);
    tabs.AddTab(CTabTestPage::Make(&tabs), L"again");
    EXPECT_EQ(1, tabs.GetTabID(0));
    // One tab is left at this point, so 1 is the first index past the end.
    for (int bad : {-1, 1, 1000}) EXPECT_FALSE(tabs.RemoveTab(bad)) << bad;
}

TEST_F(TabModelTest, HidingTheActiveTabActivatesTheNextVisibleElseThePreviousOne) {
    AddTestPages(tabs, 4);
    tabs.SetActiveTab(1);
    EXPECT_TRUE(tabs.ShowTab(1, FALSE));
    EXPECT_EQ(CString(L"T2"), TabLabelOf(tabs, tabs.GetActiveTab()));
    EXPECT_FALSE(Page(1)->IsWindowVisible());
    tabs.ShowTab(2, FALSE);
    // Hiding T2 hands activation to T3. Hiding T3 then finds no visible tab to its right, and the
    // search to the left has to pass the hidden T2 and T1 before it reaches T0.
    tabs.ShowTab(3, FALSE);
    EXPECT_EQ(CString(L"T0"), TabLabelOf(tabs, tabs.GetActiveTab()));
    parent.notices.clear();
    tabs.ShowTab(0, FALSE);
    EXPECT_EQ(-1, tabs.GetActiveTab()) << "hiding the last visible tab leaves none active";
    // This differs from removing the only tab, which does announce -1.
    EXPECT_EQ(0, parent.Count(RUZA_ONCHANGE_ACTIVE_TAB));
    EXPECT_TRUE(tabs.ShowTab(3, TRUE));
    EXPECT_EQ(3, tabs.GetActiveTab()) << "showing a tab while none is visible activates it";
    EXPECT_TRUE(tabs.ShowTab(3, TRUE)) << "unchanged visibility";
    EXPECT_FALSE(tabs.ShowTab(4, TRUE));
    // A hidden tab is activated as any other.
    EXPECT_TRUE(tabs.SetActiveTab(1));
    EXPECT_EQ(1, tabs.GetActiveTab());
}

// A style change makes only the plain flat style flat, also in a window
// made with the shared scroll bar.
TEST_F(TabModelTest, AStyleChangeMakesOnlyStyleOneFlat) {
    CRuzaTabWnd shared;
    ASSERT_TRUE(shared.Create(CRuzaTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL, CRect(0, 0, 380, 180), &parent, 2));
    EXPECT_TRUE(shared.IsFlatTab());
    // The same style value is flat at creation but not after a style change, so callers cannot
    // derive flatness from the style number alone; IsFlatTab has to be asked.
    shared.ModifyTabStyle(CRuzaTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL);
    EXPECT_FALSE(shared.IsFlatTab());
    shared.ModifyTabStyle(CRuzaTabWnd::STYLE_FLAT);
    EXPECT_TRUE(shared.IsFlatTab());
    // This window is a local object on the fixture's parent, so its handle is destroyed here,
    // before the object leaves scope.
    shared.DestroyWindow();
}

TEST_F(TabModelTest, LookupsAnswerNoneForWhatIsNotThere) {
    AddTestPages(tabs, 2);
    // The pointer starts as a non-null dummy that is never dereferenced. A lookup that left the
    // output untouched on a miss would keep an old value, and the null check below would catch it.
    CRuzaTabInfo* info = reinterpret_cast<CRuzaTabInfo*>(1);
    EXPECT_EQ(1, tabs.GetTabByCtrlID(11, info));
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(-1, tabs.GetTabByCtrlID(999, info)) << "no match is -1, never tab 0";
    EXPECT_EQ(nullptr, info);
    EXPECT_EQ(-1, tabs.GetTabByID(77));
    EXPECT_EQ(1, tabs.GetTabFromHwnd(Page(1)->GetSafeHwnd()));
    EXPECT_EQ(-1, tabs.GetTabFromHwnd(parent.GetSafeHwnd()));
    EXPECT_EQ(-1, tabs.GetTabID(-1));
    EXPECT_EQ(-1, tabs.GetVisibleTabIndex(3));
    // Visible tabs are counted from 1 while tab indexes start at 0: with two visible tabs the
    // second one is index 1, and asking for a third gives -1.
    EXPECT_EQ(1, tabs.GetVisibleTabIndex(2));
    EXPECT_EQ(nullptr, tabs.GetTabWnd(2));
    CString label;
    EXPECT_FALSE(tabs.GetTabLabel(5, label));
    EXPECT_FALSE(tabs.SetTabLabel(0, L"")) << "an empty label is refused";
    EXPECT_TRUE(tabs.SetTabLabel(0, L"New"));
    EXPECT_EQ(CString(L"New"), TabLabelOf(tabs, 0));
    tabs.SetTabIconOnly(0, TRUE);
    EXPECT_EQ(CString(), TabLabelOf(tabs, 0)) << "an icon-only tab shows no label";
}

TEST_F(TabModelTest, ReorderingRefusesBadIndexesAndNonPermutations) {
    AddTestPages(tabs, 4);
    tabs.SetActiveTab(1);
    const CString start = TabOrderOf(tabs);
    tabs.SwapTabs(-1, 2);
    tabs.SwapTabs(0, 4);
    // Equal indexes would be a harmless swap of a tab with itself, but these are out of range as
    // well, so the call must not touch the list at all.
    tabs.SwapTabs(-3, -3);
    tabs.MoveTab(-2, 0);
    tabs.MoveTab(0, 9);
    EXPECT_EQ(start, TabOrderOf(tabs));
    // The rows break the rules separately: wrong length, an entry outside 0..3, or a repeat. In
    // {0, 1, 1, 3} the length and range are fine, but T2 would be lost and T1 listed twice, so
    // checking the range alone is not enough.
    struct Case {
        const char* name;
        std::vector<int> order;
    } refused[] = {
        {"empty", {}}, {"too short", {0, 1, 2}}, {"too long", {0, 1, 2, 3, 0}}, {"repeated entry", {0, 1, 1, 3}},
        {"negative", {0, -1, 2, 3}}, {"past the end", {0, 1, 2, 4}}, {"huge", {0, 1, 2, 0x7FFFFFFF}},
    };
    for (const Case& c : refused) {
        CArray<int, int> order;
        for (int i : c.order) order.Add(i);
        EXPECT_FALSE(tabs.SetTabsOrder(order)) << c.name;
        EXPECT_EQ(start, TabOrderOf(tabs)) << c.name;
        EXPECT_EQ(1, tabs.GetActiveTab()) << c.name;
    }
    CArray<int, int> order;
    // Entry i holds the old index of the tab that goes to position i: position 0 takes T3,
    // position 1 keeps T1, position 2 takes T0 and position 3 takes T2.
    for (int i : {3, 1, 0, 2}) order.Add(i);
    EXPECT_TRUE(tabs.SetTabsOrder(order));
    EXPECT_EQ(CString(L"T3 T1 T0 T2"), TabOrderOf(tabs));
    EXPECT_EQ(1, tabs.GetActiveTab()) << "the active tab followed its record";
    // A move keeps the same tab active at its new place.
    tabs.MoveTab(1, 3);
    // Taking T1 out of T3 T1 T0 T2 closes the gap, so T0 and T2 each move one to the left and T1
    // lands at index 3. This is a shift, not a swap of positions 1 and 3.
    EXPECT_EQ(CString(L"T3 T0 T2 T1"), TabOrderOf(tabs));
    EXPECT_EQ(CString(L"T1"), TabLabelOf(tabs, tabs.GetActiveTab()));
}

TEST_F(TabModelTest, MovingWithoutAnActiveTabMovesWithoutActivating) {
    tabs.SetMDITabsMode(FALSE);
    AddTestPages(tabs, 3);
    tabs.ShowTab(0, FALSE);
    tabs.ShowTab(1, FALSE);
    // Hiding T0 and T1 passed activation on to T1 and then T2. With T2 hidden as well no candidate
    // remains, which is how an ordinary window with three tabs gets an active index of -1.
    tabs.ShowTab(2, FALSE);
    ASSERT_EQ(-1, tabs.GetActiveTab());
    tabs.MoveTab(0, 2);
    EXPECT_EQ(CString(L"T1 T2 T0"), TabOrderOf(tabs));
    EXPECT_EQ(-1, tabs.GetActiveTab());
}

TEST_F(TabModelTest, AutomaticColoursAreCachedUntilSwitchedOff) {
    AddTestPages(tabs, 3);
    EXPECT_FALSE(tabs.HasTabColors());
    tabs.EnableAutoColor(TRUE);
    const auto& table = tabs.GetAutoColors();
    ASSERT_GT(table.GetSize(), 2);
    // The colour is picked by tab index modulo the table size, so the colours repeat once there
    // are more tabs than entries. The assertion above also keeps the divisor from being zero.
    EXPECT_EQ(table[2 % table.GetSize()], tabs.GetTabBkColor(2));
    EXPECT_TRUE(tabs.HasTabColors());
    tabs.EnableAutoColor(FALSE);
    // The all-ones value means that the tab has no colour of its own; it has to come back once
    // automatic colours are off.
    EXPECT_EQ((COLORREF)-1, tabs.GetTabBkColor(2));
    CArray<COLORREF, COLORREF> own;
    own.Add(RGB(1, 2, 3));
    tabs.SetAutoColors(own);
    tabs.EnableAutoColor(TRUE);
    // With one entry in the table, tab 1 wraps round to entry 1 % 1 = 0.
    EXPECT_EQ(RGB(1, 2, 3), tabs.GetTabBkColor(1));
    // An empty table means the built-in one again. Automatic colours are still on here, so the
    // tabs must take the new colours without being switched off and on.
    tabs.SetAutoColors(CArray<COLORREF, COLORREF>());
    EXPECT_EQ(16, (int)tabs.GetAutoColors().GetSize());
    EXPECT_EQ((COLORREF)0xF2D4C5, tabs.GetTabBkColor(0));
}

TEST_F(TabModelTest, AccessibilityAnswersByVisibleTabs) {
    AddTestPages(tabs, 3);
    // With T1 hidden the accessible children are T0 as number 1 and T2 as number 2. Child ids
    // count visible tabs from 1 and are not tab indexes.
    tabs.ShowTab(1, FALSE);
    long count = 0;
    EXPECT_EQ(S_OK, tabs.get_accChildCount(&count));
    EXPECT_EQ(2, count);
    VARIANT self{}, child{}, out{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    child.vt = VT_I4;
    child.lVal = 2;
    EXPECT_EQ(S_OK, tabs.get_accRole(self, &out));
    EXPECT_EQ(ROLE_SYSTEM_PAGETABLIST, out.lVal);
    EXPECT_EQ(S_OK, tabs.get_accRole(child, &out));
    EXPECT_EQ(ROLE_SYSTEM_PAGETAB, out.lVal);
    BSTR value = nullptr;
    EXPECT_EQ(S_OK, tabs.get_accValue(child, &value));
    EXPECT_EQ(CString(L"T2"), CString(value));
    ::SysFreeString(value);
    struct Nav {
        // Zero stands for an empty VARIANT. Going next from child 2 or back from child 1 does not
        // wrap, a tab has no children of its own, and only the tab list itself answers for first
        // and last child.
        long dir, start, expect;  // 0: nothing
    } navs[] = {{NAVDIR_NEXT, 1, 2}, {NAVDIR_NEXT, 2, 0},       {NAVDIR_PREVIOUS, 2, 1}, {NAVDIR_PREVIOUS, 1, 0},
                {NAVDIR_FIRSTCHILD, 0, 1}, {NAVDIR_LASTCHILD, 0, 2}, {NAVDIR_LASTCHILD, 1, 0}, {NAVDIR_UP, 1, 0}};
    for (const Nav& nav : navs) {
        VARIANT start{}, end{};
        start.vt = VT_I4;
        start.lVal = nav.start;
        // The return code is not looked at; the type left in the output tells whether there is a
        // target.
        tabs.accNavigate(nav.dir, start, &end);
        EXPECT_EQ(nav.expect == 0 ? VT_EMPTY : VT_I4, end.vt) << nav.dir << " " << nav.start;
        if (nav.expect != 0) {
            EXPECT_EQ(nav.expect, end.lVal);
        }
    }
    EXPECT_EQ(S_OK, tabs.accDoDefaultAction(child));
    EXPECT_EQ(2, tabs.GetActiveTab()) << "child 2 is the second visible tab";
    EXPECT_EQ(E_INVALIDARG, tabs.get_accChild(self, nullptr));
}

// A page that takes its own tab out while it is destroyed, as a docking bar
// in a tabbed bar does.
class CTabSelfRemovingPage : public CWnd {
public:
    // Null switches the self-removal off, so the page then behaves as a plain window.
    CRuzaBaseTabWnd* owner = nullptr;
    // MFC calls this last, once the window is gone, so the object may delete itself here. It has
    // to come from new, and nothing may use the pointer after its window has been destroyed.
    void PostNcDestroy() override { delete this; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The handle is still valid during WM_DESTROY, so the tab can be found by it. The call
        // re-enters the tab list, possibly while the tab window is already removing this very
        // page; the lookup then gives -1 if the record is gone, and the page leaves the list
        // alone.
        if (message == WM_DESTROY && owner != nullptr) {
            const int tab = owner->GetTabFromHwnd(m_hWnd);
            if (tab >= 0) owner->RemoveTab(tab);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(TabModelTest, WindowsThatRemoveTheirOwnTabWhileDestroyedAreDeletedOnce) {
    for (int i = 0; i < 4; ++i) {
        auto* page = new CTabSelfRemovingPage;
        page->owner = &tabs;
        page->CreateEx(0, AfxRegisterWndClass(0), L"page", WS_CHILD, 0, 0, 5, 5, tabs.GetSafeHwnd(), nullptr);
        tabs.AddTab(page, L"p");
    }
    tabs.RemoveAllTabs();
    EXPECT_EQ(0, tabs.GetTabsNum());
    EXPECT_EQ(-1, tabs.GetActiveTab());
    for (int i = 0; i < 3; ++i) {
        auto* page = new CTabSelfRemovingPage;
        page->owner = &tabs;
        page->CreateEx(0, AfxRegisterWndClass(0), L"page", WS_CHILD, 0, 0, 5, 5, tabs.GetSafeHwnd(), nullptr);
        tabs.AddTab(page, L"p");
    }
    // No RemoveAllTabs comes first, so the pages still call RemoveTab while the tab window itself
    // is ending. TearDown later finds no handle and skips the window.
    tabs.DestroyWindow();  // the clean-up at WM_DESTROY
    EXPECT_EQ(0, tabs.GetTabsNum());
}

// A page whose destruction takes the whole tab window along, as an emptied
// tabbed bar destroys itself.
class CTabWindowKillingPage : public CWnd {
public:
    CWnd* victim = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY && victim != nullptr && ::IsWindow(victim->GetSafeHwnd())) {
            CWnd* target = victim;
            // Cleared before the call, because destroying the tab window also destroys its child
            // pages. If that brings another WM_DESTROY to this page, it finds no victim and does
            // not start a second destruction.
            victim = nullptr;
            target->DestroyWindow();
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(TabModelLifetime, RemovingEveryTabStopsWhenATabsWindowTakesTheTabWindowAlong) {
    CTabTestParent parent;
    ASSERT_TRUE(parent.Make());
    // The object comes from new and is deleted by hand at the end, so it outlives its window and
    // RemoveAllTabs can still read its members after the handle is gone. The pages are locals and
    // do not delete themselves.
    auto* tabs = new CRuzaTabWnd;
    ASSERT_TRUE(tabs->Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 300, 100), &parent, 1));
    CTabWindowKillingPage pages[3];
    for (CTabWindowKillingPage& page : pages) {
        page.victim = tabs;
        page.CreateEx(0, AfxRegisterWndClass(0), L"page", WS_CHILD, 0, 0, 5, 5, tabs->GetSafeHwnd(), nullptr);
        tabs->AddTab(&page, L"p");
    }
    // Kept in advance, because the object no longer knows its handle once the window has been
    // destroyed.
    const HWND hwnd = tabs->GetSafeHwnd();
    tabs->RemoveAllTabs();
    EXPECT_FALSE(::IsWindow(hwnd));
    delete tabs;
    parent.DestroyWindow();
}

TEST(TabModelLifetime, AParentDestroyingTheTabWindowFromANotificationEndsTheClick) {
    // The first message comes before the switch and the second after it, so the window vanishes
    // once with the old tab still active and once with the new one already in place.
    for (UINT message : {RUZA_ON_CHANGING_ACTIVE_TAB, RUZA_ONCHANGE_ACTIVE_TAB}) {
        CTabTestParent parent;
        ASSERT_TRUE(parent.Make());
        auto* tabs = new CRuzaTabWnd;
        ASSERT_TRUE(tabs->Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 300, 100), &parent, 1));
        AddTestPages(*tabs, 3);
        const HWND hwnd = tabs->GetSafeHwnd();
        parent.hook = [&](UINT got, WPARAM, LPARAM) {
            if (got == message && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
        };
        CRect rect;
        tabs->GetTabRect(2, rect);
        ::SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.left + 3, rect.top + 3));
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(0, tabs->GetTabsNum());
        parent.hook = nullptr;
        delete tabs;
        parent.DestroyWindow();
    }
}

TEST_F(TabModelTest, AParentRemovingTabsWhileAskedActivatesTheSameTabFoundAgain) {
    AddTestPages(tabs, 4);
    parent.hook = [&](UINT message, WPARAM, LPARAM) {
        // The count of 4 lets the removal happen only once, even if the parent is asked again. T1
        // leaves while the parent is being asked, so T3 moves from index 3 to 2; the index passed
        // in is stale and the tab has to be looked up again.
        if (message == RUZA_ON_CHANGING_ACTIVE_TAB && tabs.GetTabsNum() == 4) tabs.RemoveTab(1, FALSE);
    };
    EXPECT_TRUE(tabs.SetActiveTab(3));
    parent.hook = nullptr;
    EXPECT_EQ(CString(L"T3"), TabLabelOf(tabs, tabs.GetActiveTab()));
    parent.vetoChanging = 1;
    EXPECT_FALSE(tabs.SetActiveTab(0));
    parent.vetoChanging = 0;
    EXPECT_EQ(CString(L"T3"), TabLabelOf(tabs, tabs.GetActiveTab()));
}

}  // namespace

namespace {

// The built-in automatic colours by screen depth: 16 above 8 bits, 5 at 8.
TEST_F(TabModelTest, TheAutomaticColourTableFollowsTheScreenDepth) {
    // The depth is global data shared with the other tests, so it is saved here and put back at
    // the end. The table is rebuilt once more after that.
    const int depth = GetGlobalData().bitsPerPixel;
    struct Case {
        int bits;
        int size;
        COLORREF first;
    } cases[] = {{32, 16, 0xF2D4C5}, {8, 5, 0x00FF00}, {24, 16, 0xF2D4C5}};
    for (const Case& c : cases) {
        GetGlobalData().bitsPerPixel = c.bits;
        // Changing the depth alone is not relied on; this message makes the tab window choose its
        // table again.
        tabs.SendMessage(WM_SYSCOLORCHANGE);
        EXPECT_EQ(c.size, (int)tabs.GetAutoColors().GetSize()) << c.bits;
        EXPECT_EQ(c.first, tabs.GetAutoColors()[0]) << c.bits;
    }
    GetGlobalData().bitsPerPixel = depth;
    tabs.SendMessage(WM_SYSCOLORCHANGE);
}

TEST_F(TabModelTest, AccessibleHitTestsNameTheVisibleTabUnderThePoint) {
    AddTestPages(tabs, 3);
    tabs.ShowTab(0, FALSE);
    CRect rect;
    tabs.GetTabRect(2, rect);
    // Accessible hit tests take screen coordinates, while the tab rectangles are client
    // coordinates.
    tabs.ClientToScreen(&rect);
    VARIANT hit{};
    EXPECT_EQ(S_OK, tabs.accHitTest(rect.CenterPoint().x, rect.CenterPoint().y, &hit));
    EXPECT_EQ(VT_I4, hit.vt);
    EXPECT_EQ(2, hit.lVal) << "the second visible tab";
    CRect pane;
    tabs.GetWndArea(pane);
    tabs.ClientToScreen(&pane);
    EXPECT_EQ(S_OK, tabs.accHitTest(pane.CenterPoint().x, pane.CenterPoint().y, &hit));
    // The same VARIANT still held 2 from the tab hit, so the answer for the page area has to
    // overwrite it.
    EXPECT_EQ(CHILDID_SELF, hit.lVal);
    EXPECT_EQ(E_INVALIDARG, tabs.accHitTest(0, 0, nullptr));
}

// A page in storage the test owns: when its window goes it ends itself
// there, as a heap page deletes itself, and the storage can then take a
// new window object, as freed memory does.
class CTabPlacedPage : public CWnd {
public:
    BOOL Make(HWND parent, DWORD style) {
        return CreateEx(0, AfxRegisterWndClass(0), L"placed", style, 0, 0, 20, 20, parent, nullptr);
    }
    // Ends the object but does not free its memory, since the storage belongs to the test. Objects
    // of this class must therefore be made with placement new, and their window has to be
    // destroyed exactly once.
    void PostNcDestroy() override { this->~CTabPlacedPage(); }
};

TEST_F(TabModelTest, RemovingTheTabOfAWindowThatEndedItsObjectLeavesWhatNowLivesThereAlone) {
    alignas(CTabPlacedPage) unsigned char storage[sizeof(CTabPlacedPage)];
    // Each way a tab goes: one of several, the only one, all, and the tab
    // window's own destruction.
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        // This is both the number of ordinary pages and the index of the placed page added after
        // them: 2 behind T0 and T1, or 0 when it is the only tab.
        const int extra = way == 1 ? 0 : 2;
        AddTestPages(tabs, extra);
        auto* page = new (storage) CTabPlacedPage;
        ASSERT_TRUE(page->Make(tabs.GetSafeHwnd(), WS_CHILD | WS_VISIBLE));
        tabs.AddTab(page, L"P");
        const HWND pageHwnd = page->GetSafeHwnd();
        // The default handling of WM_CLOSE destroys the window, which ends the page object through
        // PostNcDestroy. Its tab stays in the list with a pointer to an object that no longer
        // exists.
        page->SendMessage(WM_CLOSE);
        ASSERT_FALSE(::IsWindow(pageHwnd));
        // Built at the same address, so the pointer kept for the tab now leads to a live but
        // unrelated window. Only the window handle tells the two apart, and removing the tab must
        // not destroy this one.
        auto* other = new (storage) CTabPlacedPage;
        ASSERT_TRUE(other->Make(nullptr, WS_POPUP));
        const HWND otherHwnd = other->GetSafeHwnd();
        if (way == 3) {
            tabs.DestroyWindow();
        } else if (way == 2) {
            tabs.RemoveAllTabs();
        } else {
            EXPECT_TRUE(tabs.RemoveTab(extra));
            EXPECT_EQ(extra, tabs.GetTabsNum());
        }
        EXPECT_TRUE(::IsWindow(otherHwnd)) << "the object now where the page was keeps its window";
        // Destroying the window also ends the object in the storage, which frees it for the next
        // round.
        if (::IsWindow(otherHwnd)) ::DestroyWindow(otherHwnd);
        if (way == 3) {
            // The last round destroyed the tab window, and the check after the loop needs it
            // again.
            ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 380, 180), &parent, 1));
        }
        tabs.RemoveAllTabs();
    }
    // A page that lives on is still destroyed with its tab.
    auto* page = new (storage) CTabPlacedPage;
    ASSERT_TRUE(page->Make(tabs.GetSafeHwnd(), WS_CHILD | WS_VISIBLE));
    tabs.AddTab(page, L"P");
    // A second tab, so that the removal below is the ordinary case with another tab left to
    // activate.
    AddTestPages(tabs, 1);
    const HWND pageHwnd = page->GetSafeHwnd();
    EXPECT_TRUE(tabs.RemoveTab(0));
    EXPECT_FALSE(::IsWindow(pageHwnd)) << "the tab window owns its pages";
}

}  // namespace
