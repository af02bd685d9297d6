// The gradient look of bars: rounded docked toolbars with their customize
// area, grippers, separators, hot and pressed fills, menus, small controls,
// the status bar, captions, outlook bars and auto-hide buttons.
#include "Look2003Test.h"

#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaHeaderCtrl.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaToolBox.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"

#include <functional>

using namespace look2003test;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class Look2003Bars : public Look2003Test {
protected:
    void SetUp() override {
        Look2003Test::SetUp();
        MakeLook(Scheme::Blue);
    }
};

// A dock bar at (100, 100) holding a docked horizontal toolbar 200 x 30 at
// (10, 10), whose last button is a customize button at the toolbar's end.
class RoundedToolBar : public Look2003Bars {
protected:
    void SetUp() override {
        Look2003Bars::SetUp();
        ASSERT_TRUE(CreateDockedToolBar(m_dockBar, m_toolbar));
        m_customize = new CCustomizeButton;
        m_customize->m_rect.SetRect(170, 2, 196, 28);
        m_customize->m_bIsEnd = TRUE;
        m_customize->m_iCustomizeCmdId = 1;
        m_customize->m_lstInvisibleButtons.AddTail(&m_hidden);
        m_customize->m_pWndParentToolbar = &m_toolbar;
        m_toolbar.AddButton(new CRuzaToolbarButton(1, 0));
        m_toolbar.AddButton(m_customize);
    }
    void TearDown() override {
        m_customize->m_lstInvisibleButtons.RemoveAll();
        m_toolbar.DestroyWindow();
        m_dockBar.DestroyWindow();
        Look2003Bars::TearDown();
    }
    // The toolbar's non-client background on a canvas of its window size.
    void FillToolBar(ProbeCanvas& canvas) {
        m_look->OnFillBarBackground(canvas.DC(), &m_toolbar, CRect(0, 0, 200, 30), CRect(0, 0, 200, 30), TRUE);
    }

    CRuzaDockBar m_dockBar;
    TestToolBar m_toolbar;
    CCustomizeButton* m_customize = nullptr;
    CRuzaToolbarButton m_hidden;
};

// The text colour on a fill: white when a channel is 100 or less.
COLORREF ContrastTextOn(COLORREF color) {
    const BOOL dark = GetRValue(color) <= 100 || GetGValue(color) <= 100 || GetBValue(color) <= 100;
    return dark ? kWhite : kBlack;
}

// How many pixels of the rectangle show a glyph.
int Blacks(const ProbeCanvas& canvas, const CRect& rect) {
    return canvas.Count(rect, GlyphInk());
}

// The smallest rectangle round the glyph pixels inside the rectangle.
CRect InkBounds(const ProbeCanvas& canvas, const CRect& rect) {
    CRect bounds;
    bounds.SetRectEmpty();
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (canvas.At(x, y) == GlyphInk()) {
                bounds.UnionRect(bounds, CRect(x, y, x + 1, y + 1));
            }
        }
    }
    return bounds;
}

}  // namespace

// ---------------------------------------------------------------- rounded toolbars and the customize area

TEST_F(RoundedToolBar, DockBarShowsInTheTwoTopCornersOfARoundedToolbar) {
    ProbeCanvas reference(400, 60);
    m_look->OnFillBarBackground(reference.DC(), &m_dockBar, CRect(0, 0, 400, 60), CRect(0, 0, 400, 60), FALSE);
    ProbeCanvas canvas(200, 30);
    FillToolBar(canvas);
    // The dock bar's band, as it lies under the toolbar.
    EXPECT_EQ(reference.At(10, 10), canvas.At(0, 0));
    EXPECT_NE(canvas.At(0, 0), canvas.At(1, 0));
    // A quarter of the height flat in the end colour, then the gradient
    // down to the start colour.
    EXPECT_EQ(m_look->m_clrToolBarTo, canvas.At(100, 1));
    EXPECT_EQ(m_look->m_clrToolBarTo, canvas.At(100, 6));
    EXPECT_EQ(GradientAt(CRect(1, 0, 199, 30), m_look->m_clrToolBarFrom, m_look->m_clrToolBarTo, TRUE, CPoint(100, 28),
                         25),
              canvas.At(100, 28));
    // The columns at either end, one pixel below the corners.
    EXPECT_NE(kSentinel, canvas.At(0, 1));
    EXPECT_NE(kSentinel, canvas.At(199, 1));
    // Without the customize area the right corner shows the dock bar too.
    m_customize->m_bIsEnd = FALSE;
    canvas.Clear();
    FillToolBar(canvas);
    EXPECT_EQ(reference.At(209, 10), canvas.At(199, 0));
    EXPECT_NE(canvas.At(199, 0), canvas.At(199, 1));
}

TEST_F(RoundedToolBar, EdgeLineStopsWhereTheCustomizeAreaBegins) {
    ProbeCanvas canvas(200, 30);
    FillToolBar(canvas);
    const COLORREF edge = m_look->m_clrToolBarEdge;
    EXPECT_NE(edge, canvas.At(1, 29));
    EXPECT_EQ(edge, canvas.At(2, 29));
    EXPECT_EQ(edge, canvas.At(150, 29));
    EXPECT_NE(edge, canvas.At(185, 29));

    // The customize area: the client rectangle from 4 pixels left of the
    // button's right edge (its distance from the window's edge) back by the
    // button's width.
    ProbeCanvas area(200, 30);
    m_look->OnDrawToolbarCustomizeArea(area.DC(), CRect(170, 0, 200, 30), TRUE, FALSE, TRUE, TRUE);
    for (int x = 170; x < 200; ++x) {
        for (int y = 0; y < 29; ++y) {
            ASSERT_EQ(area.At(x, y) == kSentinel ? canvas.At(x, y) : area.At(x, y), canvas.At(x, y))
                << "at " << x << ", " << y;
        }
    }
    EXPECT_EQ(area.At(185, 15), canvas.At(185, 15));
    // The button learns how far below it its menu drops when its bar
    // paints its non-client area.
    m_toolbar.SendMessage(WM_NCPAINT, 1, 0);
    EXPECT_EQ(CSize(0, 2), m_customize->m_sizeExtra);
}

TEST_F(RoundedToolBar, HighlightedCustomizeButtonMakesTheAreaHot) {
    ProbeCanvas idle(200, 30);
    FillToolBar(idle);
    m_customize->m_nStyle |= CRuzaToolbarButton::kStylePressed;
    ProbeCanvas pressed(200, 30);
    FillToolBar(pressed);
    const CRect area(170, 0, 200, 30);
    EXPECT_EQ(GradientAt(area, m_look->m_clrCustomizeFrom, m_look->m_clrCustomizeTo, TRUE, CPoint(190, 29)),
              idle.At(190, 29));
    EXPECT_EQ(GradientAt(area, m_look->m_clrHotFrom, m_look->m_clrHotTo, TRUE, CPoint(190, 29)), pressed.At(190, 29));
}

