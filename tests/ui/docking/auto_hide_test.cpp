// Auto-hidden docking panes on a frame of the layer: pinned with the pin
// button on each edge, their buttons on auto-hide toolbars, sliding out on
// a 400 ms hover and back in after the 700 ms check (move and roll modes),
// kept out by an active caption and the hold, Ctrl with the pin for the
// group, animation off and remote sessions, refused and failed pins,
// unpinning, and panes destroyed while out or sliding. Timers run on the
// test clock; input goes through the platform.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "afx/controlbar.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Used for the text of failed expectations, in the order left, top, right, bottom. A 160 by 120
// rectangle at the origin prints as "(0, 0, 160, 120)".
std::string AutoHideTestRect(const CRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Meant for a single edge bit. Whatever is not left, top or right falls through to "bottom", so a
// combined mask would be labelled "bottom" too.
const char* AutoHideTestEdgeName(DWORD edge) {
    switch (edge) {
    case CBRS_ALIGN_LEFT: return "left";
    case CBRS_ALIGN_TOP: return "top";
    case CBRS_ALIGN_RIGHT: return "right";
    default: return "bottom";
    }
}

// Single edge bits. The loops use the same value as docking side, as expected button alignment and
// as switch case, so a combined mask does not belong in this list.
constexpr DWORD kAutoHideTestEdges[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_TOP, CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM};
// The auto-hide flag is what the tests need for a pin: CanAutoHide is asserted on panes made with
// this style, and the tabbed pane gets the same style before its pin button is clicked.
constexpr DWORD kAutoHideTestBarStyle = RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_CLOSE;

// A slider class whose window cannot be made.
class CAutoHideTestNoSlider : public CRuzaSlider {
    // The tests install this class by its CRuntimeClass in m_pDefaultSliderRTC, and an object can
    // be made from such a record only with dynamic creation declared and a default constructor
    // present.
    DECLARE_DYNCREATE(CAutoHideTestNoSlider)
public:
    // The object itself is constructed and only its window fails, so a pin or an unpin that needs
    // a new slider gets as far as asking for the window before it has to give up.
    BOOL CreateEx(DWORD, DWORD, const RECT&, CWnd*, UINT, CCreateContext*) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CAutoHideTestNoSlider, CRuzaSlider)

// A pane whose slide never meets its rectangle test.
class CAutoHideTestEndlessPane : public CRuzaDockingControlBar {
public:
    // FALSE for both directions leaves the count of steps as the only thing that can end the slide
    // of this pane.
    BOOL CheckStopSlideCondition(BOOL) override { return FALSE; }
};

// Nothing moves by itself here: timers wait for the test clock and messages for the pump. A test
// usually adds panes, pins them by the button or by SetAutoHideMode, hovers with HoverOut and then
// steps the slide with RunSlide. The fixture owns the pane objects, while the frame object goes
// with its window.
class AutoHide : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is put under the control of the test before a window exists, so no timer of
        // the frame or of a pane starts on real time.
        TavSetManualClock(TRUE, 9000000);
        TavResetInput();
        // Screen point (0, 0) lies outside the frame, which spans (100, 100) to (900, 700), so a
        // test begins with the mouse over none of its windows.
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        // frameExStyle is read here, so a derived fixture has to set it in its constructor. A
        // later change would not reach the window.
        ASSERT_TRUE(frame->Create(NULL, _T("auto-hide"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 700), NULL, NULL,
                                  frameExStyle));
        frameHwnd = frame->GetSafeHwnd();
        ASSERT_TRUE(Manager().EnableDocking(CBRS_ALIGN_ANY));
        // autoHideEdges decides which edges get an auto-hide dock bar. A test that wants fewer
        // edges has to call TearDown, change the field and call SetUp again, since the dock bars
        // belong to the frame made here.
        ASSERT_TRUE(Manager().EnableAutoHideBars(autoHideEdges));
        dockingtest::Pump();
    }
    // Safe to run twice in one test, as the tests that choose their own edges do: the pane list is
    // emptied and the statics are put back, so a following SetUp starts afresh. The order is
    // windows first, then the queued messages, then the pane objects.
    void TearDown() override {
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, 0, 0);
        dockingtest::Pump();
        // Many tests destroy panes themselves, but the objects stay in the list. A null handle
        // marks those whose window has already gone.
        for (CRuzaDockingControlBar* pane : panes)
            if (pane->GetSafeHwnd() != NULL)
                pane->DestroyWindow();
        // The saved handle is tested and not the pointer, because the frame deletes itself with
        // its window. After a test that destroyed the frame, the pointer would lead to freed
        // memory.
        if (::IsWindow(frameHwnd))
            frame->DestroyWindow();
        dockingtest::Pump();
        // Deleted only after the pump, so that messages left over from destroying the windows are
        // handled while the pane objects still exist.
        for (CRuzaDockingControlBar* pane : panes)
            delete pane;
        panes.clear();
        TavResetInput();
        TavSetManualClock(FALSE);
        // These statics are shared by the whole process. They are put back here as well as in the
        // tests, because a failed ASSERT leaves a test before its own restoring lines and would
        // change the tests that follow.
        CRuzaDockManager::m_nDefaultSlideMode = 1;
        CRuzaDockingControlBar::m_pDefaultSliderRTC = RUNTIME_CLASS(CRuzaSlider);
        CRuzaDockManager::m_pAutoHideToolbarRTC = RUNTIME_CLASS(CRuzaAutoHideToolBar);
        CRuzaDockingControlBar::m_bDisableAnimation = FALSE;
        GetGlobalData().isRemoteSession = FALSE;
    }
    CRuzaDockManager& Manager() { return *frame->GetDockManager(); }
    CPoint ToScreen(CPoint p) const {
        frame->ClientToScreen(&p);
        return p;
    }
    // The middle of the docking area, in screen coordinates.
    CPoint InnerCentre() { return ToScreen(Manager().GetOuterDockRect().CenterPoint()); }

    // Creates, docks and lays out a pane and leaves it in the fixture's list, which frees it. The
    // control ID comes from the length of the list before the pane is added, so the third pane
    // gets 0x7402. Destroyed panes stay listed, and for that reason an ID is not used twice within
    // one frame.
    template <class Pane = CRuzaDockingControlBar>
    Pane* AddPane(DWORD edge, LPCTSTR title = _T("Output"), CSize size = CSize(160, 120)) {
        frameHwnd = frame->GetSafeHwnd();
        auto* pane = new Pane;
        EXPECT_TRUE(pane->CreateWithRect(title, frame, CRect(CPoint(0, 0), size), TRUE, 0x7400 + (UINT)panes.size(),
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, kAutoHideTestBarStyle));
        panes.push_back(pane);
        pane->EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_TRUE(pane->DockToFrameWindow(edge, NULL, 1, NULL, -1, FALSE));
        // The layout runs before the pane is handed back, so callers can read its docked rectangle
        // at once and compare with it later.
        Layout();
        return pane;
    }
    // The docking layout is worked out first and the pump then delivers the messages it caused.
    // Tests call this after a pane is destroyed or unpinned, before they measure anything.
    void Layout() {
        Manager().AdjustDockingLayout(NULL);
        dockingtest::Pump();
    }
    // Goes from the slider handle the pane keeps to the permanent object, so it yields null when
    // that handle has no object or the object is not a slider. The result can change over a pin or
    // an unpin, so tests ask again.
    static CRuzaSlider* SliderOf(CRuzaDockingControlBar* pane) {
        return DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(pane->GetDefaultSlider()));
    }
    // The edge bit doubles as the control ID of the auto-hide dock bar. The downcast gives null
    // when what was found is not such a dock bar.
    CRuzaAutoHideDockBar* AutoHideDockBar(DWORD edge) {
        return DYNAMIC_DOWNCAST(CRuzaAutoHideDockBar, Manager().FindControlBarByID(edge, FALSE));
    }
    // In the right-to-left frame client x runs from the right side, so the test for it takes only
    // sizes from here and compares positions in screen coordinates.
    CRect InFrame(CWnd* window) const {
        CRect rect;
        window->GetWindowRect(rect);
        frame->ScreenToClient(rect);
        return rect;
    }
    // The centre of the pane's button, in screen coordinates.
    static CPoint ButtonCentre(CRuzaDockingControlBar* pane) {
        // The button's rectangle is in the client coordinates of its toolbar. The pane must be
        // auto-hidden at the time: a docked pane has neither a button nor a toolbar, and both are
        // used here without a test.
        CRect rect = pane->GetAutoHideButton()->GetRect();
        pane->GetAutoHideToolBar()->ClientToScreen(rect);
        return rect.CenterPoint();
    }
    static CPoint CaptionButtonCentre(CRuzaDockingControlBar* pane, UINT hit) {
        CRect window;
        pane->GetWindowRect(window);
        // Caption buttons are measured from the window's top-left corner and not from the client
        // area, hence the plain addition. The pane has to have the button asked for, as the result
        // of the lookup is used at once.
        return pane->FindCaptionButton(hit)->GetRect().CenterPoint() + window.TopLeft();
    }
    static void MoveTo(CPoint p) {
        TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        dockingtest::Pump();
    }
    static void Click(CPoint p) {
        MoveTo(p);
        // A second on the clock keeps two clicks at one spot from counting as a double click,
        // whose default limit is 500 ms. It also exceeds the 400 ms hover and the 700 ms check, so
        // such timers come due during a click, with the mouse already at its target.
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        dockingtest::Pump();
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y);
        dockingtest::Pump();
    }
    // The clock jumps once and the queue is pumped once. Tests that want several checks therefore
    // loop over single intervals instead of waiting for their sum.
    static void Wait(DWORD ms) {
        TavAdvanceClock(ms);
        dockingtest::Pump();
    }
    // Runs the slide under way tick by tick; the ticks it took (-1 when it
    // never ended).
    static int RunSlide(CRuzaDockingControlBar* pane) {
        // The state is looked at before the clock moves, so 0 means that no slide was under way.
        // That is why some tests ask for a result above 0 and not just for one that is not -1. The
        // limit of 200 ticks at 10 ms each is two seconds of test time.
        for (int ticks = 0; ticks < 200; ++ticks) {
            if (!pane->IsSliding())
                return ticks;
            // The platform runs a 1 ms timer at its shortest period.
            Wait(USER_TIMER_MINIMUM);
        }
        return -1;
    }
    // Pins with the pin caption button and lets the slide in finish.
    void PinByButton(CRuzaDockingControlBar* pane) {
        // The pane must be docked and visible, since its caption is clicked where it lies on the
        // screen.
        Click(CaptionButtonCentre(pane, CRuzaDockingControlBar::kHitPin));
        EXPECT_GE(RunSlide(pane), 0);
        // This is the middle of the frame on the screen, (100 + 900) / 2 by (100 + 700) / 2. Left
        // near the edge, the mouse could rest on the new button and start a hover that the test
        // did not ask for.
        MoveTo(CPoint(500, 400));
    }
    // Hovers the button for the delay; the pane starts sliding out.
    void HoverOut(CRuzaDockingControlBar* pane) {
        // Going to the middle first makes the next move a fresh entry into the button, even when
        // the mouse was on it before. On return the delay has run out but no step of the slide has
        // been waited for, so callers can still look at its beginning.
        MoveTo(InnerCentre());
        MoveTo(ButtonCentre(pane));
        Wait(CRuzaAutoHideToolBar::m_nShowAHWndDelay);
    }

    CRuzaFrameWnd* frame = nullptr;
    // Outlives the frame pointer: TearDown uses it to find out whether the frame still exists.
    HWND frameHwnd = NULL;
    DWORD autoHideEdges = CBRS_ALIGN_ANY;
    DWORD frameExStyle = 0;
    // Owned here. Panes remain listed after their windows are destroyed, so a test must not delete
    // one itself.
    std::vector<CRuzaDockingControlBar*> panes;
};

