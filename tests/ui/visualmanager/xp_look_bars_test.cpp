// The flat look of bars, grippers, separators, popup menus and their
// shadows, toolbar and menu buttons and floating frames.
#include "XPLookTest.h"

#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaCalendarBar.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <algorithm>

using namespace xplooktest;

namespace {

// Clears the flag that makes a colour bar stand-alone, so that the look treats the bar as the
// colour palette of a popup.
class CPaletteColorBar : public TestBar<CRuzaColorBar> {
public:
    CPaletteColorBar() { m_bStdalone = FALSE; }
};

// Customize mode is static in the toolbar class. It is switched off here as well, for a test that
// was left by an ASSERT while the mode was on, and before the base fixture is torn down.
class XPBars : public XPLookTest {
protected:
    void TearDown() override {
        CRuzaToolBar::SetCustomizeMode(FALSE);
        XPLookTest::TearDown();
    }
};

const CRect kXpClient(0, 0, 60, 40);
// Lies well inside the client area, so that (15, 15) tests the filled part and (50, 35) a place in
// the client area but outside the clip.
const CRect kXpClip(10, 10, 30, 30);

// Pixels in the rectangle that hold the colour, row by row.
int CountColor(const ProbeCanvas& canvas, const CRect& rect, COLORREF color) {
    return canvas.Count(rect, color);
}

}  // namespace

// The kinds overlap, since one bar can answer to several of the look's questions, so the order of
// the questions decides the colour. Moving a branch in OnFillBarBackground can change rows whose
// own branch was not touched.
TEST_F(XPBars, BarBackgroundTakesTheFirstMatchingKindOfBar) {
    struct Case {
        const char* name;
        CRuzaBaseControlBar* bar;
        COLORREF atClip;  // at (15, 15), inside the clip rectangle
    };
    TestBar<CRuzaBaseControlBar> plain;
    TestBar<CRuzaMenuBar> menuBar;
    TestBar<CRuzaOutlookBarPane> outlook;
    TestBar<CRuzaColorBar> standaloneColors;
    CPaletteColorBar paletteColors;
    TestBar<CRuzaColorBar> dialogColors;
    dialogColors.SetDialog(TRUE);
    TestBar<CRuzaCalculator> calculator;
    TestBar<CRuzaCalendarBar> calendar;
    TestBar<CRuzaToolBar> toolbar;
    TestBar<CRuzaToolBar> dialogToolbar;
    dialogToolbar.SetDialog(TRUE);
    TestBar<CRuzaToolBar> dialogToolbarViaLook;
    // The second argument lets the look draw the bar although it was made in a dialog; its row
    // then expects the same colour as an ordinary toolbar.
    dialogToolbarViaLook.SetDialog(TRUE, TRUE);
    TestBar<CRuzaAutoHideDockBar> autoHide;
    TestBar<CRuzaDockingControlBar> docking;
    const COLORREF faceLight = BrushColor(m_xp->m_brFaceLight);
    const Case cases[] = {
        {"plain bar: base look", &plain, kBarFace},
        {"menu bar: base look before the toolbar line", &menuBar, kBarFace},
        {"outlook pane without background image: a toolbar", &outlook, m_xp->m_clrBarBackground},
        {"stand-alone colour bar", &standaloneColors, m_xp->m_clrBarBackground},
        {"colour palette of a popup", &paletteColors, m_xp->m_clrMenuBackground},
        {"colour bar made in a dialog: base look", &dialogColors, Face()},
        {"calculator: base look, not a popup menu bar", &calculator, kBarFace},
        {"calendar bar", &calendar, m_xp->m_clrMenuBackground},
        {"toolbar", &toolbar, m_xp->m_clrBarBackground},
        {"toolbar made in a dialog: base look", &dialogToolbar, Face()},
        {"toolbar made in a dialog, drawn by the look", &dialogToolbarViaLook, m_xp->m_clrBarBackground},
        {"auto-hide dock bar", &autoHide, faceLight},
        {"docking bar: base look", &docking, kBarFace},
    };
    for (const Case& c : cases) {
        // A new canvas for each bar, so that no colour is left over from the row before.
        ProbeCanvas canvas(60, 40);
        m_xp->OnFillBarBackground(canvas.DC(), c.bar, kXpClient, kXpClip);
        EXPECT_EQ(c.atClip, canvas.At(15, 15)) << c.name;
        EXPECT_EQ(kSentinel, canvas.At(50, 35)) << c.name << ": only the clip rectangle is filled";
    }

    TestBar<CRuzaToolBar> glass;
    glass.SetGlass(TRUE);
    ProbeCanvas canvas(60, 40);
    m_xp->OnFillBarBackground(canvas.DC(), &glass, kXpClient, kXpClip);
    // The point (50, 35) stayed untouched for the bars above and is black now, so a bar on glass
    // ignores the clip rectangle.
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(50, 35)) << "a bar on glass is black over its whole client area";
}

