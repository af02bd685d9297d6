// The edit of a toolbar edit box button: it tells its button when it is
// hot, lets Tab and Escape leave the toolbar, keeps the clipboard keys with
// Ctrl for itself, and shows the button's context menu.
#pragma once

#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaToolbarEditCtrlShared.h"

class CRuzaToolbarEditBoxButton;

class CRuzaToolbarEditCtrl : public CRuzaEdit {
    RUZA_TOOLBAR_BUTTON_EDIT_MEMBERS(CRuzaToolbarEditCtrl, CRuzaToolbarEditBoxButton, m_buttonEdit)

protected:
    DECLARE_MESSAGE_MAP()
};
