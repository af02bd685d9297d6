// Mouse-wheel scrolling of the scrolling controls: the user's wheel-lines
// setting, and the part of a notch a fine wheel leaves over.

#include "tests/platform/controls/controls_fixture.h"

#include "controls/wheel.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {


// Sends wheel messages to four scrolling controls and checks which row ends up on top, then checks
// the line arithmetic alone through WheelScroll::Take. Scrollers() supplies, for each kind of
// control, a way to make it and a way to read its first visible row, so one table of cases serves
// them all. WheelTest sets the system's wheel-lines value, creates a control, sends the deltas and
// reads the row. Sixty rows overfill a control 150 pixels high, so the scrolls tested are not cut
// short by the end of the content.
constexpr int kRows = 60;

// firstRow answers a zero-based row, so on a control that starts at the top it equals the number
// of lines scrolled down.
struct Scroller {
    const char* name;
    std::function<HWND(HWND parent)> make;  // filled with kRows rows
    std::function<int(HWND)> firstRow;
};

// For a WS_CHILD window the menu argument carries the control id, here 7.
HWND Child(HWND parent, const wchar_t* cls, DWORD style, const wchar_t* text = L"") {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 150, parent, (HMENU)(INT_PTR)7,
                           nullptr, nullptr);
}

std::vector<Scroller> Scrollers() {
    return {
        {"list box",
         [](HWND p) {
             // Without LBS_NOINTEGRALHEIGHT the list box would trim its height to whole rows.
             HWND h = Child(p, WC_LISTBOXW, WS_VSCROLL | LBS_NOINTEGRALHEIGHT);
             for (int k = 0; k < kRows; ++k) SendMessageW(h, LB_ADDSTRING, 0, (LPARAM)std::to_wstring(k).c_str());
             return h;
         },
         [](HWND h) { return (int)SendMessageW(h, LB_GETTOPINDEX, 0, 0); }},
        {"list view",
         [](HWND p) {
             // LVM_GETTOPINDEX is meaningful only in list and report view, and report view needs a
             // column before it shows items.
             HWND h = Child(p, WC_LISTVIEWW, LVS_REPORT | LVS_NOCOLUMNHEADER);
             LVCOLUMNW c{};
             c.mask = LVCF_WIDTH;
             c.cx = 150;
             ListView_InsertColumn(h, 0, &c);
             ctest::AddListItems(h, kRows);
             return h;
         },
         [](HWND h) { return (int)SendMessageW(h, LVM_GETTOPINDEX, 0, 0); }},
        {"tree view",
         [](HWND p) {
             HWND h = Child(p, WC_TREEVIEWW, 0);
             // A tree view has no top-index message. Each item therefore stores its row number in
             // lParam, and firstRow reads it back from the first visible item.
             for (int k = 0; k < kRows; ++k) {
                 std::wstring t = std::to_wstring(k);
                 TVINSERTSTRUCTW is{};
                 is.hParent = TVI_ROOT;
                 is.hInsertAfter = TVI_LAST;
                 is.item.mask = TVIF_TEXT | TVIF_PARAM;
                 is.item.pszText = t.data();
                 is.item.lParam = k;
                 SendMessageW(h, TVM_INSERTITEMW, 0, (LPARAM)&is);
             }
             return h;
         },
         [](HWND h) {
             TVITEMW it{};
             it.mask = TVIF_PARAM;
             it.hItem = (HTREEITEM)SendMessageW(h, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0);
             SendMessageW(h, TVM_GETITEMW, 0, (LPARAM)&it);
             return (int)it.lParam;
         }},
        {"edit",
         [](HWND p) {
             std::wstring text;
             for (int k = 0; k < kRows; ++k) text += std::to_wstring(k) + L"\r\n";
             return Child(p, WC_EDITW, ES_MULTILINE | WS_VSCROLL, text.c_str());
         },
         [](HWND h) { return (int)SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0); }},
    };
}

class WheelTest : public ctest::ControlTest {
protected:
    // The wheel setting belongs to the system and outlives the test window, so it is put to three
    // lines again for whatever runs next.
    void TearDown() override {
        SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
        ControlTest::TearDown();
    }
    // The delta travels in the high word as a signed 16-bit value: -120 becomes 0xFF88, which the
    // receiver sign-extends back to -120.
    static void Wheel(HWND h, int delta) { SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)delta), 0); }
};

