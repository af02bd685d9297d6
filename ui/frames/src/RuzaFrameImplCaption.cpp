// The frame implementation's owner-drawn caption and borders: non-client
// sizes, the caption buttons (laid out, hit-tested, tracked, clicked), the
// window region and shadow that follow the look, the maximized size.
#include "ui/frames/RuzaFrameImpl.h"

#include "afx/docview.h"
#include "afx/mdi.h"
#include "afx/wnd.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaFrameCaptionButton.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/sysparams.h"

#include <algorithm>

BOOL CRuzaFrameImpl::IsOwnerDrawCaption() const {
    if (m_pFrame == NULL || m_pFrame->GetSafeHwnd() == NULL) return FALSE;
    return CRuzaVisualManager::GetInstance()->IsOwnerDrawCaption() && !m_bIsOleInPlaceActive && !m_bHasWindowsMenu &&
           ::GetMenu(m_pFrame->GetSafeHwnd()) == NULL;
}

void CRuzaFrameImpl::SetCreatedStyle(DWORD style) {
    m_bHasBorder = (style & WS_BORDER) != 0;
    m_bHasCaption = (style & WS_CAPTION) != 0;
}

// forCaption: the sizes the caption rectangle uses (thin borders only for
// frames that are not MDI children); else the hit test's.
CSize CRuzaFrameImpl::GetBorderSize(BOOL forCaption) const {
    if (m_pFrame->IsIconic()) return CSize(0, 0);
    if (forCaption && m_pFrame->IsZoomed()) return CSize(0, 0);
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    const BOOL thin = !manager->IsDwmCompositionEnabled() && manager->IsThinFrameBorders();
    if (thin && (!forCaption || !m_bIsMDIChildFrame)) return CSize(kThinBorder, kThinBorder);
    return GetGlobalUtils().GetWindowFrameSize(m_pFrame);
}

CRect CRuzaFrameImpl::GetCaptionRect() const {
    if (m_pFrame == NULL || m_pFrame->GetSafeHwnd() == NULL) return CRect();
    if ((m_pFrame->GetStyle() & WS_CAPTION) == 0 && !m_bHasCaption) return CRect();
    const CSize border = GetBorderSize(TRUE);
    CRect window;
    m_pFrame->GetWindowRect(window);
    window.OffsetRect(-window.left, -window.top);
    CRect caption(window.left + border.cx, window.top + border.cy, window.right - border.cx,
                  window.top + border.cy + ::GetSystemMetrics(SM_CYCAPTION));
    if (m_pFrame->IsIconic()) {
        caption.DeflateRect(::GetSystemMetrics(SM_CXDLGFRAME), 0);
        const int height = caption.Height();
        caption.top = std::max(0, (window.Height() - height) / 2);
        caption.bottom = caption.top + height;
    }
    return caption;
}

void CRuzaFrameImpl::RedrawFrame() {
    m_pFrame->RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
}

void CRuzaFrameImpl::UpdateCaption() {
    if (!IsOwnerDrawCaption()) return;
    const DWORD style = (DWORD)m_pFrame->GetStyle();
    if (m_lstCaptionSysButtons.IsEmpty() && (style & WS_SYSMENU) && m_pFrame->GetSystemMenu(FALSE) != NULL) {
        m_lstCaptionSysButtons.AddTail(new CRuzaFrameCaptionButton(kHitClose));
        if (style & WS_MAXIMIZEBOX) m_lstCaptionSysButtons.AddTail(new CRuzaFrameCaptionButton(kHitMaximize));
        if (style & WS_MINIMIZEBOX) m_lstCaptionSysButtons.AddTail(new CRuzaFrameCaptionButton(kHitMinimize));
    }
    const CRect caption = GetCaptionRect();
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    if (!caption.IsRectEmpty() && !manager->OnLayoutCaptionButtons(m_pFrame, m_lstCaptionSysButtons, caption)) {
        CSize size = manager->GetNcCaptionButtonSize(FALSE);
        if (size == CSize(0, 0)) {
            NONCLIENTMETRICS metrics{};
            metrics.cbSize = sizeof(metrics);
            ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
            size = CSize(metrics.iCaptionWidth, metrics.iCaptionHeight);
        }
        size.cy = std::min<int>(size.cy, caption.Height() - 2);
        const int y = caption.top + std::max(0, (caption.Height() - size.cy) / 2);
        int right = caption.right;
        for (POSITION pos = m_lstCaptionSysButtons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaFrameCaptionButton*>(m_lstCaptionSysButtons.GetNext(pos));
            button->m_rect = CRect(right - size.cx, y, right, y + size.cy);
            right -= size.cx;
        }
    }
    const HWND hwnd = m_pFrame->GetSafeHwnd();
    ::SendMessage(hwnd, RUZA_ONAFTERUPDATECAPTION, 0, 0);
    if (LiveFrame() == NULL || m_pFrame->GetSafeHwnd() != hwnd) return;
    RedrawFrame();
}

