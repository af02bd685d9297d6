// The grid's serialisation part: the column layout saved under the user's
// registry and read back (visibility, widths, display order, grouping,
// sorting and the column chooser), and rows and items read from archives.
// Stored values are outside input: entries naming no column, a hidden one or
// a repeat are dropped, widths are clamped, and a write that fails makes
// saving answer FALSE.
#include "ui/grid/RuzaGridSerialization.h"

#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/grid/RuzaGridColumnChooser.h"
#include "ui/grid/RuzaGridColumnsItem.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"

#include "afx/app.h"
#include "core/archive.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// More entries than any grid has columns: a stored count above this is
// damaged data.
constexpr DWORD_PTR kGridStateMaxEntries = 0x10000;
// The widest a stored column may come back.
constexpr int kGridStateMaxWidth = 0x8000;

// A stored list of 32-bit integers: the count, then the values.
class CGridStateInts : public CObject {
public:
    std::vector<int> values;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount(values.size());
            // Written as LONG so that an entry takes 32 bits in the store.
            for (int v : values) ar << (LONG)v;
            return;
        }
        values.clear();
        const DWORD_PTR n = ar.ReadCount();
        // Checked before anything is read or allocated; a count of exactly 0x10000 still passes.
        if (n > kGridStateMaxEntries) AfxThrowArchiveException(CArchiveException::badIndex);
        for (DWORD_PTR i = 0; i < n; ++i) {
            LONG v = 0;
            ar >> v;
            values.push_back((int)v);
        }
    }
};

// A stored map of 32-bit integers: the count, then key and value each.
class CGridStatePairs : public CObject {
public:
    std::vector<std::pair<int, int>> values;
    // The count limit matches the plain list's, but here it counts pairs, so up to twice as many
    // integers may follow.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount(values.size());
            for (const auto& p : values) ar << (LONG)p.first << (LONG)p.second;
            return;
        }
        values.clear();
        const DWORD_PTR n = ar.ReadCount();
        if (n > kGridStateMaxEntries) AfxThrowArchiveException(CArchiveException::badIndex);
        for (DWORD_PTR i = 0; i < n; ++i) {
            LONG k = 0, v = 0;
            ar >> k >> v;
            values.emplace_back((int)k, (int)v);
        }
    }
};

}  // namespace

// Builds the one key that SaveState and LoadState share; both must be given the same profile name
// and index to meet.
BOOL CRuzaGridSerialization::GetStateKey(LPCTSTR lpszProfileName, int nIndex, CString& strKey) const {
    CRuzaAppWorkspace* pWorkspace = GetAppWorkspace();
    const CWinApp* pApp = AfxGetApp();
    if (pWorkspace == NULL || pApp == NULL || pApp->m_pszRegistryKey == NULL) return FALSE;
    CString strSection = pWorkspace->m_strRegSection;
    // Adds the separator only where it is lacking; an empty section gets none, so the path does
    // not gain a leading backslash.
    if (!strSection.IsEmpty() && strSection.Right(1) != _T("\\")) strSection += _T("\\");
    const CString strPath = GetRegistryPath(strSection + _T("RuzaGrids"));
    // No separator is put between path and profile name here, and a NULL name counts as empty.
    // Index 2 ends the key in RuzaGrid-2.
    strKey.Format(_T("%s%sRuzaGrid-%d"), (LPCTSTR)strPath, lpszProfileName != NULL ? lpszProfileName : _T(""),
                  nIndex);
    return TRUE;
}

