// The grid's find dialog: the platform's find dialog, drawn in the
// application's look (background, controls and caption) when the layer's
// dialogs follow the look, as the layer's own dialogs do.
#pragma once

#include "afx/commdlg.h"
#include "ui/toolbars/RuzaDlgImpl.h"

class CRuzaGridCtrl;

class CRuzaGridFindDlg : public CFindReplaceDialog {
public:
    explicit CRuzaGridFindDlg(CRuzaGridCtrl* pOwnerGrid = NULL) : m_pOwnerGrid(pOwnerGrid), m_Impl(*this) {}
    // Clears the owner grid's pointer to the dialog.
    ~CRuzaGridFindDlg() override;

    // Its background, controls and caption are drawn by the look.
    BOOL IsVisualManagerStyle() const { return m_Impl.IsVisualManagerStyle(); }

    CRuzaGridCtrl* m_pOwnerGrid;

protected:
    afx_msg LRESULT OnInitFindDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnNcMouseMove(UINT hit, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT hit, CPoint point);
    afx_msg void OnNcLButtonUp(UINT hit, CPoint point);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // The look's drawing of the dialog, as the layer's dialogs embed it.
    CRuzaDlgImpl m_Impl;
};
