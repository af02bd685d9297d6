#include "ui/frames/RuzaOleDocIPFrameWnd.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaPopupMenu.h"

IMPLEMENT_DYNCREATE(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)

CRuzaOleDocIPFrameWnd::CRuzaOleDocIPFrameWnd() {
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaOleDocIPFrameWnd::OnToolbarContextMenu)
    ON_WM_ACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CRuzaOleDocIPFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    const CRuzaWindowGuard guard(this);
    COleDocIPFrameWnd::OnActivate(state, other, minimized);
    if (!guard.IsAlive()) return;
    if (state == WA_INACTIVE && CRuzaPopupMenu::m_pActivePopupMenu != NULL &&
        ::IsWindow(CRuzaPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
        CRuzaPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
    if (!guard.IsAlive()) return;
    if (state == WA_CLICKACTIVE) UpdateWindow();
    RuzaOleFrameOnActivate(this, m_hwndPrevActiveFrame, state != WA_INACTIVE);
}

void CRuzaOleDocIPFrameWnd::OnDestroy() {
    if (CRuzaPopupMenu::m_pActivePopupMenu != NULL && ::IsWindow(CRuzaPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
        CRuzaPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
    RuzaOleFrameOnDestroy(this, m_hwndPrevActiveFrame);
    if (m_hAccelTable != NULL) {
        ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = NULL;
    }
    m_dockManager.m_pParentWnd = NULL;
    RuzaOleFrameDestroyChildren(this);
    COleDocIPFrameWnd::OnDestroy();
}

