// Ids of the font combo's resources (written by tools/fontart).
#pragma once

#define IDB_RUZA_FONT_TYPES 17000
