// The grid's filter bar: one search edit per column under the header; a
// row stays shown only when each filled edit's text is found in its item's
// label. Also the distinct values of a column, which the column filter
// lists.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridFilterEdit.h"
#include "ui/grid/RuzaGridItem.h"

#include <algorithm>
#include <functional>
#include <cwchar>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// The clear button's text.
constexpr LPCTSTR kClearFilterBarText = _T("X");
// The prompt each edit shows while empty, unless the caller gives one.
constexpr LPCTSTR kDefaultFilterPrompt = _T("Filter");
// The edits' own text margin, from which the in-place edit's are taken.
constexpr int kFilterEditMargin = 3;

}  // namespace

// ---------------------------------------------------------------- switching it on and off

void CRuzaGridCtrl::EnableFilterBar(BOOL bEnable, LPCTSTR lpszPrompt) {
    m_bFilterBar = bEnable;
    const int nColumns = GetColumnCount();
    if (bEnable) {
        m_strFilterBarPrompt = lpszPrompt != NULL ? lpszPrompt : kDefaultFilterPrompt;
        CreateMissingFilterBarWindows();
    } else {
        m_bClearingFilterBar = TRUE;
        for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
            CWnd* pEdit = m_Columns.GetColumnWnd(nColumn);
            if (pEdit == NULL || !pEdit->IsKindOf(RUNTIME_CLASS(CRuzaGridFilterEdit))) continue;
            m_Columns.SetColumnWnd(nColumn, NULL);
            if (pEdit->GetSafeHwnd() != NULL) pEdit->DestroyWindow();
            delete pEdit;
        }
        m_bClearingFilterBar = FALSE;
        if (m_wndFilterBarClearButton.GetSafeHwnd() != NULL) m_wndFilterBarClearButton.DestroyWindow();
        m_lstFilterParams.RemoveAll();
        m_nFilterBarActiveColumn = -1;
    }
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

void CRuzaGridCtrl::CreateMissingFilterBarWindows() {
    // Also for a window made after the bar was switched on, and for columns
    // added since.
    if (!m_bFilterBar || GetSafeHwnd() == NULL) return;
    for (int nColumn = 0; nColumn < GetColumnCount(); ++nColumn) {
        if (m_Columns.GetColumnWnd(nColumn) != NULL) continue;
        CWnd* pEdit = CreateFilterBarEdit(nColumn, m_strFilterBarPrompt);
        if (pEdit != NULL) m_Columns.SetColumnWnd(nColumn, pEdit);
    }
    if (m_wndFilterBarClearButton.GetSafeHwnd() == NULL)
        m_wndFilterBarClearButton.Create(kClearFilterBarText, WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this,
                                         kClearFilterBarCommand);
}

void CRuzaGridCtrl::EnableFilterMenu(BOOL bEnable, UINT uiMenuResId, UINT uiCommand) {
    m_bFilterMenu = bEnable;
    m_uiFilterMenuResId = uiMenuResId;
    m_uiFilterMenuCmd = uiCommand;
}

void CRuzaGridCtrl::SetFilterCallback(RUZA_GRID_FILTER_CALLBACK pfnCallback, LPARAM lParam) {
    m_pfnFilterCallback = pfnCallback;
    m_lFilterParam = lParam;
}

void CRuzaGridCtrl::SetFilterBarIgnoreCase(BOOL bIgnoreCase) { m_bFilterBarIgnoreCase = bIgnoreCase; }

CString CRuzaGridCtrl::GetColumnFilterText(int nColumn) const {
    for (POSITION pos = m_lstFilterParams.GetTailPosition(); pos != NULL;) {
        const RUZA_GRID_FILTER_PARAM& param = m_lstFilterParams.GetPrev(pos);
        if (param.nColumn == nColumn) return param.strFilter;
    }
    return CString();
}

