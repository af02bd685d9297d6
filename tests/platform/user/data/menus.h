// Resource ids of the menu and accelerator tests.
#pragma once

#define IDM_MAIN 100
#define IDM_MAINEX 101
#define IDA_MAIN 200
#define ID_FILE_OPEN 1001
#define ID_FILE_SAVE 1002
#define ID_FILE_EXIT 1003
#define ID_VIEW_BAR 1101
#define ID_VIEW_ZOOM_IN 1111
#define ID_VIEW_ZOOM_OUT 1112
#define ID_HELP_ABOUT 1201
