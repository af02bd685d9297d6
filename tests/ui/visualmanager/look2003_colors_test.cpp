// The gradient look's colour scheme: the scheme read from the theme's name
// and colour name, the base, accent, customize and explorer-bar colours of
// each scheme, the global bar colours it rewrites, the fall-back of 8-bit
// screens and high contrast, failed theme reads, and its fixed answers.
#include "Look2003Test.h"

#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaToolTipParams.h"

using namespace look2003test;

namespace {

// This is 0xFFFFFFFF. RGB() leaves the top byte zero, so no colour built with it can equal this
// value, and it can mark an accent that is not there.
constexpr COLORREF kNone = (COLORREF)-1;

// Splits the five schemes into the three numbered 1 to 3 and the two, Other and None, that have no
// scheme colours. The result is exactly 1 or 0, and EXPECT_EQ compares it as a number, so
// m_bStandardScheme has to hold TRUE itself and not just something non-zero.
BOOL IsStandardScheme(Scheme scheme) {
    return scheme == Scheme::Blue || scheme == Scheme::Olive || scheme == Scheme::Silver;
}

}  // namespace

using Look2003Colors = Look2003Test;

// An unknown theme and no theme are told apart: Other gives scheme 0 with the theme still active,
// None gives -1 with it inactive. A check such as "scheme is not 0" would therefore take the
// unthemed case for a known scheme.
TEST_F(Look2003Colors, SchemeFromTheThemeNameAndColourName) {
    const struct {
        Scheme scheme;
        int expected;
    } cases[] = {{Scheme::Blue, 1}, {Scheme::Olive, 2}, {Scheme::Silver, 3}, {Scheme::Other, 0}, {Scheme::None, -1}};
    for (const auto& c : cases) {
        // The look is set up anew for each row, and the scheme's name is streamed into the checks
        // because a failure inside the loop would otherwise not say which row it came from.
        MakeLook(c.scheme);
        EXPECT_EQ(c.expected, m_look->m_nColorScheme) << SchemeName(c.scheme);
        EXPECT_EQ(IsStandardScheme(c.scheme), m_look->m_bStandardScheme) << SchemeName(c.scheme);
        EXPECT_EQ(c.scheme != Scheme::None, m_look->IsWinXPThemeActive()) << SchemeName(c.scheme);
        // The standard schemes mix from the theme's menu highlight, the
        // others from the bar face.
        const COLORREF base = IsStandardScheme(c.scheme) ? ThemeBase() : GetGlobalData().colorBarFace;
        EXPECT_EQ(base, m_look->GetBaseThemeColor()) << SchemeName(c.scheme);
    }
}

// Rebuilds the four colours the rest of the scheme rests on and then checks the members copied or
// derived from them. In the locals, d and l are the two ends of the toolbar gradient, f and g the
// two ends of the frame gradient.
TEST_F(Look2003Colors, BaseColoursFollowTheScheme) {
    auto T = [](int index) { return SysColorTags::Tag(index); };
    for (Scheme scheme : {Scheme::Blue, Scheme::Olive, Scheme::Silver, Scheme::Other, Scheme::None}) {
        MakeLook(scheme);
        // The base is taken from the look itself. The scheme test already pins its value, so this
        // test fails for a wrong derivation rather than for a wrong base.
        const COLORREF b = m_look->GetBaseThemeColor();
        COLORREF d = 0, f = 0, l = 0, g = 0;
        switch (scheme) {
        // Olive and Silver swap roles: Olive gets its toolbar start by scaling the base by 120 and
        // mixes its frame start, while Silver mixes the toolbar start and scales the frame start.
        case Scheme::Olive:
            d = Scale(b, 120);
            f = Mix(b, T(COLOR_BTNFACE), 0.87, 1, 3);
            l = Mix(b, T(COLOR_WINDOW), 1.0, 2, 1);
            g = Mix(b, T(COLOR_WINDOW), 1.03, 1, 1);
            break;
        case Scheme::Silver:
            d = Mix(b, T(COLOR_BTNFACE), 0.75, 2, 1);
            f = Scale(b, 120);
            l = Mix(b, T(COLOR_BTNHIGHLIGHT), 0.98, 1, 1);
            g = Mix(b, T(COLOR_WINDOW), 1.03, 1, 1);
            break;
        // Blue ends the toolbar and the frame gradient on the same colour, unlike Olive and
        // Silver, where l and g are mixed separately.
        case Scheme::Blue:
            d = Mix(b, T(COLOR_BTNFACE), 0.93, 2, 1);
            f = Mix(b, T(COLOR_3DLIGHT), 0.99, 2, 1);
            l = g = Mix(b, T(COLOR_WINDOW), 1.03, 1, 1);
            break;
        // Serves Other and None. The start colours use Blue's formulas, though on another base;
        // the shared end colour differs in its last three arguments, 1.0, 1, 4 in place of 1.03,
        // 1, 1.
        default:
            d = Mix(b, T(COLOR_BTNFACE), 0.93, 2, 1);
            f = Mix(b, T(COLOR_3DLIGHT), 0.99, 2, 1);
            l = g = Mix(b, T(COLOR_WINDOW), 1.0, 1, 4);
            break;
        }
        const char* name = SchemeName(scheme);
        EXPECT_EQ(d, m_look->m_clrToolBarFrom) << name;
        EXPECT_EQ(f, m_look->m_clrFrameFrom) << name;
        EXPECT_EQ(l, m_look->m_clrToolBarTo) << name;
        EXPECT_EQ(g, m_look->m_clrFrameTo) << name;
        // Vertical toolbars run the gradient the other way round: they start on the horizontal end
        // colour and finish on the horizontal start colour, scaled by 98.
        EXPECT_EQ(l, m_look->m_clrVertToolBarFrom) << name;
        EXPECT_EQ(Scale(d, 98), m_look->m_clrVertToolBarTo) << name;
        EXPECT_EQ(Mix(d, l, 0.92, 1, 1), m_look->m_clrImageHighlight) << name;
        // Both brushes must carry the current end colour. A brush keeps the colour it was created
        // with, so an update that changes the colour member has to make the brushes again as well.
        EXPECT_EQ(l, BrushColor(m_look->m_brToolBarTo)) << name;
        EXPECT_EQ(l, BrushColor(m_look->m_brFaceLight)) << name;
        EXPECT_EQ(f, m_look->m_clrDockingScrollButton) << name;
    }
}

