// The base of the planner's views (day, work week, week, month, several
// resources): what a view shows of its planner control.
#pragma once

#include "core/object.h"

class CRuzaPlannerManagerCtrl;

class CRuzaPlannerView : public CObject {
    DECLARE_DYNAMIC(CRuzaPlannerView)
public:
    ~CRuzaPlannerView() override = default;

    CRuzaPlannerManagerCtrl* GetPlanner() const { return m_pPlanner; }

protected:
    CRuzaPlannerView() : m_pPlanner(NULL) {}

    CRuzaPlannerManagerCtrl* m_pPlanner;
};
