// The entries of a toolbar's "Add or Remove Buttons" menu clicked in an open
// popup, the entries after their toolbar died, and the sub-menu id pool.
#include "CustomizeTestSupport.h"
#include "../foundation/StripTestSupport.h"

#include "afx/controlbar.h"
#include "ui/customize/RuzaCustomizeMenuButton.h"
#include "ui/toolbars/RuzaSubMenuIDs.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kCmdA = 42001, kCmdB = 42002, kCmdC = 42003, kCmdD = 42004;
// Lies outside the range 0xE800 to 0xE803 that SetUp gives the frame for user toolbars, whereas
// kUserBarId lies inside it. That alone makes a toolbar user-defined in these tests.
constexpr UINT kBarId = 0x7101;
constexpr UINT kUserBarId = 0xE801;

// A toolbar that counts the reset prompts posted to it.
class CEntriesBar : public CRuzaToolBar {
public:
    int prompts = 0;
    // Catches the prompt before it is dispatched. Returning TRUE ends its handling, so the
    // toolbar's own answer to it does not run in the test. The window check leaves out messages
    // meant for other windows, and the count rises only once the queue is pumped.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == VERUDAVODU_RESETRPROMPT && msg->hwnd == GetSafeHwnd()) {
            ++prompts;
            return TRUE;
        }
        return CRuzaToolBar::PreTranslateMessage(msg);
    }
};

// A window that counts its paints, client and frame.
class CPaintCountingWnd : public CWnd {
public:
    int paints = 0;
    int framePaints = 0;

protected:
    // Counts a message as it arrives and still passes it on, because the base must validate the
    // window or WM_PAINT would keep coming.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        if (message == WM_NCPAINT) ++framePaints;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Gives each test a frame and a toolbar with one button missing, plus helpers to open the menu,
// click its entries and read the toolbar back. The entries find their toolbar through the static
// m_pWndToolBar, so that pointer is state shared between tests and must be reset.
class AddRemoveEntries : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        // On the heap because a frame window deletes itself with its window; TearDown therefore
        // destroys the window and does not delete the object.
        frame = new CRuzaFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 700, 500)));
        frame->SetUserToolbarIds(0xE800, 0xE803);
        bar = new CEntriesBar;
        ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kBarId));
        // A, B, separator, C, D; then B is taken off.
        const UINT ids[] = {kCmdA, kCmdB, 0, kCmdC, kCmdD};
        ASSERT_TRUE(bar->SetButtons(ids, 5));
        // Leaves A, separator, C, D at 0 to 3. B is gone from the toolbar but still in the initial
        // list given to SetButtons, which is where a click on its entry restores it from.
        ASSERT_TRUE(bar->RemoveButton(1));
        ASSERT_EQ(bar->GetCount(), 4);
        ctltest::Pump();
    }
    // The menu goes first, as its entries act on the toolbar, then the toolbar, then the frame
    // that is its parent. A test may already have deleted the toolbar and set bar to null, which
    // delete accepts.
    void TearDown() override {
        CloseMenu();
        delete bar;
        CRuzaCustomizeMenuButton::m_pWndToolBar = NULL;
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        ctltest::Pump();
        OleUninitialize();
        ControlsTest::TearDown();
    }
    // The menu the frame builds: the bar's buttons, the missing one, the
    // reset entry; the toolbar pointer set before SetItem.
    void OpenMenu(CRuzaToolBar* target) {
        CRuzaCustomizeMenuButton::m_pWndToolBar = target;
        popup = new CRuzaPopupMenu;
        // An existing entry carries the button's present index on the toolbar, a missing one its
        // place in the initial list. So Beta has 1, where the separator now stands, and Gamma has
        // 2.
        auto add = [this](UINT id, LPCTSTR text, int index, BOOL exists) {
            CRuzaCustomizeMenuButton entry(id, NULL, -1, text);
            entry.SetItem(index, exists, FALSE);
            popup->InsertItem(entry);
        };
        add(kCmdA, _T("Alpha"), 0, TRUE);
        add(kCmdB, _T("Beta"), 1, FALSE);
        add(kCmdC, _T("Gamma"), 2, TRUE);
        add(kCmdD, _T("Delta"), 3, TRUE);
        add((UINT)-20, _T("&Reset Toolbar"), CRuzaCustomizeMenuButton::kResetIndex, TRUE);
        ASSERT_TRUE(popup->Create(frame, 200, 200, NULL, FALSE, TRUE));
        // Kept apart from the object: once the popup has closed itself, the popup pointer dangles
        // and only the handle can still be asked whether the window lives.
        popupHwnd = popup->GetSafeHwnd();
        ctltest::Pump();
    }
    // The popup deletes itself with its window (a click that closes the menu).
    void CloseMenu() {
        // Tests the saved handle before touching the object, so it also works after a click has
        // closed the menu, and when no menu was opened.
        if (popup != nullptr && ::IsWindow(popupHwnd)) popup->DestroyWindow();
        popup = nullptr;
        popupHwnd = NULL;
        ctltest::Pump();
    }
    // The entries passed to InsertItem were locals that are gone by now, so state is read from the
    // buttons held by the popup's own menu bar. The result is NULL if the button is of another
    // class.
    CRuzaCustomizeMenuButton* Entry(int i) {
        return DYNAMIC_DOWNCAST(CRuzaCustomizeMenuButton, popup->GetMenuBar()->GetButton(i));
    }
    // Moves to a point one pixel beside the centre first, so that a repeated click on the same
    // entry also starts with a real mouse move.
    void ClickEntry(int i) {
        CRuzaPopupMenuBar* items = popup->GetMenuBar();
        const CPoint centre = items->GetButton(i)->GetRect().CenterPoint();
        ctltest::MouseMove(*items, centre + CPoint(1, 0));
        ctltest::MouseMove(*items, centre);
        ctltest::Click(*items, centre);
    }
    // Lists the toolbar in order, hidden buttons included; a separator appears as 0.
    std::vector<UINT> BarIds() const {
        std::vector<UINT> ids;
        for (int i = 0; i < bar->GetCount(); ++i) ids.push_back(bar->GetButton(i)->m_nID);
        return ids;
    }

    CRuzaFrameWnd* frame = nullptr;
    CEntriesBar* bar = nullptr;
    CRuzaPopupMenu* popup = nullptr;
    HWND popupHwnd = NULL;
};

