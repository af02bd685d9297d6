// The base look of tabs: the tab area and its buttons, the frame and its
// colours, and one tab in each style with its content.
#include "BaseLookTest.h"

#include "ui/controls/RuzaButton.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/panes/RuzaTabInfo.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/visualmanager/RuzaTabDrawData.h"

#include <string>
#include <vector>

using namespace baselooktest;

namespace {

// A tab window without a window of its own; a test sets its style, page
// area and tabs, and reaches the tab records for the close buttons.
class TestTabs : public CRuzaTabWnd {
public:
    // The page area and tab height are written straight into the fields, so no window has to be
    // created or laid out first. A caller has to pass a page rectangle that fits the location:
    // ending where the tabs begin for tabs below, starting where they end for tabs above. The
    // height of 20 matches the tab rectangles the tests draw.
    TestTabs(Style style, Location location, const CRect& page) {
        ModifyTabStyle(style);
        SetLocation(location);
        m_rectWndArea = page;
        m_nTabsHeight = 20;
    }
    // The cast is unchecked and so is the index, so the tab must have been added before its record
    // is asked for. The reference points into the record itself, which lets a test write the close
    // button's rectangle and state directly.
    CRuzaTabInfo& Info(int tab) { return *static_cast<CRuzaTabInfo*>(m_arTabs[tab]); }
};

class TabsLook : public BaseLookTest {
protected:
    // The tests tell an edge, a shadow and a fill apart by pixel colour alone, so the bar colours
    // must differ from one another. They are set after the base class's SetUp, which comes first.
    void SetUp() override {
        BaseLookTest::SetUp();
        DistinctBarColors();
    }
};

// The page sits above the tabs (tabs below, location 0) from x 0 to 200.
const CRect kPageAbove(0, 0, 200, 40);
// The top, 40, is the page's bottom, so the tab touches the page. CRect leaves out its right and
// bottom, yet a 3D tab draws its right edge at x 100, one column past the last one inside; probes
// at 100 rely on that.
const CRect kTab(20, 40, 100, 60);

}  // namespace

TEST_F(TabsLook, TabAreaButtons) {
    // With the right side at 25 left out, the last column of the button is 24, which is why the
    // right edge is probed there.
    const CRect rect(10, 10, 25, 25);
    struct Case {
        BOOL highlighted, pressed;
        COLORREF topLeft, bottomRight;
    };
    // A button that is not highlighted gets neither frame nor fill, so its edge pixels keep the
    // canvas colour. Pressing a highlighted one swaps the two frame colours.
    const Case cases[] = {{FALSE, FALSE, kSentinel, kSentinel},
                          {TRUE, FALSE, kBarHighlight, kBarDarkShadow},
                          {TRUE, TRUE, kBarDarkShadow, kBarHighlight}};
    for (const Case& c : cases) {
        ProbeCanvas canvas(40, 40);
        m_vm->OnDrawTabButton(canvas.DC(), rect, NULL, 14, c.highlighted, c.pressed, FALSE);
        EXPECT_EQ(c.topLeft, canvas.At(10, 15));
        EXPECT_EQ(c.bottomRight, canvas.At(24, 15));
        EXPECT_EQ(c.highlighted ? kBarFace : kSentinel, canvas.At(11, 11));
        // The glyph is expected one pixel in from the rectangle on each side, 11 to 24, even in
        // the case that draws no frame. It therefore does not shift when the highlight appears.
        EXPECT_TRUE(GlyphMatches(canvas, CRect(11, 11, 24, 24), 14, 0));
    }
    ProbeCanvas close(40, 40);
    m_vm->OnDrawTabCloseButton(close.DC(), rect, NULL, FALSE, FALSE, FALSE);
    // Here the glyph is matched against the full rectangle, not one reduced by a frame as for the
    // scroll-style button above.
    EXPECT_TRUE(GlyphMatches(close, rect, 5, 0));
    for (BOOL pinned : {TRUE, FALSE}) {
        ProbeCanvas pin(40, 40);
        m_vm->OnDrawTabPinButton(pin.DC(), rect, NULL, pinned, FALSE, FALSE);
        EXPECT_TRUE(GlyphMatches(pin, rect, pinned ? 16 : 15, 0));
    }
}

