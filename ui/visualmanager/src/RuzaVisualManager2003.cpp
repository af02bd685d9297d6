// The gradient look: its colour scheme, the operations it adds and the fixed
// answers of its queries.
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerView.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaToolTipParams.h"
#include "ui/visualmanager/src/BaseLookPaint.h"
#include "ui/visualmanager/src/Look2003Paint.h"

IMPLEMENT_DYNCREATE(CRuzaVisualManager2003, CRuzaVisualManagerXP)

namespace look2003 {


// Theme parts read for the accent colours.
constexpr int kButtonPartRadio = 2;
constexpr int kButtonStatePushDefaulted = 5;
constexpr int kWindowPartFrameBottom = 18;
// Explorer-bar parts.
constexpr int kExplorerPartBackground = 0;
constexpr int kExplorerPartNormalGroupHead = 5;
constexpr int kExplorerPartSpecialGroupBackground = 9;
constexpr int kExplorerPartSpecialGroupHead = 12;

// The wrapper object stays in place and only its handle changes, so a CBrush pointer handed out
// earlier remains usable, while a raw HBRUSH taken from it goes stale. The brush must not be
// selected into a DC during the call, because GDI does not delete a selected brush properly.
void RecreateBrush(CBrush& brush, COLORREF clr) {
    brush.DeleteObject();
    brush.CreateSolidBrush(clr);
}

// Follows the same rule as RecreateBrush. If the creation fails the wrapper is left without a
// handle, and look2003::LineWithPen then draws nothing with it.
void RecreatePen(CPen& pen, COLORREF clr) {
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, clr);
}

// These three schemes get colours tuned to them. Any other value, including WinXpTheme_None, takes
// the generic path built from the bar colours.
BOOL IsStandard(int scheme) {
    return scheme == CRuzaWinXPThemeManager::WinXpTheme_Blue || scheme == CRuzaWinXPThemeManager::WinXpTheme_Olive ||
           scheme == CRuzaWinXPThemeManager::WinXpTheme_Silver;
}

}  // namespace look2003

// The colours start at kNoColor and receive values from the Update2003Colors call that ends the
// body. Because both ends of the hot gradient and both ends of the pressed one start equal,
// IsFlatGradientLook would answer TRUE until a scheme is computed.
CRuzaVisualManager2003::CRuzaVisualManager2003()
    : CRuzaVisualManagerXP(FALSE),
      m_nColorScheme(WinXpTheme_None),
      m_clrFrameFrom(kNoColor),
      m_clrFrameTo(kNoColor),
      m_clrToolBarFrom(kNoColor),
      m_clrToolBarTo(kNoColor),
      m_clrImageHighlight(kNoColor),
      m_clrVertToolBarFrom(kNoColor),
      m_clrVertToolBarTo(kNoColor),
      m_clrCustomizeFrom(kNoColor),
      m_clrCustomizeTo(kNoColor),
      m_clrToolBarEdge(kNoColor),
      m_clrAccentLight(kNoColor),
      m_clrHotTo(kNoColor),
      m_clrHotFrom(kNoColor),
      m_clrPressedTo(kNoColor),
      m_clrPressedFrom(kNoColor),
      m_clrCheckedTo(kNoColor),
      m_clrCheckedFrom(kNoColor),
      m_clrGripperDots(kNoColor),
      m_clrCaptionBarTo(kNoColor),
      m_clrCaptionBarFrom(kNoColor),
      m_clrTasksPaneFrom(kNoColor),
      m_clrTasksPaneTo(kNoColor),
      m_clrGroupCaptionTo(kNoColor),
      m_clrGroupCaptionFrom(kNoColor),
      m_clrSpecialCaptionFrom(kNoColor),
      m_clrSpecialCaptionTo(kNoColor),
      m_clrGroupSeparatorTo(kNoColor),
      m_clrGroupSeparatorFrom(kNoColor),
      m_clrSpecialGroupBack(kNoColor),
      m_clrGroupFrame(kNoColor),
      m_clrSelectAllMarker(kNoColor),
      m_clrTodayMark(kNoColor),
      m_clrTodayMarkEdge(kNoColor),
      m_bStandardScheme(FALSE),
      m_bGripperHighlight(TRUE),
      m_bGradientTabs(TRUE),
      m_clrBarSeparator(kNoColor) {
    // These members belong to a base class, so they cannot stand in the initializer list and are
    // assigned after the base constructors have run. CRuzaVisualManager starts the two pane
    // margins at 12 and the group caption height at 25; this look tightens them to 8 and 18.
    m_nMenuShadowDepth = 3;
    m_bShadowHighlightedImage = FALSE;
    m_bFadeInactiveImage = FALSE;
    m_nVertMargin = 8;
    m_nHorzMargin = 8;
    m_nGroupVertOffset = 8;
    m_nGroupCaptionHeight = 18;
    m_nGroupCaptionHorzOffset = 3;
    m_nGroupCaptionVertOffset = 3;
    m_nTasksIconVertOffset = 8;  // tasks horizontal inset
    m_nTaskIconOffset = 5;
    m_nTaskSpacing = 4;
    m_bActiveCaptions = TRUE;

    // This look's scheme, not a derived look's: this object is not finished.
    Update2003Colors();
}

