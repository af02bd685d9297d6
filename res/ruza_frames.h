// Ids of the resources of the layer's frame windows.
#pragma once

#define IDS_RUZA_USER_TOOLBARS_LIMIT 16243  // formatted with the number of user toolbars allowed
#define IDS_RUZA_RESET_TOOLBAR_ENTRY 16300  // the reset entry of a toolbar's add-or-remove menu
