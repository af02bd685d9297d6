// The base look of the grid: headers, select-all box, sort arrow, group-by
// box, rows, selection, caption rows, data bars and the column chooser.
#include "BaseLookTest.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "tests/ui/grid/GridTestPeer.h"
#include "tests/ui/EveryLook.h"

using namespace baselooktest;

namespace {

// A grid without a window whose look flags a test sets.
class TestGrid : public CRuzaGridCtrl {
public:
    // Both flags are overwritten on each call, so a pass through a case table takes over nothing
    // from the case before it.
    void Set(BOOL focused, BOOL barColors) {
        SetFocused(focused);
        SetControlBarColors(barColors);
    }
};

class GridLook : public BaseLookTest {};

// The cell is 60 pixels wide and 20 high. Right and bottom are exclusive, so its last column is x
// 69 and its last row y 29. On an 80 by 40 canvas this leaves 10 pixels free on every side, where
// a fill that runs over its edge shows up.
const CRect kCell(10, 10, 70, 30);

}  // namespace

// The looks are called with a NULL grid throughout, so none of these header calls may need a grid
// to answer.
TEST_F(GridLook, HeaderAreasAreButtonFaceWithARaisedFrameWhateverThePressedFlag) {
    using Fill = void (CRuzaVisualManager::*)(CRuzaGridCtrl*, CDC*, CRect);
    // Pointers to members put both fills through the same checks. The select-all fill takes one
    // more BOOL and does not fit the type, so it is called by itself below.
    const Fill fills[] = {&CRuzaVisualManager::OnFillGridHeaderBackground,
                          &CRuzaVisualManager::OnFillGridRowHeaderBackground};
    for (Fill fill : fills) {
        ProbeCanvas canvas(80, 40);
        (m_vm->*fill)(NULL, canvas.DC(), kCell);
        // Counting all 60 * 20 = 1200 pixels proves the fill is even and complete, which a single
        // probe would not.
        EXPECT_EQ(canvas.Count(kCell, Face()), kCell.Width() * kCell.Height());
        EXPECT_TRUE(canvas.UntouchedOutside(kCell));
    }
    ProbeCanvas canvas(80, 40);
    m_vm->OnFillGridSelectAllAreaBackground(NULL, canvas.DC(), kCell, TRUE);
    EXPECT_EQ(canvas.Count(kCell, Face()), kCell.Width() * kCell.Height());

    using Border = BOOL (CRuzaVisualManager::*)(CRuzaGridCtrl*, CDC*, CRect, BOOL);
    const Border borders[] = {&CRuzaVisualManager::OnDrawGridHeaderItemBorder,
                              &CRuzaVisualManager::OnDrawGridRowHeaderItemBorder,
                              &CRuzaVisualManager::OnDrawGridSelectAllAreaBorder};
    for (Border border : borders) {
        // Each pass gets its own canvas: a frame left by the FALSE pass would otherwise satisfy
        // the checks of the TRUE pass.
        for (BOOL pressed : {FALSE, TRUE}) {
            ProbeCanvas frame(80, 40);
            EXPECT_TRUE((m_vm->*border)(NULL, frame.DC(), kCell, pressed));
            EXPECT_TRUE(IsFrame3d(frame, kCell, Hilite3d(), DarkShadow()));
            // This is the cell less one pixel on each side. The border must be one pixel thick and
            // leave the inside alone, because background and border are separate calls and the
            // border must not wipe out the fill.
            EXPECT_TRUE(frame.UntouchedInside(CRect(11, 11, 69, 29)));
        }
    }
}

// The right and bottom edges are two pixels thick, at 69 and 68 and at 29 and 28, while the top
// and left are one. The probes stay away from the corners, so the test does not fix how the edges
// join there.
TEST_F(GridLook, HeaderItemHasAWhiteEdgeAndABlackOuterAndGreyInnerBottomRight) {
    ProbeCanvas canvas(80, 40);
    m_vm->OnFillGridHeaderItem(NULL, canvas.DC(), kCell);
    EXPECT_EQ(Window(), canvas.At(20, 10));       // top (bar window)
    EXPECT_EQ(Window(), canvas.At(10, 20));       // left
    EXPECT_EQ(ButtonText(), canvas.At(69, 20));   // outer right
    EXPECT_EQ(ButtonText(), canvas.At(30, 29));   // outer bottom
    EXPECT_EQ(Shadow(), canvas.At(68, 20));       // inner right
    EXPECT_EQ(Shadow(), canvas.At(30, 28));       // inner bottom
    EXPECT_EQ(Face(), canvas.At(40, 20));
    EXPECT_TRUE(canvas.UntouchedOutside(kCell));
}