CWnd* CRuzaGridCtrl::CreateFilterBarEdit(int nColumn, LPCTSTR lpszPrompt) {
    CRuzaGridFilterEdit* pEdit = new CRuzaGridFilterEdit(this, nColumn);
    if (!pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, (UINT)-1)) {
        delete pEdit;
        return NULL;
    }
    pEdit->EnableSearchMode(TRUE, lpszPrompt, (COLORREF)-1, TRUE);
    pEdit->SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), TRUE);
    pEdit->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                       MAKELPARAM(kFilterEditMargin - m_nEditLeftMargin, kFilterEditMargin - m_nEditRightMargin));
    return pEdit;
}

// ---------------------------------------------------------------- texts and matching

void CRuzaGridCtrl::SetColumnFilterText(int nColumn, const CString& strFilter) {
    if (GetSafeHwnd() == NULL || nColumn < 0 || nColumn >= GetColumnCount()) return;
    POSITION posParam = NULL;
    for (POSITION pos = m_lstFilterParams.GetTailPosition(); pos != NULL && posParam == NULL;) {
        const POSITION posThis = pos;
        if (m_lstFilterParams.GetPrev(pos).nColumn == nColumn) posParam = posThis;
    }
    BOOL bChanged = FALSE;
    if (strFilter.IsEmpty()) {
        if (posParam != NULL) {
            bChanged = !m_lstFilterParams.GetAt(posParam).IsEmpty();
            m_lstFilterParams.RemoveAt(posParam);
        }
    } else {
        CString strText = strFilter;
        if (m_bFilterBarIgnoreCase) strText.MakeLower();
        if (posParam == NULL) {
            m_lstFilterParams.AddTail(RUZA_GRID_FILTER_PARAM(nColumn, strText));
            bChanged = TRUE;
        } else if (m_lstFilterParams.GetAt(posParam).strFilter != strText) {
            m_lstFilterParams.GetAt(posParam).strFilter = strText;
            bChanged = TRUE;
        }
    }
    if (bChanged) OnFilterBarChanged(nColumn);
}

BOOL CRuzaGridCtrl::IsRowFilteredByFilterBar(CRuzaGridRow* pRow) {
    if (!m_bFilterBar || pRow == NULL || pRow->IsGroup()) return FALSE;
    for (POSITION pos = m_lstFilterParams.GetHeadPosition(); pos != NULL;) {
        const RUZA_GRID_FILTER_PARAM& param = m_lstFilterParams.GetNext(pos);
        if (param.IsEmpty()) continue;
        CRuzaGridItem* pItem = pRow->GetItem(param.nColumn);
        if (pItem != NULL && IsItemFilteredOut(pItem, param.nColumn, param.strFilter)) return TRUE;
    }
    return FALSE;
}

BOOL CRuzaGridCtrl::IsItemFilteredOut(CRuzaGridItem* pItem, int, const CString& strFilter) {
    // A plain substring search: wildcard and format characters in the text
    // are matched as themselves.
    if (!m_bFilterBarIgnoreCase) return pItem->GetLabel().Find(strFilter) == -1;
    CString strLabel = pItem->GetLabel();
    strLabel.MakeLower();
    return strLabel.Find(strFilter) == -1;
}

void CRuzaGridCtrl::OnFilterBarChanged(int) {
    if (m_bClearingFilterBar) return;
    const CRuzaWindowGuard guard(this);
    SelectRowAfterUpdate(NULL, FALSE);
    if (guard.IsAlive()) AdjustLayout();
}

void CRuzaGridCtrl::ClearFilterBar() {
    if (GetSafeHwnd() == NULL) return;
    m_bClearingFilterBar = TRUE;
    for (int nColumn = 0; nColumn < GetColumnCount(); ++nColumn) {
        CWnd* pEdit = m_Columns.GetColumnWnd(nColumn);
        if (pEdit != NULL && pEdit->GetSafeHwnd() != NULL) pEdit->SetWindowText(_T(""));
    }
    // An edit that held no window leaves its text behind.
    m_lstFilterParams.RemoveAll();
    m_nFilterBarActiveColumn = -1;
    m_bClearingFilterBar = FALSE;
    const CRuzaWindowGuard guard(this);
    OnFilterBarChanged(-1);
    if (guard.IsAlive()) SetFocus();
}