TEST_F(AddRemoveEntries, HidingAButtonHidesTheSeparatorAfterIt) {
    OpenMenu(bar);
    ASSERT_EQ(popup->GetMenuBar()->GetCount(), 5);
    EXPECT_TRUE(Entry(0)->IsShown());
    EXPECT_FALSE(Entry(1)->IsShown()) << "a missing button is not checked";
    EXPECT_FALSE(Entry(4)->IsShown());
    EXPECT_TRUE(Entry(4)->IsEnabled());

    // Alpha is button 0 and the separator is button 1, so one click must hide both, and the next
    // one must bring both back.
    ClickEntry(0);
    ASSERT_TRUE(::IsWindow(popup->GetSafeHwnd())) << "the menu stays open";
    EXPECT_FALSE(bar->GetButton(0)->m_bVisible);
    EXPECT_FALSE(bar->GetButton(1)->m_bVisible) << "the separator after it goes too";
    EXPECT_FALSE(Entry(0)->IsShown());
    EXPECT_TRUE(popup->IsWindowVisible());
    ClickEntry(0);
    EXPECT_TRUE(bar->GetButton(0)->m_bVisible);
    EXPECT_TRUE(bar->GetButton(1)->m_bVisible);
    EXPECT_TRUE(Entry(0)->IsShown());

    // A button without a separator after it.
    ClickEntry(3);
    // Delta is button 3 and the last one, so only it is hidden; Gamma before it stays.
    EXPECT_FALSE(bar->GetButton(3)->m_bVisible);
    EXPECT_TRUE(bar->GetButton(2)->m_bVisible);
}

TEST_F(AddRemoveEntries, RestoringAMissingButtonShiftsTheLaterIndexes) {
    OpenMenu(bar);
    // Beta goes back in at its initial place, 1. Whatever stood at or after 1 moves up by one:
    // Gamma's index goes from 2 to 3 and Delta's from 3 to 4, while Alpha before it keeps 0.
    ClickEntry(1);
    EXPECT_EQ(BarIds(), (std::vector<UINT>{kCmdA, kCmdB, 0, kCmdC, kCmdD}));
    EXPECT_TRUE(Entry(1)->IsExists());
    EXPECT_TRUE(Entry(1)->IsShown());
    EXPECT_EQ(Entry(1)->GetIndex(), 1);
    EXPECT_EQ(Entry(0)->GetIndex(), 0);
    EXPECT_EQ(Entry(2)->GetIndex(), 3);
    EXPECT_EQ(Entry(3)->GetIndex(), 4);
    EXPECT_EQ(Entry(4)->GetIndex(), CRuzaCustomizeMenuButton::kResetIndex) << "the reset entry keeps its mark";
    // The later entries still act on their own buttons.
    ClickEntry(3);
    EXPECT_FALSE(bar->GetButton(4)->m_bVisible);
    EXPECT_EQ(bar->GetButton(4)->m_nID, kCmdD);
    // Beta exists now, so this second click hides its button and does not take it off the toolbar
    // again.
    ClickEntry(1);
    EXPECT_FALSE(bar->GetButton(1)->m_bVisible);
    EXPECT_EQ(bar->GetButton(1)->m_nID, kCmdB);
}