TEST_F(RoundedToolBar, ClientAreaAndOtherBarsKeepTheirShape) {
    // The client fill: one gradient with the 25 per cent flat band, grown
    // by the docked toolbar's borders; no edge line, no customize area.
    m_toolbar.SetBorders(4, 2, 4, 2);
    ProbeCanvas canvas(200, 40);
    m_look->OnFillBarBackground(canvas.DC(), &m_toolbar, CRect(0, 4, 200, 34), CRect(), FALSE);
    EXPECT_EQ(m_look->m_clrToolBarTo, canvas.At(0, 2));
    EXPECT_EQ(m_look->m_clrToolBarTo, canvas.At(199, 2));
    EXPECT_EQ(kSentinel, canvas.At(0, 1));
    EXPECT_NE(m_look->m_clrToolBarEdge, canvas.At(100, 33));

    // A toolbox: the frame pair from the left, without the flat band.
    CRuzaToolBox toolbox;
    canvas.Clear();
    m_look->OnFillBarBackground(canvas.DC(), &toolbox, CRect(0, 0, 200, 40), CRect(), TRUE);
    EXPECT_EQ(m_look->m_clrFrameTo, canvas.At(0, 20));
    EXPECT_NE(m_look->m_clrFrameTo, canvas.At(199, 20));
    // A vertical toolbar: the vertical pair from the left.
    TestToolBar vertical;
    vertical.SetBarStyle(CBRS_ALIGN_LEFT);
    canvas.Clear();
    m_look->OnFillBarBackground(canvas.DC(), &vertical, CRect(0, 0, 30, 40), CRect(), FALSE);
    EXPECT_EQ(m_look->m_clrVertToolBarFrom, canvas.At(1, 20));
}

TEST_F(RoundedToolBar, RightDockedBandContinuesTheFramesBand) {
    // A frame whose client area starts left of a right-docked dock bar: the
    // bar's band starts at the frame's left edge, as wide as the desktop.
    CFrameWnd* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300)));
    TestBar<CRuzaDockBar> right;
    ASSERT_TRUE(right.CreateEx(0, AfxRegisterWndClass(0), L"right", WS_CHILD | WS_VISIBLE, 500, 0, 60, 200,
                               frame->GetSafeHwnd(), NULL));
    right.SetBarStyle(CBRS_ALIGN_RIGHT);
    TestBar<CRuzaDockBar> left;
    ASSERT_TRUE(left.CreateEx(0, AfxRegisterWndClass(0), L"left", WS_CHILD | WS_VISIBLE, 0, 0, 60, 200,
                              frame->GetSafeHwnd(), NULL));
    left.SetBarStyle(CBRS_ALIGN_LEFT);

    ProbeCanvas leftCanvas(560, 10);
    m_look->OnFillBarBackground(leftCanvas.DC(), &left, CRect(0, 0, 560, 10), CRect(), FALSE);
    ProbeCanvas rightCanvas(60, 10);
    m_look->OnFillBarBackground(rightCanvas.DC(), &right, CRect(0, 0, 60, 10), CRect(), FALSE);
    CPoint origin(0, 0);
    right.MapWindowPoints(frame, &origin, 1);
    CRect rectClient;
    frame->GetClientRect(rectClient);
    // The right bar's first column is the band at its place in the frame.
    EXPECT_EQ(leftCanvas.At(origin.x - rectClient.left, 5), rightCanvas.At(0, 5));
    EXPECT_NE(m_look->m_clrFrameFrom, rightCanvas.At(0, 5));
    right.DestroyWindow();
    left.DestroyWindow();
    frame->DestroyWindow();
}

TEST_F(Look2003Bars, CustomizeAreaShapeAndGlyphs) {
    const CRect rect(10, 10, 34, 50);
    ProbeCanvas canvas(60, 60);
    m_look->OnDrawToolbarCustomizeArea(canvas.DC(), rect, TRUE, FALSE, TRUE, TRUE);
    // The notched edge meets the toolbar; the gradient starts at the bottom.
    EXPECT_EQ(kSentinel, canvas.At(10, 30));
    EXPECT_EQ(kSentinel, canvas.At(9, 30));
    EXPECT_NE(kSentinel, canvas.At(14, 30));
    EXPECT_EQ(GradientAt(rect, m_look->m_clrCustomizeFrom, m_look->m_clrCustomizeTo, TRUE, CPoint(20, 49)),
              canvas.At(20, 49));
    EXPECT_TRUE(canvas.UntouchedOutside(rect));
    // Both glyphs: the hidden buttons' at the top, the customize glyph at
    // the bottom.
    const CRect top(10, 10, 34, 30);
    const CRect bottom(10, 30, 34, 50);
    const CRect hidden = InkBounds(canvas, top);
    EXPECT_FALSE(hidden.IsRectEmpty());
    EXPECT_GT(Blacks(canvas, bottom), 0);

    // Only the customize glyph; the hot colours while active.
    canvas.Clear();
    m_look->OnDrawToolbarCustomizeArea(canvas.DC(), rect, TRUE, TRUE, TRUE, FALSE);
    EXPECT_EQ(0, Blacks(canvas, top));
    EXPECT_EQ(GradientAt(rect, m_look->m_clrHotFrom, m_look->m_clrHotTo, TRUE, CPoint(20, 49)), canvas.At(20, 49));

    // With large icons both glyphs are twice the size.
    CRuzaToolBar::SetLargeIcons(TRUE);
    canvas.Clear();
    m_look->OnDrawToolbarCustomizeArea(canvas.DC(), CRect(10, 5, 40, 58), TRUE, FALSE, TRUE, TRUE);
    const CRect large = InkBounds(canvas, CRect(10, 5, 40, 31));
    EXPECT_GE(large.Width(), 2 * hidden.Width() - 2);
    EXPECT_GE(large.Height(), 2 * hidden.Height() - 2);

    // A vertical area: notched along its top, glyphs side by side.
    CRuzaToolBar::SetLargeIcons(FALSE);
    canvas.Clear();
    m_look->OnDrawToolbarCustomizeArea(canvas.DC(), CRect(5, 20, 55, 44), FALSE, FALSE, TRUE, TRUE);
    EXPECT_EQ(kSentinel, canvas.At(30, 20));
    EXPECT_EQ(GradientAt(CRect(5, 20, 55, 44), m_look->m_clrCustomizeFrom, m_look->m_clrCustomizeTo, FALSE,
                         CPoint(5, 40)),
              canvas.At(5, 40))
        << "the gradient starts at the left";
    EXPECT_GT(Blacks(canvas, CRect(5, 20, 30, 44)), 0);
    EXPECT_GT(Blacks(canvas, CRect(30, 20, 55, 44)), 0);
}

TEST_F(Look2003Bars, CustomizeButtonFillLeavesTheButtonsOwnGlyphsFlag) {
    CCustomizeButton button;
    button.m_bIsEnd = TRUE;
    button.m_iCustomizeCmdId = 1;
    button.m_bDefaultDraw = TRUE;
    button.m_sizeExtra = CSize(0, 2);
    const CRect rect(10, 10, 30, 40);
    ProbeCanvas canvas(50, 50);
    m_look->OnFillButtonInterior(canvas.DC(), &button, rect, 0);
    // The area, grown by the drop offset.
    EXPECT_EQ(GradientAt(CRect(10, 8, 30, 42), m_look->m_clrCustomizeFrom, m_look->m_clrCustomizeTo, TRUE,
                         CPoint(20, 41)),
              canvas.At(20, 41));
    EXPECT_EQ(kSentinel, canvas.At(20, 42));
    // Drawing does not change the button: it still draws its arrows after
    // the look changes.
    EXPECT_TRUE(button.m_bDefaultDraw);
    canvas.Clear();
    m_look->OnDrawButtonBorder(canvas.DC(), &button, rect, 2);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 50, 50)));

    // In a rebar, or without rich colour, it is a plain button.
    button.m_bOnRebar = TRUE;
    canvas.Clear();
    m_look->OnFillButtonInterior(canvas.DC(), &button, rect, 0);
    EXPECT_EQ(kSentinel, canvas.At(20, 20));
    button.m_bOnRebar = FALSE;
    SetScreenBits(8);
    m_look->OnFillButtonInterior(canvas.DC(), &button, rect, 0);
    EXPECT_EQ(kSentinel, canvas.At(20, 20));
}

