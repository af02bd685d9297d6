/*
 * A docking bar that paints no background and answers FALSE, so its window stays marked for
 * erasing.
 */
#include "ui/docking/RuzaDummyDockingControlBar.h"

IMPLEMENT_DYNAMIC(CRuzaDummyDockingControlBar, CRuzaDockingControlBar)

BEGIN_MESSAGE_MAP(CRuzaDummyDockingControlBar, CRuzaDockingControlBar)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CRuzaDummyDockingControlBar::OnEraseBkgnd(CDC*) {
    return FALSE;  // nothing erased
}
