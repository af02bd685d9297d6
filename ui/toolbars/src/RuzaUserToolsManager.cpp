#include "ui/toolbars/RuzaUserToolsManager.h"

#include "ui/customize/RuzaUserTool.h"

namespace {

CRuzaUserToolsManager* g_pUserToolsManager = nullptr;

}  // namespace

CRuzaUserToolsManager* GetUserToolsManager() { return g_pUserToolsManager; }

// The application makes the manager once; it is the one from then on.
CRuzaUserToolsManager::CRuzaUserToolsManager(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast)
    : m_uiCmdToolsDummy(uiCmdToolsDummy),
      m_uiCmdFirst(uiCmdFirst),
      m_uiCmdLast(uiCmdLast),
      m_pToolRTC(RUNTIME_CLASS(CRuzaUserTool)),
      m_bKeepButtons(FALSE) {
    g_pUserToolsManager = this;
}

CRuzaUserToolsManager::~CRuzaUserToolsManager() {
    while (!m_lstUserTools.IsEmpty())
        delete m_lstUserTools.RemoveHead();
    if (g_pUserToolsManager == this) g_pUserToolsManager = nullptr;
}

CRuzaUserTool* CRuzaUserToolsManager::FindTool(UINT uiCmd) const {
    for (POSITION pos = m_lstUserTools.GetHeadPosition(); pos != NULL;) {
        auto* tool = static_cast<CRuzaUserTool*>(m_lstUserTools.GetNext(pos));
        if (tool->GetCommandId() == uiCmd)
            return tool;
    }
    return NULL;
}

CRuzaUserTool* CRuzaUserToolsManager::CreateNewTool() {
    for (UINT uiCmd = m_uiCmdFirst; uiCmd <= m_uiCmdLast && uiCmd >= m_uiCmdFirst; ++uiCmd) {
        if (FindTool(uiCmd) != NULL)
            continue;
        CObject* object = m_pToolRTC->CreateObject();
        auto* tool = DYNAMIC_DOWNCAST(CRuzaUserTool, object);
        if (tool == NULL) {
            delete object;
            return NULL;
        }
        tool->m_uiCmdId = uiCmd;
        m_lstUserTools.AddTail(tool);
        return tool;
    }
    return NULL;
}

BOOL CRuzaUserToolsManager::InvokeTool(UINT uiCmd) {
    CRuzaUserTool* tool = FindTool(uiCmd);
    return tool != NULL && tool->Launch();
}
