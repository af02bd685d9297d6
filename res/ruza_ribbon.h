// Ids of the ribbon elements' resources.
#pragma once

#define IDS_RUZA_RIBBON_SEPARATOR 17095
#define IDS_RUZA_RIBBON_UNDO_CANCEL 17101
#define IDS_RUZA_RIBBON_UNDO_MANY 17102
#define IDS_RUZA_RIBBON_UNDO_ONE 17103
