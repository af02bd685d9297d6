// Sliders dragged through the platform's input: the tracking window that
// follows the cursor, the drag limits, the split applied on release, and the
// drags that end without a move (cancel mode, a capture taken away).
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class SliderTestBar : public CRuzaDockingControlBar {
public:
    void SetMinSize(CSize size) { m_sizeMin = size; }
};

// A frame at screen (100, 100) without a border holding two bars side by
// side (or one above the other) split by an inner slider.
class SliderSite {
public:
    explicit SliderSite(DWORD alignment = CBRS_ALIGN_RIGHT, CSize leftMin = CSize(40, 20),
                        CSize rightMin = CSize(30, 20), DWORD exStyle = 0)
        : frame(new CRuzaFrameWnd) {
        TavResetInput();
        if (!frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), NULL, NULL, exStyle))
            return;
        manager.Create(frame, NULL);
        target = AddBar(CRect(0, 0, 200, 200), leftMin);
        added = AddBar(CRect(0, 250, 300, 400), rightMin);
        manager.AddControlBar(target);
        created = target != nullptr && added != nullptr && manager.InsertControlBar(added, target, alignment);
        if (created)
            slider = DYNAMIC_DOWNCAST(CRuzaSlider, manager.GetSliders().GetHead());
        dockingtest::Pump();
    }
    ~SliderSite() {
        TavResetInput();
        if (frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
    }
    SliderTestBar* AddBar(CRect rect, CSize minSize) {
        auto bar = std::make_unique<SliderTestBar>();
        if (!bar->Create(AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, rect, frame,
                         20 + (UINT)bars.size()))
            return nullptr;
        bar->SetMinSize(minSize);
        bars.push_back(std::move(bar));
        return bars.back().get();
    }
    CRect Client(CWnd* window) const {
        CRect rect;
        window->GetWindowRect(rect);
        frame->ScreenToClient(rect);
        return rect;
    }
    CPoint SliderCentre() const {
        CRect rect;
        slider->GetWindowRect(rect);
        return rect.CenterPoint();
    }
    void Press(CPoint at) {
        TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
        TavMouseInput(MOUSEEVENTF_LEFTDOWN, at.x, at.y);
        dockingtest::Pump();
    }
    void MoveTo(CPoint at) {
        TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
        dockingtest::Pump();
    }
    void Release(CPoint at) {
        TavMouseInput(MOUSEEVENTF_LEFTUP, at.x, at.y);
        dockingtest::Pump();
    }

    CRuzaFrameWnd* frame;
    CRuzaBarContainerManager manager;
    std::vector<std::unique_ptr<SliderTestBar>> bars;
    SliderTestBar* target = nullptr;
    SliderTestBar* added = nullptr;
    CRuzaSlider* slider = nullptr;
    BOOL created = FALSE;
};

// A slider's window class that went away with its last window comes
// back for the next slider.
TEST(SliderClass, ASliderIsMadeAgainAfterItsClassWentAway) {
    wchar_t name[128] = {};
    HINSTANCE instance = NULL;
    {
        SliderSite site;
        ASSERT_TRUE(site.created);
        ASSERT_GT(::GetClassNameW(site.slider->GetSafeHwnd(), name, 128), 0);
        instance = (HINSTANCE)::GetClassLongPtrW(site.slider->GetSafeHwnd(), GCLP_HMODULE);
    }
    ASSERT_TRUE(::UnregisterClassW(name, instance));
    SliderSite again;
    ASSERT_TRUE(again.created);
    ASSERT_NE(nullptr, again.slider);
    EXPECT_TRUE(::IsWindow(again.slider->GetSafeHwnd()));
}

TEST(SliderClass, ASlidersDockSiteIsItsFrameOrTheFrameThatHoldsItsParent) {
    SliderSite site;
    ASSERT_TRUE(site.created);
    // The split's slider, made by the group under the frame itself.
    EXPECT_EQ(site.slider->GetDockSiteFrameWnd(), site.frame);
    // A slider inside a plain window of the frame.
    CWnd holder;
    ASSERT_TRUE(holder.Create(AfxRegisterWndClass(0), L"holder", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100),
                              site.frame, 77));
    auto* inner = new CRuzaSlider;  // deletes itself with its window
    inner->Init(FALSE, NULL);
    ASSERT_TRUE(inner->CreateEx(0, 2, CRect(10, 0, 14, 100), &holder, 78, NULL));
    EXPECT_EQ(inner->GetDockSiteFrameWnd(), site.frame);
    holder.DestroyWindow();
}

