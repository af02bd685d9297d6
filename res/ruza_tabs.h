// Ids of the tab windows' strings.
#pragma once

#define IDS_RUZA_CLOSE 16032
#define IDS_RUZA_SCROLL_LEFT 16034
#define IDS_RUZA_SCROLL_RIGHT 16035
#define IDS_RUZA_ACTIVE_FILES 17043
