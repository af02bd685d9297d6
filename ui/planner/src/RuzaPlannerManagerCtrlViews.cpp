// The planner control's views, their type and dates, and its hours.
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "ui/controls/RuzaCalendar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointmentBaseMultiStorage.h"
#include "ui/planner/RuzaPlannerResourceInfo.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerView.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaPlannerViewMulti.h"
#include "ui/planner/RuzaPlannerViewWeek.h"
#include "ui/planner/RuzaPlannerViewWorkWeek.h"

#include <cmath>
#include <ctime>

namespace {
// 1 Sunday .. 7 Saturday; read from the locale by every construction.
int g_nRuzaPlannerFirstDayOfWeek = 1;

// Groups the types that carry a time-of-day selection: SetType and SetDateInterval move that
// selection across for them, and OnTimeChange reaches their views. Week and month are handled by
// whole days.
BOOL RuzaPlannerCtrlIsDayLike(int nType) {
    return nType == CRuzaPlannerManagerCtrl::TypeDay || nType == CRuzaPlannerManagerCtrl::TypeWorkWeek ||
           nType == CRuzaPlannerManagerCtrl::TypeMulti;
}

// COleDateTime arithmetic that leaves the calendar gives an invalid status instead of an error, so
// computed dates are tested with this before they are compared or handed to a view.
BOOL RuzaPlannerCtrlValid(const COleDateTime& date) { return date.GetStatus() == COleDateTime::valid; }

// The minutes of an hour.minutes value.
int RuzaPlannerCtrlMinutes(double value) {
    // The fraction is read as two decimal digits of minutes, not as a part of an hour: 8.30 is
    // half past eight, and 8.5 means 8:50.
    const double whole = std::floor(value);
    // The added 0.05 makes up for binary rounding before the cast cuts down: 17.15 leaves about
    // 14.9999999 here, which would become 14 without it and becomes 15 with it.
    return (int)((value - whole) * 100.0 + 0.05);
}

// hour.minutes inside one day: 0 <= value < 24, minutes below 60.
BOOL RuzaPlannerCtrlHourValue(double value) {
    // The range tests come first, so the minutes are cast to int for finite values inside the day
    // only. 8.75 fails because its 75 minutes are no clock time, and 24.0 fails too, so 23.59 is
    // the latest hour an interval can end on.
    return std::isfinite(value) && value >= 0.0 && value < 24.0 && RuzaPlannerCtrlMinutes(value) < 60;
}

// The date moved into the range a view may show.
COleDateTime RuzaPlannerCtrlClamp(const COleDateTime& date) {
    // Both limits may themselves be shown. The upper one carries 23:59:59, so a time during the
    // last day passes unchanged. The callers test the status first, because comparing an invalid
    // date says nothing about its place.
    const COleDateTime lo = CRuzaPlannerManagerCtrl::GetMinDate();
    const COleDateTime hi = CRuzaPlannerManagerCtrl::GetMaxDate();
    if (date < lo) return lo;
    if (date > hi) return hi;
    return date;
}
}  // namespace

// Stores the Sunday-based day plus one. The value is shared by the planner controls of the
// process, so reading the locale again changes the first day for those that already exist.
void CRuzaPlannerManagerCtrl::ReadLocaleFirstDayOfWeek() { g_nRuzaPlannerFirstDayOfWeek = GetLocaleFirstDayOfWeek(TRUE) + 1; }

// Takes the stored 1 to 7 back to 0 for Sunday up to 6 for Saturday. GetWeekStart is called with
// the 1 to 7 form, which is why its callers here add one again.
int CRuzaPlannerManagerCtrl::GetFirstDayOfWeek() { return g_nRuzaPlannerFirstDayOfWeek - 1; }

// Windows counts this setting from 0 for Monday to 6 for Sunday. With bSundayBased the answer is
// turned to 0 for Sunday: Monday gives (0 + 8) % 7 = 1 and Sunday gives (6 + 8) % 7 = 0.
int CRuzaPlannerManagerCtrl::GetLocaleFirstDayOfWeek(BOOL bSundayBased) {
    TCHAR text[10] = {};
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, text, 10);
    // The buffer starts zeroed, so a failed locale call leaves no digit and the week starts on
    // Monday.
    int n = (text[0] >= _T('0') && text[0] <= _T('9')) ? text[0] - _T('0') : 0;
    if (n > 6) n = 0;
    return bSundayBased ? (n + 8) % 7 : n;
}