BOOL CRuzaGridSerialization::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT) {
    CString strKey;
    if (!GetStateKey(lpszProfileName, nIndex, strKey)) return FALSE;
    // The holder must outlive every use of reg, which is a reference obtained from it.
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(strKey)) return FALSE;

    const CRuzaGridColumnsInfo& columns = m_grid.m_Columns;
    // visible and widths hold one entry per column in index order; order and groups hold column
    // indexes in their own sequence.
    CGridStateInts visible, widths, order, groups;
    for (INT_PTR i = 0; i < columns.m_arrColumns.GetSize(); ++i) {
        visible.values.push_back(columns.m_arrColumns[i]->m_bVisible ? 1 : 0);
        widths.values.push_back(columns.m_arrColumns[i]->m_nWidth);
    }
    for (INT_PTR i = 0; i < columns.m_arrColumnsOrder.GetSize(); ++i)
        order.values.push_back(columns.m_arrColumnsOrder[i]);
    for (POSITION pos = columns.m_lstGroupColumns.GetHeadPosition(); pos != NULL;)
        groups.values.push_back(columns.m_lstGroupColumns.GetNext(pos));
    CGridStatePairs sorts;
    // Pairs are saved in the map's iteration order, so their sequence carries no meaning.
    for (POSITION pos = columns.m_mapSortColumns.GetStartPosition(); pos != NULL;) {
        int nColumn = 0, nState = 0;
        columns.m_mapSortColumns.GetNextAssoc(pos, nColumn, nState);
        sorts.values.emplace_back(nColumn, nState);
    }

    // Every write is tried; any failure is reported.
    BOOL bOk = reg.WriteObject(_T("Columns"), visible);
    // The right side of &= runs even after a failure, where && would skip the remaining writes.
    bOk &= reg.WriteObject(_T("ColumnWidth"), widths);
    bOk &= reg.WriteObject(_T("ColumnOrder"), order);
    // Value names must match LoadState letter for letter; respelling one would orphan states
    // already saved.
    bOk &= reg.WriteObject(_T("Groupping"), groups);
    bOk &= reg.WriteRect(_T("LastFieldChooserPos"), m_grid.m_rectColumnChooser);
    bOk &= reg.WriteInt(_T("IsFieldChooserVisible"), m_grid.m_bColumnChooserVisible ? 1 : 0);
    bOk &= reg.WriteInt(_T("IsFieldChooserThemed"), m_grid.m_bColumnChooserVMStyle ? 1 : 0);
    bOk &= reg.WriteObject(_T("SortColumns"), sorts);
    return bOk ? TRUE : FALSE;
}

// Works in two stages: until visibility and widths have been read and match the column count,
// nothing in the grid changes. After that, a missing or damaged value costs only its own setting
// and the result is TRUE.
BOOL CRuzaGridSerialization::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT) {
    CString strKey;
    if (!GetStateKey(lpszProfileName, nIndex, strKey)) return FALSE;
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
    if (!reg.Open(strKey)) return FALSE;

    CRuzaGridColumnsInfo& columns = m_grid.m_Columns;
    const int nColumns = (int)columns.m_arrColumns.GetSize();
    CGridStateInts visible, widths;
    if (!reg.ReadObject(_T("Columns"), visible)) visible.values.clear();
    if (!reg.ReadObject(_T("ColumnWidth"), widths)) widths.values.clear();
    // Both lists are matched to columns by index, so a state saved with 7 columns is refused by a
    // grid with 8. A failed read leaves an empty list and fails here as well.
    if ((int)visible.values.size() != nColumns || (int)widths.values.size() != nColumns) return FALSE;

    // Ends any item edit before the columns beneath it change.
    m_grid.EndEditItem(FALSE);
    for (int i = 0; i < nColumns; ++i) {
        CRuzaGridColumnsItem* pColumn = columns.m_arrColumns[i];
        pColumn->m_bVisible = visible.values[(size_t)i] != 0;
        // As stored; only a width no layout can hold (negative or huge,
        // from a damaged store) is brought into range (our own guard).
        const int nWidth = widths.values[(size_t)i];
        // A stored -5 becomes the column's minimum width, 40000 becomes 32768, and 0 stays 0.
        pColumn->m_nWidth = nWidth < 0 ? columns.GetMinColumnWidth(i) : std::min(nWidth, kGridStateMaxWidth);
    }

    // The order lists the shown columns once each; when what is stored
    // cannot be that, the columns keep their index order.
    CGridStateInts order;
    columns.m_arrColumnsOrder.RemoveAll();
    if (reg.ReadObject(_T("ColumnOrder"), order) && !order.values.empty()) {
        // Relies on the visibility flags restored above. With four columns and column 2 hidden, a
        // stored 3, 2, 3, 0, 9 keeps 3 and 0, and the missing 1 is added for 3, 0, 1.
        std::set<int> seen;
        std::vector<int> kept;
        for (int c : order.values)
            if (c >= 0 && c < nColumns && columns.m_arrColumns[c]->m_bVisible && seen.insert(c).second)
                kept.push_back(c);
        // Shown columns the stored order left out go at its end.
        for (int c = 0; c < nColumns; ++c)
            if (columns.m_arrColumns[c]->m_bVisible && seen.insert(c).second) kept.push_back(c);
        for (int c : kept) columns.m_arrColumnsOrder.Add(c);
    }

    CGridStateInts groups;
    // Cleared before the read, so a state without this value leaves the grid ungrouped. Unlike the
    // display order, a hidden column is accepted here, since the grid may group by one.
    columns.m_lstGroupColumns.RemoveAll();
    if (reg.ReadObject(_T("Groupping"), groups)) {
        std::set<int> seen;
        for (int c : groups.values)
            if (c >= 0 && c < nColumns && seen.insert(c).second) columns.m_lstGroupColumns.AddTail(c);
    }

    CRect rectChooser;
    // This and the flags after it keep their present value when nothing is stored.
    if (reg.ReadRect(_T("LastFieldChooserPos"), rectChooser)) m_grid.m_rectColumnChooser = rectChooser;
    int nFlag = 0;
    if (reg.ReadInt(_T("IsFieldChooserVisible"), nFlag)) m_grid.m_bColumnChooserVisible = nFlag != 0;
    if (reg.ReadInt(_T("IsFieldChooserThemed"), nFlag)) {
        m_grid.m_bColumnChooserVMStyle = nFlag != 0;
        if (nFlag != 0 && m_grid.m_pColumnChooser != NULL)
            m_grid.m_pColumnChooser->GetList().SetVisualManagerStyle(TRUE);
    }

    CGridStatePairs sorts;
    // Existing sorting is dropped even if the read fails. Only states 1 and -1 are accepted, and
    // for a repeated column the last pair wins.
    columns.m_mapSortColumns.RemoveAll();
    if (reg.ReadObject(_T("SortColumns"), sorts)) {
        for (const auto& p : sorts.values)
            if (p.first >= 0 && p.first < nColumns && (p.second == 1 || p.second == -1))
                columns.m_mapSortColumns.SetAt(p.first, p.second);
    }

    // Called once, after widths, order, groups and sorting are all in place, so it does not see a
    // half-restored state.
    columns.OnColumnsChanged();
    m_grid.m_bRebuildTerminalItems = TRUE;
    // Without a window only the column data is restored; rows are positioned before the layout is
    // adjusted.
    if (m_grid.GetSafeHwnd() != NULL) {
        m_grid.ReposRows();
        m_grid.AdjustLayout();
    }
    return TRUE;
}

