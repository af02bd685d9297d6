// Base look: tabs of every style, their area, content, buttons and frame.
#include "ui/foundation/RuzaVisualManager.h"

#include "ui/controls/RuzaButton.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaKeptPen.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/RuzaTabDrawData.h"
#include "ui/visualmanager/src/BaseLookPaint.h"

#include <algorithm>
#include <vector>

using namespace baselook;

namespace {

// Space between a tab's edge and its icon (shared with the tab layout).
constexpr int kTabImageMargin = 4;
// Gap between the icon and the label.
constexpr int kTabTextGap = 6;
// Per cent of the tab colour for the light and dark edges of a coloured tab.
constexpr int kTabLightPercent = 120;
constexpr int kTabDarkPercent = 95;


// The style predicates of a window that may not be a concrete tab window.
struct TabStyle {
    explicit TabStyle(const CRuzaBaseTabWnd* tabs) {
        if (const CRuzaTabWnd* wnd = AsTabWnd(tabs)) {
            flat = wnd->IsFlatTab();
            notebook = wnd->IsNotebookStyle();
            slanted = wnd->IsSlantedStyle();
            trapezoid = wnd->IsTrapezoidStyle();
            pointer = wnd->IsPointerStyle();
            closeButtons = wnd->HasTabCloseButtons();
            tabsHeight = wnd->GetTabsHeight();
            wnd->GetWndArea(page);
        }
    }
    BOOL Slanted() const { return notebook || slanted; }

    BOOL flat = FALSE;
    BOOL notebook = FALSE;
    BOOL slanted = FALSE;
    BOOL trapezoid = FALSE;
    BOOL pointer = FALSE;
    BOOL closeButtons = FALSE;
    int tabsHeight = 0;
    CRect page;  // the page area
};

// A small tab-area button: the glyph, and a frame while hot. The glyph is
// black also for a disabled button (the look asks for it).
void DrawTabAreaButton(CDC* pDC, const CRect& rect, int glyph, BOOL highlighted, BOOL pressed) {
    CRuzaSystemData& sys = Sys();
    if (highlighted) {
        pDC->FillRect(rect, &sys.brushBarFace);
    }
    DrawGlyph(pDC, glyph, rect, kGlyphBlack);
    if (!highlighted) {
        return;
    }
    if (pressed) {
        Frame3d(pDC, rect, sys.colorBarDarkShadow, sys.colorBarHighlight);
    } else {
        Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarDarkShadow);
    }
}

// The three edge pens of 3D tabs, kept between tabs and paints while their
// colours stay: a tab asks for its colours and gets a new pen only for a
// colour that changed.
struct TabEdgePens;
CPen& TabEdgePen(int which, COLORREF color) { return RuzaKeptPen<TabEdgePens, 3>(which, color); }

// A line from (x1, y1) to (x2, y2) in the selected pen.
void Segment(CDC* pDC, int x1, int y1, int x2, int y2) {
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

// The outline of a rounded tab: its point pairs, each drawn downwards,
// those right of the centre one pixel to the left.
void DrawRoundedOutline(CDC* pDC, const std::vector<CPoint>& points, int centreX) {
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        CPoint from = points[i];
        CPoint to = points[i + 1];
        if (from.y > to.y) {
            std::swap(from, to);
        }
        if (from.x > centreX && to.x > centreX) {
            from.x--;
            to.x--;
        }
        Segment(pDC, from.x, from.y, to.x, to.y);
    }
}

// One side of a rounded tab, built for tabs below the pages. The left side
// steps right (direction 1), the right side left (-1). Answers the x where
// the content stops.
int BuildRoundedSide(std::vector<CPoint>& side, const CRect& rect, int direction, BOOL tabsAbove) {
    int x = direction > 0 ? rect.left : rect.right;
    int y = rect.top;
    side.push_back(CPoint(x, y));
    side.push_back(CPoint(x, y + 2));
    for (;;) {
        y += 2;
        x += direction;
        if (y >= rect.bottom - 4) {
            break;
        }
        side.push_back(CPoint(x, y));
        side.push_back(CPoint(x, y + 2));
    }
    if (tabsAbove) {
        x -= direction;
    }
    const int contentEdge = x - direction;
    for (; y <= rect.bottom - 2; ++y, x += direction) {
        side.push_back(CPoint(x, y));
        side.push_back(CPoint(x + direction, y + 1));
        if (y == rect.bottom - 2) {
            if (direction > 0) {
                side.push_back(CPoint(x + 1, y + 1));
                side.push_back(CPoint(x + 3, y + 1));
            } else {
                side.push_back(CPoint(x, y + 1));
                side.push_back(CPoint(x - 2, y + 1));
            }
        }
    }
    side.push_back(CPoint(x + 2 * direction, rect.bottom));
    return contentEdge;
}

}  // namespace

