/*
 * Pins down the exact bytes CArchive writes and checks that they load back, for primitives,
 * counts, strings, collections and object graphs, and checks the exception raised by damaged or
 * misused streams. Store runs a writer on a memory file and returns its bytes, Load runs a reader
 * over given bytes, and LoadCause turns an archive exception into its cause. Expected images are
 * spelled with Hex, Ascii and Cat. Small serializable classes supply the objects, and the counter
 * g_liveItems, shared by the tests, shows whether a load left items behind.
 */
#include "core/collections.h"
#include "core/file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Spaces may stand between bytes but not inside one: each group needs an even number of digits,
// because two characters are taken at a time.
Bytes Hex(const char* text) {
    Bytes out;
    std::string s(text);
    for (size_t i = 0; i < s.size();) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back((BYTE)std::stoul(s.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

// The terminating zero is left out, as class names in the stream carry a length instead.
Bytes Ascii(const char* text) { return Bytes(text, text + std::strlen(text)); }

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The image a storing archive leaves in a memory file.
Bytes Store(const std::function<void(CArchive&)>& write) {
    // Close flushes the archive's buffer into the file, so the length is read only after it.
    // Detach then hands the memory block to the caller, who must free it.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    ULONGLONG n = file.GetLength();
    BYTE* p = file.Detach();
    Bytes out(p, p + n);
    std::free(p);
    return out;
}

void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    // CMemFile takes a writable pointer, hence the copy. It is declared before the file so that it
    // outlives both the file and the archive.
    Bytes copy = bytes;
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Runs a load and answers the archive exception's cause (-1: none).
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    try {
        Load(bytes, read);
    } catch (CArchiveException* e) {
        // The cause is taken first because Delete ends the exception's life. Other exception types
        // pass through to the test.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- test classes

int g_liveItems = 0;

// Each constructor adds one to g_liveItems and the destructor takes one off, so comparing the
// counter before and after a load reveals a leaked or doubly deleted item. The stored data is a
// single four-byte LONG.
class CArcItem : public CObject {
    DECLARE_SERIAL(CArcItem)
public:
    CArcItem() { ++g_liveItems; }
    explicit CArcItem(LONG v) : m_value(v) { ++g_liveItems; }
    ~CArcItem() override { --g_liveItems; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    LONG m_value = 0;
};
IMPLEMENT_SERIAL(CArcItem, CObject, 1)

class CArcDerived : public CArcItem {
    DECLARE_SERIAL(CArcDerived)
public:
    // The base constructor does the counting, and Serialize is inherited, so a derived object
    // stores the same four bytes under another class name.
    CArcDerived() = default;
};
IMPLEMENT_SERIAL(CArcDerived, CArcItem, 1)

class CArcVersioned : public CObject {
    DECLARE_SERIAL(CArcVersioned)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_text;
        } else {
            // The schema is handed out once per object, so it is kept in a field here for the test
            // to look at later.
            m_loadedSchema = ar.GetObjectSchema();
            ar >> m_text;
        }
    }
    CString m_text;
    UINT m_loadedSchema = 0;
};
// The flag lets a load accept a stored schema other than 2, and Serialize then has to deal with
// it.
IMPLEMENT_SERIAL(CArcVersioned, CObject, VERSIONABLE_SCHEMA | 2)

// An object that holds another, to see nested loads and their failures.
class CArcHolder : public CObject {
    DECLARE_SERIAL(CArcHolder)
public:
    // The holder owns its child. m_child is null until the child has been read, so a holder
    // destroyed earlier deletes nothing.
    ~CArcHolder() override { delete m_child; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_child;
        } else {
            ar >> m_child;
        }
    }
    CArcItem* m_child = nullptr;
};
IMPLEMENT_SERIAL(CArcHolder, CObject, 1)

// ---------------------------------------------------------------- byte images

TEST(Archive, PrimitiveImagesAndRoundTrip) {
    Bytes image = Store([](CArchive& ar) {
        ar << (BYTE)0x81 << (WORD)0x1234 << (LONG)-2 << (DWORD)0xA1B2C3D4 << (int)-1 << (UINT)5 << (short)-3
           << 'x' << L'\x20AC' << 1.5f << -2.25 << (LONGLONG)-4 << (ULONGLONG)0x0102030405060708ull << true
           << false;
    });
    // Values follow each other little-endian, without type tags or padding. The WORD 0x1234 is 34
    // 12, the char takes one byte, the wide character two, and each bool one.
    Bytes expected = Hex(
        "81 3412 FEFFFFFF D4C3B2A1 FFFFFFFF 05000000 FDFF 78 AC20 0000C03F 00000000000002C0 FCFFFFFFFFFFFFFF "
        "0807060504030201 01 00");
    EXPECT_EQ(image, expected);

    Load(image, [](CArchive& ar) {
        BYTE by;
        WORD w;
        LONG l;
        DWORD dw;
        int i;
        UINT u;
        short s;
        char c;
        wchar_t wc;
        float f;
        double d;
        LONGLONG ll;
        ULONGLONG ull;
        bool b1, b2;
        // With no tags in the stream, the types must be read in exactly the order they were
        // written.
        ar >> by >> w >> l >> dw >> i >> u >> s >> c >> wc >> f >> d >> ll >> ull >> b1 >> b2;
        EXPECT_EQ(by, 0x81);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(dw, 0xA1B2C3D4u);
        EXPECT_EQ(i, -1);
        EXPECT_EQ(u, 5u);
        EXPECT_EQ(s, -3);
        EXPECT_EQ(c, 'x');
        EXPECT_EQ(wc, L'\x20AC');
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -2.25);
        EXPECT_EQ(ll, -4);
        EXPECT_EQ(ull, 0x0102030405060708ull);
        EXPECT_TRUE(b1);
        EXPECT_FALSE(b2);
        // An empty buffer at the end shows that the reads used up the whole image.
        EXPECT_TRUE(ar.IsBufferEmpty());
    });
}

TEST(Archive, GeometryIsFourLongs) {
    // A rectangle takes four LONGs (left, top, right, bottom), a point and a size two each, which
    // makes 32 bytes; -7 appears as F9FFFFFF.
    Bytes image = Store([](CArchive& ar) { ar << CRect(1, -2, 3, 4) << CPoint(5, 6) << CSize(-7, 8); });
    EXPECT_EQ(image, Hex("01000000 FEFFFFFF 03000000 04000000 05000000 06000000 F9FFFFFF 08000000"));
    Load(image, [](CArchive& ar) {
        CRect r;
        CPoint p;
        CSize s;
        ar >> r >> p >> s;
        EXPECT_EQ(r, CRect(1, -2, 3, 4));
        EXPECT_EQ(p, CPoint(5, 6));
        EXPECT_EQ(s, CSize(-7, 8));
    });
}

TEST(Archive, CountEncoding) {
    // A count below 0xFFFF is one word. From 0xFFFF on, the word FFFF is an escape followed by a
    // DWORD, so 0xFFFF itself needs the long form: a lone FFFF would read as the escape.
    struct Case {
        DWORD_PTR count;
        const char* hex;
    } cases[] = {
        {0, "0000"},
        {2, "0200"},
        {0xFFFE, "FEFF"},
        {0xFFFF, "FFFF FFFF0000"},
        {0x12345, "FFFF 45230100"},
        {0xFFFFFFFE, "FFFF FEFFFFFF"},
    };
    for (const Case& c : cases) {
        Bytes image = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(image, Hex(c.hex)) << c.count;
        Load(image, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(Archive, StringImages) {
    std::wstring len255(255, L'a');
    std::wstring len0xFFFE(0xFFFE, L'b');
    // Wide text starts with the byte FF and the word 0xFFFE, then its length: one byte below 255,
    // otherwise FF and a word. A length of 0xFFFE would look like the wide-text marker in that
    // word, so it moves on to FFFF and a DWORD.
    struct Case {
        std::wstring text;
        Bytes prefix;   // marker and length
        // Counted apart from text.size(), because wchar_t here holds a whole character: U+1F600 is
        // one element of the text but two stored units.
        size_t units;   // UTF-16 units that follow
    } cases[] = {
        {L"", Hex("FF FEFF 00"), 0},
        {L"AB", Hex("FF FEFF 02"), 2},
        {L"\x00E9\x20AC", Hex("FF FEFF 02"), 2},
        {L"\x1F600", Hex("FF FEFF 02"), 2},  // one character, a surrogate pair
        {std::wstring(254, L'z'), Hex("FF FEFF FE"), 254},
        {len255, Hex("FF FEFF FF FF00"), 255},
        {len0xFFFE, Hex("FF FEFF FF FFFF FEFF0000"), 0xFFFE},
    };
    for (const Case& c : cases) {
        CString s(c.text.c_str());
        Bytes image = Store([&](CArchive& ar) { ar << s; });
        // The size is asserted first, since the prefix comparison below reads that many bytes from
        // the image.
        ASSERT_EQ(image.size(), c.prefix.size() + 2 * c.units) << c.text.size();
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), image.begin())) << c.text.size();
        Load(image, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_TRUE(back == s) << c.text.size();
        });
    }
    // The units themselves, little-endian, pairs for characters past U+FFFF.
    EXPECT_EQ(Store([](CArchive& ar) { ar << CString(L"\x00E9\x20AC"); }), Hex("FF FEFF 02 E900 AC20"));
    // U+1F600 less 0x10000 is 0xF600. Its upper bits, 0x3D, give the high half D83D, and its low
    // ten bits, 0x200, give the low half DE00.
    EXPECT_EQ(Store([](CArchive& ar) { ar << CString(L"\x1F600"); }), Hex("FF FEFF 02 3DD8 00DE"));
    EXPECT_EQ(Store([](CArchive& ar) { ar << L"AB"; }), Hex("FF FEFF 02 4100 4200"));
}

