// Shared by the control classes.
#pragma once

#include "controls/controls.h"

#include <cwctype>

namespace tavctl {

BOOL RegisterButton();
BOOL RegisterStatic();

// Class names compare without regard to case.
inline bool SameName(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        if (std::towlower(*a) != std::towlower(*b)) return false;
        if (!*a) return true;
    }
}

}  // namespace tavctl
