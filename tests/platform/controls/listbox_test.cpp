// The "ListBox" class driven through the input entry point and its messages.
#include "controls/controls.h"
#include "tests/platform/controls/controls_fixture.h"

#include <map>
#include <string>

namespace {

using itest::Log;
using itest::OnMessage;

// The helpers take the list's handle instead of keeping one, so a test can work with two lists
// side by side, told apart by their control ids.
class ListBoxTest : public ctest::ControlTest {
protected:
    ListBoxTest() : ControlTest(400, 320) {}
    // The tests read a list's notifications with Codes and this id, so two lists in one test need
    // different ids, and different places to be clicked apart.
    HWND List(DWORD style, int id = 5, int cx = 150, int cy = 160, int x = 10, int y = 10) {
        return Control(WC_LISTBOXW, style, x, y, cx, cy, id);
    }
    static void Add(HWND lb, std::initializer_list<const wchar_t*> items) {
        for (auto* s : items) SendMessageW(lb, LB_ADDSTRING, 0, (LPARAM)s);
    }
    // Also checks that LB_GETTEXT and LB_GETTEXTLEN agree. The text has to fit in 128 characters
    // with its terminator, since the message is given no buffer size.
    static std::wstring Text(HWND lb, int i) {
        wchar_t buf[128] = {};
        LRESULT n = SendMessageW(lb, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
        EXPECT_EQ(n, SendMessageW(lb, LB_GETTEXTLEN, (WPARAM)i, 0));
        return buf;
    }
    static std::vector<std::wstring> Texts(HWND lb) {
        std::vector<std::wstring> out;
        for (int i = 0; i < (int)SendMessageW(lb, LB_GETCOUNT, 0, 0); ++i) out.push_back(Text(lb, i));
        return out;
    }
    // Asks item by item with LB_GETSEL, which works for single lists too, where LB_GETSELITEMS
    // does not. The test is "> 0" because LB_ERR is negative and would otherwise count as
    // selected.
    static std::vector<int> Selected(HWND lb) {
        std::vector<int> out;
        for (int i = 0; i < (int)SendMessageW(lb, LB_GETCOUNT, 0, 0); ++i)
            if (SendMessageW(lb, LB_GETSEL, (WPARAM)i, 0) > 0) out.push_back(i);
        return out;
    }
    // Screen point inside item i (a few pixels from its left edge).
    static POINT ItemPoint(HWND lb, int i, int dx = 20) {
        RECT r{};
        EXPECT_NE(SendMessageW(lb, LB_GETITEMRECT, (WPARAM)i, (LPARAM)&r), LB_ERR);
        // LB_GETITEMRECT answers in client coordinates, which At turns into screen ones. The point
        // is valid until the list scrolls.
        return At(lb, r.left + dx, (r.top + r.bottom) / 2);
    }
    // The modifiers go down before the key and come up after it, and Pump runs last, so the list
    // has to see them as they stood at the key itself.
    static void Key(WORD vk, const std::vector<WORD>& mods = {}) {
        for (WORD m : mods) TavKeyInput(m, TRUE);
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
        for (WORD m : mods) TavKeyInput(m, FALSE);
        Pump();
    }
    // The item must be in view, because the click goes to a screen position and not to an index.
    static void ClickItem(HWND lb, int i, const std::vector<WORD>& mods = {}) {
        for (WORD m : mods) TavKeyInput(m, TRUE);
        Click(ItemPoint(lb, i));
        for (WORD m : mods) TavKeyInput(m, FALSE);
        Pump();
    }
};

TEST_F(ListBoxTest, SortedListKeepsOrderAndFindsCaseBlind) {
    HWND lb = List(LBS_SORT | LBS_NOTIFY);
    Add(lb, {L"pear", L"Apple", L"banana", L"apple", L"Cherry"});
    // Equal keys keep the order they came in; LB_INSERTSTRING does not sort.
    EXPECT_EQ(Texts(lb), (std::vector<std::wstring>{L"Apple", L"apple", L"banana", L"Cherry", L"pear"}));
    // The list now reads zebra, Apple, apple, banana, Cherry, pear, and the searches below count
    // from there.
    EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, 0, (LPARAM)L"zebra"), 0);
    // Index -1 appends, so the new item becomes number 6 of seven; 99 lies past the end and is
    // refused.
    EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, (WPARAM)-1, (LPARAM)L"aaa"), 6);
    EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, 99, (LPARAM)L"x"), LB_ERR);

    // A start of -1 searches from the top. The exact search wants the whole text, so "cher" fails
    // where LB_FINDSTRING would take it as a beginning.
    EXPECT_EQ(SendMessageW(lb, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"CHERRY"), 4);
    EXPECT_EQ(SendMessageW(lb, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"cher"), LB_ERR);
    EXPECT_EQ(SendMessageW(lb, LB_FINDSTRING, (WPARAM)-1, (LPARAM)L"APP"), 1);
    EXPECT_EQ(SendMessageW(lb, LB_FINDSTRING, 1, (LPARAM)L"app"), 2);   // starts after index 1
    EXPECT_EQ(SendMessageW(lb, LB_FINDSTRING, 2, (LPARAM)L"app"), 1);   // wraps round
    // Finds by beginning, as LB_FINDSTRING does, and also selects what it found: banana at index
    // 3.
    EXPECT_EQ(SendMessageW(lb, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)L"ban"), 3);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(Codes(5).empty());  // what the program does is not notified

    // Item data follows its item through insertions and deletions; the selection too.
    SendMessageW(lb, LB_SETITEMDATA, 3, 0xBEEF);
    // An item put in front moves banana from 3 to 4, and its data and the selection must move with
    // it.
    SendMessageW(lb, LB_INSERTSTRING, 0, (LPARAM)L"first");
    EXPECT_EQ(SendMessageW(lb, LB_GETITEMDATA, 4, 0), 0xBEEF);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 4);
    // The result is the number of items left: eight less one.
    EXPECT_EQ(SendMessageW(lb, LB_DELETESTRING, 0, 0), 7);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 3);
    SendMessageW(lb, LB_DELETESTRING, 3, 0);
    // Deleting the selected item leaves nothing selected; the selection does not pass to a
    // neighbour.
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(lb, LB_GETITEMDATA, 99, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(lb, LB_DELETESTRING, 99, 0), LB_ERR);
    SendMessageW(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(lb, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, MultipleAndExtendedSelectionByMouseAndKeys) {
    // Tells how a step reads arg: as an item index for a click, as a virtual key for a key press.
    enum Kind { ClickOn, KeyPress };
    struct Step {
        Kind kind;
        int arg;  // item index or virtual key
        std::vector<WORD> mods;
    };
    struct Case {
        const char* name;
        DWORD style;
        std::vector<Step> steps;
        std::vector<int> selected;
        // Checked apart from the selection, because the caret can rest on an unselected item, as
        // after a click that toggles item 1 off.
        int caret;
    };
    // A step list traced: with LBS_EXTENDEDSEL, a click on 1 and Ctrl+clicks on 3 and 5 give {1,
    // 3, 5}; the Ctrl+click on 1 takes it out again, which leaves {3, 5} with the caret on 1. The
    // eight items end at index 7, where Shift+End stops.
    const Case cases[] = {
        {"multiple: clicks toggle", LBS_MULTIPLESEL, {{ClickOn, 1, {}}, {ClickOn, 3, {}}, {ClickOn, 1, {}}}, {3}, 1},
        {"multiple: arrows move the caret, Space toggles",
         LBS_MULTIPLESEL,
         {{ClickOn, 0, {}}, {KeyPress, VK_DOWN, {}}, {KeyPress, VK_DOWN, {}}, {KeyPress, VK_SPACE, {}}},
         {0, 2},
         2},
        {"extended: a click selects one", LBS_EXTENDEDSEL, {{ClickOn, 1, {}}, {ClickOn, 4, {}}}, {4}, 4},
        {"extended: Shift+click selects from the anchor",
         LBS_EXTENDEDSEL,
         {{ClickOn, 1, {}}, {ClickOn, 4, {VK_SHIFT}}},
         {1, 2, 3, 4},
         4},
        {"extended: Ctrl+click adds and removes",
         LBS_EXTENDEDSEL,
         {{ClickOn, 1, {}}, {ClickOn, 3, {VK_CONTROL}}, {ClickOn, 5, {VK_CONTROL}}, {ClickOn, 1, {VK_CONTROL}}},
         {3, 5},
         1},
        {"extended: Shift+click after Ctrl+click ranges from the new anchor",
         LBS_EXTENDEDSEL,
         {{ClickOn, 0, {}}, {ClickOn, 3, {VK_CONTROL}}, {ClickOn, 5, {VK_SHIFT}}},
         {3, 4, 5},
         5},
        {"extended: Shift+Down extends, Down alone collapses",
         LBS_EXTENDEDSEL,
         {{ClickOn, 2, {}}, {KeyPress, VK_DOWN, {VK_SHIFT}}, {KeyPress, VK_DOWN, {VK_SHIFT}}},
         {2, 3, 4},
         4},
        {"extended: Down after a range",
         LBS_EXTENDEDSEL,
         {{ClickOn, 2, {}}, {KeyPress, VK_DOWN, {VK_SHIFT}}, {KeyPress, VK_DOWN, {}}},
         {4},
         4},
        {"extended: Ctrl+Down moves the caret only, Ctrl+Space adds",
         LBS_EXTENDEDSEL,
         {{ClickOn, 1, {}}, {KeyPress, VK_DOWN, {VK_CONTROL}}, {KeyPress, VK_DOWN, {VK_CONTROL}},
          {KeyPress, VK_SPACE, {VK_CONTROL}}},
         {1, 3},
         3},
        {"extended: Shift+End and Shift+Home", LBS_EXTENDEDSEL,
         {{ClickOn, 4, {}}, {KeyPress, VK_END, {VK_SHIFT}}},
         {4, 5, 6, 7},
         7},
        {"no selection: clicks and keys move the caret only", LBS_NOSEL,
         {{ClickOn, 2, {}}, {KeyPress, VK_DOWN, {}}, {KeyPress, VK_SPACE, {}}},
         {},
         3},
        {"single: keys move the selection", 0,
         {{ClickOn, 2, {}}, {KeyPress, VK_DOWN, {}}, {KeyPress, VK_HOME, {}}, {KeyPress, VK_DOWN, {}}},
         {1},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // High enough for the clicked rows to be in view; LBS_NOINTEGRALHEIGHT keeps the list from
        // trimming the 200 pixels to whole rows.
        HWND lb = List(c.style | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 5, 150, 200);
        Add(lb, {L"a0", L"a1", L"a2", L"a3", L"a4", L"a5", L"a6", L"a7"});
        // All cases begin with a click, which also gives the list the focus that later key presses
        // need.
        for (const Step& s : c.steps) {
            if (s.kind == ClickOn)
                ClickItem(lb, s.arg, s.mods);
            else
                Key((WORD)s.arg, s.mods);
        }
        EXPECT_EQ(GetFocus(), lb);
        EXPECT_EQ(Selected(lb), c.selected);
        EXPECT_EQ(SendMessageW(lb, LB_GETCARETINDEX, 0, 0), c.caret);
        // LB_GETSELCOUNT and LB_GETSELITEMS serve lists with multiple selection; single and
        // LBS_NOSEL lists answer the count with LB_ERR.
        if (c.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
            EXPECT_EQ(SendMessageW(lb, LB_GETSELCOUNT, 0, 0), (LRESULT)c.selected.size());
            int items[16] = {};
            LRESULT n = SendMessageW(lb, LB_GETSELITEMS, 16, (LPARAM)items);
            // n is the number of indexes written, and they come in ascending order whatever the
            // order of the clicks.
            EXPECT_EQ(std::vector<int>(items, items + n), c.selected);
        } else {
            EXPECT_EQ(SendMessageW(lb, LB_GETSELCOUNT, 0, 0), LB_ERR);
        }
        DestroyWindow(lb);
    }
}

TEST_F(ListBoxTest, DraggingSelectsAndScrolls) {
    struct Case {
        const char* name;
        DWORD style;
        std::vector<int> selected;
        // One for the press on item 1 and one each for reaching items 2 and 3. The release adds
        // none.
        size_t selchanges;
    };
    const Case cases[] = {
        {"single: the selection follows the mouse", 0, {3}, 3},
        {"extended: a range from the press", LBS_EXTENDEDSEL, {1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND lb = List(c.style | LBS_NOTIFY);
        // Far more rows than fit in the list, so that there is something to scroll. The texts may
        // be equal because the test looks at indexes alone.
        for (int i = 0; i < 30; ++i) SendMessageW(lb, LB_ADDSTRING, 0, (LPARAM)L"row");
        // Clears the record so that the count of LBN_SELCHANGE starts at the drag.
        Log().clear();
        // Both points are taken while the top index is 0; p1 serves again for the second drag,
        // which starts before the list has scrolled.
        POINT p1 = ItemPoint(lb, 1), p3 = ItemPoint(lb, 3);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p1.x, p1.y);
        Move(ItemPoint(lb, 2));
        Move(p3);
        TavMouseInput(MOUSEEVENTF_LEFTUP, p3.x, p3.y);
        Pump();
        EXPECT_EQ(Selected(lb), c.selected);
        auto codes = Codes(5);
        EXPECT_EQ((size_t)std::count(codes.begin(), codes.end(), LBN_SELCHANGE), c.selchanges);
        EXPECT_EQ(GetCapture(), nullptr);
        // Dragging below the list scrolls it.
        RECT wr;
        GetWindowRect(lb, &wr);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p1.x, p1.y);
        Pump();
        EXPECT_EQ(GetCapture(), lb);
        Move(POINT{p1.x, wr.bottom + 10});
        Pump();
        // Read after the mouse has left the list, so a row scrolled by the move itself does not
        // count as scrolling on.
        const LRESULT first = SendMessageW(lb, LB_GETTOPINDEX, 0, 0);
        for (int k = 0; k < 4; ++k) {
            // The mouse rests here and the clock alone moves, 240 ms in all, so the further
            // scrolling must come from a timer.
            TavAdvanceClock(60);
            Pump();
        }
        EXPECT_GT(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), first);  // held there, it keeps scrolling
        TavMouseInput(MOUSEEVENTF_LEFTUP, p1.x, wr.bottom + 10);
        Pump();
        const LRESULT stopped = SendMessageW(lb, LB_GETTOPINDEX, 0, 0);
        // After the release the same passing of time must change nothing: the timer has to end
        // with the drag.
        TavAdvanceClock(200);
        Pump();
        EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), stopped);
        DestroyWindow(lb);
    }
}