BOOL CRuzaFrameImpl::OnNcPaint() {
    if (!IsOwnerDrawCaption()) return FALSE;
    return CRuzaVisualManager::GetInstance()->OnNcPaint(m_pFrame, m_lstCaptionSysButtons, m_rectRedraw);
}

BOOL CRuzaFrameImpl::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
    if (params == NULL || m_pFrame == NULL || m_pFrame->GetSafeHwnd() == NULL) return FALSE;
    const BOOL ownerDraw = IsOwnerDrawCaption();
    RECT& rect = params->rgrc[0];
    // A ribbon that replaces the caption has it in its own window.
    const BOOL ribbonCaption = IsRibbonCaption();
    // On glass the caption strip is the ribbon's: only the side and bottom
    // borders stay the frame's (none for a maximized or full-screen frame
    // over an auto-hidden taskbar).
    if (ribbonCaption && GetGlobalData().DwmIsCompositionEnabled()) {
        const BOOL filled = (m_pFrame->GetStyle() & WS_MAXIMIZE) != 0 || IsFullScreen();
        GetGlobalData().UpdateTaskbarAutoHideEdges();
        if (!(filled && GetGlobalData().taskbarAutoHideEdges != 0 && m_pFrame->IsWindowVisible())) {
            const CSize border = GetGlobalUtils().GetWindowFrameSize(m_pFrame);
            rect.left += border.cx;
            rect.right -= border.cx;
            rect.bottom -= border.cy;
        }
        return TRUE;
    }
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    const BOOL maximized = (m_pFrame->GetStyle() & WS_MAXIMIZE) != 0;
    // A ribbon status bar covers the bottom border the look draws.
    if (m_pRibbonStatusBar != NULL && CRuzaWindowGuard::HasLiveWindow(m_pRibbonStatusBar->FrameRibbonWnd()) &&
        (m_pRibbonStatusBar->FrameRibbonWnd()->IsWindowVisible() || !m_pFrame->IsWindowVisible())) {
        const BOOL extended = ownerDraw && manager->IsFrameBottomBorderDrawn() && !m_pFrame->IsZoomed();
        if (extended)
            rect.bottom += manager->IsThinFrameBorders() ? kThinBorder
                                                          : GetGlobalUtils().GetWindowFrameSize(m_pFrame).cy;
        m_pRibbonStatusBar->FrameRibbonSetBottomFrame(extended);
        if (LiveFrame() == NULL) return FALSE;
    }
    // The caption the look draws. Contradiction: the frame's rule gives a
    // tool window the full caption height, while the look paints a tool
    // window's caption SM_CYSMCAPTION high; the look's height holds, or
    // rows between its caption and the client stay unpainted.
    if (ownerDraw && m_bHasCaption && !ribbonCaption) {
        const BOOL tool = (m_pFrame->GetExStyle() & WS_EX_TOOLWINDOW) != 0;
        rect.top += ::GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    }
    if (ownerDraw && !manager->IsDwmCompositionEnabled() && manager->IsThinFrameBorders() && !maximized) {
        // The default computation subtracts the style's borders next (as
        // the system adjusts a rectangle for them): what is left of them is
        // a thin border on every side.
        RECT frame = {0, 0, 0, 0};
        ::AdjustWindowRectEx(&frame, (DWORD)m_pFrame->GetStyle(), FALSE, (DWORD)m_pFrame->GetExStyle());
        const CSize border(frame.right, frame.bottom);
        rect.left += kThinBorder - border.cx;
        rect.right -= kThinBorder - border.cx;
        rect.top += kThinBorder - border.cy;
        rect.bottom -= kThinBorder - border.cy;
    }
    return maximized && ownerDraw;
}

