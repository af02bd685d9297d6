// The frame implementation's object, its frame list and the input it routes
// while popup menus are open.
#include "ui/frames/RuzaFrameImpl.h"

#include "afx/oleframes.h"
#include "res/ruza_customize_art.h"
#include "ui/frames/RuzaPrintPreviewView.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/controls/RuzaBackstageViewQuery.h"
#include "ui/toolbars/RuzaFrameSite.h"

#include "afx/docview.h"
#include "afx/wnd.h"
#include "ui/toolbars/RuzaDropDownList.h"
#include "ui/docking/RuzaFrameCaptionButton.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaOleDocIPFrameWnd.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "user/menu.h"

#include <vector>

namespace {
// Calls fn for each toolbar with a live window until it answers true;
// answers whether one did.
template <typename Fn>
bool AnyLiveToolbar(Fn fn) {
    const CObList& bars = CRuzaToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaToolBar*>(bars.GetNext(pos));
        if (bar != NULL && bar->GetSafeHwnd() != NULL && ::IsWindow(bar->GetSafeHwnd()) && fn(bar)) return true;
    }
    return false;
}
}  // namespace

// The frame list is made with the bar layer's shared objects.
CList<CFrameWnd*, CFrameWnd*>& CRuzaFrameImpl::m_lstFrames = CRuzaFrameSite::m_lstFrames;

CRuzaFrameImpl::CRuzaFrameImpl(CFrameWnd* frame)
    : m_pFrame(frame),
      m_pDockManager(NULL),
      m_FullScreenMgr(this),
      m_pCustomUserToolBarRTC(RUNTIME_CLASS(CRuzaToolBar)),
      m_pRibbonBar(NULL),
      m_bIsMDIChildFrame(frame != NULL && frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
    m_rectRedraw.SetRectEmpty();
    if (frame != NULL) m_lstFrames.AddTail(frame);
}

CRuzaFrameImpl::~CRuzaFrameImpl() {
    while (!m_listUserDefinedToolbars.IsEmpty()) {
        auto* bar = static_cast<CWnd*>(m_listUserDefinedToolbars.RemoveHead());
        if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
        delete bar;
    }
    while (!m_listTearOffToolbars.IsEmpty()) {
        auto* bar = static_cast<CWnd*>(m_listTearOffToolbars.RemoveHead());
        if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
        delete bar;
    }
    while (!m_lstCaptionSysButtons.IsEmpty()) delete m_lstCaptionSysButtons.RemoveHead();
    DeleteShadow();
    RemoveFrame(m_pFrame);
}

void CRuzaFrameImpl::AddFrame(CFrameWnd* frame) {
    if (frame == NULL) return;
    const HWND hwnd = frame->GetSafeHwnd();
    for (POSITION pos = m_lstFrames.GetHeadPosition(); pos != NULL;) {
        CFrameWnd* listed = m_lstFrames.GetNext(pos);
        if (listed == frame || (hwnd != NULL && listed->GetSafeHwnd() == hwnd)) return;
    }
    m_lstFrames.AddTail(frame);
}

void CRuzaFrameImpl::RemoveFrame(CFrameWnd* frame) {
    if (POSITION pos = m_lstFrames.Find(frame)) m_lstFrames.RemoveAt(pos);
}

CFrameWnd* CRuzaFrameImpl::LiveFrame() const {
    if (!CRuzaWindowGuard::HasLiveWindow(m_pFrame) || !CRuzaWindowGuard(m_pFrame).IsAlive()) return NULL;
    return m_pFrame;
}

BOOL CRuzaFrameImpl::IsUserDefinedToolbar(const CWnd* pBar) const {
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL || m_uiUserToolbarFirst == (UINT)-1 ||
        m_uiUserToolbarLast == (UINT)-1)
        return FALSE;
    const UINT id = (UINT)pBar->GetDlgCtrlID();
    return id >= m_uiUserToolbarFirst && id <= m_uiUserToolbarLast;
}

const UINT RUZA_POSTSETPREVIEWFRAME = ::RegisterWindowMessageW(L"RUZA_POSTSETPREVIEWFRAME");

