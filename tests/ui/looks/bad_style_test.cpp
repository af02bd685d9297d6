// Bad style texts through the whole load: each ends with a clear state
// (the style unloaded, or loaded with what could be read), nothing crashes
// and the look still answers as the 2003 look where nothing was read.
#include "LookTest.h"

#include <sys/resource.h>

#include <string>

namespace lookstest {
namespace {

class BadStyleTest : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        ActivateOther();
        m_look = new LookProbe;
    }
    void TearDown() override {
        delete m_look;
        LookTest::TearDown();
    }
    LookProbe* m_look = nullptr;
};

const CString kVersion = _T("<VERSION><NUMBER>2007</NUMBER></VERSION>");

CString Repeat(const CString& piece, int count) {
    std::wstring text;
    text.reserve((size_t)piece.GetLength() * (size_t)count);
    for (int i = 0; i < count; ++i)
        text += piece.GetString();
    return CString(text.c_str());
}

TEST_F(BadStyleTest, BadTextsByName) {
    struct Case {
        const char* name;
        CString text;
        BOOL loaded;
    } cases[] = {
        {"empty", _T(""), FALSE},
        {"no STYLE", kVersion + _T("<MENU><TextNormal>1, 2, 3</TextNormal></MENU>"), FALSE},
        {"cut mid-element", _T("<STYLE>") + kVersion + _T("<MENU><TextNor"), FALSE},
        {"cut after a section", _T("<STYLE>") + kVersion + _T("<MENU></MENU>"), FALSE},
        // The reader has no comments: the VERSION inside one is read.
        {"a tag in a comment",
         _T("<STYLE><!-- <VERSION><NUMBER>2010</NUMBER></VERSION> -->") + kVersion + _T("</STYLE>"), FALSE},
        {"hex numbers", _T("<STYLE><VERSION><NUMBER>0x7D7</NUMBER></VERSION></STYLE>"), FALSE},
        {"10,000 nested elements of one name",
         _T("<STYLE>") + kVersion + _T("<MENU>") + Repeat(_T("<MENU>"), 10000) + _T("<TextNormal>9, 9, 9</TextNormal>") +
             Repeat(_T("</MENU>"), 10000) + _T("</MENU></STYLE>"),
         TRUE},
        {"10,000 nested STYLE elements", Repeat(_T("<STYLE>"), 10000) + Repeat(_T("</STYLE>"), 10000), TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_look->LoadText(c.text);
        EXPECT_EQ(m_look->IsStyleLoaded(), c.loaded);
        if (!c.loaded) {
            EXPECT_FALSE(m_look->IsHighlightTabsAlways()) << "the 2003 look's answers";
            EXPECT_EQ(m_look->GetRibbonHighlightedTextColor(FALSE), (COLORREF)-1);
        }
    }
}

// 20 MB of values in one section: the first of each name is taken; the
// peak memory of the load is measured against the text's size.
TEST_F(BadStyleTest, DenseValues) {
    const CString value = _T("<TextNormal>1, 2, 3</TextNormal>");
    const int count = 20 * 1024 * 1024 / value.GetLength();
    CString text = _T("<STYLE>") + kVersion + _T("<MENU><TextNormal>7, 8, 9</TextNormal>") + Repeat(value, count) +
                   _T("</MENU></STYLE>");
    const size_t textBytes = (size_t)text.GetLength() * sizeof(TCHAR);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    m_look->LoadText(text);
    text.Empty();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_TRUE(m_look->IsStyleLoaded());
    EXPECT_EQ(*std::get<COLORREF*>(m_look->Find("MENU/TextNormal")), RGB(7, 8, 9));
    const long grownKb = after.ru_maxrss - before.ru_maxrss;
    RecordProperty("text_kb", (int)(textBytes / 1024));
    RecordProperty("peak_growth_kb", (int)grownKb);
    std::printf("dense style: %zu KB of text, peak grew by %ld KB\n", textBytes / 1024, grownKb);
    // The load holds a few copies of a section at most.
    EXPECT_LT((size_t)grownKb * 1024, textBytes * 4);
}

}  // namespace
}  // namespace lookstest