TEST_F(XPBars, PopupMenuBarHasAnImageGutterUnlessItIsAPalette) {
    TestBar<CRuzaPopupMenuBar> menu;
    const int gutter = menu.GetGutterWidth();
    // The checks below use x = 1 as a point inside the gutter, which only holds for a gutter wider
    // than that.
    ASSERT_GT(gutter, 2);
    ProbeCanvas canvas(60, 40);
    // An empty clip rectangle stands for the whole client area. The gutter takes the columns 0 to
    // gutter - 1, so the menu colour begins exactly at x = gutter.
    m_xp->OnFillBarBackground(canvas.DC(), &menu, kXpClient, CRect());
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(gutter - 1, 20));
    EXPECT_EQ(m_xp->m_clrMenuBackground, canvas.At(gutter, 20));
    EXPECT_EQ(m_xp->m_clrMenuBackground, canvas.At(1, 0)) << "the gutter stops one pixel short of the top";
    EXPECT_EQ(m_xp->m_clrMenuBackground, canvas.At(1, 39));

    menu.m_bIsLogoFullWidth = TRUE;
    m_xp->OnFillBarBackground(canvas.DC(), &menu, kXpClient, CRect());
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(1, 0)) << "with a full-width logo it reaches the top";

    // The full-width logo is still switched on, so this also shows that palette mode wins: the
    // gutter is gone.
    menu.m_bPaletteMode = TRUE;
    m_xp->OnFillBarBackground(canvas.DC(), &menu, kXpClient, CRect());
    EXPECT_EQ(m_xp->m_clrMenuBackground, canvas.At(1, 20));
}

TEST_F(XPBars, BarBorderIsBarFaceOnTheSidesOfItsBits) {
    TestBar<CRuzaToolBar> bar;
    bar.SetBarStyle(CBRS_BORDER_LEFT | CBRS_BORDER_BOTTOM);
    ProbeCanvas canvas(60, 40);
    // The rectangle is passed by reference and comes back without the borders drawn. With left and
    // bottom set, the left side goes from 0 to 1 and the bottom from 30 to 29, and the caller goes
    // on with the smaller area.
    CRect rect(0, 0, 50, 30);
    m_xp->OnDrawBarBorder(canvas.DC(), &bar, rect);
    EXPECT_EQ(CRect(1, 0, 50, 29), rect);
    EXPECT_EQ(kBarFace, canvas.At(0, 10));
    EXPECT_EQ(kBarFace, canvas.At(20, 29));
    EXPECT_EQ(kSentinel, canvas.At(20, 0)) << "no top border bit";
    EXPECT_EQ(kSentinel, canvas.At(49, 10)) << "no right border bit";

    bar.SetGlass(TRUE);
    bar.SetBarStyle(CBRS_BORDER_TOP);
    canvas.Clear();
    rect.SetRect(0, 0, 50, 30);
    m_xp->OnDrawBarBorder(canvas.DC(), &bar, rect);
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(20, 0));

    // No border bits: nothing may be drawn even for a bar on glass, and the rectangle comes back
    // unchanged.
    bar.SetBarStyle(0);
    canvas.Clear();
    rect.SetRect(0, 0, 50, 30);
    m_xp->OnDrawBarBorder(canvas.DC(), &bar, rect);
    EXPECT_EQ(CRect(0, 0, 50, 30), rect);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect()));
}

