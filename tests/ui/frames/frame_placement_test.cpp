// The main window's saved placement: stored numbers fitted to the work
// area (off every monitor, zero, negative, huge, touching by one pixel,
// maximized), and the placement carried over two frame lifetimes through a
// workspace with monitors removed and the taskbar on the left or top; full
// screen left before the placement is stored.
#include "afx/docview.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "controls/shell.h"
#include "user/sysparams.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>
#include "tests/ui/frames/FrameTestPeer.h"
#include "tests/ui/ribbon/RibbonBarTestPeer.h"

namespace {

// A workspace keeping the placement in memory.
class CFramePlacementWorkspace : public CRuzaAppWorkspace {
public:
    CFramePlacementWorkspace() : CRuzaAppWorkspace(FALSE) {}
    // Counts the call before looking at `stored`, so a load that finds nothing is counted too. On
    // FALSE the three outputs are left untouched.
    BOOL LoadWindowPlacement(CRect& rectNormal, int& flags, int& showCmd) override {
        ++loads;
        if (!stored) return FALSE;
        rectNormal = rect;
        flags = storedFlags;
        showCmd = storedShow;
        return TRUE;
    }
    // Overwrites whatever was stored before and sets `stored`, which makes the next load succeed.
    // This is how one frame's placement reaches the frame opened after it.
    BOOL StoreWindowPlacement(const CRect& rectNormal, int flags, int showCmd) override {
        stored = TRUE;
        rect = rectNormal;
        storedFlags = flags;
        storedShow = showCmd;
        ++stores;
        return TRUE;
    }
    // Samples the full-screen state at the moment of the call, because a test that looks after
    // closing could no longer tell which came first.
    void OnClosingMainFrame(CRuzaFrameImpl* impl) override {
        closingWhileFullScreen = impl->IsFullScreen();
        ++closings;
    }
    // Records the section before running `onLoad`, so the name is in the list even while the hook
    // changes things. NULL is kept as the text "(null)" to stay distinguishable from an empty
    // name.
    BOOL LoadState(LPCTSTR section, CRuzaFrameImpl*) override {
        sections.push_back(section != NULL ? section : _T("(null)"));
        if (onLoad) onLoad();
        return TRUE;
    }

    // Gates LoadWindowPlacement: tests set it to FALSE to make a frame open at its request, or to
    // TRUE with a hand-written `rect` to skip the first lifetime.
    BOOL stored = FALSE;
    CRect rect;
    int storedFlags = 0;
    int storedShow = SW_SHOWNORMAL;
    int loads = 0, stores = 0, closings = 0;
    BOOL closingWhileFullScreen = FALSE;
    // In call order, so back() is the section loaded last.
    std::vector<CString> sections;
    std::function<void()> onLoad;  // what the loaded state changes
};

// Installs a workspace, puts back the one found; monitors and the taskbar
// back to the defaults.
class FramePlacement : public ::testing::Test {
protected:
    // The workspace found and its auto-delete flag are read before SetAppWorkspace replaces them.
    // Every test starts on a single 1920 x 1200 monitor at the origin.
    void SetUp() override {
        m_pOld = GetAppWorkspace();
        m_bOldAuto = IsAppWorkspaceAutoDeleted();
        SetAppWorkspace(&workspace);
        const RECT monitor = {0, 0, 1920, 1200};
        TavSetMonitors(1, &monitor, nullptr);
    }
    void TearDown() override {
        // The global pointer has to leave `workspace` here: that object is a member of the fixture
        // and dies right after TearDown. The old auto-delete flag goes back together with its
        // pointer.
        SetAppWorkspace(m_pOld, m_bOldAuto);
        TavSetMonitors(0, nullptr, nullptr);
        TavSetAutoHideTaskbar(-1);
        // Comes after the taskbar setting is reset, so that the edges are worked out from the
        // default and not from what a test left.
        GetGlobalData().UpdateTaskbarAutoHideEdges();
        Pump();
    }
    // Handles what is queued for this thread and returns as soon as the queue is empty;
    // PeekMessage does not wait, so a test cannot hang here.
    static void Pump() {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    // A frame asked for the rectangle; the caller closes it.
    static CRuzaFrameWnd* Open(const CRect& request) {
        auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a pointer cannot do. After a failure the caller still gets the pointer.
        EXPECT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW, request));
        return frame;
    }
    static CRect Placed(CWnd* frame) {
        CRect rect;
        frame->GetWindowRect(rect);
        return rect;
    }

