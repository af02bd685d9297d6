// A stamp of the window classes: it takes a new value whenever a class is
// registered or unregistered. A class found under one value stays, with its
// name and atom, while the value is unchanged.
#pragma once

#include "core/types.h"

ULONG TavGetClassStamp();