// This and GetMaxDate are the ends of the range COleDateTime can hold. Adding days near either end
// can therefore produce an invalid date, which the callers have to test for.
COleDateTime CRuzaPlannerManagerCtrl::GetMinDate() { return COleDateTime(100, 1, 1, 0, 0, 0); }

COleDateTime CRuzaPlannerManagerCtrl::GetMaxDate() { return COleDateTime(9999, 12, 31, 23, 59, 59); }

// The views are not made here but in PreCreateWindow, which the framework calls on the way to
// creating the window. If a view cannot be made there, this call fails as well.
BOOL CRuzaPlannerManagerCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    const CString className = GetGlobalData().RegisterWindowClass(_T("RuzaPlannerManagerCtrl"));
    return CWnd::Create(className, _T(""), dwStyle, rect, pParentWnd, nID);
}

// The type values double as indexes into m_pViews. PreCreateWindow walks 0 to 4 and fails on a
// NULL class, so a new type needs a case here, a slot in the array and a wider bound in GetView.
CRuntimeClass* CRuzaPlannerManagerCtrl::GetViewClass(int nType) {
    switch (nType) {
        case TypeDay: return RUNTIME_CLASS(CRuzaPlannerViewDay);
        case TypeWorkWeek: return RUNTIME_CLASS(CRuzaPlannerViewWorkWeek);
        case TypeWeek: return RUNTIME_CLASS(CRuzaPlannerViewWeek);
        case TypeMonth: return RUNTIME_CLASS(CRuzaPlannerViewMonth);
        case TypeMulti: return RUNTIME_CLASS(CRuzaPlannerViewMulti);
        default: return NULL;
    }
}

// Returns a new view that the caller owns, or NULL when the type has no class or the class cannot
// create an object.
CRuzaPlannerView* CRuzaPlannerManagerCtrl::OnCreateView(int nType) {
    CRuntimeClass* pClass = GetViewClass(nType);
    // A view class whose drawing is still open has no creator: NULL.
    CObject* pObject = pClass != NULL ? pClass->CreateObject() : NULL;
    if (pObject == NULL) return NULL;
    // The cast below is unchecked, so an object of another class is deleted here rather than
    // passed on as a view.
    if (!pObject->IsKindOf(pClass)) {
        delete pObject;
        return NULL;
    }
    return static_cast<CRuzaPlannerView*>(pObject);
}

// NULL stands for a type out of range as well as for a slot not filled yet, so before creation
// each lookup gives NULL.
CRuzaPlannerView* CRuzaPlannerManagerCtrl::GetView(int nType) const {
    return nType >= 0 && nType < 5 ? m_pViews[nType] : NULL;
}

// The current view is told that it is being left while it still exists, and the pointer to it is
// cleared before the delete. Each slot is set to NULL through the reference, so a second call
// finds nothing to do.
void CRuzaPlannerManagerCtrl::DeleteViews() {
    for (CRuzaPlannerView*& pView : m_pViews) {
        if (pView == NULL) continue;
        if (pView == m_pCurrentView) {
            pView->OnDeactivate(this);
            m_pCurrentView = NULL;
        }
        delete pView;
        pView = NULL;
    }
}

BOOL CRuzaPlannerManagerCtrl::PreCreateWindow(CREATESTRUCT& cs) {
    // A second creation starts from fresh views.
    DeleteViews();
    // The five views are made up front and kept until DeleteViews, so SetType merely switches
    // between existing objects, and a view keeps its state while another one is shown.
    for (int nType = 0; nType < 5; ++nType) {
        m_pViews[nType] = OnCreateView(nType);
        if (m_pViews[nType] == NULL || !m_pViews[nType]->IsKindOf(GetViewClass(nType))) {
            // A failed creation keeps none of the views made so far.
            DeleteViews();
            return FALSE;
        }
    }
    // m_Type is not reset with the views, so a repeated creation comes up in the type that was set
    // last.
    m_pCurrentView = GetView(m_Type);
    if (m_pCurrentView == NULL) return FALSE;
    m_pCurrentView->OnActivate(this, NULL);
    // The local "now" (a test may set it), not the process clock.
    COleDateTime today = COleDateTime::GetCurrentTime();
    // A clock reading outside the calendar would leave the view without a usable date, so a fixed
    // valid day takes its place.
    if (!RuzaPlannerCtrlValid(today)) today = COleDateTime(2000, 1, 1, 0, 0, 0);
    m_pCurrentView->SetDate(today);
    // The date has to be set first, because the selection is worked out from the date the view
    // then reports. Start and end are equal: an empty selection at the first visible time.
    const COleDateTime t = GetFirstViewTime(m_pCurrentView->GetDate());
    m_pCurrentView->SetSelection(t, t, TRUE);
    return CRuzaWnd::PreCreateWindow(cs);
}

