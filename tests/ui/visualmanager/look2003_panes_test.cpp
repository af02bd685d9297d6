// The gradient look of tab areas and tabs (the slanted style-4 tab among
// them), tasks panes, the grid, the planner, the ribbon, calendar and
// item-list colours and the auxiliary fills and frames.
#include "tests/ui/ribbon/RibbonPanelTestPeer.h"
#include "Look2003Test.h"
#include "tests/ui/ribbon/RibbonBarTestPeer.h"
#include "tests/ui/ribbon/RibbonProgressBarTestPeer.h"

#include "controls/commctrl.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/foundation/RuzaGridColorData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/planner/RuzaPlannerColors.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/ZOROZevuziRlider.h"

using namespace look2003test;

namespace {


class Look2003Panes : public Look2003Test {
protected:
    void SetUp() override {
        Look2003Test::SetUp();
        MakeLook(Scheme::Blue);
    }
};

// Three tabs of style 4 above a page area from y = 25.
class Style4Tab : public Look2003Panes {
protected:
    void SetUp() override {
        Look2003Panes::SetUp();
        m_tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_3D_NOTEBOOK);
        m_tabs.SetLocation(CRuzaBaseTabWnd::LOCATION_TOP);
        for (int i = 0; i < 3; ++i) {
            m_tabs.AddTab(NULL, L"");
        }
        m_tabs.m_rectWndArea.SetRect(0, 25, 200, 100);
    }
    TestTabWnd m_tabs;
    // The second tab, 22 pixels high: its slanted edge runs from (60, 24)
    // up to (82, 2).
    const CRect m_rectTab{60, 2, 130, 24};
};

}  // namespace

// ---------------------------------------------------------------- tab areas and tabs

TEST_F(Look2003Panes, TabAreaAndFrame) {
    TestTabWnd tabs;
    tabs.AddTab(NULL, L"");
    const CRect rect(0, 0, 60, 30);
    ProbeCanvas canvas(60, 30);
    tabs.SetLocation(CRuzaBaseTabWnd::LOCATION_TOP);
    m_look->OnEraseTabsArea(canvas.DC(), rect, &tabs);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrToolBarTo, m_look->m_clrToolBarFrom, TRUE, CPoint(30, 29)),
              canvas.At(30, 29));
    tabs.SetLocation(CRuzaBaseTabWnd::LOCATION_BOTTOM);
    m_look->OnEraseTabsArea(canvas.DC(), rect, &tabs);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrToolBarFrom, m_look->m_clrToolBarTo, TRUE, CPoint(30, 29)),
              canvas.At(30, 29));
    // Property sheets and style 8 (no rich-colour test): button face, bar
    // face for MDI tab groups.
    tabs.m_bIsPropSheet = TRUE;
    m_look->OnEraseTabsArea(canvas.DC(), rect, &tabs);
    EXPECT_EQ(Face(), canvas.At(30, 15));
    tabs.m_bIsPropSheet = FALSE;
    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_POINTER);
    tabs.SetMDITabsMode(TRUE);
    m_look->OnEraseTabsArea(canvas.DC(), rect, &tabs);
    EXPECT_EQ(GetGlobalData().colorBarFace, canvas.At(30, 15));

    // The frame: a slanted gradient of the frame colour and a lighter one;
    // style 4 without an own colour is the window colour.
    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_3D);
    canvas.Clear();
    EXPECT_TRUE(m_look->OnEraseTabsFrame(canvas.DC(), rect, &tabs));
    ProbeCanvas reference(60, 30);
    {
        CRuzaDrawManager dm(*reference.DC());
        dm.FillGradientAngle(rect, Scale(m_look->m_clrFrameFrom, 130), m_look->m_clrFrameFrom, 45);
    }
    EXPECT_TRUE(SameCanvas(reference, canvas));
    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_3D_NOTEBOOK);
    EXPECT_TRUE(m_look->OnEraseTabsFrame(canvas.DC(), rect, &tabs));
    EXPECT_EQ(60 * 30, canvas.Count(rect, Window()));
}

TEST_F(Look2003Panes, TabFillByStyleAndColour) {
    TestTabWnd tabs;
    tabs.SetLocation(CRuzaBaseTabWnd::LOCATION_TOP);
    tabs.AddTab(NULL, L"");
    tabs.AddTab(NULL, L"");
    const CRect rect(0, 0, 40, 20);
    ProbeCanvas canvas(40, 20);
    const COLORREF base = Scale(m_look->m_clrFrameFrom, 105);
    // Plain 3D tabs: an inactive tab is not filled, an active one is the
    // gradient of the frame colour.
    m_look->OnFillTab(canvas.DC(), rect, NULL, 1, FALSE, &tabs);
    EXPECT_TRUE(canvas.UntouchedInside(rect));
    m_look->OnFillTab(canvas.DC(), rect, NULL, 0, TRUE, &tabs);
    EXPECT_EQ(GradientAt(rect, base, Scale(base, 120), TRUE, CPoint(20, 19)), canvas.At(20, 19));
    // Rounded styles: the active tab is the window colour, the others the
    // gradient.
    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_3D_SLANTED);
    m_look->OnFillTab(canvas.DC(), rect, NULL, 0, TRUE, &tabs);
    EXPECT_EQ(40 * 20, canvas.Count(rect, Window()));
    m_look->OnFillTab(canvas.DC(), rect, NULL, 1, FALSE, &tabs);
    EXPECT_EQ(GradientAt(rect, base, Scale(base, 120), TRUE, CPoint(20, 19)), canvas.At(20, 19));
    // An own colour; the window colour on an active tab is filled solid.
    tabs.SetTabBkColor(1, RGB(100, 150, 50));
    tabs.SetLocation(CRuzaBaseTabWnd::LOCATION_BOTTOM);
    m_look->OnFillTab(canvas.DC(), rect, NULL, 1, FALSE, &tabs);
    EXPECT_EQ(GradientAt(rect, Scale(RGB(100, 150, 50), 120), RGB(100, 150, 50), TRUE, CPoint(20, 19)),
              canvas.At(20, 19));
    // Solid fills without gradient tabs.
    m_look->m_bGradientTabs = FALSE;
    m_look->OnFillTab(canvas.DC(), rect, NULL, 1, FALSE, &tabs);
    EXPECT_EQ(40 * 20, canvas.Count(rect, Scale(RGB(100, 150, 50), 110)));
    // The plain-tabs setting fills every tab; active ones in the window
    // colour.
    m_look->m_bAlwaysFillTab = TRUE;
    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_3D);
    m_look->OnFillTab(canvas.DC(), rect, NULL, 0, TRUE, &tabs);
    EXPECT_EQ(40 * 20, canvas.Count(rect, Window()));
}

