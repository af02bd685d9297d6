/*
 * Property page that offers colour hexagons and grey hexagons as two picker controls acting as one
 * choice. A click in either one goes to the owning dialog as the chosen colour, then to the
 * dialog's custom page, and last to the other picker, so that the two stay in step. Without a
 * dialog in m_pDialog the click handlers do nothing.
 */
#include "ui/controls/RuzaColorPage1.h"

#include "ui/controls/RuzaColorDialog.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_DYNCREATE(CRuzaColorPage1, CRuzaPropertyPage)

BEGIN_MESSAGE_MAP(CRuzaColorPage1, CRuzaPropertyPage)
ON_CONTROL(BN_CLICKED, CRuzaColorPage1::kGreyId, &ThisClass::OnGreyClicked)
ON_CONTROL(BN_CLICKED, CRuzaColorPage1::kColoursId, &ThisClass::OnColourClicked)
ON_CONTROL(BN_DOUBLECLICKED, CRuzaColorPage1::kGreyId, &ThisClass::OnDoubleClicked)
ON_CONTROL(BN_DOUBLECLICKED, CRuzaColorPage1::kColoursId, &ThisClass::OnDoubleClicked)
END_MESSAGE_MAP()

CRuzaColorPage1::CRuzaColorPage1() : CRuzaPropertyPage(kTemplateId), m_pDialog(NULL) {
    EnableVisualManagerStyle(GetGlobalData().dialogsUseVisualManager, NULL);
}

void CRuzaColorPage1::DoDataExchange(CDataExchange* pDX) {
    CRuzaPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kColoursId, m_hexpicker);
    DDX_Control(pDX, kGreyId, m_hexpicker_greyscale);
}

BOOL CRuzaColorPage1::OnInitDialog() {
    CRuzaPropertyPage::OnInitDialog();
    // The base call has to come first, since its data exchange attaches both pickers to their
    // windows. With a NULL palette the pickers' DrawItem paints nothing.
    CPalette* palette = m_pDialog != NULL ? m_pDialog->GetPalette() : NULL;
    m_hexpicker.SetPalette(palette);
    m_hexpicker_greyscale.SetPalette(palette);
    m_hexpicker.SetType(CRuzaColorPickerCtrl::kColourHexagons);
    m_hexpicker_greyscale.SetType(CRuzaColorPickerCtrl::kGreyHexagons);
    return TRUE;
}

void CRuzaColorPage1::OnColourClicked() {
    if (m_pDialog == NULL) return;
    const COLORREF c = m_hexpicker.GetColor();
    m_pDialog->SetChosenColor(c);
    m_pDialog->UpdateCustomPage(c);
    m_hexpicker_greyscale.SetRGB(GetRValue(c), GetGValue(c), GetBValue(c));
    m_hexpicker_greyscale.Invalidate();
}

void CRuzaColorPage1::OnGreyClicked() {
    if (m_pDialog == NULL) return;
    double hue, lightness, saturation;
    // The colour is rebuilt from the picker's hue, lightness and saturation here, where
    // OnColourClicked reads it with GetColor.
    m_hexpicker_greyscale.GetHLS(hue, lightness, saturation);
    const COLORREF c = CRuzaDrawManager::HLSToRGB(hue, lightness, saturation);
    m_pDialog->SetChosenColor(c);
    m_pDialog->UpdateCustomPage(c);
    m_hexpicker.SetRGB(GetRValue(c), GetGValue(c), GetBValue(c));
    m_hexpicker.Invalidate();
}

// A first press on a hexagon has already sent BN_CLICKED, so the dialog holds that colour before
// it closes.
void CRuzaColorPage1::OnDoubleClicked() {
    if (m_pDialog != NULL) m_pDialog->EndDialog(IDOK);
}
