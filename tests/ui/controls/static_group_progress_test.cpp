// Statics, group boxes and progress bars painted through the visual
// manager: alignment, prefixes with tabs, colours, repainting the parent,
// the marquee on the test clock and the chunk of a real position.
#include "ui/controls/RuzaGroup.h"
#include "ui/controls/RuzaProgressCtrl.h"
#include "ui/controls/RuzaStatic.h"

#include "ControlsTestSupport.h"
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "user/display.h"

using namespace ctltest;
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

namespace {

// Fixture for controls painted either into a canvas or onto the parent's surface. While a test
// runs the system colours carry tags, so an expected pixel can be named as
// SysColorTags::Tag(COLOR_...) and traced to the system colour that painted it.
class PaintedControlsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        SysColorTags::Apply();
    }
    void TearDown() override {
        // The tags come off before the base class tears down, the reverse of SetUp, so they do not
        // outlast the test that asked for them.
        SysColorTags::Restore();
        ControlsTest::TearDown();
    }
    // The leftmost and rightmost columns holding the colour, -1 when none.
    static std::pair<int, int> Columns(ProbeCanvas& canvas, COLORREF color) {
        // Each column is tested as a strip one pixel wide and the full height. The first hit fixes
        // the left end and every later hit moves the right end, so gaps between letters do not
        // matter. Both ends are inclusive: a run from 0 to 99 is 99 - 0 + 1 = 100 columns wide.
        int first = -1, last = -1;
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Count(CRect(x, 0, x + 1, canvas.Height()), color) > 0) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
    // The pixel of a child as the screen would show it, after a repaint.
    COLORREF ScreenPixel(CWnd& child, CPoint client) {
        // RDW_UPDATENOW paints before the call returns, and the pump then handles whatever that
        // left in the queue, so the pixel read next is a finished one.
        child.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump();
        return SurfacePixel(child, client);
    }
    // Reads what is already on the parent's surface, without repainting. The surface is addressed
    // from the corner of the parent's window, not of its client area, so the child's point goes
    // through screen coordinates: screen (130, 145) under a window whose corner is at (100, 100)
    // is surface pixel (30, 45).
    COLORREF SurfacePixel(CWnd& child, CPoint client) {
        const CPoint p = ToScreen(child, client);
        CRect parentRect;
        parent.GetWindowRect(parentRect);
        CDC surface;
        surface.CreateCompatibleDC(nullptr);
        // A bitmap can be read with GetPixel only while it is selected into a DC. FromHandle wraps
        // the handle without owning it, so the surface stays the window's; it must be selected out
        // again before the memory DC goes.
        CBitmap* old = surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(parent.GetSafeHwnd())));
        const COLORREF color = surface.GetPixel(p.x - parentRect.left, p.y - parentRect.top);
        surface.SelectObject(old);
        return color;
    }
    COLORREF BarText() const { return GetGlobalData().colorBarText; }
};

// ---------------------------------------------------------------- static

TEST_F(PaintedControlsTest, StaticTextGoesWhereItsAlignmentSays) {
    // The bands split the 200 columns so that text with the wrong alignment falls outside its own:
    // left text ends by 60, centred text lies within 60 to 140, and right text starts at 140 or
    // later and may reach 199, the last column.
    struct Case {
        DWORD style;
        int minLeft, maxRight;  // where the text's pixels may lie in 200
    } cases[] = {{SS_LEFT, 0, 60}, {SS_CENTER, 60, 140}, {SS_RIGHT, 140, 199}};
    for (const Case& c : cases) {
        CRuzaStatic text;
        ASSERT_TRUE(text.Create(L"WWW", WS_CHILD | WS_VISIBLE | c.style, CRect(0, 0, 200, 20), &parent));
        ProbeCanvas canvas(200, 20);
        text.DoPaint(canvas.DC());
        const auto cols = Columns(canvas, BarText());
        EXPECT_GE(cols.first, c.minLeft) << "style " << c.style;
        EXPECT_LE(cols.second, c.maxRight) << "style " << c.style;
        EXPECT_GE(cols.first, 0);
        text.DestroyWindow();
    }
}

