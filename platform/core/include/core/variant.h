// Automation values: BSTR, CY, DECIMAL, VARIANT, SAFEARRAY, the conversion
// functions, and the value classes _bstr_t, _variant_t and _com_error.
#pragma once

#include "core/types.h"
#include "core/com.h"
#include "core/nls.h"

// ---------------------------------------------------------------- types
enum VARENUM {
    // Zero doubles as the no-value type, so a zero-filled VARIANT reads as VT_EMPTY and holds
    // nothing to release.
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_RECORD = 36,
    VT_INT_PTR = 37,
    VT_UINT_PTR = 38,
    VT_FILETIME = 64,
    VT_BLOB = 65,
    VT_CLSID = 72,
    // Shares its value with VT_ILLEGALMASKED and VT_TYPEMASK, so one switch cannot have separate
    // cases for them.
    VT_BSTR_BLOB = 0x0fff,
    // From here on the values are flag bits combined with a base type. An array of VT_I4 is 0x2000
    // | 3 = 0x2003, and masking that with VT_TYPEMASK gives 3 back. A base type therefore has to
    // fit in the low twelve bits.
    VT_VECTOR = 0x1000,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_RESERVED = 0x8000,
    VT_ILLEGAL = 0xffff,
    VT_ILLEGALMASKED = 0x0fff,
    VT_TYPEMASK = 0x0fff
};

// A fixed-point amount: int64 holds the value times 10000, so 1.5 is stored as 15000. Lo and Hi
// overlay the same eight bytes, with the sign carried by the signed Hi; that split matches int64
// on a little-endian machine.
typedef union tagCY {
    struct {
        ULONG Lo;
        LONG Hi;
    };
    LONGLONG int64;
} CY, CURRENCY;

// 96-bit unsigned mantissa, a power-of-ten scale (0..28) and a sign byte.
typedef struct tagDEC {
    USHORT wReserved;
    // The two bytes are also reachable as one USHORT, so that a single store clears or copies
    // both.
    union {
        struct {
            BYTE scale;
            BYTE sign;
        };
        USHORT signscale;
    };
    // The mantissa is Hi32 * 2^64 + Lo64, and the value is that divided by ten to the power of
    // scale. 12.5 is Lo64 = 125 with scale 1; -12.5 has the same mantissa with sign set to
    // DECIMAL_NEG.
    ULONG Hi32;
    union {
        struct {
            ULONG Lo32;
            ULONG Mid32;
        };
        ULONGLONG Lo64;
    };
} DECIMAL, *LPDECIMAL;
#define DECIMAL_NEG ((BYTE)0x80)
// Leaves wReserved alone, so clearing the decVal of a VARIANT keeps its vt. The argument is
// evaluated three times and must have no side effects; the do/while form makes the macro one
// statement after an unbraced if.
#define DECIMAL_SETZERO(dec) \
    do { (dec).Lo64 = 0; (dec).Hi32 = 0; (dec).signscale = 0; } while (0)

// One dimension: valid indices run from lLbound to lLbound + cElements - 1. With lLbound 1 and
// cElements 5 they are 1 to 5; with cElements 0 there are none.
typedef struct tagSAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
} SAFEARRAYBOUND, *LPSAFEARRAYBOUND;

typedef struct tagSAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    // A count rather than a flag, so locks can nest; every lock taken needs its own unlock.
    ULONG cLocks;
    PVOID pvData;
    // Declared with one element but used as a trailing array of cDims bounds. sizeof(SAFEARRAY)
    // covers one dimension, so a descriptor with more needs cDims - 1 further SAFEARRAYBOUNDs
    // behind it and cannot be copied by plain assignment.
    SAFEARRAYBOUND rgsabound[1];
} SAFEARRAY, *LPSAFEARRAY;

// Bits for fFeatures, which may be combined. The BSTR, UNKNOWN, DISPATCH and VARIANT bits mark
// elements that own something and need releasing one by one, not just as raw memory.
#define FADF_AUTO 0x0001
#define FADF_STATIC 0x0002
#define FADF_EMBEDDED 0x0004
#define FADF_FIXEDSIZE 0x0010
#define FADF_RECORD 0x0020
#define FADF_HAVEIID 0x0040
#define FADF_HAVEVARTYPE 0x0080
#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800

