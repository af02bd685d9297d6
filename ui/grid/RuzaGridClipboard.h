// The grid's clipboard, a part the grid holds: cell ranges exported as text
// and as an HTML table, copied, cut and pasted through the clipboard, and
// the selection cleared. The grid's operations of the same names hand their
// work to it; it asks the grid back through the grid's own operations, so
// that a grid overriding one of them is still heard.
#pragma once

#include "core/core.h"
#include "core/cstring.h"

#include <string>

class COleDataObject;
class CRuzaGridCtrl;
class CRuzaGridItem;
class CRuzaGridRange;
class CRuzaGridRow;

class CRuzaGridClipboard {
public:
    explicit CRuzaGridClipboard(CRuzaGridCtrl& grid) : m_grid(grid) {}
    CRuzaGridClipboard(const CRuzaGridClipboard&) = delete;
    CRuzaGridClipboard& operator=(const CRuzaGridClipboard&) = delete;

    // The work of the grid's operations of the same names.
    void ExportRangeToHTML(CString& strHTML, const CRuzaGridRange& range, DWORD dwFlags);
    void ExportToHTML(CString& strHTML, DWORD dwFlags);
    void ExportRowToHTML(CRuzaGridRow* pRow, CString& strHTML, DWORD dwFlags);
    void EscapeHTML(CString& strText);
    void ExportRangeToText(CString& strText, const CRuzaGridRange& range, DWORD dwFlags);
    void QuoteExportText(CString& strText, DWORD dwFlags);
    CString GetExportSeparator(DWORD dwFlags);
    HGLOBAL CopyHTMLToClipboard(LPCTSTR lpszHTML, size_t nLength);
    HGLOBAL CopyTextToClipboard(LPCTSTR lpszText, size_t nLength);
    HGLOBAL CopyDataToClipboard(BOOL bCut);
    BOOL Cut(DWORD dwFlags);
    BOOL Copy(DWORD dwFlags);
    BOOL CopyHTML();
    BOOL Paste();
    BOOL PasteFromDataObject(COleDataObject* pDataObject, int nRow, int nColumn, BOOL bUpdateNow);
    BOOL ClearSelection(BOOL bQuery);
    BOOL DeleteSelectedRows();
    BOOL IsCutEnabled();
    BOOL IsCopyEnabled();
    BOOL IsPasteEnabled();
    BOOL IsClearEnabled();
    BOOL IsClearEnabled(BOOL bQuery);
    BOOL ConfirmClearItems(CRuzaGridItem* pItem);
    BOOL ConfirmReplaceItems(CRuzaGridItem* pItem);

private:
    // The most recent selection range; FALSE when nothing is selected.
    BOOL GetLastSelectionRange(CRuzaGridRange& range) const;
    void AppendHTMLCell(std::wstring& strCells, CRuzaGridItem* pItem);

    CRuzaGridCtrl& m_grid;
    BOOL m_bCut = FALSE;             // passed to the serialize manager on paste
    CString m_strExportSeparator;    // between quoted values

    friend class CRuzaGridCtrl;  // its settings set these
    friend class CRuzaGridCtrlTestPeer;
};
