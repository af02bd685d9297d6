// The flat look: its colour scheme, the operations it adds and the fixed
// answers of its queries.
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include "BaseLookPaint.h"

#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaDCStateScope.h"

#include <algorithm>

// Derives a flat colour scheme from the system colours, keeps it in colour fields with matching
// brushes and pens, and paints and answers queries from those. The constructor and
// OnUpdateSystemColors both go through UpdateXPColors, which picks the rich or the fallback set
// and then rebuilds the GDI objects. Colours must therefore be settled before the brushes are
// made. Painting code mostly uses the cached objects, while the two pen accessors check the colour
// again on each request. Some answers skip the fields and read the global system data directly.
IMPLEMENT_DYNCREATE(CRuzaVisualManagerXP, CRuzaVisualManager)

namespace {


// The colour whose channels are (a x weightA + b x weightB) / 255, each
// truncated; the scheme's mixing, in this order of operations.
COLORREF MixWeighted(COLORREF clrA, int weightA, COLORREF clrB, int weightB) {
    // The callers here pass weights that add up to 255, which keeps each channel within 0 to 255.
    // Window 255 at 219 with face 240 at 36 gives 64485 / 255, truncated to 252.
    auto mix = [weightA, weightB](int x, int y) { return (x * weightA + y * weightB) / 255; };
    return RGB(mix(GetRValue(clrA), GetRValue(clrB)), mix(GetGValue(clrA), GetGValue(clrB)), mix(GetBValue(clrA),
               GetBValue(clrB)));
}

// The face-light tint of a face colour: lighter, and more saturated unless
// the face is grey.
COLORREF FaceLightOf(COLORREF clrFace) {
    constexpr double kGreyish = 0.1;
    double hue = 0, saturation = 0, lightness = 0;
    CRuzaDrawManager::RGBToHLS(clrFace, &hue, &saturation, &lightness);
    double newLightness = 0;
    double newSaturation = 0;
    // Both branches move lightness halfway to 1, so 0.94 becomes 0.97. They differ in saturation:
    // a near grey gains 0.1, while a real colour is doubled, 0.3 becoming 0.6 and 0.7 stopping at
    // 1.0. Exactly zero stays zero, because a pure grey has no meaningful hue to strengthen.
    if (saturation < kGreyish) {
        newLightness = std::min(1.0, lightness + (1.0 - lightness) * 0.5);
        newSaturation = saturation == 0 ? 0 : std::min(1.0, saturation + 0.1);
    } else {
        newLightness = std::min(1.0, 0.5 * lightness + 0.5);
        newSaturation = std::min(1.0, 2 * saturation);
    }
    return CRuzaDrawManager::HLSToRGB(hue, newLightness, newSaturation);
}

// Deletes first because an MFC GDI wrapper must be empty before it takes a new handle. The CBrush
// object itself stays the same, so a pointer to it remains usable, but a raw HBRUSH taken from it
// earlier does not.
void RecreateSolidBrush(CBrush& brush, COLORREF clr) {
    brush.DeleteObject();
    brush.CreateSolidBrush(clr);
}

// Follows the same order as the brush version. The old pen should not be selected into a device
// context at this point, since GDI objects must be selected out before they are deleted.
void RecreateSolidPen(CPen& pen, COLORREF clr) {
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, clr);
}

// The pen, made again when it is missing or holds another colour.
CPen* FollowingPen(CPen& pen, COLORREF clr) {
    LOGPEN logPen = {};
    // The tests run left to right, so the colour is compared only after GetLogPen has filled
    // logPen. A failed read counts as a mismatch and leads to a new pen.
    if (pen.GetSafeHandle() == NULL || !pen.GetLogPen(&logPen) || logPen.lopnColor != clr) {
        RecreateSolidPen(pen, clr);
    }
    return &pen;
}

}  // namespace

