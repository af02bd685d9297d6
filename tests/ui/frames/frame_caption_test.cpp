// The frames' owner-drawn caption under a test look that paints captions
// and borders in tag colours: the caption buttons by style, their hit
// codes, the non-client sizes with thin borders, button tracking through
// real mouse input (hot, pushed, released away and back), a click that
// closes the frame inside its own message, and the way back to the
// system's borders on a look change.
#include "afx/docview.h"
#include "controls/shell.h"
#include "ui/docking/RuzaFrameCaptionButton.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "user/display.h"
#include "user/sysparams.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr COLORREF kCaptionBorder = RGB(10, 20, 30);
constexpr COLORREF kCaptionActive = RGB(0, 0, 200);
constexpr COLORREF kCaptionInactive = RGB(120, 120, 120);
constexpr COLORREF kCaptionButton = RGB(0, 160, 0);
constexpr COLORREF kCaptionHot = RGB(250, 200, 0);
constexpr COLORREF kCaptionPushed = RGB(200, 0, 0);

// A look that draws the caption and borders itself, in tag colours.
class CFrameCaptionLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CFrameCaptionLook)
public:
    static BOOL active;
    static CSize buttonSize;
    BOOL IsOwnerDrawCaption() override { return TRUE; }
    BOOL IsThinFrameBorders() const override { return TRUE; }
    static BOOL bottomDrawn;
    BOOL IsFrameBottomBorderDrawn() override { return bottomDrawn; }
    CSize GetNcCaptionButtonSize(BOOL) override { return buttonSize; }
    BOOL OnNcActivate(CWnd*, BOOL isActive) override {
        active = isActive;
        return TRUE;
    }
    BOOL OnNcPaint(CWnd* wnd, const CObList& buttons, CRect) override {
        const CRuzaFrameImpl* impl = NULL;
        if (auto* sdi = DYNAMIC_DOWNCAST(CRuzaFrameWnd, wnd)) impl = &sdi->GetFrameImpl();
        if (auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, wnd)) impl = &mdi->GetFrameImpl();
        if (impl == NULL) return FALSE;
        CWindowDC dc(wnd);
        CRect window;
        wnd->GetWindowRect(window);
        // The borders only, as a look draws them: the client area is its
        // windows' to paint.
        CRect client;
        wnd->GetClientRect(client);
        wnd->ClientToScreen(client);
        client.OffsetRect(-window.left, -window.top);
        window.OffsetRect(-window.left, -window.top);
        dc.ExcludeClipRect(client);
        dc.FillSolidRect(window, kCaptionBorder);
        dc.FillSolidRect(impl->GetCaptionRect(), active ? kCaptionActive : kCaptionInactive);
        for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaFrameCaptionButton*>(buttons.GetNext(pos));
            const COLORREF clr = button->IsPushed() ? kCaptionPushed : button->IsHighlighted() ? kCaptionHot : kCaptionButton;
            dc.FillSolidRect(button->GetRect(), clr);
        }
        return TRUE;
    }
    // A ribbon in the caption's place draws the caption in the same tags.
    void OnDrawRibbonCaption(CDC* pDC, CRuzaRibbonBar*, CRect rectCaption, CRect) override {
        pDC->FillSolidRect(rectCaption, active ? kCaptionActive : kCaptionInactive);
    }
};
IMPLEMENT_DYNCREATE(CFrameCaptionLook, CRuzaVisualManager)
BOOL CFrameCaptionLook::active = TRUE;
CSize CFrameCaptionLook::buttonSize(25, 22);
BOOL CFrameCaptionLook::bottomDrawn = FALSE;

