// Docking and floating of bars through the platform's input and messages:
// a bar docked into a frame, dragged off to float and back, sent home with
// a double click, stopped by Escape or a cancel, shown and hidden, its
// docked and floating state kept in the registry, and destroyed mid-drag.
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/panes/RuzaTabbedToolbar.h"
#include "ToolbarTestSupport.h"
#include "res/ruza_customize_art.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/panes/RuzaTabWnd.h"

#include "res/samplebars/bars.h"

#include "afx/menu.h"
#include "registry/registry.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>
#include <memory>

namespace {

// A key of the tests' own under the current user. The fixture deletes it before and after each
// test, so stored state cannot pass from one test to the next.
const TCHAR kDockStatePath[] = _T("Software\\RuzaDockDragTest\\");
// Stored state and look-up go by this id, so a bar made again after a save must get the same one
// to find its place.
constexpr UINT kBarId = 0xE900;
constexpr UINT kOtherBarId = 0xE901;

// A toolbar-like bar of a fixed size: 120 x 26 along a horizontal edge.
class CDragBar : public CRuzaBaseToolBar {
public:
    // The tests count on these sizes: 26 is the height expected of a dock bar with one row, and
    // 120 decides when two bars in a row touch. The stretch flag is ignored, so the bar keeps its
    // length in a wide row.
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(120, 26) : CSize(26, 120);
    }
    std::function<void()> onMouseMove;

protected:
    // The callback runs before the base class sees the move. A callback that destroys the bar
    // therefore leaves the base class to handle a mouse move for a window that has just gone,
    // which is the case the mid-drag test sets up.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEMOVE && onMouseMove)
            onMouseMove();
        return CRuzaBaseToolBar::WindowProc(message, wParam, lParam);
    }
};

// Empties the queue and returns at once when nothing is waiting. Timers that have come due on the
// manual clock are dispatched here too, so advancing the clock has no visible effect until this
// runs.
void PumpDockMessages() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Takes screen coordinates. Pumping after every single move makes the drag code handle each
// position on its own instead of one merged jump.
void MoveTo(CPoint p) {
    TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
    PumpDockMessages();
}
// The move flag travels with the button flag, so the press lands at p wherever the cursor was
// before.
void PressAt(CPoint p) {
    TavAdvanceClock(1000);  // never part of a double click
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    PumpDockMessages();
}
void ReleaseAt(CPoint p) {
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y);
    PumpDockMessages();
}
// Moves in steps of at most 5 pixels, as a hand does.
void GlideTo(CPoint from, CPoint to) {
    // The longer axis sets the count. From (0, 0) to (30, 150) it is 150 / 5 + 1 = 31 steps, the
    // first one to (0, 4). Multiplying before dividing makes the last step land exactly on the
    // target, and a distance of zero still gives one move.
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 5 + 1;
    for (int i = 1; i <= steps; ++i)
        MoveTo(CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
}
void DoubleClickAt(CPoint p) {
    PressAt(p);
    ReleaseAt(p);
    // The second press is sent directly and not through PressAt, which would advance the clock by
    // 1000 and so break the pair into two single clicks.
    TavAdvanceClock(10);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    PumpDockMessages();
    ReleaseAt(p);
}

// The result is in screen coordinates, so rectangles of windows with different parents can be
// compared directly.
CRect WindowRectOf(const CWnd* wnd) {
    CRect rect;
    wnd->GetWindowRect(rect);
    return rect;
}

// Gives each test a visible frame with docking enabled and one bar docked at its top. Time stands
// still unless a test advances it, so docking delays and double clicks do not depend on how fast
// the machine runs.
class BarDockDrag : public ::testing::Test {
protected:
    void SetUp() override {
        TavSetManualClock(TRUE, 2000000);
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        // Done before any bar exists, so state left by a run that was cut short cannot influence
        // this one.
        DeleteStateKeys();
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("dock site"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 500)));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        bar = MakeBar(kBarId);
        ASSERT_NE(nullptr, bar);
        frame->DockControlBar(bar.get());
        PumpDockMessages();
    }
    void TearDown() override {
        // A test that stops at a failed assertion may leave the button down and a drag running.
        // Releasing first ends the drag while its windows still exist.
        ReleaseAt(CPoint(0, 0));
        // Bars go before the frame that is their parent or owner. Either pointer may be null, and
        // a test may already have destroyed a bar's window, hence both checks.
        for (auto* each : {bar.get(), other.get()})
            if (each != nullptr && each->GetSafeHwnd() != NULL)
                each->DestroyWindow();
        if (::IsWindow(frameHwnd()))
            frame->DestroyWindow();
        PumpDockMessages();
        DeleteStateKeys();
        TavResetInput();
        TavSetManualClock(FALSE);
    }
    HWND frameHwnd() const { return frame != nullptr ? frame->GetSafeHwnd() : NULL; }
    static void DeleteStateKeys() {
        CRuzaRegistryHolder holder;
        // The result of the deletion is ignored: a key that is not there is the normal case in
        // SetUp.
        holder.Create(FALSE, FALSE).DeleteKey(kDockStatePath, FALSE);
    }
    // Returns null on failure instead of asserting, because the fatal gtest assertions work only
    // in functions that return void. Docking is enabled here, so the caller can dock the bar at
    // once.
    std::unique_ptr<CDragBar> MakeBar(UINT id) {
        auto made = std::make_unique<CDragBar>();
        if (!made->Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 120, 26), frame, id,
                          RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE))
            return nullptr;
        made->EnableDocking(CBRS_ALIGN_ANY);
        return made;
    }
    // Looked up through the current frame on each call, so it stays right in the test that
    // replaces the frame halfway.
    CRuzaDockBar* TopDockBar() const { return frame->GetDockManager()->FindControlBarByID(CBRS_ALIGN_TOP, TRUE); }
    CRuzaDockBar* BottomDockBar() const {
        return frame->GetDockManager()->FindControlBarByID(CBRS_ALIGN_BOTTOM, TRUE);
    }
    // A point on the bar, in screen coordinates.
    CPoint OnBar(const CWnd* which, int dx = 40, int dy = 10) const {
        const CRect rect = WindowRectOf(which);
        return CPoint(rect.left + dx, rect.top + dy);
    }
    // Asks all sides at once: the mini frame holds exactly one bar, the bar calls itself floating,
    // and no dock bar claims it. A bar without a mini frame fails at the null check before
    // anything is read from it.
    BOOL IsFloatingAlone(const CRuzaControlBar* which) const {
        CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(which->GetParentMiniFrame());
        return miniFrame != nullptr && miniFrame->GetControlBarCount() == 1 && which->IsFloating() &&
               which->GetParentDockBar() == nullptr;
    }

    // A plain pointer, since the frame deletes itself with its window and a smart pointer would
    // delete it a second time.
    CRuzaFrameWnd* frame = nullptr;
    // The bar objects belong to the fixture and outlive their windows, so a test can still
    // question a bar after destroying it.
    std::unique_ptr<CDragBar> bar;
    std::unique_ptr<CDragBar> other;
};

}  // namespace

