// The small popup that shows a header item while it is dragged.
#pragma once

#include "afx/afx.h"

class CRuzaGridCtrl;

class CRuzaHeaderItemDragWnd : public CWnd {
    DECLARE_DYNAMIC(CRuzaHeaderItemDragWnd)
public:
    CRuzaHeaderItemDragWnd();
    ~CRuzaHeaderItemDragWnd() override;

    CRuzaGridCtrl* m_pGrid;  // the grid whose item is dragged
    int m_nColumn;           // -1: none
    BOOL m_bOverTarget;      // the cursor is over a place that takes the item
};
