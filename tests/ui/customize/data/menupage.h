// Ids of the Menu page tests' menus.
#pragma once

#include "customize.h"

#define IDR_CZ_MENUPAGE_FRAME 42001
#define IDR_CZ_MENUPAGE_ALPHA 42002
#define IDR_CZ_MENUPAGE_BETA 42003
#define IDR_CZ_MENUPAGE_REPORT 42004