TEST_F(TabsLook, TabButtonBorderMovesThePressedContent) {
    CRuzaButton button;
    CRect rect(10, 10, 30, 30);
    ProbeCanvas canvas(40, 40);
    m_vm->OnDrawTabButtonBorder(canvas.DC(), rect, &button, 0, NULL);
    EXPECT_TRUE(IsFrame3d(canvas, CRect(10, 10, 30, 30), kBarHighlight, kBarDarkShadow));
    // The rectangle is both input and output: it comes back as the room left for the content. The
    // border takes two pixels from each side, so 10 to 30 becomes 12 to 28.
    EXPECT_EQ(CRect(12, 12, 28, 28), rect);
    // The previous call shrank the rectangle, so it has to be set again before the next one or the
    // reductions would add up.
    rect.SetRect(10, 10, 30, 30);
    m_vm->OnDrawTabButtonBorder(canvas.DC(), rect, &button, ODS_SELECTED, NULL);
    EXPECT_TRUE(IsFrame3d(canvas, CRect(10, 10, 30, 30), kBarDarkShadow, kBarHighlight));
    // A pressed button moves its left and top in by two more while right and bottom stay at 28.
    // The content area goes from 16 to 14 pixels and its centre moves down and right by one.
    EXPECT_EQ(CRect(14, 14, 28, 28), rect);
    // The pressed offset can come from the button's own flags as well: the state passed below is
    // 0, yet the result is the same as with ODS_SELECTED.
    button.SetPushed(TRUE);
    button.SetHighlighted(TRUE);
    rect.SetRect(10, 10, 30, 30);
    m_vm->OnDrawTabButtonBorder(canvas.DC(), rect, &button, 0, NULL);
    EXPECT_EQ(CRect(14, 14, 28, 28), rect);

    canvas.Clear();
    m_vm->OnFillTabButton(canvas.DC(), CRect(10, 10, 30, 30), &button);
    EXPECT_EQ(kBarFace, canvas.At(20, 20));
    m_vm->OnEraseTabsArea(canvas.DC(), CRect(10, 10, 30, 30), NULL);
    EXPECT_EQ(kBarFace, canvas.At(20, 20));
}

