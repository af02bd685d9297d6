// The floating frame's docking, toolbar sizing, archive record and menu
// tear-off.
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaBaseTabbedBar.h"

#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "RuzaMiniFrameWndParts.h"

#include <algorithm>

namespace {
// The five caption-button flags a record may carry.
constexpr DWORD kMiniFrameKnownButtons = 0x1F;

// The virtual screen: a record's rectangle is bound to it. It follows the
// monitors alone, so it is kept with the layout of them it was read for.
CRect MiniFrameVirtualScreen() {
    // The cached rectangle counts as valid while the layout stamp is unchanged. A stamp of 0 never
    // matches, so the metrics are then read on every call; this also covers the first call, when
    // keptStamp is still 0 and kept is empty. Both are thread_local, so no lock is needed.
    thread_local ULONGLONG keptStamp = 0;
    thread_local CRect kept;
    const ULONGLONG stamp = ::TavGetMonitorLayoutStamp();
    if (stamp != 0 && stamp == keptStamp)
        return kept;
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    int cx = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    int cy = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // Without usable virtual-screen metrics the primary screen's size stands in, so the clamping
    // in Serialize does not work with an empty width or height.
    if (cx <= 0 || cy <= 0) {
        cx = ::GetSystemMetrics(SM_CXSCREEN);
        cy = ::GetSystemMetrics(SM_CYSCREEN);
    }
    // The origin can be negative: with a 1920-wide monitor to the left of a 1920-wide primary one,
    // x is -1920 and cx 3840, giving a rectangle from -1920 to 1920.
    kept = CRect(x, y, x + cx, y + cy);
    keptStamp = stamp;
    return kept;
}
}  // namespace

// ---------------------------------------------------------------- docking

CRuzaDockingControlBar* CRuzaMiniFrameWnd::DockControlBarByAlignment(BOOL* docked) {
    *docked = FALSE;
    // Ends a drop either at once, from m_nMode and m_pDockingTarget as DockFrame set them, or
    // through DockToTarget when an outline or smart docking is in use. Callers must read docked
    // and not the returned bar, because the hosted bar is also returned when it stayed floating.
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager == NULL) {
        return NULL;
    }
    const int mode = GetDockingMode();
    CRuzaSmartDockingManager* smart = manager->m_pSDManager;
    const BOOL smartStarted = smart != NULL && smart->IsStarted();
    auto* hosted = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_pHostedBar);
    // Docking can take the last bar out of this frame and destroy it, so members may be touched
    // afterwards only while the guard reports the window alive.
    const CRuzaWindowGuard guard(this);
    // Neither an outline nor smart docking is active: mode 2 makes the hosted bar a tab of the
    // target, and mode 1 docks it beside the target or at the frame edge.
    if ((mode & kMiniFrameOutline) == 0 && !smartStarted) {
        if (m_nMode == 2 && m_pDockingTarget != NULL && hosted != NULL) {
            *docked = TRUE;
            return hosted->AttachToTabWnd(m_pDockingTarget, RUZA_DM_MOUSE, TRUE, NULL);
        }
        if (m_nMode == 1 && hosted != NULL) {
            auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, static_cast<CWnd*>(m_pDockingTarget));
            // Beside a pane, or at the frame edge without one: the pane's own
            // docking by the cursor.
            if (dockBar == NULL)
                *docked = hosted->DockControlBar(m_pDockingTarget, NULL, RUZA_DM_MOUSE);
            else
                *docked = hosted->DockByMouse(dockBar);
        }
        if (!guard.IsAlive()) {
            return hosted;
        }
        if (smart != NULL) smart->Stop();
        m_nMode = 0;
        return hosted;
    }
    // The drop rectangle is copied before the drag frame is ended; it is needed further down to
    // place a frame that did not dock.
    const CRect last = m_dragFrameImpl.GetDragRect();
    if (hosted != NULL) {
        m_dragFrameImpl.EndDrawDragFrame(TRUE);
    }
    // Layout is held back while bars change places and is then done once, by the RecalcLayout and
    // AdjustDockingLayout calls below. The former value is put back rather than FALSE, so a
    // caller's own suspension survives.
    const BOOL oldSuspended = CRuzaDockManager::m_bLayoutSuspended;
    CRuzaDockManager::m_bLayoutSuspended = TRUE;
    CRuzaDockingControlBar* result = DockToTarget(docked);
    CRuzaDockManager::m_bLayoutSuspended = oldSuspended;
    if (smart != NULL) smart->Stop();
    if (CFrameWnd* site = manager->GetDockSiteFrameWnd()) {
        site->RecalcLayout(TRUE);
    }
    manager->AdjustDockingLayout(NULL);
    // An empty rectangle means that no drag frame was drawn, so there is no place to move the
    // window to.
    if (!guard.IsAlive() || last.IsRectEmpty()) {
        return result;
    }
    // The bar now lives in another floating frame or in none, so moving this one would not move
    // the bar.
    if (result != NULL && CRuzaMiniFrameWnd::Of(result->GetParentMiniFrame(TRUE)) != this) {
        return result;
    }
    // Nothing took the bar: the real window catches up with the outline the user dragged. A hidden
    // frame is shown without activation, provided it has a visible bar to show.
    if (!*docked) {
        SetWindowPos(NULL, last.left, last.top, last.Width(), last.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if ((GetStyle() & WS_VISIBLE) == 0 && GetVisibleBarCount() > 0) {
            ShowWindow(SW_SHOWNA);
        }
    }
    return result;
}

