/*
 * Creates a registry object on demand, owns it until the holder dies, and builds the application's
 * key path under SOFTWARE from the MFC registry key and profile name.
 */
#include "ui/foundation/RuzaRegistryHolder.h"

#include "afx/app.h"

CRuzaRegistryHolder::~CRuzaRegistryHolder() {
    delete m_pRegistry;
}

CRuzaRegistry& CRuzaRegistryHolder::Create(BOOL admin, BOOL readOnly) {
    // The arguments count on the first call only; later calls return the same object with its
    // access and root key as they were.
    if (m_pRegistry == nullptr) {
        m_pRegistry = new CRuzaRegistry;
        m_pRegistry->m_bReadOnlyAccess = readOnly;
        m_pRegistry->m_hCurrentKey = admin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    }
    return *m_pRegistry;
}

CString GetRegistryPath(LPCTSTR postfix, LPCTSTR explicitPath) {
    if (explicitPath != nullptr && explicitPath[0] != 0)
        return explicitPath;
    const CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_pszRegistryKey == nullptr || app->m_pszProfileName == nullptr)
        return CString();
    CString path = _T("SOFTWARE\\");
    const CString registryKey(app->m_pszRegistryKey);
    if (!registryKey.IsEmpty())
        path += registryKey + _T("\\");
    path += app->m_pszProfileName;
    path += _T("\\");
    if (postfix != nullptr)
        path += postfix;
    path += _T("\\");
    return path;
}
