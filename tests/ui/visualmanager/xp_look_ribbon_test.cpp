// The flat look of ribbon elements, grid header parts, planner captions and
// auxiliary bar faces, and which of them fall back to the base look on
// 8-bit screens.
#include "XPLookTest.h"

#include "PlannerLookView.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaGridColorData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonColorButton.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "tests/ui/ribbon/RibbonButtonTestPeer.h"

using namespace xplooktest;

namespace {

using XPRibbon = XPLookTest;

// Right and bottom are exclusive, so the element covers columns 10 to 69 and rows 10 to 49. On the
// 80 by 60 canvases that leaves a margin of ten pixels on every side, where a drawing that spills
// over would show.
const CRect kElement(10, 10, 70, 50);

// The colour an area of that colour takes when the draw manager lightens it.
COLORREF Lightened(COLORREF color) {
    // The expected colour is produced by the draw manager itself rather than written down as a
    // number. Tests that use it check that an area was lightened, and keep holding if the amount
    // of lightening changes.
    ProbeCanvas canvas(4, 4);
    canvas.Clear(color);
    CRuzaDrawManager dm(*canvas.DC());
    dm.HighlightRect(CRect(0, 0, 4, 4), -1, (COLORREF)-1, 0, (COLORREF)-1);
    return canvas.At(1, 1);
}

}  // namespace

// Fill and border are two separate calls on one canvas, and the later border call must leave the
// middle of the fill visible. The button is both highlighted and pressed here, and the pressed
// fill wins.
TEST_F(XPRibbon, PressedButtonIsFramedInTheHighlightBorderWhileNoPressedBorderIsSet) {
    CRuzaRibbonButton button;
    button.SetRect(kElement);
    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    button.SetState(CRuzaBaseRibbonElement::StatePressed, TRUE);
    ProbeCanvas canvas(80, 60);
    EXPECT_EQ((COLORREF)-1, m_xp->OnFillRibbonButton(canvas.DC(), &button));
    m_xp->OnDrawRibbonButtonBorder(canvas.DC(), &button);
    EXPECT_EQ(m_xp->m_clrHighlightPressed, canvas.At(30, 30));
    EXPECT_TRUE(IsFrame3d(canvas, kElement, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));

    // This changes the look object itself, so every later border call in this test sees a pressed
    // border. The second frame goes over the same pixels as the first, which is why no clearing is
    // needed in between.
    m_xp->m_clrPressedBorder = RGB(5, 55, 155);
    m_xp->OnDrawRibbonButtonBorder(canvas.DC(), &button);
    EXPECT_TRUE(IsFrame3d(canvas, kElement, RGB(5, 55, 155), RGB(5, 55, 155)));

    // Neither hot nor checked: nothing at all.
    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
    button.SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
    // The earlier fill and frames must go first, or they would count as drawing by the idle
    // button. An empty rectangle leaves nothing out, so the check below covers the whole canvas.
    canvas.Clear();
    m_xp->OnFillRibbonButton(canvas.DC(), &button);
    m_xp->OnDrawRibbonButtonBorder(canvas.DC(), &button);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect()));
    // A checked button: the checked fill.
    button.SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
    // The canvas is still blank at this point because the idle calls drew nothing, so the checked
    // colour can only come from this call.
    m_xp->OnFillRibbonButton(canvas.DC(), &button);
    EXPECT_EQ(m_xp->m_clrHighlightChecked, canvas.At(30, 30));
}

TEST_F(XPRibbon, SplitButtonFillsItsHotPartAndLightensTheOther) {
    CRuzaRibbonButton button;
    button.SetRect(kElement);
    // The menu part takes columns 55 to 69 and leaves 10 to 54 to the command part. The samples at
    // x 60 and x 30 therefore fall into one part each.
    CRuzaRibbonButtonTestPeer::SetMenuRect(button, CRect(55, 10, 70, 50));  // the menu part at the right
    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    // The highlighted state covers the button as a whole; this flag picks which of the two parts
    // is the hot one.
    CRuzaRibbonButtonTestPeer::SetMenuHighlighted(button, TRUE);
    ProbeCanvas canvas(80, 60);
    m_xp->OnFillRibbonButton(canvas.DC(), &button);
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(60, 30)) << "the hot menu part";
    // If lightening left this colour as it is, the next check would pass for a command part that
    // was never lightened. The assertion ends the test in that case.
    ASSERT_NE(m_xp->m_clrHighlight, Lightened(m_xp->m_clrHighlight));
    EXPECT_EQ(Lightened(m_xp->m_clrHighlight), canvas.At(30, 30)) << "the command part, lightened";

    // The split line down the menu part's left edge.
    m_xp->OnDrawRibbonButtonBorder(canvas.DC(), &button);
    EXPECT_EQ(m_xp->m_clrHighlightBorder, canvas.At(55, 30));
}

