#include "ui/toolbars/RuzaMenuBar.h"

#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_SERIAL(CRuzaMenuBar, CRuzaToolBar, VERSIONABLE_SCHEMA | 1)

CFont* CRuzaMenuBar::GetMenuFont(BOOL horizontal) {
    return horizontal ? &GetGlobalData().fontRegular : &GetGlobalData().fontVertical;
}