TEST_F(BarDockDrag, ABarDockedIntoTheFrameGrowsItsDockBarByOneRow) {
    CRuzaDockBar* top = TopDockBar();
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(top, bar->GetParentDockBar());
    // The dock bar is the bar's real parent window as well as its docking parent, so the bar moves
    // and hides with it.
    EXPECT_EQ(top, bar->GetParent());
    ASSERT_NE(nullptr, bar->GetDockBarRow());
    EXPECT_EQ(1, top->GetRows().GetCount());
    EXPECT_EQ(26, WindowRectOf(top).Height()) << "the dock bar is as thick as its one row";
    EXPECT_TRUE(top->IsWindowVisible());
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ((DWORD)CBRS_ALIGN_TOP, bar->GetCurrentAlignment());
    // The bar sits at the start of the frame's client area, and the area
    // left inside the docked bars starts below it.
    CPoint origin(0, 0);
    frame->ClientToScreen(&origin);
    EXPECT_EQ(origin, WindowRectOf(bar.get()).TopLeft());
    EXPECT_EQ(26, frame->GetDockManager()->GetInnerDockRect().top);
    // Found by id through the frame, docked.
    EXPECT_EQ(bar.get(), frame->GetControlBar(kBarId));
}

// Follows one drag from press to release while the mouse capture changes hands: from the docked
// bar to its mini frame when it floats, and back to the bar when it docks again.
TEST_F(BarDockDrag, DraggedOffItsDockBarTheBarFloatsAndDocksAgainWhenBroughtBack) {
    CRuzaDockBar* top = TopDockBar();
    const CPoint grab = OnBar(bar.get());
    PressAt(grab);
    // The press alone starts the drag and takes the capture; no minimum movement is needed first.
    EXPECT_TRUE(bar->IsDragging());
    EXPECT_EQ(bar->GetSafeHwnd(), ::GetCapture());

    // Down, away from the top dock bar: the bar floats under the cursor.
    const CPoint away(grab.x + 30, grab.y + 150);
    GlideTo(grab, away);
    ASSERT_TRUE(IsFloatingAlone(bar.get()));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    EXPECT_EQ(miniFrame->GetSafeHwnd(), ::GetCapture()) << "the mini frame carries the drag on";
    EXPECT_TRUE(WindowRectOf(miniFrame).PtInRect(away));
    EXPECT_EQ(0, top->GetRows().GetCount()) << "the emptied row is gone";
    EXPECT_EQ(0, WindowRectOf(top).Height());
    EXPECT_EQ(bar.get(), frame->GetControlBar(kBarId)) << "found among the floating bars";

    // The mini frame follows the cursor while it floats.
    const CRect before = WindowRectOf(miniFrame);
    const CPoint further(away.x + 20, away.y + 10);
    GlideTo(away, further);
    EXPECT_EQ(before.TopLeft() + CSize(20, 10), WindowRectOf(miniFrame).TopLeft());

    // Back up to the frame's top edge, where the emptied top dock bar lies
    // with no height: docked again, still dragged.
    const HWND leftBehind = miniFrame->GetSafeHwnd();
    CPoint origin(0, 0);
    frame->ClientToScreen(&origin);
    const CPoint back(grab.x + 60, origin.y + 1);
    GlideTo(further, back);
    EXPECT_TRUE(IsFloatingAlone(bar.get())) << "a toolbar docks only after resting near the dock bar";
    // Docking waits for a timer. The clock has to move past the delay and the queue has to be
    // pumped; with either missing the bar would go on floating.
    TavAdvanceClock(250);
    PumpDockMessages();
    ASSERT_EQ(top, bar->GetParentDockBar());
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(bar->GetSafeHwnd(), ::GetCapture()) << "the bar takes the drag back";
    ReleaseAt(back);
    EXPECT_EQ(NULL, ::GetCapture());
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_FALSE(::IsWindow(leftBehind)) << "the mini frame left behind goes when the drag ends";
    EXPECT_EQ(1, top->GetRows().GetCount());
    EXPECT_EQ(26, WindowRectOf(top).Height());
}

// A toolbar stops calling itself floating as soon as it hears of its new
// parent: the frame it floated in must still be found, hidden while the
// drag goes on and destroyed when it ends.
TEST_F(BarDockDrag, AFloatingToolbarDraggedHomeLeavesNoFrameBehind) {
    // A local toolbar is unknown to TearDown, so the test destroys its window itself before the
    // object leaves scope.
    CRuzaToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kOtherBarId));
    ASSERT_TRUE(toolbar.LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, TRUE, IDB_TEST_BAR_DISABLED));
    toolbar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&toolbar);
    ASSERT_TRUE(toolbar.FloatControlBar(CRect(300, 300, 500, 340), RUZA_DM_PLAIN, TRUE));
    PumpDockMessages();
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(toolbar.GetParentMiniFrame());
    ASSERT_NE(nullptr, miniFrame);
    ASSERT_TRUE(toolbar.IsFloating());
    const HWND leftBehind = miniFrame->GetSafeHwnd();
    ASSERT_TRUE(::IsWindowVisible(leftBehind));

    // By the caption up to the frame's top edge, resting there.
    const CRect floating = WindowRectOf(miniFrame);
    // Aims into the caption, not at the toolbar below it, so that this drag starts in the mini
    // frame and not in the bar.
    const CPoint grab(floating.left + 20, floating.top + miniFrame->GetCaptionHeight() / 2 + 2);
    PressAt(grab);
    ASSERT_TRUE(miniFrame->IsInDragMode());
    CPoint origin(0, 0);
    frame->ClientToScreen(&origin);
    const CPoint back(origin.x + 200, origin.y + 1);
    GlideTo(grab, back);
    // Rests at the top edge long enough for the docking timer, as in the drag test above.
    TavAdvanceClock(250);
    PumpDockMessages();
    ASSERT_NE(nullptr, toolbar.GetParentDockBar()) << "docked";
    EXPECT_FALSE(toolbar.IsFloating());
    ASSERT_TRUE(::IsWindow(leftBehind)) << "kept while the drag goes on";
    EXPECT_FALSE(::IsWindowVisible(leftBehind)) << "the emptied frame is hidden at once";
    ReleaseAt(back);
    EXPECT_EQ(NULL, ::GetCapture());
    EXPECT_FALSE(::IsWindow(leftBehind)) << "the frame left behind goes when the drag ends";
    toolbar.DestroyWindow();
}

TEST_F(BarDockDrag, DraggedAlongItsRowTheBarMovesAndStaysDocked) {
    const CPoint grab = OnBar(bar.get());
    const CRect before = WindowRectOf(bar.get());
    PressAt(grab);
    // Three pixels across the row are too few to pull the bar off its dock bar. They show that the
    // bar's position and its remembered place may differ while it is docked.
    GlideTo(grab, CPoint(grab.x + 100, grab.y + 3));
    ReleaseAt(CPoint(grab.x + 100, grab.y + 3));
    EXPECT_EQ(TopDockBar(), bar->GetParentDockBar());
    EXPECT_EQ(before.TopLeft() + CSize(100, 0), WindowRectOf(bar.get()).TopLeft())
        << "only the move along the row counts";
    // The preferred place went with the cursor, across the row too.
    CRect preferred;
    bar->GetVirtualRect(preferred);
    EXPECT_EQ(before.TopLeft() + CSize(100, 3), preferred.TopLeft());
}