// The diagonal of the square from 10 to 50 runs where x + y = 60. The probes (45, 45) and (48, 12)
// add up to 90 and 60 and are filled; (15, 15) and (12, 40) add up to 30 and 52 and keep the
// sentinel.
TEST_F(GridLook, SelectAllMarkerFillsOnlyTheLowerRightHalf) {
    ProbeCanvas canvas(80, 80);
    const CRect corner(10, 10, 50, 50);
    m_vm->OnDrawGridSelectAllAreaMarker(NULL, canvas.DC(), corner, FALSE, FALSE);
    EXPECT_EQ(Shadow(), canvas.At(45, 45));
    EXPECT_EQ(Shadow(), canvas.At(48, 12));
    EXPECT_EQ(kSentinel, canvas.At(15, 15));
    EXPECT_EQ(kSentinel, canvas.At(12, 40));
    EXPECT_TRUE(canvas.UntouchedOutside(corner));
}

// The expected glyph is 24 for ascending and 13 for descending, both in image state 0.
TEST_F(GridLook, SortArrowIsTheGlyphWithoutAHeaderTheme) {
    for (BOOL ascending : {TRUE, FALSE}) {
        ProbeCanvas canvas(40, 40);
        const CRect rect(5, 5, 35, 25);
        m_vm->OnDrawGridHeaderSortArrow(NULL, canvas.DC(), rect, ascending);
        EXPECT_TRUE(GlyphMatches(canvas, rect, ascending ? 24 : 13, 0)) << ascending;
    }
}

TEST_F(GridLook, ThemedSortArrowOnWindows7WidensANarrowHeader) {
    // The scope is set up before the manager, which must find the header theme while it is built;
    // the assertion below stops the test if it did not. Being declared first, the scope also
    // outlives the manager.
    ThemeScope scope;
    FakeThemeProvider& theme = scope.Provider();
    CRuzaVisualManager themed(TRUE);
    ASSERT_NE(nullptr, themed.m_hThemeHeader);
    // This is a reference to the global data itself, so changing the flag between two draws
    // changes what the same manager does.
    CRuzaSystemData& sys = GetGlobalData();
    sys.isWindows7OrLater = TRUE;

    ProbeCanvas canvas(60, 40);
    // The log is emptied before each draw, so that a count of one means this call drew the part
    // exactly once.
    theme.ClearCalls();
    // The 12 pixel wide header grows to 26: 20 - 7 = 13 on the left and 32 + 7 = 39 on the right,
    // with the height unchanged. FALSE for the direction must give state 2.
    themed.DrawSortArrow(canvas.DC(), CRect(20, 10, 32, 20), FALSE, FALSE);
    auto calls = theme.CallsOf("DrawThemeBackground");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(L"HEADER", calls[0].themeClass);
    EXPECT_EQ(4, calls[0].part);
    EXPECT_EQ(2, calls[0].state);
    // w = 10 * 3 / 2 = 15; 12 < 15, so 15 / 2 = 7 more on each side.
    EXPECT_EQ(CRect(13, 10, 39, 20), CRect(calls[0].rect));

    theme.ClearCalls();
    // A width of 30 is already more than the 15 needed, so the rectangle must reach the theme
    // unchanged. TRUE for the direction gives state 1.
    themed.DrawSortArrow(canvas.DC(), CRect(0, 0, 30, 10), TRUE, FALSE);
    calls = theme.CallsOf("DrawThemeBackground");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(1, calls[0].state);
    EXPECT_EQ(CRect(0, 0, 30, 10), CRect(calls[0].rect));

    // Before Windows 7 the glyph, never the theme part.
    sys.isWindows7OrLater = FALSE;
    theme.ClearCalls();
    // The themed draws above have painted on this canvas, and the glyph comparison needs a clean
    // one.
    canvas.Clear();
    themed.DrawSortArrow(canvas.DC(), CRect(5, 5, 35, 25), TRUE, FALSE);
    EXPECT_TRUE(theme.CallsOf("DrawThemeBackground").empty());
    EXPECT_TRUE(GlyphMatches(canvas, CRect(5, 5, 35, 25), 24, 0));
}

