// The day view's painting: cells, duration bars, the all-day band, the
// appointments, the time bar with the current-time mark, the up/down
// icons and the day captions, in that order.
#include "ui/planner/RuzaPlannerViewDay.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

namespace {
// Stands for a colour that was not set. RGB() leaves the high byte zero, so no colour made with
// it, black included, can equal this value.
constexpr COLORREF kRuzaDayNoColor = 0xFF000000;

COleDateTime RuzaPaintDay(const COleDateTime& start, int days) {
    return RuzaPlannerDateOnly(start) + COleDateTimeSpan(days, 0, 0, 0);
}

void RuzaPaintLine(CDC* pDC, int x0, int y0, int x1, int y1) {
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

// A rectangle clip within the caller's, which comes back at the end.
class RuzaPaintClip {
public:
    RuzaPaintClip(CDC* pDC, const CRect& rect) : m_pDC(pDC) {
        // GetClipRgn copies into a region that must already exist, hence the empty one. It returns
        // 1 when the device context has a clip region; only then is there something to intersect
        // with and to bring back.
        m_saved.CreateRectRgn(0, 0, 0, 0);
        m_had = ::GetClipRgn(pDC->GetSafeHdc(), (HRGN)m_saved.GetSafeHandle()) == 1;
        CRgn clip;
        clip.CreateRectRgnIndirect(&rect);
        if (m_had) clip.CombineRgn(&clip, &m_saved, RGN_AND);
        pDC->SelectClipRgn(&clip);
    }
    // With no clip region at the start, NULL takes clipping off again. Without this the band's
    // clip would still cut the painting that follows it.
    ~RuzaPaintClip() { m_pDC->SelectClipRgn(m_had ? &m_saved : NULL); }
    RuzaPaintClip(const RuzaPaintClip&) = delete;
    RuzaPaintClip& operator=(const RuzaPaintClip&) = delete;

private:
    CDC* m_pDC;
    CRgn m_saved;
    BOOL m_had = FALSE;
};

BOOL RuzaPaintUsable(CDC* pDC) { return pDC != NULL && pDC->GetSafeHdc() != NULL; }
}  // namespace

// Later steps paint over earlier ones, so the order matters: the time bar and the captions come
// after the appointments. The date 0.0 tells OnDrawAppointments that no single date is meant. Each
// clip object lives only to the end of its block, which gives the old clip back before the next
// step.
void CRuzaPlannerViewDay::OnPaint(CDC* pDC, const CRect& rectClient) {
    if (!RuzaPaintUsable(pDC)) return;
    OnDrawClient(pDC, m_rectApps);
    OnDrawDurationBars(pDC);
    if (m_nHeaderAllDayHeight != 0) {
        const CRect band(m_rectApps.left, m_rectApps.top - m_nHeaderAllDayHeight, m_rectApps.right, m_rectApps.top);
        OnDrawAllDayArea(pDC, band);
        RuzaPaintClip clip(pDC, band);
        OnDrawAppointments(pDC, band, COleDateTime(0.0));
    }
    {
        RuzaPaintClip clip(pDC, m_rectApps);
        OnDrawAppointments(pDC, m_rectApps, COleDateTime(0.0));
    }
    if (!m_rectTimeBar.IsRectEmpty()) OnDrawTimeBar(pDC, m_rectTimeBar, IsCurrentTimeVisible());
    OnDrawUpDownIcons(pDC);
    if (m_nHeaderHeight != 0) OnDrawHeaderCaptions(pDC, rectClient);
    UpdateToolTipsIfNeeded();
}

void CRuzaPlannerViewDay::OnDrawHeaderCaptions(CDC* pDC, const CRect& rectClient) {
    OnDrawDayCaptions(pDC, CRect(m_rectApps.left, rectClient.top, rectClient.right, rectClient.top + m_nHeaderHeight));
}

// Which rows of the day are working time under a cell-colour mode.
static BOOL RuzaDayWorkingRow(int mode, BOOL weekend, int r, int wsRow, int weRow) {
    // Mode 3 applies the working hours on weekends too, any mode other than 1 to 3 on weekdays
    // alone. The range is half open: weRow is the first row after work.
    switch (mode) {
        case 1: return FALSE;
        case 2: return TRUE;
        case 3: return wsRow <= r && r < weRow;
        default: return !weekend && wsRow <= r && r < weRow;
    }
}

void CRuzaPlannerViewDay::OnDrawClient(CDC* pDC, const CRect& area) {
    if (!RuzaPaintUsable(pDC) || m_pPlanner == NULL) return;
    // The row length has to be between 1 and 60 minutes: it divides here, and rowsPerHour, which
    // would be 0 above 60, divides again in OnDrawCells.
    const int m = GetMinutesPerRow();
    const int rowsPerHour = 60 / m;
    // Working times become row numbers. With 30-minute rows, 9:00 gives 9 * 2 + 0 = 18 and 17:30
    // gives 17 * 2 + 30 / 30 = 35, so rows 18 to 34 are working time.
    const int wsRow = GetFirstWorkingHour(FALSE) * rowsPerHour + GetFirstWorkingMinute(FALSE) / m;
    const int weRow = GetLastWorkingHour(FALSE) * rowsPerHour + GetLastWorkingMinute(FALSE) / m;
    XCellTools tools(this, pDC, area);
    const DWORD flags = m_pPlanner->GetDrawFlags();
    // Room for the strip OnDrawColumnEdge paints, six pixels of fill and one of line. With the gap
    // flag there is no strip.
    const int indent = (flags & DrawDayGap) == 0 ? 7 : 0;
    const UINT resource = m_pPlanner->GetCurrentResourceID();
    const int days = (int)m_ViewRects.GetSize();
    for (int i = 0; i < days; ++i) {
        CRect column = m_ViewRects[i];
        column.left += indent;
        OnDrawCells(pDC, tools, column, RuzaPaintDay(m_DateStart, i), resource, wsRow, weRow, TRUE);
    }
    // OnDrawCells leaves one of the hour pens selected, and OnDrawColumnEdge draws with whatever
    // pen is current.
    pDC->SelectObject(&tools.penGrid);
    for (int i = 0; i < days; ++i) OnDrawColumnEdge(pDC, m_ViewRects[i], i > 0);
}

// Prepares what all columns of one paint share. It fills the whole area with the non-working
// background, so OnDrawCells can leave plain non-working cells alone, and keeps a pen selected
// until the destructor.
CRuzaPlannerViewDay::XCellTools::XCellTools(CRuzaPlannerViewDay* pView, CDC* pDC, const CRect& area) : m_pDC(pDC) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    penHour.CreatePen(PS_SOLID, 0, pView->GetHourLineColor(TRUE, TRUE));
    penSub.CreatePen(PS_SOLID, 0, pView->GetHourLineColor(TRUE, FALSE));
    penOffHour.CreatePen(PS_SOLID, 0, pView->GetHourLineColor(FALSE, TRUE));
    penOffSub.CreatePen(PS_SOLID, 0, pView->GetHourLineColor(FALSE, FALSE));
    defaultItem = vm->GetPlannerDefaultItemColor();
    pView->OnFillPlanner(pDC, area, FALSE);
    brSelection.CreateSolidBrush(vm->GetPlannerSelectionColor(pView));
    penGrid.CreatePen(PS_SOLID, 0, vm->GetPlannerGridLineColor(pView));
    m_pOldPen = pDC->SelectObject(&penGrid);

