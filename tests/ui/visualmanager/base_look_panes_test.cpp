// The base look of docking captions and their buttons, the caption bar,
// the outlook bar, mini frames, the tasks pane, docking sliders, auto-hide
// buttons, property sheets and the desktop bar.
#include "BaseLookTest.h"

#include "ui/docking/RuzaCaptionButton.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <algorithm>

using namespace baselooktest;

namespace {

// Draws single pieces of pane chrome through the base look into small off-screen canvases, then
// compares pixels and returned text colours with the theme colours expected there. A test builds
// the pane, group, button or slider on the stack, sets its state by hand and passes it to the
// OnDraw and OnFill methods of m_vm; kSentinel marks a pixel that nothing has painted. The fixture
// gives the bar colours distinct values before a test body runs, so a highlight swapped with a
// shadow shows up as a wrong pixel. Colours, flags and modes set on shared objects outlive the
// call under test, so the order of steps within a test matters.
class PanesLook : public BaseLookTest {
protected:
    void SetUp() override {
        BaseLookTest::SetUp();
        DistinctBarColors();
    }
};

class TestSlider : public CRuzaSlider {
public:
    // Replaces the whole style word, not just the alignment bits, so the slider carries no other
    // style flag while it is drawn.
    void SetAlignment(DWORD alignment) { m_dwStyle = alignment; }
};

// 40 by 20 pixels with its centre at (30, 20). Right and bottom are exclusive, so the last painted
// column is 49 and the last row 29. On a 60 x 40 canvas this leaves a margin of 10 pixels on each
// side in which overdrawing can be seen.
const CRect kPaneRect(10, 10, 50, 30);

// A task of command 7 at (10, 10, 150, 40) in a group of a pane.
struct PanesLookTask {
    // The order of these members matters twice. They are destroyed in reverse, so the task goes
    // before the group it was given and the group before its pane; and the tests unpack the struct
    // by position as pane, group, task.
    CRuzaTasksPane pane;
    CRuzaTasksPaneGroup group;
    CRuzaTasksPaneTask task;
    explicit PanesLookTask(LPCWSTR name) {
        group.SetPane(&pane);
        task.SetGroup(&group);
        task.SetRect(CRect(10, 10, 150, 40));
        task.SetName(name);
        // The id must not be 0: a task with command 0 is a label and is not drawn in its hot
        // colour.
        task.SetCommandID(7);
    }
};

}  // namespace

TEST_F(PanesLook, DockingCaptionFillAndText) {
    ProbeCanvas canvas(60, 40);
    // The method reports the text colour as its result and paints the fill as a side effect, so
    // both are checked. The inactive fill then covers the active one on the same canvas, and the
    // one outside check at the end serves both calls.
    EXPECT_EQ(CaptionText(), m_vm->OnFillDockingBarCaption(canvas.DC(), NULL, TRUE, kPaneRect, CRect()));
    EXPECT_EQ(ActiveCaption(), canvas.At(30, 20));
    EXPECT_EQ(InactiveCaptionText(), m_vm->OnFillDockingBarCaption(canvas.DC(), NULL, FALSE, kPaneRect, CRect()));
    EXPECT_EQ(InactiveCaption(), canvas.At(30, 20));
    EXPECT_TRUE(canvas.UntouchedOutside(kPaneRect));

    // One line, cut with an ellipsis, in the DC's colour.
    ProbeCanvas text(200, 40);
    // With a transparent background only the letter strokes are painted, and the odd colour RGB(1,
    // 1, 1) makes them countable.
    text.DC()->SetBkMode(TRANSPARENT);
    text.DC()->SetTextColor(RGB(1, 1, 1));
    // At 30 pixels wide this is too narrow for the first line of the caption, so text that was not
    // cut would run past x = 40 and fail the outside check.
    CRect rect(10, 10, 40, 30);
    m_vm->OnDrawCaptionText(text.DC(), NULL, TRUE, L"Solution Explorer\nsecond line", rect);
    EXPECT_GT(text.Count(rect, RGB(1, 1, 1)), 0);
    EXPECT_TRUE(text.UntouchedOutside(rect));
}

