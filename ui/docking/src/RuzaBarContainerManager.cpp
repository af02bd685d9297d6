#include "ui/docking/RuzaBarContainerManager.h"

IMPLEMENT_DYNCREATE(CRuzaBarContainerManager, CObject)
