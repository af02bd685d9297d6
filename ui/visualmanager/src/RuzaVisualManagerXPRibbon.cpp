// The flat look: ribbon elements, grid header parts, planner captions and
// the faces of the auxiliary bars.
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaScopedPen.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaGridColorData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonDefaultPanelButton.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"

using namespace baselook;

namespace {


// Lightens the area toward the highlight of the button face.
void Lighten(CDC* pDC, const CRect& rect) {
    CRuzaDrawManager dm(*pDC);
    dm.HighlightRect(rect, -1, kNoColor, 0, kNoColor);
}

// The states a ribbon button is drawn in.
struct RibbonButtonState {
    // Samples the button once, so that the fill and border code decide from one fixed set of
    // flags. Focus stands outside the disabled test: a disabled button under the mouse is not
    // active, but a disabled button with the focus is.
    explicit RibbonButtonState(const CRuzaRibbonButton* button)
        : active(((button->IsHighlighted() || button->IsDroppedDown()) && !button->IsDisabled()) ||
                 button->IsFocused()),
          menuMode(button->IsMenuMode() && !button->HandlesLeftArrowKey()),
          pressed(button->IsPressed() || button->IsDroppedDown()),
          checked(button->IsChecked()) {}
    BOOL active;
    // Also false for a button in menu mode that handles the left arrow key itself; such a button
    // is painted like one outside a menu.
    BOOL menuMode;
    BOOL pressed;  // pressed or dropped down
    BOOL checked;
};

// The element rectangle, one pixel inside when the button has a border.
CRect InnerRect(const CRuzaRibbonButton* button) {
    // A copy, so the inset does not touch the rectangle kept by the element.
    CRect rect = button->GetRect();
    if (button->HasBorder()) {
        rect.DeflateRect(1, 1);
    }
    return rect;
}

// The menu part of a split button, one pixel inside at its top, right and
// bottom when the button has a border.
CRect InnerMenuRect(const CRuzaRibbonButton* button) {
    // The left side is not moved, so a menu part at the right still starts at the x where
    // OnFillRibbonButton ends the command part.
    CRect rect = button->GetMenuRect();
    if (button->HasBorder()) {
        rect.top++;
        rect.right--;
        rect.bottom--;
    }
    return rect;
}

// The constant auxiliary-bar kinds that this look paints itself.
constexpr int kAuxKindDark = 1;
constexpr int kAuxKindBlue = 64;
constexpr int kAuxKindGrey = 2048;

// The three kinds must match the cases in DrawAuxBarFace, because the text and arrow overrides
// below use this test to choose black for the faces painted there.
BOOL IsPaintedAuxKind(int kind) {
    return kind == kAuxKindDark || kind == kAuxKindBlue || kind == kAuxKindGrey;
}

}  // namespace

// ---------------------------------------------------------------- ribbon buttons

