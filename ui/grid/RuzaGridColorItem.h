// A grid item holding a colour: a swatch followed by the colour as six hex
// digits, edited as hex text in a masked edit or picked from a colour
// popup opened by the cell's drop-down button.
#pragma once

#include "core/collections.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/grid/RuzaGridItem.h"

class CColorPopup;

class CRuzaGridColorItem : public CRuzaGridItem {
    DECLARE_SERIAL(CRuzaGridColorItem)
public:
    // No colour (the automatic colour is shown), a drop-down button.
    CRuzaGridColorItem();
    // Closes a popup the item still has open.
    ~CRuzaGridColorItem() override;

    // The colour (-1: none) becomes the value; the cell is repainted and an
    // open editor shows the new text.
    void SetColor(COLORREF clr);
    COLORREF GetColor() const { return m_clrCurrent; }
    // The popup's automatic button (and the text shown without a colour).
    void EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF clrAutomatic);
    COLORREF GetAutomaticColor() const { return m_clrAutomatic; }
    const CString& GetAutomaticLabel() const { return m_strAutomaticLabel; }
    // The popup's button for other colours; bSystemDialog opens the
    // platform's colour dialog instead of the layer's.
    void EnableOtherButton(LPCTSTR lpszLabel, BOOL bSystemDialog);
    const CString& GetOtherLabel() const { return m_strOtherLabel; }
    BOOL IsSystemColorDialog() const { return m_bSystemColorDialog; }
    // The colours of the popup's palette and its columns (not stored).
    void SetPalette(const CArray<COLORREF, COLORREF>& colors, int nColumns);
    int GetPaletteColumns() const { return m_nPaletteColumns; }
    // The open popup, or NULL once it is gone.
    CColorPopup* GetColorPopup() const;

    // Records of a column count beyond this are refused.
    static constexpr int kMaxPaletteColumns = 256;

    void OnDrawValue(CDC* pDC, CRect rect) override;
    void OnPrintValue(CDC* pDC, CRect rect) override;
    // "rrggbb" in lower-case hex; without a colour the automatic label
    // while the cell is drawn, else nothing.
    CString FormatItem() override;
    // Reads three hex pairs from the editor; fewer give no colour.
    BOOL OnUpdateValue() override;
    BOOL OnEdit(LPPOINT lptClick) override;
    void OnClickButton(CPoint point) override;
    // The text part, right of the swatch.
    CRect GetRect() const override;
    void AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin) override;
    // The base record, then the colours, labels, dialog choice and columns.
    // A record of another kind's value, of a colour no COLORREF of RGB
    // holds, or of a column count out of range is refused; a refused or
    // cut record leaves the item as it was.
    BOOL ReadFromArchive(CArchive& ar, BOOL bSkip) override;
    void WriteToArchive(CArchive& ar) override;
    // Editing goes on while the focus moves into the open popup.
    BOOL OnKillFocus(CWnd* pNewWnd) override;
    BOOL OnEditKillFocus() override;

private:
    // Closes the open popup without letting it call back into the grid.
    void ClosePopup();
    // The swatch drawn at the rectangle's left: filled and framed.
    void DrawSwatch(CDC* pDC, const CRect& rectValue);
    // The value's text right of the swatch (printed when asked), naming the
    // automatic colour while no colour is set.
    void DrawValueText(CDC* pDC, const CRect& rectValue, BOOL print);

    COLORREF m_clrCurrent;
    COLORREF m_clrAutomatic;
    CString m_strAutomaticLabel;
    BOOL m_bSystemColorDialog;
    CString m_strOtherLabel;
    CColorPopup* m_pColorPopup;  // the open popup (it deletes itself)
    CArray<COLORREF, COLORREF> m_arPalette;
    int m_nPaletteColumns;
    BOOL m_bShowingAutomatic;
    // The popup's window: m_pColorPopup is followed only while it lives.
    CRuzaWindowGuard m_popupGuard;

    // The grid's colour popup handling clears the popup and the dropped
    // state when the popup closes.
    friend class CRuzaGridCtrl;
};
