// The user's locale as the environment names it (LC_ALL, LC_TIME,
// LC_NUMERIC, LC_MONETARY, … and LANG), read from the C library's locale
// data and turned into locale-information values.
#pragma once

#include "core/nls.h"

#include <map>
#include <string>

struct TavUserLocale {
    LCID lcid = 0;       // 0: the environment names no locale but "C"/"POSIX"
    std::string name;    // the locale's name, e.g. "de_DE.UTF-8"
    bool loaded = false; // the C library had the locale's data
    std::map<LCTYPE, std::wstring> values;
};

// Reads the environment and the C library's data afresh. `tableValue`
// answers a built-in table's value ("" without one): a locale with a table
// keeps the table's names and code pages, and a locale without one takes
// its language's English name from the language's table.
TavUserLocale TavReadUserLocale(std::wstring (*tableValue)(LCID, LCTYPE));