// ---------------------------------------------------------------- area and buttons

void CRuzaVisualManager::OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd*) {
    pDC->FillRect(rect, &Sys().brushBarFace);
}

void CRuzaVisualManager::OnDrawTabButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd*, int glyph, BOOL highlighted,
                                         BOOL pressed, BOOL) {
    DrawTabAreaButton(pDC, rect, glyph, highlighted, pressed);
}

void CRuzaVisualManager::OnDrawTabCloseButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd*, BOOL highlighted,
                                              BOOL pressed, BOOL) {
    DrawTabAreaButton(pDC, rect, kGlyphClose, highlighted, pressed);
}

void CRuzaVisualManager::OnDrawTabPinButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd*, BOOL pinned,
                                            BOOL highlighted, BOOL pressed) {
    DrawTabAreaButton(pDC, rect, pinned ? kGlyphPinPinned : kGlyphPinUnpinned, highlighted, pressed);
}

void CRuzaVisualManager::OnFillTabButton(CDC* pDC, CRect rect, CRuzaButton*) {
    pDC->FillRect(rect, &Sys().brushBarFace);
}

int CRuzaVisualManager::GetTabButtonGlyphState(const CRuzaTabWnd*, int state) { return state; }

void CRuzaVisualManager::OnDrawTabButtonBorder(CDC* pDC, CRect& rect, CRuzaButton* button, UINT drawState,
                                               CRuzaTabWnd*) {
    CRuzaSystemData& sys = Sys();
    const BOOL pressed = (button != NULL && button->IsPushed() && button->IsHighlighted()) || (drawState & ODS_SELECTED);
    if (pressed) {
        Frame3d(pDC, rect, sys.colorBarDarkShadow, sys.colorBarHighlight);
        rect.left += 2;
        rect.top += 2;
    } else {
        Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarDarkShadow);
    }
    rect.DeflateRect(2, 2);
}

void CRuzaVisualManager::OnDrawTabsAreaEdge(CDC* pDC, const CRuzaBaseTabWnd*, BOOL verticalLine, CRect rect,
                                            CBrush* brush, CPen* pen) {
    if (brush != NULL) {
        pDC->FillRect(rect, brush);
    }
    if (pen != NULL) {
        PenLine(pDC, rect.left, rect.top, verticalLine ? rect.left : rect.right, verticalLine ? rect.bottom : rect.top,
                pen);
    }
}

