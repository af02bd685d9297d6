// The grid row: construction and destruction, items, the row hierarchy,
// expand and collapse, selection, redrawing and the archive record.
#include "ui/grid/RuzaGridRow.h"

#include "afx/cmdtarget.h"
#include "core/archive.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridMergedCells.h"

#include <algorithm>
#include <climits>

// Implements a grid row that owns its cell items and links to a parent row and a list of sub-rows.
// Rows work without a grid, but once m_pOwnerGrid is set they pass insertion, filtering, layout
// and painting to it. Line counts above one are mirrored in two places, the parent's
// m_nMultiLineSubRows and the grid's m_nTotalExtraHeight, so code that links, unlinks or expands
// rows has to keep both in step. Archive records hold only the row's own settings, not its items
// or its place in the hierarchy.
IMPLEMENT_SERIAL(CRuzaGridRow, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The data version before which row records carry no line count.
const int kLinesDataVersion = 0x18000;

}  // namespace

// ReadObject checks the stored class against CRuzaGridRow and throws an archive exception on a
// mismatch, so the cast is reached only with a matching object or NULL.
CArchive& ReadGridRowFromArchive(CArchive& ar, CRuzaGridRow*& pRow) {
    pRow = (CRuzaGridRow*)ar.ReadObject(RUNTIME_CLASS(CRuzaGridRow));
    return ar;
}

// The first argument is ignored. The id stays -1 and the row has no grid or parent until it is
// attached.
CRuzaGridRow::CRuzaGridRow(int, DWORD_PTR dwData, int nBlockSize)
    : m_dwUserData(dwData), m_bIsGroup(FALSE), m_bIsExpanded(TRUE), m_lstSubRows(nBlockSize), m_nRowId(-1) {
    Init();
    ResetFlags();
}

// Differs from the other constructor only in marking the row as a group, which AddSubItem
// requires. The text argument is ignored.
CRuzaGridRow::CRuzaGridRow(const CString&, DWORD_PTR dwData, int nBlockSize)
    : m_dwUserData(dwData), m_bIsGroup(TRUE), m_bIsExpanded(TRUE), m_lstSubRows(nBlockSize), m_nRowId(-1) {
    Init();
    ResetFlags();
}

// The row deletes its items but not its sub-rows, which live on without a parent.
CRuzaGridRow::~CRuzaGridRow() {
    // The grid is told first, while the parent link, sub-rows and items are still in place.
    if (m_pOwnerGrid != NULL) m_pOwnerGrid->OnRowDeleted(this);
    if (m_nLines > 1) {
        // Has to run before m_pParentRow is cleared below. A row of 3 lines takes one off the
        // parent's count and 2 off the grid's total.
        if (m_pParentRow != NULL) --m_pParentRow->m_nMultiLineSubRows;
        if (m_pOwnerGrid != NULL) AddExtraLines(m_pOwnerGrid, -(long long)(m_nLines - 1));
    }
    // Neither the parent nor the sub-rows keep a link to a deleted row.
    if (m_pParentRow != NULL) {
        POSITION pos = m_pParentRow->m_lstSubRows.Find(this);
        if (pos != NULL) m_pParentRow->m_lstSubRows.RemoveAt(pos);
        m_pParentRow = NULL;
    }
    for (POSITION pos = m_lstSubRows.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pSubRow = m_lstSubRows.GetNext(pos);
        // A listed row may already point to another parent, and that link must survive.
        if (pSubRow->m_pParentRow == this) pSubRow->m_pParentRow = NULL;
    }
    m_lstSubRows.RemoveAll();
    for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i) delete m_arrItems[i];
    m_arrItems.RemoveAll();
    CRuzaGridItem::NoteLabelsChanged();
}

void CRuzaGridRow::Init() {
    m_pOwnerGrid = NULL;
    m_nLines = 1;
    m_bIsSelected = FALSE;
    m_bIsEnabled = TRUE;
    m_bEditing = FALSE;
    m_bEditable = TRUE;
    m_bNameClipped = FALSE;
    m_pParentRow = NULL;
    m_nMultiLineSubRows = 0;
    m_rectRow.SetRectEmpty();
}

