/*
 * Shows one or more months as grids of days and lets the user choose a day, several days or whole
 * weeks. Settings, resizing and scrolling go through RecalcLayout, which derives the cell sizes,
 * the number of months and the shown range; painting and hit tests both take their cells from
 * GetDayRects. The selection is a map keyed by whole day numbers. A press sets the drag anchor,
 * moves set its end, DrawDayCells previews the result and the release commits it and reports it to
 * a calendar bar, the owner or the parent. A popup deletes itself with its window.
 */
#include "ui/controls/RuzaCalendar.h"

#include "ui/controls/RuzaControlBorderPrint.h"
#include "ui/controls/RuzaUserLocaleText.h"
#include "afx/oledataobject.h"
#include "ui/controls/RuzaCalendarBar.h"
#include "ui/controls/RuzaCalendarPlanner.h"
#include "ui/controls/RuzaDateTimeCtrl.h"
#include "ui/controls/RuzaMonthPickerWnd.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <clocale>
#include <cmath>

// Registering the same string gives the same number everywhere, so an owner can compare against it
// without sharing a constant.
const UINT RUZA_CALENDAR_ON_SELCHANGED = ::RegisterWindowMessageW(L"RUZA_CALENDAR_ON_SELCHANGED");

namespace {

constexpr UINT kTodayButtonId = 101;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatFirstMs = 300;
constexpr UINT kRepeatFastMs = 100;
// Ticks are counted only while the cursor is on the pressed arrow. The eleventh such tick, about
// 3.3 seconds in, switches from 300 to 100 ms.
constexpr int kRepeatSlowTicks = 10;     // ticks at the first speed before the repeat speeds up
constexpr UINT kTodayStringId = 17104;
constexpr UINT kWeekCursorId = 17066;
constexpr COLORREF kUnset = (COLORREF)-1;
constexpr int kGlyphArrowLeft = 17;
constexpr int kGlyphArrowRight = 14;

// The zero value serves as "no date" throughout. It is also midnight of 30 December 1899, so that
// day cannot be told apart from it.
BOOL IsZeroDate(const COleDateTime& d) { return d.GetStatus() == COleDateTime::valid && d.m_dt == 0.0; }

COleDateTime ZeroDate() { return COleDateTime(); }

// A date that can be shown and compared: valid, not NaN, within the years a date holds.
BOOL IsUsableDate(const COleDateTime& d) {
    // The status and the finite test come first, so that the year is only worked out for a number
    // that has one.
    return d.GetStatus() == COleDateTime::valid && std::isfinite(d.m_dt) && d.GetYear() >= 100 && d.GetYear() <= 9999;
}

// Rebuilt from the calendar fields rather than by cutting off the fraction. Before 30 December
// 1899 day numbers are negative while the fraction still counts forward, so rounding down would
// land on the wrong day.
COleDateTime DayOf(const COleDateTime& d) { return COleDateTime(d.GetYear(), d.GetMonth(), d.GetDay(), 0, 0, 0); }

// The key of the selection, mark and colour maps: 1 January 2024 at 18:00 is 45292.75 and gives
// 45292, so every time of a day finds the same entry.
double KeyOf(const COleDateTime& d) { return DayOf(d).m_dt; }

COleDateTime DefaultMin() { return COleDateTime(100, 1, 1, 0, 0, 0); }
// Ends a year before the last one a date can hold, so the months computed just past the limit are
// still valid dates.
COleDateTime DefaultMax() { return COleDateTime(9998, 12, 31, 23, 59, 59); }

COLORREF OrDefault(COLORREF color, COLORREF fallback) { return color == kUnset ? fallback : color; }

}  // namespace

// ---------------------------------------------------------------- free helpers

int GetDaysInMonth(int month, int year) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has no days and gives 0 instead of reading past the table.
    if (month < 1 || month > 12) return 0;
    // 2024 and 2000 are leap years, 1900 is not.
    const BOOL leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

CRuzaLocaleScope::CRuzaLocaleScope(BOOL keepCurrent) {
    // Nothing is saved in this case, and the destructor takes the empty name as a sign to change
    // nothing back.
    if (keepCurrent) return;
    const wchar_t* current = _tsetlocale(LC_ALL, NULL);
    // Copied at once, because the runtime may overwrite the returned text on the next call that
    // sets the locale.
    m_strSaved = current != NULL ? current : L"";
    const CString name = RuzaUserLocaleText(LOCALE_SENGLANGUAGE) + _T("_") + RuzaUserLocaleText(LOCALE_SENGCOUNTRY);
    // An unknown name leaves the runtime's locale as it was.
    _tsetlocale(LC_ALL, name);
}

CRuzaLocaleScope::~CRuzaLocaleScope() {
    // The locale belongs to the whole runtime and not to this object, so a scope should cover only
    // the formatting that needs it.
    if (!m_strSaved.IsEmpty()) _tsetlocale(LC_ALL, m_strSaved);
}

// ---------------------------------------------------------------- class

IMPLEMENT_DYNAMIC(CRuzaCalendar, CWnd)

BEGIN_MESSAGE_MAP(CRuzaCalendar, CWnd)
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_CANCELMODE()
    ON_WM_CREATE()
    ON_WM_KILLFOCUS()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_WM_ENABLE()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(kTodayButtonId, &CRuzaCalendar::OnToday)
    ON_MESSAGE(WM_PRINTCLIENT, &CRuzaCalendar::OnPrintClient)
    ON_MESSAGE(WM_PRINT, &CRuzaCalendar::OnPrint)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaCalendar::OnSetControlVMMode)
    ON_MESSAGE(WM_SETFONT, &CRuzaCalendar::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CRuzaCalendar::OnGetFont)
END_MESSAGE_MAP()

CRuzaCalendar::CRuzaCalendar() : m_bIsPopup(FALSE), m_bVisualManagerStyle(FALSE) {
    m_SelectedDates.InitHashTable(10);
    // BuildDayNames assigns by index, so the seven slots have to exist before the first layout.
    m_arDayNames.SetSize(7);
    // The limits are set before the SetDate call below, as SelectDate ignores any day outside
    // them.
    m_MinDate = DefaultMin();
    m_MaxDate = DefaultMax();
    const COleDateTime now = COleDateTime::GetCurrentTime();
    m_nFirstYear = now.GetYear();
    m_nFirstMonth = now.GetMonth();
    // There is no window yet, so this fills in only the selection and the first month; the layout
    // follows once the window exists.
    SetDate(now);
}

CRuzaCalendar::~CRuzaCalendar() {
    // A planner that outlives its attached calendar forgets it.
    if (m_pPlanner != NULL && m_PlannerGuard.GetLiveWindow() != NULL) m_pPlanner->DetachCalendar(this);
    m_pPlanner = NULL;
}

BOOL CRuzaCalendar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    const CString className = GetGlobalData().RegisterWindowClass(_T("RuzaCalendar"));
    if (dwStyle & WS_POPUP) {
        dwStyle |= WS_BORDER;
        m_bIsPopup = TRUE;
        // Set before the window is made, because OnCreate already uses it to take over the font
        // and to place the popup. It stays NULL for any other kind of parent.
        m_pOwnerDateTime = DYNAMIC_DOWNCAST(CRuzaDateTimeCtrl, pParentWnd);
        DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
        // The popup is created without a parent window, so right-to-left layout has to be copied
        // from the control by hand.
        if (m_pOwnerDateTime != NULL && (m_pOwnerDateTime->GetExStyle() & WS_EX_LAYOUTRTL)) exStyle |= WS_EX_LAYOUTRTL;
        // The object deletes itself with its window only once the window
        // stands: a failed creation leaves it to the caller to free.
        m_bSelfDeleting = FALSE;
        if (!CreateEx(exStyle, className, _T(""), dwStyle, rect, NULL, 0) || GetSafeHwnd() == NULL) return FALSE;
        m_bSelfDeleting = TRUE;
        return TRUE;
    }
    return CWnd::Create(className, _T(""), dwStyle, rect, pParentWnd, nID);
}

void CRuzaCalendar::PostNcDestroy() {
    CWnd::PostNcDestroy();
    // Nothing may use the object after this line. A child calendar belongs to whoever made it and
    // is not deleted here.
    if (m_bIsPopup && m_bSelfDeleting) delete this;
}

// ---------------------------------------------------------------- settings

void CRuzaCalendar::EnableTodayButton(BOOL enable) {
    m_bTodayButton = enable;
    RecalcLayout(TRUE);
}

void CRuzaCalendar::EnableWeekNumbers(BOOL enable) {
    m_bWeekNumbers = enable;
    RecalcLayout(TRUE);
}

// Day 0 puts Sunday in the first column and 1 puts Monday there. Values outside the week wrap
// around: -1 becomes 6 and 8 becomes 1.
void CRuzaCalendar::SetFirstDayOfWeek(int day) {
    // Our own: a day outside 0..6 would index past the names.
    m_nFirstDayOfWeek = ((day % 7) + 7) % 7;
    RecalcLayout(TRUE);
}

