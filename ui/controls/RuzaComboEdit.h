// The edit over an editable toolbar combo box: it tells its button when it
// is hot and when its text changes, hands Enter to the combo's owner as the
// button's command, passes the list keys to an open list, lets Tab and
// Escape leave the toolbar, paints the button's prompt while empty and
// unfocused, and shows the button's context menu.
#pragma once

#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaToolbarEditCtrlShared.h"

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

private:
    CRuzaToolbarComboBoxButton& m_buttonCombo;
    BOOL m_bTracked;  // a mouse-leave notice is asked for

protected:
    afx_msg BOOL OnChange();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The prompt is shown: no text, a button prompt, not the focus.
    BOOL ShowsButtonPrompt() const;
    void PaintButtonPrompt(CDC& dc);
    // The keys of an existing list (step 2 of the key handling): TRUE when
    // taken.
    BOOL RouteListKey(const MSG& msg, HWND hwndList);
};
