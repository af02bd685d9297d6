// One element of the looks' sample sheet in one state: drawn into the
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

// The base look's bars, captions, small controls, tabs, grid, planner,
// lists and auxiliary drawing, each element in its states.
void AddBaseLookSamples(std::vector<Sample>& samples, CRuzaVisualManager& vm);
