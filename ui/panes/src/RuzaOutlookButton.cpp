#include "ui/panes/RuzaOutlookButton.h"

IMPLEMENT_SERIAL(CRuzaOutlookButton, CRuzaToolbarButton, 1)