    m = pView->GetMinutesPerRow();
    const int h = std::max(1, pView->m_nRowHeight);
    first = pView->GetFirstVisibleRow();
    // Rows run from first up to but not including last. An area 500 high with rows of 24 holds 20
    // whole rows, so from row 16 last is 36; from row 40 it stops at 48, the day's end with
    // 30-minute rows.
    last = std::min(first + area.Height() / h, (60 / m) * 24);

    const COleDateTime& s = pView->m_SelectionStart;
    const COleDateTime& e = pView->m_SelectionEnd;
    auto at = [](const COleDateTime& t, int hh, int mm, int ss) {
        return t.GetHour() == hh && t.GetMinute() == mm && t.GetSecond() == ss;
    };
    // A selection from 0:00:00 to 23:59:59, in either direction, covers whole days and is not
    // painted on the rows; OnDrawAllDayArea marks selected whole days. One from 9:00:00 to 9:29:59
    // is painted.
    const BOOL partial = !((at(s, 0, 0, 0) && at(e, 23, 59, 59)) || (at(e, 0, 0, 0) && at(s, 23, 59, 59)));
    showSelection = partial;
    vm->OnBeginPlannerDraw(pDC, pView, FALSE, FALSE);
}

// The body runs before the pens, which are members, are destroyed, so none is deleted while still
// selected.
CRuzaPlannerViewDay::XCellTools::~XCellTools() { m_pDC->SelectObject(m_pOldPen); }

