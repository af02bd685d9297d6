// The "SysListView32" class in report view: items, selection by mouse and
// keyboard, sorting, callbacks, hit testing, custom drawing and grid lines.
#include "controls/controls.h"
#include "controls/shell.h"
#include "tests/platform/controls/controls_fixture.h"

#include <functional>
#include <map>
#include <set>

namespace {

using itest::Log;
using itest::OnMessage;

// A flat copy of one notification, since the structure behind lParam is valid only during the
// message. The item is -1 when the notification carries none that is read here, and holds the
// virtual key for LVN_KEYDOWN.
struct ListHeard {
    UINT code;
    HWND from;
    int item;
    int sub;
    UINT oldState, newState, changed;
};

// The tests act on the list and then read what the parent was told from heard. The hook set in
// SetUp fills it, takes its answers from veto, and passes drawing and LVN_GETDISPINFOW to the two
// callbacks without recording them. Make builds the list and empties heard.
class ListViewTest : public ctest::ControlTest {
protected:
    ListViewTest() : ControlTest(500, 400) {}
    void SetUp() override {
        ControlTest::SetUp();
        OnMessage() = [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
            if (h != parent || m != WM_NOTIFY) return false;
            auto* nm = (NMHDR*)l;
            // Custom drawing is sorted out first and stays unrecorded, so a repaint cannot slip
            // entries into heard between the ones a test compares.
            if (nm->code == NM_CUSTOMDRAW) {
                if (nm->hwndFrom == list && customDraw) {
                    *r = customDraw((NMLVCUSTOMDRAW*)l);
                    return true;
                }
                return false;
            }
            // Notifications from the header are recorded too, with its own handle in from; Count
            // leaves them out, while the column click test looks at both.
            ListHeard e{nm->code, nm->hwndFrom, -1, 0, 0, 0, 0};
            if (nm->hwndFrom == list) {
                switch (nm->code) {
                case LVN_ITEMCHANGING:
                case LVN_ITEMCHANGED:
                case LVN_INSERTITEM:
                case LVN_DELETEITEM:
                case LVN_DELETEALLITEMS:
                case LVN_COLUMNCLICK:
                case NM_CLICK:
                case NM_DBLCLK:
                case NM_RCLICK:
                case LVN_ITEMACTIVATE: {
                    // These codes carry an NMLISTVIEW or, for the clicks and the activation, an
                    // NMITEMACTIVATE, which begins with the same fields. Other codes may bring a
                    // smaller structure, so nothing beyond NMHDR is read from them.
                    auto* lv = (NMLISTVIEW*)l;
                    e.item = lv->iItem;
                    e.sub = lv->iSubItem;
                    e.oldState = lv->uOldState;
                    e.newState = lv->uNewState;
                    e.changed = lv->uChanged;
                    break;
                }
                case LVN_KEYDOWN:
                    e.item = ((NMLVKEYDOWN*)l)->wVKey;
                    break;
                case LVN_GETDISPINFOW:
                    // Requests for data are answered but not recorded, as their number depends on
                    // painting.
                    if (dispInfo) dispInfo((NMLVDISPINFOW*)l);
                    return true;
                }
            }
            heard.push_back(e);
            // Without an entry the answer is 0, which lets a change go ahead. An entry of TRUE for
            // LVN_ITEMCHANGING refuses the change; for LVN_DELETEALLITEMS it declines the notes
            // per item.
            auto v = veto.find(nm->code);
            *r = v != veto.end() ? v->second : 0;
            (void)w;
            return true;
        };
    }
    // A report list with columns "Name" (150) and "Size" (100) and n items
    // "item k" / "k KB" whose lParam is 100 + k.
    HWND Make(DWORD style, int n, DWORD ex = 0, int cy = 300) {
        // An earlier list is not destroyed here, just forgotten, so tests that build several
        // destroy each before the next call. The height cy decides how many rows make a page.
        list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 10, 10, 400, cy,
                               parent, (HMENU)7, nullptr, nullptr);
        EXPECT_NE(list, nullptr);
        if (ex) ListView_SetExtendedListViewStyle(list, ex);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.pszText = (LPWSTR)L"Name";
        col.cx = 150;
        EXPECT_EQ(ListView_InsertColumn(list, 0, &col), 0);
        col.pszText = (LPWSTR)L"Size";
        col.cx = 100;
        // Set after the first column went in with format 0, left aligned, so only "Size" is right
        // aligned.
        col.fmt = LVCFMT_RIGHT;
        EXPECT_EQ(ListView_InsertColumn(list, 1, &col), 1);
        for (int k = 0; k < n; ++k) {
            std::wstring t = L"item " + std::to_wstring(k);
            LVITEMW it{};
            it.mask = LVIF_TEXT | LVIF_PARAM;
            it.iItem = k;
            it.pszText = t.data();
            it.lParam = 100 + k;
            EXPECT_EQ(ListView_InsertItem(list, &it), k);
            // LVM_INSERTITEM takes the item itself, so the text of column 1 has to follow in a
            // second call once the item exists.
            ListView_SetItemText(list, k, 1, (std::to_wstring(k) + L" KB").c_str());
        }
        // Drops the notifications of the building above, so a test finds just those it causes
        // itself.
        heard.clear();
        return list;
    }
    std::wstring Text(int i, int sub = 0) {
        // "?" would remain if the call wrote nothing, which tells that apart from an empty text.
        wchar_t buf[64] = L"?";
        ListView_GetItemText(list, i, sub, buf, 64);
        return buf;
    }
    std::set<int> Selected() {
        std::set<int> s;
        // Each call looks for the next selected item after i, so -1 begins before the first one,
        // and the -1 returned when none is left ends the loop.
        for (int i = -1; (i = ListView_GetNextItem(list, i, LVNI_SELECTED)) >= 0;) s.insert(i);
        return s;
    }
    int Count(UINT code) {
        int n = 0;
        for (auto& e : heard) n += e.code == code && e.from == list;
        return n;
    }
    // Client point in the middle of a cell.
    POINT Cell(int i, int sub) {
        RECT rc{};
        EXPECT_TRUE(ListView_GetSubItemRect(list, i, sub, LVIR_LABEL, &rc));
        return POINT{sub == 0 ? rc.left + 10 : (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void ClickCell(int i, int sub, const std::vector<int>& mods = {}) {
        // The modifiers stay down until the click has been pumped, so the list sees them pressed
        // while it handles the mouse messages.
        for (int vk : mods) TavKeyInput((WORD)vk, TRUE);
        POINT p = At(list, Cell(i, sub).x, Cell(i, sub).y);
        Click(p);
        Pump();
        for (int vk : mods) TavKeyInput((WORD)vk, FALSE);
        Pump();
    }
    void Key(int vk, const std::vector<int>& mods = {}) {
        // Presses and releases go in nested order, the key between the modifiers, and are handled
        // together by the one Pump at the end.
        for (int m : mods) TavKeyInput((WORD)m, TRUE);
        TavKeyInput((WORD)vk, TRUE);
        TavKeyInput((WORD)vk, FALSE);
        for (int m : mods) TavKeyInput((WORD)m, FALSE);
        Pump();
    }
    // Takes client coordinates of the list and reads the colour from the screen, so it sees what
    // was really painted. Callers run UpdateWindow first to get pending painting done.
    COLORREF Pixel(int x, int y) {
        POINT p = At(list, x, y);
        return TavGetScreenPixel(p.x, p.y);
    }
    HWND list = nullptr;
    std::vector<ListHeard> heard;
    // Answers by notification code. The sender is not looked at, so an entry counts for the header
    // as well.
    std::map<UINT, LRESULT> veto;
    // While this is empty, custom draw notifications are left unhandled and the list paints in its
    // usual way.
    std::function<LRESULT(NMLVCUSTOMDRAW*)> customDraw;
    std::function<void(NMLVDISPINFOW*)> dispInfo;
};

TEST_F(ListViewTest, ItemsAndSubItemsRoundTrip) {
    Make(0, 3);
    EXPECT_EQ(ListView_GetItemCount(list), 3);
    EXPECT_EQ(Count(LVN_INSERTITEM), 0);  // heard was cleared after Make
    EXPECT_EQ(Text(1), L"item 1");
    EXPECT_EQ(Text(1, 1), L"1 KB");
    EXPECT_EQ(Text(1, 5), L"");  // no such sub-item
    EXPECT_EQ(Text(7), L"");     // no such item

    // Cut to the buffer; the length copied is the answer.
    wchar_t small[4];
    // Four characters hold three letters and the terminator, so "item 2" becomes "ite" and the
    // answer is 3.
    EXPECT_EQ(ListView_GetItemText(list, 2, 0, small, 4), 3);
    EXPECT_STREQ(small, L"ite");

    LVITEMW it{};
    it.mask = LVIF_PARAM | LVIF_STATE;
    it.iItem = 2;
    // Asks for all state bits, so the 0 below means that nothing at all is set on a new item.
    it.stateMask = (UINT)-1;
    ASSERT_TRUE(ListView_GetItem(list, &it));
    EXPECT_EQ(it.lParam, 102);
    EXPECT_EQ(it.state, 0u);
    // Sub-items have text and image only.
    it.mask = LVIF_PARAM;
    // The same structure now points at sub-item 1 with LVIF_PARAM, a field sub-items do not have,
    // so the whole call has to fail.
    it.iSubItem = 1;
    it.lParam = 5;
    EXPECT_FALSE(ListView_SetItem(list, &it));

    // Inserting in the middle moves the later items; the notification names the index.
    LVITEMW ins{};
    ins.mask = LVIF_TEXT;
    ins.iItem = 1;
    ins.pszText = (LPWSTR)L"new";
    EXPECT_EQ(ListView_InsertItem(list, &ins), 1);
    // The list has four items by now, 0 to 3, so an item asked for at 99 lands at 4.
    ins.iItem = 99;
    EXPECT_EQ(ListView_InsertItem(list, &ins), 4);  // past the end: appended
    ASSERT_EQ(Count(LVN_INSERTITEM), 2);
    // The first entry can be read directly because reading items and the refused LVM_SETITEM above
    // sent nothing that is recorded.
    EXPECT_EQ(heard[0].item, 1);
    EXPECT_EQ(Text(2), L"item 1");
    EXPECT_EQ(Text(2, 1), L"1 KB");

    // A column inserted in the middle shifts the sub-items; deleting it brings them back.
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = (LPWSTR)L"Mid";
    col.cx = 40;
    EXPECT_EQ(ListView_InsertColumn(list, 1, &col), 1);
    // Column 1 is the new, empty "Mid", and the sizes have moved to column 2 together with their
    // heading.
    EXPECT_EQ(Text(2, 1), L"");
    EXPECT_EQ(Text(2, 2), L"1 KB");
    EXPECT_TRUE(ListView_DeleteColumn(list, 1));
    EXPECT_EQ(Text(2, 1), L"1 KB");
    wchar_t head[16];
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    // For reading, pszText is a buffer to be filled and cchTextMax its size; for the insertion
    // above it was the text itself.
    col.pszText = head;
    col.cchTextMax = 16;
    ASSERT_TRUE(ListView_GetColumn(list, 1, &col));
    EXPECT_STREQ(head, L"Size");
    EXPECT_EQ(col.cx, 100);
    EXPECT_EQ(col.fmt, LVCFMT_RIGHT);

    // Deleting tells the parent first.
    heard.clear();
    EXPECT_TRUE(ListView_DeleteItem(list, 0));
    // The list has four items left, so index 10 does not exist: the call fails, and the single
    // LVN_DELETEITEM counted next belongs to item 0.
    EXPECT_FALSE(ListView_DeleteItem(list, 10));
    ASSERT_EQ(Count(LVN_DELETEITEM), 1);
    EXPECT_EQ(heard[0].item, 0);
    EXPECT_EQ(Text(0), L"new");
}

TEST_F(ListViewTest, DeleteAllAsksWhetherEachItemShouldBeTold) {
    for (LRESULT quiet : {FALSE, TRUE}) {
        SCOPED_TRACE(quiet ? "parent declines per-item notes" : "every item is told");
        Make(0, 3);
        // The parent's answer to LVN_DELETEALLITEMS decides: TRUE means no LVN_DELETEITEM follows,
        // FALSE brings one for each of the three items.
        veto = {{LVN_DELETEALLITEMS, quiet}};
        EXPECT_TRUE(ListView_DeleteAllItems(list));
        EXPECT_EQ(Count(LVN_DELETEALLITEMS), 1);
        EXPECT_EQ(Count(LVN_DELETEITEM), quiet ? 0 : 3);
        EXPECT_EQ(ListView_GetItemCount(list), 0);
        veto.clear();
        // What the destruction reports also lands in heard, but the next Make clears it.
        DestroyWindow(list);
    }
    // Destroying the list lets the parent free what the items held.
    Make(0, 2);
    DestroyWindow(list);
    // The member still holds the old handle after the window is gone, and Count compares that
    // handle with the recorded sender.
    EXPECT_EQ(Count(LVN_DELETEALLITEMS), 1);
    EXPECT_EQ(Count(LVN_DELETEITEM), 2);
}

TEST_F(ListViewTest, SortedStylesPlaceNewItems) {
    struct Case {
        const char* name;
        DWORD style;
        std::vector<std::wstring> order;
    };
    // "Banana" in the middle shows that case is ignored. By character code "B" (66) comes before
    // "a" (97), and an ascending list would begin with it.
    const Case cases[] = {
        {"ascending", LVS_SORTASCENDING, {L"apple", L"Banana", L"cherry"}},
        {"descending", LVS_SORTDESCENDING, {L"cherry", L"Banana", L"apple"}},
        {"unsorted", 0, {L"cherry", L"apple", L"Banana"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.style, 0);
        for (const wchar_t* t : {L"cherry", L"apple", L"Banana"}) {
            LVITEMW it{};
            it.mask = LVIF_TEXT;
            // Asks for the end each time. The unsorted list obeys and keeps the order of
            // insertion, while the sorted ones have to choose their own place.
            it.iItem = ListView_GetItemCount(list);
            it.pszText = (LPWSTR)t;
            ListView_InsertItem(list, &it);
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(i), c.order[i]);
        DestroyWindow(list);
    }
}

TEST_F(ListViewTest, MouseSelectionWithCtrlAndShift) {
    Make(0, 8, LVS_EX_FULLROWSELECT);
    struct Step {
        const char* name;
        int item;  // -1: below the items
        std::vector<int> mods;
        std::set<int> selected;
        int focus;
    };
    // Each step builds on the one before. Ctrl on 3 sets the mark there, so Shift on 5 gives 3 to
    // 5 and Ctrl+Shift on 7 gives 3 to 7. Ctrl on 4 takes out that item alone but still moves the
    // focus to it. A click below the items clears the selection and leaves the focus on 2.
    const Step steps[] = {
        {"click", 1, {}, {1}, 1},
        {"ctrl adds", 3, {VK_CONTROL}, {1, 3}, 3},
        {"shift extends from the mark", 5, {VK_SHIFT}, {3, 4, 5}, 5},
        {"ctrl+shift adds a range", 7, {VK_CONTROL, VK_SHIFT}, {3, 4, 5, 6, 7}, 7},
        {"ctrl removes", 4, {VK_CONTROL}, {3, 5, 6, 7}, 4},
        {"click on a sub-item selects the row", 2, {}, {2}, 2},
        {"nothing clears", -1, {}, {}, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.item >= 0) {
            // Item 2 is clicked in the "Size" column, which selects the row only because the list
            // was made with LVS_EX_FULLROWSELECT.
            ClickCell(s.item, s.item == 2 ? 1 : 0, s.mods);
        } else {
            Click(At(list, 50, 280));
            Pump();
        }
        EXPECT_EQ(Selected(), s.selected);
        EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), s.focus);
        EXPECT_EQ(GetFocus(), list);
    }
    // Each click is told once, after the states changed.
    EXPECT_EQ(Count(NM_CLICK), 7);
    // A change is told before and after, with the old and new states.
    heard.clear();
    // The steps end with nothing selected and the focus on item 2, which is where the old states
    // below come from.
    ClickCell(0, 0);
    std::vector<ListHeard> changed;
    for (auto& e : heard)
        if (e.code == LVN_ITEMCHANGED) changed.push_back(e);
    ASSERT_EQ(changed.size(), 2u);  // item 2 loses focus, item 0 gains selection and focus
    EXPECT_EQ(changed[0].item, 2);
    EXPECT_EQ(changed[0].oldState, (UINT)LVIS_FOCUSED);
    EXPECT_EQ(changed[0].newState, 0u);
    EXPECT_EQ(changed[1].item, 0);
    EXPECT_EQ(changed[1].oldState, 0u);
    EXPECT_EQ(changed[1].newState, (UINT)(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(changed[1].changed, (UINT)LVIF_STATE);
    // Nothing is refused here, so each LVN_ITEMCHANGING has to be followed by its LVN_ITEMCHANGED.
    EXPECT_EQ(Count(LVN_ITEMCHANGING), Count(LVN_ITEMCHANGED));
}

// What the list remembers by index (the pressed item among them) moves
// with its item when items come or go above it.
TEST_F(ListViewTest, PressedItemStaysPressedWhenItemsComeAndGoAbove) {
    struct Case {
        const char* change;
        std::function<void(HWND)> apply;
        int clickedItem;  // where the pressed item 2 is afterwards
    };
    // Builds an action that inserts at the given index; the position is captured by value, since
    // the action runs after insertAt has returned.
    auto insertAt = [](int at) {
        return [at](HWND l) {
            LVITEMW it{};
            it.mask = LVIF_TEXT;
            it.iItem = at;
            it.pszText = (LPWSTR)L"new";
            ListView_InsertItem(l, &it);
        };
    };
    const Case cases[] = {
        {"insert above", insertAt(0), 3},
        {"insert below", insertAt(4), 2},
        {"delete above", [](HWND l) { ListView_DeleteItem(l, 0); }, 1},
        {"delete it", [](HWND l) { ListView_DeleteItem(l, 2); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Make(0, 5);
        POINT p = Cell(2, 0);
        // The messages are sent straight to the list, press and release apart, so that the items
        // can change while the button is held. Their point is in client coordinates, as Cell
        // returns it.
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        c.apply(list);
        // Forgets the notes of the press and of the change itself; what remains comes from the
        // release.
        heard.clear();
        // The release is at the old point although the rows may have moved. After "insert above"
        // the row under it has index 2, but the click must name 3, where the pressed item went. A
        // deleted item gives -1, and the click is still told.
        SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        int clicks = 0;
        for (const ListHeard& e : heard)
            if (e.code == NM_CLICK) {
                ++clicks;
                EXPECT_EQ(e.item, c.clickedItem);
            }
        EXPECT_EQ(clicks, 1);
        DestroyWindow(list);
    }
}

TEST_F(ListViewTest, SubItemClickSelectsOnlyWithFullRowSelect) {
    Make(0, 3);
    // Without LVS_EX_FULLROWSELECT the cell of column 1 is not part of the item for a click, so
    // nothing gets selected; the click on the label does select.
    ClickCell(1, 1);
    EXPECT_EQ(Selected(), std::set<int>{});
    ClickCell(1, 0);
    EXPECT_EQ(Selected(), std::set<int>{1});
}

TEST_F(ListViewTest, KeyboardMovesFocusAndSelection) {
    Make(0, 30, 0, 120);  // a few rows per page
    SetFocus(list);
    Pump();
    // The expectations are written in terms of the page the list reports, so they hold whatever
    // the row height is.
    const int page = ListView_GetCountPerPage(list);
    ASSERT_GT(page, 2);
    struct Step {
        const char* name;
        int vk;
        std::vector<int> mods;
        std::set<int> selected;
        int focus;
    };
    std::set<int> range;
    // Gives 27, 28 and 29, the last three of the 30 items.
    for (int i = 29 - 2; i <= 29; ++i) range.insert(i);
    // Each step is one key press and starts from the state the one before left. Ctrl+Down moves
    // the focus to 3 but keeps 1 and 2 selected, and Ctrl+Space then adds and removes 3. End puts
    // both the focus and the start of the next Shift range on 29, so two presses of Shift+Up reach
    // back to 28 and then 27.
    const std::vector<Step> steps = {
        {"down from nothing", VK_DOWN, {}, {0}, 0},
        {"down", VK_DOWN, {}, {1}, 1},
        {"shift+down", VK_DOWN, {VK_SHIFT}, {1, 2}, 2},
        {"ctrl+down moves the focus only", VK_DOWN, {VK_CONTROL}, {1, 2}, 3},
        {"ctrl+space toggles", VK_SPACE, {VK_CONTROL}, {1, 2, 3}, 3},
        {"ctrl+space again", VK_SPACE, {VK_CONTROL}, {1, 2}, 3},
        {"page down goes to the bottom of the page", VK_NEXT, {}, {page - 1}, page - 1},
        {"end", VK_END, {}, {29}, 29},
        {"shift+up twice", VK_UP, {VK_SHIFT}, {28, 29}, 28},
        {"shift+up", VK_UP, {VK_SHIFT}, range, 27},
        {"home", VK_HOME, {}, {0}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Key(s.vk, s.mods);
        EXPECT_EQ(Selected(), s.selected);
        EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), s.focus);
        // The focused item is always in view.
        int top = ListView_GetTopIndex(list);
        // Together these two say that the focused row is one of the full rows shown, from top to
        // top + page - 1.
        EXPECT_LE(top, s.focus);
        EXPECT_LT(s.focus, top + page);
    }
    // Every key is told to the parent, the modifiers too.
    int told = 0, shifts = 0;
    for (auto& e : heard) {
        if (e.code != LVN_KEYDOWN) continue;
        // Modifiers are kept out of this count, which leaves one key for each step; the three
        // steps with Shift are counted apart.
        told += e.item != VK_SHIFT && e.item != VK_CONTROL;
        shifts += e.item == VK_SHIFT;
    }
    EXPECT_EQ(told, (int)steps.size());
    EXPECT_EQ(shifts, 3);
}

TEST_F(ListViewTest, SingleSelectionAndRefusedChanges) {
    Make(LVS_SINGLESEL, 4);
    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    // In a single selection list, selecting item 3 has to take the selection away from item 1.
    ListView_SetItemState(list, 3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Selected(), std::set<int>{3});
    EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
    // A refused change leaves the state as it was and is not told as done.
    veto = {{LVN_ITEMCHANGING, TRUE}};
    heard.clear();
    EXPECT_FALSE(ListView_SetItemState(list, 0, LVIS_SELECTED, LVIS_SELECTED));
    // Granting the change would have moved the selection to 0, so item 3 must not have lost it
    // before the refusal came.
    EXPECT_EQ(Selected(), std::set<int>{3});
    EXPECT_EQ(Count(LVN_ITEMCHANGED), 0);
    veto.clear();
    // Setting a state that is already there says nothing.
    heard.clear();
    // Item 3 is selected already. A list that notified anyway could draw a parent that sets states
    // in its handler into an endless exchange.
    ListView_SetItemState(list, 3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Count(LVN_ITEMCHANGING), 0);
    // All items at once (-1).
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    EXPECT_EQ(Selected(), std::set<int>{});
}

// Receives the lParam values of two items and the caller's value, 42. A positive result puts a
// after b: for 5 and 31 it is 3 - 0 = 3, so 31 comes first. For 31 and 38 it is 3 - 3 = 0, and
// their order is left to the list.
int CALLBACK ByParamDescending(LPARAM a, LPARAM b, LPARAM sort) {
    EXPECT_EQ(sort, 42);
    // Pairs compare by tens only, so items 0..9 are equal among themselves.
    return (int)(b / 10 - a / 10);
}

TEST_F(ListViewTest, SortItemsByTheCallbackKeepsEqualItemsAndStates) {
    Make(0, 0);
    // By tens these are 31 and 38, then 17, then 5, 2 and 8. Equal ones keep the order of
    // insertion, which gives the order in want and shows that the sort is stable.
    const LPARAM params[] = {5, 31, 2, 17, 38, 8};
    for (int k = 0; k < 6; ++k) {
        std::wstring t = L"p" + std::to_wstring(params[k]);
        LVITEMW it{};
        it.mask = LVIF_TEXT | LVIF_PARAM;
        it.iItem = k;
        it.pszText = t.data();
        it.lParam = params[k];
        ListView_InsertItem(list, &it);
    }
    // Item 4 is the one with 38, which the sort brings to index 1.
    ListView_SetItemState(list, 4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_TRUE(ListView_SortItems(list, ByParamDescending, 42));
    const wchar_t* want[] = {L"p31", L"p38", L"p17", L"p5", L"p2", L"p8"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(i), want[i]);
    // The selected, focused item moved with its state.
    EXPECT_EQ(Selected(), std::set<int>{1});
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 1);
    // The index form compares the places the items had before the sort.
    ASSERT_TRUE(ListView_SortItemsEx(
        list, [](LPARAM a, LPARAM b, LPARAM) -> int { return (int)(b - a); }, 42));
    // The callback gets indexes here, not lParam values, so b - a turns the list around and want
    // is read from its end.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(i), want[5 - i]);
}

TEST_F(ListViewTest, CallbackTextAndImagesComeFromTheParent) {
    Make(0, 0);
    std::vector<std::pair<int, int>> asked;
    dispInfo = [&](NMLVDISPINFOW* di) {
        // Records each request, so the test can tell when the parent was asked as well as what
        // for.
        asked.push_back({di->item.iItem, di->item.iSubItem});
        if (di->item.mask & LVIF_TEXT) {
            std::wstring t = L"cb" + std::to_wstring(di->item.iItem) + L"." + std::to_wstring(di->item.iSubItem);
            // Copies at most cchTextMax characters with the terminator, as the buffer belongs to
            // whoever asks.
            lstrcpynW(di->item.pszText, t.c_str(), di->item.cchTextMax);
        }
        if (di->item.mask & LVIF_IMAGE) di->item.iImage = 7;
    };
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE;
    it.iItem = 0;
    // This marker pointer stands in place of a string: the list stores no text and asks the parent
    // whenever one is needed.
    it.pszText = LPSTR_TEXTCALLBACKW;
    it.iImage = I_IMAGECALLBACK;
    ASSERT_EQ(ListView_InsertItem(list, &it), 0);
    ListView_SetItemText(list, 0, 1, LPSTR_TEXTCALLBACKW);
    EXPECT_EQ(Text(0), L"cb0.0");
    EXPECT_EQ(Text(0, 1), L"cb0.1");
    LVITEMW get{};
    get.mask = LVIF_IMAGE;
    get.iItem = 0;
    ASSERT_TRUE(ListView_GetItem(list, &get));
    EXPECT_EQ(get.iImage, 7);
    // Two texts and one image were read, so three requests; inserting the item and setting the
    // sub-item asked for nothing.
    EXPECT_EQ(asked.size(), 3u);
    // Without recomputing, the item says it holds no text of its own.
    get.mask = LVIF_TEXT | LVIF_NORECOMPUTE;
    ASSERT_TRUE(ListView_GetItem(list, &get));
    // The pointers are compared, not the characters: the marker itself comes back and the parent
    // is not asked.
    EXPECT_EQ(get.pszText, LPSTR_TEXTCALLBACKW);
    EXPECT_EQ(asked.size(), 3u);
    // Painting asks too.
    asked.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    EXPECT_FALSE(asked.empty());
    // The callback refers to a local of this test, while the list lives on after it and could
    // still ask.
    dispInfo = nullptr;
}

TEST_F(ListViewTest, HitTestByPlace) {
    Make(0, 5);
    HIMAGELIST iml = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    ListView_SetImageList(list, iml, LVSIL_SMALL);
    RECT icon{}, label{}, bounds{};
    ASSERT_TRUE(ListView_GetItemRect(list, 2, &icon, LVIR_ICON));
    ASSERT_TRUE(ListView_GetItemRect(list, 2, &label, LVIR_LABEL));
    ASSERT_TRUE(ListView_GetItemRect(list, 2, &bounds, LVIR_BOUNDS));
    EXPECT_EQ(icon.right - icon.left, 16);
    EXPECT_EQ(label.left, icon.right);
    // The column widths from Make give the limits: the first cell ends at 150 and the row at 150 +
    // 100 = 250.
    EXPECT_EQ(label.right, 150);
    EXPECT_EQ(bounds.right, 250);
    const int y = (label.top + label.bottom) / 2;
    struct Case {
        const char* name;
        POINT pt;
        bool sub;  // LVM_SUBITEMHITTEST
        int item;
        UINT flags;
        int subItem;
    };
    // All points but two are at the height of row 2. An x of 200 lies in "Size" (150 to 250), 300
    // is past the columns but inside the list, and 500 is beyond its width of 400. The plain hit
    // test does not see the "Size" cell, while the sub-item form does.
    const Case cases[] = {
        {"icon", {icon.left + 4, y}, false, 2, LVHT_ONITEMICON, 0},
        {"label", {label.left + 20, y}, false, 2, LVHT_ONITEMLABEL, 0},
        {"sub-item without full row", {200, y}, false, -1, LVHT_NOWHERE, 0},
        {"sub-item hit test", {200, y}, true, 2, LVHT_ONITEMLABEL, 1},
        {"right of the columns", {300, y}, true, -1, LVHT_NOWHERE, 0},
        {"below the items", {20, 280}, false, -1, LVHT_NOWHERE, 0},
        {"above", {20, -3}, false, -1, LVHT_ABOVE, 0},
        {"right of the window", {500, y}, false, -1, LVHT_TORIGHT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The structure carries the question and the answer, so each case starts with a fresh one
        // and cannot pass on the results of the last.
        LVHITTESTINFO ht{};
        ht.pt = c.pt;
        int got = c.sub ? ListView_SubItemHitTest(list, &ht) : ListView_HitTest(list, &ht);
        EXPECT_EQ(got, c.item);
        EXPECT_EQ(ht.iItem, c.item);
        EXPECT_EQ(ht.flags, c.flags);
        EXPECT_EQ(ht.iSubItem, c.subItem);
    }
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    LVHITTESTINFO ht{};
    ht.pt = POINT{200, y};
    // The same point was nowhere for the plain hit test before; the full row style makes the whole
    // row count as the item.
    EXPECT_EQ(ListView_HitTest(list, &ht), 2);
    EXPECT_EQ(ht.flags, (UINT)LVHT_ONITEMLABEL);
}

TEST_F(ListViewTest, ColumnClickComesFromTheHeader) {
    Make(0, 2);
    HWND header = ListView_GetHeader(list);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(GetDlgCtrlID(header), 0);
    RECT rc{};
    Header_GetItemRect(header, 1, &rc);
    Click(At(header, (rc.left + rc.right) / 2, 5));
    Pump();
    std::vector<UINT> codes;
    for (auto& e : heard) codes.push_back(e.code);
    // The parent hears the header (id 0) and then the list.
    ASSERT_EQ(codes, (std::vector<UINT>{HDN_ITEMCLICKW, LVN_COLUMNCLICK}));
    EXPECT_EQ(heard[0].from, header);
    // A column click is about no item, hence -1; the column is given as the sub-item.
    EXPECT_EQ(heard[1].item, -1);
    EXPECT_EQ(heard[1].sub, 1);
    // Dragging a divider resizes the column and the cells under it.
    POINT a = At(header, 149, 5), b = At(header, 199, 5);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, a.x, a.y);
    TavMouseInput(MOUSEEVENTF_MOVE, b.x, b.y);
    TavMouseInput(MOUSEEVENTF_LEFTUP, b.x, b.y);
    Pump();
    EXPECT_EQ(ListView_GetColumnWidth(list, 0), 200);
    RECT cell{};
    ListView_GetSubItemRect(list, 0, 1, LVIR_BOUNDS, &cell);
    EXPECT_EQ(cell.left, 200);
    // Reordered columns move their cells; hit testing follows.
    int order[2] = {1, 0};
    ASSERT_TRUE(ListView_SetColumnOrderArray(list, 2, order));
    ListView_GetSubItemRect(list, 0, 1, LVIR_BOUNDS, &cell);
    EXPECT_EQ(cell.left, 0);
    LVHITTESTINFO ht{};
    // Ten pixels from the left used to be column 0. The hit test has to go by the new order and
    // still give the column's own index.
    ht.pt = POINT{10, cell.top + 2};
    EXPECT_EQ(ListView_SubItemHitTest(list, &ht), 0);
    EXPECT_EQ(ht.iSubItem, 1);
    int back[2] = {};
    ASSERT_TRUE(ListView_GetColumnOrderArray(list, 2, back));
    EXPECT_EQ(back[0], 1);
    // The header has no height with LVS_NOCOLUMNHEADER: the first row starts at the top.
    DestroyWindow(list);
    Make(LVS_NOCOLUMNHEADER, 2);
    RECT row{};
    ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS);
    // With a visible header the first row would start below it, as row positions count from the
    // top of the client area.
    EXPECT_EQ(row.top, 0);
}

TEST_F(ListViewTest, CustomDrawStagesAndColours) {
    Make(0, 3);
    std::vector<std::pair<DWORD, int>> stages;  // stage, sub-item
    // Each answer decides which stages follow. The first asks for a note per item, item 1 asks for
    // its sub-items, and of these sub-item 1 sets colours and asks to be told after painting.
    // Items 0 and 2 are drawn in the usual way.
    customDraw = [&](NMLVCUSTOMDRAW* cd) -> LRESULT {
        stages.push_back({cd->nmcd.dwDrawStage, cd->iSubItem});
        switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: return cd->nmcd.dwItemSpec == 1 ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            if (cd->iSubItem == 1) {
                cd->clrTextBk = RGB(255, 0, 0);
                cd->clrText = RGB(0, 0, 255);
                return CDRF_NOTIFYPOSTPAINT;
            }
            return CDRF_DODEFAULT;
        }
        return CDRF_DODEFAULT;
    };
    // The list paints before UpdateWindow returns, so stages is complete at the comparison.
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    const DWORD SUB = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    // Items 0, 1 and 2 follow in order, with the cells of item 1 between its own note and that of
    // item 2. The note after painting comes for sub-item 1 alone, the one that asked for it.
    const std::vector<std::pair<DWORD, int>> want = {
        {CDDS_PREPAINT, 0},      {CDDS_ITEMPREPAINT, 0}, {CDDS_ITEMPREPAINT, 0},
        {SUB, 0},                {SUB, 1},               {CDDS_ITEMPOSTPAINT | CDDS_SUBITEM, 1},
        {CDDS_ITEMPREPAINT, 0},
    };
    EXPECT_EQ(stages, want);
    RECT cell{};
    ListView_GetSubItemRect(list, 1, 1, LVIR_BOUNDS, &cell);
    // A point near the corner, away from the right-aligned text, shows the background colour.
    EXPECT_EQ(Pixel(cell.left + 3, cell.top + 2), RGB(255, 0, 0));
    bool blueText = false;
    // Where the letters fall depends on the font, so the whole cell is searched for a pixel of the
    // pure text colour.
    for (int x = cell.left; x < cell.right; ++x)
        for (int y = cell.top; y < cell.bottom; ++y) blueText |= Pixel(x, y) == RGB(0, 0, 255);
    EXPECT_TRUE(blueText);
    // The other rows keep the list's colours.
    ListView_GetSubItemRect(list, 0, 1, LVIR_BOUNDS, &cell);
    EXPECT_EQ(Pixel(cell.left + 3, cell.top + 2), GetSysColor(COLOR_WINDOW));
    // Skipping the default drawing at the start draws no item.
    stages.clear();
    customDraw = [&](NMLVCUSTOMDRAW* cd) -> LRESULT {
        stages.push_back({cd->nmcd.dwDrawStage, cd->iSubItem});
        // Skipping at the first stage stops everything after it, so a single note is expected
        // instead of seven.
        return CDRF_SKIPDEFAULT;
    };
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    EXPECT_EQ(stages, (std::vector<std::pair<DWORD, int>>{{CDDS_PREPAINT, 0}}));
    // The callback writes to the local stages, which ends with this test while the list can still
    // be painted.
    customDraw = nullptr;
}

TEST_F(ListViewTest, GridLinesAndSelectionArePainted) {
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid lines" : "no grid lines");
        Make(0, 3, grid ? LVS_EX_GRIDLINES : 0);
        ListView_SetBkColor(list, RGB(255, 255, 255));
        ListView_SetTextBkColor(list, RGB(255, 255, 255));
        UpdateWindow(list);
        RECT row{};
        ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS);
        // Without grid lines the same places must show the plain background, so both runs share
        // the checks below.
        const COLORREF line = grid ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255);
        EXPECT_EQ(Pixel(60, row.bottom - 1), line);  // under the first row
        // 149 is the last pixel of the column, and 250 is well under the three rows: the vertical
        // lines run on through the empty part of the list.
        EXPECT_EQ(Pixel(149, 250), line);            // the first column's right edge, below the items
        // Just below the line the background is back, so the line does not reach into the next
        // row.
        EXPECT_EQ(Pixel(60, row.bottom + 1), RGB(255, 255, 255));
        DestroyWindow(list);
    }
    // A selected item shows the highlight while the list has the focus.
    Make(LVS_SHOWSELALWAYS, 3, LVS_EX_FULLROWSELECT);
    SetFocus(list);
    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    UpdateWindow(list);
    RECT row{};
    ListView_GetItemRect(list, 1, &row, LVIR_BOUNDS);
    EXPECT_EQ(Pixel(230, row.top + 2), GetSysColor(COLOR_HIGHLIGHT));
    // Without the focus the selection stays visible in the button face colour.
    SetFocus(parent);
    UpdateWindow(list);
    EXPECT_EQ(Pixel(230, row.top + 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ListViewTest, ScrollingKeepsTheTopIndexAndCountPerPage) {
    Make(0, 40, 0, 150);
    const int page = ListView_GetCountPerPage(list);
    ASSERT_GT(page, 0);
    EXPECT_EQ(ListView_GetTopIndex(list), 0);
    EXPECT_TRUE(ListView_EnsureVisible(list, 20, FALSE));
    // Scrolling down goes just far enough to make item 20 the last full row. With a page of 6 the
    // top would be 15, showing 15 to 20.
    EXPECT_EQ(ListView_GetTopIndex(list), 20 - page + 1);
    EXPECT_TRUE(ListView_EnsureVisible(list, 3, FALSE));
    // Scrolling up stops as soon as the wanted item is the first row.
    EXPECT_EQ(ListView_GetTopIndex(list), 3);
    RECT row{};
    ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS);
    const int rh = row.bottom - row.top;
    // LVM_SCROLL moves by whole rows, rounding to the nearest.
    ListView_Scroll(list, 0, rh * 2 + rh / 3);
    EXPECT_EQ(ListView_GetTopIndex(list), 5);
    ListView_Scroll(list, 0, -rh);
    EXPECT_EQ(ListView_GetTopIndex(list), 4);
    // Never past the last page.
    ListView_Scroll(list, 0, rh * 100);
    // The last page still shows a full set of rows: 40 - page is the highest top index.
    EXPECT_EQ(ListView_GetTopIndex(list), 40 - page);
    SendMessageW(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(ListView_GetTopIndex(list), 0);
    SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(ListView_GetTopIndex(list), page);
    // Rows follow the top index.
    ListView_GetItemRect(list, page, &row, LVIR_BOUNDS);
    RECT first{};
    ListView_GetItemRect(list, 0, &first, LVIR_BOUNDS);
    // The top index is now page, so this row stands where item 0 stood at first, and item 0 lies
    // page rows above it, outside the client area.
    EXPECT_EQ(row.top, first.top + page * rh);
    EXPECT_LT(first.top, 0);
}

TEST_F(ListViewTest, DoubleClickActivatesAndRightClickAsks) {
    Make(0, 3);
    POINT p = At(list, Cell(1, 0).x, Cell(1, 0).y);
    // Nothing moves the clock between the two clicks, so the second makes a double click.
    Click(p);
    Click(p);
    Pump();
    std::vector<UINT> codes;
    for (auto& e : heard)
        if (e.code == NM_CLICK || e.code == NM_DBLCLK || e.code == LVN_ITEMACTIVATE) codes.push_back(e.code);
    // The second press is told as NM_DBLCLK followed by the activation, not as another NM_CLICK.
    EXPECT_EQ(codes, (std::vector<UINT>{NM_CLICK, NM_DBLCLK, LVN_ITEMACTIVATE}));
    heard.clear();
    POINT q = At(list, Cell(2, 0).x, Cell(2, 0).y);
    Click(q, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    Pump();
    EXPECT_EQ(Count(NM_RCLICK), 1);
    EXPECT_EQ(Selected(), std::set<int>{2});  // a right click selects the item under it
}

}  // namespace

namespace {

TEST_F(ListViewTest, ScrollBarsFollowTheViewAndTheHeaderScrollsWithIt) {
    Make(0, 40, 0, 150);
    // The columns now take 150 + 500 = 650 pixels in a list 400 wide, so there is something to
    // scroll sideways.
    ListView_SetColumnWidth(list, 1, 500);  // wider than the client area
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
    const int page = ListView_GetCountPerPage(list);
    // The vertical bar counts rows, not pixels: its range ends at the last index, 39, and its page
    // is the count per page.
    EXPECT_EQ(si.nMax, 39);
    EXPECT_EQ((int)si.nPage, page);
    ListView_EnsureVisible(list, 30, FALSE);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), ListView_GetTopIndex(list));
    // The thumb moves the view.
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
    EXPECT_EQ(ListView_GetTopIndex(list), 7);

    // Horizontally by pixels: the header moves with the cells.
    HWND header = ListView_GetHeader(list);
    RECT before{}, cellBefore{};
    GetWindowRect(header, &before);
    // Row 7 is the top row after the thumb moved the view, so its cells can be seen and hit.
    ListView_GetSubItemRect(list, 7, 1, LVIR_BOUNDS, &cellBefore);
    ASSERT_TRUE(ListView_Scroll(list, 60, 0));
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 60);
    RECT after{}, cellAfter{};
    GetWindowRect(header, &after);
    ListView_GetSubItemRect(list, 7, 1, LVIR_BOUNDS, &cellAfter);
    // Header and cells must move by the same 60 pixels, or the headings would no longer stand
    // above their columns.
    EXPECT_EQ(after.left, before.left - 60);
    EXPECT_EQ(cellAfter.left, cellBefore.left - 60);
    LVHITTESTINFO ht{};
    ht.pt = POINT{cellAfter.left + 5, cellAfter.top + 2};
    // The point is taken from the moved cell, so the hit test has to add the scroll position
    // before it looks for the column.
    EXPECT_EQ(ListView_SubItemHitTest(list, &ht), 7);
    EXPECT_EQ(ht.iSubItem, 1);
    // Never past the end.
    ListView_Scroll(list, 10000, 0);
    RECT cl;
    GetClientRect(list, &cl);
    // The furthest position is the total width less what is visible: 650 minus the client width.
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 650 - cl.right);
}