void CRuzaGridCtrl::OnClearFilterBarCommand() { ClearFilterBar(); }

// ---------------------------------------------------------------- focus

void CRuzaGridCtrl::SetFilterBarActiveColumn(int nColumn) {
    if (nColumn == -1 || (nColumn >= 0 && nColumn < GetColumnCount())) m_nFilterBarActiveColumn = nColumn;
}

void CRuzaGridCtrl::MoveFilterBarFocus(BOOL bPrevious) {
    const int nCount = GetColumnCount();
    if (m_nFilterBarActiveColumn < 0 || m_nFilterBarActiveColumn >= nCount) return;
    int nActive = m_nFilterBarActiveColumn;
    const int nPos = m_Columns.GetColumnOrderPos(nActive);
    const int nVisible = m_Columns.GetColumnCount(TRUE);
    if (!bPrevious && nPos >= 0 && nPos < nVisible - 1)
        nActive = m_Columns.GetColumnAtOrderPos(nPos + 1);
    else if (bPrevious && nPos > 0 && nPos <= nVisible - 1)
        nActive = m_Columns.GetColumnAtOrderPos(nPos - 1);
    SetFilterBarFocus(nActive);
}

void CRuzaGridCtrl::SetFilterBarFocus(int nColumn) {
    if (!m_bFilterBar || GetSafeHwnd() == NULL) return;
    CWnd* pEdit = m_Columns.GetColumnWnd(nColumn);
    if (pEdit == NULL || pEdit->GetSafeHwnd() == NULL) return;
    const CRuzaWindowGuard guard(this);
    if (pEdit->IsWindowVisible())
        pEdit->SetFocus();
    else
        SetFocus();
    if (!guard.IsAlive()) return;
    m_nFilterBarActiveColumn = nColumn;
    EnsureColumnVisible(nColumn);
}

void CRuzaGridCtrl::SetFocusToFilterBar() {
    int nColumn = m_nFilterBarActiveColumn;
    if (nColumn < 0 || nColumn >= GetColumnCount() || !m_Columns.IsColumnVisible(nColumn))
        nColumn = m_Columns.GetFirstVisibleColumn();
    if (nColumn >= 0) SetFilterBarFocus(nColumn);
}

// ---------------------------------------------------------------- placement