TEST_F(AddRemoveEntries, ResetEntryPromptsAndIsDisabledOnAUserToolbar) {
    OpenMenu(bar);
    ClickEntry(4);
    // The prompt is posted, not sent, so it is counted only once the queue has been pumped.
    ctltest::Pump();
    EXPECT_EQ(bar->prompts, 1) << "the reset entry asks the toolbar";
    // Needed before the next OpenMenu, which overwrites popup and popupHwnd.
    CloseMenu();

    CEntriesBar user;
    ASSERT_TRUE(user.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kUserBarId));
    const UINT ids[] = {kCmdA, kCmdB, 0, kCmdC, kCmdD};
    ASSERT_TRUE(user.SetButtons(ids, 5));
    ASSERT_TRUE(user.IsUserDefined());
    // This toolbar still has all its buttons, so the entries' indexes do not fit it. Only the
    // reset entry is used here.
    OpenMenu(&user);
    EXPECT_FALSE(Entry(4)->IsEnabled());
    ClickEntry(4);
    ctltest::Pump();
    EXPECT_EQ(user.prompts, 0) << "a disabled reset does nothing";
    EXPECT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    CloseMenu();
    // The toolbar is a local, so its menu is closed and its window destroyed before it goes out of
    // scope.
    user.DestroyWindow();
}

TEST_F(AddRemoveEntries, TheRowsEntryDrawsAndSizesAsAMenuButton) {
    CRuzaCustomizeMenuButton::m_pWndToolBar = bar;
    popup = new CRuzaPopupMenu;
    // SetItem is not called for this entry, which leaves it tied to no button, unlike the one
    // below.
    CRuzaCustomizeMenuButton rows((UINT)-20, NULL, -1, _T("S&how Buttons on One Row"));
    popup->InsertItem(rows);
    CRuzaCustomizeMenuButton plain(kCmdA, NULL, -1, _T("S&how Buttons on One Row"));
    plain.SetItem(0, TRUE, FALSE);
    popup->InsertItem(plain);
    ASSERT_TRUE(popup->Create(frame, 200, 200, NULL, FALSE, TRUE));
    // OpenMenu is not used here, so the handle must be stored by hand for CloseMenu to find the
    // popup in TearDown.
    popupHwnd = popup->GetSafeHwnd();
    ctltest::Pump();
    CRuzaPopupMenuBar* items = popup->GetMenuBar();
    // An entry is wider than the plain item: room for the check column.
    EXPECT_GT(items->GetButton(1)->GetRect().Width(), 0);
    CClientDC dc(items);
    EXPECT_GE(Entry(1)->OnCalculateSize(&dc, CSize(16, 16), TRUE).cx, 50);
    items->RedrawWindow();
    ClickEntry(0);
    ctltest::Pump();
    EXPECT_EQ(BarIds(), (std::vector<UINT>{kCmdA, 0, kCmdC, kCmdD})) << "the rows entry leaves the buttons alone";
}

