// The system's themed look: the base look's elements drawn by the theme
// classes the base opens (toolbar, menu, status, header, tab, scroll bar,
// button, combo box, progress, window). A text takes the colour the theme
// gives the part it is drawn on, so that a dark theme stays readable. An
// element whose class did not open draws as in the base look.
#include "afxext/visualmanagers.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/visualmanager/RuzaTabDrawData.h"

#include <algorithm>

namespace {

// Parts and states of the theme classes.
constexpr int kToolbarBackground = 0, kToolbarButton = 1, kToolbarSeparator = 5, kToolbarSeparatorVert = 6;
// Checked and hot-checked are states of their own here, so a checked button under the pointer
// needs 6, not a mix of 2 and 5.
constexpr int kToolbarNormal = 1, kToolbarHot = 2, kToolbarPressed = 3, kToolbarDisabled = 4, kToolbarChecked = 5,
              kToolbarHotChecked = 6;
// Bar and popup parts share the menu class: 7 and 8 draw the menu bar, the others draw popups.
constexpr int kMenuBarBackground = 7, kMenuBarItem = 8, kMenuPopupBackground = 9, kMenuPopupBorders = 10,
              kMenuPopupItem = 14, kMenuPopupSeparator = 15;
// These states do not match the popup item states below: 3 is pushed on the menu bar but disabled
// in a popup, so the two sets must not be swapped.
constexpr int kMenuBarNormal = 1, kMenuBarHot = 2, kMenuBarPushed = 3, kMenuBarDisabled = 4;
// Popup items have no pressed state, but a disabled item under the highlight has its own, 4.
constexpr int kMenuItemNormal = 1, kMenuItemHot = 2, kMenuItemDisabled = 3, kMenuItemDisabledHot = 4;
constexpr int kStatusBackground = 0, kStatusPane = 1;
constexpr int kRebarGripper = 1, kRebarGripperVert = 2;
constexpr int kScrollSizeBox = 10;
constexpr int kSizeBoxRightAlign = 1, kSizeBoxLeftAlign = 2;
constexpr int kHeaderBackground = 0, kHeaderItem = 1;
constexpr int kTabItem = 1, kTabBody = 10;
// Tabs have no pressed state here, so HotState, which can return 3 for pressed, must not be used
// for them: 3 means selected.
constexpr int kTabNormal = 1, kTabHot = 2, kTabSelected = 3;
// The arrow part covers all four directions through its state number, while thumbs and tracks have
// a separate part for each orientation.
constexpr int kScrollArrow = 1, kScrollThumbHorz = 2, kScrollThumbVert = 3, kScrollLowerHorz = 4,
              kScrollUpperHorz = 5, kScrollLowerVert = 6, kScrollUpperVert = 7;
constexpr int kButtonPush = 1;
constexpr int kWindowSmallCaption = 2;
constexpr int kCaptionActive = 1, kCaptionInactive = 2;
// A popup's border band, as wide as the base look's two frames.
constexpr int kMenuBorderWidth = 2;
// The contrast a text keeps from its face: a theme's text that reads at
// this stays as the theme gives it.
constexpr double kReadableText = 3.0;
// The menu glyphs' check mark and radio dot.
constexpr int kGlyphCheck = 2, kGlyphRadio = 12;

// 1 normal, 2 hot, 3 pressed, 4 disabled: the states of most parts.
int HotState(BOOL disabled, BOOL pressed, BOOL highlighted) {
    // The order of the tests is the priority: a disabled element that is also pressed and hot
    // gives 4, and a pressed one that is hot gives 3.
    return disabled ? 4 : pressed ? 3 : highlighted ? 2 : 1;
}

BOOL HasStyle(const CRuzaToolbarButton* button, UINT style) {
    // With several bits in style, one match is enough; ToolbarButtonPart uses this to treat
    // checked and indeterminate alike. A NULL button has no style.
    return button != NULL && (button->GetStyle() & style) != 0;
}

CWnd* ParentOf(const CRuzaToolbarButton* button) {
    // NULL in gives NULL out, so IsPopupItem and IsMenuBarItem answer FALSE for a missing button
    // or one without a parent.
    return button != NULL ? button->GetParentWnd() : NULL;
}

BOOL IsPopupItem(const CRuzaToolbarButton* button) {
    CWnd* parent = ParentOf(button);
    return parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar));
}

// A bar made inside a dialog that does not draw through the look keeps the
// dialog's colours.
BOOL IsDialogHostedBar(const CRuzaBaseControlBar* bar) {
    return bar->IsDialogControl() && !bar->IsVisualManagerMode();
}

BOOL IsMenuBarItem(const CRuzaToolbarButton* button) {
    CWnd* parent = ParentOf(button);
    return parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar));
}

