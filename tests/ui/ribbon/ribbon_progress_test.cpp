// The ribbon progress bar's geometry, range, sizes, drawing and
// accessibility, and the separator's sizes, orientation and drawing.
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

#include <climits>

using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

// Records the separator lines it is asked for.
class CSeparatorProbe : public CRuzaVisualManager {
    // The test installs this manager by its runtime class, so the class must support dynamic
    // creation.
    DECLARE_DYNCREATE(CSeparatorProbe)
public:
    // One recorded request. The gutter flag is copied while the call runs, because the separator
    // may put the flag back as soon as the call returns.
    struct Call {
        CRuzaBaseControlBar* bar;
        CRect rect;
        BOOL horizontal;
        BOOL noGutter;
    };
    // Static because the test hands over a class and holds no instance of its own. The list
    // outlives the manager and has to be cleared before a new run of requests.
    static std::vector<Call> calls;
    // Draws nothing and does not call the base. A bar that is no panel menu bar, such as the
    // ribbon itself, makes the downcast give NULL and is recorded with noGutter FALSE.
    void OnDrawSeparator(CDC*, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) override {
        CRuzaRibbonPanelMenuBar* menu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenuBar, bar);
        calls.push_back({bar, rect, horizontal, menu != NULL ? menu->m_bDisableSideBarInXPMode : FALSE});
    }
};
IMPLEMENT_DYNCREATE(CSeparatorProbe, CRuzaVisualManager)
std::vector<CSeparatorProbe::Call> CSeparatorProbe::calls;

namespace {

CRect Progress(CRuzaRibbonProgressBar& bar, const CRect& rectBar) {
    CRect rect;
    bar.GetProgressRect(rectBar, rect);
    return rect;
}

class RibbonProgress : public testing::Test {
protected:
    void SetUp() override { SysColorTags::Apply(); }
    // The scale is global and would reach the tests that follow. It is reset here as well as in
    // the sizes test, since a failed ASSERT leaves a test before its own reset.
    void TearDown() override {
        GetGlobalData().dpiScale = 1.0;
        SysColorTags::Restore();
    }
};

}  // namespace

TEST_F(RibbonProgress, FilledPartByPositionInEitherDirection) {
    struct Case {
        int min, max, pos;
        BOOL vertical;
        CRect bar;
        CRect expected;
    };
    // A vertical bar fills from the bottom: 25 of 100 on a height of 40 is 10, so the top is 40 -
    // 10 = 30. For the whole int span the position is 2^31 above the minimum and the span is 2^32
    // - 1; multiplied by a width of 1000 this needs more than 32 bits and comes to 500. The last
    // case is 3/4 of 2000, 1500 up from the bottom, so the top is 500.
    const Case cases[] = {
        {0, 100, 50, FALSE, CRect(10, 0, 110, 10), CRect(10, 0, 60, 10)},
        {0, 100, 25, TRUE, CRect(0, 0, 10, 40), CRect(0, 30, 10, 40)},
        {0, 100, 100, FALSE, CRect(0, 0, 100, 10), CRect(0, 0, 100, 10)},
        {0, 1, 1, FALSE, CRect(0, 0, 100, 10), CRect(0, 0, 100, 10)},
        // The whole int span: the products stay exact.
        {INT_MIN, INT_MAX, 0, FALSE, CRect(0, 0, 1000, 10), CRect(0, 0, 500, 10)},
        {INT_MIN, INT_MAX, INT_MAX, FALSE, CRect(0, 0, 1000, 10), CRect(0, 0, 1000, 10)},
        {-2000000000, 2000000000, 1000000000, TRUE, CRect(0, 0, 10, 2000), CRect(0, 500, 10, 2000)},
    };
    for (const Case& c : cases) {
        CRuzaRibbonProgressBar bar(1, 100, 22, c.vertical);
        // The range goes first because SetPos clamps to the range in force. With the default
        // 0..100 a position such as 1000000000 would be cut to 100.
        bar.SetRange(c.min, c.max);
        bar.SetPos(c.pos, FALSE);
        EXPECT_EQ(Progress(bar, c.bar), c.expected) << c.min << ".." << c.max << " at " << c.pos;
    }

    // An empty range or bar gives nothing.
    CRuzaRibbonProgressBar bar;
    // The two ends are equal, so there is no span to divide by.
    bar.SetRange(5, 5);
    EXPECT_TRUE(Progress(bar, CRect(0, 0, 100, 10)).IsRectEmpty());
    bar.SetRange(0, 100);
    EXPECT_TRUE(Progress(bar, CRect(0, 0, 0, 10)).IsRectEmpty());
}

