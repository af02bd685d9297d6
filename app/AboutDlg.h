// The about box: product name, version and the product's links on white.
#pragma once

#include "afx/afx.h"
#include "afx/ctrls.h"
#include "app/MyStatic.h"

// Answers its controls' colour requests with one white brush and opens the product's addresses
// through the shell when their texts are clicked.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnHomePage();
    afx_msg void OnContactSales();
    afx_msg void OnContactSupport();
    afx_msg void OnVersion() {}
    DECLARE_MESSAGE_MAP()

private:
    // OnCtlColor hands out this brush's handle, so it must live as long as the window.
    CBrush m_brushWhite;
    CStatic m_wndVersion;
    CMyStatic m_wndHomePage;
    CMyStatic m_wndSales;
    CMyStatic m_wndSupport;
};