TEST_F(AddRemoveEntries, AShownEntrysCheckAreaIsFramedAsACheckedImage) {
    CRuzaCustomizeMenuButton::m_pWndToolBar = bar;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    // These two checks guard the test itself: the look must frame checked images, and with equal
    // colours the corners could not tell a sunken frame from a raised one.
    ASSERT_FALSE(look->IsCheckedMenuImageUnframed());
    const CRuzaSystemData& data = GetGlobalData();
    ASSERT_NE(data.colorBarShadow, data.colorBarHighlight);
    // Both sizes feed the area below. With a margin of 2 and images 16 wide it would be (3, 1) to
    // (22, 21), so the corner pixels read are (3, 1) and (21, 20).
    const int margin = look->GetMenuImageMargin();
    const CSize image = CRuzaToolBar::GetMenuImageSize();
    // The check area of an entry drawn in (0, 0, 200, 24), as drawn: its
    // top-left and bottom-right corners.
    const CRect area(margin + 1, 1, margin + 1 + image.cx + margin + 2 - 1, 24 - 1 - 1 - 1);
    struct Case {
        int index;
        BOOL exists;
        BOOL framed;
    } cases[] = {{0, TRUE, TRUE}, {1, FALSE, FALSE}};
    for (const Case& c : cases) {
        CRuzaCustomizeMenuButton entry(kCmdA, NULL, -1, _T("Alpha"));
        entry.SetItem(c.index, c.exists, FALSE);
        ASSERT_EQ(entry.IsShown(), c.framed) << c.index;
        // A new canvas for each case, so the frame of the shown entry cannot be mistaken for one
        // drawn by the missing entry.
        striptest::Canvas canvas(200, 24);
        entry.OnDraw(canvas.Dc(), CRect(0, 0, 200, 24), NULL, TRUE, FALSE, FALSE, TRUE, TRUE);
        // A pressed (sunken) frame: shadow at the top-left, highlight at the
        // bottom-right.
        EXPECT_EQ(c.framed, canvas.At(area.left, area.top) == data.colorBarShadow) << c.index;
        // Comparing with framed tests both directions: the colour must be there for a shown entry
        // and absent for a missing one. Right and bottom are exclusive, hence the - 1.
        EXPECT_EQ(c.framed, canvas.At(area.right - 1, area.bottom - 1) == data.colorBarHighlight) << c.index;
    }
}

// The toolbar's parent is repainted with its frame at once; the parent's
// other children, clipped out of it, are not.
TEST_F(AddRemoveEntries, RedrawingTheToolbarRepaintsItsParentAndFrameOnly) {
    // The border gives the window a frame to repaint, and WS_CLIPCHILDREN keeps its own painting
    // out of its children.
    CPaintCountingWnd holder;
    ASSERT_TRUE(holder.Create(NULL, _T("holder"), WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN,
                              CRect(0, 100, 400, 300), frame, 0x7102));
    CEntriesBar inner;
    ASSERT_TRUE(inner.Create(&holder, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7103));
    const UINT ids[] = {kCmdA, kCmdB};
    ASSERT_TRUE(inner.SetButtons(ids, 2));
    CPaintCountingWnd neighbour;
    ASSERT_TRUE(neighbour.Create(NULL, _T("neighbour"), WS_CHILD | WS_VISIBLE, CRect(300, 100, 350, 150), &holder, 0x7104));
    ctltest::Pump();
    // Creating and showing the windows has already painted them, so the counts restart here.
    holder.paints = holder.framePaints = neighbour.paints = 0;

    CRuzaCustomizeMenuButton::m_pWndToolBar = &inner;
    CRuzaCustomizeMenuButton entry(kCmdA, NULL, -1, _T("Alpha"));
    entry.SetItem(0, TRUE, FALSE);
    // No pumping follows on purpose: the counts below are right only if the repaint happens inside
    // this call.
    entry.RedrawToolbar();
    EXPECT_EQ(holder.paints, 1);
    EXPECT_EQ(holder.framePaints, 1);
    EXPECT_EQ(neighbour.paints, 0);
    // Points the entries back at the fixture's toolbar before the local one goes away.
    CRuzaCustomizeMenuButton::m_pWndToolBar = bar;
    inner.DestroyWindow();
}

