/*
 * Keeps one filter record per column and decides from these records which grid rows are filtered
 * out. The map owns its records: replacing or removing one also closes any drop-down bound to it
 * and deletes it. The grid registers FilterCallback with the filter object as its parameter; each
 * call walks the records, and one column whose value list lacks the row's label is enough to
 * filter the row. A record with bAll set filters nothing.
 */
#include "ui/grid/RuzaGridFilter.h"

#include "ui/grid/RuzaGridFilterPopupMenu.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridRow.h"

IMPLEMENT_DYNAMIC(CRuzaGridFilter, CObject)

namespace {
// The record map's hash table size.
constexpr UINT kFilterHashSize = 17;
}  // namespace

BOOL RUZA_FILTER_COLUMN_INFO::HasValue(const CString& value) const {
    // Compare is exact and case-sensitive, so a list holding "Paris" does not match the label
    // "paris".
    for (POSITION pos = lstValues.GetHeadPosition(); pos != NULL;)
        if (lstValues.GetNext(pos).Compare(value) == 0) return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------- the map

CRuzaGridFilterColumns::CRuzaGridFilterColumns() : CMap(10) { InitHashTable(kFilterHashSize, FALSE); }

CRuzaGridFilterColumns::~CRuzaGridFilterColumns() { RemoveAll(); }

void CRuzaGridFilterColumns::DeleteRecord(RUZA_FILTER_COLUMN_INFO* pRecord) {
    if (pRecord == NULL) return;
    // An open drop-down on the record lets go of it first.
    CRuzaGridFilterPopupMenu::CloseForRecord(pRecord);
    pRecord->Reset();
    delete pRecord;
}

// Takes ownership of pRecord; NULL makes a fresh record that lets all rows through. Setting the
// record already stored keeps it, since deleting the old one would free the one being set.
RUZA_FILTER_COLUMN_INFO* CRuzaGridFilterColumns::SetColumnFilter(int nColumn, RUZA_FILTER_COLUMN_INFO* pRecord) {
    RUZA_FILTER_COLUMN_INFO* pOld = NULL;
    if (Lookup(nColumn, pOld) && pOld != pRecord) {
        RemoveKey(nColumn);
        DeleteRecord(pOld);
    }
    if (pRecord == NULL) {
        pRecord = new RUZA_FILTER_COLUMN_INFO;
        pRecord->nColumn = nColumn;
        pRecord->bAll = TRUE;
    }
    SetAt(nColumn, pRecord);
    return pRecord;
}

void CRuzaGridFilterColumns::RemoveColumnFilter(int nColumn) {
    RUZA_FILTER_COLUMN_INFO* pRecord = NULL;
    if (!Lookup(nColumn, pRecord)) return;
    RemoveKey(nColumn);
    DeleteRecord(pRecord);
}

void CRuzaGridFilterColumns::RemoveAll() {
    // Taken out of the map before any is deleted: closing a popup runs
    // window code that may ask the filter again.
    CArray<RUZA_FILTER_COLUMN_INFO*, RUZA_FILTER_COLUMN_INFO*> records;
    for (POSITION pos = GetStartPosition(); pos != NULL;) {
        int nColumn = 0;
        RUZA_FILTER_COLUMN_INFO* pRecord = NULL;
        GetNextAssoc(pos, nColumn, pRecord);
        records.Add(pRecord);
    }
    // Qualified, because a plain RemoveAll here would call this method again.
    CMap::RemoveAll();
    for (INT_PTR i = 0; i < records.GetSize(); ++i) DeleteRecord(records[i]);
}

// ---------------------------------------------------------------- the filter

CRuzaGridFilter::CRuzaGridFilter() : m_pReserved(NULL), m_bSingleColumn(FALSE) {}

CRuzaGridFilter::~CRuzaGridFilter() { m_Columns.RemoveAll(); }

RUZA_FILTER_COLUMN_INFO* CRuzaGridFilter::FindColumnFilter(int nColumn) const {
    RUZA_FILTER_COLUMN_INFO* pRecord = NULL;
    return m_Columns.Lookup(nColumn, pRecord) ? pRecord : NULL;
}

RUZA_FILTER_COLUMN_INFO* CRuzaGridFilter::GetColumnFilter(int nColumn) {
    if (RUZA_FILTER_COLUMN_INFO* pRecord = FindColumnFilter(nColumn)) return pRecord;
    // In single-column mode a new column's record displaces the others: with column 2 filtered,
    // asking for column 5 deletes the record of 2, so pointers to it obtained earlier are dead.
    if (m_bSingleColumn) m_Columns.RemoveAll();
    return m_Columns.SetColumnFilter(nColumn, NULL);
}

BOOL CRuzaGridFilter::IsRowFiltered(CRuzaGridRow* pRow, RUZA_FILTER_COLUMN_INFO* pRecord) {
    if (pRow == NULL || pRecord == NULL || pRow->IsGroup()) return FALSE;
    CRuzaGridItem* pItem = pRow->GetItem(pRecord->nColumn);
    // With bAll off, an empty value list filters every row that has an item in this column.
    if (pItem == NULL || pRecord->bAll) return FALSE;
    return !pRecord->HasValue(pItem->GetLabel());
}

BOOL CRuzaGridFilter::IsRowFilteredByAny(CRuzaGridRow* pRow) {
    for (POSITION pos = m_Columns.GetStartPosition(); pos != NULL;) {
        int nColumn = 0;
        RUZA_FILTER_COLUMN_INFO* pRecord = NULL;
        m_Columns.GetNextAssoc(pos, nColumn, pRecord);
        if (IsRowFiltered(pRow, pRecord)) return TRUE;
    }
    return FALSE;
}

BOOL CRuzaGridFilter::FilterCallback(WPARAM wParam, LPARAM lParam) {
    CRuzaGridFilter* pFilter = reinterpret_cast<CRuzaGridFilter*>(lParam);
    return pFilter != NULL && pFilter->IsRowFilteredByAny(reinterpret_cast<CRuzaGridRow*>(wParam));
}
