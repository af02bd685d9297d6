// Resource ids of the wizard's application, frame and dialogs.
#pragma once

// Commands and strings of the class library, spelled as the library
// spells them, so that this header may come before or after its headers.
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_SAVE 0xE103
#define ID_FILE_PRINT 0xE107
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_SEPARATOR 0
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#ifndef ID_FILE_PRINT_SETUP
#define ID_FILE_PRINT_SETUP 0xE106
#endif
#ifndef ID_EDIT_COPY
#define ID_EDIT_COPY 0xE122
#endif
#ifndef ID_EDIT_CUT
#define ID_EDIT_CUT 0xE123
#endif
#ifndef ID_EDIT_PASTE
#define ID_EDIT_PASTE 0xE125
#endif
#ifndef ID_EDIT_UNDO
#define ID_EDIT_UNDO 0xE12B
#endif
#ifndef ID_NEXT_PANE
#define ID_NEXT_PANE 0xE150
#endif
#ifndef ID_PREV_PANE
#define ID_PREV_PANE 0xE151
#endif

// The frame: menu, accelerators, icon and the document type's strings.
#define IDR_MAINFRAME 128
// Context menus, registered by name.
#define IDR_POPUP_EDIT 119
#define IDR_POPUP_EXPLORER 174
// Images of the menu commands, and their 24-bit variant.
#define IDR_MENU_IMAGES 179
#define IDR_MENU_IMAGES_24 180

#define IDD_ABOUTBOX 100
#define IDD_CUSTOM_MESSAGE 331
#define IDB_ABOUT_BANNER 325
#define IDB_ABOUT_LOGO 330
#define IDC_ABOUT_VERSION 1003
#define IDC_ABOUT_PRODUCT 1007
#define IDC_ABOUT_HOMEPAGE 1008
#define IDC_ABOUT_SALES 1009
#define IDC_ABOUT_SUPPORT 1010
#define IDC_MESSAGE_FOLDER 1008
#define IDC_MESSAGE_ICON 1011

#define IDP_OLE_INIT_FAILED 100
#define IDS_TOOLBAR_CUSTOMIZE 125
#define IDS_EXPLORER 305
#define IDS_EDIT_MENU 306

#define ID_VIEW_CUSTOMIZE 126
#define ID_SOFTWARE_HELP 32771
#define ID_VISIT_HOMEPAGE 32772

// The application looks; the stored look is one of these ids.
#define ID_VIEW_APPLOOK_WIN_2000 210
#define ID_VIEW_APPLOOK_OFF_XP 211
#define ID_VIEW_APPLOOK_WIN_XP 212
#define ID_VIEW_APPLOOK_OFF_2003 213
#define ID_VIEW_APPLOOK_VS_2005 214
#define ID_VIEW_APPLOOK_OFF_2007_BLUE 215
#define ID_VIEW_APPLOOK_OFF_2007_BLACK 216
#define ID_VIEW_APPLOOK_OFF_2007_SILVER 217
#define ID_VIEW_APPLOOK_OFF_2007_AQUA 218
