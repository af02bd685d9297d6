// The base look of bars, grippers, separators, popup menus, MDI buttons,
// the status bar, toolbar and menu buttons and the customize list.
#include "../toolbars/MenuButtonProbe.h"
#include "BaseLookTest.h"

#include "afx/statusbar.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

using namespace baselooktest;

namespace {

// Fixture for the bar tests. It gives the bar colours values distinct from the button colours, so
// that a wrong pick between, say, kBarShadow and Shadow() fails a test instead of passing by
// chance.
class BarsLook : public BaseLookTest {
protected:
    void SetUp() override {
        BaseLookTest::SetUp();
        // This comes after the base set-up because a fresh read of the system colours gives the
        // bar colours their system values back. A test that calls UpdateSysColors itself loses
        // these values from there on.
        DistinctBarColors();
    }
    void TearDown() override {
        // Customize mode and the window background option are static and outlive a test. Some
        // tests leave them switched on and rely on this reset, which also runs when an ASSERT ends
        // a test early.
        CRuzaToolBar::SetCustomizeMode(FALSE);
        CRuzaPopupMenuBar::m_bWindowBackground = FALSE;
        BaseLookTest::TearDown();
    }
};

// The client rectangle covers the whole 60 x 40 canvas and the clip only 10 to 30 each way. So
// (15, 15) lies in both, while (50, 35) changes only when a fill goes past the clip.
const CRect kClient(0, 0, 60, 40);
const CRect kClip(10, 10, 30, 30);

// Kinds of their own under the bars with a background of their own: the
// look knows them by their bases.
class OwnOutlookPane : public CRuzaOutlookBarPane {
    // The macro pair gives the subclass a runtime class of its own. A look that compared runtime
    // classes for equality would miss it, while IsKindOf walks up to the base and finds it.
    DECLARE_DYNAMIC(OwnOutlookPane)
};
IMPLEMENT_DYNAMIC(OwnOutlookPane, CRuzaOutlookBarPane)
class OwnCaptionBar : public CRuzaCaptionBar {
    DECLARE_DYNAMIC(OwnCaptionBar)
};
IMPLEMENT_DYNAMIC(OwnCaptionBar, CRuzaCaptionBar)
class OwnPopupMenuBar : public CRuzaPopupMenuBar {
    DECLARE_DYNAMIC(OwnPopupMenuBar)
};
IMPLEMENT_DYNAMIC(OwnPopupMenuBar, CRuzaPopupMenuBar)

}  // namespace

// Each row pairs a bar with the colours expected inside and outside the clip, which tells both
// which fill was chosen and whether it kept to the clip.
TEST_F(BarsLook, BarBackgroundByKindOfBar) {
    struct Case {
        const char* name;
        CRuzaBaseControlBar* bar;
        CRect clip;
        COLORREF atClip;    // at (15, 15), inside the clip rectangle
        COLORREF outside;   // at (50, 35), outside it
    };
    TestBar<CRuzaBaseControlBar> plain;
    TestBar<CRuzaBaseControlBar> dialog;
    dialog.SetDialog(TRUE);
    TestBar<CRuzaBaseControlBar> dialogViaLook;
    dialogViaLook.SetDialog(TRUE, TRUE);
    TestBar<CRuzaBaseControlBar> glass;
    glass.SetGlass(TRUE);
    TestBar<CRuzaOutlookBarPane> outlook;
    TestBar<CRuzaCaptionBar> caption;
    TestBar<CRuzaCaptionBar> captionOwn;
    captionOwn.SetBackgroundColor(RGB(1, 2, 99));
    TestBar<CRuzaCaptionBar> message;
    message.SetMessageBarMode(TRUE);
    // An empty clip stands for the whole client area, so the second row expects bar face at (50,
    // 35) too. The glass and outlook rows pass a real clip and still expect paint outside it:
    // those two fills cover the client area.
    const Case cases[] = {
        {"plain", &plain, kClip, kBarFace, kSentinel},
        {"plain, empty clip", &plain, CRect(), kBarFace, kBarFace},
        {"dialog", &dialog, kClip, Face(), kSentinel},
        {"dialog drawn by the look", &dialogViaLook, kClip, kBarFace, kSentinel},
        {"glass", &glass, kClip, RGB(0, 0, 0), RGB(0, 0, 0)},
        {"outlook pane", &outlook, kClip, Shadow(), Shadow()},
        {"caption bar", &caption, kClip, kBarShadow, kSentinel},
        {"caption bar, own colour", &captionOwn, kClip, RGB(1, 2, 99), kSentinel},
        {"message bar", &message, kClip, kBarFace, kSentinel},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each bar keeps the sentinel at (50, 35) meaningful; on a shared one
        // the paint of the empty clip row would still be there.
        ProbeCanvas canvas(60, 40);
        m_vm->OnFillBarBackground(canvas.DC(), c.bar, kClient, c.clip);
        EXPECT_EQ(c.atClip, canvas.At(15, 15)) << c.name;
        EXPECT_EQ(c.outside, canvas.At(50, 35)) << c.name;
    }
    // High contrast: the outlook pane and the caption bar take bar face.
    SetHighContrast(TRUE);
    // The casts give the braced list one element type, which the loop needs. The outlook pane
    // changes in two ways here: its colour turns from Shadow() to bar face, and its fill now stops
    // at the clip.
    for (CRuzaBaseControlBar* bar : {(CRuzaBaseControlBar*)&outlook, (CRuzaBaseControlBar*)&caption}) {
        ProbeCanvas canvas(60, 40);
        m_vm->OnFillBarBackground(canvas.DC(), bar, kClient, kClip);
        EXPECT_EQ(kBarFace, canvas.At(15, 15));
        EXPECT_EQ(kSentinel, canvas.At(50, 35));
    }
    SetHighContrast(FALSE);
    // A popup menu bar with the window background option.
    TestBar<CRuzaPopupMenuBar> menu;
    // The option is a static of the class, not of this bar, so it holds for every popup menu bar
    // until TearDown clears it.
    CRuzaPopupMenuBar::m_bWindowBackground = TRUE;
    ProbeCanvas canvas(60, 40);
    m_vm->OnFillBarBackground(canvas.DC(), &menu, kClient, kClip);
    EXPECT_EQ(Window(), canvas.At(15, 15));
}

