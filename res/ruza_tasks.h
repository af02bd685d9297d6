// Resources of the tasks pane.
#pragma once

#define IDS_RUZA_TASKS_PANE 17019
#define IDS_RUZA_TASKS_BACK 17020
#define IDS_RUZA_TASKS_FORWARD 17021
#define IDS_RUZA_TASKS_HOME 17022
#define IDS_RUZA_TASKS_OTHER_PAGES 17024
// The navigation toolbar's images (back, forward, home, close), made by
// tools/tasksart/make_tasks_art.py: 12 x 12 and 16 x 16.
#define IDB_RUZA_TASKS_NAV12 17019
#define IDB_RUZA_TASKS_NAV16 17052
