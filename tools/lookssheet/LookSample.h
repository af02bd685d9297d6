// One element in one state for the looks' sample sheet: drawn into the
// cell's area below its label.
#pragma once

#include "gdi/afxgdi.h"

#include <functional>
#include <string>
#include <vector>

class CRuzaVisualManager;

struct Sample {
    std::wstring label;
    std::function<void(CDC*, CRect)> draw;
};

// Bars, menus, toolbar buttons, captions, tabs, panes, small controls,
// grid, planner and auxiliary bars, as the look draws them.
std::vector<Sample> ElementSamples(CRuzaVisualManager& vm);
