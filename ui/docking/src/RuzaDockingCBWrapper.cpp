#include "ui/docking/RuzaDockingCBWrapper.h"

IMPLEMENT_SERIAL(CRuzaDockingCBWrapper, CRuzaDockingControlBar, VERSIONABLE_SCHEMA | 2)
