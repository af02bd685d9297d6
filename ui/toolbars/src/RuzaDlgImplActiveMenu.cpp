// The popup menu shown from a dialog of the layer: one per process, closed
// by presses outside it.
#include "ui/toolbars/RuzaDlgImpl.h"

#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "user/user.h"

CRuzaPopupMenu* CRuzaDlgImpl::s_pActiveMenu = nullptr;
HWND CRuzaDlgImpl::s_hwndActiveMenu = NULL;
CRuzaDlgImpl* CRuzaDlgImpl::s_pHookOwner = nullptr;
HHOOK CRuzaDlgImpl::s_hookMouse = NULL;

void CRuzaDlgImpl::SetActiveMenu(CRuzaPopupMenu* menu) {
    s_pActiveMenu = menu;
    // The menu deletes itself when its window goes: its handle is kept so
    // that "is it still there" never reads the object.
    s_hwndActiveMenu = menu != nullptr ? menu->GetSafeHwnd() : NULL;
    if (menu != nullptr) {
        // A failed installation leaves presses outside the dialog alone;
        // those inside still close the menu through pre-translation.
        if (s_hookMouse == NULL)
            s_hookMouse = ::SetWindowsHookEx(WH_MOUSE, &CRuzaDlgImpl::DialogMouseHookProc, NULL,
                                             ::GetCurrentThreadId());
        s_pHookOwner = this;
    } else {
        if (s_hookMouse != NULL) ::UnhookWindowsHookEx(s_hookMouse);
        s_hookMouse = NULL;
        s_pHookOwner = nullptr;
    }
}

CRuzaPopupMenu* CRuzaDlgImpl::GetActiveMenu() {
    if (s_pActiveMenu == nullptr) return nullptr;
    // Gone, or the handle now belongs to another window object: forget it.
    if (!::IsWindow(s_hwndActiveMenu) ||
        CWnd::FromHandlePermanent(s_hwndActiveMenu) != static_cast<CWnd*>(s_pActiveMenu)) {
        s_pActiveMenu = nullptr;
        s_hwndActiveMenu = NULL;
        return nullptr;
    }
    return s_pActiveMenu;
}

LRESULT CALLBACK CRuzaDlgImpl::DialogMouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
    CRuzaDlgImpl* owner = s_pHookOwner;
    if (owner != nullptr && code == HC_ACTION) {
        switch (wParam) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN: {
            // Where the cursor was when the press happened.
            CPoint cursor;
            if (lParam != 0)
                cursor = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt;
            else
                ::GetCursorPos(&cursor);
            CRect rectOwner;
            owner->m_Dlg.GetWindowRect(rectOwner);
            // Presses inside the dialog come through its pre-translation.
            if (!rectOwner.PtInRect(cursor)) owner->ProcessMouseClick(cursor);
            break;
        }
        default:
            break;
        }
    }
    // Never swallowed.
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

void CRuzaDlgImpl::CloseMenuAndFocusOwner(CRuzaPopupMenu* menu) {
    menu->SendMessage(WM_CLOSE);
    if (m_Dlg.GetSafeHwnd() != NULL) m_Dlg.SetFocus();
}

BOOL CRuzaDlgImpl::ProcessMouseClick(CPoint screen) {
    if (CRuzaToolBar::IsCustomizeMode()) return FALSE;
    CRuzaPopupMenu* menu = GetActiveMenu();
    if (menu == nullptr) return FALSE;

    switch (menu->HitTestArea(screen)) {
    case CRuzaPopupMenu::SHADOW_RIGHT:
    case CRuzaPopupMenu::SHADOW_BOTTOM:
        CloseMenuAndFocusOwner(menu);
        return TRUE;
    case CRuzaPopupMenu::OUTSIDE:
        break;
    default:
        return FALSE;  // the menu handles the press
    }
    const int parentAnswer = ProcessClickOnParent(screen, menu);
    if (parentAnswer >= 0) return parentAnswer;
    if (!menu->IsSendingCommand()) {
        menu->SendMessage(WM_CLOSE);
        // A menu bar that kept the focus gives it back.
        CWnd* focus = CWnd::GetFocus();
        if (focus != nullptr && focus->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) && m_Dlg.GetSafeHwnd() != NULL)
            m_Dlg.SetFocus();
    }
    return FALSE;  // the press goes on to the window under the cursor
}

int CRuzaDlgImpl::ProcessClickOnParent(CPoint screen, CRuzaPopupMenu* menu) {
    CRect rectParent;
    CWnd* parent = menu->GetParentArea(rectParent);
    if (parent == nullptr || parent->GetSafeHwnd() == NULL) return -1;
    CPoint client = screen;
    parent->ScreenToClient(&client);
    CRuzaPopupMenuBar* parentBar = DYNAMIC_DOWNCAST(CRuzaPopupMenuBar, parent);
    if (rectParent.PtInRect(client)) {
        // The button that opened the menu must not open it again.
        if (parentBar == nullptr && !menu->IsSendingCommand()) menu->SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (parentBar == nullptr) return -1;
    // A sub-menu: its parent menu may take the press.
    parentBar->CloseDelayedSubMenu();
    CRuzaPopupMenu* parentMenu = DYNAMIC_DOWNCAST(CRuzaPopupMenu, parentBar->GetParent());
    if (parentMenu == nullptr) return -1;
    switch (parentMenu->HitTestArea(screen)) {
    case CRuzaPopupMenu::SHADOW_RIGHT:
    case CRuzaPopupMenu::SHADOW_BOTTOM:
        CloseMenuAndFocusOwner(parentMenu);
        return TRUE;
    case CRuzaPopupMenu::OUTSIDE:
        return -1;
    default:
        return FALSE;  // the parent menu handles the press
    }
}

BOOL CRuzaDlgImpl::ProcessMouseMove(CPoint screen) {
    if (m_bBackstageMode) {
        if (CWnd* parent = m_Dlg.GetParent()) parent->SendMessage(WM_MOUSEMOVE, 0, (LPARAM)-1);
    }
    if (CRuzaToolBar::IsCustomizeMode()) return FALSE;
    CRuzaPopupMenu* menu = GetActiveMenu();
    if (menu == nullptr) return FALSE;
    CRect rectMenu;
    menu->GetWindowRect(rectMenu);
    if (rectMenu.PtInRect(screen)) return FALSE;
    CRuzaPopupMenuBar* bar = menu->GetMenuBar();
    return bar == nullptr || bar->FindBarUnderPoint(screen) == nullptr;
}
