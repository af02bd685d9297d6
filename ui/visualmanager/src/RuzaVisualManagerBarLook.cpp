// Base look: bars, grippers, separators, popup menus, MDI buttons, the
// status bar, toolbar and menu buttons and the customize list.
#include "ui/foundation/RuzaVisualManager.h"

#include "afx/barkinds.h"
#include "afx/statusbar.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"

using namespace baselook;

namespace {

// Draws the base look of bars, menus and buttons with system colours and simple raised or sunken
// frames. Backgrounds, borders and text colours come from separate calls that have to agree: a
// text colour is picked for the fill another method paints, and the highlight and shadow pair
// depends on whether the bar is hosted in a dialog. Null buttons are mostly handled by the
// HasStyle and IsButtonKindOf helpers, which answer FALSE for them. Glass needs its own path in
// several methods, drawn through CRuzaDrawManager.
constexpr DWORD kBorderBits = CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM;

// Gripper lines stand this far apart.
constexpr int kGripperLineStep = 4;
// Extra height of the show-all item over its glyph.
constexpr int kShowAllExtraHeight = 6;

// A bar inside a dialog takes the button colours, to match the button face brush that
// OnFillBarBackground gives it. BarShadow follows the same rule, and the two are used as a pair.
COLORREF BarHighlight(const CRuzaBaseControlBar* bar) {
    return IsDialogHosted(bar) ? Sys().colorButtonHighlight : Sys().colorBarHighlight;
}

COLORREF BarShadow(const CRuzaBaseControlBar* bar) {
    return IsDialogHosted(bar) ? Sys().colorButtonShadow : Sys().colorBarShadow;
}

// TRUE when at least one of the given bits is set, not necessarily all of them.
BOOL HasStyle(const CRuzaToolbarButton* button, UINT bits) {
    return button != NULL && (button->GetStyle() & bits) != 0;
}

BOOL IsButtonKindOf(const CRuzaToolbarButton* button, CRuntimeClass* kind) {
    return button != NULL && button->IsKindOf(kind);
}

// The kinds of bar whose background the base look fills its own way, read
// in one walk up the bar's class chain.
struct BarKinds {
    bool rebar = false, outlookPane = false, captionBar = false, popupMenuBar = false;

    // The bar must not be null; OnFillBarBackground returns earlier for that case. The flags are
    // or-ed in, so a match found low in the chain survives the walk to the root, and a class
    // derived from one of the four kinds counts as that kind.
    explicit BarKinds(const CObject* bar) {
        const CRuntimeClass* rebarClass = RUNTIME_CLASS(CReBar);
        const CRuntimeClass* outlookClass = RUNTIME_CLASS(CRuzaOutlookBarPane);
        const CRuntimeClass* captionClass = RUNTIME_CLASS(CRuzaCaptionBar);
        const CRuntimeClass* popupClass = RUNTIME_CLASS(CRuzaPopupMenuBar);
        for (const CRuntimeClass* c = bar->GetRuntimeClass(); c != NULL; c = c->m_pBaseClass) {
            rebar |= c == rebarClass;
            outlookPane |= c == outlookClass;
            captionBar |= c == captionClass;
            popupMenuBar |= c == popupClass;
        }
    }
};

}  // namespace

