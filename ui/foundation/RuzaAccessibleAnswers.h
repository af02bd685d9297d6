// Small helpers shared by the accessible answers of the layer's windows and
// items: what a child identifier names, and how texts and numbers go out.
#pragma once

#include "core/cstring.h"
#include "core/geometry.h"
#include "core/variant.h"
#include "ole/oleacc.h"

namespace RuzaAcc {

// VT_I4 0: the object itself.
inline bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}
// VT_I4 n > 0: the n-th child.
inline bool IsChild(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal > 0;
}
// An identifier of another type whose value is not zero is refused.
inline bool IsBadIdentifier(const VARIANT& child) {
    return child.vt != VT_I4 && child.lVal != 0;
}

// accLocation's answer: the rectangle's left, top, width and height.
inline void PutLocation(const CRect& rect, long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight) {
    *pxLeft = rect.left;
    *pyTop = rect.top;
    *pcxWidth = rect.Width();
    *pcyHeight = rect.Height();
}

// A new BSTR of the text (the caller frees it); throws the memory exception
// when it cannot be made.
BSTR AllocText(const CString& text);

// *out = the text; S_FALSE when it is empty and falseWhenEmpty is set.
HRESULT AnswerText(const CString& text, BSTR* out, BOOL falseWhenEmpty);

// *out = VT_I4 value.
HRESULT AnswerNumber(LONG value, VARIANT* out);

}  // namespace RuzaAcc