TEST_F(PanesLook, CaptionButtonFramesByState) {
    // Colours are expected on two nested rings. The button's left edge is at x = 10 and its right
    // edge at x = 24, so the outer ring is read at 10 and 24 and the inner one at 11 and 23. Row
    // 15 lies well below the top corners, where the two colours of a frame meet. kSentinel means
    // that the ring is not drawn at all.
    struct Case {
        const char* name;
        BOOL pushed, focused, dropped, flat;
        COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
        int glyphShift;
    };
    const Case cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, kBarLight, kBarDarkShadow, kBarHighlight, kBarShadow, 0},
        {"pressed", TRUE, TRUE, FALSE, FALSE, kBarDarkShadow, kBarLight, kBarDarkShadow, kBarHighlight, 1},
        {"dropped and pushed", TRUE, FALSE, TRUE, FALSE, kBarDarkShadow, kBarLight, kBarDarkShadow, kBarHighlight, 1},
        {"flat, hot", FALSE, TRUE, FALSE, TRUE, kBarHighlight, kBarShadow, kSentinel, kSentinel, 0},
        {"flat, plain", FALSE, FALSE, FALSE, TRUE, kSentinel, kSentinel, kSentinel, kSentinel, 0},
    };
    for (const Case& c : cases) {
        CRuzaCaptionButton button(20);  // close: glyph 5
        button.m_ptOrigin = CPoint(10, 10);
        button.m_bPushed = c.pushed;
        button.m_bHighlighted = c.focused;
        button.m_bDroppedDown = c.dropped;
        // This flag belongs to the visual manager and not to the button, so it has to be set for
        // each case, including those that need it off.
        m_vm->m_bLook2000 = c.flat;
        ProbeCanvas canvas(40, 40);
        m_vm->OnDrawCaptionButton(canvas.DC(), &button, FALSE, TRUE, FALSE, FALSE);
        EXPECT_EQ(c.outerTopLeft, canvas.At(10, 15)) << c.name;
        EXPECT_EQ(c.outerBottomRight, canvas.At(24, 15)) << c.name;
        EXPECT_EQ(c.innerTopLeft, canvas.At(11, 15)) << c.name;
        EXPECT_EQ(c.innerBottomRight, canvas.At(23, 15)) << c.name;
        CRect rectGlyph(12, 12, 23, 25);
        // A pushed button moves its glyph one pixel right and down while the frame stays put: (12,
        // 12, 23, 25) becomes (13, 13, 24, 26).
        rectGlyph.OffsetRect(c.glyphShift, c.glyphShift);
        EXPECT_TRUE(GlyphMatches(canvas, rectGlyph, 5, 0)) << c.name;
    }
    // The last case leaves the flag TRUE; without this reset the flat look would carry over to
    // whatever draws with this manager next.
    m_vm->m_bLook2000 = FALSE;
}

// The active caption's glyph is white where white reads at 3:1 or more on
// it; on a light active caption (the platform's own colours) it would not
// show, and is dark there; a button given the caption's text colour takes
// the text's shade.
TEST_F(PanesLook, ActiveCaptionButtonGlyphContrastsWithTheCaption) {
    // By the usual WCAG formula white on RGB(191, 205, 219) reaches about 1.6:1 and on RGB(140,
    // 140, 140) about 3.4:1, so these two captions fall on either side of the 3:1 limit. A text of
    // (COLORREF)-1 means that the button has no colour of its own and the caption decides.
    const struct {
        COLORREF caption, text;
        bool darkGlyph;
    } cases[] = {{RGB(191, 205, 219), (COLORREF)-1, true},
                 {RGB(10, 36, 106), (COLORREF)-1, false},
                 // White reads above 3:1 on this mid grey: it stays white.
                 {RGB(140, 140, 140), (COLORREF)-1, false},
                 {RGB(191, 205, 219), RGB(30, 40, 60), true},
                 {RGB(10, 36, 106), RGB(255, 255, 255), false}};
    for (const auto& c : cases) {
        // The glyphs' black is the button text's colour.
        INT indexes[] = {COLOR_ACTIVECAPTION, COLOR_BTNTEXT};
        const COLORREF colours[] = {c.caption, RGB(0, 0, 0)};
        // The order counts: the system colours change first, then the global data reads them
        // again, and the glyph images are dropped last so that the next draw builds them with the
        // new button text colour.
        TavSetSysColors(2, indexes, colours);
        GetGlobalData().UpdateSysColors();
        CRuzaMenuGlyphImages::CleanUp();
        CRuzaCaptionButton button(20);
        button.m_ptOrigin = CPoint(10, 10);
        button.m_clrText = c.text;
        ProbeCanvas canvas(40, 40);
        m_vm->OnDrawCaptionButton(canvas.DC(), &button, TRUE, TRUE, FALSE, FALSE);
        int glyph = 0, wrong = 0;
        // Inside the button's frames.
        for (int y = 12; y < 22; ++y)
            for (int x = 12; x < 22; ++x) {
                const COLORREF p = canvas.At(x, y);
                if (p == kSentinel) continue;
                ++glyph;
                // The weights add up to 1000, so luma runs from 0 for black to 255 for white. A
                // dark glyph may reach 100 and a light one must have at least 155; anything
                // between fails in both cases. RGB(30, 40, 60) gives 39, which counts as dark.
                const int luma = (GetRValue(p) * 299 + GetGValue(p) * 587 + GetBValue(p) * 114) / 1000;
                if (c.darkGlyph ? luma > 100 : luma < 155) ++wrong;
            }
        // Without a minimum number of painted pixels, a button that drew no glyph would pass with
        // zero wrong ones.
        EXPECT_GE(glyph, 6);
        EXPECT_EQ(wrong, 0) << (c.darkGlyph ? "dark glyph" : "light glyph");
    }
}