// Each colour starts as kNoColor and gets its working value from the UpdateXPColors call at the
// end of the body.
CRuzaVisualManagerXP::CRuzaVisualManagerXP(BOOL temporary)
    : CRuzaVisualManager(temporary),
      m_clrBarBackground(kNoColor),
      m_clrRarelyUsedBackground(kNoColor),
      m_clrMenuBackground(kNoColor),
      m_clrInactiveTabText(kNoColor),
      m_clrHighlight(kNoColor),
      m_clrHighlightPressed(kNoColor),
      m_clrHighlightChecked(kNoColor),
      m_clrPressedBorder(kNoColor),
      m_clrGripper(kNoColor),
      m_clrSeparator(kNoColor),
      m_clrPaneBorder(kNoColor),
      m_clrMenuBorder(kNoColor),
      m_clrHighlightBorder(kNoColor),
      m_bConnectMenuToButton(TRUE),
      m_bMenuButtonShadow(TRUE),
      m_bTabSeparatorAfterLast(TRUE),
      m_clrTaskHotText(kNoColor),
      m_clrMenuSeparator(kNoColor),
      m_clrDockingScrollButton(kNoColor),
      m_clrDockingScrollBorder(kNoColor),
      m_clrFaceLight(kNoColor),
      m_clrFloatingFrame(kNoColor) {
    m_bLook2000 = TRUE;
    m_nMenuShadowDepth = 4;
    m_bMenuFlatLook = TRUE;
    m_bShadowHighlightedImage = TRUE;
    m_bEmbossDisabledImage = FALSE;
    m_bFadeInactiveImage = TRUE;
    m_nVertMargin = 4;
    m_nHorzMargin = 4;
    m_nGroupVertOffset = 4;
    m_nGroupCaptionHeight = 0;
    m_nGroupCaptionHorzOffset = 0;
    m_nGroupCaptionVertOffset = 0;
    m_bActiveCaptions = FALSE;
    m_bRedrawMenuParentButton = TRUE;
    m_nMenuBorderSize = 1;

    // Has to come before UpdateXPColors, which takes its source colours from the global data.
    GetGlobalData().UpdateSysColors();
    // The XP scheme, not a derived look's: this object is not finished.
    UpdateXPColors();
}

CRuzaVisualManagerXP::~CRuzaVisualManagerXP() {
    // The wrappers release their handles; nothing else is owned.
}

// ---------------------------------------------------------------- colours

BOOL CRuzaVisualManagerXP::IsRichColor() {
    // Both conditions must hold: 24 bits per pixel without high contrast gives TRUE, while 8 bits,
    // or high contrast at any depth, gives FALSE and leads to the fallback colours.
    const CRuzaSystemData& sys = GetGlobalData();
    return sys.bitsPerPixel > 8 && !sys.IsHighContrast();
}

void CRuzaVisualManagerXP::OnUpdateSystemColors() {
    UpdateXPColors();
}

void CRuzaVisualManagerXP::UpdateXPColors() {
    // The class qualifier is needed. An unqualified call would find this class's
    // OnUpdateSystemColors, which calls UpdateXPColors again, and the two would recurse without
    // end.
    CRuzaVisualManager::OnUpdateSystemColors();
    if (IsRichColor()) {
        ComputeRichColors();
    } else {
        ComputeFallbackColors();
    }
    const CRuzaSystemData& sys = GetGlobalData();
    // Resetting to kNoColor makes GetPressedBorderColor fall back to the highlight border. A
    // pressed border set earlier is lost at each colour update and has to be set again afterwards.
    m_clrPressedBorder = kNoColor;
    m_clrTaskHotText = sys.colorHotLight;
    m_clrMenuSeparator = kNoColor;
    m_clrDockingScrollBorder = sys.colorBarShadow;
    // Stays last, because the brushes and pens copy the colour fields as they stand at this
    // moment.
    UpdateBrushesAndPens();
}

