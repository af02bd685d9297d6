// Groups of docking bars: splitting a bar's place, the tree that holds the
// parts, the searches for the bar under the cursor and where a dragged bar
// would dock.
#include "afx/afx.h"
#include "DockingTestPeer.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/frames/RuzaFrameWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TestDockingBar : public CRuzaDockingControlBar {
public:
    void SetMinSize(CSize size) { m_sizeMin = size; }
};

// A frame at screen (100, 100) without a border, so that client and screen
// coordinates differ by (100, 100).
constexpr int kSiteX = 100;
constexpr int kSiteY = 100;

class DockSite {
public:
    explicit DockSite(DWORD exStyle = 0) : frame(new CRuzaFrameWnd) {
        created = frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(kSiteX, kSiteY, kSiteX + 600, kSiteY + 400),
                                NULL, NULL, exStyle);
        if (created)
            manager.Create(frame, NULL);
    }
    ~DockSite() {
        // The sliders go with the frame's children; the frame deletes itself.
        if (frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
    }
    // A visible docking bar at a client rectangle of the frame.
    TestDockingBar* AddBar(CRect rect, CSize minSize = CSize(1, 1)) {
        auto bar = std::make_unique<TestDockingBar>();
        if (!bar->Create(AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, rect, frame, 10 + (UINT)bars.size()))
            return nullptr;
        bar->EnableDocking(CBRS_ALIGN_ANY);
        bar->SetBarAlignment(CBRS_ALIGN_LEFT);
        bar->SetMinSize(minSize);
        bars.push_back(std::move(bar));
        return bars.back().get();
    }
    CRect ClientRect(CWnd* window) const {
        CRect rect;
        window->GetWindowRect(rect);
        frame->ScreenToClient(rect);
        return rect;
    }

    CRuzaFrameWnd* frame;
    BOOL created = FALSE;
    std::vector<std::unique_ptr<TestDockingBar>> bars;
    CRuzaBarContainerManager manager;
};

TEST(BarContainer, DockingBesideABarSplitsItsPlace) {
    struct Case {
        DWORD alignment;
        CRect target, added, slider;
        DWORD sliderStyle;
        BOOL addedIsLeft;
    } cases[] = {
        // The new bar takes at most half the target; the slider is 4 wide.
        {CBRS_ALIGN_RIGHT, CRect(0, 0, 96, 100), CRect(100, 0, 200, 100), CRect(96, 0, 100, 100),
         CRuzaSlider::kStyleVertical, FALSE},
        {CBRS_ALIGN_LEFT, CRect(104, 0, 200, 100), CRect(0, 0, 100, 100), CRect(100, 0, 104, 100),
         CRuzaSlider::kStyleVertical, TRUE},
        {CBRS_ALIGN_TOP, CRect(0, 54, 200, 100), CRect(0, 0, 200, 50), CRect(0, 50, 200, 54),
         CRuzaSlider::kStyleHorizontal, TRUE},
        {CBRS_ALIGN_BOTTOM, CRect(0, 0, 200, 46), CRect(0, 50, 200, 100), CRect(0, 46, 200, 50),
         CRuzaSlider::kStyleHorizontal, FALSE},
    };
    // Right to left the client x runs from the frame's right edge and the
    // sides are the screen's: each rectangle is the left-to-right one
    // mirrored in the target's 200 pixels, and a bar added on the right is
    // the node's left part.
    for (const DWORD layout : {(DWORD)0, (DWORD)WS_EX_LAYOUTRTL})
    for (Case c : cases) {
        SCOPED_TRACE(layout != 0 ? "right to left" : "left to right");
        // The list keeps the bars in the order of the sides asked.
        const BOOL addedFirst = c.addedIsLeft;
        if (layout != 0) {
            for (CRect* r : {&c.target, &c.added, &c.slider}) *r = CRect(200 - r->right, r->top, 200 - r->left, r->bottom);
            if (c.sliderStyle == CRuzaSlider::kStyleVertical) c.addedIsLeft = !c.addedIsLeft;
        }
        DockSite site(layout);
        ASSERT_TRUE(site.created);
        TestDockingBar* target = site.AddBar(CRect(0, 0, 200, 100));
        TestDockingBar* added = site.AddBar(CRect(0, 150, 300, 250));
        site.manager.AddControlBar(target);
        ASSERT_TRUE(site.manager.InsertControlBar(added, target, c.alignment)) << c.alignment;

        EXPECT_EQ(site.ClientRect(target), c.target) << c.alignment;
        EXPECT_EQ(site.ClientRect(added), c.added) << c.alignment;
        CRect targetOnScreen, addedOnScreen;
        target->GetWindowRect(targetOnScreen);
        added->GetWindowRect(addedOnScreen);
        if (c.alignment == CBRS_ALIGN_RIGHT) {
            EXPECT_GT(addedOnScreen.left, targetOnScreen.left);
        }
        if (c.alignment == CBRS_ALIGN_LEFT) {
            EXPECT_LT(addedOnScreen.left, targetOnScreen.left);
        }
        ASSERT_EQ(site.manager.GetSliders().GetCount(), 1);
        CRuzaSlider* slider = DYNAMIC_DOWNCAST(CRuzaSlider, site.manager.GetSliders().GetHead());
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(site.ClientRect(slider), c.slider) << c.alignment;
        EXPECT_EQ(slider->GetSliderStyle(), c.sliderStyle);
        EXPECT_EQ(slider->GetContainerManager(), &site.manager);
        EXPECT_TRUE(slider->IsWindowVisible());

        // The target's place in the tree now holds a node with both bars.
        BOOL isLeft = FALSE;
        CRuzaBarContainer* node = site.manager.FindContainer(added, isLeft);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(isLeft, c.addedIsLeft) << c.alignment;
        EXPECT_EQ(node->GetSlider(), slider);
        EXPECT_EQ(node->GetParentContainer(), site.manager.GetRootContainer());
        EXPECT_EQ(site.manager.GetRootContainer()->GetLeftContainer(), node);
        EXPECT_EQ(site.manager.GetRootContainer()->GetLeftBar(), nullptr);
        EXPECT_EQ(site.manager.GetNodeCount(), 2);
        // Bars placed before the target come first in the list.
        EXPECT_EQ(site.manager.GetFirstBar(), addedFirst ? (CWnd*)added : (CWnd*)target) << c.alignment;
    }
}

TEST(BarContainer, ANarrowBarIsWidenedToItsMinimumFirst) {
    DockSite site;
    ASSERT_TRUE(site.created);
    TestDockingBar* target = site.AddBar(CRect(0, 0, 200, 100));
    TestDockingBar* added = site.AddBar(CRect(0, 150, 30, 250), CSize(80, 20));
    site.manager.AddControlBar(target);
    ASSERT_TRUE(site.manager.InsertControlBar(added, target, CBRS_ALIGN_RIGHT));
    EXPECT_EQ(site.ClientRect(added), CRect(120, 0, 200, 100));
    EXPECT_EQ(site.ClientRect(target), CRect(0, 0, 116, 100));

    // Wider than its minimum, but not more than half the target.
    DockSite wide;
    ASSERT_TRUE(wide.created);
    target = wide.AddBar(CRect(0, 0, 200, 100));
    added = wide.AddBar(CRect(0, 150, 30, 250), CSize(150, 20));
    wide.manager.AddControlBar(target);
    ASSERT_TRUE(wide.manager.InsertControlBar(added, target, CBRS_ALIGN_RIGHT));
    EXPECT_EQ(wide.ClientRect(added), CRect(100, 0, 200, 100));
}

