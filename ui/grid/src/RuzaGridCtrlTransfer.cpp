// Moving cells in and out of the grid: drag and drop, the clipboard,
// export, finding, the saved layout and virtual mode. Still to come: until
// then these refuse or do nothing.
#include "ui/grid/RuzaGridCtrl.h"

DROPEFFECT CRuzaGridCtrl::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void CRuzaGridCtrl::OnDragLeave() {}
DROPEFFECT CRuzaGridCtrl::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL CRuzaGridCtrl::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT CRuzaGridCtrl::OnDragScroll(DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL CRuzaGridCtrl::SetDragStartPoint(CPoint) { return TRUE; }
BOOL CRuzaGridCtrl::DragItems(CPoint) { return FALSE; }
void CRuzaGridCtrl::StopDragItems() {}
void CRuzaGridCtrl::ResetDropRect() {}
BOOL CRuzaGridCtrl::DoDragOver(COleDataObject*, DWORD, CPoint) { return FALSE; }
BOOL CRuzaGridCtrl::DoDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
BOOL CRuzaGridCtrl::LoadState(LPCTSTR, int, UINT) { return FALSE; }
BOOL CRuzaGridCtrl::SaveState(LPCTSTR, int, UINT) { return FALSE; }
void CRuzaGridCtrl::ExportRangeToHTML(CString& strHTML, const CRuzaGridRange&, DWORD) { strHTML.Empty(); }
void CRuzaGridCtrl::ExportToHTML(CString& strHTML, DWORD) { strHTML.Empty(); }
void CRuzaGridCtrl::ExportRowToHTML(CRuzaGridRow*, CString& strHTML, DWORD) { strHTML.Empty(); }
void CRuzaGridCtrl::EscapeHTML(CString&) {}
void CRuzaGridCtrl::ExportRangeToText(CString& strText, const CRuzaGridRange&, DWORD) { strText.Empty(); }
void CRuzaGridCtrl::QuoteExportText(CString&, DWORD) {}
CString CRuzaGridCtrl::GetExportSeparator(DWORD) { return m_strExportSeparator; }
BOOL CRuzaGridCtrl::Cut(DWORD) { return FALSE; }
BOOL CRuzaGridCtrl::Copy(DWORD) { return FALSE; }
BOOL CRuzaGridCtrl::Paste() { return FALSE; }
BOOL CRuzaGridCtrl::ClearSelection(BOOL) { return FALSE; }
BOOL CRuzaGridCtrl::DeleteSelectedRows() { return FALSE; }
BOOL CRuzaGridCtrl::IsCutEnabled() { return FALSE; }
BOOL CRuzaGridCtrl::IsCopyEnabled() { return FALSE; }
BOOL CRuzaGridCtrl::IsPasteEnabled() { return FALSE; }
BOOL CRuzaGridCtrl::IsClearEnabled() { return FALSE; }
BOOL CRuzaGridCtrl::IsClearEnabled(BOOL) { return FALSE; }
BOOL CRuzaGridCtrl::ConfirmClearItems(CRuzaGridItem*) { return FALSE; }
BOOL CRuzaGridCtrl::ConfirmReplaceItems(CRuzaGridItem*) { return FALSE; }
BOOL CRuzaGridCtrl::CopyHTML() { return FALSE; }
BOOL CRuzaGridCtrl::ShowFindDialog(BOOL) { return FALSE; }
BOOL CRuzaGridCtrl::FindText(const CString&, DWORD, DWORD) { return FALSE; }
void CRuzaGridCtrl::OnTextNotFound(LPCTSTR) {}
void CRuzaGridCtrl::OnTextFound(LPCTSTR, int, int) {}
BOOL CRuzaGridCtrl::FindItem(CRuzaGridItemID&, CRuzaGridRow*, int, RUZA_GRID_FIND_PARAMS&) { return FALSE; }
CRuzaGridItem* CRuzaGridCtrl::FindInRow(CRuzaGridRow*, int&, int, RUZA_GRID_FIND_PARAMS&) { return NULL; }
CRuzaGridItem* CRuzaGridCtrl::FindInColumn(int, int&, int, RUZA_GRID_FIND_PARAMS&) { return NULL; }
BOOL CRuzaGridCtrl::IsItemTextMatch(CRuzaGridItem*, RUZA_GRID_FIND_PARAMS&) { return FALSE; }
BOOL CRuzaGridCtrl::IsRowTextMatch(CRuzaGridRow*, int*, int, RUZA_GRID_FIND_PARAMS&) { return FALSE; }
RUZA_GRID_FIND_PARAMS& CRuzaGridCtrl::InitFindParams(RUZA_GRID_FIND_PARAMS& params, DWORD, DWORD) { return params; }
BOOL CRuzaGridCtrl::SendDispInfo(RUZA_GRID_DISPINFO&) { return FALSE; }
CRuzaGridRow* CRuzaGridCtrl::CreateVirtualRow(int) { return NULL; }
CRuzaGridRow* CRuzaGridCtrl::CreateVirtualRowObject(RUZA_GRID_DISPINFO&) { return NULL; }
CRuzaGridItem* CRuzaGridCtrl::GetVirtualItemValue(RUZA_GRID_DISPINFO&) { return NULL; }
