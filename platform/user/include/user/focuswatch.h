// Who is told of keyboard focus moves (the bridge to screen readers).
#pragma once

#include "core/types.h"

// Told on the focus window's thread after the keyboard focus moved (hwnd:
// the window that has it now, null when none has). One listener; null
// removes it.
typedef void (*TAVFOCUSPROC)(HWND hwnd, void* data);
void TavSetFocusListener(TAVFOCUSPROC proc, void* data);