TEST(SliderDrag, AnInnerSliderMovesTheSplitOnRelease) {
    // The split starts as: left (0, 0, 96, 200), slider 96..100, right
    // (100, 0, 200, 200), client coordinates; the frame's client area
    // starts at screen (100, 100). The left part keeps at least 40, the
    // right one 30 plus one pixel.
    struct Case {
        const char* name;
        int cursorX;
        CRect left, sliderRect, right;
    } cases[] = {
        {"right by 30", 228, CRect(0, 0, 126, 200), CRect(126, 0, 130, 200), CRect(130, 0, 200, 200)},
        {"left by 20", 178, CRect(0, 0, 76, 200), CRect(76, 0, 80, 200), CRect(80, 0, 200, 200)},
        {"past the right limit", 600, CRect(0, 0, 165, 200), CRect(165, 0, 169, 200), CRect(169, 0, 200, 200)},
        {"past the left limit", 0, CRect(0, 0, 40, 200), CRect(40, 0, 44, 200), CRect(44, 0, 200, 200)},
        {"not moved", 198, CRect(0, 0, 96, 200), CRect(96, 0, 100, 200), CRect(100, 0, 200, 200)},
    };
    // Right to left the frame's client x runs leftwards from its right edge
    // (screen 700): the group is laid out mirrored, the added bar still on
    // the target's right on the screen, and the slider follows the same
    // cursor moves; each rectangle is the left-to-right one mirrored in the
    // group's 200 pixels.
    auto mirrored = [](const CRect& r) { return CRect(200 - r.right, r.top, 200 - r.left, r.bottom); };
    for (const DWORD layout : {(DWORD)0, (DWORD)WS_EX_LAYOUTRTL}) {
        const bool rtl = layout != 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(rtl ? "right to left" : "left to right");
            SliderSite site(CBRS_ALIGN_RIGHT, CSize(40, 20), CSize(30, 20), layout);
            ASSERT_TRUE(site.created) << c.name;
            auto in = [&](const CRect& r) { return rtl ? mirrored(r) : r; };
            ASSERT_EQ(site.Client(site.slider), in(CRect(96, 0, 100, 200)));
            CRect onScreen;
            site.added->GetWindowRect(onScreen);
            EXPECT_EQ(onScreen.right, rtl ? 700 : 300) << c.name;
            const CPoint start = site.SliderCentre();
            const int cursorX = start.x + (c.cursorX - 198);
            site.Press(start);
            ASSERT_TRUE(site.slider->IsTracking()) << c.name;
            site.MoveTo(CPoint(cursorX, start.y));
            site.Release(CPoint(cursorX, start.y));

            EXPECT_FALSE(site.slider->IsTracking()) << c.name;
            EXPECT_EQ(site.slider->GetTrackingWnd(), nullptr) << c.name;
            EXPECT_NE(::GetCapture(), site.slider->GetSafeHwnd()) << c.name;
            EXPECT_EQ(site.Client(site.target), in(c.left)) << c.name;
            EXPECT_EQ(site.Client(site.slider), in(c.sliderRect)) << c.name;
            EXPECT_EQ(site.Client(site.added), in(c.right)) << c.name;
        }
    }
}

