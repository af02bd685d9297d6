#include "ui/panes/RuzaOutlookBarPane.h"

IMPLEMENT_SERIAL(CRuzaOutlookBarPane, CRuzaToolBar, 1)
