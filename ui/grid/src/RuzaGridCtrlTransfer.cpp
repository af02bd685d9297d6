// Finding and the saved layout. Still to come: until then
// these refuse or do nothing. (Drag and drop, the clipboard and export are
// in RuzaGridCtrlDrag.cpp and RuzaGridCtrlClipboard.cpp.)
#include "ui/grid/RuzaGridCtrl.h"

BOOL CRuzaGridCtrl::LoadState(LPCTSTR, int, UINT) { return FALSE; }
BOOL CRuzaGridCtrl::SaveState(LPCTSTR, int, UINT) { return FALSE; }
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
