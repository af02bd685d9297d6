// The grid's filtering part: the filter bar, one search edit per column
// under the header, where a row stays shown only when each filled edit's
// text is found in its item's label; the column filter and its drop-down;
// and the distinct values of a column, which the drop-down lists.
#include "ui/grid/RuzaGridFiltering.h"

#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridFilter.h"
#include "ui/grid/RuzaGridFilterEdit.h"
#include "ui/grid/RuzaGridFilterPopupMenu.h"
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

void CRuzaGridFiltering::ResetSettings() {
    m_bFilter = FALSE;
    m_pfnFilterCallback = NULL;
    m_lFilterParam = 0;
    m_bFilterMenu = FALSE;
    m_uiFilterMenuResId = 0;
    m_uiFilterMenuCmd = 0;
    m_bFilterBar = FALSE;
    m_bFilterBarIgnoreCase = TRUE;
    m_bClearingFilterBar = FALSE;
    m_nFilterBarActiveColumn = -1;
}

void CRuzaGridFiltering::EnableFilterBar(BOOL bEnable, LPCTSTR lpszPrompt) {
    m_bFilterBar = bEnable;
    const int nColumns = m_grid.GetColumnCount();
    if (bEnable) {
        m_strFilterBarPrompt = lpszPrompt != NULL ? lpszPrompt : kDefaultFilterPrompt;
        CreateMissingFilterBarWindows();
    } else {
        m_bClearingFilterBar = TRUE;
        for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
            CWnd* pEdit = m_grid.m_Columns.GetColumnWnd(nColumn);
            if (pEdit == NULL || !pEdit->IsKindOf(RUNTIME_CLASS(CRuzaGridFilterEdit))) continue;
            m_grid.m_Columns.SetColumnWnd(nColumn, NULL);
            if (pEdit->GetSafeHwnd() != NULL) pEdit->DestroyWindow();
            delete pEdit;
        }
        m_bClearingFilterBar = FALSE;
        if (m_wndFilterBarClearButton.GetSafeHwnd() != NULL) m_wndFilterBarClearButton.DestroyWindow();
        m_lstFilterParams.RemoveAll();
        m_nFilterBarActiveColumn = -1;
    }
    if (m_grid.GetSafeHwnd() != NULL) m_grid.AdjustLayout();
}

void CRuzaGridFiltering::CreateMissingFilterBarWindows() {
    // Also for a window made after the bar was switched on, and for columns
    // added since.
    if (!m_bFilterBar || m_grid.GetSafeHwnd() == NULL) return;
    for (int nColumn = 0; nColumn < m_grid.GetColumnCount(); ++nColumn) {
        if (m_grid.m_Columns.GetColumnWnd(nColumn) != NULL) continue;
        CWnd* pEdit = m_grid.CreateFilterBarEdit(nColumn, m_strFilterBarPrompt);
        if (pEdit != NULL) m_grid.m_Columns.SetColumnWnd(nColumn, pEdit);
    }
    if (m_wndFilterBarClearButton.GetSafeHwnd() == NULL)
        m_wndFilterBarClearButton.Create(kClearFilterBarText, WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), &m_grid,
                                         CRuzaGridCtrl::kClearFilterBarCommand);
}

void CRuzaGridFiltering::EnableFilterMenu(BOOL bEnable, UINT uiMenuResId, UINT uiCommand) {
    m_bFilterMenu = bEnable;
    m_uiFilterMenuResId = uiMenuResId;
    m_uiFilterMenuCmd = uiCommand;
}

void CRuzaGridFiltering::SetFilterCallback(RUZA_GRID_FILTER_CALLBACK pfnCallback, LPARAM lParam) {
    m_pfnFilterCallback = pfnCallback;
    m_lFilterParam = lParam;
}

void CRuzaGridFiltering::SetFilterBarIgnoreCase(BOOL bIgnoreCase) { m_bFilterBarIgnoreCase = bIgnoreCase; }

