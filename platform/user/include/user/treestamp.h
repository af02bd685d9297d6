// A stamp per top-level window tree: it takes a new value, unique across
// trees, whenever a window of the tree is placed or sized or joins or
// leaves the tree. Screen rectangles of the tree's windows read under one
// value hold while it is unchanged.
#pragma once

#include "core/types.h"

// The stamp of hwnd's top-level tree; 0 for no window (or the desktop).
ULONGLONG TavGetWindowTreeStamp(HWND hwnd);

// A watch on a window's tree, for a caller that compares the stamp on
// every step: the tree's stamp read again without looking the window up.
struct TAVTREEWATCH {
    HWND hwnd;        // the window watched
    const void* top;  // its tree when the watch was set
    unsigned generation;
};

// Sets the watch on hwnd's tree (for no window, one that never answers).
void TavWatchWindowTree(HWND hwnd, TAVTREEWATCH* watch);

// The stamp of the tree the watched window was in when the watch was set:
// it changes with every change of that tree, the window leaving it
// included, so a caller whose stamp it still equals knows the window's tree
// is as it was. 0 once any window was freed since the watch was set, or
// for a watch on no window: set it again.
ULONGLONG TavWatchedTreeStamp(const TAVTREEWATCH* watch);
