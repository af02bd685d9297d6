#include "ui/panes/RuzaToolBoxEx.h"

IMPLEMENT_SERIAL(CRuzaToolBoxEx, CRuzaTasksPane, 1)
