// Ids of the customize test resources.
#pragma once

#define ID_CZ_OPEN 41001
#define ID_CZ_SAVE_AS 41002
#define ID_CZ_RECENT_ONE 41003
#define ID_CZ_COPY 41004
#define ID_CZ_ABOUT 41005
#define ID_CZ_PROMPTED 41006  // no menu text: its string gives the name
#define ID_CZ_SILENT 41007    // no menu text and no string
#define ID_CZ_EXTRA 41008
#define ID_CZ_LOWER 41009
#define ID_CZ_FORBIDDEN 41020  // made non-permitted by a test

// The keyboard tests' table resource: Ctrl+O opens, F1 runs a command no menu has.
#define IDR_CZ_KEYS 41100
