// The base look of small controls: combo parts, edits, headers, check and
// radio boxes, spin and date-time buttons, calendar colours, control
// borders, the calculator, browse and clear buttons, auxiliary frames and
// the item list.
#include "BaseLookTest.h"

#include "controls/controls.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaHeaderCtrl.h"
#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

using namespace baselooktest;

namespace {

// The fixture replaces the bar colours after the base set-up, so that kBarFace and its kin differ
// from system colours such as Face(). A look that takes the wrong one of the two sets then fails a
// pixel check instead of passing by coincidence.
class ControlsLook : public BaseLookTest {
protected:
    void SetUp() override {
        BaseLookTest::SetUp();
        DistinctBarColors();
    }
};

// Right and bottom are exclusive, so the rectangle covers pixels 10..29 both ways. The 40 by 40
// canvases leave a ten-pixel margin in which stray drawing shows.
const CRect kRect(10, 10, 30, 30);

// Within a few steps per channel: a smoothed edge.
bool Near(COLORREF expected, COLORREF actual) {
    auto close = [](int a, int b) { return a - b < 8 && b - a < 8; };
    return close(GetRValue(expected), GetRValue(actual)) && close(GetGValue(expected), GetGValue(actual)) &&
           close(GetBValue(expected), GetBValue(actual));
}
// kRect less one pixel on each side, which is where a second frame line or a glyph inside a
// one-pixel frame belongs.
const CRect kInner(11, 11, 29, 29);

// A top-level window for the tests that need one.
struct TestWindow {
    explicit TestWindow(DWORD style = WS_POPUP) {
        EXPECT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"", style, 0, 0, 40, 30, NULL, NULL));
    }
    ~TestWindow() { wnd.DestroyWindow(); }
    CWnd wnd;
};

}  // namespace

TEST_F(ControlsLook, ComboDropButtonStates) {
    struct Case {
        const char* name;
        BOOL disabled, pressed, highlighted, highContrast;
        COLORREF topLeft, bottomRight;  // of the frame one pixel in (at the moved place when pressed)
        // glyphState is 1 for the disabled glyph and 0 otherwise. shift is how many pixels the
        // frame and glyph move right and down when pressed.
        int glyphState, shift;
    };
    const Case cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, kBarFace, kBarFace, 0, 0},
        {"hot", FALSE, FALSE, TRUE, FALSE, kBarHighlight, kBarShadow, 0, 0},
        {"pressed", FALSE, TRUE, TRUE, FALSE, kBarShadow, kBarHighlight, 0, 1},
        {"disabled", TRUE, FALSE, FALSE, FALSE, kBarFace, kBarFace, 1, 0},
        {"high contrast", FALSE, FALSE, FALSE, TRUE, kBarHighlight, kBarShadow, 0, 0},
    };
    for (const Case& c : cases) {
        // Set on each pass, so a row doesn't inherit the setting of the row before it.
        SetHighContrast(c.highContrast);
        ProbeCanvas canvas(40, 40);
        m_vm->OnDrawComboDropButton(canvas.DC(), kRect, c.disabled, c.pressed, c.highlighted, NULL);
        CRect frame = kRect;
        frame.OffsetRect(c.shift, c.shift);
        // Bar face in the topLeft column picks out the resting look, whose outer line is highlight
        // on all four sides. The column's own value isn't compared in that branch.
        if (c.topLeft == kBarFace) {
            EXPECT_TRUE(IsFrame3d(canvas, kRect, kBarHighlight, kBarHighlight)) << c.name;
        } else {
            EXPECT_TRUE(IsFrame3d(canvas, frame, c.topLeft, c.bottomRight)) << c.name;
        }
        // Pixel 13 lies inside the frame in both places, whether it starts at 10 or, pressed, at
        // 11.
        EXPECT_EQ(kBarFace, canvas.At(13, 13)) << c.name;
        // The glyph rectangle follows the moved frame: pressed, the frame is (11, 11, 31, 31) and
        // the glyph is looked for in (12, 12, 30, 30).
        CRect rectGlyph = frame;
        rectGlyph.DeflateRect(1, 1);
        EXPECT_TRUE(GlyphMatches(canvas, rectGlyph, 0, c.glyphState)) << c.name;
    }
    // The last row leaves high contrast on, and it would give the glass drawing below other
    // colours.
    SetHighContrast(FALSE);

    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    ProbeCanvas glass(40, 40);
    m_vm->OnDrawComboDropButton(glass.DC(), kRect, FALSE, TRUE, TRUE, NULL);
    EXPECT_EQ(kBarHighlight, glass.At(10, 20));
    EXPECT_EQ(kBarShadow, glass.At(11, 20)) << "the pressed frame moved one pixel";
}

