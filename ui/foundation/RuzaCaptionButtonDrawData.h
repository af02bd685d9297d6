// What a look draws a caption button from: its state, filled by the button.
#pragma once

#include "core/types.h"

struct RUZA_CAPTION_BUTTON_DRAW_DATA {
    BOOL m_bPushed = FALSE;
    BOOL m_bHighlighted = FALSE;  // the mouse is over the button
    BOOL m_bEnabled = TRUE;

    // 1 pushed under the mouse, 2 under the mouse, 0 otherwise.
    int GetState() const { return (m_bPushed && m_bHighlighted) ? 1 : m_bHighlighted ? 2 : 0; }
};