// Long texts are read in parts: a pair split between two parts, lone
// halves (a high one last) and plain text all come back as stored.
TEST(Archive, LongStringsKeepPairsAndLoneHalvesAcrossReadParts) {
    // With 32767 letters in front, the pair occupies units 32767 and 32768 and so straddles that
    // power of two; 65535 does the same at 65536, and 32766 lets the pair end just before unit
    // 32768.
    for (size_t lead : {size_t(32767), size_t(32766), size_t(65535)}) {
        std::wstring text(lead, L'a');
        text += L'\x1F600';
        text += L'b';
        // This high half is followed by a letter and the DE00 below by another high half, so
        // neither may be joined into a pair. DBFF and D800 are two high halves in a row, and
        // U+10FFFF after them brings a pair of its own.
        text += (wchar_t)0xD83D;
        text += L'c';
        text += (wchar_t)0xDE00;
        text += (wchar_t)0xDBFF;
        text += (wchar_t)0xD800;
        text += L'\x10FFFF';
        text += (wchar_t)0xD83D;
        const CString s(text.c_str(), (int)text.size());
        const Bytes image = Store([&](CArchive& ar) { ar << s; });
        Load(image, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_TRUE(back == s) << lead;
            // The length would shrink if two lone halves were merged, and grow if a pair came back
            // as two characters.
            EXPECT_EQ(back.GetLength(), (int)text.size()) << lead;
        });
    }
}

