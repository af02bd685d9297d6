// The gradient look: combo boxes, edits, calculators, check boxes, radio
// buttons, headers and expand boxes, the status bar, docking captions,
// caption bars, outlook bars and auto-hide buttons.
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaHeaderCtrl.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"
#include "ui/visualmanager/src/Look2003Paint.h"

namespace look2003 {

// Used with m_hThemeComboBox in OnDrawControlBorder, where the theme's border colour for this part
// decides whether the border is drawn here or by the XP look.
constexpr int kComboPartBorder = 5;

// A one-pixel frame in one colour; through the draw manager on glass.
void FrameOnGlassOrNot(CDC* pDC, const CRect& rect, COLORREF clr, BOOL onGlass) {
    if (onGlass) {
        CRuzaDrawManager dm(*pDC);
        // Passing kNoColor as the fill means only the one-pixel outline is drawn and what is
        // already inside the rectangle stays.
        dm.DrawRect(rect, kNoColor, clr);
    } else {
        baselook::Frame(pDC, rect, clr);
    }
}

}  // namespace look2003

// ---------------------------------------------------------------- combo boxes and edits

void CRuzaVisualManager2003::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted,
                                               BOOL droppedDown, CRuzaToolbarComboBoxButton* button) {
    // The gradient colours are meant for rich colour only, so below that the XP look gets the call
    // with its arguments unchanged. Many methods here open with this same test; keep it ahead of
    // any drawing, or both looks would paint over each other.
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawComboBorder(pDC, rect, disabled, highlighted, droppedDown, button);
        return;
    }
    // A combo box at rest gets no border at all. A disabled one goes on and is framed, even when
    // it is neither hot nor dropped down.
    if (!droppedDown && !highlighted && !disabled) {
        return;
    }
    CRuzaDCStateScope scope(pDC);
    rect.DeflateRect(1, 1);
    // Disabled wins over the other two states: a disabled combo box that is also highlighted is
    // framed in the button shadow colour.
    const COLORREF clr = disabled ? GetGlobalData().colorButtonShadow : m_clrHighlightBorder;
    look2003::FrameOnGlassOrNot(pDC, rect, clr, CRuzaToolBarImages::IsDrawOnGlass());
}

// Paints in two layers: first a background chosen by state (disabled, then pressed or highlighted,
// then normal), and then the arrow glyph on top. The glyph has to stay last, since each background
// fills the whole rectangle.
void CRuzaVisualManager2003::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed,
                                                   BOOL highlighted, CRuzaToolbarComboBoxButton* button) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawComboDropButton(pDC, rect, disabled, pressed, highlighted, button);
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    const BOOL glass = CRuzaToolBarImages::IsDrawOnGlass();
    // A stand-alone combo box paints its button without these frame lines.
    const BOOL frameLines = button == NULL || !button->IsStandalone();
    CRuzaDCStateScope scope(pDC);
    // Tested first, so a disabled button ignores pressed and highlighted, and it gets a flat face
    // with no frame lines.
    if (disabled) {
        pDC->FillRect(rect, &GetGlobalData().brushButtonFace);
    } else if (pressed || highlighted) {
        // Pressed wins when both flags are set. The hot and pressed looks add a line down the left
        // edge only, while the normal look below gets a full frame.
        OnFillHighlightedArea(pDC, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, NULL);
        if (frameLines) {
            if (glass) {
                CRuzaDrawManager dm(*pDC);
                dm.DrawLine(rect.left, rect.top, rect.left, rect.bottom, m_clrHighlightBorder);
            } else {
                CPen pen(PS_SOLID, 1, m_clrHighlightBorder);
                pDC->SelectObject(&pen);
                pDC->MoveTo(rect.left, rect.top);
                // LineTo leaves out its end point, so the line stays inside the rectangle: with
                // top 0 and bottom 20 it covers rows 0 to 19.
                pDC->LineTo(rect.left, rect.bottom);
            }
        }
    } else {
        look2003::Gradient(pDC, rect, m_clrToolBarFrom, m_clrToolBarTo, TRUE);
        if (frameLines) {
            look2003::FrameOnGlassOrNot(pDC, rect, sys.colorWindow, glass);
        }
    }
    CRuzaMenuGlyphImages::DrawCentered(pDC, 0, rect,
                                       disabled ? CRuzaMenuGlyphImages::stateGrey : CRuzaMenuGlyphImages::stateBlack);
}

