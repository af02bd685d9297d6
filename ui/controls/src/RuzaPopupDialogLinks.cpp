/*
 * Hands the active popup menu to a dialog or property page, and returns FALSE for a null window or
 * another class, so a caller can try elsewhere.
 */
#include "ui/toolbars/RuzaPopupDialogLinks.h"

#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaPropertyPage.h"

BOOL RuzaDialogSetActiveMenu(CWnd* wnd, CRuzaPopupMenu* menu) {
    auto* dialog = DYNAMIC_DOWNCAST(CRuzaDialog, wnd);
    if (dialog == NULL) return FALSE;
    dialog->SetActiveMenu(menu);
    return TRUE;
}

BOOL RuzaPropertyPageSetActiveMenu(CWnd* wnd, CRuzaPopupMenu* menu) {
    auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, wnd);
    if (page == NULL) return FALSE;
    page->SetActiveMenu(menu);
    return TRUE;
}
