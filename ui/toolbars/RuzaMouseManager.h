// Per registered view, the command a double click in that view sends. At
// most one exists; its constructor registers it.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "core/cstring.h"
#include "core/object.h"

class CRuzaMouseManager : public CObject {
    DECLARE_SERIAL(CRuzaMouseManager)
public:
    CRuzaMouseManager();
    ~CRuzaMouseManager() override;

    CRuzaMouseManager(const CRuzaMouseManager&) = delete;
    CRuzaMouseManager& operator=(const CRuzaMouseManager&) = delete;

private:
    // Filled by the customization that registers views; not read yet.
    [[maybe_unused]] CMap<CString, LPCTSTR, int, int> m_ViewsNames;
    [[maybe_unused]] CMap<int, int, UINT, UINT> m_ViewsToCommands;
    [[maybe_unused]] CMap<int, int, UINT, UINT> m_ViewsToIcons;
};

// The mouse manager; NULL until the application makes one.
CRuzaMouseManager* GetMouseManager();
