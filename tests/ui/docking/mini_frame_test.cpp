// The floating mini frame on a frame of the layer: creation refused before
// a window exists, non-client sizes and hit tests, caption buttons through
// the platform's input (close, maximize and restore, the pin with roll-up),
// the archive record as bad input, docking answers, and drags ended by
// Escape, cancel mode, a destroyed bar and a closed frame.
#include "ui/docking/RuzaCaptionButton.h"
#include "DockingTestInput.h"
#include "DockingTestBars.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/panes/RuzaTabbedToolbar.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "afx/floatframe.h"
#include "controls/commctrl.h"
#include "core/file.h"
#include "user/input.h"
#include "user/sysparams.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The rectangle is in screen coordinates, while a mini frame's caption and button rectangles are
// relative to its window, so callers add this rectangle's top left corner before they feed a point
// to the mouse.
CRect MfWindowRect(const CWnd* wnd) {
    CRect rect;
    wnd->GetWindowRect(rect);
    return rect;
}

// The frame's record, as it saves it.
std::vector<BYTE> MfRecord(CRuzaMiniFrameWnd* mini) {
    CMemFile file;
    {
        // The archive buffers what is written and flushes it when it is destroyed. The inner block
        // ends it before the length is taken, or the record would come out short.
        CArchive ar(&file, CArchive::store);
        mini->Serialize(ar);
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    // Writing left the file position at the end, so the read needs it back at the start.
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// The bar floated in a frame of its own at the rectangle: that frame, or
// NULL when the bar did not float.
CRuzaMiniFrameWnd* MfFloatAt(CRuzaBaseControlBar* bar, CRect at) {
    if (!bar->FloatControlBar(at, RUZA_DM_PLAIN, TRUE)) return nullptr;
    dockingtest::Pump();
    return CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
}

// A bar of a fixed size that floats and docks anywhere.
class CMfBar : public CRuzaBaseToolBar {
public:
    // The wanted length is ignored, so the bar cannot wrap or stretch: 120 by 26 lying, 26 by 120
    // standing. The default rectangle of FloatingBar, 300 to 420 by 300 to 326, is just that size.
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(120, 26) : CSize(26, 120);
    }
};

// A pane that cannot dock back anywhere.
class CMfHomelessPane : public CRuzaDockingControlBar {
public:
    // Every request to dock fails, so a drag that is cancelled cannot put the pane back and its
    // frame has to stay.
    BOOL DockControlBar(CRuzaBaseControlBar*, LPCRECT, int) override { return FALSE; }
};

// A bar that notes the floating frames it is told it left.
class CMfLeavingBar : public CMfBar {
public:
    // The pointers are kept only to be compared, since a frame may be gone by the time the list is
    // read.
    void OnRemoveFromMiniFrame(CRuzaFloatFrame* miniFrame) override { left.push_back(miniFrame); }
    std::vector<CRuzaFloatFrame*> left;
};

// Gives each test a docked-up main frame, a manual clock and mouse helpers in screen coordinates.
// Tests hand their bars to Keep, float them, look up the mini frame from the bar, and drive it
// through input. The main frame and the mini frames delete themselves with their windows, while
// the bars belong to the fixture.
class MiniFrame : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        // The clock is made manual before any window exists, so double clicks and the roll-up
        // timer depend on the steps a test takes with TavAdvanceClock and not on how fast it runs.
        TavSetManualClock(TRUE, 7000000);
        TavResetInput();
        // The cursor starts at the screen's corner, outside the main frame, which begins at 50,
        // 50.
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        // A failed assertion here skips the test body, but TearDown still runs, which is why it
        // checks the frame's window before destroying it. The extended style is read at this
        // point, so a derived fixture has to set it earlier.
        ASSERT_TRUE(frame->Create(NULL, _T("floating"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650), NULL,
                                  NULL, frameExStyle));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        dockingtest::Pump();
    }
    void TearDown() override {
        // A test that stopped at a failed assertion may have left the button down in the middle of
        // a drag. The release comes first, while the windows of that drag still exist.
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, 0, 0);
        dockingtest::Pump();
        // Each bar's window goes while its object is whole, so handlers of the derived class can
        // still run. The objects follow, and the main frame goes last, with none of these bars
        // left in it.
        for (auto& bar : bars)
            if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
        bars.clear();
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        dockingtest::Pump();
        TavResetInput();
        TavSetManualClock(FALSE);
        frame = nullptr;
    }
    // Takes ownership of a bar made with new and hands back the same pointer with its own type.
    // The object lives until TearDown, even when a test destroys its window sooner.
    template <class Bar>
    Bar* Keep(Bar* bar) {
        bars.emplace_back(bar);
        return bar;
    }
    // A bar floating in its own mini frame at the rectangle.
    CMfBar* FloatingBar(CRect at = CRect(300, 300, 420, 326), DWORD barStyle = RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE) {
        auto* bar = Keep(new CMfBar);
        // The count already includes the bar just kept, so the first one gets 0xEB01 and the next
        // 0xEB02. The bar is docked before it floats, so it has a place in the main frame to
        // leave.
        EXPECT_TRUE(dockingtest::DockNewBar(*bar, frame, 0xEB00 + (UINT)bars.size(), 120, 0xE81B, barStyle));
        // The checks here do not stop the test, because the fatal ones cannot be used in a
        // function that returns a value. Callers therefore test the mini frame for null before
        // they use it.
        EXPECT_TRUE(bar->FloatControlBar(at, RUZA_DM_PLAIN, TRUE));
        dockingtest::Pump();
        return bar;
    }
    CRuzaDockingControlBar* FloatingPane(DWORD barStyle = RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE) {
        auto* pane = Keep(new CRuzaDockingControlBar);
        // The pane's identifiers start from 0xEC00, apart from the 0xEB00 of FloatingBar, so a
        // test may float both kinds. The pane is 200 by 150 here and floats at the same size.
        EXPECT_TRUE(pane->CreateWithRect(_T("Output"), frame, CRect(10, 10, 210, 160), TRUE, 0xEC00 + (UINT)bars.size(),
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, barStyle));
        pane->EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_TRUE(pane->FloatControlBar(CRect(300, 200, 500, 350), RUZA_DM_PLAIN, TRUE));
        dockingtest::Pump();
        return pane;
    }
    // The queue is pumped after the input, so the handlers of the move have run when this returns
    // and a test can look at the result at once. Press and Release do the same.
    static void MoveTo(CPoint p) {
        TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        dockingtest::Pump();
    }
    // The clock first moves on by 1000, well past the usual double click time, so two presses made
    // through this helper are never taken for a double click. A test that wants one sends the
    // second press itself.
    static void Press(CPoint p) {
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        dockingtest::Pump();
    }
    static void Release(CPoint p) {
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y);
        dockingtest::Pump();
    }
    // The cursor first goes 30 to the left and 200 down and then comes back, so the press follows
    // a real move onto the button even when the cursor already stood there.
    static void Click(CPoint p) {
        MoveTo(CPoint(p.x - 30, p.y + 200));
        MoveTo(p);
        Press(p);
        Release(p);
    }
    // The button's rectangle counts from the window's corner, borders and caption included, so the
    // window's top left turns it into a screen point. A missing button fails the test and answers
    // 0, 0. For a right to left frame the x still has to be mirrored by the caller.
    static CPoint ButtonCentre(CRuzaMiniFrameWnd* mini, UINT hit) {
        CRuzaCaptionButton* button = mini->FindButton(hit);
        EXPECT_NE(button, nullptr) << hit;
        return button != nullptr ? button->GetRect().CenterPoint() + MfWindowRect(mini).TopLeft() : CPoint(0, 0);
    }
    // A point 6 inside the caption's left end and halfway down it, away from the buttons, which
    // stand from the right. With a border of 4 that is 10 from the window's left edge.
    static CPoint OnCaption(CRuzaMiniFrameWnd* mini) {
        CRect caption;
        mini->GetCaptionRect(caption);
        return MfWindowRect(mini).TopLeft() + CSize(caption.left + 6, caption.CenterPoint().y);
    }
    // Walks the list from its head, which is the button furthest to the left, and collects the hit
    // codes, so one comparison checks both which buttons there are and their order.
    static std::vector<UINT> Hits(CRuzaMiniFrameWnd* mini) {
        std::vector<UINT> hits;
        for (POSITION pos = mini->GetCaptionButtons().GetHeadPosition(); pos != NULL;)
            hits.push_back(static_cast<CRuzaCaptionButton*>(mini->GetCaptionButtons().GetNext(pos))->GetHit());
        return hits;
    }

    CRuzaFrameWnd* frame = nullptr;
    // Owns the bars through CWnd, whose virtual destructor deletes the derived object. The size
    // also numbers the new bars, so a bar is kept before its identifier is worked out.
    std::vector<std::unique_ptr<CWnd>> bars;
    // Read once, when SetUp creates the main frame; a later change has no effect on it.
    DWORD frameExStyle = 0;
};