void CRuzaGridCtrl::RepositionFilterBar() {
    if (!m_bFilterBar) return;
    CreateMissingFilterBarWindows();
    const int nLeft = m_rectFilterBar.left + m_rectRowHeader.Width();
    int nRight = m_rectFilterBar.right;
    if (m_bVScroll && m_nVertScrollTotal > 0) nRight -= ::GetSystemMetrics(SM_CXVSCROLL);

    if (m_wndFilterBarClearButton.GetSafeHwnd() != NULL) {
        CRect rect(m_rectFilterBar.left, m_rectFilterBar.top, std::min(nLeft, nRight), m_rectFilterBar.bottom);
        if (m_rectFilterBar.IsRectEmpty() || rect.Width() < m_nBaseHeight || m_lstFilterParams.IsEmpty()) {
            m_wndFilterBarClearButton.ShowWindow(SW_HIDE);
        } else {
            m_wndFilterBarClearButton.ShowWindow(SW_SHOWNOACTIVATE);
            m_wndFilterBarClearButton.SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                                   SWP_NOZORDER | SWP_NOACTIVATE);
            m_wndFilterBarClearButton.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }

    const int nFrozenColumns = m_Columns.GetFrozenColumns();
    for (int nColumn = 0; nColumn < GetColumnCount(); ++nColumn) {
        CWnd* pEdit = m_Columns.GetColumnWnd(nColumn);
        if (pEdit == NULL || pEdit->GetSafeHwnd() == NULL) continue;
        CRect rectColumn;
        m_Columns.GetColumnRect(nColumn, rectColumn);
        const int nFrozen = nFrozenColumns > 0 && m_Columns.IsColumnFrozen(nColumn) ? 0 : m_Columns.GetFrozenWidth();
        CRect rect(std::max<int>(rectColumn.left, nLeft + nFrozen), m_rectFilterBar.top,
                   std::min<int>(rectColumn.right - 1, nRight), m_rectFilterBar.bottom - 1);
        if (rect.right - rect.left < 2 * m_nBaseHeight || m_rectFilterBar.IsRectEmpty() ||
            !m_Columns.IsColumnVisible(nColumn)) {
            pEdit->ShowWindow(SW_HIDE);
            continue;
        }
        if (!pEdit->IsWindowVisible()) {
            pEdit->ShowWindow(SW_SHOWNOACTIVATE);
            if (nColumn == m_nFilterBarActiveColumn) pEdit->SetFocus();
        }
        pEdit->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        pEdit->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
}

// ---------------------------------------------------------------- distinct values

namespace {

void PlaceById(const CRuzaGridRowList& lst, std::vector<CRuzaGridRow*>& rows) {
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pRow = lst.GetNext(pos);
        const int nId = pRow->GetRowId();
        // The first row met with an id wins, as GetRow finds it.
        if (nId >= 0 && nId < (int)rows.size() && rows[(size_t)nId] == NULL) rows[(size_t)nId] = pRow;
        PlaceById(pRow->GetSubRows(), rows);
    }
}

void VisitWithIdBelow(const CRuzaGridRowList& lst, int nCount, const std::function<void(CRuzaGridRow*)>& visit) {
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pRow = lst.GetNext(pos);
        if (pRow->GetRowId() >= 0 && pRow->GetRowId() < nCount) visit(pRow);
        VisitWithIdBelow(pRow->GetSubRows(), nCount, visit);
    }
}

// Sorts texts in ordinal order (code units compared as numbers) and drops
// repeats. The texts lie scattered over the heap, and comparing them there
// misses the cache at every step; so each is sorted by a key made of its
// code units past the prefix all of them share, kept beside its pointer,
// and only texts whose keys tie are compared in full.
struct ValueSortKey {
    unsigned long long nHigh, nLow;  // the three code units after the prefix, then the next three
    std::wstring_view text;
};

constexpr int kKeyUnitBits = 21;  // every code point fits
constexpr unsigned long long kKeyUnitLimit = 1ULL << kKeyUnitBits;

// Three code units from position nFrom, a missing one counting as 0 (a
// shorter text sorts first, as in full comparison). FALSE for a code unit
// no key can hold.
BOOL PackKeyUnits(std::wstring_view text, size_t nFrom, unsigned long long& nKey) {
    nKey = 0;
    for (size_t i = nFrom; i < nFrom + 3; ++i) {
        unsigned long long nUnit = 0;
        if (i < text.size()) {
            if (text[i] < 0 || (unsigned long long)text[i] >= kKeyUnitLimit) return FALSE;
            nUnit = (unsigned long long)text[i];
        }
        nKey = (nKey << kKeyUnitBits) | nUnit;
    }
    return TRUE;
}