TEST_F(BarDockDrag, DraggedIntoItsNeighbourTheBarPushesIt) {
    other = MakeBar(kOtherBarId);
    ASSERT_NE(nullptr, other);
    CRect right = WindowRectOf(bar.get());
    right.OffsetRect(200, 0);
    // The rectangle decides both the row and the place within it. Offset by 200 it leaves a gap of
    // 80 behind the 120 wide bar, so the neighbour needs no new row.
    frame->DockControlBar(other.get(), 0, right);
    ASSERT_EQ(bar->GetDockBarRow(), other->GetDockBarRow()) << "docked at a rectangle in the same row";
    const int otherLeft = WindowRectOf(other.get()).left;
    ASSERT_EQ(WindowRectOf(bar.get()).left + 200, otherLeft);

    const CPoint grab = OnBar(bar.get());
    PressAt(grab);
    // Moved by 110 the bar covers 110 to 230 from its old start and overlaps the neighbour at 200
    // by 30, so the neighbour ends up at 230. The bar's own start stays short of 200, which keeps
    // the order of the two.
    GlideTo(grab, CPoint(grab.x + 110, grab.y));
    ReleaseAt(CPoint(grab.x + 110, grab.y));
    const CRect moved = WindowRectOf(bar.get());
    const CRect pushed = WindowRectOf(other.get());
    EXPECT_EQ(moved.right, pushed.left) << "the neighbour gives way by the overlap";
    EXPECT_GT(pushed.left, otherLeft);
}

TEST_F(BarDockDrag, EscapeAndCancelModeEndTheDragWhereTheBarIs) {
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
    } cases[] = {{"Escape", WM_CHAR, 27}, {"WM_CANCELMODE", WM_CANCELMODE, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured again for each case, since the first drag leaves the bar 20 pixels further
        // right.
        const CPoint grab = OnBar(bar.get());
        PressAt(grab);
        GlideTo(grab, CPoint(grab.x + 20, grab.y));
        ASSERT_TRUE(bar->IsDragging());
        // Sent to the bar because it holds the capture. SendMessage returns after the handling, so
        // the checks need no pump.
        bar->SendMessage(c.message, c.wParam, 0);
        EXPECT_FALSE(bar->IsDragging());
        EXPECT_FALSE(bar->IsInDragMode());
        EXPECT_EQ(NULL, ::GetCapture());
        // The cursor going on does not move the bar any more.
        const CRect stopped = WindowRectOf(bar.get());
        // Going 200 down would float the bar if a drag were still running; 150 is enough in the
        // float test above.
        GlideTo(CPoint(grab.x + 20, grab.y), CPoint(grab.x + 20, grab.y + 200));
        EXPECT_EQ(stopped, WindowRectOf(bar.get()));
        EXPECT_EQ(TopDockBar(), bar->GetParentDockBar());
        // Ending the drag does not lift the button. It is released here so that the next case
        // begins with a fresh press.
        ReleaseAt(CPoint(grab.x + 20, grab.y + 200));
    }
}

// The button-up that ends a bar's drag hides the frame's smart-docking
// markers.
TEST_F(BarDockDrag, TheButtonUpEndingADragHidesTheSmartDockingMarkers) {
    CRuzaSmartDockingManager* smart = frame->GetDockManager()->GetSmartDockingManager();
    ASSERT_NE(smart, nullptr);
    const CPoint grab = OnBar(bar.get());
    PressAt(grab);
    GlideTo(grab, CPoint(grab.x + 20, grab.y));
    ASSERT_TRUE(bar->IsDragging());
    // The markers are put up by hand once the drag is under way, so the release is the one thing
    // left that can hide them.
    smart->Start(bar.get());
    smart->ShowMarkers(TRUE);
    ASSERT_TRUE(smart->AreMarkersShown());
    ReleaseAt(CPoint(grab.x + 20, grab.y));
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_FALSE(smart->AreMarkersShown());
    // Ends the session that the test opened with Start; hiding the markers is not taken as the end
    // of it.
    smart->Stop();
}

TEST_F(BarDockDrag, EscapeWhileTheFloatingFrameIsDraggedDocksTheBarHome) {
    const CPoint grab = OnBar(bar.get());
    PressAt(grab);
    const CPoint away(grab.x + 30, grab.y + 150);
    GlideTo(grab, away);
    ASSERT_TRUE(IsFloatingAlone(bar.get()));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    ASSERT_TRUE(miniFrame->IsInDragMode());
    // The mini frame carries the drag now, so Escape goes to it and not to the bar. While the bar
    // is docked Escape leaves it where it is; here it sends the bar back to the dock bar it came
    // from.
    miniFrame->SendMessage(WM_CHAR, 27, 0);
    PumpDockMessages();
    EXPECT_EQ(TopDockBar(), bar->GetParentDockBar());
    EXPECT_EQ(NULL, ::GetCapture());
    ReleaseAt(away);
}

TEST_F(BarDockDrag, DoubleClicksFloatTheBarAtItsRecentRectAndDockItHome) {
    CRuzaDockBar* top = TopDockBar();
    const CRect floatAt(300, 320, 420, 346);
    // Sets where the coming double click will float the bar. Only the corner is compared
    // afterwards, because the frame adds its caption around the bar.
    bar->RecentDockInfo().SetRecentFloatingRect(floatAt);
    DoubleClickAt(OnBar(bar.get()));
    ASSERT_TRUE(IsFloatingAlone(bar.get()));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    EXPECT_EQ(floatAt.TopLeft(), WindowRectOf(miniFrame).TopLeft());
    EXPECT_TRUE(miniFrame->IsWindowVisible());
    EXPECT_EQ(0, WindowRectOf(top).Height());

    // A double click on the floating frame's caption sends it home.
    CRect caption;
    miniFrame->GetCaptionRect(caption);
    const CRect frameRect = WindowRectOf(miniFrame);
    const HWND miniFrameHwnd = miniFrame->GetSafeHwnd();
    // The caption rectangle is relative to the window's corner, so the corner is added to get the
    // screen position the input needs.
    DoubleClickAt(CPoint(frameRect.left + caption.left + 10, frameRect.top + caption.CenterPoint().y));
    PumpDockMessages();
    EXPECT_EQ(top, bar->GetParentDockBar());
    CPoint origin(0, 0);
    frame->ClientToScreen(&origin);
    EXPECT_EQ(origin, WindowRectOf(bar.get()).TopLeft()) << "back where it was docked";
    EXPECT_EQ(26, WindowRectOf(top).Height());
    EXPECT_FALSE(::IsWindow(miniFrameHwnd)) << "the emptied frame closes itself";
}