// Draws two nested one-pixel frames, the outer in the theme's border colour and the inner in the
// window colour. For a rectangle of 0,0,100,20 the inner frame runs on 1,1,99,19. The choice
// between this and the XP look rests on the theme colour being found, not on IsRichColor.
void CRuzaVisualManager2003::OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass) {
    COLORREF clrBorder = kNoColor;
    if (!GetThemeColorSafe(m_hThemeComboBox, look2003::kComboPartBorder, 0, TMT_BORDERCOLOR, clrBorder)) {
        CRuzaVisualManagerXP::OnDrawControlBorder(pDC, rect, control, onGlass);
        return;
    }
    CRuzaDCStateScope scope(pDC);
    look2003::FrameOnGlassOrNot(pDC, rect, clrBorder, onGlass);
    rect.DeflateRect(1, 1);
    look2003::FrameOnGlassOrNot(pDC, rect, GetGlobalData().colorWindow, onGlass);
}

// Tries three ways in order: the system theme's push button, the XP look below rich colour, and
// then this look's own drawing. clrText is handed on to the XP look but is not set on the other
// two ways, so there the caller's value stands.
BOOL CRuzaVisualManager2003::OnDrawBrowseButton(CDC* pDC, CRect rect, CRuzaEdit* edit, int state,
                                                COLORREF& clrText) {
    // A null edit counts as not following the visual manager, so it gets the themed push button
    // whenever the button theme is open.
    const BOOL lookStyle = edit != NULL && edit->IsVisualManagerStyle();
    if (!lookStyle && m_hThemeButton != NULL) {
        // Push button states of the theme: 1 normal, 2 hot, 3 pressed, 4 disabled. Any value of
        // state other than hot or pushed stays at 1.
        int themeState = 1;
        // The window handle is checked before IsWindowEnabled, which needs an existing window.
        // Disabled is tested first, so a disabled edit shows state 4 even if the button is
        // reported as hot.
        if (edit != NULL && edit->GetSafeHwnd() != NULL && !edit->IsWindowEnabled()) {
            themeState = 4;
        } else if (state == kButtonStateHot) {
            themeState = 2;
        } else if (state == kButtonStatePushed) {
            themeState = 3;
        }
        CRuzaDCStateScope scope(pDC);
        // The window colour goes down first, so it shows wherever the theme's button image leaves
        // pixels unpainted, such as at rounded corners.
        pDC->FillRect(rect, &GetGlobalData().brushWindow);
        DrawThemeBackgroundSafe(m_hThemeButton, pDC, look2003::kButtonPartPush, themeState, &rect);
        return TRUE;
    }
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::OnDrawBrowseButton(pDC, rect, edit, state, clrText);
    }
    CRuzaDCStateScope scope(pDC);
    // On glass the button is one flat fill with a border, drawn through the draw manager, instead
    // of the gradient or highlight fill used below.
    if (edit != NULL && edit->IsOnGlass()) {
        COLORREF clrFill = m_clrToolBarFrom;
        COLORREF clrBorder = GetGlobalData().colorBarHighlight;
        if (state == kButtonStatePushed) {
            clrFill = m_clrPressedFrom;
            clrBorder = m_clrToolBarFrom;
        } else if (state == kButtonStateHot) {
            clrFill = m_clrHotFrom;
            clrBorder = m_clrToolBarFrom;
        }
        CRuzaDrawManager dm(*pDC);
        // The rectangle grows by one pixel at the top, right and bottom but not at the left:
        // 10,5,30,25 becomes 10,4,31,26.
        dm.DrawRect(CRect(rect.left, rect.top - 1, rect.right + 1, rect.bottom + 1), clrFill, clrBorder);
        return TRUE;
    }
    // Only the hot and pushed looks get a frame; the normal one is a bare gradient.
    if (state == kButtonStatePushed || state == kButtonStateHot) {
        OnFillHighlightedArea(pDC, rect, state == kButtonStatePushed ? &m_brHighlightPressed : &m_brHighlight, NULL);
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
    } else {
        look2003::Gradient(pDC, rect, m_clrToolBarFrom, m_clrToolBarTo, TRUE);
    }
    return TRUE;
}

