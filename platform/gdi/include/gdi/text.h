// Fonts beyond the declarations of wingdi.h: the flags of font enumeration
// and the face map of this platform.
#pragma once

#include "gdi/wingdi.h"

#ifndef NTM_REGULAR
#define NTM_ITALIC 0x00000001
#define NTM_BOLD 0x00000020
#define NTM_REGULAR 0x00000040
#define NTM_NONNEGATIVE_AC 0x00010000
#define NTM_PS_OPENTYPE 0x00020000
#define NTM_TT_OPENTYPE 0x00040000
#define NTM_MULTIPLEMASTER 0x00080000
#define NTM_TYPE1 0x00100000
#define NTM_DSIG 0x00200000
#endif

// The installed family that draws a face name of the system ("Arial" is
// drawn with "Liberation Sans"); the built-in symbol font for "Marlett".
// Writes at most `count` characters with the terminating null; answers the
// length of the name (0 when the face is not in the map).
int TavGetMappedFontFamily(LPCWSTR face, LPWSTR family, int count);

// Leaves a family out of EnumFontFamilies(Ex), or puts it back, so that a
// test can play a system without that font. Fonts are still made for it.
void TavSetFontFamilyHidden(LPCWSTR face, BOOL hidden);
