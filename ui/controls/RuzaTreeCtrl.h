// The layer's tree control: the platform's tree with the active visual
// manager's colours (background, text, lines and per-item colours through
// custom drawing) and its control border. Without the visual manager's
// look it is the platform's tree.
#pragma once

#include "afx/commonctrls.h"

class CRuzaTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CRuzaTreeCtrl)
public:
    CRuzaTreeCtrl() = default;
    ~CRuzaTreeCtrl() override = default;

    // Takes the tree's colours from the visual manager (its own defaults
    // without the manager's look) and redraws it with its frame.
    void UpdateColors();
    // Set by a dialog, or by the owner before the window exists.
    void SetVisualManagerStyle(BOOL bOn) { m_bVisualManagerStyle = bOn; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }

    // The non-client border of a tree or list control in the visual
    // manager's look, for WM_NCPAINT and WM_PRINT.
    static void DrawVisualManagerNcBorder(CWnd* pControl, BOOL bVisualManagerStyle);
    static LRESULT PrintVisualManagerBorder(CWnd* pControl, BOOL bVisualManagerStyle, CDC* pDC, UINT nFlags,
                                            LRESULT lDefaultResult);

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bVisualManagerStyle = FALSE;
};
