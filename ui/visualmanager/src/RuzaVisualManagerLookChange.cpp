// What a change of look asks of the later subsystems, in one place. The
// look's contract asks a new look (one that is not temporary) to reset three
// static settings of the docking subsystem, and a change of the default look
// to reset the docking mode and the tab styles of tabbed bars, send the
// look-change message to every frame, let every toolbar take the new look
// and redraw every frame, control bar and mini frame. The includes of
// docking, frames and toolbars below are the visual manager's reach into
// those subsystems for it; the looks' drawing reads their classes too.
#include "ui/foundation/RuzaVisualManager.h"

#include "afx/afx.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaToolBar.h"

// The smart-docking markers are made again, the docking bars' caption-area
// option is cleared and the auto-hide buttons reserve space for an icon.
void CRuzaVisualManager::ResetDockingSettings() {
    CRuzaDockManager::m_bSDParamsModified = TRUE;
    CRuzaDockingControlBar::m_bCaptionAreaOption = FALSE;
    CRuzaAutoHideButton::m_bCompactGroup = TRUE;
}

// Everything SetDefaultManager does after the system colours are read again.
void CRuzaVisualManager::BroadcastLookChange() {
    CRuzaDockManager::SetDockingMode(2, 0);
    CRuzaTabbedControlBar::ResetTabsStyle();

    // Frames are fetched again by handle after every message: a frame may
    // close while it handles the change.
    const CList<CFrameWnd*, CFrameWnd*>& frames = CRuzaFrameImpl::GetFrameList();
    CList<HWND, HWND> frameHandles;
    for (POSITION pos = frames.GetHeadPosition(); pos != NULL;) {
        CFrameWnd* frame = frames.GetNext(pos);
        if (frame->GetSafeHwnd() != NULL) {
            frameHandles.AddTail(frame->GetSafeHwnd());
        }
    }
    for (POSITION pos = frameHandles.GetHeadPosition(); pos != NULL;) {
        HWND hwnd = frameHandles.GetNext(pos);
        if (CWnd::FromHandlePermanent(hwnd) != NULL) {
            ::SendMessageW(hwnd, RUZA_CHANGEVISUALMANAGER, 0, 0);
        }
    }

    const CObList& toolbars = CRuzaToolBar::GetAllToolbars();
    CList<HWND, HWND> toolbarHandles;
    for (POSITION pos = toolbars.GetHeadPosition(); pos != NULL;) {
        auto* toolbar = static_cast<CRuzaToolBar*>(toolbars.GetNext(pos));
        if (toolbar->GetSafeHwnd() != NULL) {
            toolbarHandles.AddTail(toolbar->GetSafeHwnd());
        }
    }
    for (POSITION pos = toolbarHandles.GetHeadPosition(); pos != NULL;) {
        CWnd* wnd = CWnd::FromHandlePermanent(toolbarHandles.GetNext(pos));
        if (wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
            static_cast<CRuzaToolBar*>(wnd)->OnChangeVisualManager();
        }
    }

    RedrawAll();
    CRuzaTooltipFactory::UpdateTooltips();
}

void CRuzaVisualManager::RedrawAll() {
    constexpr UINT kFrameFlags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;
    constexpr UINT kBarFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

    CWnd* mainWnd = AfxGetMainWnd();
    BOOL mainRedrawn = FALSE;
    const CList<CFrameWnd*, CFrameWnd*>& frames = CRuzaFrameImpl::GetFrameList();
    for (POSITION pos = frames.GetHeadPosition(); pos != NULL;) {
        CFrameWnd* frame = frames.GetNext(pos);
        if (frame->GetSafeHwnd() != NULL && CWnd::FromHandlePermanent(frame->GetSafeHwnd()) != NULL) {
            frame->RedrawWindow(NULL, NULL, kFrameFlags);
            mainRedrawn = mainRedrawn || frame == mainWnd;
        }
    }
    if (!mainRedrawn && mainWnd != NULL && CWnd::FromHandlePermanent(mainWnd->GetSafeHwnd()) != NULL) {
        mainWnd->RedrawWindow(NULL, NULL, kFrameFlags);
    }

    const CObList& bars = CRuzaBaseControlBar::GetControlBarList();
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(bars.GetNext(pos));
        if (bar->IsKindOf(RUNTIME_CLASS(CRuzaControlBar)) && bar->GetSafeHwnd() != NULL) {
            bar->RedrawWindow(NULL, NULL, kBarFlags);
        }
    }
    CRuzaMiniFrameWnd::RedrawAll();
}