TEST_F(BarDockDrag, ShowControlBarHidesTheRowOrTheFloatingFrame) {
    CRuzaDockBar* top = TopDockBar();
    bar->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(bar->IsWindowVisible());
    // A hidden bar keeps its row, which merely turns invisible. Showing the bar again therefore
    // restores the same place without docking it anew.
    EXPECT_FALSE(CRuzaDockBarRow::Of(bar->GetDockBarRow())->IsVisible());
    EXPECT_EQ(0, WindowRectOf(top).Height()) << "a hidden row takes no room";
    EXPECT_EQ(0, frame->GetDockManager()->GetInnerDockRect().top);
    bar->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(26, WindowRectOf(top).Height());
    EXPECT_EQ(26, frame->GetDockManager()->GetInnerDockRect().top);

    // The second half repeats this for a floating bar, where the mini frame takes the part of the
    // row: it hides with its one bar and must be the same window when the bar comes back.
    ASSERT_TRUE(bar->FloatControlBar(CRect(300, 300, 420, 326), RUZA_DM_PLAIN, TRUE));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    ASSERT_NE(nullptr, miniFrame);
    bar->ShowControlBar(FALSE, FALSE, FALSE);
    PumpDockMessages();
    EXPECT_FALSE(miniFrame->IsWindowVisible());
    EXPECT_FALSE(bar->IsVisible());
    bar->ShowControlBar(TRUE, FALSE, FALSE);
    PumpDockMessages();
    EXPECT_TRUE(miniFrame->IsWindowVisible());
    EXPECT_EQ(miniFrame, bar->GetParentMiniFrame()) << "the frame survives being empty of visible bars";
}

TEST_F(BarDockDrag, DockedAndFloatingStateRoundTripThroughTheRegistry) {
    other = MakeBar(kOtherBarId);
    ASSERT_NE(nullptr, other);
    frame->DockControlBar(other.get(), 0xE81E);  // the bottom dock bar
    ASSERT_EQ(BottomDockBar(), other->GetParentDockBar());
    ASSERT_TRUE(bar->FloatControlBar(CRect(320, 330, 440, 356), RUZA_DM_PLAIN, TRUE));
    const CRect floating = WindowRectOf(CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame()));
    // Saved while both bars are still in place, one floating and one at the bottom, as the stored
    // state is taken from the living windows.
    EXPECT_TRUE(frame->GetDockManager()->SaveState(kDockStatePath));

    // A second frame with the same bars, both docked at the top, takes the
    // stored places.
    bar->DestroyWindow();
    other->DestroyWindow();
    frame->DestroyWindow();
    PumpDockMessages();
    // The old frame deleted itself with its window, so the member is simply pointed at the new
    // one, which TearDown then destroys.
    frame = new CRuzaFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, _T("again"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 500)));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    bar = MakeBar(kBarId);
    other = MakeBar(kOtherBarId);
    // Both bars start at the top, a place neither had when the state was saved, so what changes
    // below can come only from the registry.
    frame->DockControlBar(bar.get());
    frame->DockControlBar(other.get());
    ASSERT_EQ(TopDockBar(), other->GetParentDockBar());
    EXPECT_TRUE(frame->GetDockManager()->LoadState(kDockStatePath));
    // Restoring takes two steps: LoadState reads the stored places, then SetDockState puts the
    // bars there.
    frame->GetDockManager()->SetDockState();
    PumpDockMessages();
    EXPECT_EQ(BottomDockBar(), other->GetParentDockBar());
    ASSERT_TRUE(IsFloatingAlone(bar.get()));
    EXPECT_EQ(floating.TopLeft(), WindowRectOf(CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame())).TopLeft());
}

TEST_F(BarDockDrag, StoredRowIndicesOfWrongTypeOrBeyondReasonOpenNoRows) {
    // The bytes are stored with the lowest first: FF FF FF 7F is 2147483647 and four times FF is
    // -1 as a signed index. The other cases carry a 9 in a wrong type or length, which would open
    // empty rows if it were taken as an index.
    const struct {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"huge index", REG_DWORD, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"negative index", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"text", REG_SZ, {'9', 0, 0, 0}},
        {"four binary bytes", REG_BINARY, {9, 0, 0, 0}},
        {"two bytes", REG_BINARY, {9, 0}},
        {"eight bytes", REG_BINARY, {9, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A full and valid state is written first, so the two values overwritten below are the
        // only ones that differ from a normal save.
        ASSERT_TRUE(bar->SaveState(kDockStatePath));
        // Has to name the same key that SaveState has just written, or the altered values would
        // land where LoadState does not look.
        const CString key = CRuzaBaseControlBar::BuildStateKey(kDockStatePath, _T("RuzaControlBar"), -1,
                                                               (UINT)-1, (int)kBarId);
        HKEY hkey = NULL;
        ASSERT_EQ(ERROR_SUCCESS,
                  ::RegCreateKeyEx(HKEY_CURRENT_USER, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hkey, NULL));
        ::RegSetValueEx(hkey, _T("RecentRowIndex"), 0, c.type, c.bytes.data(), (DWORD)c.bytes.size());
        // Sends the bar to the bottom, where nothing is docked yet, so any row counted there was
        // opened by this load.
        const DWORD bottom = CBRS_ALIGN_BOTTOM;
        ::RegSetValueEx(hkey, _T("RecentFrameAlignment"), 0, REG_DWORD, (const BYTE*)&bottom, 4);
        ::RegCloseKey(hkey);
        ASSERT_TRUE(bar->LoadState(kDockStatePath));
        frame->GetDockManager()->SetDockState();
        ASSERT_EQ(BottomDockBar(), bar->GetParentDockBar());
        EXPECT_EQ(1, BottomDockBar()->GetRows().GetCount()) << "one row for the bar, no empty ones";
        EXPECT_EQ(26, WindowRectOf(BottomDockBar()).Height());
        frame->DockControlBar(bar.get(), 0xE81B);  // back to the top for the next case
        ASSERT_EQ(TopDockBar(), bar->GetParentDockBar());
        DeleteStateKeys();
    }
}

TEST_F(BarDockDrag, ABarDestroyedMidDragGivesTheMouseBackAndLeavesNoRow) {
    CRuzaDockBar* top = TopDockBar();
    const CPoint grab = OnBar(bar.get());
    PressAt(grab);
    MoveTo(CPoint(grab.x + 5, grab.y));
    ASSERT_TRUE(bar->IsDragging());
    // The bar's owner destroys it in the middle of a move.
    bar->onMouseMove = [this] { bar->DestroyWindow(); };
    // The move reaches the callback first, which destroys the window, and then the base class.
    // Afterwards the capture, the row and the dock bar's list must all have let go of the bar,
    // although the object itself still lives in the fixture.
    MoveTo(CPoint(grab.x + 10, grab.y));
    EXPECT_EQ(nullptr, bar->GetSafeHwnd());
    EXPECT_EQ(NULL, ::GetCapture());
    EXPECT_EQ(0, top->GetRows().GetCount());
    EXPECT_TRUE(top->GetDockedBars().IsEmpty());
    EXPECT_EQ(nullptr, frame->GetControlBar(kBarId));
    // Moves across the frame and releases with the bar gone: a drag that still held on to it would
    // show here.
    GlideTo(CPoint(grab.x + 10, grab.y), CPoint(grab.x + 10, grab.y + 150));
    ReleaseAt(CPoint(grab.x + 10, grab.y + 150));
    frame->RecalcLayout();
    EXPECT_EQ(0, frame->GetDockManager()->GetInnerDockRect().top);
}

TEST_F(BarDockDrag, ABarDestroyedWhileItFloatsLeavesItsFrameEmpty) {
    const CPoint grab = OnBar(bar.get());
    PressAt(grab);
    GlideTo(grab, CPoint(grab.x, grab.y + 150));
    ASSERT_TRUE(IsFloatingAlone(bar.get()));
    const HWND miniFrame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame())->GetSafeHwnd();
    bar->DestroyWindow();
    // The mini frame reacts to losing its last bar, so its handle is checked once the queue has
    // been emptied.
    PumpDockMessages();
    EXPECT_FALSE(::IsWindow(miniFrame)) << "the emptied frame closed itself";
    // The bar object still exists, so the search must go by living windows and not return a bar
    // that no longer has one.
    EXPECT_EQ(nullptr, CRuzaMiniFrameWnd::FindFloatingBarByID(kBarId));
    GlideTo(CPoint(grab.x, grab.y + 150), CPoint(grab.x, grab.y));
    ReleaseAt(CPoint(grab.x, grab.y));
    EXPECT_EQ(NULL, ::GetCapture());
}