// Lets the hosted bar finish its own drag and turns its status into docked. The early return
// leaves docked unwritten, which works because DockControlBarByAlignment sets it to FALSE
// beforehand.
CRuzaDockingControlBar* CRuzaMiniFrameWnd::DockToTarget(BOOL* docked) {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_pHostedBar);
    if (bar == NULL || !CanDock()) {
        return NULL;
    }
    if ((bar->GetStyle() & WS_VISIBLE) == 0 && (bar->GetDockingMode() & kMiniFrameOutline) != 0) {
        bar->ShowWindow(SW_SHOWNA);
    }
    int status = 0;
    CRuzaBaseControlBar* result = bar->ProcessDragMove(&status);
    *docked = status != 0;
    return DYNAMIC_DOWNCAST(CRuzaDockingControlBar, result);
}

// Tells whether a drop at the cursor would dock. Holding Ctrl forbids it: GetKeyState is negative
// while the key is down. With a dock manager, the answer is yes when it computes a non-empty
// docked rectangle or finds the cursor on a caption.
BOOL CRuzaMiniFrameWnd::CanDock() {
    if (::GetKeyState(VK_CONTROL) < 0) {
        return FALSE;
    }
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager == NULL) {
        return TRUE;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect expected;
    BOOL onCaption = FALSE;
    CRuzaDockingControlBar* target = NULL;
    manager->CalcExpectedDockedRect(this, cursor, expected, onCaption, target);  // The dock manager's
    return !expected.IsRectEmpty() || onCaption;
}

// Returns TRUE when the frame stays floating and FALSE when its bar has docked, so the result
// reads the other way round from docked. State 0 means no docking, 2 a tab of the target, and
// other values a place beside it or at the edge.
BOOL CRuzaMiniFrameWnd::DockFrame(int state, CWnd* target, int) {
    if (state == 0) {
        return TRUE;
    }
    auto* targetBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, target);
    if (state == 2 && (targetBar == NULL || !targetBar->CanBeAttached())) {
        return TRUE;
    }
    // A target that itself floats in a mini frame is turned down here; the frame stays as it is.
    if (targetBar != NULL && targetBar->GetParentMiniFrame(TRUE) != NULL) {
        return TRUE;
    }
    // A NULL target is the frame edge: there is no bar to ask. A target
    // that refuses leaves the frame floating.
    if (target != NULL) {
        auto* base = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, target);
        if (base == NULL || !base->CanAcceptBar(GetControlBar())) {
            return TRUE;
        }
    }
    // Drag mode is left before docking because the frame may be gone afterwards. The drag is then
    // resumed by this frame if nothing docked, or handed to the docked bar.
    const BOOL wasDragging = m_bCaptured;
    if (wasDragging) {
        LeaveDragMode();
    }
    m_nMode = state;
    m_pDockingTarget = targetBar;
    const CRuzaWindowGuard guard(this);
    BOOL docked = FALSE;
    CRuzaDockingControlBar* bar = DockControlBarByAlignment(&docked);
    const HWND barHwnd = bar != NULL ? bar->GetSafeHwnd() : NULL;
    if (!docked) {
        // Nothing docked: the frame goes on being dragged where it is.
        if (guard.IsAlive()) {
            m_nMode = 0;
            m_pDockingTarget = NULL;
            if (wasDragging) EnterDragMode(NULL);
        }
        return TRUE;
    }
    // The bar is checked by its window handle, and once more after AdjustDockingLayout, since that
    // call may destroy the window before the drag can go on.
    if (bar != NULL && ::IsWindow(barHwnd)) {
        bar->AdjustDockingLayout(NULL);
        if (wasDragging && ::IsWindow(barHwnd)) {
            bar->EnterDragMode(FALSE);
        }
    }
    return FALSE;
}