TEST_F(TabsLook, AreaEdgeAndPointer) {
    CPen pen(PS_SOLID, 1, RGB(1, 100, 200));
    CBrush brush(RGB(50, 60, 70));
    for (BOOL vertical : {TRUE, FALSE}) {
        ProbeCanvas canvas(40, 40);
        // The brush fills the area and the pen draws one side of it: the left side when vertical,
        // the top side otherwise. The corner at (10, 10) belongs to both, so it has the pen's
        // colour in either case.
        m_vm->OnDrawTabsAreaEdge(canvas.DC(), NULL, vertical, CRect(10, 10, 30, 30), &brush, &pen);
        EXPECT_EQ(RGB(50, 60, 70), canvas.At(20, 20));
        EXPECT_EQ(RGB(1, 100, 200), canvas.At(10, 10));
        EXPECT_EQ(vertical ? RGB(1, 100, 200) : RGB(50, 60, 70), canvas.At(10, 20));
        EXPECT_EQ(vertical ? RGB(50, 60, 70) : RGB(1, 100, 200), canvas.At(20, 10));
    }

    TestTabs tabs(CRuzaTabWnd::STYLE_POINTER, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    CRect area(0, 10, 200, 30);
    // Without an active tab a straight line at top + size / 2.
    ProbeCanvas line(200, 40);
    // Top 10 plus half of size 10 puts the line on row 15. The check below allows that single row,
    // so a line two pixels thick would fail.
    m_vm->OnDrawTabsPointer(line.DC(), &tabs, area, 10, NULL);
    EXPECT_EQ(kBarShadow, line.At(100, 15));
    EXPECT_TRUE(line.UntouchedOutside(CRect(0, 15, 200, 16)));
    // With one the line bends into a pointer at the active tab's centre.
    ProbeCanvas pointer(200, 40);
    // The centre is (80 + 120) / 2 = 100, so the row is probed for its gap at x 100 and for the
    // unbroken line far to both sides, at 20 and 180.
    CRect active(80, 10, 120, 30);
    m_vm->OnDrawTabsPointer(pointer.DC(), &tabs, area, 10, &active);
    EXPECT_EQ(kBarShadow, pointer.At(20, 15));
    EXPECT_EQ(kBarShadow, pointer.At(180, 15));
    EXPECT_EQ(kSentinel, pointer.At(100, 15)) << "the line leaves the row at the pointer";
    // This asks just for something drawn at the tip, leaving its colour open.
    EXPECT_NE(kSentinel, pointer.At(100, 19)) << "the tip, below the line for tabs below";
}

TEST_F(TabsLook, FrameColoursAndBorder) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    COLORREF shadow, text, highlight, face, dark, light;
    CBrush* faceBrush = NULL;
    CBrush* darkBrush = NULL;
    // The colours and brushes are output parameters, and the colours start uninitialised, so the
    // call has to set them before they are compared.
    m_vm->GetTabFrameColors(&tabs, shadow, text, highlight, face, dark, light, faceBrush, darkBrush);
    EXPECT_EQ(kBarShadow, shadow);
    EXPECT_EQ(kBarText, text);
    EXPECT_EQ(kBarHighlight, highlight);
    EXPECT_EQ(kBarFace, face);
    EXPECT_EQ(kBarDarkShadow, dark);
    EXPECT_EQ(kBarLight, light);
    // Addresses are compared, not colours: the brushes handed out are the shared ones in the
    // global data, so a caller must not delete them.
    EXPECT_EQ(&GetGlobalData().brushBarFace, faceBrush);
    EXPECT_EQ(&GetGlobalData().brushButtonDarkShadow, darkBrush);

    // A tab window used as a dialog control takes the button colours in place of the bar colours,
    // for the face brush as well as the plain values.
    tabs.m_bIsDlgControl = TRUE;
    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_3D_SLANTED);  // style 5: the highlight is a shadow
    m_vm->GetTabFrameColors(&tabs, shadow, text, highlight, face, dark, light, faceBrush, darkBrush);
    EXPECT_EQ(Shadow(), shadow);
    EXPECT_EQ(ButtonText(), text);
    EXPECT_EQ(Shadow(), highlight);
    EXPECT_EQ(Face(), face);
    EXPECT_EQ(&GetGlobalData().brushButtonFace, faceBrush);

    // Style 4: the active tab's own colour is the face.
    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_3D_NOTEBOOK);
    // No SetActiveTab call follows, since the first tab added becomes the active one; the face
    // colour below depends on that.
    tabs.AddTab(NULL, L"One");
    tabs.SetTabBkColor(0, RGB(9, 99, 199));
    m_vm->GetTabFrameColors(&tabs, shadow, text, highlight, face, dark, light, faceBrush, darkBrush);
    EXPECT_EQ(RGB(9, 99, 199), face);

    // The border: a frame, and a line towards the tabs stopping short by the
    // border size unless the frame-line option is set; none in style 4.
    CPen pen(PS_SOLID, 1, RGB(3, 3, 3));
    TestTabs plain(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_TOP, kPageAbove);
    ProbeCanvas canvas(100, 60);
    // The line for tabs on top runs along row 10 over the frame. With the right side at 90, column
    // 86 still has the pen's colour and column 87 already shows the frame's.
    m_vm->OnDrawTabWndBorder(canvas.DC(), &plain, CRect(10, 10, 90, 50), RGB(7, 7, 7), &pen);
    EXPECT_EQ(RGB(7, 7, 7), canvas.At(10, 30));
    EXPECT_EQ(RGB(3, 3, 3), canvas.At(50, 10));
    EXPECT_EQ(RGB(3, 3, 3), canvas.At(86, 10));
    EXPECT_EQ(RGB(7, 7, 7), canvas.At(87, 10)) << "the line stops short by the border size";
    plain.m_bFrameLine = TRUE;
    // Drawn over the earlier result without clearing: column 87 turning from the frame's colour to
    // the pen's shows that the line now goes further.
    m_vm->OnDrawTabWndBorder(canvas.DC(), &plain, CRect(10, 10, 90, 50), RGB(7, 7, 7), &pen);
    EXPECT_EQ(RGB(3, 3, 3), canvas.At(87, 10));
    canvas.Clear();
    // The canvas was cleared first because the whole of it is counted, and pen pixels from the
    // earlier borders would be found too. The window is the style 4 one from above.
    m_vm->OnDrawTabWndBorder(canvas.DC(), &tabs, CRect(10, 10, 90, 50), RGB(7, 7, 7), &pen);
    EXPECT_EQ(0, canvas.Count(CRect(0, 0, 100, 60), RGB(3, 3, 3))) << "style 4 has no line";
}