TEST_F(PanesLook, CaptionButtonGlyphColour) {
    CRuzaCaptionButton button(20);
    button.m_ptOrigin = CPoint(10, 10);
    // The button's area of (10, 10, 25, 27) less two pixels of frame on each side; the glyph is
    // expected centred in it.
    const CRect inner(12, 12, 23, 25);
    struct Case {
        BOOL active, disabled;
        COLORREF foreground;
        int state;
    };
    const Case cases[] = {
        {TRUE, FALSE, (COLORREF)-1, 3},   // active caption: white
        {FALSE, FALSE, (COLORREF)-1, 0},  // inactive: black
        {TRUE, TRUE, (COLORREF)-1, 1},    // disabled: grey, no frame
        {FALSE, FALSE, RGB(0, 0, 0), 3},  // the colour's contrast: white on dark
        {FALSE, FALSE, RGB(255, 255, 255), 0},
    };
    for (const Case& c : cases) {
        button.m_clrText = c.foreground;
        ProbeCanvas canvas(40, 40);
        m_vm->OnDrawCaptionButton(canvas.DC(), &button, c.active, TRUE, FALSE, c.disabled);
        EXPECT_TRUE(GlyphMatches(canvas, inner, 5, c.state)) << c.state;
        // A disabled button gets no frame, so its edge pixel stays unpainted, while the enabled
        // ones show the light outer edge.
        EXPECT_EQ(c.disabled ? kSentinel : kBarLight, canvas.At(10, 15));
    }
    // A given glyph overrides the button's own; -1 from the button draws none.
    ProbeCanvas canvas(40, 40);
    // The last case left white here, which also leads to a black glyph. Clearing it makes the
    // inactive caption the reason for the state 0 expected below.
    button.m_clrText = (COLORREF)-1;
    m_vm->OnDrawCaptionButton(canvas.DC(), &button, FALSE, TRUE, FALSE, FALSE, 13);
    EXPECT_TRUE(GlyphMatches(canvas, inner, 13, 0));
    CRuzaCaptionButton none(99);
    none.m_ptOrigin = button.m_ptOrigin;
    ProbeCanvas blank(40, 40);
    m_vm->OnDrawCaptionButton(blank.DC(), &none, FALSE, TRUE, FALSE, FALSE);
    // Only the area inside the frames is checked, because a button without a glyph may still draw
    // its frame.
    EXPECT_TRUE(blank.UntouchedInside(inner));
}

TEST_F(PanesLook, DockingBarScrollButtonsAreInactiveCaptionButtons) {
    // Pairs of the hit code the button is built with and the glyph index it must show.
    const std::pair<UINT, int> arrows[] = {{29, 24}, {30, 13}, {31, 17}, {32, 14}};
    for (auto [hit, glyph] : arrows) {
        CRuzaDockingBarScrollButton button(hit);
        // The same 15 x 17 area as the caption buttons in the tests above, so the glyph is
        // expected in the same inner rectangle.
        button.m_rect.SetRect(10, 10, 25, 27);
        ProbeCanvas canvas(40, 40);
        m_vm->OnDrawDockingBarScrollButton(canvas.DC(), &button);
        EXPECT_TRUE(GlyphMatches(canvas, CRect(12, 12, 23, 25), glyph, 0)) << hit;
        EXPECT_EQ(kBarLight, canvas.At(10, 15));
    }
    // Code 8 is not one of the four arrows, so there is no icon to report; -1 is also the value
    // for which a caption button draws no glyph.
    EXPECT_EQ(-1, CRuzaDockingBarScrollButton(8).GetIconID(TRUE, FALSE));
}

TEST_F(PanesLook, CaptionBar) {
    CRuzaCaptionBar bar;
    // The window colour, moved only where it reads below 3:1 on the
    // bar-shadow fill.
    EXPECT_GE(CRuzaVisualManager::ContrastRatio(m_vm->GetCaptionBarTextColor(&bar), kBarShadow), 3.0);
    bar.SetMessageBarMode(TRUE);
    EXPECT_EQ(InfoText(), m_vm->GetCaptionBarTextColor(&bar));
    // Message-bar mode is still on here, so this shows that high contrast wins over the info text
    // colour.
    SetHighContrast(TRUE);
    EXPECT_EQ(kBarText, m_vm->GetCaptionBarTextColor(&bar));
    // Turned off again before the drawing checks, which expect the normal colours.
    SetHighContrast(FALSE);

    ProbeCanvas canvas(60, 40);
    // A colour of (COLORREF)-1 selects the bar face as the fill, and FALSE as the last argument
    // asks for the raised frame. With a given colour and TRUE, the corner pixel at (10, 10) has
    // the fill colour, so no frame was drawn there.
    m_vm->OnDrawCaptionBarBorder(canvas.DC(), &bar, kPaneRect, (COLORREF)-1, FALSE);
    EXPECT_EQ(kBarFace, canvas.At(30, 20));
    EXPECT_TRUE(IsFrame3d(canvas, kPaneRect, kBarHighlight, kBarShadow));
    m_vm->OnDrawCaptionBarBorder(canvas.DC(), &bar, kPaneRect, RGB(9, 90, 9), TRUE);
    EXPECT_EQ(RGB(9, 90, 9), canvas.At(30, 20));
    EXPECT_EQ(RGB(9, 90, 9), canvas.At(10, 10));

    // The info area: the info background in a double frame, or the bar's
    // own colour framed in that colour at 80 per cent.
    canvas.Clear();
    m_vm->OnDrawCaptionBarInfoArea(canvas.DC(), &bar, kPaneRect);
    EXPECT_EQ(InfoBack(), canvas.At(30, 20));
    EXPECT_TRUE(IsFrame3d(canvas, kPaneRect, kBarShadow, kBarHighlight));
    // The second ring is the pane rectangle shrunk by one pixel, with the two colours swapped
    // against the outer ring.
    EXPECT_TRUE(IsFrame3d(canvas, CRect(11, 11, 49, 29), kBarHighlight, kBarShadow));
    bar.SetBackgroundColor(RGB(100, 150, 200));
    m_vm->OnDrawCaptionBarInfoArea(canvas.DC(), &bar, kPaneRect);
    EXPECT_EQ(RGB(100, 150, 200), canvas.At(30, 20));
    // 80 per cent of (100, 150, 200) is (80, 120, 160). The frame replaces the info frames drawn
    // by the previous call on the same canvas.
    EXPECT_EQ(CRuzaDrawManager::ScaleColor(RGB(100, 150, 200), 80), canvas.At(10, 10));
    EXPECT_TRUE(canvas.UntouchedOutside(kPaneRect));
}

