// The sample sheet's pages of the Office 2007 and 2010 styles, and the
// looks the frame and control pages show in their rows.
#pragma once

#include "core/cstring.h"
#include "gdi/afxgdi.h"

// Draws every renderer (each state at its size and stretched) and every
// strip of one style text (its resource name, such as
// "BLUE_ZER_IVO_OFFICE2007_STYLE") as the manifest of the style resources
// lists them, and saves the page as a PNG.
BOOL WriteStylePage(const wchar_t* path, const char* manifest, const char* styleResource);

// The rows of the frame and control pages: the eleven looks, the base, XP
// and 2003 looks, each Office 2007 and 2010 style, then the system's themed
// look.
struct SheetLook {
    const wchar_t* name;
    int family;  // 0 base, 1 XP, 2003, 2007, 2010 or 212 (themed)
    int style;
};
extern const SheetLook kSheetLooks[11];
// Makes the look of a row the active one.
void UseSheetLook(const SheetLook& look);
