// The work area of the monitor nearest a screen point (the primary work
// area when the monitor cannot be read).
#pragma once

#include "core/geometry.h"

CRect RuzaGetWorkArea(const POINT& point);
