// The user-defined tools of the application: a range of command ids and
// the command of the tools menu entry. At most one exists.
#pragma once

#include "core/types.h"

class CRuzaUserToolsManager {
public:
    CRuzaUserToolsManager(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast);
    virtual ~CRuzaUserToolsManager();

    CRuzaUserToolsManager(const CRuzaUserToolsManager&) = delete;
    CRuzaUserToolsManager& operator=(const CRuzaUserToolsManager&) = delete;

    UINT GetToolsEntryCmd() const { return m_uiCmdToolsDummy; }
    UINT GetFirstCmdId() const { return m_uiCmdFirst; }
    UINT GetLastCmdId() const { return m_uiCmdLast; }
    BOOL IsUserToolCmd(UINT uiCmd) const { return uiCmd >= m_uiCmdFirst && uiCmd <= m_uiCmdLast; }
    // Runs the user tool of the command; FALSE when no tool has it.
    virtual BOOL InvokeTool(UINT uiCmd);

private:
    UINT m_uiCmdToolsDummy;
    UINT m_uiCmdFirst;
    UINT m_uiCmdLast;
};

// The user-tools manager; NULL when the application has none.
CRuzaUserToolsManager* GetUserToolsManager();
