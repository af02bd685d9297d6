// The extended application object: the application's settings in the
// registry and the layer's managers it installs.
#pragma once

#include "afx/afx.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/visualmanager/RuzaToolTipParams.h"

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

class CWinAppEx : public CWinApp {
    DECLARE_DYNAMIC(CWinAppEx)
public:
    explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE);
    ~CWinAppEx() override = default;

    // The application takes its name from its title string (AFX_IDS_APP_TITLE)
    // when it has one.
    BOOL InitInstance() override;
    // Lets the managers go while the window system still runs.
    int ExitInstance() override;

    // Called by the extended frame once it is loaded: PreLoadState, then the
    // application's state: the frame's menu bar takes its saved lists (one
    // per menu, under the application's key), or its menus' own items when
    // none are saved or they cannot be read. The state of docked panes and
    // toolbars comes with the docking layer.
    virtual BOOL LoadState(CFrameWnd* pFrame);
    // Called by the extended frame when it closes: the frame's menu bar
    // saves its lists. FALSE when a list could not be written.
    virtual BOOL SaveState(CFrameWnd* pFrame);
    // Called before the application's state is read.
    virtual void PreLoadState() {}

    // ---- managers (each made once; the application owns them)
    BOOL InitContextMenuManager();
    BOOL InitShellManager();
    BOOL InitTooltipManager();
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
    CContextMenuManager* m_pContextMenuManager = nullptr;
    CTooltipManager* m_pTooltipManager = nullptr;
    CRuzaShellManager* m_pShellManager = nullptr;
};
