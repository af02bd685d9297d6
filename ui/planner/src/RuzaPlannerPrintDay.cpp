/*
 * Lays out and prints planner pages that show one or more days as columns of time rows.
 * AdjustPageRect cuts the time bar, the date captions and the all-day area off the page,
 * AdjustRects splits the rest into day columns, and AdjustAppointments gives the appointments
 * their print rectangles. The steps depend on each other in that order, through m_nCaptionHeight
 * (by then the height of a time row), m_nAllDayHeight and m_Rects. OnPrint then paints in layers,
 * so a later call covers what an earlier one drew. Rows are numbered from midnight, and
 * GetFirstRow is what shifts them to the first printed hour.
 */
#include "ui/planner/RuzaPlannerPrintDay.h"

#include "afx/docview.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDrawStruct.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerView.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_DYNCREATE(CRuzaPlannerPrintDay, CRuzaPlannerPrint)

CRuzaPlannerPrintDay::CRuzaPlannerPrintDay() = default;
CRuzaPlannerPrintDay::~CRuzaPlannerPrintDay() = default;

// Used as a divisor throughout the layout and drawing code, so it must not be zero.
int CRuzaPlannerPrintDay::GetMinutesPerRow() const { return TimeDeltaToMinutes(m_nTimeDelta); }

// The last hour counts in full: hours 8 to 17 give 10.
int CRuzaPlannerPrintDay::GetHoursCount() const {
    // Our own: hours first after last print no hour rows.
    return std::max(0, (int)m_dLastHour - (int)m_dFirstHour + 1);
}

// Index, counted from midnight, of the row at the top of the page. A first hour of 8 with
// 30-minute rows gives 480 / 30 = 16.
int CRuzaPlannerPrintDay::GetFirstRow() const { return (int)m_dFirstHour * 60 / GetMinutesPerRow(); }

// Drops the time of day and covers exactly one day. The end is the day's last second, not the next
// midnight, so a date on the following day compares as later than m_DateEnd, which
// OnDrawDurationBars relies on when it clips.
void CRuzaPlannerPrintDay::SetDate(const COleDateTime& date) {
    m_DateStart = RuzaPlannerMakeDate(date.GetYear(), date.GetMonth(), date.GetDay());
    m_DateEnd = m_DateStart + COleDateTimeSpan(0, 23, 59, 59);
}

// Each set runs from the longest format to the shortest, and that order should be kept when adding
// one. In the compact set the line break puts the weekday under the day number.
void CRuzaPlannerPrintDay::GetCaptionFormatStrings(CStringArray& formats) {
    formats.RemoveAll();
    if (m_dwDrawFlags & FlagCompactCaptions) {
        for (LPCTSTR f : {_T("d\ndddd"), _T("d\nddd"), _T("d")}) formats.Add(f);
    } else if (IsLocaleDayFirst()) {
        for (LPCTSTR f : {_T("dddd d MMMM"), _T("dddd d MMM"), _T("ddd d MMM")}) formats.Add(f);
        formats.Add(_T("d") + GetLocaleDateSeparator() + _T("M"));
    } else {
        for (LPCTSTR f : {_T("dddd MMMM d"), _T("dddd MMM d"), _T("ddd MMM d")}) formats.Add(f);
        formats.Add(_T("M") + GetLocaleDateSeparator() + _T("d"));
    }
}

// ---------------------------------------------------------------- layout