// The accents use one set of formulas for the three schemes. The branches on the scheme mark where
// they part: the customize pair, the global shadow and the toolbar edge.
TEST_F(Look2003Colors, StandardSchemesTakeTheThemeAccents) {
    for (Scheme scheme : {Scheme::Blue, Scheme::Olive, Scheme::Silver}) {
        MakeLook(scheme);
        const char* name = SchemeName(scheme);
        const CRuzaSystemData& sys = GetGlobalData();
        const COLORREF b = ThemeBase();
        EXPECT_EQ(Mix(kAccentPush, kAccentRadio, 1.3, 1, 1), m_look->m_clrAccentLight) << name;
        EXPECT_EQ(Mix(kAccentPush, kFrameFillHint, 1.55, 2, 1), m_look->m_clrHotTo) << name;
        EXPECT_EQ(Mix(kAccentPush, kAccentRadio, 1.03, 2, 1), m_look->m_clrHotFrom) << name;
        EXPECT_EQ(Mix(kAccentPush, kFrameFillHint, 1.03, 1, 2), m_look->m_clrPressedTo) << name;
        // The next checks form a chain: the hot start is also the pressed start, which is also the
        // checked end. They compare member with member and so mean something only because the hot
        // start was checked against the theme's values just before.
        EXPECT_EQ(m_look->m_clrHotFrom, m_look->m_clrPressedFrom) << name;
        EXPECT_EQ(m_look->m_clrPressedFrom, m_look->m_clrCheckedTo) << name;
        EXPECT_EQ(Scale(m_look->m_clrPressedTo, 120), m_look->m_clrCheckedFrom) << name;
        EXPECT_EQ(Mix(kRadioBorderHint, b, 0.84, 1, 4), BrushColor(m_look->m_brFloatingFrame)) << name;

        COLORREF customizeFrom = 0, customizeTo = 0;
        // Olive builds both customize colours from theme hints. Blue and Silver start from the
        // active caption colour instead, and their second colour is mixed from the first, so the
        // first has to be worked out before it.
        if (scheme == Scheme::Olive) {
            customizeFrom = Mix(kRadioBorderHint, b, 0.63, 1, 3);
            customizeTo = Mix(kDefaultedAccent, b, 1.2, 1, 3);
        } else {
            customizeFrom = Scale(ActiveCaption(), 60);
            customizeTo = Mix(customizeFrom, b, scheme == Scheme::Blue ? 1.61 : 1.0, 3, 1);
        }
        EXPECT_EQ(customizeFrom, m_look->m_clrCustomizeFrom) << name;
        EXPECT_EQ(customizeTo, m_look->m_clrCustomizeTo) << name;
        EXPECT_EQ(customizeFrom, m_look->m_clrCaptionBarFrom) << name;
        EXPECT_EQ(customizeTo, m_look->m_clrCaptionBarTo) << name;
        // The global bar shadows every control reads.
        EXPECT_EQ(customizeFrom, sys.colorBarDarkShadow) << name;
        // Silver's shadow comes from the rewritten bar face, the same Scale by 70 that
        // UpdateGlobalBarColors gives on its own. For Blue and Olive the full update replaces that
        // value with a mix of the defaulted accent and the base.
        EXPECT_EQ(scheme == Scheme::Silver ? Scale(sys.colorBarFace, 70) : Mix(kDefaultedAccent, b, 1.4, 1, 3),
                  sys.colorBarShadow)
            << name;

        const COLORREF d = m_look->m_clrToolBarFrom;
        // The edge is derived from the toolbar's start colour, less darkened for Silver (80) than
        // for Blue and Olive (50). The expand box pens further down are scaled from this edge, so
        // a change here moves them too.
        EXPECT_EQ(Scale(d, scheme == Scheme::Silver ? 80 : 50), m_look->m_clrToolBarEdge) << name;
        EXPECT_EQ(m_look->m_clrToolBarEdge, PenColor(m_look->m_penToolBarEdge)) << name;
        EXPECT_EQ(Scale(m_look->m_clrVertToolBarTo, 40), m_look->m_clrGripperDots) << name;
        EXPECT_EQ(m_look->m_clrGripperDots, m_look->m_clrHighlightBorder) << name;
        EXPECT_EQ(Scale(b, 80), m_look->m_clrMenuBorder) << name;
        EXPECT_EQ(CRuzaDrawManager::ScaleColorChannels(Window(), 0.96, 0.96, 0.96), m_look->m_clrMenuBackground) << name;
        EXPECT_EQ(m_look->m_clrMenuBackground, BrushColor(m_look->m_brMenuBackground)) << name;
        // The separator pen takes the scheme's colour; the flat look's
        // separator colour stays.
        EXPECT_EQ(Scale(m_look->m_clrVertToolBarTo, 81), PenColor(m_look->m_penSeparator)) << name;
        EXPECT_EQ(CRuzaDrawManager::ScaleColorChannels(sys.colorBarFace, 0.86, 0.86, 0.86), m_look->m_clrSeparator)
            << name;
        EXPECT_EQ(RGB(249, 203, 95), m_look->m_clrTodayMark) << name;
        EXPECT_EQ(RGB(187, 85, 3), m_look->m_clrTodayMarkEdge) << name;
        EXPECT_EQ(RGB(187, 85, 3), PenColor(m_look->m_penTodayMarkEdge)) << name;

        // The explorer bar's colours.
        EXPECT_EQ(kExplorerGradient1, m_look->m_clrTasksPaneTo) << name;
        // The theme's two gradient colours go in crosswise: the first becomes the To end and the
        // second the From end.
        EXPECT_EQ(kExplorerGradient2, m_look->m_clrTasksPaneFrom) << name;
        EXPECT_EQ(kExplorerGroupFill, m_look->m_clrGroupCaptionTo) << name;
        EXPECT_EQ(kExplorerSpecialFill, m_look->m_clrSpecialCaptionFrom) << name;
        EXPECT_EQ(kExplorerGroupFill, m_look->m_clrSpecialCaptionTo) << name;
        EXPECT_EQ(kExplorerGroupFill, m_look->m_clrGroupSeparatorFrom) << name;
        EXPECT_EQ(kExplorerGroupFill, m_look->m_clrGroupSeparatorTo) << name;
        EXPECT_EQ(kExplorerSpecialHint, m_look->m_clrSpecialGroupBack) << name;
        EXPECT_EQ(kExplorerGroupBorder, m_look->m_clrGroupFrame) << name;
        EXPECT_EQ(kExplorerGroupBorder, m_look->m_clrGroupCaptionFrom) << name;
        EXPECT_EQ(kExplorerGroupBorder, PenColor(m_look->m_penGroupFrame)) << name;

        // The highlight reads below 3:1 on the group's fill here: it is
        // darkened just to 3:1.
        ASSERT_LT(CRuzaVisualManager::ContrastRatio(Selection(), kExplorerGroupFill), 3.0);
        // The two bounds work together. The lower one demands a ratio of at least 3.0, the upper
        // one shows that the darkening stops soon after reaching it, where a plain black text
        // colour could satisfy the first check alone. The assertion before them ends the test if
        // the highlight already reads well enough, since nothing would then need darkening.
        EXPECT_GE(CRuzaVisualManager::ContrastRatio(m_look->m_clrTaskHotText, kExplorerGroupFill), 3.0) << name;
        EXPECT_LT(CRuzaVisualManager::ContrastRatio(m_look->m_clrTaskHotText, kExplorerGroupFill), 3.3) << name;
        EXPECT_EQ(Scale(m_look->m_clrToolBarEdge, 210), PenColor(m_look->m_penExpandBoxLight)) << name;
        EXPECT_EQ(Scale(m_look->m_clrToolBarEdge, 75), PenColor(m_look->m_penExpandBoxDark)) << name;
        EXPECT_EQ(RGB(255, 255, 213), m_look->GetPlannerDefaultItemColor()) << name;
        EXPECT_EQ(m_look->m_clrHighlightPressed, m_look->m_clrSelectAllMarker) << name;
        // The slider ticks follow the global dark shadow after the scheme has given it the
        // customize colour, not the shadow derived from the bar face.
        EXPECT_EQ(sys.colorBarDarkShadow, m_look->m_clrSliderTic) << name;
        EXPECT_EQ(sys.colorBarFace, m_look->GetPopupShadowColor()) << name;
        EXPECT_EQ(sys.colorBarFace, BrushColor(m_look->m_brBarFace)) << name;
        EXPECT_EQ(sys.colorBarHighlight, PenColor(m_look->m_penBarHighlight)) << name;
    }
}

