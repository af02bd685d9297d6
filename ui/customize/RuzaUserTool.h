// One user-defined external tool: a command line bound to a command id of
// the user tools manager's range.
#pragma once

#include "core/cstring.h"
#include "core/object.h"

class CRuzaUserTool : public CObject {
    DECLARE_SERIAL(CRuzaUserTool)
public:
    CRuzaUserTool();
    ~CRuzaUserTool() override;

    CRuzaUserTool(const CRuzaUserTool&) = delete;
    CRuzaUserTool& operator=(const CRuzaUserTool&) = delete;

    // Runs the command with its arguments in its initial folder; FALSE when
    // the command is empty or the shell refuses it.
    virtual BOOL Launch();

    UINT GetCommandId() const { return m_uiCmdId; }
    const CString& GetCommand() const { return m_strCommand; }
    void SetCommand(LPCTSTR command) { m_strCommand = command != NULL ? command : _T(""); }

    CString m_strLabel;
    CString m_strArguments;
    CString m_strInitialDirectory;

private:
    friend class CRuzaUserToolsManager;  // gives the tool its command id

    UINT m_uiCmdId;  // set by the user tools manager
    CString m_strCommand;
};