// The cells of one column of one day from the first visible row down, by
// the host's cell modes and the working rows.
void CRuzaPlannerViewDay::OnDrawCells(CDC* pDC, XCellTools& tools, const CRect& column, const COleDateTime& d,
                                      UINT nResource, int wsRow, int weRow, BOOL bSelection) {
    const int m = tools.m;
    const int rowsPerHour = 60 / m;
    const int dow = d.GetDayOfWeek();
    // GetDayOfWeek counts from 1 for Sunday to 7 for Saturday.
    const BOOL weekend = dow == 1 || dow == 7;
    CRect cell = column;
    // The last pixel line of the row stays out of the fills, whose bottom edge is exclusive, and
    // takes the separating line.
    cell.bottom = cell.top + m_nRowHeight - 1;
    XRuzaPlannerCellColors colors;
    colors.pView = this;
    // Asks first for the whole visible part of the day; a mode other than 0 holds for all its
    // rows, and 0 makes the loop ask for each row. With 30-minute rows 16 to 35 the span is
    // 8:00:00 to 17:59:59.
    const int dayMode = GetCellColors(nResource, d + COleDateTimeSpan(0, 0, tools.first * m, 0),
                                      d + COleDateTimeSpan(0, 0, tools.last * m - 1, 59), colors);
    for (int r = tools.first; r < tools.last; ++r) {
        int mode = dayMode;
        if (dayMode == 0)
            mode = GetCellColors(nResource, d + COleDateTimeSpan(0, 0, r * m, 0),
                                 d + COleDateTimeSpan(0, 0, r * m + m - 1, 59), colors);
        const BOOL working = RuzaDayWorkingRow(mode, weekend, r, wsRow, weRow);
        const COleDateTime t = d + COleDateTimeSpan(0, (r * m) / 60, (r * m) % 60, 0);
        if (bSelection && tools.showSelection && IsDateInSelection(t)) {
            pDC->FillRect(cell, &tools.brSelection);
        } else if (working) {
            if (colors.clrWorking != kRuzaDayNoColor)
                pDC->FillSolidRect(cell, colors.clrWorking);
            else
                OnFillPlanner(pDC, cell, TRUE);
        } else if (colors.clrNonWorking != kRuzaDayNoColor && colors.clrNonWorking != tools.defaultItem) {
            pDC->FillSolidRect(cell, colors.clrNonWorking);
        }
        // True for the last row of an hour, whose lower line is the hour line: with two rows to
        // the hour, row 17 (8:30 to 9:00) has (17 + 1) % 2 == 0.
        const BOOL hour = (r + 1) % rowsPerHour == 0;
        pDC->SelectObject(working ? (hour ? &tools.penHour : &tools.penSub)
                                  : (hour ? &tools.penOffHour : &tools.penOffSub));
        RuzaPaintLine(pDC, cell.left, cell.bottom, cell.right, cell.bottom);
        cell.OffsetRect(0, m_nRowHeight);
    }
}