TEST_F(PanesLook, CaptionBarButtons) {
    CRuzaCaptionBar bar;
    ProbeCanvas canvas(60, 40);
    // Outside message-bar mode the fill paints nothing and returns (COLORREF)-1, so the button has
    // no text colour of its own to offer.
    EXPECT_EQ((COLORREF)-1, m_vm->OnFillCaptionBarButton(canvas.DC(), &bar, kPaneRect, FALSE, FALSE, FALSE, FALSE, FALSE));
    EXPECT_TRUE(canvas.UntouchedInside(kPaneRect));
    m_vm->OnDrawCaptionBarButtonBorder(canvas.DC(), &bar, kPaneRect, FALSE, FALSE, FALSE, FALSE, FALSE);
    EXPECT_TRUE(canvas.UntouchedInside(kPaneRect));
    // The first flag is pressed, the second highlighted. Highlighted alone gives a raised frame;
    // with both set the colours swap and the sunken frame covers the raised one. With neither set,
    // nothing is drawn.
    m_vm->OnDrawCaptionBarButtonBorder(canvas.DC(), &bar, kPaneRect, FALSE, TRUE, FALSE, FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, kPaneRect, kBarHighlight, kBarDarkShadow));
    m_vm->OnDrawCaptionBarButtonBorder(canvas.DC(), &bar, kPaneRect, TRUE, TRUE, FALSE, FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, kPaneRect, kBarDarkShadow, kBarHighlight));

    bar.SetMessageBarMode(TRUE);
    EXPECT_EQ(kBarText, m_vm->OnFillCaptionBarButton(canvas.DC(), &bar, kPaneRect, FALSE, FALSE, FALSE, FALSE, FALSE));
    EXPECT_EQ(kBarFace, canvas.At(30, 20));
    EXPECT_EQ(GrayText(), m_vm->OnFillCaptionBarButton(canvas.DC(), &bar, kPaneRect, FALSE, FALSE, TRUE, FALSE, FALSE));
    // Clearing first proves that the frame comes from the next call, which passes neither pressed
    // nor highlighted.
    canvas.Clear();
    m_vm->OnDrawCaptionBarButtonBorder(canvas.DC(), &bar, kPaneRect, FALSE, FALSE, FALSE, FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, kPaneRect, kBarHighlight, kBarDarkShadow)) << "always framed in message-bar mode";

    for (COLORREF color : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
        ProbeCanvas close(60, 40);
        m_vm->OnDrawCaptionBarCloseButton(close.DC(), &bar, kPaneRect, FALSE, FALSE, color);
        // The expected shade comes from StateFromColor itself, so this checks that the close glyph
        // follows the given colour, not how a colour maps to a state.
        EXPECT_TRUE(GlyphMatches(close, kPaneRect, 5, CRuzaMenuGlyphImages::StateFromColor(color)));
    }
}

TEST_F(PanesLook, OutlookBar) {
    ProbeCanvas canvas(60, 40);
    CRect rect = kPaneRect;
    COLORREF text = 0;
    m_vm->OnFillOutlookScrollButton(canvas.DC(), rect, FALSE, FALSE, text);
    EXPECT_EQ(kBarText, text);
    EXPECT_EQ(kBarFace, canvas.At(30, 20));

    // Both flags together give a sunken double frame, either one alone a raised double frame, and
    // neither a single thin one. The field after is what remains of the rectangle: two rings leave
    // (12, 12, 48, 28), one ring leaves (11, 11, 49, 29).
    struct Case {
        BOOL highlighted, pressed;
        COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
        CRect after;
    };
    const Case cases[] = {
        {TRUE, TRUE, kBarDarkShadow, kBarFace, kBarShadow, kBarHighlight, CRect(12, 12, 48, 28)},
        {TRUE, FALSE, kBarFace, kBarDarkShadow, kBarHighlight, kBarShadow, CRect(12, 12, 48, 28)},
        {FALSE, TRUE, kBarFace, kBarDarkShadow, kBarHighlight, kBarShadow, CRect(12, 12, 48, 28)},
        {FALSE, FALSE, kBarHighlight, kBarShadow, kSentinel, kSentinel, CRect(11, 11, 49, 29)},
    };
    for (const Case& c : cases) {
        ProbeCanvas frame(60, 40);
        // The method shrinks the rectangle it is given by the frame it has drawn, so each case
        // needs a fresh copy.
        CRect r = kPaneRect;
        m_vm->OnDrawOutlookScrollButtonBorder(frame.DC(), r, c.highlighted, c.pressed);
        EXPECT_EQ(c.after, r);
        EXPECT_EQ(c.outerTopLeft, frame.At(10, 20));
        EXPECT_EQ(c.outerBottomRight, frame.At(49, 20));
        EXPECT_EQ(c.innerTopLeft, frame.At(11, 20));
        EXPECT_EQ(c.innerBottomRight, frame.At(48, 20));
    }

    canvas.Clear();
    m_vm->OnDrawOutlookSplitter(canvas.DC(), kPaneRect);
    EXPECT_TRUE(IsFrame3d(canvas, kPaneRect, kBarHighlight, kBarShadow));
    EXPECT_EQ(kBarFace, canvas.At(30, 20));
    m_vm->OnDrawOutlookBorder(canvas.DC(), kPaneRect);
    // Drawn over the splitter's frame: the highlight on the left and top must be replaced, since
    // this border has one colour on all four sides.
    EXPECT_TRUE(IsFrame3d(canvas, kPaneRect, kBarShadow, kBarShadow));

    canvas.Clear();
    m_vm->OnFillOutlookCaption(canvas.DC(), kPaneRect, text);
    // The columns 10 to 49 grow to 9 to 50, and the shadow shows at both ends with the bar face
    // between them. The height does not change, as the outside check with rows 10 to 29 confirms.
    EXPECT_EQ(kBarShadow, canvas.At(9, 20)) << "widened by one pixel on each side";
    EXPECT_EQ(kBarShadow, canvas.At(50, 20));
    EXPECT_EQ(kBarFace, canvas.At(30, 20));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(9, 10, 51, 30)));
}

