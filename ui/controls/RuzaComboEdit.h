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
    RUZA_TOOLBAR_BUTTON_EDIT_MEMBERS(CRuzaComboEdit, CRuzaToolbarComboBoxButton, m_buttonCombo)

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