void CRuzaPlannerPrintDay::AdjustPageRect(CDC*, CRect& page) {
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy;
    const int nDays = GetViewDuration();
    const int nRows = GetHoursCount() * 60 / GetMinutesPerRow();
    const int nCaptionRows = nDays > 1 ? 1 : 0;
    // One all-day row is reserved even without long appointments; otherwise there is one for each
    // long appointment, enough even if all of them overlap.
    int nAllDayRows = 1;
    m_rectTimeBar = page;
    m_rectTimeBar.right = m_rectTimeBar.left + 3 * m_nCaptionHeight + 5 * sx;
    page.left = m_rectTimeBar.right;
    int nLong = 0;
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i)
        if (m_Apps[i] != NULL && IsLong(m_Apps[i])) ++nLong;
    if (nLong != 0) nAllDayRows = nLong;

    // m_nCaptionHeight comes in as the least row height and is overwritten below, so the original
    // is kept for the second comparison. With a page 1000 high, 20 time rows, 7 days, no long
    // appointments and sy = 1, f1 is 1000 / 22 = 45, the captions take 45 and the all-day area 45
    // + 2 = 47.
    const int H0 = m_nCaptionHeight;
    const int f1 = page.Height() / (nRows + nCaptionRows + nAllDayRows);
    if (f1 > m_nCaptionHeight) m_nCaptionHeight = f1;
    m_nHeaderHeight = nCaptionRows * m_nCaptionHeight;
    m_nAllDayHeight = nAllDayRows * (m_nCaptionHeight + 2 * sy);
    page.top += m_nHeaderHeight;
    // The time rows are sized again from what the captions and the all-day area leave. Continuing
    // the example: (955 - 47) / 20 = 45. The test also keeps an empty hour range from dividing by
    // zero.
    if (nRows > 0) {
        const int o = (page.Height() - m_nAllDayHeight) / nRows;
        if (o > H0) m_nCaptionHeight = o;
    }
    // The all-day area absorbs the rounding so that the time rows fill their part exactly: in the
    // example it grows to 955 - 20 * 45 = 55. If not all rows fit, it takes just the remainder,
    // leaving a whole number of rows. If even the all-day area does not fit, it takes everything
    // and no time rows remain.
    const int w = page.Height() - m_nAllDayHeight;
    if (w < 0)
        m_nAllDayHeight = page.Height();
    else if (m_nCaptionHeight <= 0 || w / m_nCaptionHeight >= nRows)
        m_nAllDayHeight = page.Height() - nRows * m_nCaptionHeight;
    else
        m_nAllDayHeight += w - (w / m_nCaptionHeight) * m_nCaptionHeight;
    page.top += m_nAllDayHeight;
}

// Appends to m_Rects without emptying it, so the array must be empty on entry. AdjustAppointments
// gives up when the number of columns differs from the number of days.
void CRuzaPlannerPrintDay::AdjustRects() {
    const int nDays = std::max(1, GetViewDuration());
    const int nWidth = RoundToInt((double)m_rectPage.Width() / nDays);
    for (int i = 0; i < nDays; ++i) {
        CRect cell(m_rectPage.left + i * nWidth, m_rectPage.top, m_rectPage.left + (i + 1) * nWidth, m_rectPage.bottom);
        // The last column takes up the rounding: 1000 pixels over 7 days give 143 each, which
        // would end at 1001, so the last one is cut to 142.
        if (i == nDays - 1) cell.right = m_rectPage.right;
        m_Rects.Add(cell);
    }
}