// The flag is set before the look is made, because the colours are worked out then. It stays set
// for the Silver and Olive looks made later in the test, which is what makes their checks Vista
// checks as well.
TEST_F(Look2003Colors, BlueOnVistaTakesFixedAccentsAndCustomizeColour) {
    GetGlobalData().isWindowsVistaOrLater = TRUE;
    MakeLook(Scheme::Blue);
    // This one colour stands in for both the push button's and the radio button's accent, so mixes
    // that normally take two different accents are expected here with the same colour twice.
    const COLORREF accent = RGB(250, 196, 88);
    const COLORREF fill = RGB(228, 93, 61);
    EXPECT_EQ(Mix(accent, accent, 1.3, 1, 1), m_look->m_clrAccentLight);
    EXPECT_EQ(Mix(accent, fill, 1.55, 2, 1), m_look->m_clrHotTo);
    EXPECT_EQ(Mix(accent, accent, 1.03, 2, 1), m_look->m_clrHotFrom);
    EXPECT_EQ(Mix(accent, fill, 1.03, 1, 2), m_look->m_clrPressedTo);
    EXPECT_EQ(RGB(7, 57, 142), m_look->m_clrCustomizeFrom);
    // The tasks pane takes the frame band, special captions the toolbar
    // pair.
    EXPECT_EQ(m_look->m_clrFrameFrom, m_look->m_clrTasksPaneFrom);
    EXPECT_EQ(m_look->m_clrFrameTo, m_look->m_clrTasksPaneTo);
    EXPECT_EQ(m_look->m_clrToolBarFrom, m_look->m_clrSpecialCaptionFrom);
    EXPECT_EQ(m_look->m_clrToolBarTo, m_look->m_clrSpecialCaptionTo);

    // Silver on Vista keeps the theme's accents but takes the fixed
    // customize colour; olive keeps both.
    MakeLook(Scheme::Silver);
    // The accents split off Blue alone, the customize colour splits off Blue and Silver together,
    // so the two replacements are decided by different conditions.
    EXPECT_EQ(Mix(kAccentPush, kAccentRadio, 1.3, 1, 1), m_look->m_clrAccentLight);
    EXPECT_EQ(RGB(7, 57, 142), m_look->m_clrCustomizeFrom);
    EXPECT_EQ(kExplorerGradient2, m_look->m_clrTasksPaneFrom);
    MakeLook(Scheme::Olive);
    EXPECT_EQ(Mix(kRadioBorderHint, ThemeBase(), 0.63, 1, 3), m_look->m_clrCustomizeFrom);
}