// The border is absent at rest and sunken when hot or in high contrast. The canvas needs no
// clearing after the first call because that call must leave it untouched; the later calls need
// it, since the same frame drawn earlier would make them pass.
TEST_F(ControlsLook, ComboBorderOnlyWhenHotDroppedOrHighContrast) {
    ProbeCanvas canvas(40, 40);
    m_vm->OnDrawComboBorder(canvas.DC(), kRect, FALSE, FALSE, FALSE, NULL);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 40, 40)));
    m_vm->OnDrawComboBorder(canvas.DC(), kRect, FALSE, FALSE, TRUE, NULL);
    EXPECT_TRUE(IsFrame3d(canvas, kRect, kBarShadow, kBarHighlight));
    canvas.Clear();
    SetHighContrast(TRUE);
    m_vm->OnDrawComboBorder(canvas.DC(), kRect, FALSE, FALSE, FALSE, NULL);
    EXPECT_TRUE(IsFrame3d(canvas, kRect, kBarShadow, kBarHighlight));
    SetHighContrast(FALSE);

    // The flat look, tried here with the list dropped, draws a single dark line one pixel in, at
    // (11, 11, 29, 29). The outer line, which the other look uses, must stay clean.
    m_vm->m_bMenuFlatLook = TRUE;
    canvas.Clear();
    m_vm->OnDrawComboBorder(canvas.DC(), kRect, FALSE, TRUE, FALSE, NULL);
    EXPECT_TRUE(IsFrame3d(canvas, kInner, kBarDarkShadow, kBarDarkShadow));
    EXPECT_TRUE(canvas.UntouchedOutside(kInner));
    m_vm->m_bMenuFlatLook = FALSE;
}

TEST_F(ControlsLook, ComboInteriorAndColours) {
    ProbeCanvas canvas(40, 40);
    m_vm->OnFillComboInterior(canvas.DC(), kRect, FALSE, FALSE, FALSE, NULL);
    EXPECT_EQ(Window(), canvas.At(10, 10));
    // Disabled, the interior is edged in highlight and filled with the system face, not the bar
    // face. Pixel 10 tests the edge and pixel 20 the middle.
    m_vm->OnFillComboInterior(canvas.DC(), kRect, TRUE, FALSE, FALSE, NULL);
    EXPECT_EQ(kBarHighlight, canvas.At(10, 10));
    EXPECT_EQ(Face(), canvas.At(20, 20));
    // Glass drawing takes another path, so both edge and middle are read again; the enabled
    // colours must come out the same.
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    canvas.Clear();
    m_vm->OnFillComboInterior(canvas.DC(), kRect, FALSE, FALSE, FALSE, NULL);
    EXPECT_EQ(Window(), canvas.At(10, 10));
    EXPECT_EQ(Window(), canvas.At(20, 20));
    CRuzaToolBarImages::SetDrawOnGlass(FALSE);

    EXPECT_EQ(GrayText(), m_vm->GetComboTextColor(NULL, TRUE, FALSE, FALSE));
    EXPECT_EQ(WindowText(), m_vm->GetComboTextColor(NULL, FALSE, FALSE, FALSE));
    COLORREF text = 0, back = 0;
    // The brush is compared by handle: the look hands out the shared window brush of the global
    // data, so a caller must not delete it. The two colours come back through the reference
    // arguments.
    EXPECT_EQ((HBRUSH)GetGlobalData().brushWindow.GetSafeHandle(), m_vm->GetComboEditColors(NULL, text, back));
    EXPECT_EQ(WindowText(), text);
    EXPECT_EQ(Window(), back);

    canvas.Clear();
    m_vm->OnDrawEditBorder(canvas.DC(), kRect, NULL, FALSE, FALSE);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 40, 40)));
    // Only the highlighted edit gets a border, and it may use no more than the outer two pixels:
    // everything from 12 to 27 belongs to the text.
    m_vm->OnDrawEditBorder(canvas.DC(), kRect, NULL, TRUE, FALSE);
    EXPECT_FALSE(canvas.UntouchedInside(kRect));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(12, 12, 28, 28)));
}

TEST_F(ControlsLook, HeaderControlColoursAndBorders) {
    CRuzaHeaderCtrl header;  // no window: bar colours
    CRuzaHeaderCtrl inDialog;
    // This flag alone switches the header from bar colours to system colours; neither header has a
    // window.
    inDialog.m_bIsDlgControl = TRUE;
    ProbeCanvas canvas(40, 40);
    m_vm->OnFillHeaderCtrlBackground(&header, canvas.DC(), kRect);
    EXPECT_EQ(kBarFace, canvas.At(20, 20));
    m_vm->OnFillHeaderCtrlBackground(&inDialog, canvas.DC(), kRect);
    EXPECT_EQ(Face(), canvas.At(20, 20));

    // The border call changes the rectangle it is given, so a copy is passed. Not pressed, it
    // comes back unchanged; pressed, only left and top move, and 20 by 20 becomes 19 by 19.
    CRect rect = kRect;
    m_vm->OnDrawHeaderCtrlBorder(&header, canvas.DC(), rect, FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, kRect, kBarHighlight, kBarShadow));
    EXPECT_EQ(kRect, rect);
    m_vm->OnDrawHeaderCtrlBorder(&inDialog, canvas.DC(), rect, TRUE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, kRect, Shadow(), Shadow()));
    EXPECT_EQ(CRect(11, 11, 30, 30), rect) << "the pressed content moves by one";

    // A fresh canvas for each direction keeps the first arrow's pixels out of the second match.
    for (BOOL ascending : {TRUE, FALSE}) {
        ProbeCanvas arrow(40, 40);
        CRect rectArrow = kRect;
        m_vm->OnDrawHeaderCtrlSortArrow(&inDialog, arrow.DC(), rectArrow, ascending);
        EXPECT_TRUE(GlyphMatches(arrow, kRect, ascending ? 24 : 13, 0));
    }
}