TEST(BarContainer, RefusedInsertionsChangeNothing) {
    DockSite site;
    ASSERT_TRUE(site.created);
    TestDockingBar* target = site.AddBar(CRect(0, 0, 200, 100));
    TestDockingBar* added = site.AddBar(CRect(0, 150, 300, 250));
    TestDockingBar* stranger = site.AddBar(CRect(300, 0, 400, 100));
    site.manager.AddControlBar(target);
    EXPECT_FALSE(site.manager.InsertControlBar(added, stranger, CBRS_ALIGN_RIGHT)) << "target not in the group";
    EXPECT_FALSE(site.manager.InsertControlBar(added, NULL, CBRS_ALIGN_RIGHT));
    EXPECT_FALSE(site.manager.InsertControlBar(added, target, 0)) << "no side";
    EXPECT_FALSE(site.manager.InsertControlBar(target, target, CBRS_ALIGN_RIGHT)) << "beside itself";
    EXPECT_EQ(site.manager.GetBarCount(), 1);
    EXPECT_EQ(site.manager.GetNodeCount(), 1);
    EXPECT_TRUE(site.manager.GetSliders().IsEmpty());
    EXPECT_EQ(site.ClientRect(target), CRect(0, 0, 200, 100));
}

TEST(BarContainer, NestedSplitsAndTheirSizes) {
    DockSite site;
    ASSERT_TRUE(site.created);
    TestDockingBar* a = site.AddBar(CRect(0, 0, 200, 100), CSize(50, 20));
    TestDockingBar* b = site.AddBar(CRect(0, 150, 300, 250), CSize(60, 30));
    TestDockingBar* c = site.AddBar(CRect(0, 300, 300, 350), CSize(40, 10));
    site.manager.AddControlBar(a);
    ASSERT_TRUE(site.manager.InsertControlBar(b, a, CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(site.manager.InsertControlBar(c, b, CBRS_ALIGN_BOTTOM));
    EXPECT_EQ(site.manager.GetNodeCount(), 3);
    EXPECT_EQ(site.ClientRect(b), CRect(100, 0, 200, 46));
    EXPECT_EQ(site.ClientRect(c), CRect(100, 50, 200, 100));
    EXPECT_EQ(site.manager.GetSliders().GetCount(), 2);
    EXPECT_NE(DYNAMIC_DOWNCAST(CRuzaSlider, site.manager.GetSliders().GetHead())->GetSliderID(),
              DYNAMIC_DOWNCAST(CRuzaSlider, site.manager.GetSliders().GetTail())->GetSliderID());

    BOOL isLeft = FALSE;
    CRuzaBarContainer* inner = site.manager.FindContainer(c, isLeft);
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(isLeft);
    EXPECT_TRUE(inner->IsLeftBar(b));
    CRuzaBarContainer* outer = inner->GetParentContainer();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->GetRightContainer(), inner);
    EXPECT_EQ(outer->GetRightBar(), nullptr);
    EXPECT_EQ(site.manager.GetRootContainer()->FindNode(inner, CRuzaBarContainer::NodeMatch::Node), inner);

    // Side by side the widths add up with the slider; stacked the heights.
    CSize size;
    inner->GetMinSize(size);
    EXPECT_EQ(size, CSize(60, 30 + 10 + 4));
    site.manager.GetMinSize(size);
    EXPECT_EQ(size, CSize(50 + 60 + 4, 44));
    CRect rect;
    site.manager.GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(kSiteX, kSiteY, kSiteX + 200, kSiteY + 100));
    EXPECT_EQ(site.manager.GetVisibleBarCount(), 3);

    // A hidden part takes its slider with it out of the sizes.
    c->ShowWindow(SW_HIDE);
    site.manager.GetRootContainer()->CheckSliderVisibility();
    EXPECT_FALSE(inner->GetSlider()->IsWindowVisible());
    EXPECT_TRUE(outer->GetSlider()->IsWindowVisible());
    site.manager.GetMinSize(size);
    EXPECT_EQ(size, CSize(50 + 60 + 4, 30));
    site.manager.GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(kSiteX, kSiteY, kSiteX + 200, kSiteY + 100)) << "b still reaches the right edge";
    EXPECT_EQ(site.manager.GetVisibleBarCount(), 2);
    EXPECT_TRUE(site.manager.IsRootContainerVisible());
}

TEST(BarContainer, SlidersLeaveTheTreeWithTheirWindows) {
    DockSite site;
    ASSERT_TRUE(site.created);
    TestDockingBar* a = site.AddBar(CRect(0, 0, 200, 100));
    TestDockingBar* b = site.AddBar(CRect(0, 150, 300, 250));
    site.manager.AddControlBar(a);
    ASSERT_TRUE(site.manager.InsertControlBar(b, a, CBRS_ALIGN_RIGHT));
    BOOL isLeft = FALSE;
    CRuzaBarContainer* node = site.manager.FindContainer(b, isLeft);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetSlider(), nullptr);
    node->GetSlider()->DestroyWindow();  // the slider deletes itself
    EXPECT_EQ(node->GetSlider(), nullptr);
    EXPECT_TRUE(site.manager.GetSliders().IsEmpty());
}

// ---------------------------------------------------------------- searches

class BarSearch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.created);
        bar = site.AddBar(CRect(0, 0, 200, 100));
        site.manager.AddControlBar(bar);
    }
    // Screen point of a client point of the dock site.
    static CPoint At(int x, int y) { return CPoint(kSiteX + x, kSiteY + y); }

    DockSite site;
    TestDockingBar* bar = nullptr;
};

TEST_F(BarSearch, TheBarUnderThePointIsFoundNearItsEdges) {
    struct Case {
        CPoint point;
        int sensitivity;
        BOOL exact;
        BOOL found;
    } cases[] = {
        {At(5, 50), 15, TRUE, TRUE},     // near the left edge, inside
        {At(100, 50), 15, TRUE, FALSE},  // deep inside
        {At(100, 50), 0, TRUE, TRUE},    // no sensitivity: anywhere inside
        {At(-5, 50), 15, TRUE, FALSE},   // outside
        {At(-5, 50), 15, FALSE, TRUE},   // outside, within reach of the loose search
        {At(-20, 50), 15, FALSE, FALSE}, // out of reach
        {At(100, 50), 15, FALSE, TRUE},  // the loose search takes any point inside
    };
    for (const Case& c : cases) {
        BOOL tabArea = TRUE, caption = FALSE;
        CRuzaDockingControlBar* found =
            site.manager.ControlBarFromPoint(c.point, c.sensitivity, c.exact, tabArea, caption);
        EXPECT_EQ(found, c.found ? bar : nullptr) << c.point.x << "," << c.point.y << " s=" << c.sensitivity;
        EXPECT_FALSE(tabArea);
        EXPECT_FALSE(caption);
    }
    bar->ShowWindow(SW_HIDE);
    BOOL tabArea = FALSE, caption = FALSE;
    EXPECT_EQ(site.manager.ControlBarFromPoint(At(5, 50), 15, FALSE, tabArea, caption), nullptr)
        << "a hidden bar is no target";
}

