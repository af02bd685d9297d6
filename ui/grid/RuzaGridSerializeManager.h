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

protected:
    CRuzaGridCtrl* m_pOwnerGrid;
};
