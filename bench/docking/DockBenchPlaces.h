// Where the windows of a docking benchmark lie in their parents, and moving
// them back there with SetWindowPos alone: the baseline's own moves.
#pragma once
#include "afx/wnd.h"

#include <vector>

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

}  // namespace dockbench
