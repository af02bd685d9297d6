// The application workspace: the per-application state holder of the
// layer. The application supplies it and installs it; the layer keeps the
// one pointer (GetAppWorkspace), the data version the saved state was
// written with, the pinned entries of the recent lists and the clean-up at
// exit, and calls the six operations below. Every caller of
// GetAppWorkspace does without a workspace when there is none.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "core/types.h"

class CWnd;
class CRuzaFrameImpl;
class CRuzaFrameWnd;
class CRuzaMDIFrameWnd;

class CRuzaAppWorkspace {
public:
    // A workspace made this way is installed at once when there is none
    // (the first one made answers GetAppWorkspace until it goes).
    CRuzaAppWorkspace();
    virtual ~CRuzaAppWorkspace();
    CRuzaAppWorkspace(const CRuzaAppWorkspace&) = delete;
    CRuzaAppWorkspace& operator=(const CRuzaAppWorkspace&) = delete;

    // ---- the operations the layer calls, in this order
    // Reads the saved state of the frame's bars (section NULL: the
    // workspace's own). Without an override nothing is read (FALSE).
    virtual BOOL LoadState(LPCTSTR section, CRuzaFrameImpl* frameImpl);
    // The registry path of the workspace section with the postfix appended
    // ("SOFTWARE\<key>\<profile>\<section><postfix>\").
    virtual CString GetRegSectionPath(LPCTSTR postfix = _T(""));
    // Help for a control of a dialog: pairs of control id and help id,
    // ending with a 0 control id. Without an override nothing happens.
    virtual void OnContextHelp(CWnd* wnd, const DWORD* helpIds);
    // The main frame closes; its placement is stored right after.
    virtual void OnClosingMainFrame(CRuzaFrameImpl* frameImpl);
    // The saved placement of the main window: TRUE when one exists.
    virtual BOOL LoadWindowPlacement(CRect& rectNormal, int& flags, int& showCmd);
    virtual BOOL StoreWindowPlacement(const CRect& rectNormal, int flags, int showCmd);

    // The version of the loaded data: (major << 16) + (minor / 10) * 256 +
    // (minor % 10) * 16, or (minor % 10) * 256 for a minor below 10; -1
    // while either part is not set.
    int GetDataVersion() const;

    // Pinned entries of the recent files (files TRUE) or folders. Paths
    // compare without regard to letter case; pinning keeps the case given.
    CStringArray& GetPinnedPaths(BOOL files) { return files ? m_arPinnedFiles : m_arPinnedFolders; }
    BOOL IsPinned(BOOL file, LPCTSTR path) const;
    // An empty path changes nothing; pinning a pinned path adds nothing.
    void PinPath(BOOL file, LPCTSTR path, BOOL pin);

    // LoadState for a main frame of either kind (the full-screen restore).
    void LoadMDIFrameState(CRuzaMDIFrameWnd* frame, LPCTSTR section);
    void LoadFrameState(CRuzaFrameWnd* frame, LPCTSTR section);

    // ---- registry names the workspace keeps its own state under
    static const CString strControlBarsPostfix;    // "\ControlBars"
    static const CString strSizingBarsPostfix;     // "\SizingBars"
    static const CString strWindowPlacementKey;    // "WindowPlacement"
    static const CString strRectMainValue;         //   "MainWindowRect"
    static const CString strFlagsValue;            //   "Flags"
    static const CString strShowCmdValue;          //   "ShowCmd"
    static const CString strVersionKey;            // "RuzaControlBarVersion"
    static const CString strMajorValue;            //   "Major"
    static const CString strMinorValue;            //   "Minor"
    static const CString strPinnedKey;             // "Pinned"
    static const CString strPinnedFilesValue;      //   "PinnedFiles"
    static const CString strPinnedFoldersValue;    //   "PinnedFolders"
    static const CString strInputModeValue;        // "InputMode"
    static const CString strSeparator;             // "; "
    static const CString strDialogsSection;        // "RuzaDialogs"

    // Set by the application; the full-screen restore clears it before it
    // reloads the frame's bars.
    BOOL m_bReloadState = FALSE;
    // The registry section below which the layer keeps its saved state.
    CString m_strRegSection;
    int m_nMajorVersion;  // -1: not set
    int m_nMinorVersion;  // -1: not set
    // MDI children get taskbar tabs of their own.
    BOOL m_bTaskbarTabs = FALSE;
    // Dialogs hand the mouse wheel to the window under the cursor.
    BOOL m_bForwardMouseWheel = FALSE;
    // Toolbars keep the buttons their resources had ("OriginalItems") and
    // carry resource changes into a customised bar at the next start.
    BOOL m_bKeepOriginalItems = FALSE;

protected:
    // installNow FALSE: the application installs it later
    // (SetAppWorkspace).
    explicit CRuzaAppWorkspace(BOOL installNow);

private:
    CStringArray m_arPinnedFiles;
    CStringArray m_arPinnedFolders;
};

// The application workspace; NULL when there is none.
CRuzaAppWorkspace* GetAppWorkspace();
// A record field its writer always writes: missing only in data of a known
// older version (below `since`, or `missingIn`). Without a workspace, or
// with no data version read (-1), the data are this program's.
BOOL RuzaWrittenFieldPresent(int since, int missingIn = -1);
// Installs the workspace (NULL: none). autoDelete: the layer's clean-up
// deletes it at exit unless it is replaced or destroyed first. A
// workspace being destroyed uninstalls itself.
void SetAppWorkspace(CRuzaAppWorkspace* workspace, BOOL autoDelete = FALSE);
// Whether the installed workspace goes with the clean-up at exit.
BOOL IsAppWorkspaceAutoDeleted();

// The clean-up at exit (one static object of the layer): an installed
// workspace handed to the layer (autoDelete) is deleted and the pointer
// cleared; one the application owns is left to it.
class CRuzaAppWorkspaceCleanup {
public:
    CRuzaAppWorkspaceCleanup() = default;
    ~CRuzaAppWorkspaceCleanup() { CleanUp(); }
    static void CleanUp();
};

// Messages a dialog sends its child controls to switch their drawing: wParam
// the visual manager's look (BOOL), glass (BOOL); backstage mode takes no
// value and is switched on for good. Each control answers 0.
extern const UINT RUZA_ONSETCONTROLVMMODE;
extern const UINT RUZA_ONSETCONTROLAERO;
extern const UINT RUZA_ONSETCONTROBACKSTAGEMMODE;
// Sent by a dialog to itself after its caption buttons changed.
extern const UINT RUZA_ONAFTERUPDATECAPTION;
// Registered with the others for windows outside the layer; nothing in the
// layer sends or handles it.
extern const UINT RUZA_ON_CLOSEPOPUPWINDOW;
