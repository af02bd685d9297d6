/*
 * Starts an external program from the stored command, arguments and initial directory, and reports
 * whether the shell started it.
 */
#include "ui/customize/RuzaUserTool.h"

#include "afx/app.h"
#include "core/process.h"

IMPLEMENT_SERIAL(CRuzaUserTool, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// ShellExecute answers a value above this when it started the program.
constexpr INT_PTR kUserToolShellSuccess = 32;
}  // namespace

CRuzaUserTool::CRuzaUserTool() : m_uiCmdId(0) {
}

CRuzaUserTool::~CRuzaUserTool() = default;

BOOL CRuzaUserTool::Launch() {
    if (m_strCommand.IsEmpty())
        return FALSE;
    CWnd* main = AfxGetMainWnd();
    const HINSTANCE result = ::ShellExecute(main != NULL ? main->GetSafeHwnd() : NULL, NULL, m_strCommand,
                                            m_strArguments, m_strInitialDirectory, SW_SHOWNORMAL);
    // The HINSTANCE serves only as a status number: 33 gives TRUE, 32 or an error code such as 2
    // gives FALSE.
    return (INT_PTR)result > kUserToolShellSuccess;
}