// The customize area's fill paints the button's arrow and chevron: the
// button, drawn whole, adds no glyph of its own on either bar direction.
// Without rich colour the button is plain and draws its own glyphs.
TEST_F(Look2003Bars, CustomizeButtonDrawsNoGlyphOverTheAreasOwn) {
    // The look in use, which the button draws with.
    CRuzaVisualManager::SetDefaultManager(NULL);
    MakeLook(Scheme::Blue);
    ASSERT_EQ(m_look, CRuzaVisualManager::GetInstance());
    const CRect rect(10, 10, 40, 40);
    auto differing = [&](CCustomizeButton& button, BOOL horz) {
        ProbeCanvas fill(50, 50), drawn(50, 50);
        m_look->OnFillButtonInterior(fill.DC(), &button, rect, 0);
        button.OnDraw(drawn.DC(), rect, nullptr, horz, FALSE, FALSE);
        int count = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) count += fill.At(x, y) != drawn.At(x, y) ? 1 : 0;
        return count;
    };
    CRuzaToolbarButton hidden;
    for (BOOL horz : {TRUE, FALSE}) {
        for (BOOL withHidden : {FALSE, TRUE}) {
            CCustomizeButton button;
            button.m_bIsEnd = TRUE;
            button.m_iCustomizeCmdId = 1;
            if (withHidden) button.m_lstInvisibleButtons.AddTail(&hidden);
            EXPECT_EQ(0, differing(button, horz)) << "horizontal " << horz << ", hidden buttons " << withHidden;
            SetScreenBits(8);
            EXPECT_GT(differing(button, horz), 0) << "horizontal " << horz << ", hidden buttons " << withHidden;
            SetScreenBits(32);
            button.m_lstInvisibleButtons.RemoveAll();
        }
    }
}

// ---------------------------------------------------------------- borders, grippers, separators

TEST_F(Look2003Bars, BarBorderOnlyForDialogBarsWithRichColour) {
    TestBar<CRuzaBaseControlBar> bar;
    bar.SetBarStyle(CBRS_BORDER_ANY);
    CRect rect(0, 0, 40, 20);
    ProbeCanvas canvas(40, 20);
    m_look->OnDrawBarBorder(canvas.DC(), &bar, rect);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 40, 20)));
    EXPECT_EQ(CRect(0, 0, 40, 20), rect);
    bar.SetDialog(TRUE);
    m_look->OnDrawBarBorder(canvas.DC(), &bar, rect);
    EXPECT_FALSE(canvas.UntouchedInside(CRect(0, 0, 40, 20)));
}

TEST_F(Look2003Bars, GripperIsAColumnOfDotsWithLightShadows) {
    ProbeCanvas canvas(20, 40);
    // Reduced to its last 4 pixels; (30 - 4) / 4 = 6 dots starting 3 down.
    m_look->OnDrawBarGripper(canvas.DC(), CRect(0, 0, 10, 30), TRUE, NULL);
    const COLORREF dots = m_look->m_clrGripperDots;
    const COLORREF light = Hilite3d();
    EXPECT_EQ(kSentinel, canvas.At(5, 3));
    EXPECT_EQ(dots, canvas.At(6, 3));
    EXPECT_EQ(dots, canvas.At(7, 4));
    EXPECT_EQ(light, canvas.At(8, 5));
    EXPECT_EQ(6 * 4, canvas.Count(CRect(0, 0, 20, 40), dots));
    EXPECT_EQ(6 * 3, canvas.Count(CRect(0, 0, 20, 40), light));

    // A toolbar keeps the dots beside its images: (22 - 15) / 2 = 3 each
    // end, 24 pixels: 5 dots.
    TestToolBar toolbar;
    canvas.Clear();
    m_look->OnDrawBarGripper(canvas.DC(), CRect(0, 0, 10, 30), TRUE, &toolbar);
    EXPECT_EQ(5 * 4, canvas.Count(CRect(0, 0, 20, 40), dots));
    // A row for a vertical bar; no light dots when the option is off.
    m_look->m_bGripperHighlight = FALSE;
    canvas.Clear();
    m_look->OnDrawBarGripper(canvas.DC(), CRect(0, 0, 20, 10), FALSE, NULL);
    EXPECT_EQ(dots, canvas.At(2, 6));
    EXPECT_EQ(0, canvas.Count(CRect(0, 0, 20, 40), light));
    // Two pixels short of a dot: none.
    canvas.Clear();
    m_look->OnDrawBarGripper(canvas.DC(), CRect(0, 0, 10, 6), TRUE, NULL);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 20, 40)));
}

TEST_F(Look2003Bars, ToolbarSeparatorIsADarkAndALightLine) {
    TestToolBar toolbar;
    ProbeCanvas canvas(30, 30);
    const COLORREF dark = PenColor(m_look->m_penSeparator);
    ASSERT_NE(dark, m_look->m_clrSeparator);
    m_look->OnDrawSeparator(canvas.DC(), &toolbar, CRect(10, 0, 16, 30), TRUE);
    // Inset by 3 above and below; x = 10 + 3 - 1.
    EXPECT_EQ(kSentinel, canvas.At(12, 2));
    EXPECT_EQ(dark, canvas.At(12, 3));
    EXPECT_EQ(dark, canvas.At(12, 25));
    EXPECT_EQ(kSentinel, canvas.At(12, 26));
    EXPECT_EQ(GetGlobalData().colorBarHighlight, canvas.At(13, 4));
    EXPECT_EQ(GetGlobalData().colorBarHighlight, canvas.At(13, 26));
    // On glass the flat look's separator colour.
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    canvas.Clear();
    m_look->OnDrawSeparator(canvas.DC(), &toolbar, CRect(10, 0, 16, 30), TRUE);
    CRuzaToolBarImages::SetDrawOnGlass(FALSE);
    EXPECT_EQ(m_look->m_clrSeparator, canvas.At(12, 10) & 0xFFFFFF);
}

TEST_F(Look2003Bars, MenuSeparatorsTakeTheLooksSeparatorColour) {
    auto* menu = new CRuzaPopupMenu;  // deletes itself with its window
    ASSERT_TRUE(menu->CreateEx(0, AfxRegisterWndClass(0), L"menu", WS_POPUP, CRect(0, 0, 120, 100)));
    TestBar<CRuzaPopupMenuBar> bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"items", WS_CHILD, CRect(0, 0, 120, 100), menu, 1));
    const COLORREF separator = m_look->m_clrSeparator;
    ProbeCanvas canvas(120, 20);
    m_look->OnDrawSeparator(canvas.DC(), &bar, CRect(0, 5, 120, 11), FALSE);
    EXPECT_EQ(PenColor(m_look->m_penSeparator), canvas.At(60, 8));
    EXPECT_EQ(separator, m_look->m_clrSeparator);
    // The toolbar separators after it still draw in the look's colour.
    TestToolBar toolbar;
    canvas.Clear();
    m_look->OnDrawSeparator(canvas.DC(), &toolbar, CRect(10, 0, 16, 20), TRUE);
    EXPECT_EQ(PenColor(m_look->m_penSeparator), canvas.At(12, 8));
    bar.DestroyWindow();
    menu->DestroyWindow();
}