TEST_F(Look2003Colors, FailedThemeReadsKeepTheBaseColour) {
    // Only the push button's accent can be read (the scheme needs it).
    MakeLook(Scheme::Blue, FALSE);
    const COLORREF b = ThemeBase();
    // The radio accent and the frame fill could not be read, so the base takes their place in the
    // same formulas: Mix(push, radio, 1.3, 1, 1) becomes Mix(push, base, 1.3, 1, 1).
    EXPECT_EQ(Mix(kAccentPush, b, 1.3, 1, 1), m_look->m_clrAccentLight);
    EXPECT_EQ(Mix(kAccentPush, b, 1.55, 2, 1), m_look->m_clrHotTo);
    // Both inputs fall back here, yet the factor 0.84 is still applied. The replacement happens to
    // the inputs before the mix, and the result is not simply set to the base.
    EXPECT_EQ(Mix(b, b, 0.84, 1, 4), BrushColor(m_look->m_brFloatingFrame));
    EXPECT_EQ(Mix(b, b, 1.4, 1, 3), GetGlobalData().colorBarShadow);
    // Explorer-bar colours are taken from the theme without mixing, so a failed read shows up as
    // the plain base colour.
    EXPECT_EQ(b, m_look->m_clrTasksPaneTo);
    EXPECT_EQ(b, m_look->m_clrTasksPaneFrom);
    EXPECT_EQ(b, m_look->m_clrGroupFrame);
    EXPECT_EQ(b, m_look->m_clrSpecialGroupBack);
}

// Without a standard scheme the accents come from the look's ordinary highlight colours and the
// rest from the global bar colours. Other and None share every expectation here, so an active but
// unknown theme is treated like no theme.
TEST_F(Look2003Colors, OtherThemesAndNoThemeMixFromTheBarColours) {
    for (Scheme scheme : {Scheme::Other, Scheme::None}) {
        MakeLook(scheme);
        const char* name = SchemeName(scheme);
        const CRuzaSystemData& sys = GetGlobalData();
        // The global bar colours are the (theme's) system 3D colours.
        EXPECT_EQ(Face(), sys.colorBarFace) << name;
        EXPECT_EQ(Shadow(), sys.colorBarShadow) << name;
        EXPECT_EQ(Hilite3d(), sys.colorBarHighlight) << name;
        EXPECT_EQ(DarkShadow(), sys.colorBarDarkShadow) << name;
        EXPECT_EQ(Light(), sys.colorBarLight) << name;
        // The global face brush has to match the global face colour, since painting code may use
        // either.
        EXPECT_EQ(Face(), BrushColor(GetGlobalData().brushBarFace)) << name;

        // There is no accent to offer, and the getter hands the marker through unchanged. Callers
        // have to test for it before painting, as it is not a colour.
        EXPECT_EQ(kNone, m_look->m_clrAccentLight) << name;
        EXPECT_EQ(kNone, m_look->GetAccentLightColor()) << name;
        EXPECT_EQ(m_look->m_clrHighlight, m_look->m_clrHotTo) << name;
        EXPECT_EQ(m_look->m_clrHighlightPressed, m_look->m_clrHotFrom) << name;
        EXPECT_EQ(Scale(m_look->m_clrHotTo, 120), m_look->m_clrPressedTo) << name;
        EXPECT_EQ(Shadow(), m_look->m_clrCustomizeFrom) << name;
        EXPECT_EQ(Mix(Shadow(), Face(), 1.0, 1, 1), m_look->m_clrCustomizeTo) << name;
        EXPECT_EQ(Scale(m_look->m_clrToolBarFrom, 75), m_look->m_clrToolBarEdge) << name;
        EXPECT_EQ(Shadow(), m_look->m_clrGripperDots) << name;
        EXPECT_EQ(Shadow(), PenColor(m_look->m_penSeparator)) << name;
        // The caption bar parts from the customize pair here. In the standard schemes both have
        // the same ends; now the caption bar runs from the dark shadow to the shadow, while the
        // customize pair starts at the shadow.
        EXPECT_EQ(Shadow(), m_look->m_clrCaptionBarTo) << name;
        EXPECT_EQ(DarkShadow(), m_look->m_clrCaptionBarFrom) << name;
        EXPECT_EQ(m_look->m_clrHighlight, m_look->m_clrTodayMark) << name;
        EXPECT_EQ(m_look->m_clrHighlightBorder, m_look->m_clrTodayMarkEdge) << name;

        // Task panes from the bar colours.
        const COLORREF l = m_look->m_clrToolBarTo;
        EXPECT_EQ(m_look->m_clrFrameFrom, m_look->m_clrTasksPaneFrom) << name;
        EXPECT_EQ(l, m_look->m_clrTasksPaneTo) << name;
        // The group caption runs against the tasks pane: the frame colour is its To end and the
        // light toolbar colour its From end, the reverse of the pane above.
        EXPECT_EQ(m_look->m_clrFrameFrom, m_look->m_clrGroupCaptionTo) << name;
        EXPECT_EQ(l, m_look->m_clrGroupCaptionFrom) << name;
        EXPECT_EQ(Mix(Shadow(), Scale(Shadow(), 125), 1.0, 1, 1), m_look->m_clrSpecialCaptionFrom) << name;
        EXPECT_EQ(m_look->m_clrCustomizeTo, m_look->m_clrSpecialCaptionTo) << name;
        EXPECT_EQ(l, m_look->m_clrGroupSeparatorFrom) << name;
        EXPECT_EQ(l, m_look->m_clrGroupFrame) << name;
    }
}

