/*
 * Surrounds an owner window with four popup strips that follow its frame. Create makes the strips,
 * and UpdatePosition places them and decides whether they show; the other methods lead there or
 * hide them.
 */
#include "ui/frames/RuzaShadowManager.h"

#include "user/user.h"

CRuzaShadowManager::CRuzaShadowManager(CWnd* owner, BOOL resizable) : m_pOwner(owner), m_bResizable(resizable) {
}

CRuzaShadowManager::~CRuzaShadowManager() {
    for (CWnd& side : m_Sides)
        if (side.GetSafeHwnd() != NULL) side.DestroyWindow();
}

BOOL CRuzaShadowManager::Create(const CSize& size, int, int, double, double) {
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == NULL) return FALSE;
    m_Size = size;
    const CString strClass = AfxRegisterWndClass(0);
    for (CWnd& side : m_Sides) {
        // Existing strips are kept, so a second call can change the size or complete a creation
        // that failed halfway.
        if (side.GetSafeHwnd() != NULL) continue;
        if (!side.CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, strClass, _T(""), WS_POPUP,
                           CRect(0, 0, 0, 0), m_pOwner, 0))
            return FALSE;
    }
    return UpdatePosition();
}

void CRuzaShadowManager::UpdateShadow(int) {
    for (CWnd& side : m_Sides)
        if (side.GetSafeHwnd() != NULL) side.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
    UpdatePosition();
}

BOOL CRuzaShadowManager::UpdatePosition() {
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == NULL) return FALSE;
    // A hidden, minimised or maximised owner has its strips hidden, as does an inactive manager.
    const BOOL visible = m_bActive && m_pOwner->IsWindowVisible() && !m_pOwner->IsIconic() && !m_pOwner->IsZoomed();
    CRect rect;
    m_pOwner->GetWindowRect(rect);
    const int cx = m_Size.cx, cy = m_Size.cy;
    // Left, right, top and bottom strips outside the owner's frame.
    const CRect sides[kSides] = {
        CRect(rect.left - cx, rect.top - cy, rect.left, rect.bottom + cy),
        CRect(rect.right, rect.top - cy, rect.right + cx, rect.bottom + cy),
        CRect(rect.left, rect.top - cy, rect.right, rect.top),
        CRect(rect.left, rect.bottom, rect.right, rect.bottom + cy),
    };
    for (int i = 0; i < kSides; ++i) {
        if (m_Sides[i].GetSafeHwnd() == NULL) continue;
        m_Sides[i].SetWindowPos(&CWnd::wndTop, sides[i].left, sides[i].top, sides[i].Width(), sides[i].Height(),
                                SWP_NOACTIVATE | SWP_NOOWNERZORDER | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    return TRUE;
}

void CRuzaShadowManager::SetActive(BOOL active) {
    if (active == m_bActive) return;
    // Stored before Show, because UpdatePosition reads it.
    m_bActive = active;
    Show(active);
}

// Showing still depends on the conditions in UpdatePosition, while hiding is unconditional.
void CRuzaShadowManager::Show(BOOL show) {
    if (show) {
        UpdatePosition();
        return;
    }
    for (CWnd& side : m_Sides)
        if (side.GetSafeHwnd() != NULL) side.ShowWindow(SW_HIDE);
}
