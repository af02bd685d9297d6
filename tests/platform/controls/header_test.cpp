// The "SysHeader32" class driven through the mouse and its messages.
#include "controls/controls.h"
#include "tests/platform/controls/controls_fixture.h"

#include <map>

namespace {

using itest::Log;
using itest::OnMessage;

// What the parent heard from the header.
struct Heard {
    UINT code;
    // Stays -1 for the codes that do not come with an NMHEADERW.
    int item;
    int width;  // pitem->cxy when the notification carries a width, else -1
    int order;  // pitem->iOrder when it carries an order, else -1
};

// Tests build a header with Make, drive it with Drag or Click and compare what heard collected;
// veto decides what the parent answers.
class HeaderTest : public ctest::ControlTest {
protected:
    HeaderTest() : ControlTest(500, 300) {}
    void SetUp() override {
        ControlTest::SetUp();
        OnMessage() = [this](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
            if (h != parent || m != WM_NOTIFY) return false;
            auto* nm = (NMHDR*)l;
            // While CreateWindowExW still runs, header does not hold the new handle yet, so
            // notifications from the creation are passed over.
            if (nm->hwndFrom != header) return false;
            Heard e{nm->code, -1, -1, -1};
            // These three codes arrive with other structures, so iItem and pitem must not be read
            // from them. NM_RCLICK, for instance, brings a bare NMHDR.
            if (nm->code != NM_CUSTOMDRAW && nm->code != NM_RCLICK && nm->code != HDN_FILTERBTNCLICK) {
                auto* hn = (NMHEADERW*)l;
                e.item = hn->iItem;
                // pitem may be null, and cxy and iOrder mean something only when their mask bits
                // are set.
                if (hn->pitem && (hn->pitem->mask & HDI_WIDTH)) e.width = hn->pitem->cxy;
                if (hn->pitem && (hn->pitem->mask & HDI_ORDER)) e.order = hn->pitem->iOrder;
            }
            // Painting can happen between any two steps, so its notifications stay out of heard
            // and get the default treatment.
            if (nm->code == NM_CUSTOMDRAW) return false;
            heard.push_back(e);
            // A code without an entry is answered with 0, which allows the action; the tests enter
            // TRUE to refuse it.
            auto v = veto.find(nm->code);
            *r = v != veto.end() ? v->second : 0;
            return true;
        };
    }
    // A header with items 100, 80 and 120 pixels wide.
    HWND Make(DWORD style, int cy = 24) {
        // The dividers come to lie at x = 100, 180 and 300, with 150 empty pixels after the last.
        // The mouse positions in the tests depend on these numbers.
        header = CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 450, cy, parent,
                                 (HMENU)5, nullptr, nullptr);
        EXPECT_NE(header, nullptr);
        const wchar_t* names[] = {L"Name", L"Size", L"Type"};
        const int widths[] = {100, 80, 120};
        for (int i = 0; i < 3; ++i) {
            HDITEMW hdi{};
            hdi.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            hdi.pszText = (LPWSTR)names[i];
            hdi.cxy = widths[i];
            hdi.fmt = HDF_STRING | HDF_LEFT;
            EXPECT_EQ(Header_InsertItem(header, i, &hdi), i);
        }
        // Drops whatever the insertions reported, so that a test starts with an empty record.
        heard.clear();
        return header;
    }
    // Measured from the item's rectangle, so it checks the layout and not merely the stored cxy.
    int Width(int i) {
        RECT rc{};
        EXPECT_TRUE(Header_GetItemRect(header, i, &rc));
        return rc.right - rc.left;
    }
    // Presses at the first point, moves in equal steps and releases at the second. From 99 to 139
    // in two steps the moves land on 119 and 139; the last step hits the end point exactly,
    // however the division rounds the ones before.
    void Drag(POINT from, POINT to, int steps = 2) {
        POINT a = At(header, from.x, from.y);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, a.x, a.y);
        Pump();
        for (int s = 1; s <= steps; ++s) {
            POINT p = At(header, from.x + (to.x - from.x) * s / steps, from.y + (to.y - from.y) * s / steps);
            Move(p);
            // Waiting mouse moves are merged into one WM_MOUSEMOVE, so the queue is emptied after
            // each step for the header to see all positions.
            Pump();
        }
        POINT b = At(header, to.x, to.y);
        TavMouseInput(MOUSEEVENTF_LEFTUP, b.x, b.y);
        Pump();
    }
    std::vector<UINT> Codes() {
        std::vector<UINT> out;
        for (auto& e : heard) out.push_back(e.code);
        return out;
    }
    HWND header = nullptr;
    std::vector<Heard> heard;
    // Maps a notification code to the parent's answer. It outlives a header, so the loops clear it
    // before the next Make.
    std::map<UINT, LRESULT> veto;
};

