// The extended application object: the application's settings in the
// registry, the layer's managers it installs, and the application's
// workspace (the saved state of its main frame and bars).
#pragma once

#include "afx/afx.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaWinApp.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/foundation/RuzaToolTipParams.h"

class CRuzaShellManager;

// The look of the tooltips of one or more tooltip kinds.
using CMFCToolTipInfo = CRuzaToolTipParams;

// The layer's tooltip factory, taking a mask of tooltip kinds: every kind
// whose bit is set gets the class and the look.
class CTooltipManager : public CRuzaTooltipFactory {
public:
    CTooltipManager() = default;
    void SetTooltipParams(UINT nTypes, CRuntimeClass* pRTC, const CMFCToolTipInfo* pParams = nullptr);
};

// The application's named context menus: the layer's context-menu
// manager, which becomes the process's manager when it is made.
class CContextMenuManager : public CRuzaContextMenuManager {
public:
    CContextMenuManager() = default;
};

// The application and its workspace: InitInstance installs it as the
// layer's workspace and ExitInstance clears it. Its state lives below the
// application's key, in the section "Workspace": the data version the state
// was written with ("RuzaControlBarVersion"), the main window's placement
// ("WindowPlacement"), the bars ("ControlBars") and the pinned lists
// ("Pinned").
class CWinAppEx : public CRuzaWinApp, public CRuzaAppWorkspace {
    DECLARE_DYNAMIC(CWinAppEx)
public:
    explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE);
    ~CWinAppEx() override;

    // The application takes its name from its title string (AFX_IDS_APP_TITLE)
    // when it has one, and becomes the layer's workspace.
    BOOL InitInstance() override;
    // Lets the managers go while the window system still runs; the layer
    // has no workspace afterwards.
    int ExitInstance() override;

    // ---- the workspace's operations
    // PreLoadState, then the saved version ("Major", "Minor"; a number out
    // of range, a missing one or a version newer than this program's counts
    // as not set: then nothing saved is read), the pinned lists and the
    // frame's bars (the menu bar's lists, where each bar was docked).
    // section NULL: the application's own section.
    BOOL LoadState(LPCTSTR section, CRuzaFrameImpl* frameImpl) override;
    // The frame closes: the workspace takes this program's version (every
    // loader's gate passes it) and writes it, the pinned lists and the
    // frame's bars.
    void OnClosingMainFrame(CRuzaFrameImpl* frameImpl) override;
    // The main window's normal rectangle, flags and show command. Loading
    // answers FALSE when any of the three is missing or unreadable, or the
    // rectangle is empty; a show command out of range reads as normal.
    BOOL LoadWindowPlacement(CRect& rectNormal, int& flags, int& showCmd) override;
    BOOL StoreWindowPlacement(const CRect& rectNormal, int flags, int showCmd) override;

    // Called before the application's state is read.
    virtual void PreLoadState() {}

    // The version this program writes: the newest loader of the layer
    // reads its fields from data of a major above 20 and of 10.0 on.
    static constexpr int kDataVersionMajor = 21;
    static constexpr int kDataVersionMinor = 0;
    // The workspace's own section.
    static constexpr LPCTSTR kWorkspaceSection = _T("Workspace");

    // ---- managers (each made once; the application owns them)
    BOOL InitContextMenuManager();
    BOOL InitShellManager();
    BOOL InitTooltipManager();
    // ---- key tables
    // The keyboard manager on: the customize sheet gets its Keyboard page
    // and changed key tables are saved with the workspace ("KeyTables")
    // and loaded with it.
    BOOL InitKeyboardManager();
    static constexpr LPCTSTR kKeyTablesKey = _T("KeyTables");
    // ---- end key tables
    CContextMenuManager* GetContextMenuManager() const { return m_pContextMenuManager; }
    CTooltipManager* GetTooltipManager() const { return m_pTooltipManager; }

    // ---- settings: integers of the application's "Settings" key
    int GetInt(LPCTSTR lpszEntry, int nDefault = 0);
    BOOL WriteInt(LPCTSTR lpszEntry, int nValue);
    static constexpr LPCTSTR kSettingsSection = _T("Settings");

    BOOL IsResourceSmartUpdate() const { return m_bResourceSmartUpdate; }

protected:
    BOOL m_bResourceSmartUpdate;

private:
    // The registry path of a part of the workspace section (section NULL:
    // the application's own).
    CString SectionPath(LPCTSTR section, LPCTSTR postfix);
    // The saved version into the version members; FALSE when it counts as
    // not set (then both are -1).
    BOOL ReadDataVersion(LPCTSTR section);
    BOOL WriteDataVersion(LPCTSTR section);
    BOOL SaveFrameBars(CRuzaFrameImpl* frameImpl, LPCTSTR section);

    CContextMenuManager* m_pContextMenuManager = nullptr;
    CTooltipManager* m_pTooltipManager = nullptr;
    CRuzaShellManager* m_pShellManager = nullptr;
};
