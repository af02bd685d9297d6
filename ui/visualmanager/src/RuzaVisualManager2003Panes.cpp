// The gradient look: tab areas, tab buttons and tabs (the slanted style-4
// tab among them), tasks panes, calendar and item-list colours, and the
// auxiliary fills and frames.
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/RuzaTabDrawData.h"
#include "ui/visualmanager/src/BaseLookPaint.h"
#include "ui/visualmanager/src/Look2003Paint.h"
#include "ui/visualmanager/src/TasksPanePaint.h"

#include <algorithm>
#include <vector>

namespace look2003 {

// Paints tab windows, tasks panes, calendars, item lists and small button surfaces with gradients
// built from the look's member colours, and hands work back to CRuzaVisualManagerXP when
// IsRichColor() is false or the tab style is one it does not restyle. The helpers in look2003
// classify a tab window and tolerate a null or differently typed one. A notebook-style tab passes
// through OnDrawTab, which fills one RUZA_TAB_DRAW_DATA and shares it with the outline, fill, edge
// and join steps; their order matters, because the outline step sets the cut flag and the edge
// step narrows the clip. Overrides that change DC state do so inside a CRuzaDCStateScope.
const CRuzaTabWnd* AsTabWnd(const CRuzaBaseTabWnd* tabs) {
    return tabs != NULL && tabs->IsKindOf(RUNTIME_CLASS(CRuzaTabWnd)) ? static_cast<const CRuzaTabWnd*>(tabs) : NULL;
}

// FALSE also for a tab window that is not a CRuzaTabWnd, so such a window goes on to the gradient
// code instead of being handed to the base look.
BOOL IsFlatTabWnd(const CRuzaBaseTabWnd* tabs) {
    const CRuzaTabWnd* tabWnd = AsTabWnd(tabs);
    return tabWnd != NULL && tabWnd->IsFlatTab();
}

// Takes the style query as a member function pointer, so one null and type check serves each
// style. A window of another type has none of these styles and gives FALSE.
BOOL IsTabStyle(const CRuzaBaseTabWnd* tabs, BOOL (CRuzaTabWnd::*style)() const) {
    const CRuzaTabWnd* tabWnd = AsTabWnd(tabs);
    return tabWnd != NULL && (tabWnd->*style)();
}

BOOL IsPropertySheetTabs(const CRuzaBaseTabWnd* tabs) {
    return tabs != NULL && tabs->IsPropSheet();
}

// Reads the location without a null check, unlike the helpers above, so callers must have a tab
// window by this point.
BOOL IsTabsOnTop(const CRuzaBaseTabWnd* tabs) {
    return tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_TOP;
}

// The tab window that holds a tab-area button.
CRuzaBaseTabWnd* TabsOfButton(CWnd* button) {
    // GetParent() needs a live window handle, so a button that is null or not yet created gives
    // NULL here. A parent that is not a tab window gives NULL too, and the caller then falls back
    // to the base look.
    CWnd* parent = button != NULL && button->GetSafeHwnd() != NULL ? button->GetParent() : NULL;
    return parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd)) ? static_cast<CRuzaBaseTabWnd*>(parent)
                                                                             : NULL;
}

CRuzaButton* AsButton(CWnd* wnd) {
    return wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaButton)) ? static_cast<CRuzaButton*>(wnd) : NULL;
}

// The x of every outline point that lies right of the edge moves to it;
// TRUE when one did.
BOOL CutAt(std::vector<POINT>& points, int edge) {
    BOOL cut = FALSE;
    for (POINT& point : points) {
        // A point exactly on the edge does not count as cut. With the edge at 150, points at x
        // 120, 178 and 180 become 120, 150 and 150, and the result is TRUE; with the edge at 180
        // nothing moves and it is FALSE.
        if (point.x > edge) {
            point.x = edge;
            cut = TRUE;
        }
    }
    return cut;
}

// Draws an open line: Polyline does not join the last point to the first, so the side of a tab
// that faces its page stays without an edge.
void PolylineWithPen(CDC* pDC, const std::vector<POINT>& points, COLORREF clr) {
    CRuzaDCStateScope scope(pDC);
    CPen pen(PS_SOLID, 1, clr);
    pDC->SelectObject(&pen);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Polyline(points.data(), (int)points.size());
}

}  // namespace look2003

// ---------------------------------------------------------------- tab areas, frames and buttons

void CRuzaVisualManager2003::OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) {
    // Pointer-style tabs and property sheets get a plain background in place of the gradient: the
    // dialog background when the window follows the visual manager, else a system face brush. This
    // test comes before the rich-colour one, so it holds at low colour depths as well.
    const BOOL style8 = look2003::IsTabStyle(tabs, &CRuzaTabWnd::IsPointerStyle);
    if (look2003::IsPropertySheetTabs(tabs) || style8) {
        CRuzaSystemData& sys = GetGlobalData();
        CRuzaDCStateScope scope(pDC);
        if (tabs->IsVisualManagerMode()) {
            OnFillDialogBackground(pDC, tabs->GetParent(), rect);
        } else {
            pDC->FillRect(rect, style8 && tabs->IsMDITabs() ? &sys.brushBarFace : &sys.brushButtonFace);
        }
        return;
    }
    if (look2003::IsFlatTabWnd(tabs) || !IsRichColor()) {
        CRuzaVisualManagerXP::OnEraseTabsArea(pDC, rect, tabs);
        return;
    }
    // look2003::Gradient puts its first colour at the bottom of a vertical gradient. Swapping the
    // pair by tab location therefore keeps m_clrToolBarTo on the side of the strip that faces the
    // pages, whether the tabs are above or below them.
    if (look2003::IsTabsOnTop(tabs)) {
        look2003::Gradient(pDC, rect, m_clrToolBarTo, m_clrToolBarFrom, TRUE);
    } else {
        look2003::Gradient(pDC, rect, m_clrToolBarFrom, m_clrToolBarTo, TRUE);
    }
}

