// The grid's export and clipboard operations: each hands its work to the
// clipboard part (RuzaGridClipboard.cpp), which asks the grid back through
// these, so that a grid overriding one of them is still heard.
#include "ui/grid/RuzaGridCtrl.h"

// The text is changed in place. This and the methods below must not be called back by the
// m_clipboard method of the same name, or the two would call each other without end. An override
// can call the base method to get the default work.
void CRuzaGridCtrl::EscapeHTML(CString& strText) { m_clipboard.EscapeHTML(strText); }

// The void exports deliver their result through the string reference, and the flags are handed on
// unchanged.
void CRuzaGridCtrl::ExportRangeToHTML(CString& strHTML, const CRuzaGridRange& range, DWORD dwFlags) {
    m_clipboard.ExportRangeToHTML(strHTML, range, dwFlags);
}

void CRuzaGridCtrl::ExportToHTML(CString& strHTML, DWORD dwFlags) { m_clipboard.ExportToHTML(strHTML, dwFlags); }

void CRuzaGridCtrl::ExportRowToHTML(CRuzaGridRow* pRow, CString& strHTML, DWORD dwFlags) {
    m_clipboard.ExportRowToHTML(pRow, strHTML, dwFlags);
}

void CRuzaGridCtrl::QuoteExportText(CString& strText, DWORD dwFlags) { m_clipboard.QuoteExportText(strText, dwFlags); }
CString CRuzaGridCtrl::GetExportSeparator(DWORD dwFlags) { return m_clipboard.GetExportSeparator(dwFlags); }

void CRuzaGridCtrl::ExportRangeToText(CString& strText, const CRuzaGridRange& range, DWORD dwFlags) {
    m_clipboard.ExportRangeToText(strText, range, dwFlags);
}

// The length travels beside the pointer and nothing here measures the text. The handle is returned
// as received: this layer neither locks nor frees it.
HGLOBAL CRuzaGridCtrl::CopyHTMLToClipboard(LPCTSTR lpszHTML, size_t nLength) {
    return m_clipboard.CopyHTMLToClipboard(lpszHTML, nLength);
}

HGLOBAL CRuzaGridCtrl::CopyTextToClipboard(LPCTSTR lpszText, size_t nLength) {
    return m_clipboard.CopyTextToClipboard(lpszText, nLength);
}

HGLOBAL CRuzaGridCtrl::CopyDataToClipboard(BOOL bCut) { return m_clipboard.CopyDataToClipboard(bCut); }
BOOL CRuzaGridCtrl::Copy(DWORD dwFlags) { return m_clipboard.Copy(dwFlags); }
BOOL CRuzaGridCtrl::Cut(DWORD dwFlags) { return m_clipboard.Cut(dwFlags); }
BOOL CRuzaGridCtrl::CopyHTML() { return m_clipboard.CopyHTML(); }
BOOL CRuzaGridCtrl::Paste() { return m_clipboard.Paste(); }

// The target cell and the update flag are passed on unchecked, so any range check has to happen in
// m_clipboard.
BOOL CRuzaGridCtrl::PasteFromDataObject(COleDataObject* pDataObject, int nRow, int nColumn, BOOL bUpdateNow) {
    return m_clipboard.PasteFromDataObject(pDataObject, nRow, nColumn, bUpdateNow);
}

BOOL CRuzaGridCtrl::ClearSelection(BOOL bQuery) { return m_clipboard.ClearSelection(bQuery); }
BOOL CRuzaGridCtrl::DeleteSelectedRows() { return m_clipboard.DeleteSelectedRows(); }
BOOL CRuzaGridCtrl::IsCutEnabled() { return m_clipboard.IsCutEnabled(); }
BOOL CRuzaGridCtrl::IsCopyEnabled() { return m_clipboard.IsCopyEnabled(); }
BOOL CRuzaGridCtrl::IsPasteEnabled() { return m_clipboard.IsPasteEnabled(); }
BOOL CRuzaGridCtrl::IsClearEnabled() { return m_clipboard.IsClearEnabled(); }
// An overload of the method above. A derived grid that declares only one of the two hides the
// other from calls made through its own type.
BOOL CRuzaGridCtrl::IsClearEnabled(BOOL bQuery) { return m_clipboard.IsClearEnabled(bQuery); }
// The item is passed on as it comes, including null, and the BOOL answer goes back unchanged.
BOOL CRuzaGridCtrl::ConfirmClearItems(CRuzaGridItem* pItem) { return m_clipboard.ConfirmClearItems(pItem); }
BOOL CRuzaGridCtrl::ConfirmReplaceItems(CRuzaGridItem* pItem) { return m_clipboard.ConfirmReplaceItems(pItem); }
