// The Tools page's list of user tools: an edit list whose entries carry
// their tools; adding, renaming, removing and moving go to the page.
#pragma once

#include "ui/controls/RuzaEditListBox.h"

class CRuzaToolsPage;

class CToolsList : public CRuzaEditListBox {
public:
    explicit CToolsList(CRuzaToolsPage* page) : m_pParent(page) {}

    void OnSelectionChanged() override;
    BOOL OnBeforeRemoveItem(int index) override;
    void OnAfterAddItem(int index) override;
    void OnAfterRenameItem(int index) override;
    void OnAfterMoveItemUp(int index) override;
    void OnAfterMoveItemDown(int index) override;

private:
    CRuzaToolsPage* m_pParent;
};
