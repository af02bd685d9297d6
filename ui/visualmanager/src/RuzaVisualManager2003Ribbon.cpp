// The gradient look: the grid, the planner and the ribbon.
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaGridColorData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/planner/RuzaPlannerColors.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"
#include "ui/visualmanager/src/Look2003Paint.h"

#include <algorithm>
#include <vector>

namespace look2003 {

// Paints the grid, planner and ribbon parts of a gradient look that is layered over
// CRuzaVisualManagerXP. Many methods first test IsRichColor, some also a theme handle, and pass
// the call on to the XP look when the test fails. Otherwise they paint from colours and pens held
// as members of the manager and from the shared system data, so those members have to be set up
// before any drawing call. Drawing methods with a COLORREF result give back the text colour to
// use, or kNoColor where they leave it open. Clips and pens selected here are bracketed by
// CRuzaDCStateScope objects.
constexpr DWORD kRibbonHideCategories = 0x1;

// Entries of the planner colour set this look rewrites.
enum PlannerColorEntry {
    // The values index the clr array of RUZA_PLANNER_COLORS. This entry is only read: the shadow
    // and light entries are scaled from it.
    kEntryBase = 2,
    kEntryShadow = 6,
    kEntryLight = 7,
    kEntryFrame = 8,
    kEntrySelection = 10,
    kEntrySelectionAlt = 11,
};

}  // namespace look2003

// ---------------------------------------------------------------- grid

BOOL CRuzaVisualManager2003::OnSetGridColorTheme(CRuzaGridCtrl* grid, RUZA_GRID_COLOR_DATA& data) {
    // The XP look supplies the whole set when rich colour is off or there is no header theme, so
    // the two looks never mix within one grid.
    if (!IsRichColor() || m_hThemeHeader == NULL) {
        return CRuzaVisualManagerXP::OnSetGridColorTheme(grid, data);
    }
    const COLORREF clrText = GetGlobalData().colorBarText;
    data.m_clrHLine = m_clrToolBarFrom;
    data.m_clrVLine = m_clrToolBarFrom;
    data.m_EvenColors.m_clrFill = m_clrToolBarTo;
    data.m_EvenColors.m_clrText = clrText;
    data.m_OddColors.m_clrFill = look2003::Mix(m_clrToolBarFrom, m_clrToolBarTo, 1.0, 1, 1);
    data.m_OddColors.m_clrText = clrText;
    data.m_SelColors.m_clrFill = m_clrAccentLight;
    // The text is derived from the fill because the accent colour need not suit the bar text the
    // other rows use. A change of the fill has to be made in both lines.
    data.m_SelColors.m_clrText = look2003::ContrastTextOn(m_clrAccentLight);
    data.m_GroupColors.m_clrFill = m_clrToolBarFrom;
    // Group rows take the toolbar's own pair of gradient colours, and selected group rows take the
    // hot pair, so both follow the toolbar when its colours change.
    data.m_GroupColors.m_clrFillGradient = m_clrToolBarTo;
    data.m_GroupColors.m_clrText = clrText;
    data.m_GroupSelColors.m_clrFill = m_clrHotFrom;
    data.m_GroupSelColors.m_clrFillGradient = m_clrHotTo;
    data.m_GroupSelColors.m_clrText = clrText;
    data.m_OffsetColors.m_clrFill = GetGridLeftOffsetColor(grid);
    // Reads back the vertical line colour, so it has to stay after the assignment to m_clrVLine
    // above.
    data.m_OffsetColors.m_clrBorder = data.m_clrVLine;
    return TRUE;
}

