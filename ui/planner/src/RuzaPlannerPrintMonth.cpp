/*
 * Lays out and prints a grid of whole weeks with weekday names above it and an optional bar of
 * week ranges on the left. SetDate settles the range, AdjustPageRect cuts the strips off the page,
 * AdjustRects builds one cell per day and AdjustAppointments places the appointments as lines in
 * those cells. OnPrint then draws from these results. The index of a cell in m_Rects is the number
 * of days after m_DateStart, and the drawing code relies on that. With compressed weekends,
 * Saturday and Sunday share one column, Saturday on top.
 */
#include "ui/planner/RuzaPlannerPrintMonth.h"

#include "afx/docview.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerView.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CRuzaPlannerPrintMonth, CRuzaPlannerPrint)

CRuzaPlannerPrintMonth::CRuzaPlannerPrintMonth() = default;
CRuzaPlannerPrintMonth::~CRuzaPlannerPrintMonth() = default;

COleDateTime CRuzaPlannerPrintMonth::GetFirstWeekDay(const COleDateTime& date, int nFirstDay) const {
    // Day numbers start with 1 for Sunday. A compressed weekend needs Saturday directly followed
    // by Sunday within one row, so a week starting on Sunday is moved to start on Monday.
    if (IsCompressWeekend() && nFirstDay == 1) nFirstDay = 2;
    return GetWeekStart(date, nFirstDay);
}