// The order of assignments matters, since later colours build on earlier ones: the rarely used
// background on the bar background, and the highlight fills on the menu background. Moving a line
// up could make it read the previous scheme's value, or kNoColor on the first run.
void CRuzaVisualManagerXP::ComputeRichColors() {
    const CRuzaSystemData& sys = GetGlobalData();
    const COLORREF clrWindow = GetBaseWindowColor();
    const COLORREF clrFace = sys.colorBarFace;
    const COLORREF clrHighlight = sys.colorHighlight;
    const COLORREF clrShadow = sys.colorBarShadow;

    // Mostly window colour with a little face, whereas the bar background below reverses the
    // balance. With window 255 and face 240 the menu gets 252 and the bar 242.
    m_clrMenuBackground = MixWeighted(clrWindow, 219, clrFace, 36);
    m_clrFaceLight = FaceLightOf(clrFace);
    m_clrBarBackground = MixWeighted(clrWindow, 40, clrFace, 215);
    m_clrRarelyUsedBackground = CRuzaDrawManager::ScaleColor(m_clrBarBackground, 94);
    m_clrInactiveTabText = CRuzaDrawManager::ScaleColor(clrFace, 55);

    // A very light highlight colour would vanish in the tint: the fills go
    // darker and the border is a darker highlight.
    constexpr double kLightHighlight = 0.8;
    double hue = 0, saturation = 0, highlightLightness = 0;
    CRuzaDrawManager::RGBToHLS(clrHighlight, &hue, &saturation, &highlightLightness);
    // Roughly 30 percent highlight over the menu background. A highlight channel of 0 over a menu
    // channel of 252 gives 252 x 178 / 255, truncated to 175.
    const COLORREF clrTint = MixWeighted(clrHighlight, 77, m_clrMenuBackground, 178);
    // The comparison is strict, so a lightness of exactly 0.8 takes the second branch. There the
    // pressed fill scales m_clrHighlight, which must already be assigned; in the light branch both
    // fills scale clrTint independently.
    if (highlightLightness > kLightHighlight) {
        m_clrHighlight = CRuzaDrawManager::ScaleColor(clrTint, 91);
        m_clrHighlightPressed = CRuzaDrawManager::ScaleColor(clrTint, 98);
        m_clrHighlightBorder = CRuzaDrawManager::ScaleColor(clrHighlight, 84);
    } else {
        m_clrHighlight = CRuzaDrawManager::ScaleColor(clrTint, 102);
        m_clrHighlightPressed = CRuzaDrawManager::ScaleColor(m_clrHighlight, 87);
        m_clrHighlightBorder = clrHighlight;
    }

    // One part highlight to five parts menu background, in integer arithmetic: 51 and 252 give
    // 1311 / 6, truncated to 218. The checked fill is thus paler than the 30 percent tint used for
    // hovering.
    auto sixth = [](int h, int m) { return (h + 5 * m) / 6; };
    const COLORREF clrChecked =
        RGB(sixth(GetRValue(clrHighlight), GetRValue(m_clrMenuBackground)),
            sixth(GetGValue(clrHighlight), GetGValue(m_clrMenuBackground)),
            sixth(GetBValue(clrHighlight), GetBValue(m_clrMenuBackground)));
    m_clrHighlightChecked = CRuzaDrawManager::ScaleColor(clrChecked, 100);

    m_clrSeparator = CRuzaDrawManager::ScaleColorChannels(clrFace, 0.86, 0.86, 0.86);
    m_clrPaneBorder = clrShadow;
    m_clrMenuBorder = CRuzaDrawManager::ScaleColor(clrFace, 55);
    m_clrFloatingFrame = CRuzaDrawManager::ScaleColorChannels(clrShadow, 0.85, 0.85, 0.85);
    m_clrGripper = CRuzaDrawManager::ScaleColor(clrShadow, 110);
    m_clrDockingScrollButton = CRuzaDrawManager::ScaleColor(clrFace, 91);
}