// The tests run from the strongest rule to the weakest and the first match paints, so their order
// decides what a bar gets: no bar, Aero mode, rebar, Outlook pane, caption bar, popup menu bar,
// then the plain face. In the first and last cases an empty clip rectangle stands for the whole
// client area.
void CRuzaVisualManager::OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient, CRect rectClip,
                                             BOOL) {
    CRuzaSystemData& sys = Sys();
    if (bar == NULL) {
        pDC->FillRect(rectClip.IsRectEmpty() ? rectClient : rectClip, &sys.brushBarFace);
        return;
    }
    if (bar->IsAeroMode()) {
        // Black with zero alpha is what the desktop compositor shows as clear glass.
        FillSolid(pDC, rectClient, kBlack);
        return;
    }
    // GetParent needs a real window, so a bar that has not been created yet counts as having no
    // parent.
    CWnd* parent = bar->GetSafeHwnd() != NULL ? bar->GetParent() : NULL;
    const BarKinds kinds(bar);
    // A bar placed inside a rebar gets the rebar's background too, so that no seam shows between
    // the two.
    if (kinds.rebar || (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CReBar)))) {
        DrawRebarBackground(pDC, bar, rectClient);
        return;
    }
    // In high contrast the pane goes on to the plain fill at the end. GetToolbarButtonTextColor
    // makes the same distinction for the buttons on it, so the two conditions have to change
    // together.
    if (kinds.outlookPane && !IsHighContrast()) {
        FillSolid(pDC, rectClient, sys.colorButtonShadow);
        return;
    }
    if (kinds.captionBar) {
        const CRuzaCaptionBar* captionBar = static_cast<CRuzaCaptionBar*>(bar);
        // Only a caption bar outside message bar mode uses its own background colour, with the bar
        // shadow in place of kNoColor. Message bars and high contrast get the plain bar face.
        if (!captionBar->IsMessageBarMode() && !IsHighContrast()) {
            const COLORREF clr = captionBar->GetBackgroundColor();
            FillSolid(pDC, rectClip, clr == kNoColor ? sys.colorBarShadow : clr);
        } else {
            pDC->FillRect(rectClip, &sys.brushBarFace);
        }
        return;
    }
    if (kinds.popupMenuBar && CRuzaPopupMenuBar::m_bWindowBackground) {
        pDC->FillRect(rectClip, &sys.brushWindow);
        return;
    }
    pDC->FillRect(rectClip.IsRectEmpty() ? rectClient : rectClip,
                  IsDialogHosted(bar) ? &sys.brushButtonFace : &sys.brushBarFace);
}

// The rectangle is an in and out argument: on return it has lost the sides that were drawn and
// holds what is left inside the border. A null or floating bar, or one with no border bits, leaves
// it unchanged.
void CRuzaVisualManager::OnDrawBarBorder(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rect) {
    if (bar == NULL || bar->IsFloating()) {
        return;
    }
    const DWORD style = bar->GetBarStyle();
    if ((style & kBorderBits) == 0) {
        return;
    }
    COLORREF clrLight = BarHighlight(bar);
    COLORREF clrDark = BarShadow(bar);
    if (bar->IsAeroMode()) {
        clrLight = kBlack;
        clrDark = kBlack;
    }
    // One line for each side whose bit is set, placed from the rectangle's
    // own corner: the callers pass the bar's window rectangle.
    const int width = rect.Width();
    // FillSolidRect changes the DC's background colour, so it is saved here and put back once the
    // lines are drawn.
    const COLORREF clrBack = pDC->GetBkColor();
    DrawBorderStrips(pDC, rect, style, clrLight, clrDark);
    // A bar that cannot float gets a dark row and a light row across its full width at the top,
    // whatever its border bits say. They come after the side strips and so cover them there.
    if (!bar->CanFloat()) {
        pDC->FillSolidRect(rect.left, rect.top, width, 1, clrDark);
        pDC->FillSolidRect(rect.left, rect.top + 1, width, 1, clrLight);
    }
    pDC->SetBkColor(clrBack);
    ShrinkByBorderBits(rect, style);
}

// Two one-pixel frames, the outer light and dark shadow, the inner highlight and shadow, give the
// raised double edge. The DeflateRect between them keeps the second from covering the first.
void CRuzaVisualManager::OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu*, CRect rect) {
    CRuzaSystemData& sys = Sys();
    Frame3d(pDC, rect, sys.colorBarLight, sys.colorBarDarkShadow);
    rect.DeflateRect(1, 1);
    Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
}

void CRuzaVisualManager::OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect&, int depth,
                                          int minBrightness, int maxBrightness, CBitmap* savedBottom,
                                          CBitmap* savedRight, BOOL rtl) {
    CRuzaDrawManager dm(*pDC);
    // The last argument runs opposite to rtl, hence the negation. The second rectangle plays no
    // part in this look.
    dm.DrawShadow(rectClient, depth, minBrightness, maxBrightness, savedBottom, savedRight, kNoColor, !rtl);
}

