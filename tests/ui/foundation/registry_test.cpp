// Registry access: the value layout byte for byte, keys, corrupt values and
// the registry path of a component.
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"

#include "afx/app.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// A small serializable object. The counter goes up with each construction, which lets a test prove
// that refused data created no object.
class CStoredShape : public CObject {
    DECLARE_SERIAL(CStoredShape)
public:
    static int constructed;
    CStoredShape() { ++constructed; }
    // The order, sides and then name, is the stored layout. Both branches must keep it, and a
    // change here also changes the bytes expected for the plain object below.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << sides << name;
        else
            ar >> sides >> name;
    }
    LONG sides = 0;
    CString name;
};
int CStoredShape::constructed = 0;
IMPLEMENT_SERIAL(CStoredShape, CObject, 1)

class CStoredOther : public CObject {
    DECLARE_SERIAL(CStoredOther)
public:
    // Nothing is stored: the class is needed only for a runtime class that differs from that of
    // CStoredShape.
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(CStoredOther, CObject, 1)

namespace {

// GetRegistryPath builds its result from this application object's registry key and profile name,
// which the last test changes.
CWinApp theApp(_T("RegistryTest"));

using Bytes = std::vector<BYTE>;

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::RegDeleteKey(HKEY_CURRENT_USER, _T("Software\\RuzaTest\\Sub"));
        ::RegDeleteKey(HKEY_CURRENT_USER, _T("Software\\RuzaTest"));
        // RegDeleteKey does not remove a key that has subkeys, so Sub is deleted before its
        // parent. CreateKey then makes the new key current, and the helpers below work on it.
        ASSERT_TRUE(reg().CreateKey(_T("Software\\RuzaTest")));
    }
    // Create returns the object it made on the first call, so every use within one test shares the
    // same current key.
    CRuzaRegistry& reg() { return holder.Create(FALSE, FALSE); }

    // Asks for the size first and then for the data, going past the class under test so that the
    // bytes are seen exactly as stored.
    Bytes Raw(LPCTSTR name, DWORD* type = nullptr) {
        DWORD size = 0;
        EXPECT_EQ(::RegQueryValueEx(reg().m_hCurrentKey, name, nullptr, type, nullptr, &size), ERROR_SUCCESS);
        Bytes bytes(size);
        EXPECT_EQ(::RegQueryValueEx(reg().m_hCurrentKey, name, nullptr, nullptr, bytes.data(), &size), ERROR_SUCCESS);
        return bytes;
    }
    // Writes bytes directly, so a test can store values that the class itself would not write.
    void SetRaw(LPCTSTR name, const Bytes& bytes, DWORD type = REG_BINARY) {
        ASSERT_EQ(::RegSetValueEx(reg().m_hCurrentKey, name, 0, type, bytes.data(), (DWORD)bytes.size()),
                  ERROR_SUCCESS);
    }

    CRuzaRegistryHolder holder;
};