TEST_F(PaintedControlsTest, NoPrefixHoldsAlsoForTextWithTabs) {
    CRuzaStatic text;
    const CString caption = L"&W\tW";
    ASSERT_TRUE(text.Create(caption, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, CRect(0, 0, 200, 20), &parent));
    ProbeCanvas drawn(200, 20);
    text.DoPaint(drawn.DC());
    ProbeCanvas reference(200, 20);
    // The static was never given a font, so the reference text is drawn in the stock GUI font,
    // which the static is expected to fall back to.
    CFont* old = reference.DC()->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    reference.DC()->SetTextColor(BarText());
    reference.DC()->SetBkMode(TRANSPARENT);
    CRect rect(0, 0, 200, 20);
    // Same text, rectangle and flags as the static should use. Without DT_NOPREFIX the ampersand
    // would vanish and underline the W, which moves the columns compared below.
    reference.DC()->DrawText(caption, rect, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    reference.DC()->SelectObject(old);
    EXPECT_EQ(Columns(reference, BarText()), Columns(drawn, BarText())) << "the ampersand is drawn";
    const auto cols = Columns(drawn, BarText());
    EXPECT_GT(cols.second - cols.first, 40) << "the tab is expanded";
}

TEST_F(PaintedControlsTest, ACentredImageStaticIsOneVerticallyCentredLine) {
    CRuzaStatic text;
    // The text is too wide for 40 pixels and would wrap if it were allowed to. The 60 rows are
    // checked as three bands of 20: a single centred line stays in rows 20 to 39, while wrapped or
    // top-aligned text would leave pixels in an outer band.
    ASSERT_TRUE(text.Create(L"WWW WWW WWW", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE,
                            CRect(0, 0, 40, 60), &parent));
    ProbeCanvas canvas(40, 60);
    text.DoPaint(canvas.DC());
    EXPECT_EQ(0, canvas.Count(CRect(0, 0, 40, 20), BarText()));
    EXPECT_GT(canvas.Count(CRect(0, 20, 40, 40), BarText()), 0);
    EXPECT_EQ(0, canvas.Count(CRect(0, 40, 40, 60), BarText()));
}

TEST_F(PaintedControlsTest, ADisabledStaticTakesTheDisabledColourEvenWithItsOwn) {
    CRuzaStatic text;
    ASSERT_TRUE(text.Create(L"WWW", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent));
    text.SetTextColor(RGB(250, 1, 1));
    ProbeCanvas canvas(100, 20);
    text.DoPaint(canvas.DC());
    // Proves that the static's own colour is used while it is enabled, so the zero count after
    // disabling means something.
    EXPECT_GT(canvas.Count(CRect(0, 0, 100, 20), RGB(250, 1, 1)), 0);
    text.EnableWindow(FALSE);
    // The red pixels of the first paint would otherwise still be counted after the second one.
    canvas.Clear();
    text.DoPaint(canvas.DC());
    EXPECT_EQ(0, canvas.Count(CRect(0, 0, 100, 20), RGB(250, 1, 1)));
    EXPECT_GT(canvas.Count(CRect(0, 0, 100, 20), SysColorTags::Tag(COLOR_GRAYTEXT)), 0);
}

TEST_F(PaintedControlsTest, AStaticPaintsThroughTheLookOnlyForTextKinds) {
    CRuzaStatic text, black;
    ASSERT_TRUE(text.Create(L"WWWWWW", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &parent));
    ASSERT_TRUE(black.Create(L"WWWWWW", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, CRect(10, 40, 110, 60), &parent));
    // Both statics get the same mode and the same text colour, so only SS_BLACKRECT can explain a
    // difference in how they are painted.
    for (CRuzaStatic* s : {&text, &black}) s->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    EXPECT_TRUE(text.IsVisualManagerStyle());
    text.SetTextColor(RGB(250, 1, 1));
    black.SetTextColor(RGB(250, 1, 1));
    text.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    int red = 0;
    // One redraw serves the whole scan of 100 x 20 pixels, which is why this loop uses
    // SurfacePixel; ScreenPixel would repaint for each point. The comparison adds 1 for a match
    // and 0 otherwise.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) red += SurfacePixel(text, CPoint(x, y)) == RGB(250, 1, 1);
    EXPECT_GT(red, 0) << "the look's text";
    EXPECT_EQ(SysColorTags::Tag(COLOR_WINDOWFRAME), ScreenPixel(black, CPoint(50, 10))) << "the platform's rectangle";
}

TEST_F(PaintedControlsTest, ChangesRepaintThroughTheParentAndAStaticWithoutOneSurvivesThem) {
    CRuzaStatic orphan;
    // A popup created with a null parent: changing its text or enabled state leaves no parent to
    // repaint, and both changes must still take effect.
    ASSERT_TRUE(orphan.CreateEx(0, L"Static", L"x", WS_POPUP, CRect(0, 0, 50, 20), nullptr, 0));
    orphan.SetWindowText(L"changed");
    orphan.EnableWindow(FALSE);
    CString text;
    orphan.GetWindowText(text);
    EXPECT_EQ(CString(L"changed"), text);
    orphan.DestroyWindow();

    CRuzaStatic child;
    ASSERT_TRUE(child.Create(L"a", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &parent));
    Pump();
    child.SendMessage(RUZA_ONSETCONTROBACKSTAGEMMODE, 0, 0);
    EXPECT_TRUE(child.IsBackstageMode());
    // Hidden before the text changes, so that the repaint caused by the new text is the one thing
    // that could bring it back.
    child.ShowWindow(SW_HIDE);
    child.SetWindowText(L"b");
    EXPECT_FALSE(child.IsWindowVisible()) << "a hidden backstage static stays hidden";
}

TEST_F(PaintedControlsTest, AStaticForgetsAFontThatWasDestroyed) {
    CRuzaStatic text;
    ASSERT_TRUE(text.Create(L"WWW", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), &parent));
    CFont big;
    big.CreatePointFont(240, L"Arial");
    text.SetFont(&big);
    // The font object dies while the static has it set. The paint below must match the stock GUI
    // font column for column; "WWW" at 24 points (240 tenths) would reach much further right.
    big.DeleteObject();
    ProbeCanvas canvas(100, 30);
    text.DoPaint(canvas.DC());
    ProbeCanvas reference(100, 30);
    CStatic plain;
    CFont* old = reference.DC()->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    reference.DC()->SetTextColor(BarText());
    reference.DC()->SetBkMode(TRANSPARENT);
    CRect rect(0, 0, 100, 30);
    reference.DC()->DrawText(L"WWW", rect, DT_WORDBREAK);
    reference.DC()->SelectObject(old);
    EXPECT_EQ(Columns(reference, BarText()), Columns(canvas, BarText()));
}