TEST_F(XPRibbon, EditElementsAndStatusBarElements) {
    CRuzaRibbonEdit edit;
    edit.SetRect(kElement);
    // The box starts at x 30, so columns 10 to 29 of the element lie beside it and must stay
    // unpainted, as the sample at x 20 checks. The frame uses the element's own top and right
    // edge: it shows at row 10 although the box only begins at row 12.
    CRuzaRibbonButtonTestPeer::SetCommandRect(edit, CRect(30, 12, 68, 48));
    ProbeCanvas canvas(80, 60);
    m_xp->OnFillRibbonButton(canvas.DC(), &edit);
    EXPECT_EQ(Lightened(kBarFace), canvas.At(40, 30)) << "an idle box: the bar face, lightened";
    EXPECT_EQ(kBarShadow, canvas.At(30, 10)) << "the area from the box to the element's right is framed";
    EXPECT_EQ(kSentinel, canvas.At(20, 30));
    edit.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    m_xp->OnFillRibbonButton(canvas.DC(), &edit);
    EXPECT_EQ(Window(), canvas.At(40, 30));
    // Without this the box painted by the fill calls would be taken for a border.
    canvas.Clear();
    m_xp->OnDrawRibbonButtonBorder(canvas.DC(), &edit);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect())) << "an edit has no button border";

    // An idle element of the status bar answers the status bar's text.
    CZOROZevuziRtatusBar statusBar;
    CRuzaRibbonButton button;
    button.SetRect(kElement);
    // The same idle button is asked twice, with and without the status bar as its parent, so the
    // differing answers come from the parent alone. The bar is declared before the button and so
    // outlives it.
    button.SetParentRibbonBar(&statusBar);
    EXPECT_EQ(m_xp->GetRibbonAuxTextColor(), m_xp->OnFillRibbonButton(canvas.DC(), &button));
    button.SetParentRibbonBar(NULL);
    EXPECT_EQ((COLORREF)-1, m_xp->OnFillRibbonButton(canvas.DC(), &button));
}

TEST_F(XPRibbon, ColourBoxesOnTheHotFill) {
    CRuzaRibbonColorButton colors;
    const CRect rect(10, 10, 30, 30);
    ProbeCanvas canvas(40, 40);
    // All five flags are off, yet the left and right edges are drawn; the top edge depends on its
    // own flag. With an exclusive right side of 30, the right edge is column 29.
    m_xp->OnDrawRibbonColorPaletteBox(canvas.DC(), &colors, NULL, RGB(250, 0, 0), rect, FALSE, FALSE, FALSE, FALSE,
                                      FALSE);
    EXPECT_EQ(RGB(250, 0, 0), canvas.At(20, 20));
    EXPECT_EQ(RGB(197, 197, 197), canvas.At(10, 20)) << "the left edge";
    EXPECT_EQ(RGB(197, 197, 197), canvas.At(29, 20)) << "the right edge";
    EXPECT_EQ(RGB(250, 0, 0), canvas.At(20, 10)) << "no top edge asked for";

    // Checked: the hot fill, the box two pixels in, a frame in the
    // highlight border colour (the pressed border is not set).
    canvas.Clear();
    // Along row 20 the layers run from the outside in: the frame at x 10, the hot fill at x 11 and
    // the box colour from x 12 on.
    m_xp->OnDrawRibbonColorPaletteBox(canvas.DC(), &colors, NULL, RGB(250, 0, 0), rect, TRUE, TRUE, FALSE, TRUE,
                                      FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(11, 20));
    EXPECT_EQ(RGB(250, 0, 0), canvas.At(12, 20));
    // No colour: the hot fill stays inside the edges.
    canvas.Clear();
    // Here (COLORREF)-1 stands for no colour, so the middle, which showed the box colour in the
    // calls above, shows the hot fill instead.
    m_xp->OnDrawRibbonColorPaletteBox(canvas.DC(), &colors, NULL, (COLORREF)-1, rect, TRUE, TRUE, TRUE, FALSE, FALSE);
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(20, 20));
}