TEST_F(AddRemoveEntries, EntriesOfADeletedToolbarDoNothing) {
    OpenMenu(bar);
    delete bar;
    // Keeps TearDown from deleting the toolbar a second time.
    bar = nullptr;
    EXPECT_EQ(CRuzaCustomizeMenuButton::GetToolBar(), nullptr) << "the pointer is forgotten with the toolbar";
    ClickEntry(0);
    ClickEntry(1);
    popup->GetMenuBar()->RedrawWindow();
    ctltest::Pump();
    ASSERT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    // Taken before the click, because the popup object is gone once the reset entry has closed the
    // menu. This local hides the member of the same name.
    const HWND popupHwnd = popup->GetSafeHwnd();
    ClickEntry(4);
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(popupHwnd)) << "the reset entry closes the menu, with no toolbar to ask";
    // The object has deleted itself, so the pointer is dropped and CloseMenu has nothing left to
    // do.
    popup = nullptr;

    // An index past the initial list puts nothing back.
    bar = new CEntriesBar;
    ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kBarId));
    const UINT ids[] = {kCmdA};
    ASSERT_TRUE(bar->SetButtons(ids, 1));
    CRuzaCustomizeMenuButton::m_pWndToolBar = bar;
    // The initial list has one button, so only index 0 is valid: -5 lies below it, 1 just past the
    // end and 99 far past it. Both kinds of entry still report the click as handled.
    for (int index : {-5, 1, 99}) {
        CRuzaCustomizeMenuButton missing(kCmdB, NULL, -1, _T("Beta"));
        missing.SetItem(index, FALSE, FALSE);
        EXPECT_TRUE(missing.OnClickMenuItem());
        EXPECT_EQ(bar->GetCount(), 1) << index;
        CRuzaCustomizeMenuButton existing(kCmdB, NULL, -1, _T("Beta"));
        existing.SetItem(index, TRUE, FALSE);
        EXPECT_FALSE(existing.IsShown());
        EXPECT_TRUE(existing.OnClickMenuItem());
    }
}

// Id texts and pool states.
TEST(SubMenuIdPool, TextsAndStates) {
    // A menu text, the id expected from it, and the text expected to remain.
    struct Case {
        const wchar_t* text;
        UINT id;
        const wchar_t* left;
    };
    // An id is written as \x01, decimal digits, \x01, then the text. Without a closing mark or
    // without digits the result is 0 and the text is untouched. With a further mark the number
    // still counts, but only what follows the last mark remains. 4294967295 is the largest 32-bit
    // value; one more does not fit, so that text is left alone too.
    const Case cases[] = {
        {L"\x01" L"12" L"\x01" L"Tools", 12, L"Tools"},
        {L"Tools", 0, L"Tools"},
        {L"", 0, L""},
        {L"\x01" L"12", 0, L"\x01" L"12"},
        {L"\x01\x01" L"x", 0, L"\x01\x01" L"x"},
        {L"\x01" L"7" L"\x01" L"a" L"\x01" L"b", 7, L"b"},
        {L"\x01" L"4294967295" L"\x01" L"x", 4294967295u, L"x"},
        {L"\x01" L"4294967296" L"\x01" L"x", 0, L"\x01" L"4294967296" L"\x01" L"x"},
    };
    // The range limits what is handed out, not what is decoded: the ids 12 and 7 in the table lie
    // outside it.
    CRuzaSubMenuIDs pool(100, 102);
    for (const Case& c : cases) {
        CString text = c.text;
        // Decoding strips the prefix from the string passed in, so each case works on its own
        // copy.
        EXPECT_EQ(pool.DecodeMenuText(text), c.id) << (&c - cases);
        EXPECT_EQ(std::wstring((LPCTSTR)CString(c.left)), std::wstring((LPCTSTR)text)) << (&c - cases);
    }
    CString encoded = L"Tools";
    // Encoding only writes the prefix and takes no id: AllocID still hands out 101 below.
    pool.EncodeMenuText(101, encoded);
    EXPECT_EQ(CString(L"\x01" L"101" L"\x01" L"Tools"), encoded);

    // Allocation, references, the full pool, release.
    EXPECT_EQ(pool.AllocID(), 100u);
    EXPECT_EQ(pool.AllocID(), 101u);
    // Allocation counted as the first use, so this makes two.
    pool.AddRefID(100, TRUE);
    EXPECT_EQ(pool.GetUseCount(100), 2);
    EXPECT_EQ(pool.AllocID(), 102u);
    EXPECT_EQ(pool.AllocID(), 0u) << "full";
    // The first call brings the count from 1 to 0 and frees the id; the second finds nothing to
    // take off.
    pool.AddRefID(101, FALSE);
    pool.AddRefID(101, FALSE);
    EXPECT_EQ(pool.GetUseCount(101), 0) << "never below 0";
    pool.AddRefID(500, TRUE);
    EXPECT_EQ(pool.GetUseCount(500), 0) << "outside the range";
    // The freed id is handed out again although the pool was full a moment ago.
    EXPECT_EQ(pool.AllocID(), 101u);
    // With no menu given, the whole pool is cleared, including id 100 with its two uses.
    pool.ReleaseMenuIDs(NULL);
    EXPECT_EQ(pool.GetUseCount(100), 0);
    // Since 0 is the answer for "no id", a pool whose range is 0 to 0 has nothing to give, and
    // neither has a reversed range.
    CRuzaSubMenuIDs unset(0, 0);
    EXPECT_EQ(unset.AllocID(), 0u);
    CRuzaSubMenuIDs reversed(10, 5);
    EXPECT_EQ(reversed.AllocID(), 0u);
    EXPECT_EQ(GetSubMenuIDs(), nullptr) << "no pool is installed";
}

