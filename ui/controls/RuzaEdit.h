// The layer's edit control, with an optional browse button.
#pragma once

#include "afx/editctrl.h"

class CRuzaEdit : public CEdit {
    DECLARE_DYNAMIC(CRuzaEdit)
public:
    CRuzaEdit();
    ~CRuzaEdit() override = default;

    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    BOOL IsOnGlass() const { return m_bOnGlass; }

    BOOL m_bVisualManagerStyle;  // set by RUZA_ONSETCONTROLVMMODE
    BOOL m_bOnGlass;             // set by RUZA_ONSETCONTROLAERO
};