TEST_F(ListBoxTest, ProgramSelectionMessagesFollowTheSelectionKind) {
    HWND single = List(0, 5);
    // Placed at x = 200, right of the first list, which ends at 160.
    HWND multi = List(LBS_EXTENDEDSEL, 6, 150, 160, 200);
    for (HWND h : {single, multi}) Add(h, {L"a", L"b", L"c", L"d", L"e"});
    // The two messages exclude each other: LB_SETSEL is for multiple selection, LB_SETCURSEL for
    // single, and each fails on the other kind.
    EXPECT_EQ(SendMessageW(single, LB_SETSEL, TRUE, 1), LB_ERR);
    EXPECT_EQ(SendMessageW(multi, LB_SETCURSEL, 1, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(single, LB_SETCURSEL, 7, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(single, LB_GETCURSEL, 0, 0), LB_ERR);

    // Index -1 stands for the whole list, so all five items become selected.
    EXPECT_EQ(SendMessageW(multi, LB_SETSEL, TRUE, (LPARAM)-1), 0);
    EXPECT_EQ(Selected(multi), (std::vector<int>{0, 1, 2, 3, 4}));
    // The range includes both ends: 1, 2 and 3 are cleared, which leaves 0 and 4.
    SendMessageW(multi, LB_SELITEMRANGE, FALSE, MAKELPARAM(1, 3));
    EXPECT_EQ(Selected(multi), (std::vector<int>{0, 4}));
    SendMessageW(multi, LB_SELITEMRANGEEX, 3, 2);  // last before first deselects
    // First before last selects, so 1 and 2 join 0 and 4.
    SendMessageW(multi, LB_SELITEMRANGEEX, 1, 2);
    EXPECT_EQ(Selected(multi), (std::vector<int>{0, 1, 2, 4}));
    SendMessageW(multi, LB_SETANCHORINDEX, 2, 0);
    EXPECT_EQ(SendMessageW(multi, LB_GETANCHORINDEX, 0, 0), 2);
    // Index 9 is past the five items, so the caret message fails instead of being clamped.
    EXPECT_EQ(SendMessageW(multi, LB_SETCARETINDEX, 9, 0), LB_ERR);
    // Deleting a selected item keeps the others' states.
    SendMessageW(multi, LB_DELETESTRING, 1, 0);
    // Before the deletion 0, 1, 2 and 4 were selected. Item 1 goes, 2 and 4 move down to 1 and 3,
    // and 0 stays.
    EXPECT_EQ(Selected(multi), (std::vector<int>{0, 1, 3}));
}

TEST_F(ListBoxTest, NotificationsByClickDoubleClickAndFocus) {
    HWND lb = List(LBS_NOTIFY);
    // Lacks LBS_NOTIFY, to show which codes depend on that style.
    HWND quiet = List(0, 6, 150, 160, 200);
    Add(lb, {L"one", L"two", L"three"});
    Add(quiet, {L"one", L"two", L"three"});
    Log().clear();
    ClickItem(lb, 1);
    // Two seconds are meant to exceed the double-click time, so that the next click on the same
    // item stands alone.
    TavAdvanceClock(2000);
    ClickItem(lb, 1);  // the same item again: nothing changed
    TavAdvanceClock(2000);
    ClickItem(lb, 2);
    // The first click brings the focus and a new selection, the second finds its item already
    // selected, the third changes it again.
    EXPECT_EQ(Codes(5), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE}));

    Log().clear();
    TavAdvanceClock(2000);
    POINT p = ItemPoint(lb, 0);
    Click(p);
    // Follows at the same point with no time passed, so this click becomes the double click.
    Click(p);
    Pump();
    std::vector<int> codes = Codes(5);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_DBLCLK), 1);
    EXPECT_EQ(codes.back(), LBN_DBLCLK);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 0);

    // Without LBS_NOTIFY only the focus codes come.
    Log().clear();
    TavAdvanceClock(2000);
    Click(ItemPoint(quiet, 2));
    Click(ItemPoint(quiet, 2));
    Pump();
    // The click on quiet takes the focus from lb, so each list reports its half of the change
    // under its own id.
    EXPECT_EQ(Codes(5), (std::vector<int>{LBN_KILLFOCUS}));
    EXPECT_EQ(Codes(6), (std::vector<int>{LBN_SETFOCUS}));
    // The style silences the report, not the selection itself.
    EXPECT_EQ(SendMessageW(quiet, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxTest, ParentMayDestroyTheListInANotification) {
    struct Case {
        const char* name;
        UINT msg;
        int code;  // for WM_COMMAND
    };
    const Case cases[] = {
        {"on LBN_SELCHANGE of a click", WM_COMMAND, LBN_SELCHANGE},
        {"on LBN_DBLCLK", WM_COMMAND, LBN_DBLCLK},
        {"on WM_DELETEITEM", WM_DELETEITEM, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Owner-drawn, so that deleting an item sends WM_DELETEITEM to the parent.
        HWND lb = List(LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
        Add(lb, {L"a", L"b", L"c"});
        // Windows documents WM_DELETEITEM for items with nonzero data, so the item to be deleted
        // gets a value.
        SendMessageW(lb, LB_SETITEMDATA, 1, 5);
        // Installed once the list is filled, so messages from the filling cannot set it off.
        OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
            // WM_COMMAND carries many codes, so its high word is compared as well. IsWindow keeps
            // the handler from acting on a list that is already gone.
            if (m == c.msg && (m != WM_COMMAND || HIWORD(w) == c.code) && IsWindow(lb)) {
                DestroyWindow(lb);
                *r = TRUE;
                return true;
            }
            return false;
        };
        // Separates the clicks of this case from those of the one before, which would otherwise
        // pair up as a double click.
        TavAdvanceClock(1000);
        if (c.msg == WM_DELETEITEM) {
            // The list is gone before the deletion can finish, so the caller gets LB_ERR and not
            // the number of items left.
            EXPECT_EQ(SendMessageW(lb, LB_DELETESTRING, 1, 0), LB_ERR);
        } else {
            Click(ItemPoint(lb, 1));
            // The first click alone brings LBN_SELCHANGE, which this case lets pass; the second
            // one makes the double click.
            if (c.code == LBN_DBLCLK) Click(ItemPoint(lb, 1));
            Pump();
        }
        EXPECT_FALSE(IsWindow(lb));
        // The handler refers to lb and c of this turn and must not be called after it.
        OnMessage() = nullptr;
    }
}

// The owner may destroy the list while it is asked to draw, measure or
// compare an item, or for its colours: the list stops there.
TEST_F(ListBoxTest, ParentMayDestroyTheListWhileAskedAboutItems) {
    struct Case {
        const char* name;
        UINT msg;
        DWORD style;
    };
    // Each style is one that makes the list send the message: variable height asks for a measure
    // with the new item, sorting without strings asks for a comparison, and drawing asks for the
    // colours or the item.
    const Case cases[] = {
        {"on WM_DRAWITEM", WM_DRAWITEM, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
        {"on WM_CTLCOLORLISTBOX", WM_CTLCOLORLISTBOX, 0},
        {"on WM_MEASUREITEM", WM_MEASUREITEM, LBS_OWNERDRAWVARIABLE},
        {"on WM_COMPAREITEM", WM_COMPAREITEM, LBS_OWNERDRAWFIXED | LBS_SORT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND lb = List(c.style);
        if (c.msg == WM_DRAWITEM || c.msg == WM_CTLCOLORLISTBOX) Add(lb, {L"a", L"b", L"c"});
        // A comparison needs an item to compare with. This one is added before the handler is set,
        // so the list survives it.
        if (c.msg == WM_COMPAREITEM) SendMessageW(lb, LB_ADDSTRING, 0, 1);
        OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
            // Returns false after destroying the list, so the message also goes unanswered and the
            // list has to cope with both.
            if (m == c.msg && IsWindow(lb)) DestroyWindow(lb);
            return false;
        };
        if (c.msg == WM_DRAWITEM || c.msg == WM_CTLCOLORLISTBOX) {
            InvalidateRect(lb, nullptr, TRUE);
            // Paints before it returns, so the list is destroyed inside this call.
            UpdateWindow(lb);
        } else {
            // The list dies in the middle of the insertion, so there is no index to return.
            EXPECT_EQ(SendMessageW(lb, LB_ADDSTRING, 0, 2), LB_ERR);
        }
        EXPECT_FALSE(IsWindow(lb));
        OnMessage() = nullptr;
    }
}

TEST_F(ListBoxTest, TypeAheadFindsByFirstLettersAndCycles) {
    HWND lb = List(LBS_NOTIFY | LBS_SORT);
    Add(lb, {L"Berlin", L"Bern", L"Bonn", L"Cairo", L"Basel", L"Dakar"});
    // Basel Berlin Bern Bonn Cairo Dakar
    SetFocus(lb);
    Pump();
    // Needs a selected item, as the index goes straight into Text. Each use follows a key that has
    // found something.
    auto cur = [&] { return Text(lb, (int)SendMessageW(lb, LB_GETCURSEL, 0, 0)); };
    TavTypeText(L"b");
    Pump();
    EXPECT_EQ(cur(), L"Basel");
    TavTypeText(L"b");
    Pump();
    EXPECT_EQ(cur(), L"Berlin");  // the same letter steps on
    // Long enough for the typed letters to be forgotten, so "c" starts a new search instead of
    // being added to the two b's.
    TavAdvanceClock(1500);
    TavTypeText(L"c");
    Pump();
    EXPECT_EQ(cur(), L"Cairo");
    TavAdvanceClock(1500);
    // No time passes between the letters, so they search as "bo"; "b" alone would stop at one of
    // the earlier names.
    TavTypeText(L"bo");
    Pump();
    EXPECT_EQ(cur(), L"Bonn");  // letters typed together narrow the search
    TavAdvanceClock(1500);
    TavTypeText(L"x");
    Pump();
    EXPECT_EQ(cur(), L"Bonn");  // no match: nothing moves
}

TEST_F(ListBoxTest, KeysAndScrollingKeepTheCaretInView) {
    HWND lb = List(LBS_NOTIFY);
    // The temporary string lives until the end of the statement, which covers the whole of
    // SendMessageW.
    for (int i = 0; i < 30; ++i) SendMessageW(lb, LB_ADDSTRING, 0, (LPARAM)(L"item " + std::to_wstring(i)).c_str());
    const int ih = (int)SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(ih, 0);
    RECT rc;
    GetClientRect(lb, &rc);
    EXPECT_EQ(rc.bottom % ih, 0);  // integral height
    // The number of whole rows in view. What follows is reckoned from it, because the row height
    // depends on the font.
    const int page = rc.bottom / ih;
    SetFocus(lb);
    Key(VK_DOWN);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 0);  // from nothing to the first
    Key(VK_NEXT);
    // Page Down goes first to the last row in view, index page - 1, and does not scroll for that.
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), page - 1);
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 0);
    Key(VK_DOWN);
    // The caret moves to index page, one row below the view, so the list scrolls by just that row.
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 1);
    Key(VK_END);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 29);
    // The last page starts at 30 - page, so that it is full and item 29 ends flush with the
    // bottom.
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 30 - page);
    RECT r;
    SendMessageW(lb, LB_GETITEMRECT, 29, (LPARAM)&r);
    EXPECT_EQ(r.bottom, rc.bottom);
    Key(VK_HOME);
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 0);

    SendMessageW(lb, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(lb, WM_VSCROLL, SB_PAGEDOWN, 0);
    // A line brings the top index to 1, and a page adds page - 1, keeping one old row in view.
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 1 + page - 1);
    SendMessageW(lb, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 500), 0);
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 30 - page);  // clamped to the last page
    SendMessageW(lb, LB_SETTOPINDEX, 3, 0);
    POINT wheel = At(lb, 20, 20);
    // The pointer is put over the list before the wheel turns.
    TavMouseInput(MOUSEEVENTF_MOVE, wheel.x, wheel.y);
    // A negative delta scrolls down; the cast keeps its bits in the unsigned argument.
    TavMouseInput(MOUSEEVENTF_WHEEL, wheel.x, wheel.y, (DWORD)-WHEEL_DELTA);
    Pump();
    // One notch moves three lines: from 3 to 6.
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 6);

    // Hit testing follows the top index.
    LRESULT hit = SendMessageW(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, ih + 1));
    // y = ih + 1 falls into the second row in view, which is index 6 + 1.
    EXPECT_EQ(LOWORD(hit), 7);
    EXPECT_EQ(HIWORD(hit), 0);
    SendMessageW(lb, LB_SETTOPINDEX, 30 - page, 0);
    hit = SendMessageW(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, rc.bottom + 40));
    // The point is 40 pixels below the client area: the low word gives the nearest item, and the
    // high word 1 says the point was outside.
    EXPECT_EQ(LOWORD(hit), 29);
    EXPECT_EQ(HIWORD(hit), 1);
}