// A tagged union: vt says which member below is valid, and nothing checks that the member read is
// the one last written. Changing vt or the value alone can make a later VariantClear release the
// wrong thing.
struct tagVARIANT {
    union {
        struct {
            VARTYPE vt;
            WORD wReserved1;
            WORD wReserved2;
            WORD wReserved3;
            union {
                LONGLONG llVal;
                LONG lVal;
                BYTE bVal;
                SHORT iVal;
                FLOAT fltVal;
                DOUBLE dblVal;
                VARIANT_BOOL boolVal;
                SCODE scode;
                CY cyVal;
                DATE date;
                BSTR bstrVal;
                IUnknown* punkVal;
                IDispatch* pdispVal;
                SAFEARRAY* parray;
                // The pointers to plain values go with VT_BYREF. They refer to storage that
                // belongs to someone else, which must outlive the VARIANT.
                BYTE* pbVal;
                SHORT* piVal;
                LONG* plVal;
                LONGLONG* pllVal;
                FLOAT* pfltVal;
                DOUBLE* pdblVal;
                VARIANT_BOOL* pboolVal;
                SCODE* pscode;
                CY* pcyVal;
                DATE* pdate;
                BSTR* pbstrVal;
                IUnknown** ppunkVal;
                IDispatch** ppdispVal;
                SAFEARRAY** pparray;
                tagVARIANT* pvarVal;
                PVOID byref;
                CHAR cVal;
                USHORT uiVal;
                ULONG ulVal;
                ULONGLONG ullVal;
                INT intVal;
                UINT uintVal;
                DECIMAL* pdecVal;
                CHAR* pcVal;
                USHORT* puiVal;
                ULONG* pulVal;
                ULONGLONG* pullVal;
                INT* pintVal;
                UINT* puintVal;
                // Two pointers side by side make this the widest alternative: with 8-byte pointers
                // it takes 16 bytes, and the whole VARIANT 24.
                struct {
                    PVOID pvRecord;
                    PVOID pRecInfo;
                };
            };
        };
        // Overlays the entire header, with wReserved lying on vt. Storing a whole DECIMAL
        // therefore destroys the type, so vt has to be set to VT_DECIMAL after the value, not
        // before.
        DECIMAL decVal;
    };
};
typedef VARIANT* LPVARIANT;
typedef VARIANT* LPVARIANTARG;
typedef const VARIANT* LPCVARIANT;

// These accessors take a pointer and expand to the member itself, so they work on either side of
// an assignment. They do not look at vt; the caller has to test it first.
#define V_VT(X) ((X)->vt)
// Yields the masked bit, 0x4000 or 0, so test it against zero and not against TRUE.
#define V_ISBYREF(X) (V_VT(X) & VT_BYREF)
#define V_ISARRAY(X) (V_VT(X) & VT_ARRAY)
#define V_UI1(X) ((X)->bVal)
#define V_I2(X) ((X)->iVal)
#define V_I4(X) ((X)->lVal)
#define V_I8(X) ((X)->llVal)
#define V_R4(X) ((X)->fltVal)
#define V_R8(X) ((X)->dblVal)
#define V_CY(X) ((X)->cyVal)
#define V_DATE(X) ((X)->date)
#define V_BSTR(X) ((X)->bstrVal)
#define V_DISPATCH(X) ((X)->pdispVal)
#define V_ERROR(X) ((X)->scode)
#define V_BOOL(X) ((X)->boolVal)
#define V_UNKNOWN(X) ((X)->punkVal)
// Assigning through this overwrites vt as well; follow it with V_VT(X) = VT_DECIMAL.
#define V_DECIMAL(X) ((X)->decVal)
#define V_ARRAY(X) ((X)->parray)
#define V_BYREF(X) ((X)->byref)
#define V_VARIANTREF(X) ((X)->pvarVal)
#define V_I1(X) ((X)->cVal)
#define V_UI2(X) ((X)->uiVal)
#define V_UI4(X) ((X)->ulVal)
#define V_UI8(X) ((X)->ullVal)
#define V_INT(X) ((X)->intVal)
#define V_UINT(X) ((X)->uintVal)

typedef struct {
    SYSTEMTIME st;
    USHORT wDayOfYear;
} UDATE;

#define DISP_E_ARRAYISLOCKED ((HRESULT)0x8002000D)