TEST_F(Look2003Colors, StandardSchemesRewriteTheGlobalBarColours) {
    auto T = [](int index) { return SysColorTags::Tag(index); };
    const COLORREF b = ThemeBase();
    // The expected faces are blends of colours the scheme already has. Olive mixes its toolbar
    // start with its toolbar end. Silver mixes its toolbar start with its frame end, not its
    // toolbar end, and scales the result by 95. Blue mixes the menu highlight with the window
    // colour.
    const struct {
        Scheme scheme;
        COLORREF face;
    } cases[] = {
        {Scheme::Olive, Mix(Scale(b, 120), Mix(b, T(COLOR_WINDOW), 1.0, 2, 1), 1.0, 2, 1)},
        {Scheme::Silver,
         Scale(Mix(Mix(b, T(COLOR_BTNFACE), 0.75, 2, 1), Mix(b, T(COLOR_WINDOW), 1.03, 1, 1), 1.0, 1, 1), 95)},
        {Scheme::Blue, Mix(T(COLOR_MENUHILIGHT), T(COLOR_WINDOW), 1.0, 1, 1)},
    };
    for (const auto& c : cases) {
        MakeLook(c.scheme);
        const CRuzaSystemData& sys = GetGlobalData();
        const char* name = SchemeName(c.scheme);
        EXPECT_EQ(c.face, sys.colorBarFace) << name;
        // The lighter pair is scaled from the finished face, by 130 and 110, so the face has to be
        // settled before its relatives are.
        EXPECT_EQ(Scale(c.face, 130), sys.colorBarHighlight) << name;
        EXPECT_EQ(Scale(c.face, 110), sys.colorBarLight) << name;
        EXPECT_EQ(c.face, BrushColor(GetGlobalData().brushBarFace)) << name;
        // On its own the operation derives both shadows from the face;
        // the full update then gives them the customize colours.
        m_look->UpdateGlobalBarColors();
        // sys refers to the global record itself, so it shows the values just rewritten without
        // being fetched again. The dark shadow is the customize colour before the call and
        // Scale(face, 50) after it, which is why a lone call to this operation does not leave the
        // look's full set of colours in place.
        EXPECT_EQ(Scale(c.face, 70), sys.colorBarShadow) << name;
        EXPECT_EQ(Scale(c.face, 50), sys.colorBarDarkShadow) << name;
    }
}

