// Ids of the test resources, shared by the script and the test.
#ifndef TEST_RESOURCE_H
#define TEST_RESOURCE_H

// Numbers strings, resources, dialog controls and commands as plain macros, which a resource
// script can read as well as C++.
#define IDS_HELLO 1
#define IDS_ESCAPES 2
#define IDS_UNICODE 3
#define IDS_EMPTY 4
#define IDS_PROMPT 5
// 1 + 16 = 17, past ids 0 to 15 of the first string block.
#define IDS_SECOND_BLOCK (IDS_HELLO + 16)

#define IDR_MAIN 128
#define IDR_LOGO 129
#define IDB_SMALL 130
#define IDI_APP 131
#define IDR_DATA 132
#define IDR_BYTES 133
#define IDD_ABOUT 140
#define IDD_OPTIONS 141
#define IDR_MAINEX 142

#define IDC_NAME 1001
#define IDC_KIND 1002
#define IDC_LIST 1003
#define IDC_CHECK 1004
#define IDC_OPTION 1005
#define IDC_ITEMS 1006
#define IDC_FRAME 1007

#define ID_FILE_OPEN 0xE101
#define ID_APP_EXIT 0xE141
#define ID_HELP 0xE146
#define ID_VIEW_TOOLBAR 0xE800

#endif
