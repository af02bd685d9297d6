// One user-defined external tool: a command line bound to a command id of
// the user tools manager's range.
#pragma once

#include "core/archive.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"

class CDC;

class CRuzaUserTool : public CObject {
    DECLARE_SERIAL(CRuzaUserTool)
public:
    CRuzaUserTool();
    ~CRuzaUserTool() override;

    CRuzaUserTool(const CRuzaUserTool&) = delete;
    CRuzaUserTool& operator=(const CRuzaUserTool&) = delete;

    // Label, command, arguments, initial directory, then the command id as
    // a 32-bit number.
    void Serialize(CArchive& ar) override;

    // Runs the command with its arguments in its initial folder; FALSE when
    // the command is empty or the shell refuses it.
    virtual BOOL Launch();

    // Draws the tool's icon centred in the rectangle, at most its size.
    void DrawToolIcon(CDC* pDC, const CRect& rect);
    // The icon, at the small-icon size on the button face, goes to the
    // clipboard as a bitmap; FALSE (with a message) when the bitmap cannot
    // be made, the clipboard cannot be opened or emptied, or it refuses the
    // bitmap.
    BOOL CopyIconToClipboard();
    // The shared icon of a tool without its own: the address icon for a
    // command that is a web, file-transfer or mail address, else the tool
    // icon; each loaded once, at the small-icon size.
    HICON GetDefaultIcon() const;
    // The tool's own icon (the tool keeps it); NULL draws the default one.
    void SetIcon(HICON icon) { m_hIcon = icon; }

    UINT GetCommandId() const { return m_uiCmdId; }
    const CString& GetCommand() const { return m_strCommand; }
    void SetCommand(LPCTSTR command) { m_strCommand = command != NULL ? command : _T(""); }

    CString m_strLabel;
    CString m_strArguments;
    CString m_strInitialDirectory;

private:
    friend class CRuzaUserToolsManager;  // gives the tool its command id
    // Counts the ids tools read from archives, so a manager knows when
    // the ids it keeps may have changed under it.
    static UINT IdChanges();

    UINT m_uiCmdId;  // set by the user tools manager
    HICON m_hIcon;   // NULL: the layer's user-tool icon
    CString m_strCommand;
};