TEST(Archive, NarrowStringsStoredAndLoaded) {
    // Narrow text has no marker, just a length byte and the characters.
    EXPECT_EQ(Store([](CArchive& ar) { ar << CStringA("AB"); }), Hex("02 41 42"));
    // 8-bit stored text loads into a wide string through the ANSI page.
    Load(Hex("04 41 E9 80 42"), [](CArchive& ar) {
        CString s;
        ar >> s;
        // The literal is split before B because B is a hex digit and would otherwise become part
        // of the escape. In code page 1252 the byte E9 is é and 80 is the euro sign.
        EXPECT_TRUE(s == L"A\x00E9\x20AC" L"B");
    });
    // And Unicode stored text loads into an 8-bit string.
    Load(Hex("FF FEFF 02 4100 E900"), [](CArchive& ar) {
        CStringA s;
        ar >> s;
        EXPECT_EQ(std::string(s.GetString()), std::string("A\xE9"));
    });
}

TEST(Archive, DWordArrayOfTwo) {
    CDWordArray a;
    a.Add((DWORD)-5);
    a.Add(7);
    Bytes image = Store([&](CArchive& ar) { a.Serialize(ar); });
    // A word count comes first, then the bare elements; -5 is FB FF FF FF.
    EXPECT_EQ(image, Hex("02 00 FB FF FF FF 07 00 00 00"));
    Load(image, [](CArchive& ar) {
        CDWordArray b;
        // Loading must replace what the array already holds, so the 99 may not survive.
        b.Add(99);
        b.Serialize(ar);
        ASSERT_EQ(b.GetSize(), 2);
        EXPECT_EQ((LONG)b[0], -5);
        EXPECT_EQ(b[1], 7u);
    });
}