void RuzaRecalcDockSiteLayout(CFrameWnd* frame, CRuzaDockManager& manager, HDWP hdwp) {
    if (frame->m_bInRecalcLayout || frame->GetSafeHwnd() == NULL)
        return;
    // A minimized child is laid out when it comes back.
    if (auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, frame); child != NULL && child->IsMinimizedChild()) return;
    frame->m_bInRecalcLayout = TRUE;
    manager.AdjustDockingLayout(hdwp);
    // An in-place item of this frame lays its border space out again.
    if (frame->m_pNotifyHook != NULL) frame->m_pNotifyHook->OnRecalcLayout();
    CRect inner = manager.GetInnerDockRect();
    if (inner.IsRectEmpty() && manager.GetControlBars().IsEmpty())
        frame->GetClientRect(inner);
    // A running preview of the layer takes what the docked
    // bars leave (its toolbar among them); the dialog bar under the toolbar
    // is placed by the view
    if (auto* preview = DYNAMIC_DOWNCAST(CRuzaPrintPreviewView, frame->GetActiveView());
        preview != NULL && manager.IsPrintPreviewMode() && preview->GetToolBar().GetSafeHwnd() != NULL) {
        preview->SetWindowPos(NULL, inner.left, inner.top, inner.Width(), inner.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
        frame->m_bInRecalcLayout = FALSE;
        return;
    }
    // Bars of the platform and the view share what the docked bars leave.
    frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault, NULL, inner);
    // The MDI client area places its tab row and itself there
    if (auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, frame)) mdi->AdjustClientArea();
    // Outside a print preview the SDI view is placed again, under the rest.
    if (auto* sdi = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame);
        sdi != NULL && !manager.IsPrintPreviewMode() && !DYNAMIC_DOWNCAST(CPreviewView, frame->GetActiveView()))
        sdi->AdjustClientArea();
    // A tabbed document's bar takes the child's view place.
    if (auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, frame)) child->AdjustClientArea();
    frame->m_bInRecalcLayout = FALSE;
}

BOOL CRuzaFrameImpl::OnShowPopupMenu(CRuzaPopupMenu* menu) {
    CRuzaFrameImpl* owner = menu != NULL ? FindImpl(menu->GetPopupFrame()) : NULL;
    if (owner != NULL && owner->m_pDockManager != NULL && owner->m_pDockManager->IsSmartDockingActive()) return FALSE;
    // The menu that holds the bars command lists the frame's toolbars
    // instead of its own items.
    CRuzaPopupMenuBar* items = menu != NULL ? menu->GetMenuBar() : NULL;
    if (owner != NULL && owner->m_pDockManager != NULL && owner->m_uiControlbarsMenuEntryID != 0 && items != NULL &&
        items->CommandToIndex(owner->m_uiControlbarsMenuEntryID) >= 0) {
        if (CRuzaToolBar::IsCustomizeMode()) return FALSE;
        items->RemoveAllButtons();
        CMenu bars;
        if (bars.CreatePopupMenu()) {
            owner->m_pDockManager->BuildControlBarsMenu(bars, TRUE);
            items->ImportFromMenu(bars.GetSafeHmenu());
            bars.DestroyMenu();
        }
        owner->m_pDockManager->MarkControlBarsMenuShown();
    }
    CRuzaPopupMenu::m_pActivePopupMenu = menu;
    if (IsCustomizePane(menu))
        if (CRuzaFrameImpl* impl = FindImpl(menu->GetPopupFrame())) impl->ShowAddRemoveButtonsMenu(menu);
    // The docked bar that opened the chain of menus takes the focus.
    if (menu != NULL && !CRuzaToolBar::IsCustomizeMode()) {
        CRuzaPopupMenu* first = menu;
        while (first->GetParentPopupMenu() != NULL) first = first->GetParentPopupMenu();
        CRuzaToolBar* opener = first->GetParentToolBar();
        if (opener != NULL && opener->GetSafeHwnd() != NULL && !opener->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar)) &&
            opener->IsDocked() && ::GetFocus() != opener->GetSafeHwnd())
            opener->SetFocus();
    }
    return TRUE;
}

