// Menu items and menu buttons as the menu button draws them, for every look
// on the sheet: items in each state, and drop-down buttons on a bar.
#pragma once

#include "SheetSample.h"

void AddMenuItemSamples(std::vector<Sample>& samples, CRuzaVisualManager& vm);
