// Ids of the calendar's resources (written by tools/calendarart).
#pragma once

#define IDC_RUZA_CALENDAR_WEEK 17066
#define IDS_RUZA_CALENDAR_TODAY 17104