// The state of a push button as the theme names it: from the button's own
// flags, and from its window where it has one.
int PushButtonState(CRuzaButton* button) {
    // A missing button is drawn as a normal one.
    if (button == NULL) {
        return 1;
    }
    // A button object may be drawn without a window of its own. Window calls are then skipped and
    // the object's flags alone decide the state.
    const BOOL windowed = button->GetSafeHwnd() != NULL;
    if (windowed && !button->IsWindowEnabled()) {
        return 4;
    }
    // A windowed button is asked by message, so the result is the check state its window reports;
    // a nonzero answer, indeterminate included, counts as checked.
    const BOOL checked = windowed ? button->SendMessage(BM_GETCHECK) != 0 : button->IsChecked();
    // Being pushed counts only while the button is also highlighted. A pushed button that has lost
    // its highlight falls through to 5 or 1, whereas a checked one shows as pressed either way.
    if ((button->IsPushed() && button->IsHighlighted()) || checked) {
        return 3;
    }
    if (button->IsHighlighted()) {
        return 2;
    }
    // 5 is the theme's state for a default push button. It comes last, so a hot default button
    // shows 2 and a pressed one shows 3.
    return button->IsDefaultButton() ? 5 : 1;
}

}  // namespace

// Gets a part's text colour from the theme and, unless the text is disabled, corrects it against
// the face behind it. The caller's fallback comes back unchanged when the theme has no text
// colour, so callers pass the base look's colour there.
COLORREF CMFCVisualManagerWindows::ThemeText(HTHEME theme, int part, int state, COLORREF fallback, int facePart,
                                             int faceState, BOOL disabled) const {
    COLORREF clr = fallback;
    if (!GetThemeColorSafe(theme, part, state, TMT_TEXTCOLOR, clr)) {
        return fallback;
    }
    // The face the text sits on: the part's own, or the bar's where the
    // part shows none. A theme's dimmed or tinted text that would not read
    // on it moves just far enough to; a disabled one stays dim.
    COLORREF clrFace = 0;
    // This exit comes before the contrast test on purpose: raising the contrast of disabled text
    // would make it look enabled.
    if (disabled) {
        return clr;
    }
    // The part's own fill colour is tried first and facePart only after it; a negative facePart
    // rules out the second lookup. If neither gives a colour there is nothing to compare with, and
    // the theme's text colour is kept.
    if (GetThemeColorSafe(theme, part, state, TMT_FILLCOLOR, clrFace) ||
        (facePart >= 0 && GetThemeColorSafe(theme, facePart, faceState, TMT_FILLCOLOR, clrFace))) {
        // For example, a ratio of 2.0 is below 3.0 and is corrected, while 3.0 or 4.5 leaves the
        // theme's colour as it is.
        if (ContrastRatio(clr, clrFace) < kReadableText) {
            clr = ReadableOn(clr, clrFace, kReadableText);
        }
    }
    return clr;
}

// ---------------------------------------------------------------- bars

void CMFCVisualManagerWindows::OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient,
                                                   CRect rectClip, BOOL ncArea) {
    // theme stays NULL for a bar that none of the branches below claims, such as one on glass or
    // hosted by a dialog, and for a NULL bar.
    HTHEME theme = NULL;
    int part = 0;
    if (bar != NULL && !bar->IsAeroMode() && !IsDialogHostedBar(bar)) {
        // The toolbar test has to stay last. ToolbarButtonPart expects a menu bar to pass the
        // CRuzaToolBar test as well, so testing for a toolbar earlier would give menu bars the
        // toolbar face.
        if (bar->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
            theme = m_hThemeMenu;
            part = kMenuPopupBackground;
        } else if (bar->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar))) {
            theme = m_hThemeMenu;
            part = kMenuBarBackground;
        } else if (bar->IsKindOf(RUNTIME_CLASS(CRuzaStatusBar))) {
            theme = m_hThemeStatusBar;
            part = kStatusBackground;
        } else if (bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
            CWnd* parent = bar->GetSafeHwnd() != NULL ? bar->GetParent() : NULL;
            // A toolbar whose parent is a CReBar gets no theme part of its own here; the base look
            // fills it.
            if (parent == NULL || !parent->IsKindOf(RUNTIME_CLASS(CReBar))) {
                theme = m_hThemeToolBar;
                part = kToolbarBackground;
            }
        }
    }
    // An empty clip rectangle stands for no clipping. Passed on as it is, it would describe an
    // area with nothing in it, so it becomes NULL.
    const RECT* clip = rectClip.IsRectEmpty() ? NULL : &rectClip;
    if (!DrawThemeBackgroundSafe(theme, pDC, part, 0, &rectClient, clip)) {
        CMFCVisualManager::OnFillBarBackground(pDC, bar, rectClient, rectClip, ncArea);
    }
}

