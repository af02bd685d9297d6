/*
 * Property page for mixing a colour from numbers, from a hue and saturation field, or from a
 * lightness bar. Whichever input changes, its handler converts the value, brings the edits and the
 * two pickers into step, and reports the colour to the dialog and its standard page. ShowColor is
 * the way in for a colour from outside and reports nothing back. m_bInUpdate keeps the handlers
 * from answering changes the page makes itself, and m_bIsReady holds the edit handlers off until
 * OnInitDialog is done.
 */
#include "ui/controls/RuzaColorPage2.h"

#include "ui/controls/RuzaColorDialog.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"

#include "controls/updown.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaColorPage2, CRuzaPropertyPage)

BEGIN_MESSAGE_MAP(CRuzaColorPage2, CRuzaPropertyPage)
ON_CONTROL(EN_CHANGE, CRuzaColorPage2::kRedId, &ThisClass::OnRGBChanged)
ON_CONTROL(EN_CHANGE, CRuzaColorPage2::kGreenId, &ThisClass::OnRGBChanged)
ON_CONTROL(EN_CHANGE, CRuzaColorPage2::kBlueId, &ThisClass::OnRGBChanged)
ON_CONTROL(EN_CHANGE, CRuzaColorPage2::kLightnessId, &ThisClass::OnHLSChanged)
ON_CONTROL(EN_CHANGE, CRuzaColorPage2::kSaturationId, &ThisClass::OnHLSChanged)
ON_CONTROL(EN_CHANGE, CRuzaColorPage2::kHueId, &ThisClass::OnHLSChanged)
ON_CONTROL(BN_CLICKED, CRuzaColorPage2::kBarId, &ThisClass::OnLightnessBarClicked)
ON_CONTROL(BN_CLICKED, CRuzaColorPage2::kFieldId, &ThisClass::OnFieldClicked)
ON_CONTROL(BN_DOUBLECLICKED, CRuzaColorPage2::kFieldId, &ThisClass::OnDoubleClicked)
END_MESSAGE_MAP()

namespace {
// Top of the scale for the six edits. Red, green and blue use it directly, while hue, lightness
// and saturation are 0 to 1 inside the pickers and are converted.
constexpr int kChannelMax = 255;
constexpr int kLightnessBarWidth = 14;
}  // namespace

CRuzaColorPage2::CRuzaColorPage2()
    : CRuzaPropertyPage(kTemplateId),
      m_pDialog(NULL),
      m_r(0),
      m_b(0),
      m_g(0),
      m_l(0),
      m_h(0),
      m_s(0),
      m_bIsReady(FALSE),
      m_bInUpdate(FALSE) {
    EnableVisualManagerStyle(GetGlobalData().dialogsUseVisualManager, NULL);
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128. For 1.0 the sum is 255.5, which
// truncates to 255; the cap holds larger input there too.
int CRuzaColorPage2::ToByteScale(double x) { return std::min((int)(x * kChannelMax + 0.5), kChannelMax); }

// Takes the middle of a step, so 0 becomes about 0.002 and 128 about 0.504. The cap matters for
// 255, where 255.5 / 255 would pass 1.
double CRuzaColorPage2::FromByteScale(UINT v) { return std::min((v + 0.5) / kChannelMax, 1.0); }

void CRuzaColorPage2::DoDataExchange(CDataExchange* pDX) {
    CRuzaPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kBarId, m_wndLuminance);
    DDX_Control(pDX, kFieldId, m_wndHexColor);
    DDX_Text(pDX, kRedId, m_r);
    DDX_Text(pDX, kBlueId, m_b);
    DDX_Text(pDX, kGreenId, m_g);
    DDX_Text(pDX, kLightnessId, m_l);
    DDX_Text(pDX, kHueId, m_h);
    DDX_Text(pDX, kSaturationId, m_s);
}