TEST_F(XPBars, GripperIsADottedStripThroughTheCentre) {
    TestBar<CRuzaToolBar> toolbar;
    ProbeCanvas canvas(30, 30);
    // A horizontal toolbar 20 pixels high: a 3-pixel column from y = 5 to
    // 15, dashes of the gripper colour on every second row.
    m_xp->OnDrawBarGripper(canvas.DC(), CRect(0, 0, 10, 20), TRUE, &toolbar);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(4, 5, 7, 15)));
    for (int x = 4; x < 7; ++x) {
        EXPECT_EQ(m_xp->m_clrGripper, canvas.At(x, 5));
        EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(x, 6));
        EXPECT_EQ(m_xp->m_clrGripper, canvas.At(x, 7));
    }
    // A vertical bar: dots on every second column.
    canvas.Clear();
    m_xp->OnDrawBarGripper(canvas.DC(), CRect(0, 0, 20, 10), FALSE, &toolbar);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(5, 4, 15, 7)));
    // For a height of 10 the strip takes the rows 4 to 6, and for a width of 20 the columns 5 to
    // 14. As in the horizontal case the gripper colour falls on odd positions: 7 has it, 6 does
    // not.
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(6, 5));
    EXPECT_EQ(m_xp->m_clrGripper, canvas.At(7, 5));

    // Menu bars keep the bar face between the dashes.
    TestBar<CRuzaMenuBar> menuBar;
    canvas.Clear();
    m_xp->OnDrawBarGripper(canvas.DC(), CRect(0, 0, 10, 20), TRUE, &menuBar);
    EXPECT_EQ(kBarFace, canvas.At(5, 6));

    // A toolbar made in a dialog keeps the base gripper.
    TestBar<CRuzaToolBar> dialogBar;
    dialogBar.SetDialog(TRUE);
    ProbeCanvas xp(30, 30);
    ProbeCanvas base(30, 30);
    m_xp->OnDrawBarGripper(xp.DC(), CRect(0, 0, 10, 20), TRUE, &dialogBar);
    // The qualified name calls the base method directly, past the virtual table, to get the
    // picture the flat look has to match.
    m_xp->CRuzaVisualManager::OnDrawBarGripper(base.DC(), CRect(0, 0, 10, 20), TRUE, &dialogBar);
    // Checked apart from the comparison: if both canvases held the flat look's dashes, they would
    // be the same and still be wrong.
    EXPECT_EQ(0, CountColor(xp, CRect(0, 0, 30, 30), m_xp->m_clrGripper));
    EXPECT_TRUE(SameCanvas(base, xp));
}

TEST_F(XPBars, DockingBarGripperShowsItsTitleOverThePattern) {
    CWnd parent;
    // The title is the text of a window, so this test needs real windows where the others manage
    // with bare bar objects.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
    TestBar<CRuzaDockingControlBar> docking;
    ASSERT_TRUE(docking.Create(AfxRegisterWndClass(0), L"Pane title", WS_CHILD, CRect(0, 0, 200, 30), &parent, 1));
    ProbeCanvas canvas(200, 30);
    m_xp->OnDrawBarGripper(canvas.DC(), CRect(0, 0, 200, 20), FALSE, &docking);
    // The pattern fills the rectangle 4 pixels in from either side, on the
    // bar face; the title is drawn opaque in bar text.
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(4, 0, 196, 20)));
    // How many pixels the letters cover depends on the font, so the checks ask only for more than
    // a handful of text and pattern pixels.
    EXPECT_GT(CountColor(canvas, CRect(4, 0, 196, 20), kBarText), 10);
    EXPECT_GT(CountColor(canvas, CRect(4, 0, 196, 20), m_xp->m_clrGripper), 10);
    // Both windows go before their C++ objects leave scope, the child before its parent.
    docking.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(XPBars, SeparatorsAreOnePixelLines) {
    ProbeCanvas canvas(80, 40);
    // The line stands in the middle of 10 to 16, at x = 13. It runs from y = 5 to 33 and leaves
    // out row 34, the last one of the rectangle. No bar is needed to draw it.
    m_xp->OnDrawSeparator(canvas.DC(), NULL, CRect(10, 5, 16, 35), TRUE);
    EXPECT_EQ(m_xp->m_clrSeparator, canvas.At(13, 5));
    EXPECT_EQ(m_xp->m_clrSeparator, canvas.At(13, 33));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(13, 5, 14, 34)));

    canvas.Clear();
    TestBar<CRuzaToolBar> toolbar;
    // Unlike the vertical line, the horizontal one covers its rectangle's full width: the last
    // column, 74, is drawn too.
    m_xp->OnDrawSeparator(canvas.DC(), &toolbar, CRect(5, 10, 75, 16), FALSE);
    EXPECT_EQ(m_xp->m_clrSeparator, canvas.At(5, 13));
    EXPECT_EQ(m_xp->m_clrSeparator, canvas.At(74, 13));
}

