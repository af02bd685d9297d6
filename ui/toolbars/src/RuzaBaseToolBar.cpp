#include "ui/toolbars/RuzaBaseToolBar.h"

IMPLEMENT_DYNCREATE(CRuzaBaseToolBar, CRuzaControlBar)