TEST_F(Style4Tab, SlantedTabWithTheToolbarPairAndItsOutline) {
    ProbeCanvas canvas(200, 40);
    m_look->OnDrawTab(canvas.DC(), m_rectTab, 1, FALSE, &m_tabs);
    const CRuzaSystemData& sys = GetGlobalData();
    // No own colour, not hot: the toolbar pair, end colour above the
    // middle, start colour below.
    EXPECT_EQ(m_look->m_clrToolBarTo, canvas.At(110, 6));
    EXPECT_EQ(m_look->m_clrToolBarFrom, canvas.At(110, 20));
    // The outline along the slanted edge and the top, the light line inside
    // it, nothing left of the slant.
    EXPECT_EQ(sys.colorBarDarkShadow, canvas.At(75, 9));
    EXPECT_EQ(sys.colorBarDarkShadow, canvas.At(100, 2));
    EXPECT_EQ(sys.colorBarHighlight, canvas.At(100, 3));
    EXPECT_EQ(kSentinel, canvas.At(64, 10));
    // The outline stops short of the previous tab: none left of
    // x = 60 + 22 - 10, where the fill still reaches.
    EXPECT_EQ(m_look->m_clrToolBarFrom, canvas.At(62, 22));
    EXPECT_EQ(sys.colorBarDarkShadow, canvas.At(72, 12));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 40)));
    EXPECT_EQ(kSentinel, canvas.At(100, 24)) << "only the active tab joins the page";
}

TEST_F(Style4Tab, HotTabUsesTheLightAccent) {
    m_tabs.SetHot(1);
    ProbeCanvas canvas(200, 40);
    m_look->OnDrawTab(canvas.DC(), m_rectTab, 1, FALSE, &m_tabs);
    const COLORREF accent = m_look->m_clrAccentLight;
    EXPECT_EQ(accent, canvas.At(110, 20));
    EXPECT_EQ(CRuzaDrawManager::ScaleColorChannels(accent, 1.22, 1.22, 1.22), canvas.At(110, 6));
    // Outside the standard schemes there is no accent: the toolbar pair.
    MakeLook(Scheme::Other);
    canvas.Clear();
    m_look->OnDrawTab(canvas.DC(), m_rectTab, 1, FALSE, &m_tabs);
    EXPECT_EQ(m_look->m_clrToolBarFrom, canvas.At(110, 20));
}

TEST_F(Style4Tab, TabPastThePageAreaIsCutAndClosedByALine) {
    m_tabs.m_rectWndArea.right = 120;
    ProbeCanvas canvas(200, 40);
    m_look->OnDrawTab(canvas.DC(), m_rectTab, 1, FALSE, &m_tabs);
    EXPECT_EQ(GetGlobalData().colorBarDarkShadow, canvas.At(120, 12));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(121, 0, 200, 40)));
    // A tab that starts past the page area is not drawn at all.
    m_tabs.m_rectWndArea.right = 90;
    canvas.Clear();
    m_look->OnDrawTab(canvas.DC(), m_rectTab, 1, FALSE, &m_tabs);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 200, 40)));
}

TEST_F(Style4Tab, ActiveTabJoinsThePageAndSolidFillsWithoutGradients) {
    ProbeCanvas canvas(200, 40);
    m_tabs.SetActiveTab(1);
    m_look->OnDrawTab(canvas.DC(), m_rectTab, 1, TRUE, &m_tabs);
    // No own colour and no active fill colour: the window colour, down to
    // a strip along the page edge.
    EXPECT_EQ(Window(), canvas.At(110, 20));
    EXPECT_EQ(Window(), canvas.At(100, 24));
    EXPECT_EQ(Window(), canvas.At(129, 24));
    EXPECT_EQ(kSentinel, canvas.At(130, 24)) << "the page area right of the tab is left alone";

    m_tabs.SetTabBkColor(1, RGB(100, 150, 50));
    m_look->m_bGradientTabs = FALSE;
    canvas.Clear();
    m_look->OnDrawTab(canvas.DC(), m_rectTab, 1, TRUE, &m_tabs);
    const COLORREF solid = CRuzaDrawManager::ScaleColorChannels(RGB(100, 150, 50), 1.1, 1.1, 1.1);
    EXPECT_EQ(solid, canvas.At(110, 20));
    EXPECT_EQ(solid, canvas.At(110, 6));
    EXPECT_NE(GetGlobalData().colorBarHighlight, canvas.At(100, 3)) << "no inner light line";
}

TEST_F(Style4Tab, TabsBelowThePagesAreMirrored) {
    m_tabs.SetLocation(CRuzaBaseTabWnd::LOCATION_BOTTOM);
    m_tabs.m_rectWndArea.SetRect(0, 0, 200, 20);
    ProbeCanvas canvas(200, 60);
    m_look->OnDrawTab(canvas.DC(), CRect(60, 22, 130, 44), 1, FALSE, &m_tabs);
    // Moved up by one: the slanted edge now runs down from (60, 21) to
    // (82, 43); the bottom edge is the outline.
    EXPECT_EQ(GetGlobalData().colorBarDarkShadow, canvas.At(100, 43));
    EXPECT_EQ(GetGlobalData().colorBarDarkShadow, canvas.At(75, 36));
    EXPECT_EQ(kSentinel, canvas.At(100, 44));
}

TEST_F(Look2003Panes, TabButtonsOverTheTabStrip) {
    InitCommonControls();
    TestTabWnd tabs;
    ASSERT_TRUE(tabs.CreateEx(0, AfxRegisterWndClass(0), L"tabs", WS_POPUP, 0, 0, 200, 100, NULL, NULL));
    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_3D_NOTEBOOK);
    tabs.SetLocation(CRuzaBaseTabWnd::LOCATION_TOP);
    tabs.m_rectWndArea.SetRect(0, 25, 200, 100);
    CRuzaButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | BS_PUSHBUTTON, CRect(150, 3, 166, 19), &tabs, 1));
    const CRect rect(0, 0, 16, 16);
    ProbeCanvas canvas(16, 16);
    // Idle: the tab strip as it lies under the button.
    m_look->OnFillTabButton(canvas.DC(), rect, &button);
    EXPECT_EQ(GradientAt(CRect(-150, -3, 50, 97), m_look->m_clrToolBarTo, m_look->m_clrToolBarFrom, TRUE,
                         CPoint(8, 8)),
              canvas.At(8, 8));
    // Hot and pressed in style 4: the hot and pressed gradients.
    button.SetHighlighted(TRUE);
    m_look->OnFillTabButton(canvas.DC(), rect, &button);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrHotFrom, m_look->m_clrHotTo, TRUE, CPoint(8, 15)), canvas.At(8, 15));
    button.SetPushed(TRUE);
    m_look->OnFillTabButton(canvas.DC(), rect, &button);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrPressedFrom, m_look->m_clrPressedTo, TRUE, CPoint(8, 15)),
              canvas.At(8, 15));
    // The border: the highlight frame while pushed or hot, else nothing.
    CRect border = rect;
    canvas.Clear();
    m_look->OnDrawTabButtonBorder(canvas.DC(), border, &button, 0, &tabs);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_look->m_clrHighlightBorder, m_look->m_clrHighlightBorder));
    button.SetPushed(FALSE);
    button.SetHighlighted(FALSE);
    canvas.Clear();
    m_look->OnDrawTabButtonBorder(canvas.DC(), border, &button, 0, &tabs);
    EXPECT_TRUE(canvas.UntouchedInside(rect));
    button.DestroyWindow();
    tabs.DestroyWindow();
}

