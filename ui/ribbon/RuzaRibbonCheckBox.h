// Ribbon buttons drawn as a check box, or a radio button, followed by the
// text. The checked state is the element's; a check box checked with 2
// shows the indeterminate mark.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonCheckBox : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonCheckBox)
public:
    CRuzaRibbonCheckBox();
    CRuzaRibbonCheckBox(UINT nID, LPCTSTR lpszText);
    ~CRuzaRibbonCheckBox() override;

    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    CSize GetRegularSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    CSize GetCompactSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL OnDrawMenuImage(CDC* pDC, CRect rect) override { return FALSE; }
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;
    void OnDraw(CDC* pDC) override;
    BOOL SpareQuery170() const override { return FALSE; }
    BOOL HasToolTipImage() const override { return FALSE; }
    // The box is the whole picture: no image of its own.
    BOOL HasImage(int nType) const override { return FALSE; }

    // ---- new virtual operations, in their slot order
    virtual void DrawCheckMark(CDC* pDC, CRect rect);
    virtual void DrawMenuCheckMark(CDC* pDC, CRect rect, BOOL bSelected, BOOL bHighlighted);

protected:
    // The text margins of check boxes and radio buttons.
    static constexpr int kCheckMarginX = 2;
    static constexpr int kCheckMarginY = 3;
};

class CRuzaRibbonRadioButton : public CRuzaRibbonCheckBox {
    DECLARE_DYNCREATE(CRuzaRibbonRadioButton)
public:
    CRuzaRibbonRadioButton();
    CRuzaRibbonRadioButton(UINT nID, LPCTSTR lpszText);
    ~CRuzaRibbonRadioButton() override;

    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    void DrawCheckMark(CDC* pDC, CRect rect) override;
    void DrawMenuCheckMark(CDC* pDC, CRect rect, BOOL bSelected, BOOL bHighlighted) override;
};
