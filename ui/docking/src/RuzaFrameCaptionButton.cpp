/*
 * Finds a frame's caption buttons by hit code and keeps their hot and pushed state right as the
 * mouse moves. The caller holds the hot and pressed codes, 0 meaning no button; the functions here
 * update them, set the buttons' flags and repaint through the redraw callback.
 */
#include "ui/docking/RuzaFrameCaptionButton.h"

#include "user/input.h"

IMPLEMENT_DYNAMIC(CRuzaFrameCaptionButton, CRuzaCaptionButton)

CRuzaFrameCaptionButton::CRuzaFrameCaptionButton(UINT hit) : CRuzaCaptionButton(hit) {
    m_rect.SetRectEmpty();
}

CRuzaFrameCaptionButton* RuzaFindCaptionButton(const CObList& buttons, UINT hit) {
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaFrameCaptionButton*>(buttons.GetNext(pos));
        if (button->GetHit() == hit) return button;
    }
    return NULL;
}

void RuzaTrackCaptionButtons(const CObList& buttons, UINT hit, UINT& hot, UINT pressed, CWnd& owner,
                             const RuzaCaptionButtonRedraw& redraw) {
    const UINT oldHot = hot;
    CRuzaFrameCaptionButton* button = RuzaFindCaptionButton(buttons, hit);
    if (button != NULL && button->m_bEnabled) {
        hot = button->GetHit();
        button->m_bHighlighted = TRUE;
    } else {
        hot = 0;
    }
    if (hot != oldHot) {
        // When the cursor has left the buttons this passes NULL, so the callback has to accept it.
        redraw(RuzaFindCaptionButton(buttons, hot));
        if (CRuzaFrameCaptionButton* old = RuzaFindCaptionButton(buttons, oldHot)) {
            old->m_bHighlighted = FALSE;
            redraw(old);
        }
    }
    // Capture is taken as a button first turns hot and given up when none is; during a press it is
    // left alone.
    if (pressed == 0) {
        if (oldHot != 0 && hot == 0)
            ::ReleaseCapture();
        else if (oldHot == 0 && hot != 0)
            owner.SetCapture();
    }
}

void RuzaStopCaptionButtonsTracking(const CObList& buttons, UINT& hot, UINT& pressed,
                                    const RuzaCaptionButtonRedraw& redraw) {
    if (pressed != 0) {
        CRuzaFrameCaptionButton* button = RuzaFindCaptionButton(buttons, pressed);
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, so a handler finds
        // no button pressed.
        pressed = 0;
        ::ReleaseCapture();
        if (button != NULL) {
            button->m_bPushed = FALSE;
            redraw(button);
        }
    }
    if (hot != 0) {
        CRuzaFrameCaptionButton* button = RuzaFindCaptionButton(buttons, hot);
        hot = 0;
        ::ReleaseCapture();
        if (button != NULL) {
            button->m_bHighlighted = FALSE;
            redraw(button);
        }
    }
}