// The test here is the grid's own visual manager mode and not rich colour: a grid outside that
// mode, or a null grid, is left to the XP look.
void CRuzaVisualManager2003::OnFillGridLine(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {
    if (grid == NULL || !grid->IsVisualManagerMode()) {
        CRuzaVisualManagerXP::OnFillGridLine(grid, pDC, rect);
        return;
    }
    baselook::FillSolid(pDC, rect, m_clrToolBarEdge);
}

// Two nested frames in the same colour, the second one pixel further in, make up one thicker
// border.
void CRuzaVisualManager2003::OnDrawGridSelectionBorder(CRuzaGridCtrl*, CDC* pDC, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    baselook::Frame(pDC, rect, m_clrHotFrom);
    rect.DeflateRect(1, 1);
    baselook::Frame(pDC, rect, m_clrHotFrom);
}

// Draws a gradient box with light top and left edges and dark bottom and right edges, then a minus
// sign, with an upright stroke added to make a plus while the item is closed. The clr argument
// matters only to the XP look.
void CRuzaVisualManager2003::OnDrawGridExpandingBox(CDC* pDC, CRect rect, BOOL opened, COLORREF clr) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawGridExpandingBox(pDC, rect, opened, clr);
        return;
    }
    // An odd width or height grows by one pixel so that the sign is
    // centred.
    const int right = rect.Width() % 2 != 0 ? rect.right + 1 : rect.right;
    // The edges are drawn on the right and bottom coordinates themselves. A box from 0 to 9 gets
    // right = 10, so its side lines stand at 0 and 10 with the middle at exactly 5.
    const int bottom = rect.Height() % 2 != 0 ? rect.bottom + 1 : rect.bottom;
    CRuzaDCStateScope scope(pDC);
    {
        CRuzaDrawManager dm(*pDC);
        dm.FillGradientAngle(CRect(rect.left + 1, rect.top + 1, right, bottom), RGB(255, 255, 255), m_clrToolBarFrom,
                             45);
    }
    look2003::LineWithPen(pDC, &m_penExpandBoxLight, rect.left + 1, rect.top, right, rect.top);
    look2003::LineWithPen(pDC, &m_penExpandBoxLight, rect.left, rect.top + 1, rect.left, bottom);
    look2003::LineWithPen(pDC, &m_penExpandBoxDark, rect.left + 1, bottom, right, bottom);
    look2003::LineWithPen(pDC, &m_penExpandBoxDark, right, rect.top + 1, right, bottom);

    // The sign stops short of the box's edges. With left = 0 and right = 10, halfWidth is 10 / 2 -
    // 3 = 2 and cx is 5, so the stroke is drawn from 3 to 8; GDI lines leave out their end point,
    // which is what the added 1 makes up for.
    const int halfWidth = (right - rect.left) / 2 - 3;
    const int halfHeight = (bottom - rect.top) / 2 - 3;
    const int cx = (rect.left + right) / 2;
    const int cy = (rect.top + bottom) / 2;
    look2003::LineWithPen(pDC, &m_penExpandBoxDark, cx - halfWidth, cy, cx + halfWidth + 1, cy);
    if (!opened) {
        look2003::LineWithPen(pDC, &m_penExpandBoxDark, cx, cy - halfHeight, cx, cy + halfHeight + 1);
    }
}

// Fills with the plain button face, although the header theme is still required.
// OnFillGridSelectAllAreaBackground forwards here, so the corner cell changes along with the row
// headers.
void CRuzaVisualManager2003::OnFillGridRowHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {
    if (!IsRichColor() || m_hThemeHeader == NULL) {
        CRuzaVisualManagerXP::OnFillGridRowHeaderBackground(grid, pDC, rect);
        return;
    }
    pDC->FillRect(rect, &GetGlobalData().brushButtonFace);
}

// The themed item is tried first, in a fixed state that takes no account of pressed. If the theme
// cannot draw it, the XP look does the work with the pressed flag.
BOOL CRuzaVisualManager2003::OnDrawGridHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) {
    if (IsRichColor()) {
        CRuzaDCStateScope scope(pDC);
        if (DrawThemeBackgroundSafe(m_hThemeHeader, pDC, look2003::kHeaderPartItem, 1, &rect)) {
            return TRUE;
        }
    }
    return CRuzaVisualManagerXP::OnDrawGridHeaderItemBorder(grid, pDC, rect, pressed);
}