// Draws two raised lines, or one in the flat look, across the middle of the bar. For a horizontal
// bar they stand upright, otherwise they lie flat.
void CRuzaVisualManager::OnDrawBarGripper(CDC* pDC, CRect rect, BOOL horizontal, CRuzaBaseControlBar* bar) {
    const COLORREF clrLight = BarHighlight(bar);
    const COLORREF clrDark = BarShadow(bar);
    const BOOL flat = m_bLook2000;
    const int lines = flat ? 1 : 2;
    const COLORREF clrBack = pDC->GetBkColor();
    if (horizontal) {
        rect.InflateRect(0, lines - 4);
        // Each line is 3 pixels wide and the step is 4, which leaves a gap of one. For a rectangle
        // from 0 to 10 the centre is 5, so two lines start at 3 and 7, while the single flat one
        // starts at 4.
        rect.left = (rect.left + rect.right) / 2 - lines;
        rect.right = rect.left + 3;
        for (int i = 0; i < lines; ++i) {
            pDC->Draw3dRect(rect, clrLight, clrDark);
            if (!flat) {
                // Draw3dRect gives the bottom left corner to the dark side. This pixel turns it
                // light, so that the light edge runs the full height of the line.
                pDC->SetPixel(rect.left, rect.bottom - 1, clrLight);
            }
            rect.OffsetRect(kGripperLineStep, 0);
        }
    } else {
        if (!flat) {
            // Moves the centre for the pair down a little: a rectangle from 0 to 10 becomes 1 to
            // 10, whose middle still rounds to 5, while one from 0 to 9 moves from 4 to 5.
            rect.top++;
        }
        rect.InflateRect(lines - 4, 0);
        rect.top = (rect.top + rect.bottom) / 2 - lines;
        rect.bottom = rect.top + 3;
        for (int i = 0; i < lines; ++i) {
            pDC->Draw3dRect(rect, clrLight, clrDark);
            if (!flat) {
                // The counterpart for lying lines: here the dark side owns the top right corner,
                // and turning it light completes the top edge.
                pDC->SetPixel(rect.right - 1, rect.top, clrLight);
            }
            rect.OffsetRect(0, kGripperLineStep);
        }
    }
    // Draw3dRect fills with solid rectangles and leaves its last colour as the DC's background
    // colour.
    pDC->SetBkColor(clrBack);
}

// The horizontal flag describes the bar, so its separator is an upright line. On glass this is a
// single dark line; elsewhere it is a two-pixel groove.
void CRuzaVisualManager::OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) {
    const COLORREF clrLight = BarHighlight(bar);
    const COLORREF clrDark = BarShadow(bar);
    if (IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        if (horizontal) {
            const int x = (rect.left + rect.right) / 2;
            dm.DrawLine(x, rect.top, x, rect.bottom - 1, clrDark);
        } else {
            const int y = (rect.top + rect.bottom) / 2;
            dm.DrawLine(rect.left, y, rect.right, y, clrDark);
        }
        return;
    }
    if (horizontal) {
        // Centres a strip two pixels wide: from 10 to 16 it becomes 12 to 14. A frame of that
        // width has no inside, so its dark and light sides touch and look engraved.
        rect.left += rect.Width() / 2 - 1;
        rect.right = rect.left + 2;
    } else {
        rect.top += rect.Height() / 2 - 1;
        rect.bottom = rect.top + 2;
    }
    Frame3d(pDC, rect, clrDark, clrLight);
}

COLORREF CRuzaVisualManager::OnDrawMenuLabel(CDC* pDC, CRect rect) {
    CRuzaSystemData& sys = Sys();
    pDC->FillRect(rect, &sys.brushButtonFace);
    CRect rectLine = rect;
    // The last two rows form a groove under the label. It is drawn after the fill, which would
    // otherwise cover it.
    rectLine.top = rectLine.bottom - 2;
    Frame3d(pDC, rectLine, sys.colorButtonShadow, sys.colorButtonHighlight);
    return sys.colorButtonText;
}

void CRuzaVisualManager::OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT sysCommand, UINT buttonStyle, BOOL) {
    UINT state = 0;
    switch (sysCommand) {
    case SC_MINIMIZE:
        state = DFCS_CAPTIONMIN;
        break;
    case SC_CLOSE:
        state = DFCS_CAPTIONCLOSE;
        break;
    case SC_RESTORE:
        state = DFCS_CAPTIONRESTORE;
        break;
    // Only minimize, close and restore have a picture here; for other commands nothing is drawn.
    default:
        return;
    }
    // The style bits are added to the chosen picture, so a button that is both disabled and
    // pressed carries both states.
    if (buttonStyle & CRuzaToolbarButton::kStyleDisabled) {
        state |= DFCS_INACTIVE;
    }
    if (buttonStyle & CRuzaToolbarButton::kStylePressed) {
        state |= DFCS_PUSHED;
    }
    pDC->DrawFrameControl(rect, DFC_CAPTION, state);
}