void CRuzaMiniFrameWnd::DockToRecentPos() {
    // A non-empty restore rectangle means the frame is not at its normal size; it is restored
    // first, so that StoreRecentRect below records the normal place.
    if (!m_rectRestore.IsRectEmpty()) {
        Restore();
    }
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (bar == NULL || (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0) {
        return;
    }
    StoreRecentRect();
    // The manager is fetched while the frame still exists, because the layout pass after docking
    // has to run even if the frame has closed by then.
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    CRuzaDockBar* recent = CRuzaDockBar::Of(bar->GetRecentDockInfo().GetRecentDockBar());
    // The bar may leave this frame, which then closes itself.
    if (bar->DockControlBar(recent, NULL, RUZA_DM_DBLCLICK) && manager != NULL) {
        GetGlobalUtils().ForceAdjustLayout(manager, FALSE, FALSE, FALSE);
    }
}

void CRuzaMiniFrameWnd::MoveFrameBy(CRuzaBaseControlBar*, int dx, int dy) {
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(dx, dy);
    MoveWindow(window, TRUE);
}

void CRuzaMiniFrameWnd::StoreRecentRect() {
    // The restore rectangle wins over the current one, so a bar that floats again gets the normal
    // size. Without a window and without a restore rectangle the last stored value is passed on
    // unchanged.
    if (!m_rectRestore.IsRectEmpty()) {
        m_rectRecentFloatingRect = m_rectRestore;
    } else if (m_hWnd != NULL) {
        GetWindowRect(m_rectRecentFloatingRect);
    }
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        bar->RecentDockInfo().SetRecentFloatingRect(m_rectRecentFloatingRect);
    }
}

// ---------------------------------------------------------------- toolbar sizing

void CRuzaMiniFrameWnd::OnSizing(UINT edge, LPRECT rect) {
    // Makes the frame snap to the sizes in which the toolbar's buttons can wrap, rather than
    // follow the mouse pixel by pixel. It changes the proposed rectangle in place, which the
    // system then uses for the window.
    CWnd::OnSizing(edge, rect);
    if (m_bRolledUp) {
        return;
    }
    CRect window;
    GetWindowRect(window);
    auto* toolbar = DYNAMIC_DOWNCAST(CRuzaToolBar, GetControlBar());
    // A tabbed toolbar keeps its size.
    if (toolbar != NULL && toolbar->KeepsFloatingSize()) {
        *rect = window;
        return;
    }
    if (toolbar == NULL) {
        return;
    }
    CRect proposed(rect);
    const BOOL horizontal = edge == WMSZ_LEFT || edge == WMSZ_RIGHT;
    if ((horizontal && proposed.Width() == window.Width()) || (!horizontal && proposed.Height() == window.Height())) {
        return;
    }
    CRect border;
    GetBorderSize(border);
    // CalcSize works with the space for the buttons alone, so borders and caption come off the
    // proposed size.
    const int width = proposed.Width() - border.left - border.right;
    const int height = proposed.Height() - border.top - border.bottom - GetCaptionHeight();
    // The buttons' extent as they are wrapped now, before CalcSize wraps
    // them again.
    const CSize current = toolbar->CalcButtonsExtent(FALSE);
    const CSize wanted = toolbar->CalcSize(horizontal ? width : height, !horizontal);
    // The frame changes by as much as the buttons do. With a 200-wide window, 4-pixel side borders
    // and buttons 192 wide, dragging the right edge to 150 offers 142; if the buttons wrap to 140,
    // dx is -52 and the window becomes 148 wide.
    const int dx = wanted.cx - current.cx;
    const int dy = wanted.cy - current.cy;
    // The wrapping is unchanged, so the whole proposal is dropped and the window keeps its size
    // until the mouse reaches the next step.
    if (dx == 0 && dy == 0) {
        *rect = window;
        return;
    }
    if (dx != 0) {
        if (edge == WMSZ_RIGHT) rect->right = window.left + window.Width() + dx;
        else rect->left = window.right - window.Width() - dx;
    } else {
        if (edge == WMSZ_RIGHT) rect->right = window.right;
        else rect->left = window.left;
    }
    if (dy != 0) {
        // When a sideways drag changes the number of rows, the bottom edge takes the difference
        // and the caption stays where it is.
        if (edge == WMSZ_BOTTOM || edge == WMSZ_RIGHT || edge == WMSZ_LEFT)
            rect->bottom = window.top + window.Height() + dy;
        else
            rect->top = window.bottom - window.Height() - dy;
    } else {
        if (edge == WMSZ_BOTTOM) rect->bottom = window.bottom;
        else rect->top = window.top;
    }
    toolbar->RecalcLayout();
}

