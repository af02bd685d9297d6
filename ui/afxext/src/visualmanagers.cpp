#include "afxext/visualmanagers.h"

IMPLEMENT_DYNCREATE(CMFCVisualManager, CRuzaVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOfficeXP, CRuzaVisualManagerXP)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows, CMFCVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2003, CRuzaVisualManager2003)
IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2005, CMFCVisualManagerOffice2003)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2007, CRuzaVisualManager2007)

BOOL CMFCVisualManagerWindows::m_b3DTabsXPTheme = FALSE;

namespace {

// The framework's look last installed, the layer's own class beside it and
// the manager kept of that class while the framework's look is active.
CRuntimeClass* g_afxFrameworkLookClass = NULL;
CRuntimeClass* g_afxLayerLookClass = NULL;
CRuzaVisualManager* g_afxLayerLookManager = NULL;

BOOL AfxFrameworkLookActive() {
    return g_afxFrameworkLookClass != NULL &&
           CRuzaVisualManager::GetDefaultManagerClass() == g_afxFrameworkLookClass;
}

}  // namespace

void CMFCVisualManager::SetDefaultManager(CRuntimeClass* managerClass) {
    if (managerClass != NULL && !managerClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaVisualManager))) return;
    if (!AfxFrameworkLookActive()) g_afxLayerLookClass = GetDefaultManagerClass();
    g_afxFrameworkLookClass = managerClass;
    CRuzaVisualManager::SetDefaultManager(managerClass);
}

CRuzaVisualManager* CMFCVisualManager::GetLayerManager() {
    if (!AfxFrameworkLookActive()) return GetInstance();
    CRuntimeClass* layerClass =
        g_afxLayerLookClass != NULL ? g_afxLayerLookClass : RUNTIME_CLASS(CRuzaVisualManager);
    if (g_afxLayerLookManager == NULL || g_afxLayerLookManager->GetRuntimeClass() != layerClass) {
        delete g_afxLayerLookManager;
        // The base look is made temporary: it leaves the docking settings
        // and the system colours to the active look.
        g_afxLayerLookManager = layerClass == RUNTIME_CLASS(CRuzaVisualManager)
                                    ? new CRuzaVisualManager(TRUE)
                                    : static_cast<CRuzaVisualManager*>(layerClass->CreateObject());
        g_afxLayerLookManager->OnUpdateSystemColors();
    }
    return g_afxLayerLookManager;
}
