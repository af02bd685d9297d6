// The layer's modal colour dialog: a standard and a custom page, a preview
// of the new and the current colour, and an eye-dropper.
#pragma once

#include "gdi/afxgdi.h"
#include "ui/controls/RuzaDialog.h"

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

    // The template of the dialog and of its pages.
    static constexpr UINT kTemplateId = 16961;

protected:
    COLORREF m_CurrentColor;  // the initial colour
    COLORREF m_NewColor;      // the chosen colour
    CPalette* m_pPalette;
    BOOL m_bIsMyPalette;

private:
    // Deletes an owned palette; a caller's handle stays the caller's.
    void ReleasePalette();
};