// ---------------------------------------------------------------- hot and pressed fills, menus

TEST_F(Look2003Bars, HighlightedAreaByPlaceAndBrush) {
    TestBar<CRuzaPopupMenuBar> popupBar;
    CRuzaToolbarMenuButton menuItem;
    menuItem.m_pWndParent = &popupBar;
    CRuzaToolbarButton toolButton;
    const CRect rect(0, 0, 30, 20);
    ProbeCanvas canvas(30, 20);

    // A hot menu item: the light accent, solid.
    m_look->OnFillHighlightedArea(canvas.DC(), rect, &m_look->m_brHighlight, &menuItem);
    EXPECT_EQ(30 * 20, canvas.Count(rect, m_look->m_clrAccentLight));
    // A pressed menu item: the pressed end colour only.
    m_look->OnFillHighlightedArea(canvas.DC(), rect, &m_look->m_brHighlightPressed, &menuItem);
    EXPECT_EQ(30 * 20, canvas.Count(rect, m_look->m_clrPressedTo));
    // A hot toolbar button: from the hot start at the bottom; a button of
    // a vertical bar from the left.
    m_look->OnFillHighlightedArea(canvas.DC(), rect, &m_look->m_brHighlight, &toolButton);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrHotFrom, m_look->m_clrHotTo, TRUE, CPoint(15, 19)), canvas.At(15, 19));
    EXPECT_EQ(GradientAt(rect, m_look->m_clrHotFrom, m_look->m_clrHotTo, TRUE, CPoint(15, 0)), canvas.At(15, 0));
    EXPECT_NE(canvas.At(15, 0), canvas.At(15, 19));
    toolButton.m_bHorz = FALSE;
    m_look->OnFillHighlightedArea(canvas.DC(), rect, &m_look->m_brHighlightChecked, &toolButton);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrCheckedFrom, m_look->m_clrCheckedTo, FALSE, CPoint(0, 10)),
              canvas.At(0, 10));
    EXPECT_NE(canvas.At(0, 10), canvas.At(29, 10));

    // Outside the standard schemes a hot menu item takes the flat look's
    // path.
    MakeLook(Scheme::Other);
    m_look->OnFillHighlightedArea(canvas.DC(), rect, &m_look->m_brHighlight, &menuItem);
    EXPECT_EQ(30 * 20, canvas.Count(rect, m_look->m_clrHighlight));
}

TEST_F(Look2003Bars, DroppedToolbarMenuButtonGetsTheToolbarPair) {
    DroppedMenu dropped;
    ASSERT_TRUE(dropped.Create());
    const CRect rect(0, 0, 30, 20);
    ProbeCanvas canvas(30, 20);
    MakeLook(Scheme::Other);
    CBrush other(RGB(1, 2, 3));
    m_look->OnFillHighlightedArea(canvas.DC(), rect, &other, &dropped.button);
    EXPECT_EQ(GradientAt(rect, Scale(m_look->m_clrToolBarFrom, 120), Scale(m_look->m_clrToolBarTo, 110), TRUE,
                         CPoint(15, 19)),
              canvas.At(15, 19));
    // With a standard scheme a brush of the look replaces the pair.
    MakeLook(Scheme::Silver);
    m_look->OnFillHighlightedArea(canvas.DC(), rect, &m_look->m_brHighlight, &dropped.button);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrHotFrom, m_look->m_clrHotTo, TRUE, CPoint(15, 19)), canvas.At(15, 19));
    m_look->OnFillHighlightedArea(canvas.DC(), rect, &other, &dropped.button);
    EXPECT_EQ(GradientAt(rect, Scale(m_look->m_clrToolBarFrom, 101), Scale(m_look->m_clrToolBarTo, 110), TRUE,
                         CPoint(15, 19)),
              canvas.At(15, 19));
}

TEST_F(Look2003Bars, MenusOfTheCustomizeButtonHaveAClosedBorder) {
    DroppedMenu dropped;
    ASSERT_TRUE(dropped.Create());
    ProbeCanvas open(150, 100);
    m_look->OnDrawMenuBorder(open.DC(), dropped.menu, CRect(0, 0, 150, 100));
    TMenuButtonProbe<CCustomizeButton> customize;
    customize.m_rect = dropped.button.m_rect;
    customize.m_pWndParent = &dropped.bar;
    customize.SetPopup(dropped.menu);
    dropped.menu->m_pParentBtn = &customize;
    ProbeCanvas closed(150, 100);
    m_look->OnDrawMenuBorder(closed.DC(), dropped.menu, CRect(0, 0, 150, 100));
    dropped.menu->m_pParentBtn = &dropped.button;
    customize.SetPopup(NULL);
    EXPECT_TRUE(m_look->m_bConnectMenuToButton) << "the option comes back";
    // The plain menu opens toward its button; the customize menu's top row
    // is all frame.
    EXPECT_FALSE(SameCanvas(open, closed));
    EXPECT_EQ(150, closed.Count(CRect(0, 0, 150, 1), m_look->m_clrMenuBorder));
}

TEST_F(Look2003Bars, MenuDecorations) {
    ProbeCanvas canvas(120, 30);
    // Selected commands-list entries reach x = 0.
    EXPECT_EQ(ContrastTextOn(m_look->m_clrAccentLight),
              m_look->OnFillCommandsListItem(canvas.DC(), CRect(20, 0, 100, 20), TRUE));
    EXPECT_EQ(m_look->m_clrHighlightBorder, canvas.At(0, 10));
    EXPECT_EQ(m_look->m_clrAccentLight, canvas.At(5, 10));
    // Not selected: the menu background and the image column from the
    // toolbar's end colour.
    canvas.Clear();
    EXPECT_EQ(GetGlobalData().colorBarText, m_look->OnFillCommandsListItem(canvas.DC(), CRect(20, 0, 100, 20), FALSE));
    const int column = 20 + CRuzaToolBar::GetMenuImageSize().cx + m_look->GetMenuImageMargin() + 2;
    EXPECT_EQ(GradientAt(CRect(20, 0, column, 20), m_look->m_clrToolBarTo, m_look->m_clrToolBarFrom, FALSE,
                         CPoint(20, 10)),
              canvas.At(20, 10));
    EXPECT_NE(m_look->m_clrMenuBackground, canvas.At(column - 1, 10));
    EXPECT_EQ(m_look->m_clrMenuBackground, canvas.At(column, 10));
    EXPECT_EQ(kSentinel, canvas.At(5, 10));

    // Rarely used items: from one pixel left of the rectangle, across the
    // image column.
    canvas.Clear();
    m_look->OnHighlightRarelyUsedMenuItems(canvas.DC(), CRect(10, 0, 100, 20));
    const int right = 10 + CRuzaToolBar::GetMenuImageSize().cx + 2 * m_look->GetMenuImageMargin() + 1;
    EXPECT_EQ(GradientAt(CRect(9, 0, right, 20), m_look->m_clrRarelyUsedBackground, m_look->m_clrToolBarFrom, FALSE,
                         CPoint(9, 10)),
              canvas.At(9, 10));
    EXPECT_NE(kSentinel, canvas.At(right - 1, 10));
    EXPECT_EQ(kSentinel, canvas.At(right, 10));

    // The show-all button: a circle in the menu colour round the glyph,
    // centred and one pixel inside the height.
    canvas.Clear();
    m_look->OnDrawShowAllMenuItems(canvas.DC(), CRect(0, 0, 120, 20), 0);
    EXPECT_EQ(m_look->m_clrMenuBackground, canvas.At(54, 10));
    EXPECT_EQ(kSentinel, canvas.At(49, 10));
    EXPECT_EQ(kSentinel, canvas.At(60, 0));
    EXPECT_GT(Blacks(canvas, CRect(0, 0, 120, 20)), 0);
}

