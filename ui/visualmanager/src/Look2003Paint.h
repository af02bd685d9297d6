// Small painting steps shared by the gradient look's bodies. The sources
// name them qualified (no using-directive), so that they stay their own when
// the build joins several sources into one.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaDCStateScope.h"

namespace look2003 {

// The planner's "no colour" marker, distinct from -1.
constexpr COLORREF kPlannerNoColor = 0xFF000000;

// Theme parts and states the look draws with.
constexpr int kHeaderPartItem = 1;
constexpr int kHeaderPartSortArrow = 4;
constexpr int kStatusPartPane = 1;
constexpr int kScrollBarPartSizeBox = 10;
constexpr int kTreePartGlyph = 2;
constexpr int kButtonPartPush = 1;

// A two-colour gradient (start at the bottom when horizontal, else at the
// left) that gives the DC back as it found it.
inline void Gradient(CDC* pDC, const CRect& rect, COLORREF clrStart, COLORREF clrFinish, BOOL horizontal,
                     int startFlatPercent = 0) {
    CRuzaDCStateScope scope(pDC);
    CRuzaDrawManager dm(*pDC);
    dm.FillGradient(rect, clrStart, clrFinish, horizontal, startFlatPercent);
}

inline COLORREF Scale(COLORREF clr, int percent) {
    return CRuzaDrawManager::ScaleColor(clr, percent);
}

inline COLORREF Mix(COLORREF clrA, COLORREF clrB, double lightness, int weightA, int weightB) {
    return CRuzaDrawManager::MixColorsWeighted(clrA, clrB, lightness, weightA, weightB);
}

inline COLORREF OrDefault(COLORREF clr, COLORREF clrFallback) {
    return clr != kNoColor ? clr : clrFallback;
}

// A line from (x1, y1) up to (x2, y2) in the pen; a pen that could not be
// made draws nothing.
inline void LineWithPen(CDC* pDC, CPen* pen, int x1, int y1, int x2, int y2) {
    if (pen->GetSafeHandle() == NULL) {
        return;
    }
    CRuzaDCStateScope scope(pDC);
    pDC->SelectObject(pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

// White on a colour with a dark channel (100 or less), else black.
inline COLORREF ContrastTextOn(COLORREF clr) {
    return CRuzaDrawManager::TextOnFillChannels(clr, 100);
}

// Perceived lightness, 0 to 255.
inline int Lightness(COLORREF clr) {
    return (int)CRuzaDrawManager::Lightness(clr);
}

}  // namespace look2003
