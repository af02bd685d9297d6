// Asks for a toolbar's name: OK is enabled only while the name is not
// empty.
#pragma once

#include "afx/ctrls.h"
#include "afx/dialog.h"

class CToolbarNameDlg : public CDialog {
public:
    explicit CToolbarNameDlg(CWnd* parent = NULL);

    CString m_strToolbarName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnUpdateToolbarName();
    DECLARE_MESSAGE_MAP()

private:
    CButton m_btnOk;
};