TEST_F(XPBars, MenuSeparatorStartsAfterTheImagesAndEndsBeforeTheEdge) {
    auto* menu = new CRuzaPopupMenu;  // deletes itself with its window
    ASSERT_TRUE(menu->CreateEx(0, AfxRegisterWndClass(0), L"menu", WS_POPUP, CRect(0, 0, 60, 100)));
    TestBar<CRuzaPopupMenuBar> bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"items", WS_CHILD, CRect(0, 0, 60, 100), menu, 1));
    ProbeCanvas canvas(80, 40);
    m_xp->OnDrawSeparator(canvas.DC(), &bar, CRect(0, 10, 60, 16), FALSE);
    // The line starts after the image, its margin and one more pixel. With images 16 wide and a
    // margin of 4, for example, that is x = 21.
    const int start = CRuzaToolBar::GetMenuImageSize().cx + m_xp->GetMenuImageMargin() + 1;
    EXPECT_EQ(kSentinel, canvas.At(start - 1, 13));
    EXPECT_EQ(m_xp->m_clrSeparator, canvas.At(start, 13));
    // The line would end within 50 pixels of the client's right edge: it
    // ends 5 pixels before that edge.
    EXPECT_EQ(m_xp->m_clrSeparator, canvas.At(54, 13));
    EXPECT_EQ(kSentinel, canvas.At(55, 13));

    // An own separator colour draws menu separators only.
    m_xp->m_clrMenuSeparator = RGB(9, 99, 199);
    canvas.Clear();
    m_xp->OnDrawSeparator(canvas.DC(), &bar, CRect(0, 10, 60, 16), FALSE);
    EXPECT_EQ(RGB(9, 99, 199), canvas.At(start, 13));
    bar.DestroyWindow();
    menu->DestroyWindow();
}

// Adds a toolbar menu button with its popup already dropped, for the tests of how the two are
// drawn as one shape.
class XPMenuJunction : public XPBars {
protected:
    void SetUp() override {
        XPBars::SetUp();
        // The popup is fetched only after Create has succeeded. An ASSERT that fails in SetUp also
        // keeps the test body from running, so the tests can use m_menu without a check.
        ASSERT_TRUE(m_dropped.Create());
        m_menu = m_dropped.menu;
    }
    DroppedMenu m_dropped;
    // A reference into m_dropped, which therefore has to be declared first: members are
    // initialised in the order of their declaration.
    CRuzaToolbarMenuButton& m_button = m_dropped.button;
    CRuzaPopupMenu* m_menu = nullptr;
};

TEST_F(XPMenuJunction, MenuFrameOpensTowardItsButton) {
    ProbeCanvas canvas(150, 100);
    m_xp->OnDrawMenuBorder(canvas.DC(), m_menu, CRect(0, 0, 150, 100));
    // A 38-pixel gap in the top row, one pixel right of the button's left
    // edge (x = 5 in the menu).
    EXPECT_EQ(m_xp->m_clrMenuBorder, canvas.At(5, 0));
    // The gap is the button's width of 40 less one pixel at each end. It covers x = 6 to 43, and
    // the frame goes on at 5 and at 44.
    EXPECT_EQ(38, CountColor(canvas, CRect(0, 0, 150, 1), m_xp->m_clrBarBackground));
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(6, 0));
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(43, 0));
    EXPECT_EQ(m_xp->m_clrMenuBorder, canvas.At(44, 0));
    // The frame, its inner ring and the image margin reaching the frame.
    EXPECT_EQ(m_xp->m_clrMenuBorder, canvas.At(0, 50));
    EXPECT_EQ(m_xp->m_clrMenuBorder, canvas.At(149, 50));
    EXPECT_EQ(m_xp->m_clrMenuBackground, canvas.At(148, 50));
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(1, 50));

    // No gap while customizing, or when the look does not connect menus.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    canvas.Clear();
    m_xp->OnDrawMenuBorder(canvas.DC(), m_menu, CRect(0, 0, 150, 100));
    EXPECT_EQ(0, CountColor(canvas, CRect(0, 0, 150, 1), m_xp->m_clrBarBackground));
    // Switched off again before the next check, so that m_bConnectMenuToButton alone accounts for
    // the missing gap.
    CRuzaToolBar::SetCustomizeMode(FALSE);
    m_xp->m_bConnectMenuToButton = FALSE;
    canvas.Clear();
    m_xp->OnDrawMenuBorder(canvas.DC(), m_menu, CRect(0, 0, 150, 100));
    EXPECT_EQ(0, CountColor(canvas, CRect(0, 0, 150, 1), m_xp->m_clrBarBackground));
}

