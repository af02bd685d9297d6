#include "ui/controls/RuzaStatusBar.h"

IMPLEMENT_DYNCREATE(CRuzaStatusBar, CRuzaControlBar)