TEST_F(TabsLook, FrameEraseOnlyWithTheActiveTabsColour) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    tabs.AddTab(NULL, L"One");
    ProbeCanvas canvas(40, 40);
    // FALSE goes together with an untouched canvas: without a colour on the active tab nothing is
    // erased. TRUE means the area has been filled.
    EXPECT_FALSE(m_vm->OnEraseTabsFrame(canvas.DC(), CRect(10, 10, 30, 30), &tabs));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 40, 40)));
    tabs.SetTabBkColor(0, RGB(9, 99, 199));
    EXPECT_TRUE(m_vm->OnEraseTabsFrame(canvas.DC(), CRect(10, 10, 30, 30), &tabs));
    EXPECT_EQ(RGB(9, 99, 199), canvas.At(20, 20));

    EXPECT_FALSE(m_vm->HasTabOwnColor(&tabs, 0)) << "only style 8";
    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_POINTER);
    // Both conditions are needed, the style and a colour set on the tab. The colour has been there
    // since before the style change, and taking it away again below turns the answer back to
    // FALSE.
    EXPECT_TRUE(m_vm->HasTabOwnColor(&tabs, 0));
    // The value -1 stands for no colour, so setting it removes the tab's own colour.
    tabs.SetTabBkColor(0, (COLORREF)-1);
    EXPECT_FALSE(m_vm->HasTabOwnColor(&tabs, 0));
}

TEST_F(TabsLook, FillTabByStyle) {
    CBrush brush(RGB(50, 60, 70));
    struct Case {
        CRuzaTabWnd::Style style;
        BOOL active;
        COLORREF fill;
    };
    // None of these tabs has its own colour. The caller's brush is then used for a plain tab and
    // for an inactive slanted one, while the active slanted and rounded tabs replace it with the
    // window colour.
    const Case cases[] = {
        {CRuzaTabWnd::STYLE_3D, TRUE, RGB(50, 60, 70)},
        {CRuzaTabWnd::STYLE_3D_NOTEBOOK, TRUE, Window()},  // active slanted tab without colour
        {CRuzaTabWnd::STYLE_3D_NOTEBOOK, FALSE, RGB(50, 60, 70)},
        {CRuzaTabWnd::STYLE_3D_TRAPEZOID_SCROLLED, TRUE, Window()},
        {CRuzaTabWnd::STYLE_POINTER, TRUE, kSentinel},  // style 8 is never filled
    };
    for (const Case& c : cases) {
        TestTabs tabs(c.style, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
        tabs.AddTab(NULL, L"One");
        ProbeCanvas canvas(40, 40);
        m_vm->OnFillTab(canvas.DC(), CRect(10, 10, 30, 30), &brush, 0, c.active, &tabs);
        EXPECT_EQ(c.fill, canvas.At(20, 20));
    }
}

TEST_F(TabsLook, PlainTabWithoutColourIsNotFilledUnlessAsked) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    // The label is empty so that no letter can land on a probed pixel in the middle of the tab.
    tabs.AddTab(NULL, L"");
    ProbeCanvas canvas(200, 70);
    m_vm->OnDrawTab(canvas.DC(), kTab, 0, FALSE, &tabs);
    EXPECT_EQ(kSentinel, canvas.At(60, 50)) << "the window shows through";
    EXPECT_EQ(kBarHighlight, canvas.At(20, 45)) << "left edge";
    EXPECT_EQ(kBarDarkShadow, canvas.At(100, 50)) << "right edge";
    EXPECT_EQ(kBarShadow, canvas.At(99, 50)) << "inner shadow";

    // The flag belongs to the manager, not to the tab window, so it still holds for the last
    // drawing in this test, where the fill is expected again.
    m_vm->m_bAlwaysFillTab = TRUE;
    canvas.Clear();
    m_vm->OnDrawTab(canvas.DC(), kTab, 0, FALSE, &tabs);
    EXPECT_EQ(Face(), canvas.At(60, 50));

    // Without shaded edges the outline is one shadow line.
    m_vm->m_b3DTabWideBorder = FALSE;
    canvas.Clear();
    m_vm->OnDrawTab(canvas.DC(), kTab, 0, FALSE, &tabs);
    EXPECT_EQ(kBarShadow, canvas.At(20, 45));
    EXPECT_EQ(kBarShadow, canvas.At(100, 50));
    EXPECT_EQ(kSentinel, canvas.At(99, 50)) << "no inner shadow line";
    // The fill ends at column 98, leaving 99 free where the wide border would put its inner
    // shadow, so the fill does not grow when that line is dropped.
    EXPECT_EQ(Face(), canvas.At(98, 50));
}

