#include "ui/controls/RuzaCalculator.h"

IMPLEMENT_SERIAL(CRuzaCalculator, CRuzaPopupMenuBar, 1)
