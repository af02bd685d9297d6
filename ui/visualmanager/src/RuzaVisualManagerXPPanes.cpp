// The flat look: docking-bar captions and their buttons, the status bar,
// caption bars, tab windows, tasks panes, list and combo items, spin,
// date-time, calculator, browse, clear and push buttons, and the auxiliary
// frames and fills.
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaScopedFont.h"
#include "ui/foundation/RuzaScopedPen.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"
#include "ui/visualmanager/src/TasksPanePaint.h"

#include <algorithm>

using namespace baselook;

namespace {



// Turns the state of a control, such as pushed, highlighted, checked or disabled, into a fill, a
// glyph and a border on the caller's device context. The handlers share the manager's highlight
// brushes and colours, and each brush goes with a colour of the same role, from which the glyph's
// shade is picked so that it stands out on the fill. Fills come first, then glyphs or text, and
// the borders of the small buttons last. Colour changes and selections are made inside a state
// scope, and text colours go back to the caller as a return value or by reference. Cases this look
// does not restyle go to the base class, and for tabs the small predicates here decide that.
BOOL IsFlatTabWnd(const CRuzaBaseTabWnd* tabs) {
    const CRuzaTabWnd* tabWnd = AsTabWnd(tabs);
    return tabWnd != NULL && tabWnd->IsFlatTab();
}

// Yields FALSE when AsTabWnd gives no CRuzaTabWnd, so other kinds of tab window take the ordinary
// flat path in the tab handlers.
BOOL IsStyle8(const CRuzaBaseTabWnd* tabs) {
    const CRuzaTabWnd* tabWnd = AsTabWnd(tabs);
    return tabWnd != NULL && tabWnd->IsPointerStyle();
}

// Styles 4 to 8, which keep the base look's shapes.
BOOL IsShapedStyle(const CRuzaBaseTabWnd* tabs) {
    const CRuzaTabWnd* tabWnd = AsTabWnd(tabs);
    // A TRUE here makes OnDrawTab and OnFillTab hand the tab to the base class. The flat style is
    // not in the list because it has a test of its own, and the two are treated differently in
    // OnEraseTabsArea and OnFillTabButton.
    return tabWnd != NULL && (tabWnd->IsNotebookStyle() || tabWnd->IsSlantedStyle() || tabWnd->IsTrapezoidStyle() ||
                              tabWnd->IsPointerStyle());
}

// This one asks the base tab class directly, without the AsTabWnd step, so it does its own null
// check and also works for tab windows that are not a CRuzaTabWnd.
BOOL IsPropertySheetTabs(const CRuzaBaseTabWnd* tabs) {
    return tabs != NULL && tabs->IsPropSheet();
}

// The tab window that holds a tab-area button.
CRuzaBaseTabWnd* TabsOfButton(CWnd* button) {
    // The handle is checked first because CWnd::GetParent expects a real window. The runtime class
    // test is what makes the static_cast below valid; a button with any other parent, or none,
    // gives NULL.
    CWnd* parent = button != NULL && button->GetSafeHwnd() != NULL ? button->GetParent() : NULL;
    return parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd)) ? static_cast<CRuzaBaseTabWnd*>(parent)
                                                                             : NULL;
}

// Where a glyph centred in the rectangle starts; an odd pixel left over
// goes before the glyph, as the glyph strips centre them.
CPoint GlyphOriginCentered(const CRect& rect) {
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    const int dx = rect.Width() - glyph.cx;
    const int dy = rect.Height() - glyph.cy;
    // With a rectangle 16 wide and a glyph 9 wide, dx is 7 and the offset is 3 + 1 = 4, which
    // leaves 4 pixels before the glyph and 3 after. When the glyph is the larger one, dx is
    // negative and so is its remainder: -3 gives -1 - 1 = -2, so the glyph overhangs by 2 before
    // and 1 after.
    return CPoint(rect.left + dx / 2 + dx % 2, rect.top + dy / 2 + dy % 2);
}


}  // namespace

// ---------------------------------------------------------------- captions

COLORREF CRuzaVisualManagerXP::OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar*, BOOL active,
                                                       CRect rectCaption, CRect) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    CRuzaScopedPen pen(*pDC, active ? sys.colorBarLight : sys.colorBarShadow);
    pDC->SelectObject(active ? &sys.brushActiveCaption : &sys.brushBarFace);
    if (active) {
        // RoundRect leaves out the right and bottom edges of its rectangle. A caption of
        // 0,0,100,20 grows to -1,-1,101,21, so the outline falls on columns -1 and 100 and rows -1
        // and 20, just outside the caption, and the fill reaches its edge pixels. An inactive
        // caption keeps its outline inside.
        rectCaption.InflateRect(1, 1);
    }
    // One call draws both parts: the outline with the scoped pen and the inside with the brush
    // selected above.
    pDC->RoundRect(rectCaption, CPoint(2, 2));
    return active ? sys.colorCaptionText : sys.colorBarText;
}

