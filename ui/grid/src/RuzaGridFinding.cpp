// The grid's finding part: the find dialog's requests, the search from the
// current cell on (by rows or by columns, in cells or in the rows' own
// texts), and the copy of the searched labels later searches read.
#include "ui/grid/RuzaGridFinding.h"

#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridFindDlg.h"
#include "ui/grid/RuzaGridItem.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The last search, shared by every grid.
struct GridLastFind {
    CString strText;
    DWORD dwDialogFlags = FR_DOWN;
    DWORD dwSearchFlags = kGridFindInCells;
};

GridLastFind& GridLastFindState() {
    static GridLastFind state;
    return state;
}

}  // namespace

BOOL CRuzaGridFinding::LabelMatches(std::wstring_view label, std::wstring_view text,
                                    const RUZA_GRID_FIND_PARAMS& params) {
    if (params.bWholeText) return label == text;
    if (text.empty()) return FALSE;
    if (params.bWholeWord && !params.bPrefixOnly) {
        for (size_t nFrom = 0;;) {
            const size_t n = label.find(text, nFrom);
            if (n == std::wstring_view::npos) return FALSE;
            const size_t nEnd = n + text.size();
            const bool bBefore = n == 0 || IsWordDelimiter(label[n - 1]);
            const bool bAfter = nEnd >= label.size() || IsWordDelimiter(label[nEnd]);
            if (bBefore && bAfter) return TRUE;
            nFrom = nEnd;
        }
    }
    if (params.bPrefixOnly) return label.find(text) == 0;
    return label.find(text) != std::wstring_view::npos;
}

CRuzaGridFinding::~CRuzaGridFinding() { FreeFindIndex(); }

CString CRuzaGridFinding::GetLastFindText() { return GridLastFindState().strText; }
DWORD CRuzaGridFinding::GetLastFindDialogFlags() { return GridLastFindState().dwDialogFlags; }
DWORD CRuzaGridFinding::GetLastFindSearchFlags() { return GridLastFindState().dwSearchFlags; }

void CRuzaGridFinding::SetLastFind(const CString& strText, DWORD dwDialogFlags, DWORD dwSearchFlags) {
    GridLastFind& state = GridLastFindState();
    state.strText = strText;
    state.dwDialogFlags = dwDialogFlags;
    state.dwSearchFlags = dwSearchFlags;
}

// ---------------------------------------------------------------- the dialog

BOOL CRuzaGridFinding::ShowFindDialog(BOOL bFindOnly) {
    if (m_pFindDlg != NULL) {
        if (m_pFindDlg->GetSafeHwnd() != NULL) m_pFindDlg->SetFocus();
        return TRUE;
    }
    GridLastFind& state = GridLastFindState();
    CRuzaGridFindDlg* pDlg = new CRuzaGridFindDlg(&m_grid);
    m_pFindDlg = pDlg;
    m_grid.PrepareFindText(state.strText);
    if (m_grid.GetSafeHwnd() == NULL || !pDlg->Create(bFindOnly, state.strText, NULL, state.dwDialogFlags, &m_grid)) {
        if (pDlg->GetSafeHwnd() != NULL)
            pDlg->DestroyWindow();  // deletes itself
        else
            delete pDlg;
        m_pFindDlg = NULL;
        return FALSE;
    }
    return TRUE;
}

void CRuzaGridFinding::CloseFindDialog() {
    // Posted: the dialog goes once it has finished what it is doing.
    if (m_pFindDlg != NULL && m_pFindDlg->GetSafeHwnd() != NULL) m_pFindDlg->PostMessage(WM_CLOSE);
}

void CRuzaGridFinding::DetachDialog() {
    if (m_pFindDlg != NULL) {
        m_grid.CloseFindDialog();
        if (m_pFindDlg != NULL) m_pFindDlg->m_pOwnerGrid = NULL;
        m_pFindDlg = NULL;
    }
}

