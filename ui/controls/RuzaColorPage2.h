// The colour dialog's custom page: a hue/saturation field, a lightness bar
// and edits for hue, saturation, lightness, red, green and blue.
#pragma once

#include "ui/controls/RuzaColorPickerCtrl.h"
#include "ui/controls/RuzaPropertyPage.h"

class CRuzaColorDialog;

class CRuzaColorPage2 : public CRuzaPropertyPage {
    DECLARE_DYNCREATE(CRuzaColorPage2)
public:
    CRuzaColorPage2();

    void SetDialog(CRuzaColorDialog* dialog) { m_pDialog = dialog; }
    // Shows the colour in the field, the bar and (when the page has a
    // window) the edits.
    void ShowColor(BYTE red, BYTE green, BYTE blue);

    CRuzaColorPickerCtrl& GetField() { return m_wndHexColor; }
    CRuzaColorPickerCtrl& GetLightnessBar() { return m_wndLuminance; }
    int GetRed() const { return m_r; }
    int GetGreen() const { return m_g; }
    int GetBlue() const { return m_b; }
    UINT GetHue() const { return m_h; }
    UINT GetLightness() const { return m_l; }
    UINT GetSaturation() const { return m_s; }

    // 0..1 to 0..255 and back, rounded and capped.
    static int ToByteScale(double x);
    static double FromByteScale(UINT v);

    static constexpr UINT kTemplateId = 16963;
    static constexpr UINT kRedId = 16964, kGreenId = 16965, kBlueId = 16966;
    static constexpr UINT kLightnessId = 16967, kSaturationId = 16968, kHueId = 16969;
    static constexpr UINT kFieldId = 16662, kBarId = 16973;
    static constexpr UINT kFirstSpinId = 16976, kLastSpinId = 16981;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRGBChanged();
    afx_msg void OnHLSChanged();
    afx_msg void OnLightnessBarClicked();
    afx_msg void OnFieldClicked();
    afx_msg void OnDoubleClicked();
    DECLARE_MESSAGE_MAP()

    // The edits' texts are all there (an empty one waits for text).
    BOOL EditsHaveText(UINT first, UINT second, UINT third) const;

    CRuzaColorDialog* m_pDialog;
    CRuzaColorPickerCtrl m_wndLuminance;  // kind 1
    CRuzaColorPickerCtrl m_wndHexColor;   // kind 2
    int m_r;
    int m_b;
    int m_g;
    UINT m_l;
    UINT m_h;
    UINT m_s;
    BOOL m_bIsReady;
    BOOL m_bInUpdate;
};