// Adds to the grid's total in 64 bits and clamps the result to 0..INT_MAX. A total of 3 with -5
// added becomes 0, not -2.
void CRuzaGridRow::AddExtraLines(CRuzaGridCtrl* pGrid, long long nLines) {
    const long long nTotal = (long long)pGrid->m_nTotalExtraHeight + nLines;
    pGrid->m_nTotalExtraHeight = (int)std::max<long long>(0, std::min<long long>(INT_MAX, nTotal));
}

// Multiplies in 64 bits so that a large product is clamped to the int range instead of
// overflowing: 20 by 3 gives 60.
int CRuzaGridRow::LinesHeight(int nRowHeight, int nLines) {
    const long long nHeight = (long long)nRowHeight * nLines;
    return (int)std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, nHeight));
}

// ---------------------------------------------------------------- items

CRuzaGridItem* CRuzaGridRow::GetItem(int nColumn) const {
    if (nColumn < 0 || nColumn >= m_arrItems.GetSize()) return NULL;
    return m_arrItems[nColumn];
}

// The row takes ownership, and its destructor deletes the item. The column is the index the array
// returns, so the first item gets 0.
void CRuzaGridRow::AddItem(CRuzaGridItem* pItem) {
    pItem->SetOwnerRow(this);
    const INT_PTR nIndex = m_arrItems.Add(pItem);
    CRuzaGridItem::NoteLabelsChanged();
    pItem->m_nColumn = (int)nIndex;
}

CRuzaGridItem* CRuzaGridRow::CreateItem(int nRow, int nColumn) {
    return m_pOwnerGrid != NULL ? m_pOwnerGrid->CreateItem(nRow, nColumn) : NULL;
}

// A read-only item refuses at once. A column without an item is still passed on, and the grid
// decides.
BOOL CRuzaGridRow::CanReplaceItem(int nColumn, CRuntimeClass* pSourceClass) {
    if (pSourceClass == NULL || m_pOwnerGrid == NULL) return FALSE;
    const CRuzaGridItem* pItem = GetItem(nColumn);
    if (pItem != NULL && pItem->m_bReadOnlyEdit) return FALSE;
    return m_pOwnerGrid->CanReplaceItem(m_nRowId, nColumn, pSourceClass);
}

// On TRUE the row owns pNewItem; on FALSE nothing has changed and the caller still owns it.
BOOL CRuzaGridRow::ReplaceItem(int nColumn, CRuzaGridItem* pNewItem, BOOL bRedraw, BOOL bRepos) {
    if (nColumn < 0 || nColumn >= m_arrItems.GetSize() || pNewItem == NULL) return FALSE;
    CRuzaGridItem* pOldItem = m_arrItems[nColumn];
    // The item in place already: deleting the old one would delete it.
    if (pNewItem == pOldItem) return TRUE;
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    // Noted before ForgetItem clears the grid's pointers, so that the current-cell role can pass
    // to the new item below.
    const BOOL bWasCurrent = pGrid != NULL && pGrid->m_pSelItem == pOldItem;
    // The old item's edit ends first, and no pointer of the grid is left on
    // it.
    if (pGrid != NULL) pGrid->ForgetItem(pOldItem);
    pNewItem->SetOwnerRow(this);
    pNewItem->m_nColumn = nColumn;
    m_arrItems[nColumn] = pNewItem;
    CRuzaGridItem::NoteLabelsChanged();
    if (bWasCurrent) pGrid->m_pSelItem = pNewItem;
    // An item replaced while the grid paints (by its own drawing) lives until
    // the paint ends.
    if (pGrid == NULL || !pGrid->DeferDeleteWhilePainting(pOldItem)) delete pOldItem;
    if (pGrid != NULL) pGrid->m_nRowCounter = m_nRowId;
    if (bRepos) {
        int y = m_rectRow.top;
        Reposition(y);
    }
    if (bRedraw) pNewItem->Redraw();
    return TRUE;
}

void CRuzaGridRow::OnItemChanged(CRuzaGridItem* pItem, int nRow, int nColumn) {
    if (m_pOwnerGrid != NULL) m_pOwnerGrid->OnItemChanged(pItem, nRow, nColumn);
}

