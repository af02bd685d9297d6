// The grid's colour record, copied by value. Every colour starts not set
// (-1) and every block's gradient angle at 90; the style text reader fills
// the leading members in this order.
#pragma once

#include "core/types.h"

struct RUZA_GRID_COLOR_DATA {
    // One colour block.
    struct ColorData {
        COLORREF m_clrBackground = (COLORREF)-1;
        COLORREF m_clrText = (COLORREF)-1;
        COLORREF m_clrGradient = (COLORREF)-1;
        int m_nGradientAngle = 90;
        COLORREF m_clrBorder = (COLORREF)-1;
    };

    COLORREF m_clrBackground = (COLORREF)-1;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrHeader = (COLORREF)-1;
    ColorData m_EvenColors;
    ColorData m_OddColors;
    ColorData m_GroupColors;
    ColorData m_GroupSelColors;
    ColorData m_SelColors;
    ColorData m_HeaderColors;
    ColorData m_HeaderSelColors;
    ColorData m_LeftOffsetColors;
    COLORREF m_clrHorzLine = (COLORREF)-1;
    COLORREF m_clrVertLine = (COLORREF)-1;
    COLORREF m_clrPreviewText = (COLORREF)-1;
};