void CMFCVisualManagerWindows::OnDrawBarBorder(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rect) {
    // The theme's bars have no raised edges: the band is the bar's face.
    if (bar != NULL && m_hThemeToolBar != NULL && !bar->IsFloating() && bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
        // The base call receives rect by reference and may change it, so the full bounds are
        // copied first. The theme later fills that copy.
        const CRect whole = rect;
        // The base look runs first to set the inner rectangle the caller gets back; the edges it
        // draws are then painted over.
        CMFCVisualManager::OnDrawBarBorder(pDC, bar, rect);
        CRuzaDCStateScope scope(pDC);
        // Cutting the inner rectangle out of the clip region limits the next fill to the band. The
        // state scope keeps that narrowed clip from reaching later drawing.
        pDC->ExcludeClipRect(rect);
        DrawThemeBackgroundSafe(m_hThemeToolBar, pDC, kToolbarBackground, 0, &whole);
        return;
    }
    CMFCVisualManager::OnDrawBarBorder(pDC, bar, rect);
}

void CMFCVisualManagerWindows::OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu* menu, CRect rect) {
    if (m_hThemeMenu == NULL) {
        CMFCVisualManager::OnDrawMenuBorder(pDC, menu, rect);
        return;
    }
    CRuzaDCStateScope scope(pDC);
    CRect inner = rect;
    inner.DeflateRect(kMenuBorderWidth, kMenuBorderWidth);
    // Only the border band may be painted, or the fill below would cover the menu's items. With a
    // width of 2, a 100 by 60 popup excludes its inner 96 by 56.
    pDC->ExcludeClipRect(inner);
    // The background goes down before the borders, so that parts of the border image that are not
    // opaque show the menu's face beneath them.
    DrawThemeBackgroundSafe(m_hThemeMenu, pDC, kMenuPopupBackground, 0, &rect);
    DrawThemeBackgroundSafe(m_hThemeMenu, pDC, kMenuPopupBorders, 0, &rect);
}

void CMFCVisualManagerWindows::OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) {
    if (bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar)) && m_hThemeMenu != NULL) {
        // Once the menu theme is open, a popup separator is left to the theme: the result is not
        // tested and the base look is not tried.
        DrawThemeBackgroundSafe(m_hThemeMenu, pDC, kMenuPopupSeparator, 0, &rect);
        return;
    }
    // A horizontal bar's separator is a vertical line.
    if (bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) && !CRuzaToolBarImages::IsDrawOnGlass() &&
        DrawThemeBackgroundSafe(m_hThemeToolBar, pDC, horizontal ? kToolbarSeparator : kToolbarSeparatorVert, 0,
                                &rect)) {
        return;
    }
    CMFCVisualManager::OnDrawSeparator(pDC, bar, rect, horizontal);
}

void CMFCVisualManagerWindows::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL horizontal,
                                                CRuzaBaseControlBar* bar) {
    // A horizontal bar's gripper stands beside its band, a vertical one's
    // above it; on glass or in a dialog's colours the base look draws it.
    if (bar != NULL && (bar->IsAeroMode() || IsDialogHostedBar(bar))) {
        // The gripper must match its bar's background, which OnFillBarBackground also leaves to
        // the base look in these two cases.
        CMFCVisualManager::OnDrawBarGripper(pDC, rectGripper, horizontal, bar);
        return;
    }
    if (!DrawThemeBackgroundSafe(m_hThemeRebar, pDC, horizontal ? kRebarGripper : kRebarGripperVert, 0,
                                 &rectGripper)) {
        CMFCVisualManager::OnDrawBarGripper(pDC, rectGripper, horizontal, bar);
    }
}

COLORREF CMFCVisualManagerWindows::OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active,
                                                           CRect rectCaption, CRect rectButtons) {
    // The same state picks both the caption's image and its text colour, so the two agree for
    // active and inactive bars.
    const int state = active ? kCaptionActive : kCaptionInactive;
    if (!DrawThemeBackgroundSafe(m_hThemeWindow, pDC, kWindowSmallCaption, state, &rectCaption)) {
        return CMFCVisualManager::OnFillDockingBarCaption(pDC, bar, active, rectCaption, rectButtons);
    }
    // The caller writes the caption in the returned colour. The system caption text colour serves
    // only when the theme gives none.
    return ThemeText(m_hThemeWindow, kWindowSmallCaption, state, GetGlobalData().colorCaptionText);
}

// ---------------------------------------------------------------- status bar

void CMFCVisualManagerWindows::OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar* bar, CRect rect, UINT paneId,
                                                         UINT paneStyle) {
    // The theme's status bar frames no panes.
    if (m_hThemeStatusBar == NULL) {
        CMFCVisualManager::OnDrawStatusBarPaneBorder(pDC, bar, rect, paneId, paneStyle);
    }
}

