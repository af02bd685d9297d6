#include "ui/docking/RuzaAutoHideToolBar.h"

IMPLEMENT_DYNCREATE(CRuzaAutoHideToolBar, CRuzaControlBar)