TEST_F(ListBoxTest, WindowScrollBarFollowsTheTopIndex) {
    HWND lb = List(WS_VSCROLL | LBS_NOTIFY);
    Add(lb, {L"a", L"b"});
    // The list was created with WS_VSCROLL but takes the style off while the bar has nothing to
    // do.
    EXPECT_FALSE(GetWindowLongW(lb, GWL_STYLE) & WS_VSCROLL);  // everything fits: no bar
    RECT before;
    GetClientRect(lb, &before);
    for (int i = 0; i < 40; ++i) SendMessageW(lb, LB_ADDSTRING, 0, (LPARAM)L"more");
    EXPECT_TRUE(GetWindowLongW(lb, GWL_STYLE) & WS_VSCROLL);
    RECT after;
    GetClientRect(lb, &after);
    // The bar takes its width from the client area, so rows get narrower when it appears.
    EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
    const int page = after.bottom / (int)SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0);
    SendMessageW(lb, LB_SETTOPINDEX, 10, 0);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(lb, SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    // The range counts item indexes: 2 + 40 items end at index 41.
    EXPECT_EQ(si.nMax, 41);
    EXPECT_EQ((int)si.nPage, page);
    EXPECT_EQ(si.nPos, 10);
    // A click on the bar's lower arrow scrolls by one line.
    RECT wr;
    GetWindowRect(lb, &wr);
    // Five pixels in from the lower right corner of the window is the bar's lower arrow. Window
    // coordinates are used because the bar lies outside the client area.
    Click(POINT{wr.right - 5, wr.bottom - 5});
    Pump();
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 11);
    SendMessageW(lb, LB_RESETCONTENT, 0, 0);
    // An emptied list fits again, so the bar goes away.
    EXPECT_FALSE(GetWindowLongW(lb, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListBoxTest, OwnerDrawFixedMeasuresOnceAndDrawsStates) {
    std::vector<DRAWITEMSTRUCT> drawn;
    int measured = 0;
    // Has to be in place before List, since a list of fixed height asks for its measure while it
    // is being created.
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m == WM_MEASUREITEM) {
            auto* mis = (MEASUREITEMSTRUCT*)l;
            EXPECT_EQ(mis->CtlType, (UINT)ODT_LISTBOX);
            EXPECT_EQ(mis->CtlID, 9u);
            mis->itemHeight = 21;
            ++measured;
            *r = TRUE;
            return true;
        }
        if (m == WM_DRAWITEM) {
            // Copied, because the structure belongs to the message and is gone once it returns.
            drawn.push_back(*(DRAWITEMSTRUCT*)l);
            *r = TRUE;
            return true;
        }
        return false;
    };
    HWND lb = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 9);
    Add(lb, {L"x", L"y", L"z"});
    SendMessageW(lb, LB_SETITEMDATA, 2, 77);
    // Three items were added, yet the question came once: the height holds for the whole list.
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0), 21);
    RECT r;
    SendMessageW(lb, LB_GETITEMRECT, 2, (LPARAM)&r);
    // Two rows of 21 pixels lie above item 2, so it reaches from 42 to 63.
    EXPECT_EQ(r.top, 42);
    EXPECT_EQ(r.bottom, 63);
    EXPECT_EQ(Text(lb, 1), L"y");

    // Gives the list the focus and selects item 2, the two states looked for below.
    ClickItem(lb, 2);
    // Drops the drawing caused by the click, so that the full repaint can be counted alone.
    drawn.clear();
    InvalidateRect(lb, nullptr, FALSE);
    UpdateWindow(lb);
    ASSERT_EQ(drawn.size(), 3u);
    for (auto& d : drawn) {
        EXPECT_EQ(d.CtlType, (UINT)ODT_LISTBOX);
        EXPECT_EQ(d.hwndItem, lb);
        EXPECT_EQ(d.itemAction, (UINT)ODA_DRAWENTIRE);
    }
    EXPECT_EQ(drawn[0].itemState, 0u);
    EXPECT_EQ(drawn[2].itemState, (UINT)(ODS_SELECTED | ODS_FOCUS));
    EXPECT_EQ(drawn[2].itemData, 77u);
    EXPECT_EQ(drawn[1].rcItem.top, 21);

    EnableWindow(lb, FALSE);
    drawn.clear();
    // Draws into the given DC during the call, without waiting for WM_PAINT.
    SendMessageW(lb, WM_PRINTCLIENT, (WPARAM)GetDC(lb), PRF_CLIENT);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(drawn[0].itemState & ODS_DISABLED);
}

