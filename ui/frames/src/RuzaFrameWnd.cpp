#include "ui/frames/RuzaFrameWnd.h"

IMPLEMENT_DYNCREATE(CRuzaFrameWnd, CFrameWnd)

CRuzaFrameWnd::CRuzaFrameWnd() : m_Impl(this) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_dockManager.m_pParentWnd = this;
}
