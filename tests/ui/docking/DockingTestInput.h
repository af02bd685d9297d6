// Message pumping and mouse input shared by the docking tests.
#pragma once

#include "core/geometry.h"
#include "user/input.h"
#include "user/winuser.h"

namespace dockingtest {

// Runs every message waiting in the queue.
inline void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A mouse event at a screen point (always with a move), then the messages
// it caused.
inline void Mouse(DWORD flags, CPoint point) {
    TavMouseInput(flags | MOUSEEVENTF_MOVE, point.x, point.y);
    Pump();
}

}  // namespace dockingtest