// ---------------------------------------------------------------- flags
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_CALENDAR_HIJRI 0x08
#define VARIANT_LOCALBOOL 0x10
#define VARIANT_CALENDAR_THAI 0x20
#define VARIANT_CALENDAR_GREGORIAN 0x40
#define VARIANT_USE_NLS 0x80
// The VAR_ set is for the dwFlags of the Var functions, the VARIANT_ set for the wFlags of
// VariantChangeType. The bits differ: 0x20 is VARIANT_CALENDAR_THAI there but
// VAR_FORMAT_NOSUBSTITUTE here, so flags must be translated and not passed straight through.
#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)
#define VAR_VALIDDATE ((DWORD)0x00000004)
#define VAR_CALENDAR_HIJRI ((DWORD)0x00000008)
#define VAR_LOCALBOOL ((DWORD)0x00000010)
#define VAR_FORMAT_NOSUBSTITUTE ((DWORD)0x00000020)
#define VAR_FOURDIGITYEARS ((DWORD)0x00000040)
#define VAR_CALENDAR_THAI ((DWORD)0x00000080)
#define VAR_CALENDAR_GREGORIAN ((DWORD)0x00000100)

// These results travel in an HRESULT, and since none is negative, SUCCEEDED is true for all four.
// Compare with the constant instead; subtracting VARCMP_EQ turns the first three into -1, 0 and 1.
#define VARCMP_LT 0
#define VARCMP_EQ 1
#define VARCMP_GT 2
#define VARCMP_NULL 3

// The first and the last day of the DATE range: 0100-01-01 and 9999-12-31
// 23:59:59 (times of the first day lie below it, down to -657434.99999).
#define TAV_MIN_DATE (-657434.0)
// The fraction is 86399/86400, the last whole second of a day. Before day zero, 1899-12-30, the
// fraction still counts forward in time: -1.25 is 06:00 on 1899-12-29. That is why a plain test
// against TAV_MIN_DATE would reject times on the first day.
#define TAV_MAX_DATE 2958465.9999884259

// ---------------------------------------------------------------- BSTR
// A BSTR points at OLECHAR text preceded by a 32-bit byte count and followed
// by a NUL; NULL is the empty string.
BSTR SysAllocString(const OLECHAR* psz);
// Takes a length, so the text may contain NUL characters, which SysAllocString would stop at.
BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);
// The length is in bytes, not characters, so a BSTR can also carry binary data.
BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
// Takes the address of the BSTR because the text may move; a pointer saved before the call must
// not be used after it.
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
void SysFreeString(BSTR bstr);
// The length comes from the prefix and not from a search for a NUL. It counts characters, whereas
// SysStringByteLen counts bytes, so the two must not be mixed when sizing buffers.
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

// ---------------------------------------------------------------- VARIANT
void VariantInit(VARIANTARG* pvarg);
// Releases the value according to vt, so it needs an initialised VARIANT. VariantInit is for raw
// storage and releases nothing: calling it on a live value leaks that value.
HRESULT VariantClear(VARIANTARG* pvarg);
// The old value of the destination is released first, so the destination must have been
// initialised.
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Unlike VariantCopy, follows VT_BYREF, so the result holds a value of its own and no longer
// depends on the storage referred to.
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);
// Source and destination may be the same VARIANT, which converts it in place.
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid, USHORT wFlags, VARTYPE vt);

// ---------------------------------------------------------------- SAFEARRAY
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
// Locks the array as well as giving the pointer. The pointer is good until the matching
// SafeArrayUnaccessData, which must be called on error paths too.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
HRESULT SafeArrayLock(SAFEARRAY* psa);
HRESULT SafeArrayUnlock(SAFEARRAY* psa);
// Copies the element out: a BSTR or interface received in pv belongs to the caller, who has to
// release it. rgIndices needs one index per dimension.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
// For BSTR and interface elements pv is the BSTR or interface pointer itself, not its address,
// unlike in SafeArrayGetElement.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
// nDim counts from 1, not 0.
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
// The bound is inclusive, so a dimension holds upper - lower + 1 elements, and an empty one has an
// upper bound one below its lower bound.
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);

// ---------------------------------------------------------------- dates
INT SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, DOUBLE* pvtime);
// Like SystemTimeToVariantTime, returns nonzero for success, the reverse of an HRESULT, where S_OK
// is 0. SUCCEEDED must not be used on either.
INT VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME lpSystemTime);
HRESULT VarUdateFromDate(DATE dateIn, ULONG dwFlags, UDATE* pudateOut);
HRESULT VarDateFromUdate(UDATE* pudateIn, ULONG dwFlags, DATE* pdateOut);
HRESULT VarDateFromUdateEx(UDATE* pudateIn, LCID lcid, ULONG dwFlags, DATE* pdateOut);