TEST_F(Look2003Panes, TabFrameColoursOfTheStandardSchemes) {
    TestTabWnd tabs;
    tabs.AddTab(NULL, L"");
    const CRuzaSystemData& sys = GetGlobalData();
    COLORREF dark = 0, black = 0, highlight = 0, face = 0, darkShadow = 0, light = 0;
    CBrush* faceBrush = NULL;
    CBrush* blackBrush = NULL;
    m_look->GetTabFrameColors(&tabs, dark, black, highlight, face, darkShadow, light, faceBrush, blackBrush);
    EXPECT_EQ(sys.colorBarShadow, dark);
    EXPECT_EQ(sys.colorBarDarkShadow, black);
    EXPECT_EQ(sys.colorBarLight, highlight);
    EXPECT_EQ(Window(), face);
    EXPECT_EQ(sys.colorBarShadow, darkShadow);
    EXPECT_EQ(sys.colorBarFace, light);
    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_3D_SLANTED);
    m_look->GetTabFrameColors(&tabs, dark, black, highlight, face, darkShadow, light, faceBrush, blackBrush);
    EXPECT_EQ(sys.colorBarShadow, highlight);
    // Style 4 and the other schemes keep the base colours.
    CRuzaVisualManager base(TRUE);
    COLORREF baseColors[6];
    for (CRuzaTabWnd::Style style : {CRuzaTabWnd::STYLE_3D_NOTEBOOK}) {
        tabs.ModifyTabStyle(style);
        base.GetTabFrameColors(&tabs, baseColors[0], baseColors[1], baseColors[2], baseColors[3], baseColors[4],
                               baseColors[5], faceBrush, blackBrush);
        m_look->GetTabFrameColors(&tabs, dark, black, highlight, face, darkShadow, light, faceBrush, blackBrush);
        EXPECT_EQ(baseColors[0], dark);
        EXPECT_EQ(baseColors[3], face);
    }
}

// ---------------------------------------------------------------- tasks pane

TEST_F(Look2003Panes, TasksPaneBackgroundAndGroupCaptions) {
    const CRect pane(0, 0, 100, 60);
    ProbeCanvas canvas(160, 60);
    m_look->OnFillTasksPaneBackground(canvas.DC(), pane);
    EXPECT_EQ(GradientAt(pane, m_look->m_clrTasksPaneFrom, m_look->m_clrTasksPaneTo, TRUE, CPoint(50, 59)),
              canvas.At(50, 59));

    CRuzaTasksPane tasksPane;
    CRuzaTasksPaneGroup group;
    group.SetPane(&tasksPane);
    group.SetRect(CRect(10, 10, 150, 30));
    canvas.Clear();
    m_look->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, FALSE, FALSE, FALSE);
    // A rounded top-left corner, the normal caption pair from the left.
    EXPECT_EQ(kSentinel, canvas.At(10, 10));
    EXPECT_EQ(kSentinel, canvas.At(10, 11));
    EXPECT_NE(kSentinel, canvas.At(10, 15));
    EXPECT_EQ(GradientAt(group.GetRect(), m_look->m_clrGroupCaptionFrom, m_look->m_clrGroupCaptionTo, FALSE,
                         CPoint(10, 25)),
              canvas.At(10, 25));
    group.SetSpecial(TRUE);
    canvas.Clear();
    m_look->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, FALSE, FALSE, FALSE);
    EXPECT_EQ(GradientAt(group.GetRect(), m_look->m_clrSpecialCaptionFrom, m_look->m_clrSpecialCaptionTo, FALSE,
                         CPoint(10, 25)),
              canvas.At(10, 25));
}

TEST_F(Look2003Panes, GroupCaptionTextColoursAndCollapseGlyph) {
    CRuzaTasksPane tasksPane;
    CRuzaTasksPaneGroup group;
    group.SetPane(&tasksPane);
    group.SetRect(CRect(0, 0, 150, 20));
    group.SetName(L"Group");
    ProbeCanvas canvas(150, 20);
    // Without own colours: the task hot text, and the group frame colour
    // for a special group (on light captions, where both read).
    m_look->m_clrGroupCaptionFrom = m_look->m_clrGroupCaptionTo = RGB(250, 250, 250);
    m_look->m_clrSpecialCaptionFrom = m_look->m_clrSpecialCaptionTo = RGB(250, 250, 250);
    m_look->m_clrTaskHotText = RGB(11, 22, 33);
    m_look->m_clrGroupFrame = RGB(44, 55, 66);
    m_look->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, FALSE, FALSE, FALSE);
    EXPECT_GT(canvas.Count(CRect(0, 0, 150, 20), RGB(11, 22, 33)), 0);
    group.SetSpecial(TRUE);
    canvas.Clear();
    m_look->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, FALSE, FALSE, FALSE);
    EXPECT_GT(canvas.Count(CRect(0, 0, 150, 20), RGB(44, 55, 66)), 0);
    // Hot and collapsible: the hot colour, and the collapse glyph framed
    // with its centre half the height from the right and bottom edges.
    group.SetTextColors(group.GetTextColor(), RGB(77, 88, 99));
    canvas.Clear();
    m_look->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, TRUE, FALSE, TRUE);
    EXPECT_GT(canvas.Count(CRect(0, 0, 130, 20), RGB(77, 88, 99)), 0);
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    const CRect rectGlyph(CPoint(150 - 10 - glyph.cx / 2, 20 - 10 - glyph.cy / 2), glyph);
    EXPECT_TRUE(IsFrame3d(canvas, rectGlyph, Window(), GetGlobalData().colorBarShadow));
}

// A group caption without colours of its own takes the look's colour
// (the frame colour or the hot task text); only where that stays below
// 3:1 on the caption's gradient is it moved, just to 3:1 on both its ends.
TEST(Look2003CaptionText, GroupCaptionsTakeTheLooksColourOrReachThreeToOne) {
    SysColorTags::Restore();
    CRuzaVisualManager2003 look;
    look.OnUpdateSystemColors();
    CRuzaTasksPane tasksPane;
    for (const BOOL special : {TRUE, FALSE}) {
        SCOPED_TRACE(special ? "special" : "normal");
        CRuzaTasksPaneGroup group;
        group.SetPane(&tasksPane);
        group.SetRect(CRect(0, 0, 200, 22));
        group.SetName(L"WWWWWWWW");
        group.SetSpecial(special);
        ProbeCanvas canvas(200, 22);
        look.OnDrawTasksPaneGroupCaption(canvas.DC(), &group, FALSE, FALSE, FALSE);
        const COLORREF own = special ? look.m_clrGroupFrame : look.m_clrTaskHotText;
        const COLORREF from = special ? look.m_clrSpecialCaptionFrom : look.m_clrGroupCaptionFrom;
        const COLORREF to = special ? look.m_clrSpecialCaptionTo : look.m_clrGroupCaptionTo;
        const double least = std::min(CRuzaVisualManager::ContrastRatio(own, from),
                                      CRuzaVisualManager::ContrastRatio(own, to));
        double best = 1.0;
        for (int y = 2; y < 20; ++y) {
            for (int x = 4; x < 120; ++x) {
                best = std::max(best, CRuzaVisualManager::ContrastOnGradient(canvas.At(x, y), from, to));
            }
        }
        if (least >= 3.0) {
            EXPECT_GT(canvas.Count(CRect(0, 0, 200, 22), own), 0) << "the look's own colour";
        } else {
            EXPECT_EQ(0, canvas.Count(CRect(0, 0, 200, 22), own));
            EXPECT_LT(best, 3.5) << "no more than needed; the look's colour stood at " << least;
        }
        EXPECT_GE(best, 3.0);
    }
}

