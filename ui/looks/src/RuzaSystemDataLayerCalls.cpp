// The system data's reach into later subsystems, in one place. The system
// data's contract asks for each of these: a colour change sets the docking
// subsystem's request to rebuild the smart-docking markers (a static flag
// of the dock manager), a font change walks the layer's list of toolbars
// and lets each re-measure its buttons, and a power resume looks the Office
// style module up again and selects the default look again. They are kept
// in the top folder, where docking, toolbars and the looks all lie below;
// nothing in foundation includes them.
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/src/SystemDataLayerCalls.h"

#include "ui/foundation/RuzaVisualManager.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/looks/RuzaVisualManager2010.h"

namespace layercalls {

void TellDockingColorsChanged() { CRuzaDockManager::m_bSDParamsModified = TRUE; }

void TellToolbarsFontsChanged() {
    const CObList& toolbars = CRuzaToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos != NULL;) {
        CRuzaToolBar* toolbar = (CRuzaToolBar*)toolbars.GetNext(pos);
        if (toolbar != NULL && CWnd::FromHandlePermanent(toolbar->GetSafeHwnd()) != NULL)
            toolbar->OnGlobalFontsChanged();
    }
}

void ReapplyDefaultLook() {
    // The Office styles keep their indexes; their module is looked up again.
    const int style = CRuzaVisualManager2007::GetStyle();
    const int style2010 = CRuzaVisualManager2010::GetStyle();
    CRuzaVisualManager2007::CleanStyle();
    if (CRuntimeClass* look = CRuzaVisualManager::GetDefaultManagerClass()) {
        CRuzaVisualManager2007::SetStyle(style);
        CRuzaVisualManager2010::SetStyle(style2010);
        CRuzaVisualManager::SetDefaultManager(look);
    }
}

}  // namespace layercalls
