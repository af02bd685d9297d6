// The grid's serialisation, a part the grid holds: its column layout saved
// under the user's registry and read back, and rows and items read from
// archives. The grid's operations of the same names hand their work to it;
// it asks the grid back through the grid's own operations, so that a grid
// overriding one of them is still heard.
#pragma once

#include "core/core.h"
#include "core/cstring.h"

class CArchive;
class CRuzaGridCtrl;
class CRuzaGridItem;
class CRuzaGridRow;

class CRuzaGridSerialization {
public:
    explicit CRuzaGridSerialization(CRuzaGridCtrl& grid) : m_grid(grid) {}
    CRuzaGridSerialization(const CRuzaGridSerialization&) = delete;
    CRuzaGridSerialization& operator=(const CRuzaGridSerialization&) = delete;

    // The work of the grid's operations of the same names.
    BOOL SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID);
    BOOL LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID);
    CRuzaGridRow* ReadRowFromArchive(CArchive& ar, int nRow);
    CRuzaGridItem* ReadItemFromArchive(CArchive& ar, int nRow, int nColumn);
    BOOL AddItemFromArchive(CArchive& ar, CRuzaGridRow* pRow, int nColumn, BOOL bCheckOnly);
    BOOL PasteItemFromArchive(CArchive& ar, CRuzaGridRow* pRow, int nColumn, BOOL bCheckOnly);

private:
    // The registry key of a saved layout; FALSE without a workspace, an
    // application or its registry key.
    BOOL GetStateKey(LPCTSTR lpszProfileName, int nIndex, CString& strKey) const;

    CRuzaGridCtrl& m_grid;
};
