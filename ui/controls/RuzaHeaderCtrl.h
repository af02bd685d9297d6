// The header control of the layer's list controls: painted entirely by the
// layer through the visual manager, with hot and pressed items, one sort
// arrow, item images, bitmaps and text.
#pragma once

#include "afx/listctrl.h"
#include "core/collections.h"

class CRuzaHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CRuzaHeaderCtrl)
public:
    CRuzaHeaderCtrl();
    ~CRuzaHeaderCtrl() override = default;

    // ---- painting, in this order
    // One item (-1: the space after the last item).
    virtual void OnDrawItem(CDC* pDC, int iItem, CRect rect, BOOL bIsPressed, BOOL bIsHighlighted);
    virtual void OnFillBackground(CDC* pDC);
    virtual void OnDrawSortArrow(CDC* pDC, CRect rectArrow);
    // The whole header into a paint DC, buffered.
    virtual void DoPaint(CDC* pDC);

    // The header keeps one sorted column: a column below 0 sorts none. The
    // add flag is kept for callers and has no effect.
    void SetSortColumn(int iColumn, BOOL bIsAscending = TRUE, BOOL bAdd = FALSE);
    // +1 ascending, -1 descending, 0 not sorted.
    int GetColumnState(int iColumn) const;
    // The header's font, else the dialog font inside a dialog, else the
    // layer's regular font; answers the previous one.
    CFont* SelectFont(CDC* pDC);
    int GetHotItem() const { return m_nHighlightedItem; }
    BOOL IsDialogControl() const { return m_bIsDlgControl; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }

    // Read by the visual managers.
    BOOL m_bIsDlgControl;        // some ancestor window is a dialog
    BOOL m_bVisualManagerStyle;  // the header is in a dialog drawn by the visual manager

protected:
    void PreSubclassWindow() override;
    void CommonInit();

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnCancelMode();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrintClient(CDC* pDC, UINT nFlags);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void RedrawAll();

    CMap<int, int, int, int> m_mapColumnsStatus;  // column -> +1 or -1
    BOOL m_bIsMousePressed;
    BOOL m_bPaintingDefault;  // the platform paints into the buffer (filter bar)
    BOOL m_bAscending;        // the direction OnDrawSortArrow draws
    int m_nHighlightedItem;
    BOOL m_bTracked;
    HFONT m_hFont;
};