void CRuzaGridRow::RedrawItemButtons() {
    if (m_pOwnerGrid == NULL || m_pOwnerGrid->GetSafeHwnd() == NULL) return;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        CRuzaGridItem* pItem = m_arrItems[i];
        // Items with an empty button rectangle are skipped before HasButton is asked.
        if (pItem->m_rectDropButton.IsRectEmpty() || !pItem->HasButton()) continue;
        pItem->AdjustButtonRect();
        m_pOwnerGrid->InvalidateRect(pItem->m_rectDropButton, TRUE);
    }
}

// ---------------------------------------------------------------- hierarchy

void CRuzaGridRow::SetOwnerList(CRuzaGridCtrl* pGrid) {
    // The extra lines are added only when the grid changes, so a repeated call with the same grid
    // does not count them twice. The sub-rows are visited either way.
    if (pGrid != m_pOwnerGrid) {
        m_pOwnerGrid = pGrid;
        if (pGrid != NULL) AddExtraLines(pGrid, m_nLines - 1);
    }
    for (POSITION pos = m_lstSubRows.GetHeadPosition(); pos != NULL;) m_lstSubRows.GetNext(pos)->SetOwnerList(m_pOwnerGrid);
}

// Moves the multi-line count from the old parent to the new one. The parents' sub-row lists are
// not touched; AddSubItem and the destructor maintain those.
void CRuzaGridRow::SetParent(CRuzaGridRow* pParent) {
    if (m_nLines > 1 && pParent != m_pParentRow) {
        if (m_pParentRow != NULL) --m_pParentRow->m_nMultiLineSubRows;
        if (pParent != NULL) ++pParent->m_nMultiLineSubRows;
    }
    m_pParentRow = pParent;
}

// Refuses a row that is this one or already has this one below it, since a cycle would make the
// recursive walks endless.
BOOL CRuzaGridRow::AddSubItem(CRuzaGridRow* pSubRow, BOOL bRedraw) {
    if (!m_bIsGroup || pSubRow == NULL || pSubRow == this || pSubRow->IsSubItem(this)) return FALSE;
    CRuzaGridRow* pOldParent = pSubRow->m_pParentRow;
    pSubRow->SetParent(this);
    // The new row goes after the last descendant: with id 4 and 3 descendants, it is inserted
    // after row 7. The count is taken before pSubRow joins the list here.
    if (m_pOwnerGrid != NULL &&
        m_pOwnerGrid->InsertRowAfter(m_nRowId + GetSubItemsCount(TRUE), pSubRow, bRedraw) < 0) {
        // The grid did not take it: the caller keeps the row as it was.
        pSubRow->SetParent(pOldParent);
        return FALSE;
    }
    // A row sits in one parent's list only.
    if (pOldParent != NULL && pOldParent != this) {
        POSITION pos = pOldParent->m_lstSubRows.Find(pSubRow);
        if (pos != NULL) pOldParent->m_lstSubRows.RemoveAt(pos);
    }
    // The lookup keeps a row that is already listed from being added twice.
    if (m_lstSubRows.Find(pSubRow) == NULL) m_lstSubRows.AddTail(pSubRow);
    pSubRow->m_pOwnerGrid = m_pOwnerGrid;
    return TRUE;
}

// The recursive count covers all depths but not the row itself: two sub-rows, one of them with
// three of its own, give 5.
int CRuzaGridRow::GetSubItemsCount(BOOL bRecursive) const {
    if (!bRecursive) return (int)m_lstSubRows.GetCount();
    int n = 0;
    for (POSITION pos = m_lstSubRows.GetHeadPosition(); pos != NULL;)
        n += 1 + m_lstSubRows.GetNext(pos)->GetSubItemsCount(TRUE);
    return n;
}

// Appends to lst without clearing it. In recursive mode a row comes directly before its own
// sub-rows.
void CRuzaGridRow::GetSubItems(CRuzaGridRowList& lst, BOOL bRecursive) const {
    for (POSITION pos = m_lstSubRows.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pSubRow = m_lstSubRows.GetNext(pos);
        lst.AddTail(pSubRow);
        if (bRecursive) pSubRow->GetSubItems(lst, TRUE);
    }
}

