// The popup menu window that shows a calculator under an edit: made by the
// edit's calculator browse with the number in the edit's text. "=" writes
// the result back and closes it; Escape or a press elsewhere closes it
// without writing; the focus goes back to the edit.
#pragma once

#include "ui/controls/RuzaCalculator.h"
#include "ui/toolbars/RuzaPopupMenu.h"

class CRuzaEdit;

class CRuzaCalculatorPopup : public CRuzaPopupMenu {
    DECLARE_DYNAMIC(CRuzaCalculatorPopup)
public:
    // The popup frame deletes itself with its window after a successful
    // Create; after a failed one the caller deletes it.
    CRuzaCalculatorPopup(double value, UINT commandId, CRuzaEdit* edit);
    ~CRuzaCalculatorPopup() override;

    CRuzaPopupMenuBar* GetMenuBar() override { return &m_wndCalculator; }
    // A floating copy of the calculator in the frame; NULL when it cannot
    // be created.
    CRuzaToolBar* CreateTearOffBar(CFrameWnd* mainFrame, UINT id, LPCTSTR name) override;
    // Sized from the calculator and kept on the screen.
    void RecalcLayout(BOOL notify = TRUE) override;

    CRuzaCalculator& GetCalculator() { return m_wndCalculator; }
    // The edit goes before the popup: the calculator forgets it.
    void DetachEdit() { m_wndCalculator.m_pHostEdit = NULL; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT type, int cx, int cy);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CRuzaCalculator m_wndCalculator;
    BOOL m_bCalcCreateFailed = FALSE;  // WM_CREATE answered -1: the caller deletes
};