// ---------------------------------------------------------------- pinning

TEST_F(AutoHide, ThePinButtonPutsThePaneOnAButtonAtEachEdge) {
    for (DWORD edge : kAutoHideTestEdges) {
        SCOPED_TRACE(AutoHideTestEdgeName(edge));
        CRuzaDockingControlBar* pane = AddPane(edge);
        ASSERT_TRUE(pane->CanAutoHide());
        // The three rectangles are taken while the pane is still docked: the first is compared
        // after the unpin, the other two after the pin.
        const CRect docked = InFrame(pane);
        const CRect areaBefore = Manager().GetOuterDockRect();
        const CRect innerBefore = Manager().GetInnerDockRect();
        PinByButton(pane);
        ASSERT_TRUE(pane->IsAutoHideMode());
        EXPECT_FALSE(pane->IsWindowVisible()) << "slid in after pinning";
        CRuzaAutoHideToolBar* toolbar = pane->GetAutoHideToolBar();
        ASSERT_NE(toolbar, nullptr);
        CRuzaAutoHideDockBar* dockBar = AutoHideDockBar(edge);
        ASSERT_NE(dockBar, nullptr);
        EXPECT_EQ(toolbar->GetParent(), dockBar);
        EXPECT_NE(dockBar->GetDockedBars().Find(toolbar), nullptr);
        EXPECT_TRUE(toolbar->IsWindowVisible());
        ASSERT_EQ(toolbar->GetButtons().GetCount(), 1);
        // The toolbar's own lookup and the pane's back pointer have to name the same button, or a
        // click on the toolbar and the pane's state would part ways.
        CRuzaAutoHideButton* button = toolbar->FindButton(pane);
        ASSERT_EQ(button, pane->GetAutoHideButton());
        EXPECT_EQ(button->GetAlignment(), edge);
        EXPECT_EQ(button->IsHorizontal(), (edge & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0);
        // The pane's slider is listed with the auto-hidden ones, not the bars.
        CRuzaSlider* slider = SliderOf(pane);
        ASSERT_NE(slider, nullptr);
        EXPECT_TRUE(slider->IsAutoHideMode());
        EXPECT_NE(Manager().GetAutoHideSliders().Find(slider), nullptr);
        EXPECT_EQ(Manager().GetControlBars().Find(slider), nullptr);
        EXPECT_EQ(Manager().GetControlBars().Find(pane), nullptr);
        // The docking area takes back the pane's room; the auto-hide dock
        // bar takes its thickness off the outer area at that edge.
        const CRect inner = Manager().GetInnerDockRect();
        EXPECT_GT(inner.Width() * inner.Height(), innerBefore.Width() * innerBefore.Height());
        const CRect dockBarRect = InFrame(AutoHideDockBar(edge));
        // Only the side at the pinned edge is moved and the whole rectangle is then compared, so a
        // change on one of the other three sides fails as well. For the left edge, left becomes
        // the dock bar's right side and the rest stays as it was.
        CRect expected = areaBefore;
        switch (edge) {
        case CBRS_ALIGN_LEFT: expected.left = dockBarRect.right; break;
        case CBRS_ALIGN_TOP: expected.top = dockBarRect.bottom; break;
        case CBRS_ALIGN_RIGHT: expected.right = dockBarRect.left; break;
        default: expected.bottom = dockBarRect.top; break;
        }
        // Without this the comparison below could pass with an empty dock bar: a zero-width one at
        // the left edge would leave the expected area equal to the area before.
        EXPECT_GT(dockBarRect.Width() * dockBarRect.Height(), 0);
        EXPECT_EQ(Manager().GetOuterDockRect(), expected) << AutoHideTestRect(Manager().GetOuterDockRect());
        // The button lies in its dock bar, which lies along the frame edge.
        CRect buttonRect = button->GetRect();
        toolbar->ClientToScreen(buttonRect);
        CRect dockRect;
        dockBar->GetWindowRect(dockRect);
        CRect both;
        EXPECT_TRUE(both.IntersectRect(buttonRect, dockRect)) << AutoHideTestRect(buttonRect);
        // The pane has left the list of control bars but can still be found by its ID.
        EXPECT_EQ(Manager().FindBarByID(pane->GetDlgCtrlID(), FALSE), pane);

        // Unpinned by the same button, once slid out.
        HoverOut(pane);
        ASSERT_GE(RunSlide(pane), 0);
        ASSERT_TRUE(pane->IsWindowVisible());
        // The handle is kept because the toolbar is gone after the unpin and its pointer may no
        // longer be used. The dock bar stays, so its pointer is still good below.
        const HWND toolbarHwnd = toolbar->GetSafeHwnd();
        Click(CaptionButtonCentre(pane, CRuzaDockingControlBar::kHitPin));
        EXPECT_FALSE(pane->IsAutoHideMode());
        EXPECT_FALSE(::IsWindow(toolbarHwnd)) << "the toolbar goes with its last button";
        EXPECT_TRUE(dockBar->GetDockedBars().IsEmpty());
        EXPECT_EQ(pane->GetAutoHideToolBar(), nullptr);
        EXPECT_TRUE(Manager().GetAutoHideSliders().IsEmpty());
        // The size and the slider of the returned pane are read only after the layout has given it
        // its place again.
        Layout();
        ASSERT_NE(SliderOf(pane), nullptr);
        EXPECT_EQ(pane->GetCurrentAlignment(), edge);
        EXPECT_TRUE(pane->IsWindowVisible());
        EXPECT_EQ(InFrame(pane).Size(), docked.Size()) << AutoHideTestRect(InFrame(pane));
        // The next edge measures its docking area anew, so this pane has to be out of the frame
        // first.
        pane->DestroyWindow();
        Layout();
    }
}

TEST_F(AutoHide, AHoverOfTheDelaySlidesOutAndLeavingSlidesInAfterTheCheck) {
    struct Case {
        DWORD edge;
        int mode;
    };
    // Two modes at four edges give eight cases, and one frame serves them all.
    std::vector<Case> cases;
    for (int mode : {1, 2})
        for (DWORD edge : kAutoHideTestEdges)
            cases.push_back({edge, mode});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AutoHideTestEdgeName(c.edge)) + (c.mode == 1 ? " move" : " roll"));
        // The default has to be set before the pane is made. The assertion below confirms that the
        // new pane took it.
        CRuzaDockManager::m_nDefaultSlideMode = c.mode;
        CRuzaDockingControlBar* pane = AddPane(c.edge);
        ASSERT_EQ(pane->GetSlideMode(), c.mode);
        const CSize size = InFrame(pane).Size();
        PinByButton(pane);
        ASSERT_FALSE(pane->IsWindowVisible());

        // A hover one millisecond short does nothing.
        MoveTo(ButtonCentre(pane));
        EXPECT_TRUE(pane->GetAutoHideToolBar()->IsSlidePending());
        // The delay is split into all but its last millisecond and that last one. With 400 ms,
        // nothing may move at 399 and the slide must have begun at 400.
        Wait(CRuzaAutoHideToolBar::m_nShowAHWndDelay - 1);
        EXPECT_FALSE(pane->IsSliding());
        EXPECT_FALSE(pane->IsWindowVisible());
        Wait(1);
        ASSERT_TRUE(pane->IsSliding());
        EXPECT_TRUE(pane->IsNotSlidingIn());
        // A pane slides across its edge, so the extent is the height at the top and bottom and the
        // width at the left and right. The step is that extent divided by the number of steps,
        // rounded down, but at least one pixel.
        const int extent = (c.edge & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) ? size.cy : size.cx;
        EXPECT_EQ(pane->GetSlideStep(), std::max(1, extent / CRuzaDockingControlBar::kSlideSteps));
        const int ticks = RunSlide(pane);
        // Rounding the step down can leave a few pixels over, so the number of ticks is not
        // exactly the number of steps. The range allows one tick fewer and two more.
        EXPECT_GE(ticks, CRuzaDockingControlBar::kSlideSteps - 1);
        EXPECT_LE(ticks, CRuzaDockingControlBar::kSlideSteps + 2);
        ASSERT_TRUE(pane->IsWindowVisible());

        // Out: the pane lies against its auto-hide dock bar, at its size.
        const CRect out = InFrame(pane);
        // The dock bar is measured after the slide. The pane has to touch its inner side without a
        // gap or an overlap, so at the left edge the pane's left equals the dock bar's right.
        const CRect dock = InFrame(AutoHideDockBar(c.edge));
        EXPECT_EQ(out.Size(), size) << AutoHideTestRect(out);
        switch (c.edge) {
        case CBRS_ALIGN_LEFT: EXPECT_EQ(out.left, dock.right); break;
        case CBRS_ALIGN_RIGHT: EXPECT_EQ(out.right, dock.left); break;
        case CBRS_ALIGN_TOP: EXPECT_EQ(out.top, dock.bottom); break;
        default: EXPECT_EQ(out.bottom, dock.top); break;
        }
        EXPECT_TRUE(SliderOf(pane)->IsWindowVisible());

        // Resting on the pane keeps it out; leaving it makes the next check
        // slide it in.
        MoveTo(ToScreen(out.CenterPoint()));
        Wait(CRuzaDockingControlBar::kAutoHideCheckInterval);
        EXPECT_FALSE(pane->IsSliding());
        EXPECT_TRUE(pane->IsWindowVisible());
        MoveTo(InnerCentre());
        // The interval waited above ended on a check, so the next one is a whole interval away. At
        // 699 ms the pane must still rest and at 700 ms it must move.
        Wait(CRuzaDockingControlBar::kAutoHideCheckInterval - 1);
        EXPECT_FALSE(pane->IsSliding());
        Wait(1);
        ASSERT_TRUE(pane->IsSliding());
        // IsSliding does not tell the direction, and this call does: it was true during the slide
        // out and has to be false now.
        EXPECT_FALSE(pane->IsNotSlidingIn());
        EXPECT_GE(RunSlide(pane), 0);
        EXPECT_FALSE(pane->IsWindowVisible());
        EXPECT_FALSE(SliderOf(pane)->IsWindowVisible());
        pane->DestroyWindow();
        Layout();
    }
}

