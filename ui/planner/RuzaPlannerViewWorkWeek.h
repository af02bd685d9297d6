// The planner's work-week view: the working days of one week as day columns.
#pragma once

#include "ui/planner/RuzaPlannerViewDay.h"

class CRuzaPlannerViewWorkWeek : public CRuzaPlannerViewDay {
    DECLARE_DYNAMIC(CRuzaPlannerViewWorkWeek)
public:
    // Abstract until its layout and painting are built.
    CRuzaPlannerViewWorkWeek() = default;
    ~CRuzaPlannerViewWorkWeek() override = default;
};