TEST_F(ListViewTest, CheckBoxesToggleByClickAndSpace) {
    Make(0, 3, LVS_EX_CHECKBOXES);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ListView_GetCheckState(list, i), 0u);
    RECT label{};
    // The bounds begin at the left edge of the row, where the check box is; the label itself
    // starts further right.
    ListView_GetItemRect(list, 1, &label, LVIR_BOUNDS);
    Click(At(list, label.left + 8, (label.top + label.bottom) / 2));  // on the box
    Pump();
    EXPECT_EQ(ListView_GetCheckState(list, 1), 1u);
    EXPECT_EQ(Selected(), std::set<int>{});  // the box does not select
    // Space acts on the focused item, so item 2 gets the focus by a click on its label, which
    // leaves its box alone.
    ClickCell(2, 0);
    Key(VK_SPACE);
    EXPECT_EQ(ListView_GetCheckState(list, 2), 1u);
    Key(VK_SPACE);
    EXPECT_EQ(ListView_GetCheckState(list, 2), 0u);
    // Each toggle is a state change the parent hears.
    int imageChanges = 0;
    for (auto& e : heard)
        if (e.code == LVN_ITEMCHANGED && ((e.oldState ^ e.newState) & LVIS_STATEIMAGEMASK)) ++imageChanges;
    // One click on the box and two presses of Space. The state image bits pick these out from the
    // selection and focus changes that the click on item 2 caused.
    EXPECT_EQ(imageChanges, 3);
    ListView_SetExtendedListViewStyle(list, 0);
    // 0 means no state image at all. An unchecked box would still have image 1, so this shows that
    // the boxes are gone and not merely cleared.
    EXPECT_EQ(ListView_GetItemState(list, 1, LVIS_STATEIMAGEMASK), 0u);
}

