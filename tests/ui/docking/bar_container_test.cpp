// Groups of docking bars: splitting a bar's place, the tree that holds the
// parts, the searches for the bar under the cursor and where a dragged bar
// would dock.
#include "afx/afx.h"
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
    DockSite() : frame(new CRuzaFrameWnd) {
        created = frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(kSiteX, kSiteY, kSiteX + 600, kSiteY + 400));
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
    for (const Case& c : cases) {
        DockSite site;
        ASSERT_TRUE(site.created);
        TestDockingBar* target = site.AddBar(CRect(0, 0, 200, 100));
        TestDockingBar* added = site.AddBar(CRect(0, 150, 300, 250));
        site.manager.AddControlBar(target);
        ASSERT_TRUE(site.manager.InsertControlBar(added, target, c.alignment)) << c.alignment;

        EXPECT_EQ(site.ClientRect(target), c.target) << c.alignment;
        EXPECT_EQ(site.ClientRect(added), c.added) << c.alignment;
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
        EXPECT_EQ(site.manager.GetFirstBar(), c.addedIsLeft ? (CWnd*)added : (CWnd*)target) << c.alignment;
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

TEST_F(BarSearch, DockTargetIsABarNearAnEdgeOrNothing) {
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
        EXPECT_EQ(utils.FindDockTarget(&site.manager, c.point, target, alignment, tabArea, caption), c.found)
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
    EXPECT_FALSE(utils.FindDockTarget(nullptr, At(5, 50), target, alignment, tabArea, caption));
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
    CRuzaDockManager& dockManager = site.frame->m_dockManager;
    dockManager.m_pSDManager = new CRuzaSmartDockingManager;
    CRuzaSmartDockingManager& smart = *dockManager.m_pSDManager;
    smart.m_bStarted = TRUE;
    smart.m_bShown = TRUE;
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
        smart.m_nHiliteSideNo = c.marker;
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
    smart.m_nHiliteSideNo = 8;
    EXPECT_EQ(site.manager.ControlBarFromPoint(At(100, 50), 15, TRUE, tabArea, caption), bar);
    EXPECT_TRUE(caption);
    smart.m_nHiliteSideNo = 5;
    EXPECT_EQ(site.manager.ControlBarFromPoint(At(100, 50), 15, TRUE, tabArea, caption), bar);
    EXPECT_FALSE(caption);

    // A bar under the point whose side no group marker names is no target.
    CWnd* target = bar;
    DWORD alignment = 0;
    smart.m_nHiliteSideNo = 2;
    EXPECT_FALSE(utils.FindDockTarget(&site.manager, At(100, 50), target, alignment, tabArea, caption));
    EXPECT_EQ(target, nullptr);
    smart.m_nHiliteSideNo = 6;
    EXPECT_TRUE(utils.FindDockTarget(&site.manager, At(100, 50), target, alignment, tabArea, caption));
    EXPECT_EQ(target, bar);
    EXPECT_EQ(alignment, (DWORD)CBRS_ALIGN_TOP);

    smart.m_bShown = FALSE;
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
    frame->DestroyWindow();
    delete frame;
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
    frame->DestroyWindow();
    delete frame;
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
    frame->DestroyWindow();
    delete frame;
}

}  // namespace
