// What the SDI and MDI frames share of their message handling: the first
// look at every message (PreTranslateMessage), the view-bar commands, the
// children destroyed with the frame.
#include "ui/frames/RuzaFrameImpl.h"

#include "afx/docview.h"
#include "afx/mdi.h"
#include "afx/wnd.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaNcButtonMessage.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <vector>

BOOL CRuzaFrameImpl::PreTranslateFrameMessage(MSG* pMsg, BOOL sdi) {
    const HWND frameHwnd = m_pFrame->GetSafeHwnd();
    TrackAltKey(pMsg);
    if (RuzaIsNcButtonMessage(pMsg->message))
        return ProcessMouseClick(pMsg->message, CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)),
                                 pMsg->hwnd);
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        CPoint point(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        const HWND target = pMsg->hwnd;
        if (target != NULL) ::ClientToScreen(target, &point);
        if (ProcessMouseClick(pMsg->message, point, target)) return TRUE;
        return target != NULL && !::IsWindow(target);
    }
    case WM_MOUSEWHEEL:
        return ProcessMouseWheel(pMsg->wParam, pMsg->lParam);
    case WM_MOUSEMOVE: {
        CPoint point(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        if (pMsg->hwnd != NULL) ::ClientToScreen(pMsg->hwnd, &point);
        return ProcessMouseMove(point);
    }
    case WM_SYSKEYUP:
        return ProcessSysKeyUp((UINT)pMsg->wParam, pMsg->lParam);
    case WM_SYSKEYDOWN:
        // The open backstage view takes every other key: Alt+F4 still closes.
        if (pMsg->wParam == VK_F4 && m_pBackstageView != NULL && m_pRibbonBar != NULL) return FALSE;
        if (CRuzaPopupMenu::GetActiveMenu() == NULL) CancelToolbarButtons();
        if (LiveFrame() == NULL || m_pFrame->GetSafeHwnd() != frameHwnd) return TRUE;
        return PreTranslateMenuKey(pMsg);
    case WM_CONTEXTMENU:
        return PreTranslateMenuKey(pMsg);
    case WM_KEYDOWN: {
        if (!IsHelpKey(pMsg)) {
            BOOL processed = TRUE;
            if (ProcessKeyboard((UINT)pMsg->wParam, sdi ? &processed : NULL)) return TRUE;
            if (LiveFrame() == NULL) return TRUE;  // the key closed the frame
            if (pMsg->wParam == VK_ESCAPE) {
                // A print preview in full screen keeps Escape for itself.
                if (IsFullScreen() && (m_pDockManager == NULL || !m_pDockManager->IsPrintPreviewMode())) {
                    SendFullScreenCommand();
                    return TRUE;
                }
                // Escape ends a smart-docking drag of the
                // frame's panes (the dragged window is told to cancel).
                CRuzaSmartDockingManager* smart = m_pDockManager != NULL ? m_pDockManager->m_pSDManager : NULL;
                if (smart != NULL && smart->IsCreated() && smart->IsStarted()) {
                    smart->CancelSmartDocking();
                    return TRUE;
                }
                if (auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(::GetCapture()))) {
                    slider->SendMessage(WM_CANCELMODE);
                    return TRUE;
                }
            }
            if (!sdi && pMsg->wParam == VK_F4 && ::GetKeyState(VK_CONTROL) < 0 && ::GetCapture() != NULL)
                ::SendMessage(::GetCapture(), WM_CANCELMODE, 0, 0);
            // A toolbar control with the focus keeps the key from the
            // accelerators.
            if (sdi && !processed) return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

BOOL CRuzaFrameImpl::PreTranslateMenuKey(MSG* pMsg) {
    // Alt shows the mnemonics where the system hides them until then
    // (once; a bar losing the focus hides them again).
    if (!GetGlobalData().showKeyboardCues) {
        GetGlobalData().showKeyboardCues = TRUE;
        CRuzaToolBar::RedrawUnderlinedButtons();
    }
    if (CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu()) {
        if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == VK_MENU || pMsg->wParam == VK_F10)) {
            menu->SendMessage(WM_CLOSE);
            m_bAltAlone = FALSE;  // the release only closes the menu
            return TRUE;
        }
    }
    if (pMsg->message != WM_SYSKEYDOWN) return FALSE;
    if (pMsg->wParam == VK_MENU || pMsg->wParam == VK_F10) return FALSE;
    return ProcessKeyboard((UINT)pMsg->wParam);
}

// Handles are collected first: destroying one child may take others.
void CRuzaFrameImpl::DestroyChildWindows(HWND keep) {
    const HWND frame = m_pFrame->GetSafeHwnd();
    std::vector<HWND> others, sliders;
    for (HWND child = ::GetWindow(frame, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == keep) continue;
        if (DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(child)) != NULL)
            sliders.push_back(child);
        else
            others.push_back(child);
    }
    for (const std::vector<HWND>* pass : {&others, &sliders}) {
        for (HWND child : *pass) {
            if (!::IsWindow(child) || ::GetParent(child) != frame) continue;
            if (CWnd* wnd = CWnd::FromHandlePermanent(child))
                wnd->DestroyWindow();
            else
                ::DestroyWindow(child);
        }
    }
}

BOOL CRuzaFrameImpl::OnViewBarCommand(UINT id) {
    if (m_pDockManager == NULL || LiveFrame() == NULL) return FALSE;
    CRuzaBaseControlBar* bar = m_pDockManager->FindBarByID(id, TRUE);
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return FALSE;
    bar->ShowControlBar((bar->GetStyle() & WS_VISIBLE) == 0, FALSE, FALSE);
    // The bar's own layout places the docked bars only: the view takes the
    // room a hidden bar leaves (or gives it back) with the frame's.
    if (LiveFrame() != NULL) m_pFrame->RecalcLayout();
    return TRUE;
}

BOOL CRuzaFrameImpl::OnUpdateViewBar(UINT id, int& check) {
    if (m_pDockManager == NULL) return FALSE;
    CRuzaBaseControlBar* bar = m_pDockManager->FindBarByID(id, TRUE);
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return FALSE;
    check = (bar->GetStyle() & WS_VISIBLE) != 0;
    return TRUE;
}