TEST_F(HeaderTest, DraggingADividerResizesWithTheTrackingNotifications) {
    struct Case {
        const char* name;
        DWORD style;
        std::vector<UINT> codes;
    };
    const Case cases[] = {
        // Without full drag the width changes once, at the release.
        {"outline", HDS_BUTTONS,
         {HDN_BEGINTRACKW, HDN_TRACKW, HDN_TRACKW, HDN_ENDTRACKW, HDN_ITEMCHANGINGW, HDN_ITEMCHANGEDW}},
        // With full drag it follows the mouse.
        {"full drag", HDS_BUTTONS | HDS_FULLDRAG,
         {HDN_BEGINTRACKW, HDN_TRACKW, HDN_ITEMCHANGINGW, HDN_ITEMCHANGEDW, HDN_TRACKW, HDN_ITEMCHANGINGW,
          HDN_ITEMCHANGEDW, HDN_ENDTRACKW}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.style);
        // The press at 99 takes hold of the divider one pixel left of its line, and that offset is
        // kept: 40 pixels of movement give a width of 140, not 139. The two moves account for the
        // two HDN_TRACKW.
        Drag({99, 10}, {139, 10});
        EXPECT_EQ(Codes(), c.codes);
        for (auto& e : heard) EXPECT_EQ(e.item, 0);
        EXPECT_EQ(heard.front().width, 100);  // BEGINTRACK tells the width before
        // Without full drag the change follows the end of tracking; with it the changes come first
        // and HDN_ENDTRACKW closes the list.
        EXPECT_EQ(heard.back().code == HDN_ITEMCHANGEDW || heard.back().code == HDN_ENDTRACKW, true);
        EXPECT_EQ(heard.back().width, 140);
        EXPECT_EQ(Width(0), 140);
        EXPECT_EQ(Width(1), 80);
        RECT r1{};
        Header_GetItemRect(header, 1, &r1);
        EXPECT_EQ(r1.left, 140);  // the next item moved along
        // The release must also give up the capture, or later mouse input would still go to the
        // header.
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(header);
    }
}

TEST_F(HeaderTest, ParentCanRefuseTrackingOrTheChange) {
    struct Case {
        const char* name;
        UINT refused;
        DWORD style;
        int width;  // after the drag
        // Tells whether HDN_ITEMCHANGEDW arrives. Stopping at HDN_TRACKW still ends with one,
        // although the width stays at 100.
        bool changed;
    };
    const Case cases[] = {
        {"begin track refused", HDN_BEGINTRACKW, HDS_BUTTONS, 100, false},
        {"change refused", HDN_ITEMCHANGINGW, HDS_BUTTONS, 100, false},
        {"change refused, full drag", HDN_ITEMCHANGINGW, HDS_BUTTONS | HDS_FULLDRAG, 100, false},
        {"tracking stopped", HDN_TRACKW, HDS_BUTTONS, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.style);
        // Set after Make, so that the refusal meets the drag and not the insertion of the items.
        veto = {{c.refused, TRUE}};
        Drag({99, 10}, {139, 10});
        EXPECT_EQ(Width(0), c.width);
        bool changed = false;
        for (auto& e : heard) changed |= e.code == HDN_ITEMCHANGEDW;
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(GetCapture(), nullptr);
        // After a refused start no tracking, end or change may follow, so the one question is the
        // whole record.
        if (c.refused == HDN_BEGINTRACKW) {
            EXPECT_EQ(Codes(), std::vector<UINT>{HDN_BEGINTRACKW});
        }
        veto.clear();
        DestroyWindow(header);
    }
    // A program's width change goes through the same veto.
    Make(HDS_BUTTONS);
    veto = {{HDN_ITEMCHANGINGW, TRUE}};
    HDITEMW hdi{};
    hdi.mask = HDI_WIDTH;
    hdi.cxy = 30;
    EXPECT_FALSE(Header_SetItem(header, 2, &hdi));
    EXPECT_EQ(Width(2), 120);
    veto.clear();
    EXPECT_TRUE(Header_SetItem(header, 2, &hdi));
    EXPECT_EQ(Width(2), 30);
    // The refused call leaves a lone HDN_ITEMCHANGINGW; the accepted one adds the pair.
    EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_ITEMCHANGINGW, HDN_ITEMCHANGINGW, HDN_ITEMCHANGEDW}));
}