// ---------------------------------------------------------------- calculator, check, radio, header, expand box

BOOL CRuzaVisualManager2003::OnFillCalculatorButton(CDC* pDC, CRect rect, CRuzaToolbarButton* button, int state,
                                                    UINT command, CRuzaCalculator* calculator) {
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::OnFillCalculatorButton(pDC, rect, button, state, command, calculator);
    }
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    if (state == kButtonStatePushed) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlightPressed, button);
    } else if (state == kButtonStateHot) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, button);
    } else {
        // The owner is found through the button's parent window. A null button, or a parent of
        // some other class, simply gives the toolbar gradient below.
        CWnd* calculator = button != NULL ? button->GetParentWnd() : NULL;
        // The order of these tests matters: the null check and IsKindOf must pass before the
        // static casts are evaluated.
        const BOOL dialogCalculator = calculator != NULL && calculator->IsKindOf(RUNTIME_CLASS(CRuzaCalculator)) &&
                                      static_cast<CRuzaCalculator*>(calculator)->IsDialogControl() &&
                                      !static_cast<CRuzaCalculator*>(calculator)->IsVisualManagerMode();
        // A calculator placed in a dialog that does not follow the visual manager takes system
        // button colours. It returns here so that the shared toolbar-coloured frame at the end is
        // not drawn over its shadow frame.
        if (dialogCalculator) {
            look2003::Gradient(pDC, rect, sys.colorButtonFace, sys.colorButtonHighlight, TRUE);
            baselook::Frame(pDC, rect, sys.colorButtonShadow);
            return TRUE;
        }
        look2003::Gradient(pDC, rect, m_clrToolBarFrom, m_clrToolBarTo, TRUE);
    }
    // Shared by the pushed, hot and normal looks, and drawn after their fills so that it stays
    // visible.
    baselook::Frame(pDC, rect, m_clrToolBarFrom);
    return TRUE;
}

// In rich colour this paints only the background and frame of the display; text and memory are
// used just for the call to the XP look.
BOOL CRuzaVisualManager2003::OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString& text, BOOL memory,
                                                     CRuzaCalculator* calculator) {
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::OnDrawCalculatorDisplay(pDC, rect, text, memory, calculator);
    }
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &GetGlobalData().brushWindow);
    baselook::Frame(pDC, rect, m_clrToolBarFrom);
    return TRUE;
}

void CRuzaVisualManager2003::OnDrawCheckBoxEx(CDC* pDC, CRect rect, int state, BOOL highlighted, BOOL pressed,
                                              BOOL enabled) {
    CRuzaDCStateScope scope(pDC);
    // DrawCheckBox takes its arguments in another order than this method: highlighted before
    // state, and enabled before pressed. The flags are plain integers, so the compiler would not
    // notice a swap. If it returns FALSE, CRuzaVisualManager draws the box.
    if (!DrawCheckBox(pDC, rect, highlighted, state, enabled, pressed)) {
        CRuzaVisualManager::OnDrawCheckBoxEx(pDC, rect, state, highlighted, pressed, enabled);
    }
}

void CRuzaVisualManager2003::OnDrawRadioButton(CDC* pDC, CRect rect, BOOL on, BOOL highlighted, BOOL pressed,
                                               BOOL enabled) {
    CRuzaDCStateScope scope(pDC);
    // Works like the check box above, with the same change of argument order: highlighted comes
    // before on, and enabled before pressed.
    if (!DrawRadioButton(pDC, rect, highlighted, on, enabled, pressed)) {
        CRuzaVisualManager::OnDrawRadioButton(pDC, rect, on, highlighted, pressed, enabled);
    }
}

