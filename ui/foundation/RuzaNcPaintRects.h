// The rectangles non-client painting draws in.
#pragma once

#include "afx/wnd.h"

// A window's rectangle and its client area's, both in the window's own
// coordinates (its top-left corner at 0, 0).
inline void RuzaGetNcPaintRects(CWnd& wnd, CRect& window, CRect& client) {
    wnd.GetWindowRect(window);
    wnd.GetClientRect(client);
    wnd.ClientToScreen(client);
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
}