void CRuzaPlannerManagerCtrl::AdjustLayout(BOOL bRedraw) { AdjustViewLayout(bRedraw); }

// Calls the view's OnTimer directly, so a changed clock takes effect without waiting for the next
// timer message. Week and month views are left alone.
LRESULT CRuzaPlannerManagerCtrl::OnTimeChange(WPARAM, LPARAM) {
    if (m_pCurrentView != NULL && RuzaPlannerCtrlIsDayLike(m_Type)) m_pCurrentView->OnTimer(1974);
    return 0;
}

void CRuzaPlannerManagerCtrl::SetRedraw(BOOL bRedraw) {
    // WM_SETREDRAW needs a window. Without one this does nothing, which lets SetDate and
    // SetDateInterval call it without a test of their own.
    if (GetSafeHwnd() != NULL) SendMessage(WM_SETREDRAW, bRedraw, 0);
}

// ---------------------------------------------------------------- dates

COleDateTime CRuzaPlannerManagerCtrl::GetDate() const {
    // Without a view the date getters answer 0.0, which COleDateTime reads as 30 December 1899
    // with a valid status. Callers cannot tell the missing view from the status and have to test
    // for the view or for zero.
    return m_pCurrentView != NULL ? m_pCurrentView->GetDate() : COleDateTime(0.0);
}

COleDateTime CRuzaPlannerManagerCtrl::GetDateStart() const {
    return m_pCurrentView != NULL ? m_pCurrentView->GetDateStart() : COleDateTime(0.0);
}

COleDateTime CRuzaPlannerManagerCtrl::GetDateEnd() const {
    return m_pCurrentView != NULL ? m_pCurrentView->GetDateEnd() : COleDateTime(0.0);
}

int CRuzaPlannerManagerCtrl::GetViewDuration() const {
    // One day rather than zero when there is no view, so the result can still be used as the
    // length of a range.
    return m_pCurrentView != NULL ? m_pCurrentView->GetViewDuration() : 1;
}

COleDateTime CRuzaPlannerManagerCtrl::GetSelectionStart() const {
    return m_pCurrentView != NULL ? m_pCurrentView->GetSelectionStart() : COleDateTime(0.0);
}

COleDateTime CRuzaPlannerManagerCtrl::GetSelectionEnd() const {
    return m_pCurrentView != NULL ? m_pCurrentView->GetSelectionEnd() : COleDateTime(0.0);
}

// The first visible time of the given day, on which an empty selection is placed. An invalid date
// comes back as it is, so callers can test the result.
COleDateTime CRuzaPlannerManagerCtrl::GetFirstViewTime(const COleDateTime& date) const {
    const COleDateTime day = RuzaPlannerDateOnly(date);
    if (!RuzaPlannerCtrlValid(day)) return day;
    const int nStep = TimeDeltaToMinutes(m_nTimeDelta);
    // The minute is cut down to the start of its time step: with 30-minute steps a first minute of
    // 50 becomes 50 / 30 * 30 = 30. The test for a positive step also avoids a division by zero.
    const int nMinute = nStep > 0 ? GetFirstViewMinute() / nStep * nStep : GetFirstViewMinute();
    return day + COleDateTimeSpan(0, GetFirstViewHour(), nMinute, 0);
}

// The calendars are brought up to date before the notice goes out, so a handler that looks at them
// finds the new date. Notify comes last because a handler may destroy the control.
void CRuzaPlannerManagerCtrl::OnDateChanged() {
    UpdateCalendars(NULL);
    Notify(RUZA_PLANNER_DATE_CHANGED, 0, 0);
}