CRuzaGridRow* CRuzaGridRow::GetSubItem(int nIndex) const {
    POSITION pos = nIndex >= 0 ? m_lstSubRows.FindIndex(nIndex) : NULL;
    return pos != NULL ? m_lstSubRows.GetAt(pos) : NULL;
}

// Searches at any depth; a row is not its own sub-item.
BOOL CRuzaGridRow::IsSubItem(const CRuzaGridRow* pRow) const {
    for (POSITION pos = m_lstSubRows.GetHeadPosition(); pos != NULL;) {
        const CRuzaGridRow* pSubRow = m_lstSubRows.GetNext(pos);
        if (pSubRow == pRow || pSubRow->IsSubItem(pRow)) return TRUE;
    }
    return FALSE;
}

// Depth-first: a sub-row's whole branch is searched before its next sibling. This row's own id is
// not tested.
CRuzaGridRow* CRuzaGridRow::FindSubItemById(int nRowId) const {
    for (POSITION pos = m_lstSubRows.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pSubRow = m_lstSubRows.GetNext(pos);
        if (pSubRow->m_nRowId == nRowId) return pSubRow;
        CRuzaGridRow* pFound = pSubRow->FindSubItemById(nRowId);
        if (pFound != NULL) return pFound;
    }
    return NULL;
}

int CRuzaGridRow::GetHierarchyLevel() const {
    int nLevel = 0;
    for (const CRuzaGridRow* p = m_pParentRow; p != NULL; p = p->m_pParentRow) ++nLevel;
    return nLevel;
}

// Looks only at ancestors, so a collapsed row can itself be visible, and a top-level row always
// passes.
BOOL CRuzaGridRow::AreParentsExpanded() const {
    for (const CRuzaGridRow* p = m_pParentRow; p != NULL; p = p->m_pParentRow)
        if (!p->m_bIsExpanded) return FALSE;
    return TRUE;
}

BOOL CRuzaGridRow::IsItemFiltered() const {
    return m_pOwnerGrid != NULL && m_pOwnerGrid->IsRowFilteredOut(const_cast<CRuzaGridRow*>(this));
}

BOOL CRuzaGridRow::IsItemVisible() const { return AreParentsExpanded() && !IsItemFiltered(); }

