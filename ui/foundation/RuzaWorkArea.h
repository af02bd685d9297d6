// The work area of the monitor nearest a screen point (the primary work
// area when the monitor cannot be read).
#pragma once

#include "core/geometry.h"

CRect RuzaGetWorkArea(const POINT& point);
// The same; *sameFor (not null) gets the screen rectangle over which the answer is
// the same while the monitors stay as they are (the monitor's rectangle,
// or the point alone when monitors overlap or none holds the point).
CRect RuzaGetWorkArea(const POINT& point, CRect* sameFor);
