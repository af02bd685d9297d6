// The toolbar button kind that carries a combo box.
#pragma once

#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaToolbarComboBoxButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CRuzaToolbarComboBoxButton)
public:
    CRuzaToolbarComboBoxButton();
    ~CRuzaToolbarComboBoxButton() override = default;

    BOOL IsStandalone() const { return m_bIsStandalone; }

    // Set on the temporary button through which a stand-alone combo box
    // paints its drop button.
    BOOL m_bIsStandalone;
};