    // googletest builds a new fixture for each test, so the counters and the stored placement
    // start from their initializers. Within a test they carry on from one loop pass to the next.
    CFramePlacementWorkspace workspace;

private:
    CRuzaAppWorkspace* m_pOld = nullptr;
    BOOL m_bOldAuto = FALSE;
};

// The right and bottom edges are exclusive, so x = 999 is the last column inside and a saved
// rectangle starting there still meets the area by one pixel.
const CRect kFramePlacementWork(0, 0, 1000, 700);

// Counts the times its non-client area is computed.
class CFramePlacementNcFrame : public CRuzaFrameWnd {
public:
    int nonClientCalcs = 0;
    // Counts and then hands on to the base class, so the frame behaves as it would without the
    // counter.
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
        ++nonClientCalcs;
        CRuzaFrameWnd::OnNcCalcSize(calcValidRects, params);
    }
    // The handler is reached through the message map; without the ON_WM_NCCALCSIZE entry the count
    // would stay at 0.
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFramePlacementNcFrame, CRuzaFrameWnd)
    ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

}  // namespace

// Needs no fixture or window, since FitPlacement gets the work area as an argument. The expected
// rule: intersect the saved rectangle with the area, and if they meet, take the corner of the
// intersection with the saved size. For (100, -299, 500, 1) the meeting starts at (100, 0) and the
// size is 400 x 300, giving (100, 0, 500, 300).
TEST(FramePlacementFit, StoredNumbersAreFittedToTheWorkArea) {
    struct Case {
        const char* what;
        CRect saved;
        // For SW_SHOWMAXIMIZED the saved rectangle does not count: the case at (5000, 5000) still
        // gets the whole work area.
        int show;
        CRect request;  // left, top, right, bottom of the request
        // When false, the expected rectangle equals the request: a refused placement must leave
        // the four values as they came in.
        bool fitted;
        // In the "huge" case INT_MAX - INT_MIN does not fit an int, so the expected width and
        // height stop at INT_MAX.
        CRect expected;
    } cases[] = {
        {"inside", CRect(100, 50, 500, 350), SW_SHOWNORMAL, CRect(10, 10, 210, 110), true, CRect(100, 50, 500, 350)},
        {"off every monitor", CRect(3000, 3000, 3400, 3300), SW_SHOWNORMAL, CRect(10, 10, 210, 110), false,
         CRect(10, 10, 210, 110)},
        {"left of the area", CRect(-900, 100, -100, 300), SW_SHOWNORMAL, CRect(10, 10, 210, 110), false,
         CRect(10, 10, 210, 110)},
        {"touching by one pixel at the right", CRect(999, 100, 1399, 400), SW_SHOWNORMAL, CRect(10, 10, 210, 110),
         true, CRect(999, 100, 1399, 400)},
        {"touching by one pixel at the top", CRect(100, -299, 500, 1), SW_SHOWNORMAL, CRect(10, 10, 210, 110), true,
         CRect(100, 0, 500, 300)},
        // At the meeting's corner with the saved size, not moved or shrunk
        // into the area.
        {"larger than the area", CRect(-50, -50, 2000, 1500), SW_SHOWNORMAL, CRect(10, 10, 210, 110), true,
         CRect(0, 0, 2050, 1550)},
        {"zero size meets nothing", CRect(100, 100, 100, 100), SW_SHOWNORMAL, CRect(10, 10, 210, 110), false,
         CRect(10, 10, 210, 110)},
        {"negative size meets nothing", CRect(300, 300, 100, 100), SW_SHOWNORMAL, CRect(10, 10, 210, 110), false,
         CRect(10, 10, 210, 110)},
        {"negative width only", CRect(900, 100, 850, 400), SW_SHOWNORMAL, CRect(10, 10, 210, 110), false,
         CRect(10, 10, 210, 110)},
        {"huge", CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), SW_SHOWNORMAL, CRect(10, 10, 210, 110), true,
         CRect(0, 0, INT_MAX, INT_MAX)},
        {"huge corner far off", CRect(INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX), SW_SHOWNORMAL,
         CRect(10, 10, 210, 110), false, CRect(10, 10, 210, 110)},
        {"maximized covers the area", CRect(5000, 5000, 5001, 5001), SW_SHOWMAXIMIZED, CRect(10, 10, 210, 110),
         true, CRect(0, 0, 1000, 700)},
    };
    for (const Case& c : cases) {
        // FitPlacement reads and writes position and size, not edges: the request (10, 10, 210,
        // 110) goes in as x = 10, y = 10, cx = 200, cy = 100. They are set anew for each case
        // because the call may change them.
        int x = c.request.left, y = c.request.top, cx = c.request.Width(), cy = c.request.Height();
        const BOOL fitted = CRuzaFrameImpl::FitPlacement(c.saved, c.show, kFramePlacementWork, x, y, cx, cy);
        EXPECT_EQ(fitted != FALSE, c.fitted) << c.what;
        EXPECT_EQ(CRect(x, y, x + cx, y + cy), c.expected) << c.what;
    }
}