TEST_F(ControlsLook, CheckRadioDefaultSize) {
    EXPECT_EQ(CSize(::GetSystemMetrics(SM_CXMENUCHECK) + 1, ::GetSystemMetrics(SM_CYMENUCHECK) + 1),
              m_vm->GetCheckRadioDefaultSize());
    // The scope has to exist before the themed manager is made, so that the manager gets its theme
    // data from the fake provider.
    ThemeScope scope;
    CRuzaVisualManager themed(TRUE);
    // Calls made while the manager was being constructed are dropped, so the count below covers
    // the size query alone.
    scope.Provider().ClearCalls();
    EXPECT_EQ(CSize(14, 14), themed.GetCheckRadioDefaultSize()) << "the theme's part size plus one";
    const auto calls = scope.Provider().CallsOf("GetThemePartSize");
    // An assertion rather than an expectation, because the next lines index the first call and
    // would read past an empty list.
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(L"BUTTON", calls[0].themeClass);
    EXPECT_EQ(3, calls[0].part);
    EXPECT_EQ(1, calls[0].state);
}

// The box is nested rings: from the 15 by 15 rectangle the focus line takes the outermost pixel,
// two frame lines the next two, and 9 by 9 pixels (13..21) remain for the fill, tick or checker.
TEST_F(ControlsLook, CheckBoxStates) {
    struct Case {
        const char* name;
        int state;
        BOOL enabled, highlighted;
        COLORREF fill;
    };
    const Case cases[] = {
        {"off", 0, TRUE, FALSE, Window()},
        {"on", 1, TRUE, FALSE, Window()},
        {"indeterminate", 2, TRUE, FALSE, Window()},
        {"disabled", 1, FALSE, FALSE, kBarFace},
        {"hot", 0, TRUE, TRUE, Window()},
    };
    const CRect rect(10, 10, 25, 25);
    for (const Case& c : cases) {
        ProbeCanvas canvas(40, 40);
        // Two colours found nowhere else in the box let the checker be told from frame and fill.
        canvas.DC()->SetTextColor(RGB(0, 0, 200));
        canvas.DC()->SetBkColor(RGB(200, 0, 0));
        m_vm->OnDrawCheckBoxEx(canvas.DC(), rect, c.state, c.highlighted, FALSE, c.enabled);
        EXPECT_TRUE(IsFrame3d(canvas, CRect(11, 11, 24, 24), kBarDarkShadow, kBarHighlight)) << c.name;
        EXPECT_TRUE(IsFrame3d(canvas, CRect(12, 12, 23, 23), kBarShadow, kBarLight)) << c.name;
        // The focus line is drawn only when highlighted, so the corner must keep the sentinel in
        // the other rows.
        EXPECT_EQ(c.highlighted, canvas.At(10, 10) != kSentinel) << c.name << ": the focus rectangle";
        const CRect inside(13, 13, 22, 22);
        if (c.state == 1) {
            EXPECT_TRUE(GlyphMatches(canvas, CRect(12, 12, 23, 23), 2, 0)) << c.name;
        } else if (c.state == 2) {
            // A checker of the DC's text and background colours, one more pixel in.
            EXPECT_EQ(0, canvas.Count(inside, c.fill)) << c.name;
            EXPECT_TRUE(canvas.At(13, 13) == RGB(0, 0, 200) || canvas.At(13, 13) == RGB(200, 0, 0)) << c.name;
            // 81 is the whole 9 by 9 inside, so no pixel may have a third colour. A solid fill
            // would pass this too, which is why two neighbouring pixels must also differ.
            EXPECT_EQ(81, canvas.Count(inside, RGB(0, 0, 200)) + canvas.Count(inside, RGB(200, 0, 0))) << c.name;
            EXPECT_NE(canvas.At(15, 15), canvas.At(16, 15)) << c.name;
        } else {
            EXPECT_EQ(inside.Width() * inside.Height(), canvas.Count(inside, c.fill)) << c.name;
        }
    }
    // The plain form: checked gives state 1, not pressed.
    ProbeCanvas canvas(40, 40);
    m_vm->OnDrawCheckBox(canvas.DC(), rect, FALSE, TRUE, TRUE);
    EXPECT_TRUE(GlyphMatches(canvas, CRect(12, 12, 23, 23), 2, 0));

    // On glass: a draw-manager box, and no checker for the third state.
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    ProbeCanvas glass(40, 40);
    m_vm->OnDrawCheckBoxEx(glass.DC(), rect, 2, TRUE, FALSE, TRUE);
    EXPECT_EQ(kBarShadow, glass.At(11, 15));
    EXPECT_EQ(kSentinel, glass.At(10, 10)) << "no focus rectangle";
    // On glass there is one frame line instead of two, so the inside is 11 by 11, and all 121
    // pixels must be the window colour.
    const CRect glassInside(12, 12, 23, 23);
    EXPECT_EQ(glassInside.Width() * glassInside.Height(), glass.Count(glassInside, Window()));
}

