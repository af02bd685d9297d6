// The layer's slider (trackbar), drawn by the visual manager.
#pragma once

#include "afx/barctrls.h"
#include "core/geometry.h"

class CRuzaSliderCtrl : public CSliderCtrl {
    DECLARE_DYNAMIC(CRuzaSliderCtrl)
public:
    CRuzaSliderCtrl() = default;
    ~CRuzaSliderCtrl() override = default;

    // The part of the channel between the selection's start and end
    // (clamped to the range) for a trackbar with a selection range; empty
    // otherwise.
    CRect GetSelectionRect() const;
};
