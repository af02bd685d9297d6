// What bars and menus ask of the customize sheet and its pages. Defined
// with them, in customize.
#pragma once

#include "afx/afx.h"

class CRuzaMenuPage;
class CRuzaPopupMenu;
class CRuzaToolBar;

// The Menu page's context popup closes: the page, if the popup is its
// own, archives it and forgets it.
void RuzaMenuPageContextMenuClosed(CObject* customizeObject, CRuzaPopupMenu* menu);
// The Menu page selects a document template's menu again.
void RuzaMenuPageSelectDocTemplate(CRuzaMenuPage* page, CObject* docTemplate);
// The open customize sheet, if any, hears that a toolbar is shown or
// hidden.
void RuzaCustomizeSheetShowToolBar(CRuzaToolBar* bar, BOOL show);
// Adds the one-row/two-rows entry for a toolbar that shares its row.
void RuzaInsertSiblingRowsEntry(CRuzaPopupMenu* popup, CRuzaToolBar* bar, BOOL oneRow);
