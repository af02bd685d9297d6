// Step 2: where objects start, what is copied and how objects are filed.
#include "PdfTestSupport.h"

using namespace PdfTest;

namespace {

class CollectTest : public TempDir {
protected:
    // Runs steps 1 and 2 on the bytes (padded so that every "endobj" is
    // examined) and keeps the parser for inspection.
    CBrevantPdfParser& Collect(const std::string& source) {
        m_open.reset();
        m_open.reset(new OpenParser(m_dir, source + "\n% padding padding\n"));
        m_open->parser.ScanKeywords();
        EXPECT_TRUE(m_open->parser.CollectObjects());
        return m_open->parser;
    }
    std::string Target() { return m_open->Target(); }
    std::unique_ptr<OpenParser> m_open;
};

}  // namespace

TEST_F(CollectTest, ObjectStartsAndNumbers) {
    const struct {
        std::string source;
        const char* copied;                 // the target's bytes
        std::vector<DWORD> numbers;         // numbers entered in the table
    } cases[] = {
        // Directly after a line break; CR LF; a lone CR.
        {"%PDF-1.4\n1 0 obj\n<< >>\nendobj\n", "1 0 obj\n<< >>\nendobj\n", {1}},
        {"%PDF-1.4\r\n7 0 obj << >> endobj\r\n", "7 0 obj << >> endobj\n", {7}},
        {"%PDF-1.4\r12 0 obj << >> endobj\r", "12 0 obj << >> endobj\n", {12}},
        // After a NUL.
        {std::string("%PDF-1.4\n%%\0" "5 0 obj << >> endobj\n", 33), "5 0 obj << >> endobj\n", {5}},
        // 'endobj 12 0 obj' on one line: the object's text starts with
        // "endobj"; it is copied but not entered under 0.
        {"%PDF-1.4\n1 0 obj 1\nendobj 12 0 obj (x) endobj\n", "1 0 obj 1\nendobj\nendobj 12 0 obj (x) endobj\n", {1}},
        // 'R 12 0 obj' after a blank: the start is the blank before "12",
        // the number text is empty.
        {"%PDF-1.4\n9 0 obj [ 3 0 R 12 0 obj ] endobj\n", "9 0 obj [ 3 0 R 12 0 obj ] endobj\n 12 0 obj ] endobj\n", {9}},
        // No line break, NUL or third blank within the 30 bytes before the
        // marker: skipped.
        {"%PDF-1.4\n<<........................................ 3 obj endobj\n", "", {}},
        // An object numbered 0 and one beyond the format's range.
        {"%PDF-1.4\n0 0 obj (a) endobj\n8388608 0 obj (b) endobj\n8388607 0 obj (c) endobj\n",
         "0 0 obj (a) endobj\n8388608 0 obj (b) endobj\n8388607 0 obj (c) endobj\n", {8388607}},
    };
    for (const auto& c : cases) {
        CBrevantPdfParser& p = Collect(c.source);
        EXPECT_EQ(Target(), c.copied) << c.source;
        EXPECT_EQ(Values(p.m_listXrefNumber), c.numbers) << c.source;
    }
}

TEST_F(CollectTest, AnObjectWithoutItsOwnEndobjEndsBeforeTheNext) {
    // It gets the "endobj" it lacked; the next object is copied once.
    CBrevantPdfParser& p = Collect("%PDF-1.4\n1 0 obj (a)\n2 0 obj (b) endobj\n");
    EXPECT_EQ(Target(), "1 0 obj (a)\nendobj\n2 0 obj (b) endobj\n");
    EXPECT_EQ(Values(p.m_listXrefNumber), std::vector<DWORD>({1, 2}));
    EXPECT_EQ(Values(p.m_listXrefOffset), std::vector<DWORD>({0, 19}));
}

TEST_F(CollectTest, DuplicateNumbers) {
    CBrevantPdfParser& p = Collect(
        "%PDF-1.4\n4 0 obj (old) endobj\n4 0 obj (new) endobj\n"
        "6 0 obj << /Type /Page /Parent 2 0 R >> endobj\n6 0 obj << /Type /Page /Parent 2 0 R >> endobj\n");
    EXPECT_EQ(Values(p.m_listXrefNumber), std::vector<DWORD>({4, 6}));
    const std::string target = Target();
    EXPECT_EQ(Values(p.m_listXrefOffset)[0], (DWORD)target.find("4 0 obj (new)"));
    EXPECT_EQ(Values(p.m_leafPages.m_listNumber), std::vector<DWORD>({6, 6}));
}

