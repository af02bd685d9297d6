#include "ui/frames/RuzaFrameImpl.h"

#include "afx/wnd.h"
#include "afx/docview.h"
#include "ui/controls/RuzaDropDownList.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

// The frame list is made with the bar layer's shared objects.

CRuzaFrameImpl::CRuzaFrameImpl(CFrameWnd* frame)
    : m_pFrame(frame), m_pDockManager(NULL), m_pRibbonBar(NULL), m_bFullScreen(FALSE) {
    if (frame != NULL) {
        m_lstFrames.AddTail(frame);
    }
}

CRuzaFrameImpl::~CRuzaFrameImpl() {
    while (!m_lstTearOffBars.IsEmpty()) {
        CWnd* bar = m_lstTearOffBars.RemoveHead();
        if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
        delete bar;
    }
    if (POSITION pos = m_lstFrames.Find(m_pFrame)) {
        m_lstFrames.RemoveAt(pos);
    }
}

BOOL CRuzaFrameImpl::IsUserDefinedToolbar(const CWnd* pBar) const {
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL || m_uiUserToolbarFirst == (UINT)-1 ||
        m_uiUserToolbarLast == (UINT)-1)
        return FALSE;
    const UINT id = (UINT)pBar->GetDlgCtrlID();
    return id >= m_uiUserToolbarFirst && id <= m_uiUserToolbarLast;
}

void RuzaRecalcDockSiteLayout(CFrameWnd* frame, CRuzaDockManager& manager) {
    if (frame->m_bInRecalcLayout || frame->GetSafeHwnd() == NULL)
        return;
    frame->m_bInRecalcLayout = TRUE;
    manager.AdjustDockingLayout(NULL);
    CRect inner = manager.GetInnerDockRect();
    if (inner.IsRectEmpty() && manager.GetControlBars().IsEmpty())
        frame->GetClientRect(inner);
    // Bars of the platform and the view share what the docked bars leave.
    frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault, NULL, inner);
    frame->m_bInRecalcLayout = FALSE;
}

BOOL CRuzaFrameImpl::OnShowPopupMenu(CRuzaPopupMenu* menu) {
    CRuzaPopupMenu::m_pActivePopupMenu = menu;
    return TRUE;
}

void CRuzaFrameImpl::OnClosePopupMenu(CRuzaPopupMenu* menu) {
    if (CRuzaPopupMenu::m_pActivePopupMenu == menu) CRuzaPopupMenu::m_pActivePopupMenu = NULL;
}

BOOL CRuzaFrameImpl::ProcessPopupMenuKey(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) return FALSE;
    CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
    if (menu == NULL) return FALSE;
    const HWND focus = ::GetFocus();
    const HWND hwndMenu = menu->GetSafeHwnd();
    const BOOL focusInMenu = focus != NULL && (focus == hwndMenu || ::IsChild(hwndMenu, focus));
    if (menu->IsFloatyMode()) {
        if (!focusInMenu) menu->SendMessage(WM_CLOSE);
        return FALSE;
    }
    if (focusInMenu && focus != hwndMenu) return FALSE;
    // A drop-down list's own edit keeps the key too: typing goes on while
    // the list is open.
    auto* dropDown = DYNAMIC_DOWNCAST(CRuzaDropDownList, menu);
    CWnd* edit = dropDown != NULL ? dropDown->GetEditWnd() : NULL;
    const BOOL toEdit = edit != NULL && focus != NULL && edit->GetSafeHwnd() == focus;
    menu->SendMessage(WM_KEYDOWN, pMsg->wParam, 0);
    return !toEdit;
}

BOOL CRuzaFrameImpl::ProcessPopupMenuMouse(MSG* pMsg) {
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        break;
    default:
        return FALSE;
    }
    CRuzaPopupMenu* active = CRuzaPopupMenu::GetActiveMenu();
    if (active == NULL) return FALSE;
    // Where the press happened, not where the pointer is by now.
    const CPoint point(pMsg->pt);
    CRuzaPopupMenu* outermost = active;
    for (CRuzaPopupMenu* menu = active; menu != NULL; menu = menu->GetParentPopupMenu()) {
        if (menu->HitTestArea(point) != CRuzaPopupMenu::OUTSIDE) return FALSE;
        outermost = menu;
    }
    // A press on the item that opened the chain is the bar's to handle.
    CRuzaToolbarMenuButton* root = outermost->GetParentButton();
    CWnd* rootBar = root != NULL ? root->GetParentWnd() : NULL;
    if (rootBar != NULL && rootBar->GetSafeHwnd() == pMsg->hwnd) return FALSE;
    // The innermost menu closes its parents as it goes.
    const BOOL passOn = active->DefaultMouseClickOnClose();
    active->SendMessage(WM_CLOSE);
    return !passOn;
}

void CRuzaFrameImpl::AddTearOffBar(CWnd* bar) {
    if (bar != NULL && m_lstTearOffBars.Find(bar) == NULL) m_lstTearOffBars.AddTail(bar);
}

// ---- dock53: a cancelled tear-off
void CRuzaFrameImpl::RemoveTearOffBar(CWnd* bar) {
    if (POSITION pos = m_lstTearOffBars.Find(bar)) m_lstTearOffBars.RemoveAt(pos);
}
// ---- end dock53