TEST_F(BarsLook, BarBackgroundKnowsTheSpecialBarsThroughTheirSubclasses) {
    OwnOutlookPane outlook;
    OwnCaptionBar caption;
    OwnPopupMenuBar menu;
    CRuzaPopupMenuBar::m_bWindowBackground = TRUE;
    // The expected colours are those of the base kinds: the outlook fill runs past the clip, the
    // other two stop at it. The window background option is on for all three rows but shows in the
    // last one only.
    const struct {
        const char* name;
        CRuzaBaseControlBar* bar;
        COLORREF atClip, outside;
    } cases[] = {
        {"outlook pane", &outlook, Shadow(), Shadow()},
        {"caption bar", &caption, kBarShadow, kSentinel},
        {"popup menu bar", &menu, Window(), kSentinel},
    };
    for (const auto& c : cases) {
        ProbeCanvas canvas(60, 40);
        m_vm->OnFillBarBackground(canvas.DC(), c.bar, kClient, kClip);
        EXPECT_EQ(c.atClip, canvas.At(15, 15)) << c.name;
        EXPECT_EQ(c.outside, canvas.At(50, 35)) << c.name;
    }
}

TEST_F(BarsLook, BarBorderDrawsTheSidesOfItsBitsAndShrinks) {
    TestBar<CRuzaBaseControlBar> bar;
    // A bar that cannot float gets two extra lines at the top whatever its border bits. This style
    // keeps them away, so that the row with the left bit alone can expect an untouched pixel at
    // (30, 10).
    bar.SetControlBarStyle(RUZA_CBRS_FLOAT);
    struct Case {
        DWORD style;
        CRect shrunk;
    };
    // The rectangle is passed in and comes back smaller by one pixel on each side drawn. With the
    // left bit alone, left goes from 10 to 11 and the other three sides stay, giving (11, 10, 50,
    // 30).
    const Case cases[] = {
        {CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM, CRect(11, 11, 49, 29)},
        {CBRS_BORDER_LEFT, CRect(11, 10, 50, 30)},
        {CBRS_BORDER_BOTTOM, CRect(10, 10, 50, 29)},
        {0, CRect(10, 10, 50, 30)},
    };
    for (const Case& c : cases) {
        bar.SetBarStyle(c.style);
        ProbeCanvas canvas(60, 40);
        CRect rect(10, 10, 50, 30);
        m_vm->OnDrawBarBorder(canvas.DC(), &bar, rect);
        EXPECT_EQ(c.shrunk, rect);
        EXPECT_EQ((c.style & CBRS_BORDER_LEFT) ? kBarHighlight : kSentinel, canvas.At(10, 20));
        EXPECT_EQ((c.style & CBRS_BORDER_TOP) ? kBarHighlight : kSentinel, canvas.At(30, 10));
        // Right and bottom are exclusive in a CRect: with right 50 and bottom 30, the last column
        // is 49 and the last row 29. Left and top take the light colour, right and bottom the dark
        // one, as on a raised edge.
        EXPECT_EQ((c.style & CBRS_BORDER_RIGHT) ? kBarShadow : kSentinel, canvas.At(49, 20));
        EXPECT_EQ((c.style & CBRS_BORDER_BOTTOM) ? kBarShadow : kSentinel, canvas.At(30, 29));
        EXPECT_TRUE(canvas.UntouchedInside(CRect(11, 11, 49, 29)));
    }
    // Floating: nothing; dialog colours; glass: black; a bar that cannot
    // float gets a dark and a light line at the top.
    // (A bar floats alone in a mini frame; this one says so.)
    struct FloatingBar : TestBar<CRuzaBaseControlBar> {
        BOOL IsFloating() const override { return TRUE; }
    } floats;
    floats.SetBarStyle(CBRS_BORDER_LEFT);
    ProbeCanvas floating(60, 40);
    // The floating call must leave this rectangle as it is, and the dialog call further down
    // starts from it unchanged. That second call does shrink it, so it is set anew before the
    // glass case.
    CRect rect(10, 10, 50, 30);
    m_vm->OnDrawBarBorder(floating.DC(), &floats, rect);
    EXPECT_EQ(CRect(10, 10, 50, 30), rect);
    EXPECT_TRUE(floating.UntouchedInside(kClient));

    bar.SetBarStyle(CBRS_BORDER_LEFT | CBRS_BORDER_RIGHT);
    // A dialog bar takes the button colours, Hilite3d() and Shadow(), in place of the bar colours.
    // The float style set at the start still holds, so no top lines are drawn.
    bar.SetDialog(TRUE);
    ProbeCanvas dialog(60, 40);
    m_vm->OnDrawBarBorder(dialog.DC(), &bar, rect);
    EXPECT_EQ(Hilite3d(), dialog.At(10, 20));
    EXPECT_EQ(Shadow(), dialog.At(49, 20));

    bar.SetDialog(FALSE);
    bar.SetGlass(TRUE);
    // Without the float style the two top lines come back, here at rows 10 and 11. On glass both
    // are black, as are the side borders, so light and dark no longer differ.
    bar.SetControlBarStyle(0);
    ProbeCanvas glass(60, 40);
    rect.SetRect(10, 10, 50, 30);
    m_vm->OnDrawBarBorder(glass.DC(), &bar, rect);
    EXPECT_EQ(RGB(0, 0, 0), glass.At(10, 20));
    EXPECT_EQ(RGB(0, 0, 0), glass.At(49, 20));
    EXPECT_EQ(RGB(0, 0, 0), glass.At(30, 10));
    EXPECT_EQ(RGB(0, 0, 0), glass.At(30, 11));
}

TEST_F(BarsLook, FixedBarGetsADarkAndALightTopLine) {
    // The bar is left without RUZA_CBRS_FLOAT, which is what brings the two lines. Only the left
    // border bit is set, yet the dark line reaches column 49, the last one: the lines run across
    // the full width.
    TestBar<CRuzaBaseControlBar> bar;
    bar.SetBarStyle(CBRS_BORDER_LEFT);
    ProbeCanvas canvas(60, 40);
    CRect rect(10, 10, 50, 30);
    m_vm->OnDrawBarBorder(canvas.DC(), &bar, rect);
    EXPECT_EQ(kBarShadow, canvas.At(30, 10));
    EXPECT_EQ(kBarHighlight, canvas.At(30, 11));
    EXPECT_EQ(kBarShadow, canvas.At(49, 10));
}

