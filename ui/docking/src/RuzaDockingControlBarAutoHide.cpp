// The docking pane's auto-hide mode: pinned to an auto-hide toolbar at the
// frame's edge and sliding in and out. Until the auto-hide toolbars are
// built these keep the pane where it is: no slide runs and the mode never
// turns on.
#include "ui/docking/RuzaDockingControlBar.h"

void CRuzaDockingControlBar::Slide(BOOL slideOut, BOOL useTimer) {
}

BOOL CRuzaDockingControlBar::UnSetAutoHideMode(CRuzaDockingControlBar* firstInGroup) {
    return FALSE;
}

CRuzaAutoHideToolBar* CRuzaDockingControlBar::SetAutoHideMode(BOOL mode, DWORD alignment,
                                                              CRuzaAutoHideToolBar* toolbar, BOOL useTimer) {
    return NULL;
}

void CRuzaDockingControlBar::ToggleAutoHide() {
}

BOOL CRuzaDockingControlBar::CheckAutoHideCondition() {
    return FALSE;
}

BOOL CRuzaDockingControlBar::CheckStopSlideCondition(BOOL slideOut) {
    return TRUE;
}

void CRuzaDockingControlBar::OnSlide(BOOL slideOut) {
}
