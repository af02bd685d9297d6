// The Office 2010 look outside the ribbon: message bars with a colour of
// their own, popup menu separators, outlook bars, backstage lists, push
// buttons and separators, trees, calendars, grids and planner captions.
#include "ui/looks/RuzaVisualManager2010.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaListBox.h"
#include "ui/controls/RuzaStatic.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/looks/src/LookPaint.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaOutlookBarToolBar.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaPlannerViewMulti.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

namespace {

// A message bar with a background colour of its own.
BOOL IsColouredMessageBar(const CRuzaCaptionBar* bar) {
    // The value -1 means that the bar has no colour of its own. A NULL bar gives FALSE, so callers
    // need no test of their own before asking.
    return bar != NULL && bar->IsMessageBarMode() && bar->GetBackgroundColor() != (COLORREF)-1;
}

}  // namespace

// ==================================================================== bars and captions

void CRuzaVisualManager2010::OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient,
                                                 CRect rectClip, BOOL ncArea) {
    auto* caption = DYNAMIC_DOWNCAST(CRuzaCaptionBar, bar);
    // The downcast is NULL for a bar of another class as well as for no bar, and both take the
    // Office 2007 fill. Message bar mode is not asked for here, so a plain caption bar with its
    // own colour is painted below too.
    if (pDC == NULL || !IsDrawable() || caption == NULL || caption->GetBackgroundColor() == (COLORREF)-1) {
        CRuzaVisualManager2007::OnFillBarBackground(pDC, bar, rectClient, rectClip, ncArea);
        return;
    }
    const COLORREF clr = caption->GetBackgroundColor();
    // OnDrawCaptionBarCloseButton measures its glyph against this same pair of colours, the bar's
    // own and the one scaled by 150. The two places must change together, or the contrast is
    // judged on a gradient that is not painted.
    looks2007paint::Gradient(pDC, rectClient, clr, CRuzaDrawManager::ScaleColor(clr, 150), TRUE);
    // Drawn after the gradient, which covers the whole rectangle and would hide it.
    looks2007paint::Frame(pDC, rectClient, CRuzaDrawManager::ScaleColor(clr, 80));
}

// Separators of popup menus take a detour: the bar is noted in m_pSeparatorBar, the base works out
// the rectangle, and its call to DrawStyleSeparator finds the bar there and picks the painting for
// it.
void CRuzaVisualManager2010::OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) {
    auto* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenuBar, bar);
    if (popup == NULL || pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2007::OnDrawSeparator(pDC, bar, rect, horizontal);
        return;
    }
    // The Office 2007 look places the separator; this look paints it.
    m_pSeparatorBar = popup;
    CRuzaVisualManager2007::OnDrawSeparator(pDC, bar, rect, horizontal);
    // The pointer is valid for this one call only. Left set, it would send separators of other
    // bars down the popup path and could outlive the bar.
    m_pSeparatorBar = NULL;
}

void CRuzaVisualManager2010::DrawStyleSeparator(CDC* pDC, const CRect& rect, BOOL horizontal) {
    // No noted bar means the call did not come through OnDrawSeparator for a popup menu, so the
    // base paints.
    if (m_pSeparatorBar == NULL) {
        CRuzaVisualManager2007::DrawStyleSeparator(pDC, rect, horizontal);
        return;
    }
    CWnd* parent = m_pSeparatorBar->GetParent();
    // A menu bar whose parent is a dialog gets a separator made from two pens, the others get the
    // image.
    if (parent != NULL && parent->GetSafeHwnd() != NULL && parent->IsKindOf(RUNTIME_CLASS(CDialog))) {
        DrawDoubleSeparator(pDC, rect, m_toolBar.m_penBottomLine, m_menu.m_penSeparator2, horizontal);
        return;
    }
    DrawImageSeparator(pDC, rect, horizontal);
}

