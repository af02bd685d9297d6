// A tabbed bar's caption activation, defined with the tab window whose
// active flag it sets.
#include "ui/docking/RuzaBaseTabbedBar.h"

#include "ui/panes/RuzaTabWnd.h"
#include "ui/foundation/RuzaVisualManager.h"

void CRuzaBaseTabbedBar::OnCaptionActivated() {
    auto* tabs = DYNAMIC_DOWNCAST(CRuzaTabWnd, m_pTabWnd);
    if (tabs == NULL)
        return;
    // The tab window's active flag follows the caption.
    tabs->SetActiveTabGroup(IsActive());
    if (tabs->GetSafeHwnd() != NULL && CRuzaVisualManager::GetInstance()->IsDockingTabsActiveStateShown())
        tabs->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