TEST_F(XPRibbon, PanelsCategoryScrollAndSliderColours) {
    CRuzaRibbonPanel panel(L"Panel");
    ProbeCanvas canvas(80, 60);
    const CRect rect(10, 10, 70, 50);
    EXPECT_EQ(kBarText, m_xp->OnDrawRibbonPanel(canvas.DC(), &panel, rect, CRect()));
    EXPECT_EQ(kBarShadow, canvas.At(9, 30)) << "the shadow frame one pixel up and left";
    EXPECT_EQ(kBarHighlight, canvas.At(69, 30));
    EXPECT_EQ(kSentinel, canvas.At(40, 30));
    // A collapsed panel whose button has the focus: the hot fill.
    panel.GetDefaultButton().SetRect(rect);
    panel.GetDefaultButton().SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
    // No clearing is needed before this call: the middle pixel was just seen to be untouched, so
    // its new colour must come from the focused button.
    m_xp->OnDrawRibbonPanel(canvas.DC(), &panel, rect, CRect());
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(40, 30));

    // The category scroll: the arrow of its direction, inverted right to left.
    CRuzaRibbonCategoryScroll scroll;
    // The rectangle is 20 wide but 21 high, while the frame expected below is 20 by 20: the last
    // row, 30, stays outside it. The arrow is looked for one pixel inside that square, from 11 to
    // 29.
    scroll.SetRect(CRect(10, 10, 30, 31));
    scroll.SetLeftScroll(TRUE);
    canvas.Clear();
    m_xp->OnDrawRibbonCategoryScroll(canvas.DC(), &scroll);
    EXPECT_TRUE(GlyphMatches(canvas, CRect(11, 11, 29, 29), 17, CRuzaMenuGlyphImages::stateBlack));
    // This flag is global and would reach whatever is drawn afterwards, so it is put back to 0
    // straight after the draw and before the comparisons. The scroll keeps its left direction;
    // only the flag changes the image from 17 to 14.
    GetGlobalData().isRTL = WS_EX_LAYOUTRTL;
    canvas.Clear();
    m_xp->OnDrawRibbonCategoryScroll(canvas.DC(), &scroll);
    GetGlobalData().isRTL = 0;
    EXPECT_TRUE(GlyphMatches(canvas, CRect(11, 11, 29, 29), 14, CRuzaMenuGlyphImages::stateBlack));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(10, 10, 30, 30), kBarShadow, kBarShadow));

    struct Case {
        BOOL highlighted, pressed, disabled;
        COLORREF line, fill;
    };
    // Line and fill are chosen independently. Pressed without highlighted takes the highlight
    // border for the line but keeps the bar face as fill, and disabled turns the line to the
    // shadow colour while a highlighted slider keeps its hot fill.
    const Case cases[] = {
        {FALSE, FALSE, FALSE, kBarDarkShadow, kBarFace},
        {TRUE, FALSE, FALSE, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlight},
        {TRUE, TRUE, FALSE, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightPressed},
        {FALSE, TRUE, FALSE, m_xp->m_clrHighlightBorder, kBarFace},
        {TRUE, FALSE, TRUE, kBarShadow, m_xp->m_clrHighlight},
    };
    for (const Case& c : cases) {
        // Both are output parameters. Resetting them for each case keeps a value from the previous
        // case from passing as an answer.
        COLORREF line = 0, fill = 0;
        m_xp->GetRibbonSliderColors(NULL, c.highlighted, c.pressed, c.disabled, line, fill);
        EXPECT_EQ(c.line, line);
        EXPECT_EQ(c.fill, fill);
    }
}