TEST(Archive, TypedCollectionImages) {
    CWordArray w;
    w.Add(1);
    w.Add(0xABCD);
    EXPECT_EQ(Store([&](CArchive& ar) { w.Serialize(ar); }), Hex("0200 0100 CDAB"));

    CStringArray sa;
    sa.Add(L"a");
    sa.Add(L"");
    // An empty string still takes its four bytes of marker and length, so elements cannot be
    // confused.
    EXPECT_EQ(Store([&](CArchive& ar) { sa.Serialize(ar); }), Hex("0200 FFFEFF01 6100 FFFEFF00"));

    CStringList sl;
    sl.AddTail(L"x");
    sl.AddHead(L"w");
    Bytes image = Store([&](CArchive& ar) { sl.Serialize(ar); });
    // The list is written from head to tail: w was added second but at the head, so it comes
    // first.
    EXPECT_EQ(image, Hex("0200 FFFEFF01 7700 FFFEFF01 7800"));
    Load(image, [](CArchive& ar) {
        CStringList back;
        back.Serialize(ar);
        ASSERT_EQ(back.GetCount(), 2);
        EXPECT_TRUE(back.GetHead() == L"w");
        EXPECT_TRUE(back.GetTail() == L"x");
    });

    CMapStringToString m;
    m[L"k"] = L"v";
    image = Store([&](CArchive& ar) { m.Serialize(ar); });
    // A map is a count followed by key and value pairs; with a single pair the order of iteration
    // has no part in the image.
    EXPECT_EQ(image, Hex("0100 FFFEFF01 6B00 FFFEFF01 7600"));
}

// ---------------------------------------------------------------- objects

TEST(Archive, ClassRecordOnceThenIndex) {
    CArcItem a(0x11), b(0x22);
    // Classes and objects share one numbering that starts at 1, so the class is 1, a is 2 and b is
    // 3. A class reference sets the top bit of the word, an object reference leaves it clear, and
    // null is 0.
    Bytes image = Store([&](CArchive& ar) {
        ar << &a;
        ar << &b;
        ar << &a;
        ar << (CObject*)nullptr;
    });
    // A new class is the tag FFFF, its schema, the length of its name and the name; the object's
    // data follows directly.
    Bytes expected = Cat({Hex("FFFF 0100 0800"), Ascii("CArcItem"), Hex("11000000"),  // class 1, object 2
                          Hex("0180 22000000"),                                     // class 1, object 3
                          Hex("0200"),                                              // object 2 again
                          Hex("0000")});
    EXPECT_EQ(image, expected);

    // Counted while a and b are alive, so the load must leave the counter exactly here again.
    int live = g_liveItems;
    Load(image, [](CArchive& ar) {
        CObject* p1;
        CObject* p2;
        CObject* p3;
        CObject* p4;
        ar >> p1 >> p2 >> p3 >> p4;
        ASSERT_TRUE(p1 && p1->IsKindOf(RUNTIME_CLASS(CArcItem)));
        EXPECT_EQ(static_cast<CArcItem*>(p1)->m_value, 0x11);
        EXPECT_EQ(static_cast<CArcItem*>(p2)->m_value, 0x22);
        // The repeated reference yields the same pointer rather than a copy, which is why just two
        // objects are deleted below.
        EXPECT_EQ(p3, p1);
        EXPECT_EQ(p4, nullptr);
        delete p1;
        delete p2;
    });
    EXPECT_EQ(g_liveItems, live);
}

TEST(Archive, TypedReadOperatorChecksClass) {
    CArcDerived d;
    d.m_value = 9;
    Bytes image = Store([&](CArchive& ar) { ar << &d; });
    Load(image, [](CArchive& ar) {
        CArcItem* p = nullptr;
        ar >> p;  // a derived object is an item
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CArcDerived)));
        EXPECT_EQ(p->m_value, 9);
        delete p;
    });
    CArcItem item(1);
    image = Store([&](CArchive& ar) { ar << &item; });
    // The check works one way: a derived object passes as its base, but a plain CArcItem is
    // refused where CArcDerived is asked for.
    EXPECT_EQ(LoadCause(image, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CArcDerived)); }),
              CArchiveException::badClass);
}