// ---------------------------------------------------------------- archive record

void CRuzaMiniFrameWnd::Serialize(CArchive& ar) {
    // The field order is the record's format: style, rectangle, visibility, bar id, buttons,
    // pinned. The loading half below must read the same order and sizes.
    if (ar.IsStoring()) {
        CRect rect = m_rectRestore;
        if (rect.IsRectEmpty()) {
            GetWindowRect(rect);
            // A rolled-up frame is recorded at its full height, so it comes back unrolled with
            // room for its bar.
            if (m_bRolledUp) {
                rect.bottom = rect.top + m_nHeightBeforeRollUp;
            }
        }
        CRuzaBaseControlBar* bar = GetControlBar();
        ar << (LONG)GetStyle();
        ar.Write(static_cast<const RECT*>(&rect), sizeof(RECT));
        ar << (LONG)IsWindowVisible();
        // Id 0 stands for a frame without a bar window; SetDockState looks for no bar in that case
        // and destroys the frame.
        ar << (LONG)(bar != NULL && bar->GetSafeHwnd() != NULL ? bar->GetDlgCtrlID() : 0);
        ar << (LONG)m_dwCaptionButtons;
        ar << (LONG)m_bPinned;
        return;
    }
    LONG style = 0;
    ar >> style;
    RECT raw;
    // A short read throws before raw is used, since its remaining bytes would be uninitialised.
    if (ar.Read(&raw, sizeof(RECT)) != sizeof(RECT)) {
        AfxThrowArchiveException(CArchiveException::endOfFile, NULL);
    }
    LONG visible = 0;
    LONG barId = 0;
    LONG buttons = 0;
    LONG pinned = 0;
    ar >> visible >> barId >> buttons >> pinned;
    m_nRestoredEmbeddedBarID = (UINT)barId;
    // Only the five known buttons; the rest of the flags is ignored.
    m_dwCaptionButtons = (DWORD)buttons & kMiniFrameKnownButtons;
    m_bPinned = pinned != 0;

    // The record comes from outside: a frame is never a child window, its
    // rectangle is normalised and bound to the virtual screen.
    CRect rect(raw);
    rect.NormalizeRect();
    const CRect screen = MiniFrameVirtualScreen();
    // The minimum size is applied first and the screen size last, so the screen wins if the two
    // conflict.
    const int width = std::min(std::max((int)rect.Width(), (int)m_sizeMinSize.cx), (int)screen.Width());
    const int height = std::min(std::max((int)rect.Height(), (int)m_sizeMinSize.cy), (int)screen.Height());
    // The frame may end up just outside the screen but no farther: on a screen from 0 to 1920, a
    // 300-wide frame with left 5000 is put at 1920, and one with left -9000 at -300. The overlap
    // test after Create deals with such a frame.
    rect.left = std::min(std::max((int)rect.left, (int)screen.left - width), (int)screen.right);
    rect.top = std::min(std::max((int)rect.top, (int)screen.top - height), (int)screen.bottom);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    // The saved style, shown or not; never a child.
    const DWORD windowStyle = ((DWORD)style & ~(DWORD)WS_CHILD) | WS_POPUP;

    CRuzaDockManager* manager = m_pDockManager;
    // A frame made from a layout record belongs to the loading frame.
    CWnd* parent = manager != NULL ? manager->GetDockSiteFrameWnd() : m_pParentWndForSerialize;
    if (!Create(_T(""), windowStyle, rect, parent)) {
        AfxThrowArchiveException(CArchiveException::none, NULL);
    }
    // SPI_GETWORKAREA gives the primary monitor's work area, so a frame on a second monitor takes
    // the placement round trip as well.
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CRect overlap;
    if (!overlap.IntersectRect(rect, work)) {
        // The platform brings a window that lies off every monitor back.
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        GetWindowPlacement(&placement);
        SetWindowPlacement(&placement);
    }
    // The saved style may carry WS_VISIBLE although the record says hidden; the visibility field
    // decides.
    if (!visible && IsWindowVisible()) {
        ShowWindow(SW_HIDE);
    }
    // SetDockState later uses this handle as the interim parent for a bar it takes out of a tabbed
    // bar.
    m_hWndOwner = parent != NULL ? parent->GetSafeHwnd() : NULL;
}

