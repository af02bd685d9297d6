// The style text reader: elements, lists, numbers and the values built from
// them, from small texts and resource fixtures.
#include "ui/foundation/RuzaTagManager.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaControlRenderer.h"
#include "ui/foundation/RuzaControlRendererParams.h"
#include "ui/foundation/RuzaToolTipParams.h"

#include <gtest/gtest.h>

namespace {

// Compares as std::wstring so that EXPECT_EQ checks the characters and not the pointers, and
// prints both texts on a mismatch. The copy is made from a plain character pointer, so it stops at
// the first NUL, and it compiles only where CString holds wide characters.
std::wstring W(const CString& s) {
    return s.GetString();
}

// Elements of the same name are matched by depth: in "<A><A>x</A></A>" the outer A closes at the
// second end tag, so the value is "<A>x</A>". The rows also fix that names are case sensitive,
// that AB is not A, and that white space around a value is trimmed. An element that is never
// closed counts as not found.
TEST(TagManagerTest, ExtractionCutsTheFirstElementOfItsName) {
    // The rest column is the buffer after the call: the text with the element and both its tags
    // cut out, as in "a<A>..</A>b" giving "ab". In rows that find nothing it repeats the whole
    // text, because a failed search must not cut anything.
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
        {_T("<<A>1</A>"), _T("A"), TRUE, _T("1"), _T("<")},
        {_T("<AB>1</AB><A>2</A>"), _T("A"), TRUE, _T("2"), _T("<AB>1</AB>")},
        {_T("<A>1</AB></A>"), _T("A"), TRUE, _T("1</AB>"), _T("")},
        {_T("<A>1</A><A>2</A>"), _T("A"), TRUE, _T("1"), _T("<A>2</A>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        CRuzaTagManager tags(c.text);
        CString value = _T("");
        EXPECT_EQ(tags.ExtractTag(c.tag, value), c.found);
        EXPECT_EQ(W(value), c.value);
        EXPECT_EQ(W(tags.GetBuffer()), c.rest);
        // Narrowing keeps just that value, or leaves the text alone.
        CRuzaTagManager narrowed(c.text);
        EXPECT_EQ(narrowed.NarrowToTag(c.tag), c.found);
        // Unlike ExtractTag, which leaves what surrounds the element, narrowing leaves what is
        // inside it. For "<A>1</A><A>2</A>" the buffer becomes "1" and the second A is gone.
        EXPECT_EQ(W(narrowed.GetBuffer()), c.found ? c.value : c.text);
    }
    // A null text and a null name must both be tolerated and reported as not found.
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
    // Both elements have been cut out by now, so the third read fails and n keeps the 2 from the
    // read before. Callers can rely on this to preset a default.
    EXPECT_FALSE(twice.ReadInt(_T("N"), n));
    EXPECT_EQ(n, 2);
}

TEST(TagManagerTest, SplitStringDropsEmptyItemsAndNeedsADelimiter) {
    CStringArray items;
    // The text has four pieces; the second is blank once trimmed and is dropped, which leaves 1, 2
    // and 3.
    EXPECT_TRUE(CRuzaTagManager::SplitString(_T(" 1 , ,2,3 "), _T(","), items));
    ASSERT_EQ(items.GetSize(), 3);
    EXPECT_EQ(W(items[0]), L"1");
    EXPECT_EQ(W(items[2]), L"3");
    // With these flags empty pieces count: a, an empty one, b and the empty one after the last
    // comma make four.
    EXPECT_TRUE(CRuzaTagManager::SplitString(_T("a,,b,"), _T(","), items, FALSE, TRUE));
    EXPECT_EQ(items.GetSize(), 4);
    // A text without the delimiter is a failure, not a list of one. The array is cleared as well,
    // so the four items of the call above do not survive.
    EXPECT_FALSE(CRuzaTagManager::SplitString(_T("5"), _T(","), items));
    EXPECT_EQ(items.GetSize(), 0);
    EXPECT_FALSE(CRuzaTagManager::SplitString(_T("  "), _T(","), items));
    EXPECT_FALSE(CRuzaTagManager::SplitString(_T("a,b"), _T(""), items));
}

// ParseBool and ParseInt share the ok column because both fail on the empty text alone. Any other
// text succeeds: a word other than "true" is FALSE, and a number is read from the leading digits,
// so "-12px" is -12 and "abc" is 0. Too large a number stops at INT_MAX.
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
        // The preset 7 is neither TRUE nor FALSE and is no row's parsed number, so the empty row
        // proves that a failed parse writes nothing.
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
    // Each bad text has one coordinate, three or none. The point must still be the (5, 6) of the
    // last good parse.
    for (const TCHAR* bad : {_T("5"), _T("<X>5</X>"), _T("1,2,3"), _T("")}) {
        SCOPED_TRACE(CStringA(bad).GetString());
        EXPECT_FALSE(CRuzaTagManager::ParsePoint(bad, pt));
        EXPECT_EQ(pt, CPoint(5, 6));
    }
    CSize size;
    // The elements are given in reverse order to show that they are found by name and not by
    // position.
    EXPECT_TRUE(CRuzaTagManager::ParseSize(_T("<HEIGHT>2</HEIGHT><WIDTH>1</WIDTH>"), size));
    EXPECT_EQ(size, CSize(1, 2));

    // A rectangle can be an offset with a size, two corners, four edges or a plain list of four
    // numbers. With an offset the far corner is a sum: 1 + 10 = 11 and 2 + 20 = 22.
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
    // In the row "<OFFSET>1, 2</OFFSET>9, 9, 9, 9" the offset has no size, so that form fails. Its
    // element is still there when the list form is tried, and the commas then give five pieces
    // instead of four. Were the offset already cut out, the row would wrongly succeed.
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
    // Each level is unwrapped into a manager of its own, so a later search sees only the inside of
    // that element. The asserts stop the test early, since each step reads what the one before
    // produced.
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

    // A known text is put in first so that the three failed loads can be seen to leave the buffer
    // alone.
    tags.SetBuffer(_T("unchanged"));
    EXPECT_FALSE(tags.LoadFromResource(_T("STYLE_MISSING"), _T("STYLE_XML")));
    EXPECT_FALSE(tags.LoadFromResource(nullptr, _T("STYLE_XML")));
    EXPECT_FALSE(tags.LoadFromResource(_T("STYLE_SAMPLE"), nullptr));
    EXPECT_EQ(W(tags.GetBuffer()), L"unchanged");
}

// A fourth number or an A element goes into the top byte: 128 is 0x80, hence 0x80000000. Each
// channel keeps its low eight bits, so 300 becomes 300 - 256 = 44. Unlike rectangles, the list
// form here reads what is left once R and G are cut out, which is why "<R>1</R><G>2</G>7, 8, 9"
// gives 7, 8, 9.
TEST(TagManagerTest, Colours) {
    struct Case {
        const TCHAR* text;
        BOOL ok;
        COLORREF color;
    } cases[] = {
        {_T("206, 212, 225"), TRUE, RGB(206, 212, 225)},
        {_T("255, 0, 0, 128"), TRUE, RGB(255, 0, 0) | 0x80000000},
        {_T("16777215"), TRUE, 0x00FFFFFF},
        {_T("300, 0, 0"), TRUE, RGB(44, 0, 0)},
        {_T("<R>1</R><G>2</G><B>3</B>"), TRUE, RGB(1, 2, 3)},
        {_T("<A>9</A><B>3</B><G>2</G><R>1</R>"), TRUE, RGB(1, 2, 3) | 0x09000000},
        {_T("<R>1</R><G>2</G>7, 8, 9"), TRUE, RGB(7, 8, 9)},
        {_T("10, 20"), FALSE, 0},
        {_T("1, 2, 3, 4, 5"), FALSE, 0},
        {_T(""), TRUE, 0},  // an empty value is the number 0
        {_T("  "), TRUE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        COLORREF color = 0x12345678;
        EXPECT_EQ(CRuzaTagManager::ParseColor(c.text, color), c.ok);
        EXPECT_EQ(color, c.ok ? c.color : 0x12345678u);
    }
    CRuzaTagManager tags(_T("<X></X><Y>1,2,3</Y>"));
    COLORREF color = 5;
    // X is present but empty, which still counts as a colour and overwrites the preset 5 with 0.
    EXPECT_TRUE(tags.ReadColor(_T("X"), color));
    EXPECT_EQ(color, 0u);
    EXPECT_TRUE(tags.ReadColor(_T("Y"), color));
    EXPECT_EQ(color, RGB(1, 2, 3));
}

TEST(TagManagerTest, ColoursOfTheBaseFamilyAreRetinted) {
    const COLORREF base = RGB(0, 0, 200);      // a blue
    const COLORREF target = RGB(0, 150, 0);    // a green
    // 0xFFFFFFFF as the base turns retinting off, and as the colour itself it passes through
    // unchanged.
    EXPECT_EQ(CRuzaTagManager::RetintColor(RGB(10, 20, 30), 0xFFFFFFFF, target), RGB(10, 20, 30));
    EXPECT_EQ(CRuzaTagManager::RetintColor(0xFFFFFFFF, base, target), 0xFFFFFFFFu);
    // A red is far from the blue family: unchanged.
    EXPECT_EQ(CRuzaTagManager::RetintColor(RGB(200, 0, 0), base, target), RGB(200, 0, 0));
    // The base itself becomes the target's hue.
    double h = 0, s = 0, l = 0;
    // This colour has the same hue as the base but another lightness, so the match is on hue
    // rather than on equal values. The result is compared by hue only; the tolerance allows for
    // channels rounded to whole bytes.
    CRuzaDrawManager::RGBToHLS(CRuzaTagManager::RetintColor(RGB(40, 40, 220), base, target), &h, &s, &l);
    double th = 0, ts = 0, tl = 0;
    CRuzaDrawManager::RGBToHLS(target, &th, &ts, &tl);
    EXPECT_NEAR(h, th, 0.02);

    // The base and target are static and ParseColor consults them, so they affect every later
    // parse in the process. They are put back to 0xFFFFFFFF right after the two parses to keep
    // other tests independent.
    CRuzaTagManager::m_clrBase = base;
    CRuzaTagManager::m_clrTarget = target;
    COLORREF three = 0, four = 0;
    EXPECT_TRUE(CRuzaTagManager::ParseColor(_T("40, 40, 220"), three));
    EXPECT_TRUE(CRuzaTagManager::ParseColor(_T("40, 40, 220, 255"), four));
    CRuzaTagManager::m_clrBase = CRuzaTagManager::m_clrTarget = 0xFFFFFFFF;
    EXPECT_NE(three, RGB(40, 40, 220));
    // A colour given with four numbers is taken as it stands, without retinting; only the
    // three-number form was shifted.
    EXPECT_EQ(four, RGB(40, 40, 220) | 0xFF000000);
}

TEST(TagManagerTest, TooltipAndGridColourDescriptions) {
    CRuzaToolTipParams params;
    // Both fields are set beforehand so that the checks below show them being reset, not merely
    // left alone.
    params.m_nMaxDescrWidth = 999;
    params.m_bBoldLabel = FALSE;
    ASSERT_TRUE(CRuzaTagManager::ParseToolTipParams(
        _T("<BALLON>true</BALLON><COLOR_FILL>1, 2, 3</COLOR_FILL><GRADIENT_ANGLE>45</GRADIENT_ANGLE>"), params));
    EXPECT_TRUE(params.m_bBalloonTooltip);
    EXPECT_EQ(params.m_clrFill, RGB(1, 2, 3));
    EXPECT_EQ(params.m_nGradientAngle, 45);
    // Elements not given take their defaults.
    EXPECT_EQ(params.m_nMaxDescrWidth, CRuzaToolTipParams().m_nMaxDescrWidth);
    EXPECT_EQ(params.m_bBoldLabel, CRuzaToolTipParams().m_bBoldLabel);

    RUZA_GRID_COLOR_DATA data;
    // These values must not survive the read: a group or colour that is read starts from its
    // defaults, -1 for a colour and 90 for the angle.
    data.m_EvenColors.m_clrText = RGB(9, 9, 9);
    data.m_EvenColors.m_nGradientAngle = 10;
    data.m_clrPreviewText = RGB(8, 8, 8);
    const RUZA_GRID_COLOR_DATA::ColorData untouched = data.m_OffsetColors;
    CRuzaTagManager tags(_T("<GRID><EVEN_COLORS><COLOR_FILL>1, 1, 1</COLOR_FILL></EVEN_COLORS>")
                         _T("<COLOR_H_LINE>2, 2, 2</COLOR_H_LINE></GRID>"));
    ASSERT_TRUE(tags.ReadGridColors(_T("GRID"), data));
    EXPECT_EQ(data.m_EvenColors.m_clrFill, RGB(1, 1, 1));
    EXPECT_EQ(data.m_EvenColors.m_clrText, (COLORREF)-1);
    EXPECT_EQ(data.m_EvenColors.m_nGradientAngle, 90);
    EXPECT_EQ(data.m_clrHLine, RGB(2, 2, 2));
    EXPECT_EQ(data.m_clrPreviewText, (COLORREF)-1);
    EXPECT_EQ(data.m_OffsetColors.m_clrFill, untouched.m_clrFill);
    // The first read cut GRID out of the buffer, so a second one finds nothing.
    EXPECT_FALSE(tags.ReadGridColors(_T("GRID"), data));
}

TEST(TagManagerTest, RendererDescriptions) {
    CRuzaControlRendererParams params(_T("KEPT"), CRect(1, 1, 2, 2), CRect(3, 3, 3, 3));
    // Corners alone do not say which part of the image to use, so the parse fails. The corners
    // that were given are not stored either: params keeps all it had.
    EXPECT_FALSE(CRuzaTagManager::ParseControlRendererParams(_T("<CORNERS>1,1,1,1</CORNERS>"), params));
    EXPECT_EQ(params.m_rectImage, CRect(1, 1, 2, 2));
    EXPECT_EQ(params.m_rectCorners, CRect(3, 3, 3, 3));

    ASSERT_TRUE(CRuzaTagManager::ParseControlRendererParams(
        _T("<SIZE>16, 8</SIZE><SIDES>1, 2, 3, 4</SIDES><TRANSPARENT>255, 0, 255</TRANSPARENT>"), params));
    // A size without an offset is placed at the origin. The corners, absent from this text, fall
    // back to empty, while the resource name from the constructor stays.
    EXPECT_EQ(params.m_rectImage, CRect(0, 0, 16, 8));
    EXPECT_EQ(params.m_rectSides, CRect(1, 2, 3, 4));
    EXPECT_EQ(params.m_rectCorners, CRect());
    EXPECT_EQ(params.m_clrTransparent, RGB(255, 0, 255));
    EXPECT_STREQ(params.GetResourceID(), _T("KEPT"));

    CRuzaControlRenderer renderer;
    EXPECT_TRUE(CRuzaTagManager::ParseControlRenderer(_T("<RECT>0, 0, 16, 16</RECT>"), renderer, _T("STRIP_BMP")));
    EXPECT_TRUE(renderer.HasImage());
    EXPECT_FALSE(CRuzaTagManager::ParseControlRenderer(_T("<CORNERS>1,1,1,1</CORNERS>"), renderer, _T("STRIP_BMP")));
}

TEST(TagManagerTest, ImageStripsFromResources) {
    CRuzaToolBarImages images;
    ASSERT_TRUE(CRuzaTagManager::ParseImages(_T("<SIZE>16, 16</SIZE><TRANSPARENT>255, 0, 255</TRANSPARENT>"), images,
                                             _T("STRIP_BMP")));
    EXPECT_EQ(images.GetImageSize(), CSize(16, 16));
    EXPECT_EQ(images.GetCount(), 2);
    EXPECT_EQ(images.GetTransparentColor(), RGB(255, 0, 255));

    // A size of zero makes the whole bitmap one image.
    ASSERT_TRUE(CRuzaTagManager::ParseImages(_T("<SIZE>0, 0</SIZE>"), images, _T("STRIP_BMP")));
    EXPECT_EQ(images.GetCount(), 1);
    // The same object is loaded again, so the transparent colour of the first strip must not carry
    // over when the new text names none.
    EXPECT_EQ(images.GetTransparentColor(), (COLORREF)-1);

    // A strip that cannot be loaded is no success.
    EXPECT_FALSE(CRuzaTagManager::ParseImages(_T("<SIZE>16, 16</SIZE>"), images, _T("NO_SUCH_STRIP")));
    // Here a failure does change the output: the image from the previous load is gone, whereas the
    // value parsers above leave their output as it was.
    EXPECT_EQ(images.GetCount(), 0);
}

}  // namespace
