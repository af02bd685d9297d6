// Finding text in the grid's cells and rows: the grid's operations hand the
// dialog and the search to its finding part and keep the match of a row, an
// item and a row's text, the hooks a derived grid overrides.
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridRow.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace {

// Works on a copy and leaves the caller's string alone. A search that ignores case passes both
// sides through it: "Total" and "TOTAL" both become "TOTAL".
CString GridUpper(const CString& str) {
    CString out(str);
    out.MakeUpper();
    return out;
}

// Whether a cell's label holds the searched text, as the parameters ask.
BOOL GridLabelMatches(const CString& strLabel, const RUZA_GRID_FIND_PARAMS& params) {
    // A case-sensitive search with neither whole option needs no converted strings, so Find on the
    // label answers it directly.
    if (params.bMatchCase && !params.bWholeWord && !params.bWholeText) return strLabel.Find(params.lpszText) >= 0;
    const CString strL = params.bMatchCase ? strLabel : GridUpper(strLabel);
    const CString strT = params.bMatchCase ? CString(params.lpszText) : GridUpper(CString(params.lpszText));
    // The views own no text: they point into strL and strT, which therefore have to be named
    // locals that live through this call.
    return CRuzaGridFinding::LabelMatches(std::wstring_view(strL.GetString(), (size_t)strL.GetLength()),
                                          std::wstring_view(strT.GetString(), (size_t)strT.GetLength()), params);
}

}  // namespace

// These calls name the class, not m_finding, so the remembered search does not belong to one
// grid's finding part.
CString CRuzaGridCtrl::GetLastFindText() { return CRuzaGridFinding::GetLastFindText(); }
DWORD CRuzaGridCtrl::GetLastFindDialogFlags() { return CRuzaGridFinding::GetLastFindDialogFlags(); }
DWORD CRuzaGridCtrl::GetLastFindSearchFlags() { return CRuzaGridFinding::GetLastFindSearchFlags(); }

void CRuzaGridCtrl::SetLastFind(const CString& strText, DWORD dwDialogFlags, DWORD dwSearchFlags) {
    CRuzaGridFinding::SetLastFind(strText, dwDialogFlags, dwSearchFlags);
}

// ---------------------------------------------------------------- the dialog

BOOL CRuzaGridCtrl::ShowFindDialog(BOOL bFindOnly) { return m_finding.ShowFindDialog(bFindOnly); }

// Both message parameters are dropped, and the finding part is told only that the dialog has sent
// something.
LRESULT CRuzaGridCtrl::OnFindReplace(WPARAM, LPARAM) {
    m_finding.OnFindReplace();
    return 0;
}

// ---------------------------------------------------------------- searching

RUZA_GRID_FIND_PARAMS& CRuzaGridCtrl::InitFindParams(RUZA_GRID_FIND_PARAMS& params, DWORD dwDialogFlags,
                                                     DWORD dwSearchFlags) {
    params.dwReserved1 = 0;
    // Comparing with 0 turns a flag bit into a clean TRUE or FALSE. FR_DOWN with FR_MATCHCASE
    // gives a forward, case-sensitive search that is not limited to whole words.
    params.bForward = (dwDialogFlags & FR_DOWN) != 0;
    params.bMatchCase = (dwDialogFlags & FR_MATCHCASE) != 0;
    params.bWholeWord = (dwDialogFlags & FR_WHOLEWORD) != 0;
    params.bPrefixOnly = FALSE;
    params.bWholeText = (dwSearchFlags & kGridFindWholeText) != 0;
    params.bByColumns = (dwSearchFlags & kGridFindByColumns) != 0;
    // The scope keeps its place in bits 4 to 7 and is not shifted down: search flags of 0x25 give
    // a scope of 0x20.
    params.dwScope = dwSearchFlags & 0xF0;
    params.dwReserved2 = 0;
    // lpszText is not touched here; the caller has to set it before the parameters reach a match.
    return params;
}

BOOL CRuzaGridCtrl::FindText(const CString& strText, DWORD dwDialogFlags, DWORD dwSearchFlags) {
    return m_finding.FindText(strText, dwDialogFlags, dwSearchFlags);
}

CRuzaGridItemID CRuzaGridCtrl::GetNextSearchCell(int nRow, int nColumn, BOOL bForward, BOOL bByColumns) const {
    return m_finding.GetNextSearchCell(nRow, nColumn, bForward, bByColumns);
}

BOOL CRuzaGridCtrl::FindItem(CRuzaGridItemID& idFound, CRuzaGridRow* pRow, int nColumn,
                             RUZA_GRID_FIND_PARAMS& params) {
    return m_finding.FindItem(idFound, pRow, nColumn, params);
}

