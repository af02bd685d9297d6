/*
 * Supplies the runtime class that lets MFC create CRuzaStaticLayout dynamically.
 */
#include "ui/frames/RuzaStaticLayout.h"

IMPLEMENT_DYNCREATE(CRuzaStaticLayout, CRuzaControlsLayout)