// ---------------------------------------------------------------- grid and planner

TEST_F(XPRibbon, GridColourThemeFromTheLookColours) {
    CRuzaGridCtrl grid;
    RUZA_GRID_COLOR_DATA data;
    // A marker value set before the call, so that the last check can tell a block left alone from
    // one that was written.
    data.m_HeaderColors.m_clrFill = RGB(1, 2, 3);
    EXPECT_TRUE(m_xp->OnSetGridColorTheme(&grid, data));
    EXPECT_EQ(m_xp->m_clrBarBackground, data.m_EvenColors.m_clrFill);
    EXPECT_EQ(kBarText, data.m_EvenColors.m_clrText);
    EXPECT_EQ(m_xp->m_clrMenuBackground, data.m_OddColors.m_clrFill);
    EXPECT_EQ(kBarText, data.m_OddColors.m_clrText);
    EXPECT_EQ(m_xp->GetGridLeftOffsetColor(&grid), data.m_GroupColors.m_clrFill);
    EXPECT_EQ(m_xp->m_clrHighlight, data.m_SelColors.m_clrFill);
    EXPECT_EQ(m_xp->GetHighlightedMenuItemTextColor(NULL), data.m_SelColors.m_clrText);
    EXPECT_EQ(m_xp->m_clrHighlightBorder, data.m_SelColors.m_clrBorder);
    EXPECT_EQ(RGB(1, 2, 3), data.m_HeaderColors.m_clrFill) << "other blocks keep their values";
}

TEST_F(XPRibbon, SelectAllMarkerIsTheLowerTriangleAndTheCallersClipComesBack) {
    CRuzaGridCtrl grid;
    ProbeCanvas canvas(40, 40);
    CRgn clip;
    clip.CreateRectRgn(0, 0, 35, 35);
    canvas.DC()->SelectClipRgn(&clip);
    // The diagonal of this square runs from lower left to upper right, along x + y = 30. The point
    // (22, 22) sums to 44 and lies in the painted half; (8, 8) sums to 16 and lies in the other.
    m_xp->OnDrawGridSelectAllAreaMarker(&grid, canvas.DC(), CRect(5, 5, 25, 25), FALSE, FALSE);
    EXPECT_EQ(kBarShadow, canvas.At(22, 22));
    EXPECT_EQ(kSentinel, canvas.At(8, 8)) << "the upper left triangle is left alone";
    m_xp->OnDrawGridSelectAllAreaMarker(&grid, canvas.DC(), CRect(5, 5, 25, 25), FALSE, TRUE);
    EXPECT_EQ(m_xp->m_clrHighlightPressed, canvas.At(22, 22));

    // The caller's clip region is in force again: a fill outside it does
    // not show.
    CBrush brush(RGB(9, 9, 9));
    // The two samples catch two different errors. A clip left at the triangle would keep (2, 2)
    // from being painted, and a clip dropped altogether would let (37, 37) be painted, although
    // the caller's region ends at 35.
    canvas.DC()->FillRect(CRect(0, 0, 40, 40), &brush);
    ::SelectClipRgn(canvas.DC()->GetSafeHdc(), NULL);
    EXPECT_EQ(RGB(9, 9, 9), canvas.At(2, 2));
    EXPECT_EQ(kSentinel, canvas.At(37, 37));
}

TEST_F(XPRibbon, ColumnChooserAndHeaderMenuButton) {
    CRuzaGridCtrl grid;
    ProbeCanvas canvas(60, 30);
    const CRect rect(5, 5, 55, 25);
    // The last flag marks the item as selected. Unselected it answers (COLORREF)-1, so no text
    // colour is given, and selected it answers the text colour of a highlighted menu item.
    EXPECT_EQ((COLORREF)-1, m_xp->OnDrawGridColumnChooserItem(&grid, canvas.DC(), rect, FALSE));
    const COLORREF header = canvas.At(30, 15);
    EXPECT_NE(kSentinel, header) << "the header item fill";
    EXPECT_EQ(m_xp->GetHighlightedMenuItemTextColor(NULL),
              m_xp->OnDrawGridColumnChooserItem(&grid, canvas.DC(), rect, TRUE));
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(30, 15));
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(6, 6));
    EXPECT_NE(m_xp->m_clrHighlight, canvas.At(5, 15)) << "the hot fill one pixel in";

    canvas.Clear();
    m_xp->OnDrawGridHeaderMenuButton(&grid, canvas.DC(), rect, FALSE, FALSE, FALSE);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect()));
    // Only the highlighted flag differs from the call before, which drew nothing. The frame sits
    // one pixel inside the rectangle, so 5 to 55 becomes 6 to 54 and 5 to 25 becomes 6 to 24.
    m_xp->OnDrawGridHeaderMenuButton(&grid, canvas.DC(), rect, TRUE, FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, CRect(6, 6, 54, 24), m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));
}