void CRuzaCalendar::EnableVisualManagerStyle(BOOL enable) {
    m_bVisualManagerStyle = enable;
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaCalendar::SetMinDate(const COleDateTime& date) {
    // A null, NaN or out-of-range date counts as no limit.
    if (!IsUsableDate(date) || IsZeroDate(date) || date > DefaultMax()) {
        m_MinDate = DefaultMin();
    } else {
        m_MinDate = date < DefaultMin() ? DefaultMin() : date;
        // The shown range is cut as well, since SelectDate and MarkDates compare days against it
        // before the next layout.
        if (m_dateFirst < m_MinDate) m_dateFirst = m_MinDate;
        if (m_dateLast < m_MinDate) m_dateLast = m_MinDate;
    }
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaCalendar::SetMaxDate(const COleDateTime& date) {
    if (!IsUsableDate(date) || IsZeroDate(date) || date < DefaultMin()) {
        m_MaxDate = DefaultMax();
    } else {
        COleDateTime max = date > DefaultMax() ? DefaultMax() : date;
        // A midnight value excludes the day it names.
        if (max.GetHour() == 0 && max.GetMinute() == 0) max -= COleDateTimeSpan(0, 0, 1, 0);
        // A limit of 10 March at 00:00 has become 9 March 23:59, so 9 March is the last day
        // allowed. A limit of 10 March at noon stays as it is and still admits the 10th.
        m_MaxDate = max;
        if (m_dateFirst > m_MaxDate) m_dateFirst = m_MaxDate;
        if (m_dateLast > m_MaxDate) m_dateLast = m_MaxDate;
    }
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaCalendar::SetPlanner(CRuzaCalendarPlanner* planner) {
    m_pPlanner = planner;
    // Watches the planner's window, so that the destructor can tell whether the planner still
    // exists before it calls it.
    m_PlannerGuard = CRuzaWindowGuard(planner != NULL ? planner->GetPlannerWnd() : NULL);
    // A planner set before the window exists is registered by OnCreate instead.
    if (planner != NULL && GetSafeHwnd() != NULL) m_DropTarget.RegisterCalendar(this);
}

void CRuzaCalendar::SetDateColor(const COleDateTime& date, COLORREF color) {
    if (!IsUsableDate(date)) return;
    double key = KeyOf(date);
    // Setting the unset colour removes the entry, and the day goes back to the palette's text
    // colour.
    if (color == kUnset) m_DateColors.RemoveKey(key);
    else m_DateColors.SetAt(key, color);
}

// ---------------------------------------------------------------- selection

BOOL CRuzaCalendar::IsInRange(const COleDateTime& date) const {
    return IsUsableDate(date) && !(date < m_MinDate) && !(date > m_MaxDate);
}

void CRuzaCalendar::SetDate(const COleDateTime& date) { SelectDate(date, FALSE, TRUE, TRUE); }

COleDateTime CRuzaCalendar::GetDate() const {
    // The earliest selected day, so that a multi-day selection has one
    // anchor whatever order the map keeps.
    if (m_SelectedDates.IsEmpty()) return ZeroDate();
    POSITION pos = m_SelectedDates.GetStartPosition();
    double first = 0;
    BOOL any = FALSE;
    while (pos != NULL) {
        double key;
        int value;
        m_SelectedDates.GetNextAssoc(pos, key, value);
        if (!any || key < first) first = key;
        any = TRUE;
    }
    return COleDateTime(first);
}

void CRuzaCalendar::SelectDate(const COleDateTime& date, BOOL add, BOOL notify, BOOL redraw) {
    // A day outside the limits is ignored silently, without a change or a notification. ApplyDrag
    // relies on this when a drag is widened past the limits.
    if (!IsInRange(date)) return;
    const COleDateTime first = GetDate();
    // With single selection, adding is the same as replacing.
    if (!m_bMultipleSelection) add = FALSE;
    double key = KeyOf(date);
    int dummy;
    // Choosing the one day already selected changes nothing, so the owner is not told again.
    if (m_SelectedDates.GetCount() == 1 && first.m_dt == key) return;
    if (add && m_SelectedDates.Lookup(key, dummy)) return;
    BOOL many = FALSE;
    if (!add) {
        // Remembered before the map is emptied: after several days were selected, all the cells
        // are repainted instead of just the old day and the new one.
        many = m_SelectedDates.GetCount() > 1;
        m_SelectedDates.RemoveAll();
    }
    m_SelectedDates.SetAt(key, 1);
    const COleDateTime day(key);
    // A day that is not shown becomes part of the first month shown. RecalcLayout then repaints
    // everything, so the cell by cell redraw below is not needed.
    if (day < m_dateFirst || day > m_dateLast) {
        m_nFirstYear = day.GetYear();
        m_nFirstMonth = day.GetMonth();
        RecalcLayout(TRUE);
    } else if (redraw && GetSafeHwnd() != NULL) {
        if (many) {
            RedrawWindow(m_rectDays, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        } else {
            // The old day needs repainting only if it was replaced; when adding, it keeps its
            // look.
            if (!add && !IsZeroDate(first)) RedrawDate(first);
            RedrawDate(day);
        }
    }
    // Set before the notification, which may destroy a popup calendar.
    m_bSelChanged = TRUE;
    if (notify) OnSelectionChanged();
}

void CRuzaCalendar::UnselectDate(const COleDateTime& date, BOOL notify, BOOL redraw) {
    if (!IsUsableDate(date)) return;
    double key = KeyOf(date);
    // Unselecting a day that was not selected ends here, with no change flag and no notification.
    if (!m_SelectedDates.RemoveKey(key)) return;
    m_bSelChanged = TRUE;
    if (redraw && GetSafeHwnd() != NULL) RedrawDate(COleDateTime(key));
    if (notify) OnSelectionChanged();
}

void CRuzaCalendar::ClearSelection(BOOL notify, BOOL redraw) {
    if (m_SelectedDates.IsEmpty()) return;
    m_SelectedDates.RemoveAll();
    m_bSelChanged = TRUE;
    if (redraw && GetSafeHwnd() != NULL) RedrawWindow(m_rectDays, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    if (notify) OnSelectionChanged();
}

void CRuzaCalendar::SetSelectedDates(const CList<DATE, DATE>& dates, BOOL notify, BOOL redraw) {
    if (!m_bMultipleSelection) return;
    // The months touched by the old or the new selection, each noted once, so that the repaint can
    // be limited to them.
    std::vector<int> months;
    auto collect = [&months](int index) {
        if (std::find(months.begin(), months.end(), index) == months.end()) months.push_back(index);
    };
    POSITION pos = m_SelectedDates.GetStartPosition();
    while (pos != NULL) {
        double key;
        int value;
        m_SelectedDates.GetNextAssoc(pos, key, value);
        const COleDateTime d(key);
        // A month that is not shown is noted as -1, for which GetMonthRect later gives no
        // rectangle.
        collect(FindMonth(d.GetYear(), d.GetMonth()));
    }
    m_SelectedDates.RemoveAll();
    const int oldYear = m_nFirstYear, oldMonth = m_nFirstMonth;
    BOOL firstSeen = FALSE;
    for (POSITION p = dates.GetHeadPosition(); p != NULL;) {
        const COleDateTime d(dates.GetNext(p));
        // Days are stored without their time, and only inside the allowed
        // range, so that every selected day can be painted and unselected.
        if (!IsInRange(d)) continue;
        const COleDateTime day = DayOf(d);
        // Only the first acceptable date may scroll the calendar; later ones are selected wherever
        // they lie.
        if (!firstSeen) {
            firstSeen = TRUE;
            if (day < m_dateFirst || day > m_dateLast) {
                m_nFirstYear = day.GetYear();
                m_nFirstMonth = day.GetMonth();
            }
        }
        double key = day.m_dt;
        m_SelectedDates.SetAt(key, 1);
        collect(FindMonth(day.GetYear(), day.GetMonth()));
    }
    m_bSelChanged = TRUE;
    if (oldYear != m_nFirstYear || oldMonth != m_nFirstMonth) {
        RecalcLayout(redraw);
    } else if (redraw && GetSafeHwnd() != NULL) {
        // With six months shown, four touched months are repainted in one go, while three are
        // invalidated one at a time.
        if ((int)months.size() > m_nMonths / 2) {
            RedrawWindow(m_rectDays, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        } else {
            for (int index : months) {
                CRect rect;
                if (GetMonthRect(index, rect)) InvalidateRect(rect, TRUE);
            }
            UpdateWindow();
        }
    }
    if (notify) OnSelectionChanged();
}

void CRuzaCalendar::GetSelectedDates(CList<DATE, DATE>& dates) const {
    // Days are appended to what the list already holds, in the map's order and not by date.
    POSITION pos = m_SelectedDates.GetStartPosition();
    while (pos != NULL) {
        double key;
        int value;
        m_SelectedDates.GetNextAssoc(pos, key, value);
        dates.AddTail(key);
    }
}

BOOL CRuzaCalendar::IsDateSelected(const COleDateTime& date) const {
    if (!IsUsableDate(date)) return FALSE;
    double key = KeyOf(date);
    int value;
    return m_SelectedDates.Lookup(key, value);
}

BOOL CRuzaCalendar::IsDateMarked(int year, int month, int day) const {
    const COleDateTime d(year, month, day, 0, 0, 0);
    // Asking for a day that does not exist, such as 30 February, gives FALSE.
    if (d.GetStatus() != COleDateTime::valid) return FALSE;
    double key = d.m_dt;
    int value;
    return m_MarkedDates.Lookup(key, value);
}

COLORREF CRuzaCalendar::GetDateColor(const COleDateTime& date) const {
    if (!IsUsableDate(date)) return kUnset;
    double key = KeyOf(date);
    DWORD color;
    return m_DateColors.Lookup(key, color) ? (COLORREF)color : kUnset;
}

void CRuzaCalendar::MarkDates(const CArray<DATE, DATE>& dates, BOOL redraw) {
    m_MarkedDates.RemoveAll();
    for (INT_PTR i = 0; i < dates.GetSize(); ++i) {
        const COleDateTime d(dates[i]);
        // Only marks inside the shown months are kept, so the caller has to supply them again
        // after the calendar has scrolled.
        if (!IsUsableDate(d) || d < m_dateFirst || d > m_dateLast) continue;
        double key = KeyOf(d);
        m_MarkedDates.SetAt(key, 1);
    }
    if (redraw && GetSafeHwnd() != NULL) RedrawWindow(m_rectDays, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CRuzaCalendar::EnableMultipleSelection(BOOL enable, int maxSelected, BOOL weeks) {
    m_bMultipleSelection = enable;
    m_nMaxSelected = maxSelected;
    m_bWholeWeeks = weeks;
    // A single selected day survives the change to single selection. Several are all dropped,
    // because none of them is preferred, and no notification is sent.
    if (!enable && m_SelectedDates.GetCount() > 1) {
        m_SelectedDates.RemoveAll();
        if (GetSafeHwnd() != NULL) {
            Invalidate();
            UpdateWindow();
        }
    }
}

void CRuzaCalendar::ShiftSelection(const COleDateTimeSpan& span) {
    if (m_SelectedDates.IsEmpty()) return;
    CList<DATE, DATE> dates;
    GetSelectedDates(dates);
    // The map is emptied before the moved days go in. Changing keys one by one could overwrite a
    // day that has not been moved yet.
    m_SelectedDates.RemoveAll();
    for (POSITION p = dates.GetHeadPosition(); p != NULL;) {
        // Stored without going through SelectDate, so neither the limits nor the multiple
        // selection setting are applied. The span has to be whole days for the keys to stay at
        // midnight.
        double key = (COleDateTime(dates.GetNext(p)) + span).m_dt;
        m_SelectedDates.SetAt(key, 1);
    }
    m_bSelChanged = TRUE;
    OnSelectionChanged();
}

BOOL CRuzaCalendar::GetDateRange(const CList<DATE, DATE>& dates, COleDateTime& first, COleDateTime& last) {
    // For an empty list both results are left as they were, and only the return value says so.
    if (dates.IsEmpty()) return FALSE;
    BOOL any = FALSE;
    for (POSITION p = dates.GetHeadPosition(); p != NULL;) {
        const COleDateTime d(dates.GetNext(p));
        if (!any || d < first) first = d;
        if (!any || d > last) last = d;
        any = TRUE;
    }
    return TRUE;
}

void CRuzaCalendar::RedrawDate(const COleDateTime& date) {
    if (GetSafeHwnd() == NULL || !IsUsableDate(date)) return;
    CRect rect;
    if (!GetDayRect(date.GetYear(), date.GetMonth(), date.GetDay(), rect)) return;
    rect.InflateRect(3, 3);
    RedrawWindow(rect, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CRuzaCalendar::RemoveTime(COleDateTime& date) {
    if (IsUsableDate(date)) date = DayOf(date);
}

void CRuzaCalendar::OnSelectionChanged() {
    if (GetSafeHwnd() == NULL) return;
    // A calendar bar is called directly and takes over the reporting, so no message is sent in
    // that case.
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaCalendarBar, GetParent())) {
        bar->OnSelectionChanged();
        return;
    }
    // A child has no owner of its own: its parent is.
    CWnd* owner = GetOwner();
    if (owner == NULL) owner = GetParent();
    // The calendar's handle travels with the message, so an owner of several can tell which one
    // changed.
    if (owner != NULL) CRuzaWindowGuard::Send(this, owner->GetSafeHwnd(), RUZA_CALENDAR_ON_SELCHANGED, 0, (LPARAM)GetSafeHwnd());
}

// ---------------------------------------------------------------- navigation

void CRuzaCalendar::ScrollPrevMonth() {
    if (--m_nFirstMonth == 0) {
        // Going back from January enters December only if the lowest allowed year lies further
        // back; otherwise the view stays on the first allowed month.
        if (m_MinDate.GetYear() < m_nFirstYear) {
            --m_nFirstYear;
            m_nFirstMonth = 12;
        } else {
            m_nFirstYear = m_MinDate.GetYear();
            m_nFirstMonth = m_MinDate.GetMonth();
        }
    } else if (m_nFirstYear == m_MinDate.GetYear() && m_nFirstMonth < m_MinDate.GetMonth()) {
        m_nFirstMonth = m_MinDate.GetMonth();
    }
    // Tells RecalcLayout that the user has scrolled, so the selection follows. A resize or a
    // changed setting leaves it where it is.
    m_bScrolling = TRUE;
    RecalcLayout(TRUE);
    m_bScrolling = FALSE;
}

void CRuzaCalendar::ScrollNextMonth() {
    if (++m_nFirstMonth == 13) {
        // The limit holds for the first month shown. Later months of a wide calendar may lie past
        // it, and these are left blank by OnDrawMonth.
        if (m_nFirstYear < m_MaxDate.GetYear()) {
            ++m_nFirstYear;
            m_nFirstMonth = 1;
        } else {
            m_nFirstYear = m_MaxDate.GetYear();
            m_nFirstMonth = m_MaxDate.GetMonth();
        }
    } else if (m_nFirstYear == m_MaxDate.GetYear() && m_nFirstMonth > m_MaxDate.GetMonth()) {
        m_nFirstMonth = m_MaxDate.GetMonth();
    }
    m_bScrolling = TRUE;
    RecalcLayout(TRUE);
    m_bScrolling = FALSE;
}

BOOL CRuzaCalendar::DoWheelScroll(int notches) {
    if (notches == 0) return FALSE;
    for (int i = 0; i < std::abs(notches); ++i) {
        // Negative notches go forward, positive ones back, one month and one full layout for each.
        if (notches < 0) ScrollNextMonth();
        else ScrollPrevMonth();
    }
    return TRUE;
}

// ---------------------------------------------------------------- geometry

BOOL CRuzaCalendar::GetMonthRect(int index, CRect& rect) const {
    rect.SetRectEmpty();
    // The index -1 that FindMonth gives for a month not shown ends here with an empty rectangle.
    if (index < 0 || index >= m_nMonths || m_nColumns <= 0 || GetSafeHwnd() == NULL) return FALSE;
    CRect client;
    GetClientRect(client);
    // Centres the columns: a client 500 wide with three months of 160 leaves 10 on each side. If
    // the months do not fit, they start at the left edge.
    const int offset = std::max(0, (client.Width() - m_nMonthWidth * m_nColumns) / 2);
    const int left = client.left + offset + (index % m_nColumns) * m_nMonthWidth;
    const int top = client.top + (index / m_nColumns) * m_nMonthHeight;
    rect.SetRect(left, top, left + m_nMonthWidth, top + m_nMonthHeight);
    return TRUE;
}

COleDateTime CRuzaCalendar::GetMonthDate(int index) const {
    // Counts months from year 0, so the year carries by itself: November 2024 with index 3 gives
    // 24301, which is 2025 times 12 plus 1, thus February 2025.
    const int months = (m_nFirstYear * 12 + (m_nFirstMonth - 1)) + index;
    return COleDateTime(months / 12, months % 12 + 1, 1, 0, 0, 0);
}

int CRuzaCalendar::FindMonth(int year, int month) const {
    for (int i = 0; i < m_nMonths; ++i) {
        const COleDateTime d = GetMonthDate(i);
        if (d.GetYear() == year && d.GetMonth() == month) return i;
    }
    return -1;
}

int CRuzaCalendar::GetMonthRectByDate(int year, int month, CRect& rect) const {
    const int index = FindMonth(year, month);
    if (index < 0) {
        rect.SetRectEmpty();
        return -1;
    }
    GetMonthRect(index, rect);
    return index;
}

void CRuzaCalendar::GetDayRects(int index, CRect rects[42], int& firstColumn, int& prevMonthDays) const {
    // Six weeks of seven days. An empty rectangle means that the cell is neither drawn nor hit,
    // and since both sides use this method they always agree.
    for (int k = 0; k < 42; ++k) rects[k].SetRectEmpty();
    firstColumn = 0;
    prevMonthDays = 0;
    CRect grid;
    if (!GetMonthRect(index, grid)) return;
    // Skips the month's caption and the row with the names of the weekdays.
    grid.top += 2 * m_nCellHeight + 2 * m_nSpacingY;
    grid.left += m_nLeftIndent;
    grid.right -= m_nRightIndent;
    const COleDateTime d1 = GetMonthDate(index);
    const int year = d1.GetYear(), month = d1.GetMonth();
    const int days = GetDaysInMonth(month, year);
    // Needed only for the first month, the only one that shows the closing days of the month
    // before it.
    if (index == 0) prevMonthDays = GetDaysInMonth(month == 1 ? 12 : month - 1, month == 1 ? year - 1 : year);
    // Weekdays count from 1 for Sunday. 1 March 2024 is a Friday (6); with Monday first (1) this
    // is (6 - 1 + 6) % 7 = 4, the fifth column.
    firstColumn = (d1.GetDayOfWeek() - m_nFirstDayOfWeek + 6) % 7;
    const int ym = year * 12 + month;
    const int minYm = m_MinDate.GetYear() * 12 + m_MinDate.GetMonth();
    const int maxYm = m_MaxDate.GetYear() * 12 + m_MaxDate.GetMonth();
    if (ym < minYm || ym > maxYm) return;
    for (int k = 0; k < 42; ++k) {
        // The day number of the cell, counted on past both ends: with firstColumn 4 the first cell
        // is -3. Below 1 lies the previous month, above the month's length the next one.
        const int n = k - firstColumn + 1;
        // In the month of the lower limit this also hides the leading days of the month before, as
        // their numbers are smaller still. The upper limit hides trailing days in the same way.
        if (ym == minYm && n < m_MinDate.GetDay()) continue;
        if (ym == maxYm && n > m_MaxDate.GetDay()) continue;
        // Leading days appear only in the first month and trailing days only in the last, so no
        // day is shown twice between two neighbouring months.
        if (n < 1 && index != 0) continue;
        if (n > days && index != m_nMonths - 1) continue;
        const int x = grid.left + (k % 7) * m_nCellWidth;
        const int y = grid.top + (k / 7) * m_nCellHeight;
        rects[k].SetRect(x, y, x + m_nCellWidth, y + m_nCellHeight);
    }
}

BOOL CRuzaCalendar::GetDayRect(int year, int month, int day, CRect& rect) const {
    rect.SetRectEmpty();
    const int index = FindMonth(year, month);
    if (index < 0) return FALSE;
    CRect rects[42];
    int firstColumn, prevDays;
    GetDayRects(index, rects, firstColumn, prevDays);
    // The first of the month sits in cell firstColumn. The rectangle found can still be empty when
    // the limits hide that day.
    const int k = day - 1 + firstColumn;
    if (k < 0 || k > 41) return FALSE;
    rect = rects[k];
    return TRUE;
}

COleDateTime CRuzaCalendar::GetFirstDayOfWeekDate(const COleDateTime& date) const {
    // Days to step back, from 0 to 6. For a Wednesday (4) with Monday first (1) it is (4 - 1 + 6)
    // % 7 = 2.
    const int back = (date.GetDayOfWeek() - m_nFirstDayOfWeek + 6) % 7;
    return date - COleDateTimeSpan(back, 0, 0, 0);
}

int CRuzaCalendar::GetWeekNumber(int index, int row) const {
    if (index < 0 || index >= m_arFirstWeekNumbers.GetSize()) return 0;
    const int week = m_arFirstWeekNumbers[index] + row;
    return week == 54 ? 1 : week;
}

CFont* CRuzaCalendar::SelectFont(CDC* pDC, BOOL bold) {
    // Any time of day in the date is kept, so callers that compare results pass midnight values.
    if (m_hFont != NULL && ::GetObjectType(m_hFont) != OBJ_FONT) m_hFont = NULL;
    CRuzaSystemData& sys = GetGlobalData();
    if (bold) {
        // The bold font is made on first use from the font set by message. OnSetFont deletes it,
        // so a new font gets its own bold version.
        if (m_hFont != NULL && m_fontBold.GetSafeHandle() == NULL) {
            LOGFONT lf{};
            if (::GetObject(m_hFont, sizeof lf, &lf) != 0) {
                lf.lfWeight = FW_BOLD;
                m_fontBold.CreateFontIndirect(&lf);
            }
        }
        // Without a font of its own the calendar uses the shared bold and regular ones. The return
        // value is the font selected before, which the caller has to put back.
        return pDC->SelectObject(m_fontBold.GetSafeHandle() != NULL ? &m_fontBold : &sys.fontBold);
    }
    return pDC->SelectObject(m_hFont != NULL ? CFont::FromHandle(m_hFont) : &sys.fontRegular);
}

// ---------------------------------------------------------------- layout

void CRuzaCalendar::RecalcLayout(BOOL redraw) {
    if (GetSafeHwnd() == NULL) return;
    // Asked before drawing is switched off, because that message clears the window's visible
    // state. Switching drawing back on would also show a hidden window, so hidden windows skip
    // both.
    const BOOL visible = IsWindowVisible();
    if (visible) SendMessage(WM_SETREDRAW, FALSE);
    {
        CClientDC dc(this);
        // The today button and the cells are measured with this font, so it is selected before
        // either of them.
        CFont* oldFont = SelectFont(&dc, FALSE);
        CRect client;
        GetClientRect(client);
        // This shrinks the client rectangle by the button's strip, so it must run before the days
        // are measured and m_rectDays is taken.
        LayoutTodayButton(dc, client);
        m_rectDays = client;
        MeasureCells(dc, client);
        dc.SelectObject(oldFont);
        if (m_bTodayButton && m_wndTodayButton.GetSafeHwnd() != NULL) {
            // When not even one month fits above it, the today button makes way, and it is
            // disabled so that it cannot be reached by keyboard.
            if (client.Height() < m_nMonthHeight) {
                m_wndTodayButton.ShowWindow(SW_HIDE);
                m_wndTodayButton.EnableWindow(FALSE);
            } else {
                m_wndTodayButton.ShowWindow(SW_SHOWNOACTIVATE);
            }
        }
    }
    BuildDayNames();
    CRect m0, mc;
    GetMonthRect(0, m0);
    // The arrow for the next month sits on the last month of the top row, not on the last month of
    // all. There is always at least one column, so the index is valid.
    GetMonthRect(m_nColumns - 1, mc);
    m_rectPrev.SetRect(m0.left, m0.top, m0.left + m_nCellWidth, m0.top + m_nCellHeight + m_nSpacingY);
    m_rectNext.SetRect(mc.right - m_nCellWidth, mc.top, mc.right, mc.top + m_nCellHeight + m_nSpacingY);
    // The shown range runs from the first day at midnight to the last day at 23:59:59, so any time
    // on the last day is still inside.
    m_dateFirst = COleDateTime(m_nFirstYear, m_nFirstMonth, 1, 0, 0, 0);
    const COleDateTime lastMonth = GetMonthDate(m_nMonths - 1);
    m_dateLast = COleDateTime(lastMonth.GetYear(), lastMonth.GetMonth(),
                              GetDaysInMonth(lastMonth.GetMonth(), lastMonth.GetYear()), 23, 59, 59);
    // Needs the new range set just above to see whether the selection has been left behind.
    if (m_bScrolling && !m_SelectedDates.IsEmpty()) FollowScroll();
    BuildWeekNumbers();
    if (visible) {
        SendMessage(WM_SETREDRAW, TRUE);
        if (redraw) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CRuzaCalendar::LayoutTodayButton(CDC& dc, CRect& client) {
    if (m_wndTodayButton.GetSafeHwnd() == NULL) return;
    if (!m_bTodayButton) {
        m_wndTodayButton.ShowWindow(SW_HIDE);
        m_wndTodayButton.EnableWindow(FALSE);
        return;
    }
    // The button gets the calendar's font before its text is measured, so that text and size
    // match.
    m_wndTodayButton.SendMessage(WM_SETFONT, (WPARAM)SendMessage(WM_GETFONT), TRUE);
    CString text;
    m_wndTodayButton.GetWindowText(text);
    CSize size(0, 0);
    ::GetTextExtentPoint32(dc.GetSafeHdc(), text, text.GetLength(), &size);
    const int width = size.cx + 2 * m_nSpacingX;
    const int height = size.cy + 8;
    // With the client ending at 200 and text 16 high, the button is 24 high, this is 172, and the
    // days end at 168.
    const int y0 = client.bottom - height - 4;
    m_wndTodayButton.SetWindowPos(NULL, (client.left + client.right) / 2 - width / 2, y0 - m_nSpacingY / 2, width,
                                  height, SWP_NOZORDER | SWP_NOACTIVATE);
    client.bottom = y0 - 4;
    m_wndTodayButton.EnableWindow(IsWindowEnabled());
}

void CRuzaCalendar::MeasureCells(CDC& dc, const CRect& client) {
    int maxW = 0, maxH = 0;
    for (int digit = 0; digit <= 9; ++digit) {
        CString text;
        text.Format(_T("%d"), digit);
        const CSize size = dc.GetTextExtent(text);
        // The widest digit decides, so every two-digit number fits into a cell and the columns do
        // not change from month to month.
        maxW = std::max(maxW, (int)size.cx);
        maxH = std::max(maxH, (int)size.cy);
    }
    CFont* previous = dc.SelectObject(&GetGlobalData().fontSmall);
    const int w99 = dc.GetTextExtent(_T("99")).cx;
    dc.SelectObject(previous);
    // Room on the left for a week number in the small font plus one digit. Both indents must be
    // known before bar mode divides the remaining width.
    m_nLeftIndent = w99 + maxW;
    m_nRightIndent = 2 * maxW + 2;
    m_nCellWidth = m_nSpacingX + 2 * maxW;
    m_nCellHeight = maxH + m_nSpacingY;
    if (m_bBarMode) {
        // In a bar the cells grow to at most one and a half times their natural size, less if
        // seven columns or eight rows would not fit: a natural width of 24 stops at 36.
        m_nCellWidth = std::min(m_nCellWidth * 3 / 2,
                                (client.Width() - 2 * m_nPopupMarginX - m_nLeftIndent - m_nRightIndent) / 7);
        m_nCellHeight = std::min(m_nCellHeight * 3 / 2, (client.Height() - 2 * m_nPopupMarginY) / 8);
    }
    m_nMonthWidth = 7 * m_nCellWidth + m_nLeftIndent + m_nRightIndent;
    // Eight rows of cells: the caption, the weekday names and six weeks.
    m_nMonthHeight = 3 * m_nSpacingY + 8 * m_nCellHeight;
    // At least one month is laid out, even in a window too small for it. A bar always shows
    // exactly one.
    m_nColumns = m_bBarMode || m_nMonthWidth <= 0 ? 1 : std::max(1, client.Width() / m_nMonthWidth);
    const int rows = m_bBarMode || m_nMonthHeight <= 0 ? 1 : std::max(1, client.Height() / m_nMonthHeight);
    m_nMonths = m_nColumns * rows;
}

void CRuzaCalendar::BuildDayNames() {
    CRuzaLocaleScope scope(m_bKeepCLocale);
    COleDateTime day = COleDateTime::GetCurrentTime();
    for (int i = 0; i < 7; ++i) {
        // The weekday for column i, counted from 1 for Sunday: with Monday first, column 0 wants 2
        // and column 6 wants 1.
        const int wanted = (i + m_nFirstDayOfWeek) % 7 + 1;
        // Starts from today and steps on at most six days to reach the wanted weekday, so a real
        // date supplies the name in the user's language.
        COleDateTime d = day;
        while (d.GetDayOfWeek() != wanted) d += COleDateTimeSpan(1, 0, 0, 0);
        const CString name = d.Format(_T("%a"));
        m_arDayNames[i] = name.IsEmpty() ? CString() : name.Left(1);
    }
}

void CRuzaCalendar::BuildWeekNumbers() {
    m_arFirstWeekNumbers.RemoveAll();
    if (!m_bWeekNumbers) return;
    for (int i = 0; i < m_nMonths; ++i) {
        const COleDateTime d1 = GetMonthDate(i);
        const COleDateTime jan1(d1.GetYear(), 1, 1, 0, 0, 0);
        // The position of 1 January in its week, from 1 to 7; the next line does the same for the
        // first of the month.
        const int a = (jan1.GetDayOfWeek() + 6 - m_nFirstDayOfWeek) % 7 + 1;
        const int b = (d1.GetDayOfWeek() + 6 - m_nFirstDayOfWeek) % 7 + 1;
        const int doy = d1.GetStatus() == COleDateTime::valid ? d1.GetDayOfYear() : -1;
        // The week holding 1 January is week 1. For March 2024 with Monday first, a is 1, b is 5
        // and the day of the year is 61, so (61 - 4) / 7 + 1 gives 9.
        int week = (doy - (b - a)) / 7 + 1;
        m_arFirstWeekNumbers.Add(week);
    }
}

// Selection following a scroll: a single day keeps its day number, a block
// moves by the span of its earliest day, a week-shaped block keeps its week.
void CRuzaCalendar::FollowScroll() {
    COleDateTime d = GetDate();
    BOOL weekMode = FALSE, exact = FALSE, outside = FALSE;
    if (m_bWholeWeeks && m_bMultipleSelection) {
        CList<DATE, DATE> dates;
        GetSelectedDates(dates);
        COleDateTime first, last;
        GetDateRange(dates, first, last);
        const double span = last.m_dt - first.m_dt;
        // Week-shaped means starting on the first day of a week and covering at least seven days,
        // or exactly five as in a working week.
        weekMode = GetFirstDayOfWeekDate(first) == first && (span >= 6 || span == 4);
        if (weekMode) {
            exact = span == 6 || span == 4;
            d = first;
            // A week can begin in a shown month and end after the last one, so its end is tested
            // too.
            outside = first < m_dateFirst || last > m_dateLast;
        }
    }
    COleDateTime base = d;
    int y = d.GetYear(), m = d.GetMonth();
    // The original day number is kept for the whole walk: 31 January becomes 29 February 2024 on
    // the way, but 31 March one step later.
    const int n = d.GetDay();
    if (d < m_dateFirst) {
        if (!weekMode) {
            while (d < m_dateFirst) {
                if (++m == 13) { m = 1; ++y; }
                d = COleDateTime(y, m, std::min(n, GetDaysInMonth(m, y)), 0, 0, 0);
            }
        } else {
            d = GetFirstDayOfWeekDate(m_dateFirst);
            // Keeps the week's row within the month. With Monday first, the week of 11 March 2024
            // is measured from 26 February, the row of 1 March; April's first row starts on 1
            // April, so the shift is 35 days, to 15 April, again the third row.
            if (exact) base = GetFirstDayOfWeekDate(COleDateTime(y, m, 1, 0, 0, 0));
        }
        // The whole selection moves by the same span, so gaps between the chosen days stay as they
        // were.
        ShiftSelection(d - base);
    } else if (d > m_dateLast || outside) {
        if (!weekMode) {
            while (d > m_dateLast) {
                if (--m == 0) { m = 12; --y; }
                d = COleDateTime(y, m, std::min(n, GetDaysInMonth(m, y)), 0, 0, 0);
            }
        } else {
            // Going back, the last month shown is the target, since the selection lies beyond the
            // end of the range.
            const COleDateTime lastMonth(m_dateLast.GetYear(), m_dateLast.GetMonth(), 1, 0, 0, 0);
            d = GetFirstDayOfWeekDate(lastMonth);
            if (exact) base = GetFirstDayOfWeekDate(COleDateTime(y, m, 1, 0, 0, 0));
        }
        ShiftSelection(d - base);
    }
}

// ---------------------------------------------------------------- painting

struct CRuzaCalendar::MonthPaint {
    CRect rect;
    int index = 0;
    int gridLeft = 0, gridRight = 0, namesBottom = 0;
    // Filled in by DrawDayCells and read afterwards for the week numbers and the closing line.
    int rows = 0, lastRowBottom = 0;
    UINT dayFormat = 0;
};

void CRuzaCalendar::DoPaint(CDC* pDC) {
    // Starts from the default palette on every paint, so nothing from an earlier look remains
    // where the current one sets no colour.
    m_Palette = RUZA_CALENDAR_PALETTE();
    CRuzaVisualManager::GetInstance()->GetCalendarColors(this, m_Palette);
    CRect client;
    GetClientRect(client);
    // The background below fills the whole client area first.
    CRuzaMemDC memDC(*pDC, this, CRuzaMemDC::DrawnWhole{TRUE});
    CDC* dc = &memDC.GetDC();
    CRect clip;
    // Months outside the area to be repainted are skipped, which keeps the redraw of a single day
    // cheap.
    dc->GetClipBox(clip);
    CRuzaSystemData& sys = GetGlobalData();
    if (m_Palette.clrBackground != kUnset) {
        CBrush brush(m_Palette.clrBackground);
        dc->FillRect(client, &brush);
    } else {
        ::FillRect(dc->GetSafeHdc(), client, sys.hbrWindow);
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(OrDefault(m_Palette.clrText, sys.colorWindowText));
    CFont* oldFont = SelectFont(dc, FALSE);
    for (int i = 0; i < m_nMonths; ++i) {
        CRect rect;
        if (GetMonthRect(i, rect) && CRect().IntersectRect(rect, clip)) OnDrawMonth(dc, rect, i);
    }
    // Drawn after the months, because the captions fill the strip in which the arrows lie.
    DrawArrows(dc);
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

void CRuzaCalendar::DrawArrows(CDC* pDC) {
    if (m_nMonths == 0) return;
    // In a mirrored window the previous arrow is on the right, so the two glyphs are exchanged to
    // keep pointing outwards.
    const BOOL rtl = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const COLORREF caption = m_Palette.clrCaptionText;
    // A disabled calendar has silver arrows. Otherwise they are white on captions with light text,
    // where every channel is 193 or more, and black in all other cases.
    int state = CRuzaMenuGlyphImages::stateBlack;
    if (!IsWindowEnabled()) state = CRuzaMenuGlyphImages::stateSilver;
    else if (caption != kUnset && GetRValue(caption) >= 193 && GetGValue(caption) >= 193 && GetBValue(caption) >= 193)
        state = CRuzaMenuGlyphImages::stateWhite;
    CRuzaMenuGlyphImages::DrawCentered(pDC, rtl ? kGlyphArrowRight : kGlyphArrowLeft, m_rectPrev, state);
    CRuzaMenuGlyphImages::DrawCentered(pDC, rtl ? kGlyphArrowLeft : kGlyphArrowRight, m_rectNext, state);
}

void CRuzaCalendar::OnDrawMonth(CDC* pDC, CRect rectMonth, int nMonthIndex) {
    const COleDateTime d1 = GetMonthDate(nMonthIndex);
    const int ym = d1.GetYear() * 12 + d1.GetMonth();
    // Skips nothing.
    if (ym < m_MinDate.GetYear() * 12 + m_MinDate.GetMonth() || ym > m_MaxDate.GetYear() * 12 + m_MaxDate.GetMonth())
        return;
    CRuzaSystemData& sys = GetGlobalData();
    const COLORREF oldText = pDC->GetTextColor();
    CFont* oldFont = pDC->GetCurrentFont();
    CRect caption;
    // Also returns the caption's rectangle, whose bottom edge fixes where the weekday names start.
    DrawMonthCaption(pDC, rectMonth, d1, caption);
    MonthPaint paint;
    paint.rect = rectMonth;
    paint.index = nMonthIndex;
    paint.dayFormat = m_bBarMode ? DT_CENTER | DT_VCENTER | DT_SINGLELINE : DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    paint.gridLeft = rectMonth.left + m_nLeftIndent;
    paint.gridRight = rectMonth.right - m_nRightIndent;
    paint.namesBottom = caption.bottom + 1 + m_nCellHeight;
    DrawDayNames(pDC, paint.gridLeft, paint.gridRight, caption.bottom, paint.namesBottom);
    {
        CPen pen(PS_SOLID, 1, OrDefault(m_Palette.clrLine, sys.colorButtonShadow));
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(paint.gridLeft, paint.namesBottom - 1);
        pDC->LineTo(paint.gridRight + 2, paint.namesBottom - 1);
        pDC->SelectObject(oldPen);
    }
    // Has to come before the week numbers and the closing line, since it counts the rows they use.
    DrawDayCells(pDC, paint);
    DrawWeekNumbers(pDC, paint);
    if (m_bTodayButton && paint.rows > 0 && (m_bBarMode || (GetStyle() & WS_POPUP))) {
        CPen pen(PS_SOLID, 1, OrDefault(m_Palette.clrLine, sys.colorButtonShadow));
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(paint.gridLeft, paint.lastRowBottom);
        pDC->LineTo(paint.gridRight + 2, paint.lastRowBottom);
        pDC->SelectObject(oldPen);
    }
    // The next month takes the font it finds in the DC as its regular one, so it has to be put
    // back here.
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldText);
}

void CRuzaCalendar::DrawMonthCaption(CDC* pDC, const CRect& rectMonth, const COleDateTime& first, CRect& caption) {
    caption.SetRect(rectMonth.left, rectMonth.top, rectMonth.right, rectMonth.top + m_nCellHeight + m_nSpacingY);
    // In a bar the caption spans the window between its margins, although the month itself may be
    // narrower.
    if (m_bBarMode) {
        CRect client;
        GetClientRect(client);
        caption.left = client.left + m_nPopupMarginX;
        caption.right = client.right - m_nPopupMarginX;
        caption.top += m_nPopupMarginY;
    } else {
        caption.DeflateRect(1, 0);
        caption.top += 1;
    }
    const COLORREF face = m_Palette.clrCaption;
    if (m_bGradientFillCaption) {
        // A caption with any channel below 193 counts as dark and shades towards a lighter tone; a
        // light one starts from a darker tone and ends in its own colour.
        const BOOL dark = GetRValue(face) < 193 || GetGValue(face) < 193 || GetBValue(face) < 193;
        CRuzaDrawManager dm(*pDC);
        if (dark) dm.FillGradient(caption, face, CRuzaDrawManager::ScaleColor(face, 120), TRUE, 0, 0);
        else dm.FillGradient(caption, CRuzaDrawManager::ScaleColor(face, 80), face, TRUE, 0, 0);
    } else {
        CBrush brush(face);
        pDC->FillRect(caption, &brush);
    }
    CRect text = caption;
    text.right -= m_nSpacingY;
    pDC->SetTextColor(m_Palette.clrCaptionText);
    CString title;
    {
        CRuzaLocaleScope scope(m_bKeepCLocale);
        title = first.Format(_T("%B"));
    }
    CString year;
    // Appended apart from the month's name, so the year has four digits whatever the locale.
    year.Format(_T(" %04d"), first.GetYear());
    title += year;
    pDC->DrawText(title, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CRuzaCalendar::DrawDayNames(CDC* pDC, int gridLeft, int, int namesTop, int namesBottom) {
    pDC->SetTextColor(OrDefault(m_Palette.clrInactiveText, GetGlobalData().colorGrayText));
    const UINT format = m_bBarMode ? DT_CENTER | DT_VCENTER | DT_SINGLELINE : DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    for (int i = 0; i < 7; ++i) {
        // One pixel to the left, the same shift that DrawDayCells gives its numbers outside bar
        // mode, so names and days line up.
        CRect rect(gridLeft - 1 + i * m_nCellWidth, namesTop, gridLeft - 1 + (i + 1) * m_nCellWidth, namesBottom);
        pDC->DrawText(m_arDayNames[i], rect, format);
    }
}

void CRuzaCalendar::DrawDayCells(CDC* pDC, MonthPaint& paint) {
    CRuzaSystemData& sys = GetGlobalData();
    // A paint carries no mouse flags, so the Ctrl key is read directly to show what releasing the
    // button would do now.
    const BOOL ctrl = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    CBrush selectedBrush(m_Palette.clrSelected);
    CRect clip;
    pDC->GetClipBox(clip);
    const COleDateTime d1 = GetMonthDate(paint.index);
    const int year = d1.GetYear(), month = d1.GetMonth();
    const int days = GetDaysInMonth(month, year);
    const COleDateTime today = DayOf(COleDateTime::GetCurrentTime());
    // Whole days follow one another one apart, before 1900 as after: a day's
    // key is the first's plus its number, with no date worked out per cell.
    const BOOL usable = IsUsableDate(d1);
    const double firstKey = d1.m_dt;
    // If today has no valid date, NaN equals no key and no cell gets the border.
    const double todayKey = today.GetStatus() == COleDateTime::valid ? today.m_dt : std::nan("");
    CRect rects[42];
    int firstColumn, prevDays;
    GetDayRects(paint.index, rects, firstColumn, prevDays);
    const int first = 1 - firstColumn;
    // While a drag runs, the map still holds the old selection, and the dragged days are worked in
    // here for display only.
    const BOOL dragging = !IsZeroDate(m_dateDragAnchor);
    COleDateTime lo, hi;
    if (dragging) {
        lo = std::min(m_dateDragAnchor, m_dateDragEnd);
        hi = std::max(m_dateDragAnchor, m_dateDragEnd);
        // The same widening to whole weeks as in ApplyDrag. The two have to stay alike, or the
        // release would select other days than the preview showed.
        if (m_bWeekDrag || (m_bWholeWeeks && (hi - lo).GetTotalDays() > 6)) {
            lo = GetFirstDayOfWeekDate(lo);
            hi = GetFirstDayOfWeekDate(hi) + COleDateTimeSpan(6, 0, 0, 0);
        }
    }
    // The caller must have selected the regular font, as this is the one returned to after each
    // bold day.
    CFont* regular = pDC->GetCurrentFont();
    BOOL prevBold = FALSE;
    int lastBottom = -1;
    for (int k = 0; k < 42; ++k) {
        const CRect& cell = rects[k];
        if (cell.IsRectEmpty()) continue;
        // The cells come row by row, so a lower bottom edge starts a new row. This is counted
        // before the clip test, so a partial repaint finds the same number of rows.
        if (cell.bottom > lastBottom) {
            ++paint.rows;
            paint.lastRowBottom = cell.bottom;
            lastBottom = cell.bottom;
        }
        if (!CRect().IntersectRect(cell, clip)) continue;
        COLORREF text = OrDefault(m_Palette.clrText, sys.colorWindowText);
        int n = first + k;
        BOOL inMonth = TRUE;
        // Numbers below 1 count back from the end of the previous month: -3 with 29 days in
        // February becomes 26. Numbers past the end start again at 1.
        if (n < 1) {
            inMonth = FALSE;
            n += prevDays;
        } else if (n > days) {
            inMonth = FALSE;
            n -= days;
        }
        BOOL selected = FALSE;
        // Meant only for days of this month. For neighbouring days n was rewritten above, so every
        // use of the key is guarded by inMonth.
        double key = firstKey + (n - 1);
        if (inMonth && usable) {
            int value;
            selected = m_SelectedDates.Lookup(key, value);
            if (dragging) {
                const COleDateTime date(year, month, n, 0, 0, 0);
                // With Ctrl held, days that are already selected appear unselected inside the
                // dragged range, as ApplyDrag will toggle them.
                if (!(date < lo) && !(date > hi)) selected = !(ctrl && selected);
            }
            DWORD own;
            if (m_DateColors.Lookup(key, own)) text = (COLORREF)own;
        }
        if (!inMonth && !selected) text = OrDefault(m_Palette.clrInactiveText, sys.colorGrayText);
        CRect textRect = cell;
        if (!m_bBarMode) textRect.OffsetRect(-1, 0);
        // Comes after the day's own colour has been applied, so the selection's text colour wins
        // over it.
        if (selected) {
            pDC->FillRect(cell, &selectedBrush);
            text = m_Palette.clrSelectedText;
        }
        int marked;
        // The font is switched only where bold begins or ends, not for every cell.
        const BOOL bold = inMonth && usable && m_MarkedDates.Lookup(key, marked);
        if (bold && !prevBold) SelectFont(pDC, TRUE);
        else if (!bold && prevBold) pDC->SelectObject(regular);
        prevBold = bold;
        pDC->SetTextColor(text);
        textRect.DeflateRect(m_nSpacingX / 2, 0);
        // One or two digits and the closing zero are put together by hand, so that 26 becomes '2'
        // and '6' without formatting a string per cell.
        TCHAR number[3];
        int digits = 0;
        if (n >= 10) number[digits++] = (TCHAR)(_T('0') + n / 10);
        number[digits++] = (TCHAR)(_T('0') + n % 10);
        number[digits] = 0;
        pDC->DrawText(number, digits, textRect, paint.dayFormat);
        // Drawn last, so the filling of a selected day does not cover today's border.
        if (inMonth && key == todayKey)
            pDC->Draw3dRect(cell, m_Palette.clrTodayBorder, m_Palette.clrTodayBorder);
    }
    if (prevBold) pDC->SelectObject(regular);
}

void CRuzaCalendar::DrawWeekNumbers(CDC* pDC, const MonthPaint& paint) {
    if (!m_bWeekNumbers) return;
    CRuzaSystemData& sys = GetGlobalData();
    // The same small font with which MeasureCells reserved the left indent.
    CFont* old = pDC->SelectObject(&sys.fontSmall);
    pDC->SetTextColor(OrDefault(m_Palette.clrInactiveText, sys.colorGrayText));
    const CRect column(paint.gridLeft - m_nCellWidth, paint.namesBottom + m_nSpacingY, paint.gridLeft, paint.rect.bottom);
    CPen pen(PS_SOLID, 1, OrDefault(m_Palette.clrLine, sys.colorButtonShadow));
    CPen* oldPen = pDC->SelectObject(&pen);
    // The line starts under the names and runs down row by row.
    pDC->MoveTo(paint.gridLeft - 1, paint.namesBottom - 1);
    // Uses the rows counted by DrawDayCells, so a month with five weeks gets five numbers.
    for (int r = 0; r < paint.rows; ++r) {
        CRect rect(column.left, column.top + r * m_nCellHeight, column.right, column.top + (r + 1) * m_nCellHeight);
        if (!m_bBarMode) rect.right -= 4;
        CString text;
        text.Format(_T("%d"), GetWeekNumber(paint.index, r));
        pDC->DrawText(text, rect, paint.dayFormat);
        if (!m_bBarMode) pDC->LineTo(paint.gridLeft - 1, rect.bottom);
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(old);
}

// ---------------------------------------------------------------- window messages

int CRuzaCalendar::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    if (m_pOwnerDateTime != NULL && m_pOwnerDateTime->GetSafeHwnd() != NULL)
        SendMessage(WM_SETFONT, m_pOwnerDateTime->SendMessage(WM_GETFONT), TRUE);
    // Stays in place when the text cannot be loaded from the resources.
    CString today = _T("Today");
    {
        CRuzaLocalResource local;
        CString loaded;
        if (loaded.LoadString(kTodayStringId) && !loaded.IsEmpty()) today = loaded;
    }
    // Created hidden and without a size; RecalcLayout places it and shows it if it is wanted.
    if (m_wndTodayButton.Create(today, WS_CHILD, CRect(0, 0, 0, 0), this, kTodayButtonId))
        m_wndTodayButton.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE, 0);
    // Catches up on a planner that was set before there was a window to register.
    if (m_pPlanner != NULL) m_DropTarget.RegisterCalendar(this);
    // Comes last, because the popup's size depends on the font and on the today button made above.
    if (m_bIsPopup) PlacePopup();
    return 0;
}

void CRuzaCalendar::PlacePopup() {
    // Measures the cells if no size message has done so yet, as the popup's size comes from them.
    if (m_nMonthWidth == 0 && m_nMonthHeight == 0) RecalcLayout(FALSE);
    const int extra = m_bTodayButton && m_wndTodayButton.GetSafeHwnd() != NULL
                          ? [this] { CRect r; m_wndTodayButton.GetClientRect(r); return r.Height() + 10; }()
                          : 0;
    const int width = m_nMonthWidth + 2 * m_nPopupMarginX;
    const int height = m_nMonthHeight + extra + 2 * m_nPopupMarginY;
    CRect rect;
    GetWindowRect(rect);
    // Opens below the date control with the right edges aligned. Without such an owner the popup
    // keeps the position it was created at.
    if (m_pOwnerDateTime != NULL && m_pOwnerDateTime->GetSafeHwnd() != NULL) {
        CRect owner;
        m_pOwnerDateTime->GetWindowRect(owner);
        rect.left = owner.right - width;
        rect.top = owner.bottom;
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    CRect work;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfo(::MonitorFromPoint(rect.TopLeft(), MONITOR_DEFAULTTONEAREST), &info)) work = info.rcWork;
    else ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The popup is pushed back into the work area. If it is larger than that area, its left and
    // top edges take precedence.
    if (rect.left < work.left) rect.OffsetRect(work.left - rect.left, 0);
    else if (rect.right > work.right) rect.OffsetRect(work.right - rect.right, 0);
    if (rect.top < work.top) rect.OffsetRect(0, work.top - rect.top);
    else if (rect.bottom > work.bottom) rect.OffsetRect(0, work.bottom - rect.bottom);
    SetWindowPos(&wndTop, rect.left, rect.top, width, height, SWP_SHOWWINDOW);
    // The focus is needed because losing it is what closes the popup again.
    SetFocus();
}

void CRuzaCalendar::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    CWnd::OnNcCalcSize(calcValidRects, params);
    // Takes one more pixel from every side of the client area for a window with a border.
    if (GetStyle() & WS_BORDER) ::InflateRect(&params->rgrc[0], -1, -1);
}

void CRuzaCalendar::OnNcPaint() {
    if (GetStyle() & WS_BORDER) CRuzaVisualManager::GetInstance()->OnDrawControlNcBorder(this);
}

LRESULT CRuzaCalendar::OnPrint(WPARAM wParam, LPARAM lParam) {
    RuzaPrintControlBorder(*this, wParam, lParam);
    return Default();
}

LRESULT CRuzaCalendar::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    if (lParam & PRF_CLIENT) {
        DoPaint(CDC::FromHandle((HDC)wParam));
        return 0;
    }
    return Default();
}

void CRuzaCalendar::OnPaint() {
    CPaintDC dc(this);
    DoPaint(&dc);
}

// DoPaint fills the whole background in its buffer, so erasing first would only cause flicker.
BOOL CRuzaCalendar::OnEraseBkgnd(CDC*) { return TRUE; }

void CRuzaCalendar::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    RecalcLayout(TRUE);
}

LRESULT CRuzaCalendar::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

LRESULT CRuzaCalendar::OnSetFont(WPARAM wParam, LPARAM lParam) {
    m_hFont = (HFONT)wParam;
    // Dropped because it was made from the old font; SelectFont makes a new one when a bold day is
    // next drawn.
    m_fontBold.DeleteObject();
    // Only a popup derives its spacing from the font: a text height of 18 gives a vertical spacing
    // of 6. Both values are kept at 1 or more for tiny fonts.
    if (GetStyle() & WS_POPUP) {
        CClientDC dc(this);
        CFont* old = SelectFont(&dc, FALSE);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
        m_nSpacingX = std::max(1, (int)tm.tmMaxCharWidth / 3);
        m_nSpacingY = std::max(1, (int)tm.tmHeight / 3);
    }
    // The low word is the sender's request to redraw at once.
    if (LOWORD(lParam) != 0) {
        InvalidateRect(NULL, TRUE);
        UpdateWindow();
    }
    return 0;
}

LRESULT CRuzaCalendar::OnGetFont(WPARAM, LPARAM) {
    return (LRESULT)(m_hFont != NULL ? m_hFont : (HFONT)GetGlobalData().fontRegular.GetSafeHandle());
}

void CRuzaCalendar::OnEnable(BOOL enable) {
    if (m_wndTodayButton.GetSafeHwnd() != NULL) m_wndTodayButton.EnableWindow(enable);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaCalendar::OnDestroy() {
    // The month picker was opened by this calendar and refers to it, so it is closed while the
    // calendar still stands.
    if (m_hwndMonthPicker != NULL) {
        ::SendMessage(m_hwndMonthPicker, WM_CLOSE, 0, 0);
        m_hwndMonthPicker = NULL;
    }
    m_fontBold.DeleteObject();
    // Stopped while the window still exists, since the timer belongs to it.
    StopAutoRepeat();
    CWnd::OnDestroy();
}

// ---------------------------------------------------------------- mouse

COleDateTime CRuzaCalendar::HitTestDay(CPoint point, int& adjacent, CRect* cell) const {
    // Tells which month the hit day belongs to: 0 for the month under the cursor, -1 for the one
    // before, 1 for the one after.
    adjacent = 0;
    if (cell != NULL) cell->SetRectEmpty();
    for (int i = 0; i < m_nMonths; ++i) {
        CRect month;
        if (!GetMonthRect(i, month) || !month.PtInRect(point)) continue;
        CRect rects[42];
        int firstColumn, prevDays;
        GetDayRects(i, rects, firstColumn, prevDays);
        const COleDateTime d1 = GetMonthDate(i);
        int year = d1.GetYear(), m = d1.GetMonth();
        const int days = GetDaysInMonth(m, year);
        for (int k = 0; k < 42; ++k) {
            if (!rects[k].PtInRect(point)) continue;
            // The same numbering as in GetDayRects. In March 2024 the cell -3 becomes 26 February,
            // and the cell 33 becomes 2 April.
            int n = k - firstColumn + 1;
            if (n <= 0) {
                adjacent = -1;
                if (--m == 0) { m = 12; --year; }
                n += GetDaysInMonth(m, year);
            } else if (n > days) {
                adjacent = 1;
                if (++m == 13) { m = 1; ++year; }
                n -= days;
            }
            if (cell != NULL) *cell = rects[k];
            return COleDateTime(year, m, n, 0, 0, 0);
        }
        // Months do not overlap, so a point that lies in this month but on no day cannot hit
        // another one.
        break;
    }
    return ZeroDate();
}

COleDateTime CRuzaCalendar::HitTestMonthDay(CPoint point) const {
    int adjacent = 0;
    const COleDateTime d = HitTestDay(point, adjacent);
    // Greyed days of the neighbouring months count as no hit, so drags and drops act only on days
    // of the month itself.
    return adjacent != 0 ? ZeroDate() : d;
}

COleDateTime CRuzaCalendar::HitTestWeek(CPoint point, BOOL weekColumn) const {
    for (int i = 0; i < m_nMonths; ++i) {
        CRect month;
        if (!GetMonthRect(i, month) || !month.PtInRect(point)) continue;
        // The band covers one week row, starting with the first. Pressing must hit the narrow
        // column of week numbers; while dragging, the full width of the month counts.
        CRect band(month.left, month.top + 2 * m_nCellHeight + 2 * m_nSpacingY, weekColumn ? month.left + m_nLeftIndent : month.right,
                   month.top + 3 * m_nCellHeight + 2 * m_nSpacingY);
        const COleDateTime d1 = GetMonthDate(i);
        for (int j = 0; j < 6; ++j, band.OffsetRect(0, m_nCellHeight)) {
            if (!band.PtInRect(point)) continue;
            COleDateTime d = d1 + COleDateTimeSpan(7 * j, 0, 0, 0);
            d = GetFirstDayOfWeekDate(d);
            // Only the sixth row can belong wholly to the next month. In March 2024 with Monday
            // first it would start on 1 April, so it counts as no week.
            if (j == 5 && d.GetMonth() != d1.GetMonth()) return ZeroDate();
            return d;
        }
        break;
    }
    return ZeroDate();
}

int CRuzaCalendar::HitTestCaption(CPoint point, CRect& rect) const {
    rect.SetRectEmpty();
    for (int i = 0; i < m_nMonths; ++i) {
        CRect month;
        if (!GetMonthRect(i, month) || !month.PtInRect(point)) continue;
        CRect band(month.left, month.top, month.right, month.top + m_nCellHeight + m_nSpacingY);
        // Leaves out the space for the arrow at either end, so a click there is not taken for the
        // caption.
        band.DeflateRect(m_nCellWidth + m_nSpacingY, 0);
        if (band.PtInRect(point)) {
            rect = band;
            return i;
        }
        break;
    }
    return -1;
}

void CRuzaCalendar::OnLButtonDown(UINT flags, CPoint point) {
    CWnd::OnLButtonDown(flags, point);
    m_bSelChanged = FALSE;
    SetFocus();
    // With the capture, the release arrives here even if the mouse has left the window by then.
    SetCapture();
    if (m_rectPrev.PtInRect(point) || m_rectNext.PtInRect(point)) {
        m_nDirection = m_rectNext.PtInRect(point) ? 1 : 0;
        // The rectangle is kept from before the scroll, because OnTimer goes on comparing the
        // cursor with the arrow that was pressed.
        m_rectPressedArrow = m_nDirection ? m_rectNext : m_rectPrev;
        if (m_nDirection) ScrollNextMonth();
        else ScrollPrevMonth();
        m_bFirstPhase = TRUE;
        m_nTicks = 0;
        // The first month is scrolled at once; the timer adds the repeats while the button stays
        // down.
        SetTimer(kRepeatTimer, kRepeatFirstMs, NULL);
        return;
    }
    CRect caption;
    const int captionMonth = HitTestCaption(point, caption);
    if (captionMonth >= 0) {
        // Given up before the picker opens, as the capture would keep mouse input away from it.
        if (GetCapture() == this) ReleaseCapture();
        auto* picker = new CRuzaMonthPickerWnd(this, captionMonth);
        ClientToScreen(&caption);
        // After a failed creation the picker is not its window's: free it here.
        if (!picker->Create(caption.CenterPoint().x, caption.CenterPoint().y)) delete picker;
        return;
    }
    m_bWeekDrag = FALSE;
    m_bWeeksExtended = FALSE;
    if (m_bWeekNumbers && m_bMultipleSelection) {
        const COleDateTime week = HitTestWeek(point, TRUE);
        m_dateDragEnd = week;
        if (!IsZeroDate(week)) {
            m_bWeekDrag = TRUE;
            m_dateDragAnchor = week;
            // Without Ctrl the old selection goes now, but silently: the owner hears of the change
            // once, on release.
            if (!(flags & MK_CONTROL)) ClearSelection(FALSE, TRUE);
            // A press is treated as a first move, which repaints the month and so shows the
            // preview before the mouse has moved.
            OnMouseMove(flags | MK_LBUTTON, point);
            return;
        }
    }
    int adjacent = 0;
    m_dateDragEnd = HitTestDay(point, adjacent);
    if (IsZeroDate(m_dateDragEnd)) return;
    m_dateDragAnchor = m_dateDragEnd;
    if (!m_bMultipleSelection || adjacent != 0) {
        const COleDateTime date = m_dateDragEnd;
        if (adjacent != 0) {
            // With no anchor, the release applies no drag and reports no click. The date was
            // copied beforehand because both fields are cleared here.
            m_dateDragAnchor = m_dateDragEnd = ZeroDate();
            if (adjacent < 0) ScrollPrevMonth();
            else ScrollNextMonth();
        }
        // Single selection takes effect on the press. The method returns straight after, because
        // the notification may have destroyed a popup calendar.
        SelectDate(date, FALSE, TRUE, TRUE);
        return;
    }
    if (!(flags & MK_CONTROL)) {
        m_bSelChanged = TRUE;
        ClearSelection(FALSE, TRUE);
    }
    OnMouseMove(flags | MK_LBUTTON, point);
}

void CRuzaCalendar::OnMouseMove(UINT flags, CPoint point) {
    CWnd::OnMouseMove(flags, point);
    // Moves matter only while a drag with multiple selection is under way; the press handler adds
    // the button flag when it calls this itself.
    if (!(flags & MK_LBUTTON) || IsZeroDate(m_dateDragAnchor) || !m_bMultipleSelection) return;
    const COleDateTime old = m_dateDragEnd;
    const COleDateTime d = m_bWeekDrag ? HitTestWeek(point, FALSE) : HitTestMonthDay(point);
    // Outside the days the drag keeps its last valid end.
    if (IsZeroDate(d)) return;
    m_dateDragEnd = d;
    if (!m_bWeekDrag && d.GetYear() == old.GetYear() && d.GetMonth() == old.GetMonth()) {
        CRect area;
        GetMonthRectByDate(d.GetYear(), d.GetMonth(), area);
        if (m_bWholeWeeks) {
            // The previous end is included, so that when a drag shrinks, the weeks it gives up are
            // repainted as well.
            COleDateTime lo = std::min({old, d, m_dateDragAnchor});
            COleDateTime hi = std::max({old, d, m_dateDragAnchor});
            if ((hi - lo).GetTotalDays() > 6) {
                lo = GetFirstDayOfWeekDate(lo);
                hi = GetFirstDayOfWeekDate(hi) + COleDateTimeSpan(6, 0, 0, 0);
                CRect more;
                // Widening to whole weeks can reach into a neighbouring month. A month that is not
                // shown gives -1 and adds nothing.
                if (GetMonthRectByDate(lo.GetYear(), lo.GetMonth(), more) >= 0) area.UnionRect(area, more);
                if (GetMonthRectByDate(hi.GetYear(), hi.GetMonth(), more) >= 0) area.UnionRect(area, more);
            }
        }
        RedrawWindow(area, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    } else {
        RedrawWindow(m_rectDays, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CRuzaCalendar::ApplyDrag(UINT flags) {
    if (!m_bMultipleSelection) {
        // The press has already selected this day as a rule, in which case SelectDate finds
        // nothing to do.
        SelectDate(m_dateDragAnchor, TRUE, FALSE, FALSE);
        return;
    }
    COleDateTime start = std::min(m_dateDragAnchor, m_dateDragEnd);
    COleDateTime finish = std::max(m_dateDragAnchor, m_dateDragEnd);
    // With whole weeks on and Monday first, a drag from 6 to 13 March 2024 spans 7 days and
    // becomes 4 to 17 March. One from 5 to 11 March spans 6 and stays as it is.
    m_bWeeksExtended = m_bWeekDrag || (m_bWholeWeeks && (finish - start).GetTotalDays() > 6);
    if (m_bWeeksExtended) {
        start = GetFirstDayOfWeekDate(start);
        finish = GetFirstDayOfWeekDate(finish) + COleDateTimeSpan(6, 0, 0, 0);
    }
    // Days are changed one by one without notifying or repainting; OnLButtonUp does both once for
    // all of them.
    for (COleDateTime day = start; !(day > finish); day += COleDateTimeSpan(1, 0, 0, 0)) {
        // With Ctrl every day in the range is toggled by itself, just as the preview showed it.
        if ((flags & MK_CONTROL) && IsDateSelected(day)) UnselectDate(day, FALSE, FALSE);
        else SelectDate(day, TRUE, FALSE, FALSE);
    }
    m_bSelChanged = TRUE;
}

void CRuzaCalendar::OnLButtonUp(UINT flags, CPoint point) {
    CWnd::OnLButtonUp(flags, point);
    if (GetCapture() == this) ReleaseCapture();
    KillTimer(kRepeatTimer);
    if (!IsZeroDate(m_dateDragAnchor)) ApplyDrag(flags);
    // A click is a press and a release on the same day. This is worked out before both ends are
    // reset, and stays the zero date when no drag was begun.
    const COleDateTime clicked = m_dateDragEnd == m_dateDragAnchor ? m_dateDragEnd : ZeroDate();
    // Cleared before the notification and the repaint, so that the preview does not toggle the
    // days just committed.
    m_dateDragAnchor = m_dateDragEnd = ZeroDate();
    m_bWeekDrag = FALSE;
    if (m_bSelChanged) {
        m_bSelChanged = FALSE;
        if (m_bMultipleSelection) {
            // The handler of the notification may destroy this window, and a popup deletes the
            // object along with it. The guard lives on the stack, so it can still be asked
            // afterwards.
            const CRuzaWindowGuard guard(this);
            OnSelectionChanged();
            if (!guard.IsAlive()) return;
        }
        RedrawWindow(m_rectDays, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    if (!IsZeroDate(clicked)) {
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaCalendarBar, GetParent())) {
            bar->OnDayClicked(clicked);
            return;
        }
    }
    if (m_pOwnerDateTime != NULL && !IsZeroDate(clicked)) CloseOwnerCalendar(clicked);
}

void CRuzaCalendar::CloseOwnerCalendar(const COleDateTime& date) {
    // The owner destroys this popup (and deletes it): nothing of this
    // object may be touched after the call.
    CRuzaDateTimeCtrl* owner = m_pOwnerDateTime;
    owner->CloseCalendar(date);
}

void CRuzaCalendar::StopAutoRepeat() {
    if (GetSafeHwnd() != NULL) KillTimer(kRepeatTimer);
}

void CRuzaCalendar::OnTimer(UINT_PTR id) {
    if (id != kRepeatTimer) {
        CWnd::OnTimer(id);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // Moving off the arrow only pauses the scrolling; the timer keeps running and goes on when the
    // cursor returns.
    if (!m_rectPressedArrow.PtInRect(cursor)) return;
    if (m_nDirection) ScrollNextMonth();
    else ScrollPrevMonth();
    if (m_bFirstPhase && m_nTicks++ >= kRepeatSlowTicks) {
        m_bFirstPhase = FALSE;
        // Setting a timer with the same id replaces the slow one.
        SetTimer(kRepeatTimer, kRepeatFastMs, NULL);
    }
}

void CRuzaCalendar::OnCancelMode() {
    if (GetCapture() == this) ReleaseCapture();
    StopAutoRepeat();
    CWnd::OnCancelMode();
}

// A notch is a month (away from the user: back); what a message holds
// short of one is dropped.
BOOL CRuzaCalendar::OnMouseWheel(UINT, short delta, CPoint) {
    return DoWheelScroll(delta / WHEEL_DELTA);
}

BOOL CRuzaCalendar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // The same conditions as for starting a week drag, so the cursor shows just where a click
    // would choose a week.
    if (m_bWeekNumbers && m_bMultipleSelection) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (!IsZeroDate(HitTestWeek(cursor, TRUE))) {
            // Loaded once and shared by all calendars.
            static HCURSOR weekCursor = [] {
                CRuzaLocalResource local;
                return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kWeekCursorId));
            }();
            if (weekCursor != NULL) {
                ::SetCursor(weekCursor);
                return TRUE;
            }
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CRuzaCalendar::OnKillFocus(CWnd* newWnd) {
    CWnd::OnKillFocus(newWnd);
    // The today button is part of the popup. If the focus moving to it closed the popup, the
    // button's click would never arrive.
    const BOOL toToday = newWnd != NULL && newWnd->GetSafeHwnd() == m_wndTodayButton.GetSafeHwnd();
    // An open month picker also keeps the popup alive. The zero date closes it without choosing a
    // day.
    if (!toToday && m_hwndMonthPicker == NULL && m_pOwnerDateTime != NULL) CloseOwnerCalendar(ZeroDate());
}

void CRuzaCalendar::OnToday() {
    const COleDateTime today = DayOf(COleDateTime::GetCurrentTime());
    // Takes the focus back from the button, so that leaving the calendar later is noticed again.
    SetFocus();
    // In a calendar without a date control, this scrolling is all that happens: today is brought
    // into view but not selected.
    if (today < m_dateFirst || today > m_dateLast) {
        m_nFirstYear = today.GetYear();
        m_nFirstMonth = today.GetMonth();
        RecalcLayout(TRUE);
    }
    // Has to stay last, because the object may be gone after the call.
    if (m_pOwnerDateTime != NULL) CloseOwnerCalendar(today);
}

BOOL CRuzaCalendar::PreTranslateMessage(MSG* pMsg) {
    const HWND today = m_wndTodayButton.GetSafeHwnd();
    switch (pMsg->message) {
    case WM_KEYDOWN:
        if (pMsg->wParam == VK_ESCAPE && m_pOwnerDateTime != NULL) {
            CloseOwnerCalendar(ZeroDate());
            return TRUE;
        }
        // With a planner attached, keys go to it, so it can be worked with while the calendar has
        // the focus. An open popup menu keeps its keys.
        if (CWnd* planner = m_pPlanner != NULL ? m_pPlanner->GetPlannerWnd() : NULL;
            planner != NULL && planner->GetSafeHwnd() != NULL && CRuzaPopupMenu::GetActiveMenu() == NULL) {
            planner->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        // In a popup of a date control, clicks are passed on directly, and returning TRUE keeps
        // them from being dispatched a second time.
        if (m_pOwnerDateTime != NULL) {
            if (pMsg->hwnd == GetSafeHwnd()) {
                OnLButtonDown((UINT)pMsg->wParam, CPoint((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam)));
                return TRUE;
            }
            if (today != NULL && pMsg->hwnd == today) {
                ::SendMessage(today, WM_LBUTTONDOWN, pMsg->wParam, pMsg->lParam);
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONUP:
        if (today != NULL && pMsg->hwnd == today) {
            CRect rect;
            ::GetWindowRect(today, rect);
            CPoint cursor;
            ::GetCursorPos(&cursor);
            // Releasing outside the button cancels the click, so the focus returns from the button
            // to the calendar.
            if (!rect.PtInRect(cursor)) SetFocus();
        }
        break;
    default:
        break;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- drops

DROPEFFECT CRuzaCalendar::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    // A new drag has no frame on screen yet, so nothing old must be erased.
    m_rectDropMarker.SetRectEmpty();
    return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CRuzaCalendar::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    // The old frame is kept because drawing inverts the pixels: it has to be drawn again at the
    // same place to disappear.
    const CRect old = m_rectDropMarker;
    m_rectDropMarker.SetRectEmpty();
    DROPEFFECT effect = DROPEFFECT_NONE;
    if (m_pPlanner != NULL && m_pPlanner->AcceptsAppointments(pDataObject)) {
        int adjacent = 0;
        CRect cell;
        const COleDateTime d = HitTestDay(point, adjacent, &cell);
        // Days of the neighbouring months are refused, in line with OnDrop, which accepts only
        // days of the month itself.
        if (!IsZeroDate(d) && adjacent == 0) {
            effect = (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
            m_rectDropMarker = cell;
        }
    }
    // Drawn only when the cell changes; repeating it on every move would make the frame flicker.
    if (GetSafeHwnd() != NULL && m_rectDropMarker != old) {
        CClientDC dc(this);
        dc.DrawDragRect(m_rectDropMarker, CSize(2, 2), old.IsRectEmpty() ? NULL : (LPCRECT)old, CSize(2, 2));
    }
    return effect;
}

void CRuzaCalendar::OnDragLeave() {
    if (m_rectDropMarker.IsRectEmpty()) return;
    if (GetSafeHwnd() != NULL) {
        CClientDC dc(this);
        // An empty new rectangle draws nothing, so only the old frame is removed.
        dc.DrawDragRect(CRect(0, 0, 0, 0), CSize(2, 2), m_rectDropMarker, CSize(2, 2));
    }
    m_rectDropMarker.SetRectEmpty();
}

BOOL CRuzaCalendar::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
    // The frame is erased first, whatever becomes of the drop, since each return below would
    // otherwise leave it on screen.
    OnDragLeave();
    // Without a planner, or with an effect other than move or copy, nothing is taken and the
    // source is told so by FALSE.
    if (m_pPlanner == NULL || (dropEffect != DROPEFFECT_MOVE && dropEffect != DROPEFFECT_COPY)) return FALSE;
    const COleDateTime day = HitTestMonthDay(point);
    if (IsZeroDate(day)) return FALSE;
    return m_pPlanner->DropOnDay(pDataObject, dropEffect, day);
}
