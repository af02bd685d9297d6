// The sample's dialog: asks for a name.
#pragma once

#include "afx/afx.h"

class CNameDialog : public CDialog {
public:
    explicit CNameDialog(CWnd* pParent = nullptr);
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