// In the base look and the looks that fall back on it a disabled box's
// fill turns to the face; the checker keeps the DC's own colours and the
// tick stays dark.
TEST_F(ControlsLook, DisabledCheckBoxesInEveryLook) {
    CRuzaVisualManagerXP xp(TRUE);
    CRuzaVisualManager2003 look2003;
    DistinctBarColors();  // the looks made read the system colours again
    // The same table runs against each look, so a derived look that stops falling back on the base
    // drawing shows up here under its own name.
    const struct {
        const char* name;
        CRuzaVisualManager* look;
    } looks[] = {{"base", m_vm}, {"XP", &xp}, {"2003", &look2003}};
    constexpr COLORREF kText = RGB(0, 0, 200), kBack = RGB(200, 0, 0);
    struct Case {
        const char* name;
        int state;
        BOOL enabled;
        COLORREF fill;         // checked: a corner the tick leaves
        COLORREF ink, paper;   // indeterminate: the checker's two colours
    };
    const Case cases[] = {
        {"checked", 1, TRUE, Window(), 0, 0},
        {"checked, disabled", 1, FALSE, kBarFace, 0, 0},
        {"indeterminate", 2, TRUE, 0, kText, kBack},
        {"indeterminate, disabled", 2, FALSE, 0, kText, kBack},
    };
    const CRect rect(10, 10, 25, 25), inside(13, 13, 22, 22);
    for (const auto& l : looks) {
        for (const Case& c : cases) {
            ProbeCanvas canvas(40, 40);
            canvas.DC()->SetTextColor(kText);
            canvas.DC()->SetBkColor(kBack);
            l.look->OnDrawCheckBoxEx(canvas.DC(), rect, c.state, FALSE, FALSE, c.enabled);
            if (c.state == 1) {
                EXPECT_TRUE(GlyphMatches(canvas, CRect(12, 12, 23, 23), 2, 0)) << l.name << ", " << c.name;
                // The tick doesn't reach this corner, so the pixel shows the fill: window when
                // enabled, bar face when disabled.
                EXPECT_EQ(c.fill, canvas.At(13, 13)) << l.name << ", " << c.name;
                continue;
            }
            // Either colour may start the checker, as its phase isn't fixed; what matters is that
            // neighbours alternate and that disabling doesn't replace the two colours.
            const COLORREF first = canvas.At(13, 13), second = canvas.At(14, 13);
            EXPECT_TRUE((first == c.ink && second == c.paper) || (first == c.paper && second == c.ink))
                << l.name << ", " << c.name;
            EXPECT_EQ(inside.Width() * inside.Height(), canvas.Count(inside, c.ink) + canvas.Count(inside, c.paper))
                << l.name << ", " << c.name;
            // The checker is drawn from these colours, so drawing must not leave changed values
            // behind for the caller.
            EXPECT_EQ(kText, canvas.DC()->GetTextColor()) << l.name << ", " << c.name << ": the DC's colours kept";
            EXPECT_EQ(kBack, canvas.DC()->GetBkColor()) << l.name << ", " << c.name;
        }
    }
}

// The circle fills (11, 11, 27, 27), one pixel inside the rectangle. Row 19 is its middle row: x =
// 11 meets the edge, 14 the fill and 19 the dot. The third case is highlighted but disabled and
// still gets the lighter border, so highlighting counts only when enabled.
TEST_F(ControlsLook, RadioButton) {
    const CRect rect(10, 10, 28, 28);
    struct Case {
        BOOL on, highlighted, enabled;
        COLORREF border, fill;
    };
    const Case cases[] = {
        {FALSE, FALSE, TRUE, kBarShadow, kBarHighlight},
        {TRUE, TRUE, TRUE, kBarDarkShadow, kBarHighlight},
        {TRUE, TRUE, FALSE, kBarShadow, kBarFace},
    };
    for (const Case& c : cases) {
        ProbeCanvas canvas(40, 40);
        m_vm->OnDrawRadioButton(canvas.DC(), rect, c.on, c.highlighted, FALSE, c.enabled);
        EXPECT_TRUE(Near(c.border, canvas.At(11, 19))) << "the smoothed edge";
        EXPECT_EQ(c.fill, canvas.At(14, 19));
        // When off there is no dot, so the centre shows the fill.
        EXPECT_EQ(c.on ? c.border : c.fill, canvas.At(19, 19)) << "the dot";
        EXPECT_TRUE(canvas.UntouchedOutside(CRect(11, 11, 27, 27)));
    }
}