TEST_F(BarsLook, MenuBorderAndFloatingToolbarBorderAreNestedFrames) {
    ProbeCanvas canvas(60, 40);
    const CRect rect(5, 5, 55, 35);
    m_vm->OnDrawMenuBorder(canvas.DC(), NULL, rect);
    // Each frame is one pixel wide and the next lies one pixel further in. The menu border has
    // two, at 5 and 6, so everything from 7 inwards stays untouched.
    EXPECT_TRUE(IsFrame3d(canvas, rect, kBarLight, kBarDarkShadow));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(6, 6, 54, 34), kBarHighlight, kBarShadow));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(7, 7, 53, 33)));

    canvas.Clear();
    // Three frames fill the border of 3 pixels a side, at 5, 6 and 7, and the inside begins at 8.
    // The innermost uses bar face on all its sides, so it is a plain ring.
    m_vm->OnDrawFloatingToolbarBorder(canvas.DC(), NULL, rect, CRect(3, 3, 3, 3));
    EXPECT_TRUE(IsFrame3d(canvas, rect, kBarFace, kBarDarkShadow));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(6, 6, 54, 34), kBarHighlight, kBarShadow));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(7, 7, 53, 33), kBarFace, kBarFace));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(8, 8, 52, 32)));
}

TEST_F(BarsLook, GripperHasTwoLinesOrOneInTheFlatLook) {
    // Horizontal: the rectangle shrinks by 2 vertically; lines 3 pixels
    // wide, 4 apart, starting at the centre - 2.
    ProbeCanvas canvas(60, 60);
    // Traced: the centre is (10 + 30) / 2 = 20, so the first line takes columns 18 to 20 and the
    // second, 4 further on, 22 to 24. Rows run from 10 + 2 = 12 to 50 - 2 = 48, exclusive.
    m_vm->OnDrawBarGripper(canvas.DC(), CRect(10, 10, 30, 50), TRUE, NULL);
    EXPECT_EQ(kBarHighlight, canvas.At(18, 20));
    EXPECT_EQ(kBarShadow, canvas.At(20, 20));
    // Row 47 is the last row of the line. Its leftmost pixel has to stay light, so the dark edge
    // along the bottom must not cover that corner.
    EXPECT_EQ(kBarHighlight, canvas.At(18, 47)) << "the light corner pixel";
    EXPECT_EQ(kBarHighlight, canvas.At(22, 20));
    EXPECT_EQ(kBarShadow, canvas.At(24, 20));
    EXPECT_EQ(kSentinel, canvas.At(26, 20));
    EXPECT_EQ(kSentinel, canvas.At(18, 11));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(18, 12, 25, 48)));

    m_vm->m_bLook2000 = TRUE;
    canvas.Clear();
    // Traced: the line starts at 20 - 1 = 19 and takes columns 19 to 21, with rows from 10 + 3 =
    // 13 to 50 - 3 = 47, exclusive. Row 46 is therefore its dark bottom edge.
    m_vm->OnDrawBarGripper(canvas.DC(), CRect(10, 10, 30, 50), TRUE, NULL);
    // One line at the centre - 1, the rectangle 3 shorter at each end.
    EXPECT_EQ(kBarHighlight, canvas.At(19, 20));
    EXPECT_EQ(kBarShadow, canvas.At(21, 20));
    EXPECT_EQ(kBarShadow, canvas.At(20, 46));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(19, 13, 22, 47)));

    // Vertical, normal look: the top moves down by one first.
    m_vm->m_bLook2000 = FALSE;
    canvas.Clear();
    // The odd height of 19 makes the step down visible: without it the lines would start at (10 +
    // 29) / 2 - 2 = 17 and not at 18. The light corner pixel now sits at the right end, in column
    // 47.
    m_vm->OnDrawBarGripper(canvas.DC(), CRect(10, 10, 50, 29), FALSE, NULL);
    // Top 11, shrunk by 2 horizontally, lines from (11 + 29) / 2 - 2 = 18.
    EXPECT_EQ(kBarHighlight, canvas.At(20, 18));
    EXPECT_EQ(kBarShadow, canvas.At(20, 20));
    EXPECT_EQ(kBarHighlight, canvas.At(47, 18)) << "the light corner pixel";
    EXPECT_EQ(kBarHighlight, canvas.At(20, 22));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(12, 18, 48, 25)));
}

TEST_F(BarsLook, SeparatorIsTwoPixelsOrOneOnGlass) {
    ProbeCanvas canvas(60, 40);
    // The pair straddles the centre, (10 + 30) / 2 = 20: dark at 19, light at 20. With TRUE these
    // are columns running the full height, with FALSE further down rows running the full width.
    m_vm->OnDrawSeparator(canvas.DC(), NULL, CRect(10, 10, 30, 30), TRUE);
    EXPECT_EQ(kBarShadow, canvas.At(19, 20));
    EXPECT_EQ(kBarHighlight, canvas.At(20, 20));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(19, 10, 21, 30)));
    canvas.Clear();
    m_vm->OnDrawSeparator(canvas.DC(), NULL, CRect(10, 10, 30, 30), FALSE);
    EXPECT_EQ(kBarShadow, canvas.At(20, 19));
    EXPECT_EQ(kBarHighlight, canvas.At(20, 20));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(10, 19, 30, 21)));

    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    canvas.Clear();
    // On glass the light line is dropped and the dark one moves from column 19 to the centre,
    // column 20.
    m_vm->OnDrawSeparator(canvas.DC(), NULL, CRect(10, 10, 30, 30), TRUE);
    EXPECT_EQ(kBarShadow, canvas.At(20, 15));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(20, 10, 21, 30)));
}

TEST_F(BarsLook, MenuLabelAndMdiSystemButtons) {
    ProbeCanvas canvas(60, 40);
    // The call paints the label and returns the colour for its text. The last two rows of the
    // rectangle, 28 and 29, form a dark and light line under the face fill.
    EXPECT_EQ(ButtonText(), m_vm->OnDrawMenuLabel(canvas.DC(), CRect(10, 10, 50, 30)));
    EXPECT_EQ(Face(), canvas.At(30, 20));
    EXPECT_EQ(Shadow(), canvas.At(30, 28));
    EXPECT_EQ(Hilite3d(), canvas.At(30, 29));

    ProbeCanvas buttons(60, 40);
    m_vm->OnDrawMenuSystemButton(buttons.DC(), CRect(10, 10, 26, 24), SC_MAXIMIZE, 0, FALSE);
    EXPECT_TRUE(buttons.UntouchedInside(CRect(0, 0, 60, 40))) << "only minimize, close and restore are drawn";
    for (UINT command : {SC_MINIMIZE, SC_CLOSE, SC_RESTORE}) {
        buttons.Clear();
        // The picture itself is not pinned: each command must change something inside the
        // rectangle and nothing outside it. The canvas is cleared for each command, or the glyph
        // of the one before would satisfy the first check.
        m_vm->OnDrawMenuSystemButton(buttons.DC(), CRect(10, 10, 26, 24), command,
                                     CRuzaToolbarButton::kStyleDisabled, FALSE);
        EXPECT_FALSE(buttons.UntouchedInside(CRect(10, 10, 26, 24))) << command;
        EXPECT_TRUE(buttons.UntouchedOutside(CRect(10, 10, 26, 24))) << command;
    }
}