TEST_F(CollectTest, PagesAndTheirParents) {
    CBrevantPdfParser& p = Collect(
        "%PDF-1.4\n"
        "3 0 obj << /Type /Page /Parent 2 0 R >> endobj\n"
        "4 0 obj << /Type /Page /Parent\n2 0 R >> endobj\n"
        "5 0 obj << /Type /Page >> endobj\n"
        "6 0 obj << /Type /Page /Parent 99999999 0 R >> endobj\n"
        "7 0 obj << /Type /Page /Parent 2 0 R >> endobj\n");
    EXPECT_EQ(Values(p.m_leafPages.m_listNumber), std::vector<DWORD>({3, 4, 5, 6, 7}));
    // "/Parent" followed by a line break reads the generation; no "/Parent"
    // and numbers out of range give 0.
    EXPECT_EQ(Values(p.m_leafPages.m_listParent), std::vector<DWORD>({2, 0, 0, 0, 2}));
    const std::string target = Target();
    EXPECT_EQ(Values(p.m_leafPages.m_listStart)[0], (DWORD)9);
    EXPECT_EQ(Values(p.m_leafPages.m_listEnd)[0], (DWORD)(9 + target.find("\n")));
}

TEST_F(CollectTest, CatalogAndPageTreeNodesAreNotCopied) {
    const std::string source =
        "%PDF-1.4\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [4 0 R 5 1 R\n6 0 R] /Count 3 >> endobj\n"
        "3 0 obj << /Type /Pages /Parent 1 0 R /Kids [7 0 R] >> endobj\n"
        "8 0 obj << /Type /Catalog >> endobj\n";
    CBrevantPdfParser& p = Collect(source);
    // The catalog with "/Pages" is recorded, not copied; the nodes are not
    // copied.
    EXPECT_EQ(p.m_strCatalogNumber, CString(_T("1")));
    EXPECT_EQ(p.m_nCatalogNumber, 1);
    EXPECT_EQ(p.m_nCatalogStart, 9u);
    EXPECT_EQ(p.m_nCatalogLength, (DWORD)(source.find("\n2 0 obj") - 9));
    // A catalog without "/Pages" is not the first "/Catalog", so it is an
    // ordinary object.
    EXPECT_EQ(Target(), "8 0 obj << /Type /Catalog >> endobj\n");
    EXPECT_EQ(Values(p.m_listXrefNumber), std::vector<DWORD>({8}));
    // Each reference is number, generation, "R": '5 1 R' is the kid 5.
    EXPECT_EQ(Values(p.m_listKidsParent), std::vector<DWORD>({2, 2, 2, 3}));
    EXPECT_EQ(Values(p.m_listKidsChild), std::vector<DWORD>({4, 5, 6, 7}));
    // Only the node with "/Parent" is an inner node.
    EXPECT_EQ(Values(p.m_innerNodes.m_listNumber), std::vector<DWORD>({3}));
    EXPECT_EQ(Values(p.m_innerNodes.m_listParent), std::vector<DWORD>({1}));
}

TEST_F(CollectTest, KidsArrays) {
    const struct {
        const char* node;
        std::vector<DWORD> kids;
    } cases[] = {
        {"<< /Type /Pages /Kids [3 0 R 4 0 R 10 0 R] >>", {3, 4, 10}},
        {"<< /Type /Pages /Kids[3 0 R\t4 0 R\r\n5 0 R]>>", {3, 4, 5}},
        {"<< /Type /Pages /Kids [ 12 3 R 0 0 R -4 0 R 7 0 R 7 0 R ] >>", {12, 7, 7}},
        {"<< /Type /Pages /Kids [ 3 0 R 4 0 obj 5 0 R ] >>", {3, 5}},
        // No "]" in the node or after it: nothing.
        {"<< /Type /Pages /Kids [3 0 R 4 0 R >>", {}},
        // No "[": the text up to the "]".
        {"<< /Type /Pages /Kids 3 0 R] >>", {3}},
    };
    for (const auto& c : cases) {
        CBrevantPdfParser& p = Collect(std::string("%PDF-1.4\n2 0 obj ") + c.node + " endobj\n");
        EXPECT_EQ(Values(p.m_listKidsChild), c.kids) << c.node;
    }
}