void CRuzaGridFinding::OnFindReplace() {
    GridLastFind& state = GridLastFindState();
    const CRuzaWindowGuard guardGrid(&m_grid);
    CRuzaGridFindDlg* pDlg = m_pFindDlg;
    if (pDlg != NULL) {
        if (pDlg->IsTerminating()) return;
        state.strText = pDlg->GetFindString();
        state.dwDialogFlags = pDlg->m_fr.Flags;
        state.dwSearchFlags = kGridFindInCells | (m_grid.IsSearchRowText() ? kGridFindInRowText : 0);
        const CRuzaWindowGuard guardDlg(pDlg);
        const CString strText = state.strText;
        // The owner hears of the result and may close the dialog or the grid.
        if (!m_grid.FindText(strText, state.dwDialogFlags, state.dwSearchFlags) && guardGrid.IsAlive())
            m_grid.OnTextNotFound(strText);
        if (guardDlg.IsAlive()) pDlg->SetFocus();
        return;
    }
    const CString strText = state.strText;
    if (!m_grid.FindText(strText, state.dwDialogFlags, state.dwSearchFlags) && guardGrid.IsAlive())
        m_grid.OnTextNotFound(strText);
    if (guardGrid.IsAlive()) m_grid.SetFocus();
}

// ---------------------------------------------------------------- searching

BOOL CRuzaGridFinding::FindText(const CString& strText, DWORD dwDialogFlags, DWORD dwSearchFlags) {
    if (m_grid.m_bVirtualMode) return FALSE;
    RUZA_GRID_FIND_PARAMS params = {};
    params.lpszText = strText;
    m_grid.InitFindParams(params, dwDialogFlags, dwSearchFlags);
    if ((dwDialogFlags & (FR_REPLACE | FR_REPLACEALL)) != 0) return FALSE;
    CWaitCursor wait;
    CRuzaGridItemID idFound;
    if (!m_grid.FindItem(idFound, NULL, -1, params)) return FALSE;
    m_grid.OnTextFound(strText, idFound.m_nRow, idFound.m_nColumn);
    return TRUE;
}

// ---------------------------------------------------------------- the copy of the labels

// Going through every row and item for its label misses the cache at each
// link (the row, its items, the item, the label, the text). So the first
// search copies the searched labels, row by row in the order searches walk
// them, and later searches read the copies, side by side, going to a row
// only when its copy matches. The copy stands while no label, no row's
// items (the label count of the items) and no row of the walked list (the
// rows compared one by one) has changed since.
struct CRuzaGridFinding::CFindIndex {
    const CRuzaGridRowList* pList = NULL;
    std::vector<int> columns;
    unsigned long long nGeneration = 0;
    std::vector<CRuzaGridRow*> rows;
    // A row's searched columns side by side, every label in one text.
    std::vector<wchar_t> text;
    std::vector<size_t> starts;  // where each label starts; one more for the end
    std::vector<BYTE> searched;  // 1 where the row has values and the item exists
    CString strUpper;            // the text upper-cased, made when a search ignores case
    BOOL bUpper = FALSE;

    BOOL Holds(const CRuzaGridRowList& lst, const std::vector<int>& cols) const {
        if (pList != &lst || columns != cols || nGeneration != CRuzaGridItem::GetLabelGeneration() ||
            rows.size() != (size_t)lst.GetCount())
            return FALSE;
        size_t i = 0;
        for (POSITION pos = lst.GetHeadPosition(); pos != NULL; ++i)
            if (lst.GetNext(pos) != rows[i]) return FALSE;
        return TRUE;
    }
    // Label n as it stands, or upper-cased (each code unit on its own, so
    // the upper-cased text is the labels upper-cased one by one).
    std::wstring_view Label(size_t n, BOOL bUpperCase) {
        const wchar_t* pText = text.data();
        if (bUpperCase) {
            if (!bUpper) {
                strUpper = CString(text.data(), (int)text.size());
                strUpper.MakeUpper();
                bUpper = TRUE;
            }
            pText = strUpper.GetString();
        }
        return std::wstring_view(pText + starts[n], starts[n + 1] - starts[n]);
    }
};

void CRuzaGridFinding::FreeFindIndex() {
    delete m_pFindIndex;
    m_pFindIndex = NULL;
}