// Switches the shown view while keeping the current resource, the selected appointments and, among
// the day-like types, the selected time. Asking for the current type, an unknown type or a view
// not yet made changes nothing and sends no notice.
void CRuzaPlannerManagerCtrl::SetType(int nType, BOOL bRedraw) {
    if (nType == m_Type || nType < TypeDay || nType > TypeMulti) return;
    if (nType == TypeMulti && !m_bIsStorageMulti) return;
    CRuzaPlannerView* pNew = GetView(nType);
    if (pNew == NULL) return;
    // Calls below can run code outside the control that destroys its window or the object itself.
    // After such a call the guard is asked first, and on a negative answer no member may be
    // touched, not even to turn redrawing back on.
    const CRuzaWindowGuard guard(this);
    const BOOL bWindow = GetSafeHwnd() != NULL;
    if (bWindow) SetRedraw(FALSE);

    // The selections and the range are read before OnDeactivate, while the old view is still
    // current. They are copies, so later changes to the old view do not reach them.
    const std::vector<XSelectionKey> selection = GetSelectionKeys();
    CRuzaPlannerView* pOld = m_pCurrentView;
    const COleDateTime oldStart = pOld != NULL ? pOld->GetSelectionStart() : COleDateTime(0.0);
    const COleDateTime oldEnd = pOld != NULL ? pOld->GetSelectionEnd() : COleDateTime(0.0);
    const COleDateTime oldFirst = pOld != NULL ? pOld->GetDateStart() : COleDateTime(0.0);
    const COleDateTime oldLast = pOld != NULL ? pOld->GetDateEnd() : COleDateTime(0.0);
    const int nOldType = m_Type;
    const UINT nResource = GetCurrentResourceID();

    if (pOld != NULL) pOld->OnDeactivate(this);
    // The type and the view change together and before OnActivate, so code called back from there
    // does not find the new view under the old type.
    m_Type = (Type)nType;
    m_pCurrentView = pNew;
    SetCurrentResourceID(nResource, FALSE);
    pNew->OnActivate(this, pOld);
    if (!guard.IsAlive()) return;

    if (RuzaPlannerCtrlIsDayLike(nType)) {
        COleDateTime s = oldStart, e = oldEnd;
        const COleDateTime& first = pNew->GetDateStart();
        const COleDateTime& last = pNew->GetDateEnd();
        // An old selection survives only if both its ends lie in the range the new view shows.
        // Coming from the month with the 20th selected to a day view on the 1st, it shrinks to the
        // first visible time of the 1st. A week's selection is not taken over at all.
        if (nOldType == TypeWeek || s < first || s > last || e < first || e > last)
            s = e = GetFirstViewTime(first);
        // Between day and multi the old view's whole range is carried over, so three days shown
        // stay three days.
        if ((nOldType == TypeDay && nType == TypeMulti) || (nOldType == TypeMulti && nType == TypeDay))
            pNew->SetDateInterval(oldFirst, oldLast);
        pNew->SetSelection(s, e, FALSE);
    }
    RestoreAppointmentSelection(selection, FALSE);
    if (!guard.IsAlive()) return;
    if (bWindow) {
        // Redrawing must be on again before RedrawNow, since a window with redrawing off does not
        // paint.
        SetRedraw(TRUE);
        if (bRedraw) RedrawNow();
    }
    UpdateCalendarsSelection(NULL);
    UpdateCalendarsState(NULL);
    // The old type travels in wParam and the new one in lParam, the order in which
    // CRuzaPlannerManagerView hands them to OnTypeChanged. No member is used after this call, so
    // the handler may destroy the control.
    Notify(RUZA_PLANNER_TYPE_CHANGED, (WPARAM)nOldType, (LPARAM)nType);
}

// Puts the time of day and the length of an earlier selection on the view's present date: 9:00 to
// 10:30 stays 9:00 to 10:30 on the new day. The view's date must already be set when this is
// called.
void CRuzaPlannerManagerCtrl::MoveSelectionToDate(CRuzaPlannerView* pView, const COleDateTime& s,
                                                  const COleDateTime& e) {
    const COleDateTime day = pView->GetDate();
    // A selection may run backwards, with its start later than its end, so the length is taken
    // without its sign.
    const COleDateTimeSpan length(std::fabs((e - s).m_span));
    COleDateTime s2 = day + COleDateTimeSpan(0, s.GetHour(), s.GetMinute(), s.GetSecond());
    COleDateTime e2;
    if (s < e) {
        e2 = s2 + length;
    } else {
        // For a backwards selection s is the later end. From 11:00 back to 9:00, the end becomes
        // 11:00 on the new day and the start 9:00, so it comes out in forward order. Equal times
        // have length zero and stay equal.
        e2 = s2;
        s2 = s2 - length;
    }
    const COleDateTime& first = pView->GetDateStart();
    const COleDateTime& last = pView->GetDateEnd();
    // A date past either end of the calendar is outside the range too.
    if (!RuzaPlannerCtrlValid(s2) || !RuzaPlannerCtrlValid(e2) || s2 < first || s2 > last || e2 < first ||
        e2 > last) {
        // A selection that does not fit is not cut but replaced by an empty one at the first
        // visible time, on the day its start fell on or, if that is no valid date, on the view's
        // day.
        const COleDateTime t = GetFirstViewTime(RuzaPlannerCtrlValid(s2) ? s2 : day);
        s2 = e2 = t;
    }
    pView->SetSelection(s2, e2, FALSE);
}

