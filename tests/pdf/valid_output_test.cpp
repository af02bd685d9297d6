// The rebuilt file is itself valid: headers are found only where objects
// begin, kids are pages or nodes, and every object written has its ends.
// The fixtures are files of the fuzz target's seeds.
#include "PdfTestSupport.h"
#include "bench/pdf/PdfGenerator.h"
#include "tests/TestPaths.h"

#include <regex>

using namespace PdfTest;

namespace {

class ValidOutputTest : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        ASSERT_TRUE(HaveTool("qpdf") && HaveTool("pdfinfo")) << "qpdf and pdfinfo are needed (tools/deps.sh)";
    }
    static std::string Fixture(const std::string& name) {
        const std::string bytes = ReadAll(std::string(taviro_test::kSourceDir) + "/tests/pdf/fuzz/seeds/" + name + ".pdf");
        EXPECT_FALSE(bytes.empty()) << name;
        return bytes;
    }
    // The object the table names for the number: its bytes up to "endobj".
    static std::string ObjectOf(const std::string& target, int number) {
        const size_t at = target.rfind("xref\n");
        if (at == std::string::npos) return std::string();
        const size_t entries = target.find('\n', at + 5) + 1;
        const std::string entry = target.substr(entries + 20 * (size_t)number, 20);
        if (entry.size() < 20 || entry[17] != 'n') return std::string();
        const size_t offset = (size_t)std::stoul(entry.substr(0, 10));
        size_t end = target.find("endobj", offset);
        const size_t stream = target.find("stream", offset);
        if (stream < end) end = target.find("endobj", target.find("endstream", offset));
        return target.substr(offset, end == std::string::npos ? std::string::npos : end + 6 - offset);
    }
    // The numbers the written node's "/Kids" array names.
    static std::vector<int> KidsOf(const std::string& target, int node) {
        std::vector<int> kids;
        const std::string object = ObjectOf(target, node);
        const std::regex array("/Kids \\[([^\\]]*)\\]"), ref("(\\d+) \\d+ R");
        for (std::sregex_iterator a(object.begin(), object.end(), array), e; a != e; ++a) {
            const std::string list = (*a)[1];
            for (std::sregex_iterator r(list.begin(), list.end(), ref); r != e; ++r) kids.push_back(std::stoi((*r)[1]));
        }
        return kids;
    }
};

const char kText[] = "BT /F1 12 Tf 20 100 Td (Hello) Tj ET";
const char kFont[] = "12 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj";

}  // namespace

TEST_F(ValidOutputTest, EachFixtureRepairsIntoAFileReadersAccept) {
    // Every fixture has two pages; its well-formed objects are copied byte
    // for byte.
    const std::string wellFormed = "6 0 obj\n<< /Length 36 >>\nstream\n" + std::string(kText) + "\nendstream\nendobj";
    for (const char* name : {"object-in-comment", "obj-in-content", "obj-in-binary", "page-number-reused", "kid-missing",
                             "stream-cut-by-zeros", "length-refers-to-nothing"}) {
        const Run run = Repair(Fixture(name));
        ASSERT_TRUE(run.result) << name;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << name;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2) << name;
        EXPECT_EQ(ObjectOf(run.target, 6), wellFormed) << name;
        EXPECT_EQ(ObjectOf(run.target, 12).rfind("12 0 obj\n<< /Type /Font", 0), 0u) << name;
    }
}

TEST_F(ValidOutputTest, ObjInCommentsTextAndBinaryDataIsNoHeader) {
    {
        // The catalog is rewritten from its own bytes, its comment kept.
        const Run run = Repair(Fixture("object-in-comment"));
        const std::regex catalog("\\d+ 0 obj\n%% Original object ID: 12 0\n<< /Type /Catalog /Pages \\d+ 0 R >>\nendobj");
        EXPECT_TRUE(std::regex_search(run.target, catalog)) << run.target;
    }
    for (const char* name : {"obj-in-content", "obj-in-binary"}) {
        // Object 12 is the font, not the "12 0 obj" in a stream's data, and
        // the streams are copied whole.
        const Run run = Repair(Fixture(name));
        EXPECT_EQ(ObjectOf(run.target, 12), kFont) << name;
        const std::string source = Fixture(name);
        const size_t at = source.rfind("\n5 0 obj") + 1;
        const std::string object5 = source.substr(at, source.find("endobj", source.find("endstream", at)) + 6 - at);
        EXPECT_EQ(ObjectOf(run.target, 5), object5) << name;
        EXPECT_EQ(KidsOf(run.target, 2), std::vector<int>({3, 4})) << name;
    }
}

