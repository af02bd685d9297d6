// Private messages of the wizard's windows.
#pragma once

#include "user/user.h"

// To the view: answers 1 while a repair runs, else 0.
constexpr UINT UM_QUERY_BUSY = WM_USER + 100;
// To the view: fills the repair grid from the file list.
constexpr UINT UM_PREPARE_REPAIR = WM_USER + 101;
// To the view: repairs the files of the grid.
constexpr UINT UM_RUN_REPAIR = WM_USER + 102;
// To the view, once the main window is shown: opens the file selection.
constexpr UINT UM_START_SELECT = WM_USER + 103;
