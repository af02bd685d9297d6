#include "ui/docking/RuzaAutoHideDockBar.h"

IMPLEMENT_DYNCREATE(CRuzaAutoHideDockBar, CRuzaDockBar)