CRuzaGridFinding::CFindIndex* CRuzaGridFinding::GetFindIndex(const CRuzaGridRowList& lst,
                                                              const std::vector<int>& columns) {
    // A grid that may match cells or search a row its own way is searched
    // through its own operations.
    if (!m_grid.UsesDefaultCellSearch()) return NULL;
    if (m_pFindIndex != NULL && m_pFindIndex->Holds(lst, columns)) return m_pFindIndex;
    FreeFindIndex();
    // A search of labels changed since the last one walks the rows: the
    // copy is made when a search comes again over the same labels.
    if (m_nFindWalkGeneration != CRuzaGridItem::GetLabelGeneration()) return NULL;
    auto* pIndex = new CFindIndex;
    pIndex->pList = &lst;
    pIndex->columns = columns;
    const size_t nRows = (size_t)lst.GetCount();
    const size_t nLabels = nRows * columns.size();
    pIndex->rows.reserve(nRows);
    pIndex->starts.reserve(nLabels + 1);
    pIndex->searched.reserve(nLabels);
    // The labels are found first and copied once their length is known: a
    // text grown as it goes is moved again and again.
    std::vector<std::wstring_view> labels;
    labels.reserve(nLabels);
    size_t nLength = 0;
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pRow = lst.GetNext(pos);
        pIndex->rows.push_back(pRow);
        const BOOL bValues = pRow->HasValueField();
        for (int nColumn : columns) {
            CRuzaGridItem* pItem = bValues ? pRow->GetItem(nColumn) : NULL;
            pIndex->searched.push_back(pItem != NULL ? 1 : 0);
            const CString* pLabel = pItem != NULL ? &pItem->GetLabel() : NULL;
            labels.emplace_back(pLabel != NULL ? std::wstring_view(pLabel->GetString(), (size_t)pLabel->GetLength())
                                               : std::wstring_view());
            nLength += labels.back().size();
        }
    }
    pIndex->text.resize(nLength);
    size_t nAt = 0;
    for (const std::wstring_view& label : labels) {
        pIndex->starts.push_back(nAt);
        std::copy(label.begin(), label.end(), pIndex->text.begin() + (std::ptrdiff_t)nAt);
        nAt += label.size();
    }
    pIndex->starts.push_back(nAt);
    // Labels formatted just now count as changes: the copy holds from here.
    pIndex->nGeneration = CRuzaGridItem::GetLabelGeneration();
    m_pFindIndex = pIndex;
    return pIndex;
}

BOOL CRuzaGridFinding::FindItemByIndex(CFindIndex& index, CRuzaGridItemID& idFound, int nStartRow,
                                       RUZA_GRID_FIND_PARAMS& params) {
    const BOOL bUpperCase = !params.bMatchCase;
    CString strText(params.lpszText);
    if (bUpperCase) strText.MakeUpper();
    const std::wstring_view text(strText.GetString(), (size_t)strText.GetLength());
    const int nRows = (int)index.rows.size();
    const int nColumns = (int)index.columns.size();
    const int nStep = params.bForward ? 1 : -1;
    int nStartColumn = idFound.m_nColumn;
    // The start column holds until a row is searched, as in the walk.
    BOOL bStartColumnUsed = FALSE;
    for (int r = nStartRow; r >= 0 && r < nRows; r += nStep) {
        CRuzaGridRow* pRow = index.rows[(size_t)r];
        if (!bStartColumnUsed && !IsSearchedRow(pRow)) continue;
        BOOL bCopyMatches = FALSE;
        BOOL bStarted = bStartColumnUsed;
        for (int i = 0; i < nColumns && !bCopyMatches; ++i) {
            const int c = params.bForward ? i : nColumns - 1 - i;
            if (!bStarted && index.columns[(size_t)c] != nStartColumn) continue;
            bStarted = TRUE;
            const size_t n = (size_t)r * (size_t)nColumns + (size_t)c;
            bCopyMatches = index.searched[n] != 0 && LabelMatches(index.Label(n, bUpperCase), text, params);
        }
        if (bCopyMatches && (bStartColumnUsed ? IsSearchedRow(pRow) : TRUE)) {
            int nFoundColumn = -1;
            if (m_grid.FindInRow(pRow, nFoundColumn,
                                 bStartColumnUsed ? index.columns[params.bForward ? 0 : (size_t)nColumns - 1]
                                                  : nStartColumn,
                                 params) != NULL) {
                idFound = CRuzaGridItemID(pRow->GetRowId(), nFoundColumn);
                return TRUE;
            }
        }
        bStartColumnUsed = TRUE;
    }
    return FALSE;
}