// Runs the check with the XP and the 2003 look, each in its untagged
// colours.
template <class Check>
void WithUntaggedXPAnd2003(Check check) {
    SysColorTags::Restore();
    CRuzaVisualManagerXP xp;
    CRuzaVisualManager2003 look2003;
    for (CRuzaVisualManagerXP* look : {&xp, static_cast<CRuzaVisualManagerXP*>(&look2003)}) {
        SCOPED_TRACE(look == &xp ? "XP" : "2003");
        look->OnUpdateSystemColors();
        check(look);
    }
}

// The idle buttons of an active docking caption read on the caption in the
// looks' untagged colours without a theme, as its text does.
TEST(Look2003CaptionText, ActiveDockingCaptionButtonsRead) {
    WithUntaggedXPAnd2003([](CRuzaVisualManagerXP* look) {
        ProbeCanvas canvas(120, 20);
        const CRect caption(0, 0, 120, 20);
        look->OnFillDockingBarCaption(canvas.DC(), NULL, TRUE, caption, CRect());
        CRuzaCaptionButton button(8);  // close
        button.m_ptOrigin = CPoint(100, 2);
        const COLORREF back = canvas.At(button.GetRect().left, button.GetRect().top);
        look->OnDrawCaptionButton(canvas.DC(), &button, TRUE, TRUE, FALSE, FALSE);
        EXPECT_GE(StrongestContrast(canvas, button.GetRect(), back), 3.0);
    });
}

// The dashes of a menu's resize bar are in the separator colour, in the
// looks' untagged colours too.
TEST(Look2003CaptionText, MenuResizeGripperIsInTheSeparatorColour) {
    WithUntaggedXPAnd2003([](CRuzaVisualManagerXP* look) {
        ProbeCanvas canvas(120, 20);
        look->OnDrawMenuResizeBar(canvas.DC(), CRect(0, 2, 120, 16), 0);
        // Shrunk to (2, 4, 118, 14): the middle dash spans (61, 6) to (68, 13).
        EXPECT_EQ(look->m_clrSeparator, canvas.At(64, 9));
        EXPECT_EQ(look->m_clrSeparator, canvas.At(34, 9));
    });
}

// The outlook bar's caption text reads at both ends of the caption's
// gradient in the look's untagged colours (the light text of the rule is
// too light on this platform's grey).
TEST(Look2003CaptionText, OutlookCaptionTextReadsOnItsGradient) {
    SysColorTags::Restore();
    CRuzaVisualManager2003 look;
    look.OnUpdateSystemColors();
    ProbeCanvas canvas(100, 20);
    COLORREF text = 0;
    look.OnFillOutlookCaption(canvas.DC(), CRect(0, 0, 100, 20), text);
    for (const int y : {0, 19}) {
        SCOPED_TRACE(y);
        EXPECT_GE(CRuzaVisualManager::ContrastRatio(text, canvas.At(50, y)), 3.0);
    }
}

// A hot task is written in the highlight on its group's back in the look's
// untagged colours without a theme: the platform's highlight reads above
// 3:1 there, so it is kept.
TEST(Look2003CaptionText, HotTaskReadsOnItsGroupWithoutATheme) {
    SysColorTags::Restore();
    CRuzaVisualManager2003 look;
    look.OnUpdateSystemColors();
    EXPECT_EQ(GetGlobalData().colorHighlight, look.m_clrTaskHotText);
    CRuzaTasksPane pane;
    CRuzaTasksPaneGroup group;
    group.SetPane(&pane);
    CRuzaTasksPaneTask task;
    task.SetGroup(&group);
    task.SetCommandID(100);
    task.SetRect(CRect(0, 0, 200, 20));
    task.SetName(L"WWWWWWWW");
    for (const BOOL special : {FALSE, TRUE}) {
        SCOPED_TRACE(special ? "special" : "normal");
        ProbeCanvas canvas(200, 20);
        look.OnFillTasksGroupInterior(canvas.DC(), CRect(0, 0, 200, 20), special);
        const COLORREF back = canvas.At(198, 10);
        look.OnDrawTasksPaneTask(canvas.DC(), &task, NULL, TRUE, FALSE);
        EXPECT_GE(StrongestContrast(canvas, CRect(0, 0, 120, 20), back), 3.0);
    }
}

TEST_F(Look2003Panes, ToolBoxGroupCaptionWithAnExpandBox) {
    CRuzaToolBoxEx toolBox;
    CRuzaTasksPaneGroup group;
    group.SetPane(&toolBox);
    group.SetRect(CRect(0, 0, 150, 21));
    group.SetName(L"Tools");
    ProbeCanvas canvas(150, 21);
    FakeThemeProvider& provider = FakeThemeProvider::Get();
    provider.ClearCalls();
    m_look->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, FALSE, FALSE, TRUE);
    const COLORREF from = Scale(m_look->m_clrToolBarFrom, 105);
    const COLORREF to = Scale(m_look->m_clrToolBarFrom, 120);
    EXPECT_EQ(GradientAt(CRect(1, 1, 149, 19), from, to, TRUE, CPoint(100, 18)), canvas.At(100, 18));
    EXPECT_EQ(to, canvas.At(100, 19)) << "a line below the fill";
    EXPECT_EQ(kSentinel, canvas.At(100, 20));
    // The expand box through the tree theme, 6 pixels from the left.
    const auto calls = provider.CallsOf("DrawThemeBackground");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(L"TREEVIEW", calls[0].themeClass);
    EXPECT_EQ(2, calls[0].state) << "opened";
    EXPECT_EQ(6, calls[0].rect.left);
    EXPECT_EQ(9, calls[0].rect.right - calls[0].rect.left);
}

TEST_F(Look2003Panes, TasksPaneSeparatorsFramesTasksAndScrollButtons) {
    CRuzaTasksPaneGroup group;
    CRuzaTasksPaneTask task;
    task.SetGroup(&group);
    const CRect rect(0, 0, 60, 10);
    ProbeCanvas canvas(60, 30);
    m_look->OnDrawTasksPaneSeparator(canvas.DC(), &task, rect);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrGroupSeparatorFrom, m_look->m_clrGroupSeparatorTo, TRUE, CPoint(5, 9)),
              canvas.At(5, 9));
    group.SetSpecial(TRUE);
    m_look->OnDrawTasksPaneSeparator(canvas.DC(), &task, rect);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrSpecialCaptionFrom, m_look->m_clrSpecialCaptionTo, TRUE, CPoint(5, 9)),
              canvas.At(5, 9));

    canvas.Clear();
    m_look->OnDrawTasksPaneGroupFrame(canvas.DC(), CRect(0, 0, 60, 30), FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, CRect(0, 0, 60, 30), m_look->m_clrGroupFrame, m_look->m_clrGroupFrame));

    // A separator task: one line across its middle in the separator pen.
    task.SetSeparator(TRUE);
    task.SetRect(CRect(0, 10, 60, 20));
    canvas.Clear();
    m_look->OnDrawTasksPaneTask(canvas.DC(), &task, NULL, FALSE, FALSE);
    EXPECT_EQ(PenColor(m_look->m_penSeparator), canvas.At(30, 15));
    EXPECT_EQ(kSentinel, canvas.At(30, 14));

    // Scroll buttons: the bar face from the border up, the accent when hot.
    canvas.Clear();
    m_look->OnDrawTasksPaneScrollButton(canvas.DC(), CRect(10, 10, 30, 20), 4, 0, TRUE);
    EXPECT_EQ(GetGlobalData().colorBarFace, canvas.At(20, 7));
    EXPECT_EQ(m_look->m_clrAccentLight, canvas.At(12, 12));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(10, 10, 30, 20), m_look->m_clrHighlightBorder, m_look->m_clrHighlightBorder));
    m_look->OnDrawTasksPaneScrollButton(canvas.DC(), CRect(10, 10, 30, 20), 4, 0, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, CRect(10, 10, 30, 20), GetGlobalData().colorBarShadow, GetGlobalData().colorBarShadow));
}

