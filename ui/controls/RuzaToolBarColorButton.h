// One button of a colour bar: a colour cell, the automatic button, the
// button for other colours with its swatch, or a caption row of the
// document colours. Every one is locked against customization.
#pragma once

#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaColorBar;

class CRuzaToolBarColorButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CRuzaToolBarColorButton)
    friend class CRuzaColorBar;

public:
    // A black cell with every flag clear (archives create this).
    CRuzaToolBarColorButton();
    CRuzaToolBarColorButton(COLORREF color, BOOL automatic = FALSE, BOOL other = FALSE, LPCTSTR text = NULL,
                            BOOL checked = FALSE, BOOL document = FALSE, BOOL swatch = FALSE);
    // A caption row.
    CRuzaToolBarColorButton(LPCTSTR text, BOOL document);
    ~CRuzaToolBarColorButton() override = default;

    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE,
                BOOL customizeMode = FALSE, BOOL highlight = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = FALSE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    INT_PTR OnToolHitTest(const CWnd* pWnd, tagTOOLINFOW* pTI) override;

    // The tooltip of a plain cell: its name, else "Hex={RR,GG,BB}".
    static CString ColorTipText(COLORREF color);

    COLORREF GetColor() const { return m_Color; }
    BOOL IsChecked() const { return m_bIsChecked; }
    BOOL IsAutomatic() const { return m_bIsAutomatic; }
    BOOL IsOther() const { return m_bIsOther; }
    BOOL IsLabel() const { return m_bIsLabel; }
    BOOL IsDocument() const { return m_bIsDocument; }
    BOOL IsSwatch() const { return m_bIsOtherColor; }
    CRuzaColorBar* GetColorBar() const { return m_pParentBar; }
    // A cell, the document cells and the swatch (no text button).
    BOOL IsCell() const { return !m_bIsAutomatic && !m_bIsOther && !m_bIsLabel; }

protected:
    // ------------------------------------------------------------ fields, in the class's order
    COLORREF m_Color;
    BOOL m_bIsChecked;
    BOOL m_bIsAutomatic;
    BOOL m_bIsOther;
    BOOL m_bIsLabel;
    BOOL m_bIsDocument;
    BOOL m_bIsOtherColor;  // the swatch
    CRuzaColorBar* m_pParentBar;

private:
    void DrawEmbossedFrame(CDC* pDC, CRect rect) const;
    void DrawSwatchSquare(CDC* pDC, const CRect& rect, BOOL disabled) const;
};
