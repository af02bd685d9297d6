// Everything of the window system.
#pragma once

#include "user/winuser.h"
#include "user/display.h"
#include "user/input.h"
#include "user/timers.h"
#include "user/cursor.h"
#include "user/sysparams.h"
#include "user/clipboard.h"
#include "user/menu.h"
#include "user/ctrldefs.h"
#include "user/scroll.h"
#include "user/dialog.h"
#include "user/icon.h"
