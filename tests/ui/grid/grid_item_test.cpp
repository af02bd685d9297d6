// The grid item's value model and the text of its values.
#include "GridTestSupport.h"

using namespace gridtest;

TEST(GridItemTest, AValueKeepsItsTypeForLife) {
    CRuzaGridItem number(I4(0));
    EXPECT_EQ(number.GetLabel(), CString(_T("0")));
    Text text(_T("Step 1 of 5 "));
    // A string offered to a number is dropped without an error: type and label stay as they were.
    number.SetValue(text.v, TRUE);
    EXPECT_EQ(number.GetValue().vt, VT_I4);
    EXPECT_EQ(number.GetLabel(), CString(_T("0")));
    number.SetValue(I4(42), FALSE);
    EXPECT_EQ(number.GetLabel(), CString(_T("42")));

    CRuzaGridItem empty;
    EXPECT_EQ(empty.GetValue().vt, VT_EMPTY);
    EXPECT_EQ(empty.GetLabel(), CString());
    // An item without a value takes its type from the first one it gets, here a string; from then
    // on the number 3 is ignored in the same way.
    empty.SetValue(text.v, TRUE);
    EXPECT_EQ(empty.GetLabel(), CString(_T("Step 1 of 5 ")));
    empty.SetValue(I4(3), TRUE);
    EXPECT_EQ(empty.GetValue().vt, VT_BSTR);
    Text other(_T("Opening File.."));
    empty.SetValue(other.v, FALSE);
    // The value is a copy: the caller's string can go.
    VariantClear(&other.v);
    EXPECT_EQ(empty.GetLabel(), CString(_T("Opening File..")));
}

TEST(GridItemTest, ConstructionAndColours) {
    CRuzaGridItem plain;
    EXPECT_EQ(plain.GetFlags(), CRuzaGridItem::kAlignVCenter);
    EXPECT_TRUE(plain.IsAllowEdit());
    EXPECT_EQ(plain.GetColumnId(), -1);
    // No colour set reads as all bits set. RGB cannot produce this, as it leaves the top byte
    // zero.
    EXPECT_EQ(plain.GetTextColor(), (COLORREF)-1);
    EXPECT_EQ(plain.GetOptions().GetCount(), 0);

    VARIANT flag = Of(VT_BOOL);
    flag.boolVal = VARIANT_TRUE;
    CRuzaGridItem boolean(flag, 7, _T("mask"), NULL, NULL);
    // A boolean value alone brings the list flag and turns text editing off; the constructor is
    // not asked for either.
    EXPECT_EQ(boolean.GetFlags(), CRuzaGridItem::kAlignVCenter | CRuzaGridItem::kHasList);
    EXPECT_FALSE(boolean.IsAllowEdit());
    EXPECT_EQ(boolean.GetData(), 7u);
    EXPECT_EQ(boolean.GetEditMask(), CString(_T("mask")));
    EXPECT_TRUE(boolean.GetEditTemplate().IsEmpty());
    EXPECT_EQ(boolean.GetLabel(), CString(_T("True")));

    // Outside a grid an item has nothing to repaint; the colour is kept.
    plain.SetTextColor(RGB(0, 0, 255), TRUE);
    // A COLORREF keeps red in the lowest byte and blue in the third, so pure blue is 0x00FF0000.
    EXPECT_EQ(plain.GetTextColor(), 0x00FF0000u);
    // Must do nothing when there is no owner row to lead to a grid window.
    plain.Redraw();
    EXPECT_EQ(plain.GetOwnerRow(), nullptr);
}

TEST(GridItemTest, TextOfValues) {
    struct Case {
        VARIANT value;
        const wchar_t* text;
    };
    std::vector<Case> cases;
    // Stores a copy of the variant, which lets the lines below reuse the same v. Their comma
    // operators run left to right: type, then value, then add.
    auto add = [&](VARIANT v, const wchar_t* t) { cases.push_back({v, t}); };
    VARIANT v;
    // Floating-point values show two decimals, rounded or filled up: 3.14159 gives 3.14 and 2.5
    // gives 2.50.
    v = Of(VT_R8), v.dblVal = 3.14159, add(v, L"3.14");
    v = Of(VT_R4), v.fltVal = 2.5f, add(v, L"2.50");
    v = Of(VT_I2), v.iVal = -5, add(v, L"-5");
    v = Of(VT_INT), v.intVal = -70000, add(v, L"-70000");
    v = Of(VT_UI1), v.bVal = 200, add(v, L"200");
    v = Of(VT_UI2), v.uiVal = 65535, add(v, L"65535");
    // Above the signed 32-bit range; formatted as signed it would read -294967296.
    v = Of(VT_UI4), v.ulVal = 4000000000u, add(v, L"4000000000");
    v = Of(VT_I8), v.llVal = -12345678901LL, add(v, L"-12345678901");
    v = Of(VT_UI8), v.ullVal = 18446744073709551615ULL, add(v, L"18446744073709551615");
    v = Of(VT_BOOL), v.boolVal = VARIANT_FALSE, add(v, L"False");
    // A currency value is an integer scaled by 10000, so 125000 is 12.5, shown without trailing
    // zeros.
    v = Of(VT_CY), v.cyVal.int64 = 125000, add(v, L"12.5");
    v = Of(VT_NULL), add(v, L"");
    v = Of(VT_ERROR), v.scode = 5, add(v, L"");
    for (Case& c : cases) {
        CRuzaGridItem item(c.value);
        EXPECT_EQ(item.GetLabel(), CString(c.text)) << c.text;
    }
}

