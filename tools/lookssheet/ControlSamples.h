// The sample sheet's page of tabs, headers, grid headers, checks, common
// controls and planner views as each look paints them.
#pragma once

#include "core/cstring.h"

// Each element in its states, a row per look: the base, XP and 2003 looks,
// then each Office 2007 and 2010 style; saved as a PNG.
BOOL WriteControlPage(const wchar_t* path);