COLORREF CRuzaVisualManagerXP::OnFillRibbonButton(CDC* pDC, CRuzaRibbonButton* button) {
    const CRuzaSystemData& sys = GetGlobalData();
    const RibbonButtonState state(button);
    CRuzaDCStateScope scope(pDC);

    // Edits are finished here, frame included, which is why OnDrawRibbonButtonBorder returns early
    // for them.
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaRibbonEdit))) {
        const CRect& rectElement = button->GetRect();
        CRect rectBox = static_cast<CRuzaRibbonEdit*>(button)->GetEditBoxRect();
        // Only the fills off glass see the extra pixel, since rectArea takes nothing but the left
        // side from the box.
        if (button->HasBorder()) {
            rectBox.right++;
        }
        // The frame runs from the left of the edit box to the right end of the element at full
        // element height, so whatever the element shows left of the box stays outside it.
        const CRect rectArea(rectBox.left, rectElement.top, rectElement.right, rectElement.bottom);
        // On glass the fill and the outline go through the draw manager in one call, because plain
        // GDI drawing does not maintain the alpha channel that glass needs.
        if (CRuzaToolBarImages::IsDrawOnGlass()) {
            CRuzaDrawManager dm(*pDC);
            dm.DrawRect(rectArea, state.active ? sys.colorWindow : sys.colorBarFace, sys.colorBarShadow);
        } else {
            if (state.active) {
                pDC->FillRect(rectBox, &GetGlobalData().brushWindow);
            } else {
                pDC->FillRect(rectBox, &GetGlobalData().brushBarFace);
                Lighten(pDC, rectBox);
            }
            baselook::Frame(pDC, rectArea, sys.colorBarShadow);
        }
        return kNoColor;
    }
    // A button at rest gets no face. Only the returned colour differs: a button on a status bar
    // gets the auxiliary text colour. The bar is tested for NULL before its class is asked.
    if (!state.checked && !state.active) {
        CRuzaRibbonBar* bar = button->GetTopLevelRibbonBar();
        return bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar)) ? GetRibbonAuxTextColor() : kNoColor;
    }
    // A checked menu item that is not active gets no fill. The border method makes the same test,
    // so no empty frame appears either.
    if (state.checked && state.menuMode && !state.active) {
        return kNoColor;
    }

    const CRect rect = InnerRect(button);
    // An empty menu rectangle marks a button without a separate menu part.
    const BOOL hasMenu = !button->GetMenuRect().IsRectEmpty();
    // Outside a menu, pressed or dropped down takes the pressed brush; in a menu it stays with the
    // ordinary highlight. The checked test below then overrides this choice: a checked button
    // takes the pressed brush as soon as it is active, even with no mouse button down, and the
    // checked brush at rest.
    CBrush* brush = state.pressed && !state.menuMode ? &m_brHighlightPressed : &m_brHighlight;
    BOOL commandAreaOnly = FALSE;
    if (state.checked && !state.menuMode) {
        brush = state.active ? &m_brHighlightPressed : &m_brHighlightChecked;
        // A checked split button at rest shows its state on the command part alone, leaving the
        // menu part unfilled.
        commandAreaOnly = !state.active && hasMenu;
    }

    const CRect rectMenu = InnerMenuRect(button);
    // The command part ends where the menu part begins. With an inner rectangle from x 1 to 59 and
    // a menu part at the right starting at 45, it covers 1 to 45. Without a menu part the result
    // has no meaning, so it must only be used when hasMenu holds, as both uses below do.
    CRect rectCommand = rect;
    if (button->IsMenuOnBottom()) {
        rectCommand.bottom = button->GetMenuRect().top;
    } else {
        rectCommand.right = button->GetMenuRect().left;
    }

    if (hasMenu && state.active) {
        // Each part of a split button: the hot part in the button's
        // brush, the other in a lightened hot fill.
        auto fillPart = [&](const CRect& part, BOOL hot) {
            if (hot) {
                OnFillHighlightedArea(pDC, part, brush, NULL);
            } else {
                // The part that is not hot starts from the plain highlight brush even when the
                // button is pressed or checked, so the hot part stands out.
                OnFillHighlightedArea(pDC, part, &m_brHighlight, NULL);
                Lighten(pDC, part);
            }
        };
        // A button can be active through focus alone, with neither area hot. Both parts then get
        // the lightened fill.
        fillPart(rectCommand, button->IsCommandAreaHighlighted());
        fillPart(rectMenu, button->IsMenuAreaHighlighted());
    } else {
        OnFillHighlightedArea(pDC, commandAreaOnly ? rectCommand : rect, brush, NULL);
    }
    return kNoColor;
}