void CRuzaVisualManager::OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar*, CRect rect, UINT, UINT paneStyle) {
    // The no-borders bit is tested first and wins over the pop-out bit. Swapping the two colours
    // is all that separates a raised pane from a sunken one.
    if (paneStyle & SBPS_NOBORDERS) {
        return;
    }
    if (paneStyle & SBPS_POPOUT) {
        Frame3d(pDC, rect, Sys().colorBarHighlight, Sys().colorBarShadow);
    } else {
        Frame3d(pDC, rect, Sys().colorBarShadow, Sys().colorBarHighlight);
    }
}

void CRuzaVisualManager::OnDrawStatusBarSizeBox(CDC* pDC, CRuzaStatusBar*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    pDC->SelectObject(&Sys().fontMarlett);
    pDC->SetTextColor(Sys().colorBarShadow);
    // With this alignment the point given to ExtTextOut is the text's bottom right corner, which
    // puts the grip into the corner of the box whatever the font size.
    pDC->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    // The symbol font's size grip, mirrored for right-to-left layouts.
    const CString grip = Sys().isRTL ? L"x" : L"o";
    pDC->ExtTextOut(rect.right, rect.bottom, ETO_CLIPPED, rect, grip, NULL);
}

void CRuzaVisualManager::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL active) {
    CRuzaSystemData& sys = Sys();
    pDC->FillRect(rect, &sys.brushBarFace);
    // Leaves the bar face showing as a margin of two pixels at the sides and one above and below.
    rect.DeflateRect(2, 1);
    pDC->FillRect(rect, active ? &sys.brushActiveCaption : &sys.brushInactiveCaption);
}

void CRuzaVisualManager::OnDrawMenuResizeBar(CDC* pDC, CRect rect, int gripperMode) {
    pDC->FillRect(rect, &Sys().brushInactiveCaption);
    // The gripper is drawn in the inactive caption's text colour because the bar beneath it has
    // just been filled with the inactive caption brush.
    OnDrawMenuResizeGripper(pDC, rect, gripperMode, Sys().colorInactiveCaptionText);
}

// Modes 1 and 3 draw a corner grip in the rightmost square of the bar, and other modes draw a row
// of dashes. Nothing is drawn if the two-pixel margin leaves no height.
void CRuzaVisualManager::OnDrawMenuResizeGripper(CDC* pDC, CRect rect, int gripperMode, COLORREF clr) {
    rect.DeflateRect(2, 2);
    const int height = rect.Height();
    if (height <= 0) {
        return;
    }
    CRuzaDrawManager dm(*pDC);
    if (gripperMode == 1 || gripperMode == 3) {
        // Three dots pointing to the corner in the rightmost square.
        const CRect square(rect.right - height, rect.top, rect.right, rect.bottom);
        const int step = height / 2;
        // A height of 1 gives a step of 0, and the loops below would then never advance.
        if (step < 1) {
            return;
        }
        // With a height of 8 the step is 4, which makes two columns of two cells. Mode 1 leaves
        // out the upper left cell, so the dots point to the bottom right; mode 3 leaves out the
        // lower left one, so they point to the top right.
        const int skippedRow = gripperMode == 1 ? square.top : square.top + step;
        for (int x = square.left; x < square.right; x += step) {
            for (int y = square.top; y < square.bottom; y += step) {
                if (x == square.left && y == skippedRow) {
                    continue;
                }
                dm.DrawRect(CRect(x + 1, y + 1, x + step - 1, y + step - 1), clr, kNoColor);
            }
        }
        return;
    }
    // The bottom bar: seven dashes around the centre, whatever the width
    // (the look's rule; on a narrow bar they reach past its ends).
    const int centre = (rect.left + rect.right) / 2;
    for (int i = -3; i <= 3; ++i) {
        // The dashes stand one bar height apart. With a centre of 100 and a height of 8, the first
        // runs from 77 to 82 and the last from 125 to 130.
        const int x = centre + i * height;
        dm.DrawRect(CRect(x + 1, rect.top + 2, x + height - 2, rect.bottom - 1), clr, kNoColor);
    }
}