// The same frame laid out right to left.
class MiniFrameRightToLeft : public MiniFrame {
protected:
    // The constructor runs before SetUp, so the main frame is already created with this style, and
    // the mini frames floated from it are expected to take the layout over.
    MiniFrameRightToLeft() { frameExStyle = WS_EX_LAYOUTRTL; }
};

}  // namespace

// ---------------------------------------------------------------- creation

TEST_F(MiniFrame, CreationIsRefusedBeforeAWindowExists) {
    // Two parents are refused for different reasons: this window is no frame at all, and the next
    // is a frame that has no dock manager.
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), L"plain", WS_OVERLAPPED, CRect(0, 0, 50, 50), NULL, 0));
    auto* bare = new CFrameWnd;  // a frame without a dock manager; deletes itself
    ASSERT_TRUE(bare->Create(NULL, L"bare", WS_OVERLAPPED, CRect(0, 0, 60, 60)));
    // The list is shared by all mini frames, so its count before and after shows whether a refused
    // object left an entry that would point at a dead frame.
    const int before = (int)CRuzaMiniFrameWnd::GetFrameList().GetCount();
    for (CWnd* parent : {static_cast<CWnd*>(&plain), static_cast<CWnd*>(bare)}) {
        // The object can stand on the stack only because its creation is refused. One that got a
        // window would delete itself with that window.
        CRuzaMiniFrameWnd mini;
        EXPECT_FALSE(mini.Create(L"x", WS_POPUP, CRect(10, 10, 100, 60), parent));
        EXPECT_EQ(NULL, mini.GetSafeHwnd()) << "no window is left behind the refused object";
    }
    EXPECT_EQ(before, (int)CRuzaMiniFrameWnd::GetFrameList().GetCount());
    bare->DestroyWindow();
    plain.DestroyWindow();

    auto* mini = new CRuzaMiniFrameWnd;  // deletes itself with its window
    // WS_CHILD is passed on purpose: creation succeeds, drops the bit, adds the mini frame style
    // and enters the frame in the dock manager's list.
    ASSERT_TRUE(mini->Create(L"ok", WS_CHILD, CRect(10, 10, 100, 60), frame));
    EXPECT_EQ(0u, mini->GetStyle() & WS_CHILD) << "a floating frame is never a child";
    EXPECT_NE(0u, mini->GetStyle() & MFS_SYNCACTIVE);
    EXPECT_NE(nullptr, frame->GetDockManager()->GetMiniFrames().Find(mini));
    mini->DestroyWindow();
}

namespace {
// A floating frame that says when its object goes.
class CMfWitnessedFrame : public CRuzaMiniFrameWnd {
public:
    // Keeps a reference to the test's flag, which must outlive the object.
    explicit CMfWitnessedFrame(bool& gone) : m_gone(gone) {}
    // The flag lies outside the object, so the test can ask whether the object is gone without
    // touching deleted memory.
    ~CMfWitnessedFrame() override { m_gone = true; }

private:
    bool& m_gone;
};
}  // namespace

// A floating frame owns itself: its object goes with its window, whoever
// made it.
TEST_F(MiniFrame, TheFrameDeletesItselfWithItsWindow) {
    // No parent at all is allowed, unlike a parent that is not a fit frame, and the object must go
    // with its window in both cases.
    for (CWnd* parent : {static_cast<CWnd*>(frame), static_cast<CWnd*>(nullptr)}) {
        bool gone = false;
        auto* mini = new CMfWitnessedFrame(gone);
        ASSERT_TRUE(mini->Create(L"own", WS_POPUP, CRect(10, 10, 100, 60), parent));
        mini->DestroyWindow();
        // The message prints 1 for the round with the main frame as parent and 0 for the round
        // without one.
        EXPECT_TRUE(gone) << (parent != nullptr);
        if (!gone)
            delete mini;
    }
}

namespace {
// A toolbar narrower than its frame's caption buttons.
class CMfNarrowToolBar : public CRuzaToolBar {
public:
    // Lying, the bar is 14 by 22, the same as the rectangle it is floated at below, from 300, 300
    // to 314, 322.
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override { return horizontal ? CSize(14, 22) : CSize(22, 14); }
};
}  // namespace

// A floating toolbar's client area is the toolbar's size, however narrow;
// the frame is no narrower than the caption buttons plus the borders.
TEST_F(MiniFrame, ANarrowToolbarsFrameFitsTheToolbar) {
    auto* bar = Keep(new CMfNarrowToolBar);
    ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xEB70));
    bar->SetControlBarStyle(RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar);
    CRuzaMiniFrameWnd* mini = MfFloatAt(bar, CRect(300, 300, 314, 322));
    ASSERT_NE(nullptr, mini);
    // Fits the frame to its bar. The caption buttons must not widen the client area, so it comes
    // out at exactly 14 by 22.
    mini->SizeToContent();
    CRect client;
    mini->GetClientRect(client);
    EXPECT_EQ(14, client.Width());
    EXPECT_EQ(22, client.Height());
    // Zeroed first, so the minimum read afterwards is what the frame itself filled in.
    MINMAXINFO info = {};
    mini->SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    CRect border;
    mini->GetBorderSize(border);
    CSize minSize;
    bar->GetMinSize(minSize);
    // The smallest width is the larger of the bar's minimum and the row of buttons, plus both side
    // borders. A bar of 14 with buttons of 20 and borders of 4 would give 20 + 8 = 28. The result
    // is then raised to the caption's height plus 15 if it is below that.
    const int least = std::max((int)minSize.cx, mini->GetCaptionButtonsTotalWidth()) + border.left + border.right;
    EXPECT_EQ(std::max(least, mini->GetCaptionHeight() + 15), info.ptMinTrackSize.x);
}

// A toolbar that floated in a frame of its own size and docks again shows
// its customize button at its end.
TEST_F(MiniFrame, AToolbarDockedFromAFrameOfItsSizeShowsItsCustomizeButton) {
    auto* bar = Keep(new CRuzaToolBar);
    ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xEB71));
    bar->SetControlBarStyle(RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    bar->EnableCustomizeButton(TRUE, 0xE902, _T("Customize..."));
    frame->DockControlBar(bar);
    ASSERT_TRUE(bar->FloatControlBar(CRect(300, 300, 330, 330), RUZA_DM_PLAIN, TRUE));
    dockingtest::Pump();
    ASSERT_NE(nullptr, bar->GetParentMiniFrame());
    frame->DockControlBar(bar);
    // Lays the docked bar out again, so the button's rectangle checked below belongs to the docked
    // bar and not to its time in the small frame.
    frame->RecalcLayout();
    dockingtest::Pump();
    // Comes before the checks on the button, because for a bar still afloat they would say nothing
    // about docking.
    ASSERT_EQ(nullptr, bar->GetParentMiniFrame());
    ASSERT_NE(nullptr, bar->GetCustomizeButton());
    EXPECT_FALSE(bar->GetCustomizeButton()->m_rect.IsRectEmpty());
}

