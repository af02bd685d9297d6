// A frame for smart docking markers and a manager made over it, as several
// docking tests set them up.
#pragma once
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/frames/RuzaFrameWnd.h"

namespace dockingtest {

// A visible popup frame that deletes itself with its window; NULL when it
// could not be made.
inline CRuzaFrameWnd* MakeMarkersFrame(LPCTSTR title = L"markers") {
    auto* frame = new CRuzaFrameWnd;
    if (!frame->Create(NULL, title, WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500))) {
        delete frame;
        return nullptr;
    }
    return frame;
}

// The manager made for the frame, docking over its client area.
inline void CreateOver(CRuzaSmartDockingManager& manager, CRuzaFrameWnd* frame) {
    manager.Create(frame);
    CRect client;
    frame->GetClientRect(client);
    manager.SetDockArea(client);
}

}  // namespace dockingtest
