/*
 * Keeps an explicit menu animation type and replaces kFollowSystem by the system's settings, 0
 * meaning no animation.
 */
#include "ui/toolbars/RuzaDisableMenuAnimation.h"

#include "ui/foundation/RuzaSystemData.h"

int CRuzaDisableMenuAnimation::Resolve(int animationType) {
    if (animationType != kFollowSystem)
        return animationType;
    const CRuzaSystemData& data = GetGlobalData();
    if (!data.menuAnimation)
        return 0;
    return data.menuFade ? 3 : 2;
}