BOOL CRuzaColorPage2::OnInitDialog() {
    CRuzaPropertyPage::OnInitDialog();
    CPalette* palette = m_pDialog != NULL ? m_pDialog->GetPalette() : NULL;
    m_wndHexColor.SetPalette(palette);
    m_wndHexColor.SetType(CRuzaColorPickerCtrl::kHueSatField);
    double hue, lightness, saturation;
    // The field may already hold a colour that ShowColor set before the page had a window, so the
    // bar copies its starting values from there.
    m_wndHexColor.GetHLS(hue, lightness, saturation);
    m_wndLuminance.SetPalette(palette);
    m_wndLuminance.SetType(CRuzaColorPickerCtrl::kLightnessBar);
    m_wndLuminance.SetHLS(hue, lightness, saturation, TRUE);
    // Works only once the bar has its window, because the width is capped at three quarters of the
    // client width, which counts as 0 without one.
    m_wndLuminance.SetLightnessBarWidth(kLightnessBarWidth);
    for (UINT id = kFirstSpinId; id <= kLastSpinId; ++id) {
        CWnd* spin = GetDlgItem(id);
        if (spin == NULL) break;
        // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word, hence
        // 255 before 0. The spin ids run consecutively, and the first missing one ends the loop.
        spin->SendMessage(UDM_SETRANGE, 0, MAKELPARAM(kChannelMax, 0));
    }
    m_bIsReady = TRUE;
    return TRUE;
}

void CRuzaColorPage2::ShowColor(BYTE red, BYTE green, BYTE blue) {
    double hue, saturation, lightness;
    // Mind the order: RGBToHLS fills hue, saturation, lightness, while SetHLS takes hue,
    // lightness, saturation. Both are plain doubles, so a swap would compile.
    CRuzaDrawManager::RGBToHLS(RGB(red, green, blue), &hue, &saturation, &lightness);
    m_wndHexColor.SetHLS(hue, lightness, saturation, TRUE);
    m_wndLuminance.SetHLS(hue, lightness, saturation, TRUE);
    m_r = red;
    m_g = green;
    m_b = blue;
    m_h = ToByteScale(hue);
    m_l = ToByteScale(lightness);
    m_s = ToByteScale(saturation);
    // Before the window exists only the members are set; the data exchange in OnInitDialog puts
    // them into the edits later.
    if (GetSafeHwnd() != NULL) {
        // The edits change under our hands: no re-entry from their EN_CHANGE.
        const BOOL wasUpdating = m_bInUpdate;
        m_bInUpdate = TRUE;
        UpdateData(FALSE);
        // Restores the former value instead of FALSE, so a call made from inside another handler
        // does not end that handler's lock early.
        m_bInUpdate = wasUpdating;
    }
}

// A field the user has just emptied counts as unfinished typing, so the handlers wait for a digit
// rather than let the numeric exchange reject it.
BOOL CRuzaColorPage2::EditsHaveText(UINT first, UINT second, UINT third) const {
    for (UINT id : {first, second, third}) {
        CWnd* edit = GetDlgItem(id);
        if (edit == NULL || edit->GetWindowTextLength() == 0) return FALSE;
    }
    return TRUE;
}

void CRuzaColorPage2::OnRGBChanged() {
    if (m_bInUpdate || !m_bIsReady || !EditsHaveText(kRedId, kGreenId, kBlueId)) return;
    if (!UpdateData(TRUE)) return;
    // Set only after the early returns, which would otherwise leave the page locked. Typing 300
    // for red continues as 255, and -5 as 0.
    m_bInUpdate = TRUE;
    // Out of range either way is held at the nearest end, and shown so.
    m_r = std::clamp(m_r, 0, kChannelMax);
    m_g = std::clamp(m_g, 0, kChannelMax);
    m_b = std::clamp(m_b, 0, kChannelMax);
    const COLORREF c = RGB(m_r, m_g, m_b);
    if (m_pDialog != NULL) {
        m_pDialog->SetChosenColor(c);
        m_pDialog->UpdateStandardPage(c);
    }
    double hue, saturation, lightness;
    CRuzaDrawManager::RGBToHLS(c, &hue, &saturation, &lightness);
    m_h = ToByteScale(hue);
    m_l = ToByteScale(lightness);
    m_s = ToByteScale(saturation);
    UpdateData(FALSE);
    m_wndHexColor.SetHLS(hue, lightness, saturation, TRUE);
    m_wndLuminance.SetHLS(hue, lightness, saturation, TRUE);
    m_bInUpdate = FALSE;
}

