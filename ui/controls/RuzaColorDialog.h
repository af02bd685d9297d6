// The layer's modal colour dialog: a standard and a custom page, a preview
// of the new and the current colour, and an eye-dropper.
#pragma once

#include "afx/ctrls.h"
#include "gdi/afxgdi.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaColorPickerCtrl.h"
#include "ui/controls/RuzaDialog.h"

class CRuzaColorPage1;
class CRuzaColorPage2;
class CRuzaPropertySheetCtrl;
class CRuzaScreenWnd;

class CRuzaColorDialog : public CRuzaDialog {
    DECLARE_DYNAMIC(CRuzaColorDialog)
public:
    // flags is not used. With a palette handle the dialog uses that
    // palette and leaves it to the caller.
    CRuzaColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = NULL, HPALETTE palette = NULL);
    ~CRuzaColorDialog() override;

    // The chosen colour; the result after IDOK.
    COLORREF GetColor() const { return m_NewColor; }
    void SetCurrentColor(COLORREF color) { m_CurrentColor = color; }
    COLORREF GetCurrentColor() const { return m_CurrentColor; }
    CPalette* GetPalette() const { return m_pPalette; }

    // The new colour, shown in the preview.
    void SetChosenColor(COLORREF color);
    void UpdateStandardPage(BYTE red, BYTE green, BYTE blue);
    void UpdateCustomPage(BYTE red, BYTE green, BYTE blue);
    void UpdateStandardPage(COLORREF c) { UpdateStandardPage(GetRValue(c), GetGValue(c), GetBValue(c)); }
    void UpdateCustomPage(COLORREF c) { UpdateCustomPage(GetRValue(c), GetGValue(c), GetBValue(c)); }

    // The eye-dropper: a loop that ends on Enter (keeps the colour), Escape
    // (back to the colour from before), a mouse button, or losing the
    // activation.
    void PickScreenColor();
    BOOL IsPicking() const { return m_bPickerMode; }

    CRuzaColorPage1* GetStandardPage() const { return m_pColourSheetOne; }
    CRuzaColorPage2* GetCustomPage() const { return m_pColourSheetTwo; }
    CRuzaPropertySheetCtrl* GetSheet() const { return m_pPropSheet; }
    CRuzaColorPickerCtrl& GetPreview() { return m_wndColors; }
    HCURSOR GetDropperCursor() const { return m_hcurPicker; }

    // A logical palette of the system palette's 256 entries.
    BOOL MakeSystemPalette();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The templates and controls of the dialog.
    static constexpr UINT kTemplateId = 16961;
    static constexpr UINT kPlaceholderId = 16970;
    static constexpr UINT kPreviewId = 16662;
    static constexpr UINT kSelectId = 17045;
    static constexpr UINT kSelectBitmapId = 17046;
    static constexpr UINT kDropperCursorId = 16145;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();
    afx_msg void OnSysColorChange();
    afx_msg void OnSelect();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    DECLARE_MESSAGE_MAP()

    // Below 8 bits per pixel the platform's dialog decides; this one ends
    // with its answer.
    void HandOverToPlatformDialog();
    // Deletes an owned palette; a caller's handle stays the caller's.
    void ReleasePalette();
    void CopyColorToClipboard();

    // ------------------------------------------------------------ fields, in the class's order
    CRuzaButton m_btnColorSelect;
    CStatic m_wndStaticPlaceHolder;
    CRuzaColorPickerCtrl m_wndColors;  // kind 0
    CRuzaPropertySheetCtrl* m_pPropSheet;
    CRuzaColorPage1* m_pColourSheetOne;
    CRuzaColorPage2* m_pColourSheetTwo;
    COLORREF m_CurrentColor;  // the initial colour
    COLORREF m_NewColor;      // the chosen colour
    CPalette* m_pPalette;
    BOOL m_bIsMyPalette;
    BOOL m_bPickerMode;
    HCURSOR m_hcurPicker;
};
