// What the two edits that live inside toolbar buttons (the editable combo's
// edit and the edit box's edit) do alike: the button's hot mark under the
// mouse and with the focus, Tab and Escape out of the toolbar, and the
// button's own context menu.
#pragma once

#include "afx/wnd.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"

namespace ruzatbedit {

// WM_MOUSEMOVE: the button is hot, and leave tracking starts once.
template <class Button>
void MarkHotOnMouseMove(CWnd& edit, Button& button, BOOL& bTracked) {
    button.SetOptionAndRedraw(TRUE);
    TrackMouseLeaveOnce(edit.GetSafeHwnd(), bTracked);
}

// WM_MOUSELEAVE: tracking ends; the button stays hot while the edit has
// the focus.
template <class Button>
void ClearHotOnMouseLeave(CWnd& edit, Button& button, BOOL& bTracked) {
    bTracked = FALSE;
    if (::GetFocus() != edit.GetSafeHwnd()) button.SetOptionAndRedraw(FALSE);
}

// Tab: the focus goes to the next tab item of the edit's parent. FALSE
// when the edit has no parent (the key is not taken).
BOOL FocusNextTabItem(CWnd& edit);

// Escape: the top-level frame takes the focus. FALSE without one.
BOOL FocusTopLevelFrame(CWnd& edit);

// WM_CONTEXTMENU: the first submenu of the menu resource menuId, shown at
// the point for the parent of the clicked window, through the layer's
// context-menu manager when there is one. FALSE when nothing was shown (no
// id, no menu, no submenu, no parent): the edit's own menu then.
BOOL ShowButtonContextMenu(UINT menuId, CWnd* pWnd, CPoint point);

}  // namespace ruzatbedit
