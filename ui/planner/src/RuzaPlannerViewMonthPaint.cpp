// The month view's painting: the week bar, the grid and the day cells with
// their captions, the header of day names, then the appointments and the
// down icons.
#include "ui/planner/RuzaPlannerViewMonth.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

namespace {
// The order of the tests matters: GetSafeHdc is asked only once pDC is known not to be NULL.
BOOL RuzaMonthPaintUsable(CDC* pDC) { return pDC != NULL && pDC->GetSafeHdc() != NULL; }

void RuzaMonthLine(CDC* pDC, int x0, int y0, int x1, int y1) {
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

CString RuzaMonthFormat(const COleDateTime& date, const CString& picture) {
    CString text;
    CRuzaPlannerView::FormatDate(date, text, picture);
    return text;
}

// The width depends on the font selected into pDC at the moment of the call, so callers select
// theirs first.
int RuzaMonthTextWidth(CDC* pDC, const CString& text) {
    SIZE size = {};
    ::GetTextExtentPoint32W(pDC->GetSafeHdc(), text, text.GetLength(), &size);
    return size.cx;
}
}  // namespace

// Later parts paint over earlier ones: the day cells go down before the day names, and the
// appointments and icons come last. Without a usable DC nothing happens, not even the tooltip
// update.
void CRuzaPlannerViewMonth::OnPaint(CDC* pDC, const CRect& rectClient) {
    if (!RuzaMonthPaintUsable(pDC)) return;
    if (m_nWeekBarWidth > 0) {
        CRect bar = rectClient;
        bar.right = rectClient.left + m_nWeekBarWidth;
        OnDrawWeekBar(pDC, bar);
    }
    OnDrawClient(pDC, m_rectApps);
    if (m_nHeaderHeight > 0) {
        CRect header = rectClient;
        header.left = m_rectApps.left;
        header.bottom = rectClient.top + m_nHeaderHeight;
        OnDrawDayNames(pDC, header);
    }
    OnDrawAppointments(pDC, CRect(0, 0, 0, 0), COleDateTime(0.0));
    OnDrawUpDownIcons(pDC);
    UpdateToolTipsIfNeeded();
}

// Tries a picture, measures it in the font selected in pDC and falls back to a shorter one. In a
// day-first locale the full caption for 1 January 2024 is "1 January 2024", then "1 Jan 24"; the
// compact one goes from "1 Jan 24" to "1 Jan" to "1". bFirst makes the first cell name its month
// even when the view starts in mid-month.
CString CRuzaPlannerViewMonth::GetCellCaption(CDC* pDC, const CRect& cell, const COleDateTime& date, BOOL bFirst,
                                              BOOL bCompact) const {
    const BOOL dayFirst = IsLocaleDayFirst();
    const BOOL monthStart = bFirst || date.GetDay() == 1;
    const BOOL yearStart = date.GetDay() == 1 && date.GetMonth() == 1;
    const int room = cell.right - cell.left - 4;
    auto tooWide = [&](const CString& text) { return RuzaMonthTextWidth(pDC, text) > room; };
    CString picture = _T("d");
    BOOL year = FALSE;
    if (!bCompact) {
        if (monthStart) picture = dayFirst ? _T("d MMMM") : _T("MMMM d");
        if (yearStart) {
            picture += _T(" yyyy");
            year = TRUE;
        }
        // Any caption too wide for the cell, even the day alone, takes the
        // short month (as the layer always did).
        if (tooWide(RuzaMonthFormat(date, picture))) {
            picture = dayFirst ? _T("d MMM") : _T("MMM d");
            if (year) picture += _T(" yy");
        }
        return RuzaMonthFormat(date, picture);
    }
    if (monthStart) picture = dayFirst ? _T("d MMM") : _T("MMM d");
    if (yearStart) {
        picture += _T(" yy");
        year = TRUE;
    }
    // An ordinary month start drops straight to the day, while 1 January first tries losing just
    // its year. The bare day is the last resort, whatever its width.
    if (tooWide(RuzaMonthFormat(date, picture))) {
        picture = _T("d");
        if (year) {
            picture = dayFirst ? _T("d MMM") : _T("MMM d");
            if (tooWide(RuzaMonthFormat(date, picture))) picture = _T("d");
        }
    }
    return RuzaMonthFormat(date, picture);
}

// Draws the grid, then fills the cells day by day. m_ViewRects must hold exactly one rectangle per
// day and at least a week of them, because the indexes below run by sevens without further checks;
// otherwise nothing is drawn.
void CRuzaPlannerViewMonth::OnDrawClient(CDC* pDC, const CRect& rect) {
    const int days = GetViewDuration();
    if (!RuzaMonthPaintUsable(pDC) || m_pPlanner == NULL || m_ViewRects.GetSize() != days || days < 7) return;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const COleDateTime today = RuzaPlannerDateOnly(COleDateTime::GetCurrentTime());
    const int weeks = days / 7;

    // The grid: a line left of each column (of the first too with the week
    // bar), below each week row and between a compressed Saturday and Sunday.
    CPen pen(PS_SOLID, 0, vm->GetPlannerGridLineColor(this));
    CPen* pOldPen = pDC->SelectObject(&pen);
    // Finds the Saturday of a compressed weekend by its shape: it shares a column with Sunday, so
    // their right edges are equal. In a week starting on Monday, index 6 matches index 5 and k0
    // becomes 5.
    int k0 = 0;
    for (int k = 1; k < 7; ++k) {
        if (m_ViewRects[k].right == m_ViewRects[k - 1].right) {
            k0 = k - 1;
            break;
        }
    }
    for (int c = m_nWeekBarWidth > 0 ? 0 : 1; c < 7; ++c)
        RuzaMonthLine(pDC, m_ViewRects[c].left - 1, rect.top, m_ViewRects[c].left - 1, rect.bottom);
    for (int i = 0; i < weeks; ++i) {
        const int y = m_ViewRects[7 * i + 6].bottom;
        RuzaMonthLine(pDC, rect.left, y, rect.right, y);
        if (m_bCompressWeekend) {
            const CRect& sat = m_ViewRects[7 * i + k0];
            RuzaMonthLine(pDC, sat.left, sat.bottom, sat.right, sat.bottom);
        }
    }
    // A pen cannot be deleted while it is selected into a DC, so the old one returns before pen is
    // destroyed.
    pDC->SelectObject(pOldPen);

    const DWORD flags = m_pPlanner->GetDrawFlags();
    const BOOL compact = (flags & DrawShortCaptions) != 0;
    // Selected before the loop because GetCellCaption measures with the current font. NULL means
    // there is no font to restore.
    HFONT hOldFont = (flags & DrawCaptionBold) != 0 ? SelectFont(pDC, TRUE) : NULL;
    const COleDateTime rangeStart = RuzaPlannerDateOnly(m_DateStart);
    const int H = m_nRowHeight;
    for (int n = 0; n < 7 * weeks; ++n) {
        const COleDateTime d = rangeStart + COleDateTimeSpan(n, 0, 0, 0);
        const CRect& cell = m_ViewRects[n];
        const BOOL isToday = IsOneDay(d, today);
        const BOOL isSelected = IsDateInSelection(d);
        vm->OnBeginPlannerDraw(pDC, this, isToday, isSelected);
        // Days of odd and of even months are filled apart.
        OnFillPlanner(pDC, cell, d.GetMonth() % 2);
        CRect caption = cell;
        caption.bottom = cell.top + 1 + H;
        const CString text = GetCellCaption(pDC, cell, d, n == 0, compact);
        if (isToday) caption.bottom--;
        // Day cells use option 0, day names 1. The fill returns the text colour, so it has to come
        // before the text.
        vm->SetPlannerDrawOption(0);
        const COLORREF colour = OnFillCaption(pDC, caption, isToday, isSelected, FALSE);
        OnDrawCaptionText(pDC, caption, text, colour, compact ? DT_LEFT : DT_RIGHT, isToday && isSelected);
    }
    if (hOldFont != NULL) ::SelectObject(pDC->GetSafeHdc(), hOldFont);
}

// Fills the header, then places dividers at the column ends. With a header from 0 to 699 and items
// of 99, they start at 98, 198 and so on to 598; the next, 698, is past the limit of 695, so none
// follows the last column.
void CRuzaPlannerViewMonth::OnDrawHeader(CDC* pDC, const CRect& rect, int nItemWidth) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    vm->OnFillPlannerHeaderItem(pDC, this, rect);
    // Our own: no dividers without a positive step (a tiny control's
    // cells), which would never leave the header.
    if (nItemWidth + 1 < 1) return;
    CRect r = rect;
    r.right = rect.left + nItemWidth;
    r.DeflateRect(1, 0);
    // The columns are one grid line apart.
    while (r.right < rect.right - 4) {
        vm->OnDrawPlannerHeaderItemBorder(pDC, this, CRect(r.right, r.top + 2, r.right + 2, r.bottom - 2));
        r.OffsetRect(nItemWidth + 1, 0);
    }
}

