// Ids of the font combo's high-colour resources (written by tools/fontkindart).
#pragma once

#define IDB_RUZA_FONT_KINDS24 17294