TEST_F(BarsLook, StatusBarPaneBordersAndSizeBox) {
    const CRect pane(10, 10, 50, 30);
    ProbeCanvas canvas(60, 40);
    // The case without borders comes first because it needs an unpainted canvas. The next two
    // paint the same ring of pixels, so each one covers the frame before it and the canvas needs
    // no clearing.
    m_vm->OnDrawStatusBarPaneBorder(canvas.DC(), NULL, pane, 0, SBPS_NOBORDERS);
    EXPECT_TRUE(canvas.UntouchedInside(kClient));
    // SBPS_POPOUT gives a raised frame, light at top left. A style of 0 gives the same frame with
    // the two colours swapped, so the pane looks sunken.
    m_vm->OnDrawStatusBarPaneBorder(canvas.DC(), NULL, pane, 0, SBPS_POPOUT);
    EXPECT_TRUE(IsFrame3d(canvas, pane, kBarHighlight, kBarShadow));
    m_vm->OnDrawStatusBarPaneBorder(canvas.DC(), NULL, pane, 0, 0);
    EXPECT_TRUE(IsFrame3d(canvas, pane, kBarShadow, kBarHighlight));

    ProbeCanvas grip(60, 40);
    grip.DC()->SetBkMode(TRANSPARENT);
    m_vm->OnDrawStatusBarSizeBox(grip.DC(), NULL, CRect(30, 20, 46, 36));
    // The shape of the grip is left open: at least one pixel in the bar shadow colour, and none
    // touched outside the square.
    EXPECT_GT(grip.Count(CRect(30, 20, 46, 36), kBarShadow), 0);
    EXPECT_TRUE(grip.UntouchedOutside(CRect(30, 20, 46, 36)));
}

TEST_F(BarsLook, TearOffCaptionAndResizeBar) {
    ProbeCanvas canvas(60, 40);
    const CRect rect(10, 10, 50, 20);
    for (BOOL active : {TRUE, FALSE}) {
        // The caption is inset by two pixels at the left and one at the top: (11, 15) and (30, 10)
        // are still bar face, (12, 11) is caption. Both rounds share a canvas, so the second must
        // repaint what the first left.
        m_vm->OnDrawTearOffCaption(canvas.DC(), rect, active);
        EXPECT_EQ(kBarFace, canvas.At(11, 15));
        EXPECT_EQ(kBarFace, canvas.At(30, 10));
        EXPECT_EQ(active ? ActiveCaption() : InactiveCaption(), canvas.At(12, 11));
    }
    canvas.Clear();
    m_vm->OnDrawMenuResizeBar(canvas.DC(), CRect(2, 10, 58, 18), 0);
    EXPECT_EQ(InactiveCaption(), canvas.At(3, 11));
    EXPECT_GT(canvas.Count(CRect(2, 10, 58, 18), InactiveCaptionText()), 0);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(2, 10, 58, 18)));
}

TEST_F(BarsLook, ResizeGripperDotsPointToTheCornerAndTheBottomBarHasSevenDashes) {
    const COLORREF dot = RGB(7, 7, 77);
    // Corner modes: a 2 x 2 grid of dots in the rightmost square, one left out.
    for (int mode : {1, 3}) {
        ProbeCanvas canvas(60, 40);
        m_vm->OnDrawMenuResizeGripper(canvas.DC(), CRect(10, 10, 50, 22), mode, dot);
        // Rect shrinks to (12, 12, 48, 20): square (40, 12)-(48, 20), step 4.
        const BOOL topLeftDot = canvas.At(41, 13) == dot;
        // Traced: the square is as wide as the shrunk rectangle is high, 8, so it starts at 48 - 8
        // = 40. The dots sit one pixel into each cell of 4, at columns 41 and 45 and rows 13 and
        // 17.
        const BOOL secondRowLeftDot = canvas.At(41, 17) == dot;
        // The right column is there in both modes. Mode 1 leaves out the top left dot, so the
        // remaining three point to the bottom right; mode 3 leaves out the lower left one, so they
        // point to the top right.
        EXPECT_EQ(mode == 3, topLeftDot) << mode;
        EXPECT_EQ(mode == 1, secondRowLeftDot) << mode;
        EXPECT_EQ(dot, canvas.At(45, 13)) << mode;
        EXPECT_EQ(dot, canvas.At(45, 17)) << mode;
        EXPECT_TRUE(canvas.UntouchedOutside(CRect(40, 12, 48, 20))) << mode;
    }
    // The bottom bar: seven dashes whatever the width.
    for (int width : {200, 260}) {
        ProbeCanvas canvas(300, 40);
        m_vm->OnDrawMenuResizeGripper(canvas.DC(), CRect(0, 10, width, 22), 0, dot);
        int dashes = 0;
        // A dash is counted at its first pixel, the one whose left neighbour has another colour.
        // The scan starts at 1 so that x - 1 stays on the canvas, and row 16 is the middle of 10
        // to 22.
        for (int x = 1; x < 300; ++x) {
            dashes += canvas.At(x, 16) == dot && canvas.At(x - 1, 16) != dot ? 1 : 0;
        }
        EXPECT_EQ(7, dashes) << width;
    }
    // A gripper with no room draws nothing and returns.
    ProbeCanvas empty(60, 40);
    // Shrinking by 2 at each side turns rows 10 to 12 into 12 to 10, a negative height. The next
    // call leaves rows 12 to 13, a single pixel that does not divide into two steps.
    m_vm->OnDrawMenuResizeGripper(empty.DC(), CRect(10, 10, 50, 12), 1, dot);
    m_vm->OnDrawMenuResizeGripper(empty.DC(), CRect(10, 10, 50, 15), 3, dot);
    EXPECT_TRUE(empty.UntouchedInside(CRect(0, 0, 60, 40)));
}

TEST_F(BarsLook, MenuScrollButton) {
    for (BOOL down : {TRUE, FALSE}) {
        for (BOOL highlighted : {FALSE, TRUE}) {
            ProbeCanvas canvas(60, 40);
            const CRect rect(10, 12, 50, 28);
            m_vm->OnDrawMenuScrollButton(canvas.DC(), rect, down, highlighted, FALSE, FALSE);
            EXPECT_EQ(kBarFace, canvas.At(30, 10)) << "the fill reaches two pixels higher";
            EXPECT_EQ(kSentinel, canvas.At(30, 9));
            // Pixel (10, 20) lies on the left edge, which turns light only when the button is
            // highlighted.
            EXPECT_EQ(highlighted ? kBarHighlight : kBarFace, canvas.At(10, 20));
            CRect inner = rect;
            // The glyph is looked for one pixel further in, clear of the edge that a highlighted
            // button draws.
            inner.DeflateRect(1, 1);
            EXPECT_TRUE(GlyphMatches(canvas, inner, down ? 0 : 7, 0));
        }
    }
}

