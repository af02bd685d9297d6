#include "ui/toolbars/RuzaShowAllButton.h"

IMPLEMENT_DYNCREATE(CRuzaShowAllButton, CRuzaToolbarMenuButton)
