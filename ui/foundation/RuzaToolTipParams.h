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
    BOOL m_bVisualManagerTheme = FALSE;  // every show reloads the record from the visual manager
    int m_nExtraMarginX = 0;             // added to the built-in horizontal margin
    int m_nExtraMarginY = 0;             // added to the built-in vertical margin
    int m_nAutoPopDelay = 0;             // milliseconds; 0: not set
    int m_nInitialDelay = 0;
    int m_nReshowDelay = 0;
    int m_nAutomaticDelay = 0;  // when set it is used alone
};
