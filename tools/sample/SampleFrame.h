// The sample's main window: a menu, and a text area that fills it.
#pragma once

#include "afx/afx.h"

class CSampleFrame : public CFrameWnd {
public:
    CSampleFrame() = default;
    CEdit& Text() { return m_edit; }
    // The name the dialog was last closed with (OK).
    const CString& LastName() const { return m_strName; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnFileName();
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_edit;
    CString m_strName;
};