void CRuzaFrameImpl::OnClosePopupMenu(CRuzaPopupMenu* menu) {
    if (CRuzaPopupMenu::m_pActivePopupMenu == menu) CRuzaPopupMenu::m_pActivePopupMenu = NULL;
}

BOOL CRuzaFrameImpl::IsCustomizePane(const CRuzaPopupMenu* menu) {
    CRuzaPopupMenu* parent = menu != NULL ? menu->GetParentPopupMenu() : NULL;
    CRuzaToolbarMenuButton* parentButton = parent != NULL ? parent->GetParentButton() : NULL;
    if (parentButton == NULL) return FALSE;
    CString addRemove;
    {
        CRuzaLocalResource local;
        addRemove.LoadString(IDS_RUZA_ADD_REMOVE_BUTTONS);
    }
    if (addRemove.IsEmpty() || parentButton->m_strText.Find(addRemove) < 0) return FALSE;
    // The customize menu that holds the add-or-remove item has one image
    // column (its quick-customize mode).
    CRuzaPopupMenu* grandParent = parent->GetParentPopupMenu();
    return grandParent != NULL && grandParent->GetGutterMode() == 1;
}

CRuzaFrameImpl* CRuzaFrameImpl::FindImpl(CFrameWnd* frame) {
    if (auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, frame)) return &mdi->Impl();
    if (auto* plain = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame)) return &plain->Impl();
    if (auto* ip = DYNAMIC_DOWNCAST(CRuzaOleIPFrameWnd, frame)) return &ip->Impl();
    if (auto* docIp = DYNAMIC_DOWNCAST(CRuzaOleDocIPFrameWnd, frame)) return &docIp->Impl();
    return NULL;
}

BOOL CRuzaFrameImpl::CallShowCustomizePane(CFrameWnd* frame, CRuzaPopupMenu* menu, UINT toolbarId) {
    if (auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, frame)) return mdi->OnShowCustomizePane(menu, toolbarId);
    if (auto* plain = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame)) return plain->OnShowCustomizePane(menu, toolbarId);
    if (auto* ip = DYNAMIC_DOWNCAST(CRuzaOleIPFrameWnd, frame)) return ip->OnShowCustomizePane(menu, toolbarId);
    if (auto* docIp = DYNAMIC_DOWNCAST(CRuzaOleDocIPFrameWnd, frame))
        return docIp->OnShowCustomizePane(menu, toolbarId);
    return FALSE;
}

// ---------------------------------------------------------------- keys

BOOL CRuzaFrameImpl::RunContextHelp(CFrameWnd* frame, DWORD_PTR data, BOOL& helpMode) {
    if (frame == NULL || data != 0 || helpMode)
        return FALSE;
    helpMode = TRUE;
    const CRuzaWindowGuard guard(frame);
    BOOL hooked = FALSE;
    if (frame->m_bHelpMode == CFrameWnd::HELP_INACTIVE && frame->CanEnterHelpMode()) {
        CRuzaToolBar::SetHotTrackingHook(TRUE);
        hooked = TRUE;
    }
    frame->OnContextHelp();
    if (hooked)
        CRuzaToolBar::SetHotTrackingHook(FALSE);
    // The flag is a member of a frame that may have gone in the mode.
    if (guard.IsAlive())
        helpMode = FALSE;
    return TRUE;
}

BOOL CRuzaFrameImpl::IsHelpKey(const MSG* pMsg) {
    return pMsg != NULL && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && (pMsg->lParam & (1 << 30)) == 0 &&
           ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0;
}

void CRuzaFrameImpl::SendFullScreenCommand() {
    const UINT command = m_FullScreenMgr.GetFullScreenCommand();
    if (command != (UINT)-1 && LiveFrame() != NULL) m_pFrame->SendMessage(WM_COMMAND, command);
}

BOOL CRuzaFrameImpl::IsFocusInMenu(const CRuzaPopupMenu* menu) {
    const HWND focus = ::GetFocus();
    const HWND hwndMenu = menu->GetSafeHwnd();
    return focus != NULL && (focus == hwndMenu || ::IsChild(hwndMenu, focus));
}