CRuzaVisualManager2003::~CRuzaVisualManager2003() {
    // The pen and brush wrappers release their handles.
}

// Uses the theme's version of a system colour only if there is both an open theme and a loaded
// function for it. In all other cases it returns the plain system colour, so callers may pass a
// NULL theme handle.
COLORREF CRuzaVisualManager2003::GetThemeSysColor(HTHEME theme, int index) const {
    if (theme != NULL && m_pfGetThemeSysColor != NULL) {
        return m_pfGetThemeSysColor(theme, index);
    }
    return ::GetSysColor(index);
}

COLORREF CRuzaVisualManager2003::ThemeColor(HTHEME theme, int part, int state, int property,
                                            COLORREF clrFallback) const {
    // A read that fails keeps the fallback rather than an undefined value.
    COLORREF clr = clrFallback;
    if (!GetThemeColorSafe(theme, part, state, property, clr)) {
        return clrFallback;
    }
    return clr;
}

// ---------------------------------------------------------------- colour scheme

void CRuzaVisualManager2003::OnUpdateSystemColors() {
    Update2003Colors();
}

// The order of steps matters: the themes are opened first, the scheme is read next, then the
// global bar colours are written, and the inherited look updates from those. Only after that can
// this look derive its own colours, since it reads members and system data filled in by the
// earlier steps.
void CRuzaVisualManager2003::Update2003Colors() {
    OpenThemes();
    m_nColorScheme = GetWinXPColorScheme();
    // Has to be set before UpdateGlobalBarColors and GetBaseThemeColor run, as both choose their
    // path by this flag.
    m_bStandardScheme = look2003::IsStandard(m_nColorScheme);
    UpdateGlobalBarColors();
    // The flat scheme sees the bar colours written above and mixes from
    // this look's base window colour.
    CRuzaVisualManagerXP::OnUpdateSystemColors();

    // On this path the function ends early, and the members that ComputeFallbackColors does not
    // write keep the values they had.
    if (!IsRichColor()) {
        ComputeFallbackColors();
        return;
    }
    // This is a reference and not a copy. ComputeStandardSchemeColors rewrites the global bar
    // shadows, and the reads further down, such as the slider tic colour, are meant to see the
    // rewritten values.
    const CRuzaSystemData& sys = GetGlobalData();
    const COLORREF clrBase = GetBaseThemeColor();
    // Must come before the branch below: both arms read m_clrToolBarFrom, and the standard arm
    // also reads m_clrVertToolBarTo.
    ComputeSchemeColors(clrBase);

    COLORREF clrSeparator = kNoColor;
    COLORREF clrTodayEdge = kNoColor;
    if (m_bStandardScheme) {
        ComputeStandardSchemeColors(clrBase, clrSeparator, clrTodayEdge);
    } else {
        // Without a standard scheme there are no accent colours to read, so the hot gradient runs
        // between the two inherited highlight colours, and the separator, gripper and caption
        // colours come from the bar shadows.
        m_clrAccentLight = kNoColor;
        m_clrHotTo = m_clrHighlight;
        m_clrHotFrom = m_clrHighlightPressed;
        m_clrPressedTo = look2003::Scale(m_clrHotTo, 120);
        m_clrCustomizeFrom = sys.colorBarShadow;
        m_clrCustomizeTo = look2003::Mix(sys.colorBarShadow, sys.colorBarFace, 1.0, 1, 1);
        m_clrToolBarEdge = look2003::Scale(m_clrToolBarFrom, 75);
        m_clrGripperDots = sys.colorBarShadow;
        clrSeparator = sys.colorBarShadow;
        m_clrCaptionBarTo = sys.colorBarShadow;
        m_clrCaptionBarFrom = sys.colorBarDarkShadow;
        m_clrTodayMark = m_clrHighlight;
        clrTodayEdge = m_clrHighlightBorder;
    }

    // Neighbouring states share an end colour: m_clrPressedFrom and m_clrCheckedTo both end up
    // equal to m_clrHotFrom. The assignments must stay in this order, as the second reads the
    // result of the first.
    m_clrPressedFrom = m_clrHotFrom;
    m_clrCheckedTo = m_clrPressedFrom;
    m_clrCheckedFrom = look2003::Scale(m_clrPressedTo, 120);
    look2003::RecreateBrush(m_brFaceLight, m_clrToolBarTo);
    look2003::RecreatePen(m_penBarHighlight, sys.colorBarHighlight);
    look2003::RecreateBrush(m_brBarFace, sys.colorBarFace);
    look2003::RecreateBrush(m_brToolBarTo, m_clrToolBarTo);
    // The separator pen takes the scheme's colour; the flat look's
    // separator colour keeps its value.
    m_clrBarSeparator = clrSeparator;
    look2003::RecreatePen(m_penSeparator, m_clrBarSeparator);
    m_clrImageHighlight = look2003::Mix(m_clrToolBarFrom, m_clrToolBarTo, 0.92, 1, 1);
    look2003::RecreatePen(m_penToolBarEdge, m_clrToolBarEdge);
    // The base look leaves this at -1; from here on GetPopupShadowColor returns a real colour.
    m_clrPopupShadow = sys.colorBarFace;

    // Runs after the frame, toolbar and customize colours are final, because its second path is
    // built from them. The group frame, separator and special group colours that it sets are read
    // immediately below.
    ComputeTasksPaneColors();

    look2003::RecreatePen(m_penGroupFrame, m_clrGroupFrame);
    // The darker end of a gradient, where a dark text reads worst.
    auto darker = [](COLORREF a, COLORREF b) {
        // Nested calls reduce several backs to the single worst one for a dark text, so one
        // contrast check can stand for all of them.
        return WorseBack(baselook::kBlack, a, b);
    };
    // A hot task's text is the highlight, moved only where it reads below
    // the least contrast on a group's back (a plain or a special group's).
    const COLORREF groupBack = darker(darker(m_clrGroupSeparatorFrom, m_clrGroupSeparatorTo),
                                      darker(m_clrSpecialGroupBack, m_clrSpecialCaptionTo));
    m_clrTaskHotText = ReadableOn(sys.colorHighlight, groupBack, baselook::kLeastTextContrast);
    // The expand box gets its light and dark edges from one colour, scaled to 210 and 75 per cent,
    // so both follow the toolbar edge when the scheme changes.
    look2003::RecreatePen(m_penExpandBoxLight, look2003::Scale(m_clrToolBarEdge, 210));
    look2003::RecreatePen(m_penExpandBoxDark, look2003::Scale(m_clrToolBarEdge, 75));
    // Replaces the bright yellow RGB(255, 255, 0) of the base colours with a pale one. It has to
    // follow the inherited update above, so that the base value cannot overwrite it.
    m_clrPlannerDefaultItem = RGB(255, 255, 213);
    m_clrTodayMarkEdge = clrTodayEdge;
    look2003::RecreatePen(m_penTodayMarkEdge, m_clrTodayMarkEdge);
    m_clrDockingScrollButton = m_clrFrameFrom;
    m_clrSelectAllMarker = m_clrHighlightPressed;
    m_clrSliderTic = sys.colorBarDarkShadow;
    // Idle tabs stand on the toolbar band's gradient: their text is moved
    // only where it reads below the least contrast on its darker end.
    m_clrInactiveTabText =
        ReadableOn(m_clrInactiveTabText, darker(m_clrToolBarFrom, m_clrToolBarTo), baselook::kLeastTextContrast);
}

