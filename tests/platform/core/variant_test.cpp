// BSTR, VARIANT conversion rules, SAFEARRAY and the COM support classes.
#include "core/core.h"
#include "core/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// German differs from the default in both ways tested here: a comma as decimal mark and dates with
// the day first.
const LCID kGermanLcid = 0x0407;

// A VARIANT that clears itself.
struct Var : VARIANT {
    // The conversion calls clear their destination before writing, so it must start as VT_EMPTY
    // and not with a random type.
    Var() { VariantInit(this); }
    ~Var() { VariantClear(this); }
};

// Returns a plain VARIANT, which is enough because a number owns no memory and needs no clearing.
VARIANT MakeR8(double d) {
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}

VARIANT MakeI4(LONG l) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = l;
    return v;
}

VARIANT MakeBool(bool b) {
    VARIANT v;
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, with all bits set. That is why true becomes -1 as VT_I4 and 255 as
    // VT_UI1 in the cases below.
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// The text of a conversion to VT_BSTR, or "!<hr>" when it fails.
std::wstring ToText(const VARIANT& src, USHORT flags = 0, LCID lcid = LOCALE_USER_DEFAULT) {
    Var out;
    HRESULT hr = VariantChangeTypeEx(&out, &src, lcid, flags, VT_BSTR);
    // The code is printed as an unsigned decimal, so DISP_E_TYPEMISMATCH (0x80020005) gives
    // "!2147614725", which no expected text can match by accident.
    if (FAILED(hr)) return L"!" + std::to_wstring((unsigned long)(ULONG)hr);
    // The length comes from the string itself, so embedded NULs are kept; the copy is made before
    // out frees the original.
    return std::wstring(out.bstrVal, SysStringLen(out.bstrVal));
}

// The source string belongs to the local Var and is freed on return. The caller owns out and may
// pass the same one again, as its old value is cleared by a successful conversion.
HRESULT FromText(const wchar_t* text, VARTYPE vt, Var& out, LCID lcid = LOCALE_USER_DEFAULT) {
    Var src;
    src.vt = VT_BSTR;
    src.bstrVal = SysAllocString(text);
    return VariantChangeTypeEx(&out, &src, lcid, 0, vt);
}

// Undoes a change of the default locale in its destructor, so a failed ASSERT cannot carry German
// settings into later tests.
class LocaleGuard {
public:
    ~LocaleGuard() { TavResetLocale(); }
};

} // namespace

TEST(Bstr, LengthsCountEmbeddedNulsAndBytes) {
    const wchar_t text[] = {L'a', 0, L'b', 0, L'c'};
    // The explicit count is needed: SysAllocString would stop at the first NUL and keep just "a".
    BSTR b = SysAllocStringLen(text, 5);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 5u);
    // The byte length counts the text without its terminator, just as the character length does.
    EXPECT_EQ(SysStringByteLen(b), 5u * sizeof(OLECHAR));
    EXPECT_EQ(b[5], 0); // terminated after the counted text
    EXPECT_EQ(std::memcmp(b, text, sizeof text), 0);
    SysFreeString(b);

    // A null BSTR is a valid empty string, so measuring and freeing it must both work.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(nullptr);

    // A byte-sized string keeps its odd byte count and is NUL-terminated.
    BSTR bytes = SysAllocStringByteLen("abc", 3);
    // Three bytes are no whole number of wide characters, so only the byte length can describe
    // this string.
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
    EXPECT_EQ(reinterpret_cast<const char*>(bytes)[3], 0);
    SysFreeString(bytes);

    // Reallocating from a part of itself works.
    BSTR s = SysAllocString(L"hello world");
    // The source lies inside the string being replaced, so its text must be copied before the old
    // block is freed. The call may change s, which is why its address is passed.
    ASSERT_TRUE(SysReAllocStringLen(&s, s + 6, 5));
    EXPECT_STREQ(s, L"world");
    EXPECT_EQ(SysStringLen(s), 5u);
    SysFreeString(s);
}

