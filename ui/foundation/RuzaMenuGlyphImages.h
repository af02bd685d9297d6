// The layer's small standard symbols (arrows, check mark, caption-button
// signs, pins, chevrons): one strip of 9 x 9 glyphs held in six colours.
#pragma once

#include "core/core.h"
#include "core/geometry.h"
#include "gdi/afxgdi.h"

class CRuzaToolBarImages;

class CRuzaMenuGlyphImages {
public:
    // Glyph colours by state; any other state draws from the black copy.
    enum State { stateBlack = 0, stateGrey = 1, stateSilver = 2, stateWhite = 3, stateDarkGrey = 4 };

    // Builds the strips on first use; FALSE while they are being built or
    // when the glyph bitmap cannot be loaded.
    static BOOL Initialize();
    static CSize GetSize();
    // size other than the glyph size (0 x 0) stretches the glyph.
    static BOOL Draw(CDC* dc, int glyph, CPoint topLeft, int state, CSize size = CSize(0, 0));
    static BOOL DrawCentered(CDC* dc, int glyph, const CRect& rect, int state, CSize size = CSize(0, 0));
    // White (3) on dark backgrounds and for light text, black (0) otherwise.
    static int StateFromColor(COLORREF clr, BOOL isBackground = TRUE);
    static void SetStateColor(int state, COLORREF clr);
    // The colour a state's glyphs are drawn in (black for any other state).
    static COLORREF GetStateColor(int state);
    static void MakeColoredCopy(CRuzaToolBarImages& dest, COLORREF clr);
    // Empties the strips; the next use builds them again.
    static void CleanUp();

private:
    static CRuzaToolBarImages& StripOfState(int state);
    static UINT GlyphResource();
};
