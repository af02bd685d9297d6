// Where the windows of a docking benchmark lie in their parents, and moving
// them back there with SetWindowPos alone: the baseline's own moves.
#pragma once
#include "afx/wnd.h"

#include <chrono>
#include <vector>

#include "../BenchPump.h"

namespace dockbench {

inline std::vector<CRect> Places(const std::vector<CWnd*>& windows) {
    std::vector<CRect> places;
    for (CWnd* wnd : windows) {
        CRect rect;
        wnd->GetWindowRect(rect);
        wnd->GetParent()->ScreenToClient(rect);
        places.push_back(rect);
    }
    return places;
}

inline void PutBack(const std::vector<CWnd*>& windows, const std::vector<CRect>& places) {
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->CWnd::SetWindowPos(NULL, places[i].left, places[i].top, places[i].Width(), places[i].Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
}

// A floating frame moved through the places a drag left it at, the queue
// dispatched after each move (the repaints the moves cause); the time in
// milliseconds.
inline double MoveFrameThrough(CWnd* frame, const std::vector<CRect>& places) {
    const auto begin = std::chrono::steady_clock::now();
    for (const CRect& place : places) {
        frame->SetWindowPos(NULL, place.left, place.top, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        benchpump::Pump();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace dockbench