// Copies system colours unmixed and sets the same fields as ComputeRichColors. Keep the two lists
// equal: a field set in only one of them would hold a stale colour after a switch between rich and
// fallback display.
void CRuzaVisualManagerXP::ComputeFallbackColors() {
    const CRuzaSystemData& sys = GetGlobalData();
    m_clrMenuBackground = sys.colorWindow;
    m_clrBarBackground = sys.colorButtonFace;
    // On black high contrast the hover, pressed and checked fills are all the highlight colour.
    // Otherwise hover and pressed equal the bar background, both being the button face, and only
    // the checked fill differs, using the window colour.
    if (sys.isBlackHighContrast) {
        m_clrHighlight = sys.colorHighlight;
        m_clrHighlightPressed = sys.colorHighlight;
        m_clrHighlightChecked = sys.colorHighlight;
        m_clrRarelyUsedBackground = sys.colorButtonFace;
    } else {
        m_clrHighlight = sys.colorButtonFace;
        m_clrHighlightPressed = sys.colorButtonFace;
        m_clrHighlightChecked = sys.colorWindow;
        m_clrRarelyUsedBackground = sys.colorButtonLight;
    }
    m_clrFaceLight = sys.colorButtonFace;
    m_clrInactiveTabText = sys.colorButtonDarkShadow;
    m_clrSeparator = sys.colorButtonShadow;
    m_clrGripper = sys.colorButtonShadow;
    m_clrPaneBorder = sys.colorButtonShadow;
    m_clrFloatingFrame = sys.colorButtonShadow;
    m_clrMenuBorder = sys.colorButtonDarkShadow;
    // Tests high contrast in general, not only the black variant handled above.
    m_clrHighlightBorder = sys.IsHighContrast() ? sys.colorButtonDarkShadow : sys.colorHighlight;
    m_clrDockingScrollButton = sys.colorBarFace;
}

// Must run again after a colour field changes, or the brushes keep painting the old colour. The
// pens are more forgiving when fetched through SeparatorPen or HighlightBorderPen, which compare
// colours first. m_brAuxArea is the exception here: it takes its colour straight from the system
// data, not from a field.
void CRuzaVisualManagerXP::UpdateBrushesAndPens() {
    RecreateSolidBrush(m_brBarBackground, m_clrBarBackground);
    RecreateSolidBrush(m_brMenuConnect, m_clrBarBackground);
    RecreateSolidBrush(m_brRarelyUsedBackground, m_clrRarelyUsedBackground);
    RecreateSolidBrush(m_brMenuBackground, m_clrMenuBackground);
    RecreateSolidBrush(m_brHighlight, m_clrHighlight);
    RecreateSolidBrush(m_brHighlightPressed, m_clrHighlightPressed);
    RecreateSolidBrush(m_brHighlightChecked, m_clrHighlightChecked);
    RecreateSolidBrush(m_brFaceLight, m_clrFaceLight);
    RecreateSolidBrush(m_brFloatingFrame, m_clrFloatingFrame);
    RecreateSolidPen(m_penSeparator, m_clrSeparator);
    RecreateSolidPen(m_penHighlightBorder, m_clrHighlightBorder);
    RecreateSolidBrush(m_brAuxArea, GetGlobalData().colorBarShadow);
}

// Picks up a separator colour changed since the last UpdateBrushesAndPens. The pen remains a
// member of this object, so callers must not delete it.
CPen* CRuzaVisualManagerXP::SeparatorPen() {
    return FollowingPen(m_penSeparator, m_clrSeparator);
}

CPen* CRuzaVisualManagerXP::HighlightBorderPen() {
    return FollowingPen(m_penHighlightBorder, m_clrHighlightBorder);
}

COLORREF CRuzaVisualManagerXP::GetBaseWindowColor() {
    return GetGlobalData().colorWindow;
}

COLORREF CRuzaVisualManagerXP::GetContrastTextColor() const {
    constexpr int kDarkChannel = 100;
    // The text is judged against the hover fill only, so the answer can change whenever
    // m_clrHighlight does.
    return CRuzaDrawManager::TextOnFillChannels(m_clrHighlight, kDarkChannel);
}

