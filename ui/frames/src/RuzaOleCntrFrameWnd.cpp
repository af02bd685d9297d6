#include "ui/frames/RuzaOleCntrFrameWnd.h"

#include "ui/toolbars/RuzaBarGlobals.h"

IMPLEMENT_DYNCREATE(CRuzaOleCntrFrameWnd, COleCntrFrameWnd)

CRuzaOleCntrFrameWnd::CRuzaOleCntrFrameWnd() {
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaOleCntrFrameWnd, COleCntrFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaOleCntrFrameWnd::OnToolbarContextMenu)
END_MESSAGE_MAP()
