// What a window or item tells accessibility clients about one of its
// children (or about itself): filled on demand, read by the IAccessible
// answers.
#pragma once

#include "core/core.h"
#include "core/cstring.h"
#include "core/geometry.h"

class CRuzaAccessibilityData {
public:
    CRuzaAccessibilityData() { Clear(); }

    // Empties the six texts and zeroes the hit value, role, state, location
    // and the two words after it.
    void Clear();

    CString m_strAccName;
    CString m_strAccValue;
    int m_nAccHit;  // non-zero when a hit test found a child
    CString m_strDescription;
    int m_nAccRole;     // ROLE_SYSTEM_*
    DWORD m_dwAccState; // STATE_SYSTEM_* bits
    CString m_strAccKeys;
    CString m_strAccHelp;
    CString m_strAccDefAction;
    CRect m_rectAccLocation;  // screen coordinates
    DWORD m_dwReserved1;
    DWORD m_dwReserved2;
};