// A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is checked after
// rounding: 2147483647.5 becomes 2147483648 and overflows, while -2147483648.5 becomes -2147483648
// and still fits.
TEST(VariantConversion, NumbersRoundHalfToEvenAndReportOverflow) {
    // The value is compared only when hr is a success; the 0 in the failing rows is a filler.
    struct Case {
        VARIANT src;
        VARTYPE vt;
        HRESULT hr;
        long long value;
    } cases[] = {
        {MakeR8(2.5), VT_I4, S_OK, 2},
        {MakeR8(3.5), VT_I4, S_OK, 4},
        {MakeR8(-2.5), VT_I4, S_OK, -2},
        {MakeR8(-3.5), VT_I2, S_OK, -4},
        {MakeR8(2.5000001), VT_I4, S_OK, 3},
        {MakeR8(0.5), VT_UI1, S_OK, 0},
        {MakeR8(2147483647.4), VT_I4, S_OK, 2147483647},
        {MakeR8(2147483647.5), VT_I4, DISP_E_OVERFLOW, 0},
        {MakeR8(-2147483648.5), VT_I4, S_OK, -2147483648LL},
        {MakeR8(32767.5), VT_I2, DISP_E_OVERFLOW, 0},
        {MakeR8(1e300), VT_I8, DISP_E_OVERFLOW, 0},
        {MakeI4(300), VT_UI1, DISP_E_OVERFLOW, 0},
        {MakeI4(255), VT_UI1, S_OK, 255},
        {MakeI4(-1), VT_UI4, DISP_E_OVERFLOW, 0},
        {MakeI4(-129), VT_I1, DISP_E_OVERFLOW, 0},
        {MakeI4(70000), VT_I2, DISP_E_OVERFLOW, 0},
        {MakeBool(true), VT_I4, S_OK, -1},
        {MakeBool(true), VT_UI1, S_OK, 255},
        {MakeI4(7), VT_BOOL, S_OK, -1},
        {MakeI4(0), VT_BOOL, S_OK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "src vt " << c.src.vt << " to " << c.vt);
        Var out;
        // The result code is asserted first, because the union may be read only when the
        // conversion has filled it.
        ASSERT_EQ(VariantChangeType(&out, &c.src, 0, c.vt), c.hr);
        if (FAILED(c.hr)) {
            EXPECT_EQ(out.vt, VT_EMPTY); // untouched on failure
            continue;
        }
        EXPECT_EQ(out.vt, c.vt);
        long long got = 0;
        // Each type is read through its own union member and widened, so signed and unsigned
        // results meet in one comparison.
        switch (c.vt) {
        case VT_I1: got = out.cVal; break;
        case VT_I2: got = out.iVal; break;
        case VT_I4: got = out.lVal; break;
        case VT_I8: got = out.llVal; break;
        case VT_UI1: got = out.bVal; break;
        case VT_UI4: got = out.ulVal; break;
        case VT_BOOL: got = out.boolVal; break;
        }
        EXPECT_EQ(got, c.value);
    }
}

