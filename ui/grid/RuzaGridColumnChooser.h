// The floating window that lists the grid's hidden columns.
#pragma once

#include "afx/docview.h"
#include "ui/grid/RuzaGridColumnListBox.h"

class CRuzaGridColumnsInfo;
class CRuzaGridCtrl;

class CRuzaGridColumnChooser : public CMiniFrameWnd {
    DECLARE_DYNAMIC(CRuzaGridColumnChooser)
public:
    explicit CRuzaGridColumnChooser(CRuzaGridColumnsInfo& columns);
    // Clears the owner grid's pointer to the chooser.
    ~CRuzaGridColumnChooser() override;

    // The floating frame at a screen rectangle, for the grid.
    virtual BOOL Create(CRuzaGridCtrl* pGrid, const RECT& rect, CWnd* pParent);
    // Refills the list with the hidden columns.
    void UpdateList();
    // The window's width less a scroll bar; 0 without a window.
    int GetListWidth();

    CRuzaGridColumnsInfo& GetColumnsInfo() const { return m_wndList.GetColumns(); }
    CRuzaGridColumnListBox& GetList() { return m_wndList; }
    BOOL IsListEmpty() const { return m_bIsEmpty; }
    const CString& GetEmptyText() const { return m_strEmptyText; }
    // The text painted while no column is hidden.
    CString GetShownEmptyText() const;

    BOOL m_bVisualManagerStyle;  // drawn in the visual manager's style

    // Keeps a window rectangle inside the work area of its nearest monitor.
    static CRect ClampToWorkArea(const CRect& rect);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CRuzaGridColumnListBox m_wndList;
    CRuzaGridCtrl* m_pOwnerGrid;
    BOOL m_bIsEmpty;
    CString m_strEmptyText;
};
