// The style text reader: elements, lists, numbers and the values built from
// them, from small texts and resource fixtures.
#include "ui/foundation/RuzaTagManager.h"

#include <gtest/gtest.h>

namespace {

std::wstring W(const CString& s) {
    return s.GetString();
}

TEST(TagManagerTest, ExtractionCutsTheFirstElementOfItsName) {
    struct Case {
        const TCHAR* text;
        const TCHAR* tag;
        BOOL found;
        const TCHAR* value;
        const TCHAR* rest;
    } cases[] = {
        {_T("<A><B>1</B></A><B>2</B>"), _T("B"), TRUE, _T("1"), _T("<A></A><B>2</B>")},
        {_T("<A><A>x</A></A>"), _T("A"), TRUE, _T("<A>x</A>"), _T("")},
        {_T("<A>x"), _T("A"), FALSE, _T(""), _T("<A>x")},
        {_T("<A>x</A"), _T("A"), FALSE, _T(""), _T("<A>x</A")},
        {_T("<A><A>x</A>"), _T("A"), FALSE, _T(""), _T("<A><A>x</A>")},
        {_T("a<A> \t x y\n</A>b"), _T("A"), TRUE, _T("x y"), _T("ab")},
        {_T("<a>1</a><A>2</A>"), _T("A"), TRUE, _T("2"), _T("<a>1</a>")},
        {_T("<A>1</A>"), _T(""), FALSE, _T(""), _T("<A>1</A>")},
        {_T("<A></A>"), _T("A"), TRUE, _T(""), _T("")},
        {_T(""), _T("A"), FALSE, _T(""), _T("")},
        {_T("<A><</A>"), _T("A"), TRUE, _T("<"), _T("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        CRuzaTagManager tags(c.text);
        CString value = _T("");
        EXPECT_EQ(tags.ExtractTag(c.tag, value), c.found);
        EXPECT_EQ(W(value), c.value);
        EXPECT_EQ(W(tags.GetBuffer()), c.rest);
    }
    CRuzaTagManager none(nullptr);
    CString value;
    EXPECT_FALSE(none.ExtractTag(nullptr, value));
    // Reading a name again gives the next element of that name.
    CRuzaTagManager twice(_T("<N>1</N><N>2</N>"));
    int n = 0;
    EXPECT_TRUE(twice.ReadInt(_T("N"), n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(twice.ReadInt(_T("N"), n));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(twice.ReadInt(_T("N"), n));
    EXPECT_EQ(n, 2);
}

TEST(TagManagerTest, SplitStringDropsEmptyItemsAndNeedsADelimiter) {
    CStringArray items;
    EXPECT_TRUE(CRuzaTagManager::SplitString(_T(" 1 , ,2,3 "), _T(","), items));
    ASSERT_EQ(items.GetSize(), 3);
    EXPECT_EQ(W(items[0]), L"1");
    EXPECT_EQ(W(items[2]), L"3");
    EXPECT_TRUE(CRuzaTagManager::SplitString(_T("a,,b,"), _T(","), items, FALSE, TRUE));
    EXPECT_EQ(items.GetSize(), 4);
    EXPECT_FALSE(CRuzaTagManager::SplitString(_T("5"), _T(","), items));
    EXPECT_EQ(items.GetSize(), 0);
    EXPECT_FALSE(CRuzaTagManager::SplitString(_T("  "), _T(","), items));
    EXPECT_FALSE(CRuzaTagManager::SplitString(_T("a,b"), _T(""), items));
}

TEST(TagManagerTest, FlagsAndNumbers) {
    struct Case {
        const TCHAR* text;
        BOOL ok;
        BOOL flag;
        int number;
    } cases[] = {
        {_T("TRUE"), TRUE, TRUE, 0},   {_T("true"), TRUE, TRUE, 0},      {_T("True"), TRUE, TRUE, 0},
        {_T("yes"), TRUE, FALSE, 0},   {_T("1"), TRUE, FALSE, 1},        {_T("-12px"), TRUE, FALSE, -12},
        {_T("abc"), TRUE, FALSE, 0},   {_T("99999999999"), TRUE, FALSE, INT_MAX},
        {_T(""), FALSE, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        BOOL flag = 7;
        int number = 7;
        EXPECT_EQ(CRuzaTagManager::ParseBool(c.text, flag), c.ok);
        EXPECT_EQ(CRuzaTagManager::ParseInt(c.text, number), c.ok);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(number, c.number);
    }
}

TEST(TagManagerTest, PointsSizesAndRectangles) {
    CPoint pt(-1, -1);
    EXPECT_TRUE(CRuzaTagManager::ParsePoint(_T("<X>3</X><Y>-4</Y>"), pt));
    EXPECT_EQ(pt, CPoint(3, -4));
    EXPECT_TRUE(CRuzaTagManager::ParsePoint(_T("5, 6"), pt));
    EXPECT_EQ(pt, CPoint(5, 6));
    for (const TCHAR* bad : {_T("5"), _T("<X>5</X>"), _T("1,2,3"), _T("")}) {
        SCOPED_TRACE(CStringA(bad).GetString());
        EXPECT_FALSE(CRuzaTagManager::ParsePoint(bad, pt));
        EXPECT_EQ(pt, CPoint(5, 6));
    }
    CSize size;
    EXPECT_TRUE(CRuzaTagManager::ParseSize(_T("<HEIGHT>2</HEIGHT><WIDTH>1</WIDTH>"), size));
    EXPECT_EQ(size, CSize(1, 2));

    struct Case {
        const TCHAR* text;
        BOOL ok;
        CRect rect;
    } rects[] = {
        {_T("<OFFSET>1, 2</OFFSET><SIZE>10, 20</SIZE>"), TRUE, CRect(1, 2, 11, 22)},
        {_T("<LEFTTOP>1, 2</LEFTTOP><RIGHTBOTTOM><X>3</X><Y>4</Y></RIGHTBOTTOM>"), TRUE, CRect(1, 2, 3, 4)},
        {_T("<LEFT>1</LEFT><TOP>2</TOP><RIGHT>3</RIGHT><BOTTOM>4</BOTTOM>"), TRUE, CRect(1, 2, 3, 4)},
        {_T("5, 6, 7, 8"), TRUE, CRect(5, 6, 7, 8)},
        // Each form starts again from the whole value.
        {_T("<OFFSET>1, 2</OFFSET>9, 9, 9, 9"), FALSE, CRect()},
        {_T("<OFFSET>1, 2</OFFSET><LEFTTOP>0, 0</LEFTTOP><RIGHTBOTTOM>5, 5</RIGHTBOTTOM>"), TRUE, CRect(0, 0, 5, 5)},
        {_T("<LEFT>1</LEFT>2, 3, 4"), FALSE, CRect()},
        {_T("1, 2, 3"), FALSE, CRect()},
        {_T(""), FALSE, CRect()},
    };
    for (const Case& c : rects) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        CRect rect(-1, -1, -1, -1);
        EXPECT_EQ(CRuzaTagManager::ParseRect(c.text, rect), c.ok);
        EXPECT_EQ(rect, c.ok ? c.rect : CRect(-1, -1, -1, -1));
    }
}

TEST(TagManagerTest, StyleTextsFromResources) {
    CRuzaTagManager tags;
    ASSERT_TRUE(tags.LoadFromResource(_T("STYLE_SAMPLE"), _T("STYLE_XML")));
    CString style;
    ASSERT_TRUE(tags.ExtractTag(_T("STYLE"), style));
    EXPECT_TRUE(tags.GetBuffer().IsEmpty());  // nothing read past the resource
    CRuzaTagManager inner(style);
    CString version;
    ASSERT_TRUE(inner.ExtractTag(_T("VERSION"), version));
    int number = 0;
    EXPECT_TRUE(CRuzaTagManager(version).ReadInt(_T("NUMBER"), number));
    EXPECT_EQ(number, 2007);
    CString globals;
    ASSERT_TRUE(inner.ExtractTag(_T("GLOBALS"), globals));
    CRuzaTagManager values(globals);
    BOOL premultiply = FALSE;
    CString name;
    EXPECT_TRUE(values.ReadBool(_T("AutoPremultiply"), premultiply));
    EXPECT_TRUE(premultiply);
    EXPECT_TRUE(values.ExtractTag(_T("Name"), name));
    EXPECT_EQ(W(name), L"Caf\u00e9");

    // The text ends at its first NUL; a resource without one ends with it.
    ASSERT_TRUE(tags.LoadFromResource(_T("STYLE_NUL"), _T("STYLE_XML")));
    EXPECT_EQ(W(tags.GetBuffer()), L"<A>kept</A>");
    ASSERT_TRUE(tags.LoadFromResource(_T("STYLE_EMPTY"), _T("STYLE_XML")));
    EXPECT_TRUE(tags.GetBuffer().IsEmpty());

    tags.SetBuffer(_T("unchanged"));
    EXPECT_FALSE(tags.LoadFromResource(_T("STYLE_MISSING"), _T("STYLE_XML")));
    EXPECT_FALSE(tags.LoadFromResource(nullptr, _T("STYLE_XML")));
    EXPECT_FALSE(tags.LoadFromResource(_T("STYLE_SAMPLE"), nullptr));
    EXPECT_EQ(W(tags.GetBuffer()), L"unchanged");
}

}  // namespace
