#include "ui/frames/RuzaOleDocIPFrameWnd.h"

#include "afx/preview.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <cwctype>

IMPLEMENT_DYNCREATE(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)

// Bound to itself as its twin is: without a dock-site frame the dock
// manager's layout calls would do nothing.
CRuzaOleDocIPFrameWnd::CRuzaOleDocIPFrameWnd() : m_Impl(this) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_dockManager.Create(this);
}

BEGIN_MESSAGE_MAP(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)
    ON_WM_MENUCHAR()
    ON_WM_ACTIVATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaOleDocIPFrameWnd::OnIdleUpdateCmdUI)
    ON_REGISTERED_MESSAGE(VERUDAVODU_CREATE, &CRuzaOleDocIPFrameWnd::OnCreateUserToolbar)
    ON_REGISTERED_MESSAGE(VERUDAVODU_DELETE, &CRuzaOleDocIPFrameWnd::OnDeleteUserToolbar)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaOleDocIPFrameWnd::OnToolbarContextMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CRuzaOleDocIPFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CRuzaOleDocIPFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, &CRuzaOleDocIPFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CRuzaOleDocIPFrameWnd::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CRuzaOleDocIPFrameWnd::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_REBAR, &CRuzaOleDocIPFrameWnd::OnBarCheck)
END_MESSAGE_MAP()

BOOL CRuzaOleDocIPFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    m_Impl.m_pDockManager = &m_dockManager;
    return COleDocIPFrameWnd::PreCreateWindow(cs);
}

BOOL CRuzaOleDocIPFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                                   CCreateContext* pContext) {
    m_Impl.m_nIDDefaultResource = nIDResource;
    m_Impl.LoadToolbarParameters();
    return COleDocIPFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

BOOL CRuzaOleDocIPFrameWnd::OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd*) {
    return RuzaOleFrameTakeOverContainer(this, pWndFrame);
}

void CRuzaOleDocIPFrameWnd::RecalcLayout(BOOL bNotify) {
    COleDocIPFrameWnd::RecalcLayout(bNotify);
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    m_dockManager.RecalcFrameLayout(bNotify);
    RuzaOleFramePlacePreview(this, m_dockManager);
    m_bInRecalcLayout = FALSE;
}

void CRuzaOleDocIPFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    m_dockManager.SetPrintPreviewMode(bPreview, pState);
    COleDocIPFrameWnd::OnSetPreviewMode(bPreview, pState);
    RecalcLayout(TRUE);
}

BOOL CRuzaOleDocIPFrameWnd::OnShowPopupMenu(CRuzaPopupMenu* menu) {
    if (!CRuzaFrameImpl::OnShowPopupMenu(menu)) return FALSE;
    if (menu != NULL && menu->IsShown()) return TRUE;  // shown again
    return OnShowingPopupMenu(menu);
}

BOOL CRuzaOleDocIPFrameWnd::OnShowCustomizePane(CRuzaPopupMenu* menu, UINT toolbarId) {
    m_Impl.AddDefaultButtonsToCustomizePane(menu, toolbarId);
    return TRUE;
}

BOOL CRuzaOleDocIPFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (COleDocIPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_dockManager.ProcessControlBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo);
}

void CRuzaOleDocIPFrameWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (!CRuzaFrameImpl::RunContextHelp(this, dwData, m_bContextHelp)) COleDocIPFrameWnd::WinHelp(dwData, nCmd);
}

void CRuzaOleDocIPFrameWnd::HtmlHelp(DWORD_PTR dwData, UINT nCmd) {
    if (!CRuzaFrameImpl::RunContextHelp(this, dwData, m_bContextHelp)) COleDocIPFrameWnd::HtmlHelp(dwData, nCmd);
}

BOOL CRuzaOleDocIPFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int result = RuzaOleFrameCommand(m_Impl, wParam);
    if (result >= 0) return result;
    return COleDocIPFrameWnd::OnCommand(wParam, lParam);
}

BOOL CRuzaOleDocIPFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (RuzaOleFramePreTranslate(m_Impl, pMsg)) return TRUE;
    return COleDocIPFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CRuzaOleDocIPFrameWnd::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    // The bars take letters by their virtual keys: upper case.
    if (m_Impl.OnMenuChar((UINT)std::towupper((wint_t)nChar))) return MAKELRESULT(MNC_EXECUTE, 0xFFFF);
    return COleDocIPFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
}

void CRuzaOleDocIPFrameWnd::OnClose() {
    const CRuzaWindowGuard guard(this);
    m_Impl.OnCloseFrame();
    if (guard.IsAlive()) COleDocIPFrameWnd::OnClose();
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

void CRuzaOleDocIPFrameWnd::OnDestroy() {
    if (CRuzaPopupMenu::m_pActivePopupMenu != NULL && ::IsWindow(CRuzaPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
        CRuzaPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
    RuzaOleFrameOnDestroy(this, m_hwndPrevActiveFrame);
    m_Impl.DeactivateMenu();
    if (m_hAccelTable != NULL) {
        ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = NULL;
    }
    m_dockManager.m_pParentWnd = NULL;
    RuzaOleFrameDestroyChildren(this);
    COleDocIPFrameWnd::OnDestroy();
}

LRESULT CRuzaOleDocIPFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    COleDocIPFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    RuzaOleFrameIdleUpdate(this, m_dockManager);
    return 0;
}

LRESULT CRuzaOleDocIPFrameWnd::OnCreateUserToolbar(WPARAM, LPARAM lParam) {
    return (LRESULT)m_Impl.CreateUserToolbar((LPCTSTR)lParam);
}

LRESULT CRuzaOleDocIPFrameWnd::OnDeleteUserToolbar(WPARAM, LPARAM lParam) {
    return m_Impl.DeleteUserToolbar(reinterpret_cast<CRuzaToolBar*>(lParam));
}

void CRuzaOleDocIPFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    if (!RuzaOleFrameUpdateBarMenu(m_dockManager, pCmdUI)) pCmdUI->ContinueRouting();
}

BOOL CRuzaOleDocIPFrameWnd::OnBarCheck(UINT nID) {
    return RuzaOleFrameBarCheck(m_dockManager, nID);
}
