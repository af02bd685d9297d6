/*
 * Keeps what a frame needs to enter full screen and return: the full-screen area, the earlier
 * window rectangle, the settings section for the bars and the full-screen toolbar. SetFullScreen
 * only records these values, OnGetMinMaxInfo turns the area into size limits, and RestoreState
 * removes the toolbar, moves the frame back and reloads its bars. SetFullScreen has to come first,
 * because RestoreState does nothing while no command id is stored.
 */
#include "ui/frames/RuzaFullScreenImpl.h"

#include "afx/docview.h"
#include "afx/wnd.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"

// The id (UINT)-1 stands for no command stored yet, and RestoreState tests for it.
CRuzaFullScreenImpl::CRuzaFullScreenImpl(CRuzaFrameImpl* impl)
    : m_pwndFullScreenBar(NULL),
      m_bFullScreen(FALSE),
      m_bShowMenu(TRUE),
      m_bMenuBarWasVisible(FALSE),
      m_pImpl(impl),
      m_uiFullScreenID((UINT)-1),
      m_bReserved(TRUE),
      m_nReserved(0) {
    m_rectFullScreenWindow.SetRectEmpty();
    m_rectFramePrev.SetRectEmpty();
}

CRuzaFullScreenImpl::~CRuzaFullScreenImpl() {
    DestroyFullScreenBar();
}

void CRuzaFullScreenImpl::SetFullScreen(UINT command, const CRect& rectSaved, const CRect& rectFullScreen,
                                        LPCTSTR regSection) {
    m_uiFullScreenID = command;
    m_rectFramePrev = rectSaved;
    m_rectFullScreenWindow = rectFullScreen;
    // A NULL section is stored as an empty string.
    m_strRegSection = regSection != NULL ? regSection : _T("");
    m_bFullScreen = TRUE;
}

void CRuzaFullScreenImpl::DestroyFullScreenBar() {
    CRuzaToolBar* bar = m_pwndFullScreenBar;
    // The member is cleared before anything is destroyed, so code that runs during the destruction
    // finds no bar and cannot destroy it twice.
    m_pwndFullScreenBar = NULL;
    if (bar == NULL) return;
    if (bar->GetSafeHwnd() != NULL) {
        // A floating bar goes down together with its mini frame; a docked one is destroyed
        // directly.
        if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE)))
            miniFrame->DestroyWindow();
        else
            bar->DestroyWindow();
    }
    // If the bar's window outlived its mini frame it is destroyed here, before the object is
    // deleted. The bar belongs to this class and must come from new.
    if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
    delete bar;
}

void CRuzaFullScreenImpl::OnGetMinMaxInfo(MINMAXINFO* info) const {
    if (info == NULL || !m_bFullScreen) return;
    const POINT size = {m_rectFullScreenWindow.Width(), m_rectFullScreenWindow.Height()};
    // Both limits are needed, one for the maximized size and one for sizing in general. An area of
    // 1920 by 1080 gives 1920 by 1080 for both.
    info->ptMaxSize = size;
    info->ptMaxTrackSize = size;
}

void CRuzaFullScreenImpl::RestoreState(CFrameWnd* frame) {
    if (m_uiFullScreenID == (UINT)-1 || frame == NULL) return;
    const CRuzaWindowGuard guard(frame);
    DestroyFullScreenBar();
    // The flag is dropped before the frame is moved; otherwise OnGetMinMaxInfo would still impose
    // the full-screen size.
    m_bFullScreen = FALSE;
    if (!CRuzaWindowGuard::HasLiveWindow(frame) || !guard.IsAlive()) return;

    frame->SetWindowPos(NULL, m_rectFramePrev.left, m_rectFramePrev.top, m_rectFramePrev.Width(),
                        m_rectFramePrev.Height(), SWP_NOZORDER);
    if (!guard.IsAlive()) return;

    // The bars as they were saved when full screen began.
    frame->SendMessage(WM_SETREDRAW, FALSE);
    if (CRuzaAppWorkspace* workspace = GetAppWorkspace()) {
        workspace->m_bReloadState = FALSE;
        if (auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, frame))
            workspace->LoadMDIFrameState(mdi, m_strRegSection);
        else if (auto* sdi = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame))
            workspace->LoadFrameState(sdi, m_strRegSection);
    }
    if (!guard.IsAlive()) return;
    // Drawing was off so the bars would not flicker while they were reloaded. Turning it on paints
    // nothing by itself, hence the full redraw that follows.
    frame->SendMessage(WM_SETREDRAW, TRUE);
    frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    CRuzaMenuBar* menuBar = m_pImpl != NULL ? m_pImpl->GetMenuBar() : NULL;
    // The menu bar is brought back only if full screen ran without it and it was visible before.
    if (menuBar != NULL && !m_bShowMenu && m_bMenuBarWasVisible) {
        menuBar->ShowControlBar(TRUE, FALSE, FALSE);
        // The pointer is fetched again because showing the bar may have replaced it. A floating
        // menu bar would otherwise keep the focus from the frame.
        if ((menuBar = m_pImpl->GetMenuBar()) != NULL && menuBar->IsFloating()) frame->SetFocus();
    }
    if (menuBar != NULL && (menuBar = m_pImpl->GetMenuBar()) != NULL && menuBar->IsAutoHideMode())
        menuBar->ShowControlBar(FALSE, FALSE, FALSE);
    if (!guard.IsAlive()) return;
    if (m_pImpl == NULL) return;
    CRuzaFrameRibbon* ribbon = m_pImpl->m_pRibbonBar;
    const BOOL ribbonLive = ribbon != NULL && CRuzaWindowGuard::HasLiveWindow(ribbon->FrameRibbonWnd());
    // With the ribbon in the caption's place, the ribbon layout is recomputed after the visual
    // manager update, and the steps below are not needed.
    if (m_pImpl->IsRibbonCaptionShown()) {
        m_pImpl->OnChangeVisualManager();
        if (guard.IsAlive()) m_pImpl->RecalcRibbonLayout();
        return;
    }
    if (ribbonLive && !ribbon->FrameRibbonWnd()->IsWindowVisible() && frame->IsZoomed()) {
        // Nothing moves or changes size; SWP_FRAMECHANGED makes the system recalculate the
        // non-client area of a zoomed frame whose ribbon is hidden.
        frame->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        if (!guard.IsAlive()) return;
    }
    m_pImpl->OnChangeVisualManager();
}
