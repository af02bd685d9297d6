// The colour dialog's standard page: colour hexagons and grey hexagons.
#pragma once

#include "ui/controls/RuzaColorPickerCtrl.h"
#include "ui/controls/RuzaPropertyPage.h"

// Holds the two hexagon pickers as page members, with one click handler for each and a shared
// double-click handler. A picker reports a change to its parent as BN_CLICKED, so the message map
// is where a choice enters the page.
class CRuzaColorDialog;

class CRuzaColorPage1 : public CRuzaPropertyPage {
    DECLARE_DYNCREATE(CRuzaColorPage1)
public:
    CRuzaColorPage1();

    void SetDialog(CRuzaColorDialog* dialog) { m_pDialog = dialog; }
    CRuzaColorPickerCtrl& GetColourHexagons() { return m_hexpicker; }
    CRuzaColorPickerCtrl& GetGreyHexagons() { return m_hexpicker_greyscale; }

    static constexpr UINT kTemplateId = 16962;
    static constexpr UINT kGreyId = 16972;
    static constexpr UINT kColoursId = 16974;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnGreyClicked();
    afx_msg void OnColourClicked();
    afx_msg void OnDoubleClicked();
    DECLARE_MESSAGE_MAP()

    CRuzaColorDialog* m_pDialog;
    CRuzaColorPickerCtrl m_hexpicker;            // kind 3
    CRuzaColorPickerCtrl m_hexpicker_greyscale;  // kind 4
};
