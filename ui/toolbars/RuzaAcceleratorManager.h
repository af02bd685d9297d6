// Reading the keys of commands from a frame's accelerator table.
#pragma once

#include "afx/afx.h"

class CFrameWnd;

class CRuzaAcceleratorManager {
public:
    // The keys of the command in the frame's accelerator table (its
    // default table when asked), as "Ctrl+Shift+Alt+Key", several joined by
    // "; ". FALSE when the command has none.
    static BOOL FindDefaultAccelerator(UINT uiCmd, CString& strKeys, CFrameWnd* pFrame, BOOL bIsDefault);
    // The text of one accelerator entry.
    static CString FormatKeys(const ACCEL& accel);
};