BOOL CRuzaFrameImpl::OnNcActivate(BOOL active) {
    if (m_bIsOleInPlaceActive || LiveFrame() == NULL) return FALSE;
    if (!m_pFrame->IsWindowVisible()) return FALSE;
    const HWND hwnd = m_pFrame->GetSafeHwnd();
    const BOOL handled = CRuzaVisualManager::GetInstance()->OnNcActivate(m_pFrame, active);
    if (LiveFrame() == NULL || m_pFrame->GetSafeHwnd() != hwnd) return handled;
    // A ribbon in the caption's place draws the caption's state itself.
    if (IsRibbonCaptionShown()) {
        m_pRibbonBar->FrameRibbonSetFrameActive(active || (CRuzaWndFlagsAccess::Of(*m_pFrame) & WF_STAYACTIVE) != 0);
        if (LiveFrame() == NULL) return handled;
        if (handled) RedrawFrame();
    } else if (IsOwnerDrawCaption()) {
        RedrawFrame();
    }
    if (m_pRibbonStatusBar != NULL && CRuzaWindowGuard::HasLiveWindow(m_pRibbonStatusBar->FrameRibbonWnd())) {
        m_pRibbonStatusBar->FrameRibbonWnd()->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        if (LiveFrame() == NULL) return handled;
    }
    UpdateShadow(active);
    return handled && !CRuzaVisualManager::GetInstance()->IsDwmCompositionEnabled();
}

UINT CRuzaFrameImpl::OnNcHitTest(CPoint screen) {
    if (!IsOwnerDrawCaption()) return 0;
    CPoint point = screen;
    m_pFrame->ScreenToClient(&point);
    const int captionHeight = ::GetSystemMetrics(SM_CYCAPTION);
    if (m_pFrame->IsIconic()) {
        const CSize border = GetBorderSize(FALSE);
        point.Offset(border.cx, border.cy);
    } else if (m_pFrame->IsZoomed()) {
        point.Offset(0, captionHeight);
    } else {
        const CSize border = GetBorderSize(FALSE);
        point.Offset(border.cx, border.cy + captionHeight);
    }
    for (POSITION pos = m_lstCaptionSysButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaFrameCaptionButton*>(m_lstCaptionSysButtons.GetNext(pos));
        if (button->GetRect().PtInRect(point)) return button->GetHit();
    }
    const CRect caption = GetCaptionRect();
    if (!caption.PtInRect(point)) return 0;
    CRect icon = caption;
    icon.right = icon.left + ::GetSystemMetrics(SM_CXSMICON) + 2;
    if (m_pFrame->IsZoomed()) icon.right += GetGlobalUtils().GetWindowFrameSize(m_pFrame).cx;
    return icon.PtInRect(point) ? HTSYSMENU : HTCAPTION;
}

CRuzaFrameCaptionButton* CRuzaFrameImpl::FindCaptionButton(UINT hit) const {
    return RuzaFindCaptionButton(m_lstCaptionSysButtons, hit);
}

void CRuzaFrameImpl::RedrawCaptionButton(CRuzaFrameCaptionButton* button) {
    if (button == NULL || LiveFrame() == NULL) return;
    m_rectRedraw = button->GetRect();
    m_pFrame->SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    if (LiveFrame() != NULL) m_pFrame->UpdateWindow();
}

void CRuzaFrameImpl::OnNcMouseMove(UINT, CPoint screen) {
    if (IsOwnerDrawCaption() && !m_bCaptionTrackingOff) OnTrackCaptionButtons(screen);
}

void CRuzaFrameImpl::OnMouseMove(UINT, CPoint client) {
    if (!IsOwnerDrawCaption() || m_bCaptionTrackingOff) return;
    m_pFrame->ClientToScreen(&client);
    OnTrackCaptionButtons(client);
}

void CRuzaFrameImpl::OnTrackCaptionButtons(CPoint screen) {
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) return;
    RuzaTrackCaptionButtons(m_lstCaptionSysButtons, OnNcHitTest(screen), m_nHotSysButton, m_nHitSysButton, *m_pFrame,
                            [this](CRuzaFrameCaptionButton* button) { RedrawCaptionButton(button); });
}

BOOL CRuzaFrameImpl::OnLButtonDown(UINT, CPoint) {
    CRuzaFrameCaptionButton* button = FindCaptionButton(m_nHotSysButton);
    if (button == NULL) return TRUE;
    m_nHitSysButton = m_nHotSysButton;
    button->m_bPushed = TRUE;
    RedrawCaptionButton(button);
    return FALSE;
}