// The strip at a column's left (filled with the window brush) and its
// lines, or only the line between columns with the gap flag; the grid pen
// is selected.
void CRuzaPlannerViewDay::OnDrawColumnEdge(CDC* pDC, const CRect& column, BOOL bLeftLine) {
    const BOOL gap = m_pPlanner != NULL && (m_pPlanner->GetDrawFlags() & DrawDayGap) != 0;
    if (!gap) {
        ::FillRect(pDC->GetSafeHdc(), CRect(column.left, column.top, column.left + 6, column.bottom),
                   GetGlobalData().hbrWindow);
        if (bLeftLine) RuzaPaintLine(pDC, column.left, column.top, column.left, column.bottom);
        RuzaPaintLine(pDC, column.left + 6, column.top, column.left + 6, column.bottom);
    } else if (bLeftLine) {
        RuzaPaintLine(pDC, column.left, column.top, column.left, column.bottom);
    }
}

// Paints the coloured bars in the strips at the columns' left, one stretch for each day a band
// appointment covers. The dragged copies come after the queried appointments and so lie on top.
void CRuzaPlannerViewDay::OnDrawDurationBars(CDC* pDC) {
    if (!RuzaPaintUsable(pDC) || m_pPlanner == NULL) return;
    if ((m_pPlanner->GetDrawFlags() & DrawDayGap) != 0) return;
    const auto* queried = GetQueryedAppointments();
    const INT_PTR nQueried = queried != NULL ? queried->GetSize() : 0;
    if (nQueried == 0 && m_DragAppointments.GetSize() == 0) return;
    const int days = (int)m_ViewRects.GetSize();
    if (days == 0) return;
    const DROPEFFECT effect = m_pPlanner->GetDragDropEffect();
    // TRUE while a drag within this control would move the appointments to another place. The
    // selected originals then get no bar; for a copy, or back at the starting place, they keep it.
    const BOOL movedAway =
        m_pPlanner->IsDragDrop() && effect != DROPEFFECT_NONE && (effect & DROPEFFECT_COPY) == 0 && !IsCaptureMatched();
    const int m = GetMinutesPerRow();
    const int rows = GetRowsPerDay();
    const COleDateTime rangeStart = RuzaPlannerDateOnly(m_DateStart);
    const COleDateTime rangeEnd = RuzaPlannerDateOnly(m_DateEnd);
    auto bar = [&](CRuzaAppointment* pApp, BOOL queriedList) {
        if (pApp == NULL || !IsBandAppointment(pApp) || pApp->GetDurationColor() == kRuzaDayNoColor) return;
        if (queriedList && pApp->IsSelected() && movedAway) return;
        const CArray<CRect, const CRect&>* columns = GetColumns(pApp);
        if (columns == NULL || columns->GetSize() != days) return;
        COleDateTime s = RuzaPlannerDateOnly(pApp->GetStart());
        COleDateTime f = RuzaPlannerDateOnly(pApp->GetFinish());
        const BOOL startClipped = s < rangeStart;
        const BOOL endClipped = rangeEnd < f;
        if (startClipped) s = rangeStart;
        if (endClipped) f = rangeEnd;
        const int i0 = (int)RuzaPlannerWholeDays((s - rangeStart).m_span);
        // One past the last column. In a range of five days, an appointment from the third day to
        // the fourth has i0 = 2 and i1 = min(5, 2 + 1 + 1) = 4, so columns 2 and 3 get a bar.
        const int i1 = std::min(days, i0 + (int)RuzaPlannerWholeDays((f - s).m_span) + 1);
        for (int k = std::max(0, i0); k < i1; ++k) {
            const CRect& day = (*columns)[k];
            // After the deflation the bar fills left + 1 to left + 5, between the two lines of the
            // strip. The first column has no line at its left, so its bar starts one pixel
            // earlier.
            CRect r(day.left - (k == 0 ? 1 : 0), day.top - 1, day.left + 7, day.top - 1 + rows * m_nRowHeight);
            r.DeflateRect(1, 0);
            if (!pApp->IsAllDay()) {
                // Moves the top to midnight, which may lie above the visible area; the times below
                // are measured from there.
                r.OffsetRect(0, -GetFirstVisibleRow() * m_nRowHeight);
                const int top = r.top;
                if (k == i1 - 1 && !endClipped) {
                    const COleDateTime& fin = pApp->GetFinish();
                    // With rows of 20 pixels for 30 minutes, a finish at 10:15 is 20 * 615 / 30 =
                    // 410 pixels below midnight. A finish at 0:00 gives an empty rectangle, so
                    // that day gets no bar.
                    r.bottom = top + RoundToInt((double)m_nRowHeight * (fin.GetHour() * 60 + fin.GetMinute()) / m);
                }
                if (k == i0 && !startClipped) {
                    const COleDateTime& st = pApp->GetStart();
                    r.top += RoundToInt((double)m_nRowHeight * (st.GetHour() * 60 + st.GetMinute()) / m);
                }
                r.IntersectRect(r, day);
            }
            if (!r.IsRectEmpty()) pDC->FillSolidRect(r, pApp->GetDurationColor());
        }
    };
    for (INT_PTR k = 0; k < nQueried; ++k) bar((*queried)[k], TRUE);
    for (INT_PTR k = 0; k < m_DragAppointments.GetSize(); ++k) bar(m_DragAppointments[k], FALSE);
}

