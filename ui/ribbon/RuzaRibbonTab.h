// The tab of a ribbon category: draws the category's name, activates the
// category on a click or its key tip, minimizes and restores the ribbon
// on a double click, and is the category's accessible page tab.
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"

class CRuzaRibbonTab : public CRuzaBaseRibbonElement {
    DECLARE_DYNAMIC(CRuzaRibbonTab)
public:
    CRuzaRibbonTab() = default;
    ~CRuzaRibbonTab() override = default;

    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    // The category name without "&" while the tab is truncated; else empty.
    CString GetToolTipText() const override;
    // (0, 0): the bar sets the tab's rectangle itself.
    CSize GetRegularSize(CDC* pDC) override { return CSize(0, 0); }
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    void Redraw() override;
    BOOL IsOffRibbonBar() const override { return FALSE; }
    void OnLButtonDown(CPoint point) override;
    // Minimizes or restores the ribbon, unless the category was activated
    // within the double-click time (by the first click of this one).
    void OnLButtonDblClk(CPoint point) override;
    void OnAccDefaultAction() override;

    // The bar's tab layout: the widths it measured, and whether the tab
    // it placed is narrower than its text.
    BOOL IsTruncated() const { return m_bIsTruncated; }
    int GetFullWidth() const { return m_nFullWidth; }
    int GetMinWidth() const { return m_nMinWidth; }
    void SetLayoutWidths(int nFull, int nMin) {
        m_nFullWidth = nFull;
        m_nMinWidth = nMin;
    }
    void SetTruncated(BOOL bTruncated) { m_bIsTruncated = bTruncated; }

private:
    BOOL m_bIsTruncated = FALSE;  // narrower than its text
    int m_nFullWidth = 0;         // the bar's tab layout owns these two
    int m_nMinWidth = 0;

    CRuzaRibbonBar* GetTabBar() const;
    // The display name measured as it is drawn; the text's rectangle.
    CRect MeasureText(CDC* pDC, CString& text) const;
};
