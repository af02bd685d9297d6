// One element of the looks' sample sheet in one state: drawn into the
// cell's area below its label.
#pragma once

#include "gdi/afxgdi.h"
#include "ui/planner/RuzaPlannerView.h"

#include <functional>
#include <string>
#include <vector>

class CRuzaVisualManager;
class CRuzaPlannerManagerCtrl;

// A planner view of a kind with the operations the views leave open
// answered plainly; activated on a control when one is given.
template <typename View>
class SheetView : public View {
public:
    explicit SheetView(CRuzaPlannerManagerCtrl* planner = nullptr) {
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

struct Sample {
    std::wstring label;
    std::function<void(CDC*, CRect)> draw;
};

// The base look's bars, captions, small controls, tabs, grid, planner,
// lists and auxiliary drawing, each element in its states.
void AddBaseLookSamples(std::vector<Sample>& samples, CRuzaVisualManager& vm);