void CRuzaPlannerPrintMonth::SetDate(const COleDateTime& date) {
    const COleDateTime zero(0.0);
    // A range that is already set and covers two weeks or more is kept as it is; date then has no
    // effect on it.
    if (!OleDateTimeEquals(m_DateStart, zero) && !OleDateTimeEquals(m_DateEnd, zero) && GetViewDuration() >= 14) return;
    const COleDateTime first = RuzaPlannerMakeDate(date.GetYear(), date.GetMonth(), 1);
    m_DateStart = GetFirstWeekDay(first, CRuzaPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
    // Five full weeks, ending one second before midnight. For 15 May 2024 with weeks from Sunday,
    // 1 May is a Wednesday, so the range runs from 28 April to 1 June 23:59:59.
    m_DateEnd = m_DateStart + COleDateTimeSpan(34, 23, 59, 59);
}

void CRuzaPlannerPrintMonth::GetCaptionFormatStrings(CStringArray& formats) {
    formats.RemoveAll();
    // Ordered from the longest form to the shortest.
    formats.Add(_T("dddd"));
    formats.Add(_T("ddd"));
}

CString CRuzaPlannerPrintMonth::GetPageHeaderText() const {
    COleDateTime s = m_DateStart, f = m_DateEnd;
    const COleDateTimeSpan week(7, 0, 0, 0);
    // A first or last week that only touches a neighbouring month does not count for the title.
    // From 28 April to 1 June, a week forward gives 5 May and a week back gives 25 May, so the
    // title is the single month of May.
    if ((s + week).GetMonth() != s.GetMonth()) s += week;
    if ((f - week).GetMonth() != f.GetMonth()) f -= week;
    CString text = FormatDate(s, _T("MMMM yyyy"));
    if (s.GetMonth() != f.GetMonth()) text += _T(" -\r") + FormatDate(f, _T("MMMM yyyy"));
    return text;
}

// Takes the strips for the weekday names and the week bar out of the page. OnPrint finds them
// again above and to the left of m_rectPage through the two stored sizes, so these must match what
// is cut off here.
void CRuzaPlannerPrintMonth::AdjustPageRect(CDC*, CRect& page) {
    m_nHeaderHeight = m_nCaptionHeight;
    m_nWeekBarWidth = (m_dwDrawFlags & FlagWeekBar) ? m_nCaptionHeight : 0;
    page.left += m_nWeekBarWidth;
    page.top += m_nHeaderHeight;
}

void CRuzaPlannerPrintMonth::AdjustRects() {
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy;
    const int nWeeks = std::max(1, GetViewDuration() / 7);
    const BOOL bCompress = IsCompressWeekend();
    // One device unit is kept free after each column and row for the separating line. A page 700
    // wide with seven columns and sx 1 gives cells of 99 at a pitch of 100.
    const int nColumn = RoundToInt(m_rectPage.Width() / (bCompress ? 6.0 : 7.0)) - sx;
    const int nRow = RoundToInt((double)m_rectPage.Height() / nWeeks) - sy;
    int nFirst = CRuzaPlannerManagerCtrl::GetFirstDayOfWeek();
    // Same shift from Sunday to Monday as in GetFirstWeekDay; the two must agree or the cells
    // would belong to other dates.
    if (bCompress && nFirst == 0) nFirst = 1;
    for (int i = 0; i < nWeeks; ++i) {
        const int nTop = m_rectPage.top + i * (nRow + sy);
        // The last row runs to the page bottom and so takes up what rounding left over.
        CRect cell(m_rectPage.left, nTop, m_rectPage.left + nColumn, i == nWeeks - 1 ? m_rectPage.bottom : nTop + nRow);
        const int nRowTop = cell.top, nRowBottom = cell.bottom;
        for (int j = 0; j < 7; ++j) {
            // Gives -1 for Saturday and 0 for the Sunday after it. With weeks from Monday (nFirst
            // 1), j = 5 gives -1 and j = 6 gives 0.
            const int g = nFirst + j - 7;
            if (bCompress) {
                if (g == -1) {
                    if (j == 5) cell.right = m_rectPage.right;
                    // Saturday gets the upper half of the row. The cell is not moved sideways
                    // afterwards, so Sunday lands in the same column.
                    cell.bottom = cell.top + nRow / 2;
                } else if (g == 0) {
                    cell.top = cell.bottom + sy;
                    cell.bottom = nRowBottom;
                } else {
                    // If the weekend is not at the end of the row, the days after it need the full
                    // height again; Sunday has already restored the bottom.
                    cell.top = nRowTop;
                }
            } else if (j == 6) {
                cell.right = m_rectPage.right;
            }
            m_Rects.Add(cell);
            // Sunday shares the compressed Saturday's column.
            if (!(bCompress && g == -1)) cell.OffsetRect(nColumn + sx, 0);
        }
    }
}

// Gives each appointment a print rectangle for each day it covers, working day by day. It needs
// one cell per day and does nothing otherwise. Within a day an appointment takes the first free
// line, except that a long one continuing from the day before stays at its earlier height, so that
// its bar runs straight across the cells.
void CRuzaPlannerPrintMonth::AdjustAppointments() {
    const int nDays = GetViewDuration();
    if (m_Apps.GetSize() == 0 || m_Rects.GetSize() != nDays) return;
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy, H = m_nCaptionHeight;
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i)
        if (m_Apps[i] != NULL) m_Apps[i]->ResetPrint();
    // Height of one line with its spacing; at least 1 because it is a divisor further down.
    const int nStep = std::max(1, H + 2 * sy);
    for (int j = 0; j < nDays; ++j) {
        const COleDateTime d = DayAfter(m_DateStart, j);
        const CRect c = m_Rects[j];
        const CRect area(c.left + sx, c.top + H + 2 * sy, c.right - sx, c.bottom);
        // An equal top means that the previous day lies in the same row, so a bar can continue. An
        // equal top with another bottom marks the step from a full cell to a halved Saturday.
        const BOOL bSameTop = j == 0 || c.top == m_Rects[j - 1].top;
        const BOOL bSameBottom = j == 0 || c.bottom == m_Rects[j - 1].bottom;
        std::vector<bool> used;
        size_t nFree = 0;
        for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
            CRuzaAppointment* pApp = m_Apps[i];
            if (pApp == NULL || !CRuzaPlannerView::IsAppointmentInDate(pApp, d)) continue;
            while (nFree < used.size() && used[nFree]) ++nFree;
            const int nTop = area.top + (int)nFree * nStep;
            CRect r(area.left, nTop, area.right, nTop + H);
            const BOOL bLong = IsLong(pApp);
            if (j > 0 && bSameTop && bLong && pApp->GetDSPrint().GetCount() > 0) {
                // A bar continuing from the previous day keeps its line.
                const CRect p = pApp->GetRectPrint(DayAfter(m_DateStart, j - 1));
                if (!p.IsRectEmpty() && p.top != r.top) {
                    r.top = p.top;
                    r.bottom = p.bottom;
                }
            }
            // The piece for this day must stand alone when the cell height changes from the day
            // before, or when a short appointment crosses midnight, for example from 23:00 to
            // 01:00.
            const BOOL bSeparate = (bSameTop && !bSameBottom) || (!bLong && !IsOneDay(pApp->GetStart(), pApp->GetFinish()));
            if (bSeparate && pApp->GetDSPrint().GetCount() > 0) {
                CRect ri;
                ri.IntersectRect(r, c);
                if (ri.Height() < r.Height() || ri.bottom >= area.bottom || !bLong) {
                    // Not merged with the previous day's piece.
                    CRect moved = r;
                    moved.OffsetRect(0, sy);
                    // Stored first one unit lower, so that its top differs from the previous day's
                    // piece; the call further down then gives the day its real rectangle.
                    pApp->SetRectPrint(moved, d);
                }
            }
            pApp->SetRectPrint(r, d);
            const int nLine = (r.top - area.top) / nStep;
            if (nLine >= 0) {
                if ((size_t)nLine >= used.size()) used.resize((size_t)nLine + 1, false);
                used[(size_t)nLine] = true;
            }
        }
        CheckVisibleAppointments(d, area, TRUE);
    }
}