// ---------------------------------------------------------------- non-client sizes and hit tests

TEST_F(MiniFrame, NonClientSizesAndHitTestsAsTables) {
    CMfBar* bar = FloatingBar();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    ASSERT_NE(nullptr, mini);
    const CRect w = MfWindowRect(mini);
    const int h = mini->GetCaptionHeight();
    CRect client;
    mini->GetClientRect(client);
    EXPECT_EQ(MfWindowRect(bar).Size(), client.Size()) << "the bar fills the client area";
    // For the bar of 120 by 26 the window is 128 wide and 34 plus the caption's height tall.
    EXPECT_EQ(CSize(client.Width() + 8, client.Height() + 8 + h), w.Size()) << "4 pixels of border and the caption";
    CRect caption;
    mini->GetCaptionRect(caption);
    EXPECT_EQ(CRect(4, 4, w.Width() - 4, 4 + h), caption);

    // Points at cx + 2 along an edge lie past the stretch that counts as a corner. With a cursor
    // 32 wide that is 18 from the left, where the top edge answers HTTOP and no longer HTTOPLEFT.
    const int cx = ::GetSystemMetrics(SM_CXCURSOR) / 2;
    // With detectCaption off, a point on the caption answers HTCLIENT, and with it on HTCAPTION;
    // the table holds the same point both ways. Right and bottom edges are exclusive, so the last
    // pixel inside is one less, while left - 1 is already outside.
    struct Case {
        CPoint point;
        BOOL detectCaption;
        int hit;
    };
    const Case cases[] = {
        {CPoint(w.left - 1, w.top), FALSE, HTNOWHERE},
        {CPoint(w.left + 10, w.bottom - 10), FALSE, HTCLIENT},
        {CPoint(w.left + 10, w.top + 4 + h / 2), FALSE, HTCLIENT},
        {CPoint(w.left + 10, w.top + 4 + h / 2), TRUE, HTCAPTION},
        {CPoint(w.left, w.top), FALSE, HTTOPLEFT},
        {CPoint(w.left + cx + 2, w.top + 1), FALSE, HTTOP},
        {CPoint(w.right - 1, w.top), FALSE, HTTOPRIGHT},
        {CPoint(w.right - 1, w.bottom - 1), FALSE, HTBOTTOMRIGHT},
        {CPoint(w.left, w.bottom - 1), FALSE, HTBOTTOMLEFT},
        {CPoint(w.left + cx + 2, w.bottom - 1), FALSE, HTBOTTOM},
        {ButtonCentre(mini, CRuzaMiniFrameWnd::kHitClose), FALSE, (int)CRuzaMiniFrameWnd::kHitClose},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hit, mini->HitTest(c.point, c.detectCaption)) << c.point.x - w.left << "," << c.point.y - w.top;
    }
    // Answering HTCLIENT makes a press there arrive as an ordinary client message, so the system's
    // own move loop does not start and the frame runs the drag itself.
    EXPECT_EQ(HTCLIENT, (int)mini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left + 10, w.top + 4 + h / 2)))
        << "the caption is the frame's own: it answers as client area";
}

TEST_F(MiniFrame, CaptionButtonsFollowTheFlagsAndStandFromTheRight) {
    CRuzaDockingControlBar* pane = FloatingPane();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame());
    ASSERT_NE(nullptr, mini);
    EXPECT_EQ((std::vector<UINT>{CRuzaMiniFrameWnd::kHitClose}), Hits(mini)) << "a closable pane gets close";

    // Has to come before the flags are set. The call below does not ask for maximize, yet the
    // button is expected because the dock manager now allows it.
    frame->GetDockManager()->EnableMaximizeFloatingBars(TRUE);
    mini->SetCaptionButtons(CRuzaMiniFrameWnd::kButtonClose | CRuzaMiniFrameWnd::kButtonPin |
                            CRuzaMiniFrameWnd::kButtonMenu | CRuzaMiniFrameWnd::kButtonPin2);
    EXPECT_EQ((std::vector<UINT>{25, 8, 9, 26, 20}), Hits(mini)) << "menu, 8, pin, maximize, close from the head";
    EXPECT_NE(0u, mini->GetCaptionButtonFlags() & CRuzaMiniFrameWnd::kButtonMaximize) << "forced on";
    // From right to left: close, maximize, pin, 8, menu, 4 pixels apart.
    CRect caption;
    mini->GetCaptionRect(caption);
    const int s = CRuzaCaptionButton::GetSize().cx;
    int right = caption.right;
    // Each button's left is the running right edge less the button's width, and the next right
    // edge is 4 less. With a caption ending at 200 and buttons of 16 the lefts are 184, 164, 144,
    // 124 and 104. A button that would pass the caption's left end is held there.
    for (UINT hit : {20u, 26u, 9u, 8u, 25u}) {
        CRuzaCaptionButton* button = mini->FindButton(hit);
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(std::max(right - s, (int)caption.left), button->m_ptOrigin.x) << hit;
        right = button->m_ptOrigin.x - 4;
    }

    // This bar lacks RUZA_BAR_CAN_CLOSE, so the close flag passed below must yield no button.
    CMfBar* toolbar = FloatingBar(CRect(300, 400, 420, 426), RUZA_BAR_CAN_FLOAT);
    CRuzaMiniFrameWnd* plain = CRuzaMiniFrameWnd::Of(toolbar->GetParentMiniFrame());
    ASSERT_NE(nullptr, plain);
    plain->SetCaptionButtons(CRuzaMiniFrameWnd::kButtonClose);
    EXPECT_EQ(nullptr, plain->FindButton(CRuzaMiniFrameWnd::kHitClose)) << "a bar that cannot close has no close";
}

// A bar taken out of its floating frame hears which frame it left, once.
TEST_F(MiniFrame, ABarTakenOutHearsOfTheFrameItLeft) {
    auto* bar = Keep(new CMfLeavingBar);
    ASSERT_TRUE(dockingtest::DockNewBar(*bar, frame, 0xEB40, 120, 0xE81B, RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE));
    CRuzaMiniFrameWnd* mini = MfFloatAt(bar, CRect(300, 300, 420, 326));
    ASSERT_NE(nullptr, mini);
    // Anything noted while the bar was docked and floated is dropped, so the count below covers
    // only the removal.
    bar->left.clear();
    // The frame outlives the removal and takes the same bar again. Only leaving may be noted, so
    // one entry is expected and not two.
    mini->RemoveControlBar(bar);
    mini->AddControlBar(bar);
    ASSERT_EQ(1u, bar->left.size());
    EXPECT_EQ(static_cast<CRuzaFloatFrame*>(mini), bar->left[0]);
    EXPECT_EQ(bar, mini->GetControlBar());
}

// ---------------------------------------------------------------- buttons through input

TEST_F(MiniFrameRightToLeft, TheCaptionButtonsStandAtTheScreensLeftAndAnswerThere) {
    CRuzaDockingControlBar* pane = FloatingPane();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame());
    ASSERT_NE(nullptr, mini);
    EXPECT_NE(0u, mini->GetExStyle() & WS_EX_LAYOUTRTL) << "the frame's layout";
    const CRect window = MfWindowRect(mini);
    // The window's own x runs from its right edge: the close button, last
    // on the caption's right, lies at the screen's left of the caption.
    const CPoint logical = ButtonCentre(mini, CRuzaMiniFrameWnd::kHitClose);
    // Mirrors the x inside the window: a window from 300 to 508 with a button centre at 490 left
    // to right gives 300 + 508 - 490 = 318. The y stays as it is.
    const CPoint onClose(window.left + window.right - logical.x, logical.y);
    EXPECT_LT(onClose.x, window.CenterPoint().x);
    MoveTo(onClose);
    EXPECT_EQ(CRuzaMiniFrameWnd::kHitClose, mini->GetHotButton());
    // Where the button would stand left to right is only caption.
    MoveTo(CPoint(window.left + window.right - onClose.x, onClose.y));
    EXPECT_NE(CRuzaMiniFrameWnd::kHitClose, mini->GetHotButton());
    Click(onClose);
    EXPECT_FALSE(pane->IsWindowVisible());
}

