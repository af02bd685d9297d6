// A grid item holding a boolean shown as a check box drawn by the visual
// manager, with an optional label right of it; a click on the box or the
// space bar toggles it. It is never edited as text.
#pragma once

#include "ui/grid/RuzaGridItem.h"

class CRuzaGridCheckItem : public CRuzaGridItem {
    DECLARE_SERIAL(CRuzaGridCheckItem)
public:
    // Unchecked, not editable as text, without a label.
    CRuzaGridCheckItem();
    explicit CRuzaGridCheckItem(BOOL bChecked, LPCTSTR lpszLabel = NULL);
    ~CRuzaGridCheckItem() override;

    BOOL IsChecked() const;
    const CString& GetCheckLabel() const { return m_strCheckLabel; }
    void SetCheckLabel(const CString& strLabel) { m_strCheckLabel = strLabel; }

    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
    void OnDrawValue(CDC* pDC, CRect rect) override;
    void OnPrintValue(CDC* pDC, CRect rect) override;
    CString FormatItem() override { return CString(); }
    BOOL OnClickValue(UINT uiMsg, CPoint point) override;
    BOOL OnDblClk(CPoint point) override { return CRuzaGridItem::OnDblClk(point); }
    BOOL PushChar(UINT nChar) override;
    CString GetValueTooltip() override;
    CRect GetRect() const override;
    // The base record, then the label. A record whose value is not a
    // boolean is refused; a refused or cut record leaves the item as it was.
    BOOL ReadFromArchive(CArchive& ar, BOOL bSkip) override;
    void WriteToArchive(CArchive& ar) override;

    // The box of a cell rectangle (the drawing's placement).
    CRect GetCheckBoxRect(CRect rect) const;

private:
    // Toggles the value and tells the grid.
    void Toggle();

    CString m_strCheckLabel;  // empty: the box is centred in the cell
};
