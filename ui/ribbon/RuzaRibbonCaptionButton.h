// A minimize, maximize, restore or close button in the caption that the
// ribbon bar draws for its frame.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonCaptionButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonCaptionButton)
public:
    CRuzaRibbonCaptionButton() = default;
    explicit CRuzaRibbonCaptionButton(UINT command) : CRuzaRibbonButton(command, (LPCTSTR)NULL) {}
    ~CRuzaRibbonCaptionButton() override = default;
};