CString CRuzaGridFiltering::GetColumnFilterText(int nColumn) const {
    for (POSITION pos = m_lstFilterParams.GetTailPosition(); pos != NULL;) {
        const RUZA_GRID_FILTER_PARAM& param = m_lstFilterParams.GetPrev(pos);
        if (param.nColumn == nColumn) return param.strFilter;
    }
    return CString();
}

CWnd* CRuzaGridFiltering::CreateFilterBarEdit(int nColumn, LPCTSTR lpszPrompt) {
    CRuzaGridFilterEdit* pEdit = new CRuzaGridFilterEdit(&m_grid, nColumn);
    if (!pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), &m_grid, (UINT)-1)) {
        delete pEdit;
        return NULL;
    }
    pEdit->EnableSearchMode(TRUE, lpszPrompt, (COLORREF)-1, TRUE);
    pEdit->SendMessage(WM_SETFONT, m_grid.SendMessage(WM_GETFONT), TRUE);
    pEdit->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                       MAKELPARAM(kFilterEditMargin - m_grid.m_nEditLeftMargin,
                                  kFilterEditMargin - m_grid.m_nEditRightMargin));
    return pEdit;
}

// ---------------------------------------------------------------- texts and matching

void CRuzaGridFiltering::SetColumnFilterText(int nColumn, const CString& strFilter) {
    if (m_grid.GetSafeHwnd() == NULL || nColumn < 0 || nColumn >= m_grid.GetColumnCount()) return;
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
    if (bChanged) m_grid.OnFilterBarChanged(nColumn);
}

void CRuzaGridFiltering::OnFilterBarChanged(int) {
    if (m_bClearingFilterBar) return;
    const CRuzaWindowGuard guard(&m_grid);
    m_grid.SelectRowAfterUpdate(NULL, FALSE);
    if (guard.IsAlive()) m_grid.AdjustLayout();
}

void CRuzaGridFiltering::ClearFilterBar() {
    if (m_grid.GetSafeHwnd() == NULL) return;
    m_bClearingFilterBar = TRUE;
    for (int nColumn = 0; nColumn < m_grid.GetColumnCount(); ++nColumn) {
        CWnd* pEdit = m_grid.m_Columns.GetColumnWnd(nColumn);
        if (pEdit != NULL && pEdit->GetSafeHwnd() != NULL) pEdit->SetWindowText(_T(""));
    }
    // An edit that held no window leaves its text behind.
    m_lstFilterParams.RemoveAll();
    m_nFilterBarActiveColumn = -1;
    m_bClearingFilterBar = FALSE;
    const CRuzaWindowGuard guard(&m_grid);
    m_grid.OnFilterBarChanged(-1);
    if (guard.IsAlive()) m_grid.SetFocus();
}

// ---------------------------------------------------------------- focus

void CRuzaGridFiltering::SetFilterBarActiveColumn(int nColumn) {
    if (nColumn == -1 || (nColumn >= 0 && nColumn < m_grid.GetColumnCount())) m_nFilterBarActiveColumn = nColumn;
}

void CRuzaGridFiltering::MoveFilterBarFocus(BOOL bPrevious) {
    const int nCount = m_grid.GetColumnCount();
    if (m_nFilterBarActiveColumn < 0 || m_nFilterBarActiveColumn >= nCount) return;
    int nActive = m_nFilterBarActiveColumn;
    const int nPos = m_grid.m_Columns.GetColumnOrderPos(nActive);
    const int nVisible = m_grid.m_Columns.GetColumnCount(TRUE);
    if (!bPrevious && nPos >= 0 && nPos < nVisible - 1)
        nActive = m_grid.m_Columns.GetColumnAtOrderPos(nPos + 1);
    else if (bPrevious && nPos > 0 && nPos <= nVisible - 1)
        nActive = m_grid.m_Columns.GetColumnAtOrderPos(nPos - 1);
    m_grid.SetFilterBarFocus(nActive);
}

