// What a caller keeps for one draw scope of an image strip: BeginDraw fills
// it, EndDraw puts the shared DCs back from it.
#pragma once

#include "core/core.h"
#include "gdi/wingdi.h"

class CRuzaImageDrawScope {
public:
    HBITMAP hbmMask = NULL;          // monochrome mask made by BeginDraw
    HBITMAP hbmMaskPrevious = NULL;  // the mask DC's bitmap before the scope
    HBITMAP hbmImagePrevious = NULL; // the image DC's bitmap before the scope
    BOOL bGrey = FALSE;              // set by the caller: draw from the grey copy
};
