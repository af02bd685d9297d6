// The grid's saved column layout: the operations hand their work to the
// serialisation part (RuzaGridSerialization.cpp).
#include "ui/grid/RuzaGridCtrl.h"

BOOL CRuzaGridCtrl::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    return m_serialization.SaveState(lpszProfileName, nIndex, uiID);
}

BOOL CRuzaGridCtrl::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    return m_serialization.LoadState(lpszProfileName, nIndex, uiID);
}
