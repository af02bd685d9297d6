/*
 * Gives the two kinds of in-place frame their docking, menu, keyboard and mouse handling through
 * one template, instantiated at the end of its definitions. Its handlers mostly let the frame
 * implementation or a shared RuzaOleFrame function act first and pass on to the base class what
 * those leave. When control bars are created, the framework's wrapper of the container's frame is
 * replaced by a CRuzaOleCntrFrameWnd, which later also receives the idle updates. Activation makes
 * the frame the global top-level frame for popup menus; deactivation or destruction hands that
 * role back to the frame that held it before.
 */
#include "ui/frames/RuzaOleIPFrameWnd.h"

#include "afx/oleframes.h"

#include "afx/preview.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaNcButtonMessage.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaFrameForwarding.h"
#include "ui/frames/RuzaOleCntrFrameWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

IMPLEMENT_DYNCREATE(CRuzaOleIPFrameWnd, COleIPFrameWnd)

// Bound to itself: without a dock-site frame the dock manager's layout calls
// would do nothing.
template <class Base, bool K>
CRuzaOleFrameBase<Base, K>::CRuzaOleFrameBase() : m_Impl(this) {
    Impl().m_pDockManager = this->GetDockManager();
    this->GetDockManager()->Create(this);
}

template <class Base, bool K>
LRESULT CRuzaOleFrameBase<Base, K>::OnCreateUserToolbar(WPARAM, LPARAM lParam) {
    return RuzaFrameCreateUserToolbar(Impl(), lParam);
}
template <class Base, bool K>
LRESULT CRuzaOleFrameBase<Base, K>::OnDeleteUserToolbar(WPARAM, LPARAM lParam) {
    return RuzaFrameDeleteUserToolbar(Impl(), lParam);
}
template <class Base, bool K>
LRESULT CRuzaOleFrameBase<Base, K>::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    if (RuzaFrameMenuChar(Impl(), nChar)) return MAKELRESULT(MNC_EXECUTE, 0xFFFF);
    return Base::OnMenuChar(nChar, nFlags, pMenu);
}
template <class Base, bool K>
BOOL CRuzaOleFrameBase<Base, K>::PreCreateWindow(CREATESTRUCT& cs) {
    Impl().m_pDockManager = this->GetDockManager();
    return Base::PreCreateWindow(cs);
}
template <class Base, bool K>
BOOL CRuzaOleFrameBase<Base, K>::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                                           CCreateContext* pContext) {
    // Both settings must be in place before the base call, which creates the window.
    Impl().m_nIDDefaultResource = nIDResource;
    Impl().LoadToolbarParameters();
    return Base::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}