// Draws a horizontal separator by repeating the strip image along one pixel row. It serves popup
// menus through DrawStyleSeparator and backstage statics through OnDrawStaticFrame.
void CRuzaVisualManager2010::DrawImageSeparator(CDC* pDC, const CRect& rect, BOOL horizontal) {
    // Without the image (a style that lacks it) the tiles would divide by
    // a zero width: the Office 2007 separator instead.
    const CSize image = m_RibbonBsSeparatorHorz.GetImageSize();
    // Vertical separators leave here as well, since the image is laid out along a row only.
    if (pDC == NULL || !IsDrawable() || !horizontal || m_RibbonBsSeparatorHorz.GetStripBitmap() == NULL ||
        image.cx <= 0 || image.cy <= 0) {
        // The qualified call goes straight to the base version. An unqualified one would reach the
        // override, which for a popup menu leads back here without end.
        CRuzaVisualManager2007::DrawStyleSeparator(pDC, rect, horizontal);
        return;
    }
    // The row lies just above the middle: a rectangle from 10 to 14 has height 4, so y is 10 - 1 +
    // 2 = 11 and the row runs from 11 to 12.
    const int y = rect.top - 1 + rect.Height() / 2;
    // The rectangle in the colour of the second separator pen (none
    // without the pen).
    LOGPEN pen{};
    // The fill comes before the tiles, as it covers the whole rectangle and would wipe them out.
    if (m_menu.m_penSeparator2.GetSafeHandle() != NULL && m_menu.m_penSeparator2.GetLogPen(&pen)) {
        if (CRuzaToolBarImages::IsDrawOnGlass()) {
            CRuzaDrawManager dm(*pDC);
            dm.DrawRect(rect, pen.lopnColor, (COLORREF)-1);
        } else {
            looks2007paint::Fill(pDC, rect, pen.lopnColor);
        }
    }
    const CRect row(rect.left, y, rect.right, y + 1);
    // Whole images only: a width of 100 with an image 30 wide gives 3 tiles covering 90 pixels,
    // and the remaining 10 are drawn after the loop.
    const int tiles = rect.Width() / image.cx;
    for (int i = 0; i < tiles; ++i) {
        const CRect tile(rect.left + i * image.cx, row.top, rect.left + (i + 1) * image.cx, row.bottom);
        m_RibbonBsSeparatorHorz.DrawAligned(pDC, tile, 0, CRuzaToolBarImages::alignNear,
                                            CRuzaToolBarImages::alignCentre);
    }
    const int left = rect.left + tiles * image.cx;
    // The last piece takes just the left part of the image, 10 of 30 pixels in that case, so
    // nothing runs past rect.right. When the width is a multiple of the image width, left equals
    // rect.right and this is skipped.
    if (left < rect.right) {
        m_RibbonBsSeparatorHorz.DrawAligned(pDC, CRect(left, row.top, rect.right, row.bottom), 0,
                                            CRuzaToolBarImages::alignNear, CRuzaToolBarImages::alignCentre,
                                            CRect(0, 0, rect.right - left, image.cy));
    }
}

// Fills the label and returns the colour its text is to be drawn in. The style may lack the group
// brush or the group text colour; the bar background and the menu text colour stand in for them,
// each on its own.
COLORREF CRuzaVisualManager2010::OnDrawMenuLabel(CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) return CRuzaVisualManager2007::OnDrawMenuLabel(pDC, rect);
    pDC->FillRect(rect, m_menu.m_brGroupBackground.GetSafeHandle() != NULL ? &m_menu.m_brGroupBackground : &m_brBarBackground);
    return m_menu.m_clrMenuGroupText != (COLORREF)-1 ? m_menu.m_clrMenuGroupText : m_text.m_clrMenuText;
}

void CRuzaVisualManager2010::OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    // A missing button leaves parent NULL, which sends it to the base below, so button can be used
    // without a test after that.
    CWnd* parent = button != NULL ? button->GetParentWnd() : NULL;
    if (pDC == NULL || !IsDrawable() || parent == NULL || !parent->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBarToolBar)) ||
        !m_outlook.m_ctrlOutlookWndPageBtn.IsValid()) {
        CRuzaVisualManager2007::OnFillButtonInterior(pDC, button, rect, state);
        return;
    }
    const BOOL checked = (button->GetStyle() & TBBS_CHECKED) != 0;
    // An idle, unchecked button is left unpainted and shows the background already there.
    if (!checked && state != kButtonStateHot) return;
    const BOOL pressed = (button->GetStyle() & TBBS_PRESSED) != 0;
    rect.DeflateRect(0, 2);
    // Checked comes before pressed: a checked button gets image 3 even while it is held down, a
    // hot one gets 4 when pressed and 1 otherwise.
    m_outlook.m_ctrlOutlookWndPageBtn.Draw(pDC, rect, checked ? 3 : pressed ? 4 : 1);
}