TEST_F(MiniFrame, CloseMaximizeRestoreAndPinThroughInput) {
    // The second TRUE is for the double click on the caption further down; the first allows the
    // maximize button. Both are set before the frame's buttons are chosen.
    frame->GetDockManager()->EnableMaximizeFloatingBars(TRUE, TRUE);
    CRuzaDockingControlBar* pane = FloatingPane();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame());
    ASSERT_NE(nullptr, mini);
    mini->SetCaptionButtons(CRuzaMiniFrameWnd::kButtonClose);
    // The size and place to come back to: each restore is measured against this rectangle.
    const CRect floating = MfWindowRect(mini);

    // Pressed on maximize, released on close: nothing.
    const CPoint onMax = ButtonCentre(mini, CRuzaMiniFrameWnd::kHitMaximize);
    const CPoint onClose = ButtonCentre(mini, CRuzaMiniFrameWnd::kHitClose);
    MoveTo(onMax);
    EXPECT_EQ(CRuzaMiniFrameWnd::kHitMaximize, mini->GetHotButton());
    // Hovering over a button takes the capture before anything is pressed, so the frame also hears
    // when the cursor leaves its window.
    EXPECT_EQ(::GetCapture(), mini->GetSafeHwnd());
    Press(onMax);
    // The press only marks the button as pushed. The command waits for the release, and only if
    // that falls on the same button.
    EXPECT_TRUE(mini->FindButton(CRuzaMiniFrameWnd::kHitMaximize)->m_bPushed);
    MoveTo(onClose);
    Release(onClose);
    EXPECT_FALSE(mini->IsMaximized());
    EXPECT_TRUE(mini->IsWindowVisible());

    Click(onMax);
    ASSERT_TRUE(mini->IsMaximized());
    // The floating rectangle is kept while the frame is maximized and is what the restore button
    // returns to.
    EXPECT_EQ(floating, mini->GetRestoreRect());
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work, MfWindowRect(mini)) << "maximized over the work area";
    CRect caption;
    mini->GetCaptionRect(caption);
    EXPECT_EQ(CPoint(0, 0), caption.TopLeft()) << "no border while maximized";

    // The point is worked out anew, because the maximized frame has moved its buttons and this one
    // now answers as kHitRestore.
    Click(ButtonCentre(mini, CRuzaMiniFrameWnd::kHitRestore));
    EXPECT_FALSE(mini->IsMaximized());
    EXPECT_EQ(floating, MfWindowRect(mini));

    // A double click on the caption maximizes when the dock manager says so.
    const CPoint caption2 = OnCaption(mini);
    Press(caption2);
    Release(caption2);
    // Only 10 pass before the second press, which is sent directly because Press would move the
    // clock by 1000 and make it a separate click.
    TavAdvanceClock(10);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, caption2.x, caption2.y);
    dockingtest::Pump();
    Release(caption2);
    EXPECT_TRUE(mini->IsMaximized());
    // Each press on the caption could begin a drag. The double click must not leave one running on
    // the frame it has just maximized.
    EXPECT_FALSE(mini->IsInDragMode());

    Click(ButtonCentre(mini, CRuzaMiniFrameWnd::kHitRestore));
    Click(ButtonCentre(mini, CRuzaMiniFrameWnd::kHitClose));
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_FALSE(pane->IsWindowVisible()) << "the frame and then its bar hide";
}

// Sizing a floating toolbar's frame snaps it to the toolbar's wrapped
// size; a tabbed toolbar's frame keeps its size whatever the edge.
TEST_F(MiniFrame, SizingSnapsAFloatingToolbarAndKeepsATabbedOne) {
    // Adds eight buttons, numbered from the bar's own identifier plus one, and then places them,
    // so the bar has an extent to wrap before it is docked and floated.
    auto buttons = [](CRuzaToolBar& bar, UINT id) {
        for (int i = 0; i < 8; ++i)
            bar.InsertButtonObject(new CRuzaToolbarButton(id + 1 + (UINT)i, -1, _T("Button"), FALSE, TRUE), -1);
        bar.AdjustLocations();
    };
    auto* plain = Keep(new CRuzaToolBar);
    ASSERT_TRUE(plain->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE960));
    buttons(*plain, 0xE960);
    plain->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(plain);
    auto* tabbed = Keep(new CRuzaTabbedToolbar);
    ASSERT_TRUE(tabbed->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE980, RUZA_BAR_CAN_FLOAT));
    tabbed->EnableDocking(CBRS_ALIGN_ANY);
    auto* hosted = Keep(new CRuzaToolBar);
    ASSERT_TRUE(hosted->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE990));
    hosted->SetWindowText(_T("Hosted"));
    buttons(*hosted, 0xE990);
    ASSERT_TRUE(tabbed->AddTab(hosted, TRUE, TRUE, FALSE));
    frame->DockControlBar(tabbed);
    dockingtest::Pump();
    struct Case {
        CRuzaToolBar* bar;
        BOOL keeps;
    };
    // The plain bar gives its frame up to a new wrapping, while the tabbed one holds it. Both
    // float at the same rectangle.
    for (const Case c : {Case{plain, FALSE}, Case{tabbed, TRUE}}) {
        CRuzaMiniFrameWnd* mini = MfFloatAt(c.bar, CRect(300, 300, 700, 360));
        ASSERT_NE(nullptr, mini);
        const CRect window = MfWindowRect(mini);
        for (const UINT edge : {(UINT)WMSZ_RIGHT, (UINT)WMSZ_BOTTOM}) {
            // Each edge starts from the unpulled window. A window of 400 by 80 would be proposed
            // as 200 wide for the right edge and as 320 tall for the bottom one.
            CRect proposed = window;
            if (edge == WMSZ_RIGHT)
                proposed.right = proposed.left + window.Width() / 2;
            else
                proposed.bottom += 3 * window.Height();
            CRect sized = proposed;
            // The message hands over the proposed rectangle to be rewritten in place, so the
            // frame's answer is read back from the same variable.
            mini->SendMessage(WM_SIZING, edge, (LPARAM)(RECT*)&sized);
            // For the plain bar it is enough here that the proposal was changed; the exact size is
            // worked out in SizingComparesTheToolbarsWrappingNotItsFrame.
            if (c.keeps)
                EXPECT_EQ(window, sized) << edge;
            else
                EXPECT_NE(proposed, sized) << edge;
        }
    }
}

// A tabbed toolbar's frame keeps its size even when the bar holds buttons
// of its own that a pull would wrap anew: the bar answers for its size.
TEST_F(MiniFrame, SizingKeepsATabbedToolbarWhateverItHolds) {
    auto* tabbed = Keep(new CRuzaTabbedToolbar);
    ASSERT_TRUE(tabbed->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE9C0, RUZA_BAR_CAN_FLOAT));
    tabbed->EnableDocking(CBRS_ALIGN_ANY);
    for (int i = 0; i < 8; ++i)
        tabbed->InsertButtonObject(new CRuzaToolbarButton(0xE9C1 + (UINT)i, -1, _T("Button"), FALSE, TRUE), -1);
    tabbed->AdjustLocations();
    frame->DockControlBar(tabbed);
    CRuzaMiniFrameWnd* mini = MfFloatAt(tabbed, CRect(200, 300, 700, 360));
    ASSERT_NE(nullptr, mini);
    const CRect window = MfWindowRect(mini);
    // Makes sure that the bar really has buttons to wrap. With an empty extent the frame might
    // keep its size for that reason alone.
    ASSERT_GT(tabbed->CalcButtonsExtent(FALSE).cx, 0);
    // The left edge moves the window's left side with the right side fixed, so restoring only the
    // width would not be enough: the whole rectangle has to match the original.
    for (const UINT edge : {(UINT)WMSZ_RIGHT, (UINT)WMSZ_LEFT, (UINT)WMSZ_BOTTOM}) {
        CRect sized = window;
        if (edge == WMSZ_RIGHT)
            sized.right = sized.left + window.Width() / 3;
        else if (edge == WMSZ_LEFT)
            sized.left = sized.right - window.Width() / 3;
        else
            sized.bottom += 3 * window.Height();
        mini->SendMessage(WM_SIZING, edge, (LPARAM)(RECT*)&sized);
        EXPECT_EQ(window, sized) << edge;
    }
}