namespace {

// Splits the day's timed appointments into columns of ones that do not
// meet: an entry meeting the last one kept in its column moves on to the
// next column.
std::vector<std::vector<CRuzaAppointment*>> PrintDaySplitColumns(const std::vector<CRuzaAppointment*>& day,
                                                                  const COleDateTime& date) {
    std::vector<std::vector<CRuzaAppointment*>> columns{day};
    // The loop also visits the columns it appends. It ends because the first entry of a column is
    // kept, so each overflow is smaller than the column it came from. Only the last kept entry is
    // compared, which is enough when the entries come in order of their tops. For 9-11, 10-12 and
    // 11-12 the first and third share column 0 and the second moves to column 1.
    for (size_t k = 0; k < columns.size(); ++k) {
        std::vector<CRuzaAppointment*> kept, moved;
        for (CRuzaAppointment* pApp : columns[k]) {
            CRect meet;
            if (!kept.empty() && meet.IntersectRect(pApp->GetRectPrint(date), kept.back()->GetRectPrint(date)))
                moved.push_back(pApp);
            else
                kept.push_back(pApp);
        }
        // Stored only after the loop above has finished reading columns[k]. The append can
        // reallocate the outer vector, so no reference into it may be held across this point.
        columns[k] = kept;
        if (!moved.empty()) columns.push_back(moved);
    }
    return columns;
}

// A timed appointment's box in a day's column c, whose hour rows begin at
// top0; minutes a row m, row height H, pixel size sx, sy.
CRect PrintDayTimedRect(const CRuzaAppointment* pApp, const COleDateTime& d, const CRect& c, int top0, int sx, int sy,
                        int H, int m) {
    const COleDateTime& s = pApp->GetStart();
    const COleDateTime& f = pApp->GetFinish();
    // The start is rounded down and the finish up to whole rows: with 30-minute rows, 9:40 to
    // 10:10 covers rows 19 and 20. DrawAppointment marks the exact times inside the box. The sy
    // shift puts the edges on the row lines of OnDrawClient. The result may reach above or below
    // the column, since nothing is clipped here.
    CRect r(c.left, top0 + ((s.GetHour() * 60 + s.GetMinute()) / m) * H - sy, c.right - 6 * sx, c.bottom);
    // Without a duration the box would have no height, so it gets one row.
    if (OleDateTimeEquals(s, f)) {
        r.bottom = r.top + H;
    } else {
        int fm = f.GetHour() * 60 + f.GetMinute();
        // An appointment that crosses midnight runs to the end of its first day (1440 minutes) and
        // starts at the midnight row on a later day.
        if (!IsOneDay(s, f)) {
            if (IsOneDay(d, s))
                fm = 1440;
            else
                r.top = top0 - sy;
        }
        r.bottom = top0 + (int)std::ceil((double)fm / m) * H - sy;
    }
    return r;
}

// A day's overlapping appointments side by side in columns; each ends
// short of the first later column it meets.
void PrintDaySpreadColumns(const std::vector<CRuzaAppointment*>& day, const COleDateTime& d, const CRect& c, int sx) {
    if (day.size() < 2) return;
    // The split compares the full-width boxes, so it has to come before any left edge is moved.
    const auto columns = PrintDaySplitColumns(day, d);
    const int k = (int)columns.size();
    if (k < 2) return;
    const int nWidth = c.Width() / k;
    for (int j = 0; j < k; ++j)
        for (CRuzaAppointment* pApp : columns[j]) {
            CRect r = pApp->GetRectPrint(d);
            r.left = c.left + j * nWidth;
            pApp->SetRectPrint(r, d);
        }
    // A second pass, because the right edges depend on the final left edges of all columns. A box
    // stretches over columns where it meets nothing: with three columns of 100, one in column 0
    // that meets only an entry in column 2 ends at 200 - 3 * sx. If it meets none, it keeps its
    // full right edge.
    for (int j = 0; j < k; ++j)
        for (CRuzaAppointment* pApp : columns[j]) {
            CRect r = pApp->GetRectPrint(d);
            for (int j2 = j + 1; j2 < k; ++j2) {
                CRect meet;
                const bool bMeets = std::any_of(columns[j2].begin(), columns[j2].end(), [&](CRuzaAppointment* p) {
                    return meet.IntersectRect(r, p->GetRectPrint(d)) != FALSE;
                });
                if (!bMeets) continue;
                r.right = c.left + j2 * nWidth - 3 * sx;
                pApp->SetRectPrint(r, d);
                break;
            }
        }
}

// Stacking: a bar meeting an earlier one goes a row below it, until it
// meets none. A bar below the all-day area is not printed, so it stops
// there and no later bar is compared with it (our own bound: thousands of
// all-day appointments stay linear in the rows that show).
void PrintDayStackLongBars(const std::vector<CRuzaAppointment*>& longApps, int nAreaBottom, int H, int sy) {
    std::vector<CRuzaAppointment*> placed;
    // Reading and writing must use the same rectangle: that of the first print piece if there is
    // one, otherwise the appointment's own. The write-back below makes the same choice.
    auto pieceRect = [](CRuzaAppointment* p) {
        return p->GetDSPrint().GetCount() > 0 ? p->GetDSPrint().GetByIndex(0)->GetRect() : p->GetRectPrint();
    };
    for (size_t i = 0; i < longApps.size(); ++i) {
        CRuzaAppointment* pApp = longApps[i];
        CRect ra = pieceRect(pApp);
        for (size_t j = 0; j < placed.size() && ra.top < nAreaBottom;) {
            CRect other = pieceRect(placed[j]), meet;
            if (!meet.IntersectRect(ra, other)) {
                ++j;
                continue;
            }
            ra.top = other.top;
            ra.bottom = other.bottom;
            // The step of one row plus two pixels matches the height AdjustPageRect reckons for
            // each all-day row.
            ra.OffsetRect(0, H + 2 * sy);
            if (pApp->GetDSPrint().GetCount() > 0)
                pApp->GetDSPrint().GetByIndex(0)->SetRect(ra);
            else
                pApp->SetRectPrint(ra, COleDateTime(0.0));
            // After a move the bar may meet one it had already passed, so the comparison starts
            // over.
            j = 0;
        }
        if (ra.top < nAreaBottom) placed.push_back(pApp);
    }
}

}  // namespace

