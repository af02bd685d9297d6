// The day views' drawing of one appointment piece: the duration strip at
// the left of a timed piece (or a triangle for one without length), shadow,
// fill, times, images, a description that wraps over the rows it has, the
// handles of a selected piece and its frame, in that order.
#include "ui/planner/RuzaPlannerViewDay.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDrawStruct.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/src/RuzaPlannerPieceSteps.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cmath>

namespace {

// This value marks an unset colour. Its high byte is set, so no RGB() result equals it, and real
// black (0) stays usable. A solid fill given this value draws nothing, a text colour is left as it
// was, and the strip inside the body and the handles use the window colour instead.
constexpr COLORREF kRuzaDayPieceNoColor = 0xFF000000;

// Drawing flags one piece reads.
constexpr DWORD kDayPieceGradient = 0x0001;
constexpr DWORD kDayPieceRounded = 0x0002;
constexpr DWORD kDayPieceCompact = 0x0004;
// Times in a band are written as text only when this bit is set and the view does not ask for
// icons. Without the bit they are clocks, as long as the clock icon has a size.
constexpr DWORD kDayPieceBarTimesAsText = 0x0008;
// This bit has effect only while kDayPieceNoStrip is clear. It then also makes the piece compact.
constexpr DWORD kDayPieceOutsideStrip = 0x0010;
constexpr DWORD kDayPieceNoStrip = 0x0020;
constexpr DWORD kDayPieceNoImages = 0x0040;
constexpr DWORD kDayPieceNoRecurrenceIcon = 0x0080;

// Midnight counts as no time of day, so a band that starts or ends at 00:00:00 shows neither clock
// nor text at that end.
BOOL RuzaDayPieceHasTimeOfDay(const COleDateTime& t) {
    return t.GetHour() != 0 || t.GetMinute() != 0 || t.GetSecond() != 0;
}

void RuzaDayPieceLine(CDC* pDC, int x0, int y0, int x1, int y1) {
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

void RuzaDayPieceSolid(CDC* pDC, const CRect& rect, COLORREF clr) {
    if (clr == kRuzaDayPieceNoColor || rect.IsRectEmpty()) return;
    CBrush brush(clr);
    pDC->FillRect(rect, &brush);
}

// The region must already exist, because CombineRgn reads it as a source and writes the result
// back into it.
void RuzaDayPieceAddRect(CRgn& region, const CRect& rect) {
    CRgn part;
    part.CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    region.CombineRgn(&region, &part, RGN_OR);
}

void RuzaDayPieceAddTriangle(CRgn& region, const CPoint& a, const CPoint& b, const CPoint& c) {
    const POINT points[3] = {a, b, c};
    CRgn part;
    part.CreatePolygonRgn(points, 3, WINDING);
    region.CombineRgn(&region, &part, RGN_OR);
}

// Rows of a time counted from midnight, in parts of rows.
double RuzaDayPieceRows(const COleDateTime& t, int m) { return (t.GetHour() * 60 + t.GetMinute()) / (double)m; }

// One piece being drawn: what the steps share.
struct RuzaDayPiece {
    CDC* pDC;
    // Not owned; the piece lives on the stack for one DrawAppointment call and keeps only the
    // pointer.
    CRuzaAppointment* pApp;
    // This rectangle stays as the caller gave it. The steps narrow rc instead, and
    // RuzaDayPieceRecordRects goes back to this one to undo that.
    const CRect piece;
    DWORD border;
    DWORD flags;
    // TRUE for an all-day or multi-day appointment, drawn as a horizontal bar. Everything else is
    // a timed piece, and nearly every step branches on this.
    BOOL band;
    BOOL whole;
    BOOL selected;
    BOOL shadow;
    BOOL zero;
    BOOL bar;
    BOOL outside;
    BOOL compact;
    BOOL rounded;
    // The space still free for content. Strip, clocks, images and times each move its left edge
    // (band times also the right one), so the order of the steps decides the layout.
    CRect rc;
    CRect strip;
    // Starts as TRUE and is worked out only for a timed piece with a strip. A timed piece without
    // a strip therefore writes its times even when they fall exactly on rows.
    BOOL offGrid = TRUE;
    // TRUE when no separate strip shape has to be cut: the strip covers the whole height or is
    // empty. It is never TRUE for a timed piece without length.
    BOOL fullStrip = FALSE;
    CRgn region;
    BOOL hasRegion = FALSE;
    COLORREF clrFill = kRuzaDayPieceNoColor;
    COLORREF clrFill2 = kRuzaDayPieceNoColor;
    COLORREF clrFrame = kRuzaDayPieceNoColor;
    COLORREF clrOutline = kRuzaDayPieceNoColor;
    COLORREF clrText = kRuzaDayPieceNoColor;
    BOOL toolTip = FALSE;
    // Set when an own image did not fit. The times of a timed piece and the description are then
    // left out, and the tooltip is requested at the end.
    BOOL noRoom = FALSE;
    CArray<int, int> images;

    // The order of the assignments matters: band comes before shadow and zero, and bar before
    // outside, which compact then uses. Only the two border bits are kept, so the comparisons with
    // the border constants work whatever else the caller's value holds.
    RuzaDayPiece(CDC* dc, CRuzaAppointment* app, const CRect& r, DWORD b, DWORD f, BOOL bShadow)
        : pDC(dc), pApp(app), piece(r), border(b & 3), flags(f), rc(r) {
        band = app->IsAllDay() || app->IsMultiDay();
        whole = border == CRuzaAppointmentDrawStruct::BorderBoth;
        selected = app->IsSelected();
        shadow = bShadow && !band;
        zero = !band && OleDateTimeEquals(app->GetStart(), app->GetFinish());
        bar = (f & kDayPieceNoStrip) == 0;
        outside = (f & kDayPieceOutsideStrip) != 0 && bar;
        compact = (f & kDayPieceCompact) != 0 || outside;
        rounded = (f & kDayPieceRounded) != 0;
    }
    BOOL ShowsStart() const { return (border & CRuzaAppointmentDrawStruct::BorderStart) != 0; }
    BOOL ShowsFinish() const { return (border & CRuzaAppointmentDrawStruct::BorderFinish) != 0; }
    BOOL Timed() const { return !band; }
};

// The duration strip of a timed piece: the exact start and finish inside
// the rows the piece occupies; whether the appointment lies off the rows.
void RuzaDayPieceStrip(RuzaDayPiece& p, int m) {
    p.strip.SetRectEmpty();
    // Bands and pieces without a strip leave with an empty rectangle, which makes
    // RuzaDayPieceDrawStrip return at once.
    if (!p.Timed() || !p.bar) {
        p.fullStrip = !p.zero;
        return;
    }
    COleDateTime start = p.pApp->GetStart();
    COleDateTime finish = p.pApp->GetFinish();
    const BOOL oneDay = IsOneDay(start, finish);
    // A timed appointment can cross midnight and be drawn as two pieces. Each piece measures only
    // its own day: the first runs to the end of the day, the last from the start of the finish
    // day.
    if (!oneDay) {
        if (p.border == CRuzaAppointmentDrawStruct::BorderStart)
            finish = RuzaPlannerDateOnly(finish);
        else if (p.border == CRuzaAppointmentDrawStruct::BorderFinish)
            start = RuzaPlannerDateOnly(finish);
    }
    // The strip begins as a column 6 pixels wide over the full height. A piece without length
    // keeps it like this, and later steps take their triangle from it.
    p.strip.SetRect(p.rc.left, p.rc.top, p.rc.left + 6, p.rc.bottom);
    const double s = RuzaDayPieceRows(start, m);
    // If the finish lies on another day, the day's full number of rows is the end, for example 48
    // with 30 minutes per row.
    const double e = IsOneDay(start, finish) ? RuzaDayPieceRows(finish, m) : 1440.0 / m;
    const double si = std::trunc(s);
    const double ei = std::ceil(e);
    if (!p.zero) {
        if (ei - si <= 0.0) {
            // Our own: a finish before the start (stored or pasted data) on
            // a row boundary spans no row; the strip is empty instead of a
            // division by zero turned into an integer.
            p.strip.SetRectEmpty();
        } else {
            // Pixels per row, over the rows the piece touches. With 30-minute rows, 9:10 to 10:15
            // gives s = 18.33 and e = 20.5, so rows 18 to 21. At a height of 60, k is 20: the top
            // moves down 6 pixels and the bottom up 10, leaving 6 to 50.
            const double k = p.strip.Height() / (ei - si);
            p.strip.top += (int)std::trunc((s - si) * k);
            p.strip.bottom -= (int)std::trunc((ei - e) * k);
            if (p.strip.bottom < p.strip.top) p.strip.SetRectEmpty();
        }
    }
    // Measured again from the appointment's own times, since start and finish above may have been
    // cut to one day. With 30-minute rows, 9:00 to 10:00 gives 18 and 20 and is on the grid; 9:10
    // gives 18.33 and is off it.
    const double rs = RuzaDayPieceRows(p.pApp->GetStart(), m);
    const double re = oneDay ? RuzaDayPieceRows(p.pApp->GetFinish(), m) : 1440.0 / m;
    p.offGrid = std::trunc(rs) != rs || std::ceil(re) != re;
    p.fullStrip = !p.zero && (p.strip.IsRectEmpty() || (p.strip.top == p.rc.top && p.strip.bottom == p.rc.bottom));
}

// The strip made at least 3 pixels high, inside the piece.
void RuzaDayPieceStripMinimum(RuzaDayPiece& p) {
    if (p.strip.Height() >= 3) return;
    // The strip grows downwards if there is room and otherwise sits on the bottom edge. In a piece
    // ending at 60, a strip from 58 to 59 becomes 57 to 60.
    if (p.strip.top + 3 <= p.rc.bottom) {
        p.strip.bottom = p.strip.top + 3;
    } else {
        p.strip.bottom = p.rc.bottom;
        p.strip.top = p.rc.bottom - 3;
    }
}

// Rounded pieces and the outside strip draw inside a region combined with
// the caller's clip; square ends where the piece continues.
void RuzaDayPieceShape(RuzaDayPiece& p) {
    CRect& rc = p.rc;
    if (p.rounded && p.band) {
        // Only a real end is drawn in by 4 pixels. A side where the appointment continues keeps
        // touching the edge.
        if (p.ShowsStart()) rc.left += 4;
        if (p.ShowsFinish()) rc.right -= 4;
        // The region of a selected band is one pixel taller above and below than rc, which is put
        // back right after the region is built.
        if (p.selected) rc.InflateRect(0, 1);
        // A round-rectangle region leaves out its right and bottom edge, so one pixel is added to
        // cover rc fully.
        p.region.CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, 5, 5);
        if (!p.ShowsStart()) RuzaDayPieceAddRect(p.region, CRect(rc.left, rc.top, rc.left + 3, rc.bottom));
        if (!p.ShowsFinish()) RuzaDayPieceAddRect(p.region, CRect(rc.right - 3, rc.top, rc.right, rc.bottom));
        if (p.selected) rc.DeflateRect(0, 1);
        p.hasRegion = TRUE;
    } else if (p.rounded) {
        // A selected piece that is not compact gets 5 more pixels above and below.
        // RuzaDayPieceFrames draws the handles there, and without this the clip would cut them
        // off.
        const BOOL grown = p.selected && !p.compact;
        if (grown) rc.InflateRect(0, 5);
        // The body starts to the right of the strip column. Only the part of the column that the
        // strip really takes is added back below, so the rest of it stays unpainted.
        const int x0 = rc.left + (p.outside && !p.fullStrip ? 6 : 0);
        p.region.CreateRoundRectRgn(x0, rc.top, rc.right + 1, rc.bottom + 1, 5, 5);
        if (!p.ShowsStart()) RuzaDayPieceAddRect(p.region, CRect(rc.left, rc.top, rc.right, rc.top + 3));
        if (!p.ShowsFinish()) RuzaDayPieceAddRect(p.region, CRect(rc.left, rc.bottom - 4, rc.right, rc.bottom + 1));
        if (p.outside && !p.fullStrip) {
            if (p.zero) {
                const CRect& s = p.strip;
                // The triangle reaches 3 pixels into the body, to close the gap at its rounded
                // corner. With a strip 6 wide, its sides are 9 long.
                RuzaDayPieceAddTriangle(p.region, CPoint(s.left, s.top), CPoint(s.right + 3, s.top),
                                        CPoint(s.right + 3, s.top + s.Width() + 3));
            } else {
                RuzaDayPieceStripMinimum(p);
                RuzaDayPieceAddRect(p.region, CRect(p.strip.left, p.strip.top, p.strip.right + 4, p.strip.bottom));
            }
        }
        if (grown) rc.DeflateRect(0, 5);
        p.hasRegion = TRUE;
    } else if (p.band) {
        // A square band needs no region, only the side margins. hasRegion stays FALSE here, as it
        // does for a square timed piece with its strip inside.
        rc.DeflateRect(4, 0);
    } else if (p.outside) {
        p.region.CreateRectRgn(rc.left + (p.fullStrip ? 0 : 6), rc.top, rc.right, rc.bottom);
        if (!p.fullStrip) {
            if (p.zero) {
                const CRect& s = p.strip;
                RuzaDayPieceAddTriangle(p.region, CPoint(s.left, s.top), CPoint(s.right, s.top),
                                        CPoint(s.right, s.top + s.Width()));
            } else {
                RuzaDayPieceStripMinimum(p);
                RuzaDayPieceAddRect(p.region, CRect(p.strip.left, p.strip.top, p.strip.right + 1, p.strip.bottom));
            }
        }
        p.hasRegion = TRUE;
    }
    // RGN_AND only narrows the caller's clip. From here on, every step draws inside the piece's
    // shape until RuzaDayPieceFrames puts the caller's clip back.
    if (p.hasRegion) p.pDC->SelectClipRgn(&p.region, RGN_AND);
}

void RuzaDayPieceShadow(RuzaDayPiece& p) {
    if (!p.shadow || (p.selected && !p.compact)) return;
    CRect sr = p.rc;
    if (!CRuzaToolBarImages::IsAlphaBlendSupported()) sr.bottom += 1;
    int depth = 5;
    // Bands have no shadow, so this holds exactly for the timed pieces whose region is the current
    // clip.
    const BOOL deep = p.rounded || p.outside;
    if (deep) {
        // The clip is cut to the piece, which would hide a shadow falling outside it. It is moved
        // by 5 pixels for the drawing and moved back by the same amount afterwards; both calls
        // must stay paired.
        p.pDC->OffsetClipRgn(5, 5);
        sr.OffsetRect(-3, -3);
        depth = 8;
    }
    CRuzaDrawManager dm(*p.pDC);
    dm.DrawShadow(sr, depth, 100, deep ? 50 : 70, NULL, NULL, (COLORREF)-1, TRUE);
    if (deep) p.pDC->OffsetClipRgn(-5, -5);
}

void RuzaDayPieceFill(RuzaDayPiece& p) {
    // A selected band that is not compact is filled with the first colour alone, even when the
    // gradient flag is set.
    if (p.selected && p.band && !p.compact) {
        RuzaDayPieceSolid(p.pDC, p.rc, p.clrFill);
    } else if ((p.flags & kDayPieceGradient) != 0) {
        CRect r = p.rc;
        r.DeflateRect(1, 1);
        CRuzaDrawManager dm(*p.pDC);
        dm.FillGradient(r, p.clrFill, p.clrFill2, TRUE, 0, 0);
    } else {
        RuzaDayPieceSolid(p.pDC, p.rc, p.clrFill);
    }
    // This happens after the fill, so only the content moves in from the rounded outline, not the
    // colour.
    if (p.rounded && p.band) p.rc.DeflateRect(1, 0);
}

// The strip beside the body: filled with the duration colour; inside the
// body framed on a white ground, or a triangle for a piece without length.
void RuzaDayPieceDrawStrip(RuzaDayPiece& p) {
    // RuzaDayPieceShape may have made the strip higher, so it has to run before this step.
    if (p.strip.IsRectEmpty()) return;
    CDC* pDC = p.pDC;
    CRect& rc = p.rc;
    const CRect& s = p.strip;
    const COLORREF clrDuration = p.pApp->GetDurationColor();
    if (p.outside) {
        // For a piece without length this is still a full rectangle; the clip region trims it to
        // the triangle.
        RuzaDayPieceSolid(pDC, CRect(s.left, s.top, s.right + 1, s.bottom), clrDuration);
        rc.left = s.right + 1;
        return;
    }
    ::FillRect(pDC->GetSafeHdc(), CRect(rc.left, rc.top, s.right, rc.bottom), GetGlobalData().hbrWindow);
    const COLORREF clr = clrDuration != kRuzaDayPieceNoColor ? clrDuration : GetGlobalData().colorWindow;
    CPen pen(PS_SOLID, 0, p.clrFrame);
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (p.zero) {
        const int side = s.right - rc.left;
        const POINT points[3] = {{rc.left, rc.top}, {s.right, rc.top}, {s.right, rc.top + side}};
        CRgn triangle;
        triangle.CreatePolygonRgn(points, 3, WINDING);
        CBrush brush(clr);
        pDC->FillRgn(&triangle, &brush);
        RuzaDayPieceLine(pDC, rc.left, rc.top, s.right, rc.top + side);
    } else {
        RuzaDayPieceSolid(pDC, s, clr);
        // The frame is one pixel wider than the fill, so its right side falls on the separator
        // line drawn below.
        pDC->Draw3dRect(CRect(s.left, s.top, s.right + 1, s.bottom), p.clrFrame, p.clrFrame);
    }
    RuzaDayPieceLine(pDC, s.right, rc.top, s.right, rc.bottom);
    // The old pen goes back before the local one is destroyed; a GDI object should not be deleted
    // while it is selected.
    pDC->SelectObject(pOldPen);
    // The body starts after the 6 pixels of the strip and the separator, 7 pixels from the piece's
    // left edge.
    rc.left = s.right + 1;
}

// The times of a band piece of a timed appointment of several days.
void RuzaDayPieceBandTimes(RuzaDayPiece& p, CRuzaPlannerView* pView) {
    if (!p.band || p.pApp->IsAllDay()) return;
    CDC* pDC = p.pDC;
    CRect& rc = p.rc;
    const COleDateTime& start = p.pApp->GetStart();
    const COleDateTime& finish = p.pApp->GetFinish();
    const CSize icon = pView->GetClockIconSize();
    const BOOL wantIcons = pView->IsDrawTimeAsIcons() || (p.flags & kDayPieceBarTimesAsText) == 0;
    // Without a usable clock icon the code goes on to the text, even if icons were wanted.
    if (wantIcons && icon.cx > 0 && icon.cy > 0) {
        const int y = rc.top + (rc.Height() - icon.cy) / 2;
        if (p.ShowsStart() && RuzaDayPieceHasTimeOfDay(start)) {
            pView->DrawClockIcon(pDC, CPoint(rc.left + 1, y), start);
            rc.left += icon.cx + 3;
        }
        if (p.ShowsFinish() && RuzaDayPieceHasTimeOfDay(finish)) {
            pView->DrawClockIcon(pDC, CPoint(rc.right - icon.cx - 1, y), finish);
            rc.right -= icon.cx + 3;
        }
        return;
    }
    const COLORREF clrTime = CRuzaVisualManager::GetInstance()->GetAppointmentTextColor(
        pView, p.selected ? p.pApp : NULL, FALSE, p.flags);
    if (clrTime != kRuzaDayPieceNoColor) pDC->SetTextColor(clrTime);
    const int sw = pDC->GetTextExtent(RuzaPlannerTimeSample()).cx;
    const int spw = pDC->GetTextExtent(CString(_T(" "))).cx;
    const UINT format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // Text needs room for three times with a space each. With a sample 30 wide and a space of 3,
    // that is 99 pixels; a narrower band asks for the tooltip and writes no time.
    if (rc.Width() < (sw + spw) * 3) {
        p.toolTip = TRUE;
    } else {
        if (p.ShowsStart() && RuzaDayPieceHasTimeOfDay(start)) {
            CRect t(rc.left + 2, rc.top, rc.left + 2 + sw, rc.bottom - 1);
            pDC->DrawText(p.pApp->GetStartTimeText(), t, format);
            rc.left = t.right + spw;
        }
        if (p.ShowsFinish() && RuzaDayPieceHasTimeOfDay(finish)) {
            CRect t(rc.right - 3 - sw, rc.top, rc.right - 3, rc.bottom - 1);
            pDC->DrawText(p.pApp->GetFinishTimeText(), t, format);
            rc.right = t.left - spw;
        }
    }
    // The description comes later and relies on the piece's own text colour.
    pDC->SetTextColor(p.clrText);
}

// The recurrence and image icons that fit; noRoom when one did not.
void RuzaDayPieceTakeImages(RuzaDayPiece& p, const CSize& image) {
    if (image.cx == 0 && image.cy == 0) return;
    // The same starting offset as in RuzaDayPieceDrawImages, 1 pixel for a band and 4 for a timed
    // piece. Change both together, or the fit is tested against another place than the one drawn.
    int x = p.rc.left + 1 + (p.band ? 0 : 3);
    // The recurrence icon asks for half an icon more than its own width. If it does not fit it is
    // simply left out and, unlike an own image, does not set noRoom.
    if (p.pApp->IsRecurrenceClone() && (p.flags & kDayPieceNoRecurrenceIcon) == 0 &&
        image.cx * 1.5 < p.rc.right - x) {
        p.images.Add(p.pApp->IsRecurrenceException() ? 1 : 0);
        x += image.cx;
    }
    const CList<int, int>& own = p.pApp->GetImages();
    if (own.IsEmpty() || (p.flags & kDayPieceNoImages) != 0) return;
    for (POSITION pos = own.GetHeadPosition(); pos != NULL;) {
        const int index = own.GetNext(pos);
        // The comparison is strict: an image 16 wide needs at least 17 pixels. Images taken before
        // this point are still drawn.
        if (!(image.cx < p.rc.right - x)) {
            p.noRoom = TRUE;
            break;
        }
        x += image.cx;
        p.images.Add(index);
    }
}

void RuzaDayPieceDrawImages(RuzaDayPiece& p, const CSize& image, int dw) {
    const int n = (int)p.images.GetSize();
    if (n == 0) return;
    CRect& rc = p.rc;
    int x = rc.left + (p.band ? 1 : 4);
    const int y = p.band ? rc.top + (rc.Height() - image.cy) / 2 : rc.top + 1;
    // In a band the images and the description are centred as one group. Two images of 16 and a
    // text of 60 make 93; in a width of 200 they start 54 pixels from the left. A group that is
    // too wide starts at the left edge.
    if (p.band && n * image.cx + 1 + dw < rc.Width()) x = rc.left + 1 + (rc.Width() - (n * image.cx + 1 + dw)) / 2;
    for (int i = 0; i < n; ++i) {
        CRuzaPlannerManagerCtrl::DrawViewImage(p.pDC, CPoint(x, y), p.images[i]);
        x += image.cx;
    }
    rc.left = x;
}

// Start and finish of a timed piece off the row grid, as text before the
// description.
void RuzaDayPieceTimedTimes(RuzaDayPiece& p, CRuzaPlannerView* pView) {
    if (p.band || p.noRoom) return;
    CDC* pDC = p.pDC;
    CRect& rc = p.rc;
    const CSize icon = pView->GetClockIconSize();
    if (pView->IsDrawTimeAsIcons() && icon.cx > 0 && icon.cy > 0) {
        // Each clock is tested against the width left at that moment, so the finish needs room for
        // four more icons after the start has been drawn.
        if (rc.Width() >= 3 * icon.cx) {
            pView->DrawClockIcon(pDC, CPoint(rc.left + 1, rc.top + 1), p.pApp->GetStart());
            rc.left += icon.cx + 3;
            if (rc.Width() >= 4 * icon.cx && pView->IsDrawTimeFinish()) {
                pView->DrawClockIcon(pDC, CPoint(rc.left + 1, rc.top + 1), p.pApp->GetFinish());
                rc.left += icon.cx + 3;
            }
        }
        // In icon mode no text follows, not even when the clocks had no room.
        return;
    }
    if (!p.offGrid) return;
    CString text = p.pApp->GetStartTimeText();
    const CString& finish = p.pApp->GetFinishTimeText();
    // A piece without length shows its start alone.
    if (!finish.IsEmpty() && !p.zero) text += _T("-") + finish;
    if (text.IsEmpty()) return;
    const COLORREF clrTime =
        CRuzaVisualManager::GetInstance()->GetAppointmentTextColor(pView, p.selected ? p.pApp : NULL, TRUE, p.flags);
    const COLORREF clrOld = clrTime != kRuzaDayPieceNoColor ? pDC->SetTextColor(clrTime) : pDC->GetTextColor();
    CRect t(rc.left + 4, rc.top + 1, rc.right - 1, rc.bottom);
    // Times wider than the piece end with an ellipsis: a cut "9:4" would
    // read as another time.
    pDC->DrawText(text, t, DT_NOPREFIX | DT_END_ELLIPSIS);
    // The full text width is added even if the text was shortened, so rc can end up with a
    // negative width. RuzaDayPieceDescription then sees too little room and moves to the second
    // line if the height allows it.
    rc.left += pDC->GetTextExtent(text).cx + pDC->GetTextExtent(CString(_T(" "))).cx;
    pDC->SetTextColor(clrOld);
}

// The description: centred in a bar without images; in a timed piece from
// its second line when the times took the first, wrapped at words over the
// whole lines the piece holds when it is wider than the piece.
void RuzaDayPieceDescription(RuzaDayPiece& p, const CString& text, const CSize& size) {
    if (text.IsEmpty() || p.noRoom) return;
    const CRect& rc = p.rc;
    const int dw = size.cx;
    // At least 1, because the number of lines is found by dividing by it.
    const int dh = std::max(1, (int)size.cy);
    CRect r = rc;
    if (p.band && p.images.GetSize() == 0 && dw < rc.Width()) {
        r.left = rc.left + (rc.Width() - dw) / 2;
    } else if (p.offGrid && rc.Width() < dw + 4 && 2 * dh < rc.Height()) {
        r.left = p.piece.left + (p.bar ? 7 : 0);
        r.top += dh;
    }
    UINT format = DT_NOPREFIX;
    if (p.band) {
        r.SetRect(r.left + 4, r.top, r.right - 1, r.bottom - 1);
        format |= DT_VCENTER | DT_SINGLELINE;
    } else {
        r.SetRect(r.left + 4, r.top + 1, r.right - 1, r.bottom);
        const int lines = r.Height() / dh;
        if (dw > r.Width() && lines >= 2) {
            // The rectangle is cut to whole lines so that no half line shows at the bottom. With a
            // height of 50 and lines of 13, three lines fit and 39 pixels are used.
            r.bottom = r.top + std::min(lines * dh, (int)r.Height());
            format |= DT_WORDBREAK;
        }
    }
    p.pDC->DrawText(text, r, format);
    // Compares with the width on one line, so wrapped text also asks for the tooltip, even if all
    // of it can be read.
    if (r.Width() < dw) p.toolTip = TRUE;
    p.pDC->SetTextColor(p.clrText);
}

// Where the in-place editor and the text go.
void RuzaDayPieceRecordRects(RuzaDayPiece& p, const CRect& view, CRuzaAppointmentDrawStructEx* pEx) {
    CRect& rc = p.rc;
    // Takes back the narrowing done by strip, images and times. RuzaDayPieceFrames draws around
    // rc, so this must run first, and it does so even when pEx is NULL.
    rc.left = p.piece.left;
    if (p.band) {
        rc.right = p.piece.right;
        rc.DeflateRect(4, 0);
    }
    CRect e = rc;
    if (p.band && p.rounded) {
        e.DeflateRect(1, 0);
        if (!p.ShowsStart()) e.left = p.piece.left + 1;
        if (!p.ShowsFinish()) e.right = p.piece.right - 1;
    } else if (p.band) {
        if (!p.ShowsStart()) e.left = rc.left - 1;
        if (!p.ShowsFinish()) e.right += 1;
        e.InflateRect(0, 1);
    } else {
        e.left = p.piece.left + 1;
        // Keeps the editor clear of the strip: 6 pixels plus the separator, and one more when the
        // piece is not compact.
        if (p.bar && !(p.outside && p.fullStrip)) e.left = p.piece.left + (p.compact ? 7 : 8);
        if (p.rounded || p.compact) {
            e.top += 1;
            e.right -= 1;
            e.bottom -= 1;
        }
        // Only timed pieces are cut to the appointment area; bands are not.
        e.IntersectRect(e, view);
    }
    // A rectangle that begins exactly at the top of the area keeps its top edge; the others shrink
    // by one pixel on all four sides.
    if (e.top == view.top) {
        e.left += 1;
        e.right -= 1;
        e.bottom -= 1;
    } else {
        e.DeflateRect(1, 1);
    }
    if (pEx == NULL) return;
    pEx->SetRectEdit(e);
    if (p.band) e.DeflateRect(0, 1);
    pEx->SetRectText(e);
}

void RuzaDayPieceFrames(RuzaDayPiece& p, const CRgn& callerClip, BOOL hadClip) {
    CDC* pDC = p.pDC;
    CRect& rc = p.rc;
    if (!p.band) {
        pDC->Draw3dRect(rc, p.selected && p.compact ? p.clrOutline : p.clrFrame,
                        p.selected && p.compact ? p.clrOutline : p.clrFrame);
        if (p.selected && !p.compact) {
            const COLORREF clrDuration = p.pApp->GetDurationColor();
            const COLORREF clrHandle = clrDuration != kRuzaDayPieceNoColor ? clrDuration : GetGlobalData().colorWindow;
            if (p.ShowsStart()) {
                // The handle is 4 pixels high and rc grows by 5, so the outline drawn afterwards
                // runs around the handles too.
                RuzaDayPieceSolid(pDC, CRect(rc.left + 1, rc.top - 4, rc.right - 1, rc.top), clrHandle);
                rc.top -= 5;
            }
            if (p.ShowsFinish()) {
                RuzaDayPieceSolid(pDC, CRect(rc.left + 1, rc.bottom, rc.right - 1, rc.bottom + 4), clrHandle);
                rc.bottom += 5;
            }
        }
        if (!p.rounded && p.selected) {
            CRect r = rc;
            // On a compact piece the second frame lies just inside the first, which gives a
            // selection border 2 pixels wide.
            if (p.compact) r.DeflateRect(1, 1);
            pDC->Draw3dRect(r, p.clrOutline, p.clrOutline);
        }
    } else if (!p.rounded) {
        RuzaPlannerDrawBarFrame(pDC, rc, p.clrOutline, p.whole, p.ShowsStart(), p.ShowsFinish(), p.selected);
    }
    // A square band can have the outside flag and still no region, so hasRegion has to be tested
    // as well.
    if ((p.rounded || p.outside) && p.hasRegion) {
        // The cast is there because SelectClipRgn takes a non-const pointer; GDI selects a copy of
        // the region. NULL removes the clip when the caller had none.
        pDC->SelectClipRgn(hadClip ? const_cast<CRgn*>(&callerClip) : NULL);
        CBrush brush(p.clrOutline);
        const int w = p.selected && (p.compact || p.band) ? 2 : 1;
        pDC->FrameRgn(&p.region, &brush, w, w);
    }
}

}  // namespace

