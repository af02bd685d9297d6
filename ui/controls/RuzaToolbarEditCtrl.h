// The edit of a toolbar edit box button: it tells its button when it is
// hot, lets Tab and Escape leave the toolbar, keeps the clipboard keys with
// Ctrl for itself, and shows the button's context menu.
#pragma once

#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaToolbarEditCtrlShared.h"

class CRuzaToolbarEditBoxButton;

class CRuzaToolbarEditCtrl : public CRuzaEdit {
public:
    explicit CRuzaToolbarEditCtrl(CRuzaToolbarEditBoxButton& button);
    ~CRuzaToolbarEditCtrl() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);

private:
    CRuzaToolbarEditBoxButton& m_buttonEdit;
    BOOL m_bTracked;  // a mouse-leave notice is asked for

protected:
    DECLARE_MESSAGE_MAP()
};