TEST_F(ListViewTest, OwnerDataAsksForEverythingAndKeepsOnlyStates) {
    // With LVS_OWNERDATA the list stores a count and the states; texts come from dispInfo whenever
    // they are needed.
    Make(LVS_OWNERDATA, 0);
    int asked = 0;
    dispInfo = [&](NMLVDISPINFOW* di) {
        ++asked;
        if (di->item.mask & LVIF_TEXT) {
            std::wstring t = L"row " + std::to_wstring(di->item.iItem);
            lstrcpynW(di->item.pszText, t.c_str(), di->item.cchTextMax);
        }
    };
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.pszText = (LPWSTR)L"x";
    // Items exist only through LVM_SETITEMCOUNT here, so an insertion has nothing to store and
    // fails.
    EXPECT_EQ(ListView_InsertItem(list, &it), -1);  // the parent keeps the items
    ListView_SetItemCount(list, 1000);
    EXPECT_EQ(ListView_GetItemCount(list), 1000);
    EXPECT_EQ(Text(999), L"row 999");
    EXPECT_GT(asked, 0);
    ListView_SetItemState(list, 500, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(Selected(), std::set<int>{500});
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 500);
    // Painting first tells which rows it is about to ask for.
    heard.clear();
    // The new count left the list in need of painting, which is carried out now. The hook has no
    // case for this code, so it is recorded with item -1.
    UpdateWindow(list);
    ASSERT_GE(Count(LVN_ODCACHEHINT), 1);
    // Item 500 no longer exists after this, so its selection and focus have to go instead of
    // pointing past the end.
    ListView_SetItemCount(list, 10);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), -1);
    EXPECT_EQ(Selected(), std::set<int>{});
    dispInfo = nullptr;
}