// The frame takes its colour from the active tab, so the two look like one surface. TRUE tells the
// caller that the frame has been filled; in the fallback case the base look's answer is passed on.
BOOL CRuzaVisualManager2003::OnEraseTabsFrame(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) {
    if (look2003::IsFlatTabWnd(tabs) || look2003::IsPropertySheetTabs(tabs) || !IsRichColor()) {
        return CRuzaVisualManagerXP::OnEraseTabsFrame(pDC, rect, tabs);
    }
    CRuzaDCStateScope scope(pDC);
    const COLORREF clrOwn = tabs->GetTabBkColor(tabs->GetActiveTab());
    // A notebook or slanted tab window whose active tab has no colour of its own gets the plain
    // window colour, which is also what OnFillTab and OnDrawTab normally give such an active tab.
    // Other styles go on to the gradient, based on m_clrFrameFrom.
    if (clrOwn == kNoColor &&
        (look2003::IsTabStyle(tabs, &CRuzaTabWnd::IsNotebookStyle) || look2003::IsTabStyle(tabs, &CRuzaTabWnd::IsSlantedStyle))) {
        pDC->FillRect(rect, &GetGlobalData().brushWindow);
        return TRUE;
    }
    const COLORREF clrBase = look2003::OrDefault(clrOwn, m_clrFrameFrom);
    const COLORREF clrLight = look2003::Scale(clrBase, 130);
    constexpr int kAngle = 45;
    CRuzaDrawManager dm(*pDC);
    // The two colours change places with the tab location, so the shading is reversed for tabs
    // below the pages.
    if (look2003::IsTabsOnTop(tabs)) {
        dm.FillGradientAngle(rect, clrBase, clrLight, kAngle);
    } else {
        dm.FillGradientAngle(rect, clrLight, clrBase, kAngle);
    }
    return TRUE;
}

void CRuzaVisualManager2003::OnFillTabButton(CDC* pDC, CRect rect, CRuzaButton* button) {
    CRuzaBaseTabWnd* tabs = look2003::TabsOfButton(button);
    const CRuzaTabWnd* tabWnd = look2003::AsTabWnd(tabs);
    // Only a non-flat CRuzaTabWnd is handled here. After this test tabWnd, and with it tabs and
    // button, is known to be non-null, which the calls below rely on.
    if (tabWnd == NULL || tabWnd->IsFlatTab() || !IsRichColor()) {
        CRuzaVisualManagerXP::OnFillTabButton(pDC, rect, button);
        return;
    }
    CRuzaDCStateScope scope(pDC);
    if (look2003::IsPropertySheetTabs(tabs)) {
        if (tabs->IsVisualManagerMode()) {
            OnFillDialogBackground(pDC, tabs->GetParent(), rect);
        } else {
            CRuzaVisualManagerXP::OnFillTabButton(pDC, rect, button);
        }
        return;
    }
    // A hot button on these two styles gets the hot or pressed gradient. A button that is pushed
    // but not highlighted does not enter this branch and shows the strip behind it.
    if ((tabWnd->IsNotebookStyle() || tabWnd->IsSlantedStyle()) && button->IsHighlighted()) {
        if (button->IsPushed()) {
            look2003::Gradient(pDC, rect, m_clrPressedFrom, m_clrPressedTo, TRUE);
        } else {
            look2003::Gradient(pDC, rect, m_clrHotFrom, m_clrHotTo, TRUE);
        }
        return;
    }
    // The tab strip shows under the button.
    CRect rectArea;
    tabs->GetClientRect(rectArea);
    CRect rectPages;
    tabWnd->GetWndArea(rectPages);
    if (look2003::IsTabsOnTop(tabs)) {
        rectArea.bottom = rectPages.bottom;
    } else {
        rectArea.top = rectPages.top;
    }
    // The fill uses the strip's rectangle in the button's coordinates, not the button's own
    // rectangle. The gradient then runs through the button at the same height as in the strip
    // around it; filling just the button would squeeze the whole gradient into it and make it
    // stand out.
    tabs->MapWindowPoints(button, rectArea);
    // The rectangle filled next is far larger than the button, so the clip must be set first to
    // keep the paint inside the given area.
    pDC->IntersectClipRect(rect);
    OnEraseTabsArea(pDC, rectArea, tabs);
}

void CRuzaVisualManager2003::OnDrawTabButtonBorder(CDC* pDC, CRect& rect, CRuzaButton* button, UINT,
                                                   CRuzaTabWnd*) {
    if (button != NULL && (button->IsPushed() || button->IsHighlighted())) {
        CRuzaDCStateScope scope(pDC);
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
    }
}