void CRuzaVisualManagerXP::OnDrawCaptionButton(CDC* pDC, CRuzaCaptionButton* button, BOOL active, BOOL horizontal,
                                               BOOL maximized, BOOL disabled, int glyph) {
    if (!IsRichColor()) {
        CRuzaVisualManager::OnDrawCaptionButton(pDC, button, active, horizontal, maximized, disabled, glyph);
        return;
    }
    const CRect rect = button->GetRect();
    const BOOL pushed = button->IsPushed();
    const BOOL highlighted = button->IsHighlighted();  // the caption button's hot flag
    const BOOL dropped = button->IsDroppedDown();
    // A disabled button is never busy, so it gets neither a fill nor a frame, whatever its other
    // flags say.
    const BOOL busy = (pushed || highlighted || dropped) && !disabled;
    CRuzaDCStateScope scope(pDC);
    BOOL selected = active;
    if (disabled) {
        selected = FALSE;
    } else if (pushed && (highlighted || dropped)) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlightPressed, NULL);
        selected = TRUE;
    } else if (busy) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
        selected = FALSE;
    }
    // A glyph of -1 means that the button chooses its own icon. If the button answers -1 too, no
    // icon is drawn, but the fill and the frame still are.
    const int id = glyph != -1 ? glyph : button->GetIconID(horizontal, maximized);
    if (id != -1) {
        OnDrawCaptionButtonIcon(pDC, button, id, selected, disabled, GlyphOriginCentered(rect));
    }
    if (busy) {
        baselook::Frame(pDC, rect, GetGlobalData().colorBarDarkShadow);
    }
}

void CRuzaVisualManagerXP::OnDrawDockingBarScrollButton(CDC* pDC, CRuzaDockingBarScrollButton* button) {
    const CRect rect = button->GetRect();
    const BOOL pushed = button->IsPushed();
    const BOOL highlighted = button->IsHighlighted();  // the caption button's hot flag
    CRuzaDCStateScope scope(pDC);
    // This colour must change together with the fill in each branch below, as the glyph's shade is
    // derived from it and not from the pixels on the screen.
    COLORREF clrFill = m_clrDockingScrollButton;
    if (pushed && highlighted) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlightPressed, NULL);
        // Pushed and hot together give the pressed fill, either one alone gives the highlight
        // fill, and neither gives the resting colour.
        clrFill = m_clrHighlightPressed;
    } else if (pushed || highlighted) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
        clrFill = m_clrHighlight;
    } else {
        pDC->FillSolidRect(rect, clrFill);
    }
    const int glyph = button->GetIconID(FALSE);
    if (glyph != -1) {
        CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect, CRuzaMenuGlyphImages::StateFromColor(clrFill, TRUE));
    }
    // Unlike a caption button, a scroll button has a border at rest too, only in another colour.
    baselook::Frame(pDC, rect, pushed || highlighted ? m_clrHighlightBorder : m_clrDockingScrollBorder);
}

void CRuzaVisualManagerXP::OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar*, CRect rect, UINT, UINT paneStyle) {
    constexpr UINT kNoBorders = 0x100;
    constexpr UINT kPopOut = 0x200;
    // The no-borders bit wins over the pop-out bit: a style of 0x300 has both and draws nothing.
    if (paneStyle & kNoBorders) {
        return;
    }
    CRuzaDCStateScope scope(pDC);
    if (paneStyle & kPopOut) {
        CRuzaDrawManager dm(*pDC);
        dm.HighlightRect(rect, -1, kNoColor, 0, kNoColor);
    }
    baselook::Frame(pDC, rect, m_clrPaneBorder);
}

void CRuzaVisualManagerXP::OnDrawCaptionBarInfoArea(CDC* pDC, CRuzaCaptionBar* bar, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    // A missing bar and a bar without a colour of its own are handled alike, with the system's
    // info background. A bar that has a colour gets a border derived from it, so the two stay
    // related when the colour changes.
    const COLORREF clrBack = bar != NULL ? bar->GetBackgroundColor() : kNoColor;
    if (clrBack == kNoColor) {
        pDC->FillRect(rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_INFOBK)));
        baselook::Frame(pDC, rect, GetGlobalData().colorBarShadow);
    } else {
        constexpr int kDarker = 80;
        pDC->FillSolidRect(rect, clrBack);
        baselook::Frame(pDC, rect, CRuzaDrawManager::ScaleColor(clrBack, kDarker));
    }
}

COLORREF CRuzaVisualManagerXP::OnFillCaptionBarButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed,
                                                      BOOL highlighted, BOOL disabled, BOOL hasDropDown,
                                                      BOOL isClose) {
    // Outside message bar mode the base look paints the button. OnDrawCaptionBarButtonBorder makes
    // the same test, and the two must agree or a button would get its fill from one look and its
    // border from the other.
    if (bar == NULL || !bar->IsMessageBarMode()) {
        return CRuzaVisualManager::OnFillCaptionBarButton(pDC, bar, rect, pressed, highlighted, disabled, hasDropDown,
                                                          isClose);
    }
    // Nothing is painted for a disabled button, and kNoColor tells the caller that no text colour
    // was chosen. The test comes before the highlight test, so a disabled button under the pointer
    // stays plain.
    if (disabled) {
        return kNoColor;
    }
    CRuzaDCStateScope scope(pDC);
    // The pressed state does not alter the fill here; only the border handler looks at it, and
    // only for the close button.
    if (highlighted) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
        return GetContrastTextColor();
    }
    // At rest the close button gets no fill here and no frame from the border handler, so just the
    // bar's own background shows behind it.
    if (!isClose) {
        pDC->FillRect(rect, &m_brMenuBackground);
    }
    return GetGlobalData().colorBarText;
}

