#include "ui/frames/RuzaMDIChildWnd.h"

IMPLEMENT_DYNCREATE(CRuzaMDIChildWnd, CMDIChildWnd)

CRuzaMDIChildWnd::CRuzaMDIChildWnd() {
    m_dockManager.m_pParentWnd = this;
}
