// The platform's control classes.
// Programs call TavRegisterControlClasses() once before creating them by
// class name; calling it again does nothing.
#pragma once

#include "gdi/gdi.h"
#include "user/user.h"
#include "controls/commctrl.h"

// Registers every control class of the library for the process. TRUE when they are
// registered (now or before).
BOOL TavRegisterControlClasses();
#include "controls/stddlg.h"
#include "controls/tooltip.h"
#include "controls/toolbarmsg.h"
#include "controls/tab.h"
#include "controls/treeview.h"
#include "controls/commdlg.h"
#include "controls/header.h"
#include "controls/listview.h"
#include "controls/richedit.h"
#include "controls/updown.h"
#include "controls/trackbar.h"
#include "controls/progress.h"
#include "controls/rebar.h"
