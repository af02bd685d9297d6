// A caption button of a window frame drawn by the visual manager (close,
// maximize, minimize, help); the owner sets its rectangle and flags.
#pragma once

#include "ui/docking/RuzaCaptionButton.h"

class CRuzaFrameCaptionButton : public CRuzaCaptionButton {
    DECLARE_DYNAMIC(CRuzaFrameCaptionButton)
public:
    explicit CRuzaFrameCaptionButton(UINT hit);
    ~CRuzaFrameCaptionButton() override = default;

    CRect GetRect() const override { return m_rect; }

    CRect m_rect;  // owner window coordinates
};