void CRuzaFrameImpl::OnLButtonUp(UINT, CPoint) {
    if (!IsOwnerDrawCaption() || m_bCaptionTrackingOff) return;
    const UINT pressed = m_nHitSysButton;
    if (pressed == 0) return;
    const UINT hot = m_nHotSysButton;
    StopCaptionButtonsTracking();
    if (hot != pressed || LiveFrame() == NULL) return;  // released away from the button
    UINT command = 0;
    switch (pressed) {
    case kHitClose: command = SC_CLOSE; break;
    case kHitMaximize: command = (m_pFrame->GetStyle() & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE; break;
    case kHitMinimize: command = m_pFrame->IsIconic() ? SC_RESTORE : SC_MINIMIZE; break;
    default: return;
    }
    // Posted: the command may destroy the frame.
    m_pFrame->PostMessage(WM_SYSCOMMAND, command);
}

// A press on a caption button counts without a hover seen first. The hover
// takes the mouse, so that the press comes to the client area; input read in
// one batch (while a run keeps the program busy) brings the press before the
// hover was handled, and a click without a move brings none. Such a press
// comes here: the hot button follows its own point.
BOOL CRuzaFrameImpl::OnNcLButtonDown(UINT hit, CPoint screen) {
    if (!IsOwnerDrawCaption() || m_bCaptionTrackingOff || FindCaptionButton(hit) == NULL) return FALSE;
    OnTrackCaptionButtons(screen);
    if (LiveFrame() != NULL) OnLButtonDown(MK_LBUTTON, screen);
    return TRUE;
}

// The release of such a press, read before the mouse was taken.
BOOL CRuzaFrameImpl::OnNcLButtonUp(UINT hit, CPoint screen) {
    if (!IsOwnerDrawCaption() || m_bCaptionTrackingOff) return FALSE;
    const BOOL onButton = FindCaptionButton(hit) != NULL;
    if (m_nHitSysButton != 0) {
        OnTrackCaptionButtons(screen);
        if (LiveFrame() != NULL) OnLButtonUp(0, screen);
    }
    return onButton;
}

void CRuzaFrameImpl::StopCaptionButtonsTracking() {
    RuzaStopCaptionButtonsTracking(m_lstCaptionSysButtons, m_nHotSysButton, m_nHitSysButton,
                                   [this](CRuzaFrameCaptionButton* button) { RedrawCaptionButton(button); });
}

void CRuzaFrameImpl::OnWindowPosChanged(WINDOWPOS* pos) {
    if (m_bIsWindowRgnBusy || m_bIsOleInPlaceActive || pos == NULL || LiveFrame() == NULL) return;
    if ((pos->flags & SWP_FRAMECHANGED) == 0 && (pos->flags & SWP_NOSIZE) != 0) return;
    if (m_pRibbonBar == NULL && !IsOwnerDrawCaption()) return;
    CRect window;
    m_pFrame->GetWindowRect(window);
    SetWindowRegionFor(window.Size());
}

void CRuzaFrameImpl::SetWindowRegionFor(CSize sizeWindow) {
    if (m_bIsWindowRgnBusy || LiveFrame() == NULL) return;
    m_bIsWindowRgnBusy = TRUE;
    const BOOL suspended = CRuzaDockManager::m_bLayoutSuspended;
    if (m_pDockManager != NULL) CRuzaDockManager::m_bLayoutSuspended = TRUE;
    m_bWindowRgnSet = CRuzaVisualManager::GetInstance()->OnSetWindowRegion(m_pFrame, sizeWindow);
    CRuzaDockManager::m_bLayoutSuspended = suspended;
    m_bIsWindowRgnBusy = FALSE;
}

void CRuzaFrameImpl::RemoveWindowRegion() {
    if (!m_bWindowRgnSet || LiveFrame() == NULL) return;
    m_pFrame->SetWindowRgn(NULL, TRUE);
    m_bWindowRgnSet = FALSE;
}

void CRuzaFrameImpl::OnSetText(LPCTSTR) {
    if (!IsRibbonCaptionShown()) return;
    m_pRibbonBar->FrameRibbonWnd()->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CRuzaFrameImpl::IsRibbonCaption() const {
    return m_pRibbonBar != NULL && CRuzaWindowGuard::HasLiveWindow(m_pRibbonBar->FrameRibbonWnd()) &&
           m_pRibbonBar->FrameRibbonReplacesCaption() &&
           (m_pRibbonBar->FrameRibbonWnd()->IsWindowVisible() || IsFullScreen() || !m_pFrame->IsWindowVisible());
}

BOOL CRuzaFrameImpl::IsRibbonCaptionShown() const {
    return m_pRibbonBar != NULL && CRuzaWindowGuard::HasLiveWindow(m_pRibbonBar->FrameRibbonWnd()) &&
           m_pRibbonBar->FrameRibbonReplacesCaption() && m_pRibbonBar->FrameRibbonWnd()->IsWindowVisible();
}

void CRuzaFrameImpl::GetMaximizedRect(CRect& rect) const {
    CRect window;
    if (m_pFrame->IsIconic()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        m_pFrame->GetWindowPlacement(&placement);
        window = placement.rcNormalPosition;
    } else {
        m_pFrame->GetWindowRect(window);
    }
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfo(::MonitorFromPoint(window.CenterPoint(), MONITOR_DEFAULTTONEAREST), &info)) {
        rect = info.rcWork;
        rect.OffsetRect(-info.rcMonitor.left, -info.rcMonitor.top);
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rect, 0);
    }
    GetGlobalData().UpdateTaskbarAutoHideEdges();
    const DWORD edges = GetGlobalData().taskbarAutoHideEdges;
    if (edges & 8) rect.bottom -= 2;
    if (edges & 4) rect.top += 2;
    if (edges & 2) rect.right -= 2;
    if (edges & 1) rect.left += 2;
}