COLORREF CMFCVisualManagerWindows::GetStatusBarPaneTextColor(CRuzaStatusBar* bar, const RUZA_STATUSBAR_PANE* pane) {
    // A pane's own text colour wins over the theme, with (COLORREF)-1 meaning that none is set. A
    // disabled pane loses its own colour and goes on to the grey below.
    if (m_hThemeStatusBar == NULL || (pane != NULL && pane->clrText != (COLORREF)-1 &&
                                      (pane->dwStyle & CRuzaStatusBar::kPaneDisabled) == 0)) {
        return CMFCVisualManager::GetStatusBarPaneTextColor(bar, pane);
    }
    const COLORREF clrText = ThemeText(m_hThemeStatusBar, kStatusPane, 0, GetGlobalData().colorButtonText);
    // Disabled text needs the theme's system colour function. If that was not found, the pane gets
    // the normal theme text colour instead of grey.
    if (pane != NULL && (pane->dwStyle & CRuzaStatusBar::kPaneDisabled) != 0 && m_pfGetThemeSysColor != NULL) {
        return m_pfGetThemeSysColor(m_hThemeStatusBar, COLOR_GRAYTEXT);
    }
    return clrText;
}

void CMFCVisualManagerWindows::OnDrawStatusBarProgress(CDC* pDC, CRuzaStatusBar* bar, CRect rect, int range,
                                                       int position, COLORREF clrBar, COLORREF clrBarEnd,
                                                       COLORREF clrText, BOOL showPercent) {
    // A range of zero or less goes to the base look, which also protects the division by range
    // further down.
    if (m_hThemeProgress == NULL || range <= 0) {
        CMFCVisualManager::OnDrawStatusBarProgress(pDC, bar, rect, range, position, clrBar, clrBarEnd, clrText,
                                                   showPercent);
        return;
    }
    // The percentage in the status bar's own text colour, which the theme's
    // trough is drawn to carry.
    DrawStatusBarProgress(pDC, bar, rect, range, position, clrBar, clrBarEnd, clrText, FALSE);
    // The bar was drawn with its own percentage switched off, so this is the only place that
    // writes the number on the themed path.
    if (showPercent) {
        // Clamping keeps the text between 0% and 100%: position 250 in a range of 200 is taken as
        // 200 and reads 100%.
        position = std::clamp(position, 0, range);
        CString text;
        // The product is formed in 64 bits because position times 100 can exceed an int:
        // 30,000,000 would give 3,000,000,000. The division cuts off the fraction, so 2 of 3 reads
        // 66%. In the format, %% prints one percent sign.
        text.Format(L"%d%%", (int)((long long)position * 100 / range));
        CRuzaDCStateScope scope(pDC);
        pDC->SetBkMode(TRANSPARENT);
        // Passing NULL as the pane asks for the bar's general text colour, so no pane's own or
        // disabled colour applies.
        pDC->SetTextColor(GetStatusBarPaneTextColor(bar, NULL));
        pDC->DrawText(text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CMFCVisualManagerWindows::OnDrawStatusBarSizeBox(CDC* pDC, CRuzaStatusBar* bar, CRect rect) {
    // The grip sits in the corner where a line of text ends, so a right-to-left layout needs the
    // left-aligned image.
    const int state = GetGlobalData().isRTL != 0 ? kSizeBoxLeftAlign : kSizeBoxRightAlign;
    if (!DrawThemeBackgroundSafe(m_hThemeScrollBar, pDC, kScrollSizeBox, state, &rect)) {
        CMFCVisualManager::OnDrawStatusBarSizeBox(pDC, bar, rect);
    }
}

void CMFCVisualManagerWindows::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed,
                                                     BOOL highlighted, CRuzaToolbarComboBoxButton* button) {
    // The glass test comes first, so on glass the theme's drop button is not attempted at all.
    if (CRuzaToolBarImages::IsDrawOnGlass() || !DrawComboDropButton(pDC, rect, disabled, pressed, highlighted)) {
        CMFCVisualManager::OnDrawComboDropButton(pDC, rect, disabled, pressed, highlighted, button);
    }
}

// ---------------------------------------------------------------- toolbar buttons and menus

// 1: drawn by the theme with this part and state; 0: the theme's button
// shows no face now; -1: not the theme's (the base look draws it).
int CMFCVisualManagerWindows::ToolbarButtonPart(CRuzaToolbarButton* button, int state, HTHEME& theme, int& part,
                                                int& themeState) const {
    // Popup items have their own theme parts and are handled by the menu methods. The other cases
    // here keep the base look's face, border and text colour together, because all three methods
    // that use this result treat -1 alike.
    if (button == NULL || IsPopupItem(button) || CRuzaToolBar::IsCustomizeMode() || CRuzaToolBarImages::IsDrawOnGlass() ||
        button->IsKindOf(RUNTIME_CLASS(CRuzaOutlookButton)) || button->IsKindOf(RUNTIME_CLASS(CRuzaShowAllButton))) {
        return -1;
    }
    CWnd* parent = ParentOf(button);
    // A button outside a toolbar has no bar face to match, so it is left to the base look.
    if (parent == NULL || !parent->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
        return -1;
    }
    const BOOL disabled = HasStyle(button, CRuzaToolbarButton::kStyleDisabled);
    if (IsMenuBarItem(button)) {
        theme = m_hThemeMenu;
        part = kMenuBarItem;
        // Disabled is tested first, so a disabled item does not appear hot or pushed. An item with
        // its menu open stays pushed even when state no longer says pressed.
        if (disabled) {
            themeState = kMenuBarDisabled;
        } else if (state == 1 || button->IsDroppedDown()) {
            themeState = kMenuBarPushed;
        } else if (state == 2) {
            themeState = kMenuBarHot;
        } else {
            themeState = kMenuBarNormal;
        }
    } else {
        theme = m_hThemeToolBar;
        part = kToolbarButton;
        // Indeterminate has no separate look here and is drawn as checked.
        const BOOL checked =
            HasStyle(button, CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStyleIndeterminate);
        // A disabled checked button keeps the checked face, so the user can still see that it is
        // on; its dimmed text shows that it is disabled. A pressed button shows pressed whether or
        // not it is checked.
        if (disabled) {
            themeState = checked ? kToolbarChecked : kToolbarDisabled;
        } else if (state == 1) {
            themeState = kToolbarPressed;
        } else if (state == 2) {
            themeState = checked ? kToolbarHotChecked : kToolbarHot;
        } else {
            themeState = checked ? kToolbarChecked : kToolbarNormal;
        }
    }
    // This test follows the part choice because the menu and toolbar classes open separately: one
    // may be missing while the other draws its buttons.
    if (theme == NULL) {
        return -1;
    }
    // A flat button shows its face only when hot, pressed or checked.
    const BOOL face = themeState != kToolbarNormal && !(part == kToolbarButton && themeState == kToolbarDisabled) &&
                      !(part == kMenuBarItem && themeState == kMenuBarDisabled);
    // Normal is 1 in both state sets, so the single test against kToolbarNormal also covers a menu
    // bar item at rest. A result of 0 still means the theme owns the button, so callers must not
    // fall back to the base look.
    return face ? 1 : 0;
}

void CMFCVisualManagerWindows::OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    // A checked popup item shows its mark alone, as the theme's menus do.
    if (IsPopupItem(button) && m_hThemeMenu != NULL) {
        return;
    }
    HTHEME theme = NULL;
    int part = 0, themeState = 0;
    const int mine = ToolbarButtonPart(button, state, theme, part, themeState);
    // The zero result is left out on purpose: nothing is painted and the bar's background stays
    // visible.
    if (mine < 0) {
        CMFCVisualManager::OnFillButtonInterior(pDC, button, rect, state);
    } else if (mine > 0) {
        DrawThemeBackgroundSafe(theme, pDC, part, themeState, &rect);
    }
}

void CMFCVisualManagerWindows::OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    HTHEME theme = NULL;
    int part = 0, themeState = 0;
    // The theme's face carries its own frame; its popup items have none.
    if (IsPopupItem(button) && m_hThemeMenu != NULL) {
        return;
    }
    // The base border is drawn only for -1. For 0 a flat button at rest gets no frame, and for 1 a
    // second frame would lie on top of the theme's own.
    if (ToolbarButtonPart(button, state, theme, part, themeState) < 0) {
        CMFCVisualManager::OnDrawButtonBorder(pDC, button, rect, state);
    }
}