// Moves the view to a day. Week and month select that whole day, while the day-like types keep the
// time of day and the length of the selection. Setting the date already shown does nothing and
// sends no notice.
void CRuzaPlannerManagerCtrl::SetDate(const COleDateTime& date, BOOL bRedraw) {
    CRuzaPlannerView* pView = m_pCurrentView;
    if (pView == NULL || !RuzaPlannerCtrlValid(date)) return;
    const COleDateTime d = RuzaPlannerDateOnly(RuzaPlannerCtrlClamp(date));
    if (!RuzaPlannerCtrlValid(d) || OleDateTimeEquals(d, pView->GetDate())) return;
    const CRuzaWindowGuard guard(this);
    if (m_Type == TypeWeek || m_Type == TypeMonth) {
        const COleDateTime n = pView->CalculateDateStart(d);
        // Being visible is not enough: a month view can show days of the next month, whose own
        // range would start elsewhere. Only when the start would stay the same is the range kept
        // and just the current day moved.
        if (pView->GetDateStart() <= d && d <= pView->GetDateEnd() && OleDateTimeEquals(n, pView->GetDateStart())) {
            // The selected appointments are cleared before the day is selected. That can call
            // outside code, hence the guard test before the view is used again.
            ClearAppointmentSelection(FALSE);
            if (!guard.IsAlive()) return;
            pView->SetCurrentDate(d);
            pView->SetSelection(d, d, TRUE);
        } else {
            pView->SetDate(d);
        }
        if (!guard.IsAlive()) return;
        OnDateChanged();
        return;
    }
    SetRedraw(FALSE);
    // Read before the view moves, because setting its date may change its selection, and
    // MoveSelectionToDate needs the old times.
    const COleDateTime s = pView->GetSelectionStart();
    const COleDateTime e = pView->GetSelectionEnd();
    const BOOL bInRange = pView->GetDateStart() <= d && d <= pView->GetDateEnd();
    // With several days shown, a day among them becomes the current one without shifting the
    // range. A single-day view goes through SetDate instead.
    if (GetViewDuration() > 1 && bInRange) {
        pView->SetCurrentDate(d);
    } else if (m_Type == TypeWorkWeek && d >= pView->GetDateStart() &&
               d <= pView->GetDateStart() + COleDateTimeSpan(m_nWorkWeekLength - 1, 23, 59, 59)) {
        // Our note: a day of the work week the view does not show (a
        // shortened week) keeps the range and the date.
        SetRedraw(TRUE);
        OnDateChanged();
        return;
    } else {
        pView->SetDate(d);
        if (!guard.IsAlive()) return;
        // A date can lie in the chosen week but after its last shown day, such as a Saturday with
        // a week from Monday to Friday. The current date then goes to the first day shown, so that
        // it stays inside the range.
        if (m_Type == TypeWorkWeek && pView->GetDateEnd() < d) pView->SetCurrentDate(pView->GetDateStart());
    }
    MoveSelectionToDate(pView, s, e);
    SetRedraw(TRUE);
    if (bRedraw) RedrawNow();
    OnDateChanged();
}

