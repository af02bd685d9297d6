/*
 * Hands the keys and text changes of a ribbon edit box to the main panel that holds it, which does
 * the searching. In another kind of panel neither is passed on.
 */
#include "ui/ribbon/ZOROZevuziRearchBox.h"

#include "ui/ribbon/RuzaRibbonMainPanel.h"

IMPLEMENT_DYNCREATE(CZOROZevuziRearchBox, CRuzaRibbonEdit)

CZOROZevuziRearchBox::CZOROZevuziRearchBox() : CRuzaRibbonEdit(0, 0) {
    // The panel gives it its width in pixels.
    m_bDontScaleWidth = TRUE;
}

BOOL CZOROZevuziRearchBox::OnProcessKey(UINT nChar) {
    CRuzaRibbonMainPanel* panel = DYNAMIC_DOWNCAST(CRuzaRibbonMainPanel, GetParentPanel());
    if (panel == NULL) return FALSE;
    CRuzaBaseRibbonElement* highlighted = panel->GetHighlighted();
    // The panel does not get the key while this box is the highlighted element or the highlighted
    // one has its drop-down open.
    if (highlighted == this || (highlighted != NULL && highlighted->IsDroppedDown())) return FALSE;
    return panel->OnSearchKey(nChar);
}

BOOL CZOROZevuziRearchBox::OnEditChange() {
    CRuzaRibbonMainPanel* panel = DYNAMIC_DOWNCAST(CRuzaRibbonMainPanel, GetParentPanel());
    if (panel != NULL) panel->OnSearch(GetEditText());
    return FALSE;
}
