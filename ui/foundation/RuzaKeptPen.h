// Solid one-pixel pens kept between paints: the pen of a slot is made again
// only when the colour asked of it changed. Each Owner type has Slots pens of
// its own on each thread.
#pragma once

#include "gdi/afxgdi.h"

template <typename Owner, int Slots>
CPen& RuzaKeptPen(int slot, COLORREF color) {
    struct Kept {
        CPen pen;
        COLORREF color = 0;
    };
    thread_local Kept kept[Slots];
    Kept& k = kept[slot];
    if (k.pen.GetSafeHandle() == NULL || k.color != color) {
        k.pen.DeleteObject();
        k.pen.CreatePen(PS_SOLID, 1, color);
        k.color = color;
    }
    return k.pen;
}
