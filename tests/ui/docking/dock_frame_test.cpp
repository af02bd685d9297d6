// A frame of the layer with dock bars on its four edges and toolbars in
// rows: docking by id, into a rectangle and next to another bar, the rows
// following their bars, the dock manager's look-ups and layout guards, and
// the recent docking position of a bar.
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "DockingTestInput.h"
#include "DockingTestPeer.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/toolbars/RuzaRecentDockInfo.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "controls/rebar.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a real frame window for each fixture test, docks and drags toolbar-like bars in it, and
// compares window rectangles, row lists and dock manager answers with worked-out values. Input and
// time are simulated: a helper injects mouse events or advances the manual clock, then pumps
// messages so that the windows react before anything is measured. The fixture owns the bars, while
// the frame deletes itself with its window, so teardown ends any drag, destroys the bars and then
// the frame. Static dock manager flags are shared between tests, so a test that sets one puts it
// back. Two tests of the recent docking records need no window.
constexpr UINT kDkFirstBarId = 0xEA00;
// These ids go to DockControlBar, whereas Edge() finds the same dock bars by their CBRS_ALIGN
// flag. The first test checks that the two ways agree.
constexpr UINT kDkTop = 0xE81B, kDkLeft = 0xE81C, kDkRight = 0xE81D, kDkBottom = 0xE81E;

// A toolbar-like bar of a fixed size: 120 x 26 along a horizontal edge,
// 26 x 120 along a vertical one.
class CDkBar : public CRuzaBaseToolBar {
public:
    // The first argument is ignored, so the bar asks for the same size whether or not it is asked
    // to stretch. The thickness is 26 in both directions, which is why the tests count dock bar
    // thickness in multiples of 26: 26, 52, 78.
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        // The callback runs before the size is returned, thus in the middle of a layout. The
        // tests' callbacks capture locals by reference, so they have to be cleared before those
        // locals go.
        if (onCalc)
            onCalc();
        return horizontal ? CSize(length, 26) : CSize(26, length);
    }
    // DockInNewRow reads this, but several tests write 120 out in their expected positions, so a
    // new default has to be carried over to them.
    int length = 120;
    // Called from the bar's own size query: the layout asks it again.
    std::function<void()> onCalc;
    // The command that closes the bar for good.
    static constexpr UINT kCloseCommand = 0xEAEE;
    // Sends the bar its closing command from its next mouse move.
    BOOL closeOnMove = FALSE;

protected:
    // The window is destroyed inside its own message handling. The C++ object stays, since the
    // fixture's vector owns it, and its handle can still be asked for afterwards.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kCloseCommand) {
            DestroyWindow();
            return TRUE;
        }
        return CRuzaBaseToolBar::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEMOVE && closeOnMove) {
            // Cleared before anything is passed on, so a mouse move arriving during the calls
            // below cannot send the command a second time.
            closeOnMove = FALSE;
            // The base class handles the move first, so a running drag has already acted on it
            // when the window goes. The result is kept in a local because the window no longer
            // exists when this returns.
            const LRESULT result = CRuzaBaseToolBar::WindowProc(message, wParam, lParam);
            // Sent rather than posted: the window is destroyed before this call returns, while the
            // move is still being handled further up the stack.
            SendMessage(WM_COMMAND, kCloseCommand, 0);
            return result;
        }
        return CRuzaBaseToolBar::WindowProc(message, wParam, lParam);
    }
};

// The result is in screen coordinates. Rectangles of the dock manager are in the frame's client
// area, so a test converts one of the two before comparing them.
CRect DkWindowRect(const CWnd* wnd) {
    CRect rect;
    wnd->GetWindowRect(rect);
    return rect;
}

class DockFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is switched before the frame exists, so whatever the windows time from their
        // creation on runs on the test's clock.
        TavSetManualClock(TRUE, 3000000);
        TavResetInput();
        // Parks the mouse at the screen's corner, outside the frame, which starts at (50, 50), so
        // no test begins with the mouse over a bar.
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        BuildFrame();
    }
    void TearDown() override {
        // The windows go while the clock is still manual and the input still simulated; both are
        // handed back afterwards.
        DropFrame();
        TavResetInput();
        TavSetManualClock(FALSE);
    }
    void BuildFrame() {
        // The pointer is not owned here: destroying the window frees the object, so a test that
        // closes the frame has to set this to null itself.
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        // When this fails during SetUp, gtest skips the test body and still runs TearDown, which
        // copes with a frame that has no window.
        ASSERT_TRUE(frame->Create(NULL, _T("docking"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650)));
        // Has to come before any docking: it gives the frame its dock bars on the four edges,
        // which the tests then look up with Edge().
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        dockingtest::Pump();
    }
    void DropFrame() {
        // Lets go of the left button first, because a failed ASSERT may have left a test in the
        // middle of a drag.
        ReleaseAtDk(CPoint(0, 0));
        // Bars that a test destroyed itself have a null handle and are skipped. The others are
        // destroyed before the frame, while their parent windows still exist.
        for (auto& each : bars)
            if (each->GetSafeHwnd() != NULL)
                each->DestroyWindow();
        // Every pointer MakeBar handed out is invalid from here on, and the ids start again at the
        // first one because they follow the vector's size.
        bars.clear();
        // The null check serves the test whose frame closed itself. Calling GetSafeHwnd on a frame
        // already deleted would read freed memory, hence the rule that such a test nulls the
        // pointer.
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        frame = nullptr;
        dockingtest::Pump();
    }
    // Points are screen coordinates here and in the two helpers below. The pump delivers the move
    // before the caller goes on, so one call is one move for the window under the mouse.
    static void MoveToDk(CPoint p) {
        TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        dockingtest::Pump();
    }
    static void PressAtDk(CPoint p) {
        TavAdvanceClock(1000);  // never part of a double click
        // The move and the press go in as one input, so the button goes down at p wherever the
        // mouse was before.
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        dockingtest::Pump();
    }
    static void ReleaseAtDk(CPoint p) {
        // Here too the mouse moves to p as part of the release, so a drag ends at p even if the
        // last glide stopped elsewhere.
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y);
        dockingtest::Pump();
    }
    // Moves in steps of at most 5 pixels, as a hand does.
    static void GlideDk(CPoint from, CPoint to) {
        // The added 1 keeps the divisor above zero when both points are equal and each step within
        // 5 pixels. A distance of 24 gives 24 / 5 + 1 = 5 steps, at 4, 9, 14, 19 and 24.
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 5 + 1;
        // Counting starts at 1 because the caller has already pressed at the starting point; the
        // last step lands exactly on the target.
        for (int i = 1; i <= steps; ++i)
            MoveToDk(CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
    }
    // Docks the bar into a new row after the dock bar's last one.
    void DockInNewRow(CDkBar* bar, CRuzaDockBar* dockBar) {
        // An empty row is added first, so the dock bar grows by 26 and the rectangle below falls
        // into a row that exists already. NULL as the position puts it after the last one.
        dockBar->InsertRow(NULL, 26);
        // Read after the insertion, since the dock bar's bottom has moved. With one row before, it
        // is now 52 high and the strip taken below covers 26 to 52.
        CRect below = DkWindowRect(dockBar);
        // Cuts a horizontal strip off the bottom, so this helper suits the top and bottom dock
        // bars, not the side ones.
        below.top = below.bottom - 26;
        below.right = below.left + bar->length;
        frame->DockControlBar(bar, dockBar->GetDockBarID(), below);
    }
    // Creates a bar that may float and dock at any edge, but docks it nowhere yet. It returns null
    // if the window cannot be created, in which case the object is freed and no id is used up.
    CDkBar* MakeBar() {
        auto made = std::make_unique<CDkBar>();
        // The id follows the number of bars made so far. Destroyed bars stay in the vector, so
        // their ids are not given out again before DropFrame.
        const UINT id = kDkFirstBarId + (UINT)bars.size();
        if (!made->Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 120, 26), frame, id,
                          RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE))
            return nullptr;
        made->EnableDocking(CBRS_ALIGN_ANY);
        // The vector holds pointers, so it may grow without moving the bars themselves, and
        // pointers returned earlier stay good.
        bars.push_back(std::move(made));
        return bars.back().get();
    }
    // Four bars docked on the top edge, 150 pixels apart in one row.
    std::vector<CDkBar*> DockFourInTheTopRow() {
        std::vector<CDkBar*> row;
        for (int i = 0; i < 4; ++i)
            row.push_back(MakeBar());
        // The first bar is docked without a rectangle and serves as the reference for the other
        // three.
        frame->DockControlBar(row[0], kDkTop);
        for (int i = 1; i < 4; ++i) {
            CRect at = DkWindowRect(row[0]);
            // Measured from the first bar every time, so errors cannot add up. With bars 120 long
            // the starts lie at 0, 150, 300 and 450 from it, with gaps of 30, and the row reaches
            // to 570.
            at.OffsetRect(150 * i, 0);
            frame->DockControlBar(row[i], kDkTop, at);
        }
        // Forces a full layout before the caller measures, so the positions it records are settled
        // ones.
        Manager().AdjustDockingLayout(NULL);
        dockingtest::Pump();
        return row;
    }
    // Where each bar starts in the dock bar's client area.
    static std::vector<int> Leads(const CRuzaDockBar* dockBar, const std::vector<CDkBar*>& row) {
        std::vector<int> lead;
        for (CDkBar* bar : row) {
            CRect rect = DkWindowRect(bar);
            dockBar->ScreenToClient(rect);
            lead.push_back(rect.left);
        }
        return lead;
    }
    // Fetched from the frame on every call, because some tests replace the frame and its manager
    // half-way through.
    CRuzaDockManager& Manager() { return *frame->GetDockManager(); }
    // TRUE searches from the head of the list, where the plain dock bar precedes the auto-hide one
    // of the same edge. The answer is null once that dock bar is destroyed.
    CRuzaDockBar* Edge(DWORD alignment) { return Manager().FindControlBarByID(alignment, TRUE); }
    // Measures across the rows: the height for a top or bottom dock bar, the width for a side one.
    static int Thickness(const CRuzaDockBar* dockBar) {
        const CRect rect = DkWindowRect(dockBar);
        return dockBar->IsHorizontal() ? rect.Height() : rect.Width();
    }
    // Walks the rows in order and asks each whether it holds the bar. It answers -1 for a bar in
    // no row, unlike CRuzaDockBar::FindRowIndex, whose 0 may mean the first row or an unknown one.
    static int RowIndexOf(const CRuzaDockBar* dockBar, const CRuzaControlBar* bar) {
        int index = 0;
        for (POSITION pos = dockBar->GetRows().GetHeadPosition(); pos != NULL; ++index)
            if (static_cast<CRuzaDockBarRow*>(dockBar->GetRows().GetNext(pos))->HasControlBar(bar))
                return index;
        return -1;
    }

    CRuzaFrameWnd* frame = nullptr;
    // Index i holds the bar with id kDkFirstBarId + i. Destroyed bars keep their place until
    // DropFrame.
    std::vector<std::unique_ptr<CDkBar>> bars;
};

}  // namespace