COLORREF CRuzaVisualManager2003::GetHeaderTextColor(CRuzaHeaderCtrl* header, BOOL pressed, BOOL highlighted) {
    COLORREF clr = 0;
    // Header item states of the theme: 1 normal, 2 hot, 3 pressed, with pressed winning over
    // highlighted. OnDrawHeaderCtrlBorder picks its state the same way, so text and background
    // match.
    const int state = pressed ? 3 : highlighted ? 2 : 1;
    if (GetThemeColorSafe(m_hThemeHeader, look2003::kHeaderPartItem, state, TMT_TEXTCOLOR, clr)) {
        // A theme's dimmed header text moves only where it reads below the
        // least contrast on the theme's face.
        COLORREF clrFace = 0;
        // When the theme has no fill colour for this state there is no face to measure against,
        // and its text colour is returned as it is.
        if (GetThemeColorSafe(m_hThemeHeader, look2003::kHeaderPartItem, state, TMT_FILLCOLOR, clrFace)) {
            clr = ReadableOn(clr, clrFace, baselook::kLeastTextContrast);
        }
        return clr;
    }
    return CRuzaVisualManagerXP::GetHeaderTextColor(header, pressed, highlighted);
}

COLORREF CRuzaVisualManager2003::GetStatusBarPaneTextColor(CRuzaStatusBar* bar, const RUZA_STATUSBAR_PANE* pane) {
    COLORREF clr = 0;
    // A pane is plain when it has no text colour of its own (clrText is -1) and is not disabled; a
    // null pane counts as plain too. Other panes go to the XP look, so the theme's colour cannot
    // override a pane's own colour or its disabled state.
    const BOOL plain = pane == NULL || (pane->clrText == (COLORREF)-1 && (pane->dwStyle & SBPS_DISABLED) == 0);
    if (plain && IsRichColor() && GetThemeColorSafe(m_hThemeStatusBar, look2003::kStatusPartPane, 0, TMT_TEXTCOLOR,
                                                    clr)) {
        return clr;
    }
    return CRuzaVisualManagerXP::GetStatusBarPaneTextColor(bar, pane);
}

// The theme is tried first for every header. If it does not draw, headers that do not follow the
// visual manager, and a null header, go to the XP look, and only the rest get this look's colours.
void CRuzaVisualManager2003::OnDrawHeaderCtrlBorder(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL pressed,
                                                    BOOL highlighted) {
    CRuzaDCStateScope scope(pDC);
    const int themeState = pressed ? 3 : highlighted ? 2 : 1;
    if (DrawThemeBackgroundSafe(m_hThemeHeader, pDC, look2003::kHeaderPartItem, themeState, &rect)) {
        return;
    }
    if (header == NULL || !header->IsVisualManagerStyle()) {
        CRuzaVisualManagerXP::OnDrawHeaderCtrlBorder(header, pDC, rect, pressed, highlighted);
        return;
    }
    // In this branch pressed only picks the brush of a highlighted item; without highlighted the
    // plain bar background is used.
    if (highlighted) {
        OnFillHighlightedArea(pDC, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, NULL);
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
    } else {
        pDC->FillRect(rect, &m_brBarBackground);
        baselook::Frame(pDC, rect, GetGlobalData().colorBarShadow);
    }
}

void CRuzaVisualManager2003::OnDrawHeaderCtrlSortArrow(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect,
                                                       BOOL ascending) {
    // The themed sort arrow is asked for only on Windows 7 or later. Older systems, and a theme
    // that fails to draw it, end up with the XP look's arrow.
    if (GetGlobalData().isWindows7OrLater) {
        CRuzaDCStateScope scope(pDC);
        // State 1 is the ascending arrow and 2 the descending one.
        if (DrawThemeBackgroundSafe(m_hThemeHeader, pDC, look2003::kHeaderPartSortArrow, ascending ? 1 : 2, &rect)) {
            return;
        }
    }
    CRuzaVisualManagerXP::OnDrawHeaderCtrlSortArrow(header, pDC, rect, ascending);
}

void CRuzaVisualManager2003::OnDrawExpandingBox(CDC* pDC, CRect rect, BOOL expanded, COLORREF clrFrame) {
    {
        // The inner braces end this scope before the XP look is called below, so the fallback does
        // not run inside it. OnDrawStatusBarSizeBox is built the same way.
        CRuzaDCStateScope scope(pDC);
        // Tree glyph state 2 is the opened box and 1 the closed one.
        if (DrawThemeBackgroundSafe(m_hThemeTree, pDC, look2003::kTreePartGlyph, expanded ? 2 : 1, &rect)) {
            return;
        }
    }
    CRuzaVisualManagerXP::OnDrawExpandingBox(pDC, rect, expanded, clrFrame);
}

// ---------------------------------------------------------------- status bar