COLORREF CMFCVisualManagerWindows::GetToolbarButtonTextColor(CRuzaToolbarButton* button, int state) {
    HTHEME theme = NULL;
    int part = 0, themeState = 0;
    // The base colour is needed in both cases: as the answer for buttons the theme does not draw,
    // and as ThemeText's fallback for those it does.
    const COLORREF clrBase = CMFCVisualManager::GetToolbarButtonTextColor(button, state);
    if (ToolbarButtonPart(button, state, theme, part, themeState) < 0) {
        return clrBase;
    }
    const BOOL disabled = HasStyle(button, CRuzaToolbarButton::kStyleDisabled);
    // A flat button often shows no face, so its text is then judged against the fill of the bar
    // behind it.
    return ThemeText(theme, part, themeState, clrBase, part == kMenuBarItem ? kMenuBarBackground : kToolbarBackground,
                     0, disabled);
}

void CMFCVisualManagerWindows::OnFillHighlightedMenuItem(CDC* pDC, CRuzaToolbarButton* button, CRect rect,
                                                         CBrush*& brush) {
    // A disabled item still shows a highlight, in its own state, so that keyboard movement through
    // the menu stays visible.
    const int state = HasStyle(button, CRuzaToolbarButton::kStyleDisabled) ? kMenuItemDisabledHot : kMenuItemHot;
    if (!DrawThemeBackgroundSafe(m_hThemeMenu, pDC, kMenuPopupItem, state, &rect)) {
        CMFCVisualManager::OnFillHighlightedMenuItem(pDC, button, rect, brush);
    }
}

