/*
 * Wraps the shell's folder dialog and the shell allocator that frees the item lists it returns.
 * BrowseForFolder parks the start folder in m_pszInitialPath, and BrowseCallbackProc picks it up
 * once the dialog is ready. The path is held only for that one call.
 */
#include "ui/foundation/RuzaShellManager.h"

CRuzaShellManager* g_pShellManager = nullptr;

CRuzaShellManager::CRuzaShellManager() {
    if (FAILED(::CoGetMalloc(1, &m_pMalloc)))
        m_pMalloc = nullptr;
}

CRuzaShellManager::~CRuzaShellManager() {
    if (m_pMalloc != nullptr)
        m_pMalloc->Release();
}

// A null item, or a missing allocator, makes this a no-op.
void CRuzaShellManager::FreeItem(LPITEMIDLIST item) {
    if (item != nullptr && m_pMalloc != nullptr)
        m_pMalloc->Free(item);
}

BOOL CRuzaShellManager::BrowseForFolder(CString& folder, CWnd* owner, LPCTSTR initialFolder, LPCTSTR title,
                                        UINT flags, int* image) {
    TCHAR displayName[MAX_PATH] = {};
    BROWSEINFO info = {};
    info.hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = title != nullptr ? title : _T("");
    info.ulFlags = flags;
    info.lpfn = &CRuzaShellManager::BrowseCallbackProc;
    // Carries this object to the static callback, which has no other way to reach it.
    info.lParam = (LPARAM)this;
    info.iImage = -1;
    m_pszInitialPath = initialFolder;

    BOOL result = FALSE;
    LPITEMIDLIST item = ::SHBrowseForFolder(&info);
    if (item != nullptr) {
        TCHAR path[MAX_PATH] = {};
        // Fails for items without a file system path; folder and image then stay untouched and the
        // result is FALSE.
        if (::SHGetPathFromIDList(item, path)) {
            folder = path;
            if (image != nullptr)
                *image = info.iImage;
            result = TRUE;
        }
        FreeItem(item);
    }
    m_pszInitialPath = nullptr;
    return result;
}

int CALLBACK CRuzaShellManager::BrowseCallbackProc(HWND hwnd, UINT message, LPARAM, LPARAM data) {
    const CRuzaShellManager* self = (const CRuzaShellManager*)data;
    // The selection can be set only once the dialog is initialized; TRUE says that the value is a
    // path, not an item list.
    if (message == BFFM_INITIALIZED && self != nullptr && self->m_pszInitialPath != nullptr)
        ::SendMessage(hwnd, BFFM_SETSELECTIONW, TRUE, (LPARAM)self->m_pszInitialPath);
    return 0;
}
