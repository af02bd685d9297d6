// The "SysTabControl32" control: items, selection by mouse and keys, rows and drawing.
#include "controls/controls.h"
#include "controls/tab.h"
#include "controls/updown.h"
#include "tests/platform/controls/controls_fixture.h"

#include <string>

namespace {

using itest::Log;
using itest::OnMessage;

// Exercises the tab control through messages, clicks and keys. The fixture's hook answers
// WM_NOTIFY for the parent: it logs the codes and replies to TCN_SELCHANGING with veto, which
// decides whether a selection change goes through. Tabs builds a control and then empties the log,
// so a test sees just what its own actions cause. Layout tests compare item rectangles with the
// pane area and with hit tests; tests that need other answers replace the hook. New controls go to
// the same place in the parent, so an earlier one is destroyed before clicks are aimed at the
// next.
class TabTest : public ctest::ControlTest {
protected:
    TabTest() : ControlTest(500, 400) {}
    void SetUp() override {
        ControlTest::SetUp();
        OnMessage() = [this](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
            if (m != WM_NOTIFY) return false;
            auto* nm = (NMHDR*)l;
            codes.push_back(nm->code);
            if (nm->code == TCN_SELCHANGING) {
                // Read while the control is still asking, to show that the old tab stays selected
                // until the parent has answered.
                selAtChanging = (int)SendMessageW(nm->hwndFrom, TCM_GETCURSEL, 0, 0);
                *r = veto;
            } else {
                *r = 0;
            }
            return true;
        };
    }
    HWND Tabs(DWORD style, int cx, std::initializer_list<const wchar_t*> names, int cy = 200) {
        HWND t = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy, parent,
                                 (HMENU)(INT_PTR)77, nullptr, nullptr);
        EXPECT_NE(t, nullptr);
        int i = 0;
        for (const wchar_t* n : names) {
            TCITEMW it{};
            it.mask = TCIF_TEXT | TCIF_PARAM;
            it.pszText = const_cast<LPWSTR>(n);
            it.lParam = 1000 + i;
            EXPECT_EQ(SendMessageW(t, TCM_INSERTITEMW, i, (LPARAM)&it), i);
            ++i;
        }
        codes.clear();
        return t;
    }
    static RECT ItemRect(HWND t, int i) {
        RECT r{};
        EXPECT_TRUE(SendMessageW(t, TCM_GETITEMRECT, i, (LPARAM)&r));
        return r;
    }
    static int Cur(HWND t) { return (int)SendMessageW(t, TCM_GETCURSEL, 0, 0); }
    void ClickItem(HWND t, int i) {
        RECT r = ItemRect(t, i);
        Click(At(t, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        Pump();
    }

    std::vector<UINT> codes;
    LRESULT veto = FALSE;
    // Neither a tab index nor -1 for no selection, so an unasked parent can be told apart.
    int selAtChanging = -2;
};

TEST_F(TabTest, ClickSelectsUnlessTheParentRefuses) {
    struct Case {
        const char* name;
        LRESULT veto;
        int target;
        int after;
        std::vector<UINT> heard;
    };
    // veto is what the parent answers and target the tab clicked, starting from tab 0. A refused
    // change sends no TCN_SELCHANGE, and clicking the selected tab asks nothing; the click itself
    // is reported last in each case.
    const Case cases[] = {
        {"accepted", FALSE, 2, 2, {TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}},
        {"refused", TRUE, 2, 0, {TCN_SELCHANGING, NM_CLICK}},
        {"the selected tab again", FALSE, 0, 0, {NM_CLICK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND t = Tabs(0, 400, {L"General", L"Security", L"Details"});
        ASSERT_EQ(Cur(t), 0);
        veto = c.veto;
        ClickItem(t, c.target);
        EXPECT_EQ(Cur(t), c.after);
        EXPECT_EQ(codes, c.heard);
        // For tab 0 the parent is not asked, and selAtChanging would still hold the value from an
        // earlier case.
        if (c.target != 0) {
            EXPECT_EQ(selAtChanging, 0);  // asked before the change
        }
        DestroyWindow(t);
    }
}

TEST_F(TabTest, ArrowsMoveTheSelectionAfterTheKeyIsReported) {
    HWND t = Tabs(TCS_FOCUSONBUTTONDOWN, 400, {L"One", L"Two", L"Three"});
    ClickItem(t, 0);
    ASSERT_EQ(GetFocus(), t);
    codes.clear();
    struct Step {
        WORD vk;
        int after;
    };
    // Each step starts where the last one ended. The third VK_RIGHT stays at 2, as the selection
    // does not wrap round.
    const Step steps[] = {{VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 2}, {VK_LEFT, 1}, {VK_HOME, 0}, {VK_END, 2}};
    for (const Step& s : steps) {
        codes.clear();
        TavKeyInput(s.vk, TRUE);
        TavKeyInput(s.vk, FALSE);
        Pump();
        EXPECT_EQ(Cur(t), s.after);
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.front(), (UINT)TCN_KEYDOWN);
    }
    // A refused change keeps the tab.
    veto = TRUE;
    TavKeyInput(VK_LEFT, TRUE);
    Pump();
    EXPECT_EQ(Cur(t), 2);
    // Without TCS_FOCUSONBUTTONDOWN a click leaves the focus where it is.
    DestroyWindow(t);
    HWND quiet = Tabs(0, 400, {L"A", L"B"});
    SetFocus(parent);
    // The refusal set above would otherwise block the click on quiet as well.
    veto = FALSE;
    ClickItem(quiet, 1);
    EXPECT_EQ(Cur(quiet), 1);
    EXPECT_EQ(GetFocus(), parent);
}

TEST_F(TabTest, ItemsKeepTheirFieldsAndTheSelectionFollowsEdits) {
    HWND t = Tabs(0, 400, {L"Alpha", L"Beta", L"Gamma"});
    wchar_t buf[6] = {};
    TCITEMW it{};
    it.mask = TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE;
    it.pszText = buf;
    // Gamma needs five characters and a terminator, exactly the buffer's size.
    it.cchTextMax = 6;
    ASSERT_TRUE(SendMessageW(t, TCM_GETITEMW, 2, (LPARAM)&it));
    EXPECT_STREQ(buf, L"Gamma");
    EXPECT_EQ(it.lParam, 1002);
    // Tabs gave no image in its mask, and -1 is the value for none.
    EXPECT_EQ(it.iImage, -1);
    it.cchTextMax = 3;  // a short buffer gets a terminated prefix
    SendMessageW(t, TCM_GETITEMW, 2, (LPARAM)&it);
    EXPECT_STREQ(buf, L"Ga");

    TCITEMW set{};
    set.mask = TCIF_IMAGE;
    set.iImage = 4;
    ASSERT_TRUE(SendMessageW(t, TCM_SETITEMW, 1, (LPARAM)&set));
    it.mask = TCIF_IMAGE | TCIF_PARAM;
    SendMessageW(t, TCM_GETITEMW, 1, (LPARAM)&it);
    EXPECT_EQ(it.iImage, 4);
    EXPECT_EQ(it.lParam, 1001);  // untouched by the mask
    EXPECT_FALSE(SendMessageW(t, TCM_GETITEMW, 3, (LPARAM)&it));

    struct Step {
        const char* name;
        UINT msg;
        WPARAM w;
        LRESULT result;
        int cur;
    };
    // The steps share one control of three tabs. After selecting 2, deleting tab 0 shifts the
    // selection to 1; deleting tab 1 then removes the selected tab and leaves -1, with one tab
    // remaining; index 5 is out of range.
    const Step steps[] = {
        {"set selection answers the old one", TCM_SETCURSEL, 2, 0, 2},
        {"out of range", TCM_SETCURSEL, 9, -1, 2},
        {"delete before it", TCM_DELETEITEM, 0, TRUE, 1},
        {"delete it", TCM_DELETEITEM, 1, TRUE, -1},
        {"delete nothing", TCM_DELETEITEM, 5, FALSE, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(SendMessageW(t, s.msg, s.w, 0), s.result);
        EXPECT_EQ(Cur(t), s.cur);
    }
    EXPECT_TRUE(codes.empty());  // programs change the selection silently
    SendMessageW(t, TCM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(SendMessageW(t, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(TabTest, MultipleRowsStackAndTheSelectedRowMeetsThePane) {
    HWND t = Tabs(TCS_MULTILINE, 260,
                  {L"General settings", L"Security", L"Document details", L"Fonts used", L"Advanced options",
                   L"Summary"});
    const int rows = (int)SendMessageW(t, TCM_GETROWCOUNT, 0, 0);
    ASSERT_GE(rows, 2);
    const int n = 6;
    RECT client;
    GetClientRect(t, &client);
    RECT display = client;
    SendMessageW(t, TCM_ADJUSTRECT, FALSE, (LPARAM)&display);

    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        int sel = Cur(t);
        int lowest = 0, highest = 10000;
        for (int i = 0; i < n; ++i) {
            RECT r = ItemRect(t, i);
            lowest = std::max(lowest, (int)r.bottom);
            highest = std::min(highest, (int)r.top);
            // No two tabs overlap.
            for (int j = 0; j < i; ++j) {
                RECT o = ItemRect(t, j), x;
                EXPECT_FALSE(IntersectRect(&x, &r, &o)) << i << " and " << j;
            }
            // The middle of each tab hits it.
            TCHITTESTINFO hi{{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 0};
            EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, (LPARAM)&hi), i);
            EXPECT_EQ(hi.flags, (UINT)TCHT_ONITEMLABEL);
        }
        EXPECT_EQ(ItemRect(t, sel).bottom, lowest);  // next to the pane
        EXPECT_LT(lowest, display.top);
        // Rows have equal height, so the whole span divides evenly: three rows of 20 pixels, for
        // instance, span 60 with remainder 0.
        EXPECT_EQ((lowest - highest) % rows, 0);
        // Rows fill the width: every row ends at the same place.
        for (int i = 0; i < n; ++i) {
            RECT r = ItemRect(t, i);
            // A tab is the last of its row when no other with the same top starts further right.
            bool last = true;
            for (int j = 0; j < n; ++j) {
                RECT o = ItemRect(t, j);
                if (o.top == r.top && o.left > r.left) last = false;
            }
            if (last) {
                // Rows end 2 pixels inside the client area, so at 258 when the client is 260 wide.
                EXPECT_EQ(r.right, client.right - 2) << i;
            }
        }
    };
    check("first tab selected");
    // Select a tab of the row farthest from the pane: its row moves down.
    int far = 0;
    for (int i = 0; i < n; ++i)
        if (ItemRect(t, i).top < ItemRect(t, far).top) far = i;
    // Guards the test itself: tab 0 is selected and so next to the pane; were far in its row, the
    // click would not move rows.
    ASSERT_NE(ItemRect(t, far).bottom, ItemRect(t, 0).bottom);
    ClickItem(t, far);
    ASSERT_EQ(Cur(t), far);
    check("far tab selected");

    // A point 20 pixels down in the pane belongs to no tab.
    TCHITTESTINFO none{{5, display.top + 20}, 0};
    EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, (LPARAM)&none), -1);
    EXPECT_EQ(none.flags, (UINT)TCHT_NOWHERE);
    // Display area and window rectangle convert both ways.
    RECT back = display;
    SendMessageW(t, TCM_ADJUSTRECT, TRUE, (LPARAM)&back);
    EXPECT_EQ(back.left, client.left);
    EXPECT_EQ(back.top, client.top);
    EXPECT_EQ(back.right, client.right);
    EXPECT_EQ(back.bottom, client.bottom);
    // One line puts every tab in one row.
    HWND single = Tabs(0, 260, {L"General settings", L"Security", L"Document details"});
    EXPECT_EQ(SendMessageW(single, TCM_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(ItemRect(single, 2).top, ItemRect(single, 0).top);
}

TEST_F(TabTest, BottomTabsSitBelowThePane) {
    HWND t = Tabs(TCS_BOTTOM | TCS_MULTILINE, 200, {L"General settings", L"Security", L"Document details"});
    ASSERT_EQ(SendMessageW(t, TCM_GETROWCOUNT, 0, 0), 2);
    RECT client;
    GetClientRect(t, &client);
    // The selected row is the one next to the pane: here the upper one.
    RECT sel = ItemRect(t, 0), other = ItemRect(t, 2);
    // Below the pane the order is mirrored: the nearer row has the smaller top, and the far row
    // ends 2 pixels above the client's lower edge.
    EXPECT_LT(sel.top, other.top);
    EXPECT_EQ(other.bottom, client.bottom - 2);
    RECT display = client;
    SendMessageW(t, TCM_ADJUSTRECT, FALSE, (LPARAM)&display);
    EXPECT_LT(display.bottom, sel.top);
    EXPECT_GT(display.top, client.top);
    TCHITTESTINFO hi{{(other.left + other.right) / 2, (other.top + other.bottom) / 2}, 0};
    EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, (LPARAM)&hi), 2);
}

TEST_F(TabTest, OneRowWiderThanTheControlScrollsWithArrows) {
    HWND t = Tabs(TCS_FOCUSONBUTTONDOWN, 220,
                  {L"General", L"Security", L"Details", L"Fonts", L"Advanced", L"Summary", L"Printing"});
    RECT client;
    GetClientRect(t, &client);
    EXPECT_EQ(SendMessageW(t, TCM_GETROWCOUNT, 0, 0), 1);
    EXPECT_GT(ItemRect(t, 6).right, client.right);
    HWND spin = FindWindowExW(t, nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(IsWindowVisible(spin));
    RECT sr;
    GetWindowRect(spin, &sr);
    // Two points make the whole rectangle, moved from screen to the tab control's client
    // coordinates so that it compares with the item rectangles.
    MapWindowPoints(nullptr, t, (POINT*)&sr, 2);
    // Keys bring the selected tab into view, left of the arrows.
    ClickItem(t, 0);
    // Six presses go from tab 0 to tab 6, the last of the seven.
    for (int i = 0; i < 6; ++i) {
        TavKeyInput(VK_RIGHT, TRUE);
        TavKeyInput(VK_RIGHT, FALSE);
    }
    Pump();
    ASSERT_EQ(Cur(t), 6);
    RECT last = ItemRect(t, 6);
    EXPECT_LE(last.right, sr.left);
    EXPECT_GT(last.left, 0);
    // Item rectangles move with the scrolling, so the first tab now lies left of the client area
    // with negative coordinates.
    EXPECT_LT(ItemRect(t, 0).right, 0);
    TCHITTESTINFO hi{{(last.left + last.right) / 2, (last.top + last.bottom) / 2}, 0};
    EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, (LPARAM)&hi), 6);
    // The arrows scroll back to the start.
    SendMessageW(t, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), (LPARAM)spin);
    EXPECT_EQ(ItemRect(t, 0).left, 2);
    // Wide enough again: no arrows.
    SetWindowPos(t, nullptr, 0, 0, 900, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(IsWindowVisible(spin));
}

TEST_F(TabTest, FixedWidthItemSizeAndPadding) {
    HWND t = Tabs(TCS_FIXEDWIDTH, 400, {L"A", L"Much longer"});
    // The low word is the width and the high word the height; TCS_FIXEDWIDTH gives both tabs 80 x
    // 30 whatever their text.
    SendMessageW(t, TCM_SETITEMSIZE, 0, MAKELPARAM(80, 30));
    for (int i = 0; i < 2; ++i) {
        RECT r = ItemRect(t, i);
        EXPECT_EQ(r.right - r.left, 80);
        EXPECT_EQ(r.bottom - r.top, 30);
    }
    HWND m = Tabs(0, 400, {L"Word"});
    int before = ItemRect(m, 0).right - ItemRect(m, 0).left;
    SendMessageW(m, TCM_SETPADDING, 0, MAKELPARAM(16, 3));
    // Padding counts on both sides: going to 16 adds 20 pixels, so 10 a side, which puts the
    // default at 6.
    EXPECT_EQ(ItemRect(m, 0).right - ItemRect(m, 0).left, before + 20);
    SendMessageW(m, TCM_SETMINTABWIDTH, 0, 150);
    EXPECT_EQ(ItemRect(m, 0).right - ItemRect(m, 0).left, 150);
}

TEST_F(TabTest, SelectedTabIsDrawnRaisedAboveTheOthers) {
    HWND t = Tabs(0, 400, {L"First", L"Second"});
    SendMessageW(t, TCM_SETCURSEL, 1, 0);
    UpdateWindow(t);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    RECT sel = ItemRect(t, 1), other = ItemRect(t, 0);
    // The rectangles of both tabs start at the same height; the raised part of the selected one is
    // drawn outside its rectangle, which is why the checks read pixels above top.
    ASSERT_EQ(sel.top, other.top);
    auto px = [&](int x, int y) {
        POINT p = At(t, x, y);
        return TavGetScreenPixel(p.x, p.y);
    };
    // Above the plain tab's top edge is the face; the selected tab's edge reaches up there.
    EXPECT_EQ(px((other.left + other.right) / 2, other.top - 1), face);
    EXPECT_NE(px((sel.left + sel.right) / 2, sel.top - 2), face);
    // The pane's top edge runs under the plain tab but not under the selected one.
    RECT display{0, 0, 400, 200};
    SendMessageW(t, TCM_ADJUSTRECT, FALSE, (LPARAM)&display);
    // The pane's edge lies on the first pixel row below the tabs, as a rectangle's bottom is
    // exclusive.
    int paneTop = sel.bottom;
    EXPECT_NE(px((other.left + other.right) / 2, paneTop), face);
    EXPECT_EQ(px((sel.left + sel.right) / 2, paneTop), face);
    // Some text of each tab.
    int dark = 0;
    // Counts exact matches with the text colour; the 3 pixels left out at each side keep the tab's
    // border out of the scan.
    for (int y = other.top; y < other.bottom; ++y)
        for (int x = other.left + 3; x < other.right - 3; ++x)
            if (px(x, y) == GetSysColor(COLOR_BTNTEXT)) ++dark;
    EXPECT_GT(dark, 5);
}

TEST_F(TabTest, ImagesWidenTabsAndAnswerIconHits) {
    HWND t = Tabs(0, 400, {L"Pages"});
    int plain = ItemRect(t, 0).right - ItemRect(t, 0).left;
    HIMAGELIST il = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    EXPECT_EQ(SendMessageW(t, TCM_SETIMAGELIST, 0, (LPARAM)il), 0);
    EXPECT_EQ((HIMAGELIST)SendMessageW(t, TCM_GETIMAGELIST, 0, 0), il);
    TCITEMW it{};
    it.mask = TCIF_IMAGE;
    it.iImage = 0;
    SendMessageW(t, TCM_SETITEMW, 0, (LPARAM)&it);
    RECT r = ItemRect(t, 0);
    EXPECT_GE(r.right - r.left, plain + 16);
    // Starting 6 pixels of padding in, 4 more land within the 16-pixel icon, at 10 of the span 6
    // to 21.
    TCHITTESTINFO hi{{r.left + 6 + 4, (r.top + r.bottom) / 2}, 0};
    EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, (LPARAM)&hi), 0);
    EXPECT_EQ(hi.flags, (UINT)TCHT_ONITEMICON);
    // The control goes first because the list it uses belongs to the test, which frees it next.
    DestroyWindow(t);
    ImageList_Destroy(il);
}

TEST_F(TabTest, TooltipsAskTheParentForEachTabsText) {
    HWND t = Tabs(TCS_TOOLTIPS, 400, {L"One", L"Two"});
    HWND tips = (HWND)SendMessageW(t, TCM_GETTOOLTIPS, 0, 0);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 2);
    std::vector<UINT_PTR> asked;
    // Takes the place of the fixture's hook, so codes is not filled in this test from here on.
    OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m != WM_NOTIFY) return false;
        auto* nm = (NMTTDISPINFOW*)l;
        if (nm->hdr.code == TTN_GETDISPINFOW) {
            asked.push_back(nm->hdr.idFrom);
            wcscpy(nm->szText, L"About this tab");
        }
        *r = 0;
        return true;
    };
    RECT r = ItemRect(t, 1);
    Move(At(t, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    Pump();
    // A tooltip's initial delay defaults to the double-click time; moving the test clock brings it
    // up without a real wait.
    TavAdvanceClock(GetDoubleClickTime());
    Pump();
    EXPECT_TRUE(IsWindowVisible(tips));
    EXPECT_EQ(asked, std::vector<UINT_PTR>{1});
}

// A parent that destroys the tab control on hearing of what it does: the
// arrows of a long row being made (WM_PARENTNOTIFY), an owner-drawn tab,
// and its tooltip popping on a click (TTN_POP, passed on by the control).
TEST_F(TabTest, ParentMayDestroyTheControlInItsHandler) {
    enum class Way { ArrowsMade, OwnerDraw, TipPopsOnAClick };
    for (Way way : {Way::ArrowsMade, Way::OwnerDraw, Way::TipPopsOnAClick}) {
        SCOPED_TRACE((int)way);
        // Replaces the fixture's hook on the first round, so the control is built without answers
        // from the test.
        OnMessage() = nullptr;
        DWORD style = way == Way::OwnerDraw ? TCS_OWNERDRAWFIXED : way == Way::TipPopsOnAClick ? TCS_TOOLTIPS : 0;
        // The narrow width lets the tabs added later overflow the row, which is what makes the
        // arrows appear.
        HWND t = Tabs(style, way == Way::ArrowsMade ? 120 : 300, {L"One", L"Two"});
        if (way == Way::TipPopsOnAClick) {
            // The tip of the first tab shows after the initial delay; the parent gives its text.
            OnMessage() = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
                // The literal outlives the call, so handing back its pointer is enough; the false
                // returned below leaves the message to default handling.
                if (m == WM_NOTIFY && ((NMHDR*)l)->code == TTN_GETDISPINFOW) ((NMTTDISPINFOW*)l)->lpszText = (LPWSTR)L"tip";
                return false;
            };
            RECT r = ItemRect(t, 0);
            Move(At(t, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
            Pump();
            TavAdvanceClock(GetDoubleClickTime() * 2);
            Pump();
            ASSERT_TRUE(IsWindowVisible((HWND)SendMessageW(t, TCM_GETTOOLTIPS, 0, 0)));
        }
        OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT*) {
            // After the control is gone further messages pass through, so it is destroyed once.
            if (h != parent || !IsWindow(t)) return false;
            // WM_PARENTNOTIFY carries the created child in lParam; a child other than t is the
            // arrow control made inside it.
            const bool arrows = m == WM_PARENTNOTIFY && LOWORD(w) == WM_CREATE && (HWND)l != t;
            const bool drawn = m == WM_DRAWITEM;
            const bool popped = m == WM_NOTIFY && ((NMHDR*)l)->code == TTN_POP;
            if (arrows || drawn || popped) DestroyWindow(t);
            return false;
        };
        switch (way) {
        case Way::ArrowsMade:
            for (const wchar_t* n : {L"Three", L"Four", L"Five", L"Six"}) {
                TCITEMW it{};
                it.mask = TCIF_TEXT;
                it.pszText = const_cast<LPWSTR>(n);
                // Index 9 is past the end, which appends. Once the control has been destroyed, the
                // remaining sends go to a dead handle and fail.
                SendMessageW(t, TCM_INSERTITEMW, 9, (LPARAM)&it);
            }
            break;
        case Way::OwnerDraw:
            InvalidateRect(t, nullptr, TRUE);
            // Paints at once, so WM_DRAWITEM reaches the parent inside the control's own paint.
            UpdateWindow(t);
            break;
        case Way::TipPopsOnAClick: {
            RECT r = ItemRect(t, 0);
            Click(At(t, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
            Pump();
            break;
        }
        }
        EXPECT_FALSE(IsWindow(t));
        // The hook holds this round's t by reference and must go before t leaves scope.
        OnMessage() = nullptr;
    }
}

}  // namespace