TEST_F(BarSearch, DockTargetIsABarNearAnEdgeOrNothingAndTheSearchAlwaysSucceeds) {
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    struct Case {
        CPoint point;
        BOOL found;
        DWORD alignment;
    } cases[] = {
        {At(5, 50), TRUE, CBRS_ALIGN_LEFT},      {At(195, 50), TRUE, CBRS_ALIGN_RIGHT},
        {At(100, 5), TRUE, CBRS_ALIGN_TOP},      {At(100, 95), TRUE, CBRS_ALIGN_BOTTOM},
        {At(100, 50), FALSE, 0},                 {At(-5, 50), FALSE, 0},
        {At(400, 300), FALSE, 0},
    };
    for (const Case& c : cases) {
        CWnd* target = bar;  // must be cleared when nothing qualifies
        DWORD alignment = 0;
        BOOL tabArea = FALSE, caption = FALSE;
        EXPECT_TRUE(utils.FindDockTarget(&site.manager, c.point, target, alignment, tabArea, caption))
            << c.point.x << "," << c.point.y;
        EXPECT_EQ(target, c.found ? (CWnd*)bar : nullptr);
        if (c.found) {
            EXPECT_EQ(alignment, c.alignment);
        }
        EXPECT_FALSE(caption);
    }
    CWnd* target = bar;
    DWORD alignment = 0;
    BOOL tabArea = FALSE, caption = FALSE;
    EXPECT_TRUE(utils.FindDockTarget(nullptr, At(5, 50), target, alignment, tabArea, caption));
    EXPECT_EQ(target, nullptr);
}

TEST_F(BarSearch, ACaptionOfADockedBarIsATabTarget) {
    bar->SetCaptionHeight(18);
    bar->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    const int caption = bar->GetCaptionHeight();
    ASSERT_GE(caption, 18);
    CRect client;
    bar->GetClientRect(client);
    EXPECT_EQ(client.Height(), 100 - caption) << "the caption lies outside the client area";

    EXPECT_EQ(bar->HitTest(At(100, 5), TRUE), HTCAPTION);
    EXPECT_EQ(bar->HitTest(At(100, 5), FALSE), HTCLIENT);
    EXPECT_EQ(bar->HitTest(At(100, 60), TRUE), HTCLIENT);
    EXPECT_EQ(bar->HitTest(At(300, 60), TRUE), HTNOWHERE);

    CWnd* target = NULL;
    DWORD alignment = 0;
    BOOL tabArea = FALSE, onCaption = FALSE;
    EXPECT_TRUE(GetGlobalUtils().FindDockTarget(&site.manager, At(100, 5), target, alignment, tabArea, onCaption));
    EXPECT_EQ(target, bar);
    EXPECT_TRUE(onCaption);
    EXPECT_FALSE(tabArea);

    // Inside docking reaches down past the caption.
    EXPECT_TRUE(GetGlobalUtils().GetDockAlignmentAtPoint(At(100, caption + 3), bar, 4, nullptr, FALSE, alignment));
    EXPECT_EQ(alignment, (DWORD)CBRS_ALIGN_TOP);
    bar->SetCaptionHeight(0);
    EXPECT_FALSE(GetGlobalUtils().GetDockAlignmentAtPoint(At(100, caption + 3), bar, 4, nullptr, FALSE, alignment));
}

