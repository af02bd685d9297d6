#include "ui/toolbars/RuzaMenuBar.h"

IMPLEMENT_SERIAL(CRuzaMenuBar, CRuzaToolBar, VERSIONABLE_SCHEMA | 1)