TEST_F(DockFrame, BarsDockedByIdGoToTheirEdgeAndTheDockBarTakesTheirThickness) {
    const struct {
        UINT id;
        DWORD alignment;
    } cases[] = {{kDkTop, CBRS_ALIGN_TOP}, {kDkBottom, CBRS_ALIGN_BOTTOM},
                 {kDkLeft, CBRS_ALIGN_LEFT}, {kDkRight, CBRS_ALIGN_RIGHT}};
    // The bars of earlier cases stay docked, so after the loop all four edges hold one row each;
    // the check on the remaining area relies on that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CDkBar* bar = MakeBar();
        ASSERT_NE(nullptr, bar);
        frame->DockControlBar(bar, c.id);
        CRuzaDockBar* dockBar = Edge(c.alignment);
        ASSERT_NE(nullptr, dockBar);
        EXPECT_EQ(c.id, dockBar->GetDockBarID());
        EXPECT_EQ(dockBar, bar->GetParentDockBar());
        EXPECT_EQ(c.alignment, bar->GetCurrentAlignment());
        EXPECT_EQ(26, Thickness(dockBar)) << "one row of the bar's thickness";
        EXPECT_TRUE(dockBar->IsWindowVisible());
    }
    // The view gets what the four dock bars leave.
    CRect client;
    frame->GetClientRect(client);
    // Takes 26 off each of the four sides, one row per edge. The dock manager's rectangles are in
    // the frame's client coordinates, so no conversion is needed.
    client.DeflateRect(26, 26);
    EXPECT_EQ(client, Manager().GetInnerDockRect());
    EXPECT_EQ(client, Manager().GetOuterDockRect()) << "no resizable bars: the outer area is the inner one";
}

TEST_F(DockFrame, ABarDockedIntoARectangleOrNextToAnotherSharesItsRow) {
    CDkBar* first = MakeBar();
    CDkBar* second = MakeBar();
    CDkBar* third = MakeBar();
    CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
    frame->DockControlBar(first, kDkTop);
    CRect at = DkWindowRect(first);
    // The first bar is 120 long, so a shift of 300 leaves a gap of 180 before the second one,
    // enough for the third to fit in.
    at.OffsetRect(300, 0);
    frame->DockControlBar(second, kDkTop, at);
    EXPECT_EQ(first->GetDockBarRow(), second->GetDockBarRow());
    EXPECT_EQ(at.left, DkWindowRect(second).left) << "placed at the rectangle";

    // The third bar is first attached to the dock bar; the next call then gives it a place in the
    // row of the second.
    third->AttachToDockBar(top, RUZA_DM_RECT);
    ASSERT_TRUE(top->DockControlBarNextTo(third, second));
    CRuzaDockBarRow* row = CRuzaDockBarRow::Of(second->GetDockBarRow());
    EXPECT_EQ(row, third->GetDockBarRow());
    EXPECT_EQ(1, top->GetRows().GetCount());
    EXPECT_LE(DkWindowRect(third).right, DkWindowRect(second).left) << "just before the other bar";
    const CObList& docked = top->GetDockedBars();
    EXPECT_EQ(docked.Find(third) != NULL && docked.Find(second) != NULL, TRUE);
    // Checks the order of the list as well as the place on screen: the entry following the third
    // bar has to be the second one.
    POSITION pos = docked.Find(third);
    docked.GetNext(pos);
    EXPECT_EQ(second, pos != NULL ? docked.GetAt(pos) : nullptr) << "listed just before it";

    CDkBar* stranger = MakeBar();
    EXPECT_FALSE(top->DockControlBarNextTo(stranger, stranger)) << "a bar in no row";
}

// A rectangle that lies in no row, above the dock bar or below it: the bar
// takes a new row after the others.
TEST_F(DockFrame, ABarDockedIntoARectangleInNoRowTakesANewLastRow) {
    // The shifts go well past a dock bar that is one row of 26 high, so the rectangle meets no row
    // on either side.
    for (const int dy : {-100, 100}) {
        CDkBar* first = MakeBar();
        CDkBar* second = MakeBar();
        CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
        frame->DockControlBar(first, kDkTop);
        CRect at = DkWindowRect(first);
        at.OffsetRect(200, dy);
        frame->DockControlBar(second, kDkTop, at);
        ASSERT_NE(nullptr, second->GetDockBarRow()) << dy;
        EXPECT_NE(first->GetDockBarRow(), second->GetDockBarRow()) << dy;
        const CObList& rows = top->GetRows();
        ASSERT_FALSE(rows.IsEmpty());
        // The list holds CObject pointers, so the row is converted to the same type before the
        // addresses are compared.
        EXPECT_EQ(static_cast<CObject*>(CRuzaDockBarRow::Of(second->GetDockBarRow())), rows.GetTail()) << dy;
        EXPECT_EQ(static_cast<CObject*>(CRuzaDockBarRow::Of(first->GetDockBarRow())), rows.GetHead()) << dy;
        // Empties the dock bar again. The next pass expects its first bar in the head row, which
        // holds only if no row is left over from this one.
        first->DestroyWindow();
        second->DestroyWindow();
    }
}

