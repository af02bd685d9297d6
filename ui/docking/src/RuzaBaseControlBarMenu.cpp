// The bar base's context menu of bars: the frame is asked, then the dock
// manager that the layer's look-up finds for the bar's frame shows it.
// Declared with the bar base in toolbars.
#include "ui/toolbars/RuzaBaseControlBar.h"

#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBarGlobals.h"

BOOL CRuzaBaseControlBar::OnShowControlBarMenu(CWnd* frame, CPoint point) {
    if (frame == NULL || frame->GetSafeHwnd() == NULL)
        return FALSE;
    LRESULT answer = 0;
    // The frame may destroy the bar while it answers.
    if (!CRuzaWindowGuard::Send(this, frame->GetSafeHwnd(), VERUDAVODU_POPUPMENU, (WPARAM)m_hWnd,
                                MAKELPARAM(point.x, point.y), &answer) ||
        answer == 0)
        return FALSE;
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(GetParentFrame());
    return manager != NULL && manager->OnControlBarContextMenu(point);
}
