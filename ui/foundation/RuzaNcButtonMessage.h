// Which messages are mouse buttons pressed or released in a window's
// non-client area.
#pragma once

#include "afx/afx.h"

// Left, right or middle button down or up over the non-client area
// (double clicks are not among them).
inline bool RuzaIsNcButtonMessage(UINT message) {
    switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        return true;
    default:
        return false;
    }
}