void CRuzaVisualManagerXP::OnDrawCaptionBarButtonBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed,
                                                        BOOL highlighted, BOOL disabled, BOOL hasDropDown,
                                                        BOOL isClose) {
    if (bar == NULL || !bar->IsMessageBarMode()) {
        CRuzaVisualManager::OnDrawCaptionBarButtonBorder(pDC, bar, rect, pressed, highlighted, disabled, hasDropDown,
                                                         isClose);
        return;
    }
    CRuzaDCStateScope scope(pDC);
    if (highlighted) {
        // The separate pressed border needs three things: the button is pressed, it is the close
        // button, and a colour has been set for it. Otherwise the ordinary highlight border is
        // used.
        const BOOL pressedSystem = pressed && isClose && m_clrPressedBorder != kNoColor;
        baselook::Frame(pDC, rect, pressedSystem ? m_clrPressedBorder : m_clrHighlightBorder);
    } else if (!isClose) {
        baselook::Frame(pDC, rect, GetGlobalData().colorBarDarkShadow);
    }
}

// ---------------------------------------------------------------- tabs

void CRuzaVisualManagerXP::OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) {
    if (IsFlatTabWnd(tabs)) {
        CRuzaVisualManager::OnEraseTabsArea(pDC, rect, tabs);
        return;
    }
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    // These two kinds blend into the window around them: in visual manager mode they take the
    // parent's dialog background, otherwise a system face brush. The bar face goes only to
    // pointer-style tabs that are also MDI tabs.
    if (IsPropertySheetTabs(tabs) || IsStyle8(tabs)) {
        if (tabs->IsVisualManagerMode()) {
            OnFillDialogBackground(pDC, tabs->GetParent(), rect);
        } else {
            pDC->FillRect(rect, IsStyle8(tabs) && tabs->IsMDITabs() ? &sys.brushBarFace : &sys.brushButtonFace);
        }
        return;
    }
    // OnDrawTab takes this same brush as the ground for its idle tab text, so a change of brush
    // here must be made there as well.
    pDC->FillRect(rect, &m_brFaceLight);
}

void CRuzaVisualManagerXP::OnDrawTab(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) {
    // The window is dereferenced from here on, so tabs must not be NULL. Tabs with colours of
    // their own also go to the base look, and the code below therefore draws just plain tabs in
    // the light face area.
    if (IsFlatTabWnd(tabs) || IsShapedStyle(tabs) || tabs->HasTabColors()) {
        CRuzaVisualManager::OnDrawTab(pDC, rectTab, tab, active, tabs);
        return;
    }
    COLORREF clrDark = 0, clrBlack = 0, clrHighlight = 0, clrFace = 0, clrDarkShadow = 0, clrLight = 0;
    CBrush* brushFace = NULL;
    CBrush* brushBlack = NULL;
    GetTabFrameColors(tabs, clrDark, clrBlack, clrHighlight, clrFace, clrDarkShadow, clrLight, brushFace, brushBlack);

    CRuzaDCStateScope scope(pDC);
    CPen penDark(PS_SOLID, 1, clrDark);
    CPen penBlack(PS_SOLID, 1, clrBlack);
    CPen penHighlight(PS_SOLID, 1, clrHighlight);

    // The index is compared with the number of visible tabs: with 5 visible, index 4 or above
    // counts as last.
    const BOOL lastVisible = tab >= tabs->GetVisibleTabsNum() - 1;
    // The separator stands at the tab's right edge. It is left out when the next tab is the active
    // one, whose own left edge is drawn there: with tab 3 active, tab 2 draws none. The active tab
    // does draw its separator, but the dark right side of its frame then covers that column, so
    // this step has to come before the frame.
    if (tab + 1 != tabs->GetActiveTab() && (!lastVisible || m_bTabSeparatorAfterLast)) {
        pDC->SelectObject(&penDark);
        pDC->MoveTo(rectTab.right, rectTab.top + 3);
        pDC->LineTo(rectTab.right, rectTab.bottom - 3);
    }

    if (active) {
        // For tabs at the bottom the frame is open at the top, and the fill starts one row above
        // the tab on that side.
        if (tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_BOTTOM) {
            OnFillTab(pDC, CRect(rectTab.left, rectTab.top - 1, rectTab.right, rectTab.bottom), brushFace, tab, active,
                      tabs);
            pDC->SelectObject(&penBlack);
            pDC->MoveTo(rectTab.right, rectTab.top);
            pDC->LineTo(rectTab.right, rectTab.bottom);
            // LineTo starts where the last line ended and leaves out its own end pixel, and
            // changing the pen does not move the current position. So the dark line stops short of
            // the lower left corner, and the highlight line starts on that corner. Going to top -
            // 2, it sets its last pixel at top - 1, the first row of the fill.
            pDC->LineTo(rectTab.left, rectTab.bottom);
            pDC->SelectObject(&penHighlight);
            pDC->LineTo(rectTab.left, rectTab.top - 2);
        } else {
            // The mirrored case: the frame is open at the bottom and the fill reaches one row
            // below the tab. The path runs from the lower right corner up and around, so the order
            // of the lines matters here too.
            OnFillTab(pDC, CRect(rectTab.left + 1, rectTab.top, rectTab.right, rectTab.bottom + 1), brushFace, tab,
                      active, tabs);
            pDC->SelectObject(&penBlack);
            pDC->MoveTo(rectTab.right, rectTab.bottom);
            pDC->LineTo(rectTab.right, rectTab.top);
            pDC->SelectObject(&penHighlight);
            pDC->LineTo(rectTab.left, rectTab.top);
            pDC->LineTo(rectTab.left, rectTab.bottom);
        }
    }

    COLORREF clrText = kNoColor;
    // A property sheet's text colour beats a colour set for the single tab, and both beat the
    // defaults below.
    if (IsPropertySheetTabs(tabs)) {
        clrText = GetGlobalData().colorButtonText;
    } else if (tabs->GetTabTextColor(tab) != kNoColor) {
        clrText = tabs->GetTabTextColor(tab);
    } else {
        // An idle tab stands on the tab area, erased in the light face brush.
        LOGBRUSH area = {};
        m_brFaceLight.GetLogBrush(&area);
        clrText = active ? GetGlobalData().colorBarText
                         : ReadableOn(m_clrInactiveTabText, area.lbColor, baselook::kLeastTextContrast);
    }
    OnDrawTabContent(pDC, rectTab, tab, active, tabs, clrText);
}