COLORREF CMFCVisualManagerWindows::GetHighlightedMenuItemTextColor(CRuzaToolbarButton* button) {
    const BOOL disabled = HasStyle(button, CRuzaToolbarButton::kStyleDisabled);
    // The -1 means that no other face is tried: highlighted text lies on the item's own highlight,
    // not on the popup's background.
    return ThemeText(m_hThemeMenu, kMenuPopupItem, disabled ? kMenuItemDisabledHot : kMenuItemHot,
                     CMFCVisualManager::GetHighlightedMenuItemTextColor(button), -1, 0, disabled);
}

COLORREF CMFCVisualManagerWindows::GetMenuItemTextColor(CRuzaToolbarMenuButton* button, BOOL highlighted,
                                                        BOOL disabled) {
    // Two flags give four states: highlighted and disabled is 4, highlighted alone 2, disabled
    // alone 3, neither 1.
    const int state = highlighted ? (disabled ? kMenuItemDisabledHot : kMenuItemHot)
                                  : (disabled ? kMenuItemDisabled : kMenuItemNormal);
    // An item at rest may have no fill of its own, so the popup's background stands in as the face
    // for the contrast test.
    return ThemeText(m_hThemeMenu, kMenuPopupItem, state,
                     CMFCVisualManager::GetMenuItemTextColor(button, highlighted, disabled), kMenuPopupBackground, 0,
                     disabled);
}

int CMFCVisualManagerWindows::GetMenuArrowImageState(CRuzaToolbarMenuButton* button, BOOL highlighted,
                                                     BOOL disabled) {
    if (m_hThemeMenu == NULL) {
        return CMFCVisualManager::GetMenuArrowImageState(button, highlighted, disabled);
    }
    // The arrow's glyph set follows the text colour of the same item state, so the arrow and the
    // caption change together under the highlight.
    return CRuzaMenuGlyphImages::StateFromColor(GetMenuItemTextColor(button, highlighted, disabled), FALSE);
}

void CMFCVisualManagerWindows::OnDrawMenuCheck(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect,
                                               BOOL highlighted, BOOL radio) {
    if (m_hThemeMenu == NULL) {
        CMFCVisualManager::OnDrawMenuCheck(pDC, button, rect, highlighted, radio);
        return;
    }
    // The mark in the item's own text colour: white glyphs on a dark theme.
    const BOOL disabled = HasStyle(button, CRuzaToolbarButton::kStyleDisabled);
    const COLORREF clrText = GetMenuItemTextColor(button, highlighted, disabled);
    // A disabled item whose text colour calls for black glyphs gets grey ones instead, so that its
    // mark looks dimmed. The other glyph states are used as they are.
    const int state = CRuzaMenuGlyphImages::StateFromColor(clrText, FALSE);
    CRuzaMenuGlyphImages::DrawCentered(pDC, radio ? kGlyphRadio : kGlyphCheck, rect,
                                       disabled && state == CRuzaMenuGlyphImages::stateBlack
                                           ? CRuzaMenuGlyphImages::stateGrey
                                           : state);
}

BOOL CMFCVisualManagerWindows::IsEmbossDisabledButtonText() const {
    // The theme dims disabled text itself; a light emboss would blur it on
    // a dark theme.
    return m_hThemeMenu == NULL && m_hThemeToolBar == NULL && CMFCVisualManager::IsEmbossDisabledButtonText();
}

// ---------------------------------------------------------------- tabs

BOOL CMFCVisualManagerWindows::IsThemedTab(const RUZA_TAB_DRAW_DATA& draw) const {
    // The theme's tab images are upright tabs standing above their pages, so other shapes and
    // positions go to the base look. The erase, shape and label methods all ask this, which keeps
    // one tab from mixing two looks.
    return m_b3DTabsXPTheme && m_hThemeTab != NULL && draw.m_pTabs != NULL && draw.m_bTabsAbove && !draw.m_bFlat &&
           !draw.m_bTrapezoidStyle && !draw.m_bPointerStyle && !draw.IsSlanted() && !CRuzaToolBarImages::IsDrawOnGlass();
}

void CMFCVisualManagerWindows::OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) {
    // The draw data is built only to ask IsThemedTab about the control; tab 0 and the inactive
    // flag are placeholders that the test does not read.
    const RUZA_TAB_DRAW_DATA draw(tabs, 0, FALSE, rect);
    if (!IsThemedTab(draw) || !DrawThemeBackgroundSafe(m_hThemeTab, pDC, kTabBody, 0, &rect)) {
        CMFCVisualManager::OnEraseTabsArea(pDC, rect, tabs);
    }
}