TEST_F(CollectTest, ALaterNodeReplacesTheKidsOfTheSameNumber) {
    CBrevantPdfParser& p = Collect(
        "%PDF-1.4\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] >> endobj\n"
        "5 0 obj << /Type /Pages /Kids [6 0 R] >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [8 0 R] >> endobj\n");
    EXPECT_EQ(Values(p.m_listKidsParent), std::vector<DWORD>({5, 2}));
    EXPECT_EQ(Values(p.m_listKidsChild), std::vector<DWORD>({6, 8}));
}

TEST_F(CollectTest, HelperTexts) {
    EXPECT_EQ(CBrevantPdfParser::ReadObjectNumberText(_T("12 0 obj")), CString(_T("12")));
    EXPECT_EQ(CBrevantPdfParser::ReadObjectNumberText(_T(" 12 0 obj")), CString());
    EXPECT_EQ(CBrevantPdfParser::ReadObjectNumberText(_T("12")), CString());
    EXPECT_EQ(CBrevantPdfParser::ReadParentNumberText(_T("<< /Parent 3 0 R >>")), CString(_T("3 0 R >>")));
    EXPECT_EQ(CBrevantPdfParser::ReadParentNumberText(_T("/Parent 3 0 R")), CString());
    EXPECT_EQ(CBrevantPdfParser::ReadParentNumberText(_T("<< /Parent  3 0 R")), CString());
    EXPECT_EQ(CBrevantPdfParser::ReadParentNumberText(_T("<< /Parent 3")), CString());
    const BYTE withParent[] = "ab/Parent!";
    EXPECT_FALSE(CBrevantPdfParser::HasNoParentKeyword(withParent, 10));
    EXPECT_TRUE(CBrevantPdfParser::HasNoParentKeyword(withParent, 9));
    EXPECT_TRUE(CBrevantPdfParser::HasNoParentKeyword(withParent, 7));
}

TEST_F(CollectTest, OnlyNumberGenerationObjIsAHeader) {
    const struct {
        std::string source;
        const char* copied;
        std::vector<DWORD> numbers;
    } cases[] = {
        // No number, no generation, a longer word: no object.
        {"%PDF-1.4\n1 0 obj (a) endobj\nx 0 obj (b) endobj\n", "1 0 obj (a) endobj\n", {1}},
        {"%PDF-1.4\n1 0 obj (a) endobj\n3 y obj (b) endobj\n", "1 0 obj (a) endobj\n", {1}},
        {"%PDF-1.4\n1 0 obj (a) endobj\n3 0 objx (b) endobj\n", "1 0 obj (a) endobj\n", {1}},
        // "obj" before a delimiter.
        {"%PDF-1.4\n12 0 obj(b)endobj\n", "12 0 obj(b)endobj\n", {12}},
        // "object" in a comment inside an object.
        {"%PDF-1.4\n4 0 obj\n% an object\n(c)\nendobj\n", "4 0 obj\n% an object\n(c)\nendobj\n", {4}},
    };
    for (const auto& c : cases) {
        CBrevantPdfParser& p = Collect(c.source);
        EXPECT_EQ(Target(), c.copied) << c.source;
        EXPECT_EQ(Values(p.m_listXrefNumber), c.numbers) << c.source;
    }
}

