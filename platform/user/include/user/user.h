// Everything of the window system.
#pragma once

#include "user/winuser.h"
#include "user/display.h"
