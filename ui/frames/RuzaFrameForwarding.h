// The handlers that the frame kinds pass alike to their frame
// implementation (m_Impl) and dock manager (m_dockManager): each frame's
// source expands the set it shares, with its own class and base class.
#pragma once

#include "ui/frames/RuzaFrameImpl.h"

#include <cwctype>

// User toolbars made and deleted through the frame, and Alt mnemonics: every
// frame kind passes them to its frame implementation.
inline LRESULT RuzaFrameCreateUserToolbar(CRuzaFrameImpl& impl, LPARAM lParam) {
    return (LRESULT)impl.CreateUserToolbar((LPCTSTR)lParam);
}
inline LRESULT RuzaFrameDeleteUserToolbar(CRuzaFrameImpl& impl, LPARAM lParam) {
    return impl.DeleteUserToolbar(reinterpret_cast<CRuzaToolBar*>(lParam));
}
// The bars take letters by their virtual keys: upper case. TRUE: one took it.
inline BOOL RuzaFrameMenuChar(CRuzaFrameImpl& impl, UINT nChar) {
    return impl.OnMenuChar((UINT)std::towupper((wint_t)nChar));
}

#define RUZA_FRAME_TOOLBAR_HANDLERS(Class, Base)                                                               \
    LRESULT Class::OnCreateUserToolbar(WPARAM, LPARAM lParam) { return RuzaFrameCreateUserToolbar(m_Impl, lParam); } \
    LRESULT Class::OnDeleteUserToolbar(WPARAM, LPARAM lParam) { return RuzaFrameDeleteUserToolbar(m_Impl, lParam); } \
    LRESULT Class::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {                                         \
        if (RuzaFrameMenuChar(m_Impl, nChar)) return MAKELRESULT(MNC_EXECUTE, 0xFFFF);                         \
        return Base::OnMenuChar(nChar, nFlags, pMenu);                                                         \
    }