// A frame that keeps the system commands it gets.
class CFrameCaptionProbe : public CRuzaFrameWnd {
public:
    std::vector<UINT>* commands = nullptr;
    std::vector<CSize> sizes;  // the WM_SIZE sizes it got

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SIZE) sizes.emplace_back(LOWORD(lParam), HIWORD(lParam));
        if (message == WM_SYSCOMMAND && commands != nullptr) commands->push_back((UINT)(wParam & 0xFFF0));
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class FrameCaption : public ::testing::Test {
protected:
    void SetUp() override {
        TavSetManualClock(TRUE, 1000000);
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        CFrameCaptionLook::buttonSize = CSize(25, 22);
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CFrameCaptionLook));
    }
    void TearDown() override {
        if (frame != nullptr && ::IsWindow(hwnd)) frame->DestroyWindow();
        Pump();
        CRuzaVisualManager::SetDefaultManager(NULL);
        TavResetInput();
        TavSetManualClock(FALSE);
    }
    // The application's loop: each message offered to PreTranslateMessage.
    static void Pump() {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    void Open(DWORD style) {
        frame = new CFrameCaptionProbe;  // deletes itself with its window
        frame->commands = &commands;
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), style | WS_VISIBLE, CRect(100, 100, 500, 400)));
        hwnd = frame->GetSafeHwnd();
        frame->SetActiveWindow();
        Pump();
    }
    // Puts the ribbon in the place of the frame's caption, drawn.
    void ReplaceCaptionWith(CRuzaRibbonBar& ribbon) {
        ASSERT_TRUE(ribbon.Create(frame));
        frame->AddControlBar(&ribbon);
        ribbon.AddCategory(new CRuzaRibbonCategory(&ribbon, L"Home"));
        ribbon.SetReplaceFrameCaption(TRUE);
        frame->RecalcLayout();
        ribbon.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
    }
    // A point of the frame's window in screen coordinates.
    CPoint ToScreen(CPoint windowPoint) const {
        CRect window;
        ::GetWindowRect(hwnd, &window);
        return windowPoint + window.TopLeft();
    }
    CRect ButtonRect(UINT hit) const {
        for (POSITION pos = frame->GetFrameImpl().GetCaptionButtons().GetHeadPosition(); pos != NULL;) {
            auto* button =
                static_cast<CRuzaFrameCaptionButton*>(frame->GetFrameImpl().GetCaptionButtons().GetNext(pos));
            if (button->GetHit() == hit) return button->GetRect();
        }
        return CRect();
    }
    COLORREF PixelAt(CPoint windowPoint) const {
        const CPoint p = ToScreen(windowPoint);
        return TavGetScreenPixel(p.x, p.y);
    }
    void MoveTo(CPoint windowPoint) {
        const CPoint p = ToScreen(windowPoint);
        TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        Pump();
    }
    void Press(BOOL down) {
        TavAdvanceClock(1000);
        TavMouseInput(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, 0, 0);
        Pump();
    }

    CFrameCaptionProbe* frame = nullptr;
    HWND hwnd = NULL;
    std::vector<UINT> commands;
};

}  // namespace

TEST_F(FrameCaption, TheButtonsFollowTheStyleFromTheRightEdge) {
    struct Case {
        const char* what;
        DWORD style;
        std::vector<UINT> hits;
    } cases[] = {
        {"all three", WS_OVERLAPPEDWINDOW, {CRuzaFrameImpl::kHitClose, CRuzaFrameImpl::kHitMaximize,
                                            CRuzaFrameImpl::kHitMinimize}},
        {"no boxes", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, {CRuzaFrameImpl::kHitClose}},
        {"maximize only", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX,
         {CRuzaFrameImpl::kHitClose, CRuzaFrameImpl::kHitMaximize}},
        {"no system menu", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, {}},
    };
    for (const Case& c : cases) {
        Open(c.style);
        std::vector<UINT> hits;
        const CRect caption = frame->GetFrameImpl().GetCaptionRect();
        int right = caption.right;
        for (POSITION pos = frame->GetFrameImpl().GetCaptionButtons().GetHeadPosition(); pos != NULL;) {
            auto* button =
                static_cast<CRuzaFrameCaptionButton*>(frame->GetFrameImpl().GetCaptionButtons().GetNext(pos));
            hits.push_back(button->GetHit());
            // Each button sits just left of the one before, as high as the
            // caption leaves (limited to its height less 2), centred.
            const CRect rect = button->GetRect();
            EXPECT_EQ(rect.right, right) << c.what;
            EXPECT_EQ(rect.Width(), 25) << c.what;
            EXPECT_EQ(rect.Height(), std::min(22, caption.Height() - 2)) << c.what;
            EXPECT_EQ(rect.top, caption.top + (caption.Height() - rect.Height()) / 2) << c.what;
            right = rect.left;
        }
        EXPECT_EQ(hits, c.hits) << c.what;
        frame->DestroyWindow();
        Pump();
    }
}

