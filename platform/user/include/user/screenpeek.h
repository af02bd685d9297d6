// Reading the virtual screen as drawn, without composing it: what the
// screen DC (GetDC(NULL)) drew over the last composition, such as an
// inverted drag rectangle, stays there until the next composition (a
// screen DC's GetPixel, TavGetScreenPixel, TavComposeScreen) paints the
// windows over it. Tests read such drawing back with this.
#pragma once

#include "core/types.h"
#include "gdi/wingdi.h"

// The colour one pixel of the virtual screen bitmap holds now; CLR_INVALID
// off the screen.
COLORREF TavPeekScreenPixel(int x, int y);