// ---------------------------------------------------------------- grid

TEST_F(Look2003Panes, GridColourThemeWithTheHeaderTheme) {
    CRuzaGridCtrl grid;
    RUZA_GRID_COLOR_DATA data;
    data.m_clrBackground = RGB(1, 2, 3);
    EXPECT_TRUE(m_look->OnSetGridColorTheme(&grid, data));
    const COLORREF text = GetGlobalData().colorBarText;
    EXPECT_EQ(m_look->m_clrToolBarFrom, data.m_clrHLine);
    EXPECT_EQ(m_look->m_clrToolBarFrom, data.m_clrVLine);
    EXPECT_EQ(m_look->m_clrToolBarTo, data.m_EvenColors.m_clrFill);
    EXPECT_EQ(Mix(m_look->m_clrToolBarFrom, m_look->m_clrToolBarTo, 1.0, 1, 1), data.m_OddColors.m_clrFill);
    EXPECT_EQ(text, data.m_OddColors.m_clrText);
    EXPECT_EQ(m_look->m_clrAccentLight, data.m_SelColors.m_clrFill);
    EXPECT_EQ(m_look->m_clrToolBarTo, data.m_GroupColors.m_clrFillGradient);
    EXPECT_EQ(m_look->m_clrHotFrom, data.m_GroupSelColors.m_clrFill);
    EXPECT_EQ(m_look->m_clrHotTo, data.m_GroupSelColors.m_clrFillGradient);
    EXPECT_EQ(m_look->GetGridLeftOffsetColor(&grid), data.m_OffsetColors.m_clrFill);
    EXPECT_EQ(data.m_clrVLine, data.m_OffsetColors.m_clrBorder);
    EXPECT_EQ(RGB(1, 2, 3), data.m_clrBackground) << "the others keep their values";
    // Selection text: white on a colour with a dark channel, else black.
    m_look->m_clrAccentLight = RGB(200, 90, 200);
    m_look->OnSetGridColorTheme(&grid, data);
    EXPECT_EQ(RGB(255, 255, 255), data.m_SelColors.m_clrText);
    m_look->m_clrAccentLight = RGB(200, 190, 200);
    m_look->OnSetGridColorTheme(&grid, data);
    EXPECT_EQ(RGB(0, 0, 0), data.m_SelColors.m_clrText);

    // Without the header theme the record is filled as the flat look fills
    // it.
    FakeThemeProvider::Get().RefuseClass(L"HEADER");
    m_look->OnUpdateSystemColors();
    RUZA_GRID_COLOR_DATA mine;
    RUZA_GRID_COLOR_DATA flat;
    EXPECT_EQ(m_look->CRuzaVisualManagerXP::OnSetGridColorTheme(&grid, flat), m_look->OnSetGridColorTheme(&grid, mine));
    EXPECT_EQ(flat.m_clrHLine, mine.m_clrHLine);
    EXPECT_EQ(flat.m_EvenColors.m_clrFill, mine.m_EvenColors.m_clrFill);
}

TEST_F(Look2003Panes, GridLinesBordersAndSelectAll) {
    LookModeGrid lookGrid;
    CRuzaGridCtrl plainGrid;
    ProbeCanvas canvas(40, 40);
    canvas.DC()->SetBkColor(RGB(9, 9, 9));
    m_look->OnFillGridLine(&lookGrid, canvas.DC(), CRect(0, 0, 40, 1));
    EXPECT_EQ(m_look->m_clrToolBarEdge, canvas.At(20, 0));
    EXPECT_EQ(RGB(9, 9, 9), canvas.DC()->GetBkColor());

    canvas.Clear();
    m_look->OnDrawGridSelectionBorder(&plainGrid, canvas.DC(), CRect(5, 5, 35, 35));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(5, 5, 35, 35), m_look->m_clrHotFrom, m_look->m_clrHotFrom));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(6, 6, 34, 34), m_look->m_clrHotFrom, m_look->m_clrHotFrom));
    EXPECT_EQ(kSentinel, canvas.At(20, 20));

    canvas.Clear();
    EXPECT_TRUE(m_look->OnDrawGridRowHeaderItemBorder(&plainGrid, canvas.DC(), CRect(5, 5, 35, 35), FALSE));
    // Drawn with the global bar-shadow pen, which the look's new bar
    // colours leave as the system made it.
    const COLORREF shadow = PenColor(GetGlobalData().penBarShadow);
    EXPECT_EQ(shadow, canvas.At(5, 20));
    EXPECT_EQ(shadow, canvas.At(34, 20));
    EXPECT_EQ(shadow, canvas.At(20, 5));
    EXPECT_EQ(kSentinel, canvas.At(20, 34));

    // The select-all triangle below the diagonal.
    canvas.Clear();
    m_look->OnDrawGridSelectAllAreaMarker(&plainGrid, canvas.DC(), CRect(0, 0, 40, 40), FALSE, TRUE);
    EXPECT_EQ(m_look->m_clrSelectAllMarker, canvas.At(35, 35));
    EXPECT_EQ(kSentinel, canvas.At(5, 5));
    m_look->OnDrawGridSelectAllAreaMarker(&plainGrid, canvas.DC(), CRect(0, 0, 40, 40), FALSE, FALSE);
    EXPECT_EQ(m_look->m_clrSeparator, canvas.At(35, 35));

    // Header borders through the header theme; row headers and the
    // select-all area in the button face.
    FakeThemeProvider& provider = FakeThemeProvider::Get();
    provider.ClearCalls();
    EXPECT_TRUE(m_look->OnDrawGridSelectAllAreaBorder(&plainGrid, canvas.DC(), CRect(0, 0, 40, 40), TRUE));
    ASSERT_EQ(1u, provider.CallsOf("DrawThemeBackground").size());
    EXPECT_EQ(L"HEADER", provider.CallsOf("DrawThemeBackground")[0].themeClass);
    EXPECT_EQ(1, provider.CallsOf("DrawThemeBackground")[0].state);
    m_look->OnFillGridSelectAllAreaBackground(&plainGrid, canvas.DC(), CRect(0, 0, 40, 40), FALSE);
    EXPECT_EQ(40 * 40, canvas.Count(CRect(0, 0, 40, 40), Face()));
}