void CRuzaVisualManager2003::OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar* bar, CRect rect, UINT paneId,
                                                       UINT paneStyle) {
    constexpr UINT kNoBorders = 0x100;
    if (m_hThemeStatusBar == NULL) {
        CRuzaVisualManagerXP::OnDrawStatusBarPaneBorder(pDC, bar, rect, paneId, paneStyle);
        return;
    }
    // Once the status bar theme is open, a pane with this style bit gets no border from anyone;
    // the XP look is used only when there is no theme.
    if ((paneStyle & kNoBorders) == 0) {
        CRuzaDCStateScope scope(pDC);
        DrawThemeBackgroundSafe(m_hThemeStatusBar, pDC, look2003::kStatusPartPane, 0, &rect);
    }
}

// DrawStatusBarProgress reports whether it has painted the bar. When it has not, or was not asked,
// the XP look gets all the arguments unchanged, including a range of 0.
void CRuzaVisualManager2003::OnDrawStatusBarProgress(CDC* pDC, CRuzaStatusBar* bar, CRect rect, int range,
                                                     int position, COLORREF clrBar, COLORREF clrBarEnd,
                                                     COLORREF clrText, BOOL showPercent) {
    // A range of 0 has no position to show, in the theme's drawing as well.
    if (range != 0 && DrawStatusBarProgress(pDC, bar, rect, range, position, clrBar, clrBarEnd, clrText, showPercent)) {
        return;
    }
    CRuzaVisualManagerXP::OnDrawStatusBarProgress(pDC, bar, rect, range, position, clrBar, clrBarEnd, clrText,
                                                  showPercent);
}

void CRuzaVisualManager2003::OnDrawStatusBarSizeBox(CDC* pDC, CRuzaStatusBar* bar, CRect rect) {
    {
        CRuzaDCStateScope scope(pDC);
        // Right-to-left layouts have the grip in the left corner, so they use the theme's
        // left-aligned state 2; others use the right-aligned state 1.
        const int themeState = GetGlobalData().isRTL != 0 ? 2 : 1;
        if (DrawThemeBackgroundSafe(m_hThemeScrollBar, pDC, look2003::kScrollBarPartSizeBox, themeState, &rect)) {
            return;
        }
    }
    CRuzaVisualManagerXP::OnDrawStatusBarSizeBox(pDC, bar, rect);
}

// ---------------------------------------------------------------- captions, outlook bars, auto-hide buttons

COLORREF CRuzaVisualManager2003::OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active,
                                                         CRect rectCaption, CRect rectButtons) {
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::OnFillDockingBarCaption(pDC, bar, active, rectCaption, rectButtons);
    }
    // An active bar takes the hot colours and an inactive one the toolbar colours. Both fill the
    // whole of rectCaption; rectButtons matters only to the XP look.
    if (active) {
        look2003::Gradient(pDC, rectCaption, m_clrHotFrom, m_clrHotTo, TRUE);
    } else {
        look2003::Gradient(pDC, rectCaption, m_clrToolBarFrom, m_clrToolBarTo, TRUE);
    }
    // The return value is the colour for the caption text, the same for active and inactive bars.
    return GetGlobalData().colorBarText;
}

void CRuzaVisualManager2003::OnDrawCaptionBarBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, COLORREF clrBorder,
                                                    BOOL flat) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    // kNoColor means the bar has no border colour of its own, so the fill follows its host: the
    // button face in a dialog, the bar face elsewhere.
    if (clrBorder == kNoColor) {
        const BOOL dialog = baselook::IsDialogHosted(bar);
        pDC->FillRect(rect, dialog ? &sys.brushButtonFace : &sys.brushBarFace);
    } else {
        pDC->FillSolidRect(rect, clrBorder);
    }
    if (!flat) {
        // Draw3dRect uses the first colour for the top and left edges and the second for the
        // bottom and right ones. It follows the fill, which would otherwise cover it.
        pDC->Draw3dRect(rect, m_clrFrameTo, m_clrToolBarEdge);
    }
}