// A pull that keeps the toolbar's wrapping leaves the frame as it is; one
// that wraps it anew snaps the frame by the change of the buttons' extent.
TEST_F(MiniFrame, SizingComparesTheToolbarsWrappingNotItsFrame) {
    auto* bar = Keep(new CRuzaToolBar);
    ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE9A0));
    for (int i = 0; i < 8; ++i)
        bar->InsertButtonObject(new CRuzaToolbarButton(0xE9A1 + (UINT)i, -1, _T("Button"), FALSE, TRUE), -1);
    bar->AdjustLocations();
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar);
    CRuzaMiniFrameWnd* mini = MfFloatAt(bar, CRect(200, 300, 700, 360));
    ASSERT_NE(nullptr, mini);
    const CRect window = MfWindowRect(mini);
    // The buttons' extent before any pull, against which the change of wrapping is measured.
    const CSize extent = bar->CalcButtonsExtent(FALSE);
    // A few more pixels are no room for another button in the row, so the wrapping stays and the
    // proposal is turned back to the old window.
    for (const int grow : {1, 2, 5}) {
        CRect sized = window;
        sized.right += grow;
        mini->SendMessage(WM_SIZING, WMSZ_RIGHT, (LPARAM)(RECT*)&sized);
        EXPECT_EQ(window, sized) << grow;
    }
    CRect sized = window;
    sized.right = window.left + window.Width() / 2;
    mini->SendMessage(WM_SIZING, WMSZ_RIGHT, (LPARAM)(RECT*)&sized);
    const CSize wrapped = bar->CalcButtonsExtent(FALSE);
    // Without a narrower wrapping the sums below would compare the window with itself.
    ASSERT_LT(wrapped.cx, extent.cx);
    EXPECT_EQ(window.left, sized.left);
    // What surrounds the buttons stays constant, so the window changes by as much as the extent.
    // With a window of 500 by 60 and an extent going from 480 by 22 to 240 by 44, the new window
    // is 260 by 82. The left side stays, as the right edge was pulled.
    EXPECT_EQ(window.Width() + wrapped.cx - extent.cx, sized.Width());
    EXPECT_EQ(window.Height() + wrapped.cy - extent.cy, sized.Height());
}

TEST_F(MiniFrame, RollsUpAwayFromTheCursorUnlessPinned) {
    CRuzaDockingControlBar* pane = FloatingPane();
    // The style changes when the pane already floats, so the frame does not know of it until the
    // pane is handed to it again below.
    pane->SetControlBarStyle(pane->GetControlBarStyle() | 0x10);
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame());
    ASSERT_NE(nullptr, mini);
    mini->AddControlBar(pane);  // the same bar: only the roll-up is asked again
    mini->RemoveControlBar(pane);
    mini->AddControlBar(pane);
    ASSERT_NE(nullptr, mini->FindButton(CRuzaMiniFrameWnd::kHitPin)) << "roll-up brings the pin";
    const CRect full = MfWindowRect(mini);
    CRect client;
    mini->GetClientRect(client);

    // The order matters: the cursor leaves first, then the clock moves on by one interval, then
    // the pump delivers the timer, whose handler looks at where the cursor is.
    MoveTo(CPoint(full.right + 80, full.bottom + 80));
    TavAdvanceClock(CRuzaMiniFrameWnd::kRollUpInterval);
    dockingtest::Pump();
    EXPECT_TRUE(mini->IsRolledUp());
    // Rolling up takes away exactly the client area's height and leaves the caption and the
    // borders.
    EXPECT_EQ(full.Height() - client.Height(), MfWindowRect(mini).Height()) << "only the caption is left";

    // Archived with its full height while rolled up.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        mini->Serialize(ar);
    }
    file.SeekToBegin();
    // The record is nine words of four bytes: the style, then left, top, right and bottom, then
    // four more. Bottom less top is therefore word 4 less word 2, and it must give the height
    // before the roll-up.
    LONG words[9] = {};
    file.Read(words, sizeof(words));
    EXPECT_EQ(full.Height(), words[4] - words[2]);

    // The caption is still there while the frame is rolled up, so the cursor can come back to it,
    // and the next interval opens the frame again.
    MoveTo(OnCaption(mini));
    TavAdvanceClock(CRuzaMiniFrameWnd::kRollUpInterval);
    dockingtest::Pump();
    EXPECT_FALSE(mini->IsRolledUp());
    EXPECT_EQ(full.Height(), MfWindowRect(mini).Height());

    // Pinned, it stays down.
    Click(ButtonCentre(mini, CRuzaMiniFrameWnd::kHitPin));
    EXPECT_TRUE(mini->m_bPinned);
    // The same move and the same interval that rolled the frame up before must now do nothing.
    MoveTo(CPoint(full.right + 80, full.bottom + 80));
    TavAdvanceClock(CRuzaMiniFrameWnd::kRollUpInterval);
    dockingtest::Pump();
    EXPECT_FALSE(mini->IsRolledUp());
}

// ---------------------------------------------------------------- the archive record as bad input

