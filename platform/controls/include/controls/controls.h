// The platform's standard window classes: "Button" and "Static".
// Programs call TavRegisterControlClasses() once before creating them by
// class name; calling it again does nothing.
#pragma once

#include "gdi/gdi.h"
#include "user/user.h"

// Registers "Button" and "Static" for the process. TRUE when they are
// registered (now or before).
BOOL TavRegisterControlClasses();