// Chooses the type from the length of the interval: seven days from the start of a week give the
// week view, more than seven give the month, and anything else the day view, or multi where that
// is already current. A type change sends its own notice before the one for the date.
void CRuzaPlannerManagerCtrl::SetDateInterval(const COleDateTime& fromIn, const COleDateTime& toIn, BOOL bRedraw) {
    if (m_pCurrentView == NULL || !RuzaPlannerCtrlValid(fromIn) || !RuzaPlannerCtrlValid(toIn)) return;
    const COleDateTime from = RuzaPlannerCtrlClamp(fromIn);
    const COleDateTime to = RuzaPlannerCtrlClamp(toIn);
    // Counts the steps between the days, not the days themselves: the 1st to the 7th gives 6, a
    // full week.
    const long long nDays = RuzaPlannerWholeDays((to - from).m_span);
    const CRuzaWindowGuard guard(this);
    SetRedraw(FALSE);
    // The calendar is left alone until the new range stands; it stays
    // attached, so that either side going meanwhile lets go of the other.
    m_bCalendarHeld = TRUE;
    const COleDateTime weekStart = GetWeekStart(from, GetFirstDayOfWeek() + 1);
    // Seven days that start in the middle of a week, or with the week view ruled out by
    // m_bNoWeekViewForWeekInterval, fall through to the last branch and are shown as single days.
    if (nDays == 6 && OleDateTimeEquals(weekStart, from) && !m_bNoWeekViewForWeekInterval) {
        SetType(TypeWeek, FALSE);
        if (!guard.IsAlive()) return;
        // COleDateTime numbers Sunday 1 and Monday 2, so the loop goes forward to the first
        // Monday. A week starting on Sunday the 3rd is dated the 4th. The validity tests stop it
        // at the end of the calendar.
        COleDateTime s = RuzaPlannerDateOnly(weekStart);
        while (RuzaPlannerCtrlValid(s) && s.GetDayOfWeek() != 2) s += COleDateTimeSpan(1, 0, 0, 0);
        if (RuzaPlannerCtrlValid(s) && m_pCurrentView != NULL) m_pCurrentView->SetDate(s);
    } else if (nDays > 6) {
        SetType(TypeMonth, FALSE);
        if (!guard.IsAlive()) return;
        if (m_pCurrentView != NULL) m_pCurrentView->SetDateInterval(from, to);
    } else {
        const BOOL bOldDayLike = RuzaPlannerCtrlIsDayLike(m_Type);
        CRuzaPlannerView* pOld = m_pCurrentView;
        const COleDateTime s = pOld->GetSelectionStart();
        const COleDateTime e = pOld->GetSelectionEnd();
        // Multi stays multi, because going to the day view would give up its layout by resource
        // for a mere change of dates.
        SetType(m_Type == TypeMulti ? TypeMulti : TypeDay, FALSE);
        if (!guard.IsAlive()) return;
        if (m_pCurrentView != NULL) m_pCurrentView->SetDateInterval(from, to);
        // Kept: the selection moves on the view that was current before.
        if (bOldDayLike) MoveSelectionToDate(pOld, s, e);
    }
    if (!guard.IsAlive()) return;
    SetRedraw(TRUE);
    if (bRedraw) RedrawNow();
    // Released before OnDateChanged, which is the call that brings the calendar to the new range.
    m_bCalendarHeld = FALSE;
    OnDateChanged();
}

// Marks the shown days in the calendar. NULL means the attached calendar. Without a calendar
// window or a current view nothing is done.
void CRuzaPlannerManagerCtrl::UpdateCalendarsSelection(CRuzaCalendar* pCalendar) {
    if (pCalendar == NULL) pCalendar = HeldCalendar();
    if (pCalendar == NULL || pCalendar->GetSafeHwnd() == NULL || m_pCurrentView == NULL) return;
    CList<DATE, DATE> selected;
    pCalendar->GetSelectedDates(selected);
    COleDateTime lo(0.0), hi(0.0);
    BOOL bAny = FALSE;
    // The smallest and largest dates are searched for, so the result does not depend on the order
    // in which the calendar lists them.
    for (POSITION pos = selected.GetHeadPosition(); pos != NULL;) {
        const COleDateTime d(selected.GetNext(pos));
        if (!bAny || d < lo) lo = d;
        if (!bAny || d > hi) hi = d;
        bAny = TRUE;
    }
    COleDateTime f = RuzaPlannerDateOnly(GetDateStart());
    const int n = std::max(1, GetViewDuration());
    if (m_Type == TypeWeek) {
        // The week view is laid out from Monday where the locale starts on Sunday, so 2 is passed
        // for that case. Other first days are just moved from the 0 to 6 form to 1 to 7.
        f = GetWeekStart(f, GetFirstDayOfWeek() == 0 ? 2 : GetFirstDayOfWeek() + 1);
    } else if (m_Type == TypeMonth) {
        // A month with its weekend compressed starts its rows on Monday as well when the locale
        // begins with Sunday. Uncompressed, it keeps the Sunday start.
        const int nFirst = GetFirstDayOfWeek() == 0 && m_pCurrentView->IsCompressWeekend() ? 1 : GetFirstDayOfWeek();
        f = GetWeekStart(f, nFirst + 1);
    }
    if (!RuzaPlannerCtrlValid(f)) return;
    // Setting a selection the calendar already has is avoided. Only its ends are compared: with
    // seven days from the 3rd, the 3rd and the 9th must match.
    if (bAny && OleDateTimeEquals(lo, f) && OleDateTimeEquals(hi, f + COleDateTimeSpan(n - 1, 0, 0, 0))) return;
    CList<DATE, DATE> dates;
    for (int i = 0; i < n; ++i) {
        const COleDateTime d = f + COleDateTimeSpan(i, 0, 0, 0);
        // Near the end of the calendar the list is shortened rather than filled with invalid
        // dates.
        if (!RuzaPlannerCtrlValid(d)) break;
        dates.AddTail(d.m_dt);
    }
    pCalendar->SetSelectedDates(dates, FALSE, TRUE);
}