TEST_F(MiniFrame, RecordsAreReadAsBadInput) {
    CMfBar* bar = FloatingBar();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    ASSERT_NE(nullptr, mini);
    // A good record of the live frame, which every case below copies and then spoils. Word 0 is
    // the style, 1 to 4 the rectangle, 5 the visibility, 6 the bar's identifier and 7 the button
    // flags.
    std::vector<BYTE> bytes = MfRecord(mini);
    const UINT length = (UINT)bytes.size();
    ASSERT_EQ(4u + 16u + 4u * 4u, length) << "style, rectangle and four words";
    // Looks at the bytes as words in place, so writing through it edits the record. The pointer
    // must not be kept across a change of the vector's size.
    auto words = [](std::vector<BYTE>& b) { return reinterpret_cast<LONG*>(b.data()); };
    EXPECT_EQ(MfWindowRect(mini), CRect(words(bytes)[1], words(bytes)[2], words(bytes)[3], words(bytes)[4]));
    EXPECT_EQ(1, words(bytes)[5]) << "visible";
    EXPECT_EQ(bar->GetDlgCtrlID(), words(bytes)[6]);

    // Loads into a new frame of the dock manager; answers the frame or NULL
    // when the record failed.
    auto load = [&](std::vector<BYTE> data) -> CRuzaMiniFrameWnd* {
        auto* loaded = new CRuzaMiniFrameWnd;  // deletes itself with its window
        // Loading creates the window itself, with no call to Create, so the dock manager has to be
        // set on the object beforehand.
        loaded->m_pDockManager = frame->GetDockManager();
        CMemFile in(data.data(), (UINT)data.size());
        CArchive ar(&in, CArchive::load);
        try {
            loaded->Serialize(ar);
        } catch (CArchiveException* e) {
            // The exception was thrown as a pointer and is freed by its own Delete.
            e->Delete();
            // The record may fail before or after the window was made. With a window, destroying
            // it deletes the object too; without one, the object has to be deleted here.
            if (loaded->GetSafeHwnd() != NULL) loaded->DestroyWindow();
            else delete loaded;
            return nullptr;
        }
        return loaded;
    };
    CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));

    // One way to spoil the record, whether it must still load, and what the loaded frame must look
    // like. The check is empty for records that fail.
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> change;
        BOOL loads;
        std::function<void(CRuzaMiniFrameWnd*)> check;
    };
    // Cut at 13 bytes the record ends inside the rectangle, and at 22 it ends two bytes into the
    // word after it; both must fail, not load half a frame. Bad values in a whole record are put
    // right instead: of the button bits 0xFFFFFFE2 only 0x02 is left. The lambdas use the live
    // frame, which must stay until the loop is done.
    const Case cases[] = {
        {"as written", [](std::vector<BYTE>&) {}, TRUE,
         [&](CRuzaMiniFrameWnd* m) { EXPECT_EQ(MfWindowRect(mini), MfWindowRect(m)); }},
        {"empty", [](std::vector<BYTE>& b) { b.clear(); }, FALSE, nullptr},
        {"cut in the rectangle", [](std::vector<BYTE>& b) { b.resize(4 + 9); }, FALSE, nullptr},
        {"cut after the rectangle", [](std::vector<BYTE>& b) { b.resize(4 + 16 + 2); }, FALSE, nullptr},
        {"with WS_CHILD", [&](std::vector<BYTE>& b) { words(b)[0] |= WS_CHILD; }, TRUE,
         [](CRuzaMiniFrameWnd* m) { EXPECT_EQ(0u, m->GetStyle() & WS_CHILD) << "a floating frame is no child"; }},
        {"inverted rectangle",
         [&](std::vector<BYTE>& b) {
             // Left changes place with right and top with bottom. Loading has to straighten the
             // rectangle, so the frame ends up exactly where the original stands.
             std::swap(words(b)[1], words(b)[3]);
             std::swap(words(b)[2], words(b)[4]);
         },
         TRUE, [&](CRuzaMiniFrameWnd* m) { EXPECT_EQ(MfWindowRect(mini), MfWindowRect(m)); }},
        {"unknown button bits", [&](std::vector<BYTE>& b) { words(b)[7] = (LONG)0xFFFFFFE2; }, TRUE,
         [](CRuzaMiniFrameWnd* m) { EXPECT_EQ(0x02u, m->GetCaptionButtonFlags()); }},
        {"off every screen",
         [&](std::vector<BYTE>& b) {
             // A rectangle of 200 by 100 far to the left of the screen and far below it.
             words(b)[1] = -90000;
             words(b)[2] = 70000;
             words(b)[3] = -89800;
             words(b)[4] = 70100;
         },
         TRUE,
         [&](CRuzaMiniFrameWnd* m) {
             // The intersection is empty, and the call answers FALSE, when the two do not overlap.
             // Any shared area will do, since the exact place is not laid down here.
             CRect overlap;
             EXPECT_TRUE(overlap.IntersectRect(MfWindowRect(m), screen)) << "brought back on screen";
         }},
        {"huge", [&](std::vector<BYTE>& b) { words(b)[3] = 0x7FFFFFF0; words(b)[4] = 0x7FFFFFF0; }, TRUE,
         [&](CRuzaMiniFrameWnd* m) { EXPECT_LE(MfWindowRect(m).Width(), ::GetSystemMetrics(SM_CXVIRTUALSCREEN) + 1); }},
        {"saved hidden", [&](std::vector<BYTE>& b) { words(b)[5] = 0; words(b)[0] |= WS_VISIBLE; }, TRUE,
         [](CRuzaMiniFrameWnd* m) { EXPECT_FALSE(m->IsWindowVisible()); }},
        {"saved shown, with its style", [&](std::vector<BYTE>& b) { words(b)[5] = 1; words(b)[0] |= WS_VISIBLE; },
         TRUE, [](CRuzaMiniFrameWnd* m) { EXPECT_TRUE(m->IsWindowVisible()) << "made with the saved style"; }},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy, so one case cannot spoil the record for the next.
        std::vector<BYTE> data = bytes;
        c.change(data);
        CRuzaMiniFrameWnd* loaded = load(data);
        EXPECT_EQ(c.loads, loaded != nullptr) << c.name;
        if (loaded == nullptr) continue;
        // No case touches word 6, so the bar's identifier must come through whatever else was
        // wrong.
        EXPECT_EQ((UINT)bar->GetDlgCtrlID(), loaded->GetLoadedBarId()) << c.name;
        if (c.check) c.check(loaded);
        loaded->DestroyWindow();
    }

    // A stale record (its bar is gone) destroys the frame it made.
    std::vector<BYTE> stale = bytes;
    // No bar has this identifier. The record itself is sound and loads; the failure comes only
    // when the dock manager is asked for the bar.
    words(stale)[6] = 0x7777;
    CRuzaMiniFrameWnd* loaded = load(stale);
    ASSERT_NE(nullptr, loaded);
    // The handle is taken beforehand, because SetDockState destroys the window and the object with
    // it.
    const HWND hwnd = loaded->GetSafeHwnd();
    EXPECT_FALSE(loaded->SetDockState(frame->GetDockManager()));
    EXPECT_FALSE(::IsWindow(hwnd)) << "no empty window is left";
}

// A record's rectangle is bound to the virtual screen of the monitors as
// they are when it is read: another monitor beside the first widens it.
TEST_F(MiniFrame, RecordsAreBoundToTheMonitorsOfTheirReading) {
    CMfBar* bar = FloatingBar();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    ASSERT_NE(nullptr, mini);
    std::vector<BYTE> bytes = MfRecord(mini);
    // Points into the vector, which is not resized after this, so both changes go into every later
    // load. With left at 0 and the right side beyond any screen, the loaded width is simply the
    // limit applied.
    LONG* words = reinterpret_cast<LONG*>(bytes.data());
    words[1] = 0;
    words[3] = 0x7FFFFFF0;  // wider than any screen
    auto loadedWidth = [&]() {
        auto* loaded = new CRuzaMiniFrameWnd;  // deletes itself with its window
        loaded->m_pDockManager = frame->GetDockManager();
        CMemFile in(bytes.data(), (UINT)bytes.size());
        CArchive ar(&in, CArchive::load);
        loaded->Serialize(ar);
        // Read before the window is destroyed, as the object goes with it.
        const int width = MfWindowRect(loaded).Width();
        loaded->DestroyWindow();
        return width;
    };
    const int screen = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(screen, loadedWidth());
    // The second monitor stands directly to the right of the first and is 640 wide, so a first
    // screen of 1024 gives a limit of 1664.
    const RECT two[] = {{0, 0, screen, height}, {screen, 0, screen + 640, height}};
    ASSERT_TRUE(TavSetMonitors(2, two, nullptr));
    EXPECT_EQ(screen + 640, loadedWidth()) << "read for the monitors of now";
    // Goes back to the single screen. The last load then shows that the limit shrinks again and is
    // not remembered from the wider reading, and later tests find the usual monitor.
    ASSERT_TRUE(TavSetMonitors(0, nullptr, nullptr));
    EXPECT_EQ(screen, loadedWidth());
}

// ---------------------------------------------------------------- docking answers