TEST(Archive, BigTagsPastTheSmallIndexRange) {
    // 0x7FFE mapped objects push the next indexes to 0x7FFF and beyond.
    std::vector<CArcItem> fillers(0x7FFE);
    CArcItem a(1), b(2);
    Bytes image = Store([&](CArchive& ar) {
        // Mapping takes the next index without writing a byte, so the fillers leave no trace in
        // the image.
        for (CArcItem& f : fillers) ar.MapObject(&f);
        ar << &a;  // class index 0x7FFF, object 0x8000
        ar << &b;  // class by big tag, object 0x8001
        ar << &a;  // object reference by big tag
    });
    // A big tag is the word 7FFF followed by a DWORD index, with the top bit of the DWORD set for
    // a class: 0x7FFF becomes FF7F0080, and object 0x8000 becomes 00800000. As a small class tag,
    // index 0x7FFF would be FFFF, the tag of a new class.
    Bytes expected = Cat({Hex("FFFF 0100 0800"), Ascii("CArcItem"), Hex("01000000"),
                          Hex("FF7F FF7F0080 02000000"), Hex("FF7F 00800000")});
    EXPECT_EQ(image, expected);

    Load(image, [&](CArchive& ar) {
        // The reader has to map the same number of objects first, or the stored indexes would
        // point at the wrong entries.
        for (CArcItem& f : fillers) ar.MapObject(&f);
        CObject *p1, *p2, *p3;
        ar >> p1 >> p2 >> p3;
        EXPECT_EQ(static_cast<CArcItem*>(p1)->m_value, 1);
        EXPECT_EQ(static_cast<CArcItem*>(p2)->m_value, 2);
        EXPECT_EQ(p3, p1);
        // A reference to an object mapped before loading.
        delete p1;
        delete p2;
    });
}

TEST(Archive, SchemaChecks) {
    // Builds the opening of a stored object with a schema of choice: new-class tag, schema and
    // name length as little-endian words, then the name. The length's high byte is fixed at zero,
    // so names must stay below 256 characters.
    auto record = [](WORD schema, const char* name) {
        Bytes r = Hex("FFFF");
        r.push_back((BYTE)schema);
        r.push_back((BYTE)(schema >> 8));
        r.push_back((BYTE)std::strlen(name));
        r.push_back(0);
        Bytes n = Ascii(name);
        r.insert(r.end(), n.begin(), n.end());
        return r;
    };
    // A fixed schema must match exactly.
    EXPECT_EQ(LoadCause(Cat({record(2, "CArcItem"), Hex("01000000")}), [](CArchive& ar) { ar.ReadObject(nullptr); }),
              CArchiveException::badSchema);
    // A versionable class accepts another schema and tells it to Serialize.
    Bytes old = Cat({record(1, "CArcVersioned"), Hex("FFFEFF01 6F00"), Hex("0180 FFFEFF01 7000")});
    // The second object refers back to the class by index (0180), so its bytes carry no schema of
    // their own.
    Load(old, [](CArchive& ar) {
        CObject* p = ar.ReadObject(RUNTIME_CLASS(CArcVersioned));
        CObject* q = ar.ReadObject(RUNTIME_CLASS(CArcVersioned));
        EXPECT_EQ(static_cast<CArcVersioned*>(p)->m_loadedSchema, 1u);
        EXPECT_TRUE(static_cast<CArcVersioned*>(p)->m_text == L"o");
        // The class reference keeps the stored schema.
        EXPECT_EQ(static_cast<CArcVersioned*>(q)->m_loadedSchema, 1u);
        delete p;
        delete q;
    });
    // Its own schema is written without the versionable flag.
    CArcVersioned v;
    EXPECT_EQ(Store([&](CArchive& ar) { ar << &v; }), Cat({record(2, "CArcVersioned"), Hex("FFFEFF00")}));
}

