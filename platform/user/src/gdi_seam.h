// The drawing library's internals that the window system works with:
// the bitmaps and surfaces behind DCs, window DCs and region bands.
// Only the sources that paint or move windows include it.
#pragma once

#include "platform/gdi/src/gdi_internal.h"
