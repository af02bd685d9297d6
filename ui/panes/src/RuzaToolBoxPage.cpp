#include "ui/panes/RuzaToolBoxPage.h"

IMPLEMENT_DYNCREATE(CRuzaToolBoxPage, CRuzaControlBar)
