// Switches the popup menus' opening animation off for a scope and puts the
// raw setting back afterwards, so that "follow the system" survives.
#pragma once

#include "ui/toolbars/RuzaPopupMenu.h"

class CRuzaDisableMenuAnimation {
public:
    CRuzaDisableMenuAnimation() : m_saved(CRuzaPopupMenu::m_AnimationType) {
        CRuzaPopupMenu::m_AnimationType = CRuzaPopupMenu::NO_ANIMATION;
    }
    ~CRuzaDisableMenuAnimation() { Restore(); }
    // Puts the setting back early; the destructor then does nothing.
    void Restore() {
        if (m_restored) return;
        CRuzaPopupMenu::m_AnimationType = m_saved;
        m_restored = TRUE;
    }
    CRuzaDisableMenuAnimation(const CRuzaDisableMenuAnimation&) = delete;
    CRuzaDisableMenuAnimation& operator=(const CRuzaDisableMenuAnimation&) = delete;

private:
    CRuzaPopupMenu::ANIMATION_TYPE m_saved;
    BOOL m_restored = FALSE;
};
