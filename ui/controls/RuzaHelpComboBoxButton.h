// An editable combo with a prompt: the menu bar's help-question box.
#pragma once

#include "ui/toolbars/RuzaToolbarComboBoxButton.h"

class CRuzaHelpComboBoxButton : public CRuzaToolbarComboBoxButton {
    DECLARE_SERIAL(CRuzaHelpComboBoxButton)
public:
    CRuzaHelpComboBoxButton() : CRuzaHelpComboBoxButton(0, 0, NULL) {}
    CRuzaHelpComboBoxButton(UINT uiID, int iWidth, LPCTSTR lpszPrompt);

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CRuzaToolbarButton& src) override;
    BOOL IsEditable() const override { return FALSE; }
};