// The same frame laid out right to left.
class AutoHideRightToLeft : public AutoHide {
protected:
    // Set in the constructor, which the test framework runs before SetUp reads the style.
    AutoHideRightToLeft() { frameExStyle = WS_EX_LAYOUTRTL; }
};

TEST_F(AutoHideRightToLeft, EachEdgeSlidesOutAgainstItsDockBarAndBackIn) {
    CRect frameRect;
    // The frame is not moved during the test, so one reading in screen coordinates serves all
    // eight rounds.
    frame->GetWindowRect(frameRect);
    for (int mode : {1, 2}) {
        for (DWORD edge : kAutoHideTestEdges) {
            SCOPED_TRACE(std::string(AutoHideTestEdgeName(edge)) + (mode == 1 ? " move" : " roll"));
            CRuzaDockManager::m_nDefaultSlideMode = mode;
            CRuzaDockingControlBar* pane = AddPane(edge);
            const CSize size = InFrame(pane).Size();
            PinByButton(pane);
            ASSERT_TRUE(pane->IsAutoHideMode());
            ASSERT_FALSE(pane->IsWindowVisible());
            // Edges are the screen's: the left edge's dock bar lies at the
            // frame's left on the screen, at the right of its client area.
            CRect dockOnScreen;
            AutoHideDockBar(edge)->GetWindowRect(dockOnScreen);
            // Checks that the edges are not mirrored. The frame spans 100 to 900 on the screen, so
            // the left dock bar has to begin at 100 and the right one to end at 900, although
            // client x runs the other way.
            if (edge == CBRS_ALIGN_LEFT) {
                EXPECT_EQ(dockOnScreen.left, frameRect.left);
            }
            if (edge == CBRS_ALIGN_RIGHT) {
                EXPECT_EQ(dockOnScreen.right, frameRect.right);
            }
            // The button is on its dock bar.
            CRect hit;
            // A rectangle of one pixel at the button's centre overlaps the dock bar just when that
            // centre lies on it. A conversion that forgot the mirroring would put it at the
            // opposite side.
            EXPECT_TRUE(hit.IntersectRect(CRect(ButtonCentre(pane), CSize(1, 1)), dockOnScreen));

            HoverOut(pane);
            ASSERT_TRUE(pane->IsSliding());
            const int ticks = RunSlide(pane);
            EXPECT_GE(ticks, CRuzaDockingControlBar::kSlideSteps - 1);
            EXPECT_LE(ticks, CRuzaDockingControlBar::kSlideSteps + 2);
            ASSERT_TRUE(pane->IsWindowVisible());
            // Out, the pane lies on the screen against its dock bar's inner side.
            CRect out, dock;
            pane->GetWindowRect(out);
            AutoHideDockBar(edge)->GetWindowRect(dock);
            EXPECT_EQ(out.Size(), size) << AutoHideTestRect(out);
            switch (edge) {
            case CBRS_ALIGN_LEFT: EXPECT_EQ(out.left, dock.right) << AutoHideTestRect(out); break;
            case CBRS_ALIGN_RIGHT: EXPECT_EQ(out.right, dock.left) << AutoHideTestRect(out); break;
            case CBRS_ALIGN_TOP: EXPECT_EQ(out.top, dock.bottom); break;
            default: EXPECT_EQ(out.bottom, dock.top); break;
            }
            CRect inside;
            // The overlap of the pane and the frame equals the pane only if the pane lies wholly
            // inside the frame, so one that slid outwards is caught here.
            EXPECT_TRUE(inside.IntersectRect(out, frameRect) && inside == out) << AutoHideTestRect(out);
            MoveTo(InnerCentre());
            Wait(CRuzaDockingControlBar::kAutoHideCheckInterval);
            EXPECT_GE(RunSlide(pane), 0);
            EXPECT_FALSE(pane->IsWindowVisible());
            pane->DestroyWindow();
            Layout();
        }
    }
}

TEST_F(AutoHide, LeavingTheButtonBeforeTheDelaySlidesNothingAndAShownPaneStartsNoTimer) {
    CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_LEFT);
    PinByButton(pane);
    CRuzaAutoHideToolBar* toolbar = pane->GetAutoHideToolBar();
    MoveTo(ButtonCentre(pane));
    // The move alone makes the slide pending and highlights the button. No time has passed on the
    // clock yet.
    EXPECT_TRUE(toolbar->IsSlidePending());
    EXPECT_EQ(toolbar->GetHighlightedButton(), pane->GetAutoHideButton());
    EXPECT_TRUE(pane->GetAutoHideButton()->IsHighlighted());
    MoveTo(InnerCentre());
    // The full delay passes with the mouse already away, so the hover has to be dropped and not
    // merely postponed.
    Wait(CRuzaAutoHideToolBar::m_nShowAHWndDelay);
    EXPECT_FALSE(toolbar->IsSlidePending());
    EXPECT_FALSE(pane->IsSliding());
    EXPECT_FALSE(pane->IsWindowVisible());
    Wait(200);  // the leave watch
    EXPECT_EQ(toolbar->GetHighlightedButton(), nullptr);
    EXPECT_FALSE(pane->GetAutoHideButton()->IsHighlighted());

    // Out already: resting on the button highlights it and starts no timer.
    HoverOut(pane);
    ASSERT_GE(RunSlide(pane), 0);
    // The mouse still rests on the button after HoverOut. It leaves and comes back without any
    // time passing, so the toolbar sees a new entry while no check can slide the pane in.
    MoveTo(InnerCentre());
    MoveTo(ButtonCentre(pane));
    EXPECT_FALSE(toolbar->IsSlidePending());
    EXPECT_FALSE(toolbar->IsHoverTimerRunning());
    EXPECT_TRUE(pane->GetAutoHideButton()->IsHighlighted());
    // Resting on the button keeps the pane out through the checks.
    for (int i = 0; i < 3; ++i)
        Wait(CRuzaDockingControlBar::kAutoHideCheckInterval);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_FALSE(pane->IsSliding());
}

