// The grid's filtering, a part the grid holds: the filter bar (one search
// edit per column under the header, its texts and its clear button), the
// column filter with its drop-down menu and filter callback, and the
// distinct values of a column the drop-down lists. The grid's operations of
// the same names hand their work to it; it asks the grid back through the
// grid's own operations, so that a grid overriding one of them is still
// heard.
#pragma once

#include "core/collections.h"
#include "core/core.h"
#include "core/cstring.h"
#include "ui/controls/RuzaButton.h"
#include "ui/grid/RuzaGridFilterParam.h"

#include <functional>

class CRect;
class CRuzaGridCtrl;
class CRuzaGridFilter;
class CRuzaGridItem;
class CRuzaGridRow;
struct RUZA_FILTER_COLUMN_INFO;

// The row filter callback: TRUE hides the row.
typedef BOOL (*RUZA_GRID_FILTER_CALLBACK)(WPARAM wParam, LPARAM lParam);

class CRuzaGridFiltering {
public:
    explicit CRuzaGridFiltering(CRuzaGridCtrl& grid) : m_grid(grid) {}
    CRuzaGridFiltering(const CRuzaGridFiltering&) = delete;
    CRuzaGridFiltering& operator=(const CRuzaGridFiltering&) = delete;

    // The settings as a new grid has them (the filter object, the texts and
    // the windows stay).
    void ResetSettings();

    // The work of the grid's operations of the same names.
    void EnableFilterBar(BOOL bEnable, LPCTSTR lpszPrompt);
    void EnableFilterMenu(BOOL bEnable, UINT uiMenuResId, UINT uiCommand);
    void EnableColumnFilter(BOOL bEnable, BOOL bSingleColumn);
    void SetFilterCallback(RUZA_GRID_FILTER_CALLBACK pfnCallback, LPARAM lParam);
    void SetFilterBarIgnoreCase(BOOL bIgnoreCase);
    CString GetColumnFilterText(int nColumn) const;
    CWnd* CreateFilterBarEdit(int nColumn, LPCTSTR lpszPrompt);
    void SetColumnFilterText(int nColumn, const CString& strFilter);
    void OnFilterBarChanged(int nColumn);
    void ClearFilterBar();
    void SetFilterBarActiveColumn(int nColumn);
    void MoveFilterBarFocus(BOOL bPrevious);
    void SetFilterBarFocus(int nColumn);
    void SetFocusToFilterBar();
    void RepositionFilterBar();
    int GetColumnValuesList(int nColumn, CStringList& lstValues, BOOL bSorted, BOOL bVisibleOnly);
    void OnHeaderButtonClick(int nColumn);
    BOOL ShowFilterPopupMenu(HMENU hMenu, UINT nCmd, int nColumn, RUZA_FILTER_COLUMN_INFO* pRecord,
                             CStringList& lstValues, int x, int y);

private:
    // The filter bar's edits and clear button for columns that have none.
    void CreateMissingFilterBarWindows();
    // Visits the rows GetRow answers for the ids 0 .. count - 1, found in
    // one walk, in id order unless any order will do.
    void ForEachRowById(int nCount, BOOL bAnyOrder, const std::function<void(CRuzaGridRow*)>& visit) const;

    CRuzaGridCtrl& m_grid;
    BOOL m_bFilter = FALSE;
    RUZA_GRID_FILTER_CALLBACK m_pfnFilterCallback = NULL;
    LPARAM m_lFilterParam = 0;
    CRuzaGridFilter* m_pFilter = NULL;  // owned; the grid deletes it as it goes
    BOOL m_bFilterMenu = FALSE;
    UINT m_uiFilterMenuResId = 0;
    UINT m_uiFilterMenuCmd = 0;
    BOOL m_bFilterBar = FALSE;
    BOOL m_bFilterBarIgnoreCase = TRUE;
    CList<RUZA_GRID_FILTER_PARAM, const RUZA_GRID_FILTER_PARAM&> m_lstFilterParams;
    BOOL m_bClearingFilterBar = FALSE;
    int m_nFilterBarActiveColumn = -1;
    CRuzaButton m_wndFilterBarClearButton;
    CString m_strFilterBarPrompt;  // what the filter bar's empty edits show

    friend class CRuzaGridCtrl;  // its settings and drawing read these
    friend class CRuzaGridCtrlTestPeer;
};