TEST_F(ValidOutputTest, KidsAreOnlyPagesThatWinTheirNumber) {
    // Page 8 was deleted by an update that gave its number to a font; kid 9
    // of the other file is defined nowhere.
    const Run reused = Repair(Fixture("page-number-reused"));
    EXPECT_EQ(KidsOf(reused.target, 2), std::vector<int>({3, 4}));
    EXPECT_NE(ObjectOf(reused.target, 8).find("/BaseFont /Courier"), std::string::npos);
    const Run missing = Repair(Fixture("kid-missing"));
    EXPECT_EQ(KidsOf(missing.target, 2), std::vector<int>({3, 4}));

    // A page that was deleted but still stands in the file as a page is kept.
    std::string kept = Fixture("page-number-reused");
    kept.erase(kept.rfind("8 0 obj"));
    const Run run = Repair(kept);
    EXPECT_EQ(KidsOf(run.target, 2), std::vector<int>({3, 4, 8}));
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
}

TEST_F(ValidOutputTest, AStreamWithoutItsEndsGetsThemAndItsTrueLength) {
    const struct {
        const char* name;
        std::string data;  // what object 5's data must be
    } cases[] = {
        {"stream-cut-by-zeros", std::string(kText) + "\n" + std::string(300, '\0')},
        {"length-refers-to-nothing", kText},
    };
    for (const auto& c : cases) {
        const Run run = Repair(Fixture(c.name));
        const std::string object = ObjectOf(run.target, 5);
        const std::string expected = "5 0 obj\n<< /Length " + std::to_string(c.data.size()) + " >>\nstream\n" + c.data +
                                     "\nendstream";
        EXPECT_EQ(object.substr(0, expected.size()), expected) << c.name;
        EXPECT_EQ(object.substr(object.size() - 7), "\nendobj") << c.name;
    }
}

TEST_F(ValidOutputTest, TheBenchmarksFileRepairsCleanly) {
    // Uncompressed text pages whose words and strings hold "obj", "/Page"
    // and "N 0 obj", their table blanked.
    PdfGen::Options o;
    o.pages = 40;
    o.pageBytes = 6000;
    WriteAll(Path("source.pdf"), PdfGen::BlankXref(PdfGen::Generate(o)));
    const Run run = RepairPath(Path("source.pdf"), Path("target.pdf"));
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 40);
}

TEST_F(ValidOutputTest, CatalogInAStreamsDataIsNotTheCatalog) {
    // A content stream whose text names "/Catalog" comes before the catalog:
    // the catalog keeps its entries.
    std::string source = Fixture("obj-in-content");
    const size_t catalog = source.find("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    ASSERT_NE(catalog, std::string::npos);
    source.erase(catalog, 48);
    source.replace(source.find("(see\n"), 5, "(/Catalog\n");
    source = std::regex_replace(source, std::regex("<< /Length 68 >>"), "<< /Length 73 >>");
    source += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R /Lang (en) >>\nendobj\n";
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_TRUE(std::regex_search(run.target, std::regex("\\d+ 0 obj\n<< /Type /Catalog /Pages \\d+ 0 R /Lang \\(en\\) >>")))
        << run.target;
}

TEST_F(ValidOutputTest, ACutObjectOfACutObjectStreamIsLeftOut) {
    // An unfiltered object stream cut off by the end of the file, in the
    // middle of its second object.
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    const std::string objects = "3 0 40 " + std::to_string(page.size() + 1) + " ";
    const std::string source = "%PDF-1.5\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                               "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                               "5 0 obj\n<< /Type /ObjStm /N 2 /First " + std::to_string(objects.size()) +
                               " /Length 999 >>\nstream\n" + objects + page + " [1 2 3 4 5";
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 1);
    EXPECT_EQ(run.target.find("\n40 0 obj"), std::string::npos);
    EXPECT_EQ(ObjectOf(run.target, 3), "3 0 obj\n" + page + "\nendobj");
}

TEST_F(ValidOutputTest, FormFieldsAndWidgetsAreNoPages) {
    // A one-page form: a radio field whose two widgets name their states
    // "/Page1" and "/Page2", and a text field that is its own widget.
    const std::string source = Fixture("form-three-widgets");
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 1);
    // The field and its widgets are copied as they are.
    for (int number : {6, 7, 8, 9}) {
        const size_t at = source.find("\n" + std::to_string(number) + " 0 obj") + 1;
        EXPECT_EQ(ObjectOf(run.target, number), source.substr(at, source.find("endobj", at) + 6 - at)) << number;
    }
}