// Pressing changes neither fill; the dot takes the border's colour, dark
// only when hot and enabled.
TEST_F(ControlsLook, PressedBoxesKeepTheirFillAndDotsTakeTheBorderColour) {
    struct Case {
        const char* name;
        BOOL pressed, enabled, highlighted;
        COLORREF fill, dot;
    };
    const Case cases[] = {
        {"plain", FALSE, TRUE, FALSE, Window(), kBarShadow},
        {"hot", FALSE, TRUE, TRUE, Window(), kBarDarkShadow},
        {"pressed", TRUE, TRUE, FALSE, Window(), kBarShadow},
        {"disabled", FALSE, FALSE, TRUE, kBarFace, kBarShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCanvas box(40, 40);
        // Drawn unchecked and not highlighted in every row, so the centre pixel shows the bare
        // fill and only pressed and enabled can affect it.
        m_vm->OnDrawCheckBoxEx(box.DC(), CRect(10, 10, 25, 25), 0, FALSE, c.pressed, c.enabled);
        EXPECT_EQ(c.fill, box.At(17, 17));
        ProbeCanvas radio(40, 40);
        m_vm->OnDrawRadioButton(radio.DC(), CRect(10, 10, 28, 28), TRUE, c.highlighted, c.pressed, c.enabled);
        // The table holds the check box's fill. A radio button uses highlight where the check box
        // uses window colour, and both turn to bar face when disabled, so the expected value is
        // translated here.
        EXPECT_EQ(c.fill == Window() ? kBarHighlight : kBarFace, radio.At(14, 19));
        EXPECT_EQ(c.dot, radio.At(19, 19)) << "the dot";
    }
}

// State 1 presses the upper button and 2 the lower, but 3, with both bits set, presses neither.
// State 0x10 leaves both raised and turns the glyphs to their disabled form.
TEST_F(ControlsLook, SpinButtonsPressTheButtonOfTheStateBit) {
    const CRect rect(10, 10, 26, 32);  // shrunk to (11, 11, 25, 31): upper part 11..20, lower 22..30
    struct Case {
        int state;
        BOOL upperPressed, lowerPressed;
        int glyphState;
    };
    const Case cases[] = {
        {0, FALSE, FALSE, 0}, {1, TRUE, FALSE, 0}, {2, FALSE, TRUE, 0}, {3, FALSE, FALSE, 0}, {0x10, FALSE, FALSE, 1},
    };
    for (const Case& c : cases) {
        ProbeCanvas canvas(40, 40);
        m_vm->OnDrawSpinButtons(canvas.DC(), rect, c.state, FALSE, NULL);
        // Each probe is on a button's left edge, at x = 11. A raised button shows highlight there
        // and a pressed one shadow, so rows 15 and 26 tell the two buttons apart.
        EXPECT_EQ(c.upperPressed ? kBarShadow : kBarHighlight, canvas.At(11, 15)) << c.state;
        EXPECT_EQ(c.lowerPressed ? kBarShadow : kBarHighlight, canvas.At(11, 26)) << c.state;
        EXPECT_TRUE(GlyphMatches(canvas, CRect(11, 11, 25, 21), 7, c.glyphState)) << c.state;
        // The lower part starts at 22, not 21: one row is left between the two, making them 10 and
        // 9 pixels high.
        EXPECT_TRUE(GlyphMatches(canvas, CRect(11, 22, 25, 31), 0, c.glyphState)) << c.state;
        EXPECT_TRUE(canvas.UntouchedOutside(CRect(11, 11, 25, 31)));
    }
    // Horizontal: the right half is the first button, arrows right and left.
    ProbeCanvas canvas(60, 40);
    m_vm->OnDrawSpinButtons(canvas.DC(), CRect(10, 10, 42, 26), 1, TRUE, NULL);
    // Shrunk to (11, 11, 41, 25): left part 11..26, right half 26..41.
    EXPECT_EQ(kBarShadow, canvas.At(26, 15));
    EXPECT_EQ(kBarHighlight, canvas.At(11, 15));
    EXPECT_TRUE(GlyphMatches(canvas, CRect(26, 11, 41, 25), 1, 0));
    EXPECT_TRUE(GlyphMatches(canvas, CRect(11, 11, 26, 25), 9, 0));
}

// The two flags act separately: pressed swaps the frame's light and dark sides, disabled changes
// only the glyph. Unlike the combo button, frame and glyph stay in place when pressed.
TEST_F(ControlsLook, DateTimeDropButton) {
    for (BOOL pressed : {FALSE, TRUE}) {
        for (BOOL disabled : {FALSE, TRUE}) {
            ProbeCanvas canvas(40, 40);
            m_vm->OnDrawDateTimeDropButton(canvas.DC(), kRect, disabled, pressed, FALSE, NULL);
            EXPECT_TRUE(IsFrame3d(canvas, kRect, pressed ? kBarShadow : kBarHighlight,
                                  pressed ? kBarHighlight : kBarShadow));
            EXPECT_TRUE(GlyphMatches(canvas, kInner, 0, disabled ? 1 : 0));
        }
    }
}

TEST_F(ControlsLook, CalendarColours) {
    RUZA_CALENDAR_PALETTE colors;
    m_vm->GetCalendarColors(NULL, colors);
    EXPECT_EQ(Face(), colors.clrCaption);
    EXPECT_EQ(ButtonText(), colors.clrCaptionText);
    EXPECT_EQ(Face(), colors.clrSelected);
    EXPECT_EQ(ButtonText(), colors.clrSelectedText);
    EXPECT_EQ(RGB(187, 85, 3), colors.clrTodayBorder);
    // -1 can't be a colour made with RGB(), whose top byte is zero, so it marks an entry for which
    // the look names no colour of its own.
    EXPECT_EQ((COLORREF)-1, colors.clrText);
    EXPECT_EQ((COLORREF)-1, colors.clrLine);

    SetHighContrast(TRUE);
    // Each query gets a new palette, so values left from an earlier call can't hide an entry that
    // the look fails to set.
    RUZA_CALENDAR_PALETTE contrast;
    m_vm->GetCalendarColors(NULL, contrast);
    // High contrast exchanges the two colours of the selected day: button text becomes the
    // background and face the text.
    EXPECT_EQ(ButtonText(), contrast.clrSelected);
    EXPECT_EQ(Face(), contrast.clrSelectedText);
    SetHighContrast(FALSE);

    // The grey palette depends on the window's enabled state, so a real window is needed; the
    // calls with NULL above count as enabled. Line and text get colours here, while background and
    // inactive text stay at -1.
    TestWindow disabled;
    disabled.wnd.EnableWindow(FALSE);
    RUZA_CALENDAR_PALETTE grey;
    m_vm->GetCalendarColors(&disabled.wnd, grey);
    EXPECT_EQ(GrayText(), grey.clrCaptionText);
    EXPECT_EQ(GrayText(), grey.clrSelectedText);
    EXPECT_EQ(GrayText(), grey.clrText);
    EXPECT_EQ(Light(), grey.clrLine);
    EXPECT_EQ((COLORREF)-1, grey.clrBackground);
    EXPECT_EQ((COLORREF)-1, grey.clrInactiveText);
}

TEST_F(ControlsLook, ControlAndCalculatorBorders) {
    TestWindow popup(WS_POPUP);
    // Despite its name this is a top-level window too; it only lacks WS_POPUP, and that style is
    // what the borders depend on.
    TestWindow child(WS_OVERLAPPED);
    struct Case {
        const char* name;
        BOOL calculator;
        CWnd* control;
        COLORREF topLeft, bottomRight;
    };
    // A popup gets a flat outline of one colour, anything else a sunken one, and NULL counts as
    // not a popup. Control borders use bar colours and calculator borders system colours.
    const Case cases[] = {
        {"popup control", FALSE, &popup.wnd, kBarShadow, kBarShadow},
        {"control", FALSE, &child.wnd, kBarDarkShadow, kBarLight},
        {"no window", FALSE, NULL, kBarDarkShadow, kBarLight},
        {"popup calculator", TRUE, &popup.wnd, Shadow(), Shadow()},
        {"calculator", TRUE, NULL, Shadow(), Light()},
    };
    for (const Case& c : cases) {
        ProbeCanvas canvas(40, 40);
        if (c.calculator) {
            m_vm->OnDrawCalculatorBorder(canvas.DC(), kRect, c.control, FALSE);
        } else {
            m_vm->OnDrawControlBorder(canvas.DC(), kRect, c.control, FALSE);
        }
        EXPECT_TRUE(IsFrame3d(canvas, kRect, c.topLeft, c.bottomRight)) << c.name;
        // A second line in window colour separates the outline from the content, and the next
        // check shows that nothing is drawn further in.
        EXPECT_TRUE(IsFrame3d(canvas, kInner, Window(), Window())) << c.name;
        EXPECT_TRUE(canvas.UntouchedInside(CRect(12, 12, 28, 28))) << c.name;
    }
    ProbeCanvas glass(40, 40);
    // On glass the outer line is bar shadow even without a window, where the plain form would use
    // dark shadow.
    m_vm->OnDrawControlBorder(glass.DC(), kRect, NULL, TRUE);
    EXPECT_EQ(kBarShadow, glass.At(10, 20));
    EXPECT_EQ(Window(), glass.At(11, 20));
    // The non-client forms need a window and draw nothing without one.
    m_vm->OnDrawControlNcBorder(NULL);
    m_vm->OnDrawCalculatorNcBorder(NULL);
}

TEST_F(ControlsLook, Calculator) {
    struct Case {
        int state;
        BOOL filled;
        COLORREF topLeft, bottomRight;
    };
    // State 1 is sunken and 2 raised, both filled. State 0 has the same raised frame as 2 but
    // leaves the middle as it was.
    const Case cases[] = {{1, TRUE, kBarShadow, kBarHighlight}, {2, TRUE, kBarHighlight, kBarShadow},
                          {0, FALSE, kBarHighlight, kBarShadow}};
    for (const Case& c : cases) {
        ProbeCanvas canvas(40, 40);
        EXPECT_TRUE(m_vm->OnFillCalculatorButton(canvas.DC(), kRect, NULL, c.state, 0, NULL));
        EXPECT_TRUE(IsFrame3d(canvas, kRect, c.topLeft, c.bottomRight)) << c.state;
        EXPECT_EQ(c.filled, canvas.At(20, 20) != kSentinel) << c.state;
    }
    ProbeCanvas display(40, 40);
    EXPECT_TRUE(m_vm->OnDrawCalculatorDisplay(display.DC(), kRect, L"12", FALSE, NULL));
    EXPECT_EQ(Window(), display.At(20, 20));
    EXPECT_TRUE(IsFrame3d(display, kRect, kBarShadow, kBarHighlight));

    // With the first argument TRUE the text is magenta for number 5. With FALSE the number
    // decides: 5 gives red, 0 and 11 give blue. High contrast, set below, overrides these with the
    // bar text colour.
    EXPECT_EQ(RGB(255, 0, 255), m_vm->GetCalculatorButtonTextColor(TRUE, 5));
    EXPECT_EQ(RGB(255, 0, 0), m_vm->GetCalculatorButtonTextColor(FALSE, 5));
    EXPECT_EQ(RGB(0, 0, 255), m_vm->GetCalculatorButtonTextColor(FALSE, 0));
    EXPECT_EQ(RGB(0, 0, 255), m_vm->GetCalculatorButtonTextColor(FALSE, 11));
    SetHighContrast(TRUE);
    EXPECT_EQ(kBarText, m_vm->GetCalculatorButtonTextColor(TRUE, 5));
}

TEST_F(ControlsLook, BrowseAndClearButtons) {
    CRuzaEdit edit;
    COLORREF text = 0;
    for (int state : {0, 1}) {
        ProbeCanvas canvas(40, 40);
        EXPECT_TRUE(m_vm->OnDrawBrowseButton(canvas.DC(), kRect, &edit, state, text));
        // The frame reaches one pixel up, right and down.
        EXPECT_EQ(DarkShadow(), canvas.At(10, 9));
        EXPECT_EQ(DarkShadow(), canvas.At(30, 20));
        EXPECT_EQ(DarkShadow(), canvas.At(20, 30));
        EXPECT_EQ(Face(), canvas.At(20, 20));
    }
    // The glass form is chosen by the edit's own flag, not by the global glass switch, and keeps
    // its outline within kRect.
    edit.m_bOnGlass = TRUE;
    ProbeCanvas glass(40, 40);
    EXPECT_TRUE(m_vm->OnDrawBrowseButton(glass.DC(), kRect, &edit, 1, text));
    EXPECT_EQ(ButtonText(), glass.At(10, 20));
    EXPECT_EQ(Shadow(), glass.At(20, 20));
    EXPECT_TRUE(glass.UntouchedOutside(kRect));

    CRuzaButton button;
    ProbeCanvas clear(40, 40);
    m_vm->OnDrawClearButton(clear.DC(), &button, kRect);
    EXPECT_EQ(Face(), clear.At(10, 10));
    // Read before the button is drawn again on the same canvas. The second drawing covers the
    // first, so the pixel differs only if the edge really changes.
    const COLORREF raisedTop = clear.At(11, 20);
    button.SetPushed(TRUE);
    button.SetHighlighted(TRUE);
    m_vm->OnDrawClearButton(clear.DC(), &button, kRect);
    EXPECT_NE(raisedTop, clear.At(11, 20)) << "sunken when pushed and highlighted";
    EXPECT_TRUE(clear.UntouchedOutside(kRect));
}

TEST_F(ControlsLook, EditBackgroundBrushOfAReadOnlyEditIsItsParentsDialogBrush) {
    const HBRUSH window = (HBRUSH)GetGlobalData().brushWindow.GetSafeHandle();
    EXPECT_EQ(window, m_vm->GetEditBackgroundBrush(NULL));
    TavRegisterControlClasses();
    TestWindow parent;
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_READONLY, CRect(0, 0, 30, 10), &parent.wnd, 1));
    // A read-only edit takes the bar face brush, not the window brush. Read-only is then cleared
    // before the edit is disabled, so the last check proves that being disabled is enough by
    // itself.
    EXPECT_EQ((HBRUSH)GetGlobalData().brushBarFace.GetSafeHandle(), m_vm->GetEditBackgroundBrush(&edit));
    edit.SetReadOnly(FALSE);
    EXPECT_EQ(window, m_vm->GetEditBackgroundBrush(&edit));
    edit.EnableWindow(FALSE);
    EXPECT_EQ((HBRUSH)GetGlobalData().brushBarFace.GetSafeHandle(), m_vm->GetEditBackgroundBrush(&edit));
    // The child goes first, while its parent window still exists; the parent is destroyed when the
    // test's locals are.
    edit.DestroyWindow();
}

