#include "ui/toolbars/RuzaControlBar.h"

IMPLEMENT_DYNCREATE(CRuzaControlBar, CRuzaBaseControlBar)

CRuzaControlBar::CRuzaControlBar() : m_pParentDockBar(NULL), m_bOnGlass(FALSE) {
}

CRuzaControlBar::~CRuzaControlBar() = default;
