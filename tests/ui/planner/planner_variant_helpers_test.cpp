// The variant conversions that raise the COM support's error, and the date
// equality that tells null and invalid dates apart.
#include "ui/grid/RuzaVariantHelpers.h"

#include <gtest/gtest.h>

namespace {
// Sets the tag by hand after VariantInit and leaves the payload alone, so each test must fill the
// member that matches vt before it converts the variant.
VARIANT PlannerVariantOf(VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}
}  // namespace

TEST(PlannerVariantHelpers, ConvertNumbersDatesBooleansAndTexts) {
    VARIANT r8 = PlannerVariantOf(VT_R8);
    r8.dblVal = 2.5;
    EXPECT_EQ(2.5, VariantToDouble(r8));
    VARIANT date = PlannerVariantOf(VT_DATE);
    date.date = 41000.25;
    EXPECT_EQ(41000.25, VariantToDouble(date));
    VARIANT i4 = PlannerVariantOf(VT_I4);
    i4.lVal = -7;
    EXPECT_EQ(-7.0, VariantToDouble(i4));
    EXPECT_TRUE(VariantToBool(i4));
    i4.lVal = 0;
    EXPECT_FALSE(VariantToBool(i4));
    VARIANT b = PlannerVariantOf(VT_BOOL);
    b.boolVal = 1;  // any non-zero boolean is true
    EXPECT_TRUE(VariantToBool(b));
    _bstr_t text = BstrFromVariant(r8);
    EXPECT_STREQ(L"2.5", (const wchar_t*)text);
    VARIANT s = PlannerVariantOf(VT_BSTR);
    // The variant owns this string and VARIANT has no destructor, so the VariantClear at the end
    // of the test is what frees it.
    s.bstrVal = SysAllocString(L"abc");
    EXPECT_STREQ(L"abc", (const wchar_t*)BstrFromVariant(s));
    VariantClear(&s);
}

TEST(PlannerVariantHelpers, FailedConversionsRaiseTheirResult) {
    VARIANT s = PlannerVariantOf(VT_BSTR);
    s.bstrVal = SysAllocString(L"not a number");
    try {
        (void)VariantToDouble(s);
        // Reached when the conversion returns normally; without it a missing error would let the
        // test pass.
        ADD_FAILURE() << "no error";
    } catch (const _com_error& e) {
        EXPECT_EQ(DISP_E_TYPEMISMATCH, e.Error());
    }
    EXPECT_THROW((void)VariantToBool(s), _com_error);
    VariantClear(&s);
}

TEST(PlannerVariantHelpers, DateEqualityByStatus) {
    COleDateTime valid(2020, 1, 2, 3, 4, 5), same(2020, 1, 2, 3, 4, 5), other(2020, 1, 2, 3, 4, 6);
    COleDateTime null1, null2, bad1, bad2;
    null1.SetStatus(COleDateTime::null);
    null2.SetStatus(COleDateTime::null);
    bad1.SetStatus(COleDateTime::invalid);
    bad2.SetStatus(COleDateTime::invalid);
    // The members are references, so the row with bad1 twice compares one object with itself: an
    // invalid date does not even equal itself.
    struct Case {
        const COleDateTime& a;
        const COleDateTime& b;
        BOOL equal;
    } cases[] = {{valid, same, TRUE}, {valid, other, FALSE}, {null1, null2, TRUE},
                 {bad1, bad2, FALSE}, {bad1, bad1, FALSE}, {valid, null1, FALSE}};
    for (const Case& c : cases) EXPECT_EQ(c.equal, OleDateTimeEquals(c.a, c.b));
    // The empty date (0.0, valid) is a date like any other.
    EXPECT_TRUE(OleDateTimeEquals(COleDateTime(), COleDateTime()));
    // Both sides start as the same default date, and null1 differs by the status set on it, so
    // comparing the stored values alone would give the wrong answer.
    EXPECT_FALSE(OleDateTimeEquals(COleDateTime(), null1));
}