// The base colour is made to read on the bar shadow; this look fills the
// bar with its caption gradient instead, and where the colour reads below
// 3:1 on either end of it, it is moved just to 3:1 (black or white when
// moving it cannot reach that on both ends).
COLORREF CRuzaVisualManager2003::GetCaptionBarTextColor(CRuzaCaptionBar* bar) {
    const COLORREF clrText = CRuzaVisualManagerXP::GetCaptionBarTextColor(bar);
    // The correction below measures against the caption gradient, so bars with a background colour
    // of their own, message bars and high contrast keep the base colour. The null test must stay
    // ahead of the calls on bar.
    if (!IsRichColor() || baselook::IsHighContrast() || bar == NULL || bar->IsMessageBarMode() ||
        bar->GetBackgroundColor() != kNoColor) {
        return clrText;
    }
    constexpr double kReadable = baselook::kLeastTextContrast;
    if (ContrastOnGradient(clrText, m_clrCaptionBarFrom, m_clrCaptionBarTo) >= kReadable) {
        return clrText;
    }
    // The order is the preference: the adjusted text colour first, then black, then white.
    // ReadableOn works against the worse end of the gradient only, so its result still has to be
    // measured on both ends in the loop.
    const COLORREF candidates[] = {
        ReadableOn(clrText, WorseBack(clrText, m_clrCaptionBarFrom, m_clrCaptionBarTo), kReadable),
        RGB(0, 0, 0), RGB(255, 255, 255)};
    COLORREF clrBest = clrText;
    // Starting from the unchanged colour means a candidate is taken only if it improves on it. Say
    // the text scores 1.8 and the candidates 2.4, 2.1 and 2.7: none reaches 3, so the last one,
    // white, is returned.
    double best = ContrastOnGradient(clrText, m_clrCaptionBarFrom, m_clrCaptionBarTo);
    for (COLORREF clr : candidates) {
        const double contrast = ContrastOnGradient(clr, m_clrCaptionBarFrom, m_clrCaptionBarTo);
        if (contrast >= kReadable) {
            return clr;
        }
        if (contrast > best) {
            best = contrast;
            clrBest = clr;
        }
    }
    return clrBest;
}

void CRuzaVisualManager2003::OnFillOutlookScrollButton(CDC* pDC, CRect& rect, BOOL highlighted, BOOL down,
                                                       COLORREF& clrText) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnFillOutlookScrollButton(pDC, rect, highlighted, down, clrText);
        return;
    }
    COLORREF clrStart = m_clrFrameFrom;
    COLORREF clrFinish = m_clrFrameTo;
    // Down wins over highlighted, which then only decides the direction: pressed and hot runs from
    // m_clrPressedFrom to m_clrPressedTo, pressed alone runs the other way.
    if (down) {
        clrStart = highlighted ? m_clrPressedFrom : m_clrPressedTo;
        clrFinish = highlighted ? m_clrPressedTo : m_clrPressedFrom;
    } else if (highlighted) {
        clrStart = m_clrHotFrom;
        clrFinish = m_clrHotTo;
    }
    look2003::Gradient(pDC, rect, clrStart, clrFinish, TRUE);
    // The text colour is an output and is the same in every state, so the caller must draw its
    // text after this call.
    clrText = GetGlobalData().colorButtonText;
}

void CRuzaVisualManager2003::OnDrawOutlookScrollButtonBorder(CDC* pDC, CRect& rect, BOOL highlighted,
                                                             BOOL pressed) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawOutlookScrollButtonBorder(pDC, rect, highlighted, pressed);
        return;
    }
    // In rich colour the border does not change with highlighted or pressed; the fill from
    // OnFillOutlookScrollButton shows the state.
    baselook::Frame3d(pDC, rect, GetGlobalData().colorButtonHighlight, m_clrGripperDots);
}

void CRuzaVisualManager2003::OnDrawOutlookSplitter(CDC* pDC, CRect rect) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawOutlookSplitter(pDC, rect);
        return;
    }
    look2003::Gradient(pDC, rect, m_clrCaptionBarFrom, m_clrCaptionBarTo, TRUE);
    constexpr int kDots = 10;
    // The dots scale with the height of the splitter. A height of 7 gives a step of 4 and squares
    // of side 2, so ten dots span about 40 pixels.
    const int step = rect.Height() - 3;
    const int side = step / 2;
    const COLORREF clrLight = GetGlobalData().colorButtonHighlight;
    CRuzaDCStateScope scope(pDC);
    // Half the dots go to the left of the centre: with the centre at 100 and a step of 4, the
    // first dot starts at 80 and the last at 116.
    int x = rect.CenterPoint().x - kDots / 2 * step;
    const int y = rect.top + 2;
    for (int i = 0; i < kDots; ++i, x += step) {
        // The light square is drawn first, one pixel to the right and down, and the dark one then
        // covers part of it, leaving a light edge at the lower right. In the reverse order the
        // light square would cut into the dark one.
        pDC->FillSolidRect(x + 1, y + 1, side, side, clrLight);
        pDC->FillSolidRect(x, y, side, side, m_clrGripperDots);
    }
}

