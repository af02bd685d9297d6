// The edit over an editable toolbar combo box: it tells its button when it
// is hot and when its text changes, hands Enter to the combo's owner as the
// button's command, and shows the button's context menu.
#pragma once

#include "ui/controls/RuzaEdit.h"

class CRuzaToolbarComboBoxButton;

class CRuzaComboEdit : public CRuzaEdit {
public:
    explicit CRuzaComboEdit(CRuzaToolbarComboBoxButton& button);
    ~CRuzaComboEdit() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg BOOL OnChange();
    DECLARE_MESSAGE_MAP()

private:
    CRuzaToolbarComboBoxButton& m_buttonCombo;
    BOOL m_bTracked;  // a mouse-leave notice is asked for
};