COLORREF CRuzaVisualManagerXP::GetPressedBorderColor() const {
    return m_clrPressedBorder != kNoColor ? m_clrPressedBorder : m_clrHighlightBorder;
}

// ---------------------------------------------------------------- new operations

void CRuzaVisualManagerXP::OnFillFramedBarArea(CDC* pDC, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &m_brBarBackground);
    // The same colour for both edges turns the 3D rectangle into a plain one-pixel frame. It
    // follows the fill, which would otherwise cover it.
    pDC->Draw3dRect(rect, m_clrMenuBorder, m_clrMenuBorder);
}

namespace {
// A disabled glyph in grey where grey stands out well from the back under
// the button (its soft edges show less); on a back of about that grey, in
// the lighter or the darker grey, whichever stands out more.
int DisabledCaptionGlyphState(COLORREF back) {
    constexpr double kSeen = 2.0;
    // CLR_INVALID, which GetPixel returns for a point outside the clipping region, is caught first
    // and never reaches ContrastRatio. Grey is then the default, and further down a tie between
    // the two other greys goes to silver.
    if (back == CLR_INVALID || CRuzaVisualManager::ContrastRatio(RGB(128, 128, 128), back) >= kSeen)
        return CRuzaMenuGlyphImages::stateGrey;
    const double silver = CRuzaVisualManager::ContrastRatio(RGB(192, 192, 192), back);
    const double dark = CRuzaVisualManager::ContrastRatio(RGB(72, 72, 72), back);
    return silver >= dark ? CRuzaMenuGlyphImages::stateSilver : CRuzaMenuGlyphImages::stateDarkGrey;
}
}  // namespace

void CRuzaVisualManagerXP::OnDrawCaptionButtonIcon(CDC* pDC, CRuzaCaptionButton* button, int glyph, BOOL selected,
                                                   BOOL disabled, CPoint topLeft) {
    int state = CRuzaMenuGlyphImages::stateBlack;
    // The cases are in order of precedence: disabled wins over hot or pushed, and those win over
    // the button's own text colour. The selected flag matters only when none of these apply.
    if (disabled) {
        const CRect rect = button->GetRect();
        // Samples one pixel inside the button's corner, so the caption and button background must
        // already be painted on pDC when this runs.
        state = DisabledCaptionGlyphState(pDC->GetPixel(rect.left + 1, rect.top + 1));
    } else if (button->IsHighlighted() || button->IsPushed()) {
        // The caption button's hot flag is its focused flag.
        state = CRuzaMenuGlyphImages::StateFromColor(button->IsPushed() ? m_clrHighlightPressed : m_clrHighlight, TRUE);
    } else if (button->GetTextColor() == kNoColor) {
        // On an active caption white, where white reads there.
        state = selected ? baselook::ActiveCaptionGlyphState() : CRuzaMenuGlyphImages::stateBlack;
    } else {
        state = CRuzaMenuGlyphImages::StateFromColor(button->GetTextColor(), FALSE);
    }
    CRuzaDCStateScope scope(pDC);
    CRuzaMenuGlyphImages::Draw(pDC, glyph, topLeft, state);
}

void CRuzaVisualManagerXP::OnFillSpinButton(CDC* pDC, CRuzaSpinButtonCtrl*, CRect rect, BOOL disabled) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    // Plain GDI fills do not maintain the alpha that glass needs, so this case goes through
    // CRuzaDrawManager with explicit colours. The ordinary path below uses the corresponding
    // system brushes and the same highlight border.
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, disabled ? sys.colorButtonFace : sys.colorBarFace, sys.colorBarHighlight);
        return;
    }
    pDC->FillRect(rect, disabled ? &GetGlobalData().brushButtonFace : &GetGlobalData().brushBarFace);
    pDC->Draw3dRect(rect, sys.colorBarHighlight, sys.colorBarHighlight);
}