TEST_F(FrameCaption, ThinBordersAndTheCaptionAreTheNonClientArea) {
    Open(WS_OVERLAPPEDWINDOW);
    CRect window, client;
    frame->GetWindowRect(window);
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(client.left - window.left, CRuzaFrameImpl::kThinBorder);
    EXPECT_EQ(window.right - client.right, CRuzaFrameImpl::kThinBorder);
    EXPECT_EQ(window.bottom - client.bottom, CRuzaFrameImpl::kThinBorder);
    EXPECT_EQ(client.top - window.top, CRuzaFrameImpl::kThinBorder + caption);
    EXPECT_EQ(frame->GetStyle() & WS_BORDER, 0u) << "the look's caption replaces the system's";
    // The look paints all of it: border, caption, buttons.
    EXPECT_EQ(PixelAt(CPoint(1, 150)), kCaptionBorder);
    EXPECT_EQ(PixelAt(CPoint(40, CRuzaFrameImpl::kThinBorder + 2)), kCaptionActive);
    EXPECT_EQ(PixelAt(ButtonRect(CRuzaFrameImpl::kHitClose).CenterPoint()), kCaptionButton);
}

TEST_F(FrameCaption, HitCodesOfTheButtonsTheIconAndTheCaption) {
    Open(WS_OVERLAPPEDWINDOW);
    struct Case {
        const char* what;
        CPoint at;  // window coordinates
        LRESULT hit;
    } cases[] = {
        {"close", ButtonRect(CRuzaFrameImpl::kHitClose).CenterPoint(), CRuzaFrameImpl::kHitClose},
        {"maximize", ButtonRect(CRuzaFrameImpl::kHitMaximize).CenterPoint(), CRuzaFrameImpl::kHitMaximize},
        {"minimize", ButtonRect(CRuzaFrameImpl::kHitMinimize).CenterPoint(), CRuzaFrameImpl::kHitMinimize},
        {"icon", CPoint(CRuzaFrameImpl::kThinBorder + 4, CRuzaFrameImpl::kThinBorder + 5), HTSYSMENU},
        {"caption", CPoint(150, CRuzaFrameImpl::kThinBorder + 5), HTCAPTION},
        {"client", CPoint(150, 150), HTCLIENT},
    };
    for (const Case& c : cases) {
        const CPoint p = ToScreen(c.at);
        EXPECT_EQ(frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), c.hit) << c.what;
    }
}

TEST_F(FrameCaption, AButtonTracksTheMouseAndSendsItsCommandOnlyWhenReleasedOnIt) {
    Open(WS_OVERLAPPEDWINDOW);
    const CPoint maximize = ButtonRect(CRuzaFrameImpl::kHitMaximize).CenterPoint();
    MoveTo(maximize);
    EXPECT_EQ(frame->GetFrameImpl().GetHotCaptionButton(), CRuzaFrameImpl::kHitMaximize);
    EXPECT_EQ(PixelAt(maximize), kCaptionHot);
    EXPECT_EQ(PixelAt(ButtonRect(CRuzaFrameImpl::kHitClose).CenterPoint()), kCaptionButton);
    Press(TRUE);
    EXPECT_EQ(frame->GetFrameImpl().GetPressedCaptionButton(), CRuzaFrameImpl::kHitMaximize);
    EXPECT_EQ(PixelAt(maximize), kCaptionPushed);
    // Released away from the button: nothing.
    MoveTo(CPoint(150, 150));
    Press(FALSE);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(frame->GetFrameImpl().GetPressedCaptionButton(), 0u);
    EXPECT_EQ(PixelAt(maximize), kCaptionButton);
    // Pressed, moved off and back, released on it: maximized.
    MoveTo(maximize);
    Press(TRUE);
    MoveTo(CPoint(150, 150));
    MoveTo(maximize);
    Press(FALSE);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (UINT)SC_MAXIMIZE);
    EXPECT_TRUE(frame->IsZoomed());
}