// Uses the first cell's width for the whole row and steps by one more, in line with the grid. The
// names are formatted from real dates, beginning with the one GetFirstWeekDay gives for m_Date.
void CRuzaPlannerViewMonth::OnDrawDayNames(CDC* pDC, const CRect& rectHeader) {
    if (!RuzaMonthPaintUsable(pDC) || m_ViewRects.GetSize() == 0) return;
    const int w = m_ViewRects[0].Width();
    OnDrawHeader(pDC, rectHeader, w);
    CRect r = rectHeader;
    r.right = r.left + w;
    COleDateTime d = GetFirstWeekDay(m_Date, CRuzaPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
    const int columns = m_bCompressWeekend ? 6 : 7;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    for (int c = 0; c < columns; ++c) {
        CString name;
        // GetDayOfWeek counts from 1 for Sunday, so 7 is Saturday. The shared column gets both
        // names, such as Sat/Sun, and the date moves two days so that six columns cover the week.
        if (m_bCompressWeekend && d.GetDayOfWeek() == 7) {
            name = RuzaMonthFormat(d, _T("ddd")) + _T("/") + RuzaMonthFormat(d + COleDateTimeSpan(1, 0, 0, 0), _T("ddd"));
            d += COleDateTimeSpan(2, 0, 0, 0);
        } else {
            name = RuzaMonthFormat(d, m_strCaptionFormat);
            d += COleDateTimeSpan(1, 0, 0, 0);
        }
        vm->SetPlannerDrawOption(1);
        const COLORREF colour = OnFillCaption(pDC, r, FALSE, FALSE, FALSE);
        OnDrawCaptionText(pDC, r, name, colour, DT_CENTER, FALSE);
        r.OffsetRect(w + 1, 0);
    }
}

// Writes a week's date range along its bar. Day first, that reads "1 - 7 Jan" or, across two
// months, "29 Jan - 4 Feb"; month first, "Jan 1 - 7" or "Jan 29 - Feb 4".
void CRuzaPlannerViewMonth::OnDrawWeekBar(CDC* pDC, const CRect& rectBar) {
    if (!RuzaMonthPaintUsable(pDC) || rectBar.IsRectEmpty()) return;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    vm->SetPlannerDrawOption(0);
    vm->OnFillPlannerWeekBar(pDC, this, rectBar);
    const COLORREF frame = vm->GetPlannerGridLineColor(this);

    // The month's short name, or its number with the date separator when
    // the sample range would not fit the first week's bar.
    CString month = _T("MMM"), separator = _T(" ");
    {
        HFONT hOld = (HFONT)::SelectObject(pDC->GetSafeHdc(), GetFont(FALSE));
        const int sample = RuzaMonthTextWidth(pDC, _T("AAA 00 - AAA 00"));
        ::SelectObject(pDC->GetSafeHdc(), hOld);
        // Text runs along the bar, so its width is held against the bar's height: a sample 100
        // wide needs 150. The first bar decides for the others, which keeps one format throughout.
        if (m_WeekBarRects.GetSize() > 0 && sample * 1.5 > m_WeekBarRects[0].Height()) {
            month = _T("M");
            separator = GetLocaleDateSeparator();
        }
    }
    CString firstDay, lastDay, eitherDay;
    if (IsLocaleDayFirst()) {
        firstDay = _T("d");
        lastDay = eitherDay = _T("d") + separator + month;
    } else {
        firstDay = eitherDay = month + separator + _T("d");
        lastDay = _T("d");
    }

    const COLORREF oldText = pDC->GetTextColor();
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    // Our own: the layer's default vertical font runs downwards, out of the
    // bar from where the text starts; without a vertical font of the view's
    // own the layer's upward one is taken.
    HFONT hVertical = GetVerticalFont();
    if (m_FontVert.GetSafeHandle() == NULL && GetGlobalData().fontVerticalCaption.GetSafeHandle() != NULL)
        hVertical = (HFONT)GetGlobalData().fontVerticalCaption.GetSafeHandle();
    HFONT hOldFont = (HFONT)::SelectObject(pDC->GetSafeHdc(), hVertical);
    COleDateTime d1 = RuzaPlannerDateOnly(m_DateStart);
    for (INT_PTR i = 0; i < m_WeekBarRects.GetSize(); ++i, d1 += COleDateTimeSpan(7, 0, 0, 0)) {
        CRect b = m_WeekBarRects[i];
        // An empty bar is skipped, yet the loop header still advances d1, so later bars keep their
        // own weeks.
        if (b.top >= b.bottom) continue;
        const COleDateTime d2 = d1 + COleDateTimeSpan(6, 0, 0, 0);
        pDC->SetTextColor(vm->OnFillPlannerCaption(pDC, this, b, FALSE, FALSE, TRUE, FALSE));
        // Draw3dRect changes the DC's background colour as it fills its edges, hence the save and
        // restore.
        const COLORREF oldBack = pDC->GetBkColor();
        pDC->Draw3dRect(b, frame, frame);
        pDC->SetBkColor(oldBack);
        b.DeflateRect(1, 1);
        const BOOL oneMonth = d1.GetMonth() == d2.GetMonth();
        const CString text = RuzaMonthFormat(d1, oneMonth ? firstDay : eitherDay) + _T(" - ") +
                             RuzaMonthFormat(d2, oneMonth ? lastDay : eitherDay);
        SIZE extent = {};
        ::GetTextExtentPoint32W(pDC->GetSafeHdc(), text, text.GetLength(), &extent);
        // Written bottom to top from (left, top), centred in the bar.
        const int left = b.left + (b.Width() - extent.cy + 1) / 2;
        // Text too long for the bar starts at the bottom edge and is clipped at the top. Otherwise
        // half the slack stays below: in a bar 100 high, text 60 long starts 20 above the bottom.
        int top = b.bottom;
        if (extent.cx < b.Height()) top = b.bottom - (b.Height() - extent.cx + 1) / 2;
        pDC->ExtTextOut(left, top, ETO_CLIPPED, b, text, NULL);
    }
    ::SelectObject(pDC->GetSafeHdc(), hOldFont);
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldText);
}
