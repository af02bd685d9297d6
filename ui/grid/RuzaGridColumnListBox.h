// The chooser's list of hidden columns: owner-drawn entries that carry the
// column index and show its current name; pressing one starts a header
// drag of that column back into the grid.
#pragma once

#include "afx/lbcombo.h"

class CRuzaGridColumnsInfo;

class CRuzaGridColumnListBox : public CListBox {
    DECLARE_DYNAMIC(CRuzaGridColumnListBox)
public:
    explicit CRuzaGridColumnListBox(CRuzaGridColumnsInfo& columns);
    ~CRuzaGridColumnListBox() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

    // The entries' height: the grid font's height plus the frame.
    int GetEntryHeight();
    // The list's width for the caption's text and every column name.
    int CalcWidth(const CString& strCaption);
    // One entry per hidden column, in index order.
    void FillHiddenColumns();

    CRuzaGridColumnsInfo& GetColumns() const { return m_Columns; }
    // Background and entries drawn by the look.
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    void SetVisualManagerStyle(BOOL bVMStyle) { m_bVisualManagerStyle = bVMStyle; }

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaGridColumnsInfo& m_Columns;
    BOOL m_bVisualManagerStyle;
    COLORREF m_clrText;  // the look's entry text colour; -1: the system's
};