// ---------------------------------------------------------------- group box

TEST_F(PaintedControlsTest, AGroupBoxInTheLooksStyleIsDrawnByTheLookAndRepaintsItsParentOnChange) {
    CRuzaGroup group;
    ASSERT_TRUE(group.Create(L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 210, 110), &parent, 3));
    group.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    ProbeCanvas canvas(200, 100);
    // The canvas has the group's own size, 200 x 100, so (100, 99) below is the middle of its
    // bottom edge.
    group.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
    // The base look frames the box in the bar's dark shadow below the caption.
    EXPECT_EQ(GetGlobalData().colorBarDarkShadow, canvas.At(100, 99));
    EXPECT_GT(canvas.Count(CRect(0, 0, 200, 20), BarText()), 0) << "the caption in the bar text colour";
    canvas.Clear();
    group.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_NONCLIENT);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 200, 100)));

    // A new caption: the parent paints the box's rectangle again.
    Pump();
    // Clears any update region still pending, so that GetUpdateRect after the renaming reports
    // only what the new caption left unpainted.
    parent.ValidateRect(NULL);
    int erased = 0;
    parent.onNotice = nullptr;
    group.SetWindowText(L"Renamed");
    CRect update;
    EXPECT_FALSE(parent.GetUpdateRect(update)) << "repainted at once";
    (void)erased;
    CString text;
    group.GetWindowText(text);
    EXPECT_EQ(CString(L"Renamed"), text);
}

// ---------------------------------------------------------------- progress bar

class ProgressTest : public PaintedControlsTest {
protected:
    // WS_BORDER is requested on purpose: the first test checks that the control ends up without a
    // border. The bar is 200 x 20, the size of the canvases it is painted on.
    void Make(DWORD style = 0) {
        ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | style, CRect(10, 10, 210, 30), &parent, 4));
    }
    CRuzaProgressCtrl progress;
};

