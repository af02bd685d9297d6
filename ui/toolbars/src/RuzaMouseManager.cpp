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
    g_pMouseManager = this;
}

CRuzaMouseManager::~CRuzaMouseManager() {
    if (g_pMouseManager == this)
        g_pMouseManager = nullptr;
}

