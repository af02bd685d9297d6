// Sorting and grouping: the compare rules and the sort columns; the
// grouping part builds the display list with its automatic group rows and
// lays out the group-by box.
#include "ui/grid/RuzaGridCtrl.h"

#include "afx/cmdtarget.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaSortableArray.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <typeinfo>
#include <cstring>
#include <vector>

namespace {

template <class T>
int CompareValues(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A value's number as an integer key when its type orders by that number;
// false for the other types.
bool IntegerSortKey(const VARIANT& v, LONGLONG& key) {
    switch (v.vt) {
    case VT_I2: key = v.iVal; return true;
    case VT_UI2: key = v.uiVal; return true;
    case VT_I4:
    case VT_INT: key = v.lVal; return true;
    case VT_UI4:
    case VT_UINT: key = v.ulVal; return true;
    case VT_I8: key = v.llVal; return true;
    case VT_UI1: key = v.bVal; return true;
    case VT_BOOL: key = v.boolVal != 0; return true;
    default: return false;
    }
}

bool FloatSortKey(const VARIANT& v, double& key) {
    switch (v.vt) {
    case VT_R4: key = v.fltVal; return true;
    case VT_R8: key = v.dblVal; return true;
    case VT_DATE: key = v.date; return true;
    default: return false;
    }
}

// Two numbers in the column's direction: a NaN comes after every number,
// equal to another NaN, and descending turns every pair round.
template <class K>
int CompareKeys(K a, K b, int nSortState) {
    int nResult = 0;
    bool bDone = false;
    if constexpr (std::is_floating_point_v<K>) {
        const bool nanA = std::isnan(a), nanB = std::isnan(b);
        if (nanA || nanB) {
            nResult = nanA == nanB ? 0 : (nanA ? 1 : -1);
            bDone = true;
        }
    }
    if (!bDone) nResult = CompareValues(a, b);
    return nSortState < 0 ? -nResult : nResult;
}

// Two values of the same type that the type decides; FALSE for the types
// whose order comes from the labels.
bool CompareSameType(const VARIANT& v1, const VARIANT& v2, int& result) {
    LONGLONG n1 = 0, n2 = 0;
    double d1 = 0, d2 = 0;
    if (IntegerSortKey(v1, n1) && IntegerSortKey(v2, n2)) {
        result = CompareValues(n1, n2);
        return true;
    }
    if (FloatSortKey(v1, d1) && FloatSortKey(v2, d2)) {
        result = CompareKeys(d1, d2, 1);
        return true;
    }
    switch (v1.vt) {
    case VT_UI8:
        // Above the signed range: compared by its own value.
        result = CompareValues<ULONGLONG>(v1.ullVal, v2.ullVal);
        return true;
    case VT_BSTR: {
        const HRESULT hr = VarBstrCmp(v1.bstrVal, v2.bstrVal, LOCALE_USER_DEFAULT, 0);
        result = hr == VARCMP_LT ? -1 : (hr == VARCMP_EQ ? 0 : 1);
        return true;
    }
    default:
        return false;
    }
}

// A comparison in the column's direction: descending turns it round, NaN
// included.
int InDirection(int nResult, int nSortState) { return nSortState < 0 ? -nResult : nResult; }

// A stable bottom-up merge sort. It asks `before(b, a)` only, so that rows
// that compare equal keep their order, and it stays inside the array
// whatever the comparison answers.
template <class T, class Before>
void StableMergeSort(std::vector<T>& items, Before before) {
    const size_t n = items.size();
    // Short runs sorted by insertion first; an element moves left only past
    // elements it comes before, and never past the start of its run.
    const size_t kRun = 16;
    for (size_t left = 0; left < n; left += kRun) {
        const size_t right = std::min(left + kRun, n);
        for (size_t i = left + 1; i < right; ++i) {
            if (!before(items[i], items[i - 1])) continue;
            T moving = std::move(items[i]);
            size_t j = i;
            do {
                items[j] = std::move(items[j - 1]);
                --j;
            } while (j > left && before(moving, items[j - 1]));
            items[j] = std::move(moving);
        }
    }
    if (n <= kRun) return;
    std::vector<T> buffer(n);
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t left = 0; left < n; left += 2 * width) {
            const size_t mid = std::min(left + width, n);
            const size_t right = std::min(left + 2 * width, n);
            size_t i = left, j = mid, k = left;
            while (i < mid && j < right) buffer[k++] = before(items[j], items[i]) ? items[j++] : items[i++];
            while (i < mid) buffer[k++] = items[i++];
            while (j < right) buffer[k++] = items[j++];
        }
        items.swap(buffer);
    }
}