TEST_F(XPRibbon, TodaysPlannerCaptionAndTheHeader) {
    PlannerLookView<CRuzaPlannerViewDay> view;
    ProbeCanvas canvas(60, 30);
    const CRect rect(5, 5, 55, 25);
    // The first flag says that the caption belongs to today. The line under it is in the
    // rectangle's own last row, 24, since the bottom of 25 is exclusive.
    EXPECT_EQ(ButtonText(), m_xp->OnFillPlannerCaption(canvas.DC(), &view, rect, TRUE, FALSE));
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(30, 10));
    EXPECT_EQ(kSentinel, canvas.At(5, 5)) << "one pixel in";
    EXPECT_EQ(m_xp->m_clrHighlightBorder, canvas.At(30, 24)) << "the line under it";

    ProbeCanvas xp(60, 30);
    ProbeCanvas base(60, 30);
    // The qualified name bypasses the override and runs the base drawing on the same object. Both
    // the returned colour and the pixels are compared.
    EXPECT_EQ(m_xp->CRuzaVisualManager::OnFillPlannerCaption(base.DC(), &view, rect, FALSE, FALSE),
              m_xp->OnFillPlannerCaption(xp.DC(), &view, rect, FALSE, FALSE));
    EXPECT_TRUE(SameCanvas(base, xp)) << "other days keep the base look";

    canvas.Clear();
    // Unlike the caption's line, the header's separator lies at row 25, one row below the
    // rectangle.
    m_xp->OnFillPlannerHeader(canvas.DC(), &view, rect);
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(30, 10));
    EXPECT_EQ(m_xp->m_clrSeparator, canvas.At(30, 25));
}

// ---------------------------------------------------------------- auxiliary bars

TEST_F(XPRibbon, AuxiliaryBarFacesByKind) {
    const CRect rect(10, 10, 50, 30);
    ProbeCanvas canvas(60, 40);
    m_xp->OnFillAuxBar(canvas.DC(), NULL, NULL, rect, 5, RGB(1, 1, 1));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect())) << "kind 5 has no outline and no face";

    // The outline reaches beyond the rectangle: rows 10 to 29 belong to it, but the outline runs
    // from row 9 to row 30. A caller has to allow for one more row above and below.
    m_xp->OnFillAuxBar(canvas.DC(), NULL, NULL, rect, 64, RGB(1, 1, 1));
    EXPECT_EQ(RGB(0x3C, 0x7F, 0xB1), canvas.At(10, 20)) << "the outline of kind 64";
    EXPECT_EQ(RGB(0x3C, 0x7F, 0xB1), canvas.At(30, 9)) << "from one row above the top";
    EXPECT_EQ(RGB(0x3C, 0x7F, 0xB1), canvas.At(30, 30)) << "to the bottom row";
    EXPECT_NE(kSentinel, canvas.At(30, 20));

    // Kind 2048 through the edge fill is painted as kind 64.
    ProbeCanvas edge(60, 40);
    ProbeCanvas blue(60, 40);
    // The kind is swapped on this path only. The result is compared with the face painter called
    // directly with 64, and the plain fill further down shows that 2048 otherwise has its own
    // outline colour.
    m_xp->OnFillAuxBarEdge(edge.DC(), NULL, NULL, rect, 2048, RGB(1, 1, 1));
    m_xp->DrawAuxBarFace(blue.DC(), rect, 64);
    EXPECT_TRUE(SameCanvas(edge, blue));
    ProbeCanvas grey(60, 40);
    m_xp->OnFillAuxBar(grey.DC(), NULL, NULL, rect, 2048, RGB(1, 1, 1));
    EXPECT_EQ(RGB(0x8E, 0x8F, 0x8F), grey.At(10, 20)) << "kind 2048 keeps its own outline elsewhere";

    ProbeCanvas dark(60, 40);
    m_xp->OnFillAuxBarSpecial(dark.DC(), NULL, rect, 1, RGB(1, 1, 1));
    EXPECT_EQ(RGB(0x2C, 0x62, 0x8B), dark.At(10, 20));
    EXPECT_EQ(RGB(0x5A, 0x78, 0x8A), dark.At(11, 10)) << "the corner pixel";
}

