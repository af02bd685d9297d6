#include "ui/panes/RuzaTaskPaneMiniFrameWnd.h"

IMPLEMENT_SERIAL(CRuzaTaskPaneMiniFrameWnd, CRuzaMiniFrameWnd, VERSIONABLE_SCHEMA | 2)
