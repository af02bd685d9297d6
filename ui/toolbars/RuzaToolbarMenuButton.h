// A toolbar or menu item that opens a popup menu.
#pragma once

#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaPopupMenu;

class CRuzaToolbarMenuButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CRuzaToolbarMenuButton)
public:
    CRuzaToolbarMenuButton();
    CRuzaToolbarMenuButton(UINT id, HMENU menu, int image, LPCTSTR text = NULL, BOOL userImage = FALSE);
    ~CRuzaToolbarMenuButton() override = default;

    // The button's popup exists.
    BOOL IsDroppedDown() const override { return m_pPopupMenu != NULL; }
    // TRUE except for the system-menu button of a maximised MDI child.
    virtual BOOL IsRegularMenuButton() const { return TRUE; }
    CRuzaPopupMenu* GetPopupMenu() const { return m_pPopupMenu; }
    BOOL IsMenuOpensDown() const { return m_bMenuOpensDown; }

    CRuzaPopupMenu* m_pPopupMenu;
    HMENU m_hMenu;
    // The sub-menu opens downward (its arrow is then the down glyph).
    BOOL m_bMenuOpensDown;
};
