// Registered messages that dialogs send to their child controls when their
// drawing mode changes; wParam holds the new flag.
#pragma once

#include "core/types.h"

// Draw through the visual manager (wParam TRUE) or as a plain control.
extern const UINT RUZA_ONSETCONTROLVMMODE;
// Draw on a glass background (wParam TRUE) or on the dialog's own.
extern const UINT RUZA_ONSETCONTROLAERO;