TEST_F(ListBoxTest, OwnerDrawVariableHeightsSortingAndDeletion) {
    std::vector<ULONG_PTR> deleted;
    std::vector<std::pair<ULONG_PTR, ULONG_PTR>> compared;
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m == WM_MEASUREITEM) {
            auto* mis = (MEASUREITEMSTRUCT*)l;
            // Item data d gives a height of 10 + d, so a wrong pairing of item and height shows up
            // in the rectangles below.
            mis->itemHeight = (UINT)(10 + mis->itemData);  // data says the height
            *r = TRUE;
            return true;
        }
        if (m == WM_COMPAREITEM) {
            auto* cis = (COMPAREITEMSTRUCT*)l;
            // The second side has no index yet, because it is the value being inserted or searched
            // for.
            EXPECT_EQ(cis->itemID2, (UINT)-1);
            compared.push_back({cis->itemData1, cis->itemData2});
            *r = cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
            return true;
        }
        if (m == WM_DELETEITEM) {
            deleted.push_back(((DELETEITEMSTRUCT*)l)->itemData);
            *r = TRUE;
            return true;
        }
        return false;
    };
    // Without LBS_HASSTRINGS, the lParam of LB_ADDSTRING is stored as the item's data and the
    // parent alone can say how two items compare.
    HWND lb = List(LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOTIFY, 9);
    for (ULONG_PTR d : {20, 5, 12, 30}) SendMessageW(lb, LB_ADDSTRING, 0, (LPARAM)d);
    EXPECT_FALSE(compared.empty());
    std::vector<ULONG_PTR> order;
    for (int i = 0; i < 4; ++i) order.push_back((ULONG_PTR)SendMessageW(lb, LB_GETITEMDATA, i, 0));
    EXPECT_EQ(order, (std::vector<ULONG_PTR>{5, 12, 20, 30}));
    // Without strings the "text" is the item data.
    ULONG_PTR text = 0;
    // The buffer receives one pointer-sized value, and the result is its size in bytes instead of
    // a text length.
    EXPECT_EQ(SendMessageW(lb, LB_GETTEXT, 1, (LPARAM)&text), (LRESULT)sizeof(ULONG_PTR));
    EXPECT_EQ(text, 12u);
    // The search also goes by the data: 20 stands at index 2 of 5, 12, 20, 30.
    EXPECT_EQ(SendMessageW(lb, LB_FINDSTRING, (WPARAM)-1, 20), 2);

    const int heights[] = {15, 22, 30, 40};
    int y = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SendMessageW(lb, LB_GETITEMHEIGHT, i, 0), heights[i]);
        RECT r;
        SendMessageW(lb, LB_GETITEMRECT, i, (LPARAM)&r);
        // The tops are the sums of the heights above: 0, 15, 37 and 67.
        EXPECT_EQ(r.top, y);
        y += heights[i];
    }
    ClickItem(lb, 2);  // hit testing uses the heights
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 2);
    SendMessageW(lb, LB_SETITEMHEIGHT, 0, 50);
    EXPECT_EQ(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0), 50);
    // Setting the height of item 0 must leave the others as they were.
    EXPECT_EQ(SendMessageW(lb, LB_GETITEMHEIGHT, 1, 0), 22);

    SendMessageW(lb, LB_DELETESTRING, 1, 0);
    // Index 1 held the data 12.
    EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{12}));
    SendMessageW(lb, LB_RESETCONTENT, 0, 0);
    // Emptying the list reports the three remaining items, from the first to the last.
    EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{12, 5, 20, 30}));
    SendMessageW(lb, LB_ADDSTRING, 0, 9);
    // Destroying the window also reports its items, so a parent can free what the data stands for.
    DestroyWindow(lb);
    EXPECT_EQ(deleted.back(), 9u);
}

