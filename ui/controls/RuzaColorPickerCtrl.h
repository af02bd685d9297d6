// An owner-drawn button that shows and edits one colour: a preview, a
// lightness bar, a hue/saturation field, colour hexagons or grey hexagons.
// Every change by mouse or key reaches the parent as BN_CLICKED.
#pragma once

#include "afx/ctrls.h"
#include "core/collections.h"
#include "gdi/afxgdi.h"

class CRuzaCellObj;

class CRuzaColorPickerCtrl : public CButton {
    DECLARE_DYNAMIC(CRuzaColorPickerCtrl)
public:
    enum Kind : int {
        kPreview = 0,       // the colour above the reference colour
        kLightnessBar = 1,  // edits lightness
        kHueSatField = 2,   // edits hue and saturation at lightness 0.5
        kColourHexagons = 3,
        kGreyHexagons = 4,
    };

    CRuzaColorPickerCtrl();
    ~CRuzaColorPickerCtrl() override;

    void SetType(int kind) { m_nType = kind; }
    int GetType() const { return m_nType; }
    // Nothing is drawn without a palette; the control does not own it.
    void SetPalette(CPalette* palette);
    void SetColor(COLORREF color);
    void SetColorAndRedraw(COLORREF color);
    void SetRGB(BYTE red, BYTE green, BYTE blue) { SetColorAndRedraw(RGB(red, green, blue)); }
    void SetReferenceColor(COLORREF color) { m_colorReference = color; }
    // -1 keeps a value.
    void SetHLS(double hue, double lightness, double saturation, BOOL redraw = TRUE);
    void GetHLS(double& hue, double& lightness, double& saturation) const;
    void SetLightnessBarWidth(int width);
    COLORREF GetColor() const { return m_colorNew; }
    COLORREF GetReferenceColor() const { return m_colorReference; }
    double GetHue() const { return m_dblHue; }
    double GetLightness() const { return m_dblLum; }
    double GetSaturation() const { return m_dblSat; }
    void SetLightness(double lightness) { m_dblLum = lightness; }
    void SetHueSaturation(double hue, double saturation) {
        m_dblHue = hue;
        m_dblSat = saturation;
    }
    int GetLightnessBarWidth() const { return m_nLumBarWidth; }

    // The hexagons of kinds 3 and 4, built at the first paint.
    int GetCellCount() const { return (int)m_arCells.GetSize(); }
    const CRuzaCellObj* GetCell(int index) const;
    // The first cell holding the point, which then gives the colour;
    // FALSE when none does.
    BOOL PickCellAt(int x, int y);

    // The marker of kinds 1 and 2: its anchor and its rectangle.
    CPoint MarkerPoint() const;
    CRect MarkerRect() const;
    double LightnessAtY(int y) const;
    int YOfLightness(double lightness) const;
    // Whole degrees of the direction (dx, dy); y grows downwards.
    static int AngleOf(int dx, int dy);

    // ------------------------------------------------------------ overrides, then the new slot
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    virtual void PaintMarker(CDC* pDC, const CRect& rectMarker);

protected:
    afx_msg UINT OnGetDlgCode() { return DLGC_WANTARROWS; }
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg LRESULT OnQueryNewPalette(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPaletteChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCancelMode() { CButton::OnCancelMode(); }
    DECLARE_MESSAGE_MAP()

    void NotifyOwner();
    void BuildColourHexagons();
    void BuildGreyHexagons();
    void PaintCells(CDC& dc);
    void PaintHueSaturationField(CDC& dc);
    void PaintLightnessBar(CDC& dc);
    void PaintPreview(CDC& dc, const CRect& rect);
    void DeleteCells();
    // The steps of OnKeyDown.
    BOOL StepHLS(UINT vk);
    void StepColourHexagons(UINT vk);
    void StepGreyHexagons(UINT vk);
    // The first cell with the current colour; -1 for none.
    int FindCurrentCell() const;
    // The bar's rows: the client deflated by 5 at top and bottom.
    void GetBarSpan(int& top, int& bottom) const;

    // ------------------------------------------------------------ fields, in the class's order
    int m_nType;
    double m_dblLum;
    double m_dblSat;
    double m_dblHue;
    COLORREF m_colorNew;
    COLORREF m_colorReference;
    int m_nLumBarWidth;
    CPalette* m_pPalette;
    CBitmap m_bmpPicker;  // the rendered hue/saturation field
    CObArray m_arCells;
};