// Commas group digits, and both "12-" and "(5)" are negative. "&HFF" is hexadecimal 255 and "&O17"
// is octal, 1 * 8 + 7 = 15. A group mark before the first digit, as in ",5", makes the text
// invalid, and text with a fraction is rounded like a double.
TEST(VariantConversion, TextToNumbersInTheDefaultLocale) {
    struct Case {
        const wchar_t* text;
        VARTYPE vt;
        HRESULT hr;
        // Held as a double for all target types, which is exact for the small integers here.
        double value;
    } cases[] = {
        {L"1234", VT_I4, S_OK, 1234},
        {L"1,234", VT_I4, S_OK, 1234},
        {L"1,234,567.25", VT_R8, S_OK, 1234567.25},
        {L"  -12  ", VT_I4, S_OK, -12},
        {L"12-", VT_I4, S_OK, -12},
        {L"(5)", VT_I4, S_OK, -5},
        {L"+7", VT_I2, S_OK, 7},
        {L"2.5", VT_I4, S_OK, 2},
        {L"3.5", VT_I4, S_OK, 4},
        {L"1e3", VT_I4, S_OK, 1000},
        {L"1.5E-2", VT_R8, S_OK, 0.015},
        {L"$12.50", VT_R8, S_OK, 12.5},
        {L"&HFF", VT_I4, S_OK, 255},
        {L"&O17", VT_I4, S_OK, 15},
        {L".5", VT_R8, S_OK, 0.5},
        {L"12abc", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {L"", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {L"-", VT_R8, DISP_E_TYPEMISMATCH, 0},
        {L"1.2.3", VT_R8, DISP_E_TYPEMISMATCH, 0},
        {L",5", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {L"99999999999", VT_I4, DISP_E_OVERFLOW, 0},
        {L"256", VT_UI1, DISP_E_OVERFLOW, 0},
        {L"1e400", VT_R8, DISP_E_OVERFLOW, 0},
        {L"123456789012345678", VT_I8, S_OK, 123456789012345678.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
        Var out;
        ASSERT_EQ(FromText(c.text, c.vt, out), c.hr);
        if (FAILED(c.hr)) continue;
        ASSERT_EQ(out.vt, c.vt);
        switch (c.vt) {
        case VT_I2: EXPECT_EQ(out.iVal, c.value); break;
        case VT_I4: EXPECT_EQ(out.lVal, c.value); break;
        // This number is above 2^53 and has no exact double, so it is compared with an integer
        // literal in place of c.value.
        case VT_I8: EXPECT_EQ(out.llVal, 123456789012345678LL); break;
        case VT_R8: EXPECT_DOUBLE_EQ(out.dblVal, c.value); break;
        }
    }
}

TEST(VariantConversion, ValuesToText) {
    VARIANT cy;
    cy.vt = VT_CY;
    // Currency is a 64-bit integer scaled by 10,000, so 125000 stands for 12.5 and the smallest
    // step is 0.0001.
    cy.cyVal.int64 = 125000; // 12.5
    VARIANT negCy;
    negCy.vt = VT_CY;
    negCy.cyVal.int64 = -5; // -0.0005
    VARIANT empty;
    empty.vt = VT_EMPTY;
    VARIANT r4;
    r4.vt = VT_R4;
    // As a double this float is slightly above 0.1, so the expected "0.1" requires float text to
    // use fewer digits than double text.
    r4.fltVal = 0.1f;
    // Doubles are written with at most 15 significant digits, which turns the sum of 0.1 and 0.2
    // into "0.3" and cuts a third after fifteen threes. Negative zero loses its sign, and flags
    // can replace the number of a boolean with a word.
    struct Case {
        VARIANT src;
        USHORT flags;
        const wchar_t* text;
    } cases[] = {
        {MakeI4(-42), 0, L"-42"},
        {MakeR8(1234.5), 0, L"1234.5"},
        {MakeR8(0.1 + 0.2), 0, L"0.3"},
        {MakeR8(1e20), 0, L"1E+20"},
        {MakeR8(-0.0), 0, L"0"},
        {MakeR8(1.0 / 3), 0, L"0.333333333333333"},
        {r4, 0, L"0.1"},
        {MakeBool(true), 0, L"-1"},
        {MakeBool(false), 0, L"0"},
        {MakeBool(true), VARIANT_ALPHABOOL, L"True"},
        {MakeBool(false), VARIANT_ALPHABOOL, L"False"},
        {cy, 0, L"12.5"},
        {negCy, 0, L"-0.0005"},
        {empty, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vt " << c.src.vt << " flags " << c.flags);
        EXPECT_EQ(ToText(c.src, c.flags), c.text);
    }
    // Null is not the same as empty: VT_EMPTY gives an empty text above, while VT_NULL has no text
    // or number at all.
    VARIANT null;
    null.vt = VT_NULL;
    Var out;
    EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_I4), DISP_E_TYPEMISMATCH);
    VARIANT i4 = MakeI4(1);
    // VT_VOID is no type a VARIANT can hold, so the target itself is rejected. VT_ERROR is such a
    // type, but a number does not convert to it, hence the different code.
    EXPECT_EQ(VariantChangeType(&out, &i4, 0, VT_VOID), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantChangeType(&out, &i4, 0, VT_ERROR), DISP_E_TYPEMISMATCH);
}

// The words are matched without regard to case or outer blanks. Other text must be a number, where
// zero is false and anything else, such as "-7", is true.
TEST(VariantConversion, TextToBooleans) {
    struct Case {
        const wchar_t* text;
        HRESULT hr;
        VARIANT_BOOL value;
    } cases[] = {
        {L"True", S_OK, VARIANT_TRUE},  {L"false", S_OK, VARIANT_FALSE}, {L" TRUE ", S_OK, VARIANT_TRUE},
        {L"0", S_OK, VARIANT_FALSE},    {L"-7", S_OK, VARIANT_TRUE},     {L"0.0", S_OK, VARIANT_FALSE},
        {L"yes", DISP_E_TYPEMISMATCH, 0}, {L"", DISP_E_TYPEMISMATCH, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
        Var out;
        ASSERT_EQ(FromText(c.text, VT_BOOL, out), c.hr);
        if (SUCCEEDED(c.hr)) {
            EXPECT_EQ(out.boolVal, c.value);
        }
    }
}

TEST(VariantConversion, CurrencyAndDecimal) {
    // Reused for all conversions below. This works because a successful conversion clears the old
    // value and a failed one leaves it alone.
    Var out;
    // Four decimals, the fifth rounds half to even.
    ASSERT_EQ(FromText(L"12.34565", VT_CY, out), S_OK);
    // Scaled by 10,000 the text is 123456.5, whose even neighbour is 123456; the next one is
    // 123457.5 and goes up to 123458.
    EXPECT_EQ(out.cyVal.int64, 123456);
    ASSERT_EQ(FromText(L"12.34575", VT_CY, out), S_OK);
    EXPECT_EQ(out.cyVal.int64, 123458);
    ASSERT_EQ(FromText(L"-1,000.5", VT_CY, out), S_OK);
    EXPECT_EQ(out.cyVal.int64, -10005000);
    // Currency ends at 922337203685477.5807, so this is the first whole number beyond it.
    EXPECT_EQ(FromText(L"922337203685478", VT_CY, out), DISP_E_OVERFLOW);

    // This is 2^96 - 1, the largest decimal: all bits of the 32-bit upper part and the 64-bit
    // lower part are set. Adding one, as below, no longer fits.
    ASSERT_EQ(FromText(L"79228162514264337593543950335", VT_DECIMAL, out), S_OK);
    EXPECT_EQ(out.vt, VT_DECIMAL);
    EXPECT_EQ(out.decVal.Hi32, 0xFFFFFFFFu);
    EXPECT_EQ(out.decVal.Lo64, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(out.decVal.scale, 0);
    EXPECT_EQ(ToText(out), L"79228162514264337593543950335");
    EXPECT_EQ(FromText(L"79228162514264337593543950336", VT_DECIMAL, out), DISP_E_OVERFLOW);

    ASSERT_EQ(FromText(L"-1.50", VT_DECIMAL, out), S_OK);
    // A decimal keeps its sign apart from its magnitude, so the flag has to be checked on its own.
    EXPECT_EQ(out.decVal.sign, DECIMAL_NEG);
    EXPECT_EQ(ToText(out), L"-1.5");

    // Doubles become decimals through 15 significant digits.
    VARIANT tenth = MakeR8(0.1);
    ASSERT_EQ(VariantChangeType(&out, &tenth, 0, VT_DECIMAL), S_OK);
    EXPECT_EQ(ToText(out), L"0.1");
    Var back;
    // Back to a double through the decimal: the two conversions together must not lose the value.
    ASSERT_EQ(VariantChangeType(&back, &out, 0, VT_R8), S_OK);
    EXPECT_DOUBLE_EQ(back.dblVal, 0.1);

    // More than 28 decimals round into the scale limit.
    ASSERT_EQ(FromText(L"0.00000000000000000000000000015", VT_DECIMAL, out), S_OK);
    EXPECT_EQ(out.decVal.scale, 28);
    // The text is 1.5 units of 10^-28, the smallest step at scale 28, and rounds to 2 units.
    EXPECT_EQ(out.decVal.Lo64, 2u);

    DECIMAL a, b;
    ASSERT_EQ(VarDecFromStr(L"2.50", LOCALE_USER_DEFAULT, 0, &a), S_OK);
    ASSERT_EQ(VarDecFromStr(L"2.5", LOCALE_USER_DEFAULT, 0, &b), S_OK);
    // Decimals compare by value, so the trailing zero and whatever scale it led to must not
    // matter.
    EXPECT_EQ(VarDecCmp(&a, &b), VARCMP_EQ);
    ASSERT_EQ(VarDecFromStr(L"-3", LOCALE_USER_DEFAULT, 0, &b), S_OK);
    EXPECT_EQ(VarDecCmp(&a, &b), VARCMP_GT);
}

TEST(VariantConversion, InPlaceAndFailureLeavesTheDestination) {
    Var v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"42");
    // Source and destination are the same variable, so the result must be ready before the old
    // string is freed.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 42);

    Var dst;
    dst.vt = VT_BSTR;
    dst.bstrVal = SysAllocString(L"keep");
    Var src;
    src.vt = VT_BSTR;
    src.bstrVal = SysAllocString(L"nope");
    // The text is no number. The destination still owns its string afterwards, so clearing it
    // before the conversion is known to work would break this rule.
    EXPECT_EQ(VariantChangeType(&dst, &src, 0, VT_R8), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(dst.vt, VT_BSTR);
    EXPECT_STREQ(dst.bstrVal, L"keep");
}

TEST(VariantConversion, ByRefSourcesAreDereferenced) {
    LONG target = 17;
    VARIANT ref;
    // The variant holds only a pointer to target and owns nothing, so it needs no clearing, but
    // target must outlive its use.
    ref.vt = VT_I4 | VT_BYREF;
    ref.plVal = &target;
    Var out;
    ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_BSTR), S_OK);
    EXPECT_STREQ(out.bstrVal, L"17");
    Var copy;
    // VariantCopy would copy the pointer; this call follows it, so the copy holds the value 17
    // itself and no longer depends on target.
    ASSERT_EQ(VariantCopyInd(&copy, &ref), S_OK);
    EXPECT_EQ(copy.vt, VT_I4);
    EXPECT_EQ(copy.lVal, 17);
}

namespace {

// An object whose default value is the number 5.
class ValueObject : public IDispatch {
public:
    // Starts at 1 for the reference of the test that declares the object, so a balanced run ends
    // at 1 again.
    ULONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = this;
            // A pointer handed out counts as a reference that the receiver must release; on
            // failure the pointer is set to null and nothing is counted.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Only counts and never deletes, because the object lives on the stack of the test.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Answers one request, reading the default property, and refuses the rest. Its result is
    // written over without being cleared, so it must point to a VARIANT that owns nothing.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        if (id != DISPID_VALUE || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_I4;
        result->lVal = 5;
        return S_OK;
    }
};

} // namespace

TEST(VariantConversion, ObjectsGiveTheirDefaultValue) {
    ValueObject obj;
    {
        // The variants live in an inner block so that their destructors have released the object
        // before the count is checked.
        Var v;
        v.vt = VT_DISPATCH;
        v.pdispVal = &obj;
        // Storing the pointer by hand takes no reference, yet clearing v releases one, so it is
        // added here.
        obj.AddRef();
        Var out;
        ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_BSTR), S_OK);
        EXPECT_STREQ(out.bstrVal, L"5");
        // The flag forbids asking the object for its default value, which leaves nothing to
        // convert to a number.
        EXPECT_EQ(VariantChangeType(&out, &v, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);
        Var unk;
        ASSERT_EQ(VariantChangeType(&unk, &v, 0, VT_UNKNOWN), S_OK);
        // Asking for another interface must give the same object and not its value; the reference
        // this takes is released with unk.
        EXPECT_EQ(unk.punkVal, static_cast<IUnknown*>(&obj));
    }
    EXPECT_EQ(obj.refs, 1u); // every reference taken was given back
}

TEST(VariantConversion, DatesToTextAndBack) {
    // The third field is the weekday. It is 0 although 15 March 2024 was a Friday, so the
    // conversion must go by year, month and day.
    SYSTEMTIME st = {2024, 3, 0, 15, 14, 30, 5, 0};
    DATE d;
    ASSERT_TRUE(SystemTimeToVariantTime(&st, &d));
    VARIANT date;
    date.vt = VT_DATE;
    date.date = d;
    EXPECT_EQ(ToText(date), L"3/15/2024 2:30:05 PM");
    EXPECT_EQ(ToText(date, 0, kGermanLcid), L"15.03.2024 14:30:05");

    // Whole days are the integer part and the time is the fraction, so rounding down leaves
    // midnight.
    date.date = std::floor(d);
    EXPECT_EQ(ToText(date), L"3/15/2024"); // midnight: the date alone
    date.date = 0.5;
    EXPECT_EQ(ToText(date), L"12:00:00 PM"); // day zero: the time alone
    // Both parts are zero here, so neither alone may be dropped blindly: the time is shown.
    date.date = 0;
    EXPECT_EQ(ToText(date), L"12:00:00 AM");

    // The texts produced above are read back, each with the locale that wrote it, because day and
    // month order depends on it.
    struct Case {
        const wchar_t* text;
        LCID lcid;
    } back[] = {{L"3/15/2024 2:30:05 PM", LOCALE_USER_DEFAULT}, {L"15.03.2024 14:30:05", kGermanLcid}};
    for (const Case& c : back) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
        Var out;
        ASSERT_EQ(FromText(c.text, VT_DATE, out, c.lcid), S_OK);
        EXPECT_EQ(out.vt, VT_DATE);
        // The tolerance is a billionth of a day, under 0.1 ms, so a date that is off by even one
        // second fails.
        EXPECT_NEAR(out.date, d, 1e-9);
    }

    BSTR b = nullptr;
    ASSERT_EQ(VarBstrFromDate(d, LOCALE_USER_DEFAULT, VAR_DATEVALUEONLY, &b), S_OK);
    EXPECT_STREQ(b, L"3/15/2024");
    // Freed before the next call, which stores a new string in b without freeing the old one.
    SysFreeString(b);
    ASSERT_EQ(VarBstrFromDate(d, LOCALE_USER_DEFAULT, VAR_TIMEVALUEONLY, &b), S_OK);
    EXPECT_STREQ(b, L"2:30:05 PM");
    SysFreeString(b);

    // The last valid date is 2958465, 31 December 9999, so three million days are too many
    // although the double itself is fine.
    VARIANT far = MakeR8(3e6);
    Var out;
    EXPECT_EQ(VariantChangeType(&out, &far, 0, VT_DATE), DISP_E_OVERFLOW);
}

