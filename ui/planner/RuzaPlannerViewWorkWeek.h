// The planner's work-week view: the working days of one week as day columns.
#pragma once

#include "ui/planner/RuzaPlannerViewDay.h"

class CRuzaPlannerViewWorkWeek : public CRuzaPlannerViewDay {
    DECLARE_DYNCREATE(CRuzaPlannerViewWorkWeek)
public:
    CRuzaPlannerViewWorkWeek();
    ~CRuzaPlannerViewWorkWeek() override = default;

    // The range starts on a Monday and holds the control's work-week length.
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    void SetDate(const COleDateTime& date) override;
    // The range is always a work week: an interval is not taken.
    void SetDateInterval(const COleDateTime& /*start*/, const COleDateTime& /*end*/) override {}
    void OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOldView) override;
    CString GetAccName() const override { return _T("Work Week View"); }
    COleDateTime GetNextDateStart() const override;
    COleDateTime GetPrevDateStart() const override;

    int GetWorkWeekLength() const;
};
