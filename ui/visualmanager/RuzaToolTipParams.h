// How a tooltip of the layer looks: balloon or rectangle, icon and
// description, colours. The active visual manager fills it.
#pragma once

#include "core/types.h"

class CRuzaToolTipParams {
public:
    CRuzaToolTipParams() = default;

    BOOL m_bBalloonTooltip = FALSE;
    BOOL m_bDrawIcon = TRUE;
    BOOL m_bDrawDescription = TRUE;
    int m_nMaxDescrWidth = 200;  // pixels
    BOOL m_bRoundedCorners = FALSE;
    BOOL m_bBoldLabel = TRUE;
    COLORREF m_clrFill = (COLORREF)-1;
    COLORREF m_clrFillGradient = (COLORREF)-1;
    int m_nGradientAngle = -1;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrBorder = (COLORREF)-1;
    BOOL m_bDrawSeparator = FALSE;
    // Further values that the tooltip control reads.
    DWORD m_dwReserved[7] = {};
};
