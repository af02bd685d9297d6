// An owner-drawn tooltip: an icon (a ribbon element's or the hot toolbar
// button's), a label, an optional separator, a word-wrapped description and
// an extra line, on a background filled by the visual manager or by its
// parameters, placed next to the cursor inside the monitor's work area.
#pragma once

#include "afx/afx.h"
#include "ui/foundation/RuzaToolTipParams.h"

class CRuzaToolBar;
class CRuzaToolBarImages;
class CRuzaToolbarButton;
class CRuzaBaseRibbonElement;

class CRuzaToolTipCtrl : public CToolTipCtrl {
    DECLARE_DYNCREATE(CRuzaToolTipCtrl)
public:
    explicit CRuzaToolTipCtrl(const CRuzaToolTipParams* params = nullptr);
    ~CRuzaToolTipCtrl() override = default;

    virtual void SetDescription(const CString& description);
    virtual CSize GetIconSize();
    virtual void OnFillBackground(CDC* pDC, CRect rect, COLORREF& clrText, COLORREF& clrBorder);
    virtual CString GetLabel();
    virtual void OnDrawBorder(CDC* pDC, CRect rect, COLORREF clrBorder);
    virtual BOOL OnDrawIcon(CDC* pDC, CRect rectImage);
    virtual CSize OnDrawLabel(CDC* pDC, CRect rect, BOOL calcOnly);
    virtual CSize OnDrawDescription(CDC* pDC, CRect rect, BOOL calcOnly);
    virtual void OnDrawSeparator(CDC* pDC, int x1, int x2, int y);
    virtual CSize OnDrawExtraText(CDC* pDC, CRect rect, BOOL calcOnly);

    void SetParams(const CRuzaToolTipParams* params);
    const CRuzaToolTipParams& GetParams() const { return m_Params; }
    // The screen position of the next show.
    void SetLocation(CPoint point) { m_ptLocation = point; }
    void SetRibbonElement(CRuzaBaseRibbonElement* element, LPCTSTR extraText = nullptr);
    const CString& GetDescription() const { return m_strDescription; }
    const CString& GetExtraText() const { return m_strExtraText; }
    void FindHotButton();
    int GetWidthForIcon() const;
    void ApplyDelayTimes();

    // Fixed widths of a tooltip with a description: for icons up to 32
    // pixels wide (times the image scale) and for larger ones; 0 = none.
    int m_nFixedWidthRegular = 0;
    int m_nFixedWidthWithImage = 0;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnPaint();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnShow(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPop(NMHDR* pNMHDR, LRESULT* pResult);

private:
    // The margins of the text: built-in plus the parameters' extra.
    CSize Margins() const;
    BOOL ShowsDescription() const;
    // Whole tooltip size for the current texts and icon.
    CSize MeasureContent(CDC& dc);
    // Moves the tooltip inside the work area; TRUE when it placed itself.
    BOOL Place(CRect& rect, CSize size, CPoint cursor);

    CRuzaToolBar* m_pToolBar = nullptr;
    CRuzaToolBarImages* m_pHotImages = nullptr;
    CRuzaToolbarButton* m_pHotButton = nullptr;
    CRuzaBaseRibbonElement* m_pRibbonElement = nullptr;
    CString m_strExtraText;
    BOOL m_bIsLargeImage = FALSE;
    CString m_strDescription;
    CSize m_sizeImage;
    CSize m_sizeBorder;
    CSize m_sizeMargin;
    CPoint m_ptLocation{-1, -1};
    BOOL m_bResetDelayTime = FALSE;
    CRuzaToolTipParams m_Params;
};
