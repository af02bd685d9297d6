#include "ui/ribbon/ZOROZevuziRtatusBar.h"

// Makes this ribbon bar class creatable through MFC runtime information.
IMPLEMENT_DYNCREATE(CZOROZevuziRtatusBar, CRuzaRibbonBar)
