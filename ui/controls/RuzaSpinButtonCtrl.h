// The layer's spin (up-down) control, drawn by the visual manager.
#pragma once

#include "afx/barctrls.h"

class CRuzaSpinButtonCtrl : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CRuzaSpinButtonCtrl)
public:
    CRuzaSpinButtonCtrl() = default;
    ~CRuzaSpinButtonCtrl() override = default;

    // State bits passed to the visual manager's spin drawing.
    static constexpr int kSpinFirstPressed = 0x0001;
    static constexpr int kSpinSecondPressed = 0x0002;
    static constexpr int kSpinDisabled = 0x0010;
};
