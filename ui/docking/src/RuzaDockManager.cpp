#include "ui/docking/RuzaDockManager.h"

#include "ui/docking/RuzaSmartDockingManager.h"

BOOL CRuzaDockManager::m_bSDParamsModified = FALSE;
int CRuzaDockManager::m_nDockSensitivity = 15;
BOOL CRuzaDockManager::m_bIgnoreEnabledAlignment = FALSE;
BOOL CRuzaDockManager::m_bForceAdjustLayout = FALSE;
BOOL CRuzaDockManager::m_bRestoringDockState = FALSE;
const CString CRuzaDockManager::m_strBaseControlBarsSection(_T("RuzaBaseControlBars"));
const CString CRuzaDockManager::m_strControlBarsSection(_T("RuzaControlBars"));
int CRuzaDockManager::m_dockModeGlobal = 1;
int CRuzaDockManager::m_nSmartDockingValue = 0;

CRuzaDockManager::CRuzaDockManager() : m_pSDManager(NULL), m_pParentWnd(NULL) {
}

CRuzaDockManager::~CRuzaDockManager() {
    delete m_pSDManager;
}

void CRuzaDockManager::SetDockingMode(int mode, int value) {
    constexpr int kSmartMode = 128;
    if (mode == kSmartMode) {
        m_dockModeGlobal = kSmartMode | 1;
        m_nSmartDockingValue = value;
        return;
    }
    m_dockModeGlobal = mode;
}