TEST_F(XPMenuJunction, DroppedMenuButtonReachesIntoItsMenu) {
    // The popup (150 wide) is wider than the button (40): 4 pixels.
    CRect rect = m_button.m_rect;
    m_xp->ExtendMenuButtonRect(&m_button, rect);
    // The bottom moves from 30 to 34 and the other sides stay.
    EXPECT_EQ(CRect(10, 0, 50, 34), rect);
    // A popup narrower than its button: 1 pixel.
    m_menu->MoveWindow(105, 130, 30, 100);
    rect = m_button.m_rect;
    m_xp->ExtendMenuButtonRect(&m_button, rect);
    EXPECT_EQ(CRect(10, 0, 50, 31), rect);
    // Above the button the top moves up.
    m_menu->m_DropDirection = CRuzaPopupMenu::DropDirection::Top;
    rect = m_button.m_rect;
    m_xp->ExtendMenuButtonRect(&m_button, rect);
    // The popup is still the narrow one, so the step is again one pixel, this time from 0 to -1 at
    // the top, and the bottom keeps its 30.
    EXPECT_EQ(CRect(10, -1, 50, 30), rect);
}

TEST_F(XPMenuJunction, DroppedMenuButtonIsFramedInTheMenuBorderColour) {
    // Shown without being activated, so that the test does not take the focus.
    m_menu->ShowWindow(SW_SHOWNOACTIVATE);
    ProbeCanvas canvas(80, 50);
    m_xp->OnDrawButtonBorder(canvas.DC(), &m_button, m_button.m_rect, 2);
    EXPECT_EQ(m_xp->m_clrMenuBorder, canvas.At(10, 10));
    // The button's rectangle ends at 30; with the extension of 4 its last row is 33.
    EXPECT_EQ(m_xp->m_clrMenuBorder, canvas.At(30, 33)) << "the frame reaches 4 pixels into the menu";
    // The button ends at x = 50, so a changed pixel at 52 can only come from the shadow beside it.
    EXPECT_NE(kSentinel, canvas.At(52, 20)) << "and casts the menu shadow";
}

TEST_F(XPBars, MenuShadowSparesTheExcludedPart) {
    const CRect client(10, 10, 60, 50);
    const int depth = 4;
    ProbeCanvas plain(80, 70);
    ProbeCanvas base(80, 70);
    m_xp->OnDrawMenuShadow(plain.DC(), client, CRect(0, 0, 0, 0), depth, 100, 50, NULL, NULL, FALSE);
    m_xp->CRuzaVisualManager::OnDrawMenuShadow(base.DC(), client, CRect(), depth, 100, 50, NULL, NULL, FALSE);
    EXPECT_TRUE(SameCanvas(plain, base)) << "an all-zero exclusion is the plain shadow";
    // Makes sure that there is a shadow at this place. Without one, the untouched part checked
    // below would prove nothing.
    ASSERT_NE(kSentinel, plain.At(61, 30)) << "the shadow darkens the right side";

    // The part of the right shadow next to the button is never darkened.
    const CRect exclude(60, 20, 64, 40);
    ProbeCanvas canvas(80, 70);
    m_xp->OnDrawMenuShadow(canvas.DC(), client, exclude, depth, 100, 50, NULL, NULL, FALSE);
    EXPECT_TRUE(canvas.UntouchedInside(exclude));
    // Row 45 lies below the excluded part and has to be as dark as without the exclusion: the rest
    // of the shadow is neither moved nor faded.
    EXPECT_EQ(plain.At(61, 45), canvas.At(61, 45));
    EXPECT_NE(kSentinel, canvas.At(61, 45));
}