void CRuzaVisualManagerXP::OnFillTab(CDC* pDC, CRect rect, CBrush* brush, int tab, BOOL active,
                                     const CRuzaBaseTabWnd* tabs) {
    const COLORREF clrBack = tabs->GetTabBkColor(tab);
    // A tab's own colour applies only while it is idle, and this comes before the style test, so
    // it holds for shaped tabs too. OnDrawTab calls this for active tabs that are not shaped, and
    // those calls get past both early returns.
    if (!active && clrBack != kNoColor) {
        CBrush own(clrBack);
        pDC->FillRect(rect, &own);
        return;
    }
    if (IsShapedStyle(tabs)) {
        CRuzaVisualManager::OnFillTab(pDC, rect, brush, tab, active, tabs);
        return;
    }
    // An idle tab without a colour of its own is left unpainted, so the erased tab area shows
    // through.
    if (active && brush != NULL) {
        pDC->FillRect(rect, brush);
    }
}

void CRuzaVisualManagerXP::OnDrawTabButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd*, int glyph,
                                           BOOL highlighted, BOOL pressed, BOOL) {
    CRuzaDCStateScope scope(pDC);
    int state = CRuzaMenuGlyphImages::stateBlack;
    // Pressed matters only together with highlighted. A button pressed without the hot flag looks
    // as it does at rest: a black glyph with no fill or frame.
    if (highlighted) {
        OnFillHighlightedArea(pDC, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, NULL);
        state = CRuzaMenuGlyphImages::StateFromColor(pressed ? m_clrHighlightPressed : m_clrHighlight, TRUE);
    }
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect, state);
    if (highlighted) {
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
    }
}

void CRuzaVisualManagerXP::OnFillTabButton(CDC* pDC, CRect rect, CRuzaButton* button) {
    CRuzaSystemData& sys = GetGlobalData();
    const CRuzaBaseTabWnd* tabs = TabsOfButton(button);
    CRuzaDCStateScope scope(pDC);
    if (IsFlatTabWnd(tabs)) {
        CBrush* brush = &sys.brushBarFace;
        // Pushed without highlighted keeps the bar-face brush, so a button held down with the
        // pointer off it does not look pressed.
        if (button->IsPushed() && button->IsHighlighted()) {
            brush = &m_brHighlightPressed;
        } else if (button->IsHighlighted()) {
            brush = &m_brHighlight;
        }
        pDC->FillRect(rect, brush);
        OnFillHighlightedArea(pDC, rect, brush, NULL);
        return;
    }
    if (IsPropertySheetTabs(tabs) || IsStyle8(tabs)) {
        // Unlike the tab area, style-8 MDI tab groups get no bar-face fill
        // here.
        if (tabs->IsVisualManagerMode()) {
            OnFillDialogBackground(pDC, tabs->GetParent(), rect);
        } else {
            pDC->FillRect(rect, &sys.brushButtonFace);
        }
        return;
    }
    // For tab windows that are not flat, the fill ignores the button's state and just matches the
    // tab area. The state shows only in the edges that OnDrawTabButtonBorder draws.
    pDC->FillRect(rect, &m_brFaceLight);
}

void CRuzaVisualManagerXP::OnDrawTabButtonBorder(CDC* pDC, CRect& rect, CRuzaButton* button, UINT,
                                                 CRuzaTabWnd* tabs) {
    const CRuzaSystemData& sys = GetGlobalData();
    const BOOL pushed = button->IsPushed();
    const BOOL highlighted = button->IsHighlighted();
    CRuzaDCStateScope scope(pDC);
    if (tabs != NULL && tabs->IsFlatTab()) {
        // On flat tabs one frame serves both states, because OnFillTabButton already tells them
        // apart by the fill.
        if (pushed || highlighted) {
            baselook::Frame(pDC, rect, sys.colorBarDarkShadow);
        }
        return;
    }
    if (pushed && highlighted) {
        // Draw3dRect takes the colour of the top and left edges first, then that of the bottom and
        // right. Swapping the two is all that separates the sunken button here from the raised one
        // below. At rest no edge is drawn.
        pDC->Draw3dRect(rect, sys.colorBarDarkShadow, m_clrGripper);
    } else if (pushed || highlighted) {
        pDC->Draw3dRect(rect, m_clrGripper, sys.colorBarDarkShadow);
    }
}

// ---------------------------------------------------------------- tasks pane

