/*
 * Stands in for a container's frame window while an object is active in place, so that bars can
 * dock into that window. TakeWindow attaches to the existing window and notes the children it
 * already has; the destructor destroys the children added since then, after the floating mini
 * frames. Docking and size changes go through AdjustDockingLayout, which moves no bar itself but
 * has the active server document negotiate border space with the container. RecalcLayout starts
 * with the same negotiation and then lays out the dock manager, the preview view and the in-place
 * frame.
 */
#include "ui/frames/RuzaOleCntrFrameWnd.h"

#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaBaseControlBar.h"

IMPLEMENT_DYNAMIC(CRuzaOleCntrFrameWnd, COleCntrFrameWnd)

CRuzaOleCntrFrameWnd::CRuzaOleCntrFrameWnd(COleIPFrameWnd* pInPlaceFrame) : CRuzaOleDockSite(pInPlaceFrame) {
    GetDockManager()->m_pParentWnd = this;
}

CRuzaOleCntrFrameWnd::~CRuzaOleCntrFrameWnd() {
    // Collected first: a frame destroyed leaves the dock manager's list.
    CArray<HWND, HWND> miniFrames;
    for (POSITION pos = GetDockManager()->GetMiniFrames().GetHeadPosition(); pos != NULL;)
        if (auto* mini = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, GetDockManager()->GetMiniFrames().GetNext(pos)))
            miniFrames.Add(mini->GetSafeHwnd());
    for (int i = 0; i < miniFrames.GetSize(); ++i)
        if (::IsWindow(miniFrames[i])) ::DestroyWindow(miniFrames[i]);
    // Only what came with the activation: a container of this process keeps
    // its own windows.
    if (m_hWnd != NULL) {
        CArray<HWND, HWND> children;
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
            children.Add(child);
        for (int i = 0; i < children.GetSize(); ++i) {
            BOOL own = FALSE;
            for (int j = 0; j < m_containerChildren.GetSize() && !own; ++j) own = m_containerChildren[j] == children[i];
            // Destroying one child may destroy or move another, so each handle is tested again
            // just before use. Without a call to TakeWindow the list of container children is
            // empty and no child counts as the container's.
            if (!own && ::IsWindow(children[i]) && ::GetParent(children[i]) == m_hWnd) ::DestroyWindow(children[i]);
        }
    }
    // A toolbar leaves the list of all toolbars with its window
    // (CRuzaToolBar::OnDestroy): nothing is left to sweep.
    GetDockManager()->m_pParentWnd = NULL;
}

BEGIN_MESSAGE_MAP(CRuzaOleCntrFrameWnd, COleCntrFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaOleCntrFrameWnd::OnToolbarContextMenu)
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaOleCntrFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CRuzaOleCntrFrameWnd::TakeWindow(HWND hwndContainer) {
    // On failure the list of children stays as it was. On success it must be filled before any bar
    // is created in the window, or the destructor would take that bar for one of the container's
    // own windows.
    if (!Attach(hwndContainer)) return FALSE;
    m_containerChildren.RemoveAll();
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
        m_containerChildren.Add(child);
    return TRUE;
}

BOOL CRuzaOleCntrFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Runs just for a window created through this class. A window taken over with Attach never
    // passes here, so RuzaOleFrameTakeOverContainer calls Create itself.
    GetDockManager()->Create(this);
    return COleCntrFrameWnd::PreCreateWindow(cs);
}

void CRuzaOleCntrFrameWnd::AdjustDockingLayout(HDWP) {
    ResizeServerBorder();
}

void CRuzaOleCntrFrameWnd::RemoveControlBarFromDockManager(CRuzaBaseControlBar* bar, BOOL destroy, BOOL adjustLayout,
                                                           BOOL autoHide, CRuzaBaseControlBar* replacement) {
    GetDockManager()->RemoveControlBarFromDockManager(bar, destroy, adjustLayout, autoHide, replacement);
    // After the removal, so that the border space is negotiated without the bar.
    AdjustDockingLayout(NULL);
}

void CRuzaOleCntrFrameWnd::DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId, LPCRECT rect) {
    GetDockManager()->DockControlBar(bar, dockBarId, rect);
    AdjustDockingLayout(NULL);
}

void CRuzaOleCntrFrameWnd::ResizeServerBorder() {
    if (m_pInPlaceFrame == NULL) return;
    if (auto* doc = DYNAMIC_DOWNCAST(COleServerDoc, m_pInPlaceFrame->GetActiveDocument()))
        doc->OnResizeBorder(NULL, m_pInPlaceFrame->m_lpFrame, TRUE);
}

void CRuzaOleCntrFrameWnd::RecalcLayout(BOOL bNotify) {
    // The order matters: border space first, then the docked bars, then the preview view, which
    // reads the inner rectangle the bars leave free.
    ResizeServerBorder();
    GetDockManager()->AdjustDockingLayout(NULL);
    GetDockManager()->RecalcFrameLayout(bNotify);
    RuzaOleFramePlacePreview(this, *GetDockManager());
    if (m_pInPlaceFrame != NULL && m_pInPlaceFrame->GetSafeHwnd() != NULL) m_pInPlaceFrame->RecalcLayout(bNotify);
}

void CRuzaOleCntrFrameWnd::OnSize(UINT nType, int cx, int cy) {
    COleCntrFrameWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED) AdjustDockingLayout(NULL);
}

void CRuzaOleCntrFrameWnd::OnSizing(UINT, LPRECT pRect) {
    Default();
    CRect window;
    GetWindowRect(window);
    // A proposed rectangle of the same size needs no new layout: with a window of 800 by 600, a
    // proposal of 820 by 600 adjusts it, while 800 by 600 at another position does not.
    if (pRect != NULL && (pRect->right - pRect->left != window.Width() || pRect->bottom - pRect->top != window.Height()))
        AdjustDockingLayout(NULL);
}

LRESULT CRuzaOleCntrFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    COleCntrFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    GetDockManager()->SendMessageToMiniFrames(WM_IDLEUPDATECMDUI);
    for (POSITION pos = GetDockManager()->GetControlBars().GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(GetDockManager()->GetControlBars().GetNext(pos));
        // Goes to all levels below the bar, but just to windows with a permanent CWnd object. The
        // bar's window must exist, hence the test.
        if (bar->GetSafeHwnd() != NULL) bar->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    return 0;
}