template <class Base, bool K>
BOOL CRuzaOleFrameBase<Base, K>::OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd*) {
    return RuzaOleFrameTakeOverContainer(this, pWndFrame);
}
template <class Base, bool K>
void CRuzaOleFrameBase<Base, K>::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    // The dock manager must know the mode before the layout below, since RuzaOleFramePlacePreview
    // does nothing unless the manager is in preview mode.
    this->GetDockManager()->SetPrintPreviewMode(bPreview, pState);
    Base::OnSetPreviewMode(bPreview, pState);
    this->RecalcLayout(TRUE);
}
template <class Base, bool K>
BOOL CRuzaOleFrameBase<Base, K>::OnShowPopupMenu(CRuzaPopupMenu* menu) {
    // FALSE from either step refuses the menu. A menu already on screen is accepted without asking
    // OnShowingPopupMenu a second time.
    if (!CRuzaFrameImpl::OnShowPopupMenu(menu)) return FALSE;
    if (menu != NULL && menu->IsShown()) return TRUE;  // shown again
    return OnShowingPopupMenu(menu);
}
template <class Base, bool K>
BOOL CRuzaOleFrameBase<Base, K>::OnShowCustomizePane(CRuzaPopupMenu* menu, UINT toolbarId) {
    Impl().AddDefaultButtonsToCustomizePane(menu, toolbarId);
    return TRUE;
}
template <class Base, bool K>
BOOL CRuzaOleFrameBase<Base, K>::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The normal command route comes first; the control bars' menus see just what no handler there
    // took.
    if (Base::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return this->GetDockManager()->ProcessControlBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo);
}
template <class Base, bool K>
void CRuzaOleFrameBase<Base, K>::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (!CRuzaFrameImpl::RunContextHelp(this, dwData, m_bContextHelp)) Base::WinHelp(dwData, nCmd);
}
template <class Base, bool K>
void CRuzaOleFrameBase<Base, K>::HtmlHelp(DWORD_PTR dwData, UINT nCmd) {
    if (!CRuzaFrameImpl::RunContextHelp(this, dwData, m_bContextHelp)) Base::HtmlHelp(dwData, nCmd);
}
template <class Base, bool K>
BOOL CRuzaOleFrameBase<Base, K>::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int result = RuzaOleFrameCommand(Impl(), wParam);
    if (result >= 0) return result;
    return Base::OnCommand(wParam, lParam);
}
template <class Base, bool K>
BOOL CRuzaOleFrameBase<Base, K>::PreTranslateMessage(MSG* pMsg) {
    if (RuzaOleFramePreTranslate(Impl(), pMsg)) return TRUE;
    return Base::PreTranslateMessage(pMsg);
}
template <class Base, bool K>
void CRuzaOleFrameBase<Base, K>::OnClose() {
    // OnCloseFrame may end with this frame destroyed. The guard is a local object, so it can still
    // be asked afterwards, and the base call is then left out.
    const CRuzaWindowGuard guard(this);
    Impl().OnCloseFrame();
    if (guard.IsAlive()) Base::OnClose();
}
template <class Base, bool K>
void CRuzaOleFrameBase<Base, K>::OnDestroy() {
    // SendMessage returns after the close has been handled, so the popup gets its WM_CLOSE while
    // the frame still has its window and its menus.
    if (CRuzaPopupMenu::m_pActivePopupMenu != NULL &&
        ::IsWindow(CRuzaPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
        CRuzaPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
    RuzaOleFrameOnDestroy(this, m_hwndPrevActiveFrame);
    Impl().DeactivateMenu();
    if (this->m_hAccelTable != NULL) {
        ::DestroyAcceleratorTable(this->m_hAccelTable);
        // Cleared so that the destroyed handle is neither used nor freed again.
        this->m_hAccelTable = NULL;
    }
    this->GetDockManager()->m_pParentWnd = NULL;
    // Windows sends WM_DESTROY to a parent before its children, so they still exist here.
    // Destroying them now lets them go while the frame object is still attached to its window.
    RuzaOleFrameDestroyChildren(this);
    Base::OnDestroy();
}
template <class Base, bool K>
LRESULT CRuzaOleFrameBase<Base, K>::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    Base::OnIdleUpdateCmdUI(wParam, lParam);
    RuzaOleFrameIdleUpdate(this, *this->GetDockManager());
    return 0;
}
template <class Base, bool K>
void CRuzaOleFrameBase<Base, K>::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    // An ID that belongs to no bar stays open to other handlers.
    if (!RuzaOleFrameUpdateBarMenu(*this->GetDockManager(), pCmdUI)) pCmdUI->ContinueRouting();
}
template <class Base, bool K>
BOOL CRuzaOleFrameBase<Base, K>::OnBarCheck(UINT nID) { return RuzaOleFrameBarCheck(*this->GetDockManager(), nID); }

template <class Base, bool K>
void CRuzaOleFrameBase<Base, K>::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    // Both the base call and closing a popup can destroy the frame, so the guard is asked after
    // each of them before a member is touched.
    const CRuzaWindowGuard guard(this);
    Base::OnActivate(state, other, minimized);
    if (!guard.IsAlive()) return;
    if (state == WA_INACTIVE) {
        // K decides what customizing does: the COleIPFrameWnd variant (K true) keeps its menu
        // active on losing activation in customize mode, while the COleDocIPFrameWnd variant (K
        // false) deactivates it regardless.
        if (!K || !CRuzaToolBar::IsCustomizeMode()) Impl().DeactivateMenu();
        if (CRuzaPopupMenu::m_pActivePopupMenu != NULL && ::IsWindow(CRuzaPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
            CRuzaPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
        if (!guard.IsAlive()) return;
    }
    if (state == WA_CLICKACTIVE) this->UpdateWindow();
    if (state != WA_INACTIVE) m_sizeFrame = GetGlobalUtils().GetWindowFrameSize(this);
    RuzaOleFrameOnActivate(this, m_hwndPrevActiveFrame, state != WA_INACTIVE);
}

template class CRuzaOleFrameBase<COleIPFrameWnd, true>;
template class CRuzaOleFrameBase<COleDocIPFrameWnd, false>;

RUZA_OLE_FRAME_MESSAGE_MAP(CRuzaOleIPFrameWnd, COleIPFrameWnd)

void CRuzaOleIPFrameWnd::RecalcLayout(BOOL bNotify) {
    COleIPFrameWnd::RecalcLayout(bNotify);
    // The base layout runs on every call, but the docking part is not entered again while it is
    // running.
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    GetDockManager()->AdjustDockingLayout(NULL);
    GetDockManager()->RecalcFrameLayout(bNotify);
    RuzaOleFramePlacePreview(this, *GetDockManager());
    m_bInRecalcLayout = FALSE;
}

// ---------------------------------------------------------------- shared by both in-place frames

void RuzaOleFrameOnActivate(CFrameWnd* frame, HWND& previous, BOOL active) {
    // A reference, so the assignments below change the static member itself. Example: A is global
    // and B is activated, so previous holds A's handle and B becomes global. Deactivating B makes
    // A global again. If C has become global meanwhile, deactivating B changes nothing.
    CWnd*& global = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (active) {
        // Activated again while it holds the global: it keeps what it
        // replaced; it never remembers itself.
        if (global != frame) previous = global != NULL ? global->GetSafeHwnd() : NULL;
        global = frame;
        return;
    }
    if (global == frame) {
        // The earlier frame is kept as a handle, not a pointer, because it may be gone by now. A
        // dead window, or one without a permanent CFrameWnd object, leaves the global NULL.
        global = previous != NULL && ::IsWindow(previous)
                     ? DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(previous))
                     : NULL;
    }
}

