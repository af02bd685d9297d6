// The grid's clipboard part: export of cell ranges as text and as an HTML
// table, and their exchange through the clipboard: Unicode text, the "HTML
// Format" block and the serialize manager's private data, which is the one
// form read back.
#include "ui/grid/RuzaGridClipboard.h"

#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGrowingFile.h"

#include "afx/oledataobject.h"
#include "core/codepage.h"
#include "core/file.h"
#include "res/ruza_grid.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridSerializeManager.h"
#include "user/clipboard.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const TCHAR kLineEnd[] = _T("\r\n");
const TCHAR kIndent[] = _T(" ");
// Export flags.
constexpr DWORD kExportQuoted = 0x1;  // list-separated, quoted where needed
constexpr DWORD kExportTabs = 0x2;    // tab-separated
constexpr DWORD kExportHTML = 0x10;

std::string HTMLHeader(size_t nStartHTML, size_t nEndHTML, size_t nStartFragment, size_t nEndFragment) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer),
                  "Version:0.9\r\nStartHTML:%zu\r\nEndHTML:%zu\r\nStartFragment:%zu\r\nEndFragment:%zu\r\n",
                  nStartHTML, nEndHTML, nStartFragment, nEndFragment);
    return buffer;
}

// Hands a block to the open clipboard; a refused block stays ours and is
// freed. NULL when refused.
HGLOBAL SetClipboardBlock(UINT nFormat, HGLOBAL hMem) {
    if (hMem == NULL) return NULL;
    if (::SetClipboardData(nFormat, hMem) == NULL) {
        ::GlobalFree(hMem);
        return NULL;
    }
    return hMem;
}