TEST_F(FramePlacement, WithoutASavedPlacementTheRequestStands) {
    CRuzaFrameWnd* frame = Open(CRect(40, 30, 440, 330));
    // The frame asks once even though nothing is stored; the FALSE answer is what leaves the
    // request standing.
    EXPECT_EQ(workspace.loads, 1);
    EXPECT_EQ(Placed(frame), CRect(40, 30, 440, 330));
    frame->SendMessage(WM_CLOSE);
    Pump();
    ASSERT_TRUE(workspace.stored) << "closing stores the placement";
    EXPECT_EQ(workspace.rect, CRect(40, 30, 440, 330));
    EXPECT_EQ(workspace.storedShow, SW_SHOWNORMAL);
    EXPECT_EQ(workspace.closings, 1);
}

TEST_F(FramePlacement, WithoutAWorkspaceNothingIsLoadedOrStored) {
    // Takes out the workspace that SetUp installed. The fixture's object lives on with its
    // counters, so zero loads and no store show that the frame did not reach it. TearDown still
    // puts the earlier one back.
    SetAppWorkspace(nullptr);
    CRuzaFrameWnd* frame = Open(CRect(40, 30, 440, 330));
    EXPECT_EQ(Placed(frame), CRect(40, 30, 440, 330));
    frame->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(workspace.loads, 0);
    EXPECT_FALSE(workspace.stored);
}

