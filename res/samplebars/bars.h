// Ids of the sample toolbars, menus and strings the bar tests and the
// sample sheets load.
#pragma once

#define IDR_TEST_BAR 3001         // 6 commands and 2 separators
#define IDR_TEST_BAR_SECOND 3002  // 3 commands
#define IDB_TEST_BAR_COLD 3011
#define IDB_TEST_BAR_DISABLED 3012
#define IDB_TEST_BAR_LARGE 3013
#define IDR_TEST_BAR_NO_BITMAP 3020  // a toolbar whose bitmap does not exist
#define IDR_TEST_ACCEL 3021          // Ctrl+S for the first command

#define ID_TEST_CMD1 40001
#define ID_TEST_CMD2 40002
#define ID_TEST_CMD3 40003
#define ID_TEST_CMD4 40004
#define ID_TEST_CMD5 40005
#define ID_TEST_CMD6 40006
#define ID_TEST_PROMPT_ONLY 40007  // "Prompt only\n": an empty short name
#define ID_TEST_SECOND1 40011
#define ID_TEST_SECOND2 40012
#define ID_TEST_SECOND3 40013

#define IDR_TEST_CONTEXT 3030         // one popup: First, Second, Third
#define IDR_TEST_CONTEXT_SECOND 3031  // one popup: Second
#define IDS_TEST_CONTEXT_NAME 3032    // "Named"
#define ID_TEST_CONTEXT1 40021
#define ID_TEST_CONTEXT2 40022
#define ID_TEST_CONTEXT3 40023
