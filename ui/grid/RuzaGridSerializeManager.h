// Packs ranges of the grid's cells for the clipboard and drag and drop, and
// puts them back.
#pragma once

#include "core/object.h"

class CRuzaGridCtrl;

class CRuzaGridSerializeManager : public CObject {
public:
    explicit CRuzaGridSerializeManager(CRuzaGridCtrl* pOwnerGrid) : m_pOwnerGrid(pOwnerGrid) {}
    ~CRuzaGridSerializeManager() override = default;

    CRuzaGridCtrl* GetOwnerGrid() const { return m_pOwnerGrid; }

    // 1: whole rows ("RuzaGridCtrlFmt1"); 2: ranges of items.
    DWORD m_nFormatType = 2;

protected:
    CRuzaGridCtrl* m_pOwnerGrid;
};
