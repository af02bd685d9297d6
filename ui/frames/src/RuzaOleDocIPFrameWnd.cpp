#include "ui/frames/RuzaOleDocIPFrameWnd.h"

#include "afx/preview.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaFrameForwarding.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"

IMPLEMENT_DYNCREATE(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)

// Bound to itself as its twin is: without a dock-site frame the dock
// manager's layout calls would do nothing.
CRuzaOleDocIPFrameWnd::CRuzaOleDocIPFrameWnd() : m_Impl(this) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_dockManager.Create(this);
}

RUZA_OLE_FRAME_MESSAGE_MAP(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)

RUZA_OLE_FRAME_HANDLERS(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)

void CRuzaOleDocIPFrameWnd::RecalcLayout(BOOL bNotify) {
    COleDocIPFrameWnd::RecalcLayout(bNotify);
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    m_dockManager.RecalcFrameLayout(bNotify);
    RuzaOleFramePlacePreview(this, m_dockManager);
    m_bInRecalcLayout = FALSE;
}

void CRuzaOleDocIPFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    const CRuzaWindowGuard guard(this);
    COleDocIPFrameWnd::OnActivate(state, other, minimized);
    if (!guard.IsAlive()) return;
    if (state == WA_INACTIVE) {
        m_Impl.DeactivateMenu();
        if (CRuzaPopupMenu::m_pActivePopupMenu != NULL && ::IsWindow(CRuzaPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
            CRuzaPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
        if (!guard.IsAlive()) return;
    }
    if (state == WA_CLICKACTIVE) UpdateWindow();
    if (state != WA_INACTIVE) m_sizeFrame = GetGlobalUtils().GetWindowFrameSize(this);
    RuzaOleFrameOnActivate(this, m_hwndPrevActiveFrame, state != WA_INACTIVE);
}