// ---------------------------------------------------------------- combo boxes, edits, calculators

TEST_F(Look2003Bars, ComboBorderAndDropButton) {
    const CRect rect(0, 0, 40, 20);
    ProbeCanvas canvas(40, 20);
    m_look->OnDrawComboBorder(canvas.DC(), rect, FALSE, FALSE, FALSE, NULL);
    EXPECT_TRUE(canvas.UntouchedInside(rect));
    m_look->OnDrawComboBorder(canvas.DC(), rect, TRUE, FALSE, FALSE, NULL);
    EXPECT_EQ(Shadow(), canvas.At(1, 10)) << "disabled";
    m_look->OnDrawComboBorder(canvas.DC(), rect, FALSE, TRUE, FALSE, NULL);
    EXPECT_EQ(m_look->m_clrHighlightBorder, canvas.At(1, 10));
    EXPECT_EQ(kSentinel, canvas.At(0, 10));

    // Idle: the toolbar gradient framed in the window colour; a stand-alone
    // combo box leaves the frame out.
    CRuzaToolbarComboBoxButton toolbarCombo;
    CRuzaToolbarComboBoxButton standalone;
    standalone.m_bIsStandalone = TRUE;
    canvas.Clear();
    m_look->OnDrawComboDropButton(canvas.DC(), rect, FALSE, FALSE, FALSE, &toolbarCombo);
    EXPECT_EQ(Window(), canvas.At(0, 10));
    EXPECT_EQ(GradientAt(rect, m_look->m_clrToolBarFrom, m_look->m_clrToolBarTo, TRUE, CPoint(2, 18)), canvas.At(2, 18));
    canvas.Clear();
    m_look->OnDrawComboDropButton(canvas.DC(), rect, FALSE, FALSE, FALSE, &standalone);
    EXPECT_NE(Window(), canvas.At(0, 10));
    // Dropped: the pressed fill and a line down the left edge.
    canvas.Clear();
    m_look->OnDrawComboDropButton(canvas.DC(), rect, FALSE, TRUE, FALSE, &toolbarCombo);
    EXPECT_EQ(m_look->m_clrHighlightBorder, canvas.At(0, 10));
    EXPECT_EQ(GradientAt(rect, m_look->m_clrPressedFrom, m_look->m_clrPressedTo, TRUE, CPoint(3, 19)),
              canvas.At(3, 19));
    canvas.Clear();
    m_look->OnDrawComboDropButton(canvas.DC(), rect, FALSE, TRUE, FALSE, &standalone);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrPressedFrom, m_look->m_clrPressedTo, TRUE, CPoint(0, 19)),
              canvas.At(0, 19));
    // Disabled: the button face and a grey arrow.
    canvas.Clear();
    m_look->OnDrawComboDropButton(canvas.DC(), rect, TRUE, FALSE, FALSE, &toolbarCombo);
    EXPECT_EQ(Face(), canvas.At(2, 2));
    EXPECT_TRUE(GlyphMatches(canvas, rect, 0, CRuzaMenuGlyphImages::stateGrey));
}

TEST_F(Look2003Bars, ControlBorderFromTheComboThemesBorderColour) {
    const CRect rect(0, 0, 40, 20);
    ProbeCanvas canvas(40, 20);
    // No border colour in the theme: the base body.
    CRuzaVisualManager base(TRUE);
    ProbeCanvas reference(40, 20);
    base.OnDrawControlBorder(reference.DC(), rect, NULL, FALSE);
    m_look->OnDrawControlBorder(canvas.DC(), rect, NULL, FALSE);
    EXPECT_TRUE(SameCanvas(reference, canvas));

    const COLORREF border = RGB(70, 80, 150);
    FakeThemeProvider::Get().SetColor(L"COMBOBOX", 5, 0, TMT_BORDERCOLOR, border);
    canvas.Clear();
    m_look->OnDrawControlBorder(canvas.DC(), rect, NULL, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, rect, border, border));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(1, 1, 39, 19), Window(), Window()));
    EXPECT_EQ(kSentinel, canvas.At(10, 10));
}

TEST_F(Look2003Bars, BrowseButtonByEditKindAndState) {
    const CRect rect(5, 5, 25, 25);
    ProbeCanvas canvas(30, 30);
    FakeThemeProvider& provider = FakeThemeProvider::Get();
    // A plain edit: the theme's push button over the window colour.
    CRuzaEdit plain;
    COLORREF text = kBlack;
    provider.ClearCalls();
    EXPECT_TRUE(m_look->OnDrawBrowseButton(canvas.DC(), rect, &plain, 2, text));
    ASSERT_EQ(1u, provider.CallsOf("DrawThemeBackground").size());
    EXPECT_EQ(L"BUTTON", provider.CallsOf("DrawThemeBackground")[0].themeClass);
    EXPECT_EQ(2, provider.CallsOf("DrawThemeBackground")[0].state);
    EXPECT_EQ(FakeThemeProvider::FillColor(1, 2), canvas.At(10, 10));

    // An edit of the look: pressed and hot are framed fills, idle the
    // toolbar gradient.
    CRuzaEdit styled;
    styled.m_bVisualManagerStyle = TRUE;
    canvas.Clear();
    m_look->OnDrawBrowseButton(canvas.DC(), rect, &styled, 1, text);
    EXPECT_EQ(m_look->m_clrHighlightBorder, canvas.At(5, 10));
    EXPECT_EQ(GradientAt(rect, m_look->m_clrPressedFrom, m_look->m_clrPressedTo, TRUE, CPoint(10, 23)),
              canvas.At(10, 23));
    canvas.Clear();
    m_look->OnDrawBrowseButton(canvas.DC(), rect, &styled, 0, text);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrToolBarFrom, m_look->m_clrToolBarTo, TRUE, CPoint(10, 24)),
              canvas.At(10, 24));
    // On glass: a filled rectangle one pixel taller and wider.
    styled.m_bOnGlass = TRUE;
    canvas.Clear();
    m_look->OnDrawBrowseButton(canvas.DC(), rect, &styled, 2, text);
    EXPECT_EQ(m_look->m_clrToolBarFrom, canvas.At(10, 4) & 0xFFFFFF);
    EXPECT_EQ(m_look->m_clrHotFrom, canvas.At(10, 10) & 0xFFFFFF);
}