COLORREF CRuzaVisualManager2010::GetCaptionBarTextColor(CRuzaCaptionBar* bar) {
    // The test matches the one in OnFillBarBackground, message bar mode not included, so the text
    // colour goes with the fill painted there.
    if (IsDrawable() && bar != NULL && bar->GetBackgroundColor() != (COLORREF)-1)
        return GetGlobalData().colorBarText;
    return CRuzaVisualManager2007::GetCaptionBarTextColor(bar);
}

void CRuzaVisualManager2010::OnDrawCaptionBarInfoArea(CDC* pDC, CRuzaCaptionBar* bar, CRect rect) {
    // Nothing is drawn over the bar while a style is in use, so the fill beneath stays visible.
    if (!IsDrawable()) CRuzaVisualManager2007::OnDrawCaptionBarInfoArea(pDC, bar, rect);
}

// Paints the button in shades of the bar's colour and returns the colour for its text. Fill and
// outline are both drawn here, which is why OnDrawCaptionBarButtonBorder does nothing for these
// bars.
COLORREF CRuzaVisualManager2010::OnFillCaptionBarButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed,
                                                        BOOL highlighted, BOOL disabled, BOOL hasDropDown,
                                                        BOOL isClose) {
    if (pDC == NULL || !IsDrawable() || !IsColouredMessageBar(bar)) {
        return CRuzaVisualManager2007::OnFillCaptionBarButton(pDC, bar, rect, pressed, highlighted, disabled,
                                                              hasDropDown, isClose);
    }
    const COLORREF clr = bar->GetBackgroundColor();
    // The same shade as the frame that OnFillBarBackground puts around the bar.
    const COLORREF border = CRuzaDrawManager::ScaleColor(clr, 80);
    // An idle close button has neither fill nor outline; the bar shows through, and the border
    // shade is all the caller gets.
    if (isClose && !highlighted) return border;
    if (pressed || highlighted) {
        // The fill clipped to the round shape; the caller's clip comes back.
        CRuzaDCStateScope scope(pDC);
        CRgn round;
        round.CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, 3, 3);
        // RGN_AND narrows the clip the caller has set. Replacing it would let the gradient paint
        // outside the area being updated.
        pDC->SelectClipRgn(&round, RGN_AND);
        // Held down under the mouse, the button runs from 95 to 100, close to the bar's own
        // colour. Just one of the two states, such as a press with the mouse moved off, gives the
        // brighter 105 to 170.
        if (pressed && highlighted)
            looks2007paint::Gradient(pDC, rect, CRuzaDrawManager::ScaleColor(clr, 95),
                                     CRuzaDrawManager::ScaleColor(clr, 100), TRUE);
        else
            looks2007paint::Gradient(pDC, rect, CRuzaDrawManager::ScaleColor(clr, 105),
                                     CRuzaDrawManager::ScaleColor(clr, 170), TRUE);
    }
    {
        // The outline has a scope of its own, opened after the fill's has ended, so it is drawn
        // under the caller's clip and is not cut by the rounded region.
        CRuzaDCStateScope scope(pDC);
        CPen pen(PS_SOLID, 1, border);
        pDC->SelectObject(&pen);
        // RoundRect also fills with the current brush; the null brush keeps the gradient just
        // painted.
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->RoundRect(rect, CPoint(5, 5));
    }
    // A close button gets this far only when highlighted, as the idle one returned earlier.
    if (isClose) return RGB(0, 0, 0);
    return disabled ? bar->GetTextColor() : (COLORREF)-1;
}

