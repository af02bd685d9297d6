/*
 * Packs texts and numbers as the BSTR and VARIANT results of accessibility calls.
 */
#include "ui/foundation/RuzaAccessibleAnswers.h"

#include "core/exceptions.h"

namespace RuzaAcc {

BSTR AllocText(const CString& text) {
    BSTR result = ::SysAllocStringLen(text.GetString(), (UINT)text.GetLength());
    if (result == nullptr)
        AfxThrowMemoryException();
    return result;
}

HRESULT AnswerText(const CString& text, BSTR* out, BOOL falseWhenEmpty) {
    // Without falseWhenEmpty, an empty text is answered as an allocated empty string with S_OK,
    // not as a null pointer.
    if (text.IsEmpty() && falseWhenEmpty) {
        *out = nullptr;
        return S_FALSE;
    }
    *out = AllocText(text);
    return S_OK;
}

HRESULT AnswerNumber(LONG value, VARIANT* out) {
    ::VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

}  // namespace RuzaAcc