// Everything is drawn on one canvas, each call over the last. The order matters, as the fills
// cover the frames, and the single check at the end covers the bounds of all the calls.
TEST_F(ControlsLook, AuxiliaryFramesAndFills) {
    ProbeCanvas canvas(40, 40);
    m_vm->OnDrawAuxSunkenFrame(canvas.DC(), NULL, kRect);
    EXPECT_TRUE(IsFrame3d(canvas, kRect, kBarShadow, kBarHighlight));
    EXPECT_TRUE(IsFrame3d(canvas, kInner, kBarFace, kBarFace));
    m_vm->OnDrawAuxRaisedFrame(canvas.DC(), NULL, kRect);
    EXPECT_TRUE(IsFrame3d(canvas, kRect, kBarFace, kBarShadow));
    m_vm->OnFillAuxBackground(canvas.DC(), NULL, kRect);
    EXPECT_EQ(kBarFace, canvas.At(20, 20));
    m_vm->OnFillAuxLightBackground(canvas.DC(), NULL, kRect);
    EXPECT_EQ(kBarLight, canvas.At(20, 20));
    // The caption call both fills and reports: its result is the text colour to use on the fill it
    // has just drawn.
    EXPECT_EQ(InactiveCaptionText(), m_vm->OnFillAuxCaption(canvas.DC(), kRect));
    EXPECT_EQ(InactiveCaption(), canvas.At(20, 20));
    EXPECT_TRUE(IsFrame3d(canvas, kRect, InactiveBorder(), InactiveBorder()));
    EXPECT_TRUE(canvas.UntouchedOutside(kRect));
}

