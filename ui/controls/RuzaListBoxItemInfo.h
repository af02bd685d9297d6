// What the layer's list box keeps per item beside the owner's item data:
// the check state, the pin, the enabled state and the image. The list box
// stores it as the item's data of the platform list box and owns it.
#pragma once

#include "core/types.h"

class CRuzaListBoxItemInfo {
public:
    int m_nCheck = 0;          // 0 unchecked, 1 checked, 2 indeterminate
    DWORD_PTR m_dwData = 0;    // the owner's item data
    BOOL m_bPinned = FALSE;
    BOOL m_bEnabled = TRUE;
    int m_nImage = -1;         // index into the image list; -1 none
};
