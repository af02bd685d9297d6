#include "ui/toolbars/RuzaAcceleratorManager.h"

#include "afx/docview.h"

#include <vector>

CString CRuzaAcceleratorManager::FormatKeys(const ACCEL& accel) {
    CString strKeys;
    if (accel.fVirt & FCONTROL) strKeys += _T("Ctrl+");
    if (accel.fVirt & FSHIFT) strKeys += _T("Shift+");
    if (accel.fVirt & FALT) strKeys += _T("Alt+");
    if (!(accel.fVirt & FVIRTKEY)) {
        strKeys += (TCHAR)accel.key;
        return strKeys;
    }
    const UINT nScan = ::MapVirtualKey(accel.key, 0 /* virtual key to scan code */);
    LONG lParam = (LONG)(nScan << 16);
    switch (accel.key) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DIVIDE:
        lParam |= 1 << 24;  // the keys of the extended block
        break;
    default:
        break;
    }
    TCHAR szName[64] = {0};
    if (nScan != 0 && ::GetKeyNameText(lParam, szName, 64) > 0)
        strKeys += szName;
    else
        strKeys += (TCHAR)accel.key;
    return strKeys;
}

BOOL CRuzaAcceleratorManager::FindDefaultAccelerator(UINT uiCmd, CString& strKeys, CFrameWnd* pFrame,
                                                     BOOL bIsDefault) {
    strKeys.Empty();
    if (pFrame == NULL) return FALSE;
    HACCEL hAccel = bIsDefault ? pFrame->GetDefaultAccelerator() : pFrame->m_hAccelTable;
    if (hAccel == NULL) return FALSE;
    const int nCount = ::CopyAcceleratorTable(hAccel, NULL, 0);
    if (nCount <= 0) return FALSE;
    std::vector<ACCEL> entries((size_t)nCount);
    ::CopyAcceleratorTable(hAccel, entries.data(), nCount);
    for (const ACCEL& accel : entries) {
        if (accel.cmd != uiCmd) continue;
        if (!strKeys.IsEmpty()) strKeys += _T("; ");
        strKeys += FormatKeys(accel);
    }
    return !strKeys.IsEmpty();
}
