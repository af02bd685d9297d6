// Damage that other readers see through: stray bytes in a value, broken
// keys, a broken "/ID", blanks after "stream", an object stream without its
// type, wrong page counts. The rebuilt file reads cleanly with every page.
#include "PdfTestSupport.h"
#include "tests/TestPaths.h"

#include <regex>

using namespace PdfTest;

namespace {

class PeerReadsTest : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        ASSERT_TRUE(HaveTool("qpdf") && HaveTool("pdfinfo")) << "qpdf and pdfinfo are needed (tools/deps.sh)";
    }
    static std::string Seed(const std::string& name) {
        const std::string bytes = ReadAll(std::string(taviro_test::kSourceDir) + "/tests/pdf/fuzz/seeds/" + name + ".pdf");
        EXPECT_FALSE(bytes.empty()) << name;
        return bytes;
    }
    static void Replace(std::string& s, const std::string& from, const std::string& to) {
        const size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
    }
    std::string Filtered(const std::string& path, int number) {
        return RunCommand("qpdf --show-object=" + std::to_string(number) + " --filtered-stream-data '" + path + "'").output;
    }
};

// Pages 3 and 4 in an unfiltered object stream, the first with a key
// twice and a number where a key stands; blanks after "stream" or none.
std::string ObjectStreamFile(bool typed, bool blanks = false) {
    const std::string page3 = "<< /Type /Page /Type /Page 17 /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    const std::string page4 = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    const std::string header = "3 0 4 " + std::to_string(page3.size() + 1) + " ";
    const std::string data = header + page3 + " " + page4;
    return "%PDF-1.5\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
           "2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>\nendobj\n"
           "5 0 obj\n<< " + std::string(typed ? "/Type /ObjStm " : "") + "/N 2 /First " + std::to_string(header.size()) +
           " /Length " + std::to_string(data.size()) + " >>\nstream" + (blanks ? "  \r\n" : "\n") + data + "\nendstream\nendobj\n%%EOF\n";
}

}  // namespace

TEST_F(PeerReadsTest, DamageOtherReadersSeeThroughIsMended) {
    // A 70 KB array with a stray ")" in it.
    std::string longArray = "/Long [";
    for (int i = 0; i < 14000; ++i) longArray += i == 7000 ? ") " : "1234 ";
    longArray += "]";
    const struct {
        const char* what;
        std::string seed, from, to;
        int pages;
    } cases[] = {
        {"stray bytes after a number", "damaged-values", "/Contents 5 0 R", "/Rotate 13 0 R /Contents 5 0 R", 2},
        {"stray token in a value over 64 KB", "damaged-values", "/HideToolbar true", "/HideToolbar true " + longArray, 2},
        {"page counts below the kids", "unlisted-page", "/Count 2", "/Count 1", 2},
    };
    for (const auto& c : cases) {
        std::string source = Seed(c.seed);
        Replace(source, c.from, c.to);
        if (c.from == "/Contents 5 0 R") Replace(source, "10 0 obj", "13 0 obj\n90 \x8f\x01#)\nendobj\n10 0 obj");
        const Run run = Repair(source);
        ASSERT_TRUE(run.result) << c.what;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << c.what;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), c.pages) << c.what;
    }
    {
        // The number itself is kept.
        std::string source = Seed("damaged-values");
        Replace(source, "/Contents 5 0 R", "/Rotate 13 0 R /Contents 5 0 R");
        Replace(source, "10 0 obj", "13 0 obj\n90 \x8f\x01#)\nendobj\n10 0 obj");
        const Run run = Repair(source);
        EXPECT_NE(run.target.find("13 0 obj\n90\nendobj"), std::string::npos);
    }
}

TEST_F(PeerReadsTest, ObjectStreamsWithoutTheirTypeOrWithBrokenKeysAreRead) {
    for (int kind = 0; kind < 3; ++kind) {
        const bool typed = kind != 1;
        const Run run = Repair(ObjectStreamFile(typed, kind == 2));
        ASSERT_TRUE(run.result) << typed << ": " << run.error.GetString();
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << typed;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2) << typed;
        EXPECT_NE(run.target.find("3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>\nendobj"),
                  std::string::npos)
            << typed << ": " << run.target;
    }
    // Integers and "/First" alone make no object stream of a stream whose
    // header is no list of pairs.
    std::string other = ObjectStreamFile(false);
    Replace(other, "3 0 4 ", "3 0 X ");
    const Run run = Repair(other);
    EXPECT_FALSE(run.result);
}

TEST_F(PeerReadsTest, BlanksAfterTheStreamKeywordAreNoData) {
    // Deflated contents whose "stream" is followed by blanks and CR LF.
    std::string source = Seed("deflate-cut");
    const size_t at = source.find("stream\n", source.find("5 0 obj"));
    source.replace(at, 7, "stream  \r\n");
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_NE(Filtered(Path("target.pdf"), 5).find("(Line 0 of a page whose text runs on) Tj"), std::string::npos);
}

TEST_F(PeerReadsTest, AnIdThatIsNoPairOfStringsIsMended) {
    // An encrypted file (the key depends on the first string of "/ID")
    // whose trailer lost its array, or one of its strings.
    WriteAll(Path("plain.pdf"), Seed("damaged-values"));
    const Command made = RunCommand("qpdf --allow-weak-crypto --encrypt '' owner 128 --use-aes=n -- --object-streams=disable '" +
                                    Path("plain.pdf") + "' '" + Path("encrypted.pdf") + "'");
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string encrypted = ReadAll(Path("encrypted.pdf"));
    std::smatch id;
    ASSERT_TRUE(std::regex_search(encrypted, id, std::regex("/ID \\[(<[0-9a-f]+>)(<[0-9a-f]+>)\\]")));
    for (const std::string& broken : {"/ID " + id.str(1), "/ID [" + id.str(1) + "]"}) {
        std::string source = encrypted;
        source.replace((size_t)id.position(0), (size_t)id.length(0), broken);
        const Run run = Repair(source);
        ASSERT_TRUE(run.result) << broken;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << broken;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2) << broken;
        EXPECT_NE(run.target.find("/ID [" + id.str(1) + id.str(1) + "]"), std::string::npos) << broken;
    }
}
