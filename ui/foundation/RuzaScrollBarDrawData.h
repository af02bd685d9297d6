// What the owner of a scroll bar in the owner-drawn style gets, by address,
// with RUZA_ON_DRAW_SCROLLBAR: one element to draw into the DC.
#pragma once

#include "core/geometry.h"
#include "core/types.h"

class CDC;
class CRuzaScrollBar;

struct RUZA_SCROLLBAR_DRAW_DATA {
    enum Element { kBackground = 0, kButton = 1, kThumb = 2 };

    CDC* m_pDC = nullptr;
    CRuzaScrollBar* m_pScrollBar = nullptr;
    int m_nElement = kBackground;
    CRect m_rect;       // client coordinates of the bar
    BOOL m_bFirst = FALSE;  // first arrow, the page area before the thumb or the whole track
    BOOL m_bHorz = FALSE;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bDisabled = FALSE;
};