// The four base colours: the toolbar and frame bands, by scheme.
void CRuzaVisualManager2003::ComputeSchemeColors(COLORREF clrBase) {
    // These four colours are read through the window theme, and fall back to the plain system
    // colours when that theme is not open.
    const COLORREF clrWindow = GetThemeSysColor(m_hThemeWindow, COLOR_WINDOW);
    const COLORREF clrFace = GetThemeSysColor(m_hThemeWindow, COLOR_BTNFACE);
    const COLORREF clrHighlight = GetThemeSysColor(m_hThemeWindow, COLOR_BTNHIGHLIGHT);
    const COLORREF clrLight = GetThemeSysColor(m_hThemeWindow, COLOR_3DLIGHT);
    switch (m_nColorScheme) {
    case WinXpTheme_Olive:
        m_clrToolBarFrom = look2003::Scale(clrBase, 120);
        // The last two arguments are the weights of the two colours: here one part base to three
        // parts face. The number before them is the lightness factor applied to the mix.
        m_clrFrameFrom = look2003::Mix(clrBase, clrFace, 0.87, 1, 3);
        m_clrToolBarTo = look2003::Mix(clrBase, clrWindow, 1.0, 2, 1);
        m_clrFrameTo = look2003::Mix(clrBase, clrWindow, 1.03, 1, 1);
        break;
    case WinXpTheme_Silver:
        m_clrToolBarFrom = look2003::Mix(clrBase, clrFace, 0.75, 2, 1);
        m_clrFrameFrom = look2003::Scale(clrBase, 120);
        m_clrToolBarTo = look2003::Mix(clrBase, clrHighlight, 0.98, 1, 1);
        m_clrFrameTo = look2003::Mix(clrBase, clrWindow, 1.03, 1, 1);
        break;
    case WinXpTheme_Blue:
        m_clrToolBarFrom = look2003::Mix(clrBase, clrFace, 0.93, 2, 1);
        m_clrFrameFrom = look2003::Mix(clrBase, clrLight, 0.99, 2, 1);
        m_clrToolBarTo = look2003::Mix(clrBase, clrWindow, 1.03, 1, 1);
        m_clrFrameTo = m_clrToolBarTo;
        break;
    // Differs from the blue case only in the light end of the toolbar: the window colour weighs 4
    // to 1 instead of 1 to 1, with a factor of 1.0 instead of 1.03. The frame again shares that
    // light end.
    default:
        m_clrToolBarFrom = look2003::Mix(clrBase, clrFace, 0.93, 2, 1);
        m_clrFrameFrom = look2003::Mix(clrBase, clrLight, 0.99, 2, 1);
        m_clrToolBarTo = look2003::Mix(clrBase, clrWindow, 1.0, 1, 4);
        m_clrFrameTo = m_clrToolBarTo;
        break;
    }
    // Vertical toolbars run the gradient the other way round: they start from the horizontal
    // band's end colour and finish at its start colour, taken at 98 per cent.
    m_clrVertToolBarFrom = m_clrToolBarTo;
    m_clrVertToolBarTo = look2003::Scale(m_clrToolBarFrom, 98);
}

