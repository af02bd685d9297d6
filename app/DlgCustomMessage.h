// The message at the end of a repair run: the target folder as a link that
// opens it.
#pragma once

#include "afx/afx.h"
#include "app/MyStatic.h"

class CDlgCustomMessage : public CDialog {
    DECLARE_DYNAMIC(CDlgCustomMessage)
public:
    CDlgCustomMessage();

    BOOL OnInitDialog() override;

    // Set by the caller before DoModal.
    CString m_strFolder;
    // The message's text in place of the template's; empty keeps it.
    CString m_strText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnFolderLink();
    DECLARE_MESSAGE_MAP()

private:
    CMyStatic m_wndFolder;
};
