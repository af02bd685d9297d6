/*
 * Holds one appointment property value in a VARIANT and hands it out as a date, span, bool, text
 * or long. The constructors fix the variant's type, the getters convert from the type held, and
 * Serialize and CopyFrom replace the value as a whole. The object owns what the variant points to,
 * such as a BSTR, so a new value goes in after VariantClear has released the old one.
 */
#include "ui/planner/RuzaAppointmentProperty.h"

#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaPlannerArchive.h"

#include <cstring>

// The class name is written to the archive and looked up on loading, so renaming the class cuts it
// off from records already stored.
IMPLEMENT_SERIAL(CRuzaAppointmentProperty, CRuzaAppointmentBaseProperty, VERSIONABLE_SCHEMA | 1)

namespace {
// Spans beyond this many days carry the invalid status.
constexpr double kRuzaAppointmentPropertyMaxSpanDays = 3615897.0;
}  // namespace

CRuzaAppointmentProperty::CRuzaAppointmentProperty() { VariantInit(&m_Value); }

CRuzaAppointmentProperty::CRuzaAppointmentProperty(const COleDateTime& value) {
    VariantInit(&m_Value);
    m_Value.vt = VT_DATE;
    m_Value.date = value.m_dt;
}

// A span is kept as a plain double of days, so 36 hours become 1.5; VT_R8 keeps it distinct from a
// date in IsEqual.
CRuzaAppointmentProperty::CRuzaAppointmentProperty(const COleDateTimeSpan& value) {
    VariantInit(&m_Value);
    m_Value.vt = VT_R8;
    m_Value.dblVal = value.m_span;
}