// ---------------------------------------------------------------- hours

int CRuzaPlannerManagerCtrl::GetFirstWorkingHour(BOOL bOwnOnly) const {
    // In a multi storage the current resource may have working hours of its own, which go before
    // the control's. bOwnOnly asks for the control's value alone. The flag m_bIsStorageMulti is
    // what makes the static_cast valid, so the two must agree.
    if (!bOwnOnly && m_bIsStorageMulti && m_pAppsStorage != NULL) {
        const CRuzaPlannerResourceInfo* pInfo =
            static_cast<CRuzaAppointmentBaseMultiStorage*>(m_pAppsStorage)->GetResourceInfo(GetCurrentResourceID());
        if (pInfo != NULL) {
            const COleDateTime s = pInfo->GetWorkStart(), e = pInfo->GetWorkEnd();
            // A time of exactly 0.0 counts as not set, and start and end must be in order. If
            // either condition fails, neither of the resource's times is used.
            if (s.m_dt != 0.0 && e.m_dt != 0.0 && s < e) return s.GetHour();
        }
    }
    return (int)m_nFirstWorkingHour;
}

// Applies the same conditions as GetFirstWorkingHour, so hour and minute come from the same
// source. Changing the choice in one of the four working-time getters means changing it in the
// others.
int CRuzaPlannerManagerCtrl::GetFirstWorkingMinute(BOOL bOwnOnly) const {
    if (!bOwnOnly && m_bIsStorageMulti && m_pAppsStorage != NULL) {
        const CRuzaPlannerResourceInfo* pInfo =
            static_cast<CRuzaAppointmentBaseMultiStorage*>(m_pAppsStorage)->GetResourceInfo(GetCurrentResourceID());
        if (pInfo != NULL) {
            const COleDateTime s = pInfo->GetWorkStart(), e = pInfo->GetWorkEnd();
            if (s.m_dt != 0.0 && e.m_dt != 0.0 && s < e) return s.GetMinute();
        }
    }
    return RuzaPlannerCtrlMinutes(m_nFirstWorkingHour);
}

// The resource's end is used only when its start is set too, so a half-filled resource falls back
// to the control's interval as a whole.
int CRuzaPlannerManagerCtrl::GetLastWorkingHour(BOOL bOwnOnly) const {
    if (!bOwnOnly && m_bIsStorageMulti && m_pAppsStorage != NULL) {
        const CRuzaPlannerResourceInfo* pInfo =
            static_cast<CRuzaAppointmentBaseMultiStorage*>(m_pAppsStorage)->GetResourceInfo(GetCurrentResourceID());
        if (pInfo != NULL) {
            const COleDateTime s = pInfo->GetWorkStart(), e = pInfo->GetWorkEnd();
            if (s.m_dt != 0.0 && e.m_dt != 0.0 && s < e) return e.GetHour();
        }
    }
    return (int)m_nLastWorkingHour;
}

int CRuzaPlannerManagerCtrl::GetLastWorkingMinute(BOOL bOwnOnly) const {
    if (!bOwnOnly && m_bIsStorageMulti && m_pAppsStorage != NULL) {
        const CRuzaPlannerResourceInfo* pInfo =
            static_cast<CRuzaAppointmentBaseMultiStorage*>(m_pAppsStorage)->GetResourceInfo(GetCurrentResourceID());
        if (pInfo != NULL) {
            const COleDateTime s = pInfo->GetWorkStart(), e = pInfo->GetWorkEnd();
            if (s.m_dt != 0.0 && e.m_dt != 0.0 && s < e) return e.GetMinute();
        }
    }
    return RuzaPlannerCtrlMinutes(m_nLastWorkingHour);
}

// The later of the working start and the view's lower limit. The whole working hour is compared
// with the full value: work from 8.00 with a view from 8.30 gives 8 < 8.30, so the view's 8 and 30
// are used.
int CRuzaPlannerManagerCtrl::GetFirstViewHour() const {
    const int h = GetFirstWorkingHour(FALSE);
    return h < m_nFirstViewHour ? (int)m_nFirstViewHour : h;
}

