// Command targets, command update and the wait cursor.
#pragma once

#include "afx/msgmap.h"

class CMenu;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Runs the handler of a command (nCode CN_COMMAND, or MAKELONG(code,
    // message) for control notifications), of an update request
    // (CN_UPDATE_COMMAND_UI with a CCmdUI in pExtra), or only reports the
    // handler when pHandlerInfo is given. Derived classes route further.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Reference count of the object's external clients; the last release
    // calls OnFinalRelease, which deletes the object.
    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    DWORD InternalAddRef() { return ++m_dwRef; }
    DWORD InternalRelease();
    virtual void OnFinalRelease();
    void EnableAutomation() { m_bAutomation = TRUE; }
    BOOL IsAutomationEnabled() const { return m_bAutomation; }

    // The handler table entry for (message, code, id) in this object's maps.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMsg, UINT nCode, UINT nID) const;

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Runs an entry found by FindMessageEntry.
    static BOOL PASCAL DispatchEntry(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, AFX_MSGCALL& call);

public:
    LONG m_dwRef = 1;
    BOOL m_bAutomation = FALSE;
};

// The state of one user-interface item (menu item, toolbar button, dialog
// control) while its command's update handler runs.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);  // 0 off, 1 on, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's handlers to update the item. With bDisableIfNoHndler, an
    // item whose update handler left it alone is enabled exactly when a
    // command handler exists.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;
};

template <typename F>
BOOL AfxRunUpdateHandler(CCmdUI* pCmdUI, F&& handler) {
    pCmdUI->m_bContinueRouting = FALSE;
    handler(pCmdUI);
    return !pCmdUI->m_bContinueRouting;
}

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    void Restore();
};

// Command ids that the framework reserves.
#define IS_COMMAND_ID(nID) ((nID) < 0xF000)
