// One hexagon of the colour picker: its corners, the colour it reports and
// the colour it paints with.
#pragma once

#include "core/geometry.h"
#include "core/object.h"
#include "gdi/afxgdi.h"

class CRuzaCellObj : public CObject {
public:
    // Each channel of colour snaps to 0, 128, 192 or 255 when it lies
    // within snap of it (0: no snapping). On 8-bit screens the paint
    // colour is the palette's nearest entry to the unsnapped colour.
    CRuzaCellObj(CPalette* palette, COLORREF colour, int x, int y, int size, int snap);

    static int SnapChannel(int channel, int snap);

    BOOL Contains(CPoint point) const;
    void Paint(CDC& dc) const;
    // The selection frame: white (focused) or grey, then two black rims.
    void PaintFrame(CDC& dc, BOOL focused) const;

    COLORREF GetColor() const { return m_colorValue; }
    COLORREF GetPaintColor() const { return m_colorPaint; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetSize() const { return m_nSize; }
    const POINT* GetPoints() const { return m_pts; }

    // The six corners of a hexagon centred at (x, y).
    static void ComputePoints(POINT* points, int x, int y, int size);

private:
    POINT m_pts[6];
    COLORREF m_colorValue;
    COLORREF m_colorPaint;
    int m_x;
    int m_y;
    int m_nSize;
};