// Each case starts from a complete Blue look and then takes the rich colours away, so the checks
// show which members are overwritten and not merely what a new look would hold.
TEST_F(Look2003Colors, EightBitsAndHighContrastKeepOnlyTheFallbackColours) {
    const struct {
        const char* name;
        int bits;
        BOOL black, white;
    } cases[] = {{"8 bits", 8, FALSE, FALSE}, {"black high contrast", 32, TRUE, FALSE},
                 {"white high contrast", 32, FALSE, TRUE}};
    for (const auto& c : cases) {
        MakeLook(Scheme::Blue);
        const COLORREF hotFrom = m_look->m_clrHotFrom;
        // The two high contrast cases keep the 32-bit screen, so their fall-back is caused by the
        // contrast flag alone.
        if (c.bits != 32) {
            SetScreenBits(c.bits);
        }
        SetHighContrast(c.black, c.white);
        const CRuzaSystemData& sys = GetGlobalData();
        // The bar colours are the button theme's, not the scheme's.
        EXPECT_EQ(Face(), sys.colorBarFace) << c.name;
        EXPECT_EQ(Light(), sys.colorBarLight) << c.name;
        // Both ends of the tasks pane gradient get the window colour, so the pane comes out as a
        // flat fill.
        EXPECT_EQ(Window(), m_look->m_clrTasksPaneFrom) << c.name;
        EXPECT_EQ(Window(), m_look->m_clrTasksPaneTo) << c.name;
        EXPECT_EQ(Face(), m_look->m_clrGroupCaptionFrom) << c.name;
        EXPECT_EQ(Face(), m_look->m_clrSpecialCaptionTo) << c.name;
        EXPECT_EQ(Window(), m_look->m_clrGroupSeparatorFrom) << c.name;
        EXPECT_EQ(Window(), m_look->m_clrSpecialGroupBack) << c.name;
        EXPECT_EQ(Shadow(), m_look->m_clrGroupFrame) << c.name;
        EXPECT_EQ(Shadow(), PenColor(m_look->m_penGroupFrame)) << c.name;
        EXPECT_EQ(Light(), m_look->m_clrToolBarTo) << c.name;
        EXPECT_EQ(Light(), m_look->m_clrFrameTo) << c.name;
        // The expand box pens leave the toolbar edge and take the global light and shadow colours
        // directly.
        EXPECT_EQ(Light(), PenColor(m_look->m_penExpandBoxLight)) << c.name;
        EXPECT_EQ(Shadow(), PenColor(m_look->m_penExpandBoxDark)) << c.name;
        EXPECT_EQ(Hilite3d(), m_look->GetImageHighlightColor()) << c.name;
        // Nothing else changes.
        EXPECT_EQ(hotFrom, m_look->m_clrHotFrom) << c.name;
        // The contrast flags and the screen settings live outside the look and would carry over,
        // so the next case would begin in fall-back and its saved hot colour would mean nothing.
        // The system colours are read again last, once the settings are back to normal.
        GetGlobalData().isBlackHighContrast = FALSE;
        GetGlobalData().isWhiteHighContrast = FALSE;
        TavSetScreenSettings(1920, 1080, 32, 96);
        GetGlobalData().UpdateSysColors();
    }
}

// Changing the theme's name does not alter the look by itself; OnUpdateSystemColors makes it read
// the scheme again and rewrite the global colours.
TEST_F(Look2003Colors, FollowsAThemeChangeAtTheNextUpdate) {
    MakeLook(Scheme::Blue);
    // Copied by value, because the update overwrites the global record.
    const COLORREF blueFace = GetGlobalData().colorBarFace;
    FakeThemeProvider::Get().SetThemeName(L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"HomeStead");
    // The log is emptied after the Blue look is made, so that the 20 closings counted at the end
    // belong to this one update.
    FakeThemeProvider::Get().ClearCalls();
    m_look->OnUpdateSystemColors();
    EXPECT_EQ(2, m_look->m_nColorScheme);
    EXPECT_NE(blueFace, GetGlobalData().colorBarFace);
    // The theme handles were closed and opened again.
    EXPECT_EQ(20, (int)FakeThemeProvider::Get().CallsOf("CloseThemeData").size());
}

// Made without a theme, so the values cannot come from one. Several are layout distances, and
// changing them shifts what the look draws or places in task panes.
TEST_F(Look2003Colors, ConstructorSettings) {
    MakeLook(Scheme::None);
    EXPECT_FALSE(m_look->IsTemporary());
    EXPECT_EQ(3, m_look->m_nMenuShadowDepth);
    EXPECT_FALSE(m_look->m_bShadowHighlightedImage);
    EXPECT_FALSE(m_look->m_bFadeInactiveImage);
    EXPECT_EQ(8, m_look->m_nVertMargin);
    EXPECT_EQ(8, m_look->m_nHorzMargin);
    EXPECT_EQ(8, m_look->m_nGroupVertOffset);
    EXPECT_EQ(18, m_look->m_nGroupCaptionHeight);
    EXPECT_EQ(3, m_look->m_nGroupCaptionHorzOffset);
    EXPECT_EQ(3, m_look->m_nGroupCaptionVertOffset);
    EXPECT_EQ(8, m_look->m_nTasksIconVertOffset);
    EXPECT_EQ(5, m_look->m_nTaskIconOffset);
    EXPECT_EQ(4, m_look->m_nTaskSpacing);
    EXPECT_TRUE(m_look->m_bActiveCaptions);
    EXPECT_TRUE(m_look->m_bGripperHighlight);
    EXPECT_TRUE(m_look->m_bGradientTabs);
    // Creatable by name.
    CRuntimeClass* runtime = RUNTIME_CLASS(CRuzaVisualManager2003);
    EXPECT_STREQ("CRuzaVisualManager2003", runtime->m_lpszClassName);
    // 0xFFFF is the schema MFC gives to classes that can be created dynamically but are not
    // declared for serialization.
    EXPECT_EQ(0xFFFFu, runtime->m_wSchema);
    EXPECT_TRUE(runtime->IsDerivedFrom(RUNTIME_CLASS(CRuzaVisualManagerXP)));
}

