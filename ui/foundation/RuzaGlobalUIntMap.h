// Icons by command id that the tab window's list of documents registers
// for its menu items; menu items draw them in their image column.
#pragma once

#include "core/types.h"

// The icon registered for the command; NULL when none is.
HICON LookupInGlobalUIntMap(UINT id);
// Registers (NULL: forgets) the icon for the command; the caller keeps
// owning the icon.
void SetInGlobalUIntMap(UINT id, HICON icon);
void ClearGlobalUIntMap();
