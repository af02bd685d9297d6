// The layer's list view: the platform's list control with a header of the
// layer, sorting by column click through an overridable comparison, colour
// and font hooks per cell applied by custom drawing, and the visual
// manager's colours and border in the manager's look.
#pragma once

#include "afx/listctrl.h"
#include "ui/controls/RuzaHeaderCtrl.h"

class CRuzaListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CRuzaListCtrl)
public:
    CRuzaListCtrl();
    ~CRuzaListCtrl() override;

    // ---- overridable steps, in this order
    virtual CRuzaHeaderCtrl& GetHeaderCtrl() { return m_wndHeader; }
    // Sorts the items and shows the arrow on the column.
    virtual void Sort(int iColumn, BOOL bAscending = TRUE, BOOL bAdd = FALSE);
    // The order of two items by their item data: below 0, 0 or above 0.
    // The plain list takes every pair as equal.
    virtual int OnCompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn);
    virtual COLORREF OnGetCellTextColor(int nRow, int nColumn);
    virtual COLORREF OnGetCellBkColor(int nRow, int nColumn);
    // A font of the cell's own, NULL for the list's.
    virtual HFONT OnGetCellFont(int nRow, int nColumn, DWORD_PTR dwData = 0);
    // The header member takes over the list's header window.
    virtual void InitHeader();

    BOOL InitList();
    // The background colour: the visual manager's list brush in its look.
    COLORREF GetDefaultBkColor();
    int GetSortColumn() const { return m_iSortedColumn; }
    BOOL IsAscending() const { return m_bAscending; }
    // Set by a dialog, or by the owner before the window exists.
    void SetVisualManagerStyle(BOOL bOn) { m_bVisualManagerStyle = bOn; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    BOOL IsReportView() const { return (GetStyle() & LVS_TYPEMASK) == LVS_REPORT; }

protected:
    void PreSubclassWindow() override;
    static int CALLBACK CompareProc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSysColorChange();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bVisualManagerStyle;
    CRuzaHeaderCtrl m_wndHeader;
    int m_iSortedColumn;
    BOOL m_bAscending;
    HFONT m_hOldFont;  // put back after a cell drawn in a font of its own
};