TEST(Archive, CorruptObjectStreamsThrow) {
    auto read = [](CArchive& ar) {
        CObject* p = ar.ReadObject(nullptr);
        delete p;
    };
    // The tag 0580 is class index 5 and 0500 is object index 5, and nothing has been loaded under
    // either. In the case naming a class, index 1 is the class and the object is 2, so 0100 is no
    // valid object. The long name has 0x40 = 64 characters. The last case gives two of the four
    // data bytes.
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"unknown class", Cat({Hex("FFFF 0100 0500"), Ascii("CNone")}), CArchiveException::badClass},
        {"long class name", Cat({Hex("FFFF 0100 4000"), Bytes(64, 'A')}), CArchiveException::badClass},
        {"unknown class index", Hex("0580"), CArchiveException::badIndex},
        {"object index not loaded", Hex("0500"), CArchiveException::badIndex},
        {"object index naming a class",
         Cat({Hex("FFFF 0100 0800"), Ascii("CArcItem"), Hex("01000000"), Hex("0100")}),
         CArchiveException::badIndex},
        {"truncated class record", Hex("FFFF 0100"), CArchiveException::endOfFile},
        {"truncated object data", Cat({Hex("FFFF 0100 0800"), Ascii("CArcItem"), Hex("0100")}),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        int live = g_liveItems;
        Bytes bytes = c.bytes;
        // The second read of "object index naming a class" is the one that fails.
        EXPECT_EQ(LoadCause(bytes,
                            [&](CArchive& ar) {
                                // The first object in this image is valid and must be read and
                                // freed, so that the bad tag is what the common read meets.
                                if (std::string(c.what) == "object index naming a class") {
                                    CObject* first = ar.ReadObject(nullptr);
                                    delete first;
                                }
                                read(ar);
                            }),
                  c.cause)
            << c.what;
        EXPECT_EQ(g_liveItems, live) << c.what;  // nothing half-loaded is left behind
    }
}

TEST(Archive, NestedLoadFailureFreesObjects) {
    CArcHolder holder;
    holder.m_child = new CArcItem(5);
    Bytes image = Store([&](CArchive& ar) { ar << &holder; });
    // The child's four data bytes end the image, so two remain and the failure comes while both
    // the holder and the child are half loaded.
    image.pop_back();  // cut into the child's data
    image.pop_back();
    // The stored child is alive and counted here; only an item left over from the failed load
    // would raise the number.
    int live = g_liveItems;
    EXPECT_EQ(LoadCause(image, [](CArchive& ar) { ar.ReadObject(nullptr); }), CArchiveException::endOfFile);
    EXPECT_EQ(g_liveItems, live);
}

TEST(Archive, NotSerialisableClassesAreRefused) {
    CFileException notSerialisable;  // dynamic only: schema 0xFFFF
    try {
        // The refusal comes while storing and is a CNotSupportedException, not an archive
        // exception, so LoadCause has no use here.
        Store([&](CArchive& ar) { ar << &notSerialisable; });
        ADD_FAILURE() << "no exception";
    } catch (CNotSupportedException* e) {
        e->Delete();
    }
}

TEST(Archive, EndOfFileAndCorruptCounts) {
    // A LONG needs four bytes and two are there.
    EXPECT_EQ(LoadCause(Hex("0102"), [](CArchive& ar) {
                  LONG l;
                  ar >> l;
              }),
              CArchiveException::endOfFile);
    // The length says 0x64 = 100 units, but a single one follows.
    EXPECT_EQ(LoadCause(Hex("FF FEFF 64 4100"), [](CArchive& ar) {
                  CString s;
                  ar >> s;
              }),
              CArchiveException::endOfFile);
    // A huge count with no data behind it ends in end-of-file, not in an
    // allocation of the whole count.
    EXPECT_EQ(LoadCause(Hex("FFFF F0FFFFFF 01000000"), [](CArchive& ar) {
                  CDWordArray a;
                  a.Serialize(ar);
              }),
              CArchiveException::endOfFile);
    // The count claims 0xFFFFFFF0 strings. One empty string is read, and the next read finds
    // nothing.
    EXPECT_EQ(LoadCause(Hex("FFFF F0FFFFFF FFFEFF00"), [](CArchive& ar) {
                  CStringList l;
                  l.Serialize(ar);
              }),
              CArchiveException::endOfFile);
    // Raw reads just come up short.
    Load(Hex("0102"), [](CArchive& ar) {
        BYTE buf[4];
        // Read returns the number of bytes it got, so the caller must compare it; the operators
        // throw instead.
        EXPECT_EQ(ar.Read(buf, 4), 2u);
    });
}

