/*
 * Shows the working days of one week by moving the range of the day view it derives from. SetDate
 * and OnActivate go back to Monday and take the number of days from the planner, or 5 without one.
 * Paging moves seven days whatever that length, so the start stays a Monday.
 */
#include "ui/planner/RuzaPlannerViewWorkWeek.h"

#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerViewWorkWeek, CRuzaPlannerViewDay)

CRuzaPlannerViewWorkWeek::CRuzaPlannerViewWorkWeek() { m_DateEnd = m_DateStart + COleDateTimeSpan(4, 23, 59, 59); }

int CRuzaPlannerViewWorkWeek::GetWorkWeekLength() const {
    return m_pPlanner != NULL ? m_pPlanner->GetWorkWeekLength() : 5;
}

COleDateTime CRuzaPlannerViewWorkWeek::CalculateDateStart(const COleDateTime& date) const {
    // Sunday is 1 and Monday 2, so Monday goes back 0 days, Wednesday 2 and Sunday 6; adding 7
    // keeps Sunday's result from being negative.
    return date - COleDateTimeSpan((date.GetDayOfWeek() - 2 + 7) % 7, 0, 0, 0);
}

void CRuzaPlannerViewWorkWeek::SetDate(const COleDateTime& date) {
    const COleDateTime d = RuzaPlannerDateOnly(date);
    m_DateStart = CalculateDateStart(d);
    m_DateEnd = m_DateStart + COleDateTimeSpan(GetWorkWeekLength() - 1, 23, 59, 59);
    CRuzaPlannerView::SetDate(d);
}

void CRuzaPlannerViewWorkWeek::OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOldView) {
    if (pOldView != NULL) m_Date = pOldView->GetDate();
    // Taken from the argument, since m_pPlanner may not be set until the base call below.
    const int length = pPlanner != NULL ? pPlanner->GetWorkWeekLength() : 5;
    m_DateStart = CalculateDateStart(RuzaPlannerDateOnly(m_Date));
    m_DateEnd = m_DateStart + COleDateTimeSpan(length - 1, 23, 59, 59);
    CRuzaPlannerView::OnActivate(pPlanner, NULL);
    if (m_pPlanner == NULL) return;
    const int m = GetMinutesPerRow();
    // Rounds down to the start of a row: with 30-minute rows, minute 45 gives 30, and the
    // selection ends at 59:59.
    const COleDateTime start = m_DateStart + COleDateTimeSpan(0, GetFirstViewHour(), (GetFirstViewMinute() / m) * m, 0);
    SetSelection(start, start + COleDateTimeSpan(0, 0, m - 1, 59), TRUE);
}

COleDateTime CRuzaPlannerViewWorkWeek::GetNextDateStart() const { return m_DateStart + COleDateTimeSpan(7, 0, 0, 0); }

COleDateTime CRuzaPlannerViewWorkWeek::GetPrevDateStart() const { return m_DateStart - COleDateTimeSpan(7, 0, 0, 0); }
