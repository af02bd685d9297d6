// The grid's finding, a part the grid holds: the find dialog the grid
// opened and the last search every grid shares, the search of the cells
// and row texts from the current cell on, and a copy of the searched labels
// kept between searches. The grid's operations of the same names hand their
// work to it; it asks the grid back through the grid's own operations (the
// match of a row, an item or a row's text, the found and not-found
// reports), so that a grid overriding one of them is still heard.
#pragma once

#include "core/core.h"
#include "core/cstring.h"
#include "ui/grid/RuzaGridFindParams.h"
#include "ui/grid/RuzaGridItemID.h"
#include "ui/grid/RuzaGridRow.h"

#include <cwchar>
#include <string_view>
#include <vector>

class CRuzaGridCtrl;
class CRuzaGridFindDlg;
class CRuzaGridItem;

class CRuzaGridFinding {
public:
    explicit CRuzaGridFinding(CRuzaGridCtrl& grid) : m_grid(grid) {}
    ~CRuzaGridFinding();
    CRuzaGridFinding(const CRuzaGridFinding&) = delete;
    CRuzaGridFinding& operator=(const CRuzaGridFinding&) = delete;

    // The work of the grid's operations of the same names.
    BOOL ShowFindDialog(BOOL bFindOnly);
    void CloseFindDialog();
    void OnFindReplace();
    BOOL FindText(const CString& strText, DWORD dwDialogFlags, DWORD dwSearchFlags);
    BOOL FindItem(CRuzaGridItemID& idFound, CRuzaGridRow* pRow, int nColumn, RUZA_GRID_FIND_PARAMS& params);
    CRuzaGridItem* FindInColumn(int nColumn, int& nRow, int nStartRow, RUZA_GRID_FIND_PARAMS& params);
    CRuzaGridItemID GetNextSearchCell(int nRow, int nColumn, BOOL bForward, BOOL bByColumns) const;
    static CString GetLastFindText();
    static DWORD GetLastFindDialogFlags();
    static DWORD GetLastFindSearchFlags();
    static void SetLastFind(const CString& strText, DWORD dwDialogFlags, DWORD dwSearchFlags);

    // The grid's window goes: the dialog is closed and no longer names it.
    void DetachDialog();
    // The dialog went: the grid no longer names it.
    void ForgetDialog() { m_pFindDlg = NULL; }
    // Frees the copy of the labels.
    void FreeFindIndex();
    // The visible columns in display order: what a search walks.
    std::vector<int> GetSearchColumns() const;
    // The columns of the search running; NULL outside a search.
    const std::vector<int>* GetColumnsInUse() const { return m_pSearchColumns; }

    // Whether a character ends a word for a whole-word search.
    static bool IsWordDelimiter(wchar_t ch) {
        return ch != 0 && std::wcschr(L" \t\n,./?<>;:\"'{[}]~`%^&*()-+=!", ch) != nullptr;
    }
    // Whether a label holds the searched text as the parameters ask, both
    // given as they are compared (upper-cased alike when the case is
    // ignored): the grid's cell match and the copy of the labels use it.
    static BOOL LabelMatches(std::wstring_view label, std::wstring_view text, const RUZA_GRID_FIND_PARAMS& params);

private:
    // A copy of the searched labels, kept between searches.
    struct CFindIndex;
    // The rows the search walks, with the rows it skips left out.
    BOOL IsSearchedRow(CRuzaGridRow* pRow) const;
    CFindIndex* GetFindIndex(const CRuzaGridRowList& lst, const std::vector<int>& columns);
    BOOL FindItemByIndex(CFindIndex& index, CRuzaGridItemID& idFound, int nStartRow, RUZA_GRID_FIND_PARAMS& params);

    CRuzaGridCtrl& m_grid;
    CRuzaGridFindDlg* m_pFindDlg = NULL;
    const std::vector<int>* m_pSearchColumns = NULL;  // the columns of the search running
    CFindIndex* m_pFindIndex = NULL;                  // owned
    unsigned long long m_nFindWalkGeneration = ~0ULL;  // the labels the last search walked

    friend class CRuzaGridCtrl;  // its dialog query reads the dialog
    friend class CRuzaGridCtrlTestPeer;
};
