// The user's locale from the environment.
//
// The user and system default locale is the one the environment names for
// the formats: LC_ALL, else LC_TIME (then LC_NUMERIC, LC_MONETARY), else
// LANG. Its dates, times, day and month names, first day of the week,
// numbers and currency come from the C library's locale data, each category
// from its own variable. Under "C" or "POSIX" (or nothing) the default is
// English (United States), 0x0409. A locale whose data is not installed
// falls back to its built-in table, or to English (United States).
#pragma once

#include "core/nls.h"

// Reads the environment's locale again and makes it the default (as at
// start, undoing TavSetDefaultLocale and TavResetLocale); answers the new
// default locale id.
LCID TavLoadUserLocale();
