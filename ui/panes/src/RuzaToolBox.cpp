#include "ui/panes/RuzaToolBox.h"

IMPLEMENT_DYNCREATE(CRuzaToolBox, CRuzaDockingControlBar)
