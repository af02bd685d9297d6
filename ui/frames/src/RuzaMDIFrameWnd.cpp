#include "ui/frames/RuzaMDIFrameWnd.h"

IMPLEMENT_DYNCREATE(CRuzaMDIFrameWnd, CMDIFrameWnd)

CRuzaMDIFrameWnd::CRuzaMDIFrameWnd() : m_Impl(this) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_dockManager.m_pParentWnd = this;
}