void CRuzaGridRow::Expand(BOOL bExpand) {
    // Reduced to TRUE or FALSE so that the comparison with the stored state holds for any non-zero
    // argument.
    bExpand = bExpand ? TRUE : FALSE;
    if (m_bIsExpanded == bExpand || m_lstSubRows.IsEmpty()) return;
    CWaitCursor wait;
    // Called before the flag changes, so the handler still sees the old state.
    OnExpand(bExpand);
    m_bIsExpanded = bExpand;

    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    // Without a window the new state is kept, but no totals, layout or painting follow.
    if (pGrid == NULL || pGrid->GetSafeHwnd() == NULL) return;
    // With a zero count each direct sub-row has one line and the sum would be 0. Sub-rows of 1, 3
    // and 2 lines give 3, added on expanding and subtracted on collapsing.
    if (m_nMultiLineSubRows > 0) {
        long long nLines = 0;
        for (POSITION pos = m_lstSubRows.GetHeadPosition(); pos != NULL;) nLines += m_lstSubRows.GetNext(pos)->m_nLines - 1;
        AddExtraLines(pGrid, bExpand ? nLines : -nLines);
    }
    // The flag is held off during the layout passes, then put back to the caller's value.
    const BOOL bRebuild = pGrid->m_bRebuildTerminalItems;
    pGrid->m_bRebuildTerminalItems = FALSE;
    pGrid->AdjustLayout();
    if (!pGrid->m_bVirtualMode && (pGrid->IsVariableRowHeight() || m_nLines > 1)) pGrid->AdjustLayout();
    pGrid->m_bRebuildTerminalItems = bRebuild;

    // Repaints from this row's top to the bottom of the list area, and RDW_UPDATENOW paints before
    // the call returns.
    CRect rect = pGrid->m_layout.GetListRect();
    rect.top = m_rectRow.top;
    pGrid->RedrawWindow(rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- selection and redrawing

BOOL CRuzaGridRow::IsSelected() const {
    // The grid's current row counts as selected even when its own flag is off.
    return m_bIsSelected || (m_pOwnerGrid != NULL && m_pOwnerGrid->GetCurSel() == this);
}

void CRuzaGridRow::Redraw() {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (pGrid == NULL || pGrid->GetSafeHwnd() == NULL) return;
    pGrid->InvalidateRect(m_rectRow, TRUE);
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        CRuzaGridMergedCells* pMerged = m_arrItems[i]->GetMergedCells();
        // A merged block whose visible item belongs to another row can reach beyond this row's
        // rectangle, so its whole area is invalidated too.
        if (pMerged != NULL && pMerged->GetVisibleItemID().m_nRow != m_nRowId)
            pGrid->InvalidateRect(pMerged->GetRect(), TRUE);
    }
    for (POSITION pos = m_lstSubRows.GetHeadPosition(); pos != NULL;)
        pGrid->InvalidateRect(m_lstSubRows.GetNext(pos)->m_rectRow, TRUE);
    if (!pGrid->m_bNoUpdateWindow) pGrid->UpdateWindow();
}

// ---------------------------------------------------------------- text

CString CRuzaGridRow::GetName() {
    CString strName;
    // The grid's text wins for an automatic group; if it supplies none, the fixed group name is
    // used.
    if (IsAutoGroup() && m_pOwnerGrid != NULL && m_pOwnerGrid->GetGroupRowText(this, strName)) return strName;
    return m_bIsGroup ? CString(_T("Group")) : CString();
}

CString CRuzaGridRow::GetItemsText() const {
    if (!HasValueField() || m_arrItems.IsEmpty()) return CString(_T("There is no items in this row."));
    const TCHAR chSeparator = m_pOwnerGrid != NULL ? m_pOwnerGrid->m_chListSeparator : _T(',');
    CString strText;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        strText += m_arrItems[i]->GetLabel();
        // The separator goes only between items: labels A and B with a comma give "A, B".
        if (i + 1 < m_arrItems.GetSize()) {
            strText += chSeparator;
            strText += _T(' ');
        }
    }
    return strText;
}

CString CRuzaGridRow::GetNameTooltip() { return m_bNameClipped ? GetName() : CString(); }

// ---------------------------------------------------------------- archive record

void CRuzaGridRow::Serialize(CArchive& ar) {
    if (ar.IsLoading())
        ReadFromArchive(ar, FALSE);
    else
        WriteToArchive(ar);
}

// Field order and widths must match ReadFromArchive, because the record has no tags to
// resynchronise on.
void CRuzaGridRow::WriteToArchive(CArchive& ar) {
    ar << (DWORD)m_dwUserData;
    ar << (LONG)m_bIsGroup;
    ar << (LONG)m_bIsEnabled;
    ar << (LONG)m_bEditable;
    ar << (DWORD)m_dwRowFlags;
    ar << (LONG)m_nLines;
}

// With bQueryOnly the record is still read in full, so the archive moves past it, but the row
// stays unchanged.
BOOL CRuzaGridRow::ReadFromArchive(CArchive& ar, BOOL bQueryOnly) {
    DWORD dwData = 0, dwFlags = 0;
    // The starting value of 1 line stands when the record carries no line count.
    LONG bGroup = 0, bEnabled = 0, bEditable = 0, nLines = 1;
    ar >> dwData;
    ar >> bGroup;
    ar >> bEnabled;
    ar >> bEditable;
    ar >> dwFlags;
    // Only data of a known older version lacks the line count: a workspace
    // that read no version (-1) holds the records this program writes.
    if (RuzaWrittenFieldPresent(kLinesDataVersion + 1)) ar >> nLines;
    // A line count from outside is kept to what a row can show.
    nLines = std::max<LONG>(1, std::min<LONG>(nLines, kMaxLines));
    if (bQueryOnly) return TRUE;
    m_dwUserData = dwData;
    m_bIsGroup = bGroup;
    m_bIsEnabled = bEnabled;
    m_bEditable = bEditable;
    m_dwRowFlags = dwFlags;
    m_nLines = nLines;
    return TRUE;
}