void CRuzaVisualManagerXP::CreateGripperBrushes() {
    constexpr int kSide = 8;
    // Rows of 16-bit words; only the first byte of each is used.
    static const WORD kHorzRows[kSide] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
    static const WORD kVertRows[kSide] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    auto makePattern = [](CBrush& brush, const WORD* rows) {
        // A one-bit pattern brush carries no colours of its own. GDI paints its 0 bits in the
        // device context's text colour and its 1 bits in the background colour, so whoever paints
        // with it must set both.
        brush.DeleteObject();
        CBitmap bitmap;
        bitmap.CreateBitmap(kSide, kSide, 1, 1, rows);
        // The brush keeps its own copy of the pattern, so the local bitmap may be destroyed when
        // the lambda returns.
        brush.CreatePatternBrush(&bitmap);
    };
    makePattern(m_brGripperHorz, kHorzRows);
    makePattern(m_brGripperVert, kVertRows);
}

// Lengthens the button rectangle towards its open popup so that the two look joined. Only the side
// facing the popup moves, and rect stays in the caller's coordinates; the popup's screen rectangle
// is used for sizes and for the overlap test on a copy.
void CRuzaVisualManagerXP::ExtendMenuButtonRect(CRuzaToolbarMenuButton* button, CRect& rect) {
    CRuzaPopupMenu* popup = button->GetPopupMenu();
    // Without a popup, or before its window exists, there is nothing to join and rect stays
    // unchanged.
    if (popup == NULL || popup->GetSafeHwnd() == NULL) {
        return;
    }
    CRect rectPopup;
    popup->GetWindowRect(rectPopup);

    CRect rectButton = rect;
    if (button->IsKindOf(RUNTIME_CLASS(CCustomizeButton)) && button->GetParentWnd() != NULL &&
        button->GetParentWnd()->IsKindOf(RUNTIME_CLASS(CRuzaBaseControlBar))) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(button->GetParentWnd());
        // The popup rectangle is in screen coordinates, so the copy has to be converted before the
        // two can be intersected.
        bar->ClientToScreen(rectButton);
        // Borrowing the popup's extent on one axis reduces the intersection to the other axis. On
        // a horizontal bar only the horizontal spans are compared, on a vertical bar only the
        // vertical ones. If they do not meet, the button is not extended.
        if (bar->IsHorizontal()) {
            rectButton.top = rectPopup.top;
            rectButton.bottom = rectPopup.bottom;
        } else {
            rectButton.left = rectPopup.left;
            rectButton.right = rectPopup.right;
            // The bottom edge of a rectangle is exclusive. A button ending at 30 and a popup
            // starting at 30 would not intersect; with 31 they share one row and count as
            // touching.
            rectButton.bottom++;
        }
        CRect common;
        if (!common.IntersectRect(rectButton, rectPopup)) {
            return;
        }
    }

    // A popup narrower (or lower) than its button meets it with one pixel
    // only; otherwise the button reaches four pixels into the menu frame.
    constexpr int kOverlap = 4;
    int grow = kOverlap;
    // Widths are compared for popups above or below, heights for those at the side. For a button
    // 60 wide with its bottom at 22, a popup 150 wide moves the bottom to 26 and one 40 wide moves
    // it to 23. Equal sizes get the full overlap.
    switch (popup->GetDropDirection()) {
    case CRuzaPopupMenu::DropDirection::Bottom:
        grow = rectPopup.Width() < rect.Width() ? 1 : kOverlap;
        rect.bottom += grow;
        break;
    case CRuzaPopupMenu::DropDirection::Top:
        grow = rectPopup.Width() < rect.Width() ? 1 : kOverlap;
        rect.top -= grow;
        break;
    case CRuzaPopupMenu::DropDirection::Right:
        grow = rectPopup.Height() < rect.Height() ? 1 : kOverlap;
        rect.right += grow;
        break;
    case CRuzaPopupMenu::DropDirection::Left:
        grow = rectPopup.Height() < rect.Height() ? 1 : kOverlap;
        rect.left -= grow;
        break;
    default:
        break;
    }
}

