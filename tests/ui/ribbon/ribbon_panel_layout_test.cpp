// The layout of a ribbon panel on a memory DC: the shrinking steps of the
// column layout, the levels offered to the category, the one-shot
// collapse, rows with their separators and balancing, the caption and
// launch button, the menu layout, collapsed-button ids and bad input.
#include "tests/ui/ribbon/RibbonPanelTestPeer.h"
#include "RibbonTestSupport.h"
#include "VisualManagerHarness.h"

#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/ZOROZevuziReparator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using ribbontest::FillCategory;
using vmtest::ProbeCanvas;

namespace {

// An element of a fixed size that stays in rows (like a group).
class CRibbonLayoutFixedElement : public CRuzaBaseRibbonElement {
public:
    // m_nID is inherited, so it cannot stand in the initializer list and is assigned in the body.
    CRibbonLayoutFixedElement(UINT id, CSize size) : m_size(size) { m_nID = id; }
    // Ignoring the DC keeps the size independent of fonts, so tests can calculate positions from
    // plain numbers.
    CSize GetRegularSize(CDC*) override { return m_size; }
    // One element answering FALSE is enough to switch its panel from columns to rows, which is how
    // tests choose the row layout.
    BOOL CanBeAlignedByColumn() const override { return FALSE; }

private:
    CSize m_size;
};

// An element of a fixed size that stacks in columns.
class CRibbonLayoutColumnElement : public CRibbonLayoutFixedElement {
public:
    using CRibbonLayoutFixedElement::CRibbonLayoutFixedElement;
    BOOL CanBeAlignedByColumn() const override { return TRUE; }
    // Opens a protected member to the tests. It must be called before the element is added,
    // because the panel looks at the flag on insertion.
    void SetLayoutFlag(int nFlag) { m_nPanelLayoutFlag = nFlag; }
    BOOL GivenWholePanelHeight() const { return m_bWholePanelHeight; }
};

// An element that refuses a panel that cannot collapse.
class CRibbonLayoutRefusingElement : public CRibbonLayoutFixedElement {
public:
    using CRibbonLayoutFixedElement::CRibbonLayoutFixedElement;
    BOOL CanBeAlignedByColumn() const override { return TRUE; }
    BOOL AllowsNonCollapsiblePanel() const override { return FALSE; }
};

// Each test gets a new canvas and category. Panels made during a test stay in that category until
// the fixture is destroyed, so tests may create several and never delete them.
class RibbonPanelLayout : public ::testing::Test {
protected:
    RibbonPanelLayout() : canvas(10, 10) {
        m_old = canvas.DC()->SelectObject(&GetGlobalData().fontRegular);
        FillCategory(category);
    }
    // This body runs before the members are destroyed, so the canvas still has its DC when the
    // font is put back.
    ~RibbonPanelLayout() override { canvas.DC()->SelectObject(m_old); }

    CDC* DC() { return canvas.DC(); }
    // A panel the category owns.
    CRuzaRibbonPanel* NewPanel(LPCTSTR name) {
        auto* panel = new CRuzaRibbonPanel(name);
        // EXPECT is used because an ASSERT returns from the function without a value, which does
        // not compile in one that returns a pointer.
        EXPECT_TRUE(category.AddPanel(panel));
        return panel;
    }
    // A button with a large image (and a small one).
    static CRuzaRibbonButton* Large(UINT id, LPCTSTR text) { return new CRuzaRibbonButton(id, text, 0, 0); }
    // A button with a small image only.
    static CRuzaRibbonButton* Small(UINT id, LPCTSTR text) { return new CRuzaRibbonButton(id, text, 1, -1); }
    // The height the category gives its panels.
    int Height(CRuzaRibbonPanel*) { return category.GetMaxHeight(DC()); }
    // Lays the panel out at a level as the category does.
    void LayAt(CRuzaRibbonPanel* panel, int level, int height) {
        // Both side margins are added to the level's width: a level of 100 with a margin of 4 is
        // laid out in a rectangle 108 wide.
        const int width = panel->GetLevelWidth(level) + 2 * panel->GetHorzMargin();
        panel->Reposition(DC(), CRect(0, 0, width, height));
    }
    int ButtonWidth(CRuzaRibbonPanel* panel) {
        // The text is measured first, so the width follows the font in the DC at the time of the
        // call. Tests compare with this value because no fixed number would hold for every font.
        panel->GetDefaultButton().OnCalcTextSize(DC());
        return panel->GetDefaultButton().GetRegularSize(DC()).cx;
    }

    ProbeCanvas canvas;
    CRuzaRibbonCategory category;

private:
    CFont* m_old;
};

}  // namespace

