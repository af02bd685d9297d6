// Files written by newer writers and by incremental updates: objects kept in
// object streams, generations other than 0, and nodes that run on into the
// next object. Each result is also read by qpdf and poppler.
#include "PdfTestSupport.h"

#include <zlib.h>

using namespace PdfTest;

namespace {

std::string Deflate(const std::string& bytes) {
    uLongf size = compressBound((uLong)bytes.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2((Bytef*)&out[0], &size, (const Bytef*)bytes.data(), (uLong)bytes.size(), 9), Z_OK);
    out.resize(size);
    return out;
}

// An object stream holding the objects; the dictionary's filter entry as
// given, the data deflated when it names /FlateDecode.
std::string ObjectStream(int number, const std::vector<std::pair<int, std::string>>& objects,
                         const std::string& filter = "/Filter /FlateDecode") {
    std::string header, body;
    for (const auto& o : objects) {
        header += std::to_string(o.first) + " " + std::to_string(body.size()) + " ";
        body += o.second + "\n";
    }
    header += "\n";
    std::string data = header + body;
    if (filter.find("/FlateDecode") != std::string::npos) data = Deflate(data);
    return std::to_string(number) + " 0 obj\n<< /Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
           std::to_string(header.size()) + " " + filter + " /Length " + std::to_string(data.size()) +
           " >>\nstream\n" + data + "\nendstream\nendobj\n";
}

// A cross-reference stream whose entries are all wrong.
std::string XrefStream(int number) {
    const std::string data = Deflate(std::string(60, '\x01'));
    return std::to_string(number) + " 0 obj\n<< /Type /XRef /Size 20 /W [1 2 1] /Root 1 0 R /Filter /FlateDecode /Length " +
           std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\nstartxref\n99999\n%%EOF\n";
}

const char kPage[] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>";

// The table's entry of a number.
std::string EntryOf(const std::string& target, int number) {
    const size_t at = target.rfind("xref\n");
    const size_t entries = target.find('\n', at + 5) + 1;
    return target.substr(entries + 20 * (size_t)number, 20);
}

std::string EntryAt(size_t offset, int generation = 0) {
    char text[32];
    snprintf(text, sizeof text, "%010zu %05d n\r\n", offset, generation);
    return text;
}

class ModernFilesTest : public TempDir {
protected:
    // The run succeeds and both readers find the file sound with this many
    // pages.
    void ExpectReadable(const Run& run, int pages) {
        ASSERT_TRUE(run.result) << CStringA(run.error).GetString();
        EXPECT_TRUE(QpdfClean(Path("target.pdf")));
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), pages);
    }
};

}  // namespace