TEST(VariantConversion, LocaleWithCommaDecimalSeparator) {
    // Declared before the locale is changed, so that the reset happens on every way out of the
    // test.
    LocaleGuard guard;
    ASSERT_TRUE(TavSetDefaultLocale(kGermanLcid));
    Var out;
    // The roles are swapped against the default locale: the point groups digits and the comma
    // starts the fraction.
    ASSERT_EQ(FromText(L"1.234,5", VT_R8, out), S_OK);
    EXPECT_DOUBLE_EQ(out.dblVal, 1234.5);
    ASSERT_EQ(FromText(L"2,5", VT_I4, out), S_OK);
    EXPECT_EQ(out.lVal, 2);
    // The comma is now the decimal mark, and a number can have only one.
    EXPECT_EQ(FromText(L"1,2,3", VT_R8, out), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(ToText(MakeR8(-0.25)), L"-0,25");
    VARIANT cy;
    cy.vt = VT_CY;
    cy.cyVal.int64 = 15000;
    EXPECT_EQ(ToText(cy), L"1,5");

    // Dates follow the default locale both ways.
    SYSTEMTIME st = {2024, 3, 0, 15, 14, 30, 5, 0};
    DATE d;
    ASSERT_TRUE(SystemTimeToVariantTime(&st, &d));
    VARIANT date;
    date.vt = VT_DATE;
    date.date = d;
    EXPECT_EQ(ToText(date), L"15.03.2024 14:30:05");
    ASSERT_EQ(FromText(L"15.03.2024 14:30:05", VT_DATE, out), S_OK);
    EXPECT_NEAR(out.date, d, 1e-9);
    // Read as 3 April; with the month first it would be 4 March, which the two checks below tell
    // apart.
    ASSERT_EQ(FromText(L"3.4.2024", VT_DATE, out), S_OK); // day first
    UDATE u;
    ASSERT_EQ(VarUdateFromDate(out.date, 0, &u), S_OK);
    EXPECT_EQ(u.st.wDay, 3);
    EXPECT_EQ(u.st.wMonth, 4);

    // An explicit locale wins over the default.
    ASSERT_EQ(FromText(L"1,234.5", VT_R8, out, 0x0409), S_OK);
    EXPECT_DOUBLE_EQ(out.dblVal, 1234.5);

    // A single overridden value is honoured too.
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"#");
    EXPECT_EQ(ToText(MakeR8(1.5)), L"1#5");
}