TEST_F(XPBars, TearOffBarHasACentredGripper) {
    ProbeCanvas canvas(120, 20);
    const CRect rect(0, 0, 120, 10);
    m_xp->OnDrawTearOffCaption(canvas.DC(), rect, FALSE);
    const int width = std::max(20, 2 * (int)CRuzaToolBar::GetMenuImageSize().cx);
    // The gripper is centred in the 118 pixels left when one is taken off each side of the 120.
    // For a width of 32 it starts at 1 + 86 / 2 = 44 and ends at 75.
    const int left = 1 + (118 - width) / 2;
    EXPECT_EQ(m_xp->m_clrMenuBackground, canvas.At(0, 5));
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(1, 5));
    EXPECT_EQ(kBarShadow, canvas.At(left, 3)) << "the dashes, inactive";
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(left - 1, 3));
    EXPECT_EQ(kBarShadow, canvas.At(left + width - 1, 3));
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(left + width, 3));

    canvas.Clear();
    m_xp->OnDrawTearOffCaption(canvas.DC(), rect, TRUE);
    // The frame takes the outermost pixel of the inner bar, x = 1, so the highlight fill is first
    // seen at x = 2.
    EXPECT_EQ(kBarDarkShadow, canvas.At(1, 5)) << "an active bar is framed";
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(2, 5));
}

TEST_F(XPBars, ButtonInteriorByStateAndStyle) {
    TestBar<CRuzaPopupMenuBar> popupBar;
    // State 0 is normal, 1 pressed and 2 hot. Each row combines one of them with the style bits,
    // and the last two fields tell the colour of the middle and whether a margin is left around
    // the fill.
    struct Case {
        const char* name;
        UINT style;
        int state;
        bool menuItem;
        COLORREF fill;  // at (10, 10); kSentinel: nothing
        bool shrunk;    // the corner (2, 2) stays untouched
    };
    const Case cases[] = {
        {"normal state", 0, 0, false, kSentinel, false},
        {"hot", 0, 2, false, m_xp->m_clrHighlight, true},
        {"pressed", CRuzaToolbarButton::kStylePressed, 1, false, m_xp->m_clrHighlightPressed, true},
        {"checked and hot: pressed colour, not shrunk", CRuzaToolbarButton::kStyleChecked, 2, false,
         m_xp->m_clrHighlightPressed, false},
        {"checked", CRuzaToolbarButton::kStyleChecked, 1, false, m_xp->m_clrHighlightChecked, false},
        {"hot menu item", 0, 2, true, m_xp->m_clrHighlight, true},
        {"pressed menu item keeps the hot colour", CRuzaToolbarButton::kStylePressed, 2, true, m_xp->m_clrHighlight,
         true},
        {"disabled menu item", CRuzaToolbarButton::kStyleDisabled, 2, true, m_xp->m_clrMenuBackground, true},
    };
    for (const Case& c : cases) {
        CRuzaToolbarMenuButton button;
        button.m_nStyle = c.style;
        // The parent alone makes the button a menu item: with a popup menu bar as parent the menu
        // rules apply, with NULL the toolbar rules.
        button.m_pWndParent = c.menuItem ? &popupBar : NULL;
        ProbeCanvas canvas(30, 30);
        m_xp->OnFillButtonInterior(canvas.DC(), &button, CRect(2, 2, 20, 20), c.state);
        EXPECT_EQ(c.fill, canvas.At(10, 10)) << c.name;
        // When nothing is filled the corner is untouched anyway and would tell nothing about a
        // margin.
        if (c.fill != kSentinel) {
            EXPECT_EQ(c.shrunk ? kSentinel : c.fill, canvas.At(2, 2)) << c.name;
        }
    }

    // Customizing: only locked buttons are filled.
    CRuzaToolbarButton button;
    CRuzaToolBar::SetCustomizeMode(TRUE);
    ProbeCanvas canvas(30, 30);
    // The fresh button is hot but not locked. Nothing is drawn, so the same canvas can be used
    // again for the locked button.
    m_xp->OnFillButtonInterior(canvas.DC(), &button, CRect(2, 2, 20, 20), 2);
    EXPECT_EQ(kSentinel, canvas.At(10, 10));
    button.m_bLocked = TRUE;
    m_xp->OnFillButtonInterior(canvas.DC(), &button, CRect(2, 2, 20, 20), 2);
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(10, 10));
    CRuzaToolBar::SetCustomizeMode(FALSE);

    // Without filling checked buttons only menu items are filled.
    m_xp->m_bEnableToolbarButtonFill = FALSE;
    canvas.Clear();
    CRuzaToolbarButton plain;
    m_xp->OnFillButtonInterior(canvas.DC(), &plain, CRect(2, 2, 20, 20), 2);
    EXPECT_EQ(kSentinel, canvas.At(10, 10));
    CRuzaToolbarMenuButton item;
    item.m_pWndParent = &popupBar;
    m_xp->OnFillButtonInterior(canvas.DC(), &item, CRect(2, 2, 20, 20), 2);
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(10, 10));
}