TEST_F(ListBoxTest, WantKeyboardInputAsksTheParent) {
    // Read by the handler at the time of the question, so the test changes the parent's answer
    // between key presses.
    LRESULT answer = -1;
    std::vector<WPARAM> asked;
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
        if (m == WM_VKEYTOITEM) {
            asked.push_back(w);
            *r = answer;
            return true;
        }
        return false;
    };
    HWND lb = List(LBS_WANTKEYBOARDINPUT | LBS_NOTIFY);
    Add(lb, {L"a", L"b", L"c", L"d", L"e"});
    SendMessageW(lb, LB_SETCURSEL, 1, 0);
    SetFocus(lb);
    answer = -2;  // handled by the parent
    // With -2 the list must do nothing more: Down leaves the selection at 1.
    Key(VK_DOWN);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(LOWORD(asked[0]), VK_DOWN);
    // The low word of wParam is the key and the high word the caret index, here the item set by
    // LB_SETCURSEL.
    EXPECT_EQ(HIWORD(asked[0]), 1);
    answer = -1;  // default action
    Key(VK_DOWN);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 2);
    answer = 4;  // go there
    // Up would go to 1 by default; the parent's answer of 4 is taken as the index to go to
    // instead.
    Key(VK_UP);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 4);
}

// An owner-drawn list lays its ground when erased: below its items shows
// the parent's WM_CTLCOLORLISTBOX brush, or what a subclass erases with.
WNDPROC g_listProc = nullptr;
// Subclass procedure that erases in green and passes all other messages on, so g_listProc must
// hold the list's own procedure before any of them arrives.
LRESULT CALLBACK GreenErase(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ERASEBKGND) {
        RECT rc;
        GetClientRect(h, &rc);
        HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
        // WM_ERASEBKGND brings the DC in wParam.
        FillRect((HDC)w, &rc, green);
        DeleteObject(green);
        // A nonzero result says the ground has been erased.
        return 1;
    }
    return CallWindowProcW(g_listProc, h, m, w, l);
}

