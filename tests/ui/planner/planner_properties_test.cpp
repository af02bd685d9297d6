// Exported appointment and rule values: typed reads, equality, copies and
// their archive form.
#include "PlannerTestSupport.h"

#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyImages.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"

#include <gtest/gtest.h>

namespace {
// Checks how an exported property converts, compares, copies and archives its value, first alone
// and then inside a property list keyed by id. The image lists come from one static list that is
// refilled on each call, so a returned pointer shows the values of the latest call only. A
// property must therefore take its numbers before the next call is made. The last two tests
// compare archive bytes, so a change to the stored layout shows there even when values still read
// back equal.
CList<int, int>* PlannerPropImages(std::initializer_list<int> values) {
    static CList<int, int> list;
    list.RemoveAll();
    for (int v : values) list.AddTail(v);
    return &list;
}
}  // namespace

TEST(PlannerProperties, TypedValuesAndTheirConversions) {
    CRuzaAppointmentProperty date(PlannerDate(2014, 6, 11, 9, 0, 0));
    EXPECT_EQ(VT_DATE, date.GetType());
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2014, 6, 11, 9, 0, 0), date.GetDateTime()));
    CRuzaAppointmentProperty span(COleDateTimeSpan(1, 12, 0, 0));
    EXPECT_EQ(VT_R8, span.GetType());
    // One day and twelve hours is held as a number of days, 1 + 12/24 = 1.5, which is why the type
    // is a plain double and not a date.
    EXPECT_DOUBLE_EQ(1.5, span.GetDateTimeSpan().m_span);
    EXPECT_EQ(COleDateTimeSpan::valid, span.GetDateTimeSpan().GetStatus());
    // Four million days is more than a date span accepts. The number is still stored, and only the
    // span read from it reports the invalid status.
    CRuzaAppointmentProperty huge(COleDateTimeSpan(4000000.0));
    EXPECT_EQ(COleDateTimeSpan::invalid, huge.GetDateTimeSpan().GetStatus());
    // A date is handed on as it is, in the date range or not.
    EXPECT_EQ(COleDateTime::valid, huge.GetDateTime().GetStatus());
    EXPECT_DOUBLE_EQ(4000000.0, huge.GetDateTime().m_dt);
    CRuzaAppointmentProperty flag(true);
    EXPECT_EQ(VT_BOOL, flag.GetType());
    EXPECT_TRUE(flag.GetBool());
    CRuzaAppointmentProperty text(CString(_T("12")));
    // Text is converted when it is read: "12" gives 12, while "twelve" below raises an error
    // instead of returning 0.
    EXPECT_EQ(12, text.GetLong());
    CRuzaAppointmentProperty word(CString(_T("twelve")));
    EXPECT_THROW((void)word.GetLong(), _com_error);
    EXPECT_THROW((void)word.GetDateTime(), _com_error);
    CRuzaAppointmentProperty number(42L);
    EXPECT_STREQ(L"42", (LPCTSTR)(number.GetString()));
    // A property built without a value is the one that counts as not valid.
    EXPECT_FALSE(CRuzaAppointmentProperty().IsValid());
    EXPECT_TRUE(number.IsValid());
}

TEST(PlannerProperties, EqualityNeedsTheSameTypeAndValue) {
    CRuzaAppointmentProperty i4(3L), i4b(3L), r8(COleDateTimeSpan(3.0)), other(4L);
    CRuzaAppointmentProperty s1(CString(_T("ab"))), s2(CString(_T("ab"))), s3(CString(_T("aB")));
    CRuzaAppointmentPropertyImages images(*PlannerPropImages({1, 2}));
    EXPECT_TRUE(i4.IsEqual(i4b));
    EXPECT_FALSE(i4.IsEqual(r8));  // same number, other type
    EXPECT_FALSE(i4.IsEqual(other));
    EXPECT_TRUE(s1.IsEqual(s2));
    EXPECT_FALSE(s1.IsEqual(s3));
    EXPECT_TRUE(s1.IsNotEqual(s3));
    EXPECT_FALSE(images.IsEqual(i4));
    // The comparison is asked from both sides, since each class has to refuse the other.
    EXPECT_FALSE(i4.IsEqual(images));
    // Copies between the two kinds change nothing.
    images.CopyFrom(i4);
    i4.CopyFrom(images);
    EXPECT_EQ(3, i4.GetLong());
    CList<int, int> got;
    images.GetImages(got);
    EXPECT_EQ(2, got.GetCount());
    // Each property is built before the shared list is refilled for the next one. That the first
    // still differs from the reversed one shows that the numbers were copied, and that their order
    // counts.
    CRuzaAppointmentPropertyImages same(*PlannerPropImages({1, 2})), reversed(*PlannerPropImages({2, 1}));
    EXPECT_TRUE(images.IsEqual(same));
    EXPECT_FALSE(images.IsEqual(reversed));
}

