// The small window that shows the key-tip keys of a ribbon element (or of
// its menu part) while the ribbon bar is in key-tip mode.
#pragma once

#include "afx/afx.h"

class CRuzaBaseRibbonElement;

class CRuzaRibbonKeyTip : public CWnd {
    DECLARE_DYNAMIC(CRuzaRibbonKeyTip)
public:
    CRuzaRibbonKeyTip(CRuzaBaseRibbonElement* pElement, BOOL bIsMenu);
    ~CRuzaRibbonKeyTip() override;

    CRuzaBaseRibbonElement* GetElement() const { return m_pElement; }
    BOOL IsMenuKey() const { return m_bIsMenu; }

protected:
    CRuzaBaseRibbonElement* m_pElement;
    BOOL m_bIsMenu;
};