// Answers that differ from the plain visual manager are given as values; where the look defers to
// it, a base object is asked with the same arguments, so the test holds even if the base's own
// answer changes.
TEST_F(Look2003Colors, FixedAnswers) {
    MakeLook(Scheme::Blue);
    CRuzaToolBar toolbar;
    CRuzaMenuBar menuBar;
    EXPECT_TRUE(m_look->IsToolbarRoundShape(&toolbar));
    // The answer depends on which kind of bar is passed: an ordinary toolbar is round, a menu bar
    // is not.
    EXPECT_FALSE(m_look->IsToolbarRoundShape(&menuBar));
    EXPECT_EQ(m_look->m_clrPressedFrom, m_look->GetHighlightedColor(TRUE));
    EXPECT_EQ(m_look->m_clrHotFrom, m_look->GetHighlightedColor(FALSE));
    EXPECT_TRUE(m_look->IsTabHighlightSupported());
    EXPECT_FALSE(m_look->GetDockingTabsFrameOption());
    EXPECT_EQ(1, m_look->GetToolbarCustomizeButtonMargin());
    EXPECT_FALSE(m_look->IsOffsetPressedButton());
    CRuzaVisualManager base(TRUE);
    EXPECT_EQ(base.GetShowAllMenuItemsHeight(NULL, CSize(10, 10)) + 4,
              m_look->GetShowAllMenuItemsHeight(NULL, CSize(10, 10)));
    EXPECT_EQ(m_look->m_clrAccentLight, m_look->GetAuxLightColor());
    // The look returns the address of its own brush member. Callers borrow it and must not delete
    // it.
    EXPECT_EQ(&m_look->m_brToolBarTo, m_look->GetGridCaptionBrush(NULL));
    EXPECT_EQ(Window(), m_look->GetBaseWindowColor());
    CRuzaItemListCtrl flat;
    // A flat list gets the base's group and line colours even though the look has a full Blue
    // scheme.
    flat.m_bFlat = TRUE;
    EXPECT_EQ(base.GetItemListGroupColor(&flat), m_look->GetItemListGroupColor(&flat));
    EXPECT_EQ(base.GetItemListLineColor(&flat), m_look->GetItemListLineColor(&flat));
    EXPECT_EQ(GetGlobalData().colorBarText, m_look->GetAuxCaptionTextColor(NULL, FALSE));
    // Both start at zero so that a call which left either of them unset would fail the checks.
    COLORREF face = 0, shadow = 0;
    m_look->GetSmartDockingMarkerColors(face, shadow);
    EXPECT_EQ(RGB(228, 228, 228), face);
    EXPECT_EQ(RGB(181, 181, 181), shadow);

    // Flat gradients exactly when both pairs have equal ends.
    EXPECT_FALSE(m_look->IsFlatGradientLook());
    // Making only the hot pair equal must not be enough; the pressed pair has to follow. The
    // answer changes as soon as the members do, so it is worked out from them at the time of the
    // call.
    m_look->m_clrHotTo = m_look->m_clrHotFrom;
    EXPECT_FALSE(m_look->IsFlatGradientLook());
    m_look->m_clrPressedTo = m_look->m_clrPressedFrom;
    EXPECT_TRUE(m_look->IsFlatGradientLook());

    SetScreenBits(8);
    m_look->GetSmartDockingMarkerColors(face, shadow);
    EXPECT_EQ(GetGlobalData().colorBarFace, face);
    EXPECT_EQ(GetGlobalData().colorBarShadow, shadow);
    EXPECT_EQ(base.GetAuxCaptionTextColor(NULL, FALSE), m_look->GetAuxCaptionTextColor(NULL, FALSE));
}

// With white as every source, the hot and pressed ends are mixes of white with white. Their
// factors, 1.55 and 1.03, are above 1 and a channel cannot go past 255, so both pairs end up equal
// and the gradients vanish.
TEST_F(Look2003Colors, WhiteAccentsGiveAFlatGradientLook) {
    FakeThemeProvider& provider = FakeThemeProvider::Install();
    ScriptTheme(provider, Scheme::Blue);
    for (int part : {1, 2}) {
        provider.SetColor(L"BUTTON", part, 0, TMT_ACCENTCOLORHINT, RGB(255, 255, 255));
    }
    provider.SetColor(L"WINDOW", 18, 0, TMT_FILLCOLORHINT, RGB(255, 255, 255));
    // The look is created directly, after the white colours have been scripted, because the
    // constructor already reads the theme.
    m_look = new CRuzaVisualManager2003;
    EXPECT_TRUE(m_look->IsFlatGradientLook());
}

