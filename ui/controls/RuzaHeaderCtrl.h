// The header control of the layer's lists and grids.
#pragma once

#include "afx/listctrl.h"

class CRuzaHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CRuzaHeaderCtrl)
public:
    CRuzaHeaderCtrl();
    ~CRuzaHeaderCtrl() override = default;

    BOOL m_bIsDlgControl;  // a parent window is a dialog
    BOOL m_bVisualManagerStyle;
};