void CRuzaVisualManager::OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL scrollDown, BOOL highlighted, BOOL,
                                                BOOL) {
    CRect rectFill = rect;
    // The background reaches two pixels above the button, while the glyph and the frame keep to
    // the button's own rectangle.
    rectFill.top -= 2;
    pDC->FillRect(rectFill, &Sys().brushBarFace);
    DrawGlyph(pDC, scrollDown ? kGlyphArrowDown : kGlyphArrowUp, rect, kGlyphBlack);
    if (highlighted) {
        Frame3d(pDC, rect, Sys().colorBarHighlight, Sys().colorBarShadow);
    }
}

// Paints very little: a highlight for a hot show-all button and a dithered pattern for a checked
// or indeterminate one. In all other cases it returns without drawing and the bar's background
// stays visible.
void CRuzaVisualManager::OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    if (button == NULL) {
        return;
    }
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaShowAllButton))) {
        if (state == kButtonStateHot) {
            CRuzaDrawManager dm(*pDC);
            dm.HighlightRect(rect);
        }
        return;
    }
    if (!m_bEnableToolbarButtonFill) {
        // With button fill switched off, items of a popup menu bar are still let through. The
        // parent is tested for null before its class is asked for.
        const BOOL popupItem = button->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)) &&
                               button->GetParentWnd() != NULL &&
                               button->GetParentWnd()->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar));
        if (!popupItem) {
            return;
        }
    }
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaOutlookButton)) || CRuzaToolBar::IsCustomizeMode() ||
        state == kButtonStateHot) {
        return;
    }
    if (HasStyle(button, CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStyleIndeterminate)) {
        // Keeps the pattern clear of the button's frame. With a system border of one pixel, a
        // button 24 wide gets a pattern 20 wide.
        rect.DeflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
        CRuzaToolBarImages::FillDitheredRect(pDC, rect);
    }
}

// Only pushed and hot buttons have a border. Pushed puts the shadow at the top left and hot puts
// it at the bottom right; on glass both get the same flat outline.
void CRuzaVisualManager::OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    CRuzaSystemData& sys = Sys();
    const COLORREF clrShadow =
        IsButtonKindOf(button, RUNTIME_CLASS(CRuzaOutlookButton)) ? sys.colorBarDarkShadow : sys.colorBarShadow;
    if (IsDrawOnGlass()) {
        if (state == kButtonStatePushed || state == kButtonStateHot) {
            CRuzaDrawManager dm(*pDC);
            dm.DrawRect(rect, kNoColor, clrShadow);
        }
        return;
    }
    if (state == kButtonStatePushed) {
        Frame3d(pDC, rect, clrShadow, sys.colorBarHighlight);
    } else if (state == kButtonStateHot) {
        Frame3d(pDC, rect, sys.colorBarHighlight, clrShadow);
    }
}

void CRuzaVisualManager::OnDrawMenuButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state,
                                                BOOL horizontal) {
    // In the flat menu look a button whose menu is open goes without a border; otherwise it is
    // framed like a toolbar button.
    if (m_bMenuFlatLook && button != NULL && button->IsDroppedDown()) {
        return;
    }
    OnDrawButtonBorder(pDC, button, rect, state);
}

COLORREF CRuzaVisualManager::GetToolbarButtonTextColor(CRuzaToolbarButton* button, int state) {
    CRuzaSystemData& sys = Sys();
    // While toolbars are being customized, a button looks disabled when it cannot be edited, and
    // its disabled style is ignored. A null button counts as enabled either way.
    const BOOL disabled = CRuzaToolBar::IsCustomizeMode() ? (button != NULL && !button->IsEditable())
                                                          : HasStyle(button, CRuzaToolbarButton::kStyleDisabled);
    if (IsButtonKindOf(button, RUNTIME_CLASS(CRuzaOutlookButton))) {
        // Outlook buttons lie on the button shadow colour that OnFillBarBackground gives the pane,
        // hence the light text. In high contrast that fill is not used, so normal window text
        // applies.
        if (!IsHighContrast()) {
            return disabled ? sys.colorButtonFace : sys.colorWindow;
        }
        return disabled ? sys.colorGrayText : sys.colorWindowText;
    }
    if (disabled) {
        return sys.colorGrayText;
    }
    return state == kButtonStateHot ? CRuzaToolBar::GetHotTextColor() : sys.colorBarText;
}