void CRuzaPlannerPrintMonth::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    CRuzaPlannerPrint::OnPrint(pDC, pInfo);
    if (pDC == NULL || pInfo == NULL) return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    if (m_nWeekBarWidth != 0)
        OnDrawWeekBar(pDC, CRect(m_rectPage.left - m_nWeekBarWidth, m_rectPage.top, m_rectPage.left, m_rectPage.bottom));
    CFont* pOldFont = pDC->SelectObject(&m_Font);
    OnDrawClient(pDC);
    // The frame is widened upwards over the weekday names but leaves the week bar outside.
    CRect frame = m_rectPage;
    if (m_nHeaderHeight != 0) {
        const CRect r(m_rectPage.left, m_rectPage.top - m_nHeaderHeight, m_rectPage.right, m_rectPage.top);
        OnDrawHeader(pDC, r);
        frame.top = r.top;
    }
    OnDrawAppointments(pDC, CRect(0, 0, 0, 0), COleDateTime(0.0));
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
    DrawPageFrame(pDC, frame);
}

void CRuzaPlannerPrintMonth::OnDrawClient(CDC* pDC) {
    const int nDays = GetViewDuration();
    if (m_Rects.GetSize() != nDays || nDays < 7) return;
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy, H = m_nCaptionHeight;
    const BOOL bCompress = IsCompressWeekend();
    CPen* pOldPen = pDC->SelectObject(&m_penBlack);
    // Two neighbouring days with the same right edge are the stacked weekend; nSat becomes the
    // index of the upper one within each week.
    int nSat = 0;
    for (int b = 1; b <= 6; ++b)
        if (m_Rects[b - 1].right == m_Rects[b].right) {
            nSat = b - 1;
            break;
        }
    for (int b = 1; b <= 6; ++b) {
        pDC->MoveTo(m_Rects[b].left - sx, m_rectPage.top);
        pDC->LineTo(m_Rects[b].left - sx, m_rectPage.bottom);
    }
    for (int i = 0; i < nDays / 7; ++i) {
        const int y = m_Rects[i * 7 + 6].bottom;
        pDC->MoveTo(m_rectPage.left, y);
        pDC->LineTo(m_rectPage.right, y);
        if (bCompress) {
            const CRect& sat = m_Rects[i * 7 + nSat];
            pDC->MoveTo(sat.left, sat.bottom);
            pDC->LineTo(sat.right, sat.bottom);
        }
    }
    pDC->SelectObject(pOldPen);

    CFont* pOldFont = (m_dwDrawFlags & FlagBoldCaptions) ? pDC->SelectObject(&m_FontBold) : NULL;
    const BOOL bDayFirst = IsLocaleDayFirst();
    const BOOL bCompact = (m_dwDrawFlags & FlagCompactCaptions) != 0;
    for (int j = 0; j < nDays; ++j) {
        const CRect c = m_Rects[j];
        // A cell too low to hold a caption gets none.
        if (c.bottom + 2 * sy - c.top < H) continue;
        const COleDateTime d = DayAfter(m_DateStart, j);
        const CRect rectCaption(c.left, c.top, c.right, c.top + H + sy);
        const int nRoom = c.Width() - 4;
        auto fits = [&](const CString& t) { return pDC->GetTextExtent(t).cx <= nRoom; };
        CString text = FormatDate(d, _T("d"));
        // The first cell and the first day of each month also name the month; 1 January adds the
        // year. Other days show just their number.
        if (j == 0 || d.GetDay() == 1) {
            const BOOL bNewYear = d.GetDay() == 1 && d.GetMonth() == 1;
            const CString shortPicture = bDayFirst ? _T("d MMM") : _T("MMM d");
            if (bCompact) {
                text = FormatDate(d, shortPicture + (bNewYear ? _T(" yy") : _T("")));
                if (!fits(text)) {
                    // Too wide in compact mode: an ordinary date drops to the day number, while 1
                    // January first loses the year and then, if still too wide, the month.
                    text = bNewYear ? FormatDate(d, shortPicture) : FormatDate(d, _T("d"));
                    if (bNewYear && !fits(text)) text = FormatDate(d, _T("d"));
                }
            } else {
                const CString longPicture = bDayFirst ? _T("d MMMM") : _T("MMMM d");
                text = FormatDate(d, longPicture + (bNewYear ? _T(" yyyy") : _T("")));
                // The long form falls back to the short one, without another width test: 1 January
                // 2025 becomes 1 Jan 25.
                if (!fits(text)) text = FormatDate(d, shortPicture + (bNewYear ? _T(" yy") : _T("")));
            }
        }
        // Days outside the month of m_Date get the darker caption brush.
        const BOOL bThisMonth = d.GetMonth() == m_Date.GetMonth() && d.GetYear() == m_Date.GetYear();
        OnDrawCaptionText(pDC, rectCaption, text, FALSE, TRUE, bThisMonth ? &m_brGray : &m_brDarkGray);
    }
    if (pOldFont != NULL) pDC->SelectObject(pOldFont);
}

