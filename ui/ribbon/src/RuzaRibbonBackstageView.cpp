// The backstage view window: opening over the frame, hiding and restoring
// the frame's other children, Escape, the wheel and the scroll bars.
#include "ui/ribbon/RuzaRibbonBackstageView.h"

#include "ui/docking/RuzaDockManager.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>
#include <vector>

// Covers the frame's client area from the ribbon bar downwards with a child window that hosts the
// backstage panel. Creating the window hides the frame's other visible children and tells the
// frame and the bar that the view is open; destroying it undoes both, and the object then deletes
// itself. Scroll bars and the wheel are received here but handed to the panel, which keeps the
// offsets. Sizing the window redoes the layout, and the panel then places the scroll bars and the
// page.
IMPLEMENT_DYNAMIC(CRuzaRibbonBackstageView, CRuzaRibbonPanelMenuBar)

BEGIN_MESSAGE_MAP(CRuzaRibbonBackstageView, CRuzaRibbonPanelMenuBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
const UINT kVertScrollId = 1;
const UINT kHorzScrollId = 2;
}  // namespace

CRuzaRibbonBackstageView::CRuzaRibbonBackstageView(CRuzaRibbonBar* bar, CRuzaRibbonPanel* panel)
    : CRuzaRibbonPanelMenuBar(panel) {
    m_pRibbonBar = bar;
}

CRuzaRibbonBackstageView::~CRuzaRibbonBackstageView() = default;

// A FALSE result leaves the object with the caller. The self-delete flag is set only after
// CreateEx succeeds, so the WM_NCDESTROY of a creation that OnCreate refused does not delete the
// object under the caller. After TRUE the window owns it.
BOOL CRuzaRibbonBackstageView::Create() {
    if (m_pRibbonBar == NULL || m_pRibbonBar->GetSafeHwnd() == NULL) return FALSE;
    CWnd* frame = m_pRibbonBar->GetParentFrame();
    if (frame == NULL) return FALSE;
    LPCTSTR windowClass =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    CRect rect;
    GetViewRect(rect);
    if (!CWnd::CreateEx(0, windowClass, _T(""), WS_CHILD | WS_VISIBLE, rect, frame, (UINT)-1)) return FALSE;
    m_bSelfDelete = TRUE;
    return TRUE;
}

// The result is in frame client coordinates and stays empty without a bar window or a frame. For a
// client area of 800 by 600, a bar at top 0 and an offset of 54, it is (0, 54, 800, 600).
void CRuzaRibbonBackstageView::GetViewRect(CRect& rect) const {
    rect.SetRectEmpty();
    if (m_pRibbonBar == NULL || m_pRibbonBar->GetSafeHwnd() == NULL) return;
    CWnd* frame = m_pRibbonBar->GetParentFrame();
    if (frame == NULL) return;
    frame->GetClientRect(rect);
    CRect bar;
    m_pRibbonBar->GetWindowRect(bar);
    frame->ScreenToClient(bar);
    rect.top = bar.top + m_pRibbonBar->GetBackstageTopOffset();
}

// NULL keeps the Z order. The address of CWnd::wndTop is a real pointer that stands for HWND_TOP,
// so it passes the NULL test and raises the view.
void CRuzaRibbonBackstageView::Reposition(const CWnd* insertAfter) {
    if (GetSafeHwnd() == NULL) return;
    CRect rect;
    GetViewRect(rect);
    SetWindowPos(insertAfter, rect.left, rect.top, rect.Width(), rect.Height(),
                 (insertAfter == NULL ? SWP_NOZORDER : 0) | SWP_NOACTIVATE);
}

BOOL CRuzaRibbonBackstageView::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_ESCAPE) {
            // The view is gone when this returns.
            SendMessage(WM_CLOSE);
            return TRUE;
        }
        if (OnKey((UINT)pMsg->wParam)) return TRUE;
    }
    return CRuzaRibbonPanelMenuBar::PreTranslateMessage(pMsg);
}

void CRuzaRibbonBackstageView::Deactivate() { CRuzaRibbonPanelMenuBar::Deactivate(); }