// Levels are numbered from widest to narrowest, and RecalcWidths must fill them before a test
// reads a level or lays one out. The three texts differ in length, so a column's width can be told
// from a single element's.
TEST_F(RibbonPanelLayout, ShrinkingStepsGoFromLargeToIntermediateColumnThenCollapse) {
    CRuzaRibbonPanel* panel = NewPanel(L"P");
    const std::vector<CString> texts = {L"Paste special", L"Format painter", L"Clear formatting"};
    for (UINT i = 0; i < texts.size(); ++i) ASSERT_TRUE(panel->Add(Large(100 + i, texts[i])));
    const int height = Height(panel);
    panel->RecalcWidths(DC(), height);

    // Widest: three large buttons side by side, columns touching.
    int largeTotal = 0;
    for (int i = 0; i < 3; ++i) {
        // Trying the narrower levels may have left the elements in another mode, so each goes back
        // to its first one before being measured.
        panel->GetElement(i)->SetInitialMode();
        largeTotal += panel->GetElement(i)->GetSize(DC()).cx;
    }
    ASSERT_EQ(panel->GetLevelCount(), 3) << "large, intermediate column, collapsed button";
    EXPECT_EQ(panel->GetLevelWidth(0), largeTotal);
    EXPECT_GT(panel->GetLevelWidth(0), panel->GetLevelWidth(1));
    EXPECT_EQ(panel->GetLevelWidth(2), ButtonWidth(panel));

    LayAt(panel, 0, height);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(panel->GetElement(i)->IsLargeMode()) << i;
    EXPECT_EQ(panel->GetElement(0)->GetLayoutRect().right, panel->GetElement(1)->GetLayoutRect().left)
        << "columns touch";

    // The whole run of three (the rows) goes intermediate and stacks.
    LayAt(panel, 1, height);
    int widest = 0;
    for (int i = 0; i < 3; ++i) {
        const CRuzaBaseRibbonElement* element = panel->GetElement(i);
        EXPECT_TRUE(element->IsIntermediateMode()) << i;
        EXPECT_EQ(element->GetLayoutRect().left, panel->GetElement(0)->GetLayoutRect().left) << i;
        widest = std::max<int>(widest, element->GetLayoutRect().Width());
    }
    // A column is as wide as its widest member, not as the sum: widths of 60, 80 and 70 would make
    // this level 80.
    EXPECT_EQ(panel->GetLevelWidth(1), widest);
    EXPECT_FALSE(panel->IsCollapsed());
    EXPECT_TRUE(panel->IsCaptionValid());
}

TEST_F(RibbonPanelLayout, TheCollapsedFlagCollapsesOnceAndTheNextLayoutShowsTheElements) {
    CRuzaRibbonPanel* panel = NewPanel(L"Clipboard");
    ASSERT_TRUE(panel->Add(Large(1, L"Paste")));
    ASSERT_TRUE(panel->Add(Small(2, L"Cut")));
    const int height = Height(panel);
    panel->RecalcWidths(DC(), height);
    const int last = panel->GetLevelCount() - 1;
    // The collapsed button is the last level. A last index above 0 means there is also an open
    // layout, which the end of this test returns to.
    ASSERT_GT(last, 0);

    // Forcing the collapse moves the current level to the last one at once, but rectangles change
    // only with the layout that follows.
    panel->ForceCollapse();
    EXPECT_EQ(panel->GetCurrentLevel(), last);
    LayAt(panel, last, height);
    EXPECT_TRUE(panel->IsCollapsed());
    // When collapsed, the button covers the whole panel. The caption is no longer valid and all
    // elements get empty rectangles, so neither can be hit or drawn in the old place.
    EXPECT_EQ(panel->GetDefaultButton().GetLayoutRect(), panel->GetRect());
    EXPECT_EQ(panel->GetRect().Width(), ButtonWidth(panel));
    EXPECT_FALSE(panel->IsCaptionValid());
    for (int i = 0; i < panel->GetCount(); ++i) EXPECT_TRUE(panel->GetElement(i)->GetLayoutRect().IsRectEmpty());
    EXPECT_FALSE(CRuzaRibbonPanelTestPeer::IsForceCollapse(*panel)) << "one-shot";

    // The flag was used up by the layout before, so the same panel opens again at level 0 without
    // any call to undo the collapse.
    LayAt(panel, 0, height);
    EXPECT_FALSE(panel->IsCollapsed());
    EXPECT_FALSE(panel->GetElement(0)->GetLayoutRect().IsRectEmpty());
}

