#include "ui/panes/RuzaTasksPane.h"

IMPLEMENT_SERIAL(CRuzaTasksPane, CRuzaDockingControlBar, 1)