// The main frames (SDI and MDI): creation, activation, sizing limits, the
// owner-drawn caption's non-client messages, the bars menu and system
// changes.
#define RUZA_MAIN_FRAME_HANDLERS(Class, Base)                                                                  \
    RUZA_FRAME_TOOLBAR_HANDLERS(Class, Base)                                                                   \
    int Class::OnCreate(LPCREATESTRUCT lpcs) {                                                                 \
        if (Base::OnCreate(lpcs) == -1) return -1;                                                             \
        m_dockManager.Create(this);                                                                            \
        m_Impl.SetCreatedStyle(lpcs->style);                                                                   \
        CRuzaFrameImpl::AddFrame(this);                                                                        \
        OnChangeVisualManager(0, 0);                                                                           \
        return 0;                                                                                              \
    }                                                                                                          \
    void Class::OnActivate(UINT state, CWnd* other, BOOL minimized) {                                          \
        Base::OnActivate(state, other, minimized);                                                             \
        if (state == WA_CLICKACTIVE) UpdateWindow();                                                           \
        if (state == WA_INACTIVE && !CRuzaToolBar::IsCustomizeMode()) m_Impl.DeactivateMenu();                 \
        m_Impl.UpdateShadow(state != WA_INACTIVE && !minimized);                                               \
    }                                                                                                          \
    void Class::OnActivateApp(BOOL active, DWORD threadId) {                                                   \
        Base::OnActivateApp(active, threadId);                                                                 \
        m_dockManager.OnActivateFrame(active);                                                                 \
        m_Impl.OnActivateApp(active);                                                                          \
    }                                                                                                          \
    void Class::OnGetMinMaxInfo(MINMAXINFO* info) {                                                            \
        if (m_Impl.IsFullScreen()) {                                                                           \
            m_Impl.GetFullScreen().OnGetMinMaxInfo(info);                                                      \
            return;                                                                                            \
        }                                                                                                      \
        m_Impl.OnGetMinMaxInfo(info);                                                                          \
        Default();                                                                                             \
    }                                                                                                          \
    void Class::OnWindowPosChanging(WINDOWPOS* pos) {                                                          \
        Default();                                                                                             \
        if (pos != NULL && IsZoomed() && (pos->flags & SWP_NOSIZE) == 0)                                       \
            m_Impl.OnWindowPosChanging(pos->cx, pos->cy);                                                      \
    }                                                                                                          \
    void Class::OnNcPaint() {                                                                                  \
        if (!m_Impl.OnNcPaint()) Default();                                                                    \
    }                                                                                                          \
    void Class::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {                                 \
        if (!m_Impl.OnNcCalcSize(calcValidRects, params)) Default();                                           \
    }                                                                                                          \
    LRESULT Class::OnNcHitTest(CPoint point) {                                                                 \
        const UINT hit = m_Impl.OnNcHitTest(point);                                                            \
        return hit != 0 ? (LRESULT)hit : Default();                                                            \
    }                                                                                                          \
    BOOL Class::OnNcActivate(BOOL active) {                                                                    \
        if (m_Impl.OnNcActivate(active)) return TRUE;                                                          \
        return (BOOL)Default();                                                                                \
    }                                                                                                          \
    void Class::OnNcMouseMove(UINT hit, CPoint point) {                                                        \
        m_Impl.OnNcMouseMove(hit, point);                                                                      \
        Default();                                                                                             \
    }                                                                                                          \
    void Class::OnMouseMove(UINT flags, CPoint point) {                                                        \
        m_Impl.OnMouseMove(flags, point);                                                                      \
        Default();                                                                                             \
    }                                                                                                          \
    void Class::OnLButtonDown(UINT flags, CPoint point) {                                                      \
        m_Impl.OnLButtonDown(flags, point);                                                                    \
        Default();                                                                                             \
    }                                                                                                          \
    void Class::OnLButtonUp(UINT flags, CPoint point) {                                                        \
        m_Impl.OnLButtonUp(flags, point);                                                                      \
        Default();                                                                                             \
    }                                                                                                          \
    void Class::OnSysCommand(UINT command, LPARAM lParam) {                                                    \
        m_Impl.OnSysCommand(command);                                                                          \
        Default();                                                                                             \
    }                                                                                                          \
    BOOL Class::OnViewBar(UINT id) { return m_Impl.OnViewBarCommand(id); }                                    \
    void Class::OnUpdateViewBar(CCmdUI* pCmdUI) {                                                              \
        int check = 0;                                                                                         \
        if (!m_Impl.OnUpdateViewBar(pCmdUI->m_nID, check)) {                                                   \
            pCmdUI->ContinueRouting();                                                                         \
            return;                                                                                            \
        }                                                                                                      \
        pCmdUI->SetCheck(check);                                                                               \
    }                                                                                                          \
    LRESULT Class::OnChangeVisualManager(WPARAM, LPARAM) {                                                     \
        m_Impl.OnChangeVisualManager();                                                                        \
        return 0;                                                                                              \
    }                                                                                                          \
    void Class::OnSysColorChange() {                                                                           \
        Default();                                                                                             \
        m_Impl.OnSysColorChange();                                                                             \
    }                                                                                                          \
    /* After the default handling, a resume re-reads the system data. */                                     \
    LRESULT Class::OnPowerBroadcast(WPARAM wParam, LPARAM lParam) {                                            \
        const LRESULT result = Default();                                                                      \
        if (wParam == PBT_APMRESUMESUSPEND) {                                                                  \
            GetGlobalData().Resume();                                                                          \
        }                                                                                                      \
        return result;                                                                                         \
    }                                                                                                          \
    /* The bars menu's commands and check marks are the dock manager's. */                                   \
    BOOL Class::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {                \
        if (m_dockManager.ProcessControlBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo)) return TRUE;        \
        return Base::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);                                               \
    }

// The in-place frames' message map.
#define RUZA_OLE_FRAME_MESSAGE_MAP(Class, Base)                                                                \
    BEGIN_MESSAGE_MAP(Class, Base)                                                                             \
        ON_WM_MENUCHAR()                                                                                       \
        ON_WM_ACTIVATE()                                                                                       \
        ON_WM_CLOSE()                                                                                          \
        ON_WM_DESTROY()                                                                                        \
        ON_MESSAGE(WM_IDLEUPDATECMDUI, &Class::OnIdleUpdateCmdUI)                                              \
        ON_REGISTERED_MESSAGE(VERUDAVODU_CREATE, &Class::OnCreateUserToolbar)                                  \
        ON_REGISTERED_MESSAGE(VERUDAVODU_DELETE, &Class::OnDeleteUserToolbar)                                  \
        ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &Class::OnToolbarContextMenu)                              \
        ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &Class::OnUpdateControlBarMenu)                                  \
        ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &Class::OnUpdateControlBarMenu)                               \
        ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, &Class::OnUpdateControlBarMenu)                                    \
        ON_COMMAND_EX(ID_VIEW_TOOLBAR, &Class::OnBarCheck)                                                     \
        ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &Class::OnBarCheck)                                                  \
        ON_COMMAND_EX(ID_VIEW_REBAR, &Class::OnBarCheck)                                                       \
    END_MESSAGE_MAP()