// Rows by one number each, in the column's direction, stably.
template <class K>
struct RowKey {
    K key;
    CRuzaGridRow* pRow;
};

template <class K, class Entry, class KeyOf>
void SortEntriesByKey(CRuzaGridRow** rows, const std::vector<Entry>& entries, int nSortState,
                      KeyOf keyOf) {
    std::vector<RowKey<K>> keys(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        keyOf(entries[i].value, keys[i].key);
        keys[i].pRow = entries[i].pRow;
    }
    StableMergeSort(keys, [nSortState](const RowKey<K>& a, const RowKey<K>& b) {
        return CompareKeys(a.key, b.key, nSortState) < 0;
    });
    for (size_t i = 0; i < keys.size(); ++i) rows[i] = keys[i].pRow;
}

// One sort column whose values are all numbers of one type: the rows sorted
// by those numbers alone, the order the compare rules give them; false
// (nothing done) otherwise.
template <class Entry>
bool SortByNumbers(CRuzaGridRow** rows, const std::vector<Entry>& entries, int nSortColumns,
                   int nSortState) {
    if (nSortColumns != 1 || entries.empty()) return false;
    const VARTYPE vt = entries[0].value.vt;
    for (const Entry& entry : entries)
        if (!entry.bHasValues || entry.pItem == NULL || entry.value.vt != vt) return false;
    LONGLONG nFirstKey = 0;
    double dFirstKey = 0;
    if (IntegerSortKey(entries[0].value, nFirstKey))
        SortEntriesByKey<LONGLONG>(rows, entries, nSortState, IntegerSortKey);
    else if (FloatSortKey(entries[0].value, dFirstKey))
        SortEntriesByKey<double>(rows, entries, nSortState, FloatSortKey);
    else
        return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- compare rules

int CRuzaGridCtrl::CompareItems(const CRuzaGridItem* pItem1, const CRuzaGridItem* pItem2) {
    int nResult = 0;
    if (pItem1->m_varItemValue.vt == pItem2->m_varItemValue.vt &&
        CompareSameType(pItem1->m_varItemValue, pItem2->m_varItemValue, nResult))
        return nResult;
    return CompareLabels(pItem1, pItem2);
}

int CRuzaGridCtrl::CompareLabels(const CRuzaGridItem* pItem1, const CRuzaGridItem* pItem2) {
    const CString strLabel1 = const_cast<CRuzaGridItem*>(pItem1)->GetLabel();
    const CString strLabel2 = const_cast<CRuzaGridItem*>(pItem2)->GetLabel();
    if (strLabel1.IsEmpty() && strLabel2.IsEmpty()) return CompareValues(pItem1->m_nImageIndex, pItem2->m_nImageIndex);
    // Ordinal, by UTF-16 code unit.
    const int nLength1 = strLabel1.GetLength(), nLength2 = strLabel2.GetLength();
    const int nCommon = nLength1 < nLength2 ? nLength1 : nLength2;
    for (int i = 0; i < nCommon; ++i) {
        const unsigned c1 = (unsigned)(unsigned short)strLabel1[i];
        const unsigned c2 = (unsigned)(unsigned short)strLabel2[i];
        if (c1 != c2) return c1 < c2 ? -1 : 1;
    }
    return CompareValues(nLength1, nLength2);
}

int CRuzaGridCtrl::CompareRows(const CRuzaGridRow* pRow1, const CRuzaGridRow* pRow2, int nColumn) {
    if (!pRow1->HasValueField() || !pRow2->HasValueField()) return 0;
    const int nSortState = m_Columns.GetColumnSortState(nColumn);
    if (nSortState == 0 && !m_Columns.IsGroupColumn(nColumn)) return 0;
    if (nColumn < 0 || nColumn >= pRow1->GetItemCount() || nColumn >= pRow2->GetItemCount()) return 0;
    const CRuzaGridItem* pItem1 = pRow1->GetItem(nColumn);
    const CRuzaGridItem* pItem2 = pRow2->GetItem(nColumn);
    if (pItem1 == NULL || pItem2 == NULL) return 0;
    return InDirection(CompareItems(pItem1, pItem2), nSortState);
}

int CRuzaGridCtrl::CompareGroup(const CRuzaGridRow* pRow1, const CRuzaGridRow* pRow2, int nColumn) {
    const int nGroup1 = GetGroupNumber(pRow1, nColumn);
    const int nGroup2 = GetGroupNumber(pRow2, nColumn);
    if (nGroup1 == -1 && nGroup2 == -1) return CompareRows(pRow1, pRow2, nColumn);
    const int nSortState = m_Columns.GetColumnSortState(nColumn);
    if (nSortState == 0 && !m_Columns.IsGroupColumn(nColumn)) return 0;
    // The difference, held within what an int and its negation can carry.
    const long long nDiff = (long long)nGroup1 - (long long)nGroup2;
    const int nResult = (int)std::clamp<long long>(nDiff, -(long long)INT_MAX, INT_MAX);
    return nSortState < 0 ? -nResult : nResult;
}

int CRuzaGridCtrl::CompareRowsBySortOrder(CRuzaGridRow* pRow1, CRuzaGridRow* pRow2) {
    if (m_pSortColumns == NULL || m_nSortColumns <= 0) return 0;
    for (int i = 0; i < m_nSortColumns; ++i) {
        const int nResult = i < m_nGroupColumns ? CompareGroup(pRow1, pRow2, m_pSortColumns[i])
                                                : CompareRows(pRow1, pRow2, m_pSortColumns[i]);
        if (nResult != 0) return nResult;
    }
    return 0;
}

CString CRuzaGridCtrl::GetGroupName(int nColumn, CRuzaGridItem* pItem) {
    const LPCTSTR lpszName = m_Columns.GetColumnName(nColumn);
    CString strName;
    strName.Format(_T("%s: %s"), lpszName != NULL ? lpszName : _T(""),
                   pItem != NULL ? pItem->GetLabel().GetString() : _T(""));
    return strName;
}

BOOL CRuzaGridCtrl::GetGroupRowText(CRuzaGridRow* pRow, CString& strText) {
    if (pRow == NULL || !pRow->IsAutoGroup()) return FALSE;
    CRuzaGridItem* pItem = pRow->GetItem(0);
    if (pItem == NULL) return FALSE;
    strText = pItem->FormatItem();
    return !strText.IsEmpty();
}

// ---------------------------------------------------------------- sort and group columns

BOOL CRuzaGridCtrl::IsSorting() const { return m_Columns.GetSortColumnCount() > 0; }

void CRuzaGridCtrl::SetSortColumn(int nColumn, BOOL bAscending, BOOL bAdd) {
    CWaitCursor wait;
    // The selection names rows by their place, which the new order changes.
    const CRuzaWindowGuard guard(this);
    SelectRowAfterUpdate(NULL, TRUE);
    if (!guard.IsAlive()) return;
    m_Columns.SetSortColumn(nColumn, bAscending, bAdd);
    if (GetSafeHwnd() != NULL) {
        m_bRebuildTerminalItems = TRUE;
        ReposRows();
        AdjustLayout();
    }
}

void CRuzaGridCtrl::ToggleSortColumn(int nColumn) {
    if ((m_dwHeaderFlags & kHeaderClickSorts) == 0) return;
    const int nState = m_Columns.GetColumnSortState(nColumn);
    if (!IsMultipleSort() || nState >= 0) {
        SetSortColumn(nColumn, nState < 1, IsMultipleSort());
        return;
    }
    RemoveSortColumn(nColumn);
    if (GetSafeHwnd() != NULL) {
        m_bRebuildTerminalItems = TRUE;
        ReposRows();
        AdjustLayout();
    }
}

BOOL CRuzaGridCtrl::RemoveSortColumn(int nColumn) {
    const BOOL bResult = m_Columns.RemoveSortColumn(nColumn);
    m_bRebuildTerminalItems = TRUE;
    return bResult;
}

int CRuzaGridCtrl::InsertGroupColumn(int nPos, int nColumn) { return m_grouping.InsertGroupColumn(nPos, nColumn); }

BOOL CRuzaGridCtrl::RemoveGroupColumn(int nColumn) { return m_grouping.RemoveGroupColumn(nColumn); }

void CRuzaGridCtrl::SetSortContext(int* pColumns, int nColumns, int nGroupColumns) {
    m_pSortColumns = pColumns;
    m_nSortColumns = nColumns;
    m_nGroupColumns = nGroupColumns;
}

BOOL CRuzaGridCtrl::GetSortContext(int*& pColumns, int& nColumns, int& nGroupColumns) const {
    pColumns = m_pSortColumns;
    nColumns = m_nSortColumns;
    nGroupColumns = m_nGroupColumns;
    return m_pSortColumns != NULL;
}

// ---------------------------------------------------------------- display list

void CRuzaGridCtrl::CleanUpAutoGroups(int nKind) { m_grouping.CleanUpAutoGroups(nKind); }

void CRuzaGridCtrl::RebuildDisplayList() { m_grouping.RebuildDisplayList(); }

void CRuzaGridCtrl::SortRows(CRuzaSortableArray& arrRows) {
    CRuzaGridRow** rows = arrRows.GetData();
    const size_t nRows = (size_t)arrRows.GetSize();
    if (typeid(*this) != typeid(CRuzaGridCtrl)) {
        // A derived grid may compare its own way: every comparison goes
        // through its operations, asked of the first row's grid.
        std::vector<CRuzaGridRow*> work(rows, rows + nRows);
        StableMergeSort(work, [](CRuzaGridRow* pFirst, CRuzaGridRow* pSecond) {
            CRuzaGridCtrl* pGrid = pFirst->m_pOwnerGrid;
            return pGrid != NULL && pGrid->CompareRowsBySortOrder(pFirst, pSecond) < 0;
        });
        std::copy(work.begin(), work.end(), rows);
        return;
    }
    // This grid compares by its own rules, the same answers as its compare
    // operations give, with each row's first sort value read once.
    const int nColumn = m_nSortColumns > 0 ? m_pSortColumns[0] : -1;
    const int nSortState = m_Columns.GetColumnSortState(nColumn);
    const BOOL bCompared = nSortState != 0 || m_Columns.IsGroupColumn(nColumn);
    struct SortEntry {
        CRuzaGridRow* pRow;
        const CRuzaGridItem* pItem;  // the first sort column's; NULL: none
        VARIANT value;               // its value, not owned
        BOOL bHasValues;
    };
    std::vector<SortEntry> entries(nRows);
    // Rows and items lie far apart in memory: each row, its item table and
    // its item are fetched a few rows ahead of their reading.
    const size_t kRowAhead = 12, kTableAhead = 8, kItemAhead = 4;
    auto fetchAhead = [&](size_t i) {
        if (i + kRowAhead < nRows) {
            __builtin_prefetch(rows[i + kRowAhead]);
            __builtin_prefetch(&rows[i + kRowAhead]->m_arrItems);
        }
        if (!bCompared || nColumn < 0) return;
        if (i + kTableAhead < nRows && nColumn < rows[i + kTableAhead]->m_arrItems.GetSize())
            __builtin_prefetch(rows[i + kTableAhead]->m_arrItems.GetData() + nColumn);
        if (i + kItemAhead < nRows) {
            if (const CRuzaGridItem* pAhead = rows[i + kItemAhead]->GetItem(nColumn))
                __builtin_prefetch(&pAhead->m_varItemValue);
        }
    };
    for (size_t i = 0; i < nRows; ++i) {
        fetchAhead(i);
        SortEntry& entry = entries[i];
        entry.pRow = rows[i];
        entry.bHasValues = rows[i]->HasValueField();
        entry.pItem = bCompared ? rows[i]->GetItem(nColumn) : NULL;
        if (entry.pItem != NULL)
            entry.value = entry.pItem->m_varItemValue;
        else
            VariantInit(&entry.value);
    }
    if (SortByNumbers(rows, entries, m_nSortColumns, nSortState)) return;
    StableMergeSort(entries, [this, nSortState](const SortEntry& a, const SortEntry& b) {
        if (!a.bHasValues || !b.bHasValues) return false;
        if (a.pItem != NULL && b.pItem != NULL) {
            int nResult = 0;
            if (a.value.vt != b.value.vt || !CompareSameType(a.value, b.value, nResult))
                nResult = CompareLabels(a.pItem, b.pItem);
            nResult = InDirection(nResult, nSortState);
            if (nResult != 0) return nResult < 0;
        }
        for (int i = 1; i < m_nSortColumns; ++i) {
            const int nResult = CRuzaGridCtrl::CompareRows(a.pRow, b.pRow, m_pSortColumns[i]);
            if (nResult != 0) return nResult < 0;
        }
        return false;
    });
    for (size_t i = 0; i < nRows; ++i) rows[i] = entries[i].pRow;
}

// ---------------------------------------------------------------- group-by box

int CRuzaGridCtrl::GetGroupByItemRect(int nPos, CRect& rect, CDC* pDC) {
    return m_grouping.GetGroupByItemRect(nPos, rect, pDC);
}

int CRuzaGridCtrl::HitTestGroupByBox(CPoint pt, CRect* pRect) { return m_grouping.HitTestGroupByBox(pt, pRect); }

int CRuzaGridCtrl::GetGroupByInsertPos(CPoint pt, CPoint* pMarker) {
    return m_grouping.GetGroupByInsertPos(pt, pMarker);
}
