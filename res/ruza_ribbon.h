// Ids of the ribbon elements' resources.
#pragma once

#define IDS_RUZA_RIBBON_SEPARATOR 17095