void RuzaOleFrameOnDestroy(CFrameWnd* frame, HWND& previous) {
    // Destruction counts as a deactivation, so the global does not keep pointing to this frame.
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
    // Already wrapped, for example on a repeated call: a second wrapper would lose the first one's
    // list of container children.
    if (containerFrame != NULL && containerFrame->IsKindOf(RUNTIME_CLASS(CRuzaOleCntrFrameWnd))) return TRUE;
    auto* wrapper = new CRuzaOleCntrFrameWnd(frame);
    HWND hwnd = NULL;
    if (frame->m_pMainFrame != NULL) {
        // Detached before the delete, so that the old wrapper goes without the container's window
        // and the new one can attach to it.
        hwnd = frame->m_pMainFrame->Detach();
        delete frame->m_pMainFrame;
    }
    frame->m_pMainFrame = wrapper;
    if (hwnd != NULL) wrapper->TakeWindow(hwnd);
    // Needed here because an attached window does not go through PreCreateWindow, the other place
    // where the wrapper's dock manager is created.
    wrapper->GetDockManager()->Create(wrapper);
    return TRUE;
}

// TRUE means the message is used up and is not dispatched. Mouse points reach the implementation
// in screen coordinates once converted from the client area of the target window.
BOOL RuzaOleFramePreTranslate(CRuzaFrameImpl& impl, MSG* pMsg) {
    const UINT msg = pMsg->message;
    // The range runs over the double click of the left button and all messages of the right and
    // middle buttons. WM_LBUTTONUP lies just below it and passes through.
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || (msg >= WM_LBUTTONDBLCLK && msg <= WM_MBUTTONDBLCLK)) {
        // The casts keep the sign: a low word of 0xFFF6 is -10, as happens left of the client area
        // while the mouse is captured or on a monitor left of the primary one.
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
    // Non-client messages carry screen coordinates already, so nothing is converted.
    if (RuzaIsNcButtonMessage(msg))
        return impl.ProcessMouseClick(msg, CPoint((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam)),
                                      pMsg->hwnd);
    // The help key is left to the framework, so that it can still start help.
    if (msg == WM_KEYDOWN) return !CRuzaFrameImpl::IsHelpKey(pMsg) && impl.ProcessKeyboard((UINT)pMsg->wParam);
    return FALSE;
}

// Has three results: 1 for a command handled here, 0 for one dropped in customize mode, and -1 for
// one the caller must pass to its base class.
int RuzaOleFrameCommand(CRuzaFrameImpl& impl, WPARAM wParam) {
    // A high word of 1 marks a command from an accelerator key. It counts as use of the command,
    // is first offered to the menus as an Escape key, and may then start a user tool. Commands
    // from menus and controls skip all this.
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
    // Called directly, with both parameters 0. A container frame that was not replaced by the
    // wrapper fails the cast and gets nothing.
    if (auto* wrapper = DYNAMIC_DOWNCAST(CRuzaOleCntrFrameWnd, frame->m_pMainFrame)) wrapper->OnIdleUpdateCmdUI(0, 0);
}

BOOL RuzaOleFrameUpdateBarMenu(CRuzaDockManager& manager, CCmdUI* pCmdUI) {
    CRuzaBaseControlBar* bar = manager.FindBarByID(pCmdUI->m_nID, TRUE);
    if (bar == NULL) return FALSE;
    // Tests the bar's own style bit, so a shown bar stays checked even while its parent is hidden.
    pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL RuzaOleFrameBarCheck(CRuzaDockManager& manager, UINT id) {
    CRuzaBaseControlBar* bar = manager.FindBarByID(id, TRUE);
    if (bar == NULL) return FALSE;
    // Toggles on the same style bit that sets the menu's check mark, so the two agree: a checked
    // bar is hidden, an unchecked one shown.
    bar->ShowControlBar((bar->GetStyle() & WS_VISIBLE) == 0, FALSE, FALSE);
    return TRUE;
}

// Must follow RecalcFrameLayout, because it fits the preview view into the rectangle the docked
// bars leave free.
void RuzaOleFramePlacePreview(CFrameWnd* frame, CRuzaDockManager& manager) {
    // The layer's preview view is one of the platform's preview views.
    auto* preview = DYNAMIC_DOWNCAST(CPreviewView, frame->GetActiveView());
    if (preview == NULL || !manager.IsPrintPreviewMode() || preview->GetSafeHwnd() == NULL) return;
    CRect inner = manager.GetInnerDockRect();
    // With no inner rectangle to use, the view fills the whole client area instead of shrinking to
    // nothing.
    if (inner.IsRectEmpty()) frame->GetClientRect(inner);
    preview->SetWindowPos(NULL, inner.left, inner.top, inner.Width(), inner.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}
