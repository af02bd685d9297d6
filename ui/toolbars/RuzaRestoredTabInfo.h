// One tab as read from a saved layout: kept until the docking framework has
// re-created the bars, then applied by the tab window.
#pragma once

#include "core/cstring.h"
#include "core/types.h"

class CRuzaRestoredTabInfo {
public:
    CRuzaRestoredTabInfo() = default;

    CString m_strText;
    BOOL m_bVisible = FALSE;
    int m_nControlBarID = 0;
    BOOL m_bDetachable = FALSE;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrBack = (COLORREF)-1;
};
