/*
 * Implements the behaviour that the single-document and MDI main frames share, as a template over
 * the MFC base class, and then the single-document frame itself. Message handlers hand the work to
 * the frame's implementation object, reached through Impl(), and to the dock manager, and fall
 * back on Default() or the base class for the rest. Some let the implementation claim a message,
 * others run it before or after the default handling. Sent messages and layout work can destroy
 * the frame, so handlers that go on afterwards hold a CRuzaWindowGuard and check it before they
 * touch a member again.
 */
#include "ui/frames/RuzaFrameWnd.h"

#include "afx/app.h"
#include "afx/mdi.h"
#include "afx/oleframes.h"
#include "afx/preview.h"
#include "ole/oleacc.h"
#include "ui/controls/RuzaPopupWindow.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/frames/RuzaFrameForwarding.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <type_traits>

IMPLEMENT_DYNCREATE(CRuzaFrameWnd, CFrameWnd)

// ---------------------------------------------------------------- what both main frames share

template <class Base>
CRuzaMainFrameBase<Base>::CRuzaMainFrameBase() : m_Impl(this) {
    // The implementation object and the dock manager are linked here, before a window exists, so
    // both can reach each other during window creation.
    Impl().m_pDockManager = this->GetDockManager();
    this->GetDockManager()->m_pParentWnd = this;
}

BEGIN_TEMPLATE_MESSAGE_MAP(CRuzaMainFrameBase, Base, Base)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &ThisClass::OnToolbarContextMenu)
    ON_REGISTERED_MESSAGE(VERUDAVODU_CREATE, &ThisClass::OnCreateUserToolbar)
    ON_REGISTERED_MESSAGE(VERUDAVODU_DELETE, &ThisClass::OnDeleteUserToolbar)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &ThisClass::OnChangeVisualManager)
    ON_MESSAGE(WM_POWERBROADCAST, &ThisClass::OnPowerBroadcast)
    ON_MESSAGE(WM_DWMCOMPOSITIONCHANGED, &ThisClass::OnDWMCompositionChanged)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &ThisClass::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETTEXT, &ThisClass::OnSetTextMsg)
    ON_MESSAGE(WM_EXITSIZEMOVE, &ThisClass::OnExitSizeMove)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_MENUCHAR()
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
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
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_NCLBUTTONUP()
    ON_WM_SYSCOMMAND()
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &ThisClass::OnViewBar)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &ThisClass::OnViewBar)
    ON_COMMAND_EX(ID_VIEW_REBAR, &ThisClass::OnViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &ThisClass::OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &ThisClass::OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, &ThisClass::OnUpdateViewBar)
END_MESSAGE_MAP()

template <class Base>
BOOL CRuzaMainFrameBase<Base>::PreCreateWindow(CREATESTRUCT& cs) {
    Impl().m_pDockManager = this->GetDockManager();
    // The position is restored into cs before the base class sees it, so the window is created in
    // place instead of being moved afterwards.
    Impl().RestorePosition(cs);
    return Base::PreCreateWindow(cs);
}

// The resource id and the toolbar parameters are set before the base call because that call
// creates the window, and OnCreate runs inside it. OnLoadFrame runs only once the base has
// succeeded; on failure the caller gets FALSE and that step is skipped.
template <class Base>
BOOL CRuzaMainFrameBase<Base>::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                                         CCreateContext* pContext) {
    Impl().m_nIDDefaultResource = nIDResource;
    Impl().LoadToolbarParameters();
    if (!Base::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    Impl().OnLoadFrame();
    return TRUE;
}

template <class Base>
void CRuzaMainFrameBase<Base>::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    // A nonzero result means the context help was dealt with. Otherwise the call goes to CFrameWnd
    // by name, for the MDI frame too.
    if (!CRuzaFrameImpl::RunContextHelp(this, dwData, m_bContextHelp))
        CFrameWnd::WinHelp(dwData, nCmd);
}

template <class Base>
void CRuzaMainFrameBase<Base>::HtmlHelp(DWORD_PTR dwData, UINT nCmd) {
    if (!CRuzaFrameImpl::RunContextHelp(this, dwData, m_bContextHelp))
        CFrameWnd::HtmlHelp(dwData, nCmd);
}

template <class Base>
LRESULT CRuzaMainFrameBase<Base>::OnCreateUserToolbar(WPARAM, LPARAM lParam) {
    return RuzaFrameCreateUserToolbar(Impl(), lParam);
}