TEST_F(BarsLook, ButtonInteriorFillsOnlyCheckedButtonsOutsideCustomizing) {
    const CRect rect(10, 10, 40, 30);
    // The fill starts two border widths inside the button, vertically as well as horizontally.
    // With a border of 1 pixel that is 2, and the filled area is (12, 12, 38, 28).
    const int border = ::GetSystemMetrics(SM_CXBORDER) * 2;
    CRuzaToolbarButton checked;
    checked.m_nStyle = CRuzaToolbarButton::kStyleChecked;
    ProbeCanvas canvas(60, 40);
    m_vm->OnFillButtonInterior(canvas.DC(), &checked, rect, 1);
    EXPECT_FALSE(canvas.UntouchedInside(CRect(rect.left + border, rect.top + border, rect.right - border,
                                              rect.bottom - border)));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(rect.left + border, rect.top + border, rect.right - border,
                                              rect.bottom - border)));

    CRuzaOutlookButton outlook;
    outlook.m_nStyle = CRuzaToolbarButton::kStyleChecked;
    CRuzaToolbarButton plain;
    // Not filled: highlighted, customizing, outlook buttons, unchecked.
    for (auto [button, state, customize] : {std::tuple<CRuzaToolbarButton*, int, BOOL>{&checked, 2, FALSE},
                                            {&checked, 1, TRUE},
                                            {&outlook, 1, FALSE},
                                            {&plain, 1, FALSE}}) {
        // Each row changes one thing against the filled case above, so whichever row fails names
        // its condition. The mode is set on every round, which takes back the TRUE of the second
        // row.
        CRuzaToolBar::SetCustomizeMode(customize);
        ProbeCanvas blank(60, 40);
        m_vm->OnFillButtonInterior(blank.DC(), button, rect, state);
        EXPECT_TRUE(blank.UntouchedInside(kClient));
    }
    CRuzaToolBar::SetCustomizeMode(FALSE);

    // Without the fill-all switch only items of popup menus are filled.
    m_vm->m_bEnableToolbarButtonFill = FALSE;
    ProbeCanvas notFilled(60, 40);
    // This is the checked button in state 1 that was filled above; with the switch off it stays
    // blank.
    m_vm->OnFillButtonInterior(notFilled.DC(), &checked, rect, 1);
    EXPECT_TRUE(notFilled.UntouchedInside(kClient));
    CRuzaPopupMenuBar menuBar;
    CRuzaToolbarMenuButton item;
    item.m_nStyle = CRuzaToolbarButton::kStyleIndeterminate;
    // The parent is what makes this an item of a popup menu. Its indeterminate style is enough for
    // a fill, and it can share the canvas because the check before it has just found that blank.
    item.m_pWndParent = &menuBar;
    m_vm->OnFillButtonInterior(notFilled.DC(), &item, rect, 0);
    EXPECT_FALSE(notFilled.UntouchedInside(rect));

    // The show-all button is only highlighted.
    CRuzaShowAllButton showAll;
    showAll.m_nStyle = CRuzaToolbarButton::kStyleChecked;
    ProbeCanvas highlight(60, 40);
    // The highlight's exact colour is left open. The grey ground has to stay in state 1, change
    // inside the rectangle in state 2, and remain at (5, 5) outside it.
    highlight.Clear(RGB(100, 100, 100));
    m_vm->OnFillButtonInterior(highlight.DC(), &showAll, rect, 1);
    EXPECT_EQ(RGB(100, 100, 100), highlight.At(20, 20));
    m_vm->OnFillButtonInterior(highlight.DC(), &showAll, rect, 2);
    EXPECT_NE(RGB(100, 100, 100), highlight.At(20, 20));
    EXPECT_EQ(RGB(100, 100, 100), highlight.At(5, 5));
}

TEST_F(BarsLook, ButtonBorderByStateKindAndGlass) {
    const CRect rect(10, 10, 40, 30);
    CRuzaToolbarButton button;
    CRuzaOutlookButton outlook;
    struct Case {
        CRuzaToolbarButton* button;
        int state;
        COLORREF topLeft, bottomRight;
    };
    // State 1 looks pressed, with the dark colour at top left, and state 2 raised, with the
    // colours swapped. Outlook buttons differ from the others only in the darker of the two
    // colours.
    const Case cases[] = {
        {&button, 1, kBarShadow, kBarHighlight},     {&button, 2, kBarHighlight, kBarShadow},
        {&outlook, 1, kBarDarkShadow, kBarHighlight}, {&outlook, 2, kBarHighlight, kBarDarkShadow},
    };
    for (const Case& c : cases) {
        ProbeCanvas canvas(60, 40);
        m_vm->OnDrawButtonBorder(canvas.DC(), c.button, rect, c.state);
        EXPECT_TRUE(IsFrame3d(canvas, rect, c.topLeft, c.bottomRight)) << c.state;
        EXPECT_TRUE(canvas.UntouchedInside(CRect(11, 11, 39, 29)));
    }
    ProbeCanvas none(60, 40);
    m_vm->OnDrawButtonBorder(none.DC(), &button, rect, 0);
    EXPECT_TRUE(none.UntouchedInside(kClient));

    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    ProbeCanvas glass(60, 40);
    m_vm->OnDrawButtonBorder(glass.DC(), &button, rect, 2);
    // Off glass, state 2 gives a light left and top edge. On glass both are the bar shadow colour,
    // while the inside stays untouched as before.
    EXPECT_EQ(kBarShadow, glass.At(10, 20));
    EXPECT_EQ(kBarShadow, glass.At(20, 10));
    EXPECT_TRUE(glass.UntouchedInside(CRect(11, 11, 39, 29)));
    CRuzaToolBarImages::SetDrawOnGlass(FALSE);

    // A menu button with its popup open has no border in the flat menu look.
    CMenuButtonProbe menuButton;
    CRuzaPopupMenu popup;
    menuButton.SetPopup(&popup);
    m_vm->m_bMenuFlatLook = TRUE;
    ProbeCanvas flat(60, 40);
    m_vm->OnDrawMenuButtonBorder(flat.DC(), &menuButton, rect, 2, TRUE);
    EXPECT_TRUE(flat.UntouchedInside(kClient));
    m_vm->m_bMenuFlatLook = FALSE;
    // The same call with the flat menu look off draws its frame, which shows that the flat look
    // alone kept the border away.
    m_vm->OnDrawMenuButtonBorder(flat.DC(), &menuButton, rect, 2, TRUE);
    EXPECT_TRUE(IsFrame3d(flat, rect, kBarHighlight, kBarShadow));
    // The popup is declared after the button and so is destroyed before it. Without this the
    // button would end its life with a pointer to a popup that is gone.
    menuButton.SetPopup(NULL);
}

