// Ids of the strings of the bars: the items of a bar's position menu and
// the tooltips of menus.
#pragma once

#define IDS_RUZA_FLOATING 17039
#define IDS_RUZA_DOCKING 17040
#define IDS_RUZA_AUTOHIDE 17041
#define IDS_RUZA_HIDE 17042
#define IDS_RUZA_TABBED_DOCUMENT 17088
#define IDS_RUZA_UNTITLED 16104        // a bar without a name
#define IDS_RUZA_RESET_TOOLBAR 16111   // asked before a toolbar is reset
#define IDS_RUZA_EXPAND_MENU 16025    // "Expand (%s)": the show-all item's tooltip
#define IDS_RUZA_TEAROFF_TOOLTIP 16028  // the tear-off bar of a menu
#define IDS_RUZA_MENU_BAR 16006        // the menu bar's window text

// Docking panes and floating frames: caption button tooltips.
#define IDS_RUZA_CLOSE_BAR 16032        // a pane's close button
#define IDS_RUZA_AUTOHIDE_BAR 16033     // the pin button
#define IDS_RUZA_AUTOHIDE_ALL 16036     // the pin button with Ctrl
#define IDS_RUZA_CLOSE_MINIFRAME 16105  // a floating frame's close button
#define IDS_RUZA_WINDOW_POSITION 17038  // a pane's window-position menu button
