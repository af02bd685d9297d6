/*
 * Draws and hit-tests one hexagonal colour cell centred on a point. The constructor works out the
 * snapped colour, the paint colour and the six corners once; Contains and Paint then use those
 * stored corners, while PaintFrame computes fresh ones at slightly different sizes.
 */
#include "ui/controls/RuzaCellObj.h"

#include "ui/foundation/RuzaSystemData.h"

#include <cstdlib>

namespace {
// tan 30 degrees, as the single-precision value the hexagons were laid out with.
constexpr double kCellObjTan30 = 0.5773502588272095;
}  // namespace

// Near values are pulled to 0, 128, 192 or 255, with the two ends tested before the middle. With
// snap 10, a channel of 7 gives 0, 135 gives 128 and 150 stays; snap 0 changes nothing.
int CRuzaCellObj::SnapChannel(int c, int snap) {
    if (snap == 0) return c;
    if (c < snap) return 0;
    if (c > 255 - snap) return 255;
    if (std::abs(c - 128) < snap) return 128;
    if (std::abs(c - 192) < snap) return 192;
    return c;
}

CRuzaCellObj::CRuzaCellObj(CPalette* palette, COLORREF colour, int x, int y, int size, int snap)
    : m_x(x), m_y(y), m_nSize(size) {
    m_colorValue = RGB(SnapChannel(GetRValue(colour), snap), SnapChannel(GetGValue(colour), snap),
                       SnapChannel(GetBValue(colour), snap));
    m_colorPaint = m_colorValue;
    if (GetGlobalData().bitsPerPixel == 8 && palette != NULL && palette->GetSafeHandle() != NULL)
        m_colorPaint = PALETTEINDEX((WORD)palette->GetNearestPaletteIndex(colour));
    ComputePoints(m_pts, x, y, size);
}

void CRuzaCellObj::ComputePoints(POINT* p, int x, int y, int size) {
    const int half = size / 2;
    // The cast truncates before the integer halving: size 20 gives 11.547, then 11, then h = 5,
    // with half = 10.
    const int h = (int)(size * kCellObjTan30) / 2;
    p[0] = {x - half, y - h};
    p[1] = {x, y - half};
    p[2] = {x + half, y - h};
    p[3] = {x + half, y + h};
    p[4] = {x, y + half};
    p[5] = {x - half, y + h};
}

BOOL CRuzaCellObj::Contains(CPoint point) const {
    CRgn rgn;
    if (!rgn.CreatePolygonRgn(m_pts, 6, ALTERNATE)) return FALSE;
    return rgn.PtInRegion(point);
}

void CRuzaCellObj::Paint(CDC& dc) const {
    CBrush brush(m_colorPaint);
    CPen pen(PS_SOLID, 1, m_colorPaint);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.Polygon(m_pts, 6);
    // GDI cannot delete a selected object, so the old ones return before brush and pen are
    // destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CRuzaCellObj::PaintFrame(CDC& dc, BOOL focused) const {
    auto frame = [&](int y, int size, int stock, int width) {
        POINT pts[6];
        ComputePoints(pts, m_x, y, size);
        CRgn rgn;
        if (!rgn.CreatePolygonRgn(pts, 6, ALTERNATE)) return;
        dc.FrameRgn(&rgn, CBrush::FromHandle((HBRUSH)::GetStockObject(stock)), width, width);
    };
    frame(m_y - 1, m_nSize + 2, focused ? WHITE_BRUSH : GRAY_BRUSH, 2);
    frame(m_y, m_nSize + 2, BLACK_BRUSH, 1);
    frame(m_y, m_nSize - 1, BLACK_BRUSH, 1);
}