// The idle close glyph of a coloured message bar is drawn as the look draws
// it, unless it would read below 3:1 on the bar's gradient under it: then its
// colour moves just far enough toward black or white to read at 3:1.
void CRuzaVisualManager2010::OnDrawCaptionBarCloseButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed,
                                                         BOOL highlighted, COLORREF clr) {
    constexpr double kLeastGlyphContrast = 3.0;
    const COLORREF back = IsColouredMessageBar(bar) ? bar->GetBackgroundColor() : (COLORREF)-1;
    // This must equal the far end of the gradient in OnFillBarBackground. For a bar without a
    // colour the value means nothing, and the test below leaves before using it.
    const COLORREF backTo = CRuzaDrawManager::ScaleColor(back, 150);
    // The colour passed in selects a glyph state, and it is that state's colour, not clr itself,
    // that is measured.
    const COLORREF glyph = CRuzaMenuGlyphImages::GetStateColor(CRuzaMenuGlyphImages::StateFromColor(clr, FALSE));
    // The order of the tests matters: a missing bar colour ends them before the contrast is
    // computed. A highlighted button goes to the base because OnFillCaptionBarButton has filled
    // it, so the bar's gradient is no longer what lies under the glyph. One pressed but not
    // highlighted has no fill and is measured.
    if (pDC == NULL || !IsDrawable() || back == (COLORREF)-1 || highlighted ||
        ContrastOnGradient(glyph, back, backTo) >= kLeastGlyphContrast) {
        CRuzaVisualManager2007::OnDrawCaptionBarCloseButton(pDC, bar, rect, pressed, highlighted, clr);
        return;
    }
    // Without the glyph images there is nothing to copy, and no glyph is drawn.
    if (!CRuzaMenuGlyphImages::Initialize()) return;
    constexpr int kCloseGlyph = 5;  // the menu glyph of a close button
    COLORREF readable = ReadableOn(glyph, back, kLeastGlyphContrast);
    const COLORREF readableTo = ReadableOn(glyph, backTo, kLeastGlyphContrast);
    // Each candidate was adjusted for one end of the gradient and may read worse at the other.
    // Both are measured over the whole gradient and the better one is kept; on a tie it is the one
    // made for the bar's own colour.
    if (ContrastOnGradient(readableTo, back, backTo) > ContrastOnGradient(readable, back, backTo)) readable = readableTo;
    // The copy is made from the glyphs of the black state, which the look
    // may have given a colour of its own.
    CRuzaToolBarImages tinted;
    CRuzaMenuGlyphImages::MakeColoredCopy(tinted, readable);
    tinted.MapColors(TRUE, CRuzaMenuGlyphImages::GetStateColor(0), readable);
    const CSize size = CRuzaMenuGlyphImages::GetSize();
    const int dx = rect.Width() - size.cx;
    const int dy = rect.Height() - size.cy;
    CRuzaImageDrawScope scope;
    // EndDraw belongs to a BeginDraw that succeeded, so a failure returns without it.
    if (!tinted.BeginDraw(scope, size.cx, size.cy)) return;
    // Centres the glyph, with an odd pixel going to the left and top: 20 wide with a glyph of 9
    // leaves 11, so the offset is 5 + 1 = 6. A rectangle 3 pixels too narrow gives -1 - 1 = -2, so
    // the glyph sticks out on both sides.
    tinted.Draw(pDC, rect.left + dx / 2 + dx % 2, rect.top + dy / 2 + dy % 2, kCloseGlyph);
    tinted.EndDraw(scope);
}

void CRuzaVisualManager2010::OnDrawCaptionBarButtonBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed,
                                                          BOOL highlighted, BOOL disabled, BOOL hasDropDown,
                                                          BOOL isClose) {
    // OnFillCaptionBarButton has already outlined these buttons where they need it, and a second
    // border would cover that.
    if (IsDrawable() && IsColouredMessageBar(bar)) return;
    // This goes past the Office 2007 look to the XP one.
    CRuzaVisualManagerXP::OnDrawCaptionBarButtonBorder(pDC, bar, rect, pressed, highlighted, disabled, hasDropDown,
                                                       isClose);
}

// ==================================================================== outlook bars

void CRuzaVisualManager2010::OnFillOutlookScrollButton(CDC* pDC, CRect& rect, BOOL highlighted, BOOL down,
                                                       COLORREF& clrText) {
    // The button gives up its rightmost pixel, so 0 to 20 becomes 0 to 19. The rectangle is a
    // reference, so the caller sees the narrower one as well.
    if (IsDrawable() && m_outlook.m_ctrlOutlookWndPageBtn.IsValid()) rect.right--;
    CRuzaVisualManager2007::OnFillOutlookScrollButton(pDC, rect, highlighted, down, clrText);
}

