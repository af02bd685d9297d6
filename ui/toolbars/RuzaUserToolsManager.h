// The user-defined tools of the application: a range of command ids and
// the command of the tools menu entry. At most one exists.
#pragma once

#include "core/collections.h"
#include "core/types.h"

class CRuzaUserTool;
struct CRuntimeClass;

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
    // The tool with that command; NULL when none.
    CRuzaUserTool* FindTool(UINT uiCmd) const;
    // A new tool with the lowest free command of the range, appended;
    // NULL when the range is full.
    CRuzaUserTool* CreateNewTool();
    const CObList& GetUserTools() const { return m_lstUserTools; }

private:
    CObList m_lstUserTools;  // CRuzaUserTool, in menu order; owned
    UINT m_uiCmdToolsDummy;
    UINT m_uiCmdFirst;
    UINT m_uiCmdLast;
    CRuntimeClass* m_pToolRTC;  // the class of new tools
    BOOL m_bKeepButtons;        // removing a tool leaves its toolbar buttons
};

// The user-tools manager; NULL when the application has none.
CRuzaUserToolsManager* GetUserToolsManager();