TEST_F(BarsLook, ToolbarButtonTextColours) {
    CRuzaToolbarButton button(100);  // a standard command: not editable
    CRuzaOutlookButton outlook;
    // The hot text colour is shared by all toolbars. It is put back to -1 at the end, or the tests
    // after this one would see it.
    CRuzaToolBar::SetHotTextColor(RGB(3, 33, 99));
    EXPECT_EQ(kBarText, m_vm->GetToolbarButtonTextColor(&button, 0));
    EXPECT_EQ(RGB(3, 33, 99), m_vm->GetToolbarButtonTextColor(&button, 2));
    button.m_nStyle = CRuzaToolbarButton::kStyleDisabled;
    // State 2 would give the hot colour, but the disabled style wins over it.
    EXPECT_EQ(GrayText(), m_vm->GetToolbarButtonTextColor(&button, 2));
    EXPECT_EQ(Window(), m_vm->GetToolbarButtonTextColor(&outlook, 0));
    outlook.m_nStyle = CRuzaToolbarButton::kStyleDisabled;
    // Outlook labels have colours of their own, window when enabled and face when disabled. High
    // contrast replaces both, with window text and grey text.
    EXPECT_EQ(Face(), m_vm->GetToolbarButtonTextColor(&outlook, 0));
    SetHighContrast(TRUE);
    EXPECT_EQ(GrayText(), m_vm->GetToolbarButtonTextColor(&outlook, 0));
    outlook.m_nStyle = 0;
    EXPECT_EQ(WindowText(), m_vm->GetToolbarButtonTextColor(&outlook, 0));
    SetHighContrast(FALSE);
    // Customizing: a button that cannot be edited counts as disabled,
    // whatever its style.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    button.m_nStyle = 0;
    // The expected colour is asked of the button itself, so the check holds the rule that ties
    // colour to IsEditable, not a particular command number.
    EXPECT_EQ(button.IsEditable() ? kBarText : GrayText(), m_vm->GetToolbarButtonTextColor(&button, 0));

    // The three answers differ by the button's style alone, since state and colours stay the same.
    // Customize mode is still on here and is cleared in TearDown.
    EXPECT_TRUE(m_vm->IsToolbarButtonTextWhite(&button, 0));
    button.m_nStyle = CRuzaToolbarButton::kStyleChecked;
    EXPECT_FALSE(m_vm->IsToolbarButtonTextWhite(&button, 0));
    button.m_nStyle = CRuzaToolbarButton::kStyleIndeterminate;
    EXPECT_FALSE(m_vm->IsToolbarButtonTextWhite(&button, 0));
    CRuzaToolBar::SetHotTextColor((COLORREF)-1);
}

// An outlook label leaves the look's colour only where that colour would
// not read on what lies under the label's corner; a disabled label keeps it.
TEST_F(BarsLook, OutlookLabelsReadOnWhatLiesUnderThem) {
    CRuzaOutlookButton outlook;
    const CRect label(10, 10, 40, 20);
    const COLORREF look = m_vm->GetToolbarButtonTextColor(&outlook, 0);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    ProbeCanvas canvas(50, 30);
    // The ground is black or white, whichever contrasts more with the look's colour, so the label
    // has no reason to leave that colour.
    canvas.Clear(CRuzaVisualManager::ContrastRatio(look, black) > CRuzaVisualManager::ContrastRatio(look, white) ? black
                                                                                                                  : white);
    EXPECT_EQ(look, m_vm->GetOutlookButtonTextColor(canvas.DC(), &outlook, 0, label));
    // One pixel at the label's top left corner is enough to change the answer. It holds the look's
    // own colour, a contrast of 1 to 1, so the method must now return a colour with at least 3 to
    // 1.
    canvas.DC()->FillSolidRect(label.left, label.top, 1, 1, look);
    EXPECT_GE(CRuzaVisualManager::ContrastRatio(m_vm->GetOutlookButtonTextColor(canvas.DC(), &outlook, 0, label), look),
              3.0);
    outlook.m_nStyle = CRuzaToolbarButton::kStyleDisabled;
    EXPECT_EQ(m_vm->GetToolbarButtonTextColor(&outlook, 0),
              m_vm->GetOutlookButtonTextColor(canvas.DC(), &outlook, 0, label));
}

// A checked outlook button's frame runs through the label's corner: the
// label still reads on the fill inside it, where its text goes.
TEST_F(BarsLook, OutlookLabelReadsOnTheFillInsideACheckedFrame) {
    CRuzaOutlookButton outlook;
    outlook.m_nStyle = CRuzaToolbarButton::kStyleChecked;
    const CRect label(10, 10, 40, 24);
    const COLORREF look = m_vm->GetToolbarButtonTextColor(&outlook, 1);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    const COLORREF frame =
        CRuzaVisualManager::ContrastRatio(look, black) > CRuzaVisualManager::ContrastRatio(look, white) ? black : white;
    ProbeCanvas canvas(50, 30);
    // The fill is the look's own colour and the frame contrasts with it. A method that read only
    // the corner pixel would meet the frame, keep the look's colour and put text of the same
    // colour on the fill.
    canvas.Clear(look);
    CDC* dc = canvas.DC();
    dc->FillSolidRect(label.left, label.top, label.Width(), 1, frame);
    dc->FillSolidRect(label.left, label.top, 1, label.Height(), frame);
    dc->FillSolidRect(label.left, label.bottom - 1, label.Width(), 1, frame);
    dc->FillSolidRect(label.right - 1, label.top, 1, label.Height(), frame);
    EXPECT_GE(CRuzaVisualManager::ContrastRatio(m_vm->GetOutlookButtonTextColor(dc, &outlook, 1, label), look), 3.0);
}

