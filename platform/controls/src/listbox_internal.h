// What the list box and the combo box know of each other.
#pragma once

#include "controls/controls.h"

namespace tavctl {

// The list box class of a combo box's list: a "ListBox" that notifies
// its combo box instead of a parent.
#define TAV_COMBOLBOX_CLASS L"ComboLBox"

// Identifiers of the combo box's children.
constexpr int kComboEditId = 1001;
constexpr int kComboListId = 1000;

// The drop-down list tells its combo box that the user chose the
// highlighted item (accept) or clicked outside the list (cancel). The
// combo box notifies its parent: false when the list is gone.
[[nodiscard]] bool ComboListDone(HWND combo, HWND list, bool accept);
// A double click on an item of a simple combo box's list (notifies the
// combo box's parent).
void ComboListDblClk(HWND combo);

}  // namespace tavctl
