// What the Office look benchmarks share: installing a look, an Office look
// in a given style, and the seven Office styles in turn.
#pragma once

#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/looks/RuzaVisualManager2010.h"
#include "ui/foundation/RuzaVisualManager.h"

namespace lookbench {

// Installs the look; an Office look after setting its style.
inline void UseLook(CRuntimeClass* look, int style) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    CRuzaVisualManager::GetInstance();
    if (look == RUNTIME_CLASS(CRuzaVisualManager2007)) {
        CRuzaVisualManager2007::SetStyle(style);
    } else if (look == RUNTIME_CLASS(CRuzaVisualManager2010)) {
        CRuzaVisualManager2010::SetStyle(style);
    }
    CRuzaVisualManager::SetDefaultManager(look);
    CRuzaVisualManager::GetInstance();
}

// The Office styles the benchmarks go through, each against the base look.
struct OfficeStyle {
    const char* name;
    CRuntimeClass* look;
    int style;
};
inline const OfficeStyle kOfficeStyles[] = {
    {"Office 2007 blue", RUNTIME_CLASS(CRuzaVisualManager2007), 0},
    {"Office 2007 black", RUNTIME_CLASS(CRuzaVisualManager2007), 1},
    {"Office 2007 aqua", RUNTIME_CLASS(CRuzaVisualManager2007), 2},
    {"Office 2007 silver", RUNTIME_CLASS(CRuzaVisualManager2007), 3},
    {"Office 2010 blue", RUNTIME_CLASS(CRuzaVisualManager2010), 0},
    {"Office 2010 silver", RUNTIME_CLASS(CRuzaVisualManager2010), 1},
    {"Office 2010 black", RUNTIME_CLASS(CRuzaVisualManager2010), 2},
};

}  // namespace lookbench
