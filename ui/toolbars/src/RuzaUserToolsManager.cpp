/*
 * Owns the list of user tools and gives each new one a free command id from a fixed range. A map
 * counts how many tools hold an id, and a low mark remembers where the search for a free one
 * starts; SyncIds rebuilds both when the list was replaced or a tool's id changed elsewhere.
 * Removing a tool can also take its buttons off the toolbars. Loading builds a separate list first
 * and replaces the present tools after all of it has proved valid.
 */
#include "ui/toolbars/RuzaUserToolsManager.h"

#include "ui/toolbars/RuzaUserTool.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <algorithm>
#include <unordered_set>

namespace {

CRuzaUserToolsManager* g_pUserToolsManager = nullptr;

}  // namespace

CRuzaUserToolsManager* GetUserToolsManager() { return g_pUserToolsManager; }

// The application makes the manager once; it is the one from then on.
CRuzaUserToolsManager::CRuzaUserToolsManager(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast,
                                             CRuntimeClass* pToolRTC, UINT uArgMenuID, UINT uInitDirMenuID)
    : m_uiCmdToolsDummy(uiCmdToolsDummy),
      m_uiCmdFirst(uiCmdFirst),
      m_uiCmdLast(uiCmdLast),
      m_pToolRTC(pToolRTC != NULL && pToolRTC->IsDerivedFrom(RUNTIME_CLASS(CRuzaUserTool)) ? pToolRTC
                                                                                           : RUNTIME_CLASS(CRuzaUserTool)),
      m_uiArgumentsMenuID(uArgMenuID),
      m_uiInitialDirMenuID(uInitDirMenuID),
      m_bKeepButtons(FALSE) {
    g_pUserToolsManager = this;
}

CRuzaUserToolsManager::~CRuzaUserToolsManager() {
    DeleteAllTools();
    // A manager made later may have taken the global pointer over; then it is left alone.
    if (g_pUserToolsManager == this) g_pUserToolsManager = nullptr;
}

void CRuzaUserToolsManager::DeleteAllTools() {
    while (!m_lstUserTools.IsEmpty())
        delete m_lstUserTools.RemoveHead();
    // The counts describe tools that are gone, so the next SyncIds must build them again.
    m_bIdsKnown = FALSE;
}

BOOL CRuzaUserToolsManager::GetToolAt(int index, UINT& uiCmd, CString& label, HICON& icon) const {
    if (index < 0 || index >= (int)m_lstUserTools.GetCount()) return FALSE;
    POSITION pos = m_lstUserTools.FindIndex(index);
    auto* tool = pos != NULL ? DYNAMIC_DOWNCAST(CRuzaUserTool, m_lstUserTools.GetAt(pos)) : NULL;
    // On FALSE the three output values are left untouched.
    if (tool == NULL) return FALSE;
    uiCmd = tool->m_uiCmdId;
    label = tool->m_strLabel;
    icon = tool->m_hIcon != NULL ? tool->m_hIcon : tool->GetDefaultIcon();
    return TRUE;
}

CRuzaUserTool* CRuzaUserToolsManager::FindTool(UINT uiCmd) const {
    if (!IsUserToolCmd(uiCmd))
        return NULL;
    for (POSITION pos = m_lstUserTools.GetHeadPosition(); pos != NULL;) {
        auto* tool = static_cast<CRuzaUserTool*>(m_lstUserTools.GetNext(pos));
        if (tool->GetCommandId() == uiCmd)
            return tool;
    }
    return NULL;
}

// Keeps the counts as long as the list and the global change number are the same as at the last
// count. The number covers the tools of all lists, so a change to a tool outside this one also
// leads to a new count.
void CRuzaUserToolsManager::SyncIds() {
    const UINT changes = CRuzaUserTool::IdChanges();
    if (m_bIdsKnown && m_uiIdChanges == changes)
        return;
    m_mapIds.clear();
    for (POSITION pos = m_lstUserTools.GetHeadPosition(); pos != NULL;) {
        const UINT uiCmd = static_cast<CRuzaUserTool*>(m_lstUserTools.GetNext(pos))->GetCommandId();
        // Counts are kept, not just presence, because CopyTool can give two tools the same id. Ids
        // outside the range play no part in the search.
        if (IsUserToolCmd(uiCmd))
            ++m_mapIds[uiCmd];
    }
    m_ullLowFree = m_uiCmdFirst;
    m_uiIdChanges = changes;
    m_bIdsKnown = TRUE;
}

CRuzaUserTool* CRuzaUserToolsManager::CreateNewTool() {
    if (m_uiCmdLast < m_uiCmdFirst || m_lstUserTools.GetCount() >= (INT_PTR)GetMaxTools())
        return NULL;
    // The lowest free id of the range. Every id below the low mark is
    // taken, so the search starts there.
    SyncIds();
    // Wider than an id, so that stepping past the highest possible UINT gives a larger number and
    // does not wrap to 0.
    ULONGLONG free = m_ullLowFree;
    // The map is sorted, so the loop walks a run of taken ids and stops at the first gap. With
    // 100, 101 and 103 taken and the mark at 100, it stops at 102; the next call starts at 102 and
    // finds 104.
    for (auto it = m_mapIds.lower_bound((UINT)free); it != m_mapIds.end() && it->first == free; ++it)
        ++free;
    m_ullLowFree = free;
    if (free > m_uiCmdLast)
        return NULL;
    CObject* object = m_pToolRTC->CreateObject();
    auto* tool = DYNAMIC_DOWNCAST(CRuzaUserTool, object);
    if (tool == NULL) {
        delete object;
        return NULL;
    }
    tool->m_uiCmdId = (UINT)free;
    m_lstUserTools.AddTail(tool);
    // The id was set directly, without raising the change number, so the count is brought up to
    // date here.
    ++m_mapIds[(UINT)free];
    return tool;
}