void CRuzaVisualManagerXP::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* brush, CRuzaToolbarButton*) {
    // A null brush means no highlight, so whatever is already painted stays visible.
    if (brush == NULL) {
        return;
    }
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        LOGBRUSH logBrush = {};
        // The glass path needs a colour instead of a brush. lbColor is meaningful for a solid
        // brush but not for a pattern brush, so pass solid brushes when drawing on glass.
        brush->GetLogBrush(&logBrush);
        CRuzaDCStateScope scope(pDC);
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, logBrush.lbColor, kNoColor);
        return;
    }
    pDC->FillRect(rect, brush);
}

// ---------------------------------------------------------------- fixed answers

BOOL CRuzaVisualManagerXP::IsHighlightWholeMenuItem() {
    return TRUE;
}

BOOL CRuzaVisualManagerXP::SpareQueryH() {
    return TRUE;
}

BOOL CRuzaVisualManagerXP::IsButtonFocusRectVisible(CRuzaButton*) {
    return FALSE;
}

int CRuzaVisualManagerXP::GetMenuImageMargin() const {
    return 3;
}

BOOL CRuzaVisualManagerXP::GetSubMenuOffset() const {
    return 0;
}

BOOL CRuzaVisualManagerXP::IsCustomizeFlag4Allowed() const {
    return FALSE;
}

COLORREF CRuzaVisualManagerXP::GetSeparatorColor() {
    return m_clrSeparator;
}

// Shares the separator's field, so changing that colour also changes the tabs pointer.
COLORREF CRuzaVisualManagerXP::GetTabsPointerColor() {
    return m_clrSeparator;
}

COLORREF CRuzaVisualManagerXP::GetShadowImageBaseColor() {
    return m_clrHighlight;
}

COLORREF CRuzaVisualManagerXP::GetHighlightedColor(BOOL pressed) {
    return pressed ? m_clrHighlightPressed : m_clrHighlight;
}

// Hands out a member brush that callers must not delete. Its handle is replaced at the next colour
// update, so fetch it again for each painting.
CBrush* CRuzaVisualManagerXP::GetGridCaptionBrush(CRuzaGridCtrl*) {
    return &m_brBarBackground;
}

CBrush* CRuzaVisualManagerXP::GetAuxAreaBrush(CWnd*, COLORREF* clrLine) {
    // The line colour is optional. UpdateXPColors resets it to kNoColor, so callers asking for it
    // must be ready for that value.
    if (clrLine != NULL) {
        *clrLine = m_clrMenuSeparator;
    }
    return &m_brAuxArea;
}

// The face colour is delivered twice, through clrFace and as the return value; the shadow is the
// menu border colour.
COLORREF CRuzaVisualManagerXP::GetSmartDockingMarkerColors(COLORREF& clrFace, COLORREF& clrShadow) {
    clrFace = m_clrBarBackground;
    clrShadow = m_clrMenuBorder;
    return clrFace;
}

// The scheme's dark shadow; a button being drawn gets it moved only where it
// reads below the least contrast on the bar face under it.
COLORREF CRuzaVisualManagerXP::GetAutoHideButtonTextColor(CRuzaAutoHideButton* button) {
    const CRuzaSystemData& sys = GetGlobalData();
    // Only the presence of the button matters, as none of its properties are read. Without one,
    // the system colour is returned with no contrast adjustment.
    if (button == NULL) {
        return sys.colorButtonDarkShadow;
    }
    return ReadableOn(sys.colorButtonDarkShadow, sys.colorBarFace, baselook::kLeastTextContrast);
}

