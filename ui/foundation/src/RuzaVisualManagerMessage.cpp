// The message that tells every frame of a change of the default look.
#include "ui/foundation/RuzaVisualManager.h"

#include "user/winuser.h"

UINT RUZA_CHANGEVISUALMANAGER = ::RegisterWindowMessageW(L"RUZA_CHANGEVISUALMANAGER");
