// Objects that other readers take in spite of their shape: a number glued
// to "endobj", a value that is no token, a string where a key stands, and
// "stream" with a comment or the data on its line. Every object written
// reads strictly, and no stream loses its data.
#include "PdfTestSupport.h"
#include "tests/TestPaths.h"

using namespace PdfTest;

namespace {

class StrictCopyTest : public TempDir {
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
};

const char kContents[] = "<< /Length 36 >>\nstream\r\nBT /F1 12 Tf 20 100 Td (Hello) Tj ET\nendstream\nendobj";

}  // namespace

TEST_F(StrictCopyTest, EachShapeIsWrittenAsAWellFormedObject) {
    const struct {
        const char* seed;
        std::vector<std::string> written;
        int pages = 2;
    } cases[] = {
        // Both stream lengths sit in objects glued to "endobj".
        {"glued-endobj", {"13 0 obj\n36\nendobj", "14 0 obj\n36\nendobj"}},
        {"value-no-token", {"13 0 obj\nnull\nendobj"}},
        {"string-for-key", {std::string("5 0 obj\n") + kContents}},
        // An empty stream too: its dictionary is not left without it.
        {"stream-line-comment", {std::string("5 0 obj\n") + kContents, "13 0 obj\n<< /Length 0 >>\nstream\r\nendstream\nendobj"}},
        {"stream-line-data", {std::string("5 0 obj\n") + kContents}},
        // Object streams whose keyword lines hold a comment are read.
        {"objstm-line-comment", {}, 6},
    };
    for (const auto& c : cases) {
        const Run run = Repair(Seed(c.seed));
        ASSERT_TRUE(run.result) << c.seed;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << c.seed;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), c.pages) << c.seed;
        for (const std::string& object : c.written) EXPECT_NE(run.target.find(object), std::string::npos) << c.seed << ": " << object;
    }
}