// A disabled button never turns hot: the mouse over it leaves it drawn as
// it was and takes no capture for it; a press there sends nothing.
TEST_F(FrameCaption, ADisabledButtonNeverTurnsHotUnderTheMouse) {
    Open(WS_OVERLAPPEDWINDOW);
    const CPoint minimize = ButtonRect(CRuzaFrameImpl::kHitMinimize).CenterPoint();
    for (POSITION pos = frame->GetFrameImpl().GetCaptionButtons().GetHeadPosition(); pos != NULL;) {
        auto* button =
            static_cast<CRuzaFrameCaptionButton*>(frame->GetFrameImpl().GetCaptionButtons().GetNext(pos));
        if (button->GetHit() == CRuzaFrameImpl::kHitMinimize) button->m_bEnabled = FALSE;
    }
    MoveTo(minimize);
    EXPECT_EQ(frame->GetFrameImpl().GetHotCaptionButton(), 0u);
    EXPECT_EQ(PixelAt(minimize), kCaptionButton);
    Press(TRUE);
    Press(FALSE);
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(frame->IsIconic());
}

// The close button's command destroys the frame inside its own message.
TEST_F(FrameCaption, TheCloseButtonClosesTheFrame) {
    Open(WS_OVERLAPPEDWINDOW);
    const CPoint close = ButtonRect(CRuzaFrameImpl::kHitClose).CenterPoint();
    MoveTo(close);
    Press(TRUE);
    Press(FALSE);
    EXPECT_FALSE(::IsWindow(hwnd));
    frame = nullptr;
}

// A click on the close button counts without a hover handled first: the
// pointer already over the button when the frame appears (no move at all),
// or the move, press and release read together as while the program is busy.
TEST_F(FrameCaption, AClickOnTheCloseButtonWithoutAHoverFirstClosesTheFrame) {
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "move, press and release read together" : "no move before the press");
        commands.clear();
        Open(WS_OVERLAPPEDWINDOW);
        const CPoint close = ToScreen(ButtonRect(CRuzaFrameImpl::kHitClose).CenterPoint());
        if (batched) {
            TavMouseInput(MOUSEEVENTF_MOVE, close.x, close.y);
        } else {
            frame->ShowWindow(SW_HIDE);
            Pump();
            TavMouseInput(MOUSEEVENTF_MOVE, close.x, close.y);
            Pump();
            frame->ShowWindow(SW_SHOW);
            Pump();
            ASSERT_EQ(frame->GetFrameImpl().GetHotCaptionButton(), 0u);
        }
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        TavAdvanceClock(100);
        TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Pump();
        EXPECT_EQ(commands, std::vector<UINT>{(UINT)SC_CLOSE});
        EXPECT_FALSE(::IsWindow(hwnd));
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        frame = nullptr;
        Pump();
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        Pump();
    }
}

TEST_F(FrameCaption, ActivationRepaintsTheCaption) {
    Open(WS_OVERLAPPEDWINDOW);
    const CPoint inCaption(60, CRuzaFrameImpl::kThinBorder + 3);
    EXPECT_EQ(PixelAt(inCaption), kCaptionActive);
    frame->SendMessage(WM_NCACTIVATE, FALSE);
    EXPECT_EQ(PixelAt(inCaption), kCaptionInactive);
    frame->SendMessage(WM_NCACTIVATE, TRUE);
    EXPECT_EQ(PixelAt(inCaption), kCaptionActive);
}

// A ribbon in the caption's place shows the frame's state as soon as it
// changes, as the caption it replaces would.
TEST_F(FrameCaption, ARibbonInTheCaptionsPlaceFollowsTheFramesActivation) {
    Open(WS_OVERLAPPEDWINDOW);
    CRuzaRibbonBar ribbon;
    ASSERT_NO_FATAL_FAILURE(ReplaceCaptionWith(ribbon));
    const CRect caption = ribbon.GetCaptionRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    CPoint inCaption = caption.CenterPoint();
    ribbon.ClientToScreen(&inCaption);
    EXPECT_EQ(TavGetScreenPixel(inCaption.x, inCaption.y), kCaptionActive);
    struct Step {
        BOOL active;
        COLORREF expected;
    };
    for (const Step& step : {Step{FALSE, kCaptionInactive}, Step{TRUE, kCaptionActive}}) {
        frame->SendMessage(WM_NCACTIVATE, step.active);
        EXPECT_EQ(ribbon.IsFrameActive(), step.active);
        EXPECT_EQ(TavGetScreenPixel(inCaption.x, inCaption.y), step.expected) << step.active;
    }
    ribbon.DestroyWindow();
}