TEST(SliderDrag, AHorizontalSliderStopsOnePixelEarlier) {
    // Above and below: the upper part 200 x 96, the slider 96..100, the
    // lower part 100..200. The upper part keeps its minimum height plus
    // one pixel, unlike a vertical slider's left part.
    SliderSite site(CBRS_ALIGN_BOTTOM, CSize(20, 40), CSize(20, 30));
    ASSERT_TRUE(site.created);
    ASSERT_EQ(site.Client(site.slider), CRect(0, 96, 200, 100));
    const CPoint start = site.SliderCentre();
    site.Press(start);
    site.MoveTo(CPoint(start.x, 0));
    site.Release(CPoint(start.x, 0));
    EXPECT_EQ(site.Client(site.target), CRect(0, 0, 200, 41));
    EXPECT_EQ(site.Client(site.slider), CRect(0, 41, 200, 45));

    SliderSite down(CBRS_ALIGN_BOTTOM, CSize(20, 40), CSize(20, 30));
    ASSERT_TRUE(down.created);
    const CPoint from = down.SliderCentre();
    down.Press(from);
    down.MoveTo(CPoint(from.x, 260));
    down.Release(CPoint(from.x, 260));
    // Cursor at client y 160: the slider centres on it.
    EXPECT_EQ(down.Client(down.slider), CRect(0, 158, 200, 162));
    EXPECT_EQ(down.Client(down.added), CRect(0, 162, 200, 200));
}

TEST(SliderDrag, TheTrackingWindowFollowsTheCursorAboveEveryWindow) {
    SliderSite site;
    ASSERT_TRUE(site.created);
    const CPoint start = site.SliderCentre();
    site.Press(start);
    CRuzaTrackingWnd* track = site.slider->GetTrackingWnd();
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->IsWindowVisible());
    EXPECT_NE(track->GetExStyle() & WS_EX_TOPMOST, 0u);
    EXPECT_NE(track->GetExStyle() & WS_EX_TOOLWINDOW, 0u);
    EXPECT_NE(track->GetStyle() & WS_POPUP, 0u);
    // Owned by the slider, which the platform takes as its top-level
    // window.
    EXPECT_EQ(::GetWindow(track->GetSafeHwnd(), GW_OWNER), site.frame->GetSafeHwnd());
    CRect rect;
    track->GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(196, 100, 200, 300));

    // Thickness 4: the feedback's left edge is the cursor's x minus 2.
    site.MoveTo(CPoint(250, 180));
    track->GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(248, 100, 252, 300));
    EXPECT_EQ(site.slider->GetTrackingRect(), rect);
    // The layout waits for the release.
    EXPECT_EQ(site.Client(site.target), CRect(0, 0, 96, 200));
    // The limits came from the manager when the drag began.
    EXPECT_EQ(site.slider->GetDragBounds(), CRect(140, 100, 269, 300));
    site.MoveTo(CPoint(400, 180));
    track->GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(265, 100, 269, 300));
    site.Release(CPoint(400, 180));
}

TEST(SliderDrag, ADragThatEndsWithoutReleaseLeavesTheLayout) {
    struct Case {
        const char* name;
        void (*end)(SliderSite&);
    } cases[] = {
        {"cancel mode", [](SliderSite& site) { site.slider->SendMessage(WM_CANCELMODE); }},
        {"capture taken by another window",
         [](SliderSite& site) {
             CWnd other;
             other.CreateEx(0, AfxRegisterWndClass(0), L"other", WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10), NULL, 0);
             other.SetCapture();
             EXPECT_EQ(::GetCapture(), other.GetSafeHwnd());
             ::ReleaseCapture();
             other.DestroyWindow();
         }},
        {"capture released", [](SliderSite&) { ::ReleaseCapture(); }},
    };
    for (const Case& c : cases) {
        SliderSite site;
        ASSERT_TRUE(site.created) << c.name;
        const CPoint start = site.SliderCentre();
        site.Press(start);
        site.MoveTo(CPoint(250, start.y));
        ASSERT_NE(site.slider->GetTrackingWnd(), nullptr) << c.name;
        const HWND trackWindow = site.slider->GetTrackingWnd()->GetSafeHwnd();

        c.end(site);
        dockingtest::Pump();
        EXPECT_FALSE(site.slider->IsTracking()) << c.name;
        EXPECT_EQ(site.slider->GetTrackingWnd(), nullptr) << c.name;
        EXPECT_FALSE(::IsWindow(trackWindow)) << c.name;
        EXPECT_EQ(site.Client(site.target), CRect(0, 0, 96, 200)) << c.name;
        EXPECT_EQ(site.Client(site.slider), CRect(96, 0, 100, 200)) << c.name;

        // A later release moves nothing either.
        site.Release(CPoint(250, start.y));
        EXPECT_EQ(site.Client(site.target), CRect(0, 0, 96, 200)) << c.name;
    }
}

