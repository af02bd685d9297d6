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
};