void CRuzaGridFiltering::SetFilterBarFocus(int nColumn) {
    if (!m_bFilterBar || m_grid.GetSafeHwnd() == NULL) return;
    CWnd* pEdit = m_grid.m_Columns.GetColumnWnd(nColumn);
    if (pEdit == NULL || pEdit->GetSafeHwnd() == NULL) return;
    const CRuzaWindowGuard guard(&m_grid);
    if (pEdit->IsWindowVisible())
        pEdit->SetFocus();
    else
        m_grid.SetFocus();
    if (!guard.IsAlive()) return;
    m_nFilterBarActiveColumn = nColumn;
    m_grid.EnsureColumnVisible(nColumn);
}

void CRuzaGridFiltering::SetFocusToFilterBar() {
    int nColumn = m_nFilterBarActiveColumn;
    if (nColumn < 0 || nColumn >= m_grid.GetColumnCount() || !m_grid.m_Columns.IsColumnVisible(nColumn))
        nColumn = m_grid.m_Columns.GetFirstVisibleColumn();
    if (nColumn >= 0) m_grid.SetFilterBarFocus(nColumn);
}

// ---------------------------------------------------------------- placement

void CRuzaGridFiltering::RepositionFilterBar() {
    if (!m_bFilterBar) return;
    CreateMissingFilterBarWindows();
    const int nLeft = m_grid.m_layout.GetFilterBarRect().left + m_grid.m_layout.GetRowHeaderRect().Width();
    int nRight = m_grid.m_layout.GetFilterBarRect().right;
    if (m_grid.m_bVScroll && m_grid.m_layout.GetVertTotal() > 0) nRight -= ::GetSystemMetrics(SM_CXVSCROLL);

    if (m_wndFilterBarClearButton.GetSafeHwnd() != NULL) {
        CRect rect(m_grid.m_layout.GetFilterBarRect().left, m_grid.m_layout.GetFilterBarRect().top,
                   std::min(nLeft, nRight), m_grid.m_layout.GetFilterBarRect().bottom);
        if (m_grid.m_layout.GetFilterBarRect().IsRectEmpty() || rect.Width() < m_grid.m_nBaseHeight ||
            m_lstFilterParams.IsEmpty()) {
            m_wndFilterBarClearButton.ShowWindow(SW_HIDE);
        } else {
            m_wndFilterBarClearButton.ShowWindow(SW_SHOWNOACTIVATE);
            m_wndFilterBarClearButton.SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                                   SWP_NOZORDER | SWP_NOACTIVATE);
            m_wndFilterBarClearButton.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }

    const int nFrozenColumns = m_grid.m_Columns.GetFrozenColumns();
    for (int nColumn = 0; nColumn < m_grid.GetColumnCount(); ++nColumn) {
        CWnd* pEdit = m_grid.m_Columns.GetColumnWnd(nColumn);
        if (pEdit == NULL || pEdit->GetSafeHwnd() == NULL) continue;
        CRect rectColumn;
        m_grid.m_Columns.GetColumnRect(nColumn, rectColumn);
        const int nFrozen = nFrozenColumns > 0 && m_grid.m_Columns.IsColumnFrozen(nColumn) ? 0 : m_grid.m_Columns.GetFrozenWidth();
        CRect rect(std::max<int>(rectColumn.left, nLeft + nFrozen), m_grid.m_layout.GetFilterBarRect().top,
                   std::min<int>(rectColumn.right - 1, nRight), m_grid.m_layout.GetFilterBarRect().bottom - 1);
        if (rect.right - rect.left < 2 * m_grid.m_nBaseHeight || m_grid.m_layout.GetFilterBarRect().IsRectEmpty() ||
            !m_grid.m_Columns.IsColumnVisible(nColumn)) {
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

// ---------------------------------------------------------------- the column filter

void CRuzaGridFiltering::EnableColumnFilter(BOOL bEnable, BOOL bSingleColumn) {
    if (bEnable) {
        if (m_pFilter == NULL) m_pFilter = m_grid.CreateFilter();
        if (m_pFilter != NULL) {
            m_pFilter->SetSingleColumn(bSingleColumn);
            m_grid.SetFilterCallback(&CRuzaGridFilter::FilterCallback, (LPARAM)m_pFilter);
        }
    } else if (m_pfnFilterCallback == &CRuzaGridFilter::FilterCallback) {
        m_grid.SetFilterCallback(NULL, 0);
    }
    m_bFilter = bEnable;
    if (m_grid.GetSafeHwnd() != NULL) m_grid.AdjustLayout();
}

// The owner hears of the click first; its answer does not stop the menu,
// but it may remove the column or destroy the grid.
void CRuzaGridFiltering::OnHeaderButtonClick(int nColumn) {
    const CRuzaGridColumnsInfo::ColumnIdentity column = m_grid.m_Columns.GetColumnIdentity(nColumn);
    const CRuzaWindowGuard guard(&m_grid);
    m_grid.NotifyOwner(RUZA_GRID_COLUMN_BTN_CLICK, m_grid.GetDlgCtrlID(), nColumn);
    if (!guard.IsAlive() || !m_bFilter || !m_bFilterMenu) return;
    const int nAgain = m_grid.FindColumnAgain(column);
    if (nAgain < 0) return;

    const UINT nCmd = m_uiFilterMenuCmd != 0 ? m_uiFilterMenuCmd : CRuzaGridCtrl::kAdjustLayoutCommand;
    HMENU hLoaded = m_uiFilterMenuResId != 0
                        ? ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(m_uiFilterMenuResId))
                        : NULL;
    HMENU hMenu = hLoaded != NULL ? ::GetSubMenu(hLoaded, 0) : NULL;
    HMENU hEmpty = NULL;
    if (hMenu == NULL) hMenu = hEmpty = ::CreatePopupMenu();
    CStringList lstValues;
    ShowFilterPopupMenu(hMenu, nCmd, nAgain, NULL, lstValues, -1, -1);
    if (hLoaded != NULL) ::DestroyMenu(hLoaded);
    if (hEmpty != NULL) ::DestroyMenu(hEmpty);
}

BOOL CRuzaGridFiltering::ShowFilterPopupMenu(HMENU hMenu, UINT nCmd, int nColumn, RUZA_FILTER_COLUMN_INFO* pRecord,
                                        CStringList& lstValues, int x, int y) {
    if (pRecord == NULL) {
        if (m_pFilter == NULL) return FALSE;
        pRecord = m_pFilter->GetColumnFilter(nColumn);
    }
    CStringList lstLocal;
    if (lstValues.IsEmpty()) m_grid.GetColumnValuesList(nColumn, lstLocal, TRUE, FALSE);

    CRuzaGridFilterPopupMenu* pPopup =
        new CRuzaGridFilterPopupMenu(nCmd, lstLocal.IsEmpty() ? &lstValues : &lstLocal, pRecord, &m_grid);
    // Any active popup menu closes, an open filter drop-down as well.
    if (CRuzaPopupMenu* pActive = CRuzaPopupMenu::GetActiveMenu()) pActive->SendMessage(WM_CLOSE);
    if (CRuzaGridFilterPopupMenu* pOpen = CRuzaGridFilterPopupMenu::GetOpenFilterPopup())
        if (pOpen->GetSafeHwnd() != NULL) pOpen->SendMessage(WM_CLOSE);

    if (x == -1 && y == -1 && nColumn >= 0 && nColumn < m_grid.GetColumnCount()) {
        CRect rectColumn;
        m_grid.m_Columns.GetColumnRect(nColumn, rectColumn);
        const CRect rectButton = m_grid.GetHeaderButtonRect(rectColumn, nColumn);
        CPoint pt(rectButton.left, rectButton.bottom);
        m_grid.ClientToScreen(&pt);
        x = pt.x;
        y = pt.y;
    }
    // One owner: after a failed Create the popup is ours to delete.
    if (!pPopup->Create(&m_grid, x, y, hMenu, FALSE, FALSE)) {
        delete pPopup;
        return FALSE;
    }
    return TRUE;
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
// repeats, answering the indexes of the texts kept, in order.
//
// Comparing the texts themselves misses the cache at every step, and a
// comparison sort grows faster than the texts. So each text gets a key of
// its first six code units past the prefix all of them share; only the key
// bits that differ between texts are kept, packed into one number, which a
// radix sort orders in a few linear passes. Texts whose keys tie are then
// compared in full. When the differing bits do not fit in one number the
// keys are compared instead.
struct ValueSortKey {
    unsigned long long nHigh, nLow;  // the three code units after the prefix, then the next three
    unsigned int nIndex;
};

constexpr int kKeyUnitBits = 21;  // every code point fits
constexpr unsigned long long kKeyUnitLimit = 1ULL << kKeyUnitBits;
constexpr int kKeyBits = 3 * kKeyUnitBits;  // bits of nHigh and of nLow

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

// A run of neighbouring key bits that differ between texts.
struct ValueKeyBits {
    BOOL bHigh;  // in nHigh, else in nLow
    int nShift, nLength;
};

// The runs of differing bits, most significant first; FALSE when they do
// not fit in 64 bits together.
BOOL FindValueKeyBits(unsigned long long nMaskHigh, unsigned long long nMaskLow, std::vector<ValueKeyBits>& runs,
                      int& nBits) {
    nBits = 0;
    for (int nHalf = 0; nHalf < 2; ++nHalf) {
        const unsigned long long nMask = nHalf == 0 ? nMaskHigh : nMaskLow;
        for (int nBit = kKeyBits - 1; nBit >= 0;) {
            if ((nMask >> nBit & 1) == 0) {
                --nBit;
                continue;
            }
            int nLow = nBit;
            while (nLow > 0 && (nMask >> (nLow - 1) & 1) != 0) --nLow;
            runs.push_back(ValueKeyBits{nHalf == 0, nLow, nBit - nLow + 1});
            nBits += nBit - nLow + 1;
            nBit = nLow - 1;
        }
    }
    return nBits <= 64;
}

struct PackedValueKey {
    unsigned long long nKey;
    unsigned int nIndex;
};

// Orders packed keys by their low nBits bits, a byte a pass, keeping the
// order of equal keys.
void RadixSortValueKeys(std::vector<PackedValueKey>& keys, int nBits) {
    std::vector<PackedValueKey> other(keys.size());
    for (int nShift = 0; nShift < nBits; nShift += 8) {
        size_t counts[257] = {};
        for (const PackedValueKey& key : keys) ++counts[(key.nKey >> nShift & 0xFF) + 1];
        for (int i = 1; i < 257; ++i) counts[i] += counts[i - 1];
        for (const PackedValueKey& key : keys) other[counts[key.nKey >> nShift & 0xFF]++] = key;
        keys.swap(other);
    }
}

// The texts to sort, and the first code units of each side by side: the
// sort reads its keys there, not from the texts, which lie scattered.
class CValueTexts {
public:
    static constexpr size_t kHeadUnits = 16;
    explicit CValueTexts(size_t nCount) {
        m_texts.reserve(nCount);
        m_heads.reserve(nCount * kHeadUnits);
    }
    void Add(std::wstring_view text) {
        m_texts.push_back(text);
        const size_t n = std::min(kHeadUnits, text.size());
        m_heads.insert(m_heads.end(), text.begin(), text.begin() + (std::ptrdiff_t)n);
        m_heads.resize(m_heads.size() + kHeadUnits - n, 0);
        m_nShortest = std::min(m_nShortest, text.size());
    }
    size_t GetCount() const { return m_texts.size(); }
    std::wstring_view Text(size_t i) const { return m_texts[i]; }
    // The first units of a text, 0 past its end.
    std::wstring_view Head(size_t i) const { return std::wstring_view(m_heads.data() + i * kHeadUnits, kHeadUnits); }
    size_t GetShortest() const { return m_nShortest; }

private:
    std::vector<std::wstring_view> m_texts;
    std::vector<wchar_t> m_heads;
    size_t m_nShortest = SIZE_MAX;
};

// The number of code units every text starts with alike.
size_t SharedValuePrefix(const CValueTexts& values) {
    size_t nPrefix = std::min(CValueTexts::kHeadUnits, values.GetShortest());
    const std::wstring_view first = values.Head(0);
    for (size_t i = 1; i < values.GetCount() && nPrefix > 0; ++i) {
        const std::wstring_view head = values.Head(i);
        size_t n = 0;
        while (n < nPrefix && head[n] == first[n]) ++n;
        nPrefix = n;
    }
    if (nPrefix < CValueTexts::kHeadUnits) return nPrefix;
    // Every head alike: the texts go on.
    nPrefix = values.GetShortest();
    for (size_t i = 1; i < values.GetCount() && nPrefix > CValueTexts::kHeadUnits; ++i) {
        const std::wstring_view text = values.Text(i);
        size_t n = CValueTexts::kHeadUnits;
        while (n < nPrefix && text[n] == values.Text(0)[n]) ++n;
        nPrefix = n;
    }
    return nPrefix;
}

std::vector<unsigned int> SortDistinctValues(const CValueTexts& values) {
    std::vector<unsigned int> order;
    order.reserve(values.GetCount());
    if (values.GetCount() == 0) return order;
    const size_t nPrefix = SharedValuePrefix(values);
    const auto textOf = [&](unsigned int nIndex) { return values.Text(nIndex).substr(nPrefix); };
    const BOOL bKeysInHeads = nPrefix + 6 <= CValueTexts::kHeadUnits;
    std::vector<ValueSortKey> keys(values.GetCount());
    BOOL bKeyed = TRUE;
    unsigned long long nMaskHigh = 0, nMaskLow = 0;
    for (size_t i = 0; i < values.GetCount() && bKeyed; ++i) {
        ValueSortKey& key = keys[i];
        key.nIndex = (unsigned int)i;
        const std::wstring_view from = bKeysInHeads ? values.Head(i) : values.Text(i);
        bKeyed = PackKeyUnits(from, nPrefix, key.nHigh) && PackKeyUnits(from, nPrefix + 3, key.nLow);
        nMaskHigh |= key.nHigh ^ keys[0].nHigh;
        nMaskLow |= key.nLow ^ keys[0].nLow;
    }
    std::vector<ValueKeyBits> runs;
    int nBits = 0;
    std::vector<PackedValueKey> packed;
    if (bKeyed && FindValueKeyBits(nMaskHigh, nMaskLow, runs, nBits)) {
        packed.resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            unsigned long long nKey = 0;
            for (const ValueKeyBits& run : runs) {
                const unsigned long long nFrom = run.bHigh ? keys[i].nHigh : keys[i].nLow;
                nKey = (nKey << (run.nLength - 1) << 1) | (nFrom >> run.nShift & (~0ULL >> (64 - run.nLength)));
            }
            packed[i] = PackedValueKey{nKey, keys[i].nIndex};
        }
        RadixSortValueKeys(packed, nBits);
    } else {
        if (!bKeyed) {
            // A code unit beyond the key's range: the texts alone decide.
            for (size_t i = 0; i < keys.size(); ++i) keys[i] = ValueSortKey{0, 0, (unsigned int)i};
        }
        std::sort(keys.begin(), keys.end(), [](const ValueSortKey& a, const ValueSortKey& b) {
            return a.nHigh != b.nHigh ? a.nHigh < b.nHigh : a.nLow < b.nLow;
        });
        packed.resize(keys.size());
        // Ranks of the keys stand for them below.
        unsigned long long nRank = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i > 0 && (keys[i].nHigh != keys[i - 1].nHigh || keys[i].nLow != keys[i - 1].nLow)) ++nRank;
            packed[i] = PackedValueKey{nRank, keys[i].nIndex};
        }
    }
    // Texts of equal keys: compared in full past the shared prefix (a zero
    // code unit and a text's end both key as 0); repeats dropped.
    for (size_t nFirst = 0; nFirst < packed.size();) {
        size_t nEnd = nFirst + 1;
        while (nEnd < packed.size() && packed[nEnd].nKey == packed[nFirst].nKey) ++nEnd;
        if (nEnd - nFirst > 1)
            std::sort(packed.begin() + (std::ptrdiff_t)nFirst, packed.begin() + (std::ptrdiff_t)nEnd,
                      [&](const PackedValueKey& a, const PackedValueKey& b) { return textOf(a.nIndex) < textOf(b.nIndex); });
        for (size_t i = nFirst; i < nEnd; ++i)
            if (i == nFirst || textOf(packed[i].nIndex) != textOf(packed[i - 1].nIndex)) order.push_back(packed[i].nIndex);
        nFirst = nEnd;
    }
    return order;
}

}  // namespace