TEST(SliderDrag, TheSliderShowsItsCursorOverItself) {
    SliderSite site;
    ASSERT_TRUE(site.created);
    site.slider->SendMessage(WM_SETCURSOR, (WPARAM)site.slider->GetSafeHwnd(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), CRuzaSlider::GetSliderCursor(FALSE));
    EXPECT_NE(CRuzaSlider::GetSliderCursor(FALSE), nullptr);
    EXPECT_NE(CRuzaSlider::GetSliderCursor(TRUE), nullptr);
    EXPECT_NE(CRuzaSlider::GetSliderCursor(TRUE), CRuzaSlider::GetSliderCursor(FALSE));
    // The layer's own cursors, not the system's sizing ones.
    EXPECT_NE(CRuzaSlider::GetSliderCursor(FALSE), ::LoadCursor(NULL, IDC_SIZEWE));
    EXPECT_NE(CRuzaSlider::GetSliderCursor(TRUE), ::LoadCursor(NULL, IDC_SIZENS));
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(CRuzaSlider::GetSliderCursor(FALSE), &info));
    EXPECT_EQ(info.xHotspot, 16u);
    EXPECT_EQ(info.yHotspot, 16u);
    if (info.hbmColor != NULL)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != NULL)
        ::DeleteObject(info.hbmMask);
}

// A group docked at the frame's left edge: a default slider owning its
// manager, with one bar or two bars one above the other.
class DefaultSliderSite {
public:
    DefaultSliderSite() : frame(new CRuzaFrameWnd) {
        TavResetInput();
        if (!frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500)))
            return;
        frameHwnd = frame->GetSafeHwnd();
        slider = DYNAMIC_DOWNCAST(CRuzaSlider, CRuzaSlider::SliderRuntimeClass->CreateObject());
        slider->Init(TRUE, frame);
        if (!slider->CreateEx(0, CRuzaSlider::kStyleVertical | WS_VISIBLE, CRect(0, 0, 4, 4), frame, (UINT)-1))
            return;
        slider->SetBarAlignment(CBRS_ALIGN_LEFT);
        auto bar = std::make_unique<SliderTestBar>();
        if (!bar->Create(AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 400), frame, 40))
            return;
        bar->SetMinSize(CSize(50, 20));
        first = bar.get();
        bars.push_back(std::move(bar));
        slider->AddControlBar(first);
        created = TRUE;
    }
    ~DefaultSliderSite() {
        TavResetInput();
        // A test may have closed the frame already, which deletes it.
        if (::IsWindow(frameHwnd))
            frame->DestroyWindow();
    }
    CRect Client(CWnd* window) const {
        CRect rect;
        window->GetWindowRect(rect);
        frame->ScreenToClient(rect);
        return rect;
    }
    void Layout(CRect clientRect) {
        frame->ClientToScreen(clientRect);
        HDWP hdwp = ::BeginDeferWindowPos(10);
        slider->RepositionBars(clientRect, hdwp);
        ::EndDeferWindowPos(hdwp);
    }

    CRuzaFrameWnd* frame;
    HWND frameHwnd = NULL;
    CRuzaSlider* slider = nullptr;
    SliderTestBar* first = nullptr;
    std::vector<std::unique_ptr<SliderTestBar>> bars;
    BOOL created = FALSE;
};

