// Control sites: a window class named by a component's class identifier in
// registry form ("{XXXXXXXX-XXXX-...}"), so that a dialog template can name
// the component as a control's class. Each window creates one instance of
// the component when it is created and releases it when it is destroyed.
// When the component is not registered the window is still created, with no
// component in it.
#pragma once

#include "core/com.h"
#include "user/user.h"

// Answers the window's component (IDispatch*, a new reference) or NULL.
#define TAVM_GETCONTROLDISPATCH (WM_USER + 0x7F0)

// Registers the site class for a class identifier (once; later calls do
// nothing). FALSE when the window class cannot be registered.
BOOL TavRegisterControlSite(REFCLSID clsid);

// The component of a site window (a new reference), or NULL.
IDispatch* TavGetControlDispatch(HWND hWnd);