TEST_F(Look2003Colors, SmartDockingHighlightByScheme) {
    MakeLook(Scheme::None);
    CRuzaVisualManager base(TRUE);
    // Taken once with no theme active and then expected for Other, for None and again on an 8-bit
    // screen.
    const COLORREF baseAnswer = base.GetSmartDockingHighlightColor();
    const struct {
        Scheme scheme;
        COLORREF expected;
    } cases[] = {{Scheme::Blue, RGB(61, 123, 241)},
                 {Scheme::Olive, RGB(190, 146, 109)},
                 {Scheme::Silver, RGB(134, 130, 169)},
                 {Scheme::Other, baseAnswer},
                 {Scheme::None, baseAnswer}};
    for (const auto& c : cases) {
        MakeLook(c.scheme);
        EXPECT_EQ(c.expected, m_look->GetSmartDockingHighlightColor()) << SchemeName(c.scheme);
    }
    // The scheme is asked anew, and without rich colour the base answers.
    FakeThemeProvider::Get().SetThemeName(L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor");
    // The last look was made without a theme and has had no update since, yet it now answers as
    // Blue. This method does not rely on the stored scheme number, which changes only when the
    // look updates its colours.
    EXPECT_EQ(RGB(61, 123, 241), m_look->GetSmartDockingHighlightColor());
    SetScreenBits(8);
    EXPECT_EQ(baseAnswer, m_look->GetSmartDockingHighlightColor());
}

TEST_F(Look2003Colors, ToolTipParamsSetOnlyTheirEntries) {
    MakeLook(Scheme::Blue);
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaToolTipParams params;
    // The three flags are preset to the opposite of what the look should write, so a skipped entry
    // is noticed. The width 321 and the angle 33 are unlikely values that have to survive, as the
    // look must leave entries it does not own alone.
    params.m_bDrawIcon = FALSE;
    params.m_bRoundedCorners = FALSE;
    params.m_bDrawSeparator = TRUE;
    params.m_nMaxDescrWidth = 321;
    params.m_nGradientAngle = 33;
    EXPECT_TRUE(m_look->GetToolTipParams(params));
    EXPECT_TRUE(params.m_bDrawIcon);
    EXPECT_TRUE(params.m_bDrawDescription);
    EXPECT_TRUE(params.m_bRoundedCorners);
    EXPECT_TRUE(params.m_bBoldLabel);
    EXPECT_FALSE(params.m_bDrawSeparator);
    EXPECT_EQ(sys.colorBarHighlight, params.m_clrFill);
    EXPECT_EQ(sys.colorBarFace, params.m_clrFillGradient);
    EXPECT_EQ(sys.colorBarText, params.m_clrText);
    EXPECT_EQ(sys.colorBarShadow, params.m_clrBorder);
    EXPECT_EQ(321, params.m_nMaxDescrWidth);
    EXPECT_EQ(33, params.m_nGradientAngle);
    // The base body without rich colour: the record's defaults.
    SetScreenBits(8);
    EXPECT_TRUE(m_look->GetToolTipParams(params));
    // The same record is passed in again, so the width falling from 321 to 200 shows that the base
    // resets the whole record where the look changed single entries.
    EXPECT_EQ(200, params.m_nMaxDescrWidth);
    EXPECT_FALSE(params.m_bRoundedCorners);
}

TEST_F(Look2003Colors, PlannerColours) {
    MakeLook(Scheme::Blue);
    // White is a special case: it gives the button face, not a grey made by darkening.
    EXPECT_EQ(Face(), m_look->MakePlannerOffHoursColor(RGB(255, 255, 255)));
    // An ordinary colour darkens to 84 per cent of its lightness.
    const COLORREF color = RGB(200, 180, 150);
    double h = 0, s = 0, l = 0;
    CRuzaDrawManager::RGBToHLS(color, &h, &s, &l);
    // For RGB(200, 180, 150) the lightness is (200 + 150) / 2 / 255, about 0.69, and becomes about
    // 0.58, with hue and saturation kept. Mind the argument order: HLSToRGB takes the lightness
    // second, while RGBToHLS is given the saturation second.
    EXPECT_EQ(CRuzaDrawManager::HLSToRGB(h, l * 0.84, s), m_look->MakePlannerOffHoursColor(color));
    // Kept as the look has it: a fully saturated colour also turns its hue.
    const COLORREF saturated = RGB(0, 200, 255);
    CRuzaDrawManager::RGBToHLS(saturated, &h, &s, &l);
    ASSERT_EQ(1.0, s);
    // RGB(0, 200, 255) has lightness 0.5, which becomes 0.475, and a hue of about 193 degrees,
    // which becomes about 162, so the blue-leaning cyan moves towards green. The assertion before
    // it matters because this branch is taken only at a saturation of exactly 1.
    EXPECT_EQ(CRuzaDrawManager::HLSToRGB(h * 0.84, l * 0.95, s), m_look->MakePlannerOffHoursColor(saturated));

    CRuzaPlannerManagerCtrl planner;
    TestPlannerView view(&planner);
    EXPECT_EQ(RGB(255, 255, 213), m_look->GetPlannerBackColor(&view)) << "no own colour: the default item colour";
    // A missing view is allowed and gets the default item colour.
    EXPECT_EQ(RGB(255, 255, 213), m_look->GetPlannerBackColor(NULL));
    // The view has no colour of its own here: the back colour is read through it from the planner
    // control at each call, so setting it on the control is enough.
    planner.m_clrBackground = color;
    EXPECT_EQ(color, m_look->GetPlannerBackColor(&view));
    EXPECT_EQ(color, m_look->GetPlannerWorkingHoursColor(&view));
    EXPECT_EQ(m_look->MakePlannerOffHoursColor(color), m_look->GetPlannerOffHoursColor(&view));
    // Kept as the look has it: working-time lines take the darker
    // off-hours colour, the others the working-hours colour.
    const COLORREF offHours = m_look->GetPlannerOffHoursColor(&view);
    // The second argument chooses the colour to start from, the third how far it is darkened: TRUE
    // scales by 85, FALSE by 95.
    EXPECT_EQ(Scale(offHours, 85), m_look->GetPlannerHourLineColor(&view, TRUE, TRUE));
    EXPECT_EQ(Scale(offHours, 95), m_look->GetPlannerHourLineColor(&view, TRUE, FALSE));
    EXPECT_EQ(Scale(color, 85), m_look->GetPlannerHourLineColor(&view, FALSE, TRUE));
    SetScreenBits(8);
    CRuzaVisualManager base(TRUE);
    // On an 8-bit screen the base's line colour is expected, even though the planner still has its
    // own background set.
    EXPECT_EQ(base.GetPlannerHourLineColor(&view, TRUE, TRUE), m_look->GetPlannerHourLineColor(&view, TRUE, TRUE));
}
