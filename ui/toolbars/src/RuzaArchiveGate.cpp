/*
 * Two version tests on the workspace's data that tell whether an optional field is present;
 * without a workspace both answer FALSE, unless the menu hash is in progress.
 */
#include "ui/toolbars/RuzaArchiveGate.h"

#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/RuzaMenuHash.h"

BOOL RuzaArchiveFieldPresent(int nMinVersion, int nExcludedVersion) {
    // A list kept by the menu hash always carries the optional fields.
    if (g_RuzaMenuHash.IsInProgress())
        return TRUE;
    const CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace == NULL)
        return FALSE;
    // With minimum 5 and exclusion 7, versions 5, 6 and 8 pass.
    const int version = workspace->GetDataVersion();
    return version >= nMinVersion && version != nExcludedVersion;
}

BOOL RuzaArchiveSavedMajorAbove(int nMajor) {
    if (g_RuzaMenuHash.IsInProgress())
        return TRUE;
    const CRuzaAppWorkspace* workspace = GetAppWorkspace();
    return workspace != NULL && workspace->m_nMajorVersion > nMajor;
}
