// Geometry of the standard non-client area: frame, caption and menu bar
// sizes from a window's styles and the system metrics.
#pragma once

#include "user/user.h"

namespace tuser {

struct Window;

// Thickness of the frame alone (sizing, dialog or thin border).
int FrameThickness(DWORD style, DWORD exStyle);
int FrameThickness(const Window* w);
// Height of the caption bar; 0 without WS_CAPTION.
int CaptionHeight(DWORD style, DWORD exStyle);
int CaptionHeight(const Window* w);
// How far the client area lies inside the window on each side (edges,
// frame, caption and, with `menu`, one row of menu bar).
RECT NonClientInsets(DWORD style, DWORD exStyle, bool menu);

// The caption font of the non-client metrics in force, at the current
// resolution (`small` for tool windows).
LOGFONTW CaptionLogFont(bool small);
// The font the standard caption is drawn with. It is made once and made
// again only when the metrics above change; it belongs to this layer, so
// callers select it for a moment and never delete it.
HFONT CaptionFont(bool small);

}  // namespace tuser
