// Shared by the control classes.
#pragma once

#include "controls/controls.h"

#include <cwctype>

namespace tavctl {

BOOL RegisterButton();
BOOL RegisterStatic();

}  // namespace tavctl

inline int _wcsicmp_tav(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        wint_t x = std::towlower(*a), y = std::towlower(*b);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}
