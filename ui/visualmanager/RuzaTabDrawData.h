// What the steps of a look's tab drawing share: the tab, its window's style
// and the rectangle the steps narrow to the content area.
#pragma once

#include "core/geometry.h"
#include "core/types.h"

class CRuzaBaseTabWnd;

struct RUZA_TAB_DRAW_DATA {
    // Reads the style of the tab window (a window that is not a concrete tab
    // window has none of the styles).
    RUZA_TAB_DRAW_DATA(const CRuzaBaseTabWnd* tabs, int tab, BOOL active, const CRect& rectTab);

    // Styles 4 and 5 slant their left edge.
    BOOL IsSlanted() const { return m_bNotebookStyle || m_bSlantedStyle; }

    const CRuzaBaseTabWnd* m_pTabs;
    int m_nTab;
    BOOL m_bActive;
    BOOL m_bTabsAbove;  // the tabs sit above the pages
    COLORREF m_clrTab;  // the tab's own colour, or -1
    CRect m_rect;       // the tab; the shape steps narrow it to the content area
    // The tab window's style.
    BOOL m_bFlat = FALSE;
    BOOL m_bNotebookStyle = FALSE;
    BOOL m_bSlantedStyle = FALSE;
    BOOL m_bTrapezoidStyle = FALSE;
    BOOL m_bPointerStyle = FALSE;
    int m_nTabsHeight = 0;
    CRect m_rectPages;  // the page area
    // The outline of a slanted tab, cut at the page area's right edge.
    POINT m_slant[8] = {};
    BOOL m_bCut = FALSE;
};
