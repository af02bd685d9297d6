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

// Whether a character of a picture's literal text is a word that belongs
// to the field before it ("年" after the year, "時" after the hour, "h" in
// "HH'h'mm"), not a mark or blank between two fields.
inline bool TavIsFieldSuffix(wchar_t c) {
    if (c < 0x80) return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    if (c <= 0xBF) return false;                  // Latin-1 blanks and marks
    if (c >= 0x2000 && c <= 0x206F) return false; // blanks, dashes, direction marks
    if (c >= 0x3000 && c <= 0x3003) return false; // ideographic blank, "、", "。"
    if (c >= 0xFF01 && c <= 0xFF0F) return false; // full-width marks
    if (c == 0x060C || c == 0x061B || c == 0x061F || (c >= 0x066A && c <= 0x066D)) return false;
    return true;
}

// The length of the suffix a literal that follows a field starts with.
inline size_t TavFieldSuffixLength(const std::wstring& literal) {
    size_t n = 0;
    while (n < literal.size() && TavIsFieldSuffix(literal[n])) ++n;
    return n;
}
