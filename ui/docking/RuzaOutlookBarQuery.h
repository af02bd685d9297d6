// Whether a bar is an outlook bar: the bars menu lists it as itself, not
// its pages. Defined with the outlook bar, in panes.
#pragma once

#include "afx/afx.h"

BOOL RuzaIsOutlookBar(const CWnd* wnd);