TEST_F(Look2003Panes, GridExpandBoxOfOddSizeGrowsByOnePixel) {
    ProbeCanvas even(20, 20);
    ProbeCanvas odd(20, 20);
    m_look->OnDrawGridExpandingBox(even.DC(), CRect(0, 0, 10, 10), FALSE, kNoColor);
    m_look->OnDrawGridExpandingBox(odd.DC(), CRect(0, 0, 9, 9), FALSE, kNoColor);
    EXPECT_TRUE(SameCanvas(even, odd));
    const COLORREF dark = PenColor(m_look->m_penExpandBoxDark);
    const COLORREF light = PenColor(m_look->m_penExpandBoxLight);
    EXPECT_EQ(light, even.At(5, 0));
    EXPECT_EQ(light, even.At(0, 5));
    EXPECT_EQ(dark, even.At(5, 10));
    EXPECT_EQ(dark, even.At(10, 5));
    // A plus when closed, a minus when opened, centred at (5, 5).
    EXPECT_EQ(dark, even.At(3, 5));
    EXPECT_EQ(dark, even.At(5, 3));
    even.Clear();
    m_look->OnDrawGridExpandingBox(even.DC(), CRect(0, 0, 10, 10), TRUE, kNoColor);
    EXPECT_EQ(dark, even.At(3, 5));
    EXPECT_NE(dark, even.At(5, 3));
}

// ---------------------------------------------------------------- planner

TEST_F(Look2003Panes, PlannerCaptionsHeadersAndTimeSlots) {
    CRuzaPlannerManagerCtrl planner;
    TestPlannerView view(&planner);
    ProbeCanvas canvas(60, 30);
    const CRect rect(0, 0, 60, 30);
    EXPECT_EQ(ButtonText(), m_look->OnFillPlannerCaption(canvas.DC(), &view, rect, TRUE, FALSE, FALSE, TRUE));
    // Shrunk by one, today's gradient and its edge line below.
    EXPECT_EQ(kSentinel, canvas.At(30, 0));
    EXPECT_EQ(GradientAt(CRect(1, 1, 59, 29), m_look->m_clrTodayMark, Face(), TRUE, CPoint(30, 28)), canvas.At(30, 28));
    EXPECT_EQ(m_look->m_clrTodayMarkEdge, canvas.At(30, 29));
    // Another day: the flat look.
    CRuzaVisualManagerXP xp(TRUE);
    ProbeCanvas reference(60, 30);
    canvas.Clear();
    m_look->OnFillPlannerCaption(canvas.DC(), &view, rect, FALSE, TRUE, FALSE, TRUE);
    xp.OnFillPlannerCaption(reference.DC(), &view, rect, FALSE, TRUE, FALSE, TRUE);
    EXPECT_TRUE(SameCanvas(reference, canvas));

    canvas.Clear();
    m_look->OnFillPlannerHeader(canvas.DC(), &view, CRect(0, 0, 60, 20));
    EXPECT_EQ(GradientAt(CRect(0, 0, 60, 20), m_look->m_clrTodayMark, Face(), TRUE, CPoint(30, 19)), canvas.At(30, 19));
    EXPECT_EQ(m_look->m_clrTodayMarkEdge, canvas.At(30, 20));

    // Time slots: working and off hours.
    planner.m_clrBackground = RGB(200, 180, 150);
    m_look->OnDrawAppointment(canvas.DC(), &view, rect, TRUE);
    EXPECT_EQ(RGB(200, 180, 150), canvas.At(30, 15));
    m_look->OnDrawAppointment(canvas.DC(), &view, rect, FALSE);
    EXPECT_EQ(m_look->MakePlannerOffHoursColor(RGB(200, 180, 150)), canvas.At(30, 15));

    RUZA_PLANNER_COLORS colors;
    EXPECT_EQ(Selection(), m_look->GetAuxItemColors(NULL, colors, RGB(100, 140, 200)));
    EXPECT_EQ(Scale(colors.clr[2], 85), colors.clr[6]);
    EXPECT_EQ(Scale(colors.clr[2], 95), colors.clr[7]);
    EXPECT_EQ(WindowFrame(), colors.clr[8]);
    EXPECT_EQ(Selection(), colors.clr[10]);
    EXPECT_EQ(Selection(), colors.clr[11]);
}

// ---------------------------------------------------------------- ribbon

TEST_F(Look2003Panes, RibbonCategoryTab) {
    CRuzaRibbonBar bar;
    CRuzaRibbonCategory category;
    category.LinkToRibbonBar(&bar);
    CRuzaRibbonTab& tab = category.GetTab();
    tab.LinkToCategory(&category);
    tab.SetParentRibbonBar(&bar);
    tab.SetRect(CRect(10, 0, 70, 25));
    ProbeCanvas canvas(80, 30);
    const CRuzaSystemData& sys = GetGlobalData();

    // Neither active nor hot: only the truncation column at the right.
    CRuzaRibbonBarTestPeer::SetTabTruncateRatio(bar, 60);
    EXPECT_EQ(sys.colorBarText, m_look->OnDrawRibbonCategoryTab(canvas.DC(), &tab, FALSE));
    const COLORREF column = Scale(sys.colorBarShadow, 70);
    EXPECT_EQ(GradientAt(CRect(69, 3, 70, 25), column, Scale(column, 120), TRUE, CPoint(69, 24)), canvas.At(69, 24));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 69, 30)));
    EXPECT_EQ(kSentinel, canvas.At(69, 2));

    // Active: bar face shading lighter upward, outlined in the bar shadow.
    CRuzaRibbonBarTestPeer::SetTabTruncateRatio(bar, 0);
    canvas.Clear();
    m_look->OnDrawRibbonCategoryTab(canvas.DC(), &tab, TRUE);
    EXPECT_EQ(GradientAt(CRect(10, 3, 68, 25), sys.colorBarFace, Scale(sys.colorBarFace, 120), TRUE, CPoint(40, 20)),
              canvas.At(40, 20));
    EXPECT_EQ(sys.colorBarShadow, canvas.At(40, 3));
    EXPECT_EQ(sys.colorBarShadow, canvas.At(11, 15));
    // Active and hot: the hot end colour, and an inner outline in the hot
    // start colour.
    tab.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    canvas.Clear();
    m_look->OnDrawRibbonCategoryTab(canvas.DC(), &tab, TRUE);
    EXPECT_EQ(m_look->m_clrHotFrom, canvas.At(40, 4));
    EXPECT_EQ(m_look->m_clrHotFrom, canvas.At(12, 15));
    // Hot only: the hot pair.
    canvas.Clear();
    m_look->OnDrawRibbonCategoryTab(canvas.DC(), &tab, FALSE);
    EXPECT_EQ(GradientAt(CRect(10, 3, 68, 25), m_look->m_clrHotFrom, m_look->m_clrHotTo, TRUE, CPoint(40, 20)),
              canvas.At(40, 20));
}