void CRuzaVisualManager2003::OnFillOutlookCaption(CDC* pDC, CRect rect, COLORREF& clrText) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnFillOutlookCaption(pDC, rect, clrText);
        return;
    }
    look2003::Gradient(pDC, rect, m_clrCaptionBarFrom, m_clrCaptionBarTo, TRUE);
    // Light text; where the gradient leaves it below 3:1 at either end, it
    // moves toward black or white (whichever reads better on the whole
    // gradient) just far enough to reach 3:1 on both ends.
    const COLORREF light = GetGlobalData().colorBarHighlight;
    const COLORREF from = m_clrCaptionBarFrom, to = m_clrCaptionBarTo;
    constexpr double kReadable = baselook::kLeastTextContrast;
    // Set before the contrast test, so clrText has a value on every way out of the method.
    clrText = light;
    if (ContrastOnGradient(light, from, to) >= kReadable) return;
    // Compares black and white by their contrast on the gradient; a tie goes to black. With 5.2
    // for black and 2.6 for white, the text moves toward black.
    const COLORREF toward =
        ContrastOnGradient(RGB(0, 0, 0), from, to) >= ContrastOnGradient(RGB(255, 255, 255), from, to)
            ? RGB(0, 0, 0)
            : RGB(255, 255, 255);
    // Going up one percent at a time stops at the first mix that reads, which keeps the text as
    // close to the light colour as possible. If even 100 percent falls short, clrText keeps that
    // last mix.
    for (int percent = 1; percent <= 100; ++percent) {
        clrText = CRuzaDrawManager::MixColors(toward, light, percent);
        if (ContrastOnGradient(clrText, from, to) >= kReadable) return;
    }
}

void CRuzaVisualManager2003::OnFillAutoHideButton(CDC* pDC, CRect rect, CRuzaAutoHideButton* button) {
    // A null button also goes to the XP look, because the code below asks the button for its
    // direction and window.
    if (!IsRichColor() || button == NULL) {
        CRuzaVisualManagerXP::OnFillAutoHideButton(pDC, rect, button);
        return;
    }
    const BOOL horizontal = button->IsHorizontal();
    // A button may have no auto-hide window, so that is checked before IsActive; such a button is
    // drawn as inactive.
    const BOOL active = button->GetAutoHideWindow() != NULL && button->GetAutoHideWindow()->IsActive();
    if (active) {
        // The colours are passed in the reverse order from the docking caption, To before From,
        // and the gradient's direction follows the button's.
        look2003::Gradient(pDC, rect, m_clrHotTo, m_clrHotFrom, horizontal);
    } else {
        look2003::Gradient(pDC, rect, m_clrFrameTo, m_clrFrameFrom, horizontal);
    }
}

void CRuzaVisualManager2003::OnDrawAutoHideButtonBorder(CDC* pDC, CRect rect, CRect rectBorderSize,
                                                        CRuzaAutoHideButton* button) {
    CRuzaDCStateScope scope(pDC);
    // This calls CRuzaVisualManager by name, unlike OnFillAutoHideButton, which falls back to the
    // XP look.
    CRuzaVisualManager::OnDrawAutoHideButtonBorder(pDC, rect, rectBorderSize, button);
}

void CRuzaVisualManager2003::OnFillFramedBarArea(CDC* pDC, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    // High contrast uses the bar background brush, and otherwise the area is filled flat with the
    // end colour of the toolbar gradient. The frame comes after either fill so that it is not
    // painted over.
    if (GetGlobalData().IsHighContrast()) {
        pDC->FillRect(rect, &m_brBarBackground);
    } else {
        pDC->FillSolidRect(rect, m_clrToolBarTo);
    }
    baselook::Frame(pDC, rect, m_clrMenuBorder);
}