namespace {

// A context-menu manager that answers with a scripted command and keeps
// the states of the items it was shown.
class CScriptedMenus : public CRuzaContextMenuManager {
public:
    // Shows no window: it copies the menu's items while the menu still exists and returns the
    // scripted command as if the user had chosen it. The maps are cleared first, so they describe
    // the latest menu only.
    UINT TrackPopupMenu(HMENU menu, int, int, CWnd*, BOOL) override {
        ++shown;
        states.clear();
        texts.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            const UINT id = ::GetMenuItemID(menu, i);
            states[id] = ::GetMenuState(menu, i, MF_BYPOSITION);
            TCHAR text[64] = {};
            ::GetMenuString(menu, i, text, 64, MF_BYPOSITION);
            texts[id] = text;
        }
        return answer;
    }
    // Zero stands for a menu closed without a choice, as with TrackPopupMenu when it returns the
    // command.
    UINT answer = 0;
    int shown = 0;
    std::map<UINT, UINT> states;
    std::map<UINT, CString> texts;
};

// These must equal the ids the position menu gives its items; the text checks in the test below
// would show a mismatch.
constexpr UINT kMenuFloating = (UINT)-102;
constexpr UINT kMenuDocking = (UINT)-103;
constexpr UINT kMenuHide = (UINT)-105;

}  // namespace

TEST_F(BarDockDrag, ThePositionMenuNeedsAContextMenuManagerAndActsOnTheChoice) {
    ASSERT_EQ(nullptr, GetContextMenuManager());
    // The qualified call skips the toolbar's own override, which refuses the menu in any case, and
    // so reaches the version that looks for a manager.
    EXPECT_FALSE(bar->CRuzaControlBar::OnShowPositionMenu(CPoint(10, 10)))
        << "kept: no position menu without a context-menu manager";
    // Constructing the manager is enough for the bars to find it; the test registers it nowhere
    // else.
    CScriptedMenus menus;
    menus.answer = kMenuFloating;
    EXPECT_FALSE(bar->OnShowPositionMenu(CPoint(10, 10))) << "toolbars have no position menu";
    EXPECT_EQ(0, menus.shown);
    ASSERT_TRUE(bar->CRuzaControlBar::OnShowPositionMenu(CPoint(10, 10)));
    EXPECT_EQ(1, menus.shown);
    EXPECT_EQ(CString(_T("&Floating")), menus.texts[kMenuFloating]);
    EXPECT_EQ(CString(_T("&Tabbed Document")), menus.texts[(UINT)-106]);
    EXPECT_EQ(CString(_T("&Hide")), menus.texts[kMenuHide]);
    // The states were recorded when the menu was shown, before the choice was carried out. That is
    // why Docking is checked here although the bar floats two lines further down.
    EXPECT_NE(0u, menus.states[kMenuDocking] & MF_CHECKED) << "a docked bar checks Docking";
    EXPECT_EQ(0u, menus.states[kMenuHide] & MF_GRAYED);
    EXPECT_TRUE(IsFloatingAlone(bar.get()));

    menus.answer = kMenuDocking;
    // Replaces the whole style and does not add to it, so leaving out the close flag takes that
    // ability away.
    bar->SetControlBarStyle(RUZA_BAR_CAN_FLOAT);  // can no longer be closed
    ASSERT_TRUE(bar->CRuzaControlBar::OnShowPositionMenu(CPoint(10, 10)));
    EXPECT_NE(0u, menus.states[kMenuFloating] & MF_CHECKED);
    EXPECT_NE(0u, menus.states[kMenuHide] & MF_GRAYED) << "Hide is greyed for a bar that cannot be closed";
    PumpDockMessages();
    EXPECT_EQ(TopDockBar(), bar->GetParentDockBar());

    // A static option, switched back right after the call so that menus in other tests keep their
    // items.
    CRuzaControlBar::m_bRemoveUnavailableMenuItems = TRUE;
    menus.answer = 0;
    bar->CRuzaControlBar::OnShowPositionMenu(CPoint(10, 10));
    CRuzaControlBar::m_bRemoveUnavailableMenuItems = FALSE;
    // Uses count and not the index operator, which would insert the missing id with a state of 0.
    EXPECT_EQ(0u, menus.states.count(kMenuHide)) << "with the remove option the item is deleted";
}

// Records the check mark an update-UI request gives.
class CBarsMenuCheck : public CCmdUI {
public:
    void SetCheck(int check) override { checked = check; }
    // -1 means that SetCheck was not called at all, which keeps an unanswered request apart from
    // an unchecked item.
    int checked = -1;
};

TEST_F(BarDockDrag, TheFrameLetsTheBarsMenuShowAndItTogglesTheChosenBar) {
    EXPECT_EQ(TRUE, frame->SendMessage(VERUDAVODU_POPUPMENU, (WPARAM)bar->GetSafeHwnd(), 0));
    EXPECT_FALSE(bar->OnShowControlBarMenu(frame, CPoint(20, 20))) << "the bars menu is off by default";
    EXPECT_EQ(nullptr, CRuzaPopupMenu::GetActiveMenu());
    frame->GetDockManager()->EnableControlBarsMenu(TRUE);
    bar->SetWindowText(_T("Standard"));
    EXPECT_TRUE(bar->OnShowControlBarMenu(frame, CPoint(20, 20)));
    CRuzaPopupMenu* popup = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(nullptr, popup) << "the bars menu shows as the frame's popup";
    // The frame answers the menu's check marks and commands.
    CBarsMenuCheck check;
    // The bars menu uses a bar's own control id as the command id of its item, so one number
    // serves the update request and the command.
    check.m_nID = kBarId;
    check.DoUpdate(frame, FALSE);
    EXPECT_EQ(1, check.checked) << "a shown bar is checked";
    // The command toggles, and the bar is visible at this point, so it is hidden.
    frame->SendMessage(WM_COMMAND, kBarId, 0);
    EXPECT_FALSE(bar->IsWindowVisible()) << "choosing it hid it";
    // The command went straight to the frame and not through the popup, so the menu is still open
    // and has to be closed by hand.
    popup->DestroyWindow();
}

