// Streams other readers read and the engine must read too: object streams
// of a wrong type with comments in their header, deflated data cut or
// followed by other bytes, encrypted files with a broken "/ID" or with
// their objects in encrypted object streams.
#include "PdfTestSupport.h"
#include "tests/TestPaths.h"

#include <regex>
#include <zlib.h>

using namespace PdfTest;

namespace {

class StreamShapesTest : public TempDir {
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
    // Repairs the bytes and checks the result reads cleanly with its pages.
    void ExpectRepaired(const std::string& source, int pages, const std::string& what) {
        const Run run = Repair(source);
        ASSERT_TRUE(run.result) << what << ": " << run.error.GetString();
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << what;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), pages) << what;
    }
};

// Pages 3 and 4 in an unfiltered object stream of the given type, the
// header's lines as given ("%d" stands for the second object's offset).
std::string CommentedObjectStream(const std::string& type, const std::string& headerForm) {
    const std::string page3 = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    const std::string page4 = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>";
    std::string header = headerForm;
    header.replace(header.find("%d"), 2, std::to_string(page3.size() + 1));
    const std::string data = header + page3 + " " + page4;
    return "%PDF-1.5\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
           "2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>\nendobj\n"
           "5 0 obj\n<< " + type + " /N 2 /First " + std::to_string(header.size()) + " /Length " +
           std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n%%EOF\n";
}

}  // namespace

TEST_F(StreamShapesTest, CommentsInAnObjectStreamsHeaderAreWhiteSpace) {
    const struct {
        const char* type;
        const char* header;
    } cases[] = {
        {"/Type /Potato", "3 0\n% 2\n4 %d\n% 2\n"},
        {"/Type /Potato", "3 0 4 %d\n% 2\n"},
        {"/Type /ObjStm", "3 0 % 2\n4 %d % 2\n"},
    };
    for (const auto& c : cases) ExpectRepaired(CommentedObjectStream(c.type, c.header), 2, std::string(c.type) + " " + c.header);
    // A comment does not make a list of pairs of other bytes.
    const Run run = Repair(CommentedObjectStream("/Type /Potato", "3 0 % 2\n4 X %d\n"));
    EXPECT_FALSE(run.result);
}
