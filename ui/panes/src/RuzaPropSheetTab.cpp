/*
 * Sets the property-sheet and dialog-control flags on a tab window.
 */
#include "ui/panes/RuzaPropSheetTab.h"

IMPLEMENT_DYNCREATE(CRuzaPropSheetTab, CRuzaTabWnd)

CRuzaPropSheetTab::CRuzaPropSheetTab() {
    m_bIsPropSheet = TRUE;
    m_bIsDlgControl = TRUE;
}