// Draws the left, right and top sides only. The right side is at right - 1 because a rectangle's
// right edge lies outside it, and the bottom is left open.
BOOL CRuzaVisualManager2003::OnDrawGridRowHeaderItemBorder(CRuzaGridCtrl*, CDC* pDC, CRect rect, BOOL) {
    CPen* pen = &GetGlobalData().penBarShadow;
    look2003::LineWithPen(pDC, pen, rect.left, rect.top, rect.left, rect.bottom);
    look2003::LineWithPen(pDC, pen, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
    look2003::LineWithPen(pDC, pen, rect.left, rect.top, rect.right - 1, rect.top);
    return TRUE;
}

void CRuzaVisualManager2003::OnFillGridSelectAllAreaBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL) {
    OnFillGridRowHeaderBackground(grid, pDC, rect);
}

void CRuzaVisualManager2003::OnDrawGridSelectAllAreaMarker(CRuzaGridCtrl*, CDC* pDC, CRect rect, BOOL,
                                                           BOOL active) {
    // The corners are top right, bottom right and bottom left, so the marker fills the lower right
    // half of the cell. The rectangle fill below covers the whole cell and gets its shape from
    // this clip alone.
    const POINT triangle[] = {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    CRuzaDCStateScope scope(pDC);
    baselook::ClipToPolygon(pDC, triangle, 3);
    pDC->FillSolidRect(rect, active ? m_clrSelectAllMarker : m_clrSeparator);
}

BOOL CRuzaVisualManager2003::OnDrawGridSelectAllAreaBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect,
                                                           BOOL pressed) {
    // Shares the column header border, so the corner cell has the same themed path and the same
    // fallback.
    return OnDrawGridHeaderItemBorder(grid, pDC, rect, pressed);
}

// ---------------------------------------------------------------- planner

COLORREF CRuzaVisualManager2003::OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today,
                                                      BOOL selected, BOOL noBottomLine, BOOL horizontal) {
    // Only today's caption gets this look's gradient; every other day goes to the XP look, even
    // with rich colour.
    if (!IsRichColor() || !today) {
        return CRuzaVisualManagerXP::OnFillPlannerCaption(pDC, view, rect, today, selected, noBottomLine,
                                                          horizontal);
    }
    const CRuzaSystemData& sys = GetGlobalData();
    rect.DeflateRect(1, 1);
    look2003::Gradient(pDC, rect, m_clrTodayMark, sys.colorButtonFace, horizontal);
    // After the deflation this row is the last one of the original rectangle. A caption from 0 to
    // 20 is filled from 1 to 19 and has its edge line at 19, directly under the gradient.
    look2003::LineWithPen(pDC, &m_penTodayMarkEdge, rect.left, rect.bottom, rect.right, rect.bottom);
    return sys.colorButtonText;
}

// Uses the same colours and edge pen as today's caption, but without the one-pixel margin and with
// the gradient direction fixed.
void CRuzaVisualManager2003::OnFillPlannerHeader(CDC* pDC, CRuzaPlannerView* view, CRect rect) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnFillPlannerHeader(pDC, view, rect);
        return;
    }
    look2003::Gradient(pDC, rect, m_clrTodayMark, GetGlobalData().colorButtonFace, TRUE);
    look2003::LineWithPen(pDC, &m_penTodayMarkEdge, rect.left, rect.bottom, rect.right, rect.bottom);
}

void CRuzaVisualManager2003::OnDrawAppointment(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL workingTime) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawAppointment(pDC, view, rect, workingTime);
        return;
    }
    COLORREF clr = workingTime ? GetPlannerWorkingHoursColor(view) : GetPlannerOffHoursColor(view);
    // The working or off hours colour may be unset, which the getter reports as kPlannerNoColor.
    // The view's back colour then stands in, so the sentinel is not used as a fill.
    if (clr == look2003::kPlannerNoColor) {
        clr = GetPlannerBackColor(view);
    }
    baselook::FillSolid(pDC, rect, clr);
}