TEST(DefaultSlider, RepositionBarsPutsTheSliderOnTheInnerEdge) {
    struct Case {
        DWORD alignment;
        CRect sliderRect, groupRect;
    } cases[] = {
        {CBRS_ALIGN_LEFT, CRect(196, 0, 200, 400), CRect(0, 0, 196, 400)},
        {CBRS_ALIGN_RIGHT, CRect(0, 0, 4, 400), CRect(4, 0, 200, 400)},
        {CBRS_ALIGN_TOP, CRect(0, 396, 200, 400), CRect(0, 0, 200, 396)},
        {CBRS_ALIGN_BOTTOM, CRect(0, 0, 200, 4), CRect(0, 4, 200, 400)},
    };
    for (const Case& c : cases) {
        DefaultSliderSite site;
        ASSERT_TRUE(site.created);
        site.slider->SetBarAlignment(c.alignment);
        CRect given(0, 0, 200, 400);
        site.frame->ClientToScreen(given);
        HDWP hdwp = ::BeginDeferWindowPos(10);
        site.slider->RepositionBars(given, hdwp);
        ::EndDeferWindowPos(hdwp);
        // The caller's rectangle comes back in client coordinates.
        EXPECT_EQ(given, CRect(0, 0, 200, 400)) << c.alignment;
        EXPECT_EQ(site.Client(site.slider), c.sliderRect) << c.alignment;
        EXPECT_EQ(site.Client(site.first), c.groupRect) << c.alignment;
        // The slider and its group are laid out as one item.
        EXPECT_EQ(site.slider->CalcFixedLayout(FALSE, TRUE), c.sliderRect.Size() + c.groupRect.Size())
            << c.alignment;
    }
}

TEST(DefaultSlider, DraggingItResizesTheWholeGroupWithinItsLimits) {
    struct Case {
        const char* name;
        int cursorX;
        int groupRight;
    } cases[] = {
        {"wider", 400, 298},
        {"narrower", 200, 98},
        // The group keeps its minimum width plus one pixel.
        {"to the frame's edge", 0, 51},
        // The slider stays 4 pixels plus one inside the dock area.
        {"past the far edge", 900, 591},
    };
    for (const Case& c : cases) {
        DefaultSliderSite site;
        ASSERT_TRUE(site.created) << c.name;
        site.Layout(CRect(0, 0, 204, 400));
        ASSERT_EQ(site.Client(site.first), CRect(0, 0, 200, 400));
        CRect sliderRect;
        site.slider->GetWindowRect(sliderRect);
        const CPoint start = sliderRect.CenterPoint();
        for (auto [flags, x] : {std::pair<DWORD, int>{MOUSEEVENTF_MOVE, start.x}, {MOUSEEVENTF_LEFTDOWN, start.x},
                                {MOUSEEVENTF_MOVE, c.cursorX}, {MOUSEEVENTF_LEFTUP, c.cursorX}}) {
            TavMouseInput(flags, x, start.y);
            dockingtest::Pump();
        }
        EXPECT_EQ(site.Client(site.first).right, c.groupRight) << c.name;
        EXPECT_EQ(site.Client(site.slider).left, c.groupRight) << c.name;
    }
}

TEST(DefaultSlider, ASqueezedGroupClipsItsBarsWithRegions) {
    DefaultSliderSite site;
    ASSERT_TRUE(site.created);
    const BOOL saved = CRuzaDockManager::m_bMinSizeHandling;
    CRuzaDockManager::m_bMinSizeHandling = TRUE;
    // Narrower than the bar's minimum of 50: the bar keeps 50 and is cut
    // at the group's edge.
    site.Layout(CRect(0, 0, 34, 400));
    CRect box;
    EXPECT_EQ(::GetWindowRgnBox(site.first->GetSafeHwnd(), box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 30, 400));
    EXPECT_EQ(site.Client(site.first).Width(), 50);
    // Once it fits again the region goes.
    site.Layout(CRect(0, 0, 204, 400));
    EXPECT_EQ(::GetWindowRgnBox(site.first->GetSafeHwnd(), box), ERROR);
    CRuzaDockManager::m_bMinSizeHandling = saved;
}

TEST(DefaultSlider, ItShowsItselfWhileItsGroupHasAVisiblePart) {
    DefaultSliderSite site;
    ASSERT_TRUE(site.created);
    EXPECT_TRUE(site.slider->CheckVisibility());
    EXPECT_TRUE(site.slider->IsWindowVisible());
    site.first->ShowWindow(SW_HIDE);
    EXPECT_FALSE(site.slider->CheckVisibility());
    EXPECT_FALSE(site.slider->IsWindowVisible());
    // An inner slider or one in auto-hide mode is left alone.
    site.first->ShowWindow(SW_SHOW);
    site.slider->ShowWindow(SW_HIDE);
    site.slider->SetAutoHideMode(TRUE);
    EXPECT_FALSE(site.slider->CheckVisibility());
    EXPECT_FALSE(site.slider->IsWindowVisible());
    site.slider->SetAutoHideMode(FALSE);
}

