// The owner frame of a window: a mini frame leads on to the window it stores
// as its owner.
#include "ui/foundation/RuzaSystemData.h"

#include "ui/docking/RuzaMiniFrameWnd.h"

CWnd* GetOwnerFrameWnd(CWnd* window) {
    if (window == NULL || window->GetSafeHwnd() == NULL) return NULL;
    // A mini frame leads to the window it stores as its owner.
    auto next = [](CWnd* w) -> CWnd* {
        if (w->IsKindOf(RUNTIME_CLASS(CRuzaMiniFrameWnd)))
            return CWnd::FromHandlePermanent(((CRuzaMiniFrameWnd*)w)->m_hWndOwner);
        return w->GetParent();
    };
    for (CWnd* w = next(window); w != NULL; w = next(w))
        if (w->IsFrameWnd()) return w;
    return NULL;
}