// Repeats the comparison of GetFirstViewHour, so that the minute belongs to the hour returned
// there.
int CRuzaPlannerManagerCtrl::GetFirstViewMinute() const {
    const int h = GetFirstWorkingHour(FALSE);
    return h < m_nFirstViewHour ? RuzaPlannerCtrlMinutes(m_nFirstViewHour) : GetFirstWorkingMinute(FALSE);
}

int CRuzaPlannerManagerCtrl::GetLastViewHour() const {
    const int h = GetLastWorkingHour(FALSE);
    return h > m_nLastViewHour ? (int)(m_nLastViewHour + 1) : h;
}

int CRuzaPlannerManagerCtrl::GetLastViewMinute() const {
    const int h = GetLastWorkingHour(FALSE);
    return h > m_nLastViewHour ? RuzaPlannerCtrlMinutes(m_nLastViewHour) : GetLastWorkingMinute(FALSE);
}

// Both values are checked before either is stored, so a refused call leaves the old interval
// whole. 9.00 to 17.30 is accepted. An interval over midnight such as 22.00 to 6.00 is refused, as
// is an empty one.
BOOL CRuzaPlannerManagerCtrl::SetWorkingHourInterval(double dFirst, double dLast, BOOL bRedraw) {
    if (!RuzaPlannerCtrlHourValue(dFirst) || !RuzaPlannerCtrlHourValue(dLast) || dFirst >= dLast) return FALSE;
    m_nFirstWorkingHour = dFirst;
    m_nLastWorkingHour = dLast;
    AdjustViewLayout(bRedraw);
    return TRUE;
}

// Independent of the working hours: neither setter checks against the other interval, and the
// view-time getters combine the two when they are asked.
BOOL CRuzaPlannerManagerCtrl::SetViewHourInterval(double dFirst, double dLast, BOOL bRedraw) {
    if (!RuzaPlannerCtrlHourValue(dFirst) || !RuzaPlannerCtrlHourValue(dLast) || dFirst >= dLast) return FALSE;
    m_nFirstViewHour = dFirst;
    m_nLastViewHour = dLast;
    AdjustViewLayout(bRedraw);
    return TRUE;
}

// Changes nothing on screen, so no layout follows. CRuzaPlannerPrint asks for the print hours when
// a job begins and uses their whole hours.
BOOL CRuzaPlannerManagerCtrl::SetPrintHourInterval(double dFirst, double dLast) {
    if (!RuzaPlannerCtrlHourValue(dFirst) || !RuzaPlannerCtrlHourValue(dLast) || dFirst >= dLast) return FALSE;
    m_nFirstPrintHour = dFirst;
    m_nLastPrintHour = dLast;
    return TRUE;
}

// nDelta is a step number from 0 to 10, not minutes; TimeDeltaToMinutes translates it. Setting the
// present value succeeds without a new layout.
BOOL CRuzaPlannerManagerCtrl::SetTimeDelta(int nDelta, BOOL bRedraw) {
    if (nDelta < 0 || nDelta > 10) return FALSE;
    if (nDelta == m_nTimeDelta) return TRUE;
    m_nTimeDelta = nDelta;
    AdjustViewLayout(bRedraw);
    return TRUE;
}

BOOL CRuzaPlannerManagerCtrl::SetWorkWeekLength(int nLength, BOOL bRedraw) {
    if (nLength < 1 || nLength > 7) return FALSE;
    if (nLength == m_nWorkWeekLength) return TRUE;
    m_nWorkWeekLength = nLength;
    // The work-week view shows its range again from its date.
    CRuzaPlannerView* pView = GetView(TypeWorkWeek);
    // A work-week view that is not current is left untouched here, and so are its date and
    // selection.
    if (pView != NULL && pView == m_pCurrentView) {
        const COleDateTime date = pView->GetDate();
        const COleDateTime s = pView->GetSelectionStart(), e = pView->GetSelectionEnd();
        const CRuzaWindowGuard guard(this);
        // Goes to the view directly, since the control's own SetDate returns early when the date
        // does not change. The old selection was read above because this call may alter it.
        pView->SetDate(date);
        // The length is already stored, so the call still counts as a success.
        if (!guard.IsAlive()) return TRUE;
        MoveSelectionToDate(pView, s, e);
        if (bRedraw) RedrawNow();
    }
    return TRUE;
}