// The key goes to the active popup menu. The menu may close, and delete
// itself, on the key: what is needed of it is read before, and afterwards
// only the active menu fetched again is looked at.
BOOL CRuzaFrameImpl::ProcessActivePopupKey(UINT vk) {
    CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
    const HWND focus = ::GetFocus();
    const HWND hwndMenu = menu->GetSafeHwnd();
    const BOOL focusInMenu = IsFocusInMenu(menu);
    if (menu->IsFloatyMode()) {
        if (!focusInMenu) menu->SendMessage(WM_CLOSE);
        return FALSE;
    }
    if (focusInMenu && focus != hwndMenu) return FALSE;
    const BOOL ownMessage = menu->GetMessageWnd() != NULL;
    ::SendMessage(hwndMenu, WM_KEYDOWN, vk, 0);
    // A drop-down list's own edit keeps typing while the list is open.
    auto* dropDown = DYNAMIC_DOWNCAST(CRuzaDropDownList, CRuzaPopupMenu::GetActiveMenu());
    CWnd* edit = dropDown != NULL ? dropDown->GetEditWnd() : NULL;
    const BOOL toEdit = edit != NULL && ::GetFocus() != NULL && edit->GetSafeHwnd() == ::GetFocus();
    return !(ownMessage && toEdit);
}

BOOL CRuzaFrameImpl::ProcessKeyboard(UINT vk, BOOL* processed) {
    CFrameWnd* frame = LiveFrame();
    if (frame == NULL || !frame->IsWindowEnabled()) return FALSE;
    if (processed != NULL) *processed = TRUE;
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) return ProcessActivePopupKey(vk);
    if (frame->IsIconic()) return TRUE;
    if (CRuzaToolBar::IsCustomizeMode()) return FALSE;

    // A button control of one of the toolbars with the focus.
    const BOOL buttonFocused = AnyLiveToolbar([](CRuzaToolBar* bar) {
        for (int i = 0; i < bar->GetCount(); ++i) {
            CRuzaToolbarButton* button = bar->GetButton(i);
            if (button != NULL && button->HasFocus()) return true;
        }
        return false;
    });
    const BOOL ctrl = ::GetAsyncKeyState(VK_CONTROL) & 0x8000;
    const BOOL alt = ::GetAsyncKeyState(VK_MENU) & 0x8000;
    const BOOL shift = ::GetAsyncKeyState(VK_SHIFT) & 0x8000;
    const BYTE flags = (BYTE)(FVIRTKEY | (ctrl ? FCONTROL : 0) | (alt ? FALT : 0) | (shift ? FSHIFT : 0));
    if (!buttonFocused) {
        CFrameWnd* active = frame->GetActiveFrame();
        if (CRuzaAcceleratorManager::IsKeyHandled((WORD)vk, flags, frame, TRUE) ||
            (active != NULL && active != frame && CRuzaAcceleratorManager::IsKeyHandled((WORD)vk, flags, active, FALSE)))
            return FALSE;
    }
    // Ctrl alone with F1 minimizes or restores the ribbon.
    if (vk == VK_F1 && flags == (FVIRTKEY | FCONTROL)) {
        if (GetVisibleRibbonWnd() != NULL) {
            m_pRibbonBar->FrameRibbonToggleMinimized();
            return TRUE;
        }
    }
    if (m_pBackstageView != NULL) {
        // The open backstage view takes every key: Escape closes it.
        if (CWnd* view = GetBackstageViewWnd()) {
            if (vk == VK_ESCAPE)
                view->SendMessage(WM_CLOSE);
            else if (auto* bar = DYNAMIC_DOWNCAST(CRuzaToolBar, view))
                bar->OnKey(vk);
            return TRUE;
        }
    }
    if (alt && !ctrl && !shift) {
        if (OnMenuChar(vk)) return TRUE;
        if (LiveFrame() == NULL) return TRUE;  // the key closed the frame
    }
    if (buttonFocused && processed != NULL) *processed = FALSE;
    return FALSE;
}