// A customize button's glyphs turn white only on text that is white in
// every channel; while customizing they follow the bar's text.
TEST_F(BarsLook, CustomizeGlyphsTurnWhiteOnWhiteText) {
    CRuzaOutlookButton outlook;  // its text is the window colour
    CRuzaSystemData& sys = GetGlobalData();
    // The system data is shared, so both colours are saved here and written back at the end. The
    // EXPECT checks in between do not end the test when they fail, so the restoring lines still
    // run.
    const COLORREF window = sys.colorWindow, barText = sys.colorBarText;
    // The limit lies between 192 and 193. Each black row lowers a different channel, red, green,
    // then blue, and keeps the other two at 250, so testing fewer than three channels would fail a
    // row.
    const struct {
        COLORREF text;
        int state;
    } cases[] = {{RGB(250, 250, 250), CRuzaMenuGlyphImages::stateWhite},
                 {RGB(193, 193, 193), CRuzaMenuGlyphImages::stateWhite},
                 {RGB(192, 250, 250), CRuzaMenuGlyphImages::stateBlack},
                 {RGB(250, 40, 250), CRuzaMenuGlyphImages::stateBlack},
                 {RGB(250, 250, 40), CRuzaMenuGlyphImages::stateBlack}};
    for (const auto& c : cases) {
        sys.colorWindow = c.text;
        // Black bar text keeps the two sources apart: white glyphs can then come only from the
        // button's own text, and the call with TRUE must answer black whatever that text is.
        sys.colorBarText = RGB(0, 0, 0);
        EXPECT_EQ(c.state, m_vm->GetToolbarCustomizeGlyphState(&outlook, FALSE)) << std::hex << c.text;
        EXPECT_EQ(CRuzaMenuGlyphImages::stateBlack, m_vm->GetToolbarCustomizeGlyphState(&outlook, TRUE));
        // Now the bar's text takes the tested colour, and the customizing answer has to follow it
        // with the same limit.
        sys.colorBarText = c.text;
        EXPECT_EQ(c.state, m_vm->GetToolbarCustomizeGlyphState(&outlook, TRUE)) << std::hex << c.text;
    }
    sys.colorWindow = window;
    sys.colorBarText = barText;
}

// The outlook chevron's glyphs are light on light button text, in the
// state the button is drawn in.
TEST_F(BarsLook, OutlookChevronGlyphsFollowTheButtonText) {
    CRuzaToolbarButton button(100);
    CRuzaSystemData& sys = GetGlobalData();
    const COLORREF barText = sys.colorBarText;
    // The normal text is light and the hot text dark, so states 0 and 2 must give opposite glyphs.
    // Swapping the two colours further down rules out an answer tied to the state instead of the
    // text.
    sys.colorBarText = RGB(230, 230, 230);
    CRuzaToolBar::SetHotTextColor(RGB(20, 20, 20));
    EXPECT_EQ(CRuzaMenuGlyphImages::stateWhite, m_vm->GetOutlookCustomizeGlyphState(&button, 0));
    EXPECT_EQ(CRuzaMenuGlyphImages::stateBlack, m_vm->GetOutlookCustomizeGlyphState(&button, 2));
    sys.colorBarText = RGB(20, 20, 20);
    CRuzaToolBar::SetHotTextColor(RGB(230, 230, 230));
    EXPECT_EQ(CRuzaMenuGlyphImages::stateBlack, m_vm->GetOutlookCustomizeGlyphState(&button, 0));
    EXPECT_EQ(CRuzaMenuGlyphImages::stateWhite, m_vm->GetOutlookCustomizeGlyphState(&button, 2));
    CRuzaToolBar::SetHotTextColor((COLORREF)-1);
    sys.colorBarText = barText;
}

// A disabled item under the cursor is filled with the highlight like any
// other and names its text grey; grey that does not read on the highlight
// moves just to 3:1.
TEST_F(BarsLook, DisabledHotMenuItemIsFilledWithTheHighlight) {
    const CRect rect(10, 10, 50, 30);
    CRuzaToolbarMenuButton item;
    item.m_nStyle = CRuzaToolbarButton::kStyleDisabled;
    ProbeCanvas canvas(60, 40);
    CBrush* brush = NULL;
    m_vm->OnFillHighlightedMenuItem(canvas.DC(), &item, rect, brush);
    // Counting all 40 x 20 = 800 pixels shows that the disabled style adds nothing to the fill,
    // neither a frame nor a dither.
    EXPECT_EQ(rect.Width() * rect.Height(), canvas.Count(rect, Selection()));
    EXPECT_TRUE(canvas.UntouchedOutside(rect));

    // By the usual luminance formula the first two greys reach about 1.2 and 1.8 to 1 on their
    // highlights and must move. The third reaches about 6.6 to 1 and must come back unchanged.
    const struct {
        COLORREF highlight, grayText;
        BOOL keepsGrey;
    } cases[] = {{RGB(0, 120, 215), RGB(109, 109, 109), FALSE},
                 {RGB(51, 153, 255), RGB(109, 109, 109), FALSE},
                 {RGB(255, 230, 160), RGB(80, 80, 80), TRUE}};
    for (const auto& c : cases) {
        INT indexes[] = {COLOR_HIGHLIGHT, COLOR_GRAYTEXT};
        COLORREF colors[] = {c.highlight, c.grayText};
        TavSetSysColors(2, indexes, colors);
        // The look takes its colours from the shared system data, which has to be read again after
        // the change. This also resets the bar colours, so nothing after it compares against them.
        GetGlobalData().UpdateSysColors();
        const COLORREF text = m_vm->GetHighlightedMenuItemTextColor(&item);
        if (c.keepsGrey) {
            EXPECT_EQ(c.grayText, text);
        } else {
            const double contrast = CRuzaVisualManager::ContrastRatio(text, c.highlight);
            EXPECT_GE(contrast, 3.0) << c.highlight;
            // The upper bound keeps the correction small: text turned straight to white or black
            // for more contrast than needed would fail here.
            EXPECT_LT(contrast, 3.6) << c.highlight;
        }
    }
}

