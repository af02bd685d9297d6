// COleCurrency: a CY amount with a status.
#include "core/oledate.h"

COleCurrency::COleCurrency(const VARIANT& varSrc) : m_status(valid) {
    m_cur.int64 = 0;
    *this = varSrc;
}

COleCurrency::COleCurrency(LONG units, LONG frac) : m_status(valid) {
    m_cur.int64 = 0;
    SetCurrency(units, frac);
}

// The amount is held in ten-thousandths: (12, 3400) gives 123400, which is 12.34. The parts are
// simply added, so a negative amount needs both negative: (-1, -5000) is -1.5 but (-1, 5000) is
// -0.5. Widening units first keeps the product from overflowing 32 bits.
void COleCurrency::SetCurrency(LONG units, LONG frac) {
    m_cur.int64 = (LONGLONG)units * 10000 + frac;
    m_status = valid;
}

COleCurrency& COleCurrency::operator=(CY cySrc) {
    m_cur = cySrc;
    m_status = valid;
    return *this;
}

COleCurrency& COleCurrency::operator=(const VARIANT& varSrc) {
    if (varSrc.vt == VT_CY) {
        m_cur = varSrc.cyVal;
        m_status = valid;
        return *this;
    }
    VARIANT tmp;
    VariantInit(&tmp);
    if (SUCCEEDED(VariantChangeType(&tmp, &varSrc, 0, VT_CY))) {
        m_cur = tmp.cyVal;
        m_status = valid;
    } else {
        // A failed conversion clears the amount too, so no earlier value stays behind the invalid
        // status.
        m_cur.int64 = 0;
        m_status = invalid;
    }
    return *this;
}

// Two nulls are equal, but an invalid amount equals nothing, not even itself.
bool COleCurrency::operator==(const COleCurrency& c) const {
    if (m_status == valid && c.m_status == valid) return m_cur.int64 == c.m_cur.int64;
    return m_status == null && c.m_status == null;
}

// False whenever either side is not valid, so a false result does not mean that the left side is
// greater or equal.
bool COleCurrency::operator<(const COleCurrency& c) const {
    return m_status == valid && c.m_status == valid && m_cur.int64 < c.m_cur.int64;
}

bool COleCurrency::operator<=(const COleCurrency& c) const {
    return m_status == valid && c.m_status == valid && m_cur.int64 <= c.m_cur.int64;
}

namespace {
// a op b: null or invalid when either is, invalid when `op` overflows.
template <class Op>
COleCurrency Combine(const COleCurrency& a, const COleCurrency& b, Op op) {
    // The success path sets only the amount and relies on the default constructor for a valid
    // status.
    COleCurrency r;
    if (a.m_status != COleCurrency::valid || b.m_status != COleCurrency::valid) {
        // Invalid outranks null: null + invalid is invalid, while null + valid is null.
        r.m_status = (a.m_status == COleCurrency::invalid || b.m_status == COleCurrency::invalid)
                         ? COleCurrency::invalid
                         : COleCurrency::null;
        return r;
    }
    long long v;
    // The overflow builtins return true when the exact result does not fit, and then v is not
    // used.
    if (op(a.m_cur.int64, b.m_cur.int64, &v)) {
        r.m_status = COleCurrency::invalid;
        return r;
    }
    r.m_cur.int64 = v;
    return r;
}
}  // namespace

COleCurrency COleCurrency::operator+(const COleCurrency& c) const {
    return Combine(*this, c, [](long long a, long long b, long long* v) { return __builtin_add_overflow(a, b, v); });
}

COleCurrency COleCurrency::operator-(const COleCurrency& c) const {
    return Combine(*this, c, [](long long a, long long b, long long* v) { return __builtin_sub_overflow(a, b, v); });
}

COleCurrency& COleCurrency::operator+=(const COleCurrency& c) {
    *this = *this + c;
    return *this;
}

COleCurrency& COleCurrency::operator-=(const COleCurrency& c) {
    *this = *this - c;
    return *this;
}

// Subtracting from zero sends the negation through the overflow check, so the lowest 64-bit amount
// becomes invalid instead of wrapping.
COleCurrency COleCurrency::operator-() const { return COleCurrency() - *this; }

// n is a plain factor, not a scaled amount: 1.5 * 3 is 15000 * 3 = 45000, or 4.5. On overflow the
// result is invalid but still carries the operand's amount.
COleCurrency COleCurrency::operator*(LONG n) const {
    COleCurrency r(*this);
    if (m_status != valid) return r;
    long long v;
    if (__builtin_mul_overflow(m_cur.int64, (long long)n, &v))
        r.m_status = invalid;
    else
        r.m_cur.int64 = v;
    return r;
}

COleCurrency COleCurrency::operator/(LONG n) const {
    COleCurrency r(*this);
    if (m_status != valid) return r;
    // The lowest 64-bit value divided by -1 has no 64-bit result, so it is refused together with
    // division by zero.
    if (n == 0 || (n == -1 && m_cur.int64 == INT64_MIN)) {
        r.m_status = invalid;
        return r;
    }
    // Integer division drops the remainder toward zero: 1.0 / 3 is 10000 / 3 = 3333, and three
    // times that is 0.9999.
    r.m_cur.int64 = m_cur.int64 / n;
    return r;
}

COleCurrency& COleCurrency::operator*=(LONG n) {
    *this = *this * n;
    return *this;
}

COleCurrency& COleCurrency::operator/=(LONG n) {
    *this = *this / n;
    return *this;
}

bool COleCurrency::ParseCurrency(LPCTSTR text, DWORD flags, LCID lcid) {
    CY cy;
    HRESULT hr = VarCyFromStr(text ? text : L"", lcid, flags, &cy);
    if (FAILED(hr)) {
        // Running out of memory is thrown before any member changes; other failures are reported
        // through the status and the return value.
        if (hr == E_OUTOFMEMORY) AfxThrowMemoryException();
        m_cur.int64 = 0;
        m_status = invalid;
        return false;
    }
    m_cur = cy;
    m_status = valid;
    return true;
}

CString COleCurrency::Format(DWORD flags, LCID lcid) const {
    if (m_status == null) return CString();
    if (m_status != valid) return CString(L"Invalid Currency");
    BSTR b = nullptr;
    if (FAILED(VarBstrFromCy(m_cur, lcid, flags, &b))) return CString(L"Invalid Currency");
    CString s(b, (int)SysStringLen(b));
    SysFreeString(b);
    return s;
}

// Writes status, high half, low half; operator>> must read them in the same order and widths.
CArchive& operator<<(CArchive& ar, const COleCurrency& c) {
    ar << (LONG)c.m_status;
    ar << (LONG)c.m_cur.Hi;
    return ar << (DWORD)c.m_cur.Lo;
}

CArchive& operator>>(CArchive& ar, COleCurrency& c) {
    LONG status, hi;
    DWORD lo;
    // All three values are read into locals before c is touched.
    ar >> status >> hi >> lo;
    // A stored status outside the known ones reads as invalid.
    c.m_status = (COleCurrency::CurrencyStatus)(status >= 0 && status <= 2 ? status : 1);
    c.m_cur.Hi = hi;
    c.m_cur.Lo = lo;
    return ar;
}