// Accent, customize and caption colours of the blue, olive and silver
// schemes; they also rewrite the global bar shadows.
void CRuzaVisualManager2003::ComputeStandardSchemeColors(COLORREF clrBase, COLORREF& clrSeparator,
                                                         COLORREF& clrTodayEdge) {
    // Not const, unlike in the caller: the bar shadow colours are written through this reference
    // below.
    CRuzaSystemData& sys = GetGlobalData();
    const BOOL blue = m_nColorScheme == WinXpTheme_Blue;
    const BOOL silver = m_nColorScheme == WinXpTheme_Silver;

    COLORREF clrAccent1 = 0;
    COLORREF clrAccent2 = 0;
    COLORREF clrAccent3 = 0;
    // Blue on Vista or later uses fixed accents instead of asking the theme. The first two are
    // equal there, so the weights between them make no difference and only the lightness factor
    // separates m_clrAccentLight (1.3) from m_clrHotFrom (1.03).
    if (blue && sys.isWindowsVistaOrLater) {
        clrAccent1 = clrAccent2 = RGB(250, 196, 88);
        clrAccent3 = RGB(228, 93, 61);
    } else {
        // Each hint that the theme does not supply falls back to clrBase, so the mixes below still
        // have usable input.
        clrAccent1 = ThemeColor(m_hThemeButton, look2003::kButtonPartPush, 0, TMT_ACCENTCOLORHINT, clrBase);
        clrAccent2 = ThemeColor(m_hThemeButton, look2003::kButtonPartRadio, 0, TMT_ACCENTCOLORHINT, clrBase);
        clrAccent3 = ThemeColor(m_hThemeWindow, look2003::kWindowPartFrameBottom, 0, TMT_FILLCOLORHINT, clrBase);
    }
    m_clrAccentLight = look2003::Mix(clrAccent1, clrAccent2, 1.3, 1, 1);
    m_clrHotTo = look2003::Mix(clrAccent1, clrAccent3, 1.55, 2, 1);
    m_clrHotFrom = look2003::Mix(clrAccent1, clrAccent2, 1.03, 2, 1);
    // Weights the third accent 2 to 1, the reverse of the hot colour above, and with a lower
    // lightness factor (1.03 against 1.55), so that a pressed button stands apart from a hot one.
    m_clrPressedTo = look2003::Mix(clrAccent1, clrAccent3, 1.03, 1, 2);

    COLORREF clrHint = ThemeColor(m_hThemeButton, look2003::kButtonPartRadio, 0, TMT_BORDERCOLORHINT, clrBase);
    look2003::RecreateBrush(m_brFloatingFrame, look2003::Mix(clrHint, clrBase, 0.84, 1, 4));

    if (m_nColorScheme == WinXpTheme_Olive) {
        m_clrCustomizeFrom = look2003::Mix(clrHint, clrBase, 0.63, 1, 3);
        // The border hint is replaced only after m_clrCustomizeFrom has used it. Both branches
        // leave the push button's accent hint in clrHint, because the bar shadow further down is
        // mixed from it.
        clrHint = ThemeColor(m_hThemeButton, look2003::kButtonPartPush, look2003::kButtonStatePushDefaulted,
                             TMT_ACCENTCOLORHINT, clrBase);
        m_clrCustomizeTo = look2003::Mix(clrHint, clrBase, 1.2, 1, 3);
    } else {
        m_clrCustomizeFrom =
            sys.isWindowsVistaOrLater ? RGB(7, 57, 142) : look2003::Scale(sys.colorActiveCaption, 60);
        // Built from m_clrCustomizeFrom, which therefore has to be set first, at three parts to
        // one of the base colour. Blue brightens the mix by 1.61; silver leaves it as it is.
        m_clrCustomizeTo = look2003::Mix(m_clrCustomizeFrom, clrBase, blue ? 1.61 : 1.0, 3, 1);
        clrHint = ThemeColor(m_hThemeButton, look2003::kButtonPartPush, look2003::kButtonStatePushDefaulted,
                             TMT_ACCENTCOLORHINT, clrBase);
    }

    // The colours of the global system data, seen by every control.
    sys.colorBarDarkShadow = m_clrCustomizeFrom;
    // Silver keeps the shadow that UpdateGlobalBarColors wrote, 70 per cent of its bar face.
    if (!silver) {
        sys.colorBarShadow = look2003::Mix(clrHint, clrBase, 1.4, 1, 3);
    }

    m_clrToolBarEdge = look2003::Scale(m_clrToolBarFrom, silver ? 80 : 50);
    // The scaling builds on an earlier one: m_clrVertToolBarTo is already 98 per cent of
    // m_clrToolBarFrom, so the dots come to about 39 per cent of it (0.98 x 0.40), and the
    // separator below to about 79 per cent.
    m_clrGripperDots = look2003::Scale(m_clrVertToolBarTo, 40);
    // Overwrites the inherited highlight border, so this must run after the inherited colour
    // update.
    m_clrHighlightBorder = m_clrGripperDots;
    m_clrMenuBorder = look2003::Scale(clrBase, 80);
    clrSeparator = look2003::Scale(m_clrVertToolBarTo, 81);

    m_clrCaptionBarFrom = m_clrCustomizeFrom;
    m_clrCaptionBarTo = m_clrCustomizeTo;
    m_clrTodayMark = RGB(249, 203, 95);
    clrTodayEdge = RGB(187, 85, 3);

    // Slightly off the window colour: a white channel of 255 becomes about 245. The brush made
    // from it has to be renewed together with it.
    m_clrMenuBackground = CRuzaDrawManager::ScaleColorChannels(sys.colorWindow, 0.96, 0.96, 0.96);
    look2003::RecreateBrush(m_brMenuBackground, m_clrMenuBackground);
}