TEST_F(ListViewTest, SwitchingToReportMakesTheHeader) {
    // Created directly, as Make would add LVS_REPORT and with it the header this test wants to see
    // missing at first.
    list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_LIST, 10, 10, 300, 200, parent,
                           (HMENU)7, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ListView_GetHeader(list), nullptr);
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = (LPWSTR)L"Only";
    col.cx = 80;
    // The column is stored although there is no header yet; the header made later must show it.
    ListView_InsertColumn(list, 0, &col);
    // The view type is a number in the low bits, not a set of flags, so the old value is cleared
    // first. LVS_LIST is 3 and LVS_REPORT is 1: 3 | 1 would stay 3 and change nothing.
    SetWindowLongW(list, GWL_STYLE, (GetWindowLongW(list, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
    HWND header = ListView_GetHeader(list);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(Header_GetItemCount(header), 1);
    EXPECT_TRUE(IsWindowVisible(header));
}

}  // namespace

namespace {

TEST_F(ListViewTest, ColumnsFitTheirTextAndTheLastFillsTheRest) {
    Make(0, 0);
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.pszText = (LPWSTR)L"a rather long item text";
    ListView_InsertItem(list, &it);
    ListView_SetItemText(list, 0, 1, L"x");
    const int wide = ListView_GetStringWidth(list, L"a rather long item text");
    EXPECT_GT(wide, ListView_GetStringWidth(list, L"a"));
    EXPECT_EQ(ListView_GetStringWidth(list, L""), 0);
    // The font it measures with is the one it reports, before any WM_SETFONT too.
    HFONT font = (HFONT)SendMessageW(list, WM_GETFONT, 0, 0);
    ASSERT_NE(font, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE sz{};
    // 23 is the number of characters in the text. Measuring it apart from the list, with the font
    // it reports, has to give the same width.
    GetTextExtentPoint32W(dc, L"a rather long item text", 23, &sz);
    // The old font goes back in first, so the list's font is not selected in the DC when that is
    // deleted.
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    EXPECT_EQ(sz.cx, wide);
    ASSERT_TRUE(ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE));
    // The column needs some space around the text, so it is wider than the text itself, though by
    // less than 40 pixels.
    EXPECT_GT(ListView_GetColumnWidth(list, 0), wide);
    EXPECT_LT(ListView_GetColumnWidth(list, 0), wide + 40);
    // The heading counts with _USEHEADER; the last column takes what is left of the client area.
    ASSERT_TRUE(ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE));
    const int narrow = ListView_GetColumnWidth(list, 1);
    // Only the cell "x" counts for this form. Had the heading been measured too, the column would
    // hold "Size" with its margins.
    EXPECT_LT(narrow, ListView_GetStringWidth(list, L"Size") + 16);
    ASSERT_TRUE(ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE_USEHEADER));
    RECT cl;
    GetClientRect(list, &cl);
    // For the last column the heading form fills the row, so both widths add up to the client
    // width.
    EXPECT_EQ(ListView_GetColumnWidth(list, 0) + ListView_GetColumnWidth(list, 1), cl.right);
}

