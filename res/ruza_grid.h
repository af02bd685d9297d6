// Written by tools/gridstrings/make_grid_strings.py; run it again instead of editing.
// Ids of the grid's questions before cells are cleared or replaced.
#pragma once

#define IDS_RUZA_GRID_CONFIRM_CLEAR 17147
#define IDS_RUZA_GRID_CONFIRM_REPLACE 17148
