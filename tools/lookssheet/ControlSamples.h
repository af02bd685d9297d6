// The sample sheet's page of tabs, headers, grid headers, checks, common
// controls and planner views as the Office 2007 look paints them.
#pragma once

#include "core/cstring.h"

// Each element in its states, a row per look: the 2003 look, then each
// Office 2007 style; saved as a PNG.
BOOL WriteControlPage(const wchar_t* path);