// Both directions run the same steps after the child windows are dealt with: the frame lays itself
// out, its implementation object and the bar learn the new state, and the bar is laid out and
// drawn again. OnCreate calls this with TRUE and OnDestroy with FALSE.
void CRuzaRibbonBackstageView::ShowFrameChildren(BOOL hide) {
    if (m_pRibbonBar == NULL || m_pRibbonBar->GetSafeHwnd() == NULL) return;
    CFrameWnd* frame = m_pRibbonBar->GetParentFrame();
    if (frame == NULL || frame->GetSafeHwnd() == NULL) return;
    if (hide) {
        m_lstHiddenWindows.RemoveAll();
        for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            // Windows that were already hidden are not recorded, so closing the view does not
            // bring them up.
            if (child == m_pRibbonBar->GetSafeHwnd() || child == GetSafeHwnd() || !::IsWindowVisible(child)) continue;
            m_lstHiddenWindows.AddHead(child);
        }
        // Hiding waits until the walk is over, because ShowWindow runs window procedures that
        // could change the sibling chain being walked.
        for (POSITION pos = m_lstHiddenWindows.GetHeadPosition(); pos != NULL;)
            ::ShowWindow(m_lstHiddenWindows.GetNext(pos), SW_HIDE);
    } else {
        // Only what is still the frame's child comes back: a window
        // destroyed or moved elsewhere meanwhile is left alone.
        for (POSITION pos = m_lstHiddenWindows.GetHeadPosition(); pos != NULL;) {
            HWND child = m_lstHiddenWindows.GetNext(pos);
            if (::IsWindow(child) && ::GetParent(child) == frame->GetSafeHwnd()) ::ShowWindow(child, SW_SHOWNOACTIVATE);
        }
        m_lstHiddenWindows.RemoveAll();
    }
    frame->RecalcLayout();
    CRuzaFrameImpl* impl = NULL;
    CRuzaMDIFrameWnd* mdi = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, frame);
    // Only these two frame classes give access to an implementation object; for another frame the
    // pointer stays NULL and the step is skipped.
    if (auto* plain = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame)) impl = &plain->Impl();
    if (mdi != NULL) impl = &mdi->Impl();
    if (impl != NULL) {
        // The frame holds a plain pointer to this view, so it is reset to NULL on closing, before
        // the object goes away.
        impl->SetBackstageView(hide ? this : NULL);
        if (impl->m_pDockManager != NULL) impl->m_pDockManager->ShowAllMiniFrames(!hide);
    }
    m_pRibbonBar->OnBackstageViewShow(hide);
    if (!hide) {
        CRuzaRibbonMainButton* button = m_pRibbonBar->GetApplicationButton();
        if (button != NULL) {
            button->SetState(CRuzaBaseRibbonElement::StateDroppedDown, FALSE);
            button->SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
        }
    }
    // Nothing moves or changes size; SWP_FRAMECHANGED makes Windows calculate the frame's
    // non-client area again.
    frame->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The bar is laid out before the view is placed, since GetViewRect reads the bar's current
    // window rectangle.
    m_pRibbonBar->ForceRecalcLayout();
    // Placed again below the bar laid out for the view, and above the bar
    // where an offset lets the two meet (the bar clips its siblings).
    if (hide) Reposition(&CWnd::wndTop);
    m_pRibbonBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
}

int CRuzaRibbonBackstageView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaRibbonPanelMenuBar::OnCreate(lpCreateStruct) == -1) return -1;
    // Both scroll bars start empty and invisible, and the panel places and shows them when needed.
    // They must exist before ShowFrameChildren, whose repositioning can send WM_SIZE and so reach
    // the panel's scroll bar code.
    if (!m_wndScrollBarVert.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kVertScrollId)) return -1;
    if (!m_wndScrollBarHorz.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 0, 0), this, kHorzScrollId)) return -1;
    ShowFrameChildren(TRUE);
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    SetFocus();
    return 0;
}

void CRuzaRibbonBackstageView::OnDestroy() {
    // The transition is stopped first, while the page windows it works with still exist.
    if (auto* panel = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewPanel, m_pPanel)) panel->StopTransition();
    ShowFrameChildren(FALSE);
    CRuzaRibbonPanelMenuBar::OnDestroy();
}

void CRuzaRibbonBackstageView::OnNcDestroy() {
    // The flag is copied before the base handler runs, and nothing of the object is used after the
    // delete.
    const BOOL selfDelete = m_bSelfDelete;
    CRuzaRibbonPanelMenuBar::OnNcDestroy();
    if (selfDelete) delete this;
}

// TRUE tells Windows that the background is dealt with, so the class brush is not painted before
// the view's own drawing and does not flicker through.
BOOL CRuzaRibbonBackstageView::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CRuzaRibbonBackstageView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // Without a visible vertical bar there is nothing to scroll, and FALSE leaves the message to
    // default handling. An open popup menu instead swallows the wheel.
    if (m_wndScrollBarVert.GetSafeHwnd() == NULL || !m_wndScrollBarVert.IsWindowVisible()) return FALSE;
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) return TRUE;
    // A line per whole notch of this message; nothing of a part is kept.
    const int lines = zDelta / WHEEL_DELTA;
    // Each line lays the page out again and runs other windows' code, which may destroy the view,
    // so the loop checks the guard before every step. A delta of -240 gives two SB_LINEDOWN steps;
    // a delta of 60 gives none but still counts as handled.
    const CRuzaWindowGuard guard(this);
    for (int i = 0; i < std::abs(lines) && guard.IsAlive(); ++i)
        OnVScroll(lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0, &m_wndScrollBarVert);
    return TRUE;
}

void CRuzaRibbonBackstageView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    auto* panel = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewPanel, m_pPanel);
    // Notifications from another scroll bar are ignored. The position argument is not passed on,
    // because the panel reads the full 32-bit position from the bar itself.
    if (panel == NULL || pScrollBar == NULL || pScrollBar->GetSafeHwnd() != m_wndScrollBarVert.GetSafeHwnd()) return;
    panel->OnScroll(TRUE, nSBCode);
}

void CRuzaRibbonBackstageView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    auto* panel = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewPanel, m_pPanel);
    if (panel == NULL || pScrollBar == NULL || pScrollBar->GetSafeHwnd() != m_wndScrollBarHorz.GetSafeHwnd()) return;
    panel->OnScroll(FALSE, nSBCode);
}

// This is also how a new layout is requested without a change of size: a page form posts WM_SIZE
// to its menu window after creating its dialog.
void CRuzaRibbonBackstageView::OnSize(UINT, int, int) {
    Default();
    InvalidateLayout();
    AdjustLocations();
    Invalidate();
}
