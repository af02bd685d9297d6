// What the floating frame's sources share: its docking modes and the frame
// recalculation its layout and its record both ask for.
#pragma once

#include "afx/wnd.h"

// Docking modes.
inline constexpr int kMiniFrameImmediate = 0x01;
inline constexpr int kMiniFrameOutline = 0x02;
inline constexpr int kMiniFrameSmart = 0x80;

inline void MiniFrameRecalcFrame(CWnd* wnd, UINT extra = 0) {
    wnd->SetWindowPos(NULL, 0, 0, 0, 0,
                      SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | extra);
}
