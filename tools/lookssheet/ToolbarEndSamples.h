// Toolbars as the gradient look shapes them, for every look on the sheet:
// a docked toolbar with its gripper, separators and hot buttons, and the
// customize button at its end.
#pragma once

#include "SheetSample.h"

void AddToolbarEndSamples(std::vector<Sample>& samples, CRuzaVisualManager& vm);
