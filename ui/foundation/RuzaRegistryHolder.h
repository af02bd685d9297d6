// Scope holder that creates one registry object on first use and deletes it
// when the scope ends.
#pragma once

#include "ui/foundation/RuzaRegistry.h"

class CRuzaRegistryHolder {
public:
    CRuzaRegistryHolder() = default;
    ~CRuzaRegistryHolder();
    CRuzaRegistryHolder(const CRuzaRegistryHolder&) = delete;
    CRuzaRegistryHolder& operator=(const CRuzaRegistryHolder&) = delete;

    // The first call makes the object below HKEY_LOCAL_MACHINE (admin) or
    // HKEY_CURRENT_USER; later calls return it unchanged, whatever they ask.
    CRuzaRegistry& Create(BOOL admin, BOOL readOnly);

private:
    CRuzaRegistry* m_pRegistry = nullptr;
};

// The key path under which a component keeps its state:
// "SOFTWARE\<registry key>\<profile>\<postfix>\", or explicitPath when given.
CString GetRegistryPath(LPCTSTR postfix, LPCTSTR explicitPath = nullptr);
