// The grid's column filter: one record per filtered column, either letting
// every value pass or only the labels of a list, and the object that owns
// the records of one grid and tells whether a row is filtered out.
#pragma once

#include "core/collections.h"
#include "core/object.h"

class CRuzaGridRow;

// One column's filter. Created and deleted by the filter's map only.
struct RUZA_FILTER_COLUMN_INFO {
    int nColumn = -1;
    CString strText;  // kept for callers; no filter operation reads it
    BOOL bAll = TRUE;  // every value passes
    CStringList lstValues{10};  // when !bAll: the labels that pass

    void Reset() {
        nColumn = -1;
        strText.Empty();
        bAll = TRUE;
        lstValues.RemoveAll();
    }
    // The exact, case-sensitive label is among the values.
    BOOL HasValue(const CString& value) const;
};

// The records by column. Every record it drops is deleted, and a filter
// popup still open on it is closed first.
class CRuzaGridFilterColumns : public CMap<int, int, RUZA_FILTER_COLUMN_INFO*, RUZA_FILTER_COLUMN_INFO*> {
public:
    CRuzaGridFilterColumns();
    ~CRuzaGridFilterColumns() override;

    // Replaces the column's record with pRecord (taken over), or with a
    // fresh one letting every value pass when NULL; answers the stored one.
    RUZA_FILTER_COLUMN_INFO* SetColumnFilter(int nColumn, RUZA_FILTER_COLUMN_INFO* pRecord = NULL);
    void RemoveColumnFilter(int nColumn);
    void RemoveAll();

private:
    static void DeleteRecord(RUZA_FILTER_COLUMN_INFO* pRecord);
};

class CRuzaGridFilter : public CObject {
    DECLARE_DYNAMIC(CRuzaGridFilter)
public:
    CRuzaGridFilter();
    ~CRuzaGridFilter() override;

    // The column's record, made when it has none (after dropping every other
    // record in single-column mode). Never NULL.
    virtual RUZA_FILTER_COLUMN_INFO* GetColumnFilter(int nColumn);
    // TRUE when the record hides the row: not a group row, an item at the
    // record's column, not every value passing and the label not listed.
    virtual BOOL IsRowFiltered(CRuzaGridRow* pRow, RUZA_FILTER_COLUMN_INFO* pRecord);

    // TRUE when any record hides the row.
    BOOL IsRowFilteredByAny(CRuzaGridRow* pRow);
    // The grid's filter callback: wParam the row, lParam the filter.
    static BOOL FilterCallback(WPARAM wParam, LPARAM lParam);

    CRuzaGridFilterColumns& GetColumns() { return m_Columns; }
    RUZA_FILTER_COLUMN_INFO* FindColumnFilter(int nColumn) const;
    void SetSingleColumn(BOOL bSingle) { m_bSingleColumn = bSingle; }
    BOOL IsSingleColumn() const { return m_bSingleColumn; }

protected:
    void* m_pReserved;
    CRuzaGridFilterColumns m_Columns;
    BOOL m_bSingleColumn;
};