TEST_F(BarDockDrag, DraggedPastItsNeighboursPlaceTheBarTakesItsTurnInTheRow) {
    other = MakeBar(kOtherBarId);
    ASSERT_NE(nullptr, other);
    CRect right = WindowRectOf(bar.get());
    // The neighbour covers 130 to 250 from the bar's start, a gap of 10 behind the 120 wide bar.
    right.OffsetRect(130, 0);
    frame->DockControlBar(other.get(), 0, right);
    CRuzaDockBarRow* row = CRuzaDockBarRow::Of(bar->GetDockBarRow());
    ASSERT_EQ(row, other->GetDockBarRow());
    ASSERT_EQ(bar.get(), row->GetControlBarList().GetHead());

    // Pushed first, then, once the dragged bar's start passes the place the
    // neighbour wants, the neighbour jumps behind it.
    const CPoint grab = OnBar(bar.get());
    PressAt(grab);
    // After 200 pixels the dragged bar's start lies beyond 130, the place the neighbour wants, so
    // the two change places. In the pushing test the bar stops at 110 of 200 and the order stays.
    GlideTo(grab, CPoint(grab.x + 200, grab.y));
    ReleaseAt(CPoint(grab.x + 200, grab.y));
    EXPECT_EQ(other.get(), row->GetControlBarList().GetHead()) << "the row's order follows the bars";
    EXPECT_LE(WindowRectOf(other.get()).right, WindowRectOf(bar.get()).left);
    EXPECT_EQ(row, bar->GetDockBarRow());
}

namespace {

// A bar dragged as an outline (docking mode 2) that, like a docking pane
// dropped where nothing takes it, finds no target for the drop.
class COutlineBar : public CRuzaControlBar {
public:
    COutlineBar() { m_nDockingMode = 2; }
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(150, 80); }
    // A null target with status 0 tells the drag code that no bar or edge takes the drop, which
    // leaves floating as the outcome.
    CRuzaBaseControlBar* ProcessDragMove(int* status) override {
        *status = 0;
        return nullptr;
    }
};

}  // namespace

TEST_F(BarDockDrag, AnOutlineDragFloatsTheBarWhereTheOutlineWasDropped) {
    COutlineBar pane;
    // The pane is a plain child of the frame and is not docked, so no dock bar moves it during the
    // drag.
    ASSERT_TRUE(pane.Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CRect(10, 60, 160, 140), frame, 0xE950,
                            RUZA_BAR_CAN_FLOAT));
    const CRect start = WindowRectOf(&pane);
    const CPoint grab(start.left + 20, start.top + 20);
    PressAt(grab);
    ASSERT_TRUE(pane.IsDragging());
    GlideTo(grab, CPoint(grab.x + 120, grab.y + 70));
    EXPECT_EQ(start, WindowRectOf(&pane)) << "only the outline moves";
    // The move happens at the release: the mini frame appears at the pane's old corner plus the
    // distance dragged, (120, 70).
    ReleaseAt(CPoint(grab.x + 120, grab.y + 70));
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(pane.GetParentMiniFrame());
    ASSERT_NE(nullptr, miniFrame);
    EXPECT_EQ(start.TopLeft() + CSize(120, 70), WindowRectOf(miniFrame).TopLeft());
    EXPECT_EQ(NULL, ::GetCapture());
    pane.DestroyWindow();
}

