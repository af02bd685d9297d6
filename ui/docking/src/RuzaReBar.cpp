#include "ui/docking/RuzaReBar.h"

IMPLEMENT_DYNCREATE(CRuzaReBar, CRuzaControlBar)
