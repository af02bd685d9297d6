#include "ui/toolbars/RuzaContextMenuManager.h"

#include "afx/wnd.h"

namespace {
CRuzaContextMenuManager* g_pContextMenuManager = nullptr;
// Maps of the manager grow by this many entries.
constexpr INT_PTR kMapBlockSize = 10;
}  // namespace

CRuzaContextMenuManager* GetContextMenuManager() { return g_pContextMenuManager; }

CRuzaContextMenuManager::CRuzaContextMenuManager()
    : m_Menus(kMapBlockSize), m_MenuNames(kMapBlockSize), m_nLastCommandID(0), m_pSavedFloaty(nullptr) {
    g_pContextMenuManager = this;
}

CRuzaContextMenuManager::~CRuzaContextMenuManager() {
    if (g_pContextMenuManager == this)
        g_pContextMenuManager = nullptr;
}

UINT CRuzaContextMenuManager::TrackPopupMenu(HMENU menu, int x, int y, CWnd* owner, BOOL) {
    if (menu == NULL)
        return 0;
    const HWND hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : NULL;
    return (UINT)::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, x, y, 0, hwndOwner, nullptr);
}