COLORREF CRuzaVisualManager2003::GetAuxItemColors(CWnd* owner, RUZA_PLANNER_COLORS& colors, COLORREF clrBase) {
    // The XP look has to run first in every case: it fills the set that kEntryBase is read from
    // below, and its result is the answer when rich colour is off.
    const COLORREF clrResult = CRuzaVisualManagerXP::GetAuxItemColors(owner, colors, clrBase);
    if (!IsRichColor()) {
        return clrResult;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    // Shadow and light are the base colour at 85 and 95 percent, so both keep its hue and the
    // shadow is the darker of the two.
    colors.clr[look2003::kEntryShadow] = look2003::Scale(colors.clr[look2003::kEntryBase], 85);
    colors.clr[look2003::kEntryLight] = look2003::Scale(colors.clr[look2003::kEntryBase], 95);
    colors.clr[look2003::kEntryFrame] = sys.colorWindowFrame;
    colors.clr[look2003::kEntrySelection] = sys.colorHighlight;
    colors.clr[look2003::kEntrySelectionAlt] = sys.colorHighlight;
    return sys.colorHighlight;
}

// ---------------------------------------------------------------- ribbon

COLORREF CRuzaVisualManager2003::OnDrawRibbonCategoryTab(CDC* pDC, CRuzaRibbonTab* tab, BOOL active) {
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::OnDrawRibbonCategoryTab(pDC, tab, active);
    }
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaRibbonBar* bar = tab->GetTopLevelRibbonBar();
    const BOOL categoriesHidden = bar != NULL && (bar->GetHideFlags() & look2003::kRibbonHideCategories) != 0;
    if (categoriesHidden) {
        // With the categories hidden, the caller's flag is replaced: a tab counts as active only
        // while its category is dropped down.
        active = tab->GetDroppedDown() != NULL;
    }
    // Keyboard focus lights a tab only while the categories are hidden, and a dropped-down tab is
    // not lit at all.
    const BOOL highlighted = (tab->IsHighlighted() || (tab->IsFocused() && categoriesHidden)) && !tab->IsDroppedDown();

    CRuzaDCStateScope scope(pDC);
    CRect rectTab = tab->GetRect();
    rectTab.top += 3;
    const int truncation = bar != NULL ? bar->GetTabTruncateRatio() : 0;
    if (truncation > 0) {
        constexpr int kMinPercent = 10;
        // The divider darkens as the tabs are squeezed harder: a ratio of 60 gives 100 - 30 = 70
        // percent of the shadow colour, and 180 gives 10. Anything beyond that also stays at 10,
        // where the subtraction would otherwise fall below zero.
        const int percent = truncation / 2 > 90 ? kMinPercent : 100 - truncation / 2;
        const COLORREF clrColumn = look2003::Scale(sys.colorBarShadow, percent);
        look2003::Gradient(pDC, CRect(rectTab.right - 1, rectTab.top, rectTab.right, rectTab.bottom), clrColumn,
                 look2003::Scale(clrColumn, 120), TRUE);
    }
    // An idle tab ends here with just its text colour. The divider comes earlier so that idle tabs
    // have it too.
    if (!active && !highlighted) {
        return sys.colorBarText;
    }

    // Keeps the outline clear of the divider column, which stands at the old right - 1 while the
    // outline now ends at the old right - 2.
    rectTab.right -= 2;
    const int l = rectTab.left, t = rectTab.top, r = rectTab.right, b = rectTab.bottom;
    // The points run from the bottom left over the top to the bottom right, with cut top corners
    // and feet one pixel wider than the sides. Polyline does not join the last point to the first,
    // so the tab stays open towards the category below.
    std::vector<POINT> outline = {{l, b},         {l + 1, b - 1}, {l + 1, t + 2}, {l + 3, t},
                                  {r - 3, t},     {r - 1, t + 2}, {r - 1, b - 1}, {r, b}};
    const CRuzaRibbonCategory* category = tab->GetParentCategory();
    // Focus overrides the context colour. A tab without a category asks for context 0, and
    // kNoColor means that no accent applies.
    const COLORREF clrAccent =
        tab->IsFocused() ? m_clrHotFrom
                         : GetRibbonContextCategoryColor(category != NULL ? category->GetContextColor() : 0);
    COLORREF clrFirst = sys.colorBarFace;
    COLORREF clrSecond = clrAccent == kNoColor ? look2003::Scale(sys.colorBarFace, 120) : clrAccent;
    // An active tab that is lit changes only its second colour. An inactive one takes the hot
    // pair, or its accent and a lighter shade of it when it has one.
    if (highlighted) {
        if (active) {
            clrSecond = m_clrHotTo;
        } else if (clrAccent == kNoColor) {
            clrFirst = m_clrHotFrom;
            clrSecond = m_clrHotTo;
        } else {
            clrFirst = clrAccent;
            clrSecond = look2003::Scale(clrAccent, 120);
        }
    }
    {
        // The clip has to end before the outline is drawn: a GDI polygon region leaves out its
        // right and bottom edges, so the line there would be cut away.
        CRuzaDCStateScope clipScope(pDC);
        baselook::ClipToPolygon(pDC, outline.data(), (int)outline.size());
        look2003::Gradient(pDC, CRect(l, t, r, b), clrFirst, clrSecond, TRUE);
    }
    {
        CRuzaDCStateScope penScope(pDC);
        CPen pen(PS_SOLID, 1, sys.colorBarShadow);
        pDC->SelectObject(&pen);
        pDC->Polyline(outline.data(), (int)outline.size());
    }
    if (highlighted && active && !tab->IsFocused()) {
        // The outline again one pixel inside, in the hot colour.
        const CPoint center = CRect(l, t, r, b).CenterPoint();
        // Each point moves one pixel towards the centre on both axes. For a tab from (0, 0) to
        // (40, 20) the centre is (20, 10), so (0, 20) becomes (1, 19) and (37, 0) becomes (36, 1).
        // This changes the points in place, so the outer outline has to be drawn before.
        for (POINT& point : outline) {
            point.x += point.x < center.x ? 1 : -1;
            point.y += point.y < center.y ? 1 : -1;
        }
        CPen pen(PS_SOLID, 1, m_clrHotFrom);
        pDC->SelectObject(&pen);
        pDC->Polyline(outline.data(), (int)outline.size());
    }
    return sys.colorBarText;
}