TEST_F(ListViewTest, CallbackStatesAreAskedOfTheParent) {
    Make(0, 3);
    // Stands for the parent's own record of the selection; the list does not keep this state once
    // the callback mask covers it.
    std::set<int> selectedByParent = {1};
    dispInfo = [&](NMLVDISPINFOW* di) {
        if (di->item.mask & LVIF_STATE)
            di->item.state = selectedByParent.count(di->item.iItem) ? LVIS_SELECTED : 0;
    };
    ASSERT_TRUE(ListView_SetCallbackMask(list, LVIS_SELECTED));
    EXPECT_EQ(ListView_GetCallbackMask(list), (UINT)LVIS_SELECTED);
    EXPECT_EQ(Selected(), std::set<int>{1});
    // A change is told to the parent, which keeps it.
    heard.clear();
    ListView_SetItemState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
    // The list has nothing to store for this bit, but it must still notify, as that is how the
    // parent learns of the wish.
    ASSERT_EQ(Count(LVN_ITEMCHANGED), 1);
    EXPECT_EQ(heard.back().item, 2);
    EXPECT_EQ(Selected(), std::set<int>{1});  // until the parent says otherwise
    selectedByParent.insert(2);
    // Nothing was sent to the list in between: the states are asked for afresh at each query.
    EXPECT_EQ(Selected(), (std::set<int>{1, 2}));
    dispInfo = nullptr;
}

