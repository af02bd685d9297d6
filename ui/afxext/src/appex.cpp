/*
 * Saves an application's state to the registry and restores it, and owns the managers the
 * application asks for. InitInstance installs the object as the layer's workspace, and
 * ExitInstance withdraws it and deletes the managers. Loading and saving mirror each other: both
 * build their keys with SectionPath, and LoadState reads lists, bars and key tables only after
 * ReadDataVersion accepts the stored version. The window placement has its own key and does not
 * pass that version check.
 */
#include "afxext/appex.h"

#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaShellManager.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaMenuBar.h"

namespace {

// The frame's menu bar when its dock manager does not keep its state (it
// is neither docked nor floating).
CRuzaMenuBar* AppExLooseMenuBar(CRuzaFrameImpl* frameImpl) {
    // A null frame gives a null bar, so LoadState and SaveFrameBars can pass their frame on
    // unchecked.
    CRuzaMenuBar* bar = frameImpl != nullptr ? frameImpl->GetMenuBar() : nullptr;
    if (bar == nullptr || bar->GetParentDockBar() != nullptr || bar->IsFloating()) return nullptr;
    return bar;
}

// The range a stored version number must lie in to count.
constexpr int kAppExMaxMajor = 32767;
constexpr int kAppExMaxMinor = 99;
constexpr int kAppExMaxShowCmd = SW_MAX;

}  // namespace

IMPLEMENT_DYNAMIC(CWinAppEx, CRuzaWinApp)

// ------------------------------------------------------------ CTooltipManager

void CTooltipManager::SetTooltipParams(UINT nTypes, CRuntimeClass* pRTC, const CMFCToolTipInfo* pParams) {
    // Splits the mask into single-kind calls: a mask of 5 calls the factory with 1 and then with
    // 4. Bits at or above RUZA_TOOLTIP_TYPES are ignored. The call must name the base class, or
    // this method would call itself without end.
    for (int index = 0; index < RUZA_TOOLTIP_TYPES; ++index) {
        const UINT type = 1u << index;
        if ((nTypes & type) != 0)
            CRuzaTooltipFactory::SetTooltipParams(type, pRTC, pParams);
    }
}

// ------------------------------------------------------------ CWinAppEx

CWinAppEx::CWinAppEx(BOOL bResourceSmartUpdate)
    : CRuzaAppWorkspace(FALSE), m_bResourceSmartUpdate(bResourceSmartUpdate) {
    m_strRegSection = kWorkspaceSection;
}

// The managers are deleted in ExitInstance, not here.
CWinAppEx::~CWinAppEx() = default;

int CWinAppEx::ExitInstance() {
    // Another workspace installed in the meantime stays in place.
    if (GetAppWorkspace() == this)
        SetAppWorkspace(nullptr);
    delete m_pContextMenuManager;
    m_pContextMenuManager = nullptr;
    // The global is cleared before the delete so that it never points to a freed manager, and only
    // if it still holds this application's own. The shell manager below follows the same pattern.
    if (g_pTooltipManager == m_pTooltipManager)
        g_pTooltipManager = nullptr;
    delete m_pTooltipManager;
    m_pTooltipManager = nullptr;
    if (g_pShellManager == m_pShellManager)
        g_pShellManager = nullptr;
    delete m_pShellManager;
    m_pShellManager = nullptr;
    return CRuzaWinApp::ExitInstance();
}

BOOL CWinAppEx::InitInstance() {
    CString title;
    if (title.LoadString(AFX_IDS_APP_TITLE) && !title.IsEmpty()) {
        // The executable's name may share the old name's text; it keeps it.
        if (m_bOwnsAppName && m_pszExeName != m_pszAppName)
            free((void*)m_pszAppName);
        // The title is a local string, so the application keeps a heap copy. The flag marks that
        // copy as one to free when a later name replaces it.
        m_pszAppName = _wcsdup(title);
        m_bOwnsAppName = TRUE;
    }
    // Done before the base class runs, so the workspace is already installed during its
    // InitInstance.
    SetAppWorkspace(this, FALSE);
    return CRuzaWinApp::InitInstance();
}

