// What the Office look benchmarks share: installing a look, the Office
// 2007 one in a given style.
#pragma once

#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/visualmanager/RuzaVisualManager.h"

namespace lookbench {

// Installs the look; the Office 2007 look after setting its style.
inline void UseLook(CRuntimeClass* look, int style) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    CRuzaVisualManager::GetInstance();
    if (look == RUNTIME_CLASS(CRuzaVisualManager2007)) {
        CRuzaVisualManager2007::SetStyle(style);
    }
    CRuzaVisualManager::SetDefaultManager(look);
    CRuzaVisualManager::GetInstance();
}

}  // namespace lookbench