TEST_F(TabsLook, TabBesideThePageAreaIsNotDrawnAtAll) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM, CRect(0, 0, 100, 40));
    tabs.AddTab(NULL, L"Hidden");
    // A coloured, active tab with a label would leave pixels at once, so an untouched canvas shows
    // that drawing was given up before the first step.
    tabs.SetTabBkColor(0, RGB(9, 99, 199));
    ProbeCanvas canvas(260, 70);
    canvas.DC()->SetBkMode(TRANSPARENT);
    // The tab begins inside the page area, with 5 of its columns (95 to 99) in range, and is still
    // left out. The second one has 10 columns in range at the left end. A small overlap is not
    // enough to draw a tab.
    m_vm->OnDrawTab(canvas.DC(), CRect(95, 40, 180, 60), 0, TRUE, &tabs);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 260, 70)));
    m_vm->OnDrawTab(canvas.DC(), CRect(-90, 40, 10, 60), 0, TRUE, &tabs);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 260, 70)));
}

TEST_F(TabsLook, ActivePlainTabAboveThePageReachesTheBottomEdge) {
    const CRect page(0, 30, 200, 70);
    const CRect tab(20, 10, 100, 30);
    for (BOOL active : {TRUE, FALSE}) {
        TestTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_TOP, page);
        tabs.AddTab(NULL, L"");
        ProbeCanvas canvas(200, 70);
        m_vm->OnDrawTab(canvas.DC(), tab, 0, active, &tabs);
        // The tab's rectangle ends at 30, so row 29 is its last own row, and there the right edge
        // exists in both states. Row 30 is already the page's first row, and only the active tab's
        // edge continues into it.
        EXPECT_EQ(kBarDarkShadow, canvas.At(100, 29));
        EXPECT_EQ(active ? kBarDarkShadow : kSentinel, canvas.At(100, 30)) << active;
        // The active tab is joined to the page by a band of bar face.
        EXPECT_EQ(active ? kBarFace : kSentinel, canvas.At(60, 31)) << active;
    }
}

TEST_F(TabsLook, ColouredInactiveTabEdgesTakeTheTabColour) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    tabs.AddTab(NULL, L"");
    tabs.SetTabBkColor(0, RGB(100, 120, 140));
    ProbeCanvas canvas(200, 70);
    m_vm->OnDrawTab(canvas.DC(), kTab, 0, FALSE, &tabs);
    EXPECT_EQ(RGB(100, 120, 140), canvas.At(60, 50)) << "filled in its colour";
    // The left edge is scaled by 120 and the right by 95, so a coloured tab keeps a difference
    // between its two sides, based on its own colour instead of the bar colours.
    EXPECT_EQ(CRuzaDrawManager::ScaleColor(RGB(100, 120, 140), 120), canvas.At(20, 45));
    EXPECT_EQ(CRuzaDrawManager::ScaleColor(RGB(100, 120, 140), 95), canvas.At(100, 50));
    // At 8 bits per pixel the look's own edges.
    SetScreenBits(8);
    // The bar colours are set up again after the change of colour depth and before the drawing
    // that is compared with them.
    DistinctBarColors();
    canvas.Clear();
    m_vm->OnDrawTab(canvas.DC(), kTab, 0, FALSE, &tabs);
    EXPECT_EQ(kBarHighlight, canvas.At(20, 45));
}

