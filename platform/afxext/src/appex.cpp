/*
 * Gives an application object context menu, shell and tooltip managers made on demand, a name read
 * from its resources, and saved state for its frames. The Init calls make each manager once,
 * publishing the shell and tooltip ones in globals as well, and ExitInstance deletes them.
 * LoadState and SaveState hand the work to the menu bar that FrameMenuBar finds, while GetInt and
 * WriteInt share one profile section.
 */
#include "afxext/appex.h"

#include "ui/foundation/RuzaShellManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"

namespace {
// The menu bar of an extended frame while its window lives.
CRuzaMenuBar* FrameMenuBar(CFrameWnd* frame) {
    // A null frame, or one that is not a CRuzaFrameWnd, gives null, so callers must test the
    // answer.
    auto* layerFrame = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame);
    return layerFrame != nullptr ? layerFrame->m_Impl.GetMenuBar() : nullptr;
}
}  // namespace

IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

// ------------------------------------------------------------ CTooltipManager

void CTooltipManager::SetTooltipParams(UINT nTypes, CRuntimeClass* pRTC, const CMFCToolTipInfo* pParams) {
    for (int index = 0; index < RUZA_TOOLTIP_TYPES; ++index) {
        // nTypes is a bit set: 0x5 passes the same class and parameters for types 1 and 4, one
        // call each.
        const UINT type = 1u << index;
        if ((nTypes & type) != 0)
            CRuzaTooltipFactory::SetTooltipParams(type, pRTC, pParams);
    }
}

// ------------------------------------------------------------ CWinAppEx

CWinAppEx::CWinAppEx(BOOL bResourceSmartUpdate) : m_bResourceSmartUpdate(bResourceSmartUpdate) {}

int CWinAppEx::ExitInstance() {
    delete m_pContextMenuManager;
    m_pContextMenuManager = nullptr;
    // Cleared only while it still names this object's manager, so a manager published by someone
    // else stays in place.
    if (g_pTooltipManager == m_pTooltipManager)
        g_pTooltipManager = nullptr;
    delete m_pTooltipManager;
    m_pTooltipManager = nullptr;
    if (g_pShellManager == m_pShellManager)
        g_pShellManager = nullptr;
    delete m_pShellManager;
    m_pShellManager = nullptr;
    return CWinApp::ExitInstance();
}

BOOL CWinAppEx::InitInstance() {
    CString title;
    if (title.LoadString(AFX_IDS_APP_TITLE) && !title.IsEmpty()) {
        // The executable's name may share the old name's text; it keeps it.
        if (m_bOwnsAppName && m_pszExeName != m_pszAppName)
            free((void*)m_pszAppName);
        // The copy must outlive the local title; the flag lets a later call free it.
        m_pszAppName = _wcsdup(title);
        m_bOwnsAppName = TRUE;
    }
    return CWinApp::InitInstance();
}

BOOL CWinAppEx::LoadState(CFrameWnd* pFrame) {
    PreLoadState();
    if (CRuzaMenuBar* bar = FrameMenuBar(pFrame))
        bar->LoadState();
    return TRUE;
}

BOOL CWinAppEx::SaveState(CFrameWnd* pFrame) {
    CRuzaMenuBar* bar = FrameMenuBar(pFrame);
    // A frame without a menu bar has nothing to save, which counts as success.
    return bar == nullptr || bar->SaveState();
}

BOOL CWinAppEx::InitContextMenuManager() {
    if (m_pContextMenuManager == nullptr)
        m_pContextMenuManager = new CContextMenuManager;
    return TRUE;
}

BOOL CWinAppEx::InitShellManager() {
    if (m_pShellManager == nullptr) {
        m_pShellManager = new CRuzaShellManager;
        g_pShellManager = m_pShellManager;
    }
    return TRUE;
}

BOOL CWinAppEx::InitTooltipManager() {
    if (m_pTooltipManager == nullptr) {
        m_pTooltipManager = new CTooltipManager;
        g_pTooltipManager = m_pTooltipManager;
    }
    return TRUE;
}

int CWinAppEx::GetInt(LPCTSTR lpszEntry, int nDefault) {
    // The cast turns the unsigned answer back into a signed one: 0xFFFFFFFF is read as -1.
    return (int)GetProfileInt(kSettingsSection, lpszEntry, nDefault);
}

BOOL CWinAppEx::WriteInt(LPCTSTR lpszEntry, int nValue) { return WriteProfileInt(kSettingsSection, lpszEntry, nValue); }