TEST(Archive, WrongDirectionThrows) {
    // The cause names what the archive is: readOnly for storing into a loading archive, and
    // writeOnly below for the reverse.
    EXPECT_EQ(LoadCause(Hex("00"), [](CArchive& ar) { ar << (BYTE)1; }), CArchiveException::readOnly);
    try {
        Store([](CArchive& ar) {
            BYTE b;
            ar >> b;
        });
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
}

TEST(Archive, TextLines) {
    Bytes image = Store([](CArchive& ar) {
        ar.WriteString(L"one\r\n");
        ar.WriteString(L"\x00E9t\x00E9\n");
        ar.WriteString(L"\r\n");
        ar.WriteString(L"last");
    });
    // WriteString stores bare two-byte units with neither length nor terminator, so the five
    // characters of the first line take ten bytes.
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 10), Hex("6F00 6E00 6500 0D00 0A00"));
    Load(image, [](CArchive& ar) {
        CString line;
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_TRUE(line == L"one");
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_TRUE(line == L"\x00E9t\x00E9");
        ASSERT_TRUE(ar.ReadString(line));
        // An empty line still counts as a line and returns true; false is for when no text is
        // left, as after the last line, which has no newline.
        EXPECT_TRUE(line.IsEmpty());
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_TRUE(line == L"last");
        EXPECT_FALSE(ar.ReadString(line));
    });
    // Lines longer than the internal step, and a lone "\r" keeping the
    // character after it.
    std::wstring longLine(300, L'q');
    image = Store([&](CArchive& ar) {
        ar.WriteString(longLine.c_str());
        // The leading newline ends the 300-letter line. The lone return then ends "a", and "b"
        // must not be swallowed as if it were the newline of a pair.
        ar.WriteString(L"\na\rb");
    });
    Load(image, [&](CArchive& ar) {
        CString line;
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line.GetLength(), 300);
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_TRUE(line == L"a");
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_TRUE(line == L"b");
    });
}

TEST(Archive, LargeImagesCrossTheBuffer) {
    // Values straddle 4,096-byte buffer refills both ways.
    Bytes image = Store([](CArchive& ar) {
        // A round takes 1 + 4 bytes and a string of 4 or 8, so 9 or 13 in all. These odd steps
        // move the values to changing offsets against the buffer's edge, and the 5000 rounds fill
        // over 58,000 bytes.
        for (int i = 0; i < 5000; ++i) ar << (BYTE)i << (DWORD)(i * 7919) << CString(i % 3 ? L"ab" : L"");
        Bytes big(10000, 0x5A);
        // This block is larger than two buffers, and the word after it shows that the position is
        // still right once the block has passed.
        ar.Write(big.data(), (UINT)big.size());
        ar << (WORD)0xBEEF;
    });
    Load(image, [](CArchive& ar) {
        for (int i = 0; i < 5000; ++i) {
            BYTE b;
            DWORD d;
            CString s;
            ar >> b >> d >> s;
            ASSERT_EQ(b, (BYTE)i);
            ASSERT_EQ(d, (DWORD)(i * 7919));
            ASSERT_TRUE(s == (i % 3 ? L"ab" : L""));
        }
        Bytes big(10000);
        // EnsureRead throws when the bytes run short, so no count has to be checked.
        ar.EnsureRead(big.data(), (UINT)big.size());
        EXPECT_EQ(big, Bytes(10000, 0x5A));
        WORD w;
        ar >> w;
        EXPECT_EQ(w, 0xBEEF);
    });
}

TEST(Archive, CloseGivesUnreadBytesBack) {
    Bytes data(100, 1);
    CMemFile file(data.data(), (UINT)data.size());
    {
        CArchive ar(&file, CArchive::load);
        DWORD d;
        ar >> d;
        // Reading a DWORD may draw more of the file into the buffer. Close moves the file back
        // over what was not used, so the position ends at 4 and another reader can go on from
        // there.
        ar.Close();
        EXPECT_EQ(ar.GetFile(), nullptr);
    }
    EXPECT_EQ(file.GetPosition(), 4u);
}

TEST(Archive, NoFlushOnDeleteDropsPendingBytes) {
    CMemFile file;
    {
        // The archive is destroyed without Close, and the flag makes the destructor discard the
        // four buffered bytes.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << (DWORD)1;
    }
    EXPECT_EQ(file.GetLength(), 0u);
    {
        // Without the flag the destructor flushes. The file was still empty, so these four bytes
        // are its whole length.
        CArchive ar(&file, CArchive::store);
        ar << (DWORD)1;
    }
    EXPECT_EQ(file.GetLength(), 4u);
}