void SortDistinctValues(std::vector<std::wstring_view>& values) {
    if (values.size() < 2) return;
    size_t nPrefix = values[0].size();
    for (const std::wstring_view& value : values) {
        size_t n = 0;
        const size_t nMax = std::min(nPrefix, value.size());
        while (n < nMax && value[n] == values[0][n]) ++n;
        nPrefix = n;
        if (nPrefix == 0) break;
    }
    std::vector<ValueSortKey> keys;
    keys.reserve(values.size());
    for (const std::wstring_view& value : values) {
        ValueSortKey key{0, 0, value};
        if (!PackKeyUnits(value, nPrefix, key.nHigh) || !PackKeyUnits(value, nPrefix + 3, key.nLow)) {
            // A code unit beyond the key's range: plain comparison.
            std::sort(values.begin(), values.end());
            values.erase(std::unique(values.begin(), values.end()), values.end());
            return;
        }
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end(), [&](const ValueSortKey& a, const ValueSortKey& b) {
        if (a.nHigh != b.nHigh) return a.nHigh < b.nHigh;
        if (a.nLow != b.nLow) return a.nLow < b.nLow;
        // The keys tie: past the shared prefix the texts are compared in
        // full (a zero code unit and a text's end both key as 0).
        return a.text.substr(nPrefix) < b.text.substr(nPrefix);
    });
    values.clear();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && keys[i].nHigh == keys[i - 1].nHigh && keys[i].nLow == keys[i - 1].nLow &&
            keys[i].text == keys[i - 1].text)
            continue;
        values.push_back(keys[i].text);
    }
}

}  // namespace

void CRuzaGridCtrl::ForEachRowById(int nCount, BOOL bAnyOrder, const std::function<void(CRuzaGridRow*)>& visit) const {
    // The rows GetRow answers for the ids 0 .. count - 1, found in one walk
    // rather than a search per id; in id order unless any order will do.
    if (nCount <= 0) return;
    if (IsSorting() || IsGrouping()) {
        int nIndex = 0;
        for (POSITION pos = m_lstTerminalRows.GetHeadPosition(); pos != NULL && nIndex < nCount; ++nIndex) {
            CRuzaGridRow* pRow = m_lstTerminalRows.GetNext(pos);
            if (pRow->GetRowId() == nIndex) visit(pRow);
        }
        if (IsGrouping())
            for (POSITION pos = m_lstAutoGroups.GetHeadPosition(); pos != NULL && nIndex < nCount; ++nIndex)
                visit(m_lstAutoGroups.GetNext(pos));
        return;
    }
    if (bAnyOrder) {
        // Ids are unique among the rows a layout numbered.
        VisitWithIdBelow(m_lstRows, nCount, visit);
        return;
    }
    std::vector<CRuzaGridRow*> rows((size_t)nCount, NULL);
    PlaceById(m_lstRows, rows);
    for (CRuzaGridRow* pRow : rows)
        if (pRow != NULL) visit(pRow);
}

int CRuzaGridCtrl::GetColumnValuesList(int nColumn, CStringList& lstValues, BOOL bSorted, BOOL bVisibleOnly) {
    lstValues.RemoveAll();
    if (m_bVirtualMode) return 0;
    // The labels stay in their items while this runs, so views of them
    // (one step fewer to the text for every compare) serve the set and the
    // sort; equal labels (exact, case-sensitive) are kept once.
    std::vector<std::wstring_view> values;
    values.reserve((size_t)GetRowCount(FALSE));
    ForEachRowById(GetRowCount(FALSE), bSorted, [&](CRuzaGridRow* pRow) {
        if (bVisibleOnly && !pRow->IsItemVisible()) return;
        CRuzaGridItem* pItem = pRow->GetItem(nColumn);
        if (pItem == NULL) return;
        const CString& strLabel = pItem->GetLabel();
        values.emplace_back(strLabel.GetString(), (size_t)strLabel.GetLength());
    });
    if (bSorted) {
        // Ordinal order (a label's code units compared as numbers); equal
        // labels side by side, the first of each run stays.
        SortDistinctValues(values);
    } else {
        std::unordered_set<std::wstring_view> seen;
        seen.reserve(values.size());
        std::vector<std::wstring_view> firsts;
        firsts.reserve(values.size());
        for (const std::wstring_view& value : values)
            if (seen.insert(value).second) firsts.push_back(value);
        values.swap(firsts);
    }
    // Each text is made once, in its list node: adding a made text would
    // copy it again and free the first.
    for (const std::wstring_view& value : values)
        lstValues.GetAt(lstValues.AddTail(CString())) = CString(value.data(), (int)value.size());
    return (int)lstValues.GetCount();
}
