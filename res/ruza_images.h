// Ids of the resources of the image strips and the menu glyphs.
#pragma once

#include "ruza_menu_glyphs.h"
#include "ruza_edit.h"
#include "ruza_customize_art.h"

#define IDS_RUZA_TOOLBAR_INTERNAL_ERROR 16008
