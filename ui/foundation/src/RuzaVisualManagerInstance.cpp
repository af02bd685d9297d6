// The active look: the one manager every widget draws through, made as
// the default look's class (the base look when none is set) on first use.
#include "ui/foundation/RuzaVisualManager.h"

#include "core/object.h"

CRuzaVisualManager* CRuzaVisualManager::m_pVisManager = NULL;
CRuntimeClass* CRuzaVisualManager::m_pRTIDefault = NULL;

CRuzaVisualManager* CRuzaVisualManager::GetInstance() {
    if (m_pVisManager != NULL) {
        return m_pVisManager;
    }
    CRuzaVisualManager* manager = NULL;
    if (m_pRTIDefault != NULL) {
        manager = static_cast<CRuzaVisualManager*>(m_pRTIDefault->CreateObject());
    } else {
        manager = new CRuzaVisualManager(FALSE);
    }
    m_pVisManager = manager;
    manager->m_bAutoDestroy = TRUE;
    manager->OnUpdateSystemColors();
    return m_pVisManager;
}
