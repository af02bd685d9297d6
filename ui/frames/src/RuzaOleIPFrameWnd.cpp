#include "ui/frames/RuzaOleIPFrameWnd.h"

#include "afx/preview.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaOleCntrFrameWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

#include <cwctype>

IMPLEMENT_DYNCREATE(CRuzaOleIPFrameWnd, COleIPFrameWnd)

CRuzaOleIPFrameWnd::CRuzaOleIPFrameWnd() : m_Impl(this) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_dockManager.Create(this);
}

BEGIN_MESSAGE_MAP(CRuzaOleIPFrameWnd, COleIPFrameWnd)
    ON_WM_MENUCHAR()
    ON_WM_ACTIVATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaOleIPFrameWnd::OnIdleUpdateCmdUI)
    ON_REGISTERED_MESSAGE(VERUDAVODU_CREATE, &CRuzaOleIPFrameWnd::OnCreateUserToolbar)
    ON_REGISTERED_MESSAGE(VERUDAVODU_DELETE, &CRuzaOleIPFrameWnd::OnDeleteUserToolbar)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaOleIPFrameWnd::OnToolbarContextMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CRuzaOleIPFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CRuzaOleIPFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, &CRuzaOleIPFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CRuzaOleIPFrameWnd::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CRuzaOleIPFrameWnd::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_REBAR, &CRuzaOleIPFrameWnd::OnBarCheck)
END_MESSAGE_MAP()

BOOL CRuzaOleIPFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    m_Impl.m_pDockManager = &m_dockManager;
    return COleIPFrameWnd::PreCreateWindow(cs);
}

BOOL CRuzaOleIPFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                                   CCreateContext* pContext) {
    m_Impl.m_nIDDefaultResource = nIDResource;
    m_Impl.LoadToolbarParameters();
    return COleIPFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

BOOL CRuzaOleIPFrameWnd::OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd*) {
    return RuzaOleFrameTakeOverContainer(this, pWndFrame);
}

void CRuzaOleIPFrameWnd::RecalcLayout(BOOL bNotify) {
    COleIPFrameWnd::RecalcLayout(bNotify);
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    m_dockManager.AdjustDockingLayout(NULL);
    m_dockManager.RecalcFrameLayout(bNotify);
    RuzaOleFramePlacePreview(this, m_dockManager);
    m_bInRecalcLayout = FALSE;
}

void CRuzaOleIPFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    m_dockManager.SetPrintPreviewMode(bPreview, pState);
    COleIPFrameWnd::OnSetPreviewMode(bPreview, pState);
    RecalcLayout(TRUE);
}

BOOL CRuzaOleIPFrameWnd::OnShowPopupMenu(CRuzaPopupMenu* menu) {
    if (!CRuzaFrameImpl::OnShowPopupMenu(menu)) return FALSE;
    if (menu != NULL && menu->IsShown()) return TRUE;  // shown again
    return OnShowingPopupMenu(menu);
}

BOOL CRuzaOleIPFrameWnd::OnShowCustomizePane(CRuzaPopupMenu* menu, UINT toolbarId) {
    m_Impl.AddDefaultButtonsToCustomizePane(menu, toolbarId);
    return TRUE;
}

BOOL CRuzaOleIPFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (COleIPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_dockManager.ProcessControlBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo);
}

void CRuzaOleIPFrameWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (!CRuzaFrameImpl::RunContextHelp(this, dwData, m_bContextHelp)) COleIPFrameWnd::WinHelp(dwData, nCmd);
}

void CRuzaOleIPFrameWnd::HtmlHelp(DWORD_PTR dwData, UINT nCmd) {
    if (!CRuzaFrameImpl::RunContextHelp(this, dwData, m_bContextHelp)) COleIPFrameWnd::HtmlHelp(dwData, nCmd);
}

BOOL CRuzaOleIPFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int result = RuzaOleFrameCommand(m_Impl, wParam);
    if (result >= 0) return result;
    return COleIPFrameWnd::OnCommand(wParam, lParam);
}

BOOL CRuzaOleIPFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (RuzaOleFramePreTranslate(m_Impl, pMsg)) return TRUE;
    return COleIPFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CRuzaOleIPFrameWnd::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    // The bars take letters by their virtual keys: upper case.
    if (m_Impl.OnMenuChar((UINT)std::towupper((wint_t)nChar))) return MAKELRESULT(MNC_EXECUTE, 0xFFFF);
    return COleIPFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
}

void CRuzaOleIPFrameWnd::OnClose() {
    const CRuzaWindowGuard guard(this);
    m_Impl.OnCloseFrame();
    if (guard.IsAlive()) COleIPFrameWnd::OnClose();
}

void CRuzaOleIPFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    const CRuzaWindowGuard guard(this);
    COleIPFrameWnd::OnActivate(state, other, minimized);
    if (!guard.IsAlive()) return;
    if (state == WA_INACTIVE) {
        if (!CRuzaToolBar::IsCustomizeMode()) m_Impl.DeactivateMenu();
        if (CRuzaPopupMenu::m_pActivePopupMenu != NULL && ::IsWindow(CRuzaPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
            CRuzaPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
        if (!guard.IsAlive()) return;
    }
    if (state == WA_CLICKACTIVE) UpdateWindow();
    if (state != WA_INACTIVE) m_sizeFrame = GetGlobalUtils().GetWindowFrameSize(this);
    RuzaOleFrameOnActivate(this, m_hwndPrevActiveFrame, state != WA_INACTIVE);
}

void CRuzaOleIPFrameWnd::OnDestroy() {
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
    COleIPFrameWnd::OnDestroy();
}

LRESULT CRuzaOleIPFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    COleIPFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    RuzaOleFrameIdleUpdate(this, m_dockManager);
    return 0;
}

