/*
 * Plain functions that pass toolbar and menu events on to the customize page or the active sheet,
 * and that add the entry for switching between one and two rows to a popup.
 */
#include "ui/toolbars/RuzaCustomizeLinks.h"

#include "res/ruza_customize_art.h"
#include "ui/customize/RuzaCustomizeMenuButton.h"
#include "ui/customize/RuzaMenuPage.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"

void RuzaMenuPageContextMenuClosed(CObject* customizeObject, CRuzaPopupMenu* menu) {
    if (auto* menuPage = DYNAMIC_DOWNCAST(CRuzaMenuPage, customizeObject))
        menuPage->CloseContextMenu(menu);
}

void RuzaMenuPageSelectDocTemplate(CRuzaMenuPage* page, CObject* docTemplate) {
    page->SelectDocTemplateMenu(docTemplate, FALSE);
}

void RuzaCustomizeSheetShowToolBar(CRuzaToolBar* bar, BOOL show) {
    if (CRuzaToolbarCustomize* sheet = CRuzaToolbarCustomize::GetActiveSheet())
        sheet->ShowToolBar(bar, show);
}

void RuzaInsertSiblingRowsEntry(CRuzaPopupMenu* popup, CRuzaToolBar* bar, BOOL oneRow) {
    // The entry is a local object, filled in completely before InsertItem gets it.
    CRuzaCustomizeMenuButton rows((UINT)-20, NULL, -1);
    rows.SetSiblingRowsEntry(TRUE);
    CRuzaLocalResource local;
    rows.m_strText.LoadString(oneRow ? IDS_RUZA_BUTTONS_TWO_ROWS : IDS_RUZA_BUTTONS_ONE_ROW);
    // The toolbar pointer is shared by the whole class, so the entry acts on the bar set last.
    CRuzaCustomizeMenuButton::m_pWndToolBar = bar;
    popup->InsertItem(rows);
}