// The frame made narrower (its own layout): the gaps of a row close from
// its end, each bar going no further than the bars after it need; made
// wider again, every bar goes back to where it was put.
TEST_F(DockFrame, ARowGivesWayToANarrowerFrameAndGoesBackWhenItWidens) {
    CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
    const std::vector<CDkBar*> row = DockFourInTheTopRow();
    const auto leads = [&] { return Leads(top, row); };
    const std::vector<int> placed = leads();
    // Three steps of 150 between the first start and the last.
    ASSERT_EQ(placed.back() - placed.front(), 450) << "the bars lie where they were put";
    for (CDkBar* bar : row)
        ASSERT_EQ(row[0]->GetDockBarRow(), bar->GetDockBarRow());

    const CRect wide = DkWindowRect(frame);
    CRect full;
    top->GetClientRect(full);
    // Dock bar lengths between the bars' own and their extent as put.
    for (const int length : {560, 530, 490}) {
        // The frame is narrowed by the same amount as the dock bar has to lose, so the dock bar
        // ends up exactly this long whatever the frame's borders take.
        const int narrower = full.Width() - length;
        frame->SetWindowPos(NULL, 0, 0, wide.Width() - narrower, wide.Height(),
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        dockingtest::Pump();
        CRect dock;
        top->GetClientRect(dock);
        // The two bounds make the case a real one: more than 480, so no bar has to shrink, and
        // less than the row's extent as placed, so something has to move.
        ASSERT_GT(dock.Width(), 4 * 120) << "room for the bars without the gaps";
        ASSERT_LT(dock.Width(), placed.back() + 120) << "the last bar must give way";
        // Each bar goes no further back than the bars after it need.
        std::vector<int> expected(placed);
        // Works from the end of the row backwards. With starts at 0, 150, 300, 450 and a length of
        // 530, the last bar goes to 410, the third to min(300, 290) = 290, and the second stays at
        // 150 because min(150, 170) leaves it there.
        int end = dock.right;
        for (int i = 3; i >= 0; --i) {
            expected[i] = std::min(placed[i], end - 120);
            end = expected[i];
        }
        EXPECT_EQ(leads(), expected) << length;

        frame->SetWindowPos(NULL, 0, 0, wide.Width(), wide.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        dockingtest::Pump();
        // Checked in every pass: the starting places have to survive repeated narrowing without
        // drifting.
        EXPECT_EQ(leads(), placed) << length;
    }
}

// Narrower than the bars themselves, the row shrinks them; widened again
// step by step while still too short for them, they stretch back by the
// whole change: the row stays full.
TEST_F(DockFrame, BarsShrunkByANarrowFrameStretchBackAsItWidens) {
    CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
    const std::vector<CDkBar*> row = DockFourInTheTopRow();
    const CRect wide = DkWindowRect(frame);
    CRect full;
    top->GetClientRect(full);
    // Resizes the frame by the difference between the wanted and the original dock bar length, so
    // the argument is the dock bar's length rather than the frame's.
    auto resize = [&](int length) {
        frame->SetWindowPos(NULL, 0, 0, wide.Width() - (full.Width() - length), wide.Height(),
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        dockingtest::Pump();
    };
    // The four bars need 480 in all, so at 300 closing the gaps cannot be enough.
    resize(300);
    int total = 0;
    for (CDkBar* bar : row)
        total += DkWindowRect(bar).Width();
    ASSERT_LT(total, 4 * 120) << "the bars shrank";
    // All three lengths are above 300 and below 480: the row grows at every step but is still too
    // short for the bars' full lengths.
    for (const int length : {360, 440, 470}) {
        resize(length);
        CRect dock;
        top->GetClientRect(dock);
        ASSERT_EQ(length, dock.Width());
        CRect last = DkWindowRect(row[3]);
        top->ScreenToClient(last);
        // The end of the last bar and the sum of the lengths are tested together: the first shows
        // there is no gap at the end, the second that none hides between the bars.
        EXPECT_EQ(dock.right, last.right) << length << ": no gap at the row's end";
        total = 0;
        for (CDkBar* bar : row)
            total += DkWindowRect(bar).Width();
        EXPECT_EQ(length, total) << length << ": the bars fill the row";
    }
}

TEST_F(DockFrame, AHiddenBarTakesNoRoomWhenItsRowGivesWayAndGoesBack) {
    CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
    const std::vector<CDkBar*> row = DockFourInTheTopRow();
    // The bar is hidden after all four were placed, so its old room lies between two shown bars.
    row[1]->ShowControlBar(FALSE, FALSE, FALSE);
    dockingtest::Pump();
    ASSERT_EQ(row[0]->GetDockBarRow(), row[1]->GetDockBarRow()) << "hidden, the bar keeps its row";
    const auto leads = [&] { return Leads(top, row); };
    const std::vector<int> placed = leads();
    const CRect wide = DkWindowRect(frame);
    CRect full;
    top->GetClientRect(full);
    // Room for the three shown bars, not for four.
    frame->SetWindowPos(NULL, 0, 0, wide.Width() - (full.Width() - 400), wide.Height(),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    dockingtest::Pump();
    CRect dock;
    top->GetClientRect(dock);
    // The three shown bars need 360 and fit into 400, while four would need 480. If the hidden one
    // still counted, the others would have to shrink.
    ASSERT_EQ(400, dock.Width());
    std::vector<int> expected(placed);
    // Same backward walk as for the full row, with bar 1 left out. With starts at 0, 300 and 450
    // the results are 280 for bar 3, min(300, 160) = 160 for bar 2, and 0 for bar 0.
    int end = dock.right;
    for (int i : {3, 2, 0}) {
        expected[i] = std::min(placed[i], end - 120);
        end = expected[i];
    }
    const std::vector<int> narrow = leads();
    // Only shown bars are compared; where the hidden one lies meanwhile is not laid down by this
    // test.
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(expected[i], narrow[i]) << i;
        EXPECT_EQ(120, DkWindowRect(row[i]).Width()) << i << " keeps its length";
    }
    frame->SetWindowPos(NULL, 0, 0, wide.Width(), wide.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    dockingtest::Pump();
    const std::vector<int> back = leads();
    for (int i : {0, 2, 3})
        EXPECT_EQ(placed[i], back[i]) << i;
}

TEST_F(DockFrame, RowsHiddenShownAndRemovedCarryTheDockBarsThickness) {
    CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
    CDkBar* first = MakeBar();
    CDkBar* second = MakeBar();
    CDkBar* third = MakeBar();
    frame->DockControlBar(first, kDkTop);
    DockInNewRow(second, top);
    DockInNewRow(third, top);
    ASSERT_EQ(3, top->GetRows().GetCount());
    // Three rows of 26 each.
    ASSERT_EQ(78, Thickness(top));
    EXPECT_EQ(2, RowIndexOf(top, third));
    // Remembered as a screen position, so the checks below see the third bar move by one row and
    // come back.
    const int thirdTop = DkWindowRect(third).top;

    second->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_EQ(52, Thickness(top)) << "a hidden row adds no thickness";
    EXPECT_EQ(thirdTop - 26, DkWindowRect(third).top) << "the rows after it move up";
    // The inner rectangle starts where the top dock bar ends, so the freed thickness has to reach
    // the view's area too.
    EXPECT_EQ(Manager().GetInnerDockRect().top, 52);

    second->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_EQ(78, Thickness(top));
    EXPECT_EQ(thirdTop, DkWindowRect(third).top);

    // The middle row loses its last bar: it goes and the rest close up.
    second->DestroyWindow();
    dockingtest::Pump();
    EXPECT_EQ(2, top->GetRows().GetCount());
    EXPECT_EQ(52, Thickness(top));
    EXPECT_EQ(thirdTop - 26, DkWindowRect(third).top);
    // The third bar's row was at index 2 and has moved to 1 after the middle row went.
    EXPECT_EQ(1, top->FindRowIndex(CRuzaDockBarRow::Of(third->GetDockBarRow())));
}

TEST_F(DockFrame, LookUpsFindDockBarsFromEitherEndAndFilterByExactClass) {
    // Adds one auto-hide dock bar per edge to the four plain ones, which gives the eight edge bars
    // counted below.
    ASSERT_TRUE(Manager().EnableAutoHideBars(CBRS_ALIGN_ANY));
    EXPECT_EQ((DWORD)CBRS_ALIGN_ANY, Manager().GetEnabledAutoHideAlignment());
    CDkBar* bar = MakeBar();
    frame->DockControlBar(bar, kDkLeft);
    for (DWORD edge : {(DWORD)CBRS_ALIGN_LEFT, (DWORD)CBRS_ALIGN_TOP, (DWORD)CBRS_ALIGN_RIGHT,
                       (DWORD)CBRS_ALIGN_BOTTOM}) {
        SCOPED_TRACE(edge);
        CRuzaDockBar* head = Manager().FindControlBarByID(edge, TRUE);
        // FALSE searches from the tail. The extra border flag is no alignment, and the look-up has
        // to find the edge in spite of it.
        CRuzaDockBar* tail = Manager().FindControlBarByID(edge | CBRS_BORDER_BOTTOM, FALSE);
        ASSERT_NE(nullptr, head);
        ASSERT_NE(nullptr, tail);
        EXPECT_FALSE(head->IsKindOf(RUNTIME_CLASS(CRuzaAutoHideDockBar))) << "the edge's dock bar comes first";
        EXPECT_TRUE(tail->IsKindOf(RUNTIME_CLASS(CRuzaAutoHideDockBar))) << "its auto-hide dock bar follows";
    }
    EXPECT_EQ(nullptr, Manager().FindControlBarByID(0, TRUE));

    // Edge bars precede every other bar of the list.
    const CObList& listed = Manager().GetControlBars();
    // Four edges with two dock bars each. The docked toolbar is not in this list, although the
    // unfiltered query further down counts it as the ninth bar.
    ASSERT_EQ(8, listed.GetCount());

    const struct {
        const char* name;
        CRuntimeClass* filter;
        int count;
    } cases[] = {{"dock bars only, not the derived auto-hide ones", RUNTIME_CLASS(CRuzaDockBar), 4},
                 {"auto-hide dock bars", RUNTIME_CLASS(CRuzaAutoHideDockBar), 4},
                 {"a base class matches nothing", RUNTIME_CLASS(CRuzaControlBar), 0},
                 {"no filter: the bar and the eight edge bars", NULL, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CObList found;
        // The class has to match exactly: the auto-hide class derives from the plain one, and yet
        // each filter yields 4 rather than 8 for the base.
        Manager().GetControlBarList(found, TRUE, c.filter, TRUE);
        EXPECT_EQ(c.count, found.GetCount());
    }
    EXPECT_EQ(Edge(CBRS_ALIGN_LEFT), Manager().FindDockBarForWindow(bar));
    EXPECT_EQ(nullptr, Manager().FindDockBarForWindow(frame));
    // The toolbar is found by its control id even though the manager's own list does not hold it;
    // the dock bar it lies in leads to it.
    EXPECT_EQ(bar, Manager().FindBarByID(bar->GetDlgCtrlID(), FALSE));
    EXPECT_EQ(nullptr, Manager().FindBarByID(0xEFFF, TRUE));
}

TEST_F(DockFrame, TheBarUnderAPointNeedsNoBarToExclude) {
    CDkBar* bar = MakeBar();
    frame->DockControlBar(bar, kDkTop);
    const CRect top = DkWindowRect(Edge(CBRS_ALIGN_TOP));
    const CPoint inside = top.CenterPoint();
    // The point is in screen coordinates, and a null exclusion has to be accepted.
    EXPECT_EQ(Edge(CBRS_ALIGN_TOP), Manager().ControlBarFromPoint(inside, 0, TRUE, NULL, TRUE, NULL));
    EXPECT_EQ(nullptr, Manager().ControlBarFromPoint(inside, 0, TRUE, NULL, TRUE, Edge(CBRS_ALIGN_TOP)))
        << "the excluded bar is passed over";
    const CPoint below(inside.x, top.bottom + 10);
    // Ten pixels below the dock bar with a sensitivity of 0 finds nothing. The next call, with 15,
    // reaches back to it.
    EXPECT_EQ(nullptr, Manager().ControlBarFromPoint(below, 0, TRUE, NULL, TRUE, NULL));
    EXPECT_EQ(Edge(CBRS_ALIGN_TOP), Manager().ControlBarFromPoint(below, 15, FALSE, NULL, TRUE, NULL))
        << "within the sensitivity";
}

TEST_F(DockFrame, TheDockSiteAtAPointIsTheFrameEdgeTheBarMayDockTo) {
    frame->RecalcLayout();
    CRect inner = Manager().GetInnerDockRect();
    // The manager gives the rectangle in client coordinates, while the search takes a screen
    // point.
    frame->ClientToScreen(inner);
    // Three pixels outside the inner rectangle, well within the sensitivity of 15 passed below.
    const CPoint nearLeft(inner.left - 3, inner.CenterPoint().y);  // just outside the docking area
    const CPoint middle = inner.CenterPoint();
    // A status of 2 stands for a frame edge that the bar may dock to, and 0 for no place at all.
    // The second case keeps the point of the first and takes away the left edge, so only the
    // permission decides.
    const struct {
        const char* name;
        CPoint point;
        DWORD allowed;
        int status;
    } cases[] = {{"near the left edge", nearLeft, CBRS_ALIGN_ANY, 2},
                 {"near the left edge, left not allowed", nearLeft, CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT, 0},
                 {"in the middle of the frame", middle, CBRS_ALIGN_ANY, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a made-up non-null pointer, so finding null afterwards proves that the call
        // wrote it. It is compared and never followed.
        CRuzaBaseControlBar* target = reinterpret_cast<CRuzaBaseControlBar*>(1);
        EXPECT_EQ(c.status, Manager().FindDockSiteAtPoint(c.point, 15, c.allowed, target, NULL, NULL));
        EXPECT_EQ(nullptr, target) << "the frame edge is no bar";
    }
}

TEST_F(DockFrame, AdjustRectToClientAreaKeepsABarWithinHalfTheDockingArea) {
    // Overrides the client area with round numbers, so half of it is 400 across and 300 down
    // whatever size the real frame has.
    Manager().SetClientAreaBounds(CRect(0, 0, 800, 600));
    Manager().AdjustDockingLayout(NULL);
    ASSERT_EQ(800, Manager().GetInnerDockRect().Width());
    // A side bar is cut to 400 wide, a top or bottom one to 300 high, and the side lying on the
    // frame edge stays: right, 700 - 400 = 300; bottom, 500 - 300 = 200. At exactly 400 the answer
    // is TRUE though the rectangle does not change, so TRUE means the limit is reached, not that
    // something was cut.
    const struct {
        const char* name;
        CRect rect;
        DWORD alignment;
        BOOL answer;
        CRect expected;
    } cases[] = {
        {"left, 500 wide", CRect(10, 0, 510, 100), CBRS_ALIGN_LEFT, TRUE, CRect(10, 0, 410, 100)},
        {"left, 300 wide", CRect(10, 0, 310, 100), CBRS_ALIGN_LEFT, FALSE, CRect(10, 0, 310, 100)},
        {"left, 400 wide", CRect(10, 0, 410, 100), CBRS_ALIGN_LEFT, TRUE, CRect(10, 0, 410, 100)},
        {"right keeps its right side", CRect(100, 0, 700, 100), CBRS_ALIGN_RIGHT, TRUE, CRect(300, 0, 700, 100)},
        {"top, 350 high", CRect(0, 20, 100, 370), CBRS_ALIGN_TOP, TRUE, CRect(0, 20, 100, 320)},
        {"bottom keeps its bottom", CRect(0, 100, 100, 500), CBRS_ALIGN_BOTTOM, TRUE, CRect(0, 200, 100, 500)},
        {"top, lower than the share", CRect(0, 0, 100, 200), CBRS_ALIGN_TOP, FALSE, CRect(0, 0, 100, 200)},
        {"no edge", CRect(0, 0, 700, 700), 0, FALSE, CRect(0, 0, 700, 700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRect rect = c.rect;
        EXPECT_EQ(c.answer, Manager().AdjustRectToClientArea(rect, c.alignment));
        EXPECT_EQ(c.expected, rect);
    }
    Manager().SetClientAreaBounds(CRect(0, 0, 0, 0));
}

TEST_F(DockFrame, NoLayoutWhileSuspendedSizingOrMinimizedAndNoneInsideAnother) {
    CDkBar* bar = MakeBar();
    frame->DockControlBar(bar, kDkBottom);
    CRuzaDockBar* bottom = Edge(CBRS_ALIGN_BOTTOM);
    const CRect placed = DkWindowRect(bottom);
    const CRect smaller(0, 0, 400, 300);

    // A static flag, valid for every dock manager, so it is cleared straight after the call and
    // before any check.
    CRuzaDockManager::m_bLayoutSuspended = TRUE;
    // Without the new bounds a layout would change nothing, and the test could not tell one that
    // ran from one that was held back.
    Manager().SetClientAreaBounds(smaller);
    Manager().AdjustDockingLayout(NULL);
    CRuzaDockManager::m_bLayoutSuspended = FALSE;
    EXPECT_EQ(placed, DkWindowRect(bottom)) << "suspended";

    // The sizing flag belongs to this manager. The smaller bounds are still set, so a layout here
    // would move the bottom dock bar.
    Manager().SetSizeFrame(TRUE);
    Manager().RecalcFrameLayout(TRUE);
    Manager().SetSizeFrame(FALSE);
    EXPECT_EQ(placed, DkWindowRect(bottom)) << "the frame is sizing";

    frame->ShowWindow(SW_MINIMIZE);
    dockingtest::Pump();
    ASSERT_TRUE(frame->IsIconic());
    // Taken after minimizing, because the minimized state may itself have moved the window; just
    // the call below must not.
    const CRect minimized = DkWindowRect(bottom);
    Manager().AdjustDockingLayout(NULL);
    EXPECT_EQ(minimized, DkWindowRect(bottom)) << "a minimized frame gets no layout";
    frame->ShowWindow(SW_RESTORE);
    dockingtest::Pump();
    Manager().AdjustDockingLayout(NULL);
    CRect expected = smaller;
    // The bottom dock bar covers the last 26 pixels of the 400 x 300 override, from 274 to 300,
    // before the conversion to the screen.
    expected.top = expected.bottom - 26;
    frame->ClientToScreen(expected);
    EXPECT_EQ(expected, DkWindowRect(bottom)) << "restored, the next layout runs in the client area override";

    // A layout asked for from inside a layout returns at once.
    int calls = 0;
    BOOL nestedSawLayout = FALSE;
    // Asks for a layout from within the bar's size query, which runs during a layout.
    bar->onCalc = [&] {
        ++calls;
        nestedSawLayout = Manager().IsInLayout();
        // Ends the recursion if the guard ever stops working, so the test fails on the count below
        // instead of overflowing the stack.
        if (calls < 50)
            Manager().AdjustDockingLayout(NULL);
    };
    Manager().AdjustDockingLayout(NULL);
    // The callback refers to the two locals above and must not outlive them.
    bar->onCalc = nullptr;
    EXPECT_TRUE(nestedSawLayout);
    // A bound rather than an exact number, since one layout may ask a bar for its size several
    // times.
    EXPECT_LT(calls, 10) << "no layout inside a layout";
    EXPECT_FALSE(Manager().IsInLayout());
    Manager().SetClientAreaBounds(CRect(0, 0, 0, 0));
}

TEST_F(DockFrame, DraggedAcrossItsRowABarOpensANewRowAndJoinsAnotherOne) {
    CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
    CDkBar* first = MakeBar();
    CDkBar* second = MakeBar();
    frame->DockControlBar(first, kDkTop);
    CRect beside = DkWindowRect(first);
    beside.OffsetRect(200, 0);
    frame->DockControlBar(second, kDkTop, beside);
    ASSERT_EQ(first->GetDockBarRow(), second->GetDockBarRow());

    // Down by 20 pixels (more than two thirds of its thickness, less than
    // the row's height) with a sibling in the row: a new row after it.
    CPoint grab = DkWindowRect(second).TopLeft() + CSize(40, 5);
    PressAtDk(grab);
    GlideDk(grab, grab + CSize(0, 20));
    ReleaseAtDk(grab + CSize(0, 20));
    EXPECT_EQ(top, second->GetParentDockBar());
    EXPECT_EQ(2, top->GetRows().GetCount());
    EXPECT_EQ(1, RowIndexOf(top, second));
    EXPECT_EQ(52, Thickness(top));

    // Back up into the first row.
    grab = DkWindowRect(second).TopLeft() + CSize(40, 5);
    PressAtDk(grab);
    GlideDk(grab, grab - CSize(0, 24));
    ReleaseAtDk(grab - CSize(0, 24));
    EXPECT_EQ(first->GetDockBarRow(), second->GetDockBarRow());
    EXPECT_EQ(1, top->GetRows().GetCount()) << "the emptied row is gone";
    EXPECT_EQ(26, Thickness(top));

    // Up by 20 from a shared row: a new row before it.
    grab = DkWindowRect(second).TopLeft() + CSize(40, 20);
    PressAtDk(grab);
    GlideDk(grab, grab - CSize(0, 20));
    ReleaseAtDk(grab - CSize(0, 20));
    EXPECT_EQ(2, top->GetRows().GetCount());
    EXPECT_EQ(0, RowIndexOf(top, second));
    // The first bar's row has been pushed from index 0 to 1 by the new row before it.
    EXPECT_EQ(1, RowIndexOf(top, first));
}

// ---------------------------------------------------------------- the recent docking position

TEST(RecentDockInfo, ANewRecordHoldsTheDefaultsOfBothHalves) {
    // A record may be made without a bar. The expected values below are what a bar that was never
    // docked or floated reports.
    CRuzaRecentDockInfo info(NULL);
    EXPECT_EQ(CRect(10, 10, 110, 110), info.GetRecentFloatingRect());
    EXPECT_EQ((DWORD)CBRS_ALIGN_LEFT, info.GetRecentAlignment());
    EXPECT_EQ(0, info.GetRecentRowIndex());
    // Read through the test peer, -1 being the value for no tab.
    EXPECT_EQ(-1, CRuzaDockingTestPeer::GetRecentTabNumber(info));
    // The record keeps one set of values for the docked state and one for the floating state; both
    // start out the same.
    for (BOOL docked : {TRUE, FALSE}) {
        SCOPED_TRACE(docked);
        EXPECT_EQ(50, info.GetRecentDockedPercent(docked));
        EXPECT_TRUE(info.IsRecentLeftBar(docked));
        EXPECT_EQ(CRect(0, 0, 30, 30), info.GetRecentDockedRect(docked));
        EXPECT_EQ(nullptr, info.GetRecentContainer(docked));
        EXPECT_EQ(nullptr, info.GetRecentTabContainer(docked));
    }
    EXPECT_EQ(nullptr, info.GetRecentDefaultSlider());
    EXPECT_EQ(nullptr, info.GetRecentDockBar());
}

TEST(RecentDockInfo, StoredNodesAreCountedAndAssignmentCopiesWithoutCounting) {
    // Declared before the records, so that they outlive them: locals are destroyed in reverse
    // order.
    CRuzaBarContainer first, second;
    CRuzaRecentContainerInfo info;
    info.StoreDockInfo(&first, NULL, NULL);
    EXPECT_EQ(1, first.GetRefCount());
    EXPECT_EQ(&first, info.m_pRecentBarContainer);
    EXPECT_FALSE(info.m_bIsRecentLeftBar) << "no bar: not the node's left bar";
    info.StoreDockInfo(&second, NULL, NULL);
    // The node is still read after its count fell to 0. It lies on the stack, so reaching zero
    // must not delete it.
    EXPECT_EQ(0, first.GetRefCount()) << "the node named before loses its count";
    EXPECT_EQ(1, second.GetRefCount());

    CRuzaRecentContainerInfo copy;
    // The copy names the same node without adding to its count. Whoever changes this has to look
    // at the code that releases stored nodes as well.
    copy = info;
    EXPECT_EQ(&second, copy.m_pRecentBarContainer);
    EXPECT_EQ(1, second.GetRefCount()) << "the assignment does not count (kept as it is)";
    CRuzaRecentContainerInfo taken;
    taken.m_bIsRecentLeftBar = TRUE;
    // The handle belongs to no window; the test looks at the list's length alone.
    info.m_lstRecentListOfBars.AddTail((HWND)0x1234);
    taken.SetInfo(info);
    // One count for info and one for taken. The plain copy above names the node as well but is not
    // counted.
    EXPECT_EQ(2, second.GetRefCount()) << "SetInfo counts";
    EXPECT_TRUE(taken.m_bIsRecentLeftBar) << "SetInfo leaves the left-bar flag";
    EXPECT_EQ(1, taken.m_lstRecentListOfBars.GetCount());

    CRuzaRecentDockInfo source(NULL), target(NULL);
    source.SetRecentFloatingRect(CRect(1, 2, 3, 4));
    source.SetRecentAlignment(CBRS_ALIGN_BOTTOM);
    source.SetRecentDockedRect(TRUE, CRect(5, 6, 7, 8));
    // TRUE selects the docked half. The alignment comes along with it, while the floating
    // rectangle keeps its default even though the source has another one.
    target.SetInfo(TRUE, source);
    EXPECT_EQ((DWORD)CBRS_ALIGN_BOTTOM, target.GetRecentAlignment());
    EXPECT_EQ(CRect(5, 6, 7, 8), target.GetRecentDockedRect(TRUE));
    EXPECT_EQ(CRect(10, 10, 110, 110), target.GetRecentFloatingRect()) << "the floating half stays";
    EXPECT_EQ(CRect(0, 0, 30, 30), target.GetRecentDockedRect(FALSE));
}

TEST_F(DockFrame, ARecentDockBarThatIsGoneCountsAsNone) {
    // Made on the heap with auto-delete set, so destroying the window frees the object and the
    // record is left with a dock bar that no longer exists.
    auto* dockBar = new CRuzaDockBar;
    dockBar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(dockBar->Create(WS_CHILD | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), frame, 0));
    CRuzaRecentDockInfo info(NULL);
    info.SetRecentDock(dockBar, NULL);
    EXPECT_EQ(dockBar, info.GetRecentDockBar());
    dockBar->DestroyWindow();  // deletes the object
    // The pointer given to the record now leads to freed memory, so the record has to find out
    // that the dock bar is gone without reading it.
    EXPECT_EQ(nullptr, info.GetRecentDockBar());
}

TEST_F(DockFrame, TheRecentDefaultSliderIsASliderWindowOrNone) {
    auto* slider = new CRuzaSlider;  // deletes itself with its window
    ASSERT_TRUE(slider->CreateEx(0, WS_CHILD | CRuzaSlider::kStyleVertical, CRect(0, 0, 4, 40), frame, 0xE901));
    auto* dockBar = new CRuzaDockBar;
    dockBar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(dockBar->Create(WS_CHILD | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), frame, 0));
    // Kept while the window still exists, so that a stale handle can be tried after the loop.
    const HWND gone = dockBar->GetSafeHwnd();
    // The record stores a bare handle, and the look-up must answer with an object only if that
    // handle belongs to a slider. The second case is a docking bar of another class, the third no
    // bar at all.
    const struct {
        const char* what;
        HWND stored;
        CRuzaBaseControlBar* expected;
    } cases[] = {
        {"a slider", slider->GetSafeHwnd(), slider},
        {"another bar", dockBar->GetSafeHwnd(), nullptr},
        {"the frame", frame->GetSafeHwnd(), nullptr},
        {"no window", NULL, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record per case, so a slider found in the first one cannot linger into the next.
        CRuzaRecentDockInfo info(NULL);
        info.SetRecentDefaultSlider(c.stored);
        EXPECT_EQ(c.expected, info.GetRecentDefaultSlider());
    }
    dockBar->DestroyWindow();  // deletes the object
    CRuzaRecentDockInfo info(NULL);
    info.SetRecentDefaultSlider(gone);
    EXPECT_EQ(nullptr, info.GetRecentDefaultSlider()) << "a handle whose window went";
    slider->DestroyWindow();
}

TEST_F(DockFrame, RestoredRowIndexesNegativeHugeOrPastTheRowsOpenBoundedRows) {
    // The top edge starts with the resident's single row. Index 2 opens rows until it exists,
    // giving 3. The huge index may add no more than three rows to that one, giving 4, with the bar
    // in the last. Both negative indexes count as 0 and share the resident's row.
    const struct {
        const char* name;
        int index;
        int rows;  // rows of the top dock bar afterwards
        int row;   // the restored bar's row
    } cases[] = {{"negative", -5, 1, 0},
                 {"past the rows", 2, 3, 2},
                 // Three bars in the frame: at most three new rows.
                 {"huge", 0x7FFFFFFF, 4, 3},
                 {"most negative", (int)0x80000000, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows opened by one case would spoil the counts of the next, so every case gets a new
        // frame.
        DropFrame();
        BuildFrame();
        CDkBar* resident = MakeBar();
        CDkBar* restored = MakeBar();
        CDkBar* other = MakeBar();
        frame->DockControlBar(resident, kDkTop);
        frame->DockControlBar(restored, kDkBottom);
        frame->DockControlBar(other, kDkLeft);
        CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
        restored->RecentDockInfo().SetRecentRowIndex(c.index);
        // The stored index counts as a restored one just while this static flag is set. It is
        // cleared before the checks, because it holds for every frame.
        CRuzaDockManager::m_bRestoringDockState = TRUE;
        restored->DockControlBar(top, NULL, RUZA_DM_RECT);
        CRuzaDockManager::m_bRestoringDockState = FALSE;
        EXPECT_EQ(top, restored->GetParentDockBar());
        EXPECT_EQ(c.rows, top->GetRows().GetCount());
        EXPECT_EQ(c.row, RowIndexOf(top, restored));
        // The bar left the bottom dock bar for the top one: no dock bar
        // but its own lists it.
        EXPECT_EQ(nullptr, Edge(CBRS_ALIGN_BOTTOM)->GetDockedBars().Find(restored));
        // The bar was alone in its row at the bottom, so that row has to go when it leaves.
        EXPECT_EQ(0, Edge(CBRS_ALIGN_BOTTOM)->GetRows().GetCount());
    }
}

// A docked bar saves the row it lies in now, so that a restored layout puts
// it back in that row rather than the first.
TEST_F(DockFrame, ADockedBarSavesTheRowItLiesIn) {
    CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
    CDkBar* first = MakeBar();
    CDkBar* second = MakeBar();
    frame->DockControlBar(first, kDkTop);
    DockInNewRow(second, top);
    ASSERT_EQ(1, RowIndexOf(top, second));
    // Puts a wrong index into the record on purpose: the bar lies in row 1, and saving has to take
    // the index from there.
    second->RecentDockInfo().SetRecentRowIndex(0);
    ASSERT_TRUE(second->SaveState(_T("Software\\RuzaRowTest\\"), 7, 0x51));
    // Set back to 0 once more, so the 1 read below can have come from the saved state alone.
    second->RecentDockInfo().SetRecentRowIndex(0);
    ASSERT_TRUE(second->LoadState(_T("Software\\RuzaRowTest\\"), 7, 0x51));
    EXPECT_EQ(1, second->GetRecentDockInfo().GetRecentRowIndex());
}

TEST_F(DockFrame, ARowMadeWhereARecentRowWasFreedIsNotTakenForIt) {
    CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
    CDkBar* resident = MakeBar();
    CDkBar* wanderer = MakeBar();
    CDkBar* newcomer = MakeBar();
    frame->DockControlBar(resident, kDkTop);
    DockInNewRow(wanderer, top);
    ASSERT_EQ(1, RowIndexOf(top, wanderer));
    // Kept for comparing addresses and not followed after the row is gone.
    const CRuzaDockBarRow* freed = CRuzaDockBarRow::Of(wanderer->GetDockBarRow());
    // Records the row and its index while the bar still lies in it; the double-click docking at
    // the end uses this record.
    wanderer->StoreRecentDockInfo();
    ASSERT_TRUE(wanderer->FloatControlBar(CRect(300, 300, 420, 326), RUZA_DM_PLAIN, TRUE));
    ASSERT_EQ(1, top->GetRows().GetCount()) << "the wanderer's row went with it";

    // A new row at the head, very likely where the freed row was.
    CRuzaDockBarRow* fresh = top->InsertRow(top->GetRows().GetHeadPosition(), 26);
    ASSERT_NE(nullptr, fresh);
    CRect head = DkWindowRect(top);
    head.bottom = head.top + 26;
    // Places the newcomer 400 pixels in, in the strip of the head row, so it joins the fresh row.
    head.left += 400;
    head.right = head.left + 120;
    frame->DockControlBar(newcomer, kDkTop, head);
    ASSERT_EQ(fresh, newcomer->GetDockBarRow());
    // Reusing the address is up to the heap. Without it the checks below still hold, but they
    // prove less, so the test leaves a note and does not fail.
    if (fresh != freed)
        std::printf("note: the new row did not reuse the freed address\n");

    // Home by the recent position: not the new row at the old address, but
    // the row at the recent index (the resident's, now second).
    wanderer->DockControlBar(top, NULL, RUZA_DM_DBLCLICK);
    EXPECT_EQ(top, wanderer->GetParentDockBar());
    EXPECT_EQ(resident->GetDockBarRow(), wanderer->GetDockBarRow());
    EXPECT_NE(fresh, wanderer->GetDockBarRow());
}

TEST_F(DockFrame, FindRowIndexAnswersZeroForARowItDoesNotHold) {
    CDkBar* bar = MakeBar();
    frame->DockControlBar(bar, kDkTop);
    CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
    CRuzaDockBar* bottom = Edge(CBRS_ALIGN_BOTTOM);
    // Gives the top dock bar a second row, so that a real index of 1 can be told from the answer
    // 0.
    DockInNewRow(MakeBar(), top);
    EXPECT_EQ(1, top->FindRowIndex(static_cast<CRuzaDockBarRow*>(top->GetRows().GetTail())));
    // An unknown row, a null row and the first row all yield 0, so a caller has to know beforehand
    // that the dock bar holds the row.
    EXPECT_EQ(0, bottom->FindRowIndex(CRuzaDockBarRow::Of(bar->GetDockBarRow()))) << "kept: as for the first row";
    EXPECT_EQ(0, top->FindRowIndex(NULL));
}

TEST_F(DockFrame, ARebarListsTheBarsOfItsBandsAndTheBarsMenuMayCountThem) {
    // Registers the rebar's window class, without which the Create below would fail.
    InitCommonControls();
    CRuzaReBar rebar;
    ASSERT_TRUE(rebar.Create(REBARCLASSNAMEW, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 400, 60), frame, 0xEAF0,
                             0));
    CDkBar* first = MakeBar();
    CDkBar* second = MakeBar();
    // A plain window in the middle band: it is no control bar, so the three bands have to yield
    // two entries.
    CWnd label;
    ASSERT_TRUE(label.Create(_T("STATIC"), _T("x"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 0xEAF1));
    for (CWnd* child : {static_cast<CWnd*>(first), &label, static_cast<CWnd*>(second)}) {
        REBARBANDINFO band = {};
        band.cbSize = sizeof(band);
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE;
        band.hwndChild = child->GetSafeHwnd();
        band.cyMinChild = 26;
        // An index of -1 appends the band at the end.
        ASSERT_TRUE(rebar.SendMessage(RB_INSERTBAND, (WPARAM)-1, (LPARAM)&band));
    }
    // CDkBar declares no runtime class of its own, so it reports that of CRuzaBaseToolBar and
    // matches the exact filter. The base class CRuzaControlBar matches none.
    const struct {
        const char* name;
        CRuntimeClass* filter;
        int count;
    } cases[] = {{"any bar", NULL, 2},
                 {"exactly the toolbars' class", RUNTIME_CLASS(CRuzaBaseToolBar), 2},
                 {"a base class matches nothing", RUNTIME_CLASS(CRuzaControlBar), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CObList found;
        rebar.GetControlBarList(found, c.filter);
        EXPECT_EQ(c.count, found.GetCount());
    }

    // The dock manager lists the bands only when the bars menu asks for
    // rebar bands.
    ASSERT_TRUE(Manager().AddControlBar(&rebar));
    CObList plain, withBands;
    Manager().GetControlBarList(plain, FALSE, RUNTIME_CLASS(CRuzaBaseToolBar));
    Manager().EnableControlBarsMenu(TRUE, 0, CString(), FALSE, TRUE);
    Manager().GetControlBarList(withBands, FALSE, RUNTIME_CLASS(CRuzaBaseToolBar));
    Manager().EnableControlBarsMenu(FALSE, 0, CString(), FALSE, FALSE);
    EXPECT_EQ(0, plain.GetCount());
    EXPECT_EQ(2, withBands.GetCount());
    // The rebar is a local, so it has to leave the manager's list before it goes out of scope.
    Manager().RemoveControlBarFromDockManager(&rebar, FALSE);
    rebar.DestroyWindow();
}

// ---------------------------------------------------------------- the frame's part

TEST_F(DockFrame, TheFrameBindsItsDockManagerAndSaysWhenItIsSizing) {
    EXPECT_EQ(frame, Manager().GetDockSiteFrameWnd());
    CDkBar* bar = MakeBar();
    frame->DockControlBar(bar, kDkTop);
    BOOL sawSizing = FALSE;
    // The flag gathers over all size queries: one layout that sees the sizing state is enough, and
    // a later one without it does not undo the finding.
    bar->onCalc = [&] { sawSizing = sawSizing || Manager().IsSizeFrame(); };
    frame->SetWindowPos(NULL, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    dockingtest::Pump();
    bar->onCalc = nullptr;
    EXPECT_TRUE(sawSizing) << "the layout of WM_SIZE runs with the sizing flag";
    // The state has to be over once the resize is done, or later layouts would be held back.
    EXPECT_FALSE(Manager().IsSizeFrame());
    CRect client;
    frame->GetClientRect(client);
    EXPECT_EQ(client.Width(), DkWindowRect(Edge(CBRS_ALIGN_TOP)).Width()) << "the dock bar follows the frame";
}

TEST_F(DockFrame, SizingAndTheEndOfAMoveLayTheFrameOutAgain) {
    CDkBar* bar = MakeBar();
    frame->DockControlBar(bar, kDkTop);
    // With the first pane's id this window is the one the frame's layout fits into the room the
    // bars leave.
    CWnd view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                            AFX_IDW_PANE_FIRST));
    frame->RecalcLayout();
    CRect laidOut;
    view.GetWindowRect(laidOut);
    // Makes sure the right place differs clearly from the 5 x 5 the view is forced into below.
    ASSERT_GT(laidOut.Height(), 100);
    CRect window;
    frame->GetWindowRect(window);
    const struct {
        const char* name;
        UINT message;
    } cases[] = {{"WM_SIZING", WM_SIZING}, {"WM_EXITSIZEMOVE", WM_EXITSIZEMOVE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetWindowPos(NULL, 0, 0, 5, 5, SWP_NOZORDER | SWP_NOACTIVATE);  // out of place
        RECT sizing = window;
        // WM_SIZING carries a pointer to the rectangle being dragged; WM_EXITSIZEMOVE carries
        // nothing. The message is sent directly, so no real drag is needed.
        frame->SendMessage(c.message, WMSZ_BOTTOMRIGHT, c.message == WM_SIZING ? (LPARAM)&sizing : 0);
        EXPECT_EQ(laidOut, DkWindowRect(&view)) << "the view is back where the bars leave room";
    }
    // The view is a local, so its window has to go before the object does.
    view.DestroyWindow();
}

TEST_F(DockFrame, FloatingToolbarFramesHideWithTheApplicationAndTheMinimizedFrame) {
    CDkBar* bar = MakeBar();
    frame->DockControlBar(bar, kDkTop);
    ASSERT_TRUE(bar->FloatControlBar(CRect(300, 300, 420, 326), RUZA_DM_PLAIN, TRUE));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    ASSERT_NE(nullptr, miniFrame);
    ASSERT_TRUE(miniFrame->IsWindowVisible());

    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(miniFrame->IsWindowVisible());
    // Entering the frame a second time in the list of hidden ones would upset the single showing
    // that follows.
    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);  // again: listed once
    frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_TRUE(miniFrame->IsWindowVisible());

    frame->ShowWindow(SW_MINIMIZE);
    dockingtest::Pump();
    EXPECT_FALSE(miniFrame->IsWindowVisible());
    frame->ShowWindow(SW_RESTORE);
    dockingtest::Pump();
    EXPECT_TRUE(miniFrame->IsWindowVisible());

    // A frame emptied while hidden stays hidden.
    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    // Docks the only bar while its floating frame is hidden, so nothing is left that the frame
    // could show.
    frame->DockControlBar(bar, kDkTop);
    ASSERT_EQ(Edge(CBRS_ALIGN_TOP), bar->GetParentDockBar());
    // The handle is kept because the frame object may be gone after the next messages; the last
    // check asks about the handle alone.
    const HWND left = miniFrame->GetSafeHwnd();
    frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    dockingtest::Pump();
    // Either outcome is accepted: the window is destroyed, or it exists and is not visible.
    EXPECT_TRUE(!::IsWindow(left) || !::IsWindowVisible(left));
}

TEST_F(DockFrame, ADraggedFrameDocksAfterTheDelayOnTheTestClockAndNeverWithCtrlHeld) {
    CDkBar* resident = MakeBar();
    CDkBar* bar = MakeBar();
    frame->DockControlBar(resident, kDkTop);
    ASSERT_TRUE(bar->FloatControlBar(CRect(300, 300, 420, 326), RUZA_DM_PLAIN, TRUE));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    ASSERT_NE(nullptr, miniFrame);
    const CRect top = DkWindowRect(Edge(CBRS_ALIGN_TOP));
    // The point is 300 along the dock bar, past the resident's 120, so the mouse is over empty
    // dock bar.
    const CPoint over(top.left + 300, top.top + 10);
    TavMouseInput(MOUSEEVENTF_MOVE, over.x, over.y);
    // The floating frame is set under the mouse by hand, and OnMoveMiniFrame is called directly in
    // place of a drag.
    miniFrame->SetWindowPos(NULL, over.x - 20, over.y - 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    TavKeyInput(VK_CONTROL, TRUE);
    dockingtest::Pump();  // the key state follows the messages read
    ASSERT_LT(::GetKeyState(VK_CONTROL), 0);
    // TRUE means that the frame goes on floating, FALSE that its bar has been docked.
    EXPECT_TRUE(frame->OnMoveMiniFrame(miniFrame));
    // Five times the delay of 200 ms, so with Ctrl up this would have docked.
    TavAdvanceClock(1000);
    EXPECT_TRUE(frame->OnMoveMiniFrame(miniFrame)) << "Ctrl held: never docks";
    TavKeyInput(VK_CONTROL, FALSE);
    dockingtest::Pump();

    // The time spent with Ctrl held does not count: if it did, this very call would dock the bar.
    EXPECT_TRUE(frame->OnMoveMiniFrame(miniFrame)) << "the wait starts";
    TavAdvanceClock(199);
    EXPECT_TRUE(frame->OnMoveMiniFrame(miniFrame)) << "199 ms: still waiting";
    TavAdvanceClock(1);
    EXPECT_FALSE(frame->OnMoveMiniFrame(miniFrame)) << "200 ms over the same dock bar: docked";
    EXPECT_EQ(Edge(CBRS_ALIGN_TOP), bar->GetParentDockBar());
    ReleaseAtDk(over);
}

TEST_F(DockFrame, ShowControlBarsHidesTheInPlaceBarsAndShowsTheSameOnesAgain) {
    CDkBar* inPlace = MakeBar();
    CDkBar* plain = MakeBar();
    inPlace->SetBarStyle(inPlace->GetBarStyle() | CBRS_HIDE_INPLACE);
    frame->DockControlBar(inPlace, kDkTop);
    frame->DockControlBar(plain, kDkBottom);
    const BOOL suspendedBefore = CRuzaDockManager::m_bLayoutSuspended;
    frame->ShowControlBars(FALSE);
    // Just the bar with the in-place style is hidden, and the other one shows that the style
    // decides.
    EXPECT_FALSE(inPlace->IsVisible());
    EXPECT_TRUE(plain->IsVisible());
    EXPECT_TRUE(Manager().IsBarsHiddenForDelay());
    EXPECT_EQ(0, Thickness(Edge(CBRS_ALIGN_TOP)));
    // The style is taken away while the bar is hidden. Showing must therefore go by the list of
    // bars hidden earlier, not by looking for the style again.
    inPlace->SetBarStyle(inPlace->GetBarStyle() & ~CBRS_HIDE_INPLACE);
    frame->ShowControlBars(FALSE);  // hidden already: nothing changes
    frame->ShowControlBars(TRUE);
    EXPECT_TRUE(inPlace->IsVisible()) << "the bars hidden then come back";
    EXPECT_FALSE(Manager().IsBarsHiddenForDelay());
    EXPECT_EQ(26, Thickness(Edge(CBRS_ALIGN_TOP)));
    // Compared with the value read at the start, because the flag is shared and hiding or showing
    // must leave it as found.
    EXPECT_EQ(suspendedBefore, CRuzaDockManager::m_bLayoutSuspended);
}

namespace {
// A child that notes whether its frame said it was closing as it went.
class CDkWitness : public CWnd {
public:
    // Not owned. The frame object has to exist until this window has handled WM_DESTROY.
    CRuzaFrameWnd* frame = nullptr;
    BOOL sawClosing = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Child windows get this message while the parent is being destroyed, which is the moment
        // to ask whether the frame says it is closing.
        if (message == WM_DESTROY)
            sawClosing = frame->IsClosing();
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST_F(DockFrame, AClosingFrameSaysSoWhileItsWindowsGo) {
    EXPECT_FALSE(frame->IsClosing());
    CDkWitness witness;
    witness.frame = frame;
    ASSERT_TRUE(witness.Create(NULL, _T("w"), WS_CHILD, CRect(0, 0, 5, 5), frame, 0xEAF7));
    // The object frees itself during WM_CLOSE, so the handle is the one thing left to test
    // afterwards.
    const HWND hwnd = frame->GetSafeHwnd();
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(witness.sawClosing);
    frame = nullptr;  // closed and deleted
    // Gives TearDown an ordinary frame to take down again.
    BuildFrame();
}

TEST_F(DockFrame, AToolbarDraggedFromTheTopGoesToEachOtherEdgeAndHomeByDoubleClick) {
    CDkBar* resident = MakeBar();
    CDkBar* bar = MakeBar();
    frame->DockControlBar(resident, kDkTop);
    // A bar on each of the other edges makes their dock bars 26 thick, so there is something to
    // aim at.
    for (UINT id : {kDkBottom, kDkLeft, kDkRight})
        frame->DockControlBar(MakeBar(), id);
    CRect beside = DkWindowRect(resident);
    beside.OffsetRect(200, 0);
    frame->DockControlBar(bar, kDkTop, beside);
    ASSERT_EQ(Edge(CBRS_ALIGN_TOP), bar->GetParentDockBar());
    // The cases run in sequence: each drag starts at the edge where the one before left the bar,
    // and the last brings it back to the top.
    const struct {
        DWORD edge;
        int dx, dy;  // from the dock bar's centre
    } cases[] = {{CBRS_ALIGN_BOTTOM, 150, 0}, {CBRS_ALIGN_LEFT, 0, 150}, {CBRS_ALIGN_RIGHT, 0, 150},
                 {CBRS_ALIGN_TOP, 150, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        const CRect from = DkWindowRect(bar);
        const CPoint grab(from.left + 4, from.top + 4);  // the gripper
        const CRect dock = DkWindowRect(Edge(c.edge));
        const CPoint to = dock.CenterPoint() + CSize(c.dx, c.dy);
        PressAtDk(grab);
        GlideDk(grab, to);
        // The drag waits over the target longer than the docking delay of 200 ms, and the
        // one-pixel move after it lets the drag notice that the time is up.
        TavAdvanceClock(250);
        MoveToDk(to + CSize(1, 1));
        ReleaseAtDk(to + CSize(1, 1));
        EXPECT_EQ(Edge(c.edge), bar->GetParentDockBar());
        EXPECT_EQ(c.edge, bar->GetCurrentAlignment());
        // The side dock bars lie between the top and bottom ones.
        EXPECT_EQ(DkWindowRect(Edge(CBRS_ALIGN_TOP)).bottom, DkWindowRect(Edge(CBRS_ALIGN_LEFT)).top);
        EXPECT_EQ(DkWindowRect(Edge(CBRS_ALIGN_BOTTOM)).top, DkWindowRect(Edge(CBRS_ALIGN_RIGHT)).bottom);
        EXPECT_EQ(DkWindowRect(Edge(CBRS_ALIGN_TOP)).Height(), Manager().GetInnerDockRect().top);
    }
    // Off to float, then home by a double click on the floating caption.
    CRuzaDockBarRow* home = CRuzaDockBarRow::Of(bar->GetDockBarRow());
    const CRect from = DkWindowRect(bar);
    const CPoint grab(from.left + 4, from.top + 4);
    PressAtDk(grab);
    // Ends 200 pixels below the top dock bar, far from every edge, so the bar is left floating.
    GlideDk(grab, grab + CSize(60, 200));
    ReleaseAtDk(grab + CSize(60, 200));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    ASSERT_NE(nullptr, miniFrame);
    // Kept because the floating frame goes when its bar is docked; the last check needs the handle
    // alone.
    const HWND floating = miniFrame->GetSafeHwnd();
    CRect caption;
    miniFrame->GetCaptionRect(caption);
    // The caption rectangle counts from the window's corner, so it is added to the window's top
    // left.
    const CPoint onCaption = DkWindowRect(miniFrame).TopLeft() + CSize(caption.left + 10, caption.CenterPoint().y);
    PressAtDk(onCaption);
    ReleaseAtDk(onCaption);
    // The second press comes 10 ms after the first click. It is sent by hand, since PressAtDk
    // would advance the clock by a second and break the double click.
    TavAdvanceClock(10);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, onCaption.x, onCaption.y);
    dockingtest::Pump();
    ReleaseAtDk(onCaption);
    dockingtest::Pump();
    EXPECT_EQ(Edge(CBRS_ALIGN_TOP), bar->GetParentDockBar());
    EXPECT_TRUE(home == NULL || bar->GetDockBarRow() != NULL);
    EXPECT_FALSE(::IsWindow(floating)) << "the emptied floating frame goes";
}

// ---------------------------------------------------------------- windows that go (run under the sanitizer too)

TEST_F(DockFrame, AToolbarClosedByItsOwnCommandWhileDraggedAlongItsRowLeavesTheRowSound) {
    CDkBar* keeper = MakeBar();
    CDkBar* bar = MakeBar();
    frame->DockControlBar(keeper, kDkTop);
    CRect beside = DkWindowRect(keeper);
    beside.OffsetRect(200, 0);
    frame->DockControlBar(bar, kDkTop, beside);
    CRuzaDockBarRow* row = CRuzaDockBarRow::Of(bar->GetDockBarRow());
    ASSERT_EQ(row, keeper->GetDockBarRow());
    const CPoint grab = DkWindowRect(bar).TopLeft() + CSize(4, 4);
    PressAtDk(grab);
    GlideDk(grab, grab + CSize(20, 0));
    // Armed after the first glide, when the drag is already running, so the next move destroys the
    // bar in the middle of it.
    bar->closeOnMove = TRUE;
    GlideDk(grab + CSize(20, 0), grab + CSize(60, 0));
    // The button is still down with no bar left to drag; releasing it must do no harm.
    ReleaseAtDk(grab + CSize(60, 0));
    EXPECT_FALSE(::IsWindow(bar->GetSafeHwnd()));
    EXPECT_EQ(NULL, ::GetCapture());
    // Checked before the row is used: the keeper still pointing to it shows that the row exists.
    ASSERT_EQ(row, keeper->GetDockBarRow());
    EXPECT_EQ(1, row->GetControlBarList().GetCount());
    EXPECT_EQ(1, Edge(CBRS_ALIGN_TOP)->GetDockedBars().GetCount());
    // One more layout over the row, which would come upon any entry left of the destroyed bar.
    frame->RecalcLayout();
}

TEST_F(DockFrame, ADockBarDestroyedWithBarsInItLeavesNothingBehind) {
    CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
    CDkBar* first = MakeBar();
    CDkBar* second = MakeBar();
    frame->DockControlBar(first, kDkTop);
    DockInNewRow(second, top);
    first->StoreRecentDockInfo();
    // Makes sure the record names the dock bar beforehand, so that the null found after its end
    // means something.
    ASSERT_EQ(top, first->GetRecentDockInfo().GetRecentDockBar());
    const int listed = (int)Manager().GetControlBars().GetCount();
    top->DestroyWindow();  // deletes the dock bar and its rows
    EXPECT_EQ(listed - 1, Manager().GetControlBars().GetCount());
    EXPECT_EQ(nullptr, Manager().FindControlBarByID(CBRS_ALIGN_TOP, TRUE));
    EXPECT_EQ(nullptr, first->GetRecentDockInfo().GetRecentDockBar()) << "gone, so none";
    // The row was deleted with the dock bar, so the bar must not keep a pointer to it.
    EXPECT_EQ(nullptr, first->GetDockBarRow());
    // The frame now has no top dock bar, and both layout calls have to cope with that.
    frame->RecalcLayout();
    Manager().UpdateAllDockBarsLayout();
    // This local list hides the fixture's vector of the same name for the rest of the test.
    CObList bars;
    Manager().GetControlBarList(bars, TRUE, NULL, TRUE);
    EXPECT_EQ(3, bars.GetCount()) << "the three other dock bars";
}

TEST_F(DockFrame, BarsRemovedInEveryOrderLeaveTheRowsAndTheThicknessRight) {
    // Has to start in ascending order for next_permutation to go through all six orders before it
    // returns false.
    int order[] = {0, 1, 2};
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        DropFrame();
        BuildFrame();
        CRuzaDockBar* top = Edge(CBRS_ALIGN_TOP);
        CDkBar* row0[3];
        for (int i = 0; i < 3; ++i) {
            // The three bars share the first row at 0, 150 and 300. The row's height is written
            // out as 26 because the dock bar is still empty when the first rectangle is made.
            row0[i] = MakeBar();
            CRect at = DkWindowRect(top);
            at.left += i * 150;
            at.right = at.left + 120;
            at.bottom = at.top + 26;
            frame->DockControlBar(row0[i], kDkTop, i == 0 ? NULL : &at);
        }
        CDkBar* below = MakeBar();
        DockInNewRow(below, top);
        ASSERT_EQ(2, top->GetRows().GetCount());
        for (int i = 0; i < 3; ++i) {
            row0[order[i]]->DestroyWindow();
            // A layout after every single removal, so the states in between are walked too, not
            // just the last one.
            frame->RecalcLayout();
        }
        // Whatever the order, the upper row goes with its third bar, and the lower row moves from
        // index 1 to 0.
        EXPECT_EQ(1, top->GetRows().GetCount());
        EXPECT_EQ(26, Thickness(top));
        EXPECT_EQ(0, RowIndexOf(top, below));
        EXPECT_EQ(DkWindowRect(top).top, DkWindowRect(below).top) << "the remaining row moved up";
    } while (std::next_permutation(order, order + 3));
}

TEST_F(DockFrame, EachKindOfListedWindowDestroyedBetweenTwoLayouts) {
    const char* kinds[] = {"dock bar", "auto-hide dock bar", "toolbar", "floating frame", "slider", "listed bar"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        DropFrame();
        BuildFrame();
        ASSERT_TRUE(Manager().EnableAutoHideBars(CBRS_ALIGN_ANY));
        CDkBar* bar = MakeBar();
        frame->DockControlBar(bar, kDkTop);
        CDkBar* floating = MakeBar();
        ASSERT_TRUE(floating->FloatControlBar(CRect(300, 300, 420, 326), RUZA_DM_PLAIN, TRUE));
        auto* slider = new CRuzaSlider;  // deletes itself with its window
        ASSERT_TRUE(slider->Create(WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, CRect(0, 0, 4, 100), frame, 0xEAF5));
        // The slider and the extra toolbar go into the manager's own list directly, while the
        // docked and the floating bar are reached through their parents.
        ASSERT_TRUE(Manager().AddControlBar(slider));
        CDkBar* listed = MakeBar();
        ASSERT_TRUE(Manager().AddControlBar(listed));
        // The first of the two layouts: it leaves the manager with positions for all the windows,
        // one of which then goes.
        frame->RecalcLayout();

        // Made a std::string so that the comparisons below look at the text and not at pointers.
        const std::string which = kind;
        if (which == "dock bar")
            Edge(CBRS_ALIGN_TOP)->DestroyWindow();
        else if (which == "auto-hide dock bar")
            Manager().FindControlBarByID(CBRS_ALIGN_LEFT, FALSE)->DestroyWindow();
        else if (which == "toolbar")
            bar->DestroyWindow();
        else if (which == "floating frame")
            CRuzaMiniFrameWnd::Of(floating->GetParentMiniFrame())->DestroyWindow();
        else if (which == "slider")
            slider->DestroyWindow();
        else
            listed->DestroyWindow();
        dockingtest::Pump();
        frame->RecalcLayout();
        Manager().UpdateFramesAfterStyleChange();
        // No bar has this id, so the search has to pass over every entry, including the places
        // next to the one removed.
        EXPECT_EQ(nullptr, Manager().FindBarByID(0xEFFF, TRUE));
        CObList all;
        Manager().GetControlBarList(all, TRUE, NULL, TRUE);
        for (POSITION pos = all.GetHeadPosition(); pos != NULL;)
            EXPECT_NE(nullptr, static_cast<CWnd*>(all.GetNext(pos))->GetSafeHwnd()) << "a listed bar lost its window";
    }
}

TEST_F(DockFrame, BarsOfAnEdgeComeToTheTopOfTheZOrder) {
    // This bar is docked nowhere and is added to the manager after the edge bars, so it sits at
    // the tail of the list.
    CDkBar* listed = MakeBar();
    ASSERT_TRUE(Manager().AddControlBar(listed));
    const struct {
        const char* name;
        DWORD alignment;
        BOOL skipTrailing;
        CWnd* top;
    } cases[] = {{"the left dock bar", CBRS_ALIGN_LEFT, FALSE, Edge(CBRS_ALIGN_LEFT)},
                 {"the top edge: the listed bar last (it is at the tail)", CBRS_ALIGN_TOP, FALSE,
                  Edge(CBRS_ALIGN_TOP)},
                 {"every edge, the trailing bar passed over", 0, TRUE, Edge(CBRS_ALIGN_TOP)},
                 {"every edge", 0, FALSE, Edge(CBRS_ALIGN_TOP)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Raised first, so that a call which does nothing would leave it on top and fail the
        // check.
        listed->BringWindowToTop();
        Manager().BringBarsToTop(c.alignment, c.skipTrailing);
        // GW_CHILD gives the child at the top of the frame's z-order.
        EXPECT_EQ(c.top->GetSafeHwnd(), ::GetWindow(frame->GetSafeHwnd(), GW_CHILD));
    }
    // The listed bar is passed over only while it trails.
    const HWND first = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD);
    // Sent to the bottom so that its place tells whether the next calls touched it: passed over,
    // it stays last; included, it moves up.
    listed->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_EQ(listed->GetSafeHwnd(), ::GetWindow(first, GW_HWNDLAST));
    Manager().BringBarsToTop(CBRS_ALIGN_TOP, TRUE);
    EXPECT_EQ(listed->GetSafeHwnd(), ::GetWindow(first, GW_HWNDLAST)) << "passed over: left at the bottom";
    Manager().BringBarsToTop(CBRS_ALIGN_TOP, FALSE);
    EXPECT_NE(listed->GetSafeHwnd(), ::GetWindow(first, GW_HWNDLAST)) << "a top bar like the others";

    Manager().AddHiddenMDITabbedBar(listed);
    // A null entry is taken and counted like any other, and it is what remains after the real bar
    // is removed.
    Manager().AddHiddenMDITabbedBar(NULL);
    EXPECT_EQ(2, Manager().GetHiddenMDITabbedBars().GetCount());
    Manager().RemoveHiddenMDITabbedBar(listed);
    EXPECT_EQ(1, Manager().GetHiddenMDITabbedBars().GetCount());
    EXPECT_EQ(NULL, Manager().GetHiddenMDITabbedBars().GetHead());
    // Takes the bar out of the manager's list before the fixture destroys it.
    Manager().RemoveControlBarFromDockManager(listed, FALSE);
}
