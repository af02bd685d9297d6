// The button lists that bars showed for menus, kept per menu handle so that
// a customised menu survives while its bar shows another menu. Each list is
// the bar's own archive, byte for byte what its Serialize writes, in a
// temporary "RUZ" file that the system deletes when its handle is closed;
// the hash keeps only the open handles.
#pragma once

#include "core/collections.h"
#include "core/file.h"
#include "core/types.h"

#include <vector>

class CRuzaToolBar;

class CRuzaMenuHash {
public:
    CRuzaMenuHash();
    virtual ~CRuzaMenuHash();
    CRuzaMenuHash(const CRuzaMenuHash&) = delete;
    CRuzaMenuHash& operator=(const CRuzaMenuHash&) = delete;

    // Stores the bar's buttons for the menu in a new temporary file. FALSE
    // for a bar without buttons, when no file can be made or when the bar
    // cannot be written; the list stored before for the menu then stays:
    // the new file replaces it only once written.
    BOOL SaveMenuBar(HMENU hMenu, CRuzaToolBar* pBar);
    // Reads the stored list into the bar through its Serialize. FALSE when
    // the menu has none or the list cannot be read; the bar is then left
    // empty (no half list) and the caller imports the menu instead.
    BOOL LoadMenuBar(HMENU hMenu, CRuzaToolBar* pBar);
    // Forgets the menu and its list; FALSE when it had none.
    BOOL RemoveMenu(HMENU hMenu);
    // Destroys the menu handle and forgets its list and the lists of all
    // its sub-menus, so that a recycled handle never finds a stranger's
    // list. Every owner that destroys a menu the hash may know uses it.
    BOOL DestroyMenu(HMENU hMenu);

    BOOL HasMenu(HMENU hMenu) const;
    // The stored bytes of the menu's list (empty when it has none).
    std::vector<BYTE> GetStoredList(HMENU hMenu) const;
    // The open temporary file of the menu's list; NULL when it has none.
    HANDLE GetStoredFile(HMENU hMenu) const;
    // TRUE while a list is written or read: buttons then store their
    // optional fields whatever the workspace says.
    BOOL IsInProgress() const { return m_bIsInProgress; }

private:
    void ForgetSubMenus(HMENU hMenu, int depth);

    // Each menu's open list file; an entry exists only for a list written
    // whole.
    CMap<HMENU, HMENU, HANDLE, HANDLE> m_StoredMenus;
    BOOL m_bIsInProgress;
};

// The process-wide menu hash (made with the bar layer's shared objects).
extern CRuzaMenuHash g_RuzaMenuHash;