TEST_F(BarSearch, SmartDockingMarkersDecideTheEdge) {
    CRuzaDockManager& dockManager = *site.frame->GetDockManager();
    dockManager.m_pSDManager = new CRuzaSmartDockingManager;
    CRuzaSmartDockingManager& smart = *dockManager.m_pSDManager;
    CRuzaDockingTestPeer::SetStarted(smart, TRUE);
    CRuzaDockingTestPeer::SetMarkersShown(smart, TRUE);
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    struct Case {
        int marker;
        BOOL outside;
        BOOL found;
        DWORD alignment;
    } cases[] = {
        {0, TRUE, TRUE, CBRS_ALIGN_LEFT},   {1, TRUE, TRUE, CBRS_ALIGN_RIGHT},
        {2, TRUE, TRUE, CBRS_ALIGN_TOP},    {3, TRUE, TRUE, CBRS_ALIGN_BOTTOM},
        {4, FALSE, TRUE, CBRS_ALIGN_LEFT},  {5, FALSE, TRUE, CBRS_ALIGN_RIGHT},
        {6, FALSE, TRUE, CBRS_ALIGN_TOP},   {7, FALSE, TRUE, CBRS_ALIGN_BOTTOM},
        {5, TRUE, FALSE, 0},                {1, FALSE, FALSE, 0},
        {8, FALSE, FALSE, 0},               {-1, TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        CRuzaDockingTestPeer::SetHighlightedMarker(smart, c.marker);
        DWORD alignment = 0;
        // The point is far from every edge: only the marker counts.
        EXPECT_EQ(utils.GetDockAlignmentAtPoint(At(100, 50), bar, 4, nullptr, c.outside, alignment), c.found)
            << c.marker;
        if (c.found) {
            EXPECT_EQ(alignment, c.alignment) << c.marker;
        }
    }

    // The bar search takes the bar under the point; the centre marker means
    // its caption (a tab), a side marker of the group its side.
    BOOL tabArea = FALSE, caption = FALSE;
    CRuzaDockingTestPeer::SetHighlightedMarker(smart, 8);
    EXPECT_EQ(site.manager.ControlBarFromPoint(At(100, 50), 15, TRUE, tabArea, caption), bar);
    EXPECT_TRUE(caption);
    CRuzaDockingTestPeer::SetHighlightedMarker(smart, 5);
    EXPECT_EQ(site.manager.ControlBarFromPoint(At(100, 50), 15, TRUE, tabArea, caption), bar);
    EXPECT_FALSE(caption);

    // A bar under the point whose side no group marker names is no target
    // (the search still succeeds).
    CWnd* target = bar;
    DWORD alignment = 0;
    CRuzaDockingTestPeer::SetHighlightedMarker(smart, 2);
    EXPECT_TRUE(utils.FindDockTarget(&site.manager, At(100, 50), target, alignment, tabArea, caption));
    EXPECT_EQ(target, nullptr);
    CRuzaDockingTestPeer::SetHighlightedMarker(smart, 6);
    EXPECT_TRUE(utils.FindDockTarget(&site.manager, At(100, 50), target, alignment, tabArea, caption));
    EXPECT_EQ(target, bar);
    EXPECT_EQ(alignment, (DWORD)CBRS_ALIGN_TOP);

    CRuzaDockingTestPeer::SetMarkersShown(smart, FALSE);
    EXPECT_FALSE(utils.GetDockAlignmentAtPoint(At(100, 50), bar, 4, nullptr, TRUE, alignment))
        << "hidden markers: the geometry decides";
}

TEST(DockAlignment, EdgesOfARectangle) {
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    const CRect r(100, 100, 300, 200);
    struct Case {
        CPoint point;
        BOOL outside;
        DWORD allowed;
        BOOL found;
        DWORD alignment;
    } cases[] = {
        {CPoint(200, 97), TRUE, CBRS_ALIGN_TOP, TRUE, CBRS_ALIGN_TOP},   // 3 above the top edge
        {CPoint(200, 97), TRUE, CBRS_ALIGN_LEFT, FALSE, 0},
        {CPoint(200, 95), TRUE, CBRS_ALIGN_ANY, FALSE, 0},              // 5 above: out of reach
        {CPoint(97, 150), TRUE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_LEFT},
        {CPoint(200, 203), TRUE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_BOTTOM},
        {CPoint(302, 150), TRUE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_RIGHT},
        {CPoint(200, 150), TRUE, CBRS_ALIGN_ANY, FALSE, 0},             // inside is not outside
        {CPoint(98, 98), TRUE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_TOP},    // a corner: top first
        {CPoint(98, 98), TRUE, CBRS_ALIGN_LEFT, TRUE, CBRS_ALIGN_LEFT},
        {CPoint(200, 103), FALSE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_TOP},
        {CPoint(200, 97), FALSE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_TOP},  // inside docking reaches out too
        {CPoint(103, 150), FALSE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_LEFT},
        {CPoint(200, 197), FALSE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_BOTTOM},
        {CPoint(297, 150), FALSE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_RIGHT},
        {CPoint(200, 150), FALSE, CBRS_ALIGN_ANY, FALSE, 0},
        {CPoint(297, 150), FALSE, CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP, FALSE, 0},
    };
    for (const Case& c : cases) {
        DWORD alignment = 0x1234;
        EXPECT_EQ(utils.GetDockAlignmentAtPoint(c.point, nullptr, 4, nullptr, c.outside, alignment, c.allowed, &r),
                  c.found)
            << c.point.x << "," << c.point.y << (c.outside ? " outside" : " inside");
        EXPECT_EQ(alignment, c.found ? c.alignment : (DWORD)0x1234) << c.point.x << "," << c.point.y;
    }
    DWORD alignment = 0;
    EXPECT_FALSE(utils.GetDockAlignmentAtPoint(CPoint(200, 97), nullptr, 4, nullptr, TRUE, alignment));
}

// ---------------------------------------------------------------- where a dragged bar docks

class ExpectedDock : public BarSearch {
protected:
    void SetUp() override {
        BarSearch::SetUp();
        ASSERT_TRUE(dragged.Create(AfxRegisterWndClass(0), L"dragged", WS_CHILD | WS_VISIBLE,
                                   CRect(300, 200, 420, 260), site.frame, 99));
        dragged.EnableDocking(CBRS_ALIGN_ANY);
        dragged.SetMinSize(CSize(10, 10));
    }
    CRect Expect(CPoint point, BOOL& onCaption, CRuzaDockingControlBar*& target) {
        CRect rect(1, 2, 3, 4);
        GetGlobalUtils().CalcExpectedDockedRect(&site.manager, &dragged, point, rect, onCaption, target);
        return rect;
    }

    TestDockingBar dragged;
};

TEST_F(ExpectedDock, ABarNearAnEdgeTakesHalfTheTarget) {
    BOOL onCaption = TRUE;
    CRuzaDockingControlBar* target = nullptr;
    // The dragged bar is 120 wide: it gets half of the 200-pixel target.
    EXPECT_EQ(Expect(At(195, 50), onCaption, target), CRect(kSiteX + 100, kSiteY, kSiteX + 200, kSiteY + 100));
    EXPECT_EQ(target, bar);
    EXPECT_FALSE(onCaption);
    // 60 high: limited to half the target's height.
    EXPECT_EQ(Expect(At(100, 95), onCaption, target), CRect(kSiteX, kSiteY + 50, kSiteX + 200, kSiteY + 100));

    EXPECT_TRUE(Expect(At(100, 50), onCaption, target).IsRectEmpty()) << "far from every edge";
    EXPECT_EQ(target, nullptr);
    EXPECT_TRUE(Expect(At(450, 300), onCaption, target).IsRectEmpty()) << "no bar at all";
    EXPECT_EQ(target, nullptr);
}

TEST_F(ExpectedDock, RefusedDockingGivesNoRectangle) {
    BOOL onCaption = TRUE;
    CRuzaDockingControlBar* target = nullptr;
    // A side the dragged bar may not dock to.
    dragged.EnableDocking(CBRS_ALIGN_LEFT);
    EXPECT_TRUE(Expect(At(195, 50), onCaption, target).IsRectEmpty());
    EXPECT_FALSE(onCaption);
    // No side in common with the target's own side.
    dragged.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    EXPECT_TRUE(Expect(At(100, 95), onCaption, target).IsRectEmpty());
    dragged.EnableDocking(CBRS_ALIGN_ANY);

    // A bar is not docked beside itself.
    CRect rect(1, 2, 3, 4);
    GetGlobalUtils().CalcExpectedDockedRect(&site.manager, bar, At(195, 50), rect, onCaption, target);
    EXPECT_TRUE(rect.IsRectEmpty());

    // Ctrl keeps the bar floating.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(Expect(At(195, 50), onCaption, target).IsRectEmpty());
    EXPECT_EQ(target, nullptr);
    keys[VK_CONTROL] = saved;
    ::SetKeyboardState(keys);
    EXPECT_FALSE(Expect(At(195, 50), onCaption, target).IsRectEmpty());
}

TEST_F(ExpectedDock, OnACaptionTheBarBecomesATab) {
    bar->SetCaptionHeight(18);
    bar->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    BOOL onCaption = FALSE;
    CRuzaDockingControlBar* target = nullptr;
    Expect(At(100, 5), onCaption, target);
    EXPECT_TRUE(onCaption);
    EXPECT_EQ(target, bar);
    // Bars that may dock to different sides are not tabbed together.
    dragged.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    Expect(At(100, 5), onCaption, target);
    EXPECT_FALSE(onCaption);
}

TEST_F(ExpectedDock, AFloatingFrameDocksWithItsWholeSize) {
    auto* frame = new CRuzaMiniFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), L"mini", WS_POPUP | WS_VISIBLE, 500, 300, 150, 60,
                                nullptr, nullptr));
    TestDockingBar hosted;
    ASSERT_TRUE(hosted.Create(AfxRegisterWndClass(0), L"hosted", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 40), frame, 1));
    hosted.EnableDocking(CBRS_ALIGN_ANY);
    frame->m_pHostedBar = &hosted;
    BOOL onCaption = TRUE;
    CRuzaDockingControlBar* target = nullptr;
    CRect rect;
    GetGlobalUtils().CalcExpectedDockedRect(&site.manager, frame, At(195, 50), rect, onCaption, target);
    // The frame is 150 wide: it gets half of the target.
    EXPECT_EQ(rect, CRect(kSiteX + 100, kSiteY, kSiteX + 200, kSiteY + 100));
    GetGlobalUtils().CalcExpectedDockedRect(&site.manager, frame, At(100, 95), rect, onCaption, target);
    EXPECT_EQ(rect, CRect(kSiteX, kSiteY + 50, kSiteX + 200, kSiteY + 100));
    EXPECT_EQ(target, bar);

    // A frame with no visible bar has nothing to dock.
    hosted.ShowWindow(SW_HIDE);
    GetGlobalUtils().CalcExpectedDockedRect(&site.manager, frame, At(195, 50), rect, onCaption, target);
    EXPECT_TRUE(rect.IsRectEmpty());
    frame->m_pHostedBar = nullptr;
    hosted.DestroyWindow();
    frame->DestroyWindow();  // deletes it
}

// ---------------------------------------------------------------- a floating group

