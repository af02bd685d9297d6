// The edit's inner state for its tests: what its windows and operations keep
// to themselves, read and set here in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonEdit.h"

class CRuzaRibbonEditTestPeer {
public:
    // 1 Enter, 2 focus loss, 3 spin click.
    static int GetNotifySource(const CRuzaRibbonEdit& e) { return e.m_nNotifySource; }
    static void SetEditText(CRuzaRibbonEdit& e, const CString& text) { e.m_strEdit = text; }
    static void SetHasDropDownList(CRuzaRibbonEdit& e, BOOL list) { e.m_bHasDropDownList = list; }
};
