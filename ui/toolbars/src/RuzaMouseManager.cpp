/*
 * Keeps a registry of views, with a name, an optional icon and a double-click command for a view
 * id, and makes the manager reachable through one global pointer. AddView fills the name and icon
 * maps, while SetCommandForDblClick fills the command map without asking whether the id was
 * registered. Just the commands are serialized, so names and icons have to be registered again in
 * a new manager.
 */
#include "ui/toolbars/RuzaMouseManager.h"

IMPLEMENT_SERIAL(CRuzaMouseManager, CObject, 1)

namespace {
CRuzaMouseManager* g_pMouseManager = nullptr;
// Maps of the manager grow by this many entries.
constexpr INT_PTR kMapBlockSize = 10;
}  // namespace

CRuzaMouseManager* GetMouseManager() { return g_pMouseManager; }

CRuzaMouseManager::CRuzaMouseManager()
    : m_ViewsNames(kMapBlockSize), m_ViewsToCommands(kMapBlockSize), m_ViewsToIcons(kMapBlockSize) {
    // The manager constructed last is the one GetMouseManager returns.
    g_pMouseManager = this;
}

CRuzaMouseManager::~CRuzaMouseManager() {
    // An older manager that goes away must not clear the pointer to a newer one.
    if (g_pMouseManager == this)
        g_pMouseManager = nullptr;
}

void CRuzaMouseManager::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (DWORD)m_ViewsToCommands.GetCount();
        for (POSITION pos = m_ViewsToCommands.GetStartPosition(); pos != NULL;) {
            int view = 0;
            UINT command = 0;
            m_ViewsToCommands.GetNextAssoc(pos, view, command);
            // A negative id survives the cast: -1 is written as 0xFFFFFFFF and read back as -1.
            ar << (DWORD)view << (DWORD)command;
        }
        return;
    }
    // The count is not trusted: entries are read one by one, so a huge
    // count ends at the end of the data, and only a whole image replaces
    // what the manager held.
    DWORD count = 0;
    ar >> count;
    CMap<int, int, UINT, UINT> loaded(kMapBlockSize);
    for (DWORD index = 0; index < count; ++index) {
        DWORD view = 0;
        DWORD command = 0;
        ar >> view >> command;
        loaded.SetAt((int)view, (UINT)command);
    }
    // Reached once the whole image has been read. A short archive throws in the loop above and
    // leaves the present commands as they were.
    m_ViewsToCommands.RemoveAll();
    for (POSITION pos = loaded.GetStartPosition(); pos != NULL;) {
        int view = 0;
        UINT command = 0;
        loaded.GetNextAssoc(pos, view, command);
        m_ViewsToCommands.SetAt(view, command);
    }
}

BOOL CRuzaMouseManager::AddView(int iViewId, LPCTSTR lpszViewName, UINT uiIconId) {
    int found = 0;
    if (lpszViewName == NULL || *lpszViewName == 0 || m_ViewsNames.Lookup(lpszViewName, found))
        return FALSE;
    // The map is keyed by name, so finding a duplicate id takes a walk through the entries. Names
    // and ids both stay unique.
    for (POSITION pos = m_ViewsNames.GetStartPosition(); pos != NULL;) {
        CString name;
        int id = 0;
        m_ViewsNames.GetNextAssoc(pos, name, id);
        if (id == iViewId)
            return FALSE;
    }
    m_ViewsNames.SetAt(lpszViewName, iViewId);
    // Icon 0 means none and is not stored; GetViewIconId returns 0 for a missing entry as well.
    if (uiIconId != 0)
        m_ViewsToIcons.SetAt(iViewId, uiIconId);
    return TRUE;
}

int CRuzaMouseManager::GetViewIdByName(LPCTSTR lpszName) const {
    int id = -1;
    if (lpszName == NULL || !m_ViewsNames.Lookup(lpszName, id))
        return -1;
    return id;
}

void CRuzaMouseManager::GetViewNames(CStringList& names) const {
    names.RemoveAll();
    for (POSITION pos = m_ViewsNames.GetStartPosition(); pos != NULL;) {
        CString name;
        int id = 0;
        m_ViewsNames.GetNextAssoc(pos, name, id);
        names.AddTail(name);
    }
}

UINT CRuzaMouseManager::GetViewIconId(int iViewId) const {
    UINT icon = 0;
    return m_ViewsToIcons.Lookup(iViewId, icon) ? icon : 0;
}

UINT CRuzaMouseManager::GetViewDblClickCommand(int iViewId) const {
    UINT command = 0;
    return m_ViewsToCommands.Lookup(iViewId, command) ? command : 0;
}

void CRuzaMouseManager::SetCommandForDblClick(int iViewId, UINT uiCmd) {
    // Command 0 removes the entry, so views without a command take no space in the archive and
    // read back as 0.
    if (uiCmd == 0)
        m_ViewsToCommands.RemoveKey(iViewId);
    else
        m_ViewsToCommands.SetAt(iViewId, uiCmd);
}