// Takes the colours from the explorer-bar theme if one is open under a standard scheme, and
// otherwise reuses the frame, toolbar and customize colours already computed. Both paths fill the
// same set of members, so the drawing code need not know which one ran.
void CRuzaVisualManager2003::ComputeTasksPaneColors() {
    const CRuzaSystemData& sys = GetGlobalData();
    if (m_bStandardScheme && m_hThemeExplorerBar != NULL) {
        const COLORREF clrBase = GetBaseThemeColor();
        auto explorer = [this, clrBase](int part, int property) {
            return ThemeColor(m_hThemeExplorerBar, part, 0, property, clrBase);
        };
        // The theme's first gradient colour goes to the finishing end and its second to the
        // starting end, so the direction is reversed. Keep the pair crossed when changing either
        // line.
        m_clrTasksPaneTo = explorer(look2003::kExplorerPartBackground, TMT_GRADIENTCOLOR1);
        m_clrTasksPaneFrom = explorer(look2003::kExplorerPartBackground, TMT_GRADIENTCOLOR2);
        m_clrGroupCaptionTo = explorer(look2003::kExplorerPartNormalGroupHead, TMT_FILLCOLOR);
        m_clrSpecialCaptionFrom = explorer(look2003::kExplorerPartSpecialGroupHead, TMT_FILLCOLOR);
        m_clrSpecialCaptionTo = m_clrGroupCaptionTo;
        m_clrGroupSeparatorTo = explorer(look2003::kExplorerPartNormalGroupHead, TMT_FILLCOLOR);
        // Equal ends make this gradient a single solid colour.
        m_clrGroupSeparatorFrom = m_clrGroupSeparatorTo;
        m_clrSpecialGroupBack = explorer(look2003::kExplorerPartSpecialGroupBackground, TMT_FILLCOLORHINT);
        m_clrGroupFrame = explorer(look2003::kExplorerPartNormalGroupHead, TMT_BORDERCOLOR);
        m_clrGroupCaptionFrom = m_clrGroupFrame;
        // Here the pane and the special caption follow the toolbar and frame bands instead of the
        // theme, while the normal caption, separator and group frame keep the theme colours read
        // above.
        if (m_nColorScheme == WinXpTheme_Blue && sys.isWindowsVistaOrLater) {
            m_clrTasksPaneFrom = m_clrFrameFrom;
            m_clrTasksPaneTo = m_clrFrameTo;
            m_clrSpecialCaptionFrom = m_clrToolBarFrom;
            m_clrSpecialCaptionTo = m_clrToolBarTo;
        }
        return;
    }
    m_clrTasksPaneFrom = m_clrFrameFrom;
    m_clrTasksPaneTo = m_clrToolBarTo;
    m_clrGroupCaptionTo = m_clrFrameFrom;
    m_clrGroupCaptionFrom = m_clrToolBarTo;
    m_clrSpecialCaptionFrom = look2003::Mix(m_clrCustomizeFrom, look2003::Scale(sys.colorBarShadow, 125), 1.0, 1, 1);
    m_clrSpecialCaptionTo = m_clrCustomizeTo;
    m_clrGroupSeparatorTo = m_clrToolBarTo;
    m_clrGroupSeparatorFrom = m_clrToolBarTo;
    m_clrSpecialGroupBack = m_clrToolBarTo;
    m_clrGroupFrame = m_clrToolBarTo;
}

