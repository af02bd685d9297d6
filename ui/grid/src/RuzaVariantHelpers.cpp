/*
 * Reads variants as plain types and compares dates. A value already of the wanted type is taken
 * directly; others are converted through a copy, and a failed conversion throws _com_error.
 */
#include "ui/grid/RuzaVariantHelpers.h"

namespace {
// Converts a copy; the source stays as it is.
void RuzaVariantHelpersConvert(VARIANT& out, const VARIANT& in, VARTYPE vt) {
    VariantInit(&out);
    HRESULT hr = VariantChangeType(&out, &in, 0, vt);
    if (FAILED(hr)) {
        VariantClear(&out);
        _com_issue_error(hr);
    }
}
}  // namespace

double VariantToDouble(const VARIANT& var) {
    if (var.vt == VT_R8) return var.dblVal;
    VARIANT v;
    RuzaVariantHelpersConvert(v, var, VT_R8);
    return v.dblVal;
}

bool VariantToBool(const VARIANT& var) {
    // Any nonzero value counts as true here, not only VARIANT_TRUE.
    if (var.vt == VT_BOOL) return var.boolVal != 0;
    VARIANT v;
    RuzaVariantHelpersConvert(v, var, VT_BOOL);
    return v.boolVal == VARIANT_TRUE;
}

_bstr_t BstrFromVariant(const VARIANT& var) {
    if (var.vt == VT_BSTR) return _bstr_t(var.bstrVal, true);
    // Not cleared here, since the returned _bstr_t takes over its string and frees it.
    VARIANT v;
    RuzaVariantHelpersConvert(v, var, VT_BSTR);
    // The converted text is handed over without a second copy.
    return _bstr_t(v.bstrVal, false);
}

BOOL OleDateTimeEquals(const COleDateTime& a, const COleDateTime& b) {
    // Two null dates are equal, but two invalid ones are not.
    if (a.GetStatus() != b.GetStatus()) return FALSE;
    switch (a.GetStatus()) {
    case COleDateTime::valid: return a.m_dt == b.m_dt;
    case COleDateTime::null: return TRUE;
    default: return FALSE;
    }
}