void CRuzaColorPage2::OnHLSChanged() {
    if (m_bInUpdate || !m_bIsReady || !EditsHaveText(kHueId, kLightnessId, kSaturationId)) return;
    if (!UpdateData(TRUE)) return;
    m_bInUpdate = TRUE;
    // Only the upper end needs holding, as these values are compared as unsigned. The edits keep
    // the numbers typed; they are not derived again from the rounded RGB colour.
    m_h = std::min<UINT>(m_h, kChannelMax);
    m_s = std::min<UINT>(m_s, kChannelMax);
    m_l = std::min<UINT>(m_l, kChannelMax);
    const double hue = FromByteScale(m_h), lightness = FromByteScale(m_l), saturation = FromByteScale(m_s);
    const COLORREF c = CRuzaDrawManager::HLSToRGB(hue, lightness, saturation);
    m_r = GetRValue(c);
    m_g = GetGValue(c);
    m_b = GetBValue(c);
    UpdateData(FALSE);
    if (m_pDialog != NULL) {
        m_pDialog->SetChosenColor(c);
        m_pDialog->UpdateStandardPage(c);
    }
    m_wndHexColor.SetHLS(hue, lightness, saturation, TRUE);
    m_wndLuminance.SetHLS(hue, lightness, saturation, TRUE);
    m_bInUpdate = FALSE;
}

void CRuzaColorPage2::OnLightnessBarClicked() {
    m_bInUpdate = TRUE;
    // The field is drawn at a fixed lightness, so its picture stays as it is; it only takes over
    // the value. Hue and saturation come from the bar, which received them from the field earlier.
    m_wndHexColor.SetLightness(m_wndLuminance.GetLightness());
    double hue, lightness, saturation;
    m_wndLuminance.GetHLS(hue, lightness, saturation);
    m_h = ToByteScale(hue);
    m_l = ToByteScale(lightness);
    m_s = ToByteScale(saturation);
    const COLORREF c = CRuzaDrawManager::HLSToRGB(hue, lightness, saturation);
    if (m_pDialog != NULL) m_pDialog->SetChosenColor(c);
    m_r = GetRValue(c);
    m_g = GetGValue(c);
    m_b = GetBValue(c);
    if (m_pDialog != NULL) m_pDialog->UpdateStandardPage(c);
    UpdateData(FALSE);
    m_bInUpdate = FALSE;
}

void CRuzaColorPage2::OnFieldClicked() {
    m_bInUpdate = TRUE;
    const COLORREF field = m_wndHexColor.GetColor();
    m_r = GetRValue(field);
    m_g = GetGValue(field);
    m_b = GetBValue(field);
    // The bar keeps its own lightness and takes the new hue and saturation. Its gradient is drawn
    // from both, hence the repaint before its values fill the edits.
    m_wndLuminance.SetHueSaturation(m_wndHexColor.GetHue(), m_wndHexColor.GetSaturation());
    m_wndLuminance.Invalidate();
    double hue, lightness, saturation;
    m_wndLuminance.GetHLS(hue, lightness, saturation);
    m_h = ToByteScale(hue);
    m_l = ToByteScale(lightness);
    m_s = ToByteScale(saturation);
    if (m_pDialog != NULL) {
        m_pDialog->SetChosenColor(CRuzaDrawManager::HLSToRGB(hue, lightness, saturation));
        m_pDialog->UpdateStandardPage((BYTE)m_r, (BYTE)m_g, (BYTE)m_b);
    }
    UpdateData(FALSE);
    m_bInUpdate = FALSE;
}

// Reached from the field only; the bar's double click has no entry in the message map.
void CRuzaColorPage2::OnDoubleClicked() {
    if (m_pDialog != NULL) m_pDialog->EndDialog(IDOK);
}