// ---------------------------------------------------------------- conversions
// Text conversions read and write the conventions (decimal and thousands
// separators, date order, names) of the locale passed.
HRESULT VarBstrFromI2(SHORT iVal, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
// The caller owns the returned BSTR and frees it with SysFreeString; a BSTR already held in
// *pbstrOut has to be freed beforehand.
HRESULT VarBstrFromI4(LONG lIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
HRESULT VarBstrFromI8(LONGLONG i64In, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
HRESULT VarBstrFromUI1(BYTE bVal, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
HRESULT VarBstrFromUI4(ULONG ulIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
HRESULT VarBstrFromUI8(ULONGLONG ui64In, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
HRESULT VarBstrFromR4(FLOAT fltIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
HRESULT VarBstrFromR8(DOUBLE dblIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
HRESULT VarBstrFromCy(CY cyIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
HRESULT VarBstrFromDate(DATE dateIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
HRESULT VarBstrFromBool(VARIANT_BOOL boolIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
HRESULT VarBstrFromDec(const DECIMAL* pdecIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);

HRESULT VarI2FromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, SHORT* psOut);
HRESULT VarI4FromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, LONG* plOut);
HRESULT VarI8FromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, LONGLONG* pi64Out);
HRESULT VarUI1FromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, BYTE* pbOut);
HRESULT VarUI4FromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, ULONG* pulOut);
HRESULT VarR4FromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, FLOAT* pfltOut);
HRESULT VarR8FromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, DOUBLE* pdblOut);
HRESULT VarCyFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, CY* pcyOut);
HRESULT VarDateFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, DATE* pdateOut);
HRESULT VarBoolFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, VARIANT_BOOL* pboolOut);
HRESULT VarDecFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, DECIMAL* pdecOut);

HRESULT VarI4FromR8(DOUBLE dblIn, LONG* plOut);
HRESULT VarI2FromR8(DOUBLE dblIn, SHORT* psOut);
HRESULT VarR8FromCy(CY cyIn, DOUBLE* pdblOut);
HRESULT VarCyFromR8(DOUBLE dblIn, CY* pcyOut);
// Cannot go out of range: the largest LONG times 10000 is 21474836470000, far inside 64 bits.
HRESULT VarCyFromI4(LONG lIn, CY* pcyOut);
HRESULT VarR8FromDec(const DECIMAL* pdecIn, DOUBLE* pdblOut);
HRESULT VarDecFromR8(DOUBLE dblIn, DECIMAL* pdecOut);
HRESULT VarDecFromI4(LONG lIn, DECIMAL* pdecOut);
HRESULT VarDecFromI8(LONGLONG i64In, DECIMAL* pdecOut);
// Exact for every CY, since four decimals are just a scale of 4 on the 64-bit integer.
HRESULT VarDecFromCy(CY cyIn, DECIMAL* pdecOut);
// The narrowing direction: a DECIMAL can have 28 decimals and 96 bits of mantissa, while CY keeps
// four decimals and ends near 922337203685477.58, so the result must be checked.
HRESULT VarCyFromDec(const DECIMAL* pdecIn, CY* pcyOut);
HRESULT VarDecCmp(const DECIMAL* pdecLeft, const DECIMAL* pdecRight);

// Compares two strings: VARCMP_LT, VARCMP_EQ or VARCMP_GT (NULL equals "").
// dwFlags takes NORM_IGNORECASE and the other comparison flags.
HRESULT VarBstrCmp(BSTR bstrLeft, BSTR bstrRight, LCID lcid, ULONG dwFlags);
// Compares two variants: VARCMP_NULL when either is VT_NULL.
HRESULT VarCmp(LPVARIANT pvarLeft, LPVARIANT pvarRight, LCID lcid, ULONG dwFlags);

