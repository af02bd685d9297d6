// Steps that the base drawing of an appointment piece and the day views'
// drawing share: the frame of a bar piece without rounding and the widest
// time text of the locale.
#pragma once

#include "gdi/afxgdi.h"
#include "ui/planner/RuzaPlannerTime.h"

// A bar piece's frame in clr: whole, or open on a side where it goes on
// (bShowsStart, bShowsFinish clear), with a line above and below when
// selected, one pixel longer on each open side.
inline void RuzaPlannerDrawBarFrame(CDC* pDC, const CRect& r, COLORREF clr, BOOL bWhole, BOOL bShowsStart,
                                    BOOL bShowsFinish, BOOL bSelected) {
    auto line = [pDC](int x0, int y0, int x1, int y1) {
        pDC->MoveTo(x0, y0);
        pDC->LineTo(x1, y1);
    };
    CPen pen(PS_SOLID, 0, clr);
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (bWhole) {
        pDC->Draw3dRect(r, clr, clr);
    } else {
        line(r.left, r.top, r.right, r.top);
        line(r.left, r.bottom - 1, r.right, r.bottom - 1);
        if (bShowsStart) line(r.left, r.top, r.left, r.bottom);
        if (bShowsFinish) line(r.right - 1, r.top, r.right - 1, r.bottom);
    }
    if (bSelected) {
        const int x0 = bShowsStart ? r.left : r.left - 1;
        const int x1 = bShowsFinish ? r.right : r.right + 1;
        line(x0, r.top - 1, x1, r.top - 1);
        line(x0, r.bottom, x1, r.bottom);
    }
    pDC->SelectObject(pOldPen);
}

// The widest time the locale writes: 23:59 in its separator, with the
// afternoon text where it keeps the 12-hour clock, in lower case.
inline CString RuzaPlannerTimeSample() {
    CString picture = _T("%H") + GetLocaleTimeSeparator() + _T("%M");
    if (!IsLocale24Hour()) picture += _T("%p");
    CString sample = COleDateTime(2005, 1, 1, 23, 59, 0).Format(picture);
    sample.MakeLower();
    return sample;
}
