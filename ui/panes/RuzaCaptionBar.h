// A horizontal bar that shows one line of information across a frame:
// message text, an image, a button and, in the message-bar look, a close
// button.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"

class CRuzaCaptionBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaCaptionBar)
public:
    CRuzaCaptionBar() = default;
    ~CRuzaCaptionBar() override = default;

    BOOL IsMessageBarMode() const { return m_bIsMessageBarMode; }
    // -1: none (the info background in the message-bar look).
    COLORREF GetBackgroundColor() const { return m_clrBarBackground; }

    BOOL m_bIsMessageBarMode = FALSE;
    COLORREF m_clrBarBackground = (COLORREF)-1;
};
