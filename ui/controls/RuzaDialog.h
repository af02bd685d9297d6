// The dialog base of the layer.
#pragma once

#include "afx/dialog.h"

class CRuzaDialog : public CDialog {
    DECLARE_DYNAMIC(CRuzaDialog)
public:
    CRuzaDialog();
    explicit CRuzaDialog(UINT templateId, CWnd* parent = NULL);
    ~CRuzaDialog() override = default;

    // The dialog draws through the visual manager.
    BOOL m_bVisualManagerStyle;

protected:
    // A dialog that is the application's main window re-reads the system
    // data on resume.
    afx_msg LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