// ---------------------------------------------------------------- COM support classes
// The error that _bstr_t and _variant_t raise (thrown by value).
class _com_error {
public:
    // Explicit, because an HRESULT is a plain integer and would otherwise turn silently into an
    // error object.
    explicit _com_error(HRESULT hr) : m_hr(hr) {}
    HRESULT Error() const { return m_hr; }
    // Maps 0x80040200 to 0x8004FFFF back to a 16-bit code: 0x80040201 gives 1. A result of 0 is
    // ambiguous, as it stands both for 0x80040200 and for any HRESULT outside that range.
    WORD WCode() const { return (m_hr & 0xFFFF0000) == 0x80040000 && (m_hr & 0xFFFF) >= 0x200 ? (WORD)((m_hr & 0xFFFF) - 0x200) : 0; }
    LPCTSTR ErrorMessage() const;

private:
    HRESULT m_hr;
};
[[noreturn]] void _com_issue_error(HRESULT hr);

// A shared, counted BSTR.
class _bstr_t {
public:
    _bstr_t() = default;
    _bstr_t(const _bstr_t& s);
    // Takes over the reference, so the count stays as it was; the source becomes an empty string
    // that can still be destroyed or assigned.
    _bstr_t(_bstr_t&& s) noexcept : m_data(s.m_data) { s.m_data = nullptr; }
    _bstr_t(const char* s);
    _bstr_t(const wchar_t* s);
    _bstr_t(const VARIANT& var);
    // With fCopy false the object takes over bstr, and the caller must not free it.
    _bstr_t(BSTR bstr, bool fCopy);
    // Also runs for default-built and moved-from objects, so Release has to accept a null m_data.
    ~_bstr_t() { Release(); }

    _bstr_t& operator=(const _bstr_t& s);
    _bstr_t& operator=(_bstr_t&& s) noexcept;
    _bstr_t& operator=(const char* s);
    _bstr_t& operator=(const wchar_t* s);
    _bstr_t& operator+=(const _bstr_t& s);
    _bstr_t operator+(const _bstr_t& s) const;

    // An empty object gives a null pointer, not L"". The pointer is borrowed and ends with the
    // shared block.
    operator const wchar_t*() const { return m_data ? m_data->bstr : nullptr; }
    // Hands out the shared text itself, so writing through it changes every _bstr_t that holds the
    // same block.
    operator wchar_t*() const { return m_data ? m_data->bstr : nullptr; }
    // Tests for a missing BSTR, not for empty text: an allocated BSTR of length 0 gives false.
    bool operator!() const { return !m_data || !m_data->bstr; }
    // The six comparisons rest on the sign of Compare, so they agree with one another as long as
    // Compare is consistent.
    bool operator==(const _bstr_t& s) const { return Compare(s) == 0; }
    bool operator!=(const _bstr_t& s) const { return Compare(s) != 0; }
    bool operator<(const _bstr_t& s) const { return Compare(s) < 0; }
    bool operator>(const _bstr_t& s) const { return Compare(s) > 0; }
    bool operator<=(const _bstr_t& s) const { return Compare(s) <= 0; }
    bool operator>=(const _bstr_t& s) const { return Compare(s) >= 0; }

    BSTR copy(bool fCopy = true) const;
    unsigned int length() const { return m_data ? SysStringLen(m_data->bstr) : 0; }
    void Assign(BSTR s);
    BSTR& GetBSTR();
    BSTR* GetAddress();
    void Attach(BSTR s);
    BSTR Detach();

private:
    struct Data {
        BSTR bstr;
        unsigned long refs;
    };
    int Compare(const _bstr_t& s) const;
    void Release();
    static Data* Make(BSTR owned);
    // Null stands for no string, so default construction allocates nothing.
    Data* m_data = nullptr;
};