std::vector<int> CRuzaGridFinding::GetSearchColumns() const {
    std::vector<int> columns;
    int nPos = 0;
    for (;;) {
        const int nColumn = m_grid.m_Columns.GetNextVisibleColumn(nPos);
        if (nColumn < 0) break;
        columns.push_back(nColumn);
        if (nPos >= m_grid.m_Columns.GetEndPos()) break;
    }
    return columns;
}

BOOL CRuzaGridFinding::IsSearchedRow(CRuzaGridRow* pRow) const {
    if (pRow == NULL) return FALSE;
    if (m_grid.IsSorting() && !m_grid.IsGrouping()) return !pRow->IsItemFiltered();
    return pRow->IsItemVisible();
}

CRuzaGridItemID CRuzaGridFinding::GetNextSearchCell(int nRow, int nColumn, BOOL bForward, BOOL bByColumns) const {
    if (nRow < 0 && nColumn < 0 && !(nRow == -2 && nColumn == -2)) return CRuzaGridItemID(nRow, nColumn);
    const std::vector<int> columns = GetSearchColumns();
    if (columns.empty()) return CRuzaGridItemID(nRow, nColumn);
    const auto it = std::find(columns.begin(), columns.end(), nColumn);
    const int c = nColumn < 0 || it == columns.end() ? -1 : (int)(it - columns.begin());
    const int C = (int)columns.size() - 1;
    const int R = (int)m_grid.GetWalkedRows().GetCount() - 1;
    const int nFirst = columns.front(), nLast = columns.back();
    if (!bByColumns) {
        if (bForward) {
            if (c == -1 || c >= C) return CRuzaGridItemID(nRow < 0 || nRow >= R ? 0 : nRow + 1, nFirst);
            return CRuzaGridItemID(nRow, columns[(size_t)c + 1]);
        }
        if (c < 1 || c > C) return CRuzaGridItemID(nRow < 1 || nRow > R ? R : nRow - 1, nLast);
        return CRuzaGridItemID(nRow, columns[(size_t)c - 1]);
    }
    if (bForward) {
        if (nRow < 0 || nRow >= R) return CRuzaGridItemID(0, c == -1 || c >= C ? nFirst : columns[(size_t)c + 1]);
        return CRuzaGridItemID(nRow + 1, nColumn);
    }
    if (nRow < 1 || nRow > R) return CRuzaGridItemID(R, c < 1 || c > C ? nLast : columns[(size_t)c - 1]);
    return CRuzaGridItemID(nRow - 1, nColumn);
}