// Draws one piece by passing a shared RuzaDayPiece through the steps. Strip comes before shape,
// because the region is cut around the strip. Shadow and fill lie under everything else. Images
// are chosen before the text is measured, since noRoom drops the text. The rectangles are recorded
// before the frames, which need rc restored. Any missing argument ends the call with nothing
// drawn.
void CRuzaPlannerViewDay::DrawAppointment(CDC* pDC, CRuzaAppointment* pApp, CRuzaAppointmentDrawStruct* pDS) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || pApp == NULL || pDS == NULL) return;
    const DWORD flags = m_pPlanner != NULL ? m_pPlanner->GetDrawFlags() : 0;
    RuzaDayPiece p(pDC, pApp, pDS->GetRect(), pDS->GetBorder(), flags, IsDrawShadow());
    RuzaDayPieceStrip(p, GetMinutesPerRow());

    // The caller's clip, text colour and background come back at the end.
    CRgn callerClip;
    // GetClipRgn needs an existing region to write into, so an empty one is created first. It
    // returns 1 only if a clip was set; otherwise NULL is selected later instead of this empty
    // region, which would hide all drawing.
    callerClip.CreateRectRgn(0, 0, 0, 0);
    const BOOL hadClip = ::GetClipRgn(pDC->GetSafeHdc(), (HRGN)callerClip.GetSafeHandle()) == 1;
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldBkColor = pDC->GetBkColor();
    const COLORREF oldText = pDC->GetTextColor();

    RuzaDayPieceShape(p);

    const COLORREF clrWindowFrame = GetGlobalData().colorWindowFrame;
    // The appointment's own colours and the window frame colour are the starting values handed to
    // the visual manager.
    p.clrFill = p.clrFill2 = pApp->GetBackgroundColor();
    p.clrFrame = p.clrOutline = clrWindowFrame;
    p.clrText = pApp->GetTextColor();
    CRuzaVisualManager::GetInstance()->GetAppointmentColors(this, p.selected, !p.band, flags, p.clrFill, p.clrFill2,
                                                            p.clrFrame, p.clrOutline, p.clrText);

    RuzaDayPieceShadow(p);
    RuzaDayPieceFill(p);
    RuzaDayPieceDrawStrip(p);
    if (p.clrText != kRuzaDayPieceNoColor) pDC->SetTextColor(p.clrText);
    // Reading the colour back replaces the unset marker with the real current colour, so later
    // steps can select clrText without testing it.
    p.clrText = pDC->GetTextColor();
    RuzaDayPieceBandTimes(p, this);

    CRuzaPlannerManagerCtrl::EnsureViewImages();
    const CSize image = CRuzaPlannerManagerCtrl::GetViewImageSize();
    RuzaDayPieceTakeImages(p, image);
    const CString description = pApp->GetDescription();
    // Measured before the images are drawn, because in a band their position depends on the text
    // width.
    const CSize textSize = description.IsEmpty() || p.noRoom ? CSize(0, 0) : pDC->GetTextExtent(description);
    RuzaDayPieceDrawImages(p, image, textSize.cx);
    RuzaDayPieceTimedTimes(p, this);
    RuzaDayPieceDescription(p, description, textSize);

    // NULL for a plain draw structure: the piece is drawn the same, but no rectangles or tooltip
    // state are stored.
    auto* pEx = dynamic_cast<CRuzaAppointmentDrawStructEx*>(pDS);
    RuzaDayPieceRecordRects(p, m_rectApps, pEx);
    RuzaDayPieceFrames(p, callerClip, hadClip);
    if (p.noRoom) p.toolTip = TRUE;
    if (pEx != NULL) pEx->SetToolTipNeeded(p.toolTip);

    if (p.hasRegion) pDC->SelectClipRgn(hadClip ? &callerClip : NULL);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldBkMode);
    pDC->SetBkColor(oldBkColor);
}
