// The "msctls_progress32" class: range, position and steps, drawing of the
// bar, and the marquee block moved by its timer under the test clock.
#include "afx/afx.h"
#include "controls/controls.h"
#include "tests/platform/user/input_fixture.h"

namespace {

using itest::Log;

// Tests the progress bar control through its messages, its pixels and the CProgressCtrl wrapper.
// Make creates a bar inside the fixture's parent window, Row renders it into a memory bitmap and
// returns its middle line, and FirstOf finds where a colour begins there. The marquee test uses
// the test clock: it advances the time, pumps messages so that the timer runs, and compares
// successive rows. SetUp registers the control classes first, because Make depends on them.
class ProgressTest : public itest::InputTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        itest::InputTest::SetUp();
        parent = Top(100, 100, 400, 300);
        Pump();
    }
    HWND Make(DWORD style, int cx = 200, int cy = 20) {
        HWND h = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy, parent,
                                 (HMENU)4, nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        return h;
    }
    // The control's pixels along its middle row, as WM_PRINTCLIENT draws them.
    static std::vector<COLORREF> Row(HWND h) {
        RECT rc;
        GetClientRect(h, &rc);
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        // Made from the screen DC, because a bitmap compatible with a fresh memory DC would be
        // monochrome and lose the colours.
        HBITMAP bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(mem, bmp);
        SendMessageW(h, WM_PRINTCLIENT, (WPARAM)mem, PRF_CLIENT);
        std::vector<COLORREF> row;
        for (int x = 0; x < rc.right; ++x) row.push_back(GetPixel(mem, x, rc.bottom / 2));
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        return row;
    }
    static int FirstOf(const std::vector<COLORREF>& row, COLORREF c) {
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i] == c) return (int)i;
        // -1 means that the colour is nowhere in the row, as when the marquee block is out of
        // sight.
        return -1;
    }
    HWND parent = nullptr;
};

