// The module state of the executable and the per-thread switch.
#include "afx/modulestate.h"

namespace {
AFX_MODULE_STATE g_appModuleState;
// Null means this thread uses the executable's state. Setting a state affects the calling thread
// alone, and AfxSetModuleState returns the previous effective state so that the caller can restore
// it afterwards.
thread_local AFX_MODULE_STATE* t_pModuleState = nullptr;
}  // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() { return &g_appModuleState; }
AFX_MODULE_STATE* AfxGetStaticModuleState() { return &g_appModuleState; }
AFX_MODULE_STATE* AfxGetModuleState() { return t_pModuleState != nullptr ? t_pModuleState : &g_appModuleState; }

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pNewState) {
    AFX_MODULE_STATE* prev = AfxGetModuleState();
    t_pModuleState = pNewState;
    return prev;
}
