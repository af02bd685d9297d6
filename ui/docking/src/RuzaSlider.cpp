#include "ui/docking/RuzaSlider.h"

IMPLEMENT_DYNCREATE(CRuzaSlider, CRuzaBaseControlBar)
