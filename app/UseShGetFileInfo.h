// The shell's icon of a path, by the path's type alone.
#pragma once

#include "core/cstring.h"

class CUseShGetFileInfo {
public:
    virtual ~CUseShGetFileInfo() = default;

    // The index in the system image list (small or large) of the icon for
    // the path's type; the file itself is not looked at.
    static int GetIconIndex(CString path, BOOL small);
};