TEST(PlannerProperties, ListsOwnTheirEntriesAndCompareByIdAndValue) {
    CRuzaAppointmentPropertyList a, b;
    // A successful add hands the new object to the list. A refused one does not, so the caller has
    // to delete it.
    ASSERT_TRUE(a.Add(1, new CRuzaAppointmentProperty(1L)));
    ASSERT_TRUE(a.Add(2, new CRuzaAppointmentProperty(CString(_T("x")))));
    CRuzaAppointmentProperty* refused = new CRuzaAppointmentProperty(9L);
    EXPECT_FALSE(a.Add(1, refused));  // the caller keeps it
    delete refused;
    b.Add(2, new CRuzaAppointmentProperty(CString(_T("x"))));
    b.Add(1, new CRuzaAppointmentProperty(1L));
    EXPECT_TRUE(a.IsEqual(b));  // another insertion order
    // Id 3 carries the same value as id 1, so the lists now differ by an entry and not by a new
    // value.
    b.Add(3, new CRuzaAppointmentProperty(1L));
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(a.IsNotEqual(b));
    CRuzaAppointmentPropertyList copy;
    copy.CopyFrom(b);
    EXPECT_TRUE(copy.IsEqual(b));
    // The copy holds objects of its own. Shared pointers would leave two lists owning one entry.
    EXPECT_NE(b.Get(1), copy.Get(1));
    EXPECT_TRUE(copy.PropertyExists(3));
    EXPECT_EQ(nullptr, copy.Get(4));
}

TEST(PlannerProperties, ListsRoundTripByteForByteWithEachClass) {
    CRuzaAppointmentPropertyList list;
    // The ids are not added in ascending order, and the values include a non-ASCII letter, a zero
    // among the images and a property without a value.
    list.Add(0, new CRuzaAppointmentProperty(PlannerDate(2001, 2, 3, 4, 5, 6)));
    list.Add(2, new CRuzaAppointmentProperty(CString(_T("caf\u00e9"))));
    list.Add(3, new CRuzaAppointmentProperty((long)0xFF000000));
    list.Add(6, new CRuzaAppointmentPropertyImages(*PlannerPropImages({5, 0, 7})));
    list.Add(7, new CRuzaAppointmentProperty(false));
    list.Add(101, new CRuzaAppointmentProperty(COleDateTimeSpan(0.375)));
    list.Add(9, new CRuzaAppointmentProperty());
    const std::vector<BYTE> bytes = PlannerStore(&list);
    std::unique_ptr<CObject> read(PlannerLoad(bytes, RUNTIME_CLASS(CRuzaAppointmentPropertyList)));
    auto* loaded = static_cast<CRuzaAppointmentPropertyList*>(read.get());
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->IsEqual(list));
    EXPECT_TRUE(loaded->Get(6)->IsKindOf(RUNTIME_CLASS(CRuzaAppointmentPropertyImages)));
    // Storing the loaded list again also catches differences that the value comparison could pass
    // over.
    EXPECT_EQ(bytes, PlannerStore(loaded));
}

TEST(PlannerProperties, StoredFormOfOneValueIsExact) {
    // Text value: object tag, class record, 2-byte type, byte length, UTF-16LE.
    CRuzaAppointmentProperty text(CString(_T("Hi")));
    const std::vector<BYTE> bytes = PlannerStore(&text);
    const char name[] = "CRuzaAppointmentProperty";
    // The name is written with its length and without a terminator, hence the size less one: 24
    // characters here.
    std::vector<BYTE> expected = {0xFF, 0xFF, 0x01, 0x00, (BYTE)(sizeof name - 1), 0x00};
    expected.insert(expected.end(), name, name + sizeof name - 1);
    // Type 8 is a string, and the length 4 counts bytes, not characters: two letters of two bytes
    // each, with no terminator after them.
    const BYTE value[] = {0x08, 0x00, 0x04, 0x00, 0x00, 0x00, 'H', 0x00, 'i', 0x00};
    expected.insert(expected.end(), value, value + sizeof value);
    EXPECT_EQ(expected, bytes);
}