// Two lifetimes: the first frame is moved and closed, the second opens
// where the first was, as the screen now allows.
TEST_F(FramePlacement, ThePlacementCarriesOverToTheNextFrame) {
    // The second monitor lies directly to the right of the first, from x = 1920 to 3200, so a
    // window at x = 2000 is wholly on it.
    const RECT twoMonitors[] = {{0, 0, 1920, 1200}, {1920, 0, 3200, 1024}};
    struct Case {
        const char* what;
        // Runs after the first frame is gone and before the second is created, so the placement is
        // stored under the old screen and loaded under the new one.
        std::function<void()> between;  // what changes between the lifetimes
        CRect moveTo;
        bool maximize;
        CRect expected;  // the second frame's window
    } cases[] = {
        {"same screen", [] {}, CRect(200, 150, 900, 650), false, CRect(200, 150, 900, 650)},
        {"on the second monitor", [] {}, CRect(2000, 100, 2600, 600), false, CRect(2000, 100, 2600, 600)},
        // Stored numbers of a monitor that is gone: the request stands.
        {"second monitor removed", [&] { TavSetMonitors(1, twoMonitors, nullptr); }, CRect(2000, 100, 2600, 600),
         false, CRect(30, 20, 630, 420)},
        {"the second monitor smaller now",
         [&] {
             // The stored (2000, 100, 2600, 600) meets this monitor in (2000, 100, 2420, 400). The
             // corner of that meeting is the saved corner, so position and size stay, although the
             // window now reaches past the right and bottom edges.
             const RECT smaller[] = {{0, 0, 1920, 1200}, {1920, 0, 2420, 400}};
             TavSetMonitors(2, smaller, nullptr);
         },
         CRect(2000, 100, 2600, 600), false, CRect(2000, 100, 2600, 600)},
        {"maximized", [] {}, CRect(200, 150, 900, 650), true, CRect(0, 0, 1920, 1200)},
    };
    for (const Case& c : cases) {
        // Set again on each pass, because an earlier case may have removed or shrunk the second
        // monitor.
        TavSetMonitors(2, twoMonitors, nullptr);
        // Without this the first frame would open where the previous case left its placement, and
        // not at the request.
        workspace.stored = FALSE;
        CRuzaFrameWnd* first = Open(CRect(30, 20, 630, 420));
        first->MoveWindow(c.moveTo);
        // Maximized after the move, so the frame has a normal position of its own that differs
        // from the request.
        if (c.maximize) first->ShowWindow(SW_SHOWMAXIMIZED);
        first->SendMessage(WM_CLOSE);
        Pump();
        ASSERT_TRUE(workspace.stored) << c.what;
        EXPECT_EQ(workspace.storedShow, c.maximize ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL) << c.what;
        c.between();
        CRuzaFrameWnd* second = Open(CRect(30, 20, 630, 420));
        EXPECT_EQ(Placed(second), c.expected) << c.what;
        second->DestroyWindow();
        Pump();
    }
}

// Windows reports a window's normal position relative to the work area, not the screen. If such
// numbers were used as screen coordinates, a taskbar 60 wide on the left would turn x = 300 into
// 240 for the second frame and 180 for the third. With the taskbar on the right or bottom the work
// area starts at (0, 0), so both systems agree.
TEST_F(FramePlacement, ATaskbarOnTheLeftOrTopKeepsTheWindowWhereItWas) {
    struct Case {
        const char* what;
        RECT work;
    } cases[] = {
        {"taskbar left", {60, 0, 1920, 1200}},
        {"taskbar top", {0, 40, 1920, 1200}},
        {"taskbar right", {0, 0, 1860, 1200}},
        {"taskbar bottom", {0, 0, 1920, 1160}},
    };
    const RECT monitor = {0, 0, 1920, 1200};
    for (const Case& c : cases) {
        TavSetMonitors(1, &monitor, &c.work);
        workspace.stored = FALSE;
        CRuzaFrameWnd* first = Open(CRect(300, 200, 900, 700));
        first->SendMessage(WM_CLOSE);
        Pump();
        // The request differs from the stored rectangle, so a placement that was not loaded would
        // show up as (10, 10, 110, 110).
        CRuzaFrameWnd* second = Open(CRect(10, 10, 110, 110));
        EXPECT_EQ(Placed(second), CRect(300, 200, 900, 700)) << c.what;
        // And once more: nothing creeps by the taskbar's width.
        second->SendMessage(WM_CLOSE);
        Pump();
        CRuzaFrameWnd* third = Open(CRect(10, 10, 110, 110));
        // Checks what the second frame stored on closing, so an error that builds up with every
        // save and load is caught.
        EXPECT_EQ(Placed(third), CRect(300, 200, 900, 700)) << c.what;
        third->DestroyWindow();
        Pump();
    }
}