// ------------------------------------------------------------ the workspace

CString CWinAppEx::SectionPath(LPCTSTR section, LPCTSTR postfix) {
    if (section == nullptr) return GetRegSectionPath(postfix);
    // Another section (the full-screen state): the same layout below it.
    const CString own = m_strRegSection;
    // GetRegSectionPath takes no section argument, so the member is swapped for the one call and
    // put back. Without the restore, later calls with a null section would use the wrong keys.
    m_strRegSection = section;
    const CString path = GetRegSectionPath(postfix);
    m_strRegSection = own;
    return path;
}

BOOL CWinAppEx::ReadDataVersion(LPCTSTR section) {
    // Reset first, so every early return below leaves the version as not set.
    m_nMajorVersion = m_nMinorVersion = -1;
    CRuzaRegistryHolder holder;
    // The second argument is TRUE in the methods that only read and FALSE in those that write.
    CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
    if (!reg.Open(SectionPath(section, _T("\\") + strVersionKey))) return FALSE;
    int major = -1, minor = -1;
    if (!reg.ReadInt(strMajorValue, major) || !reg.ReadInt(strMinorValue, minor)) return FALSE;
    // Numbers from outside: out of range counts as not set.
    if (major < 0 || major > kAppExMaxMajor || minor < 0 || minor > kAppExMaxMinor) return FALSE;
    // Written by a newer program: its fields may not read as this one's.
    if (major > kDataVersionMajor || (major == kDataVersionMajor && minor > kDataVersionMinor)) return FALSE;
    // Reached only when every check has passed: with this program at 21.0, a stored 20.99 or 21.0
    // gets here, while 21.1 and 22.0 do not.
    m_nMajorVersion = major;
    m_nMinorVersion = minor;
    return TRUE;
}

BOOL CWinAppEx::WriteDataVersion(LPCTSTR section) {
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
    return reg.CreateKey(SectionPath(section, _T("\\") + strVersionKey)) &&
           reg.WriteInt(strMajorValue, kDataVersionMajor) && reg.WriteInt(strMinorValue, kDataVersionMinor);
}

// The result tells only whether a usable version was found. Failures while reading the lists, bars
// or key tables do not change it. PreLoadState runs even when nothing was saved.
BOOL CWinAppEx::LoadState(LPCTSTR section, CRuzaFrameImpl* frameImpl) {
    PreLoadState();
    if (!ReadDataVersion(section)) return FALSE;  // nothing saved that this program can read
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
        // A list is replaced only when its value could be read; otherwise the one in memory stays.
        if (reg.Open(SectionPath(section, _T("\\") + strPinnedKey))) {
            CStringArray files, folders;
            if (reg.ReadStringArray(strPinnedFilesValue, files)) GetPinnedPaths(TRUE).Copy(files);
            if (reg.ReadStringArray(strPinnedFoldersValue, folders)) GetPinnedPaths(FALSE).Copy(folders);
        }
    }
    const CString bars = SectionPath(section, strControlBarsPostfix);
    if (CRuzaDockManager* dock = frameImpl != nullptr ? frameImpl->m_pDockManager : nullptr) {
        dock->LoadState(bars);
        dock->SetDockState();
    }
    // Looked up after the dock manager has restored its bars, because that may have docked or
    // floated the menu bar, which then needs no separate load.
    if (CRuzaMenuBar* menuBar = AppExLooseMenuBar(frameImpl)) menuBar->LoadState(bars);
    // ---- key tables: the changed ones, saved with the workspace
    if (CRuzaAcceleratorManager::IsKeyboardManagerOn())
        CRuzaAcceleratorManager::LoadState(SectionPath(section, _T("\\") + CString(kKeyTablesKey)),
                                           frameImpl != nullptr ? frameImpl->GetFrame() : nullptr);
    // ---- end key tables
    return TRUE;
}