TEST_F(RegistryTest, NumbersAndTextKeepTheirLayout) {
    ASSERT_TRUE(reg().WriteInt(_T("Int"), -2));
    ASSERT_TRUE(reg().WriteDword(_T("Dword"), 0x01020304));
    ASSERT_TRUE(reg().WriteDouble(_T("Double"), 1.5));
    ASSERT_TRUE(reg().WriteString(_T("Text"), _T("Ab")));
    DWORD type = 0;
    // -2 is 0xFFFFFFFE, stored with its low byte first. The double 1.5 has the bits
    // 0x3FF8000000000000, so only its last two bytes, F8 and 3F, are not zero.
    EXPECT_EQ(Raw(_T("Int"), &type), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ(Raw(_T("Dword")), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(Raw(_T("Double"), &type), (Bytes{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    EXPECT_EQ(type, (DWORD)REG_BINARY);
    Raw(_T("Text"), &type);
    EXPECT_EQ(type, (DWORD)REG_SZ);

    int i = 0;
    DWORD dw = 0;
    double d = 0;
    CString text;
    EXPECT_TRUE(reg().ReadInt(_T("Int"), i));
    EXPECT_TRUE(reg().ReadInt(_T("Dword"), dw));
    EXPECT_TRUE(reg().ReadDouble(_T("Double"), d));
    EXPECT_TRUE(reg().ReadString(_T("Text"), text));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(dw, 0x01020304u);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(text, CString(_T("Ab")));

    // A missing string value empties the text and fails.
    EXPECT_FALSE(reg().ReadString(_T("Missing"), text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(RegistryTest, GeometryAndArraysKeepTheirLayout) {
    POINT pt{-5, 7};
    LPPOINT ppt = &pt;
    ASSERT_TRUE(reg().WritePoint(_T("Point"), ppt));
    // A point starts with a 16-bit count of 2, followed by the two 32-bit coordinates: -5 gives FB
    // FF FF FF.
    EXPECT_EQ(Raw(_T("Point")), (Bytes{0x02, 0x00, 0xFB, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(reg().WriteRect(_T("Rect"), CRect(1, -2, 300, 4)));
    // A rectangle has no count, just four 32-bit numbers: 300 is 0x012C and is stored as 2C 01 00
    // 00.
    EXPECT_EQ(Raw(_T("Rect")), (Bytes{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0, 4, 0, 0, 0}));
    CWordArray words;
    words.Add(0x1234);
    words.Add(0xFFFF);
    ASSERT_TRUE(reg().WriteWordArray(_T("Words"), words));
    // A word array starts with a 32-bit count, unlike the 16-bit count of a point or a string
    // array.
    EXPECT_EQ(Raw(_T("Words")), (Bytes{2, 0, 0, 0, 0x34, 0x12, 0xFF, 0xFF}));
    CStringArray strings;
    strings.Add(_T("x"));
    ASSERT_TRUE(reg().WriteCollection(_T("Strings"), strings));
    // A 16-bit count of 1 is followed by the archive's form of a Unicode string: the mark FF FE
    // FF, a length of one character and the character in two bytes.
    EXPECT_EQ(Raw(_T("Strings")), (Bytes{1, 0, 0xFF, 0xFE, 0xFF, 1, 'x', 0}));

    POINT back{};
    LPPOINT pback = &back;
    CRect rect;
    CWordArray wordsBack;
    CStringArray stringsBack;
    EXPECT_TRUE(reg().ReadPoint(_T("Point"), pback));
    EXPECT_TRUE(reg().ReadRect(_T("Rect"), rect));
    EXPECT_TRUE(reg().ReadWordArray(_T("Words"), wordsBack));
    EXPECT_TRUE(reg().ReadStringArray(_T("Strings"), stringsBack));
    EXPECT_EQ(back.x, -5);
    EXPECT_EQ(back.y, 7);
    EXPECT_EQ(rect, CRect(1, -2, 300, 4));
    ASSERT_EQ(wordsBack.GetSize(), 2);
    EXPECT_EQ(wordsBack[1], 0xFFFF);
    ASSERT_EQ(stringsBack.GetSize(), 1);
    EXPECT_EQ(stringsBack[0], CString(_T("x")));

    // A count of zero is an empty array.
    SetRaw(_T("Words"), Bytes{0, 0, 0, 0});
    // The added element shows that reading an empty array removes the old contents.
    wordsBack.Add(7);
    EXPECT_TRUE(reg().ReadWordArray(_T("Words"), wordsBack));
    EXPECT_EQ(wordsBack.GetSize(), 0);

    // A rectangle value longer than 16 bytes gives its first 16.
    Bytes longer = Raw(_T("Rect"));
    longer.insert(longer.end(), {9, 9, 9, 9});
    SetRaw(_T("Rect"), longer);
    EXPECT_TRUE(reg().ReadRect(_T("Rect"), rect));
    EXPECT_EQ(rect, CRect(1, -2, 300, 4));
}

TEST_F(RegistryTest, ObjectsComeBackOnlyAsTheExpectedClass) {
    CStoredShape shape;
    shape.sides = 6;
    shape.name = _T("hex");
    ASSERT_TRUE(reg().WriteObjectPtr(_T("Shape"), &shape));

    CObject* object = nullptr;
    ASSERT_TRUE(reg().ReadObjectPtr(_T("Shape"), object, RUNTIME_CLASS(CStoredShape)));
    // ReadObjectPtr creates the object and hands it over, so the caller has to delete it.
    CStoredShape* read = DYNAMIC_DOWNCAST(CStoredShape, object);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->sides, 6);
    EXPECT_EQ(read->name, CString(_T("hex")));
    delete read;

    // Data that names another class makes no object at all.
    const int before = CStoredShape::constructed;
    CObject* other = nullptr;
    EXPECT_FALSE(reg().ReadObjectPtr(_T("Shape"), other, RUNTIME_CLASS(CStoredOther)));
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(CStoredShape::constructed, before);

    // A whole object without its class record.
    ASSERT_TRUE(reg().WriteObject(_T("Plain"), shape));
    // Only what Serialize writes is stored: sides in four bytes, then the string mark, the length
    // 3 and "hex". With no class name in the data, the caller must supply an object of the right
    // class.
    EXPECT_EQ(Raw(_T("Plain")), (Bytes{6, 0, 0, 0, 0xFF, 0xFE, 0xFF, 3, 'h', 0, 'e', 0, 'x', 0}));
    CStoredShape into;
    EXPECT_TRUE(reg().ReadObject(_T("Plain"), into));
    EXPECT_EQ(into.name, CString(_T("hex")));
}

// Values whose bytes do not hold what the reader expects: FALSE, and the
// output keeps what it held (arrays and lists are emptied first).
TEST_F(RegistryTest, CorruptValuesAreRefused) {
    struct Case {
        const TCHAR* what;
        Bytes bytes;
    };
    // Each value fails in all four readers. A rectangle needs 16 bytes and a point needs a count
    // of 2 with 8 bytes after it. The twelve bytes of 0x41, for example, give a word count of
    // 0x41414141 with only 8 bytes left, and a coordinate count of 0x4141.
    const std::vector<Case> cases = {
        {_T("empty"), {}},
        {_T("one byte"), {7}},
        {_T("three bytes"), {1, 2, 3}},
        {_T("six bytes"), {1, 2, 3, 4, 5, 6}},
        {_T("twelve bytes"), Bytes(12, 0x41)},
        {_T("count past the data"), {0xFF, 0xFF, 0xFF, 0xFF, 1, 0}},
        {_T("three coordinates"), {3, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
        {_T("class tag then nothing"), {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.what).GetString());
        SetRaw(_T("Bad"), c.bytes);
        // The values are all different and none is zero, so a reader that changes even one member
        // before failing is noticed.
        CRect rect(1, 2, 3, 4);
        POINT pt{8, 9};
        LPPOINT ppt = &pt;
        CWordArray words;
        CObject* shape = nullptr;
        EXPECT_FALSE(reg().ReadRect(_T("Bad"), rect));
        EXPECT_FALSE(reg().ReadPoint(_T("Bad"), ppt));
        EXPECT_FALSE(reg().ReadWordArray(_T("Bad"), words));
        EXPECT_FALSE(reg().ReadObjectPtr(_T("Bad"), shape, RUNTIME_CLASS(CStoredShape)));
        EXPECT_EQ(rect, CRect(1, 2, 3, 4));
        EXPECT_EQ(pt.x, 8);
        EXPECT_EQ(pt.y, 9);
        EXPECT_EQ(words.GetSize(), 0);
        EXPECT_EQ(shape, nullptr);
    }
}

// Numbers are read whatever the value's type: only a missing value or one
// larger than the number fails; bytes the value lacks read as zero.
TEST_F(RegistryTest, NumbersReadAnyTypeThatFits) {
    // The outputs start at 11 and 2.5. A failing case expects exactly these back, 2.5 being the
    // bits 0x4004000000000000. The 8-byte value shows the difference in size: too long for an int,
    // but exactly the double 1.5.
    struct Case {
        const char* what;
        Bytes bytes;
        DWORD type;
        BOOL intRead;
        int intValue;
        BOOL doubleRead;
        unsigned long long doubleBits;
    };
    const std::vector<Case> cases = {
        {"4-byte binary", {4, 3, 2, 1}, REG_BINARY, TRUE, 0x01020304, TRUE, 0x01020304ull},
        {"2-byte binary", {0x34, 0x12}, REG_BINARY, TRUE, 0x1234, TRUE, 0x1234ull},
        {"empty", {}, REG_BINARY, TRUE, 0, TRUE, 0ull},
        {"8-byte qword", {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, REG_QWORD, FALSE, 11, TRUE, 0x3FF8000000000000ull},
        {"text of 4 bytes", {'A', 0, 0, 0}, REG_SZ, TRUE, 'A', TRUE, 'A'},
        {"twelve bytes", Bytes(12, 0x41), REG_BINARY, FALSE, 11, FALSE, 0x4004000000000000ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRaw(_T("Number"), c.bytes, c.type);
        int i = 11;
        double d = 2.5;
        EXPECT_EQ(reg().ReadInt(_T("Number"), i), c.intRead);
        EXPECT_EQ(i, c.intValue);
        EXPECT_EQ(reg().ReadDouble(_T("Number"), d), c.doubleRead);
        unsigned long long bits = 0;
        // Short values fill only the low bytes of the double and give tiny numbers that say little
        // when printed. Comparing the bits shows exactly which bytes were read: {0x34, 0x12} gives
        // 0x1234.
        memcpy(&bits, &d, sizeof bits);
        EXPECT_EQ(bits, c.doubleBits);
    }
    int i = 11;
    EXPECT_FALSE(reg().ReadInt(_T("Missing"), i));
    EXPECT_EQ(i, 11);
}

TEST_F(RegistryTest, BinaryValuesOfAnySizeComeBackWhole) {
    // Sizes around the reader's own buffer: a value that does not fit is
    // read again at its size, never cut.
    for (const size_t length : {size_t(1), size_t(100), size_t(8191), size_t(8192), size_t(8193), size_t(40000)}) {
        SCOPED_TRACE(length);
        Bytes bytes(length);
        // The pattern depends on both position and length, so data shifted by a few bytes or left
        // over from the previous size does not match.
        for (size_t i = 0; i < length; ++i)
            bytes[i] = (BYTE)(i * 7 + length);
        SetRaw(_T("Blob"), bytes);
        LPBYTE read = nullptr;
        UINT size = 0;
        ASSERT_TRUE(reg().ReadBinary(_T("Blob"), &read, &size));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Bytes(read, read + size), bytes);
        // The reader allocates the buffer as an array, and the caller frees it with delete[].
        delete[] read;
    }
    // An empty value is there, with no data; a missing one is not.
    SetRaw(_T("Blob"), Bytes{});
    // A pointer that is not null and a size that is not zero show that the reader resets both
    // outputs. The value 1 is only a marker and is never dereferenced.
    LPBYTE read = reinterpret_cast<LPBYTE>(1);
    UINT size = 5;
    EXPECT_TRUE(reg().ReadBinary(_T("Blob"), &read, &size));
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(reg().ReadBinary(_T("Missing"), &read, &size));
    EXPECT_EQ(read, nullptr);
}

TEST_F(RegistryTest, TextEndsInsideTheData) {
    // A string value stored without its terminating NUL.
    const TCHAR abc[] = _T("abc");
    // The size covers the three letters without the NUL, so the reader has to end the string
    // itself and must not read past the data.
    ASSERT_EQ(::RegSetValueEx(reg().m_hCurrentKey, _T("NoNul"), 0, REG_SZ, (const BYTE*)abc, 3 * sizeof(TCHAR)),
              ERROR_SUCCESS);
    CString text;
    EXPECT_TRUE(reg().ReadString(_T("NoNul"), text));
    EXPECT_EQ(text, CString(_T("abc")));

    // Binary data read as text, of a length that is no whole character.
    SetRaw(_T("Odd"), Bytes{'A', 0, 0, 0, 'B', 0, 0});
    EXPECT_TRUE(reg().ReadString(_T("Odd"), text));
    EXPECT_EQ(text, CString(_T("A")));
}

TEST_F(RegistryTest, KeysAndTheirNames) {
    // A second object works on the same key with its own handle, so moving or closing it does not
    // disturb the fixture's object.
    CRuzaRegistryHolder other;
    CRuzaRegistry& r = other.Create(FALSE, FALSE);
    EXPECT_TRUE(r.VerifyKey(_T("Software\\RuzaTest\\")));
    ASSERT_TRUE(r.Open(_T("Software\\RuzaTest\\")));
    CStringArray names;
    // An empty key gives FALSE, just as an error does, so the result alone does not tell the two
    // apart.
    EXPECT_FALSE(r.ReadSubKeys(names));
    EXPECT_FALSE(r.ReadKeyValues(names));
    EXPECT_TRUE(names.IsEmpty());

    ASSERT_TRUE(reg().WriteInt(_T("A"), 1));
    // The value was written as "A": the lookup ignores case, while the list below returns the name
    // as it was written.
    EXPECT_TRUE(r.VerifyValue(_T("a")));
    EXPECT_TRUE(r.ReadKeyValues(names));
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], CString(_T("A")));

    // A name longer than the enumeration's buffer is an error, not the end
    // of the list.
    const CString longName(_T('n'), 1100);
    ASSERT_TRUE(reg().WriteInt(longName, 2));
    names.RemoveAll();
    EXPECT_FALSE(r.ReadKeyValues(names));
    // The fixture's object wrote this value, but it can be deleted through the other handle
    // because both have the same key open.
    ASSERT_EQ(::RegDeleteValue(r.m_hCurrentKey, longName), ERROR_SUCCESS);

    // Opening below the current key closes the key it replaces.
    const HKEY replaced = r.m_hCurrentKey;
    ASSERT_TRUE(reg().CreateKey(_T("Sub\\Deeper")));
    // The name is taken relative to the current key, so this opens Software\RuzaTest\Sub.
    ASSERT_TRUE(r.Open(_T("Sub")));
    DWORD size = 0;
    EXPECT_NE(::RegQueryValueEx(replaced, _T("A"), nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    names.RemoveAll();
    EXPECT_TRUE(r.ReadSubKeys(names));
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], CString(_T("Deeper")));

    // Enumerating a closed key is an error, not a list.
    r.Close();
    EXPECT_EQ(r.m_hCurrentKey, nullptr);
    EXPECT_FALSE(r.ReadSubKeys(names));
    // After Close there is no current key to open below, so even a key that exists cannot be
    // reached by this object.
    EXPECT_FALSE(r.Open(_T("Software")));

    // The key still contains Sub\Deeper, so the deletion has to take the whole tree. It works from
    // the full path although the object has no current key.
    EXPECT_TRUE(r.DeleteKey(_T("Software\\RuzaTest\\"), FALSE));
    CRuzaRegistryHolder check;
    EXPECT_FALSE(check.Create(FALSE, TRUE).VerifyKey(_T("Software\\RuzaTest")));
}

TEST_F(RegistryTest, AReadOnlyObjectChangesNothing) {
    ASSERT_TRUE(reg().WriteInt(_T("Kept"), 5));
    CRuzaRegistryHolder readOnly;
    // FALSE selects HKEY_CURRENT_USER as the starting key and TRUE makes the object read-only, as
    // the checks below show.
    CRuzaRegistry& r = readOnly.Create(FALSE, TRUE);
    // A later Create keeps the first object as it was.
    EXPECT_EQ(&readOnly.Create(TRUE, FALSE), &r);
    EXPECT_EQ(r.m_hCurrentKey, HKEY_CURRENT_USER);
    EXPECT_TRUE(r.m_bReadOnlyAccess);
    EXPECT_FALSE(r.CreateKey(_T("Software\\RuzaTest")));
    ASSERT_TRUE(r.Open(_T("Software\\RuzaTest")));
    POINT pt{1, 2};
    LPPOINT ppt = &pt;
    CStringList list;
    BYTE byte = 1;
    // Each kind of change is tried on an open key, so the refusals come from the read-only flag
    // and not from a missing key.
    EXPECT_FALSE(r.WriteInt(_T("Kept"), 6));
    EXPECT_FALSE(r.WriteString(_T("S"), _T("s")));
    EXPECT_FALSE(r.WriteBinary(_T("B"), &byte, 1));
    EXPECT_FALSE(r.WritePoint(_T("P"), ppt));
    EXPECT_FALSE(r.WriteCollection(_T("L"), list));
    EXPECT_FALSE(r.DeleteValue(_T("Kept")));
    EXPECT_FALSE(r.DeleteKey(_T("Software\\RuzaTest"), FALSE));
    int kept = 0;
    // Reading still works, and the 5 shows that neither the write of 6 nor the two deletions took
    // effect.
    EXPECT_TRUE(r.ReadInt(_T("Kept"), kept));
    EXPECT_EQ(kept, 5);
}

TEST(RegistryPathTest, PathOfAComponent) {
    // A path given by the caller is returned unchanged, without a component name or an ending
    // backslash. An empty one, as used further down, counts as not given.
    EXPECT_EQ(GetRegistryPath(_T("Bars"), _T("Own\\Path")), CString(_T("Own\\Path")));
    theApp.m_pszRegistryKey = nullptr;
    theApp.m_pszProfileName = _T("RegistryTest");
    // A null registry key gives no path at all, while an empty one further down only leaves out
    // its own part of the path.
    EXPECT_EQ(GetRegistryPath(_T("Bars")), CString());
    theApp.m_pszRegistryKey = _T("Vendor");
    EXPECT_EQ(GetRegistryPath(_T("Bars"), _T("")), CString(_T("SOFTWARE\\Vendor\\RegistryTest\\Bars\\")));
    theApp.m_pszRegistryKey = _T("");
    EXPECT_EQ(GetRegistryPath(_T("Bars")), CString(_T("SOFTWARE\\RegistryTest\\Bars\\")));
    // A null component name is treated as empty, but its separator stays, so the path ends in two
    // backslashes.
    EXPECT_EQ(GetRegistryPath(nullptr), CString(_T("SOFTWARE\\RegistryTest\\\\")));
    theApp.m_pszProfileName = nullptr;
    EXPECT_EQ(GetRegistryPath(_T("Bars")), CString());
    // The application object outlives the test, so its registry key is left null and not pointing
    // at a test string.
    theApp.m_pszRegistryKey = nullptr;
}

}  // namespace
