// Helpers of the accessibility tests: child ids, objects out of VARIANTs,
// names.
#pragma once

#include "ole/oleacc.h"

#include <string>

namespace acctest {

inline VARIANT Id(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// The IAccessible of a VT_DISPATCH answer (the variant is cleared).
inline IAccessible* FromVariant(VARIANT& v) {
    IAccessible* p = nullptr;
    if (v.vt == VT_DISPATCH && v.pdispVal != nullptr) v.pdispVal->QueryInterface(IID_IAccessible, (void**)&p);
    VariantClear(&v);
    return p;
}

// A text property, or "<hr>" when there is none.
inline std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible* p,
                         LONG child = CHILDID_SELF) {
    BSTR s = nullptr;
    HRESULT hr = (p->*get)(Id(child), &s);
    std::wstring out = hr == S_OK && s ? std::wstring(s) : L"<" + std::to_wstring(hr) + L">";
    SysFreeString(s);
    return out;
}
inline std::wstring NameOf(IAccessible* p, LONG child = CHILDID_SELF) {
    return Text(&IAccessible::get_accName, p, child);
}

}  // namespace acctest
