#include "ui/planner/RuzaPlannerView.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerTime.h"

IMPLEMENT_DYNAMIC(CRuzaPlannerView, CObject)

void CRuzaPlannerView::DrawAppointment(CDC*, CRuzaAppointment*, CRuzaAppointmentDrawStruct*) {}

BOOL CRuzaPlannerView::IsAppointmentInDate(const CRuzaAppointment* pApp, const COleDateTime& date) {
    if (pApp == NULL) return FALSE;
    const COleDateTime day = RuzaPlannerDateOnly(date);
    const COleDateTime s = RuzaPlannerDateOnly(pApp->GetStart());
    if (pApp->IsAllDay()) {
        const COleDateTime f = RuzaPlannerDateOnly(pApp->GetFinish());
        return s <= day && day <= f;
    }
    const COleDateTime& f = pApp->GetFinish();
    return (s <= day && day < f) || (s == day && day == f);
}

CString CRuzaPlannerView::FormatDateRange(const COleDateTime& start, const COleDateTime& finish) {
    CString picture = IsLocaleDayFirst() ? (IsLocaleDayLeadingZero() ? _T("dd MMM") : _T("d MMM"))
                                         : (IsLocaleDayLeadingZero() ? _T("MMM dd") : _T("MMM d"));
    picture += _T("   ");
    auto formatDate = [&picture](const COleDateTime& date) {
        SYSTEMTIME st = {};
        WCHAR buffer[100] = {};
        if (date.GetStatus() != COleDateTime::valid || !VariantTimeToSystemTime(date.m_dt, &st)) return CString();
        if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, picture, buffer, 100) == 0) return CString();
        return CString(buffer);
    };
    CString text = formatDate(start) + FormatTime(start, TIME_NOSECONDS, FALSE);
    CString end = FormatTime(finish, TIME_NOSECONDS, FALSE);
    const COleDateTimeSpan span = finish - start;
    if (span.GetStatus() == COleDateTimeSpan::valid && RuzaPlannerWholeDays(span.m_span) >= 1)
        end = formatDate(finish) + end;
    return text + _T(" - ") + end;
}
