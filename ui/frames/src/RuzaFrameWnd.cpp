#include "ui/frames/RuzaFrameWnd.h"

#include "afx/app.h"
#include "afx/preview.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaFrameForwarding.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaFrameWnd, CFrameWnd)

CRuzaFrameWnd::CRuzaFrameWnd() : m_Impl(this) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaFrameWnd, CFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaFrameWnd::OnToolbarContextMenu)
    ON_REGISTERED_MESSAGE(VERUDAVODU_CREATE, &CRuzaFrameWnd::OnCreateUserToolbar)
    ON_REGISTERED_MESSAGE(VERUDAVODU_DELETE, &CRuzaFrameWnd::OnDeleteUserToolbar)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaFrameWnd::OnChangeVisualManager)
    ON_MESSAGE(WM_POWERBROADCAST, &CRuzaFrameWnd::OnPowerBroadcast)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_MENUCHAR()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCACTIVATE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SYSCOMMAND()
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CRuzaFrameWnd::OnViewBar)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CRuzaFrameWnd::OnViewBar)
    ON_COMMAND_EX(ID_VIEW_REBAR, &CRuzaFrameWnd::OnViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CRuzaFrameWnd::OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CRuzaFrameWnd::OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, &CRuzaFrameWnd::OnUpdateViewBar)
END_MESSAGE_MAP()

BOOL CRuzaFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_Impl.RestorePosition(cs);
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CRuzaFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_Impl.m_nIDDefaultResource = nIDResource;
    m_Impl.LoadToolbarParameters();
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    m_Impl.OnLoadFrame();
    return TRUE;
}

void CRuzaFrameWnd::OnDestroy() {
    if (m_hAccelTable != NULL) {
        ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = NULL;
    }
    m_Impl.DestroyChildWindows();
    CRuzaFrameImpl::RemoveFrame(this);
    CFrameWnd::OnDestroy();
}

void CRuzaFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    m_dockManager.SetPrintPreviewMode(bPreview, pState);
    CFrameWnd::OnSetPreviewMode(bPreview, pState);
}

void CRuzaFrameWnd::OnClose() {
    // Closing a frame that shows a preview ends the preview
    if (CView* view = GetActiveView(); view != NULL && view->IsKindOf(RUNTIME_CLASS(CPreviewView))) {
        view->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return;
    }
    // A close that destroys the frame may delete it: after the base only
    // the kept handle is looked at.
    const CRuzaWindowGuard guard(this);
    m_bClosing = TRUE;
    m_Impl.OnCloseFrame();
    if (!guard.IsAlive()) return;
    CFrameWnd::OnClose();
    // A close that was refused (a save prompt cancelled) leaves the frame
    // open: docking bars lay it out again.
    if (guard.IsAlive()) m_bClosing = FALSE;
}

void CRuzaFrameWnd::OnSize(UINT nType, int cx, int cy) {
    // ---- ribbon: the ribbon bar hides in a frame too small for it
    if (m_Impl.m_pRibbonBar != NULL && nType != SIZE_MINIMIZED) m_Impl.m_pRibbonBar->FrameRibbonCheckFrameSize(cx, cy);
    // ---- end ribbon
    if (nType == SIZE_MINIMIZED) m_bIsMinimized = TRUE;
    else m_bIsMinimized = FALSE;
    if (m_Impl.IsOwnerDrawCaption()) {
        CRect window;
        GetWindowRect(window);
        WINDOWPOS pos{m_hWnd, NULL, window.left, window.top, window.Width(), window.Height(), SWP_FRAMECHANGED};
        m_Impl.OnWindowPosChanged(&pos);
        m_Impl.UpdateCaption();
    }
    m_dockManager.OnActivateFrame(nType != SIZE_MINIMIZED);
    if (nType == SIZE_MINIMIZED || nType == SIZE_MAXIMIZED || m_bWasMaximized) {
        CFrameWnd::OnSize(nType, cx, cy);
        if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized)) RecalcLayout(TRUE);
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
        return;
    }
    m_dockManager.SetSizeFrame(TRUE);
    CFrameWnd::OnSize(nType, cx, cy);
    m_dockManager.SetSizeFrame(FALSE);
}

RUZA_MAIN_FRAME_HANDLERS(CRuzaFrameWnd, CFrameWnd)

void CRuzaFrameWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    if (pos != NULL && (pos->flags & SWP_FRAMECHANGED)) m_Impl.OnWindowPosChanged(pos);
    Default();
    if (CRuzaShadowManager* shadow = m_Impl.GetShadow()) shadow->UpdatePosition();
}

void CRuzaFrameWnd::ShowControlBars(BOOL show) {
    m_dockManager.ShowDelayedControlBars(show);
    RecalcLayout();
}

void CRuzaFrameWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (!CRuzaFrameImpl::RunContextHelp(this, dwData, m_bContextHelp))
        CFrameWnd::WinHelp(dwData, nCmd);
}

void CRuzaFrameWnd::HtmlHelp(DWORD_PTR dwData, UINT nCmd) {
    if (!CRuzaFrameImpl::RunContextHelp(this, dwData, m_bContextHelp))
        CFrameWnd::HtmlHelp(dwData, nCmd);
}

BOOL CRuzaFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // ---- ribbon: system keys, F10 and Alt, go to the ribbon bar first; Ctrl+F1
    // minimizes or restores it
    if (m_Impl.m_pRibbonBar != NULL && m_Impl.m_pRibbonBar->FrameRibbonPreTranslateKey(this, pMsg)) return TRUE;
    // ---- end ribbon
    if (m_Impl.PreTranslateFrameMessage(pMsg, TRUE)) return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CRuzaFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    CRuzaMenuBar* bar = m_Impl.GetMenuBar();
    if (bar == NULL) {
        CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
        return;
    }
    bar->CreateFromMenu(hMenuAlt != NULL ? hMenuAlt : m_Impl.GetDefaultMenu(), FALSE, FALSE);
    if (GetSafeHwnd() != NULL && ::GetMenu(GetSafeHwnd()) != NULL)
        ::SetMenu(GetSafeHwnd(), NULL);
}