TEST_F(HeaderTest, ClickNotifiesOnlyButtonHeadersReleasedOnTheSameItem) {
    struct Case {
        const char* name;
        DWORD style;
        // x = 130 lies in item 1 (100 to 180) and x = 250 in item 2 (180 to 300).
        POINT down, up;
        std::vector<UINT> codes;
    };
    const Case cases[] = {
        {"click", HDS_BUTTONS, {130, 10}, {130, 10}, {HDN_ITEMCLICKW}},
        {"released on another item", HDS_BUTTONS, {130, 10}, {250, 10}, {}},
        {"no buttons", 0, {130, 10}, {130, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.style);
        Drag(c.down, c.up, 1);
        EXPECT_EQ(Codes(), c.codes);
        if (!heard.empty()) {
            EXPECT_EQ(heard[0].item, 1);
        }
        DestroyWindow(header);
    }
    // The right button asks for a menu; a double click on a divider asks to fit.
    Make(HDS_BUTTONS);
    Click(At(header, 250, 10), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    Pump();
    POINT d = At(header, 180, 10);
    Click(d);
    // The clock is not advanced between the two clicks, so the second one makes a double click.
    Click(d);
    Pump();
    std::vector<UINT> got = Codes();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), (UINT)NM_RCLICK);
    // Searched for instead of comparing the full list, because the presses on the divider may
    // report tracking as well.
    EXPECT_NE(std::find(got.begin(), got.end(), (UINT)HDN_DIVIDERDBLCLICKW), got.end());
    // Fitting the column is left to the parent: nobody acts on the notification here, so the width
    // stays at 80.
    EXPECT_EQ(Width(1), 80);
}

TEST_F(HeaderTest, HitTestAndItemRectangleWithTheFilterBar) {
    // The filter bar doubles the height the header asks for.
    Make(HDS_BUTTONS);
    RECT area{0, 0, 450, 300};
    WINDOWPOS wp{};
    // lay points at area and wp, so both calls of Header_Layout write their results there.
    HDLAYOUT lay{&area, &wp};
    ASSERT_TRUE(Header_Layout(header, &lay));
    const int one = wp.cy;
    EXPECT_GT(one, 0);
    EXPECT_EQ(area.top, one);
    DestroyWindow(header);

    Make(HDS_BUTTONS | HDS_FILTERBAR);
    // The first call moved area.top down by the height of the header, so the rectangle is set
    // afresh.
    area = RECT{0, 0, 450, 300};
    ASSERT_TRUE(Header_Layout(header, &lay));
    EXPECT_EQ(wp.cy, one * 2);
    // Header_Layout merely works out the place; the window keeps its old height until it is moved.
    MoveWindow(header, 0, 0, 450, wp.cy, TRUE);
    const int cy = wp.cy;
    RECT rc{};
    ASSERT_TRUE(Header_GetItemRect(header, 1, &rc));
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(rc.right, 180);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.bottom, cy);  // both rows
    // There are three items, so index 3 is out of range until the hidden item is inserted below.
    EXPECT_FALSE(Header_GetItemRect(header, 3, &rc));

    // A hidden item opens right of the divider it sits behind.
    HDITEMW hdi{};
    hdi.mask = HDI_WIDTH | HDI_TEXT;
    hdi.pszText = (LPWSTR)L"Hidden";
    hdi.cxy = 0;
    ASSERT_EQ(Header_InsertItem(header, 3, &hdi), 3);
    struct Case {
        const char* name;
        POINT pt;
        UINT flags;
        int item;
    };
    // Both rows are equally high, so cy / 4 is the middle of the headings and cy * 3 / 4 the
    // middle of the filters. Around the divider at x = 300, 298 still belongs to item 2, while 301
    // opens item 3, which has no width.
    const Case cases[] = {
        {"heading", {40, cy / 4}, HHT_ONHEADER, 0},
        {"filter", {140, cy * 3 / 4}, HHT_ONFILTER, 1},
        {"filter button", {170, cy * 3 / 4}, HHT_ONFILTERBUTTON, 1},
        {"divider, left side", {98, cy / 4}, HHT_ONDIVIDER, 0},
        {"divider, right side", {102, cy / 4}, HHT_ONDIVIDER, 0},
        {"hidden item", {301, cy / 4}, HHT_ONDIVOPEN, 3},
        {"last divider, left side", {298, cy / 4}, HHT_ONDIVIDER, 2},
        {"after the items", {400, cy / 4}, HHT_NOWHERE, -1},
        {"left of the header", {-5, 5}, HHT_TOLEFT, -1},
        {"below", {50, cy + 5}, HHT_BELOW, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDHITTESTINFO ht{};
        ht.pt = c.pt;
        // The index comes back twice, as the result and in iItem, and is -1 for points outside the
        // items.
        EXPECT_EQ(SendMessageW(header, HDM_HITTEST, 0, (LPARAM)&ht), c.item);
        EXPECT_EQ(ht.flags, c.flags);
        EXPECT_EQ(ht.iItem, c.item);
    }
    // The filter button tells the parent.
    Click(At(header, 170, cy * 3 / 4));
    Pump();
    EXPECT_EQ(Codes(), std::vector<UINT>{HDN_FILTERBTNCLICK});
}

