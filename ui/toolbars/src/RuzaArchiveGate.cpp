#include "ui/toolbars/RuzaArchiveGate.h"

#include "ui/frames/RuzaAppWorkspace.h"

BOOL RuzaArchiveFieldPresent(int nMinVersion, int nExcludedVersion) {
    const CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace == NULL)
        return FALSE;
    const int version = workspace->GetDataVersion();
    return version >= nMinVersion && version != nExcludedVersion;
}
