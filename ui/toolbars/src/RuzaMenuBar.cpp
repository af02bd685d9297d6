#include "ui/toolbars/RuzaMenuBar.h"

#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_SERIAL(CRuzaMenuBar, CRuzaToolBar, VERSIONABLE_SCHEMA | 1)

BOOL CRuzaMenuBar::m_bShowAllCommands = FALSE;
BOOL CRuzaMenuBar::m_bRecentlyUsedMenus = TRUE;
BOOL CRuzaMenuBar::m_bHighlightDisabledItems = FALSE;

CFont* CRuzaMenuBar::GetMenuFont(BOOL horizontal) {
    return horizontal ? &GetGlobalData().fontRegular : &GetGlobalData().fontVertical;
}