TEST_F(ControlsLook, ItemList) {
    CRuzaItemListCtrl list;  // no window, not flat
    CRuzaItemListCtrl flat;
    flat.m_bFlat = TRUE;
    ProbeCanvas canvas(40, 40);
    COLORREF back = 0;
    // The result is the text colour, while the fill colour comes back through the last argument so
    // that later drawing can match it.
    EXPECT_EQ(WindowText(), m_vm->OnFillItemListBackground(canvas.DC(), &list, kRect, back));
    EXPECT_EQ(Window(), back);
    EXPECT_EQ(Window(), canvas.At(20, 20));
    m_vm->OnFillItemListGroup(canvas.DC(), &list, kRect);
    EXPECT_EQ(kBarFace, canvas.At(20, 20)) << "a control without a window takes bar face";

    // The last two arguments work together: both TRUE give the selection colours, the first
    // without the second gives grey text, and the second alone leaves plain bar colours.
    EXPECT_EQ(SelectionText(), m_vm->OnFillItemListItemName(canvas.DC(), &list, kRect, TRUE, TRUE));
    EXPECT_EQ(Selection(), canvas.At(20, 20));
    EXPECT_EQ(GrayText(), m_vm->OnFillItemListItemName(canvas.DC(), &list, kRect, TRUE, FALSE));
    EXPECT_EQ(kBarText, m_vm->OnFillItemListItemName(canvas.DC(), &list, kRect, FALSE, TRUE));
    EXPECT_EQ(kBarFace, canvas.At(20, 20));

    EXPECT_EQ(Shadow(), m_vm->OnFillItemListDescription(canvas.DC(), &list, kRect));
    EXPECT_EQ(Face(), canvas.At(20, 20));
    EXPECT_EQ(kBarShadow, m_vm->OnFillItemListCommands(canvas.DC(), &flat, kRect));
    EXPECT_EQ(kBarFace, canvas.At(20, 20));

    // The marker: an ellipse and an "i" in grey text.
    ProbeCanvas marker(40, 40);
    m_vm->OnDrawItemListMarker(marker.DC(), &list, CRect(10, 10, 30, 30), FALSE);
    // The corner lies outside the ellipse and shows the face the rectangle is filled with first.
    EXPECT_EQ(Face(), marker.At(10, 10));
    EXPECT_EQ(GrayText(), marker.At(19, 16));  // the dot: top + 3 .. top + 4 of (12, 12, 28, 28)
    EXPECT_EQ(GrayText(), marker.At(19, 20));  // the stroke below it
    // Row 17 is the gap between the dot, in rows 15 and 16, and the stroke; without it the two
    // would run together.
    EXPECT_EQ(Window(), marker.At(19, 17));

    // The drop button: a combo drop button on button face.
    ProbeCanvas button(40, 40);
    m_vm->OnDrawItemListButton(button.DC(), &list, kRect, FALSE, FALSE);
    EXPECT_TRUE(GlyphMatches(button, kInner, 0, 0));
    EXPECT_TRUE(IsFrame3d(button, kRect, kBarHighlight, kBarHighlight));
}

