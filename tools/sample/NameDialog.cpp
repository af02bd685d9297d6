/*
 * Moves the name between m_strName and the IDC_NAME control in the dialog's data exchange.
 */
#include "tools/sample/NameDialog.h"
#include "tools/sample/sample_ids.h"

CNameDialog::CNameDialog(CWnd* pParent) : CDialog(IDD_NAME, pParent) {}

void CNameDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
}