// In a negative date the whole part counts days back from 30 December 1899, but the fraction still
// runs forward from midnight. So -1.25 is 29 December at 06:00, and -1.75 is the same day at
// 18:00.
TEST(VariantDates, NegativeDatesKeepTheTimeForward) {
    struct Case {
        DATE date;
        WORD y, m, d, h, mi;
        // Counts from 1: 30 December 1899 is day 364, and 31 December 2024 is day 366 because of
        // the leap year.
        USHORT dayOfYear;
    } cases[] = {
        {0.0, 1899, 12, 30, 0, 0, 364},
        {-1.25, 1899, 12, 29, 6, 0, 363},
        {-1.75, 1899, 12, 29, 18, 0, 363},
        {-0.5, 1899, 12, 30, 12, 0, 364},
        {1.5, 1899, 12, 31, 12, 0, 365},
        {45657.0, 2024, 12, 31, 0, 0, 366},
        {-657434.0, 100, 1, 1, 0, 0, 1},
        {2958465.0, 9999, 12, 31, 0, 0, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "date " << c.date);
        UDATE u;
        ASSERT_EQ(VarUdateFromDate(c.date, 0, &u), S_OK);
        EXPECT_EQ(u.st.wYear, c.y);
        EXPECT_EQ(u.st.wMonth, c.m);
        EXPECT_EQ(u.st.wDay, c.d);
        EXPECT_EQ(u.st.wHour, c.h);
        EXPECT_EQ(u.st.wMinute, c.mi);
        EXPECT_EQ(u.wDayOfYear, c.dayOfYear);
        if (c.date != -0.5) { // -0.5 and 0.5 name the same moment
            DATE back;
            ASSERT_EQ(VarDateFromUdate(&u, 0, &back), S_OK);
            EXPECT_DOUBLE_EQ(back, c.date);
        }
    }
    UDATE u;
    // One day before 1 January 100; the next line tries one day after 31 December 9999.
    EXPECT_EQ(VarUdateFromDate(-657435.0, 0, &u), E_INVALIDARG);
    EXPECT_EQ(VarUdateFromDate(2958466.0, 0, &u), E_INVALIDARG);
    SYSTEMTIME st;
    EXPECT_FALSE(VariantTimeToSystemTime(3e6, &st));

    // Times round to the nearest second, carrying into the next day.
    ASSERT_TRUE(VariantTimeToSystemTime(1.0 - 0.4 / 86400, &st));
    EXPECT_EQ(st.wDay, 31);
    EXPECT_EQ(st.wHour, 0);
    EXPECT_EQ(st.wSecond, 0);

    // Out-of-range fields carry unless VAR_VALIDDATE asks for a check.
    UDATE over = {};
    over.st.wYear = 2024;
    over.st.wMonth = 13;
    over.st.wDay = 1;
    DATE d;
    // Month 13 of 2024 carries into January 2025; with VAR_VALIDDATE the same fields are refused
    // below.
    ASSERT_EQ(VarDateFromUdate(&over, 0, &d), S_OK);
    ASSERT_EQ(VarUdateFromDate(d, 0, &u), S_OK);
    EXPECT_EQ(u.st.wYear, 2025);
    EXPECT_EQ(u.st.wMonth, 1);
    EXPECT_EQ(VarDateFromUdate(&over, VAR_VALIDDATE, &d), E_INVALIDARG);

    // 2023 is no leap year, so 29 February does not exist. This call has no lenient mode and does
    // not carry into March.
    SYSTEMTIME bad = {2023, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToVariantTime(&bad, &d));
}

