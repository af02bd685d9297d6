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

    // Draws the tool's icon at its own size, centred in the rectangle; the
    // grey copy when the look wants grey images.
    void DrawToolIcon(CDC* pDC, const CRect& rect);
    // The icon, at the small-icon size on the button face, goes to the
    // clipboard as a bitmap; FALSE (with a message) when the bitmap cannot
    // be made, the clipboard cannot be opened or emptied, or it refuses the
    // bitmap.
    BOOL CopyIconToClipboard();
    // The icon of the command: a bare program name is looked for along the
    // search path; the shell's small icon of the file, else the default one.
    virtual HICON ExtractToolIcon();
    // The shared icon of a tool without its own: the address icon for a
    // command that is a web, file-transfer or mail address, else the tool
    // icon; each loaded once, at the small-icon size.
    virtual HICON GetDefaultIcon() const;
    // Destroys the tool's own icon and its grey copy (never a shared one).
    virtual void FreeIcons();
    // Takes the other tool's id, texts and a copy of its icon.
    virtual void CopyTool(const CRuzaUserTool& other);
    // An icon of the caller's (it stays the caller's to destroy); NULL
    // draws the default one.
    void SetIcon(HICON icon);
    HICON GetIcon() const { return m_hIcon; }

    UINT GetCommandId() const { return m_uiCmdId; }
    const CString& GetCommand() const { return m_strCommand; }
    // A different command takes its own icon.
    void ChangeCommand(LPCTSTR command);
    void SetCommand(LPCTSTR command) { ChangeCommand(command); }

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
    HICON m_hGrayIcon = NULL;  // made when a grey look first draws the tool
    BOOL m_bOwnIcon = FALSE;   // the tool destroys m_hIcon
    CString m_strCommand;
};