void CRuzaVisualManager2003::GetTabFrameColors(const CRuzaBaseTabWnd* tabs, COLORREF& clrDark, COLORREF& clrBlack,
                                               COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow,
                                               COLORREF& clrLight, CBrush*& brushFace, CBrush*& brushBlack) {
    // The base look sets each output first. The overrides below replace only some of the colours
    // and leave both brushes alone, so without this call an early return would leave the caller's
    // values unset.
    CRuzaVisualManagerXP::GetTabFrameColors(tabs, clrDark, clrBlack, clrHighlight, clrFace, clrDarkShadow, clrLight,
                                            brushFace, brushBlack);
    if (look2003::IsTabStyle(tabs, &CRuzaTabWnd::IsNotebookStyle) || !IsRichColor() || look2003::IsPropertySheetTabs(tabs) ||
        !m_bStandardScheme) {
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    // The face turns to the window colour only when the active tab has no colour of its own;
    // otherwise the base look's face colour stays.
    if (tabs != NULL && tabs->GetTabBkColor(tabs->GetActiveTab()) == kNoColor) {
        clrFace = sys.colorWindow;
    }
    clrDark = sys.colorBarShadow;
    clrBlack = sys.colorBarDarkShadow;
    // For slanted tabs the highlight equals the shadow colour, so no separate light edge shows
    // along them.
    clrHighlight = look2003::IsTabStyle(tabs, &CRuzaTabWnd::IsSlantedStyle) ? sys.colorBarShadow : sys.colorBarLight;
    clrDarkShadow = sys.colorBarShadow;
    clrLight = sys.colorBarFace;
}

// Chooses between three results: the plain window colour, nothing, or a fill from clrBase. The
// tab's own colour decides first, then m_bAlwaysFillTab, then the style and the active state.
void CRuzaVisualManager2003::OnFillTab(CDC* pDC, CRect rect, CBrush* brush, int tab, BOOL active,
                                       const CRuzaBaseTabWnd* tabs) {
    if (look2003::IsFlatTabWnd(tabs) || look2003::IsPropertySheetTabs(tabs) || look2003::IsTabStyle(tabs, &CRuzaTabWnd::IsPointerStyle) ||
        !IsRichColor()) {
        CRuzaVisualManagerXP::OnFillTab(pDC, rect, brush, tab, active, tabs);
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    COLORREF clrBase = look2003::Scale(m_clrFrameFrom, 105);
    const COLORREF clrOwn = tabs->GetTabBkColor(tab);
    if (clrOwn != kNoColor) {
        clrBase = clrOwn;
        // An active tab coloured exactly like the window is filled flat, because the gradient
        // below would shift its colour away from the page it belongs to. The same colour on an
        // inactive tab still gets the gradient.
        if (clrOwn == sys.colorWindow && active) {
            pDC->FillRect(rect, &GetGlobalData().brushWindow);
            return;
        }
    } else if (!m_bAlwaysFillTab) {
        const BOOL roundedStyles =
            look2003::IsTabStyle(tabs, &CRuzaTabWnd::IsSlantedStyle) || look2003::IsTabStyle(tabs, &CRuzaTabWnd::IsTrapezoidStyle);
        if (roundedStyles && active) {
            pDC->FillRect(rect, &GetGlobalData().brushWindow);
            return;
        }
        if (!roundedStyles && !active) {
            return;
        }
    } else if (active) {
        pDC->FillRect(rect, &GetGlobalData().brushWindow);
        return;
    }
    if (!m_bGradientTabs) {
        pDC->FillSolidRect(rect, look2003::Scale(clrBase, 110));
        return;
    }
    const COLORREF clrLight = look2003::Scale(clrBase, 120);
    // The lighter colour lies at the outer edge of the tab and the base colour at the edge toward
    // the pages, so the pair is swapped for tabs below.
    if (look2003::IsTabsOnTop(tabs)) {
        look2003::Gradient(pDC, rect, clrBase, clrLight, TRUE);
    } else {
        look2003::Gradient(pDC, rect, clrLight, clrBase, TRUE);
    }
}

// The slanted tab of style 4: a five-point outline whose left edge runs
// under the previous tab, cut at the page area's right edge. Drawn in steps:
// the gradient fill, the outline, the join of the active tab to its page,
// then the label as the base look draws it.
void CRuzaVisualManager2003::OnDrawTab(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) {
    const CRuzaTabWnd* tabWnd = look2003::AsTabWnd(tabs);
    // From here on tabWnd is non-null. DrawSlantedTabOutline uses AsTabWnd() without a check and
    // depends on this test.
    if (tabWnd == NULL || !tabWnd->IsNotebookStyle() || tabWnd->IsTrapezoidStyle() || tabWnd->IsPointerStyle() ||
        !IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawTab(pDC, rectTab, tab, active, tabs);
        return;
    }
    if (!look2003::IsTabsOnTop(tabs)) {
        rectTab.OffsetRect(0, -1);
    }
    RUZA_TAB_DRAW_DATA draw(tabs, tab, active, rectTab);
    // The left part of an inactive tab, as wide as the tab is high, lies under its neighbour, so
    // it is passed on as slant for the visibility test. The first tab and the active one are not
    // covered and pass 0.
    const int slant = tabs->IsFirstTab(tab) || active ? 0 : rectTab.Height();
    if (!baselook::IsTabShownBesidePages(rectTab, draw.m_rectPages, slant)) {
        return;
    }
    // Gives the active tab a real colour before any drawing, since JoinActiveSlantedTab paints
    // with m_clrTab directly. An inactive tab may keep kNoColor, which FillSlantedTab turns into
    // the toolbar colours.
    if (active && draw.m_clrTab == kNoColor) {
        draw.m_clrTab = look2003::OrDefault(GetActiveTabFillColor(tabs), GetGlobalData().colorWindow);
    }
    // Must run before the outline is drawn, because it also sets draw.m_bCut, which
    // DrawSlantedTabOutline reads.
    std::vector<POINT> outline = SlantedTabOutline(draw);

    CRect rectClient;
    // Without a window there is no client area to ask for, so the union of the tab and the page
    // area takes its place.
    if (tabs->GetSafeHwnd() != NULL) {
        tabs->GetClientRect(rectClient);
    } else {
        rectClient = rectTab;
        rectClient.UnionRect(rectClient, draw.m_rectPages);
    }
    // The strip left of the pages, less one column: with the pages starting at x 5 and the client
    // area at 0, columns 0 to 3 are kept clear and column 4 can still take the tab's edge.
    const CRect rectLeftOfPages(rectClient.left, rectClient.top, draw.m_rectPages.left - 1, rectClient.bottom);

    CRuzaDCStateScope scope(pDC);
    FillSlantedTab(pDC, draw, outline, rectLeftOfPages);
    // The outline does not cross the pages' left margin nor the previous
    // tab.
    pDC->ExcludeClipRect(rectLeftOfPages);
    DrawSlantedTabOutline(pDC, draw, outline);
    if (active) {
        JoinActiveSlantedTab(pDC, draw);
    }

    // The label starts where the slant ends. For a tab 20 high whose left is 100 it starts at x
    // 120 above the pages and at 124 below them; only a tab above gives up 4 pixels on the right.
    const int height = rectTab.Height();
    constexpr int kImageMargin = 4;
    if (draw.m_bTabsAbove) {
        draw.m_rect.left += height;
        draw.m_rect.right -= kImageMargin;
    } else {
        draw.m_rect.left += height + kImageMargin;
    }
    DrawTabLabel(pDC, draw);
}

std::vector<POINT> CRuzaVisualManager2003::SlantedTabOutline(RUZA_TAB_DRAW_DATA& draw) {
    const CRect& rect = draw.m_rect;
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // The slant runs at 45 degrees, since its foot and top are one tab height apart. For a
    // rectangle from (100, 0) to (180, 20) the points are (100, 20), (120, 0), (178, 0), (180, 2)
    // and (180, 20).
    std::vector<POINT> outline = {{l, b}, {l + rect.Height(), t}, {r - 2, t}, {r, t + 2}, {r, b}};
    if (!draw.m_bTabsAbove) {
        for (POINT& point : outline) {
            // Mirrors the outline about the tab's horizontal middle for tabs below the pages. In
            // the example above y becomes 20 + 0 - y, so the foot moves to (100, 0) and the slant
            // ends at (120, 20).
            point.y = b + t - point.y;
        }
    }
    draw.m_bCut = look2003::CutAt(outline, draw.m_rectPages.right);
    return outline;
}

// Inside the outline: the lighter colour above the middle, a short gradient,
// the darker below (a hot tab in the accent colour).
void CRuzaVisualManager2003::FillSlantedTab(CDC* pDC, const RUZA_TAB_DRAW_DATA& draw,
                                            const std::vector<POINT>& outline, const CRect& rectLeftOfPages) {
    const BOOL hot = draw.m_nTab == draw.m_pTabs->GetHighlightedTab();
    COLORREF clrFrom = kNoColor;
    COLORREF clrTo = kNoColor;
    // Hot wins over the tab's own colour, even for the active tab. If the chosen colour is
    // kNoColor, the toolbar pair is used instead.
    const COLORREF clrFill = hot ? m_clrAccentLight : draw.m_clrTab;
    if (clrFill == kNoColor) {
        clrFrom = m_clrToolBarFrom;
        clrTo = m_clrToolBarTo;
    } else if (m_bGradientTabs) {
        clrFrom = clrFill;
        clrTo = CRuzaDrawManager::ScaleColorChannels(clrFill, 1.22, 1.22, 1.22);
    } else {
        clrFrom = CRuzaDrawManager::ScaleColorChannels(clrFill, 1.1, 1.1, 1.1);
    }
    // Making both colours equal turns the three fills below into one flat colour. Without gradient
    // tabs an uncoloured tab is therefore plain m_clrToolBarFrom, and a coloured one is its colour
    // scaled by 1.1.
    if (!m_bGradientTabs) {
        clrTo = clrFrom;
    }
    // The polygon clip gets its own scope because the outline drawn next lies on the polygon's
    // border and would be partly clipped away if this clip stayed in force.
    CRuzaDCStateScope clipScope(pDC);
    baselook::ClipToPolygon(pDC, outline.data(), (int)outline.size());
    pDC->ExcludeClipRect(rectLeftOfPages);
    CRect rectFill = draw.m_rect;
    if (!draw.m_bTabsAbove) {
        rectFill.top++;
    }
    // Only three rows carry the gradient. For a fill from y 0 to 20 the middle is 10: rows 0 to 8
    // take clrTo, rows 9 to 11 blend, and rows 12 to 19 take clrFrom.
    const int middle = (rectFill.top + rectFill.bottom) / 2;
    pDC->FillSolidRect(CRect(rectFill.left, rectFill.top, rectFill.right, middle - 1), clrTo);
    look2003::Gradient(pDC, CRect(rectFill.left, middle - 1, rectFill.right, middle + 2), clrFrom, clrTo, TRUE);
    pDC->FillSolidRect(CRect(rectFill.left, middle + 2, rectFill.right, rectFill.bottom), clrFrom);
}

// The dark outline, clear of the previous tab, and the light line inside it
// of a gradient tab above its pages; the clip then leaves out the pages
// right of the tab.
void CRuzaVisualManager2003::DrawSlantedTabOutline(CDC* pDC, const RUZA_TAB_DRAW_DATA& draw,
                                                   const std::vector<POINT>& outline) {
    const CRuzaSystemData& sys = GetGlobalData();
    const CRect& rectPages = draw.m_rectPages;
    const int l = draw.m_rect.left, t = draw.m_rect.top, r = draw.m_rect.right, b = draw.m_rect.bottom;
    // An inactive tab with a neighbour on its left must not draw over that neighbour. The active
    // tab skips this and shows its whole slant, and a first tab, by index or by display order, has
    // nothing to its left to protect.
    if (!draw.m_pTabs->IsFirstTab(draw.m_nTab) && !draw.m_bActive &&
        draw.m_nTab != look2003::AsTabWnd(draw.m_pTabs)->GetFirstOrderedTab()) {
        // Leaves only the last kTabVisibleMin pixels of the slant drawable. For a tab at x 100 and
        // 20 high, the excluded area ends at 120 less that minimum.
        const int right = l + (b - t) - baselook::kTabVisibleMin;
        if (draw.m_bTabsAbove) {
            pDC->ExcludeClipRect(rectPages.left, t, right, b + 1);
        } else {
            pDC->ExcludeClipRect(rectPages.left, t - 2, right, b);
        }
    }
    const BOOL dark = IsDarkTheme();
    look2003::PolylineWithPen(pDC, outline, dark ? sys.colorBarHighlight : sys.colorBarDarkShadow);
    // Closes the tab at the page area's edge over its full height. When the cut takes off just the
    // last column, the corner point at r - 2 stays where it is and the outline's own right side
    // starts two rows lower.
    if (draw.m_bCut) {
        baselook::ColorLine(pDC, rectPages.right, t, rectPages.right, b, dark ? sys.colorBarHighlight
                                                                             : sys.colorBarDarkShadow);
    }
    // std::max keeps the excluded area from turning inside out when the tab reaches past the
    // pages. The method opens no scope of its own, so this clip stays in force for the join and
    // the label until OnDrawTab's scope ends.
    pDC->ExcludeClipRect(r, t - 2, std::max(r, (int)rectPages.right) + 2, b + 2);
    if (m_bGradientTabs && draw.m_bTabsAbove) {
        // Cut with the outline: uncut, the light line would run on past the
        // tab's cut edge into the strip beyond the page area, a stray line
        // over what lies there.
        std::vector<POINT> inner = {{l + 1, b}, {l + draw.m_rect.Height(), t + 1}, {r - 1, t + 1}};
        look2003::CutAt(inner, rectPages.right);
        look2003::PolylineWithPen(pDC, inner, dark ? sys.colorBarDarkShadow : sys.colorBarHighlight);
    }
}

// The active tab's colour over the edge between it and its page.
void CRuzaVisualManager2003::JoinActiveSlantedTab(CDC* pDC, const RUZA_TAB_DRAW_DATA& draw) {
    const int l = draw.m_rect.left, t = draw.m_rect.top, b = draw.m_rect.bottom;
    // Ends the join at the page area's right edge, so the active tab's colour does not run past
    // its cut side.
    const int right = std::min(draw.m_rect.right + 1, (int)draw.m_rectPages.right);
    // Paints one row only: the row just under a tab above its pages, or the top row of a tab below
    // them. It must come after the outline, as it covers the edge line there, and it starts a
    // little inside the left foot so that the slanted line stays whole.
    if (draw.m_bTabsAbove) {
        pDC->FillSolidRect(CRect(l + 2, b, right, b + 1), draw.m_clrTab);
    } else {
        pDC->FillSolidRect(CRect(l + 1, t, right - 1, t + 1), draw.m_clrTab);
    }
}

// ---------------------------------------------------------------- tasks pane

void CRuzaVisualManager2003::OnFillTasksPaneBackground(CDC* pDC, CRect rect) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnFillTasksPaneBackground(pDC, rect);
        return;
    }
    look2003::Gradient(pDC, rect, m_clrTasksPaneFrom, m_clrTasksPaneTo, TRUE);
}