BOOL CMFCVisualManagerWindows::Draw3dTabShape(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    // An empty rectangle also goes to the base look, so that its own handling of such a tab
    // applies.
    if (!IsThemedTab(draw) || draw.m_rect.IsRectEmpty()) {
        return CMFCVisualManager::Draw3dTabShape(pDC, draw);
    }
    // A tab scrolled out beside the pages shows nothing.
    if (draw.m_rect.right <= draw.m_rectPages.left || draw.m_rect.left >= draw.m_rectPages.right) {
        // FALSE tells the caller that no shape was drawn. The test includes touching edges: a tab
        // whose right edge is 40 is hidden when the pages start at 40.
        return FALSE;
    }
    const BOOL hot = draw.m_pTabs->GetHighlightedTab() == draw.m_nTab;
    // Active wins over hot, so the selected tab does not change when the pointer is on it.
    const int state = draw.m_bActive ? kTabSelected : hot ? kTabHot : kTabNormal;
    // The active tab reaches down onto its page.
    CRect rect = draw.m_rect;
    if (draw.m_bActive) {
        // Only the local copy grows, for example from a bottom of 24 to 25. draw.m_rect keeps its
        // size for the label and for later steps.
        rect.bottom++;
    }
    DrawThemeBackgroundSafe(m_hThemeTab, pDC, kTabItem, state, &rect);
    return TRUE;
}

void CMFCVisualManagerWindows::DrawTabLabel(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    // (COLORREF)-1 means that the tab has no text colour of its own; a colour set for a single tab
    // is left alone.
    if (IsThemedTab(draw) && draw.m_pTabs->GetTabTextColor(draw.m_nTab) == (COLORREF)-1) {
        const BOOL hot = draw.m_pTabs->GetHighlightedTab() == draw.m_nTab;
        const int state = draw.m_bActive ? kTabSelected : hot ? kTabHot : kTabNormal;
        // The colour already in the DC is the fallback, so it stays when the theme has none. It
        // must be set before the base call, which writes the label.
        pDC->SetTextColor(ThemeText(m_hThemeTab, kTabItem, state, pDC->GetTextColor()));
    }
    CMFCVisualManager::DrawTabLabel(pDC, draw);
}

// ---------------------------------------------------------------- headers

COLORREF CMFCVisualManagerWindows::GetHeaderTextColor(CRuzaHeaderCtrl* header, BOOL pressed, BOOL highlighted) {
    // Header items have no disabled state here, so HotState can return only 1, 2 or 3. The border
    // method uses the same state, which keeps text and face in step.
    return ThemeText(m_hThemeHeader, kHeaderItem, HotState(FALSE, pressed, highlighted),
                     CMFCVisualManager::GetHeaderTextColor(header, pressed, highlighted));
}

void CMFCVisualManagerWindows::OnFillHeaderCtrlBackground(CRuzaHeaderCtrl* header, CDC* pDC, CRect rect) {
    if (!DrawThemeBackgroundSafe(m_hThemeHeader, pDC, kHeaderBackground, 0, &rect)) {
        CMFCVisualManager::OnFillHeaderCtrlBackground(header, pDC, rect);
    }
}

void CMFCVisualManagerWindows::OnDrawHeaderCtrlBorder(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL pressed,
                                                      BOOL highlighted) {
    // On the themed path rect comes back unchanged although it is passed by reference; only the
    // base look has the chance to adjust it.
    if (!DrawThemeBackgroundSafe(m_hThemeHeader, pDC, kHeaderItem, HotState(FALSE, pressed, highlighted), &rect)) {
        CMFCVisualManager::OnDrawHeaderCtrlBorder(header, pDC, rect, pressed, highlighted);
    }
}

void CMFCVisualManagerWindows::OnFillGridHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {
    if (!DrawThemeBackgroundSafe(m_hThemeHeader, pDC, kHeaderBackground, 0, &rect)) {
        CMFCVisualManager::OnFillGridHeaderBackground(grid, pDC, rect);
    }
}

BOOL CMFCVisualManagerWindows::OnDrawGridHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) {
    // The grid reports no highlight, so the state is either 1 or 3.
    const int state = HotState(FALSE, pressed, FALSE);
    if (!DrawThemeBackgroundSafe(m_hThemeHeader, pDC, kHeaderItem, state, &rect)) {
        return CMFCVisualManager::OnDrawGridHeaderItemBorder(grid, pDC, rect, pressed);
    }
    // The grid writes a column's caption in the DC's text colour unless
    // the grid has its own: the theme's, for its face.
    pDC->SetTextColor(ThemeText(m_hThemeHeader, kHeaderItem, state, pDC->GetTextColor()));
    return TRUE;
}

// ---------------------------------------------------------------- scroll bars and buttons

