#include "ui/docking/RuzaSmartDockingManager.h"

IMPLEMENT_DYNAMIC(CRuzaSmartDockingManager, CObject)