// Draws the frame that belongs to the face from OnFillRibbonButton, and for split buttons the line
// between the two parts. The early returns must stay in step with that method, or frames would
// appear around faces that were not filled.
void CRuzaVisualManagerXP::OnDrawRibbonButtonBorder(CDC* pDC, CRuzaRibbonButton* button) {
    const RibbonButtonState state(button);
    // Default panel buttons go without a border unless they are in quick access mode or keep their
    // text on the right.
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaRibbonDefaultPanelButton)) && !button->IsQuickAccessMode() &&
        !button->IsTextAlwaysOnRight()) {
        return;
    }
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaRibbonEdit))) {
        return;
    }
    if (state.checked && state.menuMode && !state.active) {
        return;
    }
    // A disabled button still gets its frame when it is checked or has the focus.
    if ((!state.active && !state.checked) || (button->IsDisabled() && !button->IsFocused() && !state.checked)) {
        return;
    }
    const CRect rect = InnerRect(button);
    const COLORREF clr = state.pressed && !state.menuMode ? GetPressedBorderColor() : m_clrHighlightBorder;
    const BOOL glass = CRuzaToolBarImages::IsDrawOnGlass();
    CRuzaDCStateScope scope(pDC);
    if (glass) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, kNoColor, m_clrHighlightBorder);
    } else {
        baselook::Frame(pDC, rect, clr);
    }
    if (button->GetMenuRect().IsRectEmpty()) {
        return;
    }
    // The dividing line follows the inset menu part, so it does not cross the outer border: along
    // the top when the menu is at the bottom, otherwise down the left side.
    const CRect rectMenu = InnerMenuRect(button);
    CPoint from = rectMenu.TopLeft();
    CPoint to;
    if (button->IsMenuOnBottom()) {
        to = CPoint(rectMenu.right, rectMenu.top);
    } else {
        // LineTo leaves out its end point. For an inset menu part from y 1 to 21 the GDI line is
        // given 21 and its last pixel is at 20; the glass branch passes 20 itself.
        to = CPoint(rectMenu.left, glass ? rectMenu.bottom - 1 : rectMenu.bottom);
    }
    if (glass) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawLine(from.x, from.y, to.x, to.y, m_clrHighlightBorder, 0);
    } else {
        pDC->SelectObject(HighlightBorderPen());
        pDC->MoveTo(from);
        pDC->LineTo(to);
    }
}

COLORREF CRuzaVisualManagerXP::OnFillRibbonRecentFileButton(CDC* pDC, CRuzaRibbonButton* button, BOOL* darkText) {
    // Callers may pass NULL when they do not need the text hint.
    if (darkText != NULL) {
        *darkText = TRUE;
    }
    CRuzaDCStateScope scope(pDC);
    // Focus or a hot command area highlights the whole button and wins over a hot menu area, which
    // highlights only the menu part.
    if (button->IsCommandAreaHighlighted() || button->IsFocused()) {
        OnFillHighlightedArea(pDC, button->GetRect(), &m_brHighlight, NULL);
    } else if (button->IsMenuAreaHighlighted()) {
        OnFillHighlightedArea(pDC, button->GetMenuRect(), &m_brHighlight, NULL);
    }
    return kNoColor;
}

void CRuzaVisualManagerXP::OnDrawRibbonRecentFileButtonBorder(CDC* pDC, CRuzaRibbonButton* button) {
    CRuzaDCStateScope scope(pDC);
    // The tests and their order repeat those of OnFillRibbonRecentFileButton, so the frame
    // surrounds exactly the area filled there.
    if (button->IsCommandAreaHighlighted() || button->IsFocused()) {
        baselook::Frame(pDC, button->GetRect(), m_clrHighlightBorder);
    } else if (button->IsMenuAreaHighlighted()) {
        baselook::Frame(pDC, button->GetMenuRect(), m_clrHighlightBorder);
    }
}

void CRuzaVisualManagerXP::OnDrawRibbonCategoryScroll(CDC* pDC, CRuzaRibbonCategoryScroll* scroll) {
    constexpr int kGlyphLeft = 17;
    constexpr int kGlyphRight = 14;
    CRect rect = scroll->GetRect();
    rect.bottom--;
    CRuzaDCStateScope scope(pDC);
    OnFillHighlightedArea(pDC, rect, scroll->IsHighlighted() ? &m_brHighlight : &GetGlobalData().brushBarFace, NULL);
    BOOL left = scroll->IsLeftScroll();
    // In a right-to-left layout the arrow is mirrored: a left scroll button then shows the right
    // glyph.
    if (GetGlobalData().isRTL != 0) {
        left = !left;
    }
    CRuzaMenuGlyphImages::DrawCentered(pDC, left ? kGlyphLeft : kGlyphRight, rect, CRuzaMenuGlyphImages::stateBlack);
    baselook::Frame(pDC, rect, GetGlobalData().colorBarShadow);
}