// Opens and empties the clipboard; closes it again when emptying fails.
BOOL OpenEmptyClipboard(HWND hWnd) {
    if (!::OpenClipboard(hWnd)) return FALSE;
    if (!::EmptyClipboard()) {
        ::CloseClipboard();
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// The "HTML Format" block of an HTML fragment: header, prefix, fragment,
// suffix and a zero byte, in one moveable block (NULL when memory runs
// out). The header gives byte offsets into the block and its own length
// depends on their digits: it is written again until its length no longer
// changes (the length guessed from digit counts alone is a byte short when
// an offset crosses a power of ten). The fragment is converted straight
// into the block.
HGLOBAL GridHTMLBlockOf(LPCTSTR lpszFragment, int nLength) {
    static const char kPrefix[] = "<HTML>\r\n<BODY>\r\n<!--StartFragment -->\r\n";
    static const char kSuffix[] = "<!--EndFragment -->\r\n</BODY>\r\n</HTML>\r\n";
    const size_t P = sizeof(kPrefix) - 1, S = sizeof(kSuffix) - 1;
    int nBytes = 0;
    if (nLength > 0) {
        nBytes = ::WideCharToMultiByte(CP_UTF8, 0, lpszFragment, nLength, NULL, 0, NULL, NULL);
        if (nBytes <= 0) nBytes = 0;
    }
    const size_t F = (size_t)nBytes;
    std::string strHeader = HTMLHeader(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        const size_t H = strHeader.size();
        std::string strNext = HTMLHeader(H, H + P + F + S, H + P, H + P + F);
        const BOOL bStable = strNext.size() == H;
        strHeader = std::move(strNext);
        if (bStable) break;
    }
    const size_t H = strHeader.size();
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, H + P + F + S + 1);
    if (hMem == NULL) return NULL;
    char* p = (char*)::GlobalLock(hMem);
    if (p == NULL) {
        ::GlobalFree(hMem);
        return NULL;
    }
    std::memcpy(p, strHeader.data(), H);
    std::memcpy(p + H, kPrefix, P);
    if (F > 0) ::WideCharToMultiByte(CP_UTF8, 0, lpszFragment, nLength, p + H + P, nBytes, NULL, NULL);
    std::memcpy(p + H + P + F, kSuffix, S);
    p[H + P + F + S] = '\0';
    ::GlobalUnlock(hMem);
    return hMem;
}

// ---------------------------------------------------------------- HTML

// An obvious fault mended: escaping only "<" and ">" of the cells, leaving
// the ampersand and the column names alone, corrupts data (a cell holding
// "&lt;" reads back as "<", a column named "<b>" as markup). The ampersand
// is escaped too, and the column names with the cells, so that what is
// pasted is what the grid holds.
void CRuzaGridClipboard::EscapeHTML(CString& strText) {
    if (wcspbrk(strText, _T("&<>")) == NULL) return;
    // The ampersand first, so that the entities put in are left alone.
    strText.Replace(_T("&"), _T("&amp;"));
    strText.Replace(_T("<"), _T("&lt;"));
    strText.Replace(_T(">"), _T("&gt;"));
}

namespace {

// Appends a finished export to the caller's text: moved in when the text
// is empty, as it mostly is.
void AppendExport(CString& strOut, std::wstring&& text) {
    if (strOut.IsEmpty())
        strOut = CString(std::move(text));
    else
        strOut += CString(std::move(text));
}

// Room for all rows once the first one is written, with half as much again
// for later rows that are longer: the texts grow to tens of megabytes, and
// each regrowth copies all of it.
void ReserveForRows(std::wstring& text, size_t nPerRow, long long nRows) {
    const long long nWanted = (long long)text.size() + (long long)nPerRow * nRows * 3 / 2 + nPerRow;
    if (nWanted > (long long)text.capacity() && nWanted < (1LL << 31)) text.reserve((size_t)nWanted);
}

}  // namespace

void CRuzaGridClipboard::ExportRangeToHTML(CString& strHTML, const CRuzaGridRange& range, DWORD) {
    std::wstring table = L"<TABLE BORDER=1>\r\n <TR>\r\n";
    m_grid.ForEachColumnInRange(range, [&](int nColumn) {
        CString strName = m_grid.GetColumnName(nColumn);
        m_grid.EscapeHTML(strName);
        table += L"  <TH>";
        table += (LPCTSTR)strName;
        table += L"</TH>\r\n";
    });
    table += L"</TR>\r\n";
    CRuzaGridRange n = range;
    n.Normalize();
    const long long nRows = (long long)n.m_nBottom - n.m_nTop + 1;
    long long nRowsDone = 0;
    size_t nRowStart = 0;
    BOOL bAnyCell = FALSE;
    m_grid.ForEachInRange(
        range,
        [&](const CRuzaGridRange&, CRuzaGridRow*) {
            nRowStart = table.size();
            table += L" <TR>\r\n";
            bAnyCell = FALSE;
        },
        [&](CRuzaGridRow*) {
            // A row without cells in the range writes no block.
            if (!bAnyCell) {
                table.resize(nRowStart);
                return;
            }
            table += L" </TR>\r\n";
            if (++nRowsDone == 1) ReserveForRows(table, table.size() - nRowStart, nRows - 1);
        },
        [&](CRuzaGridItem* pItem) {
            AppendHTMLCell(table, pItem);
            bAnyCell = TRUE;
        });
    table += L"</TABLE>\r\n";
    AppendExport(strHTML, std::move(table));
}

void CRuzaGridClipboard::AppendHTMLCell(std::wstring& strCells, CRuzaGridItem* pItem) {
    CString strText = pItem->FormatItem();
    m_grid.EscapeHTML(strText);
    strCells += L"  <TD>";
    strCells += strText.IsEmpty() ? L"&nbsp;" : (LPCTSTR)strText;
    strCells += L"</TD>\r\n";
}

void CRuzaGridClipboard::ExportToHTML(CString& strHTML, DWORD dwFlags) {
    const CRuzaGridRange range(m_grid.m_Columns.GetFirstVisibleColumn(), 0, m_grid.m_Columns.GetLastVisibleColumn(),
                               m_grid.GetTotalRowCount(FALSE) - 1);
    m_grid.ExportRangeToHTML(strHTML, range, dwFlags);
}

void CRuzaGridClipboard::ExportRowToHTML(CRuzaGridRow* pRow, CString& strHTML, DWORD) {
    if (pRow == NULL) return;
    std::wstring cells;
    for (int i = 0; i < pRow->GetItemCount(); ++i)
        if (CRuzaGridItem* pItem = pRow->GetItem(i)) AppendHTMLCell(cells, pItem);
    if (cells.empty()) return;
    std::wstring block = L" <TR>\r\n" + cells + L" </TR>\r\n";
    AppendExport(strHTML, std::move(block));
}

// ---------------------------------------------------------------- text

void CRuzaGridClipboard::QuoteExportText(CString& strText, DWORD dwFlags) {
    if (!(dwFlags & kExportQuoted)) return;
    strText.Replace(_T("\""), _T("\"\""));
    if (wcspbrk(strText, _T(";,\"\n")) != NULL) strText = _T("\"") + strText + _T("\"");
}

CString CRuzaGridClipboard::GetExportSeparator(DWORD dwFlags) {
    if (dwFlags & kExportQuoted) return m_strExportSeparator;
    if (dwFlags & kExportTabs) return CString(_T("\t"));
    return CString();
}

void CRuzaGridClipboard::ExportRangeToText(CString& strText, const CRuzaGridRange& range, DWORD dwFlags) {
    const CString strSeparator = m_grid.GetExportSeparator(dwFlags);
    CRuzaGridRange n = range;
    n.Normalize();
    const long long nRows = (long long)n.m_nBottom - n.m_nTop + 1;
    long long nRowsDone = 0;
    std::wstring text = (LPCTSTR)strText;
    std::wstring row;
    BOOL bFirst = TRUE;
    m_grid.ForEachInRange(
        range, nullptr,
        [&](CRuzaGridRow*) {
            if (!row.empty()) {
                if (!text.empty()) text += L"\r\n";
                text += row;
                if (++nRowsDone == 1) ReserveForRows(text, row.size() + 2, nRows - 1);
            }
            row.clear();
            bFirst = TRUE;
        },
        [&](CRuzaGridItem* pItem) {
            CString strValue = pItem->FormatItem();
            m_grid.QuoteExportText(strValue, dwFlags);
            if (!bFirst) row += (LPCTSTR)strSeparator;
            row += (LPCTSTR)strValue;
            bFirst = FALSE;
        });
    strText = CString(std::move(text));
}

// ---------------------------------------------------------------- the clipboard

HGLOBAL CRuzaGridClipboard::CopyHTMLToClipboard(LPCTSTR lpszHTML, size_t nLength) {
    const UINT cfHTML = ::RegisterClipboardFormat(_T("HTML Format"));
    if (cfHTML == 0 || nLength > (size_t)INT_MAX) return NULL;
    return SetClipboardBlock(cfHTML, GridHTMLBlockOf(lpszHTML, (int)nLength));
}

HGLOBAL CRuzaGridClipboard::CopyTextToClipboard(LPCTSTR lpszText, size_t nLength) {
    if (nLength > (size_t)INT_MAX) return NULL;
    // The clipboard keeps UTF-16LE with its zero.
    return SetClipboardBlock(CF_UNICODETEXT, TavAllocClipboardText(lpszText, (int)nLength));
}

HGLOBAL CRuzaGridClipboard::CopyDataToClipboard(BOOL bCut) {
    m_bCut = bCut;
    if (m_grid.m_pSerializeManager == NULL) return NULL;
    try {
        if (!m_grid.m_pSerializeManager->PrepareDataFromSelection()) return NULL;
        // The block is made as large as the image at once: growing it by
        // steps copies all of it again at each.
        const ULONGLONG nImage = m_grid.m_pSerializeManager->GetSerializedSize();
        const UINT nGrowBytes = nImage < (ULONGLONG)INT_MAX ? std::max<UINT>((UINT)nImage, 4096) : 4096;
        CRuzaGrowingFile<CSharedFile> file(GMEM_MOVEABLE, nGrowBytes);
        if (!m_grid.m_pSerializeManager->WriteToFile(&file)) {
            m_grid.m_pSerializeManager->CleanUp();
            return NULL;
        }
        HGLOBAL hMem = file.Detach();
        HGLOBAL hResult = SetClipboardBlock(m_grid.m_pSerializeManager->GetClipboardFormat(), hMem);
        m_grid.m_pSerializeManager->CleanUp();
        return hResult;
    } catch (CException* e) {
        e->Delete();
    }
    m_grid.m_pSerializeManager->CleanUp();
    return NULL;
}

BOOL CRuzaGridClipboard::GetLastSelectionRange(CRuzaGridRange& range) const {
    if (m_grid.m_selection.IsEmpty()) return FALSE;
    range = m_grid.m_selection.GetLast();
    return TRUE;
}

// Copy leaves the cut flag FALSE, as asked; Cut gets its own answer from
// the clearing that follows. Text and HTML hold the most recent selection
// range only, the private data all of them.
BOOL CRuzaGridClipboard::Copy(DWORD dwFlags) {
    if (!m_grid.IsCopyEnabled()) return FALSE;
    if (dwFlags == (DWORD)-1) dwFlags = kExportHTML | kExportTabs;
    CRuzaGridRange range;
    const BOOL bRange = GetLastSelectionRange(range);
    CString strHTML, strText;
    if (dwFlags & kExportHTML) {
        if (bRange) m_grid.ExportRangeToHTML(strHTML, range, 0);
        if (strHTML.IsEmpty()) return FALSE;
    }
    const DWORD dwTextFlags = dwFlags & (kExportQuoted | kExportTabs);
    if (dwTextFlags != 0) {
        if (bRange) m_grid.ExportRangeToText(strText, range, dwTextFlags);
        if (strText.IsEmpty()) return FALSE;
    }
    if (!OpenEmptyClipboard(m_grid.GetSafeHwnd())) return FALSE;
    BOOL bResult = TRUE;
    if ((dwFlags & kExportHTML) && m_grid.CopyHTMLToClipboard(strHTML, (size_t)strHTML.GetLength()) == NULL)
        bResult = FALSE;
    if (bResult) {
        const CString& strUnicode = dwTextFlags != 0 ? strText : strHTML;
        if ((dwTextFlags != 0 || (dwFlags & kExportHTML)) &&
            m_grid.CopyTextToClipboard(strUnicode, (size_t)strUnicode.GetLength()) == NULL)
            bResult = FALSE;
    }
    if (bResult && m_grid.CopyDataToClipboard(FALSE) == NULL) bResult = FALSE;
    ::CloseClipboard();
    return bResult;
}

BOOL CRuzaGridClipboard::Cut(DWORD dwFlags) {
    if (!m_grid.Copy(dwFlags)) return FALSE;
    if (m_grid.m_pSerializeManager != NULL && m_grid.m_pSerializeManager->m_nFormatType == 1)
        return m_grid.DeleteSelectedRows();
    return m_grid.ClearSelection(FALSE);
}

BOOL CRuzaGridClipboard::CopyHTML() {
    CString strHTML;
    CRuzaGridRange range;
    if (GetLastSelectionRange(range))
        m_grid.ExportRangeToHTML(strHTML, range, 0);
    else
        m_grid.ExportToHTML(strHTML, 0);
    if (strHTML.IsEmpty()) return FALSE;
    if (!OpenEmptyClipboard(m_grid.GetSafeHwnd())) return FALSE;
    const BOOL bResult = m_grid.CopyHTMLToClipboard(strHTML, (size_t)strHTML.GetLength()) != NULL &&
                         m_grid.CopyTextToClipboard(strHTML, (size_t)strHTML.GetLength()) != NULL;
    ::CloseClipboard();
    return bResult;
}

BOOL CRuzaGridClipboard::Paste() {
    CRuzaGridRow* pRow = m_grid.GetCurSel();
    if (m_grid.m_bReadOnly || (pRow != NULL && pRow->IsInPlaceEditing())) return FALSE;
    COleDataObject data;
    if (!data.AttachClipboard()) return FALSE;
    CRuzaGridItemID id = m_grid.GetCurSelItemID();
    if (id.m_nRow < 0) id.m_nRow = 0;
    if (id.m_nColumn < 0 || m_grid.m_bWholeRowSel) id.m_nColumn = 0;
    return m_grid.PasteFromDataObject(&data, id.m_nRow, id.m_nColumn, TRUE);
}

BOOL CRuzaGridClipboard::PasteFromDataObject(COleDataObject* pDataObject, int nRow, int nColumn, BOOL bUpdateNow) {
    if (m_grid.m_pSerializeManager == NULL || m_grid.m_bReadOnly || pDataObject == NULL) return FALSE;
    const CLIPFORMAT cf = m_grid.m_pSerializeManager->GetClipboardFormat();
    if (!pDataObject->IsDataAvailable(cf)) return FALSE;
    const CRect rectFrame = m_grid.CalcSelectionFrame();
    const std::vector<CRuzaGridRange> ranges = m_grid.m_selection.CopyRanges();

    CFile* pFile = pDataObject->GetFileData(cf);
    if (pFile == NULL) return FALSE;
    const CRuzaGridItemID target(nRow, nColumn);
    const BOOL bCanPaste =
        m_grid.m_pSerializeManager->ReadFromFile(pFile) && m_grid.m_pSerializeManager->CanPaste(target, m_bCut);
    delete pFile;
    if (!bCanPaste) {
        m_grid.m_pSerializeManager->CleanUp();
        return FALSE;
    }
    const CRuzaWindowGuard guard(&m_grid);
    const BOOL bResult = m_grid.m_pSerializeManager->Paste(target, m_bCut);
    if (!guard.IsAlive()) return bResult;
    m_grid.m_pSerializeManager->CleanUp();
    if (m_grid.GetSafeHwnd() != NULL) {
        m_grid.InvalidateRect(rectFrame, TRUE);
        for (const CRuzaGridRange& r : ranges)
            if (r.m_nLeft >= 0 && r.m_nTop >= 0 && r.m_nRight >= 0 && r.m_nBottom >= 0)
                m_grid.InvalidateRect(m_grid.GetRangeRect(r, TRUE), TRUE);
        if (bUpdateNow) m_grid.UpdateWindow();
    }
    return bResult;
}

BOOL CRuzaGridClipboard::ClearSelection(BOOL bQuery) {
    CRuzaGridRow* pRow = m_grid.GetCurSel();
    if (m_grid.m_bReadOnly || (pRow != NULL && pRow->IsInPlaceEditing())) return FALSE;
    // Copies: clearing tells the owner, which may change the selection.
    const std::vector<CRuzaGridRange> ranges = m_grid.m_selection.CopyRanges();
    if (ranges.empty()) return FALSE;
    const CRuzaWindowGuard guard(&m_grid);
    BOOL bAsked = FALSE;
    BOOL bResult = TRUE;
    for (const CRuzaGridRange& r : ranges) {
        if (!m_grid.ClearRange(r, FALSE, bQuery, &bAsked)) {
            bResult = FALSE;
            break;
        }
        if (!guard.IsAlive()) return FALSE;
    }
    if (m_grid.GetSafeHwnd() != NULL) m_grid.UpdateWindow();
    return bResult;
}

BOOL CRuzaGridClipboard::DeleteSelectedRows() {
    CRuzaGridRow* pRow = m_grid.GetCurSel();
    if (m_grid.m_pSerializeManager == NULL || m_grid.m_bReadOnly || (pRow != NULL && pRow->IsInPlaceEditing()))
        return FALSE;
    return m_grid.DoRemoveSelectedRows() > 0;
}

// ---------------------------------------------------------------- enabling and confirmations

BOOL CRuzaGridClipboard::IsCutEnabled() {
    return m_grid.m_pSerializeManager != NULL && !m_grid.m_bReadOnly && m_grid.m_idActive.IsValid();
}
BOOL CRuzaGridClipboard::IsCopyEnabled() { return m_grid.m_pSerializeManager != NULL && m_grid.m_idActive.IsValid(); }
BOOL CRuzaGridClipboard::IsPasteEnabled() {
    return m_grid.m_pSerializeManager != NULL && !m_grid.m_bReadOnly &&
           ::IsClipboardFormatAvailable(m_grid.m_pSerializeManager->GetClipboardFormat());
}
BOOL CRuzaGridClipboard::IsClearEnabled() { return !m_grid.m_bReadOnly && m_grid.m_idActive.IsValid(); }
BOOL CRuzaGridClipboard::IsClearEnabled(BOOL) { return m_grid.IsClearEnabled(); }

BOOL CRuzaGridClipboard::ConfirmClearItems(CRuzaGridItem*) {
    CString strText;
    {
        CRuzaLocalResource scope;
        strText.LoadString(IDS_RUZA_GRID_CONFIRM_CLEAR);
    }
    return ::MessageBox(m_grid.GetSafeHwnd(), strText, NULL, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

BOOL CRuzaGridClipboard::ConfirmReplaceItems(CRuzaGridItem*) {
    CString strText;
    {
        CRuzaLocalResource scope;
        strText.LoadString(IDS_RUZA_GRID_CONFIRM_REPLACE);
    }
    return ::MessageBox(m_grid.GetSafeHwnd(), strText, NULL, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}
