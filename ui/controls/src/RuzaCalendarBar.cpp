#include "ui/controls/RuzaCalendarBar.h"

IMPLEMENT_SERIAL(CRuzaCalendarBar, CRuzaPopupMenuBar, 1)