TEST_F(Look2003Bars, CalculatorButtonsAndDisplay) {
    const CRect rect(0, 0, 30, 20);
    ProbeCanvas canvas(30, 20);
    CRuzaToolbarButton button;
    EXPECT_TRUE(m_look->OnFillCalculatorButton(canvas.DC(), rect, &button, 0, 0, NULL));
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_look->m_clrToolBarFrom, m_look->m_clrToolBarFrom));
    EXPECT_EQ(GradientAt(rect, m_look->m_clrToolBarFrom, m_look->m_clrToolBarTo, TRUE, CPoint(10, 18)),
              canvas.At(10, 18));
    m_look->OnFillCalculatorButton(canvas.DC(), rect, &button, 2, 0, NULL);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrHotFrom, m_look->m_clrHotTo, TRUE, CPoint(10, 18)), canvas.At(10, 18));
    // A calculator in a dialog: the button colours, framed in the button
    // shadow.
    TestBar<CRuzaCalculator> calculator;
    calculator.SetDialog(TRUE);
    button.m_pWndParent = &calculator;
    m_look->OnFillCalculatorButton(canvas.DC(), rect, &button, 0, 0, NULL);
    EXPECT_TRUE(IsFrame3d(canvas, rect, Shadow(), Shadow()));
    EXPECT_EQ(GradientAt(rect, Face(), Hilite3d(), TRUE, CPoint(10, 18)), canvas.At(10, 18));

    canvas.Clear();
    EXPECT_TRUE(m_look->OnDrawCalculatorDisplay(canvas.DC(), rect, L"0", FALSE, NULL));
    EXPECT_EQ(Window(), canvas.At(10, 10));
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_look->m_clrToolBarFrom, m_look->m_clrToolBarFrom));
}

// ---------------------------------------------------------------- themed small controls

TEST_F(Look2003Bars, ThemedControlsWithAndWithoutTheTheme) {
    FakeThemeProvider& provider = FakeThemeProvider::Get();
    const CRect rect(2, 2, 16, 16);
    ProbeCanvas canvas(20, 20);
    struct Case {
        const char* name;
        std::function<void(CRuzaVisualManager*, CDC*)> draw;
        std::wstring themeClass;
        int part;
        int state;
    };
    CRuzaHeaderCtrl header;
    const Case cases[] = {
        {"check box", [&](CRuzaVisualManager* vm, CDC* dc) { vm->OnDrawCheckBoxEx(dc, rect, 1, TRUE, FALSE, TRUE); },
         L"BUTTON", 3, 6},
        {"radio button", [&](CRuzaVisualManager* vm, CDC* dc) { vm->OnDrawRadioButton(dc, rect, TRUE, FALSE, TRUE, TRUE); },
         L"BUTTON", 2, 7},
        {"header, pressed",
         [&](CRuzaVisualManager* vm, CDC* dc) {
             CRect r = rect;
             vm->OnDrawHeaderCtrlBorder(&header, dc, r, TRUE, TRUE);
         },
         L"HEADER", 1, 3},
        {"expand box, opened", [&](CRuzaVisualManager* vm, CDC* dc) { vm->OnDrawExpandingBox(dc, rect, TRUE, kBlack); },
         L"TREEVIEW", 2, 2},
        {"status pane", [&](CRuzaVisualManager* vm, CDC* dc) { vm->OnDrawStatusBarPaneBorder(dc, NULL, rect, 1, 0); },
         L"STATUS", 1, 0},
        {"size box", [&](CRuzaVisualManager* vm, CDC* dc) { vm->OnDrawStatusBarSizeBox(dc, NULL, rect); }, L"SCROLLBAR",
         10, 1},
    };
    for (const Case& c : cases) {
        provider.ClearCalls();
        canvas.Clear();
        c.draw(m_look, canvas.DC());
        const auto calls = provider.CallsOf("DrawThemeBackground");
        ASSERT_EQ(1u, calls.size()) << c.name;
        EXPECT_EQ(c.themeClass, calls[0].themeClass) << c.name;
        EXPECT_EQ(c.part, calls[0].part) << c.name;
        EXPECT_EQ(c.state, calls[0].state) << c.name;
        EXPECT_EQ(FakeThemeProvider::FillColor(c.part, c.state), canvas.At(8, 8)) << c.name;
    }
    // Without the theme: the bodies the look falls back to.
    MakeLook(Scheme::None);
    CRuzaVisualManagerXP xp(TRUE);
    for (const Case& c : cases) {
        canvas.Clear();
        c.draw(m_look, canvas.DC());
        ProbeCanvas reference(20, 20);
        c.draw(&xp, reference.DC());
        EXPECT_TRUE(SameCanvas(reference, canvas)) << c.name;
    }
}

TEST_F(Look2003Bars, HeaderOfTheLookWithoutTheme) {
    MakeLook(Scheme::None);
    CRuzaHeaderCtrl header;
    header.m_bVisualManagerStyle = TRUE;
    CRect rect(0, 0, 40, 20);
    ProbeCanvas canvas(40, 20);
    m_look->OnDrawHeaderCtrlBorder(&header, canvas.DC(), rect, FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, rect, GetGlobalData().colorBarShadow, GetGlobalData().colorBarShadow));
    EXPECT_EQ(m_look->m_clrBarBackground, canvas.At(10, 10));
    m_look->OnDrawHeaderCtrlBorder(&header, canvas.DC(), rect, TRUE, TRUE);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_look->m_clrHighlightBorder, m_look->m_clrHighlightBorder));
    EXPECT_EQ(m_look->m_clrPressedFrom, canvas.At(10, 18));
}

TEST_F(Look2003Bars, SortArrowFromTheThemeOnWindows7) {
    FakeThemeProvider& provider = FakeThemeProvider::Get();
    CRect rect(0, 0, 20, 20);
    ProbeCanvas canvas(20, 20);
    GetGlobalData().isWindows7OrLater = TRUE;
    provider.ClearCalls();
    m_look->OnDrawHeaderCtrlSortArrow(NULL, canvas.DC(), rect, FALSE);
    ASSERT_EQ(1u, provider.CallsOf("DrawThemeBackground").size());
    EXPECT_EQ(4, provider.CallsOf("DrawThemeBackground")[0].part);
    EXPECT_EQ(2, provider.CallsOf("DrawThemeBackground")[0].state);
    GetGlobalData().isWindows7OrLater = FALSE;
    provider.ClearCalls();
    canvas.Clear();
    m_look->OnDrawHeaderCtrlSortArrow(NULL, canvas.DC(), rect, TRUE);
    EXPECT_EQ(0u, provider.CallsOf("DrawThemeBackground").size());
    EXPECT_FALSE(canvas.UntouchedInside(rect));
}

// ---------------------------------------------------------------- status bar

TEST_F(Look2003Bars, StatusPaneWithoutBordersDrawsNothing) {
    ProbeCanvas canvas(20, 20);
    m_look->OnDrawStatusBarPaneBorder(canvas.DC(), NULL, CRect(2, 2, 18, 18), 1, 0x100);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 20, 20)));
}