void CRuzaFrameImpl::CancelToolbarButtons() {
    if (LiveFrame() == NULL) return;
    const HWND frame = m_pFrame->GetSafeHwnd();
    const CObList& bars = CRuzaToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaToolBar*>(bars.GetNext(pos));
        if (bar == NULL || bar->GetSafeHwnd() == NULL) continue;
        CWnd* top = bar->GetTopLevelFrame();
        if (top == NULL || top->GetSafeHwnd() != frame) continue;
        for (int i = 0; i < bar->GetCount(); ++i)
            if (CRuzaToolbarButton* button = bar->GetButton(i)) button->OnCancelMode();
    }
}

// ---------------------------------------------------------------- mouse

// A press while a popup menu is active. The chain's menus decide what is
// inside; the innermost closes its parents as it goes, and what decides
// whether the press goes on is read before the close.
BOOL CRuzaFrameImpl::ProcessActivePopupClick(UINT msg, CPoint point, HWND target) {
    switch (msg) {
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
    const int area = active->HitTestArea(point);
    if (area == CRuzaPopupMenu::SHADOW_RIGHT || area == CRuzaPopupMenu::SHADOW_BOTTOM) {
        // A press on the menu's shadow closes it and goes no further.
        active->SendMessage(WM_CLOSE);
        if (LiveFrame() != NULL) m_pFrame->SetFocus();
        return TRUE;
    }
    for (CRuzaPopupMenu* menu = active; menu != NULL; menu = menu->GetParentPopupMenu()) {
        const int hit = menu->HitTestArea(point);
        if (hit != CRuzaPopupMenu::OUTSIDE && hit != CRuzaPopupMenu::SHADOW_RIGHT &&
            hit != CRuzaPopupMenu::SHADOW_BOTTOM)
            return FALSE;
    }
    // A press on the button that opened the menu goes no further; it closes
    // the menu unless a popup menu bar that drops its parent clicks opened
    // it, or the menu is sending its command.
    CRect parentRect;
    CWnd* parent = active->GetParentArea(parentRect);
    if (parent != NULL && parent->GetSafeHwnd() != NULL) {
        parent->ClientToScreen(parentRect);
        if (parentRect.PtInRect(point)) {
            auto* parentBar = DYNAMIC_DOWNCAST(CRuzaPopupMenuBar, parent);
            if ((parentBar != NULL && !parentBar->IsParentClickKept()) || active->IsSendingCommand()) {
                // A right press on a ribbon element's menu goes on.
                return !(msg == WM_RBUTTONDOWN && active->GetParentRibbonElement() != NULL);
            }
            active->SendMessage(WM_CLOSE);
            return TRUE;
        }
    }
    if (active->IsSendingCommand()) return FALSE;
    // Only a view under the point misses the press that closes the menu.
    const HWND under = ::WindowFromPoint(point);
    const BOOL onView = DYNAMIC_DOWNCAST(CView, CWnd::FromHandlePermanent(under)) != NULL;
    const BOOL passOn = active->DefaultMouseClickOnClose() || !onView;
    // A toolbar that had the focus for its menu gives it to the frame.
    const BOOL barFocused = DYNAMIC_DOWNCAST(CRuzaToolBar, CWnd::FromHandlePermanent(::GetFocus())) != NULL;
    active->SendMessage(WM_CLOSE);
    if (barFocused && LiveFrame() != NULL) m_pFrame->SetFocus();
    return !passOn;
}

CWnd* CRuzaFrameImpl::GetBackstageViewWnd() const {
    if (m_pBackstageView == NULL || LiveFrame() == NULL) return NULL;
    for (HWND child = ::GetWindow(m_pFrame->GetSafeHwnd(), GW_CHILD); child != NULL;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* wnd = CWnd::FromHandlePermanent(child);
        if (RuzaIsBackstageView(wnd)) return wnd;
    }
    return NULL;
}

CWnd* CRuzaFrameImpl::GetVisibleRibbonWnd() const {
    if (m_pRibbonBar == NULL || !m_pRibbonBar->FrameRibbonIsVisible()) return NULL;
    CWnd* ribbon = m_pRibbonBar->FrameRibbonWnd();
    return CRuzaWindowGuard::HasLiveWindow(ribbon) ? ribbon : NULL;
}

BOOL CRuzaFrameImpl::ProcessBackstageClick(CPoint screen, HWND target) {
    if (m_pBackstageView == NULL || m_pRibbonBar == NULL) return FALSE;
    CWnd* ribbon = m_pRibbonBar->FrameRibbonWnd();
    if (!CRuzaWindowGuard::HasLiveWindow(ribbon) || ribbon->GetSafeHwnd() != target) return FALSE;
    using Hit = CRuzaFrameRibbon::BackstageHit;
    const Hit hit = m_pRibbonBar->FrameRibbonBackstageHit(screen);
    if (hit == Hit::None || hit == Hit::CaptionButton) return FALSE;
    if (CWnd* view = GetBackstageViewWnd()) view->SendMessage(WM_CLOSE);
    return hit == Hit::Closer;
}

void CRuzaFrameImpl::ProcessMenuBarMouse(UINT msg, HWND target) {
    CRuzaMenuBar* bar = GetMenuBarWindow();
    if (bar == NULL)
        return;
    const HWND hwndBar = bar->GetSafeHwnd();
    const BOOL onBar = target == hwndBar || ::IsChild(hwndBar, target);
    const BOOL ncLeft = msg == WM_NCLBUTTONDOWN || msg == WM_NCLBUTTONUP;
    if (bar->IsAutoHideMode() && (ncLeft || (!onBar && bar->GetDroppedDownMenu() == NULL)))
        bar->HideAfterTemporaryShow();
    if (onBar || !::IsWindow(hwndBar) || GetMenuBarWindow() == NULL)
        return;
    if (::GetFocus() == hwndBar && !CRuzaToolBar::IsCustomizeMode() && bar->GetDroppedDownMenu() == NULL)
        bar->Deactivate();
}

BOOL CRuzaFrameImpl::ShowCaptionSystemMenu(UINT msg, CPoint screen, HWND target) {
    CFrameWnd* frame = LiveFrame();
    if (msg != WM_NCRBUTTONUP || frame == NULL || target != frame->GetSafeHwnd() || !IsOwnerDrawCaption())
        return FALSE;
    const LRESULT hit = ::SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit != HTCAPTION && hit != HTSYSMENU && hit != HTMINBUTTON && hit != HTMAXBUTTON && hit != HTCLOSE)
        return FALSE;
    CMenu* menu = frame->GetSystemMenu(FALSE);
    if (menu == NULL) return FALSE;
    menu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_ENABLED);
    menu->EnableMenuItem(SC_RESTORE, MF_BYCOMMAND | MF_ENABLED);
    if (frame->IsZoomed())
        menu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    else if (!frame->IsIconic())
        menu->EnableMenuItem(SC_RESTORE, MF_BYCOMMAND | MF_GRAYED);
    const UINT command = (UINT)::TrackPopupMenu(menu->GetSafeHmenu(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                screen.x, screen.y, 0, target, NULL);
    if (command == 0) return FALSE;
    // The command may close the frame: the handle is all that is used.
    ::SendMessage(target, WM_SYSCOMMAND, command, MAKELPARAM(screen.x, screen.y));
    return TRUE;
}