void CRuzaVisualManager2003::OnDrawTasksPaneGroupCaption(CDC* pDC, CRuzaTasksPaneGroup* group, BOOL highlighted,
                                                         BOOL selected, BOOL canCollapse) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawTasksPaneGroupCaption(pDC, group, highlighted, selected, canCollapse);
        return;
    }
    CRuzaSystemData& sys = GetGlobalData();
    const CRuzaTasksPane* pane = group->GetPane();
    const BOOL toolBox = pane != NULL && pane->IsKindOf(RUNTIME_CLASS(CRuzaToolBoxEx));
    const CRect rectCaption = group->GetRect();
    const int l = rectCaption.left, t = rectCaption.top, r = rectCaption.right, b = rectCaption.bottom;
    CRuzaDCStateScope scope(pDC);

    // Stays -1 unless an expand box is drawn; otherwise it holds the x where the caption text
    // begins, right of the box.
    int textLeft = -1;
    if (toolBox) {
        CRect rectFill = rectCaption;
        rectFill.DeflateRect(1, 1);
        // Leaves the last row of the deflated area for the light line drawn below. For a caption
        // from y 0 to 24 the gradient covers rows 1 to 21 and the line is row 22, with rows 0 and
        // 23 untouched.
        rectFill.bottom--;
        look2003::Gradient(pDC, rectFill, look2003::Scale(m_clrToolBarFrom, 105), look2003::Scale(m_clrToolBarFrom, 120), TRUE);
        pDC->FillSolidRect(CRect(rectFill.left, rectFill.bottom, rectFill.right, rectFill.bottom + 1),
                           look2003::Scale(m_clrToolBarFrom, 120));
        if (canCollapse) {
            constexpr int kBoxSide = 9;
            constexpr int kBoxOffset = 6;
            const double scale = sys.GetImageScale();
            // The box side follows the image scale and is rounded to the nearest pixel: at 1.5 it
            // is 9 * 1.5 + 0.5, cut to 14. The offset of 6 is not scaled, so at scale 1 and with
            // the caption at x 0 the box spans 6 to 15 and the text starts at 21.
            const int side = scale != 1.0 ? (int)(kBoxSide * scale + 0.5) : kBoxSide;
            const CRect rectBox(CPoint(l + kBoxOffset, t + (rectCaption.Height() - side) / 2), CSize(side, side));
            OnDrawExpandingBox(pDC, rectBox, !group->IsCollapsed(), sys.colorBarText);
            textLeft = rectBox.right + kBoxOffset;
        }
    } else {
        // A rounded top-left corner.
        const POINT outline[] = {{l, b}, {l, t + 4}, {l + 1, t + 2}, {l + 2, t + 1}, {l + 4, t}, {r, t}, {r, b}};
        // The rounded clip ends with this block, so the icon, text and glyph drawn later are not
        // limited by it.
        CRuzaDCStateScope clipScope(pDC);
        baselook::ClipToPolygon(pDC, outline, 7);
        if (group->IsSpecial()) {
            look2003::Gradient(pDC, rectCaption, m_clrSpecialCaptionFrom, m_clrSpecialCaptionTo, FALSE);
        } else {
            look2003::Gradient(pDC, rectCaption, m_clrGroupCaptionFrom, m_clrGroupCaptionTo, FALSE);
        }
    }

    constexpr int kIconOffset = 5;
    // An icon is drawn only if it leaves at least a square of the caption's height free beside it.
    // In a caption of 200 by 24 the icon must be narrower than 176; a wider one is skipped and the
    // text rectangle is told so.
    const BOOL iconDrawn = group->GetIcon() != NULL && group->GetIconSize().cx < rectCaption.Width() - rectCaption.Height();
    if (iconDrawn) {
        OnDrawTasksPaneGroupIcon(pDC, group, kIconOffset, highlighted, selected, canCollapse);
    }

    COLORREF clrText = sys.colorBarText;
    if (!toolBox) {
        // The hot colour applies only to a caption that can collapse, because the others do not
        // react to a click. A colour set on the group is used as it is; only the look's own
        // fallback colour below is adjusted for contrast.
        clrText = highlighted && canCollapse ? group->GetTextHotColor() : group->GetTextColor();
        if (clrText == kNoColor) {
            clrText = group->IsSpecial() ? m_clrGroupFrame : m_clrTaskHotText;
            // Where the look's colour would leave the text below 3:1 on the
            // end of the gradient it stands out least from, it darkens or
            // lightens just enough to reach 3:1. Once
            // moved, the other end may be the one it stands out least from:
            // it moves on against that end.
            const COLORREF from = group->IsSpecial() ? m_clrSpecialCaptionFrom : m_clrGroupCaptionFrom;
            const COLORREF to = group->IsSpecial() ? m_clrSpecialCaptionTo : m_clrGroupCaptionTo;
            clrText = ReadableOn(clrText, WorseBack(clrText, from, to), baselook::kLeastTextContrast);
            clrText = ReadableOn(clrText, WorseBack(clrText, from, to), baselook::kLeastTextContrast);
        }
    }
    pDC->SelectObject(&sys.fontBold);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    CRect rectText = baselook::GroupCaptionTextRect(group, textLeft, iconDrawn, kIconOffset, canCollapse,
                                                    m_nGroupCaptionHorzOffset, m_nGroupCaptionVertOffset);
    pDC->DrawText(group->GetName(), rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);

    if (!canCollapse || toolBox || group->GetName().IsEmpty()) {
        return;
    }
    // The collapse glyph, its centre half the caption height from the
    // right and bottom edges.
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    // With a caption 24 high that ends at (200, 24) and a 9 by 9 glyph, the button's top-left
    // corner is at (184, 8).
    const int half = rectCaption.Height() / 2;
    CRect rectButton(CPoint(r - half - glyph.cx / 2, b - half - glyph.cy / 2), glyph);
    // Pushes the button back inside the left and top edges of a small caption. If it then sticks
    // out on the right or at the bottom, there is no room for it and the glyph is left out.
    rectButton.OffsetRect(std::max(0, l - rectButton.left), std::max(0, t - rectButton.top));
    if (rectButton.right > r || rectButton.bottom > b) {
        return;
    }
    if (highlighted) {
        baselook::Frame3d(pDC, rectButton, sys.colorWindow, sys.colorBarShadow);
    }
    constexpr int kGlyphCollapsed = 0;
    constexpr int kGlyphExpanded = 7;
    CRuzaMenuGlyphImages::Draw(pDC, group->IsCollapsed() ? kGlyphCollapsed : kGlyphExpanded, rectButton.TopLeft(),
                               CRuzaMenuGlyphImages::stateBlack);
}

