// Ids of the planner's resources (written by tools/plannerart).
#pragma once

#define IDB_RUZA_PLANNER_UPDOWN 17059
#define IDB_RUZA_PLANNER_CLOCK_FACES 17060
#define IDB_RUZA_PLANNER_CLOCK_HANDS 17061
#define IDB_RUZA_PLANNER_VIEW_IMAGES 17062