void CRuzaPlannerViewDay::OnDrawAllDayArea(CDC* pDC, const CRect& band) {
    if (!RuzaPaintUsable(pDC)) return;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    vm->OnFillPlannerShadowArea(pDC, this, band);
    const int days = (int)m_ViewRects.GetSize();
    if (days > 1) {
        CPen pen(PS_SOLID, 0, vm->GetPlannerGridLineColor(this));
        CPen* pOld = pDC->SelectObject(&pen);
        for (int i = 1; i < days; ++i)
            RuzaPaintLine(pDC, m_ViewRects[i].left, band.top, m_ViewRects[i].left, band.bottom - 1);
        pDC->SelectObject(pOld);
    }
    const COleDateTime today = RuzaPlannerDateOnly(COleDateTime::GetCurrentTime());
    for (int i = 0; i < days; ++i) {
        const COleDateTime d = RuzaPaintDay(m_DateStart, i);
        const CRect cell(m_ViewRects[i].left, band.top, m_ViewRects[i].right, band.bottom - 1);
        // The list may be shorter than the number of days; days past its end count as not
        // selected.
        const BOOL whole = i < m_SelectedWholeDays.GetSize() && m_SelectedWholeDays[i] != 0;
        vm->OnFillPlannerWindowArea(pDC, this, cell, OleDateTimeSame(d, today), whole);
    }
}

void CRuzaPlannerViewDay::OnDrawTimeMarker(CDC* pDC, const CRect& mark) {
    if (!RuzaPaintUsable(pDC)) return;
    CRuzaVisualManager::GetInstance()->OnFillPlannerHeader(pDC, this, mark);
}

