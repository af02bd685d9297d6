// The grid's find dialog.
#pragma once

#include "afx/commdlg.h"

class CRuzaGridCtrl;

class CRuzaGridFindDlg : public CFindReplaceDialog {
public:
    explicit CRuzaGridFindDlg(CRuzaGridCtrl* pOwnerGrid = NULL) : m_pOwnerGrid(pOwnerGrid) {}
    // Clears the owner grid's pointer to the dialog.
    ~CRuzaGridFindDlg() override;

    CRuzaGridCtrl* m_pOwnerGrid;
};
