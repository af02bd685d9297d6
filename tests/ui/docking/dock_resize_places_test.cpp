// Twenty toolbars of several lengths in six rows on the four dock bars,
// one of them hidden, while the frame narrows, widens, grows shorter and
// taller: after each resize every bar and dock bar lies where the table
// says (the places the layout gave when the table was written).
#include "DockingTestInput.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kPlacesFirstId = 0xEC00;
// DockBar() finds the frame's four dock bars by these ids, and DockControlBar takes the same ids
// to say where a bar is to dock.
constexpr UINT kTop = 0xE81B, kLeft = 0xE81C, kRight = 0xE81D, kBottom = 0xE81E;

// A bar of a given length that is 26 thick either way up, so that the places in the tables follow
// from plain sums: the top dock bar with its three rows is 3 * 26 = 78 high, the other three with
// one row each are 26 thick.
class CPlacesBar : public CRuzaBaseToolBar {
public:
    explicit CPlacesBar(int length) : m_nLength(length) {}
    // The length runs along the edge: 130 answers 130 x 26 on the top or bottom and 26 x 130 on
    // the left or right.
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(m_nLength, 26) : CSize(26, m_nLength);
    }
    // Changes only what CalcFixedLayout answers from now on; the window itself is not touched
    // here.
    void SetLength(int length) { m_nLength = length; }

private:
    int m_nLength;
};

// The rows: their dock bar, the lengths of their bars and the gaps they
// are docked with.
const struct {
    // The bars are numbered through the rows in this order: 0 to 10 on the top (4 + 4 + 3), 11 to
    // 13 on the bottom, 14 to 16 on the left and 17 to 19 on the right. kHiddenBar, the tables and
    // the indexes in the tests count on it, so a row added in the middle shifts them all.
    UINT dockBar;
    std::vector<int> lengths;
    // With 20 the bars have slack to close up before one of them must get shorter; with 0 they lie
    // edge to edge from the start.
    int gap;
} kPlacesRows[] = {
    {kTop, {130, 90, 140, 90}, 20},  {kTop, {120, 120, 60, 100}, 20}, {kTop, {200, 80, 110}, 20},
    {kBottom, {90, 150, 110}, 0},    {kLeft, {110, 90, 130}, 20},     {kRight, {70, 160, 100}, 20},
};
// The bar hidden before the resizes (its row keeps the others).
constexpr size_t kHiddenBar = 5;