TEST_F(CollectTest, ObjectsAreWrittenWithTheirEnds) {
    const std::string binary("\x80\x81\n5 0 obj\n\xff endobj \x01", 18);
    const struct {
        std::string source;
        std::string copied;
    } cases[] = {
        // Data with "N 0 obj" and "endobj" in it, its length right: as it is.
        {"%PDF-1.4\n1 0 obj\n<< /Length 18 >>\nstream\n" + binary + "\nendstream\nendobj\n",
         "1 0 obj\n<< /Length 18 >>\nstream\n" + binary + "\nendstream\nendobj\n"},
        // The same data, its length wrong: up to "endstream".
        {"%PDF-1.4\n1 0 obj\n<< /Length 5 >>\nstream\n" + binary + "\nendstream\nendobj\n",
         "1 0 obj\n<< /Length 18 >>\nstream\n" + binary + "\nendstream\nendobj\n"},
        // "endstream" and "endobj" lost: the next object ends the data.
        {"%PDF-1.4\n1 0 obj\n<< /Length 99 /Filter /None >>\nstream\nabc\n2 0 obj\n(b)\nendobj\n",
         "1 0 obj\n<< /Length 3 /Filter /None >>\nstream\nabc\nendstream\nendobj\n2 0 obj\n(b)\nendobj\n"},
        // No "/Length" at all; "endobj" lost after "endstream".
        {"%PDF-1.4\n1 0 obj\n<< /Type /X >>\nstream\nabcd\nendstream\n2 0 obj\n(b)\nendobj\n",
         "1 0 obj\n<</Length 4  /Type /X >>\nstream\nabcd\nendstream\nendobj\n2 0 obj\n(b)\nendobj\n"},
        // A length in an object that follows; a reference to nothing.
        {"%PDF-1.4\n1 0 obj\n<< /Length 2 0 R >>\nstream\nab\r\nendstream\nendobj\n2 0 obj\n3\nendobj\n",
         "1 0 obj\n<< /Length 3 >>\nstream\nab\r\nendstream\nendobj\n2 0 obj\n3\nendobj\n"},
        {"%PDF-1.4\n1 0 obj\n<< /Length 7 0 R >>\nstream\nab\nendstream\nendobj\n",
         "1 0 obj\n<< /Length 2 >>\nstream\nab\nendstream\nendobj\n"},
        // A dictionary whose end was followed by zeros and another object's
        // rest: the object ends with the dictionary.
        {"%PDF-1.4\n1 0 obj\n<< /A 1 >>\n" + std::string(20, '\0') + "(rest) endobj\n", "1 0 obj\n<< /A 1 >>\nendobj\n"},
        // Strings holding ">>", escaped and nested parentheses do not end
        // the dictionary; a string closed right before its end does not
        // hide it.
        {"%PDF-1.4\n1 0 obj\n<< /A (x >> y) /B (p \\) >> q) /C (m (n >> o) r) >>\nendobj\n",
         "1 0 obj\n<< /A (x >> y) /B (p \\) >> q) /C (m (n >> o) r) >>\nendobj\n"},
        {"%PDF-1.4\n1 0 obj\n<< /A (x >> y) /B (z)>>" + std::string(20, '\0') + "(rest) endobj\n",
         "1 0 obj\n<< /A (x >> y) /B (z)>>\nendobj\n"},
        // "endobj" lost after a closed dictionary; a dictionary cut off is
        // not written.
        {"%PDF-1.4\n1 0 obj\n<< /A 1 >>\n2 0 obj (b) endobj\n", "1 0 obj\n<< /A 1 >>\nendobj\n2 0 obj (b) endobj\n"},
        {"%PDF-1.4\n1 0 obj\n<< /A [1 2\n2 0 obj (b) endobj\n", "2 0 obj (b) endobj\n"},
        // A stream whose dictionary a zeroed block cut is not written either.
        {"%PDF-1.4\n1 0 obj\n<< /A 1" + std::string(9, '\0') + " 2 ] /Length 9 0 R >>\nstream\nab\nendstream\nendobj\n"
         "2 0 obj (b) endobj\n",
         "2 0 obj (b) endobj\n"},
    };
    for (const auto& c : cases) {
        Collect(c.source);
        EXPECT_EQ(Target(), c.copied) << c.source;
    }
}

TEST_F(CollectTest, ProgressFollowsTheMarkers) {
    // At the call for marker k the item shows k * 100 / markers (written
    // once it differs from 0): for few markers, and for more than 100.
    for (int markers : {7, 100, 333}) {
        std::string source = "%PDF-1.4\n";
        for (int i = 1; i <= markers; ++i) source += std::to_string(i) + " 0 obj (x) endobj\n";
        source += "\n% padding padding\n";
        OpenParser open(m_dir, source);
        open.parser.ScanKeywords();
        ASSERT_EQ(open.parser.m_listObjPos.GetCount(), markers);
        CRuzaGridItem progress(PdfGen::IntegerZero());
        struct Seen {
            CRuzaGridItem* item;
            std::vector<long> values;
            static BOOLEAN Callback(LPVOID user, int) {
                Seen* s = static_cast<Seen*>(user);
                s->values.push_back(s->item->GetValue().lVal);
                return 0;
            }
        } seen{&progress, {}};
        open.parser.m_pProgressItem = &progress;
        open.parser.m_pfnCallback = &Seen::Callback;
        open.parser.m_pCallbackUser = &seen;
        open.parser.CollectObjects();
        ASSERT_GE(seen.values.size(), (size_t)markers) << markers;
        for (int k = 0; k < markers; ++k) EXPECT_EQ(seen.values[(size_t)k], (long)k * 100 / markers) << markers << " " << k;
    }
}