// A new bar has the range 0..100. SetPos clamps to the range, while SetRange leaves the position
// alone, so the two can disagree until the next SetPos.
TEST_F(RibbonProgress, RangeAndPosition) {
    CRuzaRibbonProgressBar bar;
    bar.SetPos(-5, FALSE);
    EXPECT_EQ(bar.GetPos(), 0);
    bar.SetPos(500, FALSE);
    EXPECT_EQ(bar.GetPos(), 100);
    bar.SetRange(0, 50);
    EXPECT_EQ(bar.GetPos(), 100) << "the range alone never moves the position";
    // An inverted range is kept as given (a progress control may hold one)
    // and shows no progress, whatever the position.
    bar.SetRange(80, 10);
    EXPECT_EQ(bar.GetRangeMin(), 80);
    EXPECT_EQ(bar.GetRangeMax(), 10);
    EXPECT_EQ(bar.GetPos(), 100) << "the range alone never moves the position";
    CRect nothing;
    bar.GetProgressRect(CRect(0, 0, 100, 10), nothing);
    EXPECT_TRUE(nothing.IsRectEmpty());
    // With the range 80..10 the position 20 becomes max(20, 80) = 80 and then min(80, 10) = 10.
    // Clamping in the other order would end at 80.
    bar.SetPos(20, FALSE);
    EXPECT_EQ(bar.GetPos(), 10) << "raised to the lower end, then lowered to the upper";
    bar.SetRange(0, 50);
    bar.SetPos(20, FALSE);
    EXPECT_EQ(bar.GetPos(), 20);

    // A position left outside a range set later fills nothing or the whole
    // bar, never an inverted rectangle.
    const CRect horizontal(10, 10, 110, 20);
    CRect filled;
    // The position is still 20, below the new minimum: the rectangle collapses onto the left edge,
    // with left and right both 10.
    bar.SetRange(50, 100);
    bar.GetProgressRect(horizontal, filled);
    EXPECT_EQ(filled, CRect(10, 10, 10, 20));
    // Now 20 lies above the maximum of 10, and the fill stops at the bar's right edge.
    bar.SetRange(0, 10);
    bar.GetProgressRect(horizontal, filled);
    EXPECT_EQ(filled, horizontal);
    CRuzaRibbonProgressBar upright(1, 100, 22, TRUE);
    // The position has to be set while 0..100 still holds; after SetRange(50, 100) it would be
    // raised to 50. An upright bar collapses onto its bottom edge, 110.
    upright.SetPos(20, FALSE);
    upright.SetRange(50, 100);
    const CRect vertical(10, 10, 20, 110);
    upright.GetProgressRect(vertical, filled);
    EXPECT_EQ(filled, CRect(10, 110, 20, 110));
}