// Docks the twenty bars anew for each test. `bars` owns the toolbars, `windows` lists them again
// with the four dock bars behind them, and Places() writes that list out as one string to hold
// against a table.
class DockResizePlaces : public ::testing::Test {
protected:
    void SetUp() override {
        TavSetManualClock(TRUE, 3000000);
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("places"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 1050, 750)));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        for (const auto& row : kPlacesRows) {
            CRuzaDockBar* dockBar = DockBar(row.dockBar);
            ASSERT_NE(nullptr, dockBar);
            // Must be read before the row is inserted or filled, since either gives the dock bar a
            // row; the answer then holds for all the bars of this row.
            const BOOL firstRow = dockBar->GetRows().IsEmpty();
            if (!firstRow)
                dockBar->InsertRow(NULL, 26);
            // Where the next bar starts, counted from the near end of the dock bar. For the first
            // row it goes 0, 130 + 20 = 150, 150 + 90 + 20 = 260, 260 + 140 + 20 = 420, which are
            // the starts in the first step of the table.
            int along = 0;
            for (size_t i = 0; i < row.lengths.size(); ++i) {
                auto bar = std::make_unique<CPlacesBar>(row.lengths[i]);
                // The count of bars made so far numbers the ids, so that they run on from row to
                // row without a repeat.
                ASSERT_TRUE(bar->Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 110, 26), frame,
                                        kPlacesFirstId + (UINT)bars.size(), RUZA_BAR_CAN_FLOAT));
                bar->EnableDocking(CBRS_ALIGN_ANY);
                CRect window;
                // Read again for each bar, because docking the one before may have changed the
                // dock bar's window.
                dockBar->GetWindowRect(window);
                CRect at = window;
                if (dockBar->IsHorizontal()) {
                    // A row after the first is aimed at through the last 26 pixels of the dock
                    // bar, the depth just inserted for it; the first row starts at the near edge.
                    at.top = firstRow ? window.top : window.bottom - 26;
                    at.left = window.left + along;
                } else {
                    at.left = firstRow ? window.left : window.right - 26;
                    at.top = window.top + along;
                }
                // One pixel is enough to name the place; the bar's length comes from
                // CalcFixedLayout.
                at.right = at.left + 1;
                at.bottom = at.top + 1;
                along += row.lengths[i] + row.gap;
                // The bar that opens an empty dock bar has no neighbours to be placed among and
                // goes in without a rectangle.
                frame->DockControlBar(bar.get(), row.dockBar, i == 0 && firstRow ? NULL : &at);
                // Taken before the move below empties `bar`; the object stays where it is, so the
                // plain pointer holds as long as `bars` does.
                windows.push_back(bar.get());
                bars.push_back(std::move(bar));
            }
        }
        // The last four places of each step follow this order: top, bottom, left, right. It is not
        // the order of the ids above.
        for (DWORD edge : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
            windows.push_back(frame->GetDockManager()->FindControlBarByID(edge, TRUE));
        // Hidden, the bar still counts in `windows`, and its place reads 140,26,120,26 in every
        // step, even at a width of 380, where its shown neighbour has closed up to 212.
        bars[kHiddenBar]->ShowControlBar(FALSE, FALSE, FALSE);
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
    }
    void TearDown() override {
        // The toolbars' windows go while their frame still stands; their objects live on in `bars`
        // until the fixture itself is destroyed.
        for (auto& bar : bars)
            bar->DestroyWindow();
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        dockingtest::Pump();
        TavSetManualClock(FALSE);
    }
    CRuzaDockBar* DockBar(UINT id) const {
        // Null when the id finds no bar or one of another class, which SetUp checks before it
        // docks anything.
        return DYNAMIC_DOWNCAST(CRuzaDockBar, frame->GetDockManager()->FindBarByID(id, FALSE));
    }
    // Every window's place in its parent, "left,top,width,height" each.
    std::string Places() const {
        std::string places;
        for (CWnd* wnd : windows) {
            CRect rect;
            wnd->GetWindowRect(rect);
            // A toolbar is measured in its dock bar and a dock bar in the frame, so the numbers do
            // not depend on where the frame stands on the screen.
            wnd->GetParent()->ScreenToClient(rect);
            if (!places.empty())
                places += ' ';
            places += std::to_string(rect.left) + ',' + std::to_string(rect.top) + ',' +
                      std::to_string(rect.Width()) + ',' + std::to_string(rect.Height());
        }
        return places;
    }

    CRuzaFrameWnd* frame = nullptr;
    std::vector<std::unique_ptr<CPlacesBar>> bars;
    std::vector<CWnd*> windows;  // the bars, then the dock bars
};

}  // namespace