void CRuzaVisualManagerXP::OnDrawRibbonMenuCheckFrame(CDC* pDC, CRuzaRibbonButton*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
    baselook::Frame(pDC, rect, m_clrHighlightBorder);
}

void CRuzaVisualManagerXP::OnFillRibbonMainPanelMenu(CDC* pDC, CRuzaRibbonPanelMenu*, CRect rect) {
    pDC->FillRect(rect, &m_brMenuBackground);
}

void CRuzaVisualManagerXP::OnFillRibbonMainPanelButtonsArea(CDC* pDC, CRuzaRibbonMainPanel*, CRect rect) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &m_brBarBackground);
    CRect rectEdge = rect;
    // Two pixels wide, the 3D rectangle has no interior and becomes an etched line. With the left
    // side at 10, column 10 is in the shadow colour and column 11 in the highlight colour.
    rectEdge.right = rectEdge.left + 2;
    pDC->Draw3dRect(rectEdge, sys.colorBarShadow, sys.colorBarHighlight);
}

COLORREF CRuzaVisualManagerXP::OnDrawRibbonContextCategoryTab(CDC* pDC, int, CRuzaRibbonTab* tab) {
    const CRuzaSystemData& sys = GetGlobalData();
    const CRect& rect = tab->GetRect();
    CRuzaDCStateScope scope(pDC);
    if (tab->IsHighlighted()) {
        CRect rectFill = rect;
        rectFill.DeflateRect(1, 1);
        OnFillHighlightedArea(pDC, rectFill, tab->IsPressed() ? &m_brHighlightPressed : &m_brHighlight, NULL);
        baselook::Frame(pDC, rectFill, m_clrHighlightBorder);
    }
    // A frame one pixel wide is a vertical line, here the divider at the right end of the tab. For
    // a tab from x 100 to 180 and y 0 to 24 it stands at x 179, from y 2 to 21.
    baselook::Frame(pDC, CRect(rect.right - 1, rect.top + 2, rect.right, rect.bottom - 2), sys.colorBarShadow);
    return sys.IsHighContrast() ? sys.colorBarText : kNoColor;
}

void CRuzaVisualManagerXP::GetRibbonSliderColors(CZOROZevuziRlider*, BOOL highlighted, BOOL pressed, BOOL disabled,
                                                 COLORREF& clrLine, COLORREF& clrFill) {
    const CRuzaSystemData& sys = GetGlobalData();
    // Disabled decides only the line colour; the fill below still follows the other two flags.
    // Pressed without highlighted, as when the mouse is dragged off, gives the highlight border
    // line with the plain face fill.
    if (disabled) {
        clrLine = sys.colorBarShadow;
    } else if (pressed || highlighted) {
        clrLine = m_clrHighlightBorder;
    } else {
        clrLine = sys.colorBarDarkShadow;
    }
    if (pressed && highlighted) {
        clrFill = m_clrHighlightPressed;
    } else if (highlighted) {
        clrFill = m_clrHighlight;
    } else {
        clrFill = sys.colorBarFace;
    }
}

void CRuzaVisualManagerXP::OnDrawRibbonSeparator(CDC* pDC, CZOROZevuziReparator*, CRect rect) {
    // Integer division rounds the centre down: sides at 10 and 15 give x 12.
    const int x = (rect.left + rect.right) / 2;
    CRuzaDCStateScope scope(pDC);
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawLine(x, rect.top, x, rect.bottom - 1, m_clrSeparator);
        return;
    }
    pDC->SelectObject(SeparatorPen());
    pDC->MoveTo(x, rect.top);
    pDC->LineTo(x, rect.bottom - 1);
}