TEST_F(RibbonProgress, InfiniteBlockTravelsWithThePosition) {
    CRuzaRibbonProgressBar bar;
    bar.SetInfiniteMode(TRUE);
    const CRect rectBar(0, 0, 100, 10);
    bar.SetPos(0, FALSE);
    CRect block = Progress(bar, rectBar);
    EXPECT_EQ(block.left, 0);
    EXPECT_EQ(block.right, 0);
    // The expected block is 16 wide. Grown by 16 at both ends the bar runs from -16 to 116, which
    // is 132 long; half of that is 66, so the block covers 50 to 66. At position 0 it lies wholly
    // before the bar and is cut to nothing.
    bar.SetPos(50, FALSE);
    EXPECT_EQ(Progress(bar, rectBar), CRect(50, 0, 66, 10));
    // 88% of 132 is 116, which puts the start at 100, the bar's right edge, so no width is left.
    bar.SetPos(88, FALSE);
    block = Progress(bar, rectBar);
    EXPECT_LE(block.Width(), 0);

    // The sizes given to the constructor are zero on purpose: the block is worked out from the
    // rectangle passed in.
    CRuzaRibbonProgressBar vertical(0, 0, 0, TRUE);
    vertical.SetInfiniteMode(TRUE);
    // The grown bar runs from -30 to 120, 150 long. Half of it, 75, is measured from the bottom:
    // 120 - 75 = 45 is the block's lower edge and 45 - 30 = 15 its upper one.
    vertical.SetPos(50, FALSE);
    // Block min(3 * 10, 90 / 3) = 30; the bar grown by 30 at both ends.
    EXPECT_EQ(Progress(vertical, CRect(0, 0, 10, 90)), CRect(0, 15, 10, 45));
}

TEST_F(RibbonProgress, SizesAndQuickAccessCopies) {
    CRuzaRibbonProgressBar bar;
    EXPECT_EQ(bar.GetRegularSize(NULL), CSize(100, 22));
    // The width stays as given and the height grows by less than the factor: 22 * 1.5 would be 33.
    GetGlobalData().dpiScale = 1.5;
    EXPECT_EQ(bar.GetRegularSize(NULL), CSize(100, 28));
    GetGlobalData().dpiScale = 1.0;

    CRuzaRibbonProgressBar vertical(5, 30, 120, TRUE);
    EXPECT_EQ(vertical.GetRegularSize(NULL), CSize(30, 120));
    EXPECT_TRUE(vertical.IsVertical());
    // The toolbar copy of an upright bar lies down: width and height change places, 30 x 120 to
    // 120 x 30. The caller owns the copy and deletes it below.
    CRuzaBaseRibbonElement* copy = vertical.CreateQATCopy();
    ASSERT_NE(copy, nullptr);
    CRuzaRibbonProgressBar* onToolbar = DYNAMIC_DOWNCAST(CRuzaRibbonProgressBar, copy);
    ASSERT_NE(onToolbar, nullptr);
    EXPECT_EQ(onToolbar->GetRegularSize(NULL), CSize(120, 30));
    EXPECT_FALSE(onToolbar->IsVertical());
    onToolbar->SetPos(50, FALSE);
    EXPECT_EQ(Progress(*onToolbar, CRect(0, 0, 100, 10)), CRect(0, 0, 50, 10));
    EXPECT_FALSE(onToolbar->IsTabStop());
    EXPECT_FALSE(onToolbar->CanBeStretched());
    delete copy;
}

TEST_F(RibbonProgress, DrawsItsBarInsideAFiveDotMargin) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    ASSERT_NE(vm, nullptr);
    ProbeCanvas canvas(140, 40);
    CRuzaRibbonProgressBar bar;
    // The margin of 5 on each side turns (10, 5, 130, 35) into (15, 10, 125, 30), the area checked
    // below.
    bar.SetRect(CRect(10, 5, 130, 35));
    bar.SetPos(50, FALSE);
    bar.OnDraw(canvas.DC());
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(15, 10, 125, 30)));
    EXPECT_FALSE(canvas.UntouchedInside(CRect(15, 10, 125, 30)));

    canvas.Clear();
    // With an empty range even the bar's frame is left out, so the canvas stays as cleared.
    bar.SetRange(3, 3);
    bar.OnDraw(canvas.DC());
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 140, 40)));
}

TEST_F(RibbonProgress, AccessibleValueIsThePosition) {
    CRuzaRibbonProgressBar bar;
    bar.SetPos(42, FALSE);
    CRuzaAccessibilityData data;
    ASSERT_TRUE(bar.GetAccData(NULL, data));
    EXPECT_EQ(data.m_strAccValue, CString(_T("42")));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_PROGRESSBAR);
    EXPECT_EQ(data.m_dwAccState, 0u);
    EXPECT_TRUE(data.m_strAccDefAction.IsEmpty());
}