TEST_F(GridLook, SortArrowWithAnUnboundDrawEntryFallsBackToTheGlyph) {
    ThemeScope scope;
    CRuzaVisualManager themed(TRUE);
    CRuzaSystemData& sys = GetGlobalData();
    sys.isWindows7OrLater = TRUE;
    ASSERT_NE(nullptr, themed.m_hThemeHeader);
    // The entry is kept and put back at the end, so the manager has its full set of pointers again
    // when it is destroyed. The theme handle stays valid in between, which leaves the missing draw
    // function as the only cause of the fallback.
    const auto draw = themed.m_pfDrawThemeBackground;
    themed.m_pfDrawThemeBackground = NULL;
    ProbeCanvas canvas(40, 40);
    themed.DrawSortArrow(canvas.DC(), CRect(5, 5, 35, 25), FALSE, TRUE);
    EXPECT_TRUE(GlyphMatches(canvas, CRect(5, 5, 35, 25), 13, 0));
    themed.m_pfDrawThemeBackground = draw;
}

// The empty group-by box's prompt reads on the strip the look fills for
// it, on the platform's own colours, in every look.
TEST(GridLookPrompt, TheGroupByPromptReadsOnItsStrip) {
    // This test has no fixture, so it installs each look as the default manager itself and reaches
    // it through GetInstance.
    for (const everylook::Look& l : everylook::kLooks) {
        CRuzaVisualManager::SetDefaultManager(l.look);
        ProbeCanvas canvas(80, 40);
        const COLORREF clrText = CRuzaVisualManager::GetInstance()->OnFillGridGroupByBoxTitleBackground(canvas.DC(), kCell);
        // The strip colour is read back from the canvas at the centre of the cell, (40, 20). The
        // contrast is thus measured against what was really painted, and no look has to state its
        // strip colour here.
        const COLORREF clrStrip = canvas.At(kCell.CenterPoint().x, kCell.CenterPoint().y);
        EXPECT_GE(CRuzaVisualManager::ContrastRatio(clrText, clrStrip), 3.0) << l.name;
    }
    // The default manager is shared by the whole process; without this reset the last look of the
    // table would stay in force for later tests.
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// The box and title fills go to the same canvas one after the other. The pixel at (30, 20) is
// first Shadow() and then Face(), so each check has to stay directly behind its own call.
TEST_F(GridLook, GroupByBoxColours) {
    ProbeCanvas canvas(80, 40);
    EXPECT_EQ(ButtonText(), m_vm->OnFillGridGroupByBoxBackground(canvas.DC(), kCell));
    EXPECT_EQ(Shadow(), canvas.At(30, 20));
    // The button shadow, moved only where it reads below 3:1 on the face.
    EXPECT_GE(CRuzaVisualManager::ContrastRatio(m_vm->OnFillGridGroupByBoxTitleBackground(canvas.DC(), kCell), Face()),
              3.0);
    EXPECT_EQ(Face(), canvas.At(30, 20));
    EXPECT_EQ(ButtonText(), m_vm->GetGridGroupByBoxLineColor());
    EXPECT_TRUE(canvas.UntouchedOutside(kCell));
}

TEST_F(GridLook, ADialogGridUsesButtonColoursAndAViewGridBarColours) {
    // The bar colours are made different from the button colours first. With equal values the test
    // could not tell which set the look had used.
    DistinctBarColors();
    TestGrid grid;
    for (BOOL barColors : {FALSE, TRUE}) {
        // The grid is kept without focus, since a selected item in a focused grid takes the
        // selection colours and hides the difference between the two sets.
        grid.Set(FALSE, barColors);
        ProbeCanvas canvas(80, 40);
        m_vm->OnFillGridLine(&grid, canvas.DC(), kCell);
        EXPECT_EQ(barColors ? kBarShadow : Shadow(), canvas.At(30, 20));
        const COLORREF text = m_vm->OnFillGridItemSelection(&grid, canvas.DC(), kCell, TRUE, FALSE, FALSE);
        EXPECT_EQ(barColors ? kBarFace : Face(), canvas.At(30, 20));
        EXPECT_EQ(barColors ? kBarText : ButtonText(), text);
        EXPECT_TRUE(canvas.UntouchedOutside(kCell));
    }
}

TEST_F(GridLook, LeftOffsetAndAlternateRowColoursFollowTheScreenDepth) {
    TestGrid grid;
    const COLORREF face = Face();
    EXPECT_EQ(CRuzaDrawManager::ScaleColor(face, 94), m_vm->GetGridLeftOffsetColor(&grid));
    RUZA_GRID_COLOR_DATA colors;
    colors.m_clrBackground = RGB(255, 255, 255);
    GridPeer::SetColorTheme(grid, colors);
    // Each channel is scaled by 0.97 and cut to a whole number: 255 * 0.97 = 247.35, which gives
    // 247.
    EXPECT_EQ(RGB(247, 247, 247), m_vm->GetGridAlternateRowColor(&grid));
    // A background of -1 means the grid has no colour of its own, so the alternate row is derived
    // from the window colour by the same factor.
    colors.m_clrBackground = (COLORREF)-1;
    GridPeer::SetColorTheme(grid, colors);
    EXPECT_EQ(CRuzaDrawManager::ScaleColorChannels(Window(), 0.97, 0.97, 0.97), m_vm->GetGridAlternateRowColor(&grid));

    SetScreenBits(8);
    // At 8 bits no shade is computed: the left offset is the plain button shadow, and the
    // alternate row equals the window colour.
    EXPECT_EQ(Shadow(), m_vm->GetGridLeftOffsetColor(&grid));
    EXPECT_EQ(Window(), m_vm->GetGridAlternateRowColor(&grid)) << "alternate rows are not visible at 8 bits";
}

TEST_F(GridLook, GroupRowFillAndTextFollowFocusAndSelection) {
    DistinctBarColors();
    struct Case {
        BOOL focused, selected, barColors;
        COLORREF fill, text;
    };
    // Focus alone picks the fill: the selection colour with it, the face without it, even for a
    // row that is not selected. The text depends on both: a selected row gets selection text with
    // focus and hot light without, and an unselected row keeps the window text.
    const Case cases[] = {
        {TRUE, TRUE, TRUE, Selection(), SelectionText()},
        {FALSE, TRUE, TRUE, kBarFace, HotLight()},  // selected without focus: bar face, hot light
        {FALSE, TRUE, FALSE, Face(), HotLight()},
        {TRUE, FALSE, FALSE, Selection(), WindowText()},
        {FALSE, FALSE, TRUE, kBarFace, WindowText()},
    };
    TestGrid grid;
    for (const Case& c : cases) {
        grid.Set(c.focused, c.barColors);
        ProbeCanvas canvas(80, 40);
        // Focus and the colour set come from the grid, while the selection comes as an argument.
        // The text colour is the return value; the fill can only be seen on the canvas.
        EXPECT_EQ(c.text, m_vm->OnFillGridGroupRow(&grid, canvas.DC(), kCell, c.selected));
        EXPECT_EQ(c.fill, canvas.At(30, 20));
        EXPECT_TRUE(canvas.UntouchedOutside(kCell));
    }
}

TEST_F(GridLook, AuxGroupRow) {
    TestGrid grid;
    ProbeCanvas canvas(80, 40);
    EXPECT_EQ((COLORREF)-1, m_vm->OnFillAuxGroupRow(&grid, canvas.DC(), kCell, FALSE, FALSE));
    EXPECT_EQ(Selection(), m_vm->OnFillAuxGroupRow(&grid, canvas.DC(), kCell, FALSE, TRUE));
    // This check must stay ahead of the next call: with the first flag FALSE the look may name a
    // colour but must paint nothing, and the call below does paint.
    EXPECT_TRUE(canvas.UntouchedInside(kCell));
    EXPECT_EQ(Selection(), m_vm->OnFillAuxGroupRow(&grid, canvas.DC(), kCell, TRUE, FALSE));
    EXPECT_EQ(Face(), canvas.At(30, 20));
    // Focus turns the pair round: Selection() was the text on the face before, and is now the fill
    // under the selection text.
    grid.Set(TRUE, FALSE);
    EXPECT_EQ(SelectionText(), m_vm->OnFillAuxGroupRow(&grid, canvas.DC(), kCell, TRUE, FALSE));
    EXPECT_EQ(Selection(), canvas.At(30, 20));
}

TEST_F(GridLook, ItemSelection) {
    TestGrid grid;
    // The alternate colour has three different channels, so a mixed-up channel order would show in
    // the fill.
    grid.SetAlternateRowColor(RGB(240, 241, 242));
    struct Case {
        BOOL focused, selected, current, alternate;
        COLORREF fill, text;
    };
    // The table fixes the order of precedence: a current cell beats the selection, and the
    // selection beats the alternate row, as the second case has both flags set and still gets the
    // face. With no flag set nothing is painted, so the sentinel stays. A text of -1 means no
    // colour is given.
    const Case cases[] = {
        {TRUE, TRUE, FALSE, FALSE, Selection(), SelectionText()},
        {FALSE, TRUE, FALSE, TRUE, Face(), ButtonText()},
        {TRUE, TRUE, TRUE, FALSE, Window(), (COLORREF)-1},  // the current cell keeps its text colour
        {TRUE, FALSE, FALSE, TRUE, RGB(240, 241, 242), (COLORREF)-1},
        {TRUE, FALSE, FALSE, FALSE, kSentinel, (COLORREF)-1},
    };
    for (const Case& c : cases) {
        grid.Set(c.focused, FALSE);
        ProbeCanvas canvas(80, 40);
        EXPECT_EQ(c.text, m_vm->OnFillGridItemSelection(&grid, canvas.DC(), kCell, c.selected, c.current, c.alternate));
        EXPECT_EQ(c.fill, canvas.At(30, 20));
        EXPECT_TRUE(canvas.UntouchedOutside(kCell));
    }
}

TEST_F(GridLook, SelectionBorderIsTwoPixelsOfDarkShadow) {
    ProbeCanvas canvas(80, 40);
    m_vm->OnDrawGridSelectionBorder(NULL, canvas.DC(), kCell);
    EXPECT_TRUE(IsFrame3d(canvas, kCell, DarkShadow(), DarkShadow()));
    // The second frame is the first one moved in by one pixel on each side, so together they make
    // the two pixels.
    EXPECT_TRUE(IsFrame3d(canvas, CRect(11, 11, 69, 29), DarkShadow(), DarkShadow()));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(12, 12, 68, 28)));
}

