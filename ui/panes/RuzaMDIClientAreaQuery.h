// Whether a window is a layer frame's MDI client area: the tab windows it
// holds are MDI tabs. Defined with the client area, in frames.
#pragma once

#include "afx/afx.h"

BOOL RuzaIsMDIClientArea(const CWnd* wnd);