TEST_F(ProgressTest, RangePositionAndSteps) {
    HWND h = Make(0);
    // The previous range comes back as two words, low limit first: the initial 0 to 100.
    EXPECT_EQ(SendMessageW(h, PBM_SETRANGE32, 0, 50), MAKELONG(0, 100));  // the old range
    // Values that the control would not return here, so an untouched structure is noticed.
    PBRANGE r{-1, -1};
    // wParam selects which limit is returned, TRUE the low and FALSE the high; the structure is
    // optional.
    EXPECT_EQ(SendMessageW(h, PBM_GETRANGE, TRUE, (LPARAM)&r), 0);
    EXPECT_EQ(SendMessageW(h, PBM_GETRANGE, FALSE, 0), 50);
    EXPECT_EQ(r.iLow, 0);
    EXPECT_EQ(r.iHigh, 50);
    // Returns the previous step, whose initial value is 10.
    EXPECT_EQ(SendMessageW(h, PBM_SETSTEP, 20, 0), 10);
    // Each answer is the position before; past the end it starts over.
    struct Op {
        UINT msg;
        WPARAM w;
        int answer;
        int pos;
    } ops[] = {
        {PBM_STEPIT, 0, 0, 20},  {PBM_STEPIT, 0, 20, 40},     {PBM_STEPIT, 0, 40, 10},
        {PBM_DELTAPOS, (WPARAM)-100, 10, 0}, {PBM_SETPOS, 75, 0, 50}, {PBM_DELTAPOS, 5, 50, 50},
        {PBM_SETPOS, 25, 50, 25},
    };
    // In the range 0 to 50 a step of 20 goes 0, 20, 40 and then 60, which wraps by 50 to 10.
    // PBM_DELTAPOS and PBM_SETPOS stop at the limits instead: 10 - 100 gives 0 and 75 gives 50.
    for (const Op& o : ops) {
        EXPECT_EQ(SendMessageW(h, o.msg, o.w, 0), o.answer) << o.msg;
        EXPECT_EQ(SendMessageW(h, PBM_GETPOS, 0, 0), o.pos) << o.msg;
    }
    // A narrower range keeps the position inside it.
    SendMessageW(h, PBM_SETRANGE, 0, MAKELPARAM(0, 10));
    // The position was 25 and is pulled down to the new upper limit.
    EXPECT_EQ(SendMessageW(h, PBM_GETPOS, 0, 0), 10);
    EXPECT_EQ(SendMessageW(h, PBM_SETBARCOLOR, 0, RGB(1, 2, 3)), CLR_DEFAULT);
    EXPECT_EQ(SendMessageW(h, PBM_GETBARCOLOR, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(SendMessageW(h, PBM_SETSTATE, PBST_ERROR, 0), PBST_NORMAL);
    EXPECT_EQ(SendMessageW(h, PBM_GETSTATE, 0, 0), PBST_ERROR);
}

TEST_F(ProgressTest, SmoothBarFillsItsShareOfTheWidth) {
    // The width of 202 leaves 200 pixels inside the border, so position 25 of 100 fills 50 of
    // them, columns 1 to 50.
    HWND h = Make(PBS_SMOOTH, 202, 20);
    SendMessageW(h, PBM_SETBARCOLOR, 0, RGB(0, 0, 200));
    SendMessageW(h, PBM_SETBKCOLOR, 0, RGB(250, 250, 250));
    SendMessageW(h, PBM_SETPOS, 25, 0);
    auto row = Row(h);
    // One pixel of border, then 200 pixels: a quarter filled.
    EXPECT_EQ(row[1], RGB(0, 0, 200));
    EXPECT_EQ(row[50], RGB(0, 0, 200));
    EXPECT_EQ(row[51], RGB(250, 250, 250));
    EXPECT_EQ(row[150], RGB(250, 250, 250));
    // Vertical bars fill from the bottom.
    HWND v = Make(PBS_SMOOTH | PBS_VERTICAL, 20, 102);
    SendMessageW(v, PBM_SETBARCOLOR, 0, RGB(0, 0, 200));
    SendMessageW(v, PBM_SETPOS, 50, 0);
    // Paints now, because the pixels below are read from the window itself rather than through
    // WM_PRINTCLIENT.
    UpdateWindow(v);
    HDC dc = GetDC(v);
    // At position 50 the lower half is filled: y 90 lies inside it and y 10 above it.
    EXPECT_EQ(GetPixel(dc, 10, 90), RGB(0, 0, 200));
    EXPECT_NE(GetPixel(dc, 10, 10), RGB(0, 0, 200));
    ReleaseDC(v, dc);
}

TEST_F(ProgressTest, MarqueeBlockRunsUnderItsTimer) {
    HWND h = Make(PBS_MARQUEE, 200, 20);
    SendMessageW(h, PBM_SETBARCOLOR, 0, RGB(0, 0, 200));
    EXPECT_TRUE(SendMessageW(h, PBM_SETMARQUEE, TRUE, 0));  // 0: the default 30 ms
    int start = FirstOf(Row(h), RGB(0, 0, 200));
    // One millisecond short of the interval, so the block must not have moved yet.
    TavAdvanceClock(29);
    Pump();
    EXPECT_EQ(FirstOf(Row(h), RGB(0, 0, 200)), start);
    std::vector<int> seen{start};
    for (int i = 0; i < 3; ++i) {
        // The clock goes from 29 to 59, 89 and 119 ms, so each pass crosses one 30 ms tick.
        TavAdvanceClock(30);
        Pump();
        seen.push_back(FirstOf(Row(h), RGB(0, 0, 200)));
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    // It comes round again: after enough steps the block starts over near the left.
    bool wrapped = false;
    int last = seen.back();
    // The bound of 40 steps keeps a block that never wraps from looping forever.
    for (int i = 0; i < 40 && !wrapped; ++i) {
        TavAdvanceClock(30);
        Pump();
        int now = FirstOf(Row(h), RGB(0, 0, 200));
        // A hidden block gives -1, which must not count as having jumped back to the left.
        wrapped = now >= 0 && now < last;
        if (now >= 0) last = now;
    }
    EXPECT_TRUE(wrapped);
    // Stopped, it stays.
    SendMessageW(h, PBM_SETMARQUEE, FALSE, 0);
    auto before = Row(h);
    // 300 ms would be ten ticks if the timer were still running.
    TavAdvanceClock(300);
    Pump();
    EXPECT_EQ(Row(h), before);
}

TEST_F(ProgressTest, WrapperReadsWhatItSet) {
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 210, 70), CWnd::FromHandle(parent), 5));
    // As a short, 60000 becomes -5536, and it must be read back as 60000.
    bar.SetRange(5, (short)60000);  // the 16-bit form carries unsigned values
    int lo = 0, hi = 0;
    bar.GetRange(lo, hi);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 60000);
    bar.SetRange32(-100, 100);
    bar.GetRange(lo, hi);
    EXPECT_EQ(lo, -100);
    EXPECT_EQ(hi, 100);
    // The starting position 0 was raised to 5 by the range 5 to 60000, and the range -100 to 100
    // left it there.
    EXPECT_EQ(bar.SetPos(-30), 5);  // the old position, moved into the range before
    // OffsetPos also answers with the old position: -30 before, 20 after.
    EXPECT_EQ(bar.OffsetPos(50), -30);
    EXPECT_EQ(bar.GetPos(), 20);
    EXPECT_EQ(bar.SetStep(7), 10);
    // Advances by the step just set, 20 + 7 = 27.
    EXPECT_EQ(bar.StepIt(), 20);
    EXPECT_EQ(bar.GetPos(), 27);
    EXPECT_EQ(bar.SetBkColor(RGB(9, 9, 9)), CLR_DEFAULT);
    EXPECT_EQ(bar.GetBkColor(), RGB(9, 9, 9));
    bar.DestroyWindow();
}

}  // namespace
