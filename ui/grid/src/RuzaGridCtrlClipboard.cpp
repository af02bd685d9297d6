// Export of cell ranges as text and as an HTML table, and their exchange
// through the clipboard: Unicode text, the "HTML Format" block and the
// serialize manager's private data, which is the one form read back.
#include "ui/grid/RuzaGridCtrl.h"

#include "afx/oledataobject.h"
#include "core/codepage.h"
#include "core/file.h"
#include "res/ruza_grid.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridSerializeManager.h"
#include "user/clipboard.h"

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

// The wide text as UTF-8, its length exactly (no terminating zero).
std::string ToUTF8(LPCTSTR lpsz, int nLength) {
    if (nLength <= 0) return std::string();
    const int nBytes = ::WideCharToMultiByte(CP_UTF8, 0, lpsz, nLength, NULL, 0, NULL, NULL);
    if (nBytes <= 0) return std::string();
    std::string out((size_t)nBytes, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, lpsz, nLength, &out[0], nBytes, NULL, NULL);
    return out;
}

std::string HTMLHeader(size_t nStartHTML, size_t nEndHTML, size_t nStartFragment, size_t nEndFragment) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer),
                  "Version:0.9\r\nStartHTML:%zu\r\nEndHTML:%zu\r\nStartFragment:%zu\r\nEndFragment:%zu\r\n",
                  nStartHTML, nEndHTML, nStartFragment, nEndFragment);
    return buffer;
}

