// Bars made and docked on a test frame, as most docking tests set them up.
#pragma once

#include "ui/toolbars/RuzaBaseControlBar.h"

namespace dockingtest {

// Makes bar a visible top bar `width` wide on frame with the id and docks
// it at the dock bar `dockBarId` (the top one unless told); false when the
// bar could not be made.
template <class Bar, class Frame>
bool DockNewBar(Bar& bar, Frame* frame, UINT id, int width = 120, UINT dockBarId = 0xE81B,
                DWORD barStyle = RUZA_BAR_CAN_FLOAT) {
    if (!bar.Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, width, 26), frame, id, barStyle)) return false;
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, dockBarId);
    return true;
}

}  // namespace dockingtest