void CRuzaVisualManagerXP::OnDrawTasksPaneGroupCaption(CDC* pDC, CRuzaTasksPaneGroup* group, BOOL highlighted,
                                                       BOOL selected, BOOL canCollapse) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaTasksPane* pane = group->GetPane();
    const BOOL toolBox = pane != NULL && pane->IsKindOf(RUNTIME_CLASS(CRuzaToolBoxEx));
    const CRect rectCaption = group->GetRect();
    CRuzaDCStateScope scope(pDC);

    // Stays at -1 unless an expanding box is drawn; the text rectangle is then worked out without
    // a box to clear.
    int textLeft = -1;
    if (toolBox) {
        CRect rectFill = rectCaption;
        // The fill leaves one pixel free at the left, the right and the bottom of the caption.
        rectFill.left++;
        rectFill.right--;
        rectFill.bottom--;
        pDC->FillSolidRect(rectFill, sys.IsHighContrast() ? sys.colorWindow : sys.colorBarShadow);
        if (canCollapse) {
            constexpr int kBoxSide = 9;
            constexpr int kBoxOffset = 6;
            const double scale = sys.GetImageScale();
            // Adding 0.5 before the cut to int rounds to the nearest pixel: at a scale of 1.5 the
            // side is 13.5 + 0.5 = 14, at 1.25 it is 11.75 cut to 11. The offset is not scaled, so
            // the text starts 6 + 14 + 6 = 26 pixels in at 1.5, and 21 at 1.0.
            const int side = scale != 1.0 ? (int)(kBoxSide * scale + 0.5) : kBoxSide;
            CRect rectBox(CPoint(rectCaption.left + kBoxOffset, rectCaption.top + (rectCaption.Height() - side) / 2),
                          CSize(side, side));
            if (GetAuxiliaryMetric() == 0) {
                pDC->FillRect(rectBox, &sys.brushBarFace);
            }
            OnDrawExpandingBox(pDC, rectBox, !group->IsCollapsed(), sys.colorBarText);
            textLeft = rectBox.right + kBoxOffset;
        }
    }

    constexpr int kIconOffset = 5;
    const BOOL iconDrawn =
        group->GetIcon() != NULL && group->GetIconSize().cx < rectCaption.Width() - rectCaption.Height();
    if (iconDrawn) {
        OnDrawTasksPaneGroupIcon(pDC, group, kIconOffset, highlighted, selected, canCollapse);
    }

    COLORREF clrText = OrDefault(group->GetTextColor(), sys.colorWindowText);
    // A tool box caption is filled with the bar shadow, so its text colour is derived from that
    // fill and the group's own colours are passed over. In high contrast the fill is the window
    // colour, and the normal and hot colours apply again.
    if (toolBox && !sys.IsHighContrast()) {
        clrText = baselook::WindowTextOnShadow(sys.colorBarShadow);
    } else if (canCollapse && highlighted) {
        clrText = OrDefault(group->GetTextHotColor(), sys.colorWindowText);
    }
    pDC->SelectObject(&sys.fontBold);
    pDC->SetTextColor(clrText);
    // FillSolidRect above leaves its colour behind as the background colour of the device context,
    // and in opaque mode the text would be drawn on a box of it.
    pDC->SetBkMode(TRANSPARENT);

    CRect rectText = baselook::GroupCaptionTextRect(group, textLeft, iconDrawn, kIconOffset, canCollapse,
                                                    m_nGroupCaptionHorzOffset, m_nGroupCaptionVertOffset);
    pDC->DrawText(group->GetName(), rectText, DT_SINGLELINE | DT_VCENTER);

    // A tool box has its expanding box at the left already, so the glyph at the right is only for
    // ordinary groups that can collapse.
    if (!canCollapse || toolBox) {
        return;
    }
    // The collapse glyph at the caption's right.
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    // Centres the glyph in the square at the caption's right end. With a right edge of 200, a
    // height of 24 and a 9 by 9 glyph, the left is 200 - 24 + 7 = 183 and the top is 7 pixels
    // down.
    CRect rectButton(CPoint(rectCaption.right - rectCaption.Height() + (rectCaption.Height() - glyph.cx) / 2,
                            rectCaption.top + (rectCaption.Height() - glyph.cy) / 2),
                     glyph);
    // This check governs only the hot box. The glyph itself is drawn even in a caption too small
    // for it.
    const BOOL fits = rectButton.left >= rectCaption.left && glyph.cy <= rectCaption.Height();
    if (fits && highlighted) {
        pDC->SelectObject(&sys.penHighlight);
        pDC->SelectObject(&m_brHighlight);
        pDC->Rectangle(rectButton);
    }
    constexpr int kGlyphCollapsed = 0;
    constexpr int kGlyphExpanded = 7;
    CRuzaMenuGlyphImages::Draw(pDC, group->IsCollapsed() ? kGlyphCollapsed : kGlyphExpanded, rectButton.TopLeft(),
                               CRuzaMenuGlyphImages::stateBlack);
}

void CRuzaVisualManagerXP::OnDrawTasksPaneSeparator(CDC* pDC, CRuzaTasksPaneTask*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    pDC->SelectObject(&GetGlobalData().penBarShadow);
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.right, rect.top);
}

void CRuzaVisualManagerXP::OnDrawTasksPaneTask(CDC* pDC, CRuzaTasksPaneTask* task, CImageList* icons, BOOL highlighted,
                                               BOOL) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    CRect rect = task->GetRect();
    if (task->IsSeparator()) {
        // A separator drawn as a task runs through the middle of its rectangle, while
        // OnDrawTasksPaneSeparator draws along the top edge.
        const int y = rect.CenterPoint().y;
        pDC->SelectObject(&sys.penBarShadow);
        pDC->MoveTo(rect.left, y);
        pDC->LineTo(rect.right, y);
        return;
    }
    pDC->SetBkMode(TRANSPARENT);
    baselook::DrawTaskContent(pDC, task, icons, highlighted, m_clrTaskHotText, m_nTaskIconOffset);
}