TEST_F(AutoHide, AnActiveCaptionAndTheHoldKeepThePaneOutAndAClickOnTheButtonFocusesIt) {
    CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_RIGHT);
    PinByButton(pane);
    HoverOut(pane);
    ASSERT_GE(RunSlide(pane), 0);
    // The mouse is now on neither the pane nor the button, which would keep the pane out by
    // themselves. What remains is the hold.
    MoveTo(InnerCentre());

    pane->SetAutoHideHold(TRUE);
    for (int i = 0; i < 3; ++i)
        Wait(CRuzaDockingControlBar::kAutoHideCheckInterval);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_FALSE(pane->IsSliding());
    pane->SetAutoHideHold(FALSE);

    // A click on the button gives the pane the focus; the idle update makes
    // its caption active.
    Click(ButtonCentre(pane));
    EXPECT_EQ(::GetFocus(), pane->GetSafeHwnd());
    // Called by hand so that the active state is brought up to date with the focus before it is
    // read. The same is done below after the focus moves to the frame.
    pane->OnUpdateCmdUI(frame, FALSE);
    EXPECT_TRUE(pane->IsActive());
    MoveTo(InnerCentre());
    for (int i = 0; i < 3; ++i)
        Wait(CRuzaDockingControlBar::kAutoHideCheckInterval);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_FALSE(pane->IsSliding());

    // Focus elsewhere: the next check slides it in.
    frame->SetFocus();
    pane->OnUpdateCmdUI(frame, FALSE);
    EXPECT_FALSE(pane->IsActive());
    // The mouse has been away since before the three checks, so the change of focus alone lets the
    // next check slide the pane in.
    Wait(CRuzaDockingControlBar::kAutoHideCheckInterval);
    ASSERT_TRUE(pane->IsSliding());
    EXPECT_GE(RunSlide(pane), 0);
    EXPECT_FALSE(pane->IsWindowVisible());
}

TEST_F(AutoHide, ShowingAnAutoHiddenPaneSlidesItOutAndHidingSlidesItIn) {
    CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_BOTTOM);
    PinByButton(pane);
    // The pane is shown and activated without mouse or hover. The slide has to begin within this
    // call, as no clock time is given before it is tested.
    pane->ShowControlBar(TRUE, FALSE, TRUE);
    ASSERT_TRUE(pane->IsSliding());
    EXPECT_GE(RunSlide(pane), 0);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), pane->GetSafeHwnd());
    EXPECT_TRUE(pane->IsActive());
    EXPECT_FALSE(pane->IsVisible()) << "reported hidden without the visible option";
    pane->ShowControlBar(FALSE, FALSE, FALSE);
    ASSERT_TRUE(pane->IsSliding());
    EXPECT_GE(RunSlide(pane), 0);
    EXPECT_FALSE(pane->IsWindowVisible());
    // Hiding only slides the pane in. It stays pinned and keeps its button.
    EXPECT_TRUE(pane->IsAutoHideMode());

    // With the visible option the button hides and shows with the pane.
    CRuzaDockManager::m_bAutoHideVisibleOption = TRUE;
    CRuzaAutoHideToolBar* toolbar = pane->GetAutoHideToolBar();
    // The window itself is slid in at this point, yet the pane counts as visible: with the option
    // on, the answer does not depend on whether the pane is out.
    EXPECT_TRUE(pane->IsVisible());
    pane->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(pane->GetAutoHideButton()->IsVisible());
    // The toolbar holds a single button, so hiding it leaves nothing to show and the toolbar's
    // window has to disappear as well. Both come back with the next show.
    EXPECT_EQ(toolbar->GetVisibleCount(), 0);
    EXPECT_FALSE(toolbar->IsWindowVisible());
    EXPECT_FALSE(pane->IsVisible());
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(toolbar->IsWindowVisible());
    EXPECT_TRUE(pane->IsVisible());
    CRuzaDockManager::m_bAutoHideVisibleOption = FALSE;
}

TEST_F(AutoHide, AnimationOffAndARemoteSessionSlideInOneStep) {
    struct Case {
        const char* name;
        BOOL disable;
        BOOL remote;
    } cases[] = {{"animation off", TRUE, FALSE}, {"remote session", FALSE, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_TOP);
        // The pin and its slide in are done with animation still on, so the switches set below
        // affect only the slide out.
        PinByButton(pane);
        CRuzaDockingControlBar::m_bDisableAnimation = c.disable;
        GetGlobalData().isRemoteSession = c.remote;
        HoverOut(pane);
        ASSERT_TRUE(pane->IsSliding());
        // The step is the whole height, which is why a single tick finishes the slide. It still
        // starts as a slide and needs that one tick.
        EXPECT_EQ(pane->GetSlideStep(), InFrame(pane).Height());
        EXPECT_EQ(RunSlide(pane), 1);
        EXPECT_TRUE(pane->IsWindowVisible());
        EXPECT_EQ(InFrame(pane).top, InFrame(AutoHideDockBar(CBRS_ALIGN_TOP)).bottom);
        // Put back inside the loop, or the second case would run with the switch of the first
        // still on and would not show which of the two had the effect.
        CRuzaDockingControlBar::m_bDisableAnimation = FALSE;
        GetGlobalData().isRemoteSession = FALSE;
        pane->DestroyWindow();
        Layout();
    }
}

TEST_F(AutoHide, AnExtentUnderTheStepCountSlidesOnePixelAStep) {
    CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_LEFT, _T("Narrow"), CSize(10, 120));
    // Called with FALSE as its last argument, the pin leaves no slide to run, so the hover can
    // follow directly.
    pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE);
    // The width is measured and not taken from the 10 pixels asked for. It must be below the
    // number of steps, since only then does the division give 0 and the minimum of one pixel
    // apply.
    const int extent = InFrame(pane).Width();
    ASSERT_LT(extent, CRuzaDockingControlBar::kSlideSteps);
    HoverOut(pane);
    ASSERT_TRUE(pane->IsSliding());
    EXPECT_EQ(pane->GetSlideStep(), 1);
    const int ticks = RunSlide(pane);
    // At one pixel a tick a width of 10 needs ten ticks, and one more is allowed for noticing the
    // end.
    EXPECT_GE(ticks, extent);
    EXPECT_LE(ticks, extent + 1);
    EXPECT_EQ(InFrame(pane).left, InFrame(AutoHideDockBar(CBRS_ALIGN_LEFT)).right);
}

TEST_F(AutoHide, ASlideEndsAfterItsStepsWhenItsTestNeverHolds) {
    auto* pane = AddPane<CAutoHideTestEndlessPane>(CBRS_ALIGN_LEFT);
    pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE);
    ASSERT_TRUE(pane->IsAutoHideMode());
    HoverOut(pane);
    ASSERT_TRUE(pane->IsSliding());
    // The rectangle test of this pane keeps answering no, so a result of -1 would mean that
    // nothing counts the steps. The slide may overrun the count by two ticks at most.
    const int ticks = RunSlide(pane);
    EXPECT_GE(ticks, CRuzaDockingControlBar::kSlideSteps);
    EXPECT_LE(ticks, CRuzaDockingControlBar::kSlideSteps + 2);
    EXPECT_TRUE(pane->IsWindowVisible());
}

// ---------------------------------------------------------------- refused and failed pins

TEST_F(AutoHide, APinToNoEdgeOrToAnEdgeWithoutAutoHideDockBarIsRefused) {
    // SetUp has already built a frame with auto-hide dock bars at every edge. It is taken down and
    // built again so that only the left edge has one.
    TearDown();
    autoHideEdges = CBRS_ALIGN_LEFT;
    SetUp();
    // A pin needs exactly one edge bit, and that edge must have an auto-hide dock bar. Each case
    // breaks one of these conditions or, with all edges, asks for more than one.
    struct Case {
        const char* name;
        DWORD alignment;
    } cases[] = {
        {"no edge", 0}, {"two edges", CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP}, {"not an edge bit", 0x10},
        {"all edges", CBRS_ALIGN_ANY}, {"edge without auto-hide dock bar", CBRS_ALIGN_RIGHT},
    };
    CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_LEFT);
    const CRect docked = InFrame(pane);
    // Kept to compare identity later: a pane that was taken out and docked again at the same
    // rectangle could have another slider, and a refusal must come before that.
    CRuzaSlider* slider = SliderOf(pane);
    // A tabbed pane of two at the top keeps both tabs.
    CRuzaDockingControlBar* first = AddPane(CBRS_ALIGN_TOP, _T("First"));
    CRuzaDockingControlBar* second = AddPane(CBRS_ALIGN_BOTTOM, _T("Second"));
    CRuzaDockingControlBar* made = nullptr;
    // The pane docked at the bottom becomes a tab beside the one at the top. The call returns the
    // attached pane and hands out the newly made tabbed pane through its last argument.
    ASSERT_EQ(second->AttachToTabWnd(first, RUZA_DM_MOUSE, TRUE, &made), second);
    auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, made);
    ASSERT_NE(tabbed, nullptr);
    Layout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A slide is asked for with TRUE, so the check below that nothing is sliding also shows
        // that the refusal came before the animation began.
        EXPECT_EQ(pane->SetAutoHideMode(TRUE, c.alignment, NULL, TRUE), nullptr);
        EXPECT_FALSE(pane->IsAutoHideMode());
        EXPECT_EQ(pane->GetAutoHideToolBar(), nullptr);
        EXPECT_EQ(SliderOf(pane), slider) << "never left its place";
        Layout();
        EXPECT_EQ(InFrame(pane), docked);
        EXPECT_TRUE(pane->IsWindowVisible());
        EXPECT_FALSE(pane->IsSliding());
        // For a tabbed pane the refusal has to come before its tabs are taken off. Otherwise the
        // tabs could be left pinned or loose while the call reports failure.
        EXPECT_EQ(tabbed->SetAutoHideMode(TRUE, c.alignment, NULL, TRUE), nullptr);
        ASSERT_EQ(tabbed->GetTabsNum(), 2);
        for (CRuzaDockingControlBar* tab : {first, second})
            EXPECT_FALSE(tab->IsAutoHideMode());
        EXPECT_FALSE(tabbed->IsAutoHideMode());
        EXPECT_TRUE(tabbed->IsWindowVisible());
    }
    EXPECT_TRUE(Manager().GetAutoHideSliders().IsEmpty());
    // The left edge still takes it.
    EXPECT_NE(pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE), nullptr);
    EXPECT_TRUE(pane->IsAutoHideMode());
}