// 8 bits per pixel or high contrast: the few colours the drawing that is
// left to this look uses; everything else falls back to the flat look.
void CRuzaVisualManager2003::ComputeFallbackColors() {
    // The gradient pairs are set to equal ends, so code that draws them as gradients produces a
    // solid fill.
    const CRuzaSystemData& sys = GetGlobalData();
    m_clrTasksPaneFrom = m_clrTasksPaneTo = sys.colorWindow;
    m_clrGroupCaptionTo = m_clrGroupCaptionFrom = sys.colorBarFace;
    m_clrSpecialCaptionFrom = m_clrSpecialCaptionTo = sys.colorBarFace;
    m_clrGroupSeparatorTo = m_clrGroupSeparatorFrom = sys.colorWindow;
    m_clrSpecialGroupBack = sys.colorWindow;
    m_clrGroupFrame = sys.colorButtonShadow;
    m_clrToolBarTo = m_clrFrameTo = sys.colorBarLight;
    look2003::RecreatePen(m_penGroupFrame, m_clrGroupFrame);
    look2003::RecreatePen(m_penExpandBoxLight, sys.colorButtonLight);
    look2003::RecreatePen(m_penExpandBoxDark, sys.colorButtonShadow);
    m_clrImageHighlight = sys.colorButtonHighlight;
    // The flat look's separator pen stays as that look made it.
    m_clrBarSeparator = m_clrSeparator;
}

// For a standard scheme one face colour is worked out and the other four are scaled from it: a
// channel of 180 gives 126 for the shadow, 234 for the highlight, 90 for the dark shadow and 198
// for the light colour. Otherwise the five are read from the theme or the system.
void CRuzaVisualManager2003::UpdateGlobalBarColors() {
    CRuzaSystemData& sys = GetGlobalData();
    if (IsRichColor() && m_bStandardScheme) {
        const COLORREF clrBase = GetBaseThemeColor();
        const COLORREF clrWindow = GetThemeSysColor(m_hThemeWindow, COLOR_WINDOW);
        COLORREF clrFace = 0;
        switch (m_nColorScheme) {
        case WinXpTheme_Olive:
            // Repeats the formulas that ComputeSchemeColors uses for the two ends of the olive
            // toolbar, because the members themselves are not computed until later. A change to
            // one place has to be made in the other.
            clrFace = look2003::Mix(look2003::Scale(clrBase, 120), look2003::Mix(clrBase, clrWindow, 1.0, 2, 1), 1.0,
                                    2, 1);
            break;
        case WinXpTheme_Silver: {
            // The same mix as the silver m_clrToolBarFrom; the colour blended with it below is the
            // formula of the silver m_clrFrameTo.
            const COLORREF clrDark = look2003::Mix(clrBase, GetThemeSysColor(m_hThemeWindow, COLOR_BTNFACE), 0.75, 2,
                                                   1);
            clrFace = look2003::Scale(look2003::Mix(clrDark, look2003::Mix(clrBase, clrWindow, 1.03, 1, 1), 1.0, 1, 1),
                                      95);
            break;
        }
        // Only blue arrives here, since the enclosing test lets through just the three standard
        // schemes.
        default:
            clrFace = look2003::Mix(GetThemeSysColor(m_hThemeWindow, COLOR_MENUHILIGHT), clrWindow, 1.0, 1, 1);
            break;
        }
        sys.colorBarFace = clrFace;
        // A first value: ComputeStandardSchemeColors later replaces the dark shadow, and also this
        // shadow unless the scheme is silver.
        sys.colorBarShadow = look2003::Scale(clrFace, 70);
        sys.colorBarHighlight = look2003::Scale(clrFace, 130);
        sys.colorBarDarkShadow = look2003::Scale(clrFace, 50);
        sys.colorBarLight = look2003::Scale(clrFace, 110);
    } else {
        sys.colorBarFace = GetThemeSysColor(m_hThemeButton, COLOR_BTNFACE);
        sys.colorBarShadow = GetThemeSysColor(m_hThemeButton, COLOR_BTNSHADOW);
        sys.colorBarHighlight = GetThemeSysColor(m_hThemeButton, COLOR_BTNHIGHLIGHT);
        sys.colorBarDarkShadow = GetThemeSysColor(m_hThemeButton, COLOR_3DDKSHADOW);
        sys.colorBarLight = GetThemeSysColor(m_hThemeButton, COLOR_3DLIGHT);
    }
    // Done after both branches, so the shared brush matches the face colour whichever path was
    // taken.
    look2003::RecreateBrush(sys.brushBarFace, sys.colorBarFace);
}

// Outside the standard schemes, or without a window theme, the answer is the global bar face, so
// it depends on UpdateGlobalBarColors having run before.
COLORREF CRuzaVisualManager2003::GetBaseThemeColor() {
    if (m_bStandardScheme && m_hThemeWindow != NULL) {
        return GetThemeSysColor(m_hThemeWindow, COLOR_MENUHILIGHT);
    }
    return GetGlobalData().colorBarFace;
}

