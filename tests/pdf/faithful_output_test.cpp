// A rebuilt file shows what its source showed: every page keeps its size,
// rotation, resources and the whole text of its contents. Each output is
// compared with its source by the readers' own view of it (the boxes and
// rotation pdfinfo reports, the words pdftotext finds).
#include "PdfTestSupport.h"
#include "tests/TestPaths.h"

#include <regex>

using namespace PdfTest;

namespace {

class FaithfulOutputTest : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        ASSERT_TRUE(HaveTool("qpdf") && HaveTool("pdfinfo") && HaveTool("pdftotext"))
            << "qpdf and poppler-utils are needed (tools/deps.sh)";
    }
    static std::string FaithfulSeed(const std::string& name) {
        const std::string bytes = ReadAll(std::string(taviro_test::kSourceDir) + "/tests/pdf/fuzz/seeds/" + name + ".pdf");
        EXPECT_FALSE(bytes.empty()) << name;
        return bytes;
    }
    // The size and rotation lines of every page, as poppler reads them.
    static std::string PageGeometry(const std::string& path) {
        const Command c = RunCommand("pdfinfo -f 1 -l 1000 -box '" + path + "'");
        std::string lines;
        const std::regex line("^Page +\\d+ +(size|rot|MediaBox|CropBox):.*$");
        std::istringstream in(c.output);
        for (std::string l; std::getline(in, l);)
            if (std::regex_match(l, line)) lines += l + "\n";
        return lines;
    }
    // The words of the text, page by page.
    static std::string Words(const std::string& path) {
        const Command c = RunCommand("pdftotext -q '" + path + "' -");
        std::string words;
        std::istringstream in(c.output);
        for (std::string w; in >> w;) words += w + " ";
        return words;
    }
    // Repairs the seed and compares the output with it.
    void ExpectSameAsSource(const std::string& name) {
        const Run run = Repair(FaithfulSeed(name));
        ASSERT_TRUE(run.result) << name;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << name;
        const std::string geometry = PageGeometry(Path("source.pdf"));
        ASSERT_FALSE(geometry.empty()) << name;
        EXPECT_EQ(PageGeometry(Path("target.pdf")), geometry) << name;
        EXPECT_EQ(Words(Path("target.pdf")), Words(Path("source.pdf"))) << name;
    }
};

}  // namespace

TEST_F(FaithfulOutputTest, PagesKeepWhatTheirNodesGiveThem) {
    // Resources, boxes and rotation held by nodes only: the root gives
    // the font, a size and a rotation, a node below it a crop box and
    // another rotation. The second page also names a page as its parent,
    // so that only its node's kids array places it.
    for (const char* name : {"inherited-attributes", "inherited-parent-wrong"}) ExpectSameAsSource(name);
}

TEST_F(FaithfulOutputTest, APageWhoseChainIsBrokenKeepsWhatTheNodesReadGaveIt) {
    // The node between the root and the second page is gone: that page
    // keeps the root's font and its own box.
    const Run run = Repair(FaithfulSeed("inherited-node-lost"));
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    const std::string geometry = PageGeometry(Path("target.pdf"));
    EXPECT_NE(geometry.find("Page    1 size:  300 x 144 pts"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Page    1 rot:   90"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Page    2 size:  400 x 500 pts"), std::string::npos) << geometry;
    EXPECT_EQ(Words(Path("target.pdf")), "Potato Turnip ");
}

TEST_F(FaithfulOutputTest, AnObjectWithoutEndobjIsCopiedAndNoNumberInUseIsGivenAgain) {
    const struct {
        const char* seed;
        int number;        // a number the source uses or a copied object names
        const char* holds;  // what the output's object of that number holds; empty: none
    } cases[] = {
        // The font ends at "xref" without its "endobj".
        {"no-endobj-before-xref", 6, "/Font"},
        // The font the page names is not in the file: its number stays free.
        {"reference-above-objects", 7, ""},
    };
    for (const auto& c : cases) {
        const Run run = Repair(FaithfulSeed(c.seed));
        ASSERT_TRUE(run.result) << c.seed;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << c.seed;
        const Command shown = RunCommand("qpdf --show-object=" + std::to_string(c.number) + " '" + Path("target.pdf") + "'");
        if (*c.holds != 0)
            EXPECT_NE(shown.output.find(c.holds), std::string::npos) << c.seed << ": " << shown.output;
        for (const char* kind : {"/Catalog", "/Pages"})
            EXPECT_EQ(shown.output.find(kind), std::string::npos) << c.seed << ": " << shown.output;
    }
}

TEST_F(FaithfulOutputTest, TheCatalogIsRewrittenFromItsOwnObj) {
    // "obj" in strings before and after its "/Pages" entry.
    ExpectSameAsSource("catalog-obj-in-value");
    const std::string target = ReadAll(Path("target.pdf"));
    EXPECT_NE(target.find(" obj\n<< /Type /Catalog /Lang (obj) /Pages "), std::string::npos) << target;
    EXPECT_NE(target.find(" 0 R /PageMode /UseNone /Names (x obj) >>\nendobj"), std::string::npos) << target;
}

TEST_F(FaithfulOutputTest, AStringWhereTheLengthStandsGivesWayToTheLength) {
    ExpectSameAsSource("length-string");
    const std::string target = ReadAll(Path("target.pdf"));
    EXPECT_NE(target.find("4 0 obj\n<< /Length 36 >>\nstream"), std::string::npos) << target;
}

TEST_F(FaithfulOutputTest, ALengthThatReachesEndstreamHoldsOverEndstreamInTheData) {
    // "% endstream inside the data" in a content stream whose length is a
    // number, or an object holding one: the text after it stays.
    for (const char* name : {"endstream-in-data", "endstream-in-data-indirect"}) {
        ExpectSameAsSource(name);
        EXPECT_NE(Words(Path("target.pdf")).find("Turnip"), std::string::npos) << name;
    }
}

TEST_F(FaithfulOutputTest, WholeContentsAreNeverCut) {
    // A page's contents in two streams split inside a string ("(Pot" |
    // "ato) Tj"), unfiltered and deflated: each stream is whole.
    for (const char* name : {"contents-split-in-string", "contents-split-deflated"}) ExpectSameAsSource(name);
}

TEST_F(FaithfulOutputTest, OnlyThePagesLastStreamEndsAtItsLastWholeToken) {
    // The first of two streams lost its ends inside the string the second
    // closes: it is cut, but not the page's last stream, so it keeps its
    // bytes; the page before the streams or after them.
    for (const char* name : {"contents-first-cut", "contents-first-cut-page-after"}) {
        const Run run = Repair(FaithfulSeed(name));
        ASSERT_TRUE(run.result) << name;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << name;
        EXPECT_EQ(Words(Path("target.pdf")), "Potato ") << name;
    }
}