void CRuzaVisualManager2010::OnDrawOutlookScrollButtonBorder(CDC* pDC, CRect& rect, BOOL highlighted,
                                                             BOOL pressed) {
    // With a style in use the button has no border, just the fill.
    if (!IsDrawable()) CRuzaVisualManager2007::OnDrawOutlookScrollButtonBorder(pDC, rect, highlighted, pressed);
}

void CRuzaVisualManager2010::OnDrawOutlookBorder(CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        // The fallback is the root look's border, not the one of the Office 2007 look.
        CRuzaVisualManager::OnDrawOutlookBorder(pDC, rect);
        return;
    }
    looks2007paint::Frame(pDC, rect, GetGlobalData().colorBarFace);
}

// ==================================================================== backstage controls

COLORREF CRuzaVisualManager2010::OnFillListBoxItem(CDC* pDC, CWnd* listBox, int item, CRect rect, BOOL focused,
                                                   BOOL selected) {
    // The base paints first, because its fill would cover a selection mark drawn earlier. Its text
    // colour is returned unchanged, mark or no mark.
    const COLORREF text = CRuzaVisualManager2007::OnFillListBoxItem(pDC, listBox, item, rect, focused, selected);
    // The selection mark, for a list in backstage mode that asks for it.
    const CRuzaListBox* list = DYNAMIC_DOWNCAST(CRuzaListBox, listBox);
    // A list box of another class makes the downcast NULL and gets no mark.
    if (pDC != NULL && IsDrawable() && selected && list != NULL && list->IsBackstageMode() &&
        list->IsBackstageSelectionMark()) {
        rect.DeflateRect(0, 1);
        m_RibbonBsBtnListIcon.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignFar, CRuzaToolBarImages::alignCentre);
    }
    return text;
}

BOOL CRuzaVisualManager2010::OnDrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, COLORREF& clrText) {
    // Buttons outside backstage mode, and styles without the push button image, take the Office
    // 2007 button.
    if (pDC == NULL || button == NULL || !IsDrawable() || !m_ctrlRibbonBsBtnPush.IsValid() ||
        !button->IsBackstageMode()) {
        return CRuzaVisualManager2007::OnDrawPushButton(pDC, rect, button, clrText);
    }
    const auto [disabled, hot] = DrawPushButtonFace(pDC, rect, button, m_ctrlRibbonBsBtnPush);
    // Disabled wins over hot. In the normal state clrText is left as the caller set it.
    if (disabled)
        clrText = m_text.m_clrToolBarBtnTextDisabled;
    else if (hot)
        clrText = m_text.m_clrToolBarBtnTextHighlighted;
    return TRUE;
}

void CRuzaVisualManager2010::OnDrawStaticFrame(CDC* pDC, CRuzaStatic* control, CRect rect, BOOL horizontal) {
    if (pDC == NULL || !IsDrawable() || control == NULL || !control->IsBackstageMode()) {
        CRuzaVisualManager2007::OnDrawStaticFrame(pDC, control, rect, horizontal);
        return;
    }
    // The white ground is painted only for a control that has a window; otherwise the line goes
    // straight onto what is already there.
    if (control->GetSafeHwnd() != NULL) {
        pDC->FillRect(rect, CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH)));
    }
    if (!horizontal) {
        // The line is one pixel wide in the middle: from 10 to 15 the width is 5, so left becomes
        // 12 and right 13. A rectangle of width 1 is used as it is.
        if (rect.Width() > 1) {
            rect.left += rect.Width() / 2;
            rect.right = rect.left + 1;
        }
        if (m_RibbonBsSeparatorVert.GetStripBitmap() != NULL)
            m_RibbonBsSeparatorVert.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignCentre,
                                                CRuzaToolBarImages::alignStretch);
        return;
    }
    if (rect.Height() > 1) {
        rect.top += rect.Height() / 2;
        rect.bottom = rect.top + 1;
    }
    // Called directly and not through DrawStyleSeparator, which has no noted popup bar at this
    // point and would choose the Office 2007 separator.
    DrawImageSeparator(pDC, rect, TRUE);
}