TEST(FloatingGroup, ItsCaptionStandsForItsOnlyBar) {
    auto* frame = new CRuzaMultiMiniFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), L"group", WS_POPUP | WS_VISIBLE, 400, 100, 200, 150,
                                nullptr, nullptr));
    CRuzaBarContainerManager& group = frame->GetContainerManager();
    EXPECT_EQ(group.GetDockSite(), frame);
    CRect border;
    frame->GetBorderSize(border);
    EXPECT_EQ(border, CRect(4, 4, 4, 4)) << "a multi mini frame holds no toolbar";
    const int captionHeight = frame->GetCaptionHeight();
    ASSERT_GT(captionHeight, 0);
    CRect client;
    frame->GetClientRect(client);
    EXPECT_EQ(client.Size(), CSize(200 - 8, 150 - 8 - captionHeight));

    TestDockingBar first, second;
    ASSERT_TRUE(first.Create(AfxRegisterWndClass(0), L"first", WS_CHILD | WS_VISIBLE, CRect(0, 0, 90, 100), frame, 1));
    ASSERT_TRUE(second.Create(AfxRegisterWndClass(0), L"second", WS_CHILD, CRect(95, 0, 190, 100), frame, 2));
    group.AddControlBar(&first);
    ASSERT_TRUE(group.InsertControlBar(&second, &first, CBRS_ALIGN_RIGHT));
    EXPECT_EQ(frame->GetFirstVisibleBar(), &first);
    EXPECT_EQ(frame->GetControlBar(), &first);
    EXPECT_EQ(frame->GetControlBarCount(), 2);
    EXPECT_TRUE(first.IsDocked()) << "a bar among others in a floating frame counts as docked";

    const CPoint onCaption(400 + 50, 100 + 4 + captionHeight / 2);
    const CPoint inClient(400 + 50, 100 + 4 + captionHeight + 20);
    CRuzaDockingControlBar* found = nullptr;
    EXPECT_TRUE(group.GetBarInCaption(onCaption, found));
    EXPECT_EQ(found, &first);
    EXPECT_FALSE(group.GetBarInCaption(inClient, found));
    EXPECT_EQ(found, nullptr);

    CWnd* target = nullptr;
    DWORD alignment = 0;
    BOOL tabArea = FALSE, caption = FALSE;
    EXPECT_TRUE(GetGlobalUtils().FindDockTarget(&group, onCaption, target, alignment, tabArea, caption));
    EXPECT_EQ(target, &first);
    EXPECT_TRUE(caption);

    // With two bars shown the caption belongs to the frame.
    second.ShowWindow(SW_SHOW);
    EXPECT_FALSE(group.GetBarInCaption(onCaption, found));
    EXPECT_EQ(found, nullptr);
    frame->DestroyWindow();  // deletes it
}

TEST(FloatingGroup, ABarAloneInAMiniFrameHasNoCaption) {
    auto* frame = new CRuzaMiniFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), L"mini", WS_POPUP, 0, 0, 200, 150, nullptr, nullptr));
    TestDockingBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 90, 100), frame, 1));
    bar.SetCaptionHeight(18);
    frame->m_pHostedBar = &bar;
    EXPECT_FALSE(bar.IsDocked());
    EXPECT_EQ(bar.GetCaptionHeight(), 0);
    frame->m_pHostedBar = nullptr;
    EXPECT_TRUE(bar.IsDocked());
    EXPECT_GE(bar.GetCaptionHeight(), 18);
    bar.DestroyWindow();
    frame->DestroyWindow();  // deletes it
}

// ---------------------------------------------------------------- layout of a node

