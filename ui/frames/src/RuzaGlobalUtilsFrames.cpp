// The layer's operations that know the frame kinds: a window's dock manager
// and a frame's forced re-layout.
#include "ui/foundation/RuzaGlobalUtils.h"

#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaOleCntrFrameWnd.h"
#include "ui/frames/RuzaOleDocIPFrameWnd.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"

// The climb goes on only through mini frames without a manager of their own. A window that is no
// known frame kind, such as a control inside a frame, ends it with nullptr at once.
CRuzaDockManager* CRuzaGlobalUtils::GetDockManager(CWnd* window) {
    while (window != nullptr) {
        if (CRuzaFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaFrameWnd, window))
            return frame->GetDockManager();
        if (CRuzaMDIFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, window))
            return frame->GetDockManager();
        if (CRuzaOleIPFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaOleIPFrameWnd, window))
            return frame->GetDockManager();
        if (CRuzaOleDocIPFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaOleDocIPFrameWnd, window))
            return frame->GetDockManager();
        if (CRuzaMDIChildWnd* frame = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, window))
            return frame->GetDockManager();
        // A dialog has no dock manager here. When it is the main window, the member
        // dialogMainWindow is set as a side effect that outlasts the call.
        if (IsDialogWindow(window)) {
            if (IsMainWindow(window->GetSafeHwnd()))
                dialogMainWindow = TRUE;
            return nullptr;
        }
        if (CRuzaOleCntrFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaOleCntrFrameWnd, window))
            return frame->GetDockManager();
        CRuzaMiniFrameWnd* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, window);
        if (miniFrame == nullptr)
            return nullptr;
        if (miniFrame->m_pDockManager != nullptr)
            return miniFrame->m_pDockManager;
        // FromHandlePermanent gives null for a handle that no lasting CWnd holds, and the loop
        // then ends with nullptr.
        window = useMiniFrameOwnerHandle ? CWnd::FromHandlePermanent(miniFrame->m_hWndOwner) : miniFrame->GetParent();
    }
    return nullptr;
}

void CRuzaGlobalUtils::ForceAdjustLayout(CRuzaDockManager* manager, BOOL force, BOOL evenIfHidden,
                                         BOOL frameChanged) {
    // Either the caller's force or the global m_bForceAdjustLayout is enough to go on.
    if (manager == nullptr || (!force && !CRuzaDockManager::m_bForceAdjustLayout))
        return;
    CFrameWnd* frame = manager->GetDockSiteFrameWnd();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return;
    if (!frame->IsWindowVisible() && !evenIfHidden)
        return;
    // Set before the resizes below and cleared after them, so code running inside their size
    // messages can read it.
    if (frame->IsKindOf(RUNTIME_CLASS(CRuzaFrameWnd)) || frame->IsKindOf(RUNTIME_CLASS(CRuzaMDIFrameWnd)))
        frameWasMaximized = (frame->GetStyle() & WS_MAXIMIZE) != 0;

    CRect rect;
    frame->GetWindowRect(rect);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    frame->SendMessage(WM_SETREDRAW, FALSE);
    // Setting an unchanged size brings no WM_SIZE, so the frame grows by a pixel and shrinks back:
    // 800 by 600 becomes 801 by 601, then 800 by 600. Redraw is off meanwhile, and the final
    // RedrawWindow paints the result.
    frame->SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height() + 1, flags);
    frame->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), flags);
    frame->SendMessage(WM_SETREDRAW, TRUE);
    // SWP_FRAMECHANGED has the non-client area computed again though neither size nor position
    // changes.
    if (frameChanged)
        frame->SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    frameWasMaximized = FALSE;
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