void CRuzaVisualManager::OnDrawTabsPointer(CDC* pDC, const CRuzaBaseTabWnd* tabs, CRect& rectTabs, int pointerSize,
                                           CRect* rectActiveTab) {
    const BOOL tabsAbove = tabs != NULL && tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_TOP;
    const int y = tabsAbove ? rectTabs.bottom - pointerSize / 2 : rectTabs.top + pointerSize / 2;
    const COLORREF clr = GetTabsPointerColor();
    CRuzaDrawManager dm(*pDC);
    if (rectActiveTab == NULL) {
        dm.DrawLine(rectTabs.left, y, rectTabs.right, y, clr);
        return;
    }
    const int centre = rectActiveTab->CenterPoint().x;
    const int half = (pointerSize - pointerSize / 5) / 2;
    const int x1 = centre - half;
    const int x2 = centre + pointerSize - half - pointerSize / 5 - 1;
    const int tip = tabsAbove ? y - half - 1 : y + half + 1;
    dm.DrawLine(rectTabs.left, y, x1, y, clr);
    dm.DrawLine(x2, y, rectTabs.right, y, clr);
    if (tabs != NULL && tabs->GetSafeHwnd() != NULL && (tabs->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
        dm.DrawLineSmooth(x2, tip, centre, y, clr);
        dm.DrawLineSmooth(centre, y, x1, tip, clr);
    } else {
        dm.DrawLineSmooth(x1, y, centre, tip, clr);
        dm.DrawLineSmooth(centre, tip, x2, y, clr);
    }
}

// ---------------------------------------------------------------- frame and colours

void CRuzaVisualManager::GetTabFrameColors(const CRuzaBaseTabWnd* tabs, COLORREF& clrDark, COLORREF& clrBlack,
                                           COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow,
                                           COLORREF& clrLight, CBrush*& brushFace, CBrush*& brushBlack) {
    CRuzaSystemData& sys = Sys();
    const TabStyle style(tabs);
    const BOOL dialog = tabs != NULL && tabs->IsDialogControl();
    const COLORREF clrActive = style.notebook ? tabs->GetTabBkColor(tabs->GetActiveTab()) : kNoColor;
    clrFace = clrActive != kNoColor ? clrActive : (dialog ? sys.colorButtonFace : sys.colorBarFace);
    // The bar colours, or the button colours for a tab window in a dialog
    // that does not draw through the look.
    const BOOL bar = !dialog || tabs->IsVisualManagerMode();
    clrDark = bar ? sys.colorBarShadow : sys.colorButtonShadow;
    clrBlack = bar ? sys.colorBarText : sys.colorButtonText;
    clrHighlight = style.slanted ? clrDark : (bar ? sys.colorBarHighlight : sys.colorButtonHighlight);
    clrDarkShadow = bar ? sys.colorBarDarkShadow : sys.colorButtonDarkShadow;
    clrLight = bar ? sys.colorBarLight : sys.colorButtonLight;
    brushFace = bar ? &sys.brushBarFace : &sys.brushButtonFace;
    brushBlack = &sys.brushButtonDarkShadow;
}

void CRuzaVisualManager::OnDrawTabWndBorder(CDC* pDC, const CRuzaBaseTabWnd* tabs, CRect rect, COLORREF clrFrame,
                                            CPen* pen) {
    Frame(pDC, rect, clrFrame);
    if (tabs == NULL || TabStyle(tabs).notebook || pen == NULL) {
        return;
    }
    const int y = tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_TOP ? rect.top : rect.bottom - 1;
    int right = rect.right - 1;
    if (!tabs->IsFrameLine()) {
        right -= tabs->GetTabBorderSize();
    }
    PenLine(pDC, rect.left, y, right, y, pen);
}

BOOL CRuzaVisualManager::OnEraseTabsFrame(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) {
    const COLORREF clr = tabs != NULL ? tabs->GetTabBkColor(tabs->GetActiveTab()) : kNoColor;
    if (clr == kNoColor) {
        return FALSE;
    }
    FillSolid(pDC, rect, clr);
    return TRUE;
}

BOOL CRuzaVisualManager::HasTabOwnColor(const CRuzaBaseTabWnd* tabs, int tab) {
    return TabStyle(tabs).pointer && tabs->GetTabBkColor(tab) != kNoColor;
}

void CRuzaVisualManager::OnFillTab(CDC* pDC, CRect rect, CBrush* brush, int tab, BOOL active,
                                   const CRuzaBaseTabWnd* tabs) {
    const TabStyle style(tabs);
    if (style.pointer) {
        return;
    }
    if (active && (style.Slanted() || style.trapezoid) && tabs->GetTabBkColor(tab) == kNoColor &&
        !IsHighContrast()) {
        pDC->FillRect(rect, &Sys().brushWindow);
        return;
    }
    if (brush != NULL) {
        pDC->FillRect(rect, brush);
    }
}

// ---------------------------------------------------------------- one tab

RUZA_TAB_DRAW_DATA::RUZA_TAB_DRAW_DATA(const CRuzaBaseTabWnd* tabs, int tab, BOOL active, const CRect& rectTab)
    : m_pTabs(tabs), m_nTab(tab), m_bActive(active), m_rect(rectTab) {
    const TabStyle style(tabs);
    m_clrTab = tabs->GetTabBkColor(tab);
    m_bTabsAbove = tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_TOP;
    m_bFlat = style.flat;
    m_bNotebookStyle = style.notebook;
    m_bSlantedStyle = style.slanted;
    m_bTrapezoidStyle = style.trapezoid;
    m_bPointerStyle = style.pointer;
    m_nTabsHeight = style.tabsHeight;
    m_rectPages = style.page;
}

// The tab in two steps: its shape, then its label in the caller's clip.
void CRuzaVisualManager::OnDrawTab(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) {
    if (tabs == NULL) {
        return;
    }
    // Pens, brushes, text colour and clip come back when the tab is done.
    CRuzaDCStateScope scope(pDC);
    RUZA_TAB_DRAW_DATA draw(tabs, tab, active, rectTab);
    // The shapes may change the clip; the content is drawn in the caller's.
    const int savedShapeState = pDC->SaveDC();
    const BOOL shown = DrawTabShape(pDC, draw);
    pDC->RestoreDC(savedShapeState);
    if (shown) {
        DrawTabLabel(pDC, draw);
    }
}

BOOL CRuzaVisualManager::DrawTabShape(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    if (draw.m_bPointerStyle) {
        return TRUE;  // no shape: the content only
    }
    if (draw.m_bFlat) {
        DrawFlatTabShape(pDC, draw);
        return TRUE;
    }
    if (draw.m_bTrapezoidStyle) {
        DrawRoundedTabShape(pDC, draw);
        return TRUE;
    }
    return Draw3dTabShape(pDC, draw);
}

// A trapezium, filled in the tab's own colour while inactive.
void CRuzaVisualManager::DrawFlatTabShape(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    CRect& rect = draw.m_rect;
    const int half = draw.m_nTabsHeight / 2;
    POINT points[4];
    if (!draw.m_bTabsAbove) {
        rect.bottom--;
        points[0] = {rect.left, rect.top};
        points[1] = {rect.left + half, rect.bottom};
        points[2] = {rect.right - half, rect.bottom};
        points[3] = {rect.right, rect.top};
    } else {
        rect.top++;
        points[0] = {rect.left + half, rect.top};
        points[1] = {rect.left, rect.bottom};
        points[2] = {rect.right, rect.bottom};
        points[3] = {rect.right - half, rect.top};
        rect.left += 2;
    }
    CBrush brushTab;
    if (!draw.m_bActive && draw.m_clrTab != kNoColor) {
        brushTab.CreateSolidBrush(draw.m_clrTab);
        pDC->SelectObject(&brushTab);
    }
    pDC->Polygon(points, 4);
}

// Styles 6 and 7: filled inside a rounded outline; the content stops where
// the sides start to round.
void CRuzaVisualManager::DrawRoundedTabShape(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    CRuzaSystemData& sys = Sys();
    CRect& rect = draw.m_rect;
    std::vector<CPoint> left;
    std::vector<CPoint> right;
    const int contentLeft = BuildRoundedSide(left, rect, 1, draw.m_bTabsAbove);
    const int contentRight = BuildRoundedSide(right, rect, -1, draw.m_bTabsAbove);
    // Down the left side and back up the right side.
    std::vector<CPoint> points = left;
    points.insert(points.end(), right.rbegin(), right.rend());
    if (draw.m_bTabsAbove) {
        for (CPoint& point : points) {
            point.y = rect.bottom - (point.y - rect.top);
        }
    }
    {
        CRuzaDCStateScope fillScope(pDC);
        pDC->SetPolyFillMode(WINDING);
        ClipToPolygon(pDC, points.data(), (int)points.size());
        CBrush brushTab(draw.m_clrTab != kNoColor ? draw.m_clrTab : sys.colorButtonFace);
        OnFillTab(pDC, rect, &brushTab, draw.m_nTab, draw.m_bActive, draw.m_pTabs);
    }
    CPen pen(PS_SOLID, 1, sys.colorBarShadow);
    pDC->SelectObject(&pen);
    DrawRoundedOutline(pDC, points, rect.CenterPoint().x);
    rect.left = contentLeft;
    rect.right = contentRight;
}

// Every other style: a 3D tab, slanted for styles 4 and 5. FALSE when
// nothing of the tab shows beside the page area.
BOOL CRuzaVisualManager::Draw3dTabShape(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    const CRect& rect = draw.m_rect;
    const CRect& page = draw.m_rectPages;
    const int notFirstInset = draw.m_bNotebookStyle && !draw.m_pTabs->IsFirstTab(draw.m_nTab) && !draw.m_bActive &&
                                      !draw.m_bSlantedStyle
                                  ? rect.Height()
                                  : 0;
    if (!IsTabShownBesidePages(rect, page, notFirstInset)) {
        return FALSE;
    }
    if (draw.IsSlanted()) {
        BuildTabSlant(draw);
    }
    if (draw.m_clrTab != kNoColor || draw.IsSlanted() || m_bAlwaysFillTab) {
        Fill3dTab(pDC, draw);
    }
    if (draw.IsSlanted()) {
        DrawTabSlantedOutline(pDC, draw);
    }
    DrawTabEdges(pDC, draw);
    if (draw.m_bActive) {
        DrawActiveTabBand(pDC, draw);
    }
    if (draw.IsSlanted()) {
        // The content starts right of the slant.
        const int height = draw.m_rect.Height();
        const BOOL activeSlantedStyle = draw.m_bActive && draw.m_bSlantedStyle;
        draw.m_rect.left += activeSlantedStyle ? height * 3 / 4 : height;
        draw.m_rect.right -= activeSlantedStyle ? 3 : 4;
        if (activeSlantedStyle && draw.m_pTabs->IsTabIconOnly(draw.m_nTab)) {
            draw.m_rect.OffsetRect(4, 0);
        }
    }
    return TRUE;
}

// The eight points of a slanted tab, for tabs above the pages (mirrored for
// tabs below), cut at the page area's right edge.
void CRuzaVisualManager::BuildTabSlant(RUZA_TAB_DRAW_DATA& draw) {
    const CRect& rect = draw.m_rect;
    const int height = rect.Height();
    const POINT shape[8] = {{rect.left, rect.bottom},          {rect.left, rect.bottom},
                            {rect.left + 2, rect.bottom},      {rect.left + height, rect.top + 2},
                            {rect.left + 4 + height, rect.top}, {rect.right - 2, rect.top},
                            {rect.right, rect.top + 2},        {rect.right, rect.bottom}};
    draw.m_bCut = FALSE;
    for (int i = 0; i < 8; ++i) {
        draw.m_slant[i] = shape[i];
        if (draw.m_slant[i].x > draw.m_rectPages.right) {
            draw.m_slant[i].x = draw.m_rectPages.right;
            draw.m_bCut = TRUE;
        }
        if (!draw.m_bTabsAbove) {
            draw.m_slant[i].y = rect.bottom - draw.m_slant[i].y - 1 + rect.top;
        }
    }
}

// The fill of a 3D tab: inside its edges, or inside the slanted outline.
void CRuzaVisualManager::Fill3dTab(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    const CRect& rect = draw.m_rect;
    CBrush brushTab(draw.m_clrTab != kNoColor ? draw.m_clrTab : Sys().colorButtonFace);
    if (!draw.IsSlanted()) {
        CRect rectFill = rect;
        rectFill.DeflateRect(1, 0);
        if (draw.m_bTabsAbove) {
            rectFill.top++;
        } else {
            rectFill.bottom--;
        }
        rectFill.right = std::min(rectFill.right, draw.m_rectPages.right);
        OnFillTab(pDC, rectFill, &brushTab, draw.m_nTab, draw.m_bActive, draw.m_pTabs);
        return;
    }
    CRuzaDCStateScope fillScope(pDC);
    ClipToPolygon(pDC, draw.m_slant, 8);
    OnFillTab(pDC, rect, &brushTab, draw.m_nTab, draw.m_bActive, draw.m_pTabs);
}

// The slanted outline in the selected pen; it leaves out the pages' left
// margin and the part of the previous tab it would cross, and the clip then
// leaves out the pages right of the tab.
void CRuzaVisualManager::DrawTabSlantedOutline(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    const CRuzaBaseTabWnd* tabs = draw.m_pTabs;
    const CRect& rect = draw.m_rect;
    const CRect& page = draw.m_rectPages;
    CRect client;
    if (tabs->GetSafeHwnd() != NULL) {
        tabs->GetClientRect(client);
        pDC->ExcludeClipRect(client.left, client.top, page.left, client.bottom);
    }
    if (!tabs->IsFirstTab(draw.m_nTab) && !draw.m_bActive && AsTabWnd(tabs)->GetFirstOrderedTab() != draw.m_nTab) {
        const int extra = draw.m_bSlantedStyle ? 2 : 1;
        CRect rectExclude(page.left, page.top, rect.left - kTabVisibleMin + rect.Height(), page.bottom);
        if (draw.m_bTabsAbove) {
            rectExclude.bottom += extra;
        } else {
            rectExclude.top -= extra;
        }
        pDC->ExcludeClipRect(rectExclude);
    }
    pDC->Polyline(draw.m_slant, 8);
    if (draw.m_bCut) {
        Segment(pDC, page.right, rect.top, page.right, rect.bottom);
    }
    pDC->ExcludeClipRect(rect.right, page.top, page.right, page.bottom);
}

// The light, shadow and dark edges of a 3D tab: the look's, or the tab's
// own shades for an inactive coloured tab.
void CRuzaVisualManager::DrawTabEdges(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    CRuzaSystemData& sys = Sys();
    COLORREF clrHighlightPen = sys.colorBarHighlight;
    COLORREF clrShadowPen = sys.colorBarShadow;
    COLORREF clrDarkPen = sys.colorBarDarkShadow;
    if (IsDarkTheme()) {
        clrHighlightPen = sys.colorBarDarkShadow;
        clrShadowPen = sys.colorBarLight;
        clrDarkPen = sys.colorBarHighlight;
    }
    const COLORREF clrTab = draw.m_clrTab;
    if (!draw.m_bActive && clrTab != kNoColor && sys.bitsPerPixel > 8 && !IsHighContrast()) {
        clrHighlightPen = CRuzaDrawManager::ScaleColor(clrTab, kTabLightPercent);
        clrShadowPen = clrTab;
        clrDarkPen = CRuzaDrawManager::ScaleColor(clrTab, kTabDarkPercent);
    }
    CPen& penHighlight = TabEdgePen(0, clrHighlightPen);
    CPen& penShadow = TabEdgePen(1, clrShadowPen);
    CPen& penDark = TabEdgePen(2, clrDarkPen);
    if (draw.IsSlanted()) {
        DrawSlantedTabEdges(pDC, draw, penHighlight, penShadow);
    } else {
        DrawSquareTabEdges(pDC, draw, penHighlight, penShadow, penDark);
    }
}

// The edges of a tab that is not slanted, clipped at the page area's right
// edge; the wide border adds a shadow line inside the dark one.
void CRuzaVisualManager::DrawSquareTabEdges(CDC* pDC, RUZA_TAB_DRAW_DATA& draw, CPen& penHighlight, CPen& penShadow,
                                            CPen& penDark) {
    const BOOL shaded = m_b3DTabWideBorder;
    CPen* penOuterLight = shaded ? &penHighlight : &penShadow;
    CPen* penOuterDark = shaded ? &penDark : &penShadow;
    const int left = draw.m_rect.left;
    const int top = draw.m_rect.top;
    const int right = draw.m_rect.right;
    const int bottom = draw.m_rect.bottom;
    CRuzaDCStateScope outlineScope(pDC);
    if (right > draw.m_rectPages.right) {
        pDC->IntersectClipRect(left - 1, top - 2, draw.m_rectPages.right, bottom + 2);
    }
    if (!draw.m_bTabsAbove) {
        pDC->SelectObject(penOuterLight);
        Segment(pDC, left, top, left, bottom - 2);
        pDC->SelectObject(penOuterDark);
        pDC->LineTo(left + 2, bottom);
        pDC->LineTo(right - 2, bottom);
        pDC->LineTo(right, bottom - 2);
        pDC->LineTo(right, top - 1);
        if (shaded) {
            pDC->SelectObject(&penShadow);
            Segment(pDC, left + 3, bottom - 1, right - 2, bottom - 1);
            pDC->LineTo(right - 1, bottom - 2);
            pDC->LineTo(right - 1, top - 1);
        }
        return;
    }
    const int rightBottom = draw.m_bActive ? bottom : bottom - 1;
    pDC->SelectObject(penOuterDark);
    Segment(pDC, right, rightBottom, right, top + 2);
    pDC->LineTo(right - 2, top);
    pDC->SelectObject(penOuterLight);
    pDC->LineTo(left + 2, top);
    pDC->LineTo(left, top + 2);
    pDC->LineTo(left, bottom);
    if (shaded) {
        pDC->SelectObject(&penShadow);
        Segment(pDC, right - 1, rightBottom, right - 1, top + 1);
    }
}

// The light lines along a slanted tab's outline.
void CRuzaVisualManager::DrawSlantedTabEdges(CDC* pDC, RUZA_TAB_DRAW_DATA& draw, CPen& penHighlight,
                                             CPen& penShadow) {
    const POINT* slant = draw.m_slant;
    pDC->SelectObject(&penHighlight);
    if (!draw.m_bTabsAbove) {
        if (!draw.m_bCut) {
            // One pixel shorter for the active tab.
            const int endY =
                draw.m_bActive ? slant[7].y + (slant[6].y > slant[7].y ? 1 : -1) : slant[7].y;
            Segment(pDC, slant[6].x - 1, slant[6].y, slant[7].x - 1, endY);
        }
        return;
    }
    Segment(pDC, slant[2].x + 1, slant[2].y, slant[3].x + 1, slant[3].y);
    Segment(pDC, slant[3].x + 1, slant[3].y, slant[3].x + 3, slant[3].y);
    Segment(pDC, slant[4].x - 1, slant[4].y + 1, slant[5].x + 1, slant[5].y + 1);
    if (!draw.m_bActive && !draw.m_bCut && m_b3DTabWideBorder) {
        pDC->SelectObject(&penShadow);
        Segment(pDC, slant[6].x - 2, slant[6].y - 1, slant[6].x - 1, slant[6].y - 1);
        pDC->SelectObject(&penHighlight);
    }
    Segment(pDC, slant[6].x - 1, slant[6].y, slant[7].x - 1, slant[7].y);
}

// The band that joins the active tab to its page.
void CRuzaVisualManager::DrawActiveTabBand(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    const CRect& rect = draw.m_rect;
    CRect band(rect.left, draw.m_bTabsAbove ? rect.bottom : rect.top - 2, rect.right,
               draw.m_bTabsAbove ? rect.bottom + 2 : rect.top);
    if (draw.m_bNotebookStyle) {
        band.OffsetRect(1, 0);
        band.left++;
    } else if (draw.m_bSlantedStyle) {
        band.left += 3;
    }
    if (draw.m_clrTab != kNoColor) {
        FillSolid(pDC, band, draw.m_clrTab);
    } else {
        pDC->FillRect(band, draw.IsSlanted() ? &Sys().brushWindow : &Sys().brushBarFace);
    }
}

// The icon and label in the tab's own text colour, if it has one; a slanted
// tab's content stops short of the page area's right edge.
void CRuzaVisualManager::DrawTabLabel(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) {
    const COLORREF clrText = draw.m_pTabs->GetTabTextColor(draw.m_nTab);
    if (clrText != kNoColor) {
        pDC->SetTextColor(clrText);
    }
    if (draw.IsSlanted()) {
        draw.m_rect.right = std::min(draw.m_rect.right, draw.m_rectPages.right - 2);
    }
    OnDrawTabContent(pDC, draw.m_rect, draw.m_nTab, draw.m_bActive, draw.m_pTabs, kNoColor);
}

void CRuzaVisualManager::DrawNewTabGlyph(CDC* pDC, CRect rectTab, COLORREF clrGlyph) {
    rectTab.DeflateRect(2, 2);
    // An odd arm length keeps the cross centred on one pixel.
    const int arm = (std::min<int>(9, std::min(rectTab.Width(), rectTab.Height())) - 1) / 2;
    if (arm < 1) {
        return;
    }
    const CPoint centre = rectTab.CenterPoint();
    FillSolid(pDC, CRect(centre.x - arm, centre.y, centre.x + arm + 1, centre.y + 1), clrGlyph);
    FillSolid(pDC, CRect(centre.x, centre.y - arm, centre.x + 1, centre.y + arm + 1), clrGlyph);
}

namespace {

// The size a tab's icon is drawn at when the tabs do not scale icons: its own
// colour bitmap's, or the image size where it has none.
CSize TabIconDrawnSize(HICON hIcon, CSize sizeImage) {
    CSize size = sizeImage;
    ICONINFO info = {};
    if (::GetIconInfo(hIcon, &info)) {
        BITMAP bitmap = {};
        if (info.hbmColor != NULL && ::GetObject(info.hbmColor, sizeof(bitmap), &bitmap)) {
            size = CSize(bitmap.bmWidth, bitmap.bmHeight);
        }
        if (info.hbmColor != NULL) {
            ::DeleteObject(info.hbmColor);
        }
        if (info.hbmMask != NULL) {
            ::DeleteObject(info.hbmMask);
        }
    }
    return size;
}

}  // namespace

void CRuzaVisualManager::OnDrawTabContent(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs,
                                          COLORREF clrText) {
    if (tabs == NULL) {
        return;
    }
    m_nCurrDrawedTab = tab;
    CRuzaDCStateScope scope(pDC);
    const TabStyle style(tabs);
    const BOOL tabsAbove = tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_TOP;

    const COLORREF clrOwn = tabs->GetTabBkColor(tab);
    if (style.pointer && clrOwn != kNoColor) {
        const int stripHeight = std::max(3, rectTab.Height() / 6);
        CRect strip = rectTab;
        if (tabsAbove) {
            strip.bottom = strip.top + stripHeight;
            rectTab.top += stripHeight;
        } else {
            strip.top = strip.bottom - stripHeight;
            rectTab.bottom -= stripHeight;
        }
        strip.DeflateRect(2, 0);
        FillSolid(pDC, strip, clrOwn);
    }

    if (tabs->IsNewTabPlaceholder(tab)) {
        // No label or icon: the button shows its glyph only.
        if (clrText == kNoColor) {
            clrText = GetTabBackColor(tabs, tab, active);
        }
        DrawNewTabGlyph(pDC, rectTab, clrText != kNoColor ? clrText : pDC->GetTextColor());
        m_nCurrDrawedTab = -1;
        return;
    }

    if (style.closeButtons) {
        CRect rectClose;
        BOOL closeHighlighted = FALSE;
        BOOL closePressed = FALSE;
        if (tabs->GetTabCloseButton(tab, rectClose, &closeHighlighted, &closePressed) && !rectClose.IsRectEmpty()) {
            rectTab.right = rectClose.left;
            OnDrawTabCloseButton(pDC, rectClose, tabs, closeHighlighted, closePressed, FALSE);
        }
    }

    CString label;
    tabs->GetTabLabel(tab, label);
    if (tabs->IsLabelsUpperCase()) {
        label.MakeUpper();
    }
    const UINT noPrefix = tabs->IsLabelNoPrefix() ? DT_NOPREFIX : 0;
    if (style.flat) {
        pDC->DrawText(label, rectTab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | noPrefix);
        m_nCurrDrawedTab = -1;
        return;
    }

    CSize sizeImage = tabs->GetImageSize();
    const UINT icon = tabs->GetTabIcon(tab);
    const HICON hIcon = tabs->GetTabHicon(tab);
    CImageList* imageList = tabs->GetImageList();
    const HIMAGELIST images = imageList != NULL ? imageList->GetSafeHandle() : NULL;
    if (hIcon == NULL && (icon == (UINT)-1 || images == NULL)) {
        sizeImage.cx = 0;
    }
    if (rectTab.Width() < sizeImage.cx + 2 * kTabImageMargin) {
        m_nCurrDrawedTab = -1;
        return;
    }
    if (hIcon != NULL) {
        const CSize sizeIcon = tabs->IsScaleIcons() ? sizeImage : TabIconDrawnSize(hIcon, sizeImage);
        const int y = rectTab.top + (rectTab.Height() - sizeIcon.cy) / 2;
        ::DrawIconEx(pDC->GetSafeHdc(), rectTab.left + kTabImageMargin, y, hIcon, sizeIcon.cx, sizeIcon.cy, 0, NULL,
                     DI_NORMAL);
    } else if (icon != (UINT)-1 && images != NULL) {
        const int y = rectTab.top + (rectTab.Height() - sizeImage.cy) / 2;
        ::ImageList_Draw(images, (int)icon, pDC->GetSafeHdc(), rectTab.left + kTabImageMargin, y, ILD_TRANSPARENT);
    }

    CRect rectText = rectTab;
    rectText.left += sizeImage.cx + kTabTextGap;
    if (rectText.Width() < sizeImage.cx * 2 && !style.trapezoid) {
        rectText.right -= 3;
    }
    if (clrText == kNoColor) {
        clrText = GetTabBackColor(tabs, tab, active);  // the look's tab text colour
    }
    if (clrText != kNoColor) {
        pDC->SetTextColor(clrText);
    }
    const UINT centred = style.Slanted() ? DT_CENTER : 0;
    pDC->DrawText(label, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | noPrefix | centred);
    m_nCurrDrawedTab = -1;
}