TEST_F(AutoHide, AFailedPinLeavesThePaneDockedAtItsPlaceAndNotAutoHidden) {
    // The two cases fail at different points: one class makes a slider without a window, the other
    // is a dock bar class given where an auto-hide toolbar is expected. Each case keeps the other
    // class at its normal value.
    struct Case {
        const char* name;
        CRuntimeClass* sliderClass;
        CRuntimeClass* toolbarClass;
    } cases[] = {
        {"no slider", RUNTIME_CLASS(CAutoHideTestNoSlider), RUNTIME_CLASS(CRuzaAutoHideToolBar)},
        {"no toolbar", RUNTIME_CLASS(CRuzaSlider), RUNTIME_CLASS(CRuzaDockBar)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_BOTTOM);
        const CRect docked = InFrame(pane);
        // Swapped only after AddPane, because the pane needs a working slider to be docked in the
        // first place. The classes are put back after the pin returns, so the pane has to get back
        // to its place while they still fail.
        CRuzaDockingControlBar::m_pDefaultSliderRTC = c.sliderClass;
        CRuzaDockManager::m_pAutoHideToolbarRTC = c.toolbarClass;
        EXPECT_EQ(pane->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, NULL, TRUE), nullptr);
        CRuzaDockingControlBar::m_pDefaultSliderRTC = RUNTIME_CLASS(CRuzaSlider);
        CRuzaDockManager::m_pAutoHideToolbarRTC = RUNTIME_CLASS(CRuzaAutoHideToolBar);
        EXPECT_FALSE(pane->IsAutoHideMode());
        EXPECT_EQ(pane->GetAutoHideToolBar(), nullptr);
        // A pin that failed halfway must leave nothing behind: no slider among the auto-hidden
        // ones and no toolbar on the dock bar.
        EXPECT_TRUE(Manager().GetAutoHideSliders().IsEmpty());
        EXPECT_TRUE(AutoHideDockBar(CBRS_ALIGN_BOTTOM)->GetDockedBars().IsEmpty());
        Layout();
        ASSERT_NE(SliderOf(pane), nullptr);
        EXPECT_FALSE(SliderOf(pane)->IsAutoHideMode());
        EXPECT_EQ(pane->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_BOTTOM);
        EXPECT_EQ(InFrame(pane), docked) << AutoHideTestRect(InFrame(pane));
        EXPECT_TRUE(pane->IsWindowVisible());
        EXPECT_FALSE(pane->IsSliding());
        pane->DestroyWindow();
        Layout();
    }
}

TEST_F(AutoHide, AnUnpinThatCannotDockAgainFloatsThePane) {
    CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_LEFT);
    // Taken before the pin. The pane then moves to a slider of its own, and this one is the place
    // it would return to.
    CRuzaSlider* group = SliderOf(pane);
    pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE);
    ASSERT_TRUE(pane->IsAutoHideMode());
    // Its group is gone and no new slider can be made.
    group->DestroyWindow();
    dockingtest::Pump();
    CRuzaDockingControlBar::m_pDefaultSliderRTC = RUNTIME_CLASS(CAutoHideTestNoSlider);
    // With its old group gone and no new slider to be had, docking is impossible. The pane must
    // still lose its button and stay reachable, so it ends up in a floating mini frame.
    pane->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, NULL, TRUE);
    CRuzaDockingControlBar::m_pDefaultSliderRTC = RUNTIME_CLASS(CRuzaSlider);
    EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_EQ(pane->GetAutoHideToolBar(), nullptr);
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_NE(pane->GetParentMiniFrame(), nullptr);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_TRUE(AutoHideDockBar(CBRS_ALIGN_LEFT)->GetDockedBars().IsEmpty());
}

// ---------------------------------------------------------------- groups and Ctrl

TEST_F(AutoHide, CtrlWithThePinHidesTheWholeGroupAndBringsItBack) {
    CRuzaDockingControlBar* a = AddPane(CBRS_ALIGN_LEFT, _T("Alpha"));
    auto* b = new CRuzaDockingControlBar;
    // Made by hand because AddPane would dock it to the frame with a slider of its own. The ID
    // 0x7480 keeps clear of those that AddPane counts up from 0x7400.
    ASSERT_TRUE(b->CreateWithRect(_T("Beta"), frame, CRect(0, 0, 160, 120), TRUE, 0x7480,
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, kAutoHideTestBarStyle));
    panes.push_back(b);
    // Docked below the first pane, it shares that pane's slider, and the shared slider is what
    // makes the two a group for the pin.
    ASSERT_TRUE(b->DockToWindow(a, CBRS_ALIGN_BOTTOM));
    Layout();
    ASSERT_EQ(SliderOf(a), SliderOf(b));

    // The key is held down over the whole click and released afterwards, so the pin handler sees
    // it pressed.
    TavKeyInput(VK_CONTROL, TRUE);
    Click(CaptionButtonCentre(a, CRuzaDockingControlBar::kHitPin));
    TavKeyInput(VK_CONTROL, FALSE);
    dockingtest::Pump();
    // No slide is stepped here: pinning a group has to hide both panes at once.
    for (CRuzaDockingControlBar* pane : {a, b}) {
        EXPECT_TRUE(pane->IsAutoHideMode());
        EXPECT_FALSE(pane->IsWindowVisible());
        ASSERT_NE(pane->GetAutoHideToolBar(), nullptr);
    }
    // Both panes get a toolbar and a slider of their own, unlike while they were docked. The
    // shared group is built again at the unpin.
    EXPECT_NE(a->GetAutoHideToolBar(), b->GetAutoHideToolBar());
    EXPECT_EQ(AutoHideDockBar(CBRS_ALIGN_LEFT)->GetDockedBars().GetCount(), 2);
    EXPECT_EQ(Manager().GetAutoHideSliders().GetCount(), 2);

    // Ctrl on the pin of the shown one gives back every pane of the edge.
    HoverOut(b);
    ASSERT_GE(RunSlide(b), 0);
    TavKeyInput(VK_CONTROL, TRUE);
    // The click lands on the pane that is out, but the other one is hidden and must come back with
    // it.
    Click(CaptionButtonCentre(b, CRuzaDockingControlBar::kHitPin));
    TavKeyInput(VK_CONTROL, FALSE);
    dockingtest::Pump();
    Layout();
    for (CRuzaDockingControlBar* pane : {a, b}) {
        EXPECT_FALSE(pane->IsAutoHideMode());
        EXPECT_TRUE(pane->IsWindowVisible());
        EXPECT_EQ(pane->GetAutoHideToolBar(), nullptr);
    }
    EXPECT_TRUE(AutoHideDockBar(CBRS_ALIGN_LEFT)->GetDockedBars().IsEmpty());
    EXPECT_TRUE(Manager().GetAutoHideSliders().IsEmpty());
    ASSERT_NE(SliderOf(a), nullptr);
    EXPECT_EQ(SliderOf(a), SliderOf(b)) << "back in one group";
}

TEST_F(AutoHide, OnlyTheActiveToolbarOfAGroupShowsItsTitle) {
    CRuzaDockingControlBar* a = AddPane(CBRS_ALIGN_TOP, _T("Alpha"));
    CRuzaDockingControlBar* b = AddPane(CBRS_ALIGN_TOP, _T("Beta"));
    a->SetAutoHideMode(TRUE, CBRS_ALIGN_TOP, NULL, FALSE);
    b->SetAutoHideMode(TRUE, CBRS_ALIGN_TOP, NULL, FALSE);
    CRuzaAutoHideToolBar* ta = a->GetAutoHideToolBar();
    CRuzaAutoHideToolBar* tb = b->GetAutoHideToolBar();
    ASSERT_TRUE(ta && tb);
    // Measured while the toolbar stands alone and is titled, to compare with the size after the
    // title is dropped.
    const CSize aAlone = a->GetAutoHideButton()->GetSize(TRUE);
    // Two separate toolbars: both titled, the second 14 pixels after the first.
    CRect ra = InFrame(ta);
    CRect rb = InFrame(tb);
    EXPECT_EQ(rb.left - ra.right, GetGlobalData().autoHideBarExtent);
    // Made one group, as a tabbed pane's tabs are.
    ta->SetLastInGroup(FALSE);
    tb->SetFirstInGroup(FALSE);
    tb->SetBarFlag(TRUE);
    EXPECT_TRUE(tb->IsActiveInGroup());
    EXPECT_FALSE(ta->IsActiveInGroup());
    EXPECT_EQ(a->GetAutoHideButton()->GetTextSize().cx, 0);
    EXPECT_GT(b->GetAutoHideButton()->GetTextSize().cx, 0);
    EXPECT_LT(a->GetAutoHideButton()->GetSize(TRUE).cx, aAlone.cx);
    ra = InFrame(ta);
    rb = InFrame(tb);
    EXPECT_LT(rb.left, ra.right + GetGlobalData().autoHideBarExtent) << "the second closes up on the first";
    // Hovering the inactive one slides it out and makes it the active one.
    HoverOut(a);
    ASSERT_GE(RunSlide(a), 0);
    EXPECT_TRUE(ta->IsActiveInGroup());
    EXPECT_FALSE(tb->IsActiveInGroup());
    EXPECT_GT(a->GetAutoHideButton()->GetTextSize().cx, 0);
}

