// Module states: the instance and resource handles that the class library
// uses, and the switch that makes one of them current for a call.
//
// Everything runs inside the executable, so there is one module and one
// state; AFX_MANAGE_STATE still switches (and restores) the state of the
// calling thread, so that code written for several modules behaves alike.
#pragma once

#include "core/types.h"

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;  // NULL: the executable
    HINSTANCE m_hCurrentResourceHandle = nullptr;  // NULL: the instance
};

// The state current on this thread (the application's unless switched).
AFX_MODULE_STATE* AfxGetModuleState();
// The executable's state; the static one is the same here.
AFX_MODULE_STATE* AfxGetAppModuleState();
AFX_MODULE_STATE* AfxGetStaticModuleState();
// Makes pNewState current on this thread (NULL: the application's) and
// answers the state that was.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pNewState);

// Keeps a module state current for its lifetime.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState) : m_pPrevModuleState(AfxSetModuleState(pNewState)) {}
    ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_pPrevModuleState); }
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevModuleState;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p);
