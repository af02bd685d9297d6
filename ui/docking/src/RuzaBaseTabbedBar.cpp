#include "ui/docking/RuzaBaseTabbedBar.h"

IMPLEMENT_DYNAMIC(CRuzaBaseTabbedBar, CRuzaDockingControlBar)
