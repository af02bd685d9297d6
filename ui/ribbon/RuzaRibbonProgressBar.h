// A progress bar in the ribbon: a horizontal or vertical bar filled up to
// the position, or a short moving block in infinite mode. Callers that only
// want the progress look make one on the stack and hand it, with their own
// rectangles, to the visual manager. The element never animates itself.
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"

class CRuzaRibbonProgressBar : public CRuzaBaseRibbonElement {
    DECLARE_DYNCREATE(CRuzaRibbonProgressBar)
public:
    CRuzaRibbonProgressBar();
    CRuzaRibbonProgressBar(UINT nID, int nWidth, int nHeight = 22, BOOL bIsVertical = FALSE);
    ~CRuzaRibbonProgressBar() override;

    void InitProgress();
    // Takes the range; an inverted one (minimum above maximum) is refused.
    // The position is not moved.
    void SetRange(int nMin, int nMax);
    // Stores the position kept inside the range.
    void SetPos(int nPos, BOOL bRedraw = TRUE);
    void SetInfiniteMode(BOOL bSet = TRUE) { m_bInfiniteMode = bSet; }
    // The filled part, or the moving block, inside a bar; empty for an
    // empty range or bar.
    void GetProgressRect(const CRect& rectBar, CRect& rectProgress) const;

    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    int GetPos() const { return m_nPos; }
    BOOL IsInfiniteMode() const { return m_bInfiniteMode; }
    // A bar is drawn vertically only outside the quick access toolbar.
    BOOL IsVertical() const { return m_bIsVertical && !m_bQuickAccessMode; }

    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    CSize GetRegularSize(CDC* pDC) override;
    BOOL IsTabStop() const override { return FALSE; }
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;
    void OnDraw(CDC* pDC) override;
    BOOL CanBeStretched() override { return FALSE; }
    BOOL SpareQuery170() const override { return FALSE; }

private:
    friend class CRuzaRibbonProgressBarTestPeer;

    int m_nMin;
    int m_nMax;
    int m_nPos;
    int m_nWidth;   // before DPI scaling
    int m_nHeight;  // before DPI scaling
    BOOL m_bInfiniteMode;
    BOOL m_bIsVertical;
};