TEST_F(MiniFrame, DockFrameAnswersKeepsFloatingUnlessSomethingDocked) {
    CRuzaDockingControlBar* pane = FloatingPane();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame());
    ASSERT_NE(nullptr, mini);
    // A child of the main frame that was never docked, and a plain toolbar base that takes neither
    // another bar nor a tab.
    CMfBar* stranger = Keep(new CMfBar);
    ASSERT_TRUE(stranger->Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 120, 26), frame, 0xEBEE,
                                 RUZA_BAR_CAN_FLOAT));
    const HWND hwnd = mini->GetSafeHwnd();
    struct Case {
        const char* name;
        int state;
        CWnd* target;
    };
    const Case cases[] = {
        {"no docking state", 0, NULL},
        {"a target that refuses the bar", 1, stranger},
        {"a tab of a bar that cannot take tabs", 2, stranger},
        {"the frame edge with nothing docked", 1, NULL},
    };
    for (const Case& c : cases) {
        // TRUE means that the frame goes on floating. Each case must also leave the window, the
        // pane's place in it and a mode of 0, so the next case starts from the same state.
        EXPECT_TRUE(mini->DockFrame(c.state, c.target, 1)) << c.name;
        EXPECT_TRUE(::IsWindow(hwnd)) << c.name;
        EXPECT_EQ(mini, pane->GetParentMiniFrame()) << c.name;
        EXPECT_EQ(0, mini->GetMode()) << c.name;
    }
}

// ---------------------------------------------------------------- ending drags

TEST_F(MiniFrame, EscapeAndCancelModeEndTheDragInEveryMode) {
    struct Case {
        const char* name;
        int mode;
        BOOL escape;
    };
    const Case cases[] = {
        {"immediate, Escape", 1, TRUE},
        {"immediate, cancel mode", 1, FALSE},
        {"outline, Escape", 2, TRUE},
        {"outline, cancel mode", 2, FALSE},
    };
    for (const Case& c : cases) {
        // Each round has a pane of its own. The identifier can be used again because the round's
        // end destroys the window, though the object stays in the fixture until TearDown.
        auto* pane = Keep(new CMfHomelessPane);
        ASSERT_TRUE(pane->CreateWithRect(_T("Homeless"), frame, CRect(10, 10, 210, 160), TRUE, 0xED00,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, RUZA_BAR_CAN_FLOAT));
        pane->EnableDocking(CBRS_ALIGN_ANY);
        CRuzaMiniFrameWnd* mini = MfFloatAt(pane, CRect(300, 200, 500, 350));
        ASSERT_NE(nullptr, mini) << c.name;
        const HWND hwnd = mini->GetSafeHwnd();
        // The mode is shared by all frames and not held by this one, so it is set before the press
        // that starts the drag and set to 1 when the rounds are over.
        CRuzaDockManager::SetDockingMode(c.mode);
        const CPoint grab = OnCaption(mini);
        MoveTo(grab);
        Press(grab);
        // The press on the caption alone starts the drag mode, before the cursor has moved.
        ASSERT_TRUE(mini->IsInDragMode()) << c.name;
        if (c.mode == 2) mini->ShowWindow(SW_HIDE);  // an outline drag hides the frame it moves
        MoveTo(grab + CSize(40, 30));
        if (c.escape) {
            // VK_ESCAPE has the same value as the escape character, 27, so it serves as the
            // character code of the message.
            mini->SendMessage(WM_CHAR, VK_ESCAPE, 0);
        } else {
            mini->SendMessage(WM_CANCELMODE);
        }
        dockingtest::Pump();
        // Fatal on purpose: with the window its object would be gone too, and the checks below use
        // the object.
        ASSERT_TRUE(::IsWindow(hwnd)) << c.name;
        EXPECT_FALSE(mini->IsInDragMode()) << c.name;
        EXPECT_NE(::GetCapture(), hwnd) << c.name;
        if (c.mode == 2) {
            EXPECT_TRUE(mini->IsWindowVisible()) << c.name << ": a bar that could not go back keeps its frame shown";
        }
        // The drag is over but the button is still down; it is released so the next round does not
        // begin with it held.
        Release(grab + CSize(40, 30));
        pane->DestroyWindow();
        dockingtest::Pump();
    }
    CRuzaDockManager::SetDockingMode(1);
}

TEST_F(MiniFrame, WindowsThatGoInTheMiddleOfADrag) {
    // The drag loses its window in two ways: the bar goes and the frame follows or stays empty, or
    // the frame itself is destroyed.
    for (const char* which : {"the floating bar", "the frame"}) {
        CMfBar* bar = FloatingBar();
        CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
        ASSERT_NE(nullptr, mini);
        const HWND hwnd = mini->GetSafeHwnd();
        const CPoint grab = OnCaption(mini);
        MoveTo(grab);
        Press(grab);
        ASSERT_TRUE(mini->IsInDragMode());
        MoveTo(grab + CSize(20, 20));
        if (std::string(which) == "the floating bar") {
            bar->DestroyWindow();
        } else {
            // Closing may only hide the frame, as the close button does, so the window is then
            // destroyed outright.
            mini->SendMessage(WM_CLOSE);
            mini->DestroyWindow();
        }
        dockingtest::Pump();
        // The input goes on as if the drag were still running, so any leftover drag state would
        // now reach a window that is gone.
        MoveTo(grab + CSize(40, 40));
        Release(grab + CSize(40, 40));
        dockingtest::Pump();
        // The object may be used only while its window exists, since the two go together. That no
        // window holds the capture is checked in either case.
        if (::IsWindow(hwnd)) {
            EXPECT_FALSE(mini->IsInDragMode()) << which;
            EXPECT_NE(::GetCapture(), hwnd) << which;
        }
        EXPECT_EQ(NULL, ::GetCapture()) << which;
    }
}

namespace {
// A frame that takes a floating frame away while it hears of its move, and
// still answers that the frame keeps floating.
class CMfTakingFrame : public CRuzaFrameWnd {
public:
    // Off at first, so the frame can be dragged in the usual way until the test chooses the move
    // that takes it away.
    BOOL takeAway = FALSE;
    int heard = 0;
    BOOL OnMoveMiniFrame(CWnd* mini) override {
        // Counted before anything else, so the move that destroys the frame is included.
        ++heard;
        if (!takeAway)
            return CRuzaFrameWnd::OnMoveMiniFrame(mini);
        mini->DestroyWindow();  // its object goes with it
        return TRUE;
    }
};
}  // namespace

// The move that took the frame away ends there: nothing of the frame is
// touched after it (its object is gone, which a sanitized run sees), the
// capture is given back, and the next moves reach no frame.
TEST(MiniFrameTakenAway, TheMoveThatTookTheFrameAwayTouchesNothingOfIt) {
    {
        // This test needs a main frame of its own class, so it stands outside the fixture and does
        // the setting up and clearing away itself.
        TavSetManualClock(TRUE, 7000000);
        TavResetInput();
        auto* frame = new CMfTakingFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("taking"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650)));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        // Lives on the stack, so its window is destroyed below, before the main frame goes and
        // before the object leaves its scope.
        CMfBar bar;
        ASSERT_TRUE(dockingtest::DockNewBar(bar, frame, 0xEB40));
        CRuzaMiniFrameWnd* mini = MfFloatAt(&bar, CRect(300, 300, 420, 326));
        ASSERT_NE(nullptr, mini);
        const HWND hwnd = mini->GetSafeHwnd();
        CRect caption;
        mini->GetCaptionRect(caption);
        const CPoint grab = MfWindowRect(mini).TopLeft() + CSize(caption.left + 6, caption.CenterPoint().y);
        dockingtest::Mouse(0, grab);
        TavAdvanceClock(1000);
        dockingtest::Mouse(MOUSEEVENTF_LEFTDOWN, grab);
        ASSERT_TRUE(mini->IsInDragMode());
        // An ordinary move first, which proves that the main frame really is told of moves.
        // Without it the later counts could hold for a drag that never ran.
        dockingtest::Mouse(0, grab + CSize(10, 10));
        const int heardBefore = frame->heard;
        EXPECT_GT(heardBefore, 0);

        frame->takeAway = TRUE;
        // The main frame destroys the mini frame inside this move and still answers TRUE. From
        // here on only the saved handle may be used, not the mini frame's pointer.
        dockingtest::Mouse(0, grab + CSize(30, 20));
        EXPECT_EQ(heardBefore + 1, frame->heard);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(NULL, ::GetCapture());
        dockingtest::Mouse(0, grab + CSize(50, 30));
        dockingtest::Mouse(MOUSEEVENTF_LEFTUP, grab + CSize(50, 30));
        EXPECT_EQ(heardBefore + 1, frame->heard) << "no frame is left to move";
        if (bar.GetSafeHwnd() != NULL)
            bar.DestroyWindow();
        frame->DestroyWindow();
        dockingtest::Pump();
        TavResetInput();
        TavSetManualClock(FALSE);
    }
}