void CRuzaVisualManager2003::OnDrawTasksPaneSeparator(CDC* pDC, CRuzaTasksPaneTask* task, CRect rect) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawTasksPaneSeparator(pDC, task, rect);
        return;
    }
    // A missing task or group counts as not special, so the ordinary separator colours are used.
    const BOOL special = task != NULL && task->GetGroup() != NULL && task->GetGroup()->IsSpecial();
    if (special) {
        look2003::Gradient(pDC, rect, m_clrSpecialCaptionFrom, m_clrSpecialCaptionTo, TRUE);
    } else {
        look2003::Gradient(pDC, rect, m_clrGroupSeparatorFrom, m_clrGroupSeparatorTo, TRUE);
    }
}

void CRuzaVisualManager2003::OnDrawTasksPaneGroupFrame(CDC* pDC, CRect rect, BOOL, BOOL) {
    // The frame depends on m_penGroupFrame; while that pen has not been created, no frame is
    // drawn.
    if (m_penGroupFrame.GetSafeHandle() == NULL) {
        return;
    }
    // Right and bottom lie one pixel outside a CRect, hence the - 1. The first point is repeated
    // at the end because Polyline does not close a shape by itself.
    const POINT outline[] = {{rect.left, rect.top},
                             {rect.right - 1, rect.top},
                             {rect.right - 1, rect.bottom - 1},
                             {rect.left, rect.bottom - 1},
                             {rect.left, rect.top}};
    CRuzaDCStateScope scope(pDC);
    pDC->SelectObject(&m_penGroupFrame);
    pDC->Polyline(outline, 5);
}

