// Prints one day as a time grid: the hour labels at the left, the all-day
// area at the top, one row per printed hour below it with the timed
// appointments placed by their times, side by side where they overlap.
#pragma once

#include "ui/planner/RuzaPlannerPrint.h"

class CRuzaPlannerPrintDay : public CRuzaPlannerPrint {
    DECLARE_DYNCREATE(CRuzaPlannerPrintDay)
public:
    CRuzaPlannerPrintDay();
    ~CRuzaPlannerPrintDay() override;

    // SetDate: the date's day, 00:00:00 to 23:59:59.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void SetDate(const COleDateTime& date) override;
    void GetCaptionFormatStrings(CStringArray& formats) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void OnDrawClient(CDC* pDC) override;
    void AdjustPageRect(CDC* pDC, CRect& rectPage) override;
    // Long appointments are tested against the all-day strip above rect.
    void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible) override;
    void OnDrawPageHeader(CDC* pDC) override;
    void DrawAppointment(CDC* pDC, CRuzaAppointment* pApp, CRuzaAppointmentDrawStruct* pDS) override;

    using CRuzaPlannerPrint::OnDrawHeader;
    // The day-caption row (only when more than one day is printed).
    virtual void OnDrawHeader(CDC* pDC, const CRect& rect);
    virtual void OnDrawAllDayArea(CDC* pDC, const CRect& rect);
    virtual void OnDrawTimeBar(CDC* pDC, const CRect& rect);
    // Duration-colour strips of the long appointments in the day columns.
    virtual void OnDrawDurationBars(CDC* pDC);

    // Printed hours (last - first + 1; none when the first lies after the
    // last) and the first printed row.
    int GetHoursCount() const;
    int GetFirstRow() const;

    const CRect& GetTimeBarRect() const { return m_rectTimeBar; }
    int GetAllDayHeight() const { return m_nAllDayHeight; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }

protected:
    // Minutes per row.
    int GetMinutesPerRow() const;

    CRect m_rectTimeBar;
    int m_nHeaderHeight = 0;
    int m_nAllDayHeight = 0;
    int m_nTimeDelta = 0;
};