BOOL CRuzaFrameImpl::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (info == NULL || LiveFrame() == NULL) return FALSE;
    const BOOL ribbonCaption = IsRibbonCaptionShown();
    if (!ribbonCaption && ((m_pFrame->GetStyle() & WS_CAPTION) == WS_BORDER || !IsOwnerDrawCaption())) return FALSE;
    CRect rect;
    GetMaximizedRect(rect);
    info->ptMaxPosition = rect.TopLeft();
    info->ptMaxSize = CPoint(rect.Width(), rect.Height());
    if (ribbonCaption && !GetGlobalData().DwmIsCompositionEnabled())
        info->ptMinTrackSize = CPoint(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK));
    return TRUE;
}

void CRuzaFrameImpl::OnWindowPosChanging(int& cx, int& cy) {
    if (LiveFrame() == NULL || (m_pFrame->GetStyle() & WS_CAPTION) == WS_BORDER || !IsOwnerDrawCaption()) return;
    CRect rect;
    GetMaximizedRect(rect);
    cx = std::min(cx, rect.Width());
    cy = std::min(cy, rect.Height());
}

void CRuzaFrameImpl::OnActivateApp(BOOL active) {
    if (m_bIsOleInPlaceActive || LiveFrame() == NULL) return;
    CRuzaVisualManager::GetInstance()->OnActivateApp(m_pFrame, active);
    if (LiveFrame() == NULL) return;
    CRuzaSystemData& data = GetGlobalData();
    if (!active && !data.systemKeyboardCues && data.showKeyboardCues) {
        data.showKeyboardCues = FALSE;
        CRuzaToolBar::RedrawUnderlinedButtons();
    }
    UpdateShadow(active && m_pFrame->IsWindowEnabled());
}

void CRuzaFrameImpl::OnSysCommand(UINT command) {
    // Minimizing hides it (the low four bits are the system's own); other
    // commands, the key menu of a tap on Alt among them, keep it.
    if (m_pShadow != NULL && (command & 0xFFF0) == SC_MINIMIZE) m_pShadow->Show(FALSE);
}

void CRuzaFrameImpl::UpdateShadow(BOOL active) {
    if (m_pShadow == NULL || LiveFrame() == NULL) return;
    const BOOL stayActive = (CRuzaWndFlagsAccess::Of(*m_pFrame) & WF_STAYACTIVE) != 0;
    m_pShadow->Enable((active || stayActive) && m_pFrame->IsWindowEnabled());
}

void CRuzaFrameImpl::DeleteShadow() {
    delete m_pShadow;
    m_pShadow = NULL;
}