TEST(GridItemTest, TextIntoValues) {
    struct Case {
        VARTYPE vt;
        const wchar_t* text;
        BOOL accepted;
        const wchar_t* label;  // the text of the value afterwards
    };
    // The types differ in strictness. VT_UI1 refuses 300 and -1, but VT_UI2 wraps: 65537 - 65536 =
    // 1. Numbers take the leading digits, so " 12x" gives 12 and "abc" gives 0. Booleans compare
    // by exact case, so "true" becomes False. Currency takes empty text as 0 but refuses "zz".
    const Case cases[] = {
        {VT_UI1, L"300", FALSE, L"0"},   {VT_UI1, L"255", TRUE, L"255"},  {VT_UI1, L"-1", FALSE, L"0"},
        {VT_I4, L"abc", TRUE, L"0"},     {VT_I4, L" 12x", TRUE, L"12"},   {VT_R8, L"abc", TRUE, L"0.00"},
        {VT_R8, L"2.5", TRUE, L"2.50"},  {VT_R4, L"", TRUE, L"0.00"},    {VT_I2, L"-7", TRUE, L"-7"},
        {VT_UI2, L"65537", TRUE, L"1"},  {VT_BOOL, L"True", TRUE, L"True"}, {VT_BOOL, L"true", TRUE, L"False"},
        {VT_I8, L"-9000000000", TRUE, L"-9000000000"},                   {VT_DATE, L"1/1/2000", FALSE, L""},
        {VT_CY, L"", TRUE, L"0"},        {VT_CY, L"zz", FALSE, L"0"},
        // Unsigned cells take back every value they show; a minus sign
        // gives the number's unsigned bits, too large a number the largest.
        {VT_UI4, L"4000000000", TRUE, L"4000000000"},                    {VT_UI4, L"-1", TRUE, L"4294967295"},
        {VT_UI4, L"99999999999", TRUE, L"4294967295"},                   {VT_UINT, L"3000000000", TRUE, L"3000000000"},
        {VT_UI8, L"18446744073709551615", TRUE, L"18446744073709551615"}, {VT_UI8, L"-1", TRUE, L"18446744073709551615"},
        {VT_UI8, L"99999999999999999999", TRUE, L"18446744073709551615"},
    };
    for (const Case& c : cases) {
        // Each item starts at its type's zero value, which is why the refused numbers are expected
        // to show "0".
        CRuzaGridItem item(Of(c.vt));
        EXPECT_EQ(item.TextToValue(c.text), c.accepted) << c.vt << " " << c.text;
        item.SetTextStale(TRUE);
        // For the date only the refusal and the unchanged type are checked; its label entry is not
        // used.
        if (c.vt != VT_DATE) {
            EXPECT_EQ(item.GetLabel(), CString(c.label)) << c.vt << " " << c.text;
        }
        EXPECT_EQ(item.GetValue().vt, c.vt);
    }

    // Kept out of the table because accepted text turns VT_INT into VT_I4, which would fail the
    // loop's check that the type stays.
    VARIANT integer = Of(VT_INT);
    CRuzaGridItem item(integer);
    EXPECT_TRUE(item.TextToValue(_T("17")));
    EXPECT_EQ(item.GetValue().vt, VT_I4);
    EXPECT_EQ(item.GetValue().lVal, 17);
}

TEST(GridItemTest, ChangeType) {
    CRuzaGridItem item;
    Text empty(_T(""));
    EXPECT_TRUE(item.ChangeType(empty.v));
    EXPECT_EQ(item.GetValue().vt, VT_BSTR);
    CRuzaGridItem number(I4(5));
    Text bad(_T("not a number"));
    // Unlike SetValue, ChangeType replaces the type of an item that already has a value: the
    // number becomes a string, though the text is no number.
    EXPECT_TRUE(number.ChangeType(bad.v));
    EXPECT_EQ(number.GetValue().vt, VT_BSTR);
}