// Band appointments in the band, timed ones in the time area; the selected
// ones last, on top.
BYTE CRuzaPlannerViewDay::OnDrawAppointments(CDC* pDC, const CRect& area, const COleDateTime& date) {
    const auto* queried = GetQueryedAppointments();
    const INT_PTR nQueried = queried != NULL ? queried->GetSize() : 0;
    if (nQueried == 0 && m_DragAppointments.GetSize() == 0) return 0;
    const BOOL dateGiven = !OleDateTimeSame(date, COleDateTime(0.0));
    CRect probe;
    // The band ends where m_rectApps begins, so the two do not intersect and the band gets the
    // band appointments; an area that overlaps m_rectApps gets the timed ones.
    const BOOL timeArea = probe.IntersectRect(area, m_rectApps);
    const BOOL dragging =
        m_pPlanner != NULL && m_pPlanner->IsDragDrop() && m_pPlanner->GetDragDropEffect() != DROPEFFECT_NONE;
    const DROPEFFECT effect = m_pPlanner != NULL ? m_pPlanner->GetDragDropEffect() : DROPEFFECT_NONE;
    CArray<CRuzaAppointment*, CRuzaAppointment*> selected;
    BYTE hidden = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const INT_PTR count = pass == 0 ? nQueried : m_DragAppointments.GetSize();
        for (INT_PTR k = 0; k < count; ++k) {
            CRuzaAppointment* pApp = pass == 0 ? (*queried)[k] : m_DragAppointments[k];
            if (pApp == NULL) continue;
            if (dateGiven && !IsAppointmentInDate(pApp, date)) continue;
            if ((IsBandAppointment(pApp) ? FALSE : TRUE) != timeArea) continue;
            if (pApp->IsSelected() && (pass == 1 || !dragging)) selected.Add(pApp);
            if (!dateGiven || pApp->IsVisibleDraw(date)) {
                if (pass == 0 && dragging && pApp->IsSelected()) {
                    // An original stays visible when the drag copies it or has not left its place;
                    // in a move it is left out. It is painted as unselected, and the flag must be
                    // set again at once, as the selection itself has not changed.
                    if ((effect & DROPEFFECT_COPY) != 0 || IsCaptureMatched()) {
                        pApp->SetSelected(FALSE);
                        pApp->OnDraw(pDC, this, date);
                        pApp->SetSelected(TRUE);
                    }
                } else if (!pApp->IsSelected()) {
                    pApp->OnDraw(pDC, this, date);
                }
            } else if (!IsBandAppointment(pApp)) {
                hidden |= (area.IsRectEmpty() || pApp->GetRectDraw(date).bottom <= area.top) ? 1 : 2;
            }
        }
    }
    // Runs backwards, so the first one collected is painted last and lies on top.
    for (INT_PTR k = selected.GetSize() - 1; k >= 0; --k) {
        CRuzaAppointment* pApp = selected[k];
        if (dateGiven) {
            if (IsBandAppointment(pApp)) {
                if (!pApp->IsVisibleDraw(date)) continue;
            } else {
                CRect r = pApp->GetRectDraw(date);
                // A timed one just outside the area is still painted: if it ends three pixels
                // above, the widened rectangle reaches two pixels in.
                r.InflateRect(0, 5);
                if (!pApp->IsSelected() || !probe.IntersectRect(r, area)) continue;
            }
        }
        pApp->OnDraw(pDC, this, date);
    }
    return hidden;
}