void CRuzaGridFiltering::ForEachRowById(int nCount, BOOL bAnyOrder, const std::function<void(CRuzaGridRow*)>& visit) const {
    // The rows GetRow answers for the ids 0 .. count - 1, found in one walk
    // rather than a search per id; in id order unless any order will do.
    if (nCount <= 0) return;
    if (m_grid.IsSorting() || m_grid.IsGrouping()) {
        int nIndex = 0;
        for (POSITION pos = m_grid.m_lstTerminalRows.GetHeadPosition(); pos != NULL && nIndex < nCount; ++nIndex) {
            CRuzaGridRow* pRow = m_grid.m_lstTerminalRows.GetNext(pos);
            if (pRow->GetRowId() == nIndex) visit(pRow);
        }
        if (m_grid.IsGrouping()) {
            const CRuzaGridRowList& lstGroups = m_grid.m_grouping.GetAutoGroups();
            for (POSITION pos = lstGroups.GetHeadPosition(); pos != NULL && nIndex < nCount; ++nIndex)
                visit(lstGroups.GetNext(pos));
        }
        return;
    }
    if (bAnyOrder) {
        // Ids are unique among the rows a layout numbered.
        VisitWithIdBelow(m_grid.m_lstRows, nCount, visit);
        return;
    }
    std::vector<CRuzaGridRow*> rows((size_t)nCount, NULL);
    PlaceById(m_grid.m_lstRows, rows);
    for (CRuzaGridRow* pRow : rows)
        if (pRow != NULL) visit(pRow);
}

