// Whether a window is a ribbon's backstage view: a backstage page gives it
// Home and Escape. Defined with the backstage view, in ribbon.
#pragma once

#include "afx/afx.h"

BOOL RuzaIsBackstageView(const CWnd* wnd);
