#include "ui/docking/RuzaDockBar.h"

IMPLEMENT_DYNCREATE(CRuzaDockBar, CRuzaBaseControlBar)