TEST_F(Look2003Bars, StatusProgressOfAnEmptyRangeDrawsNothing) {
    // A derived look whose theme drawing does not check the range itself.
    class CUncheckedProgress : public CRuzaVisualManager2003 {
    public:
        BOOL DrawStatusBarProgress(CDC* pDC, CRuzaStatusBar*, CRect rect, int range, int position, COLORREF,
                                   COLORREF, COLORREF, BOOL) override {
            ++calls;
            CRect fill = rect;
            fill.right = rect.left + rect.Width() * position / range;
            pDC->FillSolidRect(fill, RGB(1, 2, 3));
            return TRUE;
        }
        int calls = 0;
    };
    CUncheckedProgress look;
    ProbeCanvas canvas(100, 20);
    look.OnDrawStatusBarProgress(canvas.DC(), NULL, CRect(0, 0, 100, 20), 0, 0, RGB(0, 0, 255), kNoColor, kNoColor,
                                 TRUE);
    EXPECT_EQ(0, look.calls);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 100, 20)));
    look.OnDrawStatusBarProgress(canvas.DC(), NULL, CRect(0, 0, 100, 20), 100, 50, RGB(0, 0, 255), kNoColor, kNoColor,
                                 TRUE);
    EXPECT_EQ(1, look.calls);
    EXPECT_EQ(RGB(1, 2, 3), canvas.At(10, 10));
}

TEST_F(Look2003Bars, StatusProgressThroughTheTheme) {
    FakeThemeProvider& provider = FakeThemeProvider::Get();
    ProbeCanvas canvas(100, 20);
    provider.ClearCalls();
    m_look->OnDrawStatusBarProgress(canvas.DC(), NULL, CRect(0, 0, 100, 20), 100, 50, RGB(0, 0, 255), (COLORREF)-1,
                                    (COLORREF)-1, FALSE);
    EXPECT_EQ(2u, provider.CallsOf("DrawThemeBackground").size()) << "the bar and its fill";
    // Without the theme: the base body.
    MakeLook(Scheme::None);
    canvas.Clear();
    m_look->OnDrawStatusBarProgress(canvas.DC(), NULL, CRect(0, 0, 100, 20), 100, 50, RGB(0, 0, 255), (COLORREF)-1,
                                    (COLORREF)-1, FALSE);
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(20, 10));
}

// ---------------------------------------------------------------- captions, outlook bars, auto-hide buttons

TEST_F(Look2003Bars, CaptionsAndCaptionBars) {
    ProbeCanvas canvas(60, 30);
    const CRect rect(0, 0, 60, 30);
    EXPECT_EQ(GetGlobalData().colorBarText, m_look->OnFillDockingBarCaption(canvas.DC(), NULL, TRUE, rect, CRect()));
    EXPECT_EQ(GradientAt(rect, m_look->m_clrHotFrom, m_look->m_clrHotTo, TRUE, CPoint(30, 29)), canvas.At(30, 29));
    m_look->OnFillDockingBarCaption(canvas.DC(), NULL, FALSE, rect, CRect());
    EXPECT_EQ(GradientAt(rect, m_look->m_clrToolBarFrom, m_look->m_clrToolBarTo, TRUE, CPoint(30, 29)),
              canvas.At(30, 29));

    // The caption bar's border: its own colour or the bar face, framed in
    // the frame end colour and the toolbar edge unless flat.
    TestBar<CRuzaCaptionBar> bar;
    canvas.Clear();
    m_look->OnDrawCaptionBarBorder(canvas.DC(), &bar, rect, kNoColor, FALSE);
    EXPECT_EQ(GetGlobalData().colorBarFace, canvas.At(30, 15));
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_look->m_clrFrameTo, m_look->m_clrToolBarEdge));
    bar.SetDialog(TRUE);
    m_look->OnDrawCaptionBarBorder(canvas.DC(), &bar, rect, kNoColor, TRUE);
    EXPECT_EQ(Face(), canvas.At(0, 0));
    m_look->OnDrawCaptionBarBorder(canvas.DC(), &bar, rect, RGB(10, 20, 30), TRUE);
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(0, 0));

    // Caption bars: the caption pair, the frame band in message-bar mode,
    // an own colour shading lighter upward.
    bar.SetDialog(FALSE);
    canvas.Clear();
    m_look->OnFillBarBackground(canvas.DC(), &bar, rect, CRect());
    EXPECT_EQ(GradientAt(rect, m_look->m_clrCaptionBarFrom, m_look->m_clrCaptionBarTo, TRUE, CPoint(30, 29)),
              canvas.At(30, 29));
    bar.SetMessageBarMode(TRUE);
    m_look->OnFillBarBackground(canvas.DC(), &bar, rect, CRect());
    EXPECT_EQ(GradientAt(rect, m_look->m_clrFrameFrom, m_look->m_clrFrameTo, FALSE, CPoint(0, 15)), canvas.At(0, 15));
    bar.SetMessageBarMode(FALSE);
    bar.SetBackgroundColor(RGB(40, 60, 80));
    m_look->OnFillBarBackground(canvas.DC(), &bar, rect, CRect());
    EXPECT_EQ(GradientAt(rect, RGB(40, 60, 80), Scale(RGB(40, 60, 80), 150), TRUE, CPoint(30, 29)), canvas.At(30, 29));
}

// The caption bar's text over the look's own gradient, with the desktop's
// own colours in each scheme: it stands out from both ends of the fill.
TEST_F(Look2003Bars, CaptionBarTextReadsOnItsGradient) {
    SysColorTags::Restore();
    for (Scheme scheme : {Scheme::None, Scheme::Other, Scheme::Blue, Scheme::Olive, Scheme::Silver}) {
        SCOPED_TRACE(static_cast<int>(scheme));
        GetGlobalData().UpdateSysColors();
        MakeLook(scheme);
        m_look->OnUpdateSystemColors();
        TestBar<CRuzaCaptionBar> bar;
        const COLORREF clrText = m_look->GetCaptionBarTextColor(&bar);
        const double contrast =
            CRuzaVisualManager::ContrastOnGradient(clrText, m_look->m_clrCaptionBarFrom, m_look->m_clrCaptionBarTo);
        EXPECT_GE(contrast, 3.0);
    }
    // White text on a light band is darkened just to 3:1, not to black.
    TestBar<CRuzaCaptionBar> bar;
    m_look->m_clrCaptionBarFrom = m_look->m_clrCaptionBarTo = RGB(200, 200, 200);
    ASSERT_LT(CRuzaVisualManager::ContrastRatio(m_look->CRuzaVisualManagerXP::GetCaptionBarTextColor(&bar),
                                                RGB(200, 200, 200)),
              3.0);
    const double contrast = CRuzaVisualManager::ContrastRatio(m_look->GetCaptionBarTextColor(&bar), RGB(200, 200, 200));
    EXPECT_GE(contrast, 3.0);
    EXPECT_LT(contrast, 3.5);
}