TEST(DefaultSlider, HidingABarGivesItsRoomToTheOtherPart) {
    DefaultSliderSite site;
    ASSERT_TRUE(site.created);
    auto second = std::make_unique<SliderTestBar>();
    ASSERT_TRUE(second->Create(AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 400), site.frame,
                               41));
    second->SetMinSize(CSize(50, 20));
    ASSERT_TRUE(site.slider->InsertControlBar(second.get(), site.first, CBRS_ALIGN_BOTTOM));
    site.Layout(CRect(0, 0, 204, 400));
    CRuzaSlider* inner = DYNAMIC_DOWNCAST(CRuzaSlider, site.slider->GetContainerManager()->GetSliders().GetHead());
    ASSERT_TRUE(inner->IsWindowVisible());

    second->ShowWindow(SW_HIDE);
    site.slider->OnShowControlBar(second.get(), FALSE);
    EXPECT_EQ(site.Client(site.first), CRect(0, 0, 200, 400));
    EXPECT_FALSE(inner->IsWindowVisible());
    EXPECT_TRUE(site.slider->IsWindowVisible());
    // The last visible bar hidden: the group's slider goes too.
    site.first->ShowWindow(SW_HIDE);
    site.slider->OnShowControlBar(site.first, FALSE);
    EXPECT_FALSE(site.slider->IsWindowVisible());
    // Shown again: both come back and the inner slider with them.
    site.first->ShowWindow(SW_SHOW);
    second->ShowWindow(SW_SHOW);
    site.slider->OnShowControlBar(second.get(), TRUE);
    EXPECT_TRUE(site.slider->IsWindowVisible());
    EXPECT_TRUE(inner->IsWindowVisible());
    site.frame->DestroyWindow();
}

TEST(DefaultSlider, ItLeavesTheFrameWhenItsGroupEmptiesUnlessRemembered) {
    for (BOOL remembered : {FALSE, TRUE}) {
        DefaultSliderSite site;
        ASSERT_TRUE(site.created);
        site.frame->AddControlBar(site.slider);
        const HWND sliderWindow = site.slider->GetSafeHwnd();
        if (remembered)
            site.slider->StoreRecentDockInfo(site.first);
        site.slider->RemoveControlBar(site.first);
        // Not remembered, the slider is gone with its window (it deletes itself).
        EXPECT_EQ(::IsWindow(sliderWindow) != FALSE, remembered) << remembered;
        if (remembered) {
            EXPECT_TRUE(site.slider->GetContainerManager() == nullptr || site.slider->GetContainerManager()->IsEmpty());
            // Kept for the bar that may come back, out of sight.
            EXPECT_FALSE(site.slider->IsWindowVisible());
            site.slider->ReleaseIfEmpty();
            EXPECT_TRUE(::IsWindow(sliderWindow));
        }
    }
}

TEST(DefaultSlider, TheDockManagerLaysItOutWithItsGroup) {
    // A group of one 150 x 400 bar docked at the left or right edge of a
    // 600 x 400 client area: the bar at the edge, the slider on its inner
    // side.
    struct Case {
        DWORD alignment;
        CRect bar, sliderRect;
    } cases[] = {
        {CBRS_ALIGN_LEFT, CRect(0, 0, 150, 400), CRect(150, 0, 154, 400)},
        {CBRS_ALIGN_RIGHT, CRect(450, 0, 600, 400), CRect(446, 0, 450, 400)},
    };
    for (const Case& c : cases) {
        DefaultSliderSite site;
        ASSERT_TRUE(site.created);
        site.first->SetWindowPos(NULL, 0, 0, 150, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        site.slider->SetBarAlignment(c.alignment);
        site.frame->AddControlBar(site.slider);
        site.frame->GetDockManager()->AdjustDockingLayout(NULL);
        EXPECT_EQ(site.Client(site.first), c.bar) << c.alignment;
        EXPECT_EQ(site.Client(site.slider), c.sliderRect) << c.alignment;
    }
}

}  // namespace
