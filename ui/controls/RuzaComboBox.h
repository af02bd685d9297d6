// The layer's combo box; it paints its drop button through a temporary
// toolbar combo button.
#pragma once

#include "afx/lbcombo.h"

class CRuzaComboBox : public CComboBox {
    DECLARE_DYNAMIC(CRuzaComboBox)
public:
    CRuzaComboBox() = default;
    ~CRuzaComboBox() override = default;
};
