/*
 * An in-place frame for document objects that follows the base class layout with the dock
 * manager's layout and the placement of the preview view.
 */
#include "ui/frames/RuzaOleDocIPFrameWnd.h"

#include "afx/menu.h"
#include "afx/preview.h"
#include "ui/frames/RuzaFrameForwarding.h"
#include "ui/toolbars/RuzaBarGlobals.h"

IMPLEMENT_DYNCREATE(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)

RUZA_OLE_FRAME_MESSAGE_MAP(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)

void CRuzaOleDocIPFrameWnd::RecalcLayout(BOOL bNotify) {
    COleDocIPFrameWnd::RecalcLayout(bNotify);
    // A call nested in the docking layout stops after the base layout, which prevents endless
    // recursion.
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    GetDockManager()->RecalcFrameLayout(bNotify);
    RuzaOleFramePlacePreview(this, *GetDockManager());
    m_bInRecalcLayout = FALSE;
}