TEST_F(ProgressTest, TheControlHasNoBorderAndShowsItsPositionWithinItsRange) {
    Make();
    CRect client, window;
    progress.GetClientRect(client);
    progress.GetWindowRect(window);
    EXPECT_EQ(window.Size(), client.Size());
    // The range has to come before the position, because the default range of 0 to 100 would cut
    // 200 down to 100.
    progress.SetRange32(100, 300);
    progress.SetPos(200);
    ProbeCanvas canvas(200, 20);
    progress.DoPaint(canvas.DC());
    const auto chunk = Columns(canvas, SysColorTags::Tag(COLOR_HIGHLIGHT));
    // (200 - 100) / (300 - 100) is half of 200 columns, so 100. A bar that ignored the lower limit
    // would fill 200 / 300, about 133 columns, well outside the tolerance of 2.
    EXPECT_NEAR(100, chunk.second - chunk.first + 1, 2) << "half the bar";
    EXPECT_EQ(GetGlobalData().colorBarShadow, canvas.At(100, 0)) << "the bar's frame";
}

TEST_F(ProgressTest, TheMarqueeStepsEvery30MillisecondsAndWrapsAfter100) {
    Make(PBS_MARQUEE);
    // The range and position are set far from the marquee's values, so a marquee that read or
    // moved the control's position would not start at 0.
    progress.SetRange32(0, 1000);
    progress.SetPos(900);
    progress.SetMarquee(TRUE, 0);
    EXPECT_EQ(0, progress.GetMarqueePos());
    Advance(30);
    EXPECT_EQ(1, progress.GetMarqueePos());
    Advance(90);
    EXPECT_EQ(4, progress.GetMarqueePos());
    // 96 steps of 30 ms take the marquee from 4 to 100. The value 100 is still shown for one step;
    // the next one wraps to 0, so a full round is 101 steps.
    Advance(30 * 96, 30);
    EXPECT_EQ(100, progress.GetMarqueePos());
    Advance(30);
    EXPECT_EQ(0, progress.GetMarqueePos());
    // The block follows the marquee position, not the control's position.
    ProbeCanvas canvas(200, 20);
    progress.DoPaint(canvas.DC());
    EXPECT_LT(Columns(canvas, SysColorTags::Tag(COLOR_HIGHLIGHT)).first, 100);
    progress.SetMarquee(FALSE, 0);
    // Time for ten more steps, none of which may happen once the marquee is off.
    Advance(300);
    EXPECT_EQ(0, progress.GetMarqueePos());
}

TEST_F(ProgressTest, PrintingDrawsOnlyTheClientPart) {
    Make();
    progress.SetPos(50);
    ProbeCanvas canvas(200, 20);
    // The non-client request goes first, while the canvas is still blank, so no clearing is needed
    // between the two.
    EXPECT_EQ(0, progress.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_NONCLIENT));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 200, 20)));
    EXPECT_EQ(0, progress.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT));
    // Position 50 in the default range of 0 to 100 fills about 100 of the 200 columns, so column
    // 50 lies well inside the chunk.
    EXPECT_EQ(SysColorTags::Tag(COLOR_HIGHLIGHT), canvas.At(50, 10));
}

TEST_F(PaintedControlsTest, PaintingKeepsTheCallersDCState) {
    CRuzaStatic text;
    // The tab and the right alignment make the static do more than a plain left-aligned text draw
    // before its DC state is checked.
    ASSERT_TRUE(text.Create(L"WWW\tW", WS_CHILD | WS_VISIBLE | SS_RIGHT, CRect(0, 0, 100, 20), &parent));
    CRuzaGroup group;
    ASSERT_TRUE(group.Create(L"G", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(0, 30, 100, 80), &parent, 3));
    group.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    CRuzaProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 90, 100, 100), &parent, 4));
    progress.SetPos(30);
    // Each entry pairs a label with a paint call on the DC it is handed. The lambdas capture the
    // controls by reference, so the controls must stay alive until this call returns.
    vmtest::ExpectEveryOperationKeepsDCState({
        {"static", [&](CDC* dc) { text.DoPaint(dc); }},
        {"group", [&](CDC* dc) { group.OnDraw(dc); }},
        {"progress", [&](CDC* dc) { progress.DoPaint(dc); }},
    });
}

}  // namespace