TEST_F(ValidOutputTest, APageNoKidsArrayNamesJoinsOnlyATreeThatIsDamaged) {
    // Pages 3 and 4 under node 2; page 9 stands in the file, unlisted.
    const std::string whole = Fixture("unlisted-page");
    const struct {
        const char* what;
        std::string from, to;
        int pages;
    } cases[] = {
        {"whole tree", "", "", 2},
        {"count that does not match", "/Count 2", "/Count 3", 3},
        {"kid that is no page", "[3 0 R 4 0 R]", "[3 0 R 4 0 R 7 0 R]", 3},
        {"kid listed twice", "[3 0 R 4 0 R]", "[3 0 R 4 0 R 4 0 R]", 3},
        {"catalog without a root", "/Pages 2 0 R", "/Pages 8 0 R", 3},
    };
    for (const auto& c : cases) {
        std::string source = whole;
        if (!c.from.empty()) source.replace(source.find(c.from), c.from.size(), c.to);
        const Run run = Repair(source);
        ASSERT_TRUE(run.result) << c.what;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << c.what;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), c.pages) << c.what;
    }
}

TEST_F(ValidOutputTest, AHeaderOverSeveralLinesIsAHeader) {
    // Every token on a line of its own, the lines ended by LF, CR LF (object
    // 3) or CR (object 4); the content stream's text holds "9\n0\nobj".
    const std::string source = Fixture("split-headers");
    const Run run = Repair(source);
    ASSERT_TRUE(run.result) << run.error.GetString();
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2);
    EXPECT_EQ(KidsOf(run.target, 2), std::vector<int>({3, 4}));
    const size_t at = source.find("5\n0\nobj");
    EXPECT_EQ(ObjectOf(run.target, 5), source.substr(at, source.find("endobj", at) + 6 - at));
    EXPECT_EQ(ObjectOf(run.target, 9), "");
    EXPECT_EQ(ObjectOf(run.target, 4).rfind("4\r0\robj\r<< /Type /Page ", 0), 0u);
}

TEST_F(ValidOutputTest, TheLinearizationDictionaryIsLeftOut) {
    // Its hints would describe the source's layout.
    const Run run = Repair(Fixture("linearized"));
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2);
    EXPECT_EQ(run.target.find("/Linearized"), std::string::npos);
    EXPECT_EQ(ObjectOf(run.target, 7), "");
}

TEST_F(ValidOutputTest, APageWhoseContentsAreLostGetsEmptyContents) {
    // Page 4's contents, object 6: cut off in its dictionary by the end of
    // the file, a dictionary without a stream, or an array of streams.
    std::string array = Fixture("contents-no-stream");
    array.replace(array.find("6 0 obj\n<< /Length 36 >>"), 24, "6 0 obj\n[5 0 R]          ");
    const struct {
        const char* what;
        std::string source;
        bool contentsKept;
    } cases[] = {
        {"cut", Fixture("contents-cut"), false},
        {"no stream", Fixture("contents-no-stream"), false},
        {"array", array, true},
    };
    for (const auto& c : cases) {
        const Run run = Repair(c.source);
        ASSERT_TRUE(run.result) << c.what;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << c.what;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2) << c.what;
        const std::string page4 = ObjectOf(run.target, 4);
        EXPECT_EQ(page4.find("/Contents") != std::string::npos, c.contentsKept) << c.what << ": " << page4;
        EXPECT_NE(page4.find("/MediaBox [0 0 200 200]"), std::string::npos) << c.what;
        const size_t at = c.source.find("3 0 obj");
        EXPECT_EQ(ObjectOf(run.target, 3), c.source.substr(at, c.source.find("endobj", at) + 6 - at)) << c.what;
    }
}

