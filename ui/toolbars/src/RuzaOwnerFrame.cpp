// The owner frame of a window: a floating frame leads on to the window it
// stores as its owner.
#include "ui/foundation/RuzaSystemData.h"

#include "ui/toolbars/RuzaDockPlaces.h"

CWnd* GetOwnerFrameWnd(CWnd* window) {
    if (window == NULL || window->GetSafeHwnd() == NULL) return NULL;
    // A floating frame leads to the window it stores as its owner.
    auto next = [](CWnd* w) -> CWnd* {
        if (const CRuzaFloatFrame* floatFrame = CRuzaFloatFrame::FromWnd(w))
            return CWnd::FromHandlePermanent(floatFrame->GetFloatOwnerHwnd());
        return w->GetParent();
    };
    for (CWnd* w = next(window); w != NULL; w = next(w))
        if (w->IsFrameWnd()) return w;
    return NULL;
}
