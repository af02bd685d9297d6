// A caption button of a window frame drawn by the visual manager (close,
// maximize, minimize, help); the owner sets its rectangle and flags.
#pragma once

#include "afx/wnd.h"
#include "core/collections.h"
#include "ui/docking/RuzaCaptionButton.h"

#include <functional>

class CRuzaFrameCaptionButton : public CRuzaCaptionButton {
    DECLARE_DYNAMIC(CRuzaFrameCaptionButton)
public:
    explicit CRuzaFrameCaptionButton(UINT hit);
    ~CRuzaFrameCaptionButton() override = default;

    CRect GetRect() const override { return m_rect; }

    CRect m_rect;  // owner window coordinates
};

// The caption buttons of a window whose caption the look draws (frames and
// dialogs), kept in a list and named by their hit codes; the owner keeps the
// hot and the pressed one's codes (0: none) and redraws a button as asked.
using RuzaCaptionButtonRedraw = std::function<void(CRuzaFrameCaptionButton*)>;
CRuzaFrameCaptionButton* RuzaFindCaptionButton(const CObList& buttons, UINT hit);
// The cursor over the button of hit code `hit` (or none): it becomes the hot
// one, highlighted, the old one not; while no button is pressed the owner
// takes the mouse as a button turns hot and gives it back as none is.
void RuzaTrackCaptionButtons(const CObList& buttons, UINT hit, UINT& hot, UINT pressed, CWnd& owner,
                             const RuzaCaptionButtonRedraw& redraw);
// Ends the tracking: the pressed and the hot button lose their state, the
// mouse is given back, each is redrawn.
void RuzaStopCaptionButtonsTracking(const CObList& buttons, UINT& hot, UINT& pressed,
                                    const RuzaCaptionButtonRedraw& redraw);