BOOL CRuzaGridFinding::FindItem(CRuzaGridItemID& idFound, CRuzaGridRow* pRow, int nColumn,
                                RUZA_GRID_FIND_PARAMS& params) {
    if (params.lpszText == NULL || params.lpszText[0] == 0 || m_grid.m_bVirtualMode) return FALSE;
    const std::vector<int> columns = GetSearchColumns();
    const CRuzaGridRowList& lst = m_grid.GetWalkedRows();
    const int nRows = (int)lst.GetCount();
    if (columns.empty() || nRows == 0) return FALSE;
    // The rows searched below share one walk of the columns.
    struct ColumnsInUse {
        const std::vector<int>*& p;
        const std::vector<int>* old;
        ~ColumnsInUse() { p = old; }
    } inUse{m_pSearchColumns, m_pSearchColumns};
    m_pSearchColumns = &columns;

    CRuzaGridItemID idStart(pRow != NULL ? pRow->GetRowId() : -1, nColumn);
    if (idStart.m_nRow < 0 || idStart.m_nColumn < 0) idStart = m_grid.GetCurSelItemID();
    // A whole column current, (-1, column), is stepped from like a cell.
    const BOOL bWholeColumn = idStart.m_nRow < 0 && idStart.m_nColumn >= 0;
    if (!bWholeColumn && (idStart.m_nRow < 0 || idStart.m_nRow >= nRows)) {
        // Nothing current: the search starts at the first cell (the last
        // one backwards) itself.
        idFound = params.bForward ? CRuzaGridItemID(0, columns.front()) : CRuzaGridItemID(nRows - 1, columns.back());
    } else {
        idFound = GetNextSearchCell(idStart.m_nRow, idStart.m_nColumn, params.bForward, params.bByColumns);
        if (idFound.m_nRow < 0) idFound.m_nRow = params.bForward ? 0 : nRows - 1;
    }
    if (idFound.m_nRow < 0 || idFound.m_nRow >= nRows || idFound.m_nColumn < 0 ||
        idFound.m_nColumn >= m_grid.m_Columns.GetColumnCount())
        return FALSE;

    if (!params.bByColumns) {
        if (params.dwScope == kGridFindInCells) {
            if (CFindIndex* pIndex = GetFindIndex(lst, columns))
                return FindItemByIndex(*pIndex, idFound, idFound.m_nRow, params);
        }
        // The labels as this walk leaves them (it formats stale ones).
        struct WalkedLabels {
            unsigned long long& nGeneration;
            ~WalkedLabels() { nGeneration = CRuzaGridItem::GetLabelGeneration(); }
        } walked{m_nFindWalkGeneration};
        int nStartColumn = idFound.m_nColumn;
        POSITION pos = lst.FindIndex(idFound.m_nRow);
        while (pos != NULL) {
            CRuzaGridRow* pCur = params.bForward ? lst.GetNext(pos) : lst.GetPrev(pos);
            if (!IsSearchedRow(pCur)) continue;
            if ((params.dwScope & kGridFindInCells) != 0) {
                int nFoundColumn = -1;
                if (m_grid.FindInRow(pCur, nFoundColumn, nStartColumn, params) != NULL) {
                    idFound = CRuzaGridItemID(pCur->GetRowId(), nFoundColumn);
                    return TRUE;
                }
                nStartColumn = params.bForward ? columns.front() : columns.back();
            }
            if ((params.dwScope & kGridFindInRowText) != 0) {
                int nPos = 0;
                if (m_grid.IsRowTextMatch(pCur, &nPos, 0, params)) {
                    idFound = CRuzaGridItemID(pCur->GetRowId(), -1);
                    return TRUE;
                }
            }
        }
        return FALSE;
    }
    if ((params.dwScope & kGridFindInCells) == 0) return FALSE;
    auto it = std::find(columns.begin(), columns.end(), idFound.m_nColumn);
    if (it == columns.end()) return FALSE;
    int nStartRow = idFound.m_nRow;
    for (int p = (int)(it - columns.begin()); p >= 0 && p < (int)columns.size(); p += params.bForward ? 1 : -1) {
        int nFoundRow = -1;
        if (m_grid.FindInColumn(columns[(size_t)p], nFoundRow, nStartRow, params) != NULL) {
            idFound = CRuzaGridItemID(nFoundRow, columns[(size_t)p]);
            return TRUE;
        }
        nStartRow = params.bForward ? 0 : nRows - 1;
    }
    return FALSE;
}

CRuzaGridItem* CRuzaGridFinding::FindInColumn(int nColumn, int& nRow, int nStartRow, RUZA_GRID_FIND_PARAMS& params) {
    if (nColumn < 0 || nColumn >= m_grid.m_Columns.GetColumnCount()) return NULL;
    const CRuzaGridRowList& lst = m_grid.GetWalkedRows();
    if (nStartRow < 0 || nStartRow >= lst.GetCount()) return NULL;
    POSITION pos = lst.FindIndex(nStartRow);
    while (pos != NULL) {
        CRuzaGridRow* pRow = params.bForward ? lst.GetNext(pos) : lst.GetPrev(pos);
        if (!IsSearchedRow(pRow)) continue;
        CRuzaGridItem* pItem = pRow->GetItem(nColumn);
        if (pItem != NULL && m_grid.IsItemTextMatch(pItem, params)) {
            nRow = pRow->GetRowId();
            return pItem;
        }
    }
    return NULL;
}