// A bar (a ribbon, a ribbon status bar) that counts its paints.
template <class Bar>
class CFrameCaptionPaintCounter : public Bar {
public:
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        return Bar::WindowProc(message, wParam, lParam);
    }
};

// A ribbon in the caption's place shows the frame's title: a new title
// paints it at once.
TEST_F(FrameCaption, ARibbonInTheCaptionsPlaceIsDrawnAgainForANewTitle) {
    Open(WS_OVERLAPPEDWINDOW);
    CFrameCaptionPaintCounter<CRuzaRibbonBar> ribbon;
    ASSERT_NO_FATAL_FAILURE(ReplaceCaptionWith(ribbon));
    ASSERT_TRUE(ribbon.IsWindowVisible());
    const int before = ribbon.paints;
    frame->SetWindowText(_T("Another title"));
    EXPECT_GT(ribbon.paints, before);
    ribbon.DestroyWindow();
}

TEST_F(FrameCaption, ALookThatDrawsNoCaptionGivesTheBorderBack) {
    Open(WS_OVERLAPPEDWINDOW);
    ASSERT_EQ(frame->GetStyle() & WS_BORDER, 0u);
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    Pump();
    EXPECT_NE(frame->GetStyle() & WS_BORDER, 0u);
    EXPECT_FALSE(frame->GetFrameImpl().IsWindowRegionSet());
    const CPoint p = ToScreen(CPoint(150, 150));
    EXPECT_EQ(frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTCLIENT);
    // The same borders as a frame of the system's.
    auto insets = [](CWnd* wnd) {
        CRect window, client;
        wnd->GetWindowRect(window);
        wnd->GetClientRect(client);
        wnd->ClientToScreen(client);
        return CRect(client.left - window.left, client.top - window.top, window.right - client.right,
                     window.bottom - client.bottom);
    };
    auto* plain = new CFrameWnd;
    ASSERT_TRUE(plain->Create(NULL, _T("plain"), WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400)));
    EXPECT_EQ(insets(frame), insets(plain));
    plain->DestroyWindow();
}

// A look change lays out the non-client area again even where the look
// drew no caption before: the frame is widened by a pixel and back.
TEST_F(FrameCaption, ALookChangeSizesAFrameOnePixelWiderAndBack) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    Open(WS_OVERLAPPEDWINDOW);
    Pump();
    frame->sizes.clear();
    CRect client;
    frame->GetClientRect(client);
    frame->SendMessage(RUZA_CHANGEVISUALMANAGER);
    Pump();
    ASSERT_GE(frame->sizes.size(), 2u);
    EXPECT_EQ(frame->sizes[frame->sizes.size() - 2], CSize(client.Width() + 1, client.Height()));
    EXPECT_EQ(frame->sizes.back(), client.Size());
}

// A right-click on the caption opens the system menu (the command chosen
// is returned, then sent); Close from it destroys the frame inside the
// frame's own message. On a caption button the menu does not open.
TEST_F(FrameCaption, ARightClickOnTheCaptionOpensTheSystemMenuNotOnAButton) {
    struct Case {
        const char* what;
        bool onButton;
        bool closes;
    } cases[] = {
        {"on a caption button", true, false},
        {"on the caption", false, true},
    };
    for (const Case& c : cases) {
        if (frame == nullptr || !::IsWindow(hwnd)) Open(WS_OVERLAPPEDWINDOW);
        commands.clear();
        const CPoint at = c.onButton ? ButtonRect(CRuzaFrameImpl::kHitMinimize).CenterPoint()
                                     : CPoint(150, CRuzaFrameImpl::kThinBorder + 5);
        const CPoint p = ToScreen(at);
        MoveTo(at);  // a hot button holds the capture until the pointer leaves it
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_RIGHTDOWN, p.x, p.y);
        TavMouseInput(MOUSEEVENTF_RIGHTUP, p.x, p.y);
        // Queued before the menu opens: its loop takes them (the mnemonic
        // of Close).
        TavKeyInput('C', TRUE);
        TavKeyInput('C', FALSE);
        Pump();
        EXPECT_EQ(!::IsWindow(hwnd), c.closes) << c.what;
        if (c.closes) {
            frame = nullptr;
        } else {
            EXPECT_TRUE(commands.empty()) << c.what;
        }
    }
}