COLORREF CRuzaVisualManagerXP::GetItemListGroupColor(CRuzaItemListCtrl* list) {
    const CRuzaSystemData& sys = GetGlobalData();
    // Tests colour depth alone, unlike IsRichColor, so high contrast on a deeper display still
    // takes the scaled colour below.
    if (sys.bitsPerPixel <= 8) {
        return CRuzaVisualManager::GetItemListGroupColor(list);
    }
    constexpr int kDarker = 94;
    // A null list is treated like one that is not flat and gets the button face as its base.
    const BOOL barColors = list != NULL && list->IsFlat();
    return CRuzaDrawManager::ScaleColor(barColors ? sys.colorBarFace : sys.colorButtonFace, kDarker);
}

COLORREF CRuzaVisualManagerXP::GetItemListLineColor(CRuzaItemListCtrl* list) {
    const CRuzaSystemData& sys = GetGlobalData();
    return list != NULL && list->IsFlat() ? sys.colorBarShadow : sys.colorButtonShadow;
}

COLORREF CRuzaVisualManagerXP::GetHighlightedMenuItemTextColor(CRuzaToolbarButton* button) {
    // The disabled test comes first, so such an item is grey even while highlighted. A null button
    // counts as enabled and gets the text colour chosen for the hover fill.
    if (button != NULL && (button->GetStyle() & CRuzaToolbarButton::kStyleDisabled) != 0) {
        return GetGlobalData().colorGrayText;
    }
    return GetContrastTextColor();
}

BOOL CRuzaVisualManagerXP::IsToolbarButtonTextWhite(CRuzaToolbarButton* button, int state) {
    constexpr UINT kCheckedOrIndeterminate = CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStyleIndeterminate;
    // TRUE needs the normal state with neither flag set; a checked button gives FALSE even at
    // rest. The button is dereferenced at once and must not be null.
    return (button->GetStyle() & kCheckedOrIndeterminate) == 0 && state == kButtonStateNormal;
}

COLORREF CRuzaVisualManagerXP::GetToolbarButtonTextColor(CRuzaToolbarButton* button, int state) {
    const CRuzaSystemData& sys = GetGlobalData();
    // High contrast is settled before any special case, so the base class alone decides the text
    // colour there.
    if (sys.IsHighContrast()) {
        return CRuzaVisualManager::GetToolbarButtonTextColor(button, state);
    }
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaOutlookButton))) {
        // While toolbars are being customized, the grey text marks buttons that cannot be edited,
        // and the disabled style is ignored.
        const BOOL disabled = CRuzaToolBar::IsCustomizeMode()
                                  ? !button->IsEditable()
                                  : (button->GetStyle() & CRuzaToolbarButton::kStyleDisabled) != 0;
        return disabled ? sys.colorGrayText : sys.colorBarText;
    }
    // Hovering alone is not enough: the button must also be checked or pressed. A merely hot
    // button falls through to the base colour.
    if (state == kButtonStateHot &&
        (button->GetStyle() & (CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStylePressed)) != 0) {
        return sys.colorHighlightText;
    }
    return CRuzaVisualManager::GetToolbarButtonTextColor(button, state);
}

void CRuzaVisualManagerXP::OnDrawTasksPaneGroupFrame(CDC*, CRect, BOOL, BOOL) {}

// ---- tasks pane group body
void CRuzaVisualManagerXP::OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL) {
    // Draws nothing without a device context, area or pen. It uses the stored pen directly, so a
    // separator colour changed since the last UpdateBrushesAndPens does not show here.
    if (pDC == NULL || rect.IsRectEmpty() || m_penSeparator.GetSafeHandle() == NULL) return;
    CRuzaDCStateScope scope(pDC);
    pDC->SelectObject(&m_penSeparator);
    pDC->MoveTo(rect.left, rect.top);
    // Only this top line is drawn; the rest of the interior is left as it was. LineTo omits its
    // end point, which suits the exclusive right edge: from 10 to 110 it covers pixels 10 to 109.
    pDC->LineTo(rect.right, rect.top);
}
// ---- end tasks pane group body
