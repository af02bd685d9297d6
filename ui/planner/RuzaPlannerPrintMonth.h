// Prints whole weeks as a grid: one row per week, one column per weekday
// (six when the weekend is compressed, Saturday over Sunday), the weekday
// names above, an optional week bar at the left, and in each day cell a
// date caption followed by one line per appointment.
#pragma once

#include "ui/planner/RuzaPlannerPrint.h"

class CRuzaPlannerPrintMonth : public CRuzaPlannerPrint {
    DECLARE_DYNCREATE(CRuzaPlannerPrintMonth)
public:
    CRuzaPlannerPrintMonth();
    ~CRuzaPlannerPrintMonth() override;

    void SetCompressWeekend(BOOL bCompress) override { m_bCompressWeekend = bCompress; }
    BOOL IsCompressWeekend() const override { return m_bCompressWeekend; }
    // Stored only: no printing step reads it.
    void SetDrawTimeFinish(BOOL bDraw) override { m_bDrawTimeFinish = bDraw; }
    BOOL IsDrawTimeFinish() const override { return m_bDrawTimeFinish; }
    // SetDate keeps a control range of two weeks or more, else five weeks
    // from the week holding the 1st of the date's month.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void SetDate(const COleDateTime& date) override;
    void GetCaptionFormatStrings(CStringArray& formats) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void OnDrawClient(CDC* pDC) override;
    // The month shown, or the first and the last month on two lines; a
    // first or last week mostly of a neighbouring month is not named.
    CString GetPageHeaderText() const override;
    void AdjustPageRect(CDC* pDC, CRect& rectPage) override;

    using CRuzaPlannerPrint::OnDrawHeader;
    // The weekday names above the grid.
    virtual void OnDrawHeader(CDC* pDC, const CRect& rect);
    // Each week's dates written upwards left of the grid.
    virtual void OnDrawWeekBar(CDC* pDC, const CRect& rect);

    // The week start of date for firstDay (1 Sunday .. 7 Saturday); Monday
    // for Sunday when the weekend is compressed.
    COleDateTime GetFirstWeekDay(const COleDateTime& date, int nFirstDay) const;

    int GetWeekBarWidth() const { return m_nWeekBarWidth; }

protected:
    int m_nHeaderHeight = 0;
    int m_nWeekBarWidth = 0;
    BOOL m_bDrawTimeFinish = TRUE;
    BOOL m_bCompressWeekend = TRUE;
};