// ---- tasks pane group body
void CRuzaVisualManager2003::OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL special) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnFillTasksGroupInterior(pDC, rect, special);
        return;
    }
    // Guards only the gradient path; the base look above receives the arguments unchecked.
    if (pDC == NULL || rect.IsRectEmpty()) return;
    if (special)
        look2003::Gradient(pDC, rect, m_clrSpecialGroupBack, m_clrSpecialCaptionTo, TRUE);
    else
        look2003::Gradient(pDC, rect, m_clrGroupSeparatorFrom, m_clrGroupSeparatorTo, TRUE);
}
// ---- end tasks pane group body

void CRuzaVisualManager2003::OnDrawTasksPaneTask(CDC* pDC, CRuzaTasksPaneTask* task, CImageList* icons, BOOL highlighted,
                                                 BOOL selected) {
    // Only separators are drawn here, as a line across the vertical middle of the task. A null
    // task goes to the base look along with the ordinary ones.
    if (task == NULL || !task->IsSeparator()) {
        CRuzaVisualManagerXP::OnDrawTasksPaneTask(pDC, task, icons, highlighted, selected);
        return;
    }
    const int middle = task->GetRect().CenterPoint().y;
    CRuzaDCStateScope scope(pDC);
    pDC->SelectObject(BarSeparatorPen());
    pDC->MoveTo(task->GetRect().left, middle);
    pDC->LineTo(task->GetRect().right, middle);
}

