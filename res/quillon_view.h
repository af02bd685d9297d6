// Resource ids of the wizard's view.
#pragma once

// The banner: its left part (303 x 78), the logo at its right end
// (178 x 78) and the strip stretched between them (270 x 78).
#define IDB_VIEW_BANNER_LEFT 310
#define IDB_VIEW_BANNER_LOGO 312
#define IDB_VIEW_BANNER_STRIP 313
// The icon beside the instruction area (48 x 48).
#define IDB_VIEW_INSTRUCTION_ICON 314
// The button images (24 x 24).
#define IDB_VIEW_REPAIR 317
#define IDB_VIEW_BACK 318
#define IDB_VIEW_REMOVE_FILES 319
#define IDB_VIEW_FINISH 320
#define IDB_VIEW_SELECT_FILES 321
// The strip stretched along the bottom (173 x 78).
#define IDB_VIEW_FOOTER 323
