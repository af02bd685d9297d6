#include "ui/frames/RuzaMDIChildWnd.h"

#include "ui/toolbars/RuzaBarGlobals.h"

IMPLEMENT_DYNCREATE(CRuzaMDIChildWnd, CMDIChildWnd)

CRuzaMDIChildWnd::CRuzaMDIChildWnd() {
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaMDIChildWnd, CMDIChildWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaMDIChildWnd::OnToolbarContextMenu)
END_MESSAGE_MAP()
