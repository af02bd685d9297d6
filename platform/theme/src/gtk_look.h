// The desktop's theme as GTK draws it: the theme classes' parts rendered by
// GTK's style machinery into pixel buffers, and the colours and sizes the
// theme gives them. This is the interface of a module of its own, loaded
// when a program first opens a theme class, so that programs start without
// GTK; only plain C types cross it.
#pragma once

#include <cstdint>

extern "C" {

// Starts GTK on first use; false when GTK cannot start (no display) and
// for ever after.
bool TavGtkReady();

// The index of a theme class by its name (case ignored), or -1 when GTK
// has nothing that draws it.
int TavGtkClassIndex(const wchar_t* name);

// Draws a part in a state into the box (x, y, width, height) of `pixels`
// (surfaceWidth x surfaceHeight, rows top down, premultiplied 0xAARRGGBB,
// cleared first); the box may reach outside the pixels. False when nothing
// could be drawn.
bool TavGtkRenderPart(int cls, int part, int state, int x, int y, int width, int height, int surfaceWidth,
                      int surfaceHeight, uint32_t* pixels);

// A colour property of a part, as 0x00RRGGBB; false when the theme has none.
bool TavGtkPartColor(int cls, int part, int state, int property, uint32_t* rgb);

// A system colour by its index, as 0x00RRGGBB; false when the theme has none.
bool TavGtkSystemColor(int index, uint32_t* rgb);

// The size the theme gives a part: kind 0 the smallest, 1 its own size.
// False when the theme gives none.
bool TavGtkPartSize(int cls, int part, int state, int kind, int* width, int* height);

// The theme's name and its variant ("dark" or "normal"), cut to `chars`
// characters with the terminating zero.
void TavGtkThemeName(wchar_t* name, int nameChars, wchar_t* variant, int variantChars);

}  // extern "C"
