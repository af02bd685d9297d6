// Generated files, damaged in several ways, repaired and then read by
// independent readers: qpdf's check and poppler's page count.
#include "PdfTestSupport.h"

#include "bench/pdf/PdfGenerator.h"


using namespace PdfTest;

namespace {

class EndToEndTest : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        // The readers are installed by tools/deps.sh; without them the test
        // cannot judge the output.
        for (const char* tool : {"qpdf", "pdfinfo"})
            ASSERT_TRUE(HaveTool(tool)) << tool << " is missing: run tools/deps.sh";
    }
};

}  // namespace

TEST_F(EndToEndTest, DamagedFilesAreRebuiltIntoReadableOnes) {
    PdfGen::Options options;
    options.pages = 57;
    options.fanout = 4;  // four levels of nodes
    options.pageBytes = 1500;
    const std::string intact = PdfGen::Generate(options);

    // All offsets wrong: bytes inserted after the header and between objects.
    std::string shifted = intact;
    shifted.insert(shifted.find("1 0 obj"), "% inserted line\n");
    for (size_t at = shifted.find("endobj\n", 5000); at != std::string::npos && at < shifted.size() / 2;
         at = shifted.find("endobj\n", at + 20000))
        shifted.insert(at + 7, "\n\n");

    // The table and the trailer gone, followed by a little junk.
    std::string cut = intact.substr(0, intact.rfind("\nxref\n") + 1) + "junk junk junk\n";

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"intact", intact},
        {"blanked table", PdfGen::BlankXref(intact)},
        {"shifted offsets", PdfGen::BlankXref(shifted)},
        {"no table nor trailer", cut},
    };
    for (const auto& c : cases) {
        const Run run = Repair(c.bytes);
        ASSERT_TRUE(run.result) << c.name;
        const Command check = RunCommand("qpdf --check '" + Path("target.pdf") + "'");
        EXPECT_EQ(check.status, 0) << c.name << "\n" << check.output;
        EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos) << c.name;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), options.pages) << c.name;
    }
}

TEST_F(EndToEndTest, APageTreeWithLostNodes) {
    // The middle level of the tree is lost (its objects overwritten): the
    // pages keep their parents' numbers, which become new nodes under the
    // new root.
    PdfGen::Options options;
    options.pages = 30;
    options.fanout = 3;
    options.pageBytes = 800;
    std::string bytes = PdfGen::Generate(options);
    for (const char* lost : {"\n4 0 obj\n", "\n5 0 obj\n"}) {
        const size_t at = bytes.find(lost);
        ASSERT_NE(at, std::string::npos);
        const size_t end = bytes.find("endobj", at);
        for (size_t i = at + 1; i < end + 6; ++i)
            if (bytes[i] != '\n') bytes[i] = ' ';
    }
    const Run run = Repair(PdfGen::BlankXref(bytes));
    ASSERT_TRUE(run.result);
    const Command check = RunCommand("qpdf --check '" + Path("target.pdf") + "'");
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), options.pages);
}

TEST_F(EndToEndTest, FilesWithObjectStreams) {
    // Catalog, nodes and pages in object streams, the table a stream; intact
    // and with the table's stream blanked.
    PdfGen::Options options;
    options.pages = 45;
    options.fanout = 4;
    options.pageBytes = 900;
    options.objectStreamSize = 7;
    const std::string intact = PdfGen::Generate(options);
    for (const std::string& bytes : {intact, PdfGen::BlankXref(intact)}) {
        const Run run = Repair(bytes);
        ASSERT_TRUE(run.result);
        EXPECT_TRUE(QpdfClean(Path("target.pdf")));
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), options.pages);
        EXPECT_EQ(run.target.find("/ObjStm"), std::string::npos);
    }
}
