// The sample sheet's page of frames painted by each look.
#pragma once

#include "core/cstring.h"

// Frames of the layer (active and inactive, with a status bar and its
// extended area), a dialog and a tool window, in each of the ten looks,
// saved as a PNG.
BOOL WriteFramePage(const wchar_t* path);

// A frame of the layer with its caption, a menu bar, a toolbar, an open
// popup menu and a status bar in the blue Office 2007 style, on the X
// display named by DISPLAY until the frame closes. 0 when it was shown.
int ShowFrameOnDisplay();