TEST_F(PanesLook, MiniFrameCaptionAndBorder) {
    CRuzaMiniFrameWnd frame;
    ProbeCanvas canvas(60, 40);
    EXPECT_EQ(InactiveCaptionText(), m_vm->OnFillMiniFrameCaption(canvas.DC(), kPaneRect, &frame, FALSE));
    EXPECT_EQ(InactiveCaption(), canvas.At(30, 20));
    CRuzaToolBar toolbar;
    // The frame only points at this toolbar, which is declared later and so destroyed first. The
    // pointer is set back to NULL below, which also lets the border cases run without a hosted
    // bar.
    frame.m_pHostedBar = &toolbar;
    EXPECT_EQ(CaptionText(), m_vm->OnFillMiniFrameCaption(canvas.DC(), kPaneRect, &frame, FALSE))
        << "a floating toolbar always looks active";
    EXPECT_EQ(ActiveCaption(), canvas.At(30, 20));
    frame.m_pHostedBar = NULL;

    // The mode colours only two of the edges, the outer top left and the inner bottom right; the
    // outer bottom right and the inner highlight are the same in all three cases.
    struct Case {
        int mode;
        COLORREF outerTopLeft, innerBottomRight;
    };
    const Case cases[] = {{0, kBarFace, kBarShadow}, {1, RGB(127, 0, 0), RGB(127, 0, 0)},
                          {2, RGB(0, 0, 127), RGB(0, 0, 127)}};
    const CRect border(5, 5, 55, 35);
    for (const Case& c : cases) {
        frame.m_nMode = c.mode;
        ProbeCanvas canvas2(60, 40);
        // Widths of 4 put the left rings at x = 5, 6, 7 and 8, and x = 9 is the first column that
        // must stay unpainted. On the right the outer ring is at 54 and the next one at 53.
        m_vm->OnDrawMiniFrameBorder(canvas2.DC(), &frame, border, CRect(4, 4, 4, 4));
        EXPECT_EQ(c.outerTopLeft, canvas2.At(5, 20)) << c.mode;
        EXPECT_EQ(kBarDarkShadow, canvas2.At(54, 20)) << c.mode;
        EXPECT_EQ(kBarHighlight, canvas2.At(6, 20)) << c.mode;
        EXPECT_EQ(c.innerBottomRight, canvas2.At(53, 20)) << c.mode;
        // With a border of 4 the two bar-face frames are the 3rd and 4th rings.
        EXPECT_EQ(kBarFace, canvas2.At(7, 20)) << c.mode;
        EXPECT_EQ(kBarFace, canvas2.At(8, 20)) << c.mode;
        EXPECT_EQ(kSentinel, canvas2.At(9, 20)) << c.mode;
    }
}

TEST_F(PanesLook, TasksPaneGroupCaption) {
    CRuzaTasksPane pane;
    CRuzaTasksPaneGroup group;
    group.SetPane(&pane);
    group.SetName(L"Tasks");
    group.SetRect(CRect(10, 10, 150, 35));
    ProbeCanvas canvas(160, 50);
    m_vm->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, FALSE, FALSE, FALSE);
    EXPECT_EQ(kBarFace, canvas.At(11, 11));
    EXPECT_GT(canvas.Count(group.GetRect(), WindowText()), 0) << "bold text in window text";
    EXPECT_TRUE(canvas.UntouchedOutside(group.GetRect()));

    // Special group: highlight, text in window colour; collapsible and hot:
    // the hot colour, and the arrow glyph in a framed box.
    group.SetSpecial(TRUE);
    // Only the hot colour changes; the normal one is passed back as it was. The new value is found
    // nowhere else on the canvas, so counting it finds hot text only.
    group.SetTextColors(group.GetTextColor(), RGB(200, 10, 10));
    canvas.Clear();
    m_vm->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, TRUE, FALSE, TRUE);
    EXPECT_EQ(Selection(), canvas.At(11, 11));
    EXPECT_GT(canvas.Count(group.GetRect(), RGB(200, 10, 10)), 0);
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    // Half the caption's height of 25, rounded up, is 13. The glyph is centred that far in from
    // the right and bottom edges, at (137, 22), whatever its size.
    const int radius = (25 + 1) / 2;
    const CRect rectGlyph(CPoint(150 - radius - glyph.cx / 2, 35 - radius - glyph.cy / 2), glyph);
    EXPECT_EQ(Window(), canvas.At(rectGlyph.left, rectGlyph.top + 2));
    EXPECT_EQ(kBarShadow, canvas.At(rectGlyph.right - 1, rectGlyph.top + 2));
    // An expanded group shows glyph 7 inside the frame, hence the rectangle shrunk by one pixel; a
    // collapsed one shows glyph 0.
    EXPECT_TRUE(GlyphMatches(canvas, CRect(rectGlyph.left + 1, rectGlyph.top + 1, rectGlyph.right - 1,
                                           rectGlyph.bottom - 1),
                             7, 0));
    group.SetCollapsed(TRUE);
    // The framed box of the previous draw sits at the same place and has to go before the missing
    // frame can be checked.
    canvas.Clear();
    m_vm->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, FALSE, FALSE, TRUE);
    EXPECT_EQ(Selection(), canvas.At(rectGlyph.left, rectGlyph.top + 2)) << "no frame when not hot";
    EXPECT_TRUE(GlyphMatches(canvas, rectGlyph, 0, 0));
}