TEST(VariantCompare, StringsAndValues) {
    BSTR a = SysAllocString(L"apple");
    BSTR b = SysAllocString(L"banana");
    BSTR A = SysAllocString(L"Apple");
    BSTR empty = SysAllocString(L"");
    EXPECT_EQ(VarBstrCmp(a, b, LOCALE_USER_DEFAULT, 0), VARCMP_LT);
    EXPECT_EQ(VarBstrCmp(b, a, LOCALE_USER_DEFAULT, 0), VARCMP_GT);
    EXPECT_EQ(VarBstrCmp(a, a, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
    EXPECT_NE(VarBstrCmp(a, A, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
    EXPECT_EQ(VarBstrCmp(a, A, LOCALE_USER_DEFAULT, NORM_IGNORECASE), VARCMP_EQ);
    // Null and empty strings are equal, and both come before any text.
    EXPECT_EQ(VarBstrCmp(nullptr, empty, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
    EXPECT_EQ(VarBstrCmp(nullptr, a, LOCALE_USER_DEFAULT, 0), VARCMP_LT);
    SysFreeString(a);
    SysFreeString(b);
    SysFreeString(A);
    SysFreeString(empty);

    // The operands have different types, so they are compared as numbers: 3 against 2.5.
    VARIANT x = MakeI4(3), y = MakeR8(2.5), n;
    n.vt = VT_NULL;
    EXPECT_EQ(VarCmp(&x, &y, LOCALE_USER_DEFAULT, 0), VARCMP_GT);
    EXPECT_EQ(VarCmp(&y, &x, LOCALE_USER_DEFAULT, 0), VARCMP_LT);
    // Null has no order, so the answer is a result of its own, neither less, equal nor greater.
    EXPECT_EQ(VarCmp(&x, &n, LOCALE_USER_DEFAULT, 0), VARCMP_NULL);
}

TEST(SafeArray, ElementsAreOwnedAndCopiedDeeply) {
    // Three elements starting at index 1, so the valid indexes are 1 to 3 and 4 is the first one
    // outside.
    SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 1, 3);
    ASSERT_NE(psa, nullptr);
    LONG lb = 0, ub = 0;
    EXPECT_EQ(SafeArrayGetLBound(psa, 1, &lb), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(psa, 1, &ub), S_OK);
    EXPECT_EQ(lb, 1);
    EXPECT_EQ(ub, 3);
    EXPECT_EQ(SafeArrayGetDim(psa), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(psa), sizeof(BSTR));
    LONG i = 2;
    BSTR s = SysAllocString(L"two");
    // A string element is passed as the BSTR itself, not as its address, unlike the LONG stored in
    // the grid below.
    ASSERT_EQ(SafeArrayPutElement(psa, &i, s), S_OK);
    SysFreeString(s); // the array keeps its own copy
    LONG outside = 4;
    EXPECT_EQ(SafeArrayPutElement(psa, &outside, nullptr), DISP_E_BADINDEX);

    Var v;
    v.vt = VT_ARRAY | VT_BSTR;
    // From here v owns the array and frees it at the end of the test, so there is no successful
    // destroy call for psa.
    v.parray = psa;
    Var copy;
    ASSERT_EQ(VariantCopy(&copy, &v), S_OK);
    ASSERT_NE(copy.parray, psa);
    BSTR got = nullptr;
    // Hands out a fresh copy of the string, which the caller has to free.
    ASSERT_EQ(SafeArrayGetElement(copy.parray, &i, &got), S_OK);
    EXPECT_STREQ(got, L"two");
    SysFreeString(got);

    void* data = nullptr;
    // Access locks the array. While the lock is held, destroying fails and must leave the elements
    // as they were.
    ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    // Raw data counts from 0, so slot 1 holds the element with index 2, the lower bound being 1.
    EXPECT_STREQ(static_cast<BSTR*>(data)[1], L"two");
    // The lock must be gone before v goes out of scope, or clearing v could not free the array.
    ASSERT_EQ(SafeArrayUnaccessData(psa), S_OK);

    // Two dimensions: the left-most varies fastest.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 10}};
    SAFEARRAY* grid = SafeArrayCreate(VT_I4, 2, bounds);
    ASSERT_NE(grid, nullptr);
    LONG idx[2] = {11, 1}; // right-most index first
    LONG value = 99;
    ASSERT_EQ(SafeArrayPutElement(grid, idx, &value), S_OK);
    // The offset is the left index plus the left count times the right index less its lower bound:
    // 1 + 2 * (11 - 10) = 3.
    EXPECT_EQ(static_cast<LONG*>(grid->pvData)[1 + 2 * 1], 99);
    EXPECT_EQ(SafeArrayGetUBound(grid, 2, &ub), S_OK);
    EXPECT_EQ(ub, 12);
    EXPECT_EQ(SafeArrayDestroy(grid), S_OK);
}

TEST(ComSupport, TypedReadsConvertOrRaise) {
    _variant_t text(L"12");
    EXPECT_EQ((int)text, 12);
    EXPECT_EQ((short)text, 12);
    EXPECT_DOUBLE_EQ((double)text, 12.0);
    EXPECT_EQ(text.vt, VT_BSTR); // reading leaves the value alone

    _variant_t word(L"twelve");
    // Caught by hand because the error code matters here, not only that something is thrown.
    try {
        (void)(int)word;
        FAIL() << "no error raised";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
    }

    _variant_t one(1);
    EXPECT_TRUE((bool)one);
    // The temporary string lives to the end of the full expression, long enough for the wstring to
    // copy its text.
    EXPECT_EQ(std::wstring((const wchar_t*)(_bstr_t)one), L"1");

    // Beyond the range of a 32-bit integer but well inside 64 bits, so only the narrower read
    // raises an error.
    _variant_t big(1e10);
    EXPECT_THROW((void)(int)big, _com_error);
    EXPECT_EQ((long long)big, 10000000000LL);
}

TEST(ComSupport, AssignmentKeepsBooleanAndDateTypes) {
    _variant_t b(true);
    // A variable that holds a boolean stays one: the number assigned is turned into false or true,
    // so 5 is stored as VARIANT_TRUE.
    b = 0;
    EXPECT_EQ(b.vt, VT_BOOL);
    EXPECT_EQ(b.boolVal, VARIANT_FALSE);
    b = (short)5;
    EXPECT_EQ(b.boolVal, VARIANT_TRUE);

    // The explicit type is needed, as a bare double would make a VT_R8 and the next assignment
    // would have no date type to keep.
    _variant_t d(45000.0, VT_DATE);
    d = 45001.5;
    EXPECT_EQ(d.vt, VT_DATE);
    EXPECT_DOUBLE_EQ(d.date, 45001.5);

    _variant_t s(L"x");
    // Strings have no such rule: the new value replaces both the type and the content, and the old
    // string is no longer held.
    s = 7;
    EXPECT_EQ(s.vt, VT_I4);
    EXPECT_EQ(s.lVal, 7);
}

TEST(ComSupport, Equality) {
    _variant_t e1, e2;
    EXPECT_TRUE(e1 == e2);
    _variant_t n1, n2;
    // Set by hand, which is enough because VT_NULL carries no value.
    n1.vt = VT_NULL;
    n2.vt = VT_NULL;
    EXPECT_TRUE(n1 == n2);

    _variant_t s1(L"abc"), s2(L"abc"), s3(L"abd");
    EXPECT_TRUE(s1 == s2);
    EXPECT_FALSE(s1 == s3);
    _variant_t i(3), r(3.0);
    EXPECT_FALSE(i == r); // types differ

    // Strings compare by their bytes, embedded NULs included.
    const wchar_t withNul[] = {L'a', 0, L'b'};
    _variant_t t1, t2;
    t1.vt = VT_BSTR;
    t1.bstrVal = SysAllocStringLen(withNul, 3);
    // Read up to the first NUL, both strings would be "a"; their lengths of 3 and 1 tell them
    // apart.
    t2.vt = VT_BSTR;
    t2.bstrVal = SysAllocStringLen(withNul, 1);
    EXPECT_FALSE(t1 == t2);

    _variant_t arr1, arr2;
    arr1.vt = arr2.vt = VT_ARRAY | VT_I4;
    // Null arrays suffice: the comparison must refuse the type before it looks at the content.
    arr1.parray = arr2.parray = nullptr;
    try {
        (void)(arr1 == arr2);
        FAIL() << "no error raised";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_INVALIDARG);
    }
}

TEST(ComSupport, BstrWrapperSharesAndConcatenates) {
    _bstr_t a(L"foo");
    _bstr_t b = a;
    // Compares addresses and not text: the copy refers to the same buffer as the original.
    EXPECT_EQ((const wchar_t*)a, (const wchar_t*)b); // shared
    _bstr_t c = a + _bstr_t("bar");
    EXPECT_STREQ((const wchar_t*)c, L"foobar");
    EXPECT_EQ(c.length(), 6u);
    EXPECT_TRUE(_bstr_t(L"a") < _bstr_t(L"b"));
    // A wrapper that holds no string at all equals one that holds an empty string.
    EXPECT_TRUE(_bstr_t() == _bstr_t(L""));
    // Ownership passes to the caller, who must free the string; the wrapper is left empty.
    BSTR raw = c.Detach();
    EXPECT_STREQ(raw, L"foobar");
    EXPECT_EQ(c.length(), 0u);
    SysFreeString(raw);
    // Goes through the same number-to-text conversion as VariantChangeType, so the result follows
    // the default locale's decimal mark.
    _bstr_t fromNum(_variant_t(2.5));
    EXPECT_STREQ((const wchar_t*)fromNum, L"2.5");
}