// A moveable block of the bytes, or NULL when memory runs out.
HGLOBAL BlockOf(const std::string& bytes) {
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
    if (hMem == NULL) return NULL;
    void* p = ::GlobalLock(hMem);
    if (p == NULL) {
        ::GlobalFree(hMem);
        return NULL;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    ::GlobalUnlock(hMem);
    return hMem;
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
// suffix and a zero byte. The header gives byte offsets into the block and
// its own length depends on their digits: it is written again until its
// length no longer changes (the length guessed from digit counts alone is
// a byte short when an offset crosses a power of ten).
std::string BuildGridHTMLBlock(LPCTSTR lpszFragment, int nLength) {
    const std::string strPrefix = "<HTML>\r\n<BODY>\r\n<!--StartFragment -->\r\n";
    const std::string strSuffix = "<!--EndFragment -->\r\n</BODY>\r\n</HTML>\r\n";
    const std::string strFragment = ToUTF8(lpszFragment, nLength);
    const size_t P = strPrefix.size(), F = strFragment.size(), S = strSuffix.size();
    std::string strHeader = HTMLHeader(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        const size_t H = strHeader.size();
        std::string strNext = HTMLHeader(H, H + P + F + S, H + P, H + P + F);
        const BOOL bStable = strNext.size() == H;
        strHeader = std::move(strNext);
        if (bStable) break;
    }
    std::string block;
    block.reserve(strHeader.size() + P + F + S + 1);
    block += strHeader;
    block += strPrefix;
    block += strFragment;
    block += strSuffix;
    block += '\0';
    return block;
}

// ---------------------------------------------------------------- HTML

void CRuzaGridCtrl::EscapeHTML(CString& strText) {
    // The ampersand first, so that the entities put in are left alone.
    strText.Replace(_T("&"), _T("&amp;"));
    strText.Replace(_T("<"), _T("&lt;"));
    strText.Replace(_T(">"), _T("&gt;"));
}

void CRuzaGridCtrl::ExportRangeToHTML(CString& strHTML, const CRuzaGridRange& range, DWORD) {
    CString strTable;
    strTable += _T("<TABLE BORDER=1>");
    strTable += kLineEnd;
    strTable += kIndent;
    strTable += _T("<TR>");
    strTable += kLineEnd;
    ForEachColumnInRange(range, [&](int nColumn) {
        CString strName = GetColumnName(nColumn);
        EscapeHTML(strName);
        strTable += kIndent;
        strTable += kIndent;
        strTable += _T("<TH>") + strName + _T("</TH>");
        strTable += kLineEnd;
    });
    strTable += _T("</TR>");
    strTable += kLineEnd;
    CString strCells;
    ForEachInRange(
        range, [&](const CRuzaGridRange&, CRuzaGridRow*) { strCells.Empty(); },
        [&](CRuzaGridRow*) {
            if (strCells.IsEmpty()) return;
            strTable += kIndent;
            strTable += _T("<TR>");
            strTable += kLineEnd;
            strTable += strCells;
            strTable += kIndent;
            strTable += _T("</TR>");
            strTable += kLineEnd;
        },
        [&](CRuzaGridItem* pItem) { AppendHTMLCell(strCells, pItem); });
    strTable += _T("</TABLE>");
    strTable += kLineEnd;
    strHTML += strTable;
}

void CRuzaGridCtrl::AppendHTMLCell(CString& strCells, CRuzaGridItem* pItem) {
    CString strText = pItem->FormatItem();
    EscapeHTML(strText);
    if (strText.IsEmpty()) strText = _T("&nbsp;");
    strCells += kIndent;
    strCells += kIndent;
    strCells += _T("<TD>") + strText + _T("</TD>");
    strCells += kLineEnd;
}

void CRuzaGridCtrl::ExportToHTML(CString& strHTML, DWORD dwFlags) {
    const CRuzaGridRange range(m_Columns.GetFirstVisibleColumn(), 0, m_Columns.GetLastVisibleColumn(),
                               GetTotalRowCount(FALSE) - 1);
    ExportRangeToHTML(strHTML, range, dwFlags);
}

void CRuzaGridCtrl::ExportRowToHTML(CRuzaGridRow* pRow, CString& strHTML, DWORD) {
    if (pRow == NULL) return;
    CString strCells;
    for (int i = 0; i < pRow->GetItemCount(); ++i)
        if (CRuzaGridItem* pItem = pRow->GetItem(i)) AppendHTMLCell(strCells, pItem);
    if (strCells.IsEmpty()) return;
    strHTML += kIndent;
    strHTML += _T("<TR>");
    strHTML += kLineEnd;
    strHTML += strCells;
    strHTML += kIndent;
    strHTML += _T("</TR>");
    strHTML += kLineEnd;
}

// ---------------------------------------------------------------- text

void CRuzaGridCtrl::QuoteExportText(CString& strText, DWORD dwFlags) {
    if (!(dwFlags & kExportQuoted)) return;
    strText.Replace(_T("\""), _T("\"\""));
    if (wcspbrk(strText, _T(";,\"\n")) != NULL) strText = _T("\"") + strText + _T("\"");
}

CString CRuzaGridCtrl::GetExportSeparator(DWORD dwFlags) {
    if (dwFlags & kExportQuoted) return m_strExportSeparator;
    if (dwFlags & kExportTabs) return CString(_T("\t"));
    return CString();
}

void CRuzaGridCtrl::ExportRangeToText(CString& strText, const CRuzaGridRange& range, DWORD dwFlags) {
    const CString strSeparator = GetExportSeparator(dwFlags);
    CString strRow;
    BOOL bFirst = TRUE;
    ForEachInRange(
        range, nullptr,
        [&](CRuzaGridRow*) {
            if (!strRow.IsEmpty()) {
                if (!strText.IsEmpty()) strText += kLineEnd;
                strText += strRow;
            }
            strRow.Empty();
            bFirst = TRUE;
        },
        [&](CRuzaGridItem* pItem) {
            CString strValue = pItem->FormatItem();
            QuoteExportText(strValue, dwFlags);
            if (!bFirst) strRow += strSeparator;
            strRow += strValue;
            bFirst = FALSE;
        });
}

// ---------------------------------------------------------------- the clipboard

HGLOBAL CRuzaGridCtrl::CopyHTMLToClipboard(LPCTSTR lpszHTML, size_t nLength) {
    const UINT cfHTML = ::RegisterClipboardFormat(_T("HTML Format"));
    if (cfHTML == 0 || nLength > (size_t)INT_MAX) return NULL;
    return SetClipboardBlock(cfHTML, BlockOf(BuildGridHTMLBlock(lpszHTML, (int)nLength)));
}

HGLOBAL CRuzaGridCtrl::CopyTextToClipboard(LPCTSTR lpszText, size_t nLength) {
    if (nLength > (size_t)INT_MAX) return NULL;
    // The clipboard keeps UTF-16LE with its zero.
    return SetClipboardBlock(CF_UNICODETEXT, TavAllocClipboardText(lpszText, (int)nLength));
}

HGLOBAL CRuzaGridCtrl::CopyDataToClipboard(BOOL bCut) {
    m_bCut = bCut;
    if (m_pSerializeManager == NULL) return NULL;
    try {
        if (!m_pSerializeManager->PrepareDataFromSelection()) return NULL;
        CSharedFile file(GMEM_MOVEABLE, 4096);
        if (!m_pSerializeManager->WriteToFile(&file)) {
            m_pSerializeManager->CleanUp();
            return NULL;
        }
        HGLOBAL hMem = file.Detach();
        HGLOBAL hResult = SetClipboardBlock(m_pSerializeManager->GetClipboardFormat(), hMem);
        m_pSerializeManager->CleanUp();
        return hResult;
    } catch (CException* e) {
        e->Delete();
    }
    m_pSerializeManager->CleanUp();
    return NULL;
}

BOOL CRuzaGridCtrl::GetLastSelectionRange(CRuzaGridRange& range) const {
    if (m_lstSel.IsEmpty() || m_lstSel.GetTail() == NULL) return FALSE;
    range = *m_lstSel.GetTail();
    return TRUE;
}

// Copy leaves the cut flag FALSE, as asked; Cut gets its own answer from
// the clearing that follows. Text and HTML hold the most recent selection
// range only, the private data all of them.
BOOL CRuzaGridCtrl::Copy(DWORD dwFlags) {
    if (!IsCopyEnabled()) return FALSE;
    if (dwFlags == (DWORD)-1) dwFlags = kExportHTML | kExportTabs;
    CRuzaGridRange range;
    const BOOL bRange = GetLastSelectionRange(range);
    CString strHTML, strText;
    if (dwFlags & kExportHTML) {
        if (bRange) ExportRangeToHTML(strHTML, range, 0);
        if (strHTML.IsEmpty()) return FALSE;
    }
    const DWORD dwTextFlags = dwFlags & (kExportQuoted | kExportTabs);
    if (dwTextFlags != 0) {
        if (bRange) ExportRangeToText(strText, range, dwTextFlags);
        if (strText.IsEmpty()) return FALSE;
    }
    if (!OpenEmptyClipboard(GetSafeHwnd())) return FALSE;
    BOOL bResult = TRUE;
    if ((dwFlags & kExportHTML) && CopyHTMLToClipboard(strHTML, (size_t)strHTML.GetLength()) == NULL) bResult = FALSE;
    if (bResult) {
        const CString& strUnicode = dwTextFlags != 0 ? strText : strHTML;
        if ((dwTextFlags != 0 || (dwFlags & kExportHTML)) &&
            CopyTextToClipboard(strUnicode, (size_t)strUnicode.GetLength()) == NULL)
            bResult = FALSE;
    }
    if (bResult && CopyDataToClipboard(FALSE) == NULL) bResult = FALSE;
    ::CloseClipboard();
    return bResult;
}

BOOL CRuzaGridCtrl::Cut(DWORD dwFlags) {
    if (!Copy(dwFlags)) return FALSE;
    if (m_pSerializeManager != NULL && m_pSerializeManager->m_nFormatType == 1) return DeleteSelectedRows();
    return ClearSelection(FALSE);
}

BOOL CRuzaGridCtrl::CopyHTML() {
    CString strHTML;
    CRuzaGridRange range;
    if (GetLastSelectionRange(range))
        ExportRangeToHTML(strHTML, range, 0);
    else
        ExportToHTML(strHTML, 0);
    if (strHTML.IsEmpty()) return FALSE;
    if (!OpenEmptyClipboard(GetSafeHwnd())) return FALSE;
    const BOOL bResult = CopyHTMLToClipboard(strHTML, (size_t)strHTML.GetLength()) != NULL &&
                         CopyTextToClipboard(strHTML, (size_t)strHTML.GetLength()) != NULL;
    ::CloseClipboard();
    return bResult;
}

BOOL CRuzaGridCtrl::Paste() {
    CRuzaGridRow* pRow = GetCurSel();
    if (m_bReadOnly || (pRow != NULL && pRow->m_bEditing)) return FALSE;
    COleDataObject data;
    if (!data.AttachClipboard()) return FALSE;
    CRuzaGridItemID id = GetCurSelItemID();
    if (id.m_nRow < 0) id.m_nRow = 0;
    if (id.m_nColumn < 0 || m_bWholeRowSel) id.m_nColumn = 0;
    return PasteFromDataObject(&data, id.m_nRow, id.m_nColumn, TRUE);
}

BOOL CRuzaGridCtrl::PasteFromDataObject(COleDataObject* pDataObject, int nRow, int nColumn, BOOL bUpdateNow) {
    if (m_pSerializeManager == NULL || m_bReadOnly || pDataObject == NULL) return FALSE;
    const CLIPFORMAT cf = m_pSerializeManager->GetClipboardFormat();
    if (!pDataObject->IsDataAvailable(cf)) return FALSE;
    const CRect rectFrame = CalcSelectionFrame();
    std::vector<CRuzaGridRange> ranges;
    for (POSITION pos = m_lstSel.GetHeadPosition(); pos != NULL;) ranges.push_back(*m_lstSel.GetNext(pos));

    CFile* pFile = pDataObject->GetFileData(cf);
    if (pFile == NULL) return FALSE;
    const CRuzaGridItemID target(nRow, nColumn);
    const BOOL bCanPaste = m_pSerializeManager->ReadFromFile(pFile) && m_pSerializeManager->CanPaste(target, m_bCut);
    delete pFile;
    if (!bCanPaste) {
        m_pSerializeManager->CleanUp();
        return FALSE;
    }
    const CRuzaWindowGuard guard(this);
    const BOOL bResult = m_pSerializeManager->Paste(target, m_bCut);
    if (!guard.IsAlive()) return bResult;
    m_pSerializeManager->CleanUp();
    if (GetSafeHwnd() != NULL) {
        InvalidateRect(rectFrame, TRUE);
        for (const CRuzaGridRange& r : ranges)
            if (r.m_nLeft >= 0 && r.m_nTop >= 0 && r.m_nRight >= 0 && r.m_nBottom >= 0)
                InvalidateRect(GetRangeRect(r, TRUE), TRUE);
        if (bUpdateNow) UpdateWindow();
    }
    return bResult;
}

BOOL CRuzaGridCtrl::ClearSelection(BOOL bQuery) {
    CRuzaGridRow* pRow = GetCurSel();
    if (m_bReadOnly || (pRow != NULL && pRow->m_bEditing)) return FALSE;
    // Copies: clearing tells the owner, which may change the selection.
    std::vector<CRuzaGridRange> ranges;
    for (POSITION pos = m_lstSel.GetHeadPosition(); pos != NULL;) ranges.push_back(*m_lstSel.GetNext(pos));
    if (ranges.empty()) return FALSE;
    const CRuzaWindowGuard guard(this);
    BOOL bAsked = FALSE;
    BOOL bResult = TRUE;
    for (const CRuzaGridRange& r : ranges) {
        if (!ClearRange(r, FALSE, bQuery, &bAsked)) {
            bResult = FALSE;
            break;
        }
        if (!guard.IsAlive()) return FALSE;
    }
    if (GetSafeHwnd() != NULL) UpdateWindow();
    return bResult;
}

BOOL CRuzaGridCtrl::DeleteSelectedRows() {
    CRuzaGridRow* pRow = GetCurSel();
    if (m_pSerializeManager == NULL || m_bReadOnly || (pRow != NULL && pRow->m_bEditing)) return FALSE;
    return DoRemoveSelectedRows() > 0;
}

// ---------------------------------------------------------------- enabling and confirmations

BOOL CRuzaGridCtrl::IsCutEnabled() { return m_pSerializeManager != NULL && !m_bReadOnly && m_idActive.IsValid(); }
BOOL CRuzaGridCtrl::IsCopyEnabled() { return m_pSerializeManager != NULL && m_idActive.IsValid(); }
BOOL CRuzaGridCtrl::IsPasteEnabled() {
    return m_pSerializeManager != NULL && !m_bReadOnly &&
           ::IsClipboardFormatAvailable(m_pSerializeManager->GetClipboardFormat());
}
BOOL CRuzaGridCtrl::IsClearEnabled() { return !m_bReadOnly && m_idActive.IsValid(); }
BOOL CRuzaGridCtrl::IsClearEnabled(BOOL) { return IsClearEnabled(); }

BOOL CRuzaGridCtrl::ConfirmClearItems(CRuzaGridItem*) {
    CString strText;
    {
        CRuzaLocalResource scope;
        strText.LoadString(IDS_RUZA_GRID_CONFIRM_CLEAR);
    }
    return ::MessageBox(GetSafeHwnd(), strText, NULL, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

BOOL CRuzaGridCtrl::ConfirmReplaceItems(CRuzaGridItem*) {
    CString strText;
    {
        CRuzaLocalResource scope;
        strText.LoadString(IDS_RUZA_GRID_CONFIRM_REPLACE);
    }
    return ::MessageBox(GetSafeHwnd(), strText, NULL, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}