TEST_F(PanesLook, ToolBoxGroupCaptionHasAnExpandBox) {
    CRuzaToolBoxEx toolbox;
    CRuzaTasksPaneGroup group;
    // The kind of pane behind the group selects this layout; the same drawing call with a plain
    // tasks pane gives the caption tested above.
    group.SetPane(&toolbox);
    group.SetName(L"Controls");
    group.SetRect(CRect(10, 10, 150, 35));
    ProbeCanvas canvas(160, 50);
    m_vm->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, TRUE, FALSE, TRUE);
    EXPECT_EQ(kSentinel, canvas.At(10, 20)) << "one pixel in on the left";
    EXPECT_EQ(kSentinel, canvas.At(30, 34)) << "and at the bottom";
    EXPECT_EQ(kBarShadow, canvas.At(11, 11));
    // The box: 9 x 9 from 6 pixels in, vertically centred, framed in bar text.
    const CRect box(16, 18, 25, 27);
    EXPECT_TRUE(IsFrame3d(canvas, box, kBarText, kBarText));
    EXPECT_EQ(kBarFace, canvas.At(17, 19));
    // The scan starts at x = 31, to the right of the box, so that its frame cannot count as
    // readable text.
    EXPECT_GE(vmtest::StrongestContrast(canvas, CRect(31, 11, 149, 34), kBarShadow), 3.0)
        << "toolbox text, the window colour made to read on the shadow";
}

// A toolbox's group caption writes the window colour on the bar shadow;
// on a shadow as light as the platform's grey that white would not read,
// so it is darkened until it reads at 3:1, in the base look and in XP's own
// body.
TEST_F(PanesLook, ToolBoxGroupCaptionTextReadsOnALightShadow) {
    // A reference to the shared colour record, so the changes below reach both looks. The checks
    // use EXPECT, which does not leave the test, so a failing look still gets to the line that
    // puts the window colour back.
    CRuzaSystemData& sys = GetGlobalData();
    const COLORREF window = sys.colorWindow;
    sys.colorWindow = RGB(255, 255, 255);
    // By the usual WCAG formula white on this grey has a contrast of about 2.6:1, just under the
    // limit, so the text colour has to be moved.
    sys.colorBarShadow = RGB(160, 160, 160);
    CRuzaVisualManagerXP xp(TRUE);
    CRuzaToolBoxEx toolbox;
    CRuzaTasksPaneGroup group;
    group.SetPane(&toolbox);
    group.SetName(L"Common");
    group.SetRect(CRect(10, 10, 150, 35));
    const struct {
        const char* name;
        CRuzaVisualManager* look;
    } looks[] = {{"base", m_vm}, {"XP", &xp}};
    for (const auto& l : looks) {
        ProbeCanvas canvas(160, 50);
        l.look->OnDrawTasksPaneGroupCaption(canvas.DC(), &group, FALSE, FALSE, TRUE);
        EXPECT_GE(vmtest::StrongestContrast(canvas, CRect(31, 11, 149, 34), sys.colorBarShadow), 3.0) << l.name;
    }
    sys.colorWindow = window;
}

TEST_F(PanesLook, TasksPaneGroupIconAndFrame) {
    CRuzaTasksPane pane;
    CRuzaTasksPaneGroup group;
    group.SetPane(&pane);
    group.SetRect(CRect(10, 10, 150, 40));
    ProbeCanvas none(160, 50);
    m_vm->OnDrawTasksPaneGroupIcon(none.DC(), &group, 5, FALSE, FALSE, FALSE);
    // The base look draws no group icon, so the entire canvas must be unpainted.
    EXPECT_TRUE(none.UntouchedInside(CRect(0, 0, 160, 50)));

    for (BOOL special : {FALSE, TRUE}) {
        ProbeCanvas canvas(60, 40);
        // The last argument says whether to draw the top line. A special group takes the selection
        // colour in place of the bar face.
        m_vm->OnDrawTasksPaneGroupFrame(canvas.DC(), kPaneRect, special, TRUE);
        const COLORREF color = special ? Selection() : kBarFace;
        EXPECT_TRUE(IsFrame3d(canvas, kPaneRect, color, color)) << special;
        canvas.Clear();
        m_vm->OnDrawTasksPaneGroupFrame(canvas.DC(), kPaneRect, special, FALSE);
        EXPECT_EQ(kSentinel, canvas.At(30, 10)) << "no top line under a caption";
        EXPECT_EQ(color, canvas.At(10, 20));
        EXPECT_EQ(color, canvas.At(49, 20));
    }
}

