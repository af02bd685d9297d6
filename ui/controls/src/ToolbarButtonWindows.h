// What the toolbar buttons that keep a window on their bar (a combo box,
// an edit box) share.
#pragma once

#include "core/types.h"

class CDC;
class CRuzaToolbarComboBoxButton;

namespace toolbarwindows {

// Destroys a button's window where it was created and deletes it; the
// pointer ends NULL.
template <class W>
void DestroyButtonWindow(W*& wnd) {
    if (wnd != NULL) {
        if (wnd->GetSafeHwnd() != NULL)
            wnd->DestroyWindow();
        delete wnd;
        wnd = NULL;
    }
}

// Sets the visual manager's edit colours for the button (NULL: an edit box)
// on the DC and returns its brush.
HBRUSH ButtonEditColors(CDC* pDC, CRuzaToolbarComboBoxButton* combo);

}  // namespace toolbarwindows
