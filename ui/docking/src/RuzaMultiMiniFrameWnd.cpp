#include "ui/docking/RuzaMultiMiniFrameWnd.h"

IMPLEMENT_SERIAL(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd, VERSIONABLE_SCHEMA | 2)
