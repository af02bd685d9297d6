// Whether a window is one of the layer's tab windows (the tab window or a
// kind of it): a bar inside one takes its size and focus. Defined with the
// tab window, in panes.
#pragma once

#include "afx/afx.h"

BOOL RuzaIsTabWnd(const CWnd* wnd);