// Needs the final row height and one rectangle in m_Rects per day, because the columns are indexed
// by day number. Earlier print state is reset first, then the timed appointments are placed day by
// day, and the long ones follow once all of them have been collected.
void CRuzaPlannerPrintDay::AdjustAppointments() {
    const int nDays = GetViewDuration();
    if (m_Apps.GetSize() == 0 || m_Rects.GetSize() != nDays) return;
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy, H = m_nCaptionHeight, m = GetMinutesPerRow();
    const int F = GetFirstRow();
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i)
        if (m_Apps[i] != NULL) m_Apps[i]->ResetPrint();

    // The timed appointments in their days' columns; the long ones wait.
    std::vector<CRuzaAppointment*> longApps;
    for (int nDay = 0; nDay < nDays; ++nDay) {
        const COleDateTime d = DayAfter(m_DateStart, nDay);
        const CRect c = m_Rects[nDay];
        // Where midnight would lie, usually above the page. With the column top at 300, F = 16 and
        // H = 20 it is -20, so a 9:00 start in row 18 lands at 340, two rows below the 8:00 line
        // (before the sy shift).
        const int top0 = c.top - F * H;
        std::vector<CRuzaAppointment*> day;
        for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
            CRuzaAppointment* pApp = m_Apps[i];
            if (pApp == NULL || !CRuzaPlannerView::IsAppointmentInDate(pApp, d)) continue;
            if (IsLong(pApp)) {
                // A long appointment turns up on each day it covers but may be listed only once,
                // or it would be stacked against itself.
                if (std::find(longApps.begin(), longApps.end(), pApp) == longApps.end()) longApps.push_back(pApp);
                continue;
            }
            pApp->SetRectPrint(PrintDayTimedRect(pApp, d, c, top0, sx, sy, H, m), d);
            day.push_back(pApp);
        }
        PrintDaySpreadColumns(day, d, c, sx);
    }

    // The long appointments in the all-day area, one row each.
    const CRect rLong(m_Rects[0].left, m_rectPage.top - m_nHeaderHeight - m_nAllDayHeight + sy, m_Rects[0].right,
                      m_rectPage.top - m_nHeaderHeight - m_nAllDayHeight + sy + H);
    // The long bars all start in the top row; the stacking that follows moves apart those that
    // overlap.
    for (CRuzaAppointment* pApp : longApps)
        for (int nDay = 0; nDay < nDays; ++nDay) {
            const COleDateTime d = DayAfter(m_DateStart, nDay);
            if (!CRuzaPlannerView::IsAppointmentInDate(pApp, d)) continue;
            pApp->SetRectPrint(CRect(m_Rects[nDay].left, rLong.top, m_Rects[nDay].right, rLong.bottom), d);
        }
    PrintDayStackLongBars(longApps, m_rectPage.top - m_nHeaderHeight, H, sy);
    // Has to come last, since both the column spreading and the stacking change the rectangles
    // that are tested here.
    for (int nDay = 0; nDay < nDays; ++nDay) CheckVisibleAppointments(DayAfter(m_DateStart, nDay), m_rectPage, FALSE);
}

// Expects rect to be the area of the time rows: long appointments are tested against the strip of
// m_nAllDayHeight directly above it, timed ones against rect itself. A zero date turns the day
// filter off, so all appointments are tested.
void CRuzaPlannerPrintDay::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible) {
    if (m_Apps.GetSize() == 0) return;
    const BOOL bFilter = !OleDateTimeEquals(date, COleDateTime(0.0));
    const CRect rectAllDay(rect.left, rect.top - m_nAllDayHeight, rect.right, rect.top);
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = m_Apps[i];
        if (pApp == NULL || (bFilter && !CRuzaPlannerView::IsAppointmentInDate(pApp, date))) continue;
        const CRect& area = IsLong(pApp) ? rectAllDay : rect;
        pApp->SetVisiblePrint(CRuzaPlannerView::PieceVisible(pApp->GetRectPrint(date), area, bFullVisible), date);
    }
}

// ---------------------------------------------------------------- drawing

