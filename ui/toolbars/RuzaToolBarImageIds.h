// The bitmap resources of one toolbar's image strips; 0 leaves a strip
// unloaded. An unlocked bar appends them to the strips all toolbars share,
// a locked bar loads them into its own.
#pragma once

#include "core/types.h"

class CRuzaToolBarImageIds {
public:
    UINT m_uiColdResID = 0;
    UINT m_uiResID = 0;  // the normal (hot) images
    UINT m_uiDisabledResID = 0;
    UINT m_uiLargeColdResID = 0;
    UINT m_uiLargeResID = 0;
    UINT m_uiLargeDisabledResID = 0;
    UINT m_uiMenuResID = 0;
    UINT m_uiMenuDisabledResID = 0;
};
