// An entry of the chevron's "Add or Remove Buttons" sub-menus, and its
// one-row/two-rows entry (command -20): it acts on the class-wide target
// toolbar.
#pragma once

#include "ui/toolbars/RuzaToolbarMenuButton.h"

class CRuzaToolBar;

class CRuzaCustomizeMenuButton : public CRuzaToolbarMenuButton {
    DECLARE_DYNCREATE(CRuzaCustomizeMenuButton)
public:
    CRuzaCustomizeMenuButton() = default;
    CRuzaCustomizeMenuButton(UINT command, HMENU menu, int image, LPCTSTR text = NULL, BOOL userImage = FALSE)
        : CRuzaToolbarMenuButton(command, menu, image, text, userImage) {}
    ~CRuzaCustomizeMenuButton() override = default;

    // The toolbar the entries act on; not owned, NULL when none.
    static CRuzaToolBar* m_pWndToolBar;
};