TEST_F(PanesLook, TasksPaneTasks) {
    PanesLookTask setup(L"Open\r\nfile");
    // Binds references to the members by position, so changes to pane or task reach the objects
    // that the drawing call uses.
    auto& [pane, group, task] = setup;
    ProbeCanvas canvas(160, 50);
    canvas.DC()->SetBkMode(TRANSPARENT);

    // Line breaks are removed: one line in the middle.
    m_vm->OnDrawTasksPaneTask(canvas.DC(), &task, NULL, FALSE, FALSE);
    EXPECT_GT(canvas.Count(CRect(10, 10, 150, 40), WindowText()), 0);
    // The task is 30 pixels high, so one centred line lies around y = 25 and leaves the top nine
    // rows empty. Two lines would reach into them, which is what the wrapping check below looks
    // for.
    EXPECT_EQ(0, canvas.Count(CRect(10, 10, 150, 19), WindowText())) << "a single centred line";

    // Wrapping tasks: two lines from the top.
    pane.SetWrapTaskText(TRUE);
    canvas.Clear();
    m_vm->OnDrawTasksPaneTask(canvas.DC(), &task, NULL, FALSE, FALSE);
    EXPECT_GT(canvas.Count(CRect(10, 10, 150, 19), WindowText()), 0);
    pane.SetWrapTaskText(FALSE);

    // Disabled wins over highlighted, and highlighted counts only for a task that has a command.
    struct Case {
        UINT command;
        BOOL enabled, highlighted;
        COLORREF text;
    };
    task.SetTextColors(task.GetTextColor(), RGB(5, 150, 5));
    const Case cases[] = {
        {7, FALSE, TRUE, GrayText()},
        {7, TRUE, TRUE, RGB(5, 150, 5)},
        {7, TRUE, FALSE, WindowText()},
        {0, TRUE, TRUE, WindowText()},  // a label is never hot
    };
    for (const Case& c : cases) {
        task.SetCommandID(c.command);
        task.SetEnabled(c.enabled);
        canvas.Clear();
        m_vm->OnDrawTasksPaneTask(canvas.DC(), &task, NULL, c.highlighted, FALSE);
        EXPECT_GT(canvas.Count(task.GetRect(), c.text), 0) << c.command << c.enabled << c.highlighted;
    }

    CRuzaTasksPaneTask separator;
    separator.SetSeparator(TRUE);
    separator.SetRect(CRect(10, 10, 150, 20));
    canvas.Clear();
    m_vm->OnDrawTasksPaneTask(canvas.DC(), &separator, NULL, FALSE, FALSE);
    EXPECT_EQ(kBarFace, canvas.At(80, 15));
    // The separator is a line one pixel high in the middle of its rectangle: (10 + 20) / 2 = 15,
    // so only row 15 may be painted.
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(10, 15, 150, 16)));
}

// The text of a task starts past the icon column and its gap (the pane's
// own, else the look's), also when the task has no icon: the layout keeps
// that room for every task.
TEST_F(PanesLook, ATaskWithoutAnIconKeepsTheGapBeforeItsText) {
    PanesLookTask setup(L"File");
    auto& [pane, group, task] = setup;
    // A pane gap of -1 means that the pane sets none and the look's offset applies.
    struct Case {
        int paneGap;
        int gap;
    } cases[] = {{-1, m_vm->GetTaskIconOffset()}, {12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paneGap);
        pane.SetLayoutMetric(TasksMetric::IconTextGap, c.paneGap);
        ProbeCanvas canvas(160, 50);
        canvas.DC()->SetBkMode(TRANSPARENT);
        m_vm->OnDrawTasksPaneTask(canvas.DC(), &task, NULL, FALSE, FALSE);
        // With a gap of 12 the columns 10 to 21 must stay empty and the text must appear from 22
        // on.
        EXPECT_TRUE(canvas.UntouchedInside(CRect(10, 10, 10 + c.gap, 40)));
        EXPECT_GT(canvas.Count(CRect(10 + c.gap, 10, 150, 40), WindowText()), 0);
    }
}

TEST_F(PanesLook, TasksPaneScrollButtonBorderAndFocus) {
    ProbeCanvas canvas(60, 40);
    canvas.Clear(RGB(100, 100, 100));
    const CRect rect(10, 14, 50, 30);
    m_vm->OnDrawTasksPaneScrollButton(canvas.DC(), rect, 3, 0, FALSE);
    // The border size of 3 moves the top from 14 up to 11, so row 10 keeps the background grey.
    // The glyph is still centred in the rectangle as passed in, less one pixel on each side.
    EXPECT_EQ(kBarFace, canvas.At(30, 11)) << "extended up by the border size";
    EXPECT_EQ(RGB(100, 100, 100), canvas.At(30, 10));
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    EXPECT_TRUE(GlyphMatches(canvas, inner, 0, 0));
    m_vm->OnDrawTasksPaneScrollButton(canvas.DC(), rect, 3, 7, TRUE);
    EXPECT_TRUE(IsFrame3d(canvas, rect, kBarHighlight, kBarDarkShadow));
    EXPECT_NE(kBarFace, canvas.At(12, 16)) << "highlighted";

    canvas.Clear();
    m_vm->OnDrawTasksPaneBorder(canvas.DC(), kPaneRect);
    EXPECT_TRUE(IsFrame3d(canvas, kPaneRect, kBarFace, kBarFace));
    m_vm->OnErasePropertySheetBackground(canvas.DC(), NULL, kPaneRect);
    EXPECT_EQ(kBarFace, canvas.At(30, 20));
    m_vm->OnFillTasksPaneBackground(canvas.DC(), kPaneRect);
    EXPECT_EQ(Window(), canvas.At(30, 20));
    m_vm->OnFillGridBackground(canvas.DC(), CRect(10, 10, 20, 20));
    EXPECT_EQ(Window(), canvas.At(15, 15));
}

