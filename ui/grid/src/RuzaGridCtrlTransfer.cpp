// The saved layout. Still to come: until then
// these refuse or do nothing. (Drag and drop, the clipboard and export are
// in RuzaGridCtrlDrag.cpp and RuzaGridCtrlClipboard.cpp.)
#include "ui/grid/RuzaGridCtrl.h"

BOOL CRuzaGridCtrl::LoadState(LPCTSTR, int, UINT) { return FALSE; }
BOOL CRuzaGridCtrl::SaveState(LPCTSTR, int, UINT) { return FALSE; }
