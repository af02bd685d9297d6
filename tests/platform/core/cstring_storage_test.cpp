// Strings that share nothing: copies, moves, self-assignment and the
// buffers of empty strings.
#include "core/cstring.h"

#include <gtest/gtest.h>

#include <utility>

TEST(CStringStorage, CopiesMovesAndEmptyStringsStayApart) {
    // The buffer of one empty string is its own.
    CString a, b;
    wcscpy(a.GetBuffer(3), L"abc");
    a.ReleaseBuffer();
    EXPECT_EQ(a, L"abc");
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_STREQ(b.GetString(), L"");
    EXPECT_STREQ(CString(L"").GetString(), L"");

    // A copy changes alone; a move leaves the source empty.
    CString c(a);
    c.SetAt(0, L'x');
    EXPECT_EQ(a, L"abc");
    CString d(std::move(c));
    EXPECT_EQ(d, L"xbc");
    EXPECT_TRUE(c.IsEmpty());
    c = d;
    d.MakeUpper();
    EXPECT_EQ(c, L"xbc");
    b = std::move(d);
    EXPECT_EQ(b, L"XBC");
    EXPECT_TRUE(d.IsEmpty());

    // Assigning and appending a string to itself.
    CString& self = a;
    a = self;
    EXPECT_EQ(a, L"abc");
    a += self;
    EXPECT_EQ(a, L"abcabc");

    // Emptied strings compare equal to empty ones and take text again.
    a = CString();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a, CString(L""));
    b.Empty();
    EXPECT_EQ(b.GetLength(), 0);
    b += L"z";
    EXPECT_EQ(b, L"z");
}
