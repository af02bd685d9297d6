// The application's named context menus; bars and frames show popup menus
// through it. At most one exists, reached through GetContextMenuManager.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/types.h"
#include "user/winuser.h"

class CWnd;
class CRuzaPopupMenu;
class CRuzaRibbonFloaty;

class CRuzaContextMenuManager {
public:
    // Registers itself as the process's manager.
    CRuzaContextMenuManager();
    // Destroys the menus it loaded; clears the global pointer when it is
    // this manager.
    virtual ~CRuzaContextMenuManager();

    CRuzaContextMenuManager(const CRuzaContextMenuManager&) = delete;
    CRuzaContextMenuManager& operator=(const CRuzaContextMenuManager&) = delete;

    // ------------------------------------------------------------ named menus
    // Loads menu resource uiMenuResId and keeps it under the name and the
    // id; FALSE when the name is empty or taken, the id is taken, or the
    // menu cannot be loaded.
    BOOL AddMenu(LPCTSTR lpszName, UINT uiMenuResId);
    // The same with the name taken from a string resource.
    BOOL AddMenu(UINT uiMenuNameResId, UINT uiMenuResId);
    // The list is emptied and receives every menu name, in map order.
    void GetMenuNames(CStringList& names) const;
    // NULL when the name is unknown; otherwise the menu (the manager keeps
    // it), and in *puiOrigResID the resource id of that handle (0: none).
    HMENU GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResID = NULL) const;
    // The menu loaded from that resource id; NULL when none.
    HMENU GetMenuById(UINT uiResId) const;

    // ------------------------------------------------------------ showing menus
    // Shows the first sub-menu of the menu kept under that resource id.
    CRuzaPopupMenu* ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage = FALSE,
                                  BOOL bRightAlign = FALSE);
    // Shows the menu as a popup of the layer and returns at once: the
    // popup (it deletes itself when it closes), NULL when it could not be
    // shown. With bAutoDestroy the popup destroys the menu handle.
    virtual CRuzaPopupMenu* ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage = FALSE,
                                          BOOL bAutoDestroy = TRUE, BOOL bRightAlign = FALSE);
    // Shows the menu modally at the screen point and answers the chosen
    // command, 0 when none. The menu stays the caller's. The loop ends when
    // the popup closes, when the owner goes, or on WM_QUIT, which it posts
    // again for the loop outside.
    virtual UINT TrackPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bRightAlign = FALSE);

    UINT GetLastMenuCommand() const { return m_nLastCommandID; }
    void SetLastMenuCommand(UINT command) { m_nLastCommandID = command; }
    CRuzaRibbonFloaty* GetSavedFloaty() const { return m_pSavedFloaty; }
    void SetSavedFloaty(CRuzaRibbonFloaty* floaty) { m_pSavedFloaty = floaty; }

private:
    // The popup menu of the loop takes the keys and the presses outside
    // its chain; TRUE when the message was taken.
    static BOOL RouteToTrackedMenu(const MSG& msg);

    CMap<UINT, UINT, HMENU, HMENU> m_Menus;
    CMap<CString, LPCTSTR, HMENU, HMENU> m_MenuNames;
    UINT m_nLastCommandID;
    CRuzaRibbonFloaty* m_pSavedFloaty;  // shown with the current context menu
};

// The context-menu manager; NULL until the application makes one.
CRuzaContextMenuManager* GetContextMenuManager();