template <class Base>
LRESULT CRuzaMainFrameBase<Base>::OnDeleteUserToolbar(WPARAM, LPARAM lParam) {
    return RuzaFrameDeleteUserToolbar(Impl(), lParam);
}

template <class Base>
LRESULT CRuzaMainFrameBase<Base>::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    // A character the menu helper takes is answered here, and the base class does not see it.
    if (RuzaFrameMenuChar(Impl(), nChar)) return MAKELRESULT(MNC_EXECUTE, 0xFFFF);
    return Base::OnMenuChar(nChar, nFlags, pMenu);
}

template <class Base>
int CRuzaMainFrameBase<Base>::OnCreate(LPCREATESTRUCT lpcs) {
    // The dock manager needs a live window, so it is created after the base call. AddFrame is
    // undone by RemoveFrame in OnDestroy. The last call runs the visual manager handler directly,
    // so a new frame goes through the same steps as one that is open when the visual manager
    // changes.
    if (Base::OnCreate(lpcs) == -1) return -1;
    this->GetDockManager()->Create(this);
    Impl().SetCreatedStyle(lpcs->style);
    CRuzaFrameImpl::AddFrame(this);
    OnChangeVisualManager(0, 0);
    return 0;
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    // A popup window that asks for it changes nothing of the frame.
    if (auto* popup = DYNAMIC_DOWNCAST(CRuzaPopupWindow, other); popup != NULL && popup->IsActivationIgnored())
        return;
    Base::OnActivate(state, other, minimized);
    // Activation by a click paints what is still pending at once, without waiting for the message
    // queue to run empty.
    if (state == WA_CLICKACTIVE) this->UpdateWindow();
    // While toolbars are being customized the menu stays active even though the frame loses
    // activation.
    if (state == WA_INACTIVE && !CRuzaToolBar::IsCustomizeMode()) Impl().DeactivateMenu();
    // A minimized frame counts as inactive for the shadow: WA_ACTIVE with minimized TRUE passes
    // FALSE.
    Impl().UpdateShadow(state != WA_INACTIVE && !minimized);
    if (state != WA_INACTIVE) Impl().SetFocusToBackstageView();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnActivateApp(BOOL active, DWORD threadId) {
    Base::OnActivateApp(active, threadId);
    this->GetDockManager()->OnActivateFrame(active);
    Impl().OnActivateApp(active);
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnGetMinMaxInfo(MINMAXINFO* info) {
    // In full screen the limits come from the full-screen object alone, and neither the normal
    // limits nor the default handling run after it.
    if (Impl().IsFullScreen()) {
        Impl().GetFullScreen().OnGetMinMaxInfo(info);
        return;
    }
    Impl().OnGetMinMaxInfo(info);
    this->Default();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnWindowPosChanging(WINDOWPOS* pos) {
    // The default handling goes first, so the implementation works on the size it leaves in pos.
    // Only a zoomed frame whose size is really changing gets this step; with SWP_NOSIZE set, cx
    // and cy carry no meaning.
    this->Default();
    if (pos != NULL && this->IsZoomed() && (pos->flags & SWP_NOSIZE) == 0)
        Impl().OnWindowPosChanging(pos->cx, pos->cy);
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnWindowPosChanged(WINDOWPOS* pos) {
    // The two branches exclude each other: a frame change goes to the implementation, and only a
    // move without that flag leads to the taskbar test.
    if (pos != NULL && (pos->flags & SWP_FRAMECHANGED)) {
        Impl().OnWindowPosChanged(pos);
    } else if (pos != NULL && (pos->flags & SWP_NOMOVE) == 0 && this->IsZoomed() &&
               (Impl().m_pRibbonBar != NULL || Impl().IsOwnerDrawCaption())) {
        // A zoomed frame that draws its caption gives way to a taskbar
        // that hides itself.
        GetGlobalData().UpdateTaskbarAutoHideEdges();
        // The edges were refreshed just above, so a taskbar that has just begun to hide itself is
        // noticed. A value of 0 means no edge has such a taskbar, and the frame stays zoomed.
        if (GetGlobalData().taskbarAutoHideEdges != 0) this->ShowWindow(SW_RESTORE);
    }
    this->Default();
    // The shadow follows last, when the frame has its final place. It is also updated when pos is
    // NULL.
    if (CRuzaShadowManager* shadow = Impl().GetShadow()) shadow->UpdatePosition();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnNcPaint() {
    // A nonzero result means the implementation painted the non-client area itself, and default
    // painting would draw over it. The size calculation and the non-client button handlers below
    // use the same rule: the default runs only for what was not claimed.
    if (!Impl().OnNcPaint()) this->Default();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    if (!Impl().OnNcCalcSize(calcValidRects, params)) this->Default();
}
template <class Base>
LRESULT CRuzaMainFrameBase<Base>::OnNcHitTest(CPoint point) {
    // Zero is HTNOWHERE and stands here for no answer, so the system's own hit test decides.
    const UINT hit = Impl().OnNcHitTest(point);
    return hit != 0 ? (LRESULT)hit : this->Default();
}
template <class Base>
BOOL CRuzaMainFrameBase<Base>::OnNcActivate(BOOL active) {
    // TRUE lets the system go on with the activation change, while its own caption drawing is left
    // out because Default() is not called.
    if (Impl().OnNcActivate(active)) return TRUE;
    return (BOOL)this->Default();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnNcMouseMove(UINT hit, CPoint point) {
    // Here the implementation only looks on: the default handling follows whatever it does. The
    // client mouse handlers and OnSysCommand work the same way.
    Impl().OnNcMouseMove(hit, point);
    this->Default();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnMouseMove(UINT flags, CPoint point) {
    Impl().OnMouseMove(flags, point);
    this->Default();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnLButtonDown(UINT flags, CPoint point) {
    Impl().OnLButtonDown(flags, point);
    this->Default();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnLButtonUp(UINT flags, CPoint point) {
    Impl().OnLButtonUp(flags, point);
    this->Default();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnNcLButtonDown(UINT hit, CPoint point) {
    if (!Impl().OnNcLButtonDown(hit, point)) this->Default();
}
// A second click soon after the first is a click of its own on a caption button.
template <class Base>
void CRuzaMainFrameBase<Base>::OnNcLButtonDblClk(UINT hit, CPoint point) {
    if (!Impl().OnNcLButtonDown(hit, point)) this->Default();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnNcLButtonUp(UINT hit, CPoint point) {
    if (!Impl().OnNcLButtonUp(hit, point)) this->Default();
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnSysCommand(UINT command, LPARAM lParam) {
    Impl().OnSysCommand(command);
    this->Default();
}
template <class Base>
BOOL CRuzaMainFrameBase<Base>::OnViewBar(UINT id) { return Impl().OnViewBarCommand(id); }
template <class Base>
void CRuzaMainFrameBase<Base>::OnUpdateViewBar(CCmdUI* pCmdUI) {
    int check = 0;
    if (!Impl().OnUpdateViewBar(pCmdUI->m_nID, check)) {
        // An id that the implementation does not know is passed on, so another command target can
        // still set the state of the item.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(check);
}
template <class Base>
LRESULT CRuzaMainFrameBase<Base>::OnChangeVisualManager(WPARAM, LPARAM) {
    // The floating frames and the bars hear of it first; any may close.
    const CRuzaWindowGuard guard(this);
    this->GetDockManager()->SendMessageToMiniFrames(RUZA_CHANGEVISUALMANAGER);
    // The frame may have been destroyed while the message was being sent, so the dock manager is
    // not fetched again before this check. The same holds after the second round.
    if (!guard.IsAlive()) return 0;
    this->GetDockManager()->SendMessageToControlBars(RUZA_CHANGEVISUALMANAGER);
    if (!guard.IsAlive()) return 0;
    Impl().OnChangeVisualManager();
    return 0;
}

template <class Base>
LRESULT CRuzaMainFrameBase<Base>::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    const CRuzaWindowGuard guard(this);
    const LRESULT result = Base::OnIdleUpdateCmdUI(wParam, lParam);
    // The floating frames get the update after the frame's own. TRUE asks that commands without a
    // handler be disabled.
    if (guard.IsAlive()) this->GetDockManager()->SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, TRUE);
    return result;
}

template <class Base>
LRESULT CRuzaMainFrameBase<Base>::OnExitSizeMove(WPARAM, LPARAM) {
    const CRuzaWindowGuard guard(this);
    // When a size or move drag ends, the whole layout is computed once. The dock bars follow,
    // provided the frame outlived the first step.
    RecalcLayout(TRUE);
    if (guard.IsAlive()) m_dockManager.UpdateAllDockBarsLayout();
    return 0;
}

template <class Base>
LRESULT CRuzaMainFrameBase<Base>::OnSetTextMsg(WPARAM, LPARAM lParam) {
    const CRuzaWindowGuard guard(this);
    // The default handling stores the text first, so the window already has its new title when the
    // implementation hears of it. The result is kept because it must be returned even if the frame
    // is gone.
    const LRESULT result = this->Default();
    if (guard.IsAlive()) Impl().OnSetText((LPCTSTR)lParam);
    return result;
}

template <class Base>
LRESULT CRuzaMainFrameBase<Base>::OnDWMCompositionChanged(WPARAM, LPARAM) {
    Impl().OnDWMCompositionChanged();
    return 0;
}
template <class Base>
void CRuzaMainFrameBase<Base>::OnSysColorChange() {
    // The implementation refreshes its colours only after the default handling has run.
    this->Default();
    Impl().OnSysColorChange();
}
// After the default handling, a resume re-reads the system data.
template <class Base>
LRESULT CRuzaMainFrameBase<Base>::OnPowerBroadcast(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = this->Default();
    if (wParam == PBT_APMRESUMESUSPEND) {
        GetGlobalData().Resume();
    }
    return result;
}
template <class Base>
BOOL CRuzaMainFrameBase<Base>::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The normal command route comes first; the control bars get only what nobody there has
    // handled.
    if (Base::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return this->GetDockManager()->ProcessControlBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo);
}

template <class Base>
BOOL CRuzaMainFrameBase<Base>::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word of wParam is the command id, and the high word is 1 for an accelerator and 0
    // for a menu. For example, 0x00018003 is command 0x8003 sent by a key.
    const UINT id = LOWORD(wParam);
    if (id == ID_HELP && Impl().OnRibbonCommandHelp()) return TRUE;
    if (HIWORD(wParam) == 1) {
        // The use is counted before the popup check, so a key that only closes a menu counts too.
        CRuzaToolBar::AddCommandUsage(id);
        // An open popup menu takes the key: Escape closes it.
        if (Impl().ProcessKeyboard(VK_ESCAPE)) return TRUE;
        if (CRuzaUserToolsManager* tools = GetUserToolsManager(); tools != NULL && tools->InvokeTool(id)) return TRUE;
    }
    // In customize mode commands are not carried out. Help and the accelerator steps above have
    // had their turn by then, so a user tool still starts from its key.
    if (CRuzaToolBar::IsCustomizeMode()) return FALSE;
    return Base::OnCommand(wParam, lParam);
}

template <class Base>
BOOL CRuzaMainFrameBase<Base>::AskShowingPopupMenu(CRuzaPopupMenu* menu) {
    // A menu already on screen is accepted without a new call to OnShowingPopupMenu, so its popup
    // start event is not sent twice.
    if (menu != NULL && menu->IsShown()) return TRUE;
    return OnShowingPopupMenu(menu);
}

template <class Base>
BOOL CRuzaMainFrameBase<Base>::OnShowingPopupMenu(CRuzaPopupMenu* menu) {
    // Accessibility clients are told only of a menu that has a window; the result is TRUE either
    // way.
    if (menu != NULL && menu->GetSafeHwnd() != NULL)
        GetGlobalData().NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, menu->GetSafeHwnd(), OBJID_WINDOW, CHILDID_SELF);
    return TRUE;
}

template <class Base>
BOOL CRuzaMainFrameBase<Base>::ShowControlBars(BOOL show) {
    const CRuzaWindowGuard guard(this);
    // The result sits in a local variable, so it can still be returned when showing the bars has
    // destroyed the frame.
    const BOOL result = m_dockManager.ShowDelayedControlBars(show);
    if (!guard.IsAlive()) return result;
    AdjustDockingLayout(NULL);
    // This part is compiled for the MDI base only. The unchecked cast needs every frame built on
    // that base to be a CRuzaMDIFrameWnd.
    if constexpr (std::is_base_of_v<CMDIFrameWnd, Base>) {
        if (!show) static_cast<CRuzaMDIFrameWnd*>(this)->AdjustClientArea();
    }
    if (m_Impl.m_pRibbonBar != NULL && m_Impl.m_pRibbonBar->FrameRibbonIsVisible()) {
        // The ribbon is repainted with its frame and children, since the layout around it may have
        // changed.
        if (CWnd* ribbon = m_Impl.m_pRibbonBar->FrameRibbonWnd())
            ribbon->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return result;
}

// A platform limit: the platform's OLE documents hold no container items,
// so no view has an item active in place.
template <class Base>
COleClientItem* CRuzaMainFrameBase<Base>::GetInPlaceActiveItem() {
    return NULL;
}

template <class Base>
void CRuzaMainFrameBase<Base>::OnClose() {
    // Closing a frame that shows a preview ends the preview
    if (CView* view = this->GetActiveView(); view != NULL && view->IsKindOf(RUNTIME_CLASS(CPreviewView))) {
        // The frame itself stays open: the command is sent to the preview view and the close
        // request ends here.
        view->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return;
    }
    // A close that destroys the frame may delete it: after the base only
    // the kept handle is looked at.
    const CRuzaWindowGuard guard(this);
    // The flag is up during the whole close, including any save prompt the base class shows, and
    // is taken back only if the frame survives.
    m_bClosing = TRUE;
    Impl().OnCloseFrame();
    if (!guard.IsAlive()) return;
    Base::OnClose();
    // A close that was refused (a save prompt cancelled) leaves the frame
    // open: docking bars lay it out again.
    if (guard.IsAlive()) m_bClosing = FALSE;
}

template <class Base>
void CRuzaMainFrameBase<Base>::OnDestroy() {
    // The table is freed once, and the cleared handle keeps later key handling from using it.
    if (this->m_hAccelTable != NULL) {
        ::DestroyAcceleratorTable(this->m_hAccelTable);
        this->m_hAccelTable = NULL;
    }
    // In an MDI frame the client window is named as the one to keep when the children are
    // destroyed. A single-document frame has none and passes NULL.
    HWND keep = NULL;
    if constexpr (std::is_base_of_v<CMDIFrameWnd, Base>) keep = this->m_hWndMDIClient;
    Impl().DestroyChildWindows(keep);
    // The frame leaves the list of frames before the base class finishes its own destruction work.
    CRuzaFrameImpl::RemoveFrame(this);
    Base::OnDestroy();
}

template <class Base>
BOOL CRuzaMainFrameBase<Base>::SiteCloseMiniFrame(CRuzaFloatFrame* frame) {
    // The overridable hook takes the derived type, so the pointer goes through Of first.
    // SiteCloseDockingBar does the same for bars.
    return OnCloseMiniFrame(CRuzaMiniFrameWnd::Of(frame));
}

template <class Base>
BOOL CRuzaMainFrameBase<Base>::SiteCloseDockingBar(CRuzaControlBar* bar) {
    return OnCloseDockingBar(CRuzaDockingControlBar::Of(bar));
}

template <class Base>
BOOL CRuzaMainFrameBase<Base>::IsShadowMeasuredWithCaption() const {
    return m_Impl.IsRibbonCaptionShown() || m_Impl.IsOwnerDrawCaption();
}

// The member bodies live in this source file, so both bases must be instantiated here; otherwise
// other files that use them would not link.
template class CRuzaMainFrameBase<CFrameWnd>;
template class CRuzaMainFrameBase<CMDIFrameWnd>;

// ---------------------------------------------------------------- the SDI frame

BEGIN_MESSAGE_MAP(CRuzaFrameWnd, CRuzaMainFrameBase<CFrameWnd>)
    ON_WM_SIZE()
    ON_WM_SIZING()
END_MESSAGE_MAP()

void CRuzaFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    // The dock manager changes mode before the base class rearranges the frame. The ribbon's
    // message is posted, not sent, so it is handled after the switch has returned.
    GetDockManager()->SetPrintPreviewMode(bPreview, pState);
    CFrameWnd::OnSetPreviewMode(bPreview, pState);
    // A ribbon in the caption's place hears of it through the frame.
    if (Impl().m_pRibbonBar != NULL && Impl().m_pRibbonBar->FrameRibbonReplacesCaption())
        PostMessage(RUZA_POSTSETPREVIEWFRAME, bPreview);
}

// Ribbon and caption are brought up to date first, then the dock manager, and the base class lays
// out the frame last. Minimizing, maximizing and leaving the maximized state take one path,
// ordinary resizing the other.
void CRuzaFrameWnd::OnSize(UINT nType, int cx, int cy) {
    // ---- ribbon: the ribbon bar hides in a frame too small for it
    if (Impl().m_pRibbonBar != NULL && nType != SIZE_MINIMIZED)
        Impl().m_pRibbonBar->FrameRibbonCheckFrameSize(cx, cy);
    // ---- end ribbon
    if (nType == SIZE_MINIMIZED) m_bIsMinimized = TRUE;
    else m_bIsMinimized = FALSE;
    if (Impl().m_pRibbonBar != NULL || Impl().IsOwnerDrawCaption()) {
        CRect window;
        GetWindowRect(window);
        // The implementation is given a made-up position record with SWP_FRAMECHANGED, so it
        // treats the new size as a frame change. The call is direct and sends no window message.
        WINDOWPOS pos{m_hWnd, NULL, window.left, window.top, window.Width(), window.Height(), SWP_FRAMECHANGED};
        Impl().OnWindowPosChanged(&pos);
        Impl().UpdateCaption();
    }
    // A minimized frame is reported to the dock manager as inactive, any other size as active.
    GetDockManager()->OnActivateFrame(nType != SIZE_MINIMIZED);
    if (nType == SIZE_MINIMIZED || nType == SIZE_MAXIMIZED || m_bWasMaximized) {
        CFrameWnd::OnSize(nType, cx, cy);
        // Maximizing recomputes the layout and sets m_bWasMaximized. The following SIZE_RESTORED
        // finds the flag set, recomputes once more and clears it, so the next resize by dragging
        // takes the path below.
        if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized)) RecalcLayout(TRUE);
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
        return;
    }
    // The dock manager is told that the frame is being sized only while the base class does its
    // layout; the mark must be taken back right after.
    GetDockManager()->SetSizeFrame(TRUE);
    CFrameWnd::OnSize(nType, cx, cy);
    GetDockManager()->SetSizeFrame(FALSE);
}

// Docked bars follow the frame while it is still being dragged; OnExitSizeMove does the full
// layout at the end.
void CRuzaFrameWnd::OnSizing(UINT side, LPRECT rect) {
    const CRuzaWindowGuard guard(this);
    Default();
    if (guard.IsAlive()) AdjustDockingLayout(NULL);
}

// Gives the view the area that the docked bars leave free. Without a view window there is nothing
// to place.
void CRuzaFrameWnd::AdjustClientArea() {
    CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (view == NULL || view->GetSafeHwnd() == NULL) return;
    CRect rect = GetDockManager()->GetInnerDockRect();
    // An empty rectangle with no bars at all means nothing is docked, so the view gets the whole
    // client area. If there are bars, the empty rectangle is kept.
    if (rect.IsRectEmpty() && GetDockManager()->GetControlBars().IsEmpty()) GetClientRect(rect);
    // The border an item active in place took.
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    // An OLE view and a print preview draw over their children.
    DWORD clip = WS_CLIPSIBLINGS;
    auto* asView = DYNAMIC_DOWNCAST(CView, view);
    const BOOL oleView = asView != NULL && DYNAMIC_DOWNCAST(COleDocument, asView->GetDocument()) != NULL;
    if (!oleView && !view->IsKindOf(RUNTIME_CLASS(CPreviewView))) clip |= WS_CLIPCHILDREN;
    // Styles are only added here, so a clipping style set earlier stays on the view.
    view->ModifyStyle(0, clip);
    // The view goes to the bottom of the z-order, under the bars beside it. With an area of 0, 0,
    // 800, 600 and a border of 2 on each side, it is placed at 2, 2 with a size of 796 by 596.
    view->SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
}

BOOL CRuzaFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // ---- ribbon: system keys, F10 and Alt, go to the ribbon bar first
    if (Impl().m_pRibbonBar != NULL && Impl().m_pRibbonBar->FrameRibbonPreTranslateKey(this, pMsg))
        return TRUE;
    // ---- end ribbon
    if (Impl().PreTranslateFrameMessage(pMsg, TRUE)) return TRUE;
    // Each stage above ends the handling if it takes the message, so the frame's accelerators come
    // last.
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CRuzaFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    CRuzaMenuBar* bar = Impl().GetMenuBar();
    if (bar == NULL) {
        CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
        return;
    }
    // The menu bar is rebuilt from the alternative menu, or from the default one if none is given.
    // The window's native menu is then removed so the two do not appear together.
    bar->CreateFromMenu(hMenuAlt != NULL ? hMenuAlt : Impl().GetDefaultMenu(), FALSE, FALSE);
    if (GetSafeHwnd() != NULL && ::GetMenu(GetSafeHwnd()) != NULL)
        ::SetMenu(GetSafeHwnd(), NULL);
}
