// A stamp per top-level window tree: it takes a new value, unique across
// trees, whenever a window of the tree is placed or sized or joins or
// leaves the tree. Screen rectangles of the tree's windows read under one
// value hold while it is unchanged.
#pragma once

#include "core/types.h"

// The stamp of hwnd's top-level tree; 0 for no window (or the desktop).
ULONGLONG TavGetWindowTreeStamp(HWND hwnd);