TEST_F(XPRibbon, EightBitsFallBackForGridAndAuxiliaryBarsButNotForTheRibbon) {
    // The depth has to be lowered before anything is drawn, because the fallback is decided by the
    // screen's depth and not by the probe canvas.
    SetScreenBits(8);
    CRuzaGridCtrl grid;
    const CRect rect(10, 10, 50, 30);
    // Runs one drawing through the look under test and through a plain base manager, each on a
    // fresh canvas, and compares the two pictures as a whole. The name only labels a failure.
    auto same = [&](const char* name, const std::function<void(CRuzaVisualManager*, CDC*)>& draw) {
        ProbeCanvas xp(60, 40);
        ProbeCanvas base(60, 40);
        draw(m_xp, xp.DC());
        CRuzaVisualManager plain(TRUE);
        draw(&plain, base.DC());
        EXPECT_TRUE(SameCanvas(base, xp)) << name;
    };
    same("column chooser", [&](CRuzaVisualManager* vm, CDC* dc) { vm->OnDrawGridColumnChooserItem(&grid, dc, rect, TRUE); });
    same("select-all marker",
         [&](CRuzaVisualManager* vm, CDC* dc) { vm->OnDrawGridSelectAllAreaMarker(&grid, dc, rect, FALSE, TRUE); });
    // Kind 64 is used because it has an outline and a face of its own in the flat look, so a
    // missing fallback would show up as a difference.
    same("auxiliary bar", [&](CRuzaVisualManager* vm, CDC* dc) { vm->OnFillAuxBar(dc, NULL, NULL, rect, 64, RGB(1, 1, 1)); });
    same("auxiliary edge", [&](CRuzaVisualManager* vm, CDC* dc) { vm->OnFillAuxBarEdge(dc, NULL, NULL, rect, 64, RGB(1, 1, 1)); });
    same("auxiliary special", [&](CRuzaVisualManager* vm, CDC* dc) { vm->OnFillAuxBarSpecial(dc, NULL, rect, 1, RGB(1, 1, 1)); });
    RUZA_GRID_COLOR_DATA xpData;
    RUZA_GRID_COLOR_DATA baseData;
    CRuzaVisualManager plain(TRUE);
    // Each manager fills its own data block, so the colours compared next cannot have been carried
    // over from the other.
    EXPECT_EQ(plain.OnSetGridColorTheme(&grid, baseData), m_xp->OnSetGridColorTheme(&grid, xpData));
    EXPECT_EQ(baseData.m_EvenColors.m_clrFill, xpData.m_EvenColors.m_clrFill);

    // These have no colour-depth test and keep the flat drawing.
    ProbeCanvas canvas(60, 40);
    m_xp->OnDrawGridHeaderMenuButton(&grid, canvas.DC(), rect, TRUE, FALSE, FALSE);
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(30, 20));
    CRuzaRibbonButton button;
    button.SetRect(rect);
    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    // The header button was drawn on the same rectangle in the same hot colour, so its pixels
    // would otherwise satisfy the ribbon button's check.
    canvas.Clear();
    m_xp->OnFillRibbonButton(canvas.DC(), &button);
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(30, 20));
    COLORREF line = 0, fill = 0;
    m_xp->GetRibbonSliderColors(NULL, TRUE, FALSE, FALSE, line, fill);
    EXPECT_EQ(m_xp->m_clrHighlight, fill);
}
