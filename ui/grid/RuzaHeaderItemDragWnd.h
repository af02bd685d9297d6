// The small popup that shows a header item while it is dragged.
#pragma once

#include "afx/afx.h"

class CRuzaGridCtrl;

class CRuzaHeaderItemDragWnd : public CWnd {
    DECLARE_DYNAMIC(CRuzaHeaderItemDragWnd)
public:
    CRuzaHeaderItemDragWnd();
    ~CRuzaHeaderItemDragWnd() override;

    // The hidden popup over the column's header item (sized to the name
    // for an item of the group-by box or the chooser).
    virtual BOOL Create(CRuzaGridCtrl* pGrid, int nColumn);

    CRuzaGridCtrl* m_pGrid;  // the grid whose item is dragged
    int m_nColumn;           // -1: none
    BOOL m_bOverTarget;      // the cursor is over a place that takes the item

protected:
    // The window deletes its object; the grid forgets it first.
    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()
};