// A failed part does not stop the later ones, since each puts its own call before the running
// result. If the version cannot be written, the pinned lists and bars are still saved and the
// answer is FALSE.
BOOL CWinAppEx::SaveFrameBars(CRuzaFrameImpl* frameImpl, LPCTSTR section) {
    // The saved fields are this program's: every gate of the loaders opens.
    m_nMajorVersion = kDataVersionMajor;
    m_nMinorVersion = kDataVersionMinor;
    BOOL saved = WriteDataVersion(section);
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
        saved = reg.CreateKey(SectionPath(section, _T("\\") + strPinnedKey)) &&
                reg.WriteCollection(strPinnedFilesValue, GetPinnedPaths(TRUE)) &&
                reg.WriteCollection(strPinnedFoldersValue, GetPinnedPaths(FALSE)) && saved;
    }
    const CString bars = SectionPath(section, strControlBarsPostfix);
    if (CRuzaDockManager* dock = frameImpl != nullptr ? frameImpl->m_pDockManager : nullptr)
        saved = dock->SaveState(bars) && saved;
    if (CRuzaMenuBar* menuBar = AppExLooseMenuBar(frameImpl)) saved = menuBar->SaveState(bars) && saved;
    // ---- key tables
    if (CRuzaAcceleratorManager::IsKeyboardManagerOn())
        saved = CRuzaAcceleratorManager::SaveState(SectionPath(section, _T("\\") + CString(kKeyTablesKey)),
                                                   frameImpl != nullptr ? frameImpl->GetFrame() : nullptr) &&
                saved;
    // ---- end key tables
    return saved;
}

// A failed save is not reported, as the method has no result to give.
void CWinAppEx::OnClosingMainFrame(CRuzaFrameImpl* frameImpl) { SaveFrameBars(frameImpl, nullptr); }

BOOL CWinAppEx::LoadWindowPlacement(CRect& rectNormal, int& flags, int& showCmd) {
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
    if (!reg.Open(GetRegSectionPath(_T("\\") + strWindowPlacementKey))) return FALSE;
    // Values go into locals first, so the caller's variables stay untouched whenever the answer is
    // FALSE.
    CRect rect;
    int storedFlags = 0, storedShow = 0;
    if (!reg.ReadRect(strRectMainValue, rect) || !reg.ReadInt(strFlagsValue, storedFlags) ||
        !reg.ReadInt(strShowCmdValue, storedShow))
        return FALSE;
    // An empty or inverted rectangle places nothing.
    if (rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
    rectNormal = rect;
    flags = storedFlags;
    // A bad show command alone does not reject the placement: -1 or SW_MAX + 1 becomes
    // SW_SHOWNORMAL and the rectangle is still used.
    showCmd = storedShow >= 0 && storedShow <= kAppExMaxShowCmd ? storedShow : SW_SHOWNORMAL;
    return TRUE;
}

// Values are stored as given; the checks on them are in LoadWindowPlacement.
BOOL CWinAppEx::StoreWindowPlacement(const CRect& rectNormal, int flags, int showCmd) {
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
    return reg.CreateKey(GetRegSectionPath(_T("\\") + strWindowPlacementKey)) &&
           reg.WriteRect(strRectMainValue, rectNormal) && reg.WriteInt(strFlagsValue, flags) &&
           reg.WriteInt(strShowCmdValue, showCmd);
}

BOOL CWinAppEx::InitContextMenuManager() {
    // A repeated call keeps the first manager. Unlike the two methods below, this one sets no
    // global itself.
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
    // The profile call returns an unsigned number; the cast restores the sign, so a default of -1
    // comes back as -1.
    return (int)GetProfileInt(kSettingsSection, lpszEntry, nDefault);
}

BOOL CWinAppEx::WriteInt(LPCTSTR lpszEntry, int nValue) { return WriteProfileInt(kSettingsSection, lpszEntry, nValue); }

// ---- key tables
BOOL CWinAppEx::InitKeyboardManager() {
    // LoadState and SaveFrameBars skip the key tables while this is off, so call it before the
    // state is loaded, or saved tables are not read.
    CRuzaAcceleratorManager::InitKeyboardManager(TRUE);
    return TRUE;
}
// ---- end key tables