void CRuzaVisualManagerXP::OnDrawRibbonColorPaletteBox(CDC* pDC, CRuzaRibbonColorButton*, CRuzaRibbonPaletteIcon*,
                                                       COLORREF clr, CRect rect, BOOL drawTopEdge,
                                                       BOOL drawBottomEdge, BOOL highlighted, BOOL checked, BOOL) {
    constexpr COLORREF kEdge = RGB(197, 197, 197);
    CRuzaDCStateScope scope(pDC);
    CRect rectBox = rect;
    rectBox.DeflateRect(1, 0);
    if (highlighted || checked) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
        // Shrinks the colour box further so that the highlight shows around it as a ring. A 20 by
        // 20 cell at the origin has its box at 1 to 19 across and 0 to 20 down; when hot or
        // checked it is 2 to 18 both ways.
        rectBox.DeflateRect(1, 2);
    }
    // Without a colour the cell keeps its background, or the highlight if that was drawn.
    if (clr != kNoColor) {
        CBrush brush(clr);
        pDC->FillRect(rectBox, &brush);
    }
    baselook::DrawPaletteBoxEdges(pDC, rect, drawTopEdge, drawBottomEdge, kEdge);
    if (highlighted || checked) {
        // Comes after the grey edges so that the state frame covers them. Checked wins over
        // highlighted in the choice of colour.
        baselook::Frame(pDC, rect, checked ? GetPressedBorderColor() : m_clrHighlightBorder);
    }
}

COLORREF CRuzaVisualManagerXP::OnDrawRibbonPanel(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectPanel, CRect) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    COLORREF clrText = sys.colorBarText;
    CRuzaRibbonButton& defaultButton = panel->GetDefaultButton();
    // A collapsed panel is represented by its default button, so the focus and drop-down state of
    // that button colour the whole panel, and the text changes to the contrast colour to stay
    // readable.
    if (panel->IsCollapsed() && defaultButton.IsFocused()) {
        OnFillHighlightedArea(pDC, rectPanel, defaultButton.IsDroppedDown() ? &m_brHighlightPressed : &m_brHighlight,
                              NULL);
        clrText = GetContrastTextColor();
    } else if (panel->IsHighlighted()) {
        constexpr int kLighter = 105;
        CRuzaDrawManager dm(*pDC);
        dm.HighlightRect(rectPanel, kLighter, kNoColor, 0, kNoColor);
    }
    baselook::Frame(pDC, rectPanel, sys.colorBarHighlight);
    // The second frame lies one pixel up and left of the first and is drawn last, which gives an
    // etched border. For a panel at 10, 10 the shadow frame starts at 9, 9, outside the rectangle
    // passed in. The order matters where the two cross.
    rectPanel.OffsetRect(-1, -1);
    baselook::Frame(pDC, rectPanel, sys.colorBarShadow);
    return clrText;
}

// ---------------------------------------------------------------- grid

void CRuzaVisualManagerXP::OnDrawGridHeaderMenuButton(CRuzaGridCtrl*, CDC* pDC, CRect rect, BOOL highlighted,
                                                      BOOL, BOOL) {
    if (!highlighted) {
        return;
    }
    CRuzaDCStateScope scope(pDC);
    rect.DeflateRect(1, 1);
    OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
    baselook::Frame(pDC, rect, m_clrHighlightBorder);
}

// Fills in only the colours listed here; other fields of the structure keep what the caller put
// there. Without rich colours the base class decides everything.
BOOL CRuzaVisualManagerXP::OnSetGridColorTheme(CRuzaGridCtrl* grid, RUZA_GRID_COLOR_DATA& data) {
    if (!IsRichColor()) {
        return CRuzaVisualManager::OnSetGridColorTheme(grid, data);
    }
    const COLORREF clrText = GetGlobalData().colorBarText;
    data.m_EvenColors.m_clrFill = m_clrBarBackground;
    data.m_EvenColors.m_clrText = clrText;
    data.m_OddColors.m_clrFill = m_clrMenuBackground;
    data.m_OddColors.m_clrText = clrText;
    data.m_GroupColors.m_clrFill = GetGridLeftOffsetColor(grid);
    data.m_GroupColors.m_clrText = clrText;
    data.m_SelColors.m_clrFill = m_clrHighlight;
    data.m_SelColors.m_clrText = GetContrastTextColor();
    data.m_SelColors.m_clrBorder = m_clrHighlightBorder;
    return TRUE;
}