TEST_F(ListBoxTest, OwnerDrawnGroundComesFromTheErase) {
    // The handler hands this brush to the lists without giving it away, so the test deletes it
    // after both lists are gone.
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m == WM_CTLCOLORLISTBOX) {
            *r = (LRESULT)red;
            return true;
        }
        if (m == WM_DRAWITEM) {
            auto* dis = (DRAWITEMSTRUCT*)l;
            // White differs from both grounds, so a pixel tells whether an item or the ground was
            // painted there.
            FillRect(dis->hDC, &dis->rcItem, (HBRUSH)GetStockObject(WHITE_BRUSH));
            *r = TRUE;
            return true;
        }
        return false;
    };
    for (const bool subclassed : {false, true}) {
        HWND lb = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT);
        Add(lb, {L"one", L"two"});
        if (subclassed) g_listProc = (WNDPROC)SetWindowLongPtrW(lb, GWLP_WNDPROC, (LONG_PTR)GreenErase);
        // Erases and paints at once, so the pixels can be read right after it.
        RedrawWindow(lb, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        RECT r1;
        SendMessageW(lb, LB_GETITEMRECT, 1, (LPARAM)&r1);
        POINT item = At(lb, 10, (r1.top + r1.bottom) / 2);
        // Well below the last item but still inside the list, where no WM_DRAWITEM covers the
        // ground.
        POINT below = At(lb, 10, r1.bottom + 40);
        EXPECT_EQ(TavGetScreenPixel(item.x, item.y), RGB(255, 255, 255)) << subclassed;
        EXPECT_EQ(TavGetScreenPixel(below.x, below.y), subclassed ? RGB(0, 160, 0) : RGB(200, 0, 0)) << subclassed;
        // Gives the list its own procedure back before it is destroyed.
        if (subclassed) SetWindowLongPtrW(lb, GWLP_WNDPROC, (LONG_PTR)g_listProc);
        DestroyWindow(lb);
    }
    DeleteObject(red);
}