TEST_F(ListViewTest, SmallImagesAreDrawnInTheFirstColumn) {
    Make(0, 2);
    HIMAGELIST iml = ImageList_Create(16, 16, ILC_COLOR32, 2, 1);
    HDC screen = GetDC(nullptr);
    // Made from the screen DC to get colours; a bitmap made from a new memory DC would be
    // monochrome. Its 32 by 16 pixels hold two images side by side.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 32, 16);
    ReleaseDC(nullptr, screen);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT red{0, 0, 16, 16}, green{16, 0, 32, 16};
    HBRUSH r = CreateSolidBrush(RGB(255, 0, 0)), g = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(mem, &red, r);
    FillRect(mem, &green, g);
    // The bitmap has to leave the DC before ImageList_Add can read it.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(r);
    DeleteObject(g);
    // The result is the index of the first image added, so red is 0 and green is 1.
    ASSERT_EQ(ImageList_Add(iml, bmp, nullptr), 0);
    // The image list has made its own copy of the pixels, so the bitmap is no longer needed.
    DeleteObject(bmp);
    ListView_SetImageList(list, iml, LVSIL_SMALL);
    LVITEMW it{};
    it.mask = LVIF_IMAGE;
    // Item 0 is left alone and shows image 0 by default, which is why it is expected to be red.
    it.iItem = 1;
    it.iImage = 1;
    ListView_SetItem(list, &it);
    UpdateWindow(list);
    for (int i = 0; i < 2; ++i) {
        RECT icon{};
        ListView_GetItemRect(list, i, &icon, LVIR_ICON);
        EXPECT_EQ(Pixel((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2),
                  i == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0));
    }
    // Rows are tall enough for the images.
    RECT row{};
    ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS);
    EXPECT_GE(row.bottom - row.top, 17);
    // Without LVS_SHAREIMAGELISTS the list owns the image list.
    DestroyWindow(list);
    // The handle is no longer an image list once its owner has destroyed it, so the count reads 0.
    EXPECT_EQ(ImageList_GetImageCount(iml), 0);
    // Except the system's, which the shell hands to everyone.
    SHFILEINFOW sfi{};
    auto sys = (HIMAGELIST)SHGetFileInfoW(L"C:\\", 0, &sfi, sizeof sfi, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    ASSERT_NE(sys, nullptr);
    // Taken before the list gets the handle; the same number after the list is destroyed shows
    // that the system's images are still there.
    const int icons = ImageList_GetImageCount(sys);
    ASSERT_GT(icons, 0);
    Make(0, 1);
    ListView_SetImageList(list, sys, LVSIL_SMALL);
    DestroyWindow(list);
    EXPECT_EQ(ImageList_GetImageCount(sys), icons);
}

}  // namespace

