#include "ui/grid/RuzaGridFindDlg.h"

#include "ui/grid/RuzaGridCtrl.h"

CRuzaGridFindDlg::~CRuzaGridFindDlg() {
    if (m_pOwnerGrid != NULL) m_pOwnerGrid->m_finding.ForgetDialog();
}