int CRuzaGridFiltering::GetColumnValuesList(int nColumn, CStringList& lstValues, BOOL bSorted, BOOL bVisibleOnly) {
    lstValues.RemoveAll();
    if (m_grid.m_bVirtualMode) return 0;
    // The labels are copied in the rows' order, so that the copies lie side
    // by side for the sort, and the copies kept move into the list; equal
    // labels (exact, case-sensitive) are kept once.
    std::vector<CString> texts;
    texts.reserve((size_t)m_grid.GetRowCount(FALSE));
    ForEachRowById(m_grid.GetRowCount(FALSE), bSorted, [&](CRuzaGridRow* pRow) {
        if (bVisibleOnly && !pRow->IsItemVisible()) return;
        CRuzaGridItem* pItem = pRow->GetItem(nColumn);
        if (pItem != NULL) texts.push_back(pItem->GetLabel());
    });
    const auto textAt = [&](size_t i) { return std::wstring_view(texts[i].GetString(), (size_t)texts[i].GetLength()); };
    std::vector<unsigned int> order;
    if (bSorted) {
        // Ordinal order (a label's code units compared as numbers); of equal
        // labels the first stays.
        CValueTexts values(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) values.Add(textAt(i));
        order = SortDistinctValues(values);
    } else {
        std::unordered_set<std::wstring_view> seen;
        seen.reserve(texts.size());
        order.reserve(texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            if (seen.insert(textAt(i)).second) order.push_back((unsigned int)i);
    }
    for (unsigned int nIndex : order) lstValues.GetAt(lstValues.AddTail(CString())) = std::move(texts[nIndex]);
    return (int)lstValues.GetCount();
}
