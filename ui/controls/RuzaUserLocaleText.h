// A text of the user's locale (its GetLocaleInfo value); empty when the
// locale has none.
#pragma once

#include "afx/afx.h"

inline CString RuzaUserLocaleText(LCTYPE type) {
    const int need = ::GetLocaleInfo(LOCALE_USER_DEFAULT, type, nullptr, 0);
    if (need <= 0) return CString();
    CString text;
    ::GetLocaleInfo(LOCALE_USER_DEFAULT, type, text.GetBuffer(need), need);
    text.ReleaseBuffer();
    return text;
}