std::string BarContainerRectText(const CRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Two bars split by a slider, placed by hand: for a vertical slider the left
// bar, the slider and the right bar side by side in one 100-high row.
struct SplitNode {
    DockSite site;
    TestDockingBar* left = nullptr;
    TestDockingBar* right = nullptr;
    CRuzaSlider* slider = nullptr;
    CRuzaBarContainer* node = nullptr;

    SplitNode(DWORD alignment, CSize minSize) {
        left = site.AddBar(CRect(0, 0, 200, 200), minSize);
        right = site.AddBar(CRect(0, 0, 200, 200), minSize);
        site.manager.AddControlBar(left);
        if (!site.manager.InsertControlBar(right, left, alignment))
            return;
        slider = DYNAMIC_DOWNCAST(CRuzaSlider, site.manager.GetSliders().GetHead());
        BOOL isLeft = FALSE;
        node = site.manager.FindContainer(left, isLeft);
    }
    void Place(CRuzaBaseControlBar* window, CRect rect) {
        window->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

TEST(BarContainerLayout, ResizeContainerFollowsTheWorkedValues) {
    struct Case {
        const char* name;
        BOOL horizontal;  // split top and bottom
        CRect leftAt, rightAt;
        int rightShare;   // the right bar's remembered share
        int newSize;      // across the slider
        BOOL proportional;
        int split;        // where the left part ends
        int leftShare;
    } cases[] = {
        // 200 wide, the left part 50 (p = 25): growing by 40 gives the left
        // part 75 % of the growth, shrinking by 40 takes 25 % of the loss.
        {"grown", FALSE, CRect(0, 0, 50, 100), CRect(54, 0, 200, 100), 100, 240, FALSE, 80, 25},
        {"shrunk", FALSE, CRect(0, 0, 50, 100), CRect(54, 0, 200, 100), 100, 160, FALSE, 40, 25},
        {"proportional", FALSE, CRect(0, 0, 50, 100), CRect(54, 0, 200, 100), 100, 240, TRUE, 60, 25},
        {"grown, above and below", TRUE, CRect(0, 0, 100, 50), CRect(0, 54, 100, 200), 100, 240, FALSE, 80, 25},
        // Parts that overlap: a vertical split keeps the widths' share, a
        // horizontal one splits evenly at the unchanged size.
        {"overlapping", FALSE, CRect(0, 0, 120, 100), CRect(80, 0, 200, 100), 100, 200, FALSE, 120, 60},
        {"overlapping, above and below", TRUE, CRect(0, 0, 100, 120), CRect(0, 80, 100, 200), 100, 200, FALSE, 120,
         50},
        // One part covers the node: the other part's remembered share
        // restores the split; 100 (nothing remembered) counts as 50.
        {"left covers the node", FALSE, CRect(0, 0, 200, 100), CRect(100, 0, 200, 100), 30, 200, FALSE, 140, 70},
        {"left covers, no share", FALSE, CRect(0, 0, 200, 100), CRect(100, 0, 200, 100), 100, 200, FALSE, 100, 50},
    };
    for (const Case& c : cases) {
        SplitNode split(c.horizontal ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT, CSize(1, 1));
        ASSERT_NE(split.node, nullptr) << c.name;
        ASSERT_EQ(split.node->IsHorizontal(), c.horizontal) << c.name;
        split.Place(split.left, c.leftAt);
        split.Place(split.right, c.rightAt);
        split.right->SetSplitShare(c.rightShare);
        CRuzaBarContainer::ProportionalPartLayout = c.proportional;
        const CRect target = c.horizontal ? CRect(0, 0, 100, c.newSize) : CRect(0, 0, c.newSize, 100);
        split.node->ResizeContainer(target, NULL, FALSE);
        CRuzaBarContainer::ProportionalPartLayout = FALSE;

        const CRect leftRect = split.site.ClientRect(split.left);
        const CRect sliderRect = split.site.ClientRect(split.slider);
        const CRect rightRect = split.site.ClientRect(split.right);
        if (c.horizontal) {
            EXPECT_EQ(leftRect, CRect(0, 0, 100, c.split)) << c.name;
            EXPECT_EQ(sliderRect, CRect(0, c.split, 100, c.split + 4)) << c.name;
            EXPECT_EQ(rightRect, CRect(0, c.split + 4, 100, c.newSize)) << c.name;
        } else {
            EXPECT_EQ(leftRect, CRect(0, 0, c.split, 100)) << c.name;
            EXPECT_EQ(sliderRect, CRect(c.split, 0, c.split + 4, 100)) << c.name;
            EXPECT_EQ(rightRect, CRect(c.split + 4, 0, c.newSize, 100)) << c.name;
        }
        EXPECT_EQ(split.left->GetSplitShare(), c.leftShare) << c.name;
        EXPECT_EQ(split.right->GetSplitShare(), 100 - c.leftShare) << c.name;
    }
}

TEST(BarContainerLayout, ANodeOfNoWidthSplitsEvenly) {
    // Panes never sized (no minimum either): the node is 0 wide, and its
    // share would divide by that width.
    SplitNode split(CBRS_ALIGN_RIGHT, CSize(0, 0));
    ASSERT_NE(split.node, nullptr);
    split.Place(split.left, CRect(0, 0, 0, 100));
    split.Place(split.right, CRect(0, 0, 0, 100));
    split.node->ResizeContainer(CRect(0, 0, 200, 100), NULL, FALSE);
    EXPECT_EQ(split.site.ClientRect(split.left), CRect(0, 0, 100, 100));
    EXPECT_EQ(split.site.ClientRect(split.slider), CRect(100, 0, 104, 100));
    EXPECT_EQ(split.site.ClientRect(split.right), CRect(104, 0, 200, 100));
    EXPECT_EQ(split.left->GetSplitShare(), 50);
    EXPECT_EQ(split.right->GetSplitShare(), 50);

    // The remembered split of such a node is even too.
    split.Place(split.left, CRect(0, 0, 0, 100));
    split.Place(split.right, CRect(0, 0, 0, 100));
    split.node->CalcRecentPercents();
    EXPECT_EQ(split.left->GetSplitShare(), 50);
    EXPECT_EQ(split.right->GetSplitShare(), 50);
}

TEST(BarContainerLayout, RecentPercentsRememberTheSplit) {
    SplitNode split(CBRS_ALIGN_RIGHT, CSize(1, 1));
    ASSERT_NE(split.node, nullptr);
    split.Place(split.left, CRect(0, 0, 50, 100));
    split.Place(split.right, CRect(54, 0, 200, 100));
    split.node->CalcRecentPercents();
    EXPECT_EQ(split.left->GetSplitShare(), 25);
    EXPECT_EQ(split.right->GetSplitShare(), 75);
    // A part alone holds all of its node.
    split.right->ShowWindow(SW_HIDE);
    split.node->CalcRecentPercents();
    EXPECT_EQ(split.left->GetSplitShare(), 100);
    // ...and lays out alone, its slider hidden.
    split.site.manager.GetRootContainer()->CheckSliderVisibility();
    split.node->ResizeContainer(CRect(0, 0, 300, 100), NULL, FALSE);
    EXPECT_EQ(split.site.ClientRect(split.left), CRect(0, 0, 300, 100));
    EXPECT_FALSE(split.slider->IsWindowVisible());
}

// A slider class whose window is never made.
class FailingSlider : public CRuzaSlider {
    DECLARE_DYNCREATE(FailingSlider)
public:
    BOOL CreateEx(DWORD, DWORD, const RECT&, CWnd*, UINT, CCreateContext*) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(FailingSlider, CRuzaSlider)

// A slider class whose window is made, then refuses its creation: the
// window goes at once, and the object is its maker's to delete once.
class RefusingSlider : public CRuzaSlider {
    DECLARE_DYNCREATE(RefusingSlider)
protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RefusingSlider, CRuzaSlider)
BEGIN_MESSAGE_MAP(RefusingSlider, CRuzaSlider)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(BarContainerLayout, AFailedSliderLeavesBothPanesWhereTheyWere) {
    for (CRuntimeClass* failing : {RUNTIME_CLASS(FailingSlider), RUNTIME_CLASS(RefusingSlider)}) {
        SCOPED_TRACE(failing->m_lpszClassName);
        DockSite site;
        ASSERT_TRUE(site.created);
        TestDockingBar* target = site.AddBar(CRect(0, 0, 200, 100));
        TestDockingBar* added = site.AddBar(CRect(0, 150, 300, 250));
        site.manager.AddControlBar(target);
        CRuntimeClass* saved = CRuzaSlider::SliderRuntimeClass;
        CRuzaSlider::SliderRuntimeClass = failing;
        const BOOL inserted = site.manager.InsertControlBar(added, target, CBRS_ALIGN_RIGHT);
        CRuzaSlider::SliderRuntimeClass = saved;
        EXPECT_FALSE(inserted);
        EXPECT_EQ(site.ClientRect(target), CRect(0, 0, 200, 100));
        EXPECT_EQ(site.ClientRect(added), CRect(0, 150, 300, 250));
        EXPECT_EQ(site.manager.GetBarCount(), 1);
        EXPECT_EQ(site.manager.GetNodeCount(), 1);
        EXPECT_TRUE(site.manager.GetSliders().IsEmpty());
    }
}

TEST(BarContainerLayout, AnInnerSliderMovesBothPartsWithinTheirMinimums) {
    SplitNode split(CBRS_ALIGN_RIGHT, CSize(30, 1));
    ASSERT_NE(split.node, nullptr);
    split.Place(split.left, CRect(0, 0, 96, 100));
    split.Place(split.slider, CRect(96, 0, 100, 100));
    split.Place(split.right, CRect(100, 0, 200, 100));
    struct Case {
        int offset;
        CRect left, right;
    } cases[] = {
        {20, CRect(0, 0, 116, 100), CRect(120, 0, 200, 100)},
        // The part that shrinks keeps its minimum; the drag limits keep the
        // other from growing over it.
        {-80, CRect(0, 0, 30, 100), CRect(20, 0, 200, 100)},
        {200, CRect(0, 0, 296, 100), CRect(170, 0, 200, 100)},
    };
    for (const Case& c : cases) {
        split.Place(split.left, CRect(0, 0, 96, 100));
        split.Place(split.right, CRect(100, 0, 200, 100));
        EXPECT_EQ(split.node->OnMoveInternalSlider(c.offset, NULL), c.offset);
        EXPECT_EQ(split.site.ClientRect(split.left), c.left)
            << c.offset << " " << BarContainerRectText(split.site.ClientRect(split.left));
        EXPECT_EQ(split.site.ClientRect(split.right), c.right)
            << c.offset << " " << BarContainerRectText(split.site.ClientRect(split.right));
    }
}

// ---------------------------------------------------------------- taking bars out and back

// A bar, another to its right, and a third below the second.
struct ThreeBars {
    DockSite site;
    TestDockingBar* a = nullptr;
    TestDockingBar* b = nullptr;
    TestDockingBar* c = nullptr;
    ThreeBars() {
        a = site.AddBar(CRect(0, 0, 200, 200));
        b = site.AddBar(CRect(0, 0, 200, 200));
        c = site.AddBar(CRect(0, 0, 200, 200));
        site.manager.AddControlBar(a);
        ok = site.manager.InsertControlBar(b, a, CBRS_ALIGN_RIGHT) &&
             site.manager.InsertControlBar(c, b, CBRS_ALIGN_BOTTOM);
    }
    BOOL ok = FALSE;
};

// The three bars, and the node that holds the third below the second.
class BarContainerTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok);
        lower = manager.FindContainer(tree.c, isLeft);
        ASSERT_NE(lower, nullptr);
    }
    ThreeBars tree;
    CRuzaBarContainerManager& manager = tree.site.manager;
    BOOL isLeft = FALSE;
    CRuzaBarContainer* lower = nullptr;
};

TEST_F(BarContainerTree, ARemovedBarLeavesItsNodeToCollapse) {
    ASSERT_EQ(manager.GetNodeCount(), 3);
    CRuzaSlider* lowerSlider = lower->GetSlider();
    const HWND lowerSliderWindow = lowerSlider->GetSafeHwnd();
    const CRect lowerRect = [&] {
        CRect rect;
        lower->GetContainerRect(rect);
        tree.site.frame->ScreenToClient(rect);
        return rect;
    }();

    // A node a recent position remembers stays with one part.
    lower->AddRef();
    ASSERT_TRUE(manager.RemoveControlBar(tree.c));
    EXPECT_EQ(manager.GetBarCount(), 2);
    // The bar above takes the node's whole place.
    EXPECT_EQ(tree.site.ClientRect(tree.b), lowerRect);
    // The removed bar remembers the group's bars, itself included.
    EXPECT_EQ(tree.c->RecentDockInfo().GetRecentListOfBars(TRUE).GetCount(), 3);
    manager.GetRootContainer()->ReleaseEmptyContainers();
    EXPECT_EQ(manager.GetNodeCount(), 3);
    EXPECT_FALSE(lower->IsDisposed());

    // Released, it collapses: its bar moves up, its slider goes.
    const INT_PTR pending = CRuzaBarContainer::PendingContainerDeletes().GetCount();
    EXPECT_EQ(lower->Release(), 0);
    EXPECT_EQ(manager.GetNodeCount(), 2);
    EXPECT_TRUE(lower->IsDisposed());
    EXPECT_EQ(CRuzaBarContainer::PendingContainerDeletes().GetCount(), pending + 1);
    EXPECT_FALSE(::IsWindow(lowerSliderWindow));
    EXPECT_EQ(manager.GetSliders().GetCount(), 1);
    CRuzaBarContainer* node = manager.FindContainer(tree.b, isLeft);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(isLeft);
    EXPECT_EQ(node->GetLeftBar(), tree.a);
    EXPECT_EQ(node->GetParentContainer(), manager.GetRootContainer());
}

TEST_F(BarContainerTree, ABarComesBackToItsRememberedNode) {
    const CRect bBefore = tree.site.ClientRect(tree.b);
    const CRect cBefore = tree.site.ClientRect(tree.c);
    const CRect sliderBefore = tree.site.ClientRect(lower->GetSlider());

    // The split as shares first (48 to 52), then the bar's place.
    manager.GetRootContainer()->CalcRecentPercents();
    manager.StoreRecentDockInfo(tree.c);
    EXPECT_EQ(lower->GetRefCount(), 1);
    EXPECT_EQ(tree.c->RecentDockInfo().GetRecentDockedPercent(TRUE), 52);
    ASSERT_TRUE(manager.RemoveControlBar(tree.c));
    tree.c->ShowWindow(SW_HIDE);
    manager.GetRootContainer()->ReleaseEmptyContainers();
    ASSERT_FALSE(lower->IsDisposed());

    tree.c->ShowWindow(SW_SHOW);
    EXPECT_EQ(manager.AddRecentControlBar(tree.c, lower), tree.c);
    EXPECT_EQ(tree.site.ClientRect(tree.b), bBefore) << BarContainerRectText(tree.site.ClientRect(tree.b)) << " was "
                                                     << BarContainerRectText(bBefore);
    EXPECT_EQ(tree.site.ClientRect(tree.c), cBefore) << BarContainerRectText(tree.site.ClientRect(tree.c)) << " was "
                                                     << BarContainerRectText(cBefore);
    EXPECT_EQ(tree.site.ClientRect(lower->GetSlider()), sliderBefore)
        << BarContainerRectText(tree.site.ClientRect(lower->GetSlider())) << " was "
        << BarContainerRectText(sliderBefore);
    EXPECT_TRUE(lower->GetSlider()->IsWindowVisible());
    // Back in the list after the bar that came before it.
    EXPECT_EQ(manager.GetBarCount(), 3);
    EXPECT_EQ(manager.GetBars().GetTail(), tree.c);
    CRuzaBarContainer* node = manager.FindContainer(tree.c, isLeft);
    EXPECT_EQ(node, lower);
    EXPECT_FALSE(isLeft);

    // A node no longer in the tree takes nothing.
    CRuzaBarContainer stranger(&manager);
    EXPECT_EQ(manager.AddRecentControlBar(tree.c, &stranger), nullptr);
}

// A bar brought back to a node left empty: the node gets no slider of its
// own from its saved one; only its ancestors below the root would.
TEST_F(BarContainerTree, AnEmptyRememberedNodeGetsNoSliderOfItsOwn) {
    lower->AddRef();  // a recent position remembers it
    manager.StoreRecentDockInfo(tree.c);
    for (TestDockingBar* bar : {tree.b, tree.c}) {
        ASSERT_TRUE(manager.RemoveControlBar(bar));
        bar->ShowWindow(SW_HIDE);
    }
    ASSERT_FALSE(lower->IsDisposed());
    ASSERT_TRUE(lower->IsEmpty());
    if (CRuzaSlider* slider = lower->GetSlider()) {
        lower->SetSlider(nullptr);
        slider->DestroyWindow();
    }
    CRuzaDockingTestPeer::SetSavedSlider(*lower, CRuzaSlider::kStyleHorizontal, CRect(200, 100, 400, 104));
    tree.c->ShowWindow(SW_SHOW);
    manager.AddRecentControlBar(tree.c, lower);
    EXPECT_EQ(lower->GetSlider(), nullptr);
    lower->Release();
}

TEST_F(BarContainerTree, CopyingMovesTheVisiblePartsOnly) {
    tree.c->ShowWindow(SW_HIDE);
    manager.GetRootContainer()->CheckSliderVisibility();
    CRuzaSlider* hiddenSlider = lower->GetSlider();
    ASSERT_FALSE(hiddenSlider->IsWindowVisible());

    std::unique_ptr<CRuzaBarContainer> copy(manager.GetRootContainer()->GetLeftContainer()->CopyContainer(NULL));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLeftBar(), tree.a);
    ASSERT_NE(copy->GetRightContainer(), nullptr);
    EXPECT_EQ(copy->GetRightContainer()->GetLeftBar(), tree.b);
    EXPECT_EQ(copy->GetRightContainer()->GetRightBar(), nullptr);
    EXPECT_EQ(copy->GetRightContainer()->GetSlider(), nullptr);
    EXPECT_EQ(copy->GetRightContainer()->GetParentContainer(), copy.get());
    // The hidden bar and its hidden slider stay in the source.
    EXPECT_EQ(lower->GetRightBar(), tree.c);
    EXPECT_EQ(lower->GetLeftBar(), nullptr);
    EXPECT_EQ(lower->GetSlider(), hiddenSlider);
    // The copy's slider (the visible one) is no longer the source's.
    EXPECT_NE(copy->GetSlider(), nullptr);
    EXPECT_EQ(manager.GetRootContainer()->GetLeftContainer()->GetSlider(), nullptr);
    // The copy does not own the windows: it forgets them before it goes.
    copy->SetBar(NULL, TRUE);
    copy->SetSlider(NULL);
    copy->GetRightContainer()->SetBar(NULL, TRUE);
}