void CRuzaPlannerPrintMonth::OnDrawHeader(CDC* pDC, const CRect& rect) {
    if (m_Rects.GetSize() == 0) return;
    const int sx = m_sizePixel.cx;
    const int w = m_Rects[0].Width();
    CRuzaPlannerPrint::OnDrawHeader(pDC, rect, w);
    const BOOL bCompress = IsCompressWeekend();
    // The names follow the cells: the range may start on another day than
    // the first day of the week gives (picked before the weekend setting).
    COleDateTime d = m_DateStart;
    CRect r(rect.left, rect.top, rect.left + w, rect.bottom);
    for (int k = 0; k < (bCompress ? 6 : 7); ++k) {
        CString name;
        // Saturday is day 7. The shared column names both days and uses up two dates, so six
        // columns still cover the seven days.
        if (bCompress && d.GetDayOfWeek() == 7) {
            name = FormatDate(d, _T("ddd")) + _T("/") + FormatDate(d + COleDateTimeSpan(1, 0, 0, 0), _T("ddd"));
            d += COleDateTimeSpan(2, 0, 0, 0);
        } else {
            name = FormatDate(d, m_strCaptionFormat);
            d += COleDateTimeSpan(1, 0, 0, 0);
        }
        OnDrawCaptionText(pDC, r, name, TRUE, TRUE, &m_brGray);
        r.OffsetRect(w + sx, 0);
    }
}