// Paints the background, the mark of the current time, the hour labels and last the corner beside
// the header, which covers labels that have scrolled up under it.
void CRuzaPlannerViewDay::OnDrawTimeBar(CDC* pDC, const CRect& bar, BOOL bNowVisible) {
    if (!RuzaPaintUsable(pDC) || m_pPlanner == NULL) return;
    const BOOL is24 = IsLocale24Hour();
    CString am, pm;
    if (!is24) {
        am = GetLocaleTimeDesignator(TRUE);
        pm = GetLocaleTimeDesignator(FALSE);
        am.MakeLower();
        pm.MakeLower();
    }
    const CString sep = GetLocaleTimeSeparator();

    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    COLORREF line = GetGlobalData().colorButtonShadow;
    const COLORREF text = vm->OnFillPlannerTimeBar(pDC, this, bar, line);
    const COLORREF oldText = pDC->SetTextColor(text);
    CPen pen(PS_SOLID, 0, line);
    CPen* pOldPen = pDC->SelectObject(&pen);

    const int h = std::max(1, m_nRowHeight);
    const int top = m_nHeaderHeight + m_nHeaderAllDayHeight;
    // Top of the first displayed hour, above the bar when scrolled: with rows of 20, headers of 40
    // in all and an offset of 4 rows, it is bar.top + 40 - 80 - 1 = bar.top - 41.
    int y = bar.top + top - m_nScrollOffset * h - 1;
    const int m = GetMinutesPerRow();
    const int rowsPerHour = 60 / m;
    const UINT labelFormat = rowsPerHour == 1 ? (DT_RIGHT | DT_SINGLELINE | DT_VCENTER) : (DT_RIGHT | DT_SINGLELINE);

    HFONT hSmall = GetFont(FALSE);
    HGDIOBJ hOldFont = ::SelectObject(pDC->GetSafeHdc(), hSmall);
    LOGFONT lf{};
    ::GetObject(hSmall, sizeof(lf), &lf);
    lf.lfHeight *= 2;
    CFont big;
    big.CreateFontIndirect(&lf);

    if (bNowVisible) {
        // Hours since the first displayed one. At 9:30, with a first hour of 0, two rows to the
        // hour and rows of 20, the mark ends 9.5 * 2 * 20 = 380 pixels below y.
        const double hours = m_CurrentTime.GetMinute() / 60.0 + m_CurrentTime.GetHour() - GetFirstDisplayHour();
        const int y1 = y + RoundToInt(hours * rowsPerHour * h);
        const CRect mark(bar.left + 5, y1 - h / (rowsPerHour <= 1 ? 4 : 2), bar.right, y1);
        if (bar.top <= y1 && mark.top <= bar.bottom) OnDrawTimeMarker(pDC, mark);
    }

    const int mw = std::max(18, (int)pDC->GetTextExtent(CString(_T("000"))).cx);
    int shown = 0;
    for (int hour = GetFirstDisplayHour(); hour <= GetLastDisplayHour(); ++hour) {
        CRect r(bar.left + 5, y, bar.right - 5, y + rowsPerHour * h);
        if (r.bottom < top) {
            // An hour wholly above the visible part is skipped, but y still has to move on.
            y = r.bottom;
            continue;
        }
        if (rowsPerHour > 2)
            for (int k = 1; k < rowsPerHour; ++k)
                if (y + k * h >= top) RuzaPaintLine(pDC, r.right - mw, y + k * h, r.right, y + k * h);
        if (r.bottom >= top) RuzaPaintLine(pDC, r.left, r.bottom, r.right, r.bottom);
        if (r.top >= top || r.bottom > top) {
            if (r.top >= top - 1) ++shown;
            // The displayed hours may run past midnight, so 25 becomes 1. Morning is settled
            // before the change to 12-hour figures, which turns both 0 and 12 into 12.
            int n = hour >= 24 ? hour - 24 : hour;
            const BOOL morning = n < 12;
            if (!is24) n = (n == 0 || n == 12) ? 12 : (n > 12 ? n - 12 : n);
            CString label;
            if (rowsPerHour == 1) {
                if (!is24 && n == 12)
                    label.Format(_T("12 %s"), (LPCTSTR)(morning ? am : pm));
                else
                    label.Format(_T("%2d%s00"), n, (LPCTSTR)sep);
                pDC->DrawText(RuzaPlannerTimeReading(pDC, label), r, labelFormat);
            } else {
                CString minutes = _T("00");
                // In a 12-hour locale the designator replaces the zeros at 12 and at the first
                // hour shown, so the half of the day can be told from any scroll position.
                if (!is24 && (n == 12 || shown == 1)) minutes = morning ? am : pm;
                CRect mr(r.right - mw, r.top, r.right, r.top + h);
                pDC->DrawText(minutes, mr, DT_CENTER | DT_SINGLELINE);
                CFont* pPrev = big.GetSafeHandle() != NULL ? pDC->SelectObject(&big) : NULL;
                label.Format(_T("%d"), n);
                CRect hr(r.left, r.top, r.right - mw, r.bottom);
                pDC->DrawText(label, hr, labelFormat);
                if (pPrev != NULL) ::SelectObject(pDC->GetSafeHdc(), hSmall);
            }
        }
        y = r.bottom;
    }
    ::SelectObject(pDC->GetSafeHdc(), hOldFont);

    const CRect corner(bar.left, bar.top, bar.right, bar.top + top);
    vm->OnFillPlannerTimeBar(pDC, this, corner, line);
    RuzaPaintLine(pDC, bar.left, corner.bottom - 1, bar.right - 5, corner.bottom - 1);
    RuzaPaintLine(pDC, bar.right - 1, bar.top, bar.right - 1, bar.bottom);
    pDC->SelectObject(pOldPen);
    pDC->SetTextColor(oldText);
}

