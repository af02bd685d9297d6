// The application's named context menus; bars and frames show popup menus
// through it. At most one exists, reached through GetContextMenuManager.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/types.h"

class CWnd;
class CRuzaRibbonFloaty;

class CRuzaContextMenuManager {
public:
    // Registers itself as the process's manager.
    CRuzaContextMenuManager();
    // Clears the global pointer when it is this manager.
    virtual ~CRuzaContextMenuManager();

    CRuzaContextMenuManager(const CRuzaContextMenuManager&) = delete;
    CRuzaContextMenuManager& operator=(const CRuzaContextMenuManager&) = delete;

    // Shows the menu modally at the screen point and answers the chosen
    // command, 0 when none.
    virtual UINT TrackPopupMenu(HMENU menu, int x, int y, CWnd* owner, BOOL rightAlign = FALSE);

    UINT GetLastMenuCommand() const { return m_nLastCommandID; }
    void SetLastMenuCommand(UINT command) { m_nLastCommandID = command; }

private:
    // The named menus come with the customization that lists them.
    [[maybe_unused]] CMap<UINT, UINT, HMENU, HMENU> m_Menus;
    [[maybe_unused]] CMap<CString, LPCTSTR, HMENU, HMENU> m_MenuNames;
    UINT m_nLastCommandID;
    [[maybe_unused]] CRuzaRibbonFloaty* m_pSavedFloaty;  // shown with the current context menu
};

// The context-menu manager; NULL until the application makes one.
CRuzaContextMenuManager* GetContextMenuManager();