COLORREF CRuzaVisualManager2003::OnDrawRibbonButtonsGroup(CDC* pDC, CRuzaRibbonButtonsGroup* group, CRect rectGroup) {
    // The count is tested before GetButton(0), which an empty group could not answer. The first
    // button alone decides for the whole group whether the ribbon allows a frame.
    if (group == NULL || group->IsKindOf(RUNTIME_CLASS(CRuzaRibbonQuickAccessToolbar)) || group->GetCount() == 0 ||
        !group->GetButton(0)->IsAllowedByRibbonBar()) {
        return kNoColor;
    }
    CRuzaDCStateScope scope(pDC);
    CPen pen(PS_SOLID, 1, m_clrToolBarFrom);
    pDC->SelectObject(&pen);
    // RoundRect fills its inside with the current brush, so the null brush is what keeps the
    // group's background visible.
    pDC->SelectStockObject(NULL_BRUSH);
    rectGroup.DeflateRect(1, 1);
    pDC->RoundRect(rectGroup, CPoint(2, 2));
    return kNoColor;
}

COLORREF CRuzaVisualManager2003::OnDrawRibbonContextCategoryCaption(CDC* pDC, CRuzaRibbonContextCaption* caption) {
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::OnDrawRibbonContextCategoryCaption(pDC, caption);
    }
    const CRuzaSystemData& sys = GetGlobalData();
    const COLORREF clr = GetRibbonContextCategoryColor(caption->GetColor());
    // A caption without a context colour is left unfilled, but the text colour is still given.
    if (clr == kNoColor) {
        return sys.colorBarText;
    }
    CRect rect = caption->GetRect();
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        rect.DeflateRect(0, 1);
    }
    look2003::Gradient(pDC, rect, clr, sys.colorBarFace, TRUE);
    return sys.colorBarText;
}