// Checks the pen against m_clrBarSeparator at the time of use and renews it if it has no handle,
// cannot be read or holds another colour. The pen remains a member of this object: the caller must
// not delete it or keep it beyond the manager's life.
CPen* CRuzaVisualManager2003::BarSeparatorPen() {
    LOGPEN logPen = {};
    if (m_penSeparator.GetSafeHandle() == NULL || !m_penSeparator.GetLogPen(&logPen) ||
        logPen.lopnColor != m_clrBarSeparator) {
        look2003::RecreatePen(m_penSeparator, m_clrBarSeparator);
    }
    return &m_penSeparator;
}

// ---------------------------------------------------------------- fixed answers

BOOL CRuzaVisualManager2003::IsWinXPThemeActive() const {
    return m_hThemeWindow != NULL;
}

// Worked out from the colours and not fixed: it is TRUE when the two ends match in both the hot
// and the pressed gradient, so that neither would show any change of colour.
BOOL CRuzaVisualManager2003::IsFlatGradientLook() const {
    return m_clrHotTo == m_clrHotFrom && m_clrPressedTo == m_clrPressedFrom;
}

COLORREF CRuzaVisualManager2003::GetImageHighlightColor() {
    return m_clrImageHighlight;
}

// A NULL bar counts as round. Menu bars, and classes derived from them, are the exception.
BOOL CRuzaVisualManager2003::IsToolbarRoundShape(CRuzaToolBar* bar) {
    return bar == NULL || !bar->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar));
}

COLORREF CRuzaVisualManager2003::GetHighlightedColor(BOOL pressed) {
    return pressed ? m_clrPressedFrom : m_clrHotFrom;
}

BOOL CRuzaVisualManager2003::IsTabHighlightSupported() {
    return TRUE;
}

// The return type is int, so this is 0, against the 1 of the base look.
int CRuzaVisualManager2003::GetDockingTabsFrameOption() {
    return FALSE;
}

int CRuzaVisualManager2003::GetToolbarCustomizeButtonMargin() const {
    return 1;
}

BOOL CRuzaVisualManager2003::IsOffsetPressedButton() const {
    return FALSE;
}

// The qualified call goes to the base look directly, passing over CRuzaVisualManagerXP, and adds 4
// pixels: a base height of 20 becomes 24.
int CRuzaVisualManager2003::GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault) {
    constexpr int kExtraHeight = 4;
    return CRuzaVisualManager::GetShowAllMenuItemsHeight(pDC, sizeDefault) + kExtraHeight;
}

COLORREF CRuzaVisualManager2003::GetAuxLightColor() {
    return m_clrAccentLight;
}

// The toolbar brush is made only with the full scheme, so an object that has never computed one
// answers with the inherited bar background brush. In both cases the brush is a member and must
// not be deleted by the caller.
CBrush* CRuzaVisualManager2003::GetGridCaptionBrush(CRuzaGridCtrl*) {
    return m_brToolBarTo.GetSafeHandle() != NULL ? &m_brToolBarTo : &m_brBarBackground;
}

COLORREF CRuzaVisualManager2003::GetBaseWindowColor() {
    return GetThemeSysColor(m_hThemeWindow, COLOR_WINDOW);
}

// Restores the base look's answer by calling it directly, which bypasses CRuzaVisualManagerXP;
// GetItemListLineColor does the same.
COLORREF CRuzaVisualManager2003::GetItemListGroupColor(CRuzaItemListCtrl* list) {
    return CRuzaVisualManager::GetItemListGroupColor(list);
}

COLORREF CRuzaVisualManager2003::GetItemListLineColor(CRuzaItemListCtrl* list) {
    return CRuzaVisualManager::GetItemListLineColor(list);
}

BOOL CRuzaVisualManager2003::OnDrawPushButtonWinXP(CDC* pDC, CRect rect, CRuzaButton* button, UINT state) {
    return DrawPushButton(pDC, rect, button, state);
}

BOOL CRuzaVisualManager2003::OnDrawComboDropButtonWinXP(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed,
                                                        BOOL highlighted) {
    return DrawComboDropButton(pDC, rect, disabled, pressed, highlighted);
}

BOOL CRuzaVisualManager2003::OnDrawComboBorderWinXP(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted,
                                                    BOOL droppedDown) {
    return DrawComboBorder(pDC, rect, disabled, highlighted, droppedDown);
}

// Both colours are written on either path, and the face colour is also the return value.
COLORREF CRuzaVisualManager2003::GetSmartDockingMarkerColors(COLORREF& clrFace, COLORREF& clrShadow) {
    if (IsRichColor()) {
        clrFace = RGB(228, 228, 228);
        clrShadow = RGB(181, 181, 181);
    } else {
        clrFace = GetGlobalData().colorBarFace;
        clrShadow = GetGlobalData().colorBarShadow;
    }
    return clrFace;
}