TEST_F(HeaderTest, DraggingAnItemReordersUnlessTheParentRefuses) {
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "allowed");
        Make(HDS_BUTTONS | HDS_DRAGDROP);
        if (refuse) {
            veto = {{HDN_ENDDRAG, TRUE}};
        }
        // Item 0 is dropped at x = 290, in the right half of item 2 (180 to 300, middle at 240),
        // so it goes behind that item, to place 2.
        Drag({50, 10}, {290, 10}, 4);
        std::vector<UINT> codes = Codes();
        ASSERT_EQ(codes, (std::vector<UINT>{HDN_BEGINDRAG, HDN_ENDDRAG}));
        EXPECT_EQ(heard[1].item, 0);
        // The parent hears the place the item would take, also in the turn where it refuses.
        EXPECT_EQ(heard[1].order, 2);
        int order[3] = {};
        ASSERT_TRUE(Header_GetOrderArray(header, 3, order));
        // The array gives the item index for each position: {1, 2, 0} shows Size, Type, Name. The
        // indexes themselves do not change when items are reordered.
        std::vector<int> want = refuse ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 2, 0};
        EXPECT_EQ(std::vector<int>(order, order + 3), want);
        if (!refuse) {
            EXPECT_EQ(Header_OrderToIndex(header, 2), 0);
            RECT rc{};
            Header_GetItemRect(header, 0, &rc);
            EXPECT_EQ(rc.left, 200);  // after "Size" (80) and "Type" (120)
            HDITEMW hdi{};
            hdi.mask = HDI_ORDER;
            ASSERT_TRUE(Header_GetItem(header, 0, &hdi));
            EXPECT_EQ(hdi.iOrder, 2);
        }
        veto.clear();
        DestroyWindow(header);
    }
    // Only a permutation is taken as an order.
    Make(HDS_BUTTONS);
    // Item 0 occurs twice and item 2 is missing.
    int bad[3] = {0, 0, 1};
    EXPECT_FALSE(Header_SetOrderArray(header, 3, bad));
    int good[3] = {2, 0, 1};
    EXPECT_TRUE(Header_SetOrderArray(header, 3, good));
    EXPECT_EQ(Header_OrderToIndex(header, 0), 2);
}

TEST_F(HeaderTest, ItemsKeepTheirFieldsAcrossInsertAndDelete) {
    Make(HDS_BUTTONS);
    HDITEMW hdi{};
    hdi.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM | HDI_FORMAT | HDI_IMAGE;
    hdi.pszText = (LPWSTR)L"First";
    hdi.cxy = 60;
    hdi.lParam = 77;
    hdi.fmt = HDF_STRING | HDF_RIGHT | HDF_IMAGE;
    hdi.iImage = 3;
    // The new item goes in front, so Name, Size and Type move up to indexes 1, 2 and 3.
    ASSERT_EQ(Header_InsertItem(header, 0, &hdi), 0);
    EXPECT_EQ(Header_InsertItem(header, 99, &hdi), 4);  // past the end: appended
    EXPECT_EQ(Header_GetItemCount(header), 5);
    EXPECT_TRUE(Header_DeleteItem(header, 4));
    // The deletion before left indexes 0 to 3, so the same call now fails.
    EXPECT_FALSE(Header_DeleteItem(header, 4));

    wchar_t buf[4];
    HDITEMW out{};
    out.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM | HDI_FORMAT | HDI_IMAGE | HDI_ORDER;
    out.pszText = buf;
    // The count includes the terminator, which leaves room for three characters.
    out.cchTextMax = 4;
    ASSERT_TRUE(Header_GetItem(header, 0, &out));
    EXPECT_STREQ(buf, L"Fir");  // cut to the buffer
    EXPECT_EQ(out.cxy, 60);
    EXPECT_EQ(out.lParam, 77);
    EXPECT_EQ(out.fmt, HDF_STRING | HDF_RIGHT | HDF_IMAGE);
    EXPECT_EQ(out.iImage, 3);
    EXPECT_EQ(out.iOrder, 0);
    // Header_GetItem writes into the structure, so buffer and size are set again before it is
    // reused.
    out.pszText = buf;
    out.cchTextMax = 4;
    ASSERT_TRUE(Header_GetItem(header, 1, &out));
    EXPECT_STREQ(buf, L"Nam");
    EXPECT_EQ(out.iOrder, 1);
    RECT rc{};
    Header_GetItemRect(header, 1, &rc);
    EXPECT_EQ(rc.left, 60);
}

