/*
 * Passes list edits on: selection, removal and adding go to the parent page, while renames and
 * moves reach the tool whose pointer the item carries as its data.
 */
#include "ui/customize/ToolsList.h"

#include "ui/customize/RuzaToolsPage.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

void CToolsList::OnSelectionChanged() { m_pParent->OnSelectionChanged(); }

BOOL CToolsList::OnBeforeRemoveItem(int index) { return m_pParent->OnRemoveTool(index); }

void CToolsList::OnAfterAddItem(int index) { m_pParent->OnToolAdded(index); }

void CToolsList::OnAfterRenameItem(int index) {
    auto* tool = reinterpret_cast<CRuzaUserTool*>(GetItemData(index));
    // Item data of 0 means no tool, and the new text is then stored nowhere.
    if (tool != NULL)
        tool->m_strLabel = GetItemText(index);
}

void CToolsList::OnAfterMoveItemUp(int index) {
    auto* tool = reinterpret_cast<CRuzaUserTool*>(GetItemData(index));
    // Repeats the list's move in the manager, and is skipped when either pointer is NULL.
    if (CRuzaUserToolsManager* tools = GetUserToolsManager(); tools != NULL && tool != NULL)
        tools->MoveToolUp(tool);
}

void CToolsList::OnAfterMoveItemDown(int index) {
    auto* tool = reinterpret_cast<CRuzaUserTool*>(GetItemData(index));
    if (CRuzaUserToolsManager* tools = GetUserToolsManager(); tools != NULL && tool != NULL)
        tools->MoveToolDown(tool);
}