TEST_F(XPBars, ButtonBorderIsTheHighlightBorderUnlessAPressedColourIsSet) {
    CRuzaToolbarButton button;
    ProbeCanvas canvas(30, 30);
    // The normal state has no border at all.
    m_xp->OnDrawButtonBorder(canvas.DC(), &button, CRect(2, 2, 20, 20), 0);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect()));
    m_xp->OnDrawButtonBorder(canvas.DC(), &button, CRect(2, 2, 20, 20), 1);
    EXPECT_TRUE(IsFrame3d(canvas, CRect(2, 2, 20, 20), m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));

    // A derived look's pressed border: pressed, unchecked and large enough.
    m_xp->m_clrPressedBorder = RGB(7, 77, 177);
    canvas.Clear();
    m_xp->OnDrawButtonBorder(canvas.DC(), &button, CRect(2, 2, 20, 20), 1);
    EXPECT_EQ(RGB(7, 77, 177), canvas.At(2, 10));
    canvas.Clear();
    // The rectangle runs from x = 2 to 7, which makes it 5 pixels wide, and the ordinary highlight
    // border is used instead.
    m_xp->OnDrawButtonBorder(canvas.DC(), &button, CRect(2, 2, 7, 20), 1);
    EXPECT_EQ(m_xp->m_clrHighlightBorder, canvas.At(2, 10)) << "5 pixels wide is too small";
    canvas.Clear();
    m_xp->OnDrawButtonBorder(canvas.DC(), &button, CRect(2, 2, 20, 20), 2);
    EXPECT_EQ(m_xp->m_clrHighlightBorder, canvas.At(2, 10)) << "hot, not pressed";

    // A checked menu item grows by a pixel at the bottom.
    TestBar<CRuzaPopupMenuBar> popupBar;
    CRuzaToolbarMenuButton item;
    item.m_pWndParent = &popupBar;
    item.m_nStyle = CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStyleMarked;
    canvas.Clear();
    m_xp->OnDrawButtonBorder(canvas.DC(), &item, CRect(2, 2, 20, 20), 1);
    // The bottom goes from 20 to 21. With the checked and the marked style together, the item is
    // framed in the pressed border colour.
    EXPECT_TRUE(IsFrame3d(canvas, CRect(2, 2, 20, 21), RGB(7, 77, 177), RGB(7, 77, 177)));
}

