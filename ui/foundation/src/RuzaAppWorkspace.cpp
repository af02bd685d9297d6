/*
 * Holds the application's single installed workspace object and its default behaviour for saved
 * state, registry paths, data versions and pinned paths. The first workspace constructed with
 * installNow installs itself through SetAppWorkspace and uninstalls itself when destroyed. The
 * clean-up object deletes it at exit only if it was installed with auto-delete. Readers of stored
 * data ask RuzaWrittenFieldPresent, which relies on the installed workspace's data version.
 */
#include "ui/foundation/RuzaAppWorkspace.h"

#include "ui/foundation/RuzaRegistryHolder.h"
#include "user/user.h"

// Windows gives the same message number to all who register the same string, so sender and
// receiver must spell it identically; changing the text makes a different message.
const UINT RUZA_ONSETCONTROLVMMODE = ::RegisterWindowMessageW(L"RUZA_ONSETCONTROLVMMODE");
const UINT RUZA_ONSETCONTROLAERO = ::RegisterWindowMessageW(L"RUZA_ONSETCONTROLAERO");
const UINT RUZA_ONSETCONTROBACKSTAGEMMODE = ::RegisterWindowMessageW(L"RUZA_ONSETCONTROBACKSTAGEMMODE");
const UINT RUZA_ONAFTERUPDATECAPTION = ::RegisterWindowMessageW(L"RUZA_ONAFTERUPDATECAPTION");
const UINT RUZA_ON_CLOSEPOPUPWINDOW = ::RegisterWindowMessageW(L"RUZA_ON_CLOSEPOPUPWINDOW");

const CString CRuzaAppWorkspace::strControlBarsPostfix(_T("\\ControlBars"));
const CString CRuzaAppWorkspace::strSizingBarsPostfix(_T("\\SizingBars"));
const CString CRuzaAppWorkspace::strWindowPlacementKey(_T("WindowPlacement"));
const CString CRuzaAppWorkspace::strRectMainValue(_T("MainWindowRect"));
const CString CRuzaAppWorkspace::strFlagsValue(_T("Flags"));
const CString CRuzaAppWorkspace::strShowCmdValue(_T("ShowCmd"));
const CString CRuzaAppWorkspace::strVersionKey(_T("RuzaControlBarVersion"));
const CString CRuzaAppWorkspace::strMajorValue(_T("Major"));
const CString CRuzaAppWorkspace::strMinorValue(_T("Minor"));
const CString CRuzaAppWorkspace::strPinnedKey(_T("Pinned"));
const CString CRuzaAppWorkspace::strPinnedFilesValue(_T("PinnedFiles"));
const CString CRuzaAppWorkspace::strPinnedFoldersValue(_T("PinnedFolders"));
const CString CRuzaAppWorkspace::strInputModeValue(_T("InputMode"));
const CString CRuzaAppWorkspace::strSeparator(_T("; "));
const CString CRuzaAppWorkspace::strDialogsSection(_T("RuzaDialogs"));

namespace {

// The application's workspace and whether the clean-up deletes it.
CRuzaAppWorkspace* g_pAppWorkspace = nullptr;
BOOL g_bAppWorkspaceAutoDelete = FALSE;

// After the names above, so that it runs before they go at exit.
CRuzaAppWorkspaceCleanup g_appWorkspaceCleanup;

// A path as the pinned lists compare it.
CString AppWorkspacePinKey(LPCTSTR path) {
    CString key(path);
    // Upper case makes the comparison ignore case; the lists themselves keep the spelling that was
    // added.
    key.MakeUpper();
    return key;
}

// The index of the first entry matching the path, -1 when none.
INT_PTR AppWorkspaceFindPinned(const CStringArray& list, LPCTSTR path) {
    const CString key = AppWorkspacePinKey(path);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (AppWorkspacePinKey(list[i]) == key) return i;
    return -1;
}

}  // namespace

CRuzaAppWorkspace* GetAppWorkspace() { return g_pAppWorkspace; }

// An unknown version, or no workspace at all, counts as current data: the field is taken as
// present. Otherwise the data must be at least as new as since and not be the one version that
// lacked the field.
BOOL RuzaWrittenFieldPresent(int since, int missingIn) {
    const int version = g_pAppWorkspace != NULL ? g_pAppWorkspace->GetDataVersion() : -1;
    return version == -1 || (version >= since && version != missingIn);
}

