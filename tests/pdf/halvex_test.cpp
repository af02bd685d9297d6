// The page rasteriser "Halvex.exe": what it refuses, how large it renders a
// page, and what it leaves behind when it fails.
#include "PdfTestSupport.h"
#include "tests/TestPaths.h"

#include <dirent.h>

using namespace PdfTest;

namespace {

// These tests run the built program as a separate process on small PDFs put together in memory,
// then judge it by its exit status, its output and the files it leaves. Each test writes its input
// into the temporary folder, starts the program through one helper, and reads the results back
// with the folder and PNG helpers.
const std::string kHalvex = std::string(taviro_test::kBinaryDir) + "/app/Halvex.exe";

// A document whose pages have the given sizes in points, each with the
// drawing.
std::string Document(const std::vector<std::pair<int, int>>& sizes,
                     const std::string& drawing = "0 0 1 rg 10 10 100 100 re f") {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (size_t i = 0; i < sizes.size(); ++i) kids += std::to_string(3 + i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(sizes.size()) + " >>");
    // Objects 1 and 2 are the catalog and the node, and the pages start at 3, so the shared
    // content stream comes right after them: with two pages they are 3 and 4 and the stream is 5.
    const size_t content = 3 + sizes.size();
    for (const auto& s : sizes)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(s.first) + " " +
                          std::to_string(s.second) + "] /Contents " + std::to_string(content) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(drawing.size()) + " >>\nstream\n" + drawing + "\nendstream");
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at the first digit of
        // the object's number, as the table requires.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        char entry[32];
        // Ten digits, a space, five digits, a space, the letter, a space and the newline make the
        // 20 bytes that every table entry must have.
        snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// Sorted, because readdir promises no order. Names starting with a dot are left out, and a folder
// that can't be opened gives an empty list, just as an empty one does.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The width and height are big-endian 32-bit numbers at bytes 16 and 20, after the 8-byte
// signature and the first chunk's length and type; hence the minimum of 24 bytes.
bool PngSize(const std::string& path, long& width, long& height) {
    const std::string b = ReadAll(path);
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    // Going through unsigned char keeps bytes above 127 from turning negative and spoiling the
    // sum.
    auto at = [&](size_t i) { return (long)(unsigned char)b[i]; };
    width = at(16) << 24 | at(17) << 16 | at(18) << 8 | at(19);
    height = at(20) << 24 | at(21) << 16 | at(22) << 8 | at(23);
    return true;
}

Command Halvex(const std::string& input, const std::string& folder) {
    return RunCommand("'" + kHalvex + "' ostrelposter '" + input + "' '" + folder + "'");
}

class HalvexTest : public TempDir {};

}  // namespace

TEST_F(HalvexTest, AFolderThatHoldsFilesIsRefused) {
    WriteAll(Path("in.pdf"), Document({{612, 792}}));
    mkdir(Path("out").c_str(), 0755);
    // This is the name the program gives its own first page, so overwriting would show in the
    // contents even though the listing stayed the same.
    WriteAll(Path("out/page-1.png"), "someone else's");
    const Command c = Halvex(Path("in.pdf"), Path("out"));
    EXPECT_NE(c.status, 0);
    EXPECT_NE(c.output.find("Halvex: the output folder is not empty"), std::string::npos) << c.output;
    EXPECT_EQ(Names(Path("out")), std::vector<std::string>({"page-1.png"}));
    EXPECT_EQ(ReadAll(Path("out/page-1.png")), "someone else's");
    // An empty folder is used.
    mkdir(Path("empty").c_str(), 0755);
    EXPECT_EQ(Halvex(Path("in.pdf"), Path("empty")).status, 0);
    EXPECT_EQ(Names(Path("empty")), std::vector<std::string>({"page-1.png"}));
}

TEST_F(HalvexTest, AVeryLargePageStaysWithinThePixelBudget) {
    // 200 inches square beside a letter page: the large one at a lower
    // resolution, the other at 150 dots per inch.
    WriteAll(Path("in.pdf"), Document({{14400, 14400}, {612, 792}}));
    const Command c = Halvex(Path("in.pdf"), Path("out"));
    ASSERT_EQ(c.status, 0) << c.output;
    long width = 0, height = 0;
    ASSERT_TRUE(PngSize(Path("out/page-1.png"), width, height));
    EXPECT_EQ(width, height);
    EXPECT_GT(width, 5000);
    // At 150 dots per inch the side would be 30,000 pixels, 900 million in all; a square within
    // this limit has a side of at most 6324.
    EXPECT_LE(width * height, 40000000L);
    ASSERT_TRUE(PngSize(Path("out/page-2.png"), width, height));
    // 612 / 72 * 150 = 1275 and 792 / 72 * 150 = 1650: the large page doesn't lower the resolution
    // of its neighbour.
    EXPECT_EQ(width, 1275);
    EXPECT_EQ(height, 1650);
}

TEST_F(HalvexTest, AFailedRenderLeavesNothing) {
    WriteAll(Path("not.pdf"), "hello");
    Command c = Halvex(Path("not.pdf"), Path("made"));
    EXPECT_NE(c.status, 0);
    EXPECT_NE(c.output.find("could not render"), std::string::npos) << c.output;
    EXPECT_FALSE(Exists(Path("made")));
    // A folder that was there stays, empty.
    mkdir(Path("there").c_str(), 0755);
    EXPECT_NE(Halvex(Path("not.pdf"), Path("there")).status, 0);
    // Checked separately, since the listing of a missing folder would be empty too.
    EXPECT_TRUE(Exists(Path("there")));
    EXPECT_TRUE(Names(Path("there")).empty());
}

TEST_F(HalvexTest, EveryMessageCarriesTheProgramsName) {
    // An unknown operator: the renderer complains but the pages come out.
    WriteAll(Path("in.pdf"), Document({{612, 792}, {300, 300}}, "0 0 1 rg 10 10 100 100 re f zz"));
    const Command c = Halvex(Path("in.pdf"), Path("out"));
    EXPECT_EQ(c.status, 0) << c.output;
    EXPECT_EQ(Names(Path("out")), std::vector<std::string>({"page-1.png", "page-2.png"}));
    // Without any output the loop below would pass without checking a line.
    ASSERT_FALSE(c.output.empty());
    size_t start = 0;
    while (start < c.output.size()) {
        const size_t end = c.output.find('\n', start);
        EXPECT_EQ(c.output.compare(start, 8, "Halvex: "), 0) << c.output.substr(start, end - start);
        // A last line without a newline is still checked before the loop ends.
        if (end == std::string::npos) break;
        start = end + 1;
    }
}
