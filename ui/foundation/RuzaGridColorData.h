// The grid's colour scheme, copied by value. Every colour starts not set
// (-1), which leaves the visual manager's colour in place, and every
// block's gradient angle at 90. The style text reader fills the leading
// members, up to the preview text colour, in this order.
#pragma once

#include "core/types.h"
#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaScrollBarColorData.h"

struct RUZA_GRID_COLOR_DATA {
    // One colour block: a fill (solid or a gradient), its text colour and a
    // frame.
    struct ColorData {
        COLORREF m_clrFill = (COLORREF)-1;          // -1: the block draws nothing
        COLORREF m_clrText = (COLORREF)-1;
        COLORREF m_clrFillGradient = (COLORREF)-1;  // -1: solid fill
        int m_nGradientAngle = 90;
        COLORREF m_clrBorder = (COLORREF)-1;        // -1: no frame

        // Paints the block into the rectangle; FALSE when it painted nothing.
        BOOL Draw(CDC* pDC, CRect rect, BOOL bNoBorder = FALSE) const;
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
    ColorData m_OffsetColors;
    COLORREF m_clrHLine = (COLORREF)-1;
    COLORREF m_clrVLine = (COLORREF)-1;
    COLORREF m_clrPreviewText = (COLORREF)-1;
    ColorData m_SelColorsInactive;       // selection while the grid has no focus
    ColorData m_GroupSelColorsInactive;  // selected group rows while the grid has no focus
    ColorData m_DataBarColors;           // data bars of columns without a block of their own
    COLORREF m_clrColorScaleLow = (COLORREF)-1;
    COLORREF m_clrColorScaleMid = (COLORREF)-1;
    COLORREF m_clrColorScaleHigh = (COLORREF)-1;
    // The window border: two frames of this colour; -1 lets the visual
    // manager draw it.
    COLORREF m_clrBorder = (COLORREF)-1;
    RUZA_SCROLLBAR_COLOR_DATA m_ScrollBarColors;
};
