#include "ui/toolbars/RuzaMenuHash.h"

#include "core/archive.h"
#include "core/exceptions.h"
#include "core/file.h"
#include "core/fs.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "user/menu.h"

namespace {
constexpr int kMenuHashArchiveBuffer = 4096;
// Sub-menus deeper than this are not walked (menus may form cycles).
constexpr int kMenuHashMaxDepth = 32;

// Sets the flag for the scope of one write or read.
class CMenuHashProgress {
public:
    explicit CMenuHashProgress(BOOL& flag) : m_flag(flag) { m_flag = TRUE; }
    ~CMenuHashProgress() { m_flag = FALSE; }
    CMenuHashProgress(const CMenuHashProgress&) = delete;
    CMenuHashProgress& operator=(const CMenuHashProgress&) = delete;

private:
    BOOL& m_flag;
};
}  // namespace

CRuzaMenuHash::CRuzaMenuHash() : m_StoredMenus(10), m_bIsInProgress(FALSE) {
}

CRuzaMenuHash::~CRuzaMenuHash() {
    // Closing a handle deletes its file.
    for (POSITION pos = m_StoredMenus.GetStartPosition(); pos != NULL;) {
        HMENU menu = NULL;
        HANDLE file = NULL;
        m_StoredMenus.GetNextAssoc(pos, menu, file);
        ::CloseHandle(file);
    }
    m_StoredMenus.RemoveAll();
}

BOOL CRuzaMenuHash::HasMenu(HMENU hMenu) const {
    HANDLE file = NULL;
    return m_StoredMenus.Lookup(hMenu, file);
}

HANDLE CRuzaMenuHash::GetStoredFile(HMENU hMenu) const {
    HANDLE file = NULL;
    return m_StoredMenus.Lookup(hMenu, file) ? file : NULL;
}

std::vector<BYTE> CRuzaMenuHash::GetStoredList(HMENU hMenu) const {
    std::vector<BYTE> bytes;
    HANDLE file = GetStoredFile(hMenu);
    if (file == NULL || ::SetFilePointer(file, 0, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return bytes;
    BYTE block[kMenuHashArchiveBuffer];
    DWORD read = 0;
    while (::ReadFile(file, block, sizeof(block), &read, NULL) && read > 0)
        bytes.insert(bytes.end(), block, block + read);
    return bytes;
}

BOOL CRuzaMenuHash::SaveMenuBar(HMENU hMenu, CRuzaToolBar* pBar) {
    if (pBar == NULL || pBar->GetCount() == 0)
        return FALSE;
    TCHAR folder[MAX_PATH] = {0};
    TCHAR name[MAX_PATH] = {0};
    const DWORD folderLength = ::GetTempPath(MAX_PATH, folder);
    if (folderLength == 0 || folderLength >= MAX_PATH || ::GetTempFileName(folder, _T("RUZ"), 0, name) == 0)
        return FALSE;
    // Platform limit: a file deleted on close outlives a process that ends
    // without closing its handles (_exit, killed), so the name is unlinked
    // at once (which needs delete sharing); the handle alone holds the list.
    HANDLE file = ::CreateFile(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        ::DeleteFile(name);  // the name GetTempFileName made
        return FALSE;
    }
    ::DeleteFile(name);  // failing, the file still goes when its handle closes
    try {
        CFile target(file);  // the handle stays open when the object goes
        CMenuHashProgress progress(m_bIsInProgress);
        CArchive ar(&target, CArchive::store, kMenuHashArchiveBuffer);
        pBar->Serialize(ar);
        ar.Flush();
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        ::CloseHandle(file);
        return FALSE;
    }
    // The new list is written whole: only now does it replace the old one.
    HANDLE old = NULL;
    if (m_StoredMenus.Lookup(hMenu, old))
        ::CloseHandle(old);
    m_StoredMenus.SetAt(hMenu, file);
    return TRUE;
}

BOOL CRuzaMenuHash::LoadMenuBar(HMENU hMenu, CRuzaToolBar* pBar) {
    HANDLE file = NULL;
    if (pBar == NULL || !m_StoredMenus.Lookup(hMenu, file))
        return FALSE;
    // Every load reads from the start.
    if (::SetFilePointer(file, 0, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return FALSE;
    try {
        CFile source(file);
        CMenuHashProgress progress(m_bIsInProgress);
        CArchive ar(&source, CArchive::load, kMenuHashArchiveBuffer);
        pBar->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        // No half list: the bar stays empty and the caller imports the menu.
        pBar->RemoveAllButtons();
        return FALSE;
    }
    return TRUE;
}

BOOL CRuzaMenuHash::RemoveMenu(HMENU hMenu) {
    HANDLE file = NULL;
    if (!m_StoredMenus.Lookup(hMenu, file))
        return FALSE;
    ::CloseHandle(file);  // the system deletes the file
    m_StoredMenus.RemoveKey(hMenu);
    return TRUE;
}

void CRuzaMenuHash::ForgetSubMenus(HMENU hMenu, int depth) {
    if (depth >= kMenuHashMaxDepth)
        return;
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = ::GetSubMenu(hMenu, i)) {
            ForgetSubMenus(sub, depth + 1);
            RemoveMenu(sub);
        }
    }
}

BOOL CRuzaMenuHash::DestroyMenu(HMENU hMenu) {
    if (hMenu == NULL || !::IsMenu(hMenu))
        return FALSE;
    ForgetSubMenus(hMenu, 0);
    RemoveMenu(hMenu);
    return ::DestroyMenu(hMenu);
}
