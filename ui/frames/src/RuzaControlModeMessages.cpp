/*
 * Registers two window messages at start-up; equal strings yield equal numbers session-wide.
 */
#include "ui/frames/RuzaControlModeMessages.h"

#include "user/winuser.h"

const UINT RUZA_ONSETCONTROLVMMODE = ::RegisterWindowMessageW(L"RUZA_ONSETCONTROLVMMODE");
const UINT RUZA_ONSETCONTROLAERO = ::RegisterWindowMessageW(L"RUZA_ONSETCONTROLAERO");