COLORREF CRuzaVisualManager2003::OnDrawRibbonContextCategoryTab(CDC* pDC, int context, CRuzaRibbonTab* tab) {
    if (!IsRichColor() || m_hThemeStatusBar == NULL) {
        return CRuzaVisualManagerXP::OnDrawRibbonContextCategoryTab(pDC, context, tab);
    }
    // Only a highlighted tab is painted, filled first and framed after so that the border stays on
    // top. For other tabs nothing is drawn.
    if (tab->IsHighlighted()) {
        CRect rect = tab->GetRect();
        rect.DeflateRect(1, 1);
        CRuzaDCStateScope scope(pDC);
        OnFillHighlightedArea(pDC, rect, tab->IsPressed() ? &m_brHighlightPressed : &m_brHighlight, NULL);
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
    }
    return kNoColor;
}

void CRuzaVisualManager2003::GetRibbonSliderColors(CZOROZevuziRlider* slider, BOOL highlighted, BOOL pressed,
                                                   BOOL disabled, COLORREF& clrLine, COLORREF& clrFill) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::GetRibbonSliderColors(slider, highlighted, pressed, disabled, clrLine, clrFill);
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    clrLine = !pressed && !highlighted ? sys.colorButtonDarkShadow : sys.colorBarDarkShadow;
    // Pressed wins over highlighted when both are set. The disabled flag is passed to the XP look
    // but does not affect the colours chosen here.
    if (pressed) {
        clrFill = m_clrPressedTo;
    } else if (highlighted) {
        clrFill = m_clrPressedFrom;
    } else {
        clrFill = sys.colorBarFace;
    }
}

void CRuzaVisualManager2003::OnDrawRibbonProgressBar(CDC* pDC, CRuzaRibbonProgressBar* progress, CRect rectBar,
                                                     CRect rectChunk, BOOL infinite) {
    if (progress != NULL) {
        // A vertical bar is drawn as a horizontal one while it sits in the quick access toolbar.
        const BOOL vertical = progress->IsVertical() && !progress->IsQuickAccessMode();
        CRuzaDCStateScope scope(pDC);
        // DrawProgressBar reports whether it drew anything. On failure, or with no progress
        // element, control falls through to the XP look after the state scope has closed.
        if (DrawProgressBar(pDC, rectBar, rectChunk, infinite, vertical, progress->GetPos(), progress->GetRangeMin(),
                            progress->GetRangeMax())) {
            return;
        }
    }
    CRuzaVisualManagerXP::OnDrawRibbonProgressBar(pDC, progress, rectBar, rectChunk, infinite);
}

void CRuzaVisualManager2003::OnDrawRibbonSeparator(CDC* pDC, CZOROZevuziReparator*, CRect rect) {
    const CRuzaSystemData& sys = GetGlobalData();
    const int x = (rect.left + rect.right) / 2;
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        CRuzaDCStateScope scope(pDC);
        // Glass is composed from the alpha channel, which plain GDI pens do not set, so here the
        // lines go through the draw manager.
        CRuzaDrawManager dm(*pDC);
        dm.DrawLine(x, rect.top, x, rect.bottom - 1, sys.colorBarDarkShadow);
        dm.DrawLine(x + 1, rect.top + 1, x + 1, rect.bottom, sys.colorBarLight);
        return;
    }
    // A dark line with a light one beside it, set one pixel right and down, looks engraved. For a
    // rectangle from 10 to 16 they stand at 13 and 14.
    look2003::LineWithPen(pDC, BarSeparatorPen(), x, rect.top, x, rect.bottom - 1);
    look2003::LineWithPen(pDC, &m_penBarHighlight, x + 1, rect.top + 1, x + 1, rect.bottom);
}

COLORREF CRuzaVisualManager2003::OnFillRibbonPanelCaption(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectCaption) {
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::OnFillRibbonPanelCaption(pDC, panel, rectCaption);
    }
    // A null panel is painted as not highlighted. Highlighting only lifts the same colour to 108
    // percent, so the text colour needs no change.
    const BOOL highlighted = panel != NULL && panel->IsHighlighted();
    baselook::FillSolid(pDC, rectCaption, highlighted ? look2003::Scale(m_clrFrameFrom, 108) : m_clrFrameFrom);
    return GetGlobalData().colorBarText;
}