void CRuzaVisualManager2003::OnDrawTasksPaneScrollButton(CDC* pDC, CRect rect, int borderSize, int glyph,
                                                         BOOL highlighted) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    // The face colour also covers borderSize pixels above the button, so that the gap between it
    // and the pane's content is cleared.
    pDC->FillRect(CRect(rect.left, rect.top - borderSize, rect.right, rect.bottom), &sys.brushBarFace);
    if (highlighted) {
        const COLORREF clrFill = IsRichColor() ? look2003::OrDefault(m_clrAccentLight,
                                             m_clrHighlight) : sys.colorWindow;
        pDC->FillSolidRect(rect, clrFill);
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
    } else {
        baselook::Frame(pDC, rect, sys.colorBarShadow);
    }
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect, CRuzaMenuGlyphImages::stateBlack);
}

// ---------------------------------------------------------------- calendar and item list

void CRuzaVisualManager2003::GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_PALETTE& colors) {
    // On the rich-colour path the base look is not called. Background, text and line colours then
    // keep what the caller put in the palette unless the look mode or the disabled state sets them
    // below.
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::GetCalendarColors(calendar, colors);
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    colors.clrCaption = m_clrFrameFrom;
    colors.clrCaptionText = sys.colorBarText;
    colors.clrSelected = m_bStandardScheme ? RGB(251, 230, 148) : look2003::OrDefault(m_clrAccentLight, m_clrHighlight);
    colors.clrSelectedText = sys.colorBarText;
    colors.clrTodayBorder = RGB(187, 85, 3);
    const BOOL lookMode = calendar != NULL && calendar->IsKindOf(RUNTIME_CLASS(CRuzaCalendar)) &&
                          static_cast<const CRuzaCalendar*>(calendar)->IsVisualManagerStyle();
    // Only a CRuzaCalendar that follows the visual manager takes the bar colours for its body.
    if (lookMode) {
        colors.clrBackground = sys.colorBarFace;
        colors.clrText = sys.colorBarText;
        colors.clrLine = m_clrSeparator;
    }
    // Must stay after the look-mode block, so that the grey of a disabled calendar replaces the
    // text and line colours set there. The selection fill and today's border are unchanged.
    if (calendar != NULL && calendar->GetSafeHwnd() != NULL && !calendar->IsWindowEnabled()) {
        colors.clrCaptionText = sys.colorGrayText;
        colors.clrSelectedText = sys.colorGrayText;
        colors.clrText = sys.colorGrayText;
        colors.clrLine = sys.colorButtonLight;
    }
}

// Fills the name's background and returns the colour in which the caller is to draw the text.
// Lists that are not flat keep the base look.
COLORREF CRuzaVisualManager2003::OnFillItemListItemName(CDC* pDC, CRuzaItemListCtrl* list, CRect rect,
                                                        BOOL selected, BOOL enabled) {
    if (list == NULL || !list->IsFlat() || !IsRichColor()) {
        return CRuzaVisualManagerXP::OnFillItemListItemName(pDC, list, rect, selected, enabled);
    }
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    if (selected) {
        // A disabled item that is selected still gets the highlight, but its text is grey.
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
        if (!enabled) {
            return sys.colorGrayText;
        }
        // A temporary button serves only to ask for the text colour of a highlighted menu item, so
        // the list's selection matches the menus.
        CRuzaToolbarMenuButton item;
        return GetHighlightedMenuItemTextColor(&item);
    }
    pDC->FillRect(rect, &GetGlobalData().brushBarFace);
    return enabled ? sys.colorBarText : sys.colorGrayText;
}

// ---------------------------------------------------------------- auxiliary fills and frames

BOOL CRuzaVisualManager2003::OnDrawAuxCheckedFrame(CDC* pDC, CRect rect, CRuzaButton* element) {
    if (element != NULL && (element->IsHighlighted() || element->IsChecked())) {
        CRuzaDCStateScope scope(pDC);
        // Checked takes precedence over highlighted when both hold. The result is TRUE even when
        // nothing is painted.
        OnFillHighlightedArea(pDC, rect, element->IsChecked() ? &m_brHighlightChecked : &m_brHighlight, NULL);
    }
    return TRUE;
}

