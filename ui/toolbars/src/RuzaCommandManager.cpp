/*
 * Keeps image indexes for commands in maps keyed by command id, reached through one shared
 * instance. Stock and user images have separate maps, and SetCmdImage keeps a command out of one
 * while the other holds it. Menu images, and the commands barred from having one, are tracked
 * apart from both.
 */
#include "ui/toolbars/RuzaCommandManager.h"

namespace {
// Command 0 is a separator, -1 an item that opens a sub-menu.
BOOL CommandTakesImage(UINT uiCmd) {
    return uiCmd != 0 && uiCmd != (UINT)-1;
}
}  // namespace

CRuzaCommandManager::CRuzaCommandManager() = default;

CRuzaCommandManager::~CRuzaCommandManager() = default;

CRuzaCommandManager* CRuzaCommandManager::GetInstance() {
    return &m_Instance;
}

void CRuzaCommandManager::SetCmdImage(UINT uiCmd, int iImage, BOOL bUserImage) {
    if (!CommandTakesImage(uiCmd))
        return;
    int iExisting = -1;
    if (bUserImage) {
        if (!m_CommandIndex.Lookup(uiCmd, iExisting))
            m_CommandIndexUser.SetAt(uiCmd, iImage);
    } else {
        // The map that gets a command first wins: after user image 5, a stock index 9 is dropped.
        // A repeat in the same map overwrites.
        if (!m_CommandIndexUser.Lookup(uiCmd, iExisting))
            m_CommandIndex.SetAt(uiCmd, iImage);
    }
}

int CRuzaCommandManager::GetCmdImage(UINT uiCmd, BOOL bUserImage) const {
    int iImage = -1;
    const CMap<UINT, UINT, int, int>& map = bUserImage ? m_CommandIndexUser : m_CommandIndex;
    return map.Lookup(uiCmd, iImage) ? iImage : -1;
}

void CRuzaCommandManager::ClearCmdImage(UINT uiCmd) {
    m_CommandIndexUser.RemoveKey(uiCmd);
}

void CRuzaCommandManager::ClearAllCmdImages() {
    m_CommandIndex.RemoveAll();
    m_CommandIndexUser.RemoveAll();
    m_lstCommandsWithoutImages.RemoveAll();
    m_mapMenuUserImages.RemoveAll();
}

void CRuzaCommandManager::EnableMenuItemImage(UINT uiCmd, BOOL bEnable, int iImage) {
    if (bEnable) {
        if (POSITION pos = m_lstCommandsWithoutImages.Find(uiCmd))
            m_lstCommandsWithoutImages.RemoveAt(pos);
        // A negative iImage clears an earlier menu image, so GetMenuUserImage returns -1.
        if (iImage >= 0)
            m_mapMenuUserImages.SetAt(uiCmd, iImage);
        else
            m_mapMenuUserImages.RemoveKey(uiCmd);
        return;
    }
    m_mapMenuUserImages.RemoveKey(uiCmd);
    // The search keeps the list free of duplicates, so one RemoveAt on enabling is enough.
    if (m_lstCommandsWithoutImages.Find(uiCmd) == NULL)
        m_lstCommandsWithoutImages.AddTail(uiCmd);
}

int CRuzaCommandManager::GetMenuUserImage(UINT uiCmd) const {
    int iImage = -1;
    return m_mapMenuUserImages.Lookup(uiCmd, iImage) ? iImage : -1;
}