TEST_F(RibbonPanelLayout, PanelsThatCannotShrinkOfferOneLevelAndNeverIndexOutside) {
    struct Case {
        const char* name;
        // A plain function pointer works because the lambdas capture nothing. They cast their
        // results because a lambda converts only to a pointer with exactly its own return type.
        CRuzaBaseRibbonElement* (*make)();
        BOOL nonCollapsible;
        int height;  // 0: the panel's own
        // The button's width depends on the font, so -1 holds its place in the table and is
        // replaced before the comparison.
        std::vector<int> levels;  // -1: the collapsed button's width
    };
    const Case cases[] = {
        // Its widest layout is not wider than the collapsed button.
        {"narrow", [] { return (CRuzaBaseRibbonElement*)new CRibbonLayoutColumnElement(7, CSize(22, 22)); }, FALSE, 0,
         {22}},
        // Non-collapsible and too tall: it collapses on the first pass and
        // still offers the one width it took.
        {"too tall, non-collapsible", [] { return (CRuzaBaseRibbonElement*)Large(7, L"Tall"); }, TRUE, 12, {-1}},
        // Collapsible and too tall: only the collapsed button.
        {"too tall, collapsible", [] { return (CRuzaBaseRibbonElement*)Large(7, L"Tall"); }, FALSE, 12, {-1}},
        // A row that never fits below the work-area width.
        {"32767 wide row",
         [] { return (CRuzaBaseRibbonElement*)new CRibbonLayoutFixedElement(7, CSize(32767, 20)); }, FALSE, 0,
         {32767, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaRibbonPanel* panel = NewPanel(L"N");
        ASSERT_TRUE(panel->Add(c.make()));
        CRuzaRibbonPanelTestPeer::SetNonCollapsible(*panel, c.nonCollapsible);
        const int height = c.height != 0 ? c.height : Height(panel);
        panel->RecalcWidths(DC(), height);
        std::vector<int> levels;
        for (int i = 0; i < panel->GetLevelCount(); ++i) levels.push_back(panel->GetLevelWidth(i));
        std::vector<int> expected = c.levels;
        for (int& level : expected)
            if (level == -1) level = ButtonWidth(panel);
        // Comparing whole vectors checks the number of levels as well as their widths, so an extra
        // or missing level fails too.
        EXPECT_EQ(levels, expected);
        panel->ForceCollapse();
        EXPECT_EQ(panel->GetCurrentLevel(), panel->GetLevelCount() - 1);
        EXPECT_GE(panel->GetCurrentLevel(), 0) << "never -1";
        // The minimum is not simply the last level. The narrow panel offers only 22, yet its
        // minimum is the collapsed button's width; a non-collapsible panel answers with its last
        // level instead.
        EXPECT_EQ(panel->GetMinWidth(DC()), c.nonCollapsible ? expected.back() : ButtonWidth(panel));
        LayAt(panel, panel->GetCurrentLevel(), height);
    }
}

TEST_F(RibbonPanelLayout, AnElementThatRefusesNonCollapsibleTurnsTheOptionOff) {
    CRuzaRibbonPanel* panel = NewPanel(L"Options");
    // The option is set before the element arrives, since it is the insertion that clears it.
    CRuzaRibbonPanelTestPeer::SetNonCollapsible(*panel, TRUE);
    ASSERT_TRUE(panel->IsNonCollapsible());
    ASSERT_TRUE(panel->Add(new CRibbonLayoutRefusingElement(3, CSize(30, 20))));
    EXPECT_FALSE(panel->IsNonCollapsible());
    // Reading the stored option as well shows that it was really cleared, not just overruled in
    // the getter's answer.
    EXPECT_FALSE(CRuzaRibbonPanelTestPeer::IsNonCollapsibleOption(*panel));
}

TEST_F(RibbonPanelLayout, AnEmptyPanelIsAsWideAsItsCaptionOrItsButton) {
    // The first name is narrower than the collapsed button and the second much wider, so each side
    // of the maximum decides once.
    for (LPCTSTR name : {L"A", L"A caption far wider than any collapsed button could be"}) {
        SCOPED_TRACE(CStringA(name).GetString());
        CRuzaRibbonPanel* panel = NewPanel(name);
        const int hm = panel->GetHorzMargin();
        const int button = ButtonWidth(panel);
        panel->Reposition(DC(), CRect(0, 0, 200, Height(panel)));
        const int caption = panel->GetCaptionSize(DC()).cx;
        EXPECT_EQ(panel->GetContentWidth(), std::max(caption, button) + hm);
        // The margin is counted once around the button but twice around the caption. With a margin
        // of 4 and a button of 40, a caption of 10 gives a panel 44 wide, while a caption of 200
        // gives 208.
        EXPECT_EQ(panel->GetRect().Width(), caption < button ? button + hm : caption + 2 * hm);
    }
}

TEST_F(RibbonPanelLayout, AThreeRowPanelOffersItsTwoAndThreeRowLayoutsThenTheButton) {
    CRuzaRibbonPanel* panel = NewPanel(L"Font");
    for (UINT i = 0; i < 6; ++i) ASSERT_TRUE(panel->Add(new CRibbonLayoutFixedElement(10 + i, CSize(60, 22))));
    ASSERT_FALSE(panel->IsAlignByColumn()) << "row elements switch the panel to rows";
    const int height = Height(panel);
    panel->RecalcWidths(DC(), height);
    // Six equal elements make two rows of three, then three rows of two, then the button. More
    // rows mean a narrower level, so level 0 is the one with two rows.
    ASSERT_EQ(panel->GetLevelCount(), 3);
    EXPECT_GT(panel->GetLevelWidth(0), panel->GetLevelWidth(1));
    EXPECT_EQ(panel->GetLevelWidth(2), ButtonWidth(panel));
    LayAt(panel, 0, height);
    EXPECT_EQ(panel->GetRowCount(), 2);
    LayAt(panel, 1, height);
    EXPECT_EQ(panel->GetRowCount(), 3);

    // Rows spread over the height: equal gaps above, between and below.
    LayAt(panel, 0, height);
    const int available = height - (panel->GetCaptionSize(DC()).cy + panel->GetVertMargin());
    // Two rows of 22 leave three gaps. With 68 pixels available, each gap is (68 - 44) / 3 = 8, so
    // the first row starts 8 below the margin.
    const int gap = (available - 2 * 22) / 3;
    ASSERT_GT(gap, 0);
    EXPECT_EQ(panel->GetElement(0)->GetLayoutRect().top, panel->GetVertMargin() + gap);
    const CRuzaBaseRibbonElement* secondRow = NULL;
    // The second row is searched for by row number, so the test does not depend on which index
    // happens to start it.
    for (int i = 0; i < panel->GetCount() && secondRow == NULL; ++i)
        if (panel->GetElement(i)->GetRow() == 1) secondRow = panel->GetElement(i);
    ASSERT_NE(secondRow, nullptr);
    // The second row sits one pixel higher than the plain sum. With a gap of 8 it starts at the
    // margin plus 22 + 16 - 1 = 37.
    EXPECT_EQ(secondRow->GetLayoutRect().top, panel->GetVertMargin() + 22 + 2 * gap - 1);

    // Neighbours in a row are one pixel closer than the margin.
    const CRuzaBaseRibbonElement* first = panel->GetElement(0);
    const CRuzaBaseRibbonElement* second = panel->GetElement(1);
    ASSERT_EQ(first->GetRow(), second->GetRow());
    EXPECT_EQ(second->GetLayoutRect().left - first->GetLayoutRect().right, panel->GetHorzMargin() - 1);
}

TEST_F(RibbonPanelLayout, OnlyASeparatorAfterALargeElementShowsInRows) {
    CRuzaRibbonPanel* panel = NewPanel(L"Mixed");
    // Separators count as elements, so the indexes are 0 for the large button, 1 and 3 for the
    // separators, and 2 and 4 for the small elements.
    ASSERT_TRUE(panel->Add(Large(1, L"Big")));
    ASSERT_TRUE(panel->AddSeparator());
    ASSERT_TRUE(panel->Add(new CRibbonLayoutFixedElement(2, CSize(40, 20))));
    ASSERT_TRUE(panel->AddSeparator());
    ASSERT_TRUE(panel->Add(new CRibbonLayoutFixedElement(3, CSize(40, 20))));
    // The height is far more than needed, so lack of room cannot collapse the panel or shrink the
    // large button.
    panel->Reposition(DC(), CRect(0, 0, 600, 32767));
    const CRuzaBaseRibbonElement* large = panel->GetElement(0);
    const CRuzaBaseRibbonElement* afterLarge = panel->GetElement(1);
    const CRuzaBaseRibbonElement* betweenSmall = panel->GetElement(3);
    ASSERT_FALSE(large->GetLayoutRect().IsRectEmpty());
    EXPECT_FALSE(afterLarge->GetLayoutRect().IsRectEmpty());
    EXPECT_EQ(afterLarge->GetLayoutRect().Height(), large->GetLayoutRect().Height()) << "as tall as the large element";
    EXPECT_TRUE(betweenSmall->GetLayoutRect().IsRectEmpty());
    // A large element does not belong to any of the counted rows and carries 999 as its row number
    // instead.
    EXPECT_EQ(large->GetRow(), 999);
    EXPECT_GE(panel->GetElement(2)->GetLayoutRect().left, afterLarge->GetLayoutRect().right)
        << "small rows start after them";
}

TEST_F(RibbonPanelLayout, RowBalancingKeepsTheMeasuredWidthUnlessItSavesMoreThan32Pixels) {
    struct Case {
        int movedWidth;
        BOOL widthChanges;
    };
    for (const Case& c : {Case{10, FALSE}, Case{40, TRUE}}) {
        SCOPED_TRACE(c.movedWidth);
        // An empty name keeps the caption from widening the panel, which would hide the difference
        // balancing makes.
        CRuzaRibbonPanel* panel = NewPanel(L"");
        ASSERT_TRUE(panel->Add(new CRibbonLayoutFixedElement(1, CSize(100, 20))));
        ASSERT_TRUE(panel->Add(new CRibbonLayoutFixedElement(2, CSize(c.movedWidth, 20))));
        ASSERT_TRUE(panel->Add(new CRibbonLayoutFixedElement(3, CSize(10, 20))));
        const int hm = panel->GetHorzMargin();
        // Room for the first two in one row, not for the third.
        const int rowWidth = 100 + hm - 1 + c.movedWidth + hm - 1 + 6;
        // With a margin of 4 and a moved width of 10, two elements and their gaps end at 100 + 3 +
        // 10 + 3 = 116, less 1 is 115. The room is 122, so a third element of 10 does not fit and
        // starts the second row.
        const int unbalanced = 100 + hm - 1 + c.movedWidth + hm - 1 - 1;
        panel->Reposition(DC(), CRect(0, 0, rowWidth + hm, 200));
        ASSERT_EQ(panel->GetRowCount(), 2);
        EXPECT_EQ(panel->GetElement(1)->GetRow(), 1) << "the narrow one moved to the short row";
        // The moved element is placed behind the one already in the short row, so its index is
        // lower although it stands further right.
        EXPECT_GT(panel->GetElement(1)->GetLayoutRect().left, panel->GetElement(2)->GetLayoutRect().left);
        // With a margin of 4, moving the element frees its width plus a gap of 3. For 10 that is
        // 13, not over 32, so the measured width stays; for 40 it is 43, and the panel gets
        // narrower.
        if (c.widthChanges)
            EXPECT_LT(panel->GetContentWidth(), unbalanced);
        else
            EXPECT_EQ(panel->GetContentWidth(), unbalanced);
    }
}

TEST_F(RibbonPanelLayout, ACaptionWiderThanTheElementsCentresThemAndTheLauncherTakesItsCorner) {
    // ID 0 means no launcher, so the same layout is checked with and without one.
    for (UINT launch : {0u, 4242u}) {
        SCOPED_TRACE(launch);
        CRuzaRibbonPanel* panel = NewPanel(L"A caption much wider than its one button");
        panel->GetLaunchButton().SetID(launch);
        ASSERT_TRUE(panel->Add(Small(1, L"X")));
        const int height = Height(panel);
        const CSize caption = panel->GetCaptionSize(DC());
        // Only 40 pixels are offered, but the panel grows to hold its caption. That is why the
        // checks below use the panel's own rectangle and not the one passed in.
        panel->Reposition(DC(), CRect(0, 0, 40, height));
        const CRect element = panel->GetElement(0)->GetLayoutRect();
        const CRect rect = panel->GetRect();
        // The element is centred over the caption, whose width includes the launcher when there is
        // one. A few pixels of tolerance absorb rounding and the small offsets of the layout.
        EXPECT_NEAR(element.CenterPoint().x, rect.left + panel->GetHorzMargin() + caption.cx / 2, 3);
        EXPECT_EQ(panel->GetCaptionRect().top, rect.bottom - caption.cy - 1);
        const CRect launcher = panel->GetLaunchButton().GetLayoutRect();
        if (launch == 0) {
            EXPECT_TRUE(launcher.IsRectEmpty());
        } else {
            EXPECT_EQ(launcher.right, rect.right - 2);
            EXPECT_EQ(launcher.bottom, rect.bottom - 2);
            EXPECT_EQ(launcher.Width(), caption.cy - 1);
            EXPECT_TRUE(panel->GetCaptionRect().PtInRect(launcher.CenterPoint()));
        }
    }
    // The launcher widens the caption by its height and one pixel.
    CRuzaRibbonPanel* plain = NewPanel(L"Same");
    CRuzaRibbonPanel* withLauncher = NewPanel(L"Same");
    withLauncher->GetLaunchButton().SetID(77);
    const CSize a = plain->GetCaptionSize(DC());
    const CSize b = withLauncher->GetCaptionSize(DC());
    // The launcher takes a square as high as the caption plus one pixel: a caption of 30 x 15
    // becomes 30 + 15 + 1 = 46 wide.
    EXPECT_EQ(b.cx, a.cx + a.cy + 1);
}

// Each RecalcWidths measures the caption as it is then (its name, the DC's
// font), as it does for a panel laid out the first time.
TEST_F(RibbonPanelLayout, EachRecalcMeasuresTheCaptionAsItIsThen) {
    auto widths = [&](CRuzaRibbonPanel* panel) {
        panel->RecalcWidths(DC(), Height(panel));
        std::vector<int> levels;
        for (int i = 0; i < panel->GetLevelCount(); ++i) levels.push_back(panel->GetLevelWidth(i));
        return levels;
    };
    const LPCTSTR wide = L"A caption much wider than its one button";
    // Renaming comes before any measuring, so these panels have no earlier caption size to fall
    // back on. They are the reference for a panel that was already measured under another name.
    auto renamedFirst = [&](UINT id) {
        CRuzaRibbonPanel* panel = NewPanel(L"A");
        EXPECT_TRUE(panel->Add(Small(id, L"X")));
        CRuzaRibbonPanelTestPeer::SetName(*panel, wide);
        return panel;
    };
    CRuzaRibbonPanel* panel = NewPanel(L"A");
    ASSERT_TRUE(panel->Add(Small(1, L"X")));
    const std::vector<int> narrow = widths(panel);
    CRuzaRibbonPanelTestPeer::SetName(*panel, wide);
    const std::vector<int> regular = widths(panel);
    EXPECT_EQ(regular, widths(renamedFirst(2)));
    // Guards the comparison above: if the long name did not change the widths, equality with the
    // reference would prove nothing. The bold check below has the same partner.
    EXPECT_NE(regular, narrow);
    CFont* old = DC()->SelectObject(&GetGlobalData().fontBold);
    const std::vector<int> bold = widths(panel);
    EXPECT_EQ(bold, widths(renamedFirst(3)));
    EXPECT_NE(bold, regular);
    DC()->SelectObject(old);
    // Going back to the regular font must bring back the earlier widths, so a measurement in bold
    // leaves no trace either.
    EXPECT_EQ(widths(panel), regular);
}

TEST_F(RibbonPanelLayout, AMenuLayoutGivesItemsTheRectangleOrTheWidestWidth) {
    CRuzaRibbonPanel* panel = NewPanel(L"Menu");
    panel->SetMenuMode(TRUE);
    ASSERT_TRUE(panel->Add(Small(1, L"Short")));
    ASSERT_TRUE(panel->Add(Small(2, L"A much longer item")));
    // An empty rectangle offers no width, so the menu measures its items and gives all of them the
    // width of the longest one.
    panel->Reposition(DC(), CRect(0, 0, 0, 0));
    const int widest = panel->GetContentWidth();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(panel->GetElement(i)->GetLayoutRect().Width(), widest) << i;
    // Here the given width wins: 310 - 10 = 300 for each item, however short its text. Items
    // follow each other downwards without a gap.
    panel->Reposition(DC(), CRect(10, 10, 310, 400));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(panel->GetElement(i)->GetLayoutRect().Width(), 300) << i;
    EXPECT_EQ(panel->GetElement(1)->GetLayoutRect().top, panel->GetElement(0)->GetLayoutRect().bottom);
}

TEST_F(RibbonPanelLayout, CentredAndJustifiedColumnsAndTheFullSizeElement) {
    struct Case {
        BOOL centre, justify;
    };
    for (const Case& c : {Case{FALSE, FALSE}, Case{TRUE, FALSE}, Case{FALSE, TRUE}, Case{TRUE, TRUE}}) {
        // The number encodes the case: 2 for centred, 1 for justified, 3 for both.
        SCOPED_TRACE(c.centre * 2 + c.justify);
        CRuzaRibbonPanel* panel = NewPanel(L"Cols");
        CRuzaRibbonPanelTestPeer::SetCenterColumnVert(*panel, c.centre);
        CRuzaRibbonPanelTestPeer::SetJustifyColumns(*panel, c.justify);
        ASSERT_TRUE(panel->Add(new CRibbonLayoutColumnElement(1, CSize(30, 20))));
        ASSERT_TRUE(panel->Add(new CRibbonLayoutColumnElement(2, CSize(50, 20))));
        const int height = Height(panel);
        panel->Reposition(DC(), CRect(0, 0, 400, height));
        const CRect first = panel->GetElement(0)->GetLayoutRect();
        const CRect second = panel->GetElement(1)->GetLayoutRect();
        ASSERT_EQ(first.left, second.left) << "one column";
        // The elements are 30 and 50 wide, so their rectangles are equally wide only if the column
        // was justified.
        EXPECT_EQ(first.Width() == second.Width(), c.justify);
        const int freeHeight = height - panel->GetCaptionSize(DC()).cy - 2 * panel->GetVertMargin();
        // The column is 2 * 20 = 40 high. With 66 free pixels, centring moves it (66 - 40) / 2 =
        // 13 below the margin; otherwise it starts at the margin itself.
        const int expectedTop = c.centre ? panel->GetVertMargin() + (freeHeight - 40) / 2 : panel->GetVertMargin();
        EXPECT_EQ(first.top, expectedTop);
        EXPECT_EQ(second.top, first.bottom);
    }
    // One element that takes the panel's layout flag gets the whole width.
    CRuzaRibbonPanel* full = NewPanel(L"Full");
    // Both the panel's option and the element's flag are in place before Add, because the panel
    // hands out its whole height during insertion.
    CRuzaRibbonPanelTestPeer::SetFullSizeElements(*full, TRUE);
    auto* wide = new CRibbonLayoutColumnElement(3, CSize(30, 20));
    wide->SetLayoutFlag(1);
    ASSERT_TRUE(full->Add(wide));
    EXPECT_TRUE(wide->GivenWholePanelHeight()) << "given on insertion";
    full->Reposition(DC(), CRect(0, 0, 300, Height(full)));
    // Only one margin is subtracted from the 300 given, so with a margin of 4 the element is 296
    // wide instead of its own 30.
    EXPECT_EQ(wide->GetLayoutRect().Width(), 300 - full->GetHorzMargin());
}

TEST_F(RibbonPanelLayout, ColumnHelpersIgnoreBadRanges) {
    CRuzaRibbonPanel* panel = NewPanel(L"C");
    ASSERT_TRUE(panel->Add(Small(1, L"One")));
    ASSERT_TRUE(panel->Add(Small(2, L"Two longer")));
    panel->Reposition(DC(), CRect(0, 0, 400, Height(panel)));
    const CRect first = panel->GetElement(0)->GetLayoutRect();
    // The pairs are first and last index, both inclusive. With two elements they stand for a
    // reversed range, a start below zero and an end past the last element; each must leave the
    // layout as it was.
    for (auto range : {std::pair{1, 0}, std::pair{-1, 1}, std::pair{0, 2}}) {
        panel->JustifyColumn(range.first, range.second);
        panel->CenterColumnVert(range.first, range.second, 10);
        EXPECT_EQ(panel->GetElement(0)->GetLayoutRect(), first);
    }
    // The same helper with a good range does change the widths, so the calls above really were
    // refused and did not just have nothing to do.
    panel->JustifyColumn(0, 1);
    EXPECT_EQ(panel->GetElement(0)->GetLayoutRect().Width(), panel->GetElement(1)->GetLayoutRect().Width());
}

TEST(RibbonPanelIds, CollapsedButtonsCountDownFromMinusTenAndSkipTheBarsOwnIds) {
    // The counter is static and shared by all panels in the process, so its value is put back
    // before the checks and other tests keep their numbering.
    const int saved = CRuzaRibbonPanel::GetNextDefaultButtonID();
    CRuzaRibbonPanel::SetNextDefaultButtonID(-10);
    std::vector<int> ids;
    for (int i = 0; i < 94; ++i) {
        CRuzaRibbonPanel panel(L"p");
        // The ID comes back unsigned, so the cast restores the negative number.
        ids.push_back((int)panel.GetDefaultButton().GetID());
    }
    CRuzaRibbonPanel::SetNextDefaultButtonID(saved);
    EXPECT_EQ(ids[0], -10);
    EXPECT_EQ(ids[91], -101);
    // Panels 0 to 91 take -10 to -101. The next seven numbers, -102 to -108, are skipped, so panel
    // 92 gets -109.
    EXPECT_EQ(ids[92], -109);
    EXPECT_EQ(ids[93], -110);
    for (int id : ids) EXPECT_FALSE(id <= -102 && id >= -108) << id;
}

TEST(RibbonPanelNames, TheLineFeedGivesTheCollapsedButtonItsKeysAndNamesOfAnySizeLayOut) {
    CRuzaRibbonPanel panel(L"Clipboard\nZC");
    EXPECT_EQ(CRuzaRibbonPanelTestPeer::GetName(panel), CString(L"Clipboard"));
    EXPECT_EQ(panel.GetDefaultButton().GetKeys(), CString(L"ZC"));
    EXPECT_EQ(panel.GetDefaultButton().GetText(), CString(L"Clipboard"));

    ProbeCanvas canvas(10, 10);
    CFont* old = canvas.DC()->SelectObject(&GetGlobalData().fontRegular);
    CString huge;
    for (int i = 0; i < 10000; ++i) huge += (WCHAR)(L'a' + i % 26);
    // The names are an escaped and a plain ampersand, a line feed with nothing on either side,
    // 10000 characters and no text at all. The only demands are at least one level and a width
    // that is not negative.
    for (const CString& name : {CString(L"&&Amp & more"), CString(L"\n"), huge, CString()}) {
        CRuzaRibbonPanel named(name);
        ASSERT_TRUE(named.Add(new CRuzaRibbonButton(1, L"Go")));
        named.RecalcWidths(canvas.DC(), 80);
        EXPECT_GE(named.GetLevelCount(), 1);
        named.Reposition(canvas.DC(), CRect(0, 0, named.GetLevelWidth(0) + 8, 80));
        EXPECT_GE(named.GetRect().Width(), 0);
    }
    canvas.DC()->SelectObject(old);
}

TEST_F(RibbonPanelLayout, ZeroAndFiveThousandElementsLayOutWithoutHanging) {
    CRuzaRibbonPanel* empty = NewPanel(L"Empty");
    empty->RecalcWidths(DC(), Height(empty));
    EXPECT_GE(empty->GetLevelCount(), 1);

    CRuzaRibbonPanel* zero = NewPanel(L"Zero");
    // An element may be zero pixels wide. It keeps that width in the layout, and the panel is
    // still at least as wide as its caption.
    ASSERT_TRUE(zero->Add(new CRibbonLayoutColumnElement(8, CSize(0, 20))));
    zero->RecalcWidths(DC(), Height(zero));
    ASSERT_GE(zero->GetLevelCount(), 1);
    LayAt(zero, 0, Height(zero));
    EXPECT_EQ(zero->GetElement(0)->GetLayoutRect().Width(), 0);
    EXPECT_GE(zero->GetRect().Width(), zero->GetCaptionSize(DC()).cx);

    CRuzaRibbonPanel* many = NewPanel(L"Many");
    for (UINT i = 0; i < 5000; ++i) ASSERT_TRUE(many->Add(Small(1000 + i, L"Item")));
    const int height = Height(many);
    many->RecalcWidths(DC(), height);
    ASSERT_GE(many->GetLevelCount(), 1);
    // However many elements there are, the last level is still the collapsed button, so a very
    // full panel can always be reduced to it.
    EXPECT_EQ(many->GetLevelWidth(many->GetLevelCount() - 1), ButtonWidth(many));
    LayAt(many, many->GetLevelCount() - 1, height);
}

TEST_F(RibbonPanelLayout, APanelRefusesAnElementItAlreadyOwns) {
    CRuzaRibbonPanel* panel = NewPanel(L"Own");
    CRuzaRibbonButton* button = Small(1, L"Once");
    ASSERT_TRUE(panel->Add(button));
    // A panel deletes what it owns, so a second entry for the same button would lead to a double
    // delete. Add and Insert both refuse, and the count stays at 1.
    EXPECT_FALSE(panel->Add(button));
    EXPECT_FALSE(panel->Insert(button, 0));
    EXPECT_EQ(panel->GetCount(), 1);
    CRuzaRibbonPanel* other = NewPanel(L"Other");
    // The button already belongs to the first panel. Accepting it here would leave two owners that
    // each delete it.
    EXPECT_FALSE(other->Add(button)) << "two owners";
    EXPECT_EQ(other->GetCount(), 0);
}

TEST_F(RibbonPanelLayout, RectanglesOfNoSizeCollapseAndHugeOnesShowEveryElementInside) {
    struct Kind {
        const char* name;
        void (*fill)(CRuzaRibbonPanel*);
    };
    const Kind kinds[] = {
        {"columns",
         [](CRuzaRibbonPanel* p) {
             for (UINT i = 0; i < 4; ++i) p->Add(Large(10 + i, L"Large"));
         }},
        {"rows",
         [](CRuzaRibbonPanel* p) {
             for (UINT i = 0; i < 4; ++i) p->Add(new CRibbonLayoutFixedElement(10 + i, CSize(50, 22)));
         }},
    };
    struct Size {
        int width, height;
        BOOL collapsed;
    };
    // Any side of zero collapses the panel, as does a width of one pixel at a normal height. The
    // last size has far more room than needed and must open it.
    const Size sizes[] = {{0, 0, TRUE}, {0, 90, TRUE}, {200, 0, TRUE}, {1, 90, TRUE}, {32767, 32767, FALSE}};
    for (const Kind& kind : kinds) {
        for (const Size& size : sizes) {
            SCOPED_TRACE(::testing::Message() << kind.name << " " << size.width << " x " << size.height);
            // A new panel for each size keeps the result from depending on the layout before it.
            CRuzaRibbonPanel* panel = NewPanel(L"Bad sizes");
            kind.fill(panel);
            panel->Reposition(DC(), CRect(0, 0, size.width, size.height));
            // Collapsed: only the button (of no height for no height).
            EXPECT_EQ(panel->IsCaptionValid(), !size.collapsed);
            if (size.collapsed) {
                EXPECT_EQ(panel->GetDefaultButton().GetLayoutRect(), panel->GetRect());
                // The button's width wins over the width passed in, even if that was 0 or 200.
                EXPECT_EQ(panel->GetRect().Width(), ButtonWidth(panel));
                EXPECT_TRUE(panel->GetCaptionRect().IsRectEmpty());
                for (int i = 0; i < panel->GetCount(); ++i)
                    EXPECT_TRUE(panel->GetElement(i)->GetLayoutRect().IsRectEmpty()) << i;
                continue;
            }
            EXPECT_LT(panel->GetRect().Width(), 32767) << "as wide as its elements";
            for (int i = 0; i < panel->GetCount(); ++i) {
                const CRect element = panel->GetElement(i)->GetLayoutRect();
                EXPECT_FALSE(element.IsRectEmpty()) << i;
                CRect inside;
                // The intersection equals the element only if the element lies completely inside
                // the panel, so one comparison covers all four edges.
                EXPECT_TRUE(inside.IntersectRect(element, panel->GetRect()) && inside == element) << i;
            }
        }
    }
}

// A floaty panel has no caption and no finishing step: it keeps the
// rectangle it is given, wider or narrower than its row of elements.
TEST_F(RibbonPanelLayout, AFloatyPanelKeepsTheRectangleItIsGiven) {
    CRuzaRibbonPanel* panel = NewPanel(L"Floaty");
    panel->SetFloatyMode(TRUE);
    panel->Add(Small(101, L"One"));
    panel->Add(Small(102, L"Two"));
    // The second rectangle is smaller and starts elsewhere, so a panel that held on to its first
    // rectangle would fail on the second pass.
    for (const CRect rect : {CRect(10, 20, 400, 70), CRect(0, 0, 300, 40)}) {
        panel->Reposition(DC(), rect);
        EXPECT_EQ(panel->GetRect(), rect);
        // Keeping the given rectangle must not cost the layout: the second button still has to get
        // a place of its own.
        EXPECT_FALSE(panel->GetElement(1)->GetLayoutRect().IsRectEmpty());
    }
}