void CRuzaVisualManagerXP::OnDrawTasksPaneScrollButton(CDC* pDC, CRect rect, int borderSize, int glyph,
                                                       BOOL highlighted) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    CRect rectFill = rect;
    // The window-coloured fill also covers the border strip above the button: a top of 100 with a
    // border of 2 is filled from 98. The highlight and its frame keep to the button's rectangle.
    rectFill.top -= borderSize;
    pDC->FillRect(rectFill, &sys.brushWindow);
    int state = CRuzaMenuGlyphImages::stateBlack;
    if (highlighted) {
        pDC->FillRect(rect, &m_brHighlight);
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
        state = CRuzaMenuGlyphImages::StateFromColor(m_clrHighlight, TRUE);
    }
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect, state);
}

// ---------------------------------------------------------------- list and combo items

COLORREF CRuzaVisualManagerXP::OnFillListBoxItem(CDC* pDC, CWnd*, int, CRect rect, BOOL highlighted,
                                                 BOOL selected) {
    // There is no resting look here: an item with neither flag set is painted as a highlighted
    // one. Callers have to deal with plain items first, as OnFillComboBoxItem does.
    CBrush* brush = &m_brHighlight;
    if (selected) {
        brush = highlighted ? &m_brHighlightPressed : &m_brHighlightChecked;
    }
    CRuzaDCStateScope scope(pDC);
    OnFillHighlightedArea(pDC, rect, brush, NULL);
    baselook::Frame(pDC, rect, m_clrHighlightBorder);
    return GetGlobalData().colorButtonText;
}

COLORREF CRuzaVisualManagerXP::OnFillComboBoxItem(CDC* pDC, CWnd* comboBox, int item, CRect rect, BOOL highlighted,
                                                  BOOL selected) {
    if (!highlighted && !selected) {
        CRuzaDCStateScope scope(pDC);
        pDC->FillRect(rect, &GetGlobalData().brushWindow);
        return GetGlobalData().colorWindowText;
    }
    // The qualified name makes this a fixed call, so an override of OnFillListBoxItem in a derived
    // look does not change combo box items.
    return CRuzaVisualManagerXP::OnFillListBoxItem(pDC, comboBox, item, rect, highlighted, selected);
}

// ---------------------------------------------------------------- small controls

void CRuzaVisualManagerXP::OnDrawSpinButtons(CDC* pDC, CRect rect, int state, BOOL horizontal,
                                             CRuzaSpinButtonCtrl* spin) {
    constexpr int kHotFirst = 0x04;
    constexpr int kHotSecond = 0x08;
    // The low two bits hold the pressed button plus one: 0 gives -1 for none, 1 gives 0 and 2
    // gives 1. A value of 3 gives 2, which matches neither button.
    const int pressedButton = (state & 3) - 1;
    const int hotButton = (state & kHotFirst) ? 0 : ((state & kHotSecond) ? 1 : -1);
    const BOOL disabled = (state & CRuzaSpinButtonCtrl::kSpinDisabled) != 0;

    CRect halves[2] = {rect, rect};
    int glyphs[2] = {0, 0};
    if (horizontal) {
        // The first button is the right half when horizontal and the upper half when vertical. One
        // half is measured and the other takes its edge, so they meet without a gap at odd sizes:
        // a width of 17 gives 8 on the right and 9 on the left, and a height of 21 gives 11 above
        // and 10 below.
        halves[0].left = rect.right - rect.Width() / 2;
        halves[1].right = halves[0].left;
        glyphs[0] = 1;
        glyphs[1] = 9;
    } else {
        halves[0].bottom = rect.bottom - rect.Height() / 2;
        halves[1].top = halves[0].bottom;
        glyphs[0] = 7;
        glyphs[1] = 0;
    }

    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    for (int button = 0; button < 2; ++button) {
        int glyphState = CRuzaMenuGlyphImages::StateFromColor(sys.colorBarFace, TRUE);
        const BOOL pressed = button == pressedButton;
        if (pressed || button == hotButton) {
            OnFillHighlightedArea(pDC, halves[button], pressed ? &m_brHighlightPressed : &m_brHighlight, NULL);
            glyphState = CRuzaMenuGlyphImages::StateFromColor(pressed ? m_clrHighlightPressed : m_clrHighlight, TRUE);
        } else {
            OnFillSpinButton(pDC, spin, halves[button], disabled);
        }
        // Set after the fill is chosen, so grey replaces whatever shade the fill asked for.
        if (disabled) {
            glyphState = CRuzaMenuGlyphImages::stateGrey;
        }
        CRuzaMenuGlyphImages::DrawCentered(pDC, glyphs[button], halves[button], glyphState);
    }
    // Only the hot button gets a frame. One that is pressed without its hot flag shows the pressed
    // fill alone.
    if (hotButton >= 0) {
        baselook::FrameGlassAware(pDC, halves[hotButton], m_clrHighlightBorder);
    }
}

