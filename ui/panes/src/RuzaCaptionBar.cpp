#include "ui/panes/RuzaCaptionBar.h"

IMPLEMENT_DYNCREATE(CRuzaCaptionBar, CRuzaControlBar)