// A left press in customize mode, or with Alt down, on a control of a
// toolbar button goes to its toolbar, so that the button can be dragged.
// Only the first toolbar with a button under the point is asked.
BOOL CRuzaFrameImpl::ProcessControlDragClick(UINT msg, CPoint screen, HWND target) {
    if (msg != WM_LBUTTONDOWN || target == NULL) return FALSE;
    if (!CRuzaToolBar::IsCustomizeMode() && (::GetAsyncKeyState(VK_MENU) & 0x8000) == 0) return FALSE;
    BOOL taken = FALSE;
    AnyLiveToolbar([&](CRuzaToolBar* bar) {
        CPoint client = screen;
        bar->ScreenToClient(&client);
        const int index = bar->HitTest(client);
        if (index < 0) return false;
        CRuzaToolbarButton* button = bar->GetButton(index);
        if (button != NULL && button->GetHwnd() == target && button->GetRect().PtInRect(client)) {
            bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
            taken = TRUE;
        }
        return true;  // only the first bar with a button under the point
    });
    return taken;
}

BOOL CRuzaFrameImpl::ProcessMouseClick(UINT msg, CPoint screen, HWND target) {
    // Any press ends the ribbon's key tips; one on the ribbon gives the
    // frame the focus back.
    if (CWnd* ribbon = GetVisibleRibbonWnd()) {
        CRect rect;
        ribbon->GetWindowRect(rect);
        m_pRibbonBar->FrameRibbonDeactivateKeyboardFocus(rect.PtInRect(screen));
    }
    if (ProcessBackstageClick(screen, target)) return TRUE;
    ProcessMenuBarMouse(msg, target);
    if (ProcessControlDragClick(msg, screen, target)) return TRUE;
    if (CRuzaPopupMenu::GetActiveMenu() != NULL && !CRuzaToolBar::IsCustomizeMode())
        return ProcessActivePopupClick(msg, screen, target);
    return ShowCaptionSystemMenu(msg, screen, target);
}