TEST_F(GridLook, CaptionRowLinesTakeTheGridLineColoursOrButtonFace) {
    TestGrid grid;
    for (BOOL ownColors : {FALSE, TRUE}) {
        // A fresh colour set is made in each pass. In the first its line colours are left as
        // constructed, and the look must then fall back to the face.
        RUZA_GRID_COLOR_DATA colors;
        if (ownColors) {
            // The two line colours differ, so a look that swapped horizontal and vertical would
            // fail.
            colors.m_clrHLine = RGB(1, 100, 1);
            colors.m_clrVLine = RGB(100, 1, 1);
        }
        GridPeer::SetColorTheme(grid, colors);
        ProbeCanvas canvas(80, 40);
        EXPECT_EQ(ButtonText(), m_vm->OnFillGridCaptionRow(&grid, canvas.DC(), kCell));
        const COLORREF vert = ownColors ? RGB(100, 1, 1) : Face();
        const COLORREF horz = ownColors ? RGB(1, 100, 1) : Face();
        EXPECT_EQ(vert, canvas.At(69, 20));
        EXPECT_EQ(horz, canvas.At(30, 10));
        EXPECT_EQ(horz, canvas.At(30, 29));
        EXPECT_EQ(Face(), canvas.At(30, 20));  // the caption brush is bar face
        EXPECT_TRUE(canvas.UntouchedOutside(kCell));
    }
    // Addresses are compared: the caption brush is the shared global one, not another brush of the
    // same colour.
    EXPECT_EQ(&GetGlobalData().brushBarFace, m_vm->GetGridCaptionBrush(&grid));
}

