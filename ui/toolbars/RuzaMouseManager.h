// Per registered view, the command a double click in that view sends. At
// most one is the process's; its constructor registers it.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "core/cstring.h"
#include "core/object.h"

class CRuzaMouseManager : public CObject {
    DECLARE_SERIAL(CRuzaMouseManager)
public:
    CRuzaMouseManager();
    // Clears the global pointer only when it names this manager.
    ~CRuzaMouseManager() override;

    CRuzaMouseManager(const CRuzaMouseManager&) = delete;
    CRuzaMouseManager& operator=(const CRuzaMouseManager&) = delete;

    // Double-click entries: a count, then a view id and a command per
    // entry (DWORDs). A load that fails leaves the entries as they were.
    void Serialize(CArchive& ar) override;

    // Registers a view under a name with its icon; FALSE for an empty or
    // taken name or a taken id.
    BOOL AddView(int iViewId, LPCTSTR lpszViewName, UINT uiIconId = 0);
    // -1 when the name is unknown.
    int GetViewIdByName(LPCTSTR lpszName) const;
    // The list is emptied and receives every view name, in map order.
    void GetViewNames(CStringList& names) const;
    // 0 when none.
    UINT GetViewIconId(int iViewId) const;
    // 0 when none.
    UINT GetViewDblClickCommand(int iViewId) const;
    // Command 0 removes the view's entry.
    void SetCommandForDblClick(int iViewId, UINT uiCmd);

private:
    CMap<CString, LPCTSTR, int, int> m_ViewsNames;
    CMap<int, int, UINT, UINT> m_ViewsToCommands;
    CMap<int, int, UINT, UINT> m_ViewsToIcons;
};

// The mouse manager; NULL until the application makes one.
CRuzaMouseManager* GetMouseManager();