TEST_F(HeaderTest, CustomDrawStagesAndOwnerDrawnItems) {
    Make(HDS_BUTTONS);
    HDITEMW hdi{};
    hdi.mask = HDI_FORMAT;
    hdi.fmt = HDF_OWNERDRAW;
    Header_SetItem(header, 1, &hdi);
    std::vector<DWORD> stages;
    std::vector<UINT> drawn;
    // Takes the place of the fixture's handler, so heard and veto play no part from here on.
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (h != parent) return false;
        if (m == WM_NOTIFY && ((NMHDR*)l)->code == NM_CUSTOMDRAW) {
            auto* cd = (NMCUSTOMDRAW*)l;
            stages.push_back(cd->dwDrawStage);
            *r = cd->dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
            // The parent draws item 2 itself.
            if (cd->dwDrawStage == CDDS_ITEMPREPAINT && cd->dwItemSpec == 2) *r = CDRF_SKIPDEFAULT;
            return true;
        }
        if (m == WM_DRAWITEM) {
            auto* dis = (DRAWITEMSTRUCT*)l;
            EXPECT_EQ(dis->CtlType, (UINT)ODT_HEADER);
            drawn.push_back(dis->itemID);
            FillRect(dis->hDC, &dis->rcItem, (HBRUSH)GetStockObject(BLACK_BRUSH));
            *r = TRUE;
            return true;
        }
        return false;
    };
    InvalidateRect(header, nullptr, TRUE);
    // UpdateWindow paints before it returns, so stages and drawn are complete without pumping.
    UpdateWindow(header);
    // One stage for the whole header, then one per item. The handler asked for no post-paint
    // stage, so none is listed.
    EXPECT_EQ(stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT}));
    EXPECT_EQ(drawn, std::vector<UINT>{1});
    // x = 140 lies in item 1, which the handler fills with black; x = 50 below lies in item 0,
    // which the header paints itself.
    POINT p = At(header, 140, 12);
    EXPECT_EQ(TavGetScreenPixel(p.x, p.y), RGB(0, 0, 0));
    p = At(header, 50, 12);
    EXPECT_NE(TavGetScreenPixel(p.x, p.y), RGB(0, 0, 0));
}

// A parent that destroys the header while it draws an item (custom drawing
// or an owner-drawn item) stops the drawing there.
TEST_F(HeaderTest, ParentMayDestroyTheHeaderWhileItDrawsAnItem) {
    for (bool ownerDraw : {false, true}) {
        SCOPED_TRACE(ownerDraw);
        Make(0);
        if (ownerDraw) {
            HDITEMW hdi{};
            hdi.mask = HDI_FORMAT;
            hdi.fmt = HDF_OWNERDRAW;
            Header_SetItem(header, 1, &hdi);
        }
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
            // Once the header is gone, messages that still arrive get no special answer.
            if (h != parent || !IsWindow(header)) return false;
            if (m == WM_DRAWITEM) DestroyWindow(header);
            if (m != WM_NOTIFY || ((NMHDR*)l)->code != NM_CUSTOMDRAW) return false;
            auto* cd = (NMCUSTOMDRAW*)l;
            // With ownerDraw set, this stage lets the drawing go on to item 1, whose WM_DRAWITEM
            // then destroys the header.
            if (cd->dwDrawStage == CDDS_ITEMPREPAINT && !ownerDraw) DestroyWindow(header);
            *r = CDRF_NOTIFYITEMDRAW;
            return true;
        };
        InvalidateRect(header, nullptr, TRUE);
        UpdateWindow(header);
        EXPECT_FALSE(IsWindow(header));
        // The lambda refers to the loop's own ownerDraw, so it must not outlive this turn.
        OnMessage() = nullptr;
    }
}

}  // namespace