TEST_F(GridLook, DataBarIsLightOnALightWindowAndDarkOnADarkOne) {
    ProbeCanvas canvas(80, 40);
    m_vm->OnDrawGridDataBar(NULL, canvas.DC(), kCell);
    const BOOL darkWindow = CRuzaDrawManager::IsDarkColor(Window());
    EXPECT_EQ(darkWindow ? RGB(20, 75, 175) : RGB(205, 221, 249), canvas.At(30, 20));
    EXPECT_EQ(darkWindow ? RGB(76, 131, 233) : RGB(156, 187, 243), canvas.At(10, 10));
    // The window colour of the machine decides which half is tested first. Switching it to the
    // opposite extreme makes the second draw cover the other branch, so both are tested on any
    // system.
    GetGlobalData().colorWindow = darkWindow ? RGB(255, 255, 255) : RGB(0, 0, 0);
    m_vm->OnDrawGridDataBar(NULL, canvas.DC(), kCell);
    EXPECT_EQ(darkWindow ? RGB(205, 221, 249) : RGB(20, 75, 175), canvas.At(30, 20));
    EXPECT_TRUE(canvas.UntouchedOutside(kCell));

    // None of the expected colours is black, so starting from zero proves that all three outputs
    // were written.
    COLORREF low = 0, middle = 0, high = 0;
    m_vm->GetGridColorScaleColors(NULL, low, middle, high);
    EXPECT_EQ(RGB(250, 149, 150), low);
    EXPECT_EQ(RGB(255, 235, 132), middle);
    EXPECT_EQ(RGB(99, 190, 123), high);
}

