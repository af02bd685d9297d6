// One of the two extra buttons of a colour gallery's popup: the automatic
// colour (kind 1) or the colour dialog (kind 2). The colour button makes
// them anew for every popup.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonColorButton;

class CRuzaRibbonColorMenuButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonColorMenuButton)
public:
    CRuzaRibbonColorMenuButton() = default;
    CRuzaRibbonColorMenuButton(UINT nID, LPCTSTR lpszText, BOOL bIsChecked, CRuzaRibbonColorButton* pColorButton,
                               int nButtonKind);
    ~CRuzaRibbonColorMenuButton() override = default;

    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;

    static constexpr int kAutomatic = 1;
    static constexpr int kOtherColors = 2;

    // kAutomatic or kOtherColors; 0 for a default-made button.
    int GetButtonKind() const { return m_nButtonKind; }

private:
    CRuzaRibbonColorButton* m_pColorButton = NULL;
    int m_nButtonKind = 0;
};