// ---------------------------------------------------------------- archive reading

CRuzaGridRow* CRuzaGridSerialization::ReadRowFromArchive(CArchive& ar, int nRow) {
    CRuzaGridRow* pRow = NULL;
    ReadGridRowFromArchive(ar, pRow);
    // The row takes the number asked for by the caller, whatever the archive held.
    if (pRow != NULL) pRow->SetRowId(nRow);
    return pRow;
}

CRuzaGridItem* CRuzaGridSerialization::ReadItemFromArchive(CArchive& ar, int nRow, int nColumn) {
    CRuzaGridItem* pItem = NULL;
    ReadGridItemFromArchive(ar, pItem);
    if (pItem == NULL) return NULL;
    // An item that refuses its new place is freed here; otherwise the caller owns the result and
    // must store or delete it.
    if (!pItem->OnCreateItem(nRow, nColumn)) {
        delete pItem;
        return NULL;
    }
    pItem->SetTextStale(TRUE);
    return pItem;
}

// Items can only be appended in column order: a row with three items accepts column 3 and nothing
// else. The item is read before that test, so the archive has moved past it even on refusal.
BOOL CRuzaGridSerialization::AddItemFromArchive(CArchive& ar, CRuzaGridRow* pRow, int nColumn, BOOL) {
    if (pRow == NULL) return FALSE;
    CRuzaGridItem* pItem = m_grid.ReadItemFromArchive(ar, pRow->GetRowId(), nColumn);
    if (pItem == NULL) return FALSE;
    if (nColumn != pRow->GetItemCount()) {
        delete pItem;
        return FALSE;
    }
    pRow->AddItem(pItem);
    return TRUE;
}

// With bCheckOnly this only answers whether the item could be pasted, but it still reads the item,
// so the archive position moves on.
BOOL CRuzaGridSerialization::PasteItemFromArchive(CArchive& ar, CRuzaGridRow* pRow, int nColumn, BOOL bCheckOnly) {
    if (pRow == NULL) return FALSE;
    CRuzaGridItem* pItem = m_grid.ReadItemFromArchive(ar, pRow->GetRowId(), nColumn);
    if (pItem == NULL) return FALSE;
    const BOOL bCanReplace = pRow->CanReplaceItem(nColumn, pItem->GetRuntimeClass());
    if (bCheckOnly || !bCanReplace) {
        delete pItem;
        return bCanReplace;
    }
    // A failed replacement leaves the new item in our hands; after success the row holds it.
    if (!pRow->ReplaceItem(nColumn, pItem, FALSE, TRUE)) {
        delete pItem;
        return FALSE;
    }
    // These may point to the item just replaced, so they are cleared before the change is
    // announced.
    m_grid.m_pSelItem = NULL;
    m_grid.m_pLastSelItem = NULL;
    pItem->OnItemChanged();
    if (m_grid.GetSafeHwnd() != NULL) m_grid.InvalidateRect(pItem->GetItemRect(), TRUE);
    return TRUE;
}