// A VARIANT that owns its value. Typed reads convert a copy with
// VariantChangeType (no flags) and raise _com_error when that fails.
// Integer widths follow this platform's types: int (= LONG) is VT_I4,
// unsigned int (= ULONG) VT_UI4, long and long long (= LONGLONG) VT_I8,
// their unsigned forms VT_UI8.
class _variant_t : public tagVARIANT {
public:
    // The destructor clears by vt, so a constructor has to leave a valid vt on every path. The
    // class adds no fields and no virtual functions to tagVARIANT, which lets it be passed
    // wherever a VARIANT* is expected.
    _variant_t() { VariantInit(this); }
    _variant_t(const VARIANT& v);
    _variant_t(const VARIANT* p);
    _variant_t(const _variant_t& v);
    _variant_t(_variant_t&& v) noexcept;
    _variant_t(VARIANT& v, bool fCopy);
    _variant_t(short s, VARTYPE vtSrc = VT_I2);   // VT_I2 or VT_BOOL
    _variant_t(int l, VARTYPE vtSrc = VT_I4);     // VT_I4, VT_ERROR, VT_BOOL or VT_INT
    _variant_t(float f);
    _variant_t(double d, VARTYPE vtSrc = VT_R8);  // VT_R8 or VT_DATE
    _variant_t(const CY& cy);
    _variant_t(const _bstr_t& s);
    _variant_t(const wchar_t* s);
    _variant_t(const char* s);
    _variant_t(IDispatch* p, bool fAddRef = true);
    // Any pointer converts to bool, so a pointer type without an overload of its own ends up here
    // and is stored as a truth value. The const wchar_t* and const char* overloads keep string
    // literals away.
    _variant_t(bool b);
    _variant_t(IUnknown* p, bool fAddRef = true);
    _variant_t(const DECIMAL& dec);
    _variant_t(BYTE b);
    _variant_t(char c);
    _variant_t(unsigned short us);
    _variant_t(unsigned int ui);
    _variant_t(long ll);
    _variant_t(unsigned long ull);
    // long and long long have the same width here but are distinct types; without both overloads,
    // a call with the missing one would be ambiguous.
    _variant_t(long long ll);
    _variant_t(unsigned long long ull);
    ~_variant_t() { VariantClear(this); }

    // With so many conversions available, an expression such as v + 1 is ambiguous; cast to the
    // wanted type first.
    operator short() const;
    operator int() const;
    operator long() const;
    operator long long() const;
    operator float() const;
    operator double() const;
    operator CY() const;
    operator _bstr_t() const;
    operator IDispatch*() const;
    operator bool() const;
    operator IUnknown*() const;
    operator DECIMAL() const;
    operator BYTE() const;
    operator char() const;
    operator unsigned short() const;
    operator unsigned int() const;
    operator unsigned long() const;
    operator unsigned long long() const;

    _variant_t& operator=(const VARIANT& v);
    _variant_t& operator=(const VARIANT* p);
    _variant_t& operator=(const _variant_t& v);
    _variant_t& operator=(_variant_t&& v) noexcept;
    // Integers stored into a VT_BOOL value stay booleans; a double stored
    // into a VT_DATE value stays a date; otherwise the type follows the value.
    _variant_t& operator=(short s);
    _variant_t& operator=(int l);
    _variant_t& operator=(long ll);
    _variant_t& operator=(long long ll);
    _variant_t& operator=(float f);
    _variant_t& operator=(double d);
    _variant_t& operator=(const CY& cy);
    _variant_t& operator=(const _bstr_t& s);
    _variant_t& operator=(const wchar_t* s);
    _variant_t& operator=(const char* s);
    _variant_t& operator=(IDispatch* p);
    _variant_t& operator=(bool b);
    _variant_t& operator=(IUnknown* p);
    _variant_t& operator=(const DECIMAL& dec);
    _variant_t& operator=(BYTE b);
    _variant_t& operator=(char c);
    _variant_t& operator=(unsigned short us);
    _variant_t& operator=(unsigned int ui);
    _variant_t& operator=(unsigned long ull);
    _variant_t& operator=(unsigned long long ull);

    // Equality of type and value: VT_EMPTY and VT_NULL always equal, strings
    // by byte length and bytes, interfaces by identity; a type without an
    // equality raises E_INVALIDARG.
    bool operator==(const VARIANT& v) const;
    bool operator==(const VARIANT* p) const;
    bool operator!=(const VARIANT& v) const { return !(*this == v); }
    bool operator!=(const VARIANT* p) const { return !(*this == p); }
    // The cast selects the VARIANT overload. Without it the comparison would pick this same
    // function again and never return.
    bool operator==(const _variant_t& v) const { return *this == static_cast<const VARIANT&>(v); }
    bool operator!=(const _variant_t& v) const { return !(*this == v); }

    void Clear();
    void Attach(VARIANT& v);
    VARIANT Detach();
    // Gives direct access to the base; vt and the value must be kept in step through it, because
    // the destructor still clears whatever they describe.
    VARIANT& GetVARIANT() { return *this; }
    VARIANT* GetAddress();
    // Without pSrc the object converts its own value in place.
    void ChangeType(VARTYPE vartype, const _variant_t* pSrc = nullptr);
    void SetString(const char* s);

private:
    // The value as type vt: a copy of itself, or a converted copy.
    void ReadAs(VARTYPE vt, VARIANT& out) const;
    void SetInteger(LONGLONG v, VARTYPE vtDefault);
};