TEST_F(RibbonProgress, SeparatorsSizesOrientationAndLines) {
    CZOROZevuziReparator separator;
    EXPECT_EQ(separator.GetRegularSize(NULL), CSize(4, 4));
    separator.SetCompactMode(TRUE);
    EXPECT_EQ(separator.GetSize(NULL), CSize(4, 4));
    EXPECT_FALSE(separator.IsTabStop());
    EXPECT_FALSE(separator.IsHorizontal());
    // Becoming a sub-item turns the separator horizontal. The toolbar copy takes that over, while
    // one made through the runtime class starts out vertical.
    separator.OnAddAsSubItem(NULL);
    EXPECT_TRUE(separator.IsHorizontal());
    CRuzaBaseRibbonElement* copy = separator.CreateQATCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(static_cast<CZOROZevuziReparator*>(copy)->IsHorizontal());
    CObject* made = RUNTIME_CLASS(CZOROZevuziReparator)->CreateObject();
    EXPECT_FALSE(static_cast<CZOROZevuziReparator*>(made)->IsHorizontal());
    delete made;

    // Neither in a popup nor on a ribbon bar: nothing is drawn.
    ProbeCanvas canvas(60, 40);
    separator.SetRect(CRect(10, 0, 20, 40));
    separator.OnDraw(canvas.DC());
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 40)));

    // A quick-access copy: a two-dot strip through the centre, three dots
    // short of either end.
    copy->SetRect(CRect(10, 0, 20, 40));
    copy->OnDraw(canvas.DC());
    // The centre of 10..20 is 15, so the strip covers 14 to 16; vertically 0 + 3 to 40 - 3.
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(14, 3, 16, 37)));
    EXPECT_FALSE(canvas.UntouchedInside(CRect(14, 3, 16, 37)));
    delete copy;

    // In a popup menu bar a line across at the vertical centre, a line of
    // a panel down its middle; the bar's orientation is the other one.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CSeparatorProbe));
    CSeparatorProbe::calls.clear();
    CRuzaRibbonPanelMenuBar menuBar;
    // Set beforehand so that two things show: the first request sees it as it is, and the classic
    // look clears it just for the length of its call.
    menuBar.m_bDisableSideBarInXPMode = TRUE;
    separator.SetParentMenu(&menuBar);
    separator.OnDraw(canvas.DC());
    CRuzaRibbonBar ribbon;
    CZOROZevuziReparator panelLine;
    panelLine.SetParentRibbonBar(&ribbon);
    panelLine.SetRect(CRect(10, 0, 20, 40));
    panelLine.OnDraw(canvas.DC());
    // A classic menu item starts at its text and is drawn with a gutter.
    separator.SetDefaultMenuLook(TRUE);
    separator.OnDraw(canvas.DC());
    ASSERT_EQ(CSeparatorProbe::calls.size(), 3u);
    // The separator is horizontal by now, so its line is one pixel high at the middle of 0..40.
    // The manager is told the orientation of the bar, hence FALSE for a line across and TRUE for
    // the upright panel line, which stops 5 pixels short of both ends.
    EXPECT_EQ(CSeparatorProbe::calls[0].bar, &menuBar);
    EXPECT_EQ(CSeparatorProbe::calls[0].rect, CRect(10, 20, 20, 21));
    EXPECT_FALSE(CSeparatorProbe::calls[0].horizontal);
    EXPECT_TRUE(CSeparatorProbe::calls[0].noGutter);
    EXPECT_EQ(CSeparatorProbe::calls[1].bar, &ribbon);
    EXPECT_EQ(CSeparatorProbe::calls[1].rect, CRect(15, 5, 16, 35));
    EXPECT_TRUE(CSeparatorProbe::calls[1].horizontal);
    const int margin = CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
    EXPECT_EQ(CSeparatorProbe::calls[2].rect.left, 10 + 2 * margin + 2);
    EXPECT_FALSE(CSeparatorProbe::calls[2].noGutter);
    EXPECT_TRUE(menuBar.m_bDisableSideBarInXPMode) << "the flag comes back";
    // The probe would otherwise stay the manager for later tests and swallow their separators.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
}