// The workspace replaced here is not deleted; its owner still has to do that. Installing null also
// turns auto-delete off.
void SetAppWorkspace(CRuzaAppWorkspace* workspace, BOOL autoDelete) {
    g_pAppWorkspace = workspace;
    g_bAppWorkspaceAutoDelete = workspace != nullptr && autoDelete;
}

BOOL IsAppWorkspaceAutoDeleted() { return g_bAppWorkspaceAutoDelete; }

void CRuzaAppWorkspaceCleanup::CleanUp() {
    if (g_pAppWorkspace == nullptr || !g_bAppWorkspaceAutoDelete) return;
    CRuzaAppWorkspace* workspace = g_pAppWorkspace;
    delete workspace;  // its destructor uninstalls it
    g_pAppWorkspace = nullptr;
    g_bAppWorkspaceAutoDelete = FALSE;
}

CRuzaAppWorkspace::CRuzaAppWorkspace() : CRuzaAppWorkspace(TRUE) {}

CRuzaAppWorkspace::CRuzaAppWorkspace(BOOL installNow) : m_nMajorVersion(-1), m_nMinorVersion(-1) {
    // Installed without auto-delete, because an object that installs itself may be a static or a
    // member that must not be deleted.
    if (installNow && g_pAppWorkspace == nullptr) SetAppWorkspace(this, FALSE);
}

CRuzaAppWorkspace::~CRuzaAppWorkspace() {
    // A workspace that is not the installed one must leave the pointer alone.
    if (g_pAppWorkspace == this) SetAppWorkspace(nullptr);
}

BOOL CRuzaAppWorkspace::LoadState(LPCTSTR, CRuzaFrameImpl*) { return FALSE; }

// Joins the section and postfix: "App\" with "ControlBars" and "App" with "\ControlBars" both give
// "App\ControlBars". A null postfix counts as empty text.
CString CRuzaAppWorkspace::GetRegSectionPath(LPCTSTR postfix) {
    CString section = m_strRegSection;
    CString tail = postfix != nullptr ? postfix : _T("");
    // One backslash between the section and the postfix, none in front.
    while (!section.IsEmpty() && section.Right(1) == _T("\\")) section.Delete(section.GetLength() - 1);
    if (section.IsEmpty())
        while (!tail.IsEmpty() && tail[0] == _T('\\')) tail.Delete(0);
    else if (!tail.IsEmpty() && tail[0] != _T('\\'))
        section += _T('\\');
    return GetRegistryPath(section + tail);
}

void CRuzaAppWorkspace::OnContextHelp(CWnd*, const DWORD*) {}

void CRuzaAppWorkspace::OnClosingMainFrame(CRuzaFrameImpl*) {}

BOOL CRuzaAppWorkspace::LoadWindowPlacement(CRect&, int&, int&) { return FALSE; }

BOOL CRuzaAppWorkspace::StoreWindowPlacement(const CRect&, int, int) { return FALSE; }

// Packs the version into one comparable number, reading a single-digit minor as the first decimal.
// Major 1 with minor 5 gives 0x10500, the same as minor 50, while minor 12 gives 0x10120. Either
// part at -1 means the version is unknown.
int CRuzaAppWorkspace::GetDataVersion() const {
    if (m_nMajorVersion == -1 || m_nMinorVersion == -1) return -1;
    const int tens = m_nMinorVersion / 10, units = m_nMinorVersion % 10;
    if (tens == 0) return (m_nMajorVersion << 16) + units * 256;
    return (m_nMajorVersion << 16) + tens * 256 + units * 16;
}

BOOL CRuzaAppWorkspace::IsPinned(BOOL file, LPCTSTR path) const {
    if (path == nullptr) return FALSE;
    return AppWorkspaceFindPinned(file ? m_arPinnedFiles : m_arPinnedFolders, path) >= 0;
}

// Pinning a path already in the list adds no second entry, and unpinning one that is absent does
// nothing. An empty or null path is ignored.
void CRuzaAppWorkspace::PinPath(BOOL file, LPCTSTR path, BOOL pin) {
    if (path == nullptr || path[0] == 0) return;
    CStringArray& list = GetPinnedPaths(file);
    if (!pin) {
        const INT_PTR index = AppWorkspaceFindPinned(list, path);
        if (index >= 0) list.RemoveAt(index);
        return;
    }
    if (!IsPinned(file, path)) list.Add(path);
}