// Second half of loading, run once the bars exist: the bar named by the record is fetched from
// wherever it is and put into this frame. FALSE means this frame has been destroyed, so the caller
// must not use its window.
BOOL CRuzaMiniFrameWnd::SetDockState(CRuzaDockManager* manager) {
    CRuzaBaseControlBar* found = m_nRestoredEmbeddedBarID != 0 && manager != NULL
                                     ? manager->FindBarByID(m_nRestoredEmbeddedBarID, TRUE)
                                     : NULL;
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, found);
    if (bar == NULL || !bar->CanFloat() || bar->GetSafeHwnd() == NULL) {
        // A stale record leaves no empty window behind.
        DestroyWindow();
        return FALSE;
    }
    // A tab leaves its tabbed bar first.
    if (bar->IsTabbed()) {
        // A tab's direct parent is the tab window; the tabbed bar is one level above it.
        CWnd* tabs = bar->GetParent();
        if (auto* holder = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabs != NULL ? tabs->GetParent() : NULL)) {
            const HWND hwnd = bar->GetSafeHwnd();
            // The bar changes parent before it is removed, because removal may destroy the tabbed
            // bar, and Windows destroys child windows along with their parent.
            bar->SetParent(CWnd::FromHandle(m_hWndOwner));
            holder->RemoveControlBar(bar);
            if (!::IsWindow(hwnd)) {
                DestroyWindow();
                return FALSE;
            }
            if (auto* docking = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar))
                docking->EnableGripper(TRUE);
            bar->ShowWindow(SW_SHOW);
        }
    }
    if (bar->IsAutoHideMode()) {
        if (auto* docking = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar)) {
            docking->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
        }
    }
    CRuzaMiniFrameWnd* present = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE));
    // A bar that is not floating yet is floated first, so that the transfer below can start from a
    // mini frame in either case.
    if (present == NULL) {
        CRect rect;
        bar->GetWindowRect(rect);
        bar->FloatControlBar(rect, 3, FALSE);
        present = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE));
        if (present == NULL) {
            DestroyWindow();
            return FALSE;
        }
    }
    if (present != this) {
        present->RemoveControlBar(bar, FALSE, FALSE);
        bar->SetParent(this);
        bar->AdjustDockingLayout(NULL);
        AddControlBar(bar);
    }
    // The bar is first sized to the loaded client area, then the frame is fitted to the bar, and
    // the non-client area is recalculated last, when the final size is known.
    CRect client;
    GetClientRect(client);
    bar->CRuzaBaseControlBar::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    bar->CalcSize(client.Height(), TRUE);
    bar->RecalcLayout();
    SizeToContent();
    MiniFrameRecalcFrame(this, SWP_NOZORDER);
    bar->ShowControlBar(bar->GetRecentVisibleState(), FALSE, FALSE);
    // Applies the flags that Serialize had only stored.
    SetCaptionButtons(m_dwCaptionButtons);
    return TRUE;
}

BOOL CRuzaMiniFrameWnd::SaveState(LPCTSTR profile, UINT id) {
    // The frame goes back to its normal size before its bar's state is written. A frame without a
    // bar has nothing to save and counts as successful.
    if (!m_rectRestore.IsRectEmpty()) {
        Restore();
    }
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar == NULL || bar->SaveState(profile, id, (UINT)-1);
}

BOOL CRuzaMiniFrameWnd::LoadState(LPCTSTR profile, UINT id) {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar == NULL || bar->LoadState(profile, id, (UINT)-1);
}

// ---------------------------------------------------------------- menu tear-off