// Only a sub-menu item whose state has the 0x20 bit takes an id.
TEST(SubMenuIdPool, OnlySubMenuItemsWithTheBit20TakeAnId) {
    CRuzaSubMenuIDs pool(100, 199);
    HMENU plainSub = ::CreatePopupMenu();
    HMENU markedSub = ::CreatePopupMenu();
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_POPUP, (UINT_PTR)plainSub, L"Plain");
    ::AppendMenu(menu, MF_POPUP | MF_MENUBARBREAK, (UINT_PTR)markedSub, L"Marked");
    // MF_MENUBARBREAK has the value 0x20. This makes sure the menu reports the bit back before the
    // pool is judged by it.
    ASSERT_NE(::GetMenuState(menu, 1, MF_BYPOSITION) & 0x20, 0u);
    pool.AssignMenuIDs(menu);
    const auto textAt = [menu](int i) {
        wchar_t buffer[64] = {};
        ::GetMenuString(menu, i, buffer, 64, MF_BYPOSITION);
        return CString(buffer);
    };
    // Copies of the item texts, as decoding changes the string it is given.
    CString plain = textAt(0), marked = textAt(1);
    EXPECT_EQ(pool.DecodeMenuText(plain), 0u);
    EXPECT_EQ(plain, CString(L"Plain"));
    EXPECT_EQ(pool.DecodeMenuText(marked), 100u);
    EXPECT_EQ(marked, CString(L"Marked"));
    // Exactly one use in the first two ids shows that the plain item took none.
    EXPECT_EQ(pool.GetUseCount(100) + pool.GetUseCount(101), 1);
    ::DestroyMenu(menu);
}

// A chain of sub-menus, levels deep, each item with the state bit that
// takes an id.
HMENU MakeChain(int levels) {
    // Built from the inside out: each turn wraps the menu so far in a new one, and the outermost
    // is returned. MakeChain(2) is sub > sub > leaf. Destroying the outermost menu destroys those
    // inside it.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, 1, L"leaf");
    for (int depth = 0; depth < levels; ++depth) {
        HMENU outer = ::CreatePopupMenu();
        ::AppendMenu(outer, MF_POPUP | MF_MENUBARBREAK, (UINT_PTR)menu, L"sub");
        menu = outer;
    }
    return menu;
}

TEST(SubMenuIdPool, NestingStopsAtTheDepthLimitAndAFullPoolStops) {
    HMENU deep = MakeChain(40);
    // A thousand ids for 40 levels, so only the depth limit can end the first run, not an empty
    // pool.
    CRuzaSubMenuIDs pool(1000, 1999);
    pool.AssignMenuIDs(deep);
    int assigned = 0;
    for (UINT id = 1000; id <= 1999; ++id) assigned += pool.GetUseCount(id);
    EXPECT_EQ(assigned, CRuzaToolbarMenuButton::kMaxMenuDepth) << "one id per level, down to the limit";
    // A second run over the same menu must take no new ids. They are handed out from the lowest
    // up, so a new one would show at the first id after those of the first run.
    pool.AssignMenuIDs(deep);
    EXPECT_EQ(pool.GetUseCount(1000 + CRuzaToolbarMenuButton::kMaxMenuDepth), 0) << "ids already given are kept";
    pool.ReleaseMenuIDs(deep);
    assigned = 0;
    for (UINT id = 1000; id <= 1999; ++id) assigned += pool.GetUseCount(id);
    EXPECT_EQ(assigned, 0);
    ::DestroyMenu(deep);

    HMENU five = MakeChain(5);
    // Two ids for five levels: this time the pool runs out before the depth limit matters, and the
    // call must still return.
    CRuzaSubMenuIDs small(1, 2);
    small.AssignMenuIDs(five);
    EXPECT_EQ(small.GetUseCount(1) + small.GetUseCount(2), 2) << "a full pool stops";
    ::DestroyMenu(five);
}

}  // namespace