// ==================================================================== trees, calendars, grids

COLORREF CRuzaVisualManager2010::GetTreeItemBackColor(CWnd* tree, HANDLE item, BOOL selected, BOOL focused,
                                                      BOOL disabled) {
    if (!IsDrawable()) return CRuzaVisualManager2007::GetTreeItemBackColor(tree, item, selected, focused, disabled);
    if (!selected) return m_clrToolBarTo;  // BARS/TOOLBAR/GradientLight
    // A selected item in a tree without the focus falls back to the plain bar face, so the
    // highlight marks the tree that has the keyboard.
    return focused ? m_ribbon.m_clrRibbonComboBtnStartHighlighted : GetGlobalData().colorBarFace;
}

COLORREF CRuzaVisualManager2010::GetTreeItemTextColor(CWnd* tree, HANDLE item, BOOL selected, BOOL focused,
                                                      BOOL disabled) {
    if (!IsDrawable()) return CRuzaVisualManager2007::GetTreeItemTextColor(tree, item, selected, focused, disabled);
    // The same pair of conditions that gives the highlighted background, so the highlighted text
    // colour never lands on one of the plain ones.
    return selected && focused ? m_text.m_clrToolBarBtnTextHighlighted : GetGlobalData().colorBarText;
}

void CRuzaVisualManager2010::GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_PALETTE& colors) {
    CRuzaVisualManager2007::GetCalendarColors(calendar, colors);
    // Set after the base call, which fills the palette and would overwrite it.
    if (IsDrawable()) colors.clrCaptionText = m_text.m_clrMenuBarBtnTextHighlighted;
}

// Shared by selected items and selected group rows. The colour passed in is kept when there is no
// grid to ask or when the grid highlights its active item.
COLORREF CRuzaVisualManager2010::GridSelectionText(CRuzaGridCtrl* grid, COLORREF clrText) {
    if (grid == NULL || grid->IsHighlightActiveItem()) return clrText;
    return grid->IsControlBarColors() ? m_text.m_clrMenuBarBtnText : GetGlobalData().colorButtonText;
}

COLORREF CRuzaVisualManager2010::OnFillGridItemSelection(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected,
                                                         BOOL currentCell, BOOL alternateRow) {
    // The fill is the root look's, past the Office 2007 one; only the text colour is decided here.
    const COLORREF clr = CRuzaVisualManager::OnFillGridItemSelection(grid, pDC, rect, selected, currentCell,
                                                                     alternateRow);
    // The current cell keeps the colour that came with the fill, even inside a selected row.
    if (!IsDrawable() || !selected || currentCell) return clr;
    return GridSelectionText(grid, clr);
}

COLORREF CRuzaVisualManager2010::OnFillAuxGroupRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected,
                                                   BOOL flag) {
    const COLORREF clr = CRuzaVisualManager::OnFillAuxGroupRow(grid, pDC, rect, selected, flag);
    if (!IsDrawable() || !selected) return clr;
    return GridSelectionText(grid, clr);
}

BOOL CRuzaVisualManager2010::OnSetGridColorTheme(CRuzaGridCtrl* grid, RUZA_GRID_COLOR_DATA& data) {
    // The base has to run first, since the group selection colours copied below come from the data
    // it works on.
    CRuzaVisualManager2007::OnSetGridColorTheme(grid, data);
    // The selection takes the group selection's colours, its angle kept.
    const int angle = data.m_SelColors.m_nGradientAngle;
    // Copying the structure also overwrites the angle, so it was saved above and is put back: with
    // 90 for the selection and 0 for the group, the result has the group's colours at 90.
    data.m_SelColors = data.m_GroupSelColors;
    data.m_SelColors.m_nGradientAngle = angle;
    return TRUE;
}

// The brush belongs to the look and must not be deleted by the caller. It is rebuilt from
// colorBarShadow after a load, the same colour given for the line, so the two match; a caller that
// does not need the line colour may pass NULL.
CBrush* CRuzaVisualManager2010::GetAuxAreaBrush(CWnd*, COLORREF* clrLine) {
    if (clrLine != NULL) *clrLine = GetGlobalData().colorBarShadow;
    return &m_brAuxArea;
}