// ---------------------------------------------------------------- a group docked beside a bar

// A bar alone in one group and a second group of two bars side by side,
// both on the same frame.
struct TwoGroups {
    DockSite site;
    CRuzaBarContainerManager source;
    TestDockingBar* a = nullptr;
    TestDockingBar* x = nullptr;
    TestDockingBar* y = nullptr;
    TwoGroups() {
        a = site.AddBar(CRect(0, 0, 200, 100));
        x = site.AddBar(CRect(0, 200, 160, 300));
        y = site.AddBar(CRect(0, 200, 160, 300));
        site.manager.AddControlBar(a);
        source.Create(site.frame, NULL);
        source.AddControlBar(x);
        ok = source.InsertControlBar(y, x, CBRS_ALIGN_RIGHT);
    }
    BOOL ok = FALSE;
};

TEST(BarContainerGroups, AGroupDockedBesideABarTakesHalfItsPlace) {
    TwoGroups groups;
    ASSERT_TRUE(groups.ok);
    ASSERT_TRUE(groups.site.manager.InsertContainerManager(groups.a, CBRS_ALIGN_RIGHT, groups.source, TRUE));
    CRuzaBarContainerManager& manager = groups.site.manager;
    // The bar keeps the left half less the slider; the group lies in the
    // right half, its own split kept.
    EXPECT_EQ(groups.site.ClientRect(groups.a), CRect(0, 0, 96, 100));
    const CRect xRect = groups.site.ClientRect(groups.x);
    const CRect yRect = groups.site.ClientRect(groups.y);
    EXPECT_EQ(xRect.left, 100);
    EXPECT_EQ(yRect.right, 200);
    EXPECT_EQ(xRect.top, 0);
    EXPECT_EQ(yRect.bottom, 100);
    EXPECT_LT(xRect.right, yRect.left);
    // Listed after the target in their order, sliders taken over.
    ASSERT_EQ(manager.GetBarCount(), 3);
    POSITION pos = manager.GetBars().GetHeadPosition();
    EXPECT_EQ(manager.GetBars().GetNext(pos), groups.a);
    EXPECT_EQ(manager.GetBars().GetNext(pos), groups.x);
    EXPECT_EQ(manager.GetBars().GetNext(pos), groups.y);
    EXPECT_EQ(manager.GetSliders().GetCount(), 2);
    for (POSITION each = manager.GetSliders().GetHeadPosition(); each != NULL;)
        EXPECT_EQ(DYNAMIC_DOWNCAST(CRuzaSlider, manager.GetSliders().GetNext(each))->GetContainerManager(), &manager);
    // The source's root came along as a node of one part; it collapses
    // when the group is cleaned up.
    EXPECT_EQ(manager.GetNodeCount(), 4);
    manager.GetRootContainer()->ReleaseEmptyContainers();
    EXPECT_EQ(manager.GetNodeCount(), 3);
    EXPECT_EQ(groups.site.ClientRect(groups.a), CRect(0, 0, 96, 100));
    BOOL isLeft = FALSE;
    CRuzaBarContainer* node = manager.FindContainer(groups.y, isLeft);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetContainerManager(), &manager);
    // The source kept nothing visible.
    EXPECT_TRUE(groups.source.IsEmpty());
    EXPECT_TRUE(groups.source.GetSliders().IsEmpty());
}