CRuzaAppointmentProperty::CRuzaAppointmentProperty(bool value) {
    VariantInit(&m_Value);
    m_Value.vt = VT_BOOL;
    m_Value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

CRuzaAppointmentProperty::CRuzaAppointmentProperty(const CString& value) {
    VariantInit(&m_Value);
    BSTR text = SysAllocStringLen(value.GetString(), (UINT)value.GetLength());
    // A NULL BSTR counts as an empty text, so NULL means failure only for a text that has
    // characters.
    if (text == NULL && !value.IsEmpty()) _com_issue_error(E_OUTOFMEMORY);
    m_Value.vt = VT_BSTR;
    m_Value.bstrVal = text;
}

CRuzaAppointmentProperty::CRuzaAppointmentProperty(long value) {
    VariantInit(&m_Value);
    m_Value.vt = VT_I4;
    m_Value.lVal = (LONG)value;
}

CRuzaAppointmentProperty::~CRuzaAppointmentProperty() { VariantClear(&m_Value); }

void CRuzaAppointmentProperty::Serialize(CArchive& ar) {
    CRuzaAppointmentBaseProperty::Serialize(ar);
    if (ar.IsStoring()) {
        ar << COleVariant(m_Value);
        return;
    }
    COleVariant value;
    // An unknown type or a damaged text is a damaged record.
    RuzaPlannerGuardRead(ar, [&] { ar >> value; });
    // The value is read and copied in full before the old one is cleared, so a failed read or copy
    // leaves m_Value as it was.
    VARIANT copy;
    VariantInit(&copy);
    HRESULT hr = VariantCopy(&copy, &value);
    if (FAILED(hr)) _com_issue_error(hr);
    VariantClear(&m_Value);
    // A bitwise assignment hands the copy's BSTR or interface over to m_Value; clearing copy as
    // well would free it twice.
    m_Value = copy;
}

BOOL CRuzaAppointmentProperty::IsValid() const { return m_Value.vt != VT_EMPTY; }

CRuzaAppointmentBaseProperty& CRuzaAppointmentProperty::CopyFrom(const CRuzaAppointmentBaseProperty& other) {
    const CRuzaAppointmentProperty* p = DYNAMIC_DOWNCAST(CRuzaAppointmentProperty, const_cast<CRuzaAppointmentBaseProperty*>(&other));
    // A property of another class is ignored without an error, and the value stays unchanged.
    if (p != NULL && p != this) {
        VARIANT copy;
        VariantInit(&copy);
        HRESULT hr = VariantCopy(&copy, &p->m_Value);
        if (FAILED(hr)) _com_issue_error(hr);
        VariantClear(&m_Value);
        m_Value = copy;
    }
    return *this;
}

BOOL CRuzaAppointmentProperty::IsEqual(const CRuzaAppointmentBaseProperty& other) const {
    if (this == &other) return TRUE;
    const CRuzaAppointmentProperty* p = DYNAMIC_DOWNCAST(CRuzaAppointmentProperty, const_cast<CRuzaAppointmentBaseProperty*>(&other));
    // Types must match exactly: a long 1 and a double 1.0 are unequal, with no conversion tried.
    if (p == NULL || p->m_Value.vt != m_Value.vt) return FALSE;
    const VARIANT& a = m_Value;
    const VARIANT& b = p->m_Value;
    switch (a.vt) {
    case VT_EMPTY: case VT_NULL: return TRUE;
    case VT_BOOL: return a.boolVal == b.boolVal;
    // The signed and unsigned members share the same bytes of the union, so one comparison serves
    // both types.
    case VT_I1: case VT_UI1: return a.bVal == b.bVal;
    case VT_I2: case VT_UI2: return a.uiVal == b.uiVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: return a.ulVal == b.ulVal;
    case VT_ERROR: return a.scode == b.scode;
    case VT_I8: case VT_UI8: return a.ullVal == b.ullVal;
    case VT_R4: return a.fltVal == b.fltVal;
    case VT_R8: return a.dblVal == b.dblVal;
    case VT_DATE: return a.date == b.date;
    case VT_CY: return a.cyVal.int64 == b.cyVal.int64;
    case VT_BSTR: {
        // Lengths in bytes let texts with embedded nulls compare in full; a NULL and an empty BSTR
        // both give 0 and are equal.
        const UINT na = SysStringByteLen(a.bstrVal), nb = SysStringByteLen(b.bstrVal);
        return na == nb && (na == 0 || std::memcmp(a.bstrVal, b.bstrVal, na) == 0);
    }
    case VT_DISPATCH: case VT_UNKNOWN: return a.punkVal == b.punkVal;
    default: _com_issue_error(E_INVALIDARG);
    }
}

COleDateTime CRuzaAppointmentProperty::GetDateTime() const {
    // Valid whatever the value: unlike a span, a date is not range-checked.
    COleDateTime date;
    date.m_dt = VariantToDouble(m_Value);
    date.m_status = COleDateTime::valid;
    return date;
}

COleDateTimeSpan CRuzaAppointmentProperty::GetDateTimeSpan() const {
    COleDateTimeSpan span;
    span.m_span = VariantToDouble(m_Value);
    // Both limits are inclusive, and a NaN fails both tests and so becomes invalid. The number
    // itself stays in m_span either way.
    const bool inRange = span.m_span >= -kRuzaAppointmentPropertyMaxSpanDays && span.m_span <= kRuzaAppointmentPropertyMaxSpanDays;
    span.m_status = inRange ? COleDateTimeSpan::valid : COleDateTimeSpan::invalid;
    return span;
}

bool CRuzaAppointmentProperty::GetBool() const { return VariantToBool(m_Value); }

CString CRuzaAppointmentProperty::GetString() const {
    _bstr_t text = BstrFromVariant(m_Value);
    return CString((const wchar_t*)text, (int)text.length());
}

long CRuzaAppointmentProperty::GetLong() const {
    if (m_Value.vt == VT_I4) return m_Value.lVal;
    VARIANT v;
    VariantInit(&v);
    // Other types go through the system's conversion: a double 2.5 rounds to 2, a VARIANT_TRUE
    // gives -1, and a text that is no number throws.
    HRESULT hr = VariantChangeType(&v, &m_Value, 0, VT_I4);
    if (FAILED(hr)) _com_issue_error(hr);
    return v.lVal;
}