// The progress text tells the position against the range as it stands,
// past the range too; the bar never leaves its rectangle.
TEST_F(BarsLook, StatusBarProgressPastItsRange) {
    const CRect rect(10, 5, 110, 25);
    // Position 150 in a range of 100 gives 150%. Drawn to scale, the bar would be 150 pixels long
    // and end at 160, so it has to be cut at the rectangle's right edge, 110.
    ProbeCanvas shown(120, 30), expected(120, 30);
    m_vm->OnDrawStatusBarProgress(shown.DC(), NULL, rect, 100, 150, RGB(0, 0, 255), (COLORREF)-1, RGB(255, 255, 0),
                                  TRUE);
    EXPECT_TRUE(shown.UntouchedOutside(rect));
    // What "150%" looks like in the second colour over a full bar.
    CDC* dc = expected.DC();
    CBrush blue(RGB(0, 0, 255));
    dc->FillRect(rect, &blue);
    dc->SetBkMode(TRANSPARENT);
    CRect textRect = rect;
    // The text is drawn in both colours, the second over the first, so that pixels at the edges of
    // the glyphs, which may blend with what is under them, match as well.
    for (const COLORREF clrText : {GetGlobalData().colorBarText, RGB(255, 255, 0)}) {
        dc->SetTextColor(clrText);
        dc->DrawText(CString(L"150%"), textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EXPECT_EQ(expected.Count(rect, RGB(255, 255, 0)), shown.Count(rect, RGB(255, 255, 0)));
    for (int x = rect.left; x < rect.right; ++x) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            // ASSERT stops at the first pixel that differs, where EXPECT could report up to 100 x
            // 20 = 2000 of them.
            ASSERT_EQ(expected.At(x, y), shown.At(x, y)) << x << "," << y;
        }
    }
}

TEST_F(BarsLook, MenuItems) {
    const CRect rect(10, 10, 50, 30);
    ProbeCanvas canvas(60, 40);
    CBrush* brush = NULL;
    CRuzaToolbarMenuButton item;
    m_vm->OnFillHighlightedMenuItem(canvas.DC(), &item, rect, brush);
    EXPECT_EQ(Selection(), canvas.At(30, 20));
    EXPECT_EQ(SelectionText(), m_vm->GetHighlightedMenuItemTextColor(&item));

    canvas.Clear(RGB(100, 100, 100));
    // The grey ground shows that the inside is changed as well as framed. The resulting colour is
    // left open.
    m_vm->OnHighlightRarelyUsedMenuItems(canvas.DC(), rect);
    EXPECT_TRUE(IsFrame3d(canvas, rect, kBarShadow, kBarHighlight));
    EXPECT_NE(RGB(100, 100, 100), canvas.At(30, 20));

    for (BOOL disabled : {FALSE, TRUE}) {
        item.m_nStyle = disabled ? CRuzaToolbarButton::kStyleDisabled : 0;
        for (BOOL radio : {FALSE, TRUE}) {
            ProbeCanvas check(60, 40);
            m_vm->OnDrawMenuCheck(check.DC(), &item, rect, FALSE, radio);
            EXPECT_TRUE(GlyphMatches(check, rect, radio ? 12 : 2, disabled ? 1 : 0));
        }
    }
    // The last round of the loop left the item disabled, so the plain selection text colour no
    // longer applies; its text only has to be readable on the selection.
    EXPECT_GE(CRuzaVisualManager::ContrastRatio(m_vm->GetHighlightedMenuItemTextColor(&item), Selection()), 3.0);

    for (BOOL highlighted : {FALSE, TRUE}) {
        ProbeCanvas separator(60, 40);
        m_vm->OnDrawMenuItemVertSeparator(separator.DC(), &item, rect, highlighted, FALSE);
        // The line is two pixels wide, columns 9 and 10 around the left edge at 10. It runs from
        // row 14 to 26 normally and from 11 to 29 when highlighted, both ends exclusive.
        const int inset = highlighted ? 1 : 4;
        EXPECT_TRUE(IsFrame3d(separator, CRect(9, 10 + inset, 11, 30 - inset), kBarShadow, kBarHighlight));
        EXPECT_TRUE(separator.UntouchedOutside(CRect(9, 10 + inset, 11, 30 - inset)));
    }

    ProbeCanvas showAll(60, 40);
    m_vm->OnDrawShowAllMenuItems(showAll.DC(), rect, 0);
    EXPECT_TRUE(GlyphMatches(showAll, rect, 8, 0));
    // The height follows the glyph, with 6 pixels added; the text size passed in plays no part in
    // the expected value.
    EXPECT_EQ(CRuzaMenuGlyphImages::GetSize().cy + 6, m_vm->GetShowAllMenuItemsHeight(NULL, CSize(10, 10)));
}

TEST_F(BarsLook, CustomizeListItems) {
    const CRect rect(10, 10, 50, 30);
    ProbeCanvas canvas(60, 40);
    EXPECT_EQ(kBarText, m_vm->OnFillCommandsListItem(canvas.DC(), rect, FALSE));
    EXPECT_EQ(kBarFace, canvas.At(30, 20));

    // Selected: highlight, and a frame inverted with the DC's brush, every
    // pixel of it once.
    CBrush white(RGB(255, 255, 255));
    canvas.DC()->SelectObject(&white);
    EXPECT_EQ(SelectionText(), m_vm->OnFillCommandsListItem(canvas.DC(), rect, TRUE));
    // Inverting with a white brush flips every bit of the ground: on RGB(0, 120, 215) it would
    // give RGB(255, 135, 40).
    const COLORREF inverted = RGB(255, 255, 255) ^ Selection();
    EXPECT_EQ(Selection(), canvas.At(30, 20));
    EXPECT_EQ(Selection(), canvas.At(10, 10));
    const CRect frame(11, 11, 48, 28);  // shrunk by one, then right and bottom in by one
    // Both ends are included, since right and bottom here name the last column and row of the
    // frame. That covers the four corners, where two strips meet: a pixel inverted twice would be
    // back at the selection colour.
    for (int x = frame.left; x <= frame.right; ++x) {
        EXPECT_EQ(inverted, canvas.At(x, frame.top)) << x;
        EXPECT_EQ(inverted, canvas.At(x, frame.bottom)) << x;
    }
    for (int y = frame.top; y <= frame.bottom; ++y) {
        EXPECT_EQ(inverted, canvas.At(frame.left, y)) << y;
        EXPECT_EQ(inverted, canvas.At(frame.right, y)) << y;
    }

    for (BOOL selected : {FALSE, TRUE}) {
        ProbeCanvas arrow(60, 40);
        m_vm->OnDrawMenuArrowOnCustomizeList(arrow.DC(), rect, selected);
        const int glyphWidth = CRuzaMenuGlyphImages::GetSize().cx;
        // The arrow takes a strip as wide as the glyph at the right end. The line beside it covers
        // the two columns from 3 to 1 pixels left of that strip, which leaves a gap of one, and
        // stops 2 pixels short of top and bottom.
        const CRect rectArrow(50 - glyphWidth, 10, 50, 30);
        EXPECT_TRUE(GlyphMatches(arrow, rectArrow, 14, selected ? 3 : 0));
        EXPECT_TRUE(IsFrame3d(arrow, CRect(rectArrow.left - 3, 12, rectArrow.left - 1, 28), Shadow(), Hilite3d()));
    }
}
