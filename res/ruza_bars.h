// Ids of the strings of the bars: the items of a bar's position menu.
#pragma once

#define IDS_RUZA_FLOATING 17039
#define IDS_RUZA_DOCKING 17040
#define IDS_RUZA_AUTOHIDE 17041
#define IDS_RUZA_HIDE 17042
#define IDS_RUZA_TABBED_DOCUMENT 17088