// Selecting and scrolling can run code that destroys the grid, so the guard is asked after each
// step before a member is used again. lpszText has to stay valid until the owner has been notified
// at the end.
void CRuzaGridCtrl::OnTextFound(LPCTSTR lpszText, int nRow, int nColumn) {
    const CRuzaWindowGuard guard(this);
    SetCurSel(CRuzaGridItemID(nRow, nColumn), kSelEnable | kSelNew, TRUE);
    if (!guard.IsAlive()) return;
    // The row is fetched by number only after the selection has changed, since a pointer taken
    // earlier might no longer be in the grid.
    CRuzaGridRow* pRow = GetRow(nRow);
    if (pRow != NULL) EnsureVisible(pRow, FALSE);
    if (!guard.IsAlive()) return;
    // A negative column stands for a match without a cell, so there is no column to scroll to.
    if (nColumn >= 0) EnsureColumnVisible(nColumn);
    if (!guard.IsAlive()) return;
    RUZA_GRID_NOTIFICATION record = {NULL, nRow, nColumn, (LPARAM)lpszText};
    NotifyOwner(RUZA_GRID_FIND_RESULT, GetDlgCtrlID(), (LPARAM)&record);
}

// The owner gets the same notification as for a match; row and column of -1 tell it that nothing
// was found.
void CRuzaGridCtrl::OnTextNotFound(LPCTSTR lpszText) {
    RUZA_GRID_NOTIFICATION record = {NULL, -1, -1, (LPARAM)lpszText};
    // The control's ID can only be asked of an existing window; without one, 0 is sent.
    NotifyOwner(RUZA_GRID_FIND_RESULT, GetSafeHwnd() != NULL ? GetDlgCtrlID() : 0, (LPARAM)&record);
}

// Searches from nStartColumn, that column included, to the row's end in the search direction.
// nColumn is written only on a match, so the caller's value survives a failed search.
CRuzaGridItem* CRuzaGridCtrl::FindInRow(CRuzaGridRow* pRow, int& nColumn, int nStartColumn,
                                        RUZA_GRID_FIND_PARAMS& params) {
    if (pRow == NULL || !pRow->HasValueField()) return NULL;
    const std::vector<int>* pInUse = m_finding.GetColumnsInUse();
    std::vector<int> own;
    // The list is worked out here only when the finding part has none in use. It is declared
    // outside the branch because the reference below may refer to it for the rest of the method.
    if (pInUse == NULL) own = m_finding.GetSearchColumns();
    const std::vector<int>& columns = pInUse != NULL ? *pInUse : own;
    const int n = (int)columns.size();
    BOOL bStarted = FALSE;
    for (int i = 0; i < n; ++i) {
        // A backward search reads the list from its end. With columns 0, 2, 3 and a start at 2 it
        // passes over 3, then tests 2 and 0.
        const int nCur = columns[(size_t)(params.bForward ? i : n - 1 - i)];
        // Columns before the start are skipped by value, so a start column that is not in the list
        // leaves the whole row untested and the result NULL.
        if (!bStarted && nCur != nStartColumn) continue;
        bStarted = TRUE;
        CRuzaGridItem* pItem = pRow->GetItem(nCur);
        if (pItem != NULL && IsItemTextMatch(pItem, params)) {
            nColumn = nCur;
            return pItem;
        }
    }
    return NULL;
}

CRuzaGridItem* CRuzaGridCtrl::FindInColumn(int nColumn, int& nRow, int nStartRow, RUZA_GRID_FIND_PARAMS& params) {
    return m_finding.FindInColumn(nColumn, nRow, nStartRow, params);
}

BOOL CRuzaGridCtrl::IsItemTextMatch(CRuzaGridItem* pItem, RUZA_GRID_FIND_PARAMS& params) {
    // GridLabelMatches uses the text without a test of its own, so a missing text has to be turned
    // away here.
    if (pItem == NULL || params.lpszText == NULL) return FALSE;
    return GridLabelMatches(pItem->GetLabel(), params);
}

BOOL CRuzaGridCtrl::UsesDefaultCellSearch() const {
    // Compares the object's real class, so a derived grid gets FALSE even when it overrides none
    // of the matching hooks.
    return typeid(*this) == typeid(CRuzaGridCtrl);
}

BOOL CRuzaGridCtrl::IsRowTextMatch(CRuzaGridRow* pRow, int* pnFound, int nStart, RUZA_GRID_FIND_PARAMS& params) {
    // An empty search text counts as no match, not as one in each row.
    if (pRow == NULL || params.lpszText == NULL || params.lpszText[0] == 0) return FALSE;
    CString strText;
    pRow->GetExtraText(strText);
    if (params.bMatchCase) {
        const int n = strText.Find(params.lpszText, std::max(0, nStart));
        if (pnFound != NULL) *pnFound = n;
        return n >= 0;
    }
    return GridUpper(strText).Find(GridUpper(CString(params.lpszText))) >= 0;
}