BOOL CRuzaUserToolsManager::RemoveTool(CRuzaUserTool* pTool) {
    POSITION found = pTool != NULL ? m_lstUserTools.Find(pTool) : NULL;
    if (found == NULL)
        return FALSE;
    // The command is read before the tool goes.
    const UINT uiCmd = pTool->GetCommandId();
    m_lstUserTools.RemoveAt(found);
    delete pTool;
    // Without valid counts there is nothing to correct, since the next SyncIds starts afresh.
    auto held = m_bIdsKnown ? m_mapIds.find(uiCmd) : m_mapIds.end();
    // An id becomes free when its last holder goes. The mark then moves down to it if it is lower:
    // with the mark at 104, removing the only 101 makes 101 the next id given out.
    if (held != m_mapIds.end() && --held->second == 0) {
        m_mapIds.erase(held);
        m_ullLowFree = std::min<ULONGLONG>(m_ullLowFree, uiCmd);
    }
    if (m_bKeepButtons)
        return TRUE;

    const CObList& bars = CRuzaToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaToolBar*>(bars.GetNext(pos));
        BOOL removed = FALSE;
        // Searches from the start after each removal, because the buttons behind the removed one
        // have moved up.
        for (int index = bar->CommandToIndex(uiCmd, 0); index >= 0; index = bar->CommandToIndex(uiCmd, 0)) {
            // A bar that keeps the button ends the search there.
            if (!bar->RemoveButton(index))
                break;
            removed = TRUE;
        }
        if (removed)
            bar->AdjustLayout();
    }
    return TRUE;
}

// Moves a tool by one place. In A, B, C, moving C up finds B as the neighbour and puts C before
// it: A, C, B. At the end of the list there is no neighbour, and the answer is FALSE with the
// order unchanged.
BOOL CRuzaUserToolsManager::MoveToolPast(CRuzaUserTool* pTool, BOOL up) {
    POSITION at = pTool != NULL ? m_lstUserTools.Find(pTool) : NULL;
    if (at == NULL)
        return FALSE;
    POSITION neighbour = at;
    if (up)
        m_lstUserTools.GetPrev(neighbour);
    else
        m_lstUserTools.GetNext(neighbour);
    if (neighbour == NULL)
        return FALSE;
    // The neighbour was found first, since the tool's own position is no longer valid after this;
    // the neighbour's stays valid.
    m_lstUserTools.RemoveAt(at);
    if (up)
        m_lstUserTools.InsertBefore(neighbour, pTool);
    else
        m_lstUserTools.InsertAfter(neighbour, pTool);
    return TRUE;
}

BOOL CRuzaUserToolsManager::MoveToolUp(CRuzaUserTool* pTool) { return MoveToolPast(pTool, TRUE); }

BOOL CRuzaUserToolsManager::MoveToolDown(CRuzaUserTool* pTool) { return MoveToolPast(pTool, FALSE); }

BOOL CRuzaUserToolsManager::InvokeTool(UINT uiCmd) {
    CRuzaUserTool* tool = FindTool(uiCmd);
    return tool != NULL && tool->Launch();
}

BOOL CRuzaUserToolsManager::SerializeTools(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)m_lstUserTools.GetCount());
        for (POSITION pos = m_lstUserTools.GetHeadPosition(); pos != NULL;)
            ar.WriteObject(m_lstUserTools.GetNext(pos));
        return TRUE;
    }
    // Tools are read one by one into a list of their own, so a huge count
    // ends at the end of the data and a refused list leaves nothing behind.
    CObList loaded;
    BOOL valid = TRUE;
    // Objects and commands seen so far: a long list loads in one pass.
    std::unordered_set<const CObject*> objects;
    std::unordered_set<UINT> commands;
    try {
        const DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR index = 0; index < count && valid; ++index) {
            CObject* object = ar.ReadObject(RUNTIME_CLASS(CRuzaUserTool));
            auto* tool = static_cast<CRuzaUserTool*>(object);
            // An archive can refer back to an object already read. Taking it twice would put one
            // tool in the list twice and delete it twice later.
            if (tool == NULL || !objects.insert(tool).second) {
                valid = FALSE;  // none, or the same object twice
                break;
            }
            // Added before its id is checked, so a tool with a bad id is deleted with the others
            // below.
            loaded.AddTail(tool);
            const UINT uiCmd = tool->GetCommandId();
            // An id outside the range or used twice refuses the whole list. This also keeps a
            // loaded list from holding more tools than the range has ids.
            if (!IsUserToolCmd(uiCmd) || !commands.insert(uiCmd).second)
                valid = FALSE;
        }
    } catch (CException* e) {
        e->Delete();
        valid = FALSE;
    }
    // The present tools have not been touched yet, so a refused load leaves them as they were.
    if (!valid) {
        while (!loaded.IsEmpty())
            delete loaded.RemoveHead();
        return FALSE;
    }
    DeleteAllTools();  // the kept ids are read again from the new list
    // Copies the pointers; the local list does not delete its objects when it goes, so the tools
    // now belong to the manager.
    m_lstUserTools.AddTail(&loaded);
    return TRUE;
}