TEST_F(Look2003Panes, RibbonGroupsCaptionsAndSeparators) {
    ProbeCanvas canvas(60, 40);
    // A buttons group: a rounded frame one pixel inside, only when its
    // first element is shown.
    CRuzaRibbonButtonsGroup group;
    EXPECT_EQ(kNoColor, m_look->OnDrawRibbonButtonsGroup(canvas.DC(), &group, CRect(0, 0, 60, 40)));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 40)));
    auto* element = new CZOROZevuziReparator;  // the group owns it
    group.AddButton(element);
    element->SetAllowedByRibbonBar(FALSE);
    m_look->OnDrawRibbonButtonsGroup(canvas.DC(), &group, CRect(0, 0, 60, 40));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 40)));
    element->SetAllowedByRibbonBar(TRUE);
    m_look->OnDrawRibbonButtonsGroup(canvas.DC(), &group, CRect(0, 0, 60, 40));
    EXPECT_EQ(m_look->m_clrToolBarFrom, canvas.At(30, 1));
    EXPECT_EQ(kSentinel, canvas.At(30, 0));
    EXPECT_EQ(kSentinel, canvas.At(30, 20));
    // The quick access toolbar is a buttons group that draws no frame.
    {
        ProbeCanvas qatCanvas(60, 40);
        CRuzaRibbonQuickAccessToolbar qat;
        auto* shown = new CZOROZevuziReparator;
        qat.AddButton(shown);
        shown->SetAllowedByRibbonBar(TRUE);
        EXPECT_EQ(kNoColor, m_look->OnDrawRibbonButtonsGroup(qatCanvas.DC(), &qat, CRect(0, 0, 60, 40)));
        EXPECT_TRUE(qatCanvas.UntouchedInside(CRect(0, 0, 60, 40)));
    }

    // A context caption: its colour shading into the bar face; none without
    // a colour.
    CRuzaRibbonContextCaption caption;
    caption.SetRect(CRect(0, 0, 60, 40));
    canvas.Clear();
    m_look->OnDrawRibbonContextCategoryCaption(canvas.DC(), &caption);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 40)));
    caption.SetColor(2);
    const COLORREF context = m_look->GetRibbonContextCategoryColor(2);
    m_look->OnDrawRibbonContextCategoryCaption(canvas.DC(), &caption);
    EXPECT_EQ(GradientAt(caption.GetLayoutRect(), context, GetGlobalData().colorBarFace, TRUE, CPoint(30, 39)),
              canvas.At(30, 39));

    // The separator: a dark and a light line.
    canvas.Clear();
    CZOROZevuziReparator separator;
    m_look->OnDrawRibbonSeparator(canvas.DC(), &separator, CRect(10, 5, 20, 35));
    EXPECT_EQ(PenColor(m_look->m_penSeparator), canvas.At(15, 5));
    EXPECT_EQ(GetGlobalData().colorBarHighlight, canvas.At(16, 34));
    EXPECT_EQ(kSentinel, canvas.At(16, 5));

    // Panel captions: the frame colour, lighter for a hot panel.
    CRuzaRibbonPanel panel;
    EXPECT_EQ(GetGlobalData().colorBarText, m_look->OnFillRibbonPanelCaption(canvas.DC(), &panel, CRect(0, 0, 60, 10)));
    EXPECT_EQ(m_look->m_clrFrameFrom, canvas.At(30, 5));
    CRuzaRibbonPanelTestPeer::SetHighlighted(panel, TRUE);
    m_look->OnFillRibbonPanelCaption(canvas.DC(), &panel, CRect(0, 0, 60, 10));
    EXPECT_EQ(Scale(m_look->m_clrFrameFrom, 108), canvas.At(30, 5));
}

TEST_F(Look2003Panes, RibbonContextTabSliderAndProgress) {
    ProbeCanvas canvas(60, 30);
    CRuzaRibbonTab tab;
    tab.SetRect(CRect(0, 0, 60, 30));
    EXPECT_EQ(kNoColor, m_look->OnDrawRibbonContextCategoryTab(canvas.DC(), 1, &tab));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 30)));
    tab.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    m_look->OnDrawRibbonContextCategoryTab(canvas.DC(), 1, &tab);
    EXPECT_TRUE(IsFrame3d(canvas, CRect(1, 1, 59, 29), m_look->m_clrHighlightBorder, m_look->m_clrHighlightBorder));
    EXPECT_EQ(kSentinel, canvas.At(0, 0));

    const CRuzaSystemData& sys = GetGlobalData();
    COLORREF line = 0, fill = 0;
    const struct {
        BOOL highlighted, pressed;
        COLORREF line, fill;
    } sliders[] = {{FALSE, FALSE, sys.colorButtonDarkShadow, sys.colorBarFace},
                   {TRUE, FALSE, sys.colorBarDarkShadow, m_look->m_clrPressedFrom},
                   {TRUE, TRUE, sys.colorBarDarkShadow, m_look->m_clrPressedTo}};
    for (const auto& c : sliders) {
        m_look->GetRibbonSliderColors(NULL, c.highlighted, c.pressed, FALSE, line, fill);
        EXPECT_EQ(c.line, line);
        EXPECT_EQ(c.fill, fill);
    }

    // The progress bar through the theme with the bar's range; a
    // quick-access copy is never vertical.
    FakeThemeProvider& provider = FakeThemeProvider::Get();
    CRuzaRibbonProgressBar progress;
    CRuzaRibbonProgressBarTestPeer::SetPos(progress, 50);
    CRuzaRibbonProgressBarTestPeer::SetVertical(progress, TRUE);
    progress.SetQuickAccessMode(TRUE);
    provider.ClearCalls();
    canvas.Clear();
    m_look->OnDrawRibbonProgressBar(canvas.DC(), &progress, CRect(0, 0, 60, 30), CRect(0, 0, 30, 30), FALSE);
    const auto calls = provider.CallsOf("DrawThemeBackground");
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(L"PROGRESS", calls[0].themeClass);
    EXPECT_EQ(3, calls[1].part) << "the horizontal chunk";
    // Without an element: the base body.
    provider.ClearCalls();
    m_look->OnDrawRibbonProgressBar(canvas.DC(), NULL, CRect(0, 0, 60, 30), CRect(0, 0, 30, 30), FALSE);
    EXPECT_EQ(0u, provider.CallsOf("DrawThemeBackground").size());
}

// ---------------------------------------------------------------- calendar, item list, auxiliary

TEST_F(Look2003Panes, CalendarColours) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaCalendar calendar;
    RUZA_CALENDAR_PALETTE colors;
    m_look->GetCalendarColors(&calendar, colors);
    EXPECT_EQ(m_look->m_clrFrameFrom, colors.clrCaption);
    EXPECT_EQ(sys.colorBarText, colors.clrCaptionText);
    EXPECT_EQ(RGB(251, 230, 148), colors.clrSelected);
    EXPECT_EQ(sys.colorBarText, colors.clrSelectedText);
    EXPECT_EQ(RGB(187, 85, 3), colors.clrTodayBorder);
    EXPECT_EQ(kNoColor, colors.clrBackground);
    calendar.m_bVisualManagerStyle = TRUE;
    m_look->GetCalendarColors(&calendar, colors);
    EXPECT_EQ(sys.colorBarFace, colors.clrBackground);
    EXPECT_EQ(sys.colorBarText, colors.clrText);
    EXPECT_EQ(m_look->m_clrSeparator, colors.clrLine);
    // A disabled calendar window.
    ASSERT_TRUE(calendar.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_DISABLED, 0, 0, 50, 50, NULL, NULL));
    m_look->GetCalendarColors(&calendar, colors);
    EXPECT_EQ(GrayText(), colors.clrCaptionText);
    EXPECT_EQ(GrayText(), colors.clrSelectedText);
    EXPECT_EQ(GrayText(), colors.clrText);
    EXPECT_EQ(Light(), colors.clrLine);
    calendar.DestroyWindow();
    // Outside the standard schemes the selection is the flat look's
    // highlight.
    MakeLook(Scheme::Other);
    m_look->GetCalendarColors(NULL, colors);
    EXPECT_EQ(m_look->m_clrHighlight, colors.clrSelected);
}