BOOL CRuzaFrameImpl::ProcessMouseMove(CPoint screen) {
    if (CRuzaToolBar::IsCustomizeMode()) return FALSE;
    CRuzaPopupMenu* active = CRuzaPopupMenu::GetActiveMenu();
    if (active == NULL) return FALSE;
    if (CRuzaPopupMenu* pending = CRuzaPopupMenu::GetMenuWithPendingChild()) {
        CRect rect;
        pending->GetWindowRect(rect);
        if (rect.PtInRect(screen)) return FALSE;
    }
    CRect rect;
    active->GetWindowRect(rect);
    if (rect.PtInRect(screen)) return FALSE;
    for (CRuzaPopupMenu* menu = active; menu != NULL; menu = menu->GetParentPopupMenu()) {
        menu->GetWindowRect(rect);
        if (rect.PtInRect(screen)) return FALSE;
        if (menu->GetMenuBar() != NULL && menu->GetMenuBar()->FindBarUnderPoint(screen) != NULL) return FALSE;
    }
    return TRUE;
}

BOOL CRuzaFrameImpl::ProcessMouseWheel(WPARAM wParam, LPARAM lParam) {
    if (CRuzaPopupMenu* active = CRuzaPopupMenu::GetActiveMenu()) {
        if (active->IsFloatyMode()) {
            if (!IsFocusInMenu(active)) active->SendMessage(WM_CLOSE);
        } else if (active->IsScrollUpAvailable() || active->IsScrollDownAvailable()) {
            active->SendMessage(WM_MOUSEWHEEL, wParam, lParam);
        }
        return TRUE;
    }
    CFrameWnd* frame = LiveFrame();
    if (frame == NULL || !frame->IsWindowEnabled()) return FALSE;
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace != NULL && workspace->m_bForwardMouseWheel && CRuzaGlobalUtils::ForwardMouseWheel(wParam, lParam))
        return TRUE;
    CWnd* target = GetBackstageViewWnd();
    if (target == NULL) target = GetVisibleRibbonWnd();
    return target != NULL && target->SendMessage(WM_MOUSEWHEEL, wParam, lParam) != 0;
}

void CRuzaFrameImpl::DeactivateMenu() {
    if (CRuzaToolBar::IsCustomizeMode()) return;
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) {
        if (CRuzaMenuBar* bar = GetMenuBarWindow()) bar->Deactivate();
    }
    if (GetVisibleRibbonWnd() != NULL) m_pRibbonBar->FrameRibbonDeactivateKeyboardFocus(FALSE);
}

void CRuzaFrameImpl::AddTearOffBar(CWnd* bar) {
    if (bar != NULL && m_listTearOffToolbars.Find(bar) == NULL) m_listTearOffToolbars.AddTail(bar);
}

// A cancelled tear-off
void CRuzaFrameImpl::RemoveTearOffBar(CWnd* bar) {
    if (POSITION pos = m_listTearOffToolbars.Find(bar)) m_listTearOffToolbars.RemoveAt(pos);
}
