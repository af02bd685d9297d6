// A document/view view whose whole client area is one grid; it prints the
// grid through the view's print chain, the grid laying out the pages.
#pragma once

#include "afx/docview.h"

class CRuzaGridCtrl;

class CRuzaGridView : public CView {
    DECLARE_DYNCREATE(CRuzaGridView)
public:
    CRuzaGridView();
    ~CRuzaGridView() override;

    CRuzaGridCtrl* GetGridCtrl() const { return m_pWndGridCtrl; }

    // The grid the view shows; a derived view returns a grid subclass.
    virtual CRuzaGridCtrl* CreateGrid();

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The last display row a print job covers (0 for fewer than two rows).
    int GetLastPrintRow() const;

    CRuzaGridCtrl* m_pWndGridCtrl;  // owned
};