void CRuzaPlannerPrintDay::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    CRuzaPlannerPrint::OnPrint(pDC, pInfo);
    if (pDC == NULL || pInfo == NULL) return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(&m_Font);
    CRect frame = m_rectPage;
    OnDrawClient(pDC);
    OnDrawDurationBars(pDC);
    if (m_nAllDayHeight != 0) {
        const CRect r(m_rectPage.left, m_rectPage.top - m_nAllDayHeight, m_rectPage.right, m_rectPage.top);
        OnDrawAllDayArea(pDC, r);
        frame.top = r.top;
    }
    OnDrawAppointments(pDC, m_rectPage, COleDateTime(0.0));
    if (!m_rectTimeBar.IsRectEmpty()) {
        OnDrawTimeBar(pDC, m_rectTimeBar);
        frame.left = m_rectTimeBar.left;
    }
    if (m_nHeaderHeight != 0) {
        const int nTop = m_rectPage.top - m_nHeaderHeight - m_nAllDayHeight;
        const CRect r(m_rectPage.left, nTop, m_rectPage.right, nTop + m_nHeaderHeight);
        OnDrawHeader(pDC, r);
        // The captions lie above the all-day area, so their top replaces the one set before.
        frame.top = r.top;
    }
    // The old font goes back in so that m_Font does not stay selected in the device context after
    // printing.
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
    DrawPageFrame(pDC, frame);
}

void CRuzaPlannerPrintDay::OnDrawClient(CDC* pDC) {
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy, H = m_nCaptionHeight;
    if (H <= 0) return;
    CPen* pOldPen = pDC->SelectObject(&m_penBlack);
    const int F = GetFirstRow();
    // Stops at the last row that fits the page or at midnight, whichever comes first. With F = 16,
    // H = 20, a height of 400 and 30-minute rows that is min(36, 48), so rows 16 to 35 get a line.
    const int nRowEnd = std::min(m_rectPage.Height() / H + F, (60 / GetMinutesPerRow()) * 24);
    for (INT_PTR i = 0; i < m_Rects.GetSize(); ++i) {
        const CRect c = m_Rects[i];
        CRect rr(c.left + 7 * sx, c.top, c.right, c.top + H - sy);
        for (int nRow = F; nRow < nRowEnd; ++nRow) {
            pDC->MoveTo(rr.left, rr.bottom);
            pDC->LineTo(rr.right, rr.bottom);
            rr.OffsetRect(0, H);
        }
    }
    // The narrow strip at the left of each day is where OnDrawDurationBars paints. The row lines
    // start just right of it, at 7 * sx.
    CBrush* pWindow = CBrush::FromHandle(GetGlobalData().hbrWindow);
    for (INT_PTR i = 0; i < m_Rects.GetSize(); ++i) {
        const CRect c = m_Rects[i];
        const CRect strip(c.left, c.top, c.left + 6 * sx, c.bottom);
        pDC->FillRect(strip, pWindow);
        // The first column gets no left line here; OnDrawTimeBar draws one along its own right
        // edge.
        if (i > 0) {
            pDC->MoveTo(strip.left, c.top);
            pDC->LineTo(strip.left, c.bottom);
        }
        pDC->MoveTo(strip.right, c.top);
        pDC->LineTo(strip.right, c.bottom);
    }
    pDC->SelectObject(pOldPen);
}