void CRuzaVisualManagerXP::OnDrawDateTimeDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed,
                                                    BOOL highlighted, CRuzaDateTimeCtrl*) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    if (pressed || highlighted) {
        OnFillHighlightedArea(pDC, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, NULL);
    } else if (CRuzaToolBarImages::IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, sys.colorBarFace, sys.colorBarHighlight);
    } else {
        pDC->FillRect(rect, &sys.brushBarFace);
        baselook::Frame(pDC, rect, sys.colorBarHighlight);
    }
    const int state =
        disabled ? CRuzaMenuGlyphImages::stateGrey : CRuzaMenuGlyphImages::StateFromColor(sys.colorBarFace, TRUE);
    CRuzaMenuGlyphImages::DrawCentered(pDC, 0, rect, state);
    if (highlighted) {
        baselook::FrameGlassAware(pDC, rect, m_clrHighlightBorder);
    }
}

BOOL CRuzaVisualManagerXP::OnFillCalculatorButton(CDC* pDC, CRect rect, CRuzaToolbarButton*, int state, UINT,
                                                  CRuzaCalculator*) {
    {
        // The inner block ends the scope before the text colour is set below. Inside it, the
        // colour would be undone on the way out and would not reach whoever draws the text.
        CRuzaDCStateScope scope(pDC);
        if (state == kButtonStatePushed) {
            pDC->FillRect(rect, &m_brHighlightPressed);
        } else if (state == kButtonStateHot) {
            pDC->FillRect(rect, &m_brHighlight);
        }
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
    }
    // A pressed button's text goes in the window colour.
    if (state == kButtonStatePushed) {
        pDC->SetTextColor(GetGlobalData().colorWindow);
    }
    return TRUE;
}

// Paints only the background and the frame; the text that is passed in is not drawn here.
BOOL CRuzaVisualManagerXP::OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL, CRuzaCalculator*) {
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &GetGlobalData().brushWindow);
    baselook::Frame(pDC, rect, m_clrHighlightBorder);
    return TRUE;
}

BOOL CRuzaVisualManagerXP::OnDrawBrowseButton(CDC* pDC, CRect rect, CRuzaEdit* edit, int state, COLORREF& clrText) {
    if (edit == NULL || !edit->IsVisualManagerStyle()) {
        return CRuzaVisualManager::OnDrawBrowseButton(pDC, rect, edit, state, clrText);
    }
    CRuzaSystemData& sys = GetGlobalData();
    CRect rectOuter = rect;
    // In the pressed and hot states the frame lies outside the fill on three sides: 0,0,20,20
    // becomes 0,-1,21,21. Only on the left does it cover the fill's own first column. At rest the
    // frame stays within the rectangle.
    rectOuter.top--;
    rectOuter.right++;
    rectOuter.bottom++;
    CRuzaDCStateScope scope(pDC);
    if (state == kButtonStatePushed) {
        pDC->FillRect(rect, &m_brHighlightPressed);
        // The caller's text colour is replaced in this state alone; in the other two it keeps the
        // value it came in with.
        baselook::Frame(pDC, rectOuter, m_clrHighlightBorder);
        // The label reads in the window colour on the pressed fill.
        clrText = sys.colorWindow;
    } else if (state == kButtonStateHot) {
        pDC->FillRect(rect, &m_brHighlight);
        baselook::Frame(pDC, rectOuter, m_clrHighlightBorder);
    } else {
        pDC->FillRect(rect, &sys.brushBarFace);
        baselook::Frame(pDC, rect, sys.colorBarHighlight);
    }
    return TRUE;
}

void CRuzaVisualManagerXP::OnDrawClearButton(CDC* pDC, CRuzaButton* button, CRect rect) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    // Pushed counts only while the button is highlighted. Otherwise the button shows the gradient
    // below, without a frame.
    if (button->IsHighlighted()) {
        OnFillHighlightedArea(pDC, rect, button->IsPushed() ? &m_brHighlightPressed : &m_brHighlight, NULL);
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
        return;
    }
    CRuzaDrawManager dm(*pDC);
    dm.FillGradient(rect, sys.colorBarFace, sys.colorBarHighlight, TRUE, 0, 0);
}

BOOL CRuzaVisualManagerXP::OnDrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, COLORREF& clrText) {
    CRuzaSystemData& sys = GetGlobalData();
    // The button's own glass flag stands for the toolbar's while it paints.
    CRuzaDrawOnGlass onGlass(button->IsOnGlass());
    // Must be read after the object above is set up, as that is what makes the flag reflect this
    // button. The object lives to the end of the method, so the frame calls below run under the
    // same setting.
    const BOOL glass = CRuzaToolBarImages::IsDrawOnGlass();
    // A button without a window counts as enabled and not focused. The handle test comes first
    // because IsWindowEnabled needs a window.
    const BOOL disabled = button->GetSafeHwnd() != NULL && !button->IsWindowEnabled();
    const BOOL focused = button->GetSafeHwnd() != NULL && CWnd::GetFocus() == button;
    const BOOL pressed = button->IsPushed() && button->IsHighlighted();

    CRuzaDCStateScope scope(pDC);
    COLORREF clrFill = sys.colorBarFace;
    // Captures by reference, but both calls to it come while the fill colour is still the bar
    // face, so the glass and the ordinary path paint the same ground.
    auto plain = [&](COLORREF clrBorder) {
        if (glass) {
            CRuzaDrawManager dm(*pDC);
            dm.DrawRect(rect, clrFill, clrBorder);
        } else {
            pDC->FillRect(rect, &sys.brushBarFace);
            baselook::Frame(pDC, rect, clrBorder);
        }
    };
    // The order sets the priority: disabled hides all other states, pressed or checked comes
    // before hot, and keyboard focus looks the same as hot.
    if (disabled) {
        plain(sys.colorBarShadow);
    } else if (pressed || button->IsChecked()) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlightPressed, NULL);
        baselook::FrameGlassAware(pDC, rect, m_clrHighlightBorder);
        clrFill = m_clrHighlightPressed;
    } else if (button->IsHighlighted() || focused) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
        baselook::FrameGlassAware(pDC, rect, m_clrHighlightBorder);
        clrFill = m_clrHighlight;
    } else {
        plain(sys.colorBarDarkShadow);
    }
    constexpr int kDarkChannel = 128;
    // The text turns white only when the fill calls for it; otherwise the caller's colour is left
    // as it was. The disabled and resting states are judged by the bar face, as the fill colour
    // has not changed for them.
    if (CRuzaDrawManager::TextOnFillChannels(clrFill, kDarkChannel) == RGB(255, 255, 255)) {
        clrText = RGB(255, 255, 255);
    }
    return TRUE;
}