BOOL CRuzaMiniFrameWnd::StartTearOff(CRuzaPopupMenu* menu) {
    // Runs its own message loop until the user drops or cancels the bar torn off a menu. TRUE
    // means the bar stays and the menu is closed; FALSE means the drag did not start or was
    // cancelled.
    if (menu == NULL || m_hWnd == NULL) {
        return FALSE;
    }
    const CRuzaWindowGuard menuGuard(menu);
    // The menu makes way for the bar; its shadow window hides with it.
    menu->SetWindowPos(NULL, -1, -1, -1, -1, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRuzaToolbarMenuButton* parentButton = menuGuard.IsAlive() ? menu->GetParentButton() : NULL;
    CWnd* parentBar = parentButton != NULL ? parentButton->GetParentWnd() : NULL;
    if (parentBar != NULL && parentBar->GetSafeHwnd() != NULL) {
        // The button that opened the menu is repainted at once, with a margin of 4 pixels, before
        // the loop below takes over the messages.
        CRect rect = parentButton->m_rect;
        rect.InflateRect(4, 4);
        parentBar->InvalidateRect(rect);
        parentBar->UpdateWindow();
    }
    // A drag that cannot start leaves the bar where it floats; the hidden
    // menu closes rather than staying open unseen.
    auto closeMenu = [&menuGuard, menu] {
        if (menuGuard.IsAlive()) menu->CloseMenu(FALSE);
        return FALSE;
    };
    CRuzaBaseControlBar* bar = GetControlBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) {
        return closeMenu();
    }
    // Pending paints are handled first, so the screen is up to date when the drag begins.
    // PeekMessage returns WM_QUIT in spite of the filter; it is posted again so that the outer
    // loop also ends.
    MSG msg;
    while (::PeekMessage(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            return closeMenu();
        }
        ::DispatchMessage(&msg);
    }
    // Another window already holds the mouse, and taking the capture from it would break its own
    // operation.
    if (::GetCapture() != NULL) {
        return closeMenu();
    }
    const HWND barHwnd = bar->GetSafeHwnd();
    const CRuzaWindowGuard guard(this);
    // The bar holds the capture; the cursor goes to the middle of the
    // caption, and the frame keeps it there while the mouse moves.
    bar->SetCapture();
    CRect window;
    GetWindowRect(window);
    // The grip point is kept as an offset from the corner: a 200-wide frame gives (100, 5), so a
    // mouse at (640, 300) puts the frame at (540, 295).
    const CSize offset(window.Width() / 2, 5);
    ::SetCursorPos(window.left + offset.cx, window.top + offset.cy);
    BOOL success = FALSE;
    // The drag lasts as long as the bar has the capture; losing it to another window counts as a
    // cancel, because success is still FALSE.
    while (::GetCapture() == barHwnd) {
        if (!::GetMessage(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_LBUTTONUP) {
            success = TRUE;
            break;
        }
        if (msg.message == WM_RBUTTONDOWN || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) {
            break;
        }
        // Other keys are swallowed during the drag, so they trigger no command in the window that
        // has the focus.
        if (msg.message == WM_KEYDOWN) {
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            if (guard.IsAlive()) {
                SetWindowPos(NULL, msg.pt.x - offset.cx, msg.pt.y - offset.cy, 0, 0,
                             SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    if (::GetCapture() == barHwnd) {
        ::ReleaseCapture();
    }
    CWnd* top = guard.IsAlive() ? GetTopFrameForCalls() : NULL;
    if (success) {
        // The bar stands for the menu now.
        if (menuGuard.IsAlive()) {
            menu->SendMessage(WM_CLOSE);
            if (top != NULL && top->GetSafeHwnd() != NULL) top->SetFocus();
        }
        return TRUE;
    }
    // A cancelled tear-off: the menu comes back and the new bar goes.
    if (menuGuard.IsAlive()) {
        menu->ShowWindow(SW_SHOWNOACTIVATE);
    }
    // Messages dispatched in the loop may have destroyed the bar and its handle may have been
    // reused, so the handle must still lead to the same object before that object is deleted.
    if (::IsWindow(barHwnd) && CWnd::FromHandlePermanent(barHwnd) == bar) {
        if (top == NULL) top = bar->GetTopLevelFrame();
        // The frame site drops its entry for the bar while the bar still exists.
        if (CRuzaFrameSite* site = top != NULL ? CRuzaFrameSite::Of(top) : NULL) {
            site->SiteRemoveTearOffBar(bar);
        }
        bar->DestroyWindow();
        delete bar;
    }
    return FALSE;
}