namespace {

// A later look that replaces the fill and the label of a 3D tab and keeps
// the base look's other steps.
class FillAndLabelLook : public CRuzaVisualManager {
public:
    static constexpr COLORREF kOwnFill = RGB(1, 2, 3);
    FillAndLabelLook() : CRuzaVisualManager(TRUE) {}
    // Names are appended in the order the steps run, so comparing the whole vector checks the
    // order and also that neither step runs twice.
    std::vector<std::string> steps;
    CRect rectLabel;

protected:
    void Fill3dTab(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) override {
        steps.push_back("fill");
        // The fill stays off the left column and ends before the right edge, leaving room for the
        // base look's edges. For the tab from 20 to 100 it covers columns 21 to 98 and rows 40 to
        // 58.
        pDC->FillSolidRect(CRect(draw.m_rect.left + 1, draw.m_rect.top, draw.m_rect.right - 1, draw.m_rect.bottom - 1),
                           kOwnFill);
    }
    void DrawTabLabel(CDC*, RUZA_TAB_DRAW_DATA& draw) override {
        steps.push_back("label");
        // The rectangle is copied, since the draw data is passed by reference and need not outlive
        // the call. Nothing is drawn here, so the label leaves no pixels.
        rectLabel = draw.m_rect;
    }
};

}  // namespace

TEST_F(TabsLook, ALaterLookReplacesOneStepOfTheTabAndKeepsTheOthers) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    tabs.AddTab(NULL, L"");
    tabs.SetTabBkColor(0, RGB(100, 120, 140));
    FillAndLabelLook look;
    ProbeCanvas canvas(200, 70);
    look.OnDrawTab(canvas.DC(), kTab, 0, FALSE, &tabs);
    EXPECT_EQ(look.steps, (std::vector<std::string>{"fill", "label"}));
    EXPECT_EQ(FillAndLabelLook::kOwnFill, canvas.At(60, 50)) << "the later look's fill";
    // The base look's edges, drawn after the fill.
    EXPECT_EQ(CRuzaDrawManager::ScaleColor(RGB(100, 120, 140), 120), canvas.At(20, 45));
    EXPECT_EQ(CRuzaDrawManager::ScaleColor(RGB(100, 120, 140), 95), canvas.At(100, 50));
    EXPECT_EQ(kTab, look.rectLabel) << "a plain tab's content is the whole tab";

    // A tab that does not show beside the page area runs no step.
    look.steps.clear();
    // Only columns 195 to 199 lie within the page area, which ends at 200. The recorded steps were
    // cleared before, or the earlier "fill" and "label" would still be there.
    look.OnDrawTab(canvas.DC(), CRect(195, 40, 280, 60), 0, FALSE, &tabs);
    EXPECT_TRUE(look.steps.empty());
}