TEST(BarContainerGroups, AGroupThatCannotHaveASliderStaysWhereItWas) {
    TwoGroups groups;
    ASSERT_TRUE(groups.ok);
    const CRect xBefore = groups.site.ClientRect(groups.x);
    const CRect yBefore = groups.site.ClientRect(groups.y);
    CRuntimeClass* saved = CRuzaSlider::SliderRuntimeClass;
    CRuzaSlider::SliderRuntimeClass = RUNTIME_CLASS(FailingSlider);
    const BOOL inserted = groups.site.manager.InsertContainerManager(groups.a, CBRS_ALIGN_RIGHT, groups.source, TRUE);
    CRuzaSlider::SliderRuntimeClass = saved;
    EXPECT_FALSE(inserted);
    EXPECT_EQ(groups.site.ClientRect(groups.a), CRect(0, 0, 200, 100));
    EXPECT_EQ(groups.site.ClientRect(groups.x), xBefore);
    EXPECT_EQ(groups.site.ClientRect(groups.y), yBefore);
    EXPECT_EQ(groups.site.manager.GetBarCount(), 1);
    EXPECT_EQ(groups.source.GetBarCount(), 2);
    EXPECT_EQ(groups.source.GetSliders().GetCount(), 1);
    BOOL isLeft = FALSE;
    EXPECT_EQ(groups.source.FindContainer(groups.y, isLeft)->GetContainerManager(), &groups.source);
}

TEST(BarContainerLayout, StretchingAcrossASplitSharesTheChangeBetweenBothParts) {
    SplitNode split(CBRS_ALIGN_RIGHT, CSize(1, 1));
    ASSERT_NE(split.node, nullptr);
    split.Place(split.left, CRect(0, 0, 96, 100));
    split.Place(split.slider, CRect(96, 0, 100, 100));
    split.Place(split.right, CRect(100, 0, 200, 100));
    // Growing the group's trailing edge by 40: the slider moves by half of
    // it plus one, the right part takes the rest.
    split.site.manager.StretchBarContainers(1, TRUE, 40, NULL);
    EXPECT_EQ(split.site.ClientRect(split.left), CRect(0, 0, 117, 100));
    EXPECT_EQ(split.site.ClientRect(split.slider), CRect(117, 0, 121, 100));
    EXPECT_EQ(split.site.ClientRect(split.right), CRect(121, 0, 240, 100));
    // Shrinking it back gives the first layout again.
    split.site.manager.StretchBarContainers(1, FALSE, 40, NULL);
    EXPECT_EQ(split.site.ClientRect(split.left), CRect(0, 0, 96, 100));
    EXPECT_EQ(split.site.ClientRect(split.slider), CRect(96, 0, 100, 100));
    EXPECT_EQ(split.site.ClientRect(split.right), CRect(100, 0, 200, 100));
    // Along the split (the height), both parts and the slider follow.
    split.site.manager.StretchBarContainers(3, TRUE, 30, NULL);
    EXPECT_EQ(split.site.ClientRect(split.left), CRect(0, 0, 96, 130));
    EXPECT_EQ(split.site.ClientRect(split.slider), CRect(96, 0, 100, 130));
    EXPECT_EQ(split.site.ClientRect(split.right), CRect(100, 0, 200, 130));
    // A part never shrinks below its minimum.
    split.site.manager.StretchBarContainers(3, FALSE, 500, NULL);
    EXPECT_EQ(split.site.ClientRect(split.left).Height(), 1);
    EXPECT_EQ(split.site.ClientRect(split.right).Height(), 1);
}

}  // namespace
