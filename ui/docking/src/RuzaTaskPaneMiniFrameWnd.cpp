/*
 * Registers the mini frame class for run-time creation and archiving.
 */
#include "ui/docking/RuzaTaskPaneMiniFrameWnd.h"

// Without VERSIONABLE_SCHEMA, archives holding a schema other than 2 are refused.
IMPLEMENT_SERIAL(CRuzaTaskPaneMiniFrameWnd, CRuzaMiniFrameWnd, VERSIONABLE_SCHEMA | 2)