TEST_F(Look2003Panes, ItemListNames) {
    CRuzaItemListCtrl list;
    list.m_bFlat = TRUE;
    const CRect rect(0, 0, 40, 20);
    ProbeCanvas canvas(40, 20);
    CRuzaToolbarMenuButton item;
    EXPECT_EQ(m_look->GetHighlightedMenuItemTextColor(&item),
              m_look->OnFillItemListItemName(canvas.DC(), &list, rect, TRUE, TRUE));
    EXPECT_EQ(GradientAt(rect, m_look->m_clrHotFrom, m_look->m_clrHotTo, TRUE, CPoint(20, 19)), canvas.At(20, 19));
    EXPECT_EQ(GrayText(), m_look->OnFillItemListItemName(canvas.DC(), &list, rect, TRUE, FALSE));
    EXPECT_EQ(GetGlobalData().colorBarText, m_look->OnFillItemListItemName(canvas.DC(), &list, rect, FALSE, TRUE));
    EXPECT_EQ(GetGlobalData().colorBarFace, canvas.At(20, 10));
    // A list that is not flat: the base body.
    list.m_bFlat = FALSE;
    EXPECT_EQ(SelectionText(), m_look->OnFillItemListItemName(canvas.DC(), &list, rect, TRUE, TRUE));
    EXPECT_EQ(Selection(), canvas.At(20, 10));
}

TEST_F(Look2003Panes, AuxiliaryFramesAndFills) {
    CRuzaButton element;
    const CRect rect(0, 0, 60, 20);
    ProbeCanvas canvas(60, 20);
    // Idle elements get no frames.
    EXPECT_TRUE(m_look->OnDrawAuxCheckedFrame(canvas.DC(), rect, &element));
    CRect border = rect;
    EXPECT_TRUE(m_look->OnDrawAuxButtonBorder(canvas.DC(), &border, &element));
    m_look->OnDrawAuxPressedFrame(canvas.DC(), rect, &element);
    EXPECT_TRUE(canvas.UntouchedInside(rect));
    element.SetChecked(TRUE);
    m_look->OnDrawAuxCheckedFrame(canvas.DC(), rect, &element);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrCheckedFrom, m_look->m_clrCheckedTo, TRUE, CPoint(30, 19)),
              canvas.At(30, 19));
    m_look->OnDrawAuxButtonBorder(canvas.DC(), &border, &element);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_look->m_clrHighlightBorder, m_look->m_clrHighlightBorder));

    // Checked and hot: the caption pair with a row of nine gripper dots.
    element.SetHighlighted(TRUE);
    canvas.Clear();
    EXPECT_EQ(GetGlobalData().colorBarText, m_look->OnFillAuxCheckedButton(canvas.DC(), rect, &element));
    EXPECT_EQ(9 * 4, canvas.Count(rect, m_look->m_clrGripperDots));
    element.SetHighlighted(FALSE);
    m_look->OnFillAuxCheckedButton(canvas.DC(), rect, &element);
    EXPECT_EQ(60 * 20, canvas.Count(rect, m_look->m_clrFrameTo));

    canvas.Clear();
    m_look->OnDrawAuxDoubleFrame(canvas.DC(), rect);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_look->m_clrHighlightBorder, m_look->m_clrHighlightBorder));
    EXPECT_EQ(kSentinel, canvas.At(1, 1));
    canvas.Clear();
    m_look->OnFillAuxButton(canvas.DC(), rect);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrFrameFrom, m_look->m_clrFrameTo, TRUE, CPoint(30, 19)), canvas.At(30, 19));

    // The raised box through the header theme.
    FakeThemeProvider& provider = FakeThemeProvider::Get();
    provider.ClearCalls();
    CRect box = rect;
    m_look->OnDrawAuxRaisedBox(NULL, canvas.DC(), &box);
    ASSERT_EQ(1u, provider.CallsOf("DrawThemeBackground").size());
    EXPECT_EQ(L"HEADER", provider.CallsOf("DrawThemeBackground")[0].themeClass);
}

TEST_F(Look2003Panes, GlossyBarSplitsAtTheClampedFraction) {
    const CRect rect(0, 0, 20, 40);
    const COLORREF color = RGB(40, 120, 200);
    const COLORREF upperBottom = CRuzaDrawManager::InterpolateColor(color, RGB(255, 255, 255), 0.30);
    const COLORREF lowerBottom = CRuzaDrawManager::InterpolateColor(color, RGB(0, 0, 0), 0.20);
    ProbeCanvas canvas(20, 40);
    m_look->OnFillAuxSolidRect2(NULL, canvas.DC(), rect, color, 0.5);
    EXPECT_EQ(GradientAt(CRect(0, 0, 20, 20), upperBottom, CRuzaDrawManager::InterpolateColor(color, RGB(255, 255, 255), 0.15),
                         TRUE, CPoint(10, 19)),
              canvas.At(10, 19));
    EXPECT_EQ(GradientAt(CRect(0, 20, 20, 40), lowerBottom, color, TRUE, CPoint(10, 39)), canvas.At(10, 39));
    // 1.5 behaves as 1 (no lower part), -0.2 as 0 (no upper part).
    ProbeCanvas whole(20, 40);
    m_look->OnFillAuxSolidRect2(NULL, canvas.DC(), rect, color, 1.5);
    m_look->OnFillAuxSolidRect2(NULL, whole.DC(), rect, color, 1.0);
    EXPECT_TRUE(SameCanvas(whole, canvas));
    EXPECT_EQ(GradientAt(rect, upperBottom, CRuzaDrawManager::InterpolateColor(color, RGB(255, 255, 255), 0.15), TRUE,
                         CPoint(10, 39)),
              canvas.At(10, 39));
    m_look->OnFillAuxSolidRect2(NULL, canvas.DC(), rect, color, -0.2);
    EXPECT_EQ(GradientAt(rect, lowerBottom, color, TRUE, CPoint(10, 0)), canvas.At(10, 0));
    // Without rich colour: a solid fill.
    SetScreenBits(8);
    m_look->OnFillAuxSolidRect2(NULL, canvas.DC(), rect, color, 0.5);
    EXPECT_EQ(20 * 40, canvas.Count(rect, color));
}

TEST_F(Look2003Panes, TasksGroupBodyIsAGradientInNormalOrSpecialColours) {
    const CRect body(10, 20, 110, 80);
    ProbeCanvas canvas(120, 90);
    struct Case {
        BOOL special;
        COLORREF from, to;
    } cases[] = {
        {FALSE, m_look->m_clrGroupSeparatorFrom, m_look->m_clrGroupSeparatorTo},
        {TRUE, m_look->m_clrSpecialGroupBack, m_look->m_clrSpecialCaptionTo},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        m_look->OnFillTasksGroupInterior(canvas.DC(), body, c.special);
        for (CPoint at : {CPoint(12, 22), CPoint(60, 50), CPoint(108, 78)})
            EXPECT_EQ(GradientAt(body, c.from, c.to, TRUE, at), canvas.At(at.x, at.y)) << c.special;
        EXPECT_EQ(kSentinel, canvas.At(60, 19)) << c.special;
        EXPECT_EQ(kSentinel, canvas.At(60, 80)) << c.special;
    }
    // The special body differs from the normal one in this scheme.
    ASSERT_NE(m_look->m_clrSpecialGroupBack, m_look->m_clrGroupSeparatorFrom);
    vmtest::DCStateCheck check;
    const std::string diff = check.Run([&](CDC* pDC) { m_look->OnFillTasksGroupInterior(pDC, body, TRUE); });
    EXPECT_TRUE(diff.empty()) << diff;
}