// Asks for the colour scheme afresh instead of using m_nColorScheme. An unrecognized scheme leaves
// the switch and gets the inherited colour, as does a display without rich colour.
COLORREF CRuzaVisualManager2003::GetSmartDockingHighlightColor() {
    if (IsRichColor()) {
        switch (GetWinXPColorScheme()) {
        case WinXpTheme_Blue:
            return RGB(61, 123, 241);
        case WinXpTheme_Olive:
            return RGB(190, 146, 109);
        case WinXpTheme_Silver:
            return RGB(134, 130, 169);
        default:
            break;
        }
    }
    return CRuzaVisualManagerXP::GetSmartDockingHighlightColor();
}

COLORREF CRuzaVisualManager2003::GetAuxCaptionTextColor(CRuzaToolbarButton* element, BOOL hot) {
    if (IsRichColor()) {
        return GetGlobalData().colorBarText;
    }
    return CRuzaVisualManagerXP::GetAuxCaptionTextColor(element, hot);
}

// Only the fields assigned here are changed; the rest of the structure keeps what the caller put
// in it.
BOOL CRuzaVisualManager2003::GetToolTipParams(CRuzaToolTipParams& params, UINT kind) {
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::GetToolTipParams(params, kind);
    }
    const CRuzaSystemData& sys = GetGlobalData();
    params.m_bDrawIcon = TRUE;
    params.m_bDrawDescription = TRUE;
    params.m_bRoundedCorners = TRUE;
    params.m_bBoldLabel = TRUE;
    params.m_clrFill = sys.colorBarHighlight;
    params.m_clrFillGradient = sys.colorBarFace;
    params.m_clrText = sys.colorBarText;
    params.m_clrBorder = sys.colorBarShadow;
    params.m_bDrawSeparator = FALSE;
    return TRUE;
}

// ---------------------------------------------------------------- planner colours

COLORREF CRuzaVisualManager2003::GetAccentLightColor() {
    // Under a full scheme that is not blue, olive or silver this is kNoColor, so callers have to
    // be ready for the marker.
    return m_clrAccentLight;
}

// White is handled apart: it has no saturation, and darkening it would give a neutral grey of
// about 214, whereas the button face follows the system colours.
COLORREF CRuzaVisualManager2003::MakePlannerOffHoursColor(COLORREF clr) {
    if (clr == RGB(255, 255, 255)) {
        return GetGlobalData().colorButtonFace;
    }
    double hue = 0, saturation = 0, lightness = 0;
    CRuzaDrawManager::RGBToHLS(clr, &hue, &saturation, &lightness);
    // An exact comparison, so just below full saturation the hue is kept. Pure yellow RGB(255,
    // 255, 0) takes this branch: its hue of 60 degrees turns to about 50, towards orange, and its
    // lightness drops from 0.5 to 0.475.
    if (saturation == 1.0) {
        // Kept as the look has it: a fully saturated colour also turns its
        // hue by the darkening factor.
        return CRuzaDrawManager::HLSToRGB(hue * 0.84, lightness * 0.95, saturation);
    }
    // Only the lightness changes: RGB(200, 220, 240) goes from about 0.86 to 0.72 and keeps its
    // hue.
    return CRuzaDrawManager::HLSToRGB(hue, lightness * 0.84, saturation);
}

// A missing view, a missing planner and a planner without a background colour all lead to the
// look's default. The marker 0xFF000000 differs from black, which is 0, so a planner may really be
// set to black.
COLORREF CRuzaVisualManager2003::GetPlannerBackColor(CRuzaPlannerView* view) {
    const CRuzaPlannerManagerCtrl* planner = view != NULL ? view->GetPlanner() : NULL;
    if (planner != NULL && planner->GetBackgroundColor() != look2003::kPlannerNoColor) {
        return planner->GetBackgroundColor();
    }
    return GetPlannerDefaultItemColor();
}

COLORREF CRuzaVisualManager2003::GetPlannerWorkingHoursColor(CRuzaPlannerView* view) {
    return GetPlannerBackColor(view);
}

COLORREF CRuzaVisualManager2003::GetPlannerOffHoursColor(CRuzaPlannerView* view) {
    // Derived from the working-hours colour, so a background set on the planner is darkened along
    // with it and needs no second setting.
    return MakePlannerOffHoursColor(GetPlannerWorkingHoursColor(view));
}

COLORREF CRuzaVisualManager2003::GetPlannerHourLineColor(CRuzaPlannerView* view, BOOL workingTime, BOOL fullHour) {
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::GetPlannerHourLineColor(view, workingTime, fullHour);
    }
    // Kept as the look has it: working-time lines take the darker
    // off-hours colour, the other lines the working-hours colour.
    COLORREF clr = workingTime ? GetPlannerOffHoursColor(view) : GetPlannerWorkingHoursColor(view);
    if (clr == look2003::kPlannerNoColor) {
        clr = GetPlannerBackColor(view);
    }
    // Full-hour lines are drawn darker than the ones between them: a channel of 200 becomes 170 on
    // the hour and 190 elsewhere.
    return look2003::Scale(clr, fullHour ? 85 : 95);
}
