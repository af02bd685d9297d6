// A window of the layer takes the drawing mode of the dialog, property page
// or dialog bar it is created in.
#include "ui/foundation/RuzaWnd.h"

#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/docking/RuzaDialogBar.h"

void CRuzaWnd::InheritVMModeFromParent(CWnd* parent) {
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return;
    if (CRuzaDialog* dialog = DYNAMIC_DOWNCAST(CRuzaDialog, parent))
        visualManagerMode = dialog->m_bVisualManagerStyle;
    else if (CRuzaPropertyPage* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, parent))
        visualManagerMode = page->IsVisualManagerStyle();
    else if (CRuzaDialogBar* bar = DYNAMIC_DOWNCAST(CRuzaDialogBar, parent))
        visualManagerMode = bar->IsVisualManagerStyle();
}