TEST_F(Look2003Bars, FloatingToolbarCaptionTextReadsOnTheFrameColour) {
    CRuzaMiniFrameWnd frame;
    CRuzaToolBar toolbar;
    frame.m_pHostedBar = &toolbar;
    const struct {
        COLORREF fill;
        BOOL keepsHighlight;
    } cases[] = {{RGB(109, 109, 109), TRUE}, {RGB(174, 169, 165), FALSE}, {RGB(230, 230, 230), FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        m_look->m_brFloatingFrame.DeleteObject();
        m_look->m_brFloatingFrame.CreateSolidBrush(c.fill);
        ProbeCanvas canvas(60, 30);
        const COLORREF text = m_look->OnFillMiniFrameCaption(canvas.DC(), CRect(0, 0, 60, 30), &frame, TRUE);
        EXPECT_EQ(c.fill, canvas.At(30, 15));
        const double contrast = CRuzaVisualManager::ContrastRatio(text, c.fill);
        if (c.keepsHighlight) {
            EXPECT_EQ(GetGlobalData().colorBarHighlight, text);
        } else {
            // Moved about as far as 3:1, far short of black.
            EXPECT_GE(contrast, 3.0);
            EXPECT_LT(contrast, 3.6);
        }
    }
}

TEST_F(Look2003Bars, OutlookBarParts) {
    ProbeCanvas canvas(100, 20);
    CRect rect(0, 0, 100, 20);
    COLORREF text = 0;
    const struct {
        BOOL highlighted, pressed;
        COLORREF start, finish;
    } cases[] = {{FALSE, FALSE, m_look->m_clrFrameFrom, m_look->m_clrFrameTo},
                 {TRUE, FALSE, m_look->m_clrHotFrom, m_look->m_clrHotTo},
                 {TRUE, TRUE, m_look->m_clrPressedFrom, m_look->m_clrPressedTo},
                 {FALSE, TRUE, m_look->m_clrPressedTo, m_look->m_clrPressedFrom}};
    for (const auto& c : cases) {
        m_look->OnFillOutlookScrollButton(canvas.DC(), rect, c.highlighted, c.pressed, text);
        EXPECT_EQ(GradientAt(rect, c.start, c.finish, TRUE, CPoint(50, 19)), canvas.At(50, 19))
            << c.highlighted << c.pressed;
        EXPECT_EQ(ButtonText(), text);
    }
    m_look->OnDrawOutlookScrollButtonBorder(canvas.DC(), rect, FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, rect, Hilite3d(), m_look->m_clrGripperDots));

    // The splitter: ten dots of side (height - 3) / 2 across the centre.
    canvas.Clear();
    m_look->OnDrawOutlookSplitter(canvas.DC(), CRect(0, 0, 100, 9));
    EXPECT_EQ(10 * 3 * 3 - 10 * 0, canvas.Count(CRect(0, 0, 100, 9), m_look->m_clrGripperDots));
    EXPECT_EQ(m_look->m_clrGripperDots, canvas.At(50 - 30, 2));

    canvas.Clear();
    m_look->OnFillOutlookCaption(canvas.DC(), rect, text);
    const COLORREF light = GetGlobalData().colorBarHighlight;
    if (CRuzaVisualManager::ContrastOnGradient(light, m_look->m_clrCaptionBarFrom, m_look->m_clrCaptionBarTo) >= 3.0) {
        EXPECT_EQ(light, text);
    } else {
        const double contrast =
            CRuzaVisualManager::ContrastOnGradient(text, m_look->m_clrCaptionBarFrom, m_look->m_clrCaptionBarTo);
        EXPECT_GE(contrast, 3.0);
        EXPECT_LT(contrast, 3.5);
    }
    EXPECT_EQ(GradientAt(rect, m_look->m_clrCaptionBarFrom, m_look->m_clrCaptionBarTo, TRUE, CPoint(50, 19)),
              canvas.At(50, 19));
    // On a light band the light text darkens only as far as 3:1.
    m_look->m_clrCaptionBarFrom = RGB(170, 170, 170);
    m_look->m_clrCaptionBarTo = RGB(210, 210, 210);
    ASSERT_LT(CRuzaVisualManager::ContrastRatio(light, RGB(210, 210, 210)), 3.0);
    m_look->OnFillOutlookCaption(canvas.DC(), rect, text);
    const double worse = std::min(CRuzaVisualManager::ContrastRatio(text, RGB(170, 170, 170)),
                                  CRuzaVisualManager::ContrastRatio(text, RGB(210, 210, 210)));
    EXPECT_GE(worse, 3.0);
    EXPECT_LT(worse, 3.3);
}

TEST_F(Look2003Bars, AutoHideButtonOfAnActiveBarIsHot) {
    CRuzaDockingControlBar bar;
    CRuzaAutoHideButton button;
    button.m_pAutoHideWindow = &bar;
    button.m_dwAlignment = CBRS_ALIGN_LEFT;
    const CRect rect(0, 0, 20, 60);
    ProbeCanvas canvas(20, 60);
    const BOOL horizontal = button.IsHorizontal();
    const CPoint probe = horizontal ? CPoint(10, 59) : CPoint(0, 30);
    m_look->OnFillAutoHideButton(canvas.DC(), rect, &button);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrFrameTo, m_look->m_clrFrameFrom, horizontal, probe),
              canvas.At(probe.x, probe.y));
    bar.SetCaptionActive(TRUE);
    m_look->OnFillAutoHideButton(canvas.DC(), rect, &button);
    EXPECT_EQ(GradientAt(rect, m_look->m_clrHotTo, m_look->m_clrHotFrom, horizontal, probe), canvas.At(probe.x, probe.y));

    // The framed bar area: the toolbar's end colour in the menu border.
    canvas.Clear();
    m_look->OnFillFramedBarArea(canvas.DC(), rect);
    EXPECT_EQ(m_look->m_clrToolBarTo, canvas.At(10, 30));
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_look->m_clrMenuBorder, m_look->m_clrMenuBorder));
}

TEST_F(Look2003Bars, WithoutRichColourBarsTakeTheFlatLook) {
    TestToolBar toolbar;
    toolbar.SetBarStyle(CBRS_ALIGN_TOP);
    SetScreenBits(8);
    CRuzaVisualManagerXP xp(TRUE);
    ProbeCanvas canvas(60, 30);
    ProbeCanvas reference(60, 30);
    m_look->OnFillBarBackground(canvas.DC(), &toolbar, CRect(0, 0, 60, 30), CRect(), TRUE);
    xp.OnFillBarBackground(reference.DC(), &toolbar, CRect(0, 0, 60, 30), CRect(), FALSE);
    EXPECT_TRUE(SameCanvas(reference, canvas));
    canvas.Clear();
    reference.Clear();
    m_look->OnDrawBarGripper(canvas.DC(), CRect(0, 0, 10, 30), TRUE, &toolbar);
    xp.OnDrawBarGripper(reference.DC(), CRect(0, 0, 10, 30), TRUE, &toolbar);
    EXPECT_TRUE(SameCanvas(reference, canvas));
    // Menus too: tear-off captions, the commands list and the show-all
    // button.
    const std::function<void(CRuzaVisualManager*, CDC*)> menuParts[] = {
        [](CRuzaVisualManager* vm, CDC* dc) { vm->OnDrawTearOffCaption(dc, CRect(0, 0, 60, 10), TRUE); },
        [](CRuzaVisualManager* vm, CDC* dc) { vm->OnFillCommandsListItem(dc, CRect(10, 0, 60, 20), TRUE); },
        [](CRuzaVisualManager* vm, CDC* dc) { vm->OnDrawShowAllMenuItems(dc, CRect(0, 0, 60, 20), 0); },
    };
    for (const auto& draw : menuParts) {
        canvas.Clear();
        reference.Clear();
        draw(m_look, canvas.DC());
        draw(&xp, reference.DC());
        EXPECT_TRUE(SameCanvas(reference, canvas));
    }
}
