/*
 * Asks for a toolbar name and enables OK only while that name is not empty, checked at opening and
 * on each edit update.
 */
#include "ui/customize/ToolbarNameDlg.h"

#include "afx/app.h"
#include "res/ruza_customize.h"

BEGIN_MESSAGE_MAP(CToolbarNameDlg, CDialog)
    ON_CONTROL(EN_UPDATE, IDC_RUZA_TOOLBAR_NAME, &CToolbarNameDlg::OnUpdateToolbarName)
END_MESSAGE_MAP()

CToolbarNameDlg::CToolbarNameDlg(CWnd* parent) : CDialog(IDD_RUZA_TOOLBAR_NAME, parent) {}

void CToolbarNameDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOk);
    DDX_Text(pDX, IDC_RUZA_TOOLBAR_NAME, m_strToolbarName);
}

BOOL CToolbarNameDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_btnOk, so the button must not be used
    // before it.
    CDialog::OnInitDialog();
    CWnd* main = AfxGetMainWnd();
    if (main != NULL && main->GetSafeHwnd() != NULL && (main->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty());
    return TRUE;
}

void CToolbarNameDlg::OnUpdateToolbarName() {
    // Pulls the edit's current text into m_strToolbarName first; otherwise the test below would
    // judge the previous name.
    UpdateData();
    m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty());
}