TEST_F(ModernFilesTest, AnObjectStreamHoldingTheOnlyPage) {
    // Catalog, page-tree node and page all live in the stream; the scan sees
    // the stream object only.
    const Run run = Repair("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n" +
                           ObjectStream(10, {{1, "<< /Type /Catalog /Pages 2 0 R /PageMode /UseNone >>"},
                                             {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                             {3, kPage},
                                             {4, "(kept)"}}) +
                           XrefStream(11));
    ExpectReadable(run, 1);
    const std::string& t = run.target;
    const size_t page = t.find(std::string("3 0 obj\n") + kPage + "\nendobj\n");
    ASSERT_NE(page, std::string::npos);
    const size_t kept = t.find("4 0 obj\n(kept)\nendobj\n");
    ASSERT_NE(kept, std::string::npos);
    EXPECT_EQ(EntryOf(t, 3), EntryAt(page));
    EXPECT_EQ(EntryOf(t, 4), EntryAt(kept));
    // The streams themselves are replaced by the table.
    EXPECT_EQ(t.find("/ObjStm"), std::string::npos);
    EXPECT_EQ(t.find("/XRef"), std::string::npos);
    // The catalog kept its other entries.
    EXPECT_NE(t.find("/PageMode /UseNone"), std::string::npos);
}

TEST_F(ModernFilesTest, TheLaterDefinitionWinsBetweenPlainAndStream) {
    const Run run = Repair("%PDF-1.5\n"
                           "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                           "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                           "3 0 obj\n" + std::string(kPage) + "\nendobj\n"
                           "6 0 obj\n(old six)\nendobj\n" +
                           ObjectStream(10, {{5, "(old five)"}, {6, "(new six)"}}) +
                           "5 0 obj\n(new five)\nendobj\n");
    ExpectReadable(run, 1);
    EXPECT_EQ(EntryOf(run.target, 5), EntryAt(run.target.find("5 0 obj\n(new five)")));
    EXPECT_EQ(EntryOf(run.target, 6), EntryAt(run.target.find("6 0 obj\n(new six)")));
}

TEST_F(ModernFilesTest, StreamsThatCannotBeReadAreCopiedAndTheirObjectsLeftOut) {
    const std::string lzw = ObjectStream(10, {{7, "(lost)"}}, "/Filter /LZWDecode");
    const std::string broken = "12 0 obj\n<< /Type /ObjStm /N 1 /First 4 /Filter /FlateDecode /Length 9 >>\nstream\n"
                               "not zlib!\nendstream\nendobj\n";
    const std::string chained = ObjectStream(13, {{8, "(lost too)"}}, "/Filter [/FlateDecode /ASCIIHexDecode]");
    const Run run = Repair("%PDF-1.5\n"
                           "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                           "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                           "3 0 obj\n" + std::string(kPage) + "\nendobj\n" + lzw + broken + chained);
    ExpectReadable(run, 1);
    for (const std::string& copied : {lzw, broken, chained}) EXPECT_NE(run.target.find(copied), std::string::npos);
    EXPECT_EQ(run.target.find("7 0 obj"), std::string::npos);
    EXPECT_EQ(run.target.find("8 0 obj"), std::string::npos);
    EXPECT_EQ(EntryOf(run.target, 10), EntryAt(run.target.find("10 0 obj")));
}

TEST_F(ModernFilesTest, ObjectStreamsSmallAndLargerThanOneHoldKeepEveryObject) {
    // A few objects, then about 20 MB of them, deflated or not, with the
    // catalog at the start and the pages at the very end: every object is
    // written and entered.
    for (int fillers : {3, 20000}) {
        std::vector<std::pair<int, std::string>> objects = {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                                            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"}};
        for (int k = 0; k < fillers; ++k) objects.emplace_back(10 + k, "(" + std::string(1000, 'a' + k % 26) + ")");
        objects.emplace_back(3, kPage);
        objects.emplace_back(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] >>");
        for (const char* filter : {"/Filter /FlateDecode", ""}) {
            const Run run = Repair("%PDF-1.5\n" + ObjectStream(5, objects, filter) + XrefStream(6));
            ExpectReadable(run, 2);
            for (int number : {3, 4, 10, 10 + fillers / 2, 10 + fillers - 1}) {
                const size_t at = run.target.find("\n" + std::to_string(number) + " 0 obj\n");
                ASSERT_NE(at, std::string::npos) << number << " " << filter;
                EXPECT_EQ(EntryOf(run.target, number), EntryAt(at + 1)) << number << " " << filter;
            }
            EXPECT_NE(run.target.find("(" + std::string(1000, 'a' + (fillers - 1) % 26) + ")\nendobj"),
                      std::string::npos);
            EXPECT_EQ(run.target.find("/ObjStm"), std::string::npos);
        }
    }
}

TEST_F(ModernFilesTest, GenerationsAfterReuse) {
    // Object 7 was freed and its number reused with generation 1; node 2 is
    // of generation 1 too.
    const Run run = Repair("%PDF-1.4\n"
                           "1 0 obj\n<< /Type /Catalog /Pages 2 1 R >>\nendobj\n"
                           "2 1 obj\n<< /Type /Pages /Kids [7 1 R] /Count 1 >>\nendobj\n"
                           "7 0 obj\n(freed)\nendobj\n"
                           "7 1 obj\n<< /Type /Page /Parent 2 1 R /MediaBox [0 0 200 100] >>\nendobj\n"
                           "9 2 obj\n(two)\nendobj\n9 0 obj\n(zero again)\nendobj\n");
    ExpectReadable(run, 1);
    const std::string& t = run.target;
    EXPECT_EQ(EntryOf(t, 7), EntryAt(t.find("7 1 obj"), 1));
    // The later definition's generation, 0 included.
    EXPECT_EQ(EntryOf(t, 9), EntryAt(t.find("9 0 obj\n(zero again)")));
    const size_t node = t.find("2 1 obj\r\n<< \r\n/Type /Pages \r\n/Kids [ 7 1 R ]");
    ASSERT_NE(node, std::string::npos);
    EXPECT_EQ(EntryOf(t, 2), EntryAt(node, 1));
    EXPECT_NE(t.find("/Kids [ 2 1 R ]"), std::string::npos);
}

TEST_F(ModernFilesTest, ANodeWithoutEndobjBeforeAPage) {
    // Node 2 runs on into page 3 and so holds "/Parent 2 0 R" and "/Page":
    // it stays a node, is never its own parent or kid, and counts true.
    const Run run = Repair("%PDF-1.4\n"
                           "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                           "2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>\n"
                           "3 0 obj\n" + std::string(kPage) + "\nendobj\n"
                           "4 0 obj\n" + std::string(kPage) + "\nendobj\n");
    ExpectReadable(run, 2);
    EXPECT_NE(run.target.find("2 0 obj\r\n<< \r\n/Type /Pages \r\n/Kids [ 3 0 R 4 0 R ]\r\n/Count 2 \r\n/Parent 5 0 R"),
              std::string::npos);
    EXPECT_NE(run.target.find("5 0 obj\r\n<< \r\n/Type /Pages \r\n/Kids [ 2 0 R ]\r\n/Count 2 \r\n>>"),
              std::string::npos);
}
