// Opens a popup menu of the layer over a menu, paints it and closes it, a
// number of times: the popup menu side of the benchmarks that compare
// something with opening a menu.
#pragma once
#include "BenchPump.h"
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <cstddef>

namespace benchpump {

// The set-up every popup benchmark starts with: the control classes, popups
// without animation, and a visible owner window of 800 by 600.
inline void StartPopupOwner(CWnd& owner) {
    TavRegisterControlClasses();
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
    owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL);
}

// The number of popups that were shown (a check that the work was done).
inline size_t OpenPopupMenus(CWnd& owner, HMENU menu, int rounds) {
    size_t shown = 0;
    for (int i = 0; i < rounds; ++i) {
        auto* popup = new CRuzaPopupMenu;
        popup->m_bAutoDestroy = FALSE;
        if (!popup->Create(&owner, 100, 100, menu, FALSE, TRUE)) {
            delete popup;
            continue;
        }
        popup->UpdateWindow();
        shown += popup->IsShown();
        popup->DestroyWindow();
        Pump();
    }
    return shown;
}

}  // namespace benchpump
