// A popup menu of a frame for the frames' tests.
#pragma once

#include "tests/ui/controls/ControlsTestSupport.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <utility>
#include <vector>

// Shows the menu with the items (id and text) at a screen point of the frame
// and returns it; a menu the frame refuses is deleted (it is the caller's)
// and nullptr returned.
inline CRuzaPopupMenu* FrameTestShowMenu(CFrameWnd* frame, CRuzaPopupMenu* menu, CPoint at,
                                         const std::vector<std::pair<UINT, LPCTSTR>>& items) {
    HMENU handle = ::CreatePopupMenu();
    for (const auto& [id, text] : items) ::AppendMenu(handle, MF_STRING, id, text);
    const BOOL shown = menu->Create(frame, at.x, at.y, handle, FALSE, FALSE);
    ::DestroyMenu(handle);
    ctltest::Pump();
    if (shown) return menu;
    delete menu;
    return nullptr;
}