void CRuzaVisualManagerXP::GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_PALETTE& colors) {
    // The base class fills the palette first, and one entry is then replaced. The other way round,
    // the base call could overwrite the selection colour.
    CRuzaVisualManager::GetCalendarColors(calendar, colors);
    if (IsRichColor()) {
        colors.clrSelected = m_clrHighlight;
    }
}

// ---------------------------------------------------------------- auxiliary frames and fills

void CRuzaVisualManagerXP::OnDrawAuxSunkenFrame(CDC* pDC, CWnd*, CRect rect) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    baselook::Frame(pDC, rect, sys.colorBarShadow);
    // The rectangle was passed by value, so shrinking it for the inner ring does not affect the
    // caller.
    rect.DeflateRect(1, 1);
    baselook::Frame(pDC, rect, sys.colorBarFace);
}

void CRuzaVisualManagerXP::OnDrawAuxRaisedFrame(CDC* pDC, CWnd*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    baselook::Frame(pDC, rect, GetGlobalData().colorBarFace);
}

void CRuzaVisualManagerXP::OnFillAuxButton(CDC* pDC, CRect rect) {
    if (!IsRichColor()) {
        CRuzaVisualManager::OnFillAuxButton(pDC, rect);
        return;
    }
    // No state scope is needed, since FillRect takes the brush as an argument and selects nothing.
    pDC->FillRect(rect, &m_brMenuBackground);
}

void CRuzaVisualManagerXP::OnDrawAuxDoubleFrame(CDC* pDC, CRect rect) {
    if (!IsRichColor()) {
        CRuzaVisualManager::OnDrawAuxDoubleFrame(pDC, rect);
        return;
    }
    CRuzaDCStateScope scope(pDC);
    baselook::Frame(pDC, rect, m_clrMenuBorder);
    rect.DeflateRect(1, 1);
    baselook::Frame(pDC, rect, m_clrMenuBackground);
}

void CRuzaVisualManagerXP::OnDrawAuxRoundFrame(CDC* pDC, CRect rect, int corner) {
    CRuzaDCStateScope scope(pDC);
    // Without the empty brush, RoundRect would fill the inside and cover what the frame is drawn
    // around.
    pDC->SelectStockObject(NULL_BRUSH);
    {
        // The block takes the first pen out of use before the second is made. The outer ring's
        // corner is one larger than the inner ring's, for example 4 against 3, so that the two
        // curves stay close together.
        CRuzaScopedPen pen(*pDC, m_clrMenuBorder);
        pDC->RoundRect(rect, CPoint(corner + 1, corner + 1));
    }
    rect.DeflateRect(1, 1);
    CRuzaScopedPen pen(*pDC, m_clrMenuBackground);
    pDC->RoundRect(rect, CPoint(corner, corner));
}

COLORREF CRuzaVisualManagerXP::OnFillAuxCheckedButton(CDC* pDC, CRect rect, CRuzaButton* element) {
    // The base body, which fills through this look's OnFillAuxButton.
    return CRuzaVisualManager::OnFillAuxCheckedButton(pDC, rect, element);
}

void CRuzaVisualManagerXP::OnDrawAuxParentBackground(CDC* pDC, CRect rect, CWnd* wnd) {
    if (!IsRichColor()) {
        CRuzaVisualManager::OnDrawAuxParentBackground(pDC, rect, wnd);
        return;
    }
    // A window that is not a CRuzaButton is treated as a button at rest and so gets its parent's
    // background.
    CRuzaButton* button = wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaButton)) ? static_cast<CRuzaButton*>(wnd)
                                                                                   : NULL;
    const BOOL pushed = button != NULL && button->IsPushed();
    const BOOL highlighted = button != NULL && button->IsHighlighted();
    CRuzaDCStateScope scope(pDC);
    if (pushed && highlighted) {
        pDC->FillSolidRect(rect, m_clrHighlightPressed);
    } else if (!pushed && !highlighted) {
        GetGlobalData().DrawParentBackground(wnd, pDC);
    } else {
        pDC->FillSolidRect(rect, m_clrHighlight);
    }
}

void CRuzaVisualManagerXP::OnDrawAuxPressedFrame(CDC* pDC, CRect rect, CRuzaButton* element) {
    if (!IsRichColor()) {
        CRuzaVisualManager::OnDrawAuxPressedFrame(pDC, rect, element);
        return;
    }
    // The frame appears in just the states for which OnDrawAuxParentBackground lays a solid
    // colour, so a button at rest has neither.
    if (element == NULL || (!element->IsPushed() && !element->IsHighlighted())) {
        return;
    }
    CRuzaDCStateScope scope(pDC);
    baselook::Frame(pDC, rect, m_clrHighlightBorder);
}