TEST_F(BarDockDrag, AChangeOfDirectionPutsADockedBarBackAtItsPlace) {
    const CRect docked = WindowRectOf(bar.get());
    CRect shifted = docked;
    TopDockBar()->ScreenToClient(shifted);
    // Calling the CWnd version goes past the bar's own override, so the bar is moved without the
    // docking code taking part. A child is placed in its parent's coordinates, hence the
    // conversion above.
    bar->CWnd::SetWindowPos(NULL, shifted.left + 50, shifted.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_NE(docked, WindowRectOf(bar.get()));
    bar->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    EXPECT_EQ((DWORD)WS_EX_LAYOUTRTL, GetGlobalData().isRTL);
    EXPECT_EQ(docked, WindowRectOf(bar.get()));
    // The style change also switched the global direction flag. It is undone here, or the tests
    // that follow would lay out from right to left.
    bar->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    EXPECT_EQ(0u, GetGlobalData().isRTL);
}

TEST_F(BarDockDrag, ANarrowedFrameKeepsTheBarsInsideTheRowAndAWiderOneGivesThemTheirPlacesBack) {
    other = MakeBar(kOtherBarId);
    ASSERT_NE(nullptr, other);
    CRect right = WindowRectOf(bar.get());
    right.OffsetRect(300, 0);
    frame->DockControlBar(other.get(), 0, right);
    ASSERT_EQ(bar->GetDockBarRow(), other->GetDockBarRow());
    const CRect firstBefore = WindowRectOf(bar.get());
    const CRect secondBefore = WindowRectOf(other.get());

    // The bars need 240 together, so at 260 they still fit side by side, but the second one,
    // wanting to start at 300, has to move left.
    frame->SetWindowPos(NULL, 0, 0, 260, 400, SWP_NOMOVE | SWP_NOZORDER);
    PumpDockMessages();
    const CRect dock = WindowRectOf(TopDockBar());
    const CRect first = WindowRectOf(bar.get());
    const CRect second = WindowRectOf(other.get());
    EXPECT_LE(second.right, dock.right) << "the last bar is pulled inside";
    EXPECT_LE(first.right, second.left) << "and the bars do not overlap";
    EXPECT_GE(first.left, dock.left);

    // 600 x 400 is the size the frame was created with, so both bars must return to the places
    // measured before.
    frame->SetWindowPos(NULL, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
    PumpDockMessages();
    EXPECT_EQ(firstBefore, WindowRectOf(bar.get()));
    EXPECT_EQ(secondBefore, WindowRectOf(other.get())) << "back at its preferred place";
}

// A tabbed toolbar floats with its tabs: its mini frame fits the bar, takes
// the width of a wider toolbar added while it floats, the tabs switch the
// toolbar shown, and docked again the hosted toolbars stay in its tabs.
TEST(TabbedToolbarFloating, TheMiniFrameFollowsTheTabsAndDockingBackKeepsThem) {
    // This test stands outside the fixture, so it fixes the clock and cleans up its windows
    // itself.
    TavSetManualClock(TRUE, 2000000);
    auto* site = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(site->Create(NULL, _T("tabbed site"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 800, 500)));
    const HWND siteHwnd = site->GetSafeHwnd();
    ASSERT_TRUE(site->EnableDocking(CBRS_ALIGN_ANY));
    CRuzaTabbedToolbar tabbed;
    ASSERT_TRUE(tabbed.Create(site, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE910, RUZA_BAR_CAN_FLOAT));
    tabbed.EnableDocking(CBRS_ALIGN_ANY);
    // Makes a toolbar with the given number of text buttons. Their ids follow the toolbar's own,
    // so the two toolbars must be given ids far enough apart. The locations are worked out last,
    // once the buttons are in, so the bar knows its width before it becomes a tab.
    auto hosted = [&](UINT id, LPCTSTR title, int buttons) {
        auto made = std::make_unique<CRuzaToolBar>();
        EXPECT_TRUE(made->Create(site, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        made->SetWindowText(title);
        for (int i = 0; i < buttons; ++i)
            made->InsertButtonObject(new CRuzaToolbarButton(id + 1 + (UINT)i, -1, _T("Button"), FALSE, TRUE), -1);
        made->AdjustLocations();
        return made;
    };
    std::unique_ptr<CRuzaToolBar> narrow = hosted(0xE920, _T("Narrow"), 2);
    std::unique_ptr<CRuzaToolBar> wide = hosted(0xE940, _T("Wide"), 7);
    ASSERT_TRUE(tabbed.AddTab(narrow.get(), TRUE, TRUE, FALSE));
    site->DockControlBar(&tabbed);
    PumpDockMessages();
    ASSERT_NE(nullptr, tabbed.GetParentDockBar());

    ASSERT_TRUE(tabbed.FloatControlBar(CRect(300, 300, 500, 360), RUZA_DM_PLAIN, TRUE));
    PumpDockMessages();
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(tabbed.GetParentMiniFrame());
    ASSERT_NE(nullptr, miniFrame);
    EXPECT_TRUE(tabbed.IsFloating());
    // Compares the frame's client area with the size the bar asks for when laid out horizontally.
    // More room than needed is accepted, less is not.
    auto fits = [&] {
        CRect client;
        miniFrame->GetClientRect(client);
        const CSize wanted = tabbed.CalcFixedLayout(FALSE, TRUE);
        return client.Width() >= wanted.cx && client.Height() >= wanted.cy;
    };
    EXPECT_TRUE(fits()) << "the frame holds the floating bar";
    const int before = WindowRectOf(miniFrame).Width();

    // Seven buttons against two, so the wider toolbar decides the width. It also becomes the
    // active tab, which hides the narrow one.
    ASSERT_TRUE(tabbed.AddTab(wide.get(), TRUE, TRUE, FALSE));
    PumpDockMessages();
    EXPECT_GT(WindowRectOf(miniFrame).Width(), before) << "a wider toolbar widens the floating frame";
    EXPECT_TRUE(fits());
    CRuzaTabWnd* tabs = tabbed.GetTabWnd();
    EXPECT_EQ(2, tabs->GetTabsNum());
    EXPECT_TRUE(wide->IsWindowVisible());
    EXPECT_FALSE(narrow->IsWindowVisible());
    // Tab 0 is the narrow toolbar, the first one added.
    ASSERT_TRUE(tabs->SetActiveTab(0));
    EXPECT_TRUE(narrow->IsWindowVisible());
    EXPECT_FALSE(wide->IsWindowVisible());

    const HWND floatingFrame = miniFrame->GetSafeHwnd();
    // Docked by a call and not by a drag, so there is no release to wait for: the emptied frame is
    // gone once the messages are pumped.
    site->DockControlBar(&tabbed);
    PumpDockMessages();
    EXPECT_NE(nullptr, tabbed.GetParentDockBar()) << "docked again";
    EXPECT_FALSE(tabbed.IsFloating());
    EXPECT_FALSE(::IsWindow(floatingFrame)) << "the emptied frame goes";
    EXPECT_EQ(2, tabs->GetTabsNum());
    EXPECT_EQ(narrow->GetParent(), tabs);
    EXPECT_EQ(wide->GetParent(), tabs);

    // The hosted toolbars' windows are children of the tab window inside this bar, so they go down
    // with it; their objects stay with the pointers above.
    tabbed.DestroyWindow();
    narrow->DestroyWindow();
    wide->DestroyWindow();
    if (::IsWindow(siteHwnd)) site->DestroyWindow();
    PumpDockMessages();
    TavSetManualClock(FALSE);
}


// A toolbar docked at a side lies along the top of the frame it is floated
// into, and a customize button given to it there brings the frame's menu
// caption button along (and takes it away again).
TEST_F(BarDockDrag, ASideToolbarFloatsHorizontallyWithTheCustomizeButtonInItsCaption) {
    CRuzaToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, kOtherBarId));
    ASSERT_TRUE(toolbar.LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, FALSE, IDB_TEST_BAR_DISABLED));
    toolbar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&toolbar, 0xE81C);  // the left dock bar
    PumpDockMessages();
    ASSERT_EQ((DWORD)CBRS_ALIGN_LEFT, toolbar.GetCurrentAlignment());

    ASSERT_TRUE(toolbar.FloatControlBar(CRect(300, 300, 500, 340), RUZA_DM_PLAIN, TRUE));
    PumpDockMessages();
    // The side alignment does not go along into the mini frame. If it did, the toolbar would still
    // lay its buttons out in a column there.
    EXPECT_EQ((DWORD)CBRS_ALIGN_TOP, toolbar.GetCurrentAlignment());
    EXPECT_TRUE(toolbar.IsHorizontal());
    const CRect floating = WindowRectOf(&toolbar);
    EXPECT_GT(floating.Width(), floating.Height()) << "one row of buttons";

    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(toolbar.GetParentMiniFrame());
    ASSERT_NE(nullptr, miniFrame);
    ASSERT_EQ(CRuzaMiniFrameWnd::kButtonClose, miniFrame->GetCaptionButtonFlags());
    // The toolbar already floats, so the mini frame has to take up the change at once: the flags
    // are read without pumping in between.
    toolbar.EnableCustomizeButton(TRUE, 0xE902, _T("Customize..."), FALSE);
    EXPECT_EQ(CRuzaMiniFrameWnd::kButtonClose | CRuzaMiniFrameWnd::kButtonMenu, miniFrame->GetCaptionButtonFlags());
    toolbar.EnableCustomizeButton(FALSE, 0, NULL, FALSE);
    EXPECT_EQ(CRuzaMiniFrameWnd::kButtonClose, miniFrame->GetCaptionButtonFlags());
    toolbar.DestroyWindow();
}

// A button deleted from a docked toolbar in customize mode gives its room
// back at once: the bar shrinks to its buttons.
TEST_F(BarDockDrag, AButtonDeletedFromADockedToolbarTakesItsRoomAlong) {
    tbtest::CProbeToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kOtherBarId));
    ASSERT_TRUE(toolbar.LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, FALSE, IDB_TEST_BAR_DISABLED));
    toolbar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&toolbar, 0xE81B);  // the top dock bar
    PumpDockMessages();
    const int before = WindowRectOf(&toolbar).Width();
    // Makes sure the docked width equals the layout width beforehand, otherwise the same
    // comparison after the deletion would prove nothing.
    ASSERT_EQ(toolbar.CalcFixedLayout(FALSE, TRUE).cx, before);

    // Customize mode is static and the delete command needs it. It is switched off again as soon
    // as the command has been handled.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    // The delete command takes no index; it acts on the selected button, here the first.
    toolbar.SetSelected(0);
    toolbar.SendMessage(WM_COMMAND, ID_RUZA_CUSTOMIZE_DELETE);
    PumpDockMessages();
    CRuzaToolBar::SetCustomizeMode(FALSE);
    PumpDockMessages();
    ASSERT_EQ(7, toolbar.GetCount());
    const int after = WindowRectOf(&toolbar).Width();
    EXPECT_LT(after, before);
    EXPECT_EQ(toolbar.CalcFixedLayout(FALSE, TRUE).cx, after);
    toolbar.DestroyWindow();
}