TEST_F(XPBars, MenuSystemButtonsDrawTheirGlyphOnTheHotFill) {
    ProbeCanvas canvas(30, 30);
    const CRect rect(2, 2, 22, 20);
    // The call for the maximize command draws nothing, neither a fill nor a glyph, although it is
    // made in the same way as the one for close.
    m_xp->OnDrawMenuSystemButton(canvas.DC(), rect, SC_MAXIMIZE, 0, TRUE);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect()));
    m_xp->OnDrawMenuSystemButton(canvas.DC(), rect, SC_CLOSE, 0, TRUE);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(4, 4));
    // The state of the glyph is worked out from the colour it stands on, so a look that changes
    // m_clrHighlight may get a glyph of another shade.
    EXPECT_TRUE(GlyphMatches(canvas, rect, 5, CRuzaMenuGlyphImages::StateFromColor(m_xp->m_clrHighlight, TRUE)));
    canvas.Clear();
    m_xp->OnDrawMenuSystemButton(canvas.DC(), rect, SC_MINIMIZE, CRuzaToolbarButton::kStyleDisabled, TRUE);
    EXPECT_EQ(kSentinel, canvas.At(4, 4)) << "a disabled button is not filled";
    EXPECT_TRUE(GlyphMatches(canvas, rect, 3, CRuzaMenuGlyphImages::stateGrey));
}

TEST_F(XPBars, FloatingFramesHaveTwoRings) {
    ProbeCanvas canvas(60, 60);
    const CRect border(0, 0, 60, 60);
    // With sides of 3 pixels both rings fit: the outer one is seen at pixel 0 and the inner one at
    // pixel 2, and the middle of the frame is left to its content.
    const CRect sizes(3, 3, 3, 3);
    m_xp->OnDrawFloatingToolbarBorder(canvas.DC(), NULL, border, sizes);
    const COLORREF outer = BrushColor(m_xp->m_brFloatingFrame);
    EXPECT_EQ(outer, canvas.At(0, 30));
    EXPECT_EQ(outer, canvas.At(30, 0));
    EXPECT_EQ(outer, canvas.At(59, 30));
    EXPECT_EQ(outer, canvas.At(30, 59));
    // The inner ring in bar face over the outer one, its corner pixel left
    // out so that the outer ring shows there.
    EXPECT_EQ(kBarFace, canvas.At(2, 30));
    EXPECT_EQ(kBarFace, canvas.At(30, 2));
    EXPECT_EQ(kBarFace, canvas.At(3, 3));
    EXPECT_EQ(outer, canvas.At(2, 2));
    EXPECT_EQ(kSentinel, canvas.At(30, 30));

    // Mini frames other than those of tasks panes keep the base look.
    CRuzaMiniFrameWnd frame;
    ProbeCanvas xp(60, 60);
    ProbeCanvas base(60, 60);
    m_xp->OnDrawMiniFrameBorder(xp.DC(), &frame, border, sizes);
    m_xp->CRuzaVisualManager::OnDrawMiniFrameBorder(base.DC(), &frame, border, sizes);
    // Only two points on the left border are compared, one for each place where the flat look's
    // rings were found above.
    EXPECT_EQ(base.At(0, 30), xp.At(0, 30));
    EXPECT_EQ(base.At(2, 30), xp.At(2, 30));
}

TEST_F(XPBars, CommandsListItemsAndMenuLabels) {
    ProbeCanvas canvas(100, 30);
    // The method fills the item and returns the text colour for the caller to write with; the text
    // itself is not drawn here.
    const COLORREF text = m_xp->OnFillCommandsListItem(canvas.DC(), CRect(10, 5, 90, 25), FALSE);
    EXPECT_EQ(kBarText, text);
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(11, 15)) << "the image column";
    EXPECT_EQ(m_xp->m_clrMenuBackground, canvas.At(80, 15));
    canvas.Clear();
    m_xp->OnFillCommandsListItem(canvas.DC(), CRect(10, 5, 90, 25), TRUE);
    // The item begins at x = 10, yet the selection border is found at x = 0, so a selected item
    // draws to the left of its own rectangle.
    EXPECT_EQ(m_xp->m_clrHighlightBorder, canvas.At(0, 15)) << "a selected item reaches the list's left edge";
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(50, 15));

    canvas.Clear();
    EXPECT_EQ(kBarText, m_xp->OnDrawMenuLabel(canvas.DC(), CRect(0, 0, 100, 20)));
    EXPECT_EQ(m_xp->m_clrBarBackground, canvas.At(50, 5));
    // The label ends in two lines in its last rows: for a height of 20 the shadow is row 18 and
    // the highlight row 19.
    EXPECT_EQ(kBarShadow, canvas.At(50, 18));
    EXPECT_EQ(kBarHighlight, canvas.At(50, 19));
}
