// The quick access toolbar's default commands and their visible flags.
// The toolbar holds one; nothing fills or reads it yet.
#pragma once

#include "core/collections.h"

class CRuzaRibbonQuickAccessDefaultState {
public:
    CArray<UINT, UINT> m_arCommands;
    CArray<int, int> m_arVisibleState;
};