BOOL CRuzaVisualManager2003::OnDrawAuxButtonBorder(CDC* pDC, CRect* rect, CRuzaButton* element) {
    // Here the rectangle is a pointer and may be null; the result is still TRUE, without a frame.
    if (rect != NULL && element != NULL && (element->IsHighlighted() || element->IsChecked())) {
        CRuzaDCStateScope scope(pDC);
        baselook::Frame(pDC, *rect, m_clrHighlightBorder);
    }
    return TRUE;
}

void CRuzaVisualManager2003::OnFillAuxButton(CDC* pDC, CRect rect) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnFillAuxButton(pDC, rect);
        return;
    }
    look2003::Gradient(pDC, rect, m_clrFrameFrom, m_clrFrameTo, TRUE);
}

void CRuzaVisualManager2003::OnDrawAuxDoubleFrame(CDC* pDC, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    baselook::Frame(pDC, rect, m_clrHighlightBorder);
}

void CRuzaVisualManager2003::OnDrawAuxRoundFrame(CDC* pDC, CRect rect, int corner) {
    CRuzaDCStateScope scope(pDC);
    CPen pen(PS_SOLID, 1, m_clrHighlightBorder);
    pDC->SelectObject(&pen);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->RoundRect(rect, CPoint(corner + 1, corner + 1));
}

COLORREF CRuzaVisualManager2003::OnFillAuxCheckedButton(CDC* pDC, CRect rect, CRuzaButton* element) {
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::OnFillAuxCheckedButton(pDC, rect, element);
    }
    // A null element counts as neither checked nor highlighted and gets the toolbar gradient. An
    // unchecked element gets that gradient even when highlighted, so hovering alone changes
    // nothing here.
    const BOOL checked = element != NULL && element->IsChecked();
    const BOOL highlighted = element != NULL && element->IsHighlighted();
    CRuzaDCStateScope scope(pDC);
    if (checked && highlighted) {
        look2003::Gradient(pDC, rect, m_clrCaptionBarFrom, m_clrCaptionBarTo, TRUE);
        // A row of nine gripper dots across the centre.
        const CPoint center = rect.CenterPoint();
        OnDrawBarGripper(pDC, CRect(center.x - 20, center.y - 4, center.x + 20, center.y + 2), FALSE, NULL);
    } else if (checked) {
        pDC->FillSolidRect(rect, m_clrFrameTo);
    } else {
        look2003::Gradient(pDC, rect, m_clrToolBarFrom, m_clrToolBarTo, TRUE);
    }
    return GetGlobalData().colorBarText;
}

void CRuzaVisualManager2003::OnDrawAuxParentBackground(CDC* pDC, CRect rect, CWnd* wnd) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawAuxParentBackground(pDC, rect, wnd);
        return;
    }
    const CRuzaButton* button = look2003::AsButton(wnd);
    // A window that is not a CRuzaButton counts as neither pushed nor highlighted, so it simply
    // shows its parent's background.
    const BOOL pushed = button != NULL && button->IsPushed();
    const BOOL highlighted = button != NULL && button->IsHighlighted();
    CRuzaDCStateScope scope(pDC);
    if (pushed && highlighted) {
        pDC->FillSolidRect(rect, look2003::OrDefault(m_clrPressedTo, m_clrHighlightPressed));
    } else if (!pushed && !highlighted) {
        GetGlobalData().DrawParentBackground(wnd, pDC);
    } else {
        // Reached when exactly one of the two states holds, such as a hovered button, or a pushed
        // one that the mouse has left.
        pDC->FillSolidRect(rect, look2003::OrDefault(m_clrAccentLight, m_clrHighlight));
    }
}

void CRuzaVisualManager2003::OnDrawAuxPressedFrame(CDC* pDC, CRect rect, CRuzaButton* element) {
    if (element != NULL && (element->IsPushed() || element->IsHighlighted())) {
        CRuzaDCStateScope scope(pDC);
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
    }
}

void CRuzaVisualManager2003::OnDrawAuxRaisedBox(CWnd* owner, CDC* pDC, CRect* rect) {
    CRuzaDCStateScope scope(pDC);
    // The theme's header part is tried first. If it cannot be drawn, or there is no rectangle, the
    // base look draws the box.
    if (rect != NULL && DrawThemeBackgroundSafe(m_hThemeHeader, pDC, look2003::kHeaderPartItem, 1, rect)) {
        return;
    }
    CRuzaVisualManagerXP::OnDrawAuxRaisedBox(owner, pDC, rect);
}

void CRuzaVisualManager2003::OnFillAuxSolidRect2(CWnd* owner, CDC* pDC, const CRect& rect, COLORREF clr,
                                                 double fraction) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnFillAuxSolidRect2(owner, pDC, rect, clr, fraction);
        return;
    }
    // A glossy bar: light above the split, the full colour at the split
    // shading darker toward the bottom.
    const double f = std::clamp(fraction, 0.0, 1.0);
    const int split = rect.top + (int)((rect.bottom - rect.top) * f);
    const COLORREF clrWhite = RGB(255, 255, 255);
    const COLORREF clrBlack = RGB(0, 0, 0);
    // A part of zero height is skipped: a fraction of 0 leaves only the darkening lower part, and
    // 1 only the light upper part.
    if (split > rect.top) {
        look2003::Gradient(pDC, CRect(rect.left, rect.top, rect.right, split), CRuzaDrawManager::InterpolateColor(clr,
                           clrWhite, 0.30),
                 CRuzaDrawManager::InterpolateColor(clr, clrWhite, 0.15), TRUE);
    }
    if (split < rect.bottom) {
        look2003::Gradient(pDC, CRect(rect.left, split, rect.right, rect.bottom),
                 CRuzaDrawManager::InterpolateColor(clr, clrBlack, 0.20), clr, TRUE);
    }
}