// ---------------------------------------------------------------- destroyed while auto-hidden

TEST_F(AutoHide, APaneDestroyedWhileOutOrSlidingTakesItsButtonAway) {
    // The ticks select the moment of destruction: 3 stops partway through a slide, -1 runs it to
    // the end and 0 skips the hover, so the pane was never out.
    struct Case {
        const char* name;
        int ticks;  // slide ticks before the pane goes; -1: after the slide
    } cases[] = {{"while out", -1}, {"while sliding", 3}, {"while hidden", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaDockingControlBar* keep = AddPane(CBRS_ALIGN_RIGHT, _T("Kept"));
        CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_RIGHT, _T("Gone"));
        keep->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE);
        pane->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE);
        CRuzaAutoHideDockBar* dockBar = AutoHideDockBar(CBRS_ALIGN_RIGHT);
        ASSERT_EQ(dockBar->GetDockedBars().GetCount(), 2);
        // Handles and not pointers, because the toolbar and the slider are expected to go together
        // with the pane.
        const HWND toolbar = pane->GetAutoHideToolBar()->GetSafeHwnd();
        const HWND slider = pane->GetDefaultSlider();
        if (c.ticks != 0) {
            HoverOut(pane);
            if (c.ticks < 0)
                ASSERT_GE(RunSlide(pane), 0);
            else
                for (int i = 0; i < c.ticks; ++i)
                    Wait(USER_TIMER_MINIMUM);
            // Confirms that the case was set up as named: three ticks must leave the slide
            // unfinished, while -1 must have ended it.
            EXPECT_EQ(pane->IsSliding(), c.ticks > 0);
        }
        pane->DestroyWindow();
        EXPECT_FALSE(::IsWindow(toolbar));
        EXPECT_FALSE(::IsWindow(slider));
        // One of two is left. The kept pane shares the dock bar and must lose neither its toolbar
        // nor its slider.
        EXPECT_EQ(dockBar->GetDockedBars().GetCount(), 1);
        EXPECT_EQ(Manager().GetAutoHideSliders().GetCount(), 1);
        // Every timer still due runs on what is left.
        for (int i = 0; i < 20; ++i)
            Wait(100);
        // Shows that the toolbar left over still reacts to the mouse and that its pane slides, so
        // the destroyed neighbour left no state that blocks it.
        HoverOut(keep);
        EXPECT_GT(RunSlide(keep), 0);
        EXPECT_TRUE(keep->IsWindowVisible());
        keep->DestroyWindow();
        EXPECT_TRUE(dockBar->GetDockedBars().IsEmpty());
        EXPECT_TRUE(Manager().GetAutoHideSliders().IsEmpty());
        Layout();
    }
}

// ---------------------------------------------------------------- buttons

TEST_F(AutoHide, AButtonSizesItselfFromIconAndTitleAndTakesItsRowsThickness) {
    const CSize icon = GetGlobalData().smallIconSize;
    // The margin counts once and the border twice, for both sides. The same sum applies to width
    // and height.
    const int frameSize = CRuzaAutoHideButton::kMarginSize + 2 * CRuzaAutoHideButton::kBorderSize;
    for (DWORD edge : kAutoHideTestEdges) {
        SCOPED_TRACE(AutoHideTestEdgeName(edge));
        CRuzaDockingControlBar* untitled = AddPane(edge, _T(""));
        CRuzaDockingControlBar* titled = AddPane(edge, _T("Properties"));
        untitled->SetAutoHideMode(TRUE, edge, NULL, FALSE);
        titled->SetAutoHideMode(TRUE, edge, NULL, FALSE);
        CRuzaAutoHideButton* plain = untitled->GetAutoHideButton();
        CRuzaAutoHideButton* named = titled->GetAutoHideButton();
        ASSERT_TRUE(plain && named);
        const BOOL horizontal = plain->IsHorizontal();
        // No title: margin, border, icon and a 2-pixel separator (no icon).
        EXPECT_EQ(plain->GetTextSize(), CSize(0, 0));
        // TRUE asks for the button's own size and FALSE, used further down, for its size within
        // the row. The two differ only in thickness.
        const CSize bare = plain->GetSize(TRUE);
        EXPECT_EQ(bare, horizontal ? CSize(frameSize + icon.cx + 2, frameSize + icon.cy)
                                   : CSize(frameSize + icon.cx, frameSize + icon.cy + 2));
        // A title adds its extent, the group gap and a second icon's room.
        const CSize text = named->GetTextSize();
        const CSize full = named->GetSize(TRUE);
        if (horizontal) {
            EXPECT_GT(text.cx, text.cy);
            // The 2-pixel separator is part of the bare size and is taken off again, because a
            // titled button has the group gap there. What is left is the frame and one icon, to
            // which the title, the gap and the room of another icon are added.
            EXPECT_EQ(full.cx, bare.cx - 2 + text.cx + CRuzaAutoHideButton::kGroupTextMargin + icon.cx);
        } else {
            EXPECT_GT(text.cy, text.cx) << "measured along the button";
            EXPECT_EQ(full.cy, bare.cy - 2 + text.cy + CRuzaAutoHideButton::kGroupTextMargin + icon.cy);
        }
        // In the row the thinner button takes the thickest one's thickness.
        const CSize inRow = plain->GetSize(FALSE);
        CRuzaDockBarRow* row = CRuzaDockBarRow::Of(untitled->GetAutoHideToolBar()->GetDockBarRow());
        ASSERT_NE(row, nullptr);
        // The row's thickness includes its extra space, which is not part of a button, so that is
        // taken off before the comparison.
        const int thickness = row->GetMaxBarThickness(TRUE) - row->GetExtraSpace();
        EXPECT_EQ(horizontal ? inRow.cy : inRow.cx, std::max<int>(horizontal ? bare.cy : bare.cx, thickness));
        // Only the thickness adapts to the row. The length along the edge stays the button's own.
        EXPECT_EQ(horizontal ? inRow.cx : inRow.cy, horizontal ? bare.cx : bare.cy);
        untitled->DestroyWindow();
        titled->DestroyWindow();
        Layout();
    }
}

TEST_F(AutoHide, AButtonDrawsNoBorderOnTheSideAgainstTheFrameEdge) {
    const COLORREF border = GetGlobalData().colorBarShadow;
    const COLORREF face = GetGlobalData().colorBarFace;
    // With equal colours the pixel checks below could not tell a drawn border from a missing one.
    ASSERT_NE(border, face);
    for (DWORD edge : kAutoHideTestEdges) {
        SCOPED_TRACE(AutoHideTestEdgeName(edge));
        CRuzaDockingControlBar* pane = AddPane(edge, _T(""));
        pane->SetAutoHideMode(TRUE, edge, NULL, FALSE);
        CRuzaAutoHideButton* button = pane->GetAutoHideButton();
        const CSize size = button->GetSize(FALSE);
        CClientDC screen(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, size.cx + 4, size.cy + 4);
        CBitmap* old = dc.SelectObject(&bitmap);
        // Pixels that the button does not paint keep this colour, so a side left undrawn shows up
        // as a wrong value and not as leftover memory.
        dc.FillSolidRect(0, 0, size.cx + 4, size.cy + 4, RGB(1, 2, 3));
        button->OnDraw(&dc);
        const CRect r = button->GetRect();
        ASSERT_EQ(r.Size(), size);
        const int midX = r.Width() / 2;
        const int midY = r.Height() / 2;
        // The points are taken at the middle of the sides, away from the corners where two borders
        // meet. Left and top are read at 0, so the button's rectangle has to start at the origin
        // of the bitmap. Right and bottom are exclusive, hence the 1 taken off.
        struct Side {
            DWORD edge;
            CPoint at;
        } sides[] = {{CBRS_ALIGN_LEFT, CPoint(0, midY)},
                     {CBRS_ALIGN_TOP, CPoint(midX, 0)},
                     {CBRS_ALIGN_RIGHT, CPoint(r.right - 1, midY)},
                     {CBRS_ALIGN_BOTTOM, CPoint(midX, r.bottom - 1)}};
        for (const Side& side : sides)
            EXPECT_EQ(dc.GetPixel(side.at.x, side.at.y), side.edge == edge ? face : border)
                << AutoHideTestEdgeName(side.edge) << " side";
        // A bitmap cannot be deleted while it is selected into a device context, and this one is
        // declared after the context and so destroyed before it.
        dc.SelectObject(old);
        pane->DestroyWindow();
        Layout();
    }
}

