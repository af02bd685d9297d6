// The quick access toolbar's default commands and their visible flags.
// The application fills it; the customization menu offers its commands.
#pragma once

#include "core/collections.h"

class CRuzaRibbonQuickAccessDefaultState {
public:
    CArray<UINT, UINT> m_arCommands;
    CArray<int, int> m_arVisibleState;
};