// Reads pixels from the DC, so it has to be called after the button's background is painted and
// before the label is drawn over it.
COLORREF CRuzaVisualManager::GetOutlookButtonTextColor(CDC* pDC, CRuzaToolbarButton* button, int state,
                                                       const CRect& rectLabel) {
    const COLORREF clr = GetToolbarButtonTextColor(button, state);
    // The back under the label is the pane's fill, lit by the pane's own
    // highlight where it has one: read where the label starts and at its
    // middle, where a checked button's frame is not (the base look's white
    // would not read on its grey), and keep to the one it reads worse on.
    if (pDC == NULL || HasStyle(button, CRuzaToolbarButton::kStyleDisabled)) {
        // Disabled text keeps its colour even when faint, and without a DC there is nothing to
        // measure.
        return clr;
    }
    COLORREF back = CLR_INVALID;
    for (const CPoint at : {rectLabel.TopLeft(), rectLabel.CenterPoint()}) {
        const COLORREF pixel = pDC->GetPixel(at.x, at.y);
        // GetPixel gives CLR_INVALID for a point outside the clip, and such a point is skipped. If
        // the two points give contrasts of 3 and 5, the one with 3 is kept, since text that reads
        // there also reads on the other.
        if (pixel != CLR_INVALID && (back == CLR_INVALID || ContrastRatio(clr, pixel) < ContrastRatio(clr, back)))
            back = pixel;
    }
    // If neither point could be read, the plain colour stands, just as when the contrast is
    // already enough.
    if (back == CLR_INVALID || ContrastRatio(clr, back) >= kLeastTextContrast) {
        return clr;
    }
    return ReadableOn(clr, back, kLeastTextContrast);
}

int CRuzaVisualManager::GetToolbarCustomizeGlyphState(CRuzaToolbarButton* button, BOOL customizeMode) {
    constexpr int kNearWhiteChannel = 192;
    const COLORREF clr = customizeMode ? Sys().colorBarText : GetToolbarButtonTextColor(button, kButtonStateNormal);
    // The glyph is white only when all three channels are high: RGB(255, 255, 255) gives the white
    // glyph, while RGB(255, 255, 0) gives the black one because of its blue channel.
    const BOOL white = CRuzaDrawManager::AllChannelsAbove(clr, kNearWhiteChannel);
    return white ? CRuzaMenuGlyphImages::stateWhite : CRuzaMenuGlyphImages::stateBlack;
}

BOOL CRuzaVisualManager::IsToolbarCustomizeGlyphsFilled(const CRuzaToolbarButton*) {
    return FALSE;
}

int CRuzaVisualManager::GetOutlookCustomizeGlyphState(CRuzaToolbarButton* button, int state) {
    // Works from the text colour for the given state, so the glyph changes along with the label
    // when the button is hot or disabled.
    return CRuzaMenuGlyphImages::StateFromColor(GetToolbarButtonTextColor(button, state), FALSE);
}

BOOL CRuzaVisualManager::IsToolbarButtonTextWhite(CRuzaToolbarButton* button, int) {
    // The answer depends on the style bits alone and not on a colour. A null button has no bits
    // set and so gives TRUE.
    return !HasStyle(button, CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStyleIndeterminate);
}

// Leaves the brush reference as the caller set it. GetHighlightedMenuItemTextColor measures its
// text against this highlight, so a different fill here needs a matching change there.
void CRuzaVisualManager::OnFillHighlightedMenuItem(CDC* pDC, CRuzaToolbarButton*, CRect rect, CBrush*&) {
    pDC->FillRect(rect, &Sys().brushHighlight);
}

COLORREF CRuzaVisualManager::GetHighlightedMenuItemTextColor(CRuzaToolbarButton* button) {
    if (!HasStyle(button, CRuzaToolbarButton::kStyleDisabled)) return Sys().colorHighlightText;
    // Grey text can all but vanish on the highlight: it moves only as far
    // as it must to read there.
    return ReadableOn(Sys().colorGrayText, Sys().colorHighlight, kLeastTextContrast);
}

void CRuzaVisualManager::OnHighlightRarelyUsedMenuItems(CDC* pDC, CRect rect) {
    CRuzaDrawManager dm(*pDC);
    dm.HighlightRect(rect);
    // The frame follows the highlight so that its sunken edge is not washed out by it.
    Frame3d(pDC, rect, Sys().colorBarShadow, Sys().colorBarHighlight);
}