// ---------------------------------------------------------------- toolbars and the dock manager

TEST_F(AutoHide, AToolbarStaysOutOfTheBarsMenuAndItsDockBarTakesOnlyToolbars) {
    CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_LEFT);
    pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE);
    CRuzaAutoHideToolBar* toolbar = pane->GetAutoHideToolBar();
    EXPECT_FALSE(toolbar->IsListedInBarsMenu());
    EXPECT_FALSE(toolbar->IsResizable());
    EXPECT_FALSE(toolbar->OnShowPositionMenu(CPoint(10, 10)));
    CRuzaAutoHideDockBar* dockBar = AutoHideDockBar(CBRS_ALIGN_LEFT);
    EXPECT_TRUE(dockBar->CanAcceptBar(toolbar));
    // A pane may not lie on an auto-hide dock bar itself, only its toolbar may. Null is refused
    // like a pane.
    EXPECT_FALSE(dockBar->CanAcceptBar(pane));
    EXPECT_FALSE(dockBar->CanAcceptBar(NULL));
    // Beside a thicker toolbar it takes that thickness, except in the first
    // calculation after the look changed.
    CRuzaDockingControlBar* other = AddPane(CBRS_ALIGN_LEFT, _T("Other"));
    other->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE);
    const CSize own = pane->GetAutoHideButton()->GetSize(TRUE);
    CRuzaAutoHideToolBar* thick = other->GetAutoHideToolBar();
    const CSize otherSize = InFrame(thick).Size();
    // The neighbour's window is made 9 pixels thicker than the button needs. At the left edge
    // thickness is the width, so the toolbar should now report its own width plus 9 and its own
    // height.
    thick->SetWindowPos(NULL, 0, 0, own.cx + 9, otherSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(toolbar->CalcSize(0, FALSE), CSize(own.cx + 9, own.cy));
    // After the change of look the old thickness of the neighbours means nothing, so one
    // calculation uses the button's own size. The toolbar's window takes that size too, and the
    // second calculation goes by the neighbour again.
    toolbar->SendMessage(RUZA_CHANGEVISUALMANAGER);
    EXPECT_EQ(toolbar->CalcSize(0, FALSE), own);
    EXPECT_EQ(InFrame(toolbar).Size(), own);
    EXPECT_EQ(toolbar->CalcSize(0, FALSE), CSize(own.cx + 9, own.cy)) << "only the next calculation";
}

TEST_F(AutoHide, ButtonsStartAfterTheCornerAndFollowEachOtherWithTheGap) {
    CRuzaDockingControlBar* left = AddPane(CBRS_ALIGN_LEFT, _T("Left"));
    CRuzaDockingControlBar* top1 = AddPane(CBRS_ALIGN_TOP, _T("First"));
    CRuzaDockingControlBar* top2 = AddPane(CBRS_ALIGN_TOP, _T("Second"));
    // The alignment is read while the pane is still docked, before the pin begins, so each pane
    // goes to the edge it lies on.
    for (CRuzaDockingControlBar* pane : {left, top1, top2})
        pane->SetAutoHideMode(TRUE, pane->GetCurrentAlignment(), NULL, FALSE);
    Layout();
    const CRect leftDock = InFrame(AutoHideDockBar(CBRS_ALIGN_LEFT));
    const CRect topDock = InFrame(AutoHideDockBar(CBRS_ALIGN_TOP));
    ASSERT_EQ(leftDock.top, topDock.bottom) << "the left dock bar runs below the top one";
    // The top dock bar runs over the corner above the left one, so its buttons are moved along by
    // the left bar's width. The left bar already starts below the top one and needs no offset.
    EXPECT_EQ(AutoHideDockBar(CBRS_ALIGN_TOP)->GetOffsetLeft(), leftDock.Width());
    EXPECT_EQ(AutoHideDockBar(CBRS_ALIGN_LEFT)->GetOffsetLeft(), 0);
    const int indent = GetGlobalData().autoHideBarMargin;
    EXPECT_EQ(InFrame(left->GetAutoHideToolBar()).top - leftDock.top, indent);
    const CRect first = InFrame(top1->GetAutoHideToolBar());
    const CRect second = InFrame(top2->GetAutoHideToolBar());
    // The first top button starts after the left dock bar's width and the usual indent. The second
    // follows the end of the first by the bar gap alone, without another indent.
    EXPECT_EQ(first.left - topDock.left, leftDock.Width() + indent);
    EXPECT_EQ(second.left - first.right, GetGlobalData().autoHideBarExtent);
    // Buttons lie against the frame edge: the row's extra room is inside.
    EXPECT_EQ(first.top, topDock.top);
    EXPECT_EQ(InFrame(left->GetAutoHideToolBar()).left, leftDock.left);
}

TEST_F(AutoHide, TheDockManagerRefusesAnEdgeWithoutAutoHideDockBarAndSlidesEveryOtherPaneIn) {
    TearDown();
    autoHideEdges = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
    SetUp();
    CRuzaDockingControlBar* top = AddPane(CBRS_ALIGN_TOP);
    // With auto-hide dock bars at the left and right only, a pane at the top has nowhere to put a
    // button. The refusal is a null result, and the pane gets no toolbar pointer.
    EXPECT_EQ(Manager().AddAutoHideBar(top, NULL), nullptr);
    EXPECT_EQ(Manager().AddAutoHideBar(NULL, NULL), nullptr);
    EXPECT_EQ(top->GetAutoHideToolBar(), nullptr);

    CRuzaDockingControlBar* left = AddPane(CBRS_ALIGN_LEFT);
    CRuzaDockingControlBar* right = AddPane(CBRS_ALIGN_RIGHT);
    left->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE);
    right->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE);
    HoverOut(left);
    ASSERT_GT(RunSlide(left), 0);
    ASSERT_TRUE(left->IsWindowVisible());
    // Sliding the other one out slides this one in.
    HoverOut(right);
    EXPECT_TRUE(left->IsSliding());
    EXPECT_FALSE(left->IsNotSlidingIn());
    // Both panes slide on the same clock, so stepping the right one moves the left one too. The
    // second call only finishes what is left and may return 0, which is why neither result is
    // tested.
    RunSlide(right);
    RunSlide(left);
    EXPECT_FALSE(left->IsWindowVisible());
    EXPECT_TRUE(right->IsWindowVisible());
    // Immediately: at once, no slide.
    Manager().HideAutoHideBars(NULL, TRUE);
    EXPECT_FALSE(right->IsWindowVisible());
    EXPECT_FALSE(right->IsSliding());

    // Out of sight, the pane and its slider wait just outside the docking
    // area, stretched along it.
    CRuzaSlider* slider = SliderOf(right);
    Manager().AlignAutoHideBar(slider, FALSE);
    const CRect outer = Manager().GetOuterDockRect();
    const CRect paneRect = InFrame(right);
    const CRect sliderRect = InFrame(slider);
    // The slider ends at the outer area's right side and the pane begins there, so the next slide
    // out starts from just beyond the edge. Top and bottom match the area, which gives the pane
    // its full height before it appears.
    EXPECT_EQ(sliderRect.right, outer.right);
    EXPECT_EQ(paneRect.left, sliderRect.right);
    EXPECT_EQ(paneRect.top, outer.top);
    EXPECT_EQ(paneRect.bottom, outer.bottom);
    EXPECT_EQ(sliderRect.top, outer.top);
}

TEST_F(AutoHide, ADockingAreaThatChangesTakesShownPanesInAtOnce) {
    CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_RIGHT);
    pane->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE);
    HoverOut(pane);
    ASSERT_GT(RunSlide(pane), 0);
    ASSERT_TRUE(pane->IsWindowVisible());
    // The same area again changes nothing.
    Layout();
    EXPECT_TRUE(pane->IsWindowVisible());
    // The frame shrinks from 800 by 600 to 700 by 500, which moves the right edge and shortens it.
    frame->SetWindowPos(NULL, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_FALSE(pane->IsSliding());
    EXPECT_TRUE(pane->IsAutoHideMode());
    // Out again along the new edge.
    HoverOut(pane);
    ASSERT_GT(RunSlide(pane), 0);
    EXPECT_EQ(InFrame(pane).right, InFrame(AutoHideDockBar(CBRS_ALIGN_RIGHT)).left);
    // The pane is stretched along the edge, so its height has to follow the new area and not the
    // height it had when it was first out.
    EXPECT_EQ(InFrame(pane).Height(), Manager().GetOuterDockRect().Height());
}

TEST_F(AutoHide, WithAutoHideOnClickAHoverSlidesNothingAndAClickTogglesThePane) {
    Manager().SetAutoHideOnClick(TRUE);
    CRuzaDockingControlBar* pane = AddPane(CBRS_ALIGN_BOTTOM);
    pane->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, NULL, FALSE);
    // HoverOut waits the whole delay, so the expectations below show that no hover was started and
    // not just that it was still waiting.
    HoverOut(pane);
    EXPECT_FALSE(pane->GetAutoHideToolBar()->IsSlidePending());
    EXPECT_FALSE(pane->IsSliding());
    Click(ButtonCentre(pane));
    ASSERT_TRUE(pane->IsSliding());
    EXPECT_GT(RunSlide(pane), 0);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), pane->GetSafeHwnd());
    // The pane has the focus and the mouse is on its button, both of which hold off the periodic
    // check. A click slides it in all the same.
    Click(ButtonCentre(pane));
    ASSERT_TRUE(pane->IsSliding());
    EXPECT_FALSE(pane->IsNotSlidingIn());
    EXPECT_GT(RunSlide(pane), 0);
    EXPECT_FALSE(pane->IsWindowVisible());
    Manager().SetAutoHideOnClick(FALSE);
}