// The steps share one set of bars and each starts from what the last one left, so their order is
// part of the table. After the width of 420 the fourth bar is still 52 long at 1000; it has its 90
// back only after the first change of height.
TEST_F(DockResizePlaces, EachResizeLeavesTheBarsAndDockBarsWhereTheTableSays) {
    const struct {
        // The frame's outer size without padding. The client area is 8 narrower and 30 lower: 1000
        // x 700 leaves 992 x 670, and the side dock bars get 670 - 78 - 26 = 566.
        int width, height;
        const char* places;
    } steps[] = {
        {1000, 700,
         "0,0,130,26 150,0,90,26 260,0,140,26 420,0,90,26 0,26,120,26 140,26,120,26 280,26,60,26 360,26,100,26 0,52,200,26 220,52,80,26 320,52,110,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,130,26,90 0,240,26,130 0,0,26,70 0,90,26,160 0,270,26,100 "
         "0,0,992,78 0,644,992,26 0,78,26,566 966,78,26,566"},
        {420, 700,
         "0,0,130,26 130,0,90,26 220,0,140,26 360,0,52,26 0,26,120,26 140,26,120,26 252,26,60,26 312,26,100,26 0,52,200,26 220,52,80,26 302,52,110,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,130,26,90 0,240,26,130 0,0,26,70 0,90,26,160 0,270,26,100 "
         "0,0,412,78 0,644,412,26 0,78,26,566 386,78,26,566"},
        {1000, 700,
         "0,0,130,26 150,0,90,26 260,0,140,26 420,0,52,26 0,26,120,26 140,26,120,26 280,26,60,26 360,26,100,26 0,52,200,26 220,52,80,26 320,52,110,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,130,26,90 0,240,26,130 0,0,26,70 0,90,26,160 0,270,26,100 "
         "0,0,992,78 0,644,992,26 0,78,26,566 966,78,26,566"},
        {640, 700,
         "0,0,130,26 150,0,90,26 260,0,140,26 420,0,52,26 0,26,120,26 140,26,120,26 280,26,60,26 360,26,100,26 0,52,200,26 220,52,80,26 320,52,110,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,130,26,90 0,240,26,130 0,0,26,70 0,90,26,160 0,270,26,100 "
         "0,0,632,78 0,644,632,26 0,78,26,566 606,78,26,566"},
        {380, 700,
         "0,0,130,26 130,0,90,26 220,0,112,26 332,0,40,26 0,26,120,26 140,26,120,26 212,26,60,26 272,26,100,26 0,52,200,26 200,52,80,26 280,52,92,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,130,26,90 0,240,26,130 0,0,26,70 0,90,26,160 0,270,26,100 "
         "0,0,372,78 0,644,372,26 0,78,26,566 346,78,26,566"},
        {523, 700,
         "0,0,130,26 150,0,90,26 260,0,112,26 420,0,40,26 0,26,120,26 140,26,120,26 280,26,60,26 360,26,100,26 0,52,200,26 220,52,80,26 320,52,92,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,130,26,90 0,240,26,130 0,0,26,70 0,90,26,160 0,270,26,100 "
         "0,0,515,78 0,644,515,26 0,78,26,566 489,78,26,566"},
        {1000, 700,
         "0,0,130,26 150,0,90,26 260,0,112,26 420,0,40,26 0,26,120,26 140,26,120,26 280,26,60,26 360,26,100,26 0,52,200,26 220,52,80,26 320,52,92,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,130,26,90 0,240,26,130 0,0,26,70 0,90,26,160 0,270,26,100 "
         "0,0,992,78 0,644,992,26 0,78,26,566 966,78,26,566"},
        {1000, 420,
         "0,0,130,26 150,0,90,26 260,0,140,26 420,0,90,26 0,26,120,26 140,26,120,26 280,26,60,26 360,26,100,26 0,52,200,26 220,52,80,26 320,52,110,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,110,26,90 0,200,26,86 0,0,26,70 0,70,26,160 0,230,26,56 "
         "0,0,992,78 0,364,992,26 0,78,26,286 966,78,26,286"},
        {700, 300,
         "0,0,130,26 150,0,90,26 260,0,140,26 420,0,90,26 0,26,120,26 140,26,120,26 280,26,60,26 360,26,100,26 0,52,200,26 220,52,80,26 320,52,110,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,86 0,86,26,40 0,126,26,40 0,0,26,70 0,70,26,56 0,126,26,40 "
         "0,0,692,78 0,244,692,26 0,78,26,166 666,78,26,166"},
        {1000, 700,
         "0,0,130,26 150,0,90,26 260,0,140,26 420,0,90,26 0,26,120,26 140,26,120,26 280,26,60,26 360,26,100,26 0,52,200,26 220,52,80,26 320,52,110,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,86 0,130,26,40 0,240,26,40 0,0,26,70 0,90,26,56 0,270,26,40 "
         "0,0,992,78 0,644,992,26 0,78,26,566 966,78,26,566"},
        {460, 700,
         "0,0,130,26 132,0,90,26 222,0,140,26 362,0,90,26 0,26,120,26 140,26,120,26 280,26,60,26 352,26,100,26 0,52,200,26 220,52,80,26 320,52,110,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,130,26,90 0,240,26,130 0,0,26,70 0,90,26,160 0,270,26,100 "
         "0,0,452,78 0,644,452,26 0,78,26,566 426,78,26,566"},
        {460, 380,
         "0,0,130,26 132,0,90,26 222,0,140,26 362,0,90,26 0,26,120,26 140,26,120,26 280,26,60,26 352,26,100,26 0,52,200,26 220,52,80,26 320,52,110,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,110,26,90 0,200,26,46 0,0,26,70 0,70,26,136 0,206,26,40 "
         "0,0,452,78 0,324,452,26 0,78,26,246 426,78,26,246"},
        {900, 650,
         "0,0,130,26 150,0,90,26 260,0,140,26 420,0,90,26 0,26,120,26 140,26,120,26 280,26,60,26 360,26,100,26 0,52,200,26 220,52,80,26 320,52,110,26 "
         "0,0,90,26 90,0,150,26 240,0,110,26 0,0,26,110 0,130,26,90 0,240,26,46 0,0,26,70 0,90,26,136 0,270,26,40 "
         "0,0,892,78 0,594,892,26 0,78,26,516 866,78,26,516"},
        {300, 700,
         "0,0,130,26 130,0,82,26 212,0,40,26 252,0,40,26 0,26,120,26 140,26,120,26 132,26,60,26 192,26,100,26 0,52,200,26 200,52,52,26 252,52,40,26 "
         "0,0,90,26 90,0,150,26 240,0,52,26 0,0,26,110 0,130,26,90 0,240,26,46 0,0,26,70 0,90,26,136 0,270,26,40 "
         "0,0,292,78 0,644,292,26 0,78,26,566 266,78,26,566"},
        {330, 700,
         "0,0,130,26 130,0,90,26 220,0,62,26 282,0,40,26 0,26,120,26 140,26,120,26 162,26,60,26 222,26,100,26 0,52,200,26 200,52,80,26 280,52,42,26 "
         "0,0,90,26 90,0,150,26 240,0,82,26 0,0,26,110 0,130,26,90 0,240,26,130 0,0,26,70 0,90,26,160 0,270,26,100 "
         "0,0,322,78 0,644,322,26 0,78,26,566 296,78,26,566"},
        {1000, 700,
         "0,0,130,26 150,0,90,26 260,0,62,26 420,0,40,26 0,26,120,26 140,26,120,26 280,26,60,26 360,26,100,26 0,52,200,26 220,52,80,26 320,52,42,26 "
         "0,0,90,26 90,0,150,26 240,0,82,26 0,0,26,110 0,130,26,90 0,240,26,130 0,0,26,70 0,90,26,160 0,270,26,100 "
         "0,0,992,78 0,644,992,26 0,78,26,566 966,78,26,566"},
    };
    // How a row gives way can be traced in the first top row, 130 + 90 + 140 + 90 = 450 long. In
    // 452 only the gaps close, to 2 and 0. In 412 the last bar gives up 38 and is 52 long. In 372
    // it stops at 40, the shortest length in the table, and the third bar gives the rest: 372 -
    // 130 - 90 - 40 = 112.
    for (const auto& step : steps) {
        // The frame takes the size without laying itself out.
        CRuzaDockManager::m_bLayoutSuspended = TRUE;
        // The sizes are those of a frame with an unpadded sizing border: the
        // padding is added, so that the client area is the table's.
        const int padding = 2 * ::GetSystemMetrics(SM_CXPADDEDBORDER);
        frame->SetWindowPos(NULL, 0, 0, step.width + padding, step.height + padding,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The flag is static and so shared by all dock managers; it is cleared before the one
        // layout this step is to measure.
        CRuzaDockManager::m_bLayoutSuspended = FALSE;
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
        // A mismatch does not stop the loop, but the later steps then start from the wrong places:
        // the first failure is the one to read.
        EXPECT_EQ(step.places, Places()) << step.width << " x " << step.height;
    }
}

// A layout at the same size fits the rows again: a bar that asks for more
// length without moving its window gets it, and a bar put over its
// neighbour is taken off it, however often the rows were fitted before.
TEST_F(DockResizePlaces, ALayoutAtTheSameSizeRefitsARowWhoseBarsChanged) {
    // Bars 14 and 15 are the first two of the left row: eleven bars on the top and three on the
    // bottom come before them.
    CPlacesBar* first = bars[14].get();  // the left dock bar's row
    CPlacesBar* second = bars[15].get();
    const auto place = [](CWnd* wnd) {
        CRect rect;
        wnd->GetWindowRect(rect);
        wnd->GetParent()->ScreenToClient(rect);
        return rect;
    };
    ASSERT_EQ(CRect(0, 0, 26, 110), place(first));
    ASSERT_EQ(CRect(0, 130, 26, 220), place(second));
    // Layouts with nothing to do come first, so that a row which took an unchanged size as a
    // reason not to fit would miss the changes below.
    for (int i = 0; i < 3; ++i)
        frame->GetDockManager()->AdjustDockingLayout(NULL);

    // From 110 to 150 the bar reaches past 130, where its neighbour starts. The neighbour moves
    // down by 20 and keeps its length of 90, which takes it from 150 to 240.
    first->SetLength(150);
    first->UpdateVirtualRect();
    frame->GetDockManager()->AdjustDockingLayout(NULL);
    EXPECT_EQ(CRect(0, 0, 26, 150), place(first)) << "the longer bar stretches";
    EXPECT_EQ(CRect(0, 150, 26, 240), place(second)) << "its neighbour gives way";

    frame->GetDockManager()->AdjustDockingLayout(NULL);
    // Puts the bar at 100 to 190, so that 50 of its pixels lie over the first bar, which ends at
    // 150. The layout has to bring it back to 150.
    second->SetWindowPos(NULL, 0, 100, 26, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    frame->GetDockManager()->AdjustDockingLayout(NULL);
    EXPECT_EQ(CRect(0, 150, 26, 240), place(second)) << "the bar put over its neighbour is pushed off it";
}
