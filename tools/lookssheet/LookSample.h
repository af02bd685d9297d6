// One element in one state for the looks' sample sheet: drawn into the
// cell's area below its label.
#pragma once

#include "SheetSample.h"

// Bars, menus, toolbar buttons, captions, tabs, panes, small controls,
// grid, planner and auxiliary bars, as the look draws them.
std::vector<Sample> ElementSamples(CRuzaVisualManager& vm);
