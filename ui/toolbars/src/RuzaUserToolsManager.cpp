#include "ui/toolbars/RuzaUserToolsManager.h"

namespace {

CRuzaUserToolsManager* g_pUserToolsManager = nullptr;

}  // namespace

CRuzaUserToolsManager* GetUserToolsManager() { return g_pUserToolsManager; }

// The application makes the manager once; it is the one from then on.
CRuzaUserToolsManager::CRuzaUserToolsManager(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast)
    : m_uiCmdToolsDummy(uiCmdToolsDummy), m_uiCmdFirst(uiCmdFirst), m_uiCmdLast(uiCmdLast) {
    g_pUserToolsManager = this;
}

CRuzaUserToolsManager::~CRuzaUserToolsManager() {
    if (g_pUserToolsManager == this) g_pUserToolsManager = nullptr;
}

BOOL CRuzaUserToolsManager::InvokeTool(UINT) {
    // The tools themselves are defined with the customization dialogs.
    return FALSE;
}