LRESULT CRuzaOleIPFrameWnd::OnCreateUserToolbar(WPARAM, LPARAM lParam) {
    return (LRESULT)m_Impl.CreateUserToolbar((LPCTSTR)lParam);
}

LRESULT CRuzaOleIPFrameWnd::OnDeleteUserToolbar(WPARAM, LPARAM lParam) {
    return m_Impl.DeleteUserToolbar(reinterpret_cast<CRuzaToolBar*>(lParam));
}

void CRuzaOleIPFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    if (!RuzaOleFrameUpdateBarMenu(m_dockManager, pCmdUI)) pCmdUI->ContinueRouting();
}

BOOL CRuzaOleIPFrameWnd::OnBarCheck(UINT nID) {
    return RuzaOleFrameBarCheck(m_dockManager, nID);
}

// ---------------------------------------------------------------- shared by both in-place frames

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

BOOL RuzaOleFrameTakeOverContainer(COleIPFrameWnd* frame, CFrameWnd* containerFrame) {
    if (containerFrame != NULL && containerFrame->IsKindOf(RUNTIME_CLASS(CRuzaOleCntrFrameWnd))) return TRUE;
    auto* wrapper = new CRuzaOleCntrFrameWnd(frame);
    HWND hwnd = NULL;
    if (frame->m_pMainFrame != NULL) {
        hwnd = frame->m_pMainFrame->Detach();
        delete frame->m_pMainFrame;
    }
    frame->m_pMainFrame = wrapper;
    if (hwnd != NULL) wrapper->TakeWindow(hwnd);
    wrapper->m_dockManager.Create(wrapper);
    return TRUE;
}

BOOL RuzaOleFramePreTranslate(CRuzaFrameImpl& impl, MSG* pMsg) {
    const UINT msg = pMsg->message;
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || (msg >= WM_LBUTTONDBLCLK && msg <= WM_MBUTTONDBLCLK)) {
        CPoint point((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
        const BOOL exists = pMsg->hwnd != NULL && ::IsWindow(pMsg->hwnd);
        if (msg == WM_MOUSEMOVE) {
            if (CWnd::FromHandlePermanent(pMsg->hwnd) != NULL) ::ClientToScreen(pMsg->hwnd, &point);
            return impl.ProcessMouseMove(point);
        }
        if (exists) ::ClientToScreen(pMsg->hwnd, &point);
        // The click may destroy the window it was meant for: then it ends.
        return impl.ProcessMouseClick(msg, point, pMsg->hwnd) || !::IsWindow(pMsg->hwnd);
    }
    switch (msg) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        return impl.ProcessMouseClick(msg, CPoint((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam)),
                                      pMsg->hwnd);
    case WM_KEYDOWN:
        return !CRuzaFrameImpl::IsHelpKey(pMsg) && impl.ProcessKeyboard((UINT)pMsg->wParam);
    default:
        return FALSE;
    }
}

int RuzaOleFrameCommand(CRuzaFrameImpl& impl, WPARAM wParam) {
    if (HIWORD(wParam) == 1) {
        const UINT id = LOWORD(wParam);
        CRuzaToolBar::AddCommandUsage(id);
        if (impl.ProcessKeyboard(VK_ESCAPE)) return TRUE;
        if (CRuzaUserToolsManager* tools = GetUserToolsManager(); tools != NULL && tools->InvokeTool(id))
            return TRUE;
    }
    if (CRuzaToolBar::IsCustomizeMode()) return FALSE;
    return -1;
}

void RuzaOleFrameIdleUpdate(COleIPFrameWnd* frame, CRuzaDockManager& manager) {
    manager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI);
    if (auto* wrapper = DYNAMIC_DOWNCAST(CRuzaOleCntrFrameWnd, frame->m_pMainFrame)) wrapper->OnIdleUpdateCmdUI(0, 0);
}

BOOL RuzaOleFrameUpdateBarMenu(CRuzaDockManager& manager, CCmdUI* pCmdUI) {
    CRuzaBaseControlBar* bar = manager.FindBarByID(pCmdUI->m_nID, TRUE);
    if (bar == NULL) return FALSE;
    pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL RuzaOleFrameBarCheck(CRuzaDockManager& manager, UINT id) {
    CRuzaBaseControlBar* bar = manager.FindBarByID(id, TRUE);
    if (bar == NULL) return FALSE;
    bar->ShowControlBar((bar->GetStyle() & WS_VISIBLE) == 0, FALSE, FALSE);
    return TRUE;
}

void RuzaOleFramePlacePreview(CFrameWnd* frame, CRuzaDockManager& manager) {
    // The layer's preview view is one of the platform's preview views.
    auto* preview = DYNAMIC_DOWNCAST(CPreviewView, frame->GetActiveView());
    if (preview == NULL || !manager.IsPrintPreviewMode() || preview->GetSafeHwnd() == NULL) return;
    CRect inner = manager.GetInnerDockRect();
    if (inner.IsRectEmpty()) frame->GetClientRect(inner);
    preview->SetWindowPos(NULL, inner.left, inner.top, inner.Width(), inner.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}
