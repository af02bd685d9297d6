// The planner's week view: the seven days of a week in two columns of three
// cells, Saturday and Sunday sharing one cell.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

class CRuzaPlannerViewWeek : public CRuzaPlannerView {
    DECLARE_DYNCREATE(CRuzaPlannerViewWeek)
public:
    CRuzaPlannerViewWeek();
    ~CRuzaPlannerViewWeek() override = default;

    // The week of the date; a week that would start on Sunday starts on
    // Monday.
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    COleDateTime GetFirstWeekDay(const COleDateTime& date, int nDay) const;
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE) override;
    COleDateTime GetDateFromPoint(const CPoint& point) const override;
    void SetDate(const COleDateTime& date) override;
    RUZA_PLANNER_VIEW_TIME_OVERRIDES
    void GetCaptionFormatStrings(CStringArray& formats) override;

    RUZA_PLANNER_VIEW_LAYOUT_OVERRIDES
    int HitTestArea(const CPoint& point) const override;

    void OnPaint(CDC* pDC, const CRect& rectClient) override;
    void OnDrawClient(CDC* pDC, const CRect& rect) override;

    // OnVScroll moves the week by whole weeks, one per step; of the keys
    // Up and Down move a day, Left and Right across the two columns.
    RUZA_PLANNER_VIEW_WEEK_PAGING_OVERRIDES
    void OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOldView) override;
    BOOL CanCaptureAppointment(int nHit) const override;
    void AddUpDownRect(UINT nType, const CRect& rectDay) override;
    CString GetAccName() const override { return _T("Week View"); }

private:
    BOOL m_bDrawTimeFinish = TRUE;
    BOOL m_bDrawTimeAsIcons = FALSE;
};
