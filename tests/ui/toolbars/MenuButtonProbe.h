// A menu button (of any kind) whose inner state a test sets directly: the
// popup it shows, the part last clicked, the arrow and the menu mode.
#pragma once

#include "ui/toolbars/RuzaToolbarMenuButton.h"

template <class Base = CRuzaToolbarMenuButton>
class TMenuButtonProbe : public Base {
public:
    using Base::Base;
    void SetPopup(CRuzaPopupMenu* popup) { this->m_pPopupMenu = popup; }
    void SetClickedOnArrow(BOOL onArrow) { this->m_bClickedOnArrow = onArrow; }
    void SetDrawArrow(BOOL arrow) { this->m_bDrawArrow = arrow; }
    void SetMenuModeFlag(BOOL menuMode) { this->m_bMenuMode = menuMode; }
};

using CMenuButtonProbe = TMenuButtonProbe<>;
