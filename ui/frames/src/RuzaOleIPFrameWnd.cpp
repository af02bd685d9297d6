#include "ui/frames/RuzaOleIPFrameWnd.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaPopupMenu.h"

IMPLEMENT_DYNCREATE(CRuzaOleIPFrameWnd, COleIPFrameWnd)

CRuzaOleIPFrameWnd::CRuzaOleIPFrameWnd() {
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaOleIPFrameWnd, COleIPFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaOleIPFrameWnd::OnToolbarContextMenu)
    ON_WM_ACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CRuzaOleIPFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    const CRuzaWindowGuard guard(this);
    COleIPFrameWnd::OnActivate(state, other, minimized);
    if (!guard.IsAlive()) return;
    if (state == WA_INACTIVE && CRuzaPopupMenu::m_pActivePopupMenu != NULL &&
        ::IsWindow(CRuzaPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
        CRuzaPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
    if (!guard.IsAlive()) return;
    if (state == WA_CLICKACTIVE) UpdateWindow();
    RuzaOleFrameOnActivate(this, m_hwndPrevActiveFrame, state != WA_INACTIVE);
}

void CRuzaOleIPFrameWnd::OnDestroy() {
    if (CRuzaPopupMenu::m_pActivePopupMenu != NULL && ::IsWindow(CRuzaPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
        CRuzaPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
    RuzaOleFrameOnDestroy(this, m_hwndPrevActiveFrame);
    if (m_hAccelTable != NULL) {
        ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = NULL;
    }
    m_dockManager.m_pParentWnd = NULL;
    RuzaOleFrameDestroyChildren(this);
    COleIPFrameWnd::OnDestroy();
}


void RuzaOleFrameOnActivate(CFrameWnd* frame, HWND& previous, BOOL active) {
    CWnd*& global = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (active) {
        // Activated again while it holds the global: it keeps what it
        // replaced; it never remembers itself.
        if (global != frame) previous = global != NULL ? global->GetSafeHwnd() : NULL;
        global = frame;
        return;
    }
    if (global == frame) {
        global = previous != NULL && ::IsWindow(previous)
                     ? DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(previous))
                     : NULL;
    }
}

void RuzaOleFrameOnDestroy(CFrameWnd* frame, HWND& previous) {
    RuzaOleFrameOnActivate(frame, previous, FALSE);
    previous = NULL;
}

void RuzaOleFrameDestroyChildren(CFrameWnd* frame) {
    const HWND hwnd = frame->GetSafeHwnd();
    // Collected first: a window destroyed may take others with it.
    CArray<HWND, HWND> children;
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
        children.Add(child);
    for (int i = 0; i < children.GetSize(); ++i)
        if (::IsWindow(children[i]) && ::GetParent(children[i]) == hwnd) ::DestroyWindow(children[i]);
}
