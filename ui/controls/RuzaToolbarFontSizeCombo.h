// A toolbar combo of font sizes drawn by the font combo box; its items
// come from its user.
#pragma once

#include "ui/toolbars/RuzaToolbarComboBoxButton.h"

class CRuzaToolbarFontSizeCombo : public CRuzaToolbarComboBoxButton {
    DECLARE_SERIAL(CRuzaToolbarFontSizeCombo)
public:
    CRuzaToolbarFontSizeCombo() = default;
    CRuzaComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect) override;
};