namespace {
// A frame that gives the second test command a tooltip of its own.
class CTooltipFrame : public CRuzaFrameWnd {
public:
    // FALSE leaves the button with the toolbar's own text; TRUE replaces it with the text filled
    // in here.
    BOOL GetToolbarButtonToolTipText(CRuzaToolbarButton* button, CString& text) override {
        if (button->m_nID != ID_TEST_CMD2)
            return FALSE;
        text = _T("The frame's own");
        return TRUE;
    }
};

CString ToolTipAt(const CRuzaToolBar& bar, int index) {
    TOOLINFO info = {};
    info.cbSize = sizeof(info);
    // Three results count as no text: a miss, a null pointer, and the callback marker, which is
    // not a real string and must be neither read nor freed.
    if (bar.OnToolHitTest(bar.GetButton(index)->m_rect.CenterPoint(), &info) < 0 || info.lpszText == NULL ||
        info.lpszText == LPSTR_TEXTCALLBACK)
        return CString();
    CString text = info.lpszText;
    // The hit test hands over allocated text that the caller has to free, so it is copied into the
    // CString first.
    free(info.lpszText);
    return text;
}
}  // namespace

// The frame a toolbar docks in, or floats from, may give a button its own
// tooltip; the other buttons keep theirs.
TEST(ToolbarFrameTooltips, TheOwningFrameGivesAButtonItsOwnTooltipDockedAndFloating) {
    auto* frame = new CTooltipFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, _T("tips"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 500)));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    CRuzaToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kOtherBarId));
    ASSERT_TRUE(toolbar.LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, FALSE, IDB_TEST_BAR_DISABLED));
    toolbar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&toolbar);
    PumpDockMessages();
    // The tooltip checks rest on index 1 being the one command the frame answers for, so this is
    // settled first.
    ASSERT_EQ(ID_TEST_CMD2, toolbar.GetItemID(1));
    EXPECT_STREQ(_T("The frame's own"), ToolTipAt(toolbar, 1).GetString());
    EXPECT_STRNE(_T("The frame's own"), ToolTipAt(toolbar, 0).GetString());
    ASSERT_TRUE(toolbar.FloatControlBar(CRect(300, 300, 500, 340), RUZA_DM_PLAIN, TRUE));
    PumpDockMessages();
    ASSERT_TRUE(toolbar.IsFloating());
    EXPECT_STREQ(_T("The frame's own"), ToolTipAt(toolbar, 1).GetString()) << "asked through the floating frame";
    toolbar.DestroyWindow();
    frame->DestroyWindow();
    PumpDockMessages();
}

// The menu caption button of a floating toolbar stays pushed while its menu
// is open and comes up again as the menu closes, whether by Escape or by a
// command.
TEST_F(BarDockDrag, TheFloatingFramesMenuButtonComesUpWhenItsMenuCloses) {
    CRuzaToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kOtherBarId));
    ASSERT_TRUE(toolbar.LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, FALSE, IDB_TEST_BAR_DISABLED));
    toolbar.EnableDocking(CBRS_ALIGN_ANY);
    // The menu button in the caption exists because of the customize button. It is enabled before
    // floating here, so the mini frame has to pick it up when it is made.
    toolbar.EnableCustomizeButton(TRUE, 0xE902, _T("Customize..."), TRUE);
    frame->DockControlBar(&toolbar);
    ASSERT_TRUE(toolbar.FloatControlBar(CRect(300, 300, 500, 340), RUZA_DM_PLAIN, TRUE));
    PumpDockMessages();
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(toolbar.GetParentMiniFrame());
    ASSERT_NE(nullptr, miniFrame);
    // The pointer is used through both rounds below, so it relies on the mini frame keeping the
    // same button object while menus open and close.
    CRuzaCaptionButton* menuButton = miniFrame->FindButton(CRuzaMiniFrameWnd::kHitMenu);
    ASSERT_NE(nullptr, menuButton);
    for (const BOOL byCommand : {FALSE, TRUE}) {
        // Calls the handler directly instead of clicking, so opening the menu does not depend on
        // where the caption button lies.
        miniFrame->OnPressButton(CRuzaMiniFrameWnd::kHitMenu);
        PumpDockMessages();
        CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
        ASSERT_NE(nullptr, menu) << byCommand;
        EXPECT_TRUE(menuButton->IsPushed()) << byCommand;
        if (byCommand)
            menu->GetMenuBar()->SendMenuCommand(0xE902, NULL);  // the customize command chosen
        else
            menu->SendMessage(WM_KEYDOWN, VK_ESCAPE);
        PumpDockMessages();
        EXPECT_EQ(nullptr, CRuzaPopupMenu::GetActiveMenu()) << byCommand;
        EXPECT_FALSE(menuButton->IsPushed()) << byCommand;
    }
    toolbar.DestroyWindow();
}

// A toolbar shown as a tab of a tabbed toolbar keeps to the tab window's
// page when it lays itself out again: it never spreads over the tabs.
TEST_F(BarDockDrag, AToolbarInATabKeepsToThePageWhenItsLayoutChanges) {
    CRuzaTabbedToolbar tabbed;
    ASSERT_TRUE(tabbed.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7E40));
    tabbed.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&tabbed);
    tbtest::CProbeToolBar hosted;
    ASSERT_TRUE(hosted.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7E00));
    hosted.SetWindowText(_T("Hosted"));
    for (UINT i = 0; i < 3; ++i)
        hosted.AddButton(new CRuzaToolbarButton(0x7E01 + i, -1, _T("Button"), FALSE, TRUE));
    hosted.AdjustLocations();
    ASSERT_TRUE(tabbed.AddTab(&hosted, TRUE, TRUE, FALSE));
    PumpDockMessages();
    CRuzaTabWnd* tabs = tabbed.GetTabWnd();
    ASSERT_EQ(static_cast<CWnd*>(tabs), hosted.GetParent());
    // Turns the toolbar's screen rectangle into the tab window's coordinates, the ones GetWndArea
    // uses for the page.
    auto placed = [&] {
        CRect rect;
        hosted.GetWindowRect(&rect);
        tabs->ScreenToClient(&rect);
        return rect;
    };
    CRect page;
    tabs->GetWndArea(page);
    // Adding the tab has already fitted the toolbar to the page; the test needs this start to show
    // that a later layout keeps it there.
    ASSERT_EQ(page, placed());
    // Left to itself a toolbar takes the size its buttons ask for. In a tab the page's rectangle
    // has to win.
    hosted.AdjustLayout();
    PumpDockMessages();
    EXPECT_EQ(page, placed());
    // The hosted toolbar goes first, while the tab window that is its parent still exists.
    hosted.DestroyWindow();
    tabbed.DestroyWindow();
}
