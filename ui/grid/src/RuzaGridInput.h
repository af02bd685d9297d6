// Mouse state that the grid's mouse and header-drag handling share.
#pragma once

#include "core/types.h"

// The primary button (the right one when the buttons are swapped) is down.
BOOL RuzaGridPrimaryButtonDown();