namespace {

TEST_F(ListViewTest, TypingSelectsTheItemThatStartsWithTheText) {
    Make(0, 0);
    for (const wchar_t* t : {L"apple", L"banana", L"blueberry", L"cherry"}) {
        LVITEMW it{};
        it.mask = LVIF_TEXT;
        it.iItem = ListView_GetItemCount(list);
        it.pszText = (LPWSTR)t;
        ListView_InsertItem(list, &it);
    }
    SetFocus(list);
    Pump();
    struct Step {
        const wchar_t* typed;
        DWORD pauseBefore;  // ms
        int focus;
    };
    // The steps go on from one another. "b" finds banana, and "l" 100 ms later makes "bl", which
    // is blueberry. After 1500 ms "c" is a new search and finds cherry, and the next "b" wraps
    // round to banana. A quick second "b" is not looked up as "bb" but moves on to blueberry.
    const Step steps[] = {
        {L"b", 0, 1},
        {L"l", 100, 2},     // "bl"
        {L"c", 1500, 3},    // a pause starts a new search
        {L"b", 1500, 1},    // from the focus on, wrapping
        {L"b", 100, 2},     // the same letter again steps on
        {L"x", 1500, 2},    // nothing starts with it: the focus stays
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        // The pause is made by moving the clock, so the limit between one search and the next is
        // met without waiting.
        TavAdvanceClock(s.pauseBefore);
        TavTypeText(s.typed);
        Pump();
        EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), s.focus);
        // The selection goes along with the focus, and a search without a result leaves both in
        // place.
        EXPECT_EQ(Selected(), std::set<int>{s.focus});
    }
}

}  // namespace