TEST_F(GridLook, ColumnChooserEntryAndHeaderMenuButton) {
    ProbeCanvas canvas(80, 40);
    EXPECT_EQ((COLORREF)-1, m_vm->OnDrawGridColumnChooserItem(NULL, canvas.DC(), kCell, FALSE));
    EXPECT_EQ(Face(), canvas.At(30, 20));
    EXPECT_EQ(SelectionText(), m_vm->OnDrawGridColumnChooserItem(NULL, canvas.DC(), kCell, TRUE));
    EXPECT_EQ(Selection(), canvas.At(30, 20));
    // The selection fill begins one pixel inside the cell, at (11, 11), which leaves the edge at
    // (10, 10) to the header item drawn beneath it.
    EXPECT_EQ(Selection(), canvas.At(11, 11));
    EXPECT_EQ(Window(), canvas.At(10, 10));  // the header item's edge stays

    ProbeCanvas button(80, 40);
    m_vm->OnDrawGridHeaderMenuButton(NULL, button.DC(), kCell, FALSE, FALSE, FALSE);
    // With all flags FALSE the button must not be drawn at all. The next call sets the first flag,
    // and the frame then sits one pixel inside the cell.
    EXPECT_TRUE(button.UntouchedInside(kCell));
    m_vm->OnDrawGridHeaderMenuButton(NULL, button.DC(), kCell, TRUE, FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(button, CRect(11, 11, 69, 29), Hilite3d(), DarkShadow()));
    EXPECT_TRUE(button.UntouchedOutside(CRect(11, 11, 69, 29)));
}

TEST_F(GridLook, ExpandingBoxIsAPlusWhenClosedAndAMinusWhenOpen) {
    for (BOOL opened : {FALSE, TRUE}) {
        ProbeCanvas canvas(40, 40);
        // The box is 9 pixels square, so its centre is (14, 14). The probes lie one pixel from it:
        // (13, 14) is on the horizontal bar, which both signs have, and (14, 13) is on the
        // vertical bar, which only the plus has.
        const CRect box(10, 10, 19, 19);
        m_vm->OnDrawGridExpandingBox(canvas.DC(), box, opened, RGB(9, 99, 9));
        EXPECT_TRUE(IsFrame3d(canvas, box, RGB(9, 99, 9), RGB(9, 99, 9)));
        EXPECT_EQ(ButtonText(), canvas.At(13, 14));  // the bar of the sign
        EXPECT_EQ(opened ? kSentinel : ButtonText(), canvas.At(14, 13)) << opened;
        EXPECT_TRUE(canvas.UntouchedOutside(box));
    }
}