TEST_F(ControlsLook, ThemedItemListButtonWithoutItsDrawEntryIsDrawnClassic) {
    ThemeScope scope;
    CRuzaVisualManager themed(TRUE);
    // Without a theme handle the button would not take the themed path, and the checks below would
    // test nothing of it.
    ASSERT_NE(nullptr, themed.m_hThemeButton);
    ProbeCanvas canvas(40, 40);
    // The last argument selects state 2 of part 1. The result is the text colour, and -1 says that
    // the theme gave none.
    EXPECT_EQ((COLORREF)-1, themed.OnDrawItemListThemedButton(canvas.DC(), NULL, kRect, FALSE, FALSE, TRUE));
    EXPECT_EQ(FakeThemeProvider::FillColor(1, 2), canvas.At(20, 20));
    // The colour is set for state 4 only. That the next call returns it shows that the first
    // argument selects state 4 and that the text colour is looked up for that state.
    scope.Provider().SetColor(L"BUTTON", 1, 4, 3803, RGB(9, 9, 9));
    EXPECT_EQ(RGB(9, 9, 9), themed.OnDrawItemListThemedButton(canvas.DC(), NULL, kRect, TRUE, FALSE, FALSE));

    const auto draw = themed.m_pfDrawThemeBackground;
    // With the draw entry missing the classic button appears although the theme handle is still
    // open, and the result is grey text, not the theme's RGB(9, 9, 9). The entry is put back
    // before the manager is destroyed; the expectations between don't leave the test early.
    themed.m_pfDrawThemeBackground = NULL;
    canvas.Clear();
    EXPECT_EQ(GrayText(), themed.OnDrawItemListThemedButton(canvas.DC(), NULL, kRect, TRUE, FALSE, FALSE));
    EXPECT_EQ(Face(), canvas.At(20, 20));
    themed.m_pfDrawThemeBackground = draw;
}
