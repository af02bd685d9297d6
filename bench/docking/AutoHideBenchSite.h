// A frame with docking and auto-hide dock bars on every edge, and panes
// made, docked at an edge and pinned there: the site of the auto-hide
// benchmarks.
#pragma once
#include "afx/docview.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/frames/RuzaFrameWnd.h"

namespace autohidebench {

// The frame (it deletes itself with its window), or NULL.
inline CRuzaFrameWnd* MakeFrame(const CRect& rect) {
    auto* frame = new CRuzaFrameWnd;
    if (!frame->Create(NULL, L"bench", WS_POPUP | WS_VISIBLE, rect) ||
        !frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY) ||
        !frame->GetDockManager()->EnableAutoHideBars(CBRS_ALIGN_ANY))
        return NULL;
    return frame;
}

// The pane made on the frame, docked at the edge and pinned there without
// a slide; FALSE when a step fails.
inline BOOL MakePinnedPane(CRuzaDockingControlBar& pane, CRuzaFrameWnd* frame, LPCTSTR title, CSize size, UINT id,
                           DWORD edge) {
    if (!pane.CreateWithRect(title, frame, CRect(CPoint(0, 0), size), TRUE, id, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                             0x20, RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_CLOSE))
        return FALSE;
    pane.EnableDocking(CBRS_ALIGN_ANY);
    if (!pane.DockToFrameWindow(edge, NULL, 1, NULL, -1, FALSE))
        return FALSE;
    frame->GetDockManager()->AdjustDockingLayout(NULL);
    return pane.SetAutoHideMode(TRUE, edge, NULL, FALSE) != NULL && !pane.IsWindowVisible();
}

}  // namespace autohidebench