namespace {

TEST_F(ListViewTest, ListAndIconViewsFlowTheirItems) {
    struct Case {
        const char* name;
        DWORD type;
        bool down;  // items run down columns (else across rows)
    };
    const Case cases[] = {{"list", LVS_LIST, true}, {"small icons", LVS_SMALLICON, false}, {"icons", LVS_ICON, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created directly, since Make would add LVS_REPORT to the type.
        list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | c.type, 10, 10, 320, 200, parent,
                               (HMENU)7, nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        ctest::AddListItems(list, 60);
        RECT r0{}, r1{};
        ListView_GetItemRect(list, 0, &r0, LVIR_BOUNDS);
        ListView_GetItemRect(list, 1, &r1, LVIR_BOUNDS);
        // Neighbours touch along the flow: in the list view item 1 is right below item 0, in the
        // icon views right beside it.
        if (c.down) {
            EXPECT_EQ(r1.left, r0.left);
            EXPECT_EQ(r1.top, r0.bottom);
        } else {
            EXPECT_EQ(r1.left, r0.right);
            EXPECT_EQ(r1.top, r0.top);
        }
        // The arrow across the flow steps a whole line of cells.
        int line = 1;
        RECT rk{};
        // Counts the items of the first line, those still at the left edge (list) or the top edge
        // (icons). The loop ends with line as the index of the first item of the second line,
        // whatever the cell size is.
        while (line < 60 && ListView_GetItemRect(list, line, &rk, LVIR_BOUNDS) && (c.down ? rk.left : rk.top) == 0)
            ++line;
        SetFocus(list);
        Key(VK_HOME);
        // From item 0 the arrow across the flow lands at the same place in the next line: with 12
        // items in a line that is item 12. The arrow along the flow then goes on to 13.
        Key(c.down ? VK_RIGHT : VK_DOWN);
        EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), line);
        Key(c.down ? VK_DOWN : VK_RIGHT);
        EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), line + 1);
        // Hit testing finds the cell's label; the empty part of a cell is nowhere.
        RECT label{};
        ListView_GetItemRect(list, line + 1, &label, LVIR_LABEL);
        LVHITTESTINFO ht{};
        // Under large icons the text is centred, so the middle of the label is hit; in the other
        // views it starts at the left.
        ht.pt = POINT{(c.type == LVS_ICON ? (label.left + label.right) / 2 : label.left + 6), label.top + 3};
        EXPECT_EQ(ListView_HitTest(list, &ht), line + 1);
        EXPECT_EQ(ht.flags, (UINT)LVHT_ONITEMLABEL);
        if (c.type == LVS_LIST) {
            // The label rectangle runs on past the short text here, so a point at its right end is
            // empty and finds no item.
            ht.pt = POINT{label.right - 3, label.top + 3};
            EXPECT_EQ(ListView_HitTest(list, &ht), -1);
        }
        // The last item comes into view: sideways for a list, downwards for icons.
        ListView_EnsureVisible(list, 59, FALSE);
        RECT last{}, cl{};
        ListView_GetItemRect(list, 59, &last, LVIR_BOUNDS);
        GetClientRect(list, &cl);
        // The last item has to be fully inside the client area, and the scroll position shows that
        // the view had to move for it.
        EXPECT_GE(last.left, 0);
        EXPECT_LE(last.right, cl.right);
        EXPECT_GE(last.top, 0);
        EXPECT_LE(last.bottom, cl.bottom);
        EXPECT_GT(GetScrollPos(list, c.down ? SB_HORZ : SB_VERT), 0);
        DestroyWindow(list);
    }
}

// What the list reads of the parent (callback states and texts) may come
// back with the list destroyed: the change, the drawing, the hit test and
// the queries stop there.
TEST_F(ListViewTest, ParentMayDestroyTheListWhileAskedForWhatItKeeps) {
    enum class Way { ChangeState, Paint, ClickInIconView, NextSelected, CountSelected };
    for (Way way : {Way::ChangeState, Way::Paint, Way::ClickInIconView, Way::NextSelected, Way::CountSelected}) {
        SCOPED_TRACE((int)way);
        Make(0, 3);
        // The three queries about states make the list ask through the callback mask; the other
        // two ways make it ask for the text of item 0.
        const bool states = way == Way::ChangeState || way == Way::NextSelected || way == Way::CountSelected;
        if (states) ListView_SetCallbackMask(list, LVIS_SELECTED);
        else ListView_SetItemText(list, 0, 0, LPSTR_TEXTCALLBACKW);
        if (way == Way::ClickInIconView) {
            SendMessageW(list, LVM_SETVIEW, LV_VIEW_ICON, 0);
            // Finishes the painting of the new view before the hook is changed, so that the click,
            // not a leftover repaint, brings about the destruction.
            UpdateWindow(list);
        }
        // Replaces the hook of the fixture, so heard and veto play no part from here on. IsWindow
        // keeps a further request from destroying the list twice.
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
            if (h == parent && m == WM_NOTIFY && ((NMHDR*)l)->code == LVN_GETDISPINFOW && IsWindow(list))
                DestroyWindow(list);
            return false;
        };
        switch (way) {
        // The call returns to a list that no longer exists, and so has to report failure instead
        // of going on with the change.
        case Way::ChangeState: EXPECT_FALSE(ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED)); break;
        case Way::Paint:
            InvalidateRect(list, nullptr, TRUE);
            UpdateWindow(list);
            break;
        case Way::ClickInIconView: {
            RECT rc{};
            ListView_GetItemRect(list, 0, &rc, LVIR_LABEL);
            Click(At(list, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
            Pump();
            break;
        }
        // With the list gone there is no item to name, so the search ends with -1, as if nothing
        // were selected.
        case Way::NextSelected: EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), -1); break;
        case Way::CountSelected: EXPECT_EQ(ListView_GetSelectedCount(list), 0u); break;
        }
        EXPECT_FALSE(IsWindow(list));
        // A click may have captured the mouse; the capture must not outlive the window.
        EXPECT_EQ(GetCapture(), nullptr);
        // The hook refers to locals of this pass and would also destroy the next list, so it goes
        // before Make runs again.
        OnMessage() = nullptr;
    }
}

// A parent that destroys the list on hearing of a change the user makes:
// selecting with the mouse (the item that loses the selection is told
// first), a Shift range, a check box, type-ahead, and scrolling that ends
// label editing.
TEST_F(ListViewTest, ParentMayDestroyTheListOnAChangeTheUserMakes) {
    enum class Way { Click, ShiftClick, CheckBox, TypeAhead, ScrollWhileEditing };
    for (Way way : {Way::Click, Way::ShiftClick, Way::CheckBox, Way::TypeAhead, Way::ScrollWhileEditing}) {
        SCOPED_TRACE((int)way);
        // Single selection makes the click take the selection from item 0 first. With 30 items in
        // a height of 120 there is something to scroll.
        Make(way == Way::Click ? LVS_SINGLESEL : LVS_EDITLABELS, 30, way == Way::CheckBox ? LVS_EX_CHECKBOXES : 0, 120);
        SetFocus(list);
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The mark is where the Shift range starts, so the click on item 3 reaches from 0 to 3 and
        // changes several items.
        ListView_SetSelectionMark(list, 0);
        Pump();
        UINT code = LVN_ITEMCHANGED;
        // Here the list goes away on the question before a change, with the rest of the range
        // still to be done.
        if (way == Way::ShiftClick) code = LVN_ITEMCHANGING;
        if (way == Way::ScrollWhileEditing) code = LVN_ENDLABELEDITW;
        // Editing begins before the hook is set, so the end of the edit is the notification that
        // destroys the list.
        HWND edit = way == Way::ScrollWhileEditing ? ListView_EditLabel(list, 0) : nullptr;
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
            if (h == parent && m == WM_NOTIFY && ((NMHDR*)l)->code == code && IsWindow(list)) DestroyWindow(list);
            return false;
        };
        switch (way) {
        case Way::Click: ClickCell(2, 0); break;
        case Way::ShiftClick: ClickCell(3, 0, {VK_SHIFT}); break;
        // Space switches the box of the focused item 0.
        case Way::CheckBox: Key(VK_SPACE); break;
        case Way::TypeAhead:
            // The list may be gone before all the letters have been handled, so the rest of them
            // must not bring it back to work.
            TavTypeText(L"item 2");
            Pump();
            break;
        case Way::ScrollWhileEditing:
            ASSERT_NE(edit, nullptr);
            // Scrolling has to end the edit first, and the list is destroyed inside that
            // notification, before the view has moved.
            SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
            break;
        }
        EXPECT_FALSE(IsWindow(list));
        EXPECT_EQ(GetCapture(), nullptr);
        OnMessage() = nullptr;
    }
}

// LVM_SETITEMCOUNT on a list of its own items is a hint: a wild count
// neither throws nor reserves gigabytes, and the list goes on working.
TEST_F(ListViewTest, AWildItemCountHintIsHarmless) {
    Make(0, 2);
    // As an unsigned number this is the largest WPARAM; the next line tries the largest positive
    // int. Both calls are answered as successful.
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEMCOUNT, (WPARAM)-1, 0));
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEMCOUNT, 0x7FFFFFFF, 0));
    ctest::AddListItems(list, 1);
    // Two items from Make and one added now: the hints have not changed the number of items.
    EXPECT_EQ(ListView_GetItemCount(list), 3);
}

}  // namespace