COLORREF CRuzaVisualManagerXP::OnDrawGridColumnChooserItem(CRuzaGridCtrl* grid, CDC* pDC, CRect rect,
                                                           BOOL selected) {
    if (!IsRichColor()) {
        return CRuzaVisualManager::OnDrawGridColumnChooserItem(grid, pDC, rect, selected);
    }
    CRuzaDCStateScope scope(pDC);
    OnFillGridHeaderItem(grid, pDC, rect);
    if (!selected) {
        return kNoColor;
    }
    // The inset leaves the rim of the header item, drawn just before, visible around the
    // highlight.
    rect.DeflateRect(1, 1);
    OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
    // The text colour query needs a button to look at, so a default-constructed temporary one
    // stands for an ordinary menu item.
    CRuzaToolbarMenuButton enabledItem;
    return GetHighlightedMenuItemTextColor(&enabledItem);
}

void CRuzaVisualManagerXP::OnDrawGridSelectAllAreaMarker(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL first,
                                                         BOOL second) {
    if (!IsRichColor()) {
        CRuzaVisualManager::OnDrawGridSelectAllAreaMarker(grid, pDC, rect, first, second);
        return;
    }
    // The marker is the lower right triangle of the area. The caller's clip
    // region comes back when the scope ends.
    CRuzaDCStateScope scope(pDC);
    // For a 20 by 20 area at the origin the corners are (20, 0), (20, 20) and (0, 20). The fill
    // below is given the whole rectangle, and the clip cuts it to this triangle.
    const POINT corners[3] = {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    baselook::ClipToPolygon(pDC, corners, 3);
    CBrush shadow(GetGlobalData().colorBarShadow);
    OnFillHighlightedArea(pDC, rect, second ? &m_brHighlightPressed : &shadow, NULL);
}

// ---------------------------------------------------------------- planner

COLORREF CRuzaVisualManagerXP::OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today,
                                                    BOOL selected, BOOL noBottomLine, BOOL horizontal) {
    // Only the caption of the current day has its own look here, and it is the same whether
    // selected or not.
    if (!today) {
        return CRuzaVisualManager::OnFillPlannerCaption(pDC, view, rect, today, selected, noBottomLine, horizontal);
    }
    CRuzaDCStateScope scope(pDC);
    rect.DeflateRect(1, 1);
    pDC->FillRect(rect, &m_brHighlight);
    CRuzaScopedPen pen(*pDC, m_clrHighlightBorder);
    // FillRect leaves out the bottom row and the line takes it. For a caption 20 high the
    // rectangle shrinks to 1 to 19, the fill ends at row 18 and the line is on row 19, still
    // inside the caption.
    pDC->MoveTo(rect.left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    return GetGlobalData().colorButtonText;
}

void CRuzaVisualManagerXP::OnFillPlannerHeader(CDC* pDC, CRuzaPlannerView*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &m_brHighlight);
    pDC->SelectObject(SeparatorPen());
    // There is no inset here, so the line lies on the row just below the filled rectangle.
    pDC->MoveTo(rect.left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
}

// ---------------------------------------------------------------- auxiliary bars

void CRuzaVisualManagerXP::DrawAuxBarFace(CDC* pDC, CRect rect, int kind) {
    COLORREF clrOutline = kNoColor;
    switch (kind) {
    case kAuxKindGrey:
        clrOutline = 0x008F8F8E;
        break;
    case kAuxKindBlue:
        clrOutline = 0x00B17F3C;
        break;
    case kAuxKindDark:
        clrOutline = 0x008B622C;
        break;
    default:
        return;
    }
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    CRuzaDCStateScope scope(pDC);
    {
        CRuzaScopedPen pen(*pDC, clrOutline);
        // The outline goes beyond the rectangle by one pixel at the top, right and bottom. For a
        // rectangle from (0, 10) to (100, 30) it runs along x 0 and 100 and y 9 and 30, and the
        // face from (1, 10) to (100, 30) fits exactly inside it.
        pDC->MoveTo(l, t - 1);
        pDC->LineTo(l, b);
        pDC->LineTo(r, b);
        pDC->LineTo(r, t - 1);
        pDC->LineTo(l, t - 1);
    }
    const CRect face(l + 1, t, r, b);
    switch (kind) {
    case kAuxKindGrey:
        // The gradient covers the whole face, so the border has to follow it or it would be
        // painted over.
        CRuzaDrawManager::FillFourColorGradient(pDC, face, 0x00F2F2F2, 0x00EAEAEA, 0x00DCDCDC, 0x00CFCFCF);
        CRuzaDrawManager::DrawFourColorBorder(pDC, face, 0x00FCFCFC, 0x00FAFAFA, 0x00F6F6F6, 0x00F3F3F3);
        break;
    case kAuxKindBlue:
        CRuzaDrawManager::FillFourColorGradient(pDC, face, 0x00FDF6EA, 0x00FCEFD7, 0x00FDE6BD, 0x00F4D9A6);
        CRuzaDrawManager::DrawFourColorBorder(pDC, face, 0x00FEFDFA, 0x00FEFBF5, 0x00FEF9EE, 0x00FCF5E8);
        break;
    // Only the dark kind gets here, as the first switch has returned for unknown ones. Its layers
    // share the right and bottom sides and step in at the left and top, so the later gradient
    // covers the borders except for two columns and two rows. With the rectangle from (0, 10) to
    // (100, 30) the gradient starts at (3, 12).
    default:
        CRuzaDrawManager::DrawFourColorBorder(pDC, face, 0x00998768, 0x009F8D6E, 0x009D8660, 0x00987E52);
        pDC->SetPixel(l + 1, t, 0x008A785A);
        CRuzaDrawManager::DrawFourColorBorder(pDC, CRect(l + 2, t + 1, r, b), 0x00A9B291, 0x00D9C7A6, 0x00D6BE91,
                                              0x00D0B27B);
        CRuzaDrawManager::FillFourColorGradient(pDC, CRect(l + 3, t + 2, r, b), 0x00F6E4C2, 0x00F6E4C2, 0x00F2D9A9,
                                                0x00EBCB90);
        break;
    }
}

void CRuzaVisualManagerXP::OnFillAuxBar(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind,
                                        COLORREF clr) {
    if (!IsRichColor()) {
        CRuzaVisualManager::OnFillAuxBar(pDC, owner, item, rect, kind, clr);
        return;
    }
    // With rich colours the face depends on the kind alone and the caller's colour is not used.
    DrawAuxBarFace(pDC, rect, kind);
}

void CRuzaVisualManagerXP::OnDrawAuxBarText(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind,
                                            COLORREF clr) {
    // The base class still draws the text; only the colour is replaced by black, to go with the
    // faces painted here. Other kinds keep the caller's colour.
    if (IsRichColor() && IsPaintedAuxKind(kind)) {
        clr = 0;
    }
    CRuzaVisualManager::OnDrawAuxBarText(pDC, owner, item, rect, kind, clr);
}

void CRuzaVisualManagerXP::OnFillAuxBarEdge(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind,
                                            COLORREF clr) {
    if (!IsRichColor()) {
        CRuzaVisualManager::OnFillAuxBarEdge(pDC, owner, item, rect, kind, clr);
        return;
    }
    // The edge of a grey bar gets the blue face; the other kinds use the same face as the bar
    // itself.
    DrawAuxBarFace(pDC, rect, kind == kAuxKindGrey ? kAuxKindBlue : kind);
}

void CRuzaVisualManagerXP::OnDrawAuxArrowHead(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind,
                                              COLORREF clr) {
    if (IsRichColor() && IsPaintedAuxKind(kind)) {
        clr = 0;
    }
    CRuzaVisualManager::OnDrawAuxArrowHead(pDC, owner, item, rect, kind, clr);
}

void CRuzaVisualManagerXP::OnFillAuxBarSpecial(CDC* pDC, CWnd* owner, CRect rect, int kind, COLORREF clr) {
    if (!IsRichColor()) {
        CRuzaVisualManager::OnFillAuxBarSpecial(pDC, owner, rect, kind, clr);
        return;
    }
    DrawAuxBarFace(pDC, rect, kind);
}

void CRuzaVisualManagerXP::OnDrawAuxArrowDots(CDC* pDC, CWnd* owner, CRect rect, int kind, COLORREF clr) {
    // The kind alone decides here: the three painted kinds get black dots, with rich colours or
    // without.
    if (IsPaintedAuxKind(kind)) {
        clr = 0;
    }
    CRuzaVisualManager::OnDrawAuxArrowDots(pDC, owner, rect, kind, clr);
}