// Maximized under the look's caption the frame covers the work area of its
// monitor, less 2 pixels on the edge where the taskbar auto-hides (so that
// the taskbar can still be reached).
TEST_F(FrameCaption, AMaximizedFrameLeavesTheAutoHideTaskbarsEdgeFree) {
    const RECT monitor = {0, 0, 1600, 1000};
    const RECT work = {0, 0, 1600, 960};
    struct Case {
        const char* what;
        int edge;
        CRect expected;
    } cases[] = {
        {"no auto-hide taskbar", -1, CRect(0, 0, 1600, 960)},
        {"bottom", ABE_BOTTOM, CRect(0, 0, 1600, 958)},
        {"top", ABE_TOP, CRect(0, 2, 1600, 960)},
        {"left", ABE_LEFT, CRect(2, 0, 1600, 960)},
        {"right", ABE_RIGHT, CRect(0, 0, 1598, 960)},
    };
    ASSERT_TRUE(TavSetMonitors(1, &monitor, &work));
    for (const Case& c : cases) {
        TavSetAutoHideTaskbar(c.edge);
        Open(WS_OVERLAPPEDWINDOW);
        frame->ShowWindow(SW_MAXIMIZE);
        Pump();
        CRect placed;
        frame->GetWindowRect(placed);
        EXPECT_EQ(placed, c.expected) << c.what;
        frame->DestroyWindow();
        Pump();
    }
    TavSetAutoHideTaskbar(-1);
    GetGlobalData().UpdateTaskbarAutoHideEdges();
    TavSetMonitors(0, nullptr, nullptr);
}

// A zoomed frame whose caption the look draws is restored when a move
// reaches it while the taskbar hides itself on some edge; a change of
// size alone or a taskbar that stays leaves it zoomed.
TEST_F(FrameCaption, AZoomedFrameMovedWhileTheTaskbarHidesItselfIsRestored) {
    const struct {
        const char* what;
        int edge;
        UINT flags;
        bool zoomed;
    } cases[] = {
        {"auto-hide, moved", ABE_BOTTOM, SWP_NOSIZE | SWP_NOZORDER, false},
        {"auto-hide, sized", ABE_LEFT, SWP_NOMOVE | SWP_NOZORDER, true},
        {"no auto-hide, moved", -1, SWP_NOSIZE | SWP_NOZORDER, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TavSetAutoHideTaskbar(c.edge);
        Open(WS_OVERLAPPEDWINDOW);
        frame->ShowWindow(SW_MAXIMIZE);
        Pump();
        ASSERT_TRUE(frame->IsZoomed());
        CRect window;
        frame->GetWindowRect(window);
        WINDOWPOS pos{hwnd, NULL, window.left, window.top, window.Width(), window.Height(), c.flags};
        frame->SendMessage(WM_WINDOWPOSCHANGED, 0, (LPARAM)&pos);
        Pump();
        EXPECT_EQ(frame->IsZoomed() != FALSE, c.zoomed);
        frame->DestroyWindow();
        Pump();
    }
    TavSetAutoHideTaskbar(-1);
    GetGlobalData().UpdateTaskbarAutoHideEdges();
}

// The caption's system menu offers Restore only to a maximized or iconic
// frame and Maximize only to one that is not maximized; a menu left
// without a choice lets the release go on.
TEST_F(FrameCaption, TheCaptionsSystemMenuOffersRestoreOrMaximizeByTheFramesStateAndNothingChosenGoesOn) {
    for (const bool maximized : {false, true}) {
        if (frame == nullptr || !::IsWindow(hwnd)) Open(WS_OVERLAPPEDWINDOW);
        frame->ShowWindow(maximized ? SW_MAXIMIZE : SW_RESTORE);
        Pump();
        ASSERT_EQ(frame->IsZoomed() != FALSE, maximized);
        commands.clear();
        // Queued before the menu opens: its loop takes it and closes.
        TavKeyInput(VK_ESCAPE, TRUE);
        TavKeyInput(VK_ESCAPE, FALSE);
        EXPECT_FALSE(CRuzaFrameImpl::FindImpl(frame)->ProcessMouseClick(
            WM_NCRBUTTONUP, ToScreen(CPoint(150, CRuzaFrameImpl::kThinBorder + 5)), hwnd))
            << maximized;
        Pump();
        EXPECT_TRUE(commands.empty()) << maximized;
        const HMENU menu = ::GetSystemMenu(hwnd, FALSE);
        EXPECT_EQ((::GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED) != 0, maximized) << maximized;
        EXPECT_EQ((::GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED) != 0, !maximized) << maximized;
    }
}

// Going inactive switches the toolbars' underlined mnemonics off where the
// system does not always show keyboard cues.
TEST_F(FrameCaption, DeactivationHidesTheMnemonicsUnlessTheSystemAlwaysShowsThem) {
    Open(WS_OVERLAPPEDWINDOW);
    CRuzaSystemData& data = GetGlobalData();
    const BOOL system = data.systemKeyboardCues;
    for (BOOL always : {FALSE, TRUE}) {
        data.systemKeyboardCues = always;
        data.showKeyboardCues = TRUE;
        frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
        EXPECT_EQ(always, data.showKeyboardCues) << always;
    }
    data.systemKeyboardCues = system;
    data.showKeyboardCues = system;
}

// A ribbon status bar covers the frame's bottom border where the look draws
// that border: its bottom-frame flag is set and the client reaches 3 pixels
// further down; elsewhere the flag stays clear.
TEST_F(FrameCaption, ARibbonStatusBarTakesTheBottomBorderWhereTheLookDrawsIt) {
    for (BOOL drawn : {FALSE, TRUE}) {
        CFrameCaptionLook::bottomDrawn = drawn;
        Open(WS_OVERLAPPEDWINDOW);
        auto* status = new CZOROZevuziRtatusBar;
        ASSERT_TRUE(status->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 0xE801));
        frame->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        CRect window, client;
        frame->GetWindowRect(window);
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        EXPECT_EQ(drawn, status->IsBottomFrame()) << drawn;
        EXPECT_EQ(window.bottom - client.bottom, drawn ? 0 : CRuzaFrameImpl::kThinBorder) << drawn;
        status->DestroyWindow();
        delete status;
        frame->DestroyWindow();
        Pump();
    }
    CFrameCaptionLook::bottomDrawn = FALSE;
}