TEST_F(TabsLook, FlatTabIsATrapezoidInTheCurrentPenAndBrush) {
    TestTabs tabs(CRuzaTabWnd::STYLE_FLAT, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    tabs.AddTab(NULL, L"");
    tabs.SetTabBkColor(0, RGB(100, 120, 140));
    // Pen and brush are declared outside the loop so that they outlive the canvases they are
    // selected into; GDI objects should not be deleted while a device context still has them
    // selected.
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    for (BOOL active : {FALSE, TRUE}) {
        ProbeCanvas canvas(200, 70);
        canvas.DC()->SelectObject(&pen);
        canvas.DC()->SelectObject(&brush);
        m_vm->OnDrawTab(canvas.DC(), kTab, 0, active, &tabs);
        EXPECT_EQ(RGB(1, 2, 3), canvas.At(20, 40));
        // An active tab is filled with the brush the caller selected, even though the tab has a
        // colour; the inactive one uses that colour instead.
        EXPECT_EQ(active ? RGB(4, 5, 6) : RGB(100, 120, 140), canvas.At(60, 45));
        // The slanted sides: half the tabs height in from each end at the bottom.
        EXPECT_EQ(kSentinel, canvas.At(22, 57));
        // Half of the tabs height of 20 is 10, so at the bottom the shape runs from about 30 to
        // 90. On row 57 the sides are near 28 and 92, leaving both 22 and 98 outside.
        EXPECT_EQ(kSentinel, canvas.At(98, 57));
    }
}

TEST_F(TabsLook, SlantedTabIsFilledInItsPolygon) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D_NOTEBOOK, CRuzaBaseTabWnd::LOCATION_TOP, CRect(0, 30, 200, 70));
    tabs.AddTab(NULL, L"");
    tabs.AddTab(NULL, L"");
    // Moves the active state off tab 0, which would otherwise have it as the first one added. The
    // window's state then agrees with the FALSE passed to the drawing.
    tabs.SetActiveTab(1);
    ProbeCanvas canvas(200, 70);
    m_vm->OnDrawTab(canvas.DC(), CRect(20, 10, 100, 30), 0, FALSE, &tabs);
    EXPECT_EQ(Face(), canvas.At(80, 20)) << "a slanted tab is always filled";
    EXPECT_EQ(kSentinel, canvas.At(22, 12)) << "outside the slant";
    EXPECT_EQ(Face(), canvas.At(40, 28));
}

TEST_F(TabsLook, RoundedTabFillAndOutline) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D_TRAPEZOID_SCROLLED, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    tabs.AddTab(NULL, L"");
    tabs.AddTab(NULL, L"");
    tabs.SetActiveTab(1);
    ProbeCanvas canvas(200, 70);
    m_vm->OnDrawTab(canvas.DC(), kTab, 0, FALSE, &tabs);
    EXPECT_EQ(Face(), canvas.At(60, 50));
    EXPECT_EQ(kBarShadow, canvas.At(20, 41)) << "the outline";
    // The corner rounded off is at the bottom because these tabs lie below the page; the side
    // touching the page reaches the full width, as the outline at (20, 41) shows.
    EXPECT_EQ(kSentinel, canvas.At(21, 58)) << "the rounded corner";
    // The active one is filled with window.
    canvas.Clear();
    // The second tab is drawn into the same rectangle after clearing, so just its index and state
    // differ from the first drawing.
    m_vm->OnDrawTab(canvas.DC(), kTab, 1, TRUE, &tabs);
    EXPECT_EQ(Window(), canvas.At(60, 50));
}

TEST_F(TabsLook, TabTextColourAndClipAreTheCallersAfterwards) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    tabs.AddTab(NULL, L"Output");
    tabs.SetTabTextColor(0, RGB(200, 0, 0));
    ProbeCanvas canvas(200, 70);
    // With an opaque background the text would also paint the cells behind its letters, not just
    // the letters.
    canvas.DC()->SetBkMode(TRANSPARENT);
    canvas.DC()->SetTextColor(RGB(0, 0, 200));
    // The caller clips to the left half of the tab with a hole in it: the
    // label keeps to that region, not to its bounding box.
    const int saved = canvas.DC()->SaveDC();
    canvas.DC()->IntersectClipRect(0, 0, 60, 70);
    canvas.DC()->ExcludeClipRect(24, 40, 60, 50);
    m_vm->OnDrawTab(canvas.DC(), kTab, 0, FALSE, &tabs);
    // This must be checked before RestoreDC. The colour was set before SaveDC, so restoring would
    // bring it back and hide a drawing that had left the tab's red in the device context.
    EXPECT_EQ(RGB(0, 0, 200), canvas.DC()->GetTextColor());
    canvas.DC()->RestoreDC(saved);
    // The lower half of the tab is outside the hole, so the label must leave red pixels there;
    // without this check, drawing no text at all would satisfy the two that follow.
    EXPECT_GT(canvas.Count(CRect(20, 50, 60, 60), RGB(200, 0, 0)), 0);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(24, 40, 60, 50))) << "nothing in the hole";
    EXPECT_TRUE(canvas.UntouchedInside(CRect(60, 0, 200, 70))) << "nothing outside the caller's clip";
}

