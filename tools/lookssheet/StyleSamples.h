// The sample sheet's pages of the Office 2007 styles.
#pragma once

#include "core/cstring.h"
#include "gdi/afxgdi.h"

// Draws every renderer (each state at its size and stretched) and every
// strip of one style (0 blue, 1 black, 2 aqua, 3 silver) as the manifest
// of the style resources lists them, and saves the page as a PNG.
BOOL WriteStylePage(const wchar_t* path, const char* manifest, int style);