TEST_F(ValidOutputTest, AnObjectThatDoesNotParseIsWrittenWellFormed) {
    // Object 10 (the catalog's viewer preferences), page 3, the catalog
    // and content stream 5, each damaged once; what readers take of the
    // damage is written well-formed, the rest byte for byte.
    const std::string source = Fixture("damaged-values");
    const std::string prefs = "<< /Direction /L2R /HideToolbar true /PrintPageRange [1 2] >>";
    const struct {
        const char* what;
        std::string from, to;
        int number;           // the object rewritten
        std::string written;  // its value, or what it must hold
    } cases[] = {
        {"cut token", "/HideToolbar true", std::string("/HideToolbar tr\0\0", 17), 10,
         "<< /Direction /L2R /HideToolbar null /PrintPageRange [1 2] >>"},
        {"unbalanced >>", "[1 2]", "[1 >> 2]", 10, "<< /Direction /L2R /HideToolbar true /PrintPageRange [1] >>"},
        {"unbalanced ]", "/L2R /Hide", "/L2R ] /Hide", 10, prefs},
        {"key without a value", "/PrintPageRange [1 2] >>", "/PrintPageRange >>", 10,
         "<< /Direction /L2R /HideToolbar true /PrintPageRange null >>"},
        {"empty object", prefs, "", 10, "null"},
        {"duplicated key", "/Direction /L2R", "/Direction /R2L /Direction /L2R", 10, prefs},
        // The zeros took the array's end: it ends there.
        {"zeros in a page", "200 200] /Contents 5 0 R /Res", std::string(29, '\0'), 3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0] >>"},
        {"zeros in an array", "200 200] /Contents", "200" + std::string(9, '\0') + "/Contents", 3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200] /Contents 5 0 R /Resources << /Font << /F1 12 0 R >> >> >>"},
        // A page's contents that lost their reference name no stream.
        {"zeros over a reference", "/Contents 5 0 R /Res", "/Contents 5" + std::string(4, '\0') + " /Res", 3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 12 0 R >> >> >>"},
        // A page whose "/Type" the zeros took is still one under its node,
        // and says so again.
        {"zeros over a page's type", "/Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5",
         std::string(12, '\0') + "/Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5", 3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R /Resources << /Font << /F1 12 0 R >> >> >>"},
    };
    for (const auto& c : cases) {
        std::string damaged = source;
        damaged.replace(damaged.find(c.from), c.from.size(), c.to);
        const Run run = Repair(damaged);
        ASSERT_TRUE(run.result) << c.what;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << c.what;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2) << c.what;
        EXPECT_EQ(ObjectOf(run.target, c.number), std::to_string(c.number) + " 0 obj\n" + c.written + "\nendobj")
            << c.what;
        // An object that parses is copied as it is.
        const int other = c.number == 10 ? 3 : 10;
        const size_t at = source.find("\n" + std::to_string(other) + " 0 obj") + 1;
        EXPECT_EQ(ObjectOf(run.target, other), source.substr(at, source.find("endobj", at) + 6 - at)) << c.what;
    }
    {
        // Zeros in the catalog: its entries that are left, and the new root.
        std::string damaged = source;
        damaged.replace(damaged.find("UseNone /Lang (en"), 17, std::string(17, '\0'));
        const Run run = Repair(damaged);
        EXPECT_TRUE(QpdfClean(Path("target.pdf")));
        EXPECT_TRUE(std::regex_search(run.target, std::regex("\\d+ 0 obj\r\n<< /Type /Catalog /ViewerPreferences 10 0 R "
                                                             "/PageMode / /Pages \\d+ 0 R >>\r\nendobj")))
            << run.target;
    }
    {
        // "stream" followed by a lone CR: the keyword gets CR LF.
        std::string damaged = source;
        damaged.replace(damaged.find("stream\nBT"), 7, "stream\r");
        const Run run = Repair(damaged);
        EXPECT_TRUE(QpdfClean(Path("target.pdf")));
        EXPECT_EQ(ObjectOf(run.target, 5), "5 0 obj\n<< /Length 36 >>\nstream\r\nBT /F1 12 Tf 20 100 Td (Hello) Tj ET\nendstream\nendobj");
    }
}

TEST_F(ValidOutputTest, AnUntypedDictionaryIsAPageOnlyUnderANode) {
    // Object 10 gets a parent and a page's keys, its parent a font; the
    // tree's count is wrong, so that pages outside it would be recovered.
    std::string source = Fixture("damaged-values");
    source.replace(source.find("<< /Direction"), 2, "<< /Parent 12 0 R /MediaBox [0 0 9 9]");
    source.replace(source.find("/Count 2"), 8, "/Count 3");
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2);
    EXPECT_EQ(KidsOf(run.target, 2), std::vector<int>({3, 4}));
}

TEST_F(ValidOutputTest, DeflatedDataCutShortIsDeflatedAgain) {
    // Page 4's deflated contents, the file's last object, cut in the middle
    // of their data: what inflates is written as a whole deflated stream.
    const Run run = Repair(Fixture("deflate-cut"));
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2);
    const std::string whole = RunCommand("qpdf --show-object=5 --filtered-stream-data '" + Path("target.pdf") + "'").output;
    const std::string cut = RunCommand("qpdf --show-object=6 --filtered-stream-data '" + Path("target.pdf") + "'").output;
    ASSERT_GT(whole.size(), 3000u);
    EXPECT_GT(cut.size(), 500u);
    EXPECT_LT(cut.size(), whole.size());
    EXPECT_EQ(whole.substr(0, cut.size()), cut);
}