// Writes the date range of each week sideways in the left strip, next to one representative cell
// per row.
void CRuzaPlannerPrintMonth::OnDrawWeekBar(CDC* pDC, const CRect& rect) {
    if (rect.IsRectEmpty() || m_Rects.GetSize() < 7) return;
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy, H = m_nCaptionHeight;
    CString month = _T("MMM"), separator = _T(" ");
    CFont* pOldFont = pDC->SelectObject(&m_Font);
    const int W = pDC->GetTextExtent(_T("AAA 00 - AAA 00")).cx;
    // If a typical range with month names would fill more than two thirds of the room below the
    // caption, month numbers with the locale's date separator are used instead.
    if (1.5 * W > m_Rects[0].bottom - (m_Rects[0].top + H + sy)) {
        month = _T("M");
        separator = GetLocaleDateSeparator();
    }
    CString formats[3];
    if (IsLocaleDayFirst()) {
        // Index 0 is the first date and 1 the last when both lie in one month; index 2 serves both
        // dates otherwise. Day first gives 5 - 11 May or 28 Apr - 4 May, month first gives May 5 -
        // 11 or Apr 28 - May 4.
        formats[0] = _T("d");
        formats[1] = formats[2] = _T("d") + separator + month;
    } else {
        formats[0] = formats[2] = month + separator + _T("d");
        formats[1] = _T("d");
    }
    const COLORREF clrOld = pDC->SetTextColor(m_clrText);
    pDC->SelectObject(&m_FontVert);
    CPen* pOldPen = pDC->SelectObject(&m_penBlack);
    COleDateTime d1 = m_DateStart, d2 = m_DateStart + COleDateTimeSpan(6, 0, 0, 0);
    // When the week begins with the stacked weekend, cells 0 and 1 are only half as high, so the
    // first full cell, number 2, is used for the row.
    INT_PTR idx = IsCompressWeekend() && m_Rects[0].top != m_Rects[1].top ? 2 : 0;
    for (; idx < m_Rects.GetSize(); idx += 7) {
        const CRect c = m_Rects[idx];
        CRect r(rect.left - sy, c.top + H + sy, rect.right, c.bottom);
        if (r.top < r.bottom) {
            pDC->FillRect(r, &m_brGray);
            pDC->MoveTo(r.right, r.top);
            pDC->LineTo(r.left, r.top);
            pDC->LineTo(r.left, r.bottom);
            pDC->LineTo(r.right, r.bottom);
            r.DeflateRect(sx, sy);
            const BOOL bOneMonth = d1.GetMonth() == d2.GetMonth();
            const CString text = FormatDate(d1, bOneMonth ? formats[0] : formats[2]) + _T(" - ") +
                                 FormatDate(d2, bOneMonth ? formats[1] : formats[2]);
            const CSize size = pDC->GetTextExtent(text);
            // Upwards from the bottom: the rectangle's top lies below its bottom.
            CRect tr;
            tr.left = r.left + (r.right + sx - r.left - size.cy) / 2;
            tr.right = r.right;
            tr.top = r.bottom;
            tr.bottom = r.top;
            // Centres the text along the strip if it fits. From top 100 to bottom 300 with sy 1
            // and a text 120 long, the start is 300 - 81 / 2 = 260, and the text ends 40 below the
            // top.
            if (size.cx < r.Height()) tr.top = r.bottom - (r.bottom + sy - r.top - size.cx) / 2;
            pDC->DrawText(text, tr, DT_SINGLELINE);
        }
        // The dates advance for each row even if its strip was too low to draw, so later labels
        // still match their rows.
        d1 += COleDateTimeSpan(7, 0, 0, 0);
        d2 += COleDateTimeSpan(7, 0, 0, 0);
    }
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(clrOld);
}
