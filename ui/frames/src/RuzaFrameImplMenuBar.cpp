// The frame implementation's part of the menu bar: taking the frame's menu,
// and the keys (Alt, F10, mnemonics) and presses that reach the bar through
// the frame.
#include "ui/frames/RuzaFrameImpl.h"

#include "afx/docview.h"
#include "afx/wnd.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaPrintPreviewView.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <vector>

CRuzaMenuBar* CRuzaFrameImpl::GetMenuBarWindow() const {
    if (m_pMenuBar == NULL || m_hwndMenuBar == NULL || !::IsWindow(m_hwndMenuBar) ||
        CWnd::FromHandlePermanent(m_hwndMenuBar) != m_pMenuBar)
        return NULL;
    return m_pMenuBar;
}

void CRuzaFrameImpl::SetMenuBar(CRuzaMenuBar* bar) {
    m_pMenuBar = bar;
    m_hwndMenuBar = bar != NULL ? bar->GetSafeHwnd() : NULL;
    if (bar == NULL || m_pFrame == NULL || m_pFrame->GetSafeHwnd() == NULL)
        return;
    m_hDefaultMenu = ::GetMenu(m_pFrame->GetSafeHwnd());
    bar->OnDefaultMenuLoaded(m_hDefaultMenu);
    bar->CreateFromMenu(m_hDefaultMenu, TRUE, FALSE);
    // The frame keeps the menu as its default menu (m_hMenuDefault) and
    // destroys it with its window; it is no longer shown by the window.
    const BOOL ownerDrawBefore = IsOwnerDrawCaption();
    ::SetMenu(m_pFrame->GetSafeHwnd(), NULL);
    // Without the menu the look may draw the caption now: the border kept
    // for the system's caption would put that caption's height under the
    // look's.
    if (!ownerDrawBefore && IsOwnerDrawCaption()) RemoveSystemBorder();
    if (LiveFrame() == NULL) return;
    bar->SetDefaultMenuResId(m_pFrame->m_nIDHelp);
}

void CRuzaFrameImpl::TrackAltKey(const MSG* pMsg) {
    switch (pMsg->message) {
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
        if (pMsg->wParam == VK_MENU) {
            if ((pMsg->lParam & (1 << 30)) == 0)  // not a repeat
                m_bAltAlone = TRUE;
        } else {
            m_bAltAlone = FALSE;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        m_bAltAlone = FALSE;
        break;
    default:
        break;
    }
}

BOOL CRuzaFrameImpl::ProcessSysKeyUp(UINT vk, LPARAM) {
    const BOOL popupOpen = CRuzaPopupMenu::GetActiveMenu() != NULL;
    const BOOL altAlone = vk == VK_MENU && m_bAltAlone;
    m_bAltAlone = FALSE;
    const BOOL f10 = vk == VK_F10 && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0;
    CRuzaMenuBar* bar = GetMenuBarWindow();
    if (bar == NULL || (!altAlone && !f10))
        return popupOpen;
    if (bar->IsWindowVisible()) {
        if (::GetFocus() == bar->GetSafeHwnd())
            m_pFrame->SetFocus();
        else
            bar->SetFocus();
        return TRUE;
    }
    if (!bar->IsAutoHideMode() || IsFullScreen())
        return popupOpen;
    bar->ShowControlBar(TRUE, FALSE, TRUE);
    if (GetMenuBarWindow() == NULL)
        return TRUE;
    bar->SetFocus();
    bar->SetShownTemporarily(TRUE);
    return TRUE;
}

BOOL CRuzaFrameImpl::OnMenuChar(UINT ch) {
    // In print preview only the preview's own bars take letters.
    const BOOL preview = m_pDockManager != NULL && m_pDockManager->IsPrintPreviewMode();
    if (CRuzaMenuBar* bar = preview ? NULL : GetMenuBarWindow()) {
        if (bar->IsWindowVisible()) {
            if (bar->TranslateChar(ch))
                return TRUE;
        } else if (bar->IsAutoHideMode() && !IsFullScreen() && bar->TranslateChar(ch)) {
            if ((bar = GetMenuBarWindow()) != NULL) {
                bar->ShowControlBar(TRUE, FALSE, TRUE);
                if ((bar = GetMenuBarWindow()) != NULL) {
                    bar->SetFocus();
                    bar->SetShownTemporarily(TRUE);
                }
            }
            // Taken: asking on would let the key close the menu it opened.
            return TRUE;
        }
    }
    if (m_pFrame == NULL || m_pFrame->GetSafeHwnd() == NULL)
        return FALSE;
    // The frame's other toolbars, by window: a bar may go while another
    // takes the key.
    std::vector<HWND> bars;
    for (POSITION pos = CRuzaToolBar::GetAllToolbars().GetHeadPosition(); pos != NULL;) {
        auto* toolbar = static_cast<CRuzaToolBar*>(CRuzaToolBar::GetAllToolbars().GetNext(pos));
        if (toolbar != NULL && toolbar->GetSafeHwnd() != NULL && toolbar != m_pMenuBar)
            bars.push_back(toolbar->GetSafeHwnd());
    }
    const HWND frame = m_pFrame->GetSafeHwnd();
    for (HWND hwnd : bars) {
        auto* toolbar = DYNAMIC_DOWNCAST(CRuzaToolBar, CWnd::FromHandlePermanent(hwnd));
        if (toolbar == NULL || !::IsWindow(hwnd) || !toolbar->IsWindowVisible())
            continue;
        if (preview && !toolbar->IsKindOf(RUNTIME_CLASS(CRuzaPrintPreviewToolBar)))
            continue;
        CWnd* top = toolbar->GetTopLevelFrame();
        if (top == NULL || top->GetSafeHwnd() != frame)
            continue;
        if (toolbar->TranslateChar(ch))
            return TRUE;
    }
    return FALSE;
}