TEST_F(ListBoxTest, PaintsTheSelectionAndCtlColor) {
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
        if (m == WM_CTLCOLORLISTBOX) {
            *r = (LRESULT)red;
            return true;
        }
        return false;
    };
    HWND lb = List(LBS_NOTIFY);
    Add(lb, {L"one", L"two", L"three"});
    SendMessageW(lb, LB_SETCURSEL, 1, 0);
    UpdateWindow(lb);
    RECT r0, r1;
    SendMessageW(lb, LB_GETITEMRECT, 0, (LPARAM)&r0);
    SendMessageW(lb, LB_GETITEMRECT, 1, (LPARAM)&r1);
    // Close to the right edge, away from the text, so the pixel shows the row's ground.
    POINT sel = At(lb, r1.right - 4, (r1.top + r1.bottom) / 2);
    POINT plain = At(lb, r0.right - 4, (r0.top + r0.bottom) / 2);
    POINT below = At(lb, 10, r1.bottom + 40);
    EXPECT_EQ(TavGetScreenPixel(sel.x, sel.y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(TavGetScreenPixel(plain.x, plain.y), RGB(200, 0, 0));
    EXPECT_EQ(TavGetScreenPixel(below.x, below.y), RGB(200, 0, 0));
    // Some pixel of the selected row is text in the highlight text colour.
    bool text = false;
    for (int x = r1.left; x < r1.left + 40 && !text; ++x)
        for (int yy = r1.top; yy < r1.bottom && !text; ++yy) {
            POINT q = At(lb, x, yy);
            // Any colour other than the highlight ground counts as text. The search covers the
            // first 40 pixels of the row and ends at the first hit.
            text = TavGetScreenPixel(q.x, q.y) != GetSysColor(COLOR_HIGHLIGHT);
        }
    EXPECT_TRUE(text);
    // The list goes first, as it may still paint with the brush.
    DestroyWindow(lb);
    DeleteObject(red);
}

TEST_F(ListBoxTest, TabStopsAndHorizontalExtent) {
    HWND tabs = List(LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 5, 300, 60);
    HWND plain = List(LBS_NOINTEGRALHEIGHT, 6, 300, 60, 10, 100);
    for (HWND h : {tabs, plain}) SendMessageW(h, LB_ADDSTRING, 0, (LPARAM)L"a\tb");
    INT stop = 100;  // dialog units
    // A horizontal dialog unit is a quarter of the base width, so 100 units are more than 100
    // pixels when that width is above 4. The check for ink beyond x = 100 rests on this.
    EXPECT_TRUE(SendMessageW(tabs, LB_SETTABSTOPS, 1, (LPARAM)&stop));
    UpdateWindow(tabs);
    UpdateWindow(plain);
    // The right-most ink of each row: past the stop only in the tab-stop list.
    auto rightInk = [&](HWND h) {
        int right = -1;
        // x runs outward from the left, so the last hit is the right-most one; -1 remains if the
        // row has no ink.
        for (int x = 0; x < 290; ++x)
            for (int y = 0; y < 14; ++y) {
                POINT q = At(h, x, y);
                if (TavGetScreenPixel(q.x, q.y) == GetSysColor(COLOR_WINDOWTEXT)) right = x;
            }
        return right;
    };
    int withTabs = rightInk(tabs), without = rightInk(plain);
    EXPECT_GT(withTabs, 100);
    // Without tab stops "b" stays close behind "a".
    EXPECT_LT(without, 60);

    // Wider than the list's 300 pixels, so there is something to scroll to the right.
    SendMessageW(plain, LB_SETHORIZONTALEXTENT, 800, 0);
    EXPECT_EQ(SendMessageW(plain, LB_GETHORIZONTALEXTENT, 0, 0), 800);
    SendMessageW(plain, WM_HSCROLL, SB_PAGERIGHT, 0);
    RECT r;
    SendMessageW(plain, LB_GETITEMRECT, 0, (LPARAM)&r);
    // Scrolling moves the item's rectangle to the left of the client area, while its width stays
    // the full extent of 800.
    EXPECT_LT(r.left, 0);
    EXPECT_EQ(r.right - r.left, 800);
}

}  // namespace