void CRuzaVisualManager::OnDrawMenuCheck(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect, BOOL, BOOL radio) {
    const int state = HasStyle(button, CRuzaToolbarButton::kStyleDisabled) ? kGlyphGrey : kGlyphBlack;
    DrawGlyph(pDC, radio ? kGlyphRadio : kGlyphCheck, rect, state);
}

void CRuzaVisualManager::OnDrawMenuItemVertSeparator(CDC* pDC, CRuzaToolbarMenuButton*, CRect rect,
                                                     BOOL highlighted, BOOL) {
    // The groove straddles the left edge, one pixel on each side. In an item 20 high it runs from
    // row 1 to 19 when highlighted and from row 4 to 16 otherwise.
    CRect rectLine(rect.left - 1, rect.top, rect.left + 1, rect.bottom);
    rectLine.DeflateRect(0, highlighted ? 1 : 4);
    Frame3d(pDC, rectLine, Sys().colorBarShadow, Sys().colorBarHighlight);
}

void CRuzaVisualManager::OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int) {
    DrawGlyph(pDC, kGlyphShowAll, rect, kGlyphBlack);
}

int CRuzaVisualManager::GetShowAllMenuItemsHeight(CDC*, const CSize&) {
    // The height follows the glyph that OnDrawShowAllMenuItems draws; the DC and the size passed
    // in are not used.
    return CRuzaMenuGlyphImages::GetSize().cy + kShowAllExtraHeight;
}

// Fills the item and gives back the text colour that goes with the fill, so the caller should draw
// its text after this call and in that colour.
COLORREF CRuzaVisualManager::OnFillCommandsListItem(CDC* pDC, CRect rect, BOOL selected) {
    CRuzaSystemData& sys = Sys();
    if (!selected) {
        pDC->FillRect(rect, &sys.brushBarFace);
        return sys.colorBarText;
    }
    pDC->FillRect(rect, &sys.brushHighlight);
    rect.DeflateRect(1, 1);
    // From here on right and bottom name the last column and row of the frame itself. An item from
    // 0 to 10 ends up as 1 to 8.
    rect.right--;
    rect.bottom--;
    // A one-pixel frame inverted with the DC's brush, each pixel once.
    pDC->PatBlt(rect.left, rect.top + 1, 1, rect.Height(), PATINVERT);
    // Each strip is 7 long in that example and stops one pixel short of the next one's corner.
    // PATINVERT is an exclusive or, so a corner covered twice would return to its old colour and
    // leave a hole.
    pDC->PatBlt(rect.left, rect.top, rect.Width(), 1, PATINVERT);
    pDC->PatBlt(rect.right, rect.top, 1, rect.Height(), PATINVERT);
    pDC->PatBlt(rect.left + 1, rect.bottom, rect.Width(), 1, PATINVERT);
    return sys.colorHighlightText;
}

void CRuzaVisualManager::OnDrawMenuArrowOnCustomizeList(CDC* pDC, CRect rect, BOOL selected) {
    CRect rectArrow = rect;
    // The arrow takes a strip as wide as one glyph at the right end. With a glyph 9 wide and right
    // at 100 it starts at 91, and the groove below runs from 88 to 90, one pixel clear of it.
    rectArrow.left = rectArrow.right - CRuzaMenuGlyphImages::GetSize().cx;
    DrawGlyph(pDC, kGlyphArrowRight, rectArrow, selected ? kGlyphWhite : kGlyphBlack);
    CRect rectLine(rectArrow.left - 3, rect.top, rectArrow.left - 1, rect.bottom);
    rectLine.DeflateRect(0, 2);
    Frame3d(pDC, rectLine, Sys().colorButtonShadow, Sys().colorButtonHighlight);
}

// Three nested frames make a border three pixels thick: an outer edge, a raised edge inside it,
// and a ring in the bar face colour next to the content.
void CRuzaVisualManager::OnDrawFloatingToolbarBorder(CDC* pDC, CRuzaBaseToolBar*, CRect rectBorder, CRect) {
    CRuzaSystemData& sys = Sys();
    Frame3d(pDC, rectBorder, sys.colorBarFace, sys.colorBarDarkShadow);
    rectBorder.DeflateRect(1, 1);
    Frame3d(pDC, rectBorder, sys.colorBarHighlight, sys.colorBarShadow);
    rectBorder.DeflateRect(1, 1);
    Frame3d(pDC, rectBorder, sys.colorBarFace, sys.colorBarFace);
}