TEST(Archive, ObjectCollectionsShareObjects) {
    CArcItem a(1), b(2);
    CObArray arr;
    arr.Add(&a);
    arr.Add(&b);
    arr.Add(&a);
    CObList list;
    list.AddTail(&b);
    list.AddTail((CObject*)nullptr);
    CMapStringToOb map;
    map[L"a"] = &a;
    // All three collections go through one archive and so share its object numbering; with an
    // archive each, a and b would be stored anew every time.
    Bytes image = Store([&](CArchive& ar) {
        arr.Serialize(ar);
        list.Serialize(ar);
        map.Serialize(ar);
    });
    int live = g_liveItems;
    Load(image, [](CArchive& ar) {
        CObArray arr2;
        CObList list2;
        CMapStringToOb map2;
        arr2.Serialize(ar);
        list2.Serialize(ar);
        map2.Serialize(ar);
        ASSERT_EQ(arr2.GetSize(), 3);
        // Sharing survives both within the array and across the collections: the list's head is
        // the array's second element, and the map's value is its first.
        EXPECT_EQ(arr2[0], arr2[2]);
        EXPECT_EQ(static_cast<CArcItem*>(arr2[1])->m_value, 2);
        ASSERT_EQ(list2.GetCount(), 2);
        EXPECT_EQ(list2.GetHead(), arr2[1]);
        EXPECT_EQ(list2.GetTail(), nullptr);
        CObject* pa = nullptr;
        EXPECT_TRUE(map2.Lookup(L"a", pa));
        EXPECT_EQ(pa, arr2[0]);
        // These collections hold pointers without owning them, so the two distinct objects are
        // deleted once, through the array.
        delete arr2[0];
        delete arr2[1];
    });
    EXPECT_EQ(g_liveItems, live);
}

TEST(Archive, RuntimeClassRegistry) {
    EXPECT_EQ(CRuntimeClass::FromName("CArcItem"), RUNTIME_CLASS(CArcItem));
    EXPECT_EQ(CRuntimeClass::FromName(L"CDWordArray"), RUNTIME_CLASS(CDWordArray));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    // The lookup is case-sensitive, and a name that is not registered gives null rather than an
    // exception.
    EXPECT_EQ(CRuntimeClass::FromName("carcitem"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(L"CArc\x00E9"), nullptr);
    CObject* p = CRuntimeClass::CreateObject(L"CArcDerived");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CArcItem)));
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(p->IsKindOf(RUNTIME_CLASS(CArcVersioned)));
    EXPECT_TRUE(p->IsSerializable());
    delete p;
    // Dynamic-only classes cannot be created.
    EXPECT_EQ(CRuntimeClass::CreateObject("CFileException"), nullptr);
    // The class keeps the versionable flag in its schema field, although the flag is not written
    // to a stream.
    EXPECT_EQ(RUNTIME_CLASS(CArcVersioned)->m_wSchema, VERSIONABLE_SCHEMA | 2);
    EXPECT_STREQ(RUNTIME_CLASS(CArcDerived)->m_lpszClassName, "CArcDerived");
    EXPECT_EQ(RUNTIME_CLASS(CArcDerived)->m_pBaseClass, RUNTIME_CLASS(CArcItem));
}

TEST(Archive, SerializeClassWritesRecordThenIndex) {
    // SerializeClass follows the direction of the archive. The first call writes the full record,
    // and the second just the reference 0180, as with objects; CArcDerived is a new class with an
    // 11-letter name, hence 0B00.
    Bytes image = Store([](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CArcItem));
        ar.SerializeClass(RUNTIME_CLASS(CArcItem));
        ar.WriteClass(RUNTIME_CLASS(CArcDerived));
    });
    EXPECT_EQ(image, Cat({Hex("FFFF 0100 0800"), Ascii("CArcItem"), Hex("0180 FFFF 0100 0B00"), Ascii("CArcDerived")}));
    Load(image, [](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CArcItem));
        EXPECT_EQ(ar.GetObjectSchema(), 1u);
        // The first call used up the stored schema, so the second answers -1; a Serialize that
        // needs it twice must keep it in a variable.
        EXPECT_EQ(ar.GetObjectSchema(), (UINT)-1);  // read once
        EXPECT_EQ(ar.ReadClass(), RUNTIME_CLASS(CArcItem));
        UINT schema = 0;
        // The requested class is the base of the stored one, which is accepted. The answer is the
        // stored class itself, and its schema comes back through the pointer.
        EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CArcItem), &schema), RUNTIME_CLASS(CArcDerived));
        EXPECT_EQ(schema, 1u);
    });
    // A class that is not the requested one (or derived from it) is refused.
    EXPECT_EQ(LoadCause(image, [](CArchive& ar) { ar.ReadClass(RUNTIME_CLASS(CArcVersioned)); }),
              CArchiveException::badClass);
}
