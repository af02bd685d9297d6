// What one search of the grid looks for and how.
#pragma once

#include "core/types.h"

struct RUZA_GRID_FIND_PARAMS {
    LPCWSTR lpszText;    // what to find
    DWORD dwReserved1;   // 0
    BOOL bForward;       // towards the end (FR_DOWN)
    BOOL bMatchCase;     // FR_MATCHCASE
    BOOL bWholeWord;     // the match stands between delimiters (FR_WHOLEWORD)
    BOOL bPrefixOnly;    // the match starts the text; never set here
    BOOL bWholeText;     // the cell text equals the search text
    BOOL bByColumns;     // column by column, else row by row
    DWORD dwScope;       // kGridFindInCells, kGridFindInRowText
    DWORD dwReserved2;   // 0
};

// Search flags of CRuzaGridCtrl::FindText.
constexpr DWORD kGridFindByColumns = 0x01;
constexpr DWORD kGridFindWholeText = 0x02;
constexpr DWORD kGridFindInCells = 0x10;
constexpr DWORD kGridFindInRowText = 0x20;