void CRuzaPlannerViewDay::OnDrawUpDownIcons(CDC* pDC) {
    if (!RuzaPaintUsable(pDC) || m_pPlanner == NULL) return;
    if ((m_pPlanner->GetDrawFlags() & DrawNoUpDownIcons) != 0) return;
    const CSize size = m_pPlanner->GetUpDownIconSize();
    if (m_nHeaderAllDayHeight < size.cy) return;
    for (int index = 0; index < 2; ++index) {
        // The icon is destroyed after use, so GetUpDownIcon has to give one that nothing else
        // still needs.
        HICON hIcon = m_pPlanner->GetUpDownIcon(index);
        if (hIcon == NULL) continue;
        const auto& rects = index == 0 ? m_UpRectsAllDay : m_DownRectsAllDay;
        for (INT_PTR i = 0; i < rects.GetSize(); ++i)
            ::DrawIconEx(pDC->GetSafeHdc(), rects[i].left, rects[i].top, hIcon, size.cx, size.cy, 0, NULL, DI_NORMAL);
        ::DestroyIcon(hIcon);
    }
    CRuzaPlannerView::OnDrawUpDownIcons(pDC);
}

void CRuzaPlannerViewDay::OnDrawDayCaptions(CDC* pDC, const CRect& header) {
    if (!RuzaPaintUsable(pDC) || m_pPlanner == NULL) return;
    const int days = (int)m_ViewRects.GetSize();
    if (days == 0) return;
    OnDrawHeader(pDC, header, m_ViewRects[0].Width());
    const COleDateTime today = RuzaPlannerDateOnly(COleDateTime::GetCurrentTime());
    const DWORD flags = m_pPlanner->GetDrawFlags();
    HFONT hOld = (flags & DrawCaptionBold) != 0 ? SelectFont(pDC, TRUE) : NULL;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    for (int i = 0; i < days; ++i) {
        const COleDateTime d = RuzaPaintDay(m_DateStart, i);
        const CRect r(m_ViewRects[i].left, header.top, m_ViewRects[i].right, header.bottom);
        vm->SetPlannerDrawOption(1);
        const COLORREF colour = OnFillCaption(pDC, r, OleDateTimeSame(d, today), FALSE, FALSE);
        if ((flags & DrawShortCaptions) == 0) {
            OnDrawCaptionDate(pDC, r, d, colour, 1, FALSE);
            continue;
        }
        CString text;
        FormatDate(d, text, m_strCaptionFormat);
        // Only the first line break splits the caption: a text of 12, a break and Monday is
        // painted in two calls, without the break itself.
        const int brk = text.Find(_T('\n'));
        if (brk < 0) {
            OnDrawCaptionText(pDC, r, text, colour, 0, FALSE);
        } else {
            OnDrawCaptionText(pDC, r, text.Left(brk), colour, 0, FALSE);
            OnDrawCaptionText(pDC, r, text.Mid(brk + 1), colour, 1, FALSE);
        }
    }
    if (hOld != NULL) ::SelectObject(pDC->GetSafeHdc(), hOld);
}