TEST_F(TabsLook, ContentIconLabelAndCloseButton) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    tabs.EnableActiveTabCloseButton(TRUE);
    tabs.AddTab(NULL, L"Output");
    // No layout runs in this test, so the close button's place is set by hand. It has to follow
    // AddTab, which creates the record.
    tabs.Info(0).m_rectClose.SetRect(80, 44, 95, 56);
    tabs.Info(0).m_bCloseHighlighted = TRUE;
    ProbeCanvas canvas(200, 70);
    canvas.DC()->SetBkMode(TRANSPARENT);
    canvas.DC()->SetTextColor(RGB(0, 0, 200));
    // A text colour of -1 means none is given, and the label then uses the colour already selected
    // in the device context, the blue set above.
    m_vm->OnDrawTabContent(canvas.DC(), kTab, 0, TRUE, &tabs, (COLORREF)-1);
    EXPECT_EQ(kBarHighlight, canvas.At(80, 50)) << "a hot close button";
    // The hot button has a one-pixel frame, so the glyph is matched one pixel inside the button's
    // rectangle: 80 to 95 becomes 81 to 94.
    EXPECT_TRUE(GlyphMatches(canvas, CRect(81, 45, 94, 55), 5, 0));
    EXPECT_GT(canvas.Count(CRect(26, 40, 80, 60), RGB(0, 0, 200)), 0) << "label after the image margin";
    EXPECT_EQ(0, canvas.Count(CRect(20, 40, 26, 60), RGB(0, 0, 200)));
    // The manager's index of the tab being drawn must be back at -1 once the call returns, so that
    // no tab is taken for the current one between drawings.
    EXPECT_EQ(-1, m_vm->m_nCurrDrawedTab);

    // Upper-case labels in a given colour; the flat style centres them.
    tabs.m_bLabelsUpperCase = TRUE;
    canvas.Clear();
    m_vm->OnDrawTabContent(canvas.DC(), CRect(20, 40, 80, 60), 0, TRUE, &tabs, RGB(0, 150, 0));
    EXPECT_GT(canvas.Count(CRect(20, 40, 80, 60), RGB(0, 150, 0)), 0);
    // The given green served for the label alone; the device context has its blue text colour back
    // afterwards.
    EXPECT_EQ(RGB(0, 0, 200), canvas.DC()->GetTextColor());

    // Style 8: a strip of the tab's colour along the edge away from the page.
    TestTabs pointer(CRuzaTabWnd::STYLE_POINTER, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    pointer.AddTab(NULL, L"");
    pointer.SetTabBkColor(0, RGB(9, 99, 199));
    canvas.Clear();
    m_vm->OnDrawTabContent(canvas.DC(), kTab, 0, FALSE, &pointer, (COLORREF)-1);
    // For a tab 20 high, 20 / 6 is 3 in whole numbers, so the strip takes rows 57 to 59 at the
    // bottom, the page being above. At the sides it is two pixels in, so column 21 stays free.
    EXPECT_EQ(RGB(9, 99, 199), canvas.At(60, 59));
    EXPECT_EQ(RGB(9, 99, 199), canvas.At(60, 57));
    EXPECT_EQ(kSentinel, canvas.At(60, 56)) << "max(3, 20 / 6) rows";
    EXPECT_EQ(kSentinel, canvas.At(21, 59)) << "two pixels in";
}

TEST_F(TabsLook, TooNarrowForTheIconDrawsNoLabel) {
    TestTabs tabs(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM, kPageAbove);
    tabs.AddTab(NULL, L"Output");
    ProbeCanvas canvas(200, 70);
    canvas.DC()->SetBkMode(TRANSPARENT);
    canvas.DC()->SetTextColor(RGB(0, 0, 200));
    // The rectangle is 7 pixels wide and the label would begin 6 pixels in, at 26, as in the test
    // above. One column is left, and the label is dropped whole rather than cut to a sliver.
    m_vm->OnDrawTabContent(canvas.DC(), CRect(20, 40, 27, 60), 0, TRUE, &tabs, (COLORREF)-1);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 200, 70)));
}
