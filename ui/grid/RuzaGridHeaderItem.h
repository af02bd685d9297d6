// Header-style content for the grid's drawing and printing of a header
// cell that is not one of its columns' (a derived grid's own cells).
#pragma once

#include "core/cstring.h"
#include "core/types.h"

struct RUZA_GRID_HEADER_ITEM {
    // Bits of dwAlign.
    static constexpr DWORD kAlignRight = 0x1;
    static constexpr DWORD kAlignCenter = 0x2;

    CString strText;
    int nImage = -1;  // -1: none
    BOOL bMultiLine = FALSE;
    int nColumn = -1;
    int nTextMargin = 0;
    int nArrowMargin = 0;
    int nOffset = 0;  // extra left indent
    BOOL bGroupByItem = FALSE;
    BOOL bImageAtLeft = FALSE;
    BOOL bHideTextWithImage = FALSE;
    BOOL bNoImage = FALSE;
    BOOL bNoSortArrow = FALSE;
    BOOL bNoButton = FALSE;
    BOOL bNoBackground = FALSE;
    BOOL bTextClipped = FALSE;  // out: the text was cut
    DWORD dwAlign = 0;
};