void CRuzaPlannerPrintDay::OnDrawTimeBar(CDC* pDC, const CRect& rect) {
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy, H = m_nCaptionHeight;
    pDC->FillRect(rect, &m_brGray);
    const int nTopArea = m_nHeaderHeight + m_nAllDayHeight;
    int y = rect.top + nTopArea - sy;
    CPen* pOldPen = pDC->SelectObject(&m_penBlack);
    const BOOL b24 = IsLocale24Hour();
    for (int h = (int)m_dFirstHour; h <= (int)m_dLastHour; ++h) {
        CRect r(rect.left + 5 * sx, y, rect.right - 5 * sy, y + H);
        pDC->MoveTo(r.left, r.bottom);
        pDC->LineTo(r.right, r.bottom);
        CString label;
        // In 12-hour locales midnight and noon carry the time designator and the other hours are
        // reduced to 1 to 11, so 13 prints as 1:00.
        if (b24) {
            label.Format(_T("%2d:00"), h);
        } else if (h == 0 || h == 12) {
            label.Format(_T("12 %s"), (LPCTSTR)GetLocaleTimeDesignator(h < 12));
        } else {
            label.Format(_T("%2d:00"), h > 12 ? h - 12 : h);
        }
        pDC->DrawText(label, r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        y = r.bottom;
    }
    // The first label's cell begins one pixel inside the top area. Filling that area again clears
    // the overlap, and the line under it must therefore be drawn afterwards.
    pDC->FillRect(CRect(rect.left, rect.top, rect.right, rect.top + nTopArea), &m_brGray);
    pDC->MoveTo(rect.left, rect.top + nTopArea - sy);
    pDC->LineTo(rect.right - 5 * sx, rect.top + nTopArea - sy);
    pDC->MoveTo(rect.right - sx, rect.top);
    pDC->LineTo(rect.right - sx, rect.bottom);
    pDC->SelectObject(pOldPen);
}

void CRuzaPlannerPrintDay::OnDrawAllDayArea(CDC* pDC, const CRect& rect) {
    const int sy = m_sizePixel.cy;
    pDC->FillRect(rect, &m_brGray);
    CPen* pOldPen = pDC->SelectObject(&m_penBlack);
    // Starts at 1 because the lines go between days; a single day gets none.
    for (INT_PTR i = 1; i < m_Rects.GetSize(); ++i) {
        pDC->MoveTo(m_Rects[i].left, rect.top);
        pDC->LineTo(m_Rects[i].left, rect.bottom - sy);
    }
    pDC->MoveTo(rect.left, rect.bottom - sy);
    pDC->LineTo(rect.right, rect.bottom - sy);
    pDC->SelectObject(pOldPen);
}

void CRuzaPlannerPrintDay::OnDrawHeader(CDC* pDC, const CRect& rect) {
    // The first column's width is handed to the base class below, so there must be at least one
    // column. AdjustPageRect gives the header a height only when more than one day is shown.
    if (m_Rects.GetSize() == 0) return;
    CRuzaPlannerPrint::OnDrawHeader(pDC, rect, m_Rects[0].Width());
    for (INT_PTR i = 0; i < m_Rects.GetSize(); ++i)
        OnDrawCaptionDate(pDC, CRect(m_Rects[i].left, rect.top, m_Rects[i].right, rect.bottom),
                          DayAfter(m_DateStart, (int)i), TRUE, TRUE, &m_brGray);
}

// Paints the coloured bars of the long appointments into the strips at the left of the day
// columns. Appointments without a duration colour are skipped. The work is done in whole days
// first, and times of day only matter for the end pieces of appointments that are not all-day.
void CRuzaPlannerPrintDay::OnDrawDurationBars(CDC* pDC) {
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy, H = m_nCaptionHeight, m = GetMinutesPerRow();
    const int nDays = std::min(GetViewDuration(), (int)m_Rects.GetSize());
    const int nRows = GetHoursCount() * 60 / m;
    const int F = GetFirstRow();
    const COleDateTime printStart = RuzaPlannerDateOnly(m_DateStart);
    for (INT_PTR a = 0; a < m_Apps.GetSize(); ++a) {
        CRuzaAppointment* pApp = m_Apps[a];
        if (pApp == NULL || !IsLong(pApp) || pApp->GetDurationColor() == CRuzaAppointment::kColorNotSet) continue;
        COleDateTime s = RuzaPlannerDateOnly(pApp->GetStart());
        COleDateTime f = RuzaPlannerDateOnly(pApp->GetFinish());
        const BOOL bClipStart = s < m_DateStart;
        const BOOL bClipEnd = f > m_DateEnd;
        if (bClipStart) s = m_DateStart;
        if (bClipEnd) f = m_DateEnd;
        // Column numbers, with nLast one past the end. On a seven-day page starting on the 1st, an
        // appointment from the 3rd to the 5th gives nFirst = 2, nCount = 2 and nLast = 5, so
        // columns 2 to 4 are painted.
        const int nFirst = (int)RuzaPlannerWholeDays(s.m_dt - printStart.m_dt);
        const int nCount = (int)RuzaPlannerWholeDays(f.m_dt - s.m_dt);
        const int nLast = std::min(nFirst + nCount + 1, nDays);
        CBrush br(pApp->GetDurationColor());
        for (int i = std::max(0, nFirst); i < nLast; ++i) {
            const CRect c = m_Rects[i];
            CRect r(c.left - (i == 0 ? sx : 0), c.top - sy, c.left + 7 * sx, c.top - sy + nRows * H);
            r.DeflateRect(sx, 0);
            if (!pApp->IsAllDay()) {
                // Moves the top to where midnight would be, so that the times below can be
                // measured from it.
                r.OffsetRect(0, -F * H);
                const COleDateTime& fin = pApp->GetFinish();
                const COleDateTime& st = pApp->GetStart();
                // The bottom is measured from r.top and so must be set before the start moves
                // r.top. An end that was clipped to the page keeps the edge it has. With H = 20
                // and 30-minute rows, 9:00 lies 20 * 540 / 30 = 360 below midnight.
                if (i == nLast - 1 && !bClipEnd)
                    r.bottom = r.top + RoundToInt((double)H * (fin.GetHour() * 60 + fin.GetMinute()) / m);
                if (i == nFirst && !bClipStart)
                    r.top += RoundToInt((double)H * (st.GetHour() * 60 + st.GetMinute()) / m);
            }
            CRect shown;
            // The intersection removes what falls outside the printed hours, which may be the
            // whole bar.
            if (shown.IntersectRect(r, c)) pDC->FillRect(shown, &br);
        }
    }
}

void CRuzaPlannerPrintDay::OnDrawPageHeader(CDC* pDC) {
    if (m_rectHeader.IsRectEmpty()) return;
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy;
    DrawHeaderBox(pDC);
    const CString line1 = FormatDate(m_Date, IsLocaleDayFirst() ? _T("d MMMM yyyy") : _T("MMMM d yyyy"));
    const CString line2 = FormatDate(m_Date, _T("dddd"));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(&m_FontHeader);
    CRect r = m_rectHeader;
    r.DeflateRect(4 * sx, sy);
    pDC->DrawText(line1, r, 0);
    // Measured while the large header font is still selected, because this height places the
    // weekday below the date.
    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    r.top += tm.tmHeight;
    LOGFONT lf = {};
    m_FontHeader.GetLogFont(&lf);
    // The weekday uses the header font at two thirds of its size and normal weight.
    lf.lfHeight = lf.lfHeight * 2 / 3;
    lf.lfWeight = FW_NORMAL;
    CFont fontWeekday;
    fontWeekday.CreateFontIndirect(&lf);
    pDC->SelectObject(&fontWeekday);
    pDC->DrawText(line2, r, 0);
    // fontWeekday must be out of the device context before it is destroyed at the end of the
    // function.
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
}

// Draws one piece of an appointment. piece stays as laid out, while r is clipped and then narrowed
// as the strip and the time text use up room. Timed pieces get a strip with the exact duration at
// the left; long ones do not and never show times.
void CRuzaPlannerPrintDay::DrawAppointment(CDC* pDC, CRuzaAppointment* pApp, CRuzaAppointmentDrawStruct* pDS) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || pApp == NULL || pDS == NULL) return;
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy, m = GetMinutesPerRow();
    const CRect piece = pDS->GetRect();
    CRect r = piece;
    // The columns share the same top and bottom, so the first one serves for clipping vertically
    // on any day.
    const CRect c0 = m_Rects.GetSize() > 0 ? m_Rects[0] : m_rectPage;
    const BOOL bLong = IsLong(pApp);
    if (!bLong) {
        r.top = std::max(r.top, c0.top);
        r.bottom = std::min(r.bottom, c0.bottom);
    }
    COleDateTime s = pApp->GetStart(), f = pApp->GetFinish();
    const CString& ts = pApp->GetStartTimeText();
    const CString& tf = pApp->GetFinishTimeText();
    const BOOL bSameTime = OleDateTimeEquals(s, f) && !bLong;
    const DWORD border = pDS->GetBorder();
    BOOL bShowTimes = FALSE;
    CPen penLine(PS_SOLID, 0, m_clrLine);
    CPen* pOldPen = pDC->SelectObject(&penLine);

    if (bLong) {
        r.DeflateRect(4 * sx, 0);
    } else {
        const CRect strip(r.left, r.top, r.left + 6 * sx, r.bottom);
        pDC->FillRect(strip, &m_brWhite);
        BOOL bCut = FALSE;
        // For a piece of an appointment that crosses midnight, the end lying on the other day is
        // replaced by a midnight, so the strip is computed for this piece alone.
        if (!IsOneDay(s, f)) {
            if (border == CRuzaAppointmentDrawStruct::BorderStart) {
                f = RuzaPlannerDateOnly(f);
                bCut = TRUE;
            } else if (border == CRuzaAppointmentDrawStruct::BorderFinish) {
                s = RuzaPlannerDateOnly(f);
                bCut = TRUE;
            }
        }
        // Gives the times in rows, a and b as fractions, ai and bi as the whole rows around them.
        // With 30-minute rows, 9:40 to 10:10 gives a = 19.33, b = 20.33, ai = 19 and bi = 21.
        auto rows = [m](const COleDateTime& a0, const COleDateTime& b0, double& a, double& b, int& ai, int& bi) {
            a = (a0.GetHour() * 60 + a0.GetMinute()) / (double)m;
            b = (IsOneDay(a0, b0) ? b0.GetHour() * 60 + b0.GetMinute() : 1440) / (double)m;
            ai = (int)a;
            bi = (int)std::ceil(b);
        };
        double a = 0, b = 0;
        int ai = 0, bi = 0;
        rows(s, f, a, b, ai, bi);
        const COLORREF clrDuration = pApp->GetDurationColor();
        CBrush brDuration(clrDuration != CRuzaAppointment::kColorNotSet ? clrDuration : m_clrLine);
        // With no duration there is no bar to draw, so a small triangle marks the moment instead.
        if (bSameTime) {
            const POINT pts[3] = {{r.left, r.top}, {strip.right, r.top}, {strip.right, r.top + strip.Width()}};
            CRgn rgn;
            rgn.CreatePolygonRgn(pts, 3, WINDING);
            pDC->FillRgn(&rgn, &brDuration);
        } else if (bi > ai) {
            // A finish at or before its start on a row boundary spans no
            // rows: the strip stays empty (our mend of a division by zero).
            const double k = (double)r.Height() / (bi - ai);
            // For the example above, in an unclipped box 40 high, k is 20: the bar starts 6 pixels
            // below the top and ends 13 above the bottom. It is then limited to the printed hours.
            CRect bar(r.left, piece.top + (int)((a - ai) * k), strip.right, piece.bottom - (int)(k * (bi - b)));
            bar.top = std::max(bar.top, c0.top);
            bar.bottom = std::min(bar.bottom, c0.bottom);
            pDC->FillRect(bar, &brDuration);
        }
        // A cut piece had one end set to midnight, so the rows are worked out again from the real
        // times. A finish on a later day counts as 1440 minutes here.
        if (bCut) rows(pApp->GetStart(), pApp->GetFinish(), a, b, ai, bi);
        // Times are written out only when the box edges do not already tell them: 9:00 to 10:00
        // falls on 30-minute row lines and shows none, 9:40 to 10:10 does.
        bShowTimes = ai != a || bi != b;
        pDC->MoveTo(strip.right, r.top);
        pDC->LineTo(strip.right, r.bottom);
        r.left = strip.right + sx;
    }

    const COLORREF clrBack = pApp->GetBackgroundColor();
    CBrush brBack(clrBack != CRuzaAppointment::kColorNotSet ? clrBack : RGB(255, 255, 255));
    pDC->FillRect(r, &brBack);
    const COLORREF clrText = pApp->GetTextColor();
    const COLORREF clrOldText = pDC->SetTextColor(clrText != CRuzaAppointment::kColorNotSet ? clrText : m_clrText);

    if (bShowTimes && !ts.IsEmpty()) {
        CString text = ts;
        if (!tf.IsEmpty() && !bSameTime) text += _T("-") + tf;
        CRect tr(r.left + 4 * sx, r.top + sy, r.right - sx, r.bottom);
        pDC->DrawText(text, tr, DT_NOPREFIX);
        // Leaves room for the time text and a space, so the description follows on the same line.
        r.left += pDC->GetTextExtent(text).cx + pDC->GetTextExtent(_T(" ")).cx;
    }
    const CString& description = pApp->GetDescriptionRef();
    if (!description.IsEmpty()) {
        const CSize size = pDC->GetTextExtent(description);
        CRect dr = r;
        // A long appointment's description is centred if it fits. If a timed one does not fit
        // beside the times and the box is more than two lines high, it drops to the line below,
        // starting next to the strip again.
        if (bLong && size.cx < r.Width()) {
            dr.left = r.left + (r.Width() - size.cx) / 2;
        } else if (bShowTimes && r.Width() < size.cx + 4 * sx && 2 * size.cy < r.Height()) {
            dr.left = piece.left + 7 * sx;
            dr.OffsetRect(0, size.cy);
        }
        dr = CRect(dr.left + 4 * sx, dr.top + sy, dr.right - sx, dr.bottom);
        pDC->DrawText(description, dr, DT_NOPREFIX);
    }

    // The strip and the time text moved r.left inwards; the frame has to go round the whole piece.
    if (!bLong) r.left = piece.left;
    DrawPieceFrame(pDC, r, border, bLong);
    // penLine is a local object and must be deselected before it is destroyed.
    pDC->SelectObject(pOldPen);
    pDC->SetTextColor(clrOldText);
}