TEST_F(AutoHide, ToolbarsThatGoBeforeTheirPanesLeaveThemNoPointer) {
    CRuzaDockingControlBar* out = AddPane(CBRS_ALIGN_LEFT, _T("Out"));
    CRuzaDockingControlBar* in = AddPane(CBRS_ALIGN_TOP, _T("In"));
    out->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE);
    in->SetAutoHideMode(TRUE, CBRS_ALIGN_TOP, NULL, FALSE);
    // One pane is out and the other in when the dock bars go, so both states are covered.
    HoverOut(out);
    ASSERT_GT(RunSlide(out), 0);
    // The toolbars may go before their panes: here the dock bars first.
    AutoHideDockBar(CBRS_ALIGN_LEFT)->DestroyWindow();
    EXPECT_EQ(out->GetAutoHideToolBar(), nullptr);
    EXPECT_EQ(out->GetAutoHideButton(), nullptr);
    AutoHideDockBar(CBRS_ALIGN_TOP)->DestroyWindow();
    EXPECT_EQ(in->GetAutoHideToolBar(), nullptr);
    // Destroying the frame takes the windows of both panes with it, but their objects live until
    // TearDown, so they can still be asked below. TearDown sees from the saved handle that the
    // frame has gone.
    frame->DestroyWindow();
    dockingtest::Pump();
    for (CRuzaDockingControlBar* pane : {out, in}) {
        EXPECT_EQ(pane->GetSafeHwnd(), (HWND)NULL);
        EXPECT_EQ(pane->GetAutoHideToolBar(), nullptr);
        EXPECT_EQ(pane->GetAutoHideButton(), nullptr);
    }
    // A full second passes with the pane objects still alive, longer than both the hover and the
    // check interval, so a timer that had survived its window would run here.
    for (int i = 0; i < 10; ++i)
        Wait(100);
}

// ---------------------------------------------------------------- tabbed panes

// A tabbed pane pinned by its pin button: every detachable tab is pinned
// on its own, their buttons one group on the edge with only the formerly
// active tab titled; a tab that may not be detached stays with the tabbed
// pane, which is pinned too. Unpinned, the tabs come back in their order.
TEST_F(AutoHide, ATabbedPaneIsPinnedAsOneButtonGroupAndUnpinnedBackAsTabs) {
    // The first round leaves the tabbed pane empty after the pin. The second gives it a tab that
    // has to stay, so the tabbed pane itself gets a button.
    for (const BOOL keepOne : {FALSE, TRUE}) {
        SCOPED_TRACE(keepOne ? "with a tab that may not be detached" : "every tab detachable");
        CRuzaDockingControlBar* a = AddPane(CBRS_ALIGN_LEFT, _T("Alpha"));
        CRuzaDockingControlBar* tabs[3] = {a, nullptr, nullptr};
        const LPCTSTR titles[] = {_T("Alpha"), _T("Beta"), _T("Gamma")};
        CRuzaDockingControlBar* made = nullptr;
        for (int i = 1; i < 3; ++i) {
            auto* pane = new CRuzaDockingControlBar;
            ASSERT_TRUE(pane->CreateWithRect(titles[i], frame, CRect(0, 0, 160, 120), TRUE, 0x7490 + i,
                                             WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, kAutoHideTestBarStyle));
            pane->EnableDocking(CBRS_ALIGN_ANY);
            panes.push_back(pane);
            tabs[i] = pane;
            // The first attachment, to a plain pane, makes the tabbed pane and stores it. The
            // second goes to that tabbed pane and passes NULL, so the stored pointer is not
            // overwritten.
            ASSERT_EQ(pane->AttachToTabWnd(made != nullptr ? made : a, RUZA_DM_MOUSE, TRUE, i == 1 ? &made : NULL),
                      pane);
        }
        auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, made);
        ASSERT_NE(tabbed, nullptr);
        // The tabbed pane was made by the attachment and not with the test's style. It needs the
        // auto-hide flag of its own before its caption is clicked.
        tabbed->SetControlBarStyle(kAutoHideTestBarStyle);
        CRuzaDockingControlBar* kept = nullptr;
        if (keepOne) {
            kept = new CRuzaDockingControlBar;
            ASSERT_TRUE(kept->CreateWithRect(_T("Kept"), frame, CRect(0, 0, 160, 120), TRUE, 0x7499,
                                             WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, kAutoHideTestBarStyle));
            panes.push_back(kept);
            // The last argument marks the tab as not detachable, which is what keeps it in the
            // tabbed pane during the pin.
            ASSERT_TRUE(tabbed->AddTab(kept, TRUE, FALSE, FALSE));
        }
        // With the middle tab active, the first, the last and the active member of the group are
        // three different tabs, so the marks checked below cannot be mixed up unnoticed.
        tabbed->GetUnderlinedWindow()->SetActiveTab(1);  // Beta
        Layout();
        const HWND tabbedHwnd = tabbed->GetSafeHwnd();

        Click(CaptionButtonCentre(tabbed, CRuzaDockingControlBar::kHitPin));
        // The formerly active tab is the one that was in view, so its slide is the one to wait
        // for.
        EXPECT_GE(RunSlide(tabs[1]), 0);
        MoveTo(CPoint(500, 400));
        CRuzaAutoHideDockBar* dockBar = AutoHideDockBar(CBRS_ALIGN_LEFT);
        ASSERT_NE(dockBar, nullptr);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            CRuzaDockingControlBar* pane = tabs[i];
            EXPECT_TRUE(pane->IsAutoHideMode());
            EXPECT_FALSE(pane->IsTabbed());
            EXPECT_FALSE(pane->IsWindowVisible());
            CRuzaAutoHideToolBar* toolbar = pane->GetAutoHideToolBar();
            ASSERT_NE(toolbar, nullptr);
            EXPECT_EQ(toolbar->GetParent(), dockBar);
            EXPECT_EQ(toolbar->IsFirstInGroup(), i == 0);
            EXPECT_EQ(toolbar->IsLastInGroup(), i == 2);
            EXPECT_EQ(toolbar->IsActiveInGroup(), i == 1) << "the formerly active tab";
            // A left-edge button runs its title downwards.
            EXPECT_EQ(pane->GetAutoHideButton()->GetTextSize().cy > 0, i == 1) << "only it is titled";
        }
        ASSERT_TRUE(::IsWindow(tabbedHwnd));
        if (keepOne) {
            EXPECT_TRUE(tabbed->IsAutoHideMode()) << "it went with its kept tab";
            ASSERT_EQ(tabbed->GetTabsNum(), 1);
            EXPECT_EQ(tabbed->GetTabBar(0), kept);
            // Three toolbars for the detached tabs and one for the tabbed pane with its kept tab.
            EXPECT_EQ(dockBar->GetDockedBars().GetCount(), 4);
        } else {
            EXPECT_FALSE(tabbed->IsAutoHideMode());
            // The emptied tabbed pane is hidden but not destroyed. It holds the place to which the
            // tabs return at the unpin.
            EXPECT_EQ(tabbed->GetTabsNum(), 0);
            EXPECT_FALSE(tabbed->IsWindowVisible());
            EXPECT_EQ(dockBar->GetDockedBars().GetCount(), 3);
        }

        // The unpin of one brings its whole group back as tabs, in order.
        HoverOut(tabs[2]);
        ASSERT_GE(RunSlide(tabs[2]), 0);
        Click(CaptionButtonCentre(tabs[2], CRuzaDockingControlBar::kHitPin));
        dockingtest::Pump();
        Layout();
        // A tab is a child of the tab window and that is a child of the tabbed pane, hence two
        // steps up.
        CRuzaBaseTabbedBar* back = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, a->GetParent()->GetParent());
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetTabsNum(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(tabs[i]->IsAutoHideMode()) << i;
            EXPECT_EQ(back->GetTabBar(i), tabs[i]) << i;
        }
        EXPECT_TRUE(back->IsWindowVisible());
        if (!keepOne) {
            // Checked only without the kept tab: there the empty tabbed pane takes its tabs back,
            // so the window must be the one that existed before the pin.
            EXPECT_EQ(back->GetSafeHwnd(), tabbedHwnd) << "the tabbed pane that kept their place";
            EXPECT_TRUE(dockBar->GetDockedBars().IsEmpty());
        }
        // The tabbed panes delete themselves with their windows.
        const HWND backHwnd = back->GetSafeHwnd();
        // The list also holds the panes of the first round when the second ends. Their handles are
        // null by then and they are passed over.
        for (CRuzaDockingControlBar* pane : panes)
            if (pane->GetSafeHwnd() != NULL)
                pane->DestroyWindow();
        // Both handles name one window when the tabs went back to their old tabbed pane. Testing
        // each just before use keeps the second pass from destroying it again.
        for (HWND hwnd : {tabbedHwnd, backHwnd})
            if (::IsWindow(hwnd))
                ::DestroyWindow(hwnd);
        Layout();
    }
}

}  // namespace