TEST_F(WheelTest, FineWheelsKeepThePartOfANotchAndTheSettingCounts) {
    struct Case {
        UINT linesPerNotch;
        std::vector<int> deltas;  // one WM_MOUSEWHEEL each
        int firstRow;
    };
    // At three lines a notch, two full notches go 6 down; the first half notch back is 180/120,
    // one line up with 60 left, and the second makes 60 + 180 = 240, two more lines up, so row 3
    // is on top.
    const Case cases[] = {
        {3, {-120}, 3},
        {3, {-60}, 1},          // half a notch: one and a half lines, one scrolled
        {3, {-60, -60}, 3},     // the second half completes the notch
        {3, {-40, -40, -40}, 3},
        {1, {-120, -120}, 2},   // the user's setting, not a fixed three
        {1, {-60, -60}, 1},
        {5, {-120}, 5},
        {3, {-120, -120, 60, 60}, 3},  // back up by a whole notch in halves
    };
    for (const Scroller& s : Scrollers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + ", " + std::to_string(c.linesPerNotch) + " lines a notch, " +
                         std::to_string(c.deltas.size()) + " messages");
            ASSERT_TRUE(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, c.linesPerNotch, nullptr, 0));
            // A new control for each case means no remainder is carried over from the case before.
            HWND h = s.make(parent);
            ASSERT_NE(h, nullptr);
            Pump();
            ASSERT_EQ(s.firstRow(h), 0);
            for (int d : c.deltas) Wheel(h, d);
            Pump();
            EXPECT_EQ(s.firstRow(h), c.firstRow);
            DestroyWindow(h);
        }
    }
}

// Two whole notches are sent, so a control that ignored the zero setting would visibly move.
TEST_F(WheelTest, NoLinesSettingScrollsNothing) {
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 0, nullptr, 0));
    for (const Scroller& s : Scrollers()) {
        SCOPED_TRACE(s.name);
        HWND h = s.make(parent);
        Wheel(h, -120);
        Wheel(h, -120);
        EXPECT_EQ(s.firstRow(h), 0);
        DestroyWindow(h);
    }
}

// The two steps of Lines for a control that keeps the remainder itself.
TEST(WheelTake, TheCallersRemainderCarriesFineWheelsAndDropsATurnBack) {
    struct Case {
        const char* name;
        UINT perNotch;
        std::vector<int> deltas;  // one message each, on one remainder
        int lines;                // lines down, summed
        // The remainder is counted in delta times lines: -50 at three lines is -150, one line uses
        // up 120 and -30 stays.
        int rest;                 // the remainder after the last
    };
    // In the turn-back case -60 is kept at first, then dropped by the first +60, which leaves 60;
    // the second +60 reaches 120 and gives one line up with nothing over.
    const Case cases[] = {
        {"a notch at three lines", 3, {-120}, 3, 0},
        {"thirds of a notch at one line", 1, {-40, -40, -40}, 1, 0},
        {"five notches in six messages", 1, {-100, -100, -100, -100, -100, -100}, 5, 0},
        {"a part kept", 3, {-50}, 1, -30},
        {"up is negative", 3, {100}, -2, 60},
        {"a turn back drops the part", 1, {-60, 60, 60}, -1, 0},
        {"no lines a notch scrolls nothing but still drops a turn back", 0, {-60}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rest = 0;
        int lines = 0;
        // Take updates rest in place, and its sign is opposite to the delta's: a negative delta
        // gives positive lines, meaning down.
        for (int d : c.deltas) lines += tavctl::WheelScroll::Take(d, c.perNotch, rest);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(rest, c.rest);
    }
    // A remainder of the other way goes even when nothing scrolls.
    int rest = 90;
    EXPECT_EQ(tavctl::WheelScroll::Take(-60, 0, rest), 0);
    EXPECT_EQ(rest, 0);
    rest = 90;
    // The same direction keeps the 90, since a setting of zero adds nothing to it.
    EXPECT_EQ(tavctl::WheelScroll::Take(60, 0, rest), 0);
    EXPECT_EQ(rest, 90);
    // A setting far beyond any screen saturates instead of wrapping.
    rest = 0;
    // The product divided by 120 is about 1.17 million million lines, far past what an int holds.
    EXPECT_EQ(tavctl::WheelScroll::Take(-32768, 0xFFFFFFF0u, rest), INT_MAX);
}

}  // namespace