TEST_F(FramePlacement, AStoredPlacementOffEveryMonitorOrBrokenLeavesTheRequest) {
    struct Case {
        const char* what;
        CRect stored;
        // An empty rectangle means that the corner alone is compared, as the final size is up to
        // the window system. In the "huge" case the width, INT_MAX / 2 - INT_MIN / 2, is exactly
        // INT_MAX and still fits an int.
        CRect expected;
    } cases[] = {
        {"off every monitor", CRect(-5000, -5000, -4000, -4000), CRect(40, 30, 440, 330)},
        {"zero", CRect(0, 0, 0, 0), CRect(40, 30, 440, 330)},
        {"negative size", CRect(500, 400, 100, 100), CRect(40, 30, 440, 330)},
        // At the corner where it meets the work area; the window system
        // bounds a window larger than the screen.
        {"huge", CRect(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2), CRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        // Writes the numbers straight into the workspace, since no frame closed in the normal way
        // would have stored such rectangles.
        workspace.stored = TRUE;
        workspace.rect = c.stored;
        workspace.storedShow = SW_SHOWNORMAL;
        CRuzaFrameWnd* frame = Open(CRect(40, 30, 440, 330));
        if (c.expected.IsRectEmpty())
            EXPECT_EQ(Placed(frame).TopLeft(), c.expected.TopLeft()) << c.what;
        else
            EXPECT_EQ(Placed(frame), c.expected) << c.what;
        frame->DestroyWindow();
        Pump();
    }
}

TEST_F(FramePlacement, ClosingInFullScreenStoresTheNormalPlacementAndLeavesFullScreen) {
    CRuzaFrameWnd* frame = Open(CRect(100, 100, 700, 500));
    CRuzaFullScreenImpl& full = CRuzaFrameTestPeer::Impl(*frame).GetFullScreen();
    // Puts the full-screen state in place directly: the normal rectangle to go back to, the
    // full-screen rectangle, and the section whose bars are loaded on leaving.
    full.SetFullScreen(0x8123, CRect(100, 100, 700, 500), CRect(0, 0, 1920, 1200), _T("FullScreenBars"));
    // The window now covers the monitor, so its current rectangle differs from the normal one.
    // Storing the current one would give (0, 0, 1920, 1200) and fail the check below.
    frame->MoveWindow(0, 0, 1920, 1200);
    MINMAXINFO info{};
    // Starts from 1 x 1 so that the 1920 and 1200 read afterwards can come from the frame's
    // handler alone.
    info.ptMaxSize = {1, 1};
    info.ptMaxTrackSize = {1, 1};
    frame->SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    EXPECT_EQ(info.ptMaxSize.x, 1920);
    EXPECT_EQ(info.ptMaxTrackSize.y, 1200);
    frame->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_FALSE(workspace.closingWhileFullScreen) << "full screen is left before the workspace is told";
    EXPECT_EQ(workspace.rect, CRect(100, 100, 700, 500));
    // Must be fatal: back() on an empty vector is undefined.
    ASSERT_FALSE(workspace.sections.empty());
    EXPECT_EQ(workspace.sections.back(), CString(_T("FullScreenBars"))) << "the bars saved for full screen return";
}

TEST_F(FramePlacement, LeavingAFullScreenNeverEnteredChangesNothing) {
    CRuzaFrameWnd* frame = Open(CRect(100, 100, 700, 500));
    // Compared with a count taken here and not with zero, so sections loaded while the frame
    // opened do not matter.
    const size_t before = workspace.sections.size();
    CRuzaFrameTestPeer::Impl(*frame).GetFullScreen().RestoreState(frame);
    EXPECT_EQ(Placed(frame), CRect(100, 100, 700, 500));
    EXPECT_EQ(workspace.sections.size(), before);
    frame->DestroyWindow();
    Pump();
}

// The loaded state leaves the ribbon out of its layout (the bar hidden as too
// small, then let back in): loading the frame and leaving full screen lay the
// bar out again.
TEST_F(FramePlacement, TheRibbonIsLaidOutAgainAfterTheStateIsLoaded) {
    constexpr DWORD kTooSmall = CRuzaRibbonBar::kHideTooSmall;
    const struct {
        const char* what;
        bool fullScreen;
    } cases[] = {{"loading the frame", false}, {"leaving full screen", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRuzaFrameWnd* frame = Open(CRect(100, 100, 700, 500));
        frame->ShowWindow(SW_SHOW);
        // Lives on the stack for one pass, while the frame and the `onLoad` hook both hold
        // references to it. Both have to be cleared before the pass ends.
        CRuzaRibbonBar ribbon;
        ASSERT_TRUE(ribbon.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, 0, 0, 580, 140,
                                    frame->GetSafeHwnd(), NULL));
        CRuzaFrameTestPeer::Impl(*frame).m_pRibbonBar = &ribbon;
        CRuzaRibbonBarTestPeer::SetReplaceFrameCaption(ribbon, TRUE);
        ribbon.RecalcLayout();
        // The caption rectangle serves as the sign of a layout: filled while the bar is laid out,
        // empty once it is hidden as too small. This first value is what must come back at the
        // end.
        const CRect caption = ribbon.GetCaptionRect();
        ASSERT_FALSE(caption.IsRectEmpty());
        CRuzaRibbonBarTestPeer::SetHideFlags(ribbon, kTooSmall);
        ribbon.RecalcLayout();
        ASSERT_TRUE(ribbon.GetCaptionRect().IsRectEmpty());
        // Clears the flag but does not lay the bar out, so the caption rectangle stays empty
        // unless the frame's own code recalculates after loading the state.
        workspace.onLoad = [&] { CRuzaRibbonBarTestPeer::SetHideFlags(ribbon, 0); };
        if (c.fullScreen) {
            // The same rectangle is given as normal and full-screen, so the frame goes back to the
            // place it already has.
            const CRect placed = Placed(frame);
            frame->MarkFullScreen(1, placed, placed, _T("FullScreen"));
            CRuzaFrameTestPeer::Impl(*frame).GetFullScreen().RestoreState(frame);
        } else {
            CRuzaFrameTestPeer::Impl(*frame).OnLoadFrame();
        }
        workspace.onLoad = nullptr;
        EXPECT_EQ(caption, ribbon.GetCaptionRect());
        // Detached before the ribbon's window is destroyed, so the frame's own destruction does
        // not run into a bar that is already gone.
        CRuzaFrameTestPeer::Impl(*frame).m_pRibbonBar = NULL;
        ribbon.DestroyWindow();
        frame->DestroyWindow();
        Pump();
    }
}


// A zoomed frame whose ribbon bar is hidden computes its non-client area
// again when it leaves full screen.
TEST_F(FramePlacement, LeavingFullScreenRefreshesAZoomedFrameWithAHiddenRibbon) {
    auto* frame = new CFramePlacementNcFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 500)));
    frame->ShowWindow(SW_MAXIMIZE);
    Pump();
    // Fatal, because on a frame that is not zoomed the rest would test a different situation.
    ASSERT_TRUE(frame->IsZoomed());
    CRuzaRibbonBar ribbon;
    // Created without WS_VISIBLE, which is what makes the bar hidden here.
    ASSERT_TRUE(ribbon.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, 0, 0, 580, 140, frame->GetSafeHwnd(),
                                NULL));
    CRuzaFrameTestPeer::Impl(*frame).m_pRibbonBar = &ribbon;
    const CRect placed = Placed(frame);
    frame->MarkFullScreen(1, placed, placed, _T("FullScreen"));
    // Creating and maximizing the frame also compute the non-client area, so the count is cleared
    // right before the step under test.
    frame->nonClientCalcs = 0;
    CRuzaFrameTestPeer::Impl(*frame).GetFullScreen().RestoreState(frame);
    // Asks for at least one calculation and not an exact number, since the window system may send
    // the message more than once.
    EXPECT_GT(frame->nonClientCalcs, 0);
    CRuzaFrameTestPeer::Impl(*frame).m_pRibbonBar = NULL;
    ribbon.DestroyWindow();
    frame->DestroyWindow();
    Pump();
}