TEST_F(PanesLook, DockingSliderEdgeByAlignment) {
    TestSlider slider;
    const CRect rect(10, 10, 50, 30);
    // The line is drawn on one side only: dark on the right or bottom for left and top alignment,
    // highlighted on the left or top for right and bottom alignment.
    struct Case {
        DWORD alignment;
        CPoint edge;
        COLORREF color;
    };
    const Case cases[] = {
        {CBRS_ALIGN_LEFT, CPoint(49, 20), kBarDarkShadow},
        {CBRS_ALIGN_RIGHT, CPoint(10, 20), kBarHighlight},
        {CBRS_ALIGN_TOP, CPoint(30, 29), kBarDarkShadow},
        {CBRS_ALIGN_BOTTOM, CPoint(30, 10), kBarHighlight},
    };
    for (const Case& c : cases) {
        slider.SetAlignment(c.alignment);
        ProbeCanvas canvas(60, 40);
        m_vm->OnDrawDockingSlider(canvas.DC(), &slider, rect, TRUE);
        EXPECT_EQ(c.color, canvas.At(c.edge.x, c.edge.y));
        EXPECT_EQ(kBarFace, canvas.At(30, 20));
        // A vertical line is as long as the rectangle is high, 20 pixels, and a horizontal one as
        // long as it is wide, 40. An exact count also shows that the line is one pixel thick and
        // that no other side has it.
        EXPECT_EQ(1 * (c.alignment == CBRS_ALIGN_LEFT || c.alignment == CBRS_ALIGN_RIGHT ? 20 : 40),
                  canvas.Count(rect, c.color));
        EXPECT_TRUE(canvas.UntouchedOutside(rect));
        canvas.Clear();
        m_vm->OnDrawDockingSlider(canvas.DC(), &slider, rect, FALSE);
        // With FALSE as the last argument the edge line is left out.
        EXPECT_EQ(0, canvas.Count(rect, c.color));
    }
}

TEST_F(PanesLook, AutoHideButtonBorderStrips) {
    ProbeCanvas canvas(60, 40);
    m_vm->OnDrawAutoHideButtonBorder(canvas.DC(), kPaneRect, CRect(0, 0, 0, 0), NULL);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 40)));
    // The second rectangle holds a width for each side, not a position. Left 2 paints columns 10
    // and 11, bottom 1 paints row 29, and the zero widths at the top and right paint nothing.
    m_vm->OnDrawAutoHideButtonBorder(canvas.DC(), kPaneRect, CRect(2, 0, 0, 1), NULL);
    EXPECT_EQ(kBarShadow, canvas.At(11, 15));
    EXPECT_EQ(kSentinel, canvas.At(12, 15));
    EXPECT_EQ(kBarShadow, canvas.At(30, 29));
    EXPECT_EQ(kSentinel, canvas.At(30, 10));
    EXPECT_EQ(kSentinel, canvas.At(49, 15));
    m_vm->OnFillAutoHideButton(canvas.DC(), kPaneRect, NULL);
    EXPECT_EQ(kBarFace, canvas.At(30, 20));
}

TEST_F(PanesLook, AppBarBorderAndCaption) {
    ProbeCanvas canvas(60, 40);
    const CRect border(5, 5, 55, 35);
    // Each border of 4 is split into two outer pixels in the face colour, x = 5 and 6, and two
    // lighter ones, x = 7 and 8. The interior from (9, 9) to (51, 31) is left alone.
    m_vm->OnDrawAppBarBorder(canvas.DC(), NULL, border, CRect(4, 4, 4, 4));
    EXPECT_EQ(Face(), canvas.At(5, 20));
    EXPECT_EQ(Face(), canvas.At(6, 20));
    // Inner strips in the light brush, 2 pixels wide, one shorter at each end.
    EXPECT_NE(Face(), canvas.At(7, 20));
    EXPECT_NE(kSentinel, canvas.At(8, 20));
    EXPECT_EQ(kSentinel, canvas.At(9, 20));
    EXPECT_EQ(Face(), canvas.At(7, 7)) << "the inner strips stop one pixel short";
    EXPECT_TRUE(canvas.UntouchedInside(CRect(9, 9, 51, 31)));

    ProbeCanvas caption(120, 40);
    m_vm->OnDrawAppBarCaption(caption.DC(), NULL, CRect(10, 10, 110, 30), L"Desktop");
    EXPECT_EQ(kBarFace, caption.At(11, 11));
    EXPECT_GT(caption.Count(CRect(12, 10, 108, 30), kBarText), 0);
}