// ---------------------------------------------------------------- dragging floating toolbars home

TEST_F(MiniFrame, FloatingToolbarsDraggedIntoEachDockBarAndCtrlNeverDocks) {
    const DWORD edges[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    // A resident bar on each edge gives every dock bar its thickness.
    for (UINT id : {0xE81Bu, 0xE81Eu, 0xE81Cu, 0xE81Du}) {
        auto* resident = Keep(new CMfBar);
        // The identifiers come out as 0xEA80, 0xEA83, 0xEA81 and 0xEA82, all different and apart
        // from those of the floating bars.
        ASSERT_TRUE(dockingtest::DockNewBar(*resident, frame, 0xEA80 + id - 0xE81B, 120, id));
    }
    dockingtest::Pump();
    for (DWORD edge : edges) {
        CMfBar* bar = FloatingBar();
        CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
        ASSERT_NE(nullptr, mini);
        CRuzaDockBar* dockBar = frame->GetDockManager()->FindControlBarByID(edge, TRUE);
        ASSERT_NE(nullptr, dockBar);
        const BOOL horizontal = edge == CBRS_ALIGN_TOP || edge == CBRS_ALIGN_BOTTOM;
        // The goal is the middle of the dock bar's thickness and 150 along its length from the
        // centre: to the right on the top and bottom bars, downwards on the side ones.
        const CPoint to = MfWindowRect(dockBar).CenterPoint() + (horizontal ? CSize(150, 0) : CSize(0, 150));
        const CPoint grab = OnCaption(mini);
        const HWND floating = mini->GetSafeHwnd();

        // With Ctrl held the whole way the frame only moves.
        TavKeyInput(VK_CONTROL, TRUE);
        MoveTo(grab);
        Press(grab);
        // Twenty even steps that multiply before dividing, so the last one lands exactly on the
        // goal: for a distance of 210 the steps are 10, 21, 31 and so on up to 210.
        for (int i = 1; i <= 20; ++i) MoveTo(grab + CSize((to.x - grab.x) * i / 20, (to.y - grab.y) * i / 20));
        // Time passes over the goal and then one more small move follows, so the frame is told of
        // the cursor again after the wait and just before the release.
        TavAdvanceClock(300);
        MoveTo(to + CSize(1, 1));
        Release(to + CSize(1, 1));
        TavKeyInput(VK_CONTROL, FALSE);
        dockingtest::Pump();
        ASSERT_TRUE(::IsWindow(floating)) << edge;
        EXPECT_EQ(mini, bar->GetParentMiniFrame()) << edge << ": Ctrl never docks";

        // The first drag has moved the frame, so the point on its caption is looked up again.
        const CPoint again = OnCaption(mini);
        MoveTo(again);
        Press(again);
        const CPoint far = to;
        for (int i = 1; i <= 6; ++i) MoveTo(again + CSize((far.x - again.x) * i / 6, (far.y - again.y) * i / 6));
        TavAdvanceClock(300);
        MoveTo(far + CSize(1, 0));
        Release(far + CSize(1, 0));
        dockingtest::Pump();
        // The same way without Ctrl docks the bar in the dock bar aimed at, so it was the key and
        // not the path that kept it afloat before.
        EXPECT_EQ(dockBar, bar->GetParentDockBar()) << edge;
        EXPECT_FALSE(::IsWindow(floating)) << edge << ": the emptied frame goes";
        EXPECT_EQ(NULL, ::GetCapture());
    }
}

// ---------------------------------------------------------------- system colours

namespace {
// Counts the colour-scheme changes it hears of.
class CMfColourBar : public CMfBar {
public:
    int heard = 0;
    // Counts the message and still passes it on, so the bar handles it as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SYSCOLORCHANGE) ++heard;
        return CMfBar::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST_F(MiniFrame, FloatingBarsHearOfANewColourSchemeOnce) {
    auto* floating = Keep(new CMfColourBar);
    auto* docked = Keep(new CMfColourBar);
    for (auto* bar : {floating, docked}) ASSERT_TRUE(dockingtest::DockNewBar(*bar, frame, 0xEB00 + (UINT)bars.size()));
    ASSERT_TRUE(floating->FloatControlBar(CRect(300, 300, 420, 326), RUZA_DM_PLAIN, TRUE));
    dockingtest::Pump();
    ASSERT_NE(floating->GetParentMiniFrame(), nullptr);

    const INT index = COLOR_BTNFACE;
    // The colour is set to the value it already has: the message goes out while the look stays as
    // it was for the tests that follow.
    const COLORREF same = ::GetSysColor(COLOR_BTNFACE);
    ASSERT_TRUE(TavSetSysColors(1, &index, &same));
    dockingtest::Pump();
    // A bar that was missed would show 0, and one told both by its mini frame and by the main
    // frame would show 2.
    EXPECT_EQ(floating->heard, 1);
    EXPECT_EQ(docked->heard, 1);
}

// A style change recalculates each floating frame's non-client area and
// lets it check its bar; it does not size the frame to its bar again.
TEST_F(MiniFrame, AStyleChangeKeepsEachFloatingFramesSize) {
    CMfBar* bar = FloatingBar();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame());
    ASSERT_NE(mini, nullptr);
    const CRect fitted = MfWindowRect(mini);
    // Makes the frame 60 wider and 40 taller than its bar needs, without moving it.
    ASSERT_TRUE(mini->SetWindowPos(NULL, 0, 0, fitted.Width() + 60, fitted.Height() + 40,
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    const CRect sized = MfWindowRect(mini);
    // The new size has to differ from the fitted one, or fitting the frame again would go
    // unnoticed.
    ASSERT_NE(sized, fitted);
    frame->GetDockManager()->UpdateFramesAfterStyleChange();
    dockingtest::Pump();
    EXPECT_EQ(MfWindowRect(mini), sized);
    EXPECT_EQ(mini->GetControlBar(), bar);
}

// Focus given to a floating frame raises the frame it floats over above
// another program's window, and the floating frame stays above it.
TEST_F(MiniFrame, TheFocusRaisesTheFrameItFloatsOver) {
    CRuzaDockingControlBar* pane = FloatingPane();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame());
    ASSERT_NE(mini, nullptr);
    CWnd other;
    // Covers 0 to 900 by 0 to 700 and so the whole main frame. It has no owner, so it is not tied
    // to the main frame's place in the z-order.
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), _T("other"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700),
                               NULL, 0));
    other.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    dockingtest::Pump();
    // Higher in the z-order: met first walking down from the top.
    auto above = [](HWND a, HWND b) {
        // Walks the top-level windows downwards and answers at the first of the two it meets. If
        // neither is found the answer is false.
        for (HWND w = ::GetTopWindow(NULL); w != NULL; w = ::GetWindow(w, GW_HWNDNEXT)) {
            if (w == a) return true;
            if (w == b) return false;
        }
        return false;
    };
    // The main frame must start out covered, or its being on top afterwards would prove nothing.
    ASSERT_TRUE(above(other.GetSafeHwnd(), frame->GetSafeHwnd()));
    mini->SetFocus();
    dockingtest::Pump();
    EXPECT_TRUE(above(frame->GetSafeHwnd(), other.GetSafeHwnd()));
    EXPECT_TRUE(above(mini->GetSafeHwnd(), frame->GetSafeHwnd()));
    // The object is on the stack, so its window is destroyed before the object leaves its scope.
    other.DestroyWindow();
}
