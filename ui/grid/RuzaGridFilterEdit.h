// One search edit of the grid's filter bar, over its column: what is typed
// becomes the column's filter text; Escape empties it, then every edit;
// Tab moves between the edits.
#pragma once

#include "ui/controls/RuzaEdit.h"

class CRuzaGridCtrl;

class CRuzaGridFilterEdit : public CRuzaEdit {
    DECLARE_DYNAMIC(CRuzaGridFilterEdit)
public:
    CRuzaGridFilterEdit(CRuzaGridCtrl* pGrid, int nColumn);
    ~CRuzaGridFilterEdit() override;

    int GetColumn() const { return m_nColumn; }

protected:
    afx_msg BOOL OnChange();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaGridCtrl* m_pGrid;  // the owning grid
    int m_nColumn;           // its column
};
