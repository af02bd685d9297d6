/*
 * Adds a popup menu to the caption button. ShowMenu draws the button pressed, waits for the menu
 * to close, leaves the chosen command in m_nMenuResult and releases the button; acting on the
 * command is not done here.
 */
#include "ui/docking/RuzaCaptionMenuButton.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaCaptionMenuButton, CRuzaCaptionButton)

CRuzaCaptionMenuButton::CRuzaCaptionMenuButton() : CRuzaCaptionMenuButton(0) {
}

CRuzaCaptionMenuButton::CRuzaCaptionMenuButton(UINT hit, BOOL leftAlign)
    : CRuzaCaptionButton(hit, leftAlign), m_nMenuResult(0), m_bOSMenu(TRUE), m_bMenuIsShown(FALSE) {
}

void CRuzaCaptionMenuButton::OnDraw(CDC* pDC, BOOL active, BOOL horizontal, BOOL maximized, BOOL disabled) {
    if (m_bHidden) {
        return;
    }
    CRuzaVisualManager::GetInstance()->OnDrawCaptionButton(pDC, this, active, horizontal, maximized, disabled, -1);
}

namespace {
void CaptionMenuButtonRepaint(CWnd* owner, const CRect& rect) {
    owner->InvalidateRect(rect, TRUE);
    // InvalidateRect reaches the client area alone, so the non-client part is repainted by this
    // message.
    owner->SendMessage(WM_NCPAINT);
}
}  // namespace

void CRuzaCaptionMenuButton::ShowMenu(HMENU menu, CWnd* owner) {
    if (owner == NULL || owner->GetSafeHwnd() == NULL) {
        return;
    }
    CRect window;
    owner->GetWindowRect(window);
    // The origin counts from the window's corner: a window at (100, 200), origin (50, 4) and size
    // 13 by 13 open the menu at (163, 217), the button's lower right corner.
    const CPoint at = window.TopLeft() + m_ptOrigin + GetSize();

    m_bMenuIsShown = TRUE;
    m_bPushed = TRUE;
    CaptionMenuButtonRepaint(owner, GetRect());

    // The menu runs a modal loop: its commands may destroy the owner, and
    // this button with it.
    const CRuzaWindowGuard guard(owner);
    UINT command = 0;
    CRuzaContextMenuManager* manager = GetContextMenuManager();
    if (m_bOSMenu || manager == NULL) {
        command = (UINT)::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, owner->GetSafeHwnd(), NULL);
    } else {
        command = manager->TrackPopupMenu(menu, at.x, at.y, owner);
    }
    // The state flags are left as they are here, because the button may be gone too.
    if (!guard.IsAlive()) {
        return;
    }
    m_nMenuResult = command;
    m_bMenuIsShown = FALSE;
    m_bPushed = FALSE;
    CaptionMenuButtonRepaint(owner, GetRect());
}