// ==================================================================== planner

COLORREF CRuzaVisualManager2010::OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today,
                                                      BOOL selected, BOOL noBorder, BOOL horizontal) {
    if (pDC == NULL || !IsDrawable()) {
        return CRuzaVisualManager2007::OnFillPlannerCaption(pDC, view, rect, today, selected, noBorder,
                                                            horizontal);
    }
    // These flags do not exclude each other: a multi view also passes the day test where its class
    // derives from the day view.
    const BOOL month = view != NULL && view->IsKindOf(RUNTIME_CLASS(CRuzaPlannerViewMonth));
    const BOOL day = view != NULL && view->IsKindOf(RUNTIME_CLASS(CRuzaPlannerViewDay));
    const BOOL multi = view != NULL && view->IsKindOf(RUNTIME_CLASS(CRuzaPlannerViewMulti));
    // With another draw option a month caption is not painted at all, not even for today; the
    // caller just gets the text colour.
    if (month && m_nPlannerDrawOption != 0) return m_planner.m_clrPlannerNcText;
    if (!today) {
        // One pixel is left out along the edge that depends on the view, so what was drawn there
        // stays visible.
        if (month) rect.bottom--;
        if (day) rect.left++;
        if (multi) rect.top++;
        looks2007paint::Fill(pDC, rect, GetPlannerHourLineColor(view, FALSE, TRUE));
        return RGB(0, 0, 0);
    }
    const COLORREF* c = m_planner.m_clrPlannerTodayCaption;  // 1 start, 1 finish, 2 start, 2 finish
    CRuzaDrawManager dm(*pDC);
    if (!horizontal) {
        // The caption is split into two halves that share the middle as their edge, so no gap
        // remains: 0 to 21 gives 0 to 10 and 10 to 21. Each half runs through one pair of colours
        // and back.
        const int middle = rect.left + rect.Width() / 2;
        dm.FillTwoPartGradient(CRect(rect.left, rect.top, middle, rect.bottom), c[1], c[0], c[0], c[1], TRUE, 50);
        dm.FillTwoPartGradient(CRect(middle, rect.top, rect.right, rect.bottom), c[3], c[2], c[2], c[3], TRUE, 50);
    } else {
        const int middle = rect.top + rect.Height() / 2;
        dm.FillTwoPartGradient(CRect(rect.left, rect.top, rect.right, middle), c[0], c[1], c[1], c[0], FALSE, 50);
        dm.FillTwoPartGradient(CRect(rect.left, middle, rect.right, rect.bottom), c[2], c[3], c[3], c[2], FALSE, 50);
    }
    if (!noBorder) {
        // Outside the day view the side lines fall one pixel beyond the caption, so 10 to 60 is
        // framed as 9 to 61. In a day view the frame stays inside it.
        if (!day) rect.InflateRect(1, 0);
        looks2007paint::Frame(pDC, rect, m_planner.m_clrPlannerTodayBorder);
    }
    return RGB(0, 0, 0);
}

void CRuzaVisualManager2010::OnFillPlannerHeaderItem(CDC* pDC, CRuzaPlannerView* view, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2007::OnFillPlannerHeaderItem(pDC, view, rect);
        return;
    }
    const BOOL month = view != NULL && view->IsKindOf(RUNTIME_CLASS(CRuzaPlannerViewMonth));
    looks2007paint::Fill(pDC, rect, month ? m_planner.m_clrPlannerNcArea : GetPlannerGridLineColor(view));
    // Only the header item at the left edge of the appointment area of a day view goes on to get
    // the extra column; the others are finished with the fill.
    if (view == NULL || !view->IsKindOf(RUNTIME_CLASS(CRuzaPlannerViewDay)) || rect.left != view->GetAppsRect().left)
        return;
    CRect column(rect.left, rect.top, rect.left + 1, rect.bottom);
    // The column starts one pixel lower in a multi view, just as OnFillPlannerCaption leaves out
    // the top pixel there. It uses the colour of the captions of days other than today.
    if (view->IsKindOf(RUNTIME_CLASS(CRuzaPlannerViewMulti))) column.top++;
    looks2007paint::Fill(pDC, column, GetPlannerHourLineColor(view, FALSE, TRUE));
}
