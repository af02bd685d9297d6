// Switches the popup menus' opening animation off for a scope: menus opened
// from the keyboard or moved to from an open menu appear at once.
#pragma once

#include "ui/toolbars/RuzaPopupMenu.h"

class CRuzaDisableMenuAnimation {
public:
    // "Follow the system" setting of the animation type.
    static constexpr int kFollowSystem = 999;

    // Saves the animation type as it is set, then switches animation off.
    CRuzaDisableMenuAnimation() : m_nSavedAnimationType(CRuzaPopupMenu::m_AnimationType) {
        CRuzaPopupMenu::m_AnimationType = 0;
    }
    // Puts back the saved setting itself: a saved 999 stays 999, so a later
    // change of the system's menu settings is still followed.
    ~CRuzaDisableMenuAnimation() { CRuzaPopupMenu::m_AnimationType = m_nSavedAnimationType; }

    CRuzaDisableMenuAnimation(const CRuzaDisableMenuAnimation&) = delete;
    CRuzaDisableMenuAnimation& operator=(const CRuzaDisableMenuAnimation&) = delete;

    // The animation a type stands for now: 999 is fade when the system
    // animates and fades menus, slide when it only animates them, else none.
    static int Resolve(int animationType);

private:
    int m_nSavedAnimationType;
};