BOOL CMFCVisualManagerWindows::IsOwnerDrawScrollBar() const {
    // Both the theme handle and the drawing function are needed. With either one missing, the
    // scroll bar is not claimed for this look.
    return m_hThemeScrollBar != NULL && m_pfDrawThemeBackground != NULL;
}

void CMFCVisualManagerWindows::OnDrawScrollBarThumb(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal,
                                                    BOOL highlighted, BOOL pressed, BOOL disabled) {
    // Disabled takes priority over pressed and hot, as for the arrows and the track, so all parts
    // of a disabled bar look alike.
    if (!DrawThemeBackgroundSafe(m_hThemeScrollBar, pDC, horizontal ? kScrollThumbHorz : kScrollThumbVert,
                                 HotState(disabled, pressed, highlighted), &rect)) {
        CMFCVisualManager::OnDrawScrollBarThumb(pDC, scrollBar, rect, horizontal, highlighted, pressed, disabled);
    }
}

void CMFCVisualManagerWindows::OnDrawScrollBarButton(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal,
                                                     BOOL highlighted, BOOL pressed, BOOL first, BOOL disabled) {
    // Rows of four states: up, down, left, right.
    const int row = horizontal ? (first ? 2 : 3) : (first ? 0 : 1);
    // The states count from 1, four to a row: a hot down arrow is 1 * 4 + 2 = 6 and a disabled
    // right arrow is 3 * 4 + 4 = 16.
    if (!DrawThemeBackgroundSafe(m_hThemeScrollBar, pDC, kScrollArrow,
                                 row * 4 + HotState(disabled, pressed, highlighted), &rect)) {
        CMFCVisualManager::OnDrawScrollBarButton(pDC, scrollBar, rect, horizontal, highlighted, pressed, first,
                                                 disabled);
    }
}

void CMFCVisualManagerWindows::OnFillScrollBarBackground(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal,
                                                         BOOL highlighted, BOOL pressed, BOOL first,
                                                         BOOL disabled) {
    const int part = horizontal ? (first ? kScrollLowerHorz : kScrollUpperHorz)
                                : (first ? kScrollLowerVert : kScrollUpperVert);
    // first picks the track on the near side of the thumb, left or above, and its absence the far
    // side. Each side takes its own state, so one can show as pressed alone.
    if (!DrawThemeBackgroundSafe(m_hThemeScrollBar, pDC, part, HotState(disabled, pressed, highlighted), &rect)) {
        CMFCVisualManager::OnFillScrollBarBackground(pDC, scrollBar, rect, horizontal, highlighted, pressed, first,
                                                     disabled);
    }
}

void CMFCVisualManagerWindows::OnDrawCheckBoxEx(CDC* pDC, CRect rect, int state, BOOL highlighted, BOOL pressed,
                                                BOOL enabled) {
    // The scope also covers the fallback, so whichever look draws the box, its changes to the DC
    // do not reach the caller.
    CRuzaDCStateScope scope(pDC);
    // The helper takes its arguments in another order than this method: highlighted comes before
    // state, and enabled before pressed.
    if (!DrawCheckBox(pDC, rect, highlighted, state, enabled, pressed)) {
        CMFCVisualManager::OnDrawCheckBoxEx(pDC, rect, state, highlighted, pressed, enabled);
    }
}

void CMFCVisualManagerWindows::OnDrawRadioButton(CDC* pDC, CRect rect, BOOL on, BOOL highlighted, BOOL pressed,
                                                 BOOL enabled) {
    CRuzaDCStateScope scope(pDC);
    // As with the check box, the helper's order differs: highlighted comes before on, and enabled
    // before pressed. These are all BOOLs, so the compiler would not notice a swap.
    if (!DrawRadioButton(pDC, rect, highlighted, on, enabled, pressed)) {
        CMFCVisualManager::OnDrawRadioButton(pDC, rect, on, highlighted, pressed, enabled);
    }
}

BOOL CMFCVisualManagerWindows::OnDrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, COLORREF& clrText) {
    if (m_hThemeButton == NULL) {
        return CMFCVisualManager::OnDrawPushButton(pDC, rect, button, clrText);
    }
    const int state = PushButtonState(button);
    // The parent's background goes down first because a themed button can have transparent
    // corners, where old pixels would otherwise show. A button without a window skips this step.
    if (button != NULL && button->GetSafeHwnd() != NULL) {
        button->OnDrawParentBackground(pDC, rect);
    }
    if (!DrawThemeBackgroundSafe(m_hThemeButton, pDC, kButtonPush, state, &rect)) {
        return CMFCVisualManager::OnDrawPushButton(pDC, rect, button, clrText);
    }
    // clrText goes in as the fallback and comes out as the theme's colour for this state. It is
    // changed only after the face was drawn, so the base look above still receives the caller's
    // value.
    clrText = ThemeText(m_hThemeButton, kButtonPush, state, clrText);
    return TRUE;
}
