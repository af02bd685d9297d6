// A planner view of a given kind for the looks' tests: the operations the
// views still leave open answered plainly; activated on a control when one
// is given, as the control activates its views.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

class CRuzaPlannerManagerCtrl;

template <typename View>
class PlannerLookView : public View {
public:
    explicit PlannerLookView(CRuzaPlannerManagerCtrl* planner = nullptr) {
        if (planner != nullptr) this->OnActivate(planner, NULL);
    }
    COleDateTime CalculateDateStart(const COleDateTime& date) const override { return date; }
    void GetCaptionFormatStrings(CStringArray& formats) override { formats.Add(_T("d")); }
    void AdjustScrollSizes(CDC*, const CRect&) override {}
    void AdjustRects() override {}
    void AdjustAppointments() override {}
    void OnPaint(CDC*, const CRect&) override {}
    void OnDrawClient(CDC*, const CRect&) override {}
    BOOL OnKeyDown(UINT, UINT, UINT) override { return FALSE; }
};