// The frame's activation repaints its ribbon status bar at once.
TEST_F(FrameCaption, ActivationRepaintsTheRibbonStatusBar) {
    Open(WS_OVERLAPPEDWINDOW);
    CFrameCaptionPaintCounter<CZOROZevuziRtatusBar> status;
    ASSERT_TRUE(status.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 0xE801));
    status.SetWindowPos(NULL, 0, 200, 300, 22, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    status.paints = 0;
    frame->SendMessage(WM_NCACTIVATE, FALSE);
    EXPECT_GT(status.paints, 0);
    status.DestroyWindow();
}

// A look that counts the regions it is asked for and draws no caption.
class CFrameRegionLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CFrameRegionLook)
public:
    static int regions;
    BOOL OnSetWindowRegion(CWnd*, CSize) override {
        ++regions;
        return FALSE;
    }
};
IMPLEMENT_DYNCREATE(CFrameRegionLook, CRuzaVisualManager)
int CFrameRegionLook::regions = 0;

// With a ribbon bar the look is asked for the region on a size change also
// without a caption of its own; a ribbon in the caption's place sets the
// minimum tracking size where composition is off.
TEST_F(FrameCaption, WithARibbonTheRegionAndTheMinimumSizeAreTheFrames) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CFrameRegionLook));
    Open(WS_OVERLAPPEDWINDOW);
    CRuzaRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    frame->AddControlBar(&ribbon);
    ribbon.AddCategory(new CRuzaRibbonCategory(&ribbon, L"Home"));
    frame->RecalcLayout();
    Pump();
    CFrameRegionLook::regions = 0;
    frame->SetWindowPos(NULL, 0, 0, 420, 320, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(CFrameRegionLook::regions, 0);

    ribbon.SetReplaceFrameCaption(TRUE);
    frame->RecalcLayout();
    Pump();
    ASSERT_FALSE(CRuzaVisualManager::GetInstance()->IsDwmCompositionEnabled());
    MINMAXINFO info = {};
    frame->SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    EXPECT_EQ(CPoint(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)), CPoint(info.ptMinTrackSize));
    ribbon.DestroyWindow();
}
