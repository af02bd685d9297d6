// The button lists that bars showed for menus, kept per menu handle so that
// a customised menu survives while its bar shows another menu. Each list is
// the bar's own archive in a temporary "RUZ" file that the system deletes
// when its handle is closed; the object maps menu handles to open handles.
#pragma once

#include "core/collections.h"
#include "core/types.h"

class CRuzaToolBar;

class CRuzaMenuHash {
public:
    CRuzaMenuHash();
    // Closes every handle still open (their files go with them).
    virtual ~CRuzaMenuHash();
    CRuzaMenuHash(const CRuzaMenuHash&) = delete;
    CRuzaMenuHash& operator=(const CRuzaMenuHash&) = delete;

    // Stores the bar's buttons for the menu. FALSE for a bar without
    // buttons, when no temporary file can be made or the bar cannot be
    // written; the list stored before for the menu then stays: the new file
    // replaces it only once it is written.
    BOOL SaveMenuBar(HMENU hMenu, CRuzaToolBar* pBar);
    // Reads the stored list into the bar through its Serialize. FALSE when
    // the menu has none or the file cannot be read; the bar's own loading
    // keeps a half-read list out, and the caller imports the menu instead.
    BOOL LoadMenuBar(HMENU hMenu, CRuzaToolBar* pBar);
    // Forgets the menu and deletes its file; FALSE when it had none.
    BOOL RemoveMenu(HMENU hMenu);
    // Destroys the menu handle and forgets its list and the lists of all
    // its sub-menus, so that a recycled handle never finds a stranger's
    // list. Every owner that destroys a menu the hash may know uses it.
    BOOL DestroyMenu(HMENU hMenu);

    BOOL HasMenu(HMENU hMenu) const;
    // TRUE while a list is written or read: buttons then store their
    // optional fields whatever the workspace says.
    BOOL IsInProgress() const { return m_bIsInProgress; }

private:
    void ForgetSubMenus(HMENU hMenu, int depth);

    CMap<HMENU, HMENU, HANDLE, HANDLE> m_StoredMenus;
    BOOL m_bIsInProgress;
};

// The process-wide menu hash (made with the bar layer's shared objects).
extern CRuzaMenuHash g_RuzaMenuHash;
