// The floating window that lists the grid's hidden columns.
#pragma once

#include "afx/docview.h"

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

    CRuzaGridColumnsInfo& GetColumnsInfo() const { return m_Columns; }

    BOOL m_bVisualManagerStyle;  // drawn in the visual manager's style

protected:
    CRuzaGridColumnsInfo& m_Columns;
    CRuzaGridCtrl* m_pOwnerGrid;
};