// The platform tells top-level windows only: the system data and the look
// (the layer's and the class library's) read their colours again, every
// window inside the frame gets the message for colours of its own, and the
// frame is redrawn, borders included.
void CRuzaFrameImpl::OnSysColorChange() {
    if (LiveFrame() == NULL) return;
    CRuzaVisualManager::UpdateEveryLooksSystemColors();
    m_pFrame->SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
    m_pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CRuzaFrameImpl::OnDWMCompositionChanged() {
    if (LiveFrame() == NULL) return;
    OnChangeVisualManager();
    if (LiveFrame() == NULL) return;
    if (m_pRibbonBar != NULL && CRuzaWindowGuard::HasLiveWindow(m_pRibbonBar->FrameRibbonWnd()))
        m_pRibbonBar->FrameRibbonWnd()->SendMessage(WM_DWMCOMPOSITIONCHANGED, 0, 0);
}

BOOL CRuzaFrameImpl::RemoveSystemBorder() {
    if (!m_bHasBorder || (m_pFrame->GetStyle() & WS_BORDER) == 0 || m_bIsMDIChildFrame) return FALSE;
    m_bIsWindowRgnBusy = TRUE;
    m_pFrame->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    m_bIsWindowRgnBusy = FALSE;
    return TRUE;
}

void CRuzaFrameImpl::OnChangeVisualManager() {
    if (LiveFrame() == NULL) return;
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    const HWND hwnd = m_pFrame->GetSafeHwnd();
    GetGlobalData().EnableNCRendering(hwnd, manager->IsDwmCompositionEnabled());

    // The shadow: layered side windows of our own where the screen has
    // them, else the system's.
    const BOOL layered = GetGlobalData().HasLayeredWindows() && GetGlobalData().bitsPerPixel > 8;
    if (m_bIsMDIChildFrame || (m_pFrame->GetStyle() & WS_CHILD) || m_bHasWindowsMenu || m_bIsOleInPlaceActive ||
        !manager->IsThinFrameBorders()) {
        if (!layered) GetGlobalUtils().EnableWindowShadow(m_pFrame, FALSE);
        DeleteShadow();
    } else if (layered) {
        DeleteShadow();
        m_pShadow = new CRuzaShadowManager(m_pFrame, (m_pFrame->GetStyle() & WS_THICKFRAME) != 0);
        m_pShadow->Create(CSize(0, 0), -1, -1, 0, 0);
    } else {
        GetGlobalUtils().EnableWindowShadow(m_pFrame, TRUE);
    }

    const BOOL maximized = m_pFrame->IsZoomed();
    CRect window;
    m_pFrame->GetWindowRect(window);
    // The ribbon's caption is the frame's only one, whatever the look draws.
    if (IsOwnerDrawCaption() || IsRibbonCaption()) {
        const BOOL borderRemoved = RemoveSystemBorder();
        if (LiveFrame() == NULL) return;
        m_pFrame->GetWindowRect(window);
        m_bWindowRgnSet = manager->OnSetWindowRegion(m_pFrame, window.Size());
        // Kept on purpose: a maximized frame is taken down and maximized
        // again so that the system places it without the border.
        if (maximized && borderRemoved) {
            m_pFrame->ShowWindow(manager->IsThinFrameBorders() ? SW_RESTORE : SW_MINIMIZE);
            if (LiveFrame() == NULL) return;
            m_pFrame->ShowWindow(SW_MAXIMIZE);
        }
    } else {
        BOOL borderGiven = FALSE;
        if (m_bHasBorder && (m_pFrame->GetStyle() & WS_BORDER) == 0) {
            m_bIsWindowRgnBusy = TRUE;
            m_pFrame->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
            m_bIsWindowRgnBusy = FALSE;
            borderGiven = TRUE;
        }
        if (LiveFrame() == NULL) return;
        if (m_bWindowRgnSet) {
            m_pFrame->SetWindowRgn(NULL, TRUE);
            m_bWindowRgnSet = FALSE;
        }
        if (maximized && borderGiven) {
            CRect rect = window;
            m_pFrame->CalcWindowRect(rect);
            // Only the borders lie off the screen: the caption the window
            // rectangle grew by stays on it.
            if ((m_pFrame->GetStyle() & WS_CAPTION) == WS_CAPTION) rect.top += ::GetSystemMetrics(SM_CYCAPTION);
            m_pFrame->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // One pixel and back: the non-client area is computed again.
            m_pFrame->SetWindowPos(NULL, 0, 0, window.Width() + 1, window.Height(),
                                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            if (LiveFrame() == NULL) return;
            m_pFrame->SetWindowPos(NULL, 0, 0, window.Width(), window.Height(),
                                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        }
    }
    if (LiveFrame() == NULL) return;
    UpdateCaption();
}
